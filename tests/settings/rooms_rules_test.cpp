// The rooms rules: creation by ranges, the out-of-service switch, and the rebuild of the rooms
// file, alone and while another workstation (a real process) holds it open.

#include <gtest/gtest.h>

#include <vector>

#include "data/table_managers.h"
#include "planning/hotel_fixture.h"
#include "platform/core/errors.h"
#include "settings/rules/rooms.h"
#include "station.h"

namespace settings {
namespace {

using planning::testing::FixtureHotel;
using testing::Station;

// Checks the rooms rules by reading the whole rooms file back after each call, in record order and
// with the record positions. Creation is tested on single numbers and ranges, with taken numbers
// reported and a cancel that leaves nothing behind. The rebuild goes through the work copy CHCOPY
// and needs both files to itself, so the last tests have a separate process hold one of them open
// and expect a refusal that names it. Tests that need a particular room put its number in the
// shared record buffer and read it by key, since walks and creations reuse that buffer.
struct NoReports : platform::tables::ErrorSink {
  void fileError(int, std::string_view) override {}
};

struct Rooms : ::testing::Test {
  FixtureHotel hotel{"rooms_rules"};
  NoReports sink;
  data::TableManagers managers{hotel.t(), &sink};
  data::Tables& t = hotel.t();

  void SetUp() override {
    managers.init();
    ASSERT_TRUE(t.CHAMBRES.open());
    ASSERT_TRUE(t.CHCOPY.open());
  }
  void TearDown() override {
    hotel.closeAll();
    managers.kill();
  }

