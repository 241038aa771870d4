/*
 * Pins down which layout a screen size selects, then checks the constants of the three layouts
 * mostly against one another. A control's kind is read from its number, so the tests require the
 * number blocks to follow one another without overlap, and bar index, button and panel to convert
 * into each other. The last test checks the horizontal order of what stands left of the grid.
 */
#include "planning/planning_layout.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "planning/planning_geometry.h"

using planning::PlanningLayout;

TEST(PlanningLayout, ChosenByTheScreenSizeText) {
  // Width and height must both match, in that order: 800 x 601 and 600 x 800 fall back to
  // Planning1280, as 1920 x 1080 does.
  struct Case {
    int w, h;
    PlanningLayout expected;
  } cases[] = {{800, 600, PlanningLayout::Planning800},    {1024, 768, PlanningLayout::Planning1024},
               {1280, 1024, PlanningLayout::Planning1280}, {1920, 1080, PlanningLayout::Planning1280},
               {800, 601, PlanningLayout::Planning1280},   {600, 800, PlanningLayout::Planning1280}};
  for (const auto& c : cases)
    EXPECT_EQ(planning::choosePlanningLayout(c.w, c.h), c.expected) << c.w << "x" << c.h;
}

TEST(PlanningLayout, ConstantsOfTheThreeLayouts) {
  using planning::layoutConstants;
  for (auto layout :
       {PlanningLayout::Planning800, PlanningLayout::Planning1024, PlanningLayout::Planning1280}) {
    const auto& k = layoutConstants(layout);
    SCOPED_TRACE(k.procedure);
    EXPECT_EQ(planning::procedureName(layout), std::string(k.procedure));
    EXPECT_EQ(k.halfColumn * 2, k.columnWidth);
    // The day boxes lie within two units of the bar grid's columns.
    const planning::PlanningGeometry grid(k);
    for (int c = 0; c < planning::kDays; ++c)
      EXPECT_LE(std::abs(grid.dayBoxRect(c).x - grid.columnLeft(c)), 2) << c;
    // The rows' controls fill the range cleared before the rows are drawn, and stay below the bars.
    EXPECT_EQ(k.picture1(1), k.roomFirst + 1);
    // Both pictures and the label have a block of numbers each, one number per row; raising the
    // row count without moving the next block would give two controls the same number.
    EXPECT_LE(k.label(k.rows), k.roomLast);
    EXPECT_LT(k.picture1(k.rows), k.picture2(1));
    EXPECT_LT(k.picture2(k.rows), k.label(1));
    EXPECT_LT(k.roomLast, k.barButtonFirst);
    EXPECT_LT(k.rowPictureBase + k.rows, k.roomFirst + 1);
    // A bar's panel: its button + 700 (699 in the 1280 layout); past the ranges, numbers of
    // their own that no other control takes.
    const int offset = layout == PlanningLayout::Planning1280 ? 699 : 700;
    EXPECT_EQ(k.barCapacity(), 699);
    // Bars count from 0, so a capacity of 699 ends at index 698; both ends are sampled.
    for (int b : {0, 1, 350, 698}) {
      EXPECT_EQ(k.panelOfButton(k.barButton(b)), k.barButton(b) + offset);
      EXPECT_EQ(k.barIndex(k.barPanel(b)), b);
      EXPECT_TRUE(k.isBarButton(k.barButton(b)));
      EXPECT_FALSE(k.isBarButton(k.barPanel(b)));
    }
    EXPECT_EQ(k.barButton(698), k.barButtonLast);
    // Index 699 is the first past the capacity: its number jumps above weekdayLast, yet the index
    // must still be recoverable from it.
    for (int b : {699, 700, 2000}) {
      EXPECT_GT(k.barButton(b), k.weekdayLast);
      EXPECT_EQ(k.barIndex(k.barButton(b)), b);
      EXPECT_EQ(k.barIndex(k.barPanel(b)), b);
      EXPECT_EQ(k.panelOfButton(k.barButton(b)), k.barPanel(b));
      EXPECT_TRUE(k.isBarPanel(k.barPanel(b)));
    }
    // A number that belongs to no bar answers -1.
    EXPECT_EQ(k.panelOfButton(k.label(1)), -1);
    EXPECT_EQ(k.barIndex(k.weekday(3)), -1);
  }
}

TEST(PlanningLayout, TheRoomLabelAndItsTwoPicturesStandSideBySide) {
  for (PlanningLayout l :
       {PlanningLayout::Planning800, PlanningLayout::Planning1024, PlanningLayout::Planning1280}) {
    const planning::LayoutConstants& k = planning::layoutConstants(l);
    EXPECT_LT(k.labelX + k.labelWidth, k.picture1X) << k.procedure;
    EXPECT_LE(k.picture1X + k.pictureSize, k.picture2X) << k.procedure;
    EXPECT_LE(k.picture2X + k.pictureSize, k.gridLeft) << k.procedure;
  }
}
