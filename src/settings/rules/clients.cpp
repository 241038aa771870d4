/*
 * Fills in a client record in memory without saving it; the caller writes it.
 */
#include "settings/rules/clients.h"

#include "platform/core/text.h"

namespace settings {

std::string clientReference(int32_t number) { return "CL" + std::to_string(number); }

void takeCountry(data::ClientsRecord& client, const data::PaysRecord& country) {
  client.CODE_PAYS = country.CODE;
  client.PAYS = platform::core::leftChars(country.LIBELLE.view(), 30);
}

void applyClientDefaults(data::ClientsRecord& client, data::Tables::T<data::PaysRecord>& countries) {
  // Rebuilt on every call, replacing what was there, whereas title and country are filled only
  // when blank.
  client.REF_CLI = clientReference(client.NUM_CLI);
  if (client.TITRE.empty()) client.TITRE = "*";
  if (client.CODE_PAYS.empty()) {
    countries.rec.CODE = "FR";
    // The lookup reuses the PAYS buffer, so the country the caller had there is lost.
    if (countries.get(countries.KeyCODE_PAYS)) takeCountry(client, countries.rec);
  }
}

}  // namespace settings
