/*
 * Exercises two layers over an INI file: IniFile keeps the text and edits single keys in it, and
 * IniManager stores window places in such a file. Where the disk is involved, one object saves and
 * a fresh one reads back, so the checks see the file and not the memory. Those tests work in a
 * temporary directory named after the process and remove it at the end.
 */
#include "platform/ini/ini_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

using platform::ini::IniFile;

TEST(IniFile, ReadsSectionsAndKeysWithoutLetterCase) {
  IniFile f;
  f.parse(
      "; poste de la réception\r\n[REP_TRAVAIL]\r\nREP_TRAVAIL = C:\\HOTEL\\ \r\n"
      "[config]\nIMPCH=2\nHARTICLE=\n[Planning1280]\nXPos=12\n");
  // The blank and the carriage return after the last backslash are trimmed from the value.
  EXPECT_EQ(f.get("Rep_Travail", "rep_travail"), "C:\\HOTEL\\");
  EXPECT_EQ(f.getInt("CONFIG", "IMPCH"), 2);
  EXPECT_EQ(f.getInt("CONFIG", "HARTICLE", 7), 7);  // empty: the default
  EXPECT_EQ(f.get("CONFIG", "DTICKET", "0"), "0");  // missing: the default
  EXPECT_EQ(f.get("NOPE", "X"), "");
  // Lookup ignores letter case, but the names come back as written and in file order.
  EXPECT_EQ(f.sections(), (std::vector<std::string>{"REP_TRAVAIL", "config", "Planning1280"}));
}

TEST(IniFile, WriteBackKeepsWhatItDoesNotKnow) {
  const char* text = "; commentaire\n[Autre]\nCle=valeur accentuée é\n\n[CONFIG]\nIMPCH=1\n";
  IniFile f;
  f.parse(text);
  EXPECT_EQ(f.text(), text);
  // The name config finds the existing [CONFIG], whose line changes in place. A new key goes to
  // the end of its section, a new section to the end of the text.
  f.set("config", "IMPCH", "3");
  f.set("CONFIG", "DTICKET", "1");
  f.set("__Dont_Touch_Me__", "Sectors", "");
  EXPECT_EQ(f.text(),
            "; commentaire\n[Autre]\nCle=valeur accentuée é\n\n[CONFIG]\nIMPCH=3\nDTICKET=1\n"
            "[__Dont_Touch_Me__]\nSectors=\n");
  f.remove("CONFIG", "IMPCH");
  EXPECT_FALSE(f.find("CONFIG", "IMPCH"));
}

TEST(IniFile, MissingFileIsEmptyAndSaveIsWhole) {
  auto dir = std::filesystem::temp_directory_path() / ("ini_test_" + std::to_string(getpid()));
  std::filesystem::create_directories(dir);
  IniFile f((dir / "HOTEL.ini").string());
  ASSERT_TRUE(f.load());
  EXPECT_TRUE(f.sections().empty());
  f.set("REP_GESTION", "REP_GESTION", "C:\\GESTION\\");
  ASSERT_TRUE(f.save());
  IniFile g((dir / "HOTEL.ini").string());
  ASSERT_TRUE(g.load());
  EXPECT_EQ(g.get("REP_GESTION", "REP_GESTION"), "C:\\GESTION\\");
  EXPECT_FALSE(std::filesystem::exists(dir / "HOTEL.ini.tmp"));
  std::filesystem::remove_all(dir);
}

#include "platform/ini/ini_manager.h"

TEST(IniManager, StopWritesItsListAndKeepsOthersWrites) {
  auto dir = std::filesystem::temp_directory_path() / ("inim_test_" + std::to_string(getpid()));
  std::filesystem::create_directories(dir);
  std::string path = (dir / "HOTEL.ini").string();
  platform::ini::IniManager m;
  m.initialize(path);  // no file yet
  EXPECT_EQ(m.sectors(), "");
  m.updatePlace("VOIR_PRESTATIONS", {false, 10, 20, 300, 200}, true);
  {
    // Another writer (the settings window) changes the file meanwhile.
    IniFile other(path);
    other.load();
    other.set("REP_TRAVAIL", "REP_TRAVAIL", "D:\\DATA\\");
    other.save();
  }
  // The manager must merge its own entries into the file as it is now; writing back what
  // initialize found would lose REP_TRAVAIL.
  ASSERT_TRUE(m.shutdown());
  IniFile back(path);
  back.load();
  // Checked with find because get returns the same empty text for a missing key and for an empty
  // value.
  EXPECT_TRUE(back.find("__Dont_Touch_Me__", "Sectors"));
  EXPECT_EQ(back.get("REP_TRAVAIL", "REP_TRAVAIL"), "D:\\DATA\\");
  EXPECT_EQ(back.get("VOIR_PRESTATIONS", "Width"), "300");
  platform::ini::IniManager again;
  again.initialize(path);
  auto place = again.fetchPlace("VOIR_PRESTATIONS");
  ASSERT_TRUE(place);
  EXPECT_EQ(place->x, 10);
  EXPECT_FALSE(again.fetchPlace("Planning1280"));
  std::filesystem::remove_all(dir);
}

TEST(IniManager, APlaceWhoseValuesDoNotFitIsRefusedNotWrapped) {
  auto dir = std::filesystem::temp_directory_path() / ("inim_range_" + std::to_string(getpid()));
  std::filesystem::create_directories(dir);
  std::string path = (dir / "HOTEL.ini").string();
  // 4294967396 is 2^32 + 100 and would wrap to a plausible 100. -2147483649 lies one below the
  // 32-bit minimum, which itself is kept. A width of 0 is kept, a negative one is not.
  struct Case {
    const char *key, *value;
    bool kept;
  } cases[] = {{"XPos", "4294967396", false}, {"YPos", "-2147483649", false},
               {"Width", "-5", false},        {"Height", "9223372036854775807", false},
               {"XPos", "-2147483648", true}, {"Width", "0", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.key) + "=" + c.value);
    // Nothing is loaded into f, so each round starts empty and its save replaces the file of the
    // round before.
    IniFile f(path);
    f.set("LISTE_DES_RESA", "XPos", "10");
    f.set("LISTE_DES_RESA", "YPos", "20");
    f.set("LISTE_DES_RESA", "Width", "300");
    f.set("LISTE_DES_RESA", "Height", "200");
    // Comes last to overwrite one of the four good values, so that only this one can cause a
    // refusal.
    f.set("LISTE_DES_RESA", c.key, c.value);
    ASSERT_TRUE(f.save());
    platform::ini::IniManager m;
    m.initialize(path);
    EXPECT_EQ(m.fetchPlace("LISTE_DES_RESA").has_value(), c.kept);
  }
  std::filesystem::remove_all(dir);
}
