#include "planning/grid_rules.h"

#include <gtest/gtest.h>

using namespace planning;
using platform::core::dayNumber;
using platform::core::timeValue;

namespace {
const LayoutConstants& k1024 = layoutConstants(PlanningLayout::Planning1024);
const LayoutConstants& k1280 = layoutConstants(PlanningLayout::Planning1280);
const LayoutConstants& k800 = layoutConstants(PlanningLayout::Planning800);
}  // namespace

TEST(DayHeaders, ColoursByMonthHolidayClosedDayAndToday) {
  const DayNumber jan1 = dayNumber(2009, 1, 1), feb1 = dayNumber(2009, 2, 1);
  const DayNumber feb10 = dayNumber(2009, 2, 10), jan10 = dayNumber(2009, 1, 10);
  const DayNumber elsewhere = dayNumber(2000, 6, 1);
  struct Case {
    DayNumber day;
    bool holiday, closed;
    DayNumber today;
    DayColours expected;
  } cases[] = {
      {jan1, false, false, elsewhere, {0xFF0000, 0x00FFFF}},  // odd month: blue, yellow text
      {feb1, false, false, elsewhere, {0x00FFFF, 0x0000FF}},  // even month: yellow, red text
      {feb10, true, false, elsewhere, {0xC0C0C0, 0x0000FF}},  // holiday in February
      {jan10, true, false, elsewhere, {0xC0C0C0, 0x00FFFF}},  // holiday in January
      {feb10, false, true, elsewhere, {0x000000, 0x00FFFF}},  // closed day
      {feb10, true, true, elsewhere, {0x000000, 0x00FFFF}},   // both: black, yellow text
      {feb10, true, true, feb10, {0xFFFF00, 0x00FFFF}},       // today on such a day: cyan
      {feb1, false, false, feb1, {0xFFFF00, 0x0000FF}},       // today keeps its text colour
  };
  for (const Case& c : cases)
    EXPECT_EQ(dayColours(c.day, c.holiday, c.closed, c.today), c.expected)
        << platform::core::formatDay(c.day) << " " << c.holiday << c.closed;
}

TEST(DayHeaders, WeekdayLettersAndDayOfMonth) {
  // 15 March 2009 is a Sunday.
  const DayNumber sunday = dayNumber(2009, 3, 15);
  ASSERT_EQ(sunday % 7, 0);
  const char* expected[7] = {"D", "L", "Ma", "Me", "J", "V", "S"};
  for (int i = 0; i < 7; ++i) EXPECT_STREQ(weekdayLetters(sunday + i), expected[i]);
  EXPECT_EQ(dayOfMonthText(dayNumber(2009, 3, 5)), "5");
  EXPECT_EQ(dayOfMonthText(dayNumber(2009, 3, 31)), "31");
}

TEST(BarSelection, PeriodFiltersAndStates) {
  const DayNumber f = dayNumber(2009, 3, 1), today = f + 5;
  BarFilter all{f, today, 0, kEveryState};
  // The period must meet the shown days.
  EXPECT_TRUE(barSelected(all, 0, f - 30, f));       // leaves on the first shown day
  EXPECT_FALSE(barSelected(all, 0, f - 30, f - 1));  // left the day before
  EXPECT_TRUE(barSelected(all, 0, f + 30, f + 31));  // arrives on the last shown day
  EXPECT_FALSE(barSelected(all, 0, f + 31, f + 32));
  // Every state: billed and cancelled stays only while their departure is today or later.
  EXPECT_TRUE(barSelected(all, 3, f, today));
  EXPECT_FALSE(barSelected(all, 3, f, today - 1));
  EXPECT_FALSE(barSelected(all, 4, f, today - 1));
  EXPECT_TRUE(barSelected(all, 4, f, today));
  EXPECT_TRUE(barSelected(all, 2, f, today - 1));
  // Arrivals only: confirmed reservations alone.
  BarFilter arrivals{f, today, 1, kEveryState};
  EXPECT_TRUE(barSelected(arrivals, 1, f, f + 2));
  for (uint8_t s : {0, 2, 3, 4}) EXPECT_FALSE(barSelected(arrivals, s, f, f + 10)) << int(s);
  // Only billed / only cancelled, whatever the departure.
  BarFilter billed{f, today, 0, kOnlyBilled}, cancelled{f, today, 0, kOnlyCancelled};
  EXPECT_TRUE(barSelected(billed, 3, f, f + 1));
  EXPECT_FALSE(barSelected(billed, 4, f, f + 10));
  EXPECT_TRUE(barSelected(cancelled, 4, f, f + 1));
  EXPECT_TRUE(barSelected(cancelled, 5, f, f + 1));
  EXPECT_FALSE(barSelected(cancelled, 3, f, f + 10));
  // Both filters: arrivals only keeps nothing under "only billed".
  BarFilter both{f, today, 1, kOnlyBilled};
  EXPECT_FALSE(barSelected(both, 1, f, f + 3));
  EXPECT_FALSE(barSelected(both, 3, f, f + 3));
}

