// The ledger window drawn by the Qt backend (offscreen), kept as a picture in the test output
// (build/.../test-output/ledger/): the day of the group chosen by a click on its tab header.

#include <gtest/gtest.h>
#include <unistd.h>

#include <QApplication>
#include <QImage>
#include <QWidget>
#include <cmath>
#include <filesystem>

#include "lists/ledger/ledger_hotel.h"
#include "lists/ledger_window/ledger_window.h"
#include "platform/core/error_manager.h"
#include "platform/core/text.h"
#include "platform/ui/qt/qt_backend.h"

namespace ledger_test {
namespace {

using namespace platform::ui;
namespace fs = std::filesystem;

TEST(LedgerQt, TheLedgerWindowOnTheDayOfTheGroup) {
  // QApplication keeps references to argc and argv for its whole life, so they are static like the
  // application itself.
  static int argc = 1;
  static char name[] = "test_lists_ledger_qt";
  static char* argv[] = {name, nullptr};
  // Must come before the QApplication, which picks its platform plugin when constructed. A
  // platform already set in the environment is kept.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  static QApplication* app = new QApplication(argc, argv);
  (void)app;
  const fs::path dir = fs::temp_directory_path() / ("ledger_qt_" + std::to_string(getpid()));
  {
    LedgerHotel h(dir, true);
    h.reference();
    h.smallMonth();
    platform::core::FixedClock clock{day(2026, 12, 21), platform::core::timeValue(9, 0)};
    platform::core::ErrorManager errors;
    errors.initialize();
    qt::QtBackend qt;
    qt.setScale(1.5, 1.625);
    hotel::Context ctx{qt, errors, clock};
    lists::ListsContext lc{ctx, h.t(), nullptr};
    lists::LedgerContext c{lc, {}};
    ctx.g.DATE_DEBUT_RESA = day(2026, 12, 1);
    ASSERT_TRUE(lists::CALCUL_MAIN_COURANTE(c));
    QImage shot;
    std::vector<std::string> rooms;
    int waits = 0;
    // Works in steps over successive waits of the ledger window: the first clicks the tab, the
    // next takes the picture and clicks exit. Other windows are ignored.
    qt.setWaitHook([&](Window& w) {
      if (w.name() != "VOIR_MAIN_COURANTE") return;
      if (++waits == 1) {
        // Tab headers are numbered by day from control 12 for day 1, so day 16 is 12 + 15 = 27.
        w.input().clickControl(12 + 15);  // the header of tab "16"
        return;
      }
      // Once the picture is taken, a further wait must not append the rooms a second time.
      if (!shot.isNull()) return;
      for (const auto& r : w.at(8).list->rows) rooms.emplace_back(platform::core::trim(r.cells[0].text));
      // Lets queued layout and paint events run before the widget is grabbed.
      for (int i = 0; i < 20; ++i) QCoreApplication::processEvents();
      shot = qt.widget(w)->grab().toImage();
      const auto out = fs::path(HOTEL_BINARY_DIR) / "test-output" / "ledger";
      fs::create_directories(out);
      EXPECT_TRUE(shot.save(QString::fromStdString((out / "voir-main-courante.png").string())));
      w.input().clickControl(9);  // the exit button
    });
    lists::VOIR_MAIN_COURANTE(c);
    EXPECT_EQ(shot.width(), static_cast<int>(std::lround(640 * 1.5)));
    // Room 0 is the group's own row and 1 and 2 are its members, which shows that the picture is
    // of the 16th and not of the first day.
    EXPECT_EQ(rooms, (std::vector<std::string>{"0", "1", "2"}));
  }
  // The block above has ended, so the hotel's tables are closed before their folder is removed.
  fs::remove_all(dir);
}

}  // namespace
}  // namespace ledger_test
