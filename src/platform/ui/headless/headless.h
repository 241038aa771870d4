#pragma once
// The headless backend: windows exist only in the model, and the user's actions come from a
// script, one action per line. The same scripts drive the tests and tools/hotel-play.
//
// Script lines (words separated by blanks; "double quotes" hold blanks, \" a quote):
//   window NAME            the window waiting for input must be NAME (procedure name)
//   press CTRL             left click on a control       rightclick CTRL   dblclick CTRL
//   set CTRL TEXT          type into an editor (or a drop combo) and accept it; on a drop
//                          list, choose the row of that value or caption
//   type CTRL TEXT         type without accepting        accept CTRL       focus CTRL
//   choose CTRL ROW        highlight row ROW (from 1) of a list, or the row showing ROW
//   spin CTRL N            a spin box's arrows to N       tab CTRL          choose a sheet's tab
//   drop CTRL [ROW]        open a drop list or combo (it reads its rows again), then choose ROW
//   edit LIST COLUMN TEXT  type TEXT into a cell of the row edited in place (COLUMN: heading or
//                          number from 1), or choose TEXT in a drop-down cell
//   toolbar TIP            press the toolbar button with that tip ("Ajouter", "Suivant"...)
//   key KEY                Esc, Enter, Tab, PgUp, PgDn, Up, Down, Left, Right, F1, Ctrl+A, a,
//                          Insert, Delete, Ctrl+Enter (an alerted key raises AlertKey; a row
//                          edited in place takes every key)
//   mouse down|move|up X Y [right]     click X Y [right]     drag X1 Y1 X2 Y2 [STEPS]
//   close                  the window's close box
//   tick [N]               N ticks of the window's timer
//   clock DATE [TIME]      the fixed clock (dd/mm/yyyy or yyyy-mm-dd, hh:mm[:ss]); clock +SECONDS
//   message BUTTON [TEXT]  answer the message box on screen (button caption or number; 0 or
//                          "close" closes it without a button); TEXT must be part of its text
//   file PATH | file cancel            answer the file dialog on screen
//   expect CTRL TEXT       the control shows TEXT (checks, options, spins: their value)
//   expect caption TEXT    the window's caption
//   show                   print the window
// CTRL is a control's name ("Continuer" or "?Continuer"), "#number", the variable it shows, or
// a button's caption. Positions are in the window's layout units. Lines starting with "#" are
// comments. A line that does not fit what is on screen stops the run with ScriptFailure.

#include <functional>
#include <map>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/core/clock.h"
#include "platform/ui/backend.h"
#include "platform/ui/window.h"

namespace platform::ui::headless {

struct ScriptFailure : std::runtime_error {
  ScriptFailure(int line, const std::string& what) : std::runtime_error(what), line(line) {}
  int line;  // 0 when the script had ended
};

// A window as text: caption, then one line per shown control.
std::string describe(const Window& w);

class HeadlessBackend : public Backend {
 public:
  // `clock`, when given, is the one `clock` lines move.
  explicit HeadlessBackend(core::FixedClock* clock = nullptr) : clock_(clock) {}

  // Adds script lines (numbered on from the ones already given).
  void script(std::string_view text);
  // Adds a step that runs code against the window waiting for input.
  void then(std::function<void(Window&)> fn);
  // Whether every line has been played.
  bool done() const { return next_ >= lines_.size(); }
  int lineNumber() const { return next_ < lines_.size() ? lines_[next_].number : 0; }

  // Prints what happens (windows shown, messages, sounds) as it happens.
  void setOutput(std::ostream* out) { out_ = out; }
  // Everything noted so far, one entry per line printed.
  const std::vector<std::string>& log() const { return log_; }

  struct Shown {
    Message message;
    int answer;
  };
  const std::vector<Shown>& messages() const { return messages_; }
  int beeps(Sound s = Sound::Beep) const;
  const std::vector<std::string>& opened() const { return opened_; }

  // Backend
  void openWindow(Window& w) override;
  void closeWindow(Window& w) override;
  void waitInput(Window& w) override;
  void poll(Window& w) override;
  int message(const Message& m) override;
  void beep(Sound s) override;
  std::optional<std::string> fileDialog(const FileDialogRequest& request) override;
  // Answered by a script line "font FACE SIZE" or "font cancel".
  std::optional<Font> fontDialog(const std::string& title, const Font& initial) override;
  void setClipboard(const std::string& text) override { clipboard_ = text; }
  std::string clipboard() override { return clipboard_; }

 private:
  struct Line {
    int number;
    std::vector<std::string> words;
    std::function<void(Window&)> code;
  };
  [[noreturn]] void fail(const Line& l, const std::string& why, const Window* w) const;
  void note(const std::string& s);
  // Plays one line against w; false when the line was a window check only.
  void play(const Line& l, Window& w);
  Control& control(const Line& l, Window& w, size_t word, bool mustBeActive = true);
  int number(const Line& l, size_t word, const Window* w) const;

  core::FixedClock* clock_;
  std::vector<Line> lines_;
  size_t next_ = 0;
  int lastNumber_ = 0;
  std::ostream* out_ = nullptr;
  std::vector<std::string> log_;
  std::vector<Shown> messages_;
  std::map<Sound, int> beeps_;
  std::vector<std::string> opened_;
  std::map<const Window*, bool> described_;
  std::string clipboard_;
};

}  // namespace platform::ui::headless
