// The grid and the start-of-day jobs over real tables.

#include "planning/grid_reading.h"

#include <gtest/gtest.h>

#include "data/file_names.h"
#include "data/tables.h"
#include "planning/hotel_fixture.h"
#include "planning/planning_geometry.h"
#include "planning/start_of_day.h"
#include "platform/tables/file_registry.h"

using namespace planning;
using planning::testing::FixtureHotel;
using platform::core::dayNumber;
using Stay = FixtureHotel::Stay;

namespace {

const LayoutConstants& k1280 = layoutConstants(PlanningLayout::Planning1280);
const LayoutConstants& k1024 = layoutConstants(PlanningLayout::Planning1024);

// March has 31 days, so the grid's columns 0 to 30 show exactly the 1st to the 31st, and kF + n is
// column n.
const DayNumber kF = dayNumber(2009, 3, 1);  // first shown day

// Everything not set here keeps GridState's defaults; tests that need a filter or an offset set it
// on the returned copy.
GridState state(DayNumber today = kF + 2) {
  GridState s;
  s.firstDay = kF;
  s.today = today;
  return s;
}

// Keeps the rows' order, so comparing the result checks the sorting as well as the selection.
std::vector<uint32_t> roomsOf(const std::vector<RoomRow>& rows) {
  std::vector<uint32_t> out;
  for (const auto& r : rows) out.push_back(r.room);
  return out;
}

// Returns null for a stay that was not drawn, which some tests expect. The pointer leads into the
// vector passed in, so that vector must outlive it and stay unchanged.
const Bar* barOf(const std::vector<Bar>& bars, uint32_t resa) {
  for (const Bar& b : bars)
    if (b.reservation == resa) return &b;
  return nullptr;
}

// GoogleTest builds a new fixture for each test, so each one starts with its own hotel, and the
// tables are open before its body adds rows.
struct Grid : ::testing::Test {
  FixtureHotel h{"grid"};
  void SetUp() override { h.openGridTables(); }
};

}  // namespace

// The rooms are added out of order to show that rows follow the room number. The housekeeping
// value takes precedence over the room type for the icon: 0 shows the type's icon, 1 a lock on a
// disabled row, 2 the dirty-room icon on a row still enabled, and the unknown 9 nothing, although
// SGL has an icon.
TEST_F(Grid, RoomRowsInNumberOrderWithLabelsIconsAndPictures) {
  h.addType("DBL", "double.ico");
  h.addType("SGL", "single.ico");
  h.addRoom(12, "DBL", 0, "DOUZE", "C:\\ICONES\\vue.ico", "bain.ico");
  h.addRoom(3, "SGL", 1);
  h.addRoom(7, "DBL", 2, "SEPT");
  h.addRoom(5, "XXX", 0, "CINQ");  // a type TYPE_CHAMBRE does not hold
  h.addRoom(9, "SGL", 9, "NEUF");
  const auto rows = readRoomRows(h.t(), k1280, state());
  ASSERT_EQ(roomsOf(rows), (std::vector<uint32_t>{3, 5, 7, 9, 12}));
  EXPECT_EQ(rows[0].icon, "Lockfac.ico");
  EXPECT_FALSE(rows[0].enabled);
  EXPECT_EQ(rows[1].icon, "");  // unknown type: no icon
  EXPECT_EQ(rows[2].icon, "Sale.ico");
  EXPECT_TRUE(rows[2].enabled);
  EXPECT_EQ(rows[3].icon, "");  // unknown housekeeping state
  EXPECT_EQ(rows[4].icon, "double.ico");
  EXPECT_EQ(rows[4].label, "DOUZE");
  EXPECT_EQ(rows[4].picture1, "C:\\ICONES\\vue.ico");
  EXPECT_EQ(rows[4].picture2, "bain.ico");
  // Rows count from 1 while the vector counts from 0.
  EXPECT_EQ(rows[4].row, 5);
  // The fifth row starts at 27 + 18 * 4 = 99. The label ends at x = 58, leaving room for two
  // 13-pixel pictures at 59 and 73, each set 2 pixels below the row's top.
  EXPECT_EQ(rows[4].labelRect, (Rect{1, 27 + 18 * 4, 57, 18}));  // the pictures beside it
  EXPECT_EQ(rows[4].picture1Rect, (Rect{59, 27 + 18 * 4 + 2, 13, 13}));
  EXPECT_EQ(rows[4].picture2Rect, (Rect{73, 27 + 18 * 4 + 2, 13, 13}));
}

