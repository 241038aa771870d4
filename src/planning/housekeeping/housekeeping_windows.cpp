/*
 * Shows the list of rooms with their state and prints the status sheet of one floor. A press in
 * the list reaches onAccepted, which hands the change to the housekeeping rules and then reloads
 * the rows, because the rules write the tables and not the list. The sheet walks CHAMBRES for the
 * floor, turns each room into bound locals and then decides whether the row is printed. Both
 * procedures open their tables in init and release them in kill, and both work on the same
 * CHAMBRES buffer.
 */
#include "planning/housekeeping/housekeeping_windows.h"

#include <algorithm>
#include <memory>

#include "data/table_managers.h"
#include "data/tables.h"
#include "dialogs/context.h"
#include "platform/core/errors.h"
#include "platform/ini/ini_manager.h"
#include "platform/report/report.h"
#include "platform/ui/browse.h"
#include "platform/ui/table_rows.h"

namespace planning::housekeeping {

using namespace platform::ui;
namespace rp = platform::report;

namespace {

// A procedure's tables, opened through their relation managers when the program has them (the
// managers report their own failures), else directly; closed again in reverse order.
class OpenedTables {
 public:
  // Remembers just the tables this object opened itself, so that the destructor undoes exactly
  // that. A table that fails is left out and the rest are still tried.
  OpenedTables(HousekeepingContext& c, std::vector<platform::tables::Table*> tables) : c_(c) {
    data::TableManagers* m = c.managers && c.managers->initialized() ? c.managers : nullptr;
    for (platform::tables::Table* t : tables) {
      if (m) {
        if (auto* r = m->relations(*t); r && r->open()) opened_.push_back(t);
        continue;
      }
      // A print started from the list finds CHAMBRES and RESA already open on this path; skipping
      // them here keeps the end of the print from closing them under the list.
      if (t->isOpen()) continue;
      if (t->open()) opened_.push_back(t);
      else
        c.app.message("Le fichier " + t->shownName() + " ne peut pas être ouvert.|" +
                          platform::core::errorText(),
                      "Erreur", MessageIcon::Exclamation);
    }
  }
  ~OpenedTables() {
    // The same test as in the constructor: a table opened through its relation manager has to be
    // closed through it, so the managers must stay in the same state while this object lives.
    data::TableManagers* m = c_.managers && c_.managers->initialized() ? c_.managers : nullptr;
    for (auto it = opened_.rbegin(); it != opened_.rend(); ++it) {
      if (m) {
        if (auto* r = m->relations(**it)) r->close();
      } else {
        (*it)->close();
      }
    }
  }
  // A copy would close the same tables a second time.
  OpenedTables(const OpenedTables&) = delete;
  OpenedTables& operator=(const OpenedTables&) = delete;

