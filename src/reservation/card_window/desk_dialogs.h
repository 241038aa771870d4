#pragma once
// What the reservation card and the counter-sale card ask the same way at the desk: the
// confirmations, the part paid, the payment dialogs, a new payment and the invoice printer.

#include <string>

#include "data/tables.h"
#include "dialogs/context.h"
#include "platform/core/errors.h"
#include "platform/report/preview.h"
#include "reservation/billing/payments.h"
#include "reservation/billing_window/invoice_report.h"
#include "reservation/card/card_state.h"
#include "reservation/card/stay_totals.h"
#include "reservation/departure/departure.h"

namespace reservation::card_window {

// A confirmation or password dialog by name: true when it answered "go on" (GLOBAL_CONFIRME 1).
inline bool askDialog(hotel::Context& ctx, const char* dialog) {
  ctx.g.GLOBAL_CONFIRME = 0;
  ctx.call(dialog);
  return ctx.g.GLOBAL_CONFIRME == 1;
}

// CONFIRMER_REGLEMENT: true for "DE BASE", false for "d'EXTRA"; closed without an answer, the
// dialog leaves GLOBAL_CONFIRME as it was, `previous`.
inline bool choosePaymentPart(hotel::Context& ctx, bool previous) {
  ctx.g.GLOBAL_CONFIRME = previous ? 1 : 0;
  ctx.call("CONFIRMER_REGLEMENT");
  return ctx.g.GLOBAL_CONFIRME == 1;
}

// SELECTION_REGLEMENT (or _EXTRA) with the amount preset: the mode chosen (0: the debtor
// account or no choice) and the amount typed.
inline DepartureHost::PaymentChoice selectPayment(hotel::Context& ctx, bool extras, const Decimal& preset) {
  ctx.g.GLOBAL_MONTANT_REGL = preset;
  ctx.g.GLOBAL_MODE_REGL = 0;
  ctx.call(extras ? "SELECTION_REGLEMENT_EXTRA" : "SELECTION_REGLEMENT");
  return {ctx.g.GLOBAL_MODE_REGL, ctx.g.GLOBAL_MONTANT_REGL.value()};
}

// "Créer un nouveau règlement": the part paid (asked when the stay has extras), the amount
// preset to the part's balance, the payment dialog, the row added; a failure is told.
inline void takeNewPayment(hotel::Context& ctx, data::Tables& t, CardState& card) {
  bool extra = false;
  Decimal preset = card.SOLDE_BASE.value();
  if (card.NB_EXTRAS != 0 && !choosePaymentPart(ctx, false)) {
    extra = true;
    preset = card.SOLDE_EXTRA.value();
  }
  const DepartureHost::PaymentChoice choice = selectPayment(ctx, extra, preset);
  if (choice.amount.isZero() || choice.mode == 0) return;
  const auto mode = billing::findPaymentMode(t, choice.mode);
  if (!mode) return;
  if (!billing::AJOUTE_REGLEMENT(t, {*mode, choice.amount, extra}))
    ctx.message("Le règlement n'a pas pu être enregistré : " + platform::core::errorText());
}

// One invoice on the system's own invoice printer (through the preview when the form asks for
// it); a failed print is told.
inline billing::PrintOutcome printDeskInvoice(hotel::Context& ctx, const billing::InvoiceSheet& sheet,
                                              const billing::InvoiceForm& form, platform::report::Printer& printer) {
  const billing::PrintOutcome outcome = billing::printInvoice(&ctx, sheet, form, ctx.viewer, &printer);
  if (outcome == billing::PrintOutcome::Failed)
    ctx.message(std::string(billing::kPrintFailed), {}, platform::ui::MessageIcon::Exclamation);
  return outcome;
}

}  // namespace reservation::card_window
