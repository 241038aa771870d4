/*
 * Reloads the card's reservation from the table, tells whether it still matches the stored one,
 * and saves or restores the buffer around a change.
 */
#include "reservation/card/stored_record.h"

#include <string>

#include "data/tables.h"
#include "platform/tables/table.h"
#include "reservation/card/card_rules.h"
#include "reservation/card/lookups.h"

namespace reservation::card {

// Here with the stored record's reading, for the rules below the card's (the arrival's).
bool openReservation(data::Tables& t, uint32_t number) {
  auto& res = t.RESA;
  res.clearBuffer();
  res.rec.NUM_RESA = number;
  if (!res.get(res.KeyNUM_RESA)) return false;
  // A reservation with a room but no type takes the room's type if both rows exist; this fills the
  // buffer and writes nothing.
  if (res.rec.NUM_CHAMBRE != 0 && roomExists(t, res.rec.NUM_CHAMBRE) && res.rec.TYPE_CHAMBRE.empty() &&
      roomTypeExists(t, t.CHAMBRES.rec.TYPE_CHAMBRE))
    res.rec.TYPE_CHAMBRE = t.TYPE_CHAMBRE.rec.CODE;
  return true;
}

bool storedUnchanged(data::Tables& t) { return !t.RESA.changedSinceRead(); }

bool showStoredReservation(data::Tables& t, CardHost& host, std::string_view outcome) {
  // Copied first, since openReservation clears the buffer that holds it.
  const uint32_t number = t.RESA.rec.NUM_RESA;
  if (!openReservation(t, number)) {
    host.message(std::string(kDeletedElsewhere) + " " + std::string(outcome));
    host.close();
    return false;
  }
  host.refresh();
  host.message(std::string(kChangedElsewhere) + " " + std::string(outcome));
  return true;
}

// The state is captured here, so the object must be created before the change first touches RESA's
// buffer.
KeptReservation::KeptReservation(data::Tables& t) : t_(t), state_(t.RESA.saveState()) {}
KeptReservation::~KeptReservation() = default;
void KeptReservation::putBack() { t_.RESA.restoreState(*state_); }

}  // namespace reservation::card
