#pragma once
// The planning comes in three layouts of one design, chosen by the screen size.

#include <string>

namespace planning {

enum class PlanningLayout { Planning800, Planning1024, Planning1280 };

// "800x600" gives Planning800, "1024x768" Planning1024, any other size Planning1280.
PlanningLayout choosePlanningLayout(int screenWidth, int screenHeight);
const char* procedureName(PlanningLayout layout);

}  // namespace planning
