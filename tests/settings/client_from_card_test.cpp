// A client created on the reservation card as its name is typed, found again by the card's own
// client chooser and by the client list of the planning, its fields as they were typed: the
// whole application, driven headless.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "application_harness.h"
#include "platform/core/text.h"

namespace {

using namespace platform::core;
using platform::ui::Window;
using settings::testing::ApplicationHarness;

// The cells of the highlighted row of a list: TYPE, TITRE, NOM, PRENOM, PAYS, EMAIL, TELEPHONE.
std::vector<std::string> currentRow(Window& w) {
  std::vector<std::string> out;
  if (const auto* r = w.at(10).list->current())
    for (const auto& c : r->cells) out.emplace_back(trim(c.text));
  return out;
}

// The hotel as the settings left it: one room type and its rooms, a client type, the country,
// the titles, and two clients already there.
void referenceRows(ApplicationHarness& h) {
  data::Tables& t = h.tables();
  auto& tch = h.open(t.TYPE_CHAMBRE);
  tch.clearBuffer();
  tch.rec.CODE = "DBL";
  tch.rec.NB_LIT_2_PLACE = 1;
  tch.rec.NB_JOUR_LOC = 1;
  ASSERT_TRUE(tch.add());
  auto& cha = h.open(t.CHAMBRES);
  for (uint32_t n : {1u, 2u}) {
    cha.clearBuffer();
    cha.rec.NUM_CHAMBRE = n;
    cha.rec.TYPE_CHAMBRE = "DBL";
    ASSERT_TRUE(cha.add());
  }
  auto& tcl = h.open(t.TYPE_CLIENT);
  tcl.clearBuffer();
  tcl.rec.CODE = "IND";
  ASSERT_TRUE(tcl.add());
  auto& pays = h.open(t.PAYS);
  pays.clearBuffer();
  pays.rec.CODE = "FR";
  pays.rec.LIBELLE = "FRANCE";
  ASSERT_TRUE(pays.add());
  auto& tit = h.open(t.TITRE);
  for (const char* title : {"Mr", "Mme", "Mle"}) {
    tit.clearBuffer();
    tit.rec.TITRE = title;
    ASSERT_TRUE(tit.add());
  }
  auto& cli = h.open(t.CLIENTS);
  for (auto [n, name] : {std::pair{1, "ANCIEN"}, std::pair{2, "MARTIN"}}) {
    cli.clearBuffer();
    cli.rec.NUM_CLI = n;
    cli.rec.REF_CLI = "CL" + std::to_string(n);
    cli.rec.NOM_CLI = name;
    cli.rec.TITRE = "Mr";
    cli.rec.TYPE_TARIF = "IND";
    ASSERT_TRUE(cli.add());
  }
  h.closeTables();
}

TEST(ClientFromCard, ACardsNewClientIsFoundAgainByTheClientListsAsTyped) {
  ApplicationHarness h("client_from_card", dayNumber(2026, 3, 2));
  const std::vector<std::string> typed{"IND", "Mme", "LEBLANC", "Paule", "FRANCE", "", "01 02 03 04 05"};
  // The card, opened from the label of room 2: the title and the name make the client, the
  // further fields are written into it as they are accepted.
  h.backend.script(
      "window FICHE_RESA\n"
      "drop TITRE_CLIENT Mme\n"
      "set RES:NOM_CLIENT LEBLANC\n"
      "set PRENOM_CLIENT Paule\n"
      "set TEL_CLIENT \"01 02 03 04 05\"\n"
      "drop TYPE_DE_CLIENT IND\n"
      "drop PAYS_CLIENT FR\n"
      "expect RES:NUM_CLIENT 3\n"
      "expect RES:NUM_CLIENT_FACT 3\n"
      // Its own chooser finds her by the name typed.
      "press \" Choix client principal\"\n"
      "window LISTE_CLIENTS\n"
      "focus #10\n"
      "key l\n"
      "key e\n");
  h.backend.then([&](Window& w) { EXPECT_EQ(currentRow(w), typed); });
  h.backend.script(
      "press Selection\n"
      "window FICHE_RESA\n"
      "expect RES:NOM_CLIENT LEBLANC\n"
      "expect PRENOM_CLIENT Paule\n"
      "press ?BUTTON1\n"
      // The planning's client list finds her too, and her form shows what the card typed.
      "window LISTE_CLIENTS_STAT\n"
      "focus #10\n"
      "key l\n");
  h.backend.then([&](Window& w) { EXPECT_EQ(currentRow(w), typed); });
  h.backend.script(
      "dblclick #10\n"
      "window Update_client\n"
      "expect caption MODIFIER\n"
      "expect CLI:NUM_CLI 3\n"
      "expect #101 Mme\n"
      "expect CLI:TYPE_TARIF IND\n"
      "expect CLI:NOM_CLI LEBLANC\n"
      "expect CLI:NOM2_CLI Paule\n"
      "expect CLI:CODE_PAYS FR\n"
      "expect CLI:PAYS FRANCE\n"
      "expect CLI:TEL \"01 02 03 04 05\"\n"
      "press Annuler\n"
      "window LISTE_CLIENTS_STAT\n"
      "press #14\n");
  h.app->runProcedure([&](hotel::Context& ctx) {
    referenceRows(h);
    ctx.g.GLOBAL_NUM_RESA = 0;
    ctx.g.GLOBAL_NUM_CHAMBRE = 2;
    ctx.g.GLOBAL_DATE_ARRIVEE = dayNumber(2026, 3, 2);
    ctx.g.GLOBAL_DATE_DEPART = dayNumber(2026, 3, 2);
    ctx.call("FICHE_RESA");
    ctx.call("LISTE_CLIENTS_STAT");
  });
  EXPECT_TRUE(h.backend.done()) << "stopped before line " << h.backend.lineNumber();

  // Stored once: the reservation names her as its principal and billing client.
  data::Tables& t = h.tables();
  auto& cli = h.open(t.CLIENTS);
  cli.rec.NUM_CLI = 3;
  ASSERT_TRUE(cli.get(cli.KeyNUM_CLI));
  EXPECT_EQ(cli.rec.REF_CLI.str(), "3");
  EXPECT_EQ(cli.rec.TITRE.str(), "Mme");
  EXPECT_EQ(cli.records(), 4);  // with the pass-through client the validation keeps
  auto& res = h.open(t.RESA);
  res.rec.NUM_RESA = 1;
  ASSERT_TRUE(res.get(res.KeyNUM_RESA));
  EXPECT_EQ(res.rec.NUM_CLIENT, 3u);
  EXPECT_EQ(res.rec.NUM_CLIENT_FACT, 3u);
  EXPECT_EQ(res.rec.NOM_CLIENT_FACT.str(), "LEBLANC");
}

}  // namespace
