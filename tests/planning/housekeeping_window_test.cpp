// The housekeeping list and its prints, run headless through the scripted driver.

#include <gtest/gtest.h>

#include <QApplication>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "planning/housekeeping/housekeeping_windows.h"
#include "planning/planning_harness.h"
#include "platform/report/qt/qt_report.h"

using namespace planning;
using namespace planning::housekeeping;
using planning::testing::PlanningHarness;
using platform::core::dayNumber;
using platform::core::timeValue;
using platform::ui::Window;

namespace {

// Runs the housekeeping list on a small hotel and checks what it displays, stores and prints.
// ListHarness fills the tables and defines the procedures; a test queues script text, and open()
// plays the whole queue in one call of LISTE_ETAT_CHAMBRE. Callbacks gather the rows while the
// window is up and the Keeping viewer gathers the printed documents, to be checked once the call
// has returned. Stored room states are read after openGridTables, because open() closes the
// tables.
const DayNumber kToday = dayNumber(2009, 3, 10);

// Keeps a copy of each document, so its text can still be checked after the list has closed.
struct Keeping : platform::report::Viewer {
  std::vector<platform::report::Document> shown;
  void show(platform::ui::Runtime&, const platform::report::Document& doc) override { shown.push_back(doc); }
};

struct ListHarness : PlanningHarness {
  HousekeepingContext hc{rt, hotel.t(), &managers};
  Keeping viewer;
  explicit ListHarness(const std::string& name) : PlanningHarness(name, kToday, timeValue(8, 0)) {
    rt.viewer = &viewer;
    defineHousekeepingProcedures(hc);
    auto& h = hotel;
    h.openGridTables();
    h.addType("DBL");
    h.addRoom(101, "DBL", 0, "", "lit.ico", "");
    // The third argument is the stored state: 0 clean, 1 out of service, 2 to be cleaned. The list
    // shows it as icon state + 1, so room 104, stored as 2, reads "104:3".
    h.addRoom(102, "DBL", 1);
    h.addRoom(103, "DBL", 0);
    h.addRoom(104, "DBL", 2);
    h.addRoom(201, "DBL", 0);
    h.addStay({.room = 101, .arrival = kToday - 3, .departure = kToday, .state = 2, .name = "PART"});
    h.addStay({.room = 102, .arrival = kToday - 1, .departure = kToday, .state = 4, .name = "ANNULE"});
    h.addStay(
        {.room = 103, .arrival = kToday + 1, .departure = kToday + 3, .state = 1, .name = "ARRIVE DEMAIN"});
  }
  void open(std::string_view script) {
    hotel.closeAll();
    g.DATE_DU_JOUR = kToday;
    // Goes behind whatever the test has already queued, so the text passed here has to end by
    // leaving the window.
    backend.script(script);
    rt.call("LISTE_ETAT_CHAMBRE");
    EXPECT_TRUE(backend.done()) << backend.lineNumber();
  }
  // The rooms the list shows with their state icons (1 clean, 2 out of service, 3 to be cleaned).
  static std::string rows(Window& w) {
    std::string s;
    const auto* list = w.find("LISTE")->list;
    // Cell 0 holds the room number and cell 2 the icon. Each entry ends with a space, which is why
    // the expected strings do too.
    for (const auto& r : list->rows)
      s += std::string(platform::core::trim(r.cells[0].text)) + ":" + std::to_string(r.cells[2].icon) + " ";
    return s;
  }
};

}  // namespace

TEST(HousekeepingList, TheDaysFirstOpeningMarksTheRoomsToCleanAndTheButtonsChangeThem) {
  ListHarness p("hk_list");
  std::vector<std::string> seen;
  auto look = [&](Window& w) { seen.push_back(ListHarness::rows(w)); };
  p.backend.script(R"(
window LISTE_ETAT_CHAMBRE
expect caption "Liste des chambres à drésser"
)");
  // Queued like the script text: it runs after the block above and before the next one, giving one
  // entry in seen per stage.
  p.backend.then(look);
  p.backend.script(R"(
tab "Chambres sales"
)");
  p.backend.then(look);
  p.backend.script(R"(
choose LISTE 104
press Propre
)");
  p.backend.then(look);
  p.backend.script(R"(
tab "Toutes les chambres"
choose LISTE 103
press "Hors Service"
choose LISTE 201
press Sale
)");
  p.backend.then(look);
  p.backend.script(R"(
press "Toutes Propres"
)");
  p.backend.then(look);
  p.open("press SORTIE\n");
  ASSERT_EQ(seen.size(), 5u);
  // The rooms of today's departures, the cancelled one and the one out of service included.
  EXPECT_EQ(seen[0], "101:3 102:3 103:1 104:3 201:1 ");
  EXPECT_EQ(seen[1], "101:3 102:3 104:3 ");
  // Once clean, room 104 drops out of this tab, which lists only icon 3.
  EXPECT_EQ(seen[2], "101:3 102:3 ");
  EXPECT_EQ(seen[3], "101:3 102:3 103:2 104:1 201:3 ");
  // The button passes over room 103, which stays out of service.
  EXPECT_EQ(seen[4], "101:1 102:1 103:2 104:1 201:1 ");

  // Left by its exit: the day is kept and the rooms without pictures have the blank one.
  platform::ini::IniFile ini((p.hotel.dir() / "HOTEL.ini").string());
  ASSERT_TRUE(ini.load());
  EXPECT_EQ(ini.getInt("DATE_ETAT", "DATE_ETAT"), kToday);
  p.hotel.openGridTables();
  auto& cha = p.hotel.t().CHAMBRES;
  cha.rec.NUM_CHAMBRE = 101;
  ASSERT_TRUE(cha.get(cha.KeyNUM_CHAMBRE));
  EXPECT_EQ(cha.rec.ICONE1.str(), "lit.ico");
  EXPECT_EQ(cha.rec.ICONE2.str(), "Fantome.ico");

  // Opened again the same day: no pass. Left by its close box, then opened again: the pass runs
  // until the exit button is used that day; on the next day it runs again.
  p.ini.file().load();
  p.open("close\n");
  p.hotel.openGridTables();
  cha.rec.NUM_CHAMBRE = 101;
  ASSERT_TRUE(cha.get(cha.KeyNUM_CHAMBRE));
  // The stay in room 101 still ends on kToday, so a second pass would have put the state back to
  // 2.
  EXPECT_EQ(cha.rec.DISPO_CHAMBRE, 0);
  // Only the clock moves on: open() still writes kToday to DATE_DU_JOUR.
  p.clock.set(kToday + 1, timeValue(8, 0));
  p.hotel.addStay({.room = 201, .arrival = kToday - 1, .departure = kToday + 1, .state = 2});
  p.open("close\n");
  p.hotel.openGridTables();
  cha.rec.NUM_CHAMBRE = 201;
  ASSERT_TRUE(cha.get(cha.KeyNUM_CHAMBRE));
  EXPECT_EQ(cha.rec.DISPO_CHAMBRE, 2);
}

