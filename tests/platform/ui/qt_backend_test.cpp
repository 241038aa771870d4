// The Qt backend: the same mouse work, keys and timers as headless, from real widget events.

#include "platform/ui/qt/qt_backend.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QTabBar>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QMessageBox>
#include <QTreeWidget>

#include "event_text.h"
#include "memory_rows.h"
#include "platform/core/calendar.h"
#include "platform/core/error_manager.h"
#include "platform/core/text.h"
#include "platform/ui/browse.h"
#include "platform/ui/procedure.h"
#include "platform/ui/qt/qt_window.h"
#include "platform/ui/toolbar.h"
#include "qt_test_app.h"

namespace platform::ui {
namespace {

WindowDesc grid() {
  WindowDesc d;
  d.rect = {0, 0, 300, 200};
  d.alertKeys = {key::MouseRight};
  d.controls = {region(3, {50, 30, 200, 100}).withMouse(mouse::Immediate | mouse::Drag | mouse::DropTarget),
                button(5, {10, 150, 40, 14}, "Fin").withAction(StdAction::Close)};
  return d;
}

// Records the events its hooks receive, in the headless test's notation.
class Recorder : public ProcedureWindow {
 public:
  Recorder(Runtime& rt, std::string name, WindowDesc d)
      : ProcedureWindow(rt, std::move(name), std::move(d)) {}
  Level takeEvent(const Event& e) override {
    if (e.kind != EventKind::OpenWindow && e.kind != EventKind::CloseWindow && e.kind != EventKind::Selected)
      seen.push_back(uitest::eventText(e));
    if (onEvent) onEvent(e);
    return ProcedureWindow::takeEvent(e);
  }
  std::vector<std::string> seen;
  std::function<void(const Event&)> onEvent;
};

struct QtFixture {
  QtFixture() {
    uitest::qtApp();
    errors.initialize();
    backend.setWaitHook([this](Window& w) {
      if (next < steps.size()) {
        auto fn = steps[next++];
        QTimer::singleShot(0, [fn, &w] { fn(w); });
      } else {
        QTimer::singleShot(0, [&w] { w.input().closeBox(); });
      }
    });
  }
  QPoint px(int x, int y) const {  // the pixel inside the unit (x, y)
    return QPoint(static_cast<int>(x * backend.scaleX()) + 1, static_cast<int>(y * backend.scaleY()) + 1);
  }
  core::ErrorManager errors;
  core::FixedClock clock{core::dayNumber(2024, 5, 12), core::timeValue(10, 0)};
  qt::QtBackend backend;
  Runtime rt{backend, errors, clock};
  std::vector<std::function<void(Window&)>> steps;
  size_t next = 0;
};

TEST(QtBackend, MouseWorkAsHeadless) {
  QtFixture f;
  Recorder r(f.rt, "GRID", grid());
  f.steps.push_back([&](Window& w) {
    QWidget* c = f.backend.target(w, 0);
    QTest::mousePress(c, Qt::LeftButton, {}, f.px(130, 63));
    QTest::mouseMove(c, f.px(150, 63));
    QTest::mouseMove(c, f.px(195, 63));
    QTest::mouseRelease(c, Qt::LeftButton, {}, f.px(195, 63));
    QTest::mouseClick(c, Qt::RightButton, {}, f.px(5, 5));
    QTest::mouseClick(c, Qt::LeftButton, {}, f.backend.centre(w, 5));
  });
  r.run();
  std::vector<std::string> want = {"MouseIn 3 130,63",   "MouseDown 3 130,63", "DragStart 3 130,63",
                                   "MouseMove 3 150,63", "MouseMove 3 195,63", "MouseUp 3 195,63",
                                   "Drop 3 195,63",      "MouseOut 3 5,5",     "AlertKey right",
                                   "Accepted 5"};
  EXPECT_EQ(r.seen, want);
  EXPECT_EQ(f.rt.top(), nullptr);
}

// A message asked right after the program changed a window shows over that change: the line
// just added to the list is on screen when the question about it comes.
TEST(QtBackend, AMessageOpensOverTheWindowAsItStandsNow) {
  QtFixture f;
  ListData rows;
  rows.columns = {Column{"Article", 80}};
  rows.rows = {Row{{Cell{"CHAMBRE"}}}};
  WindowDesc d;
  d.rect = {0, 0, 200, 120};
  d.controls = {list(30, {10, 10, 180, 80}), button(5, {10, 96, 40, 14}, "Départ")};
  d.controls[0].list = &rows;
  Recorder r(f.rt, "W", d);
  int shown = -1;
  r.onEvent = [&](const Event& e) {
    if (e.kind != EventKind::Accepted || e.control != 5) return;
    rows.rows.push_back(Row{{Cell{"TAXE DE SEJOUR"}}});
    ++rows.revision;
    QTimer::singleShot(100, [&] {
      shown = qobject_cast<QTreeWidget*>(f.backend.target(r.window(), 30))->topLevelItemCount();
      if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget()))
        QTest::keyClick(box, Qt::Key_Return);
    });
    f.rt.message("Montant à régler ?");
  };
  f.steps.push_back([&](Window& w) { QTest::mouseClick(f.backend.target(w, 0), Qt::LeftButton, {}, f.backend.centre(w, 5)); });
  r.run();
  EXPECT_EQ(shown, 2);
}

