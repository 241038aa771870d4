// The planning's mouse work run headless through the scripted driver, in the 1024 layout: the
// card (a stub under the card's name that records the hand-over globals and, for a new stay,
// adds it as the card does) opened from the creation area, a room label and a bar; move mode
// with its pick-up, carrying and drop; the filter and the housekeeping list from the planning.

#include <gtest/gtest.h>

#include "planning/housekeeping/housekeeping_windows.h"
#include "planning/planning_harness.h"
#include "planning/planning_window.h"
#include "reservation/availability/availability_rules.h"

using namespace planning;
using planning::testing::FixtureHotel;
using planning::testing::PlanningHarness;
using platform::core::dayNumber;
using platform::core::timeValue;
using platform::ui::Control;
using platform::ui::Window;

namespace {

const DayNumber d = dayNumber(2009, 3, 10);  // today and the first day shown
const LayoutConstants& k = layoutConstants(PlanningLayout::Planning1024);
const PlanningGeometry grid(k, d);

// What the card was handed.
struct Opened {
  uint32_t resa, room;
  DayNumber arrival, departure;
  friend bool operator==(const Opened&, const Opened&) = default;
};
std::ostream& operator<<(std::ostream& o, const Opened& c) {
  return o << "{" << c.resa << ", " << c.room << ", " << c.arrival - d << ", " << c.departure - d << "}";
}

struct MouseHarness : PlanningHarness {
  std::vector<Opened> cards;
  explicit MouseHarness(const std::string& name) : PlanningHarness(name, d, timeValue(10, 0), 1024, 768) {
    auto& h = hotel;
    h.openGridTables();
    h.addType("DBL");
    h.addType("STE");
    h.addRoom(101, "DBL");
    h.addRoom(102, "DBL");
    h.addRoom(103, "DBL", 0, "TROIS");
    h.addRoom(104, "STE");
    h.addRoom(105, "DBL", 1);  // out of service
    rt.define("FICHE_RESA", [this] {
      cards.push_back({g.GLOBAL_NUM_RESA, g.GLOBAL_NUM_CHAMBRE, g.GLOBAL_DATE_ARRIVEE, g.GLOBAL_DATE_DEPART});
      if (g.GLOBAL_NUM_RESA != 0) {
        // The stay opened is made one night longer, as a user of the card may do.
        auto& res = hotel.t().RESA;
        res.rec.NUM_RESA = g.GLOBAL_NUM_RESA;
        if (res.get(res.KeyNUM_RESA)) {
          res.rec.DATE_FIN = res.rec.DATE_FIN + 1;
          res.put();
        }
        return;
      }
      // A new stay, as the card adds it (one night when both dates are the same).
      const DayNumber a = g.GLOBAL_DATE_ARRIVEE ? DayNumber(g.GLOBAL_DATE_ARRIVEE) : d;
      DayNumber e = g.GLOBAL_DATE_DEPART ? DayNumber(g.GLOBAL_DATE_DEPART) : d + 1;
      if (e == a) e = a + 1;
      hotel.addStay(
          {.room = g.GLOBAL_NUM_CHAMBRE, .arrival = a, .departure = e, .state = 0, .name = "NOUVEAU"});
    });
  }
  // Runs the planning on the script and leaves it by its close box.
  void play(std::string_view script) {
    run(std::string(script) + "close\n");
    EXPECT_TRUE(backend.done()) << backend.lineNumber();
  }
};

const Control* barOf(const Window& w, uint32_t resa) {
  for (const Control& c : w.controls())
    if (k.isBarButton(c.number) && c.userValue == resa) return &c;
  return nullptr;
}

// A point inside row r (from 1) and inside the column of day `day`.
int rowY(int r) { return grid.rowTop(r) + 5; }
int dayX(DayNumber day) { return k.gridLeft + k.columnWidth * (day - d) + 4; }
std::string at(int x, int y) { return std::to_string(x) + " " + std::to_string(y); }

}  // namespace

