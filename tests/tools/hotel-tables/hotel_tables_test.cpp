#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/ini/ini_file.h"
#include "table_tool.h"

namespace fs = std::filesystem;
using hotel_tables::dumpTable;
using hotel_tables::loadTable;

namespace {

class HotelTablesTool : public ::testing::Test {
 protected:
  fs::path dir = fs::temp_directory_path() / ("hotel_tables_" + std::to_string(getpid()));
  void SetUp() override {
    fs::remove_all(dir);
    fs::create_directories(dir / "travail");
    setenv("HOTEL_OWNER_PASSWORD", "proprio8", 1);
  }
  void TearDown() override { fs::remove_all(dir); }
  std::string write(const std::string& name, const std::string& text) {
    auto p = dir / name;
    std::ofstream(p, std::ios::binary) << text;
    return p.string();
  }
  std::string dump(const std::string& table, const std::string& key = "") {
    std::ostringstream out;
    auto r = dumpTable(dir.string(), table, key, out);
    EXPECT_EQ(r.exitCode, 0) << r.message;
    return out.str();
  }
};

}  // namespace

TEST_F(HotelTablesTool, LoadThenDumpGivesTheSameRows) {
  // The tables are found through HOTEL.ini, its folder written the Windows way and in another case.
  platform::ini::IniFile ini((dir / "HOTEL.ini").string());
  ini.set("REP_TRAVAIL", "REP_TRAVAIL", (dir / "TRAVAIL").string() + "\\");
  ASSERT_TRUE(ini.save());
  std::string csv =
      "PAY:CODE,PAY:LIBELLE\n"
      "FR,France\n"
      "DE,\"Allemagne, République fédérale\"\n";
  std::ostringstream out;
  auto r = loadTable(dir.string(), "PAYS", write("pays.csv", csv), out);
  ASSERT_EQ(r.exitCode, 0) << r.message;
  std::string dumped = dump("PAYS");
  EXPECT_NE(dumped.find("FR,France"), std::string::npos) << dumped;
  EXPECT_NE(dumped.find("\"Allemagne, République fédérale\""), std::string::npos) << dumped;
  EXPECT_TRUE(fs::exists(dir / "travail" / "PAYS.tps"));
}

TEST_F(HotelTablesTool, DatesAmountsAndMemosRoundTrip) {
  std::string header = dump("RESA");
  ASSERT_EQ(header.rfind("RES:NUM_RESA,", 0), 0u) << header;
  std::string csv =
      "RES:NUM_RESA,RES:DATE_DEBUT,RES:DATE_FIN,RES:HEURE_AR,RES:MONTANT_ARRHES,RES:DATE_OPTION,"
      "RES:NOM_CLIENT,RES:BLOC_NOTE\n"
      "7,2026-12-24,2026-12-27,11:00:00.00,150.50,2026-12-20,Müller,\"Arrivée tardive,\nlit bébé\"\n";
  std::ostringstream out;
  auto r = loadTable(dir.string(), "RESA", write("resa.csv", csv), out);
  ASSERT_EQ(r.exitCode, 0) << r.message;
  std::string rows = dump("RESA", "KeyNUM_RESA");
  for (const char* expected : {"2026-12-24", "2026-12-27", "11:00:00.00", "150.50", "2026-12-20",
                               "Müller", "\"Arrivée tardive,\nlit bébé\""})
    EXPECT_NE(rows.find(expected), std::string::npos) << expected << " in " << rows;
}

TEST_F(HotelTablesTool, BadInputIsRefusedAndWritesNothing) {
  struct Case {
    const char* table;
    const char* csv;
    const char* says;
  } cases[] = {
      {"NOPE", "X\n1\n", "inconnue"},
      {"PAYS", "PAY:CODE,PAY:NOPE\nFR,x\n", "Colonne"},
      {"RESA", "RES:NUM_RESA,RES:DATE_DEBUT\n1,2026-02-30\n", "date"},
      {"RESA", "RES:NUM_RESA,RES:MONTANT_ARRHES\n1,12.345\n", "décimales"},
      {"RESA", "RES:NUM_RESA,RES:NB_ADULTES\n1,300\n", "limites"},
      {"RESA", "RES:NUM_RESA\n5\n5\n", "existe déjà"},
      {"RESA", "RES:NUM_RESA,RES:NOM_CLIENT\n1,\"non fermé\n", "guillemet"},
  };
  for (const auto& c : cases) {
    std::ostringstream out;
    auto r = loadTable(dir.string(), c.table, write("bad.csv", c.csv), out);
    EXPECT_EQ(r.exitCode, 1) << c.csv;
    EXPECT_NE(r.message.find(c.says), std::string::npos) << r.message;
  }
  std::string rows = dump("RESA");
  EXPECT_EQ(std::count(rows.begin(), rows.end(), '\n'), 1) << rows;  // the header alone
}

TEST_F(HotelTablesTool, SecretsAreMasked) {
  std::ostringstream out;
  auto r = loadTable(dir.string(), "RESA",
                     write("cb.csv", "RES:NUM_RESA,RES:NUM_CARTE_BLEUE\n1,4970101234567890\n"), out);
  ASSERT_EQ(r.exitCode, 0) << r.message;
  std::string rows = dump("RESA");
  EXPECT_EQ(rows.find("4970101234567890"), std::string::npos);
  EXPECT_NE(rows.find("********"), std::string::npos);
}
