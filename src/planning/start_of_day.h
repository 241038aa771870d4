#pragma once
// The jobs the planning runs when its window opens and at every midnight: labels for the rooms
// that have none, the expiry of options, and the yearly dates of the holidays, closed days and
// tariff periods brought into the current year.

#include <functional>
#include <string>

#include "platform/core/calendar.h"

namespace data {
struct Tables;
}

namespace planning {

using platform::core::DayNumber;

// Every room whose CHA:AFF_CHAMBRE is blank gets its number as label (rooms in stored order).
// Answers the number of rooms labelled.
int labelUnnamedRooms(data::Tables& t);

// Every reservation whose option date (RES:DATE_OPTION) lies before today and whose deposit is
// not received becomes cancelled (RES:ETAT 4) and loses its option date, whatever its state.
// Reservations without an option date are not read. Answers the number cancelled.
int expireOptions(data::Tables& t, DayNumber today);

// The dates of FERIE, FERME and PERIODE, in that order, moved into the year of `today` (same
// month and day; 29 February becomes 1 March in a year without it). A holiday or closed day
// whose date already stands in the current year keeps its old year, silently; a failed write
// of a tariff period is told to `periodFailure` with the table layer's error text once the
// periods' writes are flushed (no lock waits on a message), and the roll goes on.
void rollDatedRows(data::Tables& t, DayNumber today,
                   const std::function<void(const std::string&)>& periodFailure);

// How many of the window's rows get the row picture: the rooms counted in stored order from the
// room with the lowest number, at most `rows`.
int rowPictureCount(data::Tables& t, int rows);

}  // namespace planning
