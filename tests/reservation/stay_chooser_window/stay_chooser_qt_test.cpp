// SELECTION_RESA drawn by the Qt backend, kept as a picture in the test output
// (build/.../test-output/stay_chooser/); under Xvfb the picture is taken from the screen.

#include <gtest/gtest.h>

#include <filesystem>
#include <tuple>

#include "dialogs/dialog_fixture.h"
#include "platform/ui/qt_picture.h"
#include "platform/ui/qt_test_app.h"
#include "reservation/pricing/stay_fixture.h"
#include "reservation/stay_chooser_window/stay_chooser_window.h"

namespace {

using pricing_test::day;

// Stores three stays in house, then runs the chooser on the Qt backend with a wait hook in the
// user's place: it takes the picture and leaves by the close box. The checks run once the window
// call returns.
class StayChooserQt : public pricing_test::StayFixture {};

TEST_F(StayChooserQt, TheStaysInHouseOneWithItsDepositReceived) {
  uitest::qtApp();
  int n = 0;
  for (auto [room, name, deposit] :
       {std::tuple{12u, "MARTIN", false}, {14u, "DURAND", true}, {15u, "BERNARD", false}}) {
    // State 2 is in house, the only one offered; the fields set below complete this stay before it
    // is stored.
    stay(day(2026, 6, 10), 3, 2);
    resa().NUM_RESA = static_cast<uint32_t>(++n);
    resa().NUM_CHAMBRE = room;
    resa().NOM_CLIENT = name;
    resa().DATE_RESA = day(2026, 5, 20);
    resa().ARRHES_RECU = deposit ? 1 : 0;
    storeResa();
  }
  dialogtest::DialogFixture d;
  platform::ui::qt::QtBackend qt;
  qt.setScale(2, 2);
  d.ctx.setBackend(qt);
  QImage shot;
  qt.setWaitHook([&](platform::ui::Window& w) {
    // The hook can run again: a null picture leaves the window open for another try.
    if (!shot.isNull()) return;
    shot = uitest::windowPicture(qt, w);
    if (!shot.isNull()) w.input().closeBox();
  });
  // A stale choice, matching none of stays 1 to 3, shows that closing without choosing resets it
  // to 0.
  d.ctx.g.GLOBAL_RESA_CHOISIE = 7;
  reservation::stay_chooser::SELECTION_RESA(d.ctx, t);
  EXPECT_EQ(d.ctx.g.GLOBAL_RESA_CHOISIE, 0u);
  ASSERT_FALSE(shot.isNull());
  const auto dir = std::filesystem::path(HOTEL_BINARY_DIR) / "test-output" / "stay_chooser";
  std::filesystem::create_directories(dir);
  // Separate names keep one kind of picture from overwriting the other.
  const auto file = dir / (uitest::onScreen() ? "selection_resa_xvfb.png" : "selection_resa.png");
  ASSERT_TRUE(shot.save(QString::fromStdString(file.string())));
  EXPECT_EQ(shot.width(), 660);
}

}  // namespace
