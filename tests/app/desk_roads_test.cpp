// The desk's roads as a receptionist walks them: the application started on a data folder, its
// windows opened by clicks on the planning and the lists, and the amounts checked in the files.

#include <gtest/gtest.h>

#include <filesystem>

#include "app/desk_folder.h"
#include "platform/core/text.h"
#include "planning/planning_geometry.h"
#include "planning/planning_layout.h"

namespace {

using desk_test::DeskFolder;
using desk_test::kQuit;
using platform::core::DayNumber;
using platform::core::dayNumber;

bool has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }


}  // namespace

namespace {

// The charge lines of the stays, as the card's tests give them: the room's two nights and two
// breakfasts of stay 1 in room 12.
const char* kChargesHeading =
    "PRE:NUM_RESA,PRE:DATE,PRE:CODE_ARTICLE,PRE:DESI_ARTICLE,PRE:QT_ARTICLE,PRE:MONTANT_ARTICLE,"
    "PRE:TYPE_PRESTA,PRE:NUM_CHAMBRE,PRE:EXTRA\n";

// The planning two days back, then a click on the bar of MARTIN's two nights: the card.
const char* kCardOfMartin =
    "window Planning1280\n"
    "press BUTTON4:9\n"
    "press BUTTON4:9\n"
    "press MART\n"
    "window FICHE_RESA\n";

// The road showed no message but the ones given (their texts in order).
void messagesNone(const DeskFolder& f, const std::vector<std::string>& expected = {}) {
  std::vector<std::string> shown;
  for (auto& m : f.backend.messages()) shown.push_back(m.message.text);
  EXPECT_EQ(shown, expected);
}

}  // namespace

// A stay in house leaving today, opened by a click on its bar, with a minibar drink among its
// charges: the departure takes the base part in two payments and the extras by card, bills the
// stay with the first invoice reference and prints two invoices, the extras apart.
TEST(DeskRoads, DepartureWithExtrasFromThePlanning) {
  DeskFolder f("departure", dayNumber(2026, 6, 12));
  f.hotel();
  f.stays({{.number = 1, .room = 12, .arrival = "2026-06-10", .departure = "2026-06-12", .nights = 2, .state = 2}});
  f.load("PRESTATIONS", std::string(kChargesHeading) +
                            "1,2026-06-10,101,CHAMBRE DOUBLE,2,160.00,N,12,0\n"
                            "1,2026-06-11,201,PETIT DEJEUNER,2,16.00,,12,0\n"
                            "1,2026-06-11,201,PETIT DEJEUNER,1,8.00,,12,1\n");
  const int code = f.run(std::string(kCardOfMartin) +
                         "press Facturation\n"
                         "press ?BUTTON14\n"
                         "window CONFIRMER\n"
                         "press Continuer\n"
                         // The base part in two payments: 100.00 in cash, the rest by card.
                         "window CONFIRMER_REGLEMENT\n"
                         "press \"DE BASE\"\n"
                         "window SELECTION_REGLEMENT\n"
                         "expect GLOBAL_MONTANT_REGL 176.00\n"
                         "set GLOBAL_MONTANT_REGL 100,00\n"
                         "press ?R1\n"
                         "window CONFIRMER_REGLEMENT\n"
                         "press \"DE BASE\"\n"
                         "window SELECTION_REGLEMENT\n"
                         "expect GLOBAL_MONTANT_REGL 76.00\n"
                         "press ?R2\n"
                         // The extras, by card.
                         "window SELECTION_REGLEMENT_EXTRA\n"
                         "expect GLOBAL_MONTANT_REGL 8.00\n"
                         "press ?R2\n"
                         "window CONFIRMER\n"
                         "press Continuer\n"
                         "window FICHE_RESA\n"
                         "close\n" +
                         std::string(kQuit));
  EXPECT_EQ(code, 0);
  EXPECT_TRUE(f.backend.done());
  messagesNone(f);
  auto r = f.find("RESA", "RES:NUM_RESA", "1");
  EXPECT_EQ(r["RES:ETAT"], "3");
  EXPECT_EQ(r["RES:REF_FACTURE"], "FAH26-1");
  EXPECT_EQ(r["RES:MT_DU"], "184.00");  // the whole stay, base and extras
  EXPECT_EQ(r["RES:MT_RECU"], "184.00");
  EXPECT_EQ(r["RES:MT_SOLDE"], "0.00");
  EXPECT_EQ(r["RES:TRANSFERT"], "0");
  std::vector<std::string> paid;
  for (auto& p : f.rows("PRE_REGL"))
    paid.push_back(p["PRG:DESI_REG"] + " " + p["PRG:MONTANT_RECU"] + (p["PRG:EXTRA"] == "1" ? " extra" : ""));
  EXPECT_EQ(paid, (std::vector<std::string>{"ESPECES 100.00000000", "CARTE BANCAIRE 76.00000000",
                                            "CARTE BANCAIRE 8.00000000 extra"}));
  EXPECT_EQ(f.rows("HOTEL")[0]["HOT:NUM_BASE"], "2");  // the counter taken once
  ASSERT_EQ(f.printer.printed().size(), 2u);
  const std::string& base = f.printer.printed()[0];
  EXPECT_TRUE(has(base, "FAH26-1")) << base;
  EXPECT_TRUE(has(base, "176,00")) << base;
  EXPECT_TRUE(has(f.printer.printed()[1], "8,00")) << f.printer.printed()[1];
  EXPECT_EQ(f.rows("OCXCMD").size(), 2u);  // the drawer opened for each invoice
}

