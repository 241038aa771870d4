// The card's opening and creation, its title, its controls by state, its tabs and the extras flag.

#include "reservation/card/card_rules.h"

#include <sys/wait.h>
#include <unistd.h>

#include <set>

#include "reservation/card/card_fixture.h"

namespace {

using namespace reservation::card;
using card_test::CardFixture;
using card_test::day;
using card_test::DayNumber;
using card_test::dec;

// Adds nothing to CardFixture: it gives the creation tests a suite name of their own.
class Creating : public CardFixture {};

// Runs creations one after another in the same tables, so the numbers must follow on from case to
// case. The room and dates are handed over in the globals, as the planning does by a click or a
// drag.
TEST_F(Creating, DefaultsFromTheHandOver) {
  // One single and one twin bed make 1 + 2 = 3 adults, the default expected below for a "DBL"
  // room. No beds are set here for "SGL", whose case expects 0.
  beds("DBL", 1, 1);
  struct Case {
    const char* name;
    uint32_t room;
    DayNumber arrival, departure;
    DayNumber wantArrival, wantDeparture;
    const char* type;
    unsigned adults;
  };
  const DayNumber today = day(2026, 6, 1);
  // Equal dates become one night: 8 June to 8 June departs on the 9th. Different dates are kept.
  // If either date is zero, both are dropped for today and tomorrow, so "OnlyOneDate" does not
  // keep its 8 June.
  const Case cases[] = {
      {"RoomLabelOneNight", 12, day(2026, 6, 8), day(2026, 6, 8), day(2026, 6, 8), day(2026, 6, 9), "DBL", 3},
      {"DragOverThreeDays", 14, day(2026, 6, 8), day(2026, 6, 11), day(2026, 6, 8), day(2026, 6, 11), "SGL",
       0},
      {"NoDatesNoRoom", 0, 0, 0, today, today + 1, "", 0},
      {"OnlyOneDate", 12, day(2026, 6, 8), 0, today, today + 1, "DBL", 3},
  };
  uint32_t expected = 1;  // an empty RESA starts at 1
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    g.GLOBAL_NUM_CHAMBRE = c.room;
    g.GLOBAL_DATE_ARRIVEE = c.arrival;
    g.GLOBAL_DATE_DEPART = c.departure;
    const Creation made = createReservation(t, g, state);
    ASSERT_TRUE(made.added) << made.error;
    const auto& r = t.RESA.rec;
    EXPECT_EQ(r.NUM_RESA, expected++);
    EXPECT_EQ(r.DATE_DEBUT, c.wantArrival);
    EXPECT_EQ(r.DATE_FIN, c.wantDeparture);
    // The stored nights must agree with the dates: 8 to 11 June gives 3.
    EXPECT_EQ(r.NOMBRE_NUIT, static_cast<uint32_t>(c.wantDeparture - c.wantArrival));
    EXPECT_EQ(r.TYPE_CHAMBRE.view(), c.type);
    EXPECT_EQ(r.NB_ADULTES, c.adults);
    EXPECT_EQ(r.ETAT, 0);
    EXPECT_EQ(r.DATE_RESA, today);
    EXPECT_EQ(r.HEURE_AR, platform::core::timeValue(11, 0));
    // The lookup goes through RESA3, so the RESA buffer that `r` refers to is not disturbed.
    EXPECT_TRUE(stored(r.NUM_RESA));
  }
}

