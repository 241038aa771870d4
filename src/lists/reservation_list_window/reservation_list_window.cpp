// LISTE_DES_RESA: the reservations in one list whose rows follow fourteen tabs over a period,
// with the commands that work on reservations outside the card.

#include "data/table_managers.h"
#include "data/tables.h"
#include "dialogs/dialogs.h"
#include "lists/invoicing/reservation_commands.h"
#include "lists/invoicing/transfer.h"
#include "lists/invoicing_window/invoice_chooser.h"
#include "lists/reservation_list/reservation_tabs.h"
#include "lists/reservation_list_window/list_windows.h"
#include "lists/reservation_list_window/reservation_browse.h"
#include "platform/core/clock.h"
#include "platform/tables/managers.h"
#include "platform/ui/browse.h"

namespace lists {

using namespace platform::ui;
namespace rl = reservation_list;

ListTables::ListTables(ListsContext& c, std::vector<platform::tables::Table*> tables) {
  opened_.open(c.managers, tables);
}

// Only keeps the table list: constructing the window opens no table. init() opens them from this
// list, so the same object could be initialised again after kill().
ListProcedure::ListProcedure(ListsContext& c, std::string name, const WindowDesc& desc, int sheet,
                             std::vector<platform::tables::Table*> tables)
    : Procedure(c.app, std::move(name), desc), c_(c), sheet_(sheet), tableList_(std::move(tables)) {}

Level ListProcedure::init() {
  // The tables are opened before the base init() runs, so whatever the base sets up finds them
  // open.
  tables_.emplace(c_, tableList_);
  return Procedure::init();
}

// The reverse of init(): the base winds the window down while the tables are still open, and only
// then is the holder dropped.
void ListProcedure::kill() {
  Procedure::kill();
  tables_.reset();
}

// The order is base, opened(), refreshForce(). The first reading takes the period and client that
// opened() has just set, so swapping the two would read the rows with the values from before the
// opening. The base's level is returned unchanged.
Level ListProcedure::onWindowEvent(const Event& e) {
  const Level l = Procedure::onWindowEvent(e);
  if (e.kind == EventKind::OpenWindow) {
    opened();
    refreshForce();
  }
  return l;
}

// Selections in other controls, such as moving through the list itself, reach this method too. The
// test on the sheet keeps them from reading the rows again.
Level ListProcedure::onNewSelection(const Event& e) {
  const Level l = Procedure::onNewSelection(e);
  if (e.control == sheet_) refreshForce();
  return l;
}

// `rows` sits in a base class because bases are built before members and in declaration order:
// TabRowsHolder comes first, so BrowseList receives a row source that already exists. The reading
// lambda copies `tab` and does not move it, because tab_ takes the original afterwards; `values`
// is used nowhere else and can be moved.
ReservationsBrowse::ReservationsBrowse(ProcedureWindow& owner, int control, data::Tables& t,
                                       std::function<int()> tab, std::function<rl::TabValues()> values)
    : TabRowsHolder{ReservationTabRows(
          t, [&t, tab, values = std::move(values)] { return rl::readTab(t, tab(), values()); },
          &rl::putListed)},
      BrowseList(owner, control, rows),
      tab_(std::move(tab)) {
  // The columns are bound to the fields of RESA's own buffer, not to a row. ListedRows::next()
  // puts each row into that buffer through putListed, so a column added here shows the right value
  // only if putListed fills its field.
  auto& r = t.RESA.rec;
  addColumn("N°RESA", Var::of(r.NUM_RESA), "n11_", 44);
  addColumn("CHAMBRE", Var::of(r.NUM_CHAMBRE), "n6_", 40);
  // Column indexes count from 0 in the order of the addColumn calls: CHAMBRE is 1, DEBUT 5 and FIN
  // 6. Inserting a column earlier shifts these numbers and also the 5 used in chooseSortOrder().
  setCentred(1);
  addColumn("CLIENT", Var::of(r.NOM_CLIENT), "s40", 90);
  addColumn("CLIENT FACTURATION", Var::of(r.NOM_CLIENT_FACT), "s40", 90);
  addColumn("DATE R.", Var::of(r.DATE_RESA), "d5", 36);
  addColumn("DEBUT", Var::of(r.DATE_DEBUT), "d5", 36, "SEJOUR");
  setCentred(5);
  addColumn("FIN", Var::of(r.DATE_FIN), "d5", 36, "SEJOUR");
  setCentred(6);
  addColumn("Mt Dû", Var::of(r.MT_DU), "n-13_.2", 50);
  addColumn("Mt Reçu", Var::of(r.MT_RECU), "n-13_.2", 50);
  addColumn("Solde", Var::of(r.MT_SOLDE), "n-13_.2", 50);
  addColumn("Facture no", Var::of(r.REF_FACTURE), "s24", 40);
  setLocator(0);
}

// Changes just the locator, since readTab already returns the rows in the tab's order. Tab 10
// locates on column 5 (DEBUT), the other tabs on column 0 (N°RESA), and the current order is
// handed back as it was.
int ReservationsBrowse::chooseSortOrder() {
  setLocator(tab_() == 10 ? 5 : 0);
  return order();
}

namespace {

// Controls, in the order of the window.
enum : int {
  kSheet = 1,
  kTab1 = 2,  // tabs 2..15 stand for tabs 1..14
  // Starts at 20, clear of the tab controls, which end at 15. The controls after it count up from
  // here.
  kList = 20,
  kStartPrompt,
  kStart,
  kStartCalendar,
  kEndPrompt,
  kEnd,
  kEndCalendar,
  kMinus15,
  kToday,
  kPlus15,
  kMonth,
  kCounterSale,
  kLedger,
  kPrint1,
  kPrint2,
  kGroupDetail,
  kPrint3,
  kTransfer,
  kPrint4,
  kTransferPro,
  kPrint6,
  kPrint7,
  kPrint8,
  kOpenBills,
  kPrint9,
  kPrint10,
  kChooseClient,
  kPrint12,
  kPrint13,
  kCancel,
  kWeek,
  kForecast,
  kInsee,
  kClientStats,
  kFigures,
  kSummary,
  kNew,
  kOpen,
  kDelete,
  kClose,
};

// Tab 1 gives control 2 and tab 14 gives control 15. currentTab() does the inverse, so the two
// must change together.
constexpr int tabControl(int tab) { return kTab1 + tab - 1; }

// The window itself. A command usually pulls the highlighted reservation into RESA's buffer,
// passes its number or the period on through the globals in `g`, calls another procedure and then
// reads the list again. The browse asks the window for the tab and the filter values at each
// reading, so a change of either needs no notice to it, just a refresh.
class ListeDesResa : public ListProcedure {
 public:
  explicit ListeDesResa(ListsContext& c)
      : ListProcedure(c, "LISTE_DES_RESA", layout(), kSheet,
                      {&c.tables.RESA, &c.tables.RESA2, &c.tables.CLIENTS, &c.tables.CHAMBRES,
                       &c.tables.ROOMING, &c.tables.PRESTATIONS, &c.tables.PRE_REGL, &c.tables.ARTICLES,
                       &c.tables.FORFAIT, &c.tables.TVA, &c.tables.HOTEL, &c.tables.HOTEL2,
                       &c.tables.FACTURES, &c.tables.LG_FACT, &c.tables.REGLEMENTS, &c.tables.MODEREGL}),
        t_(c.tables),
        list_(
            *this, kList, c.tables, [this] { return currentTab(); }, [this] { return values(); }) {
    // The names must match those the two entries carry in layout(). Through them a typed date
    // lands in first_ or last_, which is why the accepted events below can work from period()
    // directly.
    bindLocal("LOCAL_DATE_DEBUT", first_);
    bindLocal("LOCAL_DATE_FIN", last_);
  }

