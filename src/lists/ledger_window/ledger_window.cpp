// The daily ledger's rebuild, its window VOIR_MAIN_COURANTE and its sheet IMPRIME_MAIN.

#include "lists/ledger_window/ledger_window.h"

#include <algorithm>

#include "data/opened_tables.h"
#include "data/table_managers.h"
#include "data/tables.h"
#include "lists/ledger_window/memory_rows.h"
#include "platform/report/report.h"
#include "platform/ui/browse.h"

namespace lists {

using namespace platform::ui;
namespace rp = platform::report;
using ledger::Row;

namespace {

using Amount = platform::tables::DecimalField<9, 2>;

// Tells each table that cannot be opened; true when all are open.
bool openAll(hotel::Context& ctx, data::OpenedTables& opened, data::TableManagers* managers,
             const std::vector<platform::tables::Table*>& tables) {
  // The caller owns the opened set and passes the same object it later closes or lets go out of
  // scope, so the tables stay open beyond this call.
  opened.open(managers, tables);
  // Every failure gets its own message, so a user with two missing files learns of both in one
  // attempt.
  for (const auto& f : opened.failures)
    ctx.message("Le fichier " + f.file + " ne peut pas être ouvert.|" + f.error, "Erreur",
                MessageIcon::Exclamation);
  return opened.failures.empty();
}

// The sixteen amount columns: heading in the window, heading on the sheet, field.
struct AmountColumn {
  const char* window;
  const char* sheet;
  const char* field;
};
// The order is that of the row's amounts, LOCATION first and REPORT2 last, and other code relies
// on it: position i here is amount i of amountsOf, column i of the sheet and column i + 2 of the
// window list. An empty sheet heading marks a payment mode, whose heading is read from MODEREGL at
// print time; only positions 10 to 14 may have one.
constexpr AmountColumn kAmounts[] = {
    {"###", "####", "LOCATION"}, {"Taxe", "Taxe", "TX"},
    {"Pdej.", "Pdej", "PDEJ"},   {"Bar/R.", "Bar/R", "BARRESTO"},
    {"Tel.", "Tel", "TEL"},      {"Extra", "Extra", "EXTRA"},
    {"TOTAL", "TOTAL", "TOTAL"}, {"Report 1", "Report 1", "REPORT1"},
    {"Solde", "SOLDE", "SOLDE"}, {"Arrhes", "Arrhes", "ARRHES"},
    {"REGL 1", "", "REGL1"},     {"REGL 2", "", "REGL2"},
    {"REGL 3", "", "REGL3"},     {"REGL 4", "", "REGL4"},
    {"REGL 5", "", "REGL5"},     {"Report 2", "Report 2", "REPORT2"},
};
constexpr const char* kAmountPicture = "n-13_.2";

// Binds a column to a field of the row by looking its name up in the record's layout. The Var
// keeps the address of r, so the buffer must outlive every list that shows it, and the name must
// be one of the layout's fields because the index is used as it comes back.
Var field(Row& r, const char* name) {
  const auto& layout = data::MaincourRecord::layout();
  return Var(&r, &layout.fields[static_cast<size_t>(layout.fieldIndex(name))]);
}

// ------------------------------------------------------------------------ VOIR_MAIN_COURANTE

enum : int {
  // Two runs of numbers must stay unbroken: kTotLoc to kTotR2, which are built and redisplayed by
  // counting, and the 32 tabs after kTab1, which therefore has to remain the last name. Here the
  // tabs take the numbers 12 to 43.
  kTitle = 1,
  kPanel,
  kTotLoc,
  kTotTot,
  kTotR1,
  kTotSolde,
  kTotR2,
  kList,
  kClose,
  kPrint,
  kSheet,
  kTab1,  // kTab1 .. kTab1 + 31: "1" .. "31", "Total"
};

class LedgerBrowse : public BrowseList {
 public:
  // Room and client come first, so the sixteen amounts occupy columns 2 to 17; fillRow depends on
  // that offset.
  LedgerBrowse(ProcedureWindow& owner, Row& buf, MemoryRows<Row>& rows) : BrowseList(owner, kList, rows) {
    addColumn("C/J", field(buf, "CHAMBRE"), "n6", 24);
    addColumn("Client", field(buf, "NOM"), "s30", 80);
    for (const auto& a : kAmounts) addColumn(a.window, field(buf, a.field), kAmountPicture, 44);
    setLocator(0);
  }

