// Repricing in place of a stay's generated lines after the stay changed.

#include <algorithm>
#include <functional>
#include <tuple>

#include "reservation/pricing/stay_fixture.h"

namespace pricing_test {
namespace {

using reservation::Card;
using reservation::GENERE_PRESTATIONS_SEJOUR;
using reservation::RECALCUL_FORFAIT;

const DayNumber kArrival = day(2026, 6, 10);

struct RepriceCase {
  const char* name;
  std::function<void(StayFixture&)> setup;  // the stay is stored, in house, 3 nights
  std::vector<Line> want;
  size_t warnings = 0;
  Card card = Card::Reservation;
};

std::ostream& operator<<(std::ostream& os, const RepriceCase& c) { return os << c.name; }

void save(StayFixture& f) { ASSERT_TRUE(f.t.RESA.put()); }

const std::vector<RepriceCase>& repriceCases() {
  static const std::vector<RepriceCase> cases = {
      {"RoomLineForTheNewLength",
       [](StayFixture& f) {
         f.chargeLine(101, 3, "240.00", "N");
         f.resa().NOMBRE_NUIT = 5;
       },
       {{"N", 101, 5, "400.00"}}},
      {"RoomLineAtTheSpecialPrice",
       [](StayFixture& f) {
         f.chargeLine(101, 3, "240.00", "N");
         f.resa().TARIF_SPECIAL = dec("55");
       },
       {{"N", 101, 3, "165.00"}}},
      {"RoomLineOnARentalRoom",
       [](StayFixture& f) {
         f.resa().NUM_CHAMBRE = 20, f.resa().TYPE_CHAMBRE = "SEM", f.resa().NOMBRE_NUIT = 21;
         f.chargeLine(103, 14, "200.00", "N");
       },
       {{"N", 103, 21, "300.00"}}},
      {"ClientTariffOnTheRoomLine",
       [](StayFixture& f) {
         f.client(501, "DUPONT", false, "AGEN");
         f.clientTariff("AGEN", 101, "70");
         f.resa().NUM_CLIENT = 501;
         f.chargeLine(101, 3, "240.00", "N");
       },
       {{"N", 101, 3, "210.00"}}},
      {"RoomingFreeRoomBillsNothing",
       [](StayFixture& f) {
         f.rooming({.room = 15, .type = "DBL", .free = true, .tarif = "30"});
         f.chargeLine(101, 3, "240.00", "N", "", 15);
       },
       {{"N", 101, 3, "0.00"}}},
      {"RoomingSpecialPrice",
       [](StayFixture& f) {
         f.rooming({.room = 16, .type = "DBL", .tarif = "30"});
         f.chargeLine(101, 3, "240.00", "N", "", 16);
       },
       {{"N", 101, 3, "90.00"}}},
      {"RoomingLineWithoutItsRowIsLeft",
       [](StayFixture& f) {
         f.chargeLine(101, 3, "1.00", "N", "", 15);
         f.resa().NOMBRE_NUIT = 5;
       },
       {{"N", 101, 3, "1.00"}}},
      {"HandAddedRoomArticleIsNoRoomLine",
       [](StayFixture& f) {
         f.chargeLine(101, 1, "45.00");  // the room's article, added by hand
         f.chargeLine(101, 3, "240.00", "N");
         f.resa().NOMBRE_NUIT = 5;
       },
       {{"", 101, 1, "45.00"}, {"N", 101, 5, "400.00"}}},
      {"LinesOfOtherArticlesAreLeft",
       [](StayFixture& f) {
         f.chargeLine(900, 2, "7.00");
         f.chargeLine(102, 3, "9.00", "N");  // not the room type's article
         f.resa().NOMBRE_NUIT = 5;
       },
       {{"", 900, 2, "7.00"}, {"N", 102, 3, "9.00"}}},
      {"MovedStayOfTheSameArticleKeepsItsAmount",
       [](StayFixture& f) {
         f.resa().OLD_ARTICLE = 101, f.resa().OLD_NBJ = 2;
         f.chargeLine(101, 3, "123.45", "N");
       },
       {{"N", 101, 3, "123.45"}}},
      {"MovedStayOfAnotherArticleIsPricedForTheWholeStay",
       [](StayFixture& f) {
         f.resa().OLD_ARTICLE = 102, f.resa().OLD_NBJ = 2;
         f.chargeLine(101, 3, "240.00", "N");
       },
       {{"N", 101, 5, "400.00"}}},
      {"PerPersonPackageAfterTheAdultsChanged",
       [](StayFixture& f) {
         f.packageLine("PP", 101, {"0", "50"});
         f.resa().CODE_FORFAIT = "PP";
         f.chargeLine(101, 6, "300.00", "F", "PP");
         f.resa().NB_ADULTES = 3;
       },
       {{"F", 101, 9, "450.00"}}},
      {"OncePerStayPackage",
       [](StayFixture& f) {
         f.packageLine("MOIS", 101, {"0", "1500"});
         f.resa().CODE_FORFAIT = "MOIS";
         f.chargeLine(101, 3, "4500.00", "F", "MOIS");
       },
       {{"F", 101, 1, "1500.00"}}},
      {"DiscountPackage",
       [](StayFixture& f) {
         f.packageLine("REM", 101, {"0", "-10"});
         f.resa().CODE_FORFAIT = "REM";
         f.chargeLine(101, 3, "1.00", "F", "REM");
       },
       {{"F", 101, 3, "216.00"}}},
      {"RoomingPackageLines",
       [](StayFixture& f) {
         f.packageLine("PP", 101, {"0", "50"});
         f.rooming({.room = 15, .type = "DBL", .adults = 3, .package = "PP"});
         f.rooming({.room = 16, .type = "DBL", .package = "PP", .free = true});
         f.chargeLine(101, 3, "150.00", "F", "PP", 15);
         f.chargeLine(101, 3, "150.00", "F", "PP", 16);
       },
       {{"F", 101, 9, "450.00"}, {"F", 101, 6, "0.00"}}},
      {"ABandEmptiedWhileTheOtherHasChildren",
       [](StayFixture& f) {
         f.packageLine("DP", 101, {"0", "40"});
         f.resa().CODE_FORFAIT = "DP";
         f.chargeLine(101, 6, "120.00", "1", "DP");
         f.chargeLine(101, 3, "84.00", "2", "DP");
         f.resa().NB_ENF_AGE1 = 0, f.resa().NB_ENF_AGE2 = 2;
       },
       {{"1", 101, 0, "0.00"}, {"2", 101, 6, "168.00"}}},
      {"NoChildrenLeftKeepsTheChildrenLines",
       [](StayFixture& f) {
         f.packageLine("DP", 101, {"0", "40"});
         f.resa().CODE_FORFAIT = "DP";
         f.chargeLine(101, 6, "120.00", "1", "DP");
       },
       {{"1", 101, 6, "120.00"}}},
      {"ChildrenLineWithoutPackageIsNotAChildrenLine",
       [](StayFixture& f) {
         f.resa().NB_ENF_AGE1 = 2;
         f.chargeLine(900, 1, "12.00", "1");
       },
       {{"1", 900, 1, "12.00"}}},
      {"CompositionRecounted",
       [](StayFixture& f) {
         f.packageLine("DP", 101, {"0", "90"});
         f.composition("DP", 201, "PETIT DEJEUNER", "8");
         f.resa().CODE_FORFAIT = "DP";
         f.chargeLine(201, 6, "48.00", "C", "DP");
         f.resa().NB_ADULTES = 3, f.resa().NB_ENF_AGE1 = 1;
         f.rooming({.room = 15, .type = "DBL", .adults = 2});
         f.rooming({.room = 16, .type = "DBL", .adults = 2, .free = true});
       },
       // P = 3 x (3 + 1) + 2 x 3 = 18.
       {{"C", 201, 18, "144.00"}}},
      {"MissingPackageLineIsReportedPerLine",
       [](StayFixture& f) {
         f.resa().CODE_FORFAIT = "XX";
         f.resa().NB_ENF_AGE1 = 1;
         f.chargeLine(101, 3, "10.00", "F", "XX");
         f.chargeLine(101, 3, "5.00", "1", "XX");
       },
       {{"F", 101, 3, "10.00"}, {"1", 101, 3, "5.00"}},
       2},
      {"SeasonAboveFourLeavesTheLinesAmount",
       [](StayFixture& f) {
         f.clearPeriods();
         f.t.HOTEL.rec.HAUTE_BASSE_SAISON = 5;
         f.chargeLine(101, 2, "123.45", "N");
       },
       {{"N", 101, 3, "123.45"}}},
      {"QuantityZeroDividesToZeroAndTheWorkGoesOn",
       [](StayFixture& f) {
         // Without a price for the season a line keeps its negative amount, read as a discount
         // of |amount / quantity| % on the room article, which has no price either: band 1
         // (quantity 0, so 0 %) keeps -5.00 less 50 %; band 2 gets -5.00 less 5/3 %, stored
         // -4.92, less 30 %.
         f.clearPeriods();
         f.t.HOTEL.rec.HAUTE_BASSE_SAISON = 5;
         f.packageLine("REM", 101, {"-10", "-10", "-10", "-10", "-10"});
         f.resa().CODE_FORFAIT = "REM";
         f.chargeLine(101, 3, "-5.00", "1", "REM");
         f.chargeLine(101, 3, "-5.00", "2", "REM");
         f.resa().NB_ENF_AGE1 = 0, f.resa().NB_ENF_AGE2 = 1;
       },
       {{"1", 101, 0, "-2.50"}, {"2", 101, 3, "-3.44"}}},
      {"CounterSaleAppliesNoSpecialPrice",
       [](StayFixture& f) {
         f.rooming({.room = 16, .type = "DBL", .tarif = "30"});
         f.chargeLine(101, 3, "1.00", "N");
         f.chargeLine(101, 3, "1.00", "N", "", 16);
         f.resa().TARIF_SPECIAL = dec("55");
       },
       {{"N", 101, 3, "240.00"}, {"N", 101, 3, "240.00"}},
       0,
       Card::CounterSale},
      {"CounterSaleDoesNotKnowTheOncePerStayPackage",
       [](StayFixture& f) {
         f.packageLine("MOIS", 101, {"0", "1500"});
         f.resa().CODE_FORFAIT = "MOIS";
         f.chargeLine(101, 1, "1500.00", "F", "MOIS");
       },
       {{"F", 101, 3, "4500.00"}},
       0,
       Card::CounterSale},
  };
  return cases;
}

class Repricing : public StayFixture, public ::testing::WithParamInterface<RepriceCase> {};

TEST_P(Repricing, Lines) {
  const RepriceCase& c = GetParam();
  hotel();
  stay(kArrival, 3, 2);
  storeResa();
  c.setup(*this);
  save(*this);
  RECALCUL_FORFAIT(t, card, c.card);
  EXPECT_EQ(lines(), c.want);
  EXPECT_EQ(card.warnings.size(), c.warnings);
  EXPECT_EQ(card.refreshes, 1);
}

INSTANTIATE_TEST_SUITE_P(Stays, Repricing, ::testing::ValuesIn(repriceCases()),
                         [](const auto& info) { return std::string(info.param.name); });

// A stay billed (transferred or not) or cancelled keeps the amounts it was billed with after the
// room's price changed; the same stay in house is repriced.
TEST_F(StayFixture, ABilledOrCancelledStayIsNeverRepriced) {
  hotel();
  // The line was billed at 3 x 60.00; the room's price is 80.00 since.
  for (auto [state, transferred, want] : {std::tuple{2, 0, "240.00"},
                                          {3, 0, "180.00"},
                                          {3, 1, "180.00"},
                                          {4, 0, "180.00"}}) {
    SCOPED_TRACE(testing::Message() << "state " << state << " transferred " << transferred);
    t.RESA.clearBuffer();
    stay(kArrival, 3, static_cast<unsigned>(state));
    resa().TRANSFERT = static_cast<uint8_t>(transferred);
    storeResa();
    chargeLine(101, 3, "180.00", "N");
    for (Card which : {Card::Reservation, Card::CounterSale}) {
      RECALCUL_FORFAIT(t, card, which);
      ASSERT_EQ(lines(), (std::vector<Line>{{"N", 101, 3, want}}));
    }
    ASSERT_TRUE(t.RESA.remove());
    auto& p = t.PRESTATIONS2;
    p.clearBuffer();
    p.rec.NUM_RESA = 1;
    while (p.get(p.KeyRESA)) ASSERT_TRUE(p.remove());
  }
}

// The reservation card dates the repriced lines on the arrival and sets the package lines'
// fields again; the counter-sale card dates package lines today and leaves the room lines' date
// and the ignore flag.
void checkFieldsSetAgain(StayFixture& f, Card which) {
  auto& t = f.t;
  f.hotel();
  f.stay(kArrival, 3, 2);
  f.packageLine("DP", 101, {"0", "90"});
  f.resa().CODE_FORFAIT = "DP";
  f.storeResa();
  f.rooming({.room = 14, .type = "SGL"});
  f.chargeLine(101, 3, "1.00", "F", "DP");
  f.chargeLine(102, 3, "1.00", "N", "", 14);
  // Lines made on another day, by another client, with a stale label.
  auto& p = t.PRESTATIONS2;
  p.rec.NUM_RESA = 1;
  ASSERT_TRUE(p.set(p.KeyRESA));
  while (p.next() && p.rec.NUM_RESA == 1u) {
    p.rec.DATE = day(2026, 6, 12);
    p.rec.NUM_CLI = 77;
    p.rec.DESI_ARTICLE = "ANCIEN";
    ASSERT_TRUE(p.put());
  }
  f.setToday(day(2026, 6, 13));
  RECALCUL_FORFAIT(t, f.card, which);
  auto r = f.records();
  ASSERT_EQ(r.size(), 2u);
  const bool desk = which == Card::Reservation;
  EXPECT_EQ(r[0].DATE, desk ? kArrival : day(2026, 6, 13));
  EXPECT_EQ(r[0].NUM_CLI, 500u);
  EXPECT_EQ(r[0].DESI_ARTICLE.str(), "DEMI-PENSION");
  EXPECT_EQ(r[0].MONTANT_ARTICLE.value(), dec("270"));
  EXPECT_EQ(r[1].DATE, desk ? kArrival : day(2026, 6, 12));
  EXPECT_EQ(r[1].NUM_CLI, 77u);  // a room line keeps its client
  EXPECT_EQ(r[1].DESI_ARTICLE.str(), "ANCIEN");
  EXPECT_EQ(r[1].MONTANT_ARTICLE.value(), dec("180"));
}

TEST_F(StayFixture, RepricingSetsTheLinesFieldsAgain) { checkFieldsSetAgain(*this, Card::Reservation); }

TEST_F(StayFixture, CounterSaleRepricingDatesPackageLinesToday) {
  checkFieldsSetAgain(*this, Card::CounterSale);
}

// The copies a room change leaves on its follow-up (PRE:IGNORE = 1) were billed with the first
// part: the repricing, the departure's tax line, the season adjustment and the regeneration
// leave them as they are, and the card's totals do not count them.
TEST_F(StayFixture, CopiesOfLinesBilledEarlierAreNeverCountedNorTouched) {
  hotel();
  stay(day(2026, 7, 10), 3, 2);  // in the tax season
  resa().CODE_FORFAIT = "DP";
  storeResa();
  packageLine("DP", 101, {"0", "90"});
  chargeLine(101, 2, "180.00", "F", "DP");  // two nights of the first part
  chargeLine(301, 4, "6.00");               // its tax line
  chargeLine(801, 1, "-5.00");              // its adjustment
  auto& p = t.PRESTATIONS2;
  p.rec.NUM_RESA = 1;
  ASSERT_TRUE(p.set(p.KeyRESA));
  while (p.next() && p.rec.NUM_RESA == 1u) {
    p.rec.IGNORE = 1;
    ASSERT_TRUE(p.put());
  }
  const std::vector<Line> copies = lines();
  setToday(day(2026, 7, 12));
  RECALCUL_FORFAIT(t, card);
  AJUSTE_CHANGEMENT_SAISON(t, card);
  reservation::TAXE_SEJOUR_DEPART(t);
  EXPECT_EQ(lines().size(), copies.size() + 1);  // the tax line of this stay alone is added
  REGENERE_PRESTATIONS_SEJOUR(t, card);
  auto kept = lines();
  for (const Line& copy : copies) EXPECT_NE(std::find(kept.begin(), kept.end(), copy), kept.end()) << copy;
  int copied = 0;
  for (const auto& r : records()) copied += r.IGNORE == 1;
  EXPECT_EQ(copied, 3);
  EXPECT_EQ(card.balances().due, total() - dec("181.00"));
}

// After the in-house generation and after every repricing, the package lines and the
// composition line together bill the package's price, the children's share included; a second
// repricing changes nothing.
TEST_F(StayFixture, RepricingKeepsThePackagePrice) {
  hotel();
  stay(kArrival, 2, 2);
  packageLine("PP", 101, {"0", "50"});
  composition("PP", 201, "PETIT DEJEUNER", "8");
  resa().CODE_FORFAIT = "PP";
  resa().NB_ENF_AGE1 = 1;
  resa().NB_ENF_AGE2 = 1;
  storeResa();
  rooming({.room = 15, .type = "DBL", .adults = 3, .package = "PP"});
  setToday(kArrival);
  GENERE_PRESTATIONS_SEJOUR(t, card);
  const Decimal generated = total();
  // Own room 4 x 50 = 200 and the children 100 x 50 % + 100 x 70 % = 120; the rooming room is
  // priced on the nights at generation (100) and per person by the repricing (300).
  EXPECT_EQ(generated, dec("420"));
  RECALCUL_FORFAIT(t, card);
  EXPECT_EQ(total(), dec("200") + dec("120") + dec("300"));
  const auto once = lines();
  RECALCUL_FORFAIT(t, card);
  EXPECT_EQ(lines(), once);
  // P = 2 x (2 + 1 + 1) + 3 x 2 = 14: the own room gives up 8 x 8, the rooming room 8 x 6.
  EXPECT_EQ(once, (std::vector<Line>{{"F", 101, 4, "136.00"},
                                     {"1", 101, 2, "50.00"},
                                     {"2", 101, 2, "70.00"},
                                     {"C", 201, 14, "112.00"},
                                     {"F", 101, 6, "252.00"}}));
}

}  // namespace
}  // namespace pricing_test
