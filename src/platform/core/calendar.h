#pragma once
// Day numbers and time values as the tables store them.
//
// A day number counts days so that 1 January 1801 is day 4; the day number modulo 7 is the
// weekday (1 Monday ... 6 Saturday, 0 Sunday); 0 means "no date".
// A time value is hundredths of a second since midnight plus one (11:00 is 3960001); 0 means
// "no time".

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace platform::core {

using DayNumber = int32_t;
using TimeValue = int32_t;

struct CivilDate {
  int year = 0;
  int month = 0;  // 1..12
  int day = 0;    // 1..31
  friend bool operator==(const CivilDate&, const CivilDate&) = default;
};

// The last year of the count.
inline constexpr int kLastYear = 32767;

// 0 for an impossible date (31 February), one before the first day of the count or after the
// last year (never another year's day).
DayNumber dayNumber(int year, int month, int day);
DayNumber dayNumber(std::chrono::year_month_day ymd);
// The calendar date of a day number; {0,0,0} for 0, a negative number or a day after the last
// year (toYmd: a date that is not ok()).
CivilDate civil(DayNumber day);
std::chrono::year_month_day toYmd(DayNumber day);

// 0 Sunday, 1 Monday ... 6 Saturday.
inline int weekday(DayNumber day) { return ((day % 7) + 7) % 7; }
// Day of the year's first day and the number of days in a month.
int daysInMonth(int year, int month);
inline bool isLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

// "dd/mm/yyyy" (d6 picture); empty for 0.
std::string formatDay(DayNumber day);
// "yyyy-mm-dd"; empty for 0.
std::string isoDay(DayNumber day);
// Accepts "yyyy-mm-dd" and "dd/mm/yyyy" (also d/m/yy with a two-digit year taken in 1930-2029);
// nullopt when malformed, 0 for an empty text.
std::optional<DayNumber> parseDay(std::string_view text);

TimeValue timeValue(int hours, int minutes, int seconds = 0, int hundredths = 0);
struct ClockTime {
  int hours = 0, minutes = 0, seconds = 0, hundredths = 0;
};
ClockTime clockTime(TimeValue t);
// "HH:MM" (the pictures of the windows); empty for 0.
std::string formatTime(TimeValue t);
// "HH:MM:SS.cc"; empty for 0.
std::string isoTime(TimeValue t);
// Accepts "HH:MM", "HH:MM:SS" and "HH:MM:SS.cc"; nullopt when malformed, 0 for empty.
std::optional<TimeValue> parseTime(std::string_view text);

}  // namespace platform::core
