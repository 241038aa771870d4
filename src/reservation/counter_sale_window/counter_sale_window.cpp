/*
 * Shows the counter-sale card and turns its buttons into calls to the counter-sale and
 * charge-editing rules. The rules call back into the same object for dialogs, messages, printing
 * and closing, so the card is both their caller and their host. The sale itself stays in the RESA
 * buffer, while the card's totals live in one CardState shared by the two lists, the balance
 * fields and the rules. Tables open before the window starts, the sale is opened or created on the
 * open-window event, and an untouched new sale is dropped before the tables close.
 */
#include "reservation/counter_sale_window/counter_sale_window.h"

#include <string>
#include <utility>
#include <vector>

#include "data/opened_tables.h"
#include "data/table_managers.h"
#include "data/tables.h"
#include "dialogs/mail_sender.h"
#include "platform/core/clock.h"
#include "platform/core/errors.h"
#include "platform/report/preview.h"
#include "platform/ui/browse.h"
#include "platform/ui/table_rows.h"
#include "reservation/billing/payments.h"
#include "reservation/billing_window/invoice_report.h"
#include "reservation/card/card_rules.h"
#include "reservation/card/stay_totals.h"
#include "reservation/card_window/desk_dialogs.h"
#include "reservation/card_window/totalling_list.h"
#include "reservation/charge_editing/charge_editing.h"
#include "reservation/charge_editing_window/charge_editing_windows.h"
#include "reservation/counter_sale/counter_sale.h"

