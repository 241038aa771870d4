/*
 * Turns picture texts into display rules, then applies those rules both ways. tryParse() reads the
 * kind, width, places and flags once; format() uses them to show a value, and read() uses them to
 * turn typed text back into a value. Numbers, dates and times all travel as a Decimal inside a
 * Value. A number that cannot be shown becomes a run of "#", and read() relies on that mark to
 * refuse typed numbers that are too wide.
 */
#include "platform/ui/picture.h"

#include <cctype>
#include <cstdio>
#include <limits>

#include "platform/core/calendar.h"
#include "platform/core/text.h"

namespace platform::ui {

namespace {

char lower(char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); }

// Leaves i on the first character that is not a digit. Without a digit it answers false and sets
// out to 0, so callers can tell a missing number from a written zero.
bool readInt(std::string_view s, size_t& i, int& out) {
  size_t start = i;
  int v = 0;
  while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i]))) v = v * 10 + (s[i++] - '0');
  out = v;
  return i > start;
}

Decimal numberOf(const Value& v) {
  if (!v.isText) return v.number;
  auto d = Decimal::parse(v.text);
  return d ? *d : Decimal();
}

}  // namespace

std::string groupThousands(std::string_view digits) {
  std::string r;
  size_t n = digits.size();
  for (size_t i = 0; i < n; ++i) {
    // A space goes in wherever the count of digits left is a multiple of three. For 1234567 that
    // happens at i = 1 and i = 4, giving "1 234 567".
    if (i > 0 && (n - i) % 3 == 0) r += ' ';
    r += digits[i];
  }
  return r;
}

// A leading "@" is dropped, and an empty picture gives unlimited text. Each kind must use up the
// whole string, so trailing characters make the picture invalid instead of being ignored.
std::optional<Picture> Picture::tryParse(std::string_view format) {
  Picture p;
  p.format_ = std::string(format);
  std::string_view s = core::trim(format);
  if (!s.empty() && s[0] == '@') s.remove_prefix(1);
  if (s.empty()) return p;
  size_t i = 1;
  switch (lower(s[0])) {
    case 's':
      p.kind_ = Kind::Text;
      if (!readInt(s, i, p.width_) || i != s.size()) return std::nullopt;
      return p;
    case 'n':
      p.kind_ = Kind::Number;
      // The optional parts are read in one fixed order: sign, width, grouping, places, blank flag.
      // "n-13_.2" gives signed, width 13, grouped and 2 places; the same marks in another order
      // are refused.
      if (i < s.size() && s[i] == '-') p.signed_ = true, ++i;
      if (!readInt(s, i, p.width_)) return std::nullopt;
      if (i < s.size() && s[i] == '_') p.grouped_ = true, ++i;
      if (i < s.size() && s[i] == '.') {
        ++i;
        if (!readInt(s, i, p.places_)) return std::nullopt;
      }
      if (i < s.size() && lower(s[i]) == 'b') p.blankZero_ = true, ++i;
      if (i != s.size() || p.places_ > 8) return std::nullopt;
      return p;
    case 'd':
    case 't':
      p.kind_ = lower(s[0]) == 'd' ? Kind::Date : Kind::Time;
      if (!readInt(s, i, p.style_) || i != s.size()) return std::nullopt;
      if (p.kind_ == Kind::Date && p.style_ != 1 && p.style_ != 5 && p.style_ != 6) return std::nullopt;
      if (p.kind_ == Kind::Time && p.style_ != 1 && p.style_ != 4) return std::nullopt;
      // Date and time pictures carry no width of their own, so it is set to the longest text the
      // style yields: 8 for d5, 10 for d6 and d1 (31/12/2008), 5 for t1 and 8 for t4.
      p.width_ = p.kind_ == Kind::Date ? (p.style_ == 5 ? 8 : 10) : (p.style_ == 1 ? 5 : 8);
      return p;
    default: return std::nullopt;
  }
}

Picture Picture::parse(std::string_view format) {
  auto p = tryParse(format);
  if (p) return *p;
  // The fallback has width 0, so text shown under an unknown picture is not cut. The unknown
  // picture text stays readable through text().
  Picture t;
  t.format_ = std::string(format);
  return t;
}

