/*
 * Drives the folder selection dialog headless against a small tree on disk that stands for the
 * drives. SetUp rebuilds the tree for the running test and maps drive letters onto it. A test then
 * queues checks and script steps on f.ui, calls SELECT_DIRECTORY, and looks at what the call left
 * in its folder string. The steps have to be queued before that call, because the dialog runs
 * through them inside it.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "dialog_fixture.h"
#include "dialogs/folders.h"

namespace dialogs {
namespace {

namespace fs = std::filesystem;
using dialogtest::DialogFixture;
using platform::ui::Window;

class SelectDirectoryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The test's name is part of the path, so two tests never build or delete the same tree.
    root = fs::path(HOTEL_BINARY_DIR) / "test-output" / "drives" /
           ::testing::UnitTest::GetInstance()->current_test_info()->name();
    fs::remove_all(root);
    for (const char* d : {"c/Data/Hotel/Archives", "c/Data/Gestion", "c/Program", "d/Sauvegarde"})
      fs::create_directories(root / d);
    // A plain file beside the folders: RowsOfAFolder must not list it, and another test passes it
    // as if it were a folder.
    std::ofstream(root / "c/Data/notes.txt") << "x";
    folders.map('C', (root / "c").string(), 3);
    folders.map('d', (root / "d").string(), 4);
    // E points at a folder that is never created, yet the dialog still counts it among its three
    // drives.
    folders.map('E', (root / "missing").string(), 5);
    f.ctx.folders = &folders;
  }

  std::vector<std::string> rows(Window& w) {
    std::vector<std::string> r;
    for (const auto& row : w.at(2).list->rows) r.push_back(row.cells[0].text);
    return r;
  }

  fs::path root;
  MappedFolders folders;
  DialogFixture f;
};

TEST_F(SelectDirectoryTest, OpensOnTheGivenFolderAndGoesUp) {
  std::string folder = "c:\\data\\hotel";
  f.ui.then([&](Window& w) {
    EXPECT_EQ(w.caption, "Select Directory");
    EXPECT_EQ(w.at(1).text, "C:\\DATA\\HOTEL\\");
    // Row 0 is the current folder itself, without its trailing backslash; the subfolders follow in
    // upper case.
    EXPECT_EQ(rows(w), (std::vector<std::string>{"C:\\DATA\\HOTEL", "ARCHIVES"}));
    EXPECT_EQ(w.at(2).list->selected, 0);
    EXPECT_EQ(w.at(3).icon, "~SMDISK.ICO");
    const auto& drives = w.at(5).list->rows;
    ASSERT_EQ(drives.size(), 3u);
    EXPECT_EQ(drives[1].cells[0].text, "D");
    EXPECT_EQ(drives[1].cells[0].icon, 3);  // a remote drive
  });
  f.ui.script(R"(
    press "Previous level"
    expect RETVAL C:\DATA\
    choose #2 GESTION
    dblclick #2
    expect RETVAL C:\DATA\GESTION\
    choose #2 1
    key Enter
    key Enter
    key Enter
    expect RETVAL C:\
    press "Previous level"
    expect RETVAL C:\
    press &OK
  )");
  SELECT_DIRECTORY(f.ctx, folder);
  EXPECT_TRUE(f.ui.done());
  EXPECT_EQ(folder, "C:\\");
}

TEST_F(SelectDirectoryTest, RowsOfAFolder) {
  std::string folder = "C:\\DATA\\";
  f.ui.then([&](Window& w) {
    EXPECT_EQ(rows(w), (std::vector<std::string>{"C:\\DATA", "GESTION", "HOTEL"}));
  });
  f.ui.script("choose #2 HOTEL\ndblclick #2\nchoose #2 ARCHIVES\ndblclick #2\npress &OK");
  SELECT_DIRECTORY(f.ctx, folder);
  EXPECT_EQ(folder, "C:\\DATA\\HOTEL\\ARCHIVES\\");
}

TEST_F(SelectDirectoryTest, ADriveAtOnceGivesItsRoot) {
  std::string folder = "C:\\DATA\\";
  // The root of D is expected at once; \DATA is not carried over from C.
  f.ui.script("set #5 D\nexpect RETVAL D:\\\npress &OK");
  SELECT_DIRECTORY(f.ctx, folder);
  EXPECT_EQ(folder, "D:\\");
}

TEST_F(SelectDirectoryTest, CancelOrCloseLeaveTheFolder) {
  // The given path is in mixed case, so handing back even the same folder in upper case would fail
  // here.
  for (const char* way : {"press Cancel", "close", "key Esc"}) {
    std::string folder = "C:\\Data\\Hotel\\";
    f.ui.script(std::string("choose #2 ARCHIVES\ndblclick #2\n") + way);
    SELECT_DIRECTORY(f.ctx, folder);
    EXPECT_EQ(folder, "C:\\Data\\Hotel\\") << way;
  }
}

TEST_F(SelectDirectoryTest, AFolderThatCannotBeEnteredOffersTheFirstFixedDrive) {
  for (const char* given : {"X:\\NOWHERE\\", "C:\\DATA\\NOTES.TXT", "", "C:\\ABSENT"}) {
    std::string folder = given;
    f.ui.then([](Window& w) { EXPECT_EQ(w.at(1).text, "C:\\"); });
    f.ui.script("press Cancel");
    SELECT_DIRECTORY(f.ctx, folder);
    EXPECT_EQ(folder, given);
  }
}

TEST_F(SelectDirectoryTest, PositionHint) {
  struct Case {
    long hint;
    bool centred;
    int top;
  };
  // A positive hint places the top 30 below it, 100 giving 130. A negative one places it above:
  // 300 - 146 - 5 = 149.
  for (const Case& c : {Case{0, true, 20}, Case{100, false, 130}, Case{-300, false, 300 - 146 - 5}}) {
    std::string folder;
    f.ui.then([&](Window& w) {
      EXPECT_EQ(w.centred, c.centred);
      EXPECT_EQ(w.rect.y, c.top);
    });
    f.ui.script("press Cancel");
    SELECT_DIRECTORY(f.ctx, folder, c.hint);
  }
}

}  // namespace
}  // namespace dialogs
