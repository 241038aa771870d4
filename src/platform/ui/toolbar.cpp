/*
 * Turns button presses and alerted keys into actions on one browse list, and keeps the buttons'
 * enabled state in step with it. target() picks the list, can() decides what it allows, and both
 * update() and act() go through these two. Moves are sent through the window's Input, as if the
 * user had chosen the row, while the editing actions press the list's own buttons. The toolbar is
 * registered as a handler of its window from construction to destruction, so the window object
 * must outlive it.
 */
#include "platform/ui/toolbar.h"

#include <algorithm>

namespace platform::ui {

namespace {

struct ToolLook {
  const char* icon;
  const char* tip;
};
// Indexed by the numeric value of Tool, so the entries must stay in the order of that enum.
constexpr ToolLook kLooks[kToolCount] = {
    {"~TBFIRST.ICO", "Premier"},  {"~TBPGUP.ICO", "Page précédente"}, {"~TBUP.ICO", "Précédent"},
    {"~TBDOWN.ICO", "Suivant"},   {"~TBPGDN.ICO", "Page suivante"},   {"~TBLAST.ICO", "Dernier"},
    {"~TBINSERT.ICO", "Ajouter"}, {"~TBCHANGE.ICO", "Modifier"},      {"~TBDELETE.ICO", "Supprimer"},
    {"~TBSELECT.ICO", "Choisir"},
};
constexpr int kPage = 10;

}  // namespace

Toolbar::Toolbar(ProcedureWindow& owner, int control, Rect r, int firstButton)
    : owner_(owner), control_(control), first_(firstButton) {
  Window& w = owner_.window();
  w.create(toolbar(control_, r));
  for (int i = 0; i < kToolCount; ++i) {
    // Square buttons side by side: with r.x = 4 and r.h = 20, button 3 starts at x = 64. Creating
    // a control replaces one of the same number, so the ten numbers from first_ on must be free.
    Rect b{r.x + i * r.h, r.y, r.h, r.h};
    w.create(toolButton(first_ + i, control_, b, kLooks[i].icon, kLooks[i].tip));
  }
  owner_.addHandler(*this);
  update();
}

Toolbar::~Toolbar() { owner_.removeHandler(*this); }

void Toolbar::addTarget(BrowseList& list) {
  targets_.push_back(&list);
  // After its lists among the window's handlers, so that it sees what an event did to them.
  owner_.removeHandler(*this);
  owner_.addHandler(*this);
  update();
}

BrowseList* Toolbar::target() {
  Window& w = owner_.window();
  auto shown = [&](BrowseList* l) {
    const Control* c = w.find(l->control());
    return c && w.active(*c);
  };
  // current_ is kept while its list is hidden or disabled, so that list becomes the target again
  // once it is active.
  for (BrowseList* l : targets_)
    if (l->control() == current_ && shown(l)) return l;
  auto it = std::find_if(targets_.begin(), targets_.end(), shown);
  return it == targets_.end() ? nullptr : *it;
}

bool Toolbar::can(BrowseList& l, Tool t) const {
  switch (t) {
    case Tool::First:
    case Tool::PageUp:
    case Tool::Up: return l.count() > 0 && l.selected() > 0;
    case Tool::Down:
    case Tool::PageDown:
    case Tool::Last: return l.count() > 0 && l.selected() < l.count() - 1;
    case Tool::Insert: return l.canInsert();
    case Tool::Change: return l.canChange();
    case Tool::Delete: return l.canDelete();
    case Tool::Select: return l.canSelect();
  }
  return false;
}

void Toolbar::update() {
  BrowseList* l = target();
  Window& w = owner_.window();
  for (int i = 0; i < kToolCount; ++i) {
    bool off = !l || !can(*l, static_cast<Tool>(i));
    Control& b = w.at(first_ + i);
    // The revision moves only on a real change, so calling update() after each event costs no
    // needless repaint.
    if (b.disabled != off) {
      b.disabled = off;
      ++w.revision;
    }
  }
}

void Toolbar::act(Tool t) {
  BrowseList* l = target();
  // Keys reach this point without passing a button, so the disabled state alone would not stop
  // them.
  if (!l || !can(*l, t)) return;
  Input& in = owner_.window().input();
  int n = l->control(), last = l->count() - 1, sel = l->selected();
  switch (t) {
    case Tool::First: in.choose(n, 0); break;
    // From row 3 a page up gives max(0, -7) = 0. With 15 rows, a page down from row 12 gives
    // min(14, 22) = 14.
    case Tool::PageUp: in.choose(n, std::max(0, sel - kPage)); break;
    case Tool::Up: in.choose(n, sel - 1); break;
    case Tool::Down: in.choose(n, sel + 1); break;
    case Tool::PageDown: in.choose(n, std::min(last, sel + kPage)); break;
    case Tool::Last: in.choose(n, last); break;
    case Tool::Insert: l->pressInsert(); break;
    case Tool::Change: l->pressChange(); break;
    case Tool::Delete: l->pressDelete(); break;
    case Tool::Select: l->pressSelect(); break;
  }
  current_ = n;
  update();
}

Level Toolbar::takeEvent(const Event& e) {
  if (e.kind == EventKind::AlertKey) {
    switch (e.key) {
      case key::Insert: act(Tool::Insert); break;
      case key::Enter | key::Ctrl: act(Tool::Change); break;
      case key::Delete: act(Tool::Delete); break;
      default: break;
    }
    return Level::Continue;
  }
  if (e.kind == EventKind::Selected)
    for (BrowseList* l : targets_)
      if (l->control() == e.control) current_ = e.control;
  if (e.kind == EventKind::Accepted && e.control >= first_ && e.control < first_ + kToolCount) {
    // With first_ = 100, control 107 is Tool 7, Change.
    act(static_cast<Tool>(e.control - first_));
    return Level::Continue;
  }
  update();
  return Level::Continue;
}

}  // namespace platform::ui
