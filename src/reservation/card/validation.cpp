/*
 * Opens the card's reservation, validates it, steps its state back and returns from a group member
 * to its principal. VALIDATION runs Steps::run inside one transaction: false has everything rolled
 * back, while true commits, even when the outcome is a refusal such as a missing field. These
 * routines share RESA's buffer, so VALIDATION and RETOUR_ETAT keep a copy of it before their
 * change and put it back after a rollback. Warnings raised by the validation steps wait until the
 * commit, then are replayed.
 */
#include "reservation/card/validation.h"

#include <string>
#include <utility>

#include "data/globals.h"
#include "data/tables.h"
#include "platform/core/clock.h"
#include "platform/core/errors.h"
#include "platform/core/text.h"
#include "platform/tables/transaction.h"
#include "reservation/arrival/arrival.h"
#include "reservation/card/lookups.h"
#include "reservation/card/rows.h"
#include "reservation/card/stay_details.h"
#include "reservation/card/stored_record.h"
#include "reservation/pricing/charges.h"
#include "reservation/pricing/deferred_warnings.h"

namespace reservation::card {

using data::Tables;
using platform::core::Decimal;
using platform::core::trim;
using platform::tables::Transaction;

namespace {

bool blank(std::string_view s) { return trim(s).empty(); }

// A change given up: the reservation's buffer as it was before it, the card refreshed, and the
// failure in French with the table's own text.
void reportFailure(KeptReservation& before, CardHost& host, std::string_view what) {
  // The error text is taken before the restore and the refresh, whose own table work could replace
  // it.
  const std::string text = std::string(what) + " : " + platform::core::errorText();
  before.putBack();
  host.refresh();
  host.message(text);
}

bool hasPayments(Tables& t, uint32_t resa) {
  auto& prg = t.PRE_REGL2;
  prg.clearBuffer();
  prg.rec.NUM_RESA = resa;
  return prg.get(prg.KeyNUM_RESA);
}

// The reservation or one of the members deleted with it holds payment rows.
bool holdsPayments(Tables& t, uint32_t resa) {
  // The members are walked through RESA2, so the reservation in RESA's buffer stays in place.
  if (hasPayments(t, resa)) return true;
  bool found = false;
  walkRows(t.RESA2, t.RESA2.KeyNUM_RESA_PRINCIPALE, &data::ResaRecord::NUM_RESA_PRINCIPALE, resa, [&] {
    // Answering false stops the walk at the first payment found; the walk's own result is
    // therefore ignored and `found` carries the answer.
    found = hasPayments(t, t.RESA2.rec.NUM_RESA);
    return !found;
  });
  return found;
}

// Deletes every row of `table` whose field equals `value`.
template <class T, class K, class Field>
bool removeRows(T& table, K key, Field field, uint32_t value) {
  return walkRows(table, key, field, value, [&] { return table.remove(); });
}

// The reservation with its rooming lines, members and charge lines (its payments: none, the
// callers refuse a reservation holding some).
bool deleteReservation(Tables& t) {
  // Dependent rows go first and the reservation last. The chain stops at the first failure and may
  // leave some rows removed, so this must run inside a transaction that the caller rolls back.
  const uint32_t resa = t.RESA.rec.NUM_RESA;
  return removeRows(t.ROOMING2, t.ROOMING2.KeyNUM_RESA, &data::RoomingRecord::NUM_RESA, resa) &&
         removeRows(t.RESA2, t.RESA2.KeyNUM_RESA_PRINCIPALE, &data::ResaRecord::NUM_RESA_PRINCIPALE, resa) &&
         removeRows(t.PRESTATIONS2, t.PRESTATIONS2.KeyRESA, &data::PrestationsRecord::NUM_RESA, resa) &&
         t.RESA.remove();
}

// The amounts of the stay; the lines dated on or after the departure day are dated on it.
bool storeAmounts(Tables& t) {
  auto& res = t.RESA.rec;
  Decimal due = 0;
  bool ok =
      walkRows(t.PRESTATIONS2, t.PRESTATIONS2.KeyRESA, &data::PrestationsRecord::NUM_RESA, res.NUM_RESA, [&] {
        auto& pre = t.PRESTATIONS2.rec;
        due += pre.MONTANT_ARTICLE.value();
        // With departure day 110, a line dated 112 is moved to 110 and one already on 110 is not
        // rewritten.
        if (pre.DATE > res.DATE_FIN) {
          pre.DATE = res.DATE_FIN.v;
          return t.PRESTATIONS2.put();
        }
        return true;
      });
  // This type rounds to two places at each addition, the same way the card's payment total does.
  platform::tables::DecimalField<5, 2> received{};
  ok =
      ok && walkRows(t.PRE_REGL2, t.PRE_REGL2.KeyNUM_RESA, &data::PreReglRecord::NUM_RESA, res.NUM_RESA, [&] {
        received += t.PRE_REGL2.rec.MONTANT_RECU.value();
        return true;
      });
  res.MT_DU = due;
  res.MT_RECU = received.value();
  // Computed from the two stored fields, so that the three amounts written agree with each other.
  res.MT_SOLDE = res.MT_DU.value() - res.MT_RECU.value();
  return ok && t.RESA.put();
}

// The first mandatory field missing of a new reservation, empty when none: those of the
// arrival, then the deadline of a deposit asked.
std::string firstMissing(const data::ResaRecord& res, const CardState& card) {
  std::string field = arrival::firstMissingField(res, {std::string(card.TITRE_CLIENT.view()),
                                                       std::string(card.TYPE_DE_CLIENT.view()),
                                                       std::string(card.PAYS_CLIENT.view())});
  // The deposit deadline is looked at once the arrival's own fields are complete, and one field is
  // reported at a time.
  if (field.empty() && !res.MONTANT_ARRHES.isZero() && res.DATE_LIMITE_ARRHES == 0)
    field = "RES:DATE_LIMITE_ARRHES";
  return field;
}

bool removePassThroughClient(Tables& t) {
  // A missing row counts as success, as there is nothing to remove.
  if (!clientExists(t, kPassThroughClient)) return true;
  return t.CLIENTS.remove();
}

void fillCountry(Tables& t, std::string_view code) {
  t.CLIENTS.rec.CODE_PAYS = code;
  // An unknown or empty code is still stored, with an empty label, so a label from a previous
  // country cannot remain beside it.
  const std::string label = countryExists(t, code) ? std::string(t.PAYS.rec.LIBELLE.view()) : std::string();
  t.CLIENTS.rec.PAYS = label;
}

// Step 8: the principal and the billing client written or created; the reservation names them.
bool writeClients(Tables& t, CardState& card) {
  auto& res = t.RESA.rec;
  auto& cli = t.CLIENTS;
  // A field left empty on the card keeps what the client file holds: the card may have been
  // filled from a client whose every field it does not carry.
  auto principalFields = [&](bool withEmail) {
    auto keep = [](auto& stored, std::string_view typed) {
      if (!blank(typed)) stored = typed;
    };
    keep(cli.rec.TITRE, card.TITRE_CLIENT.view());
    keep(cli.rec.TYPE_TARIF, card.TYPE_DE_CLIENT.view());
    if (!blank(card.PAYS_CLIENT.view())) fillCountry(t, card.PAYS_CLIENT);
    keep(cli.rec.NOM_CLI, res.NOM_CLIENT.view());
    keep(cli.rec.NOM2_CLI, card.PRENOM_CLIENT.view());
    keep(cli.rec.TEL, card.TEL_CLIENT.view());
    keep(cli.rec.FAX, card.FAX_CLIENT.view());
    if (withEmail) keep(cli.rec.EMAIL, card.EMAIL.view());
  };
  // Stays 0 when the reservation names a client whose row no longer exists, or when no number is
  // given and the title or name is blank. The reservation then ends up with no client number
  // instead of one that leads nowhere.
  uint32_t principal = 0;
  if (res.NUM_CLIENT != 0 && clientExists(t, res.NUM_CLIENT)) {
    principalFields(true);
    if (!cli.put()) return false;
    principal = res.NUM_CLIENT;
  } else if (res.NUM_CLIENT == 0 && !blank(card.TITRE_CLIENT) && !blank(res.NOM_CLIENT)) {
    cli.clearBuffer();
    principalFields(false);
    if (!addNewClient(t, principal)) return false;
  }
  uint32_t billing = 0;
  // If the billing client is also the principal, this reads back the row just written, so the
  // billing title and name are the ones that remain in it.
  if (res.NUM_CLIENT_FACT != 0 && clientExists(t, res.NUM_CLIENT_FACT)) {
    cli.rec.TITRE = card.TITRE_CLIENT_FACT;
    cli.rec.NOM_CLI = res.NOM_CLIENT_FACT.view();
    if (!cli.put()) return false;
    billing = res.NUM_CLIENT_FACT;
  } else if (res.NUM_CLIENT_FACT == 0 && !blank(card.TITRE_CLIENT_FACT) && !blank(res.NOM_CLIENT_FACT)) {
    cli.clearBuffer();
    cli.rec.TITRE = card.TITRE_CLIENT_FACT;
    // The card holds a single tariff type and country, those of the principal, and a new billing
    // client takes them too.
    cli.rec.TYPE_TARIF = card.TYPE_DE_CLIENT;
    fillCountry(t, card.PAYS_CLIENT);
    cli.rec.NOM_CLI = res.NOM_CLIENT_FACT.view();
    if (!addNewClient(t, billing)) return false;
  }
  // Set after both clients are written, so a failure leaves the numbers alone. They are changed in
  // the buffer here and reach the table with the RESA write that follows in Steps::run.
  res.NUM_CLIENT = principal;
  res.NUM_CLIENT_FACT = billing;
  return true;
}

// Step 9: the day the stay is billed for.
void storeDepartureDay(data::ResaRecord& res) {
  // With the flag set, arrival 100 and departure 103 give day 102. A stay that arrives and leaves
  // the same day has no earlier day to take, and DATE_DEPART keeps its value.
  if (res.DEPART_LA_VEILLE == 0) res.DATE_DEPART = res.DATE_FIN.v;
  else if (res.DATE_DEBUT < res.DATE_FIN) res.DATE_DEPART = res.DATE_FIN - 1;
}

// Step 10: a billed stay that leaves today or later leaves its room to be cleaned.
bool roomToClean(Tables& t) {
  const auto& res = t.RESA.rec;
  if (res.ETAT != 3 || res.NUM_CHAMBRE == 0 || res.DATE_FIN < platform::core::today()) return true;
  // The lookup also loads the whole room row that the write below puts back with its new status; a
  // room that no longer exists does not fail the validation.
  if (!roomExists(t, res.NUM_CHAMBRE)) return true;
  t.CHAMBRES.rec.DISPO_CHAMBRE = 2;
  return t.CHAMBRES.put();
}

// The validation's steps from the amounts on, inside its change.
struct Steps {
  // Holds what the steps share, plus the answer and refusal text that VALIDATION reads once the
  // transaction has ended. It takes the deferred host, so no warning box can open while the change
  // holds its locks.
  Tables& t;
  const data::Globals& g;
  CardState& card;
  DeferredWarnings& host;
  OverbookingRule& overbooking;
  GroupRules& group;
  ValidationAnswer answer;
  std::string refusal;

