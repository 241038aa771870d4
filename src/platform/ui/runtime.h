#pragma once
// The running application as the window layer sees it: its backend, error manager, clock,
// settings file, variables by name, procedures by name, and the per-thread part (the protocol
// bytes and the stack of open windows). Each test builds one of its own.

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/clock.h"
#include "platform/core/error_manager.h"
#include "platform/ui/backend.h"
#include "platform/ui/names.h"

namespace platform::ini {
class IniManager;
}

namespace platform::ui {

class Window;

// What each thread of the application has of its own.
struct ThreadState {
  std::string name;
  uint8_t PROCEDURE_REQUEST = 0;
  uint8_t PROCEDURE_RESPONSE = 0;
  int32_t NAVIGATION_REQUEST = 0;
  std::vector<Window*> windows;  // its open windows, the top one last
};

class Runtime : public core::MessagePresenter {
 public:
  // The clock is installed as the process's clock for the runtime's life.
  Runtime(Backend& backend, core::ErrorManager& errors, const core::Clock& clock);
  ~Runtime() override;
  Runtime(const Runtime&) = delete;
  Runtime& operator=(const Runtime&) = delete;

  Backend& backend() { return *backend_; }
  void setBackend(Backend& b) { backend_ = &b; }
  core::ErrorManager& errors() { return errors_; }
  const core::Clock& clock() const { return clock_; }
  core::DayNumber today() const { return clock_.today(); }
  core::TimeValue now() const { return clock_.now(); }

  // The settings file that keeps window places; none in most tests.
  ini::IniManager* ini() { return ini_; }
  void setIni(ini::IniManager* m) { ini_ = m; }

  // The application's variables by name, the parent of every window's own.
  Names& names() { return names_; }

  // ---- Threads
  ThreadState& thread() { return *thread_; }
  ThreadState& mainThread() { return main_; }
  // Starts `job` on a thread of its own: it runs with its own protocol bytes, one at a time
  // with the others, when the running thread next waits for the user.
  void start(std::string name, std::function<void()> job);
  // Runs the jobs started so far (the event loops call it before they wait).
  void runJobs();
  bool jobsPending() const { return !jobs_.empty(); }

  // ---- Procedures by name: the application defines them, tests replace them with stubs.
  void define(std::string name, std::function<void()> procedure);
  bool defined(std::string_view name) const;
  // Calls a procedure; false when no procedure has that name, after telling the user "Cette
  // fonction n'est pas disponible : NAME" (a debug build built with HOTEL_STRICT_PROCEDURES
  // stops there instead, naming it).
  bool call(std::string_view name);

  // ---- Windows
  Window* top() { return thread_->windows.empty() ? nullptr : thread_->windows.back(); }
  void opened(Window& w);
  void closed(Window& w);

  // No stream, framed change or file lock of this process may stay open while a window waits
  // for the user: every other station's writes would wait for it. A debug build stops the
  // program, saying so, when a message box or a window opens inside one.
  static void checkNothingHeldForWindow(std::string_view window);

  // ---- Messages and sounds
  // "|" in the text breaks a line. Answers the 1-based button, 0 when closed without one.
  int message(std::string text, std::string title = {}, MessageIcon icon = MessageIcon::None,
              std::vector<std::string> buttons = {"OK"}, int defaultButton = 1);
  void beep(Sound s = Sound::Beep) { backend_->beep(s); }
  // The error manager's messages go through the backend.
  int present(core::MessageLevel level, const std::string& title, const std::string& text) override;

 private:
  Backend* backend_;
  core::ErrorManager& errors_;
  const core::Clock& clock_;
  ini::IniManager* ini_ = nullptr;
  Names names_;
  ThreadState main_;
  ThreadState* thread_ = &main_;
  std::deque<std::pair<std::string, std::function<void()>>> jobs_;
  bool runningJobs_ = false;
  std::map<std::string, std::function<void()>, std::less<>> procedures_;
};

}  // namespace platform::ui
