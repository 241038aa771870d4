// The statistics of the reservation list, walked as a user does: the application started on a
// folder holding the small hotel's December, the list opened from the planning, the month
// typed in, and each button pressed; every report checked against the figures worked out by
// hand (tests/lists/statistics) and, with Qt, kept as a PDF file and its PNG pages in
// build/.../test-output/statistics/.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <map>
#include <regex>
#include <sstream>

#include "app/application.h"
#include "lists/statistics/stats_hotel.h"
#include "platform/report/preview.h"
#include "platform/ui/headless/headless.h"

#ifdef HOTEL_STATISTICS_PDF
#include <QGuiApplication>

#include "platform/report/qt/qt_report.h"
#endif

namespace fs = std::filesystem;
using namespace stats_test;

namespace {

struct Keeping : platform::report::Viewer {
  std::vector<platform::report::Document> shown;
  void show(platform::ui::Runtime&, const platform::report::Document& doc) override { shown.push_back(doc); }
};

// The document's texts, one line per height on the page, in page and then x order, each run of
// blanks made one.
std::string flat(const platform::report::Document& doc) {
  std::string out;
  for (const auto& page : doc.pages) {
    std::map<long, std::map<double, std::string>> lines;
    for (const auto& it : page.items)
      if (it.kind == platform::report::Item::Kind::Text && !it.text.empty())
        lines[std::lround(it.y * 10)][it.x] = it.text;
    for (const auto& [y, texts] : lines) {
      std::string line;
      for (const auto& [x, text] : texts) line += text + " ";
      out += std::regex_replace(line, std::regex(" +"), " ") + "\n";
    }
  }
  return out;
}

void keepAsPdf(const platform::report::Document& doc, const std::string& name) {
#ifdef HOTEL_STATISTICS_PDF
  static int argc = 1;
  static char arg0[] = "test_lists_statistics_road";
  static char* argv[] = {arg0, nullptr};
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  static QGuiApplication* app = QGuiApplication::instance() ? nullptr : new QGuiApplication(argc, argv);
  (void)app;
  const auto dir = fs::path(HOTEL_BINARY_DIR) / "test-output" / "statistics";
  fs::create_directories(dir);
  const auto pdf = dir / (name + ".pdf");
  ASSERT_TRUE(platform::report::qt::writePdf(doc, pdf.string())) << pdf;
  if (std::system("command -v pdftoppm >/dev/null") != 0) return;
  ASSERT_EQ(std::system(
                ("pdftoppm -r 60 -png '" + pdf.string() + "' '" + (dir / name).string() + "'").c_str()),
            0);
  EXPECT_TRUE(fs::exists(dir / (name + "-1.png")));
#else
  (void)doc;
  (void)name;
#endif
}

// The application started on a folder holding the small hotel (and what `more` adds), on the
// 21st of December 2026, played by `script`; the reports shown are kept.
struct Road {
  fs::path dir = fs::temp_directory_path() / ("statistics_road_" + std::to_string(getpid()));
  platform::core::FixedClock clock{dec(21), platform::core::timeValue(9, 0)};
  platform::ui::headless::HeadlessBackend backend{&clock};
  platform::system::FixedDesktop desktop{1280, 1024, true};
  Keeping viewer;

  explicit Road(const std::function<void(StatsHotel&)>& more = {}) {
    StatsHotel hotel(dir, true);
    hotel.smallHotel();
    if (more) more(hotel);
  }
  ~Road() { fs::remove_all(dir); }
  int run(const std::string& script) {
    setenv("HOTEL_OWNER_PASSWORD", kOwnerPassword, 1);
    app::StartOptions o;
    o.folder = dir.string();
    o.backend = &backend;
    o.desktop = &desktop;
    o.clock = &clock;
    o.kdfCost = 0;
    o.viewer = &viewer;
    o.startProgram = [](const std::string&, const std::string&) {};
    app::Application a(o);
    backend.script(script);
    return a.run();
  }
};

// The list opened from the planning, the month typed in; the list closed and the planning quit.
const std::string kOpenTheMonth =
    "window Planning1280\n"
    "press BUTTON14:6\n"
    "window LISTE_DES_RESA\n"
    "expect LOCAL_DATE_DEBUT 01/12/2026\n"
    "set LOCAL_DATE_FIN 31/12/2026\n";
const std::string kCloseAndQuit =
    "press BUTTON1\n"
    "window Planning1280\n"
    "press BUTTON13\n"
    "window CONFIRMER\n"
    "press Continuer\n";

}  // namespace