 private:
  HousekeepingContext& c_;
  std::vector<platform::tables::Table*> opened_;
};

// The name goes to the table's own layout, so it is given without the prefix: NUM_CHAMBRE, not
// CHA:NUM_CHAMBRE.
Var fieldVar(platform::tables::Table& t, const char* name) {
  return Var(t.buffer(), &t.layout().field(name));
}

// ------------------------------------------------------------------------ The status prints

const char* sheetName(Sheet sheet) {
  // These strings are also the names registered in defineHousekeepingProcedures; keep the two in
  // step.
  return sheet == Sheet::AllRooms ? "IMPRIME_STATUS_DES_CHAMBRES_TOUTES"
                                  : "IMPRIME_STATUS_DES_CHAMBRES_SALES";
}

rp::ReportLayout statusLayout() {
  rp::ReportLayout l;
  l.font = Font{"Arial", 9, 0, false, kDefaultColor};
  const Font title{"Arial", 14, 700, false, kDefaultColor};
  const Font bold{"Arial", 9, 700, false, kDefaultColor};
  // The columns, left to right, with the lines between them (mm from the left margin).
  struct Column {
    // Each column starts where the one before ends (20 + 13 = 33), and the last ends at 149 + 31 =
    // 180. The header frame, the closing line and the rule under the row repeat that 180, so a
    // changed width has to be carried through to them.
    double x, w;
    const char* heading;
    // The name the value is found under: CHA: fields through the bound record, the others through
    // the locals bound in RoomStatusReport's constructor.
    const char* use;
    const char* picture;
  };
  static const Column columns[] = {
      {0, 20, "N° Chambre", "CHA:NUM_CHAMBRE", "n6"},
      {20, 13, "Type", "CHA:TYPE_CHAMBRE", "s5"},
      {33, 19, "Etat", "ETAT", "s10"},
      {52, 42, "Client", "NOM_CLIENT", "s20"},
      {94, 8, "Ad.", "NB_ADULTES", "n2b"},
      {102, 8, "En.", "NB_ENFANTS", "n2b"},
      {110, 8, "L+", "NB_SUPPL", "n1b"},
      {118, 31, "Début du séjour", "DEBUT_SEJOURS", "d6"},
      {149, 31, "Fin du séjour", "FIN_SEJOUR", "d6"},
  };
  l.header.height = 22;
  // The body's top follows from the header's height and its height from that top, so these
  // assignments must stay in this order.
  l.bodyTop = l.headerTop + l.header.height + 1;
  l.bodyHeight = l.footerTop - l.bodyTop;
  auto& h = l.header.fields;
  h.push_back(rp::label(0, 0, 70, "Status des chambres le ").withFont(title));
  h.push_back(rp::value(70, 0, 40, "DATE_AFF", "d6").withFont(title));
  h.push_back(rp::label(140, 1, 20, "Etage :").withFont(bold));
  h.push_back(rp::value(160, 1, 10, "ETAGE_ETAT", "n2").withFont(bold));
  h.push_back(rp::frame(0, 14, 180, 7, 0xE0E0E0));
  l.detail.height = 7;
  auto& d = l.detail.fields;
  for (const Column& c : columns) {
    // Texts stand 1 mm inside their column on both sides: the column at 20 with width 13 has its
    // text from 21 to 32.
    h.push_back(rp::label(c.x + 1, 15, c.w - 2, c.heading).withFont(bold));
    d.push_back(rp::value(c.x + 1, 1, c.w - 2, c.use, c.picture));
    h.push_back(rp::vline(c.x, 14, 7));
    d.push_back(rp::vline(c.x, 0, 7));
  }
  // The loop draws left edges alone, so the right edge of the table is added here. The line at 7
  // is the detail's height and closes the row below.
  d.push_back(rp::vline(180, 0, 7));
  d.push_back(rp::hline(0, 7, 180));
  l.footer.height = 8;
  l.footer.fields.push_back(rp::pageNumber(160, 0, 20).right());
  return l;
}

// nextRecord fills the locals the layout prints, and processRecord judges the line it left behind,
// so the two have to run in that order on the same room.
class RoomStatusReport : public rp::Report {
 public:
  RoomStatusReport(HousekeepingContext& c, Sheet sheet)
      : Report(c.app, sheetName(sheet), statusLayout(), c.app.viewer),
        c_(c),
        sheet_(sheet),
        rows_(c.tables.CHAMBRES) {
    // ETAGE_ETAT is not bound here although the header and the filter use it; it has to be known
    // to the window by other means.
    auto& n = window().names();
    n.bindRecord("CHA", c.tables.CHAMBRES.rec);
    bindLocal("DATE_AFF", DATE_AFF);
    bindLocal("ETAT", ETAT);
    bindLocal("NOM_CLIENT", NOM_CLIENT);
    bindLocal("NB_ADULTES", NB_ADULTES);
    bindLocal("NB_ENFANTS", NB_ENFANTS);
    bindLocal("NB_SUPPL", NB_SUPPL);
    bindLocal("DEBUT_SEJOURS", DEBUT_SEJOURS);
    bindLocal("FIN_SEJOUR", FIN_SEJOUR);
  }

