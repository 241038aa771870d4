#pragma once
// The lists of the cards (the reservation card and the counter-sale card) whose rows make the
// card's totals in the pass that fills them (reservation/card/stay_totals.h).

#include "platform/ui/browse.h"
#include "reservation/card/card_state.h"

namespace reservation::card_window {

// An icon column whose text is not to be read: drawn white on white, selected or not.
inline void whiteOnWhite(platform::ui::Cell& cell) {
  cell.textColor = cell.background = cell.selectedText = cell.selectedBackground = 0xFFFFFF;
}

// A list whose rows make the card's totals in the pass that fills it: `Totals` adds each row of
// `Rec` and stores its sums into the card's values once the list is full.
template <class Totals, class Rec>
class TotallingList : public platform::ui::BrowseList {
 public:
  TotallingList(platform::ui::ProcedureWindow& owner, int control, platform::ui::RowSource& rows, const Rec& rec,
                CardState& state)
      : BrowseList(owner, control, rows), rec_(rec), state_(state) {}

 protected:
  void beforeRefill() override { totals_ = {}; }
  void fillRow(platform::ui::Row& row) override {
    totals_.add(rec_);
    decorate(row);
  }
  void afterRefill() override { totals_.storeInto(state_); }
  virtual void decorate(platform::ui::Row&) {}

  const Rec& rec_;
  CardState& state_;
  Totals totals_;
};

}  // namespace reservation::card_window
