/*
 * Shows the stays in house in a modal list and leaves the number of the chosen one in a global.
 * The row source takes a snapshot of the offered stays through RESA2, then loads each one by
 * position into RESA's buffer, to which the list's columns are bound. That buffer belongs to the
 * caller, so the procedure saves its state before the list reads anything and restores it on
 * closing. The answer therefore has to be copied out of the buffer before the window closes.
 */
#include "reservation/stay_chooser_window/stay_chooser_window.h"

#include <memory>
#include <vector>

#include "data/opened_tables.h"
#include "data/tables.h"
#include "platform/ui/browse.h"
#include "reservation/stay_chooser/stay_chooser.h"

namespace reservation::stay_chooser {

using namespace platform::ui;

namespace {

enum : int { kList = 1, kSelect = 2, kCancel = 3 };

// The number of a stay whose deposit was received: yellow on green.
constexpr Color kDepositText = 0x00FFFF;
constexpr Color kDepositBackground = 0x008000;
constexpr Color kDepositSelectedText = 0x80FFFF;
constexpr Color kDepositSelectedBackground = static_cast<Color>(0x80080500u);

WindowDesc chooserWindow() {
  WindowDesc d;
  d.caption = "LISTE DES RESERVATIONS";
  d.background = "Fond5.gif";
  d.rect = {0, 0, 330, 200};
  d.controls = {
      list(kList, {8, 8, 314, 160}).withName("?List"),
      button(kSelect, {206, 176, 60, 16}, "&Sélection").withName("?Select").asDefault(),
      button(kCancel, {274, 176, 48, 16}, {}).withName("?Close").withIcon("~CANCEL.ICO").withTip("Annuler"),
  };
  return d;
}

// The offered stays as the list's rows: each read into RESA's buffer, whole, by its position.
class OfferedRows : public RowSource {
 public:
  OfferedRows(data::Tables& t, uint32_t excluded) : t_(t), excluded_(excluded) {}

  // The snapshot is taken anew at each start, so a refreshed list shows the stays as they are
  // then; the order asked for is ignored, the rows having just one.
  bool first(int) override {
    rows_ = offeredStays(t_, excluded_);
    next_ = 0;
    return true;
  }
  // There is no key to search on: a seek starts again at the first row whatever value is given,
  // and keyLeadsWith answers false to match.
  bool seek(int order, const Var&, const Value&) override { return first(order); }
  bool keyLeadsWith(int, const Var&) const override { return false; }
  bool next() override {
    // A stay removed since the rule read it is passed over.
    while (next_ < rows_.size()) {
      const OfferedStay& s = rows_[next_++];
      // The load does two jobs: it proves the record can still be read and fills the buffer the
      // columns show. The filter is not tested again here, so a row stands for the stay as it was
      // judged in the snapshot.
      if (!t_.RESA.getPosition(s.position)) continue;
      position_ = s.position;
      return true;
    }
    return false;
  }
  long long position() const override { return position_; }
  bool fetch(long long position) override { return t_.RESA.getPosition(position); }

 private:
  data::Tables& t_;
  uint32_t excluded_;
  std::vector<OfferedStay> rows_;
  size_t next_ = 0;
  long long position_ = 0;
};

// The columns hold references to the fields of the record passed in, so a row shows whatever that
// buffer contains when it is filled; the row source must have loaded the stay first.
class OfferedList : public BrowseList {
 public:
  OfferedList(ProcedureWindow& owner, RowSource& rows, data::ResaRecord& rec)
      : BrowseList(owner, kList, rows), rec_(rec) {
    addColumn("N°RESA", Var::of(rec.NUM_RESA), "n11", 40);
    addColumn("CHAMBRE", Var::of(rec.NUM_CHAMBRE), "n6", 34);
    addColumn("CLIENT", Var::of(rec.NOM_CLIENT), "s40", 110);
    addColumn("DATE RESA", Var::of(rec.DATE_RESA), "d6", 42);
    addColumn("DEBUT", Var::of(rec.DATE_DEBUT), "d6", 42, "SEJOUR");
    addColumn("FIN", Var::of(rec.DATE_FIN), "d6", 42, "SEJOUR");
    setLocator(0);
    setButtons(0, 0, 0, kSelect);
  }