  // (position, number, label, icon1) of every room in record order.
  struct Row {
    long long position;
    uint32_t number;
    std::string label, icon1, icon2;
    // Comparing every field, the position included, lets a test show that a refused or stopped
    // rebuild moved no record.
    bool operator==(const Row&) const = default;
  };
  std::vector<Row> rows() {
    std::vector<Row> out;
    // The walk restarts from the beginning whatever record was current, and it overwrites the
    // table's record buffer.
    t.CHAMBRES.setStart(-1);
    while (t.CHAMBRES.next())
      out.push_back({t.CHAMBRES.position(), t.CHAMBRES.rec.NUM_CHAMBRE, t.CHAMBRES.rec.AFF_CHAMBRE.str(),
                     t.CHAMBRES.rec.ICONE1.str(), t.CHAMBRES.rec.ICONE2.str()});
    return out;
  }
  std::vector<uint32_t> numbers() {
    std::vector<uint32_t> out;
    for (const auto& r : rows()) out.push_back(r.number);
    return out;
  }
  RebuildResult rebuild() { return rebuildRooms(*managers.files(t.CHAMBRES), *managers.files(t.CHCOPY)); }
};

TEST_F(Rooms, RangesCreateTheirRoomsAndReportEachNumberTaken) {
  struct Case {
    uint32_t from, to;
    std::vector<uint32_t> existing, expected, failed;
  };
  // An end of 0 asks for one room. With 6 already there, 5 to 8 gives the record order 6, 5, 7, 8,
  // since the new rooms are added behind the old one, and 6 is reported. An end equal to or below
  // the start, or a start of 0, creates nothing and reports nothing.
  const Case cases[] = {
      {5, 0, {}, {5}, {}}, {5, 8, {6}, {6, 5, 7, 8}, {6}}, {5, 5, {}, {}, {}}, {8, 5, {}, {}, {}},
      {0, 9, {}, {}, {}},  {5, 0, {5}, {5}, {5}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.from) + " to " + std::to_string(c.to));
    // The shared openings are given up before the file is emptied, which needs it exclusively.
    t.CHCOPY.close();
    t.CHAMBRES.close();
    ASSERT_TRUE(managers.files(t.CHAMBRES)->emptyExclusive());
    // The type "EX" tells the rooms that were there from the created ones, which are "DBL".
    for (uint32_t n : c.existing) hotel.addRoom(n, "EX");
    std::vector<uint32_t> failed;
    std::vector<bool> alone;
    const int created = createRooms(t.CHAMBRES, c.from, c.to, NewRoom{"DBL", 0, "nord.ico ", ""},
                                    [&](uint32_t n, bool a) { failed.push_back(n), alone.push_back(a); });
    EXPECT_EQ(numbers(), c.expected);
    EXPECT_EQ(failed, c.failed);
    // For 5 to 8 with 6 taken this is 4 expected less 1 existing, so 3 created.
    EXPECT_EQ(created, static_cast<int>(c.expected.size() - c.existing.size()));
    // The flag given with a refused number says whether that room was asked for alone: true for 5
    // to 0, false for 5 to 8.
    for (bool a : alone) EXPECT_EQ(a, c.to == 0);
  }
  // A created room: its number as label, the current type, clean, the default icons trimmed.
  t.CHAMBRES.rec.NUM_CHAMBRE = 5;
  // The file still holds the last case, where room 5 existed and its creation was refused, so its
  // type shows that nothing was overwritten.
  ASSERT_TRUE(t.CHAMBRES.get(t.CHAMBRES.key("KeyNUM_CHAMBRE")));
  EXPECT_EQ(t.CHAMBRES.rec.TYPE_CHAMBRE.str(), "EX");  // the room that was there
  t.CHAMBRES.rec.NUM_CHAMBRE = 7;
  t.CHAMBRES.rec.POSTE = "105";  // the current room's extension is not copied
  // The failure callback is optional; a null one is accepted.
  createRooms(t.CHAMBRES, 7, 0, NewRoom{"DBL", 0, "nord.ico ", ""}, nullptr);
  t.CHAMBRES.rec.NUM_CHAMBRE = 7;
  ASSERT_TRUE(t.CHAMBRES.get(t.CHAMBRES.key("KeyNUM_CHAMBRE")));
  EXPECT_EQ(t.CHAMBRES.rec.AFF_CHAMBRE.str(), "7");
  EXPECT_EQ(t.CHAMBRES.rec.TYPE_CHAMBRE.str(), "DBL");
  EXPECT_EQ(t.CHAMBRES.rec.ICONE1.str(), "nord.ico");
  EXPECT_EQ(t.CHAMBRES.rec.DISPO_CHAMBRE.v, 0);
  EXPECT_EQ(t.CHAMBRES.rec.POSTE.str(), "");
}

TEST_F(Rooms, ARangeIsCountedOrRefusedWithItsReason) {
  struct Case {
    uint32_t from, to, count;
    const char* says;  // part of the refusal, empty when accepted
  };
  // Both ends count: 101 to 104004 is 104004 - 101 + 1 = 103904 rooms. A refused range has a count
  // of 0 and a text that gives the reason.
  const Case cases[] = {{5, 0, 1, ""},          {5, 8, 4, ""},        {101, 104004, 103904, ""},
                        {0, 9, 0, "première"}, {5, 5, 0, "(5)"},     {8, 5, 0, "n° de fin (5)"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.from) + " to " + std::to_string(c.to));
    const RoomRange r = roomRange(c.from, c.to);
    EXPECT_EQ(r.count, c.count);
    if (*c.says) EXPECT_NE(r.refusal.find(c.says), std::string::npos) << r.refusal;
    else EXPECT_EQ(r.refusal, "");
  }
}

TEST_F(Rooms, ACancelledCreationWritesNoRoomAndACompletedOneListsTheNumbersTaken) {
  hotel.addRoom(12, "EX");
  hotel.addRoom(14, "EX");
  long steps = 0;
  const RoomsCreated stopped =
      createRoomRange(t.CHAMBRES, 10, 30, NewRoom{"DBL", 0, "", ""}, [&](long done, long total) {
        EXPECT_EQ(total, 21);
        ++steps;
        // The fifth call answers false (5 < 5), which stops the creation, so exactly five steps
        // are counted.
        return done < 5;
      });
  EXPECT_TRUE(stopped.cancelled);
  EXPECT_EQ(steps, 5);
  // Numbers 10 and 11 were free and came before the stop, yet neither is on file: a cancel leaves
  // no partial range.
  EXPECT_EQ(numbers(), (std::vector<uint32_t>{12, 14}));
  const RoomsCreated done = createRoomRange(t.CHAMBRES, 10, 30, NewRoom{"DBL", 0, "", ""});
  EXPECT_FALSE(done.cancelled);
  // The range 10 to 30 holds 21 numbers and two are taken, which leaves 19. Taken numbers do not
  // stop the rest.
  EXPECT_EQ(done.created, 19);
  EXPECT_EQ(done.taken, (std::vector<uint32_t>{12, 14}));
  EXPECT_EQ(numbers().size(), 21u);
  EXPECT_EQ(takenNumbersMessage(done.taken, false), "ERREUR LORS DE LA CREATION DE LA CHAMBRE n° 12, 14");
  // A long list is shortened: the message names the first 20 of the 25 numbers and counts the
  // other 5.
  std::vector<uint32_t> many(25);
  for (uint32_t i = 0; i < 25; ++i) many[i] = i + 1;
  EXPECT_NE(takenNumbersMessage(many, false).find("20 et 5 autres"), std::string::npos);
}

