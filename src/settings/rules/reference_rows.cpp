/*
 * Adds rows to the settings window's reference tables and answers questions about packages. The
 * marked articles go through one transaction that covers both the marks and the new rows, with one
 * target table picked from the three. The other functions each make a single add or a read-only
 * walk. They work in the shared table buffers, and only some of them put the buffer and walk back.
 */
#include "settings/rules/reference_rows.h"

#include <set>
#include <vector>

#include "platform/core/text.h"
#include "platform/tables/file_registry.h"
#include "platform/tables/transaction.h"

namespace settings {

namespace tables = platform::tables;
using platform::core::trimRight;

namespace {

// The codes of the articles the group holds already.
std::set<uint32_t> groupArticles(data::Tables& t, std::string_view group) {
  // Positions on the group with the article code left blank, then reads until the group changes.
  // This moves LG_GRART's buffer and walk, which addMarkedArticles saves beforehand.
  std::set<uint32_t> out;
  auto& lgg = t.LG_GRART;
  lgg.clearBuffer();
  lgg.rec.CODE_GROUPE = group;
  if (lgg.set(lgg.KeyCODE))
    while (lgg.next() && lgg.rec.CODE_GROUPE == group) out.insert(lgg.rec.CODE_ART);
  return out;
}

}  // namespace

AddedRows addMarkedArticles(data::Tables& t, ArticleTarget target, std::string_view parentCode) {
  AddedRows r;
  auto& art = t.ARTICLES;
  tables::Table& rows = target == ArticleTarget::PackageLines         ? static_cast<tables::Table&>(t.LG_FORFAIT)
                        : target == ArticleTarget::ClientTypeArticles ? static_cast<tables::Table&>(t.LG_TYPE_CLIENT)
                                                                      : static_cast<tables::Table&>(t.LG_GRART);
  const auto keepRows = rows.saveState();
  // The marks and the rows in one change: all of them added, or none and the marks kept.
  tables::Transaction tx({&art, &rows}, 5);
  // Nothing has been read or moved yet, so there is no state to restore on this way out.
  if (!tx.started()) {
    r.ok = false;
    return r;
  }
  std::set<uint32_t> inGroup;
  if (target == ArticleTarget::GroupArticles) inGroup = groupArticles(t, parentCode);
  // The positions are gathered before anything is written, because getPosition and put in the next
  // loop would disturb a walk still under way on the same table.
  std::vector<long long> marked;
  if (art.setStart(-1))
    while (art.next())
      if (art.rec.TAG == 1) marked.push_back(art.position());
  for (long long pos : marked) {
    // An article that can no longer be read is passed over without failing the whole change.
    if (!art.getPosition(pos)) continue;
    // The mark goes before the group check below, so a skipped article is unmarked as well.
    art.rec.TAG = 0;
    if (!art.put()) {
      r.ok = false;
      break;
    }
    const uint32_t code = static_cast<uint32_t>(art.rec.CODE.v);
    const std::string desi(trimRight(art.rec.DESI.view()));
    rows.clearBuffer();
    switch (target) {
      case ArticleTarget::PackageLines: {
        auto& l = t.LG_FORFAIT.rec;
        l.CODE_FORFAIT = parentCode;
        l.CODE_ART = code;
        l.DESI_ART = desi;
        break;
      }
      case ArticleTarget::ClientTypeArticles: {
        auto& l = t.LG_TYPE_CLIENT.rec;
        l.CODE_TYPE = parentCode;
        l.CODE_ART = code;
        l.DESI_ART = desi;
        l.QTE_ART = 0;
        l.MONTANT_ART = art.rec.P_VENTE_TTC.value();
        break;
      }
      case ArticleTarget::GroupArticles: {
        // The insert fails for an article the group already had and for one added earlier in this
        // pass. If the group holds 12, and 12 and 15 are marked, the result is one skipped and one
        // added. The `continue` moves on to the next marked article.
        if (!inGroup.insert(code).second) {
          ++r.skipped;
          continue;
        }
        auto& l = t.LG_GRART.rec;
        l.CODE_GROUPE = parentCode;
        l.CODE_ART = code;
        l.DESI_ART = desi;
        break;
      }
    }
    if (!rows.add()) {
      r.ok = false;
      break;
    }
    ++r.added;
  }
  // After a rollback or a failed commit no row remains, so the counts return to zero.
  if (!r.ok) {
    tx.rollback();
    r.added = r.skipped = 0;
  } else if (!tx.commit()) {
    r.ok = false;
    r.added = r.skipped = 0;
  }
  // Only the target table gets its buffer and walk back; ARTICLES stays where the loop left it.
  rows.restoreState(*keepRows);
  return r;
}

// Reads the article by its code first, since the row copies its designation and price. It does not
// look for a row already there; complementaryArticles gives that count. ARTICLES is left on the
// article found.
bool addComplementaryArticle(data::Tables& t, std::string_view package, int32_t code) {
  auto& art = t.ARTICLES;
  art.clearBuffer();
  art.rec.CODE = code;
  if (!art.get(art.KEYCODE)) return false;
  auto& acp = t.ARTCOMP;
  acp.clearBuffer();
  acp.rec.CODE_FORFAIT = package;
  acp.rec.CODE_ART = static_cast<uint32_t>(art.rec.CODE.v);
  acp.rec.DESIGNATION = platform::core::leftChars(art.rec.DESI.view(), 25);
  acp.rec.PCENT = art.rec.P_VENTE_TTC.value();
  return acp.add();
}

int complementaryArticles(data::Tables& t, std::string_view package) {
  auto& acp = t.ARTCOMP;
  const auto keep = acp.saveState();
  int n = 0;
  acp.clearBuffer();
  acp.rec.CODE_FORFAIT = package;
  // An empty package code counts as 0 without a walk.
  if (!package.empty() && acp.set(acp.KeyCODE_FORFAIT))
    while (acp.next() && acp.rec.CODE_FORFAIT == package) ++n;
  acp.restoreState(*keep);
  return n;
}

bool addPeriod(data::Tables& t, uint8_t season, std::string_view client) {
  static const char* const kNames[] = {"TARIF DE BASE", "TARIF 1", "TARIF 2", "TARIF 3", "TARIF 4"};
  auto& per = t.PERIODE;
  per.clearBuffer();
  per.rec.CODE_TARIF = season;
  // The test keeps the index inside the five names; a season above 4 gets a blank description.
  per.rec.DESI_PERIODE = season <= 4 ? kNames[season] : "";
  per.rec.DATE_PERIODE = 0;
  per.rec.NOM_CLIENT = client;
  return per.add();
}

// Reads the stays in turn and stops at the first match. The empty code is refused up front,
// because it would match live stays booked without a package.
uint32_t liveStayWithPackage(data::Tables& t, std::string_view package) {
  if (package.empty()) return 0;
  auto& resa = t.RESA2;
  tables::ReadScope reading(resa.files());
  if (!resa.setStart(-1)) return 0;
  while (resa.next())
    if (resa.rec.ETAT <= 2 && resa.rec.CODE_FORFAIT == package) return resa.rec.NUM_RESA;
  return 0;
}

}  // namespace settings
