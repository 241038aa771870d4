/*
 * Applies the reservation card's rules to the tables' current records and the card's own values.
 * The lookups leave the record they find in its table's buffer, where the next step reads it, so
 * the order of calls matters and a second lookup in the same table replaces the first result.
 * Creation fills the reservation's buffer before adding it, while loading clients copies their
 * values into the card and the reservation. The control rules touch no table: they build an
 * ordered list in which a later entry overrides an earlier one. The tab and extras rules refuse
 * before they change a charge line or the season.
 */
#include "reservation/card/card_rules.h"

#include <algorithm>
#include <string>

#include "data/globals.h"
#include "data/tables.h"
#include "reservation/pricing/charge_line.h"
#include "platform/core/clock.h"
#include "platform/core/errors.h"
#include "platform/core/text.h"
#include "reservation/card/lookups.h"
#include "reservation/pricing/charges.h"
#include "reservation/pricing/pricing_rules.h"

namespace reservation::card {

using data::Tables;
using platform::core::trim;
using platform::core::trimRight;

// ------------------------------------------------------------------------------ Creation

namespace {

// Reads through RESA2 so that the new reservation being prepared in RESA's buffer is not
// overwritten. It takes the first record in the key's order, so that key must put the highest
// number first. An empty table answers 0, which makes the first reservation number 1.
uint32_t highestNumber(Tables& t) {
  auto& res = t.RESA2;
  if (!res.setStart(res.KeyDERNIER_NUM) || !res.next()) return 0;
  return res.rec.NUM_RESA;
}

// Expects RESA's buffer to be cleared already: the package message is applied only to an empty
// note, and fields without a default here keep their cleared value.
void fillDefaults(Tables& t, const data::Globals& g, CardState& card, Creation& answer) {
  auto& res = t.RESA.rec;
  res.NUM_CHAMBRE = g.GLOBAL_NUM_CHAMBRE;

  card.PAYS_CLIENT = "";
  if (countryExists(t, "FR")) {
    card.PAYS_CLIENT = "FR";
    res.CODE_PAYS_GROUPE = "FR";
  }

  res.CODE_FORFAIT = "";
  card.TYPE_DE_CLIENT = trim(t.HOTEL.rec.TYPE_DEFAUT.view());
  // The successful lookup leaves the client type in its buffer, from which the package is read
  // next. A type that is unknown or blank leaves the package empty without asking for the cursor.
  if (!card.TYPE_DE_CLIENT.empty() && clientTypeExists(t, card.TYPE_DE_CLIENT)) {
    res.CODE_FORFAIT = t.TYPE_CLIENT.rec.CODE_FORFAIT;
    if (res.CODE_FORFAIT.empty()) answer.focusPackage = true;
    else applyPackageMessage(t);
  }

  res.DATE_RESA = platform::core::today();
  res.HEURE_RESA = platform::core::clockNow();
  res.HEURE_AR = platform::core::timeValue(11, 0);
  res.DATE_OPTION = 0;

  // Both dates are needed; one alone is ignored in favour of today and tomorrow. An arrival and
  // departure on day 100 become 100 to 101.
  if (g.GLOBAL_DATE_ARRIVEE != 0 && g.GLOBAL_DATE_DEPART != 0) {
    res.DATE_DEBUT = g.GLOBAL_DATE_ARRIVEE;
    res.DATE_FIN =
        g.GLOBAL_DATE_DEPART == g.GLOBAL_DATE_ARRIVEE ? g.GLOBAL_DATE_ARRIVEE + 1 : g.GLOBAL_DATE_DEPART.v;
  } else {
    res.DATE_DEBUT = platform::core::today();
    res.DATE_FIN = platform::core::today() + 1;
  }
  // A departure before the arrival gives 0 nights; without the lower limit, -2 would turn into a
  // huge unsigned number.
  res.NOMBRE_NUIT = static_cast<uint32_t>(std::max(0, res.DATE_FIN - res.DATE_DEBUT));

  // The first lookup fetches the room, whose type the second one then looks up. When either fails,
  // the room number stays but type and adults are left as cleared.
  if (roomExists(t, res.NUM_CHAMBRE) && roomTypeExists(t, t.CHAMBRES.rec.TYPE_CHAMBRE)) {
    res.TYPE_CHAMBRE = t.TYPE_CHAMBRE.rec.CODE;
    res.NB_ADULTES = capacity(t.TYPE_CHAMBRE.rec);
  }
  res.NB_ENF_GRATUIT = 0;
  res.NB_ENF_AGE1 = 0;
  res.NB_ENF_AGE2 = 0;
  res.SANS_TAXE = 0;
}

}  // namespace

Creation createReservation(Tables& t, const data::Globals& g, CardState& card) {
  Creation answer;
  t.RESA.clearBuffer();
  card.TITRE_CLIENT = "";
  card.TITRE_CLIENT_FACT = "";
  card.PRENOM_CLIENT = "";
  card.TEL_CLIENT = "";
  card.FAX_CLIENT = "";
  card.EMAIL = "";
  fillDefaults(t, g, card, answer);

  // Another workstation may take the number between the read and the add: the next one then.
  uint32_t number = highestNumber(t) + 1;
  // With 1024 as the highest number, 1025 is tried first. If it is taken, the maximum below keeps
  // at least 1025 and the loop's increment moves on to 1026, so no number is tried twice even when
  // the highest read is still the old one.
  for (int attempt = 0; attempt < kNumberRetries; ++attempt, ++number) {
    t.RESA.rec.NUM_RESA = number;
    if (t.RESA.add()) {
      answer.added = true;
      return answer;
    }
    // Another number helps only against a duplicate; any other error ends the attempts.
    if (platform::core::errorCode() != platform::core::Err::DuplicateKey) break;
    number = std::max(number, highestNumber(t));
  }
  answer.error = platform::core::errorText();
  return answer;
}

void applyPackageMessage(Tables& t) {
  auto& res = t.RESA.rec;
  const std::string_view message = trimRight(t.HOTEL.rec.MESSAGE_CONFIRM_FORFAIT.view());
  if (message.empty() || !res.BLOC_NOTE.empty() || !packageExists(t, res.CODE_FORFAIT)) return;
  const std::string label = std::string(trimRight(t.FORFAIT.rec.DESI_FORFAIT.view())) + " ";
  static constexpr std::string_view kBreak = "**BREAK**";
  std::string note(message);
  // With the label "Demi-pension ", "Séjour **BREAK**.Merci" becomes "Séjour Demi-pension Merci".
  // The search resumes after the inserted label, so a label that itself contains the marker cannot
  // make the loop endless.
  for (size_t at = note.find(kBreak); at != std::string::npos; at = note.find(kBreak, at + label.size())) {
    // The marker has 9 characters and one more is taken with it; at the very end of the note only
    // the 9 remain.
    const size_t cut = std::min(note.size() - at, kBreak.size() + 1);
    note.replace(at, cut, label);
  }
  res.BLOC_NOTE = note;
}

// ------------------------------------------------------------------------------- Opening

void loadClients(Tables& t, CardState& card) {
  auto& res = t.RESA.rec;
  if (res.NUM_CLIENT != 0 && clientExists(t, res.NUM_CLIENT)) {
    const auto& cli = t.CLIENTS.rec;
    res.NOM_CLIENT = cli.NOM_CLI.view();
    card.TITRE_CLIENT = cli.TITRE;
    card.PRENOM_CLIENT = cli.NOM2_CLI.view();
    card.TYPE_DE_CLIENT = cli.TYPE_TARIF;
    card.TEL_CLIENT = cli.TEL;
    card.PAYS_CLIENT = cli.CODE_PAYS;
    card.FAX_CLIENT = cli.FAX;
    card.EMAIL = cli.EMAIL;
  }
  // Uses the same CLIENTS buffer as the principal client, whose values must therefore be copied
  // before this lookup. When it succeeds, the buffer holds the billing client afterwards.
  if (res.NUM_CLIENT_FACT != 0 && clientExists(t, res.NUM_CLIENT_FACT)) {
    res.NOM_CLIENT_FACT = t.CLIENTS.rec.NOM_CLI.view();
    card.TITRE_CLIENT_FACT = t.CLIENTS.rec.TITRE;
  }
}

// Searches by the key value placed in RESA2's buffer, leaving the reservation in RESA alone.
// Number 0 is refused because a reservation without a principal carries 0 there and would match.
uint8_t groupHasMembers(Tables& t, uint32_t number) {
  auto& r2 = t.RESA2;
  r2.clearBuffer();
  r2.rec.NUM_RESA_PRINCIPALE = number;
  return number != 0 && r2.get(r2.KeyNUM_RESA_PRINCIPALE) ? 1 : 0;
}

// ----------------------------------------------------------------------------------- Title

std::string cardTitle(Tables& t, TitleRoom roomForm) {
  const auto& res = t.RESA.rec;
  std::string room = std::to_string(res.NUM_CHAMBRE.v);
  // Only a principal reservation can show the label; a member shows its room number. Room 12
  // labelled "Suite" gives "PRINCIPALE Suite-DBL", while a blank or unknown label leaves 12.
  if (roomForm == TitleRoom::LabelWhenItDiffers && res.NUM_CHAMBRE != 0 && res.NUM_RESA_PRINCIPALE == 0 &&
      roomExists(t, res.NUM_CHAMBRE)) {
    const std::string_view label = trim(t.CHAMBRES.rec.AFF_CHAMBRE.view());
    if (!label.empty() && label != room) room = label;
  }
  const std::string type(trimRight(res.TYPE_CHAMBRE.view()));
  std::string title = "RESERVATION N° " + std::to_string(res.NUM_RESA.v);
  if (res.NUM_RESA_PRINCIPALE != 0)
    title += " *** MEMBRE DU GROUPE N° " + std::to_string(res.NUM_RESA_PRINCIPALE.v) + " *** ";
  else title += " *** PRINCIPALE ";
  return title + room + "-" + type + " ***";
}

// ------------------------------------------------------------------------------ Controls

Access CardControls::of(std::string_view control) const {
  // Runs through the whole list without stopping at a match, since the last entry counts.
  Access a = Access::Enabled;
  for (const auto& c : controls)
    if (c.control == control) a = c.access;
  return a;
}

// Works as a sequence of layers: defaults, member, state, then package and pass. Each layer may
// override those before it, so moving a block changes the result. The window must apply the
// entries in list order too.
CardControls cardControls(const data::ResaRecord& res, ControlPass pass) {
  CardControls out;
  auto set = [&](std::initializer_list<const char*> names, Access a) {
    for (const char* n : names) out.controls.push_back({n, a});
  };
  const bool member = res.NUM_RESA_PRINCIPALE != 0;
  const bool inHouse = pass == ControlPass::InHouse;
  // InHouse includes all that AfterStep does; only the rules testing inHouse alone go further.
  const bool after = pass == ControlPass::AfterStep || inHouse;
  const uint8_t state = res.ETAT;

  // The window's definition: these start disabled, every other control named here enabled.
  set({ctl::Modify, ctl::Swap, ctl::Transfer, ctl::InvoicePrint, ctl::Arrival, ctl::Principal},
      Access::Disabled);
  set({ctl::ChoixGroupe,
       ctl::ChoixConfirmation,
       ctl::ChoixFacturation,
       ctl::StepBack,
       ctl::ChooseClient,
       ctl::ChooseBillingClient,
       ctl::ChangeBilling,
       ctl::Children,
       ctl::ArrivalCalendar,
       ctl::DepartureCalendar,
       ctl::Assign,
       ctl::Unassign,
       ctl::RoomingInsert,
       ctl::RoomingChange,
       ctl::RoomingDelete,
       ctl::ClearPackage,
       "TITRE_CLIENT",
       "PRENOM_CLIENT",
       "TYPE_DE_CLIENT",
       "TEL_CLIENT",
       "PAYS_CLIENT",
       "FAX_CLIENT",
       "EMAIL",
       "TITRE_CLIENT_FACT",
       "RES:MONTANT_ARRHES",
       "RES:DATE_LIMITE_ARRHES",
       "RES:NUM_CLIENT",
       "RES:NUM_CLIENT_FACT",
       "RES:NOM_CLIENT_FACT",
       "RES:NB_ADULTES",
       "RES:NB_ENFANTS",
       "RES:NUM_CHAMBRE",
       "RES:TARIF_SPECIAL",
       "RES:DATE_OPTION",
       "RES:DATE_DEBUT",
       "RES:DATE_FIN",
       "RES:NOMBRE_NUIT",
       "RES:HEURE_AR",
       "RES:NOM_CLIENT",
       "RES:CODE_FORFAIT"},
      Access::Enabled);

  // A member leaves the principal client, deposit and room to its principal reservation, and gets
  // the button that leads there. On opening it also loses step back, children and special price;
  // after a step those stay usable and the billing client is locked instead.
  if (member) {
    set({ctl::ChoixGroupe, ctl::ChoixConfirmation, ctl::ChooseClient, "TITRE_CLIENT", "PRENOM_CLIENT",
         "TYPE_DE_CLIENT", "TEL_CLIENT", "PAYS_CLIENT", "FAX_CLIENT", "RES:MONTANT_ARRHES",
         "RES:DATE_LIMITE_ARRHES", "RES:NUM_CLIENT", "RES:NB_ADULTES", "RES:NB_ENFANTS", "RES:NUM_CHAMBRE",
         ctl::Arrival},
        Access::Disabled);
    if (!after) set({ctl::StepBack, ctl::Children, "RES:TARIF_SPECIAL"}, Access::Disabled);
    else
      set({ctl::ChooseBillingClient, "TITRE_CLIENT_FACT", "RES:NUM_CLIENT_FACT", "RES:NOM_CLIENT_FACT"},
          Access::Disabled);
    set({ctl::Principal}, Access::Enabled);
  }
  // The current state is offered as a choice, and state 2 offers 4 as well. A state of 4 or more
  // offers none.
  if (state < 4) out.stateChoices[state] = true;
  if (state == 2) out.stateChoices[4] = true;
  if (state == 1 && !member) set({ctl::Arrival}, Access::Enabled);
  if (state < 2) set({ctl::ChoixFacturation, ctl::ChangeBilling}, Access::Disabled);
  for (bool& shown : out.confirmationTypes) shown = true;
  if (state >= 2) {
    if (!after) {
      set({"RES:DATE_OPTION"}, Access::Disabled);
      set({ctl::ChangeBilling}, Access::Enabled);
    }
    // Type 3 leaves only the third choice shown; a value outside 1 to 4 leaves all four.
    if (res.TYPE_CONFIRMATION >= 1 && res.TYPE_CONFIRMATION <= 4)
      for (int i = 0; i < 4; ++i) out.confirmationTypes[i] = i + 1 == res.TYPE_CONFIRMATION;
    set({ctl::Assign, ctl::RoomingInsert, ctl::RoomingChange, ctl::RoomingDelete, ctl::ArrivalCalendar,
         ctl::DepartureCalendar, ctl::Children},
        Access::Disabled);
    set({ctl::Swap, ctl::Transfer, ctl::Modify}, Access::Enabled);
    set({"RES:DATE_DEBUT", "RES:DATE_FIN", "RES:NOMBRE_NUIT", "RES:HEURE_AR", "RES:NB_ADULTES",
         "RES:NB_ENFANTS", "RES:NOM_CLIENT", "RES:NOM_CLIENT_FACT", "RES:MONTANT_ARRHES",
         "RES:DATE_LIMITE_ARRHES", "PRENOM_CLIENT", "TITRE_CLIENT_FACT"},
        Access::ReadOnly);
    set({"TITRE_CLIENT", "TYPE_DE_CLIENT", "PAYS_CLIENT"}, Access::Disabled);
    if (after) set({"RES:CODE_FORFAIT", ctl::ClearPackage}, Access::Disabled);
  }
  if (state >= 3) {
    set({"TEL_CLIENT", "FAX_CLIENT", "EMAIL"}, Access::ReadOnly);
    set({ctl::ChooseClient, ctl::Unassign}, Access::Disabled);
    if (after) set({ctl::ChooseBillingClient, "TITRE_CLIENT_FACT"}, Access::Disabled);
  }
  // Repeated from the member block because the rules for state 2 and above have since made both
  // fields read-only.
  if (member) set({"RES:NB_ADULTES", "RES:NB_ENFANTS"}, Access::Disabled);  // whatever the state
  if (res.PREFACTURE == 1) set({ctl::Departure, ctl::InvoicePrint}, Access::Enabled);
  if (!res.CODE_FORFAIT.empty()) set({"RES:TARIF_SPECIAL"}, Access::Disabled);
  if (inHouse && state >= 2) {
    set({"TITRE_CLIENT"}, Access::ReadOnly);
    set({"TITRE_CLIENT_FACT"}, Access::Disabled);
    set({ctl::ChangeBilling}, Access::Enabled);
  }
  // After a step from in house on, the option date and "Modifier la facturation" keep the
  // state the card gave them; the arrival enables the rebuild of an in-house stay's billing.
  if (after && state >= 2)
    std::erase_if(out.controls, [&](const ControlAccess& a) {
      // Removes the default entries as well, so applying the list leaves these controls untouched.
      // of() then finds no entry and answers Enabled, which says nothing about their real state.
      const std::string_view n = a.control;
      return n == "RES:DATE_OPTION" || (n == ctl::ChangeBilling && !inHouse);
    });
  return out;
}

// -------------------------------------------------------------------------------- Tabs

bool seasonForPackage(Tables& t, CardState& card, std::string_view package, std::string_view roomType) {
  if (package.empty() || !packageExists(t, package) || !roomTypeExists(t, roomType)) return false;
  // Depends on the room type fetched by the condition above, whose billing article it reads.
  if (!packageHasArticle(t, package, t.TYPE_CHAMBRE.rec.ARTICLE_FACTURATION)) return false;
  const DayNumber arrival = t.RESA.rec.DATE_DEBUT;
  // Season and its date are set together, and only after every check has passed, so a refusal
  // leaves the card's earlier season in place.
  card.SAISON = SAISON_TARIF(t, arrival);
  card.DATE_SAISON = arrival;
  return true;
}

TabChoice chooseConfirmationTab(Tables& t, CardState& card) {
  const auto& res = t.RESA.rec;
  if (trim(res.NOM_CLIENT.view()).empty()) {
    card.CHOIX = 1;
    return {TabAnswer::BackNameMissing, {}};
  }
  if (roomExists(t, res.NUM_CHAMBRE) && roomTypeExists(t, res.TYPE_CHAMBRE)) {
    const unsigned period = t.TYPE_CHAMBRE.rec.NB_JOUR_LOC;
    // With a period of 7, 14 nights pass and 10 are refused. Zero nights need their own test
    // because 0 % 7 is also 0, and a period of 0 means no restriction and must not reach the
    // division.
    if (period > 0 && (res.NOMBRE_NUIT == 0 || res.NOMBRE_NUIT % period != 0)) {
      card.CHOIX = 1;
      return {TabAnswer::BackRentalPeriod, pricing::rentalPeriodMessage(period)};
    }
  }
  // The answer is ignored on purpose of the tab: without a package or matching article it is still
  // shown, with the season unchanged.
  seasonForPackage(t, card, res.CODE_FORFAIT, res.TYPE_CHAMBRE);
  return {};
}

// ------------------------------------------------------------------------------ Extras

bool toggleExtra(Tables& t, long long position, DayNumber today) {
  const auto& res = t.RESA.rec;
  if (res.ETAT >= 3 || today < res.DATE_DEBUT) return false;
  // A position may point to any charge line, so the fetched record must carry this reservation's
  // number before its flag is changed.
  auto& pre = t.PRESTATIONS;
  // A copy of a line billed with a room change's first part keeps the part it was billed in.
  if (!pre.getPosition(position) || pre.rec.NUM_RESA != res.NUM_RESA || isCopiedLine(pre.rec)) return false;
  pre.rec.EXTRA = pre.rec.EXTRA == 0 ? 1 : 0;
  pre.put();
  return true;
}

bool addNewClient(Tables& t, uint32_t& number) {
  auto& cli = t.CLIENTS;
  // Finding the highest number overwrites the buffer that holds the new client, so its fields are
  // kept here and put back at each attempt.
  const auto fields = cli.rec;
  for (int attempt = 0; attempt < kNumberRetries; ++attempt) {
    cli.clearBuffer();
    uint32_t highest = 0;
    if (cli.setStart(cli.KeyDERNIER) && cli.next()) highest = static_cast<uint32_t>(cli.rec.NUM_CLI.v);
    cli.rec = fields;
    // Adding the attempt moves on even when the highest read has not changed: after 500, it tries
    // 501 and then 502. If 501 has become visible meanwhile, the second try is 503, so gaps in the
    // numbers are possible.
    number = highest + 1 + static_cast<uint32_t>(attempt);
    cli.rec.NUM_CLI = static_cast<int32_t>(number);
    cli.rec.REF_CLI = std::to_string(number);
    if (cli.add()) return true;
    // After a failure `number` still holds the last one tried, so it means something only when the
    // answer is true.
    if (platform::core::errorCode() != platform::core::Err::DuplicateKey) return false;
  }
  return false;
}

// -------------------------------------------------------------------------------- Notes

bool notesAccepted(Tables& t, CardHost& host) {
  if (t.RESA.put()) return true;
  // The message takes in the table's error text, so it has to be built before another table
  // operation can replace that error.
  host.message(platform::core::withErrorText(kNotesNotWritten));
  return false;
}

}  // namespace reservation::card
