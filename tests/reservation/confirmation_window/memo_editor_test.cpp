// MEMO_RESA_CONFIG through the scripted driver: typing, "Coller", the validation button and
// the close box.

#include <gtest/gtest.h>

#include "data/settings_record.h"
#include "windows_fixture.h"

using namespace reservation::confirmation;

namespace confirmation_test {
namespace {

class MemoEditor : public WindowsFixture {};

TEST_F(MemoEditor, ValidatingWritesTheTemplateAloneAndClosingWritesNothing) {
  defineConfirmationProcedures(wc);
  data::loadSettings(t.HOTEL);
  // Another station changed a setting since this one loaded the record.
  ASSERT_TRUE(data::updateSettings(t.HOTEL, [](data::HotelRecord& h) { h.CONFIRM_LIEU = "Fécamp"; }));
  t.HOTEL.rec.CONFIRM_LIEU = "ancien";  // the caller's copy, older

  ui.script(
      "window MEMO_RESA_CONFIG\n"
      "expect caption Texte de confirmation...\n"
      "expect #21 \"N° résa = **NRESA**\"\n"
      "set HOT:MEMO_RESA \"Bonjour **TCLI** **NCLI**,\"\n"
      "press Valider\n");
  ASSERT_TRUE(ctx.call("MEMO_RESA_CONFIG"));
  EXPECT_TRUE(ui.done());
  data::HotelRecord s = storedSettings();
  EXPECT_EQ(s.MEMO_RESA.str(), "Bonjour **TCLI** **NCLI**,");
  EXPECT_EQ(s.CONFIRM_LIEU.str(), "Fécamp");  // not put back from the caller's copy
  EXPECT_EQ(t.HOTEL.rec.MEMO_RESA.str(), "Bonjour **TCLI** **NCLI**,");

  // "Coller" takes the clipboard's text; the close box leaves it in the caller's buffer only.
  ui.setClipboard(std::string(3100, 'x') + "   ");
  ui.script(
      "window MEMO_RESA_CONFIG\n"
      "press Coller\n"
      "close\n");
  MEMO_RESA_CONFIG(wc);
  EXPECT_TRUE(ui.done());
  EXPECT_EQ(t.HOTEL.rec.MEMO_RESA.str(), std::string(3000, 'x'));
  EXPECT_EQ(storedSettings().MEMO_RESA.str(), "Bonjour **TCLI** **NCLI**,");
}

}  // namespace
}  // namespace confirmation_test