TEST_F(Creating, CountryClientTypeAndPackageMessage) {
  t.PAYS.clearBuffer();
  t.PAYS.rec.CODE = "FR";
  ASSERT_TRUE(t.PAYS.add());
  clientTypes();
  // "**BREAK**" stands for the package's label and is replaced at each occurrence. The text has
  // two, so replacing just the first would fail below.
  t.HOTEL.rec.MESSAGE_CONFIRM_FORFAIT = "Forfait **BREAK** inclus et **BREAK** compris.";

  // "IND" has no package: the reservation's package stays empty and the card is told to put the
  // focus on that field.
  t.HOTEL.rec.TYPE_DEFAUT = "IND";
  Creation made = createReservation(t, g, state);
  ASSERT_TRUE(made.added);
  EXPECT_TRUE(made.focusPackage);
  EXPECT_EQ(state.PAYS_CLIENT.view(), "FR");
  EXPECT_EQ(t.RESA.rec.CODE_PAYS_GROUPE.view(), "FR");
  EXPECT_TRUE(t.RESA.rec.CODE_FORFAIT.empty());

  // "GRP" brings the package "DP". It is copied to the reservation, its message goes into the
  // notes, and the focus is no longer asked for.
  t.HOTEL.rec.TYPE_DEFAUT = "GRP";
  made = createReservation(t, g, state);
  EXPECT_FALSE(made.focusPackage);
  EXPECT_EQ(t.RESA.rec.CODE_FORFAIT.view(), "DP");
  EXPECT_EQ(t.RESA.rec.BLOC_NOTE.view(), "Forfait DEMI-PENSION inclus et DEMI-PENSION compris.");
}

