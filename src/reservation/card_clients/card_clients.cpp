#include "reservation/card_clients/card_clients.h"

#include "data/tables.h"
#include "platform/core/errors.h"
#include "platform/core/text.h"
#include "reservation/card/card_rules.h"

namespace reservation {
namespace {

using data::Tables;

bool blank(std::string_view s) { return platform::core::trim(s).empty(); }

bool findClient(Tables& t, uint32_t number) {
  t.CLIENTS.clearBuffer();
  t.CLIENTS.rec.NUM_CLI = static_cast<int32_t>(number);
  return number != 0 && t.CLIENTS.get(t.CLIENTS.KeyNUM_CLI);
}

// The client's country: its code and the first 30 characters of its name in PAYS (a code not in
// PAYS keeps the code and leaves the name blank).
void setCountry(Tables& t, data::ClientsRecord& c, std::string_view code) {
  c.CODE_PAYS = code;
  c.PAYS = "";
  t.PAYS.clearBuffer();
  t.PAYS.rec.CODE = code;
  if (!blank(code) && t.PAYS.get(t.PAYS.KeyCODE_PAYS))
    c.PAYS = platform::core::leftChars(t.PAYS.rec.LIBELLE.view(), 30);
}

// The card's principal fields into the client record. A field empty on the card keeps the
// record's value: the card does not carry every field of the client it was filled from.
void fromCard(Tables& t, const CardState& card, const data::ResaRecord& res, data::ClientsRecord& c) {
  auto keep = [](auto& stored, std::string_view typed) {
    if (!blank(typed)) stored = typed;
  };
  keep(c.NOM_CLI, res.NOM_CLIENT.view());
  keep(c.TITRE, card.TITRE_CLIENT.view());
  keep(c.NOM2_CLI, card.PRENOM_CLIENT.view());
  keep(c.TEL, card.TEL_CLIENT.view());
  keep(c.FAX, card.FAX_CLIENT.view());
  if (!blank(card.PAYS_CLIENT.view())) setCountry(t, c, card.PAYS_CLIENT.view());
  keep(c.TYPE_TARIF, card.TYPE_DE_CLIENT.view());
}

// The client in CLIENTS' buffer into the card's principal fields.
void toCard(const data::ClientsRecord& c, CardState& card, data::ResaRecord& res) {
  res.NUM_CLIENT = static_cast<uint32_t>(c.NUM_CLI);
  res.NOM_CLIENT = platform::core::leftChars(c.NOM_CLI.view(), 40);
  card.TITRE_CLIENT = c.TITRE;
  card.TYPE_DE_CLIENT = c.TYPE_TARIF;
  card.PAYS_CLIENT = c.CODE_PAYS;
  card.PRENOM_CLIENT = c.NOM2_CLI;
  card.TEL_CLIENT = c.TEL;
  card.FAX_CLIENT = c.FAX;
  card.EMAIL = c.EMAIL;
}

// Without a billing name yet, the client in CLIENTS' buffer becomes the billing client.
bool billingFromClientWhenNone(const data::ClientsRecord& c, CardState& card, data::ResaRecord& res) {
  if (!blank(res.NOM_CLIENT_FACT)) return false;
  res.NUM_CLIENT_FACT = static_cast<uint32_t>(c.NUM_CLI);
  res.NOM_CLIENT_FACT = platform::core::leftChars(c.NOM_CLI.view(), 40);
  card.TITRE_CLIENT_FACT = c.TITRE;
  return true;
}

// The package of the client's type becomes the reservation's; with a package message in the
// settings and empty notes, the notes get the message with the package's name.
void packageOfClientType(Tables& t, ClientHost& host, std::string_view type, bool notes) {
  t.TYPE_CLIENT.clearBuffer();
  t.TYPE_CLIENT.rec.CODE = type;
  if (!t.TYPE_CLIENT.get(t.TYPE_CLIENT.KeyCODE_TCL)) return;
  auto& res = t.RESA.rec;
  res.CODE_FORFAIT = t.TYPE_CLIENT.rec.CODE_FORFAIT;
  if (!res.CODE_FORFAIT.empty() && notes) {
    const std::string message = t.HOTEL.rec.MESSAGE_CONFIRM_FORFAIT.str();
    t.FORFAIT.clearBuffer();
    t.FORFAIT.rec.CODE_FORFAIT = res.CODE_FORFAIT;
    if (!blank(message) && res.BLOC_NOTE.empty() && t.FORFAIT.get(t.FORFAIT.KeyCODE)) {
      // "**BREAK**" and the one character after it become the package's name and a blank.
      const std::string name =
          std::string(platform::core::trimRight(t.FORFAIT.rec.DESI_FORFAIT.view())) + " ";
      std::string out;
      for (size_t i = 0; i < message.size();) {
        if (message.compare(i, 9, "**BREAK**") == 0) {
          out += name;
          i += 10;
        } else {
          out += message[i++];
        }
      }
      res.BLOC_NOTE = out;
    }
  }
  host.packageChanged();
}

}  // namespace

void MAJ_CLIENT_RESA(Tables& t, ClientHost& host) {
  auto& res = t.RESA.rec;
  CardState& card = host.card();
  if (res.NUM_RESA_PRINCIPALE != 0) {  // a group member's card never writes its client
    host.refresh();
    return;
  }
  if (res.NUM_CLIENT != 0) {
    if (findClient(t, res.NUM_CLIENT)) {
      fromCard(t, card, res, t.CLIENTS.rec);
      if (!t.CLIENTS.put()) host.message(platform::core::errorText());
      if (res.NUM_CLIENT_FACT == res.NUM_CLIENT) {
        res.NUM_CLIENT_FACT = static_cast<uint32_t>(t.CLIENTS.rec.NUM_CLI);
        res.NOM_CLIENT_FACT = platform::core::leftChars(t.CLIENTS.rec.NOM_CLI.view(), 40);
        card.TITRE_CLIENT_FACT = t.CLIENTS.rec.TITRE;
        t.RESA.put();
      }
    }
    host.refresh();
    return;
  }
  if (blank(card.TITRE_CLIENT) || blank(res.NOM_CLIENT)) {
    host.refresh();
    return;
  }
  t.CLIENTS.clearBuffer();
  t.CLIENTS.rec.NOM_CLI = res.NOM_CLIENT;
  const bool exists = t.CLIENTS.get(t.CLIENTS.KeyNOM_CLI);
  if (!exists || host.askNewClientOfSameName()) {
    t.CLIENTS.clearBuffer();
    fromCard(t, card, res, t.CLIENTS.rec);
    uint32_t number = 0;
    if (!card::addNewClient(t, number)) {
      host.message(platform::core::errorText());
      host.refresh();
      return;
    }
    res.NUM_CLIENT = static_cast<uint32_t>(t.CLIENTS.rec.NUM_CLI);
    if (billingFromClientWhenNone(t.CLIENTS.rec, card, res)) t.RESA.put();
    host.refresh();
    return;
  }
  // Linked to the client of that name.
  toCard(t.CLIENTS.rec, card, res);
  billingFromClientWhenNone(t.CLIENTS.rec, card, res);
  host.refresh();
  packageOfClientType(t, host, card.TYPE_DE_CLIENT.view(), /*notes=*/false);
  t.RESA.put();
}

void choosePrincipalClient(Tables& t, ClientHost& host, uint32_t client) {
  if (client == 0) return;
  host.refresh();
  if (!findClient(t, client)) return;
  auto& res = t.RESA.rec;
  CardState& card = host.card();
  toCard(t.CLIENTS.rec, card, res);
  billingFromClientWhenNone(t.CLIENTS.rec, card, res);
  host.refresh();
  packageOfClientType(t, host, card.TYPE_DE_CLIENT.view(), /*notes=*/true);
  t.RESA.put();
}

void chooseBillingClient(Tables& t, ClientHost& host, uint32_t client) {
  host.refresh();
  if (client == 0 || !findClient(t, client)) return;
  auto& res = t.RESA.rec;
  res.NUM_CLIENT_FACT = static_cast<uint32_t>(t.CLIENTS.rec.NUM_CLI);
  res.NOM_CLIENT_FACT = platform::core::leftChars(t.CLIENTS.rec.NOM_CLI.view(), 40);
  host.card().TITRE_CLIENT_FACT = t.CLIENTS.rec.TITRE;
  host.refresh();
}

void billingNameTyped(Tables& t) { t.RESA.rec.NUM_CLIENT_FACT = 0; }

void clearPackage(Tables& t, ClientHost& host) {
  auto& res = t.RESA.rec;
  res.CODE_FORFAIT = "";
  res.TARIF_SPECIAL = 0;
  host.packageChanged();
  t.RESA.put();
}

}  // namespace reservation
