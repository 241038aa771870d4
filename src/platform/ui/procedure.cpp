/*
 * Runs a window from opening to closing and passes its events through overridable hooks.
 * WindowLoop::run() calls init(), loops over queued events and ends with kill(); takeEvent()
 * offers each event to the window's hooks first and to the registered handlers after them. An
 * answer other than Continue stops that event's dispatch, and Quit also ends the loop.
 * ProcedureWindow wraps this in the request and response exchange kept in the thread state, and
 * can restore and save the window's place around it.
 */
#include "platform/ui/procedure.h"

#include <algorithm>

#include "platform/ini/ini_manager.h"

namespace platform::ui {

// ------------------------------------------------------------------------------------ WindowLoop

WindowLoop::WindowLoop(Runtime& rt, std::string name, const WindowDesc& desc)
    : rt_(rt), window_(std::move(name), desc, &rt.names()) {}

// Covers a window destroyed while still open. The call names the base version because derived
// parts are already gone here, so an override of kill(), such as the one that saves the place,
// does not run on this path.
WindowLoop::~WindowLoop() {
  if (window_.open) WindowLoop::kill();
}

void WindowLoop::run() {
  if (init() == Level::Continue) loop();
  kill();
}

// Names are resolved and the first focus chosen before the backend opens the window. OpenWindow is
// posted at the front, so it is handled ahead of events already queued. An override should finish
// its setup before calling this base.
Level WindowLoop::init() {
  Runtime::checkNothingHeldForWindow(window_.name());
  window_.resolveAll();
  window_.setFocusQuietly(window_.nextFocus(0));
  window_.postFirst(Event{EventKind::OpenWindow});
  window_.open = true;
  rt_.opened(window_);
  rt_.backend().openWindow(window_);
  return Level::Continue;
}

void WindowLoop::kill() {
  // Makes a second call harmless, and covers run() calling kill() after an init() that never
  // opened the window.
  if (!window_.open) return;
  rt_.backend().closeWindow(window_);
  rt_.closed(window_);
  window_.open = false;
}

void WindowLoop::loop() {
  for (;;) {
    while (!window_.pending()) {
      rt_.runJobs();
      // Jobs may post events, so the queue is checked again before blocking; without that check a
      // posted event would sit until the next input.
      if (!window_.pending()) rt_.backend().waitInput(window_);
    }
    Event e = window_.next();
    if (takeEvent(e) == Level::Quit) return;
  }
}

Level WindowLoop::takeEvent(const Event& e) {
  Level a = Level::Continue;
  if (e.isWindowEvent()) {
    a = onWindowEvent(e);
    if (a != Level::Continue || e.kind != EventKind::AlertKey) return a;
    // An alerted key the window let pass goes on to its lists and toolbar.
    for (size_t i = 0; i < handlers_.size() && a == Level::Continue; ++i) a = handlers_[i]->takeEvent(e);
    return a;
  }
  switch (e.kind) {
    case EventKind::Accepted: a = onAccepted(e); break;
    case EventKind::NewSelection: a = onNewSelection(e); break;
    case EventKind::Selected: a = onSelected(e); break;
    default: break;
  }
  if (a != Level::Continue) return a;
  a = onFieldEvent(e);
  if (a != Level::Continue) return a;
  // Walking by index with the size read again each time keeps the loop valid when a handler
  // registers another one while taking the event; iterators could be left dangling by the growing
  // vector.
  for (size_t i = 0; i < handlers_.size(); ++i) {
    a = handlers_[i]->takeEvent(e);
    if (a != Level::Continue) return a;
  }
  return Level::Continue;
}

Level WindowLoop::onWindowEvent(const Event& e) {
  switch (e.kind) {
    case EventKind::OpenWindow: window_.display(); break;
    // Closing takes two steps: the request posts CloseWindow, and the loop ends when that event
    // answers Quit. An override can therefore keep the window open by not passing CloseRequest to
    // the base.
    case EventKind::CloseRequest: close(); break;
    case EventKind::CloseWindow: return Level::Quit;
    default: break;
  }
  return Level::Continue;
}

Level WindowLoop::onAccepted(const Event& e) {
  Control* c = window_.find(e.control);
  if (!c) return Level::Continue;
  if (c->isEditor()) {
    // Stop keeps the unread text from reaching onFieldEvent() and the handlers, which would
    // otherwise act on the variable's old value. Waiting input is discarded before the focus
    // returns to the entry.
    if (!window_.take(e.control)) {
      beep();
      window_.discardInput();
      select(e.control);
      return Level::Stop;
    }
    return Level::Continue;
  }
  switch (c->kind) {
    case Kind::Check:
    case Kind::Option:
    case Kind::DropList: window_.take(e.control); break;
    case Kind::Button:
      if (c->action != StdAction::None) close();
      break;
    default: break;
  }
  return Level::Continue;
}

Level WindowLoop::onNewSelection(const Event& e) {
  Control* c = window_.find(e.control);
  if (c && (c->kind == Kind::Spin || c->kind == Kind::DropList) && !window_.take(e.control)) {
    beep();
    return Level::Stop;
  }
  return Level::Continue;
}

Level WindowLoop::onSelected(const Event&) { return Level::Continue; }

Level WindowLoop::onFieldEvent(const Event&) { return Level::Continue; }

bool WindowLoop::takeFields() {
  // takeAll() answers 0 when every entry was read, else the number of a control that failed, which
  // then gets the focus.
  int failed = window_.takeAll();
  if (failed == 0) return true;
  beep();
  select(failed);
  return false;
}

void WindowLoop::markRequired(int n) {
  beep();
  at(n).background = kYellow;
  // The colour is set directly on the control, so the window's revision has to be raised by hand
  // to mark the change.
  ++window_.revision;
  select(n);
}

// Handlers are held by address and not owned, so one that dies before the window must be removed
// first.
void WindowLoop::removeHandler(EventHandler& h) { std::erase(handlers_, &h); }

void WindowLoop::refreshLists(bool force) {
  for (size_t i = 0; i < handlers_.size(); ++i) handlers_[i]->refresh(force);
}

// ------------------------------------------------------------------------------- ProcedureWindow

ProcedureWindow::ProcedureWindow(Runtime& rt, std::string name, const WindowDesc& desc)
    : WindowLoop(rt, std::move(name), desc) {}

void ProcedureWindow::run() {
  core::ProcedureName pushed(rt_.errors(), name());
  ThreadState& t = rt_.thread();
  // The request is copied before the bytes are cleared, so a procedure called from a hook does not
  // inherit it. The response is written after the loop and kill() have finished, because nested
  // procedures use the same byte and would overwrite an earlier value.
  request_ = t.PROCEDURE_REQUEST;
  t.PROCEDURE_REQUEST = 0;
  t.PROCEDURE_RESPONSE = 0;
  WindowLoop::run();
  rt_.thread().PROCEDURE_RESPONSE = response_ ? response_ : response::Cancelled;
}

// The saved place is applied before the base opens the window. Position and maximized state are
// restored for any window, the size just for a resizable one and when both measures are positive.
Level ProcedureWindow::init() {
  if (savesPlace && rt_.ini()) {
    if (auto p = rt_.ini()->fetchPlace(name())) {
      window_.centred = false;
      window_.rect.x = p->x;
      window_.rect.y = p->y;
      if (window_.resizable && p->width > 0 && p->height > 0) {
        window_.rect.w = p->width;
        window_.rect.h = p->height;
      }
      window_.maximized = p->maximized;
    }
  }
  return WindowLoop::init();
}

void ProcedureWindow::kill() {
  // Saving comes before the base call, which clears the open flag. Testing that flag keeps a
  // window that never opened from overwriting its stored place.
  if (savesPlace && window_.open && rt_.ini()) {
    ini::WindowPlace p;
    p.maximized = window_.maximized;
    p.x = window_.rect.x;
    p.y = window_.rect.y;
    p.width = window_.rect.w;
    p.height = window_.rect.h;
    rt_.ini()->updatePlace(name(), p, window_.resizable);
  }
  WindowLoop::kill();
}

Level ProcedureWindow::onAccepted(const Event& e) {
  if (const Control* c = window_.find(e.control); c && c->kind == Kind::Button) {
    // Buttons with other actions leave the response as it was; if it is still 0 at the end, run()
    // reports Cancelled.
    if (c->action == StdAction::Ok) response_ = response::Completed;
    else if (c->action == StdAction::Cancel) response_ = response::Cancelled;
  }
  return WindowLoop::onAccepted(e);
}

uint8_t ProcedureWindow::runUpdateProcedure(int form, uint8_t req) {
  if (request_ == request::View) return response::Cancelled;
  // The called form's run() takes this request and leaves its answer in PROCEDURE_RESPONSE, so the
  // byte is read straight after the call, before another procedure can change it.
  rt_.thread().PROCEDURE_REQUEST = req;
  updateForm(form);
  return rt_.thread().PROCEDURE_RESPONSE;
}

void ProcedureWindow::updateForm(int) {}

}  // namespace platform::ui
