#pragma once
// Reports: a view of a table printed through bands (page header, detail, totals after the last
// record, page footer) into a Document, behind a progress window, then shown in the print
// preview.
//
// A report is a procedure (its name is pushed, PROCEDURE_RESPONSE is left: Completed when at
// least one record was printed, else Cancelled) whose window is the progress window
// "Progress..." (bar, text line, percentage, "Cancel"), keeping its place in the settings
// file. A report derives from Report, describes its bands, sets its view in init() and
// overrides the record hooks it needs. A view without a record to print shows the message
// "No Records" and no preview.

#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/report/document.h"
#include "platform/ui/browse.h"
#include "platform/ui/picture.h"
#include "platform/ui/procedure.h"

namespace platform::report {

// A field of a band, placed from the band's top-left corner (mm).
struct Field {
  Item::Kind kind = Item::Kind::Text;
  double x = 0, y = 0, w = 0, h = 0;
  std::string text;     // a constant text (the prefix of a page number), or a picture file
  std::string use;      // the variable shown, by name
  std::string picture;  // how it is shown
  bool pageNumber = false;
  Font font;  // empty face / zero size: the report's
  Align align = Align::Left;
  bool wrap = false;
  Color color = ui::kBlack;
  Color fill = ui::kDefaultColor;
  double lineWidth = 0.2;

  Field& withUse(std::string name, std::string pic = {}) {
    use = std::move(name);
    picture = std::move(pic);
    return *this;
  }
  Field& withFont(Font f) {
    font = std::move(f);
    return *this;
  }
  Field& right() {
    align = Align::Right;
    return *this;
  }
  Field& centred() {
    align = Align::Center;
    return *this;
  }
  Field& wrapped() {
    wrap = true;
    return *this;
  }
};

Field label(double x, double y, double w, std::string text);
Field value(double x, double y, double w, std::string use, std::string picture = {});
Field pageNumber(double x, double y, double w, std::string prefix = "Page ");
Field hline(double x, double y, double w, double width = 0.2);
Field vline(double x, double y, double h, double width = 0.2);
Field frame(double x, double y, double w, double h, Color fill = ui::kDefaultColor);
Field picture(double x, double y, double w, double h, std::string file);

struct Band {
  double height = 0;
  std::vector<Field> fields;
  bool empty() const { return fields.empty(); }
};

// Where the bands go on the page (mm). The defaults are the lists' A4 portrait layout.
struct ReportLayout {
  double pageWidth = 210, pageHeight = 297;
  double left = 15;
  double headerTop = 15;
  double bodyTop = 29, bodyHeight = 248;
  double footerTop = 277;
  Font font{"Arial", 10, 0, false, ui::kDefaultColor};
  Band header, detail, totals, footer;
};

// What a report does with its finished document.
class Viewer {
 public:
  virtual ~Viewer() = default;
  // Shows the print preview of `doc`, from which the user prints; returns when it closes.
  virtual void show(ui::Runtime& rt, const Document& doc) = 0;
};

class Report : public ui::ProcedureWindow {
 public:
  // `viewer` may be null: the document is then only kept (document()).
  Report(ui::Runtime& rt, std::string name, ReportLayout layout, Viewer* viewer);

  // The view: a source, a key order (-1: the order the rows were added), a range and a
  // filter over the names bound for the report (the runtime's and the report's own).
  void setView(ui::RowSource& source, int key = -1);
  bool setFilter(std::string_view text);
  void setRange(ui::Var field, ui::Var value);
  // Records handled between two looks at the progress window.
  void setSlice(int records) { slice_ = records > 0 ? records : 1; }

  const Document& document() const { return doc_; }
  // The finished document, moved out of the report (a long one is not copied).
  Document takeDocument() { return std::move(doc_); }
  int printed() const { return printed_; }
  int read() const { return read_; }
  bool cancelled() const { return cancelled_; }

  ui::Level onWindowEvent(const ui::Event& e) override;
  void kill() override;

 protected:
  // ---- Hooks
  // After a record is read, before the filter: lookups and computed fields.
  virtual void nextRecord() {}
  // Whether the detail is printed for this record (after the filter passed).
  virtual bool processRecord() { return true; }
  // Before each page's header is printed.
  virtual void beforePage(int /*page*/) {}

  ReportLayout layout_;

 private:
  void process();
  void newPage();
  void finishPage();
  void printBand(const Band& b, double top);
  void progress();

  Viewer* viewer_;
  ui::RowSource* source_ = nullptr;
  std::unique_ptr<ui::View> view_;
  int slice_ = 20;
  Document doc_;
  double y_ = 0;
  int printed_ = 0, read_ = 0;
  long long total_ = 0;
  bool cancelled_ = false;
  bool processed_ = false;
  bool pageOpen_ = false;
  struct Resolved {
    ui::Var var;
    ui::Picture picture;
  };
  std::unordered_map<const Field*, Resolved> resolved_;  // the `use` names found, by field
};

}  // namespace platform::report
