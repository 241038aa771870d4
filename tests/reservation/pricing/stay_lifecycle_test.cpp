// The lines of a stay through its life: shown and deleted again before arrival, regenerated in
// house after a change, the rental-period warning, and one whole realistic stay from the
// reservation to the departure.

#include "reservation/pricing/stay_fixture.h"

namespace pricing_test {
namespace {

using namespace reservation;

const DayNumber kArrival = day(2026, 6, 10);

// Before arrival the display generates the stay's lines and deletes them again; an article
// added by hand stays, and does not keep the next display from generating the lines.
TEST_F(StayFixture, LinesShownBeforeArrivalAreDeletedAgainButNotTheAddedArticles) {
  hotel();
  stay(kArrival, 3, 1);
  storeResa();
  rooming({.room = 14, .type = "SGL"});
  GENERE_PRESTATIONS_FORFAIT(t, card);
  EXPECT_EQ(lines(), (std::vector<Line>{{"N", 101, 3, "240.00"}, {"N", 102, 3, "180.00"}}));
  chargeLine(900, 1, "5.00");
  chargeLine(901, 1, "4.00", "1");  // a children type without package: not generated
  EFFACE_PRESTATIONS_RESA(t);
  const std::vector<Line> added = {{"", 900, 1, "5.00"}, {"1", 901, 1, "4.00"}};
  EXPECT_EQ(lines(), added);
  GENERE_PRESTATIONS_FORFAIT(t, card);
  EXPECT_EQ(lines().size(), 4u);
  EFFACE_PRESTATIONS_RESA(t);
  EXPECT_EQ(lines(), added);
}

TEST_F(StayFixture, DeletingLeavesAStayInHouseAndOtherReservations) {
  hotel();
  stay(kArrival, 3, 2);
  storeResa();
  chargeLine(101, 3, "240.00", "N");
  stay(kArrival, 3, 0);
  resa().NUM_RESA = 2;
  storeResa();
  chargeLine(101, 3, "240.00", "N");
  resa().ETAT = 2;
  EFFACE_PRESTATIONS_RESA(t);
  EXPECT_EQ(lines().size(), 1u);
  resa().ETAT = 0;
  EFFACE_PRESTATIONS_RESA(t);
  EXPECT_TRUE(lines().empty());
  resa().NUM_RESA = 1;
  EXPECT_EQ(lines().size(), 1u);
}

// After a change of package, the generated lines are rebuilt from the stay as it stands and
// every other line comes back whole; the stored totals count them all.
TEST_F(StayFixture, RegenerationKeepsTheLinesThatAreNotGenerated) {
  hotel();
  packageLine("DP", 101, {"0", "90"});
  composition("DP", 201, "PETIT DEJEUNER", "8");
  stay(kArrival, 3, 2);
  storeResa();
  setToday(kArrival);
  GENERE_PRESTATIONS_SEJOUR(t, card);
  chargeLine(900, 2, "7.00");               // an article added by hand
  chargeLine(302, 1, "1.20", "", "", 12);   // a telephone call
  chargeLine(901, 1, "4.00", "1");          // type "1" without package: kept
  chargeLine(101, 1, "99.00", "2", "OLD");  // a children line: rebuilt
  {
    // Give the kept lines every field a copy must keep.
    auto& p = t.PRESTATIONS2;
    p.rec.NUM_RESA = 1;
    ASSERT_TRUE(p.set(p.KeyRESA));
    while (p.next() && p.rec.NUM_RESA == 1u)
      if (p.rec.CODE_ARTICLE == 900u) {
        p.rec.EXTRA = 1;
        p.rec.IGNORE = 1;
        p.rec.DATE_TIC = day(2026, 6, 10);
        p.rec.HEURE_TIC = platform::core::timeValue(21, 15);
        p.rec.NUM_CLI = 500;
        ASSERT_TRUE(p.put());
      }
  }
  // The package changes: the card sets it and regenerates.
  resa().CODE_FORFAIT = "DP";
  resa().ETAT = 2;
  setToday(day(2026, 6, 11));
  REGENERE_PRESTATIONS_SEJOUR(t, card);
  EXPECT_EQ(lines(), (std::vector<Line>{{"F", 101, 3, "222.00"},
                                        {"C", 201, 6, "48.00"},
                                        {"", 900, 2, "7.00"},
                                        {"", 302, 1, "1.20"},
                                        {"1", 901, 1, "4.00"}}));
  auto r = records();
  ASSERT_EQ(r.size(), 5u);
  EXPECT_EQ(r[0].DATE, day(2026, 6, 11));
  EXPECT_EQ(r[2].EXTRA, 1);
  EXPECT_EQ(r[2].IGNORE, 1);
  EXPECT_EQ(r[2].NUM_CLI, 500u);
  EXPECT_EQ(r[2].DATE_TIC, day(2026, 6, 10));
  EXPECT_EQ(r[2].HEURE_TIC, platform::core::timeValue(21, 15));
  EXPECT_EQ(r[2].DESI_ARTICLE.str(), "A LA MAIN");
  EXPECT_EQ(r[2].COUVERTS, 0);  // the covers are not kept
  // Totals of every line but the copy billed earlier (PRE:IGNORE = 1, 7.00):
  // 222 + 48 + 1.20 + 4 = 275.20.
  t.RESA2.rec.NUM_RESA = 1;
  ASSERT_TRUE(t.RESA2.get(t.RESA2.KeyNUM_RESA));
  EXPECT_EQ(t.RESA2.rec.MT_DU.value(), dec("275.20"));
  EXPECT_EQ(t.RESA2.rec.MT_RECU.value(), dec("0"));
  EXPECT_EQ(t.RESA2.rec.MT_SOLDE.value(), dec("275.20"));
  EXPECT_EQ(t.RESA2.rec.CODE_FORFAIT.str(), "DP");
  EXPECT_GE(card.refreshes, 1);
}

TEST_F(StayFixture, RegenerationOnlyInHouse) {
  hotel();
  stay(kArrival, 3, 1);
  storeResa();
  chargeLine(101, 3, "1.00", "N");
  REGENERE_PRESTATIONS_SEJOUR(t, card);
  EXPECT_EQ(lines(), (std::vector<Line>{{"N", 101, 3, "1.00"}}));
}

TEST_F(StayFixture, RentalPeriodWarning) {
  hotel();
  roomType("TRI", 101, 3);
  room(50, "TRI");
  struct Case {
    uint32_t room;
    const char* type;
    uint32_t nights;
    bool warned;
  };
  const Case cases[] = {
      {50, "TRI", 4, true},  {50, "TRI", 0, true},  {50, "TRI", 6, false},
      {12, "DBL", 4, false}, {99, "TRI", 4, false}, {50, "NONE", 4, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.room) + " " + c.type + " " + std::to_string(c.nights));
    card.warnings.clear();
    stay(kArrival, c.nights);
    resa().NUM_CHAMBRE = c.room;
    resa().TYPE_CHAMBRE = c.type;
    auto before = resa();
    EXPECT_EQ(CONTROLE_DUREE_LOCATION(t, card), c.warned);
    ASSERT_EQ(card.warnings.size(), c.warned ? 1u : 0u);
    if (c.warned) {
      EXPECT_EQ(card.warnings[0], "Vous ne pouvez louer la chambre que par période de 3 jours.");
    }
    EXPECT_EQ(resa().NOMBRE_NUIT, before.NOMBRE_NUIT);
  }
}

// A family on half board, billed to a travel agency with tariff periods of its own, whose stay
// runs into the agency's next season and into the tourist-tax season: the reservation is shown
// with its charges, the family arrives, and leaves.
TEST_F(StayFixture, RealisticStayFromReservationToDeparture) {
  hotel();
  // The agency's own seasons: 1 from 1 June, 2 from 1 July. The general ones would give 3.
  clearPeriods();
  period(day(2026, 1, 1), 0);
  period(day(2026, 6, 1), 3);
  period(day(2026, 6, 1), 1, "AGENCE SOLEIL");
  period(day(2026, 7, 1), 2, "AGENCE SOLEIL");
  client(700, "AGENCE SOLEIL", true);
  package("DEMI", "DEMI-PENSION FAMILLE", 1);
  packageLine("DEMI", 101, {"50", "60", "70", "90"});
  composition("DEMI", 201, "PETIT DEJEUNER", "8");

  stay(day(2026, 6, 28), 5, 1);  // 28 June to 3 July
  resa().CODE_FORFAIT = "DEMI";
  resa().NB_ENF_AGE1 = 1;
  resa().NB_ENF_AGE2 = 1;
  resa().NB_ENFANTS = 2;
  resa().NUM_CLIENT_FACT = 700;
  resa().NOM_CLIENT_FACT = "AGENCE SOLEIL";
  storeResa();
  ASSERT_EQ(SAISON_TARIF(t, resa().DATE_DEBUT), 1);

  // Before arrival: the charges are shown, then deleted again.
  setToday(day(2026, 6, 1));
  GENERE_PRESTATIONS_FORFAIT(t, card);
  const std::vector<Line> shown = {
      {"F", 101, 10, "600.00"},  // 5 nights x 2 adults x 60.00 (the agency's season 1)
      {"1", 101, 5, "150.00"},   // 5 x 60.00 less 50 %
      {"2", 101, 5, "210.00"},   // 5 x 60.00 less 30 %
  };
  EXPECT_EQ(lines(), shown);
  EXPECT_EQ(total(), dec("960"));
  EFFACE_PRESTATIONS_RESA(t);
  EXPECT_TRUE(lines().empty());

  // Arrival: the lines that stay, with the breakfast carved out of the package.
  setToday(day(2026, 6, 28));
  resa().ETAT = 2;
  ASSERT_TRUE(t.RESA.put());
  GENERE_PRESTATIONS_SEJOUR(t, card);
  const std::vector<Line> inHouse = {
      {"F", 101, 10, "440.00"},  // 600.00 less 8.00 x 20 persons-nights
      {"1", 101, 5, "150.00"},
      {"2", 101, 5, "210.00"},
      {"C", 201, 20, "160.00"},  // (2 + 1 + 1) x 5 breakfasts
  };
  EXPECT_EQ(lines(), inHouse);
  EXPECT_EQ(total(), dec("960"));

  // A drink during the stay.
  chargeLine(900, 2, "9.00");

  // Departure on 3 July: the professional tourist tax (after the season adjustment, which a
  // package stay never gets), then the repricing before the invoice.
  setToday(day(2026, 7, 3));
  resa().PREFACTURE = 1;
  ASSERT_TRUE(t.RESA.put());
  TAXE_SEJOUR_PRO(t, card);
  RECALCUL_FORFAIT(t, card);
  std::vector<Line> billed = inHouse;
  billed.push_back({"", 900, 2, "9.00"});
  billed.push_back({"", 301, 4, "6.00"});  // 1 and 2 July x 2 adults x 1.50, paid by the family
  EXPECT_EQ(lines(), billed);
  EXPECT_EQ(total(), dec("975"));
  auto r = records();
  ASSERT_EQ(r.size(), 6u);
  EXPECT_EQ(r[5].EXTRA, 1);
  for (size_t i = 0; i < 5; ++i) EXPECT_EQ(r[i].EXTRA, 0) << i;
  EXPECT_EQ(r[0].DATE, day(2026, 6, 28));
  EXPECT_TRUE(card.warnings.empty());
}

}  // namespace
}  // namespace pricing_test
