#pragma once
// The reservation card's own values and what its rules ask of the card's window.
//
// The values live from the card's call to its return. The lists fill the totals and counters
// each time they refill (stay_totals.h), the card derives the balances from them; the client
// copies are the fields of the principal and the billing client that the card shows and writes
// back at its validation. They form a record so that the window binds its controls to them by
// name, as it does for the globals.

#include <string_view>

#include "platform/tables/declaration.h"
#include "reservation/pricing/charges.h"

#define HOTEL_CARD_STATE_FIELDS(F)   \
  F(TITRE_CLIENT, HF_STRING(5))      \
  F(TITRE_CLIENT_FACT, HF_STRING(5)) \
  F(TYPE_DE_CLIENT, HF_STRING(5))    \
  F(PAYS_CLIENT, HF_STRING(5))       \
  F(PRENOM_CLIENT, HF_STRING(40))    \
  F(TEL_CLIENT, HF_STRING(20))       \
  F(FAX_CLIENT, HF_STRING(20))       \
  F(EMAIL, HF_STRING(255))           \
  F(CHOIX, HF_BYTE)                  \
  F(GROUPE_A_MEMBRES, HF_BYTE)       \
  F(TOTAL_DU, HF_DECIMAL(5, 2))      \
  F(TOTAL_RECU, HF_DECIMAL(5, 2))    \
  F(SOLDE, HF_DECIMAL(5, 2))         \
  F(DU_BASE, HF_DECIMAL(5, 2))       \
  F(RECU_BASE, HF_DECIMAL(5, 2))     \
  F(SOLDE_BASE, HF_DECIMAL(5, 2))    \
  F(DU_EXTRA, HF_DECIMAL(5, 2))      \
  F(RECU_EXTRA, HF_DECIMAL(5, 2))    \
  F(SOLDE_EXTRA, HF_DECIMAL(5, 2))   \
  F(NB_PRESTATIONS, HF_ULONG)        \
  F(NB_REGLEMENTS, HF_ULONG)         \
  F(NB_EXTRAS, HF_ULONG)             \
  F(NB_SUPPLEMENTS, HF_ULONG)        \
  F(NB_ROOMING, HF_ULONG)            \
  F(LOC_ADULTES, HF_LONG)            \
  F(LOC_ENFANTS, HF_LONG)            \
  F(SAISON, HF_BYTE)                 \
  F(DATE_SAISON, HF_DATE)

namespace reservation {

// TITRE_CLIENT .. EMAIL: copies of the principal client (CLI:TITRE, NOM2_CLI, TYPE_TARIF,
// CODE_PAYS, TEL, FAX, EMAIL) and the billing client's title. CHOIX: the tab chosen (1 to 5).
// GROUPE_A_MEMBRES: 1 when a reservation names this one as its principal. The totals and
// counters: stay_totals.h; NB_SUPPLEMENTS: the rooming lines marked for supplements. SAISON and
// DATE_SAISON: the card's tariff season and the day it was computed for.
HOTEL_DECLARE_RECORD(CardState, HOTEL_CARD_STATE_FIELDS)

// TOTAL_DU, TOTAL_RECU and SOLDE as the pricing routines read them.
StayBalances balancesOf(const CardState& card);

// What the card's rules ask of the card's window, beside what the pricing routines ask.
class CardHost : public PricingHost {
 public:
  // A beep alone (a refused step, a refused field).
  virtual void beep() = 0;
  // A message box with a single OK button, without beep.
  virtual void message(std::string_view text) = 0;
  // CONFIRMER: true for "Continuer".
  virtual bool confirm() = 0;
  // CONFIRMER_PASSE_MANAGER: true when the manager password was typed.
  virtual bool confirmManagerPassword() = 0;
  // The field named ("TITRE_CLIENT", "RES:DATE_DEBUT") gets the yellow background of a missing
  // mandatory field; it keeps it until the card closes.
  virtual void markMissing(std::string_view field) = 0;
  // The tab of a CHOIX value (1 to 5) shown and its choice selected.
  virtual void showTab(int choice) = 0;
  // The card's window closes once the running handler has returned.
  virtual void close() = 0;
};

}  // namespace reservation
