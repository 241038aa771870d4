// The reservation card on a hotel of 200 rooms with five years of stays (about 100 000): opening
// the card on a stay with 30 charge lines (its reservation, room, type and client, its members,
// its package offer rebuilt, its three lists totalled), and a change of nights (the closed days,
// the rental period, the charges repriced and the lists totalled again), each beside its floor
// in the same run: the raw SQLite reads and writes the same work needs, each row read whole as
// the table layer reads its records.
//
//   bench_card [google benchmark options]
// At the end it prints the medians and the ratios.

#include "bench_support.h"
#include "data/globals.h"
#include "data/tables.h"
#include "large_hotel.h"
#include "reservation/card/card_rules.h"
#include "reservation/card/stay_details.h"
#include "reservation/card/stay_totals.h"
#include "reservation/card/validation.h"
#include "reservation/pricing/charges.h"

namespace {

using bench::benchHotel;
using bench::kToday;
using platform::core::DayNumber;
using platform::core::Decimal;

// The card's window as the rules see it: its lists totalled at each refresh.
class BenchCard : public reservation::CardHost {
 public:
  // The rules get their answers from this object: warnings, messages and tab changes do nothing
  // and both confirmations answer yes, so no run ever waits for a user.
  explicit BenchCard(data::Tables& t) : t_(t) {}
  void warn(std::string_view) override {}
  // Totals the lists of whichever reservation is in the RESA buffer at that moment. balances()
  // only computes from the state left here, so it gives the figures of the last refresh and not
  // those of the files.
  void refresh() override { reservation::readStayTotals(t_, t_.RESA.rec.NUM_RESA, state); }
  reservation::StayBalances balances() override { return reservation::balancesOf(state); }
  void scrollChargesToEnd() override {}
  void beep() override {}
  void message(std::string_view) override {}
  bool confirm() override { return true; }
  bool confirmManagerPassword() override { return true; }
  void markMissing(std::string_view) override {}
  void showTab(int) override {}
  void close() override {}
  reservation::CardState state{};

