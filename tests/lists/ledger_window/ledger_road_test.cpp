// The ledger's and the forecast's roads through the application started on a data folder:
// the planning, the reservation list, its "Main courante" and "Prévisions" buttons, the ledger
// window by tab, its sheets and the forecast's sheet (as text, and as PDF and PNG in the test
// output).

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QApplication>
#include <filesystem>

#include "app/application.h"
#include "lists/ledger/ledger_hotel.h"
#include "platform/report/qt/qt_report.h"
#include "platform/tables/transaction.h"
#include "platform/ui/headless/headless.h"

namespace ledger_test {
namespace {

namespace fs = std::filesystem;
using namespace platform::core;

constexpr const char* kOwner = "proprio8";

struct Keeping : platform::report::Viewer {
  std::vector<platform::report::Document> shown;
  void show(platform::ui::Runtime&, const platform::report::Document& doc) override { shown.push_back(doc); }
};

struct Road {
  fs::path dir = fs::temp_directory_path() / ("ledger_road_" + std::to_string(getpid()));
  FixedClock clock{dayNumber(2026, 12, 21), timeValue(9, 0)};
  platform::ui::headless::HeadlessBackend backend{&clock};
  platform::system::FixedDesktop desktop{1280, 1024, true};
  Keeping viewer;
  std::vector<std::string> windows;  // describe() of the windows captured by the script

  Road() {
    fs::remove_all(dir);
    setenv("HOTEL_OWNER_PASSWORD", kOwner, 1);
    LedgerHotel h(dir, true, kOwner);
    h.reference();
    h.smallMonth();
  }
  ~Road() { fs::remove_all(dir); }

