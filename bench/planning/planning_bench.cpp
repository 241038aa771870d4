// The full redraw of the room rows and their bars (AFFICHE_CHAMBRES) of Planning1280 on a hotel
// of 200 rooms with five years of stays (about 100 000), each beside its floor in the same run:
//
//   headless redraw   beside the raw SQLite reads the redraw needs (same files, same rows,
//                     every column of each row read, as the table layer reads whole records)
//   Qt redraw         (when built with Qt) the redraw and the window painted offscreen into an
//                     image, beside painting the same boxes and texts straight into an image
//                     with QPainter
//   Qt repaint        a clock tick, a one-bar change and a mouse move of a creation drag: the
//                     part of the window the canvas repaints (its share of the window) and the
//                     time, beside the whole window
//
//   bench_planning [google benchmark options]
// At the end it prints the medians and the ratios.

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <string>

#include "bench_support.h"
#include "large_hotel.h"
#include "planning/planning_window.h"
#include "platform/core/clock.h"
#include "platform/core/error_manager.h"
#include "platform/system/desktop.h"
#include "platform/ui/headless/headless.h"
#ifdef HOTEL_BENCH_QT
#include "planning_bench_qt.h"
#endif

using namespace planning;
using platform::core::dayNumber;

namespace {

using bench::benchHotel;
using bench::kRooms;
using bench::kToday;
using bench::kYears;

// A planning window of the 1280 layout, set up and opened on the bench hotel, not running its
// event loop: the benchmark calls its drawing directly.
struct OpenPlanning {
  platform::core::FixedClock clock{kToday, platform::core::timeValue(10, 0)};
  platform::core::ErrorManager errors;
  platform::ui::headless::HeadlessBackend backend{&clock};
  hotel::Context app{backend, errors, clock};
  platform::system::FixedDesktop desktop{1280, 1024};
  PlanningContext ctx{app, benchHotel().h.t(), desktop, benchHotel().h.dir().string(), {}};
  PlanningWindow w{ctx, PlanningLayout::Planning1280};
  explicit OpenPlanning(platform::ui::Backend* other = nullptr) {
    errors.initialize();
    if (other) app.setBackend(*other);
    w.init();
    w.DATE_DEBUT = kToday;
    w.DATE_FIN = kToday + 31;
  }
  ~OpenPlanning() { w.kill(); }
};

void BM_Redraw_Headless(benchmark::State& state) {
  OpenPlanning p;
  for (auto _ : state) p.w.AFFICHE_CHAMBRES();
  const auto& k = p.w.constants();
  long long bars = 0;
  for (const auto& c : p.w.window().controls()) bars += k.isBarButton(c.number);
  state.counters["bars"] = static_cast<double>(bars);
}

// The reading part alone: the rows and bars as values, without making the controls.
void BM_Redraw_ReadingOnly(benchmark::State& state) {
  OpenPlanning p;
  const auto s = p.w.gridState();
  for (auto _ : state) {
    benchmark::DoNotOptimize(readRoomRows(p.ctx.tables, p.w.constants(), s));
    benchmark::DoNotOptimize(readBars(p.ctx.tables, p.w.constants(), s));
  }
}

// ---- The floor: the same reads straight from SQLite.

using bench::indexOf;
using bench::Raw;
using bench::readRow;

// `oneTransaction`: the reads of each file inside one read transaction for the whole redraw,
// the least they can cost; else each statement in SQLite's own transaction, as every call of
// the table layer reads what the other stations have written up to that moment.
void rawReads(benchmark::State& state, bool oneTransaction) {
  auto& t = benchHotel().h.t();
  auto& files = benchHotel().h.files();
  Raw cha(files.resolve(t.CHAMBRES.fileName())), tch(files.resolve(t.TYPE_CHAMBRE.fileName())),
      res(files.resolve(t.RESA.fileName())), cli(files.resolve(t.CLIENTS.fileName())),
      roo(files.resolve(t.ROOMING.fileName()));
  const auto& CL = t.CHAMBRES.layout();
  const auto& RL = t.RESA.layout();
  sqlite3_stmt* rooms = cha.prepare("SELECT * FROM rec INDEXED BY " + indexOf(CL, "KeyNUM_CHAMBRE") +
                                    " ORDER BY NUM_CHAMBRE, _pos LIMIT 29");
  sqlite3_stmt* type =
      tch.prepare("SELECT * FROM rec INDEXED BY " + indexOf(t.TYPE_CHAMBRE.layout(), "KeyCODE_TCH") +
                  " WHERE CODE = ?1 AND CODE <> '' LIMIT 1");
  sqlite3_stmt* stays = res.prepare("SELECT * FROM rec INDEXED BY " + indexOf(RL, "KeyRESA_AFFICHE") +
                                    " WHERE NUM_CHAMBRE = ?1 AND DATE_DEBUT >= ?2 AND DATE_DEBUT <= ?3"
                                    " ORDER BY NUM_CHAMBRE, DATE_DEBUT, _pos");
  sqlite3_stmt* client =
      cli.prepare("SELECT * FROM rec INDEXED BY " + indexOf(t.CLIENTS.layout(), "KeyNUM_CLI") +
                  " WHERE NUM_CLI = ?1 AND NUM_CLI <> 0 LIMIT 1");
  sqlite3_stmt* rooming =
      roo.prepare("SELECT * FROM rec INDEXED BY " + indexOf(t.ROOMING.layout(), "KeyNUM_RESA") +
                  " WHERE NUM_RESA = ?1 AND NUM_RESA <> 0 ORDER BY NUM_RESA, _pos");
  const int colRoom = CL.fieldIndex("NUM_CHAMBRE") + 2, colType = CL.fieldIndex("TYPE_CHAMBRE") + 2;
  const int colDispo = CL.fieldIndex("DISPO_CHAMBRE") + 2;
  const int colClient = RL.fieldIndex("NUM_CLIENT") + 2, colResa = RL.fieldIndex("NUM_RESA") + 2;
  const int colState = RL.fieldIndex("ETAT") + 2, colArrival = RL.fieldIndex("DATE_DEBUT") + 2;
  const int colDeparture = RL.fieldIndex("DATE_FIN") + 2;
  const DayNumber f = kToday;
  long long rows = 0;
  const BarFilter filter{f, kToday, 0, 0};
  Raw* all[] = {&cha, &tch, &res, &cli, &roo};
  for (auto _ : state) {
    long long sum = 0;
    rows = 0;
    if (oneTransaction)
      for (Raw* r : all) sqlite3_exec(r->db, "BEGIN", nullptr, nullptr, nullptr);
    // The rows: the rooms and their types.
    while (sqlite3_step(rooms) == SQLITE_ROW) {
      sum += readRow(rooms);
      if (sqlite3_column_int(rooms, colDispo) == 0) {
        sqlite3_bind_text(type, 1, reinterpret_cast<const char*>(sqlite3_column_text(rooms, colType)), -1,
                          SQLITE_TRANSIENT);
        if (sqlite3_step(type) == SQLITE_ROW) sum += readRow(type);
        sqlite3_reset(type);
      }
    }
    sqlite3_reset(rooms);
    // The bars: the rooms again, each room's stays, a client and the rooming lines per stay.
    while (sqlite3_step(rooms) == SQLITE_ROW) {
      sum += readRow(rooms);
      sqlite3_bind_int64(stays, 1, sqlite3_column_int64(rooms, colRoom));
      sqlite3_bind_int64(stays, 2, f - 30);
      sqlite3_bind_int64(stays, 3, f + 30);
      while (sqlite3_step(stays) == SQLITE_ROW) {
        sum += readRow(stays);
        if (!barSelected(filter, static_cast<uint8_t>(sqlite3_column_int(stays, colState)),
                         static_cast<DayNumber>(sqlite3_column_int(stays, colArrival)),
                         static_cast<DayNumber>(sqlite3_column_int(stays, colDeparture))))
          continue;
        ++rows;
        sqlite3_bind_int64(client, 1, sqlite3_column_int64(stays, colClient));
        if (sqlite3_step(client) == SQLITE_ROW) sum += readRow(client);
        sqlite3_reset(client);
        sqlite3_bind_int64(rooming, 1, sqlite3_column_int64(stays, colResa));
        while (sqlite3_step(rooming) == SQLITE_ROW) sum += readRow(rooming);
        sqlite3_reset(rooming);
      }
      sqlite3_reset(stays);
    }
    sqlite3_reset(rooms);
    if (oneTransaction)
      for (Raw* r : all) sqlite3_exec(r->db, "COMMIT", nullptr, nullptr, nullptr);
    benchmark::DoNotOptimize(sum);
  }
  for (sqlite3_stmt* s : {rooms, type, stays, client, rooming}) sqlite3_finalize(s);
  state.counters["bars"] = static_cast<double>(rows);
}

void BM_Redraw_RawReads(benchmark::State& state) { rawReads(state, false); }
void BM_Redraw_RawReadsOneTransaction(benchmark::State& state) { rawReads(state, true); }

#ifdef HOTEL_BENCH_QT
// The full redraw in the Qt backend: AFFICHE_CHAMBRES, then the window painted as its repaint
// paints it.
void BM_Redraw_Qt(benchmark::State& state) {
  QtBench q;
  OpenPlanning p(&q.backend());
  p.w.AFFICHE_CHAMBRES();
  q.show(p.w.window());
  for (auto _ : state) {
    p.w.AFFICHE_CHAMBRES();
    q.paint(p.w.window());
  }
}

// The painting part alone.
void BM_Paint_Qt(benchmark::State& state) {
  QtBench q;
  OpenPlanning p(&q.backend());
  p.w.AFFICHE_CHAMBRES();
  q.show(p.w.window());
  for (auto _ : state) {
    ++p.w.window().revision;
    q.paint(p.w.window());
  }
}

// The floor: the same boxes, texts and icons painted straight into an image.
void BM_Paint_QPainter(benchmark::State& state) {
  QtBench q;
  OpenPlanning p;
  p.w.AFFICHE_CHAMBRES();
  const auto items = q.paintList(p.w.window());
  for (auto _ : state) q.paintStraight(items);
  state.counters["items"] = static_cast<double>(items.size());
}

// ---- Partial repaint: what the canvas repaints after a change, beside the whole window. Each
// iteration times the canvas brought in line with the model (the change tracking) and the
// repaint of what it marked.

struct Repaint {
  QtBench q;
  OpenPlanning p{&q.backend()};
  platform::ui::qt::QtWindow* win = nullptr;
  QImage image;
  Repaint() {
    p.w.AFFICHE_CHAMBRES();
    p.w.AFFICHE_JOURS();
    q.show(p.w.window());
    win = q.backend().top();
    win->sync();
    image = QImage(win->canvasWidget()->size(), QImage::Format_RGB32);
    win->canvasWidget()->render(&image);
  }
  // Syncs and repaints what changed; the area repainted, in pixels.
  long long repaint() {
    win->sync();
    const QRegion& r = win->lastRepaint();
    if (r.isEmpty()) return 0;
    win->canvasWidget()->render(&image, r.boundingRect().topLeft(), r);
    long long area = 0;
    for (const QRect& rect : r) area += static_cast<long long>(rect.width()) * rect.height();
    return area;
  }
  long long canvasArea() const {
    return static_cast<long long>(win->canvasWidget()->width()) * win->canvasWidget()->height();
  }
};

// The repainted share of the window of each repaint benchmark, for the summary.
std::map<std::string, double>& repaintShare() {
  static std::map<std::string, double> share;
  return share;
}

void reportArea(benchmark::State& state, const char* name, long long area, long long whole) {
  state.counters["area_px"] = static_cast<double>(area);
  state.counters["share_%"] = 100.0 * static_cast<double>(area) / static_cast<double>(whole);
  repaintShare()[name] = 100.0 * static_cast<double>(area) / static_cast<double>(whole);
}

// The whole window, as every change repainted it before.
void BM_Repaint_Whole(benchmark::State& state) {
  Repaint r;
  for (auto _ : state) {
    r.win->sync();
    r.win->canvasWidget()->render(&r.image);
  }
  reportArea(state, "BM_Repaint_Whole", r.canvasArea(), r.canvasArea());
}

// The clock's tick: the time of day changes.
void BM_Repaint_ClockTick(benchmark::State& state) {
  Repaint r;
  long long area = 0;
  int second = 0;
  for (auto _ : state) {
    r.p.clock.set(kToday, platform::core::timeValue(10, 0, ++second % 2));
    r.p.w.onWindowEvent(platform::ui::Event{platform::ui::EventKind::Timer});
    area = r.repaint();
  }
  reportArea(state, "BM_Repaint_ClockTick", area, r.canvasArea());
}

// A stay one night longer and the bars redrawn (the redraw itself not timed): only its bar
// changes. The stay is one whose longer bar meets no other.
void BM_Repaint_OneBar(benchmark::State& state) {
  Repaint r;
  auto& res = r.p.ctx.tables.RESA;
  static const int kByNumber = res.key("KeyNUM_RESA");
  auto lengthen = [&](uint32_t reservation, int nights) {
    res.rec.NUM_RESA = reservation;
    if (!res.get(kByNumber)) std::abort();
    res.rec.DATE_FIN = res.rec.DATE_FIN + nights;
    if (!res.put()) std::abort();
  };
  const auto before = readBars(r.p.ctx.tables, r.p.w.constants(), r.p.w.gridState());
  uint32_t chosen = 0;
  for (const Bar& b : before) {
    if (b.laterOfPair || b.rect.h != r.p.w.constants().barHeight) continue;
    lengthen(b.reservation, 1);
    const auto after = readBars(r.p.ctx.tables, r.p.w.constants(), r.p.w.gridState());
    int changed = 0;
    for (size_t i = 0; i < before.size() && before.size() == after.size(); ++i)
      changed += before[i].rect != after[i].rect || before[i].fill != after[i].fill;
    lengthen(b.reservation, -1);
    if (before.size() == after.size() && changed == 1) {
      chosen = b.reservation;
      break;
    }
  }
  if (!chosen) std::abort();
  long long area = 0;
  int nights = 1;
  for (auto _ : state) {
    state.PauseTiming();
    lengthen(chosen, nights);
    nights = -nights;
    r.p.w.AFFICHE_RESERVATIONS();
    state.ResumeTiming();
    area = r.repaint();
  }
  if (nights < 0) lengthen(chosen, -1);
  reportArea(state, "BM_Repaint_OneBar", area, r.canvasArea());
}

// A creation drag across 10 days of one row, one mouse move per iteration (the pointer steps a
// column at a time and starts again): each move changes the selection box and the selection
// text only. The area is the mean repainted per move.
void BM_Repaint_CreationDragMove(benchmark::State& state) {
  Repaint r;
  auto& w = r.p.w;
  const auto& k = w.constants();
  const PlanningGeometry grid(k, w.DATE_DEBUT);
  using platform::ui::Event;
  using platform::ui::EventKind;
  namespace key = platform::ui::key;
  w.DRAG_ON = 1;
  w.window().at(ctl::DRAG_ON).value = 1;
  w.onAccepted(Event{EventKind::Accepted, ctl::DRAG_ON, key::MouseLeft});
  const int y = grid.rowTop(5) + 5, x0 = grid.columnLeft(3) + 2;
  w.onFieldEvent(Event{EventKind::DragStart, ctl::CRESA, key::MouseLeft, x0, y});
  r.repaint();
  // Only the feedback repaints: the selection box along the row and the selection text.
  {
    w.onFieldEvent(Event{EventKind::MouseMove, ctl::CRESA, key::MouseLeft, grid.columnLeft(8) + 9, y});
    r.repaint();
    QRegion feedback(r.win
                         ->toPixels({x0 - k.columnWidth, grid.rowTop(5),
                                     grid.gridRight() - x0 + k.columnWidth, k.rowPitch})
                         .adjusted(-2, -2, 2, 2));
    feedback += r.win->toPixels(w.window().at(ctl::OLD_FILTRE).rect).adjusted(-2, -2, 2, 2);
    if (!(r.win->lastRepaint() - feedback).isEmpty()) {
      std::fprintf(stderr, "a drag move repainted more than the feedback\n");
      std::abort();
    }
  }
  long long total = 0, moves = 0;
  int step = 0;
  for (auto _ : state) {
    const int x = grid.columnLeft(3 + 1 + step % 10) + k.columnWidth / 2;
    ++step;
    w.onFieldEvent(Event{EventKind::MouseMove, ctl::CRESA, key::MouseLeft, x, y});
    total += r.repaint();
    ++moves;
  }
  if (w.OLD_FILTRE.str().find(" AU ") == std::string::npos) std::abort();  // the drag was taken
  reportArea(state, "BM_Repaint_CreationDragMove", moves ? total / moves : 0, r.canvasArea());
}
#endif

constexpr int kRepetitions = 9;
BENCHMARK(BM_Redraw_Headless)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(kRepetitions)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_Redraw_ReadingOnly)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(kRepetitions)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_Redraw_RawReads)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(kRepetitions)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_Redraw_RawReadsOneTransaction)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(kRepetitions)
    ->ReportAggregatesOnly(true);