 private:
  data::Tables& t_;
};

// Every table that must be open before the rules run. CardStay opens them all once, outside any
// timed loop.
std::vector<platform::tables::Table*> cardTables(data::Tables& t) {
  return {&t.ARTCOMP,  &t.ARTICLES,    &t.CHAMBRES,     &t.CHFORFAIT,      &t.CLIENTS,
          &t.FERME,    &t.FORFAIT,     &t.LG_FORFAIT,   &t.LG_TYPE_CLIENT, &t.PAYS,
          &t.PERIODE,  &t.PRESTATIONS, &t.PRESTATIONS2, &t.PRE_REGL,       &t.PRE_REGL2,
          &t.RESA,     &t.RESA2,       &t.RESA3,        &t.ROOMING,        &t.ROOMING2,
          &t.STANDARD, &t.TITRE,       &t.TYPE_CHAMBRE, &t.TYPE_CLIENT,    &t.HOTEL};
}

// The stay the card opens: the first one reserved a month ahead, given a priced room type and 30
// charge lines (its room nights and 29 articles added by hand).
struct CardStay {
  uint32_t number = 0;
  uint32_t nights = 0;
  // Prepares the hotel in an order that matters: the tables are opened, the two room types point
  // to article 101, the articles are created, and only then is a stay chosen and given its lines.
  // Any step that fails ends the process, since the times of a half-made stay would mean nothing.
  CardStay() {
    auto& t = benchHotel().h.t();
    // A table that is already open is left as it is, and open() is tried only on the others.
    for (auto* table : cardTables(t))
      if (!table->isOpen() && !table->open()) std::abort();
    // Each type must already exist in the hotel. The record is read whole first, so that put()
    // changes only its billing article and keeps the other fields.
    for (const char* type : {"SGL", "DBL"}) {
      t.TYPE_CHAMBRE.rec.CODE = type;
      if (!t.TYPE_CHAMBRE.get(t.TYPE_CHAMBRE.KeyCODE_TCH)) std::abort();
      t.TYPE_CHAMBRE.rec.ARTICLE_FACTURATION = 101;
      t.TYPE_CHAMBRE.put();
    }
    // The two prices of the room article differ on purpose of the example: 80 is what the room
    // line is created with below, while the floor of the change of nights writes 90 a night. The
    // bar article costs 4 in both.
    for (int32_t code : {101, 201}) {
      t.ARTICLES.clearBuffer();
      t.ARTICLES.rec.CODE = code;
      t.ARTICLES.rec.DESI = code == 101 ? "CHAMBRE" : "BAR";
      t.ARTICLES.rec.P_VENTE_TTC = Decimal(code == 101 ? 80 : 4);
      t.ARTICLES.rec.TARIF1_TTC = Decimal(code == 101 ? 90 : 4);
      t.ARTICLES.add();
    }
    // The search starts at the arrivals of thirty days ahead and reads on in date order. The empty
    // loop body skips stays whose ETAT is not 0 or that have no room, because the card has to read
    // a room record.
    auto& r = t.RESA2;
    r.clearBuffer();
    r.rec.DATE_DEBUT = kToday + 30;
    if (!r.set(r.keyDATE)) std::abort();
    while (r.next() && (r.rec.ETAT != 0 || r.rec.NUM_CHAMBRE == 0)) {}
    number = r.rec.NUM_RESA;
    nights = r.rec.NOMBRE_NUIT;
    auto& pre = t.PRESTATIONS;
    pre.stream();
    for (int i = 0; i < 30; ++i) {
      pre.clearBuffer();
      pre.rec.NUM_RESA = number;
      pre.rec.NUM_CHAMBRE = r.rec.NUM_CHAMBRE;
      pre.rec.DATE = r.rec.DATE_DEBUT;
      pre.rec.CODE_ARTICLE = i == 0 ? 101 : 201;
      pre.rec.TYPE_PRESTA = i == 0 ? "N" : "";
      pre.rec.QT_ARTICLE = i == 0 ? nights : 1;
      pre.rec.MONTANT_ARTICLE = Decimal(i == 0 ? 80 * static_cast<int>(nights) : 4);
      pre.add();
    }
    // The result is checked because the raw side reads these lines through its own connection:
    // they have to be in the file before either side is measured.
    if (!pre.flush()) std::abort();
  }
};

// Built at the first call and shared afterwards, so both sides of a ratio work on the same stay.
// main makes that first call before the benchmarks start, which keeps the preparation out of the
// times.
CardStay& cardStay() {
  static CardStay s;
  return s;
}

void BM_OpenCard(benchmark::State& state) {
  auto& t = benchHotel().h.t();
  const uint32_t number = cardStay().number;
  data::Globals g{};
  BenchCard card(t);
  reservation::card::GroupRules group;
  for (auto _ : state) {
    // Set again before each opening, so every iteration asks for the same stay whatever the
    // previous one left in the globals.
    g.GLOBAL_NUM_RESA = number;
    reservation::card::openCard(t, g, card.state, card, group);
    // Nothing uses the title or the controls here; DoNotOptimize keeps the compiler from dropping
    // the work that makes them.
    benchmark::DoNotOptimize(reservation::card::cardTitle(t));
    benchmark::DoNotOptimize(reservation::card::cardControls(t.RESA.rec));
  }
  state.counters["lines"] = static_cast<double>(card.state.NB_PRESTATIONS);
}

// The floor of the opening: the same rows from SQLite, and the package offer's rows deleted
// (none are added: the hotel has no package).
void BM_RawOpen(benchmark::State& state) {
  auto& t = benchHotel().h.t();
  auto& files = benchHotel().h.files();
  const uint32_t number = cardStay().number;
  auto path = [&](platform::tables::Table& table) { return files.resolve(table.fileName()); };
  // One connection for each table file, read-only except CHFORFAIT, whose rows are deleted. They
  // are opened and their statements prepared before the loop, so only binding and stepping are
  // timed.
  bench::Raw res(path(t.RESA)), cha(path(t.CHAMBRES)), tch(path(t.TYPE_CHAMBRE)), cli(path(t.CLIENTS)),
      pre(path(t.PRESTATIONS)), prg(path(t.PRE_REGL)), roo(path(t.ROOMING)), forf(path(t.FORFAIT)),
      per(path(t.PERIODE)), chf(path(t.CHFORFAIT), true);
  const auto& RL = t.RESA.layout();
  // With INDEXED BY, SQLite refuses to prepare the statement when it cannot use that index, and
  // prepare() then aborts. The floor therefore cannot slip unnoticed into a scan of the 100 000
  // stays.
  sqlite3_stmt* byNumber = res.prepare("SELECT * FROM rec INDEXED BY " + bench::indexOf(RL, "KeyNUM_RESA") +
                                       " WHERE NUM_RESA = ?1 AND NUM_RESA <> 0");
  // One row is enough to tell whether other reservations hang on this one, hence the limit.
  sqlite3_stmt* members =
      res.prepare("SELECT * FROM rec INDEXED BY " + bench::indexOf(RL, "KeyNUM_RESA_PRINCIPALE") +
                  " WHERE NUM_RESA_PRINCIPALE = ?1 ORDER BY _pos LIMIT 1");
  sqlite3_stmt* room = cha.prepare("SELECT * FROM rec WHERE NUM_CHAMBRE = ?1");
  sqlite3_stmt* type = tch.prepare("SELECT * FROM rec WHERE CODE = ?1");
  sqlite3_stmt* client = cli.prepare("SELECT * FROM rec WHERE NUM_CLI = ?1");
  sqlite3_stmt* lines =
      pre.prepare("SELECT * FROM rec INDEXED BY " + bench::indexOf(t.PRESTATIONS.layout(), "KeyRESA") +
                  " WHERE NUM_RESA = ?1 AND NUM_RESA <> 0 ORDER BY NUM_RESA, _pos");
  sqlite3_stmt* payments = prg.prepare("SELECT * FROM rec WHERE NUM_RESA = ?1 ORDER BY NUM_RESA, _pos");
  sqlite3_stmt* rooming = roo.prepare("SELECT * FROM rec WHERE NUM_RESA = ?1 ORDER BY NUM_RESA, _pos");
  sqlite3_stmt* packages = forf.prepare("SELECT * FROM rec ORDER BY CODE_FORFAIT");
  sqlite3_stmt* periods = per.prepare("SELECT * FROM rec ORDER BY _pos");
  sqlite3_stmt* offer = chf.prepare("DELETE FROM rec WHERE NUM_RESA = ?1");
  const int colRoom = bench::columnOf(RL, "NUM_CHAMBRE"), colType = bench::columnOf(RL, "TYPE_CHAMBRE");
  const int colClient = bench::columnOf(RL, "NUM_CLIENT");
  // Runs a bound statement to its end and resets it. The reset is required: SQLite refuses new
  // bindings on a statement that is still in the middle of its rows.
  auto all = [](sqlite3_stmt* s, long long& sum) {
    while (sqlite3_step(s) == SQLITE_ROW) sum += bench::readRow(s);
    sqlite3_reset(s);
  };
  for (auto _ : state) {
    long long sum = 0;
    sqlite3_bind_int64(byNumber, 1, number);
    if (sqlite3_step(byNumber) != SQLITE_ROW) std::abort();
    sum += bench::readRow(byNumber);
    const long long roomNumber = sqlite3_column_int64(byNumber, colRoom);
    // The text is copied because the pointer SQLite returns is no longer valid once the statement
    // is reset, and the code is needed after that to find the room type.
    const std::string typeCode(reinterpret_cast<const char*>(sqlite3_column_text(byNumber, colType)));
    const long long clientNumber = sqlite3_column_int64(byNumber, colClient);
    sqlite3_reset(byNumber);
    sqlite3_bind_int64(room, 1, roomNumber);
    all(room, sum);
    sqlite3_bind_text(type, 1, typeCode.c_str(), -1, SQLITE_TRANSIENT);
    all(type, sum);
    sqlite3_bind_int64(client, 1, clientNumber);
    all(client, sum);
    sqlite3_bind_int64(members, 1, number);
    all(members, sum);
    // A single step runs the whole DELETE. No transaction is open on this connection, so the
    // statement commits by itself.
    sqlite3_bind_int64(offer, 1, number);
    sqlite3_step(offer);
    sqlite3_reset(offer);
    all(packages, sum);
    all(periods, sum);
    for (sqlite3_stmt* s : {lines, payments, rooming}) {
      sqlite3_bind_int64(s, 1, number);
      all(s, sum);
    }
    benchmark::DoNotOptimize(sum);
  }
  // The statements are finalized here, while their connections are still open; the Raw objects
  // close them when the function returns.
  for (sqlite3_stmt* s :
       {byNumber, members, room, type, client, lines, payments, rooming, packages, periods, offer})
    sqlite3_finalize(s);
}

void BM_ChangeNights(benchmark::State& state) {
  auto& t = benchHotel().h.t();
  data::Globals g{};
  g.GLOBAL_NUM_RESA = cardStay().number;
  BenchCard card(t);
  reservation::card::GroupRules group;
  // The card is opened once, before the loop, so that the record buffers and the card's state are
  // filled and only the changes of nights are timed.
  reservation::card::openCard(t, g, card.state, card, group);
  uint32_t nights = cardStay().nights;
  // Cleared after the opening, so that the counts below belong to the loop alone.
  reservation::pricingCounters() = {};
  for (auto _ : state) {
    // Goes back and forth between two values, so each iteration is a real change and the stay
    // never grows: a stay of 3 nights is given 4, 3, 4, 3 and so on. The new count must be in the
    // RESA buffer before the two calls, which receive only the tables and the card.
    nights = nights == cardStay().nights ? nights + 1 : cardStay().nights;
    t.RESA.rec.NOMBRE_NUIT = nights;
    reservation::card::nightsAccepted(t, card);
    reservation::RECALCUL_FORFAIT(t, card);
  }
  // The amount is held in hundredths, so 35600 is shown as 356.
  state.counters["due"] = static_cast<double>(card.state.TOTAL_DU.m) / 100;
  // The counters add up over all iterations; divided by their number they give the cost of one
  // change, to compare with the single UPDATE of the floor.
  const auto& n = reservation::pricingCounters();
  const double runs = static_cast<double>(state.iterations());
  state.counters["writes"] = static_cast<double>(n.writes) / runs;
  state.counters["flushes"] = static_cast<double>(n.flushes) / runs;
  state.counters["reads"] = static_cast<double>(n.reads) / runs;
}

// The floor of a change of nights: the closed days from the arrival, the room and its type, the
// periods and the room article, the 30 lines read and the room line rewritten in one
// transaction, then the lists read again for their totals.
void BM_RawChangeNights(benchmark::State& state) {
  auto& t = benchHotel().h.t();
  auto& files = benchHotel().h.files();
  const uint32_t number = cardStay().number;
  auto path = [&](platform::tables::Table& table) { return files.resolve(table.fileName()); };
  bench::Raw fem(path(t.FERME)), cha(path(t.CHAMBRES)), tch(path(t.TYPE_CHAMBRE)), art(path(t.ARTICLES)),
      per(path(t.PERIODE)), pre(path(t.PRESTATIONS), true), prg(path(t.PRE_REGL)), roo(path(t.ROOMING));
  // The stay is read once through the table layer and copied, outside the timed loop: a change of
  // nights starts from a card whose reservation is already in memory.
  data::ResaRecord res{};
  res.NUM_RESA = number;
  t.RESA3.rec.NUM_RESA = number;
  if (!t.RESA3.get(t.RESA3.KeyNUM_RESA)) std::abort();
  res = t.RESA3.rec;
  sqlite3_stmt* closed = fem.prepare("SELECT * FROM rec WHERE DATE >= ?1 ORDER BY DATE LIMIT 1");
  sqlite3_stmt* room = cha.prepare("SELECT * FROM rec WHERE NUM_CHAMBRE = ?1");
  sqlite3_stmt* type = tch.prepare("SELECT * FROM rec WHERE CODE = ?1");
  sqlite3_stmt* article = art.prepare("SELECT * FROM rec WHERE CODE = ?1");
  sqlite3_stmt* periods = per.prepare("SELECT * FROM rec ORDER BY _pos");
  const std::string byResa = " WHERE NUM_RESA = ?1 AND NUM_RESA <> 0 ORDER BY NUM_RESA, _pos";
  sqlite3_stmt* lines = pre.prepare("SELECT * FROM rec INDEXED BY " +
                                    bench::indexOf(t.PRESTATIONS.layout(), "KeyRESA") + byResa);
  // Raises _ver along with the two values, and finds the row by its _pos, which the reading of the
  // lines has just supplied.
  sqlite3_stmt* update =
      pre.prepare("UPDATE rec SET QT_ARTICLE = ?1, MONTANT_ARTICLE = ?2, _ver = _ver + 1 WHERE _pos = ?3");
  sqlite3_stmt* payments = prg.prepare("SELECT * FROM rec WHERE NUM_RESA = ?1 ORDER BY NUM_RESA, _pos");
  sqlite3_stmt* rooming = roo.prepare("SELECT * FROM rec WHERE NUM_RESA = ?1 ORDER BY NUM_RESA, _pos");
  const int colType = bench::columnOf(t.PRESTATIONS.layout(), "TYPE_PRESTA");
  auto all = [](sqlite3_stmt* s, long long& sum) {
    while (sqlite3_step(s) == SQLITE_ROW) sum += bench::readRow(s);
    sqlite3_reset(s);
  };
  uint32_t nights = res.NOMBRE_NUIT;
  for (auto _ : state) {
    long long sum = 0;
    // The same alternation as in BM_ChangeNights, so the UPDATE writes a different quantity each
    // time.
    nights = nights == cardStay().nights ? nights + 1 : cardStay().nights;
    sqlite3_bind_int64(closed, 1, res.DATE_DEBUT);
    all(closed, sum);
    sqlite3_bind_int64(room, 1, res.NUM_CHAMBRE);
    all(room, sum);
    sqlite3_bind_text(type, 1, std::string(res.TYPE_CHAMBRE.view()).c_str(), -1, SQLITE_TRANSIENT);
    all(type, sum);
    all(periods, sum);
    sqlite3_bind_int64(article, 1, 101);
    all(article, sum);
    // IMMEDIATE takes the write lock before the lines are read, so the row found by the loop
    // cannot be changed by another connection before the UPDATE.
    sqlite3_exec(pre.db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    sqlite3_bind_int64(lines, 1, number);
    long long roomLine = 0;
    while (sqlite3_step(lines) == SQLITE_ROW) {
      sum += bench::readRow(lines);
      const unsigned char* kind = sqlite3_column_text(lines, colType);
      // Column 0 is _pos. The lines must all be read in any case, so the loop goes on after
      // finding the room line.
      if (kind && kind[0] == 'N') roomLine = sqlite3_column_int64(lines, 0);
    }
    sqlite3_reset(lines);
    sqlite3_bind_int64(update, 1, nights);
    // Amounts are stored in hundredths: 9000 is 90.00 a night, so 4 nights give 36000.
    sqlite3_bind_int64(update, 2, 9000LL * nights);
    sqlite3_bind_int64(update, 3, roomLine);
    sqlite3_step(update);
    sqlite3_reset(update);
    sqlite3_exec(pre.db, "COMMIT", nullptr, nullptr, nullptr);
    // Read after the COMMIT, so the totals include the rewritten room line. Its statement was
    // reset above and can be bound again.
    for (sqlite3_stmt* s : {lines, payments, rooming}) {
      sqlite3_bind_int64(s, 1, number);
      all(s, sum);
    }
    benchmark::DoNotOptimize(sum);
  }
  for (sqlite3_stmt* s : {closed, room, type, article, periods, lines, update, payments, rooming})
    sqlite3_finalize(s);
}

// An odd number, so the median is one of the measured times: the fifth of the nine in order.
constexpr int kRepetitions = 9;
BENCHMARK(BM_OpenCard)->Unit(benchmark::kMillisecond)->Repetitions(kRepetitions)->ReportAggregatesOnly(true);
BENCHMARK(BM_RawOpen)->Unit(benchmark::kMillisecond)->Repetitions(kRepetitions)->ReportAggregatesOnly(true);
BENCHMARK(BM_ChangeNights)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(kRepetitions)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_RawChangeNights)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(kRepetitions)
    ->ReportAggregatesOnly(true);

}  // namespace

int main(int argc, char** argv) {
  bench::initializeInterleaved(argc, argv);
  // The arguments build the hotel and the card's stay, if they are not built yet, before any
  // benchmark runs.
  std::printf("Bench hotel: %d rooms, %lld stays over %d years; the card's stay: %u\n", bench::kRooms,
              benchHotel().stays, bench::kYears, cardStay().number);
  bench::MedianReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  std::printf("\nMedians (card / floor):\n");
  // The names must be those of the benchmark functions. When a filter has left one of them out,
  // ratio() prints nothing for the pair.
  reporter.ratio("opening, 30 lines / raw SQLite", "BM_OpenCard", "BM_RawOpen");
  reporter.ratio("change of nights / raw SQLite", "BM_ChangeNights", "BM_RawChangeNights");
  benchmark::Shutdown();
  // The hotel's tables close with the process: the static hotel would otherwise be closed after
  // the main thread's error record it reports to is gone.
  std::fflush(stdout);
  // _Exit runs no static destructors and need not write out buffered output, hence the flush just
  // before it.
  std::_Exit(0);
}
