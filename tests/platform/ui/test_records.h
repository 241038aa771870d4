/*
 * Keeps the fields of two record layouts as macro lists, so that the declaration here and the
 * definition in the source file expand one list and cannot drift apart.
 */
#pragma once
// Small record layouts for the window-layer tests.

#include "platform/tables/declaration.h"

// The key definitions name some of these fields as strings, so a renamed field must change there
// too.
#define UI_TEST_RESA_FIELDS(F)        \
  F(NUM_RESA, HF_ULONG)               \
  F(NUM_CHAMBRE, HF_ULONG)            \
  F(DATE_DEBUT, HF_DATE)              \
  F(DATE_FIN, HF_DATE)                \
  F(DATE_DEPART, HF_DATE)             \
  F(NOM_CLIENT, HF_STRING(40))        \
  F(NUM_CLIENT_FACT, HF_ULONG)        \
  F(ETAT, HF_BYTE)                    \
  F(NUM_RESA_PRINCIPALE, HF_ULONG)    \
  F(TRANSFERT, HF_BYTE)               \
  F(SURBOOK, HF_ULONG)                \
  F(MT_DU, HF_DECIMAL(5, 2))          \
  F(MT_SOLDE, HF_DECIMAL(5, 2))       \
  F(MONTANT_ARRHES, HF_DECIMAL(5, 2)) \
  F(DATE_LIMITE_ARRHES, HF_DATE)      \
  F(ARRHES_RECU, HF_BYTE)

#define UI_TEST_CLIENT_FIELDS(F) \
  F(NUM_CLI, HF_LONG)            \
  F(NOM_CLI, HF_STRING(40))      \
  F(PROF, HF_BYTE)

namespace uitest {
HOTEL_DECLARE_RECORD(Resa, UI_TEST_RESA_FIELDS)
HOTEL_DECLARE_RECORD(Client, UI_TEST_CLIENT_FIELDS)
}  // namespace uitest
