#pragma once
// The occupancy forecast's procedures, defined by name for the reservation list's
// "Prévisions" button: CALCUL_PREVISION (the rebuild, then the print) and
// IMPRIME_STATISTIQUES_PREVISION (the sheet of the forecast this program built last).

#include "lists/forecast/forecast.h"
#include "lists/reservation_list_window/list_windows.h"
#include "platform/report/document.h"

namespace lists {

struct ForecastContext {
  ListsContext& lists;
  forecast::Forecast last;
};

bool CALCUL_PREVISION(ForecastContext& c);
platform::report::Document IMPRIME_STATISTIQUES_PREVISION(ForecastContext& c);

void defineForecastProcedures(ForecastContext& c);

}  // namespace lists
