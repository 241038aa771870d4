/*
 * Registers the statistics commands by name and holds the reports they print. A build command
 * opens its tables, runs its calculation inside a progress window and closes the tables again;
 * only a successful answer leads on to the report, which opens the tables it needs itself. Most
 * results travel from build to report through the tables. What must stay in memory travels through
 * one Kept object shared by the commands, so the period figures and the week's titles have to be
 * built before their reports have anything to show.
 */
#include "lists/statistics_window/statistics_windows.h"

#include <algorithm>
#include <memory>

#include "data/opened_tables.h"
#include "data/tables.h"
#include "lists/statistics/financial_summary.h"
#include "lists/statistics/period_figures.h"
#include "lists/statistics/stay_statistics.h"
#include "lists/statistics/weekly_availability.h"
#include "platform/report/report.h"
#include "platform/tables/fields.h"
#include "platform/ui/computed_rows.h"
#include "platform/ui/table_rows.h"

namespace lists::statistics_window {

using namespace platform::ui;
namespace rp = platform::report;
namespace st = lists::statistics;
using platform::tables::Table;

namespace {

// What the builds leave in memory for their reports: the period figures and the day titles.
struct Kept {
  // These are replaced each time a build returns, whatever its outcome, while the two members
  // below change only on success.
  std::vector<st::CountRow> countries, clientTypes;
  // Until a build has succeeded these hold their initial values, and the report called by its own
  // name prints those.
  st::Figures figures;
  std::array<std::string, 7> titles;
};

// The rows of a table in an order the rules worked out, by record position.
class PositionRows : public RowSource {
 public:
  // The order is passed as a function, not as a list, because it has to read the table, which is
  // not yet open when a report is constructed.
  PositionRows(Table& t, std::function<std::vector<long long>()> order) : t_(t), order_(std::move(order)) {}
  long long size() override { return static_cast<long long>(rows_.size()); }
  bool first(int) override {
    // The order is worked out again at each start, so a second pass sees the table as it then
    // stands.
    rows_ = order_();
    next_ = 0;
    return true;
  }
  // The positions follow no key that could be searched, so a seek restarts from the top and
  // ignores the value; keyLeadsWith answers false to match.
  bool seek(int order, const Var&, const Value&) override { return first(order); }
  bool keyLeadsWith(int, const Var&) const override { return false; }
  bool next() override {
    // A position that can no longer be read, such as a record deleted since the order was made, is
    // passed over. size() still counts it, so it may exceed the number of rows delivered.
    while (next_ < rows_.size())
      if (t_.getPosition(rows_[next_++])) return true;
    return false;
  }
  long long position() const override { return t_.position(); }
  bool fetch(long long pos) override { return t_.getPosition(pos); }

 private:
  Table& t_;
  std::function<std::vector<long long>()> order_;
  std::vector<long long> rows_;
  size_t next_ = 0;
};

// One row, for the reports printed once.
class OneRow : public RowSource {
 public:
  bool first(int) override {
    done_ = false;
    return true;
  }
  bool seek(int order, const Var&, const Value&) override { return first(order); }
  bool keyLeadsWith(int, const Var&) const override { return false; }
  // The exchange returns the old flag while setting it: the first call gives true, later ones
  // false, until first() resets it.
  bool next() override { return !std::exchange(done_, true); }
  long long position() const override { return 1; }
  bool fetch(long long) override { return true; }

