// hotel-play run as a program of its own on scripts.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace {

namespace fs = std::filesystem;

struct Played {
  int code;
  std::string out, err;
};

// Runs hotel-play on the script, started in `from` when given.
Played play(const std::string& script, const std::string& options, const fs::path& from = {}) {
  // The folder bears the running test's name, so tests do not share files, but two plays inside
  // one test overwrite the same script and outputs; Played holds copies of the text and is not
  // affected.
  fs::path dir = fs::path(HOTEL_BINARY_DIR) / "test-output" / "hotel-play" /
                 ::testing::UnitTest::GetInstance()->current_test_info()->name();
  fs::create_directories(dir);
  std::ofstream(dir / "script.play") << script;
  // The cd comes first in the shell line, so the paths built from HOTEL_BINARY_DIR must be
  // absolute to survive the change of folder. The options go in unquoted, which lets the shell
  // split them into separate arguments.
  std::string cmd = (from.empty() ? std::string() : "cd " + from.string() + " && ") +
                    std::string(HOTEL_PLAY) + " " + options + " " + (dir / "script.play").string() + " > " +
                    (dir / "out.txt").string() + " 2> " + (dir / "err.txt").string();
  int status = std::system(cmd.c_str());
  auto slurp = [](const fs::path& p) {
    std::ifstream in(p);
    return std::string(std::istreambuf_iterator<char>(in), {});
  };
  // std::system gives a wait status, not an exit code, so it is decoded only after a normal exit.
  // -1 lies outside 0 to 255 and can match no code a test expects.
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, slurp(dir / "out.txt"), slurp(dir / "err.txt")};
}

TEST(HotelPlay, PlaysADialogAndPrintsWhatItShowed) {
  Played r = play("window CONFIRMER\nexpect #2 Confirmer votre action\npress Continuer\n",
                  "--run CONFIRMER --date 12/05/2024 --time 10:30 --screen 800x600");
  EXPECT_EQ(r.code, 0) << r.err;
  EXPECT_NE(r.out.find("screen 800x600, 12/05/2024 10:30"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("[CONFIRMER]\n  #1 image icon=ATTENT~1.ICO\n  #2 text \"Confirmer votre action\""),
            std::string::npos)
      << r.out;
  EXPECT_NE(r.out.find("closed CONFIRMER\nGLOBAL_CONFIRME = 1\n"), std::string::npos) << r.out;
}

TEST(HotelPlay, PresetGlobalsAndTheirValueAtTheEnd) {
  // The expect line runs before the set line, so it shows that --set filled the global before the
  // dialog was played. The typed 1/4/2024 comes back padded as 01/04/2024.
  Played r = play("expect GLOBAL_DATE 05/03/2008\nset GLOBAL_DATE 1/4/2024\npress OK\n",
                  "--run SELECTION_DATE --set GLOBAL_DATE=05/03/2008");
  EXPECT_EQ(r.code, 0) << r.err;
  EXPECT_NE(r.out.find("GLOBAL_DATE = 01/04/2024"), std::string::npos) << r.out;
}

TEST(HotelPlay, ALineThatDoesNotFitStopsWithItsNumber) {
  struct Case {
    const char* script;
    const char* message;
  };
  const Case cases[] = {
      {"window CONFIRMER\n\npress Valider\n", "line 3: no control \"Valider\" in CONFIRMER"},
      {"window CHOIX_SORTIE\n", "line 1: expected window CHOIX_SORTIE, but CONFIRMER waits for input"},
      {"press Continuer\nmessage OK\n", "line 2: every window has closed"},
      {"# nothing\n", "the script ended while CONFIRMER waits for input"},
  };
  for (const auto& c : cases) {
    Played r = play(c.script, "--run CONFIRMER");
    EXPECT_EQ(r.code, 1) << c.script;
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
  }
  Played r = play("window CONFIRMER\npress Valider\n", "--run CONFIRMER");
  EXPECT_NE(r.err.find("on screen:\n[CONFIRMER]"), std::string::npos) << r.err;
}

TEST(HotelPlay, BadOptions) {
  // Exit code 2 stands for refused options, 1 for a script that did not fit. play appends the
  // script's path, so even the bare --run is followed by a word.
  EXPECT_EQ(play("", "--run").code, 2);
  EXPECT_EQ(play("", "--date 31/02/2024 --run CONFIRMER").code, 2);
  EXPECT_EQ(play("", "--run NOTHING").code, 2);
  EXPECT_EQ(play("", "--run SELECTION_DATE --set GLOBAL_INCONNU=3").code, 2);
}

}  // namespace

