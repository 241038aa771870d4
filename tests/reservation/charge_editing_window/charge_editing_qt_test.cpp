// The article picker drawn by the Qt backend, kept as a picture in the test output
// (build/.../test-output/charge_editing/); under Xvfb the picture is taken from the screen.

#include <gtest/gtest.h>

#include <filesystem>

#include "dialogs/dialog_fixture.h"
#include "platform/ui/qt_picture.h"
#include "platform/ui/qt_test_app.h"
#include "reservation/charge_editing_window/charge_editing_windows.h"
#include "reservation/pricing/stay_fixture.h"

namespace {

class ChargeEditingQt : public pricing_test::StayFixture {};

TEST_F(ChargeEditingQt, ArticlePicker) {
  uitest::qtApp();
  hotel();
  article(900, "BOUTEILLE DE VIN", {"24.50"});
  article(901, "DINER", {"32"});
  article(902, "JOURNAL", {"2.20"});
  dialogtest::DialogFixture d;
  platform::ui::qt::QtBackend qt;
  qt.setScale(2, 2);
  d.ctx.setBackend(qt);
  QImage shot;
  int step = 0;
  qt.setWaitHook([&](platform::ui::Window& w) {
    // Two articles marked by a double click, then the picture, then the cancel.
    auto& in = w.input();
    if (step < 2) {
      const int row = step == 0 ? 0 : 3;
      w.at(w.number("?Articles")).list->selected = row;
      in.doubleClickControl(w.number("?Articles"));
      ++step;
      return;
    }
    if (!shot.isNull()) return;
    shot = uitest::windowPicture(qt, w);
    if (!shot.isNull()) in.closeBox();
  });
  reservation::ArticleMarks marks;
  EXPECT_FALSE(reservation::LISTE_ARTICLES_FACTURE(d.ctx, t, marks));
  EXPECT_TRUE(marks.empty());
  ASSERT_FALSE(shot.isNull());
  const auto dir = std::filesystem::path(HOTEL_BINARY_DIR) / "test-output" / "charge_editing";
  std::filesystem::create_directories(dir);
  const auto file =
      dir / (uitest::onScreen() ? "liste_articles_facture_xvfb.png" : "liste_articles_facture.png");
  ASSERT_TRUE(shot.save(QString::fromStdString(file.string())));
  EXPECT_EQ(shot.width(), 520);
}

}  // namespace