 private:
  bool done_ = false;
};

// The rows a build handed over, each put into the table's buffer for the report's fields.
using HandedRows = platform::ui::ComputedRows<st::CountRow>;

const Font kTitle{"Arial", 12, 700, false, kDefaultColor};
const Font kBold{"Arial", 9, 700, false, kDefaultColor};

// A page's title with the list's period: `title` DATE_DEBUT_RESA [`to` DATE_FIN_RESA], from x 0;
// the header is `height` high and the body starts below it.
void periodHeader(rp::ReportLayout& l, const char* title, double width, const char* to, double height) {
  // With width 95 and a `to` text, the first date starts at 95, the text at 122 and the second
  // date at 134, ending at 159. A null `to` leaves a single date, as the weekly page needs.
  auto& h = l.header.fields;
  h.push_back(rp::label(0, 0, width, title).withFont(kTitle));
  h.push_back(rp::value(width, 0, 25, "DATE_DEBUT_RESA", "d6").withFont(kTitle));
  if (to) {
    h.push_back(rp::label(width + 27, 0, 12, to).withFont(kTitle));
    h.push_back(rp::value(width + 39, 0, 25, "DATE_FIN_RESA", "d6").withFont(kTitle));
  }
  l.header.height = height;
  // One unit is left between header and body, and the body takes what remains down to the footer.
  // A height of 22 puts the body 23 below the header's top.
  l.bodyTop = l.headerTop + height + 1;
  l.bodyHeight = l.footerTop - l.bodyTop;
}

// The heading of a statistics page: its title with the period, and the column titles in a box.
struct Column {
  // Left edge and width, in the units of the layout. Each column draws only its left line, so
  // columns must adjoin and the last must end at the page's `width`, where the closing line is
  // drawn.
  double x, w;
  const char* heading;
  const char* use;
  const char* picture;
  bool right;
};

rp::ReportLayout columnsLayout(const char* title, const char* to, const std::vector<Column>& columns,
                               double width) {
  rp::ReportLayout l;
  l.font = Font{"Arial", 9, 0, false, kDefaultColor};
  periodHeader(l, title, 95, to, 22);
  auto& h = l.header.fields;
  h.push_back(rp::frame(0, 14, width, 7, 0xE0E0E0));
  l.detail.height = 6;
  auto& d = l.detail.fields;
  for (const Column& c : columns) {
    // Text is inset by 1 on both sides to keep it off the column lines: a column at 130 of width
    // 25 has its text from 131 to 154.
    auto head = rp::label(c.x + 1, 15, c.w - 2, c.heading).withFont(kBold);
    auto cell = rp::value(c.x + 1, 1, c.w - 2, c.use, c.picture);
    // The alignment is set before the fields are pushed, because the lists take copies and later
    // changes to `head` or `cell` would not reach them.
    if (c.right) {
      head.right();
      cell.right();
    }
    h.push_back(head);
    d.push_back(cell);
    h.push_back(rp::vline(c.x, 14, 7));
    d.push_back(rp::vline(c.x, 0, 6));
  }
  h.push_back(rp::vline(width, 14, 7));
  d.push_back(rp::vline(width, 0, 6));
  d.push_back(rp::hline(0, 6, width));
  l.footer.height = 8;
  // The number's field is 30 wide and right-aligned, so it ends level with the table's right edge.
  l.footer.fields.push_back(rp::pageNumber(width - 30, 0, 30).right());
  return l;
}

// A report whose tables are open for its run.
class StatReport : public rp::Report {
 public:
  StatReport(ListsContext& c, std::string name, rp::ReportLayout layout, std::vector<Table*> tables)
      : Report(c.app, std::move(name), std::move(layout), c.app.viewer),
        c_(c),
        tableList_(std::move(tables)) {}

  Level init() override {
    // The tables are opened before the base class starts and closed after it has ended, so that
    // they are available for the whole of the report's run.
    opened_.open(c_.managers, tableList_);
    return Report::init();
  }
  void kill() override {
    Report::kill();
    opened_.close();
  }

 protected:
  ListsContext& c_;

