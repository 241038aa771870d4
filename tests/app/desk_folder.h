#pragma once
// A hotel's data folder for the roads of the desk: the tables written as the data tool loads
// them (one CSV per table), then the application itself started on the folder with the headless
// backend and a script. Nothing here opens a table for the application: what a road needs open,
// the application's own windows open.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "app/application.h"
#include "platform/report/preview.h"
#include "platform/ui/headless/headless.h"
#include "table_csv.h"
#include "table_tool.h"

namespace desk_test {

namespace fs = std::filesystem;
using namespace platform::core;

// Keeps each document the print preview is given, without a window.
class KeptDocuments : public platform::report::Viewer {
 public:
  void show(platform::ui::Runtime&, const platform::report::Document& doc) override { shown.push_back(doc); }
  std::vector<std::string> titles() const {
    std::vector<std::string> out;
    for (const auto& d : shown) out.push_back(d.title);
    return out;
  }
  std::vector<platform::report::Document> shown;
};

class DeskFolder {
 public:
  explicit DeskFolder(const std::string& name, DayNumber today)
      : dir(fs::temp_directory_path() / ("desk_" + name + "_" + std::to_string(getpid()))),
        clock(today, timeValue(9, 0)) {
    fs::remove_all(dir);
    fs::create_directories(dir);
    setenv("HOTEL_OWNER_PASSWORD", "proprio8", 1);
  }
  ~DeskFolder() { fs::remove_all(dir); }
  DeskFolder(const DeskFolder&) = delete;
  DeskFolder& operator=(const DeskFolder&) = delete;

  // Rows of one table, as `hotel-tables load LABEL FILE` takes them: a heading line of full
  // field names, then one line per record.
  void load(const std::string& label, const std::string& csv) {
    const fs::path file = dir / (label + ".csv");
    std::ofstream(file, std::ios::binary) << csv;
    std::ostringstream out;
    const auto r = hotel_tables::loadTable(dir.string(), label, file.string(), out, true);
    ASSERT_EQ(r.exitCode, 0) << label << ": " << r.message;
    fs::remove(file);
  }

  // The hotel of the roads: rooms 12 and 15 ("DBL", 80.00 a night in season 1) and 14 ("SGL",
  // 60.00), the breakfast, the telephone, the deposit's article, every article at the VAT code 1
  // of 10 %, two payment modes, client 500 MARTIN, the establishment, the settings record
  // (invoice counter at 1, the drawer command on, a confirmation template).
  void hotel() {
    load("TYPE_CHAMBRE",
         "TCH:CODE,TCH:ARTICLE_FACTURATION,TCH:NB_LIT_2_PLACE\n"
         "DBL,101,1\n"
         "SGL,102,0\n");
    load("CHAMBRES",
         "CHA:NUM_CHAMBRE,CHA:TYPE_CHAMBRE,CHA:AFF_CHAMBRE,CHA:POSTE\n"
         "12,DBL,12,112\n"
         "14,SGL,14,114\n"
         "15,DBL,15,115\n");
    load("ARTICLES",
         "ART:CODE,ART:DESI,ART:P_VENTE_TTC,ART:TARIF1_TTC,ART:C_TVA,ART:TAUX_TVA\n"
         "101,CHAMBRE DOUBLE,70.00,80.00,1,10.00\n"
         "102,CHAMBRE SIMPLE,50.00,60.00,1,10.00\n"
         "201,PETIT DEJEUNER,8.00,8.00,1,10.00\n"
         "401,TELEPHONE,0.00,0.00,1,10.00\n"
         "501,ARRHES,0.00,0.00,1,10.00\n");
    load("TVA", "TVA:C_TVA,TVA:TAUX\n1,10.00\n");
    load("MODEREGL", "MOD:NUM_MODE,MOD:DESIGNATION\n1,ESPECES\n2,CARTE BANCAIRE\n");
    load("PERIODE", "PER:DATE_PERIODE,PER:CODE_TARIF,PER:DESI_PERIODE\n2026-01-01,1,PERIODE\n");
    load("TYPE_CLIENT", "TCL:CODE\nIND\n");
    load("TITRE", "TIT:TITRE\nM.\nMME\n");
    load("PAYS", "PAY:CODE,PAY:LIBELLE\nFR,FRANCE\n");
    load("CLIENTS", "CLI:NUM_CLI,CLI:NOM_CLI,CLI:TITRE,CLI:TYPE_TARIF,CLI:CODE_PAYS\n500,MARTIN,M.,IND,FR\n");
    load("MAGASIN", "MAG:ENSEIGNE,MAG:VILLE,MAG:TELEPHONE\nHOTEL DE LA PLAGE,76790 ETRETAT,02 35 00 00 00\n");
    load("OCXCMD", "OCD:FONCTION\n");  // the cash-register program's commands, none yet
    load("HOTEL",
         "HOT:NUM_BASE,HOT:CODE_ART_TEL,HOT:CODE_ARRHES,HOT:T_CAISSE,HOT:TYPE_DEFAUT,HOT:MEMO_RESA\n"
         "1,401,501,1,IND,\"Le **DATE** **TCLI** **NCLI**, votre réservation **NRESA** du **DATEDU** au **DATEAU** "
         "est confirmée.\"\n");
  }