  Level onAccepted(const Event& e) override {
    // The base handles the event first, and a level other than Continue ends it here, so no
    // command runs on an event the base has stopped.
    const Level l = Procedure::onAccepted(e);
    if (l != Level::Continue) return l;
    const platform::core::DayNumber today = platform::core::today();
    switch (e.control) {
      // The typed date is already in first_ when this runs. With a period of the 10th to the 15th,
      // typing the 20th as start gives the 20th to the 20th.
      case kStart:
        setPeriod(rl::startChanged(period()));
        refreshForce();
        break;
      case kEnd:
        setPeriod(rl::endChanged(period()));
        refreshForce();
        break;
      case kStartCalendar: calendar(first_, true); break;
      case kEndCalendar: calendar(last_, false); break;
      case kMinus15: shortcut(rl::minus15(today)); break;
      case kToday: shortcut(rl::todayOnly(today)); break;
      case kPlus15: shortcut(rl::plus15(today)); break;
      case kMonth: shortcut(rl::month(today)); break;
      case kCounterSale: newCard("FICHE_CAISSE"); break;
      case kNew: newCard("FICHE_RESA"); break;
      case kOpen: open(); break;
      case kList:
        // A row double-clicked or Enter on it opens it as the open button does.
        if (e.key == key::MouseDouble || e.key == key::Enter) open();
        break;
      case kCancel: cancelOrDelete(false); break;
      case kDelete: cancelOrDelete(true); break;
      case kTransfer: transfer(invoicing::TransferKind::Individual); break;
      case kTransferPro: transfer(invoicing::TransferKind::Professional); break;
      // values() takes GLOBAL_NUM_CLI afresh at each reading, so the rows have to be read after
      // the call for tab 10 to follow the client number the global then holds.
      case kChooseClient:
        list_.fetchSelected();
        ctx.call("LISTE_CLIENTS");
        list_.refresh(false);
        refreshForce();
        break;
      case kGroupDetail:
        // Nothing to detail on an empty list (a number 0 would list every stay outside a group).
        if (list_.count() == 0 || !list_.fetchSelected() || t_.RESA.rec.NUM_RESA == 0) {
          ctx.beep();
          break;
        }
        // The group is known by the number of the highlighted reservation, so that number goes
        // into GLOBAL_NUM_GROUPE before the detail window is called.
        g.GLOBAL_NUM_GROUPE = t_.RESA.rec.NUM_RESA;
        callOther("LISTE_DES_RESA_GROUPE");
        break;
      case kLedger:
        // The ledger window opens only on a ledger rebuilt now; a failed rebuild has said why.
        ctx.thread().PROCEDURE_RESPONSE = response::Cancelled;
        // The response is set to Cancelled beforehand, so a calculation that ends without setting
        // it counts as not completed and the ledger stays shut. Both the call's answer and the
        // response must agree.
        if (ctx.call("CALCUL_MAIN_COURANTE") && ctx.thread().PROCEDURE_RESPONSE == response::Completed)
          callOther("VOIR_MAIN_COURANTE");
        break;
      case kWeek:
      case kInsee:
      case kClientStats:
      case kFigures:
      case kSummary:
        // The statistics work on the period as the entries show it.
        if (!takeFields()) break;
        // Setting the period to itself is not idle: setPeriod() copies first_ and last_ into
        // DATE_DEBUT_RESA and DATE_FIN_RESA, which a date just taken from the entries has not
        // reached yet.
        setPeriod(period());
        // The five controls above all have a name in otherProcedure(). A case added to this group
        // without one would pass a null name.
        callOther(otherProcedure(e.control));
        break;
      case kPrint13:
        list_.fetchSelected();
        ctx.start("IMPRIME_LISTE_RESA_DEBITEUR", [this] { ctx.call("IMPRIME_LISTE_RESA_DEBITEUR"); });
        break;
      // Buttons whose whole work is another procedure need no case of their own. Controls without
      // a name there, such as the close button, do nothing here.
      default:
        if (const char* name = otherProcedure(e.control)) callOther(name);
        break;
    }
    return l;
  }

