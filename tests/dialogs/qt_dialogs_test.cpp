// The shared dialogs in the Qt backend, driven by simulated clicks and keys.

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QMessageBox>
#include <QScreen>
#include <QSpinBox>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <QWindow>
#include <filesystem>
#include <fstream>
#include <set>

#include "dialog_fixture.h"
#include "dialogs/folders.h"
#include "platform/ui/qt/qt_backend.h"
#include "platform/ui/qt_test_app.h"

namespace dialogs {
namespace {

using platform::ui::Window;
using platform::ui::qt::QtBackend;

// A Qt application with the dialogs; each step runs once when a window waits for the user,
// from a zero timer, so that its clicks and keys arrive inside the window's event loop.
struct QtFixture {
  // Qt needs its application object before any widget exists, so it is set up before a test can
  // open a dialog. The hook keeps a pointer to this fixture, which therefore must not be copied or
  // moved.
  QtFixture() {
    uitest::qtApp();
    errors.initialize();
    ctx.passwords = &passwords;
    backend.setWaitHook([this](Window& w) { onWait(w); });
  }
  // A dialog that closes too early leaves steps behind. Without this check their expectations
  // would be skipped and the test could still pass.
  ~QtFixture() { EXPECT_EQ(next, steps.size()) << "steps left unplayed"; }

  void step(std::string window, std::function<void(Window&)> fn) {
    steps.push_back({std::move(window), std::move(fn)});
  }

  // Called by the backend when a window waits. It takes the next step and posts it to the event
  // loop, so the step runs after this function has returned.
  void onWait(Window& w) {
    if (next >= steps.size()) {
      ADD_FAILURE() << w.name() << " waits and the test has no step left";
      // Escape is sent to close the unexpected window, so that the test can end with its failure.
      // If windows keep waiting, the sixth time aborts the program instead of going on forever.
      if (++spare > 5) std::abort();
      QTimer::singleShot(0, [this, &w] { QTest::keyClick(canvas(w), Qt::Key_Escape); });
      return;
    }
    auto& s = steps[next++];
    EXPECT_EQ(w.name(), s.window);
    // A copy, so the posted call does not depend on the steps vector. The window is held by
    // reference and must still exist when the timer fires.
    auto fn = s.fn;
    QTimer::singleShot(0, [fn, &w] { fn(w); });
  }

  QWidget* canvas(Window& w) { return backend.target(w, 0); }
  void click(Window& w, const char* control, Qt::MouseButton b = Qt::LeftButton) {
    int n = w.number(control);
    // A result of 0 means the name is unknown; as a target, 0 would be the canvas. The assertion
    // leaves click only, and the calling step goes on.
    ASSERT_NE(n, 0) << control;
    QTest::mouseClick(backend.target(w, n), b, {}, backend.centre(w, n));
  }
  void type(Window& w, const char* control, const QString& text) {
    QWidget* e = backend.target(w, w.number(control));
    e->setFocus();
    if (auto* line = qobject_cast<QLineEdit*>(e)) line->selectAll();  // typing replaces what is shown
    QTest::keyClicks(e, text);
  }
  // Without a control the key goes to the widget that has the focus, as from a real keyboard, and
  // to the canvas when none has it.
  void key(Window& w, Qt::Key k, const char* control = nullptr) {
    QWidget* t = control ? backend.target(w, w.number(control)) : QApplication::focusWidget();
    QTest::keyClick(t ? t : canvas(w), k);
  }

