/*
 * Runs the deposits window: a tabbed list whose rows are read for the selected tab, with buttons
 * that act on the selected reservation. The commands that change data start with pull(), which
 * reads the row's record afresh; dialogs hand back their choices through the globals in g, a rule
 * function changes the tables, say() shows its message and refreshForce() reads the rows again.
 * The start date of tab 3 is held twice, in since_ for the entry and in g.DATE_ARRHES_RECU for the
 * row reader, and the two must stay equal.
 */
#include "lists/deposits_window/deposits_window.h"

#include "data/tables.h"
#include "dialogs/dialogs.h"
#include "lists/deposits/deposit_tabs.h"
#include "lists/invoicing/reservation_commands.h"
#include "lists/reservation_list_window/listed_rows.h"
#include "platform/core/clock.h"
#include "platform/ui/browse.h"

namespace lists {

using namespace platform::ui;
namespace dp = deposits;

namespace {

// tabControl and DepositsBrowse::tab() convert between ids and tab numbers by arithmetic, so the
// four tab ids must stay consecutive from kTab1 and no other control may take one of them.
enum : int {
  kSheet = 1,
  kTab1 = 2,  // tabs 2..5 stand for tabs 1..4
  kList = 10,
  kReceived,
  kPrint1,
  kInvoiceRetain,
  kInvoice,
  kPrint2,
  kNotReceived,
  kSincePrompt,
  kSince,
  kSinceCalendar,
  kPrint3,
  kView,
  kDelete,
  kClose,
};

constexpr int tabControl(int tab) { return kTab1 + tab - 1; }

using DepositRows = ListedRows<dp::ListedDeposit>;

class DepositsBrowse : public BrowseList {
 public:
  DepositsBrowse(ProcedureWindow& w, RowSource& rows) : BrowseList(w, kList, rows) {}
  // The sheet's value is the id of the chosen tab: 4 gives 4 - 2 + 1 = 3. A value outside the
  // tabs, such as 0, falls back to tab 1.
  int tab() const {
    const int t = owner_.at(kSheet).value - kTab1 + 1;
    return t >= 1 && t <= dp::kDepositTabCount ? t : 1;
  }
};

class ListeDesArrhes : public ListProcedure {
 public:
  explicit ListeDesArrhes(ListsContext& c)
      : ListProcedure(c, "LISTE_DES_ARRHES", layout(), kSheet,
                      {&c.tables.RESA, &c.tables.RESA2, &c.tables.ARTICLES, &c.tables.FACTURES,
                       &c.tables.LG_FACT, &c.tables.REGLEMENTS, &c.tables.HOTEL, &c.tables.MODEREGL,
                       &c.tables.PRESTATIONS, &c.tables.PRE_REGL, &c.tables.PRE_REGL2, &c.tables.ROOMING,
                       &c.tables.CHAMBRES}),
        t_(c.tables),
        rows_(
            c.tables,
            [this] {
              // Evaluated at each reading of the rows, so the tab, the day and the start date are
              // those of that moment.
              return dp::readDepositTab(t_, list_.tab(), platform::core::today(), g.DATE_ARRHES_RECU);
            },
            &dp::putListed),
        list_(*this, rows_) {
    bindLocal("LOCAL_DATE", since_);
    // The columns are bound to RESA's record buffer, not to the ListedDeposit rows; putListed
    // carries a row into it. A new column therefore needs its field in ListedDeposit,
    // readDepositTab and putListed as well.
    auto& r = t_.RESA.rec;
    list_.addColumn("N°RESA", Var::of(r.NUM_RESA), "n11", 44);
    list_.addColumn("CHAMBRE", Var::of(r.NUM_CHAMBRE), "n6", 30);
    list_.addColumn("CLIENT FACTURE", Var::of(r.NOM_CLIENT_FACT), "s40", 110);
    list_.addColumn("DATE RESA", Var::of(r.DATE_RESA), "d5", 40);
    list_.addColumn("DEBUT", Var::of(r.DATE_DEBUT), "d5", 36, "SEJOUR");
    list_.addColumn("FIN", Var::of(r.DATE_FIN), "d5", 36, "SEJOUR");
    list_.addColumn("DATE LIMITE", Var::of(r.DATE_LIMITE_ARRHES), "d5", 40);
    list_.addColumn("MONTANT", Var::of(r.MONTANT_ARRHES), "n-10.2", 46);
    list_.setLocator(0);
  }

