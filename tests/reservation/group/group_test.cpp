// A group over a small hotel: the rooming list, the members the assignment creates and the
// validation keeps in step, the supplements, and the buttons' cases.

#include "reservation/group/group.h"

#include <functional>

#include "reservation/card/scripted_card.h"
#include "reservation/card/stay_totals.h"
#include "reservation/pricing/stay_fixture.h"

namespace {

using namespace reservation;
using namespace reservation::group;
using availability::Picker;
using availability::RoomMarks;
using pricing_test::day;
using pricing_test::dec;
using pricing_test::Line;
using pricing_test::StayFixture;

// Plays the user at a group's card: it gives the number of lines wanted, acts inside the
// AFFECTATION window through onAffectation, and counts the windows opened.
class Card : public reservation_test::ScriptedCard<GroupHost> {
 public:
  CardState& card() override { return state; }
  uint32_t askMultiplier() override { return multiplier; }
  void runAffectation(const HandOver& g) override {
    ++affectations;
    // Runs while the button's own call is still in progress, so rooms assigned here exist by the
    // time that call returns. Without a script the window closes with nothing assigned.
    if (onAffectation) onAffectation(g);
  }
  void runAffectationDirecte(const HandOver&) override { ++direct; }
  void showMemberForSupplements() override { ++supplementsShown; }