std::string Picture::format(const Value& v) const {
  switch (kind_) {
    case Kind::Text: {
      std::string t = v.isText ? v.text : v.number.toString();
      if (width_ > 0) t = std::string(core::leftChars(t, static_cast<size_t>(width_)));
      return std::string(core::trimRight(t));
    }
    case Kind::Number: {
      Decimal d = numberOf(v).rounded(places_);
      // Zero is tested after rounding, so 0.004 under two places with the blank flag shows
      // nothing.
      if (blankZero_ && d.isZero()) return {};
      if (d.isOverflow()) return std::string(static_cast<size_t>(width_ > 0 ? width_ : 1), '#');
      std::string s = d.toString(places_);
      // The sign and fraction are set aside so that grouping counts whole digits alone. Under
      // n-13_.2, -1234567.5 becomes "-1 234 567.50", which is exactly 13 characters: sign, spaces
      // and point all count towards the width.
      bool neg = !s.empty() && s[0] == '-';
      if (neg) s.erase(0, 1);
      auto dot = s.find('.');
      std::string whole = s.substr(0, dot), frac = dot == std::string::npos ? std::string() : s.substr(dot);
      std::string r = (neg ? "-" : "") + (grouped_ ? groupThousands(whole) : whole) + frac;
      if (width_ > 0 && static_cast<int>(r.size()) > width_)
        return std::string(static_cast<size_t>(width_), '#');
      return r;
    }
    case Kind::Date: {
      const long long n = numberOf(v).toInteger();
      // The range is tested on the wide integer before the cast, because narrowing first could
      // turn an oversized number into a plausible day.
      if (n <= 0 || n > std::numeric_limits<core::DayNumber>::max()) return {};
      auto c = core::civil(static_cast<core::DayNumber>(n));
      if (c.year == 0) return {};  // no date, or none the calendar counts
      char buf[16];
      if (style_ == 1) std::snprintf(buf, sizeof buf, "%d/%d/%d", c.day, c.month, c.year);
      else if (style_ == 5) std::snprintf(buf, sizeof buf, "%02d/%02d/%02d", c.day, c.month, c.year % 100);
      else std::snprintf(buf, sizeof buf, "%02d/%02d/%04d", c.day, c.month, c.year);
      return buf;
    }
    case Kind::Time: {
      const long long n = numberOf(v).toInteger();
      if (n <= 0 || n > std::numeric_limits<core::TimeValue>::max()) return {};
      auto t = static_cast<core::TimeValue>(n);
      auto c = core::clockTime(t);
      char buf[16];
      if (style_ == 1) std::snprintf(buf, sizeof buf, "%02d:%02d", c.hours, c.minutes);
      else std::snprintf(buf, sizeof buf, "%02d:%02d:%02d", c.hours, c.minutes, c.seconds);
      return buf;
    }
  }
  return {};
}

std::string Picture::formatPadded(const Value& v) const {
  std::string s = format(v);
  // Width is counted in characters, not bytes, so accented text still lines up.
  size_t n = core::charCount(s);
  if (width_ <= 0 || n >= static_cast<size_t>(width_)) return s;
  std::string pad(static_cast<size_t>(width_) - n, ' ');
  return rightAligned() ? pad + s : s + pad;
}

std::optional<Value> Picture::read(std::string_view typed) const {
  std::string_view t = core::trim(typed);
  switch (kind_) {
    case Kind::Text:
      // Text starts from the untrimmed input, so leading spaces are kept; the other kinds read the
      // trimmed copy.
      if (width_ > 0) typed = core::leftChars(typed, static_cast<size_t>(width_));
      return Value::ofText(std::string(core::trimRight(typed)));
    case Kind::Number: {
      if (t.empty()) return Value::ofNumber(Decimal());
      std::string s;
      // Grouping spaces are dropped and a comma counts as the decimal point, so "1 234,50" is
      // parsed as "1234.50" and displayed numbers can be typed back.
      for (char c : t) {
        if (c == ' ') continue;
        s += c == ',' ? '.' : c;
      }
      if (!s.empty() && (s[0] == '-' || s[0] == '+')) {
        if (s[0] == '-' && !signed_) return std::nullopt;
      }
      for (char c : s)
        if (!std::isdigit(static_cast<unsigned char>(c)) && c != '.' && c != '-' && c != '+')
          return std::nullopt;
      auto d = Decimal::parse(s);
      if (!d) return std::nullopt;
      Value v = Value::ofNumber(d->rounded(places_));
      // Formatting the rounded value is the width test: 1234 under n3 shows as "###" and is
      // therefore refused.
      if (width_ > 0 && format(v).find('#') != std::string::npos) return std::nullopt;
      return v;
    }
    case Kind::Date: {
      auto d = core::parseDay(t);
      if (!d) return std::nullopt;
      return Value::ofNumber(Decimal(static_cast<long long>(*d)));
    }
    case Kind::Time: {
      if (t.empty()) return Value::ofNumber(Decimal());
      // Each separator closes a part of one or two digits, and parts left out stay zero. "9h05"
      // gives 9, 5, 0 and a lone "9" means nine o'clock, while "0905" fails on its third digit and
      // "9:" fails because its last part is empty.
      int part[3] = {0, 0, 0}, n = 0, digits = 0;
      for (char c : t) {
        if (c == ':' || c == ' ' || c == 'h') {
          if (digits == 0 || ++n > 2) return std::nullopt;
          digits = 0;
        } else if (std::isdigit(static_cast<unsigned char>(c)) && digits < 2) {
          part[n] = part[n] * 10 + (c - '0');
          ++digits;
        } else {
          return std::nullopt;
        }
      }
      if (digits == 0 || part[0] > 23 || part[1] > 59 || part[2] > 59) return std::nullopt;
      return Value::ofNumber(Decimal(static_cast<long long>(core::timeValue(part[0], part[1], part[2]))));
    }
  }
  return std::nullopt;
}

}  // namespace platform::ui
