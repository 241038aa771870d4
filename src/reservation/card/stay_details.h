#pragma once
// The stay's details on the card's first tab: dates, nights, persons, children, room type, room,
// client type and package. Each accepted field runs its rule here; a rule that answers true has
// consumed the event (the rest of the field's handling is skipped, the card stays as it is).
// The checks (closed days, beds, rental period) only warn: the values typed stay.

#include <cstdint>
#include <string_view>

#include "platform/core/calendar.h"
#include "reservation/card/card_state.h"

namespace data {
struct Tables;
struct ResaRecord;
}  // namespace data

namespace reservation::card {

using platform::core::DayNumber;

inline constexpr std::string_view kTooManyPersons = "ATTENTION ! Nombre de personnes incorrect";

// The client fields' rule that keeps the principal client's record in step with the card
// (MAJ_CLIENT_RESA). The default changes nothing.
class ClientRules {
 public:
  virtual ~ClientRules() = default;
  virtual void MAJ_CLIENT_RESA(data::Tables&, CardState&) {}
};

// A closed day (FERME) from `arrival` to `departure`, both included.
bool hotelClosedBetween(data::Tables& t, DayNumber arrival, DayNumber departure);

// CONTROLE_FERMETURE: warns ("ATTENTION ! l'hotel est fermé à cette période.") and answers true
// when the reservation's stay holds a closed day.
bool CONTROLE_FERMETURE(data::Tables& t, PricingHost& host);

// The departure never before the arrival; the nights the difference.
void nightsFromDates(data::ResaRecord& res);

// Nights: the departure follows from the arrival; closed days (consumed); the rental period.
bool nightsAccepted(data::Tables& t, PricingHost& host);
// Arrival date: nights from the dates; closed days (consumed); the package offer.
bool arrivalAccepted(data::Tables& t, PricingHost& host);
// Departure date: nights from the dates, the reservation written at once; closed days
// (consumed); the rental period and the package offer.
bool departureAccepted(data::Tables& t, PricingHost& host);

// Adults of a single or principal reservation with a room and a room type: more than the type's
// beds warn (consumed); the window then turns the field yellow.
bool adultsAccepted(data::Tables& t, PricingHost& host);

// Children typed: their age bands are cleared, to be shared out with the children's detail.
void childrenAccepted(data::ResaRecord& res);
// The children's detail: the three bands and their sum (one byte).
void childrenFromBands(data::ResaRecord& res, uint8_t free, uint8_t band1, uint8_t band2);

// Room type: the package offer; before arrival the adults become the type's beds (0 for a type
// that does not exist); the rental period; in house the generated lines rebuilt.
void roomTypeAccepted(data::Tables& t, PricingHost& host);

// Room: the charge lines of the stay's own room (`previousRoom`) follow the new room, in one
// change; the lines of the rooming list's rooms keep theirs. False when the change could not
// be written (nothing of it stays).
bool roomAccepted(data::Tables& t, uint32_t previousRoom);

// The billing client of the reservation's package: the package's default client, or the
// reservation's own client when the package names none.
void packageBillingClient(data::Tables& t, CardState& card);

// Client type: its package (with the package message and billing client), the reservation
// written. Answers true when the type has no package: the cursor goes to the package field.
bool clientTypeAccepted(data::Tables& t, CardState& card, PricingHost& host, ClientRules& clients);

// Package: its billing client and message, the client rule, no special price beside a package;
// in house the generated lines rebuilt.
void packageAccepted(data::Tables& t, CardState& card, PricingHost& host, ClientRules& clients);

}  // namespace reservation::card
