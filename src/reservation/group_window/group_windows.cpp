/*
 * Runs the two windows that give rooms to a group, as browse lists over the open tables, and
 * leaves the writing of lines and members to assignRoom and createRooms. markRooms computes the
 * set of offered rooms and the room list filters CHAMBRES against that same set, so the set must
 * be filled before the list is refreshed. The first window repeats this cycle after a type is
 * chosen and after an assignment. The second fills the set once at opening, then gathers ticks
 * until its button hands them over together. A failed write is told in a message box.
 */
#include "reservation/group_window/group_windows.h"

#include <set>
#include <vector>

#include "data/tables.h"
#include "platform/core/errors.h"
#include "platform/tables/fields.h"
#include "platform/ui/browse.h"
#include "platform/ui/table_rows.h"

namespace reservation::group {

using namespace platform::ui;
using availability::Picker;
using availability::RoomMarks;

namespace {

constexpr const char* kCaption = "Affectation";
constexpr const char* kBackground = "Fond5.gif";

// The rules' messages in a message box without title.
class WindowHost : public availability::AvailabilityHost {
 public:
  explicit WindowHost(hotel::Context& ctx) : ctx_(ctx) {}
  void warn(std::string_view text) override { ctx_.message(std::string(text)); }

 private:
  hotel::Context& ctx_;
};

// The rooms a window offers (the rule's answer), in room order.
class OfferedRooms : public BrowseList {
 public:
  // `offered` and `ticked` are held, not copied: both must outlive the list, and a change to
  // either shows at the next refresh. A null `ticked` gives the plain list without a tick column.
  OfferedRooms(ProcedureWindow& w, int control, RowSource& rows, data::Tables& t,
               const std::set<uint32_t>& offered, const std::set<uint32_t>* ticked = nullptr)
      : BrowseList(w, control, rows), t_(t), offered_(offered), ticked_(ticked) {
    auto& cha = t.CHAMBRES.rec;
    addOrder(t.CHAMBRES.KeyNUM_CHAMBRE);
    if (ticked_ != nullptr) {
      addColumn("", Var(), "", 12);
      data().icons = {"~selyes.ico"};
    }
    addColumn("N° Chambre", Var::of(cha.NUM_CHAMBRE), "n6_", 40);
    addColumn("Type", Var::of(cha.TYPE_CHAMBRE), "s5", 40);
    // The locator works on the room number, which is column 0 in the plain list and column 1 once
    // the tick column stands before it.
    setLocator(ticked_ != nullptr ? 1 : 0);
  }

 protected:
  // With rooms 101 and 104 offered, the row of 102 is rejected here although CHAMBRES holds it.
  bool validateRecord() override { return offered_.count(t_.CHAMBRES.rec.NUM_CHAMBRE) != 0; }
  void fillRow(Row& r) override {
    if (ticked_ != nullptr && ticked_->count(t_.CHAMBRES.rec.NUM_CHAMBRE) != 0) r.cells[0].icon = 1;
  }

 private:
  data::Tables& t_;
  const std::set<uint32_t>& offered_;
  const std::set<uint32_t>* ticked_;
};

// What both windows share: the group, the marks and the rooms offered.
class Assignment : public hotel::Procedure {
 public:
  Assignment(hotel::Context& c, std::string name, const WindowDesc& d, data::Tables& t, const HandOver& g,
             Picker picker)
      : Procedure(c, std::move(name), d), t_(t), g_(g), picker_(picker), host_(c) {}

 protected:
  // MARQUE_CHAMBRES_OCCUPEES for the group, then the rooms offered read again.
  void markRooms(std::string_view type) {
    RoomMarks marks;
    markGroupRooms(t_, host_, picker_, g_, marks);
    const auto rooms = offeredRooms(t_, marks, type, picker_ == Picker::AffectationDirecte);
    // Assigned into the existing set because the room list refers to it. No list is refreshed
    // here; the caller does that next.
    offered_ = std::set<uint32_t>(rooms.begin(), rooms.end());
  }

