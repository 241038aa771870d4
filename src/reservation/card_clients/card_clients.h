#pragma once
// The two clients of a reservation on the card: the principal client (the guest in the room),
// kept in step with CLIENTS as its fields are typed and created when the name is new, and the
// billing client; their choice from the client list; the package clearing and the notes.
//
//   MAJ_CLIENT_RESA        the principal client's record written from the card's fields, or
//                          created (or linked, after the question) once a title and a name exist
//   choosePrincipalClient  " Choix client principal" once LISTE_CLIENTS answered
//   chooseBillingClient    "Choix client facturation" once LISTE_CLIENTS answered
//   billingNameTyped       a billing name typed: the billing client number cleared
//   clearPackage           the package cleared (the special price may be typed again)
//
// The routines work on the reservation in RESA's buffer and on the card's client copies in its
// CardState. A client created here takes the next free number: a number another workstation
// took meanwhile is passed over, never an error.

#include <cstdint>
#include <string>
#include <string_view>

#include "reservation/card/card_state.h"

namespace data {
struct Tables;
}

namespace reservation {

// What the client routines ask of the card besides its CardHost questions.
class ClientHost : public CardHost {
 public:
  virtual CardState& card() = 0;
  // "CE NOM EXISTE DEJA ! Voulez-vous créer un nouveau client ?": true for "OUI".
  virtual bool askNewClientOfSameName() = 0;
  // The package list reselected (a package set or cleared) and the special price's entry
  // enabled or disabled.
  virtual void packageChanged() = 0;
};

inline constexpr std::string_view kSameName = "CE NOM EXISTE DEJA ! Voulez-vous créer un nouveau client ?";

void MAJ_CLIENT_RESA(data::Tables& t, ClientHost& host);
// `client` is LISTE_CLIENTS' answer (GLOBAL_NUM_CLI, 0 = none).
void choosePrincipalClient(data::Tables& t, ClientHost& host, uint32_t client);
void chooseBillingClient(data::Tables& t, ClientHost& host, uint32_t client);
void billingNameTyped(data::Tables& t);
void clearPackage(data::Tables& t, ClientHost& host);

}  // namespace reservation
