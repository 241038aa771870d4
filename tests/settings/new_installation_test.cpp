// A new installation set up only through the windows, played by the driver on the whole
// application from the script kept beside this test (new_installation.play).

#include <gtest/gtest.h>

#include "application_harness.h"
#include "data/tables.h"
#include "platform/core/calendar.h"

namespace {

using namespace platform::core;
using settings::testing::ApplicationHarness;

TEST(NewInstallation, TheHotelIsSetUpThroughItsWindowsAndTakesItsFirstReservation) {
  ApplicationHarness h("new_installation", dayNumber(2026, 1, 5));
  const std::string script = settings::testing::keptScript("new_installation.play");
  ASSERT_FALSE(script.empty());
  {
    auto& backend = h.backend;
    app::Application& a = *h.app;
    hotel::Context& ctx = a.context();
    // The settings window, until it is built: its client types, its countries and its VAT
    // setting.
    ctx.define("CONFIGURATION", [&ctx] {
      ctx.thread().PROCEDURE_REQUEST = platform::ui::request::Insert;
      ctx.call("Update_type_client");
      ctx.thread().PROCEDURE_REQUEST = platform::ui::request::Insert;
      ctx.call("Update_pays");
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
    // The client, and the pass-through client the card's validation keeps.
    ASSERT_TRUE(t.CLIENTS.open());
    t.CLIENTS.setStart(-1);
    ASSERT_TRUE(t.CLIENTS.next());
    EXPECT_EQ(t.CLIENTS.rec.NOM_CLI.str(), "DUPONT");
    EXPECT_EQ(t.CLIENTS.rec.REF_CLI.str(), "CL1");
    EXPECT_EQ(t.CLIENTS.rec.TITRE.str(), "Mme");
    EXPECT_EQ(t.CLIENTS.rec.TYPE_TARIF.str(), "IND");
    EXPECT_EQ(t.CLIENTS.rec.CODE_PAYS.str(), "FR");
    EXPECT_EQ(t.CLIENTS.rec.PAYS.str(), "FRANCE");
    ASSERT_TRUE(t.CLIENTS.next());
    EXPECT_EQ(t.CLIENTS.rec.NUM_CLI.v, 99999);
    EXPECT_FALSE(t.CLIENTS.next());
    // The first reservation: room 10, two nights from today, for the client, billed to her.
    ASSERT_TRUE(t.RESA.open());
    ASSERT_EQ(t.RESA.records(), 1);
    t.RESA.setStart(-1);
    ASSERT_TRUE(t.RESA.next());
    const data::ResaRecord& res = t.RESA.rec;
    EXPECT_EQ(res.NUM_RESA, 1u);
    EXPECT_EQ(res.NUM_CHAMBRE, 10u);
    EXPECT_EQ(res.TYPE_CHAMBRE.str(), "SGL");
    EXPECT_EQ(res.DATE_DEBUT, dayNumber(2026, 1, 5));
    EXPECT_EQ(res.DATE_FIN, dayNumber(2026, 1, 7));
    EXPECT_EQ(res.NUM_CLIENT, 1u);
    EXPECT_EQ(res.NOM_CLIENT.str(), "DUPONT");
    EXPECT_EQ(res.NUM_CLIENT_FACT, 1u);
  }
}

}  // namespace
