/*
 * Runs a list print by its procedure name and shows the detail window of a group. A print copies
 * the period and dates it needs, opens tables of its own, builds a page layout from a column table
 * and hands it with a reading function to ListPrint, which puts the lines one at a time into the
 * fields the layout names. Those names meet the bound fields as text, so a column and its
 * bindLocal must change together. The group window instead lists through the program's shared
 * tables and passes the chosen reservation to its card through GLOBAL_NUM_RESA.
 */
#include "lists/list_reports_window/list_reports_window.h"

#include <memory>

#include "data/tables.h"
#include "lists/list_reports/list_reports.h"
#include "lists/reservation_list_window/listed_rows.h"
#include "platform/core/clock.h"
#include "platform/report/report.h"
#include "platform/ui/browse.h"
#include "platform/ui/computed_rows.h"

namespace lists {

using namespace platform::ui;
namespace rp = platform::report;
namespace lr = list_reports;
namespace rl = reservation_list;
using platform::tables::TableDecl;
using platform::tables::TableOf;

namespace {

// ------------------------------------------------------------------------ Tables of a print

// A declaration of its own over a table's file: the print reads through its own buffer and
// position, so that a print (the debtors' runs as a job) never moves the record a card or a
// list is working on.
TableDecl ownDecl(const platform::tables::Table& of, const char* label, const char* prefix) {
  TableDecl d = of.decl();
  // When the source is itself an alias, its target is taken, so the new declaration points at the
  // table's own label and not at another alias.
  d.aliasOf = of.decl().aliasOf ? of.decl().aliasOf : of.decl().label;
  d.label = label;
  d.prefix = prefix;
  // A print only reads, so a missing file must not come into being because someone printed.
  d.createWhenMissing = false;
  return d;
}

template <class Rec>
struct OwnTable {
  // Declared before `table`, which is constructed from it: members are built in the order of
  // declaration.
  TableDecl decl;
  TableOf<Rec> table;
  OwnTable(const TableOf<Rec>& of, const char* label, const char* prefix)
      : decl(ownDecl(of, label, prefix)), table(decl, of.files()) {
    // Takes the file name the source has at this moment, so both read the same file even if the
    // name was changed since the declaration.
    table.setFileName(of.fileName());
  }
  // Runs on each way out of a print, including the early return after a failed open.
  ~OwnTable() { table.close(); }
};

struct PrintTables {
  OwnTable<data::ResaRecord> resa;
  OwnTable<data::ClientsRecord> clients;
  OwnTable<data::ChambresRecord> rooms;
  OwnTable<data::TypeChambreRecord> types;
  explicit PrintTables(data::Tables& t)
      : resa(t.RESA, "RESA_LISTE", "REL"),
        clients(t.CLIENTS, "CLIENTS_LISTE", "CLL"),
        rooms(t.CHAMBRES, "CHAMBRES_LISTE", "CHL"),
        types(t.TYPE_CHAMBRE, "TYPE_CHAMBRE_LISTE", "TCL") {}
  // RESA must open; a missing rooms, room types or clients file only leaves the type blank
  // (and every billing client read as not professional).
  bool open(std::string& error) {
    // Tried first, and the error text is taken before another open can replace it.
    if (!resa.table.open()) {
      error = "Le fichier " + resa.table.fileName() + " ne peut pas être ouvert.|" + platform::core::errorText();
      return false;
    }
    clients.table.open();
    rooms.table.open();
    types.table.open();
    return true;
  }
  // Holds references to the four tables, so the view must not outlive this object.
  lr::ReportTables view() { return {resa.table, clients.table, rooms.table, types.table}; }
};

// ------------------------------------------------------------------------ The page

struct Column {
  // `use` is the name of a field bound in ListPrint, `picture` its print format. In each table
  // below a column starts where the one before it ends, and the last ends at 180 (160 + 20), the
  // width of the frames listLayout draws.
  double x, w;
  const char* heading;
  const char* use;
  const char* picture;
};

// The detail columns (mm from the band's left edge) and the rules between them.
const Column kReservationColumns[] = {
    {0, 19, "N° Résa.", "L_NUM_RESA", "n8_"},       {19, 16, "Chambre", "L_NUM_CHAMBRE", "n5_"},
    {35, 12, "Type", "L_TYPE", "s5"},               {47, 61, "Client", "L_NOM_CLIENT", "s40"},
    {108, 17, "Date R.", "L_DATE_RESA", "d5"},      {125, 7, "Ad.", "L_NB_ADULTES", "n2"},
    {132, 7, "Enf.", "L_NB_ENFANTS", "n2"},         {139, 21, "Arrivée", "L_DATE_DEBUT", "d6"},
    {160, 20, "Départ", "L_DATE_FIN", "d6"},
};
const Column kFolioColumns[] = {
    {0, 19, "N° Résa.", "L_NUM_RESA", "n8_"},  {19, 16, "Chambre", "L_NUM_CHAMBRE", "n5_"},
    {35, 12, "Type", "L_TYPE", "s5"},          {47, 70, "Client", "L_NOM_CLIENT", "s40"},
    {117, 22, "Montant dû", "L_MT_DU", "n-9_.2"}, {139, 21, "Mt reçu", "L_MT_RECU", "n-9_.2"},
    {160, 20, "Solde", "L_MT_SOLDE", "n-9_.2"},
};
const Column kDepositColumns[] = {
    {0, 19, "N° Résa.", "L_NUM_RESA", "n8"},        {19, 16, "Chambre", "L_NUM_CHAMBRE", "n5"},
    {35, 12, "Type", "L_TYPE", "s5"},               {47, 61, "Client", "L_NOM_CLIENT", "s40"},
    {108, 17, "Date R.", "L_DATE_RESA", "d5"},      {125, 7, "Ad.", "L_NB_ADULTES", "n2"},
    {132, 7, "Enf.", "L_NB_ENFANTS", "n2"},         {139, 21, "Montant", "L_MONTANT_ARRHES", "n-9.2"},
    {160, 20, "Avant le", "L_DATE_LIMITE", "d6"},
};

// Builds heading and detail line from the same columns, so changing an x or a w moves both
// together. `dates` is 0 for a title alone, 1 for one date, 2 for a period and 3 for the two dates
// of the received deposits.
template <size_t N>
rp::ReportLayout listLayout(const Column (&columns)[N], std::string_view title, int dates) {
  rp::ReportLayout l;
  l.font = rp::Font{"Arial", 8, 0, false, kDefaultColor};
  const rp::Font titleFont{"Arial", 11, 700, false, kDefaultColor};
  const rp::Font bold{"Arial", 8, 700, false, kDefaultColor};
  l.header.height = 14;
  auto& h = l.header.fields;
  h.push_back(rp::label(0, 0, 100, std::string(title)).withFont(titleFont));
  // The dates: one (H_DATE1), a period (H_DATE1 "Au :" H_DATE2), or a deposit's two.
  if (dates >= 1) h.push_back(rp::value(100, 0, 25, "H_DATE1", "d6").withFont(titleFont));
  if (dates == 2) {
    h.push_back(rp::label(126, 0, 10, "Au :").withFont(titleFont));
    h.push_back(rp::value(137, 0, 25, "H_DATE2", "d6").withFont(titleFont));
  }
  if (dates == 3) {
    h.push_back(rp::label(126, 0, 30, "à la date du :").withFont(titleFont));
    h.push_back(rp::value(156, 0, 25, "H_DATE2", "d6").withFont(titleFont));
  }
  h.push_back(rp::frame(0, 7, 180, 6, 0xE0E0E0));
  l.detail.height = 7;
  auto& d = l.detail.fields;
  for (const Column& c : columns) {
    // Text is inset by 1 mm on both sides: "Chambre", at 19 and 16 wide, has its rule at 19 and
    // its text from 20 to 34.
    h.push_back(rp::label(c.x + 1, 8, c.w - 2, c.heading).withFont(bold));
    d.push_back(rp::value(c.x + 1, 1, c.w - 2, c.use, c.picture));
    // The column at 0 gets no rule, since the frames already draw the left edge.
    if (c.x > 0) {
      h.push_back(rp::vline(c.x, 7, 6));
      d.push_back(rp::vline(c.x, 0, 7));
    }
  }
  d.push_back(rp::frame(0, 0, 180, 7));  // the outer rules and the rule under the line
  l.footer.height = 8;
  l.footer.fields.push_back(rp::pageNumber(160, 0, 20).right());
  return l;
}

// The open folios' page: the list layout with one date, plus a total band. A change of
// kFolioColumns must be carried over to the total cells by hand.
rp::ReportLayout folioLayout(std::string_view title) {
  rp::ReportLayout l = listLayout(kFolioColumns, title, 1);
  // The total line after the last one.
  l.totals.height = 8;
  auto& t = l.totals.fields;
  t.push_back(rp::label(104, 1, 13, "Total :").withFont(rp::Font{"Arial", 8, 700, false, kDefaultColor}));
  // The totals stand under their columns with the same inset: 117 + 1 gives 118 and 22 - 2 gives
  // 20; likewise 140 and 19, then 161 and 18.
  t.push_back(rp::value(118, 1, 20, "T_MT_DU", "n-9_.2"));
  t.push_back(rp::value(140, 1, 19, "T_MT_RECU", "n-9_.2"));
  t.push_back(rp::value(161, 1, 18, "T_MT_SOLDE", "n-9_.2"));
  return l;
}

// Gives listLayout's `dates` for a reservation print. The value 3 does not come from here;
// runDepositPrint passes it itself.
int headingDates(lr::HeadingDates d) {
  switch (d) {
    case lr::HeadingDates::Period: return 2;
    case lr::HeadingDates::Today:
    case lr::HeadingDates::DayOfPlan: return 1;
    default: return 0;
  }
}

// ------------------------------------------------------------------------ The report

// The lines read by the print's rule (once, when the report reads its first line), shown one by
// one through the report's own fields.
using LineRows = platform::ui::ComputedRows<lr::ReportLine>;

// One report class for the three column tables. Its rows keep a function that holds `this`, so a
// ListPrint must stay where it was built.
class ListPrint : public rp::Report {
 public:
  ListPrint(ListsContext& c, std::string name, rp::ReportLayout layout, LineRows::Read read)
      : Report(c.app, std::move(name), std::move(layout), c.app.viewer),
        rows_(std::move(read), [this](const lr::ReportLine& l) { put(l); }, true) {
    // The fields are bound whichever layout is used; a layout shows those it names and the others
    // go unprinted.
    bindLocal("H_DATE1", H_DATE1);
    bindLocal("H_DATE2", H_DATE2);
    bindLocal("L_NUM_RESA", L_NUM_RESA);
    bindLocal("L_NUM_CHAMBRE", L_NUM_CHAMBRE);
    bindLocal("L_TYPE", L_TYPE);
    bindLocal("L_NOM_CLIENT", L_NOM_CLIENT);
    bindLocal("L_DATE_RESA", L_DATE_RESA);
    bindLocal("L_NB_ADULTES", L_NB_ADULTES);
    bindLocal("L_NB_ENFANTS", L_NB_ENFANTS);
    bindLocal("L_DATE_DEBUT", L_DATE_DEBUT);
    bindLocal("L_DATE_FIN", L_DATE_FIN);
    bindLocal("L_DATE_LIMITE", L_DATE_LIMITE);
    bindLocal("L_MONTANT_ARRHES", L_MONTANT_ARRHES);
    bindLocal("L_MT_DU", L_MT_DU);
    bindLocal("L_MT_RECU", L_MT_RECU);
    bindLocal("L_MT_SOLDE", L_MT_SOLDE);
    bindLocal("T_MT_DU", T_MT_DU);
    bindLocal("T_MT_RECU", T_MT_RECU);
    bindLocal("T_MT_SOLDE", T_MT_SOLDE);
  }