namespace reservation::counter_sale_window {

using namespace platform::ui;
namespace rules = reservation::counter_sale;

namespace {

// Control numbers of the counter-sale card.
namespace c {
// The list, button and window code address controls by these numbers, so each must stay unique in
// the window. The labels "Dû :", "Reçu :" and "Solde :" use 230 to 232 directly because nothing
// else refers to them.
enum : int {
  kPicture = 140,
  kCharges = 143,
  kPaymentDelete = 144,
  kPayments = 145,
  kTotalDu = 148,
  kSolde = 152,
  kDeleteLine = 153,
  kTotalRecu = 154,
  kDeparture = 155,
  kSituation = 158,
  kMultiply = 161,
  kInvoicePrint = 164,
  kNewPayment = 166,
  kAddArticle = 167,
  kModifyTariff = 168,
  kValidate = 169,
  kStepBack = 170,
};
}  // namespace c

// The three amount entries find their values by name: TOTAL_DU, TOTAL_RECU and SOLDE here must
// match the names given to bindLocal in Sale's constructor. The invoice print button starts
// disabled and is turned on by enableBilling.
WindowDesc saleWindow() {
  WindowDesc d;
  d.caption = "CAISSE";
  d.background = "Fond1.bmp";
  d.rect = {0, 0, 560, 340};
  // Caption, name, tip and icon are all plain strings, so two of them swapped still compile. The
  // empty string in most calls is the caption, and the name comes after it.
  auto tipped = [](int n, Rect r, const char* caption, const char* name, const char* tip, const char* icon) {
    return button(n, r, caption).withName(name).withTip(tip).withIcon(icon);
  };
  d.controls = {
      image(c::kPicture, {4, 4, 40, 40}, "Fond0.bmp"),
      list(c::kCharges, {10, 30, 536, 170}).withName("?LIST"),
      list(c::kPayments, {10, 206, 300, 90}).withName("?LIST:3"),
      tipped(c::kPaymentDelete, {10, 300, 60, 14}, "", "?DELETE:3", "Supprimer un règlement", "ANTREGL.ICO"),
      text(230, {320, 208, 60, 10}, "Dû :"),
      entry(c::kTotalDu, {390, 206, 60, 12}, "TOTAL_DU", "n-12.2").withName("TOTAL_DU").asReadOnly(),
      text(231, {320, 222, 60, 10}, "Reçu :"),
      entry(c::kTotalRecu, {390, 220, 60, 12}, "TOTAL_RECU", "n-12.2").withName("TOTAL_RECU").asReadOnly(),
      text(232, {320, 236, 60, 10}, "Solde :"),
      entry(c::kSolde, {390, 234, 60, 12}, "SOLDE", "n-12.2").withName("SOLDE").asReadOnly(),
      tipped(c::kNewPayment, {72, 300, 60, 14}, "", "?BUTTON14:2", "Créer un nouveau règlement", "Quill.ico"),
      tipped(c::kDeparture, {320, 254, 60, 14}, "", "?BUTTON14", "Départ du client et facturation",
             "MONEY1.ICO"),
      tipped(c::kInvoicePrint, {384, 254, 60, 14}, "", "?BUTTON14:4", "Impression de la facture",
             "PRINTER2.ICO")
          .asDisabled(),
      tipped(c::kSituation, {320, 290, 60, 14}, "", "?BUTTON14:3",
             "Impression de la situation du client à ce jour", "impTic.ico"),
      tipped(c::kAddArticle, {320, 272, 80, 14}, "", "?BUTTON11", "Ajouter un article ", "ARTICLES.ICO"),
      tipped(c::kModifyTariff, {320, 308, 60, 14}, "Modifier tarif", "?MODIFIER_TARIF",
             "Modification des informations de la réservation (jaune uniquement)", "FLDROI.ICO"),
      tipped(c::kDeleteLine, {384, 308, 60, 14}, "", "?DELETE:4", "Supprimer un article", "MOINS.ICO"),
      tipped(c::kMultiply, {448, 308, 48, 14}, "", "?BUTTON14:5",
             "Multiplier la quantité de l'article sélectionné", "MULT.ICO"),
      tipped(c::kStepBack, {494, 322, 28, 14}, "", "?BUTTON1:2",
             "Retour à l'etat précédent de la réservation", "CROSS.ICO"),
      tipped(c::kValidate, {524, 322, 32, 14}, "", "?BUTTON1", "Validation et fermeture", "V.ICO"),
  };
  return d;
}

using card_window::TotallingList;
using card_window::whiteOnWhite;

// One object is the window procedure and the host of the sale rules, so a rule called from a
// button can ask, print, refresh or close on the very card that called it. Both lists and the
// rules work on the record buffers of the same Tables, and a rule that reloads RESA therefore
// changes what the card shows.
class Sale : public hotel::Procedure, public rules::SaleHost {
 public:
  // The editing host and the lists receive references to this object or its fields while it is
  // still being built, so they may only keep them until construction ends. Without a printer from
  // the caller, the card's own text printer is used.
  Sale(hotel::Context& c, data::Tables& t, data::TableManagers* managers, platform::report::Printer* printer)
      : Procedure(c, "FICHE_CAISSE", saleWindow()),
        t_(t),
        managers_(managers),
        printer_(printer ? *printer : defaultPrinter_),
        editing_(*this, c, t),
        chargeRows_(t.PRESTATIONS),
        paymentRows_(t.PRE_REGL),
        charges_(*this, c::kCharges, chargeRows_, t.PRESTATIONS.rec, state_),
        payments_(*this, c::kPayments, paymentRows_, t.PRE_REGL.rec, state_, *this) {
    auto& names = window().names();
    names.bindRecord("RES", t.RESA.rec);
    names.bindRecord("PRE", t.PRESTATIONS.rec);
    names.bindRecord("PRG", t.PRE_REGL.rec);
    // The window shows these fields straight from state_, so display() is enough to show new
    // balances once they are stored there.
    bindLocal("TOTAL_DU", state_.TOTAL_DU);
    bindLocal("TOTAL_RECU", state_.TOTAL_RECU);
    bindLocal("SOLDE", state_.SOLDE);
    setUpLists();
  }

