#pragma once
// Test helpers: a record buffer filled field by field with values that use each field's whole
// range (full-length texts with accents, decimals with every digit, negative numbers), and a
// field-by-field comparison.

#include <gtest/gtest.h>

#include <string>

#include "platform/core/text.h"
#include "platform/tables/declaration.h"

namespace testdata {

using platform::tables::FieldDesc;
using platform::tables::FieldType;
using platform::tables::RecordLayout;
namespace access = platform::tables::access;

// A text of exactly `chars` characters, accents included, that ends with no blank.
inline std::string fullText(size_t chars, int seed) {
  static const char* const kFragments[] = {"é", "à", "ç", "É", "ü", "-", "a", "Z", " ", "ô", "€"};
  std::string s;
  for (size_t i = 0; i < chars; ++i) {
    const char* fragment = kFragments[(i * 7 + static_cast<size_t>(seed)) % std::size(kFragments)];
    if (i + 1 == chars && *fragment == ' ') fragment = "x";
    if (chars > 10 && i % 53 == 52) fragment = "\n";
    s += fragment;
  }
  return s;
}

inline long long pow10(int n) {
  long long r = 1;
  while (n-- > 0) r *= 10;
  return r;
}

// Fills every field; `seed` makes a different record, never an empty field.
inline void fill(void* buffer, const RecordLayout& L, int seed) {
  for (size_t i = 0; i < L.fields.size(); ++i) {
    const FieldDesc& f = L.fields[i];
    long long n = static_cast<long long>(i) + 1 + seed;
    switch (f.type) {
      case FieldType::Byte: access::setInteger(buffer, f, 255 - n % 200); break;
      case FieldType::UShort: access::setInteger(buffer, f, 65535 - n); break;
      case FieldType::Long: access::setInteger(buffer, f, (n % 2 ? -1 : 1) * (2147483647LL - n)); break;
      case FieldType::ULong: access::setInteger(buffer, f, 4294967295LL - n); break;
      case FieldType::Date: access::setInteger(buffer, f, 72687 + n); break;
      case FieldType::Time: access::setInteger(buffer, f, 3960001 + n * 100); break;
      case FieldType::Decimal: {
        long long m = pow10(2 * f.bytes - 1) - n;  // every digit in use
        if (m <= 0) m = 1 + n % 9;
        access::setDecimal(buffer, f, platform::core::Decimal::fromScaled(n % 2 ? -m : m, f.places));
        break;
      }
      case FieldType::String:
      case FieldType::Memo: access::setText(buffer, f, fullText(f.chars, static_cast<int>(n))); break;
    }
  }
}

// Every field of `got` equals the field of `want`.
inline void expectSameRecord(const RecordLayout& L, const void* want, const void* got,
                             const std::string& where) {
  for (const auto& f : L.fields) {
    if (f.type == FieldType::String || f.type == FieldType::Memo) {
      EXPECT_EQ(access::getText(got, f), access::getText(want, f)) << where << " " << f.name;
      EXPECT_EQ(platform::core::charCount(access::getText(got, f)), f.chars) << where << " " << f.name;
    } else {
      EXPECT_EQ(access::getDecimal(got, f), access::getDecimal(want, f)) << where << " " << f.name;
    }
  }
}

}  // namespace testdata
