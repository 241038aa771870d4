// The busy-room marking of LISTE_DES_DISPO (MARQUE_CHAMBRES_OCCUPEES) on a hotel of 200 rooms
// with five years of stays (about 100 000) and a year of bookings ahead, beside its floor in the
// same run: the raw SQLite reads the marking needs (every room, the stays that leave within a
// month after the period's first night by the departure-day key, then the live stays of each
// room still free by the room-and-state key; each row read whole, as the table layer reads its
// records).
//
//   bench_availability [google benchmark options]
// At the end it prints the medians and the ratios.

#include <unordered_map>

#include "bench_support.h"
#include "data/tables.h"
#include "large_hotel.h"
#include "reservation/availability/availability_rules.h"

using namespace reservation::availability;

namespace {

using bench::benchHotel;
using bench::kToday;

struct QuietHost : AvailabilityHost {
  void warn(std::string_view) override { std::abort(); }
};

// The window's marking: its tables open, today and tomorrow (the window's opening), or a week
// a month ahead.
void marking(benchmark::State& state, DayNumber first, DayNumber departure) {
  auto& t = benchHotel().h.t();
  t.CHAMBRES2.open();
  t.RESA2.open();
  QuietHost host;
  RoomMarks marks;
  for (auto _ : state) MARQUE_CHAMBRES_OCCUPEES(t, host, Picker::ListeDesDispo, first, departure, marks);
  state.counters["free"] = static_cast<double>(marks.freeRooms().size());
  t.RESA2.close();
  t.CHAMBRES2.close();
}

// The floor: the same rows straight from SQLite, in one read transaction per file as the
// marking reads them.
void rawReads(benchmark::State& state, DayNumber first, DayNumber departure) {
  auto& t = benchHotel().h.t();
  auto& files = benchHotel().h.files();
  bench::Raw cha(files.resolve(t.CHAMBRES.fileName())), res(files.resolve(t.RESA.fileName()));
  const auto& CL = t.CHAMBRES.layout();
  const auto& RL = t.RESA.layout();
  sqlite3_stmt* rooms = cha.prepare("SELECT * FROM rec ORDER BY _pos");
  sqlite3_stmt* stays = res.prepare("SELECT * FROM rec INDEXED BY " + bench::indexOf(RL, "KeyDATE_FIN") +
                                    " WHERE DATE_FIN >= ?1 AND DATE_FIN <= ?2 AND DATE_FIN <> 0"
                                    " ORDER BY DATE_FIN, _pos");
  sqlite3_stmt* live = res.prepare("SELECT * FROM rec INDEXED BY " + bench::indexOf(RL, "KeyCHAMBRE_ETAT") +
                                   " WHERE NUM_CHAMBRE = ?1 AND ETAT <= 2 AND (NUM_CHAMBRE <> 0 OR ETAT <> 0)"
                                   " ORDER BY NUM_CHAMBRE, ETAT, _pos");
  const int colDeparture = bench::columnOf(RL, "DATE_FIN");
  const int colRoom = bench::columnOf(CL, "NUM_CHAMBRE"), colDispo = bench::columnOf(CL, "DISPO_CHAMBRE");
  const int colStayRoom = bench::columnOf(RL, "NUM_CHAMBRE"), colState = bench::columnOf(RL, "ETAT");
  const int colArrival = bench::columnOf(RL, "DATE_DEBUT");
  std::unordered_map<uint32_t, uint8_t> marks;
  long long read = 0;
  for (auto _ : state) {
    long long sum = 0;
    read = 0;
    marks.clear();
    sqlite3_exec(cha.db, "BEGIN", nullptr, nullptr, nullptr);
    sqlite3_exec(res.db, "BEGIN", nullptr, nullptr, nullptr);
    long long free = 0;
    while (sqlite3_step(rooms) == SQLITE_ROW) {
      sum += bench::readRow(rooms);
      const bool out = sqlite3_column_int(rooms, colDispo) == 1;
      marks[static_cast<uint32_t>(sqlite3_column_int64(rooms, colRoom))] = out;
      free += !out;
    }
    sqlite3_reset(rooms);
    std::vector<uint32_t> freeRooms;
    for (const auto& [room, busy] : marks)
      if (!busy) freeRooms.push_back(room);
    sqlite3_bind_int64(stays, 1, first + 1);
    sqlite3_bind_int64(stays, 2, first + 31);
    while (free > 0 && sqlite3_step(stays) == SQLITE_ROW) {
      sum += bench::readRow(stays);
      ++read;
      const auto room = static_cast<uint32_t>(sqlite3_column_int64(stays, colStayRoom));
      if (isLive(static_cast<uint8_t>(sqlite3_column_int(stays, colState))) &&
          sqlite3_column_int(stays, colArrival) < departure && room != 0)
        if (auto it = marks.find(room); it != marks.end() && it->second == 0) {
          it->second = 1;
          --free;
        }
    }
    sqlite3_reset(stays);
    for (uint32_t room : freeRooms) {
      if (free == 0) break;
      if (marks[room]) continue;
      sqlite3_bind_int64(live, 1, room);
      while (sqlite3_step(live) == SQLITE_ROW) {
        sum += bench::readRow(live);
        ++read;
        if (sqlite3_column_int(live, colArrival) < departure &&
            sqlite3_column_int(live, colDeparture) > first) {
          marks[room] = 1;
          --free;
          break;
        }
      }
      sqlite3_reset(live);
    }
    sqlite3_exec(res.db, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_exec(cha.db, "COMMIT", nullptr, nullptr, nullptr);
    benchmark::DoNotOptimize(sum);
  }
  for (sqlite3_stmt* st : {rooms, stays, live}) sqlite3_finalize(st);
  state.counters["stays read"] = static_cast<double>(read);
}

void BM_Marking_Today(benchmark::State& s) { marking(s, kToday, kToday + 1); }
void BM_RawReads_Today(benchmark::State& s) { rawReads(s, kToday, kToday + 1); }
void BM_Marking_NextMonth(benchmark::State& s) { marking(s, kToday + 30, kToday + 37); }
void BM_RawReads_NextMonth(benchmark::State& s) { rawReads(s, kToday + 30, kToday + 37); }

constexpr int kRepetitions = 9;
BENCHMARK(BM_Marking_Today)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(kRepetitions)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_RawReads_Today)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(kRepetitions)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_Marking_NextMonth)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(kRepetitions)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_RawReads_NextMonth)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(kRepetitions)
    ->ReportAggregatesOnly(true);

}  // namespace

int main(int argc, char** argv) {
  bench::initializeInterleaved(argc, argv);
  std::printf("Bench hotel: %d rooms, %lld stays over %d years\n", bench::kRooms, benchHotel().stays,
              bench::kYears);
  bench::MedianReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  std::printf("\nMedians (marking / floor):\n");
  reporter.ratio("today and tomorrow / raw SQLite reads", "BM_Marking_Today", "BM_RawReads_Today");
  reporter.ratio("a week next month / raw SQLite reads", "BM_Marking_NextMonth", "BM_RawReads_NextMonth");
  benchmark::Shutdown();
  return 0;
}