  Level onAccepted(const Event& e) override {
    const Level l = Procedure::onAccepted(e);
    if (l != Level::Continue) return l;
    switch (e.control) {
      case kReceived: receive(); break;
      case kNotReceived: takeBack(); break;
      case kInvoiceRetain: invoice(true); break;
      case kInvoice: invoice(false); break;
      case kView: view(); break;
      case kDelete: remove(); break;
      case kSince: sinceChanged(); break;
      case kSinceCalendar: {
        // CALENDAR takes a plain int32_t by reference, so the date goes through d and back.
        // Assigning since_ alone would leave the global and the list on the old date, hence the
        // sinceChanged() below.
        int32_t d = since_.v;
        dialogs::CALENDAR(ctx, d);
        since_ = d;
        display(kSince);
        sinceChanged();
        break;
      }
      case kPrint1: print("IMPRIME_LISTE_ARRHES_NON_RECU"); break;
      case kPrint2: print("IMPRIME_LISTE_ARRHES_DATE_DEPASSEE"); break;
      case kPrint3: print("IMPRIME_LISTE_ARRHES_RECU"); break;
      default: break;
    }
    return l;
  }

 private:
  // Each opening resets the date to 31 days before today and copies it to the global, so that the
  // list and the entry agree from the start.
  void opened() override {
    since_ = dp::openingSince(platform::core::today());
    g.DATE_ARRHES_RECU = since_.v;
    display(kSince);
  }
  void refreshForce() override {
    list_.refresh(true);
    // pull() tests this count to refuse commands on an empty tab.
    count_ = list_.count();
  }
  // The selected row's reservation read again; false on an empty tab or when it has gone.
  bool pull() { return count_ > 0 && list_.fetchSelected(); }
  void say(const std::string& text) {
    if (!text.empty()) ctx.message(text, {}, MessageIcon::Exclamation);
  }

  void receive() {
    if (!pull() || !dp::canReceive(t_.RESA.rec)) return;
    // Kept in a local, since the dialog may use RESA and replace its buffer.
    const uint32_t number = t_.RESA.rec.NUM_RESA;
    // Set to the deposit asked before the dialog runs; receiveDeposit then gets whatever the
    // global holds afterwards.
    g.GLOBAL_MONTANT_REGL = t_.RESA.rec.MONTANT_ARRHES.value();
    ctx.call("SELECTION_REGLEMENT");
    const auto a = dp::receiveDeposit(t_, number, g.GLOBAL_MONTANT_REGL.value(), g.GLOBAL_MODE_REGL);
    say(a.message);
    refreshForce();
  }

  void takeBack() {
    if (!pull()) return;
    say(dp::takeBackDeposit(t_, t_.RESA.rec.NUM_RESA).message);
    refreshForce();
  }

  // Both invoice buttons come here and differ only in `retained`, which is passed on to
  // invoiceDeposit. A GLOBAL_CONFIRME of 0 ends the command before the payment dialog and before
  // any table is changed.
  void invoice(bool retained) {
    if (!pull()) return;
    const uint32_t number = t_.RESA.rec.NUM_RESA;
    dialogs::CONFIRMER(ctx);
    if (g.GLOBAL_CONFIRME == 0) return;
    ctx.call("SELECTION_REGLEMENT");
    const auto a = invoicing::invoiceDeposit(t_, {.resa = number,
                                                  .amount = g.GLOBAL_MONTANT_REGL.value(),
                                                  .mode = g.GLOBAL_MODE_REGL,
                                                  .retained = retained});
    if (a.done) beep();
    say(a.message);
    refreshForce();
  }

  void view() {
    if (!pull()) return;
    g.GLOBAL_NUM_RESA = t_.RESA.rec.NUM_RESA;
    ctx.call("FICHE_RESA");
    refreshForce();
  }

  // A reservation with TRANSFERT set is refused before the manager's confirmation is asked. Unlike
  // the other commands, this one reads the list again only when the change was done.
  void remove() {
    if (!pull()) return;
    if (t_.RESA.rec.TRANSFERT != 0) {
      say(std::string(invoicing::kTransferredKept));
      return;
    }
    const uint32_t number = t_.RESA.rec.NUM_RESA;
    dialogs::CONFIRMER_PASSE_MANAGER(ctx);
    if (g.GLOBAL_CONFIRME == 0) return;
    const auto a = invoicing::deleteReservation(t_, number);
    say(a.message);
    if (a.done) refreshForce();
  }