// Two workstations creating at the same moment on one folder: every reservation gets its own
// number and is stored.
TEST_F(Creating, TwoWorkstationsAtOnceGetDistinctNumbers) {
  const int each = 30;
  // The pipe is a starting gate and carries no data: the children block on reading it until its
  // last write end is closed.
  int go[2];
  ASSERT_EQ(pipe(go), 0);
  std::vector<pid_t> pids;
  for (int s = 0; s < 2; ++s) {
    pid_t pid = fork();
    if (pid == 0) {
      // The child inherits a copy of the write end. Left open, it would keep the read below from
      // ever seeing the end of the pipe.
      close(go[1]);
      // The child works through a station of its own, with its own tables and buffers, as a second
      // workstation would. The exit codes tell which step failed: 3 opening a table, 4 the gate, 5
      // a creation.
      Station other(*this);
      for (platform::tables::Table* table :
           std::initializer_list<platform::tables::Table*>{&other.t.RESA, &other.t.RESA2, &other.t.CHAMBRES,
                                                           &other.t.TYPE_CHAMBRE, &other.t.PAYS,
                                                           &other.t.TYPE_CLIENT, &other.t.FORFAIT})
        if (!table->open()) _exit(3);
      data::Globals mine{};
      mine.GLOBAL_NUM_CHAMBRE = 12;
      reservation::CardState card{};
      char c;
      // read() returns 0 at end of file, once the write ends are closed in the parent and both
      // children. Other results mean the gate did not work.
      if (read(go[0], &c, 1) != 0) _exit(4);  // both start when the pipe closes
      for (int i = 0; i < each; ++i)
        if (!createReservation(other.t, mine, card).added) _exit(5);
      // _exit ends the child here, without running the parent's exit handlers or going on with the
      // rest of the test in a second process.
      _exit(0);
    }
    pids.push_back(pid);
  }
  close(go[0]);
  // Closing the parent's write end releases both children at once. It must come after the two
  // forks, or the first child would start alone.
  close(go[1]);
  for (pid_t pid : pids) {
    int status = 0;
    waitpid(pid, &status, 0);
    // WIFEXITED comes first because the exit code has a meaning only for a child that ended by
    // itself and was not killed by a signal.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  }
  // A set drops duplicates, so two reservations sharing a number would make it smaller than the 60
  // expected.
  std::set<uint32_t> numbers;
  auto& r = t.RESA2;
  ASSERT_TRUE(r.setStart(r.KeyNUM_RESA));
  while (r.next()) numbers.insert(r.rec.NUM_RESA);
  EXPECT_EQ(numbers.size(), static_cast<size_t>(2 * each));
  // 60 distinct numbers with 60 as the highest leave no gap: starting from 1, no number was used
  // up by a failed attempt.
  EXPECT_EQ(*numbers.rbegin(), static_cast<uint32_t>(2 * each));
}

class Opening : public CardFixture {};

// Opening completes what is blank and leaves what was entered: the type comes from room 12, while
// the single adult stays 1. A number with no reservation, 77 here, returns false.
TEST_F(Opening, FillsABlankRoomTypeFromTheRoomAndKeepsTheAdults) {
  stay(day(2026, 6, 10), 2);
  resa().TYPE_CHAMBRE = "";
  resa().NB_ADULTES = 1;
  storeResa();
  ASSERT_TRUE(openReservation(t, 1));
  EXPECT_EQ(t.RESA.rec.TYPE_CHAMBRE.view(), "DBL");
  EXPECT_EQ(t.RESA.rec.NB_ADULTES, 1);
  EXPECT_FALSE(openReservation(t, 77));
}

// The client file wins over the names stored with the stay: "ANCIEN NOM" is replaced by client
// 500's name. The billing client, 600, is loaded separately into its own fields.
TEST_F(Opening, LoadsBothClientsAndTheGroupFlag) {
  changeClient500([](auto& c) {
    c.TITRE = "M.";
    c.NOM2_CLI = "PAUL";
    c.CODE_PAYS = "BE";
    c.EMAIL = "paul@example.org";
  });
  client(600, "SOCIETE DURAND", true);
  stay(day(2026, 6, 10), 2);
  resa().NOM_CLIENT = "ANCIEN NOM";
  resa().NUM_CLIENT_FACT = 600;
  storeResa();
  loadClients(t, state);
  EXPECT_EQ(t.RESA.rec.NOM_CLIENT.view(), "MARTIN");
  EXPECT_EQ(state.TITRE_CLIENT.view(), "M.");
  EXPECT_EQ(state.PRENOM_CLIENT.view(), "PAUL");
  EXPECT_EQ(state.PAYS_CLIENT.view(), "BE");
  EXPECT_EQ(state.EMAIL.view(), "paul@example.org");
  EXPECT_EQ(t.RESA.rec.NOM_CLIENT_FACT.view(), "SOCIETE DURAND");
  EXPECT_EQ(groupHasMembers(t, 1), 0);
  // The member is added through RESA2, so the stay in the RESA buffer remains the current one. Its
  // link to reservation 1 is enough to turn the group flag from 0 to 1.
  t.RESA2.clearBuffer();
  t.RESA2.rec.NUM_RESA = 2;
  t.RESA2.rec.NUM_RESA_PRINCIPALE = 1;
  ASSERT_TRUE(t.RESA2.add());
  EXPECT_EQ(groupHasMembers(t, 1), 1);
}

// The title is built from the reservation in the buffer, so the changes below need no storing.
// Room 15 has the display label "15B", which makes it visible whether the label or the number was
// used.
TEST_F(Opening, Titles) {
  t.CHAMBRES.rec.NUM_CHAMBRE = 15;
  ASSERT_TRUE(t.CHAMBRES.get(t.CHAMBRES.KeyNUM_CHAMBRE));
  t.CHAMBRES.rec.AFF_CHAMBRE = "15B";
  ASSERT_TRUE(t.CHAMBRES.put());
  stay(day(2026, 6, 10), 2);
  resa().NUM_RESA = 1024;
  EXPECT_EQ(cardTitle(t), "RESERVATION N° 1024 *** PRINCIPALE 12-DBL ***");
  resa().NUM_CHAMBRE = 15;
  EXPECT_EQ(cardTitle(t), "RESERVATION N° 1024 *** PRINCIPALE 15B-DBL ***");
  EXPECT_EQ(cardTitle(t, TitleRoom::Number), "RESERVATION N° 1024 *** PRINCIPALE 15-DBL ***");
  // Any principal number other than 0 makes the stay a member. Its title then names the group and
  // shows the room's number, 15, even though the default for a principal is the label.
  resa().NUM_RESA_PRINCIPALE = 1000;
  EXPECT_EQ(cardTitle(t), "RESERVATION N° 1024 *** MEMBRE DU GROUPE N° 1000 *** 15-DBL ***");
  // Without a room and a type the title keeps its shape: the number prints as 0 and nothing
  // follows the dash.
  resa().NUM_RESA_PRINCIPALE = 0;
  resa().NUM_CHAMBRE = 0;
  resa().TYPE_CHAMBRE = "";
  EXPECT_EQ(cardTitle(t), "RESERVATION N° 1024 *** PRINCIPALE 0- ***");
}

TEST(CardControls, ByStateAndByMemberOrPrincipal) {
  using A = Access;
  struct Case {
    const char* name;
    uint8_t state;
    bool member;
    ControlPass pass;
    std::vector<std::pair<const char*, A>> want;
    std::vector<int> choices;  // the state choices enabled
  };
  // The same state gives different access depending on the pass. In house, TITRE_CLIENT is
  // disabled on opening but read-only after the arrival; a confirmed member's step back is
  // disabled on opening but enabled after a step. A change to one pass must therefore be checked
  // against the others.
  const Case cases[] = {
      {"Reserved",
       0,
       false,
       ControlPass::Opening,
       {{ctl::Arrival, A::Disabled},
        {ctl::ChoixFacturation, A::Disabled},
        {ctl::Principal, A::Disabled},
        {"RES:DATE_DEBUT", A::Enabled},
        {ctl::StepBack, A::Enabled},
        {ctl::Modify, A::Disabled}},
       {0}},
      {"ConfirmedPrincipalMayArrive",
       1,
       false,
       ControlPass::Opening,
       {{ctl::Arrival, A::Enabled}, {ctl::ChangeBilling, A::Disabled}},
       {1}},
      {"ConfirmedMemberMayNot",
       1,
       true,
       ControlPass::Opening,
       {{ctl::Arrival, A::Disabled},
        {ctl::Principal, A::Enabled},
        {ctl::ChoixGroupe, A::Disabled},
        {ctl::StepBack, A::Disabled},
        {"RES:NUM_CHAMBRE", A::Disabled},
        {"RES:TARIF_SPECIAL", A::Disabled}},
       {1}},
      {"InHouseOffersCancelled",
       2,
       false,
       ControlPass::Opening,
       {{"RES:DATE_DEBUT", A::ReadOnly},
        {"TITRE_CLIENT", A::Disabled},
        {ctl::ChoixFacturation, A::Enabled},
        {ctl::Modify, A::Enabled},
        {ctl::Children, A::Disabled},
        {"RES:DATE_OPTION", A::Disabled},
        {"TEL_CLIENT", A::Enabled}},
       {2, 4}},
      {"Billed",
       3,
       false,
       ControlPass::Opening,
       {{"TEL_CLIENT", A::ReadOnly},
        {ctl::ChooseClient, A::Disabled},
        {ctl::ChooseBillingClient, A::Enabled}},
       {3}},
      {"CancelledOffersNone", 4, false, ControlPass::Opening, {}, {}},
      {"AfterStepMemberKeepsItsStepBack",
       1,
       true,
       ControlPass::AfterStep,
       {{ctl::StepBack, A::Enabled},
        {"RES:TARIF_SPECIAL", A::Enabled},
        {ctl::ChooseBillingClient, A::Disabled}},
       {1}},
      {"AfterStepInHouseLocksThePackage",
       2,
       false,
       ControlPass::AfterStep,
       {{"RES:CODE_FORFAIT", A::Disabled}, {"TITRE_CLIENT", A::Disabled}, {"TITRE_CLIENT_FACT", A::ReadOnly}},
       {2, 4}},
      {"ArrivalLocksBothTitles",
       2,
       false,
       ControlPass::InHouse,
       {{"TITRE_CLIENT", A::ReadOnly},
        {"TITRE_CLIENT_FACT", A::Disabled},
        {"RES:CODE_FORFAIT", A::Disabled},
        {ctl::ChangeBilling, A::Enabled},
        {"RES:DATE_DEBUT", A::ReadOnly}},
       {2, 4}},
      {"AfterStepBackToConfirmedFreesTheDates",
       1,
       false,
       ControlPass::AfterStep,
       {{"RES:DATE_DEBUT", A::Enabled}, {"TITRE_CLIENT", A::Enabled}, {ctl::Modify, A::Disabled}},
       {1}},
      {"AfterStepBilledLocksTheBillingClient",
       3,
       false,
       ControlPass::AfterStep,
       {{ctl::ChooseBillingClient, A::Disabled}, {"TITRE_CLIENT_FACT", A::Disabled}},
       {3}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    data::ResaRecord res{};
    res.ETAT = c.state;
    // Membership is read from the principal's number alone, so any value other than 0 would do for
    // 7.
    res.NUM_RESA_PRINCIPALE = c.member ? 7 : 0;
    const CardControls got = cardControls(res, c.pass);
    for (const auto& [control, access] : c.want) EXPECT_EQ(got.of(control), access) << control;
    // The five state choices are compared both ways, so a choice enabled by mistake fails as well
    // as a missing one. That is what gives the "CancelledOffersNone" case its check, as it lists
    // no controls.
    for (int i = 0; i < 5; ++i)
      EXPECT_EQ(got.stateChoices[i], std::find(c.choices.begin(), c.choices.end(), i) != c.choices.end())
          << i;
  }
}

// From in house on, a step or the arrival leaves the option date as the card shows it (disabled
// when the card opened in house, open when it opened on a confirmed booking), and a step leaves
// "Modifier la facturation" as it is too; a step back to confirmed sets both again.
TEST(CardControls, AStepLeavesTheOptionDateAsItIs) {
  // A control missing from the result is left as the card shows it, which differs from being named
  // with some access. The test therefore searches the list itself.
  auto named = [](const CardControls& got, std::string_view control) {
    return std::any_of(got.controls.begin(), got.controls.end(),
                       [&](const ControlAccess& a) { return a.control == control; });
  };
  data::ResaRecord res{};
  for (uint8_t state : {2, 3, 4}) {
    // The cast makes the trace show a number: a uint8_t would be streamed as a character.
    SCOPED_TRACE(int(state));
    res.ETAT = state;
    EXPECT_FALSE(named(cardControls(res, ControlPass::AfterStep), "RES:DATE_OPTION"));
    EXPECT_FALSE(named(cardControls(res, ControlPass::AfterStep), ctl::ChangeBilling));
    EXPECT_FALSE(named(cardControls(res, ControlPass::InHouse), "RES:DATE_OPTION"));
    EXPECT_EQ(cardControls(res, ControlPass::Opening).of("RES:DATE_OPTION"), Access::Disabled);
  }
  // Confirmed is the contrast: here the step names both controls again, opening the option date
  // and disabling the billing change.
  res.ETAT = 1;
  EXPECT_EQ(cardControls(res, ControlPass::AfterStep).of("RES:DATE_OPTION"), Access::Enabled);
  EXPECT_EQ(cardControls(res, ControlPass::AfterStep).of(ctl::ChangeBilling), Access::Disabled);
}

TEST(CardControls, PackageLocksTheSpecialPriceAndInHouseShowsOnlyTheChosenConfirmation) {
  data::ResaRecord res{};
  res.ETAT = 2;
  res.TYPE_CONFIRMATION = 3;
  res.CODE_FORFAIT = "DP";
  res.PREFACTURE = 1;
  const CardControls got = cardControls(res);
  EXPECT_EQ(got.of("RES:TARIF_SPECIAL"), Access::Disabled);
  EXPECT_EQ(got.of(ctl::InvoicePrint), Access::Enabled);
  EXPECT_EQ(got.of(ctl::Departure), Access::Enabled);
  // Confirmation types count from 1 and the flags from 0, so type 3 is flag 2. In house the others
  // are hidden; back in state 1 all of them show again.
  EXPECT_FALSE(got.confirmationTypes[0]);
  EXPECT_TRUE(got.confirmationTypes[2]);
  res.ETAT = 1;
  for (bool shown : cardControls(res).confirmationTypes) EXPECT_TRUE(shown);
}

// A refusal does more than answer: it also puts state.CHOIX back, from 4 to 1, so that the card
// returns to its first tab.
TEST_F(Opening, ConfirmationTabNeedsANameAndWholeRentalPeriods) {
  stay(day(2026, 6, 10), 3);
  resa().NOM_CLIENT = "";
  state.CHOIX = 4;
  EXPECT_EQ(chooseConfirmationTab(t, state).answer, TabAnswer::BackNameMissing);
  EXPECT_EQ(state.CHOIX, 1);
  resa().NOM_CLIENT = "MARTIN";
  // Rooms of type "SEM" are let by periods of 7 nights. The stay's 3 nights are refused and 14,
  // two whole periods, are accepted.
  resa().NUM_CHAMBRE = 20;
  resa().TYPE_CHAMBRE = "SEM";
  const TabChoice refused = chooseConfirmationTab(t, state);
  EXPECT_EQ(refused.answer, TabAnswer::BackRentalPeriod);
  EXPECT_EQ(refused.message, "Vous ne pouvez louer la chambre que par période de 7 jours.");
  resa().NOMBRE_NUIT = 14;
  EXPECT_EQ(chooseConfirmationTab(t, state).answer, TabAnswer::Show);
}

TEST_F(Opening, ExtrasToggleOnlyFromTheArrivalAndBeforeBilling) {
  stay(day(2026, 6, 2), 3, 2);  // arrives tomorrow
  storeResa();
  chargeLine(201, 1, "8.00");
  // The position identifies the line for the toggles below, whatever record the table's buffer
  // holds by then.
  const long long line = t.PRESTATIONS2.position();
  EXPECT_FALSE(toggleExtra(t, line, day(2026, 6, 1)));
  // The arrival day itself already counts. The 8.00 moves from the base to the extras, and
  // toggling again moves it back with the total still 8.00.
  ASSERT_TRUE(toggleExtra(t, line, day(2026, 6, 2)));
  // The toggle changes the stored line, not the card's state, so the totals must be read again
  // before they are compared.
  reservation::readStayTotals(t, 1, state);
  EXPECT_EQ(state.DU_EXTRA.value(), dec("8.00"));
  EXPECT_EQ(state.NB_EXTRAS, 1u);
  ASSERT_TRUE(toggleExtra(t, line, day(2026, 6, 2)));
  reservation::readStayTotals(t, 1, state);
  EXPECT_EQ(state.DU_BASE.value(), dec("8.00"));
  EXPECT_EQ(state.TOTAL_DU.value(), dec("8.00"));
  // A copy of a line billed with a first part keeps its part.
  ASSERT_TRUE(t.PRESTATIONS2.getPosition(line));
  t.PRESTATIONS2.rec.IGNORE = 1;
  ASSERT_TRUE(t.PRESTATIONS2.put());
  EXPECT_FALSE(toggleExtra(t, line, day(2026, 6, 2)));
  t.RESA.rec.ETAT = 3;
  EXPECT_FALSE(toggleExtra(t, line, day(2026, 6, 2)));
}

}  // namespace

namespace {

// A note is written with the reservation at once; a stay that can no longer be written says why
// and stays as stored.
TEST_F(Opening, ANoteIsWrittenAtOnce) {
  // The note is changed in the RESA buffer alone, then read back through RESA3: finding it there
  // proves that it reached the table.
  stay(day(2026, 6, 10), 2);
  storeResa();
  resa().BLOC_NOTE = "Arrivée tardive, garder la chambre";
  ASSERT_TRUE(notesAccepted(t, host));
  data::ResaRecord r{};
  ASSERT_TRUE(stored(resa().NUM_RESA, &r));
  EXPECT_EQ(r.BLOC_NOTE.view(), "Arrivée tardive, garder la chambre");
  EXPECT_TRUE(host.shown.empty());

  // The row is deleted through RESA2, as another workstation could do, while RESA still holds the
  // stay. The next write has nothing to update and must fail.
  t.RESA2.rec.NUM_RESA = resa().NUM_RESA;
  ASSERT_TRUE(t.RESA2.get(t.RESA2.KeyNUM_RESA) && t.RESA2.remove());
  EXPECT_FALSE(notesAccepted(t, host));
  // An assertion, because the next line reads the first message and must not run on an empty list.
  ASSERT_EQ(host.shown.size(), 1u);
  // rfind with position 0 tests the beginning of the text, so the reason may follow the fixed
  // wording.
  EXPECT_EQ(host.shown[0].rfind(std::string(kNotesNotWritten), 0), 0u) << host.shown[0];
}

}  // namespace
