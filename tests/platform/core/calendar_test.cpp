/*
 * Pins day and time numbers to fixed values, where 0 stands for no date or no time, and checks
 * that a settable clock replaces the current one.
 */
#include "platform/core/calendar.h"

#include <gtest/gtest.h>

#include "platform/core/clock.h"

using namespace platform::core;

// The weekday agrees with the count modulo 7, Sunday being 0: 72687 = 7 * 10383 + 6, a Saturday.
TEST(Calendar, DayNumbersFollowTheStoredCount) {
  EXPECT_EQ(dayNumber(1801, 1, 1), 4);
  EXPECT_EQ(dayNumber(2000, 1, 1), 72687);
  EXPECT_EQ(weekday(dayNumber(2000, 1, 1)), 6);    // Saturday
  EXPECT_EQ(weekday(dayNumber(2026, 12, 21)), 1);  // Monday
  EXPECT_EQ(weekday(dayNumber(2026, 12, 27)), 0);  // Sunday
  EXPECT_EQ(dayNumber(2025, 2, 29), 0);
  EXPECT_EQ(civil(dayNumber(2024, 2, 29)), (CivilDate{2024, 2, 29}));
  EXPECT_EQ(civil(0), CivilDate{});
  EXPECT_EQ(formatDay(dayNumber(2026, 3, 5)), "05/03/2026");
  EXPECT_EQ(isoDay(dayNumber(2026, 3, 5)), "2026-03-05");
  EXPECT_EQ(parseDay("2026-03-05"), dayNumber(2026, 3, 5));
  EXPECT_EQ(parseDay("5/3/26"), dayNumber(2026, 3, 5));
  EXPECT_EQ(parseDay(""), 0);
  EXPECT_FALSE(parseDay("31/02/2026"));
  EXPECT_FALSE(parseDay("2026-3-5"));
}

// 11:00 is 11 * 360000 + 1 = 3960001. Midnight is therefore 1 and stays distinct from 0, which
// prints as empty text.
TEST(Calendar, TimeValuesAreHundredthsPlusOne) {
  EXPECT_EQ(timeValue(11, 0), 3960001);
  EXPECT_EQ(timeValue(0, 0), 1);
  EXPECT_EQ(isoTime(timeValue(23, 59, 59, 99)), "23:59:59.99");
  EXPECT_EQ(formatTime(3960001), "11:00");
  EXPECT_EQ(formatTime(0), "");
  EXPECT_EQ(parseTime("11:00"), 3960001);
  EXPECT_EQ(parseTime("08:30:15.50"), timeValue(8, 30, 15, 50));
  EXPECT_FALSE(parseTime("25:00"));
}

TEST(Calendar, FixedClockRollsOverMidnight) {
  FixedClock c(dayNumber(2026, 12, 31), timeValue(23, 59, 59, 0));
  // 8639901 + 100 passes the day's last value, 8640000, so the time restarts at 1 and the day
  // rises by one.
  c.advance(100);
  EXPECT_EQ(c.today(), dayNumber(2027, 1, 1));
  EXPECT_EQ(c.now(), timeValue(0, 0, 0, 0));
  setClock(&c);
  EXPECT_EQ(today(), dayNumber(2027, 1, 1));
  // c is a local, so the clock setting must let go of its address before it goes out of scope.
  setClock(nullptr);
}
