#pragma once
// What the invoice printer reads of a billed stay, prepared from the stay's rows: the invoice
// reference, the VAT of each of the five VAT codes with their rates, the addressee's title and
// the print lines of one part of the invoice (the base part or the extras) in IMP_FAC.
//
//   REFERENCE_FACTURE   the stay's reference "FAHyy-n", the counter taken from the stored
//                       settings record in one change (two workstations never share one)
//   PREPARE_FACTURE     VAT totals, print lines and rates of the charge lines of one part
//
// The routines work on the reservation in RESA's buffer and write their results into it; the
// caller writes the reservation. They read the charge lines and payments through the aliases
// PRESTATIONS2 and PRE_REGL2, so that the card's current rows stay where they are, and they
// never change a charge line: the part printed is chosen by the lines' extra flag.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/calendar.h"
#include "platform/core/decimal.h"

namespace data {
struct Tables;
}

namespace reservation::billing {

using platform::core::DayNumber;
using platform::core::Decimal;

// ---- Reference

// "FAH" + the two last digits of the year + "-" + the counter, whole (RES:REF_FACTURE holds
// any counter of HOT:NUM_BASE, so two counters never give one reference).
std::string invoiceReference(int year, long long counter);

// Gives the reservation in RESA's buffer its reference when it has none: HOT:NUM_BASE is read
// from the stored settings record (through HOTEL2, inside one change of the settings file), 0
// counting as 1, and written back increased by one over the record as stored; HOTEL's buffer
// gets the new counter too. Inside a larger change that holds HOTEL2 it is part of that change.
// False, with the reservation and the counter unchanged and the table error set, when the
// counter could not be taken (settings record missing, file held by another station too long,
// the counter at the largest LONG: going on would give its references again).
bool REFERENCE_FACTURE(data::Tables& t);

// ---- VAT

// Which charge lines and payments one invoice covers.
enum class InvoicePart : uint8_t {
  Base,    // lines and payments with the extra flag 0
  Extras,  // lines and payments with the extra flag 1
  Whole,   // every line and every payment (the room change's totals)
};

inline constexpr int kVatCodes = 5;

// One charge line as the VAT and print-line rules read it.
struct ChargeLine {
  uint32_t article = 0;
  std::string package;  // blank: no package
  uint32_t qty = 0;
  Decimal amount;  // the line's total with tax
  bool extra = false;
  DayNumber date = 0;
  DayNumber ticketDate = 0;
  int32_t ticketTime = 0;
  std::string label;  // PRE:DESI_ARTICLE
};

// What the VAT of a line depends on besides the line itself.
struct LineVatBasis {
  bool articleFound = false;
  unsigned vatCode = 0;       // ART:C_TVA
  Decimal rate;               // ART:TAUX_TVA, in percent
  bool splitPackage = false;  // the line's package is found and split (FOR:TVA_34_14 = 1)
};

// The VAT split of the settings: two codes and their shares.
struct VatSplit {
  unsigned code1 = 0, code2 = 0;  // HOT:CODE_TVA_34, HOT:CODE_TVA_14
  Decimal share1, share2;         // HOT:PCENT_TVA_34, HOT:PCENT_TVA_14
  Decimal rate1, rate2;           // TVA:TAUX of the two codes (0 when a code has no row)
};

// Per VAT code (index 0 = code 1), with 8 places: the VAT and the amount with tax it is in.
struct VatBreakdown {
  std::array<Decimal, kVatCodes> vat{};
  std::array<Decimal, kVatCodes> withTax{};
};

// The VAT of one line, accumulated by code; a code outside 1..5 adds nothing. The VAT comes from
// the line's own amount: unit price with tax m / q, without tax (m / (1 + rate / 100)) / q.
// Each work value (the unit prices, the line's amounts and its VAT, the sums by code) is kept
// with 8 places; inside one expression nothing is rounded, as in the invoice writer.
void addLineVat(const ChargeLine& line, const LineVatBasis& basis, const VatSplit& split, VatBreakdown& out);

// The VAT of the stay's lines of the part, and its totals stored with 2 places into
// RES:TOT_TVA1..5. Nothing, with RESA's totals untouched and the table error set, when the lines
// cannot be read.
std::optional<VatBreakdown> computeVatTotals(data::Tables& t, InvoicePart part);

// TVA:TAUX of a VAT code; 0 when the code has no row.
Decimal vatRate(data::Tables& t, unsigned code);

// ---- Print lines

// "TICKET DU 3/7/2026 A 14:05:09": the text of a ticket line when the tickets are not detailed.
std::string ticketText(DayNumber date, int32_t time);

struct PrintOptions {
  // A title for RES:TITRE (the card's TITRE_CLIENT); nothing: the title is left as it is.
  std::optional<std::string> title;
  bool ticketLines = true;     // lines with a ticket date and time print as tickets
  bool detailTickets = false;  // "HOTEL.ini" [CONFIG] DTICKET not 0: tickets keep their label
};

// "HOTEL.ini" of the current folder, [CONFIG] DTICKET read as a number other than 0: the cash
// tickets print under their own designation; 0, missing or not a number: as "TICKET DU ...".
bool ticketsDetailed(const data::Tables& t);

// One print line of the invoice.
struct PrintLine {
  DayNumber date = 0;
  std::string text;
  long long qty = 0;
  Decimal amount;
  int32_t ticketTime = 0;
  bool payment = false;
};

// The print lines of the part, as fillPrintLines writes them; nothing, with the table error set,
// when the charge lines or the payments cannot be read.
std::optional<std::vector<PrintLine>> printLinesOf(data::Tables& t, InvoicePart part, const PrintOptions& options);

// Empties IMP_FAC (opened exclusively: it is the workstation's own) and fills it with the print
// lines of the part: one line per charge line (tickets as tickets, the articles of a group
// merged per day under the group's name, a line whose group row is missing under its own label)
// and one per payment of the part (the base payments for the whole stay); IMP_FAC is left open
// shared. Then RES:TAUX1..5 := the rates of VAT codes 1..5 and, with a title, RES:TITRE. False,
// with IMP_FAC as it was and the table error set, when IMP_FAC could not be emptied or written.
bool fillPrintLines(data::Tables& t, InvoicePart part, const PrintOptions& options);

// Writes the print lines into IMP_FAC (opened exclusively: it is the workstation's own), emptied
// and filled in one go; IMP_FAC is left open shared. False, with the old lines kept and the table
// error set, when it could not be written.
bool writePrintLines(data::Tables& t, uint32_t resa, const std::vector<PrintLine>& lines);

// RES:TAUX1..5 := the rates of VAT codes 1..5 and, with a title, RES:TITRE.
void setRatesAndTitle(data::Tables& t, const PrintOptions& options);

// The three steps in order: VAT totals, print lines, rates and title.
bool PREPARE_FACTURE(data::Tables& t, InvoicePart part, const PrintOptions& options);

// The stay's charge lines of a part, in PRE:KeyRESA order (read through PRESTATIONS2); nothing,
// with the table error set, when they cannot be read (never taken for a stay without lines).
std::optional<std::vector<ChargeLine>> chargeLinesOf(data::Tables& t, InvoicePart part);

}  // namespace reservation::billing
