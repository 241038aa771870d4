#pragma once
// A running planning for the tests: a fixture hotel, its settings file naming the hotel's
// folder, a fixed clock, the headless backend and the planning's context.

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "data/table_managers.h"
#include "dialogs/context.h"
#include "planning/hotel_fixture.h"
#include "planning/planning_window.h"
#include "platform/core/clock.h"
#include "platform/core/error_manager.h"
#include "platform/ini/ini_manager.h"
#include "platform/system/desktop.h"
#include "platform/ui/headless/headless.h"

namespace planning::testing {

// The managers' reports, kept for the tests.
struct RecordingSink : platform::tables::ErrorSink {
  std::vector<std::pair<int, std::string>> reports;
  void fileError(int msgNo, std::string_view file) override {
    reports.emplace_back(msgNo, std::string(file));
  }
};

struct PlanningHarness {
  FixtureHotel hotel;
  platform::core::FixedClock clock;
  platform::core::ErrorManager errors;
  platform::ui::headless::HeadlessBackend backend{&clock};
  hotel::Context rt{backend, errors, clock};
  platform::ini::IniManager ini;
  platform::system::FixedDesktop desktop;
  hotel::Globals& g = rt.g;
  std::vector<std::pair<std::string, std::string>> started;  // folder, command
  RecordingSink sink;
  data::TableManagers managers{hotel.t(), &sink};
  PlanningContext ctx{rt,
                      hotel.t(),
                      desktop,
                      hotel.dir().string(),
                      [this](const std::string& folder, const std::string& command) {
                        started.emplace_back(folder, command);
                      },
                      &managers};

  PlanningHarness(const std::string& name, DayNumber today, platform::core::TimeValue now, int screenW = 1280,
                  int screenH = 1024)
      : hotel(name), clock(today, now), desktop(screenW, screenH) {
    errors.initialize();
    const std::string folder = hotel.folderText();
    platform::ini::IniFile file((hotel.dir() / "HOTEL.ini").string());
    file.set("REP_GESTION", "REP_GESTION", folder);
    file.set("REP_CAISSE", "REP_CAISSE", folder);
    file.set("REP_TRAVAIL", "REP_TRAVAIL", folder);
    file.save();
    ini.initialize(file.path());
    rt.setIni(&ini);
    managers.init();
    // The confirmation of the quit, accepted (a test that asks otherwise defines its own).
    rt.define("CONFIRMER", [this] { g.GLOBAL_CONFIRME = 1; });
  }
  ~PlanningHarness() { managers.kill(); }

  // The settings record, with or without a cash-register folder.
  void addSettings(const std::string& repGestion, const std::string& repCaisse) {
    auto& hot = hotel.t().HOTEL;
    hot.clearBuffer();
    hot.rec.REP_GESTION = repGestion;
    hot.rec.REP_CAISSE = repCaisse;
    hot.add();
  }

  // Runs the main procedure on the script; the tables of the fixture are closed first, as at
  // the start of the program.
  void run(std::string_view script) {
    hotel.closeAll();
    backend.script(script);
    OUVRIR_PLANNING(ctx);
  }
};

}  // namespace planning::testing