  // Stay `number` of client 500 in `room`, from `arrival` for `nights`, in `state`.
  struct Stay {
    uint32_t number = 1, room = 12;
    std::string arrival;  // YYYY-MM-DD
    std::string departure;
    unsigned nights = 1, state = 0;
    std::string name = "MARTIN";
    std::string extra;  // further cells, after the ones above (with `extraHeading`)
  };
  void stays(const std::vector<Stay>& list, const std::string& extraHeading = {}) {
    std::string csv =
        "RES:NUM_RESA,RES:NUM_CHAMBRE,RES:TYPE_CHAMBRE,RES:DATE_DEBUT,RES:NOMBRE_NUIT,RES:DATE_FIN,"
        "RES:NB_ADULTES,RES:NUM_CLIENT,RES:NOM_CLIENT,RES:NUM_CLIENT_FACT,RES:NOM_CLIENT_FACT,RES:ETAT,"
        "RES:HEURE_AR" +
        extraHeading + "\n";
    for (const Stay& s : list) {
      csv += std::to_string(s.number) + "," + std::to_string(s.room) + "," + (s.room == 14 ? "SGL" : "DBL") +
             "," + s.arrival + "," + std::to_string(s.nights) + "," + s.departure + ",2,500," + s.name +
             ",500," + s.name + "," + std::to_string(s.state) + ",11:00:00.00" + s.extra + "\n";
    }
    load("RESA", csv);
  }

  // Starts the application on the folder and plays `script`; the program's exit code.
  int run(const std::string& script) {
    app::StartOptions o;
    o.folder = dir.string();
    o.backend = &backend;
    o.desktop = &desktop;
    o.clock = &clock;
    o.kdfCost = 0;
    o.printer = &printer;
    o.viewer = &viewer;
    o.startProgram = [](const std::string&, const std::string&) {};
    app::Application a(o);
    backend.script(script);
    return a.run();
  }

  // A table's records after the run, as `hotel-tables dump` writes them.
  std::string dump(const std::string& label, const std::string& key = {}) const {
    setenv("HOTEL_OWNER_PASSWORD", "proprio8", 1);  // the application took it out at its start
    std::ostringstream out;
    const auto r = hotel_tables::dumpTable(dir.string(), label, key, out);
    EXPECT_EQ(r.exitCode, 0) << label << ": " << r.message;
    return out.str();
  }

  // The records of a table after the run, each as its cells by field name ("RES:ETAT").
  using Row = std::map<std::string, std::string>;
  std::vector<Row> rows(const std::string& label, const std::string& key = {}) const {
    std::vector<std::vector<std::string>> cells;
    std::string error;
    EXPECT_TRUE(hotel_tables::parseCsv(dump(label, key), cells, error)) << error;
    std::vector<Row> out;
    for (size_t r = 1; r < cells.size(); ++r) {
      Row row;
      for (size_t c = 0; c < cells[0].size() && c < cells[r].size(); ++c) row[cells[0][c]] = cells[r][c];
      out.push_back(std::move(row));
    }
    return out;
  }
  // The record of `label` whose `field` holds `value`; an empty row when none.
  Row find(const std::string& label, const std::string& field, const std::string& value) const {
    for (Row& r : rows(label))
      if (r[field] == value) return r;
    ADD_FAILURE() << "no " << label << " with " << field << " = " << value;
    return {};
  }

  fs::path dir;
  FixedClock clock;
  platform::ui::headless::HeadlessBackend backend{&clock};
  platform::system::FixedDesktop desktop{1280, 1024, true};
  platform::report::TextPrinter printer;     // the invoices
  KeptDocuments viewer;                      // the letters and fax forms
};

// The planning's quit button, confirmed.
inline constexpr const char* kQuit =
    "window Planning1280\n"
    "press BUTTON13\n"
    "window CONFIRMER\n"
    "press Continuer\n";

}  // namespace desk_test
