// The letter and a group's rooming fax form as PDF files in the test output, checked by the
// positions of their words in the PDF (pdftotext -bbox, poppler-utils).

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <regex>
#include <sstream>

#include "platform/mail/smtp_test_server.h"
#include "platform/report/qt/qt_report.h"
#include "platform/ui/qt_test_app.h"
#include "windows_fixture.h"

using namespace reservation::confirmation;

namespace confirmation_test {
namespace {

constexpr double kPtPerMm = 72.0 / 25.4;

struct Word {
  double xMin, yMin, xMax, yMax;
  std::string text;
};

// The words of the PDF's first page with their boxes, in points from the top-left corner.
std::vector<Word> wordsOf(const std::filesystem::path& pdf) {
  auto html = pdf;
  html.replace_extension(".html");
  std::filesystem::remove(html);
  mailtest::runProgram({"/usr/bin/pdftotext", "-bbox", "-f", "1", "-l", "1", pdf.string(), html.string()});
  std::ifstream in(html);
  std::stringstream ss;
  ss << in.rdbuf();
  std::string s = ss.str();
  std::vector<Word> out;
  std::regex re(
      R"re(<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>)re");
  for (auto it = std::sregex_iterator(s.begin(), s.end(), re); it != std::sregex_iterator(); ++it)
    out.push_back(
        {std::stod((*it)[1]), std::stod((*it)[2]), std::stod((*it)[3]), std::stod((*it)[4]), (*it)[5]});
  return out;
}

std::optional<Word> find(const std::vector<Word>& words, const std::string& text) {
  for (const auto& w : words)
    if (w.text == text) return w;
  return std::nullopt;
}

class Pdf : public WindowsFixture {
 protected:
  Pdf() { uitest::qtApp(); }
  std::filesystem::path write(const platform::report::Document& doc, const std::string& name) {
    auto path = std::filesystem::path(HOTEL_BINARY_DIR) / "test-output" / name;
    std::filesystem::create_directories(path.parent_path());
    std::filesystem::remove(path);
    EXPECT_TRUE(platform::report::qt::writePdf(doc, path.string()));
    return path;
  }
  // A word starts at x mm from the left and lies within the box from y to y + h mm.
  static void at(const std::vector<Word>& words, const std::string& text, double x, double y, double h) {
    SCOPED_TRACE(text);
    auto w = find(words, text);
    ASSERT_TRUE(w.has_value());
    EXPECT_NEAR(w->xMin, x * kPtPerMm, 1.5);
    EXPECT_GE(w->yMin, y * kPtPerMm - 1.5);
    EXPECT_LE(w->yMax, (y + h) * kPtPerMm + 1.5);
  }
  // A word ends at x mm (right-aligned texts).
  static void endsAt(const std::vector<Word>& words, const std::string& text, double x) {
    SCOPED_TRACE(text);
    auto w = find(words, text);
    ASSERT_TRUE(w.has_value());
    EXPECT_NEAR(w->xMax, x * kPtPerMm, 1.5);
  }
};

TEST_F(Pdf, TheLetterAndTheRoomingFaxForm) {
  letterHotel();
  t.RESA.rec.TYPE_CONFIRMATION = kLetter;
  t.RESA.rec.DATE_CONFIRM = pricing_test::day(2026, 6, 10);
  printConfirmation(t, card, fields);
  ctx.runJobs();
  ASSERT_EQ(viewer.shown.size(), 1u);
  auto letter = wordsOf(write(viewer.shown[0], "IMPRIME_CONFIRMATION.pdf"));
  at(letter, "Mademoiselle", 73, 25, 4);
  at(letter, "LEFÈVRE", 115, 25, 4);
  at(letter, "75011", 115, 40, 4);
  at(letter, "Paris", 136, 40, 4);
  at(letter, "Le", 17, 65, 17);
  at(letter, "www.hotel-plage.fr", 17, 264, 6);
  endsAt(letter, "contact@hotel-plage.fr", 192);
  endsAt(letter, "1", 197);  // "Page 1"

  // A group's principal: the rooming fax form, printed at once.
  rooming({.room = 15, .type = "DBL"});
  t.RESA2.clearBuffer();
  t.RESA2.rec.NUM_RESA = 1025;
  t.RESA2.rec.NUM_RESA_PRINCIPALE = 1024;
  ASSERT_TRUE(t.RESA2.add());
  chooseConfirmationType(t, card, fields, kFax);
  ASSERT_EQ(viewer.shown.size(), 2u);
  EXPECT_EQ(viewer.shown[1].title, "IMPRIME_CONFIRMATION_ROOMING_FAX");
  auto fax = wordsOf(write(viewer.shown[1], "IMPRIME_CONFIRMATION_ROOMING_FAX.pdf"));
  at(fax, "Mademoiselle", 73, 25, 4);
  at(fax, "LEFÈVRE", 115, 25, 4);
  at(fax, "Le", 17, 65, 17);
  at(fax, "02", 17, 257, 8);
  endsAt(fax, "1", 197);
  // The establishment's name is centred over the footer's width (17 to 192 mm).
  auto first = find(fax, "Hôtel"), last = find(fax, "Plage");
  ASSERT_TRUE(first && last);
  EXPECT_NEAR((first->xMin + last->xMax) / 2, (17 + 192) / 2.0 * kPtPerMm, 1.5);
  EXPECT_GE(first->yMin, 249 * kPtPerMm - 1.5);
  EXPECT_LE(first->yMax, 257 * kPtPerMm + 1.5);
}

}  // namespace
}  // namespace confirmation_test
