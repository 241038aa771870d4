/*
 * Plays a text script in place of a user, against windows that exist only in memory. script() and
 * then() queue lines in lines_, and next_ marks the one to play next. waitInput() and poll() play
 * lines until the window has an event pending, while message(), fileDialog() and fontDialog() take
 * their answers from the same queue. The lines must therefore stand in the order in which windows
 * and dialogs ask for them. A line that does not fit throws ScriptFailure, and describe() gives
 * the text of the window for that error and for the log.
 */
#include "platform/ui/headless/headless.h"

#include <algorithm>
#include <cstdlib>
#include <cstdio>
#include <sstream>

#include "platform/core/calendar.h"
#include "platform/core/text.h"

namespace platform::ui::headless {

namespace {

// A quote opens a quoted word only at the start of a word; elsewhere it is an ordinary character.
// So set Nom "a b" gives three words, and "" gives an empty word that still counts as an argument.
std::vector<std::string> split(std::string_view line) {
  std::vector<std::string> words;
  size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
    if (i >= line.size()) break;
    std::string w;
    if (line[i] == '"') {
      ++i;
      while (i < line.size() && line[i] != '"') {
        // Drops the backslash and takes the next character as it is, so an escaped quote does not
        // end the word.
        if (line[i] == '\\' && i + 1 < line.size()) ++i;
        w += line[i++];
      }
      // Steps over the closing quote. When the quote is never closed, i goes past the end, which
      // the size tests of the loops accept.
      ++i;
    } else {
      while (i < line.size() && line[i] != ' ' && line[i] != '\t') w += line[i++];
    }
    words.push_back(std::move(w));
  }
  return words;
}

// Joins the words with one blank each, so runs of blanks survive only inside quotes. Gives an
// empty text when from is past the last word, which is how callers see that the optional text was
// left out.
std::string rest(const std::vector<std::string>& words, size_t from) {
  std::string r;
  for (size_t i = from; i < words.size(); ++i) {
    if (i > from) r += ' ';
    r += words[i];
  }
  return r;
}

std::string quoted(std::string_view s) { return "\"" + std::string(s) + "\""; }

std::string hex(Color c) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "0x%06X", static_cast<unsigned>(c));
  return buf;
}

// Ignores '&', outer blanks and whatever upperName evens out, so a script can write a caption
// without its '&' marks.
bool sameCaption(std::string_view a, std::string_view b) {
  std::string x, y;
  for (char c : a)
    if (c != '&') x += c;
  for (char c : b)
    if (c != '&') y += c;
  return upperName(core::trim(x)) == upperName(core::trim(y));
}

// Keeps a control on one line of describe(). Each character is replaced on its own, so a "\r\n"
// pair becomes "||".
std::string oneLine(std::string s) {
  for (char& c : s)
    if (c == '\n' || c == '\r') c = '|';
  return s;
}

// What a control shows, for `expect`.
std::string shownValue(const Window& w, const Control& c) {
  switch (c.kind) {
    case Kind::Check: return c.value ? "1" : "0";
    // For options and sheets the value leads to another control, whose text is what counts as
    // shown; the result is empty when there is no such control.
    case Kind::Option: {
      const Control* r = w.find(c.value);
      return r ? r->text : std::string();
    }
    case Kind::Sheet: {
      const Control* t = w.find(c.value);
      return t ? t->text : std::string();
    }
    case Kind::Progress: return std::to_string(c.value);
    case Kind::List:
    case Kind::DropList: {
      // The order matters: a combo shows its own text whatever row is selected, a list being
      // edited shows the cell with the caret, and otherwise the first cell of the current row
      // counts. No list, no current row or a row without cells gives an empty text.
      if (c.combo) return c.text;
      if (c.list && c.list->editing()) return c.list->edit.texts[static_cast<size_t>(c.list->edit.column)];
      const Row* r = c.list ? c.list->current() : nullptr;
      return r && !r->cells.empty() ? std::string(core::trim(r->cells[0].text)) : std::string();
    }
    default: return c.text;
  }
}

}  // namespace

