#pragma once
// The whole application on a new data folder, headless on a fixed clock: the files the
// commercial-management program leaves (articles and VAT rates), the application built over
// them, and the scripts kept beside the tests.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "app/application.h"
#include "data/tables.h"
#include "platform/core/calendar.h"
#include "platform/tables/file_registry.h"
#include "platform/ui/headless/headless.h"

namespace settings::testing {

namespace fs = std::filesystem;

// What the commercial-management program leaves in its files: articles and VAT rates.
inline void commercialFiles(const fs::path& dir) {
  using platform::core::Decimal;
  platform::tables::FileRegistryOptions o;
  o.baseFolder = dir.string();
  o.kdfCost = 0;
  platform::tables::FileRegistry files(o);
  data::Tables t(files);
  t.setFileNames(data::buildFileNames(data::TableFolders{}, dir.string()));
  ASSERT_TRUE(t.ARTICLES.open());
  for (auto [code, desi] :
       {std::pair{701, "NUITEE DOUBLE"}, std::pair{702, "NUITEE SIMPLE"}, std::pair{710, "PETIT DEJEUNER"}}) {
    t.ARTICLES.clearBuffer();
    t.ARTICLES.rec.CODE = code;
    t.ARTICLES.rec.DESI = desi;
    t.ARTICLES.rec.P_VENTE_TTC = Decimal::fromScaled(code == 710 ? 900 : 6000, 2);
    ASSERT_TRUE(t.ARTICLES.add());
  }
  ASSERT_TRUE(t.TVA.open());
  for (auto [code, rate] : {std::pair{1, 550}, std::pair{2, 1000}, std::pair{3, 2000}}) {
    t.TVA.clearBuffer();
    t.TVA.rec.C_TVA = code;
    t.TVA.rec.TAUX = Decimal::fromScaled(rate, 2);
    ASSERT_TRUE(t.TVA.add());
  }
}

// A script kept in tests/settings.
inline std::string keptScript(const char* name) {
  std::ifstream in(fs::path(HOTEL_SOURCE_DIR) / "tests" / "settings" / name);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// The application on its own new folder (removed again at the end), started on `today`.
struct ApplicationHarness {
  fs::path dir;
  platform::core::FixedClock clock;
  platform::ui::headless::HeadlessBackend backend{&clock};
  platform::system::FixedDesktop desktop{1024, 768, true};
  std::vector<std::string> started;  // the companion programs' commands, in order
  std::unique_ptr<app::Application> app;

  ApplicationHarness(const std::string& name, platform::core::DayNumber today)
      : dir(fs::temp_directory_path() / (name + "_" + std::to_string(getpid()))),
        clock{today, platform::core::timeValue(9, 0)} {
    fs::remove_all(dir);
    fs::create_directories(dir);
    commercialFiles(dir);
    setenv("HOTEL_OWNER_PASSWORD", "installation", 1);
    app::StartOptions o;
    o.folder = dir.string();
    o.backend = &backend;
    o.desktop = &desktop;
    o.clock = &clock;
    o.kdfCost = 0;
    o.startProgram = [this](const std::string&, const std::string& command) { started.push_back(command); };
    app = std::make_unique<app::Application>(o);
  }
  ~ApplicationHarness() {
    closeTables();
    app.reset();
    fs::remove_all(dir);
  }
  hotel::Context& ctx() { return app->context(); }
  data::Tables& tables() { return app->tables(); }
  // The tables a check opened, closed again.
  void closeTables() {
    if (!app) return;
    for (auto* table : tables().all())
      if (table->isOpen()) table->close();
  }
  // A table opened for a check.
  template <class T>
  T& open(T& table) {
    if (!table.isOpen()) {
      EXPECT_TRUE(table.open());
    }
    return table;
  }
};

}  // namespace settings::testing
