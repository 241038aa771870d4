#pragma once
// The monthly daily ledger (MAINCOUR): for every day of one month, one row per stay present
// that day (its room charge, tourist tax, breakfast, bar and restaurant, telephone, extras,
// the balance brought forward, the deposit, the payments by mode and the balance carried
// forward) and one totals row per day.
//
// The build reads the stays, their charge lines and their payments, computes the whole ledger
// in memory and then replaces the rows of MAINCOUR in one framed change, so that no station
// ever reads a half-built ledger and a failed or cancelled build leaves the previous one whole.
// It reads through the aliases and puts back every buffer and position it used, so that the
// caller's records stay as they were.

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "data/tables.h"
#include "platform/core/calendar.h"
#include "platform/core/decimal.h"

namespace lists::ledger {

using platform::core::DayNumber;
using platform::core::Decimal;
using Row = data::MaincourRecord;

// The client of the counter sales: it counts no room-night, person or arrival.
inline constexpr uint32_t kCounterClient = 99999;
// MAI:JOUR of the totals rows.
inline constexpr uint8_t kTotalsDay = 32;

struct Ledger {
  int year = 0;
  uint8_t month = 0;      // 1..12; 0 before the first build
  std::vector<Row> rows;  // the stay rows day by day, then the totals rows
};

struct LedgerResult {
  bool ok = false;
  std::string message;  // why it failed, in French ("" when it succeeded or was cancelled)
  bool cancelled = false;
  Ledger ledger;
};

// Told once per day built (day, days of the month); answering false cancels the build, which
// then writes nothing.
using Progress = std::function<bool(int day, int days)>;

// The ledger of the month of `periodStart` (in that date's year), computed from the tables
// (RESA2, ROOMING2, PRESTATIONS2, PRE_REGL2, HOTEL2, CHAMBRES, TYPE_CHAMBRE, FORFAIT,
// LG_FORFAIT, ARTCOMP, ARTICLES, CLIENTS, LG_TYPE_CLIENT, PERIODE, all open). Writes nothing.
LedgerResult computeLedger(data::Tables& t, DayNumber periodStart, const Progress& progress = {});

// Replaces every row of MAINCOUR (open) by the ledger's rows in one framed change; "" when it
// is written, else the reason (nothing written).
std::string writeLedger(data::Tables& t, const Ledger& ledger);

// CALCUL_MAIN_COURANTE: computes, then writes.
LedgerResult CALCUL_MAIN_COURANTE(data::Tables& t, DayNumber periodStart, const Progress& progress = {});

// The sixteen amounts of a row, from MAI:LOCATION to MAI:REPORT2.
std::array<Decimal, 16> amountsOf(const Row& r);

// The rows of a tab of the ledger window: tab 1..31 the stays of that day by room (rows of
// one room in the order they were built), tab 32 the totals rows by day.
std::vector<Row> tabRows(const Ledger& ledger, int tab);

// The five totals under the ledger window's list, summed in decimals.
struct TabTotals {
  Decimal location, total, report1, solde, report2;
};
TabTotals tabTotals(const std::vector<Row>& rows);

// "MAIN COURANTE DU 3 / 2008".
std::string ledgerTitle(uint8_t month, int year);

// The five payment-mode headings of the printed sheet: the designation of modes 1..5 of
// MODEREGL (open), without trailing blanks, cut to 8 characters; blank for a missing mode.
std::vector<std::string> paymentHeadings(data::Tables& t);

}  // namespace lists::ledger
