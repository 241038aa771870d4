// The client form and the rooms list drawn by the Qt backend, kept as pictures in the test
// output (build/.../test-output/settings/). Run under Xvfb (QT_QPA_PLATFORM=xcb) the pictures
// are taken from the screen.

#include <gtest/gtest.h>

#include <QApplication>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QWidget>
#include <filesystem>
#include <iostream>

#include "planning/planning_pictures.h"
#include "platform/ui/qt/qt_backend.h"
#include "settings_harness.h"

namespace settings {
namespace {

using namespace platform::ui;

std::filesystem::path outputFolder() {
  auto dir = std::filesystem::path(HOTEL_BINARY_DIR) / "test-output" / "settings";
  std::filesystem::create_directories(dir);
  return dir;
}

QApplication& application() {
  static int argc = 1;
  static char name[] = "test_settings_qt";
  static char* argv[] = {name, nullptr};
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  static QApplication* app = new QApplication(argc, argv);
  return *app;
}

// The picture of a window as it waits for input, from the screen under Xvfb.
QImage picture(qt::QtBackend& qt, Window& w) {
  QWidget* widget = qt.widget(w);
  if (!widget) return {};
  for (int i = 0; i < 20; ++i) QCoreApplication::processEvents();
  QImage shot;
  if (QGuiApplication::platformName() == "xcb" && QGuiApplication::primaryScreen())
    shot = QGuiApplication::primaryScreen()->grabWindow(widget->winId()).toImage();
  if (shot.isNull()) shot = widget->grab().toImage();
  return shot;
}

std::string save(const QImage& shot, const std::string& name) {
  const bool onScreen = QGuiApplication::platformName() == "xcb";
  const auto file = outputFolder() / (name + (onScreen ? "_xvfb.png" : ".png"));
  EXPECT_TRUE(shot.save(QString::fromStdString(file.string())));
  std::cout << "picture: " << file.string() << std::endl;
  return file.string();
}

struct SettingsQt : ::testing::Test {
  SettingsQt() { application(); }
  testing::SettingsHarness h{"settings_qt"};
  qt::QtBackend qt;
  void SetUp() override {
    const auto pictures = outputFolder() / "pictures";
    planning::installPlanningPictures(pictures);
    qt.pictures().addFolder(pictures.string());
    qt.setScale(1.5, 1.625);
    h.ctx.setBackend(qt);
  }
};

TEST_F(SettingsQt, TheClientFormWithItsMandatoryFieldInYellow) {
  auto& tcl = h.open(h.t.TYPE_CLIENT);
  for (const char* code : {"IND", "PRO", "GRP"}) {
    tcl.clearBuffer();
    tcl.rec.CODE = code;
    tcl.add();
  }
  auto& pays = h.open(h.t.PAYS);
  pays.clearBuffer();
  pays.rec.CODE = "FR";
  pays.rec.LIBELLE = "FRANCE";
  pays.add();
  h.open(h.t.CLIENTS);
  ASSERT_TRUE(h.managers.relations(h.t.CLIENTS)->open());
  QImage shot;
  Color typeBackground = kDefaultColor;
  Rect typeRect;
  int waits = 0;
  qt.setWaitHook([&](Window& w) {
    if (w.name() != "Update_client") return;
    if (++waits == 1) {
      w.input().clickControl(90);  // OK without a client type
      return;
    }
    typeBackground = w.at(111).background;  // the client types' drop list
    typeRect = w.at(111).rect;
    shot = picture(qt, w);
    w.input().clickControl(91);
  });
  h.form("Update_client", request::Insert, "");
  ASSERT_FALSE(shot.isNull());
  save(shot, "client_form");
  EXPECT_EQ(typeBackground, kYellow);
  // And it is drawn yellow.
  const QColor c = shot.pixelColor(static_cast<int>((typeRect.x + 4) * 1.5),
                                   static_cast<int>((typeRect.y + typeRect.h / 2) * 1.625));
  EXPECT_TRUE(c.red() > 200 && c.green() > 200 && c.blue() < 150)
      << c.name().toStdString();  // the style's shading
  h.managers.relations(h.t.CLIENTS)->close();
}

TEST_F(SettingsQt, TheRoomsWindow) {
  h.open(h.t.CHAMBRES);
  h.open(h.t.TYPE_CHAMBRE);
  h.hotel.addType("DBL");
  h.hotel.addType("SGL");
  for (uint32_t n = 1; n <= 8; ++n) h.hotel.addRoom(n, n < 5 ? "DBL" : "SGL", n == 3 ? 1 : (n == 6 ? 2 : 0));
  h.hotel.closeAll();
  QImage shot;
  qt.setWaitHook([&](Window& w) {
    if (w.name() != "LISTE_CHAMBRE" || !shot.isNull()) return;
    shot = picture(qt, w);
    w.input().closeBox();
  });
  h.ctx.call("LISTE_CHAMBRE");
  ASSERT_FALSE(shot.isNull());
  save(shot, "rooms_window");
  EXPECT_EQ(shot.width(), static_cast<int>(std::lround(470 * 1.5)));
}

}  // namespace
}  // namespace settings