  Level init() override {
    // The rows become the report's view before the base initialises. They arrive already in the
    // print's order, so no key is given (-1).
    setView(rows_, -1);
    return Report::init();
  }

  platform::tables::Date H_DATE1{}, H_DATE2{};
  platform::tables::DecimalField<7, 2> T_MT_DU{}, T_MT_RECU{}, T_MT_SOLDE{};

 private:
  // Sets each detail field, shown or not, so nothing of the line before remains in the next one.
  void put(const lr::ReportLine& l) {
    L_NUM_RESA = l.number;
    L_NUM_CHAMBRE = l.room;
    L_TYPE = l.type;
    L_NOM_CLIENT = l.name;
    L_DATE_RESA = l.booked;
    L_NB_ADULTES = l.adults;
    L_NB_ENFANTS = l.children;
    L_DATE_DEBUT = l.arrival;
    L_DATE_FIN = l.end;
    L_DATE_LIMITE = l.deadline;
    L_MONTANT_ARRHES = l.deposit;
    L_MT_DU = l.due;
    L_MT_RECU = l.received;
    L_MT_SOLDE = l.balance;
  }

  LineRows rows_;
  platform::tables::ULong L_NUM_RESA{}, L_NUM_CHAMBRE{};
  platform::tables::StringField<5> L_TYPE{};
  platform::tables::StringField<40> L_NOM_CLIENT{};
  platform::tables::Date L_DATE_RESA{}, L_DATE_DEBUT{}, L_DATE_FIN{}, L_DATE_LIMITE{};
  platform::tables::Byte L_NB_ADULTES{}, L_NB_ENFANTS{};
  platform::tables::DecimalField<5, 2> L_MONTANT_ARRHES{}, L_MT_DU{}, L_MT_RECU{}, L_MT_SOLDE{};
};

rp::Document runReservationPrint(ListsContext& c, const lr::ListReport& report) {
  // What the print needs of the list, copied when it starts: a later change of the period
  // (the debtors' print runs as a job) does not reach the pages still to come.
  auto& g = c.app.g;
  // The day is taken once, so the tab's test and the heading agree even when the print runs past
  // midnight.
  const platform::core::DayNumber today = platform::core::today();
  const rl::TabValues v{g.DATE_DEBUT_RESA.v, g.DATE_FIN_RESA.v, today, g.GLOBAL_NUM_CLI.v};
  PrintTables tables(c.tables);
  std::string error;
  if (!tables.open(error)) {
    c.app.message(error, "Erreur", MessageIcon::Exclamation);
    return {};
  }
  lr::Totals sums;
  // `read` has to exist before the ListPrint built with it, so it reaches the print through this
  // pointer, which stays null until the print is constructed.
  ListPrint* running = nullptr;
  // Captures this function's locals by reference, which holds because print.run() returns before
  // they go out of scope.
  auto read = [&] {
    bool stopped = false;
    auto lines = lr::reportLines(tables.view(), report, v, {}, &stopped);
    // The sums are complete as soon as the lines are read, before the first is printed, so the
    // total band does not depend on how far the pages have got.
    sums = lr::totals(lines);
    if (running) {
      running->T_MT_DU = sums.due;
      running->T_MT_RECU = sums.received;
      running->T_MT_SOLDE = sums.balance;
    }
    return lines;
  };
  ListPrint print(c, std::string(report.procedure),
                  report.amounts ? folioLayout(report.title)
                                 : listLayout(kReservationColumns, report.title, headingDates(report.dates)),
                  read);
  running = &print;
  // The heading fields must be filled before run(). With None the layout has no date cell and both
  // fields keep their initial value.
  switch (report.dates) {
    case lr::HeadingDates::Period:
      print.H_DATE1 = v.first;
      print.H_DATE2 = v.last;
      break;
    case lr::HeadingDates::Today: print.H_DATE1 = today; break;
    // DATE_DU_JOUR is a value held by the program, separate from the clock's day in `today`.
    case lr::HeadingDates::DayOfPlan: print.H_DATE1 = g.DATE_DU_JOUR; break;
    case lr::HeadingDates::None: break;
  }
  print.run();
  // An empty list answers an empty document instead of a page with nothing but its heading.
  return print.printed() > 0 ? print.takeDocument() : rp::Document{};
}

rp::Document runDepositPrint(ListsContext& c, const lr::DepositReport& report) {
  auto& g = c.app.g;
  const platform::core::DayNumber today = platform::core::today();
  const platform::core::DayNumber since = g.DATE_ARRHES_RECU.v;
  PrintTables tables(c.tables);
  std::string error;
  if (!tables.open(error)) {
    c.app.message(error, "Erreur", MessageIcon::Exclamation);
    return {};
  }
  // No sums are kept here, since the deposit layout has no total band.
  auto read = [&] { return lr::depositLines(tables.view(), report, today, since); };
  ListPrint print(c, std::string(report.procedure),
                  listLayout(kDepositColumns, report.title, report.tab == 3 ? 3 : 1), read);
  // Tab 3 names two dates: "Liste des arrhes reçus depuis le :" is followed by `since`, then "à la
  // date du :" by DATE_DU_JOUR. The layout is given 3 on the same test, so both must change
  // together.
  if (report.tab == 3) {
    print.H_DATE1 = since;
    print.H_DATE2 = g.DATE_DU_JOUR;
  } else {
    print.H_DATE1 = g.DATE_DU_JOUR;
  }
  print.run();
  return print.printed() > 0 ? print.takeDocument() : rp::Document{};
}

// ------------------------------------------------------------------------ LISTE_DES_RESA_GROUPE

enum : int { kList = 1, kOpen, kExit };

// The colours of a member's number once its deposit is received (0xBBGGRR): yellow on green,
// light yellow on a dark blue when selected.
constexpr Color kPaidText = 0x00FFFF, kPaidBack = 0x008000, kPaidSelectedText = 0x80FFFF,
                kPaidSelectedBack = 0x800805;

// A member's columns put into RESA's buffer as the list walks the rows the rule read; the whole
// record is read again by its position for the highlighted row.
void putMember(const lr::GroupMember& m, data::ResaRecord& r) {
  // Covers the columns shown and ARRHES_RECU, which fillRow tests. Other fields of the buffer keep
  // what they held, so they must not be used before the record itself is read.
  r.NUM_RESA = m.number;
  r.NUM_CHAMBRE = m.room;
  r.NOM_CLIENT = m.name;
  r.DATE_RESA = m.booked;
  r.DATE_DEBUT = m.arrival;
  r.DATE_FIN = m.end;
  r.NUM_RESA_PRINCIPALE = m.principal;
  r.ARRHES_RECU = m.depositReceived;
}

class MembersBrowse : public BrowseList {
 public:
  MembersBrowse(ProcedureWindow& w, RowSource& rows, data::Tables& t) : BrowseList(w, kList, rows), t_(t) {}
  void fillRow(Row& r) override {
    // Looks at RESA's buffer and not at the row, so it relies on putMember having filled that
    // buffer for the row being drawn.
    if (t_.RESA.rec.ARRHES_RECU != 1) return;
    // Cell 0 is "N°RESA" because that column is added first; another column put before it would
    // take the colours instead.
    Cell& n = r.cells[0];
    n.textColor = kPaidText;
    n.background = kPaidBack;
    n.selectedText = kPaidSelectedText;
    n.selectedBackground = kPaidSelectedBack;
  }

