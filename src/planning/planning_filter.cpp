/*
 * Turns a filter choice into the globals the planning reads, first clearing both bar filters and
 * then setting what the choice needs, so at most one bar filter is active.
 */
#include "planning/planning_filter.h"

#include "planning/grid_rules.h"
#include "platform/core/text.h"

namespace planning {

void applyFilterChoice(data::Globals& g, FilterChoice choice, std::string_view code, std::string_view label) {
  g.FILTRE_ARRIVEES = 0;
  g.FILTRE_ETAT = kEveryState;
  // Leaves early because this choice alone keeps a code; the label loses its trailing blanks.
  if (choice == FilterChoice::RoomType) {
    g.CODE_FILTRE = code;
    g.TYPE_FILTRE = platform::core::trimRight(label);
    return;
  }
  g.CODE_FILTRE = "";
  switch (choice) {
    case FilterChoice::AllRooms: g.TYPE_FILTRE = "TOUTES LES CHAMBRES"; break;
    case FilterChoice::PlannedArrivals:
      g.TYPE_FILTRE = "ARRIVEES PREVUES";
      g.FILTRE_ARRIVEES = 1;
      break;
    case FilterChoice::Billed:
      g.TYPE_FILTRE = "FACTUREES";
      g.FILTRE_ETAT = kOnlyBilled;
      break;
    case FilterChoice::Cancelled:
      g.TYPE_FILTRE = "ANNULEES";
      g.FILTRE_ETAT = kOnlyCancelled;
      break;
    // Already handled above; listed so that the switch names every choice.
    case FilterChoice::RoomType: break;
  }
}

void resetBarFilters(data::Globals& g) {
  g.TYPE_FILTRE = "TOUTES LES CHAMBRES";
  g.FILTRE_ARRIVEES = 0;
  g.FILTRE_ETAT = kEveryState;
}

}  // namespace planning
