/*
 * Exercises a Window through its input object, with no backend behind it. Most input tests build
 * the same grid window, feed it clicks, moves or keys, then drain the queued events as text and
 * compare the whole list, so order and absence both count. Draining empties the queue, so each
 * comparison covers only what happened since the last one. The later tests check numbering,
 * lookup, tabs and the exchange of values with bound variables.
 */
#include "platform/ui/window.h"

#include <gtest/gtest.h>

#include "event_text.h"

namespace platform::ui {
namespace {

std::vector<std::string> drain(Window& w) {
  std::vector<std::string> out;
  while (w.pending()) out.push_back(uitest::eventText(w.next()));
  return out;
}

using Events = std::vector<std::string>;

// A window like the planning's: a creation area under bar buttons, a move area, a check
// button and an entry.
WindowDesc gridWindow() {
  WindowDesc d;
  d.rect = {0, 0, 300, 200};
  d.alertKeys = {key::MouseRight};
  // Regions 3 and 4 share one rectangle. While 4 is disabled the mouse goes to 3; a test that
  // enables 4 changes who can receive it.
  d.controls = {
      entry(1, {5, 5, 40, 12}, "", "n3_"),
      check(2, {50, 5, 20, 12}, "MT_DESC"),
      region(3, {50, 30, 200, 100}).withMouse(mouse::Immediate | mouse::Drag | mouse::DropTarget),
      region(4, {50, 30, 200, 100}).withMouse(mouse::Immediate).asDisabled(),
      button(5, {10, 150, 40, 14}, "Quitter").asDefault(),
  };
  return d;
}

TEST(Input, ButtonsOnTopTakeTheirClicksAndTheAreaTheRest) {
  Window w("GRID", gridWindow(), nullptr);
  // The button lies inside region 3's rectangle, so the point 110,45 belongs to both, yet the
  // events name 200 alone.
  w.create(Kind::Button, 200, {100, 40, 30, 14}).mouse = mouse::Immediate | mouse::AlertRight;
  w.input().click(110, 45);
  EXPECT_EQ(drain(w), (Events{"MouseIn 200 110,45", "Selected 200", "MouseDown 200 110,45",
                              "MouseUp 200 110,45", "Accepted 200"}));
  // The pointer has not moved since the left click, so no second MouseIn is expected.
  w.input().click(110, 45, key::MouseRight);
  EXPECT_EQ(drain(w),
            (Events{"MouseDown 200 110,45 right", "MouseUp 200 110,45 right", "Accepted 200 right"}));
  w.input().click(60, 100, key::MouseRight);  // the area does not alert the right button: the window does
  EXPECT_EQ(drain(w), (Events{"MouseOut 200 60,100", "MouseIn 3 60,100", "AlertKey right",
                              "MouseDown 3 60,100 right", "MouseUp 3 60,100 right"}));
}

TEST(Input, DragOverTheAreaStartsFromThePressPoint) {
  Window w("GRID", gridWindow(), nullptr);
  w.input().press(130, 63);
  // The drag is only known at this first move, but DragStart must carry the press point 130,63 and
  // come before the MouseMove.
  w.input().move(150, 63);
  w.input().move(195, 63);
  w.input().release(195, 63);
  EXPECT_EQ(drain(w),
            (Events{"MouseIn 3 130,63", "MouseDown 3 130,63", "DragStart 3 130,63", "MouseMove 3 150,63",
                    "MouseMove 3 195,63", "MouseUp 3 195,63", "Drop 3 195,63"}));
  // Leaving the area while the button is held tells it so; nothing is clicked after a drag.
  w.input().press(60, 40);
  // The region spans x 50 to 250, so 290 is outside. The moves and the release still go to region
  // 3, but no Drop follows.
  w.input().move(290, 40);
  w.input().release(290, 40);
  EXPECT_EQ(drain(w), (Events{"MouseDown 3 60,40", "MouseOut 3 290,40", "DragStart 3 60,40",
                              "MouseMove 3 290,40", "MouseUp 3 290,40"}));
}

TEST(Input, ACaptureTakesTheMovesAndTheRelease) {
  Window w("GRID", gridWindow(), nullptr);
  w.create(Kind::Button, 200, {100, 40, 30, 14}).mouse = mouse::Immediate;
  w.input().press(110, 45);
  // Throws away the events of the press, so the list below holds only what follows the capture.
  drain(w);
  w.at(4).disabled = false;  // the program enables its move area and captures the mouse for it
  w.input().capture(4);
  w.input().move(110, 80);
  w.input().release(112, 90);
  EXPECT_EQ(drain(w), (Events{"MouseMove 4 110,80", "MouseUp 4 112,90"}));
  // After the release and the destruction, no control number may remain as the capturing one.
  w.destroy(4);
  EXPECT_EQ(w.input().captured(), 0);
}

TEST(Input, DisabledAndHiddenControlsTakeNoClick) {
  Window w("GRID", gridWindow(), nullptr);
  Control& b = w.create(Kind::Button, 166, {1, 60, 40, 14});
  b.disabled = true;
  // The point is inside button 166 and outside both regions, so nothing else can answer the click.
  w.input().click(10, 65);
  EXPECT_EQ(drain(w), Events{});
  // Enabled before it is hidden, so that the next refusal can only come from the hiding.
  w.at(166).disabled = false;
  w.hide(100, 199);
  w.input().clickControl(166);
  EXPECT_EQ(drain(w), Events{});
  w.unhide(100, 199);
  w.input().clickControl(166);
  EXPECT_EQ(drain(w), (Events{"Selected 166", "Accepted 166"}));
}

TEST(Input, LeavingAnEditedEntryAcceptsItFirst) {
  Window w("GRID", gridWindow(), nullptr);
  // Gives entry 1 the focus without queueing an event, which is why no "Selected 1" is expected
  // below.
  w.setFocusQuietly(1);
  w.input().type(1, "12");
  w.input().clickControl(2);  // the check gets the focus, then toggles
  EXPECT_EQ(drain(w), (Events{"Accepted 1", "Selected 2", "Accepted 2"}));
  EXPECT_EQ(w.at(2).value, 1);
  // Typing in entry 1 brings the focus back from the check, hence "Selected 1"; Enter then accepts
  // the entry before it presses button 5.
  w.input().type(1, "13");
  w.input().key(key::Enter);  // the default button
  EXPECT_EQ(drain(w), (Events{"Selected 1", "Accepted 1", "Accepted 5"}));
}

// Alt and the letter a caption marks with "&" act as a click on it (an edited entry accepted
// first); a letter no caption marks, a disabled control and "&&" do nothing.
TEST(Input, AltAndTheMarkedLetterPressTheControl) {
  Window w("GRID", gridWindow(), nullptr);
  w.create(Kind::Button, 200, {100, 40, 30, 14}).text = "&Valider";
  // The doubled "&&" marks nothing, so the letter of this caption is the "t" after the single "&".
  w.create(Kind::Button, 201, {140, 40, 30, 14}).text = "Prix && &taxe";
  w.create(Kind::Button, 202, {180, 40, 30, 14}).text = "&Annuler";
  w.setDisabled(202, 202, true);
  w.setFocusQuietly(1);
  w.input().type(1, "12");
  w.input().key(key::Alt | 'v');
  EXPECT_EQ(drain(w), (Events{"Accepted 1", "Accepted 200"}));
  w.setFocusQuietly(200);
  // A capital T finds the "t" of "&taxe": case is ignored. Of the three keys only this one gives
  // an event, as 202 is disabled and no caption marks "z".
  w.input().key(key::Alt | 'T');
  w.input().key(key::Alt | 'a');
  w.input().key(key::Alt | 'z');
  EXPECT_EQ(drain(w), (Events{"Accepted 201"}));
  // With Ctrl held as well, Alt and the letter are no mnemonic, and 0 stands for no control.
  EXPECT_EQ(w.mnemonic(key::Ctrl | key::Alt | 'v'), 0);
}

TEST(Input, KeysOfTheWindow) {
  Window w("GRID", gridWindow(), nullptr);
  w.alertKeys.push_back(key::PageUp);
  w.input().key(key::PageUp);
  // Esc is not among the alert keys here, so it asks for the window to close instead of giving an
  // AlertKey.
  w.input().key(key::Esc);
  w.setFocusQuietly(1);
  w.input().key(key::Tab);
  EXPECT_EQ(drain(w), (Events{"AlertKey", "CloseRequest", "Selected 2"}));
}

TEST(Window, NumberedControlsByRange) {
  Window w("GRID", gridWindow(), nullptr);
  // Numbers run from 200 to 899 and each caption is the number less 200, so 899 reads "699".
  for (int k = 0; k < 700; ++k) w.create(Kind::Button, 200 + k, {k, 0, 10, 10}).text = std::to_string(k);
  EXPECT_EQ(w.at(899).text, "699");
  // Both ends of the range are included: 898 goes and 899 stays.
  w.destroy(200, 898);
  EXPECT_NE(w.find(899), nullptr);
  EXPECT_EQ(w.find(898), nullptr);
  w.at(898).text = "gone";  // a destroyed control takes changes without effect
  EXPECT_EQ(w.find(898), nullptr);
  w.create(Kind::Text, 5, {0, 0, 1, 1});  // replaces the button numbered 5
  EXPECT_EQ(w.at(5).kind, Kind::Text);
  // The replacement takes the last place in the control order, not the place of the one it
  // replaces.
  EXPECT_EQ(w.controls().back().number, 5);
}

TEST(Window, FindsControlsByNameNumberUseOrCaption) {
  WindowDesc d;
  // Control 3 is found by its name, with or without the "?", and by its caption without the "&";
  // entry 4 by its number or its variable, whatever the case.
  d.controls = {button(3, {}, "&Continuer").withName("?BUTTON1"), entry(4, {}, "LOCAL_PASSE")};
  Window w("W", d, nullptr);
  EXPECT_EQ(w.number("BUTTON1"), 3);
  EXPECT_EQ(w.number("?BUTTON1"), 3);
  EXPECT_EQ(w.number("#4"), 4);
  EXPECT_EQ(w.number("local_passe"), 4);
  EXPECT_EQ(w.number("Continuer"), 3);
  EXPECT_EQ(w.number("Annuler"), 0);
}

TEST(Window, TabsShowTheirControls) {
  WindowDesc d;
  d.controls = {sheet(1, {0, 0, 100, 100}), tab(2, 1, "Un"), tab(3, 1, "Deux"),
                button(4, {5, 20, 20, 10}, "A").withParent(2), button(5, {5, 20, 20, 10}, "B").withParent(3)};
  Window w("W", d, nullptr);
  EXPECT_TRUE(w.shown(w.at(4)));
  EXPECT_FALSE(w.shown(w.at(5)));
  w.input().clickControl(3);
  // The event names the sheet, 1, and not the tab that was clicked.
  EXPECT_EQ(drain(w), (Events{"NewSelection 1"}));
  EXPECT_TRUE(w.shown(w.at(5)));
  // Buttons 4 and 5 have the same rectangle, so the hit test must pass over the one on the hidden
  // tab.
  EXPECT_EQ(w.hitTest(10, 25)->number, 5);
}

TEST(Window, VariablesShownAndTaken) {
  tables::Byte mult{};
  tables::Long date{};
  tables::Byte flag{};
  Names names;
  names.bind("GLOBAL_MULT", mult);
  names.bind("GLOBAL_DATE", date);
  names.bind("FLAG", flag);
  WindowDesc d;
  // The check and the option share FLAG. The option's value is the number of the radio whose own
  // value matches it: 5 for "0", 6 for "1".
  d.controls = {entry(1, {}, "GLOBAL_MULT", "n3_"), entry(2, {}, "GLOBAL_DATE", "d6"),
                check(3, {}, "x", "FLAG"),          option(4, {}, "", "FLAG"),
                radio(5, 4, {}, "zéro", "0"),       radio(6, 4, {}, "un", "1")};
  Window w("W", d, &names);
  w.resolveAll();
  mult = 7;
  date = core::dayNumber(2008, 3, 5);
  w.display();
  EXPECT_EQ(w.at(1).text, "7");
  EXPECT_EQ(w.at(2).text, "05/03/2008");
  EXPECT_EQ(w.at(4).value, 5);
  // 300 is above 255, the largest byte, so take refuses it and the variable keeps 7.
  w.at(1).text = "300";
  EXPECT_FALSE(w.take(1));  // does not fit a byte
  EXPECT_EQ(mult, 7);
  w.at(1).text = "255";
  EXPECT_TRUE(w.take(1));
  EXPECT_EQ(mult, 255);
  // 2007 is not a leap year, so this date does not exist.
  w.at(2).text = "29/02/2007";
  EXPECT_FALSE(w.take(2));
  // Activating changes the control only; FLAG follows at take, and the option shows radio 6 after
  // the next display.
  w.input().activate(3, key::MouseLeft);
  EXPECT_TRUE(w.take(3));
  EXPECT_EQ(flag, 1);
  w.display();
  EXPECT_EQ(w.at(4).value, 6);
}

}  // namespace
}  // namespace platform::ui
