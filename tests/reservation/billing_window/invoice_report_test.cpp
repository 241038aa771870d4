// The invoice as the system prints it: its text and boxes, and a real PDF of it turned into
// pictures in the test output (build/.../test-output/invoice/).

#include "reservation/billing_window/invoice_report.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QPrintPreviewDialog>
#include <QTimer>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "dialogs/dialog_fixture.h"
#include "platform/report/qt/qt_report.h"
#include "reservation/pricing/stay_fixture.h"

namespace {

using namespace reservation::billing;
using platform::core::Decimal;

// The parse result is dereferenced unchecked, so pass literals that are valid decimals.
Decimal dec(const char* s) { return *Decimal::parse(s); }

InvoiceSheet sheet(int lines) {
  InvoiceSheet s;
  s.hotel = "HOTEL DES TILLEULS";
  s.company = "SARL LES TILLEULS";
  s.hotelAddress = "12 rue de l'Église";
  s.hotelTown = "74000 ANNECY";
  s.phone = "04 50 00 00 00";
  s.siret = "123 456 789 00012";
  s.ape = "551A";
  s.client = 500;
  s.title = "M.";
  // Name and address parts by position, with blanks where a part is absent. The document joins
  // some of them: the tests look for "M. MARTIN" (title and name) and "69002 LYON" (postcode and
  // town).
  s.addressee = {"MARTIN", "", "3 place Bellecour", "", "69002", "LYON", "FRANCE"};
  s.reference = "FAH26-7";
  s.date = platform::core::dayNumber(2026, 6, 13);
  s.reservation = 42;
  s.room = 12;
  s.arrival = platform::core::dayNumber(2026, 6, 10);
  s.departure = s.date;
  s.nights = 3;
  s.adults = 2;
  for (int i = 0; i < lines; ++i) s.lines.push_back({s.arrival, "DEMI-PENSION", 3, dec("300.00"), 0, false});
  // The payment is a line like the charges, but with a negative amount and its last flag set. It
  // comes after the charges, so the sheet holds lines + 1 entries.
  s.lines.push_back({s.date, "CARTE BANCAIRE", 0, dec("-100.00"), 0, true});
  s.vat = {{1, dec("5.5"), dec("71.09"), dec("3.91")}, {2, dec("10"), dec("204.55"), dec("20.45")}};
  s.due = dec("300.00") * Decimal(lines);
  s.received = dec("100.00");
  s.balance = s.due - s.received;
  return s;
}

// Thousands are grouped with a space, the decimal mark is a comma and two decimals are shown:
// 1234.5 gains a zero, 1234567.891 loses its third decimal, and 0.05 keeps its leading zero.
TEST(InvoiceReport, AmountsAsPrinted) {
  EXPECT_EQ(printedAmount(dec("1234.5")), "1 234,50");
  EXPECT_EQ(printedAmount(dec("-100")), "-100,00");
  EXPECT_EQ(printedAmount(dec("0.05")), "0,05");
  EXPECT_EQ(printedAmount(dec("1234567.891")), "1 234 567,89");
}

TEST(InvoiceReport, ShowsTheReferenceTheVatAndTheTotals) {
  // The first option picks the half-page format, the second asks for the preview. Both formats
  // must carry the same texts, so one body serves the two.
  for (bool half : {false, true}) {
    SCOPED_TRACE(half ? "facture12A4" : "factureA4");
    const auto doc = invoiceDocument(sheet(1), {half, false});
    ASSERT_EQ(doc.pages.size(), 1u);
    // Heights are in millimetres: A4 is 297 high, and the half sheet is 297 / 2 = 148.5.
    EXPECT_DOUBLE_EQ(doc.height, half ? 148.5 : 297);
    const std::string text = platform::report::toText(doc);
    // "200,00" is the balance, 300.00 due less 100.00 received. The VAT figures come straight from
    // the sheet's rows, with the point turned into a comma.
    for (const char* want : {"FACTURE N° FAH26-7", "M. MARTIN", "69002 LYON", "Chambre 12", "DEMI-PENSION",
                             "300,00", "CARTE BANCAIRE", "-100,00", "204,55", "20,45", "3,91", "Reste dû",
                             "200,00", "SIRET 123 456 789 00012", "APE 551A"})
      EXPECT_NE(text.find(want), std::string::npos) << want << "\n" << text;
    // Every item lies on its page.
    for (const auto& it : doc.pages[0].items) {
      EXPECT_GE(it.x, 0);
      // The 0.01 margin absorbs floating-point rounding in boxes that end exactly on the page
      // edge.
      EXPECT_LE(it.x + it.w, doc.width + 0.01) << it.text;
      EXPECT_LE(it.y + it.h, doc.height + 0.01) << it.text;
    }
  }
}

TEST(InvoiceReport, LongInvoicesRunOverPages) {
  // 70 charges and the payment are more than one A4 page can list, which forces the page break.
  // The total is 70 x 300.00 = 21 000,00.
  const auto doc = invoiceDocument(sheet(70), {false, false});
  ASSERT_GE(doc.pages.size(), 2u);
  const std::string text = platform::report::toText(doc);
  EXPECT_NE(text.find("21 000,00"), std::string::npos);  // the total once, on the last page
  // Item positions are relative to their own page, so the same height limit holds on the later
  // pages too. A y that kept growing across the break would fail here.
  for (const auto& page : doc.pages)
    for (const auto& it : page.items) EXPECT_LE(it.y + it.h, doc.height + 0.01) << it.text;
}

// A printer without a device: it answers as told in the constructor and counts its calls, so a
// test can tell "not asked" from "asked and failed".
class RecordingPrinter : public platform::report::Printer {
 public:
  explicit RecordingPrinter(bool ok) : ok_(ok) {}
  // The comma operator counts the call first and then returns the fixed answer, so failed prints
  // are counted as well.
  bool print(const platform::report::Document&) override { return ++calls, ok_; }
  int calls = 0;

