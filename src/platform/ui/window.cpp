/*
 * Holds a window's controls and event queue, and turns mouse and keyboard input into model changes
 * and events. An Input method finds its control by hitTest(), number or focus, changes the model
 * at once and posts events, which the window's loop later takes with next(). Input leaves bound
 * variables alone: display() copies a variable into its control and take() copies it back.
 * press(), move() and release() share the pressed control and the drag state, so they belong in
 * that order. Model changes raise revision, which tells an observer that something differs.
 */
#include "platform/ui/window.h"

#include <algorithm>

#include "platform/core/text.h"

namespace platform::ui {

namespace {

// Controls outside this list let the pointer through, so a plain label lying over a button does
// not block it.
bool takesMouse(const Control& c) {
  return c.mouse != 0 || c.takesFocus() || c.kind == Kind::Region || c.kind == Kind::Sheet ||
         c.kind == Kind::ToolButton;
}

std::string withoutAmpersand(std::string_view s) {
  std::string r;
  for (char c : s)
    if (c != '&') r += c;
  return r;
}

bool sameText(std::string_view a, std::string_view b) { return core::comparePadded(a, b) == 0; }

// Two values are the same choice: as numbers when both read as numbers, else as texts.
bool sameChoice(const Var& v, std::string_view choice) {
  // A text variable is compared as text even when both sides look like numbers. A numeric one
  // matches only a choice that parses as a number.
  if (v.isText()) return sameText(v.text(), choice);
  auto d = Decimal::parse(choice);
  return d && *d == v.number();
}

}  // namespace

// ---------------------------------------------------------------------------------------- Window

Window::Window(std::string name, const WindowDesc& d, const Names* globals)
    : caption(d.caption),
      rect(d.rect),
      font(d.font),
      icon(d.icon),
      background(d.background),
      color(d.color),
      timer(d.timer),
      centred(d.centred),
      resizable(d.resizable),
      alertKeys(d.alertKeys),
      name_(std::move(name)),
      controls_(d.controls),
      names_(globals),
      input_(*this) {
  reindex();
  for (auto& c : controls_) {
    // A sheet without a chosen tab gets its first one in list order. Otherwise shown() would hide
    // the contents of all its tabs.
    if (c.kind != Kind::Sheet || c.value != 0) continue;
    for (const auto& t : controls_)
      if (t.kind == Kind::Tab && t.parent == c.number) {
        c.value = t.number;
        break;
      }
  }
}

bool Window::alerts(int keyCode) const {
  return std::find(alertKeys.begin(), alertKeys.end(), keyCode) != alertKeys.end();
}

int Window::mnemonic(int keyCode) const {
  // Alt is required and Ctrl rules the key out, while Shift is ignored. The result is the number
  // of the control, or 0.
  if (!(keyCode & key::Alt) || (keyCode & key::Ctrl)) return 0;
  const int letter = keyCode & ~(key::Alt | key::Shift);
  if (letter <= 32 || letter >= 127) return 0;
  const auto lower = [](int ch) { return ch >= 'A' && ch <= 'Z' ? ch - 'A' + 'a' : ch; };
  for (const Control& c : controls()) {
    if (c.kind != Kind::Button && c.kind != Kind::Check && c.kind != Kind::Radio) continue;
    if (!shown(c) || !active(c)) continue;
    // Stops before the last character, since a mark needs a letter after it. In "A && &B" the
    // doubled sign is skipped and B is the letter.
    for (size_t i = 0; i + 1 < c.text.size(); ++i)
      if (c.text[i] == '&') {
        if (c.text[i + 1] == '&') {
          ++i;  // "&&" is the sign itself
          continue;
        }
        if (lower(static_cast<unsigned char>(c.text[i + 1])) == lower(letter)) return c.number;
        // Only the first marked letter of a caption counts.
        break;
      }
  }
  return 0;
}

// index_ holds positions in controls_, so it must be rebuilt whenever an erase shifts them. If a
// number occurs twice, the later control is the one found.
void Window::reindex() {
  index_.clear();
  for (size_t i = 0; i < controls_.size(); ++i) index_[controls_[i].number] = i;
}

Control* Window::find(int n) {
  auto it = index_.find(n);
  return it == index_.end() ? nullptr : &controls_[it->second];
}

const Control* Window::find(int n) const {
  auto it = index_.find(n);
  return it == index_.end() ? nullptr : &controls_[it->second];
}

// Accepts "#12" for a number, a name with or without "?", a bound variable's name, or a caption.
// Each kind is tried over all controls before the next, so a name anywhere wins over an earlier
// control's caption.
Control* Window::find(std::string_view s) {
  if (s.empty()) return nullptr;
  if (s[0] == '#') {
    int n = 0;
    for (char c : s.substr(1)) {
      if (c < '0' || c > '9') return nullptr;
      n = n * 10 + (c - '0');
    }
    return find(n);
  }
  std::string bare = upperName(s[0] == '?' ? s.substr(1) : s);
  for (auto& c : controls_) {
    if (c.name.empty()) continue;
    std::string_view cn = c.name;
    if (cn[0] == '?') cn.remove_prefix(1);
    if (upperName(cn) == bare) return &c;
  }
  for (auto& c : controls_)
    if (c.use.size() && upperName(c.use) == bare) return &c;
  // Captions are compared without their "&" marks, so callers can give the text as the user sees
  // it.
  std::string text = withoutAmpersand(s);
  for (auto& c : controls_)
    if ((c.kind == Kind::Button || c.kind == Kind::Check || c.kind == Kind::Radio || c.kind == Kind::Tab) &&
        sameText(withoutAmpersand(c.text), text))
      return &c;
  return nullptr;
}

Control& Window::at(int n) {
  if (Control* c = find(n)) return *c;
  // An unknown number yields a scratch control: writes to it have no effect on the window, and the
  // next miss resets it. Use find() where absence matters.
  dummy_ = Control{};
  return dummy_;
}

int Window::number(std::string_view name) const {
  // The cast is only there to reach the non-const search, which changes nothing.
  const Control* c = const_cast<Window*>(this)->find(name);
  return c ? c->number : 0;
}

Control& Window::create(Control c) {
  // A control with the same number is replaced, and the new one goes to the end: on top for
  // hitTest() and last in the focus order.
  if (find(c.number)) destroy(c.number);
  controls_.push_back(std::move(c));
  index_[controls_.back().number] = controls_.size() - 1;
  ++revision;
  return controls_.back();
}

Control& Window::create(Kind k, int n, Rect r, int parent) {
  Control c;
  c.kind = k;
  c.number = n;
  c.rect = r;
  c.parent = parent;
  return create(std::move(c));
}

// Removes the numbers lo to hi, both included. Pointers and references to controls obtained
// earlier must not be used afterwards, as the remaining ones move.
void Window::destroy(int lo, int hi) {
  auto in = [&](const Control& c) { return c.number >= lo && c.number <= hi; };
  size_t before = controls_.size();
  std::erase_if(controls_, in);
  if (controls_.size() == before) return;
  reindex();
  // Focus and capture are kept as numbers, so they are cleared here. Otherwise a control created
  // later under the same number would inherit them.
  if (focus_ >= lo && focus_ <= hi) focus_ = 0;
  if (input_.captured() >= lo && input_.captured() <= hi) input_.releaseCapture();
  ++revision;
}

void Window::setHidden(int lo, int hi, bool h) {
  for (auto& c : controls_)
    if (c.number >= lo && c.number <= hi) c.hidden = h;
  ++revision;
}

void Window::setDisabled(int lo, int hi, bool d) {
  for (auto& c : controls_)
    if (c.number >= lo && c.number <= hi) c.disabled = d;
  ++revision;
}

bool Window::selectTab(int n) {
  Control* t = find(n);
  if (!t || t->kind != Kind::Tab) return false;
  Control* s = find(t->parent);
  if (!s) return false;
  // Switching by code posts no event, whereas a user's switch through Input::activate() posts
  // NewSelection. Choosing the tab already in front succeeds without a change.
  if (s->value != n) {
    s->value = n;
    ++revision;
  }
  return true;
}

// Climbs the parents up to the window. With sheet 10 showing tab 11, a control on tab 12 is
// hidden, but tab 12's own header is not, because its parent is the sheet. A parent that does not
// exist hides nothing.
bool Window::shown(const Control& c) const {
  if (c.hidden) return false;
  if (c.parent == 0) return true;
  const Control* p = find(c.parent);
  if (!p) return true;
  if (p->kind == Kind::Tab) {
    const Control* s = find(p->parent);
    if (s && s->value != p->number) return false;
  }
  return shown(*p);
}

// Disabling a parent disables everything inside it, without touching the children's own flags.
bool Window::active(const Control& c) const {
  if (c.disabled || !shown(c)) return false;
  if (c.parent == 0) return true;
  const Control* p = find(c.parent);
  return !p || active(*p);
}

Control* Window::hitTest(int x, int y) {
  // Goes from the last control to the first, so the topmost one wins. Hidden and disabled controls
  // are passed over, and one beneath them can be hit.
  for (auto it = controls_.rbegin(); it != controls_.rend(); ++it)
    if (takesMouse(*it) && it->rect.contains(x, y) && active(*it)) return &*it;
  return nullptr;
}

bool Window::resolve(Control& c) {
  if (c.use.empty()) return true;
  auto v = names_.find(c.use);
  // An unknown name replaces the old binding with an empty one, so the control no longer writes to
  // a variable it used to have. A control without a name keeps its binding.
  c.var = v ? *v : Var();
  return v.has_value();
}

void Window::resolveAll() {
  for (auto& c : controls_) resolve(c);
}

void Window::display(int n) {
  Control* c = find(n);
  if (!c || !c->var.valid()) return;
  const Var& v = c->var;
  switch (c->kind) {
    // Without a choice text any number but zero ticks the box; with one, the variable must equal
    // it.
    case Kind::Check: c->value = c->choice.empty() ? !v.number().isZero() : sameChoice(v, c->choice); break;
    case Kind::Option:
      // An option's value is the control number of its chosen radio, not a position. It starts at
      // 0 so that a variable matching no radio leaves them all off.
      c->value = 0;
      for (const auto& r : controls_)
        if (r.kind == Kind::Radio && r.parent == c->number && sameChoice(v, r.choice)) {
          c->value = r.number;
          break;
        }
      break;
    case Kind::Spin:
      c->value = static_cast<int>(v.integer());
      c->text = c->picture.format(v);
      c->edited = false;
      break;
    case Kind::DropList:
      if (c->list) {
        // No row stays selected when the variable matches none of them.
        c->list->selected = -1;
        for (size_t i = 0; i < c->list->rows.size(); ++i)
          if (sameChoice(v, c->list->rows[i].value)) {
            c->list->selected = static_cast<int>(i);
            break;
          }
        ++c->list->revision;
      }
      if (c->combo) {
        c->text = c->picture.format(v);
        c->edited = false;
      }
      break;
    default:
      c->text = c->picture.format(v);
      // The text now mirrors the variable, so takeAll() has nothing to take from it.
      c->edited = false;
      break;
  }
  ++revision;
}

void Window::display() {
  for (auto& c : controls_)
    if (c.var.valid()) display(c.number);
}

// Answers true when there is nothing to take. On false the typed text and the edited mark stay, so
// the user can correct the entry and takeAll() tries it again.
bool Window::take(int n) {
  Control* c = find(n);
  if (!c || !c->var.valid()) return true;
  Var& v = c->var;
  switch (c->kind) {
    case Kind::Entry:
    case Kind::TextBox:
    case Kind::Text: {
      auto read = c->picture.read(c->text);
      if (!read || !v.set(*read)) return false;
      // The variable may hold the value in another form than was typed, so the text is written
      // again from it.
      c->text = c->picture.format(v);
      c->edited = false;
      break;
    }
    case Kind::Spin: {
      // The numeric value counts unless text was typed, in which case the text is read instead.
      Value val = Value::ofNumber(Decimal(c->value));
      if (c->edited) {
        auto read = c->picture.read(c->text);
        if (!read) return false;
        val = *read;
      }
      if (!v.set(val)) return false;
      c->value = static_cast<int>(v.integer());
      c->text = c->picture.format(v);
      c->edited = false;
      break;
    }
    case Kind::Check:
      if (c->choice.empty()) v.setNumber(Decimal(c->value ? 1 : 0));
      else v.set(Value::ofText(c->value ? c->choice : std::string()));
      break;
    case Kind::Option:
      // When the value names no control, as with no radio chosen, the variable keeps what it had.
      if (const Control* r = find(c->value)) v.set(Value::ofText(r->choice));
      break;
    case Kind::DropList:
      if (c->combo && c->edited) {  // a typed text, read as an entry's
        auto read = c->picture.read(c->text);
        if (!read || !v.set(*read)) return false;
      } else if (c->list && c->list->current()) {
        v.set(Value::ofText(c->list->current()->value));
      }
      if (c->combo) {
        c->text = c->picture.format(v);
        c->edited = false;
      }
      break;
    default: break;
  }
  ++revision;
  return true;
}

int Window::takeAll() {
  // take() stands before the test of failed, so the other edited controls are still taken after a
  // failure. The answer is the first control that failed, or 0.
  int failed = 0;
  for (auto& c : controls_)
    if (c.isEditor() && c.edited && !take(c.number) && failed == 0) failed = c.number;
  return failed;
}

void Window::select(int n) {
  // Unlike Input::focus(), this posts no Accepted for an edited control being left, and posts
  // Selected even if the control already has the focus.
  focus_ = n;
  post(EventKind::Selected, n);
}

int Window::nextFocus(int from, bool backwards) const {
  if (controls_.empty()) return 0;
  long count = static_cast<long>(controls_.size());
  long start = -1;
  if (auto it = index_.find(from); it != index_.end()) start = static_cast<long>(it->second);
  for (long step = 1; step <= count; ++step) {
    // Adding count keeps the remainder from going negative and wraps at the ends. With 5 controls,
    // going forward from index 3 visits 4, 0, 1, 2 and finally 3 itself, so a sole focusable
    // control gets its own number back.
    long i = backwards ? (start - step + 2 * count) % count : (start + step + count) % count;
    const Control& c = controls_[static_cast<size_t>(i)];
    if (c.takesFocus() && active(c)) {
      if (c.kind == Kind::Radio) {
        const Control* o = find(c.parent);
        // Once a radio of a group is chosen, it is the only stop for the whole group. With none
        // chosen, each one is a stop.
        if (o && o->value != 0 && o->value != c.number) continue;
      }
      return c.number;
    }
  }
  return 0;
}

Event Window::next() {
  // The queue must hold an event: front() on an empty one is undefined.
  Event e = queue_.front();
  queue_.pop_front();
  return e;
}

void Window::discardInput() {
  // Window events survive, so clearing out pending clicks and keys does not lose them.
  std::erase_if(queue_, [](const Event& e) { return !e.isWindowEvent(); });
}

// ----------------------------------------------------------------------------------------- Input

void Input::hover(int target, int x, int y) {
  // Called for each pointer position but acts only when the control beneath changes. MouseOut for
  // the old one is queued before MouseIn for the new one, and only controls with the Immediate
  // flag get them. Target 0 means no control.
  if (target == hover_) return;
  if (const Control* h = w_.find(hover_); h && (h->mouse & mouse::Immediate))
    w_.post(Event{EventKind::MouseOut, hover_, 0, x, y});
  hover_ = target;
  if (const Control* h = w_.find(target); h && (h->mouse & mouse::Immediate))
    w_.post(Event{EventKind::MouseIn, target, 0, x, y});
}

void Input::press(int x, int y, int button) {
  // A captured mouse goes to its control wherever the pointer is, without moving the focus or the
  // hover.
  if (capture_) {
    w_.post(Event{EventKind::MouseDown, capture_, button, x, y});
    pressTarget_ = capture_;
    pressButton_ = button;
    return;
  }
  Control* t = w_.hitTest(x, y);
  int target = t ? t->number : 0;
  hover(target, x, y);
  pressTarget_ = target;
  pressButton_ = button;
  pressX_ = x;
  pressY_ = y;
  dragging_ = false;
  if (!t) {
    // The alerted right button works on an empty part of the window too.
    if (button == key::MouseRight && w_.alerts(key::MouseRight))
      w_.post(Event{EventKind::AlertKey, 0, button, x, y});
    return;
  }
  // Comes before MouseDown is posted, so the Accepted of an edited control being left and the new
  // Selected are handled first.
  if (button == key::MouseLeft && t->takesFocus()) focus(target);
  // A control with AlertRight keeps the right button for itself and gets Accepted on release. For
  // the others it is the window's alert key, sent with control 0.
  if (button == key::MouseRight && !(t->mouse & mouse::AlertRight) && w_.alerts(key::MouseRight))
    w_.post(Event{EventKind::AlertKey, 0, button, x, y});
  if (t->mouse & mouse::Immediate) w_.post(Event{EventKind::MouseDown, target, button, x, y});
}

void Input::move(int x, int y) {
  if (capture_) {
    w_.post(Event{EventKind::MouseMove, capture_, pressButton_, x, y});
    return;
  }
  if (pressTarget_) {
    // Moves belong to the pressed control until release, even outside it. It is looked up each
    // time because a handler may have destroyed it since the press.
    const Control* t = w_.find(pressTarget_);
    if (!t) {
      pressTarget_ = 0;
      return;
    }
    hover(t->rect.contains(x, y) ? pressTarget_ : 0, x, y);
    // The first move away from the press point starts the drag, once per press. The event carries
    // the press point: pressed at (10, 10) and moved to (12, 10), it reports (10, 10).
    if ((t->mouse & mouse::Drag) && !dragging_ && pressButton_ == key::MouseLeft &&
        (x != pressX_ || y != pressY_)) {
      dragging_ = true;
      w_.post(Event{EventKind::DragStart, pressTarget_, pressButton_, pressX_, pressY_});
    }
    if (t->mouse & mouse::Immediate) w_.post(Event{EventKind::MouseMove, pressTarget_, pressButton_, x, y});
    return;
  }
  Control* h = w_.hitTest(x, y);
  hover(h ? h->number : 0, x, y);
  if (h && (h->mouse & mouse::Immediate)) w_.post(Event{EventKind::MouseMove, h->number, 0, x, y});
}

void Input::release(int x, int y, int button) {
  int target = pressTarget_;
  // Cleared before any of the early returns, so no path leaves a button marked as held.
  pressTarget_ = 0;
  if (capture_) {
    w_.post(Event{EventKind::MouseUp, capture_, button, x, y});
    dragging_ = false;
    return;
  }
  if (!target) {
    Control* h = w_.hitTest(x, y);
    if (h && (h->mouse & mouse::Immediate)) w_.post(Event{EventKind::MouseUp, h->number, button, x, y});
    return;
  }
  Control* t = w_.find(target);
  if (!t) return;
  if (t->mouse & mouse::Immediate) w_.post(Event{EventKind::MouseUp, target, button, x, y});
  // A release that ends a drag is not a click. Drop goes to the control under the pointer, and
  // only if it accepts drops.
  if (dragging_) {
    dragging_ = false;
    Control* d = w_.hitTest(x, y);
    if (d && (d->mouse & mouse::DropTarget)) w_.post(Event{EventKind::Drop, d->number, button, x, y});
    return;
  }
  // Moving off the control before letting go cancels the click, as does the control becoming
  // inactive meanwhile.
  if (!t->rect.contains(x, y) || !w_.active(*t)) return;
  if (button == key::MouseLeft) activate(target, key::MouseLeft);
  else if (button == key::MouseRight && (t->mouse & mouse::AlertRight))
    w_.post(Event{EventKind::Accepted, target, key::MouseRight, x, y});
}

void Input::click(int x, int y, int button) {
  press(x, y, button);
  release(x, y, button);
}

void Input::doubleClick(int x, int y) {
  Control* t = w_.hitTest(x, y);
  // Only lists have a double click of their own; elsewhere this is one more plain click.
  if (t && t->kind == Kind::List) doubleClickControl(t->number);
  else click(x, y);
}

void Input::doubleClickControl(int n) {
  Control* t = w_.find(n);
  if (!t || !w_.active(*t)) return;
  if (t->kind == Kind::List) {
    focus(n);
    w_.post(Event{EventKind::Accepted, n, key::MouseDouble});
    return;
  }
  clickControl(n);
  clickControl(n);
}

void Input::clickControl(int n, int button) {
  Control* t = w_.find(n);
  if (!t || !w_.active(*t)) return;
  // Acts at the middle of the control: a rectangle at (10, 20) sized 60 by 20 gives (40, 30). The
  // press does not go through hitTest(), so a control lying on top does not intercept it.
  int x = t->rect.x + t->rect.w / 2, y = t->rect.y + t->rect.h / 2;
  hover(n, x, y);
  pressTarget_ = n;
  pressButton_ = button;
  pressX_ = x;
  pressY_ = y;
  dragging_ = false;
  if (button == key::MouseLeft && t->takesFocus()) focus(n);
  if (t->mouse & mouse::Immediate) w_.post(Event{EventKind::MouseDown, n, button, x, y});
  if (!capture_ && t->rect.w == 0) {  // a tab or a control without a place of its own
    // release() clicks only when the point lies inside the rectangle, so this case activates
    // directly and ends the press by hand.
    pressTarget_ = 0;
    if (button == key::MouseLeft) activate(n, key::MouseLeft);
    return;
  }
  release(x, y, button);
}

void Input::type(int control, std::string text) {
  Control* c = w_.find(control);
  if (!c || !w_.active(*c) || c->readOnly) return;
  if (w_.focus() != control) focus(control);
  // Replaces the whole text. The variable keeps its old value until take() reads the new text.
  c->text = std::move(text);
  c->edited = true;
  ++w_.revision;
}

void Input::focus(int control) {
  if (control == w_.focus()) return;
  int old = w_.focus();
  // Leaving an edited control queues its Accepted, with Tab as the key, ahead of the Selected of
  // the next one. Focusing 0 just clears the focus.
  if (Control* o = w_.find(old); o && o->isEditor() && o->edited)
    w_.post(Event{EventKind::Accepted, old, key::Tab});
  w_.setFocusQuietly(control);
  if (control) w_.post(Event{EventKind::Selected, control});
}

// Does what a completed click or key press does to a control, then posts its event. Inactive
// controls ignore it, and so do kinds without an action, such as lists and entries.
void Input::activate(int n, int keyCode) {
  Control* c = w_.find(n);
  if (!c || !w_.active(*c)) return;
  switch (c->kind) {
    case Kind::Check:
      if (c->readOnly) return;
      c->value = !c->value;
      break;
    case Kind::Radio: {
      if (c->readOnly) return;
      Control* o = w_.find(c->parent);
      if (!o) return;
      // The choice is stored in the group, and Accepted carries the group's number rather than the
      // radio's. Pressing the radio already chosen posts it again.
      o->value = n;
      ++w_.revision;
      w_.post(Event{EventKind::Accepted, o->number, keyCode});
      return;
    }
    case Kind::Tab: {
      Control* s = w_.find(c->parent);
      // The tab in front stays silent when clicked. A real switch is reported under the sheet's
      // number.
      if (!s || s->value == n) return;
      s->value = n;
      ++w_.revision;
      w_.post(Event{EventKind::NewSelection, s->number, keyCode});
      return;
    }
    case Kind::Button:
    case Kind::ToolButton:
    case Kind::Region:
    case Kind::Image:
    case Kind::Panel:
    case Kind::Box:
    case Kind::Text: break;
    default: return;
  }
  ++w_.revision;
  w_.post(Event{EventKind::Accepted, n, keyCode});
}

void Input::choose(int control, int row) {
  Control* c = w_.find(control);
  if (!c || !c->list || !w_.active(*c)) return;
  // Also turns away every row of an empty list.
  if (row < 0 || row >= static_cast<int>(c->list->rows.size())) return;
  if (w_.focus() != control) focus(control);
  // The focus has moved already, but choosing the same row again posts no NewSelection or
  // Accepted.
  if (c->list->selected == row) return;
  c->list->selected = row;
  ++c->list->revision;
  ++w_.revision;
  if (c->combo) c->edited = false;  // the chosen row replaces what was typed
  w_.post(Event{EventKind::NewSelection, control});
  // A drop list is also finished with its choice, so Accepted follows NewSelection.
  if (c->kind == Kind::DropList) w_.post(Event{EventKind::Accepted, control, key::MouseLeft});
}

void Input::dropDown(int control) {
  Control* c = w_.find(control);
  if (!c || c->kind != Kind::DropList || !w_.active(*c) || c->readOnly) return;
  if (w_.focus() != control) focus(control);
  w_.post(Event{EventKind::DropDown, control});
}

void Input::editCell(int control, int column, std::string text) {
  Control* c = w_.find(control);
  if (!c || !c->list || !c->list->editing() || !w_.active(*c)) return;
  ListData& d = *c->list;
  // The column must exist in both the layout and the row's edit texts, since both are indexed
  // below.
  if (column < 0 || column >= static_cast<int>(d.columns.size()) ||
      column >= static_cast<int>(d.edit.texts.size()))
    return;
  if (d.columns[static_cast<size_t>(column)].edit == CellKind::ReadOnly) return;
  if (w_.focus() != control) focus(control);
  d.edit.column = column;
  d.edit.texts[static_cast<size_t>(column)] = std::move(text);
  // The text stays in the list's edit state and no event is posted for it; the revisions show that
  // it changed.
  ++d.edit.revision;
  ++w_.revision;
}

void Input::spinTo(int control, int value) {
  Control* c = w_.find(control);
  if (!c || c->kind != Kind::Spin || !w_.active(*c) || c->readOnly) return;
  if (w_.focus() != control) focus(control);
  c->value = value;
  // Plain digits for now; take() or display() applies the picture. The edited mark is cleared so
  // that take() uses the number and does not read this text.
  c->text = std::to_string(value);
  c->edited = false;
  ++w_.revision;
  w_.post(Event{EventKind::NewSelection, control});
}

void Input::key(int code) {
  // A row edited in place takes every key (Enter saves, Esc abandons, Tab and arrows move).
  if (Control* f = w_.find(w_.focus()); f && f->kind == Kind::List && f->list && f->list->editing()) {
    w_.post(Event{EventKind::Key, f->number, code});
    return;
  }
  // An alerted key goes to the window alone. With Enter alerted, for instance, neither the default
  // button nor a focused list gets it.
  if (w_.alerts(code)) {
    w_.post(Event{EventKind::AlertKey, 0, code});
    return;
  }
  Control* f = w_.find(w_.focus());
  if (const int n = w_.mnemonic(code)) {  // Alt and the letter a caption marks: as a click on it
    // A caption key does not move the focus, so the typed text is accepted here, before the
    // button's event is handled.
    if (f && f->isEditor() && f->edited) w_.post(Event{EventKind::Accepted, f->number, code});
    activate(n, code);
    return;
  }
  switch (code) {
    case key::Tab: focus(w_.nextFocus(w_.focus())); return;
    case key::Tab | key::Shift: focus(w_.nextFocus(w_.focus(), true)); return;
    case key::Esc: closeBox(); return;
    case key::Enter: {
      // A focused button or list takes Enter ahead of the default button.
      if (f && (f->kind == Kind::Button || f->kind == Kind::List)) {
        if (f->kind == Kind::List) w_.post(Event{EventKind::Accepted, f->number, key::Enter});
        else activate(f->number, key::Enter);
        return;
      }
      Control* d = nullptr;
      for (auto& c : w_.controls())
        if (c.kind == Kind::Button && c.isDefault && w_.active(c)) d = &c;
      if (!d) {
        // Without a default button Enter moves on as Tab does.
        focus(w_.nextFocus(w_.focus()));
        return;
      }
      if (f && f->isEditor() && f->edited) w_.post(Event{EventKind::Accepted, f->number, key::Enter});
      activate(d->number, key::Enter);
      return;
    }
    case key::Space:
      if (f && (f->kind == Kind::Button || f->kind == Kind::Check || f->kind == Kind::Radio)) {
        activate(f->number, key::Space);
        return;
      }
      break;
    default: break;
  }
  if (f && f->kind == Kind::Spin && (code == key::Up || code == key::Down)) {
    // With a value of 10 and a step of 5, Up asks for 15 and Down for 5.
    spinTo(f->number, f->value + (code == key::Up ? f->step : -f->step));
    return;
  }
  if (f && (f->kind == Kind::List || f->kind == Kind::DropList) && f->list) {
    int rows = static_cast<int>(f->list->rows.size()), sel = f->list->selected;
    // -2 marks a key that does not move the selection; -1 cannot serve, since it means no selected
    // row.
    int to = -2;
    if (code == key::Down) to = sel + 1;
    else if (code == key::Up) to = sel - 1;
    else if (code == key::Home) to = 0;
    else if (code == key::End) to = rows - 1;
    else if (code == key::PageDown) to = std::min(rows - 1, sel + 10);
    else if (code == key::PageUp) to = std::max(0, sel - 10);
    if (to != -2) {
      // With 12 rows, a page down from row 5 gives min(11, 15) = 11, and Down on row 11 is clamped
      // back to 11. For an empty list the result is 0, which choose() refuses.
      choose(f->number, std::clamp(to, 0, std::max(0, rows - 1)));
      return;
    }
    // Other keys are handed to the list's handler unchanged, modifiers included.
    w_.post(Event{EventKind::Key, f->number, code});
  }
}

// Only asks for the close: the window stays open until the request is handled, so a handler can
// still refuse.
void Input::closeBox() { w_.post(EventKind::CloseRequest); }

}  // namespace platform::ui
