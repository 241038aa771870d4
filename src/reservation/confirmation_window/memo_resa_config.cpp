// MEMO_RESA_CONFIG: the confirmation template, with the legend of its placeholders.

#include "data/settings_record.h"
#include "data/tables.h"
#include "platform/core/errors.h"
#include "platform/core/text.h"
#include "reservation/confirmation_window/confirmation_windows.h"
#include "reservation/confirmation_window/opened_tables.h"

namespace reservation::confirmation {

using namespace platform::ui;

namespace {

// The legend lines are numbered upwards from kLegend, 10 to 21 for the twelve lines, which keeps
// them clear of the controls that onAccepted tells apart.
enum : int { kMemo = 1, kColler = 2, kValider = 3, kLegend = 10 };

// Display only: a placeholder added here is not replaced in the text unless confirmationValues
// supplies it too.
const char* const kLegendLines[] = {
    "Date résa = **DATE**",   "Periode du = **DATEDU**", "Periode au = **DATEAU**", "Nom client = **NCLI**",
    "Nbre nuit = **NBNUIT**", "Nbre chambre = **NBCH**", "MT Arrhes = **MTA**",     "Titre = **TCLI**",
    "Nbre adulte = **NBAD**", "Nbre Enfant = **NBENF**", "Détail résa = **BREAK**", "N° résa = **NRESA**",
};

WindowDesc editorWindow() {
  WindowDesc d;
  d.caption = "Texte de confirmation...";
  d.background = "Fond5.gif";
  d.rect = {0, 0, 330, 200};
  d.controls.push_back(textBox(kMemo, {8, 8, 210, 184}, "HOT:MEMO_RESA"));
  int y = 8;
  int n = kLegend;
  // The twelve lines start at 8 and step by 12, so the last stands at 140 and ends at 150, just
  // above the buttons at 156. A thirteenth would stand at 152 and run into them.
  for (const char* line : kLegendLines) {
    d.controls.push_back(text(n++, {226, y, 100, 10}, line).asTransparent());
    y += 12;
  }
  d.controls.push_back(button(kColler, {226, 156, 46, 14}, "Coller"));
  d.controls.push_back(button(kValider, {278, 156, 46, 14}, "").withIcon("OUVRIR1.ICO").withName("Valider"));
  return d;
}

// The text box is bound to the caller's HOTEL buffer, so typed or pasted text lands there; only
// "Valider" writes it to the stored record.
class MemoResaConfig : public hotel::Procedure {
 public:
  explicit MemoResaConfig(WindowsContext& c) : Procedure(c.app, "MEMO_RESA_CONFIG", editorWindow()), c_(c) {
    savesPlace = true;
    window().names().bindRecord("HOT", c.tables.HOTEL.rec);
  }

  Level init() override {
    opened_ = std::make_unique<OpenedTables>(c_, std::vector<platform::tables::Table*>{&c_.tables.HOTEL});
    return Procedure::init();
  }

  void kill() override {
    Procedure::kill();
    opened_.reset();
  }

  Level onAccepted(const Event& e) override {
    // The base class handles the event first, and any answer other than Continue ends the handling
    // here.
    Level a = Procedure::onAccepted(e);
    if (a != Level::Continue) return a;
    auto& hot = c_.tables.HOTEL.rec;
    if (e.control == kColler) {
      takeFields();
      // Pasting replaces the whole template, not just a selection, and drops the clipboard's
      // trailing blanks.
      hot.MEMO_RESA = platform::core::trimRight(ctx.backend().clipboard());
      display();
    } else if (e.control == kValider) {
      takeFields();
      // A failed save leaves the window open with its text, so that the user can try again.
      if (!save()) return Level::Stop;
      close();
    }
    return Level::Continue;
  }

 private:
  // The template alone goes into the stored settings record, under its lock; the caller's
  // other fields are its own to save.
  bool save() {
    auto& t = c_.tables;
    // The text is copied out before HOTEL2 is opened and read, so the change below depends on
    // neither buffer.
    const std::string text = t.HOTEL.rec.MEMO_RESA.str();
    // Writing goes through HOTEL2, which leaves the caller's unsaved fields in HOTEL's buffer
    // alone.
    OpenedTables alias(c_, {&t.HOTEL2});
    auto saved = t.HOTEL2.saveState();
    bool ok = t.HOTEL2.isOpen() &&
              data::updateSettings(t.HOTEL2, [&](data::HotelRecord& h) { h.MEMO_RESA = text; });
    // The reason is taken before restoreState, since later table work could replace the error
    // text.
    const std::string why = platform::core::errorText();
    t.HOTEL2.restoreState(*saved);
    if (!ok)
      ctx.message("Le texte de confirmation n'a pas pu être enregistré.|" + why, "Texte de confirmation",
                  MessageIcon::Exclamation);
    return ok;
  }

  WindowsContext& c_;
  std::unique_ptr<OpenedTables> opened_;
};

}  // namespace

void MEMO_RESA_CONFIG(WindowsContext& c) { MemoResaConfig(c).run(); }

// The definitions keep a reference to the context, which must live as long as they can be called.
void defineConfirmationProcedures(WindowsContext& c) {
  c.app.define("MEMO_RESA_CONFIG", [&c] { MEMO_RESA_CONFIG(c); });
  for (Letter l :
       {Letter::IMPRIME_CONFIRMATION, Letter::IMPRIME_CONFIRMATION_ROOMING, Letter::IMPRIME_CONFIRMATION_FAX,
        Letter::IMPRIME_CONFIRMATION_ROOMING_FAX, Letter::IMPRIME_CONFIRMATION_SIMPLE})
    c.app.define(std::string(letterName(l)), [&c, l] { printConfirmationLetter(c, l); });
}

}  // namespace reservation::confirmation