TEST_F(Rooms, OutOfServiceAndBackToClean) {
  hotel.addRoom(3, "DBL", 2);
  hotel.addRoom(4, "DBL", 0);
  // Reads the room again by its key, so the state checked is the one on file and not what the
  // switch left in the buffer.
  auto state = [&](uint32_t n) {
    t.CHAMBRES.rec.NUM_CHAMBRE = n;
    t.CHAMBRES.get(t.CHAMBRES.key("KeyNUM_CHAMBRE"));
    return static_cast<int>(t.CHAMBRES.rec.DISPO_CHAMBRE.v);
  };
  // Room 3 starts at state 2. The first switch gives 1 and the second gives 0, so the state before
  // the switch is not restored.
  ASSERT_TRUE(toggleOutOfService(t.CHAMBRES, 3));
  EXPECT_EQ(state(3), 1);
  ASSERT_TRUE(toggleOutOfService(t.CHAMBRES, 3));
  EXPECT_EQ(state(3), 0);  // clean, not to be cleaned
  ASSERT_TRUE(toggleOutOfService(t.CHAMBRES, 4));
  EXPECT_EQ(state(4), 1);
  EXPECT_FALSE(toggleOutOfService(t.CHAMBRES, 99));
}

TEST_F(Rooms, RebuildLeavesNoGapAndKeepsTheRecordOrder) {
  createRooms(t.CHAMBRES, 1, 10, NewRoom{"DBL", 0, "", "vue.ico"}, nullptr);
  t.CHAMBRES.rec.NUM_CHAMBRE = 4;
  ASSERT_TRUE(t.CHAMBRES.get(t.CHAMBRES.key("KeyNUM_CHAMBRE")));
  ASSERT_TRUE(t.CHAMBRES.remove());
  hotel.addRoom(20, "SGL");
  // Room 15 is added after room 20, so a rebuild that sorted by number would give a different
  // order from the one expected.
  hotel.addRoom(15, "SGL", 1, "Suite", "sud.ico");
  RebuildResult r = rebuild();
  ASSERT_TRUE(r.done) << r.error;
  const auto after = rows();
  // Ten rooms less the removed 4, plus 20 and 15, make eleven.
  ASSERT_EQ(after.size(), 11u);
  const std::vector<uint32_t> order{1, 2, 3, 5, 6, 7, 8, 9, 10, 20, 15};
  for (size_t i = 0; i < after.size(); ++i) {
    EXPECT_EQ(after[i].position, static_cast<long long>(i + 1));
    EXPECT_EQ(after[i].number, order[i]);
  }
  EXPECT_EQ(after[0].icon1, kNoIcon);  // a room without an icon
  EXPECT_EQ(after[0].icon2, "vue.ico");
  EXPECT_EQ(after[10], (Row{11, 15, "Suite", "sud.ico", kNoIcon}));
  // Both files stay open shared, usable at once.
  EXPECT_FALSE(t.CHAMBRES.isExclusive());
  EXPECT_FALSE(t.CHCOPY.isExclusive());
  hotel.addRoom(30, "SGL");
  EXPECT_EQ(rows().size(), 12u);
}

