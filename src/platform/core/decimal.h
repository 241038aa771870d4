#pragma once
// Exact decimal arithmetic for amounts, rates and quantities.
//
// A Decimal is a signed mantissa with a number of places (its scale). Sums and products keep
// every place up to kMaxScale; quotients are carried to kMaxScale places. Storing a value into a
// field with fewer places always goes through rounded() (half away from zero), the one store
// rule of the system. A division by zero yields 0.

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
  // "123", "-12.345", "+0,5", " 1 234.50 " (spaces and a comma as decimal point accepted).
  static std::optional<Decimal> parse(std::string_view text);

  Int128 mantissa() const { return m_; }
  int scale() const { return scale_; }

  // Half away from zero: 2.345 -> 2.35, -2.345 -> -2.35.
  Decimal rounded(int places) const;
  // Toward zero: 2.349 -> 2.34.
  Decimal truncated(int places) const;
  // The value as a mantissa of exactly `places` places, rounded half away from zero.
  Int128 scaledTo(int places) const;
  // Whole part, toward zero.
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
  Int128 m_ = 0;
  int scale_ = 0;
};

}  // namespace platform::core
