#pragma once
// The pricing tests' hotel with what a confirmation needs besides: the settings record (with
// its template) stored in its file, the establishment record, and a card that records every
// call the confirmation routines make.

#include <string>
#include <vector>

#include "reservation/confirmation/confirmation.h"
#include "reservation/pricing/stay_fixture.h"

namespace confirmation_test {

using reservation::confirmation::Letter;
using reservation::confirmation::LetterInputs;
using reservation::confirmation::MailOutcome;
using reservation::confirmation::MailParts;

// The card as the confirmation routines see it: every call noted in order.
class FakeCard : public reservation::confirmation::ConfirmationHost {
 public:
  explicit FakeCard(data::Tables& t) : t_(t) {}
  bool confirm() override {
    calls.push_back("CONFIRMER");
    return accept;
  }
  void message(std::string_view text, std::string_view title) override {
    calls.push_back("message " + std::string(title) + ": " + std::string(text));
  }
  void setClipboard(std::string_view text) override {
    calls.push_back("clipboard");
    clipboard = text;
  }
  void print(Letter which, const LetterInputs& in) override {
    calls.push_back("print " + std::string(reservation::confirmation::letterName(which)) + " " +
                    std::to_string(in.resa) + "/" + std::to_string(in.room) + "/" +
                    std::to_string(in.client));
  }
  MailOutcome sendMail(const MailParts& p) override {
    calls.push_back("mail " + p.recipient);
    mails.push_back(p);
    return outcome;
  }
  void typeRefused() override { calls.push_back("typeRefused"); }
  void stateConfirmed() override { calls.push_back("stateConfirmed"); }
  void onlyType(uint8_t type) override { calls.push_back("onlyType " + std::to_string(type)); }
  void enableArrival() override { calls.push_back("enableArrival"); }
  void warn(std::string_view text) override { calls.push_back("warn " + std::string(text)); }
  void refresh() override { calls.push_back("refresh"); }
  reservation::StayBalances balances() override { return {}; }
  void scrollChargesToEnd() override {}

  bool accept = true;
  MailOutcome outcome;
  std::vector<std::string> calls;
  std::vector<MailParts> mails;
  std::string clipboard;

 private:
  data::Tables& t_;
};

class ConfirmationFixture : public pricing_test::StayFixture {
 public:
  ConfirmationFixture();
  // The stored settings record, read through a declaration of its own (the card's buffers
  // left alone).
  data::HotelRecord storedSettings();
  FakeCard host{t};
};

// The establishment record the tests sign with.
void fillEstablishment(data::MagasinRecord& m);

}  // namespace confirmation_test
