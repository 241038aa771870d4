// The reference forms walked through the headless driver: add, change, cancel, view and
// delete on each, the duplicate key, the refused delete, the closing questions and the ditto
// key.

#include <gtest/gtest.h>

#include "platform/ui/picture.h"
#include "settings/windows/update_form.h"
#include "settings_harness.h"

namespace settings {
namespace {

using namespace platform::ui;
using testing::SettingsHarness;

// One row of the walk below. Its texts are pasted straight into the driver's script lines, and
// `first` and `second` are also compared with what the form's picture gives back, so they must be
// written exactly as the form shows them: 14/07/2025, not 14/7/25.
struct FormCase {
  const char* form;
  const char* table;
  const char* field;      // the field typed, "FER:DATE"
  const char* first;      // its value when added
  const char* second;     // its value once changed
  const char* others;     // further lines typed when adding
  const char* uniqueKey;  // the key a second row of the same value breaks, or nullptr
  // True when the form asks before deleting: the walk then scripts the answer "Oui". Otherwise the
  // delete runs on an empty script.
  bool askDelete;
};

// `others` goes in just before "press OK", so when it is not empty it must end with a newline. A
// nullptr as `uniqueKey` skips the duplicate step for that form. `first` and `second` must differ,
// or the change would write nothing and answer cancelled.
const FormCase kForms[] = {
    {"Update_type_client", "TYPE_CLIENT", "TCL:CODE", "PRO", "ENT", "set TCL:LIBELLE Professionnel\n",
     nullptr, true},
    {"Update_ferie", "FERIE", "FER:DATE", "14/07/2025", "15/08/2025", "", "KEY_DATE", false},
    {"Update_Forfait", "FORFAIT", "FOR:CODE_FORFAIT", "DP", "PC", "set FOR:DESI_FORFAIT \"Demi-pension\"\n",
     "KeyCODE", false},
    {"Update_fermes", "FERME", "FEM:DATE", "24/12/2025", "25/12/2025", "", "KEY_DATE", false},
    {"Update_pays", "PAYS", "PAY:CODE", "FR", "BE", "set PAY:LIBELLE FRANCE\nset PAY:CONTINENT EUROPE\n",
     nullptr, false},
    {"Update_type_chambre", "TYPE_CHAMBRE", "TCH:CODE", "DBL", "TWN", "set TCH:NB_LIT_2_PLACE 1\n",
     "KeyCODE_TCH", true},
    {"Update_lgforfait", "LG_FORFAIT", "LG_:CODE_FORFAIT", "DP", "PC",
     "set LG_:CODE_ART 12\nset LG_:HORS_SAISON 45.50\n", nullptr, false},
    {"Update_periode", "PERIODE", "PER:CODE_TARIF", "1", "2", "set PER:DATE_PERIODE 01/07/2025\n", nullptr,
     false},
    {"Update_Groupe_art", "GRARTICLE", "GRA:CODE_GROUPE", "BAR", "RES", "set GRA:DESI_GROUPE Bar\n",
     "KeyCODE", false},
    {"Update_LG_groupe_art", "LG_GRART", "LGG:CODE_GROUPE", "BAR", "RES", "set LGG:CODE_ART 3\n", nullptr,
     false},
    {"Update_LG_TYPE_CLIENT", "LG_TYPE_CLIENT", "LGT:CODE_TYPE", "PRO", "ENT", "set LGT:MONTANT_ART 80.00\n",
     nullptr, false},
    {"Update_complement", "ARTCOMP", "ACP:CODE_FORFAIT", "DP", "PC", "set ACP:PCENT 12.5\n", nullptr, false},
};

// Googletest builds this fixture anew for each test, so no rows or ditto values are carried in the
// harness object from one test to the next. The tests open the relations they need and close them
// at the end.
struct Forms : ::testing::Test {
  SettingsHarness h{"forms"};