// A stay in house billed to another stay in house, chosen among the stays in house: its lines
// and its payment move to that stay, it is billed with a reference and nothing is printed; then,
// on the payer's card, the situation print shows what the payer owes today without billing it.
TEST(DeskRoads, BillToAnotherStayThenTheSituationOfThePayer) {
  DeskFolder f("billto", dayNumber(2026, 6, 12));
  f.hotel();
  f.stays({{.number = 1, .room = 12, .arrival = "2026-06-10", .departure = "2026-06-12", .nights = 2, .state = 2},
           {.number = 2, .room = 15, .arrival = "2026-06-10", .departure = "2026-06-14", .nights = 4, .state = 2,
            .name = "DURAND"}});
  f.load("PRESTATIONS", std::string(kChargesHeading) +
                            "1,2026-06-10,101,CHAMBRE DOUBLE,2,160.00,N,12,0\n"
                            "1,2026-06-11,201,PETIT DEJEUNER,2,16.00,,12,1\n"
                            "2,2026-06-10,101,CHAMBRE DOUBLE,4,320.00,N,15,0\n");
  f.load("PRE_REGL", "PRG:NUM_RESA,PRG:MONTANT_RECU,PRG:DESI_REG,PRG:EXTRA\n1,50.00,ESPECES,0\n");
  const int code = f.run(std::string(kCardOfMartin) +
                         "press Facturation\n"
                         "press ?BUTTON19\n"
                         "window CONFIRMER\n"
                         "press Continuer\n"
                         "window SELECTION_RESA\n"
                         "choose ?List DURAND\n"
                         "press ?Select\n"
                         "window CONFIRMER\n"
                         "press Continuer\n"
                         "window FICHE_RESA\n"
                         "expect TOTAL_DU 0.00\n"
                         "close\n"
                         // The payer's card, from its bar: what it owes today, printed.
                         "window Planning1280\n"
                         "press DURAND\n"
                         "window FICHE_RESA\n"
                         "press Facturation\n"
                         "expect TOTAL_DU 496.00\n"
                         "press ?BUTTON14:3\n"
                         "window CONFIRMER\n"
                         "press Continuer\n"
                         "window FICHE_RESA\n"
                         "close\n" +
                         std::string(kQuit));
  EXPECT_EQ(code, 0);
  EXPECT_TRUE(f.backend.done());
  messagesNone(f);
  auto one = f.find("RESA", "RES:NUM_RESA", "1");
  EXPECT_EQ(one["RES:ETAT"], "3");
  EXPECT_EQ(one["RES:REF_FACTURE"], "FAH26-1");
  auto two = f.find("RESA", "RES:NUM_RESA", "2");
  EXPECT_EQ(two["RES:ETAT"], "2");  // the situation bills nothing
  EXPECT_EQ(two["RES:REF_FACTURE"], "");
  int lines = 0;
  platform::core::Decimal due;
  for (auto& l : f.rows("PRESTATIONS")) {
    EXPECT_EQ(l["PRE:NUM_RESA"], "2");
    due += *platform::core::Decimal::parse(l["PRE:MONTANT_ARTICLE"]);
    ++lines;
  }
  EXPECT_EQ(lines, 3);
  EXPECT_EQ(due.toString(2), "496.00");
  const auto paid = f.rows("PRE_REGL");
  ASSERT_EQ(paid.size(), 1u);
  EXPECT_EQ(paid[0].at("PRG:NUM_RESA"), "2");
  // Only the situation was printed, as if the payer left today (its own two nights so far and
  // the lines moved onto it, less the payment moved with them), then its extras (the breakfasts).
  ASSERT_EQ(f.printer.printed().size(), 2u);
  const std::string& base = f.printer.printed()[0];
  EXPECT_TRUE(has(base, "SITUATION AU 12/06/2026")) << base;
  EXPECT_TRUE(has(base, "Total reçu                     50,00")) << base;
  EXPECT_TRUE(has(base, "Reste dû                      270,00")) << base;
  EXPECT_TRUE(has(f.printer.printed()[1], "16,00")) << f.printer.printed()[1];
  EXPECT_EQ(f.rows("OCXCMD").size(), 1u);
}

