/*
 * Runs CALENDAR on the headless backend and checks what it draws and which date it leaves in the
 * caller's variable. A test queues its steps on f.ui first, because the call returns only when a
 * step has closed the window; the date is checked after that. The day cells use three parallel
 * ranges of control numbers, with k from 0 to 36: 100 + k carries the frame, 200 + k the day
 * number, and 300 + k takes the click.
 */
#include <gtest/gtest.h>

#include "dialog_fixture.h"

namespace dialogs {
namespace {

using dialogtest::DialogFixture;
using platform::core::dayNumber;
using platform::ui::Bevel;
using platform::ui::Window;

// The day numbers shown by the 37 cells, 0 for an empty cell.
std::vector<int> cells(Window& w) {
  std::vector<int> r;
  for (int k = 0; k < 37; ++k) r.push_back(w.at(200 + k).text.empty() ? 0 : std::stoi(w.at(200 + k).text));
  return r;
}

int framedCell(Window& w) {
  for (int k = 0; k < 37; ++k)
    if (w.at(100 + k).bevel == Bevel::RaisedSunken) return k;
  return -1;
}

TEST(Calendar, OpensOnTodayWhenEmptyAndDrawsTheMonth) {
  DialogFixture f;  // today is Sunday 12 May 2024
  int32_t date = 0;
  f.ui.then([&](Window& w) {
    EXPECT_EQ(w.caption, "Mai 2024");
    EXPECT_EQ(w.at(2).text, "Mai");
    EXPECT_EQ(w.at(3).text, "5");
    EXPECT_EQ(w.at(5).text, "2024");
    auto c = cells(w);  // 1 May 2024 is a Wednesday: the third cell
    EXPECT_EQ(c[0], 0);
    EXPECT_EQ(c[2], 1);
    // The 1st sits in cell 2, so day d is in cell d + 1: the 31st in cell 32, the 12th in cell 13.
    EXPECT_EQ(c[32], 31);
    EXPECT_EQ(c[33], 0);
    EXPECT_EQ(framedCell(w), 13);
    EXPECT_EQ(w.at(213).font.weight, 700);
    EXPECT_EQ(w.at(213).font.color, 0xFF0000);
    EXPECT_EQ(w.at(212).font.weight, 400);
    EXPECT_EQ(w.at(212).font.color, 0x000000);
    EXPECT_TRUE(w.at(300).disabled);  // an empty cell cannot be clicked
  });
  f.ui.script("key Enter");
  CALENDAR(f.ctx, date, 120, 0);
  EXPECT_EQ(date, dayNumber(2024, 5, 12));
  EXPECT_TRUE(f.ui.done());
  EXPECT_EQ(f.errors.currentProcedure(), "");
}

TEST(Calendar, MonthLengths) {
  struct Case {
    int year, month, days, firstCell;
  };
  // The last day belongs in cell firstCell + days - 1: for February 2008, 4 + 29 - 1 = 32. 1900 is
  // not a leap year, since a century must divide by 400; 2000 is one.
  const Case cases[] = {
      {1900, 2, 28, 3},  // 1 February 1900: a Thursday
      {2000, 2, 29, 1}, {2008, 2, 29, 4},
      {2024, 4, 30, 0}, {2023, 10, 31, 6},  // 1 October 2023 is a Sunday: the 31st takes the 37th cell
  };
  for (const auto& c : cases) {
    DialogFixture f;
    int32_t date = dayNumber(c.year, c.month, 1);
    f.ui.then([&](Window& w) {
      auto cl = cells(w);
      EXPECT_EQ(cl[static_cast<size_t>(c.firstCell)], 1) << c.year << "-" << c.month;
      EXPECT_EQ(cl[static_cast<size_t>(c.firstCell + c.days - 1)], c.days) << c.year << "-" << c.month;
      // October 2023 gives 6 + 31 = 37, one past the last cell, so there is no following cell to
      // look at.
      if (c.firstCell + c.days < 37) {
        EXPECT_EQ(cl[static_cast<size_t>(c.firstCell + c.days)], 0);
      }
    });
    f.ui.script("key Esc");
    CALENDAR(f.ctx, date);
  }
}

TEST(Calendar, KeysSpinsAndButtons) {
  struct Case {
    const char* script;
    int year, month, day;
  };
  // Every case starts on 15 March 2024. A jump by month or year lands on the 1st; Left and Right
  // move one day. Esc and a right click give the opening date back, while closing the window keeps
  // the date reached. Month 13 or 0 runs over into the next or the previous year.
  const Case cases[] = {
      {"key PgUp\nkey Enter", 2023, 3, 1},
      {"key PgDn\nkey Enter", 2025, 3, 1},
      {"key Up\nkey Enter", 2024, 2, 1},
      {"key Down\nkey Down\nkey Enter", 2024, 5, 1},
      {"key Left\nkey Enter", 2024, 3, 14},
      {"key Right\nkey Enter", 2024, 3, 16},
      {"key Down\nkey Esc", 2024, 3, 15},
      {"key PgUp\nkey Up\nmouse down 1 1 right", 2024, 3, 15},
      {"key Down\nkey Down\nclose", 2024, 5, 1},
      {"spin MONTHNUMBER 13\nexpect caption Janvier 2025\nkey Enter", 2025, 1, 1},
      {"spin MONTHNUMBER 0\nkey Enter", 2023, 12, 1},
      {"spin YEARNUMBER 2030\nkey Enter", 2030, 3, 1},
      {"key Down\npress Aujourd'hui\nexpect caption Mai 2024\nkey Enter", 2024, 5, 12},
  };
  for (const auto& c : cases) {
    DialogFixture f;
    int32_t date = dayNumber(2024, 3, 15);
    f.ui.script(c.script);
    // An exception becomes a failure that names its script, and the later cases still run.
    try {
      CALENDAR(f.ctx, date);
    } catch (const std::exception& e) {
      ADD_FAILURE() << c.script << ": " << e.what();
    }
    EXPECT_EQ(date, dayNumber(c.year, c.month, c.day)) << c.script;
  }
}

TEST(Calendar, ClickOnADayChoosesItAndCloses) {
  DialogFixture f;
  int32_t date = dayNumber(2024, 3, 15);  // 1 March 2024 is a Friday: the fifth cell
  f.ui.script("press #317");              // cell 17: the 14th
  CALENDAR(f.ctx, date);
  EXPECT_EQ(date, dayNumber(2024, 3, 14));
  EXPECT_TRUE(f.ui.done());
}

TEST(Calendar, YearsBefore1801AreRefused) {
  DialogFixture f;
  int32_t date = dayNumber(1801, 1, 20);
  // PgUp from 20 January 1801 is refused but still moves to the 1st: Left is then refused as well,
  // and Enter returns day number 4, which is 1 January 1801.
  f.ui.script(R"(
    key PgUp
    message OK "You can not use the calendar for|dates before the year 1801"
    expect caption Janvier 1801
    key Left
    message OK
    spin YEARNUMBER 1700
    message OK
    key Enter
  )");
  CALENDAR(f.ctx, date);
  EXPECT_EQ(date, 4);
  EXPECT_TRUE(f.ui.done());
  ASSERT_EQ(f.ui.messages().size(), 3u);
  EXPECT_EQ(f.ui.messages()[0].message.title, "Ilegal date");
  EXPECT_EQ(f.ui.beeps(platform::ui::Sound::Information), 3);
}

}  // namespace
}  // namespace dialogs
