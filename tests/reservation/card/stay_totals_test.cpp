/*
 * Turns lists of charges, payments and rooming rows into card totals and compares them, as text,
 * with the amounts expected. Each case of the table is plain data: computed() builds the records,
 * puts them through computeStayTotals over a card holding old values, and the test reads the
 * result field by field. The EXTRA flag splits amounts into a base part (0) and an extra part (1),
 * and a balance is the amount due less the amount received. The last test uses the charges'
 * accumulator alone, followed by storeBalances, to show that one list can refill without the
 * other.
 */
#include "reservation/card/stay_totals.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using platform::core::Decimal;
using reservation::CardState;

// The amount is text so that it reaches the record as an exact decimal, with no binary rounding.
// Without a flag the charge belongs to the base part.
struct Charge {
  const char* amount;
  uint8_t extra = 0;
};
struct Payment {
  const char* amount;
  uint8_t extra = 0;
};
struct Rooming {
  uint8_t adults, children;
};

// What the card shows, as text with two places.
struct Expected {
  const char* due;
  const char* dueBase;
  const char* dueExtra;
  const char* received;
  const char* receivedBase;
  const char* receivedExtra;
  const char* balance;
  const char* balanceBase;
  const char* balanceExtra;
  uint32_t lines, extras, payments;
  // These have defaults so that a case without a rooming list can end at the payments' count.
  int32_t adults = 0, children = 0;
  uint32_t roomingRows = 0;
};

struct Case {
  const char* name;
  std::vector<Charge> charges;
  std::vector<Payment> payments;
  std::vector<Rooming> rooming;
  Expected want;
};

// Two fixed places make the comparison cover sign and rounding too, as in "-0.02".
std::string text(const platform::tables::DecimalField<5, 2>& f) { return f.value().toString(2); }

CardState computed(const Case& c) {
  std::vector<data::PrestationsRecord> lines;
  for (const Charge& ch : c.charges) {
    data::PrestationsRecord r{};
    // The parse result is used unchecked, so an amount in the table must be valid decimal text.
    r.MONTANT_ARTICLE = *Decimal::parse(ch.amount);
    r.EXTRA = ch.extra;
    lines.push_back(r);
  }
  std::vector<data::PreReglRecord> pays;
  for (const Payment& p : c.payments) {
    data::PreReglRecord r{};
    r.MONTANT_RECU = *Decimal::parse(p.amount);
    r.EXTRA = p.extra;
    pays.push_back(r);
  }
  std::vector<data::RoomingRecord> rows;
  for (const Rooming& ro : c.rooming) {
    data::RoomingRecord r{};
    r.NB_ADULTE = ro.adults;
    r.NB_ENFANT = ro.children;
    rows.push_back(r);
  }
  // Values of an earlier refill, all replaced.
  CardState card{};
  // The "nothing yet" case expects 0.00 where 999 stood: the totals are assigned, not added to
  // what the card holds, even when a list is empty.
  card.TOTAL_DU = 999;
  card.SOLDE_EXTRA = 5;
  card.NB_REGLEMENTS = 7;
  card.LOC_ADULTES = 3;
  reservation::computeStayTotals(card, lines, pays, rows);
  return card;
}