 private:
  // The sheet's value is the control number of the selected tab: 2 gives tab 1 and 15 gives tab
  // 14. Anything outside falls back to tab 1, for instance a value of 0, which works out as -1.
  int currentTab() {
    const int t = at(kSheet).value - kTab1 + 1;
    return t >= 1 && t <= rl::kTabCount ? t : 1;
  }
  // Filled by position, so the order must stay that of TabValues: first, last, today, client.
  // Today is asked again at each reading, so a window left open past midnight filters on the new
  // day.
  rl::TabValues values() const { return {first_.v, last_.v, platform::core::today(), g.GLOBAL_NUM_CLI}; }
  rl::Period period() const { return {first_.v, last_.v}; }
  // Keeps three copies of the period in step: the members the filter reads, the globals, and the
  // two entries on screen. It reads no rows, so a caller that wants them to follow the new period
  // calls refreshForce() next.
  void setPeriod(rl::Period p) {
    first_ = p.first;
    last_ = p.last;
    g.DATE_DEBUT_RESA = p.first;
    g.DATE_FIN_RESA = p.last;
    display(kStart);
    display(kEnd);
  }
  // Opened on the 17th, the window shows the 1st to the 17th of that month. The client number is
  // cleared so that one left by an earlier command does not filter tab 10.
  void opened() override {
    setPeriod(rl::openingPeriod(platform::core::today()));
    g.GLOBAL_NUM_CLI = 0;
  }
  // The one place where nbResa_ is updated. pull() and transfer() rely on it, so a command that
  // may have changed which rows are listed has to end here and not with refresh(false) alone.
  void refreshForce() override {
    list_.refresh(true);
    nbResa_ = static_cast<uint32_t>(list_.count());
  }

