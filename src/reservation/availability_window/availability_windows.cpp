/*
 * Runs two windows that show the rooms free over a stay and hand the chosen one back through the
 * globals in `g`. Both build on a shared picker that opens the tables, has the marking rule work
 * out the busy marks, then reads the room list again. As a row is read, its mark goes into the
 * room buffer, where the list's filter keeps rooms marked 0. Marks therefore have to be rewritten
 * before the list is refreshed whenever the dates change. SELECTION_CHAMBRE takes its dates from
 * globals and just returns a room, while LISTE_DES_DISPO lets the user edit them and goes on to
 * FICHE_RESA.
 */
#include "reservation/availability_window/availability_windows.h"

#include <functional>
#include <vector>

#include "data/opened_tables.h"
#include "data/table_managers.h"
#include "data/tables.h"
#include "dialogs/dialogs.h"
#include "platform/core/errors.h"
#include "platform/ui/browse.h"
#include "platform/ui/table_rows.h"
#include "reservation/availability/availability_rules.h"

namespace reservation::availability {

using namespace platform::ui;
using platform::tables::Date;
using platform::tables::StringField;

namespace {

constexpr const char* kCaption = "Sélection ";
constexpr const char* kBackground = "Fond5.gif";
// These names are resolved through the bindings made in RoomPicker's constructor: CHA is CHAMBRES'
// buffer and TYPE_CH the picker's own field. Renaming a binding means changing the filter text
// too.
constexpr const char* kOfTheType = "(CHA:AFFICHE = 0  AND CHA:TYPE_CHAMBRE = TYPE_CH)";
constexpr const char* kEveryType = "(CHA:AFFICHE = 0)";

// The rule's messages in a message box without title.
class WindowHost : public AvailabilityHost {
 public:
  explicit WindowHost(hotel::Context& ctx) : ctx_(ctx) {}
  void warn(std::string_view text) override { ctx_.message(std::string(text)); }

 private:
  hotel::Context& ctx_;
};

// The rooms of the list with this picker's marks: each room read takes its mark into CHA:AFFICHE
// of the buffer before the filter, and its type's row when the columns show it.
class MarkedRooms : public BrowseList {
 public:
  MarkedRooms(ProcedureWindow& owner, int control, RowSource& rows, data::Tables& t, const RoomMarks& marks)
      : BrowseList(owner, control, rows), t_(t), marks_(marks) {}

  // Costs one lookup in TYPE_CHAMBRE per room read, so it stays off unless a column shows a field
  // of that table.
  bool readsTypes = false;
  std::function<int()> sortOrder;   // the order of each forced refresh (none: the current one)
  std::function<void()> onCurrent;  // a row became current or was accepted

  // The room type of the room in CHAMBRES' buffer into TYPE_CHAMBRE's (cleared when unknown).
  void readType() {
    auto& tch = t_.TYPE_CHAMBRE;
    // The key lookup reads CODE from the buffer, so the buffer is emptied and filled before the
    // get. Clearing again after a miss keeps the unmatched code from being shown as if it were a
    // type.
    tch.clearBuffer();
    tch.rec.CODE = t_.CHAMBRES.rec.TYPE_CHAMBRE;
    if (!tch.get(tch.key("KeyCODE_TCH"))) tch.clearBuffer();
  }

  Level takeEvent(const Event& e) override {
    // The base list deals with the event first, so `onCurrent` runs after it and can fetch the row
    // that is now highlighted.
    const Level l = BrowseList::takeEvent(e);
    if (e.control == control() && (e.kind == EventKind::NewSelection || e.kind == EventKind::Accepted) &&
        onCurrent)
      onCurrent();
    return l;
  }

