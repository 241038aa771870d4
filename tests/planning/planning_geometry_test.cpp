#include "planning/planning_geometry.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace planning;
using platform::core::dayNumber;

namespace {

const LayoutConstants& k1024 = layoutConstants(PlanningLayout::Planning1024);
const LayoutConstants& k1280 = layoutConstants(PlanningLayout::Planning1280);
const LayoutConstants& k800 = layoutConstants(PlanningLayout::Planning800);
const LayoutConstants* const kLayouts[] = {&k800, &k1024, &k1280};
const DayNumber kFirst = dayNumber(2009, 3, 1);

}  // namespace

// Every day and row of every layout to its rectangle and back, from each of its corners.
TEST(PlanningGeometry, EveryCellRoundTripsThroughLayoutUnits) {
  for (const LayoutConstants* k : kLayouts) {
    SCOPED_TRACE(k->procedure);
    const PlanningGeometry grid(*k, kFirst);
    for (int row = 1; row <= k->rows; ++row)
      for (DayNumber day = grid.firstDay(); day <= grid.lastDay(); ++day) {
        const GridCell cell{day, row};
        const Rect r = grid.cellRect(cell);
        ASSERT_EQ(r.x, grid.dayLeft(day));
        ASSERT_EQ(r.y, grid.rowTop(row));
        for (auto [x, y] : {std::pair{r.x, r.y},
                            {r.x + r.w - 1, r.y},
                            {r.x, r.y + r.h - 1},
                            {r.x + r.w - 1, r.y + r.h - 1}}) {
          ASSERT_EQ(grid.cellAt(x, y), cell) << day - kFirst << " " << row << " at " << x << "," << y;
          ASSERT_EQ(grid.dayAt(x), day);
          ASSERT_EQ(grid.rowAt(y), row);
        }
      }
  }
}

TEST(PlanningGeometry, EdgesOfTheGrid) {
  for (const LayoutConstants* k : kLayouts) {
    SCOPED_TRACE(k->procedure);
    const PlanningGeometry grid(*k, kFirst);
    const int L = k->gridLeft, W = k->columnWidth, Y0 = k->firstRowTop, P = k->rowPitch;
    EXPECT_EQ(grid.lastDay(), kFirst + 30);
    EXPECT_EQ(grid.gridRight(), L + 31 * W);
    EXPECT_EQ(grid.gridBottom(), Y0 + P * k->rows);
    // First day: from the grid's left edge; left of it a day before, and no cell.
    EXPECT_EQ(grid.cellAt(L, Y0), (GridCell{kFirst, 1}));
    EXPECT_EQ(grid.dayAt(L - 1), kFirst - 1);
    EXPECT_EQ(grid.cellAt(L - 1, Y0), std::nullopt);
    EXPECT_EQ(grid.dayAt(L - W - 1), kFirst - 2);  // rounded down, not towards 0
    // Last day: up to the grid's right edge; from it on, no cell.
    EXPECT_EQ(grid.cellAt(grid.gridRight() - 1, Y0), (GridCell{kFirst + 30, 1}));
    EXPECT_EQ(grid.dayAt(grid.gridRight()), kFirst + 31);
    EXPECT_EQ(grid.cellAt(grid.gridRight(), Y0), std::nullopt);
    // Last row: up to the grid's bottom; above the first row and from the bottom on, no row.
    EXPECT_EQ(grid.cellAt(L, grid.gridBottom() - 1), (GridCell{kFirst, k->rows}));
    EXPECT_EQ(grid.rowAt(grid.gridBottom()), 0);
    EXPECT_EQ(grid.cellAt(L, grid.gridBottom()), std::nullopt);
    EXPECT_EQ(grid.rowAt(Y0 - 1), 0);
    EXPECT_EQ(grid.rowAt(-5), 0);
    // The line between two columns (and two rows) belongs to the one that starts there.
    for (int c = 1; c < kDays; ++c) {
      EXPECT_EQ(grid.dayAt(grid.columnLeft(c)), kFirst + c) << c;
      EXPECT_EQ(grid.dayAt(grid.columnLeft(c) - 1), kFirst + c - 1) << c;
      EXPECT_EQ(grid.columnAt(grid.columnMiddle(c)), c) << c;
    }
    for (int row = 2; row <= k->rows; ++row) {
      EXPECT_EQ(grid.rowAt(grid.rowTop(row)), row);
      EXPECT_EQ(grid.rowAt(grid.rowTop(row) - 1), row - 1);
    }
  }
}

