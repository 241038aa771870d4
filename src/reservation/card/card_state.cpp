/*
 * Defines the card's record and hands its overall due, received and balance to pricing.
 */
#include "reservation/card/card_state.h"

namespace reservation {

HOTEL_DEFINE_RECORD(CardState, HOTEL_CARD_STATE_FIELDS, {})

StayBalances balancesOf(const CardState& card) { return {card.TOTAL_DU, card.TOTAL_RECU, card.SOLDE}; }

}  // namespace reservation
