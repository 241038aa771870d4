// The charge editing's windows walked through the headless driver, with the rules behind the
// card's buttons: a tariff changed, three articles added from the picker, a line re-dated,
// multiplied and deleted, the charges shown with their total, the children's bands.

#include "reservation/charge_editing_window/charge_editing_windows.h"

#include "dialogs/dialog_fixture.h"
#include "reservation/card/stay_totals.h"
#include "reservation/pricing/stay_fixture.h"
#include "settings/rules/articles.h"

namespace {

using namespace reservation;
using platform::ui::Window;
using pricing_test::day;
using pricing_test::dec;
using pricing_test::Line;

// The card's window as far as these tests need it: the dialogs are the real ones.
class Host : public ChargeEditingDialogs {
 public:
  // The totals are read from the stored lines into state by refresh(), and balances() works from
  // state alone, so its answer reflects the lines as they were at the last refresh.
  Host(hotel::Context& ctx, data::Tables& t) : ChargeEditingDialogs(ctx, t) {}
  void warn(std::string_view text) override { said.emplace_back(text); }
  void refresh() override { readStayTotals(t_, t_.RESA.rec.NUM_RESA, state); }
  StayBalances balances() override { return balancesOf(state); }
  void scrollChargesToEnd() override {}
  void beep() override { ++beeps; }
  void message(std::string_view text) override { said.emplace_back(text); }
  // Yes to both questions, so that a routine which asks before changing a line goes ahead.
  bool confirm() override { return true; }
  bool confirmManagerPassword() override { return true; }
  void markMissing(std::string_view) override {}
  void showTab(int) override {}
  void close() override {}
  CardState& card() override { return state; }
  uint32_t chooseStay() override { return 0; }