TEST(PlanningGeometry, BarsFromTheMiddleOfTheArrivalToTheMiddleOfTheDeparture) {
  const DayNumber f = kFirst;
  struct Case {
    const LayoutConstants* k;
    DayNumber a, e;
    int left, width;
  } cases[] = {
      // Planning1280: L 93, W 24, H 12.
      {&k1280, f, f + 3, 105, 72},              // from the middle of the first column
      {&k1280, f + 5, f + 5, 105 + 120, 12},    // no night: half a column
      {&k1280, f + 30, f + 31, 105 + 720, 12},  // arrives on the last day: stub to the edge
      {&k1280, f + 28, f + 40, 105 + 672, 24 * 2 + 12},
      {&k1280, f - 30, f, 93, 12},  // leaves on the first day: stub at the left edge
      {&k1280, f - 10, f + 4, 93, 24 * 4 + 12},
      {&k1280, f - 30, f + 31, 93, 24 * 31},  // across the whole grid
      {&k1280, f - 1, f + 30, 93, 24 * 30 + 12},
      {&k1280, f + 4, f + 2, 105 + 96, 12},  // a departure before the arrival: no night
      // Planning1024: L 93, W 18, H 9; Planning800: L 76, W 14, H 7.
      {&k1024, f + 2, f + 5, 93 + 9 + 36, 54},
      {&k1024, f - 3, f + 60, 93, 18 * 31},
      {&k800, f, f + 1, 83, 14},
      {&k800, f + 10, f + 45, 83 + 140, 14 * 20 + 7},
  };
  for (const Case& c : cases) {
    const PlanningGeometry grid(*c.k, f);
    EXPECT_EQ(grid.barRect(c.a, c.e, 2), (Rect{c.left, grid.rowTop(2), c.width, c.k->barHeight}))
        << c.k->procedure << " " << c.a - f << ".." << c.e - f;
  }
  // Every bar ends at the middle of its departure's column or at the grid's right edge, and
  // the day under its right end is the departure.
  const PlanningGeometry grid(k1280, f);
  for (int a = -30; a <= 30; ++a)
    for (int e = std::max(a, 0) + 1; e <= 40; ++e) {
      const int right = grid.barLeft(f + a) + grid.barWidth(f + a, f + e);
      EXPECT_EQ(right, e > 30 ? grid.gridRight() : grid.columnMiddle(e)) << a << ".." << e;
      if (e <= 30) {
        EXPECT_EQ(grid.dayAt(right), f + e);
      }
    }
}

// The grids of the mouse work: where a creation drag starts and ends, and the rows a carried
// bar is dropped on.
TEST(PlanningGeometry, PressAndDragGridsGiveTheArrivalAndDeparture) {
  const DayNumber d = kFirst;
  const PlanningGeometry g1024(k1024, d);
  // A press at x 130 (column 2) starts at 138, arriving d + 2; the pointer at 195 (column 5)
  // ends at 191, leaving d + 5; at 190 (7 units into column 5) it ends at 173, leaving d + 4.
  EXPECT_EQ(g1024.pressStart(130), 138);
  EXPECT_EQ(g1024.dayAt(138), d + 2);
  EXPECT_EQ(g1024.dragEnd(195), 191);
  EXPECT_EQ(g1024.dayAt(191), d + 5);
  EXPECT_EQ(g1024.dragEnd(190), 173);
  EXPECT_EQ(g1024.dayAt(173), d + 4);
  EXPECT_EQ(g1024.rowAt(63), 3);
  EXPECT_EQ(g1024.rowAt(26), 0);  // the creation area's top edge, above the first row
  for (int x = 93; x <= 110; ++x) EXPECT_EQ(g1024.dayAt(g1024.pressStart(x)), d) << x;

  // The press gives the day of the column under the pointer, except on the first unit of a
  // column in Planning1280, which gives the day before; the drag counts a column's day from
  // 7 units into it in Planning800, 8 in Planning1024, 14 in Planning1280.
  struct Case {
    const LayoutConstants* k;
    int firstUnit;  // a press on a column's first unit gives that column's day + firstUnit
    int dragInto;   // how far into a column the drag counts its day
  } cases[] = {{&k800, 0, 7}, {&k1024, 0, 8}, {&k1280, -1, 14}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.k->procedure);
    const PlanningGeometry grid(*c.k, d);
    for (int col = 1; col < kDays; ++col) {
      const int left = grid.columnLeft(col);
      EXPECT_EQ(grid.dayAt(grid.pressStart(left)), d + col + c.firstUnit) << col;
      for (int x = left + 1; x < left + c.k->columnWidth; ++x)
        EXPECT_EQ(grid.dayAt(grid.pressStart(x)), d + col) << x;
      EXPECT_EQ(grid.dayAt(grid.dragEnd(left + c.dragInto)), d + col) << col;
      EXPECT_EQ(grid.dayAt(grid.dragEnd(left + c.dragInto - 1)), d + col - 1) << col;
    }
    // The check point of each row at a drop lies within that row.
    for (int i = 0; i < c.k->rows; ++i) EXPECT_EQ(grid.rowAt(grid.dropCheckPoint(i)), i + 1) << i;
  }
  // Below the press grid's first line the start is one column before it.
  EXPECT_EQ(PlanningGeometry(k800, d).pressStart(75), 83 - 14);
}
