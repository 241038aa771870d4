#include "settings/rules/maintenance_tools.h"

#include <string_view>
#include <vector>

#include "data/settings_record.h"
#include "data/tables.h"
#include "platform/core/errors.h"
#include "platform/core/text.h"
#include "platform/tables/file_registry.h"
#include "platform/tables/transaction.h"

namespace settings {

namespace tables = platform::tables;
using platform::core::Decimal;
using platform::core::trimRight;

namespace {

// How often the progress is told.
constexpr long long kProgressStep = 200;

struct Run {
  ToolReport report;
  const ToolProgress& progress;
  long long total = 0, done = 0;

  void step() {
    ++done;
    if (progress && (done % kProgressStep == 0 || done == total)) progress(done, total);
  }
  void fail(const std::string& what) {
    ++report.failed;
    if (report.error.empty()) report.error = what + " : " + platform::core::errorText();
  }
};

bool allOpen(std::initializer_list<tables::Table*> list, ToolReport& r) {
  for (tables::Table* t : list)
    if (!t->isOpen()) {
      r.stopped = true;
      r.error = "Le fichier " + t->fileName() + " n'est pas ouvert.";
      return false;
    }
  return true;
}

// The numbers of the stays of the period, read along the arrival key.
std::vector<uint32_t> staysOfPeriod(data::Tables& t, ToolPeriod p) {
  std::vector<uint32_t> out;
  if (p.from == 0 || p.from > p.to) return out;
  auto& resa = t.RESA;
  tables::ReadScope reading(resa.files());
  resa.clearBuffer();
  resa.rec.DATE_DEBUT = p.from;
  if (!resa.set(resa.keyDATE)) return out;
  while (resa.next() && resa.rec.DATE_DEBUT <= p.to)
    if (p.holds(resa.rec.DATE_DEBUT, resa.rec.DATE_FIN)) out.push_back(resa.rec.NUM_RESA);
  return out;
}

// Every stay's number, in stored order.
std::vector<uint32_t> everyStay(data::Tables& t) {
  std::vector<uint32_t> out;
  auto& resa = t.RESA;
  tables::ReadScope reading(resa.files());
  out.reserve(static_cast<size_t>(resa.records()));
  resa.setStart(-1);
  while (resa.next()) out.push_back(resa.rec.NUM_RESA);
  return out;
}

// Reads the stay into RESA's buffer; false when it is gone.
bool readStay(data::Tables& t, uint32_t number) {
  auto& resa = t.RESA;
  resa.clearBuffer();
  resa.rec.NUM_RESA = number;
  return resa.get(resa.KeyNUM_RESA);
}

// Whether an invoice of the invoice file carries the reference (or the reference + "E").
bool invoiced(data::Tables& t, std::string_view reference) {
  if (reference.empty()) return false;
  auto& fac = t.FACTURES;
  for (const std::string& ref : {std::string(reference), std::string(reference) + "E"}) {
    fac.clearBuffer();
    fac.rec.REF_FAC = ref;
    if (fac.get(fac.KeyREF_FAC)) return true;
  }
  return false;
}

// The charge lines of the stay walked along their key, with the line in the buffer.
template <class Fn>
bool eachLine(data::Tables& t, uint32_t number, Fn&& fn) {
  auto& pre = t.PRESTATIONS;
  pre.clearBuffer();
  pre.rec.NUM_RESA = number;
  if (!pre.set(pre.KeyRESA)) return true;
  while (pre.next() && pre.rec.NUM_RESA == number)
    if (!fn()) return false;
  return true;
}

// What a tool makes of a stay (in RESA's buffer).
enum class Look : uint8_t {
  PassOver,  // not the tool's: left as it is, and counted
  Nothing,   // the tool's, but already right
  Change,
};

// Each stay looked at on its own: `look` judges it, first in a plain reading, then again inside
// one framed change of the file the tool writes (the stay as stored now, that file's write lock
// held), where `change` sets the fields the tool owns. A stay gone meanwhile is passed over.
template <class LookFn, class ChangeFn>
void eachStay(Run& run, data::Tables& t, const std::vector<uint32_t>& stays, tables::Table& written, LookFn&& look,
              ChangeFn&& change) {
  run.total = static_cast<long long>(stays.size());
  for (uint32_t n : stays) {
    run.step();
    Look first = Look::PassOver;
    {
      tables::ReadScope reading(t.RESA.files());
      if (readStay(t, n)) first = look();
    }
    if (first == Look::PassOver) ++run.report.passedOver;
    if (first != Look::Change) continue;
    const std::string what = "Séjour " + std::to_string(n);
    tables::Transaction tx({&written}, 5);
    if (!tx.started()) {
      run.fail(what);
      continue;
    }
    const Look now = readStay(t, n) ? look() : Look::PassOver;
    if (now != Look::Change) {
      tx.rollback();  // nothing was written
      if (now == Look::PassOver) ++run.report.passedOver;
      continue;
    }
    if (!change()) {
      run.fail(what);
      tx.rollback();
    } else if (!tx.commit()) {
      run.fail(what);
    } else {
      ++run.report.changed;
    }
  }
}

}  // namespace

ToolReport cancelTransfers(data::Tables& t, ToolPeriod period, const ToolProgress& progress) {
  Run run{{}, progress};
  if (!allOpen({&t.RESA, &t.PRESTATIONS, &t.PRE_REGL, &t.FACTURES}, run.report)) return run.report;
  auto& r = t.RESA.rec;
  eachStay(
      run, t, staysOfPeriod(t, period), t.RESA,
      [&] {
        return r.ETAT == 3 && r.TRANSFERT == 1 && !invoiced(t, trimRight(r.REF_FACTURE.view())) ? Look::Change
                                                                                                   : Look::PassOver;
      },
      [&] {
        const uint32_t n = r.NUM_RESA;
        Decimal due = 0, received = 0;
        eachLine(t, n, [&] {
          due = due + t.PRESTATIONS.rec.MONTANT_ARTICLE.value();
          return true;
        });
        auto& prg = t.PRE_REGL;
        prg.clearBuffer();
        prg.rec.NUM_RESA = n;
        if (prg.set(prg.KeyNUM_RESA))
          while (prg.next() && prg.rec.NUM_RESA == n) received = received + prg.rec.MONTANT_RECU.value();
        r.MT_DU = due;
        r.MT_RECU = received;  // the payments' 8 places summed, then stored with 2
        r.MT_SOLDE = r.MT_DU.value() - r.MT_RECU.value();
        r.TRANSFERT = 0;
        return t.RESA.put();
      });
  return run.report;
}

ToolReport clearInvoiceReferences(data::Tables& t, ToolPeriod period, const ToolProgress& progress) {
  Run run{{}, progress};
  if (!allOpen({&t.RESA, &t.FACTURES}, run.report)) return run.report;
  auto& r = t.RESA.rec;
  eachStay(
      run, t, staysOfPeriod(t, period), t.RESA,
      [&] {
        const std::string_view ref = trimRight(r.REF_FACTURE.view());
        return r.TRANSFERT == 0 && !ref.empty() && !invoiced(t, ref) ? Look::Change : Look::PassOver;
      },
      [&] {
        r.REF_FACTURE = "";
        return t.RESA.put();
      });
  return run.report;
}

namespace {

// What the date tool does to one line of the stay in RESA's buffer; true when it changed it.
struct Redating {
  uint32_t touristTax = 0;
  uint32_t billingArticle = 0;  // the room type's, 0 when none or no room type
  bool apply(const data::ResaRecord& r, data::PrestationsRecord& l) const {
    if (l.TYPE_PRESTA == std::string_view("T")) return false;
    bool changed = false;
    if (l.DATE >= r.DATE_FIN && l.DATE != r.DATE_FIN) {
      l.DATE = r.DATE_FIN;
      changed = true;
    }
    if (touristTax != 0 && l.CODE_ARTICLE == touristTax && !l.TYPE_PRESTA.empty()) {
      l.TYPE_PRESTA = "";
      changed = true;
    }
    if (billingArticle != 0 && l.CODE_ARTICLE == billingArticle && l.DATE != r.DATE_DEBUT) {
      l.DATE = r.DATE_DEBUT;
      changed = true;
    }
    return changed;
  }
};

uint32_t billingArticle(data::Tables& t, const data::ResaRecord& r) {
  auto& tch = t.TYPE_CHAMBRE;
  tch.clearBuffer();
  tch.rec.CODE = r.TYPE_CHAMBRE;
  return tch.get(tch.KeyCODE_TCH) ? tch.rec.ARTICLE_FACTURATION.v : 0;
}

}  // namespace

ToolReport redateCharges(data::Tables& t, const ToolProgress& progress) {
  Run run{{}, progress};
  if (!allOpen({&t.RESA, &t.PRESTATIONS, &t.TYPE_CHAMBRE, &t.HOTEL2}, run.report)) return run.report;
  t.HOTEL2.clearBuffer();
  data::loadSettings(t.HOTEL2);
  Redating rule;
  rule.touristTax = t.HOTEL2.rec.TAXE_SEJOUR;
  auto& r = t.RESA.rec;
  eachStay(
      run, t, everyStay(t), t.PRESTATIONS,
      [&] {
        if (r.TRANSFERT != 0) return Look::PassOver;
        rule.billingArticle = billingArticle(t, r);
        bool needed = false;
        eachLine(t, r.NUM_RESA, [&] {
          data::PrestationsRecord copy = t.PRESTATIONS.rec;
          needed = rule.apply(r, copy);
          return !needed;
        });
        return needed ? Look::Change : Look::Nothing;
      },
      [&] {
        return eachLine(t, r.NUM_RESA,
                        [&] { return !rule.apply(r, t.PRESTATIONS.rec) || t.PRESTATIONS.put(); });
      });
  return run.report;
}

ToolReport recountCovers(data::Tables& t, const ToolProgress& progress) {
  Run run{{}, progress};
  if (!allOpen({&t.RESA, &t.PRESTATIONS}, run.report)) return run.report;
  // The stays of the dated ticket lines, once each, in the order their lines come.
  std::vector<uint32_t> stays;
  {
    auto& pre = t.PRESTATIONS;
    tables::ReadScope reading(pre.files());
    std::vector<bool> seen;
    pre.setStart(pre.KeyTIC);
    while (pre.next()) {
      if (pre.rec.DATE_TIC == 0 || pre.rec.HEURE_TIC == 0) continue;
      const uint32_t n = pre.rec.NUM_RESA;
      if (n >= seen.size()) seen.resize(n + 1);
      if (!seen[n]) {
        seen[n] = true;
        stays.push_back(n);
      }
    }
  }
  auto& r = t.RESA.rec;
  auto wrong = [&](const data::PrestationsRecord& l) {
    return l.DATE_TIC != 0 && l.HEURE_TIC != 0 && l.COUVERTS != r.NB_ADULTES;
  };
  eachStay(
      run, t, stays, t.PRESTATIONS,
      [&] {
        bool needed = false;
        eachLine(t, r.NUM_RESA, [&] {
          needed = wrong(t.PRESTATIONS.rec);
          return !needed;
        });
        return needed ? Look::Change : Look::Nothing;
      },
      [&] {
        return eachLine(t, r.NUM_RESA, [&] {
          auto& l = t.PRESTATIONS.rec;
          if (!wrong(l)) return true;
          l.COUVERTS = r.NB_ADULTES;
          return t.PRESTATIONS.put();
        });
      });
  return run.report;
}

std::string toolMessage(const ToolReport& r, bool withExclamation) {
  if (r.stopped) return r.error;
  std::string s = withExclamation ? "TERMINE !" : "TERMINE";
  s += "|" + std::to_string(r.changed) + " séjour(s) modifié(s), " + std::to_string(r.passedOver) +
       " laissé(s) de côté.";
  if (r.failed > 0)
    s += "|" + std::to_string(r.failed) + " séjour(s) n'ont pas pu être écrits (" + r.error + ").";
  return s;
}

}  // namespace settings
