/*
 * Computes occupancy, guests and turnover for a period in one walk over RESA2, without writing to
 * a table. Stays are read by departure date from the first day on, and those arriving after the
 * last day are filtered out, which leaves the ones that touch the period. Each adds its amount
 * due, then its nights and persons if holdsRoom() accepts it. Totals are held in 64 bits and
 * checked before being narrowed into the answer.
 */
#include "lists/statistics/period_figures.h"

#include <algorithm>

#include "platform/tables/fields.h"

namespace lists::statistics {

namespace {

using Cond = platform::tables::Table::WalkCondition;
using Percent = platform::tables::DecimalField<4, 2>;
using Amount = platform::tables::DecimalField<5, 2>;

constexpr const char* kRefused = "Chiffres de la période non calculés";

FiguresAnswer refusedFigures(std::string_view reason) { return refusedAs<FiguresAnswer>(kRefused, reason); }

}  // namespace

FiguresAnswer CALCUL_STAT_GLOBALE(data::Tables& t, Period p, BuildProgress* progress) {
  KeptBuffers kept{&t.RESA2, &t.RESA3, &t.CHAMBRES};
  // A last day before the first is raised to it, so E - S cannot go negative and wrap in the
  // unsigned product below. When both are equal, toLet is 0 and so is the occupancy.
  const DayNumber S = p.first, E = std::max(p.first, p.last);
  const uint64_t rooms = static_cast<uint64_t>(std::max(0LL, t.CHAMBRES.records()));
  uint64_t toLet = rooms * static_cast<uint64_t>(E - S);
  uint64_t dayUses = 0, nights = 0, adults = 0, children = 0;
  Decimal due;

  // Every stay leaving on S or later and arriving by E, read by its departure.
  auto& r2 = t.RESA2;
  const auto& L = r2.layout();
  ProgressCount count(progress, r2.records());
  if (!count.start()) return cancelledAs<FiguresAnswer>();
  {
    platform::tables::ScopedWalkConditions only(r2, {{L.fieldIndex("ETAT"), Cond::Op::Ne, 4},
                                                     {L.fieldIndex("DATE_DEBUT"), Cond::Op::Le, E}});
    r2.clearBuffer();
    r2.rec.DATE_FIN = S;
    r2.set(r2.KeyDATE_FIN);
    while (r2.next()) {
      if (!count.step()) return cancelledAs<FiguresAnswer>();
      const auto& s = r2.rec;
      if (s.DATE_DEBUT > E || s.DATE_FIN < S) continue;
      const bool dayUse = s.DATE_DEBUT == s.DATE_FIN;
      // The stay is clipped to the period: with S = 10 and E = 20, a stay from 8 to 12 counts from
      // 10 to 12, so two nights.
      const DayNumber from = std::max<DayNumber>(s.DATE_DEBUT, S), to = std::min<DayNumber>(s.DATE_FIN, E);
      const long long inPeriod = to > from ? to - from : 0;
      if (!dayUse && inPeriod == 0) continue;  // leaves on S, or arrives on E
      // Added before the holdsRoom() test, so that stays without a room still bring their amount.
      // It is the whole amount due, even when only some of the nights fall in the period.
      due += s.MT_DU.value();
      if (!holdsRoom(t, s)) continue;
      if (dayUse) ++dayUses;
      else nights += static_cast<uint64_t>(inPeriod);
      adults += s.NB_ADULTES;
      children += s.NB_ENFANTS;
    }
    if (walkFailed()) return refusedFigures(tableError(r2));
  }

  const uint64_t sold = dayUses + nights, persons = adults + children;
  FiguresAnswer a;
  Figures& f = a.figures;
  for (auto [n, name] : {std::pair{toLet, "Le nombre de chambres libres"},
                         {sold, "Le total des chambres louées"},
                         {persons, "Le total des personnes"}})
    if (!fitsULong(n)) return refusedFigures(tooLarge(name, {}));
  f.toLet = static_cast<uint32_t>(toLet);
  f.dayUses = static_cast<uint32_t>(dayUses);
  f.nights = static_cast<uint32_t>(nights);
  f.roomsSold = static_cast<uint32_t>(sold);
  f.adults = static_cast<uint32_t>(adults);
  f.children = static_cast<uint32_t>(children);
  f.persons = static_cast<uint32_t>(persons);
  // A division by zero gives 0.
  f.occupancy =
      (Decimal(static_cast<long long>(sold)) / Decimal(static_cast<long long>(toLet)) * 100).rounded(2);
  f.frequency = (Decimal(static_cast<long long>(adults)) / Decimal(static_cast<long long>(sold))).rounded(2);
  f.turnoverPerRoom = (due / Decimal(static_cast<long long>(sold))).rounded(2);
  if (!fitsField<Percent>(f.occupancy)) return refusedFigures(tooLarge("Le % d'occupation", {}));
  if (!fitsField<Percent>(f.frequency)) return refusedFigures(tooLarge("L'indice de fréquentation", {}));
  if (!fitsField<Amount>(f.turnoverPerRoom)) return refusedFigures(tooLarge("Le C.A par chambre", {}));
  a.ok = true;
  return a;
}

}  // namespace lists::statistics
