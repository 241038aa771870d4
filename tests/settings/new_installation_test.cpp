// A new installation set up only through the windows, played by the driver on the whole
// application from the script kept beside this test (new_installation.play).

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "app/application.h"
#include "data/tables.h"
#include "platform/core/calendar.h"
#include "platform/tables/file_registry.h"
#include "platform/ui/headless/headless.h"

namespace {

namespace fs = std::filesystem;
using namespace platform::core;

// What the commercial-management program leaves in its files: articles and VAT rates.
void commercialFiles(const fs::path& dir) {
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

TEST(NewInstallation, TheHotelIsSetUpThroughItsWindows) {
  const fs::path dir = fs::temp_directory_path() / ("new_installation_" + std::to_string(getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  commercialFiles(dir);
  std::ifstream in(fs::path(HOTEL_SOURCE_DIR) / "tests" / "settings" / "new_installation.play");
  const std::string script(std::istreambuf_iterator<char>(in), {});
  ASSERT_FALSE(script.empty());

  FixedClock clock{dayNumber(2026, 1, 5), timeValue(9, 0)};
  platform::ui::headless::HeadlessBackend backend{&clock};
  platform::system::FixedDesktop desktop{1024, 768, true};
  setenv("HOTEL_OWNER_PASSWORD", "installation", 1);
  app::StartOptions o;
  o.folder = dir.string();
  o.backend = &backend;
  o.desktop = &desktop;
  o.clock = &clock;
  o.kdfCost = 0;
  o.startProgram = [](const std::string&, const std::string&) {};
  {
    app::Application a(o);
    hotel::Context& ctx = a.context();
    // The settings window, until it is built: its client types and its VAT setting.
    ctx.define("CONFIGURATION", [&ctx] {
      ctx.thread().PROCEDURE_REQUEST = platform::ui::request::Insert;
      ctx.call("Update_type_client");
      ctx.call("SELECTION_TVA");
    });
    backend.script(script);
    EXPECT_EQ(a.run(), 0);
    EXPECT_TRUE(backend.done()) << "stopped before line " << backend.lineNumber();
    EXPECT_EQ(ctx.g.GLOBAL_CODE_TVA, 2u);

    data::Tables& t = a.tables();
    ASSERT_TRUE(t.TYPE_CHAMBRE.open());
    t.TYPE_CHAMBRE.rec.CODE = "DBL";
    ASSERT_TRUE(t.TYPE_CHAMBRE.get(t.TYPE_CHAMBRE.key("KeyCODE_TCH")));
    EXPECT_EQ(t.TYPE_CHAMBRE.rec.ARTICLE_FACTURATION.v, 701u);
    EXPECT_EQ(t.TYPE_CHAMBRE.rec.NB_LIT_2_PLACE.v, 1);
    ASSERT_TRUE(t.CHAMBRES.open());
    std::vector<uint32_t> rooms;
    t.CHAMBRES.setStart(-1);
    while (t.CHAMBRES.next()) {
      rooms.push_back(t.CHAMBRES.rec.NUM_CHAMBRE);
      EXPECT_EQ(t.CHAMBRES.position(), static_cast<long long>(rooms.size()));
      EXPECT_EQ(t.CHAMBRES.rec.TYPE_CHAMBRE.str(), rooms.back() < 10 ? "DBL" : "SGL");
      EXPECT_EQ(t.CHAMBRES.rec.DISPO_CHAMBRE.v, rooms.back() == 12 ? 1 : 0);
    }
    EXPECT_EQ(rooms, (std::vector<uint32_t>{1, 2, 3, 4, 5, 6, 10, 11, 12}));
    ASSERT_TRUE(t.CLIENTS.open());
    t.CLIENTS.setStart(-1);
    ASSERT_TRUE(t.CLIENTS.next());
    EXPECT_EQ(t.CLIENTS.rec.NOM_CLI.str(), "DUPONT");
    EXPECT_EQ(t.CLIENTS.rec.REF_CLI.str(), "CL1");
    EXPECT_EQ(t.CLIENTS.rec.TITRE.str(), "Mme");
    EXPECT_EQ(t.CLIENTS.rec.TYPE_TARIF.str(), "IND");
    EXPECT_FALSE(t.CLIENTS.next());
    for (auto* table : t.all())
      if (table->isOpen()) table->close();
  }
  fs::remove_all(dir);
}

}  // namespace
