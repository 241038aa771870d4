#pragma once
// The weekly availability (CALCUL_DISPO_SEMAINE): for the seven days from the first day of the
// list's period, which rooms are taken on which day; only the rooms free at least once are kept.
// The rows replace those of the workstation's STAT_DISPO in one change; the report prints them.
//
// A stay takes its room from its arrival to the night before it leaves: DATE_FIN, or the day
// before when the guest left a day early (DEPART_LA_VEILLE). A stay that began long before the
// week and is still running takes it too; cancelled stays and counter sales take nothing.

#include <array>
#include <string>
#include <vector>

#include "lists/statistics/build_support.h"

namespace lists::statistics {

struct WeekRow {
  std::string room;                // STD:CHAMBRE: the label, "label #number" when two rooms share it
  std::array<uint8_t, 7> taken{};  // STD:J1 .. STD:J7
};

struct WeekAnswer : BuildAnswer {
  std::array<std::string, 7> titles;  // J1 .. J7
  std::vector<WeekRow> rows;
};

// "L 15", "Me 3": the weekday's abbreviation and the day of the month.
std::string dayTitle(DayNumber day);

WeekAnswer CALCUL_DISPO_SEMAINE(data::Tables& t, DayNumber start, BuildProgress* progress = nullptr);

}  // namespace lists::statistics
