// The list prints, the deposit prints and the group detail, reached as the receptionist does:
// the application started on a data folder, the lists opened from the planning's buttons.

#include <gtest/gtest.h>
#include <unistd.h>

#include <QGuiApplication>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <filesystem>

#include "app/application.h"
#include "lists/invoicing/invoicing_hotel.h"
#include "lists/reservation_list/list_hotel.h"
#include "platform/report/qt/qt_report.h"
#include "platform/ui/headless/headless.h"

namespace fs = std::filesystem;
using invoicing_test::day;
using invoicing_test::dec;

namespace {

// Keeps a copy of each document in the order it is shown, so a test can match the nth print with
// the nth button pressed.
struct Keeping : platform::report::Viewer {
  std::vector<platform::report::Document> shown;
  void show(platform::ui::Runtime&, const platform::report::Document& doc) override { shown.push_back(doc); }
};

// The reservation list's hotel on disk (15 June 2026), with deposits asked on three stays.
struct PrintsRun {
  // The process number in the name keeps two test runs going at once from sharing, or deleting,
  // each other's data.
  fs::path dir = fs::temp_directory_path() / ("list_prints_" + std::to_string(getpid()));
  // Declared before the backend, which takes its address. The day is fixed at 15 June, so which
  // deposits are past due doesn't depend on when the test runs.
  platform::core::FixedClock clock{day(2026, 6, 15), platform::core::timeValue(9, 0)};
  platform::ui::headless::HeadlessBackend backend{&clock};
  platform::system::FixedDesktop desktop{1280, 1024, true};
  Keeping viewer;
  PrintsRun() {
    {
      // This hotel lives only inside the block: it is destroyed once the stays are written, before
      // run() starts an application on the same folder.
      invoicing_test::InvoicingHotel h(dir, true);
      h.reference();
      list_test::addListStays(h);
      auto& r = h.t().RESA;
      // Stays 4 and 6 still await their deposit and stay 12 has received it. Stay 6 is cancelled,
      // so the print of awaited deposits must leave it out.
      for (auto [n, amount, received] : {std::tuple{4u, "80", 0}, std::tuple{6u, "30", 0}, std::tuple{12u, "45.5", 1}}) {
        r.clearBuffer();
        r.rec.NUM_RESA = n;
        EXPECT_TRUE(r.get(r.KeyNUM_RESA));
        r.rec.MONTANT_ARRHES = dec(amount);
        r.rec.ARRHES_RECU = static_cast<uint8_t>(received);
        // Five days before the fixed today, so an unreceived deposit counts as past due.
        r.rec.DATE_LIMITE_ARRHES = day(2026, 6, 10);
        r.rec.NB_ADULTES = 2;
        // addListStays booked stay 12 on 13 May (1 May + 12 days). The received deposits are
        // chosen by booking date, so it is moved into June to be listed.
        if (received) r.rec.DATE_RESA = day(2026, 6, 1);
        EXPECT_TRUE(r.put());
      }
    }
    setenv("HOTEL_OWNER_PASSWORD", "invoicing tests owner", 1);
  }
  ~PrintsRun() { fs::remove_all(dir); }
  // Appended to the scripts, which must therefore end with the planning as the current window; it
  // leaves through the confirmation.
  static constexpr const char* kQuit = "window Planning1280\npress BUTTON13\nwindow CONFIRMER\npress Continuer\n";
  int start(const std::string& script) {
    return run([&](app::Application&) { backend.script(script + kQuit); });
  }
  // The callback queues the script after the application is built and before its loop starts. The
  // options hold pointers to this object's members, which outlive the local application. Returns
  // the application's exit code.
  int run(const std::function<void(app::Application&)>& scripts) {
    app::StartOptions o;
    o.folder = dir.string();
    o.backend = &backend;
    o.desktop = &desktop;
    o.clock = &clock;
    o.kdfCost = 0;
    o.viewer = &viewer;
    // Does nothing, so a test never launches an outside program.
    o.startProgram = [](const std::string&, const std::string&) {};
    app::Application a(o);
    scripts(a);
    return a.run();
  }
  // A missing document gives an empty text, so the expectation fails instead of reading past the
  // end.
  std::string text(size_t i) const { return i < viewer.shown.size() ? platform::report::toText(viewer.shown[i]) : ""; }
};

// A plain substring search: "CLIENT 1" would also match "CLIENT 13", hence the trailing space in
// some of the names looked for.
bool has(const std::string& text, const char* what) { return text.find(what) != std::string::npos; }

}  // namespace

