/*
 * Converts dates and clock times to and from the integers the tables store, and to and from text.
 * Dates go through one epoch constant and times through a count that starts at 1, so 0 stays free
 * to mean "none" in both. The formatters turn 0 into an empty string and the parsers turn empty
 * text back into 0, while malformed text gives nullopt. Nothing here keeps state between calls.
 */
#include "platform/core/calendar.h"

#include <cstdio>

namespace platform::core {
namespace {
using namespace std::chrono;
// Day 0 of the count. 1 January 1801 is four days later, hence day 4, and the first date with a
// usable number is 29 December 1800.
constexpr sys_days kDayZero = sys_days{year{1800} / December / 28};
// The last day the calendar counts: 31 December of year 32767.
constexpr DayNumber kLastDay =
    static_cast<DayNumber>((sys_days{year{kLastYear} / December / 31} - kDayZero).count());

bool allDigits(std::string_view s) {
  if (s.empty()) return false;
  for (char c : s)
    if (c < '0' || c > '9') return false;
  return true;
}
// No overflow check: callers first make sure the text is all digits and at most four long.
int toInt(std::string_view s) {
  int v = 0;
  for (char c : s) v = v * 10 + (c - '0');
  return v;
}
std::string_view trim(std::string_view s) {
  while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  return s;
}
}  // namespace

DayNumber dayNumber(std::chrono::year_month_day ymd) {
  if (!ymd.ok()) return 0;
  auto n = (sys_days{ymd} - kDayZero).count();
  // The epoch itself and earlier dates collapse to 0, so no valid date yields a negative number.
  return n > 0 ? static_cast<DayNumber>(n) : 0;
}

DayNumber dayNumber(int y, int m, int d) {
  // std::chrono::year holds a short: a year beyond it would wrap into another year.
  if (y < 1 || y > kLastYear || m < 1 || m > 12 || d < 1 || d > 31) return 0;
  // The day was only checked against 31; a date such as 31 April is caught by ok() in the other
  // overload.
  return dayNumber(year{y} / month{static_cast<unsigned>(m)} / day{static_cast<unsigned>(d)});
}

std::chrono::year_month_day toYmd(DayNumber d) {
  // Only the upper end is checked: 0 gives the epoch date, which is ok(), so civil() filters out 0
  // and negatives itself.
  if (d > kLastDay) return year_month_day{};  // not ok()
  return year_month_day{kDayZero + days{d}};
}

CivilDate civil(DayNumber d) {
  if (d <= 0 || d > kLastDay) return {};
  auto ymd = toYmd(d);
  return {static_cast<int>(ymd.year()), static_cast<int>(static_cast<unsigned>(ymd.month())),
          static_cast<int>(static_cast<unsigned>(ymd.day()))};
}

int daysInMonth(int y, int m) {
  static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (m < 1 || m > 12) return 0;
  return m == 2 && isLeapYear(y) ? 29 : kDays[m - 1];
}

std::string formatDay(DayNumber d) {
  if (d <= 0 || d > kLastDay) return {};
  CivilDate c = civil(d);
  // Years past 9999 print five digits: "31/12/32767" plus its terminator takes 12 bytes.
  char buf[16];
  std::snprintf(buf, sizeof buf, "%02d/%02d/%04d", c.day, c.month, c.year);
  return buf;
}

std::string isoDay(DayNumber d) {
  if (d <= 0 || d > kLastDay) return {};
  CivilDate c = civil(d);
  char buf[16];
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", c.year, c.month, c.day);
  return buf;
}

std::optional<DayNumber> parseDay(std::string_view text) {
  text = trim(text);
  if (text.empty()) return 0;
  int y, m, d;
  if (text.size() == 10 && text[4] == '-' && text[7] == '-') {
    auto ys = text.substr(0, 4), ms = text.substr(5, 2), ds = text.substr(8, 2);
    if (!allDigits(ys) || !allDigits(ms) || !allDigits(ds)) return std::nullopt;
    y = toInt(ys), m = toInt(ms), d = toInt(ds);
  } else {
    auto p1 = text.find('/');
    // A missing first slash is passed on as npos, since npos + 1 would wrap to 0 and restart the
    // search.
    auto p2 = p1 == std::string_view::npos ? p1 : text.find('/', p1 + 1);
    if (p2 == std::string_view::npos) return std::nullopt;
    auto ds = text.substr(0, p1), ms = text.substr(p1 + 1, p2 - p1 - 1), ys = text.substr(p2 + 1);
    if (!allDigits(ds) || !allDigits(ms) || !allDigits(ys) || ds.size() > 2 || ms.size() > 2)
      return std::nullopt;
    if (ys.size() != 2 && ys.size() != 4) return std::nullopt;
    d = toInt(ds), m = toInt(ms), y = toInt(ys);
    // The test is on length, not value: "29" becomes 2029 and "30" becomes 1930, while "0030"
    // stays year 30 and is refused below.
    if (ys.size() == 2) y += y < 30 ? 2000 : 1900;
  }
  DayNumber n = dayNumber(y, m, d);
  // The text was not empty, so 0 here means an impossible date and must not pass as "no date".
  if (n == 0) return std::nullopt;
  return n;
}

TimeValue timeValue(int h, int m, int s, int cs) { return ((h * 60 + m) * 60 + s) * 100 + cs + 1; }

ClockTime clockTime(TimeValue t) {
  if (t <= 0) return {};
  // Undo the plus one, then peel off units from the smallest: 4521351 becomes 4521350, leaving 50
  // hundredths, 33 seconds, 33 minutes and 12 hours.
  int v = t - 1;
  ClockTime c;
  c.hundredths = v % 100;
  v /= 100;
  c.seconds = v % 60;
  v /= 60;
  c.minutes = v % 60;
  c.hours = v / 60;
  return c;
}

std::string formatTime(TimeValue t) {
  if (t <= 0) return {};
  ClockTime c = clockTime(t);
  char buf[16];
  std::snprintf(buf, sizeof buf, "%02d:%02d", c.hours, c.minutes);
  return buf;
}

std::string isoTime(TimeValue t) {
  if (t <= 0) return {};
  ClockTime c = clockTime(t);
  char buf[24];
  std::snprintf(buf, sizeof buf, "%02d:%02d:%02d.%02d", c.hours, c.minutes, c.seconds, c.hundredths);
  return buf;
}

std::optional<TimeValue> parseTime(std::string_view text) {
  text = trim(text);
  if (text.empty()) return 0;
  int h = 0, m = 0, s = 0, cs = 0;
  // The length test must come first, as it makes text[2] and both substr calls valid. Hours need
  // two digits, so "9:30" is refused.
  if (text.size() < 5 || text[2] != ':' || !allDigits(text.substr(0, 2)) || !allDigits(text.substr(3, 2)))
    return std::nullopt;
  h = toInt(text.substr(0, 2));
  m = toInt(text.substr(3, 2));
  std::string_view rest = text.substr(5);
  if (!rest.empty()) {
    if (rest.size() < 3 || rest[0] != ':' || !allDigits(rest.substr(1, 2))) return std::nullopt;
    s = toInt(rest.substr(1, 2));
    rest = rest.substr(3);
    if (!rest.empty()) {
      if (rest.size() != 3 || rest[0] != '.' || !allDigits(rest.substr(1, 2))) return std::nullopt;
      cs = toInt(rest.substr(1, 2));
    }
  }
  // Hundredths need no test because two digits cannot exceed 99. 24:00 is refused.
  if (h > 23 || m > 59 || s > 59) return std::nullopt;
  return timeValue(h, m, s, cs);
}

}  // namespace platform::core
