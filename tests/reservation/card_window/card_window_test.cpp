// The reservation card walked through the headless driver over the small hotel of the stay tests.

#include "reservation/card_window/card_window.h"

#include <gtest/gtest.h>

#include "data/globals.h"
#include "platform/core/error_manager.h"
#include "platform/core/text.h"
#include "platform/ui/headless/headless.h"
#include "reservation/availability_window/availability_windows.h"
#include "reservation/card/card_fixture.h"
#include "reservation/card/validation.h"
#include "reservation/pricing/charges.h"

namespace {

using card_test::day;
using card_test::DayNumber;
using card_test::dec;
using platform::ui::Window;

std::string dateText(DayNumber d) {
  const auto c = platform::core::civil(d);
  char s[16];
  std::snprintf(s, sizeof s, "%02d/%02d/%04d", c.day, c.month, c.year);
  return s;
}

class CardWindow : public card_test::CardFixture {
 protected:
  CardWindow() : ctx(ui, errors, clock_) {
    errors.initialize();
    beds("DBL", 0, 1);
    deskReferences();
    packageLine("DP", 101, {"90", "100", "110", "120", "130"});
    reservation::card_window::defineCardWindow(ctx, t, nullptr, {&overbooking, &group, nullptr});
    ctx.define("CONFIRMER", [this] { ctx.g.GLOBAL_CONFIRME = confirms ? 1 : 0; });
    ctx.define("CONFIRMER_PASSE_MANAGER", [this] { ctx.g.GLOBAL_CONFIRME = password ? 1 : 0; });
  }
  void run() { ctx.call("FICHE_RESA"); }
  // The total of the charges list as the card shows it.
  static std::string shown(Window& w, const char* control) {
    return std::string(platform::core::trim(w.at(w.number(control)).text));
  }
  static bool tabShown(Window& w, const char* tab) { return w.shown(w.at(w.number(tab))); }

  platform::core::ErrorManager errors;
  platform::ui::headless::HeadlessBackend ui{&clock_};
  hotel::Context ctx;
  bool confirms = true;
  bool password = true;
};

TEST_F(CardWindow, CreatedFromARoomLabelCompletedAndValidated) {
  ctx.g.GLOBAL_NUM_RESA = 0;
  ctx.g.GLOBAL_NUM_CHAMBRE = 12;
  ctx.g.GLOBAL_DATE_ARRIVEE = day(2026, 6, 10);
  ctx.g.GLOBAL_DATE_DEPART = day(2026, 6, 10);
  ui.script(
      "window FICHE_RESA\n"
      "expect caption RESERVATION N° 1 *** PRINCIPALE 12-DBL ***\n"
      "expect RES:DATE_FIN " +
      dateText(day(2026, 6, 11)) +
      "\n"
      "expect RES:NB_ADULTES 2\n");
  ui.then([&](Window& w) {
    EXPECT_TRUE(stored(1));  // added at once
    EXPECT_TRUE(tabShown(w, "?TAB1"));
  });
  ui.script(
      "set RES:NOMBRE_NUIT 3\n"
      "expect RES:DATE_FIN " +
      dateText(day(2026, 6, 13)) +
      "\n"
      "set RES:NOM_CLIENT DUPONT\n"
      "press ?BUTTON1\n");
  // The title is the first mandatory field missing.
  ui.then([&](Window& w) {
    EXPECT_EQ(w.at(w.number("TITRE_CLIENT")).background, 0x00FFFF);
    EXPECT_FALSE(clientStored(1));
  });
  ui.script(
      "drop TITRE_CLIENT M.\n"
      "drop TYPE_DE_CLIENT IND\n"
      "drop PAYS_CLIENT FR\n"
      "press ?BUTTON1\n");
  run();
  EXPECT_TRUE(ui.done());
  data::ResaRecord r{};
  ASSERT_TRUE(stored(1, &r));
  EXPECT_EQ(r.DATE_FIN, day(2026, 6, 13));
  EXPECT_EQ(r.DATE_DEPART, day(2026, 6, 13));
  ASSERT_NE(r.NUM_CLIENT, 0u);
  data::ClientsRecord c{};
  ASSERT_TRUE(clientStored(r.NUM_CLIENT, &c));
  EXPECT_EQ(c.NOM_CLI.view(), "DUPONT");
  EXPECT_EQ(c.PAYS.view(), "FRANCE");
  EXPECT_TRUE(clientStored(reservation::card::kPassThroughClient));
  ASSERT_EQ(overbooking.asked.size(), 1u);
}

// A new card left by Esc or its close box with nothing typed leaves no reservation; one whose
// tabs were only looked at neither; one that was given a name stays.
TEST_F(CardWindow, ANewCardClosedUntypedLeavesNoReservation) {
  struct Case {
    const char* script;
    bool kept;
  };
  const Case cases[] = {
      {"window FICHE_RESA\nkey Esc\n", false},
      {"window FICHE_RESA\npress ?CHOIX:4\nclose\n", false},
      {"window FICHE_RESA\nset RES:NOM_CLIENT DUPONT\nclose\n", true},
  };
  auto allLines = [&] {
    long n = 0;
    auto& p = t.PRESTATIONS2;
    p.setStart(-1);
    while (p.next()) ++n;
    return n;
  };
  const long linesBefore = allLines();
  uint32_t number = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    ++number;
    ctx.g.GLOBAL_NUM_RESA = 0;
    ctx.g.GLOBAL_NUM_CHAMBRE = 12;
    ctx.g.GLOBAL_DATE_ARRIVEE = day(2026, 6, 10);
    ctx.g.GLOBAL_DATE_DEPART = day(2026, 6, 12);
    ui.script(c.script);
    run();
    EXPECT_TRUE(ui.done());
    EXPECT_EQ(stored(number), c.kept);
    if (!c.kept) {
      EXPECT_EQ(allLines(), linesBefore);  // the room nights made with it went too
      --number;                            // the next card takes the number again
    }
  }
}