 protected:
  // Works from the buffer, not from the snapshot's depositReceived. Cell 0 is the reservation
  // number, the first column added; the other cells keep their usual colours.
  void fillRow(Row& r) override {
    if (rec_.ARRHES_RECU != 1) return;
    Cell& number = r.cells[0];
    number.textColor = kDepositText;
    number.background = kDepositBackground;
    number.selectedText = kDepositSelectedText;
    number.selectedBackground = kDepositSelectedBackground;
  }

 private:
  const data::ResaRecord& rec_;
};

// The member order matters: `rows_` is declared before `list_` because the list is built on a
// reference to it. The excluded stay is copied at construction, so a later change of the global
// does not alter the rows.
class SelectionResa : public hotel::Procedure {
 public:
  SelectionResa(hotel::Context& c, data::Tables& t, data::TableManagers* managers, const char* name,
                uint32_t excluded)
      : Procedure(c, name, chooserWindow()),
        t_(t),
        managers_(managers),
        rows_(t, excluded),
        list_(*this, rows_, t.RESA.rec) {}

  Level init() override {
    // Closed in any other way than by its buttons, the chooser has chosen nothing.
    g.GLOBAL_RESA_CHOISIE = 0;
    // Must come before the list's first read, which moves RESA off the caller's reservation.
    callers_ = t_.RESA.saveState();
    openTables(opened_, managers_, {&t_.RESA, &t_.RESA2, &t_.ROOMING});
    return Procedure::init();
  }

  // The window is shut down first, so that the list no longer reads RESA, then the caller's record
  // is put back, and only then are the tables released: restoring needs RESA open. The test covers
  // an opening that failed.
  void kill() override {
    Procedure::kill();
    if (t_.RESA.isOpen()) t_.RESA.restoreState(*callers_);
    opened_.close();
  }

  Level onWindowEvent(const Event& e) override {
    const Level l = Procedure::onWindowEvent(e);
    // The first fill waits for the window to be open and for the base class to have handled the
    // event.
    if (e.kind == EventKind::OpenWindow) list_.refresh(true);
    return l;
  }

  Level onAccepted(const Event& e) override {
    const Level l = Procedure::onAccepted(e);
    if (l != Level::Continue) return l;
    switch (e.control) {
      case kSelect:
        // An empty list offers nothing to take.
        if (list_.count() == 0 || !list_.fetchSelected()) {
          beep();
          break;
        }
        // Taken before close(), because kill() overwrites this buffer with the caller's
        // reservation.
        g.GLOBAL_RESA_CHOISIE = t_.RESA.rec.NUM_RESA;
        close();
        break;
      case kCancel:
        g.GLOBAL_RESA_CHOISIE = 0;
        close();
        break;
      default: break;
    }
    return l;
  }

 private:
  data::Tables& t_;
  data::TableManagers* managers_;
  std::shared_ptr<platform::tables::TableState> callers_;
  data::OpenedTables opened_;
  OfferedRows rows_;
  OfferedList list_;
};

}  // namespace

// Uses the same exclusion global as the permutation chooser, so a value left there by an earlier
// call hides that stay here too; a caller wanting them all sets it to 0.
void SELECTION_RESA(hotel::Context& ctx, data::Tables& t, data::TableManagers* managers) {
  SelectionResa(ctx, t, managers, "SELECTION_RESA", ctx.g.GLOBAL_RESA_PERMUTATION).run();
}

void SELECTION_RESA_PERMUTATION(hotel::Context& ctx, data::Tables& t, data::TableManagers* managers) {
  SelectionResa(ctx, t, managers, "SELECTION_RESA_PERMUTATION", ctx.g.GLOBAL_RESA_PERMUTATION).run();
}

// The context and tables are captured by reference and the managers as a plain pointer, so all of
// them must outlive the definitions.
void defineStayChooser(hotel::Context& ctx, data::Tables& t, data::TableManagers* managers) {
  ctx.define("SELECTION_RESA", [&ctx, &t, managers] { SELECTION_RESA(ctx, t, managers); });
  ctx.define("SELECTION_RESA_PERMUTATION",
             [&ctx, &t, managers] { SELECTION_RESA_PERMUTATION(ctx, t, managers); });
}

}  // namespace reservation::stay_chooser