TEST_F(Grid, RoomRowsWithFilterAndOffset) {
  h.addType("DBL");
  h.addType("SGL");
  h.addType("TWN");
  // Remainder 0 gives SGL (3, 6 ... 39: 13 rooms), 1 gives DBL (1, 4 ... 40: 14 rooms) and 2 gives
  // TWN (13 rooms). Skipping 12 therefore leaves one SGL room, 39, but two DBL rooms, 37 and 40.
  for (uint32_t r = 1; r <= 40; ++r) h.addRoom(r, r % 3 == 0 ? "SGL" : r % 3 == 1 ? "DBL" : "TWN");
  struct Case {
    const char* filter;
    long long offset;
    std::vector<uint32_t> first;  // the first rooms shown
    size_t count;
  } cases[] = {
      {"", 0, {1, 2, 3}, 29},  // rows are limited to the layout's 29
      {"", 38, {39, 40}, 2},
      {"", 40, {}, 0},  // offset at the number of rooms: every row empty
      {"", 90, {}, 0},
      {"SGL", 0, {3, 6, 9}, 13},              // rooms of the type alone, in number order
      {"SGL  extra text", 0, {3, 6, 9}, 13},  // the first five characters of the filter
      {"SGL", 12, {39}, 1},                   // the first 12 of the type skipped
      {"SGL", 13, {}, 0},                     // the offset reaches the rooms of the type
      {"DBL", 12, {37, 40}, 2},
      {"XYZ", 0, {}, 0},  // a type no room has
      {"AAA", 0, {}, 0},  // a type before every other
  };
  for (const Case& c : cases) {
    GridState s = state();
    s.filterCode = c.filter;
    s.roomOffset = c.offset;
    const auto rooms = roomsOf(readRoomRows(h.t(), k1280, s));
    EXPECT_EQ(rooms.size(), c.count) << c.filter << " " << c.offset;
    // Only the leading rooms are listed, so the size is checked apart. The second bound keeps a
    // result that is too short from being read past its end.
    for (size_t i = 0; i < c.first.size() && i < rooms.size(); ++i)
      EXPECT_EQ(rooms[i], c.first[i]) << c.filter << " " << c.offset << " #" << i;
    // The bars walk the same rooms.
    EXPECT_EQ(readBars(h.t(), k1280, s).size(), 0u);
  }
}

TEST_F(Grid, EmptyRoomsTable) {
  EXPECT_TRUE(readRoomRows(h.t(), k1280, state()).empty());
  EXPECT_TRUE(readBars(h.t(), k1280, state()).empty());
  EXPECT_EQ(rowPictureCount(h.t(), 29), 0);
}