// Every print button of the reservation list and of the deposits list prints its tab, with the
// dates it used in its heading; a print with nothing to list says so and shows nothing. The
// pages are kept as PDF and PNG in the test output.
TEST(ListPrints, EveryPrintButtonOfBothListsPrintsItsTab) {
  int argc = 1;
  static char name[] = "list_reports_window_test";
  static char* argv[] = {name, nullptr};
  // Must come before the QGuiApplication, which picks its platform plugin when constructed. A
  // value already set is kept.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  static QGuiApplication* qt = new QGuiApplication(argc, argv);
  (void)qt;
  PrintsRun r;
  // The order of the presses is the order of the documents checked below. On TAB9, BUTTON8:9 comes
  // before BUTTON8:8, so the open folios precede the occupied stays. No client has been chosen for
  // TAB10, so its print gives only the message and adds no document: 12 presses here give 11
  // documents, and the deposits add 3.
  const int code = r.start(R"(
window Planning1280
press BUTTON14:6
window LISTE_DES_RESA
expect LOCAL_DATE_DEBUT 01/06/2026
press BUTTON8
tab TAB2
press BUTTON8:2
tab TAB3
press BUTTON8:3
tab TAB4
press BUTTON8:4
tab TAB6
press BUTTON8:5
tab TAB7
press BUTTON8:6
tab TAB8
press BUTTON8:7
tab TAB9
press BUTTON8:9
press BUTTON8:8
tab TAB10
press BUTTON8:11
message OK "no records"
tab TAB12
press BUTTON8:12
tab TAB13
press BUTTON8:13
tab TAB1
press BUTTON1
window Planning1280
press BUTTON14:5
window LISTE_DES_ARRHES
press BUTTON8
tab TAB2
press BUTTON8:2
tab TAB3
press BUTTON8:3
press BUTTON4
)");
  EXPECT_EQ(code, 0);
  EXPECT_TRUE(r.backend.done());
  // Row i describes the ith document shown; a new print in the script needs its row at the same
  // place.
  const struct {
    const char* file;
    std::vector<const char*> shows, hides;
  } prints[] = {
      {"generale", {"Liste générale des réservations du :", "01/06/2026", "Au :", "15/06/2026", "CLIENT 13", "Page 1"}, {"CLIENT 9 "}},
      {"groupe", {"Liste des réservations de groupe du :", "CLIENT 2", "CLIENT 12", "CLIENT 13"}, {"CLIENT 3 "}},
      {"principales", {"Liste des réservations principales du :", "CLIENT 11"}, {"CLIENT 3 "}},
      {"facturees", {"Liste des réservations facturées du :", "CLIENT 1 ", "CLIENT 10", "CLIENT 11"}, {"CLIENT 2 "}},
      {"annulees", {"Liste des réservations annulées du :", "CLIENT 6"}, {"CLIENT 5"}},
      {"arrivees", {"Liste des arrivées et départs du :", "15/06/2026", "CLIENT 4"}, {"Au :"}},
      {"departs", {"Liste des départs du :", "CLIENT 5"}, {"CLIENT 4"}},
      {"notes-en-cours", {"Liste des notes en cours du :", "Montant dû", "Total :", "CLIENT 5"}, {"CLIENT 4"}},
      {"occupees", {"Liste des réservations occupées du :", "CLIENT 5"}, {"Total :"}},
      {"date-depassee", {"Liste des réservations date dépassée", "CLIENT 7", "CLIENT 8"}, {"Au :", "CLIENT 4"}},
      {"debiteurs", {"Liste des réservations débiteur du :", "01/06/2026", "CLIENT 1 "}, {"CLIENT 10"}},
      {"arrhes-non-recues", {"Liste des arrhes non reçu le :", "CLIENT 4", "80.00"}, {"CLIENT 6", "CLIENT 12"}},
      {"arrhes-depassees", {"Liste des arrhes dépassés le :", "CLIENT 4", "10/06/2026"}, {"CLIENT 12"}},
      {"arrhes-recues", {"Liste des arrhes reçus depuis le :", "à la date du :", "CLIENT 12", "45.50"}, {"CLIENT 4"}},
  };
  // Stops here on a wrong count, since the loop would otherwise pair rows with the wrong documents
  // or index past the last one.
  ASSERT_EQ(r.viewer.shown.size(), std::size(prints));
  const auto out = fs::path(HOTEL_BINARY_DIR) / "test-output" / "list-prints";
  fs::create_directories(out);
  // The PNG copies are optional: without pdftoppm on the machine only the PDFs are written.
  const bool png = std::system("command -v pdftoppm >/dev/null") == 0;
  for (size_t i = 0; i < std::size(prints); ++i) {
    const std::string text = r.text(i);
    for (const char* want : prints[i].shows) EXPECT_TRUE(has(text, want)) << prints[i].file << ": " << want << "\n" << text;
    // The underscore is needed because "not" is an operator in C++.
    for (const char* not_ : prints[i].hides) EXPECT_FALSE(has(text, not_)) << prints[i].file << ": " << not_ << "\n" << text;
    const auto pdf = out / (std::string(prints[i].file) + ".pdf");
    ASSERT_TRUE(platform::report::qt::writePdf(r.viewer.shown[i], pdf.string()));
    if (png) {
      // pdftoppm adds ".png" to the output name itself, and -singlefile keeps the page number out
      // of it. The quotes hold a path with spaces together.
      EXPECT_EQ(std::system(("pdftoppm -r 50 -png -singlefile '" + pdf.string() + "' '" +
                             (out / prints[i].file).string() + "'").c_str()),
                0);
    }
  }
}

