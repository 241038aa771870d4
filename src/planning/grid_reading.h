#pragma once
// What the planning grid shows, read from the tables: the day headers, the room rows and the
// reservation bars of one layout, as plain values that the window turns into its numbered
// controls. Reading moves the shared record buffers (CHAMBRES, TYPE_CHAMBRE, FERIE, FERME,
// RESA, CLIENTS, ROOMING) and writes nothing.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "planning/grid_rules.h"
#include "planning/planning_layout.h"

namespace data {
struct Tables;
}

namespace planning {

// The window state the drawing reads.
struct GridState {
  DayNumber firstDay = 0;  // DATE_DEBUT
  DayNumber today = 0;
  long long roomOffset = 0;  // DECALAGE_CHAMBRES
  std::string filterCode;    // CODE_FILTRE; blank = every room
  uint8_t arrivalsOnly = 0;  // FILTRE_ARRIVEES
  uint8_t stateFilter = 0;   // FILTRE_ETAT
};

// The room-type code of the planning filter: the first 5 characters, trailing blanks removed.
std::string filterTypeCode(std::string_view codeFiltre);

struct DayHeader {
  int column = 0;
  DayNumber day = 0;
  std::string text;  // D(column + 1)
  DayColours colours;
  const char* weekday = "";
  Rect weekdayRect;  // the label above the day box
};

std::array<DayHeader, kDays> readDayHeaders(data::Tables& t, const LayoutConstants& k, const GridState& s);

// Housekeeping states of CHA:DISPO_CHAMBRE.
enum : uint8_t { kRoomClean = 0, kRoomOutOfService = 1, kRoomToClean = 2 };
inline constexpr const char* kOutOfServiceIcon = "Lockfac.ico";
inline constexpr const char* kToCleanIcon = "Sale.ico";
inline constexpr const char* kRowPicture = "CHAMBRE.BMP";

struct RoomRow {
  int row = 0;  // from 1
  uint32_t room = 0;
  std::string label;  // CHA:AFF_CHAMBRE without trailing blanks
  std::string icon;   // by housekeeping state; empty for none
  bool enabled = true;
  std::string picture1, picture2;  // CHA:ICONE1, CHA:ICONE2 without trailing blanks
  Rect labelRect, picture1Rect, picture2Rect;
};

// The rooms of the rows: CHA:KeyNUM_CHAMBRE order, or with a filter CHA:KeyNUM_TYPE order from
// the filter's type; the first roomOffset rooms skipped whatever their type; with a filter,
// rooms of another type use up no row. Rows past the last room are left out.
std::vector<RoomRow> readRoomRows(data::Tables& t, const LayoutConstants& k, const GridState& s);

// The walk of the rows' rooms shared by the rows, the bars and the drop of a moved stay: each
// next() puts the next row's room into the CHAMBRES buffer, false once the rooms have run out.
class RoomWalk {
 public:
  RoomWalk(data::Tables& t, const GridState& s);
  bool next();

 private:
  data::Tables& t_;
  std::string code_;
  bool ended_ = false;
};

// How many rooms the rows can show from the first one (the filter's type alone with a filter).
long long countRowRooms(data::Tables& t, const GridState& s);

struct Bar {
  int index = 0;  // k, in drawing order
  uint32_t reservation = 0;
  int row = 0;
  Rect rect;
  std::string text;
  int fontSize = 7;
  bool italic = false;  // a group member
  std::string icon;     // GRPM1.ico for a member, GRPM.ico for a group's head, else empty
  std::string tooltip;
  long long fill = -1;  // the panel's colour; -1 = none set
  bool laterOfPair = false;
};

// The bars of the shown rooms, drawn in row order and, within a room, in arrival order. The
// earlier bar of an overlapping pair is already moved down and made 11 high.
std::vector<Bar> readBars(data::Tables& t, const LayoutConstants& k, const GridState& s);

}  // namespace planning
