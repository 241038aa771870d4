#include "platform/ui/changes.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "platform/ui/window.h"

using namespace platform::ui;

namespace {

WindowDesc desc() {
  WindowDesc d;
  d.rect = {0, 0, 300, 200};
  d.controls = {text(1, {10, 10, 50, 10}, "10 00 00"),
                button(2, {10, 30, 40, 14}, "OK"),
                panel(3, {100, 50, 30, 18}, 0x8080FF),
                button(4, {100, 50, 30, 18}, "DUPONT").asTransparent(),
                option(5, {10, 80, 80, 40}, "Choix", "X"),
                radio(6, 5, {12, 90, 40, 10}, "Un", "1"),
                radio(7, 5, {12, 100, 40, 10}, "Deux", "2"),
                sheet(8, {150, 100, 100, 80}),
                tab(9, 8, "Premier"),
                tab(10, 8, "Second"),
                text(11, {160, 130, 40, 10}, "sur le second")};
  d.controls.back().parent = 10;
  return d;
}

struct Tracked {
  Window w{"W", desc(), nullptr};
  ChangeTracker tracker;
  Tracked() { tracker.take(w); }
  std::vector<Rect> take() {
    Changes c = tracker.take(w);
    EXPECT_FALSE(c.whole);
    std::sort(c.rects.begin(), c.rects.end(), [](const Rect& a, const Rect& b) {
      return std::tie(a.y, a.x, a.w, a.h) < std::tie(b.y, b.x, b.w, b.h);
    });
    return c.rects;
  }
};

}  // namespace

TEST(ChangeTracker, WholeWindowAtFirstAndWhenTheWindowChanges) {
  Window w{"W", desc(), nullptr};
  ChangeTracker tracker;
  EXPECT_TRUE(tracker.take(w).whole);
  EXPECT_TRUE(tracker.take(w).empty());
  w.background = "FOND.BMP";
  EXPECT_TRUE(tracker.take(w).whole);
  w.rect.w = 320;
  EXPECT_TRUE(tracker.take(w).whole);
  EXPECT_TRUE(tracker.take(w).empty());
  tracker.reset();
  EXPECT_TRUE(tracker.take(w).whole);
}

TEST(ChangeTracker, EachChangedControlAtItsOldAndNewPlace) {
  Tracked t;
  // A text changed straight in the control: its place only.
  t.w.at(1).text = "10 00 01";
  EXPECT_EQ(t.take(), (std::vector<Rect>{{10, 10, 50, 10}}));
  EXPECT_TRUE(t.take().empty());
  // A bar made longer: its panel and button, at the old and the new width.
  t.w.at(3).rect.w = 54;
  t.w.at(4).rect.w = 54;
  EXPECT_EQ(t.take(),
            (std::vector<Rect>{{100, 50, 30, 18}, {100, 50, 30, 18}, {100, 50, 54, 18}, {100, 50, 54, 18}}));
  // Colour, disabling, focus.
  t.w.at(3).fill = 0xFF8080;
  EXPECT_EQ(t.take(), (std::vector<Rect>{{100, 50, 54, 18}}));
  t.w.setDisabled(2, 2, true);
  EXPECT_EQ(t.take(), (std::vector<Rect>{{10, 30, 40, 14}}));
  t.w.setFocusQuietly(4);
  EXPECT_EQ(t.take(), (std::vector<Rect>{{100, 50, 54, 18}}));
}

TEST(ChangeTracker, CreatedDestroyedHiddenAndShownControls) {
  Tracked t;
  t.w.create(box(20, {200, 10, 20, 20}, 0xA8D69C));
  EXPECT_EQ(t.take(), (std::vector<Rect>{{200, 10, 20, 20}}));
  t.w.destroy(20);
  EXPECT_EQ(t.take(), (std::vector<Rect>{{200, 10, 20, 20}}));
  // Hidden: repainted once; what changes while hidden shows only when it is shown again.
  t.w.hide(1, 1);
  EXPECT_EQ(t.take(), (std::vector<Rect>{{10, 10, 50, 10}}));
  t.w.at(1).text = "changed";
  t.w.at(1).rect.x = 12;
  EXPECT_TRUE(t.take().empty());
  t.w.unhide(1, 1);
  EXPECT_EQ(t.take(), (std::vector<Rect>{{12, 10, 50, 10}}));
  // A redraw that destroys and makes again the same controls in the same order repaints nothing.
  t.w.destroy(3, 4);
  t.w.create(panel(3, {100, 50, 30, 18}, 0x8080FF));
  t.w.create(button(4, {100, 50, 30, 18}, "DUPONT").asTransparent());
  const auto moved = t.take();  // the bar now lies above the sheet: it and what follows it
  EXPECT_FALSE(moved.empty());
  t.w.destroy(3, 4);
  t.w.create(panel(3, {100, 50, 30, 18}, 0x8080FF));
  t.w.create(button(4, {100, 50, 30, 18}, "DUPONT").asTransparent());
  EXPECT_TRUE(t.take().empty());
}

TEST(ChangeTracker, RadiosTabsAndManyChanges) {
  Tracked t;
  // Choosing a radio repaints both radios of the option (and the option, whose value changed).
  t.w.at(5).value = 7;
  EXPECT_EQ(t.take(), (std::vector<Rect>{{10, 80, 80, 40}, {12, 100, 40, 10}}));
  // Another tab: the sheet with its headers, and the controls of the tab that shows.
  t.w.at(8).value = 10;
  const auto tabs = t.take();
  EXPECT_NE(std::find(tabs.begin(), tabs.end(), Rect{150, 100, 100, 80}), tabs.end());
  EXPECT_NE(std::find(tabs.begin(), tabs.end(), Rect{160, 130, 40, 10}), tabs.end());
  // Past the limit, one rectangle around them all.
  for (int i = 0; i < 100; ++i) t.w.create(text(100 + i, {i, 150, 1, 1}, "x"));
  EXPECT_EQ(t.take(), (std::vector<Rect>{{0, 150, 100, 1}}));
}
