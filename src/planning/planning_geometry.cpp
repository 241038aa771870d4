/*
 * Converts between days, rows and layout units using one set of layout constants and the first day
 * shown. Drawing goes from day and row to rectangles through dayLeft and rowTop; pointer work goes
 * back through columnAt and rowAt, which cellAt joins and limits to the grid.
 */
#include "planning/planning_geometry.h"

#include <algorithm>

namespace planning {

namespace {

// a / b rounded down, for a positive b.
int floorDiv(int a, int b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }

}  // namespace

int PlanningGeometry::rowAt(int y) const {
  if (y < k_.firstRowTop) return 0;
  // With the first row at 22 and a pitch of 15, y = 37 gives row 2; past the last row the result
  // becomes 0.
  const int row = 1 + (y - k_.firstRowTop) / k_.rowPitch;
  return row <= k_.rows ? row : 0;
}

int PlanningGeometry::columnAt(int x) const { return floorDiv(x - k_.gridLeft, k_.columnWidth); }

Rect PlanningGeometry::cellRect(GridCell cell) const {
  return {dayLeft(cell.day), rowTop(cell.row), k_.columnWidth, k_.rowPitch};
}

std::optional<GridCell> PlanningGeometry::cellAt(int x, int y) const {
  const int column = columnAt(x), row = rowAt(y);
  if (column < 0 || column >= kDays || row == 0) return std::nullopt;
  return GridCell{firstDay_ + column, row};
}

int PlanningGeometry::barLeft(DayNumber a) const {
  if (a < firstDay_) return gridLeft();
  return dayLeft(a) + k_.halfColumn;
}

// With W = 14 and H = 7, a stay of three nights inside the grid is 42 wide. One arriving two days
// before the last shown day and leaving after it is 2 * 14 + 7 = 35.
int PlanningGeometry::barWidth(DayNumber a, DayNumber e) const {
  const int W = k_.columnWidth, H = k_.halfColumn;
  const DayNumber f = firstDay_, last = lastDay();
  if (a >= f) {
    if (e <= a) return H;  // no night (a departure before the arrival is drawn the same)
    if (e <= last) return W * (e - a);
    return W * (last - a) + H;
  }
  if (e <= f) return H;
  if (e <= last) return W * (e - f) + H;
  return W * kDays;
}

Rect PlanningGeometry::barRect(DayNumber a, DayNumber e, int row) const {
  return {barLeft(a), rowTop(row), barWidth(a, e), k_.barHeight};
}

Rect PlanningGeometry::labelRect(int row) const {
  return {k_.labelX, rowTop(row), k_.labelWidth, k_.labelHeight};
}

Rect PlanningGeometry::picture1Rect(int row) const {
  return {k_.picture1X, rowTop(row) + k_.pictureDy, k_.pictureSize, k_.pictureSize};
}

Rect PlanningGeometry::picture2Rect(int row) const {
  return {k_.picture2X, rowTop(row) + k_.pictureDy, k_.pictureSize, k_.pictureSize};
}

Rect PlanningGeometry::rowPictureRect(int n) const {
  return {0, k_.rowPictureTop0 + k_.rowPicturePitch * (n - 1), k_.rowPictureWidth, k_.rowPictureHeight};
}

Rect PlanningGeometry::dayBoxRect(int column) const {
  return {k_.dayBoxX[column], k_.dayBoxY, k_.dayBoxWidth, k_.dayBoxHeight};
}

Rect PlanningGeometry::weekdayRect(int column) const {
  return {k_.dayBoxX[column], k_.dayBoxY - k_.weekdayLabelHeight, k_.dayBoxWidth, k_.dayBoxHeight};
}

Rect PlanningGeometry::columnLineRect(int line) const {
  return {columnLeft(line), k_.firstRowTop, 1, gridBottom() - k_.firstRowTop};
}

// With W = 14, a half column of 7 and G1 = 83, x = 100 gives 97; x = 0 would fall far left and is
// held at 69.
int PlanningGeometry::pressStart(int x) const {
  const int W = k_.columnWidth, G1 = k_.pressGrid;
  return std::max(G1 - W, G1 + W * floorDiv(x + k_.halfColumn - G1, W));
}

// No half column is added and there is no lower limit: with G2 = 83 and W = 14, x = 60 gives 55.
int PlanningGeometry::dragEnd(int x) const {
  const int W = k_.columnWidth, G2 = k_.dragGrid;
  return G2 + W * floorDiv(x - G2, W);
}

}  // namespace planning
