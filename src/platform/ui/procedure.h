#pragma once
// Procedures with a window.
//
// A procedure is a class derived from ProcedureWindow, built with its window description and
// overriding the hooks it needs. run() follows the procedure protocol: the procedure's name
// is pushed on the error manager's stack, PROCEDURE_REQUEST is taken into the window and both
// protocol bytes are cleared, init() opens the window, the event loop hands every event to
// the hooks until one answers Level::Quit (the standard handling of the close-window event),
// kill() closes the window, PROCEDURE_RESPONSE gets the window's response (Cancelled when none
// was set) and the name is popped. A modal call is just `P(ctx).run()` from inside a hook: the
// caller's code goes on when the called window has closed.
//
// Every hook answers Level::Continue to let the standard handling go on, Level::Stop to consume
// the event and Level::Quit to leave the loop. An override calls the base hook to get the
// standard handling where it wants it (before or after its own code).
//
// WindowLoop is the same without the protocol: windows that run an event loop of their own
// (the calendar, the folder picker) push no name and keep no response.

#include <string>
#include <vector>

#include "platform/ui/event.h"
#include "platform/ui/runtime.h"
#include "platform/ui/window.h"

namespace platform::ui {

// A list, drop list or cell editor registered with a window: it sees every control event
// after the window's own hooks.
class EventHandler {
 public:
  virtual ~EventHandler() = default;
  virtual Level takeEvent(const Event& e) = 0;
  // The window's refresh: read again (force) or redisplay.
  virtual void refresh(bool /*force*/) {}
};

class WindowLoop {
 public:
  WindowLoop(Runtime& rt, std::string name, const WindowDesc& desc);
  virtual ~WindowLoop();
  WindowLoop(const WindowLoop&) = delete;
  WindowLoop& operator=(const WindowLoop&) = delete;

  // Opens the window, runs its event loop until it closes, closes it.
  virtual void run();

  Runtime& runtime() { return rt_; }
  Window& window() { return window_; }
  const std::string& name() const { return window_.name(); }

  // ---- Hooks
  // Before the window opens; the base opens it (and answers Continue). A hook that answers
  // anything else ends the procedure without running the loop (kill() still runs).
  virtual Level init();
  // After the loop; the base closes the window when it is open.
  virtual void kill();
  // Dispatch: window events to onWindowEvent (an alerted key it lets pass, then to each
  // registered list and toolbar); control events to onAccepted, onNewSelection or onSelected,
  // then to onFieldEvent, then to each registered list.
  virtual Level takeEvent(const Event& e);
  // Standard: OpenWindow displays every control; CloseRequest posts CloseWindow; CloseWindow
  // answers Quit.
  virtual Level onWindowEvent(const Event& e);
  // Standard: an editor takes its text into its variable (a text that does not read beeps,
  // keeps the focus and consumes the event); checks, options and drop lists take their value;
  // buttons with a standard action close the window.
  virtual Level onAccepted(const Event& e);
  virtual Level onNewSelection(const Event& e);
  virtual Level onSelected(const Event& e);
  virtual Level onFieldEvent(const Event& e);

  // ---- What the hooks use
  Control& at(int n) { return window_.at(n); }
  int control(std::string_view name) const { return window_.number(name); }
  void post(EventKind k, int control = 0) { window_.post(k, control); }
  // Posts the close-window event.
  void close() { window_.post(EventKind::CloseWindow); }
  void display() { window_.display(); }
  void display(int n) { window_.display(n); }
  // "Take the fields": every edited entry into its variable; false when one did not read (it
  // then has the focus, after a beep).
  bool takeFields();
  void select(int n) { window_.select(n); }
  void beep(Sound s = Sound::Beep) { rt_.beep(s); }
  // A mandatory field left empty: a beep, a yellow background that stays, and the focus.
  void markRequired(int n);
  void addHandler(EventHandler& h) { handlers_.push_back(&h); }
  // Every registered list, drop list and toolbar, in the order they were registered: read
  // again with force (orders, ranges, filters and bound values as they now stand), else only
  // redisplayed.
  void refreshLists(bool force = true);
  void removeHandler(EventHandler& h);
  // Binds one of the window's own variables under its name.
  template <class F>
  void bindLocal(std::string_view name, F& field) {
    window_.names().bind(name, field);
  }

 protected:
  Runtime& rt_;
  Window window_;

 private:
  void loop();
  std::vector<EventHandler*> handlers_;
};

class ProcedureWindow : public WindowLoop {
 public:
  ProcedureWindow(Runtime& rt, std::string name, const WindowDesc& desc);

  void run() override;
  // Base: restores the saved place (when the window keeps one), then opens the window.
  Level init() override;
  // Base: saves the place (when the window keeps one and was opened), then closes the window.
  void kill() override;
  Level onAccepted(const Event& e) override;

  // The request the procedure was called with.
  uint8_t request() const { return request_; }
  // The window's response, left in PROCEDURE_RESPONSE when the procedure returns.
  uint8_t response() const { return response_; }
  void setResponse(uint8_t r) { response_ = r; }

  // Windows that keep their place in the settings file under the procedure's name.
  bool savesPlace = false;

  // Runs update form `form` of a list: a window called for viewing answers Cancelled at once;
  // otherwise PROCEDURE_REQUEST := request, updateForm(form) runs and PROCEDURE_RESPONSE is
  // answered.
  uint8_t runUpdateProcedure(int form, uint8_t request);
  // Calls update form `form` (the procedure's override names its forms); the base calls none.
  virtual void updateForm(int form);

 private:
  uint8_t request_ = 0;
  uint8_t response_ = 0;
};

}  // namespace platform::ui