TEST_F(CardWindow, EveryTabOfAStayInHouseAndItsChargesRepricedAfterEachChange) {
  stay(day(2026, 6, 1), 2, 2);
  storeResa();
  reservation::GENERE_PRESTATIONS_SEJOUR(t, card);
  ctx.g.GLOBAL_NUM_RESA = 1;  // a click on the stay's bar
  ui.script(
      "window FICHE_RESA\n"
      "press Groupe\n");
  ui.then([&](Window& w) { EXPECT_TRUE(tabShown(w, "?TAB2")); });
  ui.script("press ?CHOIX:3\n");
  ui.then([&](Window& w) { EXPECT_TRUE(tabShown(w, "?TAB5")); });
  ui.script("press Confirmation\n");
  ui.then([&](Window& w) { EXPECT_TRUE(tabShown(w, "?TAB3")); });
  ui.script("press Facturation\n");
  ui.then([&](Window& w) {
    EXPECT_TRUE(tabShown(w, "?TAB4"));
    EXPECT_EQ(shown(w, "TOTAL_DU"), "160.00");  // two nights at 80.00
    EXPECT_TRUE(w.at(w.number("RES:DATE_DEBUT")).readOnly);
  });
  // Room type: the stay's lines rebuilt at once.
  ui.script(
      "press Réservation\n"
      "set RES:NUM_CHAMBRE 14\n"
      "set RES:TYPE_CHAMBRE SGL\n"
      "expect caption RESERVATION N° 1 *** PRINCIPALE 14-SGL ***\n"
      "press Facturation\n");
  ui.then([&](Window& w) {
    EXPECT_EQ(shown(w, "TOTAL_DU"), "120.00");  // two nights at 60.00
    EXPECT_EQ(resa().NB_ADULTES, 2);            // kept in house
  });
  // Special price, repriced by the billing tab.
  ui.script(
      "press Réservation\n"
      "set RES:TARIF_SPECIAL 50\n"
      "press Facturation\n");
  ui.then([&](Window& w) { EXPECT_EQ(shown(w, "TOTAL_DU"), "100.00"); });
  // Package: the special price cleared and locked, the lines rebuilt.
  ui.script(
      "press Réservation\n"
      "set RES:TYPE_CHAMBRE DBL\n"
      "drop RES:CODE_FORFAIT DP\n");
  ui.then([&](Window& w) {
    EXPECT_TRUE(w.at(w.number("RES:TARIF_SPECIAL")).disabled);
    EXPECT_TRUE(resa().TARIF_SPECIAL.isZero());
  });
  ui.script("press Facturation\n");
  ui.then([&](Window& w) { EXPECT_EQ(shown(w, "TOTAL_DU"), "200.00"); });  // two nights of DP at 100.00
  ui.script("close\n");
  run();
  EXPECT_TRUE(ui.done());
}