 private:
  data::Tables& t_;
};

class ListeDesResaGroupe : public ListProcedure {
 public:
  // The members are read through RESA2, while the columns show RESA's buffer, so reading the group
  // does not disturb the row on display. GLOBAL_NUM_GROUPE is looked up at each reading and must
  // be set before the window runs.
  explicit ListeDesResaGroupe(ListsContext& c)
      : ListProcedure(c, "LISTE_DES_RESA_GROUPE", layout(), 0, {&c.tables.RESA, &c.tables.RESA2, &c.tables.ROOMING}),
        t_(c.tables),
        rows_(
            c.tables, [&t = c.tables, &g = c.app.g] { return lr::groupMembers(t.RESA2, g.GLOBAL_NUM_GROUPE.v); },
            &putMember),
        list_(*this, rows_, c.tables) {
    auto& r = t_.RESA.rec;
    list_.addColumn("N°RESA", Var::of(r.NUM_RESA), "n11", 44);
    list_.addColumn("CHAMBRE", Var::of(r.NUM_CHAMBRE), "n6", 30);
    list_.addColumn("CLIENT", Var::of(r.NOM_CLIENT), "s40", 120);
    list_.addColumn("DATE RESA", Var::of(r.DATE_RESA), "d5", 40);
    list_.addColumn("DEBUT", Var::of(r.DATE_DEBUT), "d5", 36, "SEJOUR");
    list_.addColumn("FIN", Var::of(r.DATE_FIN), "d5", 36, "SEJOUR");
    list_.setLocator(0);
  }

