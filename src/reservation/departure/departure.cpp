#include "reservation/departure/departure.h"

#include <algorithm>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "data/tables.h"
#include "platform/core/clock.h"
#include "platform/core/errors.h"
#include "platform/tables/transaction.h"
#include "platform/tables/walk_end.h"
#include "reservation/billing/invoice.h"
#include "reservation/billing/payments.h"
#include "reservation/card/stay_totals.h"
#include "reservation/card/stored_record.h"
#include "reservation/pricing/deferred_warnings.h"

namespace reservation {
namespace {

using data::Tables;
using platform::core::Decimal;
using platform::tables::Transaction;

DayNumber today() { return platform::core::today(); }

bool isPrincipal(const data::ResaRecord& res) { return res.NUM_RESA_PRINCIPALE == 0; }

// What one change of the departure or the bill-to came to, with the table's reason when it
// could not be written.
enum class Written : uint8_t { Yes, Failed, ChangedElsewhere };
struct Change {
  Written written = Written::Yes;
  std::string reason;
};

// Runs `steps` in one change over `tables`, once the reservation is known to be stored as the
// card read it; given up whole (RESA's buffer and version put back) when anything fails.
template <class Steps>
Change inOneChange(Tables& t, std::initializer_list<platform::tables::Table*> tables, Steps steps) {
  card::KeptReservation before(t);
  Change out;
  {
    Transaction change(tables);
    bool ok = change.started();
    if (ok && !card::storedUnchanged(t)) {
      out.written = Written::ChangedElsewhere;
      ok = false;
    }
    ok = ok && steps() && change.commit();
    if (!ok) {
      if (out.written == Written::Yes) out.written = Written::Failed;
      out.reason = platform::core::errorText();
      change.rollback();
    }
  }
  if (out.written != Written::Yes) before.putBack();
  return out;
}

// The supplements check's write: PREFACTURE 0 while members still have supplements to pay,
// else 1.
bool writePrebilled(Tables& t, bool pending) {
  t.RESA.rec.PREFACTURE = pending ? 0 : 1;
  return t.RESA.put();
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
  // A file that cannot be read is no stay without lines: the change fails with its reason.
  if (!platform::tables::walkEndedWell()) return false;
  auto& prg = t.PRE_REGL2;
  prg.clearBuffer();
  prg.rec.NUM_RESA = resa;
  if (prg.set(prg.KeyNUM_RESA))
    while (prg.next() && prg.rec.NUM_RESA == resa) payments.push_back(prg.position());
  if (!platform::tables::walkEndedWell()) return false;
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

// The early departure's writes, inside the caller's change (once "OUI" was answered): a
// principal whose room type is not let by periods leaves today, with its members, and its
// package lines are repriced; in every case the stay is pre-billed.
bool cutStay(Tables& t, PricingHost& host) {
  auto& res = t.RESA.rec;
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
    ok = ok && platform::tables::walkEndedWell();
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
    if (ok) RECALCUL_FORFAIT(t, host);
  }
  return ok && writePrebilled(t, false);
}

// The stay as the departure found it, before its early departure: the reservation, its members
// and its charge lines with their positions, to be put back when the departure cannot end.
struct StayBefore {
  data::ResaRecord resa{};
  std::vector<std::pair<long long, data::ResaRecord>> members;
  std::vector<std::pair<long long, data::PrestationsRecord>> lines;
};

// False, with the table error set, when the members or the lines cannot be read.
bool keepStay(Tables& t, StayBefore& s) {
  s = StayBefore{};
  s.resa = t.RESA.rec;
  const uint32_t resa = s.resa.NUM_RESA;
  auto& member = t.RESA2;
  member.clearBuffer();
  member.rec.NUM_RESA_PRINCIPALE = resa;
  if (member.set(member.KeyNUM_RESA_PRINCIPALE))
    while (member.next() && member.rec.NUM_RESA_PRINCIPALE == resa)
      s.members.emplace_back(member.position(), member.rec);
  if (!platform::tables::walkEndedWell()) return false;
  auto& pre = t.PRESTATIONS2;
  pre.clearBuffer();
  pre.rec.NUM_RESA = resa;
  if (pre.set(pre.KeyRESA))
    while (pre.next() && pre.rec.NUM_RESA == resa) s.lines.emplace_back(pre.position(), pre.rec);
  return platform::tables::walkEndedWell();
}

// Puts the stay back as kept, inside the caller's change: the reservation's dates, nights and
// pre-billing, the fields of its members the early departure set, and its charge lines (those
// added since deleted, the others written again as they were).
bool putBackStay(Tables& t, const StayBefore& s) {
  auto& res = t.RESA.rec;
  res.DATE_FIN = s.resa.DATE_FIN;
  res.NOMBRE_NUIT = s.resa.NOMBRE_NUIT;
  res.PREFACTURE = s.resa.PREFACTURE;
  if (!t.RESA.put()) return false;
  auto& member = t.RESA2;
  for (const auto& [pos, was] : s.members) {
    if (!member.getPosition(pos)) continue;  // deleted meanwhile
    member.rec.NOM_CLIENT = was.NOM_CLIENT;
    member.rec.NB_ADULTES = was.NB_ADULTES;
    member.rec.NB_ENFANTS = was.NB_ENFANTS;
    member.rec.DATE_DEBUT = was.DATE_DEBUT;
    member.rec.DATE_FIN = was.DATE_FIN;
    member.rec.ETAT = was.ETAT;
    if (!member.put()) return false;
  }
  auto& pre = t.PRESTATIONS2;
  std::vector<long long> now;
  pre.clearBuffer();
  pre.rec.NUM_RESA = res.NUM_RESA;
  if (pre.set(pre.KeyRESA))
    while (pre.next() && pre.rec.NUM_RESA == res.NUM_RESA) now.push_back(pre.position());
  if (!platform::tables::walkEndedWell()) return false;
  for (long long pos : now) {
    const bool kept = std::any_of(s.lines.begin(), s.lines.end(), [&](const auto& l) { return l.first == pos; });
    if (!kept && (!pre.getPosition(pos) || !pre.remove())) return false;
  }
  for (const auto& [pos, was] : s.lines) {
    const bool there = pre.getPosition(pos);
    pre.rec = was;
    if (!(there ? pre.put() : pre.add())) return false;
  }
  return true;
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
    // An invoice without the lines or payments it could not read is never printed.
    if (!billing::printLinesOf(t, part, o.print)) {
      host.message(notWritten("La facture n'a pas pu être préparée", platform::core::errorText()) +
                   " Le séjour est facturé ; sa facture peut être réimprimée.");
      return;
    }
    const billing::InvoiceSheet sheet = billing::invoiceSheet(t, o);
    billing::fillPrintLines(t, part, o.print);
    billing::noteReservationPrinted(t);
    if (host.printInvoice(sheet, form) == billing::PrintOutcome::Failed) continue;
    billing::COMMANDE_TIROIR(t);
  }
}

// The reservation read again as stored, after a change another workstation's work refused.
DepartureEnd shownAsStored(Tables& t, DepartureHost& host, std::string_view outcome = card::kNothingWritten) {
  card::showStoredReservation(t, host, outcome);
  readStayTotals(t, t.RESA.rec.NUM_RESA, host.card());
  host.refresh();
  return DepartureEnd::ChangedElsewhere;
}

// A departure under way: what it wrote before its billing, and how it ends when it cannot bill.
class Departing {
 public:
  Departing(Tables& t, DepartureHost& host) : t_(t), host_(host) {}