// A reserved stay has no lines of its own: the charges button shows what the stay would cost
// as it now stands, and they are gone again once the list is closed. Each change on the first
// tab is followed by that list, repriced.
TEST_F(CardWindow, ReservedStayChargesShownRepricedAfterEachChange) {
  beds("SGL", 2, 0);
  packageLine("PP", 101, {"0", "50"});
  packageLine("PP", 102, {"0", "40"});
  packageLine("DP", 102, {"0", "70"});
  stay(day(2026, 6, 10), 2);
  resa().CODE_FORFAIT = "PP";  // per person and night
  storeResa();
  ctx.g.GLOBAL_NUM_RESA = 1;
  struct Step {
    const char* change;
    std::vector<std::string> lines;  // room | label | quantity | amount
    const char* total;
  };
  const Step steps[] = {
      {"", {"12 | PENSION PAR PERSONNE | 4 | 200.00"}, "200.00"},
      {"set RES:NOMBRE_NUIT 3\n", {"12 | PENSION PAR PERSONNE | 6 | 300.00"}, "300.00"},
      {"set RES:NB_ADULTES 1\n", {"12 | PENSION PAR PERSONNE | 3 | 150.00"}, "150.00"},
      // Before the arrival the adults become the new type's beds.
      {"set RES:TYPE_CHAMBRE SGL\nexpect RES:NB_ADULTES 2\n",
       {"12 | PENSION PAR PERSONNE | 6 | 240.00"},
       "240.00"},
      {"drop RES:CODE_FORFAIT DP\n", {"12 | DEMI-PENSION | 3 | 210.00"}, "210.00"},
      // Without a package the special price may be typed; it replaces the room's price.
      {"press ?BUTTON20\n", {"12 | CHAMBRE SIMPLE | 3 | 180.00"}, "180.00"},
      {"set RES:TARIF_SPECIAL 45\n", {"12 | CHAMBRE SIMPLE | 3 | 135.00"}, "135.00"},
  };
  ui.script("window FICHE_RESA\n");
  for (const Step& s : steps) {
    ui.script(std::string(s.change) +
              "press ?BUTTON34\n"
              "window VOIR_PRESTATIONS\n"
              "expect TOTAL_PRESTA " +
              s.total + "\n");
    ui.then([&, s](Window& w) {
      SCOPED_TRACE(s.change);
      std::vector<std::string> shownLines;
      for (const auto& r : w.at(w.number("#1")).list->rows) {
        std::string line;
        for (const auto& cell : r.cells) {
          if (!line.empty()) line += " | ";
          line += platform::core::trim(cell.text);
        }
        shownLines.push_back(line);
      }
      EXPECT_EQ(shownLines, s.lines);
    });
    ui.script(
        "press ?Fermer\n"
        "window FICHE_RESA\n");
    ui.then([&, s](Window& w) {
      SCOPED_TRACE(s.change);
      EXPECT_TRUE(records().empty());  // shown, not kept
      EXPECT_EQ(shown(w, "TOTAL_DU"), "0.00");
    });
  }
  ui.script("close\n");
  run();
  EXPECT_TRUE(ui.done());
}