  data::Tables& t_;
  // A copy, so the group stays the same whatever an assignment does to the table buffers.
  const HandOver g_;
  Picker picker_;
  WindowHost host_;
  std::set<uint32_t> offered_;
};

// -------------------------------------------------------------------------------- AFFECTATION

enum : int { kLinesLabel = 1, kLines, kRoomsLabel, kRooms, kTypeLabel, kType, kAssign, kClose };

class Affectation : public Assignment {
 public:
  Affectation(hotel::Context& c, data::Tables& t, const HandOver& g)
      : Assignment(c, "AFFECTATION", window(), t, g, Picker::Affectation),
        lineRows_(t.ROOMING2),
        roomRows_(t.CHAMBRES),
        typeRows_(t.TYPE_CHAMBRE),
        lines_(*this, kLines, lineRows_, t),
        rooms_(*this, kRooms, roomRows_, t, offered_),
        types_(*this, kType, typeRows_) {
    auto& ro2 = t.ROOMING2.rec;
    PRINCIPAL = g.principal;
    bindLocal("PRINCIPAL", PRINCIPAL);
    bindLocal("TYPE_CH", TYPE_CH);
    lines_.addOrder(t.ROOMING2.KeyNUM_RESA, {Var::of(ro2.NOM_CLIENT)});
    // The range refers to PRINCIPAL, a member of this window, so its value lives as long as the
    // list does. Within the group the lines come by client name.
    lines_.setRange(Var::of(ro2.NUM_RESA), Var::of(PRINCIPAL));
    lines_.addColumn("Nom client", Var::of(ro2.NOM_CLIENT), "s40", 120);
    lines_.addColumn("Nb adultes", Var::of(ro2.NB_ADULTE), "n3", 40);
    lines_.addColumn("Nb enfants", Var::of(ro2.NB_ENFANT), "n3", 40);
    lines_.setLocator(0);
    types_.addOrder(t.TYPE_CHAMBRE.KeyCODE_TCH);
    types_.addColumn("CODE", Var::of(t.TYPE_CHAMBRE.rec.CODE));
    types_.setValueField(Var::of(t.TYPE_CHAMBRE.rec.CODE));
  }

  Level onWindowEvent(const Event& e) override {
    if (e.kind == EventKind::OpenWindow) {
      // The type list is read once, here. remark() then runs before a type is chosen, so the lines
      // show while the rule offers no room yet.
      types_.refresh(true);
      remark();
    }
    return Procedure::onWindowEvent(e);
  }
  Level onNewSelection(const Event& e) override {
    const Level l = Procedure::onNewSelection(e);
    if (l == Level::Continue && e.control == kType) typeChosen();
    return l;
  }
  Level onAccepted(const Event& e) override {
    const Level l = Procedure::onAccepted(e);
    if (l != Level::Continue) return l;
    // A type can be reported as a new selection or as an acceptance, and both lead to
    // typeChosen(). Running it twice only reads the lists again.
    if (e.control == kType) typeChosen();
    if (e.control == kAssign) assign();
    if (e.control == kClose) close();
    return l;
  }

 private:
  // The lines still without a room.
  class LinesWithoutRoom : public BrowseList {
   public:
    LinesWithoutRoom(ProcedureWindow& w, int control, RowSource& rows, data::Tables& t)
        : BrowseList(w, control, rows), t_(t) {}

   protected:
    // An assigned line has a room number other than 0, so it drops out at the next refresh.
    bool validateRecord() override { return t_.ROOMING2.rec.NUM_CHAMBRE == 0; }

   private:
    data::Tables& t_;
  };

  void typeChosen() {
    // Brings the chosen code into TYPE_CH, which remark() reads; without it the rooms of the
    // previous type would be offered.
    takeFields();
    remark();
  }
  void remark() {
    markRooms(TYPE_CH.view());
    lines_.refresh(true);
    // Row 0 is selected again so the arrow can be used several times in a row: with lines A, B and
    // C, giving A a room leaves B and C, with B selected.
    if (lines_.count() > 0) lines_.select(0);
    rooms_.refresh(true);
    if (rooms_.count() > 0) rooms_.select(0);
    display();
  }
  void assign() {
    takeFields();
    if (lines_.count() == 0 || rooms_.count() == 0) return;
    // assignRoom works on the line current in ROOMING2, and the room number is read from CHAMBRES,
    // so both selected rows must be in their buffers first. If either fetch fails, nothing is
    // assigned.
    if (!lines_.fetchSelected() || !rooms_.fetchSelected()) return;
    if (assignRoom(t_, g_, t_.CHAMBRES.rec.NUM_CHAMBRE) == GroupEnd::NotWritten)
      ctx.message(platform::core::withErrorText(kGroupNotWritten));
    // Done whatever the outcome: after a success the line and its room leave the lists, otherwise
    // the lists show what the tables now hold.
    remark();
  }