// What an editor's text may show outside the editor: nothing of a password, the last four
// digits of a card number.
static std::string outsideText(const Control& c, const std::string& text) {
  // Four stars whatever the length, so the output tells only whether something was typed.
  if (c.password) return std::string(core::charCount(text) ? 4 : 0, '*');
  if (c.lastFourOnly) return core::lastFourDigits(text);
  return text;
}

// Builds the text from the model alone and changes nothing, so it can be called at any moment,
// even while a failure is being reported.
std::string describe(const Window& w) {
  std::ostringstream o;
  o << "[" << w.name() << "]";
  if (!w.caption.empty()) o << " " << quoted(w.caption);
  o << "\n";
  for (const auto& c : w.controls()) {
    // Tabs are listed even when not shown, with "hidden" added further down, because the tab
    // action accepts them in that state.
    if (!w.shown(c) && c.kind != Kind::Tab) continue;
    if (c.kind == Kind::Region && c.tooltip.empty()) continue;
    if (c.kind == Kind::Toolbar) continue;  // its buttons are listed with their tips
    // A text control without text still matters when it has a background colour, so only those
    // with neither are left out.
    if (c.kind == Kind::Text && c.text.empty() && c.background == kDefaultColor) continue;
    o << "  #" << c.number << " " << kindName(c.kind);
    if (!c.name.empty()) o << " " << c.name;
    switch (c.kind) {
      case Kind::Entry:
      case Kind::Spin:
      case Kind::TextBox: o << " " << quoted(outsideText(c, oneLine(c.text))); break;
      case Kind::Check:
        if (!c.text.empty()) o << " " << quoted(c.text);
        o << (c.value ? " [x]" : " [ ]");
        break;
      case Kind::Option:
      case Kind::Sheet:
        if (!c.text.empty()) o << " " << quoted(c.text);
        o << " = " << quoted(shownValue(w, c));
        break;
      case Kind::Progress: o << " " << c.value << "%"; break;
      default:
        if (!c.text.empty()) o << " " << quoted(oneLine(c.text));
        break;
    }
    if (c.kind == Kind::ToolButton) o << " " << quoted(c.tooltip);
    else if (!c.icon.empty()) o << " icon=" << c.icon;
    if (c.disabled) o << " disabled";
    if (c.readOnly) o << " read-only";
    if (c.kind == Kind::Tab && !w.shown(c)) o << " hidden";
    if (c.background != kDefaultColor) o << " bg=" << hex(c.background);
    // The colour of the font wins over textColor when both are set.
    if (c.textColor != kDefaultColor || c.font.color != kDefaultColor)
      o << " fg=" << hex(c.font.color != kDefaultColor ? c.font.color : c.textColor);
    if (c.fill != kDefaultColor) o << " fill=" << hex(c.fill);
    if (c.font.weight >= 600) o << " bold";
    if (c.font.italic) o << " italic";
    if (w.focus() == c.number) o << " (focus)";
    o << "\n";
    if ((c.kind == Kind::List || c.kind == Kind::DropList) && c.list) {
      const ListData& d = *c.list;
      for (size_t i = 0; i < d.rows.size(); ++i) {
        o << "    " << (static_cast<int>(i) == d.selected ? ">" : " ");
        // The edited row is printed from edit.texts, which holds what has been typed so far, and
        // not from the cells of the row.
        if (static_cast<int>(i) == d.edit.row) {  // the row edited in place: [cell], {cell with the caret}
          for (size_t k = 0; k < d.edit.texts.size(); ++k) {
            bool editable = k < d.columns.size() && d.columns[k].edit != CellKind::ReadOnly;
            const std::string& t = d.edit.texts[k];
            o << " | "
              << (static_cast<int>(k) == d.edit.column ? "{" + t + "}"
                  : editable                           ? "[" + t + "]"
                                                       : t);
          }
        } else {
          for (const auto& cell : d.rows[i].cells) o << " | " << core::trim(cell.text);
        }
        o << " |\n";
      }
    }
  }
  return o.str();
}

