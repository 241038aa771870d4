#pragma once
// The card as a routine sees it while a change of the tables is open: its warnings wait until
// the change is written (or given up), so that no message box is shown while files are held.

#include <string>
#include <string_view>
#include <vector>

#include "reservation/pricing/charges.h"

namespace reservation {

class DeferredWarnings : public PricingHost {
 public:
  explicit DeferredWarnings(PricingHost& card) : card_(card) {}
  void warn(std::string_view text) override { warnings_.emplace_back(text); }
  void refresh() override { card_.refresh(); }
  StayBalances balances() override { return card_.balances(); }
  void scrollChargesToEnd() override { card_.scrollChargesToEnd(); }
  // Shows the warnings kept, in order.
  void replay() {
    for (const std::string& w : warnings_) card_.warn(w);
    warnings_.clear();
  }

 private:
  PricingHost& card_;
  std::vector<std::string> warnings_;
};

}  // namespace reservation
