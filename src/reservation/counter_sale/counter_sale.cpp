#include "reservation/counter_sale/counter_sale.h"

#include <string>
#include <vector>

#include "data/globals.h"
#include "data/tables.h"
#include "platform/core/clock.h"
#include "platform/core/errors.h"
#include "platform/tables/transaction.h"
#include "reservation/billing/invoice.h"
#include "reservation/billing/payments.h"
#include "reservation/card/card_rules.h"
#include "reservation/card/lookups.h"
#include "reservation/card/rows.h"
#include "reservation/card/stay_totals.h"
#include "reservation/pricing/charges.h"
#include "reservation/pricing/deferred_warnings.h"

namespace reservation::counter_sale {
namespace {

using data::Tables;
using platform::core::DayNumber;
using platform::tables::Transaction;
using namespace reservation::card;  // the lookups

DayNumber today() { return platform::core::today(); }

bool isPrincipal(const data::ResaRecord& res) { return res.NUM_RESA_PRINCIPALE == 0; }

// Billing and the situation need a sale that is not billed and has begun (else a beep), then
// CONFIRMER.
bool billableConfirmed(const data::ResaRecord& res, SaleHost& host) {
  if (res.ETAT >= 3 || today() < res.DATE_DEBUT) {
    host.beep();
    return false;
  }
  return host.confirm();
}

uint32_t highestNumber(Tables& t) {
  auto& r2 = t.RESA2;
  r2.clearBuffer();
  if (!r2.setStart(r2.KeyDERNIER_NUM) || !r2.next()) return 0;
  return r2.rec.NUM_RESA;
}

template <class T, class K, class Field>
bool hasRows(T& table, K key, Field field, uint32_t value) {
  table.clearBuffer();
  table.rec.*field = value;
  return table.get(key);
}

template <class T, class K, class Field>
bool removeRows(T& table, K key, Field field, uint32_t value) {
  std::vector<long long> rows;
  walkRows(table, key, field, value, [&] {
    rows.push_back(table.position());
    return true;
  });
  for (long long pos : rows)
    if (!table.getPosition(pos) || !table.remove()) return false;
  return true;
}

bool holdsPayments(Tables& t, uint32_t resa) {
  return hasRows(t.PRE_REGL2, t.PRE_REGL2.KeyNUM_RESA, &data::PreReglRecord::NUM_RESA, resa);
}

// Inside a change that writes the sale: whether the stored sale is still the one the card read.
// When it is not, the change is given up, the buffer takes the stored sale and the host is told.
SaleEnd checkStored(Tables& t, Transaction& change, SaleHost& host) {
  if (!t.RESA.changedSinceRead()) return SaleEnd::Done;
  change.rollback();
  const long long pos = t.RESA.position();
  if (pos == 0 || !t.RESA.getPosition(pos)) {
    host.message(kSaleGone);
    host.close();
    return SaleEnd::Gone;
  }
  refreshTotals(t, host);
  host.message(kSaleChanged);
  return SaleEnd::Changed;
}

// A change given up: the sale's buffer as before, the host told.
SaleEnd notWritten(Tables& t, Transaction& change, const data::ResaRecord& before, SaleHost& host) {
  change.rollback();
  t.RESA.rec = before;
  refreshTotals(t, host);
  host.message(kSaleNotWritten);
  return SaleEnd::NotWritten;
}

// The sale's amounts as the card's lists total them: the whole sale, base part and extras.
void storeWholeAmounts(data::ResaRecord& res, const CardState& c) {
  res.MT_DU = c.TOTAL_DU.value();
  res.MT_RECU = c.TOTAL_RECU.value();
  res.MT_SOLDE = c.SOLDE.value();
}

// The print options of a counter sale: every line by its article group or its own label, never
// as a ticket; the title is the card's principal title, which the counter card leaves blank.
billing::PrintOptions saleOptions(const CardState& c) {
  billing::PrintOptions o;
  o.title = c.TITRE_CLIENT.str();
  o.ticketLines = false;
  return o;
}

// What a print computed: a sheet per part, the last part's print lines, and the sale's buffer
// with the last part's VAT totals and rates.
struct PrintRun {
  std::vector<billing::InvoiceSheet> sheets;
  std::vector<billing::PrintLine> lastLines;
  data::ResaRecord last{};
  std::string failure;  // the table's reason when the lines or payments could not be read
};

// The sale's lines or payments could not be read: an invoice without them is never printed.
std::string notPrepared(const PrintRun& run) {
  return "La facture n'a pas pu être préparée : " + run.failure + ". Rien n'a été imprimé.";
}
SaleEnd unreadable(SaleHost& host, const PrintRun& run) {
  host.message(notPrepared(run));
  return SaleEnd::NotWritten;
}

PrintRun computeRun(Tables& t, SaleHost& host, const billing::PrintOptions& print, bool situation) {
  PrintRun run;
  refreshTotals(t, host);
  const bool extras = host.card().NB_EXTRAS > 0;
  for (billing::InvoicePart part : {billing::InvoicePart::Base, billing::InvoicePart::Extras}) {
    if (part == billing::InvoicePart::Extras && !extras) break;
    billing::SheetOptions o;
    o.part = part;
    o.print = print;
    o.situation = situation;
    run.sheets.push_back(billing::invoiceSheet(t, o));
    auto lines = billing::printLinesOf(t, part, print);
    if (!lines || !billing::computeVatTotals(t, part)) {
      run.failure = platform::core::errorText();
      return run;
    }
    run.lastLines = std::move(*lines);
  }
  billing::setRatesAndTitle(t, print);
  run.last = t.RESA.rec;
  return run;
}

// The last part's VAT totals, rates and title put into the sale's buffer.
void takeVat(data::ResaRecord& res, const data::ResaRecord& last) {
  res.TOT_TVA1 = last.TOT_TVA1.value();
  res.TOT_TVA2 = last.TOT_TVA2.value();
  res.TOT_TVA3 = last.TOT_TVA3.value();
  res.TOT_TVA4 = last.TOT_TVA4.value();
  res.TOT_TVA5 = last.TOT_TVA5.value();
  res.TAUX1 = last.TAUX1.value();
  res.TAUX2 = last.TAUX2.value();
  res.TAUX3 = last.TAUX3.value();
  res.TAUX4 = last.TAUX4.value();
  res.TAUX5 = last.TAUX5.value();
  res.TITRE = last.TITRE;
}

// Prints every sheet after IMP_FAC and MAG:NUM_RESA were written for the other programs.
void printAll(Tables& t, SaleHost& host, const PrintRun& run, bool forcePreview) {
  billing::writePrintLines(t, t.RESA.rec.NUM_RESA, run.lastLines);
  billing::noteReservationPrinted(t);
  billing::InvoiceForm form = billing::invoiceForm(t.HOTEL.rec);
  if (forcePreview) form.preview = true;
  for (const billing::InvoiceSheet& s : run.sheets) host.printInvoice(s, form);
}

// What a print leaves on the sale, written over the stored sale inside one change: the whole
// sale's amounts, the last part's VAT totals, rates and title, and for the situation the sale
// pre-billed.
SaleEnd keepPrinted(Tables& t, SaleHost& host, const data::ResaRecord& last, bool prebill) {
  auto& res = t.RESA.rec;
  const data::ResaRecord before = res;
  Transaction change({&t.RESA});
  if (!change.started()) return notWritten(t, change, before, host);
  if (const SaleEnd e = checkStored(t, change, host); e != SaleEnd::Done) return e;
  storeWholeAmounts(res, host.card());
  takeVat(res, last);
  if (prebill) res.PREFACTURE = 1;
  if (!t.RESA.put() || !change.commit()) return notWritten(t, change, before, host);
  return SaleEnd::Done;
}

// The tourist tax of a situation: the sale's own adults never count (it has no room), so only
// the persons of its rooming lines make a line; a line of no quantity is not kept.
void touristTax(Tables& t) {
  TAXE_SEJOUR_DEPART(t, TaxLineForm::Departure);
  const uint32_t article = t.HOTEL.rec.TAXE_SEJOUR;
  if (article == 0) return;
  auto& pr2 = t.PRESTATIONS2;
  std::vector<long long> empty;
  walkRows(pr2, pr2.KeyRESA, &data::PrestationsRecord::NUM_RESA, t.RESA.rec.NUM_RESA, [&] {
    if (pr2.rec.CODE_ARTICLE == article && pr2.rec.QT_ARTICLE == 0) empty.push_back(pr2.position());
    return true;
  });
  for (long long pos : empty)
    if (pr2.getPosition(pos)) pr2.remove();
}

// The payments of the departure, part by part, until the balance is paid; the debtor account
// (or a dialog closed without a choice) on either part ends the collection, the balance left.
void collectPayments(Tables& t, SaleHost& host) {
  CardState& c = host.card();
  bool base = true;
  while (c.SOLDE.value().sign() > 0) {
    refreshTotals(t, host);
    bool extra = false;
    SaleHost::PaymentChoice pay;
    if (c.NB_EXTRAS > 0) {
      const bool baseOpen = c.SOLDE_BASE.value().sign() > 0, extraOpen = c.SOLDE_EXTRA.value().sign() > 0;
      if (!baseOpen || !extraOpen) base = baseOpen || !extraOpen;
      else base = host.choosePart(base);
      extra = !base;
      pay = host.selectPayment(extra, extra ? c.SOLDE_EXTRA.value() : c.SOLDE_BASE.value());
    } else {
      pay = host.selectPayment(false, c.SOLDE_BASE.value());
    }
    if (pay.mode == 0) return;
    if (pay.amount.isZero()) continue;
    const auto mode = billing::findPaymentMode(t, pay.mode);
    if (!mode) continue;  // gone meanwhile: the dialog is shown again
    if (!billing::AJOUTE_REGLEMENT(t, {*mode, pay.amount, extra, false})) {
      host.message("Le règlement n'a pas pu être enregistré : " + platform::core::errorText());
      return;
    }
    refreshTotals(t, host);
  }
}

}  // namespace

void refreshTotals(Tables& t, SaleHost& host) {
  readStayTotals(t, t.RESA.rec.NUM_RESA, host.card());
  host.refresh();
}

// ------------------------------------------------------------------------------ Opening

Creation createSale(Tables& t, const data::Globals& g) {
  Creation answer;
  auto& res = t.RESA.rec;
  Transaction change({&t.RESA});
  if (!change.started()) {
    answer.error = platform::core::errorText();
    return answer;
  }
  t.RESA.clearBuffer();
  res.NUM_CHAMBRE = 0;
  res.NUM_CLIENT = kPassThroughClient;
  res.NUM_CLIENT_FACT = kPassThroughClient;
  res.NOM_CLIENT = kPassThroughName;
  res.NOM_CLIENT_FACT = kPassThroughName;
  if (roomExists(t, g.GLOBAL_NUM_CHAMBRE) && roomTypeExists(t, t.CHAMBRES.rec.TYPE_CHAMBRE)) {
    res.TYPE_CHAMBRE = t.TYPE_CHAMBRE.rec.CODE;
    res.NB_ADULTES = capacity(t.TYPE_CHAMBRE.rec);
  }
  if (countryExists(t, "FR")) res.CODE_PAYS_GROUPE = "FR";
  res.DATE_RESA = today();
  res.HEURE_RESA = platform::core::clockNow();
  res.HEURE_AR = platform::core::timeValue(11, 0);
  if (g.GLOBAL_DATE_ARRIVEE != 0 && g.GLOBAL_DATE_DEPART != 0) {
    res.DATE_DEBUT = g.GLOBAL_DATE_ARRIVEE;
    res.DATE_FIN =
        g.GLOBAL_DATE_DEPART == g.GLOBAL_DATE_ARRIVEE ? g.GLOBAL_DATE_ARRIVEE + 1 : g.GLOBAL_DATE_DEPART.v;
  } else {
    res.DATE_DEBUT = today();
    res.DATE_FIN = today() + 1;
  }
  res.NOMBRE_NUIT = stayNights(res);
  // The number is read inside the change, which holds RESA's write lock: another workstation's
  // number cannot come between; one taken all the same is skipped to the next.
  uint32_t number = highestNumber(t) + 1;
  for (int attempt = 0; attempt < card::kNumberRetries; ++attempt, ++number) {
    res.NUM_RESA = number;
    if (t.RESA.add()) {
      answer.added = change.commit();
      if (!answer.added) answer.error = platform::core::errorText();
      return answer;
    }
    if (platform::core::errorCode() != platform::core::Err::DuplicateKey) break;
  }
  answer.error = platform::core::errorText();
  change.rollback();
  return answer;
}

bool openSale(Tables& t, uint32_t number, uint32_t room, CardState& card) {
  auto& resa = t.RESA;
  resa.clearBuffer();
  resa.rec.NUM_RESA = number;
  if (number == 0 || !resa.get(resa.KeyNUM_RESA)) return false;
  auto& res = resa.rec;
  if (res.TYPE_CHAMBRE.empty() && roomExists(t, room) && roomTypeExists(t, t.CHAMBRES.rec.TYPE_CHAMBRE))
    res.TYPE_CHAMBRE = t.TYPE_CHAMBRE.rec.CODE;
  if (res.NUM_CLIENT_FACT != 0 && clientExists(t, res.NUM_CLIENT_FACT)) {
    res.NOM_CLIENT_FACT = t.CLIENTS.rec.NOM_CLI.view();
    card.TITRE_CLIENT_FACT = t.CLIENTS.rec.TITRE;
  }
  return true;
}

Opening openCounterSale(Tables& t, const data::Globals& g, CardState& card) {
  Opening out;
  if (t.HOTEL.setStart(-1)) t.HOTEL.next();
  if (t.MAGASIN.setStart(-1)) t.MAGASIN.next();
  if (g.GLOBAL_NUM_RESA != 0) {
    out.found = openSale(t, g.GLOBAL_NUM_RESA, g.GLOBAL_NUM_CHAMBRE, card);
    return out;
  }
  out.creation = createSale(t, g);
  out.created = out.creation.added;
  out.found = out.creation.added;
  if (out.created) openSale(t, t.RESA.rec.NUM_RESA, g.GLOBAL_NUM_CHAMBRE, card);
  return out;
}

bool discardUntouched(Tables& t) {
  auto& res = t.RESA.rec;
  Transaction change({&t.RESA, &t.PRESTATIONS, &t.PRE_REGL, &t.ROOMING});
  if (!change.started()) return false;
  const long long pos = t.RESA.position();
  // The sale as stored now: another workstation may have added to it.
  if (pos == 0 || !t.RESA.getPosition(pos)) return false;
  const uint32_t number = res.NUM_RESA;
  const bool untouched =
      res.ETAT == 0 && res.PREFACTURE == 0 && res.REF_FACTURE.empty() &&
      !hasRows(t.PRESTATIONS2, t.PRESTATIONS2.KeyRESA, &data::PrestationsRecord::NUM_RESA, number) &&
      !holdsPayments(t, number) &&
      !hasRows(t.ROOMING2, t.ROOMING2.KeyNUM_RESA, &data::RoomingRecord::NUM_RESA, number);
  if (!untouched || !t.RESA.remove() || !change.commit()) {
    change.rollback();
    return false;
  }
  return true;
}

// ------------------------------------------------------------------------------ Buttons

SaleEnd validateSale(Tables& t, SaleHost& host) {
  auto& res = t.RESA.rec;
  const data::ResaRecord before = res;
  Transaction change({&t.RESA, &t.CLIENTS});
  if (!change.started()) return notWritten(t, change, before, host);
  if (const SaleEnd e = checkStored(t, change, host); e != SaleEnd::Done) return e;
  platform::tables::DecimalField<5, 2> due{}, received{};
  walkRows(t.PRESTATIONS2, t.PRESTATIONS2.KeyRESA, &data::PrestationsRecord::NUM_RESA, res.NUM_RESA, [&] {
    due = due.value() + t.PRESTATIONS2.rec.MONTANT_ARTICLE.value();
    return true;
  });
  walkRows(t.PRE_REGL2, t.PRE_REGL2.KeyNUM_RESA, &data::PreReglRecord::NUM_RESA, res.NUM_RESA, [&] {
    received = received.value() + t.PRE_REGL2.rec.MONTANT_RECU.value();
    return true;
  });
  res.MT_DU = due.value();
  res.MT_RECU = received.value();
  res.MT_SOLDE = due.value() - received.value();
  bool ok = t.RESA.put();
  // The pass-through client, when it is missing (one holding the reference "CA" stays as it is).
  if (ok && !clientExists(t, kPassThroughClient)) {
    auto& cli = t.CLIENTS;
    cli.clearBuffer();
    cli.rec.NUM_CLI = static_cast<int32_t>(kPassThroughClient);
    cli.rec.REF_CLI = "CA";
    cli.rec.TITRE = "*";
    cli.rec.NOM_CLI = kPassThroughName;
    cli.rec.NOM2_CLI = kPassThroughName;
    if (!cli.add() && platform::core::errorCode() != platform::core::Err::DuplicateKey) ok = false;
  }
  if (!ok || !change.commit()) return notWritten(t, change, before, host);
  host.close();
  return SaleEnd::Done;
}

StepBack stepBackSale(Tables& t, SaleHost& host) {
  auto& res = t.RESA.rec;
  const uint8_t state = res.ETAT;
  if (state == 0) {
    if (!host.confirm()) return StepBack::Refused;
  } else if (state == 3 && res.TRANSFERT == 1) {
    return StepBack::Transferred;
  } else if (state > 4 || !host.confirmManagerPassword()) {
    return StepBack::Refused;
  }
  const data::ResaRecord before = res;
  Transaction change({&t.RESA, &t.PRESTATIONS, &t.ROOMING, &t.PRE_REGL});
  if (!change.started()) {
    notWritten(t, change, before, host);
    return StepBack::Failed;
  }
  switch (checkStored(t, change, host)) {
    case SaleEnd::Changed: return StepBack::Changed;
    case SaleEnd::Gone: return StepBack::Gone;
    default: break;
  }
  bool ok = true;
  switch (state) {
    case 0:
      // A sale holding payments is never deleted: its payments go one by one first.
      if (holdsPayments(t, res.NUM_RESA)) {
        change.rollback();
        host.message(kKeptPayments);
        return StepBack::KeptPayments;
      }
      ok = removeRows(t.ROOMING2, t.ROOMING2.KeyNUM_RESA, &data::RoomingRecord::NUM_RESA, res.NUM_RESA) &&
           removeRows(t.PRESTATIONS2, t.PRESTATIONS2.KeyRESA, &data::PrestationsRecord::NUM_RESA,
                      res.NUM_RESA) &&
           t.RESA.remove();
      break;
    case 1:
      res.TYPE_CONFIRMATION = 0;
      res.ETAT = 0;
      break;
    case 2:  // lines and payments stay: the payments go one by one, behind the password
      res.ETAT = 1;
      res.ARRHES_RECU = 0;
      res.ARRHES_CONSERVE = 0;
      break;
    case 3: res.ETAT = 0; break;  // billed again by the next departure, with its reference
    case 4: res.ETAT = 3; break;
  }
  if (state != 0) ok = t.RESA.put();
  if (!ok || !change.commit()) {
    notWritten(t, change, before, host);
    return StepBack::Failed;
  }
  if (state == 0) {
    host.close();
    return StepBack::Deleted;
  }
  return StepBack::Stepped;
}

SaleEnd departSale(Tables& t, SaleHost& host) {
  auto& res = t.RESA.rec;
  if (!billableConfirmed(res, host)) return SaleEnd::Refused;
  refreshTotals(t, host);
  CardState& c = host.card();
  if (c.SOLDE.value().sign() < 0) host.warn(kTooMuchPaid);
  if (c.SOLDE.value().sign() > 0) {
    collectPayments(t, host);
    refreshTotals(t, host);
    if (!host.confirm()) return SaleEnd::Refused;  // the payments taken stay
  }
  refreshTotals(t, host);
  const bool nothingToInvoice = c.NB_PRESTATIONS == 0 && c.NB_REGLEMENTS == 0;
  const billing::PrintOptions print = saleOptions(c);

  const data::ResaRecord before = res;
  Transaction change({&t.RESA, &t.HOTEL2});
  if (!change.started()) return notWritten(t, change, before, host);
  if (const SaleEnd e = checkStored(t, change, host); e != SaleEnd::Done) return e;
  res.PREFACTURE = 1;
  if (isPrincipal(res)) res.ETAT = 3;
  // The reference is taken once, from the invoice counter; a sale billed again keeps it.
  bool ok = true;
  if (nothingToInvoice) res.TRANSFERT = 1;
  else ok = billing::REFERENCE_FACTURE(t);
  storeWholeAmounts(res, c);
  ok = ok && billing::computeVatTotals(t, c.NB_EXTRAS > 0 ? billing::InvoicePart::Extras : billing::InvoicePart::Base);
  if (ok) billing::setRatesAndTitle(t, print);
  if (!ok || !t.RESA.put() || !change.commit()) return notWritten(t, change, before, host);
  host.enableBilling();

  if (!nothingToInvoice) {
    const PrintRun run = computeRun(t, host, print, /*situation=*/false);
    // computeRun leaves the last part's values in the buffer, as they were just stored.
    if (run.failure.empty()) printAll(t, host, run, /*forcePreview=*/false);
    else host.message(notPrepared(run) + " La vente est facturée ; sa facture peut être réimprimée.");
  }
  refreshTotals(t, host);
  return SaleEnd::Done;
}

SaleEnd printSituation(Tables& t, SaleHost& host) {
  auto& res = t.RESA.rec;
  if (!billableConfirmed(res, host)) return SaleEnd::Refused;
  refreshTotals(t, host);
  const billing::PrintOptions print = saleOptions(host.card());
  const data::ResaRecord before = res;
  DeferredWarnings deferred(host);
  PrintRun run;
  {
    // The sale as if it ended today, computed inside a change that is then given up.
    Transaction aside({&t.RESA, &t.PRESTATIONS});
    if (!aside.started()) return notWritten(t, aside, before, host);
    if (const SaleEnd e = checkStored(t, aside, host); e != SaleEnd::Done) return e;
    if (today() < res.DATE_FIN && isPrincipal(res)) {
      res.DATE_FIN = today();
      res.NOMBRE_NUIT = stayNights(res);
      t.RESA.put();
      if (!letByPeriods(t)) RECALCUL_FORFAIT(t, deferred, Card::CounterSale);
    }
    AJUSTE_CHANGEMENT_SAISON(t, deferred, Card::CounterSale);
    touristTax(t);
    run = computeRun(t, host, print, /*situation=*/true);
    aside.rollback();
  }
  // The buffer and the record's version as stored: what the aside wrote is gone.
  res = before;
  if (t.RESA.position() != 0) t.RESA.getPosition(t.RESA.position());
  refreshTotals(t, host);
  if (!run.failure.empty()) return unreadable(host, run);
  const SaleEnd kept = keepPrinted(t, host, run.last, /*prebill=*/true);
  if (kept != SaleEnd::Done) return kept;
  host.enableBilling();
  deferred.replay();
  printAll(t, host, run, /*forcePreview=*/false);
  refreshTotals(t, host);
  return SaleEnd::Done;
}

SaleEnd reprintSale(Tables& t, SaleHost& host) {
  auto& res = t.RESA.rec;
  // Only a billed sale has invoices to print again.
  if (res.ETAT != 3) {
    host.beep();
    return SaleEnd::Refused;
  }
  if (!host.confirm()) return SaleEnd::Refused;
  const data::ResaRecord before = res;
  const PrintRun run = computeRun(t, host, saleOptions(host.card()), /*situation=*/false);
  res = before;
  if (!run.failure.empty()) {
    refreshTotals(t, host);
    return unreadable(host, run);
  }
  const SaleEnd kept = keepPrinted(t, host, run.last, /*prebill=*/false);
  if (kept != SaleEnd::Done) return kept;
  printAll(t, host, run, /*forcePreview=*/true);
  refreshTotals(t, host);
  return SaleEnd::Done;
}

}  // namespace reservation::counter_sale