// A bar runs from the middle of the arrival day's column to the middle of the departure day's, cut
// at the grid's edges. Each stay has a room of its own, apart from the two in room 5, so a bar's y
// gives its room: 27 + 18 * (room - 1).
TEST_F(Grid, BarsAtTheEdgesAndAcrossTheGrid) {
  h.addType("DBL");
  for (uint32_t r = 1; r <= 8; ++r) h.addRoom(r, "DBL");
  h.addClient(1, "123456789");
  const uint32_t from30 =
      h.addStay({.room = 1, .arrival = kF - 30, .departure = kF + 2, .state = 2, .client = 1});
  // Its departure lies far beyond the grid, so it would cross every column if it were read; only
  // the arrival date keeps it out.
  const uint32_t from31 = h.addStay({.room = 2, .arrival = kF - 31, .departure = kF + 40, .state = 2});
  const uint32_t across = h.addStay({.room = 3, .arrival = kF - 5, .departure = kF + 31, .state = 1});
  const uint32_t leftStub = h.addStay({.room = 4, .arrival = kF - 3, .departure = kF, .state = 2});
  const uint32_t rightStub = h.addStay({.room = 5, .arrival = kF + 30, .departure = kF + 32, .state = 0});
  const uint32_t after = h.addStay({.room = 5, .arrival = kF + 31, .departure = kF + 33, .state = 0});
  const uint32_t dayUse =
      h.addStay({.room = 6, .arrival = kF + 10, .departure = kF + 10, .state = 1, .name = "JOURNEE"});
  const uint32_t shortName =
      h.addStay({.room = 7, .arrival = kF + 2, .departure = kF + 5, .state = 1, .name = "DUPONTELLI"});
  const uint32_t longName =
      h.addStay({.room = 8, .arrival = kF + 2, .departure = kF + 8, .state = 0, .name = "DUPONTELLI"});
  const auto bars = readBars(h.t(), k1280, state());
  // Left edge of the first day, width of a day and half a day, in pixels, for the 1280 layout.
  const int L = 93, W = 24, H = 12;
  ASSERT_NE(barOf(bars, from30), nullptr);
  // Arrival is before the grid, so the bar starts at the left edge and covers two whole days and
  // half of the third: 2 * 24 + 12 = 60 pixels.
  EXPECT_EQ(barOf(bars, from30)->rect, (Rect{L, 27, 2 * W + H, 18}));
  EXPECT_EQ(barOf(bars, from31), nullptr);  // arrived more than 30 days before: not read
  EXPECT_EQ(barOf(bars, across)->rect, (Rect{L, 27 + 36, 31 * W, 18}));
  // Leaving on the first shown day fills only the first half of that column, and a half column
  // carries no name.
  EXPECT_EQ(barOf(bars, leftStub)->rect, (Rect{L, 27 + 54, H, 18}));
  EXPECT_EQ(barOf(bars, leftStub)->text, "");
  // Starts at 93 + 12 + 30 * 24 = 825 and is 12 wide, ending at 837, which is also 93 + 31 * 24,
  // the grid's right edge.
  EXPECT_EQ(barOf(bars, rightStub)->rect, (Rect{L + H + 30 * W, 27 + 72, H, 18}));
  EXPECT_EQ(barOf(bars, rightStub)->rect.x + barOf(bars, rightStub)->rect.w,
            PlanningGeometry(k1280).gridRight());
  EXPECT_EQ(barOf(bars, after), nullptr);
  // Arrival and departure share one middle, which would give a width of zero; the bar is drawn
  // half a day wide instead.
  EXPECT_EQ(barOf(bars, dayUse)->rect, (Rect{L + H + 10 * W, 27 + 90, H, 18}));
  EXPECT_EQ(barOf(bars, dayUse)->text, "");
  // Three nights give 72 pixels, where the name is cut to six letters in size 7; the six nights of
  // longName hold all ten letters in size 8.
  EXPECT_EQ(barOf(bars, shortName)->text, "DUPONT");
  EXPECT_EQ(barOf(bars, shortName)->fontSize, 7);
  EXPECT_EQ(barOf(bars, longName)->text, "DUPONTELLI");
  EXPECT_EQ(barOf(bars, longName)->fontSize, 8);
  EXPECT_EQ(barOf(bars, longName)->fill, 0x8080FF);
  EXPECT_EQ(barOf(bars, shortName)->fill, 0xFF8080);
  EXPECT_EQ(barOf(bars, from30)->fill, 0xB7C596);
  // Bars are numbered in drawing order; the client's telephone shows in the tooltip.
  for (size_t i = 0; i < bars.size(); ++i) EXPECT_EQ(bars[i].index, static_cast<int>(i));
  // The nine stored digits are shown with a leading zero and in pairs.
  EXPECT_NE(barOf(bars, from30)->tooltip.find("TEL.: 01-23-45-67-89\r\n"), std::string::npos);
  EXPECT_NE(barOf(bars, across)->tooltip.find("TEL.: \r\n"), std::string::npos);  // no client
  // Thirty days before 1 March 2009 is 30 January, as February has 28 days that year; the month is
  // written without a leading zero.
  EXPECT_NE(barOf(bars, from30)->tooltip.find("ARRIVE : 30/1/2009\r\n"), std::string::npos);
}

