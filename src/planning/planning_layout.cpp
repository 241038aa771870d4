#include "planning/planning_layout.h"

namespace planning {

PlanningLayout choosePlanningLayout(int w, int h) {
  const std::string size = std::to_string(w) + "x" + std::to_string(h);
  if (size == "800x600") return PlanningLayout::Planning800;
  if (size == "1024x768") return PlanningLayout::Planning1024;
  return PlanningLayout::Planning1280;
}

const char* procedureName(PlanningLayout layout) {
  switch (layout) {
    case PlanningLayout::Planning800: return "Planning800";
    case PlanningLayout::Planning1024: return "Planning1024";
    case PlanningLayout::Planning1280: return "Planning1280";
  }
  return "Planning1280";
}

}  // namespace planning
