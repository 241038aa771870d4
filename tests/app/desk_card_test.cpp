// The reservation card as a receptionist uses it, from the application's start: its notes, its
// controls after the arrival, the group tab's billing rebuild and the buttons of the billing tab.

#include <gtest/gtest.h>

#include "app/desk_folder.h"
#include "platform/ui/window.h"

namespace {

using desk_test::DeskFolder;
using desk_test::kQuit;
using platform::core::dayNumber;
using platform::ui::Control;
using platform::ui::Window;

void messagesNone(const DeskFolder& f) {
  for (auto& m : f.backend.messages()) ADD_FAILURE() << m.message.text;
}

// The control of the card named `name`; the test stops when there is none.
const Control& named(Window& w, const char* name) {
  static const Control none;
  const Control* c = w.find(name);
  EXPECT_NE(c, nullptr) << name;
  return c ? *c : none;
}

// A note typed on either text box is in the file when the card is left by its close box.
TEST(DeskCard, NotesAreWrittenWhenAcceptedAndKeptByTheCloseBox) {
  DeskFolder f("notes", dayNumber(2026, 6, 10));
  f.hotel();
  f.stays({{.number = 1,
            .room = 12,
            .arrival = "2026-06-10",
            .departure = "2026-06-12",
            .nights = 2,
            .state = 1}});
  const int code = f.run(
      "window Planning1280\n"
      "press MART\n"
      "window FICHE_RESA\n"
      "set RES:BLOC_NOTE \"Arrivée tardive\"\n"
      "close\n"
      "window Planning1280\n"
      "press MART\n"
      "window FICHE_RESA\n"
      "expect RES:BLOC_NOTE \"Arrivée tardive\"\n"
      "press ?CHOIX:3\n"
      "set RES:BLOC_NOTE:2 \"Arrivée tardive, lit bébé\"\n"
      "close\n" +
      std::string(kQuit));
  EXPECT_EQ(code, 0);
  EXPECT_TRUE(f.backend.done());
  messagesNone(f);
  EXPECT_EQ(f.find("RESA", "RES:NUM_RESA", "1")["RES:BLOC_NOTE"], "Arrivée tardive, lit bébé");
}

// After the arrival the principal's title only shows, the billing client's title is locked, the
// option date keeps its state and the rebuild of the billing is offered on the group tab.
TEST(DeskCard, ControlsAfterTheArrival) {
  DeskFolder f("arrival_controls", dayNumber(2026, 6, 10));
  f.hotel();
  f.stays({{.number = 1,
            .room = 12,
            .arrival = "2026-06-10",
            .departure = "2026-06-12",
            .nights = 2,
            .state = 1}});
  f.backend.script(
      "window Planning1280\n"
      "press MART\n"
      "window FICHE_RESA\n"
      "press ?BUTTON13:4\n"
      "window CONFIRMER\n"
      "press Continuer\n"
      "window FICHE_RESA\n");
  f.backend.then([](Window& w) {
    EXPECT_TRUE(named(w, "TITRE_CLIENT").readOnly);
    EXPECT_FALSE(named(w, "TITRE_CLIENT").disabled);
    EXPECT_TRUE(named(w, "TITRE_CLIENT_FACT").disabled);
    EXPECT_FALSE(named(w, "RES:DATE_OPTION").disabled);  // as it was before the arrival
    const Control& rebuild = named(w, "?GFACMODIF");
    EXPECT_FALSE(rebuild.disabled);
    EXPECT_EQ(rebuild.parent, named(w, "?TAB2").number);
  });
  const int code = f.run("press ?BUTTON1\n" + std::string(kQuit));
  EXPECT_EQ(code, 0);
  EXPECT_TRUE(f.backend.done());
  messagesNone(f);
  EXPECT_EQ(f.find("RESA", "RES:NUM_RESA", "1")["RES:ETAT"], "2");
}

// "Modifier la facturation", on the group tab beside the rooming list, rebuilds the generated
// lines of a stay in house from the rooming rows as they stand, and keeps the other lines.
TEST(DeskCard, TheBillingRebuiltFromTheGroupTab) {
  DeskFolder f("rebuild", dayNumber(2026, 6, 11));
  f.hotel();
  f.stays({{.number = 1,
            .room = 12,
            .arrival = "2026-06-10",
            .departure = "2026-06-12",
            .nights = 2,
            .state = 2}});
  f.load("ROOMING",
         "ROO:NUM_RESA,ROO:NOM_CLIENT,ROO:NB_ADULTE,ROO:NUM_CHAMBRE,ROO:TYPE_CHAMBRE\n"
         "1,DURAND,2,15,DBL\n");
  f.load("PRESTATIONS",
         "PRE:NUM_RESA,PRE:DATE,PRE:CODE_ARTICLE,PRE:DESI_ARTICLE,PRE:QT_ARTICLE,PRE:MONTANT_ARTICLE,"
         "PRE:TYPE_PRESTA,PRE:NUM_CHAMBRE\n"
         "1,2026-06-10,101,CHAMBRE DOUBLE,2,160.00,N,12\n"
         "1,2026-06-11,201,PETIT DEJEUNER,2,16.00,,12\n");
  const int code = f.run(
      "window Planning1280\n"
      "press BUTTON4:9\n"
      "press MART\n"
      "window FICHE_RESA\n"
      "press Groupe\n"
      "press ?GFACMODIF\n"
      "close\n" +
      std::string(kQuit));
  EXPECT_EQ(code, 0);
  EXPECT_TRUE(f.backend.done());
  messagesNone(f);
  std::vector<std::string> lines;
  for (auto& l : f.rows("PRESTATIONS"))
    lines.push_back(l["PRE:TYPE_PRESTA"] + ":" + l["PRE:NUM_CHAMBRE"] + ":" + l["PRE:MONTANT_ARTICLE"]);
  // The rooming row's room gets its nights; the breakfast stays.
  EXPECT_EQ(lines, (std::vector<std::string>{"N:12:160.00", "N:15:160.00", ":12:16.00"}));
}

// The card's buttons given no text show their icon and tip; the payment's delete, by
// its name, asks the manager password and deletes the payment through its form.
TEST(DeskCard, TheBillingTabsIconButtonsAndThePaymentsDelete) {
  DeskFolder f("icon_buttons", dayNumber(2026, 6, 11));
  f.hotel();
  f.stays({{.number = 1,
            .room = 12,
            .arrival = "2026-06-10",
            .departure = "2026-06-12",
            .nights = 2,
            .state = 2}});
  f.load("PRE_REGL", "PRG:NUM_RESA,PRG:MONTANT_RECU,PRG:DESI_REG,PRG:EXTRA\n1,50.00,ESPECES,0\n");
  f.backend.script(
      "window Planning1280\n"
      "press BUTTON4:9\n"
      "press MART\n"
      "window FICHE_RESA\n"
      "press Facturation\n"
      "expect TOTAL_RECU 50.00\n");
  f.backend.then([](Window& w) {
    struct Case {
      const char* name;
      const char* icon;
      const char* tip;
    };
    const Case cases[] = {
        {"?DELETE:3", "ANTREGL.ICO", "Supprimer un règlement"},
        {"?BUTTON14:2", "Quill.ico", "Créer un nouveau règlement"},
        {"?DELETE:4", "MOINS.ICO", "Supprimer un article"},
        {"?BUTTON14:5", "MULT.ICO", "Multiplier la quantité de l'article sélectionné"},
        {"?BUTTON11", "ARTICLES.ICO", "Ajouter un article "},
        {"?BUTTON14", "DEPART.ICO", "Départ du client et facturation"},
        {"?BUTTON14:3", "FLASH_CLI.ICO", "Impression de la situation du client à ce jour"},
        {"?BUTTON14:4", "PRINTER2.ICO", "Impression de la facture"},
        {"?BUTTON1", "V.ICO", "Validation et fermeture"},
        {"?BUTTON1:2", "CROSS.ICO", "Retour à l'etat précédent de la réservation"},
        {"?INSERT", "INSERT.ICO", "Ajouter"},
        {"?DELETE", "DELETE.ICO", "Supprimer"},
    };
    for (const Case& c : cases) {
      SCOPED_TRACE(c.name);
      const Control& b = named(w, c.name);
      EXPECT_EQ(b.text, "");
      EXPECT_EQ(b.icon, c.icon);
      EXPECT_EQ(b.tooltip, c.tip);
    }
  });
  const int code = f.run(
      "choose ?LIST:3 1\n"
      "press ?DELETE:3\n"
      "window CONFIRMER_PASSE_MANAGER\n"
      "press Continuer\n"
      "window FICHE_RESA\n"
      "expect TOTAL_RECU 0.00\n"
      "close\n" +
      std::string(kQuit));
  EXPECT_EQ(code, 0);
  EXPECT_TRUE(f.backend.done());
  messagesNone(f);
  EXPECT_TRUE(f.rows("PRE_REGL").empty());
}

// The charges and payments lists locate on the reservation's number their rows carry: typing
// it on either list moves to its first row.
TEST(DeskCard, TheChargesAndPaymentsLocatorsAreOnTheReservationsNumber) {
  DeskFolder f("billing_locators", dayNumber(2026, 6, 11));
  f.hotel();
  f.stays({{.number = 1,
            .room = 12,
            .arrival = "2026-06-10",
            .departure = "2026-06-12",
            .nights = 2,
            .state = 2}});
  f.load("PRESTATIONS",
         "PRE:NUM_RESA,PRE:DATE,PRE:CODE_ARTICLE,PRE:DESI_ARTICLE,PRE:QT_ARTICLE,PRE:MONTANT_ARTICLE,"
         "PRE:NUM_CHAMBRE,PRE:EXTRA\n"
         "1,2026-06-10,101,CHAMBRE DOUBLE,1,80.00,12,0\n"
         "1,2026-06-11,201,PETIT DEJEUNER,2,16.00,12,0\n");
  f.load("PRE_REGL",
         "PRG:NUM_RESA,PRG:MONTANT_RECU,PRG:DESI_REG,PRG:EXTRA\n1,50.00,ESPECES,0\n1,20.00,CARTE BANCAIRE,0\n");
  f.backend.script(
      "window Planning1280\n"
      "press BUTTON4:9\n"
      "press MART\n"
      "window FICHE_RESA\n"
      "press Facturation\n"
      "choose ?LIST 2\n"
      "focus ?LIST\n"
      "key 1\n"
      "choose ?LIST:3 2\n"
      "focus ?LIST:3\n"
      "key 1\n");
  f.backend.then([](Window& w) {
    for (const char* list : {"?LIST", "?LIST:3"}) {
      SCOPED_TRACE(list);
      EXPECT_EQ(named(w, list).list->selected, 0);
    }
  });
  const int code = f.run("close\n" + std::string(kQuit));
  EXPECT_EQ(code, 0);
  EXPECT_TRUE(f.backend.done());
  messagesNone(f);
}

// The rooming list's typed locator stands on the reservation's number the rows carry, not on
// the guests' names: a letter typed on the list moves to no guest.
TEST(DeskCard, TheRoomingLocatorIsOnTheReservationsNumber) {
  DeskFolder f("rooming_locator", dayNumber(2026, 6, 1));
  f.hotel();
  f.stays({{.number = 1,
            .room = 12,
            .arrival = "2026-06-10",
            .departure = "2026-06-12",
            .nights = 2,
            .state = 1}});
  f.load("ROOMING",
         "ROO:NUM_RESA,ROO:NOM_CLIENT,ROO:NB_ADULTE,ROO:NUM_CHAMBRE,ROO:TYPE_CHAMBRE\n"
         "1,ARNAUD,2,0,DBL\n"
         "1,DURAND,2,0,DBL\n");
  f.backend.script(
      "window Planning1280\n"
      "press MART\n"
      "window FICHE_RESA\n"
      "press Groupe\n"
      "choose ?LIST:2 1\n"
      "focus ?LIST:2\n"
      "key D\n");
  f.backend.then([](Window& w) { EXPECT_EQ(named(w, "?LIST:2").list->selected, 0); });
  const int code = f.run("close\n" + std::string(kQuit));
  EXPECT_EQ(code, 0);
  EXPECT_TRUE(f.backend.done());
  messagesNone(f);
}

}  // namespace