  // `date` refers to first_ or last_ itself, so once the picked day is written back period()
  // already holds it. `start` then tells which bound was picked, and the other one gives way if
  // the two are out of order.
  void calendar(platform::tables::Date& date, bool start) {
    list_.fetchSelected();
    int32_t d = date.v;
    dialogs::CALENDAR(ctx, d);
    date = d;
    setPeriod(start ? rl::startChanged(period()) : rl::endChanged(period()));
    refreshForce();
  }

  void shortcut(rl::Period p) {
    list_.fetchSelected();
    setPeriod(p);
    refreshForce();
  }

  // Clears what earlier commands left behind: open(), for one, leaves the last reservation's
  // number in GLOBAL_NUM_RESA, and the card would be called with it still set.
  void newCard(const char* card) {
    g.GLOBAL_DATE_ARRIVEE = 0;
    g.GLOBAL_DATE_DEPART = 0;
    g.GLOBAL_NUM_RESA = 0;
    g.GLOBAL_NUM_CHAMBRE = 0;
    ctx.call(card);
    refreshForce();
  }

  // The highlighted reservation read again; false when the tab lists none or it has gone.
  // The highlighted reservation made current; on an empty list the command cannot act: it beeps.
  bool pull() {
    // The count is tested first, so nothing is fetched on an empty tab. The fetch reads the whole
    // record by its position, which gives the callers fields that the list's rows do not carry.
    if (nbResa_ != 0 && list_.fetchSelected()) return true;
    ctx.beep();
    return false;
  }

  // The card depends on the principal client, not the billing one: NUM_CLIENT 99999 opens
  // FICHE_CAISSE, any other number FICHE_RESA. The list is read again afterwards because the card
  // may have changed the reservation.
  void open() {
    if (!pull()) return;
    g.GLOBAL_NUM_RESA = t_.RESA.rec.NUM_RESA;
    ctx.call(rl::cardOf(t_.RESA.rec.NUM_CLIENT));
    refreshForce();
  }

