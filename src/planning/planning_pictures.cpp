/*
 * Fills a folder with the pictures listed in one table. installPlanningPictures walks the table
 * from planningPictures: an entry with a theme icon is copied from the theme folder, an entry
 * without one is built in memory and written out. For the arrows, doubleArrow gives draw a shape
 * test based on arrow, and iconFile packs the resulting pixels; roomBand produces its bitmap bytes
 * directly.
 */
#include "planning/planning_pictures.h"

#include <cmath>
#include <cstdint>
#include <fstream>
#include <functional>
#include <system_error>

namespace planning {

// Built on the first call and returned by reference. For an entry with nullptr the install routine
// compares the name exactly, letter case included, to choose the drawing.
const std::vector<PlanningPicture>& planningPictures() {
  static const std::vector<PlanningPicture> kPictures = {
      // The window and its buttons.
      {"hotel1.ICO", "actions/go-home"},
      {"Create_resa.ico", "actions/appointment-new"},
      {"MTDESC.ico", "actions/go-jump"},
      {"MonterH.ico", "actions/go-top"},
      {"Monter.ico", nullptr},  // ten rooms up: a double arrow
      {"FLECHEHA.ICO", "actions/go-up"},
      {"Flecheba.ico", "actions/go-down"},
      {"Desc.ico", nullptr},  // ten rooms down
      {"DescB.ico", "actions/go-bottom"},
      {"fingauche.ico", "actions/go-first"},
      {"dgauche.ico", "actions/media-seek-backward"},
      {"hgauche.ico", "actions/go-previous"},
      {"hdroite.ico", "actions/go-next"},
      {"ddroite.ico", "actions/media-seek-forward"},
      {"findroite.ico", "actions/go-last"},
      {"Calendrier.ico", "apps/office-calendar"},
      {"Netoyage.ico", "actions/edit-clear"},
      {"Zoom.ico", "actions/edit-find"},
      {"quest.ICO", "actions/system-search"},
      {"72-Group.ico", "apps/system-users"},
      {"Chequ08d.ico", "apps/accessories-calculator"},
      {"Clipboard.ico", "actions/edit-paste"},
      {"dovr2.ICO", "actions/document-properties"},
      {"conf_popup.ico", "categories/preferences-system"},
      {"Dovr.ICO", "categories/applications-office"},
      {"OUVRIR1.ICO", "actions/system-log-out"},
      // The grid.
      {"Lockfac.ico", "actions/system-lock-screen"},
      {"Sale.ico", "actions/edit-clear"},
      {"GRPM.ico", "apps/system-users"},
      {"GRPM1.ico", "actions/contact-new"},
      {"NEXT.ICO", "actions/go-next"},
      {"CHAMBRE.BMP", nullptr},  // the band behind a room label
  };
  return kPictures;
}

// argb must hold at least w * h values, since the pixels are indexed without a bounds check.
std::string iconFile(int w, int h, const std::vector<uint32_t>& argb) {
  std::string out;
  // The helpers write the low byte first, so the file is little-endian whatever the machine's own
  // byte order.
  auto u8 = [&out](unsigned v) { out.push_back(static_cast<char>(v & 0xFF)); };
  auto u16 = [&](unsigned v) {
    u8(v);
    u8(v >> 8);
  };
  auto u32 = [&](uint32_t v) {
    u16(v & 0xFFFF);
    u16(v >> 16);
  };
  // The mask has one bit per pixel, each row padded to a multiple of 4 bytes: 4 bytes for w = 32,
  // 8 for w = 33.
  const int maskRow = ((w + 31) / 32) * 4;
  const uint32_t bitmapBytes = 40 + static_cast<uint32_t>(w * h * 4 + maskRow * h);
  // Icon directory: one image.
  u16(0), u16(1), u16(1);
  // A size of 256 is stored as 0, which is how the icon format spells it.
  u8(static_cast<unsigned>(w & 0xFF)), u8(static_cast<unsigned>(h & 0xFF)), u8(0), u8(0);
  // The image starts after the 6-byte directory and its one 16-byte entry. For 32 x 32 its size is
  // 40 + 4096 + 128 = 4264 bytes.
  u16(1), u16(32), u32(bitmapBytes), u32(6 + 16);
  // The image: a bitmap header whose height counts the colour rows and the mask rows.
  u32(40), u32(static_cast<uint32_t>(w)), u32(static_cast<uint32_t>(2 * h)), u16(1), u16(32), u32(0);
  u32(static_cast<uint32_t>(w * h * 4 + maskRow * h)), u32(0), u32(0), u32(0), u32(0);
  // Bitmap rows are stored bottom up, while argb starts at the top.
  for (int y = h - 1; y >= 0; --y)
    for (int x = 0; x < w; ++x) {
      const uint32_t p = argb[static_cast<size_t>(y * w + x)];
      u8(p), u8(p >> 8), u8(p >> 16), u8(p >> 24);  // blue, green, red, alpha
    }
  for (int y = h - 1; y >= 0; --y)
    for (int b = 0; b < maskRow; ++b) {
      unsigned bits = 0;
      for (int i = 0; i < 8; ++i) {
        const int x = b * 8 + i;
        // A set bit means transparent. The width test comes first, so padding bits never read a
        // pixel of the next row.
        const bool clear = x >= w || (argb[static_cast<size_t>(y * w + x)] >> 24) == 0;
        if (clear) bits |= 0x80u >> i;
      }
      u8(bits);
    }
  return out;
}

namespace {

// A picture drawn by coverage: `inside` says whether a point (in a 0..1 square) is painted;
// each pixel is sampled 4 x 4 times for smooth edges.
std::vector<uint32_t> draw(int w, int h, uint32_t rgb, const std::function<bool(double, double)>& inside) {
  std::vector<uint32_t> px(static_cast<size_t>(w * h));
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      int hits = 0;
      for (int sy = 0; sy < 4; ++sy)
        for (int sx = 0; sx < 4; ++sx) hits += inside((x + (sx + 0.5) / 4) / w, (y + (sy + 0.5) / 4) / h);
      // 16 hits give 255, 8 give 127 and none gives 0. A pixel without hits becomes 0 as a whole,
      // so iconFile masks it out.
      const uint32_t alpha = static_cast<uint32_t>(hits * 255 / 16);
      px[static_cast<size_t>(y * w + x)] = alpha ? (alpha << 24) | rgb : 0;
    }
  return px;
}

// A triangle pointing up (or down) with its base on the band [top, top + height].
bool arrow(double x, double y, double top, double height, bool up) {
  // t runs from 0 at the tip to 1 at the base, and the half width grows with it: at t = 0.5 the
  // arrow covers x from 0.29 to 0.71.
  const double t = up ? (y - top) / height : (top + height - y) / height;
  if (t < 0 || t > 1) return false;
  return std::abs(x - 0.5) <= 0.42 * t;
}

std::vector<uint32_t> doubleArrow(bool up) {
  return draw(32, 32, 0x4E9A06, [up](double x, double y) {
    return arrow(x, y, 0.10, 0.38, up) || arrow(x, y, 0.52, 0.38, up);
  });
}

// The band behind a room label: a light gradient with a darker edge, as a 24-bit bitmap file.
std::string roomBand() {
  const int w = 88, h = 18;
  std::string out;
  auto u8 = [&out](unsigned v) { out.push_back(static_cast<char>(v & 0xFF)); };
  auto u16 = [&](unsigned v) {
    u8(v);
    u8(v >> 8);
  };
  auto u32 = [&](uint32_t v) {
    u16(v & 0xFFFF);
    u16(v >> 16);
  };
  // Rows are padded to 4 bytes; 88 pixels take exactly 264, so the padding loop below adds nothing
  // at this width.
  const int row = (w * 3 + 3) / 4 * 4;
  u16('B' | ('M' << 8)), u32(static_cast<uint32_t>(54 + row * h)), u32(0), u32(54);
  u32(40), u32(w), u32(h), u16(1), u16(24), u32(0), u32(static_cast<uint32_t>(row * h)), u32(2835), u32(2835),
      u32(0), u32(0);
  for (int y = h - 1; y >= 0; --y) {
    for (int x = 0; x < w; ++x) {
      const bool edge = y == 0 || y == h - 1 || x == 0 || x == w - 1;
      // Inside the edge the shade falls from 234 to 204 downwards; with the 12 added to red the
      // highest value is 246, which still fits a byte.
      const int shade = edge ? 150 : 236 - y * 2;
      u8(static_cast<unsigned>(shade)), u8(static_cast<unsigned>(shade + (edge ? 0 : 6))),
          u8(static_cast<unsigned>(shade + (edge ? 0 : 12)));
    }
    for (int p = w * 3; p < row; ++p) u8(0);
  }
  return out;
}

}  // namespace

