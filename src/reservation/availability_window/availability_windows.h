#pragma once
// The two windows that offer free rooms, over the availability rules:
//
//   SELECTION_CHAMBRE   a free room of one type for the stay in GLOBAL_SEJOUR_DEBUT and
//                       GLOBAL_SEJOUR_FIN; answers GLOBAL_NUM_CHAMBRE (0 when cancelled)
//   LISTE_DES_DISPO     the free rooms between two dates, of every type or of one; " RESERVER"
//                       hands the room and the dates to FICHE_RESA (GLOBAL_DATE_ARRIVEE,
//                       GLOBAL_DATE_DEPART, GLOBAL_NUM_CHAMBRE, GLOBAL_NUM_RESA = 0), then
//                       leaves the arrival day in GLOBAL_DATE_PLANNING for the planning
//
// Each window marks the busy rooms when it opens (LISTE_DES_DISPO again at every change of its
// period or room type) and keeps the marks itself: the rooms file is not written, so the
// pickers of two workstations never see each other's marks.

#include "dialogs/context.h"

namespace data {
struct Tables;
class TableManagers;
}  // namespace data

namespace reservation::availability {

// The tables are opened through their managers when given (and initialised), else directly.
void SELECTION_CHAMBRE(hotel::Context& ctx, data::Tables& t, data::TableManagers* managers = nullptr);
void LISTE_DES_DISPO(hotel::Context& ctx, data::Tables& t, data::TableManagers* managers = nullptr);

// Defines both windows under their names, for Runtime::call.
void defineAvailabilityWindows(hotel::Context& ctx, data::Tables& t, data::TableManagers* managers = nullptr);

}  // namespace reservation::availability
