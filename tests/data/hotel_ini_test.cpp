// The settings file "HOTEL.ini" as the system reads and writes it, and the file name of every
// table built from its three folders.

#include "data/hotel_ini.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "data/catalogue.h"
#include "data/file_names.h"
#include "platform/ini/ini_file.h"

namespace {

namespace fs = std::filesystem;

// A folder for one test, named after the process and the running test so that neither parallel
// programs nor neighbouring tests share files. It is emptied at the start as well as removed at
// the end, because a crashed run leaves its files behind.
struct TempDir {
  fs::path path;
  TempDir() {
    path = fs::temp_directory_path() / ("hotel-data-ini-" + std::to_string(::getpid()) + "-" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(path);
    fs::create_directories(path);
  }
  ~TempDir() { fs::remove_all(path); }
};

// Reads in binary mode so that the text compared is byte for byte what was saved, line ends
// included.
std::string slurp(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// Every table's file name for the folders C:\GESTION\, D:\CAISSE\, F:\HOTEL\ seen from the
// workstation folder C:\POSTE1.
TEST(FileNames, EveryTableFromTheThreeFolders) {
  // Keyed by table label, which often differs from the file name: REGLEMENTS is kept in
  // Reglemen.tps and TYPE_CHAMBRE in TYPE_CHA.tps. The entries without a folder are fixed names
  // that none of the settings affects.
  const std::map<std::string, std::string> want = {
      {"FACTURES", R"(C:\GESTION\Factures.tps)"},
      {"LG_FACT", R"(C:\GESTION\Lg_fact.tps)"},
      {"REGLEMENTS", R"(C:\GESTION\Reglemen.tps)"},
      {"ARTICLES", R"(C:\GESTION\Articles.tps)"},
      {"CLIENTS", R"(C:\GESTION\Clients.tps)"},
      {"MODEREGL", R"(C:\GESTION\Moderegl.tps)"},
      {"TVA", R"(C:\GESTION\Tva.tps)"},
      {"MAGASIN", R"(C:\GESTION\Magasin.tps)"},
      {"Sous_fam", R"(C:\GESTION\Sous_fam.tps)"},
      {"OCXCMD", R"(D:\CAISSE\OCXCMD.tps)"},
      {"ARTCOMP", R"(F:\HOTEL\ARTCOMP.tps)"},
      {"CHAMBRES", R"(F:\HOTEL\CHAMBRES.tps)"},
      {"FERIE", R"(F:\HOTEL\FERIE.tps)"},
      {"FERME", R"(F:\HOTEL\FERME.tps)"},
      {"FORFAIT", R"(F:\HOTEL\FORFAIT.tps)"},
      {"GRARTICLE", R"(F:\HOTEL\GRARTICL.tps)"},
      {"HOTEL", R"(F:\HOTEL\HOTEL.tps)"},
      {"LG_FORFAIT", R"(F:\HOTEL\LG_FORFAIT.tps)"},
      {"LG_GRART", R"(F:\HOTEL\LG_GRART.tps)"},
      {"MAINCOUR", R"(F:\HOTEL\MAINCOUR.tps)"},
      {"PAYS", R"(F:\HOTEL\PAYS.tps)"},
      {"PERIODE", R"(F:\HOTEL\PERIODE.tps)"},
      {"PRESTATIONS", R"(F:\HOTEL\PRESTATI.tps)"},
      {"PREVISION", R"(F:\HOTEL\PREVISIO.tps)"},
      {"PRE_REGL", R"(F:\HOTEL\PRE_REGL.tps)"},
      {"RESA", R"(F:\HOTEL\RESA.tps)"},
      {"ROOMING", R"(F:\HOTEL\ROOMING.tps)"},
      {"STANDARD", R"(F:\HOTEL\STANDARD.tps)"},
      {"TITRE", R"(F:\HOTEL\TITRE.tps)"},
      {"TYPE_CHAMBRE", R"(F:\HOTEL\TYPE_CHA.tps)"},
      {"TYPE_CLIENT", R"(F:\HOTEL\TYPE_CLI.tps)"},
      {"CHCOPY", R"(C:\POSTE1\CHCOPY.tps)"},
      {"COPY_PRE", R"(C:\POSTE1\COPY_PRE.tps)"},
      {"IMP_FAC", R"(C:\POSTE1\IMP_FAC.tps)"},
      {"CAISSEH", "CAISSEH"},
      {"CHFORFAIT", "CHFORFAI"},
      {"STAT_DISPO", "STAT_DIS"},
      {"LG_TYPE_CLIENT", "LGTYPCLI.TPS"},
      // Aliases open their file.
      {"RESA2", R"(F:\HOTEL\RESA.tps)"},
      {"RESA3", R"(F:\HOTEL\RESA.tps)"},
      {"CHAMBRES2", R"(F:\HOTEL\CHAMBRES.tps)"},
      {"ROOMING2", R"(F:\HOTEL\ROOMING.tps)"},
      {"HOTEL2", R"(F:\HOTEL\HOTEL.tps)"},
      {"PRESTATIONS2", R"(F:\HOTEL\PRESTATI.tps)"},
      {"PRE_REGL2", R"(F:\HOTEL\PRE_REGL.tps)"},
      {"MAINCOUR2", R"(F:\HOTEL\MAINCOUR.tps)"},
      {"MAINCOUR3", R"(F:\HOTEL\MAINCOUR.tps)"},
  };
  // A label written twice above would be dropped silently by the map, and this count would show
  // it.
  ASSERT_EQ(want.size(), 47u);
  platform::ini::IniFile ini;
  ini.parse(
      "[REP_GESTION]\nREP_GESTION=C:\\GESTION\\\n[REP_CAISSE]\nREP_CAISSE=D:\\CAISSE\\\n"
      "[REP_TRAVAIL]\nREP_TRAVAIL=F:\\HOTEL\\\n");
  data::TableFileNames names = data::buildFileNames(ini, "C:\\POSTE1");
  EXPECT_EQ(names.REP_GESTION, "C:\\GESTION\\");
  EXPECT_EQ(names.REP_TRAVAIL, "F:\\HOTEL\\");
  // A catalogue label without an expected name makes at() throw, so a new table cannot slip
  // through unchecked.
  for (const auto* d : data::catalogue()) EXPECT_EQ(names.nameFor(*d), want.at(d->label)) << d->label;
}

// Folder and file name are simply joined, so a missing separator shows in the result: "F:\HOTEL"
// and "RESA.tps" give "F:\HOTELRESA.tps". Work files always get a backslash after the current
// folder, which is why the root "C:\" yields two in a row. Only an empty REP_TRAVAIL falls back to
// the current folder; the other two leave the bare file name.
TEST(FileNames, FolderRules) {
  struct Case {
    const char* what;
    data::TableFolders folders;
    const char* current;
    const char* table;
    const char* name;
  };
  const Case cases[] = {
      {"empty REP_TRAVAIL: the current folder", {"", "", ""}, "C:\\POSTE1", "RESA", "C:\\POSTE1\\RESA.tps"},
      {"no final separator: nothing added", {"", "", "F:\\HOTEL"}, "C:\\", "RESA", "F:\\HOTELRESA.tps"},
      {"trailing blanks removed",
       {"C:\\GESTION\\   ", "", ""},
       "C:\\P",
       "CLIENTS",
       "C:\\GESTION\\Clients.tps"},
      {"empty REP_GESTION: no folder", {"", "", ""}, "C:\\P", "FACTURES", "Factures.tps"},
      {"empty REP_CAISSE: no folder", {"", "", ""}, "C:\\P", "OCXCMD", "OCXCMD.tps"},
      {"work file at the root keeps the rule's text", {"", "", ""}, "C:\\", "CHCOPY", "C:\\\\CHCOPY.tps"},
      {"current folder with trailing blanks", {"", "", ""}, "C:\\P  ", "IMP_FAC", "C:\\P\\IMP_FAC.tps"},
      {"a machine folder", {"", "", ""}, "/srv/hotel", "RESA", "/srv/hotel\\RESA.tps"},
  };
  for (const auto& c : cases) {
    auto names = data::buildFileNames(c.folders, c.current);
    EXPECT_EQ(names.nameFor(*data::findDecl(c.table)), c.name) << c.what;
  }
  // The fallback is also visible in the folder itself, already completed with its backslash.
  EXPECT_EQ(data::buildFileNames(data::TableFolders{}, "C:\\POSTE1").REP_TRAVAIL, "C:\\POSTE1\\");
}

// Three kinds of absence read alike: IMPCH is present but empty, HARTICLE is not a number, and
// DTICKET is missing altogether. All give 0, while missing texts give an empty string and a
// missing window gives no place.
TEST(HotelIni, MissingKeysReadAsTheirDefaults) {
  platform::ini::IniFile file;
  file.parse("[CONFIG]\nIMPCH=\nHARTICLE=x\n");
  data::HotelIni ini(file);
  EXPECT_EQ(ini.impch(), 0);
  EXPECT_EQ(ini.harticle(), 0);
  EXPECT_EQ(ini.dticket(), 0);
  EXPECT_EQ(ini.repGestion(), "");
  EXPECT_EQ(ini.repCaisse(), "");
  EXPECT_EQ(ini.repTravail(), "");
  EXPECT_EQ(ini.dateEtat(), 0);
  EXPECT_EQ(ini.sectors(), "");
  EXPECT_FALSE(ini.windowPlace("CONFIGURATION").has_value());
}

// The timeout is 30 seconds when the key is missing, zero, negative or not a number, and 100000 is
// cut to 300. Blanks around a value are dropped but those inside are kept, so " reception " loses
// its edges and "pa ss" stays whole.
TEST(HotelIni, MailLogInAndTimeout) {
  struct Case {
    const char* text;
    std::string user, password, caFile;
    int timeout;
  };
  const Case cases[] = {
      {"", "", "", "", 30},
      {"[MAIL]\nSMTP_USER= reception \nSMTP_PASSWORD=pa ss\nSMTP_TIMEOUT=12\nSMTP_CAFILE=/etc/hotel/ca.pem\n",
       "reception", "pa ss", "/etc/hotel/ca.pem", 12},
      {"[MAIL]\nSMTP_TIMEOUT=0\n", "", "", "", 30},
      {"[MAIL]\nSMTP_TIMEOUT=-5\n", "", "", "", 30},
      {"[MAIL]\nSMTP_TIMEOUT=abc\n", "", "", "", 30},
      {"[MAIL]\nSMTP_TIMEOUT=100000\n", "", "", "", 300},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    platform::ini::IniFile file;
    file.parse(c.text);
    auto m = data::HotelIni(file).mailLogin();
    EXPECT_EQ(m.user, c.user);
    EXPECT_EQ(m.password, c.password);
    EXPECT_EQ(m.caFile, c.caFile);
    EXPECT_EQ(m.timeoutSeconds, c.timeout);
  }
}

// Starts from a file written by hand, changes it through HotelIni, saves, and reads it again with
// a second IniFile, so that the values checked come from the disk and not from memory.
TEST(HotelIni, WrittenByTheApplicationReadsBackTheSame) {
  TempDir dir;
  const fs::path path = dir.path / "HOTEL.ini";
  {
    std::ofstream out(path, std::ios::binary);
    out << "; réglages du poste\n[CAISSE_EXTERNE]\nPORT=COM2\nVitesse=9600\n\n"
           "[Config]\nIMPCH=3\nAUTRE=garde\n";
  }
  {
    platform::ini::IniFile file(path.string());
    ASSERT_TRUE(file.load());
    data::HotelIni ini(file);
    EXPECT_EQ(ini.impch(), 3);  // section names match without letter case
    ini.setImpch(2);
    ini.setHarticle(1);
    ini.setDticket(0);
    ini.setRepGestion("C:\\GESTION\\");
    ini.setRepCaisse("D:\\CAISSE\\");
    // Stored as empty on purpose: it must read back as empty, and the table names at the end then
    // use the current folder for RESA.
    ini.setRepTravail("");
    ini.setDateEtat(80123);
    // A window without a size is a valid place, and the missing width must still be missing after
    // the round trip rather than turn into 0.
    ini.setWindowPlace("Planning1024", {false, 10, 20, std::nullopt, std::nullopt});
    ini.setWindowPlace("VOIR_MAIN_COURANTE", {true, 0, 5, 640, 480});
    ini.setWindowPlace(data::ini::kPreviewWindow, {false, 1, 2, 300, 200});
    ini.setSectors("Planning1024,VOIR_MAIN_COURANTE");
    ASSERT_TRUE(file.save());
  }
  platform::ini::IniFile file(data::settingsFilePath(dir.path).string());
  ASSERT_TRUE(file.load());
  data::HotelIni ini(file);
  EXPECT_EQ(ini.impch(), 2);
  EXPECT_EQ(ini.harticle(), 1);
  EXPECT_EQ(ini.dticket(), 0);
  EXPECT_EQ(ini.repGestion(), "C:\\GESTION\\");
  EXPECT_EQ(ini.repCaisse(), "D:\\CAISSE\\");
  EXPECT_EQ(ini.repTravail(), "");
  EXPECT_EQ(ini.dateEtat(), 80123);
  auto p = ini.windowPlace("Planning1024");
  ASSERT_TRUE(p.has_value());
  EXPECT_FALSE(p->maximized);
  EXPECT_EQ(p->x, 10);
  EXPECT_EQ(p->y, 20);
  EXPECT_FALSE(p->width.has_value());
  auto q = ini.windowPlace("VOIR_MAIN_COURANTE");
  ASSERT_TRUE(q.has_value());
  EXPECT_TRUE(q->maximized);
  EXPECT_EQ(q->width, 640);
  EXPECT_EQ(q->height, 480);
  EXPECT_EQ(ini.windowPlace(data::ini::kPreviewWindow)->height, 200);
  EXPECT_EQ(ini.sectors(), "Planning1024,VOIR_MAIN_COURANTE");

  // What the system does not know is still there, as it was.
  EXPECT_EQ(file.get("CAISSE_EXTERNE", "PORT"), "COM2");
  EXPECT_EQ(file.get("CAISSE_EXTERNE", "Vitesse"), "9600");
  // The file spells this section "[Config]", so the key is found here only because letter case is
  // ignored.
  EXPECT_EQ(file.get("CONFIG", "AUTRE"), "garde");
  std::string text = slurp(path);
  // A search from position 0 that returns 0 means the text begins with this passage, so the
  // comment line and the foreign section keep their place and order.
  EXPECT_EQ(text.rfind("; réglages du poste\n[CAISSE_EXTERNE]\nPORT=COM2\nVitesse=9600\n", 0), 0u) << text;
  EXPECT_NE(text.find("Maximize=Yes"), std::string::npos);
  EXPECT_NE(text.find("[__Dont_Touch_Me__]\nSectors=Planning1024,VOIR_MAIN_COURANTE"), std::string::npos);

  // The folders written here are the folders the tables are then found in.
  auto names = data::buildFileNames(file, "C:\\POSTE1");
  EXPECT_EQ(names.nameFor(data::decl::CLIENTS), "C:\\GESTION\\Clients.tps");
  EXPECT_EQ(names.nameFor(data::decl::RESA), "C:\\POSTE1\\RESA.tps");
}

TEST(HotelIni, OneFileWhateverTheCaseOfItsName) {
  TempDir dir;
  // An empty folder gives the default spelling. Once a file exists under another spelling, that
  // one is returned, so that a second settings file is not started beside it.
  EXPECT_EQ(data::settingsFilePath(dir.path), dir.path / "HOTEL.ini");
  { std::ofstream(dir.path / "Hotel.ini") << "[REP_TRAVAIL]\nREP_TRAVAIL=E:\\H\\\n"; }
  fs::path found = data::settingsFilePath(dir.path);
  EXPECT_EQ(found, dir.path / "Hotel.ini");
  platform::ini::IniFile file(found.string());
  ASSERT_TRUE(file.load());
  EXPECT_EQ(data::HotelIni(file).repTravail(), "E:\\H\\");
}

// Values that do not fit are refused: a window place is not used, a day is no day.
TEST(HotelIni, ValuesThatDoNotFitAreRefusedNotWrapped) {
  TempDir dir;
  platform::ini::IniFile file((dir.path / "HOTEL.ini").string());
  data::HotelIni ini(file);
  // 4294967306 is 2^32 + 10 and would turn into a plausible 10 if cut to 32 bits; -2147483649 is
  // one below the smallest 32-bit value. A negative size is refused, but a negative position such
  // as -20 is kept.
  struct Case {
    const char *key, *value;
    bool placeKept;
  } cases[] = {{"XPos", "4294967306", false},
               {"YPos", "-2147483649", false},
               {"Width", "-1", false},
               {"Height", "99999999999", false},
               {"XPos", "-20", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.key) + "=" + c.value);
    // Writes a complete valid place again before each case, so that the one value set next is the
    // only possible reason for a refusal.
    ini.setWindowPlace("Planning1024", {false, 10, 20, 800, 600});
    file.set("Planning1024", c.key, c.value);
    EXPECT_EQ(ini.windowPlace("Planning1024").has_value(), c.placeKept);
  }
  for (const char* day : {"4295047419", "-80123", "99999999"}) {  // 80123 + 2^32; past year 32767
    file.set(data::ini::kDateEtat, data::ini::kDateEtat, day);
    // A refused day reads as 0, the same as a date that was never written.
    EXPECT_EQ(ini.dateEtat(), 0) << day;
  }
}

}  // namespace