int installPlanningPictures(const std::filesystem::path& folder, const std::filesystem::path& themeFolder) {
  namespace fs = std::filesystem;
  std::error_code ec;
  fs::create_directories(folder, ec);
  int made = 0;
  for (const PlanningPicture& p : planningPictures()) {
    const fs::path target = folder / p.name;
    // Removed before the theme is checked, so a missing icon does not leave an earlier picture
    // under this name.
    fs::remove(target, ec);
    if (p.themeIcon) {
      const fs::path icon = themeFolder / (std::string(p.themeIcon) + ".png");
      if (!fs::exists(icon)) continue;
      // The target holds PNG bytes even where its name ends in .ico. A successful copy clears ec,
      // so an earlier error does not affect the count.
      fs::copy_file(icon, target, fs::copy_options::overwrite_existing, ec);
      if (!ec) ++made;
      continue;
    }
    const std::string name = p.name;
    std::string bytes;
    // Any other entry without a theme icon gets the room band, so a new drawn picture needs its
    // own branch here.
    if (name == "Monter.ico") bytes = iconFile(32, 32, doubleArrow(true));
    else if (name == "Desc.ico") bytes = iconFile(32, 32, doubleArrow(false));
    else bytes = roomBand();
    // The temporary stream closes at the end of this statement, before the existence check.
    std::ofstream(target, std::ios::binary) << bytes;
    if (fs::exists(target)) ++made;
  }
  return made;
}

}  // namespace planning
