#pragma once
// The card's window as the rules' tests play it: the calls of PricingHost and CardHost recorded,
// the confirmations answered from a script. `Host` is the rule's own host interface; the test
// adds what that interface asks beyond the card.

#include <deque>
#include <string>
#include <vector>

#include "reservation/card/card_state.h"

namespace reservation_test {

template <class Host>
class ScriptedCard : public Host {
 public:
  // PricingHost
  void warn(std::string_view text) override { said.emplace_back(text); }
  void refresh() override { ++refreshes; }
  reservation::StayBalances balances() override { return reservation::balancesOf(state); }
  void scrollChargesToEnd() override { ++scrolls; }
  // CardHost
  void beep() override { ++beeps; }
  void message(std::string_view text) override { said.emplace_back(text); }
  bool confirm() override {
    ++confirmations;
    if (confirms.empty()) return true;
    const bool answer = confirms.front();
    confirms.pop_front();
    return answer;
  }
  bool confirmManagerPassword() override { return true; }
  void markMissing(std::string_view) override {}
  void showTab(int) override {}
  void close() override {}

  reservation::CardState state{};
  std::deque<bool> confirms;  // the answers of CONFIRMER, "Continuer" once they run out
  std::vector<std::string> said;
  int beeps = 0, refreshes = 0, scrolls = 0, confirmations = 0;
};

}  // namespace reservation_test
