// The longest list print on the benchmark hotel of about 100 000 reservations: the general
// list over a period that holds every stay (every reservation of the file printed), beside its
// floor in the same run: the same reservations read by one plain SQLite statement over the
// arrival key with the rooms' and room types' files attached, in the print's order, each row
// read whole as the table layer reads its records.
//
//   lines   the print's rule: the reservations of the tab read, each line's room type looked
//           up, the lines put in the print's order / the statement
//   print   the whole print as the button runs it (its own tables opened, the lines read, the
//           pages laid out behind the progress window) / the statement
//
//   bench_list_reports [google benchmark options]
// It first checks that both sides read the same reservations in the same order.

#include "bench_support.h"
#include "data/tables.h"
#include "dialogs/context.h"
#include "large_hotel.h"
#include "lists/list_reports/list_reports.h"
#include "lists/list_reports_window/list_reports_window.h"
#include "platform/core/error_manager.h"
#include "platform/ui/headless/headless.h"

namespace {

namespace lr = lists::list_reports;
namespace rl = lists::reservation_list;
using bench::benchHotel;
using bench::kToday;

// A period that holds every stay of the file.
const rl::TabValues kWhole{platform::core::dayNumber(2000, 1, 1), platform::core::dayNumber(2030, 12, 31), kToday, 0};
const lr::ListReport& general() { return *lr::listReport("IMPRIME_LISTE_RESA_GENERALE"); }

struct Opened {
  data::Tables& t = benchHotel().h.t();
  Opened() {
    t.RESA.open();
    t.CLIENTS.open();
    t.CHAMBRES.open();
    t.TYPE_CHAMBRE.open();
  }
  ~Opened() {
    t.TYPE_CHAMBRE.close();
    t.CHAMBRES.close();
    t.CLIENTS.close();
    t.RESA.close();
  }
  lr::ReportTables view() { return {t.RESA, t.CLIENTS, t.CHAMBRES, t.TYPE_CHAMBRE}; }
};

void linesSide(benchmark::State& state) {
  Opened o;
  size_t count = 0;
  for (auto _ : state) {
    auto lines = lr::reportLines(o.view(), general(), kWhole);
    count = lines.size();
    benchmark::DoNotOptimize(lines.data());
  }
  state.counters["rows"] = static_cast<double>(count);
}

// The print as its button runs it, without a preview.
void printSide(benchmark::State& state) {
  platform::core::ErrorManager errors;
  platform::core::FixedClock clock{kToday, platform::core::timeValue(10, 0)};
  platform::ui::headless::HeadlessBackend ui{&clock};
  hotel::Context ctx{ui, errors, clock};
  ctx.g.DATE_DEBUT_RESA = kWhole.first;
  ctx.g.DATE_FIN_RESA = kWhole.last;
  lists::ListsContext c{ctx, benchHotel().h.t(), nullptr};
  size_t pages = 0;
  for (auto _ : state) {
    auto doc = lists::runListReport(c, "IMPRIME_LISTE_RESA_GENERALE");
    pages = doc.pages.size();
    benchmark::DoNotOptimize(doc.pages.data());
  }
  state.counters["pages"] = static_cast<double>(pages);
}

struct RawPrint {
  bench::Raw res;
  sqlite3_stmt* rows = nullptr;
  RawPrint() : res(benchHotel().h.files().resolve(benchHotel().h.t().RESA.fileName())) {
    auto& t = benchHotel().h.t();
    for (auto [file, as] : {std::pair{t.CHAMBRES.fileName(), "cha"}, std::pair{t.TYPE_CHAMBRE.fileName(), "tch"}}) {
      sqlite3_stmt* attach = res.prepare(std::string("ATTACH DATABASE ?1 AS ") + as);
      const std::string path = benchHotel().h.files().resolve(file);
      sqlite3_bind_text(attach, 1, path.c_str(), -1, SQLITE_TRANSIENT);
      sqlite3_step(attach);
      sqlite3_finalize(attach);
    }
    rows = res.prepare("SELECT r.*, t.CODE FROM rec r INDEXED BY " + bench::indexOf(t.RESA.layout(), "keyDATE") +
                       " LEFT JOIN cha.rec c ON c.NUM_CHAMBRE = r.NUM_CHAMBRE"
                       " LEFT JOIN tch.rec t ON t.CODE = c.TYPE_CHAMBRE"
                       " WHERE r.DATE_DEBUT <> 0 AND r.DATE_DEBUT BETWEEN ?1 AND ?2 AND r.DATE_FIN BETWEEN ?1 AND ?2"
                       " ORDER BY r.DATE_DEBUT, r._pos");
    sqlite3_bind_int64(rows, 1, kWhole.first);
    sqlite3_bind_int64(rows, 2, kWhole.last);
  }
  ~RawPrint() { sqlite3_finalize(rows); }
  RawPrint(const RawPrint&) = delete;
  RawPrint& operator=(const RawPrint&) = delete;
};

void rawSide(benchmark::State& state) {
  RawPrint raw;
  long long count = 0;
  for (auto _ : state) {
    long long sum = 0;
    count = 0;
    sqlite3_exec(raw.res.db, "BEGIN", nullptr, nullptr, nullptr);
    while (sqlite3_step(raw.rows) == SQLITE_ROW) {
      sum += bench::readRow(raw.rows);
      ++count;
    }
    sqlite3_reset(raw.rows);
    sqlite3_exec(raw.res.db, "COMMIT", nullptr, nullptr, nullptr);
    benchmark::DoNotOptimize(sum);
  }
  state.counters["rows"] = static_cast<double>(count);
}

bool sameRows() {
  std::vector<long long> print, raw;
  {
    Opened o;
    for (const auto& l : lr::reportLines(o.view(), general(), kWhole)) print.push_back(l.number);
  }
  RawPrint side;
  const int number = bench::columnOf(benchHotel().h.t().RESA.layout(), "NUM_RESA");
  while (sqlite3_step(side.rows) == SQLITE_ROW) raw.push_back(sqlite3_column_int64(side.rows, number));
  if (print != raw) {
    std::fprintf(stderr, "the print reads %zu rows, SQLite %zu, not the same\n", print.size(), raw.size());
    return false;
  }
  std::printf("Both sides read %zu reservations\n", print.size());
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  bench::initializeInterleaved(argc, argv);
  std::printf("Bench hotel: %d rooms, %lld reservations over %d years\n", bench::kRooms, benchHotel().stays,
              bench::kYears);
  if (!sameRows()) return 1;
  for (auto [name, side] : {std::pair{"BM_Lines", &linesSide}, std::pair{"BM_Print", &printSide},
                            std::pair{"BM_Raw", &rawSide}})
    benchmark::RegisterBenchmark(name, side)->Unit(benchmark::kMillisecond)->MinTime(1.0)->Repetitions(7)->ReportAggregatesOnly(true);
  bench::MedianReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  std::printf("\nMedians (the print / raw SQLite reads):\n");
  reporter.ratio("lines of the general list", "BM_Lines", "BM_Raw");
  reporter.ratio("the whole print, pages laid out", "BM_Print", "BM_Raw");
  benchmark::Shutdown();
  return 0;
}
