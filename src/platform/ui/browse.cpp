/*
 * Keeps the rows of a list control in step with a row source, and turns the list's events into
 * moves, form runs or edits in place. Reading goes through View::walk(), with which refresh()
 * rebuilds the rows and forEach() visits the records. Each row keeps its record's position, and
 * fetchSelected() uses it to bring the highlighted record back into the source's buffer. Reading
 * and editing share that buffer, so code that moves it must read the wanted record back. An edit
 * lives in data_.edit from startEdit() to endEdit(), and has to be saved or abandoned before
 * another row is edited.
 */
#include "platform/ui/browse.h"

#include <algorithm>
#include <numeric>
#include <optional>

#include "platform/core/error_manager.h"
#include "platform/core/errors.h"
#include "platform/core/text.h"

namespace platform::ui {

namespace {

// Compares as numbers only when both sides are numbers; beside a text, a number is first turned
// into text.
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

// The one plain entry editor that columns have until told otherwise.
CellEditor kPlainEntry;

bool refuseWrite() {
  core::setError(core::Err::BadArgument, "liste en lecture seule");
  return false;
}

}  // namespace

bool RowSource::add() { return refuseWrite(); }
bool RowSource::put() { return refuseWrite(); }
bool RowSource::remove() { return refuseWrite(); }

// An entry is the row's value when it has one, otherwise the trimmed text of its first cell. A row
// with neither gives an empty entry, so entries and rows keep the same indexes.
void DropCellEditor::setEntries(const ListData& rows) {
  entries_.clear();
  for (const Row& r : rows.rows)
    entries_.push_back(!r.value.empty() || r.cells.empty() ? r.value
                                                           : std::string(core::trim(r.cells[0].text)));
}

void View::walk(const std::function<bool()>& afterRead, const std::function<bool()>& accept,
                const std::function<bool()>& each) {
  bool ranged = rangeField_.valid();
  // Taken once, before any record is read, so that a range variable lying in the buffer does not
  // change while the records pass through it.
  Value limit = ranged ? rangeValue_.get() : Value();
  bool seekable = ranged && source_.keyLeadsWith(key_, rangeField_);
  bool ok = seekable ? source_.seek(key_, rangeField_, limit) : source_.first(key_);
  if (!ok) return;
  while (source_.next()) {
    if (ranged && compareValues(rangeField_.get(), limit) != 0) {
      // After a seek the records of the range stand together, so the first other value ends the
      // walk. Without one they may stand anywhere and the rest must be read. With values 3, 5, 5,
      // 7 and limit 5, the seek starts at the first 5 and stops at 7; the full reading skips 3 and
      // 7.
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
  // The control may be gone by now or may show another list's data; the pointer is cleared only
  // when it still leads to this list.
  if (Control* c = owner_.window().find(control_); c && c->list == &data_) c->list = nullptr;
}

int BrowseList::addOrder(int key, std::vector<Var> thenBy) {
  orders_.push_back({key, std::move(thenBy)});
  // The first order added becomes the current one. Orders count from 1, so 0 means that there is
  // none, and order n is orders_[n - 1].
  if (order_ == 0) order_ = 1;
  return static_cast<int>(orders_.size());
}

void BrowseList::setOrder(int order) {
  // A number out of range keeps the current order. This also covers the 0 that the base
  // chooseSortOrder() answers when no order was added.
  if (order >= 1 && order <= static_cast<int>(orders_.size())) order_ = order;
}

bool BrowseList::setFilter(std::string_view text) { return view_.setFilter(text, owner_.window().names()); }

void BrowseList::addColumn(std::string heading, Var field, std::string picture, int width,
                           std::string group) {
  Picture p = Picture::parse(picture);
  // data_.columns holds what the control shows and cols_ where the cells come from; both must grow
  // together, as the same index is used in both. Cells stay read-only until startEdit() runs their
  // editors.
  data_.columns.push_back(
      {std::move(heading), width, p.rightAligned(), std::move(group), false, CellKind::ReadOnly, {}});
  cols_.push_back({field, std::move(p), &kPlainEntry});
}

void BrowseList::setCentred(int column) {
  if (column >= 0 && column < static_cast<int>(data_.columns.size())) {
    data_.columns[static_cast<size_t>(column)].centred = true;
    data_.columns[static_cast<size_t>(column)].right = false;
  }
}

void BrowseList::setCellEditor(int column, CellEditor* editor) {
  if (column >= 0 && column < static_cast<int>(cols_.size()))
    cols_[static_cast<size_t>(column)].editor = editor;
}

void BrowseList::setButtons(int insert, int change, int remove, int select) {
  insert_ = insert, change_ = change, remove_ = remove, select_ = select;
  // A window opened for viewing loses the three buttons that write but keeps its select button.
  if (owner_.request() == request::View)
    for (int b : {insert_, change_, remove_})
      if (b) owner_.at(b).hidden = true;
}

void BrowseList::walk(const std::function<void()>& fn) {
  // With no order added, -1 reads the records in the order they were added. The hooks afterRead()
  // and fn cannot stop this walk, since both wrappers answer true.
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
  // Comes before the reading, because both the walk and the extra sort fields below depend on
  // order_.
  setOrder(chooseSortOrder());
  // A drop list shows its variable's value, which may be a field of the buffer it reads (a
  // combo over FORFAIT copying into FOR:CODE_FORFAIT): kept over the reading.
  const Control* dc = owner_.window().find(control_);
  const bool drop = dc && dc->kind == Kind::DropList && dc->var.valid();
  const Value shown = drop ? dc->var.get() : Value();
  // The highlight is remembered by record position and by index: the position follows a record
  // that moved, the index serves when the record is gone. Position 0 stands for no record.
  long long keep = data_.current() ? data_.current()->position : 0;
  int keepIndex = data_.selected;
  std::vector<Row> rows;
  std::vector<std::vector<Value>> keys;
  const Order* ord = orders_.empty() ? nullptr : &orders_[static_cast<size_t>(order_ - 1)];
  beforeRefill();
  walk([&] {
    Row r;
    r.position = source_.position();
    r.cells.reserve(cols_.size());
    for (const auto& c : cols_)
      r.cells.push_back(Cell{c.field.valid() ? c.picture.format(c.field) : std::string()});
    if (valueField_.valid()) r.value = valueField_.toText();
    fillRow(r);
    rows.push_back(std::move(r));
    // The sort values are taken while the record is in the buffer, because the next read replaces
    // it.
    if (ord && !ord->thenBy.empty()) {
      std::vector<Value> k;
      for (const auto& v : ord->thenBy) k.push_back(v.get());
      keys.push_back(std::move(k));
    }
  });
  afterRefill();
  if (!keys.empty()) {
    // Indexes are sorted, not the rows, so that rows[i] and keys[i] stay paired; the rows are then
    // moved once.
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
  // A row edited in place stays edited: a new one after the highlighted row, a changed one
  // wherever its record now stands (and no longer edited when its record has gone).
  std::optional<Row> provisional;
  // A row being inserted has no record yet, so the reading cannot bring it back and it is carried
  // over by hand. If it was highlighted, the highlight is first worked out from the row chosen
  // before the insert.
  if (editing() && data_.edit.inserting) provisional = data_.rows[static_cast<size_t>(data_.edit.row)];
  if (provisional && keepIndex == data_.edit.row) keepIndex = selectedBefore_, keep = 0;
  data_.rows = std::move(rows);
  data_.selected = -1;
  for (size_t i = 0; i < data_.rows.size() && keep; ++i)
    if (data_.rows[i].position == keep) data_.selected = static_cast<int>(i);
  // When the record is gone, the row now at its index is taken, or the last one: with index 4 and
  // four rows left, the highlight goes to 3.
  if (data_.selected < 0 && !data_.rows.empty())
    data_.selected = std::clamp(keepIndex, 0, static_cast<int>(data_.rows.size()) - 1);
  if (provisional) {
    int at = data_.selected + 1;
    data_.rows.insert(data_.rows.begin() + at, std::move(*provisional));
    selectedBefore_ = data_.selected;
    data_.selected = data_.edit.row = at;
    ++data_.edit.revision;
  } else if (editing()) {
    // The row is marked as not edited until its record is found among the new rows. If it is not
    // found, editing() stays false and the edit is closed.
    data_.edit.row = -1;
    for (size_t i = 0; i < data_.rows.size(); ++i)
      if (data_.rows[i].position == editPosition_) data_.selected = data_.edit.row = static_cast<int>(i);
    if (!editing()) endEdit();
    ++data_.edit.revision;
  }
  ++data_.revision;
  ++owner_.window().revision;
  if (drop) {  // a drop list highlights the row of its variable's value
    owner_.window().at(control_).var.set(shown);
    owner_.window().display(control_);
  }
  // A new row has no record to read back into the buffer.
  if (!provisional) fetchSelected();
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
  // Change and delete work on the record in the buffer, so they need a highlighted row whose
  // record can still be read; an insert does not.
  if (req != request::Insert && (count() == 0 || !fetchSelected())) return;
  uint8_t resp = owner_.runUpdateProcedure(form_, req);
  // The list is read again before the hook runs, so that afterUpdateForm() sees the new rows and
  // the highlighted record in the buffer.
  refresh(true);
  afterUpdateForm(req, resp);
}

// The can...() checks go through here, so a button that is 0, missing or inactive also closes its
// action to the keys.
bool BrowseList::buttonActive(int button) const {
  const Window& w = owner_.window();
  const Control* c = w.find(button);
  return button && c && w.active(*c);
}

void BrowseList::press(int button, int keyCode) {
  if (buttonActive(button)) owner_.window().input().activate(button, keyCode);
}

bool BrowseList::canInsert() const { return buttonActive(insert_); }
bool BrowseList::canChange() const { return buttonActive(change_) && count() > 0; }
bool BrowseList::canDelete() const { return buttonActive(remove_) && count() > 0 && !editing(); }
bool BrowseList::canSelect() const { return buttonActive(select_) && count() > 0; }

void BrowseList::insert() {
  if (!canInsert()) return;
  if (inPlace_) beginInsert();
  else ask(request::Insert);
}

void BrowseList::change() {
  if (!canChange()) return;
  if (inPlace_) beginChange();
  else ask(request::Change);
}

void BrowseList::remove() {
  if (!canDelete()) return;
  if (!inPlace_) return ask(request::Delete);
  // removeRecord() deletes the source's current record, so the highlighted one must be made
  // current first. A refused question or a failed delete still refreshes the list and reports
  // Cancelled.
  if (!fetchSelected()) return;
  uint8_t resp = response::Cancelled;
  if (owner_.runtime().errors().throwMessage(core::ErrorManager::kConfirmDelete) == 1) {
    if (removeRecord()) resp = response::Completed;
    else owner_.runtime().errors().throwMessage(core::ErrorManager::kRecordDeleteError);
  }
  refresh(true);
  afterUpdateForm(request::Delete, resp);
}

void BrowseList::choose() {
  if (!canSelect()) return;
  fetchSelected();
  onSelect();
}

// Runs when a new row is opened and again each time it is saved, so an override cannot count on
// being called once per record.
void BrowseList::primeRecord() {
  source_.clear();
  if (view_.rangeField().valid()) {
    Var field = view_.rangeField();
    field.set(view_.rangeValue().get());
  }
}

// Looks from `from` in the direction of `step` and answers -1 past either end. With columns
// read-only, entry, read-only, drop, starting at 2 gives 3 going forward and 1 going back.
int BrowseList::editableColumn(int from, int step) const {
  for (int c = from; c >= 0 && c < static_cast<int>(data_.columns.size()); c += step)
    if (data_.columns[static_cast<size_t>(c)].edit != CellKind::ReadOnly) return c;
  return -1;
}

// The cell texts are taken from the buffer, so the record, or the primed new one, must already be
// there. Each column is made read-only again before its editor runs, which leaves a column without
// an editor read-only.
void BrowseList::startEdit(int row, bool inserting, int column) {
  RowEdit& e = data_.edit;
  e.row = row;
  e.inserting = inserting;
  e.texts.clear();
  for (size_t i = 0; i < cols_.size(); ++i) {
    Column& col = data_.columns[i];
    col.edit = CellKind::ReadOnly;
    col.choices.clear();
    if (CellEditor* ed = cols_[i].editor) {
      ed->createControl(col);
      ed->initialize(col);
    }
    e.texts.push_back(
        cols_[i].field.valid() ? std::string(core::trim(cols_[i].picture.format(cols_[i].field))) : "");
  }
  int first = editableColumn(0, 1);
  // The column asked for is kept only if it can be edited itself; otherwise the first editable one
  // is taken, or 0 when there is none.
  e.column = column >= 0 && editableColumn(column, 1) == column ? column : std::max(first, 0);
  ++e.revision;
  ++data_.revision;
  ++owner_.window().revision;
  // The list takes the keys of the editing (after a press of its insert or change button).
  if (owner_.window().focus() != control_) owner_.window().input().focus(control_);
}

void BrowseList::endEdit() {
  // The counter is carried over the reset and goes on rising, so that the end of the edit shows as
  // a new revision.
  int keepRevision = data_.edit.revision;
  data_.edit = RowEdit{};
  data_.edit.revision = keepRevision + 1;
  for (auto& c : data_.columns) c.choices.clear();
  ++data_.revision;
  ++owner_.window().revision;
}

bool BrowseList::beginInsert(int column) {
  if (editing() && !saveEdit()) return false;
  primeRecord();
  Row r;
  for (const auto& c : cols_)
    r.cells.push_back(Cell{c.field.valid() ? c.picture.format(c.field) : std::string()});
  selectedBefore_ = data_.selected;
  // The new row goes just below the highlighted one, or at 0 in an empty list.
  int at = data_.rows.empty() ? 0 : data_.selected + 1;
  data_.rows.insert(data_.rows.begin() + at, std::move(r));
  data_.selected = at;
  startEdit(at, true, column);
  return true;
}

bool BrowseList::beginChange(int column) {
  if (editing() && !saveEdit()) return false;
  if (count() == 0 || !fetchSelected()) return false;
  // Remembered because the buffer may hold another record by the time the row is saved; saveEdit()
  // fetches this position again.
  editPosition_ = data_.current()->position;
  startEdit(data_.selected, false, column);
  return true;
}

bool BrowseList::saveEdit() {
  if (!editing()) return true;
  core::ErrorManager& em = owner_.runtime().errors();
  bool inserting = data_.edit.inserting;
  if (inserting) {
    primeRecord();
  } else if (!source_.fetch(editPosition_)) {  // deleted meanwhile, here or elsewhere
    em.throwMessage(core::ErrorManager::kRecordChangedElsewhere);
    endEdit();
    refresh(true);
    afterUpdateForm(request::Change, response::Cancelled);
    return false;
  }
  for (size_t i = 0; i < cols_.size(); ++i) {
    if (data_.columns[i].edit == CellKind::ReadOnly || !cols_[i].field.valid()) continue;
    // Cells before a refused one are already in the buffer, but the next attempt fetches or primes
    // the record again before it sets them.
    auto read = cols_[i].picture.read(data_.edit.texts[i]);
    if (!read || !cols_[i].field.set(*read)) {
      owner_.beep();
      data_.edit.column = static_cast<int>(i);
      ++data_.edit.revision;
      ++owner_.window().revision;
      return false;
    }
  }
  if (!(inserting ? addRecord() : putRecord())) {
    int id = inserting ? core::ErrorManager::kRecordInsertError : core::ErrorManager::kRecordUpdateError;
    if (core::errorCode() == core::Err::DuplicateKey) id = core::ErrorManager::kDuplicateKey;
    else if (core::errorCode() == core::Err::RecordChanged) id = core::ErrorManager::kRecordChangedElsewhere;
    em.throwMessage(id);
    return false;
  }
  // Taken before the refresh, which moves the source to other records.
  long long saved = source_.position();
  // The edit must be closed before the refresh, which would otherwise carry a new row over as
  // unsaved beside its saved record. The row then gets the record's position, so that the
  // highlight can follow it.
  endEdit();
  if (inserting) data_.rows[static_cast<size_t>(data_.selected)].position = saved;
  refresh(true);
  // A saved record that the range or filter now leaves out matches no row, and the highlight stays
  // where the refresh put it.
  selectPosition(saved);
  afterUpdateForm(inserting ? request::Insert : request::Change, response::Completed);
  return true;
}

void BrowseList::cancelEdit() {
  if (!editing()) return;
  bool inserting = data_.edit.inserting;
  // Only a new row has to be taken out. A changed row needs nothing, as the typed texts lie in
  // data_.edit and its cells still show the record.
  if (inserting) {
    data_.rows.erase(data_.rows.begin() + data_.edit.row);
    data_.selected = data_.rows.empty() ? -1 : std::clamp(selectedBefore_, 0, count() - 1);
  }
  endEdit();
  fetchSelected();
  afterUpdateForm(inserting ? request::Insert : request::Change, response::Cancelled);
}

void BrowseList::selectPosition(long long position) {
  for (int i = 0; i < count(); ++i)
    if (data_.rows[static_cast<size_t>(i)].position == position) return select(i);
}

Level BrowseList::takeEditKey(const Event& e) {
  RowEdit& ed = data_.edit;
  switch (e.key) {
    case key::Enter: saveEdit(); break;
    case key::Esc: cancelEdit(); break;
    case key::Tab:
    case key::Tab | key::Shift: {
      // The search starts one column beyond the current one. Tab after the last editable cell
      // saves the row, while Shift+Tab before the first does nothing.
      int to = editableColumn(ed.column + (e.key == key::Tab ? 1 : -1), e.key == key::Tab ? 1 : -1);
      if (to >= 0) {
        ed.column = to;
        ++ed.revision;
        ++owner_.window().revision;
      } else if (e.key == key::Tab) {
        saveEdit();
      }
      break;
    }
    case key::Up:
    case key::Down: {
      int column = ed.column;
      if (!saveEdit()) break;
      // The saved row may have moved in the order: go on from where it now stands.
      int to = data_.selected + (e.key == key::Down ? 1 : -1);
      // Beyond the first or last row the edit simply ends with the save; no new row is opened.
      if (to >= 0 && to < count()) {
        select(to);
        beginChange(column);
      }
      break;
    }
    default: break;
  }
  return Level::Continue;
}

// Finds the first row whose trimmed cell starts with the typed text, whatever the case: "ab" finds
// "Abricot". When nothing matches the highlight stays, and an empty text matches the first row
// that has the column.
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
  if (e.kind == EventKind::Accepted) {
    if (e.key != key::MouseDouble && e.key != key::Enter) return Level::Continue;
    // Selecting goes before changing, so in a chooser Enter or a double click picks the row even
    // when it could also be changed.
    if (canSelect()) pressSelect(e.key);
    else if (canChange()) pressChange(e.key);
    return Level::Continue;
  }
  switch (e.key) {
    case key::Insert:
      if (canInsert()) pressInsert(e.key);
      return Level::Continue;
    case key::Delete:
      if (canDelete()) pressDelete(e.key);
      return Level::Continue;
    case key::Enter | key::Ctrl:
      if (canChange()) pressChange(e.key);
      return Level::Continue;
    default: break;
  }
  if (locatorColumn_ < 0) return Level::Continue;
  if (e.key == key::Backspace) {
    // Codes 32 to 255 are added as single bytes, and Backspace takes the last one off. Another key
    // starts the locator afresh.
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
      case EventKind::NewSelection: {
        typed_.clear();
        if (editing()) {  // another row chosen: the edited one is saved first
          // The highlight already stands on the newly chosen row here. Saving reads the list again
          // and may move the rows, so the choice is kept by position, not by index.
          long long chosen = data_.current() ? data_.current()->position : 0;
          int editRow = data_.edit.row;
          if (saveEdit()) {
            if (chosen) selectPosition(chosen);
          } else if (editing()) {
            // The save was refused and the edit goes on, so the highlight returns to the edited
            // row. When the edit ended because its record was gone, the refresh has already placed
            // the highlight.
            data_.selected = editRow;
            ++data_.revision;
          }
          return Level::Continue;
        }
        fetchSelected();
        return Level::Continue;
      }
      case EventKind::Key: return editing() ? takeEditKey(e) : onKey(e);
      case EventKind::Accepted: return editing() ? Level::Continue : onKey(e);
      case EventKind::DropDown: refresh(true); return Level::Continue;
      default: return Level::Continue;
    }
  }
  if (editing() && e.kind == EventKind::Selected) {  // the focus left the list: the row is saved
    // The focus comes back only while the row is still being edited; a save that failed because
    // the record was gone has closed the edit.
    if (!saveEdit() && editing()) owner_.select(control_);
    return Level::Continue;
  }
  // Buttons that were not set are 0, so an event without a control has to be dropped here, or it
  // would match the first of them.
  if (e.kind != EventKind::Accepted || e.control == 0) return Level::Continue;
  if (e.control == insert_) insert();
  else if (e.control == change_) change();
  else if (e.control == remove_) remove();
  else if (e.control == select_) choose();
  return Level::Continue;
}

}  // namespace platform::ui