 protected:
  // Colours are set per cell by column number, counted with the two leading columns: TOTAL is
  // amount 6 and so column 8, REGL 1 is amount 10 and so column 12. Inserting or moving a column
  // means renumbering these calls.
  void fillRow(platform::ui::Row& row) override {
    auto paint = [&](size_t column, Color text, Color back) {
      auto& c = row.cells[column];
      // The selected colours are set equal to the normal ones, so a tinted column keeps its tint
      // on the highlighted line.
      c.textColor = c.selectedText = text;
      c.background = c.selectedBackground = back;
    };
    paint(8, kDefaultColor, rgb(255, 128, 128));  // TOTAL
    paint(10, kDefaultColor, rgb(0, 128, 0));     // Solde
    paint(12, kBlack, rgb(255, 255, 213));        // REGL 1
    paint(13, kBlack, rgb(255, 255, 176));
    paint(14, kBlack, rgb(255, 255, 57));
    paint(15, kBlack, rgb(255, 255, 21));
    paint(16, kBlack, rgb(232, 232, 0));  // REGL 5
  }
};

class VoirMainCourante : public hotel::Procedure {
 public:
  // The row source takes a function rather than a fixed list: each time it is called it asks for
  // the current tab, so changing tab needs only a refresh of the list.
  explicit VoirMainCourante(LedgerContext& c)
      : Procedure(c.lists.app, "VOIR_MAIN_COURANTE", layout()),
        c_(c),
        rows_(buf_, [this] { return ledger::tabRows(c_.last, currentTab()); }),
        list_(*this, buf_, rows_) {
    savesPlace = true;
    // These names must match those given to the entries in layout(), which is how each entry finds
    // the member it shows.
    bindLocal("MAIN", title_);
    bindLocal("TOT_LOC", totLoc_);
    bindLocal("TOT_TOT", totTot_);
    bindLocal("TOT_R1", totR1_);
    bindLocal("TOT_SOLDE", totSolde_);
    bindLocal("TOT_R2", totR2_);
  }

  Level onWindowEvent(const Event& e) override {
    const Level l = Procedure::onWindowEvent(e);
    if (e.kind == EventKind::OpenWindow) {
      // Before the first build the ledger's year is 0, and today's year stands in for it in the
      // title.
      title_ =
          ledger::ledgerTitle(c_.last.month,
                              c_.last.year != 0 ? c_.last.year : platform::core::civil(ctx.today()).year);
      display(kTitle);
      reset();
    }
    return l;
  }
  Level onNewSelection(const Event& e) override {
    const Level l = Procedure::onNewSelection(e);
    // The totals and the list both depend on the tab, so a new tab recomputes them together.
    if (e.control == kSheet) reset();
    return l;
  }
  Level onAccepted(const Event& e) override {
    const Level l = Procedure::onAccepted(e);
    if (l == Level::Continue && e.control == kPrint) {
      // IMPRIME_MAIN takes no argument and reads the tab from this global in its init, so it has
      // to be set before the call. The cast loses nothing, as currentTab() answers 1 to 32.
      g.SHEET_SELECTED = static_cast<uint8_t>(currentTab());
      ctx.call("IMPRIME_MAIN");
      list_.refresh(false);
    }
    return l;
  }