  CardState state{};
  std::vector<std::string> said;
  int beeps = 0;
};

class ChargeWindows : public pricing_test::StayFixture {
 protected:
  ChargeWindows() : host(d.ctx, t) {
    hotel();
    article(900, "BOUTEILLE DE VIN", {"24.50"});
    article(901, "DINER", {"32"});
    article(902, "JOURNAL", {"2.20"});
    article(903, "ARRHES", {"0"});
    article(904, "ANCIEN ARTICLE", {"1"});
    // The article is read back by its code before the change, so that put() rewrites 904 with its
    // other fields as stored.
    t.ARTICLES.rec.CODE = 904;
    EXPECT_TRUE(t.ARTICLES.get(t.ARTICLES.KEYCODE));
    t.ARTICLES.rec.NDV = 1;  // no longer for sale
    EXPECT_TRUE(t.ARTICLES.put());
    t.HOTEL.rec.CODE_ARRHES = 903;
    t.HOTEL.rec.TAXE_SEJOUR = 301;
    t.HOTEL.rec.CODE_MINOR = 801;
    t.HOTEL.rec.CODE_MAJOR = 802;
    // Today is the second day of a stay that began on 10 June, which leaves an earlier day of the
    // stay to move a line to.
    d.clock.set(day(2026, 6, 11), platform::core::timeValue(10, 0));
    setToday(day(2026, 6, 11));
    stay(day(2026, 6, 10), 3, 2);
    storeResa();
    chargeLine(101, 3, "240.00", "N");
    host.refresh();
  }
  // The line of that article made the current line of the card's charges list.
  void select(uint32_t article) {
    // With the buffer cleared and the reservation number set, set() starts at that reservation's
    // lines and next() walks them. Returning on the match leaves the record current in
    // PRESTATIONS, which is where the editing routines find their line. FAIL() leaves this helper
    // only: the calling test runs on after a missing article.
    host.refresh();
    auto& p = t.PRESTATIONS;
    p.clearBuffer();
    p.rec.NUM_RESA = 1;
    ASSERT_TRUE(p.set(p.KeyRESA));
    while (p.next() && p.rec.NUM_RESA == 1)
      if (p.rec.CODE_ARTICLE == article) return;
    FAIL() << article;
  }
  static std::vector<std::string> column(Window& w, const char* list, int col) {
    std::vector<std::string> out;
    for (const auto& r : w.at(w.number(list)).list->rows)
      out.emplace_back(platform::core::trim(r.cells[col].text));
    return out;
  }
  // Declared before host, which is built from d.ctx: members are constructed in the order of their
  // declaration.
  dialogtest::DialogFixture d;
  Host host;
};

// Each step edits the lines left by the one before, so their order matters. The windows open
// inside the calls, so a script is queued before its call, and done() then tells whether the whole
// script was used.
TEST_F(ChargeWindows, ThreeArticlesPickedThenALineRepricedRedatedMultipliedAndDeleted) {
  // The picker lists what may be sold, by designation; three double clicks mark three articles.
  d.ui.script("window LISTE_ARTICLES_FACTURE");
  d.ui.then([&](Window& w) {
    EXPECT_EQ(w.caption, "Liste des articles...");
    // 904 is absent because its NDV is 1; 903, the deposit article named in the hotel settings, is
    // not listed either.
    EXPECT_EQ(column(w, "?Articles", 2),
              (std::vector<std::string>{"BOUTEILLE DE VIN", "CHAMBRE DOUBLE", "CHAMBRE SIMPLE", "DINER",
                                        "JOURNAL", "PETIT DEJEUNER", "STUDIO SEMAINE"}));
  });
  d.ui.script(
      "choose ?Articles \"BOUTEILLE DE VIN\"\ndblclick ?Articles\n"
      "choose ?Articles DINER\ndblclick ?Articles\n"
      "choose ?Articles JOURNAL\ndblclick ?Articles\n");
  d.ui.then([&](Window& w) {
    const auto& rows = w.at(w.number("?Articles")).list->rows;
    int marked = 0;
    // Counted while the picker is still open: icon 1 in the first column shows that a row is
    // marked.
    for (const auto& r : rows) marked += r.cells[0].icon == 1;
    EXPECT_EQ(marked, 3);
  });
  d.ui.script("press ?Valider\n");
  EXPECT_EQ(ajouterArticle(t, host), EditEnd::Done);
  EXPECT_TRUE(d.ui.done());
  EXPECT_EQ(lines(), (std::vector<Line>{{"N", 101, 3, "240.00"},
                                        {"", 900, 1, "24.50"},
                                        {"", 901, 1, "32.00"},
                                        {"", 902, 1, "2.20"}}));

  // The dinner was for three at 30.00: its amount typed, then the line multiplied by 2.
  select(901);
  // The window opens on the line's present amount, 32.00, and the 90 typed replaces it while the
  // quantity stays 1. Multiplying by 2 then changes both: quantity 1 x 2 = 2, amount 90.00 x 2 =
  // 180.00.
  d.ui.script("window SELECTION_TARIF\nexpect GLOBAL_TARIF 32.00\nset GLOBAL_TARIF 90\npress ?Valider\n");
  EXPECT_EQ(modifierTarif(t, host), EditEnd::Done);
  // The line is read again, so the multiplication starts from the stored 90.00.
  select(901);
  d.ui.script("window SELECTION_MULT\nset GLOBAL_MULT 2\npress OK\n");
  EXPECT_EQ(multiplierQuantite(t, host), EditEnd::Done);
  // The wine was drunk the day before.
  select(900);
  d.ui.script("window SELECTION_DATE\nset GLOBAL_DATE 10/06/2026\npress OK\n");
  EXPECT_EQ(modifierDate(t, host), EditEnd::Done);
  // The newspaper is taken off.
  select(902);
  EXPECT_EQ(supprimerArticle(t, host), EditEnd::Done);
  EXPECT_TRUE(d.ui.done());
  EXPECT_EQ(lines(),
            (std::vector<Line>{{"N", 101, 3, "240.00"}, {"", 900, 1, "24.50"}, {"", 901, 2, "180.00"}}));
  // Index 1 is the wine, second in the list just compared; lines() does not show the date, so it
  // is checked apart.
  EXPECT_EQ(records()[1].DATE, day(2026, 6, 10));

  // The charges shown with their total.
  d.ui.script("window VOIR_PRESTATIONS\nexpect TOTAL_PRESTA 444.50\n");
  d.ui.then([&](Window& w) {
    // Column 1 holds the designation and column 3 the amount. The total expected above is their
    // sum: 240.00 + 24.50 + 180.00 = 444.50.
    EXPECT_EQ(column(w, "#1", 1), (std::vector<std::string>{"A LA MAIN", "BOUTEILLE DE VIN", "DINER"}));
    EXPECT_EQ(column(w, "#1", 3), (std::vector<std::string>{"240.00", "24.50", "180.00"}));
  });
  d.ui.script("press ?Fermer\n");
  voirPrestations(t, host);
  EXPECT_TRUE(d.ui.done());
}

// With no mark, validating adds the row that is merely selected. Leaving by the cancel button, the
// close box or Esc adds nothing, even when a row has been marked.
TEST_F(ChargeWindows, APickerValidatedWithoutMarkOrClosedOtherwise) {
  struct Case {
    const char* script;
    std::vector<Line> added;
  };
  const Case cases[] = {
      {"choose ?Articles DINER\npress ?Valider", {{"", 901, 1, "32.00"}}},
      {"choose ?Articles DINER\ndblclick ?Articles\npress ?Annuler", {}},
      {"choose ?Articles DINER\ndblclick ?Articles\nclose", {}},
      {"choose ?Articles DINER\ndblclick ?Articles\nkey Esc", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    d.ctx.g.GLOBAL_CODE_ART = 77;  // left by an earlier chooser
    d.ui.script(std::string("window LISTE_ARTICLES_FACTURE\n") + c.script + "\n");
    ajouterArticle(t, host);
    EXPECT_TRUE(d.ui.done());
    std::vector<Line> want = {{"N", 101, 3, "240.00"}};
    want.insert(want.end(), c.added.begin(), c.added.end());
    EXPECT_EQ(lines(), want);
    if (c.added.empty()) {
      // The 77 set before the picker opened must have been replaced by 0, and no mark may stay
      // behind in the article table for the next case.
      EXPECT_EQ(d.ctx.g.GLOBAL_CODE_ART, 0u);
      EXPECT_EQ(settings::countMarks(t.ARTICLES), 0);
    }
    for (auto& p = t.PRESTATIONS2; p.setStart(p.KeyRESA) && p.next();)
      if (p.rec.CODE_ARTICLE != 101) ASSERT_TRUE(p.remove());
      else break;
    select(101);
    while (t.PRESTATIONS.next() && t.PRESTATIONS.rec.NUM_RESA == 1) ASSERT_TRUE(t.PRESTATIONS.remove());
  }
}

TEST_F(ChargeWindows, TheChildrenDialogSharesTheChildrenIntoTheBands) {
  // The bands are set before the dialog opens because its labels quote them: free under 3, then 3
  // to 11, then 12 to 16.
  t.HOTEL.rec.AGE_GRATUIT = 3;
  t.HOTEL.rec.AGE1_DE = 3;
  t.HOTEL.rec.AGE1_A = 11;
  t.HOTEL.rec.AGE2_DE = 12;
  t.HOTEL.rec.AGE2_A = 16;
  defineChargeEditingWindows(d.ctx, t);
  d.ui.script("window DETAIL_ENFANTS\n");
  d.ui.then([&](Window& w) {
    EXPECT_EQ(w.at(3).text, "Nombre d'enfants de 3 à 11 ans :");
    EXPECT_EQ(w.at(1).text, "Nombre d'enfants gratuits < à 3 ans :");
  });
  d.ui.script("set NB_ENF_GR 1\nset NB_ENF_AGE2 2\npress ?Valider\n");
  d.ctx.call("DETAIL_ENFANTS");
  EXPECT_TRUE(d.ui.done());
  // The total is the sum of the bands, 1 free + 0 + 2 = 3; the band left untyped stays at 0.
  EXPECT_EQ(resa().NB_ENFANTS, 3);
  EXPECT_EQ(resa().NB_ENF_AGE1, 0);
  EXPECT_EQ(resa().NB_ENF_AGE2, 2);
}

}  // namespace