// A stay billed earlier: its invoice printed again for the guest who lost it, unchanged, and no
// drawer opened; a payment taken on a stay in house.
TEST(DeskRoads, ReprintOfABilledStayAndAPaymentOnAStayInHouse) {
  DeskFolder f("reprint", dayNumber(2026, 6, 12));
  f.hotel();
  f.stays({{.number = 1, .room = 12, .arrival = "2026-06-10", .departure = "2026-06-12", .nights = 2, .state = 3,
            .extra = ",FAH26-7,176.00,176.00,0.00,1"},
           {.number = 2, .room = 15, .arrival = "2026-06-10", .departure = "2026-06-14", .nights = 4, .state = 2,
            .name = "DURAND", .extra = ",,0.00,0.00,0.00,0"}},
          ",RES:REF_FACTURE,RES:MT_DU,RES:MT_RECU,RES:MT_SOLDE,RES:PREFACTURE");
  f.load("PRESTATIONS", std::string(kChargesHeading) +
                            "1,2026-06-10,101,CHAMBRE DOUBLE,2,160.00,N,12,0\n"
                            "1,2026-06-11,201,PETIT DEJEUNER,2,16.00,,12,0\n"
                            "2,2026-06-10,101,CHAMBRE DOUBLE,4,320.00,N,15,0\n");
  f.load("PRE_REGL", "PRG:NUM_RESA,PRG:MONTANT_RECU,PRG:DESI_REG,PRG:EXTRA\n1,176.00,ESPECES,0\n");
  const int code = f.run(std::string(kCardOfMartin) +
                         "press Facturation\n"
                         "press ?BUTTON14:4\n"
                         "window CONFIRMER\n"
                         "press Continuer\n"
                         "window FICHE_RESA\n"
                         "close\n"
                         "window Planning1280\n"
                         "press DURAND\n"
                         "window FICHE_RESA\n"
                         "press Facturation\n"
                         "press ?BUTTON14:2\n"
                         "window SELECTION_REGLEMENT\n"
                         "expect GLOBAL_MONTANT_REGL 320.00\n"
                         "set GLOBAL_MONTANT_REGL 120,50\n"
                         "press ?R2\n"
                         "window FICHE_RESA\n"
                         "expect TOTAL_RECU 120.50\n"
                         "expect SOLDE 199.50\n"
                         "close\n" +
                         std::string(kQuit));
  EXPECT_EQ(code, 0);
  EXPECT_TRUE(f.backend.done());
  messagesNone(f);
  ASSERT_EQ(f.printer.printed().size(), 1u);
  EXPECT_TRUE(has(f.printer.printed()[0], "FAH26-7")) << f.printer.printed()[0];
  EXPECT_TRUE(has(f.printer.printed()[0], "176,00")) << f.printer.printed()[0];
  EXPECT_TRUE(f.rows("OCXCMD").empty());
  auto one = f.find("RESA", "RES:NUM_RESA", "1");
  EXPECT_EQ(one["RES:ETAT"], "3");
  EXPECT_EQ(one["RES:REF_FACTURE"], "FAH26-7");
  EXPECT_EQ(f.rows("HOTEL")[0]["HOT:NUM_BASE"], "1");
  auto paid = f.find("PRE_REGL", "PRG:NUM_RESA", "2");
  EXPECT_EQ(paid["PRG:MONTANT_RECU"], "120.50000000");
  EXPECT_EQ(paid["PRG:DESI_REG"], "CARTE BANCAIRE");
}

// The arrival of a confirmed stay: the card makes it in house, generates the room's nights and
// turns the room's telephone calls of the stay into charges (a call before the arrival day is
// the previous guest's and stays where it is).
TEST(DeskRoads, ArrivalWithTheTelephoneCalls) {
  DeskFolder f("arrival", dayNumber(2026, 6, 10));
  f.hotel();
  f.stays({{.number = 1, .room = 12, .arrival = "2026-06-10", .departure = "2026-06-13", .nights = 3, .state = 1}});
  f.load("STANDARD",
         "STA:POSTE,STA:DATE,STA:HEURE,STA:TEMP,STA:TARIF\n"
         "112,2026-06-10,083005,0:02:15,1.20\n"
         "112,2026-06-10,093000,0:02:15,2.40\n"
         "112,2026-06-09,090000,0:02:15,5.00\n");
  const int code = f.run(
      "window Planning1280\n"
      "press MARTIN\n"
      "window FICHE_RESA\n"
      "press ?BUTTON13:4\n"
      "window CONFIRMER\n"
      "press Continuer\n"
      "window FICHE_RESA\n"
      "press Facturation\n"
      "expect TOTAL_DU 243.60\n"
      "press ?BUTTON1\n" +
      std::string(kQuit));
  EXPECT_EQ(code, 0);
  EXPECT_TRUE(f.backend.done());
  messagesNone(f);
  EXPECT_EQ(f.find("RESA", "RES:NUM_RESA", "1")["RES:ETAT"], "2");
  platform::core::Decimal due;
  int calls = 0;
  for (auto& l : f.rows("PRESTATIONS")) {
    due += *platform::core::Decimal::parse(l["PRE:MONTANT_ARTICLE"]);
    if (l["PRE:CODE_ARTICLE"] == "401") ++calls;
  }
  EXPECT_EQ(due.toString(2), "243.60");  // three nights at 80.00 and the two calls
  EXPECT_EQ(calls, 2);
  const auto left = f.rows("STANDARD");
  ASSERT_EQ(left.size(), 1u);
  EXPECT_EQ(left[0].at("STA:TARIF"), "5.00");
}