TEST_F(CardWindow, ClosedDaysStepBackAndBackToThePrincipal) {
  t.FERME.clearBuffer();
  t.FERME.rec.DATE = day(2026, 6, 14);
  ASSERT_TRUE(t.FERME.add());
  stay(day(2026, 6, 10), 3, 1);
  resa().NUM_RESA = 5;
  storeResa();
  stay(day(2026, 6, 10), 3, 1);
  resa().NUM_RESA = 6;
  resa().NUM_RESA_PRINCIPALE = 5;
  resa().NUM_CHAMBRE = 15;
  storeResa();
  ctx.g.GLOBAL_NUM_RESA = 6;
  ui.script(
      "window FICHE_RESA\n"
      "expect caption RESERVATION N° 6 *** MEMBRE DU GROUPE N° 5 *** 15-DBL ***\n"
      "set RES:NOMBRE_NUIT 4\n"
      "message OK ATTENTION ! l'hotel est fermé à cette période.\n");
  ui.then([&](Window& w) {
    EXPECT_TRUE(w.at(w.number("?CHOIX:2")).disabled);
    EXPECT_FALSE(w.at(w.number("?BUTTON10")).disabled);
  });
  ui.script(
      "set RES:NOMBRE_NUIT 3\n"
      "press ?BUTTON10\n"
      "expect caption RESERVATION N° 5 *** PRINCIPALE 12-DBL ***\n");
  ui.then([&](Window& w) {
    EXPECT_EQ(ctx.g.GLOBAL_NUM_RESA, 5u);
    EXPECT_TRUE(w.at(w.number("?BUTTON10")).disabled);
    EXPECT_FALSE(w.at(w.number("?CHOIX:2")).disabled);
    EXPECT_FALSE(w.at(w.number("?BUTTON13:4")).disabled);  // a confirmed principal may arrive
    password = false;
  });
  // A wrong password changes nothing; the right one steps back to reserved.
  ui.script("press ?BUTTON1:2\n");
  ui.then([&](Window&) {
    EXPECT_EQ(t.RESA.rec.ETAT, 1);
    password = true;
  });
  ui.script("press ?BUTTON1:2\n");
  ui.then([&](Window& w) {
    EXPECT_EQ(t.RESA.rec.ETAT, 0);
    EXPECT_TRUE(w.at(w.number("?RES:ETAT:1")).disabled);
    EXPECT_FALSE(w.at(w.number("?RES:ETAT:0")).disabled);
    EXPECT_TRUE(w.at(w.number("?BUTTON13:4")).disabled);
  });
  ui.script("close\n");
  run();
  EXPECT_TRUE(ui.done());
}

TEST_F(CardWindow, RoomingEditedInPlaceWithItsTotals) {
  stay(day(2026, 6, 10), 3);
  resa().NUM_CHAMBRE = 0;
  storeResa();
  ctx.g.GLOBAL_NUM_RESA = 1;
  ui.script(
      "window FICHE_RESA\n"
      "press Groupe\n"
      "press ?INSERT\n"
      "edit ?LIST:2 Client LEGRAND\n"
      "edit ?LIST:2 Ad. 3\n"
      "edit ?LIST:2 Type DBL\n"
      "edit ?LIST:2 Forfait DP\n"
      "key Enter\n");
  ui.then([&](Window& w) {
    const auto& rows = w.at(w.number("?LIST:2")).list->rows;
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(platform::core::trim(rows[0].cells[3].text), "LEGRAND");
    EXPECT_EQ(platform::core::trim(rows[0].cells[8].text), "DP");
  });
  // Validating a principal without a room takes its persons from the rooming list.
  ui.script("press ?BUTTON1\n");
  run();
  EXPECT_TRUE(ui.done());
  data::ResaRecord r{};
  ASSERT_TRUE(stored(1, &r));
  EXPECT_EQ(r.NB_ADULTES, 3);
}