  // ---- SaleHost
  void warn(std::string_view text) override {
    Procedure::beep();
    ctx.message(std::string(text));
  }
  void refresh() override { forcedRefresh(); }
  StayBalances balances() override { return balancesOf(state_); }
  void scrollChargesToEnd() override {
    // Rows count from 0: with 5 charge lines, row 4 is selected. An empty list is left alone,
    // since count() - 1 would not be a row.
    if (charges_.count() > 0) charges_.select(charges_.count() - 1);
  }
  void beep() override { Procedure::beep(); }
  void message(std::string_view text) override { ctx.message(std::string(text)); }
  bool confirm() override { return ask("CONFIRMER"); }
  bool confirmManagerPassword() override { return ask("CONFIRMER_PASSE_MANAGER"); }
  void markMissing(std::string_view) override {}
  void showTab(int) override {}  // one page only
  void close() override { Procedure::close(); }
  CardState& card() override { return state_; }
  void enableBilling() override {
    at(c::kDeparture).disabled = false;
    at(c::kInvoicePrint).disabled = false;
  }
  bool choosePart(bool previous) override { return card_window::choosePaymentPart(ctx, previous); }
  PaymentChoice selectPayment(bool extras, const Decimal& preset) override {
    return card_window::selectPayment(ctx, extras, preset);
  }
  billing::PrintOutcome printInvoice(const billing::InvoiceSheet& sheet,
                                     const billing::InvoiceForm& form) override {
    return card_window::printDeskInvoice(ctx, sheet, form, printer_);
  }

  // ---- The procedure
  Level init() override {
    // The tables must be open before the base initialisation, because the lists and the opening of
    // the sale read them later.
    openTables();
    return Procedure::init();
  }
  void kill() override {
    // A new sale nothing was done to is not kept.
    if (created_ && opened_.failures.empty()) rules::discardUntouched(t_);
    // The tables are closed last: the discard above still has to read and delete the sale. It is
    // skipped when a required table failed to open, as the sale could then not be checked.
    Procedure::kill();
    closeTables();
  }

  // The sale is opened here rather than in init, so the window already exists when an error has to
  // be shown or the card closed. Other events only go through the base class.
  Level onWindowEvent(const Event& e) override {
    const Level l = Procedure::onWindowEvent(e);
    if (e.kind != EventKind::OpenWindow) return l;
    g.MODE_SUPPLEMENTS = 0;
    const rules::Opening opened = rules::openCounterSale(t_, g, state_);
    // GLOBAL_NUM_RESA at 0 asks for a new sale, any other number for an existing one. Hence this
    // test covers a failed creation and the next one a sale that was not found.
    if (g.GLOBAL_NUM_RESA == 0 && !opened.creation.added) {
      // Never go on over a record that was not saved: another station's number may hold it.
      ctx.message(std::string(rules::kSaleNotCreated) + opened.creation.error, {}, MessageIcon::Exclamation);
      Procedure::close();
      return l;
    }
    if (!opened.found) {
      Procedure::close();
      return l;
    }
    // Set only after both failure exits, so a card that closes on a failed opening never tries to
    // discard a sale in kill().
    created_ = opened.created;
    window().caption = "CAISSE";
    // A sale already pre-billed when it is opened gets its invoice print at once, without going
    // through the departure or the situation again.
    if (t_.RESA.rec.PREFACTURE == 1) enableBilling();
    forcedRefresh();
    return l;
  }

  Level onAccepted(const Event& e) override {
    // The payments go one by one, each behind the manager password.
    if (e.control == c::kPaymentDelete && !confirmManagerPassword()) return Level::Stop;
    // States 0, 1 and 2 still take articles; from 3, the billed state, the button beeps and stops.
    // The test comes before the base handling so that nothing else acts on the click.
    if (e.control == c::kAddArticle && t_.RESA.rec.ETAT > 2) {
      beep();
      return Level::Stop;
    }
    const Level l = Procedure::onAccepted(e);
    // The base class goes first, and the card's own action runs only if it lets the event
    // continue. The payment delete button has no case in handle(): it is given to the payment list
    // by setButtons.
    if (l != Level::Continue) return l;
    handle(e.control);
    display();
    return l;
  }

