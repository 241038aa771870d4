/*
 * Decides which reservations the deposits list shows on each tab and changes a reservation's
 * deposit state. Reading walks RESA once, tests each record with showsOn and copies the matching
 * ones into ListedDeposit rows, which putListed can write back to a record. The two commands share
 * one path: start a transaction, read the reservation afresh by number, set its fields, put and
 * commit. They all work through RESA's single buffer, so each read or command replaces what it
 * held.
 */
#include "lists/deposits/deposit_tabs.h"

#include "platform/core/errors.h"
#include "platform/core/text.h"
#include "platform/tables/transaction.h"
#include "reservation/billing/payments.h"

namespace lists::deposits {

// The order matters: depositTab indexes this array with number - 1.
const std::array<DepositTab, kDepositTabCount> kDepositTabs = {{
    {1, "LISTE DES ARRHES NON RECU", "(RES:MONTANT_ARRHES <> 0 AND RES:ARRHES_RECU = 0)"},
    {2, "ARRHES DATE DEPASSEE",
     "(RES:MONTANT_ARRHES <> 0 AND RES:DATE_LIMITE_ARRHES < TODAY()  AND RES:DATE_LIMITE_ARRHES <> 0 AND "
     "RES:ARRHES_RECU = 0)"},
    {3, "LISTE DES ARRHES RECU",
     "(RES:MONTANT_ARRHES <> 0 AND RES:ARRHES_RECU = 1 AND RES:DATE_RESA >= DATE_ARRHES_RECU)"},
    {4, "LISTE DES ARRHES CONSERVES", "(RES:MONTANT_ARRHES <> 0  AND RES:ARRHES_CONSERVE = 1)"},
}};

const DepositTab& depositTab(int number) {
  return number >= 1 && number <= kDepositTabCount ? kDepositTabs[static_cast<size_t>(number - 1)]
                                                   : kDepositTabs[0];
}

// A zero amount keeps a reservation off every tab. Tabs can overlap: an unpaid deposit on a stay
// not cancelled, with yesterday as its deadline, shows on both tab 1 and tab 2.
bool showsOn(int tab, const data::ResaRecord& r, DayNumber today, DayNumber since) {
  if (r.MONTANT_ARRHES.value().sign() == 0) return false;
  switch (depositTab(tab).number) {
    // A deadline of today is not yet overdue. 0 means no deadline; without that test an undated
    // deposit would count as overdue.
    case 2: return r.DATE_LIMITE_ARRHES < today && r.DATE_LIMITE_ARRHES != 0 && r.ARRHES_RECU == 0;
    // The date compared with `since` is DATE_RESA, the booking date, not a date of receipt.
    case 3: return r.ARRHES_RECU == 1 && r.DATE_RESA >= since;
    case 4: return r.ARRHES_CONSERVE == 1;
    default: return r.ARRHES_RECU == 0 && r.ETAT != 4;  // a cancelled stay awaits no deposit
  }
}

std::vector<ListedDeposit> readDepositTab(data::Tables& t, int tab, DayNumber today, DayNumber since) {
  std::vector<ListedDeposit> rows;
  auto& resa = t.RESA;
  if (!resa.setStart(resa.KeyDERNIER_NUM)) return rows;
  while (resa.next()) {
    const auto& r = resa.rec;
    if (!showsOn(tab, r, today, since)) continue;
    ListedDeposit l;
    l.position = resa.position();
    l.number = r.NUM_RESA;
    l.room = r.NUM_CHAMBRE;
    l.booked = r.DATE_RESA;
    l.arrival = r.DATE_DEBUT;
    l.end = r.DATE_FIN;
    l.deadline = r.DATE_LIMITE_ARRHES;
    l.received = r.ARRHES_RECU;
    l.retained = r.ARRHES_CONSERVE;
    l.billingName = r.NOM_CLIENT_FACT;
    l.amount = r.MONTANT_ARRHES;
    rows.push_back(l);
  }
  return rows;
}

// Sets only the listed columns; the record's other fields keep what they held, so a caller that
// needs them must read the reservation again.
void putListed(const ListedDeposit& l, data::ResaRecord& r) {
  r.NUM_RESA = l.number;
  r.NUM_CHAMBRE = l.room;
  r.DATE_RESA = l.booked;
  r.DATE_DEBUT = l.arrival;
  r.DATE_FIN = l.end;
  r.DATE_LIMITE_ARRHES = l.deadline;
  r.ARRHES_RECU = l.received;
  r.ARRHES_CONSERVE = l.retained;
  r.NOM_CLIENT_FACT = l.billingName;
  r.MONTANT_ARRHES = l.amount;
}

namespace {

DepositAnswer refused(std::string text) { return {false, std::move(text)}; }

bool readResa(data::Tables& t, uint32_t number) {
  t.RESA.clearBuffer();
  t.RESA.rec.NUM_RESA = number;
  return t.RESA.get(t.RESA.KeyNUM_RESA);
}

std::string notFound(uint32_t resa) { return "Réservation " + std::to_string(resa) + " introuvable"; }

}  // namespace

bool canReceive(const data::ResaRecord& r) {
  return r.MONTANT_ARRHES.value().sign() != 0 && r.ARRHES_RECU == 0;
}

DepositAnswer receiveDeposit(data::Tables& t, uint32_t number, const platform::core::Decimal& amount,
                             uint8_t mode) {
  // Looked up before the transaction, whose tables do not include MODEREGL. An unknown mode does
  // not stop the receipt: its code is stored, MODE_REGL is left empty and no payment row is added.
  const auto found = reservation::billing::findPaymentMode(t, mode);
  platform::tables::Transaction tx({&t.RESA, &t.PRE_REGL, &t.PRE_REGL2});
  if (!tx.started()) return refused("Arrhes non enregistrées : " + platform::core::errorText());
  if (!readResa(t, number)) return refused(notFound(number));
  auto& r = t.RESA.rec;
  // Tested on the record just read, as another station may have received the deposit meanwhile.
  // The empty answer means nothing done and nothing to show.
  if (!canReceive(r)) return {};
  r.ARRHES_CONSERVE = 0;
  r.ARRHES_RECU = 1;
  if (r.ETAT == 0) r.ETAT = 1;
  r.MONTANT_ARRHES = amount;
  r.CODE_REGL = mode;
  r.MODE_REGL = found ? platform::core::leftChars(platform::core::trimRight(found->designation), 20)
                      : std::string_view();
  bool ok = t.RESA.put();
  if (ok && found) {
    reservation::billing::PaymentMode m = *found;
    m.designation = std::string(platform::core::trimRight(m.designation));
    ok = reservation::billing::AJOUTE_REGLEMENT(t, {.mode = m,
                                                    .amount = r.MONTANT_ARRHES.value(),
                                                    .deposit = true});
  }
  // A failed put, payment row or commit ends in the same refusal; done is true only after the
  // commit.
  if (!ok || !tx.commit()) return refused("Arrhes non enregistrées : " + platform::core::errorText());
  return {true, {}};
}

DepositAnswer takeBackDeposit(data::Tables& t, uint32_t number) {
  platform::tables::Transaction tx({&t.RESA});
  if (!tx.started()) return refused("Arrhes non modifiées : " + platform::core::errorText());
  if (!readResa(t, number)) return refused(notFound(number));
  t.RESA.rec.ARRHES_CONSERVE = 0;
  t.RESA.rec.ARRHES_RECU = 0;
  if (!t.RESA.put() || !tx.commit()) return refused("Arrhes non modifiées : " + platform::core::errorText());
  return {true, {}};
}

}  // namespace lists::deposits
