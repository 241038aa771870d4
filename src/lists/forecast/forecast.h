#pragma once
// The occupancy forecast (PREVISION): the rooms occupied on every day of the twelve months that
// begin with the current month, each month's occupancy percentage, and the same two figures for
// the same month one year earlier.
//
// A stay counts on each day it occupies (arrival included, departure excluded; a day use on its
// day), whenever it arrived; a cancelled stay, a counter sale and a room-0 reservation count
// nowhere. The build computes in memory, then replaces the rows of PREVISION in one framed
// change: another station never reads a half-built forecast.

#include <array>
#include <cstdint>
#include <string>

#include "data/tables.h"
#include "platform/core/calendar.h"
#include "platform/core/decimal.h"

namespace lists::forecast {

using platform::core::DayNumber;
using platform::core::Decimal;

struct Forecast {
  DayNumber today = 0;
  int year = 0, month = 0;                           // the first column's month
  std::array<std::array<uint32_t, 12>, 31> cells{};  // [day - 1][column]: rooms occupied
  std::array<uint32_t, 12> total{};                  // occupied room-days of each column's month
  std::array<Decimal, 12> to{};                      // TO1..TO12: occupancy percentage
  std::array<uint32_t, 12> tn{};                     // TN1..TN12: room-days a year earlier
  std::array<Decimal, 12> ton{};                     // TON1..TON12: percentage a year earlier
  uint32_t rooms = 0;
};

struct ForecastResult {
  bool ok = false;
  std::string message;
  Forecast forecast;
};

// occupied ÷ (rooms × days) × 100 with two decimals (rounded half away from zero), 0 without
// rooms, held at 999.99.
Decimal occupancy(uint32_t occupied, uint32_t rooms, int days);

// Computes from CHAMBRES and RESA2 (open); writes nothing.
Forecast computeForecast(data::Tables& t, DayNumber today);
// Replaces the 31 rows of PREVISION (open) in one framed change; "" or the reason.
std::string writeForecast(data::Tables& t, const Forecast& f);
// CALCUL_PREVISION: computes, then writes.
ForecastResult CALCUL_PREVISION(data::Tables& t, DayNumber today);

// The twelve column titles from the current month: "Janvier" .. "Decembre".
std::array<std::string, 12> monthTitles(const Forecast& f);

}  // namespace lists::forecast
