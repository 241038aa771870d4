// The client form and the rooms list drawn by the Qt backend, kept as pictures in the test
// output (build/.../test-output/settings/). Run under Xvfb (QT_QPA_PLATFORM=xcb) the pictures
// are taken from the screen.

#include <gtest/gtest.h>

#include <QApplication>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QWidget>
#include <filesystem>
#include <iostream>
#include <tuple>
#include <vector>

#include "planning/planning_pictures.h"
#include "platform/ui/qt/qt_backend.h"
#include "settings_harness.h"

namespace settings {
namespace {

using namespace platform::ui;

// Draws the settings windows with the Qt backend and saves each one as a picture, with a few
// checks on size and colour. The shared harness supplies the hotel, the tables and the procedures,
// and the fixture swaps its headless backend for Qt. Instead of a script, each test installs a
// wait hook, which runs when a window waits for input: it takes the picture and then makes the
// click that moves the window on or closes it. A hook that never closes its window would leave the
// procedure waiting, so each one ends with a closing action.
std::filesystem::path outputFolder() {
  auto dir = std::filesystem::path(HOTEL_BINARY_DIR) / "test-output" / "settings";
  std::filesystem::create_directories(dir);
  return dir;
}

// Qt allows one application object per process, so it is built on the first call and shared by the
// tests. It keeps references to argc and argv, which is why these are static. The platform has to
// be set before the object is built, and a value already in the environment wins over "offscreen".
QApplication& application() {
  static int argc = 1;
  static char name[] = "test_settings_qt";
  static char* argv[] = {name, nullptr};
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  static QApplication* app = new QApplication(argc, argv);
  return *app;
}

// The picture of a window as it waits for input, from the screen under Xvfb.
QImage picture(qt::QtBackend& qt, Window& w) {
  QWidget* widget = qt.widget(w);
  // A window without a widget gives a null image, which the tests assert against.
  if (!widget) return {};
  // Several rounds of events let pending layout and painting finish, since handling one event can
  // queue others.
  for (int i = 0; i < 20; ++i) QCoreApplication::processEvents();
  QImage shot;
  if (QGuiApplication::platformName() == "xcb" && QGuiApplication::primaryScreen())
    shot = QGuiApplication::primaryScreen()->grabWindow(widget->winId()).toImage();
  // Off xcb, or when the screen grab gives nothing, the widget draws itself into the picture.
  if (shot.isNull()) shot = widget->grab().toImage();
  return shot;
}

std::string save(const QImage& shot, const std::string& name) {
  const bool onScreen = QGuiApplication::platformName() == "xcb";
  // The suffix keeps a run on a real screen from overwriting the pictures of an offscreen run.
  const auto file = outputFolder() / (name + (onScreen ? "_xvfb.png" : ".png"));
  EXPECT_TRUE(shot.save(QString::fromStdString(file.string())));
  std::cout << "picture: " << file.string() << std::endl;
  return file.string();
}

struct SettingsQt : ::testing::Test {
  SettingsQt() { application(); }
  testing::SettingsHarness h{"settings_qt"};
  qt::QtBackend qt;
  void SetUp() override {
    const auto pictures = outputFolder() / "pictures";
    planning::installPlanningPictures(pictures);
    qt.pictures().addFolder(pictures.string());
    // Window units become pixels through these factors, 1.5 across and 1.625 down; the sizes and
    // the sampled pixel below are computed with the same values.
    qt.setScale(1.5, 1.625);
    h.ctx.setBackend(qt);
  }
};

TEST_F(SettingsQt, TheClientFormWithItsMandatoryFieldInYellow) {
  auto& tcl = h.open(h.t.TYPE_CLIENT);
  for (const char* code : {"IND", "PRO", "GRP"}) {
    tcl.clearBuffer();
    tcl.rec.CODE = code;
    tcl.add();
  }
  auto& pays = h.open(h.t.PAYS);
  pays.clearBuffer();
  pays.rec.CODE = "FR";
  pays.rec.LIBELLE = "FRANCE";
  pays.add();
  h.open(h.t.CLIENTS);
  ASSERT_TRUE(h.managers.relations(h.t.CLIENTS)->open());
  QImage shot;
  Color typeBackground = kDefaultColor;
  Rect typeRect;
  int waits = 0;
  // The form waits twice. At the first wait OK is pressed with no client type, which keeps the
  // form open and colours the field. At the second the colour, the place and the picture are taken
  // before control 91 closes the form.
  qt.setWaitHook([&](Window& w) {
    if (w.name() != "Update_client") return;
    if (++waits == 1) {
      w.input().clickControl(90);  // OK without a client type
      return;
    }
    typeBackground = w.at(111).background;  // the client types' drop list
    typeRect = w.at(111).rect;
    shot = picture(qt, w);
    w.input().clickControl(91);
  });
  // The empty script goes to the headless backend, which takes no part here; the hook drives the
  // form.
  h.form("Update_client", request::Insert, "");
  ASSERT_FALSE(shot.isNull());
  save(shot, "client_form");
  EXPECT_EQ(typeBackground, kYellow);
  // And it is drawn yellow.
  const QColor c = shot.pixelColor(static_cast<int>((typeRect.x + 4) * 1.5),
                                   static_cast<int>((typeRect.y + typeRect.h / 2) * 1.625));
  // The sampled pixel is 4 units inside the left edge and halfway down the control. Ranges are
  // used instead of an exact yellow because the style shades the background.
  EXPECT_TRUE(c.red() > 200 && c.green() > 200 && c.blue() < 150)
      << c.name().toStdString();  // the style's shading
  h.managers.relations(h.t.CLIENTS)->close();
}

TEST_F(SettingsQt, TheRoomsWindow) {
  h.open(h.t.CHAMBRES);
  h.open(h.t.TYPE_CHAMBRE);
  h.hotel.addType("DBL");
  h.hotel.addType("SGL");
  // Rooms 1 to 4 are DBL and 5 to 8 are SGL; room 3 has state 1, room 6 state 2 and the others 0,
  // so the picture shows each state.
  for (uint32_t n = 1; n <= 8; ++n) h.hotel.addRoom(n, n < 5 ? "DBL" : "SGL", n == 3 ? 1 : (n == 6 ? 2 : 0));
  h.hotel.closeAll();
  QImage shot;
  qt.setWaitHook([&](Window& w) {
    // The first wait is enough: once the picture is taken, later waits are ignored.
    if (w.name() != "LISTE_CHAMBRE" || !shot.isNull()) return;
    shot = picture(qt, w);
    w.input().closeBox();
  });
  h.ctx.call("LISTE_CHAMBRE");
  ASSERT_FALSE(shot.isNull());
  save(shot, "rooms_window");
  // The window is 470 units wide, so the picture is 705 pixels wide.
  EXPECT_EQ(shot.width(), static_cast<int>(std::lround(470 * 1.5)));
}

// The settings window, one picture per tab, on a small hotel: a package with its line and
// complementary article, client types, days, countries, periods, an article group and a call.
TEST_F(SettingsQt, TheSettingsWindowTabByTab) {
  using platform::core::Decimal;
  using platform::core::dayNumber;
  // Each table behind a tab gets a row or two, so that the tabs are not drawn empty.
  auto& t = h.t;
  auto& hot = h.open(t.HOTEL);
  hot.clearBuffer();
  hot.rec.NUM_BASE = 128;
  hot.rec.SERVEUR = "smtp.lac.test";
  hot.rec.CONFIRM_ETABLISSEMENT = "HOTEL DU LAC";
  hot.rec.MEMO_RESA = "Madame, Monsieur,|nous confirmons votre réservation du %DATE_DEBUT au %DATE_FIN.";
  hot.rec.HAUTE_BASSE_SAISON = 1;
  hot.add();
  auto& pkg = h.open(t.FORFAIT);
  for (auto [code, desi, perso] : {std::tuple{"DP", "DEMI PENSION", 1}, std::tuple{"PC", "PENSION COMPLETE", 2}}) {
    pkg.clearBuffer();
    pkg.rec.CODE_FORFAIT = code;
    pkg.rec.DESI_FORFAIT = desi;
    pkg.rec.FORFAIT_PERSO = static_cast<uint8_t>(perso);
    pkg.rec.TVA_34_14 = 1;
    pkg.add();
  }
  auto& lg = h.open(t.LG_FORFAIT);
  lg.clearBuffer();
  lg.rec.CODE_FORFAIT = "DP";
  lg.rec.CODE_ART = 701;
  lg.rec.DESI_ART = "NUITEE DOUBLE";
  lg.rec.HORS_SAISON = Decimal(80);
  lg.rec.SAISON1 = Decimal(95);
  lg.add();
  auto& acp = h.open(t.ARTCOMP);
  acp.clearBuffer();
  acp.rec.CODE_FORFAIT = "DP";
  acp.rec.CODE_ART = 710;
  acp.rec.DESIGNATION = "PETIT DEJEUNER";
  acp.rec.PCENT = Decimal(9);
  acp.add();
  auto& tcl = h.open(t.TYPE_CLIENT);
  for (auto [code, name] : {std::pair{"IND", "Individuel"}, std::pair{"PRO", "Entreprise"}}) {
    tcl.clearBuffer();
    tcl.rec.CODE = code;
    tcl.rec.LIBELLE = name;
    tcl.add();
  }
  h.open(t.FERIE);
  h.hotel.addHoliday(dayNumber(2025, 7, 14));
  h.hotel.addHoliday(dayNumber(2025, 8, 15));
  h.open(t.FERME);
  h.hotel.addClosedDay(dayNumber(2025, 12, 25));
  h.open(t.PERIODE);
  h.hotel.addPeriod(dayNumber(2025, 1, 1), 0);
  h.hotel.addPeriod(dayNumber(2025, 7, 1), 2);
  auto& pays = h.open(t.PAYS);
  for (auto [code, name] : {std::pair{"FR", "FRANCE"}, std::pair{"DE", "ALLEMAGNE"}}) {
    pays.clearBuffer();
    pays.rec.CODE = code;
    pays.rec.LIBELLE = name;
    pays.rec.CONTINENT = "EUROPE";
    pays.add();
  }
  auto& gra = h.open(t.GRARTICLE);
  gra.clearBuffer();
  gra.rec.CODE_GROUPE = "BAR";
  gra.rec.DESI_GROUPE = "LE BAR";
  gra.add();
  auto& lgg = h.open(t.LG_GRART);
  lgg.clearBuffer();
  lgg.rec.CODE_GROUPE = "BAR";
  lgg.rec.CODE_ART = 720;
  lgg.rec.DESI_ART = "BIERE";
  lgg.add();
  auto& sta = h.open(t.STANDARD);
  sta.clearBuffer();
  sta.rec.DATE = dayNumber(2025, 3, 9);
  sta.rec.HEURE = "21:14:05";
  sta.rec.POSTE = 12;
  sta.rec.TEMP = "0:03:10";
  sta.rec.TARIF = Decimal::fromScaled(120, 2);
  sta.add();
  // The procedure opens its tables itself, so it is started with all of them closed.
  h.hotel.closeAll();

  // These names serve the picture files and the failure messages, and must follow the order in
  // which the tabs are clicked.
  static const char* const kTabs[] = {"general", "suite", "saison", "forfait", "client", "jours",
                                      "imp",     "email", "pays",   "groupes", "standard", "outils"};
  std::vector<QImage> shots;
  int tabShown = 0;
  qt.setWaitHook([&](Window& w) {
    if (w.name() != "CONFIGURATION") return;
    // Control 1 holds the number of the chosen tab, from 2 to 13. A wait can come before the last
    // click has taken effect, and without this test the previous tab would be pictured twice.
    if (tabShown < 12 && w.at(1).value != 2 + tabShown) return;  // the click not yet taken
    if (tabShown < 12) {
      shots.push_back(picture(qt, w));
      ++tabShown;
    }
    // The count has already gone up: after the first picture it is 1, so control 3, the second
    // tab, is clicked. After the twelfth picture the window is closed.
    if (tabShown < 12) w.input().clickControl(2 + tabShown);
    else w.input().closeBox();
  });
  h.ctx.call("CONFIGURATION");
  ASSERT_EQ(shots.size(), 12u);
  for (size_t i = 0; i < shots.size(); ++i) {
    ASSERT_FALSE(shots[i].isNull()) << kTabs[i];
    save(shots[i], std::string("configuration_") + std::to_string(i + 1) + "_" + kTabs[i]);
    // The window is 600 units wide, which makes 900 pixels on every tab.
    EXPECT_EQ(shots[i].width(), static_cast<int>(std::lround(600 * 1.5)));
  }
  // Each tab shows what the others do not.
  for (size_t i = 1; i < shots.size(); ++i) EXPECT_NE(shots[i], shots[i - 1]) << kTabs[i];
}

}  // namespace
}  // namespace settings
