// The counter sale walked as the desk does it: the application started on a data folder, the
// reservation list's "Caisse", three articles picked, one multiplied and one repriced, the
// situation printed, the departure paid in two modes and billed, the sale opened again from the
// list and its invoice reprinted. The amounts are checked to the cent in the tables.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "app/application.h"
#include "data/settings_record.h"
#include "data/tables.h"
#include "platform/core/calendar.h"
#include "platform/core/clock.h"
#include "platform/report/preview.h"
#include "platform/tables/file_registry.h"
#include "platform/ui/headless/headless.h"

namespace {

namespace fs = std::filesystem;
using platform::core::Decimal;
using platform::core::dayNumber;

Decimal dec(const char* s) { return *Decimal::parse(s); }

constexpr const char* kOwner = "comptoir";

// The preview keeps each document shown as text.
struct KeptPreview : platform::report::Viewer {
  void show(platform::ui::Runtime&, const platform::report::Document& doc) override { text.print(doc); }
  platform::report::TextPrinter text;
};

struct CounterRoad : ::testing::Test {
  fs::path dir = fs::temp_directory_path() / ("counter_road_" + std::to_string(getpid()));
  platform::core::FixedClock clock{dayNumber(2026, 12, 21), platform::core::timeValue(9, 0)};
  platform::ui::headless::HeadlessBackend backend{&clock};
  platform::system::FixedDesktop desktop{1280, 1024, true};
  platform::report::TextPrinter printer;
  KeptPreview preview;

  CounterRoad() {
    fs::remove_all(dir);
    fs::create_directories(dir);
    hotelFiles();
  }
  ~CounterRoad() override { fs::remove_all(dir); }

  // What the hotel's folder holds before the desk opens: the settings record with its invoice
  // counter, the establishment, the payment modes, the VAT rates and the articles.
  void hotelFiles() {
    platform::tables::FileRegistryOptions o;
    o.baseFolder = dir.string();
    o.kdfCost = 0;
    platform::tables::FileRegistry files(o);
    files.setOwnerPassword(kOwner);
    data::Tables t(files);
    t.setFileNames(data::buildFileNames(data::TableFolders{}, dir.string()));
    for (platform::tables::Table* table : std::vector<platform::tables::Table*>{&t.HOTEL, &t.MAGASIN, &t.MODEREGL,
                                                                                &t.TVA, &t.ARTICLES}) {
      table->setCreateWhenMissing(true);  // the commercial program's files, made here
      ASSERT_TRUE(table->open()) << table->label();
    }
    t.HOTEL.clearBuffer();
    t.HOTEL.rec.NUM_BASE = 41;
    ASSERT_TRUE(t.HOTEL.add());
    t.MAGASIN.clearBuffer();
    t.MAGASIN.rec.ENSEIGNE = "HOTEL DU PORT";
    ASSERT_TRUE(t.MAGASIN.add());
    for (auto [n, name] : {std::pair{1, "ESPECES"}, {2, "CARTE BANCAIRE"}}) {
      t.MODEREGL.clearBuffer();
      t.MODEREGL.rec.NUM_MODE = n;
      t.MODEREGL.rec.DESIGNATION = name;
      ASSERT_TRUE(t.MODEREGL.add());
    }
    for (auto [code, rate] : {std::pair{1, "5.50"}, {2, "10.00"}, {3, "20.00"}}) {
      t.TVA.clearBuffer();
      t.TVA.rec.C_TVA = Decimal(code);
      t.TVA.rec.TAUX = dec(rate);
      ASSERT_TRUE(t.TVA.add());
    }
    struct Article {
      int code;
      const char* desi;
      const char* price;
      int vat;
      const char* rate;
    };
    for (const Article& a : {Article{710, "PETIT DEJEUNER", "9.00", 1, "5.50"}, Article{720, "CAFE", "2.50", 2, "10.00"},
                             Article{730, "JOURNAL", "1.20", 1, "5.50"}}) {
      t.ARTICLES.clearBuffer();
      t.ARTICLES.rec.CODE = a.code;
      t.ARTICLES.rec.DESI = a.desi;
      t.ARTICLES.rec.P_VENTE_TTC = dec(a.price);
      t.ARTICLES.rec.C_TVA = Decimal(a.vat);
      t.ARTICLES.rec.TAUX_TVA = dec(a.rate);
      ASSERT_TRUE(t.ARTICLES.add());
    }
    for (auto* table : t.all()) table->close();
  }

