/*
 * Checks decimal arithmetic by comparing printed text, so that a lost or extra digit shows. Values
 * enter through parse, are combined with full intermediates and lose places only where rounding,
 * truncating or printing to a number of places is asked for. The VAT cases chain such steps, later
 * figures starting from values already rounded to eight places.
 */
#include "platform/core/decimal.h"

#include <gtest/gtest.h>

using platform::core::Decimal;

namespace {
// The literal must be one that parse accepts, since the result is dereferenced unchecked. Texts to
// be refused go to Decimal::parse directly.
Decimal D(const char* s) { return *Decimal::parse(s); }
}  // namespace

TEST(Decimal, ParsesAndPrints) {
  // Spaces are dropped, a comma counts as the decimal point, and trailing zeros vanish in the
  // shortest form.
  struct Case {
    const char* in;
    const char* shortest;
  } cases[] = {{"0", "0"},
               {"12.50", "12.5"},
               {"-0.125", "-0.125"},
               {"+3", "3"},
               {" 1 234,56 ", "1234.56"},
               {"0.00000001", "0.00000001"},
               {"9999999.99", "9999999.99"}};
  for (const auto& c : cases) {
    auto d = Decimal::parse(c.in);
    ASSERT_TRUE(d) << c.in;
    EXPECT_EQ(d->toString(), c.shortest) << c.in;
  }
  for (const char* bad : {"", "abc", "1.2.3", "--1", "1e5", "."}) EXPECT_FALSE(Decimal::parse(bad)) << bad;
  EXPECT_EQ(Decimal(5).toString(2), "5.00");
  EXPECT_EQ(D("-0.5").toString(0), "-1");
}

// Rounding looks at the whole value once: 2.344999 gives 2.34, where a detour through 2.345 would
// give 2.35.
TEST(Decimal, StoreRuleRoundsHalfAwayFromZero) {
  struct Case {
    const char* in;
    int places;
    const char* out;
  } cases[] = {{"2.345", 2, "2.35"}, {"-2.345", 2, "-2.35"}, {"2.344999", 2, "2.34"},
               {"0.005", 2, "0.01"}, {"-0.005", 2, "-0.01"}, {"1.5", 0, "2"},
               {"2.5", 0, "3"},      {"0.0449", 2, "0.04"},  {"99.999", 2, "100.00"}};
  for (const auto& c : cases) EXPECT_EQ(D(c.in).rounded(c.places).toString(c.places), c.out) << c.in;
  EXPECT_EQ(D("2.349").truncated(2).toString(), "2.34");
}

TEST(Decimal, ArithmeticKeepsEveryPlace) {
  EXPECT_EQ((D("0.1") + D("0.2")).toString(), "0.3");
  EXPECT_EQ((D("19.99") * 3).toString(), "59.97");
  EXPECT_EQ((D("1.05") * D("1.05")).toString(), "1.1025");
  EXPECT_EQ((D("10") - D("10.01")).toString(), "-0.01");
  EXPECT_EQ((D("100") / 3).rounded(8).toString(8), "33.33333333");
  EXPECT_EQ((Decimal(2) / 3).rounded(2).toString(2), "0.67");
  EXPECT_EQ((Decimal(-2) / 3).rounded(2).toString(2), "-0.67");
  // A division by zero yields zero instead of failing, so the result alone does not tell the
  // caller.
  EXPECT_TRUE((Decimal(7) / 0).isZero());
  EXPECT_TRUE(D("1.50") == D("1.5"));
  EXPECT_TRUE(D("-1") < D("0.001"));
}

// VAT figures of a 100.00 charge at 10 %, carried as three lines of 100/3 (8 places stored):
// only rounding at store with full intermediates gives these exact values.
TEST(Decimal, InvoiceVatFiguresRoundAtStore) {
  Decimal puttc = (D("100.00") / 3).rounded(8);
  EXPECT_EQ(puttc.toString(8), "33.33333333");
  Decimal pub = (puttc / D("1.10")).rounded(8);
  EXPECT_EQ(pub.toString(8), "30.30303030");
  // Three stored lines of 33.33333333 make 99.99999999, not 100: what was lost when the share was
  // rounded does not come back.
  EXPECT_EQ((puttc * 3).rounded(8).toString(8), "99.99999999");
  EXPECT_EQ((pub * 3).rounded(8).toString(8), "90.90909090");
  EXPECT_EQ((puttc * 3 - pub * 3).rounded(8).toString(8), "9.09090909");
  // A split package line of 100.00: shares 0.75 at 5.50 % and 0.25 at 19.60 %.
  Decimal a = D("100.00");
  Decimal m1 = (a * D("0.75")).rounded(8), m2 = (a * D("0.25")).rounded(8);
  EXPECT_EQ((m1 / D("1.055")).rounded(8).toString(8), "71.09004739");
  EXPECT_EQ((m2 / D("1.196")).rounded(8).toString(8), "20.90301003");
  // The tax is what remains of the gross share: 75 - 71.09004739 = 3.90995261 and 25 - 20.90301003
  // = 4.09698997.
  Decimal vat1 = (m1 - m1 / D("1.055")).rounded(8), vat2 = (m2 - m2 / D("1.196")).rounded(8);
  EXPECT_EQ(vat1.toString(8), "3.90995261");
  EXPECT_EQ(vat2.toString(8), "4.09698997");
  EXPECT_EQ((a - (vat1 + vat2)).rounded(8).toString(8), "91.99305742");
}

TEST(Decimal, LargeIntermediatesStayExactEnough) {
  Decimal third = Decimal(1) / 3;
  Decimal p = third * third * third * Decimal(27);
  EXPECT_EQ(p.rounded(8).toString(8), "1.00000000");
  // Its square has 34 significant digits, more than a double or a 64-bit integer holds, yet the
  // division must bring back all 17.
  Decimal big = *Decimal::parse("999999999.99999999");
  EXPECT_EQ((big * big / big).rounded(8).toString(8), "999999999.99999999");
}