// Stays overlap only when one arrives before the other leaves. In an overlap the earlier bar moves
// down 3 pixels, the later stays at the row's top in red, and both shrink from 18 to 11 pixels
// high.
TEST_F(Grid, OverlappingPairsAndTriples) {
  h.addType("DBL");
  h.addRoom(1, "DBL");
  h.addRoom(2, "DBL");
  // Leaves on the day b arrives, so the two bars meet in the middle of that column and a keeps its
  // full height.
  const uint32_t a = h.addStay({.room = 1, .arrival = kF + 1, .departure = kF + 4, .state = 0});
  const uint32_t b = h.addStay({.room = 1, .arrival = kF + 4, .departure = kF + 6, .state = 1});  // no pair
  const uint32_t c =
      h.addStay({.room = 1, .arrival = kF + 5, .departure = kF + 7, .state = 1});  // pair with b
  const uint32_t x = h.addStay({.room = 2, .arrival = kF + 10, .departure = kF + 14, .state = 0});
  const uint32_t y = h.addStay({.room = 2, .arrival = kF + 11, .departure = kF + 15, .state = 1});
  // Arrives as x leaves, so it overlaps y alone. That makes y the later of one pair and the
  // earlier of the next: it is red and also pushed down.
  const uint32_t z = h.addStay({.room = 2, .arrival = kF + 14, .departure = kF + 16, .state = 0});
  const auto bars = readBars(h.t(), k1024, state());
  const int top1 = 27, top2 = 45;
  // In the 1024 layout a day is 18 pixels wide and half a day 9, so the bar starts at 93 + 9 + 18
  // = 120 and is 3 * 18 = 54 wide.
  EXPECT_EQ(barOf(bars, a)->rect, (Rect{93 + 9 + 18, top1, 54, 18}));
  EXPECT_EQ(barOf(bars, b)->rect.y, top1 + 3);
  EXPECT_EQ(barOf(bars, b)->rect.h, 11);
  EXPECT_EQ(barOf(bars, b)->fill, 0xFF8080);
  EXPECT_EQ(barOf(bars, c)->rect.y, top1);
  EXPECT_EQ(barOf(bars, c)->rect.h, 11);
  EXPECT_EQ(barOf(bars, c)->fill, 0x0000FF);
  EXPECT_EQ(barOf(bars, c)->fontSize, 9);  // the later of a pair in this layout
  EXPECT_TRUE(barOf(bars, c)->laterOfPair);
  // A triple: each new one pushes the previous one down; the second and third are red.
  EXPECT_EQ(barOf(bars, x)->rect.y, top2 + 3);
  EXPECT_EQ(barOf(bars, x)->fill, 0x8080FF);
  EXPECT_EQ(barOf(bars, y)->rect.y, top2 + 3);
  EXPECT_EQ(barOf(bars, y)->fill, 0x0000FF);
  EXPECT_EQ(barOf(bars, z)->rect.y, top2);
  EXPECT_EQ(barOf(bars, z)->rect.h, 11);
  EXPECT_EQ(barOf(bars, z)->fill, 0x0000FF);
}