 protected:
  // The result is an order number, counted from 1 as the orders were added. Without a `sortOrder`
  // the list stays on its current order.
  int chooseSortOrder() override { return sortOrder ? sortOrder() : order(); }
  void afterRead() override {
    // Replaces whatever the record holds in AFFICHE, in the buffer only. A room missing from the
    // marks comes back as 1, so the filter's AFFICHE = 0 drops it: a room added after the marking
    // stays hidden until the next one.
    t_.CHAMBRES.rec.AFFICHE = marks_.mark(t_.CHAMBRES.rec.NUM_CHAMBRE);
    if (readsTypes) readType();
  }

 private:
  data::Tables& t_;
  const RoomMarks& marks_;
};

// What the two pickers share: their tables, the marks, the list of rooms and the drop list of
// room types.
class RoomPicker : public hotel::Procedure {
 public:
  RoomPicker(hotel::Context& c, std::string name, const WindowDesc& desc, data::Tables& t,
             data::TableManagers* managers, Picker picker, int roomList, int typeList)
      : Procedure(c, std::move(name), desc),
        t_(t),
        managers_(managers),
        picker_(picker),
        typeList_(typeList),
        host_(c),
        roomRows_(t.CHAMBRES),
        typeRows_(t.TYPE_CHAMBRE),
        rooms_(*this, roomList, roomRows_, t, marks_),
        types_(*this, typeList, typeRows_) {
    window().names().bindRecord("CHA", t.CHAMBRES.rec);
    window().names().bindRecord("TCH", t.TYPE_CHAMBRE.rec);
    bindLocal("TYPE_CH", TYPE_CH);
    types_.addOrder(t.TYPE_CHAMBRE.key("KeyCODE_TCH"));
    types_.addColumn("CODE", Var::of(t.TYPE_CHAMBRE.rec.CODE));
    types_.setValueField(Var::of(t.TYPE_CHAMBRE.rec.CODE));
  }

  Level init() override {
    // The tables are opened before the base class starts the procedure, and `kill` reverses this
    // by closing them after the base class has finished.
    openTables();
    return Procedure::init();
  }
  void kill() override {
    Procedure::kill();
    closeTables();
  }
  // A room type chosen in the drop list (selected or accepted).
  Level onNewSelection(const Event& e) override {
    const Level l = Procedure::onNewSelection(e);
    // Acts only if the base class lets the event continue. A choice may arrive here or through
    // `onAccepted`; `typeChosen` rebuilds the list from the current state, so running it twice
    // does no more than repeat the work.
    if (l == Level::Continue && e.control == typeList_) typeChosen();
    return l;
  }
  Level onAccepted(const Event& e) override {
    const Level l = Procedure::onAccepted(e);
    if (l == Level::Continue && e.control == typeList_) typeChosen();
    return l;
  }

 protected:
  // MARQUE_CHAMBRES_OCCUPEES, then the list read again from the top.
  void markRooms(DayNumber first, DayNumber departure) {
    // The answer can be ignored: after a failed read the rule has already shown its message and
    // emptied the marks. Every room then reads as busy and the refresh leaves an empty list, so no
    // unchecked room can be picked.
    MARQUE_CHAMBRES_OCCUPEES(t_, host_, picker_, first, departure, marks_);
    refreshRooms();
  }
  virtual void typeChosen() = 0;
  void refreshRooms() {
    // The forced refresh goes through `chooseSortOrder`, so a change of order or filter takes
    // effect here. The highlight returns to the first row, if there is one.
    rooms_.refresh(true);
    if (rooms_.count() > 0) rooms_.select(0);
  }
  // The room of the highlighted row, 0 when the list shows none.
  uint32_t chosenRoom() { return rooms_.fetchSelected() ? t_.CHAMBRES.rec.NUM_CHAMBRE.v : 0; }

  data::Tables& t_;
  StringField<5> TYPE_CH{};