  // The rules' results are not used here, since they report to the user and close the card through
  // the SaleHost methods. Each handled button ends with a full refresh, even after a refusal,
  // because a rule may have read the sale again into RESA. Unknown controls return without one.
  void handle(int control) {
    switch (control) {
      case c::kAddArticle: addArticles(); break;
      case c::kModifyTariff: edited(modifierTarif(t_, editing_)); break;
      case c::kDeleteLine: edited(supprimerArticle(t_, editing_)); break;
      case c::kMultiply: edited(multiplierQuantite(t_, editing_)); break;
      case c::kNewPayment: newPayment(); break;
      case c::kDeparture: rules::departSale(t_, *this); break;
      case c::kSituation: rules::printSituation(t_, *this); break;
      case c::kInvoicePrint: rules::reprintSale(t_, *this); break;
      case c::kValidate:
        takeFields();
        rules::validateSale(t_, *this);
        break;
      case c::kStepBack: stepBack(); break;
      default: return;
    }
    forcedRefresh();
  }

  void updateForm(int form) override {
    // Form 2 is the number given to the payment list by setForm in setUpLists; the two must stay
    // the same.
    if (form == 2) ctx.call("Update_pre_regl");
  }

 private:
  // Inherits its constructors, so it has no parameter for the card; setUpLists sets the pointer
  // instead, and onKey does nothing of its own while it is null.
  class Charges : public TotallingList<ChargeTotals, data::PrestationsRecord> {
   public:
    using TotallingList::TotallingList;
    Sale* sale = nullptr;

   protected:
    void decorate(Row& row) override {
      // Cell 5 is the "Extra" column, counting from 0 in the order of the addColumn calls, so a
      // column inserted before it shifts this index. Icon 1 is the single entry of the list's
      // icons, and 0 shows none.
      row.cells[5].icon = rec_.EXTRA == 1 ? 1 : 0;
      whiteOnWhite(row.cells[5]);
    }
    Level onKey(const Event& e) override {
      // A double click marks the line as an extra, or no longer.
      if (sale && e.kind == EventKind::Accepted && e.key == key::MouseDouble && count() > 0 && data().current()) {
        // The line is passed by its position in the table, not by the buffer's content. A
        // successful toggle refreshes the whole card because the totals may change with it; a
        // refused one only beeps. The base class still gets the event in both cases.
        if (card::toggleExtra(sale->t_, data().current()->position, platform::core::today()))
          sale->forcedRefresh();
        else sale->beep();
      }
      return BrowseList::onKey(e);
    }
  };
  class Payments : public TotallingList<PaymentTotals, data::PreReglRecord> {
   public:
    Payments(ProcedureWindow& o, int n, RowSource& r, const data::PreReglRecord& rec, CardState& s, Sale& sale)
        : TotallingList(o, n, r, rec, s), sale_(sale) {}

   protected:
    void decorate(Row& row) override {
      // Same rule as in the charge list, but "Extra" is the fourth column here, hence cell 3.
      row.cells[3].icon = rec_.EXTRA == 1 ? 1 : 0;
      whiteOnWhite(row.cells[3]);
    }
    // Runs the card's full refresh whatever the form was opened for and however it ended, so the
    // balances follow the payment list.
    void afterUpdateForm(uint8_t, uint8_t) override { sale_.forcedRefresh(); }

   private:
    Sale& sale_;
  };

