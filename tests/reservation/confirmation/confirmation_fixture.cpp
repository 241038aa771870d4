/*
 * Stores the settings and the establishment that the confirmation tests work from, and reads the
 * settings back for checking. The constructor fills the template and mail fields in HOTEL's buffer
 * before the settings record is created; storedSettings() later reads that record through HOTEL2.
 */
#include "confirmation_fixture.h"

#include "data/settings_record.h"

namespace confirmation_test {

void fillEstablishment(data::MagasinRecord& m) {
  m.ENSEIGNE = "Hôtel de la Plage";
  m.ADRESSE = "12, quai de l'Écluse";
  m.ADRESSE2 = "";
  m.VILLE = "76790 Étretat";
  m.TELEPHONE = "02 35 00 00 00";
  m.TELECOPIE = "02 35 00 00 01";
  m.SIRET = "123 456 789 00012";
  m.APE = "551A";
}

ConfirmationFixture::ConfirmationFixture() {
  t.MAGASIN.setCreateWhenMissing(true);
  EXPECT_TRUE(t.MAGASIN.open());
  t.MAGASIN.clearBuffer();
  fillEstablishment(t.MAGASIN.rec);
  EXPECT_TRUE(t.MAGASIN.add());
  EXPECT_TRUE(t.HOTEL.open());
  auto& hot = t.HOTEL.rec;
  hot.MEMO_RESA =
      "Le **DATE**\r\n**TCLI** **NCLI**\r\nRéservation **NRESA** du **DATEDU** au **DATEAU**\r\n"
      "**BREAK**\r\nArrhes : **MTA** Euros";
  hot.SERVEUR = "smtp.example.fr";
  hot.SENDER = "reception@hotel-plage.fr";
  hot.SUJET = "Confirmation de réservation";
  hot.CONFIRM_ETABLISSEMENT = "Hôtel de la Plage";
  EXPECT_TRUE(data::createSettingsIfMissing(t.HOTEL));
}

data::HotelRecord ConfirmationFixture::storedSettings() {
  auto saved = t.HOTEL2.rec;
  // HOTEL2 is closed again only if it was opened here, and its buffer is put back afterwards. A
  // record that can't be loaded comes back empty.
  const bool opened = !t.HOTEL2.isOpen() && t.HOTEL2.open();
  data::HotelRecord out{};
  if (data::loadSettings(t.HOTEL2)) out = t.HOTEL2.rec;
  if (opened) t.HOTEL2.close();
  t.HOTEL2.rec = saved;
  return out;
}

}  // namespace confirmation_test