// Blank lines and comments are counted but not queued, so the numbers in failures match the text
// of the script. A queued line has at least one word, which play() and the dialogs rely on when
// they read words[0].
void HeadlessBackend::script(std::string_view text) {
  size_t start = 0;
  while (start <= text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view raw = text.substr(start, end - start);
    ++lastNumber_;
    std::string_view t = core::trim(raw);
    if (!t.empty() && t[0] != '#') lines_.push_back({lastNumber_, split(t), nullptr});
    // Ends the loop after a last line without a newline; start would otherwise move past the end
    // of the text.
    if (end == text.size()) break;
    start = end + 1;
  }
}

void HeadlessBackend::then(std::function<void(Window&)> fn) {
  // Takes a line number like a written line. The word "then" lets code that looks at words[0]
  // treat this step like the others.
  lines_.push_back({++lastNumber_, {"then"}, std::move(fn)});
}

int HeadlessBackend::beeps(Sound s) const {
  // Looks the sound up with find, since operator[] would add an entry and cannot be used in a
  // const method.
  auto it = beeps_.find(s);
  return it == beeps_.end() ? 0 : it->second;
}

// A window description goes into the log as one entry of several lines. The newline is added only
// where the text lacks one, and the flush makes the output visible before a later failure stops
// the run.
void HeadlessBackend::note(const std::string& s) {
  log_.push_back(s);
  if (out_) *out_ << s << (s.empty() || s.back() != '\n' ? "\n" : "") << std::flush;
}

// Never returns, and callers depend on it: control() dereferences its pointer right after the null
// test. Number 0 stands for the end of the script and leaves out the "line N" prefix.
void HeadlessBackend::fail(const Line& l, const std::string& why, const Window* w) const {
  std::string msg = l.number ? "line " + std::to_string(l.number) + ": " + why : why;
  if (w) msg += "\non screen:\n" + describe(*w);
  throw ScriptFailure(l.number, msg);
}

void HeadlessBackend::openWindow(Window& w) {
  opened_.push_back(w.name());
  // Marks the window as not yet printed. The printing waits until it first asks for input, when
  // its controls can have their values.
  described_[&w] = false;
}

void HeadlessBackend::closeWindow(Window& w) {
  // The map is keyed by address, so the entry must not outlive the window.
  described_.erase(&w);
  note("closed " + w.name());
}

void HeadlessBackend::waitInput(Window& w) {
  if (!described_[&w]) {
    described_[&w] = true;
    note(describe(w));
  }
  // Lines that post no event, such as expect, show or clock, leave the window without anything
  // pending, so the loop goes straight on to the next line. The script must not run out before an
  // event comes.
  while (!w.pending()) {
    if (next_ >= lines_.size())
      fail(Line{0, {}, nullptr}, "the script ended while " + w.name() + " waits for input", &w);
    // next_ moves on before the line is played: drop inserts its follow-up line at next_, and a
    // dialog opened by a then step must find its answer there.
    const Line& l = lines_[next_++];
    play(l, w);
  }
}

// Unlike waitInput(), this plays nothing unless the next line is "window" with this window's name,
// and the end of the script is no failure. Otherwise the queue is left untouched for whichever
// window or dialog asks next.
void HeadlessBackend::poll(Window& w) {
  if (next_ >= lines_.size()) return;
  const Line* l = &lines_[next_];
  if (l->code || l->words.size() < 2 || l->words[0] != "window" || l->words[1] != w.name()) return;
  ++next_;
  while (!w.pending() && next_ < lines_.size()) {
    // The pointer is taken again on each turn, because playing a line can insert into lines_ and
    // move its elements.
    l = &lines_[next_];
    // The next "window" line may be meant for another window, so it stays in the queue.
    if (!l->code && !l->words.empty() && l->words[0] == "window") break;
    ++next_;
    play(*l, w);
  }
}

