/*
 * Keeps three things consistent for a group: the principal reservation, its rooming lines, and one
 * member reservation per assigned room. A line and its member are matched by the principal's
 * number and the room number, so both sides have to change together, and inOneChange makes such
 * writes succeed or fail as one. The card's commands work on the principal in RESA and the
 * selected line in ROOMING, while walks and new rows use the second and third buffers to leave
 * those in place. The assignment functions take a HandOver instead of reading RESA.
 */
#include "reservation/group/group.h"

#include <cstring>
#include <map>
#include <optional>

#include "data/tables.h"
#include "platform/core/errors.h"
#include "platform/core/clock.h"
#include "platform/core/text.h"
#include "platform/tables/transaction.h"
#include "reservation/card/card_rules.h"
#include "reservation/pricing/charges.h"

namespace reservation::group {
namespace {

using data::Tables;
using platform::tables::Transaction;

// RES:ETAT above confirmed: the rooming list is no longer assigned.
bool pastConfirmed(const data::ResaRecord& res) { return res.ETAT > 1; }

// RES:ETAT of a billed stay, on which keepMembersInStep flags the room for cleaning.
constexpr uint8_t kBilled = 3;
constexpr uint8_t kToBeCleaned = 2;  // CHA:DISPO_CHAMBRE

// One change over the group's tables; `body` answers whether every write went through.
template <class Body>
bool inOneChange(Tables& t, Body body) {
  // One list serves all callers, whichever of these tables their body touches.
  Transaction change({&t.RESA, &t.ROOMING, &t.PRESTATIONS, &t.PRE_REGL, &t.CHAMBRES, &t.CLIENTS});
  if (!change.started()) return false;
  // A body that answers false skips the commit and everything it wrote is rolled back. Record
  // buffers are not restored here, so a caller that changed a selected line puts its own copy
  // back.
  if (!body() || !change.commit()) {
    change.rollback();
    return false;
  }
  return true;
}

// The member of (principal, room) in RESA2's buffer, current.
bool findMember(Tables& t, uint32_t principal, uint32_t room) {
  // Room 0 means a line not yet assigned; searching with it could find a member that has no room
  // either.
  if (room == 0) return false;
  t.RESA2.clearBuffer();
  t.RESA2.rec.NUM_RESA_PRINCIPALE = principal;
  t.RESA2.rec.NUM_CHAMBRE = room;
  return t.RESA2.get(t.RESA2.KeyGET_ROOMING);
}

// Whether the reservation has charge lines or payments of its own.
bool hasOwnRows(Tables& t, uint32_t resa) {
  // One row in either table is enough to answer. Callers use this before deleting a member, whose
  // rows would otherwise point to a reservation that no longer exists.
  t.PRESTATIONS2.clearBuffer();
  t.PRESTATIONS2.rec.NUM_RESA = resa;
  if (t.PRESTATIONS2.get(t.PRESTATIONS2.KeyRESA)) return true;
  t.PRE_REGL2.clearBuffer();
  t.PRE_REGL2.rec.NUM_RESA = resa;
  return t.PRE_REGL2.get(t.PRE_REGL2.KeyNUM_RESA);
}

// The principal's charge lines of one room: moved to `to`, or deleted when `to` is 0.
bool principalChargesOfRoom(Tables& t, uint32_t principal, uint32_t room, uint32_t to) {
  auto& pr2 = t.PRESTATIONS2;
  // The positions are collected before anything is changed, because the walk follows KeyRESA and
  // giving a row another NUM_RESA, or deleting it, would disturb the walk in progress.
  std::vector<long long> rows;
  pr2.clearBuffer();
  pr2.rec.NUM_RESA = principal;
  if (pr2.set(pr2.KeyRESA))
    while (pr2.next() && pr2.rec.NUM_RESA == principal)
      if (pr2.rec.NUM_CHAMBRE == room) rows.push_back(pr2.position());
  for (long long pos : rows) {
    // A failure here can come after some rows were already moved or deleted, so this has to run
    // inside inOneChange, which undoes them.
    if (!pr2.getPosition(pos)) return false;
    if (to == 0) {
      if (!pr2.remove()) return false;
    } else {
      pr2.rec.NUM_RESA = to;
      if (!pr2.put()) return false;
    }
  }
  return true;
}

// A new member of the group through RESA3: the next reservation number, the room and its type,
// the group's dates and state, billed to the principal's guest.
bool addMember(Tables& t, const HandOver& g, uint32_t room, std::string_view type, std::string_view name,
               uint8_t adults, uint8_t children) {
  auto& r3 = t.RESA3;
  uint32_t number = 1;
  // The first row in KeyDERNIER_NUM order supplies the last number used: 1200 gives 1201, and an
  // empty table gives 1. Several members added in one change each need the previous one written
  // first, or they would take the same number.
  if (r3.setStart(r3.KeyDERNIER_NUM) && r3.next()) number = r3.rec.NUM_RESA + 1;
  r3.clearBuffer();
  auto& m = r3.rec;
  m.NUM_RESA = number;
  m.NUM_CHAMBRE = room;
  m.TYPE_CHAMBRE = type;
  m.DATE_RESA = platform::core::today();
  m.HEURE_RESA = platform::core::clockNow();
  m.HEURE_AR = 3960001;  // 11:00
  m.DATE_DEBUT = g.first;
  m.DATE_FIN = g.last;
  // The dates are compared before subtracting, because a last day before the first would wrap
  // round to a huge unsigned count. Day 200 to day 203 gives 3 nights, and equal days give 0.
  m.NOMBRE_NUIT = g.last > g.first ? static_cast<uint32_t>(g.last - g.first) : 0u;
  m.NB_ADULTES = adults;
  m.NB_ENFANTS = children;
  m.NOM_CLIENT = name;
  m.NUM_CLIENT_FACT = g.client;
  m.NOM_CLIENT_FACT = g.name;
  m.ETAT = g.state;
  m.BLOC_NOTE = kMemberMemo;
  m.NUM_RESA_PRINCIPALE = g.principal;
  return r3.add();
}

// The client of that exact name, or a new one; answers its number (0 when it could not be
// written).
uint32_t clientNamed(Tables& t, std::string_view name, std::string_view tariffType,
                     std::string_view country) {
  // The name is the whole search key, so guests with the same name share one client record. The
  // tariff type and country are used just for a new client and do not alter one that is found.
  auto& cli = t.CLIENTS;
  cli.clearBuffer();
  cli.rec.NOM_CLI = name;
  if (cli.get(cli.KeyNOM_CLI)) return static_cast<uint32_t>(cli.rec.NUM_CLI);
  cli.clearBuffer();
  cli.rec.TITRE = "*";
  cli.rec.TYPE_TARIF = tariffType;
  cli.rec.CODE_PAYS = country;
  cli.rec.NOM_CLI = name;
  uint32_t number = 0;
  return card::addNewClient(t, number) ? number : 0u;
}

// Flips one flag of the selected rooming line; `field` returns a reference to the flag, so the
// same code reads and writes it. The line must belong to the reservation on the card, since
// ROOMING's buffer may still hold a line of another one. A single row is written, so no change
// over several tables is opened.
template <class Field>
GroupEnd toggleLine(Tables& t, GroupHost& host, Field field) {
  if (host.card().NB_ROOMING == 0 || t.ROOMING.rec.NUM_RESA != t.RESA.rec.NUM_RESA) return GroupEnd::Refused;
  const data::RoomingRecord before = t.ROOMING.rec;
  // Any value other than 0 counts as set and becomes 0.
  field(t.ROOMING.rec) = field(t.ROOMING.rec) != 0 ? 0 : 1;
  if (!t.ROOMING.put()) {
    t.ROOMING.rec = before;
    host.message(platform::core::withErrorText(kGroupNotWritten));
    host.refresh();
    return GroupEnd::NotWritten;
  }
  host.refresh();
  return GroupEnd::Done;
}

// Common ending of the commands that write. The error text is read before the refresh, which may
// use the tables again and replace it.
GroupEnd written(GroupHost& host, bool ok) {
  if (!ok) host.message(platform::core::withErrorText(kGroupNotWritten));
  host.refresh();
  return ok ? GroupEnd::Done : GroupEnd::NotWritten;
}

}  // namespace

// The values are listed in the order in which HandOver declares its fields: principal, client,
// name, state, package, first and last day. Changing that order on one side alone would mix them
// up.
HandOver handOverOf(const data::ResaRecord& p) {
  return {p.NUM_RESA,           p.NUM_CLIENT, p.NOM_CLIENT.str(), p.ETAT,
          p.CODE_FORFAIT.str(), p.DATE_DEBUT, p.DATE_FIN};
}

// Adds n rooming lines under the principal's guest name, each for 2 adults and with no room yet,
// then opens the assignment to give them rooms. An answer of 0 to the multiplier counts as giving
// up. If one line fails, none of the n is kept.
GroupEnd creerClientsIdentiques(Tables& t, GroupHost& host) {
  const auto& res = t.RESA.rec;
  if (pastConfirmed(res)) return GroupEnd::Refused;
  const uint32_t n = host.askMultiplier();
  if (n == 0) return GroupEnd::Refused;
  auto& ro2 = t.ROOMING2;
  const bool ok = inOneChange(t, [&] {
    for (uint32_t i = 0; i < n; ++i) {
      ro2.clearBuffer();
      ro2.rec.NUM_RESA = res.NUM_RESA;
      ro2.rec.NOM_CLIENT = res.NOM_CLIENT;
      ro2.rec.NB_ADULTE = 2;
      ro2.rec.TYPE_CHAMBRE = res.TYPE_CHAMBRE;
      ro2.rec.CODE_FORFAIT = res.CODE_FORFAIT;
      if (!ro2.add()) return false;
    }
    return true;
  });
  if (!ok) return written(host, false);
  // Opened after the commit, so the lines are already stored and no change stays open while the
  // user chooses rooms.
  host.runAffectation(handOverOf(res));
  host.refresh();
  return GroupEnd::Done;
}

// Writes nothing itself: the window receives a copy of the principal's values and does the rest.
GroupEnd creerChambres(Tables& t, GroupHost& host) {
  if (pastConfirmed(t.RESA.rec)) return GroupEnd::Refused;
  host.runAffectationDirecte(handOverOf(t.RESA.rec));
  host.refresh();
  return GroupEnd::Done;
}

GroupEnd affecter(Tables& t, GroupHost& host) {
  // The same limit as pastConfirmed: states 0 and 1 may still assign rooms.
  if (t.RESA.rec.ETAT >= 2) return GroupEnd::Refused;  // the card keeps the button disabled
  host.runAffectation(handOverOf(t.RESA.rec));
  host.refresh();
  return GroupEnd::Done;
}

// Takes the room off the selected line and deletes the member reservation made for it; the line
// itself stays in the list, ready for another room. A line whose member is not found is still
// cleared.
GroupEnd annulerAffectation(Tables& t, GroupHost& host) {
  const auto& res = t.RESA.rec;
  auto& line = t.ROOMING;
  if (host.card().NB_ROOMING == 0 || pastConfirmed(res) || line.rec.NUM_RESA != res.NUM_RESA)
    return GroupEnd::Refused;
  // A member that holds charges or payments of its own is not deleted: they would be left
  // without their reservation.
  if (findMember(t, res.NUM_RESA, line.rec.NUM_CHAMBRE) && hasOwnRows(t, t.RESA2.rec.NUM_RESA)) {
    host.message(kMemberHasCharges);
    return GroupEnd::Refused;
  }
  const data::RoomingRecord before = line.rec;
  const bool ok = inOneChange(t, [&] {
    // Searched again inside the change so that RESA2 is on the member when it is removed, and
    // before the room is set to 0, since the room is part of the search.
    if (findMember(t, res.NUM_RESA, line.rec.NUM_CHAMBRE) && !t.RESA2.remove()) return false;
    line.rec.NUM_CHAMBRE = 0;
    return line.put();
  });
  // The rollback restores the tables but not this buffer, where the room may already be 0.
  if (!ok) line.rec = before;
  return written(host, ok);
}

// Turns the selected room's member into a reservation of its own: the principal's charge lines for
// that room move to it, its link to the principal is cut, and the rooming line is deleted.
// Payments stay with the principal.
GroupEnd sortirDuGroupe(Tables& t, GroupHost& host) {
  const auto& res = t.RESA.rec;
  auto& line = t.ROOMING;
  if (!host.confirm()) return GroupEnd::Refused;
  if (host.card().NB_ROOMING == 0 || line.rec.NUM_RESA != res.NUM_RESA) return GroupEnd::Refused;
  if (!findMember(t, res.NUM_RESA, line.rec.NUM_CHAMBRE)) return GroupEnd::Refused;
  // The member's number and the room are copied out first, as the steps below search again through
  // the shared buffers.
  const uint32_t member = t.RESA2.rec.NUM_RESA;
  const uint32_t room = line.rec.NUM_CHAMBRE;
  const bool ok = inOneChange(t, [&] {
    if (!principalChargesOfRoom(t, res.NUM_RESA, room, member)) return false;
    // The member must be current again for the put that follows. It has to be found before
    // NUM_RESA_PRINCIPALE becomes 0, because that field is part of the search.
    if (!findMember(t, res.NUM_RESA, room)) return false;
    t.RESA2.rec.NUM_RESA_PRINCIPALE = 0;
    return t.RESA2.put() && line.remove();
  });
  return written(host, ok);
}

// Switches the card from the principal to the member that owes supplements, by loading the member
// into RESA. It relies on RESA_GROUPE, which markSupplements fills on lines whose member has a
// balance; a 0 there is refused with a beep.
GroupEnd facturerSupplements(Tables& t, GroupHost& host) {
  const uint32_t member = t.ROOMING.rec.RESA_GROUPE;
  if (host.card().NB_ROOMING == 0 || member == 0) {
    host.beep();
    return GroupEnd::Refused;
  }
  const data::ResaRecord principal = t.RESA.rec;
  t.RESA.clearBuffer();
  t.RESA.rec.NUM_RESA = member;
  if (!t.RESA.get(t.RESA.KeyNUM_RESA)) {
    // The member is gone: the card stays on its principal.
    t.RESA.rec = principal;
    // Copying the record back restores its values, but the table must also be on the principal's
    // row again, hence the second read by number.
    t.RESA.rec.NUM_RESA = principal.NUM_RESA;
    t.RESA.get(t.RESA.KeyNUM_RESA);
    host.beep();
    return GroupEnd::Refused;
  }
  host.card().LOC_ADULTES = 0;
  host.card().LOC_ENFANTS = 0;
  host.showMemberForSupplements();
  host.refresh();
  return GroupEnd::Done;
}

GroupEnd chambreGratuite(Tables& t, GroupHost& host) {
  return toggleLine(
      t, host, [](data::RoomingRecord & r) -> auto& { return r.GRATUITE; });
}

GroupEnd sansTaxeDeSejour(Tables& t, GroupHost& host) {
  return toggleLine(
      t, host, [](data::RoomingRecord & r) -> auto& { return r.SANS_TAXE; });
}

// Marks the rooming lines whose member has a balance, and answers how many are marked. Members are
// read first, then the lines are updated in one change. For example, member 812 with charges in
// room 14 and a balance of 30 gives the line of room 14 SUPPLEMENT 1 and RESA_GROUPE 812; once the
// balance is 0, the next run clears both.
int markSupplements(Tables& t, bool opening) {
  const auto& res = t.RESA.rec;
  const uint32_t principal = res.NUM_RESA;
  // The room of each member's first charge line, and the members with a balance.
  std::map<uint32_t, uint32_t> memberOfRoom;  // room -> the last member found for it
  std::map<uint32_t, bool> owes;              // member -> balance other than 0
  auto& r2 = t.RESA2;
  r2.clearBuffer();
  r2.rec.NUM_RESA_PRINCIPALE = principal;
  if (principal != 0 && r2.set(r2.KeyNUM_RESA_PRINCIPALE)) {
    while (r2.next() && r2.rec.NUM_RESA_PRINCIPALE == principal) {
      t.PRESTATIONS2.clearBuffer();
      t.PRESTATIONS2.rec.NUM_RESA = r2.rec.NUM_RESA;
      // A member without charge lines is left out even if it has a balance, since its room is
      // taken from its first charge line.
      if (!t.PRESTATIONS2.get(t.PRESTATIONS2.KeyRESA)) continue;
      memberOfRoom[t.PRESTATIONS2.rec.NUM_CHAMBRE] = r2.rec.NUM_RESA;
      owes[r2.rec.NUM_RESA] = !r2.rec.MT_SOLDE.isZero();
    }
  }
  int marked = 0;
  auto& ro2 = t.ROOMING2;
  const bool ok = inOneChange(t, [&] {
    ro2.clearBuffer();
    ro2.rec.NUM_RESA = principal;
    if (!ro2.set(ro2.KeyNUM_RESA)) return true;
    while (ro2.next() && ro2.rec.NUM_RESA == principal) {
      const data::RoomingRecord was = ro2.rec;
      auto it = memberOfRoom.find(ro2.rec.NUM_CHAMBRE);
      const bool mark = it != memberOfRoom.end() && owes[it->second];
      ro2.rec.SUPPLEMENT = mark ? 1 : 0;
      ro2.rec.RESA_GROUPE = mark ? it->second : 0;
      // On opening, a line without a package takes the principal's; one that already has its own
      // keeps it.
      if (opening && ro2.rec.CODE_FORFAIT.empty()) ro2.rec.CODE_FORFAIT = res.CODE_FORFAIT;
      if (mark) ++marked;
      // Unchanged lines are not rewritten. The whole record is compared, so a filled-in package
      // counts as a change as well as the marks.
      if (std::memcmp(&was, &ro2.rec, sizeof was) != 0 && !ro2.put()) return false;
    }
    return true;
  });
  // -1 tells a failed change apart from a group in which nobody owes anything, which gives 0.
  return ok ? marked : -1;
}

// Copies shared values between a group's reservations, in a direction that depends on which one
// the card holds. A member updates its line in the principal's list; a principal pushes its lines,
// dates and state to all its members and drops those whose line is gone. True also covers having
// nothing to do, such as a reservation with no number or a member without a line.
bool keepMembersInStep(Tables& t, GroupHost& host) {
  const auto& res = t.RESA.rec;
  const DayNumber today = platform::core::today();
  if (res.NUM_RESA_PRINCIPALE != 0) {
    // A member gives its name, persons and room to its line of the principal's list.
    return inOneChange(t, [&] {
      auto& ro2 = t.ROOMING2;
      ro2.clearBuffer();
      ro2.rec.NUM_RESA = res.NUM_RESA_PRINCIPALE;
      ro2.rec.NUM_CHAMBRE = res.NUM_CHAMBRE;
      if (!ro2.get(ro2.KeyNUM_RESA_CHAMBRE)) return true;
      ro2.rec.NOM_CLIENT = res.NOM_CLIENT;
      ro2.rec.NB_ADULTE = res.NB_ADULTES;
      ro2.rec.NB_ENFANT = res.NB_ENFANTS;
      ro2.rec.NUM_CHAMBRE = res.NUM_CHAMBRE;
      return ro2.put();
    });
  }
  const uint32_t principal = res.NUM_RESA;
  if (principal == 0) return true;
  const std::string tariffType = host.card().TYPE_DE_CLIENT.str();
  bool hadMembers = false;
  const bool ok = inOneChange(t, [&] {
    auto& r2 = t.RESA2;
    auto& ro2 = t.ROOMING2;
    // The numbers are listed before any member is touched, because the loop reads, rewrites and
    // deletes through the same RESA2 buffer that the walk uses.
    std::vector<uint32_t> members;
    r2.clearBuffer();
    r2.rec.NUM_RESA_PRINCIPALE = principal;
    if (r2.set(r2.KeyNUM_RESA_PRINCIPALE))
      while (r2.next() && r2.rec.NUM_RESA_PRINCIPALE == principal) members.push_back(r2.rec.NUM_RESA);
    // Noted before the loop deletes anything, so a group that loses its last member is still
    // repriced below.
    hadMembers = !members.empty();
    for (uint32_t number : members) {
      r2.clearBuffer();
      r2.rec.NUM_RESA = number;
      if (!r2.get(r2.KeyNUM_RESA)) return false;
      auto& m = r2.rec;
      ro2.clearBuffer();
      ro2.rec.NUM_RESA = principal;
      ro2.rec.NUM_CHAMBRE = m.NUM_CHAMBRE;
      // A member with no room cannot be matched to a line and is treated like one whose line was
      // deleted.
      if (m.NUM_CHAMBRE == 0 || !ro2.get(ro2.KeyNUM_RESA_CHAMBRE)) {
        // The line is gone: the room leaves the group with the principal's charges for it. A
        // member holding charges or payments of its own stays, so that they keep their stay.
        if (hasOwnRows(t, number)) continue;
        // With 0 as the target, the principal's charges for this room are deleted rather than
        // moved. They go in the same change as the member, so neither can disappear without the
        // other.
        if (!principalChargesOfRoom(t, principal, m.NUM_CHAMBRE, 0)) return false;
        r2.clearBuffer();
        r2.rec.NUM_RESA = number;
        if (!r2.get(r2.KeyNUM_RESA) || !r2.remove()) return false;
        continue;
      }
      // The guest name, persons and room type come from the rooming line; the state, dates and tax
      // exemption come from the principal. Edits made to these fields on the member alone are
      // overwritten here.
      m.NOM_CLIENT = ro2.rec.NOM_CLIENT;
      m.NB_ADULTES = ro2.rec.NB_ADULTE;
      m.NB_ENFANTS = ro2.rec.NB_ENFANT;
      m.TYPE_CHAMBRE = ro2.rec.TYPE_CHAMBRE;
      m.ETAT = res.ETAT;
      m.DATE_DEBUT = res.DATE_DEBUT;
      m.DATE_FIN = res.DATE_FIN;
      m.SANS_TAXE = res.SANS_TAXE;
      // Filled in when blank; a country already set on the member is kept.
      if (platform::core::trim(m.CODE_PAYS_GROUPE.view()).empty()) m.CODE_PAYS_GROUPE = res.CODE_PAYS_GROUPE;
      const std::string name(platform::core::trimRight(ro2.rec.NOM_CLIENT.view()));
      if (m.NUM_CLIENT == 0 && !name.empty()) {
        // The member is held in a copy while the client is searched or created, then put back with
        // the client's number, so the put below writes the values set above whatever happened to
        // the buffer meanwhile.
        const data::ResaRecord member = m;
        const uint32_t client = clientNamed(t, name, tariffType, res.CODE_PAYS_GROUPE.view());
        if (client == 0) return false;
        r2.rec = member;
        r2.rec.NUM_CLIENT = client;
      }
      if (!r2.put()) return false;
      // Applies to a billed stay ending today or later. One that ended earlier is skipped, since
      // its room may have been let again. A room that no longer exists is passed over without
      // failing the change.
      if (r2.rec.ETAT == kBilled && r2.rec.DATE_FIN >= today) {
        t.CHAMBRES.clearBuffer();
        t.CHAMBRES.rec.NUM_CHAMBRE = r2.rec.NUM_CHAMBRE;
        if (t.CHAMBRES.get(t.CHAMBRES.KeyNUM_CHAMBRE)) {
          t.CHAMBRES.rec.DISPO_CHAMBRE = kToBeCleaned;
          if (!t.CHAMBRES.put()) return false;
        }
      }
    }
    return true;
  });
  if (!ok) return false;
  // Repriced after the commit, so the calculation works from the members and charges as they are
  // now stored. A failed change returns above without repricing.
  if (hadMembers) RECALCUL_FORFAIT(t, host);
  return true;
}

// The call inside is qualified with the namespace because the plain name would find this method
// instead of the function.
void CardGroupRules::markSupplements(Tables& t, CardState& card, bool fillPackages) {
  // Lines that could not be written keep their marks, and the count stays as it was.
  if (const int marked = group::markSupplements(t, fillPackages); marked >= 0)
    card.NB_SUPPLEMENTS = static_cast<uint32_t>(marked);
}

namespace {
// The validation's side of the group host: its values and its (deferred) pricing warnings; the
// members kept in step ask nothing else.
class ValidationGroupHost : public GroupHost {
 public:
  // Keeps references to the card and the pricing host, so it must not outlive them;
  // membersFollowRooming creates it for a single call.
  ValidationGroupHost(CardState& card, PricingHost& pricing) : card_(card), pricing_(pricing) {}
  void warn(std::string_view text) override { pricing_.warn(text); }
  void refresh() override { pricing_.refresh(); }
  StayBalances balances() override { return pricing_.balances(); }
  void scrollChargesToEnd() override { pricing_.scrollChargesToEnd(); }
  void beep() override {}
  // Messages join the pricing warnings, so whatever the pricing host does with warnings applies to
  // them too.
  void message(std::string_view text) override { pricing_.warn(text); }
  bool confirm() override { return true; }
  bool confirmManagerPassword() override { return false; }
  void markMissing(std::string_view) override {}
  void showTab(int) override {}
  void close() override {}
  CardState& card() override { return card_; }
  // The remaining answers are neutral: 0 copies requested, and windows that do nothing.
  uint32_t askMultiplier() override { return 0; }
  void runAffectation(const HandOver&) override {}
  void runAffectationDirecte(const HandOver&) override {}
  void showMemberForSupplements() override {}

