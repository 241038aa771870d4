/*
 * Builds a document from the records of a view while a small window shows the progress. Opening
 * the window runs the whole job inside that one event: records are walked, bands are turned into
 * positioned items page by page, and the window closes itself. The finished document goes to the
 * viewer only when the window is killed, and only if something was printed and nobody cancelled.
 * The view must be set before the window opens, and before any filter or range, which have no
 * effect without it.
 */
#include "platform/report/report.h"

#include <algorithm>

namespace platform::report {

using namespace platform::ui;

namespace {

enum : int { kBar = 1, kLine = 2, kPercent = 3, kCancel = 4 };

WindowDesc progressWindow() {
  WindowDesc d;
  d.caption = "Progress...";
  d.rect = {0, 0, 160, 58};
  d.controls = {
      progress(kBar, {8, 8, 144, 10}),
      ui::text(kLine, {8, 22, 100, 9}, {}),
      ui::text(kPercent, {120, 22, 32, 9}, "0%"),
      button(kCancel, {54, 38, 52, 14}, "Cancel").withAction(StdAction::Cancel),
  };
  return d;
}

Field make(Item::Kind k, double x, double y, double w, double h) {
  Field f;
  f.kind = k;
  f.x = x, f.y = y, f.w = w, f.h = h;
  return f;
}

}  // namespace

Field label(double x, double y, double w, std::string text) {
  Field f = make(Item::Kind::Text, x, y, w, 4);
  f.text = std::move(text);
  return f;
}

// The name in use is looked up, and the picture parsed, when process() starts; here both are just
// stored.
Field value(double x, double y, double w, std::string use, std::string pic) {
  Field f = make(Item::Kind::Text, x, y, w, 4);
  f.use = std::move(use);
  f.picture = std::move(pic);
  return f;
}

// The text serves as a prefix: "Page " prints as "Page 3" on the third page.
Field pageNumber(double x, double y, double w, std::string prefix) {
  Field f = make(Item::Kind::Text, x, y, w, 4);
  f.text = std::move(prefix);
  f.pageNumber = true;
  f.align = Align::Right;
  return f;
}

Field hline(double x, double y, double w, double width) {
  Field f = make(Item::Kind::Line, x, y, w, 0);
  f.lineWidth = width;
  return f;
}

Field vline(double x, double y, double h, double width) {
  Field f = make(Item::Kind::Line, x, y, 0, h);
  f.lineWidth = width;
  return f;
}

Field frame(double x, double y, double w, double h, Color fill) {
  Field f = make(Item::Kind::Box, x, y, w, h);
  f.fill = fill;
  return f;
}

Field picture(double x, double y, double w, double h, std::string file) {
  Field f = make(Item::Kind::Image, x, y, w, h);
  f.text = std::move(file);
  return f;
}

Report::Report(Runtime& rt, std::string name, ReportLayout layout, Viewer* viewer)
    : ProcedureWindow(rt, std::move(name), progressWindow()), layout_(std::move(layout)), viewer_(viewer) {
  savesPlace = true;
}

// The source is not owned and must outlive the run, as process() asks it for its size. A second
// call makes a new View, so filters and ranges set on the former one are gone.
void Report::setView(RowSource& source, int key) {
  source_ = &source;
  view_ = std::make_unique<View>(source);
  view_->setKey(key);
}

bool Report::setFilter(std::string_view text) { return view_ && view_->setFilter(text, window().names()); }

void Report::setRange(Var field, Var value) {
  if (view_) view_->setRange(field, value);
}

Level Report::onWindowEvent(const Event& e) {
  Level a = ProcedureWindow::onWindowEvent(e);
  if (e.kind == EventKind::OpenWindow && !processed_) {
    process();
    // Without a view process() returns at once with nothing printed, and the response is
    // Cancelled.
    setResponse(printed_ > 0 && !cancelled_ ? response::Completed : response::Cancelled);
    close();
  }
  return a;
}

void Report::kill() {
  // Both outcomes are worked out before the base class closes the window. A cancelled run leads to
  // neither the message nor the viewer.
  bool show = printed_ > 0 && !cancelled_;
  bool none = processed_ && printed_ == 0 && !cancelled_;
  ProcedureWindow::kill();
  if (none) rt_.errors().throwMessage(core::ErrorManager::kNoRecords);
  if (show && viewer_) viewer_->show(rt_, doc_);
}

void Report::progress() {
  // 30 records of 120 give 25%. The cap holds the bar at 100 if more are read than the total said,
  // and a total of 0 leaves it at 0.
  int percent = total_ > 0 ? static_cast<int>(std::min<long long>(100, read_ * 100LL / total_)) : 0;
  at(kBar).value = percent;
  at(kLine).text = std::to_string(read_) + (total_ > 0 ? " / " + std::to_string(total_) : std::string());
  at(kPercent).text = std::to_string(percent) + "%";
  ++window().revision;
  rt_.backend().poll(window());
  // Events are handled here, in the middle of the walk, or the cancel button would stay without
  // effect until the end. Quit sets cancelled_, which the walk's callback then answers with false.
  while (window().pending()) {
    if (takeEvent(window().next()) == Level::Quit) cancelled_ = true;
  }
}

void Report::process() {
  if (!view_) return;
  doc_ = Document{};
  doc_.title = name();
  doc_.width = layout_.pageWidth;
  doc_.height = layout_.pageHeight;
  doc_.font = layout_.font;
  printed_ = read_ = 0;
  processed_ = true;
  total_ = source_->size();
  resolved_.clear();
  for (const Band* b : {&layout_.header, &layout_.detail, &layout_.totals, &layout_.footer})
    for (const auto& f : b->fields)
      if (!f.use.empty()) {
        auto v = window().names().find(f.use);
        // Keyed by the field's address, so the bands of layout_ must not be changed or moved until
        // the last page is finished. Names are looked up once per run instead of once per record.
        resolved_[&f] = Resolved{v ? *v : Var(), Picture::parse(f.picture)};
      }
  const double bodyEnd = layout_.bodyTop + layout_.bodyHeight;
  view_->walk(
      [this] {
        ++read_;
        nextRecord();
        if (read_ % slice_ == 0) progress();
        return !cancelled_;
      },
      nullptr,
      [&] {
        if (!processRecord()) return true;
        // The first page waits for the first record that processRecord accepts, so a run without
        // any leaves a document with no pages.
        if (!pageOpen_) newPage();
        // With a body from 30 to 270 and details of 5, the 48th ends exactly at 270 and stays; the
        // 49th would reach 275 and opens a new page. The tolerance absorbs rounding errors from
        // the repeated additions.
        if (y_ + layout_.detail.height > bodyEnd + 1e-9) {
          finishPage();
          newPage();
        }
        printBand(layout_.detail, y_);
        y_ += layout_.detail.height;
        ++printed_;
        return true;
      });
  // This last call brings the display up to the final count, and can still take in a cancel, hence
  // the second test of cancelled_ below.
  if (!cancelled_) progress();
  if (!cancelled_ && printed_ > 0) {
    if (!layout_.totals.empty()) {
      if (y_ + layout_.totals.height > bodyEnd + 1e-9) {
        finishPage();
        newPage();
      }
      printBand(layout_.totals, y_);
      y_ += layout_.totals.height;
    }
  }
  // A cancelled run also gets the footer on its open page.
  if (pageOpen_) finishPage();
}

void Report::newPage() {
  // The page is added first because printBand writes to the last one, and the page number is the
  // count of pages. beforePage runs ahead of the header, so values it sets can still appear there.
  doc_.pages.emplace_back();
  // Room for a page of detail lines at once, as the previous page held.
  if (doc_.pages.size() > 1) doc_.pages.back().items.reserve(doc_.pages[doc_.pages.size() - 2].items.size());
  pageOpen_ = true;
  beforePage(static_cast<int>(doc_.pages.size()));
  printBand(layout_.header, layout_.headerTop);
  y_ = layout_.bodyTop;
}

// On an overflow processRecord has already run for the record that goes to the next page, so
// footer fields show the values it left.
void Report::finishPage() {
  printBand(layout_.footer, layout_.footerTop);
  pageOpen_ = false;
}

void Report::printBand(const Band& b, double top) {
  auto& items = doc_.pages.back().items;
  for (const auto& f : b.fields) {
    Item it;
    it.kind = f.kind;
    it.x = layout_.left + f.x;
    it.y = top + f.y;
    it.w = f.w;
    it.h = f.h;
    it.font = f.font;
    if (it.font.face.empty()) it.font.face = layout_.font.face;
    if (it.font.size == 0) it.font.size = layout_.font.size;
    it.align = f.align;
    it.wrap = f.wrap;
    it.color = f.color;
    it.fill = f.fill;
    it.lineWidth = f.lineWidth;
    // A page number takes precedence over a variable, and a variable over fixed text. A variable
    // that is not valid leaves the item's text empty.
    if (f.pageNumber) {
      it.text = f.text + std::to_string(doc_.pages.size());
    } else if (!f.use.empty()) {
      auto r = resolved_.find(&f);
      if (r != resolved_.end() && r->second.var.valid()) {
        it.text = r->second.picture.format(r->second.var);
        // A picture that aligns right, as for figures in a column, replaces just the default Left;
        // a field set to Center keeps its setting.
        if (r->second.picture.rightAligned() && f.align == Align::Left) it.align = Align::Right;
      }
    } else {
      it.text = f.text;
    }
    items.push_back(std::move(it));
  }
}

}  // namespace platform::report
