// Every icon a window names has a picture: the planning's own pictures, or the icon of the
// desktop's icon theme that the one table of the window backend maps it to. The names are
// read from the windows' sources, so that a new button with an unmapped icon fails here.

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>

#include "planning/planning_pictures.h"
#include "platform/ui/qt/qt_pictures.h"

namespace fs = std::filesystem;

namespace {

std::set<std::string> iconNames() {
  std::set<std::string> names;
  const std::regex icon(R"re("([A-Za-z0-9_~ .-]+\.(ico|ICO|Ico)|VCR[A-Z]+\.GIF)")re");
  for (const auto& e : fs::recursive_directory_iterator(fs::path(HOTEL_SOURCE_DIR) / "src")) {
    if (!e.is_regular_file()) continue;
    const auto ext = e.path().extension();
    if (ext != ".cpp" && ext != ".h") continue;
    std::ifstream in(e.path());
    std::stringstream text;
    text << in.rdbuf();
    const std::string s = text.str();
    for (std::sregex_iterator it(s.begin(), s.end(), icon), end; it != end; ++it) names.insert((*it)[1].str());
  }
  return names;
}

}  // namespace

TEST(WindowIcons, EveryIconTheWindowsNameHasAPicture) {
  if (!fs::exists("/usr/share/icons/Tango/32x32")) GTEST_SKIP() << "tango-icon-theme missing";
  std::set<std::string> drawn;
  for (const auto& p : planning::planningPictures())
    if (!p.themeIcon) drawn.insert(p.name);
  const auto names = iconNames();
  ASSERT_GT(names.size(), 50u);
  for (const std::string& name : names) {
    if (drawn.count(name)) continue;
    EXPECT_FALSE(platform::ui::qt::themeIconFile(name).isEmpty()) << name << " has no picture";
  }
}