  void setUpLists() {
    charges_.sale = this;
    auto& pre = t_.PRESTATIONS.rec;
    auto& res = t_.RESA.rec;
    charges_.addOrder(t_.PRESTATIONS.key("KeyRESA"));
    // The range is tied to the RESA buffer's number, not to a value known now: the lists are set
    // up in the constructor, before any sale is loaded.
    charges_.setRange(Var::of(pre.NUM_RESA), Var::of(res.NUM_RESA));
    charges_.addColumn("Chambre", Var::of(pre.NUM_CHAMBRE), "n6");
    charges_.addColumn("Date", Var::of(pre.DATE), "d6");
    charges_.addColumn("Article", Var::of(pre.DESI_ARTICLE), {}, 160);
    charges_.addColumn("Qté", Var::of(pre.QT_ARTICLE), "n5");
    charges_.setCentred(3);
    charges_.addColumn("Total TTC", Var::of(pre.MONTANT_ARTICLE), "n-12.2");
    charges_.addColumn("Extra", Var::of(pre.EXTRA), "n1", 20);
    charges_.data().icons = {"~selyes.ico"};

    auto& prg = t_.PRE_REGL.rec;
    payments_.addOrder(t_.PRE_REGL.key("KeyNUM_RESA"));
    payments_.setRange(Var::of(prg.NUM_RESA), Var::of(res.NUM_RESA));
    payments_.addColumn("Date", Var::of(prg.DATE), "d6");
    payments_.addColumn("Règlement", Var::of(prg.DESI_REG), {}, 120);
    payments_.addColumn("Montant", Var::of(prg.MONTANT_RECU), "n-12.2");
    payments_.addColumn("Extra", Var::of(prg.EXTRA), "n1", 20);
    payments_.data().icons = {"~selyes.ico"};
    // Only the delete button is handed to the list. New payments go through newPayment() instead,
    // which needs the balances first.
    payments_.setButtons(0, 0, c::kPaymentDelete);
    payments_.setForm(2);
  }

  // FICHE_CAISSE.Refresh: the lists read again with their totals, the balances, every field shown.
  void forcedRefresh() {
    // The lists come first: reading them rebuilds the totals in state_, from which storeBalances
    // then works out the balances. In the other order the card would show the balances of the
    // previous reading.
    refreshLists(true);
    storeBalances(state_);
    display();
  }
  bool ask(const char* dialog) { return card_window::askDialog(ctx, dialog); }
  // Takes the result of the charge-editing calls and drops it; handle() refreshes the card
  // afterwards whatever the outcome.
  void edited(EditEnd) {}

  // "Ajouter un article ": a line per article marked, at its base price, dated today.
  void addArticles() {
    takeFields();
    ajouterArticle(t_, editing_);
  }

  // "Créer un nouveau règlement", as on the reservation card.
  void newPayment() {
    takeFields();
    // The balances are brought up to date before the payment dialog, which receives the same
    // state_.
    storeBalances(state_);
    card_window::takeNewPayment(ctx, t_, state_);
  }

  void stepBack() {
    takeFields();
    // Kept from before the call, because the rule may change or reload the RESA buffer and the
    // refusal case below needs the state the user started from.
    const uint8_t state = t_.RESA.rec.ETAT;
    const rules::StepBack answer = rules::stepBackSale(t_, *this);
    switch (answer) {
      case rules::StepBack::Deleted:
        // The sale is already gone, so kill() must not try to discard it again.
        created_ = false;
        return;
      case rules::StepBack::Gone:
      case rules::StepBack::KeptPayments: return;
      case rules::StepBack::Refused:
        // Refusing to delete a sale in state 0 leaves the caption as it is. Refused from a higher
        // state, such as 3, it goes on and the caption is computed again, as for a step that
        // succeeded.
        if (state == 0) return;
        break;
      default: break;
    }
    // From here on the card's caption, as the reservation card shows it after a step.
    window().caption = card::cardTitle(t_, card::TitleRoom::Number);
    if (t_.RESA.rec.PREFACTURE == 1) enableBilling();
  }

