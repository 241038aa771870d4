// The settings window walked on the whole application: a new hotel set up from nothing through
// its tabs (configuration_road.play), read back from the tables, the settings file and the card's
// pricing, confirmation e-mail and tourist tax; and a second station taking invoice numbers while
// the window is open.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "application_harness.h"
#include "data/hotel_ini.h"
#include "data/settings_record.h"
#include "platform/ini/ini_file.h"
#include "reservation/confirmation/confirmation.h"
#include "reservation/pricing/charges.h"

namespace {

using namespace platform::core;
using settings::testing::ApplicationHarness;

// A second workstation on the same folder: its own files and tables.
struct SecondStation {
  platform::tables::FileRegistry files;
  data::Tables t;
  std::filesystem::path dir;
  explicit SecondStation(const std::filesystem::path& folder)
      : files([&] {
          platform::tables::FileRegistryOptions o;
          o.baseFolder = folder.string();
          o.kdfCost = 0;
          return o;
        }()),
        t(files),
        dir(folder) {
    files.setOwnerPassword("installation");  // the installation's, as ApplicationHarness gives it
    t.setFileNames(data::buildFileNames(data::TableFolders{}, folder.string()));
  }
  // Invoice numbers taken by another process (counter_station), as the invoice numbering takes
  // them; the numbers it printed.
  std::vector<int> takeInvoiceNumbers(int count) const {
    int out[2];
    if (pipe(out) != 0) return {};
    const pid_t pid = fork();
    if (pid == 0) {
      dup2(out[1], 1);
      close(out[0]);
      setenv("HOTEL_OWNER_PASSWORD", "installation", 1);
      const std::string n = std::to_string(count);
      execl(COUNTER_STATION, COUNTER_STATION, dir.c_str(), n.c_str(), static_cast<char*>(nullptr));
      _exit(127);
    }
    close(out[1]);
    std::string text;
    char buf[256];
    for (ssize_t r; (r = read(out[0], buf, sizeof buf)) > 0;) text.append(buf, static_cast<size_t>(r));
    close(out[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << text;
    std::vector<int> numbers;
    std::istringstream in(text);
    for (int v; in >> v;) numbers.push_back(v);
    return numbers;
  }
};

TEST(ConfigurationRoad, ANewHotelIsSetUpThroughEveryTabAndReadBack) {
  ApplicationHarness h("configuration_road", dayNumber(2026, 5, 4));
  const std::string script = settings::testing::keptScript("configuration_road.play");
  ASSERT_FALSE(script.empty());
  h.backend.script(script);
  EXPECT_EQ(h.app->run(), 0);
  ASSERT_TRUE(h.backend.done()) << "stopped before line " << h.backend.lineNumber();

  data::Tables& t = h.tables();
  auto& hot = h.open(t.HOTEL);
  ASSERT_EQ(hot.records(), 1);
  ASSERT_TRUE(data::loadSettings(hot));
  const data::HotelRecord& r = hot.rec;
  EXPECT_EQ(r.NUM_BASE.v, 1);
  EXPECT_TRUE(r.REP_GESTION.empty());  // this station's folder is not put into the record
  EXPECT_EQ(r.REP_CAISSE.str(), "C:\\CAISSE\\");
  EXPECT_EQ(r.T_CAISSE.v, 1);
  EXPECT_EQ(r.CODE_TVA_34.v, 2);
  EXPECT_EQ(r.CODE_TVA_14.v, 1);
  EXPECT_EQ(r.PCENT_TVA_34.value(), Decimal::fromScaled(75, 2));
  EXPECT_EQ(r.TAXE_SEJOUR.v, 710u);
  EXPECT_EQ(r.CODE_ART_TEL.v, 701u);
  EXPECT_EQ(r.MOIS_FIN_TAXE.v, 9);
  EXPECT_EQ(r.NB_JOUR_ARRHES.v, 10);
  EXPECT_EQ(r.AGE1_REMISE.value(), Decimal(50));
  EXPECT_EQ(r.HAUTE_BASSE_SAISON.v, 2);
  EXPECT_EQ(r.TYPE_DEFAUT.str(), "IND");
  EXPECT_EQ(r.IMPRESSION_FACTURE.v, 1);
  EXPECT_EQ(r.CONFIRM_ETABLISSEMENT.str(), "HOTEL DU LAC");
  EXPECT_EQ(r.CONFIRM_ETAB_POLICE.str(), "Liberation Sans");
  EXPECT_EQ(r.CONFIRM_ETAB_TAILLE.v, 14);
  EXPECT_EQ(r.SERVEUR.str(), "smtp.lac.test");
  EXPECT_EQ(r.SUJET.str(), "Votre réservation");
  EXPECT_TRUE(data::passwordMatches(r, data::Password::General, "accueil"));
  EXPECT_TRUE(data::passwordMatches(r, data::Password::Manager, "patron"));
  EXPECT_TRUE(r.MOT_DE_PASSE.empty());  // kept as digests only

  platform::ini::IniFile ini((h.dir / "HOTEL.ini").string());
  ASSERT_TRUE(ini.load());
  const data::HotelIni hi(ini);
  EXPECT_EQ(hi.harticle(), 1);
  EXPECT_EQ(hi.impch(), 1);
  EXPECT_EQ(hi.repCaisse(), "C:\\CAISSE\\");
  EXPECT_FALSE(hi.repTravail().empty());

  // The reference rows.
  auto& per = h.open(t.PERIODE);
  ASSERT_EQ(per.records(), 1);  // the client's period without a client was not added
  per.setStart(-1);
  ASSERT_TRUE(per.next());
  EXPECT_EQ(per.rec.CODE_TARIF.v, 2u);
  EXPECT_EQ(per.rec.DESI_PERIODE.str(), "TARIF 2");
  EXPECT_TRUE(per.rec.NOM_CLIENT.empty());
  auto& pkg = h.open(t.FORFAIT);
  pkg.setStart(-1);
  ASSERT_TRUE(pkg.next());
  EXPECT_EQ(pkg.rec.CODE_FORFAIT.str(), "DP");
  EXPECT_EQ(pkg.rec.FORFAIT_PERSO.v, 1);
  auto& lg = h.open(t.LG_FORFAIT);
  ASSERT_EQ(lg.records(), 1);
  lg.setStart(-1);
  ASSERT_TRUE(lg.next());
  EXPECT_EQ(lg.rec.CODE_FORFAIT.str(), "DP");
  EXPECT_EQ(lg.rec.CODE_ART.v, 702u);
  EXPECT_EQ(lg.rec.SAISON2.value(), Decimal(95));
  EXPECT_EQ(h.open(t.ARTCOMP).records(), 1);
  EXPECT_EQ(h.open(t.TYPE_CLIENT).records(), 1);
  EXPECT_EQ(h.open(t.FERIE).records(), 1);
  EXPECT_EQ(h.open(t.PAYS).records(), 1);
  EXPECT_EQ(h.open(t.GRARTICLE).records(), 1);
  EXPECT_EQ(h.open(t.LG_GRART).records(), 1);  // the article given twice is there once

  // The card's pricing takes the period and the package entered: tariff 2 in May, the package's
  // line for the single room at its season-2 price, per person and night.
  for (auto* table : std::initializer_list<platform::tables::Table*>{
           &t.CLIENTS, &t.RESA, &t.PRESTATIONS, &t.TYPE_CHAMBRE, &t.ARTICLES, &t.LG_TYPE_CLIENT, &t.TYPE_CLIENT,
           &t.CHAMBRES, &t.FERIE, &t.FERME, &t.TVA, &t.ROOMING, &t.PRESTATIONS2, &t.ROOMING2, &t.RESA2})
    ASSERT_TRUE(table->isOpen() || table->open()) << table->label();
  auto& tch = t.TYPE_CHAMBRE;
  tch.clearBuffer();
  tch.rec.CODE = "SGL";
  tch.rec.ARTICLE_FACTURATION = 702;
  ASSERT_TRUE(tch.add());
  auto& cha = t.CHAMBRES;
  cha.clearBuffer();
  cha.rec.NUM_CHAMBRE = 10;
  cha.rec.TYPE_CHAMBRE = "SGL";
  ASSERT_TRUE(cha.add());
  auto& res = t.RESA;
  res.clearBuffer();
  res.rec.NUM_RESA = 1;
  res.rec.NUM_CHAMBRE = 10;
  res.rec.TYPE_CHAMBRE = "SGL";
  res.rec.DATE_DEBUT = dayNumber(2026, 5, 4);
  res.rec.NOMBRE_NUIT = 2;
  res.rec.DATE_FIN = dayNumber(2026, 5, 6);
  res.rec.NB_ADULTES = 2;
  res.rec.CODE_FORFAIT = "DP";
  ASSERT_TRUE(res.add());
  EXPECT_EQ(reservation::SAISON_TARIF(t, dayNumber(2026, 5, 4)), 2);
  struct Card : reservation::PricingHost {
    std::vector<std::string> warnings;
    void warn(std::string_view text) override { warnings.emplace_back(text); }
    void refresh() override {}
    reservation::StayBalances balances() override { return {}; }
    void scrollChargesToEnd() override {}
  } card;
  reservation::GENERE_PRESTATIONS_FORFAIT(t, card);
  EXPECT_TRUE(card.warnings.empty()) << card.warnings.front();
  auto& pre = t.PRESTATIONS;
  pre.setStart(-1);
  ASSERT_TRUE(pre.next());
  EXPECT_EQ(pre.rec.CODE_ARTICLE.v, 702u);
  EXPECT_EQ(pre.rec.CODE_FORFAIT.str(), "DP");
  EXPECT_EQ(pre.rec.QT_ARTICLE.v, 4u);  // two persons, two nights: the package is per person
  EXPECT_EQ(pre.rec.MONTANT_ARTICLE.value(), Decimal(380));

  // The confirmation by e-mail goes out through the server, sender and subject entered.
  struct Confirmation : reservation::confirmation::ConfirmationHost {
    std::vector<std::string> said;
    std::optional<reservation::confirmation::MailParts> mail;
    void warn(std::string_view text) override { said.emplace_back(text); }
    void refresh() override {}
    reservation::StayBalances balances() override { return {}; }
    void scrollChargesToEnd() override {}
    bool confirm() override { return true; }
    void message(std::string_view text, std::string_view) override { said.emplace_back(text); }
    void setClipboard(std::string_view) override { said.emplace_back("clipboard"); }
    void print(reservation::confirmation::Letter, const reservation::confirmation::LetterInputs&) override {}
    reservation::confirmation::MailOutcome sendMail(const reservation::confirmation::MailParts& parts) override {
      mail = parts;
      return {};
    }
    void typeRefused() override {}
    void stateConfirmed() override {}
    void onlyType(uint8_t) override {}
    void enableArrival() override {}
  } confirmation;
  ASSERT_TRUE(t.HOTEL2.isOpen() || t.HOTEL2.open());
  for (auto* table : std::initializer_list<platform::tables::Table*>{&t.MAGASIN, &t.PRE_REGL})
    if (!table->isOpen()) table->open();
  reservation::confirmation::chooseConfirmationType(t, confirmation, {"dupont@example.test", "Mme"},
                                                    reservation::confirmation::kEmail);
  ASSERT_TRUE(confirmation.mail.has_value()) << (confirmation.said.empty() ? "" : confirmation.said.front());
  EXPECT_EQ(confirmation.mail->server, "smtp.lac.test");
  EXPECT_EQ(confirmation.mail->sender, "reception@lac.test");
  EXPECT_EQ(confirmation.mail->subject, "Votre réservation");
  EXPECT_EQ(confirmation.mail->recipient, "dupont@example.test");

  // The departure's tourist tax: the article entered, in the season entered (April to September).
  reservation::TAXE_SEJOUR_DEPART(t);
  bool taxed = false;
  for (pre.setStart(-1); pre.next();) taxed = taxed || pre.rec.CODE_ARTICLE == 710u;
  EXPECT_TRUE(taxed);
  h.closeTables();
}

// While the settings window is open on one station, another (a process of its own) takes invoice
// numbers: the save writes the window's own change and keeps the other station's counter. A
// window closed by its close box writes nothing, and the planning reads the settings again after
// it (the other station's cash-register folder is the one the exit starts from).
TEST(ConfigurationRoad, TheSecondStationsCounterIsKeptWhenTheFirstSaves) {
  ApplicationHarness h("configuration_stations", dayNumber(2026, 5, 4));
  SecondStation other(h.dir);
  h.backend.script(
      "window Planning1024\n"
      "press BUTTON14\n"
      "window CONFIRMER_PASSE\n"
      "press Continuer\n"
      "window CONFIGURATION\n"
      "press ?CLOSE\n"
      "window Planning1024\n"
      "press BUTTON14\n"
      "window CONFIRMER_PASSE\n"
      "press Continuer\n"
      "window CONFIGURATION\n"
      "tab TAB8\n"
      "set HOT:SERVEUR smtp.lac.test\n");
  h.backend.then([&](platform::ui::Window&) { EXPECT_EQ(other.takeInvoiceNumbers(2), (std::vector<int>{1, 2})); });
  h.backend.script(
      "press ?CLOSE\n"
      "window Planning1024\n"
      "press BUTTON14\n"
      "window CONFIRMER_PASSE\n"
      "press Continuer\n"
      "window CONFIGURATION\n"
      "expect HOT:NUM_BASE 3\n"
      "tab TAB8\n"
      "set HOT:SERVEUR autre.test\n"
      "tab TAB1\n"
      "set HOT:REP_CAISSE C:\\CAISSE\\\n");
  // Closed by its close box: nothing written; the other station names a cash register.
  h.backend.then([&](platform::ui::Window&) {
    ASSERT_TRUE(other.t.HOTEL2.open());
    ASSERT_TRUE(data::updateSettings(other.t.HOTEL2, [](data::HotelRecord& r) { r.REP_CAISSE = "D:\\BRUNAX\\"; }));
    other.t.HOTEL2.close();
  });
  h.backend.script(
      "close\n"
      "window Planning1024\n"
      "press BUTTON13\n"
      "window CHOIX_SORTIE\n"
      "press Caisse\n");
  EXPECT_EQ(h.app->run(), 0);
  ASSERT_TRUE(h.backend.done()) << "stopped before line " << h.backend.lineNumber();
  auto& hot = h.open(h.tables().HOTEL);
  ASSERT_TRUE(data::loadSettings(hot));
  EXPECT_EQ(hot.rec.NUM_BASE.v, 3);
  EXPECT_EQ(hot.rec.SERVEUR.str(), "smtp.lac.test");
  EXPECT_EQ(hot.rec.REP_CAISSE.str(), "D:\\BRUNAX\\");
  // The exit started the cash register from the folder stored, not the one left unsaved.
  EXPECT_EQ(h.started, (std::vector<std::string>{"D:\\BRUNAX\\BRUNAX.EXE"}));
  h.closeTables();
}

}  // namespace