 private:
  bool ok_;
};

// With no preview asked, the outcome follows the printer's answer: false gives Failed, true gives
// Printed. Having no printer at all also gives Failed.
TEST(InvoiceReport, APrinterThatFailsIsReported) {
  platform::ui::Runtime* rt = nullptr;  // no preview asked: the window runtime is not needed
  RecordingPrinter broken(false), fine(true);
  EXPECT_EQ(printInvoice(rt, sheet(1), {false, false}, nullptr, &broken), PrintOutcome::Failed);
  EXPECT_EQ(printInvoice(rt, sheet(1), {false, false}, nullptr, &fine), PrintOutcome::Printed);
  EXPECT_EQ(printInvoice(rt, sheet(1), {false, false}, nullptr, nullptr), PrintOutcome::Failed);
}

TEST(InvoiceReport, PdfPagesInTheTestOutput) {
  int argc = 1;
  static char name[] = "invoice_report_test";
  static char* argv[] = {name, nullptr};
  // Qt picks its platform plugin when the application is constructed, so this must come before it.
  // A value already set in the environment wins, which lets a developer run the test on a real
  // display.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  // Qt allows one application object per process. An existing one is reused and `app` stays null;
  // otherwise the new one is kept for the rest of the run, for the other tests to find.
  static QApplication* app = QApplication::instance() ? nullptr : new QApplication(argc, argv);
  (void)app;
  const auto dir = std::filesystem::path(HOTEL_BINARY_DIR) / "test-output" / "invoice";
  std::filesystem::create_directories(dir);
  const auto pdf = dir / "facture-a4.pdf";
  // The two PDFs are written before the check for the poppler tools, so they are in the output
  // even when the rest is skipped.
  ASSERT_TRUE(platform::report::qt::writePdf(invoiceDocument(sheet(2), {false, false}), pdf.string()));
  ASSERT_TRUE(platform::report::qt::writePdf(invoiceDocument(sheet(2), {true, false}),
                                             (dir / "facture-demi-a4.pdf").string()));
  if (std::system("command -v pdftotext >/dev/null && command -v pdftoppm >/dev/null") != 0)
    GTEST_SKIP() << "poppler-utils missing";
  const auto txt = dir / "facture-a4.txt";
  // -layout keeps the columns of the page in the text. The quotes let the shell accept a build
  // path with spaces.
  ASSERT_EQ(std::system(("pdftotext -layout '" + pdf.string() + "' '" + txt.string() + "'").c_str()), 0);
  std::stringstream text;
  text << std::ifstream(txt).rdbuf();
  // sheet(2) is due 2 x 300.00 = 600,00 and leaves 500,00 after the payment.
  for (const char* want : {"FAH26-7", "600,00", "500,00", "20,45", "204,55"})
    EXPECT_NE(text.str().find(want), std::string::npos) << want << "\n" << text.str();
  ASSERT_EQ(std::system(("pdftoppm -r 60 -png '" + pdf.string() + "' '" + (dir / "facture-a4").string() + "'")
                            .c_str()),
            0);
  // pdftoppm appends the page number to the name it is given, hence the "-1" for the first page.
  EXPECT_TRUE(std::filesystem::exists(dir / "facture-a4-1.png"));
}

// The settings asking for the preview: the invoice opens in Qt's print preview first.
TEST(InvoiceReport, PreviewFirstWhenTheSettingsAskForIt) {
  int argc = 1;
  static char name[] = "invoice_report_test";
  static char* argv[] = {name, nullptr};
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  static QApplication* app = QApplication::instance() ? nullptr : new QApplication(argc, argv);
  (void)app;
  dialogtest::DialogFixture d;
  platform::report::qt::QtPreviewViewer preview;
  RecordingPrinter printer(true);
  std::string title;
  // The preview is modal and printInvoice does not return until it closes, so the dialog must be
  // handled from inside its event loop. The timer is therefore armed before the call. It copies
  // the title out, then rejects the dialog to let the call return.
  QTimer::singleShot(100, [&] {
    if (auto* dlg = qobject_cast<QPrintPreviewDialog*>(QApplication::activeModalWidget())) {
      title = dlg->windowTitle().toStdString();
      dlg->reject();
    }
  });
  EXPECT_EQ(printInvoice(&d.ctx, sheet(2), {false, true}, &preview, &printer), PrintOutcome::Previewed);
  EXPECT_EQ(title, "Facture FAH26-7");
  // Opening the preview replaces the direct print: the printer passed along must stay untouched.
  EXPECT_EQ(printer.calls, 0);
}

// A stay with a split package and extras, printed as its two invoices: PDF pages turned into
// pictures in the test output, the reference, the totals and the VAT lines read back.
class StayInvoice : public pricing_test::StayFixture {};

// The 300.00 package is split by the hotel's shares: 25 % is 75.00 at 5.5 %, or 71.09 + 3.91, and
// 75 % is 225.00 at 10 %, or 204.55 + 20.45. The extra of 21.10 at 5.5 % is 20.00 + 1.10 and
// belongs on the second invoice.
TEST_F(StayInvoice, SplitPackageAndExtrasAsPdfPages) {
  int argc = 1;
  static char name[] = "invoice_report_test";
  static char* argv[] = {name, nullptr};
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  static QApplication* app = QApplication::instance() ? nullptr : new QApplication(argc, argv);
  (void)app;
  hotel();
  for (auto [code, rate] : {std::pair{1, "5.5"}, {2, "10"}}) {
    t.TVA.clearBuffer();
    t.TVA.rec.C_TVA = Decimal(code);
    t.TVA.rec.TAUX = dec(rate);
    ASSERT_TRUE(t.TVA.add());
  }
  // The record is found by its key and read whole before the change, so put() writes its other
  // fields back as they were.
  t.ARTICLES.rec.CODE = 201;
  ASSERT_TRUE(t.ARTICLES.get(t.ARTICLES.KEYCODE));
  t.ARTICLES.rec.C_TVA = Decimal(1);
  t.ARTICLES.rec.TAUX_TVA = dec("5.5");
  ASSERT_TRUE(t.ARTICLES.put());
  t.HOTEL.rec.CODE_TVA_34 = 2;
  t.HOTEL.rec.PCENT_TVA_34 = dec("0.75");
  t.HOTEL.rec.CODE_TVA_14 = 1;
  t.HOTEL.rec.PCENT_TVA_14 = dec("0.25");
  t.FORFAIT.rec.CODE_FORFAIT = "DP";
  ASSERT_TRUE(t.FORFAIT.get(t.FORFAIT.KeyCODE));
  t.FORFAIT.rec.TVA_34_14 = 1;
  ASSERT_TRUE(t.FORFAIT.put());
  stay(pricing_test::day(2026, 6, 10), 3, 3);
  t.RESA.rec.NUM_CLIENT_FACT = 500;
  t.RESA.rec.NOM_CLIENT_FACT = "MARTIN";
  t.RESA.rec.REF_FACTURE = "FAH26-9";
  storeResa();
  chargeLine(101, 3, "300.00", "F", "DP");
  chargeLine(201, 2, "21.10");
  // chargeLine leaves the line it added as the current record, so this marks the 21.10 charge as
  // an extra and not the package line.
  t.PRESTATIONS2.rec.EXTRA = 1;
  ASSERT_TRUE(t.PRESTATIONS2.put());
  const auto dir = std::filesystem::path(HOTEL_BINARY_DIR) / "test-output" / "invoice";
  std::filesystem::create_directories(dir);
  struct Want {
    InvoicePart part;
    const char* file;
    std::vector<const char*> texts;
  };
  const std::vector<Want> wants = {
      {InvoicePart::Base,
       "sejour-base",
       {"FACTURE N° FAH26-9", "300,00", "71,09", "3,91", "204,55", "20,45"}},
      {InvoicePart::Extras, "sejour-extras", {"FACTURE (EXTRAS) N° FAH26-9", "21,10", "20,00", "1,10"}},
  };
  if (std::system("command -v pdftotext >/dev/null && command -v pdftoppm >/dev/null") != 0)
    GTEST_SKIP() << "poppler-utils missing";
  for (const Want& w : wants) {
    // A fresh set of options per invoice: the part is what tells the two sheets of the same stay
    // apart.
    SheetOptions o;
    o.part = w.part;
    const InvoiceSheet sheet = invoiceSheet(t, o);
    const auto pdf = dir / (std::string(w.file) + ".pdf");
    ASSERT_TRUE(platform::report::qt::writePdf(invoiceDocument(sheet, {false, false}), pdf.string()));
    const auto txt = dir / (std::string(w.file) + ".txt");
    ASSERT_EQ(std::system(("pdftotext -layout '" + pdf.string() + "' '" + txt.string() + "'").c_str()), 0);
    std::stringstream text;
    text << std::ifstream(txt).rdbuf();
    for (const char* want : w.texts)
      EXPECT_NE(text.str().find(want), std::string::npos) << want << "\n" << text.str();
    ASSERT_EQ(std::system(
                  ("pdftoppm -r 60 -png '" + pdf.string() + "' '" + (dir / w.file).string() + "'").c_str()),
              0);
    EXPECT_TRUE(std::filesystem::exists(dir / (std::string(w.file) + "-1.png")));
  }
}

}  // namespace
