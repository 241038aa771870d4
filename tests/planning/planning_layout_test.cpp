#include "planning/planning_layout.h"

#include <gtest/gtest.h>

using planning::PlanningLayout;

TEST(PlanningLayout, ChosenByTheScreenSizeText) {
  struct Case {
    int w, h;
    PlanningLayout expected;
  } cases[] = {{800, 600, PlanningLayout::Planning800},   {1024, 768, PlanningLayout::Planning1024},
               {1280, 1024, PlanningLayout::Planning1280}, {1920, 1080, PlanningLayout::Planning1280},
               {800, 601, PlanningLayout::Planning1280},   {600, 800, PlanningLayout::Planning1280}};
  for (const auto& c : cases)
    EXPECT_EQ(planning::choosePlanningLayout(c.w, c.h), c.expected) << c.w << "x" << c.h;
}