 private:
  std::vector<platform::tables::Table*> tables() {
    // CHAMBRES2 and RESA2 are the aliases the marking reads for these two pickers. With them
    // already open, the rule does not open and close them at each call. The group pickers would
    // need RESA3 instead of RESA2.
    return {&t_.CHAMBRES, &t_.CHAMBRES2, &t_.RESA2, &t_.TYPE_CHAMBRE};
  }
  void openTables() { Procedure::openTables(opened_, managers_, tables()); }
  void closeTables() { opened_.close(); }

  data::TableManagers* managers_;
  Picker picker_;
  int typeList_;
  WindowHost host_;
  RoomMarks marks_;
  TableRows roomRows_, typeRows_;
  data::OpenedTables opened_;

 protected:
  // Declared after the marks and the row sources because it keeps a reference to `marks_` and is
  // built on `roomRows_`. Members are constructed in declaration order and destroyed in reverse,
  // so moving these two up would break that.
  MarkedRooms rooms_;
  BrowseList types_;
};

// ------------------------------------------------------------------------ SELECTION_CHAMBRE

namespace sel {
enum : int { kPrompt = 1, kList = 2, kTypes = 3, kTake = 4, kCancel = 5 };

WindowDesc window() {
  WindowDesc d;
  d.caption = kCaption;
  d.background = kBackground;
  d.rect = {0, 0, 170, 190};
  d.controls = {
      text(kPrompt, {8, 8, 100, 10}, "Chambres disponibles :"),
      dropList(kTypes, {110, 6, 52, 60}, "TYPE_CH").withName("TYPE_CH"),
      list(kList, {8, 22, 154, 140}).withName("LISTE"),
      button(kTake, {8, 168, 40, 16}, {}).withName("CHOISIR").withIcon("Clipboard.ico").asDefault(),
      button(kCancel, {122, 168, 40, 16}, {}).withName("ANNULER").withIcon("OUVRIR1.ICO"),
  };
  return d;
}
}  // namespace sel

class SelectionChambre : public RoomPicker {
 public:
  SelectionChambre(hotel::Context& c, data::Tables& t, data::TableManagers* m)
      : RoomPicker(c, "SELECTION_CHAMBRE", sel::window(), t, m, Picker::SelectionChambre, sel::kList,
                   sel::kTypes) {
    rooms_.addOrder(t.CHAMBRES.key("KeyNUM_CHAMBRE"));
    rooms_.addColumn("N° Chambre", Var::of(t.CHAMBRES.rec.NUM_CHAMBRE), "n6");
    rooms_.addColumn("Type", Var::of(t.CHAMBRES.rec.TYPE_CHAMBRE));
    rooms_.setLocator(0);
    // The filter is fixed in this window, which always limits the list to the type in TYPE_CH; no
    // `sortOrder` is needed.
    rooms_.setFilter(kOfTheType);
  }

  Level onWindowEvent(const Event& e) override {
    const Level l = RoomPicker::onWindowEvent(e);
    if (e.kind == EventKind::OpenWindow) {
      // The type list is filled and the window displayed before the marking, which ends by
      // refreshing the room list.
      types_.refresh(true);
      display();
      markRooms(g.GLOBAL_SEJOUR_DEBUT, g.GLOBAL_SEJOUR_FIN);
    }
    return l;
  }

  Level onAccepted(const Event& e) override {
    const Level l = RoomPicker::onAccepted(e);
    if (l != Level::Continue) return l;
    switch (e.control) {
      case sel::kTake:
        // Nothing is taken from an empty list.
        if (const uint32_t room = chosenRoom()) {
          g.GLOBAL_NUM_CHAMBRE = room;
          close();
        } else {
          beep();
        }
        break;
      case sel::kCancel:
        // Zero tells the caller that no room was chosen, and also wipes a number left from an
        // earlier choice.
        g.GLOBAL_NUM_CHAMBRE = 0;
        close();
        break;
      default: break;
    }
    return l;
  }