  // The field as its form shows it, in the first row of the table (the buffer then holds that
  // row, as a list leaves it).
  std::string shown(platform::tables::Table& t, const char* field) {
    // Rewinds and reads the first row, so the answer comes from the table and not from what a form
    // left in the buffer. An empty table gives a text that matches no expected value, and the
    // comparison fails legibly.
    if (!t.setStart(-1) || !t.next()) return "<no row>";
    // Drops the prefix up to the colon: in "FER:DATE" the colon is at 3, so the name starts at 4
    // and "DATE" is looked up. Without a colon, npos + 1 wraps to 0 and the whole name is used.
    const auto& f = t.layout().field(std::string_view(field).substr(std::string_view(field).find(':') + 1));
    // Formatting with the field's picture turns the stored value into typed text, so dates,
    // numbers and strings can all be compared with the case table as strings.
    return Picture::parse(pictureFor(f)).format(Var(t.buffer(), &f));
  }
};

// The steps build on one another: the row added is the one changed, viewed and finally deleted. A
// failed ASSERT_TRUE ends the whole test and leaves the later forms unwalked, while a failed
// EXPECT lets the walk go on.
TEST_F(Forms, EachFormAddsChangesCancelsViewsAndDeletes) {
  for (const FormCase& c : kForms) {
    SCOPED_TRACE(c.form);
    platform::tables::Table& t = *h.t.find(c.table);
    auto& rel = *h.managers.relations(t);
    ASSERT_TRUE(rel.open());
    const std::string w = std::string("window ") + c.form + "\n";
    // The trailing space lets the value be appended directly. For the holidays, the add script
    // becomes "window Update_ferie", "set FER:DATE 14/07/2025", "press OK", one per line.
    const std::string set = std::string("set ") + c.field + " ";
    // Add.
    EXPECT_EQ(h.form(c.form, request::Insert, w + set + c.first + "\n" + c.others + "press OK\n"),
              response::Completed);
    EXPECT_EQ(t.records(), 1);
    EXPECT_EQ(shown(t, c.field), c.first);
    // A second row of the same key value: the table's message, and the form stays open.
    if (c.uniqueKey) {
      // The refused OK does not end the call: the script has to name the window a second time and
      // leave by "Annuler", which is why the answer is cancelled and the count stays at 1.
      EXPECT_EQ(h.form(c.form, request::Insert,
                       w + set + c.first + "\npress OK\nmessage OK \"duplicate entry for the key: " +
                           c.uniqueKey + "\"\n" + w + "press Annuler\n"),
                response::Cancelled);
      EXPECT_EQ(t.records(), 1);
    }
    // Change, then a change cancelled.
    shown(t, c.field);
    // The call to shown() just above is made for its side effect: it brings the stored row into
    // the buffer, which the change request starts from.
    EXPECT_EQ(h.form(c.form, request::Change, w + set + c.second + "\npress OK\n"), response::Completed);
    // Rereading proves the value was stored, and also leaves the buffer on the row for the next
    // request. Keep these checks between the form calls even where they look redundant.
    EXPECT_EQ(shown(t, c.field), c.second);
    // Types the old value back and cancels. For the packages, DP became PC, DP is typed again, and
    // the table must still hold PC.
    EXPECT_EQ(h.form(c.form, request::Change, w + set + c.first + "\npress Annuler\n"), response::Cancelled);
    EXPECT_EQ(shown(t, c.field), c.second);
    // OK without a change writes nothing and answers cancelled.
    EXPECT_EQ(h.form(c.form, request::Change, w + "press OK\n"), response::Cancelled);
    // View: OK only closes.
    EXPECT_EQ(h.form(c.form, request::View, w + "expect caption \"View Record\"\npress OK\n"),
              response::Cancelled);
    // Delete, without opening the form, after the question when the form asks.
    shown(t, c.field);
    // No "window" line here: a delete goes straight to the question, or to the deletion itself
    // when the form does not ask.
    EXPECT_EQ(h.form(c.form, request::Delete,
                     c.askDelete ? "message Oui \"Are you sure you want to delete the highlighted record?\"\n"
                                 : ""),
              response::Completed);
    EXPECT_EQ(t.records(), 0);
    rel.close();
  }
}

// The wording belongs to the form, not to the request: an insert reads "Ajouter", "Ajout" or
// "Record Will Be Added" depending on the form. The test stores no row of its own, since "Annuler"
// ends each run before anything is saved.
TEST_F(Forms, CaptionsFollowTheRequest) {
  struct Case {
    const char* form;
    uint8_t request;
    const char* caption;
  };
  const Case cases[] = {
      {"Update_type_client", request::Insert, "Ajouter"},
      {"Update_type_client", request::Change, "Modifier"},
      {"Update_type_chambre", request::Insert, "Ajout"},
      {"Update_type_chambre", request::Change, "Modification"},
      {"Update_client", request::View, "View Record"},
      {"Update_ferie", request::Insert, "Record Will Be Added"},
      {"Update_periode", request::Change, "Record Will Be Changed"},
  };
  for (const Case& c : cases) {
    // The caption is part of the trace because a form can appear twice, and its name alone would
    // not tell which request failed.
    SCOPED_TRACE(std::string(c.form) + " " + c.caption);
    // The answer is ignored on purpose: the check is the "expect caption" line inside the script.
    h.form(c.form, c.request,
           std::string("window ") + c.form + "\nexpect caption \"" + c.caption + "\"\npress Annuler\n");
  }
}

TEST_F(Forms, AClientTypeTakesItsPackageFromTheListAndLosesItByItsButton) {
  // Two packages are stored so that PC is a real choice in the list and not simply its first
  // entry.
  auto& forf = h.open(h.t.FORFAIT);
  for (const char* code : {"DP", "PC"}) {
    forf.clearBuffer();
    forf.rec.CODE_FORFAIT = code;
    forf.add();
  }
  auto& tcl = h.t.TYPE_CLIENT;
  ASSERT_TRUE(h.managers.relations(tcl)->open());
  EXPECT_EQ(
      h.form("Update_type_client", request::Insert,
             "window Update_type_client\nset TCL:CODE PRO\nset TCL:CODE_FORFAIT PC\nexpect TCL:CODE_FORFAIT "
             "PC\npress OK\n"),
      response::Completed);
  // Reads the row back from the table before checking it, which also puts it in the buffer for the
  // change request that follows.
  tcl.setStart(-1), tcl.next();
  EXPECT_EQ(tcl.rec.CODE_FORFAIT.str(), "PC");
  // Completed matters here: an OK without a change answers cancelled, so this shows that emptying
  // the field by the button counts as a change and is written.
  EXPECT_EQ(h.form("Update_type_client", request::Change,
                   "window Update_type_client\npress #62\nexpect TCL:CODE_FORFAIT \"\"\npress OK\n"),
            response::Completed);
  tcl.setStart(-1), tcl.next();
  EXPECT_TRUE(tcl.rec.CODE_FORFAIT.empty());
  h.managers.relations(tcl)->close();
}

TEST_F(Forms, ADeleteRefusedByARelationKeepsTheRowAndSaysSo) {
  // Rooms restrict the deletion of their room type.
  auto& tch = h.t.TYPE_CHAMBRE;
  auto& cha = h.t.CHAMBRES;
  const auto& P = tch.layout();
  const auto& C = cha.layout();
  // The test declares the rule itself, before the tables are opened. It ties the type's CODE to
  // the room's TYPE_CHAMBRE through the room key KeyTYPE, so room 1 of type DBL holds back the
  // deletion of DBL.
  h.managers.relations(tch)->addRelation(*h.managers.relations(cha), platform::tables::RelationMode::None,
                                         platform::tables::RelationMode::Restrict, C.keyIndex("KeyTYPE"),
                                         {{P.fieldIndex("CODE"), C.fieldIndex("TYPE_CHAMBRE")}});
  ASSERT_TRUE(h.managers.relations(tch)->open());
  h.hotel.addType("DBL");
  h.hotel.addRoom(1, "DBL");
  tch.rec.CODE = "DBL";
  ASSERT_TRUE(tch.get(tch.key("KeyCODE_TCH")));
  // Two messages in order: the question, answered "Oui", then the refusal. A part of the message's
  // text is enough for the script to match it.
  EXPECT_EQ(h.form("Update_type_chambre", request::Delete,
                   "message Oui \"Are you sure\"\nmessage OK \"attempting to delete a record\"\n"),
            response::Cancelled);
  EXPECT_EQ(tch.records(), 1);
  EXPECT_EQ(h.errors.history().back().title, "Record Delete Error");
  // Without its room, the type goes.
  cha.rec.NUM_CHAMBRE = 1;
  // remove() acts on the current row, so the room is fetched by its key first. The type is then
  // fetched again in the same way before the second attempt.
  ASSERT_TRUE(cha.get(cha.key("KeyNUM_CHAMBRE")));
  ASSERT_TRUE(cha.remove());
  tch.rec.CODE = "DBL";
  ASSERT_TRUE(tch.get(tch.key("KeyCODE_TCH")));
  EXPECT_EQ(h.form("Update_type_chambre", request::Delete, "message Oui\n"), response::Completed);
  EXPECT_EQ(tch.records(), 0);
  h.managers.relations(tch)->close();
}

// Unlike the test before, no relation is added here: the articles must go with the type through
// what is already set up. Two articles are stored to show that the deletion does not stop at the
// first.
TEST_F(Forms, AClientTypeDeletedAfterTheQuestionTakesItsArticles) {
  auto& tcl = h.t.TYPE_CLIENT;
  auto& lgt = h.t.LG_TYPE_CLIENT;
  ASSERT_TRUE(h.managers.relations(tcl)->open());
  tcl.clearBuffer();
  tcl.rec.CODE = "PRO";
  ASSERT_TRUE(tcl.add());
  for (int art : {1, 2}) {
    lgt.clearBuffer();
    lgt.rec.CODE_TYPE = "PRO";
    lgt.rec.CODE_ART = art;
    ASSERT_TRUE(lgt.add());
  }
  // "Non" keeps everything; "Oui" deletes the type and its articles.
  EXPECT_EQ(h.form("Update_type_client", request::Delete, "message Non\n"), response::Cancelled);
  EXPECT_EQ(lgt.records(), 2);
  tcl.setStart(-1);
  tcl.next();
  EXPECT_EQ(h.form("Update_type_client", request::Delete, "message Oui\n"), response::Completed);
  EXPECT_EQ(tcl.records(), 0);
  EXPECT_EQ(lgt.records(), 0);
  h.managers.relations(tcl)->close();
}

TEST_F(Forms, TheRoomFormOnlyViewsAndDeletes) {
  auto& cha = h.t.CHAMBRES;
  ASSERT_TRUE(h.managers.relations(cha)->open());
  h.hotel.addRoom(12, "DBL");
  // No "window" line precedes the message: the form refuses before it opens, and answers
  // cancelled.
  EXPECT_EQ(h.form("Update_chambre", request::Insert,
                   "message OK \"This form cannot be used to insert a record\"\n"),
            response::Cancelled);
  EXPECT_EQ(h.form("Update_chambre", request::Change,
                   "message OK \"This form cannot be used to update a record\"\n"),
            response::Cancelled);
  // Nothing rereads the room after it was added, so expecting 12 here also shows that the two
  // refusals left the buffer on its row.
  EXPECT_EQ(
      h.form("Update_chambre", request::View,
             "window Update_chambre\nexpect CHA:NUM_CHAMBRE 12\nexpect caption \"View Record\"\npress OK\n"),
      response::Cancelled);
  EXPECT_EQ(h.form("Update_chambre", request::Delete, ""), response::Completed);  // at once
  EXPECT_EQ(cha.records(), 0);
  h.managers.relations(cha)->close();
}

TEST_F(Forms, LeavingByTheCloseBoxAsksOrDiscards) {
  auto& per = h.t.PERIODE;
  auto& forf = h.t.FORFAIT;
  ASSERT_TRUE(h.managers.relations(per)->open());
  ASSERT_TRUE(h.managers.relations(forf)->open());
  forf.clearBuffer();
  forf.rec.CODE_FORFAIT = "DP";
  ASSERT_TRUE(forf.add());
  per.clearBuffer();
  per.rec.CODE_TARIF = 1;
  ASSERT_TRUE(per.add());
  // Silent: the change is lost without a question.
  EXPECT_EQ(h.form("Update_Forfait", request::Change,
                   "window Update_Forfait\nset FOR:DESI_FORFAIT Perdu\nclose\n"),
            response::Cancelled);
  forf.setStart(-1), forf.next();
  EXPECT_TRUE(forf.rec.DESI_FORFAIT.empty());
  // Ask: cancel keeps the form open, no discards, yes saves.
  const std::string change = "window Update_periode\nset PER:DESI_PERIODE Haute\nclose\n";
  const std::string asked = "message %s \"Do you want to save the changes to this record?\"\n";
  // Works on a copy of the template so that it can be used again: answer("Non") replaces the two
  // characters "%s" and gives the line starting "message Non".
  auto answer = [&](const char* a) {
    std::string s = asked;
    return s.replace(s.find("%s"), 2, a);
  };
  // After "Annuler" the window is named again and closed with nothing more typed. The question
  // must come back, because the earlier change is still pending in the form.
  EXPECT_EQ(h.form("Update_periode", request::Change,
                   change + answer("Annuler") + "window Update_periode\nclose\n" + answer("Non")),
            response::Cancelled);
  per.setStart(-1), per.next();
  EXPECT_TRUE(per.rec.DESI_PERIODE.empty());
  EXPECT_EQ(h.form("Update_periode", request::Change, change + answer("Oui")), response::Completed);
  per.setStart(-1), per.next();
  EXPECT_EQ(per.rec.DESI_PERIODE.str(), "Haute");
  // Closing a form nobody changed asks nothing.
  EXPECT_EQ(h.form("Update_periode", request::Change, "window Update_periode\nclose\n"), response::Cancelled);
  h.managers.relations(per)->close();
  h.managers.relations(forf)->close();
}

TEST_F(Forms, TheDittoKeyRestoresTheFieldAsItStoodAtTheLastOk) {
  auto& fer = h.t.FERIE;
  ASSERT_TRUE(h.managers.relations(fer)->open());
  // Called for the first time in the run: the ditto value is empty.
  h.form("Update_ferie", request::Insert,
         "window Update_ferie\ntype FER:DATE 01/05/2025\nkey Ctrl+'\nexpect FER:DATE \"\"\nset FER:DATE "
         "01/05/2025\n"
         "press OK\n");
  // This second form starts a new record, yet the key brings back the date saved by the first one.
  // It must be cancelled: FERIE refuses a second row with the same date, and the count below
  // expects one.
  h.form("Update_ferie", request::Insert,
         "window Update_ferie\nfocus FER:DATE\nkey Ctrl+'\nexpect FER:DATE 01/05/2025\npress Annuler\n");
  EXPECT_EQ(fer.records(), 1);
  h.managers.relations(fer)->close();
}

TEST_F(Forms, TheRoomTypeIconAndItsBillingArticle) {
  auto& tch = h.t.TYPE_CHAMBRE;
  auto& art = h.t.ARTICLES;
  ASSERT_TRUE(h.managers.relations(tch)->open());
  h.open(art).clearBuffer();
  art.rec.CODE = 701;
  art.rec.DESI = "NUITEE DOUBLE";
  ASSERT_TRUE(art.add());
  // The type starts with an icon, otherwise the empty icon checked at the end would prove nothing.
  h.hotel.addType("DBL", "ancien.ico");
  tch.setStart(-1), tch.next();
  // The icon dialog cancelled blanks the icon; "Choix article" takes the chosen article.
  EXPECT_EQ(h.form("Update_type_chambre", request::Change,
                   "window Update_type_chambre\npress #60\nfile cancel\npress \"Choix article\"\n"
                   "window LISTE_ARTICLES\nchoose #1 \"NUITEE DOUBLE\"\npress &Sélection\n"
                   "window Update_type_chambre\nexpect TCH:ARTICLE_FACTURATION 701\npress OK\n"),
            response::Completed);
  tch.setStart(-1), tch.next();
  EXPECT_TRUE(tch.rec.ICONE.empty());
  EXPECT_EQ(tch.rec.ARTICLE_FACTURATION.v, 701u);
  h.managers.relations(tch)->close();
}

}  // namespace
}  // namespace settings