  void sinceChanged() {
    g.DATE_ARRHES_RECU = since_.v;
    refreshForce();
  }

  void print(const char* report) {
    list_.fetchSelected();
    ctx.call(report);
    list_.refresh(false);
  }

  // Static because the base constructor needs the result before this class's members exist. The
  // tab captions come from kDepositTabs, so they follow that table.
  static WindowDesc layout() {
    WindowDesc d;
    d.caption = "LISTE DES ARRHES";
    d.background = "Fond5.gif";
    d.rect = {0, 0, 470, 300};
    auto& c = d.controls;
    c.push_back(sheet(kSheet, {4, 4, 462, 256}).withName("SHEET1"));
    for (const auto& t : dp::kDepositTabs)
      c.push_back(tab(tabControl(t.number), kSheet, std::string(t.caption))
                      .withName("TAB" + std::to_string(t.number)));
    c.push_back(list(kList, {10, 40, 450, 180}).withName("LIST"));
    // Gives a control its tab as parent, which lets buttons of different tabs share a place:
    // kReceived, kInvoiceRetain and kNotReceived all start at 10, 228.
    auto onTab = [&](Control b, int tabNumber) {
      c.push_back(std::move(b.withParent(tabControl(tabNumber))));
    };
    onTab(button(kReceived, {10, 228, 60, 20}, "RECU").withName("BUTTON1"), 1);
    onTab(button(kPrint1, {436, 228, 24, 20}, "").withName("BUTTON8").withIcon("PRINTER2.ICO"), 1);
    onTab(button(kInvoiceRetain, {10, 228, 150, 20}, "Facturer et conserver les arrhes")
              .withName("BUTTON2")
              .withIcon("FACTURE.ICO"),
          2);
    onTab(button(kInvoice, {166, 228, 110, 20}, "Facturer les arrhes")
              .withName("BUTTON2:2")
              .withIcon("FACTURE.ICO"),
          2);
    onTab(button(kPrint2, {436, 228, 24, 20}, "").withName("BUTTON8:2").withIcon("PRINTER2.ICO"), 2);
    onTab(button(kNotReceived, {10, 228, 60, 20}, "NON RECU").withName("BUTTON1:2"), 3);
    onTab(text(kSincePrompt, {90, 232, 50, 10}, "DEPUIS LE :"), 3);
    onTab(entry(kSince, {142, 230, 50, 12}, "LOCAL_DATE", "d6").withName("LOCAL_DATE"), 3);
    onTab(button(kSinceCalendar, {194, 229, 14, 14}, "")
              .withName("DATEBUTTON")
              .withIcon("Calendrier.ico")
              .withTip("Select date"),
          3);
    onTab(button(kPrint3, {436, 228, 24, 20}, "").withName("BUTTON8:3").withIcon("PRINTER2.ICO"), 3);
    c.push_back(button(kView, {10, 268, 70, 24}, "VOIR RESA").withName("BUTTON3").withIcon("RESA.ICO"));
    c.push_back(button(kDelete, {86, 268, 26, 24}, "")
                    .withName("BUTTON3:2")
                    .withIcon("MOINS.ICO")
                    .withTip("Supprimer la réservation"));
    c.push_back(button(kClose, {436, 268, 26, 24}, "")
                    .withName("BUTTON4")
                    .withIcon("OUVRIR1.ICO")
                    .withTip("Fermer")
                    .withAction(StdAction::Close));
    return d;
  }

  data::Tables& t_;
  platform::tables::Date since_{};
  int count_ = 0;
  // Declared before list_, whose constructor takes it by reference; members are built in this
  // order.
  DepositRows rows_;
  DepositsBrowse list_;
};

}  // namespace

void LISTE_DES_ARRHES(ListsContext& c) { ListeDesArrhes(c).run(); }

// The lambda keeps c by reference, so c must outlive the definition.
void defineDepositsList(ListsContext& c) {
  c.app.define("LISTE_DES_ARRHES", [&c] { LISTE_DES_ARRHES(c); });
}

}  // namespace lists