// Finds the control named by the given word or fails the line. The tab and expect actions pass
// false for mustBeActive, so they also reach hidden or disabled controls.
Control& HeadlessBackend::control(const Line& l, Window& w, size_t word, bool mustBeActive) {
  if (l.words.size() <= word) fail(l, "a control is missing after " + l.words[0], &w);
  Control* c = w.find(l.words[word]);
  if (!c) fail(l, "no control " + quoted(l.words[word]) + " in " + w.name(), &w);
  if (mustBeActive && !w.active(*c))
    fail(l, "control " + quoted(l.words[word]) + " is hidden or disabled", &w);
  return *c;
}

int HeadlessBackend::number(const Line& l, size_t word, const Window* w) const {
  if (l.words.size() <= word) fail(l, "a number is missing", w);
  const std::string& s = l.words[word];
  try {
    size_t used = 0;
    int v = std::stoi(s, &used);
    // The whole word must be used up: "12px" stops after two characters of four and is refused.
    if (used == s.size()) return v;
  } catch (...) {}
  // Stands outside the try block, because catch (...) would swallow the ScriptFailure. Values too
  // large for an int end here as well.
  fail(l, "not a number: " + quoted(s), w);
}

// Turns one line into input or events for the window, or into a check. Handling the events is left
// to the window once the caller's loop ends.
void HeadlessBackend::play(const Line& l, Window& w) {
  if (l.code) {
    l.code(w);
    return;
  }
  const std::string& verb = l.words[0];
  Input& in = w.input();
  auto button = [&](size_t word) {
    // Any word other than "right", or none, means the left button.
    return l.words.size() > word && l.words[word] == "right" ? key::MouseRight : key::MouseLeft;
  };
  if (verb == "window") {
    if (l.words.size() < 2) fail(l, "window needs a name", &w);
    if (l.words[1] != w.name())
      fail(l, "expected window " + l.words[1] + ", but " + w.name() + " waits for input", &w);
  } else if (verb == "press") {
    in.clickControl(control(l, w, 1).number);
  } else if (verb == "rightclick") {
    in.clickControl(control(l, w, 1).number, key::MouseRight);
  } else if (verb == "dblclick") {
    in.doubleClickControl(control(l, w, 1).number);
  } else if (verb == "set" || verb == "type") {
    Control& c = control(l, w, 1);
    std::string text = rest(l.words, 2);
    // A plain drop list has no text to type into, so the text picks the first row whose value or
    // first cell matches. It returns at once, and no Accepted event follows as it does for an
    // editor.
    if (c.kind == Kind::DropList && !c.combo) {
      if (!c.list) fail(l, "drop list without rows", &w);
      for (size_t i = 0; i < c.list->rows.size(); ++i) {
        const Row& r = c.list->rows[i];
        if (sameCaption(r.value, text) || (!r.cells.empty() && sameCaption(r.cells[0].text, text))) {
          in.choose(c.number, static_cast<int>(i));
          return;
        }
      }
      fail(l, "no row " + quoted(text) + " in " + quoted(l.words[1]), &w);
    }
    if (!c.isEditor()) fail(l, quoted(l.words[1]) + " is a " + kindName(c.kind) + ", not an entry", &w);
    if (c.readOnly) fail(l, quoted(l.words[1]) + " is read-only", &w);
    in.type(c.number, text);
    // The only difference between set and type: set also reports the entry as accepted, as if left
    // with Tab.
    if (verb == "set") w.post(Event{EventKind::Accepted, c.number, key::Tab});
  } else if (verb == "accept") {
    w.post(Event{EventKind::Accepted, control(l, w, 1).number, key::Tab});
  } else if (verb == "focus") {
    in.focus(control(l, w, 1).number);
  } else if (verb == "choose") {
    Control& c = control(l, w, 1);
    if (!c.list) fail(l, quoted(l.words[1]) + " has no rows", &w);
    std::string what = rest(l.words, 2);
    int row = -1;
    for (size_t i = 0; i < c.list->rows.size() && row < 0; ++i)
      for (const auto& cell : c.list->rows[i].cells)
        if (core::trim(cell.text) == what) row = static_cast<int>(i);
    if (row < 0) {
      int n = number(l, 2, &w);
      if (n < 1 || n > static_cast<int>(c.list->rows.size()))
        fail(l,
             "no row " + what + " in " + quoted(l.words[1]) + " (" + std::to_string(c.list->rows.size()) +
                 " rows)",
             &w);
      row = n - 1;
    }
    in.choose(c.number, row);
  } else if (verb == "spin") {
    in.spinTo(control(l, w, 1).number, number(l, 2, &w));
  } else if (verb == "tab") {
    Control& c = control(l, w, 1, false);
    if (c.kind != Kind::Tab) fail(l, quoted(l.words[1]) + " is not a tab", &w);
    // A sheet without headers offers nothing to click, so the script may not switch its tabs
    // either.
    if (const Control* s = w.find(c.parent); s && s->headerless)
      fail(l, "the sheet of " + quoted(l.words[1]) + " shows no tab headers", &w);
    in.activate(c.number, key::MouseLeft);
  } else if (verb == "drop") {
    Control& c = control(l, w, 1);
    if (c.kind != Kind::DropList) fail(l, quoted(l.words[1]) + " is not a drop list", &w);
    in.dropDown(c.number);
    if (l.words.size() > 2) {  // the row is chosen once the list has shown its rows again
      // The follow-up line keeps the number of the drop line, so a failure points to the line in
      // the script. It is built completely before the insertion, which can move the elements of
      // lines_ and leave l invalid.
      Line follow{l.number, {"choose", l.words[1]}, nullptr};
      follow.words.insert(follow.words.end(), l.words.begin() + 2, l.words.end());
      lines_.insert(lines_.begin() + static_cast<long>(next_), std::move(follow));
    }
  } else if (verb == "edit") {
    Control& c = control(l, w, 1);
    if (!c.list || !c.list->editing()) fail(l, "no row of " + quoted(l.words[1]) + " is being edited", &w);
    if (l.words.size() < 3) fail(l, "edit LIST COLUMN TEXT", &w);
    const ListData& d = *c.list;
    int col = -1;
    // Headings are tried before numbers, so a heading made of digits wins over the column at that
    // position.
    for (size_t k = 0; k < d.columns.size() && col < 0; ++k)
      if (sameCaption(d.columns[k].heading, l.words[2])) col = static_cast<int>(k);
    if (col < 0) {
      // Script columns count from 1, so 3 becomes index 2, and 0 becomes -1 and is refused.
      col = number(l, 2, &w) - 1;
      if (col < 0 || col >= static_cast<int>(d.columns.size()))
        fail(l, "no column " + quoted(l.words[2]), &w);
    }
    const Column& column = d.columns[static_cast<size_t>(col)];
    std::string text = rest(l.words, 3);
    if (column.edit == CellKind::ReadOnly) fail(l, "column " + quoted(l.words[2]) + " is read-only", &w);
    // A drop-down cell takes only one of its choices, compared like captions; other editable cells
    // take any text.
    if (column.edit == CellKind::Drop &&
        std::none_of(column.choices.begin(), column.choices.end(),
                     [&](const std::string& e) { return sameCaption(e, text); }))
      fail(l, "the drop-down cell " + quoted(l.words[2]) + " offers no " + quoted(text), &w);
    in.editCell(c.number, col, text);
  } else if (verb == "toolbar") {
    if (l.words.size() < 2) fail(l, "toolbar needs the button's tip", &w);
    // The tip is the whole rest of the line, so a tip of several words needs no quotes.
    std::string tip = rest(l.words, 1);
    Control* b = nullptr;
    for (auto& c : w.controls())
      if (c.kind == Kind::ToolButton && sameCaption(c.tooltip, tip)) b = &c;
    if (!b) fail(l, "no toolbar button " + quoted(tip), &w);
    if (!w.active(*b)) fail(l, "toolbar button " + quoted(tip) + " is disabled", &w);
    in.clickControl(b->number);
  } else if (verb == "key") {
    int k = l.words.size() > 1 ? key::parse(l.words[1]) : 0;
    if (!k) fail(l, "unknown key " + (l.words.size() > 1 ? quoted(l.words[1]) : std::string()), &w);
    in.key(k);
  } else if (verb == "mouse") {
    if (l.words.size() < 4) fail(l, "mouse down|move|up X Y", &w);
    int x = number(l, 2, &w), y = number(l, 3, &w);
    if (l.words[1] == "down") in.press(x, y, button(4));
    else if (l.words[1] == "up") in.release(x, y, button(4));
    else if (l.words[1] == "move") in.move(x, y);
    else fail(l, "mouse down|move|up X Y", &w);
  } else if (verb == "click") {
    in.click(number(l, 1, &w), number(l, 2, &w), button(3));
  } else if (verb == "drag") {
    int x1 = number(l, 1, &w), y1 = number(l, 2, &w), x2 = number(l, 3, &w), y2 = number(l, 4, &w);
    int steps = l.words.size() > 5 ? number(l, 5, &w) : 1;
    in.press(x1, y1);
    // Multiplying before dividing keeps the path even and ends it exactly on the target: from 0 to
    // 10 in 3 steps the moves go to 3, 6 and 10. With 0 steps there is no move between press and
    // release.
    for (int i = 1; i <= steps; ++i) in.move(x1 + (x2 - x1) * i / steps, y1 + (y2 - y1) * i / steps);
    in.release(x2, y2);
  } else if (verb == "close") {
    in.closeBox();
  } else if (verb == "tick") {
    int n = l.words.size() > 1 ? number(l, 1, &w) : 1;
    // The ticks are all posted at once, before the window handles the first.
    for (int i = 0; i < n; ++i) w.post(EventKind::Timer);
  } else if (verb == "clock") {
    if (!clock_) fail(l, "no clock to move", &w);
    if (l.words.size() < 2) fail(l, "clock DATE [TIME] or clock +SECONDS", &w);
    if (l.words[1][0] == '+') {
      // The clock advances in hundredths of a second: "+30" is read as 30 and moves it by 3000.
      clock_->advance(100LL * number(l, 1, &w));
      return;
    }
    auto day = core::parseDay(l.words[1]);
    // Without a time the clock keeps its present time of day and only the date changes.
    auto time =
        l.words.size() > 2 ? core::parseTime(l.words[2]) : std::optional<core::TimeValue>(clock_->now());
    if (!day || !*day || !time) fail(l, "clock DATE [TIME]: " + rest(l.words, 1), &w);
    clock_->set(*day, *time);
  } else if (verb == "expect") {
    // The word "caption" is taken before any control is looked up, so a control of that name has
    // to be reached another way, such as by its number.
    if (l.words.size() >= 2 && l.words[1] == "caption") {
      if (w.caption != rest(l.words, 2))
        fail(l, "caption is " + quoted(w.caption) + ", not " + quoted(rest(l.words, 2)), &w);
      return;
    }
    Control& c = control(l, w, 1, false);
    std::string want = rest(l.words, 2), got = shownValue(w, c);
    // Trailing blanks are ignored on both sides, while leading ones count. The comparison uses the
    // real values; only the failure text goes through outsideText().
    if (core::trimRight(got) != core::trimRight(want))
      fail(l,
           quoted(l.words[1]) + " shows " + quoted(outsideText(c, got)) + ", not " +
               quoted(outsideText(c, want)),
           &w);
  } else if (verb == "show") {
    note(describe(w));
  } else if (verb == "message" || verb == "file" || verb == "font") {
    // These lines are taken from the queue by the dialog methods. One that gets here was written
    // for a box that did not open.
    fail(l, "no " + verb + " box is on screen", &w);
  } else {
    fail(l, "unknown action " + quoted(verb), &w);
  }
}