TEST(QtBackend, TimerTicksOnlyForTheTopWindow) {
  QtFixture f;
  WindowDesc d = grid();
  d.timer = 1;  // every 10 ms
  Recorder parent(f.rt, "PARENT", d);
  int ticks = 0;
  bool childOpen = false;
  parent.onEvent = [&](const Event& e) {
    if (e.kind != EventKind::Timer) return;
    EXPECT_FALSE(childOpen);
    if (++ticks == 2) {
      childOpen = true;
      Recorder child(f.rt, "CHILD", grid());
      child.run();
      childOpen = false;
    }
    if (ticks == 3) parent.close();
  };
  // The parent only waits for its ticks; the child closes after 80 ms, 8 periods of the
  // parent's timer, none of which reaches the parent.
  f.backend.setWaitHook([](Window& w) {
    if (w.name() == "CHILD") QTimer::singleShot(80, [&w] { w.input().closeBox(); });
  });
  parent.run();
  EXPECT_EQ(ticks, 3);
}

// A planning's worth of controls: made, drawn, destroyed and made again.
TEST(QtBackend, ThousandsOfDrawnControls) {
  QtFixture f;
  WindowDesc d;
  d.rect = {0, 0, 853, 593};
  Recorder r(f.rt, "PLANNING", d);
  qint64 elapsed = 0;
  f.steps.push_back([&](Window& w) {
    QElapsedTimer t;
    t.start();
    for (int round = 0; round < 3; ++round) {
      w.hide(200, 1700);
      w.destroy(200, 1700);
      for (int k = 0; k < 699; ++k) {
        Rect rc{93 + (k % 31) * 24, 27 + (k / 31) * 18, 48, 18};
        w.create(panel(900 + k, rc, 0x8080FF));
        Control& b = w.create(button(200 + k, rc, "DUPONT"));
        b.transparent = true;
        b.mouse = mouse::AlertRight;
        b.tooltip = "RESERVE - DBL\r\n";
      }
      w.unhide(200, 1700);
      QPixmap shot = f.backend.widget(w)->grab();  // one full drawing
      if (round == 2 && QDir().mkpath(QString(HOTEL_BINARY_DIR) + "/test-output"))
        shot.save(QString(HOTEL_BINARY_DIR) + "/test-output/bars.png");
    }
    elapsed = t.elapsed();
    w.input().closeBox();
  });
  r.run();
  EXPECT_LT(elapsed, 3000) << "three redraws of 1398 controls took " << elapsed << " ms";
  RecordProperty("three_redraws_ms", static_cast<int>(elapsed));
}

