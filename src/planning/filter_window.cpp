/*
 * Runs a dialog whose buttons set the planning's filter through applyFilterChoice and then close
 * the window. The room-type list reads its rows through the TYPE_CHAMBRE record buffer, so init
 * opens that table when the caller has not, and kill closes it only in that case. onAccepted
 * treats the type button itself before the base class sees the press, while the other choices go
 * through the base class first.
 */
#include "planning/filter_window.h"

#include "data/tables.h"
#include "dialogs/context.h"
#include "planning/planning_filter.h"
#include "platform/core/errors.h"
#include "platform/core/text.h"
#include "platform/ui/browse.h"
#include "platform/ui/table_rows.h"

namespace planning {

using namespace platform::ui;

namespace {

enum : int { kTypes = 1, kAll, kApplyType, kArrivals, kBilled, kCancelled };

WindowDesc filterWindow() {
  WindowDesc d;
  d.caption = "Filtre";
  d.background = "Fond5.gif";
  d.rect = {0, 0, 109, 129};
  d.centred = true;
  d.controls = {
      dropCombo(kTypes, {8, 8, 60, 60}, "CODE_FILTRE", "s5").withName("CODE_FILTRE"),
      button(kAll, {8, 28, 76, 16}, "TOUTES LES CHAMBRES").withName("BUTTON1:2"),
      button(kApplyType, {86, 28, 16, 16}, {}).withName("BUTTON1").withTip("Filtrer sur le type choisi"),
      button(kArrivals, {8, 50, 94, 16}, "ARRIVEES PREVUES").withName("BUTTON1:3"),
      button(kBilled, {8, 72, 94, 16}, "FACTUREES").withName("BUTTON1:4"),
      button(kCancelled, {8, 94, 94, 16}, "ANNULEES").withName("BUTTON1:5"),
  };
  return d;
}

class Filtre : public hotel::Procedure {
 public:
  Filtre(hotel::Context& c, data::Tables& t)
      : Procedure(c, "FILTRE", filterWindow()), t_(t), rows_(t.TYPE_CHAMBRE), types_(*this, kTypes, rows_) {
    window().names().bindRecord("TCH", t.TYPE_CHAMBRE.rec);
    types_.addOrder(-1);  // the table's stored order
    types_.addColumn("CODE", Var::of(t.TYPE_CHAMBRE.rec.CODE), "s5", 30);
    types_.setValueField(Var::of(t.TYPE_CHAMBRE.rec.CODE));
  }

  Level init() override {
    // Asked before the open, since afterwards isOpen() could no longer tell who opened the table.
    openedHere_ = !t_.TYPE_CHAMBRE.isOpen();
    if (openedHere_ && !t_.TYPE_CHAMBRE.open())
      ctx.message("Le fichier " + t_.TYPE_CHAMBRE.shownName() + " ne peut pas être ouvert.|" +
                      platform::core::errorText(),
                  "Erreur", MessageIcon::Exclamation);
    // A failed open is reported but does not stop the dialog: the base init runs either way.
    return Procedure::init();
  }
  void kill() override {
    Procedure::kill();
    if (openedHere_) t_.TYPE_CHAMBRE.close();
  }

  Level onWindowEvent(const Event& e) override {
    const Level l = Procedure::onWindowEvent(e);
    if (e.kind == EventKind::OpenWindow) types_.refresh(true);
    return l;
  }

  Level onAccepted(const Event& e) override {
    if (e.control == kApplyType) {
      // The room type chosen in the list: without one, the press does nothing.
      takeFields();
      const std::string code = filterTypeCodeOf(g.CODE_FILTRE.str());
      auto& tch = t_.TYPE_CHAMBRE;
      tch.clearBuffer();
      tch.rec.CODE = code;
      // The type is read again by its key, so that LIBELLE below belongs to the chosen code and
      // not to whichever row the list read last. An empty or unknown code applies no choice and
      // keeps the window open.
      if (code.empty() || !tch.get(tch.KeyCODE_TCH)) return Level::Stop;
      applyFilterChoice(g, FilterChoice::RoomType, code, tch.rec.LIBELLE.view());
      close();
      return Level::Stop;
    }
    const Level l = Procedure::onAccepted(e);
    // An answer other than Continue from the base class ends the press here: no choice is applied
    // and the window is not closed by this method.
    if (l != Level::Continue) return l;
    FilterChoice choice;
    switch (e.control) {
      case kAll: choice = FilterChoice::AllRooms; break;
      case kArrivals: choice = FilterChoice::PlannedArrivals; break;
      case kBilled: choice = FilterChoice::Billed; break;
      case kCancelled: choice = FilterChoice::Cancelled; break;
      default: return l;
    }
    takeFields();
    applyFilterChoice(g, choice);
    close();
    return l;
  }

 private:
  static std::string filterTypeCodeOf(std::string_view s) { return std::string(platform::core::trim(s)); }

  data::Tables& t_;
  // Must stay declared before types_, whose constructor receives it: members are built in
  // declaration order.
  TableRows rows_;
  BrowseList types_;
  bool openedHere_ = false;
};

}  // namespace

void FILTRE(hotel::Context& ctx, data::Tables& t) { Filtre(ctx, t).run(); }

}  // namespace planning