TEST(HousekeepingList, TheSheetOfAFloorAsPdfAndPng) {
  int argc = 1;
  static char name[] = "housekeeping_window_test";
  static char* argv[] = {name, nullptr};
  // Set before the QApplication is built, since that is when Qt picks its platform plugin; a value
  // from the environment is kept.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  static QApplication* app = new QApplication(argc, argv);
  (void)app;
  ListHarness p("hk_print");
  p.hotel.addStay(
      {.room = 104, .arrival = kToday - 2, .departure = kToday + 4, .state = 2, .name = "RESTE LONGTEMPS"});
  p.hotel.openGridTables();
  {
    platform::ini::IniFile ini((p.hotel.dir() / "HOTEL.ini").string());
    ini.load();
    ini.set("CONFIG", "IMPCH", "1");
    // With a pass, room 102, whose stay ends on kToday, would become to be cleaned and lose the HS
    // expected on the sheet.
    ini.set("DATE_ETAT", "DATE_ETAT", std::to_string(kToday));  // no pass: the states as they stand
    ini.save();
    p.ini.file().load();
  }
  p.open(R"(
spin ETAGE_ETAT 1
press "Imprimer toutes les chambres"
press "Imprimer chambres à drésser"
spin ETAGE_ETAT 7
press "Imprimer toutes les chambres"
message OK "no records"
press SORTIE
)");
  // Three print buttons are pressed but floor 7 has no rooms: it gives the message and no
  // document.
  ASSERT_EQ(p.viewer.shown.size(), 2u);
  const std::string all = platform::report::toText(p.viewer.shown[0]);
  const std::string dirty = platform::report::toText(p.viewer.shown[1]);
  // The sheet is for the day after kToday, 10/03 + 1 = 11/03: the stay in 103 begins that day
  // (Arrivée) and the one in 104 runs across it (Recouche).
  for (const char* want :
       {"Status des chambres le", "11/03/2009", "Etage :", "N° Chambre", "Début du séjour", "101", "Propre",
        "102", "HS", "103", "Arrivée", "ARRIVE DEMAIN", "104", "Recouche", "RESTE LONGTEMPS", "Page 1"})
    EXPECT_NE(all.find(want), std::string::npos) << want << "\n" << all;
  // A plain digit search: it relies on no date on the sheet containing 201, as one in 2010 would.
  EXPECT_EQ(all.find("201"), std::string::npos);  // another floor
  EXPECT_EQ(dirty.find("Propre"), std::string::npos) << dirty;
  // Room 103 is stored as clean, yet its arrival puts it on this sheet.
  EXPECT_NE(dirty.find("Arrivée"), std::string::npos) << dirty;

  const auto dir = std::filesystem::path(HOTEL_BINARY_DIR) / "test-output" / "housekeeping";
  std::filesystem::create_directories(dir);
  const auto pdf = dir / "etat-des-chambres-etage-1.pdf";
  ASSERT_TRUE(platform::report::qt::writePdf(p.viewer.shown[0], pdf.string()));
  // The text and the PDF are already checked by now; only the picture needs this tool.
  if (std::system("command -v pdftoppm >/dev/null") != 0) GTEST_SKIP() << "poppler-utils missing";
  ASSERT_EQ(std::system(("pdftoppm -r 60 -png '" + pdf.string() + "' '" +
                         (dir / "etat-des-chambres-etage-1").string() + "'")
                            .c_str()),
            0);
  // pdftoppm adds the page number to the name, so the first 1 is the floor and the second the
  // page.
  EXPECT_TRUE(std::filesystem::exists(dir / "etat-des-chambres-etage-1-1.png"));
}