// Without a filter, billed and cancelled stays disappear once their departure is before today; a
// departure today still shows. Choosing one of those states lifts the date limit, so the past ones
// come back.
TEST_F(Grid, FiltersByState) {
  h.addType("DBL");
  h.addRoom(1, "DBL");
  const DayNumber today = kF + 10;
  const uint32_t billedYesterday = h.addStay({.room = 1, .arrival = kF, .departure = today - 1, .state = 3});
  const uint32_t billedToday = h.addStay({.room = 1, .arrival = kF + 1, .departure = today, .state = 3});
  const uint32_t cancelledYesterday =
      h.addStay({.room = 1, .arrival = kF + 2, .departure = today - 1, .state = 4});
  const uint32_t cancelledLater =
      h.addStay({.room = 1, .arrival = kF + 3, .departure = today + 5, .state = 4});
  const uint32_t confirmed = h.addStay({.room = 1, .arrival = kF + 12, .departure = kF + 13, .state = 1});
  const uint32_t reserved = h.addStay({.room = 1, .arrival = kF + 14, .departure = kF + 15, .state = 0});
  // The filter's numbers are not those of the stay's state: 1 selects billed stays (state 3) and 2
  // cancelled ones (state 4). The arrivals flag selects confirmed stays (state 1).
  auto shown = [&](uint8_t arrivals, uint8_t st) {
    GridState s = state(today);
    s.arrivalsOnly = arrivals;
    s.stateFilter = st;
    std::vector<uint32_t> out;
    for (const Bar& b : readBars(h.t(), k1280, s)) out.push_back(b.reservation);
    return out;
  };
  EXPECT_EQ(shown(0, 0), (std::vector<uint32_t>{billedToday, cancelledLater, confirmed, reserved}));
  EXPECT_EQ(shown(1, 0), (std::vector<uint32_t>{confirmed}));
  EXPECT_EQ(shown(0, 1), (std::vector<uint32_t>{billedYesterday, billedToday}));
  EXPECT_EQ(shown(0, 2), (std::vector<uint32_t>{cancelledYesterday, cancelledLater}));
}

TEST_F(Grid, GroupHeadAndMembers) {
  h.addType("DBL");
  for (uint32_t r = 1; r <= 3; ++r) h.addRoom(r, "DBL");
  const uint32_t head =
      h.addStay({.room = 1, .arrival = kF, .departure = kF + 8, .state = 1, .name = "GROUPE", .channel = 2});
  // Needs the head's number, so the head is added first. It is given the same channel as the head,
  // to show that the member's tooltip leaves the channel out.
  const uint32_t member = h.addStay({.room = 2,
                                     .arrival = kF,
                                     .departure = kF + 8,
                                     .state = 1,
                                     .name = "MEMBRE",
                                     .principal = head,
                                     .channel = 2});
  h.addRooming(head, 1, "CHEF");
  h.addRooming(head, 2, "MEMBRE");
  const auto bars = readBars(h.t(), k1280, state());
  const Bar* hb = barOf(bars, head);
  const Bar* mb = barOf(bars, member);
  EXPECT_EQ(hb->icon, "GRPM.ico");
  EXPECT_FALSE(hb->italic);
  EXPECT_NE(hb->tooltip.find("FAX\r\n"), std::string::npos);
  // The rooming list follows a line of 26 dashes, one line for each room with its number and
  // occupant.
  EXPECT_NE(hb->tooltip.find(std::string(26, '-') + "\r\n1 - CHEF\r\n2 - MEMBRE\r\n"), std::string::npos);
  EXPECT_EQ(mb->icon, "GRPM1.ico");
  EXPECT_TRUE(mb->italic);
  EXPECT_EQ(mb->tooltip.find("FAX"), std::string::npos);
  EXPECT_EQ(mb->fontSize, 10);
}

// Day 3 is both a holiday and closed, day 4 is closed and also today, and day 0 is an ordinary
// Sunday, so the colours show which mark wins when several fall on one day.
TEST_F(Grid, DayHeadersFromHolidaysAndClosedDays) {
  h.addHoliday(kF + 3);
  h.addClosedDay(kF + 3);
  h.addClosedDay(kF + 4);
  const auto days = readDayHeaders(h.t(), k1024, state(kF + 4));
  EXPECT_EQ(days[0].text, "1");
  EXPECT_EQ(days[30].text, "31");
  EXPECT_EQ(days[0].colours, (DayColours{0xFF0000, 0x00FFFF}));  // March: odd
  EXPECT_EQ(days[3].colours, (DayColours{0x000000, 0x00FFFF}));
  EXPECT_EQ(days[4].colours, (DayColours{0xFFFF00, 0x00FFFF}));  // today on a closed day
  // The sixth column starts at 93 + 5 * 18 = 183, and the weekday is drawn one pixel further
  // right.
  EXPECT_EQ(days[5].weekdayRect, (Rect{184, 2, 18, 8}));
  EXPECT_STREQ(days[0].weekday, "D");  // 1 March 2009 was a Sunday
}