 private:
  CardState& card_;
  PricingHost& pricing_;
};
}  // namespace

// Lets the validation reuse keepMembersInStep, which expects a full group host, with just a card
// and a pricing host.
bool CardGroupRules::membersFollowRooming(Tables& t, CardState& card, PricingHost& host) {
  ValidationGroupHost group(card, host);
  return keepMembersInStep(t, group);
}

// The dates and the principal come from the hand-over, so the marks match the values that
// addMember later writes.
bool markGroupRooms(Tables& t, availability::AvailabilityHost& host, availability::Picker picker,
                    const HandOver& g, availability::RoomMarks& marks) {
  return availability::MARQUE_CHAMBRES_OCCUPEES(t, host, picker, g.first, g.last, marks, g.principal);
}

// Lists the rooms that can be offered, in room-number order. The marks must already be filled for
// the stay's dates, as markGroupRooms does. A blank type with `anyType` false gives an empty list
// rather than every room.
std::vector<uint32_t> offeredRooms(Tables& t, const availability::RoomMarks& marks, std::string_view type,
                                   bool anyType) {
  std::vector<uint32_t> rooms;
  if (!anyType && platform::core::trim(type).empty()) return rooms;
  auto& ch2 = t.CHAMBRES2;
  if (!ch2.setStart(ch2.KeyNUM_CHAMBRE)) return rooms;
  while (ch2.next()) {
    // A room must pass both tests: not taken in the marks, and DISPO_CHAMBRE at 0. A room waiting
    // to be cleaned (2) is therefore not offered.
    if (marks.busy(ch2.rec.NUM_CHAMBRE) || ch2.rec.DISPO_CHAMBRE != 0) continue;
    // Trailing blanks are ignored on both sides, so padding does not make equal types differ.
    if (!anyType && platform::core::trimRight(ch2.rec.TYPE_CHAMBRE.view()) != platform::core::trimRight(type))
      continue;
    rooms.push_back(ch2.rec.NUM_CHAMBRE);
  }
  return rooms;
}

// Gives a room to the line current in ROOMING2 and creates its member reservation in the same
// change. A line of another group, or one that already has a room, is refused, which prevents a
// second member for the same line.
GroupEnd assignRoom(Tables& t, const HandOver& g, uint32_t room) {
  auto& line = t.ROOMING2;
  if (line.rec.NUM_RESA != g.principal || line.rec.NUM_CHAMBRE != 0) return GroupEnd::Refused;
  t.CHAMBRES2.clearBuffer();
  t.CHAMBRES2.rec.NUM_CHAMBRE = room;
  if (room == 0 || !t.CHAMBRES2.get(t.CHAMBRES2.KeyNUM_CHAMBRE)) return GroupEnd::Refused;
  const data::ChambresRecord cha = t.CHAMBRES2.rec;
  const data::RoomingRecord before = line.rec;
  const bool ok = inOneChange(t, [&] {
    line.rec.NUM_CHAMBRE = room;
    line.rec.TYPE_CHAMBRE = cha.TYPE_CHAMBRE;
    // The group's package replaces whatever the line had.
    line.rec.CODE_FORFAIT = g.package;
    if (!line.put()) return false;
    // The name and persons are passed from the line, so the new member starts out in agreement
    // with it.
    return addMember(t, g, room, cha.TYPE_CHAMBRE.view(), line.rec.NOM_CLIENT.view(), line.rec.NB_ADULTE,
                     line.rec.NB_ENFANT);
  });
  // The line goes back to having no room, so the same assignment can be tried again.
  if (!ok) line.rec = before;
  return ok ? GroupEnd::Done : GroupEnd::NotWritten;
}

// Adds a rooming line and a member for each ticked room, all in one change: a failure on the last
// room also undoes the earlier ones. The set holds a room once, so none is created twice in a
// call.
GroupEnd createRooms(Tables& t, const HandOver& g, const std::set<uint32_t>& ticked) {
  if (ticked.empty()) return GroupEnd::Refused;
  const bool ok = inOneChange(t, [&] {
    for (uint32_t room : ticked) {
      t.CHAMBRES2.clearBuffer();
      t.CHAMBRES2.rec.NUM_CHAMBRE = room;
      // A ticked room that is not in the table is skipped and the others go on, so Done does not
      // guarantee one member per tick.
      if (!t.CHAMBRES2.get(t.CHAMBRES2.KeyNUM_CHAMBRE)) continue;
      const std::string type = t.CHAMBRES2.rec.TYPE_CHAMBRE.str();
      uint8_t adults = 2;
      t.TYPE_CHAMBRE.clearBuffer();
      t.TYPE_CHAMBRE.rec.CODE = type;
      // The member's adults come from the beds of the room type: 1 single and 1 double give 1 + 2
      // * 1 = 3. The default of 2 remains when the type is not found.
      if (t.TYPE_CHAMBRE.get(t.TYPE_CHAMBRE.KeyCODE_TCH))
        adults =
            static_cast<uint8_t>(t.TYPE_CHAMBRE.rec.NB_LIT_1_PLACE + 2 * t.TYPE_CHAMBRE.rec.NB_LIT_2_PLACE);
      auto& ro2 = t.ROOMING2;
      ro2.clearBuffer();
      ro2.rec.NUM_RESA = g.principal;
      ro2.rec.NOM_CLIENT = g.name;
      ro2.rec.NB_ADULTE = 2;
      ro2.rec.NUM_CHAMBRE = room;
      ro2.rec.TYPE_CHAMBRE = type;
      ro2.rec.CODE_FORFAIT = g.package;
      if (!ro2.add()) return false;
      if (!addMember(t, g, room, type, g.name, adults, 0)) return false;
    }
    return true;
  });
  return ok ? GroupEnd::Done : GroupEnd::NotWritten;
}

}  // namespace reservation::group
