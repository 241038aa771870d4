// The clients of a reservation kept in step with the client file, over a small hotel.

#include "reservation/card_clients/card_clients.h"

#include <deque>

#include "reservation/pricing/stay_fixture.h"

namespace {

using namespace reservation;
using pricing_test::day;
using pricing_test::StayFixture;

// The card as the client rules see it: they read and fill its state, and its one scripted answer
// is whether to create a second client of the same name. The default, false, links the existing
// client.
class Card : public ClientHost {
 public:
  void warn(std::string_view) override {}
  void refresh() override { ++refreshes; }
  StayBalances balances() override { return {}; }
  void scrollChargesToEnd() override {}
  void beep() override {}
  void message(std::string_view text) override { said.emplace_back(text); }
  bool confirm() override { return true; }
  bool confirmManagerPassword() override { return true; }
  void markMissing(std::string_view) override {}
  void showTab(int) override {}
  void close() override {}
  CardState& card() override { return state; }
  bool askNewClientOfSameName() override {
    ++questions;
    return createAnyway;
  }
  void packageChanged() override { ++packageChanges; }
  CardState state{};
  bool createAnyway = false;
  int refreshes = 0, questions = 0, packageChanges = 0;
  std::vector<std::string> said;
};

// A hotel with client 500 and a stored reservation that has no client yet. Client type GRP leads
// to package DP, which tests use to see a client's type bring its package along.
class CardClients : public StayFixture {
 protected:
  CardClients() {
    hotel();
    t.PAYS.clearBuffer();
    t.PAYS.rec.CODE = "FR";
    t.PAYS.rec.LIBELLE = "FRANCE";
    EXPECT_TRUE(t.PAYS.add());
    t.TYPE_CLIENT.clearBuffer();
    t.TYPE_CLIENT.rec.CODE = "GRP";
    t.TYPE_CLIENT.rec.CODE_FORFAIT = "DP";
    EXPECT_TRUE(t.TYPE_CLIENT.add());
    stay(day(2026, 6, 10), 2);
    // The stay comes with a client, so number and name are blanked before it is stored.
    t.RESA.rec.NUM_CLIENT = 0;
    t.RESA.rec.NOM_CLIENT = "";
    storeResa();
  }
  // Returns a copy, but also leaves the client as the current record: tests call it just to change
  // fields and put them back. A function with a result cannot use ASSERT, hence the EXPECT.
  data::ClientsRecord client(uint32_t n) {
    t.CLIENTS.rec.NUM_CLI = static_cast<int32_t>(n);
    EXPECT_TRUE(t.CLIENTS.get(t.CLIENTS.KeyNUM_CLI)) << n;
    return t.CLIENTS.rec;
  }
  Card card;
};

TEST_F(CardClients, ANewGuestIsCreatedOnceTitleAndNameAreThere) {
  t.RESA.rec.NOM_CLIENT = "DUPONT";
  MAJ_CLIENT_RESA(t, card);
  EXPECT_EQ(t.RESA.rec.NUM_CLIENT, 0u);  // no title yet: no client
  card.state.TITRE_CLIENT = "Mme";
  card.state.PAYS_CLIENT = "FR";
  card.state.TEL_CLIENT = "0450000000";
  // The title completes the pair, and the client is created under the highest number plus one, 500
  // + 1 = 501. The number also serves as its reference, and the code FR is stored as the country's
  // name.
  MAJ_CLIENT_RESA(t, card);
  ASSERT_EQ(t.RESA.rec.NUM_CLIENT, 501u);  // after client 500 of the hotel
  const auto c = client(501);
  EXPECT_EQ(c.NOM_CLI.str(), "DUPONT");
  EXPECT_EQ(c.REF_CLI.str(), "501");
  EXPECT_EQ(c.PAYS.str(), "FRANCE");
  EXPECT_EQ(c.TEL.str(), "0450000000");
  // Without a billing name it became the billing client too.
  EXPECT_EQ(t.RESA.rec.NUM_CLIENT_FACT, 501u);
  EXPECT_EQ(t.RESA.rec.NOM_CLIENT_FACT.str(), "DUPONT");
  EXPECT_EQ(card.state.TITRE_CLIENT_FACT.str(), "Mme");
  // Its telephone changed: the client rewritten, the billing name refreshed.
  card.state.TEL_CLIENT = "0600000000";
  t.RESA.rec.NOM_CLIENT = "DUPONT-LEROY";
  // The reservation now has a number, so client 501 is updated and no second one is created. The
  // billing name follows because it is the same client.
  MAJ_CLIENT_RESA(t, card);
  EXPECT_EQ(client(501).TEL.str(), "0600000000");
  EXPECT_EQ(t.RESA.rec.NOM_CLIENT_FACT.str(), "DUPONT-LEROY");
}

TEST_F(CardClients, ABillingNameTypedStaysItsOwn) {
  t.RESA.rec.NOM_CLIENT_FACT = "AGENCE SOLEIL";
  t.RESA.rec.NUM_CLIENT_FACT = 77;
  // The number 77 belonged to the former name, so typing a name drops it. The later update then
  // finds a billing name and leaves it alone, without making the guest the billing client.
  billingNameTyped(t);
  EXPECT_EQ(t.RESA.rec.NUM_CLIENT_FACT, 0u);
  t.RESA.rec.NOM_CLIENT = "DURAND";
  card.state.TITRE_CLIENT = "M.";
  MAJ_CLIENT_RESA(t, card);
  EXPECT_NE(t.RESA.rec.NUM_CLIENT, 0u);
  EXPECT_EQ(t.RESA.rec.NUM_CLIENT_FACT, 0u);
  EXPECT_EQ(t.RESA.rec.NOM_CLIENT_FACT.str(), "AGENCE SOLEIL");
}

TEST_F(CardClients, AKnownNameIsLinkedOrCreatedAfterTheQuestion) {
  client(500);
  t.CLIENTS.rec.TYPE_TARIF = "GRP";
  t.CLIENTS.rec.TEL = "0123456789";
  t.CLIENTS.rec.TITRE = "M.";
  ASSERT_TRUE(t.CLIENTS.put());
  t.RESA.rec.NOM_CLIENT = "MARTIN";
  card.state.TITRE_CLIENT = "M.";
  // The reservation takes number 500, and the card's blank telephone and client type are filled
  // from the file.
  MAJ_CLIENT_RESA(t, card);  // "NON": linked
  EXPECT_EQ(card.questions, 1);
  EXPECT_EQ(t.RESA.rec.NUM_CLIENT, 500u);
  EXPECT_EQ(card.state.TEL_CLIENT.str(), "0123456789");
  EXPECT_EQ(card.state.TYPE_DE_CLIENT.str(), "GRP");
  EXPECT_EQ(t.RESA.rec.CODE_FORFAIT.str(), "DP");  // the package of the client's type
  // Without a number the next call meets the known name again. This time a new client is created,
  // 501, although the name exists.
  t.RESA.rec.NUM_CLIENT = 0;
  card.createAnyway = true;  // "OUI": a second MARTIN
  MAJ_CLIENT_RESA(t, card);
  EXPECT_EQ(t.RESA.rec.NUM_CLIENT, 501u);
}

TEST_F(CardClients, APickedClientBringsItsPackageAndTheMessage) {
  client(500);
  t.CLIENTS.rec.TYPE_TARIF = "GRP";
  ASSERT_TRUE(t.CLIENTS.put());
  t.HOTEL.rec.MESSAGE_CONFIRM_FORFAIT = "Forfait **BREAK** compris.";
  // The mark in the hotel's message is replaced by the label of the package the client's type
  // brought, DP, and the text goes into the notes because they are still empty.
  choosePrincipalClient(t, card, 500);
  EXPECT_EQ(t.RESA.rec.NUM_CLIENT, 500u);
  EXPECT_EQ(t.RESA.rec.CODE_FORFAIT.str(), "DP");
  EXPECT_EQ(t.RESA.rec.BLOC_NOTE.str(), "Forfait DEMI-PENSION compris.");
  // Notes already written stay as they are.
  t.RESA.rec.BLOC_NOTE = "Arrivée tardive";
  choosePrincipalClient(t, card, 500);
  EXPECT_EQ(t.RESA.rec.BLOC_NOTE.str(), "Arrivée tardive");
  chooseBillingClient(t, card, 500);
  EXPECT_EQ(t.RESA.rec.NUM_CLIENT_FACT, 500u);
  chooseBillingClient(t, card, 999);  // not in the file: nothing changes
  EXPECT_EQ(t.RESA.rec.NUM_CLIENT_FACT, 500u);
  clearPackage(t, card);
  EXPECT_TRUE(t.RESA.rec.CODE_FORFAIT.empty());
}

TEST_F(CardClients, APickedClientKeepsWhatTheCardDoesNotCarry) {
  client(500);
  t.CLIENTS.rec.EMAIL = "martin@example.org";
  t.CLIENTS.rec.TEL = "0123456789";
  t.CLIENTS.rec.ADRESSE = "1 rue du Lac";
  ASSERT_TRUE(t.CLIENTS.put());
  // Picking the client first copies its details to the card, so the update below starts from the
  // stored values.
  choosePrincipalClient(t, card, 500);
  EXPECT_EQ(card.state.EMAIL.str(), "martin@example.org");
  // A field typed is written; one emptied on the card leaves the stored value.
  card.state.FAX_CLIENT = "0450111111";
  card.state.TEL_CLIENT = "";
  // The address comes through unchanged as well: the update alters the stored record field by
  // field and does not build a new one from the card.
  MAJ_CLIENT_RESA(t, card);
  const auto c = client(500);
  EXPECT_EQ(c.FAX.str(), "0450111111");
  EXPECT_EQ(c.TEL.str(), "0123456789");
  EXPECT_EQ(c.EMAIL.str(), "martin@example.org");
  EXPECT_EQ(c.ADRESSE.str(), "1 rue du Lac");
}

}  // namespace
