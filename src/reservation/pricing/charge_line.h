#pragma once
// A new charge line of a stay, filled in one place: whatever adds a line (the generation, the
// tourist tax, the season adjustment, the arrival's calls, the charge editing, the departure,
// the room change, the billing of one article to another stay) starts it here, then prices it
// (PRE:QT_ARTICLE, PRE:MONTANT_ARTICLE, PRE:EXTRA) and adds it.

#include <cstdint>
#include <string_view>

#include "data/stay_tables.h"

namespace reservation {

// The lines the generation writes: room nights, package, composition, and the children lines
// of a package. Every other line (an article added by hand, a call, a tax or adjustment line)
// is kept by the regeneration and by the deletion of the lines shown before arrival.
bool isGeneratedLine(const data::PrestationsRecord& pre);

// PRE:IGNORE = 1: the copy, on the follow-up stay of a room change, of a line already billed with
// the first part. It is shown with the stay's lines and never counted again: not in the totals,
// the VAT, the print lines, the repricing, the tax and adjustment lines, nor the invoices.
inline bool isCopiedLine(const data::PrestationsRecord& pre) { return pre.IGNORE == 1; }

// A line of the room rent, told by its type (room nights, package, composition, children): an
// article added by hand is no room line, even when it is the room type's own article.
bool isRoomLine(const data::PrestationsRecord& pre);

// What tells one line from another.
struct ChargeLine {
  uint32_t client = 0;       // PRE:NUM_CLI
  uint32_t room = 0;         // PRE:NUM_CHAMBRE
  uint32_t article = 0;      // PRE:CODE_ARTICLE
  std::string_view package;  // PRE:CODE_FORFAIT
  std::string_view label;    // PRE:DESI_ARTICLE
  std::string_view type;     // PRE:TYPE_PRESTA: "N", "F", "C", "1", "2", "T" or blank
};

// The date of a new line: the arrival day (a reservation not yet in house), or today with the
// current time as its ticket time (a stay in house).
enum class LineDate : uint8_t { Arrival, Now };

// Clears `pre` and fills it as a new line of the reservation `res`: its number, not ignored,
// dated, and the fields of `line` (whose texts must not be those of `pre`).
void startChargeLine(data::PrestationsRecord& pre, const data::ResaRecord& res, const ChargeLine& line,
                     LineDate date);

}  // namespace reservation
