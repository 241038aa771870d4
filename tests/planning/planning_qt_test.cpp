// The planning drawn by the Qt backend: the show hotel in Planning1280, painted and kept as a
// picture in the test output (build/.../test-output/planning/), with the same controls the
// headless run lists. Run under Xvfb (QT_QPA_PLATFORM=xcb) the picture is taken from the screen.

#include <gtest/gtest.h>

#include <QApplication>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QWidget>
#include <filesystem>

#include "planning/planning_geometry.h"
#include "planning/planning_harness.h"
#include "planning/planning_pictures.h"
#include "platform/ui/qt/qt_backend.h"
#include "platform/ui/qt/qt_window.h"

using namespace planning;
using platform::core::dayNumber;
using platform::core::timeValue;

namespace {

std::filesystem::path outputFolder() {
  auto dir = std::filesystem::path(HOTEL_BINARY_DIR) / "test-output" / "planning";
  std::filesystem::create_directories(dir);
  return dir;
}

QApplication& application() {
  static int argc = 1;
  static char name[] = "test_planning_qt";
  static char* argv[] = {name, nullptr};
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  // Left for the end of the process: Qt tears itself down at exit.
  static QApplication* app = new QApplication(argc, argv);
  return *app;
}

}  // namespace

namespace {

// Runs the show hotel in the Qt backend at the backend's scale and answers the picture of the
// window (taken from the screen under Xvfb) and the number of bars it showed.
std::pair<QImage, int> showHotel(double sx, double sy) {
  const bool onScreen = QGuiApplication::platformName() == "xcb";
  const DayNumber today = dayNumber(2025, 9, 8);
  planning::testing::PlanningHarness p("qtshow", today, timeValue(16, 45, 30));
  planning::testing::fillShowHotel(p.hotel, today, today);
  // The room types' icons are pictures chosen by the user: here, some of the theme's.
  const auto pictures = outputFolder() / "pictures";
  EXPECT_GT(installPlanningPictures(pictures), 30);
  for (const auto& [name, icon] :
       {std::pair{"single.ico", "apps/preferences-desktop-accessibility"},
        std::pair{"double.ico", "apps/system-users"}, std::pair{"twin.ico", "apps/config-users"},
        std::pair{"suite.ico", "emblems/emblem-favorite"}}) {
    std::error_code ec;
    std::filesystem::copy_file(std::filesystem::path(kDefaultThemeFolder) / (std::string(icon) + ".png"),
                               pictures / name, std::filesystem::copy_options::overwrite_existing, ec);
  }
  platform::ui::qt::QtBackend qt;
  qt.setScale(sx, sy);
  qt.pictures().addFolder(pictures.string());
  p.rt.setBackend(qt);
  const LayoutConstants& k = layoutConstants(PlanningLayout::Planning1280);
  QImage shot;
  int bars = 0;
  qt.setWaitHook([&](platform::ui::Window& w) {
    if (!shot.isNull()) return;
    QWidget* widget = qt.widget(w);
    if (!widget) return;
    for (int i = 0; i < 20; ++i) QCoreApplication::processEvents();
    if (onScreen && QGuiApplication::primaryScreen())
      shot = QGuiApplication::primaryScreen()->grabWindow(widget->winId()).toImage();
    if (shot.isNull()) shot = widget->grab().toImage();
    for (const auto& c : w.controls()) bars += k.isBarButton(c.number);
    w.input().closeBox();
  });
  p.run("");
  return {shot, bars};
}

}  // namespace

