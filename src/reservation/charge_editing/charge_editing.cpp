#include "reservation/charge_editing/charge_editing.h"

#include <algorithm>

#include "data/tables.h"
#include "platform/core/clock.h"
#include "platform/core/errors.h"
#include "platform/core/text.h"
#include "platform/tables/transaction.h"
#include "reservation/card/lookups.h"
#include "reservation/pricing/charge_line.h"
#include "reservation/pricing/charges.h"

namespace reservation {
namespace {

using data::Tables;
using platform::tables::Transaction;
using Amount = platform::tables::DecimalField<5, 2>;

// RES:ETAT 3 billed, 4 cancelled: the charges are no longer edited.
bool closed(const data::ResaRecord& res) { return res.ETAT >= 3; }

// The selected line cannot be changed: the stay is billed, or the line is the copy of a line
// billed with the first part of a room change (history, counted nowhere).
bool locked(Tables& t) { return closed(t.RESA.rec) || isCopiedLine(t.PRESTATIONS.rec); }

bool handEntered(const data::PrestationsRecord& pre) {
  return platform::core::trim(pre.TYPE_PRESTA.view()).empty();
}

// The line is the room rent of the stay: its article is the billing article of the stay's room
// type, found with the line's room (a line entered by hand of that article included). A line
// whose article, room or room type is missing is not protected.
bool roomRent(Tables& t, const data::PrestationsRecord& pre) {
  const uint32_t article = pre.CODE_ARTICLE;
  if (article == 0) return false;
  if (!card::fetch(t.ARTICLES, t.ARTICLES.KEYCODE, [&](auto& r) { r.CODE = static_cast<int32_t>(article); }))
    return false;
  if (!card::roomExists(t, pre.NUM_CHAMBRE) || !card::roomTypeExists(t, t.RESA.rec.TYPE_CHAMBRE.view()))
    return false;
  const uint32_t billed = t.TYPE_CHAMBRE.rec.ARTICLE_FACTURATION;
  return billed != 0 && billed == article;
}

// The selected line is a line of the reservation on the card (the card's list is limited to
// it; a buffer left on another reservation's line is not written).
bool lineOfTheCard(Tables& t, ChargeEditingHost& host) {
  return host.card().NB_PRESTATIONS != 0 && t.PRESTATIONS.rec.NUM_RESA == t.RESA.rec.NUM_RESA;
}

// Writes the selected line; on failure the host is told, the buffer is as it was.
EditEnd writeLine(Tables& t, ChargeEditingHost& host, const data::PrestationsRecord& before) {
  if (!t.PRESTATIONS.put()) {
    t.PRESTATIONS.rec = before;
    host.message(platform::core::withErrorText(kLineNotWritten));
    host.refresh();
    return EditEnd::NotWritten;
  }
  host.refresh();
  return EditEnd::Done;
}

}  // namespace

void voirPrestations(Tables& t, ChargeEditingHost& host) {
  GENERE_PRESTATIONS_FORFAIT(t, host);
  host.showCharges(t.RESA.rec.NUM_RESA);
  host.refresh();
  EFFACE_PRESTATIONS_RESA(t);
}

Decimal chargesTotal(Tables& t, uint32_t resa) {
  Amount total{};
  auto& pr2 = t.PRESTATIONS2;
  pr2.rec.NUM_RESA = resa;
  if (pr2.set(pr2.KeyRESA))
    while (pr2.next() && pr2.rec.NUM_RESA == resa) total = total.value() + pr2.rec.MONTANT_ARTICLE.value();
  return total.value();
}

EditEnd modifierTarif(Tables& t, ChargeEditingHost& host) {
  if (locked(t)) {
    host.beep();
    return EditEnd::Refused;
  }
  if (!lineOfTheCard(t, host)) return EditEnd::Refused;
  const data::PrestationsRecord before = t.PRESTATIONS.rec;
  t.PRESTATIONS.rec.MONTANT_ARTICLE = host.askTariff(before.MONTANT_ARTICLE.value());
  return writeLine(t, host, before);
}

void modifierFacturation(Tables& t, ChargeEditingHost& host) {
  if (t.RESA.rec.ETAT == 2) REGENERE_PRESTATIONS_SEJOUR(t, host);
}

bool addMarkedArticles(Tables& t, const ArticleMarks& marks, bool dated, int* added) {
  auto& art = t.ARTICLES;
  auto& pre = t.PRESTATIONS;
  const auto& res = t.RESA.rec;
  const DayNumber today = platform::core::today();
  Transaction change({&pre});
  if (!change.started()) return false;
  int count = 0;
  bool ok = true;
  if (art.setStart(-1)) {
    while (ok && art.next()) {
      if (!marks.contains(art.rec.CODE)) continue;
      const std::string label(platform::core::trimRight(art.rec.DESI.view()));
      startChargeLine(pre.rec, res,
                      {res.NUM_CLIENT, res.NUM_CHAMBRE, static_cast<uint32_t>(art.rec.CODE), "", label, ""},
                      LineDate::Now);
      pre.rec.QT_ARTICLE = 1;
      pre.rec.MONTANT_ARTICLE = art.rec.P_VENTE_TTC.value();
      pre.rec.DATE_TIC = dated ? today : 0;
      ok = pre.add();
      ++count;
    }
  }
  if (!ok || !change.commit()) {
    change.rollback();
    return false;
  }
  if (added != nullptr) *added = count;
  return true;
}

EditEnd ajouterArticle(Tables& t, ChargeEditingHost& host) {
  if (closed(t.RESA.rec)) {
    host.beep();
    return EditEnd::Refused;
  }
  ArticleMarks marks;
  const bool picked = host.pickArticles(marks);
  host.refresh();
  if (!picked) return EditEnd::Refused;
  const bool ok = addMarkedArticles(t, marks, host.ticketsDated());
  if (!ok) host.message(platform::core::withErrorText(kArticlesNotWritten));
  host.refresh();
  host.scrollChargesToEnd();
  return ok ? EditEnd::Done : EditEnd::NotWritten;
}

EditEnd supprimerArticle(Tables& t, ChargeEditingHost& host) {
  const auto& pre = t.PRESTATIONS.rec;
  if (locked(t) || !handEntered(pre)) {
    host.beep();
    return EditEnd::Refused;
  }
  if (host.card().NB_PRESTATIONS == 0) return EditEnd::Refused;
  if (!host.confirm()) return EditEnd::Refused;
  if (pre.NUM_RESA != t.RESA.rec.NUM_RESA || !pre.CODE_FORFAIT.empty()) return EditEnd::Refused;
  if (roomRent(t, pre)) return EditEnd::Refused;  // the room charge stays
  if (!t.PRESTATIONS.remove()) {
    host.message(platform::core::withErrorText(kLineNotWritten));
    host.refresh();
    return EditEnd::NotWritten;
  }
  host.refresh();
  return EditEnd::Done;
}

EditEnd modifierDate(Tables& t, ChargeEditingHost& host) {
  if (locked(t)) {
    host.beep();
    return EditEnd::Refused;
  }
  if (!lineOfTheCard(t, host)) return EditEnd::Refused;
  const data::PrestationsRecord before = t.PRESTATIONS.rec;
  t.PRESTATIONS.rec.DATE = host.askDate(before.DATE);
  return writeLine(t, host, before);
}

EditEnd multiplierQuantite(Tables& t, ChargeEditingHost& host) {
  auto& pre = t.PRESTATIONS.rec;
  if (locked(t) || !handEntered(pre)) {
    host.beep();
    return EditEnd::Refused;
  }
  if (!lineOfTheCard(t, host)) return EditEnd::Refused;
  const uint32_t by = host.askMultiplier();
  if (by == 0) return EditEnd::Refused;
  const data::PrestationsRecord before = pre;
  // The unit price is stored with two places first, as the line's amount is.
  Amount unit{};
  unit = pre.MONTANT_ARTICLE.value() / Decimal(pre.QT_ARTICLE.v);
  pre.QT_ARTICLE = pre.QT_ARTICLE * by;
  pre.MONTANT_ARTICLE = unit.value() * Decimal(pre.QT_ARTICLE.v);
  return writeLine(t, host, before);
}

EditEnd facturerUnArticle(Tables& t, ChargeEditingHost& host) {
  const auto& res = t.RESA.rec;
  auto& pre = t.PRESTATIONS.rec;
  if (locked(t)) {
    host.beep();
    return EditEnd::Refused;
  }
  if (!host.confirm()) return EditEnd::Refused;
  const CardState& card = host.card();
  if (!card.TOTAL_RECU.isZero() || res.NUM_RESA_PRINCIPALE != 0 || card.NB_PRESTATIONS == 0 ||
      pre.NUM_RESA != res.NUM_RESA || !pre.CODE_FORFAIT.empty())
    return EditEnd::Refused;
  // The room rent stays with its stay, generated or entered by hand.
  if (isRoomLine(pre) || roomRent(t, pre)) return EditEnd::Refused;
  const uint32_t other = host.chooseStay();
  if (other == 0 || other == res.NUM_RESA) return EditEnd::Refused;
  const data::PrestationsRecord before = pre;
  pre.NUM_RESA = other;
  return writeLine(t, host, before);
}

void applyChildren(data::ResaRecord& res, const ChildrenBands& b) {
  res.NB_ENF_GRATUIT = b.free;
  res.NB_ENF_AGE1 = b.band1;
  res.NB_ENF_AGE2 = b.band2;
  res.NB_ENFANTS = static_cast<uint8_t>(std::min(255, b.free + b.band1 + b.band2));
}

}  // namespace reservation