// A reservation booked from a room's label: the card creates it for today and tomorrow in that
// room, the client is typed, the nights changed, and the validation writes it and its client.
TEST(DeskRoads, BookingFromARoomLabel) {
  DeskFolder f("booking", dayNumber(2026, 6, 12));
  f.hotel();
  const int code = f.run(
      "window Planning1280\n"
      "press 15\n"
      "window FICHE_RESA\n"
      "expect RES:NUM_CHAMBRE 15\n"
      "expect RES:DATE_DEBUT 12/06/2026\n"
      "expect RES:DATE_FIN 13/06/2026\n"
      "set RES:NOMBRE_NUIT 3\n"
      "expect RES:DATE_FIN 15/06/2026\n"
      "set RES:NOM_CLIENT LEROY\n"
      "set TITRE_CLIENT MME\n"
      "press ?BUTTON1\n" +
      std::string(kQuit));
  EXPECT_EQ(code, 0);
  EXPECT_TRUE(f.backend.done());
  messagesNone(f);
  auto r = f.find("RESA", "RES:NUM_RESA", "1");
  EXPECT_EQ(r["RES:NUM_CHAMBRE"], "15");
  EXPECT_EQ(r["RES:DATE_DEBUT"], "2026-06-12");
  EXPECT_EQ(r["RES:DATE_FIN"], "2026-06-15");
  EXPECT_EQ(r["RES:NOM_CLIENT"], "LEROY");
  EXPECT_EQ(r["RES:ETAT"], "0");
  auto c = f.find("CLIENTS", "CLI:NOM_CLI", "LEROY");
  EXPECT_EQ(c["CLI:NUM_CLI"], r["RES:NUM_CLIENT"]);
  EXPECT_EQ(c["CLI:TITRE"], "MME");
}

