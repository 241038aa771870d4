// CONFIRMER, CHOIX_SORTIE, CONFIRMER_PASSE and CONFIRMER_PASSE_MANAGER: the dialogs that answer
// in GLOBAL_CONFIRME. Each sets it to 0 when it starts, so that any way out other than its
// buttons answers 0.

#include <cstring>

#include "dialogs/dialogs.h"

namespace dialogs {

using namespace platform::ui;

namespace {

const char* const kWarningIcon = "ATTENT~1.ICO";

// ---- CONFIRMER and CHOIX_SORTIE: an icon, one text and buttons with their answers.

enum : int { kIcon = 1, kText = 2, kContinuer = 3, kAnnuler = 4, kCaisse = 5 };

WindowDesc choiceWindow(const char* text, bool withCaisse) {
  WindowDesc d;
  d.rect = {0, 0, withCaisse ? 196 : 150, 54};
  d.controls = {
      image(kIcon, {8, 8, 20, 20}, kWarningIcon),
      platform::ui::text(kText, {36, 13, withCaisse ? 152 : 108, 10}, text),
      button(kContinuer, {withCaisse ? 14 : 20, 34, 52, 14}, "Continuer"),
      button(kAnnuler, {withCaisse ? 72 : 78, 34, 52, 14}, "Annuler"),
  };
  if (withCaisse) d.controls.push_back(button(kCaisse, {130, 34, 52, 14}, "Caisse").withIcon("CAISSE2.ICO"));
  return d;
}

class ChoiceDialog : public hotel::Procedure {
 public:
  ChoiceDialog(Context& c, const char* name, const char* text, bool withCaisse)
      : Procedure(c, name, choiceWindow(text, withCaisse)) {}

  Level init() override {
    g.GLOBAL_CONFIRME = 0;
    return Procedure::init();
  }

  Level onAccepted(const Event& e) override {
    Level a = Procedure::onAccepted(e);
    if (a != Level::Continue) return a;
    int answer = e.control == kContinuer ? 1 : e.control == kAnnuler ? 0 : e.control == kCaisse ? 2 : -1;
    if (answer >= 0) {
      takeFields();
      g.GLOBAL_CONFIRME = static_cast<uint8_t>(answer);
      close();
    }
    return Level::Continue;
  }
};

// ---- The password dialogs.

enum : int {
  kPasse = 1,
  kPasseContinuer = 2,
  kPasseIcon = 3,
  kPasseText = 4,
  kPasseAnnuler = 5,
  kManager = 6
};

WindowDesc passwordWindow(bool manager) {
  WindowDesc d;
  d.rect = {0, 0, 170, 62};
  d.controls = {
      entry(kPasse, {70, 24, 92, 12}, "LOCAL_PASSE", "s20").asPassword(),
      button(kPasseContinuer, {36, 42, 56, 14}, "Continuer").asDefault(),
      image(kPasseIcon, {8, 8, 20, 20}, kWarningIcon),
      platform::ui::text(kPasseText, {70, 10, 92, 10}, "Mot de passe"),
      button(kPasseAnnuler, {98, 42, 56, 14}, "Annuler"),
  };
  if (manager) d.controls.push_back(platform::ui::text(kManager, {34, 26, 34, 10}, "Manager :"));
  return d;
}

class PasswordDialog : public hotel::Procedure {
 public:
  PasswordDialog(Context& c, const char* name, hotel::Password which)
      : Procedure(c, name, passwordWindow(which == hotel::Password::Manager)), which_(which) {
    bindLocal("LOCAL_PASSE", passe_);
  }
  ~PasswordDialog() override { wipe(); }

  // Runs the dialog; a password typed and refused is told once its window has closed.
  void ask() {
    run();
    if (!refused) return;
    if (unreadable_)
      ctx.message("Le mot de passe ne peut pas être vérifié : les réglages ne peuvent pas être lus.",
                  "Mot de passe", MessageIcon::Exclamation);
    else ctx.message("Mot de passe incorrect.", "Mot de passe", MessageIcon::Exclamation);
  }

  bool refused = false;  // "Continuer" with a text that is not the password

  Level init() override {
    g.GLOBAL_CONFIRME = 0;
    opened_ = ctx.passwords && ctx.passwords->open();
    return Procedure::init();
  }

  void kill() override {
    Procedure::kill();
    if (opened_) ctx.passwords->close();
    opened_ = false;
    wipe();
  }

  Level onWindowEvent(const Event& e) override {
    Level a = Procedure::onWindowEvent(e);
    if (e.kind == EventKind::OpenWindow) {
      passe_ = "";
      if (opened_) ctx.passwords->readFirst();
      display();
    }
    return a;
  }

  Level onAccepted(const Event& e) override {
    Level a = Procedure::onAccepted(e);
    if (a != Level::Continue) return a;
    if (e.control == kPasseContinuer) {
      takeFields();
      // Without a readable settings table nothing matches, not even an empty entry.
      bool ok = opened_ && ctx.passwords->matches(which_, passe_.view());
      unreadable_ = !opened_;
      g.GLOBAL_CONFIRME = ok ? 1 : 0;
      refused = !ok;
      close();
    } else if (e.control == kPasseAnnuler) {
      takeFields();
      g.GLOBAL_CONFIRME = 0;
      close();
    }
    return Level::Continue;
  }

 private:
  // The typed password does not outlive the dialog, in the variable or in the entry.
  void wipe() {
    std::memset(&passe_, 0, sizeof passe_);
    if (Control* c = window().find(kPasse)) c->text.assign(c->text.size(), '\0'), c->text.clear();
  }

  hotel::Password which_;
  platform::tables::StringField<20> passe_{};
  bool opened_ = false;
  bool unreadable_ = false;
};

}  // namespace

void CONFIRMER(Context& ctx) { ChoiceDialog(ctx, "CONFIRMER", "Confirmer votre action", false).run(); }

void CHOIX_SORTIE(Context& ctx) { ChoiceDialog(ctx, "CHOIX_SORTIE", "Confirmer la sortie", true).run(); }

void CONFIRMER_PASSE(Context& ctx) { PasswordDialog(ctx, "CONFIRMER_PASSE", hotel::Password::General).ask(); }

void CONFIRMER_PASSE_MANAGER(Context& ctx) {
  PasswordDialog(ctx, "CONFIRMER_PASSE_MANAGER", hotel::Password::Manager).ask();
}

}  // namespace dialogs