// The debtors' print runs as a job, reading through buffers of its own: run while a card is
// open on a stay, it prints the debtors and leaves the card's record as it was.
TEST(ListPrints, TheDebtorsJobLeavesTheOpenCardsRecordAlone) {
  PrintsRun r;
  bool unchanged = false;
  const int code = r.run([&](app::Application& a) {
    r.backend.script(R"(
window Planning1280
press BUTTON14:6
window LISTE_DES_RESA
tab TAB14
choose LIST 5
press BUTTON3:3
window FICHE_RESA
expect caption "RESERVATION N° 5 *** PRINCIPALE 17- ***"
)");
    // Runs between the two scripts, while the card of stay 5 (room 12 + 5 = 17) is still open.
    r.backend.then([&](platform::ui::Window&) {
      // A copy, not a reference: it must keep the values from before the job.
      const data::ResaRecord before = a.tables().RESA.rec;
      const long long position = a.tables().RESA.position();
      a.context().start("IMPRIME_LISTE_RESA_DEBITEUR", [&] { a.context().call("IMPRIME_LISTE_RESA_DEBITEUR"); });
      a.context().runJobs();
      // The position is compared as well as the bytes, because a job could move the table's place
      // and still leave the same record in the buffer.
      unchanged = std::memcmp(&before, &a.tables().RESA.rec, sizeof before) == 0 &&
                  position == a.tables().RESA.position();
    });
    // The card is closed first, then the list, to get back to the planning where kQuit begins.
    r.backend.script(std::string("close\nwindow LISTE_DES_RESA\npress BUTTON1\n") + PrintsRun::kQuit);
  });
  EXPECT_EQ(code, 0) << r.backend.log().back();
  EXPECT_TRUE(r.backend.done());
  EXPECT_TRUE(unchanged);
  ASSERT_EQ(r.viewer.shown.size(), 1u);
  EXPECT_TRUE(has(r.text(0), "Liste des réservations débiteur du :"));
  EXPECT_TRUE(has(r.text(0), "CLIENT 1 "));
}

// The group detail of a principal lists its members and opens one in the card; an empty list
// or a row without a group does nothing.
TEST(ListPrints, TheGroupDetailOpensAMembersCard) {
  PrintsRun r;
  // Stay 3 is the only member of principal 2, so row 1 of the detail must open it, in room 12 + 3
  // = 15. Closing the card returns to the detail, not to the list.
  const int code = r.start(R"(
window Planning1280
press BUTTON14:6
window LISTE_DES_RESA
tab TAB2
choose LIST 2
press BUTTON5
window LISTE_DES_RESA_GROUPE
expect caption "DETAIL DU GROUPE"
choose LIST 1
press BUTTON1
window FICHE_RESA
expect caption "RESERVATION N° 3 *** MEMBRE DU GROUPE N° 2 *** 15- ***"
close
window LISTE_DES_RESA_GROUPE
press BUTTON2
window LISTE_DES_RESA
press BUTTON1
)");
  EXPECT_EQ(code, 0) << r.backend.log().back();
  // The exit code alone wouldn't show that every scripted step was reached.
  EXPECT_TRUE(r.backend.done());
}
