#pragma once
// The statistics by country (CALCUL_STAT_INSEE) and by client type (CALCUL_STAT_TYPE_CLIENT):
// the stays in house or billed that arrive in the period, each counted whole (its nights
// DATE_FIN - DATE_DEBUT, also those beyond the period) under its guest's country of residence
// or client type. The counts replace the statistics fields of every row of PAYS or TYPE_CLIENT
// in one change; the reports print those fields.

#include <vector>

#include "lists/statistics/build_support.h"

namespace lists::statistics {

// A row as the build wrote it, for the report of the station that built it (another station may
// write the shared rows again before that report has printed).
struct CountRow {
  std::string group;  // PAY:CONTINENT (empty for a client type)
  std::string name;   // PAY:LIBELLE, TCL:LIBELLE
  uint32_t arrivals = 0, nights = 0, days = 0;
};

struct CountsAnswer : BuildAnswer {
  std::vector<CountRow> rows;  // every row, in the report's order
};

// PAY:NB_ARRIVE and PAY:NB_NUITS of every country: the stays counted, and their nights (a day
// use counts one night).
CountsAnswer CALCUL_STAT_INSEE(data::Tables& t, Period period, BuildProgress* progress = nullptr);
// TCL:NB_ARRIVEE, TCL:NB_NUIT (nights of the stays that have nights) and TCL:NB_JOUR (day uses)
// of every client type.
CountsAnswer CALCUL_STAT_TYPE_CLIENT(data::Tables& t, Period period, BuildProgress* progress = nullptr);

// The order the reports print the rows in, as record positions: the countries by continent,
// those without a continent last (so that the printed total is the sum of the lines); the
// client types by code, those without a code last.
std::vector<long long> countryPrintOrder(data::Tables& t);
std::vector<long long> clientTypePrintOrder(data::Tables& t);

}  // namespace lists::statistics
