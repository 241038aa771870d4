// The deposits list's rules without windows: what each tab shows, "RECU" and "NON RECU".

#include "lists/deposits/deposit_tabs.h"

#include <gtest/gtest.h>

#include "lists/invoicing/case_hotel.h"

namespace deposits_test {
namespace {

using invoicing_test::day;
using invoicing_test::dec;
namespace dp = lists::deposits;

struct Deposit {
  const char* amount;
  int32_t deadline;
  uint8_t received, retained, state;
  int32_t booked;
};

void addDeposits(invoicing_test::InvoicingHotel& h, const std::vector<Deposit>& list) {
  auto& r = h.t().RESA;
  uint32_t n = 0;
  for (const Deposit& d : list) {
    r.clearBuffer();
    r.rec.NUM_RESA = ++n;
    r.rec.NUM_CLIENT_FACT = 500;
    r.rec.NOM_CLIENT_FACT = "MARTIN";
    r.rec.MONTANT_ARRHES = dec(d.amount);
    r.rec.DATE_LIMITE_ARRHES = d.deadline;
    r.rec.ARRHES_RECU = d.received;
    r.rec.ARRHES_CONSERVE = d.retained;
    r.rec.ETAT = d.state;
    r.rec.DATE_RESA = d.booked;
    ASSERT_TRUE(r.add());
  }
}

std::vector<uint32_t> tab(invoicing_test::CaseHotel& c, int n, int32_t since) {
  std::vector<uint32_t> out;
  for (const auto& r : dp::readDepositTab(c.hotel.t(), n, day(2026, 6, 15), since)) out.push_back(r.number);
  return out;
}

const std::vector<Deposit> kDeposits = {
    {"0", day(2026, 6, 1), 0, 0, 0, day(2026, 6, 1)},     // 1 no deposit asked: never listed
    {"100", 0, 0, 0, 0, day(2026, 6, 1)},                 // 2 awaited, no deadline
    {"100", day(2026, 6, 15), 0, 0, 1, day(2026, 6, 1)},  // 3 awaited, deadline today
    {"100", day(2026, 6, 14), 0, 0, 4, day(2026, 6, 1)},  // 4 awaited, overdue, cancelled
    {"50", 0, 1, 0, 1, day(2026, 5, 15)},                 // 5 received, booked 31 days ago
    {"50", 0, 1, 0, 1, day(2026, 5, 14)},                 // 6 received, booked 32 days ago
    {"80", 0, 1, 1, 3, day(2026, 6, 2)},                  // 7 invoiced and retained
};

TEST(DepositTabs, WhatEachTabShows) {
  invoicing_test::CaseHotel c;
  addDeposits(c.hotel, kDeposits);
  const int32_t since = dp::openingSince(day(2026, 6, 15));
  EXPECT_EQ(since, day(2026, 5, 15));
  EXPECT_EQ(tab(c, 1, since), (std::vector<uint32_t>{3, 2}));  // a cancelled stay awaits no deposit
  EXPECT_EQ(tab(c, 2, since), (std::vector<uint32_t>{4}));  // a deadline of today shows from tomorrow
  EXPECT_EQ(tab(c, 3, since), (std::vector<uint32_t>{7, 5}));
  EXPECT_EQ(tab(c, 3, day(2026, 5, 1)), (std::vector<uint32_t>{7, 6, 5}));
  EXPECT_EQ(tab(c, 4, since), (std::vector<uint32_t>{7}));
}

TEST(DepositTabs, ReceivedAndTakenBack) {
  invoicing_test::CaseHotel c;
  addDeposits(c.hotel, kDeposits);
  auto& t = c.hotel.t();
  t.PRE_REGL2.open();
  auto payments = [&] { return t.PRE_REGL.records(); };
  // "Client Débiteur" (mode 0): received and confirmed, no payment row.
  auto a = dp::receiveDeposit(t, 2, dec("100"), 0);
  EXPECT_TRUE(a.done);
  EXPECT_EQ(payments(), 0);
  EXPECT_EQ(tab(c, 1, 0), (std::vector<uint32_t>{3}));
  t.RESA.clearBuffer();
  t.RESA.rec.NUM_RESA = 2;
  ASSERT_TRUE(t.RESA.get(t.RESA.KeyNUM_RESA));
  EXPECT_EQ(t.RESA.rec.ETAT, 1);
  EXPECT_EQ(t.RESA.rec.MODE_REGL.str(), "");
  // A changed amount and mode 2: the reservation and its deposit row carry them; a cancelled
  // reservation keeps its state.
  a = dp::receiveDeposit(t, 4, dec("60.50"), 2);
  EXPECT_TRUE(a.done);
  EXPECT_EQ(t.RESA.rec.ETAT, 4);
  EXPECT_EQ(t.RESA.rec.MONTANT_ARRHES.value().toString(2), "60.50");
  EXPECT_EQ(t.RESA.rec.CODE_REGL, 2);
  EXPECT_EQ(t.RESA.rec.MODE_REGL.str(), "CHEQUE");
  ASSERT_EQ(payments(), 1);
  t.PRE_REGL.setStart(-1);
  ASSERT_TRUE(t.PRE_REGL.next());
  EXPECT_EQ(t.PRE_REGL.rec.NUM_RESA, 4u);
  EXPECT_EQ(t.PRE_REGL.rec.ARRHES, 1);
  EXPECT_EQ(t.PRE_REGL.rec.MODE_REG, 2);
  EXPECT_EQ(t.PRE_REGL.rec.DESI_REG.str(), "CHEQUE");
  EXPECT_EQ(t.PRE_REGL.rec.MONTANT_RECU.value().toString(2), "60.50");
  EXPECT_EQ(t.PRE_REGL.rec.DATE, day(2026, 6, 15));
  // Already received: "RECU" does nothing.
  a = dp::receiveDeposit(t, 7, dec("1"), 1);
  EXPECT_FALSE(a.done);
  EXPECT_TRUE(a.message.empty());
  EXPECT_EQ(payments(), 1);
  // "NON RECU" on a retained deposit: both flags cleared, back on tab 1, its state stays.
  EXPECT_TRUE(dp::takeBackDeposit(t, 7).done);
  EXPECT_EQ(t.RESA.rec.ETAT, 3);
  EXPECT_EQ(tab(c, 4, 0), (std::vector<uint32_t>{}));
  EXPECT_EQ(tab(c, 1, 0), (std::vector<uint32_t>{7, 3}));
  EXPECT_EQ(dp::takeBackDeposit(t, 99).message, "Réservation 99 introuvable");
  t.PRE_REGL2.close();
}

}  // namespace
}  // namespace deposits_test