TEST(BarGeometry, OverlappingPairs) {
  const DayNumber d = dayNumber(2009, 3, 1);
  EXPECT_FALSE(overlapsLast(0, 0, d, d + 3));          // first bar of a room
  EXPECT_FALSE(overlapsLast(d, d + 3, d + 3, d + 5));  // arrives the day the other leaves
  EXPECT_TRUE(overlapsLast(d, d + 3, d, d + 2));       // same arrival
  EXPECT_TRUE(overlapsLast(d, d + 3, d + 2, d + 6));
  EXPECT_TRUE(overlapsLast(d, d + 5, d + 1, d + 2));  // within
  EXPECT_FALSE(overlapsLast(d, d + 3, d + 4, d + 6));
  // A day use on the day the other leaves, and one of the same day as a day use.
  EXPECT_FALSE(overlapsLast(d, d + 3, d + 3, d + 3));
  EXPECT_FALSE(overlapsLast(d, d, d, d));
}

TEST(BarText, NameCutToTheNightsAndFontSizes) {
  EXPECT_EQ(barText("DUPONTELLI", 3), "DUPONT");
  EXPECT_EQ(barText("DUPONTELLI", 6), "DUPONTELLI");
  EXPECT_EQ(barText("DUPONT  ", 0), "");
  EXPECT_EQ(barText("ÉLODIE ÇA", 2), "ÉLOD");  // characters, not bytes
  EXPECT_EQ(barText("AB      ", 5), "AB");
  struct Case {
    const LayoutConstants* k;
    int nights;
    bool later;
    int size;
  } cases[] = {{&k1280, 7, false, 10}, {&k1280, 6, false, 8}, {&k1280, 4, true, 8}, {&k1280, 3, false, 7},
               {&k1280, 0, true, 9},   {&k1024, 2, true, 9},  {&k800, 2, true, 7},  {&k800, 31, true, 10}};
  for (const Case& c : cases)
    EXPECT_EQ(barFontSize(*c.k, c.nights, c.later), c.size) << c.k->procedure << c.nights << c.later;
}

TEST(BarTooltip, AllLinesOfAGroupHeadAndAMember) {
  EXPECT_EQ(telephoneText("123456789"), "01-23-45-67-89");
  EXPECT_EQ(telephoneText("01 23 45 67 89"), "01-23-45-67-89");
  EXPECT_EQ(telephoneText("42"), "00-00-00-00-42");
  EXPECT_EQ(telephoneText("+33 1 23 45 67 89"), "+33 1 23 45 67 89");
  EXPECT_EQ(telephoneText("012345678901"), "012345678901");
  EXPECT_EQ(telephoneText("   "), "");

  TooltipData d;
  d.state = 1;
  d.roomType = "DBL  ";
  d.channel = 3;
  d.clientName = "MARTIN  ";
  d.telephone = telephoneText("123456789");
  d.booked = dayNumber(2008, 3, 5);
  d.arrival = dayNumber(2008, 4, 1);
  d.departure = dayNumber(2008, 4, 12);
  d.nights = 11;
  d.room = 12;
  d.adults = 2;
  d.children = 1;
  d.billingName = "AGENCE SUD ";
  d.rooming = {{12, "MARTIN"}, {14, "DURAND  "}};
  const std::string rule(26, '-');
  EXPECT_EQ(barTooltip(d), "CONFIRME - DBL\r\n" + rule + "\r\nE-MAIL\r\n" + rule +
                               "\r\nMARTIN\r\nTEL.: 01-23-45-67-89\r\nRESERVE: 5/3/2008\r\n"
                               "ARRIVE : 1/4/2008\r\nDEPART : 12/4/2008\r\nNUITS  : 11\r\n"
                               "CHAMBRE: 12\r\nADULTE : 2\r\nENFANT : 1\r\nCLIFACT: AGENCE SUD\r\n" +
                               rule + "\r\n12 - MARTIN\r\n14 - DURAND\r\n");
  // A member has no channel line; a state outside 0..4 has no state lines.
  d.groupMember = true;
  d.rooming.clear();
  d.state = 7;
  const std::string t = barTooltip(d);
  EXPECT_EQ(t.substr(0, 8), "MARTIN\r\n");
  EXPECT_EQ(t.find("E-MAIL"), std::string::npos);
  EXPECT_EQ(t.substr(t.size() - 21), "CLIFACT: AGENCE SUD\r\n");
}

