#pragma once
// What the benchmarks of the procedures share: the raw SQLite side of a measure (a table file
// opened straight with SQLite, rows read whole as the table layer reads its records) and the
// reporter that keeps each benchmark's median for the ratios printed at the end.

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "platform/tables/declaration.h"

namespace bench {

// A table file opened with SQLite (read-only unless `write`), with the collation of the STRING
// keys.
struct Raw {
  sqlite3* db = nullptr;
  explicit Raw(const std::string& path, bool write = false) {
    const int mode = (write ? SQLITE_OPEN_READWRITE : SQLITE_OPEN_READONLY) | SQLITE_OPEN_NOMUTEX;
    if (sqlite3_open_v2(path.c_str(), &db, mode, nullptr) != SQLITE_OK) std::abort();
    sqlite3_create_collation(db, "PADDED", SQLITE_UTF8, nullptr,
                             [](void*, int na, const void* a, int nb, const void* b) {
                               int n = na < nb ? na : nb;
                               int c = std::memcmp(a, b, static_cast<size_t>(n));
                               return c ? c : na - nb;
                             });
    sqlite3_exec(db, "PRAGMA cache_size=-8192", nullptr, nullptr, nullptr);
  }
  ~Raw() { sqlite3_close_v2(db); }
  Raw(const Raw&) = delete;
  Raw& operator=(const Raw&) = delete;
  sqlite3_stmt* prepare(const std::string& sql) {
    sqlite3_stmt* s = nullptr;
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &s, nullptr) != SQLITE_OK) {
      std::fprintf(stderr, "%s: %s\n", sql.c_str(), sqlite3_errmsg(db));
      std::abort();
    }
    return s;
  }
};

// Every column of the row, as the table layer reads a whole record.
inline long long readRow(sqlite3_stmt* s) {
  long long sum = 0;
  const int n = sqlite3_column_count(s);
  for (int c = 0; c < n; ++c) {
    if (sqlite3_column_type(s, c) == SQLITE_TEXT) {
      sum += sqlite3_column_bytes(s, c);
      benchmark::DoNotOptimize(sqlite3_column_text(s, c));
    } else {
      sum += sqlite3_column_int64(s, c);
    }
  }
  return sum;
}

// Every row of a statement read whole, then the statement reset for its next binding.
inline long long readAll(sqlite3_stmt* s) {
  long long sum = 0;
  while (sqlite3_step(s) == SQLITE_ROW) sum += readRow(s);
  sqlite3_reset(s);
  return sum;
}

// The quoted name of a key's index in a table file.
inline std::string indexOf(const platform::tables::RecordLayout& L, const char* key) {
  char n[8];
  std::snprintf(n, sizeof n, "k%02d_", L.keyIndex(key));
  return std::string("\"") + n + key + "\"";
}

// The column of a field in `rec` (after _pos and _ver).
inline int columnOf(const platform::tables::RecordLayout& L, const char* field) {
  return L.fieldIndex(field) + 2;
}

// Keeps the median time of each benchmark for the ratios.
class MedianReporter : public benchmark::ConsoleReporter {
 public:
  std::map<std::string, double> median;
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const auto& r : runs)
      if (r.run_type == Run::RT_Aggregate && r.aggregate_name == "median")
        median[r.run_name.function_name] = r.GetAdjustedRealTime();
    ConsoleReporter::ReportRuns(runs);
  }
  // "what   a ms / b ms = r x" for two benchmarks that ran.
  void ratio(const char* what, const char* a, const char* b) const {
    auto x = median.find(a), y = median.find(b);
    if (x == median.end() || y == median.end() || y->second <= 0) return;
    std::printf("  %-38s %8.2f ms / %8.2f ms = %.2fx\n", what, x->second, y->second, x->second / y->second);
  }
};

// benchmark::Initialize with the repetitions of every benchmark interleaved at random, so that a
// change of the machine's load falls on both sides of a ratio alike (a later option overrides it).
inline void initializeInterleaved(int argc, char** argv) {
  std::vector<char*> args(argv, argv + argc);
  static char interleave[] = "--benchmark_enable_random_interleaving=true";
  args.insert(args.begin() + 1, interleave);
  int count = static_cast<int>(args.size());
  benchmark::Initialize(&count, args.data());
}

}  // namespace bench
