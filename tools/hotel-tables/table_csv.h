#pragma once
// Records as CSV: one column per field and memo, headed by the full field name (RES:NUM_RESA);
// amounts with a point and their places, dates as YYYY-MM-DD (DATE fields and the LONG fields
// that hold a day number; no date is an empty cell), times as HH:MM:SS.cc, texts without their
// padding. Cells are quoted when they hold a comma, a quote or a line break (RFC 4180).

#include <string>
#include <string_view>
#include <vector>

#include "platform/tables/declaration.h"

namespace hotel_tables {

using platform::tables::FieldDesc;
using platform::tables::RecordLayout;

// The full name of a field as the system writes it: the prefix in upper case, a colon and the
// field name.
std::string fullFieldName(std::string_view prefix, const FieldDesc& f);

// A field's value as a CSV cell (not yet quoted); `masked` shows a filled value as asterisks.
std::string formatCell(const void* buffer, const FieldDesc& f, bool masked = false);
// Stores a cell's text into the field; false with a French message when it does not fit.
bool parseCell(void* buffer, const FieldDesc& f, std::string_view text, std::string& error);

std::string quoteCell(std::string_view cell);
std::string csvLine(const std::vector<std::string>& cells);
// Splits CSV text into rows of cells; false with a message on an unterminated quote.
bool parseCsv(std::string_view text, std::vector<std::vector<std::string>>& rows, std::string& error);

}  // namespace hotel_tables
