/*
 * Runs procedure windows under a scripted driver and checks how they pass requests and responses,
 * nest, run as jobs and keep their places. A test queues script lines, then run() opens the window
 * and consumes them as its input until it closes. The thread record carries the request in and the
 * response out, and the error manager's procedure stack follows the open windows. A script line
 * that does not fit throws ScriptFailure out of run(). The last tests cover the debug check on
 * open writes and the masking of sensitive entries.
 */
#include "platform/ui/procedure.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/ini/ini_manager.h"
#include "platform/tables/file_registry.h"
#include "platform/tables/table.h"
#include "platform/tables/transaction.h"
#include "test_records.h"
#include "ui_fixture.h"

namespace platform::ui {
namespace {

using headless::ScriptFailure;

enum : int { kEntry = 1, kOk = 2, kChild = 3, kCancel = 4 };

// The same description serves parent and child windows. The timer counts in hundredths of a
// second, so 100 is one second. The scripts find the buttons by their captions and the entry by
// its bound name.
WindowDesc formWindow() {
  WindowDesc d;
  d.caption = "Fiche";
  d.rect = {10, 20, 120, 60};
  d.timer = 100;
  d.controls = {entry(kEntry, {5, 5, 40, 12}, "LOCAL_QTE", "n3_"),
                button(kOk, {5, 30, 40, 14}, "OK").withAction(StdAction::Ok),
                button(kChild, {50, 30, 40, 14}, "Enfant"),
                button(kCancel, {95, 30, 40, 14}, "Annuler").withAction(StdAction::Cancel)};
  return d;
}

// A form that records what it saw and calls another window modally.
class Form : public ProcedureWindow {
 public:
  // The list belongs to the test and is shared by parent and child, so their lines come out in the
  // order things happened; it must outlive both.
  Form(Runtime& rt, std::string name, std::vector<std::string>& seen)
      : ProcedureWindow(rt, std::move(name), formWindow()), seen_(seen) {
    // Binds the entry to this object's own field, so a child's LOCAL_QTE is separate from its
    // parent's.
    bindLocal("LOCAL_QTE", qte);
  }
  Level onWindowEvent(const Event& e) override {
    if (e.kind == EventKind::OpenWindow)
      seen_.push_back(name() + " open request=" + std::to_string(request()) +
                      " stack=" + rt_.errors().currentProcedure());
    if (e.kind == EventKind::Timer) seen_.push_back(name() + " tick");
    return ProcedureWindow::onWindowEvent(e);
  }
  Level onAccepted(const Event& e) override {
    // The base class goes first, and the child opens only if it lets the event continue.
    Level a = ProcedureWindow::onAccepted(e);
    if (a == Level::Continue && e.control == kChild) {
      Form child(rt_, "CHILD", seen_);
      // Runs a nested loop inside the parent's handler and returns once the child has closed. The
      // thread's response then holds the child's answer, until the parent sets its own on closing.
      child.run();
      seen_.push_back(name() + " back, child answered " + std::to_string(rt_.thread().PROCEDURE_RESPONSE));
    }
    return a;
  }
  tables::Byte qte{};

