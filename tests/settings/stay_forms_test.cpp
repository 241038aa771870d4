// The stay payment's form walked through the headless driver: viewed, deleted at once, and the
// insert and change requests refused.

#include <gtest/gtest.h>

#include "settings_harness.h"

namespace settings {
namespace {

using namespace platform::ui;
using testing::SettingsHarness;

struct PreReglForm : ::testing::Test {
  SettingsHarness h{"pre_regl"};
  // Two payments of reservation 7; the buffer left on the first, as the card's list leaves it.
  void SetUp() override {
    auto& prg = h.t.PRE_REGL;
    ASSERT_TRUE(h.managers.relations(prg)->open());
    for (int32_t n : {4, 5}) {
      prg.clearBuffer();
      prg.rec.NUM_REG = n;
      prg.rec.NUM_RESA = 7;
      prg.rec.DESI_REG = "ESPECES";
      ASSERT_TRUE(prg.add());
    }
    ASSERT_TRUE(prg.setStart(-1) && prg.next());
  }
  long long rows() { return h.t.PRE_REGL.records(); }
};

TEST_F(PreReglForm, APaymentIsViewedOrDeletedAtOnce) {
  EXPECT_EQ(h.form("Update_pre_regl", request::View,
                   "window Update_pre_regl\nexpect caption \"View Record\"\nexpect PRG:NUM_REG 4\n"
                   "expect PRG:DESI_REG ESPECES\npress OK\n"),
            response::Cancelled);
  EXPECT_EQ(rows(), 2);
  // No window and no question: the row goes.
  EXPECT_EQ(h.form("Update_pre_regl", request::Delete, ""), response::Completed);
  EXPECT_EQ(rows(), 1);
  ASSERT_TRUE(h.t.PRE_REGL.setStart(-1) && h.t.PRE_REGL.next());
  EXPECT_EQ(h.t.PRE_REGL.rec.NUM_REG, 5);
}

// The 27 fields stand on three tabs, each field on its own; "Cancel" leaves the form.
TEST_F(PreReglForm, ItsFieldsStandOnThreeTabs) {
  h.ui.script("window Update_pre_regl\n");
  h.ui.then([](Window& w) {
    std::vector<std::string> tabs;
    for (const Control& c : w.controls())
      if (c.kind == Kind::Tab) tabs.push_back(c.text);
    EXPECT_EQ(tabs, (std::vector<std::string>{"General", "General (cont.)", "General (cont. 2)"}));
    auto tabOf = [&](const char* use) {
      for (const Control& c : w.controls())
        if (c.use == use) return w.find(c.parent) ? w.find(c.parent)->text : std::string();
      return std::string("none");
    };
    EXPECT_EQ(tabOf("PRG:MODE_REG"), "General");
    EXPECT_EQ(tabOf("PRG:DESI_REG"), "General (cont.)");
    EXPECT_EQ(tabOf("PRG:NUM_REMISE_BQ"), "General (cont.)");
    EXPECT_EQ(tabOf("PRG:MONTANT_DEVISE"), "General (cont. 2)");
  });
  EXPECT_EQ(h.form("Update_pre_regl", request::View, "tab \"General (cont. 2)\"\npress Cancel\n"),
            response::Cancelled);
}

TEST_F(PreReglForm, ItCannotAddNorChangeAPayment) {
  EXPECT_EQ(h.form("Update_pre_regl", request::Insert,
                   "message OK \"This form cannot be used to insert a record\"\n"),
            response::Cancelled);
  EXPECT_EQ(h.form("Update_pre_regl", request::Change,
                   "message OK \"This form cannot be used to update a record\"\n"),
            response::Cancelled);
  EXPECT_EQ(rows(), 2);
  EXPECT_TRUE(h.ui.opened().empty());
}

// A rooming line's form: an insert adds a line at each OK and stays open on a blank one until
// Cancel; a change writes the line back and closes; a delete goes at once, without a window.
struct RoomingForm : ::testing::Test {
  SettingsHarness h{"rooming_form"};
  void SetUp() override { ASSERT_TRUE(h.managers.relations(h.t.ROOMING)->open()); }
  std::vector<std::string> lines() {
    std::vector<std::string> out;
    auto& roo = h.t.ROOMING;
    for (bool more = roo.setStart(-1); more && roo.next();)
      out.push_back(std::to_string(roo.rec.NUM_RESA) + ":" + std::string(roo.rec.NOM_CLIENT.view()) + ":" +
                    std::to_string(roo.rec.NB_ADULTE));
    return out;
  }
};

TEST_F(RoomingForm, InsertsLineAfterLineThenChangesAndDeletesOne) {
  h.t.ROOMING.clearBuffer();
  EXPECT_EQ(h.form("Update_rooming", request::Insert,
                   "window Update_rooming\n"
                   "expect caption Ajouter\n"
                   "set ROO:NUM_RESA 7\nset ROO:NOM_CLIENT DURAND\nset ROO:NB_ADULTE 2\npress OK\n"
                   "window Update_rooming\n"
                   "expect ROO:NOM_CLIENT \"\"\n"
                   "set ROO:NUM_RESA 7\nset ROO:NOM_CLIENT LEROY\nset ROO:NB_ADULTE 1\npress OK\n"
                   "window Update_rooming\n"
                   "press Cancel\n"),
            response::Cancelled);
  EXPECT_EQ(lines(), (std::vector<std::string>{"7:DURAND:2", "7:LEROY:1"}));

  auto& roo = h.t.ROOMING;
  ASSERT_TRUE(roo.setStart(-1) && roo.next());
  EXPECT_EQ(h.form("Update_rooming", request::Change,
                   "window Update_rooming\nexpect caption Modifier\nset ROO:NB_ADULTE 3\npress OK\n"),
            response::Completed);
  EXPECT_EQ(lines(), (std::vector<std::string>{"7:DURAND:3", "7:LEROY:1"}));

  ASSERT_TRUE(roo.setStart(-1) && roo.next() && roo.next());
  EXPECT_EQ(h.form("Update_rooming", request::Delete, ""), response::Completed);
  EXPECT_EQ(lines(), (std::vector<std::string>{"7:DURAND:3"}));
}

}  // namespace
}  // namespace settings
