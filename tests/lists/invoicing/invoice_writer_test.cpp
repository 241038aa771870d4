// The invoice writer's worked examples: each case fills a hotel, runs the transfer (or the
// deposit invoice) and compares every invoice written, line by line and payment by payment,
// with every amount to 8 places, and the stays afterwards.

#include "lists/invoicing/invoice_writer.h"

#include <gtest/gtest.h>

#include <functional>

#include "lists/invoicing/case_hotel.h"
#include "lists/invoicing/reservation_commands.h"
#include "lists/invoicing/transfer.h"

namespace invoicing_test {
namespace {

using lists::invoicing::TransferKind;

// One day before the clock's date and inside the June range of transfer(). Invoices made by a
// transfer are expected to bear this day, while the deposit invoice bears the clock's 15 June.
const DayNumber kEnd = day(2026, 6, 14);

// An invoice of the companion program already in the files: number 7 of client 700, two lines.
void existingInvoice(data::Tables& t) {
  // The buffer is cleared first, so a field not set below holds nothing from an earlier record.
  t.FACTURES.clearBuffer();
  auto& f = t.FACTURES.rec;
  f.NUM_FAC = 7;
  f.REF_FAC = "FAH26-3";
  f.REF_CLI = 700;
  f.REF_CLIENT = "SOCIETE ALPHA";
  f.DATE = day(2026, 6, 2);
  f.ECHEANCE = day(2026, 6, 2);
  f.TYPE_FAC = "FACTURE";
  f.HT_OR_TTC = 1;
  f.NUM_CAL = 1;
  f.NOM_CAL = "Pas de commercial";
  f.CODE_FRAIS_PORT = 1;
  f.DESI_FRAIS_PORT = "Pas de port";
  f.R_STOCK_AV = 1;
  // The totals agree with each other: 50 + 5 = 55, and 55 - 20 paid leaves 35. The case that adds
  // a stay builds on them: 55 + 55 = 110 in total, 20 + 30 + 10 = 60 paid, 50 left.
  f.TOT_TTC = dec("55");
  f.TOT_TVA = dec("5");
  f.TOT_HT = dec("50");
  f.TOT_HT_NET = dec("50");
  // The amounts of VAT code 3 are needed as well as the totals, since the added room line falls
  // under that code and must bring it to 110, 100 and 10.
  f.TOT_TVA3 = dec("5");
  f.TOTAL_BASE_TVA3 = dec("50");
  f.TOTAL_BASE_TTC3 = dec("55");
  f.TOT_PACHAT = dec("20");
  f.NET_PAYER = dec("55");
  f.MONTANT_A_PAYER_INI = dec("55");
  f.MT_REGLEMENT = dec("20");
  f.RESTANT = dec("35");
  // ASSERT_TRUE returns from the function it stands in, which is why this helper and the fill
  // lambdas return void.
  ASSERT_TRUE(t.FACTURES.add());
  // These lines carry no amounts, yet the invoice keeps its 55 when a stay is added. That pins
  // down that the writer adds to the stored totals and does not sum the lines again. The new line
  // must also come third, after these two.
  for (uint32_t n : {1u, 2u}) {
    t.LG_FACT.clearBuffer();
    t.LG_FACT.rec.NUM_FAC = 7;
    t.LG_FACT.rec.NUM_ORDRE = n;
    t.LG_FACT.rec.NUM_ID = n;
    t.LG_FACT.rec.REF_ART = "X" + std::to_string(n);
    t.LG_FACT.rec.NUM_ZONE = 1;
    ASSERT_TRUE(t.LG_FACT.add());
  }
}

TEST(InvoiceWriter, WorkedExamples) {
  // One worked example: fill prepares the hotel, run performs the operation, and the rest is the
  // state expected on disk afterwards.
  struct Case {
    const char* name;
    std::function<void(InvoicingHotel&)> fill;
    std::function<void(InvoicingHotel&, ScriptedList&)> run;
    // One flat list for the whole hotel: a FAC line, then its L lines and R payments, then the
    // next invoice. Invoices that fill put there appear too.
    std::vector<std::string> invoices;
    std::vector<std::pair<uint32_t, std::string>> stays;
    // The reference counter afterwards. It goes from 12 to 13 when a reference had to be made from
    // it, and stays at 12 when the stay brought one, joined another invoice or had its deposit
    // invoiced.
    int32_t counter;
  };
  auto individual = [](InvoicingHotel& h, ScriptedList& l) { transfer(h, l, TransferKind::Individual); };
  // A chosen invoice of 0 makes a new one; 7 adds to invoice 7. The value is captured by copy
  // because the lambda runs long after this call has returned.
  auto professional = [](uint32_t chosen) {
    return [chosen](InvoicingHotel& h, ScriptedList& l) {
      // Set before the transfer starts, which takes the choice from the list while it runs.
      l.chosenInvoice = chosen;
      transfer(h, l, TransferKind::Professional, 700);
    };
  };
  const Case cases[] = {
      {"plain lines, the reference made from the counter",
       [](InvoicingHotel& h) {
         // An amount is for the whole line, so the unit price is 100 / 3 = 33.33333333, and three
         // of them give 99.99999999. The lost last digit stays in the totals: 116.99999999 due and
         // 66.99999999 left after the 50 paid. VAT is the total less the net amount, 99.99999999 -
         // 90.90909090 = 9.09090909. Article 999 yields no line and its 5 is in no total. The stay
         // keeps its VAT at 2 places, 0.89 and 9.09.
         h.addStay({.number = 1,
                    .end = kEnd,
                    .charges = {{.article = 101, .qty = 3, .amount = "100"},
                                {.article = 201,
                                 .qty = 2,
                                 .amount = "17",
                                 .ticketDay = day(2026, 6, 13),
                                 .ticketTime = platform::core::timeValue(8, 15),
                                 .covers = 2},
                                {.article = 999, .qty = 1, .amount = "5"}},
                    .payments = {{.amount = "50"}}});
       },
       individual,
       {"FAC 1 FAH26-12 cli 500 MARTIN 2026-06-14 ttc 116.99999999 ht 107.02283498 tva 9.97716501 c1 "
        "17.00000000/16.11374408/0.88625592 c3 99.99999999/90.90909090/9.09090909 achat 65.00000000 marge "
        "42.02283498 64.65% regl 50.00000000 reste 66.99999999 euro 439.49",
        "  L1 CH-DBL CHAMBRE DOUBLE q3 33.33333333 30.30303030 ttc 99.99999999 ht 90.90909090 tva 9.09090909 "
        "achat 20.00000000/60.00000000 code 3/0 0 10:30:00.00",
        "  L2 PDJ PETIT DEJEUNER q2 8.50000000 8.05687204 ttc 17.00000000 ht 16.11374408 tva 0.88625592 "
        "achat 2.50000000/5.00000000 code 1/0 2026-06-13 08:15:00.00 couverts 2",
        "  R1 cli 500 FAH26-12 2026-06-14 mode 1 ESPECES du 50.00000000 recu 50.00000000"},
       {{1, "ref FAH26-12 tva 0.89 0.00 9.09 0.00 0.00 transfert 1 etat 3 chambre 2"}},
       13},
      {"package lines, one VAT code and split over two",
       [](InvoicingHotel& h) {
         // The DP line is taxed whole under code 3. The PC line of 100 is split, 75 under code 1
         // and 25 under code 2, so its net is 71.09004739 + 20.90301003 = 91.99305742 and its own
         // code is 0. With quantity 0, the package line still counts its 40, untaxed and in no VAT
         // column, whereas the plain breakfast is written with zero amounts and its 9 is left out:
         // 150 + 100 + 40 = 290.
         h.addStay({.number = 2,
                    .end = kEnd,
                    .charges = {{.article = 101, .qty = 2, .amount = "150", .package = "DP"},
                                {.article = 101, .qty = 1, .amount = "100", .package = "PC"},
                                {.article = 101, .qty = 0, .amount = "40", .package = "PC"},
                                {.article = 201, .qty = 0, .amount = "9"}},
                    .payments = {{.amount = "120", .mode = 2, .desi = "CHEQUE"}, {.amount = "12.34"}}});
       },
       individual,
       {"FAC 1 FAH26-12 cli 500 MARTIN 2026-06-14 ttc 290.00000000 ht 268.35669378 tva 21.64330622 c1 "
        "75.00000000/71.09004739/3.90995261 c2 25.00000000/20.90301003/4.09698997 c3 "
        "150.00000000/136.36363636/13.63636364 achat 40.00000000 marge 228.35669378 570.89% regl "
        "132.34000000 reste 157.66000000 euro 1034.18",
        "  L1 CH-DBL CHAMBRE DOUBLE q2 75.00000000 68.18181818 ttc 150.00000000 ht 136.36363636 tva "
        "13.63636364 achat 20.00000000/40.00000000 code 3/0 2026-06-14 10:30:00.00",
        "  L2 CH-DBL CHAMBRE DOUBLE q1 100.00000000 91.99305742 ttc 100.00000000 ht 91.99305742 tva "
        "8.00694258 achat 0.00000000/0.00000000 code 0/0 2026-06-14 10:30:00.00",
        "  L3 CH-DBL CHAMBRE DOUBLE q0 0.00000000 0.00000000 ttc 40.00000000 ht 40.00000000 tva 0.00000000 "
        "achat 0.00000000/0.00000000 code 0/0 2026-06-14 10:30:00.00",
        "  L4 PDJ PETIT DEJEUNER q0 0.00000000 0.00000000 ttc 0.00000000 ht 0.00000000 tva 0.00000000 achat "
        "2.50000000/0.00000000 code 1/0 0 10:30:00.00",
        "  R1 cli 500 FAH26-12 2026-06-14 mode 2 CHEQUE du 120.00000000 recu 120.00000000",
        "  R2 cli 500 FAH26-12 2026-06-14 mode 1 ESPECES du 12.34000000 recu 12.34000000"},
       {{2, "ref FAH26-12 tva 3.91 4.10 13.64 0.00 0.00 transfert 1 etat 3 chambre 2"}},
       13},
      {"professional stay with extras and a tour-operator code",
       [](InvoicingHotel& h) {
         // The rooms of both stays share one invoice to client 700, 80 + 90 = 170, under the
         // reference this stay brings. Its extras go on a second invoice, to guest 701, with an E
         // added to the reference. The payments divide the same way: 80 on the first, 12 on the
         // second. The tour-operator code heads both as a line without amounts. The stay ends with
         // the reference and VAT of its extras invoice, 1.97, so the room's 7.27 is not in its
         // row.
         h.addStay(
             {.number = 3,
              .client = 700,
              .guest = 701,
              .name = "SOCIETE ALPHA",
              .end = kEnd,
              .reference = "FAH26-5",
              .tourOperator = "TO-42",
              .charges = {{.article = 101, .qty = 1, .amount = "80"},
                          {.article = 301, .qty = 2, .amount = "12", .extra = 1}},
              .payments = {{.amount = "80", .mode = 2, .desi = "CHEQUE"}, {.amount = "12", .extra = 1}}});
         // This stay names no guest, so its extras are billed to client 700, and the reference
         // becomes FAH26-5E1 because FAH26-5E is taken by the other stay. It brings no reference
         // either, but joins the invoice of stay 3, so none is drawn from the counter.
         h.addStay({.number = 4,
                    .room = 14,
                    .client = 700,
                    .name = "SOCIETE ALPHA",
                    .end = kEnd,
                    .charges = {{.article = 101, .qty = 1, .amount = "90"},
                                {.article = 301, .qty = 1, .amount = "6", .extra = 1}}});
       },
       professional(0),
       {"FAC 1 FAH26-5 cli 700 SOCIETE ALPHA 2026-06-14 ttc 170.00000000 ht 154.54545455 tva 15.45454545 c3 "
        "170.00000000/154.54545455/15.45454545 achat 40.00000000 marge 114.54545455 286.36% regl 80.00000000 "
        "reste 90.00000000 euro 590.36",
        "  L1 1 ** CODE T.O : TO-42 ** q0 0.00000000 0.00000000 ttc 0.00000000 ht 0.00000000 tva 0.00000000 "
        "achat 0.00000000/0.00000000 code 0/0 2026-06-14 10:30:00.00",
        "  L2 CH-DBL CHAMBRE DOUBLE q1 80.00000000 72.72727273 ttc 80.00000000 ht 72.72727273 tva 7.27272727 "
        "achat 20.00000000/20.00000000 code 3/0 0 10:30:00.00",
        "  L3 CH-DBL CHAMBRE DOUBLE q1 90.00000000 81.81818182 ttc 90.00000000 ht 81.81818182 tva 8.18181818 "
        "achat 20.00000000/20.00000000 code 3/0 0 10:30:00.00",
        "  R1 cli 700 FAH26-5 2026-06-14 mode 2 CHEQUE du 80.00000000 recu 80.00000000",
        "FAC 2 FAH26-5E cli 701 SOCIETE ALPHA 2026-06-14 ttc 12.00000000 ht 10.03344482 tva 1.96655518 c2 "
        "12.00000000/10.03344482/1.96655518 achat 0.00000000 marge 10.03344482 0.00% regl 12.00000000 reste "
        "0.00000000 euro 0.00",
        "  L1 1 ** CODE T.O : TO-42 ** q0 0.00000000 0.00000000 ttc 0.00000000 ht 0.00000000 tva 0.00000000 "
        "achat 0.00000000/0.00000000 code 0/0 2026-06-14 10:30:00.00",
        "  L2 BAR BAR q2 6.00000000 5.01672241 ttc 12.00000000 ht 10.03344482 tva 1.96655518 achat "
        "0.00000000/0.00000000 code 2/0 0 10:30:00.00",
        "  R2 cli 701 FAH26-5E 2026-06-14 mode 1 ESPECES du 12.00000000 recu 12.00000000",
        "FAC 3 FAH26-5E1 cli 700 SOCIETE ALPHA 2026-06-14 ttc 6.00000000 ht 5.01672241 tva 0.98327759 c2 "
        "6.00000000/5.01672241/0.98327759 achat 0.00000000 marge 5.01672241 0.00% regl 0.00000000 reste "
        "6.00000000 euro 39.36",
        "  L1 BAR BAR q1 6.00000000 5.01672241 ttc 6.00000000 ht 5.01672241 tva 0.98327759 achat "
        "0.00000000/0.00000000 code 2/0 0 10:30:00.00"},
       {{3, "ref FAH26-5E tva 0.00 1.97 0.00 0.00 0.00 transfert 1 etat 3 chambre 2"},
        {4, "ref FAH26-5E1 tva 0.00 0.98 0.00 0.00 0.00 transfert 1 etat 3 chambre 2"}},
       12},
      {"professional stays added to an existing invoice; extras payments without extras lines",
       [](InvoicingHotel& h) {
         existingInvoice(h.t());
         // The payment marked as extra has no extras line to go with, so it lands on the main
         // invoice and no second one is made. The invoice keeps its number, reference and date of
         // 2 June. The stay receives the invoice's whole VAT, 5 + 5 = 10.00, not just its own 5.
         h.addStay({.number = 5,
                    .client = 700,
                    .name = "SOCIETE ALPHA",
                    .end = kEnd,
                    .charges = {{.article = 101, .qty = 1, .amount = "55"}},
                    .payments = {{.amount = "30"}, {.amount = "10", .extra = 1}}});
       },
       professional(7),
       {"FAC 7 FAH26-3 cli 700 SOCIETE ALPHA 2026-06-02 ttc 110.00000000 ht 100.00000000 tva 10.00000000 c3 "
        "110.00000000/100.00000000/10.00000000 achat 40.00000000 marge 60.00000000 150.00% regl 60.00000000 "
        "reste 50.00000000 euro 327.98",
        "  L1 X1  q 0.00000000 0.00000000 ttc 0.00000000 ht 0.00000000 tva 0.00000000 achat "
        "0.00000000/0.00000000 code 0/0 0 0",
        "  L2 X2  q 0.00000000 0.00000000 ttc 0.00000000 ht 0.00000000 tva 0.00000000 achat "
        "0.00000000/0.00000000 code 0/0 0 0",
        "  L3 CH-DBL CHAMBRE DOUBLE q1 55.00000000 50.00000000 ttc 55.00000000 ht 50.00000000 tva 5.00000000 "
        "achat 20.00000000/20.00000000 code 3/0 0 10:30:00.00",
        "  R1 cli 700 FAH26-3 2026-06-14 mode 1 ESPECES du 30.00000000 recu 30.00000000",
        "  R2 cli 700 FAH26-3 2026-06-14 mode 1 ESPECES du 10.00000000 recu 10.00000000"},
       {{5, "ref FAH26-3 tva 0.00 0.00 10.00 0.00 0.00 transfert 1 etat 3 chambre 2"}},
       12},
      {"a remaining 12.34 in francs: 80.9450938 stored with 2 places",
       [](InvoicingHotel& h) {
         // 12.34 x 6.55957 = 80.9450938, just above the half, so it rounds up to 80.95. The net is
         // 12.34 / 1.055 = 11.69668246, and the VAT is the rest, 0.64331754.
         h.addStay({.number = 9, .end = kEnd, .charges = {{.article = 201, .qty = 1, .amount = "12.34"}}});
       },
       individual,
       {"FAC 1 FAH26-12 cli 500 MARTIN 2026-06-14 ttc 12.34000000 ht 11.69668246 tva 0.64331754 c1 "
        "12.34000000/11.69668246/0.64331754 achat 2.50000000 marge 9.19668246 367.87% regl 0.00000000 reste "
        "12.34000000 euro 80.95",
        "  L1 PDJ PETIT DEJEUNER q1 12.34000000 11.69668246 ttc 12.34000000 ht 11.69668246 tva 0.64331754 "
        "achat 2.50000000/2.50000000 code 1/0 0 10:30:00.00"},
       {{9, "ref FAH26-12 tva 0.64 0.00 0.00 0.00 0.00 transfert 1 etat 3 chambre 2"}},
       13},
      {"deposit invoice",
       [](InvoicingHotel& h) {
         // The stay ends in July, outside the range of transfer(); the deposit is invoiced by its
         // own call, which needs no such range.
         h.addStay({.number = 6, .end = day(2026, 7, 10), .state = 1});
         // The numbers are 1, 617 and 1233. The next invoice must follow the highest, not the
         // count, so it is 1234, and that number also ends its reference.
         for (int n = 1; n <= 1233; n += 616) {  // invoices up to 1233 of the companion program
           h.t().FACTURES.clearBuffer();
           h.t().FACTURES.rec.NUM_FAC = n;
           h.t().FACTURES.rec.REF_FAC = "GC" + std::to_string(n);
           ASSERT_TRUE(h.t().FACTURES.add());
         }
       },
       [](InvoicingHotel& h, ScriptedList&) {
         // The 110 is both the price and the payment, so nothing remains due; at 10% it is 100 net
         // and 10 VAT. The stay moves to state 3 but its transfer flag stays 0, unlike after a
         // transfer.
         auto a =
             lists::invoicing::invoiceDeposit(h.t(),
                                              {.resa = 6, .amount = dec("110"), .mode = 1, .retained = true});
         EXPECT_TRUE(a.done) << a.message;
         EXPECT_EQ(a.message, "TRANSFERT EN GESTION TERMINE !");
       },
       {"FAC 1 GC1 cli 0  0 ttc 0.00000000 ht 0.00000000 tva 0.00000000 achat 0.00000000 marge 0.00000000 "
        "0.00% regl 0.00000000 reste 0.00000000 euro 0.00",
        "FAC 617 GC617 cli 0  0 ttc 0.00000000 ht 0.00000000 tva 0.00000000 achat 0.00000000 marge "
        "0.00000000 0.00% regl 0.00000000 reste 0.00000000 euro 0.00",
        "FAC 1233 GC1233 cli 0  0 ttc 0.00000000 ht 0.00000000 tva 0.00000000 achat 0.00000000 marge "
        "0.00000000 0.00% regl 0.00000000 reste 0.00000000 euro 0.00",
        "FAC 1234 FAH2026-1234 cli 500 MARTIN 2026-06-15 ttc 110.00000000 ht 100.00000000 tva 10.00000000 c3 "
        "110.00000000/100.00000000/10.00000000 achat 0.00000000 marge 100.00000000 0.00% regl 110.00000000 "
        "reste 0.00000000 euro 0.00",
        "  L1 ARR ARRHES q1 110.00000000 100.00000000 ttc 110.00000000 ht 100.00000000 tva 10.00000000 achat "
        "0.00000000/0.00000000 code 3/0 2026-06-15 10:30:00.00",
        "  R1 cli 500 FAH2026-1234 2026-06-15 mode 1 ESPECES du 110.00000000 recu 110.00000000"},
       {{6, "ref FAH2026-1234 tva 0.00 0.00 10.00 0.00 0.00 transfert 0 etat 3 chambre 2"}},
       12},
      {"a taken reference: the next number with the reference and -1",
       [](InvoicingHotel& h) {
         // Invoice 20 belongs to client 501 and already holds the reference that the stay below
         // brings. The new invoice must therefore not join it: it takes number 21 and the
         // reference FAH26-12-1, which the stay then carries too.
         h.t().FACTURES.clearBuffer();
         h.t().FACTURES.rec.NUM_FAC = 20;
         h.t().FACTURES.rec.REF_FAC = "FAH26-12";
         h.t().FACTURES.rec.REF_CLI = 501;
         ASSERT_TRUE(h.t().FACTURES.add());
         // The reference is given here, so the counter is left at 12 even though the one finally
         // used differs from it.
         h.addStay({.number = 8,
                    .end = kEnd,
                    .reference = "FAH26-12",
                    .charges = {{.article = 201, .qty = 1, .amount = "10"}}});
       },
       individual,
       {"FAC 20 FAH26-12 cli 501  0 ttc 0.00000000 ht 0.00000000 tva 0.00000000 achat 0.00000000 marge "
        "0.00000000 0.00% regl 0.00000000 reste 0.00000000 euro 0.00",
        "FAC 21 FAH26-12-1 cli 500 MARTIN 2026-06-14 ttc 10.00000000 ht 9.47867299 tva 0.52132701 c1 "
        "10.00000000/9.47867299/0.52132701 achat 2.50000000 marge 6.97867299 279.15% regl 0.00000000 reste "
        "10.00000000 euro 65.60",
        "  L1 PDJ PETIT DEJEUNER q1 10.00000000 9.47867299 ttc 10.00000000 ht 9.47867299 tva 0.52132701 "
        "achat 2.50000000/2.50000000 code 1/0 0 10:30:00.00"},
       {{8, "ref FAH26-12-1 tva 0.52 0.00 0.00 0.00 0.00 transfert 1 etat 3 chambre 2"}},
       12},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The folder is named after the test, which is the same for all the cases, so the number keeps
    // them apart. One hotel lives at a time: its constructor sets the global clock and its
    // destructor resets it and deletes the folder.
    CaseHotel ch(++n);
    InvoicingHotel& h = ch.hotel;
    c.fill(h);
    c.run(h, ch.list);
    // The whole list is compared, so one invoice, line or payment too many fails just as a wrong
    // amount does.
    EXPECT_EQ(h.invoices(), c.invoices);
    for (const auto& [stay, text] : c.stays) EXPECT_EQ(h.stay(stay), text) << "stay " << stay;
    EXPECT_EQ(h.counter(), c.counter);
    // Any message shown must be the one for success; the loop does not ask that there be one.
    for (const auto& m : ch.list.messages) EXPECT_EQ(m, "TRANSFERT EN GESTION TERMINE !");
  }
}

// The stay's reference made by the transfer from the settings' counter: 0 counts as 1, and the
// reference is whole past 9999, so that 12345 and 1234 never give one reference.
TEST(InvoiceWriter, TheStayReferenceFromTheCounter) {
  // The year is cut to two digits and keeps its leading zero, while the number is written in full.
  EXPECT_EQ(lists::invoicing::stayReference(day(2008, 3, 1), 12), "FAH08-12");
  EXPECT_EQ(lists::invoicing::stayReference(day(2008, 3, 1), 12345), "FAH08-12345");
  struct Case {
    int32_t counter;
    const char* reference;
    int32_t after;
  };
  // Counters 0 and 1 both give reference 1 and leave 2 behind, so a counter that was never set
  // does not produce a reference ending in 0.
  const Case cases[] = {{0, "FAH26-1", 2}, {1, "FAH26-1", 2}, {12345, "FAH26-12345", 12346}};
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.counter);
    CaseHotel ch(++n);
    InvoicingHotel& h = ch.hotel;
    // Done after the constructor has written the reference rows, which would otherwise decide the
    // counter.
    h.setCounter(c.counter);
    // Without a reference of its own, the stay forces the transfer to draw one.
    h.addStay({.number = 1, .end = kEnd, .charges = {{.article = 201, .qty = 1, .amount = "10"}}});
    transfer(h, ch.list, TransferKind::Individual);
    // The closing space ends the number: without it, FAH26-12345 would pass where FAH26-1 is
    // wanted.
    const std::string want = std::string("ref ") + c.reference + " ";
    EXPECT_EQ(h.stay(1).substr(0, want.size()), want);
    EXPECT_EQ(h.counter(), c.after);
  }
}

}  // namespace
}  // namespace invoicing_test
