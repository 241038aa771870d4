/*
 * Adds up a stay's charges, payments and rooming lines in three separate accumulators, then copies
 * their results into the card. The rows come either from spans or from a walk of the alias tables,
 * and both routes end in the same order. The balances come last because they are computed from the
 * totals already stored in the card, not from the accumulators.
 */
#include "reservation/card/stay_totals.h"

#include "data/tables.h"
#include "reservation/pricing/charge_line.h"

namespace reservation {

namespace {

// The part of a flag: 0 the base part, 1 the extras, any other value neither.
template <class Field>
void addToPart(uint8_t extra, const platform::core::Decimal& amount, Field& base, Field& extras) {
  // Lines of 80 with flag 0, 12.50 with flag 1 and 5 with flag 2 give a total of 97.50 but parts
  // of 80 and 12.50, so the parts need not add up to the total.
  if (extra == 0) base += amount;
  else if (extra == 1) extras += amount;
}

}  // namespace

void ChargeTotals::add(const data::PrestationsRecord& line) {
  if (isCopiedLine(line)) return;  // billed with the first part of a room change
  const platform::core::Decimal amount = line.MONTANT_ARTICLE;
  due += amount;
  addToPart(line.EXTRA, amount, dueBase, dueExtra);
  ++lines;
  if (line.EXTRA == 1) ++extras;
}

void ChargeTotals::storeInto(CardState& card) const {
  card.TOTAL_DU = due;
  card.DU_BASE = dueBase;
  card.DU_EXTRA = dueExtra;
  card.NB_PRESTATIONS = lines;
  card.NB_EXTRAS = extras;
}

void PaymentTotals::add(const data::PreReglRecord& payment) {
  const platform::core::Decimal amount = payment.MONTANT_RECU;
  received += amount;
  addToPart(payment.EXTRA, amount, receivedBase, receivedExtra);
  ++payments;
}

void PaymentTotals::storeInto(CardState& card) const {
  card.TOTAL_RECU = received;
  card.RECU_BASE = receivedBase;
  card.RECU_EXTRA = receivedExtra;
  card.NB_REGLEMENTS = payments;
}

void RoomingTotals::add(const data::RoomingRecord& row) {
  adults += row.NB_ADULTE;
  children += row.NB_ENFANT;
  ++rows;
}

void RoomingTotals::storeInto(CardState& card) const {
  card.LOC_ADULTES = adults;
  card.LOC_ENFANTS = children;
  card.NB_ROOMING = rows;
}

void storeBalances(CardState& card) {
  // Goes negative when more was received than is due: 97.50 due and 100 received give -2.50.
  card.SOLDE = card.TOTAL_DU.value() - card.TOTAL_RECU.value();
  card.SOLDE_BASE = card.DU_BASE.value() - card.RECU_BASE.value();
  card.SOLDE_EXTRA = card.DU_EXTRA.value() - card.RECU_EXTRA.value();
}

void computeStayTotals(CardState& card, std::span<const data::PrestationsRecord> charges,
                       std::span<const data::PreReglRecord> payments,
                       std::span<const data::RoomingRecord> rooming) {
  ChargeTotals c;
  for (const auto& line : charges) c.add(line);
  PaymentTotals p;
  for (const auto& payment : payments) p.add(payment);
  RoomingTotals r;
  for (const auto& row : rooming) r.add(row);
  c.storeInto(card);
  p.storeInto(card);
  r.storeInto(card);
  storeBalances(card);
}

void readStayTotals(data::Tables& t, uint32_t resa, CardState& card) {
  // The accumulators start at zero, and a table where no position can be set adds nothing, so the
  // card then shows 0 for that share instead of an earlier stay's figures.
  ChargeTotals c;
  auto& pr2 = t.PRESTATIONS2;
  pr2.rec.NUM_RESA = resa;
  if (pr2.set(pr2.KeyRESA))
    while (pr2.next() && pr2.rec.NUM_RESA == resa) c.add(pr2.rec);
  PaymentTotals p;
  auto& pg2 = t.PRE_REGL2;
  pg2.rec.NUM_RESA = resa;
  if (pg2.set(pg2.KeyNUM_RESA))
    while (pg2.next() && pg2.rec.NUM_RESA == resa) p.add(pg2.rec);
  RoomingTotals r;
  auto& ro2 = t.ROOMING2;
  ro2.rec.NUM_RESA = resa;
  if (ro2.set(ro2.KeyNUM_RESA))
    while (ro2.next() && ro2.rec.NUM_RESA == resa) r.add(ro2.rec);
  // Nothing reaches the card until the three walks are over.
  c.storeInto(card);
  p.storeInto(card);
  r.storeInto(card);
  storeBalances(card);
}

}  // namespace reservation
