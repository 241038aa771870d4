// The stay's details: dates and nights, closed days, beds, room type, room, package, children.

#include "reservation/card/stay_details.h"

#include "reservation/card/card_fixture.h"

namespace {

using namespace reservation::card;
using card_test::CardFixture;
using card_test::day;
using card_test::DayNumber;
using pricing_test::Line;

class StayDetails : public CardFixture {
 protected:
  // A failed ASSERT_TRUE ends this helper only: the calling test goes on, with the day not closed.
  void closedDay(DayNumber d) {
    t.FERME.clearBuffer();
    t.FERME.rec.DATE = d;
    ASSERT_TRUE(t.FERME.add());
  }
};

TEST_F(StayDetails, NightsAndDatesStayConsistent) {
  stay(day(2026, 3, 10), 0);
  // Three nights from 10 March move the departure to the 13th. The answer is false as no closed
  // day lies in the stay; the closed-day test below gets true from the same call.
  resa().NOMBRE_NUIT = 3;
  EXPECT_FALSE(nightsAccepted(t, host));
  EXPECT_EQ(resa().DATE_FIN, day(2026, 3, 13));
  resa().NOMBRE_NUIT = 0;
  nightsAccepted(t, host);
  EXPECT_EQ(resa().DATE_FIN, day(2026, 3, 10));
  // A departure two days before the arrival is pulled up to the arrival, so the nights become 0
  // and not 8 - 10 = -2.
  resa().DATE_FIN = day(2026, 3, 8);
  EXPECT_FALSE(arrivalAccepted(t, host));
  EXPECT_EQ(resa().DATE_FIN, day(2026, 3, 10));
  EXPECT_EQ(resa().NOMBRE_NUIT, 0u);
}

TEST_F(StayDetails, ClosedDaysCountUpToTheDepartureDay) {
  closedDay(day(2026, 3, 13));
  closedDay(day(2026, 3, 20));
  struct Case {
    DayNumber arrival, departure;
    bool closed;
  };
  // The closed days are the 13th and the 20th, and both ends of the stay count: a stay ending on
  // the 13th is hit, one ending on the 12th is not.
  const Case cases[] = {
      {day(2026, 3, 10), day(2026, 3, 13), true},   // the departure day itself
      {day(2026, 3, 10), day(2026, 3, 12), false},  // the day after the departure
      {day(2026, 3, 13), day(2026, 3, 14), true},   // the arrival day
      {day(2026, 3, 14), day(2026, 3, 19), false},  // between two closed days
      {day(2026, 3, 1), day(2026, 3, 31), true},
  };
  for (const Case& c : cases) EXPECT_EQ(hotelClosedBetween(t, c.arrival, c.departure), c.closed) << c.arrival;

  // The two nights end on the 12th, one day short of the closed 13th; the third night typed
  // reaches it.
  stay(day(2026, 3, 10), 2);
  resa().NOMBRE_NUIT = 3;
  EXPECT_TRUE(nightsAccepted(t, host));
  EXPECT_EQ(resa().DATE_FIN, day(2026, 3, 13));  // the value typed stays
  EXPECT_EQ(host.shown, std::vector<std::string>{"!ATTENTION ! l'hotel est fermé à cette période."});
}

TEST_F(StayDetails, DepartureIsWrittenAtOnce) {
  stay(day(2026, 6, 10), 2);
  storeResa();
  // Only the record in memory changes here. No storeResa() follows, so the 15th and the 5 nights
  // read back below were written by departureAccepted itself.
  resa().DATE_FIN = day(2026, 6, 15);
  EXPECT_FALSE(departureAccepted(t, host));
  data::ResaRecord r{};
  ASSERT_TRUE(stored(1, &r));
  EXPECT_EQ(r.DATE_FIN, day(2026, 6, 15));
  EXPECT_EQ(r.NOMBRE_NUIT, 5u);
}

TEST_F(StayDetails, AdultsBeyondTheBedsWarnOnlyASingleOrPrincipal) {
  beds("DBL", 1, 1);  // capacity 3
  stay(day(2026, 6, 10), 2);
  // Three adults just fill the capacity and pass; the fourth draws the warning but stays in the
  // field.
  resa().NB_ADULTES = 3;
  EXPECT_FALSE(adultsAccepted(t, host));
  resa().NB_ADULTES = 4;
  EXPECT_TRUE(adultsAccepted(t, host));
  EXPECT_EQ(host.shown.back(), "!ATTENTION ! Nombre de personnes incorrect");
  EXPECT_EQ(resa().NB_ADULTES, 4);
  // A principal's number makes this reservation a member of a group, and the same four adults then
  // pass.
  resa().NUM_RESA_PRINCIPALE = 9;
  EXPECT_FALSE(adultsAccepted(t, host));
}

TEST_F(StayDetails, ChildrenTypedClearTheBandsAndTheDetailSumsThem) {
  stay(day(2026, 6, 10), 2);
  resa().NB_ENF_AGE1 = 1;
  // A total typed by hand wins over the age bands, so the band filled before it is reset. The
  // detail works the other way round: 1 + 1 + 0 gives the total 2.
  resa().NB_ENFANTS = 2;
  childrenAccepted(resa());
  EXPECT_EQ(resa().NB_ENF_AGE1, 0);
  childrenFromBands(resa(), 1, 1, 0);
  EXPECT_EQ(resa().NB_ENFANTS, 2);
  EXPECT_EQ(resa().NB_ENF_GRATUIT, 1);
}

TEST_F(StayDetails, RoomTypeSetsTheAdultsBeforeArrivalAndRebuildsInHouse) {
  beds("SGL", 1, 0);
  stay(day(2026, 6, 1), 2);
  resa().NB_ADULTES = 2;
  resa().TYPE_CHAMBRE = "SGL";
  roomTypeAccepted(t, host);
  EXPECT_EQ(resa().NB_ADULTES, 1);
  // A type without a beds record leaves no capacity to copy, so the adults drop to 0.
  resa().TYPE_CHAMBRE = "XYZ";
  roomTypeAccepted(t, host);
  EXPECT_EQ(resa().NB_ADULTES, 0);

  stay(day(2026, 6, 1), 2, 2);
  storeResa();
  // The lines of the old room type must exist first, so that the change has something to replace.
  // In house the adults stay 2, although SGL holds one, and a single night line remains: two
  // nights for 120.00.
  reservation::GENERE_PRESTATIONS_SEJOUR(t, host);
  resa().TYPE_CHAMBRE = "SGL";
  resa().NUM_CHAMBRE = 14;
  roomTypeAccepted(t, host);
  EXPECT_EQ(resa().NB_ADULTES, 2);
  EXPECT_EQ(lines(), (std::vector<Line>{{"N", 102, 2, "120.00"}}));
}

TEST_F(StayDetails, OnlyTheOwnRoomsLinesFollowTheNewRoom) {
  stay(day(2026, 6, 10), 2);
  storeResa();
  chargeLine(101, 2, "160.00", "N");
  chargeLine(101, 2, "160.00", "N", "", 15);  // a rooming room's line
  chargeLine(201, 1, "8.00");
  resa().NUM_CHAMBRE = 16;
  // The record already holds room 16, so the former room, 12, is passed along to tell which lines
  // belonged to it. The line of room 15 therefore keeps its number.
  ASSERT_TRUE(roomAccepted(t, 12));
  std::vector<uint32_t> rooms;
  for (const auto& line : records()) rooms.push_back(line.NUM_CHAMBRE);
  EXPECT_EQ(rooms, (std::vector<uint32_t>{16, 15, 16}));
}

TEST_F(StayDetails, PackageBillingClientAndSpecialPrice) {
  client(600, "AGENCE SOLEIL", true);
  t.FORFAIT.rec.CODE_FORFAIT = "DP";
  ASSERT_TRUE(t.FORFAIT.get(t.FORFAIT.KeyCODE));
  // The field is set after the read, because get() fills the whole record and would overwrite it;
  // put() then rewrites the row just read. The client's title below follows the same order.
  t.FORFAIT.rec.CLIENT_DEF = 600;
  ASSERT_TRUE(t.FORFAIT.put());
  t.CLIENTS.rec.NUM_CLI = 600;
  ASSERT_TRUE(t.CLIENTS.get(t.CLIENTS.KeyNUM_CLI));
  t.CLIENTS.rec.TITRE = "STE";
  ASSERT_TRUE(t.CLIENTS.put());
  ClientRules clients;

  stay(day(2026, 6, 10), 2);
  // A special price left from before the package, which choosing a package has to clear.
  resa().TARIF_SPECIAL = 55;
  resa().CODE_FORFAIT = "DP";
  packageAccepted(t, state, host, clients);
  EXPECT_EQ(resa().NUM_CLIENT_FACT, 600u);
  EXPECT_EQ(resa().NOM_CLIENT_FACT.view(), "AGENCE SOLEIL");
  EXPECT_EQ(state.TITRE_CLIENT_FACT.view(), "STE");
  EXPECT_TRUE(resa().TARIF_SPECIAL.isZero());

  // In the fallback the billing title comes from the card's own client title, so it is given a
  // value that differs from the STE of the agency.
  state.TITRE_CLIENT = "MME";
  resa().CODE_FORFAIT = "PP";  // no default billing client: the reservation's own
  packageAccepted(t, state, host, clients);
  EXPECT_EQ(resa().NUM_CLIENT_FACT, 500u);
  EXPECT_EQ(resa().NOM_CLIENT_FACT.view(), "MARTIN");
  EXPECT_EQ(state.TITRE_CLIENT_FACT.view(), "MME");
}

TEST_F(StayDetails, ClientTypeWithoutPackageSendsTheCursorToThePackage) {
  clientTypes();
  ClientRules clients;
  stay(day(2026, 6, 10), 2);
  storeResa();
  state.TYPE_DE_CLIENT = "IND";
  // True asks for the cursor on the package, as IND brings none. GRP brings DP, which is written
  // to the file at once together with the billing client, hence the read back without a
  // storeResa().
  EXPECT_TRUE(clientTypeAccepted(t, state, host, clients));
  state.TYPE_DE_CLIENT = "GRP";
  EXPECT_FALSE(clientTypeAccepted(t, state, host, clients));
  data::ResaRecord r{};
  ASSERT_TRUE(stored(1, &r));
  EXPECT_EQ(r.CODE_FORFAIT.view(), "DP");
  EXPECT_EQ(r.NUM_CLIENT_FACT, 500u);
}

}  // namespace