 private:
  // The sheet's value is the control number of the selected tab: 12 gives tab 1 and 43 gives tab
  // 32, the totals. Anything outside that range, such as 0, which works out at -11, falls back to
  // tab 1.
  int currentTab() {
    const int t = at(kSheet).value - kTab1 + 1;
    return t >= 1 && t <= 32 ? t : 1;
  }
  // The list read again, and the five totals over every row of the tab.
  void reset() {
    // The totals are summed from the tab's complete row set, independently of which lines the list
    // currently has on screen.
    const auto s = ledger::tabTotals(ledger::tabRows(c_.last, currentTab()));
    totLoc_ = s.location;
    totTot_ = s.total;
    totR1_ = s.report1;
    totSolde_ = s.solde;
    totR2_ = s.report2;
    list_.refresh(true);
    // Assigning the members does not redraw the entries, so each total is displayed explicitly,
    // counting through the consecutive control numbers.
    for (int n = kTotLoc; n <= kTotR2; ++n) display(n);
  }

  static WindowDesc layout() {
    WindowDesc d;
    d.caption = "MAIN COURANTE";
    d.rect = {0, 0, 640, 300};
    auto& c = d.controls;
    c.push_back(entry(kTitle, {10, 4, 300, 12}, "MAIN", "s50").withName("MAIN").asReadOnly());
    c.push_back(panel(kPanel, {4, 262, 632, 34}).withName("PANEL1"));
    const char* totals[] = {"TOT_LOC", "TOT_TOT", "TOT_R1", "TOT_SOLDE", "TOT_R2"};
    // The totals sit 90 units apart, from x = 110 to x = 470; the last one ends at 550, short of
    // the print button at 574.
    for (int i = 0; i < 5; ++i)
      c.push_back(entry(kTotLoc + i, {110 + 90 * i, 270, 80, 12}, totals[i], kAmountPicture)
                      .withName(totals[i])
                      .asReadOnly());
    c.push_back(list(kList, {10, 40, 620, 216}).withName("LIST"));
    c.push_back(button(kClose, {604, 268, 26, 24}, "")
                    .withName("BUTTON1")
                    .withIcon("OUVRIR1.ICO")
                    .withTip("Fermer")
                    .withAction(StdAction::Close));
    // Unlike the close button this one carries no standard action; its click is handled in
    // onAccepted.
    c.push_back(button(kPrint, {574, 268, 26, 24}, "")
                    .withName("BUTTON1:2")
                    .withIcon("PRINTER2.ICO")
                    .withTip("Imprimer"));
    c.push_back(sheet(kSheet, {4, 18, 632, 242}).withName("SHEET1"));
    for (int t = 1; t <= 32; ++t)
      c.push_back(tab(kTab1 + t - 1, kSheet, t == 32 ? "Total" : std::to_string(t))
                      .withName("TAB" + std::to_string(t)));
    return d;
  }

