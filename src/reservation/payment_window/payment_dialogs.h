#pragma once
// The payment dialogs of the card:
//
//   SELECTION_REGLEMENT         the amount (GLOBAL_MONTANT_REGL, preset by the caller) and the
//                               payment mode (GLOBAL_MODE_REGL): one of the first five modes of
//                               MODEREGL, or 0 for "Client Débiteur" and any other way out
//   SELECTION_REGLEMENT_EXTRA   the same for the extras of a stay
//   CONFIRMER_REGLEMENT         which part is paid: GLOBAL_CONFIRME 1 "DE BASE", 0 "d'EXTRA";
//                               closed otherwise, GLOBAL_CONFIRME stays as it was

#include "dialogs/context.h"

namespace data {
struct Tables;
}

namespace reservation {

void SELECTION_REGLEMENT(hotel::Context& ctx, data::Tables& t);
void SELECTION_REGLEMENT_EXTRA(hotel::Context& ctx, data::Tables& t);
void CONFIRMER_REGLEMENT(hotel::Context& ctx);

// Defines the three under their names.
void definePaymentDialogs(hotel::Context& ctx, data::Tables& t);

}  // namespace reservation
