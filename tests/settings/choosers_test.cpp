// The article and VAT choosers walked through the headless driver.

#include <gtest/gtest.h>

#include "settings_harness.h"

namespace settings {
namespace {

using namespace platform::ui;
using testing::SettingsHarness;

struct Choosers : ::testing::Test {
  SettingsHarness h{"choosers"};

  void SetUp() override {
    auto& art = h.open(h.t.ARTICLES);
    for (auto [code, desi] : {std::pair{10, "PETIT DEJEUNER"}, std::pair{11, "NUITEE"},
                              std::pair{12, "DINER"}, std::pair{13, "BAR"}}) {
      art.clearBuffer();
      art.rec.CODE = code;
      art.rec.DESI = desi;
      art.add();
    }
    auto& tva = h.open(h.t.TVA);
    for (auto [code, rate] : {std::pair{1, 550}, std::pair{2, 1000}, std::pair{3, 2000}}) {
      tva.clearBuffer();
      tva.rec.C_TVA = code;
      tva.rec.TAUX = platform::core::Decimal::fromScaled(rate, 2);
      tva.add();
    }
  }

  std::vector<int> marked() {
    auto& art = h.open(h.t.ARTICLES);
    std::vector<int> out;
    art.setStart(-1);
    while (art.next())
      if (art.rec.TAG == 1) out.push_back(art.rec.CODE);
    return out;
  }
  void mark(int code) {
    auto& art = h.open(h.t.ARTICLES);
    art.rec.CODE = code;
    ASSERT_TRUE(art.get(art.key("KEYCODE")));
    art.rec.TAG = 1;
    ASSERT_TRUE(art.put());
  }
};

TEST_F(Choosers, ArticleMarksAndTheArticleAnswered) {
  // Opening clears the marks of an earlier call; a plain selection marks the current article.
  mark(13);
  h.run("LISTE_ARTICLES",
        "window LISTE_ARTICLES\nexpect caption \"Liste des articles...\"\nchoose #1 NUITEE\n"
        "press &Sélection\n");
  EXPECT_EQ(h.g().GLOBAL_CODE_ART, 11u);
  EXPECT_EQ(marked(), (std::vector<int>{11}));
  // Three marks by double clicks (one switched twice), the current one left unmarked.
  h.run("LISTE_ARTICLES",
        "window LISTE_ARTICLES\nchoose #1 BAR\ndblclick #1\nchoose #1 DINER\ndblclick #1\n"
        "choose #1 NUITEE\ndblclick #1\ndblclick #1\nchoose #1 \"PETIT DEJEUNER\"\ndblclick #1\n"
        "choose #1 NUITEE\npress &Sélection\n");
  EXPECT_EQ(h.g().GLOBAL_CODE_ART, 11u);
  EXPECT_EQ(marked(), (std::vector<int>{10, 12, 13}));
  // Cancelling after marking clears every mark and answers 0.
  h.run("LISTE_ARTICLES", "window LISTE_ARTICLES\nchoose #1 BAR\ndblclick #1\npress &Annuler\n");
  EXPECT_EQ(h.g().GLOBAL_CODE_ART, 0u);
  EXPECT_TRUE(marked().empty());
  // The close box changes neither the answer nor the marks.
  h.g().GLOBAL_CODE_ART = 12;
  h.run("LISTE_ARTICLES", "window LISTE_ARTICLES\nchoose #1 BAR\ndblclick #1\nclose\n");
  EXPECT_EQ(h.g().GLOBAL_CODE_ART, 12u);
  EXPECT_EQ(marked(), (std::vector<int>{13}));
}

TEST_F(Choosers, TheVatChooserAnswersTheCodeOrNothing) {
  h.ui.script("window SELECTION_TVA\n");
  h.ui.then([](Window& w) {
    ASSERT_EQ(w.find(1)->list->rows.size(), 3u);
    EXPECT_EQ(w.find(1)->list->rows[1].cells[1].text, "10.00%");
  });
  h.run("SELECTION_TVA", "choose #1 2\npress Choisir\n");
  EXPECT_EQ(h.g().GLOBAL_CODE_TVA, 2u);
  h.run("SELECTION_TVA", "window SELECTION_TVA\nclose\n");
  EXPECT_EQ(h.g().GLOBAL_CODE_TVA, 0u);  // cleared when it opens
}

}  // namespace
}  // namespace settings