 private:
  std::vector<Table*> tableList_;
  data::OpenedTables opened_;
};

// ------------------------------------------------------------------ IMPRIME_STATISTIQUES_INSEE

// The countries as the table holds them, or as this station's build wrote them (`built`).
class CountryReport : public StatReport {
 public:
  // A null `built` means the rows come from the table in print order; otherwise they come from the
  // list handed over. Both sources end up in the PAYS record buffer, so one layout and one set of
  // totals serve both.
  explicit CountryReport(ListsContext& c, const std::vector<st::CountRow>* built = nullptr)
      : StatReport(c, "IMPRIME_STATISTIQUES_INSEE", layout(), {&c.tables.PAYS}),
        rows_(c.tables.PAYS, [&t = c.tables] { return st::countryPrintOrder(t); }),
        built_(built ? *built : none_,
               [&r = c.tables.PAYS.rec](const st::CountRow& row) {
                 // This fills the buffer only. Nothing is written to the table, whose rows may by
                 // now differ from those printed.
                 r.CONTINENT = row.group;
                 r.LIBELLE = row.name;
                 r.NB_ARRIVE = row.arrivals;
                 r.NB_NUITS = row.nights;
               }),
        handed_(built != nullptr) {
    window().names().bindRecord("PAY", c.tables.PAYS.rec);
    // The names must match those used in the totals band of layout(), which finds the two sums
    // through them.
    bindLocal("TOTAL_ARRIVE", arrivals_);
    bindLocal("TOTAL_NUITS", nights_);
  }
  Level init() override {
    // The base init comes first because it opens PAYS, which the print order has to read.
    const Level l = StatReport::init();
    if (handed_) setView(built_);
    else setView(rows_);
    return l;
  }

 protected:
  bool processRecord() override {
    // The sums are taken from the buffer as each row is processed, so they agree with the printed
    // lines whichever source is used. Rows of 3 arrivals and 10 nights, then 2 and 4, give 5 and
    // 14.
    arrivals_ += c_.tables.PAYS.rec.NB_ARRIVE;
    nights_ += c_.tables.PAYS.rec.NB_NUITS;
    return true;
  }

 private:
  // Static because it is called for the base class's constructor argument, before this object's
  // own members exist.
  static rp::ReportLayout layout() {
    rp::ReportLayout l = columnsLayout("Statistiques INSEE du :", "Au :",
                                       {{0, 50, "Continent", "PAY:CONTINENT", "s50", false},
                                        {50, 80, "Pays de résidence", "PAY:LIBELLE", "s80", false},
                                        {130, 25, "Arrivées", "PAY:NB_ARRIVE", "n6", true},
                                        {155, 25, "Nuits", "PAY:NB_NUITS", "n6", true}},
                                       180);
    l.totals.height = 8;
    // The sums sit at 131 and 156 with width 23, exactly under the cells of their columns. Their
    // pictures are wider than those of the lines, since a sum can have more digits.
    l.totals.fields = {rp::label(110, 2, 20, "Total :").withFont(kBold),
                       rp::value(131, 2, 23, "TOTAL_ARRIVE", "n10").withFont(kBold).right(),
                       rp::value(156, 2, 23, "TOTAL_NUITS", "n10").withFont(kBold).right()};
    return l;
  }
  // Must stay declared before `built_`: members are initialised in declaration order, and `built_`
  // is given this empty list when no rows were handed over.
  std::vector<st::CountRow> none_;
  PositionRows rows_;
  HandedRows built_;
  bool handed_;
  platform::tables::ULong arrivals_{}, nights_{};
};

// ------------------------------------------------------------ IMPRIME_STATISTIQUES_TYPE_CLIENT

// The client types as the table holds them, or as this station's build wrote them (`built`).
class ClientTypeReport : public StatReport {
 public:
  // Works as the country report does, with a choice between table and handed rows, but keeps no
  // totals. The rows' `group` is not used here.
  explicit ClientTypeReport(ListsContext& c, const std::vector<st::CountRow>* built = nullptr)
      : StatReport(c, "IMPRIME_STATISTIQUES_TYPE_CLIENT", layout(), {&c.tables.TYPE_CLIENT}),
        rows_(c.tables.TYPE_CLIENT, [&t = c.tables] { return st::clientTypePrintOrder(t); }),
        built_(built ? *built : none_,
               [&r = c.tables.TYPE_CLIENT.rec](const st::CountRow& row) {
                 // The layout reads these through the TCL names, so each field it shows has to be
                 // filled for every row, or the value of the row before would be printed again.
                 r.LIBELLE = row.name;
                 r.NB_ARRIVEE = row.arrivals;
                 r.NB_NUIT = row.nights;
                 r.NB_JOUR = row.days;
               }),
        handed_(built != nullptr) {
    window().names().bindRecord("TCL", c.tables.TYPE_CLIENT.rec);
  }
  Level init() override {
    const Level l = StatReport::init();
    if (handed_) setView(built_);
    else setView(rows_);
    return l;
  }

