// The reservation card drawn by the Qt backend: a filled card, each of its five tabs kept as a
// picture in the test output (build/.../test-output/card/). Run under Xvfb (QT_QPA_PLATFORM=xcb)
// the pictures are taken from the screen.

#include <gtest/gtest.h>

#include <QApplication>
#include <QGuiApplication>
#include <QImage>
#include <QScreen>
#include <QWidget>
#include <filesystem>

#include "platform/core/error_manager.h"
#include "platform/ui/qt/qt_backend.h"
#include "reservation/card/card_fixture.h"
#include "reservation/card_window/card_window.h"
#include "reservation/pricing/charges.h"

namespace {

using card_test::day;

// Creates the folder chain when it is missing and accepts one that already exists, so it can be
// called again before each save.
std::filesystem::path outputFolder() {
  auto dir = std::filesystem::path(HOTEL_BINARY_DIR) / "test-output" / "card";
  std::filesystem::create_directories(dir);
  return dir;
}

// Builds the one QApplication on the first call and returns the same object afterwards, so both
// tests can call it in either order.
QApplication& application() {
  // Qt keeps references to argc and argv for the life of the application, hence the static
  // storage.
  static int argc = 1;
  static char name[] = "reservation_card_qt_test";
  static char* argv[] = {name, nullptr};
  // The platform is read when the application is constructed, so the default must be set before; a
  // value given from outside, such as xcb, is kept.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  static QApplication* app = new QApplication(argc, argv);
  return *app;
}

class CardQt : public card_test::CardFixture {};

TEST_F(CardQt, EachTabOfAFilledCard) {
  // Must come before platformName() and before any widget is created.
  application();
  const bool onScreen = QGuiApplication::platformName() == "xcb";
  changeClient500([](auto& c) {
    c.TITRE = "M.";
    c.NOM2_CLI = "PAUL";
    c.TEL = "01 02 03 04 05";
  });
  stay(day(2026, 6, 1), 3, 2);
  resa().BLOC_NOTE = "Arrivée tardive, chambre calme.";
  storeResa();
  reservation::GENERE_PRESTATIONS_SEJOUR(t, card);
  chargeLine(201, 2, "16.00");
  payment("100.00");
  rooming({12, "DBL", 2});

  platform::core::ErrorManager errors;
  errors.initialize();
  platform::ui::qt::QtBackend qt;
  hotel::Context ctx(qt, errors, clock_);
  reservation::card_window::defineCardWindow(ctx, t, nullptr, {&overbooking, &group, nullptr});
  // The number of the stay the card opens, instead of creating a new one.
  ctx.g.GLOBAL_NUM_RESA = 1;

  const char* names[5] = {"reservation", "groupe", "informations", "confirmation", "facturation"};
  std::vector<QImage> shots;
  // The hook runs while the card waits for input: each pass takes one picture, then queues the
  // click that leads to the next.
  qt.setWaitHook([&](platform::ui::Window& w) {
    QWidget* widget = qt.widget(w);
    // A wait after the fifth picture must not add a sixth, or the count checked below would fail.
    if (!widget || shots.size() >= 5) return;
    // Lets pending layout and paint events finish, including those queued by earlier ones, so the
    // picture shows the tab just chosen.
    for (int i = 0; i < 20; ++i) QCoreApplication::processEvents();
    QImage shot;
    if (onScreen && QGuiApplication::primaryScreen())
      shot = QGuiApplication::primaryScreen()->grabWindow(widget->winId()).toImage();
    // Off screen, or when the screen gives no picture, the widget is rendered directly.
    if (shot.isNull()) shot = widget->grab().toImage();
    shots.push_back(shot);
    // The next choice of ?CHOIX (radios 2 to 6), then the close box.
    if (shots.size() < 5) w.input().clickControl(static_cast<int>(shots.size()) + 2);
    else w.input().closeBox();
  });
  // Returns once the card is closed, so the hook has to be in place before it.
  ctx.call("FICHE_RESA");
  ASSERT_EQ(shots.size(), 5u);
  for (size_t i = 0; i < shots.size(); ++i) {
    ASSERT_FALSE(shots[i].isNull()) << names[i];
    // The suffix keeps screen pictures from overwriting offscreen ones: card_groupe.png beside
    // card_groupe_xvfb.png.
    const auto file = outputFolder() / (std::string("card_") + names[i] + (onScreen ? "_xvfb" : "") + ".png");
    EXPECT_TRUE(shots[i].save(QString::fromStdString(file.string()))) << file;
  }
  // Each tab draws something of its own.
  for (size_t i = 1; i < shots.size(); ++i) EXPECT_NE(shots[i], shots[0]) << names[i];
}

// A group's principal on its rooming tab: the lines with their switches (the member that still
// owes its supplements marked), and the group buttons beneath the list.
TEST_F(CardQt, RoomingTabOfAGroup) {
  application();
  const bool onScreen = QGuiApplication::platformName() == "xcb";
  changeClient500([](auto& c) { c.TITRE = "M."; });
  // The member is stored first, as number 2 under principal 1, and its charge of 8.00 matches its
  // balance. The principal follows, with the rooming lines.
  stay(day(2026, 6, 10), 3, 1);
  resa().NUM_RESA = 2;
  resa().NUM_CHAMBRE = 15;
  resa().NUM_RESA_PRINCIPALE = 1;
  resa().MT_SOLDE = card_test::dec("8.00");
  storeResa();
  chargeLine(201, 1, "8.00");
  stay(day(2026, 6, 10), 3, 1);
  resa().NOM_CLIENT = "VOYAGES MARTIN";
  storeResa();
  rooming({12, "DBL", 2, "DP"});
  rooming({15, "DBL", 2, "DP"});
  rooming({16, "DBL", 1, "DP", true});
  rooming({14, "SGL", 1, "", false, "0", true});

  platform::core::ErrorManager errors;
  errors.initialize();
  platform::ui::qt::QtBackend qt;
  hotel::Context ctx(qt, errors, clock_);
  reservation::card_window::defineCardWindow(ctx, t, nullptr, {&overbooking, nullptr, nullptr});
  ctx.g.GLOBAL_NUM_RESA = 1;
  QImage shot;
  int waits = 0;
  qt.setWaitHook([&](platform::ui::Window& w) {
    QWidget* widget = qt.widget(w);
    if (!widget) return;
    // The first wait only queues the click; the picture has to wait for the next one, when the tab
    // has changed.
    if (waits++ == 0) {
      w.input().clickControl(3);  // the "Groupe" choice
      return;
    }
    // Only the first picture is kept; any later wait just asks again for the close.
    if (shot.isNull()) {
      for (int i = 0; i < 20; ++i) QCoreApplication::processEvents();
      if (onScreen && QGuiApplication::primaryScreen())
        shot = QGuiApplication::primaryScreen()->grabWindow(widget->winId()).toImage();
      if (shot.isNull()) shot = widget->grab().toImage();
      EXPECT_TRUE(w.shown(w.at(w.number("?TAB2"))));
    }
    w.input().closeBox();
  });
  ctx.call("FICHE_RESA");
  ASSERT_FALSE(shot.isNull());
  const auto file =
      outputFolder() / (std::string("card_groupe_rooming") + (onScreen ? "_xvfb" : "") + ".png");
  EXPECT_TRUE(shot.save(QString::fromStdString(file.string()))) << file;
}

}  // namespace
