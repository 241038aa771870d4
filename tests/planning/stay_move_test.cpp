// Moving a stay to another room: the drop's rows, the overbooking rule's answer, the group's
// lines that follow, and a process killed in the middle of a move.

#include "planning/stay_move.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <map>

#include "data/tables.h"
#include "planning/hotel_fixture.h"
#include "reservation/availability/availability_rules.h"

using namespace planning;
using planning::testing::FixtureHotel;
using platform::core::dayNumber;
using Stay = FixtureHotel::Stay;

namespace {

const DayNumber kDay = dayNumber(2009, 3, 10);

struct RecordingHost : MoveHost {
  std::vector<std::string> said;  // messages, and "beep"
  void warn(std::string_view text) override { said.emplace_back(text); }
  void beep() override { said.emplace_back("beep"); }
};

struct Hotel {
  FixtureHotel h;
  explicit Hotel(const std::string& name) : h(name) {
    h.openGridTables();
    h.addType("DBL");
    h.addType("STE");
    for (uint32_t room : {101u, 102u, 103u, 104u}) h.addRoom(room, "DBL");
    h.addRoom(105, "DBL", 1);  // out of service
    h.addRoom(201, "STE", 2);  // to be cleaned
  }
  data::Tables& t() { return h.t(); }
  uint32_t roomOf(uint32_t resa) {
    t().RESA.clearBuffer();
    t().RESA.rec.NUM_RESA = resa;
    EXPECT_TRUE(t().RESA.get(t().RESA.KeyNUM_RESA));
    return t().RESA.rec.NUM_CHAMBRE;
  }
  uint32_t linkOf(uint32_t resa) {
    roomOf(resa);
    return t().RESA.rec.SURBOOK;
  }
  // The rooms of the charge lines of `resa`, by day.
  std::map<DayNumber, uint32_t> chargeRooms(uint32_t resa) {
    std::map<DayNumber, uint32_t> out;
    auto& pre = t().PRESTATIONS;
    pre.clearBuffer();
    pre.rec.NUM_RESA = resa;
    pre.set(pre.KeyRESA);
    while (pre.next() && pre.rec.NUM_RESA == resa) out[pre.rec.DATE] = pre.rec.NUM_CHAMBRE;
    return out;
  }
  // The rooms of the rooming list of `head` with their types.
  std::map<uint32_t, std::string> rooming(uint32_t head) {
    std::map<uint32_t, std::string> out;
    auto& roo = t().ROOMING;
    roo.clearBuffer();
    roo.rec.NUM_RESA = head;
    roo.set(roo.KeyNUM_RESA);
    while (roo.next() && roo.rec.NUM_RESA == head) out[roo.rec.NUM_CHAMBRE] = roo.rec.TYPE_CHAMBRE.str();
    return out;
  }
  void setType(uint32_t resa, const std::string& type) {
    roomOf(resa);
    t().RESA.rec.TYPE_CHAMBRE = type;
    ASSERT_TRUE(t().RESA.put());
  }
};

std::vector<DropRow> rows(std::initializer_list<std::pair<uint32_t, uint8_t>> rooms) {
  std::vector<DropRow> out;
  int r = 0;
  for (auto [room, dispo] : rooms) out.push_back({++r, room, dispo});
  return out;
}

}  // namespace

TEST(StayMove, OnlyStaysNotYetArrivedArePickedUp) {
  Hotel x("pickup");
  std::vector<std::pair<uint8_t, PickUp>> cases = {{0, PickUp::Movable},
                                                   {1, PickUp::Movable},
                                                   {2, PickUp::Settled},
                                                   {3, PickUp::Settled},
                                                   {4, PickUp::Settled}};
  for (auto [state, expected] : cases) {
    const uint32_t n = x.h.addStay(
        {.room = 101, .arrival = kDay + 10 * state, .departure = kDay + 10 * state + 2, .state = state});
    EXPECT_EQ(canPickUp(x.t(), n), expected) << int(state);
  }
  EXPECT_EQ(canPickUp(x.t(), 999), PickUp::Missing);
}