  // ---- Tables
  std::vector<platform::tables::Table*> tables() {
    // The tables the card depends on: a failure to open one is recorded in opened_ and keeps
    // kill() from discarding. Those opened through quiet_ have no such effect.
    return {&t_.ARTCOMP,   &t_.ARTICLES,   &t_.CHAMBRES, &t_.CLIENTS,      &t_.FERME,
            &t_.LG_TYPE_CLIENT, &t_.PAYS,  &t_.PERIODE,  &t_.PRESTATIONS,  &t_.PRESTATIONS2,
            &t_.PRE_REGL,  &t_.PRE_REGL2,  &t_.RESA,     &t_.RESA2,        &t_.ROOMING,
            &t_.ROOMING2,  &t_.TITRE,      &t_.TYPE_CHAMBRE, &t_.LG_FORFAIT, &t_.FORFAIT,
            &t_.HOTEL2};
  }
  void openTables() {
    // The settings and the establishment are read when they can be; a missing file is no fault.
    quiet_.open(nullptr, {&t_.HOTEL, &t_.MAGASIN});
    // So are the tables of the billing: the payment modes, the VAT rates, the article groups and
    // the print lines of the invoice.
    quiet_.open(nullptr, {&t_.MODEREGL, &t_.TVA, &t_.GRARTICLE, &t_.LG_GRART, &t_.COPY_PRE, &t_.IMP_FAC});
    Procedure::openTables(opened_, managers_, tables());
  }
  void closeTables() {
    opened_.close();
    quiet_.close();
  }

  // The charge editing's host: its dialogs the real windows, the rest the card's own.
  class Editing : public ChargeEditingDialogs {
   public:
    Editing(Sale& sale, hotel::Context& c, data::Tables& t) : ChargeEditingDialogs(c, t), sale_(sale) {}
    // Editing shares the card's own state_, so charge changes and the sale rules see the same
    // totals. It is built before state_, which is harmless as the reference is only taken when
    // this is called.
    CardState& card() override { return sale_.state_; }
    bool ticketsDated() override { return false; }  // a counter sale's lines are never tickets
    // A counter sale has no other stay to choose, so the answer is always 0.
    uint32_t chooseStay() override { return 0; }
    void warn(std::string_view text) override { sale_.warn(text); }
    void refresh() override { sale_.forcedRefresh(); }
    StayBalances balances() override { return sale_.balances(); }
    void scrollChargesToEnd() override { sale_.scrollChargesToEnd(); }
    void beep() override { sale_.beep(); }
    void message(std::string_view text) override { sale_.message(text); }
    bool confirm() override { return sale_.confirm(); }
    bool confirmManagerPassword() override { return sale_.confirmManagerPassword(); }
    void markMissing(std::string_view) override {}
    void showTab(int) override {}
    void close() override { sale_.close(); }

   private:
    Sale& sale_;
  };

  data::Tables& t_;
  data::TableManagers* managers_;
  platform::report::TextPrinter defaultPrinter_;
  platform::report::Printer& printer_;
  dialogs::MailSender mail_;  // the card's own, from its call to its return; it sends nothing
  Editing editing_;
  CardState state_{};
  bool created_ = false;  // the card created the sale it shows
  // Two sets on purpose: only the failures of opened_ are tested, so a missing optional file in
  // quiet_ does not prevent an untouched sale from being discarded.
  data::OpenedTables opened_, quiet_;
  // Declared before the lists, which hold references to them: members are built in this order and
  // destroyed in reverse, so the rows outlive the lists.
  TableRows chargeRows_, paymentRows_;
  Charges charges_;
  Payments payments_;
};

}  // namespace

void FICHE_CAISSE(hotel::Context& ctx, data::Tables& t, data::TableManagers* managers,
                  platform::report::Printer* printer) {
  // A new object for each call, so totals and the created_ flag start afresh every time the card
  // opens.
  Sale(ctx, t, managers, printer).run();
}

void defineCounterSaleWindow(hotel::Context& ctx, data::Tables& t, data::TableManagers* managers,
                             platform::report::Printer* printer) {
  // The context and the tables are captured by reference and the two pointers by value, so all of
  // what they refer to must live as long as the definition can be called.
  ctx.define("FICHE_CAISSE", [&ctx, &t, managers, printer] { FICHE_CAISSE(ctx, t, managers, printer); });
}

}  // namespace reservation::counter_sale_window
