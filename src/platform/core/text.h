#pragma once
// Text helpers for fixed-length fields: lengths count characters (UTF-8 code points), and two
// texts compare as if both were padded with blanks to the same length.

#include <string>
#include <string_view>

namespace platform::core {

// Number of UTF-8 code points.
size_t charCount(std::string_view s);
// The first `chars` code points of s (never cuts inside a character).
std::string_view leftChars(std::string_view s, size_t chars);
// Trailing blanks removed.
std::string_view trimRight(std::string_view s);
std::string_view trim(std::string_view s);
// Blank-padded comparison: "AB" == "AB  "; <0, 0, >0.
int comparePadded(std::string_view a, std::string_view b);
// Upper case of ASCII letters and of the accented Latin-1 letters used in French.
std::string upperFrench(std::string_view s);
// True when the text is well-formed UTF-8 (no overlong form, surrogate or code point above
// U+10FFFF).
bool isValidUtf8(std::string_view s);

}  // namespace platform::core
