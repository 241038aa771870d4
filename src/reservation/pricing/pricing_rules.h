#pragma once
// The arithmetic of the stay pricing, on plain values: quantities, seasonal prices, percentage
// rules, the composition's persons-nights and the tourist-tax nights. The routines over the
// tables (charges.h) apply these rules to the record buffers; every amount they keep is stored
// into a DECIMAL field, which rounds half away from zero to the field's places.

#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "platform/core/calendar.h"
#include "platform/core/decimal.h"

namespace reservation::pricing {

using platform::core::DayNumber;
using platform::core::Decimal;

// Tariff seasons: 0 off season, 1 to 4; any other value selects no price.
constexpr uint8_t kOffSeason = 0;
constexpr uint8_t kLastSeason = 4;

// The five prices of a package line or an article, indexed by season.
struct SeasonPrices {
  Decimal price[kLastSeason + 1];
};

// The price a season selects; nothing for a season above 4.
std::optional<Decimal> seasonPrice(const SeasonPrices& prices, unsigned season);

// Base quantity of a stay: its nights, 0 nights counting as 1.
inline uint32_t baseQuantity(uint32_t nights) { return nights == 0 ? 1 : nights; }

// Whole rental periods in `quantity` nights (the remainder is cut); the quantity itself when the
// room type has no rental period.
inline uint32_t rentalPeriods(uint32_t quantity, unsigned periodDays) {
  return periodDays == 0 ? quantity : quantity / periodDays;
}

// How a package is priced (`FOR:FORFAIT_PERSO`).
enum PackageMode : uint8_t {
  kPerRoomNight = 0,
  kPerPersonNight = 1,
  kOncePerStay = 2,  // monthly rental
};

// Quantity of a package line: B x adults per person, 1 once per stay (when that mode is
// recognised), B otherwise.
uint32_t packageQuantity(unsigned mode, uint32_t base, uint32_t adults, bool oncePerStayRecognised);

// amount - amount / 100 x percent, unrounded.
Decimal lessPercent(const Decimal& amount, const Decimal& percent);

// One rooming row as the composition count sees it.
struct RoomingPersons {
  uint32_t adults = 0;
  bool free = false;
};

// Persons-nights of the package composition: B x (adults + both children bands) for the
// reservation's own room, plus adults x nights (adults alone with 0 nights) for every rooming
// row that is not free.
uint32_t compositionPersonNights(uint32_t nights, uint32_t adults, uint32_t childrenBand1,
                                 uint32_t childrenBand2, std::span<const RoomingPersons> rooming);

// The tourist-tax season of the settings (day and month of its first and last day).
struct TaxSeason {
  unsigned firstDay = 0, firstMonth = 0, lastDay = 0, lastMonth = 0;
};

// A day of a year from a day and a month of the settings: a day past the month's end runs on
// into the next month (29 February of a common year is 1 March); 0 for a month outside 1..12 or
// a day 0.
DayNumber settingsDay(int year, unsigned day, unsigned month);

// Taxed nights of a stay: nothing when the arrival and the departure fall in different years,
// when the stay does not meet the tax season of the arrival's year, or when the settings' season
// ends before it begins in the year (no night can be counted then).
std::optional<uint32_t> taxedNights(DayNumber arrival, DayNumber departure, const TaxSeason& season);

// True when the nights are not a whole, nonzero number of rental periods.
inline bool rentalPeriodBroken(uint32_t nights, unsigned periodDays) {
  return periodDays > 0 && (nights == 0 || nights % periodDays != 0);
}

// "Vous ne pouvez louer la chambre que par période de 7 jours."
std::string rentalPeriodMessage(unsigned periodDays);

}  // namespace reservation::pricing