  // 0 is a user who gives no number, and then no line is created.
  uint32_t multiplier = 0;
  std::function<void(const HandOver&)> onAffectation;
  int affectations = 0, direct = 0, supplementsShown = 0;
};

// Marking the rooms is expected to go without a word, so a warning fails the test.
class NoWindow : public availability::AvailabilityHost {
 public:
  void warn(std::string_view text) override { ADD_FAILURE() << text; }
};

const DayNumber kArrival = day(2026, 6, 10);

// Reservation 1 is the principal of a group: three nights from 10 June in state 1, seen from 1
// June. RESA holds the principal and ROOMING the line the buttons act on, while RESA2 and ROOMING2
// serve for reading back and for assigning. A helper that walks one of these tables moves its
// current record, so the order of calls matters.
class Group : public StayFixture {
 protected:
  Group() {
    hotel();
    setToday(day(2026, 6, 1));
    stay(kArrival, 3, 1);
    resa().NOM_CLIENT = "VOYAGES DUPONT";
    resa().CODE_PAYS_GROUPE = "BE";
    storeResa();
    // Ends up as the TYPE_TARIF of the clients created for the members.
    host.state.TYPE_DE_CLIENT = "GRP";
  }
  // The rooming line of that room (0: the first without room) made the list's current line.
  void selectLine(uint32_t room) {
    // Leaves the line found current in ROOMING, where the buttons take it from, so this call comes
    // just before the button. The walk stops at the first line of another reservation. A failure
    // here ends only this helper, not the test.
    readStayTotals(t, 1, host.state);
    auto& ro = t.ROOMING;
    ro.clearBuffer();
    ro.rec.NUM_RESA = 1;
    ASSERT_TRUE(ro.set(ro.KeyNUM_RESA));
    while (ro.next() && ro.rec.NUM_RESA == 1)
      if (ro.rec.NUM_CHAMBRE == room) return;
    FAIL() << "no line of room " << room;
  }
  // AFFECTATION's list 1: the first line without a room, current in ROOMING2.
  bool firstLineWithoutRoom() {
    // assignRoom is not told which line to fill: it takes the one current in ROOMING2. This must
    // therefore run before each assignment, with no call to roomingLines in between, since that
    // moves the same table.
    auto& ro2 = t.ROOMING2;
    ro2.clearBuffer();
    ro2.rec.NUM_RESA = 1;
    if (!ro2.set(ro2.KeyNUM_RESA)) return false;
    while (ro2.next() && ro2.rec.NUM_RESA == 1)
      if (ro2.rec.NUM_CHAMBRE == 0) return true;
    return false;
  }
  std::vector<uint32_t> offered(const HandOver& g, std::string_view type, bool any = false) {
    // New marks on each call, so the answer follows the reservations as they are now, including
    // rooms assigned a moment before. With any set, the direct picker is used and the type does
    // not narrow the list.
    RoomMarks marks;
    NoWindow w;
    EXPECT_TRUE(markGroupRooms(t, w, any ? Picker::AffectationDirecte : Picker::Affectation, g, marks));
    return offeredRooms(t, marks, type, any);
  }
  std::vector<data::ResaRecord> members() {
    std::vector<data::ResaRecord> out;
    // Walks the members under their principal's number. The tests count on the order of creation
    // here: after threeRooms, m[0], m[1] and m[2] are rooms 15, 16 and 14.
    auto& r2 = t.RESA2;
    r2.clearBuffer();
    r2.rec.NUM_RESA_PRINCIPALE = 1;
    if (r2.set(r2.KeyNUM_RESA_PRINCIPALE))
      while (r2.next() && r2.rec.NUM_RESA_PRINCIPALE == 1) out.push_back(r2.rec);
    return out;
  }
  std::vector<data::RoomingRecord> roomingLines() {
    std::vector<data::RoomingRecord> out;
    auto& ro2 = t.ROOMING2;
    ro2.clearBuffer();
    ro2.rec.NUM_RESA = 1;
    if (ro2.set(ro2.KeyNUM_RESA))
      while (ro2.next() && ro2.rec.NUM_RESA == 1) out.push_back(ro2.rec);
    return out;
  }
  data::ResaRecord reservation(uint32_t number) {
    // Goes through RESA2 so that the principal stays current in RESA.
    t.RESA2.clearBuffer();
    t.RESA2.rec.NUM_RESA = number;
    EXPECT_TRUE(t.RESA2.get(t.RESA2.KeyNUM_RESA)) << number;
    return t.RESA2.rec;
  }
  // Three lines like the principal, given rooms 15, 16 and 14 in AFFECTATION.
  void threeRooms() {
    host.multiplier = 3;
    // Does what the user does in the window: takes the next line without a room, checks that the
    // room is on offer for its type, then assigns it. Room 14 is a single given to a line created
    // as a double, so its member must take the type of the room.
    host.onAffectation = [&](const HandOver& g) {
      for (auto [room, type] : {std::pair{15u, "DBL"}, {16u, "DBL"}, {14u, "SGL"}}) {
        ASSERT_TRUE(firstLineWithoutRoom());
        const auto rooms = offered(g, type);
        ASSERT_NE(std::find(rooms.begin(), rooms.end(), room), rooms.end()) << room;
        ASSERT_EQ(assignRoom(t, g, room), GroupEnd::Done);
      }
      // Three lines and three rooms: none may be left over.
      EXPECT_FALSE(firstLineWithoutRoom());
    };
    ASSERT_EQ(creerClientsIdentiques(t, host), GroupEnd::Done);
  }
  Card host;
};

// The road of a group: three rooms (one free, one at a special price, one exempt from the
// tourist tax), their members created and kept in step, a member's supplements billed.
TEST_F(Group, AGroupWithItsRoomingListAndItsMembers) {
  threeRooms();
  ASSERT_EQ(host.affectations, 1);
  const auto lines3 = roomingLines();
  ASSERT_EQ(lines3.size(), 3u);
  for (const auto& l : lines3) {
    EXPECT_EQ(l.NOM_CLIENT.str(), "VOYAGES DUPONT");
    EXPECT_EQ(l.NB_ADULTE, 2);
  }
  auto m = members();
  ASSERT_EQ(m.size(), 3u);
  for (const auto& member : m) {
    EXPECT_EQ(member.ETAT, 1);
    EXPECT_EQ(member.DATE_DEBUT, kArrival);
    EXPECT_EQ(member.DATE_FIN, kArrival + 3);
    EXPECT_EQ(member.NOMBRE_NUIT, 3u);
    // Before arrival a member has no client of its own, only the group's billing client 500. The
    // client is given once the group is in house.
    EXPECT_EQ(member.NUM_CLIENT, 0u);
    EXPECT_EQ(member.NUM_CLIENT_FACT, 500u);
    EXPECT_EQ(member.NOM_CLIENT_FACT.str(), "VOYAGES DUPONT");
    EXPECT_EQ(member.BLOC_NOTE.str(), "GROUPE");
    EXPECT_EQ(member.HEURE_AR, 3960001);
  }
  // The principal is number 1, so the first member gets 2.
  EXPECT_EQ(m[0].NUM_RESA, 2u);
  EXPECT_EQ(m[2].TYPE_CHAMBRE.str(), "SGL");

  // Room 15 free, room 16 at 30.00 a night, room 14 exempt from the tax.
  selectLine(15);
  EXPECT_EQ(chambreGratuite(t, host), GroupEnd::Done);
  selectLine(16);
  // Set directly on the line as a price per night, then written before the charges are generated.
  t.ROOMING.rec.TARIF = dec("30");
  ASSERT_TRUE(t.ROOMING.put());
  selectLine(14);
  EXPECT_EQ(sansTaxeDeSejour(t, host), GroupEnd::Done);
  GENERE_PRESTATIONS_FORFAIT(t, host);
  // In order: the principal's room at 80.00 a night, so 3 x 80 = 240; room 15 free; room 16 at 3 x
  // 30 = 90; and room 14 at 3 x 60 = 180. All four are charged to the principal.
  EXPECT_EQ(lines(), (std::vector<Line>{{"N", 101, 3, "240.00"},
                                        {"N", 101, 3, "0.00"},
                                        {"N", 101, 3, "90.00"},
                                        {"N", 102, 3, "180.00"}}));

  // The principal confirmed in house: its members follow, each given a client of its line's name.
  selectLine(16);
  // Name and persons are changed on the line only; keepMembersInStep has to carry them to the
  // member of room 16.
  t.ROOMING.rec.NOM_CLIENT = "LAMBERT";
  t.ROOMING.rec.NB_ADULTE = 1;
  t.ROOMING.rec.NB_ENFANT = 1;
  ASSERT_TRUE(t.ROOMING.put());
  resa().ETAT = 2;
  resa().SANS_TAXE = 1;
  ASSERT_TRUE(t.RESA.put());
  // State, tax exemption and country come from the principal, name and persons from each member's
  // own line.
  ASSERT_TRUE(keepMembersInStep(t, host));
  m = members();
  ASSERT_EQ(m.size(), 3u);
  for (const auto& member : m) {
    EXPECT_EQ(member.ETAT, 2);
    EXPECT_EQ(member.SANS_TAXE, 1);
    EXPECT_EQ(member.CODE_PAYS_GROUPE.str(), "BE");
    EXPECT_NE(member.NUM_CLIENT, 0u);
  }
  EXPECT_EQ(m[1].NOM_CLIENT.str(), "LAMBERT");
  EXPECT_EQ(m[1].NB_ADULTES, 1);
  EXPECT_EQ(m[1].NB_ENFANTS, 1);
  EXPECT_EQ(m[0].NUM_CLIENT, m[2].NUM_CLIENT);  // one client of the same name
  t.CLIENTS.rec.NUM_CLI = static_cast<int32_t>(m[1].NUM_CLIENT);
  ASSERT_TRUE(t.CLIENTS.get(t.CLIENTS.KeyNUM_CLI));
  EXPECT_EQ(t.CLIENTS.rec.NOM_CLI.str(), "LAMBERT");
  EXPECT_EQ(t.CLIENTS.rec.TITRE.str(), "*");
  EXPECT_EQ(t.CLIENTS.rec.TYPE_TARIF.str(), "GRP");
  EXPECT_EQ(t.CLIENTS.rec.CODE_PAYS.str(), "BE");
  EXPECT_EQ(t.CLIENTS.rec.REF_CLI.str(), std::to_string(m[1].NUM_CLIENT));

  // The member of room 16 drinks at the bar: its line is marked, and its supplements are billed
  // from the principal's card.
  {
    const uint32_t member = m[1].NUM_RESA;
    // chargeLine and lines() work on the reservation current in RESA, so the buffer is lent to the
    // member and then put back.
    const auto principal = t.RESA.rec;
    t.RESA.rec.NUM_RESA = member;
    t.RESA.rec.NUM_CHAMBRE = 16;
    chargeLine(900, 2, "14.00");
    t.RESA2.rec.NUM_RESA = member;
    ASSERT_TRUE(t.RESA2.get(t.RESA2.KeyNUM_RESA));
    // The balance is what gets a member marked; the charge line alone does not.
    t.RESA2.rec.MT_SOLDE = dec("14");
    ASSERT_TRUE(t.RESA2.put());
    t.RESA.rec = principal;
  }
  EXPECT_EQ(markSupplements(t, true), 1);
  // Selected again because the mark was written to the file, not to the line read earlier.
  selectLine(16);
  EXPECT_EQ(t.ROOMING.rec.SUPPLEMENT, 1);
  EXPECT_EQ(t.ROOMING.rec.RESA_GROUPE, m[1].NUM_RESA);
  // A leftover value, to show that passing to the member's card clears it.
  host.state.LOC_ADULTES = 5;
  EXPECT_EQ(facturerSupplements(t, host), GroupEnd::Done);
  EXPECT_EQ(host.supplementsShown, 1);
  // The button leaves the member as the current reservation, which is why lines() below shows the
  // bar charge alone: the room charges stayed with the principal.
  EXPECT_EQ(t.RESA.rec.NUM_RESA, m[1].NUM_RESA);
  EXPECT_EQ(t.RESA.rec.NUM_RESA_PRINCIPALE, 1u);
  EXPECT_EQ(host.state.LOC_ADULTES, 0);
  EXPECT_EQ(lines(), (std::vector<Line>{{"", 900, 2, "14.00"}}));
}

TEST_F(Group, IdenticalLinesOnlyBeforeArrivalAndOnlyWhenANumberIsGiven) {
  struct Case {
    const char* what;
    uint8_t state;
    uint32_t n;
    size_t lines;
    int windows;
  };
  // A number of 3 makes three lines and opens the window once. No number, or a group already in
  // house, makes none and opens nothing.
  const Case cases[] = {
      {"three", 1, 3, 3, 1},
      {"none asked", 0, 0, 0, 0},
      {"in house", 2, 3, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Card h;
    h.multiplier = c.n;
    // Changed in the buffer only; the button judges the state from there.
    resa().ETAT = c.state;
    creerClientsIdentiques(t, h);
    const auto l = roomingLines();
    EXPECT_EQ(l.size(), c.lines);
    EXPECT_EQ(h.affectations, c.windows);
    for (const auto& line : l) {
      // This card has no script for the window, so the lines stay without a room but carry the
      // principal's type.
      EXPECT_EQ(line.NUM_CHAMBRE, 0u);
      EXPECT_EQ(line.TYPE_CHAMBRE.str(), "DBL");
    }
    for (auto& ro = t.ROOMING2; ro.setStart(ro.KeyNUM_RESA) && ro.next();) ASSERT_TRUE(ro.remove());
  }
}

TEST_F(Group, TheRoomsAffectationOffers) {
  // Adds another reservation through the principal's buffer, then restores it and reads it again,
  // so that handOverOf later starts from the group's own stay.
  auto other = [&](uint32_t number, uint32_t room, DayNumber arrival, uint32_t nights, uint8_t state) {
    const auto saved = t.RESA.rec;
    stay(arrival, nights, state);
    resa().NUM_RESA = number;
    resa().NUM_CHAMBRE = room;
    ASSERT_TRUE(t.RESA.add());
    t.RESA.rec = saved;
    ASSERT_TRUE(t.RESA.get(t.RESA.KeyNUM_RESA));
  };
  room(17, "DBL");
  room(18, "DBL");
  room(19, "DBL");
  room(21, "DBL");
  room(22, "DBL");
  other(50, 15, kArrival + 1, 2, 1);  // occupied over the stay
  other(51, 16, kArrival - 3, 3, 2);  // leaves on the group's arrival day: free
  other(52, 21, kArrival, 3, 4);      // cancelled: free
  other(53, 22, kArrival, 3, 3);      // billed: free
  auto dispo = [&](uint32_t number, uint8_t state) {
    // The room is read before it is changed, so its type and other fields are kept.
    t.CHAMBRES.rec.NUM_CHAMBRE = number;
    ASSERT_TRUE(t.CHAMBRES.get(t.CHAMBRES.KeyNUM_CHAMBRE));
    t.CHAMBRES.rec.DISPO_CHAMBRE = state;
    ASSERT_TRUE(t.CHAMBRES.put());
  };
  dispo(17, 1);  // out of service
  dispo(18, 2);  // to be cleaned
  // A busy mark another workstation left in the rooms file is not read: each keeps its own.
  t.CHAMBRES.rec.NUM_CHAMBRE = 19;
  ASSERT_TRUE(t.CHAMBRES.get(t.CHAMBRES.KeyNUM_CHAMBRE));
  t.CHAMBRES.rec.AFFICHE = 1;
  ASSERT_TRUE(t.CHAMBRES.put());
  const HandOver g = handOverOf(resa());
  EXPECT_TRUE(offered(g, "").empty());                                    // no type chosen yet
  // 15 is occupied, 17 is out of service and 18 is still to be cleaned. A stay ending on the
  // arrival day does not overlap, which leaves 16 free.
  EXPECT_EQ(offered(g, "DBL"), (std::vector<uint32_t>{16, 19, 21, 22}));  // 12 is the principal's
  EXPECT_EQ(offered(g, "SGL"), (std::vector<uint32_t>{14}));
  // Any type, so the single 14 and rooms 20 and 30 join the list; the rooms barred above stay out.
  EXPECT_EQ(offered(g, "", true), (std::vector<uint32_t>{14, 16, 19, 20, 21, 22, 30}));
}

TEST_F(Group, AssigningWithoutALineOrTwiceDoesNothing) {
  rooming({.room = 0, .type = "DBL"});
  const HandOver g = handOverOf(resa());
  ASSERT_TRUE(firstLineWithoutRoom());
  EXPECT_EQ(assignRoom(t, g, 15), GroupEnd::Done);
  EXPECT_FALSE(firstLineWithoutRoom());
  EXPECT_EQ(assignRoom(t, g, 16), GroupEnd::Refused);  // the line already has its room
  // The refused second call created no member, and so 16 is still on offer below.
  EXPECT_EQ(members().size(), 1u);
  EXPECT_EQ(offered(g, "DBL"), (std::vector<uint32_t>{16}));  // 15 is now the member's
}

TEST_F(Group, TwoRoomsCreatedAtOnceInRoomOrderWithTheBedsOfTheirType) {
  t.TYPE_CHAMBRE.rec.CODE = "DBL";
  ASSERT_TRUE(t.TYPE_CHAMBRE.get(t.TYPE_CHAMBRE.KeyCODE_TCH));
  // One single and one double bed sleep 1 + 2 = 3, the number expected for room 16.
  t.TYPE_CHAMBRE.rec.NB_LIT_1_PLACE = 1;
  t.TYPE_CHAMBRE.rec.NB_LIT_2_PLACE = 1;
  ASSERT_TRUE(t.TYPE_CHAMBRE.put());
  room(31, "ZZZ");  // a type missing from TYPE_CHAMBRE
  // Given in descending order on purpose: the members must be numbered by room, 16 first.
  EXPECT_EQ(createRooms(t, handOverOf(resa()), {31, 30, 16}), GroupEnd::Done);
  const auto l = roomingLines();
  ASSERT_EQ(l.size(), 3u);
  // The lines keep the usual two adults; the bed count goes to the members only.
  for (const auto& line : l) EXPECT_EQ(line.NB_ADULTE, 2);
  const auto m = members();
  ASSERT_EQ(m.size(), 3u);
  EXPECT_EQ(m[0].NUM_CHAMBRE, 16u);
  EXPECT_EQ(m[0].NB_ADULTES, 3);  // one double and one single bed
  EXPECT_EQ(m[1].NUM_CHAMBRE, 30u);
  EXPECT_EQ(m[1].NB_ADULTES, 0);  // a type of no beds
  EXPECT_EQ(m[2].NUM_CHAMBRE, 31u);
  EXPECT_EQ(m[2].NB_ADULTES, 2);  // an unknown type: two, as a line starts
  EXPECT_LT(m[0].NUM_RESA, m[1].NUM_RESA);
  EXPECT_LT(m[1].NUM_RESA, m[2].NUM_RESA);
}

TEST_F(Group, CancellingAnAssignmentDeletesTheMemberAndFreesTheLine) {
  threeRooms();
  selectLine(16);
  // The member is deleted but its rooming line stays, without a room and ready for another
  // assignment.
  EXPECT_EQ(annulerAffectation(t, host), GroupEnd::Done);
  EXPECT_EQ(members().size(), 2u);
  ASSERT_TRUE(firstLineWithoutRoom());
  const auto rooms = offered(handOverOf(resa()), "DBL");
  EXPECT_NE(std::find(rooms.begin(), rooms.end(), 16u), rooms.end());

  // A member with a charge of its own keeps its room.
  const uint32_t member = members()[0].NUM_RESA;
  {
    const auto principal = t.RESA.rec;
    // The charge must belong to the member of room 15, so the buffer is lent to it for this one
    // call.
    t.RESA.rec.NUM_RESA = member;
    chargeLine(900, 1, "7.00", "", "", 15);
    t.RESA.rec = principal;
  }
  selectLine(15);
  EXPECT_EQ(annulerAffectation(t, host), GroupEnd::Refused);
  // Exactly one message in all, so the first, successful cancelling said nothing.
  EXPECT_EQ(host.said, std::vector<std::string>{std::string(kMemberHasCharges)});
  EXPECT_EQ(members().size(), 2u);
}

// Another workstation holds the charge-line file: the member stays in the group with its
// charges, and the card says so.
TEST_F(Group, LeavingTheGroupIsWrittenWholeOrNotAtAll) {
  threeRooms();
  GENERE_PRESTATIONS_FORFAIT(t, host);
  selectLine(16);
  // With the charge lines held, the room's charge cannot move. The member and its rooming line,
  // which are in other files, must then stay as they were too.
  whileHeldElsewhere([](data::Tables& o) -> platform::tables::Table& { return o.PRESTATIONS; },
                     [&] { EXPECT_EQ(sortirDuGroupe(t, host), GroupEnd::NotWritten); });
  ASSERT_EQ(host.said.size(), 1u);
  // The table's reason follows on a line of its own.
  EXPECT_EQ(host.said[0].rfind(std::string(kGroupNotWritten) + "|", 0), 0u) << host.said[0];
  EXPECT_GT(host.said[0].size(), kGroupNotWritten.size() + 10) << host.said[0];
  EXPECT_EQ(members().size(), 3u);
  EXPECT_EQ(roomingLines().size(), 3u);
  // The principal's own charge and one for each of the three rooms.
  EXPECT_EQ(lines().size(), 4u);
}

TEST_F(Group, LeavingTheGroupTakesTheRoomsChargesAlong) {
  threeRooms();
  GENERE_PRESTATIONS_FORFAIT(t, host);
  selectLine(16);
  // Noted before the button is pressed, as members() no longer finds a reservation that has left
  // the group.
  const uint32_t member = members()[1].NUM_RESA;
  EXPECT_EQ(sortirDuGroupe(t, host), GroupEnd::Done);
  EXPECT_EQ(members().size(), 2u);
  EXPECT_EQ(roomingLines().size(), 2u);
  const data::ResaRecord own = reservation(member);
  // 0 marks a reservation that depends on no principal.
  EXPECT_EQ(own.NUM_RESA_PRINCIPALE, 0u);
  EXPECT_EQ(lines().size(), 3u);
  const auto principal = t.RESA.rec;
  // Makes lines() read the charges of the departed member: of the four, one has moved over with
  // its amount unchanged.
  t.RESA.rec.NUM_RESA = member;
  EXPECT_EQ(lines(), (std::vector<Line>{{"N", 101, 3, "240.00"}}));
  t.RESA.rec = principal;
}

TEST_F(Group, SupplementsOfALineWithoutThemOnlyBeep) {
  threeRooms();
  EXPECT_EQ(markSupplements(t, false), 0);
  selectLine(15);
  EXPECT_EQ(facturerSupplements(t, host), GroupEnd::Refused);
  EXPECT_EQ(host.beeps, 1);
  // A refusal leaves the principal current, whereas a successful press passes to the member.
  EXPECT_EQ(t.RESA.rec.NUM_RESA, 1u);
}

// A member whose balance is settled is no longer marked.
TEST_F(Group, ASettledMemberIsNotMarked) {
  threeRooms();
  const uint32_t member = members()[0].NUM_RESA;
  const auto principal = t.RESA.rec;
  t.RESA.rec.NUM_RESA = member;
  chargeLine(900, 1, "7.00", "", "", 15);
  t.RESA.rec = principal;
  // The member does have a charge line, but its balance was never set, and the balance decides.
  EXPECT_EQ(markSupplements(t, false), 0);  // MT_SOLDE 0
}

TEST_F(Group, ValidatingAPrincipalWhoseLineWasDeletedDeletesThatRoomsMember) {
  threeRooms();
  GENERE_PRESTATIONS_FORFAIT(t, host);
  selectLine(16);
  // The line is removed directly, not through the button, so its member and charge are left behind
  // until the next validation clears both.
  ASSERT_TRUE(t.ROOMING.remove());
  ASSERT_TRUE(keepMembersInStep(t, host));
  const auto m = members();
  ASSERT_EQ(m.size(), 2u);
  EXPECT_EQ(m[0].NUM_CHAMBRE, 15u);
  EXPECT_EQ(m[1].NUM_CHAMBRE, 14u);
  EXPECT_EQ(lines(),
            (std::vector<Line>{{"N", 101, 3, "240.00"}, {"N", 101, 3, "240.00"}, {"N", 102, 3, "180.00"}}));
}

TEST_F(Group, AValidatedMemberGivesItsNameAndPersonsToItsLine) {
  threeRooms();
  const auto principal = t.RESA.rec;
  t.RESA.rec = reservation(members()[2].NUM_RESA);
  // Makes the member the current record of RESA, as if its own card were open. keepMembersInStep
  // then works the other way, from the member to its rooming line.
  ASSERT_TRUE(t.RESA.get(t.RESA.KeyNUM_RESA));
  t.RESA.rec.NOM_CLIENT = "PETIT";
  t.RESA.rec.NB_ADULTES = 1;
  // The new name and count are still only in the buffer, and that is where they are taken from.
  ASSERT_TRUE(keepMembersInStep(t, host));
  t.RESA.rec = principal;
  const auto l = roomingLines();
  const auto it = std::find_if(l.begin(), l.end(), [](const auto& r) { return r.NUM_CHAMBRE == 14u; });
  ASSERT_NE(it, l.end());
  EXPECT_EQ(it->NOM_CLIENT.str(), "PETIT");
  EXPECT_EQ(it->NB_ADULTE, 1);
}

TEST_F(Group, ABilledMemberLeavingTodayOrLaterHasItsRoomToBeCleaned) {
  threeRooms();
  resa().ETAT = 3;
  // 10 June plus three nights is 13 June, the day of departure itself: the nearest date that still
  // sends the rooms to cleaning.
  setToday(kArrival + 3);
  ASSERT_TRUE(keepMembersInStep(t, host));
  for (uint32_t room : {15u, 16u, 14u, 12u}) {
    t.CHAMBRES.rec.NUM_CHAMBRE = room;
    ASSERT_TRUE(t.CHAMBRES.get(t.CHAMBRES.KeyNUM_CHAMBRE));
    // 2 is a room to be cleaned. Room 12 is the principal's own, and this step leaves it at 0.
    EXPECT_EQ(t.CHAMBRES.rec.DISPO_CHAMBRE, room == 12 ? 0 : 2) << room;
  }
}

}  // namespace
