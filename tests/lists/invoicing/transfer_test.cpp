// The transfer of billed stays: which stays a run takes, what it asks and shows, and that a
// stay is handed over whole or not at all.

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "lists/invoicing/case_hotel.h"
#include "lists/invoicing/reservation_commands.h"

namespace invoicing_test {
namespace {

const DayNumber kEnd = day(2026, 6, 14);

std::vector<uint32_t> transferredStays(InvoicingHotel& h, std::initializer_list<uint32_t> stays) {
  std::vector<uint32_t> out;
  for (uint32_t s : stays)
    if (h.stay(s).find("transfert 1") != std::string::npos) out.push_back(s);
  return out;
}

TEST(Transfer, WhichStaysARunTakes) {
  CaseHotel c;
  auto& h = c.hotel;
  auto billed = [&](uint32_t n, DayNumber end, uint32_t client = 500, uint32_t principal = 0,
                    const char* due = "", uint8_t state = 3) {
    h.addStay({.number = n,
               .client = client,
               .end = end,
               .state = state,
               .due = due,
               .principal = principal,
               .charges = {{.article = 101, .qty = 1, .amount = "70"}}});
  };
  billed(1, day(2026, 6, 1));   // on the period's first day
  billed(2, day(2026, 5, 31));  // the day before it
  billed(3, day(2026, 7, 1));   // the day after the last: taken, though the tab hides it
  billed(4, day(2026, 7, 2));
  billed(5, kEnd, 500, 0, "0");    // nothing due
  billed(6, kEnd, 500, 0, "", 2);  // in house
  billed(7, kEnd, 500, 9);         // a member of group 9: a stay of its own
  billed(8, kEnd, 700);            // professional
  billed(9, kEnd, 700, 8);         // a member billed to the professional client
  billed(10, kEnd, 710);           // another professional client
  auto all = {1u, 2u, 3u, 4u, 5u, 6u, 7u, 8u, 9u, 10u};

  auto r = transfer(h, c.list, TransferKind::Individual);
  EXPECT_EQ(transferredStays(h, all), (std::vector<uint32_t>{1, 3, 7}));
  EXPECT_EQ(r.transferred, 3);
  EXPECT_EQ(r.invoices, 3);
  EXPECT_EQ(c.list.refreshes, 3);

  r = transfer(h, c.list, TransferKind::Professional, 700);
  EXPECT_EQ(transferredStays(h, all), (std::vector<uint32_t>{1, 3, 7, 8}));
  EXPECT_EQ(c.list.askedClient, 700u);
  EXPECT_EQ(r.runInvoice, 4u);
  EXPECT_EQ(c.list.messages, (std::vector<std::string>(2, "TRANSFERT EN GESTION TERMINE !")));

  // A run that finds nothing still ends with its message.
  r = transfer(h, c.list, TransferKind::Individual);
  EXPECT_TRUE(r.ran);
  EXPECT_EQ(r.transferred, 0);
  EXPECT_EQ(c.list.messages.size(), 3u);
}

TEST(Transfer, AnEmptyTabARefusalOrACancelledChoiceDoNothing) {
  CaseHotel c;
  auto& h = c.hotel;
  h.addStay(
      {.number = 1, .client = 700, .end = kEnd, .charges = {{.article = 101, .qty = 1, .amount = "70"}}});
  TransferRequest rq{.kind = TransferKind::Professional,
                     .first = day(2026, 6, 1),
                     .last = day(2026, 6, 30),
                     .listed = 0,
                     .client = 700};
  auto r = lists::invoicing::TRANSFERT_EN_GESTION(h.t(), rq, c.list);
  EXPECT_FALSE(r.ran);
  EXPECT_EQ(c.list.confirms, 0);

  rq.listed = 1;
  c.list.confirmAnswer = false;
  EXPECT_FALSE(lists::invoicing::TRANSFERT_EN_GESTION(h.t(), rq, c.list).ran);
  EXPECT_EQ(c.list.askedClient, 0u);

  c.list.confirmAnswer = true;
  c.list.chooseAnswer = false;
  EXPECT_FALSE(lists::invoicing::TRANSFERT_EN_GESTION(h.t(), rq, c.list).ran);
  EXPECT_EQ(c.list.askedClient, 700u);
  EXPECT_TRUE(c.list.messages.empty());
  EXPECT_TRUE(h.invoices().empty());
  EXPECT_EQ(h.stay(1), "ref  tva 0.00 0.00 0.00 0.00 0.00 transfert 0 etat 3 chambre 0");
}

// A stay that cannot be invoiced keeps nothing of its invoice: not the mark, not the room, not
// the counter; the run goes on and its message names the stay and why.
TEST(Transfer, AStayThatCannotBeInvoicedIsLeftWholeAndNamed) {
  CaseHotel c;
  auto& h = c.hotel;
  h.addStay(
      {.number = 1, .end = kEnd, .charges = {{.article = 101, .qty = 1, .amount = "70", .package = "ZZ"}}});
  h.addStay({.number = 2,
             .room = 14,
             .client = 777,
             .end = kEnd,
             .charges = {{.article = 101, .qty = 1, .amount = "70"}}});
  h.addStay({.number = 3, .room = 15, .end = kEnd, .charges = {{.article = 101, .qty = 1, .amount = "80"}}});
  auto r = transfer(h, c.list, TransferKind::Individual);
  EXPECT_EQ(r.transferred, 1);
  ASSERT_EQ(c.list.messages.size(), 1u);
  EXPECT_EQ(c.list.messages[0],
            "TRANSFERT EN GESTION TERMINE !\n\nNon transférées :\n"
            "Réservation 1 : Forfait « ZZ » introuvable\n"
            "Réservation 2 : client facturé 777 introuvable");
  EXPECT_EQ(h.stay(1), "ref  tva 0.00 0.00 0.00 0.00 0.00 transfert 0 etat 3 chambre 0");
  EXPECT_EQ(h.stay(2), "ref  tva 0.00 0.00 0.00 0.00 0.00 transfert 0 etat 3 chambre 0");
  EXPECT_EQ(h.stay(3), "ref FAH26-12 tva 0.00 0.00 7.27 0.00 0.00 transfert 1 etat 3 chambre 2");
  EXPECT_EQ(h.counter(), 13);
  ASSERT_EQ(h.invoices().size(), 2u);  // stay 3's header and line; no payment
  EXPECT_EQ(h.invoices()[0].substr(0, 16), "FAC 1 FAH26-12 c");

  // A split package whose VAT code is missing.
  h.t().TVA.rec.C_TVA = 2;
  ASSERT_TRUE(h.t().TVA.get(h.t().TVA.key("KEYC_TVA")));
  ASSERT_TRUE(h.t().TVA.remove());
  h.addStay(
      {.number = 4, .end = kEnd, .charges = {{.article = 101, .qty = 1, .amount = "70", .package = "PC"}}});
  r = transfer(h, c.list, TransferKind::Individual);
  ASSERT_EQ(r.failures.size(), 3u);
  EXPECT_EQ(r.failures[2].reason, "Code TVA 2 du forfait « PC » introuvable");
}

// A room change leaves the first part's lines on the follow-up as copies (PRE:IGNORE = 1): each
// part is invoiced once, with its own lines alone.
TEST(Transfer, EachPartOfARoomChangeIsInvoicedOnceWithItsOwnLines) {
  CaseHotel c;
  auto& h = c.hotel;
  h.addStay({.number = 1, .end = kEnd - 3, .charges = {{.article = 101, .qty = 2, .amount = "140"}}});
  h.addStay({.number = 2,
             .room = 14,
             .end = kEnd,
             .charges = {{.article = 101, .qty = 2, .amount = "140", .ignore = 1},
                         {.article = 101, .qty = 3, .amount = "210"}}});
  const auto r = transfer(h, c.list, TransferKind::Individual);
  EXPECT_EQ(r.transferred, 2);
  EXPECT_EQ(r.invoices, 2);
  std::vector<std::string> heads;
  for (const std::string& line : h.invoices())
    if (line.rfind("FAC ", 0) == 0) heads.push_back(line.substr(0, line.find(" ht ")));
  EXPECT_EQ(heads, (std::vector<std::string>{"FAC 1 FAH26-12 cli 500 MARTIN 2026-06-11 ttc 140.00000000",
                                             "FAC 2 FAH26-13 cli 500 MARTIN 2026-06-14 ttc 210.00000000"}));
  EXPECT_TRUE(h.audit().faults.empty());
}

// The charges or the payments cannot be read (their file refused as damaged, not open): the
// stay is not invoiced at 0.00 nor marked transferred; the run says why.
TEST(Transfer, AStayWhoseChargesOrPaymentsCannotBeReadIsNotInvoiced) {
  for (bool charges : {true, false}) {
    SCOPED_TRACE(charges ? "charges" : "payments");
    CaseHotel c;
    auto& h = c.hotel;
    h.addStay({.number = 1, .end = kEnd, .charges = {{.article = 101, .qty = 1, .amount = "70"}}});
    (charges ? static_cast<platform::tables::Table&>(h.t().PRESTATIONS)
             : static_cast<platform::tables::Table&>(h.t().PRE_REGL))
        .close();
    auto r = transfer(h, c.list, TransferKind::Individual);
    EXPECT_EQ(r.transferred, 0);
    ASSERT_EQ(r.failures.size(), 1u);
    EXPECT_EQ(r.failures[0].reason.rfind(charges ? "Lecture des prestations : " : "Lecture des règlements",
                                         0),
              0u)
        << r.failures[0].reason;
    EXPECT_EQ(h.stay(1), "ref  tva 0.00 0.00 0.00 0.00 0.00 transfert 0 etat 3 chambre 0");
    EXPECT_TRUE(h.invoices().empty());
  }
}

// Another station handed a stay over between the run's walk and that stay's turn: it is read
// again inside its frame and passed over.
TEST(Transfer, AStayTransferredMeanwhileIsPassedOver) {
  CaseHotel c;
  auto& h = c.hotel;
  for (uint32_t n = 1; n <= 3; ++n)
    h.addStay({.number = n, .end = kEnd, .charges = {{.article = 101, .qty = 1, .amount = "70"}}});
  struct Meddling : ScriptedList {
    InvoicingHotel* h = nullptr;
    void refresh() override {
      ScriptedList::refresh();
      if (refreshes != 1) return;
      auto& r = h->t().RESA3;
      r.rec.NUM_RESA = 2;
      ASSERT_TRUE(r.get(r.key("KeyNUM_RESA")));
      r.rec.TRANSFERT = 1;
      ASSERT_TRUE(r.put());
    }
  } list;
  list.h = &h;
  ASSERT_TRUE(h.t().RESA3.open());
  auto r = transfer(h, list, TransferKind::Individual);
  EXPECT_EQ(r.transferred, 2);
  EXPECT_EQ(r.passedOver, 1);
  EXPECT_EQ(r.invoices, 2);
  EXPECT_EQ(h.stay(2), "ref  tva 0.00 0.00 0.00 0.00 0.00 transfert 1 etat 3 chambre 2");
}

// The invoice file cannot be locked for another reason than another station's lock: the run
// stops there and says why.
TEST(Transfer, ALockFailureOtherThanContentionStopsTheRun) {
  CaseHotel c;
  auto& h = c.hotel;
  for (uint32_t n = 1; n <= 2; ++n)
    h.addStay({.number = n, .end = kEnd, .charges = {{.article = 101, .qty = 1, .amount = "70"}}});
  h.t().FACTURES.close();
  auto r = transfer(h, c.list, TransferKind::Individual);
  EXPECT_TRUE(r.stopped);
  EXPECT_EQ(r.transferred, 0);
  ASSERT_EQ(r.failures.size(), 1u);
  EXPECT_EQ(c.list.messages[0]
                .rfind("TRANSFERT EN GESTION INTERROMPU !\n\nNon transférée :\nRéservation 1 : ", 0),
            0u)
      << c.list.messages[0];
  EXPECT_EQ(c.list.waits, 0);
}

// Another station holds the invoice file: the run waits for it (asking again each second) and
// then goes on.
TEST(Transfer, TheRunWaitsWhileAnotherStationHoldsTheInvoiceFile) {
  CaseHotel c;
  auto& h = c.hotel;
  h.addStay({.number = 1, .end = kEnd, .charges = {{.article = 101, .qty = 1, .amount = "70"}}});
  InvoicingHotel other(h.dir(), false);  // a second station: its own open files and locks
  ASSERT_TRUE(other.t().FACTURES.lock(1));
  std::thread release([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(2500));
    other.t().FACTURES.unlock();
  });
  auto r = transfer(h, c.list, TransferKind::Individual);
  release.join();
  EXPECT_EQ(r.transferred, 1);
  EXPECT_GE(c.list.waits, 2);
  EXPECT_FALSE(r.stopped);
}

TEST(ReservationCommands, ATransferredStayIsNeitherCancelledNorDeleted) {
  CaseHotel c;
  auto& h = c.hotel;
  auto& t = h.t();
  h.addStay({.number = 1,
             .end = kEnd,
             .charges = {{.article = 101, .qty = 1, .amount = "70"}},
             .payments = {{.amount = "70"}}});
  h.addStay(
      {.number = 2, .end = kEnd, .principal = 1, .charges = {{.article = 201, .qty = 1, .amount = "8"}}});
  h.addStay({.number = 3, .end = kEnd, .state = 1, .charges = {{.article = 101, .qty = 1, .amount = "70"}}});
  h.addStay({.number = 4,
             .end = kEnd,
             .state = 1,
             .principal = 3,
             .charges = {{.article = 201, .qty = 1, .amount = "8"}}});
  t.ROOMING.clearBuffer();
  t.ROOMING.rec.NUM_RESA = 3;
  ASSERT_TRUE(t.ROOMING.add());
  auto r = transfer(h, c.list, TransferKind::Individual);  // stays 1 and 2 are transferred
  ASSERT_EQ(r.transferred, 2) << r.message;
  ASSERT_TRUE(t.ROOMING.isOpen());

  for (uint32_t n : {1u, 2u}) {
    auto a = lists::invoicing::cancelReservation(t, n);
    EXPECT_FALSE(a.done);
    EXPECT_EQ(a.message, lists::invoicing::kTransferredKept);
    a = lists::invoicing::deleteReservation(t, n);
    EXPECT_FALSE(a.done);
    EXPECT_EQ(a.message.rfind(lists::invoicing::kTransferredKept, 0), 0u);
    EXPECT_EQ(h.stay(n).substr(h.stay(n).find("transfert")), "transfert 1 etat 3 chambre 2");
  }
  auto a = lists::invoicing::cancelReservation(t, 3);
  EXPECT_TRUE(a.done);
  EXPECT_EQ(h.stay(3), "ref  tva 0.00 0.00 0.00 0.00 0.00 transfert 0 etat 4 chambre 2");

  // Deleting the principal takes its rooming rows, its members' rows, its charges and payments;
  // the members' own charge lines stay.
  a = lists::invoicing::deleteReservation(t, 3);
  EXPECT_TRUE(a.done) << a.message;
  EXPECT_EQ(h.stay(3), "absent");
  EXPECT_EQ(h.stay(4), "absent");
  EXPECT_EQ(t.ROOMING.records(), 0);
  t.PRESTATIONS.clearBuffer();
  t.PRESTATIONS.rec.NUM_RESA = 3;
  EXPECT_FALSE(t.PRESTATIONS.get(t.PRESTATIONS.key("KeyRESA")));
  t.PRESTATIONS.rec.NUM_RESA = 4;
  EXPECT_TRUE(t.PRESTATIONS.get(t.PRESTATIONS.key("KeyRESA")));
  EXPECT_EQ(lists::invoicing::deleteReservation(t, 3).message, "Réservation 3 introuvable");
}

// The deposit invoice is one change too: with its article missing nothing of it is kept, the
// reservation included.
TEST(ReservationCommands, ADepositInvoiceWithoutItsArticleChangesNothing) {
  CaseHotel c;
  auto& h = c.hotel;
  h.addStay({.number = 6, .end = day(2026, 7, 10), .state = 1});
  h.t().ARTICLES.rec.CODE = 900;
  ASSERT_TRUE(h.t().ARTICLES.get(h.t().ARTICLES.key("KEYCODE")));
  ASSERT_TRUE(h.t().ARTICLES.remove());
  auto a = lists::invoicing::invoiceDeposit(h.t(), {.resa = 6, .amount = dec("50"), .mode = 2});
  EXPECT_FALSE(a.done);
  EXPECT_EQ(a.message, "Arrhes non facturées : Article des arrhes 900 introuvable");
  EXPECT_TRUE(h.invoices().empty());
  EXPECT_EQ(h.stay(6), "ref  tva 0.00 0.00 0.00 0.00 0.00 transfert 0 etat 1 chambre 0");
}

}  // namespace
}  // namespace invoicing_test
