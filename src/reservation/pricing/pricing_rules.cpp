/*
 * Keeps no state, so the functions can be called in any order; `taxedNights` gets its season
 * bounds from `settingsDay`. An empty optional means that no price or no taxed night applies,
 * which is not the same as a 0.
 */
#include "reservation/pricing/pricing_rules.h"

#include <algorithm>

namespace reservation::pricing {

std::optional<Decimal> seasonPrice(const SeasonPrices& prices, unsigned season) {
  if (season > kLastSeason) return std::nullopt;
  return prices.price[season];
}

uint32_t packageQuantity(unsigned mode, uint32_t base, uint32_t adults, bool oncePerStayRecognised) {
  if (mode == kPerPersonNight) return base * adults;
  // A once-per-stay package that is not recognised falls through to the base: 30 nights then give
  // 30, not 1.
  if (mode == kOncePerStay && oncePerStayRecognised) return 1;
  return base;
}

Decimal lessPercent(const Decimal& amount, const Decimal& percent) {
  return amount - amount / Decimal(100) * percent;
}

uint32_t compositionPersonNights(uint32_t nights, uint32_t adults, uint32_t childrenBand1,
                                 uint32_t childrenBand2, std::span<const RoomingPersons> rooming) {
  uint32_t p = baseQuantity(nights) * (adults + childrenBand1 + childrenBand2);
  for (const RoomingPersons& r : rooming) {
    // 3 nights with 2 adults and 1 child, plus a paying row of 2 adults: 3 x 3 + 2 x 3 = 15.
    if (!r.free) p += nights == 0 ? r.adults : r.adults * nights;
  }
  return p;
}

DayNumber settingsDay(int year, unsigned day, unsigned month) {
  if (day == 0 || month < 1 || month > 12) return 0;
  DayNumber first = platform::core::dayNumber(year, static_cast<int>(month), 1);
  return first == 0 ? 0 : first + static_cast<DayNumber>(day) - 1;
}

std::optional<uint32_t> taxedNights(DayNumber arrival, DayNumber departure, const TaxSeason& season) {
  int year = platform::core::civil(arrival).year;
  if (year == 0 || year != platform::core::civil(departure).year) return std::nullopt;
  DayNumber d1 = settingsDay(year, season.firstDay, season.firstMonth);
  DayNumber d2 = settingsDay(year, season.lastDay, season.lastMonth);
  // A season that ends before it begins in the year has no night to tax.
  if (d1 == 0 || d2 == 0 || d2 < d1) return std::nullopt;
  // The two equalities let in a stay that arrives and leaves on the season's first or last day.
  bool taxed = (departure > d1 && arrival < d2) || (arrival < d1 && departure > d2) || departure == d2 ||
               arrival == d1;
  if (!taxed) return std::nullopt;
  DayNumber from = std::max(d1, arrival);
  DayNumber to = std::min(d2, departure);
  // A stay running past the season also owes the night that begins on its last day: 28 September
  // to 3 October, season ending on the 30th, gives 30 - 28 + 1 = 3.
  long long nights = departure > d2 ? to - from + 1LL : to - from + 0LL;
  // Negative only when the departure precedes the arrival; a same-day stay gives 0 and is taxed as
  // one night.
  if (nights < 0) return std::nullopt;
  return nights == 0 ? 1u : static_cast<uint32_t>(nights);
}

std::string rentalPeriodMessage(unsigned periodDays) {
  return "Vous ne pouvez louer la chambre que par période de " + std::to_string(periodDays) + " jours.";
}

}  // namespace reservation::pricing
