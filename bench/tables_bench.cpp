// Key walks and gets through the table layer, beside the same reads with raw SQLite statements
// on the same file.
//
//   bench_tables [google benchmark options]
// At the end it prints the ratio of each table-layer benchmark to its raw counterpart.

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>

#include "platform/tables/declaration.h"
#include "platform/tables/file_registry.h"
#include "platform/tables/table.h"

using namespace platform::tables;

namespace {

// Loads one generated table of kRows stays into a temporary folder, then times full key walks and
// single-row gets in pairs, one through TableOf and one through prepared SQLite statements. Both
// halves of a pair read the rows of one shared fixture, which must be filled before a raw
// connection opens its path. The reporter collects the time of each run by benchmark name, and
// main divides the paired times once all runs are done.
#define BENCH_STAY_FIELDS(F)   \
  F(NUM, HF_ULONG)             \
  F(CLIENT, HF_STRING(40))     \
  F(ROOM, HF_LONG)             \
  F(ARRIVAL, HF_DATE)          \
  F(DEPARTURE, HF_DATE)        \
  F(STATE, HF_BYTE)            \
  F(ADULTS, HF_BYTE)           \
  F(DEPOSIT, HF_DECIMAL(5, 2)) \
  F(TOTAL, HF_DECIMAL(5, 2))   \
  F(PHONE, HF_STRING(20))      \
  F(NOTE, HF_STRING(60))
// A key's position in this list is the number given to setStart and get: 0 for KeyNUM, 1 for
// KeyROOM_DATE. The raw queries repeat these orders by hand, with -ARRIVAL as ARRIVAL DESC, so a
// change here must be made there too.
HOTEL_DECLARE_RECORD(StayRecord, BENCH_STAY_FIELDS)
HOTEL_DEFINE_RECORD(StayRecord, BENCH_STAY_FIELDS,
                    {{"KeyNUM", {"NUM"}, kKeyStandard},
                     {"KeyROOM_DATE", {"ROOM", "-ARRIVAL"}, kKeyStandard | kKeyDuplicates}})

const TableDecl kStay{"STAY", "STA", &StayRecord::layout, 1, Folder::Travail, "STAY.tps"};
constexpr int kRows = 100000;

struct Fixture {
  std::string dir;
  std::string path;
  std::unique_ptr<FileRegistry> reg;
  std::unique_ptr<TableOf<StayRecord>> t;

  Fixture() {
    dir = (std::filesystem::temp_directory_path() / "hotel-bench-XXXXXX").string();
    // mkdtemp overwrites the XXXXXX inside dir, so from here on dir holds the real folder name.
    if (!mkdtemp(dir.data())) std::abort();
    FileRegistryOptions o;
    o.baseFolder = dir;
    reg = std::make_unique<FileRegistry>(o);
    t = std::make_unique<TableOf<StayRecord>>(kStay, *reg);
    if (!t->open()) std::abort();
    path = t->path();
    t->stream();
    for (int i = 0; i < kRows; ++i) {
      auto& r = t->rec;
      // 7919 shares no factor with 100000, so the numbers are a shuffled run of 1 to kRows without
      // repeats: i = 1 gives 7920, i = 13 gives 2948. With kRows above about 271,000 the int
      // product would overflow.
      r.NUM = static_cast<uint32_t>((i * 7919) % kRows + 1);
      r.CLIENT = "Client numéro " + std::to_string(i);
      r.ROOM = i % 120;
      // Room and arrival together repeat every 1800 rows, so each pair occurs 55 or 56 times and
      // the second key needs kKeyDuplicates.
      r.ARRIVAL = 80000 + (i * 31) % 900;
      r.DEPARTURE = r.ARRIVAL + 3;
      r.STATE = static_cast<uint8_t>(i % 5);
      r.ADULTS = 2;
      r.DEPOSIT = platform::core::Decimal(i % 300);
      r.TOTAL = platform::core::Decimal(i % 1000);
      r.PHONE = "02 35 00 00 00";
      r.NOTE = "séjour";
      if (!t->add()) std::abort();
    }
    if (!t->flush()) std::abort();
  }
  ~Fixture() {
    // The table was built on the registry, so it goes first, and the folder is removed only after
    // both.
    t.reset();
    reg.reset();
    std::filesystem::remove_all(dir);
  }
};

Fixture& fixture() {
  static Fixture f;
  return f;
}

// A raw connection on the same file, with the same collation and cache.
struct Raw {
  sqlite3* db = nullptr;
  Raw() {
    sqlite3_open_v2(fixture().path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
    // SQLite collations belong to a connection, so PADDED must be registered here before a
    // statement that needs it is prepared.
    sqlite3_create_collation(db, "PADDED", SQLITE_UTF8, nullptr,
                             [](void*, int na, const void* a, int nb, const void* b) {
                               int n = na < nb ? na : nb;
                               int c = std::memcmp(a, b, static_cast<size_t>(n));
                               if (c) return c;
                               return na - nb;  // the bench's texts never end in characters below the blank
                             });
    sqlite3_exec(db, "PRAGMA cache_size=-8192", nullptr, nullptr, nullptr);
  }
  ~Raw() { sqlite3_close_v2(db); }
  sqlite3_stmt* prepare(const char* sql) {
    sqlite3_stmt* s = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &s, nullptr) != SQLITE_OK) std::abort();
    return s;
  }
};