TEST(PlanningMouse, ADragInCreationModeOpensTheCardOnTheNightsSelected) {
  MouseHarness p("drag");
  // A stay in the row, across which the drag runs.
  p.hotel.addStay({.room = 103, .arrival = d + 3, .departure = d + 4, .state = 1, .name = "OCCUPE"});
  std::string text;
  Rect box;
  p.backend.script("press DRAG_ON\nmouse down 130 68\nmouse move 150 68\nmouse move 195 68\n");
  p.backend.then([&](Window& w) {
    text = w.at(ctl::OLD_FILTRE).text;
    box = w.at(ctl::BOX2).rect;
    EXPECT_FALSE(w.at(ctl::BOX2).hidden);
    EXPECT_EQ(p.g.GLOBAL_DATE_ARRIVEE, d + 2);
    EXPECT_EQ(p.g.GLOBAL_DATE_DEPART, d + 5);
  });
  p.backend.script("mouse up 195 68\n");
  p.backend.then([&](Window& w) {
    // The grid drawn again: the new stay has its bar; the selection is cleared.
    ASSERT_EQ(p.cards.size(), 1u);
    EXPECT_NE(barOf(w, 2), nullptr);
    EXPECT_EQ(w.at(ctl::OLD_FILTRE).text, "");
    EXPECT_EQ(p.g.GLOBAL_DATE_ARRIVEE, 0);
    EXPECT_EQ(p.g.GLOBAL_DATE_DEPART, 0);
    EXPECT_EQ(p.g.GLOBAL_DATE_PLANNING, d + 2);
  });
  p.play("");
  EXPECT_EQ(text, "SELECTION DU : 12/03/2009 AU 15/03/2009 CHAMBRE : TROIS");
  EXPECT_EQ(box, (Rect{138, 63, 53, 18}));
  EXPECT_EQ(p.cards, (std::vector<Opened>{{0, 103, d + 2, d + 5}}));
}

TEST(PlanningMouse, TheEdgesOfACreationDrag) {
  struct Case {
    const char* what;
    std::string script;
    std::vector<Opened> cards;
  };
  const std::vector<Case> cases = {
      // 7 units into a column: the previous day; from 8 units on, that column's day.
      {"7 units in", "mouse down 130 68\nmouse move 190 68\nmouse up 190 68\n", {{0, 103, d + 2, d + 4}}},
      {"8 units in", "mouse down 130 68\nmouse move 191 68\nmouse up 191 68\n", {{0, 103, d + 2, d + 5}}},
      {"the first column", "mouse down 94 32\nmouse move 130 32\nmouse up 130 32\n", {{0, 101, d, d + 1}}},
      {"within the arrival's column",
       "mouse down 130 68\nmouse move 140 68\nmouse up 140 68\n",
       {{0, 103, d + 2, d + 2}}},
      {"left of the start, then at the limit",
       "mouse down 130 68\nmouse move 170 68\nmouse move 100 68\n"
       "mouse move 653 68\nmouse up 652 68\n",
       {{0, 103, d + 2, d + 3}}},
      {"a drag across a busy day",
       "mouse down 112 68\nmouse move 150 68\nmouse move 200 68\nmouse up 200 68\n",
       {{0, 103, d + 1, d + 5}}},
      {"above the first row", "mouse down 130 26\nmouse move 170 26\nmouse up 170 26\n", {}},
      {"a row past the last room", "mouse down 130 140\nmouse move 170 140\nmouse up 170 140\n", {}},
      {"a row out of service",
       "mouse down 130 104\nmouse move 170 104\nmouse up 170 104\n",
       {{0, 105, d + 2, d + 3}}},
      {"released outside the area",
       "mouse down 130 68\nmouse move 170 68\nmouse move 670 68\nmouse up 670 68\n",
       {}},
  };
  for (const Case& c : cases) {
    MouseHarness p("edges");
    p.hotel.addStay({.room = 103, .arrival = d + 3, .departure = d + 4, .state = 1, .name = "OCCUPE"});
    p.play("press DRAG_ON\n" + c.script);
    EXPECT_EQ(p.cards, c.cards) << c.what;
  }
}