// Each confirmation type chosen on a reserved reservation opened from its bar: the type and its
// time recorded, the reservation confirmed by the validation, the filled text kept in the
// settings record; the fax and the letter printed, the e-mail without a server put on the
// clipboard, the telephone only recorded. The establishment's file belongs to the companion
// program: without it the letter prints all the same, without a word.
TEST(DeskRoads, EachConfirmationType) {
  struct Case {
    const char* what;
    int type;
    std::vector<std::string> printed;
    bool clipboard;
    bool noEstablishment = false;
  };
  const Case cases[] = {
      {"telephone", 1, {}, false},
      {"fax", 2, {"IMPRIME_CONFIRMATION_FAX"}, false},
      {"e-mail", 3, {}, true},
      {"letter", 4, {"IMPRIME_CONFIRMATION"}, false},
      {"letter without the establishment's file", 4, {"IMPRIME_CONFIRMATION"}, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    DeskFolder f(std::string("confirm") + std::to_string(c.type) + (c.noEstablishment ? "m" : ""),
                 dayNumber(2026, 6, 12));
    f.hotel();
    if (c.noEstablishment) {
      int removed = 0;
      for (const auto& e : std::filesystem::recursive_directory_iterator(f.dir))
        if (platform::core::upperFrench(e.path().filename().string()) == "MAGASIN.TPS") {
          std::filesystem::remove(e.path());
          ++removed;
          break;
        }
      ASSERT_EQ(removed, 1);
    }
    f.stays({{.number = 1, .room = 12, .arrival = "2026-06-20", .departure = "2026-06-23", .nights = 3, .state = 0}});
    const int code = f.run(
        "window Planning1280\n"
        "press MARTIN\n"
        "window FICHE_RESA\n"
        "press Confirmation\n"
        "press ?RES:TYPE_CONFIRMATION:" +
        std::to_string(c.type) +
        "\n"
        "window CONFIRMER\n"
        "press Continuer\n"
        "window FICHE_RESA\n"
        "expect RES:DATE_CONFIRM 12/06/2026\n"
        "press ?BUTTON1\n" +
        std::string(kQuit));
    EXPECT_EQ(code, 0);
    EXPECT_TRUE(f.backend.done());
    messagesNone(f);
    auto r = f.find("RESA", "RES:NUM_RESA", "1");
    EXPECT_EQ(r["RES:TYPE_CONFIRMATION"], std::to_string(c.type));
    EXPECT_EQ(r["RES:DATE_CONFIRM"], "2026-06-12");
    EXPECT_EQ(r["RES:ETAT"], "1");
    EXPECT_TRUE(f.rows("PRESTATIONS").empty());  // the lines made for the text are gone again
    const std::string filled = f.rows("HOTEL")[0]["HOT:MEMO_RESA_RESULT"];
    EXPECT_TRUE(has(filled, "Le 12/06/2026  MARTIN")) << filled;
    EXPECT_TRUE(has(filled, "1 du 20/06/2026 au 23/06/2026 est confirmée.")) << filled;
    EXPECT_EQ(f.viewer.titles(), c.printed);
    for (const auto& doc : f.viewer.shown)
      EXPECT_TRUE(has(platform::report::toText(doc), "MARTIN")) << platform::report::toText(doc);
    if (c.clipboard) EXPECT_TRUE(has(f.backend.clipboard(), filled)) << f.backend.clipboard();
    else EXPECT_EQ(f.backend.clipboard(), "");
  }
}

// A confirmed stay moved on the planning to another room of its type: the move button, a click
// on its bar picks it up, the pointer carries it down to room 15's row and a click drops it
// there; a click on a stay in house on the way is refused with a beep and changes nothing.
TEST(DeskRoads, StayMovedToAnotherRoom) {
  const DayNumber today = dayNumber(2026, 6, 12);
  DeskFolder f("move", today);
  f.hotel();
  f.stays({{.number = 1, .room = 12, .arrival = "2026-06-15", .departure = "2026-06-18", .nights = 3, .state = 1},
           {.number = 2, .room = 14, .arrival = "2026-06-10", .departure = "2026-06-20", .nights = 10, .state = 2,
            .name = "DURAND"}});
  const auto& k = planning::layoutConstants(planning::PlanningLayout::Planning1280);
  const planning::PlanningGeometry grid(k, today);
  // A point of day 4 in a row, near the row's top (where the carried copy's top goes).
  auto at = [&](int row) {
    return std::to_string(grid.dayLeft(today + 4) + 4) + " " + std::to_string(grid.rowTop(row) + 1);
  };
  const int code = f.run(
      "window Planning1280\n"
      "press MT_DESC\n"
      "press MARTIN\n"
      "click " + at(2) + "\n"  // DURAND, in house in room 14: a beep
      "mouse move " + at(3) + "\n"
      "click " + at(3) + "\n"
      "expect MT_DESC 0\n" +
      std::string(kQuit));
  EXPECT_EQ(code, 0);
  EXPECT_TRUE(f.backend.done());
  messagesNone(f);
  EXPECT_EQ(f.backend.beeps(), 1);
  EXPECT_EQ(f.find("RESA", "RES:NUM_RESA", "1")["RES:NUM_CHAMBRE"], "15");
  EXPECT_EQ(f.find("RESA", "RES:NUM_RESA", "2")["RES:NUM_CHAMBRE"], "14");
}

// A billed stay transferred from the reservation list's "Facturées" tab: one invoice in the
// commercial-management files with its lines and its payment, to the cent, and the stay marked
// transferred.
TEST(DeskRoads, TransferOfABilledStayFromTheList) {
  DeskFolder f("transfer", dayNumber(2026, 6, 12));
  f.hotel();
  f.stays({{.number = 1, .room = 12, .arrival = "2026-06-10", .departure = "2026-06-12", .nights = 2, .state = 3,
            .extra = ",FAH26-7,176.00,176.00,0.00,1"}},
          ",RES:REF_FACTURE,RES:MT_DU,RES:MT_RECU,RES:MT_SOLDE,RES:PREFACTURE");
  f.load("PRESTATIONS", std::string(kChargesHeading) +
                            "1,2026-06-10,101,CHAMBRE DOUBLE,2,160.00,N,12,0\n"
                            "1,2026-06-11,201,PETIT DEJEUNER,2,16.00,,12,0\n");
  f.load("PRE_REGL",
         "PRG:NUM_RESA,PRG:MONTANT_RECU,PRG:DESI_REG,PRG:MODE_REG,PRG:DATE\n1,176.00,ESPECES,1,2026-06-12\n");
  f.load("FACTURES", "FAC:NUM_FAC\n");
  f.load("LG_FACT", "LGF:NUM_FAC\n");
  f.load("REGLEMENTS", "REG:NUM_FAC\n");
  const int code = f.run(
      "window Planning1280\n"
      "press BUTTON14:6\n"
      "window LISTE_DES_RESA\n"
      "tab TAB4\n"
      "press BUTTON28\n"
      "window CONFIRMER\n"
      "press Continuer\n"
      "message OK\n"
      "window LISTE_DES_RESA\n"
      "press BUTTON1\n" +
      std::string(kQuit));
  EXPECT_EQ(code, 0);
  EXPECT_TRUE(f.backend.done());
  messagesNone(f, {"TRANSFERT EN GESTION TERMINE !"});
  EXPECT_EQ(f.find("RESA", "RES:NUM_RESA", "1")["RES:TRANSFERT"], "1");
  const auto invoices = f.rows("FACTURES");
  ASSERT_EQ(invoices.size(), 1u);
  auto invoice = invoices[0];
  EXPECT_EQ(invoice["FAC:REF_FAC"], "FAH26-7");
  EXPECT_EQ(invoice["FAC:REF_CLI"], "500");
  EXPECT_EQ(invoice["FAC:TOT_TTC"], "176.00000000");
  EXPECT_EQ(invoice["FAC:TOT_HT"], "160.00000000");
  EXPECT_EQ(invoice["FAC:TOT_TVA"], "16.00000000");
  EXPECT_EQ(invoice["FAC:NET_PAYER"], "176.00000000");
  EXPECT_EQ(invoice["FAC:RESTANT"], "0.00000000");
  auto lines = f.rows("LG_FACT");
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0]["LGF:DESI_ART"], "CHAMBRE DOUBLE");
  EXPECT_EQ(lines[0]["LGF:TOT_TTC"], "160.00000000");
  EXPECT_EQ(lines[0]["LGF:TOT_HT"], "145.45454546");
  EXPECT_EQ(lines[1]["LGF:DESI_ART"], "PETIT DEJEUNER");
  EXPECT_EQ(lines[1]["LGF:TOT_TTC"], "16.00000000");
  auto payments = f.rows("REGLEMENTS");
  ASSERT_EQ(payments.size(), 1u);
  EXPECT_EQ(payments[0]["REG:MONTANT_RECU"], "176.00000000");
  EXPECT_EQ(payments[0]["REG:LABEL_FAC"], "FAH26-7");
  EXPECT_EQ(f.find("CHAMBRES", "CHA:NUM_CHAMBRE", "12")["CHA:DISPO_CHAMBRE"], "2");
}