  void cancelOrDelete(bool remove) {
    if (!pull()) return;
    // Copied out of the buffer at once, so the number acted on stays the one that was highlighted
    // even if RESA's buffer moves while the password dialog is up.
    const uint32_t number = t_.RESA.rec.NUM_RESA;
    // A transferred stay's invoice lives in the commercial files: said before any password.
    if (t_.RESA.rec.TRANSFERT != 0) {
      ctx.message(std::string(invoicing::kTransferredKept), {}, MessageIcon::Exclamation);
      return;
    }
    // The dialog's answer comes back through GLOBAL_CONFIRME; 0 ends the command without a
    // message.
    dialogs::CONFIRMER_PASSE_MANAGER(ctx);
    if (g.GLOBAL_CONFIRME == 0) return;
    const auto a =
        remove ? invoicing::deleteReservation(t_, number) : invoicing::cancelReservation(t_, number);
    // The message and the outcome are tested separately: a refusal can be explained with the list
    // left as it is, and a completed action can carry a message too.
    if (!a.message.empty()) ctx.message(a.message, {}, MessageIcon::Exclamation);
    if (a.done) refreshForce();
  }

  void transfer(invoicing::TransferKind kind) {
    invoicing::TransferRequest rq;
    rq.kind = kind;
    rq.first = first_.v;
    rq.last = last_.v;
    rq.listed = static_cast<int>(nbResa_);
    const bool pro = kind == invoicing::TransferKind::Professional;
    // The professional run alone names a client: the billing client of the highlighted row. With
    // no row listed, or a record that can no longer be fetched, the request keeps its default
    // client.
    if (pro && nbResa_ != 0 && list_.fetchSelected()) rq.client = t_.RESA.rec.NUM_CLIENT_FACT;
    // The host is given refreshForce() as a callback, so the transfer can have the list read again
    // while it is still running; the call at the end covers the final state.
    invoicing::WindowTransferHost host(ctx, t_, [this] { refreshForce(); });
    const auto report = invoicing::TRANSFERT_EN_GESTION(t_, rq, host);
    // The professional run's invoice (0 when it gave up) stays in GLOBAL_NUM_FAC.
    if (pro) g.GLOBAL_NUM_FAC = report.runInvoice;
    refreshForce();
  }

  // The commands that start the work of another window: the highlighted reservation pulled
  // first, the list redisplayed afterwards.
  void callOther(const char* name) {
    // The result is ignored on purpose of the flow: on an empty list the procedure is still
    // called, unlike the commands that go through pull().
    list_.fetchSelected();
    ctx.call(name);
    list_.refresh(false);
  }
  // Null means the control has no procedure to call by name. A new button of this plain kind needs
  // its name here and its control in layout(); the default branch of onAccepted() does the rest.
  static const char* otherProcedure(int control) {
    switch (control) {
      case kPrint1: return "IMPRIME_LISTE_RESA_GENERALE";
      case kPrint2: return "IMPRIME_LISTE_RESA_GROUPE";
      case kPrint3: return "IMPRIME_LISTE_RESA_PRINCIPALE";
      case kPrint4: return "IMPRIME_LISTE_RESA_FACTUREE";
      case kPrint6: return "IMPRIME_LISTE_RESA_ANNULEES";
      case kPrint7: return "IMPRIME_LISTE_RESA_AR_DEP";
      case kPrint8: return "IMPRIME_LISTE_RESA_DEP";
      case kOpenBills: return "IMPRIME_LISTE_RESA_OCCUPEE_SOLDE";
      case kPrint9: return "IMPRIME_LISTE_RESA_OCCUPEE";
      case kPrint10: return "IMPRIME_LISTE_RESA_CLIENT";
      case kPrint12: return "IMPRIME_LISTE_RESA_DATE_DEPASSEE";
      case kWeek: return "CALCUL_DISPO_SEMAINE";
      case kForecast: return "CALCUL_PREVISION";
      case kInsee: return "CALCUL_STAT_INSEE";
      case kClientStats: return "CALCUL_STAT_TYPE_CLIENT";
      case kFigures: return "CALCUL_STAT_GLOBALE";
      case kSummary: return "CALCUL_RECAP_FINANCIER";
      default: return nullptr;
    }
  }