 private:
  static rp::ReportLayout layout() {
    return columnsLayout("Statistiques par type de clients du :", "Au :",
                         {{0, 60, "Type de clients", "TCL:LIBELLE", "s20", false},
                          {60, 25, "Arrivées", "TCL:NB_ARRIVEE", "n6", true},
                          {85, 25, "Jours", "TCL:NB_JOUR", "n6", true},
                          {110, 25, "Nuits", "TCL:NB_NUIT", "n6", true}},
                         135);
  }
  // Declared ahead of `built_` for the same reason as in the country report.
  std::vector<st::CountRow> none_;
  PositionRows rows_;
  HandedRows built_;
  bool handed_;
};

// ----------------------------------------------------------- IMPRIME_STATISTIQUES_GLOBALE

class FiguresReport : public StatReport {
 public:
  // No table is listed, since all the values come from `f`. They are copied into members because
  // the layout reaches its values by name, and a bound name needs a field that lasts as long as
  // the report.
  FiguresReport(ListsContext& c, const st::Figures& f)
      : StatReport(c, "IMPRIME_STATISTIQUES_GLOBALE", layout(), {}) {
    louer_ = f.toLet;
    dayUse_ = f.dayUses;
    nuit_ = f.nights;
    vendue_ = f.roomsSold;
    adultes_ = f.adults;
    enfants_ = f.children;
    pers_ = f.persons;
    occup_ = f.occupancy;
    freq_ = f.frequency;
    ca_ = f.turnoverPerRoom;
    bindLocal("STAT_CHAMBRE_LOUER", louer_);
    bindLocal("STAT_CHAMBRE_DAY_USE", dayUse_);
    bindLocal("STAT_CHAMBRE_NUIT", nuit_);
    bindLocal("STAT_TOTAL_CHAMBRE_VENDUE", vendue_);
    bindLocal("STAT_NB_ADULTE", adultes_);
    bindLocal("STAT_NB_ENF", enfants_);
    bindLocal("STAT_TOTAL_PERS", pers_);
    bindLocal("STAT_OCCUP_PCENT", occup_);
    bindLocal("STAT_IND_FREQ", freq_);
    bindLocal("STAT_CA_MOYEN_CHAMBRE", ca_);
  }
  Level init() override {
    const Level l = StatReport::init();
    // The figures form a single detail band, so a source of exactly one row prints it once.
    setView(row_);
    return l;
  }

