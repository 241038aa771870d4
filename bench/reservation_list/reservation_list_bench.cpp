// The reservation list (LISTE_DES_RESA) on the benchmark hotel of about 100 000 reservations,
// tab by tab, beside its floor in the same run: the same rows read by plain SQLite statements
// with the tab's conditions (the billing client's file attached for the professional flag), in
// the tab's order, each row read whole as the table layer reads its records.
//
//   first page   the list read again for the tab (what the window does at each change of tab
//                or period: every row of the view, its cells formatted) / the statement stepped
//                over every row of the view
//   full scroll  the same, then the highlight moved down the whole list, each row's record
//                read again by its position / the statement, then each row read again by its
//                record number
//
// The hotel is the shared one, with its billed stays given amounts (one in ten owing), those
// ended two months before today transferred, one client in five professional, one stay in 97
// overbooked. The period is the list's opening one: the first of the month to today.
//
//   bench_reservation_list [google benchmark options]
// It first checks that both sides read the same reservations in the same order on every tab;
// at the end it prints the medians and the ratios.

#include "bench_support.h"
#include "data/tables.h"
#include "dialogs/context.h"
#include "large_hotel.h"
#include "lists/reservation_list/reservation_tabs.h"
#include "lists/reservation_list_window/reservation_browse.h"
#include "platform/core/error_manager.h"
#include "platform/ui/headless/headless.h"

