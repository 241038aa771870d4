#pragma once
// A fresh application for each test: error manager, fixed clock, scripted backend, runtime.

#include "platform/core/calendar.h"
#include "platform/core/error_manager.h"
#include "platform/ui/headless/headless.h"
#include "platform/ui/runtime.h"

namespace uitest {

struct UiFixture {
  UiFixture() { errors.initialize(); }
  platform::core::ErrorManager errors;
  platform::core::FixedClock clock{platform::core::dayNumber(2024, 5, 12), platform::core::timeValue(10, 0)};
  platform::ui::headless::HeadlessBackend ui{&clock};
  platform::ui::Runtime rt{ui, errors, clock};
};

}  // namespace uitest
