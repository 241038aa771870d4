#pragma once
// A group: one principal reservation with its rooming list (ROOMING, one line per room wanted)
// and one member reservation per room assigned (RES:NUM_RESA_PRINCIPALE names the principal).
// The group's charges are generated on the principal, one set per rooming line; a member holds
// only what is charged to it directly (its supplements).
//
// The card's group buttons, one function each, on the principal in RESA's buffer and the
// rooming list's current line in ROOMING's buffer (the card takes its window's values first):
//
//   creerClientsIdentiques   "Créer des clients id.": N lines like the principal, then AFFECTATION
//   creerChambres            "Créer des chambres": AFFECTATION_DIRECTE
//   affecter                 "Affecter": AFFECTATION
//   annulerAffectation       "Annuler Affectation": the line's room taken back, its member deleted
//   sortirDuGroupe           "Sortir du groupe": the line's member becomes a reservation of its own
//   facturerSupplements      "Facturer suppl.": the line's member shown to bill its supplements
//   chambreGratuite          "Chambre gratuite": ROO:GRATUITE switched
//   sansTaxeDeSejour         "Sans taxe de séjour": ROO:SANS_TAXE switched
//
// and for the card's own steps:
//
//   markSupplements          the supplement marks of the lines (card opened, back from a member)
//   keepMembersInStep        the members brought in step with the rooming list (validation)
//
// The assignment windows' rules: the rooms they offer (busy marks kept per workstation, as for
// the other pickers), and the lines and members they create. Every change a button makes over
// several rows is one change of the tables: all of it or none, and a failure is told in French.

#include <cstdint>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/calendar.h"
#include "reservation/availability/availability_rules.h"
#include "reservation/card/card_state.h"
#include "reservation/card/validation.h"

namespace data {
struct Tables;
struct ResaRecord;
}  // namespace data

namespace reservation::group {

using platform::core::DayNumber;

// What the card hands an assignment window: the principal as the card holds it.
struct HandOver {
  uint32_t principal = 0;  // GLOBAL_NUM_RESA
  uint32_t client = 0;     // GLOBAL_NUM_CLI (RES:NUM_CLIENT)
  std::string name;        // GLOBAL_NOM_CLIENT (RES:NOM_CLIENT)
  uint8_t state = 0;       // RES:ETAT
  std::string package;     // RES:CODE_FORFAIT
  DayNumber first = 0;     // GLOBAL_SEJOUR_DEBUT
  DayNumber last = 0;      // GLOBAL_SEJOUR_FIN
};
HandOver handOverOf(const data::ResaRecord& principal);

// What the group buttons ask of the card's window.
class GroupHost : public CardHost {
 public:
  // The card's values (NB_ROOMING, TYPE_DE_CLIENT, LOC_ADULTES, LOC_ENFANTS).
  virtual CardState& card() = 0;
  // SELECTION_MULT: a number, 0 for none.
  virtual uint32_t askMultiplier() = 0;
  // The assignment windows, run to their end.
  virtual void runAffectation(const HandOver& group) = 0;
  virtual void runAffectationDirecte(const HandOver& group) = 0;
  // The member now in RESA's buffer shown to bill its supplements: MODE_SUPPLEMENTS := 1, the
  // title of a member, the charges tab with its "Facturation" choice, "R.Principale" enabled.
  virtual void showMemberForSupplements() = 0;
};

enum class GroupEnd : uint8_t { Refused, Done, NotWritten };

inline constexpr std::string_view kGroupNotWritten =
    "Le groupe n'a pas pu être enregistré : les réservations sont restées telles qu'elles étaient.";
inline constexpr std::string_view kMemberHasCharges =
    "Cette chambre a des prestations ou des règlements à son nom : elle ne peut pas être désaffectée.";
// The memo of a member created by an assignment window.
inline constexpr std::string_view kMemberMemo = "GROUPE";

GroupEnd creerClientsIdentiques(data::Tables& t, GroupHost& host);
GroupEnd creerChambres(data::Tables& t, GroupHost& host);
GroupEnd affecter(data::Tables& t, GroupHost& host);
GroupEnd annulerAffectation(data::Tables& t, GroupHost& host);
GroupEnd sortirDuGroupe(data::Tables& t, GroupHost& host);
GroupEnd facturerSupplements(data::Tables& t, GroupHost& host);
GroupEnd chambreGratuite(data::Tables& t, GroupHost& host);
GroupEnd sansTaxeDeSejour(data::Tables& t, GroupHost& host);

// The supplement marks of the principal's lines: a line is marked (ROO:SUPPLEMENT = 1,
// ROO:RESA_GROUPE = the member) when a member with charge lines of its own has its first line
// on the line's room and a balance other than 0; every other line is cleared. On `opening`, a
// line without package also takes the principal's. Answers the lines marked (NB_SUPPLEMENTS);
// -1 when the lines could not be written (nothing changed).
int markSupplements(data::Tables& t, bool opening);

// The validation's step for a group, once the reservation was accepted: a member gives its
// name, persons and room to its line; a principal gives its state, dates and tax switch to every
// member that still has a line (and a client of the line's name to a member without client),
// deletes the member of a room whose line is gone with the principal's charges of that room,
// then reprices its package lines. False when it could not be written (nothing changed).
bool keepMembersInStep(data::Tables& t, GroupHost& host);

// The card's group steps over these rules: the supplement marks (NB_SUPPLEMENTS) and the
// members kept in step at the validation.
class CardGroupRules : public card::GroupRules {
 public:
  void markSupplements(data::Tables& t, CardState& card, bool fillPackages) override;
  bool membersFollowRooming(data::Tables& t, CardState& card, PricingHost& host) override;
};

// ---- The assignment windows

// MARQUE_CHAMBRES_OCCUPEES for the group's stay, the principal's own room busy.
bool markGroupRooms(data::Tables& t, availability::AvailabilityHost& host, availability::Picker picker,
                    const HandOver& group, availability::RoomMarks& marks);

// The rooms an assignment window lists: clean (CHA:DISPO_CHAMBRE = 0), not busy, of the type
// (AFFECTATION; nothing before a type is chosen) or of any type (AFFECTATION_DIRECTE, `anyType`).
std::vector<uint32_t> offeredRooms(data::Tables& t, const availability::RoomMarks& marks,
                                   std::string_view type, bool anyType = false);

// AFFECTATION's arrow: the line current in ROOMING2 gets the room (its type, the group's
// package) and a member of the line's name and persons is created; one change.
GroupEnd assignRoom(data::Tables& t, const HandOver& group, uint32_t room);

// AFFECTATION_DIRECTE's button: a line and a member for each room ticked, in room order; the
// member's adults are the beds of the room's type (one per single bed, two per double; 2 when
// the type is unknown). One change.
GroupEnd createRooms(data::Tables& t, const HandOver& group, const std::set<uint32_t>& ticked);

}  // namespace reservation::group