  Level init() override {
    // The tables are opened before the base class starts, since the rows are read from them.
    opened_ = std::make_unique<OpenedTables>(c_, std::vector<platform::tables::Table*>{&c_.tables.CHAMBRES,
                                                                                       &c_.tables.RESA});
    // Stands in when the program has no settings file: IMPCH is then missing and the look-ahead
    // counts as 0.
    platform::ini::IniFile empty;
    const platform::ini::IniFile& ini = c_.app.ini() ? c_.app.ini()->file() : empty;
    // Taken once for the whole print, so a sheet that runs past midnight still uses one date for
    // every room.
    day_ = {c_.app.g.DATE_DU_JOUR, c_.app.today(), lookAheadDays(ini)};
    setView(rows_, -1);
    setFilter("CHA:ETAGE = ETAGE_ETAT");
    return Report::init();
  }
  void kill() override {
    // The base class finishes first, while the tables it reads are still open.
    Report::kill();
    opened_.reset();
  }

 protected:
  void nextRecord() override {
    line_ = statusLine(c_.tables, day_);
    // The heading shows the day after DATE_DU_JOUR, whatever IMPCH is: with the planning on the
    // 14th it reads the 15th.
    DATE_AFF = day_.dayOfPlanning + 1;
    ETAT = line_.state;
    NOM_CLIENT = line_.name;
    NB_ADULTES = line_.adults;
    NB_ENFANTS = line_.children;
    NB_SUPPL = line_.extraBeds;
    DEBUT_SEJOURS = line_.arrival;
    FIN_SEJOUR = line_.departure;
  }
  bool processRecord() override { return printedOn(sheet_, line_); }