  LedgerContext& c_;
  // Members are initialised in declaration order: the row source refers to the buffer and the list
  // to both, so these three must keep this order.
  Row buf_{};
  MemoryRows<Row> rows_;
  LedgerBrowse list_;
  platform::tables::StringField<50> title_{};
  Amount totLoc_{}, totTot_{}, totR1_{}, totSolde_{}, totR2_{};
};

// ------------------------------------------------------------------------ IMPRIME_MAIN

// Columns of the sheet, A4 landscape (mm from the left margin).
constexpr double kRoomW = 10, kNameW = 37, kAmountW = 14.4;
constexpr double kLineH = 4.5;

// Left edge of amount column i, in mm: 47 for the first and 263 for the last. Called with 16 it
// gives the right edge of the table, 277.4, which with the 10 mm left margin still fits the 297 mm
// page.
double amountX(size_t i) { return kRoomW + kNameW + static_cast<double>(i) * kAmountW; }

// Builds the header, detail and footer bands on the same column positions so that their rules line
// up from band to band. The body is what remains between header and footer: it runs from 26 to 188
// mm, 162 mm high, which holds 36 lines of 4.5 mm.
rp::ReportLayout sheetLayout() {
  rp::ReportLayout l;
  l.pageWidth = 297;
  l.pageHeight = 210;
  l.left = 10;
  l.headerTop = 10;
  l.font = Font{"Arial", 6, 0, false, kDefaultColor};
  const Font title{"Arial", 12, 700, false, kDefaultColor};
  const Font bold{"Arial", 6, 700, false, kDefaultColor};
  const double width = amountX(16);
  l.header.height = 16;
  auto& h = l.header.fields;
  h.push_back(rp::value(0, 0, 150, "TITRE", "s50").withFont(title));
  h.push_back(rp::frame(0, 10, width, 6, 0xE0E0E0));
  h.push_back(rp::label(1, 11, kRoomW - 2, "C/J").withFont(bold));
  h.push_back(rp::label(kRoomW + 1, 11, kNameW - 2, "Client").withFont(bold));
  h.push_back(rp::vline(kRoomW, 10, 6));
  l.detail.height = kLineH;
  auto& d = l.detail.fields;
  d.push_back(rp::value(1, 0.5, kRoomW - 2, "MAI:CHAMBRE", "n6"));
  d.push_back(rp::value(kRoomW + 1, 0.5, kNameW - 2, "MAI:NOM", "s30"));
  d.push_back(rp::vline(0, 0, kLineH));
  d.push_back(rp::vline(kRoomW, 0, kLineH));
  l.footer.height = 12;
  auto& f = l.footer.fields;
  f.push_back(rp::frame(0, 0, width, 5));
  // One pass adds an amount column to all three bands: its heading, its value and its page-foot
  // sum, each with the rule on its left edge.
  for (size_t i = 0; i < 16; ++i) {
    const double x = amountX(i);
    // A payment column takes its heading from a bound variable: position 10 becomes HEAD1 and
    // position 14 HEAD5. The names must agree with those bound in ImprimeMain's constructor, as
    // must SUM1 to SUM16 below.
    const std::string heading =
        kAmounts[i].sheet[0] ? std::string(kAmounts[i].sheet) : "HEAD" + std::to_string(i - 9);
    if (kAmounts[i].sheet[0])
      h.push_back(rp::label(x + 0.5, 11, kAmountW - 1, heading).withFont(bold).right());
    else h.push_back(rp::value(x + 0.5, 11, kAmountW - 1, heading, "s8").withFont(bold).right());
    h.push_back(rp::vline(x, 10, 6));
    d.push_back(rp::vline(x, 0, kLineH));
    d.push_back(rp::value(x + 0.5, 0.5, kAmountW - 1, std::string("MAI:") + kAmounts[i].field, kAmountPicture)
                    .right());
    f.push_back(rp::value(x + 0.5, 0.5, kAmountW - 1, "SUM" + std::to_string(i + 1), kAmountPicture).right());
    f.push_back(rp::vline(x, 0, 5));
  }
  // The loop draws left edges only, so the table's right edge is closed here for the header and
  // the detail; the footer already has its frame.
  h.push_back(rp::vline(width, 10, 6));
  d.push_back(rp::vline(width, 0, kLineH));
  d.push_back(rp::hline(0, kLineH, width));
  f.push_back(rp::pageNumber(width - 30, 7, 30).right());
  l.bodyTop = l.headerTop + l.header.height;
  l.footerTop = l.pageHeight - 10 - l.footer.height;
  l.bodyHeight = l.footerTop - l.bodyTop;
  return l;
}

class ImprimeMain : public rp::Report {
 public:
  explicit ImprimeMain(LedgerContext& c)
      : Report(c.lists.app, "IMPRIME_MAIN", sheetLayout(), c.lists.app.viewer),
        c_(c),
        rows_(buf_, [this] { return sheet_; }) {
    // The layout names its detail fields "MAI:CHAMBRE", "MAI:NOM" and so on; this binding makes
    // them read the row buffer.
    window().names().bindRecord("MAI", buf_);
    bindLocal("TITRE", title_);
    for (int k = 0; k < 5; ++k) bindLocal("HEAD" + std::to_string(k + 1), heads_[k]);
    for (int i = 0; i < 16; ++i) bindLocal("SUM" + std::to_string(i + 1), sums_[i]);
  }

