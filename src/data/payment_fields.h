#pragma once
// Fields shared by the commercial-management payments (REGLEMENTS) and the stay payments
// (PRE_REGL): both records carry them in this order with these types; only their third field
// differs (the invoice of a payment, the reservation of a stay payment). The member REFERENCE
// is stored under the name "RÉFÉRENCE" (see data/accented_names.h).

#include "platform/tables/declaration.h"

#define HOTEL_PAYMENT_FIELDS_HEAD(F) \
  F(NUM_REG, HF_LONG)                \
  F(NUM_CLI, HF_LONG)

#define HOTEL_PAYMENT_FIELDS_TAIL(F) \
  F(NUM_COM, HF_LONG)                \
  F(LABEL_FAC, HF_STRING(50))        \
  F(ETAT, HF_BYTE)                   \
  F(TYPE_ECHEANCE, HF_BYTE)          \
  F(ECHEANCE, HF_LONG)               \
  F(DATE, HF_LONG)                   \
  F(MODE_REG, HF_LONG)               \
  F(DESI_REG, HF_STRING(30))         \
  F(REFERENCE, HF_STRING(50))        \
  F(MONTANT_DU, HF_DECIMAL(9, 8))    \
  F(MONTANT_RECU, HF_DECIMAL(9, 8))  \
  F(ECART, HF_DECIMAL(9, 8))         \
  F(MONTANT_AV, HF_DECIMAL(5, 2))    \
  F(MONTANT_TP, HF_DECIMAL(5, 2))    \
  F(MONTANT_PERTE, HF_DECIMAL(5, 2)) \
  F(REGLEMENT_INI, HF_BYTE)          \
  F(NUM_REMISE_BQ, HF_ULONG)         \
  F(NUM_REG_ECH, HF_LONG)            \
  F(ACTIF, HF_BYTE)                  \
  F(TAG, HF_BYTE)                    \
  F(EURO, HF_BYTE)                   \
  F(NUM_TICKET, HF_ULONG)            \
  F(NUM_DEVISE, HF_ULONG)            \
  F(MONTANT_DEVISE, HF_DECIMAL(5, 2))