 private:
  static rp::ReportLayout layout() {
    rp::ReportLayout l;
    l.font = Font{"Arial", 10, 0, false, kDefaultColor};
    periodHeader(l, "Statistiques pour la periode du :", 80, "Au :", 13);
    struct Line {
      const char* label;
      const char* use;
      const char* picture;
      const char* suffix;
    };
    // The height of the frame and of the band is reckoned from ten lines of 9 units. A line added
    // or removed here needs the factor 10 changed below, in all three places.
    static const Line lines[] = {
        {"Chambres libres :", "STAT_CHAMBRE_LOUER", "n13_", ""},
        {"Chambres journées :", "STAT_CHAMBRE_DAY_USE", "n13_", ""},
        {"Chambres  nuits :", "STAT_CHAMBRE_NUIT", "n13_", ""},
        {"Total des chambres louées :", "STAT_TOTAL_CHAMBRE_VENDUE", "n13_", ""},
        {"Nombre d'adultes :", "STAT_NB_ADULTE", "n13_", ""},
        {"Nombre d'enfants :", "STAT_NB_ENF", "n13_", ""},
        {"Total nombre de personnes :", "STAT_TOTAL_PERS", "n13_", ""},
        {"% d'occupation des chambres :", "STAT_OCCUP_PCENT", "n7.2", "%"},
        {"Indice de fréquentation :", "STAT_IND_FREQ", "n7.2", ""},
        {"C.A par chambre et par jour :", "STAT_CA_MOYEN_CHAMBRE", "n-13_.2", ""},
    };
    const double row = 9, width = 130;
    l.detail.height = row * 10 + 2;
    auto& d = l.detail.fields;
    d.push_back(rp::frame(0, 0, width, row * 10));
    double y = 0;
    for (const Line& line : lines) {
      d.push_back(rp::label(3, y + 2, 70, line.label).withFont(kBold));
      d.push_back(rp::value(75, y + 2, 40, line.use, line.picture).right());
      // An empty suffix adds no field; only the occupancy line has one.
      if (line.suffix[0]) d.push_back(rp::label(116, y + 2, 6, line.suffix));
      y += row;
      // Rules are drawn at 9, 18 and so on to 81. After the tenth line y is 90, where the frame's
      // own bottom edge already lies.
      if (y < row * 10) d.push_back(rp::hline(0, y, width));
    }
    return l;
  }
  OneRow row_;
  platform::tables::ULong louer_{}, dayUse_{}, nuit_{}, vendue_{}, adultes_{}, enfants_{}, pers_{};
  platform::tables::DecimalField<4, 2> occup_{}, freq_{};
  platform::tables::DecimalField<5, 2> ca_{};
};

// ----------------------------------------------------------- IMPRIME_STATISTIQUES_SEMAINE

class WeekReport : public StatReport {
 public:
  WeekReport(ListsContext& c, const std::array<std::string, 7>& titles)
      : StatReport(c, "IMPRIME_STATISTIQUES_SEMAINE", layout(), {&c.tables.STAT_DISPO}),
        rows_(c.tables.STAT_DISPO) {
    window().names().bindRecord("STD", c.tables.STAT_DISPO.rec);
    // Day i is bound as i + 1, giving J1 to J7 for the headings and COCHE1 to COCHE7 for the
    // marks, the names layout() builds in the same way.
    for (size_t i = 0; i < 7; ++i) {
      titles_[i] = titles[i];
      bindLocal("J" + std::to_string(i + 1), titles_[i]);
      bindLocal("COCHE" + std::to_string(i + 1), ticks_[i]);
    }
  }
  Level init() override {
    const Level l = StatReport::init();
    setView(rows_, -1);
    return l;
  }

 protected:
  void nextRecord() override {
    // The flags are numbers in the record, while the page shows text, so they are translated for
    // each row. An X stands for a taken day.
    const auto& r = c_.tables.STAT_DISPO.rec;
    const uint8_t days[] = {r.J1, r.J2, r.J3, r.J4, r.J5, r.J6, r.J7};
    // The empty string matters as much as the X: without it, a free day would keep the mark of the
    // row before.
    for (size_t i = 0; i < 7; ++i) ticks_[i] = days[i] != 0 ? "X" : "";
  }