#ifdef HOTEL_BENCH_QT
BENCHMARK(BM_Redraw_Qt)->Unit(benchmark::kMillisecond)->Repetitions(kRepetitions)->ReportAggregatesOnly(true);
BENCHMARK(BM_Paint_Qt)->Unit(benchmark::kMillisecond)->Repetitions(kRepetitions)->ReportAggregatesOnly(true);
BENCHMARK(BM_Paint_QPainter)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(kRepetitions)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_Repaint_Whole)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(kRepetitions)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_Repaint_ClockTick)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(kRepetitions)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_Repaint_OneBar)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(kRepetitions)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_Repaint_CreationDragMove)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(kRepetitions)
    ->ReportAggregatesOnly(true);
#endif

}  // namespace

int main(int argc, char** argv) {
#ifdef HOTEL_BENCH_QT
  QtBench::start(argc, argv);
#endif
  benchmark::Initialize(&argc, argv);
  std::printf("Bench hotel: %d rooms, %lld stays over %d years\n", kRooms, benchHotel().stays, kYears);
  bench::MedianReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  auto ratio = [&](const char* what, const char* a, const char* b) { reporter.ratio(what, a, b); };
  std::printf("\nMedians (redraw / floor):\n");
  ratio("headless redraw / raw SQLite reads", "BM_Redraw_Headless", "BM_Redraw_RawReads");
  ratio("  (reading part / raw SQLite reads)", "BM_Redraw_ReadingOnly", "BM_Redraw_RawReads");
  ratio("  (headless / reads in one transaction)", "BM_Redraw_Headless", "BM_Redraw_RawReadsOneTransaction");
  ratio("Qt painting / straight QPainter", "BM_Paint_Qt", "BM_Paint_QPainter");
  auto x = reporter.median.find("BM_Redraw_Qt"), raw = reporter.median.find("BM_Redraw_RawReads"),
       paint = reporter.median.find("BM_Paint_QPainter");
  if (x != reporter.median.end() && raw != reporter.median.end() && paint != reporter.median.end())
    std::printf("  %-34s %8.2f ms / %8.2f ms = %.2fx\n", "Qt redraw / (raw reads + QPainter)", x->second,
                raw->second + paint->second, x->second / (raw->second + paint->second));
#ifdef HOTEL_BENCH_QT
  std::printf("\nRepaints (share of the window repainted, time beside the whole window):\n");
  for (const char* name : {"BM_Repaint_ClockTick", "BM_Repaint_OneBar", "BM_Repaint_CreationDragMove"}) {
    auto x = reporter.median.find(name), whole = reporter.median.find("BM_Repaint_Whole");
    auto share = repaintShare().find(name);
    if (x == reporter.median.end() || whole == reporter.median.end() || share == repaintShare().end())
      continue;
    std::printf("  %-27s %6.2f %% of the window  %8.3f ms / %8.3f ms = %.3fx\n", name + 3, share->second,
                x->second, whole->second, x->second / whole->second);
  }
#endif
  benchmark::Shutdown();
  return 0;
}
