/*
 * Puts each question into the context's globals, runs the chooser by its name and reads the answer
 * back from another global, since the named call carries neither arguments nor a result.
 */
#include "reservation/room_change_window/room_change_window.h"

namespace reservation::room_change {

uint32_t chooseRoom(hotel::Context& ctx, platform::core::DayNumber first, platform::core::DayNumber departure) {
  ctx.g.GLOBAL_SEJOUR_DEBUT = first;
  ctx.g.GLOBAL_SEJOUR_FIN = departure;
  ctx.g.GLOBAL_NUM_CHAMBRE = 0;
  // A chooser nobody defined gives 0, just as a cancelled one does, so callers need a single test.
  if (!ctx.defined("SELECTION_CHAMBRE")) return 0;
  ctx.call("SELECTION_CHAMBRE");
  return ctx.g.GLOBAL_NUM_CHAMBRE;
}

uint32_t choosePartner(hotel::Context& ctx, uint32_t own) {
  ctx.g.GLOBAL_RESA_PERMUTATION = own;
  ctx.g.GLOBAL_RESA_CHOISIE = 0;
  if (!ctx.defined("SELECTION_RESA_PERMUTATION")) return 0;
  ctx.call("SELECTION_RESA_PERMUTATION");
  return ctx.g.GLOBAL_RESA_CHOISIE;
}

}  // namespace reservation::room_change
