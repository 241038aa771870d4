#pragma once
// The printed lists of the reservation list (IMPRIME_LISTE_RESA_...), the deposit prints
// (IMPRIME_LISTE_ARRHES_...) and the group detail window LISTE_DES_RESA_GROUPE.

#include "lists/reservation_list_window/list_windows.h"
#include "platform/report/document.h"

namespace lists {

// Runs the print of that procedure name and answers its document (empty when nothing was
// printed: no reservation listed, or the print cancelled).
platform::report::Document runListReport(ListsContext& c, std::string_view procedure);

void LISTE_DES_RESA_GROUPE(ListsContext& c);

// Defines the twelve list prints, the three deposit prints and LISTE_DES_RESA_GROUPE by name.
void defineListReports(ListsContext& c);

}  // namespace lists
