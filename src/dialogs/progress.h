#pragma once
// A progress window over a long piece of work: a bar, "n / total" and a cancel button. The
// work runs once the window is on screen and is told at each step whether to go on; the
// window is redrawn and the user's input taken a few times a second, not at every step, so
// that a step costs next to nothing.

#include <functional>
#include <string>

#include "dialogs/context.h"

namespace dialogs {

using hotel::Context;

// Told of each step done out of `total`; answers false once the user has cancelled.
using ProgressStep = std::function<bool(long done, long total)>;

// Runs `work` under a progress window named `name` with the caption `caption`. Answers false
// when the user cancelled (the work was told so and has returned).
bool withProgress(Context& ctx, const std::string& name, const std::string& caption,
                  const std::function<void(const ProgressStep&)>& work);

}  // namespace dialogs
