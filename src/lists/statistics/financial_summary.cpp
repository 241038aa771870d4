/*
 * Adds up the charges and payments of the stays that left in a period, then replaces the printed
 * lines and the accumulators with the result. readStays() collects the stays first, since their
 * numbers select the rows to read in PRESTATIONS and PRE_REGL, and fills Sums through the cached
 * Lookups. CALCUL_RECAP_FINANCIER then lays out the lines in memory, checks each amount against
 * its field, and only after that locks and writes. The sums are keyed by record position, which
 * lets the final walks match each row to its sum without another lookup.
 */
#include "lists/statistics/financial_summary.h"

#include <algorithm>
#include <map>
#include <unordered_map>

#include "platform/tables/fields.h"

namespace lists::statistics {

namespace {

using Cond = platform::tables::Table::WalkCondition;
using Amount = platform::tables::DecimalField<5, 2>;

constexpr const char* kRefused = "Récapitulatif financier non écrit";

SummaryAnswer refusedSummary(std::string_view reason) { return refusedAs<SummaryAnswer>(kRefused, reason); }

// The sums of the build, by record position of their row.
struct Sums {
  // Position 0 stands for "not found" and is filtered out before adding, so no sum is kept under
  // it.
  std::unordered_map<long long, Decimal> clientTypes, families, payments, deposits;
  Decimal total, unassigned;  // total TTC, total N/AF
};

// Lookups made once per code.
class Lookups {
 public:
  explicit Lookups(data::Tables& t) : t_(t) {}

  // The family's position of the article (0: no family), or -1 when the article is missing.
  long long familyOf(uint32_t article) {
    // The -1 is stored before the lookup, so a missing article is remembered as missing and not
    // searched again for its next charge.
    auto [it, fresh] = articles_.try_emplace(article, -1);
    if (!fresh) return it->second;
    auto& art = t_.ARTICLES;
    art.clearBuffer();
    art.rec.CODE = static_cast<int32_t>(article);
    if (!art.get(art.KEYCODE)) return -1;
    auto& sou = t_.Sous_fam;
    sou.clearBuffer();
    sou.rec.NUM_SOUS_FAM = art.rec.NUM_SOUS_FAM;
    // An article whose family row is not found gives 0 where a missing article gives -1;
    // readStays() takes only positions above 0 as a family, so both end in the unassigned total.
    return it->second = sou.get(sou.KEYNUM_SOUS_FAM) ? sou.position() : 0;
  }
  // The client type's position of the billing client, 0 when the client or the type is missing.
  long long clientTypeOf(uint32_t client) {
    // The early return below leaves this 0 in the cache, so a client that is missing or has no
    // TYPE_TARIF is also looked up just once.
    auto [it, fresh] = clients_.try_emplace(client, 0);
    if (!fresh) return it->second;
    auto& cli = t_.CLIENTS;
    cli.clearBuffer();
    cli.rec.NUM_CLI = static_cast<int32_t>(client);
    if (!cli.get(cli.KeyNUM_CLI) || cli.rec.TYPE_TARIF.empty()) return 0;
    auto& tcl = t_.TYPE_CLIENT;
    tcl.clearBuffer();
    tcl.rec.CODE = cli.rec.TYPE_TARIF;
    return it->second = tcl.get(tcl.KeyCODE_TCL) ? tcl.position() : 0;
  }
  // The payment mode's position, 0 when it is missing.
  long long modeOf(int32_t mode) {
    auto [it, fresh] = modes_.try_emplace(mode, 0);
    if (!fresh) return it->second;
    auto& mod = t_.MODEREGL;
    mod.clearBuffer();
    mod.rec.NUM_MODE = mode;
    return it->second = mod.get(mod.KEYNUM_MODE) ? mod.position() : 0;
  }

