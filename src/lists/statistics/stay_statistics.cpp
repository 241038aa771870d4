/*
 * Counts arrivals, nights and day uses by the guest's country or client type, and stores them in
 * the rows of PAYS or TYPE_CLIENT. Both public builds run through replaceCounts(), which has
 * countStays() fill a map keyed by row position, checks the figures, rewrites the table under a
 * ReplaceFrame and reads the rows back in print order. The two differ in the By value and in the
 * callbacks that compare and fill a record, order the rows and shape the answer.
 */
#include "lists/statistics/stay_statistics.h"

#include <string>
#include <unordered_map>

namespace lists::statistics {

namespace {

using platform::tables::Table;
using Cond = Table::WalkCondition;

struct Counts {
  uint64_t arrivals = 0, nights = 0, days = 0;
};

enum class By { Country, ClientType };

// The guest's row of PAYS or TYPE_CLIENT (its position), 0 when the guest, or the row, is
// missing. Looked up once per client.
class GuestRows {
 public:
  GuestRows(data::Tables& t, By by) : t_(t), by_(by) {}
  long long of(uint32_t client) {
    // Two caches work together: one by client, one by code, so that a thousand clients of one
    // country cost a single search in PAYS. The 0 put in first stays when nothing is found, and
    // countStays() then skips the stay.
    auto [it, fresh] = byClient_.try_emplace(client, 0);
    if (!fresh) return it->second;
    auto& cli = t_.CLIENTS;
    cli.clearBuffer();
    cli.rec.NUM_CLI = static_cast<int32_t>(client);
    if (!cli.get(cli.KeyNUM_CLI)) return 0;
    const std::string code = by_ == By::Country ? cli.rec.CODE_PAYS.str() : cli.rec.TYPE_TARIF.str();
    auto [ct, newCode] = byCode_.try_emplace(code, 0);
    // An empty code is never searched for; its clients keep row 0.
    if (newCode && !code.empty()) {
      if (by_ == By::Country) {
        t_.PAYS.clearBuffer();
        t_.PAYS.rec.CODE = code;
        if (t_.PAYS.get(t_.PAYS.KeyCODE_PAYS)) ct->second = t_.PAYS.position();
      } else {
        t_.TYPE_CLIENT.clearBuffer();
        t_.TYPE_CLIENT.rec.CODE = code;
        if (t_.TYPE_CLIENT.get(t_.TYPE_CLIENT.KeyCODE_TCL)) ct->second = t_.TYPE_CLIENT.position();
      }
    }
    return it->second = ct->second;
  }

