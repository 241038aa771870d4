// The overbooking rule, the room-free test and the busy-room marking over a small hotel.

#include "reservation/availability/availability_rules.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <memory>
#include <string>
#include <vector>

#include "planning/hotel_fixture.h"
#include "platform/core/errors.h"
#include "platform/tables/file_registry.h"

using namespace reservation::availability;
using planning::testing::FixtureHotel;
using platform::core::dayNumber;
using Stay = FixtureHotel::Stay;

namespace {

const DayNumber kD = dayNumber(2024, 6, 10);  // the tested stay's arrival

struct RecordingHost : AvailabilityHost {
  std::vector<std::string> messages;
  void warn(std::string_view text) override { messages.emplace_back(text); }
};

struct Hotel : ::testing::Test {
  FixtureHotel h{"availability"};
  RecordingHost host;
  void SetUp() override {
    h.openGridTables();
    h.addType("DBL");
    h.addType("SGL");
    for (uint32_t room : {12u, 14u, 30u}) h.addRoom(room, room == 14 ? "SGL" : "DBL");
  }

  void setLink(uint32_t resa, uint32_t link) {
    auto& r = h.t().RESA;
    r.clearBuffer();
    r.rec.NUM_RESA = resa;
    ASSERT_TRUE(r.get(r.key("KeyNUM_RESA")));
    r.rec.SURBOOK = link;
    ASSERT_TRUE(r.put());
  }
  data::ResaRecord stored(uint32_t resa) {
    auto& r = h.t().RESA3;
    if (!r.isOpen()) {
      EXPECT_TRUE(r.open());
    }
    r.clearBuffer();
    r.rec.NUM_RESA = resa;
    EXPECT_TRUE(r.get(r.key("KeyNUM_RESA"))) << resa;
    return r.rec;
  }
  // Makes the reservation current in RESA's buffer, as the card or the planning holds it.
  void hold(uint32_t resa) {
    auto& r = h.t().RESA;
    r.clearBuffer();
    r.rec.NUM_RESA = resa;
    ASSERT_TRUE(r.get(r.key("KeyNUM_RESA")));
  }
};

// One stay of the case, in room 12 unless told. `link` names another stay of the case by its
// index, kTested for the tested reservation, kNone for none.
constexpr int kNone = -1, kTested = -2;
struct Other {
  int arrival, departure;  // days from kD
  uint8_t state = 1;
  int link = kNone;
  uint32_t room = 12;
};

struct Case {
  const char* name;
  std::vector<Other> others;
  int testedLink = kNone;             // the tested reservation's link before
  uint8_t dispo = 0;                  // room 12's housekeeping state
  uint8_t answer;                     // VERIF_MULTI_SURBOOK
  int linkAfter;                      // the tested reservation's link after
  std::vector<int> othersAfter;       // each other stay's link after
  uint8_t free;                       // VERIF_CHAMBRE_LIBRE of room 12 over the stay
  bool busyInListe, busyInSelection;  // room 12's mark in LISTE_DES_DISPO and SELECTION_CHAMBRE
};

// The tested reservation arrives on kD and leaves on kD + 3; it is stored in room 30 and tested
// in room 12 (a bar dropped there, or a card validated with that room).
const Case kCases[] = {
    {"EmptyRoom", {}, kNone, 0, 1, kNone, {}, 1, false, false},
    {"StayLeavingOnTheArrivalDay", {{-3, 0}}, kNone, 0, 1, kNone, {kNone}, 1, false, false},
    {"StayArrivingOnTheDepartureDay", {{3, 5, 0}}, kNone, 0, 1, kNone, {kNone}, 1, false, false},
    {"BilledAndCancelledStaysOccupyNothing",
     {{0, 3, 3}, {1, 2, 4}},
     kNone,
     0,
     1,
     kNone,
     {kNone, kNone},
     1,
     false,
     false},
    {"OneConfirmedStayIsLinkedBothWays", {{1, 4, 1}}, kNone, 0, 1, 0, {kTested}, 0, true, true},
    {"OneReservedStayIsLinkedBothWays", {{-2, 1, 0}}, kNone, 0, 1, 0, {kTested}, 0, true, true},
    {"LongConfirmedStayArrived90DaysBefore", {{-90, 2, 1}}, kNone, 0, 1, 0, {kTested}, 0, true, true},
    {"LongStayInHouseSince90DaysBefore", {{-90, 10, 2}}, kNone, 0, 0, kNone, {kNone}, 0, true, true},
    {"LongStayLeavingTwoMonthsAfter", {{-90, 60, 1}}, kNone, 0, 1, 0, {kTested}, 0, true, true},
    {"OneStayInHouse", {{-1, 1, 2}}, kNone, 0, 0, kNone, {kNone}, 0, true, true},
    {"TwoOverlappingStays", {{0, 1, 0}, {2, 4, 1}}, kNone, 0, 0, kNone, {kNone, kNone}, 0, true, true},
    // B overlaps and leaves after the departure day; C arrives after it but before B leaves.
    {"ChainOfTwoStays", {{1, 5, 1}, {4, 6, 0}}, kNone, 0, 0, kNone, {kNone, kNone}, 0, true, true},
    {"StayAfterTheChainDoesNotCount",
     {{1, 5, 1}, {5, 8, 0}},
     kNone,
     0,
     1,
     0,
     {kTested, kNone},
     0,
     true,
     true},
    // A pair linked by an earlier validation validates again and stays linked.
    {"PartnerAlreadyLinkedToTheTestedOne", {{1, 4, 1, kTested}}, 0, 0, 1, 0, {kTested}, 0, true, true},
    {"PartnerLinkedOneWayToTheTestedOne", {{1, 4, 1, kTested}}, kNone, 0, 1, 0, {kTested}, 0, true, true},
    // The one overlapping stay overbooks a third reservation (in room 14): refused, untouched.
    {"PartnerLinkedToAThirdReservation",
     {{1, 4, 1, 1}, {1, 4, 1, 0, 14}},
     kNone,
     0,
     0,
     kNone,
     {1, 0},
     0,
     true,
     true},
    // Moved where it overlaps nothing: unlinked, and so is its former partner (in room 30).
    {"LinkedStayMovedToAFreeRoom", {{0, 3, 1, kTested, 30}}, 0, 0, 1, kNone, {kNone}, 1, false, false},
    // Moved onto another stay: linked with it, and the former partner (in room 30) unlinked.
    {"LinkedStayMovedOntoAnotherStay",
     {{0, 3, 1, kTested, 30}, {1, 4, 0}},
     0,
     0,
     1,
     1,
     {kNone, kTested},
     0,
     true,
     true},
    // A former partner that now names another reservation keeps that link.
    {"FormerPartnerLinkedElsewhereKeepsItsLink",
     {{0, 3, 1, 1, 30}, {0, 3, 0, 0, 14}},
     0,
     0,
     1,
     kNone,
     {1, 0},
     1,
     false,
     false},
    {"RoomToBeCleaned", {}, kNone, 2, 1, kNone, {}, 1, false, true},
    {"RoomOutOfService", {}, kNone, 1, 1, kNone, {}, 1, true, true},
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class Rules : public Hotel, public ::testing::WithParamInterface<Case> {};

TEST_P(Rules, OverbookingRoomFreeAndMarks) {
  const Case& c = GetParam();
  if (c.dispo != 0) {
    auto& cha = h.t().CHAMBRES;
    cha.clearBuffer();
    cha.rec.NUM_CHAMBRE = 12;
    ASSERT_TRUE(cha.get(cha.key("KeyNUM_CHAMBRE")));
    cha.rec.DISPO_CHAMBRE = c.dispo;
    ASSERT_TRUE(cha.put());
  }
  const uint32_t tested = h.addStay(Stay{.room = 30, .arrival = kD, .departure = kD + 3, .state = 1});
  std::vector<uint32_t> numbers;
  for (const Other& o : c.others)
    numbers.push_back(h.addStay(
        Stay{.room = o.room, .arrival = kD + o.arrival, .departure = kD + o.departure, .state = o.state}));
  auto number = [&](int link) -> uint32_t {
    return link == kNone ? 0 : link == kTested ? tested : numbers[static_cast<size_t>(link)];
  };
  for (size_t i = 0; i < c.others.size(); ++i)
    if (c.others[i].link != kNone) setLink(numbers[i], number(c.others[i].link));
  if (c.testedLink != kNone) setLink(tested, number(c.testedLink));

  // The pickers and the room-free test first, before the rule moves the reservation.
  RoomMarks liste, selection;
  ASSERT_TRUE(MARQUE_CHAMBRES_OCCUPEES(h.t(), host, Picker::ListeDesDispo, kD, kD + 3, liste));
  ASSERT_TRUE(MARQUE_CHAMBRES_OCCUPEES(h.t(), host, Picker::SelectionChambre, kD, kD + 3, selection));
  EXPECT_EQ(liste.busy(12), c.busyInListe);
  EXPECT_EQ(selection.busy(12), c.busyInSelection);
  EXPECT_EQ(VERIF_CHAMBRE_LIBRE(h.t(), kD - kSearchStartOffset, kD + 3, 12, tested), c.free);

  hold(tested);
  h.t().RESA.rec.NUM_CHAMBRE = 12;
  EXPECT_EQ(VERIF_MULTI_SURBOOK(h.t(), host, kD - kSearchStartOffset, kD + 3, 12, tested), c.answer);
  if (c.answer == 1) {
    EXPECT_TRUE(host.messages.empty());
    EXPECT_EQ(stored(tested).NUM_CHAMBRE, 12u);  // RESA written back
  } else {
    EXPECT_EQ(host.messages, std::vector<std::string>{std::string(kMultiOverbookingRefused)});
    EXPECT_EQ(stored(tested).NUM_CHAMBRE, 30u);  // nothing written
  }
  EXPECT_EQ(h.t().RESA.rec.SURBOOK, number(c.linkAfter));
  EXPECT_EQ(stored(tested).SURBOOK, number(c.linkAfter));
  for (size_t i = 0; i < c.others.size(); ++i)
    EXPECT_EQ(stored(numbers[i]).SURBOOK, number(c.othersAfter[i])) << "stay " << i;
}

INSTANTIATE_TEST_SUITE_P(Cases, Rules, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& i) { return std::string(i.param.name); });

// A reservation that cannot be written back (it was never stored) is refused with the table's
// error and links nothing: the partner keeps no half of a pair.
TEST_F(Hotel, OverbookingThatCannotWriteTheReservationLinksNothing) {
  const uint32_t partner = h.addStay(Stay{.room = 12, .arrival = kD, .departure = kD + 2, .state = 1});
  auto& r = h.t().RESA;
  r.clearBuffer();
  r.rec.NUM_RESA = 77;
  ASSERT_FALSE(r.get(r.key("KeyNUM_RESA")));  // no current record
  r.rec.NUM_CHAMBRE = 12;
  r.rec.DATE_DEBUT = kD;
  r.rec.DATE_FIN = kD + 3;
  EXPECT_EQ(VERIF_MULTI_SURBOOK(h.t(), host, kD - kSearchStartOffset, kD + 3, 12, 77), 0);
  ASSERT_EQ(host.messages.size(), 1u);
  EXPECT_NE(host.messages[0], kMultiOverbookingRefused);
  EXPECT_EQ(stored(partner).SURBOOK, 0u);
  EXPECT_EQ(r.rec.SURBOOK, 0u);
}

// The marks of several rooms, the group pickers' principal, and the rooms file left unwritten.
TEST_F(Hotel, MarksAreKeptByThePickerAndTheGroupsPrincipalKeepsItsRoom) {
  h.addRoom(16, "DBL");
  h.addStay(Stay{.room = 14, .arrival = kD - 200, .departure = kD + 100, .state = 2});  // a long let
  h.addStay(Stay{.room = 16, .arrival = kD + 2, .departure = kD + 9, .state = 0});
  const uint32_t principal =
      h.addStay(Stay{.room = 30, .arrival = kD + 40, .departure = kD + 45, .state = 1});
  h.addStay(Stay{.room = 0, .arrival = kD, .departure = kD + 1, .state = 2});  // a counter sale

  RoomMarks marks;
  ASSERT_TRUE(MARQUE_CHAMBRES_OCCUPEES(h.t(), host, Picker::ListeDesDispo, kD, kD + 3, marks));
  EXPECT_EQ(marks.freeRooms(), (std::vector<uint32_t>{12, 30}));
  EXPECT_TRUE(marks.busy(99));  // a room the marking never saw is not offered

  ASSERT_TRUE(MARQUE_CHAMBRES_OCCUPEES(h.t(), host, Picker::Affectation, kD, kD + 3, marks, principal));
  EXPECT_EQ(marks.freeRooms(), (std::vector<uint32_t>{12}));
  ASSERT_TRUE(
      MARQUE_CHAMBRES_OCCUPEES(h.t(), host, Picker::AffectationDirecte, kD + 9, kD + 12, marks, principal));
  EXPECT_EQ(marks.freeRooms(), (std::vector<uint32_t>{12, 16}));
  EXPECT_TRUE(host.messages.empty());

  // Nothing of it reached the shared rooms file.
  auto& cha = h.t().CHAMBRES;
  ASSERT_TRUE(cha.setStart(cha.key("KeyNUM_CHAMBRE")));
  while (cha.next()) EXPECT_EQ(cha.rec.AFFICHE, 0) << cha.rec.NUM_CHAMBRE;
}

// Another workstation on the hotel's folder: its own files and buffers.
struct Station {
  std::unique_ptr<platform::tables::FileRegistry> files;
  std::unique_ptr<data::Tables> t;
  explicit Station(const FixtureHotel& h) {
    platform::tables::FileRegistryOptions o;
    o.baseFolder = h.dir().string();
    o.kdfCost = 0;
    files = std::make_unique<platform::tables::FileRegistry>(o);
    files->setOwnerPassword("fixture owner password");
    t = std::make_unique<data::Tables>(*files);
    t->setFileNames(data::buildFileNames(data::TableFolders{h.folderText(), h.folderText(), h.folderText()},
                                         h.dir().string()));
  }
  // Holds the reservation in RESA's buffer, moved to room 12 as the card or the planning holds
  // it; false when it cannot.
  bool hold(uint32_t resa) {
    auto& r = t->RESA;
    if (!r.open()) return false;
    r.clearBuffer();
    r.rec.NUM_RESA = resa;
    if (!r.get(r.key("KeyNUM_RESA"))) return false;
    r.rec.NUM_CHAMBRE = 12;
    return true;
  }
  int validate() {
    RecordingHost host;
    auto& r = t->RESA.rec;
    return VERIF_MULTI_SURBOOK(*t, host, r.DATE_DEBUT - kSearchStartOffset, r.DATE_FIN, 12, r.NUM_RESA);
  }
};

// Two workstations validating two reservations into one room at the same moment, both over a
// confirmed stay there: one is linked with it, the other is refused; the stay never ends up
// named by two reservations.
TEST_F(Hotel, TwoStationsOverbookingOneRoomAtOnceLinkOnlyOne) {
  for (int round = 0; round < 10; ++round) {
    const DayNumber d = kD + 10 * round;
    const uint32_t stay = h.addStay(Stay{.room = 12, .arrival = d, .departure = d + 3, .state = 1});
    const uint32_t mine = h.addStay(Stay{.room = 30, .arrival = d + 1, .departure = d + 2});
    const uint32_t theirs = h.addStay(Stay{.room = 14, .arrival = d + 1, .departure = d + 2});
    h.closeAll();
    // Both stations hold their reservation, then validate at the same moment.
    int ready[2], go[2];
    ASSERT_EQ(pipe(ready), 0);
    ASSERT_EQ(pipe(go), 0);
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      Station other(h);
      const bool held = other.hold(theirs);
      char c = 'r';
      if (write(ready[1], &c, 1) != 1 || read(go[0], &c, 1) != 1 || !held) _exit(3);
      _exit(other.validate());
    }
    Station here(h);
    ASSERT_TRUE(here.hold(mine));
    char c;
    ASSERT_EQ(read(ready[0], &c, 1), 1);
    ASSERT_EQ(write(go[1], "g", 1), 1);
    const int a = here.validate();
    for (int fd : {ready[0], ready[1], go[0], go[1]}) close(fd);
    here.t->RESA.close();
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status));
    const int b = WEXITSTATUS(status);
    ASSERT_LE(a, 1);
    ASSERT_LE(b, 1);
    EXPECT_EQ(a + b, 1) << "round " << round;

    h.openGridTables();
    const uint32_t winner = a == 1 ? mine : theirs, loser = a == 1 ? theirs : mine;
    EXPECT_EQ(stored(stay).SURBOOK, winner);
    EXPECT_EQ(stored(winner).SURBOOK, stay);
    EXPECT_EQ(stored(winner).NUM_CHAMBRE, 12u);
    EXPECT_EQ(stored(loser).SURBOOK, 0u);
    EXPECT_NE(stored(loser).NUM_CHAMBRE, 12u);
  }
}

// A marking that cannot read the reservations offers no room and says why.
TEST_F(Hotel, MarkingThatCannotReadTheReservationsOffersNoRoom) {
  h.t().RESA2.setFileName((h.dir() / "absent" / "RESA.tps").string());
  RoomMarks marks;
  EXPECT_FALSE(MARQUE_CHAMBRES_OCCUPEES(h.t(), host, Picker::ListeDesDispo, kD, kD + 3, marks));
  EXPECT_TRUE(marks.freeRooms().empty());
  EXPECT_TRUE(marks.busy(12));
  ASSERT_EQ(host.messages.size(), 1u);
  EXPECT_FALSE(host.messages[0].empty());
  EXPECT_FALSE(h.t().CHAMBRES2.isOpen());  // closed again
}

}  // namespace