  static WindowDesc window() {
    WindowDesc d;
    d.caption = kCaption;
    d.background = kBackground;
    d.rect = {0, 0, 330, 200};
    d.controls = {
        platform::ui::text(kLinesLabel, {8, 6, 150, 10}, "Détail du groupe :"),
        list(kLines, {8, 18, 200, 170}).withName("?Groupe"),
        platform::ui::text(kRoomsLabel, {240, 34, 80, 10}, "Chambres disponibles :"),
        list(kRooms, {240, 46, 82, 122}).withName("?Chambres"),
        platform::ui::text(kTypeLabel, {240, 6, 80, 10}, "Type :"),
        dropList(kType, {240, 18, 82, 60}, "TYPE_CH").withName("TYPE_CH"),
        button(kAssign, {212, 90, 24, 20}, "").withIcon("FLECHEDR.ICO").withName("?Affecter"),
        button(kClose, {292, 174, 30, 20}, "").withIcon("OUVRIR1.ICO").withName("?Fermer"),
    };
    return d;
  }

  // The row sources come before the lists because members are built in this order and the lists
  // are constructed over them.
  TableRows lineRows_, roomRows_, typeRows_;
  LinesWithoutRoom lines_;
  OfferedRooms rooms_;
  BrowseList types_;
  platform::tables::ULong PRINCIPAL{};
  platform::tables::StringField<5> TYPE_CH{};
};

// ------------------------------------------------------------------------ AFFECTATION_DIRECTE

enum : int { kFreeLabel = 1, kFree, kCreate };

class AffectationDirecte : public Assignment {
 public:
  AffectationDirecte(hotel::Context& c, data::Tables& t, const HandOver& g)
      : Assignment(c, "AFFECTATION_DIRECTE", window(), t, g, Picker::AffectationDirecte),
        roomRows_(t.CHAMBRES),
        rooms_(*this, kFree, roomRows_, t, offered_, &ticked_) {}

  Level onWindowEvent(const Event& e) override {
    if (e.kind == EventKind::OpenWindow) {
      ticked_.clear();
      markRooms({});
      rooms_.refresh(true);
    }
    return Procedure::onWindowEvent(e);
  }
  Level onAccepted(const Event& e) override {
    // A double click is handled before the standard step and ends with Stop, so it only switches a
    // tick and never reaches the button's code below.
    if (e.control == kFree && e.key == key::MouseDouble) {
      if (rooms_.count() > 0 && rooms_.fetchSelected()) {
        const uint32_t room = t_.CHAMBRES.rec.NUM_CHAMBRE;
        // erase() answers the number of entries removed, which makes this a switch: with 101 and
        // 102 ticked, a double click on 102 leaves 101, and a second one finds nothing to erase
        // and puts 102 back.
        if (!ticked_.erase(room)) ticked_.insert(room);
        // The position is noted before the refresh and restored after it, so the selection stays
        // on the room just switched.
        const int row = rooms_.selected();
        rooms_.refresh(true);
        if (row >= 0 && row < rooms_.count()) rooms_.select(row);
      }
      return Level::Stop;
    }
    const Level l = Procedure::onAccepted(e);
    if (l == Level::Continue && e.control == kCreate) {
      // The ticks go over as one set, in ascending room order. The window closes even when the
      // write failed, after the message.
      if (createRooms(t_, g_, ticked_) == GroupEnd::NotWritten) ctx.message(platform::core::withErrorText(kGroupNotWritten));
      close();
    }
    return l;
  }

 private:
  static WindowDesc window() {
    WindowDesc d;
    d.caption = kCaption;
    d.background = kBackground;
    d.rect = {0, 0, 140, 200};
    d.controls = {
        platform::ui::text(kFreeLabel, {8, 6, 120, 10}, "Chambres disponibles :"),
        list(kFree, {8, 18, 124, 150}).withName("?Chambres"),
        button(kCreate, {102, 174, 30, 20}, "").withIcon("OUVRIR1.ICO").withName("?Creer"),
    };
    return d;
  }

  std::set<uint32_t> ticked_;
  TableRows roomRows_;
  OfferedRooms rooms_;
};

}  // namespace

void AFFECTATION(hotel::Context& ctx, data::Tables& t, const HandOver& group) {
  Affectation(ctx, t, group).run();
}

void AFFECTATION_DIRECTE(hotel::Context& ctx, data::Tables& t, const HandOver& group) {
  AffectationDirecte(ctx, t, group).run();
}

}  // namespace reservation::group