  // Prepares everything the pages need before the base class starts: headings, title, rows and
  // running sums. If MODEREGL cannot be opened the user is told, and the sheet still prints with
  // blank payment headings.
  Level init() override {
    auto& t = c_.lists.tables;
    if (openAll(ctx_(), opened_, c_.lists.managers, {&t.MODEREGL})) {
      const auto h = ledger::paymentHeadings(t);
      for (size_t k = 0; k < 5; ++k) heads_[k] = h[k];
    }
    opened_.close();
    title_ = ledger::ledgerTitle(c_.last.month, c_.last.year);
    sheet_ = ledger::tabRows(c_.last, c_.lists.app.g.SHEET_SELECTED);
    // The sheet's rows in room then day order, as MAI:KeyFILTRE reads them.
    std::stable_sort(sheet_.begin(), sheet_.end(),
                     [](const Row& a, const Row& b) { return a.CHAMBRE < b.CHAMBRE; });
    // Entry n holds the sums of the first n rows, so entry 0 is all zeros and an empty tab still
    // has a valid footer. Room charges of 10 and 20 give 0, 10, 30. It must be built after the
    // sort, since the footers count rows in printed order.
    prefix_.assign(1, std::vector<platform::core::Decimal>(16));
    for (const Row& r : sheet_) {
      // A copy, not a reference: the earlier entry has to keep its own sums.
      auto sum = prefix_.back();
      const auto a = ledger::amountsOf(r);
      for (size_t i = 0; i < 16; ++i) sum[i] += a[i];
      prefix_.push_back(std::move(sum));
    }
    setView(rows_, -1);
    return Report::init();
  }

 protected:
  // Each page's footer sums every row from the first page to its own last row, so that the
  // last page's footer is the whole tab's, as the window shows it.
  void beforePage(int page) override {
    const double usable = layout_.bodyHeight + 1e-9;
    // The tiny margin added to the body height keeps a line that fits exactly from being lost to
    // rounding. This count must match the lines really printed on a page, so it assumes that every
    // detail line has the same height.
    const size_t perPage = std::max<size_t>(1, static_cast<size_t>(usable / layout_.detail.height));
    // Pages count from 1. With 50 rows and 36 lines a page, page 1 sums 36 rows and page 2 stops
    // at 50 rather than 72.
    const size_t upTo = std::min(sheet_.size(), perPage * static_cast<size_t>(page));
    for (size_t i = 0; i < 16; ++i) sums_[i] = prefix_[upTo][i];
  }

 private:
  hotel::Context& ctx_() { return c_.lists.app; }

  LedgerContext& c_;
  Row buf_{};
  std::vector<Row> sheet_;
  MemoryRows<Row> rows_;
  data::OpenedTables opened_;
  std::vector<std::vector<platform::core::Decimal>> prefix_;
  platform::tables::StringField<50> title_{};
  platform::tables::StringField<8> heads_[5]{};
  Amount sums_[16]{};
};

}  // namespace

// The rebuild's progress window: the ledger computed day by day behind it; "Cancel" stops the
// computation, and nothing is written.
class LedgerProgress : public hotel::Procedure {
 public:
  LedgerProgress(hotel::Context& ctx, data::Tables& t)
      : Procedure(ctx, "CALCUL_MAIN_COURANTE", layout()), t_(t) {}

  Level onWindowEvent(const Event& e) override {
    const Level l = Procedure::onWindowEvent(e);
    // The whole computation runs inside the opening event, and step() takes further events while
    // it runs. The flag is therefore set before computing, so that another opening event cannot
    // start a second build.
    if (e.kind == EventKind::OpenWindow && !done_) {
      done_ = true;
      result =
          ledger::computeLedger(t_, g.DATE_DEBUT_RESA, [this](int day, int days) { return step(day, days); });
      close();
    }
    return l;
  }

  // Meant to be read once run() has returned; until the computation ends it holds the default,
  // which is not ok.
  ledger::LedgerResult result;