TEST_F(CardWindow, ExtrasToggleAndAPaymentDeleteBehindTheManagerPassword) {
  stay(day(2026, 6, 1), 2, 2);
  t.RESA.rec.MONTANT_ARRHES = dec("10.00");
  t.RESA.rec.ARRHES_RECU = 1;
  storeResa();
  chargeLine(201, 2, "16.00");
  payment("10.00");
  int forms = 0;
  // The payments form deletes the highlighted payment: the stay's only one.
  ctx.define("Update_pre_regl", [&] {
    ++forms;
    auto& g = t.PRE_REGL2;
    g.rec.NUM_RESA = 1;
    if (g.set(g.KeyNUM_RESA) && g.next() && g.rec.NUM_RESA == 1) g.remove();
  });
  ctx.g.GLOBAL_NUM_RESA = 1;
  password = false;
  ui.script(
      "window FICHE_RESA\n"
      "press Facturation\n"
      "dblclick ?LIST\n"
      "expect SOLDE_EXTRA 16.00\n"
      "dblclick ?LIST\n"
      "expect SOLDE_EXTRA 0.00\n"
      "expect SOLDE 6.00\n"
      "press ?DELETE:3\n");
  ui.then([&](Window&) {
    EXPECT_EQ(forms, 0);
    password = true;
  });
  ui.script(
      "press ?DELETE:3\n"
      "close\n");
  run();
  EXPECT_TRUE(ui.done());
  EXPECT_EQ(forms, 1);
  // The last payment gone, the deposit is no longer received.
  data::ResaRecord r{};
  ASSERT_TRUE(stored(1, &r));
  EXPECT_EQ(r.ARRHES_RECU, 0);
}

// A stay without a deposit: the payment deleted leaves "Total reçu" at once.
TEST_F(CardWindow, ThePaymentTotalsAreDrawnAgainAfterADelete) {
  stay(day(2026, 6, 1), 2, 2);
  storeResa();
  chargeLine(201, 2, "16.00");
  payment("10.00");
  ctx.define("Update_pre_regl", [&] {
    auto& g = t.PRE_REGL2;
    g.rec.NUM_RESA = 1;
    if (g.set(g.KeyNUM_RESA) && g.next() && g.rec.NUM_RESA == 1) g.remove();
  });
  ctx.g.GLOBAL_NUM_RESA = 1;
  ui.script(
      "window FICHE_RESA\n"
      "press Facturation\n"
      "expect TOTAL_RECU 10.00\n"
      "press ?DELETE:3\n"
      "expect TOTAL_RECU 0.00\n"
      "expect SOLDE 16.00\n"
      "close\n");
  run();
  EXPECT_TRUE(ui.done());
}

// Another workstation bills the stay while the card shows it in house: "OK" writes nothing,
// says so, and the card shows the stay billed, with the controls of a billed stay.
TEST_F(CardWindow, AStayBilledElsewhereIsShownAsStoredAndNotWrittenOver) {
  setToday(day(2026, 6, 2));
  stay(day(2026, 6, 1), 2, 2);
  storeResa();
  chargeLine(201, 2, "16.00");
  ctx.g.GLOBAL_NUM_RESA = 1;
  ui.script("window FICHE_RESA\n");
  ui.then([&](Window& w) {
    EXPECT_FALSE(w.at(w.number("?RES:ETAT:2")).disabled);
    // The other station's billing, written through a declaration of its own.
    auto& other = t.RESA3;
    other.rec.NUM_RESA = 1;
    ASSERT_TRUE(other.get(other.KeyNUM_RESA));
    other.rec.ETAT = 3;
    other.rec.REF_FACTURE = "FAH26-9";
    other.rec.MT_DU = dec("16.00");
    ASSERT_TRUE(other.put());
  });
  ui.script(
      "press ?BUTTON1\n"
      "message OK Cette réservation a été modifiée sur un autre poste\n");
  ui.then([&](Window& w) {
    EXPECT_EQ(t.RESA.rec.ETAT, 3);
    EXPECT_EQ(t.RESA.rec.REF_FACTURE.str(), "FAH26-9");
    EXPECT_TRUE(w.at(w.number("?RES:ETAT:2")).disabled);
  });
  ui.script("close\n");
  run();
  EXPECT_TRUE(ui.done());
  data::ResaRecord r{};
  ASSERT_TRUE(stored(1, &r));
  EXPECT_EQ(r.ETAT, 3);
  EXPECT_EQ(r.REF_FACTURE.str(), "FAH26-9");
}

