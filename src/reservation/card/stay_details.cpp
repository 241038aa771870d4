/*
 * Applies the rule of each accepted field to the reservation held in RESA's buffer, then runs the
 * checks and pricing routines on the updated values. Dates and nights are brought into line first,
 * because the closed-day check reads them from that buffer. The lookups leave their row in the
 * table's own buffer, where the next step reads it, so a lookup must come before the use of its
 * row. The room rule writes charge lines in its own transaction, while the departure and client
 * type rules write the reservation directly.
 */
#include "reservation/card/stay_details.h"

#include <algorithm>

#include "data/tables.h"
#include "platform/tables/transaction.h"
#include "reservation/card/lookups.h"
#include "reservation/card/validation.h"
#include "reservation/pricing/charges.h"

namespace reservation::card {

using data::Tables;

bool hotelClosedBetween(Tables& t, DayNumber arrival, DayNumber departure) {
  auto& fem = t.FERME;
  fem.clearBuffer();
  fem.rec.DATE = arrival;
  if (!fem.set(fem.KEY_DATE)) return false;
  while (fem.next()) {
    // Both ends count: for a stay from day 100 to day 103, a row for 103 is a closed day and one
    // for 104 ends the walk.
    if (fem.rec.DATE > departure) return false;
    if (fem.rec.DATE >= arrival) return true;
  }
  return false;
}

bool CONTROLE_FERMETURE(Tables& t, PricingHost& host) {
  if (!hotelClosedBetween(t, t.RESA.rec.DATE_DEBUT, t.RESA.rec.DATE_FIN)) return false;
  host.warn(kHotelClosed);
  return true;
}

void nightsFromDates(data::ResaRecord& res) {
  // Raising the departure first keeps the unsigned night count from wrapping: arrival 120 with
  // departure 118 becomes departure 120 and 0 nights.
  if (res.DATE_DEBUT > res.DATE_FIN) res.DATE_FIN = res.DATE_DEBUT.v;
  res.NOMBRE_NUIT = static_cast<uint32_t>(res.DATE_FIN - res.DATE_DEBUT);
}

bool nightsAccepted(Tables& t, PricingHost& host) {
  auto& res = t.RESA.rec;
  // Without an arrival date there is nothing to count from, so the departure is left alone;
  // arrival 100 with 3 nights gives 103.
  if (res.DATE_DEBUT != 0) res.DATE_FIN = res.DATE_DEBUT + static_cast<DayNumber>(res.NOMBRE_NUIT.v);
  if (CONTROLE_FERMETURE(t, host)) return true;
  CONTROLE_DUREE_LOCATION(t, host);
  return false;
}

bool arrivalAccepted(Tables& t, PricingHost& host) {
  nightsFromDates(t.RESA.rec);
  if (CONTROLE_FERMETURE(t, host)) return true;
  LISTE_FORFAITS_RESA(t, host);
  return false;
}

bool departureAccepted(Tables& t, PricingHost& host) {
  nightsFromDates(t.RESA.rec);
  // Written before the closed-day check, so the new dates go to the table even when the warning
  // ends the handling.
  t.RESA.put();
  if (CONTROLE_FERMETURE(t, host)) return true;
  CONTROLE_DUREE_LOCATION(t, host);
  LISTE_FORFAITS_RESA(t, host);
  return false;
}

bool adultsAccepted(Tables& t, PricingHost& host) {
  const auto& res = t.RESA.rec;
  if (res.NUM_RESA_PRINCIPALE != 0 || !roomExists(t, res.NUM_CHAMBRE) || !roomTypeExists(t, res.TYPE_CHAMBRE))
    return false;
  // Reads the type row the lookup above has just loaded: one single and one double bed sleep 3, so
  // a fourth adult warns.
  if (res.NB_ADULTES <= capacity(t.TYPE_CHAMBRE.rec)) return false;
  host.warn(kTooManyPersons);
  return true;
}

void childrenAccepted(data::ResaRecord& res) {
  res.NB_ENF_GRATUIT = 0;
  res.NB_ENF_AGE1 = 0;
  res.NB_ENF_AGE2 = 0;
}

void childrenFromBands(data::ResaRecord& res, uint8_t free, uint8_t band1, uint8_t band2) {
  res.NB_ENF_GRATUIT = free;
  res.NB_ENF_AGE1 = band1;
  res.NB_ENF_AGE2 = band2;
  res.NB_ENFANTS = static_cast<uint8_t>(free + band1 + band2);
}

void roomTypeAccepted(Tables& t, PricingHost& host) {
  LISTE_FORFAITS_RESA(t, host);
  auto& res = t.RESA.rec;
  if (res.ETAT < 2) res.NB_ADULTES = roomTypeExists(t, res.TYPE_CHAMBRE) ? capacity(t.TYPE_CHAMBRE.rec) : 0;
  CONTROLE_DUREE_LOCATION(t, host);
  if (res.ETAT == 2) REGENERE_PRESTATIONS_SEJOUR(t, host);
}

bool roomAccepted(Tables& t, uint32_t previousRoom) {
  const auto& res = t.RESA.rec;
  if (previousRoom == res.NUM_CHAMBRE) return true;
  platform::tables::Transaction change({&t.PRESTATIONS});
  if (!change.started()) return false;
  auto& pre = t.PRESTATIONS2;
  pre.clearBuffer();
  pre.rec.NUM_RESA = res.NUM_RESA;
  bool ok = true;
  if (pre.set(pre.KeyRESA))
    while (ok && pre.next() && pre.rec.NUM_RESA == res.NUM_RESA)
      if (pre.rec.NUM_CHAMBRE == previousRoom) {
        pre.rec.NUM_CHAMBRE = res.NUM_CHAMBRE;
        ok = pre.put();
      }
  // A failed write ends the walk and skips the commit; a stay with no line on the previous room
  // commits with nothing changed and answers true.
  if (ok && change.commit()) return true;
  change.rollback();
  return false;
}

void packageBillingClient(Tables& t, CardState& card) {
  auto& res = t.RESA.rec;
  if (!packageExists(t, res.CODE_FORFAIT)) return;
  const uint32_t client = t.FORFAIT.rec.CLIENT_DEF;
  if (client > 0) {
    // A default client whose row does not exist leaves the billing fields as they were; it does
    // not fall back to the reservation's own client.
    if (!clientExists(t, client)) return;
    res.NUM_CLIENT_FACT = client;
    res.NOM_CLIENT_FACT = t.CLIENTS.rec.NOM_CLI.view();
    card.TITRE_CLIENT_FACT = t.CLIENTS.rec.TITRE;
    return;
  }
  res.NUM_CLIENT_FACT = res.NUM_CLIENT.v;
  res.NOM_CLIENT_FACT = res.NOM_CLIENT;
  card.TITRE_CLIENT_FACT = card.TITRE_CLIENT;
}

bool clientTypeAccepted(Tables& t, CardState& card, PricingHost& host, ClientRules& clients) {
  clients.MAJ_CLIENT_RESA(t, card);
  bool focusPackage = false;
  auto& res = t.RESA.rec;
  if (clientTypeExists(t, card.TYPE_DE_CLIENT)) {
    res.CODE_FORFAIT = t.TYPE_CLIENT.rec.CODE_FORFAIT;
    // An unknown client type never gets here and keeps the current package, whereas a known type
    // without one empties it.
    if (res.CODE_FORFAIT.empty()) {
      focusPackage = true;
    } else {
      applyPackageMessage(t);
      packageBillingClient(t, card);
    }
  }
  t.RESA.put();
  host.refresh();
  return focusPackage;
}

void packageAccepted(Tables& t, CardState& card, PricingHost& host, ClientRules& clients) {
  auto& res = t.RESA.rec;
  if (roomTypeExists(t, res.TYPE_CHAMBRE) && !res.CODE_FORFAIT.empty()) {
    packageBillingClient(t, card);
    host.refresh();
  }
  applyPackageMessage(t);
  clients.MAJ_CLIENT_RESA(t, card);
  res.TARIF_SPECIAL = 0;
  if (res.ETAT == 2) REGENERE_PRESTATIONS_SEJOUR(t, host);
}

}  // namespace reservation::card
