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

#include "data/catalogue.h"
#include "platform/core/errors.h"
#include "platform/tables/file_registry.h"
#include "platform/tables/table.h"
#include "table_csv.h"

namespace {

// A value of every field at the edge of what it holds: texts at full length with accents,
// amounts with every digit, memos with commas, quotes and line breaks.
void fillEdge(void* buf, const platform::tables::RecordLayout& layout) {
  namespace access = platform::tables::access;
  using platform::tables::FieldType;
  using platform::tables::Holds;
  for (const auto& f : layout.fields) {
    switch (f.type) {
      case FieldType::String:
      case FieldType::Memo: {
        std::string s = f.isMemo() ? "Note, « accentuée » \"citée\"\nligne 2 " : "É";
        while (platform::core::charCount(s) < f.chars) s += f.isMemo() ? "à" : "x";
        access::setText(buf, f, s);
        break;
      }
      case FieldType::Decimal: {
        std::string digits(static_cast<size_t>(2 * f.bytes - 1), '9');
        if (f.places) digits.insert(digits.size() - f.places, ".");
        access::setDecimal(buf, f, *platform::core::Decimal::parse("-" + digits));
        break;
      }
      default:
        if (f.holds == Holds::DayNumber) access::setInteger(buf, f, platform::core::dayNumber(2026, 12, 21));
        else if (f.holds == Holds::TimeValue) access::setInteger(buf, f, platform::core::timeValue(23, 59, 59, 99));
        else if (f.type == FieldType::Long) access::setInteger(buf, f, -2147483647);
        else access::setInteger(buf, f, 1LL << 62);  // saturates to the field's largest value
    }
  }
}

}  // namespace

TEST_F(HotelTablesTool, EveryTableRoundTripsThroughTheTools) {
  for (const auto* d : data::catalogue()) {
    if (d->aliasOf) continue;  // an alias reads its file's rows
    const auto& layout = d->layout();
    if (std::string_view(d->label) == "MAGASIN") {
      // The establishment file must exist: the commercial-management program makes it.
      platform::tables::FileRegistry files({.baseFolder = dir.string()});
      std::vector<std::max_align_t> storage(layout.bufferSize / sizeof(std::max_align_t) + 1);
      platform::tables::Table t(*d, storage.data(), files);
      t.setFileName("Magasin.tps");
      t.setCreateWhenMissing(true);
      ASSERT_TRUE(t.open()) << platform::core::errorText();
      t.close();
    }
    std::vector<std::max_align_t> buf(layout.bufferSize / sizeof(std::max_align_t) + 1);
    platform::tables::access::clear(buf.data(), layout);
    fillEdge(buf.data(), layout);
    std::vector<std::string> header, cells, shown;
    for (const auto& f : layout.fields) {
      header.push_back(hotel_tables::fullFieldName(d->prefix, f));
      cells.push_back(hotel_tables::formatCell(buf.data(), f));
      shown.push_back(hotel_tables::formatCell(buf.data(), f, data::isMaskedField(*d, f)));
    }
    std::ostringstream out;
    auto r = loadTable(dir.string(), d->label,
                       write("row.csv", hotel_tables::csvLine(header) + hotel_tables::csvLine(cells)), out);
    ASSERT_EQ(r.exitCode, 0) << d->label << ": " << r.message;
    EXPECT_EQ(dump(d->label), hotel_tables::csvLine(header) + hotel_tables::csvLine(shown)) << d->label;
  }
}
