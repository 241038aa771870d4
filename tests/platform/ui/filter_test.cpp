/*
 * Compiles filter texts against a set of bound names and checks what they answer for one
 * reservation and its client. The fixture binds record fields and loose variables to names, then
 * fills them, and a compiled Filter reads them when matches() is called. TODAY() takes its day
 * from the global clock, which the fixture points at a fixed one for the length of a test. Other
 * tests change the variables or the clock behind a compiled filter, or check that a malformed text
 * gives a message and leaves the filter empty.
 */
#include "platform/ui/filter.h"

#include <gtest/gtest.h>

#include "platform/core/calendar.h"
#include "platform/core/clock.h"
#include "test_records.h"

namespace platform::ui {
namespace {

using core::dayNumber;

class FilterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The clock is installed globally by address, so TearDown has to take it out before the
    // fixture, and the clock inside it, is destroyed.
    core::setClock(&clock);
    names.bindRecord("RES", resa);
    names.bindRecord("CLI", client);
    names.bind("LOCAL_DATE_DEBUT", debut);
    names.bind("LOCAL_DATE_FIN", fin);
    names.bind("GLOBAL_NUM_CLI", numCli);
    names.bind("TYPE_CH", typeCh);
    // The names are already bound at this point: these values reach the filters because a binding
    // refers to the variable and does not copy it.
    debut = dayNumber(2024, 5, 1);
    fin = dayNumber(2024, 5, 31);
    resa.DATE_DEBUT = dayNumber(2024, 5, 10);
    resa.DATE_FIN = dayNumber(2024, 5, 12);
    resa.DATE_DEPART = dayNumber(2024, 5, 12);
    resa.ETAT = 3;
    resa.MT_DU = Decimal(150);
    resa.NUM_CLIENT_FACT = 42;
    resa.NOM_CLIENT = "DUPONT";
    client.PROF = 1;
  }
  void TearDown() override { core::setClock(nullptr); }

  // A compile error is reported with EXPECT, so the remaining cases of a table still run after it.
  bool test(const char* text) {
    Filter f;
    EXPECT_TRUE(f.compile(text, names)) << text << ": " << f.error();
    return f.matches();
  }

  // Today is the day of RES:DATE_DEPART and RES:DATE_FIN, and two days after RES:DATE_DEBUT; the
  // TODAY() cases depend on these distances.
  core::FixedClock clock{dayNumber(2024, 5, 12), core::timeValue(10, 0)};
  uitest::Resa resa{};
  uitest::Client client{};
  tables::Long debut{}, fin{};
  tables::ULong numCli{};
  tables::StringField<5> typeCh{};
  Names names;
};

// Every operator and function that the windows' and reports' filters use, and the texts as
// they stand in the reservation list.
TEST_F(FilterTest, OperatorsAndFunctions) {
  struct Case {
    const char* text;
    bool expected;
  };
  // INRANGE includes both bounds, so 3 lies within 3 to 3. TODAY() - 1 is 11 May, and the start on
  // 10 May comes before it. Text comparison ignores trailing blanks but not case, whereas a name
  // may be written in lower case. A bare name is true when its value is not zero, and a text
  // holding a number compares equal to that number.
  const Case cases[] = {
      {"RES:ETAT = 3", true},
      {"RES:ETAT=3", true},
      {"RES:ETAT <> 3", false},
      {"RES:ETAT < 4", true},
      {"RES:ETAT <= 3", true},
      {"RES:ETAT > 3", false},
      {"RES:ETAT >= 3", true},
      {"RES:MT_DU >0", true},
      {"RES:MT_DU > 150.00", false},
      {"RES:MT_DU = 150", true},
      {"(RES:ETAT = 3) AND (RES:MT_DU > 0)", true},
      {"RES:ETAT = 3  AND RES:MT_DU >0 AND CLI:PROF = 0", false},
      {"RES:ETAT = 3 and CLI:PROF = 1", true},
      {"RES:ETAT = 2 OR CLI:PROF = 1", true},
      {"NOT RES:ETAT = 2", true},
      {"INRANGE(RES:ETAT,1,2)", false},
      {"INRANGE(RES:ETAT,3,3)", true},
      {"INRANGE(RES:DATE_DEBUT,LOCAL_DATE_DEBUT,LOCAL_DATE_FIN)", true},
      {"(INRANGE(RES:DATE_DEBUT,LOCAL_DATE_DEBUT,LOCAL_DATE_FIN) AND INRANGE(RES:DATE_FIN,LOCAL_DATE_DEBUT,"
       "LOCAL_DATE_FIN) AND CLI:PROF = 1 AND RES:NUM_RESA_PRINCIPALE = 0 )",
       true},
      {"(INRANGE(RES:DATE_FIN,LOCAL_DATE_DEBUT,LOCAL_DATE_FIN) AND RES:TRANSFERT=0 AND RES:ETAT = 3  AND "
       "RES:MT_DU >0 AND CLI:PROF = 1)",
       true},
      {"RES:NUM_CLIENT_FACT = GLOBAL_NUM_CLI", false},
      {"RES:DATE_DEPART=TODAY()", true},
      {"(RES:DATE_DEBUT < TODAY() AND RES:ETAT <= 1)", false},
      {"RES:DATE_DEBUT < TODAY() - 1", true},
      {"RES:DATE_FIN = TODAY() + 0", true},
      {"(RES:NOM_CLIENT = 'DUPONT')", true},
      {"RES:NOM_CLIENT = 'DUPONT   '", true},
      {"RES:NOM_CLIENT = 'dupont'", false},
      {"RES:NOM_CLIENT = ''", false},
      {"TYPE_CH = ''", true},
      {"RES:NOM_CLIENT <> TYPE_CH", true},
      {"RES:SURBOOK <> 0", false},
      {"res:etat = 3", true},
      {"CLI:PROF", true},
      {"RES:SURBOOK", false},
      {"'12' = 12", true},
  };
  for (const auto& c : cases) EXPECT_EQ(test(c.text), c.expected) << c.text;
}

