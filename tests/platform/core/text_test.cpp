#include "platform/core/text.h"
#include "platform/tables/fields.h"

#include <gtest/gtest.h>

using namespace platform::core;

TEST(Text, CountsCharactersAndComparesPadded) {
  EXPECT_EQ(charCount("Hôtel"), 5u);
  EXPECT_EQ(leftChars("Hôtel", 2), "Hô");
  EXPECT_EQ(comparePadded("AB", "AB   "), 0);
  EXPECT_LT(comparePadded("A", "AB"), 0);
  EXPECT_EQ(upperFrench("crème brûlée"), "CRÈME BRÛLÉE");
  EXPECT_FALSE(isValidUtf8("\xC3"));
}

TEST(Text, StringFieldsKeepCharactersNotBytes) {
  platform::tables::StringField<5> f{};
  f = "Élève Martin";
  EXPECT_EQ(f.view(), "Élève");
  f = "ab   ";
  EXPECT_EQ(f.view(), "ab");
  EXPECT_TRUE(f == "ab ");
  platform::tables::DecimalField<3, 2> d{};
  d = *Decimal::parse("1.005");
  EXPECT_EQ(d.value().toString(2), "1.01");
  d = *Decimal::parse("12345");  // beyond 5 digits: held at the largest value
  EXPECT_EQ(d.value().toString(2), "999.99");
}