 private:
  HousekeepingContext& c_;
  Sheet sheet_;
  TableRows rows_;
  // Held by pointer so that the tables open in init and close in kill, not with the object's own
  // construction and destruction.
  std::unique_ptr<OpenedTables> opened_;
  StatusDay day_;
  StatusLine line_;
  // Members, not variables of nextRecord, because the names bound in the constructor refer to them
  // for the whole print.
  platform::tables::Date DATE_AFF{}, DEBUT_SEJOURS{}, FIN_SEJOUR{};
  platform::tables::StringField<10> ETAT{};
  platform::tables::StringField<20> NOM_CLIENT{};
  platform::tables::Byte NB_ADULTES{}, NB_ENFANTS{}, NB_SUPPL{};
};

// ------------------------------------------------------------------------ LISTE_ETAT_CHAMBRE

enum : int {
  kSheet = 1,
  kAll,
  // Also compared with the sheet's value in onNewSelection, where it tells that this tab is in
  // front.
  kDirty,
  kList,
  kFirst = 10,
  kPriorPage,
  kPrior,
  kNext,
  kNextPage,
  kLast,
  kSale = 20,
  kPropre,
  kHorsService,
  kToutesPropres,
  kPrintAll,
  kPrintDirty,
  kExit,
  kFloorPrompt = 30,
  kFloor,
};

WindowDesc listWindow() {
  WindowDesc d;
  d.caption = "Liste des chambres à drésser";
  d.background = "Fond5.gif";
  d.rect = {0, 0, 300, 236};
  // The buttons' column runs from 176 to 294, right of the sheet that ends at 6 + 164 = 170. The
  // navigation buttons are 24 wide on a step of 26.
  const int nav = 196, bx = 176, bw = 118;
  d.controls = {
      sheet(kSheet, {6, 4, 164, 188}),
      tab(kAll, kSheet, "Toutes les chambres"),
      tab(kDirty, kSheet, "Chambres sales"),
      list(kList, {12, 22, 152, 164}).withName("LISTE"),
      button(kFirst, {12, nav, 24, 14}, {}).withIcon("VCRFIRST.ICO").withTip("Premier"),
      button(kPriorPage, {38, nav, 24, 14}, {}).withIcon("VCRPRIOR.ICO").withTip("Page précédente"),
      button(kPrior, {64, nav, 24, 14}, {}).withIcon("VCRUP.ICO").withTip("Précédent"),
      button(kNext, {90, nav, 24, 14}, {}).withIcon("VCRDOWN.ICO").withTip("Suivant"),
      button(kNextPage, {116, nav, 24, 14}, {}).withIcon("VCRNEXT.ICO").withTip("Page suivante"),
      button(kLast, {142, nav, 24, 14}, {}).withIcon("VCRLAST.ICO").withTip("Dernier"),
      button(kSale, {bx, 8, bw, 18}, "Sale").withIcon("Flash.ico"),
      button(kPropre, {bx, 30, bw, 18}, "Propre").withIcon("Flash.ico"),
      button(kHorsService, {bx, 52, bw, 18}, "Hors Service").withIcon("ATTENT~1.ICO"),
      button(kToutesPropres, {bx, 74, bw, 18}, "Toutes Propres").withIcon("Flash.ico"),
      text(kFloorPrompt, {bx, 104, 30, 10}, "Etage :"),
      spin(kFloor, {bx + 32, 102, 30, 12}, "ETAGE_ETAT", 0, 255, "n3").withName("ETAGE_ETAT"),
      button(kPrintAll, {bx, 122, bw, 18}, "Imprimer toutes les chambres").withIcon("PRINTER2.ICO"),
      button(kPrintDirty, {bx, 144, bw, 18}, "Imprimer chambres à drésser").withIcon("PRINTER2.ICO"),
      button(kExit, {bx + bw - 30, nav + 12, 30, 20}, {})
          .withName("SORTIE")
          .withIcon("OUVRIR1.ICO")
          .withTip("Fermer"),
  };
  return d;
}

class RoomStates : public BrowseList {
 public:
  RoomStates(ProcedureWindow& w, RowSource& rows, platform::tables::Table& cha)
      : BrowseList(w, kList, rows), cha_(cha) {
    addOrder(data::ChambresRecord::KeyNUM_CHAMBRE);
    addColumn("N°", fieldVar(cha, "NUM_CHAMBRE"), "n6", 36);
    addColumn("Type", fieldVar(cha, "TYPE_CHAMBRE"), "s5", 40);
    // This column has no variable; fillRow gives it an icon for the room's state.
    addColumn("Etat", Var(), "", 30);
    setLocator(0);
    // In the order of the state values: clean, out of service, to be cleaned.
    data().icons = {"selyes.ico", "Lockfac.ico", "Refresh.ico"};
  }
  void fillRow(Row& r) override {
    // The cast holds only because the table passed in is CHAMBRES, and the record read is the one
    // in its buffer at this moment.
    const auto d = static_cast<const data::ChambresRecord*>(cha_.buffer())->DISPO_CHAMBRE.v;
    // Icons count from 1, so state 1 takes icon 2, Lockfac.ico. A state above 2 gets 0 and so none
    // of the three.
    r.cells[2].icon = d <= kToClean ? d + 1 : 0;
  }

 private:
  platform::tables::Table& cha_;
};

class ListeEtatChambre : public hotel::Procedure {
 public:
  explicit ListeEtatChambre(HousekeepingContext& c)
      : Procedure(c.app, "LISTE_ETAT_CHAMBRE", listWindow()),
        c_(c),
        rows_(c.tables.CHAMBRES),
        list_(*this, rows_, c.tables.CHAMBRES) {
    window().names().bindRecord("CHA", c.tables.CHAMBRES.rec);
  }

  Level init() override {
    auto& t = c_.tables;
    // Opened here, ahead of the window's opening event, because the day's pass that runs there
    // already needs CHAMBRES2 and the reservations.
    opened_ =
        std::make_unique<OpenedTables>(c_, std::vector<platform::tables::Table*>{&t.CHAMBRES, &t.CHAMBRES2,
                                                                                 &t.RESA, &t.RESA3});
    return Procedure::init();
  }
  void kill() override {
    Procedure::kill();
    opened_.reset();
  }

  Level onWindowEvent(const Event& e) override {
    if (e.kind == EventKind::OpenWindow) {
      // The day's first opening, before the window shows the rooms.
      if (ctx.ini() && dailyPassDue(ctx.ini()->file(), ctx.today()))
        markTodaysDepartures(c_.tables, ctx.today());
      const Level l = Procedure::onWindowEvent(e);
      list_.refresh(true);
      if (list_.count() > 0) list_.select(0);
      return l;
    }
    return Procedure::onWindowEvent(e);
  }