// Returns the number of the button from 1, or 0 when the box is closed without one. The next line
// must already be the answer; no line is skipped to find it.
int HeadlessBackend::message(const Message& m) {
  std::string shown = "message";
  if (!m.title.empty()) shown += " [" + m.title + "]";
  shown += " " + quoted(m.text);
  for (const auto& b : m.buttons) shown += " <" + b + ">";
  note(shown);
  Line end{0, {}, nullptr};
  if (next_ >= lines_.size())
    fail(end, "the script ended while a message box is on screen: " + quoted(m.text), nullptr);
  const Line& l = lines_[next_];
  if (l.code || l.words[0] != "message")
    fail(l,
         "a message box is on screen: " + quoted(m.text) +
             "; the script says: " + (l.code ? "then" : rest(l.words, 0)),
         nullptr);
  ++next_;
  int answer = -1;
  if (l.words.size() < 2) fail(l, "message needs the button to press", nullptr);
  const std::string& b = l.words[1];
  if (b == "close" || b == "0") answer = 0;
  // The test on answer stops the search at the first match and also skips it when "close" or "0"
  // has already set 0.
  for (size_t i = 0; i < m.buttons.size() && answer < 0; ++i)
    if (sameCaption(m.buttons[i], b) || b == std::to_string(i + 1)) answer = static_cast<int>(i) + 1;
  if (answer < 0) fail(l, "the message box has no button " + quoted(b) + ": " + shown, nullptr);
  std::string want = rest(l.words, 2);
  if (!want.empty()) {
    // A '|' in the message is also tried as a blank, so the wanted text can run across it: "Save
    // now" is found in "Save|now?".
    std::string flat = m.text;
    for (char& c : flat)
      if (c == '|') c = ' ';
    if (m.text.find(want) == std::string::npos && flat.find(want) == std::string::npos)
      fail(l, "the message box says " + quoted(m.text) + ", not " + quoted(want), nullptr);
  }
  // Reached only after every check has passed, so messages() holds answered boxes only.
  messages_.push_back({m, answer});
  note("  -> " + (answer ? m.buttons[static_cast<size_t>(answer - 1)] : std::string("closed")));
  return answer;
}

