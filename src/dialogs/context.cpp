/*
 * Builds the context around either the caller's globals or a set it allocates itself, then binds
 * that record to the runtime's names in the same way for both.
 */
#include "dialogs/context.h"

namespace hotel {

Context::Context(platform::ui::Backend& backend, platform::core::ErrorManager& errors,
                 const platform::core::Clock& clock, Globals& globals)
    : Runtime(backend, errors, clock), g(globals) {
  names().bindRecord("", g);
}

Context::Context(platform::ui::Backend& backend, platform::core::ErrorManager& errors,
                 const platform::core::Clock& clock)
    : Runtime(backend, errors, clock), ownGlobals_(std::make_unique<Globals>()), g(*ownGlobals_) {
  names().bindRecord("", g);
}

}  // namespace hotel
