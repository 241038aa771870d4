// The confirmation letters as documents: the letter's bands at their millimetre positions with
// the letterhead and fonts of the settings record, the fax forms, the one-page letter.

#include <gtest/gtest.h>

#include <fstream>

#include "data/settings_record.h"
#include "windows_fixture.h"

using namespace reservation::confirmation;

namespace confirmation_test {
namespace {

// Where a text stands on the page, and in which font (an empty face: not checked).
struct Placed {
  // Serves both as the key passed to item() and as the trace label when a check fails.
  std::string text;
  double x, y, w, h;
  const char* face = "";
  // Compared only when face is not empty, so a size given alone has no effect.
  int size = 0;
};

// Adds one position check to WindowsFixture. The tests print a letter, then examine the documents
// collected in viewer.shown.
class Letters : public WindowsFixture {
 protected:
  // Looks up each expected entry by its text, so the order of the list does not matter and extra
  // items on the page go unnoticed. The ASSERT ends only this helper: after the first missing text
  // the remaining entries are not compared, while the calling test goes on.
  void expectPlaced(const platform::report::Document& doc, const std::vector<Placed>& expected) {
    for (const auto& e : expected) {
      SCOPED_TRACE(e.text);
      auto it = item(doc, e.text);
      ASSERT_TRUE(it.has_value());
      EXPECT_DOUBLE_EQ(it->x, e.x);
      EXPECT_DOUBLE_EQ(it->y, e.y);
      EXPECT_DOUBLE_EQ(it->w, e.w);
      EXPECT_DOUBLE_EQ(it->h, e.h);
      if (*e.face) {
        EXPECT_EQ(it->font.face, e.face);
        EXPECT_EQ(it->font.size, e.size);
      }
    }
  }
};

// Takes the path from the card through printConfirmation to the queued job, then compares the page
// with its layout. Boxes in a row build on one another: the label "Tel : " starts at 115 and is 13
// wide, so its number starts at 128. The footer runs from 17 to 17 + 175 = 192, and its last
// column ends there too, at 107 + 85.
TEST_F(Letters, TheLetterAtItsPositionsWithTheSettingsFonts) {
  letterHotel();
  t.RESA.rec.TYPE_CONFIRMATION = kLetter;
  t.RESA.rec.DATE_CONFIRM = pricing_test::day(2026, 6, 10);
  t.RESA.rec.ETAT = 1;  // the card's record, not yet written
  printConfirmation(t, card, fields);
  EXPECT_TRUE(viewer.shown.empty());  // a letter waits for its own thread
  // Runs the queued letter; without this call viewer.shown would still be empty.
  ctx.runJobs();
  ASSERT_EQ(viewer.shown.size(), 1u);
  const auto& doc = viewer.shown[0];
  EXPECT_EQ(doc.title, "IMPRIME_CONFIRMATION");
  ASSERT_EQ(doc.pages.size(), 1u);
  expectPlaced(doc, {
                        {"Mademoiselle", 73, 25, 38, 4, "Arial", 11},
                        {"LEFÈVRE Héloïse", 115, 25, 75, 4, "Arial", 11},
                        {"12 rue des Lilas", 115, 32, 75, 4, "Arial", 11},
                        {"Bâtiment B", 115, 36, 75, 4, "Arial", 11},
                        {"75011", 115, 40, 19, 4, "Arial", 11},
                        {"Paris", 136, 40, 54, 4, "Arial", 11},
                        {"Tel : ", 115, 46, 13, 4, "Arial", 11},
                        {"01 43 00 00 00", 128, 46, 38, 4, "Arial", 11},
                        {"Fax : ", 115, 50, 13, 4, "Arial", 11},
                        {"01 43 00 00 01", 128, 50, 38, 4, "Arial", 11},
                        {"Email : ", 115, 55, 13, 4, "Arial", 11},
                        {"heloise.lefevre@example.fr", 128, 55, 63, 4, "Arial", 11},
                        {"Le 10/06/2026 Mademoiselle LEFÈVRE Héloïse  nous confirmons votre séjour.", 17, 65,
                         175, 17, "Arial", 11},
                        {"Hôtel de la Plage", 17, 249, 175, 8, "Times New Roman", 16},
                        {"02 35 27 00 00", 17, 257, 54, 8, "Courier New", 9},
                        {"Étretat", 73, 257, 63, 8, "Verdana", 11},
                        {"02 35 27 00 01", 138, 257, 54, 8, "Courier New", 9},
                        {"www.hotel-plage.fr", 17, 264, 85, 6, "Arial", 10},
                        {"contact@hotel-plage.fr", 107, 264, 85, 6, "Arial", 10},
                        {"SIRET 123 456 789 00012", 34, 270, 142, 4, "Arial", 10},
                        {"Page 1", 180, 270, 17, 4, "Arial", 8},
                    });
  // The body is a single item that wraps inside its 175 by 17 mm box, so the whole sentence can be
  // looked up as one text.
  EXPECT_TRUE(item(doc, "Le 10/06/2026 Mademoiselle LEFÈVRE Héloïse  nous confirmons votre séjour.")->wrap);
  // No logo in this installation: no picture.
  for (const auto& it : doc.pages[0].items) EXPECT_NE(it.kind, platform::report::Item::Kind::Image);
  // The card's records are as the card held them.
  EXPECT_EQ(t.RESA.rec.ETAT, 1);
  EXPECT_EQ(t.RESA.rec.NUM_RESA, 1024u);
  // The job must also leave no procedure name behind in the error context.
  EXPECT_EQ(ctx.errors().currentProcedure(), "");
}

// Prints the same reservation in both forms and compares them. The fax form is finished when the
// call returns; the letter form appears only after runJobs().
TEST_F(Letters, TheFaxFormPrintsWhatTheLetterPrintsOnTheCallersThread) {
  letterHotel();
  // The text is prepared here because the test calls startConfirmationLetter directly instead of
  // going through printConfirmation.
  ASSERT_TRUE(PREPARE_CONFIRMATION(t, card, fields));
  // 1024 is the reservation and 500 the client, the same numbers letterHotel's records are found
  // under.
  startConfirmationLetter(wc, Letter::IMPRIME_CONFIRMATION_FAX, {1024, 12, 500});
  ASSERT_EQ(viewer.shown.size(), 1u);  // printed before the call returned
  startConfirmationLetter(wc, Letter::IMPRIME_CONFIRMATION, {1024, 12, 500});
  ctx.runJobs();
  ASSERT_EQ(viewer.shown.size(), 2u);
  EXPECT_EQ(viewer.shown[0].title, "IMPRIME_CONFIRMATION_FAX");
  // Titles differ between the two forms and were checked above; the page contents must be equal.
  EXPECT_EQ(items(viewer.shown[0]), items(viewer.shown[1]));
}

// The numbers are handed over when the letter is queued. Were the job to read the globals when it
// runs, it would find 0 for both and the client's name would be missing from the page.
TEST_F(Letters, TheLetterTakesItsInputsWithItWhenTheCardMovesOn) {
  letterHotel();
  ASSERT_TRUE(PREPARE_CONFIRMATION(t, card, fields));
  startConfirmationLetter(wc, Letter::IMPRIME_CONFIRMATION, {1024, 12, 500});
  ctx.g.GLOBAL_NUM_CLI = 0;  // the card goes on before the letter has started
  ctx.g.GLOBAL_RESA_CONFIRMATION = 0;
  ctx.runJobs();
  ASSERT_EQ(viewer.shown.size(), 1u);
  EXPECT_TRUE(item(viewer.shown[0], "LEFÈVRE Héloïse").has_value());
}

// With CONFIRM_SIMPLE set, a letterhead at the top with the logo on its left replaces the client's
// address block and the page number.
TEST_F(Letters, TheOnePageLetterAndTheLogo) {
  letterHotel("*");
  // Two bytes are enough because the test checks only the picture's file name and box, never its
  // pixels.
  std::ofstream(dir_ / "Logo.BMP") << "BM";
  ASSERT_TRUE(t.HOTEL2.open());
  // The stored settings are changed through HOTEL2 and the buffer in t.HOTEL by hand on the next
  // line, so both copies hold the same flag.
  ASSERT_TRUE(data::updateSettings(t.HOTEL2, [](data::HotelRecord& h) { h.CONFIRM_SIMPLE = 1; }));
  t.HOTEL.rec.CONFIRM_SIMPLE = 1;
  rooming({.room = 15, .type = "DBL"});
  t.RESA2.clearBuffer();
  t.RESA2.rec.NUM_RESA = 1025;
  // Naming 1024 as its principal is what makes the card's reservation the head of a group.
  t.RESA2.rec.NUM_RESA_PRINCIPALE = 1024;
  ASSERT_TRUE(t.RESA2.add());
  // A group's principal also gets the one-page letter.
  chooseConfirmationType(t, card, CardFields{fields.email, "*"}, kLetter);
  ctx.runJobs();
  ASSERT_EQ(viewer.shown.size(), 1u);
  const auto& doc = viewer.shown[0];
  EXPECT_EQ(doc.title, "IMPRIME_CONFIRMATION_SIMPLE");
  expectPlaced(doc, {
                        {"Hôtel de la Plage", 66, 17, 124, 8, "Times New Roman", 16},
                        {"Étretat", 66, 23, 38, 8, "Verdana", 11},
                        {"02 35 27 00 00", 66, 28, 54, 8, "Courier New", 9},
                        {"02 35 27 00 01", 66, 33, 54, 8, "Courier New", 9},
                        {"contact@hotel-plage.fr", 66, 39, 85, 6, "Arial", 10},
                    });
  // Collected over the whole page, since two of the three must turn out to be absent.
  bool logo = false, pageNumber = false, client = false;
  for (const auto& it : doc.pages[0].items) {
    if (it.kind == platform::report::Item::Kind::Image) {
      logo = true;
      EXPECT_EQ(std::filesystem::path(it.text).filename(), "Logo.BMP");
      EXPECT_DOUBLE_EQ(it.x, 15);
      // The logo ends at 15 + 47 = 62 mm, left of the letterhead texts that start at 66.
      EXPECT_DOUBLE_EQ(it.w, 47);
      EXPECT_DOUBLE_EQ(it.h, 29);
    }
    // rfind with position 0 matches only at the start of the text, so this is a prefix test.
    pageNumber |= it.text.rfind("Page ", 0) == 0;
    client |= it.text == "LEFÈVRE Héloïse" || it.text == "12 rue des Lilas";
    if (it.wrap) {
      EXPECT_DOUBLE_EQ(it.y, 47);
      EXPECT_DOUBLE_EQ(it.h, 7);
      // "*" is Monsieur in the text, no civility on the letter.
      EXPECT_EQ(it.text.rfind("Le 10/06/2026 Monsieur LEFÈVRE Héloïse", 0), 0u) << it.text;
    }
  }
  EXPECT_TRUE(logo);
  EXPECT_FALSE(pageNumber);
  EXPECT_FALSE(client);
}

// Changes the client's stored title for each case and reads back what stands at the civility's
// place on the letter.
TEST_F(Letters, ClientTitlesOnTheLetter) {
  struct Case {
    const char* title;
    const char* civility;  // empty: none printed
  };
  // Titles other than the three known ones print no civility, whether a placeholder like "*" or a
  // real title like "Dr".
  const Case cases[] = {{"Melle", "Mademoiselle"},
                        {"Mr", "Monsieur"},
                        {"Mme", "Madame"},
                        {"*", ""},
                        {"Dr", ""}};
  letterHotel();
  ASSERT_TRUE(PREPARE_CONFIRMATION(t, card, fields));
  for (const auto& c : cases) {
    SCOPED_TRACE(c.title);
    // The record is read by its key first, so that put() rewrites it with only TITRE changed.
    t.CLIENTS.rec.NUM_CLI = 500;
    ASSERT_TRUE(t.CLIENTS.get(t.CLIENTS.key("KeyNUM_CLI")));
    t.CLIENTS.rec.TITRE = c.title;
    ASSERT_TRUE(t.CLIENTS.put());
    // Cleared for each case so that shown[0] is the document just printed.
    viewer.shown.clear();
    // The fax form prints before returning, so no runJobs() is needed in the loop.
    startConfirmationLetter(wc, Letter::IMPRIME_CONFIRMATION_FAX, {1024, 12, 500});
    ASSERT_EQ(viewer.shown.size(), 1u);
    // Stays empty when no item starts at (73, 25), which is the expected result for titles without
    // a civility.
    std::string shown;
    for (const auto& it : viewer.shown[0].pages[0].items)
      if (it.x == 73 && it.y == 25) shown = it.text;
    EXPECT_EQ(shown, c.civility);
  }
}

// No reservation 999 is stored: the user gets the scripted "no records" message and no document
// reaches the viewer.
TEST_F(Letters, AReservationNotFoundPrintsNothing) {
  letterHotel();
  ui.script("message OK \"no records\"");
  startConfirmationLetter(wc, Letter::IMPRIME_CONFIRMATION_FAX, {999, 12, 500});
  EXPECT_TRUE(viewer.shown.empty());
  EXPECT_TRUE(ui.done());
}

}  // namespace
}  // namespace confirmation_test
