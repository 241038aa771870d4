#pragma once
// Events: what the user or the program does to a window, as the event hooks receive it.

#include <string>

namespace platform::ui {

enum class EventKind : uint8_t {
  // Window events.
  OpenWindow,    // the window has opened (the first event of every window)
  CloseRequest,  // the window system's close box, or Esc in a window that does not alert it
  CloseWindow,   // posted to close the window: its standard handling leaves the loop
  Timer,         // the window's timer
  AlertKey,      // a key the window alerts (key), or a right click nothing else took
  // Control events.
  Accepted,      // a button pressed (key: MouseLeft, MouseRight, Enter, Space), an entry's
                 // value committed, a check or radio changed, a list row chosen (MouseDouble)
  NewSelection,  // a list's highlighted row, a spin's value, a sheet's tab changed
  Selected,      // the control got the focus
  MouseDown,     // mouse work of controls with mouse::Immediate; x, y in window units
  MouseUp,
  MouseMove,
  MouseIn,
  MouseOut,
  DragStart,  // x, y: where the button was pressed
  Drop,       // a drag ended over a drop target
  Key,        // a key on a list (locators, in-place editing)
  DropDown,   // a drop list or drop combo is about to show its rows
};

struct Event {
  EventKind kind = EventKind::OpenWindow;
  int control = 0;
  int key = 0;
  int x = 0, y = 0;

  bool isWindowEvent() const { return kind <= EventKind::AlertKey; }
};

const char* eventName(EventKind k);

}  // namespace platform::ui
