#pragma once
// How the reservation card opens and ends its work on a reservation, and how a reservation is
// moved back through its states.
//
//   openCard            the card's opening: the settings, the reservation opened or created,
//                       its clients, its group flag, its calls, its package offer
//   VALIDATION          "Validation et fermeture": closed days, amounts, mandatory fields,
//                       clients, departure day, room to be cleaned, overbooking, the group kept
//                       in step, the pass-through client rebuilt; then the card closes
//   RETOUR_ETAT         the step back by state, behind its confirmation or the manager password
//   RETOUR_PRINCIPALE   "R.Principale": from a member back to its principal
//
// Each user action writes in one change of the tables (all or none); what the card has to show
// is shown once the change is written or given up, never while files are held.

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/core/calendar.h"
#include "reservation/card/card_rules.h"
#include "reservation/card/card_state.h"

namespace data {
struct Tables;
struct Globals;
struct PrestationsRecord;
struct HotelRecord;
}  // namespace data

namespace reservation::card {

using platform::core::DayNumber;

// VERIF_MULTI_SURBOOK as the validation asks it: whether `room` may be booked for reservation
// `resa` up to `end` (the search starting at `searchStart`); it writes the overbooking links it
// decides. On a refusal it leaves its message in `refusal` ("ATTENTION MULTI-SURBOOK NON
// AUTORISE !"): the card shows it once the validation's change is written.
class OverbookingRule {
 public:
  virtual ~OverbookingRule() = default;
  virtual bool allows(data::Tables& t, DayNumber searchStart, DayNumber end, uint32_t room, uint32_t resa,
                      std::string& refusal) = 0;
};

// The group rules the card calls. The defaults do what a reservation without rooming lines and
// without members needs: nothing.
class GroupRules {
 public:
  virtual ~GroupRules() = default;
  // The supplement marks of the principal's rooming lines; with `fillPackages` a blank
  // ROO:CODE_FORFAIT takes the reservation's package. Counts them in NB_SUPPLEMENTS.
  virtual void markSupplements(data::Tables&, CardState&, bool /*fillPackages*/) {}
  // A principal's members brought in step with its rooming list, before its package lines are
  // repriced, inside the validation's change; warnings go to `host`. False when it could not be
  // written: the validation is then given up whole.
  virtual bool membersFollowRooming(data::Tables&, CardState&, PricingHost&) { return true; }
};

// The group kept in step at a validation: a member's line in its principal's rooming list takes
// the member's name, persons and room; a principal's members follow its rooming list
// (`group`), after which its package lines are repriced.
// False when the members could not be brought in step.
bool MAJ_GROUPE(data::Tables& t, CardState& card, PricingHost& host, GroupRules& group);

// ------------------------------------------------------------------------------ Opening

struct Opening {
  bool found = true;  // false: the reservation to open is missing and the card closes
  Creation creation;  // when the card created the reservation
};

// The card's opening over the hand-over globals: GLOBAL_NUM_RESA to open, or 0 to create (with
// GLOBAL_NUM_CHAMBRE, GLOBAL_DATE_ARRIVEE, GLOBAL_DATE_DEPART). The window then sets its title
// and its controls (cardTitle, cardControls) and refreshes.
Opening openCard(data::Tables& t, data::Globals& g, CardState& card, CardHost& host, GroupRules& group);

// ---------------------------------------------------------------------------- Validation

enum class Validation : uint8_t {
  Closed,        // everything written, the card closes
  ClosedDays,    // a closed day in the stay
  MissingField,  // `field` is the first mandatory field missing
  Overbooked,    // the overbooking rule refused the room
  KeptPayments,  // a reservation without dates (or a member of it) holds payments: nothing deleted
  Failed,        // the change could not be written: nothing of it stays
  ChangedElsewhere,  // another workstation changed the reservation since the card read it:
                     // nothing written, the card shows it as stored (stored_record.h)
};
struct ValidationAnswer {
  Validation outcome = Validation::Closed;
  std::string field;
};

inline constexpr std::string_view kHotelClosed = "ATTENTION ! l'hotel est fermé à cette période.";
inline constexpr std::string_view kKeptPayments =
    "Cette réservation a des règlements : elle n'est pas supprimée.";

// The pass-through client of the counter sales.
inline constexpr uint32_t kPassThroughClient = 99999;

ValidationAnswer VALIDATION(data::Tables& t, const data::Globals& g, CardState& card, CardHost& host,
                            OverbookingRule& overbooking, GroupRules& group);

// The client record 99999 rebuilt: "CA", "*", "CAISSE", every other field empty.
bool rebuildPassThroughClient(data::Tables& t);

// ------------------------------------------------------------------------------ Step back

enum class StepBack : uint8_t {
  Refused,       // the confirmation or the password was refused: nothing changed
  Deleted,       // the reserved reservation is deleted with its rows; the card closes
  Stepped,       // the state went one step back
  Transferred,   // a billed stay already transferred: nothing to do
  KeptPayments,  // a reserved reservation (or a member of it) holding payments: nothing deleted
  Failed,        // the change could not be written: nothing of it stays
  ChangedElsewhere,  // another workstation changed the reservation since the card read it:
                     // nothing written, the card shows it as stored (stored_record.h)
};

// The step back of the reservation in RESA's buffer. From in house it removes the generated
// lines and keeps the others and every payment: the deposit's payment row stays, and so does
// RES:ARRHES_RECU. The card then sets its title (room number) and its controls
// (ControlPass::AfterStep) and refreshes, but after a refused confirmation of a reserved
// reservation.
StepBack RETOUR_ETAT(data::Tables& t, CardHost& host);

// The card of a new reservation closed by its close box or Esc before anything was typed on
// it: the reservation goes, with the lines its creation made, in one change. A reservation
// that has a name, a client, members or payments by then stays. True when it was removed.
bool dropUntypedReservation(data::Tables& t);

// The charge lines the card generated for a stay (room nights, package, composition, children,
// tourist tax of a stay billed to another, the departure's and the professional tourist tax,
// the season adjustment), which the step back from in house removes.
bool isGeneratedLine(const data::PrestationsRecord& line, const data::HotelRecord& settings);

// ---------------------------------------------------------------------------- R.Principale

// Writes the member with the card's totals, publishes and loads its principal with its clients
// (the member's copies are not carried over to the principal) and group flag, and marks its supplements.
// Answers whether the "Groupe" tab is to be shown (the member was reached with "Facturer suppl."). False in
// `found` when the principal is gone.
struct BackToPrincipal {
  bool found = false;
  bool showGroupTab = false;
};
BackToPrincipal RETOUR_PRINCIPALE(data::Tables& t, data::Globals& g, CardState& card, GroupRules& group);

}  // namespace reservation::card