// A field typed on a confirmed stay another station let in and billed meanwhile is not written
// over it either: the card shows the stay as stored first.
TEST_F(CardWindow, AFieldTypedOverAStayBilledElsewhereIsNotWritten) {
  setToday(day(2026, 6, 2));
  stay(day(2026, 6, 1), 2, 1);
  storeResa();
  ctx.g.GLOBAL_NUM_RESA = 1;
  ui.script("window FICHE_RESA\n");
  ui.then([&](Window&) {
    auto& other = t.RESA3;
    other.rec.NUM_RESA = 1;
    ASSERT_TRUE(other.get(other.KeyNUM_RESA));
    other.rec.ETAT = 3;
    other.rec.NOM_CLIENT = "DURAND";
    ASSERT_TRUE(other.put());
  });
  ui.script(
      "set RES:NOM_CLIENT MARTINEZ\n"
      "message OK Votre dernière action n'a pas été prise en compte.\n");
  ui.then([&](Window& w) {
    EXPECT_EQ(t.RESA.rec.ETAT, 3);
    EXPECT_NE(shown(w, "RES:NOM_CLIENT"), "MARTINEZ");
  });
  ui.script("close\n");
  run();
  EXPECT_TRUE(ui.done());
  data::ResaRecord r{};
  ASSERT_TRUE(stored(1, &r));
  EXPECT_EQ(r.ETAT, 3);
  EXPECT_EQ(r.NOM_CLIENT.str(), "DURAND");
}

TEST_F(CardWindow, ConfirmedByTelephone) {
  // The settings record the confirmation text is kept in.
  ASSERT_TRUE(t.HOTEL.open());
  t.HOTEL.rec.MEMO_RESA = "Confirmation pour **NOM**";
  ASSERT_TRUE(t.HOTEL.add());
  stay(day(2026, 6, 10), 2);
  storeResa();
  ctx.g.GLOBAL_NUM_RESA = 1;
  confirms = false;
  ui.script(
      "window FICHE_RESA\n"
      "press Confirmation\n"
      "press ?RES:TYPE_CONFIRMATION:1\n");
  ui.then([&](Window& w) {
    EXPECT_EQ(resa().TYPE_CONFIRMATION, 0);  // refused
    EXPECT_EQ(resa().ETAT, 0);
    EXPECT_TRUE(w.at(w.number("?BUTTON13:4")).disabled);
    confirms = true;
  });
  ui.script("press ?RES:TYPE_CONFIRMATION:1\n");
  ui.then([&](Window& w) {
    EXPECT_EQ(resa().TYPE_CONFIRMATION, 1);
    EXPECT_EQ(resa().ETAT, 1);
    EXPECT_EQ(resa().DATE_CONFIRM, day(2026, 6, 1));
    EXPECT_FALSE(w.at(w.number("?RES:ETAT:1")).disabled);
    EXPECT_FALSE(w.at(w.number("?BUTTON13:4")).disabled);
    EXPECT_TRUE(w.at(w.number("?RES:TYPE_CONFIRMATION:2")).hidden);
  });
  // The confirmed state is stored by the validation.
  ui.script("press ?BUTTON1\n");
  run();
  EXPECT_TRUE(ui.done());
  data::ResaRecord r{};
  ASSERT_TRUE(stored(1, &r));
  EXPECT_EQ(r.ETAT, 1);
  EXPECT_EQ(r.TYPE_CONFIRMATION, 1);
}

