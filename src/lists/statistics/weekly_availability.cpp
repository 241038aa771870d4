/*
 * Works out which rooms are taken on each of seven days, then hands the result back and also
 * writes it to STAT_DISPO. The rooms are read first, because each stay is matched to a room's
 * index in that list. The stays then mark days in a grid parallel to it, and the rooms with a free
 * day become the rows. The table is touched only after all the reading has succeeded, so a
 * cancelled or failed read leaves it as it was.
 */
#include "lists/statistics/weekly_availability.h"

#include <algorithm>
#include <unordered_map>

namespace lists::statistics {

namespace {

using Cond = platform::tables::Table::WalkCondition;

constexpr const char* kRefused = "Disponibilités non calculées";

WeekAnswer refusedWeek(std::string_view reason) { return refusedAs<WeekAnswer>(kRefused, reason); }

}  // namespace

std::string dayTitle(DayNumber day) {
  static const char* const kNames[] = {"D", "L", "Ma", "Me", "J", "V", "S"};
  return std::string(kNames[platform::core::weekday(day)]) + " " +
         std::to_string(platform::core::civil(day).day);
}

WeekAnswer CALCUL_DISPO_SEMAINE(data::Tables& t, DayNumber S, BuildProgress* progress) {
  KeptBuffers kept{&t.CHAMBRES, &t.RESA2, &t.STAT_DISPO};
  WeekAnswer a;
  for (int i = 0; i < 7; ++i) a.titles[static_cast<size_t>(i)] = dayTitle(S + i);

  // The rooms in number order.
  struct Room {
    uint32_t number;
    std::string label;
  };
  std::vector<Room> rooms;
  std::unordered_map<uint32_t, size_t> byNumber;
  std::unordered_map<std::string, int> labels;
  auto& cha = t.CHAMBRES;
  cha.setStart(cha.KeyNUM_CHAMBRE);
  while (cha.next()) {
    std::string label = cha.rec.AFF_CHAMBRE.str();
    if (label.empty()) label = std::to_string(cha.rec.NUM_CHAMBRE.v);
    // The index is taken before the push, so it is the position this room is about to get in
    // `rooms` and later in `taken`.
    byNumber.emplace(cha.rec.NUM_CHAMBRE, rooms.size());
    ++labels[label];
    rooms.push_back({cha.rec.NUM_CHAMBRE, std::move(label)});
  }
  if (walkFailed()) return refusedWeek(tableError(cha));
  std::vector<std::array<uint8_t, 7>> taken(rooms.size());

  // The stays leaving after S and arriving by S + 6, read by their departure.
  auto& r2 = t.RESA2;
  const auto& L = r2.layout();
  ProgressCount count(progress, r2.records());
  if (!count.start()) return cancelledAs<WeekAnswer>();
  {
    platform::tables::ScopedWalkConditions only(r2, {{L.fieldIndex("ETAT"), Cond::Op::Ne, 4},
                                                     {L.fieldIndex("DATE_DEBUT"), Cond::Op::Le, S + 6}});
    r2.clearBuffer();
    // A stay that leaves on S or earlier holds no night of the week, so the walk starts at S + 1.
    // It has no upper end, as a stay begun this week may leave much later.
    r2.rec.DATE_FIN = S + 1;
    r2.set(r2.KeyDATE_FIN);
    while (r2.next()) {
      if (!count.step()) return cancelledAs<WeekAnswer>();
      const auto& s = r2.rec;
      if (s.NUM_CLIENT == kCounterClient) continue;
      auto it = byNumber.find(s.NUM_CHAMBRE);
      if (it == byNumber.end()) continue;
      // With S = 100, a stay from 98 to 103 marks days 0, 1 and 2; had the guest left a day early,
      // only 0 and 1. Equal arrival and departure dates give an empty loop.
      const DayNumber leaves = s.DATE_FIN - (s.DEPART_LA_VEILLE != 0 ? 1 : 0);
      const DayNumber from = std::max<DayNumber>(s.DATE_DEBUT, S),
                      to = std::min<DayNumber>(leaves - 1, S + 6);
      for (DayNumber d = from; d <= to; ++d) taken[it->second][static_cast<size_t>(d - S)] = 1;
    }
    if (walkFailed()) return refusedWeek(tableError(r2));
  }

  for (size_t i = 0; i < rooms.size(); ++i) {
    if (std::all_of(taken[i].begin(), taken[i].end(), [](uint8_t d) { return d != 0; })) continue;
    std::string name = rooms[i].label;
    if (labels[name] > 1) name += " #" + std::to_string(rooms[i].number);
    a.rows.push_back({std::move(name), taken[i]});
  }

  // The workstation's table replaced in one change.
  auto& std_ = t.STAT_DISPO;
  std::string error;
  ReplaceFrame frame({&std_});
  if (!frame.begin(error)) return refusedWeek(error);
  std_.setStart(-1);
  while (std_.next())
    if (!std_.remove()) return refusedWeek(tableError(std_));
  if (walkFailed()) return refusedWeek(tableError(std_));
  for (const WeekRow& row : a.rows) {
    std_.clearBuffer();
    std_.rec.CHAMBRE = row.room;
    auto& r = std_.rec;
    platform::tables::Byte* days[] = {&r.J1, &r.J2, &r.J3, &r.J4, &r.J5, &r.J6, &r.J7};
    for (size_t d = 0; d < 7; ++d) *days[d] = row.taken[d];
    if (!std_.add()) return refusedWeek(tableError(std_));
  }
  if (!frame.commit(error)) return refusedWeek(error);
  a.ok = true;
  return a;
}

}  // namespace lists::statistics