TEST(StayTotals, TotalsBalancesAndCountersOfAStay) {
  // Two cases need their arithmetic. With flags 2 and 1, 10.00 + 5.00 gives a total of 15.00 but
  // parts of 0.00 and 5.00, so the parts need not add up to the total. With payments of 0.005,
  // 0.005 and 0.004 the running total goes 0.01, then 0.015 kept as 0.02, then 0.024 kept as 0.02;
  // rounding only the final sum 0.014 would give 0.01.
  const std::vector<Case> cases = {
      {"nothing yet",
       {},
       {},
       {},
       {"0.00", "0.00", "0.00", "0.00", "0.00", "0.00", "0.00", "0.00", "0.00", 0, 0, 0}},
      {"charges without payments: the balance is the amount due",
       {{"216.00"}, {"16.00"}, {"20.50", 1}},
       {},
       {},
       {"252.50", "232.00", "20.50", "0.00", "0.00", "0.00", "252.50", "232.00", "20.50", 3, 1, 0}},
      {"payments of both parts",
       {{"300.00"}, {"45.00", 1}},
       {{"100.00"}, {"200.00"}, {"45.00", 1}},
       {},
       {"345.00", "300.00", "45.00", "345.00", "300.00", "45.00", "0.00", "0.00", "0.00", 2, 1, 3}},
      {"a flag other than 0 or 1 counts in the total only",
       {{"10.00", 2}, {"5.00", 1}},
       {{"7.00", 9}},
       {},
       {"15.00", "0.00", "5.00", "7.00", "0.00", "0.00", "8.00", "0.00", "5.00", 2, 1, 1}},
      {"discounts and refunds are negative amounts",
       {{"100.00"}, {"-10.00"}},
       {{"120.00"}, {"-30.00"}},
       {},
       {"90.00", "90.00", "0.00", "90.00", "90.00", "0.00", "0.00", "0.00", "0.00", 2, 0, 2}},
      {"payments are kept with two places after each addition",
       {},
       {{"0.005"}, {"0.005"}, {"0.004", 1}},
       {},
       {"0.00", "0.00", "0.00", "0.02", "0.02", "0.00", "-0.02", "-0.02", "0.00", 0, 0, 3}},
      {"the persons and lines of the rooming list",
       {},
       {},
       {{2, 1}, {1, 0}, {3, 2}},
       {"0.00", "0.00", "0.00", "0.00", "0.00", "0.00", "0.00", "0.00", "0.00", 0, 0, 0, 6, 3, 3}},
  };
  for (const Case& c : cases) {
    // The checks below do not stop at a failure, so the trace tells which case a wrong field
    // belongs to.
    SCOPED_TRACE(c.name);
    const CardState card = computed(c);
    const Expected& w = c.want;
    EXPECT_EQ(text(card.TOTAL_DU), w.due);
    EXPECT_EQ(text(card.DU_BASE), w.dueBase);
    EXPECT_EQ(text(card.DU_EXTRA), w.dueExtra);
    EXPECT_EQ(text(card.TOTAL_RECU), w.received);
    EXPECT_EQ(text(card.RECU_BASE), w.receivedBase);
    EXPECT_EQ(text(card.RECU_EXTRA), w.receivedExtra);
    EXPECT_EQ(text(card.SOLDE), w.balance);
    EXPECT_EQ(text(card.SOLDE_BASE), w.balanceBase);
    EXPECT_EQ(text(card.SOLDE_EXTRA), w.balanceExtra);
    EXPECT_EQ(card.NB_PRESTATIONS, w.lines);
    EXPECT_EQ(card.NB_EXTRAS, w.extras);
    EXPECT_EQ(card.NB_REGLEMENTS, w.payments);
    EXPECT_EQ(card.LOC_ADULTES, w.adults);
    EXPECT_EQ(card.LOC_ENFANTS, w.children);
    EXPECT_EQ(card.NB_ROOMING, w.roomingRows);
  }
}

// Each list stores its own share when it refills: the charges leave the payments' totals.
TEST(StayTotals, EachListStoresItsOwnShare) {
  CardState card{};
  // Stands for what an earlier refill of the payments left; the extra part received stays 0.00.
  card.TOTAL_RECU = 50;
  card.NB_REGLEMENTS = 1;
  reservation::ChargeTotals charges;
  data::PrestationsRecord line{};
  line.MONTANT_ARTICLE = 80;
  line.EXTRA = 1;
  charges.add(line);
  charges.storeInto(card);
  // The balances are derived from the stored totals, so this comes after storeInto: 80.00 - 50.00
  // = 30.00 in total, and 80.00 - 0.00 = 80.00 for the extra part.
  reservation::storeBalances(card);
  EXPECT_EQ(text(card.TOTAL_DU), "80.00");
  EXPECT_EQ(text(card.TOTAL_RECU), "50.00");
  EXPECT_EQ(card.NB_REGLEMENTS, 1u);
  EXPECT_EQ(text(card.SOLDE), "30.00");
  EXPECT_EQ(text(card.SOLDE_EXTRA), "80.00");
  // The line toggled back to the base part: the amount moves, the total stays.
  line.EXTRA = 0;
  // A fresh accumulator for the second pass: adding the line again to the first one would count it
  // twice, 160.00.
  reservation::ChargeTotals again;
  again.add(line);
  again.storeInto(card);
  EXPECT_EQ(text(card.TOTAL_DU), "80.00");
  EXPECT_EQ(text(card.DU_BASE), "80.00");
  EXPECT_EQ(text(card.DU_EXTRA), "0.00");
  EXPECT_EQ(card.NB_EXTRAS, 0u);
}

}  // namespace
