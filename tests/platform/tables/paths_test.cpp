// Windows-style file names resolved on this machine.

#include "platform/system/paths.h"

#include <filesystem>

#include "test_support.h"

using platform::system::PathMap;

namespace tabletest {
namespace {

// Turns Windows names into local paths in two steps of growing contact with the disk: lexical
// works on the spelling alone, and resolve also adopts the letter case of entries that exist. The
// last test follows a table's file name through an open after the process has changed folder.
TEST(PathsTest, NamesAreMappedLexically) {
  PathMap m;
  // C: gets no root here, so its names land under "/".
  m.setDriveRoot('D', "/mnt/d");
  struct Case {
    const char* name;
    const char* expected;
  } cases[] = {
      {"C:\\HOTEL\\RESA.tps", "/HOTEL/RESA.tps"},
      {"c:\\HOTEL\\\\GESTION\\Clients.tps", "/HOTEL/GESTION/Clients.tps"},
      {"D:\\Caisse\\OCXCMD.tps", "/mnt/d/Caisse/OCXCMD.tps"},
      {"C:RESA.tps", "/RESA.tps"},
      {"\\CHCOPY.tps", "/CHCOPY.tps"},
      {"/srv/hotel/RESA.tps", "/srv/hotel/RESA.tps"},
      {"/srv/hotel\\CHCOPY.tps", "/srv/hotel/CHCOPY.tps"},  // current folder glued to "\CHCOPY.tps"
      {"HOTEL.ini", "/base/dir/HOTEL.ini"},
      {"..\\autre\\.\\x.tps", "/base/autre/x.tps"},
      {"C:\\HOTELRESA.tps", "/HOTELRESA.tps"},  // a folder without its final "\": nothing added
  };
  for (const auto& c : cases) EXPECT_EQ(m.lexical(c.name, "/base/dir"), c.expected) << c.name;
}

TEST(PathsTest, ExistingComponentsAreMatchedWithoutLetterCase) {
  std::string dir = makeScratch();
  std::filesystem::create_directories(dir + "/Hotel/Données");
  std::ofstream(dir + "/Hotel/Hotel.ini") << "x";
  PathMap m;
  m.setDriveRoot(dir);
  EXPECT_EQ(m.resolve("C:\\HOTEL\\HOTEL.ini", "/"), dir + "/Hotel/Hotel.ini");
  // The base folder is matched too: "/hotel" comes back as "/Hotel".
  EXPECT_EQ(m.resolve("hotel.INI", dir + "/hotel"), dir + "/Hotel/Hotel.ini");
  EXPECT_EQ(m.resolve("C:\\hotel\\DONNÉES\\RESA.tps", "/"),
            dir + "/Hotel/Données/RESA.tps");  // new file: its case
  // Two entries differing by case only: always the same one.
  std::ofstream(dir + "/Hotel/HOTEL.INI") << "y";
  // Even the exact spelling "Hotel.ini" yields HOTEL.INI, so an exact match has no priority;
  // capitals come first in byte order.
  EXPECT_EQ(m.resolve("Hotel.ini", dir + "/Hotel"), dir + "/Hotel/HOTEL.INI");
  EXPECT_EQ(m.resolve("hotel.ini", dir + "/Hotel"), dir + "/Hotel/HOTEL.INI");
  std::filesystem::remove_all(dir);
}

TEST_F(TablesTest, FixedNamesStayInTheFolderTheProgramStartedIn) {
  Item t(kItem, reg);
  t.setFileName("item.TPS");
  ASSERT_TRUE(t.open());
  t.close();
  std::string elsewhere = makeScratch();
  auto cwd = std::filesystem::current_path();
  // A name resolved against the current folder would now miss the file and create another one in
  // elsewhere.
  std::filesystem::current_path(elsewhere);
  Item u(kItem, reg);
  u.setFileName("ITEM.tps");  // another spelling of the same file
  ASSERT_TRUE(u.open());
  EXPECT_EQ(u.path(), dir + "/item.TPS");
  // The current folder belongs to the whole process, so it is put back before the later tests run.
  std::filesystem::current_path(cwd);
  std::filesystem::remove_all(elsewhere);
}

}  // namespace
}  // namespace tabletest
