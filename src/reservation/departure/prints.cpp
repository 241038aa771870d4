#include "reservation/departure/prints.h"

#include <string>
#include <vector>

#include "data/tables.h"
#include "platform/core/clock.h"
#include "platform/core/errors.h"
#include "platform/tables/transaction.h"
#include "reservation/billing/invoice.h"
#include "reservation/card/stay_totals.h"
#include "reservation/card/stored_record.h"
#include "reservation/pricing/deferred_warnings.h"

namespace reservation {
namespace {

using data::Tables;
using platform::tables::Transaction;

// What one print run computed: a sheet per part, and for the last part its print lines, VAT
// totals and amounts, which the reservation and IMP_FAC keep afterwards.
struct PrintRun {
  std::vector<billing::InvoiceSheet> sheets;
  std::vector<billing::PrintLine> lastLines;
  data::ResaRecord last{};  // RESA's buffer with the last part's VAT totals and amounts
  std::string failure;      // the table's reason when the lines or payments could not be read
};

PrintRun computeRun(Tables& t, DepartureHost& host, const billing::PrintOptions& print, bool withRooming,
                    bool situation) {
  PrintRun run;
  refreshTotals(t, host);
  const CardState& c = host.card();
  const bool extras = c.NB_EXTRAS > 0;
  for (billing::InvoicePart part : {billing::InvoicePart::Base, billing::InvoicePart::Extras}) {
    if (part == billing::InvoicePart::Extras && !extras) break;
    billing::SheetOptions o;
    o.part = part;
    o.print = print;
    o.withRoomingPersons = withRooming;
    o.situation = situation;
    run.sheets.push_back(billing::invoiceSheet(t, o));
    auto lines = billing::printLinesOf(t, part, print);
    if (!lines || !billing::computeVatTotals(t, part)) {
      run.failure = platform::core::errorText();
      return run;
    }
    run.lastLines = std::move(*lines);
    const bool base = part == billing::InvoicePart::Base;
    t.RESA.rec.MT_DU = base ? c.DU_BASE.value() : c.DU_EXTRA.value();
    t.RESA.rec.MT_RECU = base ? c.RECU_BASE.value() : c.RECU_EXTRA.value();
    t.RESA.rec.MT_SOLDE = base ? c.SOLDE_BASE.value() : c.SOLDE_EXTRA.value();
  }
  run.last = t.RESA.rec;
  return run;
}

// Keeps what a print leaves: the last part's amounts and VAT totals, the rates and the title
// (and, for the situation, the stay pre-billed), written over the reservation as stored now.
bool keepLastPart(Tables& t, const data::ResaRecord& last, const billing::PrintOptions& print, bool prebill) {
  auto& res = t.RESA.rec;
  res.MT_DU = last.MT_DU.value();
  res.MT_RECU = last.MT_RECU.value();
  res.MT_SOLDE = last.MT_SOLDE.value();
  res.TOT_TVA1 = last.TOT_TVA1.value();
  res.TOT_TVA2 = last.TOT_TVA2.value();
  res.TOT_TVA3 = last.TOT_TVA3.value();
  res.TOT_TVA4 = last.TOT_TVA4.value();
  res.TOT_TVA5 = last.TOT_TVA5.value();
  if (prebill) res.PREFACTURE = 1;
  billing::setRatesAndTitle(t, print);
  return t.RESA.put();
}

// keepLastPart in a change of its own, over the reservation as the card read it: Billed when
// written; otherwise the buffer is put back and the card told (the stay shown as stored when
// another workstation changed it meanwhile).
DepartureEnd keep(Tables& t, DepartureHost& host, card::KeptReservation& before, const data::ResaRecord& last,
                  const billing::PrintOptions& print, bool prebill) {
  bool changed = false;
  std::string reason;
  {
    Transaction change({&t.RESA});
    bool ok = change.started();
    if (ok && !card::storedUnchanged(t)) changed = true, ok = false;
    ok = ok && keepLastPart(t, last, print, prebill) && change.commit();
    if (ok) return DepartureEnd::Billed;
    reason = platform::core::errorText();
    change.rollback();
  }
  before.putBack();
  if (changed) {
    card::showStoredReservation(t, host, "Rien n'a été imprimé ni enregistré.");
    refreshTotals(t, host);
    return DepartureEnd::ChangedElsewhere;
  }
  refreshTotals(t, host);
  host.message(notWritten("L'impression n'a pas pu être enregistrée", reason) + " Rien n'a été imprimé.");
  return DepartureEnd::NotWritten;
}

// The stay's lines or payments could not be read: an invoice without them is never printed.
DepartureEnd unreadable(Tables& t, DepartureHost& host, const PrintRun& run) {
  refreshTotals(t, host);
  host.message(notWritten("La facture n'a pas pu être préparée", run.failure) + " Rien n'a été imprimé.");
  return DepartureEnd::NotWritten;
}

// Prints every sheet; true when each one printed (or was shown in the preview).
bool printAll(Tables& t, DepartureHost& host, const PrintRun& run) {
  billing::writePrintLines(t, t.RESA.rec.NUM_RESA, run.lastLines);
  billing::noteReservationPrinted(t);
  const billing::InvoiceForm form = billing::invoiceForm(t.HOTEL.rec);
  bool all = true;
  for (const billing::InvoiceSheet& s : run.sheets)
    if (host.printInvoice(s, form) == billing::PrintOutcome::Failed) all = false;
  return all;
}

}  // namespace

DepartureEnd IMPRIME_SITUATION(Tables& t, DepartureHost& host) {
  auto& res = t.RESA.rec;
  if (!(res.ETAT < 3 && platform::core::today() >= res.DATE_DEBUT)) {
    host.beep();
    return DepartureEnd::Refused;
  }
  if (!host.confirm()) return DepartureEnd::Refused;
  TAXE_SEJOUR_PRO(t, host);
  const bool prof = professionalBillingClient(t);
  billing::PrintOptions print;
  print.title = host.card().TITRE_CLIENT.str();
  print.detailTickets = billing::ticketsDetailed(t);

  // The stay as if it ended today, computed inside a change that is then given up.
  card::KeptReservation before(t);
  DeferredWarnings deferred(host);
  PrintRun run;
  {
    Transaction aside({&t.RESA, &t.PRESTATIONS});
    if (!aside.started()) {
      host.message(notWritten("La situation n'a pas pu être calculée", platform::core::errorText()));
      return DepartureEnd::NotWritten;
    }
    if (platform::core::today() < res.DATE_FIN && res.NUM_RESA_PRINCIPALE == 0 &&
        t.HOTEL.rec.NO_DEPART_ANTICIPE == 0) {
      res.DATE_FIN = platform::core::today();
      res.NOMBRE_NUIT = stayNights(res);
      t.RESA.put();
      if (!letByPeriods(t)) RECALCUL_FORFAIT(t, deferred);
    }
    // As at the departure: no season adjustment for a stay exempt from the tax, whose rooming
    // guests still pay theirs.
    if (!prof) {
      if (res.SANS_TAXE == 0) AJUSTE_CHANGEMENT_SAISON(t, deferred);
      TAXE_SEJOUR_DEPART(t, TaxLineForm::Departure);
    }
    run = computeRun(t, host, print, /*withRooming=*/true, /*situation=*/true);
    aside.rollback();
  }
  before.putBack();
  if (!run.failure.empty()) return unreadable(t, host, run);
  if (const DepartureEnd kept = keep(t, host, before, run.last, print, /*prebill=*/true);
      kept != DepartureEnd::Billed)
    return kept;
  host.enableBilling(true);
  refreshTotals(t, host);
  deferred.replay();
  if (printAll(t, host, run)) billing::COMMANDE_TIROIR(t);
  return DepartureEnd::Billed;
}

DepartureEnd REIMPRIME_FACTURE(Tables& t, DepartureHost& host) {
  auto& res = t.RESA.rec;
  if (res.ETAT < 3) {
    host.beep();
    return DepartureEnd::Refused;
  }
  if (!host.confirm()) return DepartureEnd::Refused;
  card::KeptReservation before(t);
  billing::PrintOptions print;  // the title stays as the departure left it
  print.detailTickets = billing::ticketsDetailed(t);
  const PrintRun run = computeRun(t, host, print, /*withRooming=*/false, /*situation=*/false);
  before.putBack();
  if (!run.failure.empty()) return unreadable(t, host, run);
  if (const DepartureEnd kept = keep(t, host, before, run.last, print, /*prebill=*/false);
      kept != DepartureEnd::Billed)
    return kept;
  printAll(t, host, run);  // a reprint sends no drawer command
  refreshTotals(t, host);
  return DepartureEnd::Billed;
}

}  // namespace reservation
