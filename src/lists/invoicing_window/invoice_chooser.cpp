/*
 * Shows one client's invoices and returns the choice through shared globals, then adapts that
 * window and the confirmation dialog to the transfer's host interface. chooseInvoice() puts the
 * client in GLOBAL_NUM_CLI, which the list's filter reads, and runs the window. The window answers
 * in GLOBAL_CONFIRME and GLOBAL_NUM_FAC, which are read back as soon as it has run.
 */
#include "lists/invoicing_window/invoice_chooser.h"

#include "data/tables.h"
#include "dialogs/dialogs.h"
#include "platform/core/errors.h"
#include "platform/ui/browse.h"
#include "platform/ui/table_rows.h"

namespace lists::invoicing {

using namespace platform::ui;

namespace {

enum : int {
  kTitle = 1,
  kList = 2,
  kNew = 3,
  kPanelNew = 4,
  kPanelAdd = 5,
  kAdd = 6,
  kCancel = 7,
  kPanelCancel = 8
};

WindowDesc chooserWindow() {
  WindowDesc d;
  d.caption = "Sélection ";
  d.background = "Fond5.gif";
  d.rect = {0, 0, 300, 190};
  d.controls = {
      text(kTitle, {8, 6, 120, 10}, "Factures disponibles :").withName("STRING1:2"),
      list(kList, {8, 18, 284, 124}).withName("LIST"),
      button(kNew, {14, 156, 80, 18}, "NOUVELLE FACTURE").withName("BUTTON1"),
      panel(kPanelNew, {8, 150, 92, 30}, kDefaultColor, Bevel::Raised).withName("PANEL1").asTransparent(),
      panel(kPanelAdd, {104, 150, 92, 30}, kDefaultColor, Bevel::Raised).withName("PANEL1:2").asTransparent(),
      button(kAdd, {110, 156, 80, 18}, "AJOUTER A CETTE FACTURE").withName("BUTTON1:3").withIcon("PLUS.ICO"),
      button(kCancel, {206, 156, 80, 18}, "ANNULER").withName("BUTTON1:2"),
      panel(kPanelCancel, {200, 150, 92, 30}, kDefaultColor, Bevel::Raised)
          .withName("PANEL1:3")
          .asTransparent(),
  };
  return d;
}

class ClientInvoicesBrowse : public BrowseList {
 public:
  ClientInvoicesBrowse(ProcedureWindow& owner, TableRows& rows) : BrowseList(owner, kList, rows) {}
};

class SelectionCliPro : public hotel::Procedure {
 public:
  SelectionCliPro(hotel::Context& c, data::Tables& t)
      : Procedure(c, "SELECTION_CLI_PRO", chooserWindow()), t_(t), rows_(t.FACTURES), list_(*this, rows_) {}

  Level init() override {
    // Cleared before anything can fail: GLOBAL_CONFIRME may still hold the 1 of the earlier
    // confirmation, and a window closed without a button would then read as a go-ahead.
    g.GLOBAL_CONFIRME = 0;
    g.GLOBAL_NUM_FAC = 0;
    if (!t_.FACTURES.isOpen()) {
      if (!t_.FACTURES.open()) {
        ctx.message("Fichier des factures inaccessible : " + platform::core::errorText(), {},
                    MessageIcon::Exclamation);
        return Level::Quit;
      }
      // Remembers that this window opened the file, so that kill() leaves alone a file its caller
      // already had open.
      opened_ = true;
    }
    auto& fac = t_.FACTURES;
    // The filter below names FAC:REF_CLI, so the record is bound under FAC before the filter is
    // set.
    window().names().bindRecord("FAC", fac.rec);
    list_.addOrder(fac.KeyNUM_FAC);
    list_.setFilter("(FAC:REF_CLI = GLOBAL_NUM_CLI)");
    list_.addColumn("N° de Facture", Var::of(fac.rec.NUM_FAC), "n14", 60);
    list_.addColumn("Référence", Var::of(fac.rec.REF_FAC), "s24", 70);
    list_.addColumn("Date de facture", Var::of(fac.rec.DATE), "d6", 50);
    list_.setLocator(0);
    return Procedure::init();
  }

  Level onWindowEvent(const Event& e) override {
    Level a = Procedure::onWindowEvent(e);
    if (e.kind == EventKind::OpenWindow) {
      list_.refresh(true);
      // The count is tested after the refresh has filled the list, which is why the add button is
      // disabled here and not in init().
      if (list_.count() == 0) at(kAdd).disabled = true;
    }
    return a;
  }

  Level onAccepted(const Event& e) override {
    // The selected row is fetched before NUM_FAC is read, so that the number is the highlighted
    // invoice's and not that of another row left in the buffer.
    if (e.control == kAdd && list_.count() > 0 && list_.fetchSelected()) {
      g.GLOBAL_CONFIRME = 1;
      g.GLOBAL_NUM_FAC = static_cast<uint32_t>(t_.FACTURES.rec.NUM_FAC);
      close();
    }
    Level a = Procedure::onAccepted(e);
    if (a != Level::Continue) return a;
    if (e.control == kNew || e.control == kCancel) {
      takeFields();
      // Both buttons leave the invoice at 0; GLOBAL_CONFIRME alone tells a new invoice from giving
      // up.
      g.GLOBAL_CONFIRME = e.control == kNew ? 1 : 0;
      g.GLOBAL_NUM_FAC = 0;
      close();
    }
    return a;
  }

  void kill() override {
    Procedure::kill();
    window().names().unbindRecord("FAC");
    if (opened_) t_.FACTURES.close();
  }

 private:
  data::Tables& t_;
  TableRows rows_;
  ClientInvoicesBrowse list_;
  bool opened_ = false;
};

}  // namespace

void SELECTION_CLI_PRO(hotel::Context& ctx, data::Tables& t) { SelectionCliPro(ctx, t).run(); }

bool WindowTransferHost::confirm() {
  dialogs::CONFIRMER(ctx_);
  return ctx_.g.GLOBAL_CONFIRME == 1;
}

bool WindowTransferHost::chooseInvoice(uint32_t client, uint32_t& invoice) {
  ctx_.g.GLOBAL_NUM_CLI = client;
  ctx_.g.GLOBAL_NUM_FAC = 0;
  SELECTION_CLI_PRO(ctx_, t_);
  invoice = ctx_.g.GLOBAL_NUM_FAC;
  return ctx_.g.GLOBAL_CONFIRME == 1;
}

void WindowTransferHost::finished(std::string_view text) {
  std::string shown(text);
  // Line feeds become bars one for one, so the blank line before the list of failures turns into
  // two bars in a row.
  for (char& c : shown)
    if (c == '\n') c = '|';
  ctx_.beep();
  ctx_.message(shown);
}

}  // namespace lists::invoicing