TEST_F(CardWindow, ChildrenDetailAndTheAssignmentHandOver) {
  stay(day(2026, 6, 10), 3);
  resa().CODE_FORFAIT = "DP";
  storeResa();
  ctx.g.GLOBAL_NUM_RESA = 1;
  std::string handedPackage;
  uint32_t handedClient = 0;
  ui.script(
      "window FICHE_RESA\n"
      "set RES:NB_ENFANTS 3\n"
      "press ?BUTTON37\n"
      "window DETAIL_ENFANTS\n"
      // Typing the children cleared the bands.
      "expect NB_ENF_GR 0\n"
      "expect NB_ENF_AG1 0\n"
      "expect NB_ENF_AGE2 0\n"
      "set NB_ENF_GR 1\n"
      "set NB_ENF_AG1 1\n"
      "press ?Valider\n"
      "window FICHE_RESA\n"
      "expect RES:NB_ENFANTS 2\n"
      "press Groupe\n"
      "press ?BUTTON9\n"
      "window AFFECTATION\n");
  ui.then([&](Window&) {
    handedPackage = ctx.g.GLOBAL_CODE_FORFAIT.str();
    handedClient = ctx.g.GLOBAL_NUM_CLI;
  });
  ui.script(
      "close\n"
      "window FICHE_RESA\n"
      "close\n");
  run();
  EXPECT_TRUE(ui.done());
  EXPECT_EQ(handedPackage, "DP");
  EXPECT_EQ(handedClient, 500u);
  EXPECT_EQ(resa().NB_ENF_GRATUIT, 1);
}

TEST_F(CardWindow, ArrivalOfAConfirmedStay) {
  changeClient500([](auto& c) {
    c.TITRE = "M.";
    c.TYPE_TARIF = "IND";
    c.CODE_PAYS = "FR";
  });
  stay(day(2026, 6, 2), 2, 1);
  storeResa();
  ctx.g.GLOBAL_NUM_RESA = 1;
  ui.script(
      "window FICHE_RESA\n"
      "press ?BUTTON13:4\n"
      "message OK ATTENTION ! Arrivée impossible à cette date.\n"
      "clock 02/06/2026\n"
      "press ?BUTTON13:4\n");
  ui.then([&](Window& w) {
    EXPECT_EQ(t.RESA.rec.ETAT, 2);
    EXPECT_TRUE(w.at(w.number("?BUTTON13:4")).disabled);
    EXPECT_TRUE(w.at(w.number("RES:DATE_DEBUT")).readOnly);
    EXPECT_FALSE(w.at(w.number("?CHOIX:5")).disabled);
  });
  ui.script(
      "press Facturation\n"
      "expect TOTAL_DU 160.00\n"
      "close\n");
  run();
  EXPECT_TRUE(ui.done());
  data::ResaRecord r{};
  ASSERT_TRUE(stored(1, &r));
  EXPECT_EQ(r.ETAT, 2);
  EXPECT_EQ(r.MT_DU.value(), dec("160.00"));
}

TEST_F(CardWindow, ReservedFromTheFreeRoomsList) {
  reservation::availability::defineAvailabilityWindows(ctx, t);
  ui.script(
      "window LISTE_DES_DISPO\n"
      "press RESERVER\n"
      "window FICHE_RESA\n"
      "expect caption RESERVATION N° 1 *** PRINCIPALE 12-DBL ***\n"
      "set RES:NOM_CLIENT DUPONT\n"
      "close\n");
  ctx.call("LISTE_DES_DISPO");
  EXPECT_TRUE(ui.done());
  data::ResaRecord r{};
  ASSERT_TRUE(stored(1, &r));
  EXPECT_EQ(r.DATE_DEBUT, day(2026, 6, 1));
  EXPECT_EQ(r.NOMBRE_NUIT, 1u);
  EXPECT_EQ(ctx.g.GLOBAL_DATE_PLANNING, day(2026, 6, 1));
}

}  // namespace