TEST(PlanningMouse, ClicksOnARoomLabelAndOnABar) {
  MouseHarness p("clicks");
  const uint32_t resa =
      p.hotel.addStay({.room = 102, .arrival = d + 2, .departure = d + 5, .state = 1, .name = "DUPONT"});
  const std::string label3 = "#" + std::to_string(k.label(3));
  p.backend.script("rightclick " + label3 + "\n");
  p.backend.then([&](Window& w) {
    EXPECT_FALSE(w.at(ctl::BOX2).hidden);
    EXPECT_EQ(w.at(ctl::BOX2).rect, (Rect{76, 63, 435, 18}));
    EXPECT_TRUE(p.cards.empty());
  });
  p.backend.script("press " + label3 + "\n");
  p.backend.then([&](Window& w) {
    EXPECT_TRUE(w.at(ctl::BOX2).hidden);
    EXPECT_NE(barOf(w, resa + 1), nullptr);  // the new stay drawn
    EXPECT_EQ(p.g.GLOBAL_DATE_ARRIVEE, 0);
  });
  p.backend.script("click " + at(dayX(d + 3), rowY(2)) + " right\n");
  p.backend.then([&](Window& w) {
    const Control* bar = barOf(w, resa);
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(w.at(ctl::BOX1).rect, (Rect{bar->rect.x, 19, bar->rect.w - 1, bar->rect.y - 19}));
    EXPECT_EQ(w.at(ctl::BOX2).rect, (Rect{72, bar->rect.y, bar->rect.x - 72, bar->rect.h}));
    EXPECT_FALSE(w.at(ctl::BOX1).hidden);
  });
  p.backend.script("click " + at(dayX(d + 3), rowY(2)) + "\n");
  p.backend.then([&](Window& w) {
    const Control* bar = barOf(w, resa);
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->rect.w, 4 * k.columnWidth);  // drawn again with the night the card added
    EXPECT_TRUE(w.at(ctl::BOX1).hidden);
  });
  // In move mode a label click does nothing, while its right click still shows the band.
  p.backend.script("press MT_DESC\npress " + label3 + "\nrightclick " + label3 + "\n");
  p.backend.then([&](Window& w) { EXPECT_FALSE(w.at(ctl::BOX2).hidden); });
  p.play("");
  EXPECT_EQ(p.cards, (std::vector<Opened>{{0, 103, d, d}, {resa, 103, 0, 0}}));
}

namespace {

// A move by a drag in move mode: press on the bar of `resa`, moves, release in row `toRow`.
std::string moveScript(DayNumber day, int fromRow, int toRow) {
  const int x = dayX(day);
  return "press MT_DESC\nmouse down " + at(x, rowY(fromRow)) + "\nmouse move " + at(x, rowY(fromRow) + 3) +
         "\nmouse move " + at(x + 20, grid.rowTop(toRow) + 1) + "\nmouse up " +
         at(x + 20, grid.rowTop(toRow) + 1) + "\n";
}

uint32_t roomOf(FixtureHotel& h, uint32_t resa) {
  auto& res = h.t().RESA;
  res.clearBuffer();
  res.rec.NUM_RESA = resa;
  EXPECT_TRUE(res.get(res.KeyNUM_RESA));
  return res.rec.NUM_CHAMBRE;
}

}  // namespace

TEST(PlanningMouse, MovesInMoveMode) {
  const std::string refused(reservation::availability::kMultiOverbookingRefused);
  struct Case {
    const char* what;
    int toRow;
    uint32_t room;  // where the stay is found after
    std::string message;
    int beeps;
  };
  const Case cases[] = {
      {"accepted", 4, 104, "", 0},
      {"refused by the overbooking rule", 1, 102, refused, 1},
      {"the own row", 2, 102, "", 0},
      {"a room out of service", 5, 102, "", 1},
  };
  for (const Case& c : cases) {
    MouseHarness p("move");
    const uint32_t resa = p.hotel.addStay({.room = 102, .arrival = d + 2, .departure = d + 5, .state = 1});
    p.hotel.addStay({.room = 101, .arrival = d + 1, .departure = d + 3, .state = 0});
    p.hotel.addStay({.room = 101, .arrival = d + 3, .departure = d + 6, .state = 1});
    std::string script = moveScript(d + 3, 2, c.toRow);
    if (!c.message.empty()) script += "message OK\n";
    p.backend.script(script);
    p.backend.then([&](Window& w) {
      // Move mode has ended, whatever the outcome; the bars are drawn again.
      EXPECT_EQ(w.at(ctl::MT_DESC).value, 0) << c.what;
      EXPECT_TRUE(w.at(ctl::MOVEBOX).disabled) << c.what;
      EXPECT_EQ(w.find(ctl::CARRIED_COPY), nullptr) << c.what;
      const Control* bar = barOf(w, resa);
      ASSERT_NE(bar, nullptr);
      EXPECT_EQ(bar->rect.y, grid.rowTop(c.room - 100)) << c.what;
    });
    p.play("");
    p.hotel.openGridTables();
    EXPECT_EQ(roomOf(p.hotel, resa), c.room) << c.what;
    EXPECT_TRUE(p.cards.empty()) << c.what;
    if (c.message.empty()) {
      EXPECT_TRUE(p.backend.messages().empty()) << c.what;
    } else {
      ASSERT_EQ(p.backend.messages().size(), 1u) << c.what;
      EXPECT_EQ(p.backend.messages()[0].message.text, c.message);
    }
    EXPECT_EQ(p.backend.beeps(platform::ui::Sound::Exclamation), c.beeps) << c.what;
  }
}