// Reads every column of a row, as the table layer does.
long long readRow(sqlite3_stmt* s) {
  // Text adds its byte length and other types their integer value; the sum gives the caller a
  // result to keep, so the reads can't be optimized away.
  long long sum = 0;
  int n = sqlite3_column_count(s);
  for (int c = 0; c < n; ++c) {
    if (sqlite3_column_type(s, c) == SQLITE_TEXT)
      sum += sqlite3_column_bytes(s, c), benchmark::DoNotOptimize(sqlite3_column_text(s, c));
    else sum += sqlite3_column_int64(s, c);
  }
  return sum;
}

const char* kCols = "_pos,_ver,NUM,CLIENT,ROOM,ARRIVAL,DEPARTURE,STATE,ADULTS,DEPOSIT,TOTAL,PHONE,NOTE";

void walkTable(benchmark::State& state, int key) {
  auto& t = *fixture().t;
  for (auto _ : state) {
    long long n = 0;
    // Each iteration restarts at the beginning of the key; otherwise the second walk would find no
    // rows left.
    t.setStart(key);
    while (t.next()) ++n;
    if (n != kRows) state.SkipWithError("walk incomplete");
    benchmark::DoNotOptimize(t.rec.NUM);
  }
  state.SetItemsProcessed(state.iterations() * kRows);
}

void walkRaw(benchmark::State& state, const char* order) {
  Raw raw;
  std::string sql = std::string("SELECT ") + kCols + " FROM rec " + order;
  // Prepared outside the timed loop, so the cost of compiling the SQL isn't measured.
  sqlite3_stmt* s = raw.prepare(sql.c_str());
  for (auto _ : state) {
    long long n = 0, sum = 0;
    while (sqlite3_step(s) == SQLITE_ROW) {
      sum += readRow(s);
      ++n;
    }
    sqlite3_reset(s);
    if (n != kRows) state.SkipWithError("walk incomplete");
    benchmark::DoNotOptimize(sum);
  }
  sqlite3_finalize(s);
  state.SetItemsProcessed(state.iterations() * kRows);
}

void BM_Walk_UniqueKey_Table(benchmark::State& s) { walkTable(s, 0); }
void BM_Walk_UniqueKey_Raw(benchmark::State& s) { walkRaw(s, "INDEXED BY \"k00_KeyNUM\" ORDER BY NUM"); }
void BM_Walk_TwoPartKey_Table(benchmark::State& s) { walkTable(s, 1); }
void BM_Walk_TwoPartKey_Raw(benchmark::State& s) {
  // _pos settles the order among stays with equal room and arrival. INDEXED BY makes the prepare
  // fail, and so abort, if that index can't be used.
  walkRaw(s, "INDEXED BY \"k01_KeyROOM_DATE\" ORDER BY ROOM, ARRIVAL DESC, _pos");
}

void BM_Get_Table(benchmark::State& state) {
  auto& t = *fixture().t;
  uint32_t k = 1;
  for (auto _ : state) {
    t.rec.NUM = k;
    if (!t.get(0)) state.SkipWithError("get failed");
    // Steps by 8 and wraps within 1 to kRows: 1, 9, 17, up to 99993, then 1 again. The raw get
    // follows the same 12,500 keys.
    k = (k + 7) % kRows + 1;
  }
  state.SetItemsProcessed(state.iterations());
}

void BM_Get_Raw(benchmark::State& state) {
  Raw raw;
  std::string sql =
      std::string("SELECT ") + kCols + " FROM rec INDEXED BY \"k00_KeyNUM\" WHERE NUM = ?1 LIMIT 1";
  sqlite3_stmt* s = raw.prepare(sql.c_str());
  uint32_t k = 1;
  for (auto _ : state) {
    sqlite3_bind_int64(s, 1, k);
    if (sqlite3_step(s) != SQLITE_ROW) state.SkipWithError("get failed");
    benchmark::DoNotOptimize(readRow(s));
    // Without the reset, the next bind on this stepped statement would be refused.
    sqlite3_reset(s);
    k = (k + 7) % kRows + 1;
  }
  sqlite3_finalize(s);
  state.SetItemsProcessed(state.iterations());
}

// Both halves of a pair need the same unit, because the ratio divides times already expressed in
// it.
BENCHMARK(BM_Walk_UniqueKey_Table)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Walk_UniqueKey_Raw)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Walk_TwoPartKey_Table)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Walk_TwoPartKey_Raw)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Get_Table)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Get_Raw)->Unit(benchmark::kMicrosecond);

// Keeps each run's time per iteration for the ratios.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  std::map<std::string, double> perIteration;
  // Aggregate rows are left out, and a repeated run overwrites the earlier time under the same
  // name.
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const auto& r : runs)
      if (r.run_type == Run::RT_Iteration && r.iterations > 0)
        perIteration[r.benchmark_name()] = r.GetAdjustedRealTime();
    ConsoleReporter::ReportRuns(runs);
  }
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  // Builds the table now, so that loading it doesn't fall inside the first benchmark.
  fixture();
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  std::printf("\nTable layer / raw SQLite (same file, same rows):\n");
  // A pair with a missing half, for example after a benchmark filter, prints no line. Times of 30
  // and 20 ms print as 1.50x, and base + 3 drops the BM_ prefix.
  for (const char* base : {"BM_Walk_UniqueKey", "BM_Walk_TwoPartKey", "BM_Get"}) {
    auto t = reporter.perIteration.find(std::string(base) + "_Table");
    auto r = reporter.perIteration.find(std::string(base) + "_Raw");
    if (t != reporter.perIteration.end() && r != reporter.perIteration.end() && r->second > 0)
      std::printf("  %-22s %.2fx\n", base + 3, t->second / r->second);
  }
  benchmark::Shutdown();
  return 0;
}
