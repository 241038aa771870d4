#include "platform/ui/browse.h"

#include <algorithm>
#include <numeric>

#include "platform/core/text.h"

namespace platform::ui {

namespace {

int compareValues(const Value& a, const Value& b) {
  if (a.isText || b.isText) {
    std::string x = a.isText ? a.text : a.number.toString(), y = b.isText ? b.text : b.number.toString();
    return core::comparePadded(x, y);
  }
  return a.number < b.number ? -1 : (a.number > b.number ? 1 : 0);
}

bool startsWithNoCase(std::string_view s, std::string_view prefix) {
  if (prefix.size() > s.size()) return false;
  return upperName(s.substr(0, prefix.size())) == upperName(prefix);
}

}  // namespace

void View::walk(const std::function<bool()>& afterRead, const std::function<bool()>& accept,
                const std::function<bool()>& each) {
  bool ranged = rangeField_.valid();
  Value limit = ranged ? rangeValue_.get() : Value();
  bool seekable = ranged && source_.keyLeadsWith(key_, rangeField_);
  bool ok = seekable ? source_.seek(key_, rangeField_, limit) : source_.first(key_);
  if (!ok) return;
  while (source_.next()) {
    if (ranged && compareValues(rangeField_.get(), limit) != 0) {
      if (seekable) break;
      continue;
    }
    if (afterRead && !afterRead()) break;
    if (!filter_.matches() || (accept && !accept())) continue;
    if (!each()) break;
  }
}

BrowseList::BrowseList(ProcedureWindow& owner, int control, RowSource& source)
    : owner_(owner), control_(control), source_(source), view_(source) {
  owner_.addHandler(*this);
  owner_.at(control_).list = &data_;
}

BrowseList::~BrowseList() {
  owner_.removeHandler(*this);
  if (Control* c = owner_.window().find(control_); c && c->list == &data_) c->list = nullptr;
}

int BrowseList::addOrder(int key, std::vector<Var> thenBy) {
  orders_.push_back({key, std::move(thenBy)});
  if (order_ == 0) order_ = 1;
  return static_cast<int>(orders_.size());
}

void BrowseList::setOrder(int order) {
  if (order >= 1 && order <= static_cast<int>(orders_.size())) order_ = order;
}

bool BrowseList::setFilter(std::string_view text) { return view_.setFilter(text, owner_.window().names()); }

void BrowseList::addColumn(std::string heading, Var field, std::string picture, int width, std::string group) {
  Picture p = Picture::parse(picture);
  data_.columns.push_back({std::move(heading), width, p.rightAligned(), std::move(group)});
  cols_.push_back({field, std::move(p)});
}

void BrowseList::setButtons(int insert, int change, int remove, int select) {
  insert_ = insert, change_ = change, remove_ = remove, select_ = select;
  if (owner_.request() == request::View)
    for (int b : {insert_, change_, remove_})
      if (b) owner_.at(b).hidden = true;
}

void BrowseList::walk(const std::function<void()>& fn) {
  view_.setKey(orders_.empty() ? -1 : orders_[static_cast<size_t>(order_ - 1)].key);
  view_.walk(
      [this] {
        afterRead();
        return true;
      },
      [this] { return validateRecord(); },
      [&] {
        fn();
        return true;
      });
}

void BrowseList::refresh(bool force) {
  if (!force) {
    ++data_.revision;
    ++owner_.window().revision;
    return;
  }
  setOrder(chooseSortOrder());
  long long keep = data_.current() ? data_.current()->position : 0;
  int keepIndex = data_.selected;
  std::vector<Row> rows;
  std::vector<std::vector<Value>> keys;
  const Order* ord = orders_.empty() ? nullptr : &orders_[static_cast<size_t>(order_ - 1)];
  walk([&] {
    Row r;
    r.position = source_.position();
    r.cells.reserve(cols_.size());
    for (const auto& c : cols_) r.cells.push_back(Cell{c.field.valid() ? c.picture.format(c.field) : std::string()});
    if (valueField_.valid()) r.value = valueField_.toText();
    fillRow(r);
    rows.push_back(std::move(r));
    if (ord && !ord->thenBy.empty()) {
      std::vector<Value> k;
      for (const auto& v : ord->thenBy) k.push_back(v.get());
      keys.push_back(std::move(k));
    }
  });
  if (!keys.empty()) {
    std::vector<size_t> idx(rows.size());
    std::iota(idx.begin(), idx.end(), 0);
    std::stable_sort(idx.begin(), idx.end(), [&](size_t a, size_t b) {
      for (size_t i = 0; i < keys[a].size(); ++i)
        if (int c = compareValues(keys[a][i], keys[b][i])) return c < 0;
      return false;
    });
    std::vector<Row> sorted;
    sorted.reserve(rows.size());
    for (size_t i : idx) sorted.push_back(std::move(rows[i]));
    rows = std::move(sorted);
  }
  data_.rows = std::move(rows);
  data_.selected = -1;
  for (size_t i = 0; i < data_.rows.size() && keep; ++i)
    if (data_.rows[i].position == keep) data_.selected = static_cast<int>(i);
  if (data_.selected < 0 && !data_.rows.empty())
    data_.selected = std::clamp(keepIndex, 0, static_cast<int>(data_.rows.size()) - 1);
  ++data_.revision;
  ++owner_.window().revision;
  fetchSelected();
}

void BrowseList::forEach(const std::function<void()>& fn) {
  walk(fn);
  fetchSelected();
}

void BrowseList::select(int row) {
  if (row < 0 || row >= count()) return;
  data_.selected = row;
  ++data_.revision;
  ++owner_.window().revision;
  fetchSelected();
}

bool BrowseList::fetchSelected() {
  const Row* r = data_.current();
  return r && source_.fetch(r->position);
}

void BrowseList::ask(uint8_t req) {
  if (req != request::Insert && (count() == 0 || !fetchSelected())) return;
  uint8_t resp = owner_.runUpdateProcedure(form_, req);
  refresh(true);
  afterUpdateForm(req, resp);
}

void BrowseList::locate(const std::string& typed) {
  if (locatorColumn_ < 0) return;
  for (size_t i = 0; i < data_.rows.size(); ++i) {
    const auto& cells = data_.rows[i].cells;
    if (static_cast<size_t>(locatorColumn_) < cells.size() &&
        startsWithNoCase(core::trim(cells[static_cast<size_t>(locatorColumn_)].text), typed)) {
      select(static_cast<int>(i));
      return;
    }
  }
}

Level BrowseList::onKey(const Event& e) {
  if (locatorColumn_ < 0) return Level::Continue;
  if (e.key == key::Backspace) {
    if (!typed_.empty()) typed_.pop_back();
  } else if (e.key >= 32 && e.key < 256) {
    typed_ += static_cast<char>(e.key);
  } else {
    typed_.clear();
    return Level::Continue;
  }
  locate(typed_);
  return Level::Continue;
}

Level BrowseList::takeEvent(const Event& e) {
  if (e.control == control_) {
    switch (e.kind) {
      case EventKind::NewSelection:
        typed_.clear();
        fetchSelected();
        return Level::Continue;
      case EventKind::Key:
        return onKey(e);
      case EventKind::Accepted:
        if (e.key == key::MouseDouble || e.key == key::Enter) {
          if (select_ && owner_.window().find(select_) && owner_.window().active(owner_.at(select_))) {
            fetchSelected();
            onSelect();
          } else if (change_ && owner_.window().active(owner_.at(change_))) {
            ask(request::Change);
          }
        }
        return Level::Continue;
      default:
        return Level::Continue;
    }
  }
  if (e.kind != EventKind::Accepted || e.control == 0) return Level::Continue;
  if (e.control == insert_) ask(request::Insert);
  else if (e.control == change_) ask(request::Change);
  else if (e.control == remove_) ask(request::Delete);
  else if (e.control == select_ && count() > 0) {
    fetchSelected();
    onSelect();
  }
  return Level::Continue;
}

}  // namespace platform::ui
