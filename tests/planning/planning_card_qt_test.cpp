// The planning and the reservation card together in the Qt backend, through Qt's own mouse and
// key events: a click on a stay's bar opens the card, the nights typed there and the card
// validated, and the planning shows the stay drawn again; a click on a room's label creates a
// stay, the card is closed by its close box and the planning shows the new stay. Run under Xvfb
// (QT_QPA_PLATFORM=xcb) the pictures go to the test output (build/.../test-output/planning/).

#include <gtest/gtest.h>

#include <QApplication>
#include <QGuiApplication>
#include <QImage>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <filesystem>
#include <functional>

#include "planning/planning_geometry.h"
#include "planning/planning_harness.h"
#include "platform/ui/qt/qt_backend.h"
#include "platform/ui/qt/qt_window.h"
#include "reservation/card_window/card_window.h"

using namespace planning;
using platform::core::dayNumber;
using platform::core::timeValue;
using platform::ui::Control;
using platform::ui::Window;

namespace {

QApplication& application() {
  static int argc = 1;
  static char name[] = "test_planning_card_qt";
  static char* argv[] = {name, nullptr};
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  static QApplication* app = new QApplication(argc, argv);
  return *app;
}

std::filesystem::path outputFolder() {
  auto dir = std::filesystem::path(HOTEL_BINARY_DIR) / "test-output" / "planning";
  std::filesystem::create_directories(dir);
  return dir;
}

const Control* barOf(const Window& w, const LayoutConstants& k, uint32_t resa) {
  for (const Control& c : w.controls())
    if (k.isBarButton(c.number) && c.userValue == resa) return &c;
  return nullptr;
}

}  // namespace

TEST(PlanningCardQt, TheCardOpenedFromABarAndFromARoomLabelAndClosedBackToThePlanning) {
  application();
  const bool onScreen = QGuiApplication::platformName() == "xcb";
  const DayNumber d = dayNumber(2026, 6, 1);
  planning::testing::PlanningHarness p("card_qt", d, timeValue(9, 0));
  const LayoutConstants& k = layoutConstants(PlanningLayout::Planning1280);
  auto& h = p.hotel;
  h.openGridTables();
  h.addType("DBL");
  for (uint32_t room = 101; room <= 104; ++room) h.addRoom(room, "DBL");
  const uint32_t stay =
      h.addStay({.room = 102, .arrival = d + 2, .departure = d + 4, .state = 1, .name = "DUPONT"});
  reservation::card_window::defineCardWindow(p.rt, h.t(), &p.managers);

  platform::ui::qt::QtBackend qt;
  p.rt.setBackend(qt);
  auto settle = [] {
    for (int i = 0; i < 20; ++i) QCoreApplication::processEvents();
  };
  auto picture = [&](Window& w, const std::string& name) {
    settle();
    QWidget* widget = qt.widget(w);
    QImage shot;
    if (onScreen && QGuiApplication::primaryScreen())
      shot = QGuiApplication::primaryScreen()->grabWindow(widget->winId()).toImage();
    if (shot.isNull()) shot = widget->grab().toImage();
    EXPECT_FALSE(shot.isNull()) << name;
    shot.save(
        QString::fromStdString((outputFolder() / (name + (onScreen ? "_xvfb" : "") + ".png")).string()));
  };
  auto click = [&](Window& w, int control) {
    QTest::mouseClick(qt.target(w, 0), Qt::LeftButton, {}, qt.centre(w, control));
  };
  // The planning is visible again on top of the screen, its card gone.
  auto backOnThePlanning = [&](Window& w) {
    EXPECT_EQ(w.name(), k.procedure);
    EXPECT_TRUE(qt.widget(w)->isVisible());
    EXPECT_EQ(static_cast<QWidget*>(qt.top()), qt.widget(w));
  };

  int barWidth = 0, newBars = 0;
  std::string cardCaption, newCaption;
  // Each step is one input: the window takes it before the next step comes.
  std::vector<std::function<void(Window&)>> steps = {
      [&](Window& w) {
        const Control* bar = barOf(w, k, stay);
        ASSERT_NE(bar, nullptr);
        EXPECT_EQ(bar->rect.w, 2 * k.columnWidth);
        click(w, bar->number);
      },
      // The card on the stay: five nights typed in the nights field, then Tab.
      [&](Window& w) {
        ASSERT_EQ(w.name(), "FICHE_RESA");
        cardCaption = w.caption;
        picture(w, "card_from_planning");
        const int nights = w.number("RES:NOMBRE_NUIT");
        QWidget* field = qt.target(w, nights);
        QTest::mouseClick(field, Qt::LeftButton);
        field->setFocus();
        QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(field, "5");
        QTest::keyClick(field, Qt::Key_Tab);
      },
      [&](Window& w) {
        ASSERT_EQ(w.name(), "FICHE_RESA");
        EXPECT_EQ(platform::core::trim(w.at(w.number("RES:DATE_FIN")).text), "08/06/2026");
        click(w, w.number("?BUTTON1"));  // "Validation et fermeture"
      },
      // Back on the planning: the bar drawn again over five nights; then a room's label.
      [&](Window& w) {
        backOnThePlanning(w);
        const Control* bar = barOf(w, k, stay);
        ASSERT_NE(bar, nullptr);
        barWidth = bar->rect.w;
        picture(w, "planning_after_card");
        click(w, k.label(4));
      },
      // A new stay in that room, left by the card's close box.
      [&](Window& w) {
        ASSERT_EQ(w.name(), "FICHE_RESA");
        newCaption = w.caption;
        qt.widget(w)->close();
      },
      [&](Window& w) {
        backOnThePlanning(w);
        newBars = barOf(w, k, stay + 1) != nullptr;
        picture(w, "planning_after_new_card");
      },
  };
  size_t next = 0;
  qt.setWaitHook([&](Window& w) {
    if (next < steps.size()) {
      auto step = steps[next++];
      QTimer::singleShot(0, [step, &w] { step(w); });
    } else if (w.name() == k.procedure) {
      QTimer::singleShot(0, [&w] { w.input().closeBox(); });
    }
  });
  p.run("");
  EXPECT_EQ(next, steps.size());
  EXPECT_EQ(cardCaption, "RESERVATION N° 1 *** PRINCIPALE 102-DBL ***");
  EXPECT_EQ(barWidth, 5 * k.columnWidth);
  EXPECT_EQ(newCaption, "RESERVATION N° 2 *** PRINCIPALE 104-DBL ***");
  EXPECT_EQ(newBars, 0);  // closed with nothing typed: no nameless bar is left
  h.openGridTables();
  auto& res = h.t().RESA;
  res.rec.NUM_RESA = stay;
  ASSERT_TRUE(res.get(res.KeyNUM_RESA));
  EXPECT_EQ(res.rec.DATE_FIN, d + 7);
  EXPECT_EQ(res.rec.NOMBRE_NUIT, 5u);
  res.rec.NUM_RESA = stay + 1;
  EXPECT_FALSE(res.get(res.KeyNUM_RESA));
}
