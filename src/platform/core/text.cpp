/*
 * Measures, cuts, compares and checks UTF-8 text directly on its bytes, with no locale and no
 * state. Characters are counted by their first byte, so malformed text gives some count but never
 * fails. The cutting and trimming functions return views into the caller's buffer, which must
 * outlive them.
 */
#include "platform/core/text.h"

#include <cstdint>

namespace platform::core {

// Continuation bytes have the form 10xxxxxx and are skipped: "é" is C3 A9 and counts once.
size_t charCount(std::string_view s) {
  size_t n = 0;
  for (unsigned char c : s)
    if ((c & 0xC0) != 0x80) ++n;
  return n;
}

std::string_view leftChars(std::string_view s, size_t chars) {
  size_t n = 0;
  for (size_t i = 0; i < s.size(); ++i) {
    if ((static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) {
      // The cut waits for the first byte of the next character, so the last one kept stays whole:
      // two characters of "été" are the three bytes C3 A9 74.
      if (n == chars) return s.substr(0, i);
      ++n;
    }
  }
  return s;
}

std::string_view trimRight(std::string_view s) {
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  return s;
}

std::string_view trim(std::string_view s) {
  while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
  return trimRight(s);
}

// Bytes compare as unsigned, so accented letters sort after all ASCII. The padding takes part in
// the order: "A" is greater than "A" followed by a tab, because a blank is above a tab.
int comparePadded(std::string_view a, std::string_view b) {
  size_t n = a.size() > b.size() ? a.size() : b.size();
  for (size_t i = 0; i < n; ++i) {
    unsigned char ca = i < a.size() ? static_cast<unsigned char>(a[i]) : ' ';
    unsigned char cb = i < b.size() ? static_cast<unsigned char>(b[i]) : ' ';
    if (ca != cb) return ca < cb ? -1 : 1;
  }
  return 0;
}

std::string upperFrench(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  for (size_t i = 0; i < s.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    if (c >= 'a' && c <= 'z') {
      out.push_back(static_cast<char>(c - 32));
    } else if (c == 0xC3 && i + 1 < s.size()) {
      // U+00E0..U+00FE (a grave .. thorn) map to U+00C0..U+00DE, except U+00F7 (division sign).
      unsigned char d = static_cast<unsigned char>(s[i + 1]);
      out.push_back(static_cast<char>(c));
      // "é" (C3 A9) becomes C3 89. "ÿ" (C3 BF) stays as it is, since its capital lies outside this
      // block.
      out.push_back(static_cast<char>(d >= 0xA0 && d <= 0xBE && d != 0xB7 ? d - 0x20 : d));
      ++i;
    } else if (c == 0xC5 && i + 1 < s.size() && static_cast<unsigned char>(s[i + 1]) == 0x93) {
      out += "\xC5\x92";  // oe ligature
      ++i;
    } else {
      out.push_back(static_cast<char>(c));
    }
  }
  return out;
}

// Well-formed UTF-8 as Unicode defines it: no overlong form, no surrogate, nothing above
// U+10FFFF (the second byte's range depends on the first).
bool isValidUtf8(std::string_view s) {
  size_t i = 0;
  while (i < s.size()) {
    const auto c = static_cast<unsigned char>(s[i]);
    if (c < 0x80) {
      ++i;
      continue;
    }
    int len = 0;
    // After E0 or F0 a lower second byte would be an overlong form, after ED a higher one would be
    // a surrogate, and after F4 a higher one would pass U+10FFFF.
    unsigned char lo = 0x80, hi = 0xBF;  // range of the second byte
    if (c >= 0xC2 && c <= 0xDF) len = 2;
    else if (c == 0xE0) len = 3, lo = 0xA0;
    else if (c == 0xED) len = 3, hi = 0x9F;
    else if (c >= 0xE1 && c <= 0xEF) len = 3;
    else if (c == 0xF0) len = 4, lo = 0x90;
    else if (c == 0xF4) len = 4, hi = 0x8F;
    else if (c >= 0xF1 && c <= 0xF3) len = 4;
    else return false;
    // Must come before the reads below: a character cut off at the end of the text is refused
    // here.
    if (i + static_cast<size_t>(len) > s.size()) return false;
    const auto second = static_cast<unsigned char>(s[i + 1]);
    if (second < lo || second > hi) return false;
    for (int k = 2; k < len; ++k)
      if ((static_cast<unsigned char>(s[i + static_cast<size_t>(k)]) & 0xC0) != 0x80) return false;
    i += static_cast<size_t>(len);
  }
  return true;
}

}  // namespace platform::core