TEST(PlanningQt, ShowHotelScreenshot) {
  application();
  const bool onScreen = QGuiApplication::platformName() == "xcb";
  const double sx = 1.5, sy = 1.625;
  auto [shot, bars] = showHotel(sx, sy);
  ASSERT_FALSE(shot.isNull());
  const auto file = outputFolder() / (onScreen ? "planning1280_xvfb.png" : "planning1280.png");
  ASSERT_TRUE(shot.save(QString::fromStdString(file.string())));
  // The window fills its layout at the backend's scale: 853 x 593 units.
  EXPECT_EQ(shot.width(), static_cast<int>(std::lround(853 * sx)));
  EXPECT_GT(bars, 150);
  const LayoutConstants& k = layoutConstants(PlanningLayout::Planning1280);
  // The colours of the grid stand where the model puts them: today's day box is cyan, an
  // overlapping bar red.
  auto at = [&](int ux, int uy) {
    return shot.pixelColor(static_cast<int>((ux + 0.5) * sx), static_cast<int>((uy + 0.5) * sy));
  };
  EXPECT_EQ(at(k.dayBoxX[0] + 20, k.dayBoxY + 1), QColor(0, 255, 255));
  const PlanningGeometry grid(k);
  EXPECT_EQ(at(grid.columnMiddle(3) + 1, grid.rowTop(5) + 1), QColor(255, 0, 0));
}

// The same planning on a wide screen: the layout scaled to fill 1920 x 1080.
TEST(PlanningQt, ShowHotelOnAWideScreen) {
  application();
  QScreen* screen = QGuiApplication::primaryScreen();
  if (!screen || screen->geometry().width() < 1920) GTEST_SKIP() << "the screen is narrower than 1920 pixels";
  auto [shot, bars] = showHotel(1920.0 / 853, 1040.0 / 593);
  ASSERT_FALSE(shot.isNull());
  EXPECT_EQ(shot.width(), 1920);
  ASSERT_TRUE(shot.save(QString::fromStdString((outputFolder() / "planning1280_1920x1080.png").string())));
}

// The canvas repaints only what changed: a clock tick and a bar made one night longer each
// repaint a small part of the window, and the window painted that way is the window painted
// whole.
TEST(PlanningQt, RepaintsOnlyWhatChanged) {
  application();
  const DayNumber today = dayNumber(2025, 9, 8);
  planning::testing::PlanningHarness p("qtrepaint", today, timeValue(16, 45, 30));
  planning::testing::fillShowHotel(p.hotel, today, today);
  const auto pictures = outputFolder() / "pictures";
  installPlanningPictures(pictures);
  platform::ui::qt::QtBackend qt;
  qt.pictures().addFolder(pictures.string());
  p.rt.setBackend(qt);
  const LayoutConstants& k = layoutConstants(PlanningLayout::Planning1280);
  int step = 0;
  QImage painted;
  auto settle = [] {
    for (int i = 0; i < 20; ++i) QCoreApplication::processEvents();
  };
  // What the canvas shows once the last repaint is painted over what it showed before, beside
  // the canvas painted whole; the share of the canvas repainted.
  auto check = [&](platform::ui::qt::QtWindow& q, const char* what) {
    SCOPED_TRACE(what);
    QWidget* canvas = q.canvasWidget();
    const QRegion repaint = q.lastRepaint();
    ASSERT_FALSE(repaint.isEmpty());
    long long area = 0;
    for (const QRect& r : repaint) area += static_cast<long long>(r.width()) * r.height();
    EXPECT_LT(area * 50, static_cast<long long>(canvas->width()) * canvas->height()) << area;
    canvas->render(&painted, repaint.boundingRect().topLeft(), repaint);
    EXPECT_EQ(painted, canvas->grab().toImage().convertToFormat(painted.format()));
  };
  qt.setWaitHook([&](platform::ui::Window& w) {
    auto* q = static_cast<platform::ui::qt::QtWindow*>(qt.widget(w));
    if (!q || w.name() != "Planning1280") return;
    settle();
    switch (step++) {
      case 0:
        painted = q->canvasWidget()->grab().toImage();
        p.clock.advance(100);
        w.post(platform::ui::EventKind::Timer);
        break;
      case 1: {
        check(*q, "clock tick");
        EXPECT_EQ(w.at(ctl::HEURE_DU_JOUR).text, "16 45 31");
        // The first bar one night longer, as its redraw leaves it.
        const int button = k.barButton(0);
        w.at(button).rect.w += k.columnWidth;
        w.at(k.panelOfButton(button)).rect.w += k.columnWidth;
        q->sync();
        check(*q, "one bar");
        w.input().closeBox();
        break;
      }
      default: w.input().closeBox(); break;
    }
  });
  p.run("");
  EXPECT_GE(step, 2);
}
