// The pricing arithmetic on plain values.

#include "reservation/pricing/pricing_rules.h"

#include <gtest/gtest.h>

namespace {

using namespace reservation::pricing;
using platform::core::dayNumber;

// Dereferences the parse result without testing it, so pass well-formed decimal text only.
Decimal dec(const char* s) { return *Decimal::parse(s); }

TEST(PricingRules, SeasonPrices) {
  SeasonPrices p{{dec("10"), dec("11"), dec("12"), dec("13"), dec("14")}};
  // Season s picks the price at index s, so season 3 gives 13.
  for (unsigned s = 0; s <= 4; ++s) EXPECT_EQ(seasonPrice(p, s), Decimal(10 + static_cast<int>(s)));
  // Codes above 4 give no price at all, which callers can tell apart from a price of 0.
  EXPECT_FALSE(seasonPrice(p, 5));
  EXPECT_FALSE(seasonPrice(p, 255));
}

TEST(PricingRules, Quantities) {
  // A quantity of 0 is billed as 1.
  EXPECT_EQ(baseQuantity(0), 1u);
  EXPECT_EQ(baseQuantity(5), 5u);
  EXPECT_EQ(rentalPeriods(14, 7), 2u);
  EXPECT_EQ(rentalPeriods(13, 7), 1u);  // the remainder is cut
  EXPECT_EQ(rentalPeriods(4, 7), 0u);
  // A period length of 0 means the room has no rental period, so the nights themselves are the
  // quantity.
  EXPECT_EQ(rentalPeriods(4, 0), 4u);
  // For 3 nights and 2 persons: per night 3, per person 3 x 2 = 6, once per stay 1. With the last
  // argument false the once-per-stay mode is not recognised and counts the nights.
  EXPECT_EQ(packageQuantity(kPerRoomNight, 3, 2, true), 3u);
  EXPECT_EQ(packageQuantity(kPerPersonNight, 3, 2, true), 6u);
  EXPECT_EQ(packageQuantity(kOncePerStay, 3, 2, true), 1u);
  EXPECT_EQ(packageQuantity(kOncePerStay, 3, 2, false), 3u);
}

TEST(PricingRules, LessPercentIsUnrounded) {
  EXPECT_EQ(lessPercent(dec("240"), dec("10")), dec("216"));
  // The third decimal is kept, so any rounding is left to whoever stores the amount.
  EXPECT_EQ(lessPercent(dec("12.35"), dec("50")), dec("6.175"));
  EXPECT_EQ(lessPercent(dec("-0.05"), dec("50")), dec("-0.025"));
}

TEST(PricingRules, CompositionPersonNights) {
  std::vector<RoomingPersons> rooming{{3, false}, {2, true}, {1, false}};
  EXPECT_EQ(compositionPersonNights(2, 2, 1, 0, {}), 6u);
  // Own room 2 x (2 + 1 + 1) = 8, then 2 x 3 and 2 x 1 for the rooming rooms; the free room's 2
  // persons add nothing.
  EXPECT_EQ(compositionPersonNights(2, 2, 1, 1, rooming), 8u + 6u + 2u);
  // 0 nights count as 1 here too.
  EXPECT_EQ(compositionPersonNights(0, 2, 0, 0, rooming), 2u + 3u + 1u);
}

TEST(PricingRules, SettingsDayRunsIntoTheNextMonth) {
  EXPECT_EQ(settingsDay(2026, 1, 7), dayNumber(2026, 7, 1));
  // 2026 has no 29 February, so the day rolls over to 1 March; in 2028 it exists and stays.
  EXPECT_EQ(settingsDay(2026, 29, 2), dayNumber(2026, 3, 1));
  EXPECT_EQ(settingsDay(2028, 29, 2), dayNumber(2028, 2, 29));
  // A day of 0 or a month past 12 gives 0 instead of a date.
  EXPECT_EQ(settingsDay(2026, 0, 7), 0);
  EXPECT_EQ(settingsDay(2026, 1, 13), 0);
}

TEST(PricingRules, TaxedNights) {
  const TaxSeason summer{1, 7, 31, 8};
  struct Case {
    int am, ad, dm, dd;
    std::optional<uint32_t> nights;
  };
  // Each row is arrival month and day, departure month and day, then the nights expected. 25 June
  // to 5 July taxes the nights of 1 to 4 July, hence 4; 20 June to 5 September covers the whole
  // season, 31 + 31 = 62.
  const Case cases[] = {
      {6, 25, 7, 5, 4u}, {6, 20, 9, 5, 62u}, {7, 10, 7, 15, 5u}, {8, 25, 8, 31, 6u}, {8, 31, 9, 2, {}},
      {7, 1, 7, 1, 1u},  {6, 1, 6, 30, {}},  {6, 1, 7, 1, {}},   {9, 1, 9, 10, {}},  {8, 30, 9, 2, 2u},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.ad) + "/" + std::to_string(c.am) + " - " + std::to_string(c.dd) + "/" +
                 std::to_string(c.dm));
    EXPECT_EQ(taxedNights(dayNumber(2026, c.am, c.ad), dayNumber(2026, c.dm, c.dd), summer), c.nights);
  }
  EXPECT_FALSE(taxedNights(dayNumber(2026, 12, 28), dayNumber(2027, 1, 2), summer));
  // A season whose end comes before its start in the year counts no night.
  EXPECT_FALSE(taxedNights(dayNumber(2026, 11, 1), dayNumber(2026, 11, 3), TaxSeason{1, 11, 28, 2}));
  // Its end the day before its start: a stay across the start is not taxed either.
  EXPECT_FALSE(taxedNights(dayNumber(2026, 3, 30), dayNumber(2026, 4, 5), TaxSeason{2, 4, 1, 4}));
  // A season left at zeros taxes nothing, even in July.
  EXPECT_FALSE(taxedNights(dayNumber(2026, 7, 2), dayNumber(2026, 7, 5), TaxSeason{}));
}

TEST(PricingRules, RentalPeriod) {
  // 4 is no multiple of 3, and 0 nights break the rule as well; a period of 0 switches the check
  // off.
  EXPECT_TRUE(rentalPeriodBroken(4, 3));
  EXPECT_TRUE(rentalPeriodBroken(0, 3));
  EXPECT_FALSE(rentalPeriodBroken(6, 3));
  EXPECT_FALSE(rentalPeriodBroken(4, 0));
  EXPECT_EQ(rentalPeriodMessage(3), "Vous ne pouvez louer la chambre que par période de 3 jours.");
  EXPECT_EQ(rentalPeriodMessage(14), "Vous ne pouvez louer la chambre que par période de 14 jours.");
}

}  // namespace
