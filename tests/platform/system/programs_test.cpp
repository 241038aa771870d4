/*
 * Checks how a command line is cut into arguments and how a program is started from it. The
 * starting tests write small files into a temporary folder, run them by name there and compare the
 * result with what the program left or why it failed. The process number in the folder's name
 * keeps parallel runs apart.
 */
#include "platform/system/programs.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

using namespace platform::system;

TEST(Programs, CommandLinesAreSplitNeverInterpreted) {
  EXPECT_EQ(splitCommandLine("C55prntx Facture.txr factureA4 /W1"),
            (std::vector<std::string>{"C55prntx", "Facture.txr", "factureA4", "/W1"}));
  // Quotes hold a name with blanks together and are dropped; runs of blanks give no empty
  // argument, and a semicolon is an ordinary character.
  EXPECT_EQ(splitCommandLine("  \"C:\\Program Files\\x.exe\"  a;b  "),
            (std::vector<std::string>{"C:\\Program Files\\x.exe", "a;b"}));
  EXPECT_TRUE(splitCommandLine("   ").empty());
}

TEST(Programs, RunsInItsFolderFoundWithoutLetterCase) {
  auto dir = std::filesystem::temp_directory_path() / ("programs_" + std::to_string(getpid()));
  std::filesystem::create_directories(dir);
  {
    // The block closes the file before it is run: Linux refuses to execute a file still open for
    // writing.
    std::ofstream s(dir / "Dovrant.exe");
    // The script records its working folder and its first argument; exit code 3 cannot be mistaken
    // for a plain success.
    s << "#!/bin/sh\npwd > here.txt\necho \"$1\" >> here.txt\nexit 3\n";
  }
  std::filesystem::permissions(dir / "Dovrant.exe", std::filesystem::perms::owner_all);
  // The test needs the program to have ended when this returns, since it reads the exit code and
  // here.txt straight after.
  ProgramResult r = runProgram("DOVRANT.EXE $(reboot)", dir.string(), true);
  ASSERT_TRUE(r.started) << r.error;
  EXPECT_EQ(r.exitCode, 3);
  std::ifstream in(dir / "here.txt");
  std::string where, arg;
  std::getline(in, where);
  std::getline(in, arg);
  // Both paths are resolved first, because the temporary folder may be reached through a symbolic
  // link.
  EXPECT_EQ(std::filesystem::canonical(where), std::filesystem::canonical(dir));
  EXPECT_EQ(arg, "$(reboot)");  // passed as it stands, no shell
  ProgramResult missing = runProgram("BRUNAX.EXE", dir.string(), false);
  EXPECT_FALSE(missing.started);
  EXPECT_NE(missing.error.find("BRUNAX.EXE"), std::string::npos);
  std::filesystem::remove_all(dir);
}

// A program that cannot start says why in French.
TEST(Programs, AFailedStartGivesItsReasonInFrench) {
  auto dir = std::filesystem::temp_directory_path() / ("programs_fr_" + std::to_string(getpid()));
  std::filesystem::create_directories(dir);
  std::ofstream(dir / "texte.exe") << "pas un programme";
  // Without any execute bit the start is refused, even for root, which gives the second reason.
  std::filesystem::permissions(dir / "texte.exe", std::filesystem::perms::owner_read);
  struct Case {
    const char* command;
    const char* reason;
  } cases[] = {
      {"BRUNAX.EXE", "Impossible de lancer « BRUNAX.EXE » : fichier ou dossier introuvable."},
      {"texte.exe", "Impossible de lancer « texte.exe » : permission refusée."},
  };
  for (const auto& c : cases) {
    ProgramResult r = runProgram(c.command, dir.string(), false);
    EXPECT_FALSE(r.started) << c.command;
    EXPECT_EQ(r.error, c.reason);
    // The system's own English wording must not slip through.
    EXPECT_EQ(r.error.find("No such"), std::string::npos);
  }
  std::filesystem::remove_all(dir);
}