  // The early departure in a change of its own, the stay as it was kept aside first.
  Change cut(DeferredWarnings& deferred) {
    if (!keepStay(t_, before_)) return {Written::Failed, platform::core::errorText()};
    const Change c = inOneChange(t_, {&t_.RESA, &t_.ROOMING, &t_.PRESTATIONS}, [&] { return cutStay(t_, deferred); });
    cut_ = c.written == Written::Yes;
    return c;
  }
  void paid() { paid_ = true; }

  // The departure cannot end (`what`: the failure, with its reason): the early departure is
  // put back when it was written and the stay was not changed elsewhere since; the message
  // says what stays.
  DepartureEnd giveUp(const std::string& what, bool changedElsewhere = false) {
    if (changedElsewhere) {
      std::string outcome = "La facturation n'est pas enregistrée.";
      if (cut_) outcome += " Le départ anticipé écrit avant reste enregistré.";
      if (paid_) outcome += " Les règlements saisis restent enregistrés.";
      return shownAsStored(t_, host_, outcome);
    }
    Change back;
    if (cut_) back = inOneChange(t_, {&t_.RESA, &t_.PRESTATIONS}, [&] { return putBackStay(t_, before_); });
    refreshTotals(t_, host_);
    host_.message(what + whatStays(back));
    return DepartureEnd::NotWritten;
  }

