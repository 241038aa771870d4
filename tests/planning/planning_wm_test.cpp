// The planning in the Qt backend on an X screen framed by a window manager (openbox under
// Xvfb, at the screen size the test is run with): the window fits the available area with its
// title bar, so that the bottom line stands whole; a screenshot of the screen goes to the test
// output. Then real mouse drags through Qt's test events: a stay created in creation mode and
// a stay moved in move mode.

#include <gtest/gtest.h>

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <filesystem>

#include "planning/planning_geometry.h"
#include "planning/planning_harness.h"
#include "planning/planning_pictures.h"
#include "platform/ui/qt/qt_backend.h"

using namespace planning;
using platform::core::dayNumber;
using platform::core::timeValue;
using platform::ui::Window;

namespace {

QApplication& application() {
  static int argc = 1;
  static char name[] = "test_planning_wm";
  static char* argv[] = {name, nullptr};
  static QApplication* app = new QApplication(argc, argv);
  return *app;
}

}  // namespace

TEST(PlanningWm, FitsTheScreenInItsFrameAndTakesRealDrags) {
  application();
  if (QGuiApplication::platformName() != "xcb") GTEST_SKIP() << "needs an X display with a window manager";
  QScreen* screen = QGuiApplication::primaryScreen();
  ASSERT_NE(screen, nullptr);
  const QSize size = screen->geometry().size();
  const DayNumber d = dayNumber(2025, 9, 8);
  planning::testing::PlanningHarness p("wm", d, timeValue(9, 0), size.width(), size.height());
  const PlanningLayout layout = choosePlanningLayout(size.width(), size.height());
  const LayoutConstants& k = layoutConstants(layout);
  const PlanningGeometry grid(k, d);
  auto& h = p.hotel;
  h.openGridTables();
  h.addType("DBL");
  for (uint32_t room = 101; room <= 110; ++room) h.addRoom(room, "DBL", 0, "CH " + std::to_string(room));
  const uint32_t moved =
      h.addStay({.room = 102, .arrival = d + 2, .departure = d + 6, .state = 1, .name = "DEPLACE"});
  std::vector<std::pair<uint32_t, uint32_t>> cards;  // resa, room
  p.rt.define("FICHE_RESA", [&] { cards.emplace_back(p.g.GLOBAL_NUM_RESA, p.g.GLOBAL_NUM_CHAMBRE); });

  platform::ui::qt::QtBackend qt;
  qt.fitScale(k.windowWidth, k.windowHeight, layout == PlanningLayout::Planning1280);
  p.rt.setBackend(qt);
  auto px = [&](int x, int y) {
    return QPoint(static_cast<int>(x * qt.scaleX()) + 1, static_cast<int>(y * qt.scaleY()) + 1);
  };
  const std::string tag = std::to_string(size.width()) + "x" + std::to_string(size.height());
  QRect frame, bottomLine, area = screen->availableGeometry();
  std::vector<std::function<void(Window&)>> steps;
  // The window as it stands on the screen, with its frame.
  steps.push_back([&](Window& w) {
    QWidget* top = qt.widget(w);
    for (int i = 0; i < 50 && top->frameGeometry().size() == top->size(); ++i) QTest::qWait(20);
    QTest::qWait(200);
    frame = top->frameGeometry();
    QWidget* canvas = qt.target(w, 0);
    const auto& dateFin = w.at(ctl::DATE_FIN).rect;
    const auto& filter = w.at(ctl::FILTRE_PROMPT).rect;
    bottomLine = QRect(canvas->mapToGlobal(px(filter.x, filter.y)),
                       canvas->mapToGlobal(px(dateFin.x + dateFin.w, dateFin.y + dateFin.h)));
    const auto dir = std::filesystem::path(HOTEL_BINARY_DIR) / "test-output" / "planning";
    std::filesystem::create_directories(dir);
    screen->grabWindow(0).save(QString::fromStdString((dir / ("planning_openbox_" + tag + ".png")).string()));
  });
  // A drag over free nights of the third row in creation mode.
  // Each click is one step: the model takes it before the next input comes.
  auto clickOn = [&](int control) {
    steps.push_back([&, control](Window& w) {
      QTest::mouseClick(qt.target(w, 0), Qt::LeftButton, {}, qt.centre(w, control));
    });
  };
  clickOn(ctl::DRAG_ON);
  steps.push_back([&](Window& w) {
    QWidget* c = qt.target(w, 0);
    const int y = grid.rowTop(3) + 5;
    QTest::mousePress(c, Qt::LeftButton, {}, px(k.gridLeft + 2 * k.columnWidth + 2, y));
    for (int x = k.gridLeft + 2 * k.columnWidth + 6;
         x <= k.gridLeft + 5 * k.columnWidth + k.columnWidth / 2 + 1; x += 4)
      QTest::mouseMove(c, px(x, y));
    QTest::mouseRelease(c, Qt::LeftButton, {}, px(k.gridLeft + 5 * k.columnWidth + k.columnWidth / 2 + 1, y));
  });
  steps.push_back([&](Window&) { EXPECT_EQ(p.g.GLOBAL_DATE_PLANNING, d + 2); });
  clickOn(ctl::DRAG_ON);
  clickOn(ctl::MT_DESC);
  // The bar of the second row carried down to the fifth.
  steps.push_back([&](Window& w) {
    QWidget* c = qt.target(w, 0);
    const int x = k.gridLeft + 3 * k.columnWidth + 3;
    QTest::mousePress(c, Qt::LeftButton, {}, px(x, grid.rowTop(2) + 5));
    for (int y = grid.rowTop(2) + 6; y <= grid.rowTop(5) + 1; y += 3) QTest::mouseMove(c, px(x, y));
    QTest::mouseRelease(c, Qt::LeftButton, {}, px(x, grid.rowTop(5) + 1));
  });
  size_t next = 0;
  qt.setWaitHook([&](Window& w) {
    if (w.name() != k.procedure) return;
    if (next < steps.size()) {
      auto fn = steps[next++];
      QTimer::singleShot(0, [fn, &w] { fn(w); });
    } else {
      QTimer::singleShot(0, [&w] { w.input().closeBox(); });
    }
  });
  p.run("");
  std::printf("screen %s, available %dx%d, window with its frame %dx%d at %d,%d, scale %.3f x %.3f\n",
              tag.c_str(), area.width(), area.height(), frame.width(), frame.height(), frame.x(), frame.y(),
              qt.scaleX(), qt.scaleY());
  EXPECT_GT(qt.frameExtra().height(), 0) << "no window manager framed the window";
  EXPECT_TRUE(area.contains(frame)) << frame.x() << "," << frame.y() << " " << frame.width() << "x"
                                    << frame.height();
  EXPECT_TRUE(frame.contains(bottomLine));
  EXPECT_LE(bottomLine.bottom(), area.bottom());
  // The card opened on a new stay of the third row's room, then the stay moved.
  ASSERT_EQ(cards.size(), 1u);
  EXPECT_EQ(cards[0], std::make_pair(0u, 103u));
  h.openGridTables();
  auto& res = h.t().RESA;
  res.rec.NUM_RESA = moved;
  ASSERT_TRUE(res.get(res.KeyNUM_RESA));
  EXPECT_EQ(res.rec.NUM_CHAMBRE, 105u);
}
