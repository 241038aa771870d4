#pragma once
// The reservation card's rules for opening a reservation, creating one, its title, the state of
// its controls, the choice of its tabs and the extras flag of a charge line. They work on the
// reservation in RESA's buffer, the settings in HOTEL's and the card's own values (CardState);
// the tables they use must be open.
//
//   createReservation   a new reservation: the next free number, its defaults, added at once
//   openReservation     an existing reservation fetched, its room type filled from its room
//   loadClients         the copies of the principal and the billing client
//   cardTitle           "RESERVATION N° 1024 *** PRINCIPALE 12-DBL ***"
//   cardControls        which controls are enabled, disabled, read-only or hidden, by state and
//                       by member or principal, as data the window applies
//   chooseConfirmationTab, chooseBillingTab   what the tabs "Confirmation" and "Facturation" ask
//   toggleExtra         the double click on a charge line
//   seasonAfterRoomingEdit                    the card's season after a rooming row was edited

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/calendar.h"
#include "reservation/card/card_state.h"

namespace data {
struct Tables;
struct Globals;
struct ResaRecord;
}  // namespace data

namespace reservation::card {

using platform::core::DayNumber;

// ------------------------------------------------------------------------------ Creation

struct Creation {
  bool added = false;         // the reservation is in RESA
  bool focusPackage = false;  // the default client type has no package: the cursor goes there
  std::string error;          // the table's error text when it could not be added
};

// How often a number already taken by another workstation is skipped to the next.
inline constexpr int kNumberRetries = 50;

// Adds the client in CLIENTS' buffer as a new client numbered after the highest (CLI:NUM_CLI and
// CLI:REF_CLI), a number another workstation took meanwhile skipped to the next; answers its
// number in `number`. False, with the table error set, when it could not be added.
bool addNewClient(data::Tables& t, uint32_t& number);

// Clears RESA's buffer and the card's client copies and fills a new reservation from the
// hand-over globals (room, arrival, departure) and the settings: number = highest + 1 (a number
// another workstation took meanwhile is skipped to the next), country "FR" when it exists, the
// default client type and its package with the package message, taken today at the current
// time, expected at 11:00, the dates (one night when both are the same day; today and tomorrow
// without them), the room's type and its beds as adults. Adds it at once.
Creation createReservation(data::Tables& t, const data::Globals& g, CardState& card);

// The settings' package message for the reservation's package, when the reservation's note is
// empty: every "**BREAK**" with the one character after it becomes the package's label and a
// blank. Changes nothing when the message or the package is missing or the note is filled.
void applyPackageMessage(data::Tables& t);

// ------------------------------------------------------------------------------- Opening

// Fetches reservation `number` into RESA's buffer; false when there is none. Fetches its room;
// a blank room type becomes the room's (when that type exists).
bool openReservation(data::Tables& t, uint32_t number);

// The card's copies of the principal client (title, first name, tariff type, telephone, country,
// fax, e-mail; the reservation's name) and of the billing client (title; name). A client not
// found leaves its fields as they are.
void loadClients(data::Tables& t, CardState& card);

// 1 when a reservation names `number` as its principal (through RESA2).
uint8_t groupHasMembers(data::Tables& t, uint32_t number);

// ----------------------------------------------------------------------------------- Title

enum class TitleRoom : uint8_t {
  LabelWhenItDiffers,  // opening: the room's label when it is not its number
  Number,              // after the state steps
};
std::string cardTitle(data::Tables& t, TitleRoom room = TitleRoom::LabelWhenItDiffers);

// ------------------------------------------------------------------------------ Controls

enum class Access : uint8_t { Enabled, Disabled, ReadOnly, Hidden, Shown };

struct ControlAccess {
  std::string control;  // a field ("RES:DATE_DEBUT", "TITRE_CLIENT") or a control ("?BUTTON10")
  Access access;
  friend bool operator==(const ControlAccess&, const ControlAccess&) = default;
};

// The card's controls named by the rules (the window's layout names).
namespace ctl {
inline constexpr const char* ChoixGroupe = "?CHOIX:2";
inline constexpr const char* ChoixConfirmation = "?CHOIX:4";
inline constexpr const char* ChoixFacturation = "?CHOIX:5";
inline constexpr const char* Validate = "?BUTTON1";
inline constexpr const char* StepBack = "?BUTTON1:2";
inline constexpr const char* Principal = "?BUTTON10";
inline constexpr const char* Arrival = "?BUTTON13:4";
inline constexpr const char* Transfer = "?BUTTON13";
inline constexpr const char* Departure = "?BUTTON14";
inline constexpr const char* InvoicePrint = "?BUTTON14:4";
inline constexpr const char* ChangeBilling = "?GFACMODIF";
inline constexpr const char* Children = "?BUTTON37";
inline constexpr const char* ArrivalCalendar = "?DATEBUTTON";
inline constexpr const char* DepartureCalendar = "?DATEBUTTON:2";
inline constexpr const char* ChooseClient = "?BUTTON4";
inline constexpr const char* ChooseBillingClient = "?BUTTON4:2";
inline constexpr const char* ClearPackage = "?BUTTON20";
inline constexpr const char* Assign = "?BUTTON9";
inline constexpr const char* Unassign = "?BUTTON9:2";
inline constexpr const char* Swap = "?BUTTON13:2";
inline constexpr const char* Modify = "?BUTTON13:3";
inline constexpr const char* RoomingInsert = "?INSERT";
inline constexpr const char* RoomingChange = "?CHANGE";
inline constexpr const char* RoomingDelete = "?DELETE";
}  // namespace ctl

struct CardControls {
  std::vector<ControlAccess> controls;        // in the order they are applied
  bool stateChoices[5] = {};                  // the choices of the state option ?RES:ETAT
  bool confirmationTypes[4] = {};             // the four choices of RES:TYPE_CONFIRMATION shown
  Access of(std::string_view control) const;  // the last access given, Enabled when none
};

enum class ControlPass : uint8_t {
  Opening,    // the card opens on the reservation
  AfterStep,  // after a state step or "R.Principale": a member keeps its step back, children
              // and special price; from in house on the package is locked and the option date
              // and "Modifier la facturation" keep the state they have; billed, the billing
              // client is locked too
  InHouse,    // after the arrival or a room change during the stay: as after a step, the
              // principal's title read-only and the billing client's title disabled
};

// The controls for the reservation in `res`. Every control the rules name gets its state from
// the window's definition first, so that a step back returns what the state no longer locks.
CardControls cardControls(const data::ResaRecord& res, ControlPass pass = ControlPass::Opening);

// -------------------------------------------------------------------------------- Tabs

enum class TabAnswer : uint8_t {
  Show,              // the tab is shown
  BackNameMissing,   // back to "Réservation", beep, the name field yellow
  BackRentalPeriod,  // back to "Réservation" after the message `message`
};
struct TabChoice {
  TabAnswer answer = TabAnswer::Show;
  std::string message;
};

// "Confirmation": refused without a client name, or when the nights are not whole rental
// periods of the room type; otherwise the card's season follows the arrival day when the
// package has a line for the room type's billing article.
TabChoice chooseConfirmationTab(data::Tables& t, CardState& card);

// The card's season from the arrival day, when the package has a line for the billing article
// of the room type (the reservation's, or a rooming row's); false when anything is missing.
bool seasonForPackage(data::Tables& t, CardState& card, std::string_view package, std::string_view roomType);

// ------------------------------------------------------------------------------ Extras

// The double click on charge line `position` (PRESTATIONS): switches PRE:EXTRA between 0 and 1
// (any other value becomes 0) while the stay is not billed and today is on or after the arrival;
// false (a beep) otherwise, and for the copy of a line billed with a room change's first part.
bool toggleExtra(data::Tables& t, long long position, DayNumber today);

// ------------------------------------------------------------------------------- Notes

inline constexpr std::string_view kNotesNotWritten =
    "La note n'a pas pu être enregistrée : la réservation est restée telle qu'elle était.";

// A note accepted (RES:BLOC_NOTE, on the first tab or the information tab): the reservation is
// written at once, so that a card closed by its close box keeps it. False, the host told with
// the table's reason, when it could not be written.
bool notesAccepted(data::Tables& t, CardHost& host);

}  // namespace reservation::card
