// The card's charge editing over a small hotel: the charges shown, a line's amount, date and
// quantity, the articles added from the picker, one line billed to another stay.

#include "reservation/charge_editing/charge_editing.h"

#include <functional>
#include <optional>
#include <set>

#include "reservation/card/scripted_card.h"
#include "reservation/card/stay_totals.h"
#include "reservation/pricing/stay_fixture.h"

namespace {

using namespace reservation;
using pricing_test::day;
using pricing_test::dec;
using pricing_test::Line;
using pricing_test::StayFixture;

class Card : public reservation_test::ScriptedCard<ChargeEditingHost> {
 public:
  CardState& card() override { return state; }
  void showCharges(uint32_t resa) override {
    shown.push_back(resa);
    if (onShow) onShow();
  }
  Decimal askTariff(const Decimal& s) override {
    tariffShown = s;
    return tariff ? *tariff : s;
  }
  bool pickArticles(ArticleMarks& marks) override {
    marks = marked;
    return validated;
  }
  bool ticketsDated() override { return dated; }
  DayNumber askDate(DayNumber s) override { return date ? date : s; }
  uint32_t askMultiplier() override { return multiplier; }
  uint32_t chooseStay() override { return other; }

  std::vector<uint32_t> shown;
  std::function<void()> onShow;
  std::optional<Decimal> tariff;
  Decimal tariffShown;
  ArticleMarks marked;
  bool validated = true, dated = false;
  DayNumber date = 0;
  uint32_t multiplier = 0, other = 0;
};

class ChargeEditing : public StayFixture {
 protected:
  ChargeEditing() {
    hotel();
    article(900, "BOUTEILLE DE VIN", {"24.50", "99"});
    article(901, "DINER", {"32"});
    article(902, "JOURNAL", {"2.20"});
    setToday(day(2026, 6, 11));
    stay(day(2026, 6, 10), 3, 2);
    storeResa();
  }
  // The line of that article made the charges list's current line, and the card's counters.
  void select(uint32_t article) {
    readStayTotals(t, resa().NUM_RESA, host.state);
    auto& p = t.PRESTATIONS;
    p.clearBuffer();
    p.rec.NUM_RESA = resa().NUM_RESA;
    ASSERT_TRUE(p.set(p.KeyRESA));
    while (p.next() && p.rec.NUM_RESA == resa().NUM_RESA)
      if (p.rec.CODE_ARTICLE == article) return;
    FAIL() << "no line of article " << article;
  }
  void mark(std::initializer_list<int32_t> codes) { host.marked = codes; }
  Card host;
};

TEST_F(ChargeEditing, BeforeArrivalTheChargesAreShownThenDeletedAgainButTheAddedArticlesStay) {
  resa().ETAT = 1;
  ASSERT_TRUE(t.RESA.put());
  chargeLine(900, 1, "24.50");
  std::vector<Line> during;
  Decimal totalShown;
  host.onShow = [&] {
    during = lines();
    totalShown = chargesTotal(t, 1);
  };
  voirPrestations(t, host);
  EXPECT_EQ(host.shown, std::vector<uint32_t>{1});
  EXPECT_EQ(during, (std::vector<Line>{{"", 900, 1, "24.50"}, {"N", 101, 3, "240.00"}}));
  EXPECT_EQ(totalShown, dec("264.50"));
  EXPECT_EQ(lines(), (std::vector<Line>{{"", 900, 1, "24.50"}}));
}

TEST_F(ChargeEditing, InHouseTheRealLinesAreShownAndKept) {
  chargeLine(101, 3, "240.00", "N");
  voirPrestations(t, host);
  EXPECT_EQ(lines(), (std::vector<Line>{{"N", 101, 3, "240.00"}}));
}

TEST_F(ChargeEditing, ANewAmountReplacesTheLinesTotalAndKeepsItsQuantity) {
  chargeLine(901, 3, "150.00");
  select(901);
  host.tariff = dec("120");
  EXPECT_EQ(modifierTarif(t, host), EditEnd::Done);
  EXPECT_EQ(host.tariffShown, dec("150"));
  EXPECT_EQ(lines(), (std::vector<Line>{{"", 901, 3, "120.00"}}));
}

// The line deleted elsewhere while the new amount was asked: the message says so, with the
// table's reason on a line of its own.
TEST_F(ChargeEditing, ALineThatCannotBeWrittenSaysWhy) {
  chargeLine(901, 3, "150.00");
  select(901);
  auto& other = t.PRESTATIONS2;
  ASSERT_TRUE(other.getPosition(t.PRESTATIONS.position()));
  ASSERT_TRUE(other.remove());
  host.tariff = dec("120");
  EXPECT_EQ(modifierTarif(t, host), EditEnd::NotWritten);
  ASSERT_EQ(host.said.size(), 1u);
  EXPECT_EQ(host.said[0].rfind(std::string(kLineNotWritten) + "|", 0), 0u) << host.said[0];
  EXPECT_NE(host.said[0].find("supprimé entre-temps"), std::string::npos) << host.said[0];
}

// The billing rebuilt in house from the rooming list as it now stands; before arrival the
// button changes nothing.
TEST_F(ChargeEditing, TheBillingChangedFromTheRoomingList) {
  rooming({.room = 15, .type = "DBL"});
  GENERE_PRESTATIONS_SEJOUR(t, host);
  chargeLine(900, 1, "24.50");
  ASSERT_EQ(lines().size(), 3u);
  t.ROOMING.rec.NUM_RESA = 1;
  t.ROOMING.rec.NUM_CHAMBRE = 15;
  ASSERT_TRUE(t.ROOMING.get(t.ROOMING.KeyNUM_RESA_CHAMBRE));
  t.ROOMING.rec.GRATUITE = 1;  // the rooming row's room made free
  ASSERT_TRUE(t.ROOMING.put());
  resa().ETAT = 1;
  modifierFacturation(t, host);
  EXPECT_EQ(lines()[1], (Line{"N", 101, 3, "240.00"}));
  resa().ETAT = 2;
  modifierFacturation(t, host);
  EXPECT_EQ(lines(),
            (std::vector<Line>{{"N", 101, 3, "240.00"}, {"N", 101, 3, "0.00"}, {"", 900, 1, "24.50"}}));
}

TEST_F(ChargeEditing, ThreeArticlesPickedGiveThreeLinesAtTheirBasePrice) {
  chargeLine(101, 3, "240.00", "N");
  select(101);
  t.PRESTATIONS.rec.EXTRA = 1;  // what the list's current line holds does not reach new lines
  t.PRESTATIONS.rec.COUVERTS = 4;
  mark({900, 901, 902});
  host.dated = true;
  EXPECT_EQ(ajouterArticle(t, host), EditEnd::Done);
  EXPECT_EQ(lines(), (std::vector<Line>{{"N", 101, 3, "240.00"},
                                        {"", 900, 1, "24.50"},
                                        {"", 901, 1, "32.00"},
                                        {"", 902, 1, "2.20"}}));
  for (const auto& r : records()) {
    if (r.CODE_ARTICLE == 101) continue;
    EXPECT_EQ(r.EXTRA, 0);
    EXPECT_EQ(r.COUVERTS, 0);
    EXPECT_EQ(r.DATE, day(2026, 6, 11));
    EXPECT_EQ(r.DATE_TIC, day(2026, 6, 11));
    EXPECT_EQ(r.NUM_CHAMBRE, 12u);
    EXPECT_EQ(r.NUM_CLI, 500u);
  }
  EXPECT_EQ(host.scrolls, 1);
}

TEST_F(ChargeEditing, TheTicketDateFollowsTheSwitchAndACancelledPickerAddsNothing) {
  // A mark another workstation left in the shared articles file is not this station's pick.
  t.ARTICLES.rec.CODE = 900;
  ASSERT_TRUE(t.ARTICLES.get(t.ARTICLES.KEYCODE));
  t.ARTICLES.rec.TAG = 1;
  ASSERT_TRUE(t.ARTICLES.put());
  mark({902});
  host.dated = false;
  EXPECT_EQ(ajouterArticle(t, host), EditEnd::Done);
  ASSERT_EQ(records().size(), 1u);
  EXPECT_EQ(records()[0].DATE_TIC, 0);
  host.validated = false;
  EXPECT_EQ(ajouterArticle(t, host), EditEnd::Refused);
  EXPECT_EQ(records().size(), 1u);
}

// The buttons that change a line, on each kind of line, and on a billed stay. The room rent is
// never deleted: a line entered by hand of the room type's own article stays (it may be
// multiplied), unless its room is not found.
TEST_F(ChargeEditing, TheLineButtonsByKindOfLine) {
  struct Case {
    const char* what;
    uint32_t article;
    const char* type;
    const char* package;
    uint32_t room;
    bool multiplied, deleted;
  };
  const Case cases[] = {
      {"an article added by hand", 901, "", "", 12, true, true},
      {"the room's own article added by hand", 101, "", "", 12, true, false},
      {"the room's own article on a room not found", 101, "", "", 99, true, true},
      {"a room-night line", 101, "N", "", 12, false, false},
      {"a package line", 901, "F", "DP", 12, false, false},
      {"a children line", 901, "1", "DP", 12, false, false},
      {"a tourist-tax line of a bill-to", 901, "T", "", 12, false, false},
  };
  for (const Case& c : cases) {
    for (bool billed : {false, true}) {
      SCOPED_TRACE(std::string(c.what) + (billed ? ", billed" : ""));
      resa().ETAT = billed ? 3 : 2;
      ASSERT_TRUE(t.RESA.put());
      chargeLine(c.article, 3, "10.00", c.type, c.package, c.room);
      const int beeps = host.beeps;
      const bool multiplied = c.multiplied && !billed;

      select(c.article);
      host.multiplier = 2;
      multiplierQuantite(t, host);
      EXPECT_EQ(lines()[0].qty, multiplied ? 6u : 3u);
      EXPECT_EQ(lines()[0].amount, multiplied ? "19.98" : "10.00");

      select(c.article);
      host.date = day(2026, 6, 12);
      modifierDate(t, host);
      EXPECT_EQ(records()[0].DATE, billed ? day(2026, 6, 10) : day(2026, 6, 12));

      select(c.article);
      supprimerArticle(t, host);
      EXPECT_EQ(lines().size(), c.deleted && !billed ? 0u : 1u);
      // Each refusal of a typed line is a beep: the multiplier and the delete, all three on a
      // billed stay; the room rent entered by hand stays without a word.
      EXPECT_EQ(host.beeps - beeps, billed ? 3 : (c.multiplied ? 0 : 2));
      t.PRESTATIONS.clearBuffer();
      for (auto& p = t.PRESTATIONS2; p.setStart(p.KeyRESA) && p.next();) ASSERT_TRUE(p.remove());
    }
  }
}

TEST_F(ChargeEditing, AMultiplierOfNothingAndARefusedDeleteChangeNothing) {
  chargeLine(901, 3, "10.00");
  select(901);
  host.multiplier = 0;
  EXPECT_EQ(multiplierQuantite(t, host), EditEnd::Refused);
  host.confirms = {false};
  EXPECT_EQ(supprimerArticle(t, host), EditEnd::Refused);
  EXPECT_EQ(lines(), (std::vector<Line>{{"", 901, 3, "10.00"}}));
}

// One line given to another stay in house: which lines and stays may give one.
TEST_F(ChargeEditing, OneArticleBilledToAnotherStay) {
  struct Case {
    const char* what;
    uint32_t article;
    const char* type;
    const char* package;
    bool paid, member;
    uint32_t chosen;
    bool moved;
  };
  const Case cases[] = {
      {"a line added by hand", 901, "", "", false, false, 7, true},
      {"the chooser cancelled", 901, "", "", false, false, 0, false},
      {"a package line", 901, "F", "DP", false, false, 7, false},
      {"the room-rent line", 101, "N", "", false, false, 7, false},
      {"the room's own article added by hand", 101, "", "", false, false, 7, false},
      {"a stay with a payment", 901, "", "", true, false, 7, false},
      {"a group member", 901, "", "", false, true, 7, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    resa().NUM_RESA_PRINCIPALE = c.member ? 40 : 0;
    ASSERT_TRUE(t.RESA.put());
    chargeLine(c.article, 1, "32.00", c.type, c.package, 12);
    select(c.article);
    if (c.paid) host.state.TOTAL_RECU = dec("50");
    host.other = c.chosen;
    EXPECT_EQ(facturerUnArticle(t, host), c.moved ? EditEnd::Done : EditEnd::Refused);
    auto& p = t.PRESTATIONS2;
    ASSERT_TRUE(p.setStart(p.KeyRESA) && p.next());
    EXPECT_EQ(p.rec.NUM_RESA, c.moved ? 7u : 1u);
    EXPECT_EQ(p.rec.NUM_CHAMBRE, 12u);  // its room and client stay those of the giving stay
    EXPECT_EQ(p.rec.NUM_CLI, 0u);
    ASSERT_TRUE(p.remove());
  }
}

TEST_F(ChargeEditing, ABilledStaysLinesAreNotEditedNorGivenAway) {
  resa().ETAT = 4;
  chargeLine(901, 1, "32.00");
  select(901);
  host.tariff = dec("1");
  host.other = 7;
  EXPECT_EQ(modifierTarif(t, host), EditEnd::Refused);
  EXPECT_EQ(ajouterArticle(t, host), EditEnd::Refused);
  EXPECT_EQ(facturerUnArticle(t, host), EditEnd::Refused);
  EXPECT_EQ(host.beeps, 3);
  EXPECT_EQ(lines(), (std::vector<Line>{{"", 901, 1, "32.00"}}));
}

// A copy of a line billed with the first part of a room change (PRE:IGNORE = 1) is history on
// the follow-up stay: no line button changes it or gives it away.
TEST_F(ChargeEditing, ACopyOfALineBilledEarlierIsLeftAlone) {
  chargeLine(901, 2, "32.00");
  t.PRESTATIONS2.rec.IGNORE = 1;
  ASSERT_TRUE(t.PRESTATIONS2.put());
  chargeLine(902, 1, "5.00");  // a line of the stay itself, so that the card counts one
  select(901);
  host.tariff = dec("1");
  host.other = 7;
  EXPECT_EQ(modifierTarif(t, host), EditEnd::Refused);
  EXPECT_EQ(multiplierQuantite(t, host), EditEnd::Refused);
  EXPECT_EQ(supprimerArticle(t, host), EditEnd::Refused);
  EXPECT_EQ(facturerUnArticle(t, host), EditEnd::Refused);
  EXPECT_EQ(host.beeps, 4);
  EXPECT_EQ(lines(), (std::vector<Line>{{"", 901, 2, "32.00"}, {"", 902, 1, "5.00"}}));
}

TEST(ChildrenBands, TheChildrenAreSharedIntoTheBands) {
  data::ResaRecord res{};
  applyChildren(res, {1, 0, 2});
  EXPECT_EQ(res.NB_ENFANTS, 3);
  EXPECT_EQ(res.NB_ENF_GRATUIT, 1);
  EXPECT_EQ(res.NB_ENF_AGE1, 0);
  EXPECT_EQ(res.NB_ENF_AGE2, 2);
}

}  // namespace
