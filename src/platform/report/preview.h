#pragma once
// The print preview as a window of the model ("PREVIEW": the page as text, page buttons,
// "Imprimer", "Fermer"), for the headless runs and the tests, and the printers it prints on.

#include <ostream>
#include <string>
#include <vector>

#include "platform/report/report.h"

namespace platform::report {

class Printer {
 public:
  virtual ~Printer() = default;
  // False when the document could not be printed.
  virtual bool print(const Document& doc) = 0;
};

// Keeps every printed document as text, and writes it to a stream when one is given.
class TextPrinter : public Printer {
 public:
  explicit TextPrinter(std::ostream* out = nullptr) : out_(out) {}
  bool print(const Document& doc) override;
  const std::vector<std::string>& printed() const { return printed_; }

 private:
  std::ostream* out_;
  std::vector<std::string> printed_;
};

class PreviewViewer : public Viewer {
 public:
  explicit PreviewViewer(Printer* printer = nullptr, std::ostream* out = nullptr)
      : printer_(printer), out_(out) {}
  void show(ui::Runtime& rt, const Document& doc) override;
  // Every document shown, in order.
  const std::vector<Document>& shown() const { return shown_; }

 private:
  Printer* printer_;
  std::ostream* out_;
  std::vector<Document> shown_;
};

}  // namespace platform::report
