/*
 * Turns a command line into Options and plays the script by one of two routes. parseArguments
 * reads the script text while the working folder is still the starting one; play then moves into
 * the data folder, builds the fixed clock and the headless backend, and either hands them to the
 * registered runner or builds a bare Context itself. A runner can call callProcedure with its own
 * Context, so both routes share the presets, the call and the printing. setAppRunner has to come
 * before play, which looks the runner up as it runs.
 */
#include "play.h"

#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <system_error>

#include "dialogs/dialogs.h"
#include "dialogs/folders.h"
#include "platform/core/calendar.h"
#include "platform/core/error_manager.h"
#include "platform/report/preview.h"
#include "platform/system/paths.h"
#include "platform/ui/headless/headless.h"

namespace hotelplay {

namespace core = platform::core;
namespace ui = platform::ui;

namespace {

// The local static is built at first use, so registration does not depend on the order of static
// initialization. Until a runner is set it holds an empty function, which play() tests as false.
AppRunner& appRunner() {
  static AppRunner r;
  return r;
}

// Splits at the first 'x': "1024x768" gives 1024 and 768. std::stoi throws on a missing or too
// large number, which becomes a refusal here; w may already be overwritten by then.
bool readSize(const std::string& s, int& w, int& h) {
  auto x = s.find('x');
  if (x == std::string::npos) return false;
  try {
    w = std::stoi(s.substr(0, x));
    h = std::stoi(s.substr(x + 1));
  } catch (...) {
    return false;
  }
  return w > 0 && h > 0;
}

// The globals as "NAME = value" lines, those that hold a value only.
void printGlobals(const hotel::Globals& g, std::ostream& out) {
  const auto& layout = hotel::Globals::layout();
  for (const auto& f : layout.fields) {
    if (platform::tables::access::isEmpty(&g, f)) continue;
    // Var takes a non-const pointer, hence the cast; the globals are only read here.
    ui::Var v(const_cast<hotel::Globals*>(&g), &f);
    std::string shown = f.holds == platform::tables::Holds::DayNumber
                            ? core::formatDay(static_cast<core::DayNumber>(v.integer()))
                            : v.toText();
    out << f.name << " = " << shown << "\n";
  }
}

}  // namespace

void setAppRunner(AppRunner r) { appRunner() = std::move(r); }

bool parseArguments(const std::vector<std::string>& args, Options& o, std::string& error) {
  std::string scriptPath;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // Advances i past the value it takes, so the loop does not see that value as an option: "--run
    // --date" names a procedure "--date".
    auto value = [&](std::string& into) {
      if (i + 1 >= args.size()) return false;
      into = args[++i];
      return true;
    };
    std::string v;
    if (a == "--data") {
      if (!value(o.dataFolder)) return error = "--data needs a folder", false;
      // Taken against the folder the tool is started in, before it moves into it.
      o.dataFolder = platform::system::absoluteFolder(o.dataFolder);
    } else if (a == "--run") {
      if (!value(o.procedure)) return error = "--run needs a procedure name", false;
    } else if (a == "--date") {
      auto d = value(v) ? core::parseDay(v) : std::nullopt;
      // Day 0 is refused as well, because 0 in Options means today's date.
      if (!d || !*d) return error = "--date needs a date (dd/mm/yyyy)", false;
      o.day = *d;
    } else if (a == "--time") {
      auto t = value(v) ? core::parseTime(v) : std::nullopt;
      if (!t) return error = "--time needs a time (hh:mm[:ss])", false;
      o.time = *t;
    } else if (a == "--screen") {
      if (!value(v) || !readSize(v, o.screenWidth, o.screenHeight))
        return error = "--screen needs WIDTHxHEIGHT", false;
    } else if (a == "--set") {
      // Only the first '=' separates, so "A=B=C" sets A to "B=C".
      auto eq = value(v) ? v.find('=') : std::string::npos;
      if (eq == std::string::npos) return error = "--set needs NAME=VALUE", false;
      o.presets.emplace_back(v.substr(0, eq), v.substr(eq + 1));
    } else if (!a.empty() && a[0] == '-' && a != "-") {
      return error = "unknown option " + a, false;
    } else if (scriptPath.empty()) {
      scriptPath = a;
    } else {
      return error = "one script only", false;
    }
  }
  if (scriptPath.empty()) return error = "a script is needed", false;
  o.scriptName = scriptPath;
  std::string text;
  if (scriptPath == "-") {
    text.assign(std::istreambuf_iterator<char>(std::cin), {});
  } else {
    // A relative script path has to be opened here, before play() changes the working folder.
    std::ifstream in(scriptPath);
    if (!in) return error = "cannot read " + scriptPath, false;
    text.assign(std::istreambuf_iterator<char>(in), {});
  }
  o.script = std::move(text);
  return true;
}

