#pragma once
// Moving a stay to another room from the planning's move mode: which bars can be picked up,
// which rows a carried bar is dropped on, and the move itself.
//
// A move rewrites, in one framed change of RESA, ROOMING and PRESTATIONS, the reservation's
// room, the overbooking links the overbooking rule sets, the group head's rooming line and
// charge lines of the old room and a member's own charge lines: a failed write (or a process
// ended half-way) leaves all of them as they were. What the move tells the user (the
// overbooking rule's message, the warning sound, a failure) reaches the host once the change
// is committed or rolled back, never while its write locks are held.
//
// The tables RESA, ROOMING, PRESTATIONS and CHAMBRES are open (the planning keeps them open).

#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

#include "planning/grid_reading.h"
#include "planning/planning_layout.h"

namespace data {
struct Tables;
}

namespace planning {

class MoveHost {
 public:
  virtual ~MoveHost() = default;
  // A message box with an OK button.
  virtual void warn(std::string_view text) = 0;
  // The system's exclamation sound.
  virtual void beep() = 0;
};

// Whether the bar of reservation `number` can be picked up: only a stay that has not arrived
// (reserved or confirmed) moves.
enum class PickUp : uint8_t { Missing, Settled, Movable };
PickUp canPickUp(data::Tables& t, uint32_t number);

// A row under the carried copy of a bar at the drop.
struct DropRow {
  int row = 0;  // from 1
  uint32_t room = 0;
  uint8_t housekeeping = 0;  // CHA:DISPO_CHAMBRE
};

// The rows whose check point (the layout's first check point + P i for row i from 0) lies
// within [top, top + height], from the top, over the rooms the grid shows (the same walk as
// the drawing: filter and row offset included).
std::vector<DropRow> rowsUnderCopy(data::Tables& t, const LayoutConstants& k, const GridState& s, int top,
                                   int height);

// The steps of a move, for the tests that stop a process in the middle of one.
enum class MoveStep : uint8_t { ReservationWritten, ChargeLineWritten, RoomingLineWritten, BeforeCommit };
using MoveObserver = std::function<void(MoveStep)>;

struct DropOutcome {
  bool moved = false;  // the stay was written to `room` (its own room included)
  uint32_t room = 0;
  uint32_t oldRoom = 0;
  bool failed = false;  // a write failed: nothing was changed, the host was told
};

// The drop of the carried reservation `number` on `rows`, tried from the top: a row whose room
// is out of service sounds the warning; the overbooking rule decides the others (its refusal
// shows its message, then the warning), except that the stay's own room always takes it back.
// The first row that takes the stay ends the walk. The dates never change.
DropOutcome dropStay(data::Tables& t, MoveHost& host, uint32_t number, const std::vector<DropRow>& rows,
                     const MoveObserver& observer = {});

// The French text told when a move could not be written.
inline constexpr std::string_view kMoveFailed =
    "Le déplacement de la réservation n'a pas pu être enregistré : ";

}  // namespace planning
