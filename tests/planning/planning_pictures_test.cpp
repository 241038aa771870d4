/*
 * Checks that the list of pictures covers the icons the 1280 window's controls name, then installs
 * from a nearly empty theme into a temporary folder and inspects the files written, down to the
 * bytes of one icon.
 */
#include "planning/planning_pictures.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <set>
#include <sstream>

#include "planning/planning_window.h"

namespace fs = std::filesystem;

TEST(PlanningPictures, EveryButtonAndGridPictureIsMade) {
  // Every icon the window names has a picture.
  std::set<std::string> names;
  for (const auto& p : planning::planningPictures()) names.insert(p.name);
  const auto desc =
      planning::planningWindowDesc(planning::layoutConstants(planning::PlanningLayout::Planning1280));
  for (const auto& c : desc.controls) {
    if (c.icon.empty()) continue;
    EXPECT_TRUE(names.count(c.icon)) << c.icon;
  }
  for (const char* n : {"Lockfac.ico", "Sale.ico", "GRPM.ico", "GRPM1.ico", "CHAMBRE.BMP", "hotel1.ICO"})
    EXPECT_TRUE(names.count(n)) << n;

  // A theme folder with only one icon: the drawn pictures and that icon are made.
  const fs::path dir = fs::temp_directory_path() / ("planning_pictures_" + std::to_string(getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir / "theme/actions");
  // The content is just the text "png", so the install has to take the file without decoding it as
  // an image.
  std::ofstream(dir / "theme/actions/edit-find.png") << "png";
  EXPECT_EQ(planning::installPlanningPictures(dir / "out", dir / "theme"), 4);
  EXPECT_TRUE(fs::exists(dir / "out/Zoom.ico"));
  EXPECT_FALSE(fs::exists(dir / "out/Sale.ico"));
  std::ifstream in(dir / "out/Monter.ico", std::ios::binary);
  std::stringstream bytes;
  bytes << in.rdbuf();
  const std::string ico = bytes.str();
  // One 32 x 32 image of 32 bits with its mask.
  ASSERT_EQ(ico.size(), 6u + 16u + 40u + 32u * 32u * 4u + 4u * 32u);
  // The header is three little-endian 16-bit values: 0, type 1 for an icon, and 1 image. The
  // length 6 is needed because the literal starts with a zero byte, where a plain conversion would
  // stop.
  EXPECT_EQ(ico.substr(0, 6), std::string("\0\0\1\0\1\0", 6));
  std::ifstream band(dir / "out/CHAMBRE.BMP", std::ios::binary);
  EXPECT_EQ(band.get(), 'B');
  fs::remove_all(dir);
}
