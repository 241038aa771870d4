/*
 * Lays each page of a document on a grid of character cells and writes the grid out as plain text.
 * Millimetre positions are rounded to a row and a column, texts are wrapped and aligned, and the
 * cells go into rows kept by number. Items may therefore come in any order, but where two texts
 * share a cell the later one wins.
 */
#include "platform/report/document.h"

#include <cmath>
#include <map>

#include "platform/core/text.h"

namespace platform::report {

namespace {

constexpr double kColumnMm = 2.0;
constexpr double kLineMm = 4.0;

// A line of the text page: one code point per cell.
using TextLine = std::vector<std::string>;

// The first byte gives the length, so an accented letter of two bytes still takes one cell.
std::vector<std::string> codePoints(std::string_view s) {
  std::vector<std::string> r;
  for (size_t i = 0; i < s.size();) {
    size_t n = 1;
    unsigned char c = static_cast<unsigned char>(s[i]);
    if (c >= 0xF0) n = 4;
    else if (c >= 0xE0) n = 3;
    else if (c >= 0xC0) n = 2;
    r.emplace_back(s.substr(i, n));
    i += n;
  }
  return r;
}

// A negative column becomes 0, which shifts the text instead of cutting it. With overBlanksOnly, a
// rule leaves the characters already there.
void put(TextLine& line, long col, const std::vector<std::string>& chars, bool overBlanksOnly = false) {
  if (col < 0) col = 0;
  for (size_t i = 0; i < chars.size(); ++i) {
    size_t at = static_cast<size_t>(col) + i;
    if (line.size() <= at) line.resize(at + 1, " ");
    if (!overBlanksOnly || line[at] == " ") line[at] = chars[i];
  }
}

// Breaks a text at its width (in columns) and at its line breaks.
std::vector<std::string> wrapped(const std::string& text, size_t columns) {
  std::vector<std::string> out;
  size_t start = 0;
  // The <= gives an empty text, or one ending in a line break, its last empty line; the break
  // below ends the loop.
  while (start <= text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string para = text.substr(start, end - start);
    if (!para.empty() && para.back() == '\r') para.pop_back();
    std::string cur;
    size_t curChars = 0;
    size_t i = 0;
    while (i <= para.size()) {
      size_t sp = para.find(' ', i);
      if (sp == std::string::npos) sp = para.size();
      std::string word = para.substr(i, sp - i);
      size_t wc = core::charCount(word);
      // With 10 columns, two words of 5 need 5 + 1 + 5 = 11, so the second starts a new line. A
      // word longer than the width stays whole.
      if (curChars > 0 && curChars + 1 + wc > columns) {
        out.push_back(cur);
        cur.clear();
        curChars = 0;
      }
      if (curChars > 0) cur += ' ', ++curChars;
      cur += word;
      curChars += wc;
      i = sp + 1;
    }
    out.push_back(cur);
    if (end == text.size()) break;
    start = end + 1;
  }
  return out;
}

}  // namespace

std::string toText(const Document& doc) {
  std::string out;
  for (size_t p = 0; p < doc.pages.size(); ++p) {
    out += "--- page " + std::to_string(p + 1) + " ---\n";
    std::map<long, TextLine> lines;
    for (const auto& it : doc.pages[p].items) {
      long line = std::lround(it.y / kLineMm);
      long col = std::lround(it.x / kColumnMm);
      // x = 10 and w = 25 give columns 5 up to but not including 18: 13 dashes. Vertical lines
      // leave no trace in the text.
      if (it.kind == Item::Kind::Line && it.h == 0 && it.w > 0) {
        long end = std::lround((it.x + it.w) / kColumnMm);
        put(lines[line], col, std::vector<std::string>(static_cast<size_t>(std::max(0L, end - col)), "-"),
            true);
        continue;
      }
      if (it.kind != Item::Kind::Text || it.text.empty()) continue;
      size_t columns = it.w > 0 ? static_cast<size_t>(std::max(1L, std::lround(it.w / kColumnMm))) : 1000;
      std::vector<std::string> texts =
          it.wrap ? wrapped(it.text, columns) : std::vector<std::string>{it.text};
      for (size_t k = 0; k < texts.size(); ++k) {
        auto chars = codePoints(texts[k]);
        long start = col;
        // With x = 20 and w = 30 the right edge is column 25, so 6 characters fill columns 19 to
        // 24.
        if (it.align == Align::Right)
          start = std::lround((it.x + it.w) / kColumnMm) - static_cast<long>(chars.size());
        else if (it.align == Align::Center)
          start = std::lround((it.x + it.w / 2) / kColumnMm) - static_cast<long>(chars.size()) / 2;
        put(lines[line + static_cast<long>(k)], start, chars);
      }
    }
    long last = -1;
    for (const auto& [n, l] : lines) last = std::max(last, n);
    // Rows without items come out as empty lines, which keeps the vertical distances.
    for (long n = 0; n <= last; ++n) {
      std::string s;
      if (auto f = lines.find(n); f != lines.end())
        for (const auto& c : f->second) s += c;
      out += std::string(core::trimRight(s)) + "\n";
    }
  }
  return out;
}

}  // namespace platform::report
