#pragma once
// The buttons of the card that act on a stay in house:
//
//   TRANSFERT_EN_COURS_SEJOUR   "Transfert": the guest moves to another room. On the arrival day
//                               the stay itself takes the new room; later the stay is closed and
//                               billed up to today (no print) and a follow-up stay, in house in
//                               the new room, carries the rest of the stay
//   PERMUTER                    "Permuter": two stays in house exchange their rooms
//   modifyAllowed               "Modifier": whether the departure and the persons may be unlocked
//
// Each change is one framed change of the tables: the stored reservation is read again inside
// it, and a reservation that another workstation changed meanwhile is left alone with a message;
// a failure or a crash leaves all of the change or none of it. Messages are shown once the
// change is written or given up.
//
// The routines work on the reservation in RESA's buffer (the card's) and on the settings in
// HOTEL's; the card's tables must be open, HOTEL2 too for the invoice counter. When a change is
// written, RESA's buffer holds the stay the card is to show (the follow-up, the partner).

#include <cstdint>
#include <string_view>

#include "platform/core/calendar.h"
#include "reservation/departure/departure.h"

namespace data {
struct Tables;
struct ResaRecord;
}  // namespace data

namespace reservation::room_change {

using platform::core::DayNumber;

// What the room change and the permutation ask of the card besides its departure's questions.
class RoomChangeHost : public DepartureHost {
 public:
  // SELECTION_CHAMBRE over [first, departure): the room chosen, 0 for none.
  virtual uint32_t chooseRoom(DayNumber first, DayNumber departure) = 0;
  // SELECTION_RESA_PERMUTATION: a principal stay in house other than `own`, 0 for none.
  virtual uint32_t choosePartner(uint32_t own) = 0;
};

inline constexpr std::string_view kChangedElsewhere =
    "La réservation a été modifiée sur un autre poste : rien n'a été enregistré. Fermez la fiche et "
    "ouvrez-la à nouveau.";
inline constexpr std::string_view kGroupWithRooming =
    "CHANGEMENT DE CHAMBRE IMPOSSIBLE : les chambres du rooming de ce groupe ne seraient plus "
    "facturées.";
inline constexpr std::string_view kRoomNoLongerFree =
    "La chambre choisie n'est plus libre : rien n'a été enregistré.";
inline constexpr std::string_view kRoomChangeNotWritten =
    "Le changement de chambre n'a pas pu être enregistré : le séjour est resté tel qu'il était.";
inline constexpr std::string_view kPartnerChanged =
    "L'autre séjour n'est plus occupé ou a changé sur un autre poste : rien n'a été permuté.";
inline constexpr std::string_view kSwapNotWritten =
    "La permutation n'a pas pu être enregistrée : les deux séjours sont restés tels qu'ils étaient.";
inline constexpr std::string_view kSwapDone = "PERMUTATION TERMINEE !";
inline constexpr std::string_view kDepartureBeforeToday =
    "La date de départ ne peut pas être antérieure à aujourd'hui.";

enum class RoomChangeEnd : uint8_t {
  Refused,     // a beep, a message, a refusal or no room chosen: nothing written
  InPlace,     // the arrival day: the stay itself in the new room
  Split,       // the first part billed, the follow-up in house in the new room (in RESA)
  NotWritten,  // the change could not be written: nothing changed, the host was told
};

// "Transfert". Only a principal stay in house (state 2) whose arrival is before or on today and
// whose departure is after today; a group principal with rooming lines for other rooms (their
// nights would be billed nowhere), supplements still to bill and a room let by periods on a day
// that is not the end of a period are refused before anything is written. The room is chosen,
// then CONFIRMER is asked.
//
// Split, in one change: the follow-up numbered after the highest (a number taken meanwhile is
// skipped) and added first; the old room's waiting calls imported; the first part ends today
// (its nights, its package lines repriced, the professional tourist tax or the departure's tax
// line and the season adjustment, as at a departure), billed (state 3, the invoice counter's
// reference unless it has nothing to invoice, then transferred; its totals, VAT and rates); its
// lines copied onto the follow-up with PRE:IGNORE = 1; the follow-up (new room and type, from
// today to the old departure, state 2, no reference, not pre-billed, not transferred, no
// overbooking link, no former article) gets its in-house lines and the new room's calls, and its
// totals. The first part keeps its payments, to be taken on its own card.
RoomChangeEnd TRANSFERT_EN_COURS_SEJOUR(data::Tables& t, RoomChangeHost& host);

enum class SwapEnd : uint8_t {
  Refused,     // a beep, a refusal, no partner, a room not free for the other: nothing written
  Swapped,     // RESA holds the partner, now in the card's former room
  NotWritten,  // the change could not be written: nothing changed, the host was told
};

// "Permuter": the card's principal stay in house and a partner chosen among the others exchange
// their rooms, in one change after the chooser closed: both read again and checked (in house,
// principal, each room free for the other stay), each room's waiting calls imported into its
// current stay, then each stay's own-room charge lines and own rooming line follow its room.
SwapEnd PERMUTER(data::Tables& t, RoomChangeHost& host);

// "Modifier": a beep for a group member or a stay not in house (false); else CONFIRMER.
bool modifyAllowed(data::Tables& t, CardHost& host);

// The departure typed after "Modifier" on a stay in house: a day before today is refused with
// kDepartureBeforeToday, the stored departure (and nights) put back into RESA's buffer; true
// when refused.
bool departureBeforeTodayRefused(data::Tables& t, CardHost& host);

}  // namespace reservation::room_change