TEST(PlanningMouse, AGroupMemberMovedTakesItsLinesAndTheCarriedCopyFollowsThePointer) {
  MouseHarness p("member");
  auto& h = p.hotel;
  const uint32_t head =
      h.addStay({.room = 101, .arrival = d + 1, .departure = d + 4, .state = 1, .name = "CHEF"});
  const uint32_t member = h.addStay(
      {.room = 102, .arrival = d + 1, .departure = d + 4, .state = 1, .name = "MEMBRE", .principal = head});
  const uint32_t inHouse =
      h.addStay({.room = 103, .arrival = d - 1, .departure = d + 2, .state = 2, .name = "LA"});
  h.addRooming(head, 101, "CHEF");
  h.addRooming(head, 102, "MEMBRE");
  h.addCharge(head, 102, d + 1);
  h.addCharge(member, 102, d + 1);
  const int x = dayX(d + 2);
  // Picked up by a click, carried with the button up, dropped by the next click; the copy's top
  // stops at the layout's highest top.
  p.backend.script("press MT_DESC\nmouse down " + at(x, rowY(2)) + "\nmouse move " + at(x, 440) + "\n");
  p.backend.then([&](Window& w) {
    ASSERT_NE(w.find(ctl::CARRIED_COPY), nullptr);
    EXPECT_EQ(w.at(ctl::CARRIED_COPY).rect.y, 415);
    EXPECT_EQ(w.at(ctl::CARRIED_COPY).icon, "NEXT.ICO");
    EXPECT_FALSE(w.at(ctl::MOVEBOX).disabled);
    EXPECT_FALSE(w.at(ctl::BOX2).hidden);
    EXPECT_EQ(w.at(ctl::BOX2).rect.x, 93);
  });
  p.backend.script("mouse move " + at(x, grid.rowTop(4)) + "\nmouse up " + at(x, grid.rowTop(4)) + "\n");
  // A click on a stay in house while another is carried is ignored with a beep: the bar stays
  // carried where it was, nothing moves and move mode stays on.
  p.backend.script("press MT_DESC\nclick " + at(dayX(d + 2), rowY(1)) + "\n");
  p.backend.then([&](Window& w) { EXPECT_NE(w.find(ctl::CARRIED_COPY), nullptr); });
  p.backend.script("click " + at(dayX(d), rowY(3)) + "\n");
  p.backend.then([&](Window& w) {
    EXPECT_EQ(p.backend.beeps(), 1);
    ASSERT_NE(w.find(ctl::CARRIED_COPY), nullptr);
    EXPECT_EQ(w.at(ctl::CARRIED_COPY).rect.y, grid.rowTop(1));
    EXPECT_FALSE(w.at(ctl::MOVEBOX).disabled);
    EXPECT_EQ(w.at(ctl::MT_DESC).value, 1);
  });
  // The move button taking the focus drops the carried bar and leaves move mode on.
  p.backend.script("mouse move " + at(x, grid.rowTop(5)) + "\nfocus MT_DESC\n");
  p.backend.then([&](Window& w) {
    EXPECT_NE(w.find(ctl::CARRIED_COPY), nullptr);  // no room took it: still carried
    EXPECT_EQ(w.at(ctl::MT_DESC).value, 1);
  });
  p.play("press MT_DESC\n");
  EXPECT_EQ(p.backend.beeps(platform::ui::Sound::Exclamation), 1);  // the row out of service
  h.openGridTables();
  EXPECT_EQ(roomOf(h, member), 104u);
  EXPECT_EQ(roomOf(h, inHouse), 103u);
  EXPECT_EQ(roomOf(h, head), 101u);
  auto& pre = h.t().PRESTATIONS;
  pre.setStart(-1);
  while (pre.next()) EXPECT_EQ(pre.rec.NUM_CHAMBRE, 104u) << pre.rec.NUM_RESA;
  auto& roo = h.t().ROOMING;
  roo.rec.NUM_RESA = head;
  roo.rec.NUM_CHAMBRE = 104;
  EXPECT_TRUE(roo.get(roo.KeyNUM_RESA_CHAMBRE));
}

