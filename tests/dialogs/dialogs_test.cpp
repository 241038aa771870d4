/*
 * Runs the small dialogs on the headless backend and checks the answer each one leaves in ctx.g,
 * the globals it shares with its caller. Tests with a table build a new DialogFixture per case, so
 * no global or password passes from one case to the next. Several set the global beforehand to a
 * value that the dialog must overwrite or keep. The script is queued before the call and played
 * while the window waits; f.ui.done() then shows that no step was left over.
 */
#include <gtest/gtest.h>

#include "dialog_fixture.h"

namespace dialogs {
namespace {

using dialogtest::DialogFixture;
using platform::ui::Window;

struct Way {
  const char* script;
  int answer;
};

// Each answering dialog starts by setting GLOBAL_CONFIRME to 0: an answer left by an earlier
// dialog never counts, whatever the way out.
TEST(ChoiceDialogs, ButtonsAndEveryOtherWayOut) {
  struct Case {
    void (*dialog)(Context&);
    const char* name;
    const char* text;
    std::vector<Way> ways;
  };
  // Closing the window or pressing Esc counts as Annuler. CHOIX_SORTIE has a third answer, 2, for
  // Caisse.
  const Case cases[] = {
      {CONFIRMER,
       "CONFIRMER",
       "Confirmer votre action",
       {{"press Continuer", 1}, {"press Annuler", 0}, {"close", 0}, {"key Esc", 0}, {"key Enter", 1}}},
      {CHOIX_SORTIE,
       "CHOIX_SORTIE",
       "Confirmer la sortie",
       {{"press Continuer", 1}, {"press Annuler", 0}, {"press Caisse", 2}, {"close", 0}, {"key Esc", 0}}},
  };
  for (const auto& c : cases) {
    for (const auto& way : c.ways) {
      DialogFixture f;
      f.ctx.g.GLOBAL_CONFIRME = 1;
      // On every way out the request ends at 0 and the response at 2, even after Continuer, so the
      // response does not tell the answers apart; GLOBAL_CONFIRME does.
      f.ctx.thread().PROCEDURE_REQUEST = 2;
      f.ui.script(std::string("window ") + c.name + "\nexpect #2 " + c.text);
      // Queued between the opening checks and the way out, so it sees the globals and the
      // procedure name while the dialog is still open.
      f.ui.then([&](Window& w) {
        EXPECT_EQ(f.ctx.g.GLOBAL_CONFIRME, 0);
        EXPECT_EQ(f.errors.currentProcedure(), c.name);
        EXPECT_EQ(w.caption, "");
        EXPECT_EQ(w.at(1).icon, "ATTENT~1.ICO");
      });
      f.ui.script(way.script);
      c.dialog(f.ctx);
      EXPECT_TRUE(f.ui.done());
      EXPECT_EQ(f.ctx.g.GLOBAL_CONFIRME, way.answer) << c.name << " " << way.script;
      EXPECT_EQ(f.ctx.thread().PROCEDURE_REQUEST, 0);
      EXPECT_EQ(f.ctx.thread().PROCEDURE_RESPONSE, 2);
      EXPECT_EQ(f.errors.currentProcedure(), "");
    }
  }
}

TEST(ChoiceDialogs, CaisseCarriesItsIcon) {
  DialogFixture f;
  f.ui.then([](Window& w) {
    EXPECT_EQ(w.find("Caisse")->icon, "CAISSE2.ICO");
    EXPECT_EQ(w.find("Continuer")->number, 3);
  });
  f.ui.script("press Annuler");
  CHOIX_SORTIE(f.ctx);
}

TEST(PasswordDialogs, TypedTextAgainstTheSettingsRecord) {
  struct Case {
    void (*dialog)(Context&);
    const char* general;
    const char* manager;
    const char* script;
    int answer;
  };
  // Case counts, and each dialog takes its own password alone: Chef fails in CONFIRMER_PASSE,
  // secret in CONFIRMER_PASSE_MANAGER. Trailing spaces do not matter, and an empty stored password
  // accepts an empty entry.
  const Case cases[] = {
      {CONFIRMER_PASSE, "secret", "Chef", "set LOCAL_PASSE secret\npress Continuer", 1},
      {CONFIRMER_PASSE, "secret", "Chef", "set LOCAL_PASSE \"secret   \"\npress Continuer", 1},
      {CONFIRMER_PASSE, "secret", "Chef", "set LOCAL_PASSE SECRET\npress Continuer\nmessage OK \"Mot de passe incorrect.\"", 0},
      {CONFIRMER_PASSE, "secret", "Chef", "set LOCAL_PASSE Chef\npress Continuer\nmessage OK \"Mot de passe incorrect.\"", 0},
      {CONFIRMER_PASSE, "secret", "Chef", "type LOCAL_PASSE secret\nkey Enter", 1},
      {CONFIRMER_PASSE, "secret", "Chef", "set LOCAL_PASSE secret\npress Annuler", 0},
      {CONFIRMER_PASSE, "secret", "Chef", "set LOCAL_PASSE secret\nclose", 0},
      {CONFIRMER_PASSE, "secret", "Chef", "type LOCAL_PASSE secret\nkey Esc", 0},
      {CONFIRMER_PASSE, "secret", "Chef", "press Continuer\nmessage OK \"Mot de passe incorrect.\"", 0},
      {CONFIRMER_PASSE, "", "Chef", "press Continuer", 1},
      {CONFIRMER_PASSE_MANAGER, "secret", "Chef", "set LOCAL_PASSE Chef\npress Continuer", 1},
      {CONFIRMER_PASSE_MANAGER, "secret", "Chef", "set LOCAL_PASSE secret\npress Continuer\nmessage OK \"Mot de passe incorrect.\"", 0},
      {CONFIRMER_PASSE_MANAGER, "secret", "Chef", "set LOCAL_PASSE chef\npress Continuer\nmessage OK \"Mot de passe incorrect.\"", 0},
      {CONFIRMER_PASSE_MANAGER, "secret", "", "press Continuer", 1},
  };
  for (const auto& c : cases) {
    DialogFixture f;
    f.passwords.general = c.general;
    f.passwords.manager = c.manager;
    f.ctx.g.GLOBAL_CONFIRME = 1;
    f.ui.script(c.script);
    c.dialog(f.ctx);
    EXPECT_TRUE(f.ui.done());
    EXPECT_EQ(f.ctx.g.GLOBAL_CONFIRME, c.answer) << c.script;
    // The store is opened, read and closed once in every case, also when the user cancels or the
    // password is wrong.
    EXPECT_EQ(f.passwords.opens, 1);
    EXPECT_EQ(f.passwords.reads, 1);
    EXPECT_EQ(f.passwords.closes, 1);
  }
}

TEST(PasswordDialogs, WindowHidesWhatIsTyped) {
  DialogFixture f;
  f.passwords.manager = "Chef";
  f.ui.script("window CONFIRMER_PASSE_MANAGER\ntype LOCAL_PASSE Chef\nshow\npress Continuer");
  CONFIRMER_PASSE_MANAGER(f.ctx);
  std::string shown;
  for (const auto& l : f.ui.log()) shown += l;
  EXPECT_EQ(shown.find("Chef"), std::string::npos) << shown;
  // The labels must be in the log, or the missing password would prove nothing: an empty log would
  // pass the check above too.
  EXPECT_NE(shown.find("\"Manager :\""), std::string::npos);
  EXPECT_NE(shown.find("\"Mot de passe\""), std::string::npos);
  EXPECT_EQ(f.ctx.g.GLOBAL_CONFIRME, 1);
}

TEST(PasswordDialogs, WithoutSettingsRecordOrTable) {
  struct Case {
    bool hasRecord, openFails, noStore;
    const char* typed;
    int answer;
  };
  // When open fails, a store that was never read would still match an empty entry, so the refusal
  // has to come from the failure itself and not from a comparison.
  const Case cases[] = {
      {false, false, false, "", 1},  // an empty settings table: empty passwords
      {false, false, false, "secret", 0},
      {true, true, false, "", 0},  // a table that cannot be read lets nobody in
      {true, false, true, "", 0},  // nor does a missing password store
  };
  for (const auto& c : cases) {
    DialogFixture f;
    f.passwords.general = "secret";
    f.passwords.hasRecord = c.hasRecord;
    f.passwords.openFails = c.openFails;
    if (c.noStore) f.ctx.passwords = nullptr;
    std::string script = std::string("set LOCAL_PASSE \"") + c.typed + "\"\npress Continuer";
    // A refusal says why: the password, or settings that cannot be read.
    if (c.answer == 0)
      script += c.openFails || c.noStore ? "\nmessage OK \"ne peut pas être vérifié\"" : "\nmessage OK \"Mot de passe incorrect.\"";
    f.ui.script(script);
    CONFIRMER_PASSE(f.ctx);
    EXPECT_TRUE(f.ui.done());
    EXPECT_EQ(f.ctx.g.GLOBAL_CONFIRME, c.answer);
    // A failed open is not followed by close; without a store the fixture's counters stay at 0.
    EXPECT_EQ(f.passwords.closes, c.openFails || c.noStore ? 0 : 1);
  }
}

TEST(SelectionMult, TypedNumberOrZero) {
  struct Case {
    const char* script;
    int mult;
    int beeps;
  };
  // The preset 9 must not survive: the entry starts at 0, and closing leaves 0. 255 is the largest
  // number a byte takes; 300 beeps, keeps its text in the entry and leaves the window open, so the
  // last case still needs its close.
  const Case cases[] = {
      {"expect GLOBAL_MULT 0\nset GLOBAL_MULT 12\npress OK", 12, 0},
      {"type GLOBAL_MULT 3\nkey Enter", 3, 0},
      {"close", 0, 0},
      {"press OK", 0, 0},
      {"set GLOBAL_MULT 300\nexpect GLOBAL_MULT 300\nset GLOBAL_MULT 255\npress OK", 255, 1},
      {"type GLOBAL_MULT 300\npress OK\nclose", 0, 1},
  };
  for (const auto& c : cases) {
    DialogFixture f;
    f.ctx.g.GLOBAL_MULT = 9;
    f.ui.script(c.script);
    SELECTION_MULT(f.ctx);
    EXPECT_TRUE(f.ui.done()) << c.script;
    EXPECT_EQ(f.ctx.g.GLOBAL_MULT, c.mult) << c.script;
    EXPECT_EQ(f.ui.beeps(), c.beeps) << c.script;
  }
}

TEST(SelectionDate, PresetDateKeptOrChanged) {
  struct Case {
    const char* script;
    int year, month, day;
    int beeps;
  };
  // Unlike GLOBAL_MULT, the preset date is kept when the window is closed. Entries read
  // day/month/year, so 05/03/2008 is 5 March, and the year 24 becomes 2024. 31 February beeps, and
  // closing then leaves the preset date.
  const Case cases[] = {
      {"expect GLOBAL_DATE 05/03/2008\npress OK", 2008, 3, 5, 0},
      {"close", 2008, 3, 5, 0},
      {"set GLOBAL_DATE 14/07/2024\npress OK", 2024, 7, 14, 0},
      {"type GLOBAL_DATE 1/8/24\nkey Enter", 2024, 8, 1, 0},
      {"set GLOBAL_DATE 31/02/2024\nclose", 2008, 3, 5, 1},
  };
  for (const auto& c : cases) {
    DialogFixture f;
    f.ctx.g.GLOBAL_DATE = platform::core::dayNumber(2008, 3, 5);
    f.ui.script(c.script);
    SELECTION_DATE(f.ctx);
    EXPECT_TRUE(f.ui.done()) << c.script;
    EXPECT_EQ(f.ctx.g.GLOBAL_DATE, platform::core::dayNumber(c.year, c.month, c.day)) << c.script;
    EXPECT_EQ(f.ui.beeps(), c.beeps) << c.script;
  }
}

TEST(Dialogs, DefinedByName) {
  DialogFixture f;
  // After defineDialogs a dialog can be run by its name alone, and its answer arrives in the same
  // global as with a direct call.
  defineDialogs(f.ctx);
  f.ui.script("window CONFIRMER\npress Continuer");
  EXPECT_TRUE(f.ctx.call("CONFIRMER"));
  EXPECT_EQ(f.ctx.g.GLOBAL_CONFIRME, 1);
}

}  // namespace
}  // namespace dialogs
