/*
 * Runs LinesReport from start to end without a screen and checks what it printed and how it
 * finished. A script, given before run(), answers the windows and messages that the report opens,
 * and done() tells whether it was all used. The finished document is then turned into text and
 * searched. Every test builds its own fixture, so totals, bindings and shown previews do not carry
 * over.
 */
#include <gtest/gtest.h>

#include "report_fixture.h"

namespace reporttest {
namespace {

using namespace platform;

using Fixture = ReportFixture;

// Moves on by one character after each match, so overlapping matches count too: "aa" is found
// twice in "aaa".
size_t count(const std::string& s, const std::string& what) {
  size_t n = 0;
  for (size_t p = s.find(what); p != std::string::npos; p = s.find(what, p + 1)) ++n;
  return n;
}

TEST(Report, PagesWithHeaderFooterTotalsAndProgress) {
  Fixture f;
  // The first step covers 10 of 45 records, 22.2 %, shown as 22%.
  f.ui.script(R"(
    window IMPRIME_TEST
    expect caption Progress...
    expect #2 "10 / 45"
    expect #3 22%
    window PREVIEW
    expect caption IMPRIME_TEST
    expect #2 "Page 1 / 3"
    press Suivante
    press Suivante
    expect #2 "Page 3 / 3"
    press Imprimer
    press Fermer
  )");
  LinesReport r(f.rt, &f.viewer, f.rows, f.buf);
  r.run();
  EXPECT_TRUE(f.ui.done());
  EXPECT_EQ(r.printed(), 45);
  EXPECT_EQ(f.rt.thread().PROCEDURE_RESPONSE, ui::response::Completed);
  // The procedure is on the error manager's stack while records are read, and must be off it again
  // once run() returns.
  EXPECT_EQ(r.seenStack, std::vector<std::string>{"IMPRIME_TEST"});
  EXPECT_EQ(f.errors.currentProcedure(), "");

  const auto& doc = r.document();
  ASSERT_EQ(doc.pages.size(), 3u);
  std::string text = report::toText(doc);
  EXPECT_EQ(count(text, "Liste des lignes"), 3u);
  EXPECT_EQ(count(text, "Période du"), 3u);
  EXPECT_EQ(count(text, "01/05/2024"), 3u);
  // The capital P matters: the "--- page 3 ---" separators of the text are not counted.
  for (const char* p : {"Page 1", "Page 2", "Page 3"}) EXPECT_EQ(count(text, p), 1u) << p;
  EXPECT_EQ(count(text, "1 000.25"), 45u);
  EXPECT_NE(text.find("Total"), std::string::npos);
  // 45 times 1 000.25.
  EXPECT_NE(text.find("45 011.25"), std::string::npos);
  // Page 1 holds lines 1 to 20, page 3 the last five and the total.
  std::string page3 = text.substr(text.find("--- page 3 ---"));
  EXPECT_NE(page3.find("Ligne 41"), std::string::npos);
  EXPECT_EQ(page3.find("Ligne 40"), std::string::npos);
  // The amount is right-aligned on the column's right edge: 15 + 120 + 40 mm, column 88.
  size_t at = text.find("1 000.25");
  // The offset after the last line break is the column, counted from 0. The amount has 8
  // characters, so it starts at 80 to end at 88. Bytes equal columns here because the line has no
  // accented letter.
  EXPECT_EQ(at - text.rfind('\n', at) - 1, 88u - 8u);

  ASSERT_EQ(f.printer.printed().size(), 1u);
  EXPECT_EQ(f.printer.printed()[0], text);
}

TEST(Report, CancelStopsWithoutPreview) {
  Fixture f;
  f.ui.script("window IMPRIME_TEST\npress Cancel");
  LinesReport r(f.rt, &f.viewer, f.rows, f.buf);
  r.run();
  EXPECT_TRUE(f.ui.done());
  EXPECT_TRUE(r.cancelled());
  // The cancel takes effect after the first step of ten records.
  EXPECT_EQ(r.read(), 10);
  EXPECT_TRUE(f.viewer.shown().empty());
  EXPECT_EQ(f.rt.thread().PROCEDURE_RESPONSE, ui::response::Cancelled);
  EXPECT_TRUE(f.ui.messages().empty());
}

TEST(Report, NoRecordGivesTheMessageAndNoPreview) {
  Fixture f;
  // SEUIL is a day number far above 45, so the filter turns away every line. All 45 still count as
  // read, but none as printed.
  f.rt.names().bind("SEUIL", f.debut);
  f.ui.script("message OK \"There are no records available to process\"");
  LinesReport r(f.rt, &f.viewer, f.rows, f.buf, "LIN:NUM > SEUIL");
  r.run();
  EXPECT_TRUE(f.ui.done());
  EXPECT_EQ(r.read(), 45);
  EXPECT_EQ(r.printed(), 0);
  EXPECT_TRUE(f.viewer.shown().empty());
  EXPECT_EQ(f.rt.thread().PROCEDURE_RESPONSE, ui::response::Cancelled);
}

TEST(Report, FilterChoosesTheLines) {
  Fixture f;
  f.ui.script("window PREVIEW\nexpect #2 \"Page 1 / 1\"\nclose");
  LinesReport r(f.rt, &f.viewer, f.rows, f.buf, "INRANGE(LIN:NUM, 11, 14)");
  r.run();
  EXPECT_TRUE(f.ui.done());
  EXPECT_EQ(r.printed(), 4);
  std::string text = report::toText(r.document());
  EXPECT_NE(text.find("Ligne 11"), std::string::npos);
  EXPECT_EQ(text.find("Ligne 15"), std::string::npos);
  EXPECT_NE(text.find("4 001.00"), std::string::npos);
}

}  // namespace
}  // namespace reporttest
