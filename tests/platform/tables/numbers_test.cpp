// Numbers that do not fit: every way a value reaches a number (text, arithmetic, a field's
// store, a date) refuses it or holds it at the limit of its sign, and never wraps it into
// another number.

#include <gtest/gtest.h>

#include <functional>
#include <limits>

#include "platform/core/calendar.h"
#include "platform/core/decimal.h"
#include "platform/tables/declaration.h"
#include "platform/tables/fields.h"
#include "test_layouts.h"

using platform::core::Decimal;
namespace core = platform::core;
namespace tables = platform::tables;

namespace {

// Runs a table of conversions and compares their results as text, so numbers, comparisons,
// refusals and dates share one loop. A case pairs a label and an expected string with a closure,
// which does nothing until the loop calls it. The last three field stores write through
// descriptors into one shared record, which they hold by reference; the other closures work on
// values of their own. D dereferences the parse result, so it needs text that parses.
Decimal D(const char* s) { return *Decimal::parse(s); }
// Adding 1 would need a 37th digit and gives the overflow value instead; taking the 1 away again
// does not bring the nines back.
const Decimal k36Nines = D("999999999999999999999999999999999999");

std::string text(const std::optional<Decimal>& d) { return d ? d->toString() : "refusé"; }

TEST(Numbers, ThatDoNotFitAreRefusedOrHeldNeverWrapped) {
  struct Case {
    const char* what;
    std::function<std::string()> actual;
    std::string expected;
  };
  tabletest::ItemRecord item{};
  const auto& L = tabletest::ItemRecord::layout();
  // The return type is spelled out because the lambda would otherwise deduce a plain FieldDesc and
  // hand back a copy.
  auto field = [&](const char* name) -> const tables::FieldDesc& { return L.field(name); };
  // 12345678901234567890 is above 9223372036854775807, so the whole-number conversion is expected
  // to stop there.
  const std::string llMax = std::to_string(std::numeric_limits<long long>::max());
  const Case cases[] = {
      // Text.
      {"36 digits read", [] { return text(Decimal::parse("999999999999999999999999999999999999")); },
       "999999999999999999999999999999999999"},
      {"37 digits refused", [] { return text(Decimal::parse("1000000000000000000000000000000000000")); },
       "refusé"},
      {"20 digits as a whole number", [] { return std::to_string(D("12345678901234567890").toInteger()); },
       llMax},
      {"-20 digits as a whole number", [] { return std::to_string(D("-12345678901234567890").toInteger()); },
       std::to_string(std::numeric_limits<long long>::min())},
      // Arithmetic past 36 digits: the overflow value, beyond every number.
      {"sum past 36 digits", [] { return (k36Nines + 1).toString(); }, "#"},
      {"it is above the largest number", [] { return std::to_string(k36Nines + 1 > k36Nines); }, "1"},
      {"and stays so", [] { return std::to_string((k36Nines + 1 - k36Nines) > k36Nines); }, "1"},
      {"negative sum", [] { return std::to_string(-k36Nines - 1 < -k36Nines); }, "1"},
      {"product", [] { return (k36Nines * 10).toString(); }, "#"},
      {"quotient", [] { return (k36Nines / D("0.1")).toString(); }, "#"},
      {"a sum that fits again", [] { return (k36Nines + 1 - 1 == k36Nines) ? "exact" : "lost"; }, "lost"},
      {"amounts as before", [] { return (D("19.99") * 3 + D("0.01")).toString(); }, "59.98"},
      // Field stores: held at the field's largest value of the value's sign.
      {"DECIMAL(9,8) given 10^31",
       [] {
         // The expected limit has nine digits before the point and eight after, 17 in all, against
         // the 32 of 10^31. For <5, 2> below it has nine in all, so the first argument is not the
         // digit count: both limits fit 2n - 1.
         tables::DecimalField<9, 8> f{};
         f = D("10000000000000000000000000000000");
         return f.value().toString();
       },
       "999999999.99999999"},
      {"DECIMAL(9,8) given -10^31",
       [] {
         tables::DecimalField<9, 8> f{};
         f = D("-10000000000000000000000000000000");
         return f.value().toString();
       },
       "-999999999.99999999"},
      {"DECIMAL(5,2) given an overflow",
       [] {
         // The product has overflowed before the store, and the field must turn that into its own
         // largest value.
         tables::DecimalField<5, 2> f{};
         f = k36Nines * k36Nines;
         return f.value().toString();
       },
       "9999999.99"},
      {"LONG given 20 digits of text",
       [&] {
         // The digits go in as text and are read back from NAME as a Decimal, which NUM then holds
         // at 2147483647.
         tables::access::setText(&item, field("NAME"), "12345678901234567890");
         tables::access::setDecimal(&item, field("NUM"), tables::access::getDecimal(&item, field("NAME")));
         return std::to_string(item.NUM.v);
       },
       std::to_string(std::numeric_limits<int32_t>::max())},
      {"ULONG given -20 digits",
       [&] {
         // An unsigned field has nothing below zero, so a negative value stops at 0 instead of
         // becoming a large positive one.
         tables::access::setDecimal(&item, field("TOTAL"), D("-12345678901234567890"));
         return std::to_string(item.TOTAL.v);
       },
       "0"},
      {"DECIMAL(5,2) field given 10^31 by descriptor",
       [&] {
         tables::access::setDecimal(&item, field("AMOUNT"), D("10000000000000000000000000000000"));
         return tables::access::getDecimal(&item, field("AMOUNT")).toString();
       },
       "9999999.99"},
      // Dates: the calendar stops at year 32767.
      {"31/12/32767", [] { return core::formatDay(core::dayNumber(32767, 12, 31)); }, "31/12/32767"},
      {"year 32768", [] { return std::to_string(core::dayNumber(32768, 1, 1)); }, "0"},
      {"year 67536 (2000 + 65536)", [] { return std::to_string(core::dayNumber(67536, 1, 1)); }, "0"},
      {"the day after the last", [] { return core::isoDay(core::dayNumber(32767, 12, 31) + 1); }, ""},
      {"the largest day number", [] { return std::to_string(core::civil(2147483647).year); }, "0"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.actual(), c.expected) << c.what;
}

}  // namespace