 private:
  enum : int { kBar = 1, kLine, kPercent, kCancel };
  // Called by computeLedger after each day; its answer decides whether the build goes on. The
  // percentage is cut to a whole number: day 3 of 31 shows 9%, and the last day 100%.
  bool step(int day, int days) {
    const int percent = day * 100 / days;
    at(kBar).value = percent;
    at(kLine).text = "Jour " + std::to_string(day) + " / " + std::to_string(days);
    at(kPercent).text = std::to_string(percent) + "%";
    ++window().revision;
    ctx.backend().poll(window());
    bool go = true;
    // The computation holds the thread, so waiting events are handled here, which is what lets the
    // Cancel button work. The queue is emptied even after a Quit, and one Quit is enough to stop
    // the build.
    while (window().pending())
      if (takeEvent(window().next()) == Level::Quit) go = false;
    return go;
  }
  static WindowDesc layout() {
    WindowDesc d;
    d.caption = "Progress...";
    d.rect = {0, 0, 160, 58};
    d.controls = {
        progress(kBar, {8, 8, 144, 10}),
        text(kLine, {8, 22, 100, 9}, {}),
        text(kPercent, {120, 22, 32, 9}, "0%"),
        button(kCancel, {54, 38, 52, 14}, "Cancel").withAction(StdAction::Cancel),
    };
    return d;
  }

  data::Tables& t_;
  bool done_ = false;
};

bool CALCUL_MAIN_COURANTE(LedgerContext& c) {
  hotel::Context& ctx = c.lists.app;
  auto& t = c.lists.tables;
  // Set first so that every early return reports a cancelled procedure; Completed is set only at
  // the very end.
  ctx.thread().PROCEDURE_RESPONSE = response::Cancelled;
  ledger::LedgerResult r;
  {
    data::OpenedTables opened;
    if (!openAll(ctx, opened, c.lists.managers,
                 {&t.MAINCOUR, &t.RESA2, &t.ROOMING2, &t.PRESTATIONS2, &t.PRE_REGL2, &t.HOTEL2, &t.CHAMBRES,
                  &t.TYPE_CHAMBRE, &t.FORFAIT, &t.LG_FORFAIT, &t.ARTCOMP, &t.ARTICLES, &t.CLIENTS,
                  &t.LG_TYPE_CLIENT, &t.PERIODE}))
      return false;
    {
      // The progress window lives only in this block, and its result is moved out before it is
      // destroyed.
      LedgerProgress progress(ctx, t);
      progress.run();
      r = std::move(progress.result);
    }
    // Written once the progress window has gone; a cancelled build writes nothing.
    if (r.ok) r.message = ledger::writeLedger(t, r.ledger);
    // Success needs both steps: a ledger that was computed but could not be written counts as a
    // failure, with the writer's reason as message.
    r.ok = r.ok && r.message.empty();
  }
  // Set again because the progress window has run since the first assignment.
  ctx.thread().PROCEDURE_RESPONSE = response::Cancelled;
  if (!r.ok) {
    // A cancelled build has an empty message, so it ends silently.
    if (!r.message.empty()) ctx.message(r.message, "Main courante", MessageIcon::Exclamation);
    return false;
  }
  // Replaced only once the rows are written, so after a failure or a cancel the window and the
  // sheet keep showing the previous ledger.
  c.last = std::move(r.ledger);
  ctx.g.LEDGER_MOIS = c.last.month;
  ctx.thread().PROCEDURE_RESPONSE = response::Completed;
  return true;
}

void VOIR_MAIN_COURANTE(LedgerContext& c) { VoirMainCourante(c).run(); }

rp::Document IMPRIME_MAIN(LedgerContext& c) {
  ImprimeMain r(c);
  r.run();
  return r.document();
}

// The registered procedures hold the context by reference, so it must outlive any call made
// through the application. Called this way their return values are dropped; a caller of
// CALCUL_MAIN_COURANTE learns the outcome from PROCEDURE_RESPONSE.
void defineLedgerProcedures(LedgerContext& c) {
  c.lists.app.define("CALCUL_MAIN_COURANTE", [&c] { CALCUL_MAIN_COURANTE(c); });
  c.lists.app.define("VOIR_MAIN_COURANTE", [&c] { VOIR_MAIN_COURANTE(c); });
  c.lists.app.define("IMPRIME_MAIN", [&c] { IMPRIME_MAIN(c); });
}

}  // namespace lists
