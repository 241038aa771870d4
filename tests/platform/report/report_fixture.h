#pragma once
// A report of numbered lines over records kept in memory, for the report tests.

#include <string>
#include <vector>

#include "platform/core/calendar.h"
#include "platform/core/error_manager.h"
#include "platform/report/preview.h"
#include "platform/report/report.h"
#include "platform/tables/declaration.h"
#include "platform/ui/headless/headless.h"
#include "platform/ui/memory_rows.h"

#define REPORT_TEST_LINE_FIELDS(F) \
  F(NUM, HF_ULONG)                 \
  F(NOM, HF_STRING(30))            \
  F(MONTANT, HF_DECIMAL(5, 2))

namespace reporttest {

HOTEL_DECLARE_RECORD(Line, REPORT_TEST_LINE_FIELDS)

// Records in the order they were added.
class LineRows : public uitest::MemoryRows<Line> {
 public:
  using MemoryRows::MemoryRows;
  long long size() override { return static_cast<long long>(rows.size()); }
};

// A list of lines: a heading with the period, one line per record, the total and the page
// number at the foot of each page.
platform::report::ReportLayout linesLayout();

class LinesReport : public platform::report::Report {
 public:
  LinesReport(platform::ui::Runtime& rt, platform::report::Viewer* viewer, LineRows& rows, Line& buffer,
              const char* filter = "");
  platform::tables::DecimalField<7, 2> total{};
  platform::tables::ULong count{};
  std::vector<std::string> seenStack;

 protected:
  void nextRecord() override;
  bool processRecord() override;
  Line& buf_;
};

// A scripted application with 45 lines of 1 000.25 and the print preview of the model.
struct ReportFixture {
  ReportFixture();
  platform::core::ErrorManager errors;
  platform::core::FixedClock clock{platform::core::dayNumber(2024, 5, 12), platform::core::timeValue(10, 0)};
  platform::ui::headless::HeadlessBackend ui{&clock};
  platform::ui::Runtime rt{ui, errors, clock};
  platform::tables::Long debut{};
  Line buf{};
  LineRows rows{buf};
  platform::report::TextPrinter printer;
  platform::report::PreviewViewer viewer{&printer};
};

}  // namespace reporttest
