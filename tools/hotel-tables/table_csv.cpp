/*
 * Converts between record fields and CSV text, in both directions. For output, formatCell turns a
 * field of a record buffer into text and csvLine joins and quotes such cells. For input, parseCsv
 * splits a whole text into rows of unquoted cells, and parseCell checks one cell against its field
 * description before storing it. The functions share no state; the field description decides the
 * format and the limits.
 */
#include "table_csv.h"

#include <charconv>

#include "platform/core/calendar.h"

namespace hotel_tables {
namespace core = platform::core;
namespace access = platform::tables::access;
using platform::tables::FieldType;
using platform::tables::Holds;

// Uppercases ASCII letters of the prefix only: "res" and a field NUM give "RES:NUM".
std::string fullFieldName(std::string_view prefix, const FieldDesc& f) {
  std::string name;
  for (char c : prefix) name.push_back(c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c);
  return name + ":" + f.name;
}

std::string formatCell(const void* buffer, const FieldDesc& f, bool masked) {
  // An empty field stays empty under the mask, so the output still tells whether a value is there.
  if (masked) return access::isEmpty(buffer, f) ? "" : "********";
  switch (f.type) {
    case FieldType::String:
    case FieldType::Memo: return std::string(access::getText(buffer, f));
    case FieldType::Decimal: return access::getDecimal(buffer, f).toString(f.places);
    default: break;
  }
  long long v = access::getInteger(buffer, f);
  // Zero stands for no date, and below for no time, so it gives an empty cell; a plain integer 0
  // is written as "0".
  if (f.holds == Holds::DayNumber) return v == 0 ? "" : core::isoDay(static_cast<int32_t>(v));
  if (f.holds == Holds::TimeValue) return v == 0 ? "" : core::isoTime(static_cast<int32_t>(v));
  return std::to_string(v);
}

// Each check comes before the store, so a refused cell leaves the buffer as it was.
bool parseCell(void* buffer, const FieldDesc& f, std::string_view text, std::string& error) {
  auto fail = [&](const char* what) {
    error = "valeur « " + std::string(text) + " » invalide pour " + f.name + " : " + what;
    return false;
  };
  switch (f.type) {
    case FieldType::String:
    case FieldType::Memo:
      if (!core::isValidUtf8(text)) return fail("texte non UTF-8");
      // The limit counts characters, not bytes, and ignores trailing spaces.
      if (core::charCount(core::trimRight(text)) > f.chars) return fail("texte trop long");
      access::setText(buffer, f, text);
      return true;
    case FieldType::Decimal: {
      if (core::trim(text).empty()) {
        access::setDecimal(buffer, f, core::Decimal());
        return true;
      }
      auto d = core::Decimal::parse(text);
      if (!d) return fail("montant attendu");
      // Refuses a value that rounding would change: with 2 places, 1.255 fails.
      if (d->rounded(f.places) != *d) return fail("trop de décimales");
      long long limit = 1;
      // Packed decimal holds 2 * bytes - 1 digits. With 4 bytes and 2 places that leaves 5 digits
      // before the point, so the limit is 100000 and 99999.99 still fits.
      for (int i = 0; i < 2 * f.bytes - 1 - f.places; ++i) limit *= 10;
      if (d->abs() >= core::Decimal(limit)) return fail("montant trop grand");
      access::setDecimal(buffer, f, *d);
      return true;
    }
    default: break;
  }
  if (f.holds == Holds::DayNumber) {
    auto d = core::parseDay(text);
    if (!d) return fail("date AAAA-MM-JJ attendue");
    access::setInteger(buffer, f, *d);
    return true;
  }
  if (f.holds == Holds::TimeValue) {
    auto t = core::parseTime(text);
    if (!t) return fail("heure HH:MM:SS.cc attendue");
    access::setInteger(buffer, f, *t);
    return true;
  }
  std::string_view t = core::trim(text);
  if (t.empty()) {
    access::setInteger(buffer, f, 0);
    return true;
  }
  long long v = 0;
  auto [p, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
  // The number must use up the whole cell: "12a" stops at the 'a' and is refused, and so is "+5",
  // since from_chars takes no plus sign.
  if (ec != std::errc() || p != t.data() + t.size()) return fail("nombre entier attendu");
  long long lo = 0, hi = 0;
  switch (f.type) {
    case FieldType::Byte: hi = 255; break;
    case FieldType::UShort: hi = 65535; break;
    case FieldType::ULong: hi = 4294967295LL; break;
    default: lo = -2147483648LL, hi = 2147483647LL; break;
  }
  // Refused rather than cut to the field's width: 65536 does not fit a UShort.
  if (v < lo || v > hi) return fail("hors des limites du champ");
  access::setInteger(buffer, f, v);
  return true;
}

std::string quoteCell(std::string_view cell) {
  // Quotes are added only where a reader would need them; a"b becomes "a""b".
  if (cell.find_first_of(",\"\r\n") == std::string_view::npos) return std::string(cell);
  std::string out = "\"";
  for (char c : cell) {
    if (c == '"') out += "\"\"";
    else out.push_back(c);
  }
  return out + "\"";
}

std::string csvLine(const std::vector<std::string>& cells) {
  std::string line;
  for (size_t i = 0; i < cells.size(); ++i) {
    if (i) line.push_back(',');
    line += quoteCell(cells[i]);
  }
  return line + "\n";
}

bool parseCsv(std::string_view text, std::vector<std::vector<std::string>>& rows, std::string& error) {
  rows.clear();
  // The byte-order mark that spreadsheets put before UTF-8 text is no part of the first name.
  if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
  std::vector<std::string> row;
  std::string cell;
  // `any` records that the line held something, so a line with just "" gives one empty cell while
  // a blank line gives no row.
  bool quoted = false, any = false;
  for (size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    // Inside quotes, commas and line breaks belong to the cell, and a doubled quote stands for
    // one.
    if (quoted) {
      if (c == '"') {
        if (i + 1 < text.size() && text[i + 1] == '"') {
          cell.push_back('"');
          ++i;
        } else {
          quoted = false;
        }
      } else {
        cell.push_back(c);
      }
      continue;
    }
    if (c == '"') {
      quoted = true;
      any = true;
    } else if (c == ',') {
      row.push_back(std::move(cell));
      cell.clear();
      any = true;
    } else if (c == '\n' || c == '\r') {
      // CR LF counts as one line end; a lone CR or LF ends a line too.
      if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
      if (any || !cell.empty()) {
        row.push_back(std::move(cell));
        rows.push_back(std::move(row));
      }
      row.clear();
      cell.clear();
      any = false;
    } else {
      cell.push_back(c);
      any = true;
    }
  }
  if (quoted) {
    error = "guillemet non fermé à la fin du fichier";
    return false;
  }
  // Keeps a last line that has no line break after it.
  if (any || !cell.empty()) {
    row.push_back(std::move(cell));
    rows.push_back(std::move(row));
  }
  return true;
}

}  // namespace hotel_tables
