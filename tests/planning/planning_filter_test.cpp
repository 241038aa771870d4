// The planning filter: each choice sets the four globals, and the grid shows what they say.

#include "planning/planning_filter.h"

#include <gtest/gtest.h>

#include "planning/grid_reading.h"
#include "planning/hotel_fixture.h"

using namespace planning;
using planning::testing::FixtureHotel;
using platform::core::dayNumber;

namespace {
// Checks the planning filter in two stages: the globals that applyFilterChoice writes, then the
// rooms and bars read from the tables under those globals. Both tests send one Globals through a
// series of choices, so a value left over from the previous choice would show up as a failure. The
// order of the choices therefore matters.
const DayNumber kToday = dayNumber(2009, 3, 10);
}

TEST(PlanningFilter, EachChoiceReplacesThePreviousOne) {
  data::Globals g;
  struct Case {
    FilterChoice choice;
    std::string code, text;
    uint8_t arrivals, state;
  };
  const Case cases[] = {
      {FilterChoice::PlannedArrivals, "", "ARRIVEES PREVUES", 1, 0},
      {FilterChoice::Billed, "", "FACTUREES", 0, 1},  // the arrivals restriction is gone
      {FilterChoice::RoomType, "STE", "SUITE ROYALE", 0, 0},
      {FilterChoice::Cancelled, "", "ANNULEES", 0, 2},  // the room type is cleared
      {FilterChoice::AllRooms, "", "TOUTES LES CHAMBRES", 0, 0},
  };
  for (const Case& c : cases) {
    // The same code and text go in with every choice, but only RoomType may use them. The three
    // trailing spaces must not appear in TYPE_FILTRE.
    applyFilterChoice(g, c.choice, "STE", "SUITE ROYALE   ");
    EXPECT_EQ(g.CODE_FILTRE.str(), c.code) << c.text;
    EXPECT_EQ(g.TYPE_FILTRE.str(), c.text);
    EXPECT_EQ(g.FILTRE_ARRIVEES, c.arrivals) << c.text;
    EXPECT_EQ(g.FILTRE_ETAT, c.state) << c.text;
  }
}

TEST(PlanningFilter, TheGridShowsTheRoomsAndBarsTheFilterLets) {
  FixtureHotel h("filter");
  h.openGridTables();
  h.addType("DBL");
  h.addType("STE");
  h.addRoom(101, "DBL");
  h.addRoom(102, "STE");
  h.addRoom(103, "DBL");
  h.addRoom(104, "STE");
  const uint32_t confirmed = h.addStay({.room = 101, .arrival = kToday, .departure = kToday + 2, .state = 1});
  const uint32_t reserved = h.addStay({.room = 102, .arrival = kToday, .departure = kToday + 2, .state = 0});
  const uint32_t billedToday =
      h.addStay({.room = 103, .arrival = kToday - 2, .departure = kToday, .state = 3});
  // Billed and gone before kToday: this bar is expected only under the Billed choice, while
  // billedToday, leaving on kToday itself, also shows under AllRooms.
  const uint32_t billedYesterday =
      h.addStay({.room = 104, .arrival = kToday - 3, .departure = kToday - 1, .state = 3});
  const uint32_t cancelled =
      h.addStay({.room = 104, .arrival = kToday + 3, .departure = kToday + 5, .state = 4});
  const LayoutConstants& k = layoutConstants(PlanningLayout::Planning1024);
  data::Globals g;
  auto shown = [&] {
    GridState s;
    // Starts early enough for every stay to fall in the grid, the earliest arriving on kToday - 3,
    // so a missing bar is the filter's doing.
    s.firstDay = kToday - 5;
    s.today = kToday;
    s.filterCode = g.CODE_FILTRE.str();
    s.arrivalsOnly = g.FILTRE_ARRIVEES;
    s.stateFilter = g.FILTRE_ETAT;
    std::vector<uint32_t> rooms, bars;
    for (const RoomRow& r : readRoomRows(h.t(), k, s)) rooms.push_back(r.room);
    for (const Bar& b : readBars(h.t(), k, s)) bars.push_back(b.reservation);
    return std::make_pair(rooms, bars);
  };
  using V = std::vector<uint32_t>;
  applyFilterChoice(g, FilterChoice::AllRooms);
  EXPECT_EQ(shown(), std::make_pair(V{101, 102, 103, 104}, V{confirmed, reserved, billedToday, cancelled}));
  applyFilterChoice(g, FilterChoice::RoomType, "STE", "SUITE");
  EXPECT_EQ(shown(), std::make_pair(V{102, 104}, V{reserved, cancelled}));
  applyFilterChoice(g, FilterChoice::PlannedArrivals);
  // The rooms all stay and only the bars are restricted. The reserved stay arrives on kToday as
  // well, but its state is 0, not 1.
  EXPECT_EQ(shown(), std::make_pair(V{101, 102, 103, 104}, V{confirmed}));
  applyFilterChoice(g, FilterChoice::Billed);
  EXPECT_EQ(shown().second, (V{billedToday, billedYesterday}));
  // The filter has its own numbering: FILTRE_ETAT 2 selects stays of state 4, as 1 selects those
  // of state 3 for Billed.
  applyFilterChoice(g, FilterChoice::Cancelled);
  EXPECT_EQ(shown().second, (V{cancelled}));
}
