#include "reservation/departure/departure.h"

#include <vector>

#include "data/tables.h"
#include "platform/core/clock.h"
#include "platform/core/errors.h"
#include "platform/tables/transaction.h"
#include "reservation/billing/invoice.h"
#include "reservation/billing/payments.h"
#include "reservation/card/stay_totals.h"
#include "reservation/pricing/deferred_warnings.h"

namespace reservation {
namespace {

using data::Tables;
using platform::core::Decimal;
using platform::tables::Transaction;

DayNumber today() { return platform::core::today(); }

bool isPrincipal(const data::ResaRecord& res) { return res.NUM_RESA_PRINCIPALE == 0; }

// The supplements check of a principal: false (and billing disabled) while members still have
// supplements to pay.
bool supplementsCheck(Tables& t, DepartureHost& host, bool& pending) {
  if (host.card().NB_SUPPLEMENTS > 0) {
    host.showSupplementsToBill();
    pending = true;
    t.RESA.rec.PREFACTURE = 0;
    t.RESA.put();
    host.enableBilling(false);
    return false;
  }
  t.RESA.rec.PREFACTURE = 1;
  t.RESA.put();
  host.enableBilling(true);
  return true;
}

// The charge lines and payments of the stay, with and without extras.
bool nothingToInvoice(const CardState& c) { return c.NB_PRESTATIONS == 0 && c.NB_REGLEMENTS == 0; }

// Moves every charge line and payment of the reservation onto `target`.
bool moveLinesTo(Tables& t, uint32_t target) {
  const uint32_t resa = t.RESA.rec.NUM_RESA;
  std::vector<long long> lines, payments;
  auto& pre = t.PRESTATIONS2;
  pre.clearBuffer();
  pre.rec.NUM_RESA = resa;
  if (pre.set(pre.KeyRESA))
    while (pre.next() && pre.rec.NUM_RESA == resa) lines.push_back(pre.position());
  auto& prg = t.PRE_REGL2;
  prg.clearBuffer();
  prg.rec.NUM_RESA = resa;
  if (prg.set(prg.KeyNUM_RESA))
    while (prg.next() && prg.rec.NUM_RESA == resa) payments.push_back(prg.position());
  for (long long pos : lines) {
    if (!pre.getPosition(pos)) return false;
    pre.rec.NUM_RESA = target;
    if (!pre.put()) return false;
  }
  for (long long pos : payments) {
    if (!prg.getPosition(pos)) return false;
    prg.rec.NUM_RESA = target;
    if (!prg.put()) return false;
  }
  return true;
}

// Ends a change: committed, or rolled back with RESA's buffer put back and the host told.
bool finish(Transaction& change, bool ok, Tables& t, const data::ResaRecord& before, DepartureHost& host) {
  if (ok && change.commit()) return true;
  change.rollback();
  t.RESA.rec = before;
  refreshTotals(t, host);
  host.message(kBillingNotWritten);
  return false;
}

// Prints the invoices of the billed stay, one per part, then opens the drawer after each one
// printed. IMP_FAC ends with the print lines of the last part.
void printInvoices(Tables& t, DepartureHost& host, bool extras) {
  const billing::InvoiceForm form = billing::invoiceForm(t.HOTEL.rec);
  const std::string title = host.card().TITRE_CLIENT.str();
  for (billing::InvoicePart part : {billing::InvoicePart::Base, billing::InvoicePart::Extras}) {
    if (part == billing::InvoicePart::Extras && !extras) break;
    billing::SheetOptions o;
    o.part = part;
    o.print.title = title;
    o.print.detailTickets = billing::ticketsDetailed(t);
    const billing::InvoiceSheet sheet = billing::invoiceSheet(t, o);
    billing::fillPrintLines(t, part, o.print);
    billing::noteReservationPrinted(t);
    if (host.printInvoice(sheet, form) == billing::PrintOutcome::Failed) continue;
    billing::COMMANDE_TIROIR(t);
  }
}

}  // namespace

bool professionalBillingClient(Tables& t) {
  const uint32_t client = t.RESA.rec.NUM_CLIENT_FACT;
  if (client == 0) return false;
  auto saved = t.CLIENTS.saveState();
  t.CLIENTS.clearBuffer();
  t.CLIENTS.rec.NUM_CLI = static_cast<int32_t>(client);
  const bool prof = t.CLIENTS.get(t.CLIENTS.KeyNUM_CLI) && t.CLIENTS.rec.PROF == 1;
  t.CLIENTS.restoreState(*saved);
  return prof;
}

bool letByPeriods(Tables& t) {
  t.TYPE_CHAMBRE.clearBuffer();
  t.TYPE_CHAMBRE.rec.CODE = t.RESA.rec.TYPE_CHAMBRE;
  return t.TYPE_CHAMBRE.get(t.TYPE_CHAMBRE.KeyCODE_TCH) && t.TYPE_CHAMBRE.rec.NB_JOUR_LOC != 0;
}

uint32_t stayNights(const data::ResaRecord& res) {
  const long long n = static_cast<long long>(res.DATE_FIN) - res.DATE_DEBUT;
  return n < 0 ? 0u : static_cast<uint32_t>(n);
}

void refreshTotals(Tables& t, DepartureHost& host) {
  readStayTotals(t, t.RESA.rec.NUM_RESA, host.card());
  host.refresh();
}

bool earlyDeparture(Tables& t, DepartureHost& host) {
  auto& res = t.RESA.rec;
  const data::ResaRecord before = res;
  DeferredWarnings deferred(host);
  Transaction change({&t.RESA, &t.ROOMING, &t.PRESTATIONS});
  if (!change.started()) {
    host.message(kBillingNotWritten);
    return false;
  }
  bool ok = true;
  if (!letByPeriods(t) && isPrincipal(res)) {
    res.DATE_FIN = today();
    res.NOMBRE_NUIT = stayNights(res);
    ok = t.RESA.put();
    auto& member = t.RESA2;
    member.clearBuffer();
    member.rec.NUM_RESA_PRINCIPALE = res.NUM_RESA;
    std::vector<long long> members;
    if (ok && member.set(member.KeyNUM_RESA_PRINCIPALE))
      while (member.next() && member.rec.NUM_RESA_PRINCIPALE == res.NUM_RESA)
        members.push_back(member.position());
    for (long long pos : members) {
      if (!ok || !member.getPosition(pos)) break;
      auto& roo = t.ROOMING;
      roo.clearBuffer();
      roo.rec.NUM_RESA = res.NUM_RESA;
      roo.rec.NUM_CHAMBRE = member.rec.NUM_CHAMBRE;
      if (!roo.get(roo.KeyNUM_RESA_CHAMBRE)) continue;  // a member without rooming line stays
      member.rec.NOM_CLIENT = roo.rec.NOM_CLIENT;
      member.rec.NB_ADULTES = roo.rec.NB_ADULTE;
      member.rec.NB_ENFANTS = roo.rec.NB_ENFANT;
      member.rec.DATE_DEBUT = res.DATE_DEBUT;
      member.rec.DATE_FIN = res.DATE_FIN;
      if (member.rec.ETAT != 3) member.rec.ETAT = res.ETAT;
      ok = member.put();
    }
    if (ok) RECALCUL_FORFAIT(t, deferred);
  }
  if (ok) {
    res.PREFACTURE = 1;
    ok = t.RESA.put();
  }
  if (!finish(change, ok, t, before, host)) return false;
  deferred.replay();
  host.enableBilling(true);
  return true;
}

void ENCAISSEMENT_DEPART(Tables& t, DepartureHost& host) {
  CardState& c = host.card();
  Decimal settled, settledBase, settledExtra;
  if (c.SOLDE.value().sign() <= 0) return;
  bool base = true;  // the last answer of the part question
  for (;;) {
    if ((c.SOLDE.value() - settled).sign() <= 0) break;
    refreshTotals(t, host);
    bool extra = false;
    DepartureHost::PaymentChoice pay;
    if (c.NB_EXTRAS > 0) {
      const Decimal baseLeft = c.SOLDE_BASE.value() - settledBase;
      const Decimal extraLeft = c.SOLDE_EXTRA.value() - settledExtra;
      if (baseLeft.sign() <= 0 || extraLeft.sign() <= 0) {
        if (baseLeft.sign() > 0) base = true;
        if (extraLeft.sign() > 0) base = false;
      } else {
        base = host.choosePart(base);
      }
      if (base) {
        pay = host.selectPayment(false, c.SOLDE_BASE.value());
        if (pay.mode == 0) {
          settled += c.SOLDE_BASE.value();
          settledBase += c.SOLDE_BASE.value();
          if (c.SOLDE_EXTRA.isZero()) break;
        }
      } else {
        pay = host.selectPayment(true, c.SOLDE_EXTRA.value());
        if (pay.mode == 0) {
          settled += c.SOLDE_EXTRA.value();
          break;
        }
        extra = true;
      }
    } else {
      pay = host.selectPayment(false, c.SOLDE_BASE.value());
      if (pay.mode == 0) {
        settled += c.SOLDE_BASE.value();
        break;
      }
    }
    if (pay.amount.isZero() || pay.mode == 0) continue;
    const auto mode = billing::findPaymentMode(t, pay.mode);
    if (!mode) continue;  // gone meanwhile: the dialog is shown again
    billing::AJOUTE_REGLEMENT(t, {*mode, pay.amount, extra, false});
    refreshTotals(t, host);
    if (c.SOLDE.value().sign() <= 0) break;
  }
  refreshTotals(t, host);
}

std::vector<platform::tables::Table*> departureTables(Tables& t) {
  return {&t.RESA,     &t.RESA2,     &t.HOTEL,     &t.HOTEL2,   &t.PRESTATIONS, &t.PRESTATIONS2,
          &t.PRE_REGL, &t.PRE_REGL2, &t.ROOMING,   &t.ROOMING2, &t.CLIENTS,     &t.TYPE_CHAMBRE};
}

DepartureEnd DEPART(Tables& t, DepartureHost& host) {
  auto& res = t.RESA.rec;
  const bool prof = professionalBillingClient(t);
  // Only a stay in house leaves: a reservation whose guests never arrived would be billed
  // without its room nights.
  if (res.ETAT != 2 || today() < res.DATE_DEBUT) {
    host.beep();
    return DepartureEnd::Refused;
  }
  if (!isPrincipal(res) && res.NUM_CLIENT == res.NUM_CLIENT_FACT && !host.askSameBillingClient())
    return DepartureEnd::Refused;
  if (!host.confirm()) return DepartureEnd::Refused;
  if (today() < res.DATE_FIN && isPrincipal(res) && t.HOTEL.rec.NO_DEPART_ANTICIPE == 0 &&
      host.askEarlyDeparture() && !earlyDeparture(t, host))
    return DepartureEnd::NotWritten;
  bool pending = false;
  if (isPrincipal(res) && !supplementsCheck(t, host, pending)) return DepartureEnd::Refused;
  TAXE_SEJOUR_PRO(t, host);
  if (!pending && res.PREFACTURE == 1 && !prof) {
    // A stay exempt from the tax gets no season adjustment; the tax routine itself leaves out
    // its own guests and keeps its rooming guests'.
    if (res.SANS_TAXE == 0) AJUSTE_CHANGEMENT_SAISON(t, host);
    TAXE_SEJOUR_DEPART(t, TaxLineForm::Departure);
  }
  refreshTotals(t, host);
  ENCAISSEMENT_DEPART(t, host);
  if (!host.confirm()) return DepartureEnd::Refused;

  refreshTotals(t, host);
  const CardState& c = host.card();
  const bool extras = c.NB_EXTRAS > 0;
  const data::ResaRecord before = res;
  Transaction change({&t.RESA, &t.HOTEL2});
  if (!change.started()) {
    host.message(kBillingNotWritten);
    return DepartureEnd::NotWritten;
  }
  if (isPrincipal(res)) res.ETAT = 3;
  bool ok = billing::REFERENCE_FACTURE(t);
  if (nothingToInvoice(c)) res.TRANSFERT = 1;
  // The whole stay, base and extras: the lists and the invoice transfer read these.
  res.MT_DU = c.TOTAL_DU.value();
  res.MT_RECU = c.TOTAL_RECU.value();
  res.MT_SOLDE = c.SOLDE.value();
  // The VAT, rates and title of the last invoice printed, as the printer reads them.
  billing::computeVatTotals(t, extras ? billing::InvoicePart::Extras : billing::InvoicePart::Base);
  billing::PrintOptions rates;
  rates.title = host.card().TITRE_CLIENT.str();
  billing::setRatesAndTitle(t, rates);
  ok = ok && t.RESA.put();
  if (!finish(change, ok, t, before, host)) return DepartureEnd::NotWritten;
  host.disableInHouseState();
  printInvoices(t, host, extras);
  refreshTotals(t, host);
  return DepartureEnd::Billed;
}

DepartureEnd FACTURER_A(Tables& t, DepartureHost& host) {
  auto& res = t.RESA.rec;
  if (res.ETAT >= 3) {
    host.beep();
    return DepartureEnd::Refused;
  }
  if (!host.confirm()) return DepartureEnd::Refused;
  if (!isPrincipal(res) || host.card().NB_PRESTATIONS == 0) return DepartureEnd::Refused;
  const uint32_t target = host.chooseStayToBillTo();
  if (target == 0 || target == res.NUM_RESA) {
    refreshTotals(t, host);
    return DepartureEnd::Refused;
  }
  if (today() < res.DATE_DEBUT) {
    host.beep();
    return DepartureEnd::Refused;
  }
  if (!host.confirm()) return DepartureEnd::Refused;
  if (today() < res.DATE_FIN) {
    if (!host.askEarlyDeparture()) return DepartureEnd::Refused;
    if (!earlyDeparture(t, host)) return DepartureEnd::NotWritten;
  }
  bool pending = false;
  if (!supplementsCheck(t, host, pending)) return DepartureEnd::Refused;
  if (!pending && res.PREFACTURE == 1) {
    AJUSTE_CHANGEMENT_SAISON(t, host);
    TAXE_SEJOUR_DEPART(t, TaxLineForm::BillTo);
  }
  refreshTotals(t, host);
  const CardState& c = host.card();
  const data::ResaRecord before = res;
  Transaction change({&t.RESA, &t.HOTEL2, &t.PRESTATIONS, &t.PRE_REGL});
  if (!change.started()) {
    host.message(kBillingNotWritten);
    return DepartureEnd::NotWritten;
  }
  res.TOT_TVA1 = 0, res.TOT_TVA2 = 0, res.TOT_TVA3 = 0, res.TOT_TVA4 = 0, res.TOT_TVA5 = 0;
  res.ETAT = 3;
  bool ok = billing::REFERENCE_FACTURE(t);
  // The guests of the rooming lines count with the stay's own from now on.
  res.NB_ADULTES = static_cast<uint8_t>(res.NB_ADULTES + c.LOC_ADULTES);
  res.NB_ENFANTS = static_cast<uint8_t>(res.NB_ENFANTS + c.LOC_ENFANTS);
  ok = ok && t.RESA.put() && moveLinesTo(t, target);
  if (!finish(change, ok, t, before, host)) return DepartureEnd::NotWritten;
  host.disableInHouseState();
  refreshTotals(t, host);
  return DepartureEnd::Billed;
}

}  // namespace reservation