 private:
  std::vector<std::string>& seen_;
};

// The request Change (2) reaches FORM, but the child sees 0, so a request is not passed on to
// windows opened later. The child's OK answers 1 to its parent. The 9 placed in the response
// beforehand must be gone at the end, and no window or procedure name may be left on the stacks.
TEST(Procedure, ProtocolAndModalCalls) {
  uitest::UiFixture f;
  std::vector<std::string> seen;
  f.rt.thread().PROCEDURE_REQUEST = request::Change;
  f.rt.thread().PROCEDURE_RESPONSE = 9;
  f.ui.script(R"(
    window FORM
    tick
    press Enfant
    window CHILD
    tick 2
    press OK
    window FORM
    set LOCAL_QTE 12
    press OK
  )");
  Form form(f.rt, "FORM", seen);
  form.run();
  EXPECT_TRUE(f.ui.done());
  EXPECT_EQ(seen, (std::vector<std::string>{"FORM open request=2 stack=FORM", "FORM tick",
                                            "CHILD open request=0 stack=CHILD", "CHILD tick", "CHILD tick",
                                            "FORM back, child answered 1"}));
  EXPECT_EQ(form.qte, 12);
  EXPECT_EQ(f.rt.thread().PROCEDURE_REQUEST, 0);
  EXPECT_EQ(f.rt.thread().PROCEDURE_RESPONSE, response::Completed);
  EXPECT_EQ(f.errors.currentProcedure(), "");
  EXPECT_EQ(f.rt.top(), nullptr);
}

TEST(Procedure, AnyOtherWayOutAnswersCancelled) {
  uitest::UiFixture f;
  std::vector<std::string> seen;
  for (const char* way : {"close", "key Esc", "press Annuler"}) {
    f.ui.script(way);
    Form form(f.rt, "FORM", seen);
    form.run();
    EXPECT_EQ(f.rt.thread().PROCEDURE_RESPONSE, response::Cancelled) << way;
  }
  EXPECT_TRUE(f.ui.done());
}

// The first OK meets text that n3_ cannot read: one beep, the window stays open and the typed text
// is kept for correction. The second OK finds 9 and closes.
TEST(Procedure, RefusedEntryKeepsTheWindowOpen) {
  uitest::UiFixture f;
  std::vector<std::string> seen;
  f.ui.script(R"(
    type LOCAL_QTE 999x
    press OK
    expect LOCAL_QTE 999x
    set LOCAL_QTE 9
    press OK
  )");
  Form form(f.rt, "FORM", seen);
  form.run();
  EXPECT_EQ(f.ui.beeps(), 1);
  EXPECT_EQ(form.qte, 9);
  EXPECT_TRUE(f.ui.done());
}

TEST(Procedure, JobsRunWithTheirOwnProtocolBytes) {
  uitest::UiFixture f;
  std::vector<std::string> seen;
  f.ui.script(R"(
    window REPORT
    press OK
    window FORM
    press Annuler
  )");
  f.rt.thread().PROCEDURE_REQUEST = request::Insert;
  // The job does not run inside start(): FORM opens first, and REPORT opens over it once FORM's
  // loop is running. The lambda captures by reference, so the fixture and the list must still
  // exist then.
  f.rt.start("IMPRIME", [&] {
    EXPECT_EQ(f.rt.thread().name, "IMPRIME");
    EXPECT_EQ(f.rt.thread().PROCEDURE_REQUEST, 0);
    Form report(f.rt, "REPORT", seen);
    report.run();
  });
  Form form(f.rt, "FORM", seen);
  form.run();
  EXPECT_EQ(seen[0], "FORM open request=1 stack=FORM");
  EXPECT_EQ(seen[1], "REPORT open request=0 stack=REPORT");
  EXPECT_EQ(f.rt.thread().PROCEDURE_RESPONSE, response::Cancelled);  // the job's response is its own
  EXPECT_TRUE(f.ui.done());
}

TEST(Procedure, PlacesAreKeptUnderTheProcedureName) {
  uitest::UiFixture f;
  auto path = std::filesystem::path(HOTEL_BINARY_DIR) / "test-output" / "places.ini";
  std::filesystem::create_directories(path.parent_path());
  // A file left by an earlier run would move the first window away from its described x of 10.
  std::filesystem::remove(path);
  ini::IniManager ini;
  ini.initialize(path.string());
  f.rt.setIni(&ini);
  std::vector<std::string> seen;
  // These steps queue up in order with the script lines. The first run finds x at 10, moves the
  // window and closes, which saves the place; the second run must open at 44.
  f.ui.then([](Window& w) {
    EXPECT_EQ(w.rect.x, 10);
    w.rect.x = 44;  // the user moved the window
    w.rect.y = 55;
  });
  f.ui.script("close");
  f.ui.then([](Window& w) { EXPECT_EQ(w.rect.x, 44); });
  f.ui.script("close");
  for (int i = 0; i < 2; ++i) {
    Form form(f.rt, "Update_pays", seen);
    form.savesPlace = true;
    form.run();
  }
  EXPECT_EQ(ini.file().get("Update_pays", "XPos"), "44");
  EXPECT_EQ(ini.file().get("Update_pays", "YPos"), "55");
  EXPECT_EQ(ini.file().get("Update_pays", "Maximize"), "No");
  EXPECT_FALSE(ini.file().find("Update_pays", "Width"));  // not resizable: no size kept
  // This window does not ask for its place to be saved, so no section may appear under its name.
  Form other(f.rt, "FORM", seen);
  f.ui.script("close");
  other.run();
  EXPECT_FALSE(ini.file().hasSection("FORM"));
}

TEST(Procedure, ProceduresByName) {
  uitest::UiFixture f;
  int called = 0;
  // Calling by name looks up what was defined here and returns true when it was found.
  f.rt.define("FICHE_RESA", [&] { ++called; });
  EXPECT_TRUE(f.rt.call("FICHE_RESA"));
  // A name no procedure answers says so, and calls nothing; a strict debug build stops there.
#if defined(HOTEL_STRICT_PROCEDURES) && !defined(NDEBUG)
  EXPECT_DEATH(f.rt.call("INCONNUE"), "INCONNUE");
#else
  f.ui.script("message OK \"Cette fonction n'est pas disponible : INCONNUE\"\n");
  EXPECT_FALSE(f.rt.call("INCONNUE"));
  EXPECT_TRUE(f.ui.done());
#endif
  EXPECT_EQ(called, 1);
}

TEST(Headless, ALineThatDoesNotFitStopsTheRun) {
  struct Case {
    const char* script;
    const char* message;
    int line;
  };
  const Case cases[] = {
      {"window AUTRE", "expected window AUTRE, but FORM waits for input", 1},
      {"\n\npress Valider", "no control \"Valider\" in FORM", 3},
      {"message OK", "no message box is on screen", 1},
      {"set OK 12", "\"OK\" is a button, not an entry", 1},
      {"frobnicate", "unknown action", 1},
      {"tick", "the script ended while FORM waits for input", 0},
  };
  for (const auto& c : cases) {
    uitest::UiFixture f;
    std::vector<std::string> seen;
    f.ui.script(c.script);
    try {
      // The form lives inside the try block, so it is destroyed while the exception unwinds. The
      // checks after the catch then show that the window and procedure stacks were emptied on that
      // path too.
      Form form(f.rt, "FORM", seen);
      form.run();
      ADD_FAILURE() << c.script;
    } catch (const ScriptFailure& e) {
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
      EXPECT_NE(std::string(e.what()).find("[FORM] \"Fiche\""), std::string::npos) << e.what();
      EXPECT_EQ(e.line, c.line);
    }
    EXPECT_EQ(f.rt.top(), nullptr);
    EXPECT_EQ(f.errors.currentProcedure(), "");
  }
}

// Answers are numbered from 1: "Non" is the second button and returns 2. A script may name the
// button or give its number, and may quote just part of the expected text.
TEST(Headless, MessageBoxesAreAnsweredByTheScript) {
  uitest::UiFixture f;
  f.ui.script("message Non \"Voulez-vous\"\nmessage 1\nmessage OK autre texte");
  EXPECT_EQ(f.rt.message("Voulez-vous|continuer ?", "Question", MessageIcon::Question, {"Oui", "Non"}), 2);
  EXPECT_EQ(f.errors.throwMessage(platform::core::ErrorManager::kNoRecords), 1);
  try {
    f.rt.message("Un texte");
    ADD_FAILURE();
  } catch (const ScriptFailure& e) {
    EXPECT_NE(std::string(e.what()).find("not \"autre texte\""), std::string::npos) << e.what();
  }
  // The third message threw before it was answered, so two are on record. The ASSERT also guards
  // the index below.
  ASSERT_EQ(f.ui.messages().size(), 2u);
  EXPECT_EQ(f.ui.messages()[1].message.title, "No Records");
}

// No window may wait for the user while this process has a stream, a framed change or a file
// lock open: a debug build (the one the suite runs) stops where it happens, saying so.
TEST(ProcedureDeathTest, AWindowOpenedInsideAStreamStopsADebugBuild) {
#ifdef NDEBUG
  GTEST_SKIP() << "the check is made in debug builds";
#else
  // This style starts the test program again for a death check instead of only forking, which
  // stays reliable when other threads exist.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // mkdtemp replaces the X characters in place, so it needs a writable string.
  std::string dir = (std::filesystem::temp_directory_path() / "hotel-ui-XXXXXX").string();
  ASSERT_NE(mkdtemp(dir.data()), nullptr);
  tables::FileRegistry files({.baseFolder = dir});
  const tables::TableDecl decl{"RESA", "RES", &uitest::Resa::layout, 1, tables::Folder::Travail, "RESA.tps"};
  tables::TableOf<uitest::Resa> resa(decl, files);
  ASSERT_TRUE(resa.open());
  uitest::UiFixture f;

  EXPECT_EQ(tables::writeHoldsInProcess(), 0);
  resa.stream();
  EXPECT_EQ(tables::writeHoldsInProcess(), 1);
  // The statement dies in a child process. Here the stream is still open afterwards and the test
  // goes on with it.
  EXPECT_DEATH(f.rt.message("Enregistrement refusé"), "s'ouvre alors que 1 écriture");
  resa.rec.NUM_RESA = 1;
  ASSERT_TRUE(resa.add());
  // Adding a record does not end the stream; the count returns to 0 at flush(). The window loop
  // makes the same check as a message box.
  EXPECT_DEATH(WindowLoop(f.rt, "FICHE", formWindow()).run(), "FICHE.*s'ouvre alors que 1 écriture");
  ASSERT_TRUE(resa.flush());
  EXPECT_EQ(tables::writeHoldsInProcess(), 0);

  // A file lock counts as a hold too, even with nothing written.
  ASSERT_TRUE(resa.lock(0));
  EXPECT_DEATH(f.rt.message("Verrou"), "s'ouvre alors que 1 écriture");
  ASSERT_TRUE(resa.unlock());
  {
    // A started transaction holds one write until its commit.
    tables::Transaction tx({&resa});
    ASSERT_TRUE(tx.started());
    EXPECT_EQ(tables::writeHoldsInProcess(), 1);
    ASSERT_TRUE(tx.commit());
  }
  EXPECT_EQ(tables::writeHoldsInProcess(), 0);
  resa.close();
  std::filesystem::remove_all(dir);
#endif
}

// The driver's output shows nothing of a password and only the last four digits of a card
// number, in the window's description and in a failed expectation alike.
TEST(Describe, APasswordAndACardNumberAreNotShownInTheDriversOutput) {
  WindowDesc d;
  // The names give the script something to address, since these entries are bound to no variable.
  d.controls = {entry(1, {0, 0, 80, 12}, "").asLastFourOnly().withName("?CB"),
                entry(2, {0, 20, 80, 12}, "").asPassword().withName("?Passe")};
  Window w("CARTE", d, nullptr);
  w.at(1).text = "4111 1111 1111 4321";
  w.at(2).text = "secret";
  const std::string text = headless::describe(w);
  EXPECT_NE(text.find("\"•••• 4321\""), std::string::npos) << text;
  EXPECT_EQ(text.find("1111"), std::string::npos) << text;
  EXPECT_EQ(text.find("secret"), std::string::npos) << text;

  uitest::UiFixture f;
  ProcedureWindow p(f.rt, "CARTE", d);
  // The two numbers differ in their last four digits, so the expectation must fail. The message
  // may show 7890, but not the first eight digits, which both numbers share.
  f.ui.script("window CARTE\ntype ?CB 4970101234567890\nexpect ?CB 4970101234560000\n");
  try {
    p.run();
    ADD_FAILURE() << "the expectation passed";
  } catch (const ScriptFailure& e) {
    const std::string what = e.what();
    EXPECT_NE(what.find("•••• 7890"), std::string::npos) << what;
    EXPECT_EQ(what.find("49701012"), std::string::npos) << what;
  }
}

}  // namespace
}  // namespace platform::ui
