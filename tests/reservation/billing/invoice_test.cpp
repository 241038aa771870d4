// The invoice's reference, VAT totals and print lines, over a small hotel.

#include "reservation/billing/invoice.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <fstream>
#include <set>

#include "data/settings_record.h"
#include "platform/core/errors.h"
#include "reservation/billing/invoice_sheet.h"
#include "reservation/pricing/stay_fixture.h"

namespace {

using namespace reservation::billing;
using platform::core::Decimal;
using pricing_test::day;
using pricing_test::dec;
using pricing_test::StayFixture;

// ---- VAT of one line

struct VatCase {
  // Shown by SCOPED_TRACE when the case fails, since all the cases run inside one test.
  const char* name;
  ChargeLine line;
  // In the order of the initializers: whether the article was found, its VAT code, its rate in
  // percent and, when given, that the package is split. The split flag is left out, and so false,
  // in the cases without it.
  LineVatBasis basis;
  // Indexed by VAT code minus one, so the first text is code 1's amount and the last is code 5's.
  std::array<const char*, kVatCodes> want;  // 8 places
};

TEST(InvoiceVat, LinesByTheirOwnAmount) {
  // Code 1 takes 0.75 of a split package at 10 % and code 2 takes 0.25 at 20 %. For 100.00 that
  // makes 75.00 with 6.81818182 of VAT and 25.00 with 4.16666667, while the article's own code 4
  // receives nothing.
  VatSplit split{1, 2, dec("0.75"), dec("0.25"), dec("10"), dec("20")};
  // The wanted amounts follow unit prices held to eight places, which is why some differ from the
  // exact VAT. For 110.00 over 3 the unit price is 36.66666667 with tax and 33.33333333 without,
  // and 3 x 3.33333334 gives 10.00000002 instead of 10. In the split case of 1.01 over 7, the
  // first share is 7 x 0.10821429 = 0.75750003, of which the VAT at 10 % is 0.06886364. Changing
  // where a rounding is done shows up in the last digits here.
  const std::vector<VatCase> cases = {
      {"PlainLineAtTenPercent",
       {.article = 1, .qty = 3, .amount = dec("110.00")},
       {true, 1, dec("10")},
       {"10.00000002", "0", "0", "0", "0"}},
      {"UnitPriceKeepsEightPlaces",
       {.article = 1, .qty = 3, .amount = dec("100.00")},
       {true, 3, dec("5.5")},
       {"0", "0", "5.21327013", "0", "0"}},
      {"UnitPriceWithoutTaxRoundedOnce",
       // (1.00 / 1.055) / 4 = 0.2369668246... -> 0.23696682, not 0.94786730 / 4 -> 0.23696683.
       {.article = 1, .qty = 4, .amount = dec("1.00")},
       {true, 1, dec("5.5")},
       {"0.05213272", "0", "0", "0", "0"}},
      {"SplitShareOfTheUnitPriceRoundedOnce",
       // (1.01 / 7) x 0.75 = 0.10821428571... -> 0.10821429, not 0.14428571 x 0.75 -> 0.10821428.
       {.article = 1, .package = "DP", .qty = 7, .amount = dec("1.01")},
       {true, 4, dec("20"), true},
       {"0.06886364", "0.04208334", "0", "0", "0"}},
      {"PackageNotSplitAtItsArticleRate",
       {.article = 1, .package = "DP", .qty = 2, .amount = dec("120.00")},
       {true, 2, dec("20")},
       {"0", "20.00000000", "0", "0", "0"}},
      {"SplitPackageSharesItsAmountBetweenTwoCodes",
       {.article = 1, .package = "DP", .qty = 2, .amount = dec("100.00")},
       {true, 4, dec("20"), true},
       {"6.81818182", "4.16666667", "0", "0", "0"}},
      {"CodeZeroCountsNowhere",
       {.article = 1, .qty = 1, .amount = dec("50.00")},
       {true, 0, dec("20")},
       {"0", "0", "0", "0", "0"}},
      {"CodeAboveFiveCountsNowhere",
       {.article = 1, .qty = 1, .amount = dec("50.00")},
       {true, 6, dec("20")},
       {"0", "0", "0", "0", "0"}},
      {"ArticleMissingIsLeftOut",
       {.article = 9, .qty = 1, .amount = dec("50.00")},
       {false, 1, dec("20")},
       {"0", "0", "0", "0", "0"}},
  };
  for (const VatCase& c : cases) {
    SCOPED_TRACE(c.name);
    // A new breakdown for each case, because addLineVat adds to the one it is given and amounts
    // would otherwise run from case to case.
    VatBreakdown got;
    addLineVat(c.line, c.basis, split, got);
    // Every code is compared, including those expected at zero, so VAT counted under a wrong code
    // fails as well. Both sides are written with eight places, so "0" and "0.00000000" agree.
    for (int i = 0; i < kVatCodes; ++i)
      EXPECT_EQ(got.vat[i].toString(8), dec(c.want[i]).toString(8)) << "code " << i + 1;
  }
}

// The year gives its last two digits, with the zero kept for 2008, and the counter is written
// without padding. The largest 32-bit counter makes a text of 16 characters.
TEST(InvoiceReference, TextIsWholeWhateverTheCounter) {
  EXPECT_EQ(invoiceReference(2008, 15), "FAH08-15");
  EXPECT_EQ(invoiceReference(2026, 1), "FAH26-1");
  EXPECT_EQ(invoiceReference(2026, 9999), "FAH26-9999");
  EXPECT_EQ(invoiceReference(2026, 12345), "FAH26-12345");  // not FAH26-1234, counter 1234's
  EXPECT_EQ(invoiceReference(2026, 2147483647), "FAH26-2147483647");
}

// ---- Over the tables

class Invoice : public StayFixture {
 protected:
  // The articles must exist before setArticleVat can read them, so hotel() comes first. Article
  // 101 ends up under code 2 at 10 % and 201 under code 1 at 5.5 %; the totals expected in the
  // tests rest on these two rates.
  Invoice() {
    hotel();
    stay(day(2026, 6, 10), 3, 2);
    vat(1, "5.5");
    vat(2, "10");
    vat(3, "20");
    setArticleVat(101, 2, "10");
    setArticleVat(201, 1, "5.5");
  }
  void vat(unsigned code, const char* rate) {
    t.TVA.clearBuffer();
    t.TVA.rec.C_TVA = Decimal(static_cast<long long>(code));
    t.TVA.rec.TAUX = dec(rate);
    ASSERT_TRUE(t.TVA.add());
  }
  // Reads the article by its code and rewrites that row, so the other fields stay as they were.
  // The rate is stored on the article in addition to the row of the TVA table.
  void setArticleVat(uint32_t code, unsigned vatCode, const char* rate) {
    t.ARTICLES.rec.CODE = static_cast<int32_t>(code);
    ASSERT_TRUE(t.ARTICLES.get(t.ARTICLES.KEYCODE));
    t.ARTICLES.rec.C_TVA = Decimal(static_cast<long long>(vatCode));
    t.ARTICLES.rec.TAUX_TVA = dec(rate);
    ASSERT_TRUE(t.ARTICLES.put());
  }
  // Builds on chargeLine, which leaves the new row current in PRESTATIONS2, then completes that
  // row and puts it back. The extra flag decides which part of the invoice the line belongs to,
  // and a ticket date makes it a ticket line.
  void line(uint32_t article, uint32_t qty, const char* amount, bool extra = false, DayNumber date = 0,
            DayNumber ticketDate = 0, int32_t ticketTime = 0, const char* label = "A LA MAIN") {
    chargeLine(article, qty, amount);
    auto& p = t.PRESTATIONS2;
    p.rec.EXTRA = extra ? 1 : 0;
    // A date of 0 keeps the one chargeLine gave, which prints as 10/06/2026 in these tests.
    if (date != 0) p.rec.DATE = date;
    p.rec.DATE_TIC = ticketDate;
    p.rec.HEURE_TIC = ticketTime;
    p.rec.DESI_ARTICLE = label;
    ASSERT_TRUE(p.put());
  }
  // Amounts are given as received, so positive; the print shows them negative. The extra flag
  // assigns the payment to a part just as it does for a charge line.
  void payment(const char* amount, bool extra, const char* mode = "ESPECES") {
    auto& g = t.PRE_REGL2;
    g.clearBuffer();
    g.rec.NUM_RESA = t.RESA.rec.NUM_RESA;
    g.rec.DATE = day(2026, 6, 13);
    g.rec.DESI_REG = mode;
    g.rec.MONTANT_RECU = dec(amount);
    g.rec.EXTRA = extra ? 1 : 0;
    ASSERT_TRUE(g.add());
  }
  void group(const char* code, const char* name, std::initializer_list<uint32_t> articles) {
    // With a null name only the links from articles to the group are added, which leaves a group
    // code without its row.
    if (name) {
      t.GRARTICLE.clearBuffer();
      t.GRARTICLE.rec.CODE_GROUPE = code;
      t.GRARTICLE.rec.DESI_GROUPE = name;
      ASSERT_TRUE(t.GRARTICLE.add());
    }
    for (uint32_t a : articles) {
      t.LG_GRART.clearBuffer();
      t.LG_GRART.rec.CODE_GROUPE = code;
      t.LG_GRART.rec.CODE_ART = a;
      ASSERT_TRUE(t.LG_GRART.add());
    }
  }
  // The equality lets whole vectors be compared in one expectation, and the stream operator makes
  // gtest show readable lines when they differ.
  struct Printed {
    std::string date, text;
    unsigned qty;
    std::string amount;
    friend bool operator==(const Printed&, const Printed&) = default;
    friend std::ostream& operator<<(std::ostream& os, const Printed& p) {
      return os << p.date << " " << p.text << " x" << p.qty << " " << p.amount;
    }
  };
  // Rows are kept in the order they are read, so the comparisons check the print order too.
  // Amounts become text with two places, and a payment comes out with quantity 0.
  std::vector<Printed> printed() {
    std::vector<Printed> out;
    auto& imp = t.IMP_FAC;
    imp.setStart(-1);
    while (imp.next())
      out.push_back({platform::core::formatDay(imp.rec.DATE), imp.rec.PRESTATION.str(), imp.rec.QT,
                     imp.rec.MONTANT.value().toString(2)});
    return out;
  }
};

TEST_F(Invoice, PartsPrintTheirLinesAndPayments) {
  line(101, 3, "240.00");
  line(201, 2, "21.10", true);
  payment("50", false);
  payment("21.10", true, "CB");
  ASSERT_TRUE(PREPARE_FACTURE(t, InvoicePart::Base, {.title = "M."}));
  EXPECT_EQ(printed(), (std::vector<Printed>{{"10/06/2026", "A LA MAIN", 3, "240.00"},
                                             {"13/06/2026", "ESPECES", 0, "-50.00"}}));
  // Three units of 80.00 each hold 7.27272727 of VAT, 21.81818181 in all, and the stay's total is
  // rounded to two places.
  EXPECT_EQ(t.RESA.rec.TOT_TVA2.value(), dec("21.82"));  // 240 - 240 / 1.10
  EXPECT_TRUE(t.RESA.rec.TOT_TVA1.isZero());
  EXPECT_EQ(t.RESA.rec.TITRE.str(), "M.");

  // Preparing the extras replaces the previous print lines instead of adding to them, and the
  // total left under code 2 by the base part goes back to zero.
  ASSERT_TRUE(PREPARE_FACTURE(t, InvoicePart::Extras, {.title = "*"}));
  EXPECT_EQ(printed(), (std::vector<Printed>{{"10/06/2026", "A LA MAIN", 2, "21.10"},
                                             {"13/06/2026", "CB", 0, "-21.10"}}));
  // Two units at 10.55 are 10.00 each without tax at 5.5 %, which leaves 2 x 0.55.
  EXPECT_EQ(t.RESA.rec.TOT_TVA1.value(), dec("1.10"));
  EXPECT_TRUE(t.RESA.rec.TOT_TVA2.isZero());
  EXPECT_TRUE(t.RESA.rec.TITRE.empty());  // "*" is stored blank
  // No charge line was touched for the print.
  EXPECT_EQ(records().size(), 2u);
}

// Lines or payments that cannot be read are no empty invoice: the print lines and the VAT
// totals are left as they were, and the table error says why.
TEST_F(Invoice, UnreadableLinesOrPaymentsLeaveThePrintAndTotalsAsTheyWere) {
  // A successful print comes first, so that there are lines and a total of 21.82 to find unchanged
  // after each failure.
  line(101, 3, "240.00");
  payment("50", false);
  ASSERT_TRUE(PREPARE_FACTURE(t, InvoicePart::Base, {}));
  const auto before = printed();
  for (platform::tables::Table* unreadable :
       {static_cast<platform::tables::Table*>(&t.PRESTATIONS2), static_cast<platform::tables::Table*>(&t.PRE_REGL2)}) {
    SCOPED_TRACE(unreadable == &t.PRE_REGL2 ? "payments" : "charges");
    // Closing the table is what makes it unreadable. It is opened again at the end of the pass, so
    // each pass has one missing table and the second does not fail because of the first.
    unreadable->close();
    EXPECT_FALSE(PREPARE_FACTURE(t, InvoicePart::Base, {}));
    EXPECT_NE(platform::core::errorCode(), platform::core::Err::None);
    EXPECT_EQ(printed(), before);
    EXPECT_EQ(t.RESA.rec.TOT_TVA2.value(), dec("21.82"));
    ASSERT_TRUE(unreadable->open());
  }
}

TEST_F(Invoice, GroupsMergePerDayAndTicketsPrintAsTickets) {
  article(202, "CAFE", {"2"});
  article(203, "THE", {"3"});
  group("BAR", "BOISSONS", {202, 203});
  group("PERDU", nullptr, {201});  // the group row is missing
  const DayNumber d1 = day(2026, 6, 10), d2 = day(2026, 6, 11);
  line(202, 1, "2.00", false, d1);
  line(203, 2, "6.00", false, d1);
  line(202, 1, "2.00", false, d2);
  line(201, 1, "10.55", false, d1, 0, 0, "PETIT DEJEUNER");
  line(203, 1, "3.00", false, d1, d2, platform::core::timeValue(9, 5, 7), "THE");
  ASSERT_TRUE(fillPrintLines(t, InvoicePart::Base, {}));
  EXPECT_EQ(printed(), (std::vector<Printed>{{"10/06/2026", "BOISSONS", 3, "8.00"},
                                             {"11/06/2026", "BOISSONS", 1, "2.00"},
                                             {"10/06/2026", "PETIT DEJEUNER", 1, "10.55"},
                                             {"11/06/2026", "TICKET DU 11/6/2026 A 09:05:07", 1, "3.00"}}));
  // With ticket details the line prints its own label in place of the ticket's date and time.
  ASSERT_TRUE(fillPrintLines(t, InvoicePart::Base, {.detailTickets = true}));
  EXPECT_EQ(printed().back().text, "THE");
  // The counter sale and the room change print no tickets: the line goes by its group.
  ASSERT_TRUE(fillPrintLines(t, InvoicePart::Base, {.ticketLines = false}));
  // The tea of the ticket now joins its group on the line's own date: 3 + 1 makes 4, and 8.00 +
  // 3.00 makes 11.00.
  EXPECT_EQ(printed().front(), (Printed{"10/06/2026", "BOISSONS", 4, "11.00"}));
}

TEST_F(Invoice, RatesFollowTheirCodes) {
  // Rows added in another order than their codes.
  t.TVA.setStart(-1);
  while (t.TVA.next()) t.TVA.remove();
  // Code 3 is added before code 1 and code 2 is absent. A rate placed by row position would land
  // in TAUX1 instead of TAUX3, and the missing code has to give zero.
  vat(3, "20");
  vat(1, "5.5");
  ASSERT_TRUE(fillPrintLines(t, InvoicePart::Base, {}));
  EXPECT_EQ(t.RESA.rec.TAUX1.value(), dec("5.5"));
  EXPECT_TRUE(t.RESA.rec.TAUX2.isZero());
  EXPECT_EQ(t.RESA.rec.TAUX3.value(), dec("20"));
}

TEST_F(Invoice, SheetOfASplitPackageWithExtras) {
  // Here the larger share goes to code 2 and the smaller to code 1, so the 300.00 package divides
  // into 225.00 at 10 % and 75.00 at 5.5 %.
  t.HOTEL.rec.CODE_TVA_34 = 2;
  t.HOTEL.rec.PCENT_TVA_34 = dec("0.75");
  t.HOTEL.rec.CODE_TVA_14 = 1;
  t.HOTEL.rec.PCENT_TVA_14 = dec("0.25");
  // The key is set and the row read before the flag is changed, so put updates the existing
  // package.
  t.FORFAIT.rec.CODE_FORFAIT = "DP";
  ASSERT_TRUE(t.FORFAIT.get(t.FORFAIT.KeyCODE));
  t.FORFAIT.rec.TVA_34_14 = 1;
  ASSERT_TRUE(t.FORFAIT.put());
  chargeLine(101, 3, "300.00", "F", "DP");
  line(201, 2, "21.10", true);
  payment("100", false);
  // The stay is billed to a client other than the guest, which lets the two parts be told apart by
  // their addressee.
  t.RESA.rec.NUM_CLIENT_FACT = 500;
  t.RESA.rec.NOM_CLIENT_FACT = "MARTIN";
  t.RESA.rec.REF_FACTURE = "FAH26-7";
  // Kept for the comparison at the end: unlike PREPARE_FACTURE, which stores totals and title in
  // the stay, invoiceSheet must leave the record byte for byte as it was.
  const auto before = t.RESA.rec;

  const InvoiceSheet base = invoiceSheet(t, {.part = InvoicePart::Base, .print = {.title = "M."}});
  EXPECT_EQ(base.reference, "FAH26-7");
  EXPECT_EQ(base.addressee.name, "MARTIN");
  EXPECT_EQ(base.due, dec("300.00"));
  EXPECT_EQ(base.received, dec("100.00"));
  EXPECT_EQ(base.balance, dec("200.00"));
  // Only codes that carry an amount are listed, in code order, so code 3 has no entry although its
  // rate exists.
  ASSERT_EQ(base.vat.size(), 2u);
  // 225.00 at 10 % and 75.00 at 5.5 %.
  EXPECT_EQ(base.vat[0].code, 1u);
  EXPECT_EQ(base.vat[0].vat, dec("3.91"));
  EXPECT_EQ(base.vat[0].base, dec("71.09"));
  EXPECT_EQ(base.vat[1].vat, dec("20.45"));
  EXPECT_EQ(base.vat[1].base, dec("204.55"));

  const InvoiceSheet extras = invoiceSheet(t, {.part = InvoicePart::Extras});
  EXPECT_EQ(extras.due, dec("21.10"));
  EXPECT_EQ(extras.addressee.name, t.RESA.rec.NOM_CLIENT.str());  // the guest pays the extras
  // The print changed nothing of the stay.
  EXPECT_EQ(std::memcmp(&before, &t.RESA.rec, sizeof before), 0);
  EXPECT_EQ(records().size(), 2u);
}

// All three calls succeed, but the first, with the setting at 0, adds no row. That is why two rows
// are expected and not three.
TEST_F(Invoice, DrawerCommandWhenTheSettingsAskForIt) {
  t.HOTEL.rec.T_CAISSE = 0;
  EXPECT_TRUE(COMMANDE_TIROIR(t));
  t.HOTEL.rec.T_CAISSE = 1;
  EXPECT_TRUE(COMMANDE_TIROIR(t));
  EXPECT_TRUE(COMMANDE_TIROIR(t));  // added beside the rows still waiting
  ASSERT_TRUE(t.OCXCMD.open());
  EXPECT_EQ(t.OCXCMD.records(), 2);
  t.OCXCMD.setStart(-1);
  ASSERT_TRUE(t.OCXCMD.next());
  EXPECT_EQ(t.OCXCMD.rec.FONCTION.str(), "OUVRE TIROIR");
}

// Report and preview are chosen independently. An IMPRESSION_FACTURE of 0 gives factureA4, while 1
// and 2 both give facture12A4; only a PREVIEW_FACTURE of exactly 1 turns the preview on, so 2
// leaves it off.
TEST(InvoiceFormTest, SettingsChooseTheReport) {
  struct Case {
    uint8_t impression, preview;
    const char* report;
    bool withPreview;
  };
  for (const Case& c : std::vector<Case>{{0, 1, "factureA4", true},
                                         {1, 0, "facture12A4", false},
                                         {2, 1, "facture12A4", true},
                                         {0, 2, "factureA4", false}}) {
    data::HotelRecord h{};
    h.IMPRESSION_FACTURE = c.impression;
    h.PREVIEW_FACTURE = c.preview;
    EXPECT_EQ(invoiceForm(h).reportName(), c.report);
    EXPECT_EQ(invoiceForm(h).preview, c.withPreview);
  }
}

// ---- The counter

class InvoiceCounter : public StayFixture {
 protected:
  InvoiceCounter() {
    // EXPECT and not ASSERT, because the fatal form returns from the function and cannot be used
    // in a constructor.
    EXPECT_TRUE(t.HOTEL2.open());
    t.HOTEL2.clearBuffer();
    t.HOTEL2.rec.NUM_BASE = 0;
    t.HOTEL2.rec.SERVEUR = "smtp.hotel.test";
    EXPECT_TRUE(t.HOTEL2.add());
  }
  // Loads the settings again before answering, so the tests check the counter in the table and not
  // a value left in the buffer.
  int32_t storedCounter() {
    EXPECT_TRUE(data::loadSettings(t.HOTEL2));
    return t.HOTEL2.rec.NUM_BASE;
  }
};

// The stored counter is the next number to give. A counter of 0 gives 1 and stores 2, and the copy
// in HOTEL follows. The second call finds a reference on the stay, keeps it and uses up no number.
TEST_F(InvoiceCounter, FirstInvoiceEndsInOneAndAReferenceIsKept) {
  setToday(day(2026, 6, 13));
  stay(day(2026, 6, 10), 3, 2);
  t.HOTEL.rec.NUM_BASE = 40;  // the card's older copy: not what the counter is taken from
  ASSERT_TRUE(REFERENCE_FACTURE(t));
  EXPECT_EQ(t.RESA.rec.REF_FACTURE.str(), "FAH26-1");
  EXPECT_EQ(storedCounter(), 2);
  EXPECT_EQ(t.HOTEL.rec.NUM_BASE, 2);
  ASSERT_TRUE(REFERENCE_FACTURE(t));
  EXPECT_EQ(t.RESA.rec.REF_FACTURE.str(), "FAH26-1");
  EXPECT_EQ(storedCounter(), 2);
  EXPECT_EQ(t.HOTEL2.rec.SERVEUR.str(), "smtp.hotel.test");  // the other settings as they were
}

// Past 9999 the stays keep their whole references; at the largest counter none is given, so
// that no reference comes round again.
TEST_F(InvoiceCounter, ReferencesPast9999StayWholeAndTheLastCounterIsRefused) {
  setToday(day(2026, 6, 13));
  stay(day(2026, 6, 10), 3, 2);
  t.HOTEL2.rec.NUM_BASE = 12345;
  ASSERT_TRUE(t.HOTEL2.put());
  ASSERT_TRUE(REFERENCE_FACTURE(t));
  EXPECT_EQ(t.RESA.rec.REF_FACTURE.str(), "FAH26-12345");
  // A blank reference is what makes the next call draw a new number; otherwise the stay would keep
  // 12345.
  t.RESA.rec.REF_FACTURE = "";
  ASSERT_TRUE(REFERENCE_FACTURE(t));
  EXPECT_EQ(t.RESA.rec.REF_FACTURE.str(), "FAH26-12346");

  ASSERT_TRUE(data::loadSettings(t.HOTEL2));
  // The largest 32-bit value has no successor to store, so the call must fail with both the stay's
  // reference and the counter left alone.
  t.HOTEL2.rec.NUM_BASE = 2147483647;
  ASSERT_TRUE(t.HOTEL2.put());
  t.RESA.rec.REF_FACTURE = "";
  EXPECT_FALSE(REFERENCE_FACTURE(t));
  EXPECT_EQ(t.RESA.rec.REF_FACTURE.str(), "");
  EXPECT_EQ(storedCounter(), 2147483647);
}

// Two processes draw 100 references each from the same settings row, and each writes its own to a
// file for the parent to compare. The counter starts at 0, so together they must use exactly 1 to
// 200.
TEST_F(InvoiceCounter, TwoWorkstationsNeverShareAReference) {
  setToday(day(2026, 6, 13));
  // Closed before the fork so that the children do not inherit an open handle on the contested
  // table; each opens its own through Station.
  t.HOTEL2.close();
  const int perStation = 100;
  std::vector<pid_t> pids;
  for (int s = 0; s < 2; ++s) {
    pid_t pid = fork();
    if (pid == 0) {
      Station other(*this);
      data::Tables& station = other.t;
      std::ofstream out(dir_ / ("refs" + std::to_string(s)));
      for (int i = 0; i < perStation; ++i) {
        station.RESA.rec.REF_FACTURE = "";
        // _exit skips destructors and exit handlers, so the child does not tear down the fixture
        // it copied from the parent. Status 2 tells the parent that a reference was refused.
        if (!REFERENCE_FACTURE(station)) _exit(2);
        out << station.RESA.rec.REF_FACTURE.str() << "\n";
      }
      // Needed because _exit would not run the stream's destructor, and lines still buffered would
      // be lost.
      out.close();
      _exit(0);
    }
    pids.push_back(pid);
  }
  // Both children must have ended normally before their files and the counter are read.
  for (pid_t pid : pids) {
    int status = 0;
    waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }
  // A set drops repeats, so a size of 200 proves that no reference was given twice.
  std::set<std::string> refs;
  for (int s = 0; s < 2; ++s) {
    std::ifstream in(dir_ / ("refs" + std::to_string(s)));
    for (std::string r; std::getline(in, r);) refs.insert(r);
  }
  EXPECT_EQ(refs.size(), 2u * perStation);
  // With 200 distinct references, the presence of the first and the last agrees with a counter
  // that moved one step per call and ends at 201.
  EXPECT_TRUE(refs.count("FAH26-1") && refs.count("FAH26-200"));
  EXPECT_TRUE(t.HOTEL2.open());
  EXPECT_EQ(storedCounter(), 2 * perStation + 1);
  EXPECT_EQ(t.HOTEL2.rec.SERVEUR.str(), "smtp.hotel.test");  // no other setting changed
}

}  // namespace
