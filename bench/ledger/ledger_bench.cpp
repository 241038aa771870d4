// The daily ledger (CALCUL_MAIN_COURANTE) of a month of 3 000 stays, beside its floor in the
// same run: the same stays, charge lines and payments read by plain SQLite statements, the
// same rows summed in integer cents and written back into MAINCOUR in one transaction.
//
//   bench_ledger [google benchmark options]
// The hotel: 5 rooms' reference rows, 3 000 stays over December 2026 and 3 000 over each of
// November 2026 and January 2027 (each stay with three charge lines and one payment).

#include <unistd.h>

#include <filesystem>
#include <map>

#include "bench_support.h"
#include "lists/ledger/ledger.h"
#include "lists/ledger/ledger_hotel.h"

namespace {

namespace fs = std::filesystem;
using ledger_test::day;
using ledger_test::DayNumber;
using ledger_test::LedgerHotel;

struct BenchHotel {
  fs::path dir = fs::temp_directory_path() / ("bench_ledger_" + std::to_string(getpid()));
  std::unique_ptr<LedgerHotel> h;
  BenchHotel() {
    h = std::make_unique<LedgerHotel>(dir, true);
    h->reference();
    // BENCH_LEDGER_STAYS: another number of stays a month (a quick run).
    const char* n = std::getenv("BENCH_LEDGER_STAYS");
    const int stays = n ? std::atoi(n) : 3000;
    h->busyMonth(stays, 2026, 11, 1);
    h->busyMonth(stays, 2026, 12, 10001);
    h->busyMonth(stays, 2027, 1, 20001);
  }
  ~BenchHotel() {
    h.reset();
    fs::remove_all(dir);
  }
};

// Made and removed by main(), so that it is gone before the program's own statics.
std::unique_ptr<BenchHotel> theHotel;
BenchHotel& hotel() { return *theHotel; }

void BM_Ledger(benchmark::State& state) {
  auto& t = hotel().h->t();
  for (auto _ : state) {
    const auto r = lists::ledger::CALCUL_MAIN_COURANTE(t, day(2026, 12, 1));
    if (!r.ok) state.SkipWithError(r.message.c_str());
    benchmark::DoNotOptimize(r.ledger.rows.size());
  }
}

// The floor: the stays by departure, their lines and payments by reservation, the rows of each
// day in cents, MAINCOUR emptied and filled in one transaction.
void BM_Raw(benchmark::State& state) {
  auto& h = *hotel().h;
  auto& t = h.t();
  auto& files = h.files();
  const auto& R = data::ResaRecord::layout();
  const auto& P = data::PrestationsRecord::layout();
  const auto& G = data::PreReglRecord::layout();
  const auto& M = data::MaincourRecord::layout();
  const DayNumber first = day(2026, 12, 1), last = day(2026, 12, 31);
  for (auto _ : state) {
    bench::Raw res(files.resolve(t.RESA.fileName()));
    bench::Raw pre(files.resolve(t.PRESTATIONS.fileName()));
    bench::Raw reg(files.resolve(t.PRE_REGL.fileName()));
    bench::Raw mai(files.resolve(t.MAINCOUR.fileName()), true);
    struct Stay {
      long long number, room, first, end, adults;
      std::vector<std::pair<long long, long long>> lines, pays;  // (day, cents)
    };
    std::vector<Stay> stays;
    sqlite3_stmt* s =
        res.prepare("SELECT * FROM rec INDEXED BY " + bench::indexOf(R, "KeyDATE_FIN") +
                    " WHERE DATE_FIN >= ?1 AND DATE_FIN <> 0 AND DATE_DEBUT <= ?2 AND ETAT IN (2, 3)"
                    " ORDER BY DATE_FIN, _pos");
    sqlite3_bind_int64(s, 1, first);
    sqlite3_bind_int64(s, 2, last);
    while (sqlite3_step(s) == SQLITE_ROW) {
      bench::readRow(s);
      stays.push_back({sqlite3_column_int64(s, bench::columnOf(R, "NUM_RESA")),
                       sqlite3_column_int64(s, bench::columnOf(R, "NUM_CHAMBRE")),
                       sqlite3_column_int64(s, bench::columnOf(R, "DATE_DEBUT")),
                       sqlite3_column_int64(s, bench::columnOf(R, "DATE_FIN")),
                       sqlite3_column_int64(s, bench::columnOf(R, "NB_ADULTES")),
                       {},
                       {}});
    }
    sqlite3_finalize(s);
    sqlite3_stmt* l = pre.prepare("SELECT * FROM rec INDEXED BY " + bench::indexOf(P, "KeyRESA") +
                                  " WHERE NUM_RESA = ?1 AND NUM_RESA <> 0 AND IGNORE = 0 ORDER BY _pos");
    sqlite3_stmt* p = reg.prepare("SELECT * FROM rec INDEXED BY " + bench::indexOf(G, "KeyNUM_RESA") +
                                  " WHERE NUM_RESA = ?1 AND NUM_RESA <> 0 AND ARRHES = 0 ORDER BY _pos");
    for (Stay& x : stays) {
      sqlite3_bind_int64(l, 1, x.number);
      while (sqlite3_step(l) == SQLITE_ROW) {
        bench::readRow(l);
        x.lines.emplace_back(sqlite3_column_int64(l, bench::columnOf(P, "DATE")),
                             sqlite3_column_int64(l, bench::columnOf(P, "MONTANT_ARTICLE")));
      }
      sqlite3_reset(l);
      sqlite3_bind_int64(p, 1, x.number);
      while (sqlite3_step(p) == SQLITE_ROW) {
        bench::readRow(p);
        x.pays.emplace_back(sqlite3_column_int64(p, bench::columnOf(G, "DATE")),
                            sqlite3_column_int64(p, bench::columnOf(G, "MONTANT_RECU")) / 1000000);
      }
      sqlite3_reset(p);
    }
    sqlite3_finalize(l);
    sqlite3_finalize(p);
    // The rows: room 80.00 and tax 1.50 a person each night, the day's lines and payments.
    struct Out {
      long long day, room, number, a[16];
    };
    std::vector<Out> rows;
    std::map<long long, long long> carried;
    for (DayNumber d = first; d <= last; ++d)
      for (const Stay& x : stays) {
        const long long lastDay = x.end == x.first ? x.first : x.end - 1;
        if (d < x.first || d > lastDay) continue;
        Out o{d - first + 1, x.room, x.number, {}};
        o.a[0] = 8000;
        o.a[1] = 150 * x.adults;
        for (auto [when, cents] : x.lines)
          if (when == d || (when > d && d == lastDay)) o.a[3] += cents;
        o.a[6] = o.a[0] + o.a[1] + o.a[3];
        o.a[7] = carried[x.number];
        o.a[8] = o.a[6] + o.a[7];
        for (auto [when, cents] : x.pays)
          if (when == d || (when > d && d == lastDay)) o.a[10] += cents;
        o.a[15] = o.a[8] - o.a[10];
        carried[x.number] = o.a[15];
        rows.push_back(o);
      }
    sqlite3_exec(mai.db, "BEGIN IMMEDIATE; DELETE FROM rec", nullptr, nullptr, nullptr);
    std::string sql = "INSERT INTO rec (_ver";
    for (const auto& f : M.fields) sql += ", " + f.name;
    sql += ") VALUES (1";
    for (size_t i = 0; i < M.fields.size(); ++i) sql += ", ?" + std::to_string(i + 1);
    sql += ")";
    sqlite3_stmt* ins = mai.prepare(sql);
    for (const Out& o : rows) {
      sqlite3_bind_int64(ins, 1, o.room);
      sqlite3_bind_text(ins, 2, "CLIENT", -1, SQLITE_STATIC);
      for (int i = 0; i < 16; ++i) sqlite3_bind_int64(ins, 3 + i, o.a[i]);
      sqlite3_bind_int64(ins, 19, o.day);
      sqlite3_bind_int64(ins, 20, o.number);
      sqlite3_step(ins);
      sqlite3_reset(ins);
    }
    sqlite3_finalize(ins);
    sqlite3_exec(mai.db, "COMMIT", nullptr, nullptr, nullptr);
    benchmark::DoNotOptimize(rows.size());
  }
}

}  // namespace

BENCHMARK(BM_Ledger)->Unit(benchmark::kMillisecond)->Repetitions(7)->ReportAggregatesOnly(true);
BENCHMARK(BM_Raw)->Unit(benchmark::kMillisecond)->Repetitions(7)->ReportAggregatesOnly(true);

int main(int argc, char** argv) {
  bench::initializeInterleaved(argc, argv);
  theHotel = std::make_unique<BenchHotel>();
  bench::MedianReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  std::printf("\nMedians (the ledger / raw SQLite):\n");
  reporter.ratio("ledger of a month of 3 000 stays", "BM_Ledger", "BM_Raw");
  benchmark::Shutdown();
  theHotel.reset();
  return 0;
}