// A rebuild stopped at any step, in the copy or in the refill, leaves every room where it was.
TEST_F(Rooms, ARebuildStoppedOnTheWayChangesNothing) {
  createRooms(t.CHAMBRES, 1, 6, NewRoom{"DBL", 0, "", ""}, nullptr);
  t.CHAMBRES.rec.NUM_CHAMBRE = 2;
  ASSERT_TRUE(t.CHAMBRES.get(t.CHAMBRES.key("KeyNUM_CHAMBRE")));
  ASSERT_TRUE(t.CHAMBRES.remove());
  const auto before = rows();
  for (long stopAt : {3L, 8L}) {  // in the copy, then in the refill (5 rooms: 10 steps)
    SCOPED_TRACE(stopAt);
    long total = 0;
    const RebuildResult r = rebuildRooms(*managers.files(t.CHAMBRES), *managers.files(t.CHCOPY),
                                         [&](long done, long all) {
                                           total = all;
                                           // Step 3 is in the copy of the five rooms and step 8 is
                                           // the third of the refill, when the rooms file itself
                                           // is being rewritten.
                                           return done < stopAt;
                                         });
    EXPECT_FALSE(r.done);
    EXPECT_TRUE(r.cancelled);
    EXPECT_EQ(total, 10);
    // The positions must match too, so even the gap left by room 2 is still there.
    EXPECT_EQ(rows(), before);
  }
  EXPECT_TRUE(rebuild().done);
  EXPECT_EQ(rows().size(), 5u);
}

TEST_F(Rooms, RebuildRefusedWhileAnotherStationHasTheRoomsOpenThenDoneAlone) {
  createRooms(t.CHAMBRES, 1, 6, NewRoom{"DBL", 0, "", ""}, nullptr);
  t.CHAMBRES.rec.NUM_CHAMBRE = 2;
  ASSERT_TRUE(t.CHAMBRES.get(t.CHAMBRES.key("KeyNUM_CHAMBRE")));
  ASSERT_TRUE(t.CHAMBRES.remove());
  const auto before = rows();
  {
    Station other(hotel.dir().string());
    // The other process must have the file open before the rebuild is tried; without this wait the
    // rebuild could win the race and succeed.
    ASSERT_TRUE(other.ready());
    RebuildResult r = rebuild();
    EXPECT_FALSE(r.done);
    EXPECT_EQ(r.busyFile, "CHAMBRES");
    // Nothing lost, nothing moved, and the file still in use on this workstation.
    EXPECT_EQ(rows(), before);
    EXPECT_TRUE(t.CHAMBRES.isOpen());
    // Adding and removing room 40 shows that the file can still be written after the refusal, and
    // leaves the room list as it was.
    hotel.addRoom(40, "SGL");
    t.CHAMBRES.rec.NUM_CHAMBRE = 40;
    ASSERT_TRUE(t.CHAMBRES.get(t.CHAMBRES.key("KeyNUM_CHAMBRE")));
    ASSERT_TRUE(t.CHAMBRES.remove());
    other.release();
  }
  RebuildResult r = rebuild();
  ASSERT_TRUE(r.done) << r.error;
  EXPECT_EQ(numbers(), (std::vector<uint32_t>{1, 3, 4, 5, 6}));
  // Five rooms end at position 5, so the places of rooms 2 and 40 are gone.
  EXPECT_EQ(rows().back().position, 5);
}

TEST_F(Rooms, RebuildRefusedWhileAnotherStationHasTheWorkCopyOpen) {
  // Workstations started from one folder share their work copy.
  createRooms(t.CHAMBRES, 1, 3, NewRoom{"DBL", 0, "", ""}, nullptr);
  const auto before = rows();
  Station other(hotel.dir().string(), "CHCOPY");
  ASSERT_TRUE(other.ready());
  RebuildResult r = rebuild();
  EXPECT_FALSE(r.done);
  EXPECT_EQ(r.busyFile, "CHCOPY");
  EXPECT_EQ(rows(), before);
  // The refusal came from the work copy, but the rooms file must not stay exclusive either, or
  // other workstations would be shut out of it.
  EXPECT_FALSE(t.CHAMBRES.isExclusive());
}

}  // namespace
}  // namespace settings