namespace {

namespace rl = lists::reservation_list;
using bench::benchHotel;
using bench::kToday;

const rl::TabValues& period() {
  static const rl::TabValues v{rl::openingPeriod(kToday).first, kToday, kToday, 5};
  return v;
}

// The shared hotel as the list meets it: amounts, transfers, professional clients, overbooking
// (written straight into the files, the tables closed: amounts are stored in cents).
void prepare() {
  static bool done = false;
  if (done) return;
  done = true;
  auto& t = benchHotel().h.t();
  auto& files = benchHotel().h.files();
  auto run = [](bench::Raw& raw, const std::string& sql) {
    if (sqlite3_exec(raw.db, sql.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK) {
      std::fprintf(stderr, "%s: %s\n", sql.c_str(), sqlite3_errmsg(raw.db));
      std::abort();
    }
  };
  bench::Raw res(files.resolve(t.RESA.fileName()), true);
  run(res,
      "UPDATE rec SET DATE_DEPART = DATE_FIN,"
      " MT_DU = CASE WHEN ETAT = 3 THEN 5000 * NOMBRE_NUIT ELSE 0 END,"
      " MT_SOLDE = CASE WHEN ETAT = 3 AND NUM_RESA % 10 = 0 THEN 2000 ELSE 0 END,"
      " TRANSFERT = CASE WHEN ETAT = 3 AND DATE_FIN < " +
          std::to_string(kToday - 60) +
          " THEN 1 ELSE 0 END,"
          " SURBOOK = CASE WHEN NUM_RESA % 97 = 0 THEN NUM_RESA + 1 ELSE 0 END");
  bench::Raw cli(files.resolve(t.CLIENTS.fileName()), true);
  run(cli, "UPDATE rec SET PROF = CASE WHEN NUM_CLI % 5 = 0 THEN 1 ELSE 0 END");
}

// A window with the list control, as LISTE_DES_RESA's browse stands in it.
struct ListWindow {
  platform::core::ErrorManager errors;
  platform::core::FixedClock clock{kToday, platform::core::timeValue(10, 0)};
  platform::ui::headless::HeadlessBackend ui{&clock};
  hotel::Context ctx{ui, errors, clock};
  platform::ui::ProcedureWindow window{ctx, "LISTE_DES_RESA", desc()};
  int tab = 1;
  lists::ReservationsBrowse list{window, 1, benchHotel().h.t(), [this] { return tab; },
                                 [] { return period(); }};
  static platform::ui::WindowDesc desc() {
    platform::ui::WindowDesc d;
    d.controls = {platform::ui::list(1, {0, 0, 600, 200})};
    return d;
  }
};

void listSide(benchmark::State& state, int tab, bool scroll) {
  prepare();
  auto& t = benchHotel().h.t();
  t.RESA.open();
  t.CLIENTS.open();
  {
    ListWindow w;
    w.tab = tab;
    for (auto _ : state) {
      w.list.refresh(true);
      if (scroll)
        for (int i = 0; i < w.list.count(); ++i) w.list.select(i);
    }
    state.counters["rows"] = w.list.count();
  }
  t.CLIENTS.close();
  t.RESA.close();
}

std::string conditions(int tab) {
  const std::string whole = "r.DATE_DEBUT BETWEEN ?1 AND ?2 AND r.DATE_FIN BETWEEN ?1 AND ?2";
  const std::string billed =
      "r.DATE_FIN BETWEEN ?1 AND ?2 AND r.TRANSFERT = 0 AND r.ETAT = 3 AND r.MT_DU > 0";
  switch (tab) {
    case 1: return whole;
    case 2: return whole + " AND coalesce(c.PROF, 0) = 1 AND r.NUM_RESA_PRINCIPALE = 0";
    case 3: return whole + " AND r.NUM_RESA_PRINCIPALE = 0";
    case 4: return billed + " AND coalesce(c.PROF, 0) = 0";
    case 5: return billed + " AND coalesce(c.PROF, 0) = 1";
    case 6: return whole + " AND r.ETAT = 4";
    case 7: return "r.DATE_DEBUT = ?3 AND r.ETAT BETWEEN 1 AND 2";
    case 8: return "r.DATE_DEPART = ?3 AND r.ETAT BETWEEN 1 AND 2";
    case 9: return whole + " AND r.ETAT = 2";
    case 10: return whole + " AND r.NUM_CLIENT_FACT = ?4";
    case 11: return whole + " AND r.SURBOOK <> 0";
    case 12: return "r.DATE_DEBUT < ?3 AND r.ETAT <= 1";
    case 13: return "r.TRANSFERT = 0 AND r.ETAT = 3 AND r.MT_SOLDE > 0";
    default: return "1";
  }
}

// The key the statement reads through (the one the tab's first condition leads with) and the
// condition its index asks for (the date keys leave out the empty dates).
std::pair<std::string, std::string> indexFor(int tab, const platform::tables::RecordLayout& L) {
  auto by = [&](const char* key, const char* field) {
    return std::pair{" INDEXED BY " + bench::indexOf(L, key),
                     field ? std::string("r.") + field + " <> 0 AND " : ""};
  };
  switch (tab) {
    case 4:
    case 5: return by("KeyDATE_FIN", "DATE_FIN");
    case 8: return by("KeyDATE_DEPART", "DATE_DEPART");
    case 13: return by("KeyTRANSFERT", nullptr);
    case 12:
    case 14: return {};
    default: return by("keyDATE", "DATE_DEBUT");
  }
}

// The tab's rows read by SQLite on the reservations' file, the clients' file attached, the
// tab's values bound; `one` reads a row again by its record number.
struct RawTab {
  bench::Raw res;
  sqlite3_stmt* rows = nullptr;
  sqlite3_stmt* one = nullptr;
  explicit RawTab(int tab) : res(benchHotel().h.files().resolve(benchHotel().h.t().RESA.fileName())) {
    auto& t = benchHotel().h.t();
    const std::string clients = benchHotel().h.files().resolve(t.CLIENTS.fileName());
    sqlite3_stmt* attach = res.prepare("ATTACH DATABASE ?1 AS cli");
    sqlite3_bind_text(attach, 1, clients.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_step(attach);
    sqlite3_finalize(attach);
    const bool joined = rl::resaTab(tab).needsClient;
    const auto [index, indexed] = indexFor(tab, t.RESA.layout());
    const std::string order =
        rl::resaTab(tab).order == data::ResaRecord::keyDATE ? "r.DATE_DEBUT, r._pos" : "r.NUM_RESA DESC";
    rows = res.prepare(std::string("SELECT r.*") + (joined ? ", c.PROF" : "") + " FROM rec r" + index +
                       (joined ? " LEFT JOIN cli.rec c ON c.NUM_CLI = r.NUM_CLIENT_FACT" : "") + " WHERE " +
                       indexed + conditions(tab) + " ORDER BY " + order);
    one = res.prepare("SELECT * FROM rec WHERE _pos = ?1");
    const auto& v = period();
    sqlite3_bind_int64(rows, 1, v.first);
    sqlite3_bind_int64(rows, 2, v.last);
    sqlite3_bind_int64(rows, 3, v.today);
    sqlite3_bind_int64(rows, 4, v.client);
  }
  ~RawTab() {
    sqlite3_finalize(rows);
    sqlite3_finalize(one);
  }
  RawTab(const RawTab&) = delete;
  RawTab& operator=(const RawTab&) = delete;
};

void rawSide(benchmark::State& state, int tab, bool scroll) {
  prepare();
  RawTab raw(tab);
  long long count = 0;
  std::vector<long long> positions;
  for (auto _ : state) {
    long long sum = 0;
    count = 0;
    positions.clear();
    sqlite3_exec(raw.res.db, "BEGIN", nullptr, nullptr, nullptr);
    while (sqlite3_step(raw.rows) == SQLITE_ROW) {
      sum += bench::readRow(raw.rows);
      positions.push_back(sqlite3_column_int64(raw.rows, 0));
      ++count;
    }
    sqlite3_reset(raw.rows);
    sqlite3_exec(raw.res.db, "COMMIT", nullptr, nullptr, nullptr);
    if (scroll)
      for (long long pos : positions) {
        sqlite3_bind_int64(raw.one, 1, pos);
        if (sqlite3_step(raw.one) == SQLITE_ROW) sum += bench::readRow(raw.one);
        sqlite3_reset(raw.one);
      }
    benchmark::DoNotOptimize(sum);
  }
  state.counters["rows"] = static_cast<double>(count);
}

// Both sides read the same reservations in the same order, tab by tab: false, with the tab
// named, when they do not.
bool sameRows() {
  prepare();
  auto& t = benchHotel().h.t();
  t.RESA.open();
  t.CLIENTS.open();
  bool same = true;
  for (int tab = 1; tab <= rl::kTabCount; ++tab) {
    std::vector<long long> list, raw;
    for (const auto& r : rl::readTab(t, tab, period())) list.push_back(r.number);
    RawTab side(tab);
    const int number = bench::columnOf(t.RESA.layout(), "NUM_RESA");
    while (sqlite3_step(side.rows) == SQLITE_ROW) raw.push_back(sqlite3_column_int64(side.rows, number));
    if (list != raw) {
      std::fprintf(stderr, "%.*s: the list reads %zu rows, SQLite %zu, not the same\n",
                   static_cast<int>(rl::resaTab(tab).caption.size()), rl::resaTab(tab).caption.data(),
                   list.size(), raw.size());
      same = false;
    }
  }
  t.CLIENTS.close();
  t.RESA.close();
  return same;
}

constexpr int kRepetitions = 9;

std::string name(const char* what, int tab, bool scroll) {
  return std::string(what) + (scroll ? "_Scroll_" : "_FirstPage_") + std::to_string(tab);
}

void registerAll() {
  for (bool scroll : {false, true})
    for (int tab = 1; tab <= rl::kTabCount; ++tab) {
      // A reading of the whole list takes about half a second: a few of them to a repetition.
      const double minTime = tab == rl::kTabCount ? 3.0 : 0.5;
      auto add = [&](const char* what, void (*side)(benchmark::State&, int, bool)) {
        benchmark::RegisterBenchmark(name(what, tab, scroll).c_str(),
                                     [=](benchmark::State& s) { side(s, tab, scroll); })
            ->Unit(benchmark::kMillisecond)
            ->MinTime(minTime)
            ->Repetitions(kRepetitions)
            ->ReportAggregatesOnly(true);
      };
      add("BM_List", &listSide);
      add("BM_Raw", &rawSide);
    }
}

}  // namespace

int main(int argc, char** argv) {
  bench::initializeInterleaved(argc, argv);
  std::printf("Bench hotel: %d rooms, %lld reservations over %d years\n", bench::kRooms, benchHotel().stays,
              bench::kYears);
  if (!sameRows()) return 1;
  registerAll();
  bench::MedianReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  std::printf("\nMedians (the list / raw SQLite reads):\n");
  for (bool scroll : {false, true})
    for (int tab = 1; tab <= rl::kTabCount; ++tab) {
      const std::string what =
          std::string(scroll ? "full scroll, " : "first page, ") + std::string(rl::resaTab(tab).caption);
      reporter.ratio(what.c_str(), name("BM_List", tab, scroll).c_str(), name("BM_Raw", tab, scroll).c_str());
    }
  benchmark::Shutdown();
  return 0;
}
