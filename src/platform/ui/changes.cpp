/*
 * Finds the rectangles of a window to repaint by reducing each control's appearance to a hash and
 * comparing it with the one kept from the previous call. take() checks the window's own hash
 * first, then walks the controls in order and looks each one up by number in painted_. Matched
 * entries leave painted_, so what remains after the walk is the controls that are gone; next_ then
 * takes its place.
 */
#include "platform/ui/changes.h"

#include <algorithm>
#include <functional>
#include <string_view>

#include "platform/ui/window.h"

namespace platform::ui {

namespace {

struct Hash {
  uint64_t h = 0xcbf29ce484222325ull;
  Hash& add(uint64_t v) {
    h ^= v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
    return *this;
  }
  Hash& add(std::string_view s) { return add(std::hash<std::string_view>{}(s)); }
  Hash& add(const Font& f) {
    return add(f.face).add(f.size).add(f.weight).add(f.italic).add(static_cast<uint32_t>(f.color));
  }
};

// Everything a backend draws a control from, with the control drawn just beneath it (a
// control destroyed or made again changes what lies on top of what).
uint64_t lookOf(const Window& w, const Control& c, int below) {
  Hash h;
  h.add(static_cast<uint64_t>(c.kind)).add(below).add(c.text).add(c.font).add(c.icon);
  h.add(static_cast<uint32_t>(c.textColor)).add(static_cast<uint32_t>(c.background));
  h.add(static_cast<uint32_t>(c.fill)).add(static_cast<uint32_t>(c.border));
  h.add(c.transparent).add(c.isDefault).add(c.password).add(c.readOnly);
  h.add(static_cast<uint64_t>(c.bevel)).add(c.value).add(c.minValue).add(c.maxValue);
  h.add(w.active(c)).add(w.focus() == c.number);
  // A radio's mark depends on its option's value, so choosing another radio has to change the look
  // of radios whose own fields stayed the same.
  if (c.kind == Kind::Radio) {
    const Control* o = w.find(c.parent);
    h.add(o && o->value == c.number);
  }
  if (c.list) h.add(c.list->revision).add(c.list->selected);
  return h.h;
}

uint64_t windowLookOf(const Window& w) {
  Hash h;
  // x and y are left out: moving the window alone does not ask for a full repaint.
  h.add(w.rect.w).add(w.rect.h).add(w.background).add(static_cast<uint32_t>(w.color)).add(w.font);
  return h.h;
}

// Where a control draws: a tab draws its header on its sheet.
Rect placeOf(const Window& w, const Control& c) {
  // tab() leaves the control's own rect empty, and take() drops empty rectangles.
  if (c.kind == Kind::Tab)
    if (const Control* s = w.find(c.parent)) return s->rect;
  return c.rect;
}

// Needs at least one rectangle. {0,0,10,10} and {20,5,10,10} give {0,0,30,15}.
Rect bounding(const std::vector<Rect>& rects) {
  int x0 = rects[0].x, y0 = rects[0].y, x1 = x0 + rects[0].w, y1 = y0 + rects[0].h;
  for (const Rect& r : rects) {
    x0 = std::min(x0, r.x);
    y0 = std::min(y0, r.y);
    x1 = std::max(x1, r.x + r.w);
    y1 = std::max(y1, r.y + r.h);
  }
  return {x0, y0, x1 - x0, y1 - y0};
}

}  // namespace

Changes ChangeTracker::take(const Window& w) {
  Changes out;
  const uint64_t windowLook = windowLookOf(w);
  out.whole = first_ || windowLook != windowLook_;
  first_ = false;
  windowLook_ = windowLook;
  auto add = [&out](const Painted& p) {
    // With `whole` set the list stays empty, yet the walk still records each look for the next
    // call.
    if (!out.whole && p.shown && p.rect.w > 0 && p.rect.h > 0) out.rects.push_back(p.rect);
  };
  next_.clear();
  int below = 0;
  for (const Control& c : w.controls()) {
    const Painted now{placeOf(w, c), lookOf(w, c, below), w.shown(c)};
    below = c.number;
    auto old = painted_.find(c.number);
    if (old == painted_.end()) {
      add(now);
    } else {
      const Painted& was = old->second;
      if (was.shown != now.shown || (now.shown && (was.look != now.look || was.rect != now.rect))) {
        if (!(now.shown && was.rect == now.rect)) add(was);  // once when it stays in place
        add(now);
      }
      painted_.erase(old);
    }
    next_.emplace(c.number, now);
  }
  for (const auto& [number, gone] : painted_) add(gone);  // destroyed since
  painted_.swap(next_);
  if (out.rects.size() > kMaxRects) out.rects = {bounding(out.rects)};
  return out;
}

}  // namespace platform::ui
