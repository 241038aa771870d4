#include "app/application.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "data/file_names.h"
#include "data/tables.h"
#include "platform/ini/ini_file.h"
#include "platform/tables/file_registry.h"
#include "platform/ui/headless/headless.h"

namespace fs = std::filesystem;
using namespace platform::core;

namespace {

struct AppRun {
  fs::path dir = fs::temp_directory_path() / ("application_" + std::to_string(getpid()));
  FixedClock clock{dayNumber(2026, 12, 21), timeValue(9, 0)};
  platform::ui::headless::HeadlessBackend backend{&clock};
  platform::system::FixedDesktop desktop{1280, 1024, true};
  std::vector<std::string> started;
  AppRun() {
    fs::remove_all(dir);
    fs::create_directories(dir);
    setenv("HOTEL_OWNER_PASSWORD", "proprio8", 1);
  }
  ~AppRun() { fs::remove_all(dir); }
  int start(const std::string& script) {
    app::StartOptions o;
    o.folder = dir.string();
    o.backend = &backend;
    o.desktop = &desktop;
    o.clock = &clock;
    o.kdfCost = 0;
    o.startProgram = [&](const std::string&, const std::string& command) { started.push_back(command); };
    app::Application a(o);
    backend.script(script);
    return a.run();
  }
};

// The planning's quit button, confirmed.
constexpr const char* kQuit =
    "window Planning1280\n"
    "press BUTTON13\n"
    "window CONFIRMER\n"
    "press Continuer\n";

}  // namespace

// A first start on an empty folder: the planning opens in the screen's layout, the quit button
// asks for confirmation, and the stop writes the settings file and restores the desktop.
TEST(Application, StartsOnTheEmptyFolderAndQuitsThroughTheConfirmation) {
  AppRun r;
  int code = r.start(
      "window Planning1280\n"
      "press BUTTON13\n"
      "window CONFIRMER\n"
      "press Annuler\n" +
      std::string(kQuit));
  EXPECT_EQ(code, 0);
  EXPECT_TRUE(r.backend.done());
  EXPECT_TRUE(r.desktop.dragFullWindows());  // restored at the stop
  EXPECT_TRUE(r.started.empty());
  platform::ini::IniFile ini((r.dir / "HOTEL.ini").string());
  ASSERT_TRUE(ini.load());
  EXPECT_TRUE(ini.find("__Dont_Touch_Me__", "Sectors"));
  EXPECT_TRUE(fs::exists(r.dir / "RESA.tps"));  // the planning's tables, created on first open
}

// The procedures that other windows call by name (the confirmations, the card's stay chooser)
// are defined with the application; $WMAIL is built once for the run.
TEST(Application, DefinesTheConfirmationProceduresByName) {
  AppRun r;
  app::StartOptions o;
  o.folder = r.dir.string();
  o.backend = &r.backend;
  o.desktop = &r.desktop;
  o.clock = &r.clock;
  o.kdfCost = 0;
  app::Application a(o);
  for (const char* name : {"MEMO_RESA_CONFIG", "IMPRIME_CONFIRMATION", "IMPRIME_CONFIRMATION_ROOMING",
                           "IMPRIME_CONFIRMATION_FAX", "IMPRIME_CONFIRMATION_ROOMING_FAX",
                           "IMPRIME_CONFIRMATION_SIMPLE", "SELECTION_RESA"})
    EXPECT_TRUE(a.context().defined(name)) << name;
  ASSERT_NE(a.context().WMAIL, nullptr);
  EXPECT_EQ(a.context().WMAIL->window().name(), "$WMAIL");
}

// The planning's availability search opens the free rooms of today and tomorrow; " ANNULER"
// comes back to the planning.
TEST(Application, AvailabilityButtonOpensTheFreeRoomsAndComesBack) {
  AppRun r;
  int code = r.start(
      "window Planning1280\n"
      "press BUTTON20:4\n"
      "window LISTE_DES_DISPO\n"
      "expect LOCAL_DATE_DEBUT 21/12/2026\n"
      "expect LOCAL_DATE_FIN 22/12/2026\n"
      // Another period searched, then given up: the planning stays on its own days.
      "set LOCAL_DATE_DEBUT 10/02/2027\n"
      "set LOCAL_DATE_FIN 12/02/2027\n"
      "press ANNULER\n"
      "window Planning1280\n"
      "expect DATE_DEBUT 21/12/26\n" +
      std::string(kQuit));
  EXPECT_EQ(code, 0);
  EXPECT_TRUE(r.backend.done());
  EXPECT_TRUE(r.backend.messages().empty());
}

// The planning's reservation-list and deposits buttons open the two lists on the application's
// tables, and their exit buttons come back to the planning.
TEST(Application, ReservationAndDepositsListsOpenFromThePlanning) {
  AppRun r;
  int code = r.start(
      "window Planning1280\n"
      "press BUTTON14:6\n"
      "window LISTE_DES_RESA\n"
      "expect LOCAL_DATE_DEBUT 01/12/2026\n"
      "tab TAB14\n"
      "press BUTTON1\n"
      "window Planning1280\n"
      "press BUTTON14:5\n"
      "window LISTE_DES_ARRHES\n"
      "tab TAB3\n"
      "press BUTTON4\n" +
      std::string(kQuit));
  EXPECT_EQ(code, 0);
  EXPECT_TRUE(r.backend.done());
  EXPECT_TRUE(r.backend.messages().empty());
}

