/*
 * Decides whether a reservation may become a stay, writes that change, and later turns telephone
 * records into charge lines. The checks are pure and write nothing; the other two routines take
 * their input from the record buffers, so the right reservation must be loaded before they run.
 * Writes go through transactions, and a failed step skips the ones after it. The state ARRIVEE
 * stores, ETAT 2, is the one IMPORT_TELEPHONE requires before it looks for calls.
 */
#include "reservation/arrival/arrival.h"

#include <charconv>
#include <string>
#include <vector>

#include "data/tables.h"
#include "platform/core/clock.h"
#include "platform/core/errors.h"
#include "platform/core/text.h"
#include "platform/tables/transaction.h"
#include "reservation/card/stored_record.h"
#include "reservation/pricing/charge_line.h"
#include "reservation/pricing/charges.h"
#include "reservation/pricing/deferred_warnings.h"

namespace reservation::arrival {
namespace {

using data::Tables;
using platform::tables::Transaction;

bool blank(std::string_view s) { return platform::core::trim(s).empty(); }

// Scans through PRESTATIONS2 rather than PRESTATIONS, so the buffer the charge lines are written
// from is not touched. Lines that are not generated ones do not count.
bool hasGeneratedLines(Tables& t) {
  auto& pre = t.PRESTATIONS2;
  const uint32_t resa = t.RESA.rec.NUM_RESA;
  pre.clearBuffer();
  pre.rec.NUM_RESA = resa;
  if (!pre.set(pre.KeyRESA)) return false;
  // Rows come in reservation order, so the first row of another reservation ends the scan.
  while (pre.next() && pre.rec.NUM_RESA == resa)
    if (isGeneratedLine(pre.rec)) return true;
  return false;
}

// Guards substr, which throws when the start lies past the end; a short text gives a short or
// empty piece.
std::string chars(std::string_view s, size_t from, size_t n) {
  return from >= s.size() ? std::string() : std::string(s.substr(from, n));
}

}  // namespace

std::string firstMissingField(const data::ResaRecord& res, const CardClientFields& card) {
  // The order of the rows is the order of reporting: with both the departure date and the country
  // absent, RES:DATE_FIN is answered.
  const std::pair<bool, const char*> mandatory[] = {
      {res.DATE_DEBUT != 0, "RES:DATE_DEBUT"},    {res.DATE_FIN != 0, "RES:DATE_FIN"},
      {res.NB_ADULTES != 0, "RES:NB_ADULTES"},    {!blank(card.title), "TITRE_CLIENT"},
      {!blank(res.NOM_CLIENT), "RES:NOM_CLIENT"}, {!blank(card.tariffType), "TYPE_DE_CLIENT"},
      {!blank(card.country), "PAYS_CLIENT"},
  };
  for (const auto& [present, field] : mandatory)
    if (!present) return field;
  return {};
}

ArrivalVerdict checkArrival(const data::ResaRecord& res, const CardClientFields& card, DayNumber today) {
  if (std::string field = firstMissingField(res, card); !field.empty())
    return {ArrivalCheck::MissingField, field};
  // Runs after the mandatory fields, so DATE_DEBUT is known to be non-zero here. Arriving on the
  // very day passes.
  if (today < res.DATE_DEBUT) return {ArrivalCheck::TooEarly, {}};
  if (!res.MONTANT_ARRHES.isZero() && res.ARRHES_RECU == 0) return {ArrivalCheck::DepositNotReceived, {}};
  return {};
}

bool ARRIVEE(Tables& t, PricingHost& host) {
  // Must be taken before ETAT is altered below, since putBack restores the buffer from it on
  // failure.
  card::KeptReservation before(t);
  DeferredWarnings card(host);
  Transaction change({&t.RESA, &t.PRESTATIONS});
  if (!change.started()) return false;
  // Another station may have let the guests in, billed or deleted the stay since the card read it.
  const bool unchanged = card::storedUnchanged(t);
  if (!unchanged) platform::core::setError(platform::core::Err::RecordChanged);
  t.RESA.rec.ETAT = 2;
  // A stay found changed is never put: the short circuit leaves ok false, and the failure branch
  // undoes the ETAT set in the buffer.
  bool ok = unchanged && t.RESA.put();
  if (ok && !hasGeneratedLines(t)) GENERE_PRESTATIONS_SEJOUR(t, card, /*evenWithLines=*/true);
  if (ok) {
    // The balances are read only after this refresh, so that they count the lines just generated;
    // a second put then stores them.
    card.refresh();
    const StayBalances b = card.balances();
    t.RESA.rec.MT_DU = b.due;
    t.RESA.rec.MT_RECU = b.received;
    t.RESA.rec.MT_SOLDE = b.balance;
    ok = t.RESA.put();
  }
  if (!ok || !change.commit()) {
    // Saved before the rollback and the restore, whose own table operations could replace the
    // error code the caller needs.
    const auto failure = platform::core::errorCode();
    change.rollback();
    before.putBack();
    platform::core::setError(failure == platform::core::Err::None ? platform::core::Err::TransactionFailed
                                                                  : failure);
    if (failure != platform::core::Err::RecordChanged) host.refresh();
    return false;
  }
  card.replay();
  return true;
}

// Only trailing blanks are trimmed, because the pieces are cut by position: " 93005" gives "
// 9:30:05".
std::string callLabel(std::string_view timeText, std::string_view duration) {
  const std::string_view time = platform::core::trimRight(timeText);
  std::string label = "Téléphone à " + chars(time, 0, 2) + ":" + chars(time, 2, 2) + ":" + chars(time, 4, 2) +
                      " , durée : " + std::string(platform::core::trimRight(duration));
  return label;
}

int IMPORT_TELEPHONE(Tables& t) {
  const auto& res = t.RESA.rec;
  if (res.ETAT != 2 || res.NUM_CHAMBRE == 0) return 0;
  t.CHAMBRES.clearBuffer();
  t.CHAMBRES.rec.NUM_CHAMBRE = res.NUM_CHAMBRE;
  if (!t.CHAMBRES.get(t.CHAMBRES.KeyNUM_CHAMBRE)) return 0;
  const std::string_view posteText = platform::core::trim(t.CHAMBRES.rec.POSTE.view());
  uint32_t extension = 0;
  // Reads the leading digits only: "12A" gives 12, while text without leading digits or too large
  // a number leaves 0 and nothing is imported.
  std::from_chars(posteText.data(), posteText.data() + posteText.size(), extension);
  if (extension == 0) return 0;

  // The calls of the stay, by record number: they are moved one at a time.
  std::vector<long long> calls;
  auto& sta = t.STANDARD;
  sta.clearBuffer();
  sta.rec.POSTE = extension;
  if (!sta.set(sta.KeyPOSTE)) return 0;
  // Positions are gathered first because removing rows during the scan would disturb it.
  while (sta.next() && sta.rec.POSTE == extension)
    if (sta.rec.DATE >= res.DATE_DEBUT && sta.rec.DATE <= res.DATE_FIN) calls.push_back(sta.position());

  const uint32_t article = t.HOTEL.rec.CODE_ART_TEL;
  int imported = 0;
  for (long long call : calls) {
    t.ARTICLES.clearBuffer();
    t.ARTICLES.rec.CODE = static_cast<int32_t>(article);
    if (article == 0 || !t.ARTICLES.get(t.ARTICLES.KEYCODE)) break;  // the calls wait for the article
    Transaction move({&t.PRESTATIONS, &t.STANDARD});
    if (!move.started()) break;
    // Read again inside the change: another workstation may have moved it meanwhile.
    if (!sta.getPosition(call) || sta.rec.POSTE != extension) continue;
    auto& pre = t.PRESTATIONS;
    pre.clearBuffer();
    pre.rec.NUM_CLI = res.NUM_CLIENT;
    pre.rec.NUM_CHAMBRE = res.NUM_CHAMBRE;
    pre.rec.NUM_RESA = res.NUM_RESA;
    pre.rec.DATE = sta.rec.DATE;
    pre.rec.CODE_ARTICLE = article;
    pre.rec.DESI_ARTICLE = callLabel(sta.rec.HEURE.view(), sta.rec.TEMP.view());
    pre.rec.QT_ARTICLE = 1;
    pre.rec.MONTANT_ARTICLE = sta.rec.TARIF.value();
    pre.rec.HEURE_TIC = platform::core::clockNow();
    // A call counts only when the line is added, its record removed and both committed.
    if (pre.add() && sta.remove() && move.commit()) ++imported;
  }
  return imported;
}

}  // namespace reservation::arrival