 private:
  data::Tables& t_;
  std::unordered_map<uint32_t, long long> articles_, clients_;
  std::unordered_map<int32_t, long long> modes_;
};

// The rows of the stays' charge lines or payments, by the stay's number: when the stays' numbers
// lie close together (a long period), one walk over their range, the rows of other stays passed
// over; else one seek per stay. False on a read error.
template <class Rec, class Each>
bool rowsOfStays(platform::tables::TableOf<Rec>& table, typename Rec::Keys::Key key,
                 const std::vector<uint32_t>& numbers, const std::unordered_map<uint32_t, long long>& stays,
                 ProgressCount& count, Each each) {
  // The numbers must be sorted, because their first and last are taken as the range to walk. False
  // means either a read error or a cancelled build; the caller tells them apart with
  // count.cancelled().
  if (numbers.empty()) return true;
  const uint32_t first = numbers.front(), last = numbers.back();
  // One walk is chosen when the range spans at most four numbers per stay. Ten stays from 100 to
  // 139 span 40 and are walked at once; from 100 to 140 they span 41 and get a seek each. The
  // 64-bit arithmetic keeps the + 1 and the product from wrapping.
  if (uint64_t{last} - first + 1 <= 4 * uint64_t{numbers.size()}) {
    table.clearBuffer();
    table.rec.NUM_RESA = first;
    table.set(key);
    while (table.next() && table.rec.NUM_RESA <= last) {
      if (!count.step()) return false;
      auto it = stays.find(table.rec.NUM_RESA);
      if (it != stays.end()) each(it->second);
    }
    return !walkFailed();
  }
  for (uint32_t stay : numbers) {
    table.clearBuffer();
    table.rec.NUM_RESA = stay;
    table.set(key);
    const long long type = stays.at(stay);
    while (table.next() && table.rec.NUM_RESA == stay) {
      if (!count.step()) return false;
      each(type);
    }
    if (walkFailed()) return false;
  }
  return true;
}

bool readStays(data::Tables& t, Period p, Sums& sums, ProgressCount& count, std::string& error) {
  Lookups look(t);
  if (!count.start()) return false;
  // The billed stays leaving in the period, with their billing client's type.
  std::unordered_map<uint32_t, long long> stays;
  std::vector<uint32_t> numbers;
  {
    auto& r2 = t.RESA2;
    const auto& L = r2.layout();
    // The condition holds for this block only, so it is gone from RESA2 when the charges and
    // payments are read.
    platform::tables::ScopedWalkConditions only(r2, {{L.fieldIndex("ETAT"), Cond::Op::Eq, 3}});
    r2.clearBuffer();
    r2.rec.DATE_FIN = p.first;
    r2.set(r2.KeyDATE_FIN);
    while (r2.next()) {
      // The walk follows KeyDATE_FIN, so the first departure after the period ends it.
      if (r2.rec.DATE_FIN > p.last) break;
      if (!count.step()) return false;
      // A number is listed only when its stay is new to the map; listed twice, its charges and
      // payments would be added twice by the seeks.
      if (stays.emplace(r2.rec.NUM_RESA, look.clientTypeOf(r2.rec.NUM_CLIENT_FACT)).second)
        numbers.push_back(r2.rec.NUM_RESA);
    }
    if (walkFailed()) {
      error = tableError(r2);
      return false;
    }
  }
  // The stays came in order of departure, whereas rowsOfStays() needs them in order of number.
  std::sort(numbers.begin(), numbers.end());

  auto& pre = t.PRESTATIONS;
  if (!rowsOfStays(pre, pre.KeyRESA, numbers, stays, count, [&](long long type) {
        if (pre.rec.IGNORE != 0) return;
        const Decimal amount = pre.rec.MONTANT_ARTICLE.value();
        const long long family = look.familyOf(pre.rec.CODE_ARTICLE);
        // The family decides between total and unassigned, and the client type is added
        // independently. A charge of 50 with a missing article, for a client type at position 7,
        // adds 50 to unassigned and to clientTypes[7] but leaves total alone.
        if (family > 0) {
          sums.families[family] += amount;
          sums.total += amount;
        } else {
          sums.unassigned += amount;
        }
        if (type != 0) sums.clientTypes[type] += amount;
      })) {
    if (!count.cancelled()) error = tableError(pre);
    return false;
  }
  auto& prg = t.PRE_REGL;
  if (!rowsOfStays(prg, prg.KeyNUM_RESA, numbers, stays, count, [&](long long) {
        const long long mode = look.modeOf(prg.rec.MODE_REG);
        // A payment whose mode has no row is left out of both the payments and the deposits.
        if (mode == 0) return;
        auto& into = prg.rec.ARRHES != 0 ? sums.deposits : sums.payments;
        // Rounding comes before the addition, so two receipts of 10.004 give 20.00, not the 20.01
        // that rounding their sum would give.
        into[mode] += prg.rec.MONTANT_RECU.value().rounded(2);
      })) {
    if (!count.cancelled()) error = tableError(prg);
    return false;
  }
  return true;
}

Decimal sumAt(const std::unordered_map<long long, Decimal>& m, long long pos) {
  auto it = m.find(pos);
  return it == m.end() ? Decimal() : it->second;
}

}  // namespace

SummaryAnswer CALCUL_RECAP_FINANCIER(data::Tables& t, Period p, BuildProgress* progress) {
  // Declared before the frame, so destroyed after it: the rollback and unlocking come first, then
  // the caller's buffers are put back.
  KeptBuffers kept{&t.RESA2,   &t.PRESTATIONS, &t.PRE_REGL, &t.ARTICLES, &t.Sous_fam,
                   &t.CLIENTS, &t.TYPE_CLIENT, &t.MODEREGL, &t.IMP_FAC};
  Sums sums;
  std::string error;
  ProgressCount count(progress, t.RESA2.records() + t.PRESTATIONS.records() + t.PRE_REGL.records());
  if (!readStays(t, p, sums, count, error))
    return count.cancelled() ? cancelledAs<SummaryAnswer>() : refusedSummary(error);

  // The lines, in the order of the rows; a sum too large for its field refuses the build.
  SummaryAnswer a;
  auto& lines = a.lines;
  std::string tooBig;
  // Each amount to be written passes through here, which makes this the one size check. The first
  // that does not fit is kept in tooBig, and the build is refused once the lines are complete,
  // before any lock is taken.
  auto line = [&](std::string text, Decimal amount = {}) {
    if (tooBig.empty() && !fitsField<Amount>(amount)) tooBig = tooLarge("Le montant", text);
    lines.push_back({std::move(text), amount});
  };
  auto rows = [&](platform::tables::Table& table, auto each) {
    table.setStart(-1);
    while (table.next()) each(table.position());
    return !walkFailed();
  };
  line("DETAIL DES CLIENTS :");
  line("");
  if (!rows(t.TYPE_CLIENT, [&](long long pos) {
        const Decimal v = sumAt(sums.clientTypes, pos);
        // Client types and families with a zero sum get no line, while the payment modes further
        // down are all listed, even at zero.
        if (!v.isZero()) line("  " + t.TYPE_CLIENT.rec.LIBELLE.str(), v);
      }))
    return refusedSummary(tableError(t.TYPE_CLIENT));
  line("");
  line("DETAIL DES FAMILLES :");
  line("");
  if (!rows(t.Sous_fam, [&](long long pos) {
        const Decimal v = sumAt(sums.families, pos);
        if (!v.isZero()) line("  " + t.Sous_fam.rec.NOM_SOUS_FAM.str(), v);
      }))
    return refusedSummary(tableError(t.Sous_fam));
  line("");
  line("***** TOTAL TTC :", sums.total);
  line("***** TOTAL N/AF :", sums.unassigned);
  line("");
  line("DETAIL DES REGLEMENTS :");
  line("(sauf arrhes)");
  // Read once and kept, because the same modes are printed twice: with their payments, then with
  // their deposits.
  std::vector<std::pair<long long, std::string>> modes;
  if (!rows(t.MODEREGL, [&](long long pos) { modes.emplace_back(pos, t.MODEREGL.rec.DESIGNATION.str()); }))
    return refusedSummary(tableError(t.MODEREGL));
  for (const auto& [pos, name] : modes) line(name, sumAt(sums.payments, pos));
  line("");
  line("DETAIL DES ARRHES :");
  line("");
  for (const auto& [pos, name] : modes) line(name, sumAt(sums.deposits, pos));
  if (!tooBig.empty()) return refusedSummary(tooBig);

  // The accumulators and the lines, in one change.
  ReplaceFrame frame({&t.TYPE_CLIENT, &t.Sous_fam, &t.MODEREGL, &t.IMP_FAC});
  if (!frame.begin(error)) return refusedSummary(error);
  bool written = true;
  // The change callback fills the record and returns false when the row already holds the values,
  // which spares a put. The first failure clears written, ending the walk with its error text set.
  auto write = [&](platform::tables::Table& table, auto change) {
    table.setStart(-1);
    while (written && table.next())
      if (change(table.position())) written = table.put();
    if (written && walkFailed()) written = false;
    if (!written) error = tableError(table);
    return written;
  };
  // The && stops at the first table that fails; returning then destroys the uncommitted frame,
  // which undoes the tables already written.
  written = write(t.TYPE_CLIENT,
                  [&](long long pos) {
                    auto& r = t.TYPE_CLIENT.rec;
                    const Decimal v = sumAt(sums.clientTypes, pos);
                    // The counts cleared here are those CALCUL_STAT_TYPE_CLIENT writes to the same
                    // rows, so running this summary erases that build's figures.
                    if (r.NB_ARRIVEE == 0 && r.NB_NUIT == 0 && r.NB_JOUR == 0 && r.CA_TTC.value() == v)
                      return false;
                    r.NB_ARRIVEE = 0;
                    r.NB_NUIT = 0;
                    r.NB_JOUR = 0;
                    r.CA_TTC = v;
                    return true;
                  }) &&
            write(t.Sous_fam,
                  [&](long long pos) {
                    auto& r = t.Sous_fam.rec;
                    const Decimal v = sumAt(sums.families, pos);
                    if (r.MONTANT.value() == v && r.MONTANT_C.isZero()) return false;
                    r.MONTANT = v;
                    r.MONTANT_C = 0;
                    return true;
                  }) &&
            write(t.MODEREGL, [&](long long pos) {
              auto& r = t.MODEREGL.rec;
              // Only the deposits are stored in MODEREGL; the other payments appear in the lines
              // alone.
              const Decimal v = sumAt(sums.deposits, pos);
              if (r.MONTANT.value() == v) return false;
              r.MONTANT = v;
              return true;
            });
  if (!written) return refusedSummary(error);
  // Old lines are removed and new ones added inside the same transaction, so a failure halfway
  // brings the old lines back.
  auto& imp = t.IMP_FAC;
  imp.setStart(-1);
  while (imp.next())
    if (!imp.remove()) return refusedSummary(tableError(imp));
  if (walkFailed()) return refusedSummary(tableError(imp));
  for (const SummaryLine& l : lines) {
    imp.clearBuffer();
    imp.rec.PRESTATION = l.text;
    imp.rec.MONTANT = l.amount;
    if (!imp.add()) return refusedSummary(tableError(imp));
  }
  if (!frame.commit(error)) return refusedSummary(error);
  a.ok = true;
  return a;
}

}  // namespace lists::statistics
