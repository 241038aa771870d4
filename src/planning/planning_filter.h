#pragma once
// The planning filter: what each choice of the filter dialog sets in the four filter globals
// the grid reads (CODE_FILTRE for the rows, FILTRE_ARRIVEES and FILTRE_ETAT for the bars,
// TYPE_FILTRE for the text after "Filtre par : "). Every choice sets all four, so that it
// replaces the previous one.

#include <string_view>

#include "data/globals.h"

namespace planning {

enum class FilterChoice : uint8_t {
  RoomType,         // the rooms of the room type chosen in the list
  AllRooms,         // "TOUTES LES CHAMBRES"
  PlannedArrivals,  // "ARRIVEES PREVUES": only confirmed stays
  Billed,           // "FACTUREES"
  Cancelled,        // "ANNULEES"
};

// `code` and `label` are the chosen room type's TCH:CODE and TCH:LIBELLE (RoomType only).
void applyFilterChoice(data::Globals& g, FilterChoice choice, std::string_view code = {},
                       std::string_view label = {});

// The filter as the planning's window opens: every room type, every state.
void resetBarFilters(data::Globals& g);

}  // namespace planning
