// The card's two roads through the real SELECTION_RESA, walked through the headless driver: a
// line given to another stay in house with "Facturer 1", then the whole stay billed to it with
// "Facturer à". Between the two the card still stands on its own reservation: what it writes
// after each choice goes to its own record, never to the stay chosen.

#include <gtest/gtest.h>

#include <algorithm>

#include "platform/core/error_manager.h"
#include "platform/core/text.h"
#include "platform/ui/headless/headless.h"
#include "reservation/card/card_fixture.h"
#include "reservation/card_window/card_window.h"
#include "reservation/stay_chooser_window/stay_chooser_window.h"

namespace {

using card_test::day;
using platform::ui::Window;

class ChooserRoad : public card_test::CardFixture {
 protected:
  ChooserRoad() : ctx(ui, errors, clock_) {
    errors.initialize();
    deskReferences();
    // The settings record as stored, which holds the invoice counter.
    EXPECT_TRUE(t.HOTEL2.open());
    t.HOTEL2.rec = t.HOTEL.rec;
    EXPECT_TRUE(t.HOTEL2.add());
    reservation::card_window::defineCardWindow(ctx, t, nullptr, {&overbooking, nullptr, nullptr});
    reservation::stay_chooser::defineStayChooser(ctx, t);
    ctx.define("CONFIRMER", [this] { ctx.g.GLOBAL_CONFIRME = 1; });
  }

  void guest(uint32_t number, uint32_t room, const char* name, uint32_t nights, unsigned state,
             uint32_t principal = 0) {
    stay(day(2026, 6, 10), nights, state);
    resa().NUM_RESA = number;
    resa().NUM_CHAMBRE = room;
    resa().NOM_CLIENT = name;
    resa().NUM_CLIENT_FACT = 500;
    resa().NOM_CLIENT_FACT = name;
    resa().NUM_RESA_PRINCIPALE = principal;
    storeResa();
  }
  void handLine(const char* desi, const char* amount) {
    chargeLine(201, 1, amount);
    t.PRESTATIONS2.rec.DESI_ARTICLE = desi;
    ASSERT_TRUE(t.PRESTATIONS2.put());
  }
  std::vector<std::string> linesOf(uint32_t resa) {
    std::vector<std::string> out;
    auto& p = t.PRESTATIONS2;
    p.clearBuffer();
    p.rec.NUM_RESA = resa;
    if (p.set(p.KeyRESA))
      while (p.next() && p.rec.NUM_RESA == resa) out.emplace_back(p.rec.DESI_ARTICLE.str());
    return out;
  }
  static std::vector<std::string> numbers(Window& w) {
    std::vector<std::string> out;
    for (const auto& r : w.at(w.number("?List")).list->rows)
      out.emplace_back(platform::core::trim(r.cells[0].text));
    return out;
  }

  platform::core::ErrorManager errors;
  platform::ui::headless::HeadlessBackend ui{&clock_};
  hotel::Context ctx;
};

TEST_F(ChooserRoad, ALineGivenThenTheWholeStayBilledToAStayChosenInTheList) {
  setToday(day(2026, 6, 12));
  guest(2, 15, "DURAND", 4, 2);    // the payer, in house until the 14th
  guest(3, 16, "PETIT", 4, 2, 2);  // its group's member: not offered
  guest(4, 20, "LEROY", 4, 1);     // confirmed, not arrived: not offered
  guest(1, 12, "MARTIN", 2, 2);    // the card's, leaving today
  chargeLine(101, 2, "160.00", "N");
  handLine("JOURNAL", "2.00");
  handLine("CAFE", "3.00");
  ctx.g.GLOBAL_NUM_RESA = 1;
  ui.script(
      "window FICHE_RESA\n"
      "press Facturation\n"
      "expect TOTAL_DU 165.00\n"
      // Left by the close box: the line stays.
      "choose ?LIST JOURNAL\n"
      "press \"Facturer 1\"\n"
      "window SELECTION_RESA\n");
  ui.then([&](Window& w) {
    EXPECT_EQ(numbers(w), (std::vector<std::string>{"2"}));  // not the card's own stay
    EXPECT_EQ(t.RESA.rec.NUM_RESA, 2u);  // the list reads through RESA's buffer
  });
  ui.script(
      "close\n"
      "window FICHE_RESA\n"
      "expect TOTAL_DU 165.00\n"
      "choose ?LIST JOURNAL\n"
      "press \"Facturer 1\"\n"
      "window SELECTION_RESA\n"
      "choose ?List DURAND\n"
      "press &Sélection\n"
      "window FICHE_RESA\n"
      "expect TOTAL_DU 163.00\n");
  ui.then([&](Window&) {
    EXPECT_EQ(t.RESA.rec.NUM_RESA, 1u);
    EXPECT_EQ(t.RESA.rec.NOM_CLIENT.str(), "MARTIN");
    EXPECT_EQ(linesOf(2), (std::vector<std::string>{"JOURNAL"}));
  });
  // The whole stay now, to the same payer.
  ui.script(
      "press ?BUTTON19\n"
      "window SELECTION_RESA\n"
      "choose ?List DURAND\n"
      "press &Sélection\n"
      "window FICHE_RESA\n"
      "expect TOTAL_DU 0.00\n"
      "close\n");
  ctx.call("FICHE_RESA");
  EXPECT_TRUE(ui.done());

  data::ResaRecord billed{}, payer{};
  ASSERT_TRUE(stored(1, &billed));
  ASSERT_TRUE(stored(2, &payer));
  EXPECT_EQ(billed.ETAT, 3);
  EXPECT_EQ(billed.REF_FACTURE.str(), "FAH26-1");
  EXPECT_EQ(billed.NOM_CLIENT.str(), "MARTIN");
  // The payer is untouched but for the lines it now pays.
  EXPECT_EQ(payer.ETAT, 2);
  EXPECT_EQ(payer.NOM_CLIENT.str(), "DURAND");
  EXPECT_TRUE(payer.REF_FACTURE.empty());
  EXPECT_TRUE(linesOf(1).empty());
  auto paid = linesOf(2);
  std::sort(paid.begin(), paid.end());
  EXPECT_EQ(paid, (std::vector<std::string>{"A LA MAIN", "CAFE", "JOURNAL"}));
}

}  // namespace