TEST(StayMove, TheRowsUnderTheCopyAreThoseTheGridShows) {
  Hotel x("rows");
  const LayoutConstants& k = layoutConstants(PlanningLayout::Planning1024);
  GridState s;
  // Check points 29, 47, 65, ...: a full-height copy whose top lies on one covers two.
  auto rooms = [&](int top) {
    std::vector<uint32_t> out;
    for (const DropRow& r : rowsUnderCopy(x.t(), k, s, top, k.rowPitch)) out.push_back(r.room);
    return out;
  };
  EXPECT_EQ(rooms(47), (std::vector<uint32_t>{102, 103}));
  EXPECT_EQ(rooms(48), (std::vector<uint32_t>{103}));
  EXPECT_EQ(rooms(11), (std::vector<uint32_t>{101}));
  EXPECT_TRUE(rooms(10).empty());   // above the first check point
  EXPECT_TRUE(rooms(400).empty());  // below the last room
  // From the row offset, and with the filter's type alone.
  s.roomOffset = 2;
  EXPECT_EQ(rooms(11), (std::vector<uint32_t>{103}));
  s.roomOffset = 0;
  s.filterCode = "STE";
  auto under = rowsUnderCopy(x.t(), k, s, 29, 18);
  ASSERT_EQ(under.size(), 1u);
  EXPECT_EQ(under[0].room, 201u);
  EXPECT_EQ(under[0].housekeeping, 2);
}

TEST(StayMove, TheDropTriesTheRowsFromTheTopUntilOneTakesTheStay) {
  struct Case {
    const char* what;
    std::vector<DropRow> rows;
    bool moved;
    uint32_t room;
    std::vector<std::string> said;
  };
  const std::string refused(reservation::availability::kMultiOverbookingRefused);
  const std::vector<Case> cases = {
      {"a free room", rows({{102, 0}}), true, 102, {}},
      {"a room to be cleaned takes it", rows({{201, 2}}), true, 201, {}},
      {"out of service, then free", rows({{105, 1}, {102, 0}}), true, 102, {"beep"}},
      {"two live stays overlap", rows({{103, 0}}), false, 101, {refused, "beep"}},
      {"the overlapping stay is in house", rows({{104, 0}}), false, 101, {refused, "beep"}},
      {"refused, then free", rows({{103, 0}, {102, 0}}), true, 102, {refused, "beep"}},
      {"no row", {}, false, 101, {}},
  };
  for (const Case& c : cases) {
    Hotel x(std::string("drop"));
    const uint32_t carried = x.h.addStay({.room = 101, .arrival = kDay, .departure = kDay + 3, .state = 1});
    x.h.addStay({.room = 103, .arrival = kDay - 1, .departure = kDay + 1, .state = 0});
    x.h.addStay({.room = 103, .arrival = kDay + 1, .departure = kDay + 4, .state = 1});
    x.h.addStay({.room = 104, .arrival = kDay + 2, .departure = kDay + 5, .state = 2});
    RecordingHost host;
    const DropOutcome out = dropStay(x.t(), host, carried, c.rows);
    EXPECT_EQ(out.moved, c.moved) << c.what;
    EXPECT_EQ(x.roomOf(carried), c.room) << c.what;
    EXPECT_EQ(x.t().RESA.rec.DATE_DEBUT, kDay) << c.what;
    EXPECT_EQ(x.t().RESA.rec.DATE_FIN, kDay + 3) << c.what;
    EXPECT_EQ(host.said, c.said) << c.what;
  }
}

TEST(StayMove, OneOverlappingStayIsLinkedAndTheOwnRowAlwaysTakesTheStayBack) {
  Hotel x("link");
  const uint32_t carried = x.h.addStay({.room = 101, .arrival = kDay, .departure = kDay + 3, .state = 1});
  const uint32_t other = x.h.addStay({.room = 102, .arrival = kDay + 1, .departure = kDay + 2, .state = 0});
  RecordingHost host;
  DropOutcome out = dropStay(x.t(), host, carried, rows({{102, 0}}));
  EXPECT_TRUE(out.moved);
  EXPECT_EQ(out.oldRoom, 101u);
  EXPECT_EQ(x.roomOf(carried), 102u);
  EXPECT_EQ(x.linkOf(carried), other);
  EXPECT_EQ(x.linkOf(other), carried);
  EXPECT_TRUE(host.said.empty());

  // Back on its own row among two other live stays: the rule refuses and says so, the stay is
  // written back to its own room all the same.
  x.h.addStay({.room = 102, .arrival = kDay + 2, .departure = kDay + 6, .state = 1});
  out = dropStay(x.t(), host, carried, rows({{102, 0}}));
  EXPECT_TRUE(out.moved);
  EXPECT_EQ(x.roomOf(carried), 102u);
  EXPECT_EQ(host.said,
            std::vector<std::string>{std::string(reservation::availability::kMultiOverbookingRefused)});
}

