// The article picker drawn by the Qt backend, kept as a picture in the test output
// (build/.../test-output/charge_editing/); under Xvfb the picture is taken from the screen.

#include <gtest/gtest.h>

#include <QApplication>
#include <QGuiApplication>
#include <QImage>
#include <QScreen>
#include <QWidget>
#include <filesystem>

#include "dialogs/dialog_fixture.h"
#include "platform/ui/qt/qt_backend.h"
#include "reservation/charge_editing_window/charge_editing_windows.h"
#include "reservation/pricing/stay_fixture.h"

namespace {

QApplication& application() {
  static int argc = 1;
  static char name[] = "reservation_charge_editing_qt_test";
  static char* argv[] = {name, nullptr};
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  static QApplication* app = new QApplication(argc, argv);  // Qt tears itself down at exit
  return *app;
}

class ChargeEditingQt : public pricing_test::StayFixture {};

TEST_F(ChargeEditingQt, ArticlePicker) {
  application();
  const bool onScreen = QGuiApplication::platformName() == "xcb";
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
    QWidget* widget = qt.widget(w);
    if (!widget) return;
    for (int i = 0; i < 20; ++i) QCoreApplication::processEvents();
    if (onScreen && QGuiApplication::primaryScreen())
      shot = QGuiApplication::primaryScreen()->grabWindow(widget->winId()).toImage();
    if (shot.isNull()) shot = widget->grab().toImage();
    in.closeBox();
  });
  EXPECT_FALSE(reservation::LISTE_ARTICLES_FACTURE(d.ctx, t));
  ASSERT_FALSE(shot.isNull());
  const auto dir = std::filesystem::path(HOTEL_BINARY_DIR) / "test-output" / "charge_editing";
  std::filesystem::create_directories(dir);
  const auto file = dir / (onScreen ? "liste_articles_facture_xvfb.png" : "liste_articles_facture.png");
  ASSERT_TRUE(shot.save(QString::fromStdString(file.string())));
  EXPECT_EQ(shot.width(), 520);
}

}  // namespace
