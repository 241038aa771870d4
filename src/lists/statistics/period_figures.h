#pragma once
// The period figures (CALCUL_STAT_GLOBALE): rooms to let, day uses, nights and rooms sold,
// persons, occupancy, frequency index and turnover per room sold over the list's period S..E,
// whose nights are S to E - 1. Kept in memory for the report; nothing is written.
//
// The stays are those that meet the period, whatever their arrival: a stay with nights in it
// (its nights counted within the period), or a day use dated S to E. Cancelled stays count
// nowhere; a counter sale or a group's principal without a room counts its amount due only.

#include "lists/statistics/build_support.h"

namespace lists::statistics {

struct Figures {
  uint32_t toLet = 0;      // rooms x (E - S)
  uint32_t dayUses = 0;    // day uses in the period
  uint32_t nights = 0;     // nights sold in the period
  uint32_t roomsSold = 0;  // day uses + nights
  uint32_t adults = 0, children = 0, persons = 0;
  Decimal occupancy;        // rooms sold / to let x 100, two places (DECIMAL(4,2))
  Decimal frequency;        // adults / rooms sold, two places (DECIMAL(4,2))
  Decimal turnoverPerRoom;  // amounts due / rooms sold, two places (DECIMAL(5,2))
};

struct FiguresAnswer : BuildAnswer {
  Figures figures;
};

FiguresAnswer CALCUL_STAT_GLOBALE(data::Tables& t, Period period, BuildProgress* progress = nullptr);

}  // namespace lists::statistics