  Level onAccepted(const Event& e) override {
    const Level l = Procedure::onAccepted(e);
    // The base class handles the event first. Any answer but Continue is passed on at once, and
    // the button is then not acted on.
    if (l != Level::Continue) return l;
    if (e.control == kOpen) openMember();
    return l;
  }

 private:
  void refreshForce() override { list_.refresh(true); }
  void openMember() {
    // The list walk fills just a few fields of RESA, so the whole record is fetched before use. An
    // empty group, or a record that cannot be fetched, opens nothing.
    if (list_.count() == 0 || !list_.fetchSelected()) return;
    // The call carries a name and no argument, so the reservation's number has to be in place
    // beforehand.
    g.GLOBAL_NUM_RESA = t_.RESA.rec.NUM_RESA;
    ctx.call("FICHE_RESA");
    // The card may have changed the member's dates, room or deposit, so the group is read again.
    list_.refresh(true);
  }

  // Static because the constructor calls it for the base class, before this object's own members
  // exist.
  static WindowDesc layout() {
    WindowDesc d;
    d.caption = "DETAIL DU GROUPE";
    d.background = "Fond5.gif";
    d.rect = {0, 0, 360, 230};
    auto& c = d.controls;
    c.push_back(list(kList, {6, 6, 348, 186}).withName("LIST"));
    c.push_back(button(kOpen, {6, 200, 26, 24}, "")
                    .withName("BUTTON1")
                    .withIcon("DOSSIER1.ICO")
                    .withTip("Ouvrir la réservation"));
    c.push_back(button(kExit, {328, 200, 26, 24}, "")
                    .withName("BUTTON2")
                    .withIcon("OUVRIR1.ICO")
                    .withTip("Fermer")
                    .withAction(StdAction::Close));
    return d;
  }

