#pragma once
// The geometry of the planning grid, both ways: where a day, a room row and what the drawing
// puts on them lie in the units of the window layout, and which day and row lie under a point
// of the layout. The drawing places its controls with it and the mouse work reads the pointer
// with it; nothing else computes a grid position. The backend's scale turns layout units into
// pixels and the pointer's pixels back into layout units (the window model sees units only).
//
// Rows: row r (from 1) spans Y0 + P (r - 1) to Y0 + P r. Columns: column c (from 0) spans
// L + W c to L + W (c + 1), and shows the day firstDay + c. A point on the line between two
// columns or two rows belongs to the column or row that starts there.

#include <optional>

#include "planning/planning_layout.h"
#include "platform/core/calendar.h"

namespace planning {

using platform::core::DayNumber;

// One day of one room row.
struct GridCell {
  DayNumber day = 0;
  int row = 0;  // from 1
  friend bool operator==(const GridCell&, const GridCell&) = default;
};

class PlanningGeometry {
 public:
  explicit PlanningGeometry(const LayoutConstants& k, DayNumber firstDay = 0) : k_(k), firstDay_(firstDay) {}

  const LayoutConstants& constants() const { return k_; }
  DayNumber firstDay() const { return firstDay_; }
  DayNumber lastDay() const { return firstDay_ + kDays - 1; }

  // ---- Rows
  int rowTop(int row) const { return k_.firstRowTop + k_.rowPitch * (row - 1); }
  // The row under y, from 1; 0 above the first row and below the last.
  int rowAt(int y) const;
  // Where the rows end: the top of the row after the last.
  int gridBottom() const { return rowTop(k_.rows + 1); }

  // ---- Columns and days
  int columnLeft(int column) const { return k_.gridLeft + k_.columnWidth * column; }
  int columnMiddle(int column) const { return columnLeft(column) + k_.halfColumn; }
  // The column under x, rounded down: negative left of the grid, kDays or more right of it.
  int columnAt(int x) const;
  int gridLeft() const { return k_.gridLeft; }
  int gridRight() const { return columnLeft(kDays); }
  int dayLeft(DayNumber day) const { return columnLeft(day - firstDay_); }
  // day(x) = firstDay + (x - L) / W rounded down, left and right of the grid as well.
  DayNumber dayAt(int x) const { return firstDay_ + columnAt(x); }

  // ---- A cell and its rectangle
  Rect cellRect(GridCell cell) const;
  // The shown day and row under a point; nothing outside the grid's days or rows.
  std::optional<GridCell> cellAt(int x, int y) const;

  // ---- Bars: from the middle of the arrival's column (or the grid's left edge when the stay
  // began before) to the middle of the departure's column (or the grid's right edge).
  int barLeft(DayNumber arrival) const;
  int barWidth(DayNumber arrival, DayNumber departure) const;
  Rect barRect(DayNumber arrival, DayNumber departure, int row) const;

  // ---- What stands on a row, in the row header and above the columns
  Rect labelRect(int row) const;
  Rect picture1Rect(int row) const;
  Rect picture2Rect(int row) const;
  Rect rowPictureRect(int n) const;  // the row picture n (from 1) behind the row header
  Rect dayBoxRect(int column) const;
  Rect weekdayRect(int column) const;   // the weekday label above the day box
  Rect columnLineRect(int line) const;  // the light line on the left edge of column `line`

  // ---- The mouse work's grids
  // Where a creation drag starts for a press at x: x plus the half column, snapped down to
  // the press grid (the greatest G1 + W k not above it; G1 - W below G1).
  int pressStart(int x) const;
  // Where a creation drag ends for the pointer at x: the greatest G2 + W k not above x.
  int dragEnd(int x) const;
  // The check point of row i (from 0) at the drop of a carried bar.
  int dropCheckPoint(int i) const { return k_.dropCheck0 + k_.rowPitch * i; }

 private:
  const LayoutConstants& k_;
  DayNumber firstDay_;
};

}  // namespace planning
