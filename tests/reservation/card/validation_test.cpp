// "Validation et fermeture", the step back by state and "R.Principale".

#include "reservation/card/validation.h"

#include <sys/wait.h>
#include <unistd.h>

#include "reservation/card/card_fixture.h"
#include "reservation/card/overbooking.h"

namespace {

using namespace reservation::card;
using card_test::CardFixture;
using card_test::day;
using card_test::dec;
using pricing_test::Line;

// A hotel on 1 June 2026 with one country and the pass-through client already in the file. Tests
// start from newReservation() or their own stay, change what they need, and run validate(); the
// later checks then tell whether the pass-through client is still there after the outcome.
class Validating : public CardFixture {
 protected:
  Validating() {
    setToday(day(2026, 6, 1));
    t.PAYS.clearBuffer();
    t.PAYS.rec.CODE = "FR";
    t.PAYS.rec.LIBELLE = "FRANCE";
    // EXPECT and not ASSERT: a fatal assertion returns from its function, which a constructor does
    // not allow.
    EXPECT_TRUE(t.PAYS.add());
    EXPECT_TRUE(rebuildPassThroughClient(t));
  }
  // A reservation made on the card, with every mandatory field filled.
  void newReservation() {
    stay(day(2026, 6, 10), 3);
    // No client number yet, so the validation has to create the client from the name and the
    // card's fields.
    resa().NUM_CLIENT = 0;
    resa().NOM_CLIENT = "DUPONT";
    storeResa();
    state.TITRE_CLIENT = "M.";
    state.TYPE_DE_CLIENT = "IND";
    state.PAYS_CLIENT = "FR";
    state.PRENOM_CLIENT = "JEAN";
    state.EMAIL = "jean@example.org";
    // Zero marks a reservation being created, which turns on the mandatory fields. Tests of an
    // existing one set this to 1 after the call, since the call resets it.
    g.GLOBAL_NUM_RESA = 0;
  }
  ValidationAnswer validate() { return VALIDATION(t, g, state, host, overbooking, group); }
};

TEST_F(Validating, MandatoryFieldsOfANewReservationInOrder) {
  struct Case {
    const char* name;
    void (*change)(data::ResaRecord&, reservation::CardState&);
    const char* missing;
  };
  // The second case empties two fields at once and expects the adults, which shows the order of
  // the checks. The third shows that a country made of a space counts as empty.
  const Case cases[] = {
      {"NoTitleEvenWithAName", [](auto&, auto& c) { c.TITRE_CLIENT = ""; }, "TITRE_CLIENT"},
      {"NoAdultsBeforeTheTitle", [](auto& r, auto& c) { r.NB_ADULTES = 0, c.TITRE_CLIENT = ""; },
       "RES:NB_ADULTES"},
      {"BlankCountry", [](auto&, auto& c) { c.PAYS_CLIENT = " "; }, "PAYS_CLIENT"},
      {"DepositWithoutDeadline", [](auto& r, auto&) { r.MONTANT_ARRHES = 100; }, "RES:DATE_LIMITE_ARRHES"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    newReservation();
    c.change(resa(), state);
    // The marks add up from case to case; cleared here, the exact comparison below also proves
    // that the check stops at the first missing field.
    host.marked.clear();
    const ValidationAnswer a = validate();
    EXPECT_EQ(a.outcome, Validation::MissingField);
    EXPECT_EQ(a.field, c.missing);
    EXPECT_EQ(host.marked, std::vector<std::string>{c.missing});
    EXPECT_FALSE(host.closed);
    EXPECT_TRUE(clientStored(kPassThroughClient));
    // Each pass stores reservation number 1 again, so the row of this one must go first.
    t.RESA.remove();
  }
}

TEST_F(Validating, AnExistingReservationPassesWithADepositWithoutDeadline) {
  newReservation();
  resa().MONTANT_ARRHES = 100;
  // The deposit without a deadline stopped a new reservation in the table above; with a number
  // here the same record passes.
  g.GLOBAL_NUM_RESA = 1;
  EXPECT_EQ(validate().outcome, Validation::Closed);
  EXPECT_TRUE(host.closed);
}

TEST_F(Validating, ClosedDayStopsBeforeAnyWrite) {
  newReservation();
  t.FERME.clearBuffer();
  // Three nights from the 10th end on the 13th, so the closed day is the departure day.
  t.FERME.rec.DATE = day(2026, 6, 13);
  ASSERT_TRUE(t.FERME.add());
  // Gives the stay an amount due of 8.00: had the validation written anything, MT_DU would no
  // longer be zero.
  chargeLine(201, 1, "8.00");
  EXPECT_EQ(validate().outcome, Validation::ClosedDays);
  EXPECT_EQ(host.shown, std::vector<std::string>{"!ATTENTION ! l'hotel est fermé à cette période."});
  data::ResaRecord r{};
  ASSERT_TRUE(stored(1, &r));
  EXPECT_TRUE(r.MT_DU.isZero());
}

TEST_F(Validating, WritesAmountsClientsDepartureDayAndThePassThroughClient) {
  client(700, "ZED", false);  // the highest client number before the pass-through client
  newReservation();
  resa().NOM_CLIENT_FACT = "AGENCE";
  state.TITRE_CLIENT_FACT = "STE";
  // Leaving the day before sets the departure day written to 13 - 1 = 12 June, while the stay
  // still ends on the 13th.
  resa().DEPART_LA_VEILLE = 1;
  chargeLine(101, 3, "240.00", "N");
  chargeLine(201, 1, "8.00");
  // The line just added is still the current one, so changing its date and calling put() moves
  // that line.
  t.PRESTATIONS2.rec.DATE = day(2026, 6, 20);  // after the departure
  ASSERT_TRUE(t.PRESTATIONS2.put());
  chargeLine(201, 1, "8.00");
  t.PRESTATIONS2.rec.DATE = day(2026, 6, 11);
  ASSERT_TRUE(t.PRESTATIONS2.put());
  payment("100.00");
  // The pass-through client is changed by hand: the validation rebuilds it.
  ASSERT_TRUE(clientStored(kPassThroughClient));
  t.CLIENTS.rec.TEL = "0102";
  ASSERT_TRUE(t.CLIENTS.put());

  // The amounts are 240.00 + 8.00 + 8.00 = 256.00 due, less 100.00 received, leaving 156.00. The
  // two clients without a number follow 700: the guest gets 701 and the billing client 702, so the
  // pass-through client's own number does not count as the highest.
  ASSERT_EQ(validate().outcome, Validation::Closed);
  EXPECT_TRUE(host.closed);
  data::ResaRecord r{};
  ASSERT_TRUE(stored(1, &r));
  EXPECT_EQ(r.MT_DU.value(), dec("256.00"));
  EXPECT_EQ(r.MT_RECU.value(), dec("100.00"));
  EXPECT_EQ(r.MT_SOLDE.value(), dec("156.00"));
  EXPECT_EQ(r.DATE_DEPART, day(2026, 6, 12));
  EXPECT_EQ(r.NUM_CLIENT, 701u);
  EXPECT_EQ(r.NUM_CLIENT_FACT, 702u);
  std::vector<int> dates;
  // Dates as days from the arrival: the line of the 20th is brought back to the departure (3),
  // while those within the stay keep their day (0 and 1).
  for (const auto& line : records()) dates.push_back(line.DATE - day(2026, 6, 10));
  EXPECT_EQ(dates, (std::vector<int>{0, 3, 1}));

  data::ClientsRecord c{};
  ASSERT_TRUE(clientStored(701, &c));
  EXPECT_EQ(c.NOM_CLI.view(), "DUPONT");
  EXPECT_EQ(c.NOM2_CLI.view(), "JEAN");
  EXPECT_EQ(c.REF_CLI.view(), "701");
  EXPECT_EQ(c.PAYS.view(), "FRANCE");
  EXPECT_TRUE(c.EMAIL.empty());  // a client created here gets no e-mail
  ASSERT_TRUE(clientStored(702, &c));
  EXPECT_EQ(c.NOM_CLI.view(), "AGENCE");
  EXPECT_EQ(c.TITRE.view(), "STE");
  ASSERT_TRUE(clientStored(kPassThroughClient, &c));
  EXPECT_EQ(c.NOM_CLI.view(), "CAISSE");
  EXPECT_EQ(c.REF_CLI.view(), "CA");
  EXPECT_TRUE(c.TEL.empty());

  ASSERT_EQ(overbooking.asked.size(), 1u);
  // The rule is asked about a window that opens 60 days before the arrival, 11 April, and closes
  // on the end of the stay, not on the earlier departure day.
  EXPECT_EQ(overbooking.asked[0].start, day(2026, 6, 10) - 60);
  EXPECT_EQ(overbooking.asked[0].end, day(2026, 6, 13));
  EXPECT_EQ(overbooking.asked[0].room, 12u);
}

TEST_F(Validating, AnExistingClientIsWrittenFromTheCard) {
  newReservation();
  // A client number makes the validation rewrite that client with the card's name, title and
  // e-mail, in contrast to a client it creates, which gets no e-mail.
  resa().NUM_CLIENT = 500;
  resa().NOM_CLIENT = "MARTIN-DUPRE";
  state.EMAIL = "m@example.org";
  g.GLOBAL_NUM_RESA = 1;
  ASSERT_EQ(validate().outcome, Validation::Closed);
  data::ClientsRecord c{};
  ASSERT_TRUE(clientStored(500, &c));
  EXPECT_EQ(c.NOM_CLI.view(), "MARTIN-DUPRE");
  EXPECT_EQ(c.EMAIL.view(), "m@example.org");
  EXPECT_EQ(c.TITRE.view(), "M.");
}

TEST_F(Validating, AFieldEmptyOnTheCardKeepsTheStoredClients) {
  // The lookup leaves client 500 as the current record, which is why its fields can be set and put
  // back right after it.
  ASSERT_TRUE(clientStored(500));
  t.CLIENTS.rec.EMAIL = "martin@example.org";
  t.CLIENTS.rec.TEL = "0123456789";
  ASSERT_TRUE(t.CLIENTS.put());
  newReservation();
  resa().NUM_CLIENT = 500;
  // Emptied fields and a filled one side by side: only the fax may change in the file, or a card
  // opened with blanks would wipe the client's details.
  state.EMAIL = "";
  state.TEL_CLIENT = "";
  state.FAX_CLIENT = "0450111111";
  g.GLOBAL_NUM_RESA = 1;
  ASSERT_EQ(validate().outcome, Validation::Closed);
  data::ClientsRecord c{};
  ASSERT_TRUE(clientStored(500, &c));
  EXPECT_EQ(c.EMAIL.view(), "martin@example.org");
  EXPECT_EQ(c.TEL.view(), "0123456789");
  EXPECT_EQ(c.FAX.view(), "0450111111");
}

TEST_F(Validating, OverbookingRefusalKeepsThePassThroughClientAndTheCardOpen) {
  newReservation();
  overbooking.answer = false;
  EXPECT_EQ(validate().outcome, Validation::Overbooked);
  EXPECT_FALSE(host.closed);
  EXPECT_EQ(host.shown, std::vector<std::string>{"!ATTENTION MULTI-SURBOOK NON AUTORISE !"});
  EXPECT_TRUE(clientStored(kPassThroughClient));
  // A member is not checked.
  resa().NUM_RESA_PRINCIPALE = 9;
  host.shown.clear();
  EXPECT_EQ(validate().outcome, Validation::Closed);
  EXPECT_EQ(overbooking.asked.size(), 1u);
}

TEST_F(Validating, AReservationWithoutDatesIsDeletedUnlessItHoldsPayments) {
  newReservation();
  g.GLOBAL_NUM_RESA = 1;
  // A zero departure makes this a reservation without dates, which the validation deletes instead
  // of saving. The rooming line, the charge and the payment show what goes with it and what
  // prevents it.
  resa().DATE_FIN = 0;
  rooming({15, "DBL"});
  chargeLine(201, 1, "8.00");
  payment("50.00");
  EXPECT_EQ(validate().outcome, Validation::KeptPayments);
  EXPECT_EQ(host.shown, std::vector<std::string>{std::string(kKeptPayments)});
  EXPECT_TRUE(stored(1));
  EXPECT_EQ(records().size(), 1u);
  EXPECT_TRUE(clientStored(kPassThroughClient));

  // Removes the payment added above, still the current row. With nothing received any more, the
  // same call deletes the reservation, its charge and its rooming line.
  t.PRE_REGL.remove();
  EXPECT_EQ(validate().outcome, Validation::Closed);
  EXPECT_FALSE(stored(1));
  EXPECT_TRUE(records().empty());
  t.ROOMING2.rec.NUM_RESA = 1;
  EXPECT_FALSE(t.ROOMING2.get(t.ROOMING2.KeyNUM_RESA));
  EXPECT_TRUE(clientStored(kPassThroughClient));
}

TEST_F(Validating, AMemberWritesItsRoomingLineAndARoomlessPrincipalTakesTheRoomingPersons) {
  stay(day(2026, 6, 10), 3);
  resa().NUM_RESA = 5;
  // Room 0 makes the principal roomless: its adults are then taken from the rooming list's total,
  // 7, in place of its own number.
  resa().NUM_CHAMBRE = 0;
  storeResa();
  rooming({15, "DBL", 2});
  state.LOC_ADULTES = 7;
  state.LOC_ENFANTS = 1;
  g.GLOBAL_NUM_RESA = 5;
  ASSERT_EQ(validate().outcome, Validation::Closed);
  data::ResaRecord r{};
  ASSERT_TRUE(stored(5, &r));
  EXPECT_EQ(r.NB_ADULTES, 7);
  EXPECT_TRUE(overbooking.asked.empty());  // no room

  stay(day(2026, 6, 10), 3);
  resa().NUM_RESA = 6;
  resa().NUM_CHAMBRE = 15;
  resa().NUM_RESA_PRINCIPALE = 5;
  resa().NOM_CLIENT = "LEGRAND";
  resa().NB_ADULTES = 1;
  storeResa();
  ASSERT_EQ(validate().outcome, Validation::Closed);
  // The rooming line is found by the principal's number and the member's room, not by the member's
  // own number 6. Its two adults and blank name are replaced by the member's.
  t.ROOMING2.rec.NUM_RESA = 5;
  t.ROOMING2.rec.NUM_CHAMBRE = 15;
  ASSERT_TRUE(t.ROOMING2.get(t.ROOMING2.KeyNUM_RESA_CHAMBRE));
  EXPECT_EQ(t.ROOMING2.rec.NOM_CLIENT.view(), "LEGRAND");
  EXPECT_EQ(t.ROOMING2.rec.NB_ADULTE, 1);
}

// A billed stay validated after the room's price changed keeps its billed line, and its amount
// due agrees with its lines.
TEST_F(Validating, ABilledStayIsNotRepricedByTheValidation) {
  stay(day(2026, 6, 1), 3, 3);
  storeResa();
  chargeLine(101, 3, "180.00", "N");  // 3 x 60.00; the room is 80.00 since
  g.GLOBAL_NUM_RESA = 1;
  EXPECT_EQ(validate().outcome, Validation::Closed);
  // Rebuilt at today's price the line would read 3 x 80.00 = 240.00.
  EXPECT_EQ(lines(), (std::vector<Line>{{"N", 101, 3, "180.00"}}));
  data::ResaRecord r{};
  ASSERT_TRUE(stored(1, &r));
  EXPECT_EQ(r.MT_DU.value(), dec("180.00"));
}

// Starts from reservation 1, stored in house (state 2); tests needing another state set ETAT and
// put the record before they step back.
class SteppingBack : public Validating {
 protected:
  SteppingBack() {
    stay(day(2026, 6, 1), 3, 2);
    storeResa();
  }
  // A line without a type gives ":201", one with a type "N:101", so that a generated line and one
  // added by hand stay apart even for the same article.
  std::vector<std::string> types() {
    std::vector<std::string> out;
    for (const auto& l : lines()) out.push_back(l.type + ":" + std::to_string(l.article));
    return out;
  }
};

TEST_F(SteppingBack, ByState) {
  struct Case {
    const char* name;
    uint8_t from;
    uint8_t transferred;
    bool password;
    StepBack answer;
    uint8_t to;
  };
  // The answer and the state go together: a refusal, by password or because the stay was
  // transferred, leaves the state as it was. A cancelled reservation goes to 3 whatever it was
  // before.
  const Case cases[] = {
      {"ConfirmedToReserved", 1, 0, true, StepBack::Stepped, 0},
      {"WrongPassword", 1, 0, false, StepBack::Refused, 1},
      {"BilledToInHouse", 3, 0, true, StepBack::Stepped, 2},
      {"BilledAndTransferred", 3, 1, true, StepBack::Transferred, 3},
      {"CancelledToBilledNotToItsFormerState", 4, 0, true, StepBack::Stepped, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    resa().ETAT = c.from;
    resa().TRANSFERT = c.transferred;
    resa().TYPE_CONFIRMATION = 2;
    // The cases share one reservation, so its state, transfer flag and confirmation are written
    // anew for each.
    ASSERT_TRUE(t.RESA.put());
    host.password = c.password;
    EXPECT_EQ(RETOUR_ETAT(t, host), c.answer);
    data::ResaRecord r{};
    ASSERT_TRUE(stored(1, &r));
    EXPECT_EQ(r.ETAT, c.to);
    // The confirmation type is cleared only on reaching state 0; the other steps keep it.
    EXPECT_EQ(r.TYPE_CONFIRMATION, c.to == 0 ? 0 : 2);
  }
}

// The deposit's payment row stays, and with it the deposit received: asked again, it would be
// recorded twice.
TEST_F(SteppingBack, FromInHouseRemovesOnlyTheGeneratedLinesAndKeepsTheDeposit) {
  resa().ARRHES_RECU = 1;
  resa().ARRHES_CONSERVE = 1;
  ASSERT_TRUE(t.RESA.put());
  // The type decides for the night and package lines (N, F, C, 1), the article for the tax and the
  // adjustment, which have no type. Article 201 appears both ways: typed C it goes, without a type
  // it stays.
  chargeLine(101, 3, "240.00", "N");
  chargeLine(101, 3, "200.00", "F", "DP");
  chargeLine(201, 6, "48.00", "C", "DP");
  chargeLine(101, 3, "60.00", "1", "DP");
  chargeLine(301, 6, "9.00");   // tourist tax
  chargeLine(802, 1, "10.00");  // season adjustment
  chargeLine(401, 1, "1.20");   // a telephone call
  chargeLine(201, 2, "16.00");  // an article added by hand
  payment("100.00");
  t.PRE_REGL.rec.ARRHES = 1;
  ASSERT_TRUE(t.PRE_REGL.put());
  EXPECT_EQ(RETOUR_ETAT(t, host), StepBack::Stepped);
  EXPECT_EQ(types(), (std::vector<std::string>{":401", ":201"}));
  EXPECT_EQ(payments(), 1);
  data::ResaRecord r{};
  ASSERT_TRUE(stored(1, &r));
  EXPECT_EQ(r.ETAT, 1);
  EXPECT_EQ(r.ARRHES_RECU, 1);
  // Only the mark that the deposit was kept is undone; the one saying it was received must match
  // the payment row that stays.
  EXPECT_EQ(r.ARRHES_CONSERVE, 0);
  // The "Facturation" choice (4) while its lines go, then the first tab.
  EXPECT_EQ(host.tabs, (std::vector<int>{4, 1}));
}

TEST_F(SteppingBack, FromBilledRemovesTheTaxAndTheAdjustment) {
  resa().ETAT = 3;
  ASSERT_TRUE(t.RESA.put());
  // The step only returns to in house, where the night lines are still due, so N:101 stays, unlike
  // in the step out of the in-house state. The adjustment goes whether it is a discount (801) or a
  // supplement (802 above).
  chargeLine(101, 3, "240.00", "N");
  chargeLine(301, 6, "9.00");
  chargeLine(801, 1, "-10.00");
  chargeLine(201, 2, "16.00");
  EXPECT_EQ(RETOUR_ETAT(t, host), StepBack::Stepped);
  EXPECT_EQ(types(), (std::vector<std::string>{"N:101", ":201"}));
}

TEST_F(SteppingBack, AReservedReservationIsDeletedWithItsRowsUnlessItHoldsPayments) {
  resa().ETAT = 0;
  ASSERT_TRUE(t.RESA.put());
  rooming({15, "DBL"});
  chargeLine(101, 3, "240.00", "N");
  // The member is added through the second view of the reservations, leaving RESA on the
  // reservation that is about to be stepped back.
  t.RESA2.clearBuffer();
  t.RESA2.rec.NUM_RESA = 2;
  t.RESA2.rec.NUM_RESA_PRINCIPALE = 1;
  ASSERT_TRUE(t.RESA2.add());

  // Saying no to the question leaves the reservation as it is.
  host.confirms = false;
  EXPECT_EQ(RETOUR_ETAT(t, host), StepBack::Refused);
  EXPECT_TRUE(stored(1));

  host.confirms = true;
  payment("30.00");
  // The payment is found before anything is deleted: the reservation, its member and the charge
  // are still there, and the card stays open.
  EXPECT_EQ(RETOUR_ETAT(t, host), StepBack::KeptPayments);
  EXPECT_TRUE(stored(1));
  EXPECT_TRUE(stored(2));
  EXPECT_EQ(records().size(), 1u);
  EXPECT_FALSE(host.closed);
  t.PRE_REGL.remove();

  // A member's payment keeps the group as well.
  t.PRE_REGL.clearBuffer();
  // This payment belongs to reservation 2 alone, so the search must cover the members and not just
  // the principal; deleting the group would otherwise orphan it.
  t.PRE_REGL.rec.NUM_RESA = 2;
  t.PRE_REGL.rec.MONTANT_RECU = dec("20.00");
  ASSERT_TRUE(t.PRE_REGL.add());
  EXPECT_EQ(RETOUR_ETAT(t, host), StepBack::KeptPayments);
  EXPECT_TRUE(stored(2));
  t.PRE_REGL.remove();
  // With no payment left in the group, the principal goes together with its member and its lines.
  EXPECT_EQ(RETOUR_ETAT(t, host), StepBack::Deleted);
  EXPECT_TRUE(host.closed);
  EXPECT_FALSE(stored(1));
  EXPECT_FALSE(stored(2));
  EXPECT_TRUE(records().empty());
}

TEST_F(Validating, BackToThePrincipal) {
  client(600, "GROUPE ALPHA", false);
  stay(day(2026, 6, 10), 3);
  resa().NUM_RESA = 5;
  resa().NUM_CLIENT = 600;
  storeResa();
  stay(day(2026, 6, 10), 3);
  resa().NUM_RESA = 6;
  resa().NUM_RESA_PRINCIPALE = 5;
  storeResa();
  // The totals exist only on the card at this point. They must be written to member 6 before the
  // principal's record replaces it, which the last check reads back.
  state.TOTAL_DU = dec("80.00");
  state.SOLDE = dec("80.00");
  state.PRENOM_CLIENT = "DU MEMBRE";
  g.GLOBAL_NUM_RESA = 6;
  // Set so that the return can be seen to switch it off.
  g.MODE_SUPPLEMENTS = 1;
  const BackToPrincipal back = RETOUR_PRINCIPALE(t, g, state, group);
  ASSERT_TRUE(back.found);
  EXPECT_TRUE(back.showGroupTab);
  EXPECT_EQ(g.MODE_SUPPLEMENTS, 0);
  EXPECT_EQ(g.GLOBAL_NUM_RESA, 5u);
  EXPECT_EQ(t.RESA.rec.NUM_RESA, 5u);
  // The test gives reservation 5 a client number but not this name, so it is refreshed from client
  // 600. The member's first name must not carry over to the principal.
  EXPECT_EQ(t.RESA.rec.NOM_CLIENT.view(), "GROUPE ALPHA");
  EXPECT_TRUE(state.PRENOM_CLIENT.empty());
  EXPECT_EQ(state.GROUPE_A_MEMBRES, 1);
  data::ResaRecord member{};
  ASSERT_TRUE(stored(6, &member));
  EXPECT_EQ(member.MT_DU.value(), dec("80.00"));
}

}  // namespace

namespace {

// Adds no members; the real rule is handed to VALIDATION directly, because validate() passes the
// recording one.
class ValidatingWithTheAvailabilityRules : public Validating {};

// The real overbooking rule: a second stay of the room over the same nights is linked with the
// first, both ways, by the validation.
TEST_F(ValidatingWithTheAvailabilityRules, WritesTheOverbookingLinks) {
  // Stored first under number 7; newReservation() then reuses the same record for number 1, and
  // the validation of 1 must also write the link into 7.
  stay(day(2026, 6, 10), 3, 1);
  resa().NUM_RESA = 7;
  storeResa();
  newReservation();  // number 1, the same room and nights
  g.GLOBAL_NUM_RESA = 1;
  reservation::card::AvailabilityOverbooking rule;
  ASSERT_EQ(VALIDATION(t, g, state, host, rule, group).outcome, Validation::Closed);
  data::ResaRecord first{}, second{};
  ASSERT_TRUE(stored(1, &first));
  ASSERT_TRUE(stored(7, &second));
  EXPECT_EQ(first.SURBOOK, 7u);
  EXPECT_EQ(second.SURBOOK, 1u);
}

// Another station holds the reservation file for writing past the validation's wait: nothing
// of the validation stays, the card says why in French and stays open.
TEST_F(Validating, AChangeThatCannotBeWrittenLeavesEverythingAsItWas) {
  newReservation();
  chargeLine(201, 1, "8.00");
  // The pipe tells the parent when the child holds the file, so the validation cannot start too
  // early.
  int ready[2];
  ASSERT_EQ(pipe(ready), 0);
  const pid_t pid = fork();
  if (pid == 0) {
    // The child works through a station of its own, as another machine would, and leaves with
    // _exit so that the test program's exit handlers do not run a second time.
    Station other(*this);
    if (!other.t.RESA.open()) _exit(3);
    other.t.RESA.stream();
    other.t.RESA.clearBuffer();
    other.t.RESA.rec.NUM_RESA = 900;
    if (!other.t.RESA.add()) _exit(4);
    if (write(ready[1], "x", 1) != 1) _exit(5);
    // The added row stays unflushed during this pause, which must outlast the validation's wait
    // for the file.
    sleep(3);
    other.t.RESA.flush();
    _exit(0);
  }
  char c;
  // Blocks until the child has added its row.
  ASSERT_EQ(read(ready[0], &c, 1), 1);
  const ValidationAnswer a = validate();
  int status = 0;
  // The child is awaited before the file is read back, so its hold on the reservations is over by
  // then.
  waitpid(pid, &status, 0);
  EXPECT_EQ(a.outcome, Validation::Failed);
  EXPECT_FALSE(host.closed);
  ASSERT_EQ(host.shown.size(), 1u);
  // Only the start of the message is compared, since the reason after the colon depends on the
  // failure.
  EXPECT_EQ(host.shown[0].rfind("La validation n'a pas pu être enregistrée : ", 0), 0u) << host.shown[0];
  data::ResaRecord r{};
  ASSERT_TRUE(stored(1, &r));
  // The charge of 8.00 would have given an amount due, and the stay a departure day. Both are
  // still blank, and the pass-through client is back, so the validation is undone as a whole.
  EXPECT_TRUE(r.MT_DU.isZero());
  EXPECT_EQ(r.DATE_DEPART, 0);
  EXPECT_TRUE(clientStored(kPassThroughClient));
}

}  // namespace
