#pragma once
// Display pictures: how an entry, a list cell or a report field shows its value, and how a
// typed text is read back.
//
//   sN            text of at most N characters (also the empty picture: any text)
//   n[-]W[_][.P][b]
//                 number of W characters: "-" signed, "_" thousands grouped by a space,
//                 ".P" P places after a point, "b" blank when zero.  n3_  n-13_.2  N6_
//   d6            day/month/four-digit year with leading zeros   05/03/2008
//   d5            day/month/two-digit year                      05/03/08
//   d1            day/month/year without leading zeros          5/3/2008
//   t1            hours:minutes                                 09:05
//   t4            hours:minutes:seconds                         09:05:30
// Letters are read without case. Dates are day numbers and times time values (0 shows blank).

#include <optional>
#include <string>
#include <string_view>

#include "platform/ui/names.h"

namespace platform::ui {

class Picture {
 public:
  enum class Kind : uint8_t { Text, Number, Date, Time };

  Picture() = default;
  // An unknown picture text reads as plain text.
  static Picture parse(std::string_view format);
  static std::optional<Picture> tryParse(std::string_view format);

  Kind kind() const { return kind_; }
  int width() const { return width_; }
  int places() const { return places_; }
  bool isSigned() const { return signed_; }
  bool grouped() const { return grouped_; }
  bool rightAligned() const { return kind_ == Kind::Number; }
  const std::string& text() const { return format_; }

  // The shown text, without padding; "#" x width when a number does not fit.
  std::string format(const Value& v) const;
  std::string format(const Var& v) const { return format(v.get()); }
  // The shown text padded to the picture's width (numbers to the right).
  std::string formatPadded(const Value& v) const;
  // The value of a typed text; nullopt when it does not read under the picture.
  std::optional<Value> read(std::string_view typed) const;

 private:
  Kind kind_ = Kind::Text;
  int width_ = 0;
  int places_ = 0;
  int style_ = 0;  // date or time picture number
  bool signed_ = false, grouped_ = false, blankZero_ = false;
  std::string format_;
};

// A whole number with its thousands grouped by a space: 1234567 -> "1 234 567".
std::string groupThousands(std::string_view digits);

}  // namespace platform::ui