 private:
  static constexpr double kRoomWidth = 40, kDayWidth = 20;
  static rp::ReportLayout layout() {
    rp::ReportLayout l;
    l.font = Font{"Arial", 9, 0, false, kDefaultColor};
    periodHeader(l, "Disponibilité(s) pour la semaine du", 90, nullptr, 22);
    // 40 for the room and seven days of 20 make 180.
    const double width = kRoomWidth + 7 * kDayWidth;
    auto& h = l.header.fields;
    auto& d = l.detail.fields;
    h.push_back(rp::frame(0, 14, width, 7, 0xE0E0E0));
    h.push_back(rp::label(1, 15, kRoomWidth - 2, "CHAMBRES").withFont(kBold));
    l.detail.height = 7;
    d.push_back(rp::value(1, 1, kRoomWidth - 2, "STD:CHAMBRE", "s20"));
    for (int i = 0; i < 7; ++i) {
      // The third day, i = 2, starts at 80.
      const double x = kRoomWidth + i * kDayWidth;
      const std::string n = std::to_string(i + 1);
      h.push_back(rp::vline(x, 14, 7));
      h.push_back(rp::value(x + 1, 15, kDayWidth - 2, "J" + n, "s10").withFont(kBold).centred());
      d.push_back(rp::vline(x, 0, 7));
      // The box is 4 wide and starts 8 into the column, so its centre is at 10. The mark's field
      // runs from 1 to 19 and is centred, which puts the X inside the box.
      d.push_back(rp::frame(x + kDayWidth / 2 - 2, 1.5, 4, 4));
      d.push_back(rp::value(x + 1, 1, kDayWidth - 2, "COCHE" + n, "s1").withFont(kBold).centred());
    }
    h.push_back(rp::vline(width, 14, 7));
    d.push_back(rp::vline(0, 0, 7));
    d.push_back(rp::vline(width, 0, 7));
    d.push_back(rp::hline(0, 7, width));
    return l;
  }
  TableRows rows_;
  std::array<platform::tables::StringField<10>, 7> titles_{};
  std::array<platform::tables::StringField<1>, 7> ticks_{};
};

// ---------------------------------------------------------- IMPRIME_STATISTIQUES_FINANCIER

class SummaryReport : public StatReport {
 public:
  // Needs nothing from Kept: its lines are read from IMP_FAC as the last build left them, so it
  // can be printed again by its own name.
  explicit SummaryReport(ListsContext& c)
      : StatReport(c, "IMPRIME_STATISTIQUES_FINANCIER", layout(), {&c.tables.IMP_FAC}),
        rows_(c.tables.IMP_FAC) {
    window().names().bindRecord("IMP", c.tables.IMP_FAC.rec);
  }
  Level init() override {
    const Level l = StatReport::init();
    setView(rows_, -1);
    return l;
  }

 private:
  static rp::ReportLayout layout() {
    rp::ReportLayout l;
    l.font = Font{"Arial", 9, 0, false, kDefaultColor};
    periodHeader(l, "Prestations facturées pour la periode du :", 100, "au :", 12);
    l.detail.height = 5.5;
    // Built apart from the list so that its colour can be set to grey before it is copied in.
    auto rule = rp::hline(0, 5.5, 130);
    rule.color = 0xC0C0C0;
    l.detail.fields = {rp::value(1, 0.8, 90, "IMP:PRESTATION", "s40"),
                       rp::value(92, 0.8, 37, "IMP:MONTANT", "n-13_.2b").right(), rule};
    l.footer.height = 8;
    l.footer.fields.push_back(rp::pageNumber(150, 0, 30).right());
    return l;
  }
  TableRows rows_;
};

// ------------------------------------------------------------------------------ The builds

st::Period period(ListsContext& c) { return {c.app.g.DATE_DEBUT_RESA, c.app.g.DATE_FIN_RESA}; }

// The build's progress window ("Progress...": bar, count, percentage, "Cancel"), open while the
// build reads; "Cancel" stops it, and it then writes nothing.
class BuildWindow : public ProcedureWindow, public st::BuildProgress {
 public:
  enum : int { kBar = 1, kLine, kPercent, kCancel };
  BuildWindow(Runtime& rt, std::string name, std::function<st::BuildAnswer(st::BuildProgress*)> run)
      : ProcedureWindow(rt, std::move(name), desc()), run_(std::move(run)) {}

