#pragma once
// The pictures the planning names ("Zoom.ico", "Sale.ico", "CHAMBRE.BMP", ...), made for this
// machine: each is a copy of the icon of a free icon theme (Tango, Debian's tango-icon-theme)
// that shows the same thing, and the few the theme has no likeness for are drawn as icon
// files. The window backend finds them by name in the folder they are put in.

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace planning {

struct PlanningPicture {
  const char* name;       // as the planning names it
  const char* themeIcon;  // the theme's icon ("actions/edit-find"), or nullptr: drawn
};

const std::vector<PlanningPicture>& planningPictures();

inline constexpr const char* kDefaultThemeFolder = "/usr/share/icons/Tango/32x32";

// Puts every picture into `folder` (made when missing; pictures already there are replaced):
// a copy of the theme's PNG file, or a drawn icon. Answers the number of pictures made; a
// theme icon that is not installed is left out.
int installPlanningPictures(const std::filesystem::path& folder,
                            const std::filesystem::path& themeFolder = kDefaultThemeFolder);

// The bytes of an icon file (one 32-bit image with its mask) of w x h pixels given as
// 0xAARRGGBB values, row by row from the top.
std::string iconFile(int w, int h, const std::vector<uint32_t>& argb);

}  // namespace planning
