// The rooms list walked through the headless driver: a range of rooms created with the
// default icons, one out of service, an icon chosen, a room edited and one deleted, and the
// rebuild when the list is closed, refused while another workstation (a real process) holds
// the rooms file open.

#include <gtest/gtest.h>

#include "settings_harness.h"
#include "station.h"

namespace settings {
namespace {

using namespace platform::ui;
using testing::SettingsHarness;
using testing::Station;

struct RoomsWindow : ::testing::Test {
  SettingsHarness h{"rooms_window"};

  void SetUp() override {
    h.open(h.t.CHAMBRES);
    h.open(h.t.TYPE_CHAMBRE);
    h.hotel.addType("DBL");
    h.hotel.addType("SGL");
    h.hotel.addRoom(6, "SGL");
  }

  struct Room {
    long long position;
    uint32_t number;
    data::ChambresRecord rec;
  };
  std::vector<Room> rooms() {
    auto& cha = h.open(h.t.CHAMBRES);
    std::vector<Room> out;
    cha.setStart(-1);
    while (cha.next()) out.push_back({cha.position(), cha.rec.NUM_CHAMBRE, cha.rec});
    return out;
  }
};

TEST_F(RoomsWindow, RangeOutOfServiceIconsEditDeleteAndTheRebuildOnClosing) {
  h.run("LISTE_CHAMBRE",
        "window LISTE_CHAMBRE\n"
        "press #37\nfile /icones/nord.ico\n"
        "set NUM_AJOUT_DEB 5\nset NUM_AJOUT_FIN 8\npress \"Ajouter une ou plusieurs chambres\"\n"
        "message OK \"ERREUR LORS DE LA CREATION DE LA CHAMBRE n° 6\"\n"
        "window LISTE_CHAMBRE\nchoose #2 7\npress \"Hors Service\"\n"
        "window LISTE_CHAMBRE\nchoose #2 7\npress Modifier\n"
        "window MODIFICATION_CHAMBRE\nexpect CHA:NUM_CHAMBRE 7\nset CHA:AFF_CHAMBRE \"7 bis\"\nset CHA:POSTE "
        "107\nset CHA:ETAGE 2\n"
        "press OK\n"
        "window LISTE_CHAMBRE\nchoose #2 7\nchoose #21 SGL\npress #16\nfile /icones/est.ico\n"
        "window LISTE_CHAMBRE\nchoose #2 5\npress \"&Supprimer une chambre\"\n"
        "press #45\n");
  const auto r = rooms();
  ASSERT_EQ(r.size(), 3u);
  EXPECT_EQ(r[0].number, 6u);
  EXPECT_EQ(r[1].number, 7u);
  EXPECT_EQ(r[2].number, 8u);
  for (size_t i = 0; i < r.size(); ++i) EXPECT_EQ(r[i].position, static_cast<long long>(i + 1));
  const auto& seven = r[1].rec;
  EXPECT_EQ(seven.DISPO_CHAMBRE.v, 1);
  EXPECT_EQ(seven.ICONE1.str(), "/icones/est.ico");
  EXPECT_EQ(seven.TYPE_CHAMBRE.str(), "DBL");  // an icon changes the icon alone, not the type
  EXPECT_EQ(seven.ETAGE.v, 2);
  EXPECT_EQ(seven.AFF_CHAMBRE.str(), "7 bis");
  EXPECT_EQ(seven.POSTE.str(), "107");
  EXPECT_EQ(r[2].rec.TYPE_CHAMBRE.str(), "DBL");
  EXPECT_EQ(r[2].rec.POSTE.str(), "");
  EXPECT_EQ(r[2].rec.ICONE1.str(), "/icones/nord.ico");
  EXPECT_EQ(r[2].rec.ICONE2.str(), "Fantome.ico");
  EXPECT_EQ(r[0].rec.ICONE1.str(), "Fantome.ico");
}

// A reversed range says why nothing was made; many rooms are asked for once with their count
// and made under a progress window whose cancel writes none of them.
TEST_F(RoomsWindow, ManyRoomsAreAskedForAndShowTheirProgress) {
  const std::string add = "press \"Ajouter une ou plusieurs chambres\"\n";
  h.run("LISTE_CHAMBRE",
        "window LISTE_CHAMBRE\nset NUM_AJOUT_DEB 8\nset NUM_AJOUT_FIN 5\n" + add +
            "message OK \"Aucune chambre créée : le n° de fin (5) doit être supérieur au n° à créer (8).\"\n"
            "window LISTE_CHAMBRE\nset NUM_AJOUT_DEB 101\nset NUM_AJOUT_FIN 140\n" + add +
            "message Non \"Créer 40 chambres ?\"\n"
            "window LISTE_CHAMBRE\n" + add +
            "message Oui \"Créer 40 chambres ?\"\n"
            "window CREATION_CHAMBRES\npress Annuler\n"
            "message OK \"Création annulée : aucune chambre n'a été créée.\"\n"
            "window LISTE_CHAMBRE\n" + add +
            "message Oui \"Créer 40 chambres ?\"\n"
            "window LISTE_CHAMBRE\npress #45\n");  // the rebuild, under its progress window
  const auto r = rooms();
  ASSERT_EQ(r.size(), 41u);
  EXPECT_EQ(r[1].number, 101u);
  EXPECT_EQ(r[40].number, 140u);
  EXPECT_EQ(r[40].position, 41);
  EXPECT_EQ(r[40].rec.ICONE1.str(), "Fantome.ico");
  EXPECT_NE(std::find(h.ui.opened().begin(), h.ui.opened().end(), "REORGANISATION_CHAMBRES"), h.ui.opened().end());
}

// On an empty rooms list the room buttons cannot act: each beeps and opens nothing.
TEST_F(RoomsWindow, TheRoomButtonsBeepWithoutARoom) {
  h.run("LISTE_CHAMBRE",
        "window LISTE_CHAMBRE\nchoose #2 6\npress \"&Supprimer une chambre\"\n"
        "press Modifier\npress \"Hors Service\"\npress #16\nclose\n");
  EXPECT_EQ(h.ui.beeps(), 3);
  for (const auto& w : h.ui.opened()) EXPECT_NE(w, "MODIFICATION_CHAMBRE");
}

TEST_F(RoomsWindow, TheCloseBoxLeavesTheRoomsAsTheyAre) {
  h.run("LISTE_CHAMBRE",
        "window LISTE_CHAMBRE\nset NUM_AJOUT_DEB 1\npress \"Ajouter une ou plusieurs chambres\"\n"
        "choose #2 6\npress \"&Supprimer une chambre\"\nclose\n");
  EXPECT_EQ(h.ui.beeps(), 0);
  const auto r = rooms();
  ASSERT_EQ(r.size(), 1u);
  EXPECT_EQ(r[0].position, 2);
  EXPECT_TRUE(r[0].rec.ICONE1.empty());
}

TEST_F(RoomsWindow, TheRebuildIsRefusedWhileAnotherStationHasTheRoomsOpen) {
  h.hotel.addRoom(2, "DBL");
  h.hotel.addRoom(3, "DBL");
  {
    Station other(h.hotel.dir().string());
    ASSERT_TRUE(other.ready());
    h.run("LISTE_CHAMBRE",
          "window LISTE_CHAMBRE\nchoose #2 2\npress \"&Supprimer une chambre\"\npress #45\n"
          "message OK \"Le fichier CHAMBRES est ouvert sur un autre poste\"\n");
  }
  auto r = rooms();
  ASSERT_EQ(r.size(), 2u);
  EXPECT_EQ(r[1].position, 3);  // the gap stays, no room lost
  EXPECT_TRUE(r[0].rec.ICONE1.empty());
  // Alone, the same close rebuilds.
  h.run("LISTE_CHAMBRE", "window LISTE_CHAMBRE\npress #45\n");
  r = rooms();
  ASSERT_EQ(r.size(), 2u);
  EXPECT_EQ(r[1].position, 2);
  EXPECT_EQ(r[1].number, 3u);
}

TEST_F(RoomsWindow, TheEditorOfAMissingRoomWritesNothing) {
  h.g().GLOBAL_NUM_CHAMBRE = 44;
  h.run("MODIFICATION_CHAMBRE", "window MODIFICATION_CHAMBRE\nset CHA:AFF_CHAMBRE X\npress OK\n");
  EXPECT_EQ(rooms().size(), 1u);
  EXPECT_EQ(rooms()[0].rec.AFF_CHAMBRE.str(), "");
}

TEST_F(RoomsWindow, TheEditorSaysWhenTheRoomCannotBeWritten) {
  h.hotel.addRoom(7, "DBL");
  h.g().GLOBAL_NUM_CHAMBRE = 7;
  h.run("MODIFICATION_CHAMBRE",
        "window MODIFICATION_CHAMBRE\nset CHA:NUM_CHAMBRE 6\npress OK\n"
        "message OK \"La chambre n'a pas été enregistrée.\"\n"
        "window MODIFICATION_CHAMBRE\nset CHA:NUM_CHAMBRE 9\npress OK\n");
  std::vector<uint32_t> numbers;
  for (const auto& r : rooms()) numbers.push_back(r.number);
  EXPECT_EQ(numbers, (std::vector<uint32_t>{6, 9}));  // the number is the display order
}

}  // namespace
}  // namespace settings
