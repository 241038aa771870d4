#pragma once
// A rectangle in the units of a window's layout: x grows to the right, y downwards. The
// window model draws with it and the rules that place things on a window (the planning's
// layouts) describe their places with it, without knowing the windows.

namespace platform::core {

struct Rect {
  int x = 0, y = 0, w = 0, h = 0;
  bool contains(int px, int py) const { return px >= x && px < x + w && py >= y && py < y + h; }
  friend bool operator==(const Rect&, const Rect&) = default;
};

}  // namespace platform::core