TEST_F(Grid, RoomLabelsAndRowPictures) {
  h.addRoom(30, "DBL");
  h.addRoom(10, "DBL", 0, "DIX");
  h.addRoom(20, "DBL");
  // Returns how many rooms it changed. Room 10 has its own label and is left alone; the second
  // call finds nothing more to do, so the job can be repeated.
  EXPECT_EQ(labelUnnamedRooms(h.t()), 2);
  EXPECT_EQ(labelUnnamedRooms(h.t()), 0);
  const auto rows = readRoomRows(h.t(), k1280, state());
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[0].label, "DIX");
  EXPECT_EQ(rows[1].label, "20");
  EXPECT_EQ(rows[2].label, "30");
  // The lowest room is the second record: two records from it in stored order.
  EXPECT_EQ(rowPictureCount(h.t(), 29), 2);
  // The argument caps the count.
  EXPECT_EQ(rowPictureCount(h.t(), 1), 1);
}

// An option expires when its date is before today, not on the day itself. Expiry sets the state to
// 4 and clears the date to 0. A received deposit protects the stay, and an option date of 0 means
// no option, although 0 is lower than today.
TEST_F(Grid, OptionExpiry) {
  h.addRoom(1, "DBL");
  const DayNumber today = kF;
  const uint32_t yesterday =
      h.addStay({.room = 1, .arrival = kF + 5, .departure = kF + 6, .state = 1, .option = today - 1});
  const uint32_t todays =
      h.addStay({.room = 1, .arrival = kF + 7, .departure = kF + 8, .state = 0, .option = today});
  const uint32_t paid = h.addStay({.room = 1,
                                   .arrival = kF + 9,
                                   .departure = kF + 10,
                                   .state = 0,
                                   .option = today - 3,
                                   .depositReceived = 1});
  const uint32_t none = h.addStay({.room = 1, .arrival = kF + 11, .departure = kF + 12, .state = 0});
  const uint32_t billed =
      h.addStay({.room = 1, .arrival = kF - 9, .departure = kF - 5, .state = 3, .option = today - 20});
  // The two are yesterday's and the billed one: being billed does not exempt a stay whose option
  // date has passed.
  EXPECT_EQ(expireOptions(h.t(), today), 2);
  auto& res = h.t().RESA;
  const int key = res.KeyNUM_RESA;
  struct Expect {
    uint32_t resa;
    uint8_t state;
    DayNumber option;
  } expected[] = {{yesterday, 4, 0}, {todays, 0, today}, {paid, 0, today - 3}, {none, 0, 0}, {billed, 4, 0}};
  for (const Expect& e : expected) {
    // The key field is filled in first; get then loads the whole record found under it into the
    // same buffer.
    res.rec.NUM_RESA = e.resa;
    ASSERT_TRUE(res.get(key));
    EXPECT_EQ(res.rec.ETAT, e.state) << e.resa;
    EXPECT_EQ(res.rec.DATE_OPTION, e.option) << e.resa;
  }
  // The expired stays now have date 0, so a second run leaves them alone.
  EXPECT_EQ(expireOptions(h.t(), today), 0);
}