  // The application on the folder, the script played to its end (after what the test queued on
  // the backend itself).
  void play(const std::string& script, const std::function<void(data::Tables&)>& check) {
    setenv("HOTEL_OWNER_PASSWORD", kOwner, 1);
    app::StartOptions o;
    o.folder = dir.string();
    o.backend = &backend;
    o.desktop = &desktop;
    o.clock = &clock;
    o.kdfCost = 0;
    o.printer = &printer;
    o.viewer = &preview;
    o.startProgram = [](const std::string&, const std::string&) {};
    app::Application a(o);
    if (!script.empty()) backend.script(script);
    EXPECT_EQ(a.run(), 0);
    EXPECT_TRUE(backend.done()) << "stopped before line " << backend.lineNumber();
    data::Tables& t = a.tables();
    for (platform::tables::Table* table : std::vector<platform::tables::Table*>{
             &t.RESA, &t.PRESTATIONS, &t.PRE_REGL, &t.IMP_FAC, &t.HOTEL, &t.CLIENTS, &t.MAGASIN}) {
      if (!table->isOpen()) {
        EXPECT_TRUE(table->open()) << table->label();
      }
    }
    check(t);
    for (auto* table : t.all()) table->close();
  }
};

struct Line {
  std::string label;
  long long qty;
  std::string amount;
  friend bool operator==(const Line&, const Line&) = default;
  friend std::ostream& operator<<(std::ostream& os, const Line& l) {
    return os << l.label << " x" << l.qty << " " << l.amount;
  }
};

std::vector<Line> chargeLines(data::Tables& t, uint32_t resa) {
  std::vector<Line> out;
  auto& p = t.PRESTATIONS;
  p.clearBuffer();
  p.rec.NUM_RESA = resa;
  if (p.set(p.KeyRESA))
    while (p.next() && p.rec.NUM_RESA == resa)
      out.push_back({p.rec.DESI_ARTICLE.str(), p.rec.QT_ARTICLE, p.rec.MONTANT_ARTICLE.value().toString(2)});
  return out;
}

std::vector<Line> payments(data::Tables& t, uint32_t resa) {
  std::vector<Line> out;
  auto& p = t.PRE_REGL;
  p.clearBuffer();
  p.rec.NUM_RESA = resa;
  if (p.set(p.KeyNUM_RESA))
    while (p.next() && p.rec.NUM_RESA == resa)
      out.push_back({p.rec.DESI_REG.str(), p.rec.EXTRA, p.rec.MONTANT_RECU.value().toString(2)});
  return out;
}

std::vector<Line> printLines(data::Tables& t) {
  std::vector<Line> out;
  auto& p = t.IMP_FAC;
  p.setStart(-1);
  while (p.next()) out.push_back({p.rec.PRESTATION.str(), p.rec.QT, p.rec.MONTANT.value().toString(2)});
  return out;
}

data::ResaRecord sale(data::Tables& t, uint32_t number) {
  t.RESA.clearBuffer();
  t.RESA.rec.NUM_RESA = number;
  EXPECT_TRUE(t.RESA.get(t.RESA.KeyNUM_RESA));
  return t.RESA.rec;
}

// The desk's counter sale: articles picked, one multiplied, one repriced, the situation printed,
// the departure paid in cash and by card, the sale opened again from the list and reprinted.
TEST_F(CounterRoad, ThreeArticlesMultipliedPaidInTwoModesBilledSituationAndReprint) {
  play(
      "window Planning1280\n"
      "press BUTTON14:6\n"
      "window LISTE_DES_RESA\n"
      "press BUTTON34\n"
      "window FICHE_CAISSE\n"
      "expect caption CAISSE\n"
      "expect TOTAL_DU 0.00\n"
      // Three articles marked in the picker, added at their base price.
      "press ?BUTTON11\n"
      "window LISTE_ARTICLES_FACTURE\n"
      "choose ?Articles \"PETIT DEJEUNER\"\n"
      "dblclick ?Articles\n"
      "choose ?Articles CAFE\n"
      "dblclick ?Articles\n"
      "choose ?Articles JOURNAL\n"
      "dblclick ?Articles\n"
      "press ?Valider\n"
      "window FICHE_CAISSE\n"
      "expect TOTAL_DU 12.70\n"
      // Three coffees, and the newspaper at its new price.
      "choose ?LIST CAFE\n"
      "press ?BUTTON14:5\n"
      "window SELECTION_MULT\n"
      "set GLOBAL_MULT 3\n"
      "press OK\n"
      "window FICHE_CAISSE\n"
      "expect TOTAL_DU 17.70\n"
      "choose ?LIST JOURNAL\n"
      "press ?MODIFIER_TARIF\n"
      "window SELECTION_TARIF\n"
      "set GLOBAL_TARIF 1,30\n"
      "press ?Valider\n"
      "window FICHE_CAISSE\n"
      "expect TOTAL_DU 17.80\n"
      // What is owed so far, printed: the sale stays as it is.
      "press ?BUTTON14:3\n"
      "window CONFIRMER\n"
      "press Continuer\n"
      "window FICHE_CAISSE\n"
      "expect TOTAL_DU 17.80\n"
      // The departure: 10.00 in cash, the rest by card.
      "press ?BUTTON14\n"
      "window CONFIRMER\n"
      "press Continuer\n"
      "window SELECTION_REGLEMENT\n"
      "expect GLOBAL_MONTANT_REGL 17.80\n"
      "set GLOBAL_MONTANT_REGL 10,00\n"
      "press ?R1\n"
      "window SELECTION_REGLEMENT\n"
      "expect GLOBAL_MONTANT_REGL 7.80\n"
      "press ?R2\n"
      "window CONFIRMER\n"
      "press Continuer\n"
      "window FICHE_CAISSE\n"
      "expect SOLDE 0.00\n"
      "press ?BUTTON1\n"
      // Opened again from the list, and its invoice printed again.
      "window LISTE_DES_RESA\n"
      "tab TAB14\n"
      "choose LIST 1\n"
      "press BUTTON3:3\n"
      "window FICHE_CAISSE\n"
      "expect TOTAL_RECU 17.80\n"
      "press ?BUTTON14:4\n"
      "window CONFIRMER\n"
      "press Continuer\n"
      "window FICHE_CAISSE\n"
      "close\n"
      "window LISTE_DES_RESA\n"
      "press BUTTON1\n"
      "window Planning1280\n"
      "press BUTTON13\n"
      "window CONFIRMER\n"
      "press Continuer\n",
      [&](data::Tables& t) {
        ASSERT_EQ(t.RESA.records(), 1);
        const data::ResaRecord r = sale(t, 1);
        EXPECT_EQ(r.NUM_CLIENT, 99999u);
        EXPECT_EQ(r.NUM_CLIENT_FACT, 99999u);
        EXPECT_EQ(r.NOM_CLIENT.str(), "CAISSE");
        EXPECT_EQ(r.NUM_CHAMBRE, 0u);
        EXPECT_EQ(r.ETAT, 3);
        EXPECT_EQ(r.PREFACTURE, 1);
        EXPECT_EQ(r.TRANSFERT, 0);
        // The reference from the invoice counter, once.
        EXPECT_EQ(r.REF_FACTURE.str(), "FAH26-41");
        ASSERT_TRUE(data::loadSettings(t.HOTEL));
        EXPECT_EQ(t.HOTEL.rec.NUM_BASE, 42);
        EXPECT_EQ(chargeLines(t, 1), (std::vector<Line>{{"PETIT DEJEUNER", 1, "9.00"},
                                                        {"CAFE", 3, "7.50"},
                                                        {"JOURNAL", 1, "1.30"}}));
        EXPECT_EQ(payments(t, 1), (std::vector<Line>{{"ESPECES", 0, "10.00"}, {"CARTE BANCAIRE", 0, "7.80"}}));
        EXPECT_EQ(r.MT_DU.value(), dec("17.80"));
        EXPECT_EQ(r.MT_RECU.value(), dec("17.80"));
        EXPECT_EQ(r.MT_SOLDE.value(), dec("0"));
        // VAT: 9.00 and 1.30 at 5.5 %, 7.50 at 10 %.
        EXPECT_EQ(r.TOT_TVA1.value(), dec("0.54"));
        EXPECT_EQ(r.TOT_TVA2.value(), dec("0.68"));
        EXPECT_EQ(r.TAUX1.value(), dec("5.50"));
        EXPECT_EQ(r.TAUX2.value(), dec("10.00"));
        // The reprint's print lines: one per article, then the payments as negative lines.
        EXPECT_EQ(printLines(t), (std::vector<Line>{{"PETIT DEJEUNER", 1, "9.00"},
                                                    {"CAFE", 3, "7.50"},
                                                    {"JOURNAL", 1, "1.30"},
                                                    {"ESPECES", 0, "-10.00"},
                                                    {"CARTE BANCAIRE", 0, "-7.80"}}));
        t.MAGASIN.setStart(-1);
        ASSERT_TRUE(t.MAGASIN.next());
        EXPECT_EQ(t.MAGASIN.rec.NUM_RESA, 1u);
        // The pass-through client, added by the validation.
        t.CLIENTS.clearBuffer();
        t.CLIENTS.rec.NUM_CLI = 99999;
        ASSERT_TRUE(t.CLIENTS.get(t.CLIENTS.KeyNUM_CLI));
        EXPECT_EQ(t.CLIENTS.rec.REF_CLI.str(), "CA");
      });
  // The situation and the invoice on the printer, the reprint in the preview.
  ASSERT_EQ(printer.printed().size(), 2u);
  EXPECT_EQ(printer.printed()[0].find("FAH26"), std::string::npos) << printer.printed()[0];
  EXPECT_NE(printer.printed()[0].find("17,80"), std::string::npos) << printer.printed()[0];
  EXPECT_NE(printer.printed()[1].find("FAH26-41"), std::string::npos) << printer.printed()[1];
  ASSERT_EQ(preview.text.printed().size(), 1u);
  EXPECT_NE(preview.text.printed()[0].find("FAH26-41"), std::string::npos);
  EXPECT_NE(preview.text.printed()[0].find("7,50"), std::string::npos);
}

// A sale closed untouched is not kept; one with an article is thrown away by the step back; a
// billed sale steps back to reserved under the manager password and keeps what it holds, and its
// payment is taken off behind the password.
TEST_F(CounterRoad, UntouchedSaleDiscardedReservedSaleDeletedBilledSaleSteppedBack) {
  const std::string breakfast =
      "press ?BUTTON11\n"
      "window LISTE_ARTICLES_FACTURE\n"
      "choose ?Articles \"PETIT DEJEUNER\"\n"
      "press ?Valider\n"
      "window FICHE_CAISSE\n"
      "expect TOTAL_DU 9.00\n";
  backend.script(
      "window Planning1280\n"
      "press BUTTON14:6\n"
      "window LISTE_DES_RESA\n"
      "press BUTTON34\n"
      "window FICHE_CAISSE\n"
      "close\n"
      "window LISTE_DES_RESA\n"
      "press BUTTON34\n"
      "window FICHE_CAISSE\n" +
      breakfast +
      // The double click marks the line as an extra, and the list shows it.
      "choose ?LIST \"PETIT DEJEUNER\"\n"
      "dblclick ?LIST\n");
  backend.then([](platform::ui::Window& w) {
    EXPECT_EQ(w.caption, "CAISSE");
    EXPECT_FALSE(w.at(w.number("?BUTTON14")).disabled);
    EXPECT_TRUE(w.at(w.number("?BUTTON14:4")).disabled);  // nothing billed yet
    // Only "Modifier tarif" has a text; the others show their icon and tip.
    for (const platform::ui::Control& c : w.controls()) {
      if (c.kind != platform::ui::Kind::Button || c.name == "?MODIFIER_TARIF") continue;
      EXPECT_TRUE(c.text.empty() && !c.icon.empty() && !c.tooltip.empty()) << c.name;
    }
    const auto& rows = w.at(w.number("?LIST")).list->rows;
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].cells[5].icon, 1);
  });
  play(
      "press ?BUTTON1:2\n"
          "window CONFIRMER\n"
          "press Continuer\n"
          "window LISTE_DES_RESA\n"
          "press BUTTON34\n"
          "window FICHE_CAISSE\n" +
          breakfast +
          "press ?BUTTON14\n"
          "window CONFIRMER\n"
          "press Continuer\n"
          "window SELECTION_REGLEMENT\n"
          "press ?R1\n"
          "window CONFIRMER\n"
          "press Continuer\n"
          "window FICHE_CAISSE\n"
          "press ?BUTTON1:2\n"
          "window CONFIRMER_PASSE_MANAGER\n"
          "press Continuer\n"
          "window FICHE_CAISSE\n"
          "expect caption \"RESERVATION N° 1 *** PRINCIPALE 0- ***\"\n"
          // Its payment taken off, behind the manager password.
          "choose ?LIST:3 1\n"
          "press ?DELETE:3\n"
          "window CONFIRMER_PASSE_MANAGER\n"
          "press Annuler\n"
          "window FICHE_CAISSE\n"
          "expect TOTAL_RECU 9.00\n"
          "press ?DELETE:3\n"
          "window CONFIRMER_PASSE_MANAGER\n"
          "press Continuer\n"
          "window FICHE_CAISSE\n"
          "expect TOTAL_RECU 0.00\n"
          "close\n"
          "window LISTE_DES_RESA\n"
          "press BUTTON1\n"
          "window Planning1280\n"
          "press BUTTON13\n"
          "window CONFIRMER\n"
          "press Continuer\n",
      [&](data::Tables& t) {
        ASSERT_EQ(t.RESA.records(), 1);
        const data::ResaRecord r = sale(t, 1);
        EXPECT_EQ(r.ETAT, 0);
        EXPECT_EQ(r.REF_FACTURE.str(), "FAH26-41");
        EXPECT_EQ(chargeLines(t, 1), (std::vector<Line>{{"PETIT DEJEUNER", 1, "9.00"}}));
        EXPECT_TRUE(payments(t, 1).empty());
        EXPECT_EQ(t.PRESTATIONS.records(), 1);  // the deleted sale's line went with it
      });
  EXPECT_EQ(printer.printed().size(), 1u);
}

}  // namespace