// A deposit past its deadline invoiced from the deposits list: the stay becomes billed with its
// deposit received, and the commercial-management files get the deposit's invoice, its line at
// the deposit article's VAT and its payment, to the cent.
TEST(DeskRoads, DepositInvoicedFromTheDepositsList) {
  DeskFolder f("deposit", dayNumber(2026, 6, 12));
  f.hotel();
  f.stays({{.number = 1, .room = 12, .arrival = "2026-06-20", .departure = "2026-06-23", .nights = 3, .state = 0,
            .extra = ",90.00,2026-06-05,2026-06-01"}},
          ",RES:MONTANT_ARRHES,RES:DATE_LIMITE_ARRHES,RES:DATE_RESA");
  f.load("FACTURES", "FAC:NUM_FAC\n");
  f.load("LG_FACT", "LGF:NUM_FAC\n");
  f.load("REGLEMENTS", "REG:NUM_FAC\n");
  const int code = f.run(
      "window Planning1280\n"
      "press BUTTON14:5\n"
      "window LISTE_DES_ARRHES\n"
      "tab TAB2\n"
      "choose LIST 1\n"
      "press BUTTON2:2\n"
      "window CONFIRMER\n"
      "press Continuer\n"
      "window SELECTION_REGLEMENT\n"
      "set GLOBAL_MONTANT_REGL 90,00\n"
      "press ?R2\n"
      "message OK\n"
      "window LISTE_DES_ARRHES\n"
      "press BUTTON4\n" +
      std::string(kQuit));
  EXPECT_EQ(code, 0);
  EXPECT_TRUE(f.backend.done());
  messagesNone(f, {"TRANSFERT EN GESTION TERMINE !"});
  auto r = f.find("RESA", "RES:NUM_RESA", "1");
  EXPECT_EQ(r["RES:ETAT"], "3");
  EXPECT_EQ(r["RES:ARRHES_RECU"], "1");
  EXPECT_EQ(r["RES:MONTANT_ARRHES"], "90.00");
  EXPECT_EQ(r["RES:MODE_REGL"], "CARTE BANCAIRE");
  const auto invoices = f.rows("FACTURES");
  ASSERT_EQ(invoices.size(), 1u);
  auto invoice = invoices[0];
  EXPECT_EQ(invoice["FAC:REF_FAC"], "FAH2026-1");
  EXPECT_EQ(invoice["FAC:TOT_TTC"], "90.00000000");
  EXPECT_EQ(invoice["FAC:TOT_HT"], "81.81818182");
  EXPECT_EQ(invoice["FAC:TOT_TVA"], "8.18181818");
  auto lines = f.rows("LG_FACT");
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0]["LGF:DESI_ART"], "ARRHES");
  EXPECT_EQ(lines[0]["LGF:TOT_TTC"], "90.00000000");
  auto payments = f.rows("REGLEMENTS");
  ASSERT_EQ(payments.size(), 1u);
  EXPECT_EQ(payments[0]["REG:MONTANT_RECU"], "90.00000000");
  EXPECT_EQ(payments[0]["REG:DESI_REG"], "CARTE BANCAIRE");
}