  struct Step {
    std::string window;
    std::function<void(Window&)> fn;
  };
  std::vector<Step> steps;
  size_t next = 0;
  int spare = 0;
  platform::core::ErrorManager errors;
  platform::core::FixedClock clock{platform::core::dayNumber(2024, 5, 12), platform::core::timeValue(10, 0)};
  QtBackend backend;
  hotel::Context ctx{backend, errors, clock};
  dialogtest::MemoryPasswords passwords;
};

TEST(QtDialogs, ConfirmerAndChoixSortieByMouseAndKeys) {
  struct Case {
    void (*dialog)(Context&);
    const char* name;
    std::function<void(QtFixture&, Window&)> act;
    int answer;
  };
  const std::vector<Case> cases = {
      {CONFIRMER, "CONFIRMER", [](QtFixture& f, Window& w) { f.click(w, "Continuer"); }, 1},
      {CONFIRMER, "CONFIRMER", [](QtFixture& f, Window& w) { f.click(w, "Annuler"); }, 0},
      {CONFIRMER, "CONFIRMER", [](QtFixture& f, Window& w) { f.key(w, Qt::Key_Escape); }, 0},
      {CONFIRMER, "CONFIRMER", [](QtFixture& f, Window& w) { f.key(w, Qt::Key_Return); }, 1},
      {CONFIRMER, "CONFIRMER", [](QtFixture& f, Window& w) { f.backend.widget(w)->close(); }, 0},
      {CONFIRMER, "CONFIRMER",
       [](QtFixture& f, Window& w) {
         // The right click must do nothing: if it pressed Continuer, the answer would be 1 and not
         // 0.
         f.click(w, "Continuer", Qt::RightButton);
         f.click(w, "Annuler");
       },
       0},
      {CHOIX_SORTIE, "CHOIX_SORTIE", [](QtFixture& f, Window& w) { f.click(w, "Caisse"); }, 2},
      {CHOIX_SORTIE, "CHOIX_SORTIE", [](QtFixture& f, Window& w) { f.click(w, "Continuer"); }, 1},
      {CHOIX_SORTIE, "CHOIX_SORTIE", [](QtFixture& f, Window& w) { f.backend.widget(w)->close(); }, 0},
  };
  for (const auto& c : cases) {
    QtFixture f;
    f.ctx.g.GLOBAL_CONFIRME = 1;
    f.step(c.name, [&](Window& w) {
      EXPECT_TRUE(f.backend.widget(w)->isVisible());
      EXPECT_TRUE(f.backend.widget(w)->windowTitle().isEmpty());
      c.act(f, w);
    });
    c.dialog(f.ctx);
    EXPECT_EQ(f.ctx.g.GLOBAL_CONFIRME, c.answer) << c.name;
    EXPECT_EQ(f.ctx.top(), nullptr);
  }
}

TEST(QtDialogs, PasswordTypedInTheEntry) {
  struct Case {
    void (*dialog)(Context&);
    const char* name;
    QString typed;
    bool enter;
    int answer;
  };
  const Case cases[] = {
      {CONFIRMER_PASSE, "CONFIRMER_PASSE", "secret", false, 1},
      {CONFIRMER_PASSE, "CONFIRMER_PASSE", "secret", true, 1},
      {CONFIRMER_PASSE, "CONFIRMER_PASSE", "Secret", false, 0},
      {CONFIRMER_PASSE_MANAGER, "CONFIRMER_PASSE_MANAGER", "Chef", true, 1},
      {CONFIRMER_PASSE_MANAGER, "CONFIRMER_PASSE_MANAGER", "secret", true, 0},
  };
  for (const auto& c : cases) {
    QtFixture f;
    f.passwords.general = "secret";
    f.passwords.manager = "Chef";
    f.step(c.name, [&](Window& w) {
      auto* e = qobject_cast<QLineEdit*>(f.backend.target(w, w.number("LOCAL_PASSE")));
      ASSERT_NE(e, nullptr);
      EXPECT_EQ(e->echoMode(), QLineEdit::Password);
      EXPECT_EQ(e->maxLength(), 20);
      f.type(w, "LOCAL_PASSE", c.typed);
      if (c.answer == 0)  // the refusal is told in a message box once the dialog has gone
        QTimer::singleShot(200, [] {
          auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
          ASSERT_NE(box, nullptr);
          EXPECT_EQ(box->text(), "Mot de passe incorrect.");
          QTest::keyClick(box, Qt::Key_Return);
        });
      if (c.enter) f.key(w, Qt::Key_Return, "LOCAL_PASSE");
      else f.click(w, "Continuer");
    });
    c.dialog(f.ctx);
    EXPECT_EQ(f.ctx.g.GLOBAL_CONFIRME, c.answer) << c.name << " " << c.typed.toStdString();
  }
}

TEST(QtDialogs, SelectionMultRefusesANumberAboveItsByte) {
  QtFixture f;
  // 300 does not fit in a byte, so OK leaves the window open and it waits again. That second wait
  // needs a step of its own.
  f.step("SELECTION_MULT", [&](Window& w) {
    f.type(w, "GLOBAL_MULT", "300");
    f.click(w, "OK");
  });
  f.step("SELECTION_MULT", [&](Window& w) {  // still open, the entry kept its text and the focus
    auto* e = qobject_cast<QLineEdit*>(f.backend.target(w, w.number("GLOBAL_MULT")));
    EXPECT_EQ(e->text(), "300");
    EXPECT_TRUE(e->hasFocus());
    // Without the selection the new digits would be added to the 300 still in the entry.
    e->selectAll();
    QTest::keyClicks(e, "25");
    QTest::keyClick(e, Qt::Key_Return);
  });
  SELECTION_MULT(f.ctx);
  EXPECT_EQ(f.ctx.g.GLOBAL_MULT, 25);
}

TEST(QtDialogs, SelectionDateShowsThePresetDate) {
  QtFixture f;
  f.ctx.g.GLOBAL_DATE = platform::core::dayNumber(2008, 3, 5);
  f.step("SELECTION_DATE", [&](Window& w) {
    auto* e = qobject_cast<QLineEdit*>(f.backend.target(w, w.number("GLOBAL_DATE")));
    EXPECT_EQ(e->text(), "05/03/2008");
    e->selectAll();
    QTest::keyClicks(e, "14/07/2024");
    f.click(w, "OK");
  });
  SELECTION_DATE(f.ctx);
  EXPECT_EQ(f.ctx.g.GLOBAL_DATE, platform::core::dayNumber(2024, 7, 14));
}

TEST(QtDialogs, CalendarKeysSpinAndClick) {
  QtFixture f;
  int32_t date = platform::core::dayNumber(2024, 3, 15);
  f.step("CALENDAR", [&](Window& w) {
    EXPECT_EQ(f.backend.widget(w)->windowTitle(), "Mars 2024");
    f.key(w, Qt::Key_PageUp);  // 1 March 2023
  });
  f.step("CALENDAR", [&](Window& w) {
    EXPECT_EQ(f.backend.widget(w)->windowTitle(), "Mars 2023");
    // stepUp changes the value as a click on the upper arrow does, which moves the calendar from
    // March to April.
    static_cast<QSpinBox*>(f.backend.target(w, w.number("MONTHNUMBER")))->stepUp();  // April 2023
  });
  f.step("CALENDAR", [&](Window& w) {
    EXPECT_EQ(f.backend.widget(w)->windowTitle(), "Avril 2023");
    // The 1st is in cell 5, counting from Monday as cell 0, so control 300 + 5 + 9 = 314 is the
    // 10th.
    QTest::mouseClick(f.canvas(w), Qt::LeftButton, {},
                      f.backend.centre(w, 300 + 5 + 9));  // 1 April is a Saturday
  });
  CALENDAR(f.ctx, date);
  EXPECT_EQ(date, platform::core::dayNumber(2023, 4, 10));

  // A second fixture with its own steps opens on the date chosen above, 10 April. Right moves to
  // the 11th, so getting the 10th back shows that the move was undone.
  QtFixture g;
  g.step("CALENDAR", [&](Window& w) { g.key(w, Qt::Key_Right); });
  g.step("CALENDAR", [&](Window& w) { QTest::mouseClick(g.canvas(w), Qt::RightButton, {}, QPoint(3, 3)); });
  CALENDAR(g.ctx, date);
  EXPECT_EQ(date, platform::core::dayNumber(2023, 4, 10));  // a right click puts the opening date back
}

TEST(QtDialogs, CalendarDayHeadingsStandWholeInTheWindow) {
  QtFixture f;
  int32_t date = platform::core::dayNumber(2024, 3, 15);
  f.step("CALENDAR", [&](Window& w) {
    QWidget* canvas = f.canvas(w);
    // The text is measured in the window's own font, with a size of 0 taken as 8.
    const QFontMetrics metrics(
        QFont(platform::ui::qt::fontFamily(w.font.face), w.font.size ? w.font.size : 8));
    // Each heading is checked twice: its text must end before the right edge of its field, and
    // that edge must lie inside the canvas. Either one failing would cut letters off.
    for (int n = 10; n <= 16; ++n) {
      const auto& c = w.at(n);
      // scaleX turns the control's position into pixels, the unit of the font metrics and of the
      // canvas width.
      const int right = static_cast<int>((c.rect.x + c.rect.w) * f.backend.scaleX());
      EXPECT_LE(static_cast<int>(c.rect.x * f.backend.scaleX()) +
                    metrics.horizontalAdvance(QString::fromStdString(c.text)),
                right)
          << c.text;
      EXPECT_LE(right, canvas->width()) << c.text;
    }
    f.key(w, Qt::Key_Escape);
  });
  CALENDAR(f.ctx, date);
}

TEST(QtDialogs, CalendarMessageBeforeTheYear1801) {
  QtFixture f;
  int32_t date = platform::core::dayNumber(1801, 1, 3);
  f.step("CALENDAR", [&](Window& w) {
    // Set before the key is sent, since the message box has to be answered before the calendar can
    // go on.
    QTimer::singleShot(50, [] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      ASSERT_NE(box, nullptr);
      EXPECT_EQ(box->windowTitle(), "Ilegal date");
      EXPECT_EQ(box->text(), "You can not use the calendar for\ndates before the year 1801");
      QTest::keyClick(box, Qt::Key_Return);
    });
    f.key(w, Qt::Key_PageUp);
  });
  // After the message the calendar waits again, now on 1 January 1801: the result is day number 4,
  // where the opening 3 January would be 6.
  f.step("CALENDAR", [&](Window& w) { f.key(w, Qt::Key_Return); });
  CALENDAR(f.ctx, date);
  EXPECT_EQ(date, 4);
}

TEST(QtDialogs, SelectDirectoryByDoubleClickAndDriveList) {
  auto root = std::filesystem::path(HOTEL_BINARY_DIR) / "test-output" / "qt-drives";
  std::filesystem::remove_all(root);
  std::filesystem::create_directories(root / "c" / "Hotel" / "Data");
  std::filesystem::create_directories(root / "d");
  // Declared before the fixture, whose context keeps a pointer to it, so that it is destroyed
  // later.
  MappedFolders folders;
  folders.map('C', (root / "c").string());
  folders.map('D', (root / "d").string(), 2);
  QtFixture f;
  f.ctx.folders = &folders;
  std::string folder = "C:\\";
  f.step("SELECT_DIRECTORY", [&](Window& w) {
    auto* tree = qobject_cast<QTreeWidget*>(f.backend.target(w, 2));
    ASSERT_EQ(tree->topLevelItemCount(), 2);
    // The folder is called Hotel on disk but is shown in capitals. Row 0 holds the current folder,
    // so subfolders begin at row 1.
    EXPECT_EQ(tree->topLevelItem(1)->text(0), "HOTEL");
    // visualItemRect answers in viewport coordinates, so the clicks go to the viewport and not to
    // the tree itself.
    QRect r = tree->visualItemRect(tree->topLevelItem(1));
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, r.center());
    QTest::mouseDClick(tree->viewport(), Qt::LeftButton, {}, r.center());
  });
  f.step("SELECT_DIRECTORY", [&](Window& w) {
    EXPECT_EQ(w.at(1).text, "C:\\HOTEL\\");
    auto* tree = qobject_cast<QTreeWidget*>(f.backend.target(w, 2));
    EXPECT_EQ(tree->topLevelItem(0)->text(0), "C:\\HOTEL");
    auto* drives = qobject_cast<QComboBox*>(f.backend.target(w, 5));
    ASSERT_EQ(drives->count(), 2);
    drives->setFocus();
    QTest::keyClick(drives, Qt::Key_Down);  // the next drive: D
  });
  f.step("SELECT_DIRECTORY", [&](Window& w) {
    // Changing the drive lands on its root, and OK writes the folder shown into the caller's
    // string.
    EXPECT_EQ(w.at(1).text, "D:\\");
    f.click(w, "&OK");
  });
  SELECT_DIRECTORY(f.ctx, folder);
  EXPECT_EQ(folder, "D:\\");
}

