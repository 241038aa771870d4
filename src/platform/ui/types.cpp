/*
 * Converts key names to codes and back. Both directions read the same table, and modifiers are
 * separate bits added to the base code, so parse() strips them first and name() writes them first.
 * parse() also accepts some spellings that name() does not produce.
 */
#include "platform/ui/types.h"

#include <cctype>
#include <string>

namespace platform::ui::key {
namespace {

struct Named {
  const char* name;
  int code;
};
// name() writes the spelling given here; parse() handles the alternative ones itself.
constexpr Named kNames[] = {
    {"MouseLeft", MouseLeft},
    {"MouseRight", MouseRight},
    {"MouseDouble", MouseDouble},
    {"Enter", Enter},
    {"Esc", Esc},
    {"Space", Space},
    {"Tab", Tab},
    {"PgUp", PageUp},
    {"PgDn", PageDown},
    {"End", End},
    {"Home", Home},
    {"Left", Left},
    {"Up", Up},
    {"Right", Right},
    {"Down", Down},
    {"Delete", Delete},
    {"Insert", Insert},
    {"Backspace", Backspace},
};

bool same(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
      return false;
  return true;
}

}  // namespace

int parse(std::string_view s) {
  int mods = 0;
  for (;;) {
    // Prefixes are taken in any order. The size test demands something after the plus sign, so
    // "Ctrl++" is Ctrl with the key "+".
    if (s.size() > 5 && same(s.substr(0, 5), "Ctrl+")) mods |= Ctrl, s.remove_prefix(5);
    else if (s.size() > 6 && same(s.substr(0, 6), "Shift+")) mods |= Shift, s.remove_prefix(6);
    else if (s.size() > 4 && same(s.substr(0, 4), "Alt+")) mods |= Alt, s.remove_prefix(4);
    else break;
  }
  for (const auto& n : kNames)
    if (same(s, n.name)) return n.code | mods;
  if (same(s, "Escape")) return Esc | mods;
  if (same(s, "Return")) return Enter | mods;
  if (same(s, "PageUp")) return PageUp | mods;
  if (same(s, "PageDown")) return PageDown | mods;
  if (s.size() >= 2 && (s[0] == 'F' || s[0] == 'f')) {
    int n = 0;
    for (size_t i = 1; i < s.size(); ++i) {
      if (!std::isdigit(static_cast<unsigned char>(s[i]))) return 0;
      n = n * 10 + (s[i] - '0');
    }
    // "F5" gives F1 + 4 = 0x174, and "F13" gives 0. A lone "F" is the letter, handled below.
    return n >= 1 && n <= 12 ? (F1 + n - 1) | mods : 0;
  }
  // Case is kept here: "a" is 97 and "Ctrl+A" is 0x1041.
  if (s.size() == 1) return static_cast<unsigned char>(s[0]) | mods;
  return 0;
}

std::string name(int code) {
  std::string prefix;
  if (code & Ctrl) prefix += "Ctrl+";
  if (code & Shift) prefix += "Shift+";
  if (code & Alt) prefix += "Alt+";
  // Drops the modifier bits, which start at 0x1000, above the key codes: 0x1041 leaves 0x41,
  // written "Ctrl+A".
  int k = code & 0xFFF;
  for (const auto& n : kNames)
    if (n.code == k) return prefix + n.name;
  if (k >= F1 && k < F1 + 12) return prefix + "F" + std::to_string(k - F1 + 1);
  if (k > 32 && k < 127) return prefix + std::string(1, static_cast<char>(k));
  return prefix + std::to_string(k);
}

}  // namespace platform::ui::key
