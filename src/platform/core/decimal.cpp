/*
 * Implements decimal arithmetic on a 128-bit integer mantissa and a scale. Operations work on
 * unsigned magnitudes, put the sign back at the end and pass through make() or fromScaled(), which
 * shed places until the mantissa is below 10^36 or return the overflow value. Addition and
 * comparison first bring both operands to one scale; multiplication uses a 256-bit intermediate
 * and division produces its digits one by one. Each operation tests for overflow operands before
 * touching mantissas, because an overflow value's mantissa carries only a sign.
 */
#include "platform/core/decimal.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <limits>

namespace platform::core {
namespace {

using i128 = Int128;
using u128 = UInt128;

// Mantissas are kept below 10^36 so that a remainder times 10 and an aligned sum never
// overflow 128 bits.
constexpr int kMaxDigits = 36;

// Exact up to n = 38; 10^39 no longer fits in 128 bits.
constexpr u128 pow10u(int n) {
  u128 r = 1;
  for (int i = 0; i < n; ++i) r *= 10;
  return r;
}

const u128 kLimit = pow10u(kMaxDigits);

// Adding 1 before negating keeps the most negative value in range, since its positive counterpart
// does not exist in the signed type.
u128 uabs(i128 v) { return v < 0 ? static_cast<u128>(-(v + 1)) + 1 : static_cast<u128>(v); }

// |m| / 10^n rounded half away from zero (n >= 0).
u128 divRound(u128 m, int n) {
  if (n <= 0) return m;
  // Any 128-bit magnitude is below half of 10^39, so the rounded result is 0, and pow10u would
  // wrap here.
  if (n > 38) return 0;
  u128 p = pow10u(n);
  u128 q = m / p, r = m % p;
  // For 25 with n = 1, q is 2 and r is 5; 5 >= 10 - 5, so the result is 3.
  if (r >= p - r) ++q;  // r*2 >= p without overflow
  return q;
}

// Reduce scale until the magnitude fits below 10^36; rounds half away from zero. False when
// even the whole part does not fit.
bool normalise(u128& mag, int& scale) {
  while (mag >= kLimit && scale > 0) {
    mag = divRound(mag, 1);
    --scale;
  }
  if (mag >= kLimit) return false;
  // The magnitude may fit and still carry too many places, so the scale is capped separately.
  if (scale > Decimal::kMaxScale) {
    mag = divRound(mag, scale - Decimal::kMaxScale);
    scale = Decimal::kMaxScale;
  }
  return true;
}

// Takes the sign apart from the magnitude. After normalise the magnitude is below 10^36, so the
// cast and the negation cannot overflow.
Decimal make(bool negative, u128 mag, int scale) {
  if (!normalise(mag, scale)) return Decimal::overflow(negative);
  i128 m = static_cast<i128>(mag);
  return Decimal::fromScaled(negative ? -m : m, scale);
}

constexpr i128 kI128Max = static_cast<i128>(~static_cast<u128>(0) >> 1);

// 128 x 128 -> 256 bits, as four 64-bit limbs (little end first).
struct U256 {
  uint64_t w[4] = {0, 0, 0, 0};
};

U256 mul(u128 a, u128 b) {
  uint64_t al = static_cast<uint64_t>(a), ah = static_cast<uint64_t>(a >> 64);
  uint64_t bl = static_cast<uint64_t>(b), bh = static_cast<uint64_t>(b >> 64);
  u128 ll = static_cast<u128>(al) * bl, lh = static_cast<u128>(al) * bh;
  u128 hl = static_cast<u128>(ah) * bl, hh = static_cast<u128>(ah) * bh;
  U256 r;
  r.w[0] = static_cast<uint64_t>(ll);
  // Adds three values below 2^64 in 128 bits, so the carry into the next limb is kept in the upper
  // half.
  u128 mid = (ll >> 64) + static_cast<uint64_t>(lh) + static_cast<uint64_t>(hl);
  r.w[1] = static_cast<uint64_t>(mid);
  u128 hi = (mid >> 64) + (lh >> 64) + (hl >> 64) + static_cast<uint64_t>(hh);
  r.w[2] = static_cast<uint64_t>(hi);
  r.w[3] = static_cast<uint64_t>((hi >> 64) + (hh >> 64));
  return r;
}

bool fits128(const U256& v) { return v.w[2] == 0 && v.w[3] == 0; }
u128 low128(const U256& v) { return (static_cast<u128>(v.w[1]) << 64) | v.w[0]; }

// v / d, remainder returned; d < 2^64.
uint64_t divSmall(U256& v, uint64_t d) {
  // The remainder stays below d, which is below 2^64, so it can be shifted up by a limb and each
  // partial quotient fits in 64 bits.
  u128 rem = 0;
  for (int i = 3; i >= 0; --i) {
    u128 cur = (rem << 64) | v.w[i];
    v.w[i] = static_cast<uint64_t>(cur / d);
    rem = cur % d;
  }
  return static_cast<uint64_t>(rem);
}

}  // namespace

Decimal Decimal::overflow(bool negative) {
  Decimal d;
  d.m_ = negative ? -1 : 1;
  d.over_ = true;
  return d;
}

Decimal Decimal::fromScaled(Int128 mantissa, int scale) {
  Decimal d;
  if (scale < 0) {
    u128 mag = uabs(mantissa);
    // A negative scale means trailing zeros: mantissa 5 with scale -2 is stored as 500 with scale
    // 0.
    for (int i = 0; i < -scale; ++i) {
      if (mag >= kLimit / 10) return mag == 0 ? Decimal() : overflow(mantissa < 0);
      mag *= 10;
    }
    d.m_ = mantissa < 0 ? -static_cast<i128>(mag) : static_cast<i128>(mag);
    d.scale_ = 0;
    return d;
  }
  if (scale > kMaxScale || uabs(mantissa) >= kLimit) {
    u128 mag = uabs(mantissa);
    if (!normalise(mag, scale)) return overflow(mantissa < 0);
    d.m_ = mantissa < 0 ? -static_cast<i128>(mag) : static_cast<i128>(mag);
    d.scale_ = scale;
    return d;
  }
  // A mantissa that already fits is kept as given, trailing zeros included, so 1.50 keeps scale 2.
  d.m_ = mantissa;
  d.scale_ = scale;
  return d;
}

std::optional<Decimal> Decimal::parse(std::string_view text) {
  size_t i = 0, n = text.size();
  auto skipSpaces = [&] {
    while (i < n && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
  };
  skipSpaces();
  bool negative = false;
  if (i < n && (text[i] == '-' || text[i] == '+')) {
    negative = text[i] == '-';
    ++i;
    skipSpaces();
  }
  u128 mag = 0;
  int scale = 0, digits = 0;
  bool point = false;
  for (; i < n; ++i) {
    char c = text[i];
    if (c >= '0' && c <= '9') {
      // Tested before multiplying, which keeps the mantissa below 10^36. Leading zeros leave it at
      // 0 and so never count against the limit.
      if (mag >= kLimit / 10) return std::nullopt;  // too many digits
      mag = mag * 10 + static_cast<unsigned>(c - '0');
      ++digits;
      if (point) ++scale;
    } else if ((c == '.' || c == ',') && !point) {
      point = true;
    } else if (c == ' ' && !point) {
      continue;  // thousands separator
    } else {
      break;
    }
  }
  skipSpaces();
  // Stopping early means a stray character, and no digits means text such as "-" or "."; both are
  // refused. "5." and ".5" are accepted.
  if (i != n || digits == 0) return std::nullopt;
  if (scale > kMaxScale) return make(negative, mag, scale);
  i128 m = static_cast<i128>(mag);
  return fromScaled(negative ? -m : m, scale);
}

Decimal Decimal::rounded(int places) const {
  // A value with fewer places is returned as it is, not padded; scaledTo and toString add the
  // missing zeros themselves.
  if (over_ || places >= scale_) return *this;
  if (places < 0) places = 0;
  u128 mag = divRound(uabs(m_), scale_ - places);
  i128 m = static_cast<i128>(mag);
  return fromScaled(m_ < 0 ? -m : m, places);
}

Decimal Decimal::truncated(int places) const {
  if (over_ || places >= scale_) return *this;
  if (places < 0) places = 0;
  u128 mag = uabs(m_) / pow10u(scale_ - places);
  i128 m = static_cast<i128>(mag);
  return fromScaled(m_ < 0 ? -m : m, places);
}

Int128 Decimal::scaledTo(int places) const {
  const i128 held = m_ < 0 ? -kI128Max : kI128Max;
  if (over_) return held;
  Decimal r = rounded(places);
  i128 m = r.m_;
  for (int s = r.scale_; s < places; ++s) {
    // Checked before each multiplication, as the padded mantissa may pass 10^36 and approach the
    // 128-bit limit.
    if (uabs(m) > static_cast<u128>(kI128Max / 10)) return held;
    m *= 10;
  }
  return m;
}

long long Decimal::toInteger() const {
  constexpr u128 kMax = static_cast<u128>(std::numeric_limits<long long>::max());
  // Overflow is mapped to one more than the maximum so that both branches below clamp it. The same
  // magnitude with a minus sign is exactly the minimum, so clamping it is still correct.
  u128 mag = over_ ? kMax + 1 : uabs(m_) / pow10u(scale_);
  if (m_ < 0) return mag > kMax ? std::numeric_limits<long long>::min() : -static_cast<long long>(mag);
  return mag > kMax ? std::numeric_limits<long long>::max() : static_cast<long long>(mag);
}

double Decimal::toDouble() const {
  if (over_) return m_ < 0 ? -HUGE_VAL : HUGE_VAL;
  return static_cast<double>(m_) / static_cast<double>(pow10u(scale_));
}

std::string Decimal::toString(int places) const {
  if (over_) return "#";
  if (places < 0) places = 0;
  Decimal r = rounded(places);
  u128 mag = uabs(r.m_);
  for (int s = r.scale_; s < places; ++s) mag *= 10;
  // Digits are collected in reverse and padded until one stands before the point: 0.05 with 2
  // places gives "5", then "500", reversed to "005" and printed as "0.05".
  std::string digits;
  do {
    digits.push_back(static_cast<char>('0' + static_cast<int>(mag % 10)));
    mag /= 10;
  } while (mag != 0);
  while (static_cast<int>(digits.size()) <= places) digits.push_back('0');
  std::reverse(digits.begin(), digits.end());
  if (places > 0) digits.insert(digits.end() - places, '.');
  if (r.m_ < 0) digits.insert(digits.begin(), '-');
  return digits;
}

std::string Decimal::toString() const {
  if (over_) return "#";
  int places = scale_;
  u128 mag = uabs(m_);
  // Trailing zeros are dropped only after the point: 1500 with scale 3 prints as "1.5", while 100
  // with scale 0 stays "100".
  while (places > 0 && mag % 10 == 0) {
    mag /= 10;
    --places;
  }
  return toString(places);
}

Decimal Decimal::operator-() const {
  // The copy keeps the overflow flag, so negating an overflow value gives the one of the opposite
  // sign.
  Decimal d = *this;
  d.m_ = -d.m_;
  return d;
}

namespace {
// Bring a and b to one scale; the larger scale is lowered when the other mantissa would not fit.
void align(const Decimal& a, const Decimal& b, i128& ma, i128& mb, int& scale) {
  // Start from the larger scale so that nothing is lost when both fit. For 10^30 and 0.1234567 it
  // falls from 7 to 5, and the second operand is rounded to 0.12346.
  scale = std::max(a.scale(), b.scale());
  auto fits = [&](const Decimal& d) { return uabs(d.mantissa()) < kLimit / pow10u(scale - d.scale()); };
  while (scale > 0 && (!fits(a) || !fits(b))) --scale;
  auto at = [&](const Decimal& d) -> i128 {
    if (d.scale() <= scale) return d.mantissa() * static_cast<i128>(pow10u(scale - d.scale()));
    return d.rounded(scale).mantissa();
  };
  ma = at(a);
  mb = at(b);
}
}  // namespace

Decimal operator+(const Decimal& a, const Decimal& b) {
  // When both operands overflow, the sign of a wins, even if b has the opposite sign.
  if (a.isOverflow() || b.isOverflow()) return Decimal::overflow((a.isOverflow() ? a : b).sign() < 0);
  i128 ma, mb;
  int scale;
  align(a, b, ma, mb, scale);
  i128 s = ma + mb;
  return make(s < 0, uabs(s), scale);
}

Decimal operator-(const Decimal& a, const Decimal& b) { return a + (-b); }

Decimal operator*(const Decimal& a, const Decimal& b) {
  bool negative = (a.m_ < 0) != (b.m_ < 0);
  if (a.over_ || b.over_) return Decimal::overflow(negative);
  // Two 36-digit mantissas can give a 72-digit product, hence the 256-bit form.
  U256 p = mul(uabs(a.m_), uabs(b.m_));
  int scale = a.scale_ + b.scale_;
  // Drop places until the product fits below the mantissa limit. Only the last digit dropped
  // (the most significant one) decides the rounding, half away from zero.
  bool dropped = false;
  uint64_t last = 0;
  while (scale > 0 && (!fits128(p) || low128(p) >= kLimit || scale > Decimal::kMaxScale)) {
    last = divSmall(p, 10);
    dropped = true;
    --scale;
  }
  if (!fits128(p)) return Decimal::overflow(negative);
  u128 mag = low128(p);
  if (dropped && last >= 5) ++mag;
  // Rounding up can bring the magnitude to exactly 10^36, so make() checks it once more.
  return make(negative, mag, scale);
}

Decimal operator/(const Decimal& a, const Decimal& b) {
  // The zero divisor is tested first, so even overflow / 0 is 0. An overflow divisor has mantissa
  // 1 or -1 and passes on to its own test.
  if (b.m_ == 0) return Decimal();
  bool negative = (a.m_ < 0) != (b.m_ < 0);
  if (a.over_) return Decimal::overflow(negative);
  // Reached only for an ordinary dividend; overflow / overflow has already returned overflow.
  if (b.over_) return Decimal();
  u128 n = uabs(a.m_), d = uabs(b.m_);
  // value = (n / d) * 10^(sb - sa); generate digits until kMaxScale places after the point.
  int digitsAfter = Decimal::kMaxScale - a.scale_ + b.scale_;
  u128 q = n / d, r = n % d;
  int scale = 0;
  // The quotient's own scale is sa - sb; we add digitsAfter decimal digits.
  for (int i = 0; i < digitsAfter; ++i) {
    // Stop once the quotient has 36 digits, as another would pass the mantissa limit.
    if (q >= kLimit / 10) break;
    r *= 10;
    q = q * 10 + r / d;
    r %= d;
    ++scale;
  }
  if (r >= d - r) ++q;  // half away from zero
  // For 1 / 0.5, n = 1 and d = 5: 21 digits give 2 * 10^20 and the scale is 21 + 0 - 1 = 20, so
  // the value is 2.
  int resultScale = scale + a.scale_ - b.scale_;
  // Happens when the divisor has more places than the dividend and the quotient filled up early;
  // the missing powers of ten are multiplied back in.
  if (resultScale < 0) {
    u128 mag = q;
    for (int i = resultScale; i < 0; ++i) {
      if (mag >= kLimit / 10) return mag == 0 ? Decimal() : Decimal::overflow(negative);
      mag *= 10;
    }
    return make(negative, mag, 0);
  }
  return make(negative, q, resultScale);
}

// Compares values, not representations: 1.5 equals 1.50.
bool operator==(const Decimal& a, const Decimal& b) { return (a <=> b) == 0; }

std::strong_ordering operator<=>(const Decimal& a, const Decimal& b) {
  // The overflow values lie beyond every number of their sign.
  auto rank = [](const Decimal& d) { return d.isOverflow() ? d.sign() : 0; };
  // Ordinary numbers rank 0, so an overflow value lies outside them, and two overflow values of
  // the same sign are equal.
  if (rank(a) != 0 || rank(b) != 0) return rank(a) <=> rank(b);
  i128 ma, mb;
  int scale;
  align(a, b, ma, mb, scale);
  if (scale < std::max(a.scale(), b.scale())) {
    // Could not align exactly (huge values): compare the difference's sign instead.
    Decimal diff = a - b;
    return diff.sign() <=> 0;
  }
  return ma <=> mb;
}

}  // namespace platform::core