int play(const Options& o, std::ostream& out, std::ostream& err) {
  if (!o.dataFolder.empty()) {
    std::error_code ec;
    std::filesystem::current_path(o.dataFolder, ec);
    if (ec) {
      err << "hotel-play: cannot work in " << o.dataFolder << ": " << ec.message() << "\n";
      return 2;
    }
  }
  core::DayNumber day = o.day ? o.day : core::SystemClock().today();
  core::FixedClock clock(day, o.time ? o.time : core::timeValue(9, 0));
  ui::headless::HeadlessBackend backend(&clock);
  backend.setOutput(&out);
  backend.script(o.script);
  if (o.procedure.empty() && !appRunner()) {
    err << "hotel-play: no procedure given (--run NAME)\n";
    return 2;
  }
  out << "screen " << o.screenWidth << "x" << o.screenHeight << ", " << core::formatDay(clock.today()) << " "
      << core::formatTime(clock.now()) << "\n";
  // Script lines left over once the run has ended count as a failure, even when the run itself
  // returned 0.
  auto finished = [&]() {
    if (backend.done()) return 0;
    err << "hotel-play: " << o.scriptName << ": line " << backend.lineNumber()
        << ": every window has closed, the line has nothing to act on\n";
    return 1;
  };
  auto runApplication = [&]() {
    try {
      int code = appRunner()(backend, clock, o);
      // A non-zero code from the runner takes precedence over the check for leftover lines.
      return code ? code : finished();
    } catch (const ui::headless::ScriptFailure& f) {
      err << "hotel-play: " << o.scriptName << ": " << f.what() << "\n";
      return 1;
    }
  };
  if (o.procedure.empty()) return runApplication();

  core::ErrorManager errors;
  errors.initialize();
  hotel::Context ctx(backend, errors, clock);
  dialogs::MappedFolders folders;
  folders.map('C', std::filesystem::current_path().string());
  ctx.folders = &folders;
  platform::report::TextPrinter printer(&out);
  platform::report::PreviewViewer viewer(&printer, &out);
  ctx.viewer = &viewer;
  dialogs::defineDialogs(ctx);
  // These two dialogs take the variable they edit as an argument, so each is wrapped in a lambda
  // bound to a global; the result then shows up in printGlobals.
  ctx.define("CALENDAR", [&ctx] { dialogs::CALENDAR(ctx, ctx.g.GLOBAL_DATE); });
  ctx.define("SELECT_DIRECTORY", [&ctx] { dialogs::SELECT_DIRECTORY(ctx, ctx.g.REP_TRAVAIL); });
  // The shared dialogs must be defined before this test: a name found among them stays in the bare
  // context, another one goes to the runner if there is one.
  if (!ctx.defined(o.procedure) && appRunner()) return runApplication();
  try {
    if (int code = callProcedure(ctx, o, out, err)) return code;
  } catch (const ui::headless::ScriptFailure& f) {
    err << "hotel-play: " << o.scriptName << ": " << f.what() << "\n";
    return 1;
  }
  return finished();
}

int callProcedure(hotel::Context& ctx, const Options& o, std::ostream& out, std::ostream& err) {
  for (const auto& [name, value] : o.presets) {
    auto v = ctx.names().find(name);
    if (!v) {
      err << "hotel-play: no global " << name << "\n";
      return 2;
    }
    // For a global that is not text, a value with a slash that reads as a date is stored as its
    // day number. A value such as "12" has no slash and goes through the ordinary text conversion.
    auto d = v->isText() ? std::nullopt : core::parseDay(value);
    bool ok = d && value.find('/') != std::string::npos
                  ? v->setNumber(core::Decimal(static_cast<long long>(*d)))
                  : v->set(ui::Value::ofText(value));
    if (!ok) {
      err << "hotel-play: " << name << " cannot hold " << value << "\n";
      return 2;
    }
  }
  if (!ctx.defined(o.procedure)) {
    err << "hotel-play: no procedure " << o.procedure << "\n";
    return 2;
  }
  // A ScriptFailure thrown in here passes through to play(), and the globals are then not printed.
  ctx.call(o.procedure);
  printGlobals(ctx.g, out);
  return 0;
}

}  // namespace hotelplay