// A group made on the card of its principal: two rooms ticked in the direct assignment give two
// rooming lines and their member reservations, and the validation keeps the members in step with
// the principal's dates.
TEST(DeskRoads, GroupMadeAndValidated) {
  DeskFolder f("group", dayNumber(2026, 6, 12));
  f.hotel();
  f.stays({{.number = 1, .room = 12, .arrival = "2026-06-20", .departure = "2026-06-23", .nights = 3, .state = 1}});
  const int code = f.run(
      "window Planning1280\n"
      "press MARTIN\n"
      "window FICHE_RESA\n"
      "press Groupe\n"
      "press ?BUTTON33:2\n"
      "window AFFECTATION_DIRECTE\n"
      "choose ?Chambres 14\n"
      "dblclick ?Chambres\n"
      "choose ?Chambres 15\n"
      "dblclick ?Chambres\n"
      "press ?Creer\n"
      "window FICHE_RESA\n"
      "press Réservation\n"
      "set RES:NOMBRE_NUIT 4\n"
      "press ?BUTTON1\n" +
      std::string(kQuit));
  EXPECT_EQ(code, 0);
  EXPECT_TRUE(f.backend.done());
  messagesNone(f);
  std::map<std::string, DeskFolder::Row> stays;
  for (auto& r : f.rows("RESA")) stays[r["RES:NUM_CHAMBRE"]] = r;
  ASSERT_EQ(stays.size(), 3u);
  for (const char* room : {"14", "15"}) {
    SCOPED_TRACE(room);
    EXPECT_EQ(stays[room]["RES:NUM_RESA_PRINCIPALE"], "1");
    EXPECT_EQ(stays[room]["RES:DATE_DEBUT"], "2026-06-20");
    EXPECT_EQ(stays[room]["RES:DATE_FIN"], "2026-06-24");  // the principal's new departure
    EXPECT_EQ(stays[room]["RES:ETAT"], "1");
  }
  EXPECT_EQ(stays["12"]["RES:DATE_FIN"], "2026-06-24");
  std::vector<std::string> rooming;
  for (auto& l : f.rows("ROOMING")) rooming.push_back(l["ROO:NUM_RESA"] + ":" + l["ROO:NUM_CHAMBRE"]);
  EXPECT_EQ(rooming, (std::vector<std::string>{"1:14", "1:15"}));
}

// A billed stay stepped back to in house with the manager's password, then billed again by its
// departure: the password dialog reads the settings through the alias the card keeps open for
// its billing, and leaves it open; the stay keeps its invoice reference.
TEST(DeskRoads, BilledStaySteppedBackThenBilledAgain) {
  DeskFolder f("stepback", dayNumber(2026, 6, 12));
  f.hotel();
  f.stays({{.number = 1, .room = 12, .arrival = "2026-06-10", .departure = "2026-06-12", .nights = 2, .state = 3,
            .extra = ",FAH26-7,176.00,176.00,0.00,1"}},
          ",RES:REF_FACTURE,RES:MT_DU,RES:MT_RECU,RES:MT_SOLDE,RES:PREFACTURE");
  f.load("PRESTATIONS", std::string(kChargesHeading) +
                            "1,2026-06-10,101,CHAMBRE DOUBLE,2,160.00,N,12,0\n"
                            "1,2026-06-11,201,PETIT DEJEUNER,2,16.00,,12,0\n");
  f.load("PRE_REGL", "PRG:NUM_RESA,PRG:MONTANT_RECU,PRG:DESI_REG,PRG:EXTRA\n1,176.00,ESPECES,0\n");
  const int code = f.run(std::string(kCardOfMartin) +
                         "press ?BUTTON1:2\n"
                         "window CONFIRMER_PASSE_MANAGER\n"
                         "press Continuer\n"
                         "window FICHE_RESA\n"
                         "expect ?RES:ETAT \" Occupée\"\n"
                         "press Facturation\n"
                         "press ?BUTTON14\n"
                         "window CONFIRMER\n"
                         "press Continuer\n"
                         "window CONFIRMER\n"
                         "press Continuer\n"
                         "window FICHE_RESA\n"
                         "close\n" +
                         std::string(kQuit));
  EXPECT_EQ(code, 0);
  EXPECT_TRUE(f.backend.done());
  messagesNone(f);
  auto r = f.find("RESA", "RES:NUM_RESA", "1");
  EXPECT_EQ(r["RES:ETAT"], "3");
  EXPECT_EQ(r["RES:REF_FACTURE"], "FAH26-7");
  EXPECT_EQ(r["RES:MT_DU"], "176.00");
  EXPECT_EQ(r["RES:MT_SOLDE"], "0.00");
  EXPECT_EQ(f.rows("HOTEL")[0]["HOT:NUM_BASE"], "1");  // no new reference taken
  ASSERT_EQ(f.printer.printed().size(), 1u);
  EXPECT_TRUE(has(f.printer.printed()[0], "FAH26-7")) << f.printer.printed()[0];
}

// The planning's other windows opened from the application's start, each on the tables it opens
// itself: a room booked from the availability search, the housekeeping list, the rooms list
// behind the general password, the clients list; none of them says a table is missing.
TEST(DeskRoads, ThePlanningsOtherWindowsOpenTheirTables) {
  DeskFolder f("others", dayNumber(2026, 6, 12));
  f.hotel();
  const int code = f.run(
      "window Planning1280\n"
      "press BUTTON20:4\n"
      "window LISTE_DES_DISPO\n"
      "choose LISTE 1\n"
      "press RESERVER\n"
      "window FICHE_RESA\n"
      "expect RES:DATE_DEBUT 12/06/2026\n"
      "set RES:NOM_CLIENT LEROY\n"
      "set TITRE_CLIENT MME\n"
      "press ?BUTTON1\n"
      "window Planning1280\n"
      "press BUTTON20:3\n"
      "window LISTE_ETAT_CHAMBRE\n"
      "press SORTIE\n"
      "window Planning1280\n"
      "press BUTTON14:2\n"
      "window CONFIRMER_PASSE\n"
      "press Continuer\n"
      "window LISTE_CHAMBRE\n"
      "close\n"
      "window Planning1280\n"
      "press BUTTON14:4\n"
      "window LISTE_CLIENTS_STAT\n"
      "close\n" +
      std::string(kQuit));
  EXPECT_EQ(code, 0);
  EXPECT_TRUE(f.backend.done());
  messagesNone(f);
  EXPECT_EQ(f.find("RESA", "RES:NUM_RESA", "1")["RES:NOM_CLIENT"], "LEROY");
}

