// The client form and the client lists walked through the headless driver: a client created
// with its defaults, refused without a client type, and found again by the chooser's tabs.

#include <gtest/gtest.h>

#include "settings_harness.h"

namespace settings {
namespace {

using namespace platform::ui;
using testing::SettingsHarness;

// Each test adds its own clients on top of the two types and two countries below, so the numbers,
// orders and counts it expects follow from those calls.
struct Clients : ::testing::Test {
  SettingsHarness h{"clients"};

  void SetUp() override {
    auto& tcl = h.open(h.t.TYPE_CLIENT);
    for (const char* code : {"IND", "PRO"}) {
      tcl.clearBuffer();
      tcl.rec.CODE = code;
      tcl.add();
    }
    auto& pays = h.open(h.t.PAYS);
    for (auto [code, name] : {std::pair{"BE", "BELGIQUE"}, std::pair{"FR", "FRANCE"}}) {
      pays.clearBuffer();
      pays.rec.CODE = code;
      pays.rec.LIBELLE = name;
      pays.add();
    }
  }

  // Clearing the buffer first keeps a field not set here, such as the reference, from carrying
  // over from the previous client. The buffer still holds the new client afterwards, which lets a
  // test alter it and call put() without reading it again.
  void addClient(int32_t number, const char* name, const char* tel, uint8_t pro = 0) {
    auto& cli = h.open(h.t.CLIENTS);
    cli.clearBuffer();
    cli.rec.NUM_CLI = number;
    cli.rec.NOM_CLI = name;
    cli.rec.TEL = tel;
    cli.rec.PROF = pro;
    cli.rec.TYPE_TARIF = "IND";
    ASSERT_TRUE(cli.add());
  }

  // Hands back a copy, but also leaves the table's buffer on that client. A missing number fails
  // the test without stopping it, since ASSERT cannot be used in a function that returns a value.
  data::ClientsRecord client(int32_t number) {
    auto& cli = h.open(h.t.CLIENTS);
    cli.rec.NUM_CLI = number;
    EXPECT_TRUE(cli.get(cli.key("KeyNUM_CLI"))) << number;
    return cli.rec;
  }

