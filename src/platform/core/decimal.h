#pragma once
// Exact decimal arithmetic for amounts, rates and quantities.
//
// A Decimal is a signed mantissa with a number of places (its scale). Sums and products keep
// every place up to kMaxScale; quotients are carried to kMaxScale places. Storing a value into a
// field with fewer places always goes through rounded() (half away from zero), the one store
// rule of the system. A division by zero yields 0.
//
// A value that does not fit (more than 36 digits before the point) is never wrapped nor held at
// a nearby number: it is the overflow value of its sign, which stays overflow through every
// operation, compares beyond every number, prints as "#" and is refused by the fields of the
// windows (a table field holds it at its largest value of that sign).

#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace platform::core {

__extension__ typedef __int128 Int128;
__extension__ typedef unsigned __int128 UInt128;

class Decimal {
 public:
  static constexpr int kMaxScale = 20;

  constexpr Decimal() = default;
  Decimal(int v) : Decimal(static_cast<long long>(v)) {}            // NOLINT: amounts mix with integers
  Decimal(long v) : Decimal(static_cast<long long>(v)) {}           // NOLINT
  Decimal(long long v) : m_(v), scale_(0) {}                        // NOLINT
  Decimal(unsigned v) : Decimal(static_cast<long long>(v)) {}       // NOLINT
  Decimal(unsigned long v) : Decimal(static_cast<long long>(v)) {}  // NOLINT

  // mantissa * 10^-scale; a scale above kMaxScale is rounded down to it.
  static Decimal fromScaled(Int128 mantissa, int scale);
  // "123", "-12.345", "+0,5", " 1 234.50 " (spaces and a comma as decimal point accepted);
  // nullopt beyond 36 digits.
  static std::optional<Decimal> parse(std::string_view text);
  static Decimal overflow(bool negative);
  bool isOverflow() const { return over_; }

  Int128 mantissa() const { return m_; }
  int scale() const { return scale_; }

  // Half away from zero: 2.345 -> 2.35, -2.345 -> -2.35.
  Decimal rounded(int places) const;
  // Toward zero: 2.349 -> 2.34.
  Decimal truncated(int places) const;
  // The value as a mantissa of exactly `places` places, rounded half away from zero; held at
  // the largest 128-bit mantissa of its sign when it does not fit.
  Int128 scaledTo(int places) const;
  // Whole part, toward zero; held at the range of long long when it does not fit.
  long long toInteger() const;
  double toDouble() const;

  // Fixed number of places, '.' as decimal point: toString(2) of 5 is "5.00".
  std::string toString(int places) const;
  // Shortest exact form: "5", "-0.125".
  std::string toString() const;

  bool isZero() const { return m_ == 0; }
  int sign() const { return m_ < 0 ? -1 : (m_ > 0 ? 1 : 0); }
  Decimal abs() const { return m_ < 0 ? -*this : *this; }

  Decimal operator-() const;
  friend Decimal operator+(const Decimal& a, const Decimal& b);
  friend Decimal operator-(const Decimal& a, const Decimal& b);
  friend Decimal operator*(const Decimal& a, const Decimal& b);
  // Carried to kMaxScale places (rounded half away from zero); a / 0 == 0.
  friend Decimal operator/(const Decimal& a, const Decimal& b);
  Decimal& operator+=(const Decimal& o) { return *this = *this + o; }
  Decimal& operator-=(const Decimal& o) { return *this = *this - o; }
  Decimal& operator*=(const Decimal& o) { return *this = *this * o; }
  Decimal& operator/=(const Decimal& o) { return *this = *this / o; }

  friend bool operator==(const Decimal& a, const Decimal& b);
  friend std::strong_ordering operator<=>(const Decimal& a, const Decimal& b);

 private:
  Int128 m_ = 0;  // for the overflow value: its sign, 1 or -1
  int scale_ = 0;
  bool over_ = false;
};

}  // namespace platform::core
