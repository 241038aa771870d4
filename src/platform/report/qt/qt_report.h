#pragma once
// Documents drawn with Qt: on a page of any paint device, into a PDF file, on a printer, and
// in the print preview from which the user prints.

#include <QPainter>
#include <string>

#include "platform/report/preview.h"
#include "platform/report/report.h"

namespace platform::report::qt {

// Draws page `page` of `doc` with its top-left corner at the painter's origin, at `dotsPerMm`.
void paintPage(const Document& doc, int page, QPainter& p, double dotsPerMm);

// Writes the document as a PDF file; false when the file could not be written.
bool writePdf(const Document& doc, const std::string& path);

// Prints on a printer chosen in the print dialog.
class QtPrinter : public Printer {
 public:
  bool print(const Document& doc) override;
};

// The print preview dialog, with its own print and page buttons.
class QtPreviewViewer : public Viewer {
 public:
  void show(ui::Runtime& rt, const Document& doc) override;
};

}  // namespace platform::report::qt
