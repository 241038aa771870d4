/*
 * Checks pictures, the short codes that say how a value is shown and how typed text is read back.
 * Tables of cases go through Picture::parse and then format() or read(), covering numbers, dates,
 * times and text. Dates and times travel as plain numbers inside a Value, so the picture alone
 * decides how they look.
 */
#include "platform/ui/picture.h"

#include <gtest/gtest.h>

#include "platform/core/calendar.h"

namespace platform::ui {
namespace {

// The parse result is dereferenced unchecked, so the argument must be a well-formed number.
Value num(const char* s) { return Value::ofNumber(*Decimal::parse(s)); }

struct FormatCase {
  const char* picture;
  Value value;
  const char* shown;
};

// Group separators take up width: 1000 would be "1 000", five characters in a picture of three,
// and shows as ### instead of being cut. Rounding goes away from zero at the half, so 2.345 gives
// 2.35 and -2.345 gives -2.35. Day 0 shows as nothing.
TEST(Picture, FormatsTheParts) {
  const auto d = static_cast<long long>(core::dayNumber(2008, 3, 5));
  const FormatCase cases[] = {
      {"n3_", num("7"), "7"},
      {"n3_", num("255"), "255"},
      {"n3_", num("1000"), "###"},
      {"n6_", num("123456"), "######"},  // the blank separator counts: "123 456" is 7 wide
      {"N6_", num("12345"), "12 345"},
      {"n-13_.2", num("-1234.5"), "-1 234.50"},
      {"n-13_.2", num("1234567.891"), "1 234 567.89"},
      {"n13_", num("0"), "0"},
      {"n9.2b", num("0"), ""},
      {"n9.2", num("2.345"), "2.35"},
      {"n9.2", num("-2.345"), "-2.35"},
      {"d6", Value::ofNumber(Decimal(d)), "05/03/2008"},
      {"d5", Value::ofNumber(Decimal(d)), "05/03/08"},
      {"d1", Value::ofNumber(Decimal(d)), "5/3/2008"},
      {"d6", Value::ofNumber(Decimal(0)), ""},
      {"t1", Value::ofNumber(Decimal(static_cast<long long>(core::timeValue(9, 5, 30)))), "09:05"},
      {"t4", Value::ofNumber(Decimal(static_cast<long long>(core::timeValue(9, 5, 30)))), "09:05:30"},
      {"s5", Value::ofText("abcdefgh"), "abcde"},
      {"", Value::ofText("Mot de passe  "), "Mot de passe"},
  };
  for (const auto& c : cases) EXPECT_EQ(Picture::parse(c.picture).format(c.value), c.shown) << c.picture;
}

// Numbers get their blanks in front and texts get them behind, up to the picture's width.
TEST(Picture, PadsNumbersToTheRight) {
  EXPECT_EQ(Picture::parse("N6_").formatPadded(num("12")), "    12");
  EXPECT_EQ(Picture::parse("s6").formatPadded(Value::ofText("ab")), "ab    ");
}

struct ReadCase {
  const char* picture;
  const char* typed;
  bool ok;
  // Dates are written here in ISO form and times as the picture shows them.
  const char* value;  // number or text read
};

// A number may be typed with blanks between groups and a comma for the decimals, and extra
// decimals are rounded. Blank input is accepted as 0, while a value too wide, an unexpected sign
// or an impossible date is refused. Text that is too long is cut.
TEST(Picture, ReadsTypedText) {
  const ReadCase cases[] = {
      {"n3_", "42", true, "42"},
      {"n3_", " ", true, "0"},
      {"n3_", "1000", false, ""},
      {"n3_", "-4", false, ""},
      {"n3_", "4a", false, ""},
      {"n-13_.2", "-1 234,5", true, "-1234.5"},
      {"n-13_.2", "12.345", true, "12.35"},
      {"d6", "05/03/2008", true, "2008-03-05"},
      {"d6", "5/3/08", true, "2008-03-05"},
      {"d6", "31/02/2008", false, ""},
      {"d6", "", true, ""},
      {"t1", "9:05", true, "09:05"},
      {"t1", "25:00", false, ""},
      {"s3", "abcdef", true, "abc"},
  };
  for (const auto& c : cases) {
    Picture p = Picture::parse(c.picture);
    auto v = p.read(c.typed);
    // This has to be an ASSERT: the lines below dereference the value when the case expects one.
    ASSERT_EQ(v.has_value(), c.ok) << c.picture << " " << c.typed;
    if (!c.ok) continue;
    if (p.kind() == Picture::Kind::Date)
      EXPECT_EQ(core::isoDay(static_cast<int32_t>(v->number.toInteger())), c.value);
    else if (p.kind() == Picture::Kind::Time) EXPECT_EQ(p.format(*v), c.value);
    else if (v->isText) EXPECT_EQ(v->text, c.value);
    else EXPECT_EQ(v->number.toString(), c.value) << c.picture << " " << c.typed;
  }
}

// tryParse() reports an unknown picture, whereas parse() falls back to plain text.
TEST(Picture, UnknownPicturesReadAsText) {
  EXPECT_FALSE(Picture::tryParse("x12").has_value());
  EXPECT_FALSE(Picture::tryParse("d9").has_value());
  EXPECT_EQ(Picture::parse("x12").kind(), Picture::Kind::Text);
}

}  // namespace
}  // namespace platform::ui