// A period that cannot be written (another station holds the file's write lock) is told once the
// roll has flushed its stream: the message never waits with a stream open.
TEST_F(Grid, APeriodRollFailureIsToldAfterTheStreamIsFlushed) {
  // Dated in another year so that the roll has something to write, and added before the other
  // station takes the lock, which would block it.
  h.addPeriod(dayNumber(2007, 6, 1), 2);
  platform::tables::FileRegistryOptions o;
  o.baseFolder = h.dir().string();
  platform::tables::FileRegistry station(o);
  data::Tables other(station);
  other.setFileNames(data::buildFileNames(data::TableFolders{h.folderText(), h.folderText(), h.folderText()},
                                          h.dir().string()));
  ASSERT_TRUE(other.PERIODE.open());
  // An add inside a stream keeps the file's write lock until flush, so this registry plays the
  // other station for as long as the roll runs.
  other.PERIODE.stream();
  other.PERIODE.clearBuffer();
  other.PERIODE.rec.DATE_PERIODE = dayNumber(2009, 9, 1);
  ASSERT_TRUE(other.PERIODE.add());
  // Both registries live in this process, so the count includes the other station's hold. Taking
  // it after that add gives the level to which the roll must have returned when it reports.
  const int heldElsewhere = platform::tables::writeHoldsInProcess();

  std::vector<std::string> failures;
  rollDatedRows(h.t(), dayNumber(2009, 5, 20), [&](const std::string& e) {
    EXPECT_EQ(platform::tables::writeHoldsInProcess(), heldElsewhere) << "told inside the roll's stream";
    failures.push_back(e);
  });
  ASSERT_EQ(failures.size(), 1u);
  EXPECT_NE(failures[0].find("Fichier occupé par un autre poste"), std::string::npos) << failures[0];
  // The refused roll must leave the other station's pending write intact.
  ASSERT_TRUE(other.PERIODE.flush());
}

// Rows move to the same day and month of today's year, from earlier and later years alike. A
// holiday whose new date is already taken stays where it was, without a failure being reported.
TEST_F(Grid, DatedRowsRollIntoTheCurrentYear) {
  const DayNumber today = dayNumber(2009, 5, 20);
  h.addHoliday(dayNumber(2008, 7, 14));
  h.addHoliday(dayNumber(2010, 11, 11));
  h.addHoliday(dayNumber(2009, 5, 1));
  h.addHoliday(dayNumber(2008, 12, 25));
  h.addHoliday(dayNumber(2009, 12, 25));  // the 2008 one cannot join it: it stays, silently
  h.addClosedDay(dayNumber(2008, 2, 29));
  h.addPeriod(dayNumber(2007, 6, 1), 2);
  h.addPeriod(dayNumber(2011, 6, 1), 3, "SOCIETE X");
  std::vector<std::string> failures;
  rollDatedRows(h.t(), today, [&](const std::string& e) { failures.push_back(e); });
  EXPECT_TRUE(failures.empty());
  // The field is taken by reference into the table's record, so each next() changes what it reads.
  // Starting from -1 lists the rows in stored order, not by date.
  auto datesOf = [](auto& table, auto& field) {
    std::vector<DayNumber> out;
    table.setStart(-1);
    while (table.next()) out.push_back(field);
    return out;
  };
  auto& t = h.t();
  EXPECT_EQ(datesOf(t.FERIE, t.FERIE.rec.DATE),
            (std::vector<DayNumber>{dayNumber(2009, 7, 14), dayNumber(2009, 11, 11), dayNumber(2009, 5, 1),
                                    dayNumber(2008, 12, 25), dayNumber(2009, 12, 25)}));
  // 2009 has no 29 February, so the day becomes 1 March.
  EXPECT_EQ(datesOf(t.FERME, t.FERME.rec.DATE), (std::vector<DayNumber>{dayNumber(2009, 3, 1)}));
  // Unlike holidays, two periods may end up on the same date, so both of them move.
  EXPECT_EQ(datesOf(t.PERIODE, t.PERIODE.rec.DATE_PERIODE),
            (std::vector<DayNumber>{dayNumber(2009, 6, 1), dayNumber(2009, 6, 1)}));
  // At 23:59:59 on 31 December the roll uses the ending year: nothing moves.
  rollDatedRows(h.t(), dayNumber(2009, 12, 31), {});
  EXPECT_EQ(datesOf(t.FERIE, t.FERIE.rec.DATE)[0], dayNumber(2009, 7, 14));
}
