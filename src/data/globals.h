#pragma once
// The shared globals of the system, with their types (dates are day numbers). The procedures
// hand their inputs and answers to each other through them; the window layer binds them by
// name for the controls and the filter expressions. Nothing here knows the windows: a rule
// reads GLOBAL_NUM_RESA from here without linking the window layer.

#include "platform/tables/declaration.h"

#define HOTEL_GLOBALS_FIELDS(F)            \
  F(GLOBAL_CONFIRME, HF_BYTE)              \
  F(GLOBAL_MULT, HF_BYTE)                  \
  F(GLOBAL_DATE, HF_LONG)                  \
  F(GLOBAL_NUM_RESA, HF_ULONG)             \
  F(GLOBAL_NUM_CHAMBRE, HF_ULONG)          \
  F(GLOBAL_DATE_ARRIVEE, HF_LONG)          \
  F(GLOBAL_DATE_DEPART, HF_LONG)           \
  F(GLOBAL_DATE_PLANNING, HF_LONG)         \
  F(GLOBAL_SEJOUR_DEBUT, HF_LONG)          \
  F(GLOBAL_SEJOUR_FIN, HF_LONG)            \
  F(GLOBAL_NUM_CLI, HF_ULONG)              \
  F(GLOBAL_MONTANT_REGL, HF_DECIMAL(5, 2)) \
  F(GLOBAL_TARIF, HF_DECIMAL(5, 2))        \
  F(GLOBAL_MODE_REGL, HF_BYTE)             \
  F(GLOBAL_CODE_ART, HF_ULONG)             \
  F(GLOBAL_CODE_TVA, HF_ULONG)             \
  F(GLOBAL_RESA_CHOISIE, HF_ULONG)         \
  F(GLOBAL_RESA_PERMUTATION, HF_ULONG)     \
  F(GLOBAL_NUM_GROUPE, HF_ULONG)           \
  F(GLOBAL_NUM_FAC, HF_ULONG)              \
  F(GLOBAL_RESA_CONFIRMATION, HF_ULONG)    \
  F(GLOBAL_CHAMBRE_CONFIRMATION, HF_ULONG) \
  F(GLOBAL_NOM_CLIENT, HF_STRING(40))      \
  F(DATE_DU_JOUR, HF_LONG)                 \
  F(DATE_DEBUT_RESA, HF_LONG)              \
  F(DATE_FIN_RESA, HF_LONG)                \
  F(SHEET_SELECTED, HF_BYTE)               \
  F(DATE_ARRHES_RECU, HF_DATE)             \
  F(CODE_FILTRE, HF_STRING(20))            \
  F(TYPE_FILTRE, HF_STRING(100))           \
  F(FILTRE_ARRIVEES, HF_BYTE)              \
  F(FILTRE_ETAT, HF_BYTE)                  \
  F(ETAGE_ETAT, HF_BYTE)                   \
  F(LEDGER_MOIS, HF_BYTE)                  \
  F(MODE_SUPPLEMENTS, HF_BYTE)             \
  F(REP_GESTION, HF_STRING(255))           \
  F(REP_CAISSE, HF_STRING(255))            \
  F(REP_TRAVAIL, HF_STRING(255))           \
  F(GLOBAL_ETAT_RESA, HF_BYTE)             \
  F(GLOBAL_CODE_FORFAIT, HF_STRING(5))     \
  F(NB_ENF_GR, HF_BYTE)                    \
  F(NB_ENF_AG1, HF_BYTE)                   \
  F(NB_ENF_AGE2, HF_BYTE)

namespace data {

HOTEL_DECLARE_RECORD(Globals, HOTEL_GLOBALS_FIELDS)

}  // namespace data