TEST(StayMove, AGroupMemberTakesItsLinesAndTheHeadsLinesOfItsRoomFollow) {
  Hotel x("group");
  const uint32_t head = x.h.addStay({.room = 101, .arrival = kDay, .departure = kDay + 2, .state = 1});
  const uint32_t member =
      x.h.addStay({.room = 102, .arrival = kDay, .departure = kDay + 2, .state = 1, .principal = head});
  x.setType(member, "STE");
  x.h.addRooming(head, 101, "CHEF");
  x.h.addRooming(head, 102, "MEMBRE");
  x.h.addCharge(head, 101, kDay);
  x.h.addCharge(head, 102, kDay + 1);
  x.h.addCharge(member, 102, kDay);
  x.h.addCharge(member, 101, kDay + 1);  // whatever room it held
  const uint32_t plain = x.h.addStay({.room = 103, .arrival = kDay, .departure = kDay + 2, .state = 0});
  x.h.addCharge(plain, 103, kDay);

  RecordingHost host;
  ASSERT_TRUE(dropStay(x.t(), host, member, rows({{104, 0}})).moved);
  EXPECT_EQ(x.roomOf(member), 104u);
  EXPECT_EQ(x.chargeRooms(member), (std::map<DayNumber, uint32_t>{{kDay, 104}, {kDay + 1, 104}}));
  EXPECT_EQ(x.chargeRooms(head), (std::map<DayNumber, uint32_t>{{kDay, 101}, {kDay + 1, 104}}));
  EXPECT_EQ(x.rooming(head), (std::map<uint32_t, std::string>{{101, "DBL"}, {104, "STE"}}));

  // A stay outside any group takes its lines of the old room along.
  ASSERT_TRUE(dropStay(x.t(), host, plain, rows({{102, 0}})).moved);
  EXPECT_EQ(x.chargeRooms(plain), (std::map<DayNumber, uint32_t>{{kDay, 102}}));
  // The head of the group: its own rooming line and its lines keep their rooms.
  ASSERT_TRUE(dropStay(x.t(), host, head, rows({{103, 0}})).moved);
  EXPECT_EQ(x.roomOf(head), 103u);
  EXPECT_EQ(x.chargeRooms(head), (std::map<DayNumber, uint32_t>{{kDay, 101}, {kDay + 1, 104}}));
  EXPECT_EQ(x.rooming(head), (std::map<uint32_t, std::string>{{101, "DBL"}, {104, "STE"}}));
}

// A write refused by the rooming file in the middle of a move (a trigger on its table): the
// reservation and the charge lines already rewritten are rolled back with it, and the user is
// told in French.
TEST(StayMove, AFailedWriteLeavesEverythingAsItWasAndSaysSo) {
  Hotel x("refused");
  const uint32_t head = x.h.addStay({.room = 101, .arrival = kDay, .departure = kDay + 2, .state = 1});
  const uint32_t member =
      x.h.addStay({.room = 102, .arrival = kDay, .departure = kDay + 2, .state = 1, .principal = head});
  x.h.addRooming(head, 102, "MEMBRE");
  x.h.addCharge(head, 102, kDay);
  x.h.addCharge(member, 102, kDay);
  {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(x.h.files().resolve(x.t().ROOMING.fileName()).c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(
                  db, "CREATE TRIGGER refused BEFORE UPDATE ON rec BEGIN SELECT RAISE(ABORT, 'refused'); END",
                  nullptr, nullptr, nullptr),
              SQLITE_OK)
        << sqlite3_errmsg(db);
    sqlite3_close(db);
  }
  RecordingHost host;
  const DropOutcome out = dropStay(x.t(), host, member, rows({{104, 0}}));
  EXPECT_FALSE(out.moved);
  EXPECT_TRUE(out.failed);
  ASSERT_EQ(host.said.size(), 1u);
  EXPECT_EQ(host.said[0].rfind(std::string(kMoveFailed), 0), 0u) << host.said[0];
  EXPECT_EQ(x.roomOf(member), 102u);
  EXPECT_EQ(x.chargeRooms(member), (std::map<DayNumber, uint32_t>{{kDay, 102}}));
  EXPECT_EQ(x.chargeRooms(head), (std::map<DayNumber, uint32_t>{{kDay, 102}}));
  EXPECT_EQ(x.rooming(head).count(102), 1u);
}

