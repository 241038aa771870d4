// The charge lines a reservation gets before arrival and in house: each case states the stay
// and the exact lines expected (type, article, quantity, amount).

#include <functional>

#include "reservation/pricing/stay_fixture.h"

namespace pricing_test {
namespace {

using reservation::GENERE_PRESTATIONS_FORFAIT;
using reservation::GENERE_PRESTATIONS_SEJOUR;

// Picks three things together in Lines: the reservation state (0 or 2), today's date and which of
// the two generators runs.
enum class When { BeforeArrival, InHouse };

struct GenCase {
  const char* name;
  When when;
  uint32_t nights;
  std::function<void(StayFixture&)> setup;  // after hotel() and stay(), before the store
  std::vector<Line> want;
  size_t warnings = 0;
};

// GoogleTest prints a parameter through this operator, so a failing case shows its name and not
// raw bytes.
std::ostream& operator<<(std::ostream& os, const GenCase& c) { return os << c.name; }

const DayNumber kArrival = day(2026, 6, 10);

// Where a case sets nothing else, room 12 bills article 101 at 80.00 a night for 2 adults: 3
// nights make 240.00. Room 20 bills article 103 by periods of 100.00, so 14 nights make 200.00 and
// 10 nights still 100.00, though the quantity shows the nights.
const std::vector<GenCase>& generationCases() {
  static const std::vector<GenCase> cases = {
      {"RoomNightsInSeason", When::BeforeArrival, 3, [](StayFixture&) {}, {{"N", 101, 3, "240.00"}}},
      {"ZeroNightsCountAsOne", When::BeforeArrival, 0, [](StayFixture&) {}, {{"N", 101, 1, "80.00"}}},
      {"RentalPeriodBillsWholePeriods",
       When::BeforeArrival,
       14,
       [](StayFixture& f) { f.resa().NUM_CHAMBRE = 20, f.resa().TYPE_CHAMBRE = "SEM"; },
       {{"N", 103, 14, "200.00"}}},
      {"RentalPeriodCutsTheRemainder",
       When::BeforeArrival,
       10,
       [](StayFixture& f) { f.resa().NUM_CHAMBRE = 20, f.resa().TYPE_CHAMBRE = "SEM"; },
       {{"N", 103, 10, "100.00"}}},
      {"SpecialPriceReplacesTheTariff",
       When::BeforeArrival,
       3,
       [](StayFixture& f) { f.resa().TARIF_SPECIAL = dec("55"); },
       {{"N", 101, 3, "165.00"}}},
      {"SpecialPriceOnZeroNights",
       When::BeforeArrival,
       0,
       [](StayFixture& f) { f.resa().TARIF_SPECIAL = dec("55"); },
       {{"N", 101, 1, "55.00"}}},
      {"PerRoomPackage",
       When::BeforeArrival,
       3,
       [](StayFixture& f) {
         // Package prices stand by season number, so 90 is season 1; "DP" charges the room, 3 x 90
         // = 270.00, whatever the number of adults.
         f.packageLine("DP", 101, {"0", "90"});
         f.resa().CODE_FORFAIT = "DP";
       },
       {{"F", 101, 3, "270.00"}}},
      {"PerPersonPackage",
       When::BeforeArrival,
       3,
       [](StayFixture& f) {
         // "PP" counts persons: 3 nights x 2 adults = 6, at 50 each 300.00.
         f.packageLine("PP", 101, {"0", "50"});
         f.resa().CODE_FORFAIT = "PP";
       },
       {{"F", 101, 6, "300.00"}}},
      {"PerPersonPackageOnRentalRoom",
       When::BeforeArrival,
       14,
       [](StayFixture& f) {
         // Amount by period, quantity by night: 2 periods x 2 adults x 50 = 200.00, shown as 14 x
         // 2 = 28.
         f.packageLine("PP", 103, {"0", "50"});
         f.resa().CODE_FORFAIT = "PP";
         f.resa().NUM_CHAMBRE = 20, f.resa().TYPE_CHAMBRE = "SEM";
       },
       {{"F", 103, 28, "200.00"}}},
      {"OncePerStayPackage",
       When::BeforeArrival,
       3,
       [](StayFixture& f) {
         f.packageLine("MOIS", 101, {"0", "1500"});
         f.resa().CODE_FORFAIT = "MOIS";
       },
       {{"F", 101, 1, "1500.00"}}},
      {"OncePerStayPackageOnRentalRoom",
       When::BeforeArrival,
       28,
       [](StayFixture& f) {
         // 28 nights span several rental periods, yet the price is still taken once, with quantity
         // 1.
         f.packageLine("MOIS", 103, {"0", "1500"});
         f.resa().CODE_FORFAIT = "MOIS";
         f.resa().NUM_CHAMBRE = 20, f.resa().TYPE_CHAMBRE = "SEM";
       },
       {{"F", 103, 1, "1500.00"}}},
      {"NegativePriceIsADiscountOnTheRoom",
       When::BeforeArrival,
       3,
       [](StayFixture& f) {
         // A price below zero is read as a percentage off the room's own tariff: 240.00 less 10 %
         // = 216.00.
         f.packageLine("REM", 101, {"0", "-10"});
         f.resa().CODE_FORFAIT = "REM";
       },
       {{"F", 101, 3, "216.00"}}},
      {"DiscountWithoutRoomArticleStaysNegative",
       When::BeforeArrival,
       3,
       [](StayFixture& f) {
         // Room type "NOA" has no article to take 10 % off, so the figure is billed as an amount:
         // 3 x -10 = -30.00.
         f.packageLine("REM", 0, {"0", "-10"});
         f.resa().CODE_FORFAIT = "REM";
         f.resa().NUM_CHAMBRE = 30, f.resa().TYPE_CHAMBRE = "NOA";
       },
       {{"F", 0, 3, "-30.00"}}},
      {"ClientTariffWinsOverTheSeason",
       When::BeforeArrival,
       3,
       [](StayFixture& f) {
         // The client's tariff code "AGEN" leads to 70 for article 101, which replaces the
         // season's 80: 3 x 70 = 210.00.
         f.client(501, "DUPONT", false, "AGEN");
         f.clientTariff("AGEN", 101, "70");
         f.resa().NUM_CLIENT = 501;
       },
       {{"N", 101, 3, "210.00"}}},
      {"ClientTariffInsideADiscount",
       When::BeforeArrival,
       3,
       [](StayFixture& f) {
         f.client(501, "DUPONT", false, "AGEN");
         f.clientTariff("AGEN", 101, "70");
         // The discount is taken off the client's tariff and not the season's: 210.00 less 10 % =
         // 189.00.
         f.packageLine("REM", 101, {"0", "-10"});
         f.resa().NUM_CLIENT = 501;
         f.resa().CODE_FORFAIT = "REM";
       },
       {{"F", 101, 3, "189.00"}}},
      {"ClientTariffOfAnotherArticleLeavesTheSeason",
       When::BeforeArrival,
       3,
       [](StayFixture& f) {
         f.client(501, "DUPONT", false, "AGEN");
         // The tariff is for article 102 while the room bills 101, so it finds no match and the
         // season's 80 stands.
         f.clientTariff("AGEN", 102, "70");
         f.resa().NUM_CLIENT = 501;
       },
       {{"N", 101, 3, "240.00"}}},
      {"ChildrenOfBandOne",
       When::BeforeArrival,
       3,
       [](StayFixture& f) {
         // Band 1 children pay half of the package price: 2 children x 3 nights x 20 = 120.00 on a
         // line of type "1".
         f.packageLine("DP", 101, {"0", "40"});
         f.resa().CODE_FORFAIT = "DP";
         f.resa().NB_ENF_AGE1 = 2;
       },
       {{"F", 101, 3, "120.00"}, {"1", 101, 6, "120.00"}}},
      {"ChildrenOfBothBands",
       When::BeforeArrival,
       3,
       [](StayFixture& f) {
         // Band 2 pays 30 % less: 3 x 28 = 84.00, beside 3 x 20 = 60.00 for band 1.
         f.packageLine("DP", 101, {"0", "40"});
         f.resa().CODE_FORFAIT = "DP";
         f.resa().NB_ENF_AGE1 = 1;
         f.resa().NB_ENF_AGE2 = 1;
         f.resa().NB_ENF_GRATUIT = 1;  // free children are never billed
       },
       {{"F", 101, 3, "120.00"}, {"1", 101, 3, "60.00"}, {"2", 101, 3, "84.00"}}},
      {"ChildrenDiscountRoundsHalfAwayFromZero",
       When::BeforeArrival,
       1,
       [](StayFixture& f) {
         f.packageLine("DP", 101, {"0", "12.35"});
         f.resa().CODE_FORFAIT = "DP";
         f.resa().NB_ENF_AGE1 = 1;
       },
       {{"F", 101, 1, "12.35"}, {"1", 101, 1, "6.18"}}},
      {"ChildrenOfADiscountPackage",
       When::BeforeArrival,
       3,
       [](StayFixture& f) {
         f.packageLine("REM", 101, {"0", "-12.5"});
         f.resa().CODE_FORFAIT = "REM";
         f.resa().NB_ENF_AGE2 = 1;
       },
       // 240 less 12.5 % = 210; the child: 210 less 30 % = 147.
       {{"F", 101, 3, "210.00"}, {"2", 101, 3, "147.00"}}},
      {"PackageWithoutLineForTheRoomArticle",
       When::BeforeArrival,
       3,
       [](StayFixture& f) {
         // "XX" has no price line for article 101: the stay's own room and its child get no line
         // and one warning is raised, while rooming room 14 is still billed at 3 x 60 = 180.00.
         f.resa().CODE_FORFAIT = "XX";
         f.resa().NB_ENF_AGE1 = 1;
         f.storeResa();
         f.rooming({.room = 14, .type = "SGL"});
       },
       {{"N", 102, 3, "180.00"}},
       1},
      {"RoomingRows",
       When::BeforeArrival,
       3,
       [](StayFixture& f) {
         // Rows are billed in the order entered, after the stay's own room: 14 at 3 x 60, 15 free
         // at 0.00, 16 at its own 30 a night, which wins over free, and 12 on "PP" with 3 adults x
         // 3 nights = 9 x 50. An unknown room number or type gives no line.
         f.packageLine("PP", 101, {"0", "50"});
         f.storeResa();
         f.rooming({.room = 14, .type = "SGL"});
         f.rooming({.room = 15, .type = "DBL", .free = true});
         f.rooming({.room = 16, .type = "DBL", .free = true, .tarif = "30"});
         f.rooming({.room = 12, .type = "DBL", .adults = 3, .package = "PP"});
         f.rooming({.room = 99, .type = "DBL"});   // no such room
         f.rooming({.room = 15, .type = "NONE"});  // no such room type
       },
       {{"N", 101, 3, "240.00"},
        {"N", 102, 3, "180.00"},
        {"N", 101, 3, "0.00"},
        {"N", 101, 3, "90.00"},
        {"F", 101, 9, "450.00"}}},
      {"SeasonFromTheSettingsWhenNoPeriod",
       When::BeforeArrival,
       3,
       [](StayFixture& f) {
         // With the periods gone the season set for the hotel applies: season 2 is 95 a night,
         // 285.00 in all.
         f.clearPeriods();
         f.t.HOTEL.rec.HAUTE_BASSE_SAISON = 2;
       },
       {{"N", 101, 3, "285.00"}}},
      {"SeasonAboveFourBillsNothing",
       When::BeforeArrival,
       3,
       [](StayFixture& f) {
         // Five prices cover seasons 0 to 4; season 7 lies past them, so the lines are still
         // written but at 0.00, though every slot holds 40.
         f.clearPeriods();
         f.t.HOTEL.rec.HAUTE_BASSE_SAISON = 7;
         f.packageLine("DP", 101, {"40", "40", "40", "40", "40"});
         f.resa().CODE_FORFAIT = "DP";
         f.resa().NB_ENF_AGE1 = 1;
       },
       {{"F", 101, 3, "0.00"}, {"1", 101, 3, "0.00"}}},
      {"AGeneratedLineStopsTheGeneration",
       When::BeforeArrival,
       3,
       [](StayFixture& f) {
         f.storeResa();
         f.chargeLine(101, 1, "5.00", "N");
       },
       {{"N", 101, 1, "5.00"}}},
      {"AnArticleAddedByHandDoesNotStopIt",
       When::BeforeArrival,
       3,
       [](StayFixture& f) {
         // The type is empty, so this line is not taken for a generated one and the room nights
         // are added beside it.
         f.storeResa();
         f.chargeLine(900, 1, "5.00");
       },
       {{"", 900, 1, "5.00"}, {"N", 101, 3, "240.00"}}},
      {"NothingBeforeArrivalForAStayInHouse",
       When::BeforeArrival,
       3,
       [](StayFixture& f) { f.resa().ETAT = 2; },
       {}},
      {"NothingForAReservationWithoutRoom",
       When::BeforeArrival,
       3,
       [](StayFixture& f) { f.resa().NUM_CHAMBRE = 0; },
       {}},

      {"InHouseRoomNights", When::InHouse, 3, [](StayFixture&) {}, {{"N", 101, 3, "240.00"}}},
      {"InHouseSpecialPriceNotApplied",
       When::InHouse,
       3,
       [](StayFixture& f) { f.resa().TARIF_SPECIAL = dec("55"); },
       {{"N", 101, 3, "240.00"}}},
      {"InHouseOncePerStayPackageIsPricedOnce",
       When::InHouse,
       3,
       [](StayFixture& f) {
         f.packageLine("MOIS", 101, {"0", "1500"});
         f.resa().CODE_FORFAIT = "MOIS";
       },
       {{"F", 101, 1, "1500.00"}}},
      {"InHouseOncePerStayPackageOnRentalRoomIsPricedOnce",
       When::InHouse,
       28,
       [](StayFixture& f) {
         f.packageLine("MOIS", 103, {"0", "1200"});
         f.resa().CODE_FORFAIT = "MOIS";
         f.resa().NUM_CHAMBRE = 20, f.resa().TYPE_CHAMBRE = "SEM";
       },
       {{"F", 103, 1, "1200.00"}}},
      {"InHouseCompositionIsCarvedOutOfThePackage",
       When::InHouse,
       2,
       [](StayFixture& f) {
         // Package 2 x 90 = 180.00 less 48.00 leaves 132.00. The child's 2 x 45 = 90.00 is not
         // reduced, though the child is counted among the breakfasts.
         f.packageLine("DP", 101, {"0", "90"});
         f.composition("DP", 201, "PETIT DEJEUNER", "8");
         f.resa().CODE_FORFAIT = "DP";
         f.resa().NB_ENF_AGE1 = 1;
       },
       // P = 2 x (2 + 1) = 6: the package line gives up 48.00 to the breakfast line.
       {{"F", 101, 2, "132.00"}, {"1", 101, 2, "90.00"}, {"C", 201, 6, "48.00"}}},
      {"InHouseCompositionCountsTheRoomingAdults",
       When::InHouse,
       2,
       [](StayFixture& f) {
         // The stay's own line is 2 nights x 2 adults x 50 = 200.00 and gives up the whole 10 x 8
         // = 80.00, including the share of room 15, which leaves 120.00.
         f.packageLine("PP", 101, {"0", "50"});
         f.composition("PP", 201, "PETIT DEJEUNER", "8");
         f.resa().CODE_FORFAIT = "PP";
         f.storeResa();
         f.rooming({.room = 15, .type = "DBL", .adults = 3, .package = "PP"});
         f.rooming({.room = 16, .type = "DBL", .free = true});
       },
       // P = 2 x 2 + 3 x 2 = 10 (the free room is not counted).
       {{"F", 101, 4, "120.00"}, {"C", 201, 10, "80.00"}, {"F", 101, 2, "100.00"}, {"N", 101, 2, "0.00"}}},
      {"InHouseRoomingSpecialPriceNotApplied",
       When::InHouse,
       3,
       [](StayFixture& f) {
         // Before arrival such a row bills 30 a night; in house the special price is passed over
         // and free wins, so it stands at 0.00.
         f.storeResa();
         f.rooming({.room = 16, .type = "DBL", .free = true, .tarif = "30"});
       },
       {{"N", 101, 3, "240.00"}, {"N", 101, 3, "0.00"}}},
      {"InHouseRoomingPackagePricedOnTheNights",
       When::InHouse,
       14,
       [](StayFixture& f) {
         f.packageLine("PP", 103, {"0", "50"});
         f.resa().NUM_CHAMBRE = 0;
         f.storeResa();
         f.rooming({.room = 20, .type = "SEM", .adults = 3, .package = "PP"});
       },
       // Priced on 14 nights = 2 periods; shown as 14 x 3 persons.
       {{"F", 103, 42, "100.00"}}},
      {"InHouseNeedsTheStateInHouse", When::InHouse, 3, [](StayFixture& f) { f.resa().ETAT = 1; }, {}},
  };
  return cases;
}

class Generation : public StayFixture, public ::testing::WithParamInterface<GenCase> {};

TEST_P(Generation, Lines) {
  const GenCase& c = GetParam();
  hotel();
  stay(kArrival, c.nights, c.when == When::InHouse ? 2 : 0);
  setToday(c.when == When::InHouse ? kArrival : day(2026, 5, 20));
  c.setup(*this);
  // Charge lines already there mean the case stored the reservation itself, since it calls
  // storeResa before chargeLine. Otherwise the lookup goes through RESA2, whose record is
  // separate, so the changes setup made in RESA are still there to be stored.
  if (t.RESA.rec.NUM_RESA != 0 && records().empty()) {
    // Store the reservation unless the case already did.
    t.RESA2.rec.NUM_RESA = t.RESA.rec.NUM_RESA;
    if (!t.RESA2.get(t.RESA2.KeyNUM_RESA)) storeResa();
    else ASSERT_TRUE(t.RESA.put());
  }
  if (c.when == When::BeforeArrival) GENERE_PRESTATIONS_FORFAIT(t, card);
  else GENERE_PRESTATIONS_SEJOUR(t, card);
  EXPECT_EQ(lines(), c.want);
  EXPECT_EQ(card.warnings.size(), c.warnings);
  for (const std::string& w : card.warnings) EXPECT_EQ(w, "ARTICLE NON DEFINI DANS LE FORFAIT !");
}

// Test names come from the case names, which must therefore be unique and hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Stays, Generation, ::testing::ValuesIn(generationCases()),
                         [](const auto& info) { return std::string(info.param.name); });

// The fields besides type, article, quantity and amount.
TEST_F(StayFixture, GeneratedLinesCarryTheStayBeforeArrival) {
  hotel();
  stay(kArrival, 3);
  packageLine("DP", 101, {"0", "90"});
  resa().CODE_FORFAIT = "DP";
  resa().NB_ENF_AGE1 = 1;
  storeResa();
  rooming({.room = 14, .type = "SGL"});
  // Today differs from the arrival, so the dates below show that lines made ahead carry the
  // arrival day and no time.
  setToday(day(2026, 5, 20));
  GENERE_PRESTATIONS_FORFAIT(t, card);
  auto r = records();
  ASSERT_EQ(r.size(), 3u);
  for (const auto& p : r) {
    EXPECT_EQ(p.NUM_RESA, 1u);
    EXPECT_EQ(p.DATE, kArrival);
    EXPECT_EQ(p.DATE_TIC, 0);
    EXPECT_EQ(p.HEURE_TIC, 0);
    EXPECT_EQ(p.IGNORE, 0);
    EXPECT_EQ(p.EXTRA, 0);
    EXPECT_EQ(p.COUVERTS, 0);
  }
  EXPECT_EQ(r[0].NUM_CLI, 500u);
  EXPECT_EQ(r[0].NUM_CHAMBRE, 12u);
  EXPECT_EQ(r[0].DESI_ARTICLE.str(), "DEMI-PENSION");
  EXPECT_EQ(r[0].CODE_FORFAIT.str(), "DP");
  EXPECT_EQ(r[1].CODE_FORFAIT.str(), "DP");
  EXPECT_EQ(r[2].NUM_CLI, 0u);  // a rooming room line has no client
  EXPECT_EQ(r[2].NUM_CHAMBRE, 14u);
  EXPECT_EQ(r[2].DESI_ARTICLE.str(), "CHAMBRE SIMPLE");
  EXPECT_TRUE(r[2].CODE_FORFAIT.empty());
}

TEST_F(StayFixture, GeneratedLinesInHouseAreDatedTodayWithTheTime) {
  hotel();
  stay(kArrival, 2, 2);
  packageLine("DP", 101, {"0", "90"});
  composition("DP", 201, "PETIT DEJEUNER", "8");
  resa().CODE_FORFAIT = "DP";
  storeResa();
  setToday(day(2026, 6, 11));  // a late arrival
  GENERE_PRESTATIONS_SEJOUR(t, card);
  auto r = records();
  ASSERT_EQ(r.size(), 2u);
  for (const auto& p : r) {
    EXPECT_EQ(p.DATE, day(2026, 6, 11));
    EXPECT_EQ(p.DATE_TIC, 0);
    EXPECT_EQ(p.HEURE_TIC, platform::core::timeValue(10, 30));
  }
  // The second record is the breakfast taken out of the package; it still carries the stay's
  // client and package code.
  EXPECT_EQ(r[1].DESI_ARTICLE.str(), "PETIT DEJEUNER");
  EXPECT_EQ(r[1].NUM_CLI, 500u);
  EXPECT_EQ(r[1].CODE_FORFAIT.str(), "DP");
}

// A room change generates the follow-up's lines beside the copies it already holds.
TEST_F(StayFixture, InHouseGenerationEvenWithLinesForAFollowUpStay) {
  hotel();
  stay(kArrival, 3, 2);
  storeResa();
  chargeLine(101, 2, "160.00", "N");
  setToday(kArrival);
  // Without the third argument the "N" line stops the generation, as it does before arrival; true
  // lets it run and add 3 x 80 = 240.00 beside the old line.
  GENERE_PRESTATIONS_SEJOUR(t, card);
  EXPECT_EQ(lines(), (std::vector<Line>{{"N", 101, 2, "160.00"}}));
  GENERE_PRESTATIONS_SEJOUR(t, card, true);
  EXPECT_EQ(lines(), (std::vector<Line>{{"N", 101, 2, "160.00"}, {"N", 101, 3, "240.00"}}));
}

}  // namespace
}  // namespace pricing_test