// What the canvas keeps between paintings (texts, fonts, button palettes) follows the controls:
// a changed text or colour is what the next painting shows, and going back paints as before.
TEST(QtBackend, RepaintShowsChangedTextsAndColours) {
  QtFixture f;
  WindowDesc d;
  d.rect = {0, 0, 200, 100};
  d.controls = {text(2, {5, 5, 80, 10}, "AAAA"),
                button(3, {5, 20, 60, 20}, "Un").withColors(kDefaultColor, 0x0000FF),
                button(4, {5, 50, 80, 12}, "DUPONT")};
  d.controls.back().transparent = true;
  Recorder r(f.rt, "REPAINT", d);
  f.steps.push_back([&](Window& w) {
    QWidget* widget = f.backend.widget(w);
    auto shot = [&] { return widget->grab().toImage(); };
    auto part = [&](const QImage& im, int n) { return im.copy(f.backend.top()->toPixels(w.at(n).rect)); };
    const QPoint face = f.backend.top()->toPixels(w.at(3).rect).topLeft() + QPoint(6, 6);  // beside the text
    QImage first = shot();
    QColor red = first.pixelColor(face);
    EXPECT_GT(red.red(), red.blue() + 60);
    w.at(2).text = "BBBB";
    w.at(3).background = 0xFF0000;  // 0x00BBGGRR: blue
    w.at(4).text = "MARTIN";
    QImage second = shot();
    EXPECT_NE(part(first, 2), part(second, 2));
    EXPECT_NE(part(first, 4), part(second, 4));
    QColor blue = second.pixelColor(face);
    EXPECT_GT(blue.blue(), blue.red() + 60);
    w.at(2).text = "AAAA";
    w.at(3).background = 0x0000FF;
    w.at(4).text = "DUPONT";
    w.at(4).font.italic = true;
    QImage third = shot();
    EXPECT_EQ(part(first, 2), part(third, 2));
    EXPECT_EQ(part(first, 3), part(third, 3));
    EXPECT_NE(part(first, 4), part(third, 4));  // the same text in another font
    w.at(4).font.italic = false;
    EXPECT_EQ(first, shot());
    w.input().closeBox();
  });
  r.run();
}

// A disabled control looks disabled: its text greyed and its own colour faded, for a button
// and for a radio with its colour (the card's state radios); enabled, the radio shows its colour.
TEST(QtBackend, DisabledControlsAreDrawnGreyed) {
  QtFixture f;
  WindowDesc d;
  d.rect = {0, 0, 200, 120};
  d.controls = {button(3, {5, 5, 80, 20}, "Arrivée").withColors(kDefaultColor, 0x0000FF),
                button(4, {100, 5, 80, 20}, "Arrivée").withColors(kDefaultColor, 0x0000FF),
                option(5, {5, 40, 190, 60}, "SITUATION", ""),
                radio(6, 5, {10, 50, 80, 14}, "Réservée", "0").withColors(kDefaultColor, 0x8080FF),
                radio(7, 5, {100, 50, 80, 14}, "Confirmée", "1").withColors(kDefaultColor, 0x8080FF)};
  Recorder r(f.rt, "DISABLED", d);
  f.steps.push_back([&](Window& w) {
    w.setDisabled(4, 4, true);
    w.setDisabled(7, 7, true);
    QImage im = f.backend.widget(w)->grab().toImage();
    auto at = [&](int n, QPoint offset) { return im.pixelColor(f.backend.top()->toPixels(w.at(n).rect).topLeft() + offset); };
    const QColor on = at(3, QPoint(6, 6)), off = at(4, QPoint(6, 6));
    EXPECT_GT(on.red(), on.blue() + 60) << "the enabled button shows its colour";
    EXPECT_LT(off.red() - off.blue(), (on.red() - on.blue()) * 3 / 4) << "the disabled one is faded";
    const QColor radioOn = at(6, QPoint(70, 4)), radioOff = at(7, QPoint(70, 4));
    EXPECT_GT(radioOn.red(), radioOn.green() + 40) << "the radio shows its colour";
    EXPECT_LT(radioOff.red() - radioOff.green(), radioOn.red() - radioOn.green()) << "faded while disabled";
    // The disabled button's text is the desktop's greyed text, not the enabled one's.
    auto darkest = [&](int n) {
      QRect rc = f.backend.top()->toPixels(w.at(n).rect);
      int v = 255;
      for (int y = rc.top() + 3; y < rc.bottom() - 3; ++y)
        for (int x = rc.left() + 3; x < rc.right() - 3; ++x) v = std::min(v, qGray(im.pixel(x, y)));
      return v;
    };
    EXPECT_GT(darkest(4), darkest(3) + 40);
    im.save(QString(HOTEL_BINARY_DIR) + "/test-output/disabled-controls.png");
    w.input().closeBox();
  });
  r.run();
}

