#pragma once
// hotel-play: runs the application headless with a script of user actions (see
// platform/ui/headless/headless.h for the script lines), on a fixed clock and screen size, and
// prints what each window showed, every message box and sound, the print previews, and at the
// end the globals that hold a value.

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "dialogs/context.h"
#include "platform/core/clock.h"
#include "platform/ui/headless/headless.h"

namespace hotelplay {

struct Options {
  std::string script;      // the script text
  std::string scriptName;  // for messages
  std::string dataFolder;  // the working folder, and drive C: of the folder picker
  std::string procedure;   // --run: a procedure of a bare context; none: the application
  int day = 0;             // the fixed clock; 0: today's date of the machine
  int time = 0;
  int screenWidth = 1024, screenHeight = 768;
  std::vector<std::pair<std::string, std::string>> presets;  // globals set before the run
};

// Reads the command line; false with a message in `error` when it does not read.
bool parseArguments(const std::vector<std::string>& args, Options& o, std::string& error);

// Runs the application on the scripted backend and the fixed clock, in the data folder (the
// working folder by then), and answers its exit code. The application registers it; without
// one, only --run works.
using AppRunner = std::function<int(platform::ui::headless::HeadlessBackend&, const platform::core::Clock&,
                                    const Options&)>;
void setAppRunner(AppRunner r);

// With --run NAME for a procedure of the application (a form, a list): what the application's
// runner does once its program body stands where the planning would open: the presets set,
// the procedure called by name, the globals printed. 2 when it has no such procedure.
int callProcedure(hotel::Context& ctx, const Options& o, std::ostream& out, std::ostream& err);

// Plays the script; answers the exit code: 0 when the script ran to its end with the windows
// closed, 1 when a line did not fit (the line number and what was on screen go to `err`),
// 2 for bad options. With --run, a procedure of the application runs in the application (its
// tables, its program body); a shared dialog runs in a bare context that has the shared
// dialogs (CALENDAR edits GLOBAL_DATE, SELECT_DIRECTORY edits REP_TRAVAIL), the folder picker
// on the data folder as drive C: and the print preview; at the end the globals that hold a
// value are printed.
int play(const Options& o, std::ostream& out, std::ostream& err);

}  // namespace hotelplay
