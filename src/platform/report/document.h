#pragma once
// A printed document as pages of positioned items, in millimetres from the page's top-left
// corner. Reports build it; the outputs draw it (print preview, printer, PDF) or write it as
// plain text.

#include <string>
#include <vector>

#include "platform/ui/types.h"

namespace platform::report {

using ui::Color;
using ui::Font;

enum class Align : uint8_t { Left, Right, Center };

struct Item {
  enum class Kind : uint8_t { Text, Line, Box, Image };
  Kind kind = Kind::Text;
  double x = 0, y = 0, w = 0, h = 0;  // a line runs from (x, y) to (x + w, y + h)
  std::string text;                   // the text, or the picture file of an image
  Font font;
  Align align = Align::Left;
  bool wrap = false;               // a multi-line text broken at the item's width
  Color color = ui::kBlack;        // text or line colour
  Color fill = ui::kDefaultColor;  // a box's fill, none by default
  double lineWidth = 0.2;
};

struct Page {
  std::vector<Item> items;
};

struct Document {
  std::string title;
  double width = 210, height = 297;  // A4 portrait
  Font font{"Arial", 10, 0, false, ui::kDefaultColor};
  std::vector<Page> pages;
};

// The document as text: each page under a "--- page N ---" line, each text item at the column
// of its x (2 mm a column) on the line of its y (4 mm a line); horizontal lines drawn with "-".
std::string toText(const Document& doc);

}  // namespace platform::report