 private:
  std::string whatStays(const Change& back) const {
    std::string text = " Le séjour n'est pas facturé";
    if (cut_ && back.written == Written::Yes) text += " ; ses dates et ses lignes sont remises comme avant le départ";
    else if (cut_ && back.written == Written::ChangedElsewhere)
      text += " ; son départ anticipé reste enregistré (la réservation a été modifiée sur un autre poste)";
    else if (cut_) text += " ; son départ anticipé reste enregistré (" + back.reason + ")";
    if (paid_) text += " ; les règlements saisis restent enregistrés";
    return text + ".";
  }

  Tables& t_;
  DepartureHost& host_;
  StayBefore before_;
  bool cut_ = false, paid_ = false;
};

}  // namespace

std::string notWritten(std::string_view what, std::string_view reason) {
  return std::string(what) + " : " + std::string(reason) + ".";
}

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

PaymentsEnd ENCAISSEMENT_DEPART(Tables& t, DepartureHost& host) {
  CardState& c = host.card();
  Decimal settled, settledBase, settledExtra;
  PaymentsEnd end;
  if (c.SOLDE.value().sign() <= 0) return end;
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
    if (!billing::AJOUTE_REGLEMENT(t, {*mode, pay.amount, extra, false})) {
      // The guest paid and the row is not there: the loop stops, and the departure with it.
      end.failure = notWritten("Le règlement n'a pas pu être enregistré", platform::core::errorText());
      break;
    }
    end.recorded = true;
    refreshTotals(t, host);
    if (c.SOLDE.value().sign() <= 0) break;
  }
  refreshTotals(t, host);
  return end;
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
  if (!card::storedUnchanged(t)) return shownAsStored(t, host);
  if (!isPrincipal(res) && res.NUM_CLIENT == res.NUM_CLIENT_FACT && !host.askSameBillingClient())
    return DepartureEnd::Refused;
  if (!host.confirm()) return DepartureEnd::Refused;
  Departing departing(t, host);
  if (today() < res.DATE_FIN && isPrincipal(res) && t.HOTEL.rec.NO_DEPART_ANTICIPE == 0 &&
      host.askEarlyDeparture()) {
    DeferredWarnings deferred(host);
    const Change c = departing.cut(deferred);
    if (c.written == Written::ChangedElsewhere) return shownAsStored(t, host);
    if (c.written == Written::Failed) {
      refreshTotals(t, host);
      host.message(notWritten("Le départ anticipé n'a pas pu être enregistré", c.reason) +
                   " Le séjour est resté tel qu'il était.");
      return DepartureEnd::NotWritten;
    }
    deferred.replay();
    host.enableBilling(true);
  }
  if (isPrincipal(res)) {
    const bool pending = host.card().NB_SUPPLEMENTS > 0;
    const Change c = inOneChange(t, {&t.RESA}, [&] { return writePrebilled(t, pending); });
    if (c.written == Written::ChangedElsewhere) return departing.giveUp({}, true);
    if (c.written == Written::Failed)
      return departing.giveUp(notWritten("La facturation n'a pas pu être enregistrée", c.reason));
    host.enableBilling(!pending);
    if (pending) {
      host.showSupplementsToBill();
      return DepartureEnd::Refused;
    }
  }
  TAXE_SEJOUR_PRO(t, host);
  if (res.PREFACTURE == 1 && !prof) {
    // A stay exempt from the tax gets no season adjustment; the tax routine itself leaves out
    // its own guests and keeps its rooming guests'.
    if (res.SANS_TAXE == 0) AJUSTE_CHANGEMENT_SAISON(t, host);
    TAXE_SEJOUR_DEPART(t, TaxLineForm::Departure);
  }
  refreshTotals(t, host);
  const PaymentsEnd payments = ENCAISSEMENT_DEPART(t, host);
  if (payments.recorded) departing.paid();
  if (!payments.failure.empty()) return departing.giveUp(payments.failure);
  if (!host.confirm()) return DepartureEnd::Refused;

  refreshTotals(t, host);
  const CardState& c = host.card();
  const bool extras = c.NB_EXTRAS > 0;
  const Change billed = inOneChange(t, {&t.RESA, &t.HOTEL2}, [&] {
    if (isPrincipal(res)) res.ETAT = 3;
    if (!billing::REFERENCE_FACTURE(t)) return false;
    if (nothingToInvoice(c)) res.TRANSFERT = 1;
    // The whole stay, base and extras: the lists and the invoice transfer read these.
    res.MT_DU = c.TOTAL_DU.value();
    res.MT_RECU = c.TOTAL_RECU.value();
    res.MT_SOLDE = c.SOLDE.value();
    // The VAT, rates and title of the last invoice printed, as the printer reads them.
    if (!billing::computeVatTotals(t, extras ? billing::InvoicePart::Extras : billing::InvoicePart::Base))
      return false;
    billing::PrintOptions rates;
    rates.title = host.card().TITRE_CLIENT.str();
    billing::setRatesAndTitle(t, rates);
    return t.RESA.put();
  });
  if (billed.written == Written::ChangedElsewhere) return departing.giveUp({}, true);
  if (billed.written == Written::Failed)
    return departing.giveUp(notWritten("La facturation n'a pas pu être enregistrée", billed.reason));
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
  if (!card::storedUnchanged(t)) return shownAsStored(t, host);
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
  const bool early = today() < res.DATE_FIN;
  if (early && !host.askEarlyDeparture()) return DepartureEnd::Refused;

  // From the early departure to the lines moved, one change: a failure leaves the stay as it
  // was before the last question. Members still owing supplements stop it after the early
  // departure and the pre-billing flag are written.
  const bool pending = host.card().NB_SUPPLEMENTS > 0;
  DeferredWarnings deferred(host);
  CardState& c = host.card();
  const Change billed = inOneChange(t, {&t.RESA, &t.ROOMING, &t.PRESTATIONS, &t.PRE_REGL, &t.HOTEL2}, [&] {
    if (early && !cutStay(t, deferred)) return false;
    if (!writePrebilled(t, pending)) return false;
    if (pending) return true;
    AJUSTE_CHANGEMENT_SAISON(t, deferred);
    TAXE_SEJOUR_DEPART(t, TaxLineForm::BillTo);
    readStayTotals(t, res.NUM_RESA, c);
    res.TOT_TVA1 = 0, res.TOT_TVA2 = 0, res.TOT_TVA3 = 0, res.TOT_TVA4 = 0, res.TOT_TVA5 = 0;
    res.ETAT = 3;
    bool ok = billing::REFERENCE_FACTURE(t);
    // The guests of the rooming lines count with the stay's own from now on.
    res.NB_ADULTES = static_cast<uint8_t>(res.NB_ADULTES + c.LOC_ADULTES);
    res.NB_ENFANTS = static_cast<uint8_t>(res.NB_ENFANTS + c.LOC_ENFANTS);
    return ok && t.RESA.put() && moveLinesTo(t, target);
  });
  if (billed.written == Written::ChangedElsewhere) return shownAsStored(t, host);
  if (billed.written == Written::Failed) {
    refreshTotals(t, host);
    host.message(notWritten("La facturation n'a pas pu être enregistrée", billed.reason) +
                 " Le séjour est resté tel qu'il était.");
    return DepartureEnd::NotWritten;
  }
  deferred.replay();
  host.enableBilling(!pending);
  if (pending) {
    refreshTotals(t, host);
    host.showSupplementsToBill();
    return DepartureEnd::Refused;
  }
  host.disableInHouseState();
  refreshTotals(t, host);
  return DepartureEnd::Billed;
}

}  // namespace reservation