// An emptied reservations file is told as damaged at the start, and left as it is: it is never
// made again empty (every reservation would be gone without a word).
TEST(Application, AnEmptiedReservationsFileIsToldAndNeverMadeAgain) {
  AppRun r;
  ASSERT_EQ(r.start(kQuit), 0);
  fs::resize_file(r.dir / "RESA.tps", 0);
  setenv("HOTEL_OWNER_PASSWORD", "proprio8", 1);  // the first start took it away
  // Told once, though the planning opens five declarations of that file.
  const std::string refused =
      "message OK \"RESA.tps could not be opened.  Error: Fichier invalide ou endommagé (fichier vide)\"\n";
  EXPECT_EQ(r.start(refused + kQuit), 0);
  EXPECT_TRUE(r.backend.done());
  EXPECT_EQ(fs::file_size(r.dir / "RESA.tps"), 0u);
}

// Every button of the planning that opens another window reaches it on the application's own
// procedures (the rooms list and the settings window behind the general password), and comes
// back to the planning.
TEST(Application, EveryPlanningButtonReachesItsWindow) {
  struct Case {
    const char* button;
    const char* window;
    bool password;
    const char* leave;  // how the window is left
  };
  const Case cases[] = {
      {"BUTTON20:3", "LISTE_ETAT_CHAMBRE", false, "close"}, {"BUTTON20:2", "FILTRE", false, "close"},
      {"BUTTON20:4", "LISTE_DES_DISPO", false, "press ANNULER"}, {"BUTTON14:4", "LISTE_CLIENTS_STAT", false, "close"},
      {"BUTTON14:5", "LISTE_DES_ARRHES", false, "press BUTTON4"}, {"BUTTON14:6", "LISTE_DES_RESA", false, "press BUTTON1"},
      {"BUTTON14:2", "LISTE_CHAMBRE", true, "close"},           {"BUTTON14", "CONFIGURATION", true, "close"},
  };
  AppRun r;
  std::string script;
  for (const Case& c : cases) {
    script += std::string("window Planning1280\npress ") + c.button + "\n";
    if (c.password) script += "window CONFIRMER_PASSE\npress Continuer\n";
    script += std::string("window ") + c.window + "\n" + c.leave + "\n";
  }
  // A general password set in the settings window: a wrong one opens nothing.
  script +=
      "window Planning1280\n"
      "press BUTTON14\n"
      "window CONFIRMER_PASSE\n"
      "press Continuer\n"
      "window CONFIGURATION\n"
      "set LOCAL_PASSE_GENERAL accueil\n"
      "press ?CLOSE\n"
      "window Planning1280\n"
      "press BUTTON14\n"
      "window CONFIRMER_PASSE\n"
      "set LOCAL_PASSE faux\n"
      "press Continuer\n"
      "message OK \"Mot de passe incorrect.\"\n"
      "window Planning1280\n"
      "press BUTTON14:2\n"
      "window CONFIRMER_PASSE\n"
      "set LOCAL_PASSE accueil\n"
      "press Continuer\n"
      "window LISTE_CHAMBRE\n"
      "close\n";
  EXPECT_EQ(r.start(script + kQuit), 0);
  EXPECT_TRUE(r.backend.done()) << "stopped before line " << r.backend.lineNumber();
}

// A list left open across midnight: the planning's clock did not tick meanwhile, so the day
// change (the yearly dates into the new year, the grid one day on) runs when the list returns.
TEST(Application, AListOpenAcrossMidnightRollsTheDayOnItsReturn) {
  AppRun r;
  r.clock.set(dayNumber(2026, 12, 31), timeValue(23, 50));
  {
    platform::tables::FileRegistryOptions o;
    o.baseFolder = r.dir.string();
    o.kdfCost = 0;
    platform::tables::FileRegistry files(o);
    files.loadOwnerPassword();
    data::Tables t(files);
    t.setFileNames(data::buildFileNames(data::TableFolders{}, r.dir.string()));
    ASSERT_TRUE(t.FERIE.open());
    t.FERIE.clearBuffer();
    t.FERIE.rec.DATE = dayNumber(2026, 7, 14);
    ASSERT_TRUE(t.FERIE.add());
    t.FERIE.close();
  }
  const int code = r.start(
      "window Planning1280\n"
      "expect DATE_DEBUT 31/12/26\n"
      "press BUTTON14:6\n"
      "window LISTE_DES_RESA\n"
      "clock 01/01/2027 00:10\n"
      "press BUTTON1\n"
      "window Planning1280\n"
      "expect DATE_DEBUT 01/01/27\n"
      "expect DATE_FIN 01/02/27\n"
      // The next tick finds the day rolled: nothing moves again.
      "tick\n"
      "expect DATE_DEBUT 01/01/27\n" +
      std::string(kQuit));
  EXPECT_EQ(code, 0);
  EXPECT_TRUE(r.backend.done()) << "stopped before line " << r.backend.lineNumber();
  platform::tables::FileRegistryOptions o;
  o.baseFolder = r.dir.string();
  o.kdfCost = 0;
  platform::tables::FileRegistry files(o);
  data::Tables t(files);
  t.setFileNames(data::buildFileNames(data::TableFolders{}, r.dir.string()));
  ASSERT_TRUE(t.FERIE.open());
  t.FERIE.setStart(-1);
  ASSERT_TRUE(t.FERIE.next());
  EXPECT_EQ(t.FERIE.rec.DATE, dayNumber(2027, 7, 14));
}