// Entering a field selects its text, so that what is typed replaces it ("101" then "104" gives
// "104"), whether the field is entered by Tab or by a click.
TEST(QtBackend, TypingReplacesTheTextOfAFieldEntered) {
  QtFixture f;
  WindowDesc d;
  d.rect = {0, 0, 200, 80};
  d.controls = {entry(2, {5, 5, 80, 12}, "", "s10"), entry(3, {5, 25, 80, 12}, "", "s10")};
  d.controls[0].text = "101";
  d.controls[1].text = "202";
  Recorder r(f.rt, "TYPING", d);
  std::string first, second;
  f.steps.push_back([&](Window& w) {
    QWidget* widget = f.backend.widget(w);
    widget->activateWindow();
    QApplication::setActiveWindow(widget->window());
    auto edits = widget->findChildren<QLineEdit*>();
    ASSERT_EQ(edits.size(), 2);
    QLineEdit* a = edits[0]->text() == "101" ? edits[0] : edits[1];
    QLineEdit* b = a == edits[0] ? edits[1] : edits[0];
    // The window opens with the caret in the first field; a click enters the second, Tab the
    // first again.
    b->setFocus(Qt::MouseFocusReason);  // what the press does first, then the caret is placed
    QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(5, 5));
    QApplication::processEvents();
    QTest::keyClicks(b, "7");
    second = b->text().toStdString();
    a->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    QTest::keyClicks(a, "104");
    first = a->text().toStdString();
    w.input().closeBox();
  });
  r.run();
  EXPECT_EQ(first, "104");
  EXPECT_EQ(second, "7");
}

// A list cell with colours of its own for its selected row shows them when the row is selected
// (a member whose deposit is received: light yellow on dark blue), the desktop's otherwise.
TEST(QtBackend, SelectedCellsShowTheirOwnColours) {
  QtFixture f;
  struct Row {
    tables::ULong num;
  } buf{};
  uitest::MemoryRows<Row> rows(buf);
  rows.rows = {Row{}, Row{}};
  rows.rows[0].num = 1;
  rows.rows[1].num = 2;
  WindowDesc d;
  d.rect = {0, 0, 200, 100};
  d.controls = {list(2, {5, 5, 190, 80})};
  Recorder r(f.rt, "COLOURS", d);
  struct Coloured : BrowseList {
    using BrowseList::BrowseList;
    void fillRow(platform::ui::Row& row) override {
      row.cells[0].selectedText = 0x80FFFF;
      row.cells[0].selectedBackground = 0x800805;
    }
  } list(r, 2, rows);
  list.addColumn("N°", Var::of(buf.num), "n3", 60);
  list.addColumn("Autre", Var::of(buf.num), "n3", 60);
  list.refresh();
  f.steps.push_back([&](Window& w) {
    auto* tree = qobject_cast<QTreeWidget*>(f.backend.target(w, 2));
    ASSERT_NE(tree, nullptr);
    tree->setCurrentItem(tree->topLevelItem(0));
    QApplication::processEvents();
    const QImage im = tree->viewport()->grab().toImage();
    const QRect own = tree->visualItemRect(tree->topLevelItem(0));
    const QColor mine = im.pixelColor(own.left() + 3, own.center().y());
    const QColor desktop = im.pixelColor(tree->columnViewportPosition(1) + 3, own.center().y());
    EXPECT_GT(mine.blue(), 100) << "dark blue behind the selected number";
    EXPECT_LT(mine.red(), 40);
    EXPECT_NE(mine, desktop) << "the other column keeps the desktop's selection colour";
    w.input().closeBox();
  });
  r.run();
}