 private:
  data::Tables& t_;
  By by_;
  std::unordered_map<uint32_t, long long> byClient_;
  std::unordered_map<std::string, long long> byCode_;
};

// The stays of the period, counted by the row of their guest.
bool countStays(data::Tables& t, Period p, By by, std::unordered_map<long long, Counts>& counts,
                ProgressCount& count, std::string& error) {
  auto& r2 = t.RESA2;
  const auto& L = r2.layout();
  // Only stays in state 2 or 3 are walked, and a stay belongs to the period by its arrival, not by
  // its nights.
  platform::tables::ScopedWalkConditions only(r2, {Cond::in(L.fieldIndex("ETAT"), {2, 3}),
                                                   {L.fieldIndex("DATE_DEBUT"), Cond::Op::Le, p.last}});
  GuestRows rows(t, by);
  if (!count.start()) return false;
  r2.clearBuffer();
  r2.rec.DATE_DEBUT = p.first;
  r2.set(r2.keyDATE);
  while (r2.next()) {
    // A reference to the live RESA2 buffer: the lookups below read through RESA3, CLIENTS and the
    // counted table, and one that moved RESA2 would change the stay in mid-count.
    const auto& s = r2.rec;
    if (s.DATE_DEBUT > p.last) break;
    if (!count.step()) return false;
    if (!holdsRoom(t, s)) continue;
    const long long row = rows.of(s.NUM_CLIENT);
    if (row == 0) continue;
    Counts& c = counts[row];
    // The nights of the whole stay count, even past the period: arriving on 10 and leaving on 13
    // gives 3 when the period ends on 11. A departure not after the arrival gives 0 instead of
    // wrapping, and is then counted as one night by country or one day by client type.
    const uint64_t nights = s.DATE_FIN > s.DATE_DEBUT ? static_cast<uint64_t>(s.DATE_FIN - s.DATE_DEBUT) : 0;
    ++c.arrivals;
    if (nights != 0) c.nights += nights;
    else if (by == By::Country) ++c.nights;
    else ++c.days;
  }
  if (walkFailed()) {
    error = tableError(r2);
    return false;
  }
  return true;
}

// Puts rows with an empty leading field at the end, found by a second walk without the key. This
// counts on the key leaving such rows out; a key that included them would list them twice.
std::vector<long long> printOrder(Table& table, int key, auto emptyLead) {
  std::vector<long long> order, last;
  table.setStart(key);
  while (table.next()) order.push_back(table.position());
  table.setStart(-1);
  while (table.next())
    if (emptyLead()) last.push_back(table.position());
  order.insert(order.end(), last.begin(), last.end());
  return order;
}

template <class Rec, class Write, class Order, class Row>
CountsAnswer replaceCounts(data::Tables& t, platform::tables::TableOf<Rec>& table, Period p, By by,
                           BuildProgress* progress, const char* what, Write write, Order order, Row row) {
  KeptBuffers kept{&t.RESA2, &t.RESA3, &t.CLIENTS, &table};
  std::unordered_map<long long, Counts> counts;
  std::string error;
  ProgressCount count(progress, t.RESA2.records());
  if (!countStays(t, p, by, counts, count, error))
    return count.cancelled() ? cancelledAs<CountsAnswer>() : refusedAs<CountsAnswer>(what, error);
  // A figure too large for its field is refused before anything is written.
  for (const auto& [pos, c] : counts) {
    if (fitsULong(c.arrivals) && fitsULong(c.nights) && fitsULong(c.days)) continue;
    std::string name;
    // Reads the row only to name it in the refusal; nothing is locked or changed yet.
    if (table.getPosition(pos)) name = table.rec.LIBELLE.str();
    return refusedAs<CountsAnswer>(what, tooLarge("un nombre", name));
  }
  ReplaceFrame frame({&table});
  if (!frame.begin(error)) return refusedAs<CountsAnswer>(what, error);
  table.setStart(-1);
  while (table.next()) {
    auto it = counts.find(table.position());
    // A row that no stay reached gets zeros, which clears what an earlier period left there.
    const Counts c = it == counts.end() ? Counts{} : it->second;
    if (!write(table.rec, c)) continue;
    if (!table.put()) return refusedAs<CountsAnswer>(what, tableError(table));
  }
  if (walkFailed()) return refusedAs<CountsAnswer>(what, tableError(table));
  // The rows as written, in the report's order.
  CountsAnswer a;
  // Read back while the frame is still open, so the answer matches what is being committed and no
  // other station's change can slip in between.
  for (long long pos : order())
    if (table.getPosition(pos)) a.rows.push_back(row(table.rec));
  if (!frame.commit(error)) return refusedAs<CountsAnswer>(what, error);
  a.ok = true;
  return a;
}

}  // namespace

CountsAnswer CALCUL_STAT_INSEE(data::Tables& t, Period period, BuildProgress* progress) {
  return replaceCounts(
      t, t.PAYS, period, By::Country, progress, "Statistiques par pays non écrites",
      [](data::PaysRecord& r, const Counts& c) {
        // No day count is compared or stored, since by country a day use has already been counted
        // as a night.
        if (r.NB_ARRIVE == c.arrivals && r.NB_NUITS == c.nights) return false;
        r.NB_ARRIVE = static_cast<uint32_t>(c.arrivals);
        r.NB_NUITS = static_cast<uint32_t>(c.nights);
        return true;
      },
      [&t] { return countryPrintOrder(t); },
      [](const data::PaysRecord& r) {
        return CountRow{r.CONTINENT.str(), r.LIBELLE.str(), r.NB_ARRIVE, r.NB_NUITS, 0};
      });
}

CountsAnswer CALCUL_STAT_TYPE_CLIENT(data::Tables& t, Period period, BuildProgress* progress) {
  return replaceCounts(
      t, t.TYPE_CLIENT, period, By::ClientType, progress, "Statistiques par type de client non écrites",
      [](data::TypeClientRecord& r, const Counts& c) {
        // Unchanged rows are not written again. CA_TTC, which the financial summary keeps in the
        // same row, is left as it is.
        if (r.NB_ARRIVEE == c.arrivals && r.NB_NUIT == c.nights && r.NB_JOUR == c.days) return false;
        r.NB_ARRIVEE = static_cast<uint32_t>(c.arrivals);
        r.NB_NUIT = static_cast<uint32_t>(c.nights);
        r.NB_JOUR = static_cast<uint32_t>(c.days);
        return true;
      },
      [&t] { return clientTypePrintOrder(t); },
      [](const data::TypeClientRecord& r) {
        return CountRow{{}, r.LIBELLE.str(), r.NB_ARRIVEE, r.NB_NUIT, r.NB_JOUR};
      });
}

std::vector<long long> countryPrintOrder(data::Tables& t) {
  // Restores the PAYS buffer and walk on return, so the order can be asked for outside a build
  // without moving the caller's record.
  KeptBuffers kept{&t.PAYS};
  return printOrder(t.PAYS, t.PAYS.KeyContinent, [&] { return t.PAYS.rec.CONTINENT.empty(); });
}

std::vector<long long> clientTypePrintOrder(data::Tables& t) {
  KeptBuffers kept{&t.TYPE_CLIENT};
  return printOrder(t.TYPE_CLIENT, t.TYPE_CLIENT.KeyCODE_TCL, [&] { return t.TYPE_CLIENT.rec.CODE.empty(); });
}

}  // namespace lists::statistics
