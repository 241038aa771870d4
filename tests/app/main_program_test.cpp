/*
 * Runs app::MAIN_PROGRAM against a recording set of table managers and a simulated desktop, then
 * checks what the run left behind. The steps and the planning callback append to one log, so a
 * single comparison proves their order. The error and settings managers live in the fixture and
 * are read both during the run and after it.
 */
#include "app/main_program.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/ini/ini_file.h"

namespace {

struct Steps : app::TableManagers {
  std::vector<std::string> log;
  void initTableManagers() override { log.push_back("init"); }
  void killTableManagers() override { log.push_back("kill"); }
  void registerLayouts() override { log.push_back("register"); }
};

struct Fixture {
  // The process id keeps test programs running side by side out of each other's folder.
  std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("main_program_" + std::to_string(getpid()));
  platform::core::ErrorManager errors;
  platform::ini::IniManager ini;
  Steps steps;
  Fixture() { std::filesystem::create_directories(dir); }
  ~Fixture() { std::filesystem::remove_all(dir); }
};

}  // namespace

TEST(MainProgram, RunsInOrderAndRestoresTheDragSetting) {
  for (bool dragOn : {true, false}) {
    Fixture f;
    platform::system::FixedDesktop desktop(1280, 1024, dragOn);
    // Starts as true, so the later check for false also proves that the callback ran.
    bool dragDuringRun = true;
    app::ProgramParts parts{f.errors, f.ini, (f.dir / "HOTEL.ini").string(), desktop, f.steps, [&] {
                              f.steps.log.push_back("planning");
                              dragDuringRun = desktop.dragFullWindows();
                              EXPECT_TRUE(f.errors.initialized());
                              EXPECT_TRUE(f.ini.initialized());
                            }};
    EXPECT_EQ(app::MAIN_PROGRAM(parts), 0);
    EXPECT_EQ(f.steps.log, (std::vector<std::string>{"init", "register", "planning", "kill"}));
    EXPECT_FALSE(dragDuringRun);
    EXPECT_EQ(desktop.dragFullWindows(), dragOn);
    // With dragging on there are two writes, off for the run and on again at the stop.
    EXPECT_EQ(desktop.writes(), dragOn ? 2 : 0);  // an off setting is never written
    EXPECT_FALSE(f.errors.initialized());
    // Started without a settings file: it is written at the stop with the manager's section.
    platform::ini::IniFile written((f.dir / "HOTEL.ini").string());
    ASSERT_TRUE(written.load());
    EXPECT_TRUE(written.find("__Dont_Touch_Me__", "Sectors"));
  }
}

TEST(MainProgram, RegistersTheLayoutsOncePerRun) {
  Fixture f;
  platform::system::FixedDesktop desktop(800, 600);
  app::ProgramParts parts{f.errors, f.ini, (f.dir / "HOTEL.ini").string(), desktop, f.steps, {}};
  app::MAIN_PROGRAM(parts);
  app::MAIN_PROGRAM(parts);
  // Both runs use the same parts, and the second one adds no further "register" to the log.
  EXPECT_EQ(std::count(f.steps.log.begin(), f.steps.log.end(), "register"), 1);
}
