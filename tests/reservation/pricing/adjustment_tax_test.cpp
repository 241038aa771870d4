// The season-change adjustment line of a room-only stay and the tourist-tax lines.

#include "reservation/pricing/stay_fixture.h"

namespace pricing_test {
namespace {

using reservation::AJUSTE_CHANGEMENT_SAISON;
using reservation::Card;
using reservation::TAXE_SEJOUR_DEPART;
using reservation::TAXE_SEJOUR_PRO;
using reservation::TaxLineForm;

// Room 40 of type "VUE" (article 104: 60.00 in season 1, 75.00 in season 2); season 1 from
// 1 January, season 2 from 11 June. The stay arrives on 10 June for 6 nights.
class Adjustment : public StayFixture {
 public:
  // The arrival night of 10 June is in season 1 and the nights after it in season 2, so the
  // adjustment compares the two prices of article 104. With today on 15 June the nights of 10 to
  // 14 June have passed. The article itself is left out here: each test calls roomArticle before
  // pricing.
  void SetUp() override {
    hotel();
    clearPeriods();
    period(day(2026, 1, 1), 1);
    period(day(2026, 6, 11), 2);
    roomType("VUE", 104);
    room(40, "VUE");
    stay(day(2026, 6, 10), 6, 2);
    resa().NUM_CHAMBRE = 40;
    resa().TYPE_CHAMBRE = "VUE";
    setToday(day(2026, 6, 15));
  }
  void roomArticle(const char* season1, const char* season2) {
    article(104, "CHAMBRE VUE MER", {"50", season1, season2});
  }
};

TEST_F(Adjustment, NightsInADearerSeasonAddTheIncrease) {
  roomArticle("60", "75");
  storeResa();
  AJUSTE_CHANGEMENT_SAISON(t, card);
  // Nights of 11, 12, 13 and 14 June: 4 x (75 - 60) = 60.00, on article 802.
  EXPECT_EQ(lines(), (std::vector<Line>{{"", 802, 4, "60.00"}}));
  auto r = records();
  ASSERT_EQ(r.size(), 1u);
  EXPECT_EQ(r[0].NUM_CLI, 0u);
  EXPECT_EQ(r[0].NUM_CHAMBRE, 40u);
  EXPECT_EQ(r[0].DATE, day(2026, 6, 10));
  EXPECT_EQ(r[0].DESI_ARTICLE.str(), "MAJORATION SAISON");
  EXPECT_TRUE(r[0].CODE_FORFAIT.empty());
  EXPECT_EQ(r[0].DATE_TIC, 0);
  EXPECT_EQ(r[0].HEURE_TIC, platform::core::timeValue(10, 30));
  EXPECT_EQ(r[0].IGNORE, 0);
  EXPECT_EQ(r[0].EXTRA, 0);
  EXPECT_EQ(card.refreshes, 1);
}

TEST_F(Adjustment, NightsInACheaperSeasonAddTheReduction) {
  roomArticle("75", "60");
  storeResa();
  AJUSTE_CHANGEMENT_SAISON(t, card);
  // The same 4 nights now give 4 x (60 - 75) = -60.00: a reduction goes on article 801 instead of
  // 802 and keeps its sign in the amount.
  EXPECT_EQ(lines(), (std::vector<Line>{{"", 801, 4, "-60.00"}}));
}

TEST_F(Adjustment, OnlyTheNightsBeforeTodayAndTheDepartureCount) {
  roomArticle("60", "75");
  storeResa();
  setToday(day(2026, 6, 13));
  AJUSTE_CHANGEMENT_SAISON(t, card);
  // Today itself is not counted: up to 13 June leaves the nights of 11 and 12 June, 2 x 15 =
  // 30.00.
  EXPECT_EQ(lines(), (std::vector<Line>{{"", 802, 2, "30.00"}}));
  setToday(day(2026, 7, 30));  // the nights end with the departure day
  AJUSTE_CHANGEMENT_SAISON(t, card);
  // Departure is 16 June, so 11 to 15 June make 5 nights and 75.00. The line for 2 nights is gone,
  // since a second run replaces the first one's result.
  EXPECT_EQ(lines(), (std::vector<Line>{{"", 802, 5, "75.00"}}));
}

TEST_F(Adjustment, EveryRoomingRoomIsTakenAtTheStaysPrice) {
  roomArticle("60", "75");
  storeResa();
  rooming({.room = 14, .type = "SGL"});
  rooming({.room = 15, .type = "DBL"});
  AJUSTE_CHANGEMENT_SAISON(t, card);
  // Own room plus two rooming rooms, 3 x 4 nights = 12, each at the stay's difference of 15
  // although rooms 14 and 15 are of other types.
  EXPECT_EQ(lines(), (std::vector<Line>{{"", 802, 12, "180.00"}}));
}

TEST_F(Adjustment, OldAdjustmentLinesOfTheRoomAreReplaced) {
  roomArticle("60", "75");
  storeResa();
  chargeLine(802, 9, "99.00");
  chargeLine(801, 1, "-5.00");
  chargeLine(802, 1, "7.00", "", "", 14);  // another room's line stays
  chargeLine(900, 1, "3.00");
  AJUSTE_CHANGEMENT_SAISON(t, card);
  EXPECT_EQ(lines(), (std::vector<Line>{{"", 802, 1, "7.00"}, {"", 900, 1, "3.00"}, {"", 802, 4, "60.00"}}));
}

TEST_F(Adjustment, NoLineWhenTheLastNightIsBackInTheArrivalsSeason) {
  roomArticle("60", "75");
  // 14 June is the last night before today and is back in season 1, like the arrival. That night
  // alone decides: the dearer nights of 11 to 13 June add nothing.
  period(day(2026, 6, 14), 1);
  storeResa();
  AJUSTE_CHANGEMENT_SAISON(t, card);
  EXPECT_TRUE(lines().empty());
}

TEST_F(Adjustment, APackageStayGetsNoLine) {
  roomArticle("60", "75");
  packageLine("DP", 104, {"0", "90", "90"});
  resa().CODE_FORFAIT = "DP";
  storeResa();
  // Removed all the same: the old adjustment goes even when no new one is due.
  chargeLine(802, 1, "5.00");
  AJUSTE_CHANGEMENT_SAISON(t, card);
  EXPECT_TRUE(lines().empty());
}

TEST_F(Adjustment, NoLineWithoutTheAdjustmentArticle) {
  roomArticle("60", "75");
  t.HOTEL.rec.CODE_MAJOR = 0;
  storeResa();
  AJUSTE_CHANGEMENT_SAISON(t, card);
  EXPECT_TRUE(lines().empty());
}

TEST_F(Adjustment, CounterSaleCountsUpToYesterdayAndDatesItsLineToday) {
  roomArticle("60", "75");
  storeResa();
  chargeLine(802, 1, "7.00", "", "", 14);  // deleted whatever its room
  setToday(day(2026, 7, 1));
  AJUSTE_CHANGEMENT_SAISON(t, card, Card::CounterSale);
  // Nights of 11 to 30 June, 20 x 15 = 300.00: the departure of 16 June does not end the count for
  // a counter sale.
  EXPECT_EQ(lines(), (std::vector<Line>{{"", 802, 20, "300.00"}}));
  EXPECT_EQ(records()[0].DATE, day(2026, 7, 1));
}

// The tourist tax runs from 1 July to 31 August at 1.50 (article 301).
class ProTax : public StayFixture {
 public:
  void SetUp() override {
    hotel();
    client(700, "AGENCE SOLEIL", true);
    stay(day(2026, 6, 25), 10, 2);
    resa().NUM_CLIENT_FACT = 700;
    resa().NOM_CLIENT_FACT = "AGENCE SOLEIL";
    resa().PREFACTURE = 1;
    setToday(day(2026, 7, 5));
  }
  // Keeps the night count in step with the dates; departure must not be before arrival, as the
  // difference is cast to unsigned.
  void stayDates(DayNumber arrival, DayNumber departure) {
    resa().DATE_DEBUT = arrival;
    resa().DATE_FIN = departure;
    resa().NOMBRE_NUIT = static_cast<uint32_t>(departure - arrival);
  }
};

TEST_F(ProTax, TaxedNightsTimesTheAdultsPaidApart) {
  storeResa();
  TAXE_SEJOUR_PRO(t, card);
  // The nights of 1 to 4 July fall in the tax season: 4 x 2 adults = 8, at 1.50 each 12.00.
  EXPECT_EQ(lines(), (std::vector<Line>{{"", 301, 8, "12.00"}}));
  auto r = records();
  ASSERT_EQ(r.size(), 1u);
  EXPECT_EQ(r[0].EXTRA, 1);
  EXPECT_EQ(r[0].NUM_CLI, 0u);
  EXPECT_EQ(r[0].NUM_CHAMBRE, 12u);
  EXPECT_EQ(r[0].DATE, day(2026, 7, 5));
  EXPECT_EQ(r[0].DESI_ARTICLE.str(), "TAXE DE SEJOUR");
  EXPECT_EQ(r[0].HEURE_TIC, platform::core::timeValue(10, 30));
  EXPECT_GE(card.refreshes, 1);
  EXPECT_EQ(card.scrolls, 1);
}

TEST_F(ProTax, TaxedStays) {
  struct Case {
    DayNumber arrival, departure;
    std::vector<Line> want;
  };
  // Whole season: 31 + 31 = 62 nights x 2 adults = 124. From 25 to 31 August: 6 nights x 2 = 12.
  // The cases share one reservation, so the empty third and fifth results also show that the line
  // of the case before them was deleted.
  const Case cases[] = {
      {day(2026, 6, 20), day(2026, 9, 5), {{"", 301, 124, "186.00"}}},  // the whole season
      {day(2026, 8, 25), day(2026, 8, 31), {{"", 301, 12, "18.00"}}},   // leaves on its last day
      {day(2026, 8, 31), day(2026, 9, 2), {}},                          // arrives on its last day
      {day(2026, 7, 1), day(2026, 7, 1), {{"", 301, 2, "3.00"}}},       // no night: counts one
      {day(2026, 6, 1), day(2026, 6, 30), {}},
      {day(2026, 12, 28), day(2027, 1, 2), {}},  // two years
  };
  storeResa();
  for (const Case& c : cases) {
    SCOPED_TRACE(platform::core::formatDay(c.arrival) + " - " + platform::core::formatDay(c.departure));
    stayDates(c.arrival, c.departure);
    ASSERT_TRUE(t.RESA.put());
    TAXE_SEJOUR_PRO(t, card);
    EXPECT_EQ(lines(), c.want);
  }
}

TEST_F(ProTax, RoomingAdultsNotExemptAreTaxed) {
  storeResa();
  rooming({.room = 14, .type = "SGL", .adults = 3});
  rooming({.room = 15, .type = "DBL", .adults = 2, .noTax = true});
  rooming({.room = 99, .type = "DBL", .adults = 4});  // no such room
  TAXE_SEJOUR_PRO(t, card);
  // (2 + 3) adults x 4 nights = 20; the exempt room 15 and the unknown room 99 add nobody.
  EXPECT_EQ(lines(), (std::vector<Line>{{"", 301, 20, "30.00"}}));
}

TEST_F(ProTax, OldTaxLinesOfTheRoomAreReplaced) {
  storeResa();
  chargeLine(301, 5, "7.50");
  chargeLine(301, 2, "3.00", "T");         // a bill-to tax line stays
  chargeLine(301, 1, "1.50", "", "", 14);  // so does another room's
  TAXE_SEJOUR_PRO(t, card);
  EXPECT_EQ(lines(), (std::vector<Line>{{"T", 301, 2, "3.00"}, {"", 301, 1, "1.50"}, {"", 301, 8, "12.00"}}));
}

TEST_F(ProTax, OnlyForAPreBilledTaxedStayOfAProfessionalClient) {
  struct Case {
    const char* name;
    void (*change)(ProTax&);
  };
  const Case cases[] = {
      {"not pre-billed", [](ProTax& f) { f.resa().PREFACTURE = 0; }},
      {"exempt", [](ProTax& f) { f.resa().SANS_TAXE = 1; }},
      {"private billing client", [](ProTax& f) { f.resa().NUM_CLIENT_FACT = 500; }},
      {"unknown billing client", [](ProTax& f) { f.resa().NUM_CLIENT_FACT = 0; }},
  };
  storeResa();
  chargeLine(301, 5, "7.50");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Restored after each case, so that one condition at a time is broken. The old 7.50 line must
    // survive and the card stay unrefreshed: a stay that does not qualify is left before anything
    // is deleted.
    auto saved = resa();
    c.change(*this);
    TAXE_SEJOUR_PRO(t, card);
    EXPECT_EQ(lines(), (std::vector<Line>{{"", 301, 5, "7.50"}}));
    resa() = saved;
  }
  EXPECT_EQ(card.refreshes, 0);
}

TEST_F(ProTax, RunsTheSeasonAdjustmentFirst) {
  clearPeriods();
  period(day(2026, 1, 1), 1);
  period(day(2026, 7, 1), 2);
  storeResa();
  TAXE_SEJOUR_PRO(t, card);
  // Nights 26 June ... 4 July: 1 to 4 July are in season 2 (95.00 instead of 80.00).
  EXPECT_EQ(lines(), (std::vector<Line>{{"", 802, 4, "60.00"}, {"", 301, 8, "12.00"}}));
}

TEST_F(ProTax, NoTaxArticleOnlyRemovesTheOldLines) {
  storeResa();
  chargeLine(301, 5, "7.50");
  t.HOTEL.rec.TAXE_SEJOUR = 0;
  TAXE_SEJOUR_PRO(t, card);
  EXPECT_EQ(lines(), (std::vector<Line>{{"", 301, 5, "7.50"}}));  // article 0 matches no line
}

// The departure's tax line: not an extra, the exempt stay's own adults left out, the old tax
// lines of every room replaced.
TEST_F(ProTax, DepartureTaxLine) {
  storeResa();
  rooming({.room = 14, .type = "SGL", .adults = 3});
  chargeLine(301, 1, "1.50", "", "", 14);
  TAXE_SEJOUR_DEPART(t);
  EXPECT_EQ(lines(), (std::vector<Line>{{"", 301, 20, "30.00"}}));
  EXPECT_EQ(records()[0].EXTRA, 0);
  EXPECT_EQ(card.refreshes, 0);

  resa().SANS_TAXE = 1;
  TAXE_SEJOUR_DEPART(t, TaxLineForm::BillTo);
  // Exempt, the stay's own 2 adults drop out: 3 x 4 = 12 on a bill-to line of type "T", which also
  // replaces the line of 20 from the run before.
  EXPECT_EQ(lines(), (std::vector<Line>{{"T", 301, 12, "18.00"}}));

  resa().SANS_TAXE = 0;
  // Without a room the stay's own adults are not counted either, although it is no longer exempt,
  // which leaves the 3 of room 14.
  resa().NUM_CHAMBRE = 0;
  TAXE_SEJOUR_DEPART(t);  // the "T" line is not a departure tax line
  EXPECT_EQ(lines(), (std::vector<Line>{{"T", 301, 12, "18.00"}, {"", 301, 12, "18.00"}}));
}

}  // namespace
}  // namespace pricing_test