// The deposits list's receipt and its taking back, then the reservation cancelled from the
// reservation list's full list behind the manager's password: each command on the tables the
// list opens.
TEST(DeskRoads, DepositReceivedTakenBackAndTheReservationCancelledFromTheLists) {
  DeskFolder f("lists", dayNumber(2026, 6, 12));
  f.hotel();
  f.stays({{.number = 1, .room = 12, .arrival = "2026-06-20", .departure = "2026-06-23", .nights = 3, .state = 0,
            .extra = ",90.00,2026-06-15,2026-06-12"}},
          ",RES:MONTANT_ARRHES,RES:DATE_LIMITE_ARRHES,RES:DATE_RESA");
  const int code = f.run(
      "window Planning1280\n"
      "press BUTTON14:5\n"
      "window LISTE_DES_ARRHES\n"
      "tab TAB1\n"
      "choose LIST 1\n"
      "press BUTTON1\n"
      "window SELECTION_REGLEMENT\n"
      "expect GLOBAL_MONTANT_REGL 90.00\n"
      "press ?R1\n"
      "window LISTE_DES_ARRHES\n"
      "tab TAB3\n"
      "choose LIST 1\n"
      "press BUTTON1:2\n"
      "press BUTTON4\n"
      "window Planning1280\n"
      "press BUTTON14:6\n"
      "window LISTE_DES_RESA\n"
      "tab TAB14\n"
      "choose LIST 1\n"
      "press ANNUL\n"
      "window CONFIRMER_PASSE_MANAGER\n"
      "press Continuer\n"
      "window LISTE_DES_RESA\n"
      "press BUTTON1\n" +
      std::string(kQuit));
  EXPECT_EQ(code, 0);
  EXPECT_TRUE(f.backend.done());
  messagesNone(f);
  auto r = f.find("RESA", "RES:NUM_RESA", "1");
  EXPECT_EQ(r["RES:ETAT"], "4");         // cancelled from the list
  EXPECT_EQ(r["RES:ARRHES_RECU"], "0");  // taken back
  auto paid = f.rows("PRE_REGL");        // the receipt's payment row stays
  ASSERT_EQ(paid.size(), 1u);
  EXPECT_EQ(paid[0]["PRG:MONTANT_RECU"], "90.00000000");
  EXPECT_EQ(paid[0]["PRG:DESI_REG"], "ESPECES");
}

// The card's own pickers on a confirmed stay opened from its bar: the principal client chosen in
// the client list, the children's details, the charges shown, a breakfast added from the
// articles; none of them says a table is missing.
TEST(DeskRoads, TheCardsPickersOpenTheirTables) {
  DeskFolder f("pickers", dayNumber(2026, 6, 12));
  f.hotel();
  f.stays({{.number = 1, .room = 12, .arrival = "2026-06-12", .departure = "2026-06-15", .nights = 3, .state = 1}});
  const int code = f.run(
      "window Planning1280\n"
      "press MARTIN\n"
      "window FICHE_RESA\n"
      "press ?BUTTON4\n"
      "window LISTE_CLIENTS\n"
      "close\n"
      "window FICHE_RESA\n"
      "press ?BUTTON37\n"
      "window DETAIL_ENFANTS\n"
      "close\n"
      "window FICHE_RESA\n"
      "press ?BUTTON34\n"
      "window VOIR_PRESTATIONS\n"
      "press ?Fermer\n"
      "window FICHE_RESA\n"
      "press ?BUTTON13:4\n"
      "window CONFIRMER\n"
      "press Continuer\n"
      "window FICHE_RESA\n"
      "press Facturation\n"
      "press ?BUTTON11\n"
      "window LISTE_ARTICLES_FACTURE\n"
      "choose ?Articles \"PETIT DEJEUNER\"\n"
      "dblclick ?Articles\n"
      "press ?Valider\n"
      "window FICHE_RESA\n"
      "expect TOTAL_DU 248.00\n"
      "press ?BUTTON1\n" +
      std::string(kQuit));
  EXPECT_EQ(code, 0);
  EXPECT_TRUE(f.backend.done());
  messagesNone(f);
  platform::core::Decimal due;
  for (auto& l : f.rows("PRESTATIONS")) due += *platform::core::Decimal::parse(l["PRE:MONTANT_ARTICLE"]);
  EXPECT_EQ(due.toString(2), "248.00");  // three nights at 80.00 and the breakfast
}
