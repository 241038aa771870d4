#include "dialogs/context.h"

namespace hotel {

HOTEL_DEFINE_RECORD(Globals, HOTEL_GLOBALS_FIELDS, {})

Context::Context(platform::ui::Backend& backend, platform::core::ErrorManager& errors,
                 const platform::core::Clock& clock)
    : Runtime(backend, errors, clock) {
  names().bindRecord("", g);
}

}  // namespace hotel