  void capture() {
    backend.then([this](platform::ui::Window& w) { windows.push_back(platform::ui::headless::describe(w)); });
  }
  int run(std::function<void()> script) {
    app::StartOptions o;
    o.folder = dir.string();
    o.backend = &backend;
    o.desktop = &desktop;
    o.clock = &clock;
    o.viewer = &viewer;
    o.kdfCost = 0;
    o.startProgram = [](const std::string&, const std::string&) {};
    app::Application a(o);
    script();
    return a.run();
  }
};

constexpr const char* kToList =
    "window Planning1280\n"
    "press BUTTON14:6\n"
    "window LISTE_DES_RESA\n";
constexpr const char* kBackAndQuit =
    "window LISTE_DES_RESA\n"
    "press BUTTON1\n"
    "window Planning1280\n"
    "press BUTTON13\n"
    "window CONFIRMER\n"
    "press Continuer\n";

void savePicture(const platform::report::Document& doc, const std::string& name) {
  int argc = 1;
  static char program[] = "ledger_road_test";
  static char* argv[] = {program, nullptr};
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  static QApplication* app = qApp ? nullptr : new QApplication(argc, argv);
  (void)app;
  const auto out = fs::path(HOTEL_BINARY_DIR) / "test-output" / "ledger";
  fs::create_directories(out);
  const auto pdf = out / (name + ".pdf");
  ASSERT_TRUE(platform::report::qt::writePdf(doc, pdf.string()));
  if (std::system("command -v pdftoppm >/dev/null") != 0) return;
  ASSERT_EQ(std::system(
                ("pdftoppm -r 70 -png -singlefile '" + pdf.string() + "' '" + (out / name).string() + "'")
                    .c_str()),
            0);
  EXPECT_TRUE(fs::exists(out / (name + ".png")));
}

bool has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

}  // namespace

// The list opens on December 2026; "Main courante" rebuilds that month and opens its window on
// the first day; a day's tab lists its stays by room with the five totals; the print of a day,
// of the totals and of an empty day; the file holds the rows worked out by hand.
TEST(LedgerRoad, MainCouranteFromTheReservationList) {
  Road r;
  const int code = r.run([&] {
    r.backend.script(std::string(kToList) +
                     "press BUTTON27:2\n"
                     "window VOIR_MAIN_COURANTE\n"
                     "expect MAIN MAIN COURANTE DU 12 / 2026\n");
    r.capture();
    r.backend.script("tab TAB16\n");
    r.capture();
    r.backend.script(
        "press BUTTON1:2\n"
        "tab TAB32\n");
    r.capture();
    r.backend.script(
        "press BUTTON1:2\n"
        "tab TAB10\n"
        "press BUTTON1:2\n"
        "message OK \"no records\"\n"
        "press BUTTON1\n" +
        std::string(kBackAndQuit));
  });
  EXPECT_EQ(code, 0);
  ASSERT_TRUE(r.backend.done()) << r.backend.lineNumber();
  ASSERT_EQ(r.windows.size(), 3u);
  const std::string& first = r.windows[0];
  EXPECT_TRUE(has(first, "DUPONT")) << first;
  EXPECT_TRUE(has(first, "384.00")) << first;
  const std::string& day16 = r.windows[1];
  EXPECT_TRUE(has(day16, "GROUPE ALPHA")) << day16;
  EXPECT_LT(day16.find("GROUPE ALPHA"), day16.find("ALPHA 1"));  // by room: 0, 1, 2
  EXPECT_LT(day16.find("ALPHA 1"), day16.find("ALPHA 2"));
  for (const char* total : {"182.00", "229.50", "184.50", "414.00", "114.00"})
    EXPECT_TRUE(has(day16, total)) << total << "\n" << day16;
  const std::string& totals = r.windows[2];
  EXPECT_TRUE(has(totals, "Total")) << totals;

  ASSERT_EQ(r.viewer.shown.size(), 2u);  // the empty day printed nothing
  const std::string sheet = platform::report::toText(r.viewer.shown[0]);
  for (const char* want : {"MAIN COURANTE DU 12 / 2026", "C/J", "Report 2", "ESPECES", "CARTE BL", "ALPHA 2",
                           "300.00", "114.00", "Page 1"})
    EXPECT_TRUE(has(sheet, want)) << want << "\n" << sheet;
  EXPECT_FALSE(has(sheet, "CARTE BLEUE")) << sheet;
  const std::string days = platform::report::toText(r.viewer.shown[1]);
  EXPECT_TRUE(has(days, "Total")) << days;
  savePicture(r.viewer.shown[0], "main-courante-jour-16");
  savePicture(r.viewer.shown[1], "main-courante-total");

  LedgerHotel h(r.dir, false, kOwner);
  std::vector<std::string> stays;
  const auto rows = h.ledger();
  for (const auto& row : rows)
    if (row.JOUR != 32) stays.push_back(rowText(row));
  EXPECT_EQ(stays, LedgerHotel::smallMonthRows());
  EXPECT_EQ(ledgerFaults(rows, 31), "");
}

// A day of more rows than a page holds: each page's footer sums from the first page, so the
// last one is the day's total as the window shows it.
TEST(LedgerRoad, TheSheetsFooterRunsOnToTheWindowsTotal) {
  Road r;
  {
    LedgerHotel h(r.dir, false, kOwner);
    for (uint32_t n = 0; n < 40; ++n)  // rooms the hotel does not have: only the tax is charged
      h.addStay({.number = 100 + n,
                 .room = 100 + n,
                 .name = "PASSAGE",
                 .first = day(2026, 12, 3),
                 .end = day(2026, 12, 4)});
  }
  const int code = r.run([&] {
    r.backend.script(std::string(kToList) +
                     "press BUTTON27:2\n"
                     "window VOIR_MAIN_COURANTE\n"
                     "tab TAB3\n"
                     "expect TOT_TOT 120.00\n"
                     "press BUTTON1:2\n"
                     "press BUTTON1\n" +
                     kBackAndQuit);
  });
  EXPECT_EQ(code, 0);
  ASSERT_TRUE(r.backend.done()) << r.backend.lineNumber();
  ASSERT_EQ(r.viewer.shown.size(), 1u);
  const auto& doc = r.viewer.shown[0];
  ASSERT_EQ(doc.pages.size(), 2u);
  // The tax column's footer: 3.00 a stay, 36 stays on the first page.
  auto footerHas = [&](size_t page, const std::string& text) {
    for (const auto& item : doc.pages[page].items)
      if (item.text == text && item.y > 150) return true;
    return false;
  };
  EXPECT_TRUE(footerHas(0, "108.00")) << platform::report::toText(doc);
  EXPECT_TRUE(footerHas(1, "120.00")) << platform::report::toText(doc);
  EXPECT_FALSE(footerHas(1, "108.00"));
}

// "Cancel" in the rebuild's progress window: nothing is written and the ledger window does not
// open.
TEST(LedgerRoad, ARebuildCancelledFromItsProgressWindowWritesNothing) {
  Road r;
  {
    LedgerHotel h(r.dir, false, kOwner);
    ASSERT_TRUE(lists::ledger::CALCUL_MAIN_COURANTE(h.t(), day(2026, 11, 1)).ok);
  }
  const int code = r.run([&] {
    r.backend.script(std::string(kToList) +
                     "press BUTTON27:2\n"
                     "window CALCUL_MAIN_COURANTE\n"
                     "press Cancel\n" +
                     kBackAndQuit);
  });
  EXPECT_EQ(code, 0);
  EXPECT_TRUE(r.backend.done()) << r.backend.lineNumber();
  EXPECT_TRUE(r.backend.messages().empty());
  for (const auto& w : r.backend.opened()) EXPECT_NE(w, "VOIR_MAIN_COURANTE");
  LedgerHotel h(r.dir, false, kOwner);
  EXPECT_EQ(h.ledger().size(), 5u + 30u);  // November's, as it was
}

// A rebuild that cannot write says why and opens no window; the ledger on file stays whole.
TEST(LedgerRoad, AFailedRebuildShowsItsReasonAndOpensNoWindow) {
  Road r;
  {
    LedgerHotel h(r.dir, false, kOwner);
    ASSERT_TRUE(lists::ledger::CALCUL_MAIN_COURANTE(h.t(), day(2026, 11, 1)).ok);
  }
  // Another station in the middle of writing the ledger, for as long as the road runs.
  int ready[2];
  ASSERT_EQ(pipe(ready), 0);
  const pid_t station = fork();
  if (station == 0) {
    LedgerHotel other(r.dir, false, kOwner);
    platform::tables::Transaction hold({&other.t().MAINCOUR}, 1);
    other.t().MAINCOUR.setStart(-1);
    const bool held = hold.started() && other.t().MAINCOUR.next() && other.t().MAINCOUR.put();
    const char c = held ? '1' : '0';
    if (write(ready[1], &c, 1) != 1) _exit(1);
    pause();
    _exit(0);
  }
  char c = 0;
  ASSERT_EQ(read(ready[0], &c, 1), 1);
  ASSERT_EQ(c, '1');
  const int code = r.run([&] {
    r.backend.script(std::string(kToList) +
                     "press BUTTON27:2\n"
                     "message OK \"main courante\"\n" +
                     kBackAndQuit);
  });
  kill(station, SIGKILL);
  waitpid(station, nullptr, 0);
  EXPECT_EQ(code, 0);
  EXPECT_TRUE(r.backend.done()) << r.backend.lineNumber();
  for (const auto& w : r.backend.opened()) EXPECT_NE(w, "VOIR_MAIN_COURANTE");
  LedgerHotel h(r.dir, false, kOwner);
  EXPECT_EQ(h.ledger().size(), 5u + 30u);  // November's, as it was
}

// "Prévisions" builds the forecast from today and prints it.
TEST(LedgerRoad, ForecastFromTheReservationList) {
  Road r;
  const int code = r.run([&] { r.backend.script(std::string(kToList) + "press BUTTON27\n" + kBackAndQuit); });
  EXPECT_EQ(code, 0);
  ASSERT_TRUE(r.backend.done()) << r.backend.lineNumber();
  ASSERT_EQ(r.viewer.shown.size(), 1u);
  const std::string sheet = platform::report::toText(r.viewer.shown[0]);
  for (const char* want : {"Prévision d'occupation des chambres du :", "21/12/2026", "Journée", "Decembre",
                           "Janvier", "Novembre", "1", "12", "Total :", "To % :", "T n-1 :", "T% n-1 :"})
    EXPECT_TRUE(has(sheet, want)) << want << "\n" << sheet;
  savePicture(r.viewer.shown[0], "previsions");
  LedgerHotel h(r.dir, false, kOwner);
  EXPECT_EQ(h.t().PREVISION.records(), 31);
}

}  // namespace ledger_test