namespace cards {

struct Rec {
  tables::ULong num;
  tables::StringField<20> name;
  tables::StringField<5> type;
};

using MemoryRows = uitest::MemoryRows<Rec>;

Rec rec(unsigned n, const char* name, const char* type) {
  Rec r{};
  r.num = n;
  r.name = name;
  r.type = type;
  return r;
}

}  // namespace cards

// The card's controls as real Qt widgets (a tab bar, combo boxes, a tree with item delegates
// for its cell editors, a tool bar), raising the same events as the scripted driver.
TEST(QtBackend, CardControlsAreQtWidgets) {
  using cards::Rec;
  QtFixture f;
  Rec buf{}, pick{};
  tables::StringField<5> type{}, combo{};
  cards::MemoryRows guests(buf), types(pick);
  guests.rows = {cards::rec(1, "MARTIN", "DBL"), cards::rec(2, "DURAND", "SGL")};
  types.rows = {cards::rec(1, "DBL", ""), cards::rec(2, "SGL", ""), cards::rec(3, "TPL", "")};
  WindowDesc d;
  d.rect = {0, 0, 320, 220};
  d.controls = {sheet(10, {0, 16, 320, 120}),
                tab(11, 10, "Réservation"),
                tab(12, 10, "Groupe"),
                list(30, {5, 36, 300, 90}).withParent(12),
                dropList(20, {5, 140, 60, 12}, "LOCAL_TYPE"),
                dropCombo(21, {70, 140, 60, 12}, "LOCAL_COMBO", "s5"),
                button(22, {250, 200, 60, 14}, "Fin").withAction(StdAction::Close)};
  Recorder r(f.rt, "CARTE", d);
  r.bindLocal("LOCAL_TYPE", type);
  r.bindLocal("LOCAL_COMBO", combo);
  BrowseList typeList(r, 20, types);
  typeList.addColumn("Type", Var::of(pick.name));
  typeList.setValueField(Var::of(pick.name));
  typeList.refresh();
  BrowseList comboList(r, 21, types);
  comboList.addColumn("Type", Var::of(pick.name));
  comboList.setValueField(Var::of(pick.name));
  comboList.refresh();
  BrowseList rooming(r, 30, guests);
  DropCellEditor typeCell;
  typeCell.setEntries(typeList.data());
  rooming.addColumn("N°", Var::of(buf.num), "n3_");
  rooming.addColumn("Client", Var::of(buf.name));
  rooming.addColumn("Type", Var::of(buf.type));
  rooming.setCentred(0);
  rooming.setCellEditor(0, nullptr);
  rooming.setCellEditor(2, &typeCell);
  rooming.setEditInPlace();
  r.window().create(button(31, {5, 128, 40, 8}, "Changer").withParent(12));
  rooming.setButtons(0, 31, 0);
  rooming.refresh();
  Toolbar bar(r, 40, {0, 0, 200, 14}, 41);
  bar.addTarget(rooming);

  f.steps.push_back([&](Window& w) {
    auto* tabs = qobject_cast<QTabBar*>(f.backend.target(w, 12));
    ASSERT_NE(tabs, nullptr);
    QTest::mouseClick(tabs, Qt::LeftButton, {}, f.backend.centre(w, 12));
  });
  f.steps.push_back([&](Window& w) {
    auto* box = qobject_cast<QComboBox*>(f.backend.target(w, 20));
    ASSERT_NE(box, nullptr);
    box->showPopup();  // the list reads its rows again before the user chooses one
    box->hidePopup();
  });
  f.steps.push_back([&](Window& w) {
    QTest::keyClick(f.backend.target(w, 20), Qt::Key_Down);  // from no choice to the first row
  });
  f.steps.push_back([&](Window& w) {
    auto* box = qobject_cast<QComboBox*>(f.backend.target(w, 21));
    ASSERT_NE(box, nullptr);
    ASSERT_TRUE(box->isEditable());
    QTest::keyClicks(box->lineEdit(), "FAM");
    QTest::keyClick(box->lineEdit(), Qt::Key_Return);
  });
  f.steps.push_back([&](Window& w) {
    auto* tree = qobject_cast<QTreeWidget*>(f.backend.target(w, 30));
    ASSERT_NE(tree, nullptr);
    QRect row = tree->visualItemRect(tree->topLevelItem(0));
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, row.center());  // a double click's first half
    QTest::mouseDClick(tree->viewport(), Qt::LeftButton, {}, row.center());
  });
  f.steps.push_back([&](Window& w) {
    auto* tree = qobject_cast<QTreeWidget*>(f.backend.target(w, 30));
    auto* name = qobject_cast<QLineEdit*>(tree->indexWidget(tree->model()->index(0, 1)));
    ASSERT_NE(name, nullptr);  // the delegate's editor over the "Client" cell
    EXPECT_EQ(name->text(), "MARTIN");
    if (QDir().mkpath(QString(HOTEL_BINARY_DIR) + "/test-output"))
      f.backend.widget(w)->grab().save(QString(HOTEL_BINARY_DIR) + "/test-output/card-controls.png");
    EXPECT_EQ(tree->topLevelItem(0)->foreground(0).color(),
              tree->palette().color(QPalette::Disabled, QPalette::Text));
    EXPECT_EQ(tree->topLevelItem(0)->textAlignment(0), Qt::AlignCenter);
    name->selectAll();
    QTest::keyClicks(name, "MARTINE");
    QTest::keyClick(name, Qt::Key_Tab);
  });
  f.steps.push_back([&](Window& w) {
    auto* tree = qobject_cast<QTreeWidget*>(f.backend.target(w, 30));
    auto* cell = qobject_cast<QComboBox*>(tree->indexWidget(tree->model()->index(0, 2)));
    ASSERT_NE(cell, nullptr);  // the drop-down cell editor
    EXPECT_EQ(cell->count(), 3);
    EXPECT_EQ(cell->currentText(), "DBL");
    QTest::keyClick(cell, Qt::Key_Down);
    QTest::keyClick(cell, Qt::Key_Return);
  });
  f.steps.push_back([&](Window& w) {
    auto* tools = qobject_cast<QToolBar*>(f.backend.target(w, 40));
    ASSERT_NE(tools, nullptr);
    QWidget* next = f.backend.target(w, bar.button(Tool::Down));
    ASSERT_NE(next, tools);  // the tool button of the action
    QTest::mouseClick(next, Qt::LeftButton, {}, f.backend.centre(w, bar.button(Tool::Down)));
  });
  f.steps.push_back([&](Window& w) {
    QTest::mouseClick(f.backend.target(w, 22), Qt::LeftButton, {}, f.backend.centre(w, 22));
  });
  r.run();
  std::vector<std::string> want = {"NewSelection 10", "DropDown 20", "NewSelection 20", "Accepted 20",
                                   "Accepted 21",     "Accepted 30", "Accepted 31",     "Key 30",
                                   "Key 30",          "Accepted 44", "NewSelection 30", "Accepted 22"};
  EXPECT_EQ(r.seen, want);
  EXPECT_EQ(core::trim(type.view()), "DBL");
  EXPECT_EQ(core::trim(combo.view()), "FAM");
  EXPECT_EQ(core::trim(guests.rows[0].name.view()), "MARTINE");
  EXPECT_EQ(core::trim(guests.rows[0].type.view()), "SGL");
  EXPECT_EQ(rooming.selected(), 1);
}

}  // namespace
}  // namespace platform::ui
