/*
 * Reads the tables into plain values for the grid's headers, rows and bars. The rows and the bars
 * each make their own RoomWalk from the same GridState, which is what makes row r the same room in
 * both. Reads go through shared record buffers that the next read overwrites, so values are copied
 * out at once and a walk must not be disturbed by another one on CHAMBRES. Which bars appear and
 * how they look is decided by the grid rules, and their places by PlanningGeometry.
 */
#include "planning/grid_reading.h"

#include "data/tables.h"
#include "planning/planning_geometry.h"
#include "platform/core/text.h"
#include "platform/tables/file_registry.h"

namespace planning {

using platform::core::leftChars;
using platform::core::trimRight;

// "STD  " gives "STD" and "ABCDEFG" gives "ABCDE". A blank filter gives an empty string, which
// RoomWalk takes as no filter.
std::string filterTypeCode(std::string_view codeFiltre) {
  return std::string(trimRight(leftChars(codeFiltre, 5)));
}

std::array<DayHeader, kDays> readDayHeaders(data::Tables& t, const LayoutConstants& k, const GridState& s) {
  static const int kFerie = t.FERIE.KEY_DATE;
  static const int kFerme = t.FERME.KEY_DATE;
  std::array<DayHeader, kDays> out;
  const PlanningGeometry grid(k, s.firstDay);
  platform::tables::ReadScope reading(t.FERIE.files());
  for (int c = 0; c < kDays; ++c) {
    DayHeader& h = out[c];
    h.column = c;
    h.day = s.firstDay + c;
    // The lookup is for this exact day number, so a holiday recorded under another year's date
    // does not match. The same holds for the closed days below.
    t.FERIE.rec.DATE = h.day;
    const bool holiday = t.FERIE.get(kFerie);
    t.FERME.rec.DATE = h.day;
    const bool closed = t.FERME.get(kFerme);
    h.colours = dayColours(h.day, holiday, closed, s.today);
    h.text = dayOfMonthText(h.day);
    h.weekday = weekdayLetters(h.day);
    h.weekdayRect = grid.weekdayRect(c);
  }
  return out;
}

RoomWalk::RoomWalk(data::Tables& t, const GridState& s) : t_(t), code_(filterTypeCode(s.filterCode)) {
  static const int kByNumber = t.CHAMBRES.KeyNUM_CHAMBRE;
  static const int kByType = t.CHAMBRES.KeyNUM_TYPE;
  auto& cha = t_.CHAMBRES;
  if (code_.empty()) {
    cha.setStart(kByNumber);
  } else {
    cha.rec.TYPE_CHAMBRE = code_;
    // Room number 0 places the start ahead of the type's numbered rooms, so that the first next()
    // delivers the lowest of them.
    cha.rec.NUM_CHAMBRE = 0;
    cha.set(kByType);
  }
  // The type is not tested while skipping. With 3 rooms of the filter's type and an offset of 5,
  // two rooms of other types are passed as well, and the first call of next() then ends the walk.
  for (long long i = 0; i < s.roomOffset && !ended_; ++i)
    if (!cha.next()) ended_ = true;
}

// The buffer holds a row's room only after true: when the type test ends the walk, a room of
// another type has already been read into it. Once false, further calls stay false without reading
// the table.
bool RoomWalk::next() {
  if (ended_) return false;
  auto& cha = t_.CHAMBRES;
  if (!cha.next()) {
    ended_ = true;
    return false;
  }
  // In type order the rooms of another type follow the filter's type: none of them takes a
  // row, so the walk ends at the first one.
  if (!code_.empty() && !(cha.rec.TYPE_CHAMBRE == code_)) {
    ended_ = true;
    return false;
  }
  return true;
}

long long countRowRooms(data::Tables& t, const GridState& s) {
  // The offset is cleared on a copy, so the count does not depend on how far the grid is scrolled.
  // The walk moves the CHAMBRES position, so this must not be called in the middle of another
  // walk.
  GridState first = s;
  first.roomOffset = 0;
  RoomWalk walk(t, first);
  long long n = 0;
  while (walk.next()) ++n;
  return n;
}

std::vector<RoomRow> readRoomRows(data::Tables& t, const LayoutConstants& k, const GridState& s) {
  static const int kTypeKey = t.TYPE_CHAMBRE.KeyCODE_TCH;
  std::vector<RoomRow> rows;
  const PlanningGeometry grid(k, s.firstDay);
  platform::tables::ReadScope reading(t.CHAMBRES.files());
  RoomWalk walk(t, s);
  const auto& cha = t.CHAMBRES.rec;
  // The row limit is tested before next(), so a full grid does not read a room beyond its last
  // row.
  for (int r = 1; r <= k.rows && walk.next(); ++r) {
    RoomRow row;
    row.row = r;
    row.room = cha.NUM_CHAMBRE;
    row.label = std::string(trimRight(cha.AFF_CHAMBRE.view()));
    switch (cha.DISPO_CHAMBRE) {
      case kRoomClean:
        t.TYPE_CHAMBRE.rec.CODE = cha.TYPE_CHAMBRE.view();
        // A type missing from TYPE_CHAMBRE gives the label no icon.
        if (t.TYPE_CHAMBRE.get(kTypeKey)) row.icon = std::string(trimRight(t.TYPE_CHAMBRE.rec.ICONE.view()));
        break;
      case kRoomOutOfService:
        row.icon = kOutOfServiceIcon;
        row.enabled = false;
        break;
      case kRoomToClean: row.icon = kToCleanIcon; break;
      default: break;
    }
    row.picture1 = std::string(trimRight(cha.ICONE1.view()));
    row.picture2 = std::string(trimRight(cha.ICONE2.view()));
    row.labelRect = grid.labelRect(r);
    row.picture1Rect = grid.picture1Rect(r);
    row.picture2Rect = grid.picture2Rect(r);
    rows.push_back(std::move(row));
  }
  return rows;
}

namespace {

// The tooltip lines and icon that come from the client and the rooming list.
void describeBar(data::Tables& t, Bar& bar) {
  static const int kClientKey = t.CLIENTS.KeyNUM_CLI;
  static const int kRoomingKey = t.ROOMING.KeyNUM_RESA;
  const auto& res = t.RESA.rec;
  TooltipData d;
  d.state = res.ETAT;
  d.roomType = res.TYPE_CHAMBRE.str();
  d.groupMember = res.NUM_RESA_PRINCIPALE != 0;
  d.channel = res.TYPE_CONFIRMATION;
  d.clientName = res.NOM_CLIENT.str();
  t.CLIENTS.rec.NUM_CLI = static_cast<int32_t>(res.NUM_CLIENT.v);
  // A client that does not exist shows no telephone.
  if (t.CLIENTS.get(kClientKey)) d.telephone = telephoneText(t.CLIENTS.rec.TEL.view());
  d.booked = res.DATE_RESA;
  d.arrival = res.DATE_DEBUT;
  d.departure = res.DATE_FIN;
  d.nights = res.NOMBRE_NUIT;
  d.room = res.NUM_CHAMBRE;
  d.adults = res.NB_ADULTES;
  d.children = res.NB_ENFANTS;
  d.billingName = res.NOM_CLIENT_FACT.str();
  auto& roo = t.ROOMING;
  roo.rec.NUM_RESA = res.NUM_RESA;
  // Most stays have no rooming list: one look by the key settles it without a walk.
  if (roo.get(kRoomingKey) && roo.set(kRoomingKey))
    while (roo.next() && roo.rec.NUM_RESA == res.NUM_RESA)
      d.rooming.push_back({roo.rec.NUM_CHAMBRE, roo.rec.NOM_CLIENT.str()});
  // Replaces the member icon that readBars may have set, so a group member with a rooming list of
  // its own shows the head's icon.
  if (!d.rooming.empty()) bar.icon = kGroupHeadIcon;
  bar.tooltip = barTooltip(d);
}

}  // namespace

std::vector<Bar> readBars(data::Tables& t, const LayoutConstants& k, const GridState& s) {
  static const int kShownKey = t.RESA.KeyRESA_AFFICHE;
  const DayNumber f = s.firstDay;
  const BarFilter filter{f, s.today, s.arrivalsOnly, s.stateFilter};
  const PlanningGeometry grid(k, f);
  std::vector<Bar> bars;
  platform::tables::ReadScope reading(t.RESA.files());
  RoomWalk walk(t, s);
  auto& res = t.RESA;
  for (int r = 1; r <= k.rows && walk.next(); ++r) {
    const uint32_t room = t.CHAMBRES.rec.NUM_CHAMBRE;
    const int top = grid.rowTop(r);
    // Reset for each room, so that its first bar cannot pair with a stay of the room above.
    DayNumber lastA = 0, lastE = 0;
    res.rec.NUM_CHAMBRE = room;
    // With firstDay 1000, the walk starts at arrivals of day 970 and stops after those of day
    // 1030.
    res.rec.DATE_DEBUT = f - 30;
    if (!res.set(kShownKey)) continue;
    while (res.next() && res.rec.NUM_CHAMBRE == room) {
      const DayNumber a = res.rec.DATE_DEBUT, e = res.rec.DATE_FIN;
      if (a > f + 30) break;  // arrival order: none of the rest meets the shown days
      if (!barSelected(filter, res.rec.ETAT, a, e)) continue;
      const bool pair = overlapsLast(lastA, lastE, a, e);
      // Moved on only for stays that get a bar. A stay the filter leaves out therefore forms no
      // pair, and when pair is true bars.back() is the overlapped stay of this same room.
      lastA = a;
      lastE = e;
      Bar bar;
      bar.index = static_cast<int>(bars.size());
      bar.reservation = res.rec.NUM_RESA;
      bar.row = r;
      if (pair) {
        // In a run of three overlapping stays the middle bar is first made low as a later one,
        // then moved down here as an earlier one. The reference must not be used after the
        // push_back below, which may move the bars.
        Bar& earlier = bars.back();
        earlier.rect.y = top + kPairDrop;
        earlier.rect.h = kPairHeight;
      }
      // Counts only the nights from the first shown day: arrival 995 and departure 1003 with
      // firstDay 1000 give 3, hence at most 6 characters of text.
      const int nights = e - drawnStart(a, f);
      bar.rect = grid.barRect(a, e, r);
      if (pair) bar.rect.h = kPairHeight;
      bar.text = barText(res.rec.NOM_CLIENT.view(), nights);
      bar.fontSize = barFontSize(k, nights, pair);
      bar.italic = res.rec.NUM_RESA_PRINCIPALE != 0;
      if (bar.italic) bar.icon = kGroupMemberIcon;
      // Comes after the icon is set, because it may replace it. It moves CLIENTS and ROOMING but
      // not RESA, so the walk of the stays goes on undisturbed.
      describeBar(t, bar);
      bar.fill = pair ? kOverlapFill : stateFill(res.rec.ETAT);
      bar.laterOfPair = pair;
      bars.push_back(std::move(bar));
    }
  }
  return bars;
}

}  // namespace planning