TEST(StatisticsRoad, EachBuildFromTheListsButtonsOnAMonthOfASmallHotel) {
  Road road;
  EXPECT_EQ(road.run(kOpenTheMonth +
                     "press BUTTON26\n"    // by country
                     "press BUTTON20\n"    // by client type
                     "press BUTTON8:10\n"  // the period figures
                     "press BUTTON20:2\n"  // the financial summary
                     "set LOCAL_DATE_DEBUT 05/12/2026\n"
                     "press BUTTON8:14\n" +  // the week from the 5th
                     kCloseAndQuit),
            0);
  auto& backend = road.backend;
  auto& viewer = road.viewer;
  EXPECT_TRUE(backend.done());
  EXPECT_TRUE(backend.messages().empty());
  ASSERT_EQ(viewer.shown.size(), 5u);

  const std::string insee = flat(viewer.shown[0]);
  for (const char* want :
       {"Statistiques INSEE du : 01/12/2026 Au : 31/12/2026", "Continent Pays de résidence Arrivées Nuits",
        "AMERIQUE ETATS-UNIS 1 6", "ASIE JAPON 0 0", "EUROPE FRANCE 5 16", "EUROPE ALLEMAGNE 1 2",
        "\nINCONNU 1 1 \n", "Total : 8 25", "Page 1"})
    EXPECT_NE(insee.find(want), std::string::npos) << want << "\n" << insee;
  EXPECT_LT(insee.find("ALLEMAGNE"), insee.find("INCONNU"));

  const std::string types = flat(viewer.shown[1]);
  for (const char* want :
       {"Statistiques par type de clients du : 01/12/2026 Au : 31/12/2026",
        "Type de clients Arrivées Jours Nuits", "AFFAIRES 1 0 2", "GROUPE 3 1 6", "INDIVIDUEL 4 0 16"})
    EXPECT_NE(types.find(want), std::string::npos) << want << "\n" << types;

  const std::string figures = flat(viewer.shown[2]);
  for (const char* want : {"Statistiques pour la periode du : 01/12/2026 Au : 31/12/2026",
                           "Chambres libres : 150", "Chambres journées : 1", "Chambres nuits : 25",
                           "Total des chambres louées : 26", "Nombre d'adultes : 17", "Nombre d'enfants : 1",
                           "Total nombre de personnes : 18", "% d'occupation des chambres : 17.33 %",
                           "Indice de fréquentation : 0.65", "C.A par chambre et par jour : 125.48"})
    EXPECT_NE(figures.find(want), std::string::npos) << want << "\n" << figures;

  const std::string summary = flat(viewer.shown[3]);
  for (const char* want :
       {"Prestations facturées pour la periode du : 01/12/2026 au : 31/12/2026",
        "DETAIL DES CLIENTS :", "INDIVIDUEL 1 112.50", "AFFAIRES 320.00", "GROUPE 455.00",
        "HEBERGEMENT 1 850.00", "RESTAURATION 70.00", "BAR 42.50", "***** TOTAL TTC : 1 962.50",
        "***** TOTAL N/AF : 15.00", "(sauf arrhes)", "ESPECES 352.50", "CARTE BANCAIRE 1 420.00",
        "CHEQUE 40.00", "DETAIL DES ARRHES :", "ESPECES 100.00", "CARTE BANCAIRE 50.00"})
    EXPECT_NE(summary.find(want), std::string::npos) << want << "\n" << summary;
  // The deposits' cheque line is blank, not 0.00.
  EXPECT_NE(summary.rfind("\nCHEQUE \n"), std::string::npos) << summary;

  const std::string week = flat(viewer.shown[4]);
  for (const char* want :
       {"Disponibilité(s) pour la semaine du 05/12/2026", "CHAMBRES S 5 D 6 L 7 Ma 8 Me 9 J 10 V 11",
        "\n101 \n", "\n102 X X \n", "\n103 X \n", "\nSUITE #104 X X X \n", "\nSUITE #105 X X X \n"})
    EXPECT_NE(week.find(want), std::string::npos) << want << "\n" << week;

  const char* names[] = {"statistiques-insee", "statistiques-type-client", "chiffres-de-la-periode",
                         "recapitulatif-financier", "disponibilites-semaine"};
  for (size_t i = 0; i < 5; ++i) keepAsPdf(viewer.shown[i], names[i]);
}

// A build that is refused says why and prints nothing: the summary of a month whose charges are
// too large for its fields.
TEST(StatisticsRoad, ARefusedBuildSaysWhyAndPrintsNothing) {
  Road road([](StatsHotel& h) {
    for (uint32_t n : {400u, 401u})
      h.addStay({.number = n,
                 .room = 101,
                 .client = 500,
                 .arrival = dec(9),
                 .departure = dec(10),
                 .state = 3,
                 .lines = {{101, "9000000.00"}}});
  });
  EXPECT_EQ(road.run(kOpenTheMonth +
                     "press BUTTON20:2\n"
                     "message OK capacité\n" +
                     kCloseAndQuit),
            0);
  EXPECT_TRUE(road.backend.done());
  EXPECT_TRUE(road.viewer.shown.empty());
}

// A build stopped from its progress window writes nothing and prints nothing; the next one
// prints.
TEST(StatisticsRoad, ABuildCancelledFromItsProgressWindow) {
  Road road;
  EXPECT_EQ(road.run(kOpenTheMonth +
                     "press BUTTON26\n"
                     "window CALCUL_STAT_INSEE\n"
                     "press Cancel\n"
                     "window LISTE_DES_RESA\n"
                     "press BUTTON20\n" +
                     kCloseAndQuit),
            0);
  EXPECT_TRUE(road.backend.done());
  EXPECT_TRUE(road.backend.messages().empty());
  ASSERT_EQ(road.viewer.shown.size(), 1u);
  EXPECT_EQ(road.viewer.shown[0].title, "IMPRIME_STATISTIQUES_TYPE_CLIENT");
  StatsHotel after(road.dir, false);
  after.t().PAYS.setStart(-1);
  ASSERT_TRUE(after.t().PAYS.next());
  EXPECT_EQ(after.t().PAYS.rec.NB_ARRIVE, 77u);  // as the earlier build left it
}
