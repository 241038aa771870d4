#include "app/application.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/ini/ini_file.h"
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
      "press ANNULER\n" +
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
  std::string refused;
  for (int i = 0; i < 5; ++i)  // each table of the planning on that file says so
    refused +=
        "message OK \"RESA.tps could not be opened.  Error: Fichier invalide ou endommagé (fichier vide)\"\n";
  EXPECT_EQ(r.start(refused + kQuit), 0);
  EXPECT_TRUE(r.backend.done());
  EXPECT_EQ(fs::file_size(r.dir / "RESA.tps"), 0u);
}
