#pragma once
// The housekeeping list LISTE_ETAT_CHAMBRE ("Liste des chambres à drésser") and the two
// room-status prints of a floor it starts, IMPRIME_STATUS_DES_CHAMBRES_TOUTES and
// IMPRIME_STATUS_DES_CHAMBRES_SALES.

#include <string>

#include "planning/housekeeping/housekeeping_rules.h"
#include "platform/report/document.h"

namespace data {
struct Tables;
class TableManagers;
}  // namespace data
namespace hotel {
class Context;
}

namespace planning::housekeeping {

struct HousekeepingContext {
  hotel::Context& app;
  data::Tables& tables;
  data::TableManagers* managers = nullptr;  // none: the tables are opened directly
};

void LISTE_ETAT_CHAMBRE(HousekeepingContext& c);
// The print of the floor ETAGE_ETAT; the finished document (empty when nothing was printed).
platform::report::Document IMPRIME_STATUS_DES_CHAMBRES(HousekeepingContext& c, Sheet sheet);

// The three procedures under their names.
void defineHousekeepingProcedures(HousekeepingContext& c);

}  // namespace planning::housekeeping
