#include "platform/core/text.h"

#include <gtest/gtest.h>

#include "platform/tables/fields.h"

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

// Only well-formed UTF-8 is text: overlong forms, surrogates and code points beyond U+10FFFF are
// refused like truncated sequences.
TEST(Text, Utf8CheckAcceptsOnlyWellFormedText) {
  struct Case {
    const char* bytes;
    bool valid;
  } cases[] = {
      {"", true},
      {"Hôtel Müller 日本 €", true},
      {"\xF0\x9F\x8F\xA8", true},  // U+1F3E8, four bytes
      {"\xF4\x8F\xBF\xBF", true},  // U+10FFFF, the last code point
      {"\xED\x9F\xBF", true},      // U+D7FF, just below the surrogates
      {"\xEE\x80\x80", true},      // U+E000, just above them
      {"\xC3", false},             // cut short
      {"\xE2\x82", false},
      {"\x80", false},      // a continuation byte alone
      {"\xC0\xAF", false},  // overlong "/"
      {"\xC1\xBF", false},
      {"\xE0\x80\xAF", false},      // overlong in three bytes
      {"\xF0\x80\x80\xAF", false},  // overlong in four bytes
      {"\xED\xA0\x80", false},      // U+D800, a surrogate
      {"\xED\xBF\xBF", false},      // U+DFFF
      {"\xF4\x90\x80\x80", false},  // U+110000, beyond the last code point
      {"\xF5\x80\x80\x80", false},
      {"\xFF", false},
      {"ab\xC3\x28", false},  // a lead byte followed by no continuation
  };
  for (const auto& c : cases) EXPECT_EQ(isValidUtf8(c.bytes), c.valid) << c.bytes;
}