void HeadlessBackend::beep(Sound s) {
  ++beeps_[s];
  // Indexed by the value of the sound, so the names must keep the order of the Sound values, and a
  // new sound needs its name here.
  static const char* const kNames[] = {"beep", "sound exclamation", "sound information", "sound question",
                                       "sound error"};
  note(kNames[static_cast<int>(s)]);
}

std::optional<std::string> HeadlessBackend::fileDialog(const FileDialogRequest& request) {
  note("file dialog " + quoted(request.title));
  Line end{0, {}, nullptr};
  if (next_ >= lines_.size()) fail(end, "the script ended while a file dialog is on screen", nullptr);
  const Line& l = lines_[next_];
  if (l.code || l.words[0] != "file")
    fail(l, "a file dialog is on screen; the script says: " + rest(l.words, 0), nullptr);
  ++next_;
  // A line with nothing after "file" cancels too. A path given without quotes is joined again with
  // single blanks.
  if (l.words.size() < 2 || l.words[1] == "cancel") return std::nullopt;
  return rest(l.words, 1);
}

std::optional<Font> HeadlessBackend::fontDialog(const std::string& title, const Font& initial) {
  note("font dialog " + quoted(title) + " on " + quoted(initial.face) + " " + std::to_string(initial.size));
  Line end{0, {}, nullptr};
  if (next_ >= lines_.size()) fail(end, "the script ended while a font dialog is on screen", nullptr);
  const Line& l = lines_[next_];
  if (l.code || l.words[0] != "font")
    fail(l, "a font dialog is on screen; the script says: " + rest(l.words, 0), nullptr);
  ++next_;
  if (l.words.size() < 2 || l.words[1] == "cancel") return std::nullopt;
  if (l.words.size() < 3) fail(l, "font needs a face and a size", nullptr);
  // Starts from the initial font, so everything except face and size is kept.
  Font f = initial;
  const std::string& size = l.words.back();
  // The last word is the size and the words between make up the face: "font Times New Roman 12"
  // gives "Times New Roman" at 12. atoi gives 0 for a word that does not begin with a number,
  // which the next test refuses.
  f.size = std::atoi(size.c_str());
  if (f.size <= 0) fail(l, "font size " + quoted(size) + " is no number", nullptr);
  f.face.clear();
  for (size_t i = 1; i + 1 < l.words.size(); ++i) f.face += (i > 1 ? " " : "") + l.words[i];
  return f;
}

}  // namespace platform::ui::headless