// The calendar as the screen shows it, saved for a look: under Xvfb (the xcb platform) the
// window is taken from the screen, elsewhere drawn by itself.
TEST(Screenshot, Calendar) {
  QtFixture f;
  int32_t date = 0;  // today: 12 May 2024
  QString out = QString::fromStdString((std::filesystem::path(HOTEL_BINARY_DIR) / "test-output").string());
  QDir().mkpath(out);
  QString name = qEnvironmentVariable("HOTEL_SCREENSHOT", "calendar.png");
  f.step("CALENDAR", [&](Window& w) {
    QWidget* win = f.backend.widget(w);
    // Lets the event loop run so that the window can be painted before the picture is taken.
    QTest::qWait(200);
    QPixmap shot;
    if (QGuiApplication::platformName() == "xcb" && win->windowHandle())
      shot = win->screen()->grabWindow(win->winId());
    // grab renders the widget without the screen, so it serves the other platforms and also a
    // screen capture that came back empty.
    if (shot.isNull()) shot = win->grab();
    EXPECT_TRUE(shot.save(out + "/" + name));
    QImage img = shot.toImage();
    EXPECT_GT(img.width(), 250);
    EXPECT_GT(img.height(), 200);
    std::set<QRgb> colours;
    // Sampling every third pixel in both directions still finds the colours, with about a ninth of
    // the reads.
    for (int y = 0; y < img.height(); y += 3)
      for (int x = 0; x < img.width(); x += 3) colours.insert(img.pixel(x, y));
    EXPECT_GT(colours.size(), 8u);  // text, frames, the blue day: not a blank picture
    f.key(w, Qt::Key_Return);
  });
  CALENDAR(f.ctx, date);
  EXPECT_EQ(date, platform::core::dayNumber(2024, 5, 12));
  EXPECT_TRUE(QFile::exists(out + "/" + name));
}

}  // namespace
}  // namespace dialogs
