#pragma once
// What changed in a window since a backend last painted it: the controls created, destroyed or
// changed in anything that shows, each at its old and its new place, so that the backend
// repaints those rectangles and not the whole window (the clock's tick repaints the clock, one
// bar redrawn repaints that bar). The tracker compares what each control looks like now with
// what it looked like at the previous call, so that the program changes controls freely
// (through the window's functions or straight in the Control) and nothing is missed.
//
// A property a backend draws from belongs in the look that changes.cpp computes.

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "platform/ui/types.h"

namespace platform::ui {

class Window;
struct Control;

struct Changes {
  bool whole = false;       // the window itself changed (or was never painted): repaint all
  std::vector<Rect> rects;  // in layout units, when not whole
  bool empty() const { return !whole && rects.empty(); }
};

class ChangeTracker {
 public:
  // Past this many rectangles, their bounding rectangle is repainted instead.
  static constexpr size_t kMaxRects = 64;

  // What changed since the previous call (the whole window at the first), and the window's
  // state kept for the next call.
  Changes take(const Window& w);
  // The next take() answers the whole window.
  void reset() { first_ = true; }

 private:
  struct Painted {
    Rect rect;
    uint64_t look = 0;
    bool shown = false;
  };
  std::unordered_map<int, Painted> painted_, next_;
  uint64_t windowLook_ = 0;
  bool first_ = true;
};

}  // namespace platform::ui