// A move run by a process of its own, stopped by SIGKILL at a step of the move: the stay is
// found wholly in its old room; a move run to its end is found wholly in the new one.
TEST(StayMove, AProcessKilledInTheMiddleOfAMoveLeavesTheStayWhollyInOneRoom) {
  struct Case {
    MoveStep killedAt;
    int occurrence;  // the n-th time the step is reached
  };
  for (const Case& c : {Case{MoveStep::ReservationWritten, 1}, Case{MoveStep::ChargeLineWritten, 2},
                        Case{MoveStep::RoomingLineWritten, 1}, Case{MoveStep::BeforeCommit, 1}}) {
    Hotel x("killed");
    const uint32_t head = x.h.addStay({.room = 101, .arrival = kDay, .departure = kDay + 4, .state = 1});
    const uint32_t member =
        x.h.addStay({.room = 102, .arrival = kDay, .departure = kDay + 4, .state = 1, .principal = head});
    x.h.addRooming(head, 102, "MEMBRE");
    for (int d = 0; d < 4; ++d) {
      x.h.addCharge(head, 102, kDay + d);
      x.h.addCharge(member, 102, kDay + d);
    }
    x.h.closeAll();
    int pipeFds[2];
    ASSERT_EQ(pipe(pipeFds), 0);
    const pid_t pid = fork();
    if (pid == 0) {
      // The station that moves the stay: its own files and connections over the folder.
      close(pipeFds[0]);
      platform::tables::FileRegistryOptions o;
      o.baseFolder = x.h.dir().string();
      o.kdfCost = 0;
      platform::tables::FileRegistry files(o);
      files.setOwnerPassword("fixture owner password");
      data::Tables t(files);
      t.setFileNames(
          data::buildFileNames(data::TableFolders{x.h.folderText(), x.h.folderText(), x.h.folderText()},
                               x.h.dir().string()));
      for (platform::tables::Table* table :
           std::initializer_list<platform::tables::Table*>{&t.RESA, &t.ROOMING, &t.PRESTATIONS, &t.CHAMBRES})
        if (!table->open()) _exit(2);
      struct Quiet : MoveHost {
        void warn(std::string_view) override {}
        void beep() override {}
      } host;
      int seen = 0;
      dropStay(t, host, member, rows({{104, 0}}), [&](MoveStep s) {
        if (s != c.killedAt || ++seen != c.occurrence) return;
        if (write(pipeFds[1], "k", 1) != 1) _exit(3);
        for (;;) pause();
      });
      _exit(0);
    }
    close(pipeFds[1]);
    char ch = 0;
    ASSERT_EQ(read(pipeFds[0], &ch, 1), 1);
    close(pipeFds[0]);
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);

    x.h.openGridTables();
    EXPECT_EQ(x.roomOf(member), 102u) << int(c.killedAt);
    for (auto [day, room] : x.chargeRooms(member)) EXPECT_EQ(room, 102u) << int(c.killedAt);
    for (auto [day, room] : x.chargeRooms(head)) EXPECT_EQ(room, 102u) << int(c.killedAt);
    EXPECT_EQ(x.rooming(head).count(102), 1u) << int(c.killedAt);

    // The same move run to its end by this process.
    RecordingHost host;
    ASSERT_TRUE(dropStay(x.t(), host, member, rows({{104, 0}})).moved);
    EXPECT_EQ(x.roomOf(member), 104u);
    for (auto [day, room] : x.chargeRooms(member)) EXPECT_EQ(room, 104u);
    for (auto [day, room] : x.chargeRooms(head)) EXPECT_EQ(room, 104u);
    EXPECT_EQ(x.rooming(head).count(104), 1u);
  }
}
