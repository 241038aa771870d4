#pragma once
// The statistics of the reservation list, each a build over the list's period followed by its
// report: CALCUL_STAT_INSEE and CALCUL_STAT_TYPE_CLIENT (the stays by country and by client
// type), CALCUL_STAT_GLOBALE (the period figures), CALCUL_DISPO_SEMAINE (the weekly
// availability) and CALCUL_RECAP_FINANCIER (the financial summary). A build that is refused
// shows its reason and prints nothing.

#include "lists/reservation_list_window/list_windows.h"
#include "platform/report/document.h"

namespace lists::statistics_window {

// Defines the five builds and their six reports by name (the list's buttons call them).
void defineStatistics(ListsContext& c);

// The reports over the tables the last build left; each returns its document (no page when
// nothing was printed).
platform::report::Document IMPRIME_STATISTIQUES_INSEE(ListsContext& c);
platform::report::Document IMPRIME_STATISTIQUES_TYPE_CLIENT(ListsContext& c);
platform::report::Document IMPRIME_STATISTIQUES_FINANCIER(ListsContext& c);

}  // namespace lists::statistics_window
