#include "windows_fixture.h"

#include <sstream>

#include "data/settings_record.h"
#include "dialogs/dialogs.h"

namespace confirmation_test {

using pricing_test::day;

WindowsFixture::WindowsFixture() {
  errors.initialize();
  ctx.viewer = &viewer;
  ctx.WMAIL = &wmail;
  wc.folder = dir_.string();
  ini.initialize((dir_ / "HOTEL.ini").string());
  ctx.setIni(&ini);
  // Answers the confirmation question with yes at once, so no script has to press a button.
  ctx.define("CONFIRMER", [this] { ctx.g.GLOBAL_CONFIRME = 1; });
  // Code that asks the platform for the time reads the same clock as ctx and ui.
  platform::core::setClock(&clock_);
}

WindowsFixture::~WindowsFixture() = default;

void WindowsFixture::letterHotel(const char* title) {
  hotel();
  ASSERT_TRUE(data::updateSettings(t.HOTEL, [](data::HotelRecord& h) {
    h.CONFIRM_ETABLISSEMENT = "Hôtel de la Plage";
    h.CONFIRM_LIEU = "Étretat";
    h.CONFIRM_TEL = "02 35 27 00 00";
    h.CONFIRM_FAX = "02 35 27 00 01";
    h.CONFIRM_INTERNET = "www.hotel-plage.fr";
    h.CONFIRM_EMAIL = "contact@hotel-plage.fr";
    h.CONFIRM_SIRET = "SIRET 123 456 789 00012";
    h.CONFIRM_ETAB_POLICE = "Times New Roman";
    h.CONFIRM_ETAB_TAILLE = 16;
    h.CONFIRM_TELFAX_POLICE = "Courier New";
    h.CONFIRM_TELFAX_TAILLE = 9;
    h.CONFIRM_LIEU_POLICE = "Verdana";
    h.CONFIRM_LIEU_TAILLE = 11;
    h.CONFIRM_GLOBAL_POLICE = "Arial";
    h.CONFIRM_GLOBAL_TAILLE = 11;
  }));
  data::loadSettings(t.HOTEL);
  // Set in the record buffer after the load and not stored, so another load would replace it.
  t.HOTEL.rec.MEMO_RESA = "Le **DATE** **TCLI** **NCLI**, nous confirmons votre séjour.";
  auto& cli = t.CLIENTS;
  cli.rec.NUM_CLI = 500;
  // Reads client 500 first, so put() rewrites that record; hotel() must already have added it.
  ASSERT_TRUE(cli.get(cli.key("KeyNUM_CLI")));
  cli.rec.NOM_CLI = "LEFÈVRE Héloïse";
  cli.rec.ADRESSE = "12 rue des Lilas";
  cli.rec.ADRESSE2 = "Bâtiment B";
  cli.rec.CP = "75011";
  cli.rec.VILLE = "Paris";
  cli.rec.TEL = "01 43 00 00 00";
  cli.rec.FAX = "01 43 00 00 01";
  cli.rec.EMAIL = "heloise.lefevre@example.fr";
  cli.rec.TITRE = title;
  ASSERT_TRUE(cli.put());
  stay(day(2026, 7, 1), 3);
  resa().NUM_RESA = 1024;
  resa().NOM_CLIENT = "LEFÈVRE Héloïse";
  storeResa();
  setToday(day(2026, 6, 10));
}

std::optional<platform::report::Item> WindowsFixture::item(const platform::report::Document& doc,
                                                           std::string_view text) {
  std::optional<platform::report::Item> found;
  for (const auto& page : doc.pages)
    for (const auto& it : page.items)
      if (it.text == text) {
        // A second match gives none, so a found item also proves the text is printed once.
        if (found) return std::nullopt;
        found = it;
      }
  return found;
}

std::vector<std::string> WindowsFixture::items(const platform::report::Document& doc) {
  std::vector<std::string> out;
  for (const auto& page : doc.pages)
    for (const auto& it : page.items) {
      // The brackets keep an empty text or a trailing space visible when lines are compared.
      std::ostringstream s;
      s << int(it.kind) << " " << it.x << " " << it.y << " " << it.w << " " << it.h << " " << it.font.face
        << " " << it.font.size << " " << int(it.align) << " " << it.wrap << " [" << it.text << "]";
      out.push_back(s.str());
    }
  return out;
}

}  // namespace confirmation_test