  data::Tables& t_;
  // Must stay ahead of list_, which is built on these rows and has to be destroyed before them.
  ListedRows<lr::GroupMember> rows_;
  MembersBrowse list_;
};

}  // namespace

// An unknown name answers an empty document, just as a print with no lines does, so the caller
// cannot tell the two apart.
rp::Document runListReport(ListsContext& c, std::string_view procedure) {
  if (const lr::ListReport* r = lr::listReport(procedure)) return runReservationPrint(c, *r);
  if (const lr::DepositReport* r = lr::depositReport(procedure)) return runDepositPrint(c, *r);
  return {};
}

void LISTE_DES_RESA_GROUPE(ListsContext& c) { ListeDesResaGroupe(c).run(); }

void defineListReports(ListsContext& c) {
  for (const lr::ListReport& r : lr::kListReports) {
    // The lambda keeps this view by value; it points at a string literal of the table and stays
    // valid when the procedure is called later. `c` is kept by reference and must live as long as
    // the definitions.
    const std::string_view name = r.procedure;
    c.app.define(std::string(name), [&c, name] { runListReport(c, name); });
  }
  for (const lr::DepositReport& r : lr::kDepositReports) {
    const std::string_view name = r.procedure;
    c.app.define(std::string(name), [&c, name] { runListReport(c, name); });
  }
  c.app.define("LISTE_DES_RESA_GROUPE", [&c] { LISTE_DES_RESA_GROUPE(c); });
}

}  // namespace lists
