/*
 * Shows a document as text in a window, one page at a time, and records what was shown or printed.
 * The viewer keeps its own copy of the document and runs the window on that copy until it closes.
 * Paging renders the current page again through toText, while the print button hands the whole
 * document to the printer.
 */
#include "platform/report/preview.h"

namespace platform::report {

using namespace platform::ui;

namespace {

enum : int { kPageText = 1, kPageNumber = 2, kPrevious = 3, kNext = 4, kPrint = 5, kClose = 6 };

WindowDesc previewWindow() {
  WindowDesc d;
  d.rect = {0, 0, 420, 300};
  d.resizable = true;
  d.controls = {
      textBox(kPageText, {4, 20, 412, 276}, {}).asReadOnly(),
      text(kPageNumber, {4, 6, 80, 9}, {}),
      button(kPrevious, {90, 3, 56, 14}, "Précédente"),
      button(kNext, {150, 3, 56, 14}, "Suivante"),
      button(kPrint, {280, 3, 64, 14}, "Imprimer"),
      button(kClose, {350, 3, 64, 14}, "Fermer").withAction(StdAction::Close),
  };
  return d;
}

// Needs a document with at least one page, since showPage takes the current page without a check;
// show() returns before this point for an empty one. The document is held by reference and must
// outlive the window.
class PreviewWindow : public WindowLoop {
 public:
  PreviewWindow(Runtime& rt, const Document& doc, Printer* printer)
      : WindowLoop(rt, "PREVIEW", previewWindow()), doc_(doc), printer_(printer) {
    window().caption = doc.title;
  }

  Level onWindowEvent(const Event& e) override {
    Level a = WindowLoop::onWindowEvent(e);
    if (e.kind == EventKind::OpenWindow) showPage();
    return a;
  }

  Level onAccepted(const Event& e) override {
    Level a = WindowLoop::onAccepted(e);
    if (a != Level::Continue) return a;
    int pages = static_cast<int>(doc_.pages.size());
    if (e.control == kPrevious && page_ > 0) --page_, showPage();
    if (e.control == kNext && page_ + 1 < pages) ++page_, showPage();
    if (e.control == kPrint && printer_ && !printer_->print(doc_))
      rt_.message("L'impression n'a pas pu se faire.", {}, MessageIcon::Exclamation);
    return Level::Continue;
  }

 private:
  // A copy holding just this page is rendered, so its heading would read "page 1" every time. That
  // first line is cut off and the label gives the real number.
  void showPage() {
    Document one = doc_;
    one.pages = {doc_.pages[static_cast<size_t>(page_)]};
    std::string t = toText(one);
    at(kPageText).text = t.substr(t.find('\n') + 1);
    at(kPageNumber).text = "Page " + std::to_string(page_ + 1) + " / " + std::to_string(doc_.pages.size());
    at(kPrevious).disabled = page_ == 0;
    at(kNext).disabled = page_ + 1 >= static_cast<int>(doc_.pages.size());
    ++window().revision;
  }

  const Document& doc_;
  Printer* printer_;
  int page_ = 0;
};

}  // namespace

bool TextPrinter::print(const Document& doc) {
  printed_.push_back(toText(doc));
  if (out_) *out_ << "printed " << doc.title << "\n" << printed_.back() << std::flush;
  return true;
}

void PreviewViewer::show(Runtime& rt, const Document& doc) {
  // The window refers to this element, so nothing may be added to shown_ until run() returns.
  shown_.push_back(doc);
  if (out_)
    *out_ << "preview " << doc.title << " (" << doc.pages.size() << " pages)\n" << toText(doc) << std::flush;
  if (doc.pages.empty()) return;
  PreviewWindow(rt, shown_.back(), printer_).run();
}

}  // namespace platform::report
