#pragma once
// The planning comes in three layouts of one design, chosen by the screen size. The design is
// one set of routines; each layout is one set of constants (positions and sizes in the units
// of the window layout, x to the right, y downwards, and the numbers of the controls the
// drawing creates). Where a day, a row and what stands on them lie is computed from these
// constants in one place, the grid's geometry (planning_geometry.h).

#include <array>
#include <string>

#include "platform/core/rect.h"

namespace planning {

enum class PlanningLayout { Planning800, Planning1024, Planning1280 };

// "800x600" gives Planning800, "1024x768" Planning1024, any other size Planning1280.
PlanningLayout choosePlanningLayout(int screenWidth, int screenHeight);
const char* procedureName(PlanningLayout layout);

using Rect = platform::core::Rect;

enum class InitialPlace { Centred, TopLeft, SystemDefault };

inline constexpr int kDays = 31;  // day columns of the grid

struct LayoutConstants {
  PlanningLayout layout;
  const char* procedure;  // also the settings-file section of the window's place
  // The window.
  int windowWidth, windowHeight;
  InitialPlace initialPlace;
  bool savesPlace;         // restored when the window opens, saved when it closes
  const char* background;  // background picture
  int tooltips;            // number of buttons with a tooltip (4 or 13)

  // Rows: row r (from 1) has its top at firstRowTop + rowPitch * (r - 1).
  int rows;
  int rowPitch;                         // P
  int firstRowTop;                      // Y0
  int labelX, labelWidth, labelHeight;  // room label, at the row top
  int picture1X, picture2X, pictureDy;  // the two room pictures, pictureSize square
  int pictureSize;
  // Row pictures "CHAMBRE.BMP" made when the window opens: control 100 + n at x 0.
  int rowPictureTop0, rowPicturePitch, rowPictureWidth, rowPictureHeight;

  // The bar grid: column c spans gridLeft + W c to gridLeft + W (c + 1).
  int columnWidth;  // W
  int halfColumn;   // H
  int gridLeft;     // L
  int barHeight;
  int pairFontSize;  // font size of the later bar of an overlapping pair on 0 to 3 nights

  // Day headers: the 31 day boxes of the window (D1..D31) and the weekday labels above them.
  int dayBoxY, dayBoxWidth, dayBoxHeight;
  std::array<int, kDays> dayBoxX;
  int weekdayLabelHeight;  // how far above the day box its label stands

  // Mouse work: the creation area CRESA and the move area MOVEBOX cover the same rectangle.
  Rect creationArea;
  int pressGrid;  // G1: first line of the press grid (lines G1 + W k)
  int dragGrid;   // G2: first line of the drag grid
  int dragLimit;  // the pointer must be left of this x during a drag
  int pressBoxWidth, pressBoxHeight, dragBoxHeight;
  int rowBandX, rowBandWidth;  // row band shown on a right click on a room label
  int guideTop, guideLeft;     // bar guides on a right click on a bar
  int carriedTopMax;           // highest top of the carried copy of a bar
  int carryGuideLeft;          // left end of the horizontal guide while carrying
  int dropCheck0;              // check point of row i at the drop: dropCheck0 + P i

  // Control numbers of what the drawing creates.
  int rowPictureBase;              // 100 + n
  int picture1Base, picture2Base;  // + r
  int labelBase;                   // + r
  int roomFirst, roomLast;         // range cleared before the rows are drawn
  int barButtonFirst, barButtonLast;
  int barPanelFirst, barPanelLast;
  int weekdayBase;  // + c
  int weekdayFirst, weekdayLast;

  int picture1(int row) const { return picture1Base + row; }
  int picture2(int row) const { return picture2Base + row; }
  int label(int row) const { return labelBase + row; }
  int weekday(int column) const { return weekdayBase + column; }
  // Bars of one redraw are numbered k = 0, 1, ... in drawing order. Within the ranges a bar's
  // panel is its button + (barPanelFirst - barButtonFirst). Bars past the button range (more
  // than 699 in one redraw) take numbers of an overflow range above every other control, so
  // that no bar ever shares a number with another control.
  int barCapacity() const { return barButtonLast - barButtonFirst + 1; }
  int barButton(int k) const;
  int barPanel(int k) const;
  // The panel of a bar button; -1 when the number is no bar button.
  int panelOfButton(int button) const;
  bool isBarButton(int number) const;
  bool isBarPanel(int number) const;
  // The bar index k of a button or panel number; -1 when it is none.
  int barIndex(int number) const;
};

inline constexpr int kBarOverflowBase = 100000;  // button 100000 + 2k, panel + 1

const LayoutConstants& layoutConstants(PlanningLayout layout);

}  // namespace planning
