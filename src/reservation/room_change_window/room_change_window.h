#pragma once
// The choosers of the card's room change and permutation as the card calls them: the answer
// global is set to 0 before each call, so that a chooser closed by its close box answers that
// nothing was chosen.
//
//   chooseRoom      SELECTION_CHAMBRE over [first, departure) (GLOBAL_SEJOUR_DEBUT,
//                   GLOBAL_SEJOUR_FIN): the room in GLOBAL_NUM_CHAMBRE
//   choosePartner   SELECTION_RESA_PERMUTATION without the card's stay (GLOBAL_RESA_PERMUTATION):
//                   the stay in GLOBAL_RESA_CHOISIE

#include <cstdint>

#include "dialogs/context.h"
#include "platform/core/calendar.h"

namespace reservation::room_change {

uint32_t chooseRoom(hotel::Context& ctx, platform::core::DayNumber first, platform::core::DayNumber departure);
uint32_t choosePartner(hotel::Context& ctx, uint32_t own);

}  // namespace reservation::room_change
