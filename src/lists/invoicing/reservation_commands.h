#pragma once
// The commands of the reservation list and the deposits list that change reservations in the
// tables: the deposit invoice ("Facturer et conserver les arrhes", "Facturer les arrhes"), the
// cancel ("Annuler résa.") and the delete of a reservation with its dependants. The windows ask
// their confirmation or password first and show the answer's message after the change is
// committed.
//
// A transferred reservation (RES:TRANSFERT = 1) is neither cancelled nor deleted: its invoice
// lives in the commercial-management files. Nor is a principal whose members include one.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "platform/core/decimal.h"

namespace data {
struct Tables;
}

namespace lists::invoicing {

inline constexpr std::string_view kTransferredKept =
    "Réservation transférée en gestion : sa facture est dans la gestion commerciale, elle ne peut être ni "
    "annulée ni supprimée.";

struct CommandAnswer {
  bool done = false;    // the change is stored
  std::string message;  // what the window shows (empty: nothing)
  int32_t invoice = 0;  // the deposit invoice written
};

struct DepositInvoiceRequest {
  uint32_t resa = 0;
  platform::core::Decimal amount;  // GLOBAL_MONTANT_REGL after the payment-mode choice
  uint8_t mode = 0;                // GLOBAL_MODE_REGL (0: debtor, or no choice)
  bool retained = false;           // "Facturer et conserver les arrhes"
};

// Receives and invoices the deposit of a reservation: its deposit flags, amount and payment
// mode, the billed state, its room to be cleaned and the deposit invoice, in one framed change
// under the invoice file's lock. Tables RESA, MODEREGL, CHAMBRES, ARTICLES, HOTEL, FACTURES,
// LG_FACT and REGLEMENTS open. Done: message "TRANSFERT EN GESTION TERMINE !".
CommandAnswer invoiceDeposit(data::Tables& t, const DepositInvoiceRequest& request,
                             const std::function<void()>& waitingForLock = {});

// "Annuler résa.": RES:ETAT := 4, nothing else. Table RESA open.
CommandAnswer cancelReservation(data::Tables& t, uint32_t resa);

// The reservation N deleted with its rooming rows, its member reservations (their rows only),
// its charge lines and its payments, in one framed change. Tables RESA, RESA2, ROOMING,
// PRESTATIONS and PRE_REGL open.
CommandAnswer deleteReservation(data::Tables& t, uint32_t resa);

}  // namespace lists::invoicing
