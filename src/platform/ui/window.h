#pragma once
// A window of the model: its properties, its numbered controls in creation order (later ones
// lie on top), the variables they show, the focus and the queue of events waiting for the
// window's event loop. Both backends draw this model and feed user input into it through
// Input, so that what a click or a key does is decided here, once.

#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/ui/control.h"
#include "platform/ui/event.h"
#include "platform/ui/list_data.h"
#include "platform/ui/names.h"

namespace platform::ui {

// A window's layout: written once per procedure as static data.
struct WindowDesc {
  std::string caption;
  Rect rect;  // position (ignored when centred) and size of the client area, in layout units
  Font font{"MS Sans Serif", 8, 0, false, kDefaultColor};
  std::string icon;
  std::string background;  // picture tiled behind the controls
  Color color = kDefaultColor;
  int timer = 0;  // period in hundredths of a second, 0 for none
  std::vector<int> alertKeys;
  bool centred = true;
  bool resizable = false;
  std::vector<Control> controls;
};

class Window;

// Raw user input turned into the window's events: clicks, drags, keys, typing, focus.
class Input {
 public:
  explicit Input(Window& w) : w_(w) {}

  // Mouse, in window units; button is key::MouseLeft or key::MouseRight.
  void press(int x, int y, int button = key::MouseLeft);
  void move(int x, int y);
  void release(int x, int y, int button = key::MouseLeft);
  void click(int x, int y, int button = key::MouseLeft);
  void doubleClick(int x, int y);
  // A double click on a list's highlighted row (or on any other control: two clicks).
  void doubleClickControl(int control);
  // A click on a control, wherever it lies (what a click at its centre does when nothing
  // covers it).
  void clickControl(int control, int button = key::MouseLeft);
  void key(int code);
  // An editor's text changed (typed, not yet accepted).
  void type(int control, std::string text);
  // The user moved the focus: an edited editor left is accepted first.
  void focus(int control);
  // A control activated (click, Enter, Space): checks toggle, radios choose, buttons accept.
  void activate(int control, int keyCode);
  // A list's (or drop list's) highlighted row changed by the user.
  void choose(int control, int row);
  // A spin box's value changed by its arrows or keys (wrapped or held by the program).
  void spinTo(int control, int value);
  // A drop list or drop combo opened by the user: it gets the focus and DropDown is raised.
  void dropDown(int control);
  // The text of one cell of the row a list edits in place, typed or chosen (not yet saved).
  void editCell(int control, int column, std::string text);
  void closeBox();

  // While a control holds the capture, every move and release goes to it.
  void capture(int control) { capture_ = control; }
  void releaseCapture() { capture_ = 0; }
  int captured() const { return capture_; }
  bool buttonHeld() const { return pressTarget_ != 0; }

 private:
  void hover(int control, int x, int y);
  Window& w_;
  int pressTarget_ = 0, pressButton_ = 0, pressX_ = 0, pressY_ = 0;
  bool dragging_ = false;
  int hover_ = 0;
  int capture_ = 0;
};

class Window {
 public:
  Window(std::string name, const WindowDesc& desc, const Names* globals);
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  // The procedure's name: what the scripted driver and the saved places know it by.
  const std::string& name() const { return name_; }

  // Window properties, changeable at run time.
  std::string caption;
  Rect rect;
  Font font;
  std::string icon, background;
  Color color;
  int timer;
  bool centred, resizable;
  bool maximized = false;
  std::vector<int> alertKeys;
  bool alerts(int keyCode) const;
  // The button, box or choice whose caption marks that letter with "&" ("&Valider": Alt+V),
  // shown and usable; 0 when none (or the key is no Alt+letter).
  int mnemonic(int keyCode) const;

  // ---- Controls
  std::vector<Control>& controls() { return controls_; }
  const std::vector<Control>& controls() const { return controls_; }
  Control* find(int n);
  const Control* find(int n) const;
  // By name ("?Continuer" or "Continuer"), by "#12", then by a button's caption without "&".
  Control* find(std::string_view nameOrText);
  // The control numbered n; a missing one answers a detached control, so that code that
  // changes a destroyed control changes nothing.
  Control& at(int n);
  int number(std::string_view name) const;
  // A control made at run time; one of the same number is replaced.
  Control& create(Control c);
  Control& create(Kind k, int n, Rect r, int parent = 0);
  void destroy(int lo, int hi);
  void destroy(int n) { destroy(n, n); }
  void setHidden(int lo, int hi, bool hidden);
  void setDisabled(int lo, int hi, bool disabled);
  void hide(int lo, int hi) { setHidden(lo, hi, true); }
  void unhide(int lo, int hi) { setHidden(lo, hi, false); }
  // Shows a tab of its sheet from the program (no event is raised); false when n is no tab.
  bool selectTab(int n);
  // Shown: not hidden and its parents shown, on the chosen tab of its sheet.
  bool shown(const Control& c) const;
  // Shown and enabled, with its parents.
  bool active(const Control& c) const;
  // The topmost active control that takes the mouse at (x, y), or nullptr.
  Control* hitTest(int x, int y);

  // ---- Variables
  Names& names() { return names_; }
  // Resolves the controls' `use` names (after the window's variables are bound).
  void resolveAll();
  bool resolve(Control& c);
  // Variable to control, for one control or all.
  void display(int n);
  void display();
  // Control to variable; false when the edit text does not read under its picture.
  bool take(int n);
  // Every edited editor into its variable; the number of the first that failed, else 0.
  int takeAll();

  // ---- Focus
  int focus() const { return focus_; }
  // Gives the focus from the program, and raises Selected.
  void select(int n);
  void setFocusQuietly(int n) { focus_ = n; }
  int nextFocus(int from, bool backwards = false) const;

  // ---- Events
  void post(Event e) {
    queue_.push_back(e);
    ++revision;
  }
  void post(EventKind k, int control = 0) { post(Event{k, control}); }
  // Ahead of every event already queued.
  void postFirst(Event e) {
    queue_.push_front(e);
    ++revision;
  }
  bool pending() const { return !queue_.empty(); }
  Event next();
  // Drops the control events still queued (after an input was refused).
  void discardInput();

  Input& input() { return input_; }

  // Grows at every change made through the window's functions; backends redraw on change.
  int revision = 0;
  bool open = false;
  void* backendData = nullptr;

 private:
  void reindex();
  std::string name_;
  std::vector<Control> controls_;
  std::unordered_map<int, size_t> index_;
  Names names_;
  int focus_ = 0;
  std::deque<Event> queue_;
  Input input_;
  Control dummy_;
};

}  // namespace platform::ui
