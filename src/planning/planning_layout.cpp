/*
 * Holds the measures and control numbers of the three planning windows and picks one by screen
 * size. The constants are plain tables that the geometry and drawing read by reference. The
 * methods at the end translate between a bar's index and the numbers of its button and panel, with
 * a second numbering for bars beyond the fixed ranges; they have to agree with one another, since
 * each undoes or tests what another hands out.
 */
#include "planning/planning_layout.h"

namespace planning {

// Only the two exact sizes are matched. Every other one, larger or smaller, takes the 1280 layout:
// 1366x768 does as well as 1920x1080.
PlanningLayout choosePlanningLayout(int w, int h) {
  const std::string size = std::to_string(w) + "x" + std::to_string(h);
  if (size == "800x600") return PlanningLayout::Planning800;
  if (size == "1024x768") return PlanningLayout::Planning1024;
  return PlanningLayout::Planning1280;
}

const char* procedureName(PlanningLayout layout) { return layoutConstants(layout).procedure; }

namespace {

// From 76 with step 14 the boxes start at 76, 90, 104 and so on, one for each day shown.
constexpr std::array<int, kDays> regularBoxes(int first, int step) {
  std::array<int, kDays> x{};
  for (int c = 0; c < kDays; ++c) x[c] = first + step * c;
  return x;
}

// The measures depend on one another: halfColumn is half of columnWidth, and the day boxes start
// at gridLeft with the column's step. The row controls' bases lie 22 apart for 21 rows, so more
// rows would make the blocks run into each other.
const LayoutConstants k800{
    .layout = PlanningLayout::Planning800,
    .procedure = "Planning800",
    .windowWidth = 533,
    .windowHeight = 369,
    .initialPlace = InitialPlace::Centred,
    .savesPlace = false,
    .background = "Planning2.bmp",
    .tooltips = 4,
    .rows = 21,
    .rowPitch = 15,
    .firstRowTop = 22,
    .labelX = 1,
    .labelWidth = 43,
    .labelHeight = 14,  // the two pictures stand beside it
    .picture1X = 45,
    .picture2X = 58,
    .pictureDy = 0,
    .pictureSize = 13,
    .rowPictureTop0 = 22,
    .rowPicturePitch = 15,
    .rowPictureWidth = 72,
    .rowPictureHeight = 14,
    .columnWidth = 14,
    .halfColumn = 7,
    .gridLeft = 76,
    .barHeight = 14,
    .pairFontSize = 7,
    .dayBoxY = 11,
    .dayBoxWidth = 14,
    .dayBoxHeight = 8,
    .dayBoxX = regularBoxes(76, 14),
    .weekdayLabelHeight = 10,
    .creationArea = {75, 22, 435, 314},
    .pressGrid = 83,
    .dragGrid = 83,
    .dragLimit = 505,
    .pressBoxWidth = 5,
    .pressBoxHeight = 14,
    .dragBoxHeight = 14,
    .rowBandX = 76,
    .rowBandWidth = 435,
    .guideTop = 19,
    .guideLeft = 72,
    .carriedTopMax = 321,
    .carryGuideLeft = 72,
    .dropCheck0 = 29,
    .rowPictureBase = 100,
    .picture1Base = 122,
    .picture2Base = 144,
    .labelBase = 166,
    .roomFirst = 122,
    .roomLast = 187,
    .barButtonFirst = 200,
    .barButtonLast = 898,
    .barPanelFirst = 900,
    .barPanelLast = 1600,
    .weekdayBase = 2000,
    .weekdayFirst = 2000,
    .weekdayLast = 2031,
};

// The same row and bar numbering as the 800 layout, with other measures. The press and drag grids
// differ by one unit here (84 and 83), so a drag's start and end do not snap to the same
// positions.
const LayoutConstants k1024{
    .layout = PlanningLayout::Planning1024,
    .procedure = "Planning1024",
    .windowWidth = 682,
    .windowHeight = 456,
    .initialPlace = InitialPlace::TopLeft,
    .savesPlace = true,
    .background = "Planning1024.bmp",
    .tooltips = 4,
    .rows = 21,
    .rowPitch = 18,
    .firstRowTop = 27,
    .labelX = 1,
    .labelWidth = 57,
    .labelHeight = 18,  // the two pictures stand beside it
    .picture1X = 59,
    .picture2X = 73,
    .pictureDy = 2,
    .pictureSize = 13,
    .rowPictureTop0 = 27,
    .rowPicturePitch = 18,
    .rowPictureWidth = 88,
    .rowPictureHeight = 18,
    .columnWidth = 18,
    .halfColumn = 9,
    .gridLeft = 93,
    .barHeight = 18,
    .pairFontSize = 9,
    .dayBoxY = 14,
    .dayBoxWidth = 18,
    .dayBoxHeight = 8,
    // The day boxes of this layout are not on a regular step.
    .dayBoxX = {95,  113, 131, 149, 167, 184, 202, 220, 238, 256, 273, 291, 309, 327, 345, 363,
                381, 399, 417, 435, 453, 471, 489, 507, 525, 543, 561, 579, 597, 615, 633},
    .weekdayLabelHeight = 12,
    .creationArea = {93, 26, 560, 388},
    .pressGrid = 84,
    .dragGrid = 83,
    .dragLimit = 653,
    .pressBoxWidth = 9,
    .pressBoxHeight = 18,
    .dragBoxHeight = 18,
    .rowBandX = 76,
    .rowBandWidth = 435,
    .guideTop = 19,
    .guideLeft = 72,
    .carriedTopMax = 415,
    .carryGuideLeft = 93,
    .dropCheck0 = 29,
    .rowPictureBase = 100,
    .picture1Base = 122,
    .picture2Base = 144,
    .labelBase = 166,
    .roomFirst = 122,
    .roomLast = 187,
    .barButtonFirst = 200,
    .barButtonLast = 898,
    .barPanelFirst = 900,
    .barPanelLast = 1600,
    .weekdayBase = 2000,
    .weekdayFirst = 2000,
    .weekdayLast = 2031,
};

// With 29 rows the picture and label bases lie 29 apart (130, 159, 188), which moves the bar
// ranges up as well. The ranges follow without a gap: rooms end at 217, buttons start at 218 and
// panels at 917, so extending one means moving those after it.
const LayoutConstants k1280{
    .layout = PlanningLayout::Planning1280,
    .procedure = "Planning1280",
    .windowWidth = 853,
    .windowHeight = 593,
    .initialPlace = InitialPlace::SystemDefault,
    .savesPlace = true,
    .background = "Planning1280N.bmp",
    .tooltips = 13,
    .rows = 29,
    .rowPitch = 18,
    .firstRowTop = 27,
    .labelX = 1,
    .labelWidth = 57,
    .labelHeight = 18,  // the two pictures stand beside it
    .picture1X = 59,
    .picture2X = 73,
    .pictureDy = 2,
    .pictureSize = 13,
    .rowPictureTop0 = 27,
    .rowPicturePitch = 18,
    .rowPictureWidth = 88,
    .rowPictureHeight = 18,
    .columnWidth = 24,
    .halfColumn = 12,
    .gridLeft = 93,
    .barHeight = 18,
    .pairFontSize = 9,
    .dayBoxY = 14,
    .dayBoxWidth = 24,
    .dayBoxHeight = 8,
    .dayBoxX = regularBoxes(94, 24),
    .weekdayLabelHeight = 12,
    .creationArea = {93, 25, 745, 524},
    .pressGrid = 82,
    .dragGrid = 83,
    .dragLimit = 838,
    .pressBoxWidth = 12,
    .pressBoxHeight = 18,
    .dragBoxHeight = 18,
    .rowBandX = 76,
    .rowBandWidth = 435,
    .guideTop = 19,
    .guideLeft = 72,
    .carriedTopMax = 532,
    .carryGuideLeft = 93,
    .dropCheck0 = 29,
    .rowPictureBase = 100,
    .picture1Base = 130,
    .picture2Base = 159,
    .labelBase = 188,
    .roomFirst = 130,
    .roomLast = 217,
    .barButtonFirst = 218,
    .barButtonLast = 916,
    .barPanelFirst = 917,
    .barPanelLast = 1617,
    .weekdayBase = 2000,
    .weekdayFirst = 2000,
    .weekdayLast = 2031,
};

}  // namespace

// The reference is to a constant that lives as long as the program, so PlanningGeometry can keep
// it. The last return covers a value outside the enumeration.
const LayoutConstants& layoutConstants(PlanningLayout layout) {
  switch (layout) {
    case PlanningLayout::Planning800: return k800;
    case PlanningLayout::Planning1024: return k1024;
    case PlanningLayout::Planning1280: return k1280;
  }
  return k1280;
}

int LayoutConstants::barButton(int k) const {
  if (k < barCapacity()) return barButtonFirst + k;
  // Bars past the capacity take pairs of numbers, the even offset for the button and the odd one
  // for the panel: an overflow bar 800 has offsets 1600 and 1601. These numbers must stay clear of
  // the fixed ones, such as the weekdays up to 2031.
  return kBarOverflowBase + 2 * k;
}

int LayoutConstants::barPanel(int k) const {
  if (k < barCapacity()) return barPanelFirst + k;
  return kBarOverflowBase + 2 * k + 1;
}

// Undoes both barButton and barPanel, and gives -1 for a number that belongs to no bar.
int LayoutConstants::barIndex(int n) const {
  if (n >= barButtonFirst && n <= barButtonLast) return n - barButtonFirst;
  // Bounded by the capacity and not by barPanelLast, so that a number counts just when barPanel
  // can hand it out.
  if (n >= barPanelFirst && n < barPanelFirst + barCapacity()) return n - barPanelFirst;
  // The first overflow bar has the capacity itself as its index, hence the start at twice that.
  // Halving drops the odd one of a panel: 1601 / 2 = 800.
  if (n >= kBarOverflowBase + 2 * barCapacity()) return (n - kBarOverflowBase) / 2;
  return -1;
}

bool LayoutConstants::isBarButton(int n) const {
  if (n >= barButtonFirst && n <= barButtonLast) return true;
  return n >= kBarOverflowBase + 2 * barCapacity() && (n - kBarOverflowBase) % 2 == 0;
}

bool LayoutConstants::isBarPanel(int n) const {
  if (n >= barPanelFirst && n < barPanelFirst + barCapacity()) return true;
  return n >= kBarOverflowBase + 2 * barCapacity() && (n - kBarOverflowBase) % 2 == 1;
}

// In the 800 layout button 205 is bar 5 and gives panel 905. A panel's own number gives -1,
// because barIndex would accept it too and the test must come first.
int LayoutConstants::panelOfButton(int button) const {
  if (!isBarButton(button)) return -1;
  return barPanel(barIndex(button));
}

}  // namespace planning
