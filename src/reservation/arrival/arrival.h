#pragma once
// The guest's arrival: the checks of the card's "Arrivée", the stay switched to in house with
// its generated charge lines and balances, and the import of the room's telephone calls.
//
//   checkArrival       what stops an arrival (a mandatory field, a day too early, a deposit
//                      asked and not received)
//   ARRIVEE            the reservation in house, its charges and balances, in one change
//   IMPORT_TELEPHONE   the call records of the room's extension within the stay become charge
//                      lines; each call is moved in one change, so it is billed exactly once
//
// The routines work on the reservation in RESA's buffer and on the settings in HOTEL's.

#include <string>
#include <string_view>

#include "platform/core/calendar.h"

namespace data {
struct Tables;
struct ResaRecord;
}  // namespace data
namespace reservation {
class PricingHost;
}

namespace reservation::arrival {

using platform::core::DayNumber;

// The card's own client fields that the arrival requires beside the reservation's.
struct CardClientFields {
  std::string title;       // TITRE_CLIENT
  std::string tariffType;  // TYPE_DE_CLIENT
  std::string country;     // PAYS_CLIENT
};

enum class ArrivalCheck : uint8_t {
  Ok,
  MissingField,        // beep, the field turned yellow
  TooEarly,            // beep and kTooEarly
  DepositNotReceived,  // beep only
};

struct ArrivalVerdict {
  ArrivalCheck check = ArrivalCheck::Ok;
  std::string field;  // the control of the first missing field ("RES:DATE_DEBUT", "TITRE_CLIENT")
};

inline constexpr std::string_view kTooEarly = "ATTENTION ! Arrivée impossible à cette date.";

ArrivalVerdict checkArrival(const data::ResaRecord& res, const CardClientFields& card, DayNumber today);

// The first of the stay's mandatory fields that is missing ("RES:DATE_DEBUT", "TITRE_CLIENT"),
// empty when none: the dates, the adults, the client's title, name, tariff type and country.
// The card's validation of a new reservation asks the same.
std::string firstMissingField(const data::ResaRecord& res, const CardClientFields& card);

// The arrival once confirmed: RES:ETAT := 2; the in-house charge lines generated when the stay
// has none of the generated lines (room nights, package, composition, children), whatever else
// it holds; the card refreshed and its totals copied into RES:MT_DU, MT_RECU and MT_SOLDE. All
// of it is one change over RESA and PRESTATIONS: false, with the tables and RESA's buffer as they
// were and the table error set, when it could not be written. The warnings of the generation are
// shown once the change is written. A stay another workstation changed since the card read it
// (card/stored_record.h) is not written: false with RecordChanged (89), the card then shows the
// stay as stored.
bool ARRIVEE(data::Tables& t, PricingHost& host);

// "Téléphone à 14:30:05 , durée : 0:02:15" from the call's time text (hhmmss) and duration.
std::string callLabel(std::string_view timeText, std::string_view duration);

// Imports the calls of the room's extension dated within the stay (arrival to departure, both
// included) while the reservation is in house. Answers the number of calls imported; a call that
// could not be moved stays in STANDARD for a later pass.
int IMPORT_TELEPHONE(data::Tables& t);

}  // namespace reservation::arrival
