#pragma once
// Small value types of the window model: colours, rectangles, fonts, keys and the answers of
// the event hooks.

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/core/rect.h"

namespace platform::ui {

// Colours are 0x00BBGGRR (red in the low byte): 0x0000FF is red, 0xFF0000 blue.
// kDefaultColor (-1) means "the control's own colour". A value with the high byte set is a
// colour of the desktop's scheme (kSystemColor | index), drawn from the backend's palette.
using Color = int32_t;
inline constexpr Color kDefaultColor = -1;
inline constexpr Color kSystemColor = static_cast<Color>(0x80000000u);
inline constexpr Color kYellow = 0x00FFFF;  // the mandatory-field background
inline constexpr Color kRed = 0x0000FF;
inline constexpr Color kGreen = 0x00FF00;
inline constexpr Color kBlue = 0xFF0000;
inline constexpr Color kBlack = 0x000000;
inline constexpr Color kWhite = 0xFFFFFF;

constexpr int red(Color c) { return c & 0xFF; }
constexpr int green(Color c) { return (c >> 8) & 0xFF; }
constexpr int blue(Color c) { return (c >> 16) & 0xFF; }
constexpr Color rgb(int r, int g, int b) { return (b << 16) | (g << 8) | r; }

// Positions and sizes are in the units of the window's layout: x grows to the right, y
// downwards, relative to the window's client area.
using Rect = platform::core::Rect;

// An empty face or a zero size takes the window's; weight 0 is the normal weight (400),
// 700 is bold.
struct Font {
  std::string face;
  int size = 0;
  int weight = 0;
  bool italic = false;
  Color color = kDefaultColor;
  bool bold() const { return weight >= 600; }
  friend bool operator==(const Font&, const Font&) = default;
};

// Key codes of keyboard and mouse events. Letters and digits are their character code.
namespace key {
inline constexpr int None = 0;
inline constexpr int MouseLeft = 1;
inline constexpr int MouseRight = 2;
inline constexpr int MouseDouble = 3;  // left double click
inline constexpr int Enter = 13;
inline constexpr int Esc = 27;
inline constexpr int Space = 32;
inline constexpr int Tab = 0x109;
inline constexpr int PageUp = 0x121;
inline constexpr int PageDown = 0x122;
inline constexpr int End = 0x123;
inline constexpr int Home = 0x124;
inline constexpr int Left = 0x125;
inline constexpr int Up = 0x126;
inline constexpr int Right = 0x127;
inline constexpr int Down = 0x128;
inline constexpr int Delete = 0x12E;
inline constexpr int Insert = 0x12D;
inline constexpr int Backspace = 0x108;
inline constexpr int F1 = 0x170;     // F1..F12 follow
inline constexpr int Ctrl = 0x1000;  // added to a key pressed with Ctrl
inline constexpr int Shift = 0x2000;
inline constexpr int Alt = 0x4000;

// "Esc", "PgUp", "Ctrl+A", "a", ...; 0 when unknown.
int parse(std::string_view name);
std::string name(int code);
}  // namespace key

// What a hook answers: Continue lets the standard handling go on (0), Stop consumes the event
// and the window stays open (5), Quit leaves the event loop (3).
enum class Level : int { Continue = 0, Quit = 3, Stop = 5 };

// The request a procedure is called with and the response it leaves.
namespace request {
inline constexpr uint8_t None = 0;
inline constexpr uint8_t Insert = 1;
inline constexpr uint8_t Change = 2;
inline constexpr uint8_t Delete = 3;
inline constexpr uint8_t View = 6;
}  // namespace request
namespace response {
inline constexpr uint8_t None = 0;
inline constexpr uint8_t Completed = 1;
inline constexpr uint8_t Cancelled = 2;
}  // namespace response

enum class Sound : uint8_t { Beep, Exclamation, Information, Question, Error };

enum class MessageIcon : uint8_t { None, Information, Question, Exclamation, Error };

}  // namespace platform::ui