  Level onNewSelection(const Event& e) override {
    const Level l = Procedure::onNewSelection(e);
    if (l == Level::Continue && e.control == kSheet) {
      // The 2 in the filter text is kToClean written out; a change of that constant has to be made
      // here too.
      list_.setFilter(window().at(kSheet).value == kDirty ? "(CHA:DISPO_CHAMBRE=2)" : "");
      list_.refresh(true);
    }
    return l;
  }

  Level onAccepted(const Event& e) override {
    const Level l = Procedure::onAccepted(e);
    if (l != Level::Continue) return l;
    switch (e.control) {
      case kFirst: list_.select(0); break;
      // A page is ten rows whatever the list's height, held within the list: from row 4 back gives
      // 0, and from row 20 of 25 forward gives 24.
      case kPriorPage: list_.select(std::max(0, list_.selected() - 10)); break;
      case kPrior: list_.select(std::max(0, list_.selected() - 1)); break;
      case kNext: list_.select(std::min(list_.count() - 1, list_.selected() + 1)); break;
      case kNextPage: list_.select(std::min(list_.count() - 1, list_.selected() + 10)); break;
      case kLast: list_.select(list_.count() - 1); break;
      case kSale: pressOnSelected(StateButton::Dirty); break;
      case kPropre: pressOnSelected(StateButton::Cleaned); break;
      case kHorsService: pressOnSelected(StateButton::OutOfService); break;
      case kToutesPropres:
        cleanAllRooms(c_.tables);
        list_.refresh(true);
        break;
      case kPrintAll:
      case kPrintDirty:
        // Takes the entered floor into ETAGE_ETAT before the print's filter reads it.
        takeFields();
        IMPRIME_STATUS_DES_CHAMBRES(c_, e.control == kPrintAll ? Sheet::AllRooms : Sheet::ToDress);
        // The print has moved through CHAMBRES in the buffer the list also uses, so the rows are
        // loaded again.
        list_.refresh(true);
        break;
      case kExit:
        takeFields();
        fillMissingPictures(c_.tables);
        if (ctx.ini()) recordExit(ctx.ini()->file(), ctx.today());
        close();
        break;
      default: break;
    }
    return l;
  }

 private:
  void pressOnSelected(StateButton button) {
    // fetchSelected brings the selected room into CHAMBRES' buffer, where its number is then read;
    // without it the number could be another room's. When it gives false no room is changed.
    if (list_.fetchSelected()) pressStateButton(c_.tables, c_.tables.CHAMBRES.rec.NUM_CHAMBRE, button);
    // Under the tab of rooms to be cleaned, a room just made clean leaves the list here.
    list_.refresh(true);
  }

  HousekeepingContext& c_;
  // Must stay declared before list_, which is constructed with a reference to it.
  TableRows rows_;
  RoomStates list_;
  std::unique_ptr<OpenedTables> opened_;
};

}  // namespace

void LISTE_ETAT_CHAMBRE(HousekeepingContext& c) { ListeEtatChambre(c).run(); }

rp::Document IMPRIME_STATUS_DES_CHAMBRES(HousekeepingContext& c, Sheet sheet) {
  RoomStatusReport r(c, sheet);
  r.run();
  return r.document();
}

// The registered functions keep a reference to c, so it has to outlive every call made through
// these names.
void defineHousekeepingProcedures(HousekeepingContext& c) {
  c.app.define("LISTE_ETAT_CHAMBRE", [&c] { LISTE_ETAT_CHAMBRE(c); });
  c.app.define("IMPRIME_STATUS_DES_CHAMBRES_TOUTES",
               [&c] { IMPRIME_STATUS_DES_CHAMBRES(c, Sheet::AllRooms); });
  c.app.define("IMPRIME_STATUS_DES_CHAMBRES_SALES", [&c] { IMPRIME_STATUS_DES_CHAMBRES(c, Sheet::ToDress); });
}

}  // namespace planning::housekeeping