  // The names a list shows, in order.
  static std::vector<std::string> names(Window& w) {
    std::vector<std::string> out;
    for (const auto& r : w.find(10)->list->rows) out.push_back(r.cells[2].text);
    return out;
  }
};

TEST_F(Clients, ANewClientGetsItsDefaultsAndCannotBeSavedWithoutAType) {
  // With 4 as the only number in use, the new client is offered 5.
  addClient(4, "ANCIEN", "0101");
  h.ui.script(
      "window LISTE_CLIENTS_STAT\npress &Nouveau\n"
      "window Update_client\nexpect caption NOUVEAU\nexpect CLI:NUM_CLI 5\nexpect CLI:CODE_PAYS FR\n"
      "expect CLI:PAYS FRANCE\nset CLI:NOM_CLI DUPONT\nset CLI:TEL 0102030405\npress OK\n");
  h.ui.then([&](Window& w) {
    // The type was left blank, so OK is refused: field 111 turns yellow and takes the focus, and
    // the one beep counted below comes from here.
    EXPECT_EQ(w.name(), "Update_client");  // refused: the form stays open
    EXPECT_EQ(w.find(111)->background, kYellow);
    EXPECT_EQ(w.focus(), 111);
  });
  h.ui.script(
      "set CLI:TYPE_TARIF PRO\nset CLI:CODE_PAYS BE\nexpect CLI:PAYS BELGIQUE\npress OK\n"
      "window LISTE_CLIENTS_STAT\nexpect caption \"LISTE DES CLIENTS\"\n");
  h.ui.then([&](Window& w) { EXPECT_EQ(names(w), (std::vector<std::string>{"ANCIEN", "DUPONT"})); });
  h.ui.script("press #14\n");
  // A value other than 0 beforehand, so that the 0 read afterwards must have been written during
  // the call.
  h.g().GLOBAL_NUM_CLI = 4;
  h.run("LISTE_CLIENTS_STAT", "");
  EXPECT_EQ(h.ui.beeps(), 1);
  EXPECT_EQ(h.g().GLOBAL_NUM_CLI, 0u);  // the close button
  const auto c = client(5);
  EXPECT_EQ(c.REF_CLI.str(), "CL5");
  // Neither the title nor the reference is typed in the script; "*" and "CL5", built from the
  // number, are filled in by the form.
  EXPECT_EQ(c.TITRE.str(), "*");
  EXPECT_EQ(c.TYPE_TARIF.str(), "PRO");
  EXPECT_EQ(c.CODE_PAYS.str(), "BE");
  EXPECT_EQ(c.NOM_CLI.str(), "DUPONT");
}

TEST_F(Clients, ANewClientLeftWithoutOkGivesItsNumberBack) {
  addClient(4, "ANCIEN", "0101");
  h.run(
      "LISTE_CLIENTS_STAT",
      "window LISTE_CLIENTS_STAT\npress &Nouveau\nwindow Update_client\nexpect CLI:NUM_CLI 5\npress Annuler\n"
      "window LISTE_CLIENTS_STAT\npress #14\n");
  // Only ANCIEN is left: the 5 shown on the abandoned form leaves no row behind.
  EXPECT_EQ(h.open(h.t.CLIENTS).records(), 1);
}

TEST_F(Clients, ChangingAClientRewritesItsReferenceAndTheTypeIsAskedEvenToView) {
  addClient(7, "MARTIN", "0707");
  auto& cli = h.t.CLIENTS;
  // Alters the client just added, still in the buffer: a reference that does not match its number
  // and a blank type, the two things the form is checked on.
  cli.rec.REF_CLI = "X";
  cli.rec.TYPE_TARIF = "";
  ASSERT_TRUE(cli.put());
  ASSERT_TRUE(h.managers.relations(cli)->open());
  EXPECT_EQ(h.form("Update_client", request::View,
                   "window Update_client\npress OK\nwindow Update_client\npress Annuler\n"),
            response::Cancelled);
  EXPECT_EQ(h.ui.beeps(), 1);
  // Called for its effect on the buffer: client 7 is read afresh before the form opens again, this
  // time to change it.
  client(7);
  EXPECT_EQ(h.form("Update_client", request::Change,
                   "window Update_client\nexpect caption MODIFIER\nset CLI:TYPE_TARIF IND\npress OK\n"),
            response::Completed);
  EXPECT_EQ(client(7).REF_CLI.str(), "CL7");
  h.managers.relations(cli)->close();
}

TEST_F(Clients, TheChooserFindsClientsByTheirTabs) {
  addClient(3, "BERNARD", "0303");
  addClient(1, "ALBERT", "", 1);
  addClient(2, "CHARLES", "0202", 1);
  addClient(99999, "CAISSE", "0999");
  // By name, without the pass-through client: choosing answers the client.
  h.ui.script("window LISTE_CLIENTS\n");
  h.ui.then([&](Window& w) {
    // Sorted by name, whereas the numbers run 1, 3, 2 and BERNARD was added first; 99999 is left
    // out.
    EXPECT_EQ(names(w), (std::vector<std::string>{"ALBERT", "BERNARD", "CHARLES"}));
  });
  h.ui.script("choose #10 BERNARD\npress Selection\n");
  h.run("LISTE_CLIENTS", "");
  EXPECT_EQ(h.g().GLOBAL_NUM_CLI, 3u);
  // By telephone: the pass-through client is there, a client without a number is not.
  h.ui.script("window LISTE_CLIENTS\ntab #3\n");
  h.ui.then([&](Window& w) {
    // The order follows the numbers 0202, 0303, 0999; ALBERT's is blank.
    EXPECT_EQ(names(w), (std::vector<std::string>{"CHARLES", "BERNARD", "CAISSE"}));
  });
  h.ui.script("choose #10 CAISSE\ndblclick #10\n");
  h.run("LISTE_CLIENTS", "");
  EXPECT_EQ(h.g().GLOBAL_NUM_CLI, 99999u);
  // The professionals; a typed locator.
  h.ui.script("window LISTE_CLIENTS\ntab #4\n");
  h.ui.then([&](Window& w) { EXPECT_EQ(names(w), (std::vector<std::string>{"ALBERT", "CHARLES"})); });
  // Here the letters add up: "c" then "h" leads to CHARLES, client 2.
  h.ui.script("tab #2\nfocus #10\nkey c\nkey h\npress Selection\n");
  h.run("LISTE_CLIENTS", "");
  EXPECT_EQ(h.g().GLOBAL_NUM_CLI, 2u);
  // The close button answers 0; the close box leaves the global as it was.
  h.run("LISTE_CLIENTS", "window LISTE_CLIENTS\npress #14\n");
  EXPECT_EQ(h.g().GLOBAL_NUM_CLI, 0u);
  // 42 belongs to no client here, so finding it again shows that neither opening the chooser nor
  // its close box writes the global.
  h.g().GLOBAL_NUM_CLI = 42;
  h.run("LISTE_CLIENTS", "window LISTE_CLIENTS\nclose\n");
  EXPECT_EQ(h.g().GLOBAL_NUM_CLI, 42u);
}

TEST_F(Clients, TheClientListFindsAProfessionalByTheFirstLetterAndOpensItOnADoubleClick) {
  addClient(1, "ALBERT", "", 1);
  addClient(2, "BASTIEN", "", 1);
  addClient(3, "BRUNO", "", 1);
  // Unlike the chooser's name locator, the second letter does not narrow the search: "b" then "r"
  // stays on BASTIEN, where "br" would have led to BRUNO.
  h.run("LISTE_CLIENTS_STAT",
        "window LISTE_CLIENTS_STAT\ntab #4\nfocus #10\nkey b\nkey r\ndblclick #10\n"
        "window Update_client\nexpect CLI:NOM_CLI BASTIEN\npress Annuler\nwindow LISTE_CLIENTS_STAT\npress "
        "#14\n");
}

}  // namespace
}  // namespace settings