TEST(ClockAndYear, TextsRollOfYearlyDates) {
  EXPECT_EQ(clockText(timeValue(9, 5, 7)), "09 05 07");
  EXPECT_EQ(dayText(dayNumber(2009, 3, 5)), "5 mars 2009");
  EXPECT_EQ(dayText(dayNumber(2009, 8, 15)), "15 août 2009");
  EXPECT_EQ(rollIntoYear(dayNumber(2008, 7, 14), 2009), dayNumber(2009, 7, 14));
  EXPECT_EQ(rollIntoYear(dayNumber(2010, 7, 14), 2009), dayNumber(2009, 7, 14));
  EXPECT_EQ(rollIntoYear(dayNumber(2008, 2, 29), 2009), dayNumber(2009, 3, 1));
  EXPECT_EQ(rollIntoYear(dayNumber(2008, 2, 29), 2012), dayNumber(2012, 2, 29));
  EXPECT_EQ(rollIntoYear(dayNumber(2008, 12, 31), 2009), dayNumber(2009, 12, 31));
}

TEST(ClockAndYear, MidnightRollRunsOnceInTheLastSecond) {
  EXPECT_FALSE(inLastSecond(timeValue(23, 59, 58, 99)));
  EXPECT_TRUE(inLastSecond(timeValue(23, 59, 59, 0)));
  EXPECT_TRUE(inLastSecond(timeValue(23, 59, 59, 98)));
  EXPECT_FALSE(inLastSecond(timeValue(23, 59, 59, 99)));
  EXPECT_FALSE(inLastSecond(timeValue(0, 0, 0, 0)));

  MidnightRoll roll;
  EXPECT_FALSE(roll.tick(timeValue(23, 59, 58)));
  EXPECT_TRUE(roll.tick(timeValue(23, 59, 59, 10)));
  EXPECT_EQ(roll.done(), 1);
  EXPECT_FALSE(roll.tick(timeValue(23, 59, 59, 60)));  // a second tick in the same second
  EXPECT_FALSE(roll.tick(timeValue(0, 0, 0, 40)));
  EXPECT_EQ(roll.done(), 0);
  // The next midnight rolls again.
  EXPECT_TRUE(roll.tick(timeValue(23, 59, 59, 5)));
}

// A timer that fires every second a little late can step over the whole last second of a day:
// the first tick of the next day rolls instead, and a midnight is never rolled twice.
TEST(ClockAndYear, MidnightRollCatchesUpWhenTheLastSecondWasSkipped) {
  const DayNumber d = dayNumber(2026, 12, 21);
  MidnightRoll roll;
  EXPECT_FALSE(roll.tick(d, timeValue(23, 59, 58, 95)));
  EXPECT_TRUE(roll.tick(d + 1, timeValue(0, 0, 0, 5)));  // 23:59:59 went by between ticks
  EXPECT_FALSE(roll.tick(d + 1, timeValue(0, 0, 1, 15)));
  EXPECT_TRUE(roll.tick(d + 1, timeValue(23, 59, 59, 20)));  // on time the next night
  EXPECT_FALSE(roll.tick(d + 2, timeValue(0, 0, 0, 30)));    // already rolled for that day
}