  bool run() {
    auto& res = t.RESA.rec;
    // Must come before the first write: storeAmounts puts the reservation, which would overwrite
    // another workstation's version.
    if (!storedUnchanged(t)) {
      answer.outcome = Validation::ChangedElsewhere;
      return false;
    }
    if (!storeAmounts(t)) return false;
    // A reservation without a room of its own takes its persons from the rooming list; a count of
    // 0 there keeps the number typed.
    if (res.NUM_CHAMBRE == 0) {
      if (card.LOC_ADULTES > 0) res.NB_ADULTES = static_cast<uint8_t>(card.LOC_ADULTES.v);
      if (card.LOC_ENFANTS > 0) res.NB_ENFANTS = static_cast<uint8_t>(card.LOC_ENFANTS.v);
    }
    const bool principal = res.NUM_RESA_PRINCIPALE == 0;
    if (principal && g.GLOBAL_NUM_RESA == 0) {
      answer.field = firstMissing(res, card);
      if (!answer.field.empty()) {
        // True is returned here, so the amounts stored above are committed although the clients,
        // the room and the group are not touched.
        answer.outcome = Validation::MissingField;
        return true;
      }
    }
    // The pass-through client is taken out before the clients are written, and each successful way
    // out below puts it back. A failure in between relies on the rollback to restore it.
    if (!removePassThroughClient(t)) return false;
    // A reservation with either date missing is deleted, not saved, unless it or one of its
    // members holds payments.
    if (res.DATE_DEBUT == 0 || res.DATE_FIN == 0) {
      if (holdsPayments(t, res.NUM_RESA)) {
        answer.outcome = Validation::KeptPayments;
        return rebuildPassThroughClient(t);
      }
      return deleteReservation(t) && rebuildPassThroughClient(t);
    }
    if (!writeClients(t, card)) return false;
    storeDepartureDay(res);
    // The second write of the reservation: it carries the client numbers and departure day set
    // just above, which storeAmounts could not yet include.
    if (!t.RESA.put() || !roomToClean(t)) return false;
    // The rule runs after the write, so the tables it reads already hold this stay. The search
    // starts 60 days before arrival, day 140 for an arrival on day 200, and members of a group are
    // not checked.
    if (principal && res.NUM_CHAMBRE != 0 &&
        !overbooking.allows(t, res.DATE_DEBUT - 60, res.DATE_FIN, res.NUM_CHAMBRE, res.NUM_RESA, refusal)) {
      // The refusal does not undo the stay: the transaction still commits, and what is skipped is
      // the group's update.
      answer.outcome = Validation::Overbooked;
      return rebuildPassThroughClient(t);
    }
    return MAJ_GROUPE(t, card, host, group) && rebuildPassThroughClient(t);
  }
};

}  // namespace

bool rebuildPassThroughClient(Tables& t) {
  auto& cli = t.CLIENTS;
  // An existing row is removed first, so the client comes back with the fixed values below and
  // nothing left from its earlier use.
  if (clientExists(t, kPassThroughClient) && !cli.remove()) return false;
  cli.clearBuffer();
  cli.rec.NUM_CLI = static_cast<int32_t>(kPassThroughClient);
  cli.rec.REF_CLI = "CA";
  cli.rec.TITRE = "*";
  cli.rec.NOM_CLI = "CAISSE";
  cli.rec.NOM2_CLI = "CAISSE";
  return cli.add();
}

bool MAJ_GROUPE(Tables& t, CardState& card, PricingHost& host, GroupRules& group) {
  const auto& res = t.RESA.rec;
  if (res.NUM_RESA_PRINCIPALE != 0) {
    auto& ro2 = t.ROOMING2;
    ro2.clearBuffer();
    // Rooming lines are filed under the principal's number, so a member finds its line by that
    // number and its own room. A member without such a line has nothing to update, which is not an
    // error.
    ro2.rec.NUM_RESA = res.NUM_RESA_PRINCIPALE;
    ro2.rec.NUM_CHAMBRE = res.NUM_CHAMBRE;
    if (ro2.get(ro2.KeyNUM_RESA_CHAMBRE)) {
      ro2.rec.NOM_CLIENT = res.NOM_CLIENT;
      ro2.rec.NB_ADULTE = res.NB_ADULTES.v;
      ro2.rec.NB_ENFANT = res.NB_ENFANTS.v;
      ro2.rec.NUM_CHAMBRE = res.NUM_CHAMBRE;
      ro2.put();
    }
    return true;
  }
  // The members are brought into line with the rooming list before the package is recalculated; a
  // failure here makes the validation roll back.
  if (!group.membersFollowRooming(t, card, host)) return false;
  RECALCUL_FORFAIT(t, host);
  return true;
}

// ------------------------------------------------------------------------------ Opening

Opening openCard(Tables& t, data::Globals& g, CardState& card, CardHost& host, GroupRules& group) {
  Opening out;
  // The settings and the establishment: their first record, when there is one.
  if (t.HOTEL.setStart(-1)) t.HOTEL.next();
  if (t.MAGASIN.setStart(-1)) t.MAGASIN.next();
  card.CHOIX = 1;
  g.MODE_SUPPLEMENTS = 0;
  if (g.GLOBAL_NUM_RESA != 0) {
    // A reservation that cannot be read ends the opening at once, before any client is loaded from
    // an empty buffer.
    if (!openReservation(t, g.GLOBAL_NUM_RESA)) {
      out.found = false;
      return out;
    }
  } else {
    out.creation = createReservation(t, g, card);
  }
  loadClients(t, card);
  auto& res = t.RESA.rec;
  // A package and a special price exclude each other; this changes the buffer, and nothing is
  // written at this point.
  if (!res.CODE_FORFAIT.empty()) res.TARIF_SPECIAL = 0;
  card.GROUPE_A_MEMBRES = groupHasMembers(t, res.NUM_RESA);
  if (res.NUM_RESA_PRINCIPALE == 0) group.markSupplements(t, card, true);
  if (res.ETAT == 2) arrival::IMPORT_TELEPHONE(t);
  // The package offer's own refresh of the card is left to the forced refresh that follows.
  struct OfferHost : DeferredWarnings {
    using DeferredWarnings::DeferredWarnings;
    void refresh() override {}
  } offer(host);
  LISTE_FORFAITS_RESA(t, offer);
  offer.replay();
  host.refresh();
  return out;
}

// ---------------------------------------------------------------------------- Validation

ValidationAnswer VALIDATION(Tables& t, const data::Globals& g, CardState& card, CardHost& host,
                            OverbookingRule& overbooking, GroupRules& group) {
  // Checked with the real host before the change begins, so the user is warned at once and nothing
  // has to be undone.
  if (CONTROLE_FERMETURE(t, host)) return {Validation::ClosedDays, {}};
  KeptReservation before(t);
  // A box opened during the change would keep its write locks until the user answered, so warnings
  // are collected here. If the change fails they are dropped and the failure message takes their
  // place.
  DeferredWarnings deferred(host);
  Steps steps{t, g, card, deferred, overbooking, group, {}, {}};
  bool ok = false;
  {
    // The payments take part too: the group's step changes members in a change of its own over
    // them, which nests only inside a change that holds all of its files.
    Transaction change({&t.RESA, &t.PRESTATIONS, &t.ROOMING, &t.CLIENTS, &t.CHAMBRES, &t.PRE_REGL});
    // The order matters: steps run in a started change, and a commit is tried when they all
    // answered true.
    ok = change.started() && steps.run() && change.commit();
    if (!ok) change.rollback();
  }
  if (!ok && steps.answer.outcome == Validation::ChangedElsewhere) {
    // The number to read again is taken from RESA's buffer, so the kept reservation goes back in
    // before the stored one is shown.
    before.putBack();
    showStoredReservation(t, host);
    return steps.answer;
  }
  if (!ok) {
    reportFailure(before, host, "La validation n'a pas pu être enregistrée");
    return {Validation::Failed, {}};
  }
  deferred.replay();
  // The change is already committed here, so these outcomes report on what was written and do not
  // cancel it.
  switch (steps.answer.outcome) {
    case Validation::MissingField: host.markMissing(steps.answer.field); break;
    case Validation::Overbooked: host.warn(steps.refusal); break;
    case Validation::KeptPayments: host.message(kKeptPayments); break;
    case Validation::Closed: host.close(); break;
    default: break;
  }
  return steps.answer;
}

// ------------------------------------------------------------------------------ Step back

bool isGeneratedLine(const data::PrestationsRecord& line, const data::HotelRecord& settings) {
  const std::string_view type = line.TYPE_PRESTA;
  if (type == "N" || type == "F" || type == "C" || type == "1" || type == "2" || type == "T") return true;
  const uint32_t article = line.CODE_ARTICLE;
  // An article setting left at 0 would otherwise match each line that has no article, and lines
  // typed by hand would count as generated.
  return article != 0 && (article == settings.TAXE_SEJOUR || article == settings.CODE_MINOR ||
                          article == settings.CODE_MAJOR);
}

namespace {

bool removeLinesWhere(Tables& t, auto&& which) {
  auto& pr2 = t.PRESTATIONS2;
  // A line that is not selected answers true to keep the walk going; a removal that fails answers
  // false and ends it.
  return walkRows(pr2, pr2.KeyRESA, &data::PrestationsRecord::NUM_RESA, t.RESA.rec.NUM_RESA,
                  [&] { return which(pr2.rec) ? pr2.remove() : true; });
}

bool sameArticle(const data::PrestationsRecord& line, uint32_t article) {
  return article != 0 && line.CODE_ARTICLE == article;
}

}  // namespace

bool dropUntypedReservation(Tables& t) {
  const auto& res = t.RESA.rec;
  // The reservation must have a number, no client name or number, and still be in state 0;
  // otherwise it is kept.
  if (res.NUM_RESA == 0 || !blank(res.NOM_CLIENT.view()) || res.NUM_CLIENT != 0 || res.ETAT != 0) return false;
  Transaction change({&t.RESA, &t.PRESTATIONS, &t.ROOMING});
  // Asked inside the change, so another workstation cannot add a payment or a member between these
  // checks and the deletion.
  if (!change.started() || !storedUnchanged(t) || holdsPayments(t, res.NUM_RESA) ||
      groupHasMembers(t, res.NUM_RESA) != 0)
    return false;
  if (deleteReservation(t) && change.commit()) return true;
  change.rollback();
  return false;
}

StepBack RETOUR_ETAT(Tables& t, CardHost& host) {
  auto& res = t.RESA.rec;
  // Copied because the switch below overwrites ETAT and a failure restores it, while the tests
  // after the change still need the state it started from.
  const uint8_t state = res.ETAT;
  if (state == 0) {
    // Going back from state 0 means deleting the reservation, which asks for a plain confirmation;
    // states 1 to 4 ask for the manager password.
    if (!host.confirm()) return StepBack::Refused;
    if (holdsPayments(t, res.NUM_RESA)) {
      host.message(kKeptPayments);
      return StepBack::KeptPayments;
    }
  } else if (state == 3 && res.TRANSFERT == 1) {
    // A transferred stay is turned away before the password is asked.
    return StepBack::Transferred;
  } else if (state > 4 || !host.confirmManagerPassword()) {
    return StepBack::Refused;
  }

  KeptReservation before(t);
  const auto& hot = t.HOTEL.rec;
  if (state == 2) host.showTab(4);  // "Facturation"
  bool ok = false, changedElsewhere = false;
  {
    Transaction change({&t.RESA, &t.PRESTATIONS, &t.ROOMING});
    ok = change.started();
    if (ok && !storedUnchanged(t)) ok = false, changedElsewhere = true;
    // The switch runs even when `ok` is already false: the fields are then changed in the buffer
    // alone, as each write is guarded by `ok`, and putBack undoes them.
    switch (state) {
      case 0: ok = ok && deleteReservation(t); break;
      case 1:
        res.TYPE_CONFIRMATION = 0;
        res.ETAT = 0;
        ok = ok && t.RESA.put();
        break;
      case 2:
        // The payments stay, the deposit's among them: the deposit stays received.
        res.ETAT = 1;
        res.ARRHES_CONSERVE = 0;
        ok = ok && removeLinesWhere(t, [&](const auto& line) { return isGeneratedLine(line, hot); }) &&
             t.RESA.put();
        break;
      case 3:
        res.ETAT = 2;
        // Removes the lines of the three articles named in the settings; other charges stay on the
        // bill.
        ok = ok && t.RESA.put() &&
             removeLinesWhere(t, [&](const auto& line) { return sameArticle(line, hot.TAXE_SEJOUR); }) &&
             removeLinesWhere(t, [&](const auto& line) {
               return sameArticle(line, hot.CODE_MINOR) || sameArticle(line, hot.CODE_MAJOR);
             });
        break;
      case 4:
        res.ETAT = 3;
        ok = ok && t.RESA.put();
        break;
    }
    ok = ok && change.commit();
    if (!ok) change.rollback();
  }
  if (changedElsewhere) {
    before.putBack();
    showStoredReservation(t, host);
    return StepBack::ChangedElsewhere;
  }
  if (!ok) {
    reportFailure(before, host, "Le retour à l'état précédent n'a pas pu être enregistré");
    return StepBack::Failed;
  }
  // The reservation no longer exists, so the card closes without a refresh.
  if (state == 0) {
    host.close();
    return StepBack::Deleted;
  }
  if (state == 2) {
    host.refresh();
    host.showTab(1);
  }
  return StepBack::Stepped;
}

// ---------------------------------------------------------------------------- R.Principale

BackToPrincipal RETOUR_PRINCIPALE(Tables& t, data::Globals& g, CardState& card, GroupRules& group) {
  BackToPrincipal out;
  auto& res = t.RESA.rec;
  // The member's amounts are saved before its principal is read, because openReservation clears
  // the buffer they are written from.
  res.MT_DU = card.TOTAL_DU.value();
  res.MT_RECU = card.TOTAL_RECU.value();
  res.MT_SOLDE = card.SOLDE.value();
  t.RESA.put();
  // Taken out of the buffer now, since opening the principal replaces the member's row that holds
  // this number.
  const uint32_t principal = res.NUM_RESA_PRINCIPALE;
  g.GLOBAL_NUM_RESA = principal;
  if (!openReservation(t, principal)) return out;
  out.found = true;
  // Emptied before loading, so that no detail of the member's client can remain on the principal's
  // card.
  for (auto* copy : {&card.TITRE_CLIENT, &card.TYPE_DE_CLIENT, &card.PAYS_CLIENT, &card.TITRE_CLIENT_FACT})
    *copy = "";
  card.PRENOM_CLIENT = "";
  card.TEL_CLIENT = "";
  card.FAX_CLIENT = "";
  card.EMAIL = "";
  loadClients(t, card);
  // From here `res` refers to the principal, as it is a reference to the buffer that was just
  // reloaded.
  card.GROUPE_A_MEMBRES = groupHasMembers(t, res.NUM_RESA);
  if (res.NUM_RESA_PRINCIPALE == 0) group.markSupplements(t, card, false);
  // Read before the reset below, so the group tab is asked for once and not again on the next
  // return.
  out.showGroupTab = g.MODE_SUPPLEMENTS == 1;
  g.MODE_SUPPLEMENTS = 0;
  return out;
}

}  // namespace reservation::card
