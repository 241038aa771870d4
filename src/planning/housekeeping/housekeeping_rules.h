#pragma once
// Housekeeping: the state of each room (CHA:DISPO_CHAMBRE 0 clean, 1 out of service, 2 to be
// cleaned), the buttons of the housekeeping list that change it, the day's first opening that
// marks the rooms of today's departures to be cleaned, and the rows of the room-status sheet
// the housekeeping staff work from.
//
// A change of several rooms for one press (every room clean, the day's pass, the pictures
// given at the exit) is one framed change of CHAMBRES: all of it or none.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/calendar.h"

namespace data {
struct Tables;
}
namespace platform::ini {
class IniFile;
}

namespace planning::housekeeping {

using platform::core::DayNumber;

inline constexpr uint8_t kClean = 0, kOutOfService = 1, kToClean = 2;

// The state buttons of the list.
enum class StateButton : uint8_t {
  Dirty,         // "Sale": clean becomes to be cleaned
  Cleaned,       // "Propre": to be cleaned becomes clean
  OutOfService,  // "Hors Service": clean goes out of service, the two others become clean
};

uint8_t nextState(StateButton button, uint8_t state);

// A state button on room `room`: the room read again and written with its new state (also when
// it did not change). False when the room is missing or the write failed.
bool pressStateButton(data::Tables& t, uint32_t room, StateButton button);

// "Toutes Propres": every room to be cleaned becomes clean. The number of rooms changed, -1
// when the change could not be written (nothing changed then).
int cleanAllRooms(data::Tables& t);

// The day's first opening: whether the pass is due (DATE_ETAT is not today), and the pass
// itself: the room of every reservation leaving today, whatever its state, becomes to be
// cleaned (through CHAMBRES2; a reservation without a room, or with a room that is missing,
// is passed over). The number of rooms written, -1 when the change could not be written.
bool dailyPassDue(const platform::ini::IniFile& ini, DayNumber today);
int markTodaysDepartures(data::Tables& t, DayNumber today);

// The exit button: every room without a picture gets "Fantome.ico" for each empty picture; the
// day is recorded in the settings file (read again and written with that key alone). False
// when a write failed.
inline constexpr const char* kBlankPicture = "Fantome.ico";
int fillMissingPictures(data::Tables& t);
bool recordExit(platform::ini::IniFile& ini, DayNumber today);

// ---- The room-status sheet

// One line of the sheet.
struct StatusLine {
  uint32_t room = 0;
  std::string type;
  std::string state;  // "Propre", "HS", "Sale", "Arrivée", "Départ", "DEP/ARR", "Recouche" or empty
  std::string name;   // cut to 20 characters
  uint8_t adults = 0, children = 0, extraBeds = 0;
  DayNumber arrival = 0, departure = 0;
  friend bool operator==(const StatusLine&, const StatusLine&) = default;
};

struct StatusDay {
  DayNumber dayOfPlanning = 0;  // DATE_DU_JOUR
  DayNumber today = 0;          // the system's date: arrivals and departures of today + 1
  long long lookAhead = 0;      // IMPCH: the day looked at is DATE_DU_JOUR + IMPCH
};

// The line of the room in CHAMBRES' buffer, from its reservations (RES:KeyCHAMBRE_ETAT; RESA's
// buffer moves).
StatusLine statusLine(data::Tables& t, const StatusDay& day);

// Which sheet: every room, or the rooms to dress up (those not reading "Propre").
enum class Sheet : uint8_t { AllRooms, ToDress };
bool printedOn(Sheet sheet, const StatusLine& line);

// IMPCH of the settings file: missing or not a number counts as 0.
long long lookAheadDays(const platform::ini::IniFile& ini);

}  // namespace planning::housekeeping
