// The reservation list's rules without windows: the rows of each tab over a hotel with stays
// in every state, the tabs that ignore the period, and the period's rules.

#include "lists/reservation_list/reservation_tabs.h"

#include <gtest/gtest.h>

#include "lists/reservation_list/list_hotel.h"

namespace list_test {
namespace {

namespace rl = lists::reservation_list;

std::vector<uint32_t> numbers(const std::vector<rl::ListedResa>& rows) {
  std::vector<uint32_t> out;
  for (const auto& r : rows) out.push_back(r.number);
  return out;
}

TEST(ReservationTabs, EachTabShowsItsRowsInItsOrder) {
  invoicing_test::CaseHotel c;
  addListStays(c.hotel);
  const rl::TabValues june{day(2026, 6, 1), day(2026, 6, 15), day(2026, 6, 15), 710};
  for (int tab = 1; tab <= rl::kTabCount; ++tab) {
    SCOPED_TRACE(rl::resaTab(tab).caption);
    EXPECT_EQ(numbers(rl::readTab(c.hotel.t(), tab, june)), expectedTabs()[static_cast<size_t>(tab - 1)]);
  }
  // Until a client is chosen, "Client facturation" filters on billing client 0.
  EXPECT_TRUE(rl::readTab(c.hotel.t(), 10, {june.first, june.last, june.today, 0}).empty());
}

// Tabs 7, 8, 12, 13 and 14 ignore the period; a period from day 0 reads the whole order (the
// date keys leave out the reservations without that date).
TEST(ReservationTabs, ThePeriodMovesOnlyTheTabsThatTestIt) {
  invoicing_test::CaseHotel c;
  addListStays(c.hotel);
  const rl::TabValues july{day(2026, 7, 1), day(2026, 7, 31), day(2026, 6, 15), 710};
  for (int tab = 1; tab <= rl::kTabCount; ++tab) {
    SCOPED_TRACE(rl::resaTab(tab).caption);
    const auto rows = numbers(rl::readTab(c.hotel.t(), tab, july));
    if (rl::resaTab(tab).period == rl::PeriodTest::None)
      EXPECT_EQ(rows, expectedTabs()[static_cast<size_t>(tab - 1)]);
    else EXPECT_TRUE(rows.empty());
  }
  auto& r = c.hotel.t().RESA;
  r.clearBuffer();
  r.rec.NUM_RESA = 14;
  r.rec.ETAT = 1;
  ASSERT_TRUE(r.add());  // no dates at all
  EXPECT_EQ(numbers(rl::readTab(c.hotel.t(), 1, {0, day(2026, 6, 15), day(2026, 6, 15), 0})).front(), 14u);
  EXPECT_EQ(numbers(rl::readTab(c.hotel.t(), 12, {0, 0, day(2026, 6, 15), 0})).front(), 14u);
}

// The professional flag is read again at each reading: a client turned professional (or back)
// between two readings moves its stays at the next one; a flag other than 0 or 1 shows on
// neither "Facturées" nor "Facturées PRO".
TEST(ReservationTabs, AClientsFlagChangedBetweenTwoReadingsCountsAtTheNext) {
  invoicing_test::CaseHotel c;
  addListStays(c.hotel);
  const rl::TabValues june{day(2026, 6, 1), day(2026, 6, 15), day(2026, 6, 15), 710};
  auto read = [&](int tab) { return numbers(rl::readTab(c.hotel.t(), tab, june)); };
  using V = std::vector<uint32_t>;
  EXPECT_EQ(read(5), (V{3, 2}));
  auto flag = [&](uint32_t client, uint8_t prof) {
    auto& cli = c.hotel.t().CLIENTS;
    cli.clearBuffer();
    cli.rec.NUM_CLI = static_cast<int32_t>(client);
    ASSERT_TRUE(cli.get(cli.KeyNUM_CLI));
    cli.rec.PROF = prof;
    ASSERT_TRUE(cli.put());
  };
  flag(500, 1);
  flag(700, 0);
  flag(501, 2);
  EXPECT_EQ(read(2), (V{13, 12, 6, 1}));
  EXPECT_EQ(read(4), (V{11, 3, 2}));
  EXPECT_EQ(read(5), (V{1}));
}

TEST(ReservationTabs, ARowCarriesItsColumnsAndHiddenFields) {
  invoicing_test::CaseHotel c;
  addListStays(c.hotel);
  const auto rows = rl::readTab(c.hotel.t(), 14, {0, 0, day(2026, 6, 15), 0});
  const auto& nine = rows[4];
  ASSERT_EQ(nine.number, 9u);
  data::ResaRecord r{};
  rl::putListed(nine, r);
  EXPECT_EQ(r.NUM_CHAMBRE, 21u);
  EXPECT_EQ(r.TRANSFERT, 1);
  EXPECT_EQ(r.ETAT, 3);
  EXPECT_EQ(r.NOM_CLIENT.str(), "CLIENT 9");
  EXPECT_EQ(r.MT_DU.value().toString(2), "90.00");
  EXPECT_EQ(r.MT_SOLDE.value().toString(2), "10.00");
  c.hotel.t().RESA.getPosition(nine.position);
  EXPECT_EQ(c.hotel.t().RESA.rec.NUM_RESA, 9u);
}

TEST(ReservationTabs, ThePeriod) {
  using P = rl::Period;
  const DayNumber d = day(2026, 6, 15);
  EXPECT_EQ(rl::openingPeriod(d), (P{day(2026, 6, 1), d}));
  EXPECT_EQ(rl::startChanged({day(2026, 6, 20), d}), (P{day(2026, 6, 20), day(2026, 6, 20)}));
  EXPECT_EQ(rl::startChanged({day(2026, 6, 2), d}), (P{day(2026, 6, 2), d}));
  EXPECT_EQ(rl::endChanged({day(2026, 6, 2), day(2026, 5, 30)}), (P{day(2026, 5, 30), day(2026, 5, 30)}));
  EXPECT_EQ(rl::minus15(d), (P{day(2026, 5, 31), d}));
  EXPECT_EQ(rl::todayOnly(d), (P{d, d}));
  EXPECT_EQ(rl::plus15(d), (P{d, day(2026, 6, 30)}));
  // "Mois": the month's first day to 31 days on, one day into the next month after a 31-day
  // month, three or four after February.
  EXPECT_EQ(rl::month(day(2026, 7, 31)), (P{day(2026, 7, 1), day(2026, 8, 1)}));
  EXPECT_EQ(rl::month(day(2026, 2, 10)), (P{day(2026, 2, 1), day(2026, 3, 4)}));
  EXPECT_EQ(rl::month(day(2028, 2, 29)), (P{day(2028, 2, 1), day(2028, 3, 3)}));
  EXPECT_EQ(rl::cardOf(99999), "FICHE_CAISSE");
  EXPECT_EQ(rl::cardOf(500), "FICHE_RESA");
}

}  // namespace
}  // namespace list_test
