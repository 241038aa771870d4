/*
 * Counts the rooms occupied on each day of a two-year span, then folds the counts into twelve
 * month columns with totals and percentages, beside those of a year earlier. computeForecast only
 * reads, and returns its figures in memory; writeForecast replaces the PREVISION rows inside one
 * transaction, so that a failure keeps the earlier rows. CALCUL_PREVISION runs the two in that
 * order and takes an empty message as success.
 */
#include "lists/forecast/forecast.h"

#include <algorithm>
#include <vector>

#include "lists/ledger/kept_buffers.h"
#include "platform/core/errors.h"
#include "platform/tables/transaction.h"

namespace lists::forecast {

namespace {

using platform::core::dayNumber;
using platform::core::daysInMonth;

constexpr uint32_t kCounterClient = 99999;

struct Month {
  int year, month;
};
// Works in months counted from year 0 so that the year carries over: November 2024 plus 3 is 24288
// + 10 + 3 = 24301, which gives year 2025, month 2.
Month plus(Month m, int k) {
  const int i = m.year * 12 + (m.month - 1) + k;
  return {i / 12, i % 12 + 1};
}

}  // namespace

// 450 room-days in 20 rooms over 30 days give 450 / 600 × 100 = 75.00. The first test also
// prevents a division by zero.
Decimal occupancy(uint32_t occupied, uint32_t rooms, int days) {
  if (rooms == 0 || days <= 0) return {};
  const Decimal p = (Decimal(occupied) / (Decimal(rooms) * Decimal(days)) * 100).rounded(2);
  const Decimal max = Decimal::fromScaled(99999, 2);
  return p > max ? max : p;
}

Forecast computeForecast(data::Tables& t, DayNumber today) {
  const KeptBuffers kept({&t.RESA2, &t.CHAMBRES});
  Forecast f;
  f.today = today;
  const auto c = platform::core::civil(today);
  f.year = c.year;
  f.month = c.month;
  const Month first{c.year, static_cast<int>(c.month)};
  const Month last = plus(first, 11);
  // Every day from the first day of the current month a year ago to the last day of the twelfth
  // month, with the stays that occupy it.
  const DayNumber from = dayNumber(first.year - 1, first.month, 1);
  const DayNumber to = dayNumber(last.year, last.month, daysInMonth(last.year, last.month));
  // One counter per day, indexed by day - from: a build in March 2025 spans 1 March 2024 to 28
  // February 2026, 730 counters.
  std::vector<uint32_t> occupied(static_cast<size_t>(to - from + 1));
  f.rooms = static_cast<uint32_t>(std::max<long long>(0, t.CHAMBRES.records()));

  auto& r = t.RESA2;
  using C = platform::tables::Table::WalkCondition;
  static const int debut = data::ResaRecord::layout().fieldIndex("DATE_DEBUT");
  static const int etat = data::ResaRecord::layout().fieldIndex("ETAT");
  // Leaves out stays that begin after the last day and those cancelled (ETAT 4).
  const platform::tables::ScopedWalkConditions walk(r, {{debut, C::Op::Le, to}, {etat, C::Op::Lt, 4}});
  r.clearBuffer();
  // Starting the walk at this departure date passes over stays already ended. One that leaves on
  // `from` itself is read, but adds nothing unless it is a day use.
  r.rec.DATE_FIN = from;
  if (r.set(r.KeyDATE_FIN)) {
    while (r.next()) {
      const auto& x = r.rec;
      if (x.NUM_CHAMBRE == 0 || x.NUM_CLIENT == kCounterClient) continue;
      const DayNumber a = x.DATE_DEBUT, e = x.DATE_FIN;
      const DayNumber lo = std::max(a, from);
      // Arrival on day 10 and departure on day 13 count days 10, 11 and 12. A day use has equal
      // dates, so e - 1 would drop it.
      const DayNumber hi = a == e ? a : std::min<DayNumber>(e - 1, to);  // a day use occupies its day
      for (DayNumber d = lo; d <= hi && d <= to; ++d) ++occupied[static_cast<size_t>(d - from)];
    }
  }
  auto count = [&](DayNumber d) { return d < from || d > to ? 0u : occupied[static_cast<size_t>(d - from)]; };
  for (int k = 0; k < 12; ++k) {
    const Month m = plus(first, k);
    const int days = daysInMonth(m.year, m.month);
    for (int j = 1; j <= days; ++j) {
      const uint32_t n = count(dayNumber(m.year, m.month, j));
      f.cells[static_cast<size_t>(j - 1)][static_cast<size_t>(k)] = n;
      f.total[static_cast<size_t>(k)] += n;
    }
    f.to[static_cast<size_t>(k)] = occupancy(f.total[static_cast<size_t>(k)], f.rooms, days);
    const Month before{m.year - 1, m.month};
    const int daysBefore = daysInMonth(before.year, before.month);
    // The earlier month has its own length, which differs when one of the two Februaries falls in
    // a leap year. Its percentage still uses the present number of rooms.
    for (int j = 1; j <= daysBefore; ++j)
      f.tn[static_cast<size_t>(k)] += count(dayNumber(before.year, before.month, j));
    f.ton[static_cast<size_t>(k)] = occupancy(f.tn[static_cast<size_t>(k)], f.rooms, daysBefore);
  }
  return f;
}

std::string writeForecast(data::Tables& t, const Forecast& f) {
  const KeptBuffers kept({&t.PREVISION});
  auto& p = t.PREVISION;
  platform::tables::Transaction tx({&p}, 5);
  if (!tx.started())
    return "Les prévisions ne peuvent pas être écrites (un autre poste les écrit) : " +
           platform::core::errorText();
  auto failed = [&] {
    // Taken before the rollback, which could replace the error text.
    const std::string why = platform::core::errorText();
    tx.rollback();
    return "Les prévisions n'ont pas pu être écrites ; les précédentes sont conservées : " + why;
  };
  // The old rows by number first: a write drops the walk's read-ahead.
  std::vector<long long> old;
  if (p.setStart(-1))
    while (p.next()) old.push_back(p.position());
  for (long long pos : old)
    if (!p.getPosition(pos) || !p.remove()) return failed();
  // Thirty-one rows are written whatever the months' lengths; a day that a month lacks holds 0.
  for (int j = 1; j <= 31; ++j) {
    p.clearBuffer();
    p.rec.JOUR = std::to_string(j);
    const auto& row = f.cells[static_cast<size_t>(j - 1)];
    uint32_t* cols[12] = {&p.rec.M1.v, &p.rec.M2.v, &p.rec.M3.v, &p.rec.M4.v,  &p.rec.M5.v,  &p.rec.M6.v,
                          &p.rec.M7.v, &p.rec.M8.v, &p.rec.M9.v, &p.rec.M10.v, &p.rec.M11.v, &p.rec.M12.v};
    for (size_t k = 0; k < 12; ++k) *cols[k] = row[k];
    if (!p.add()) return failed();
  }
  if (!tx.commit())
    return "Les prévisions n'ont pas pu être écrites ; les précédentes sont conservées : " +
           platform::core::errorText();
  return {};
}

// The computed forecast is returned even when the write fails, so callers must test ok before
// using it as the stored one.
ForecastResult CALCUL_PREVISION(data::Tables& t, DayNumber today) {
  ForecastResult r;
  r.forecast = computeForecast(t, today);
  r.message = writeForecast(t, r.forecast);
  r.ok = r.message.empty();
  return r;
}

std::array<std::string, 12> monthTitles(const Forecast& f) {
  static const char* const names[12] = {"Janvier", "Février", "Mars",      "Avril",   "Mai",      "Juin",
                                        "Juillet", "Aout",    "Septembre", "Octobre", "Novembre", "Decembre"};
  std::array<std::string, 12> m;
  // f.month must be 1 to 12. With 11, column 3 gives (11 - 1 + 3) % 12 = 1, "Février".
  for (int k = 0; k < 12; ++k) m[static_cast<size_t>(k)] = names[(f.month - 1 + k) % 12];
  return m;
}

}  // namespace lists::forecast