 private:
  // The marks depend on the dates and not on the type, and the dates cannot change in this window,
  // so filtering the existing marks again is enough.
  void typeChosen() override { refreshRooms(); }
};

// ------------------------------------------------------------------------ LISTE_DES_DISPO

namespace dispo {
enum : int {
  kPromptFirst = 1,
  kFirst = 2,
  kCalendarFirst = 3,
  kPromptLast = 4,
  kLast = 5,
  kCalendarLast = 6,
  kPromptType = 7,
  kTypes = 8,
  kAllRooms = 9,
  kPromptList = 10,
  kList = 11,
  kTypeIcon = 12,
  kRoomIcon1 = 13,
  kRoomIcon2 = 14,
  kReserve = 15,
  kCancel = 16,
};

// The check box is given no variable, unlike the date entries. Its value is the opposite of
// SANS_TYPE, so the code converts it by hand on opening and when it is accepted.
WindowDesc window() {
  WindowDesc d;
  d.caption = kCaption;
  d.background = kBackground;
  d.rect = {0, 0, 300, 214};
  d.controls = {
      text(kPromptFirst, {8, 8, 60, 10}, "Début de séjour :"),
      entry(kFirst, {70, 6, 50, 12}, "LOCAL_DATE_DEBUT", "d6").withName("LOCAL_DATE_DEBUT"),
      button(kCalendarFirst, {122, 5, 14, 14}, {})
          .withName("CALENDRIER_DEBUT")
          .withIcon("Calendrier.ico")
          .withTip("Select date"),
      text(kPromptLast, {150, 8, 54, 10}, "Fin de séjour :"),
      entry(kLast, {206, 6, 50, 12}, "LOCAL_DATE_FIN", "d6").withName("LOCAL_DATE_FIN"),
      button(kCalendarLast, {258, 5, 14, 14}, {})
          .withName("CALENDRIER_FIN")
          .withIcon("Calendrier.ico")
          .withTip("Select date"),
      text(kPromptType, {8, 26, 60, 10}, "Type de chambre :"),
      dropList(kTypes, {70, 24, 50, 60}, "TYPE_CH").withName("TYPE_CH"),
      check(kAllRooms, {150, 25, 100, 12}, " Toutes les chambres").withName("SANS_TYPE"),
      text(kPromptList, {8, 42, 100, 10}, "Chambres disponibles :"),
      list(kList, {8, 54, 284, 112}).withName("LISTE"),
      image(kTypeIcon, {8, 172, 24, 24}, {}).withName("ICONE_TYPE"),
      image(kRoomIcon1, {36, 172, 24, 24}, {}).withName("ICONE1"),
      image(kRoomIcon2, {64, 172, 24, 24}, {}).withName("ICONE2"),
      button(kReserve, {150, 174, 68, 18}, " RESERVER").withName("RESERVER").withIcon("Clipboard.ico"),
      button(kCancel, {224, 174, 68, 18}, " ANNULER").withName("ANNULER"),
  };
  return d;
}
}  // namespace dispo

class ListeDesDispo : public RoomPicker {
 public:
  ListeDesDispo(hotel::Context& c, data::Tables& t, data::TableManagers* m)
      : RoomPicker(c, "LISTE_DES_DISPO", dispo::window(), t, m, Picker::ListeDesDispo, dispo::kList,
                   dispo::kTypes) {
    bindLocal("LOCAL_DATE_DEBUT", LOCAL_DATE_DEBUT);
    bindLocal("LOCAL_DATE_FIN", LOCAL_DATE_FIN);
    bindLocal("SANS_TYPE", SANS_TYPE);
    auto& cha = t.CHAMBRES.rec;
    auto& tch = t.TYPE_CHAMBRE.rec;
    rooms_.readsTypes = true;
    // The order in which these two are added matters: `sortOrder` below returns 1 for this one and
    // 2 for the next.
    rooms_.addOrder(-1, {Var::of(cha.NUM_CHAMBRE)});    // every type
    rooms_.addOrder(t.CHAMBRES.key("KeyNUM_CHAMBRE"));  // the type chosen, with a locator
    rooms_.addColumn("N° Chambre", Var::of(cha.NUM_CHAMBRE), "n6");
    rooms_.addColumn("Type", Var::of(cha.TYPE_CHAMBRE));
    rooms_.addColumn({}, Var::of(tch.LIBELLE), {}, 90);
    rooms_.addColumn("Lit 1 P.", Var::of(tch.NB_LIT_1_PLACE), "n3");
    rooms_.addColumn("Lit 2 P.", Var::of(tch.NB_LIT_2_PLACE), "n3");
    rooms_.addColumn("Etage", Var::of(cha.ETAGE), "n3");
    // Runs at each forced refresh, so filter, locator and order always change together. SANS_TYPE
    // 0 gives every free room in order 1; 1 gives the free rooms of TYPE_CH in order 2.
    rooms_.sortOrder = [this] {
      const bool everyType = SANS_TYPE == 0;
      rooms_.setFilter(everyType ? kEveryType : kOfTheType);
      rooms_.setLocator(everyType ? -1 : 0);
      return everyType ? 1 : 2;
    };
    rooms_.onCurrent = [this] { showPictures(); };
  }