  Level onWindowEvent(const Event& e) override {
    const Level l = ProcedureWindow::onWindowEvent(e);
    // The build runs inside the handling of the window's opening, once the controls exist to show
    // its progress.
    if (e.kind == EventKind::OpenWindow && !done_) {
      // Set before the build starts, because carryOn() handles further events while it runs, and
      // another opening event must not start it a second time.
      done_ = true;
      answer = run_(this);
      close();
    }
    return l;
  }
  // Called by the build as it reads; a false result tells it to stop. 150 records of 600 show as
  // "150 / 600" and "25%".
  bool carryOn(long long read, long long total) override {
    // Multiplying before dividing keeps the whole-number division from giving 0 until the end. A
    // total of 0 shows 0% and the bare count, and reading more records than expected stays at 100.
    const int percent = total > 0 ? static_cast<int>(std::min<long long>(100, read * 100 / total)) : 0;
    at(kBar).value = percent;
    at(kLine).text = std::to_string(read) + (total > 0 ? " / " + std::to_string(total) : std::string());
    at(kPercent).text = std::to_string(percent) + "%";
    ++window().revision;
    // The build occupies the thread inside an event handler, so input is fetched and handled here.
    // Without this the window would not respond to "Cancel" before the build had ended.
    rt_.backend().poll(window());
    while (window().pending())
      if (takeEvent(window().next()) == Level::Quit) cancelled_ = true;
    return !cancelled_;
  }

  // Filled when the build returns, and to be read after run() has ended.
  st::BuildAnswer answer;