// Without --run, the whole application starts on the data folder: the planning of the screen's
// layout, its exit through the confirmation.
TEST(HotelPlay, RunsTheApplicationOnItsDataFolder) {
  fs::path data = fs::path(HOTEL_BINARY_DIR) / "test-output" / "hotel-play" / "data";
  // Emptied first, so the two files looked for at the end can only come from this run.
  fs::remove_all(data);
  fs::create_directories(data);
  setenv("HOTEL_OWNER_PASSWORD", "essai-play", 1);
  Played r = play(
      "window Planning1024\nexpect caption \"Korvel hotel v5.2\"\npress BUTTON13\n"
      "window CONFIRMER\npress Continuer\n",
      "--data " + data.string() + " --date 21/12/2026 --time 10:00 --screen 1024x768");
  EXPECT_EQ(r.code, 0) << r.err << r.out.substr(0, 2000);
  EXPECT_NE(r.out.find("#2 text DATE_DU_JOUR \"21 déc. 2026\""), std::string::npos) << r.out.substr(0, 2000);
  EXPECT_TRUE(fs::exists(data / "RESA.tps"));
  EXPECT_TRUE(fs::exists(data / "HOTEL.ini"));
}

// --run NAME for a procedure of the application: it runs with the tables of the data folder.
TEST(HotelPlay, RunsAProcedureOfTheApplicationOnItsDataFolder) {
  fs::path data = fs::path(HOTEL_BINARY_DIR) / "test-output" / "hotel-play" / "rooms";
  fs::remove_all(data);
  fs::create_directories(data);
  setenv("HOTEL_OWNER_PASSWORD", "essai-play", 1);
  // The range includes its end: the row looked for in the printed list is room 103. Pressing #45,
  // a control taken by its number, ends the procedure.
  Played r = play(
      "window LISTE_CHAMBRE\nset NUM_AJOUT_DEB 101\nset NUM_AJOUT_FIN 103\n"
      "press \"Ajouter une ou plusieurs chambres\"\nshow\npress #45\n",
      "--data " + data.string() + " --run LISTE_CHAMBRE");
  EXPECT_EQ(r.code, 0) << r.err << r.out.substr(0, 2000);
  EXPECT_NE(r.out.find("| 103 |  | 0 |  | 103 |"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("closed LISTE_CHAMBRE"), std::string::npos) << r.out;
  EXPECT_TRUE(fs::exists(data / "CHAMBRES.tps"));
  EXPECT_EQ(play("", "--data " + data.string() + " --run Update_inconnu").code, 2);
}

// A relative data folder is the one under the folder the tool starts in, however it is written.
TEST(HotelPlay, ARelativeDataFolderIsTakenFromTheCurrentFolder) {
  fs::path base = fs::path(HOTEL_BINARY_DIR) / "test-output" / "hotel-play" / "relative";
  setenv("HOTEL_OWNER_PASSWORD", "essai-play", 1);
  struct Case {
    const char* from;  // under base
    const char* data;  // as given to --data
  } cases[] = {{"hotel", "."}, {"", "hotel"}, {"hotel", "../hotel/"}};
  // All three lead to base/hotel: "." and "../hotel/" from inside it, "hotel" from base. An empty
  // from still changes folder, since base / "" is not an empty path.
  for (const auto& c : cases) {
    // Each case starts from nothing, or the files left by the first would satisfy the other two.
    fs::remove_all(base);
    fs::create_directories(base / "hotel");
    Played r = play("window Planning1024\npress BUTTON13\nwindow CONFIRMER\npress Continuer\n",
                    std::string("--data ") + c.data + " --date 21/12/2026 --time 10:00 --screen 1024x768",
                    base / c.from);
    EXPECT_EQ(r.code, 0) << c.data << ": " << r.err;
    EXPECT_TRUE(fs::exists(base / "hotel" / "RESA.tps")) << c.data;
    EXPECT_TRUE(fs::exists(base / "hotel" / "HOTEL.ini")) << c.data;
  }
}