  // Static because the constructor calls it to build the base class, before any member of this
  // class exists.
  static WindowDesc layout() {
    WindowDesc d;
    d.caption = "LISTE DES RESERVATIONS";
    d.background = "Fond5.gif";
    d.rect = {0, 0, 640, 330};
    auto& c = d.controls;
    c.push_back(sheet(kSheet, {4, 4, 632, 276}).withName("SHEET1"));
    // The tabs come from kResaTabs, so captions and numbers follow the filter rules without a
    // second list to maintain.
    for (const auto& t : rl::kResaTabs)
      c.push_back(tab(tabControl(t.number), kSheet, std::string(t.caption))
                      .withName("TAB" + std::to_string(t.number)));
    // The list and the period's controls have no tab as parent: one list serves all the tabs, and
    // its rows change with the selection.
    c.push_back(list(kList, {10, 44, 620, 200}).withName("LIST"));
    c.push_back(text(kStartPrompt, {10, 26, 24, 10}, "Du :"));
    c.push_back(entry(kStart, {36, 24, 50, 12}, "LOCAL_DATE_DEBUT", "d6").withName("LOCAL_DATE_DEBUT"));
    c.push_back(button(kStartCalendar, {88, 23, 14, 14}, "")
                    .withName("DATEBUTTON")
                    .withIcon("Calendrier.ico")
                    .withTip("Select date"));
    c.push_back(text(kEndPrompt, {108, 26, 20, 10}, "au :"));
    c.push_back(entry(kEnd, {130, 24, 50, 12}, "LOCAL_DATE_FIN", "d6").withName("LOCAL_DATE_FIN"));
    c.push_back(button(kEndCalendar, {182, 23, 14, 14}, "")
                    .withName("DATEBUTTON:2")
                    .withIcon("Calendrier.ico")
                    .withTip("Select date"));
    c.push_back(button(kMinus15, {204, 23, 26, 14}, "-15").withName("BUTTON22:4"));
    c.push_back(button(kToday, {232, 23, 48, 14}, "Aujourd'hui").withName("BUTTON22"));
    c.push_back(button(kPlus15, {282, 23, 26, 14}, "15").withName("BUTTON22:2"));
    c.push_back(button(kMonth, {310, 23, 30, 14}, "Mois").withName("BUTTON22:3"));
    // The buttons of each tab, below its list.
    auto onTab = [&](int n, int tabNumber, int x, const char* caption, const char* name, const char* icon,
                     int width = 90) {
      // An empty caption makes an icon button 24 wide whatever the width argument says. Otherwise
      // the width is the one given, or 90.
      Control b = button(n, {x, 250, caption[0] ? width : 24, 20}, caption)
                      .withName(name)
                      .withParent(tabControl(tabNumber));
      if (icon[0]) b.withIcon(icon);
      c.push_back(std::move(b));
    };
    onTab(kCounterSale, 1, 10, "Caisse", "BUTTON34", "CAISSE2.ICO");
    onTab(kLedger, 1, 104, "Main courante", "BUTTON27:2", "New Text Doc.ico");
    onTab(kPrint1, 1, 600, "", "BUTTON8", "PRINTER2.ICO");
    onTab(kPrint2, 2, 600, "", "BUTTON8:2", "PRINTER2.ICO");
    onTab(kGroupDetail, 2, 10, "DETAIL DU GROUPE", "BUTTON5", "MAJG.ICO", 100);
    onTab(kPrint3, 3, 600, "", "BUTTON8:3", "PRINTER2.ICO");
    onTab(kTransfer, 4, 10, "TRANSFERT EN GESTION", "BUTTON28", "ENTREEST.ICO", 116);
    onTab(kPrint4, 4, 600, "", "BUTTON8:4", "PRINTER2.ICO");
    // Same caption as on tab 4 but a separate control, since the control number is what selects
    // the professional transfer in onAccepted().
    onTab(kTransferPro, 5, 10, "TRANSFERT EN GESTION", "BUTTON28:2", "ENTREEST.ICO", 116);
    onTab(kPrint6, 6, 600, "", "BUTTON8:5", "PRINTER2.ICO");
    onTab(kPrint7, 7, 600, "", "BUTTON8:6", "PRINTER2.ICO");
    onTab(kPrint8, 8, 600, "", "BUTTON8:7", "PRINTER2.ICO");
    onTab(kOpenBills, 9, 10, "Notes en cours", "BUTTON8:9", "PRINTER2.ICO");
    onTab(kPrint9, 9, 600, "", "BUTTON8:8", "PRINTER2.ICO");
    onTab(kPrint10, 10, 600, "", "BUTTON8:11", "PRINTER2.ICO");
    onTab(kChooseClient, 10, 10, "Choix client facturation", "BUTTON16", "72-Group.ico", 100);
    onTab(kPrint12, 12, 600, "", "BUTTON8:12", "PRINTER2.ICO");
    onTab(kPrint13, 13, 600, "", "BUTTON8:13", "PRINTER2.ICO");
    // Cancelling is offered on tab 14 alone, while deleting sits below the sheet for all tabs;
    // both go through cancelOrDelete().
    onTab(kCancel, 14, 10, "Annuler résa.", "ANNUL", "");
    // Below the sheet, on every tab.
    auto below = [&](int n, int x, const char* name, const char* icon, const char* tip) {
      c.push_back(button(n, {x, 290, 26, 26}, "").withName(name).withIcon(icon).withTip(tip));
    };
    below(kWeek, 10, "BUTTON8:14", "Create_resa.ico", "Disponibilités pour la semaine");
    below(kForecast, 40, "BUTTON27", "Lresa.ico", "Prévisions");
    below(kInsee, 70, "BUTTON26", "INSEE.ico", "Statistiques par pays");
    below(kClientStats, 100, "BUTTON20", "Stat_client.ico", "Statistiques par type de client");
    below(kFigures, 130, "BUTTON8:10", "ALTX.ICO", "Chiffres de la période");
    below(kSummary, 160, "BUTTON20:2", "Quill.ico", "Récapitulatif financier");
    below(kNew, 480, "BUTTON3", "PLUS.ICO", "Nouvelle réservation");
    below(kOpen, 510, "BUTTON3:3", "DOSSIER1.ICO", "Ouvrir la réservation");
    below(kDelete, 540, "BUTTON3:2", "MOINS.ICO", "Supprimer la réservation");
    c.push_back(button(kClose, {604, 290, 26, 26}, "")
                    .withName("BUTTON1")
                    .withIcon("OUVRIR1.ICO")
                    .withTip("Fermer")
                    .withAction(StdAction::Close));
    return d;
  }

  data::Tables& t_;
  platform::tables::Date first_{}, last_{};
  // Rows counted at the last forced reading; 0 until the first one, so pull() beeps until then.
  uint32_t nbResa_ = 0;  // LOCAL_NB_RESA
  // Declared last so that the table reference and the dates its callbacks use are built before it
  // and outlive it.
  ReservationsBrowse list_;
};

}  // namespace

// The window object lives for this one call, so its dates and row count start afresh at each
// opening.
void LISTE_DES_RESA(ListsContext& c) { ListeDesResa(c).run(); }

// The stored lambda holds the context by reference, so `c` must outlive the definition in the
// application.
void defineReservationList(ListsContext& c) {
  c.app.define("LISTE_DES_RESA", [&c] { LISTE_DES_RESA(c); });
}

}  // namespace lists
