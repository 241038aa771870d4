// The tariff season of a date (general periods or a professional billing client's own) and the
// package offer of a room type in the arrival's season.

#include "reservation/pricing/stay_fixture.h"

namespace pricing_test {
namespace {

using reservation::LISTE_FORFAITS_RESA;
using reservation::pricingSeason;
using reservation::SAISON_TARIF;

// The stay is billed to client 700, whose row is deliberately absent at setup: each test adds it
// as professional or private, or leaves it unknown, to choose which set of periods applies.
class Season : public StayFixture {
 public:
  // hotel() is not called, so these two general periods are the only ones unless a test adds more.
  void SetUp() override {
    stay(day(2026, 4, 15), 2);
    resa().NUM_CLIENT_FACT = 700;
    resa().NOM_CLIENT_FACT = "AGENCE SOLEIL";
    period(day(2026, 4, 1), 2);
    period(day(2026, 7, 1), 3);
  }
  uint8_t at(int m, int d) { return SAISON_TARIF(t, day(2026, m, d)); }
};

TEST_F(Season, GeneralPeriodsLastOneStartedOnOrBeforeTheDate) {
  client(700, "AGENCE SOLEIL", false);
  // Before the first period starts, the season is 0.
  EXPECT_EQ(at(3, 31), 0);
  EXPECT_EQ(at(4, 1), 2);
  EXPECT_EQ(at(6, 30), 2);
  EXPECT_EQ(at(7, 1), 3);
  EXPECT_EQ(at(12, 31), 3);
}

TEST_F(Season, SameFirstDayTheRowReadLastWins) {
  // Both rows start on 1 May; season 4 was added second and replaces season 1.
  period(day(2026, 5, 1), 1);
  period(day(2026, 5, 1), 4);
  EXPECT_EQ(at(5, 10), 4);
}

TEST_F(Season, TheSeasonIsTheLowByteOfTheCode) {
  // 0x104 is 260, whose low byte is 4.
  period(day(2026, 8, 1), 0x104);
  EXPECT_EQ(at(8, 2), 4);
}

TEST_F(Season, ProfessionalClientWithOwnPeriodsNeverFallsBack) {
  client(700, "AGENCE SOLEIL", true);
  period(day(2026, 5, 1), 4, "AGENCE SOLEIL");
  // The general periods would give 2 on this date, but the client's own set has not started yet,
  // so the result is 0. In July it likewise stays at 4 although the general season has moved to 3.
  EXPECT_EQ(at(4, 15), 0);
  EXPECT_EQ(at(5, 15), 4);
  EXPECT_EQ(at(7, 15), 4);
}

TEST_F(Season, ProfessionalClientWithoutOwnPeriodsTakesTheGeneralOnes) {
  client(700, "AGENCE SOLEIL", true);
  // This row belongs to another name, so client 700 has no set of its own and the general season 2
  // applies.
  period(day(2026, 5, 1), 4, "AUTRE AGENCE");
  EXPECT_EQ(at(5, 15), 2);
}

TEST_F(Season, PrivateClientNamedLikeAPeriodSetTakesTheGeneralOnes) {
  // The name matches the period set, but without the professional flag it is not used.
  client(700, "AGENCE SOLEIL", false);
  period(day(2026, 5, 1), 4, "AGENCE SOLEIL");
  EXPECT_EQ(at(5, 15), 2);
}

TEST_F(Season, UnknownBillingClientTakesTheGeneralPeriods) {
  period(day(2026, 5, 1), 4, "AGENCE SOLEIL");
  EXPECT_EQ(at(5, 15), 2);
  // First the number has no client row, then there is no number at all; both end at the general
  // periods.
  resa().NUM_CLIENT_FACT = 0;
  EXPECT_EQ(at(5, 15), 2);
}

TEST_F(Season, EmptyPeriodsGiveOffSeasonAndThePricingTakesTheSettings) {
  clearPeriods();
  t.HOTEL.rec.HAUTE_BASSE_SAISON = 3;
  // The lookup itself reports 0 for an empty period file; only pricingSeason replaces it with the
  // setting, and stops doing so once a period exists.
  EXPECT_EQ(at(5, 15), 0);
  EXPECT_EQ(pricingSeason(t), 3);
  period(day(2026, 1, 1), 1);
  EXPECT_EQ(pricingSeason(t), 1);
}

// The offer: packages with a line for the room type's billing article priced other than 0 in
// the arrival's season, in package-code order.
class Offer : public StayFixture {
 public:
  // hotel() opens season 1 on 1 January, so the 10 June arrival makes the second price of each
  // package line the one that decides.
  void SetUp() override {
    hotel();
    package("AA", "A", 0);
    package("ZZ", "Z", 1);
    stay(day(2026, 6, 10), 3);
    // A number other than the 1 set by stay() must be in the buffer before storeResa() writes it.
    resa().NUM_RESA = 8;
    storeResa();
  }
  // Scans the whole offer file and keeps one reservation's codes in the order read, so the
  // expected lists also check the ordering.
  std::vector<std::string> offered(uint32_t resa = 8) {
    std::vector<std::string> out;
    auto& c = t.CHFORFAIT;
    if (c.setStart(-1))
      while (c.next())
        if (c.rec.NUM_RESA == resa) out.push_back(c.rec.CODE_FORFAIT.str());
    return out;
  }
};

TEST_F(Offer, PackagesPricedInTheArrivalSeason) {
  packageLine("ZZ", 101, {"0", "50"});
  packageLine("DP", 101, {"0", "0.00", "90"});  // 0 in season 1: not offered
  packageLine("REM", 101, {"0", "-10"});        // a discount is offered
  packageLine("AA", 102, {"0", "70"});          // another room type's article
  packageLine("PP", 101, {"0", "45"});
  LISTE_FORFAITS_RESA(t, card);
  // ZZ was added first but comes last, since the offer is sorted by code.
  EXPECT_EQ(offered(), (std::vector<std::string>{"PP", "REM", "ZZ"}));
  EXPECT_EQ(card.refreshes, 1);
  EXPECT_EQ(resa().CODE_FORFAIT.str(), "");
}

TEST_F(Offer, EmptyPeriodsTestTheOffSeasonPrice) {
  clearPeriods();
  t.HOTEL.rec.HAUTE_BASSE_SAISON = 1;  // the offer does not take the settings' season
  // DP has a price only off season and PP only in season 1, so taking the settings' season by
  // mistake would swap the result.
  packageLine("DP", 101, {"30", "0"});
  packageLine("PP", 101, {"0", "45"});
  LISTE_FORFAITS_RESA(t, card);
  EXPECT_EQ(offered(), (std::vector<std::string>{"DP"}));
}

TEST_F(Offer, RebuildReplacesOnlyThisReservationsRows) {
  // One old row for this reservation and one for another: the first must go, the second must
  // survive.
  for (auto [resa, code] : {std::pair{8u, "OLD"}, std::pair{9u, "KEEP"}}) {
    t.CHFORFAIT.clearBuffer();
    t.CHFORFAIT.rec.NUM_RESA = resa;
    t.CHFORFAIT.rec.CODE_FORFAIT = code;
    ASSERT_TRUE(t.CHFORFAIT.add());
  }
  packageLine("DP", 101, {"0", "90"});
  LISTE_FORFAITS_RESA(t, card);
  EXPECT_EQ(offered(8), (std::vector<std::string>{"DP"}));
  EXPECT_EQ(offered(9), (std::vector<std::string>{"KEEP"}));
}

TEST_F(Offer, UnknownRoomTypeOffersNothing) {
  packageLine("DP", 101, {"0", "90"});
  resa().TYPE_CHAMBRE = "NONE";
  LISTE_FORFAITS_RESA(t, card);
  EXPECT_TRUE(offered().empty());
  // The card is refreshed even when nothing could be offered.
  EXPECT_EQ(card.refreshes, 1);
}

TEST_F(Offer, ChangingTheRoomTypeKeepsTheChosenPackage) {
  packageLine("DP", 101, {"0", "90"});
  resa().CODE_FORFAIT = "DP";
  // SGL bills article 102 while DP has a line for 101 only, so the offer empties, yet the code
  // chosen on the stay is not cleared.
  resa().TYPE_CHAMBRE = "SGL";
  LISTE_FORFAITS_RESA(t, card);
  EXPECT_TRUE(offered().empty());
  EXPECT_EQ(resa().CODE_FORFAIT.str(), "DP");
}

}  // namespace
}  // namespace pricing_test
