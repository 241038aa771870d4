#pragma once
// The field types of a record buffer.
//
// A record buffer is a plain struct of these types, declared once per table (see
// declaration.h). Every type is standard-layout and trivially copyable, so a buffer can be
// saved, restored and copied as a whole, and the table layer reaches each field through the
// descriptor's offset.

#include <compare>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <type_traits>

#include "platform/core/calendar.h"
#include "platform/core/decimal.h"
#include "platform/core/text.h"

namespace platform::tables {

using core::Decimal;

enum class FieldType : uint8_t { Byte, UShort, Long, ULong, Date, Time, Decimal, String, Memo };

// Whole-number fields; Date and Time hold a day number and a time value.
template <FieldType K, class T>
struct NumberField {
  using value_type = T;
  static constexpr FieldType kType = K;
  static constexpr uint16_t kBytes = sizeof(T);
  static constexpr uint8_t kPlaces = 0;
  T v;

  constexpr operator T() const { return v; }  // NOLINT: fields read like their values
  constexpr NumberField& operator=(T x) {
    v = x;
    return *this;
  }
  NumberField& operator+=(T x) {
    v = static_cast<T>(v + x);
    return *this;
  }
  NumberField& operator-=(T x) {
    v = static_cast<T>(v - x);
    return *this;
  }
  NumberField& operator++() {
    ++v;
    return *this;
  }
  NumberField& operator--() {
    --v;
    return *this;
  }
  T operator++(int) { return v++; }
  T operator--(int) { return v--; }
};

using Byte = NumberField<FieldType::Byte, uint8_t>;
using UShort = NumberField<FieldType::UShort, uint16_t>;
using Long = NumberField<FieldType::Long, int32_t>;
using ULong = NumberField<FieldType::ULong, uint32_t>;
using Date = NumberField<FieldType::Date, int32_t>;
using Time = NumberField<FieldType::Time, int32_t>;

// DECIMAL(b,p): 2b-1 digits with p places. A value stored into it is rounded half away from
// zero to p places; a value beyond its digits is held at the largest value of the field.
template <int B, int P>
struct DecimalField {
  static_assert(B >= 1 && B <= 9 && P >= 0 && P <= 2 * B - 1);
  static constexpr FieldType kType = FieldType::Decimal;
  static constexpr uint16_t kBytes = B;
  static constexpr uint8_t kPlaces = P;
  static constexpr int kDigits = 2 * B - 1;
  int64_t m;  // value * 10^P

  static constexpr int64_t maxMantissa() {
    int64_t r = 1;
    for (int i = 0; i < kDigits; ++i) r *= 10;
    return r - 1;
  }
  Decimal value() const { return Decimal::fromScaled(m, P); }
  operator Decimal() const { return value(); }  // NOLINT
  DecimalField& operator=(const Decimal& d) {
    core::Int128 s = d.scaledTo(P);
    if (s > maxMantissa()) s = maxMantissa();
    if (s < -maxMantissa()) s = -maxMantissa();
    m = static_cast<int64_t>(s);
    return *this;
  }
  DecimalField& operator=(long long x) { return *this = Decimal(x); }
  DecimalField& operator=(int x) { return *this = Decimal(x); }
  DecimalField& operator+=(const Decimal& d) { return *this = value() + d; }
  DecimalField& operator-=(const Decimal& d) { return *this = value() - d; }
  bool isZero() const { return m == 0; }
};

// STRING(n): n characters, blank-padded. The buffer keeps the text without its trailing
// blanks; a longer text is cut to n characters.
template <int N>
struct StringField {
  static constexpr FieldType kType = FieldType::String;
  static constexpr uint16_t kBytes = N;
  static constexpr uint8_t kPlaces = 0;
  static constexpr int kChars = N;
  uint16_t len;
  char buf[N * 4];

  std::string_view view() const { return {buf, len}; }
  std::string str() const { return std::string(buf, len); }
  operator std::string_view() const { return view(); }  // NOLINT
  bool empty() const { return len == 0; }
  void assign(std::string_view s) {
    s = core::leftChars(s, N);
    if (s.size() > sizeof buf) s = s.substr(0, sizeof buf);  // bytes that are not valid UTF-8
    s = core::trimRight(s);
    len = static_cast<uint16_t>(s.size());
    if (!s.empty()) std::memcpy(buf, s.data(), s.size());  // an empty view may hold no pointer
  }
  StringField& operator=(std::string_view s) {
    assign(s);
    return *this;
  }
  StringField& operator=(const char* s) { return *this = std::string_view(s); }
  StringField& operator=(const std::string& s) { return *this = std::string_view(s); }
  template <int M>
  StringField& operator=(const StringField<M>& o) {
    return *this = o.view();
  }
  friend bool operator==(const StringField& a, std::string_view b) {
    return core::comparePadded(a.view(), b) == 0;
  }
};

// A memo: a text of at most N characters kept beside the fixed record.
template <int N>
struct MemoField : StringField<N> {
  static constexpr FieldType kType = FieldType::Memo;
  static constexpr uint16_t kBytes = 0;  // not part of the fixed record
  using StringField<N>::operator=;
};

template <class T>
struct IsField : std::false_type {};
template <FieldType K, class T>
struct IsField<NumberField<K, T>> : std::true_type {};
template <int B, int P>
struct IsField<DecimalField<B, P>> : std::true_type {};
template <int N>
struct IsField<StringField<N>> : std::true_type {};
template <int N>
struct IsField<MemoField<N>> : std::true_type {};

static_assert(std::is_trivially_copyable_v<StringField<10>>);
static_assert(std::is_standard_layout_v<DecimalField<5, 2>>);

}  // namespace platform::tables
