#pragma once
// SELECTION_RESA, "LISTE DES RESERVATIONS": the principal stays in house, the newest first,
// one of which the card bills a line or a whole stay to; SELECTION_RESA_PERMUTATION, the same
// list, the partner of a permutation. Neither offers the card's own stay, which the caller names
// in GLOBAL_RESA_PERMUTATION (0: every stay is offered). "Sélection" answers the highlighted
// reservation in GLOBAL_RESA_CHOISIE; the second button, the close box and Esc answer 0.
//
// The list reads the reservations through RESA's own buffer, which holds the caller's
// reservation: the buffer and its position are kept when the chooser opens and put back when it
// closes, so that the caller stands on its own reservation again and finds the choice in
// GLOBAL_RESA_CHOISIE alone.

#include "dialogs/context.h"

namespace data {
struct Tables;
class TableManagers;
}  // namespace data

namespace reservation::stay_chooser {

// The tables (RESA, RESA2, ROOMING) are opened through their managers when given, else directly.
void SELECTION_RESA(hotel::Context& ctx, data::Tables& t, data::TableManagers* managers = nullptr);

void SELECTION_RESA_PERMUTATION(hotel::Context& ctx, data::Tables& t, data::TableManagers* managers = nullptr);

// Defines SELECTION_RESA and SELECTION_RESA_PERMUTATION by name, for Runtime::call.
void defineStayChooser(hotel::Context& ctx, data::Tables& t, data::TableManagers* managers = nullptr);

}  // namespace reservation::stay_chooser
