// The reservation list and the deposits list drawn by the Qt backend (offscreen), kept as
// pictures in the test output (build/.../test-output/lists/): the tabs chosen by clicks on their
// headers, the rows of the fixture in the list widget, the exit buttons.

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QWidget>
#include <cmath>
#include <filesystem>
#include <iostream>

#include "lists/deposits_window/deposits_window.h"
#include "lists/reservation_list_window/list_window_fixture.h"
#include "platform/ui/qt/qt_backend.h"

namespace list_test {
namespace {

using namespace platform::ui;

QApplication& application() {
  static int argc = 1;
  static char name[] = "test_lists_qt";
  static char* argv[] = {name, nullptr};
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  static QApplication* app = new QApplication(argc, argv);
  return *app;
}

QImage picture(qt::QtBackend& qt, Window& w, const std::string& name) {
  QWidget* widget = qt.widget(w);
  if (!widget) return {};
  for (int i = 0; i < 20; ++i) QCoreApplication::processEvents();
  QImage shot = widget->grab().toImage();
  const auto dir = std::filesystem::path(HOTEL_BINARY_DIR) / "test-output" / "lists";
  std::filesystem::create_directories(dir);
  const auto file = dir / (name + ".png");
  EXPECT_TRUE(shot.save(QString::fromStdString(file.string())));
  std::cout << "picture: " << file.string() << std::endl;
  return shot;
}

TEST(ListsQt, TheReservationListAndTheDepositsList) {
  application();
  ListWindowFixture f;
  qt::QtBackend qt;
  qt.setScale(1.5, 1.625);
  f.ctx.setBackend(qt);
  int waits = 0;
  std::vector<std::string> tab14;
  QImage first, deposits;
  qt.setWaitHook([&](Window& w) {
    if (w.name() == "LISTE_DES_RESA") {
      if (++waits == 1) {
        first = picture(qt, w, "reservation_list");
        w.input().clickControl(15);  // the header of "Liste complète"
      } else if (tab14.empty()) {
        tab14 = f.numbers(w);
        picture(qt, w, "reservation_list_complete");
        w.input().clickControl(59);  // the exit button
      }
    } else if (w.name() == "LISTE_DES_ARRHES" && deposits.isNull()) {
      deposits = picture(qt, w, "deposits_list");
      w.input().clickControl(23);  // the exit button
    }
  });
  lists::LISTE_DES_RESA(f.lists);
  EXPECT_EQ(first.width(), static_cast<int>(std::lround(640 * 1.5)));
  std::vector<std::string> expected;
  for (uint32_t n : expectedTabs()[13]) expected.push_back(std::to_string(n));
  EXPECT_EQ(tab14, expected);
  lists::LISTE_DES_ARRHES(f.lists);
  EXPECT_FALSE(deposits.isNull());
  EXPECT_EQ(f.errors.currentProcedure(), "");
}

}  // namespace
}  // namespace list_test