 private:
  static WindowDesc desc() {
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
  std::function<st::BuildAnswer(st::BuildProgress*)> run_;
  bool done_ = false, cancelled_ = false;
};

// The build named `name` behind its progress window, its tables open for the build alone;
// false when it did not finish: a refused build's reason is shown (once its window and its
// tables are closed), a cancelled one says nothing. Nothing is then printed.
template <class Build>
bool build(ListsContext& c, const char* name, std::vector<Table*> tables, Build run) {
  data::OpenedTables opened;
  opened.open(c.managers, tables);
  st::BuildAnswer a;
  // One table that fails to open is enough to skip the build; the message names the first of them.
  if (!opened.failures.empty()) {
    a.message =
        "Le fichier " + opened.failures[0].file + " ne peut pas être ouvert.|" + opened.failures[0].error;
  } else {
    BuildWindow w(c.app, name, run);
    w.run();
    // Copied out because the window is destroyed at the end of this block, while the message is
    // shown further down.
    a = w.answer;
  }
  opened.close();
  if (!a.ok && !a.cancelled) c.app.message(a.message, "Statistiques", MessageIcon::Exclamation);
  return a.ok;
}

template <class R, class... A>
rp::Document runReport(A&&... args) {
  // A new report is made for each run, so sums start from zero and the layout is put together
  // afresh.
  R r(std::forward<A>(args)...);
  r.run();
  return r.document();
}

}  // namespace

// Without handed rows, these read the tables as they stand at the time of printing.
rp::Document IMPRIME_STATISTIQUES_INSEE(ListsContext& c) { return runReport<CountryReport>(c); }
rp::Document IMPRIME_STATISTIQUES_TYPE_CLIENT(ListsContext& c) { return runReport<ClientTypeReport>(c); }
rp::Document IMPRIME_STATISTIQUES_FINANCIER(ListsContext& c) { return runReport<SummaryReport>(c); }

void defineStatistics(ListsContext& c) {
  // The commands outlive this function, so those that need the object hold a share of it. `c` and
  // its tables are held by reference and must outlive the commands.
  auto kept = std::make_shared<Kept>();
  auto& t = c.tables;
  c.app.define("IMPRIME_STATISTIQUES_INSEE", [&c] { IMPRIME_STATISTIQUES_INSEE(c); });
  c.app.define("IMPRIME_STATISTIQUES_TYPE_CLIENT", [&c] { IMPRIME_STATISTIQUES_TYPE_CLIENT(c); });
  c.app.define("IMPRIME_STATISTIQUES_GLOBALE", [&c, kept] { runReport<FiguresReport>(c, kept->figures); });
  c.app.define("IMPRIME_STATISTIQUES_SEMAINE", [&c, kept] { runReport<WeekReport>(c, kept->titles); });
  c.app.define("IMPRIME_STATISTIQUES_FINANCIER", [&c] { IMPRIME_STATISTIQUES_FINANCIER(c); });

  // The statistics by country and client type print the rows as this station's build wrote them.
  c.app.define("CALCUL_STAT_INSEE", [&c, &t, kept] {
    if (build(c, "CALCUL_STAT_INSEE", {&t.RESA2, &t.RESA3, &t.CLIENTS, &t.PAYS}, [&](st::BuildProgress* p) {
          auto a = st::CALCUL_STAT_INSEE(t, period(c), p);
          kept->countries = std::move(a.rows);
          // The rows have already been moved out, and the cast keeps just the common part of the
          // answer: the outcome and its message.
          return static_cast<st::BuildAnswer>(a);
        }))
      runReport<CountryReport>(c, &kept->countries);
  });
  c.app.define("CALCUL_STAT_TYPE_CLIENT", [&c, &t, kept] {
    if (build(c, "CALCUL_STAT_TYPE_CLIENT", {&t.RESA2, &t.RESA3, &t.CLIENTS, &t.TYPE_CLIENT},
              [&](st::BuildProgress* p) {
                auto a = st::CALCUL_STAT_TYPE_CLIENT(t, period(c), p);
                kept->clientTypes = std::move(a.rows);
                return static_cast<st::BuildAnswer>(a);
              }))
      runReport<ClientTypeReport>(c, &kept->clientTypes);
  });
  c.app.define("CALCUL_STAT_GLOBALE", [&c, &t, kept] {
    if (build(c, "CALCUL_STAT_GLOBALE", {&t.RESA2, &t.RESA3, &t.CHAMBRES}, [&](st::BuildProgress* p) {
          auto a = st::CALCUL_STAT_GLOBALE(t, period(c), p);
          // A refused or cancelled build leaves the earlier figures in place for a later print.
          if (a.ok) kept->figures = a.figures;
          return static_cast<st::BuildAnswer>(a);
        }))
      c.app.call("IMPRIME_STATISTIQUES_GLOBALE");
  });
  c.app.define("CALCUL_DISPO_SEMAINE", [&c, &t, kept] {
    if (build(c, "CALCUL_DISPO_SEMAINE", {&t.CHAMBRES, &t.RESA2, &t.STAT_DISPO}, [&](st::BuildProgress* p) {
          // Only the first day of the period is passed; the seven days follow from it, whatever
          // the period's end.
          auto a = st::CALCUL_DISPO_SEMAINE(t, c.app.g.DATE_DEBUT_RESA, p);
          if (a.ok) kept->titles = a.titles;
          return static_cast<st::BuildAnswer>(a);
        }))
      c.app.call("IMPRIME_STATISTIQUES_SEMAINE");
  });
  c.app.define("CALCUL_RECAP_FINANCIER", [&c, &t] {
    // This build's answer needs no trimming and nothing is kept in memory, as its report reads
    // IMP_FAC.
    if (build(c, "CALCUL_RECAP_FINANCIER",
              {&t.RESA2, &t.PRESTATIONS, &t.PRE_REGL, &t.ARTICLES, &t.Sous_fam, &t.CLIENTS, &t.TYPE_CLIENT,
               &t.MODEREGL, &t.IMP_FAC},
              [&](st::BuildProgress* p) { return st::CALCUL_RECAP_FINANCIER(t, period(c), p); }))
      c.app.call("IMPRIME_STATISTIQUES_FINANCIER");
  });
}

}  // namespace lists::statistics_window