  Date LOCAL_DATE_DEBUT{};
  Date LOCAL_DATE_FIN{};
  platform::tables::Byte SANS_TYPE{};  // 0 while " Toutes les chambres" is ticked

  Level init() override {
    if (LOCAL_DATE_DEBUT == 0) LOCAL_DATE_DEBUT = ctx.today();
    if (LOCAL_DATE_FIN == 0) LOCAL_DATE_FIN = ctx.today();
    return RoomPicker::init();
  }

  Level onWindowEvent(const Event& e) override {
    const Level l = RoomPicker::onWindowEvent(e);
    if (e.kind == EventKind::OpenWindow) {
      g.GLOBAL_DATE_ARRIVEE = 0;
      g.GLOBAL_DATE_DEPART = 0;
      // Opens on a stay of one night, whatever departure `init` set: an arrival on day 100 gives
      // departure 101, and a guest leaving on day 100 does not make the room busy.
      LOCAL_DATE_FIN = LOCAL_DATE_DEBUT + 1;
      at(dispo::kAllRooms).value = SANS_TYPE == 0 ? 1 : 0;
      types_.refresh(true);
      display();
      mark();
    }
    return l;
  }

  Level onAccepted(const Event& e) override {
    const Level l = RoomPicker::onAccepted(e);
    if (l != Level::Continue) return l;
    switch (e.control) {
      case dispo::kFirst:
        // An arrival moved past the departure pushes the departure on: with departure 105,
        // entering arrival 110 gives 111. The marking runs in either case, since the period has
        // changed.
        if (LOCAL_DATE_DEBUT > LOCAL_DATE_FIN) LOCAL_DATE_FIN = LOCAL_DATE_DEBUT + 1;
        mark();
        break;
      case dispo::kCalendarFirst:
        takeFields();
        dialogs::CALENDAR(ctx, LOCAL_DATE_DEBUT);
        if (LOCAL_DATE_DEBUT > LOCAL_DATE_FIN) LOCAL_DATE_FIN = LOCAL_DATE_DEBUT;
        mark();
        break;
      case dispo::kCalendarLast:
        takeFields();
        dialogs::CALENDAR(ctx, LOCAL_DATE_FIN);
        // A departure picked in the calendar needs the same adjustment and marking as a typed one.
        [[fallthrough]];
      case dispo::kLast:
        // Here the departure wins and the arrival gives way: with arrival 110, entering departure
        // 105 moves the arrival to 105 too.
        if (LOCAL_DATE_FIN < LOCAL_DATE_DEBUT) LOCAL_DATE_DEBUT = LOCAL_DATE_FIN;
        mark();
        break;
      case dispo::kAllRooms:
        // Ticked (1) becomes SANS_TYPE 0. This has to be stored before the refresh, whose
        // `sortOrder` reads it. The marks cover rooms of every type, so they need no new reading.
        SANS_TYPE = at(dispo::kAllRooms).value ? 0 : 1;
        refreshRooms();
        showPictures();
        break;
      case dispo::kReserve: reserve(); break;
      case dispo::kCancel:
        g.GLOBAL_DATE_ARRIVEE = 0;
        g.GLOBAL_DATE_DEPART = 0;
        g.GLOBAL_NUM_CHAMBRE = 0;
        close();
        break;
      default: break;
    }
    return l;
  }