TEST_F(FilterTest, BoundVariablesAreReadAtEachTest) {
  Filter f;
  ASSERT_TRUE(f.compile(
      "RES:NUM_CLIENT_FACT = GLOBAL_NUM_CLI AND INRANGE(RES:DATE_DEBUT,LOCAL_DATE_DEBUT,LOCAL_DATE_FIN)",
      names));
  // GLOBAL_NUM_CLI is still 0 while the record holds 42.
  EXPECT_FALSE(f.matches());
  numCli = 42;
  EXPECT_TRUE(f.matches());
  // The period now starts after the record's 10 May, so INRANGE fails although the client still
  // matches.
  debut = dayNumber(2024, 5, 11);
  EXPECT_FALSE(f.matches());
  resa.DATE_DEBUT = dayNumber(2024, 5, 11);  // the record changes too: the next row
  EXPECT_TRUE(f.matches());
}

TEST_F(FilterTest, TodayFollowsTheClock) {
  Filter f;
  ASSERT_TRUE(f.compile("RES:DATE_DEPART = TODAY()", names));
  EXPECT_TRUE(f.matches());
  // The clock advances in hundredths of a second: 24 * 3600 * 100 = 8,640,000 is one day. Today
  // becomes 13 May and the departure stays on the 12th.
  clock.advance(24LL * 3600 * 100);
  EXPECT_FALSE(f.matches());
}

TEST_F(FilterTest, MalformedFiltersAreRejected) {
  struct Case {
    std::string text;
    const char* message;  // part of the error
  };
  auto repeat = [](std::string_view s, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += s;
    return out;
  };
  // Long flat chains count against the limit as brackets do: 5000 ANDs or additions in a row are
  // refused too.
  const Case cases[] = {
      // Nested beyond reason: refused before the parser or the test of a record runs out of stack.
      {repeat("(", 5000) + "1" + repeat(")", 5000), "filtre trop imbriqué"},
      {repeat("NOT ", 5000) + "1", "filtre trop imbriqué"},
      {repeat("-", 5000) + "1", "filtre trop imbriqué"},
      {repeat("1 AND ", 5000) + "1", "filtre trop imbriqué"},
      {repeat("RES:ETAT + ", 5000) + "1 = 2", "filtre trop imbriqué"},
      {repeat("INRANGE(", 3000) + "1" + repeat(",1,1)", 3000), "filtre trop imbriqué"},
      {"RES:ETATX = 3", "nom inconnu « RES:ETATX »"},
      {"RES:ETAT = ", "valeur attendue"},
      {"(RES:ETAT = 3", "« ) » attendu"},
      {"RES:ETAT = 3)", "caractère inattendu « ) »"},
      {"RES:NOM_CLIENT = 'DUP", "apostrophe"},
      {"INRANGE(RES:ETAT,1)", "trois valeurs"},
      {"FOO(RES:ETAT)", "fonction inconnue « FOO »"},
      {"TODAY(1)", "TODAY()"},
      {"RES:ETAT = 3 AND", "valeur attendue"},
      {"RES:ETAT = 3; DROP TABLE RESA", "caractère inattendu « ; »"},
      {"RES:NOM_CLIENT + 1 = 2", "nombres"},
      {"RES:ETAT == 3", "valeur attendue"},
      {"3abc = 3", "nombre mal écrit"},
  };
  for (const auto& c : cases) {
    Filter f;
    // The deep texts run to thousands of characters, so a failure prints just their beginning.
    EXPECT_FALSE(f.compile(c.text, names)) << c.text.substr(0, 80);
    EXPECT_NE(f.error().find(c.message), std::string::npos)
        << c.text.substr(0, 80) << " -> " << f.error().substr(0, 200);
    EXPECT_NE(f.error().find("Filtre incorrect"), std::string::npos);
    // A refused text must not leave a half-built filter behind.
    EXPECT_TRUE(f.empty());
  }
}

TEST_F(FilterTest, NestingWithinTheLimitStillCompiles) {
  // Stays under the limit with 60 brackets, then 30 ANDs that each add a double NOT. RES:ETAT is
  // 3, so each part is true and so is the whole.
  std::string deep = std::string(60, '(') + "RES:ETAT = 3" + std::string(60, ')');
  for (int i = 0; i < 30; ++i) deep += " AND NOT NOT RES:ETAT = 3";
  EXPECT_TRUE(test(deep.c_str()));
}

TEST_F(FilterTest, EmptyFilterLetsEverythingThrough) {
  Filter f;
  EXPECT_TRUE(f.compile("   ", names));
  EXPECT_TRUE(f.empty());
  EXPECT_TRUE(f.matches());
}

}  // namespace
}  // namespace platform::ui