TEST(PlanningMouse, TheFilterDialogByRoomTypeAndByState) {
  MouseHarness p("filtre");
  definePlanningProcedures(p.ctx);
  auto& h = p.hotel;
  auto& tch = h.t().TYPE_CHAMBRE;
  tch.rec.CODE = "STE";
  ASSERT_TRUE(tch.get(tch.KeyCODE_TCH));
  tch.rec.LIBELLE = "SUITE ROYALE";
  ASSERT_TRUE(tch.put());
  const uint32_t billed = h.addStay({.room = 101, .arrival = d - 3, .departure = d + 1, .state = 3});
  const uint32_t live = h.addStay({.room = 102, .arrival = d, .departure = d + 2, .state = 1});
  p.backend.script(
      "press BUTTON20:2\nwindow FILTRE\nset CODE_FILTRE STE\npress BUTTON1\nwindow Planning1024\n"
      "expect TYPE_FILTRE \"SUITE ROYALE\"\n");
  p.backend.then([&](Window& w) {
    EXPECT_EQ(w.at(k.label(1)).userValue, 104);
    EXPECT_EQ(w.find(k.label(2)), nullptr);
  });
  p.backend.script("press BUTTON20:2\npress FACTUREES\nexpect TYPE_FILTRE FACTUREES\n");
  p.backend.then([&](Window& w) {
    EXPECT_EQ(w.at(k.label(1)).userValue, 101);
    EXPECT_NE(barOf(w, billed), nullptr);
    EXPECT_EQ(barOf(w, live), nullptr);
  });
  // BUTTON1 without a room type chosen does nothing; a type chosen and the dialog closed by its
  // close box: the rows show that type, the text and the bar filters stay as they were.
  p.backend.script(
      "press BUTTON20:2\nset CODE_FILTRE \"\"\npress BUTTON1\nwindow FILTRE\nset CODE_FILTRE DBL\nclose\n"
      "window Planning1024\nexpect TYPE_FILTRE FACTUREES\n");
  p.backend.then([&](Window& w) {
    EXPECT_EQ(p.g.CODE_FILTRE.str(), "DBL");
    EXPECT_EQ(p.g.FILTRE_ETAT, 1);
    EXPECT_EQ(w.at(k.label(1)).userValue, 101);
    EXPECT_EQ(w.at(k.label(3)).userValue, 103);
    EXPECT_EQ(w.at(k.label(4)).userValue, 105);
  });
  p.backend.script("press BUTTON20:2\npress \"TOUTES LES CHAMBRES\"\n");
  p.play("");
}

TEST(PlanningMouse, TheHousekeepingListFromThePlanningMarksTheRoomsToClean) {
  MouseHarness p("menage");
  housekeeping::HousekeepingContext hc{p.rt, p.hotel.t(), &p.managers};
  housekeeping::defineHousekeepingProcedures(hc);
  p.hotel.addStay({.room = 102, .arrival = d - 2, .departure = d, .state = 2});
  p.backend.script(
      "press BUTTON20:3\nwindow LISTE_ETAT_CHAMBRE\nchoose LISTE 101\npress Sale\npress SORTIE\n"
      "window Planning1024\n");
  p.backend.then([&](Window& w) {
    EXPECT_EQ(w.at(k.label(1)).icon, "Sale.ico");
    EXPECT_EQ(w.at(k.label(2)).icon, "Sale.ico");
    EXPECT_EQ(w.at(k.label(3)).icon, "");
  });
  p.play("");
}
