/*
 * Supplies the report tests with a layout, a small report and 45 records in memory. The layout
 * names its values by text, and the constructors bind those names to the record buffer, the totals
 * and the start date. While the report runs, processRecord adds each record to the totals that the
 * last band prints.
 */
#include "report_fixture.h"

namespace reporttest {

using namespace platform::report;

HOTEL_DEFINE_RECORD(Line, REPORT_TEST_LINE_FIELDS, {})

ReportLayout linesLayout() {
  ReportLayout l;
  l.bodyHeight = 100;  // 20 lines of 5 mm a page
  l.header.height = 14;
  // Positions are millimetres inside the band: with the 15 mm margin, the heading's rule at 12
  // lands at 27 mm on the page.
  l.header.fields = {label(0, 0, 100, "Liste des lignes").withFont({"Arial", 12, 700, false, -1}),
                     label(110, 0, 30, "Période du "), value(140, 0, 25, "DATE_DEBUT_RESA", "d6"),
                     hline(0, 12, 180)};
  l.detail.height = 5;
  // The LIN: prefix must match the name under which LinesReport binds its buffer.
  l.detail.fields = {value(0, 0, 12, "LIN:NUM", "n6"), value(25, 0, 80, "LIN:NOM"),
                     value(120, 0, 40, "LIN:MONTANT", "n-13_.2")};
  l.totals.height = 8;
  l.totals.fields = {hline(0, 1, 180), label(0, 3, 40, "Total"), value(60, 3, 20, "NB_LIGNES", "n6"),
                     value(120, 3, 40, "TOTAL_LIGNES", "n-13_.2")};
  l.footer.height = 6;
  l.footer.fields = {pageNumber(150, 0, 30)};
  return l;
}

LinesReport::LinesReport(platform::ui::Runtime& rt, Viewer* viewer, LineRows& rows, Line& buffer,
                         const char* filter)
    : Report(rt, "IMPRIME_TEST", linesLayout(), viewer), buf_(buffer) {
  window().names().bindRecord("LIN", buffer);
  window().names().bind("TOTAL_LIGNES", total);
  window().names().bind("NB_LIGNES", count);
  setView(rows);
  setFilter(filter);
  // Ten records are handled per step, hence the first progress of 10 / 45 and a cancel after 10
  // reads.
  setSlice(10);
}

ReportFixture::ReportFixture() {
  errors.initialize();
  // Bound before it gets its value: the name follows the variable, so the later assignment is what
  // prints.
  rt.names().bind("DATE_DEBUT_RESA", debut);
  debut = platform::core::dayNumber(2024, 5, 1);
  for (unsigned i = 1; i <= 45; ++i) {
    Line l{};
    l.NUM = i;
    l.NOM = "Ligne " + std::to_string(i);
    l.MONTANT = *platform::core::Decimal::parse("1000.25");
    rows.rows.push_back(l);
  }
}

void LinesReport::nextRecord() {
  if (seenStack.empty()) seenStack.push_back(runtime().errors().currentProcedure());
}

bool LinesReport::processRecord() {
  total += buf_.MONTANT.value();
  ++count;
  return true;
}

}  // namespace reporttest
