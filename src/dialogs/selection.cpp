// SELECTION_MULT and SELECTION_DATE: one entry of a global and one button.

#include "dialogs/dialogs.h"

namespace dialogs {

using namespace platform::ui;

namespace {

enum : int { kIcon = 1, kEntry = 2, kButton = 3 };

// Builds the window both dialogs share: `use` names the global that the entry edits and `picture`
// gives its format, so the two differ only in these arguments, the icon and the entry's width.
WindowDesc entryWindow(const char* icon, const char* use, const char* picture, int entryWidth) {
  WindowDesc d;
  d.rect = {0, 0, 120, 44};
  d.background = "Fond5.gif";
  d.controls = {
      image(kIcon, {8, 8, 20, 20}, icon),
      entry(kEntry, {36, 12, entryWidth, 12}, use, picture),
      button(kButton, {36, 28, 44, 14}, "OK").asDefault(),
  };
  return d;
}

// Runs one such window: opening shows the global's value, and OK stores the entry and closes.
class EntryDialog : public hotel::Procedure {
 public:
  EntryDialog(Context& c, const char* name, const WindowDesc& d, bool clearMult)
      : Procedure(c, name, d), clearMult_(clearMult) {}

  Level onWindowEvent(const Event& e) override {
    // Zeroed before the base call, which displays the fields; done afterwards, the entry would
    // still show the previous GLOBAL_MULT.
    if (e.kind == EventKind::OpenWindow && clearMult_) g.GLOBAL_MULT = 0;
    return Procedure::onWindowEvent(e);  // the standard open displays the fields
  }

  Level onAccepted(const Event& e) override {
    Level a = Procedure::onAccepted(e);
    if (a != Level::Continue || e.control != kButton) return a;
    // The window closes only when takeFields() succeeds; otherwise it stays open for another try.
    if (takeFields()) close();
    return Level::Continue;
  }

 private:
  bool clearMult_;
};

}  // namespace

void SELECTION_MULT(Context& ctx) {
  EntryDialog(ctx, "SELECTION_MULT", entryWindow("MULT.ICO", "GLOBAL_MULT", "n3_", 30), true).run();
}

void SELECTION_DATE(Context& ctx) {
  EntryDialog(ctx, "SELECTION_DATE", entryWindow("Calendar.ico", "GLOBAL_DATE", "d6", 52), false).run();
}

// Registers the dialogs by name. Each lambda keeps ctx by reference, so ctx must outlive the
// definitions.
void defineDialogs(Context& ctx) {
  ctx.define("CONFIRMER", [&ctx] { CONFIRMER(ctx); });
  ctx.define("CONFIRMER_PASSE", [&ctx] { CONFIRMER_PASSE(ctx); });
  ctx.define("CONFIRMER_PASSE_MANAGER", [&ctx] { CONFIRMER_PASSE_MANAGER(ctx); });
  ctx.define("CHOIX_SORTIE", [&ctx] { CHOIX_SORTIE(ctx); });
  ctx.define("SELECTION_MULT", [&ctx] { SELECTION_MULT(ctx); });
  ctx.define("SELECTION_DATE", [&ctx] { SELECTION_DATE(ctx); });
}

}  // namespace dialogs