 private:
  // Unlike SELECTION_CHAMBRE, this reads the reservations again, so bookings made since the last
  // marking are taken into account.
  void typeChosen() override { mark(); }
  void mark() {
    display();
    markRooms(LOCAL_DATE_DEBUT, LOCAL_DATE_FIN);
    // The refresh has moved the highlight to the first row or emptied the list, so the pictures
    // have to follow.
    showPictures();
  }

  void showPictures() {
    // `chosenRoom` must come first: it loads the highlighted room, from which `readType` takes the
    // type code and the icons below are read. With no room all three icons are blanked, so none
    // remains from an earlier row.
    const bool shown = chosenRoom() != 0;
    if (shown) rooms_.readType();
    at(dispo::kTypeIcon).icon = shown ? t_.TYPE_CHAMBRE.rec.ICONE.str() : std::string();
    at(dispo::kRoomIcon1).icon = shown ? t_.CHAMBRES.rec.ICONE1.str() : std::string();
    at(dispo::kRoomIcon2).icon = shown ? t_.CHAMBRES.rec.ICONE2.str() : std::string();
    ++window().revision;
  }

  void reserve() {
    if (!takeFields()) return;
    const uint32_t room = chosenRoom();
    if (room == 0) {  // no free room shown: nothing to reserve
      beep();
      return;
    }
    // FICHE_RESA is called by name without arguments, so the stay and room are put in the globals
    // before the call. Both dates return to 0 afterwards, as on opening and cancelling, so that
    // they do not linger for a later procedure.
    g.GLOBAL_DATE_ARRIVEE = LOCAL_DATE_DEBUT;
    g.GLOBAL_DATE_DEPART = LOCAL_DATE_FIN;
    g.GLOBAL_NUM_CHAMBRE = room;
    g.GLOBAL_NUM_RESA = 0;
    ctx.call("FICHE_RESA");
    // Taken from the local date, which does not depend on what the call did to the globals.
    g.GLOBAL_DATE_PLANNING = LOCAL_DATE_DEBUT;
    g.GLOBAL_DATE_ARRIVEE = 0;
    g.GLOBAL_DATE_DEPART = 0;
    close();
  }
};

}  // namespace

void SELECTION_CHAMBRE(hotel::Context& ctx, data::Tables& t, data::TableManagers* managers) {
  SelectionChambre(ctx, t, managers).run();
}

void LISTE_DES_DISPO(hotel::Context& ctx, data::Tables& t, data::TableManagers* managers) {
  ListeDesDispo(ctx, t, managers).run();
}

void defineAvailabilityWindows(hotel::Context& ctx, data::Tables& t, data::TableManagers* managers) {
  // The lambdas hold `ctx` and `t` by reference and `managers` as a plain pointer, so all three
  // must outlive the definitions. Each call builds a new window object, so marks and dates are not
  // carried over from one run to the next.
  ctx.define("SELECTION_CHAMBRE", [&ctx, &t, managers] { SELECTION_CHAMBRE(ctx, t, managers); });
  ctx.define("LISTE_DES_DISPO", [&ctx, &t, managers] { LISTE_DES_DISPO(ctx, t, managers); });
}

}  // namespace reservation::availability
