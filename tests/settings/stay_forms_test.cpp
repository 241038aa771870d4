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

}  // namespace
}  // namespace settings
