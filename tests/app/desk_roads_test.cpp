// The desk's roads as a receptionist walks them: the application started on a data folder, its
// windows opened by clicks on the planning and the lists, and the amounts checked in the files.

#include <gtest/gtest.h>

#include "app/desk_folder.h"

namespace {

using desk_test::DeskFolder;
using desk_test::kQuit;
using platform::core::dayNumber;

bool has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// A stay in house leaving today, opened by a click on its bar: the departure takes the payment
// of the whole stay and bills it; the stay gets the first invoice reference and the counter moves.
TEST(DeskRoads, DepartureFromThePlanningBillsTheStay) {
  DeskFolder f("departure", dayNumber(2026, 6, 12));
  f.hotel();
  f.stays({{.number = 1, .room = 12, .arrival = "2026-06-10", .departure = "2026-06-12", .nights = 2, .state = 2}});
  f.load("PRESTATIONS",
         "PRE:NUM_RESA,PRE:DATE,PRE:CODE_ARTICLE,PRE:DESI_ARTICLE,PRE:QT_ARTICLE,"
         "PRE:MONTANT_ARTICLE,PRE:TYPE_PRESTA,PRE:NUM_CHAMBRE\n"
         "1,2026-06-10,101,CHAMBRE DOUBLE,2,160.00,N,12\n"
         "1,2026-06-11,201,PETIT DEJEUNER,2,16.00,,12\n");
  const int code = f.run(
      "window Planning1280\n"
      // Two days back: the stay's two nights on the grid.
      "press BUTTON4:9\n"
      "press BUTTON4:9\n"
      "press MART\n"
      "window FICHE_RESA\n"
      "press Facturation\n"
      "press ?BUTTON14\n"
      "window CONFIRMER\n"
      "press Continuer\n"
      // The whole stay in two payments: 100.00 in cash, the rest by card.
      "window SELECTION_REGLEMENT\n"
      "expect GLOBAL_MONTANT_REGL 176.00\n"
      "set GLOBAL_MONTANT_REGL 100,00\n"
      "press ?R1\n"
      "window SELECTION_REGLEMENT\n"
      "expect GLOBAL_MONTANT_REGL 76.00\n"
      "press ?R2\n"
      "window CONFIRMER\n"
      "press Continuer\n"
      "window FICHE_RESA\n"
      "close\n" +
      std::string(kQuit));
  EXPECT_EQ(code, 0);
  EXPECT_TRUE(f.backend.done());
  for (auto& m : f.backend.messages()) ADD_FAILURE() << m.message.text;
  auto r = f.find("RESA", "RES:NUM_RESA", "1");
  EXPECT_EQ(r["RES:ETAT"], "3");
  EXPECT_EQ(r["RES:REF_FACTURE"], "FAH26-1");
  EXPECT_EQ(r["RES:MT_DU"], "176.00");
  EXPECT_EQ(r["RES:MT_RECU"], "176.00");
  EXPECT_EQ(r["RES:MT_SOLDE"], "0.00");
  EXPECT_EQ(r["RES:TRANSFERT"], "0");
  const auto paid = f.rows("PRE_REGL");
  ASSERT_EQ(paid.size(), 2u);
  EXPECT_EQ(paid[0].at("PRG:MONTANT_RECU"), "100.00000000");
  EXPECT_EQ(paid[0].at("PRG:DESI_REG"), "ESPECES");
  EXPECT_EQ(paid[1].at("PRG:MONTANT_RECU"), "76.00000000");
  EXPECT_EQ(paid[1].at("PRG:DESI_REG"), "CARTE BANCAIRE");
  EXPECT_EQ(f.rows("HOTEL")[0]["HOT:NUM_BASE"], "2");  // the counter taken once
  ASSERT_EQ(f.printer.printed().size(), 1u);
  EXPECT_TRUE(has(f.printer.printed()[0], "FAH26-1")) << f.printer.printed()[0];
  EXPECT_TRUE(has(f.printer.printed()[0], "176,00")) << f.printer.printed()[0];
  EXPECT_EQ(f.rows("OCXCMD").size(), 1u);  // the drawer opened
}

}  // namespace
