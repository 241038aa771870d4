// The settings window's refusals, its password steps, its folder check, its package buttons and
// its tools, each run by the application's program body on its own folder.

#include <gtest/gtest.h>

#include "application_harness.h"
#include "data/hotel_ini.h"
#include "data/settings_record.h"
#include "platform/ini/ini_file.h"

namespace {

using namespace platform::core;
using settings::testing::ApplicationHarness;

struct ConfigurationWindow : ::testing::Test {
  ApplicationHarness h{"configuration_window", dayNumber(2026, 5, 4)};
  data::Tables& t = h.tables();

  // A settings record with its counter and a manager password.
  void SetUp() override {
    auto& hot = h.open(t.HOTEL);
    hot.clearBuffer();
    hot.rec.NUM_BASE = 7;
    ASSERT_TRUE(data::setPassword(hot.rec, data::Password::Manager, "patron"));
    ASSERT_TRUE(hot.add());
    h.closeTables();
  }
  void run(const std::string& script) {
    h.backend.script(script);
    h.app->runProcedure([](hotel::Context& ctx) { ctx.call("CONFIGURATION"); });
    EXPECT_TRUE(h.backend.done()) << "stopped before line " << h.backend.lineNumber();
    h.closeTables();
  }
  data::HotelRecord stored() {
    auto& hot = h.open(t.HOTEL);
    EXPECT_TRUE(data::loadSettings(hot));
    data::HotelRecord r = hot.rec;
    h.closeTables();
    return r;
  }
  // Answers the manager's password dialog.
  static std::string manager(const char* typed) {
    std::string s = std::string("window CONFIRMER_PASSE_MANAGER\nset LOCAL_PASSE ") + typed + "\npress Continuer\n";
    if (std::string_view(typed) != "patron") s += "message OK \"Mot de passe incorrect.\"\n";
    return s;
  }
};

// A refused value keeps the window open with what was typed; a counter typed without the
// manager's password is put back and not stored, the rest is; with it, it is stored.
TEST_F(ConfigurationWindow, RefusalsAndTheManagersPasswordKeepTheWindowOpen) {
  run("window CONFIGURATION\n"
      "tab TAB2\n"
      "set HOT:PCENT_TVA_34 0.75\n"
      "press ?CLOSE\n"
      "message OK \"Les parts de TVA\"\n"
      "window CONFIGURATION\n"
      "set HOT:PCENT_TVA_14 0.25\n"
      "set HOT:JOUR_DEBUT_TAXE 31\n"
      "set HOT:MOIS_DEBUT_TAXE 4\n"
      "set HOT:JOUR_FIN_TAXE 30\n"
      "set HOT:MOIS_FIN_TAXE 9\n"
      "press ?CLOSE\n"
      "message OK \"n'est pas une date\"\n"
      "window CONFIGURATION\n"
      "set HOT:JOUR_DEBUT_TAXE 1\n"
      "set HOT:AGE2_REMISE 120\n"
      "press ?CLOSE\n"
      "message OK \"entre 0 et 100\"\n"
      "window CONFIGURATION\n"
      "set HOT:AGE2_REMISE 20\n"
      "tab TAB1\n"
      "expect HOT:NUM_BASE 7\n"
      "set HOT:NUM_BASE 50\n"
      "press ?CLOSE\n" +
      manager("faux") +
      "message OK \"ne sont pas enregistrés\"\n"
      "window CONFIGURATION\n"
      "expect HOT:NUM_BASE 7\n"
      "press ?CLOSE\n");
  data::HotelRecord r = stored();
  EXPECT_EQ(r.PCENT_TVA_14.value(), Decimal::fromScaled(25, 2));
  EXPECT_EQ(r.JOUR_DEBUT_TAXE.v, 1);
  EXPECT_EQ(r.AGE2_REMISE.value(), Decimal(20));
  EXPECT_EQ(r.NUM_BASE.v, 7);

  run("window CONFIGURATION\n"
      "set HOT:NUM_BASE 50\n"
      "set LOCAL_PASSE_MANAGER chef\n"
      "press ?CLOSE\n" +
      manager("patron"));
  r = stored();
  EXPECT_EQ(r.NUM_BASE.v, 50);
  EXPECT_TRUE(data::passwordMatches(r, data::Password::Manager, "chef"));
}

// A folder that does not hold the hotel's tables is never saved: the user corrects it, or keeps
// the old one and saves the rest.
TEST_F(ConfigurationWindow, AFolderWithoutTheHotelsTablesIsNotSaved) {
  run("window CONFIGURATION\n"
      "set REP_TRAVAIL C:\\NULLE\\PART\\\n"
      "set HOT:REP_GESTION C:\\NI\\ICI\\\n"
      "tab TAB8\n"
      "set HOT:SERVEUR smtp.lac.test\n"
      "press ?CLOSE\n"
      "message Corriger \"ne contient pas HOTEL.tps, RESA.tps\"\n"
      "window CONFIGURATION\n"
      "press ?CLOSE\n"
      "message \"Garder l'ancien\"\n"
      "message \"Garder l'ancien\" \"ne contient pas Factures.tps\"\n");
  EXPECT_EQ(stored().SERVEUR.str(), "smtp.lac.test");
  EXPECT_TRUE(stored().REP_GESTION.empty());
  platform::ini::IniFile ini((h.dir / "HOTEL.ini").string());
  ASSERT_TRUE(ini.load());
  const data::HotelIni hi(ini);
  EXPECT_NE(hi.repTravail(), "C:\\NULLE\\PART\\");
  EXPECT_TRUE(hi.repGestion().empty());
}

// The package buttons switch their flags; a package of a live stay is not deleted; "Effacer"
// removes a password behind the manager's.
TEST_F(ConfigurationWindow, PackageFlagsTheLiveStaysPackageAndEffacer) {
  auto& pkg = h.open(t.FORFAIT);
  pkg.clearBuffer();
  pkg.rec.CODE_FORFAIT = "DP";
  ASSERT_TRUE(pkg.add());
  auto& resa = h.open(t.RESA);
  resa.clearBuffer();
  resa.rec.NUM_RESA = 4;
  resa.rec.ETAT = 1;
  resa.rec.CODE_FORFAIT = "DP";
  ASSERT_TRUE(resa.add());
  h.closeTables();
  auto flag = [&] {
    auto& f = h.open(t.FORFAIT);
    f.setStart(-1);
    EXPECT_TRUE(f.next());
    const int v = f.rec.FORFAIT_PERSO;
    h.closeTables();
    return v;
  };
  struct Step {
    const char* button;
    int expected;
  };
  // Monthly then per person, per person again back to none, monthly twice back to none.
  for (const Step& s : {Step{"?FPPM", 2}, Step{"?FPP", 1}, Step{"?FPP", 0}, Step{"?FPPM", 2}, Step{"?FPPM", 0}}) {
    run(std::string("window CONFIGURATION\ntab TAB4\npress ") + s.button + "\nclose\n");
    EXPECT_EQ(flag(), s.expected) << s.button;
  }
  run("window CONFIGURATION\n"
      "tab TAB4\n"
      "press ?DELETE_FORFAIT\n"
      "message OK \"celui de la réservation 4\"\n"
      "window CONFIGURATION\n"
      "tab TAB1\n"
      "press ?EFFACER_MANAGER\n" +
      manager("faux") +
      "window CONFIGURATION\n"
      "press ?EFFACER_MANAGER\n" +
      manager("patron") +
      "message OK \"est effacé\"\n"
      "close\n");
  EXPECT_EQ(h.open(t.FORFAIT).records(), 1);
  h.closeTables();
  EXPECT_TRUE(data::passwordMatches(stored(), data::Password::Manager, ""));
}

// A tool runs behind the manager's password and tells how many stays it changed and passed over.
TEST_F(ConfigurationWindow, AToolRunsBehindTheManagersPasswordAndCountsItsStays) {
  auto& resa = h.open(t.RESA);
  for (uint32_t n : {1u, 2u}) {
    resa.clearBuffer();
    resa.rec.NUM_RESA = n;
    resa.rec.DATE_DEBUT = dayNumber(2026, 4, 1);
    resa.rec.DATE_FIN = dayNumber(2026, 4, 3);
    resa.rec.ETAT = n == 1 ? 3 : 2;
    resa.rec.TRANSFERT = n == 1 ? 1 : 0;
    resa.rec.REF_FACTURE = "FAH26-" + std::to_string(n);
    ASSERT_TRUE(resa.add());
  }
  h.closeTables();
  run("window CONFIGURATION\n"
      "tab TAB12\n"
      "set LOCAL_DATE_DEBUT 01/04/26\n"
      "set LOCAL_DATE_FIN 30/04/26\n"
      "press ?OUTIL_TRANSFERTS\n" +
      manager("faux") +
      "window CONFIGURATION\n"
      "press ?OUTIL_TRANSFERTS\n" +
      manager("patron") +
      "message OK \"TERMINE !|1 séjour(s) modifié(s), 1 laissé(s) de côté.\"\n"
      "window CONFIGURATION\n"
      "expect ?COMPTE \"2 / 2\"\n"
      "close\n");
  auto& r = h.open(t.RESA);
  r.clearBuffer();
  r.rec.NUM_RESA = 1;
  ASSERT_TRUE(r.get(r.KeyNUM_RESA));
  EXPECT_EQ(r.rec.TRANSFERT, 0);
  h.closeTables();
}

}  // namespace
