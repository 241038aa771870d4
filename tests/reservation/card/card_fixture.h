#pragma once
// The hotel of the stay tests with a card around it: a card that records what the rules show
// and ask, an overbooking rule that answers as told, and the card's own values.

#include <string>
#include <vector>

#include "data/globals.h"
#include "reservation/card/card_rules.h"
#include "reservation/card/stay_totals.h"
#include "reservation/card/validation.h"
#include "reservation/pricing/stay_fixture.h"

namespace card_test {

using pricing_test::day;
using pricing_test::DayNumber;
using pricing_test::dec;

// The card's window as the rules see it.
class TestCard : public reservation::CardHost {
 public:
  TestCard(data::Tables& t, reservation::CardState& state) : t_(t), state_(state) {}
  void warn(std::string_view text) override { shown.emplace_back(std::string("!") + std::string(text)); }
  void refresh() override {
    ++refreshes;
    reservation::readStayTotals(t_, t_.RESA.rec.NUM_RESA, state_);
  }
  reservation::StayBalances balances() override { return reservation::balancesOf(state_); }
  void scrollChargesToEnd() override {}
  void beep() override { shown.emplace_back("beep"); }
  void message(std::string_view text) override { shown.emplace_back(text); }
  bool confirm() override { return confirms; }
  bool confirmManagerPassword() override { return password; }
  void markMissing(std::string_view field) override { marked.emplace_back(field); }
  void showTab(int choice) override { tabs.push_back(choice); }
  void close() override { closed = true; }

  bool confirms = true;
  bool password = true;
  std::vector<std::string> shown;
  std::vector<std::string> marked;
  std::vector<int> tabs;
  bool closed = false;
  int refreshes = 0;

 private:
  data::Tables& t_;
  reservation::CardState& state_;
};

class TestOverbooking : public reservation::card::OverbookingRule {
 public:
  bool allows(data::Tables&, DayNumber start, DayNumber end, uint32_t room, uint32_t resa,
              std::string& refusal) override {
    asked.push_back({start, end, room, resa});
    if (!answer) refusal = "ATTENTION MULTI-SURBOOK NON AUTORISE !";
    return answer;
  }
  struct Ask {
    DayNumber start, end;
    uint32_t room, resa;
  };
  bool answer = true;
  std::vector<Ask> asked;
};

class CardFixture : public pricing_test::StayFixture {
 protected:
  CardFixture() : host(t, state) { hotel(); }

  // A room type's beds.
  void beds(const char* type, uint8_t single, uint8_t twin) {
    t.TYPE_CHAMBRE.rec.CODE = type;
    ASSERT_TRUE(t.TYPE_CHAMBRE.get(t.TYPE_CHAMBRE.KeyCODE_TCH));
    t.TYPE_CHAMBRE.rec.NB_LIT_1_PLACE = single;
    t.TYPE_CHAMBRE.rec.NB_LIT_2_PLACE = twin;
    ASSERT_TRUE(t.TYPE_CHAMBRE.put());
  }
  // Client 500 "MARTIN" of the hotel changed by `change`, then written.
  template <class Change>
  void changeClient500(Change change) {
    t.CLIENTS.rec.NUM_CLI = 500;
    ASSERT_TRUE(t.CLIENTS.get(t.CLIENTS.KeyNUM_CLI));
    change(t.CLIENTS.rec);
    ASSERT_TRUE(t.CLIENTS.put());
  }
  // Client types "IND" without a package and "GRP" with the package "DP".
  void clientTypes() {
    t.TYPE_CLIENT.clearBuffer();
    t.TYPE_CLIENT.rec.CODE = "IND";
    ASSERT_TRUE(t.TYPE_CLIENT.add());
    t.TYPE_CLIENT.rec.CODE = "GRP";
    t.TYPE_CLIENT.rec.CODE_FORFAIT = "DP";
    ASSERT_TRUE(t.TYPE_CLIENT.add());
  }
  // What the desk's card needs to list and validate: the titles "M." and "MME", the client
  // types, the country "FR".
  void deskReferences() {
    for (const char* title : {"M.", "MME"}) {
      t.TITRE.clearBuffer();
      t.TITRE.rec.TITRE = title;
      EXPECT_TRUE(t.TITRE.add());
    }
    clientTypes();
    t.PAYS.clearBuffer();
    t.PAYS.rec.CODE = "FR";
    t.PAYS.rec.LIBELLE = "FRANCE";
    EXPECT_TRUE(t.PAYS.add());
  }
  void payment(const char* amount, uint8_t extra = 0) {
    auto& p = t.PRE_REGL;
    p.clearBuffer();
    p.rec.NUM_RESA = t.RESA.rec.NUM_RESA;
    p.rec.MONTANT_RECU = dec(amount);
    p.rec.EXTRA = extra;
    ASSERT_TRUE(p.add());
  }
  // The stored reservation `number` (through RESA3, buffers left alone); false when none.
  bool stored(uint32_t number, data::ResaRecord* out = nullptr) {
    t.RESA3.clearBuffer();
    t.RESA3.rec.NUM_RESA = number;
    if (!t.RESA3.get(t.RESA3.KeyNUM_RESA)) return false;
    if (out) *out = t.RESA3.rec;
    return true;
  }
  bool clientStored(uint32_t number, data::ClientsRecord* out = nullptr) {
    t.CLIENTS.clearBuffer();
    t.CLIENTS.rec.NUM_CLI = static_cast<int32_t>(number);
    if (!t.CLIENTS.get(t.CLIENTS.KeyNUM_CLI)) return false;
    if (out) *out = t.CLIENTS.rec;
    return true;
  }
  long long payments() {
    long long n = 0;
    auto& p = t.PRE_REGL2;
    p.clearBuffer();
    p.rec.NUM_RESA = t.RESA.rec.NUM_RESA;
    if (p.set(p.KeyNUM_RESA))
      while (p.next() && p.rec.NUM_RESA == t.RESA.rec.NUM_RESA) ++n;
    return n;
  }

  data::Globals g{};
  reservation::CardState state{};
  TestCard host;
  TestOverbooking overbooking;
  reservation::card::GroupRules group;
};

}  // namespace card_test
