#pragma once
// A card that asks nothing and shows nothing, for the benchmarks of the card's rules: every
// question answered "go on", every message dropped, no payment taken, every print done.

#include "reservation/departure/departure.h"

namespace bench {

template <class Host = reservation::DepartureHost>
class QuietCard : public Host {
 public:
  using PaymentChoice = reservation::DepartureHost::PaymentChoice;
  void warn(std::string_view) override {}
  void refresh() override {}
  reservation::StayBalances balances() override { return reservation::balancesOf(state); }
  void scrollChargesToEnd() override {}
  void beep() override {}
  void message(std::string_view) override {}
  bool confirm() override { return true; }
  bool confirmManagerPassword() override { return true; }
  void markMissing(std::string_view) override {}
  void showTab(int) override {}
  void close() override {}
  reservation::CardState& card() override { return state; }
  bool askSameBillingClient() override { return true; }
  bool askEarlyDeparture() override { return false; }
  void showSupplementsToBill() override {}
  void enableBilling(bool) override {}
  void disableInHouseState() override {}
  bool choosePart(bool previous) override { return previous; }
  PaymentChoice selectPayment(bool, const platform::core::Decimal&) override { return {}; }
  uint32_t chooseStayToBillTo() override { return 0; }
  reservation::billing::PrintOutcome printInvoice(const reservation::billing::InvoiceSheet&,
                                                  const reservation::billing::InvoiceForm&) override {
    return reservation::billing::PrintOutcome::Printed;
  }
  reservation::CardState state{};
};

}  // namespace bench
