/*
 * Each table is written once as two lists: a fields macro calling F(name, type) and a keys macro
 * calling K(name, attributes, components). HOTEL_DECLARE_RECORD, at the end, takes both lists to
 * declare the record, and gestion_tables.cpp takes them again to define it, so an edit here
 * reaches both. Field order is the layout of files shared with other programs: inserting,
 * removing, moving or retyping an entry would put this side out of step with the stored records.
 * Key components are texts, so a renamed field must be renamed by hand in the keys, and in the day
 * and time marks of gestion_tables.cpp.
 */
#pragma once
// Record layouts of the companion programs' files, used in place: the commercial-management
// program's invoices, invoice lines, payments, payment modes, VAT rates, clients, articles,
// article families and establishment record, and the cash-register program's command table.
// Every field stays in its place with its type, used by the hotel or not.

#include "data/payment_fields.h"
#include "platform/tables/declaration.h"

// FACTURES (FAC): invoices. DATE and ECHEANCE hold day numbers, HEURE a time value.
#define HOTEL_FACTURES_FIELDS(F)           \
  F(NUM_FAC, HF_LONG)                      \
  F(REF_FAC, HF_STRING(24))                \
  F(REF_CLIENT, HF_STRING(80))             \
  F(TYPE_FAC, HF_STRING(10))               \
  F(FAC_DE_CAISSE, HF_BYTE)                \
  F(ETAT, HF_BYTE)                         \
  F(HT_OR_TTC, HF_BYTE)                    \
  F(FR_CEE_EXP, HF_BYTE)                   \
  F(REF_CLI, HF_LONG)                      \
  F(NUM_CAL, HF_ULONG)                     \
  F(NOM_CAL, HF_STRING(40))                \
  F(NUM_COM, HF_ULONG)                     \
  F(SOURCE_NUM_COM, HF_ULONG)              \
  F(DATE, HF_LONG)                         \
  F(HEURE, HF_LONG)                        \
  F(POID_TOTAL, HF_DECIMAL(5, 2))          \
  F(NB_COLIS_TOTAL, HF_LONG)               \
  F(REM_HEADER, HF_STRING(80))             \
  F(TOT_PACHAT, HF_DECIMAL(9, 8))          \
  F(TOT_HT, HF_DECIMAL(9, 8))              \
  F(TAUX_REMISE, HF_DECIMAL(9, 8))         \
  F(REMISE, HF_DECIMAL(9, 8))              \
  F(TAUX_ESCOMPTE, HF_DECIMAL(9, 8))       \
  F(ESCOMPTE, HF_DECIMAL(9, 8))            \
  F(TOT_HT_NET, HF_DECIMAL(9, 8))          \
  F(TAUX_FP, HF_DECIMAL(9, 8))             \
  F(TOT_TVA, HF_DECIMAL(9, 8))             \
  F(TOT_TPF, HF_DECIMAL(9, 8))             \
  F(TOTAL_TPF, HF_DECIMAL(9, 8))           \
  F(TOT_TVA_TPF, HF_DECIMAL(9, 8))         \
  F(CODE_TVA_TPF, HF_LONG)                 \
  F(CODE_FRAIS_PORT, HF_ULONG)             \
  F(FRAIS_PORT, HF_DECIMAL(9, 8))          \
  F(DESI_FRAIS_PORT, HF_STRING(40))        \
  F(CODE_TVA_FRAIS_PORT, HF_LONG)          \
  F(TOT_TVA_FRAIS_PORT, HF_DECIMAL(9, 8))  \
  F(TOT_TVA1, HF_DECIMAL(9, 8))            \
  F(TOT_TVA2, HF_DECIMAL(9, 8))            \
  F(TOT_TVA3, HF_DECIMAL(9, 8))            \
  F(TOT_TVA4, HF_DECIMAL(9, 8))            \
  F(TOT_TVA5, HF_DECIMAL(9, 8))            \
  F(TOTAL_BASE_TVA1, HF_DECIMAL(9, 8))     \
  F(TOTAL_BASE_TVA2, HF_DECIMAL(9, 8))     \
  F(TOTAL_BASE_TVA3, HF_DECIMAL(9, 8))     \
  F(TOTAL_BASE_TVA4, HF_DECIMAL(9, 8))     \
  F(TOTAL_BASE_TVA5, HF_DECIMAL(9, 8))     \
  F(TOTAL_BASE_TPF1, HF_DECIMAL(9, 8))     \
  F(TOTAL_BASE_TPF2, HF_DECIMAL(9, 8))     \
  F(TOTAL_BASE_TPF3, HF_DECIMAL(9, 8))     \
  F(TOTAL_BASE_TPF4, HF_DECIMAL(9, 8))     \
  F(TOTAL_BASE_TPF5, HF_DECIMAL(9, 8))     \
  F(TOTAL_BASE_TTC1, HF_DECIMAL(9, 8))     \
  F(TOTAL_BASE_TTC2, HF_DECIMAL(9, 8))     \
  F(TOTAL_BASE_TTC3, HF_DECIMAL(9, 8))     \
  F(TOTAL_BASE_TTC4, HF_DECIMAL(9, 8))     \
  F(TOTAL_BASE_TTC5, HF_DECIMAL(9, 8))     \
  F(TOT_TTC, HF_DECIMAL(9, 8))             \
  F(DESI_DIVERS, HF_STRING(20))            \
  F(MT_DIVERS, HF_DECIMAL(9, 8))           \
  F(ACCOMPTE, HF_DECIMAL(9, 8))            \
  F(NET_PAYER, HF_DECIMAL(9, 8))           \
  F(RESTANT, HF_DECIMAL(9, 8))             \
  F(ANOUVEAU, HF_DECIMAL(9, 8))            \
  F(MODE_REGL, HF_STRING(20))              \
  F(MT_REGLEMENT, HF_DECIMAL(9, 8))        \
  F(MT_REGLEMENT_INI, HF_DECIMAL(9, 8))    \
  F(MONTANT_A_PAYER_INI, HF_DECIMAL(9, 8)) \
  F(ECHEANCE, HF_LONG)                     \
  F(TOT_MARGE_F, HF_DECIMAL(9, 8))         \
  F(TOT_MARGE_PCENT, HF_DECIMAL(4, 2))     \
  F(REF_SOURCE_AV, HF_STRING(24))          \
  F(R_STOCK_AV, HF_BYTE)                   \
  F(UTILISE_AV, HF_BYTE)                   \
  F(REMB_AV, HF_BYTE)                      \
  F(MONTANT_AVOIR, HF_DECIMAL(5, 2))       \
  F(FLAG_COMPTA, HF_BYTE)                  \
  F(ACTIF, HF_BYTE)                        \
  F(TAG, HF_BYTE)                          \
  F(TAG_REGL, HF_BYTE)                     \
  F(VALIDE, HF_BYTE)                       \
  F(EURO, HF_BYTE)                         \
  F(ANNUL, HF_BYTE)                        \
  F(ETAT_TRANS, HF_BYTE)                   \
  F(DATE_TRANS, HF_LONG)                   \
  F(TYPE_SUIVI, HF_BYTE)                   \
  F(MT_EURO, HF_DECIMAL(5, 2))             \
  F(CONTREMARQUE, HF_STRING(30))           \
  F(SELECT, HF_BYTE)                       \
  F(IMPRIME, HF_BYTE)                      \
  F(SELECT_IMPRIME, HF_BYTE)               \
  F(NUM_LETTRAGE, HF_ULONG)                \
  F(MONTANT_LETTRAGE, HF_DECIMAL(5, 2))    \
  F(GO_LETTRAGE, HF_BYTE)                  \
  F(NUM_LETTRAGE2, HF_ULONG)               \
  F(MONTANT_LETTRAGE2, HF_DECIMAL(5, 2))   \
  F(GO_LETTRAGE2, HF_BYTE)                 \
  F(NUM_LETTRAGE3, HF_ULONG)               \
  F(MONTANT_LETTRAGE3, HF_DECIMAL(5, 2))   \
  F(GO_LETTRAGE3, HF_BYTE)                 \
  F(NUM_TRAITE, HF_ULONG)                  \
  F(MT_ECH, HF_DECIMAL(5, 2))              \
  F(MEMO, HF_MEMO(1000))

// LG_FACT (LGF): invoice lines. DATE holds a day number, HEURE a time value.
#define HOTEL_LG_FACT_FIELDS(F)         \
  F(NUM_FAC, HF_LONG)                   \
  F(HEURE, HF_LONG)                     \
  F(DATE, HF_LONG)                      \
  F(REF_ART, HF_STRING(20))             \
  F(DESI_ART, HF_STRING(60))            \
  F(PACHAT, HF_DECIMAL(9, 8))           \
  F(PUACHAT, HF_DECIMAL(9, 8))          \
  F(PUB, HF_DECIMAL(9, 8))              \
  F(REMISE, HF_DECIMAL(9, 8))           \
  F(PUN, HF_DECIMAL(9, 8))              \
  F(PUTTC, HF_DECIMAL(9, 8))            \
  F(QT, HF_STRING(20))                  \
  F(NB_COLIS, HF_LONG)                  \
  F(TOT_POIDS, HF_DECIMAL(4, 2))        \
  F(TOT_HT, HF_DECIMAL(9, 8))           \
  F(TOT_TVA, HF_DECIMAL(9, 8))          \
  F(TOT_TPF, HF_DECIMAL(9, 8))          \
  F(TOT_TTC, HF_DECIMAL(9, 8))          \
  F(CODE_TVA, HF_BYTE)                  \
  F(CODE_TPF, HF_BYTE)                  \
  F(NUM_BL, HF_LONG)                    \
  F(NUM_CAISSE, HF_BYTE)                \
  F(NUM_CAL, HF_LONG)                   \
  F(NUM_CLIENT, HF_ULONG)               \
  F(TARIF_HT_CAISSE, HF_DECIMAL(9, 8))  \
  F(TARIF_TTC_CAISSE, HF_DECIMAL(9, 8)) \
  F(GENERIQUE, HF_BYTE)                 \
  F(NOMENCLATURE, HF_BYTE)              \
  F(NUM_ORDRE, HF_ULONG)                \
  F(NUM_ID, HF_ULONG)                   \
  F(NUM_COMPTEUR, HF_ULONG)             \
  F(CLIENT_CAISSE, HF_BYTE)             \
  F(ORDRE_TIC, HF_ULONG)                \
  F(NUM_TAI, HF_ULONG)                  \
  F(NUM_CLG, HF_ULONG)                  \
  F(NUM_LOT, HF_ULONG)                  \
  F(NOM_FAB, HF_STRING(40))             \
  F(NUM_ZONE, HF_BYTE)                  \
  F(TOT_HT_OFF, HF_DECIMAL(5, 2))       \
  F(TOT_TTC_OFF, HF_DECIMAL(5, 2))      \
  F(TYPE_OFFERT, HF_BYTE)               \
  F(NUM_TICKET, HF_ULONG)               \
  F(COUVERTS, HF_ULONG)                 \
  F(CBARRE, HF_STRING(20))              \
  F(EQ_QT, HF_STRING(10))               \
  F(EQ_UN, HF_STRING(3))                \
  F(EQ_BOITE, HF_STRING(10))

// REGLEMENTS (REG): payments of invoices. DATE and ECHEANCE hold day numbers.
#define HOTEL_REGLEMENTS_FIELDS(F) \
  HOTEL_PAYMENT_FIELDS_HEAD(F)     \
  F(NUM_FAC, HF_LONG)              \
  HOTEL_PAYMENT_FIELDS_TAIL(F)

// MODEREGL (MOD): payment modes.
#define HOTEL_MODEREGL_FIELDS(F)    \
  F(NUM_MODE, HF_LONG)              \
  F(REF_MODE, HF_STRING(20))        \
  F(DESIGNATION, HF_STRING(30))     \
  F(TRAITE, HF_BYTE)                \
  F(ECHEANCE, HF_LONG)              \
  F(TYPE_ECHEANCE, HF_BYTE)         \
  F(TYPE_REEL, HF_BYTE)             \
  F(LE_ECHEANCE, HF_LONG)           \
  F(NUM_COMPTE, HF_STRING(12))      \
  F(DEPOT_BQ, HF_BYTE)              \
  F(CODE_JOURNAL, HF_STRING(20))    \
  F(MONTANT, HF_DECIMAL(5, 2))      \
  F(ACTIF, HF_BYTE)                 \
  F(NUM_COMPTE_REGL, HF_STRING(12)) \
  F(MODE_CLIENT_BADGE, HF_BYTE)     \
  F(MODE_RENDU, HF_BYTE)            \
  F(TYPE_FIXE, HF_BYTE)

// TVA (TVA): VAT codes and rates.
#define HOTEL_TVA_FIELDS(F)          \
  F(C_TVA, HF_DECIMAL(3, 0))         \
  F(TAUX, HF_DECIMAL(4, 2))          \
  F(NUM_COMPTE_ACHAT, HF_STRING(12)) \
  F(NUM_COMPTE_VENTE, HF_STRING(12)) \
  F(MONTANT, HF_DECIMAL(5, 2))       \
  F(ZERO, HF_BYTE)                   \
  F(ACTIF, HF_BYTE)

// CLIENTS (Cli; fields CLI:...): clients.
#define HOTEL_CLIENTS_FIELDS(F)                  \
  F(NUM_CLI, HF_LONG)                            \
  F(REF_CLI, HF_STRING(20))                      \
  F(NOM_CLI, HF_STRING(60))                      \
  F(NOM2_CLI, HF_STRING(60))                     \
  F(CONTACT, HF_STRING(40))                      \
  F(RAISON_SOC, HF_STRING(60))                   \
  F(ADRESSE, HF_STRING(120))                     \
  F(ADRESSE2, HF_STRING(120))                    \
  F(CP, HF_STRING(20))                           \
  F(VILLE, HF_STRING(40))                        \
  F(PAYS, HF_STRING(30))                         \
  F(CODE_PAYS, HF_STRING(5))                     \
  F(ADRESSE_LIVR, HF_STRING(120))                \
  F(ADRESSE_LIVR2, HF_STRING(120))               \
  F(CP_LIVR, HF_STRING(20))                      \
  F(VILLE_LIVR, HF_STRING(20))                   \
  F(TEL, HF_STRING(20))                          \
  F(TEL2, HF_STRING(20))                         \
  F(FAX, HF_STRING(20))                          \
  F(LIB_BQ, HF_STRING(30))                       \
  F(ADRESSE_BQ, HF_STRING(40))                   \
  F(CODE_BQ, HF_STRING(5))                       \
  F(GUICHET_BQ, HF_STRING(5))                    \
  F(NUM_COMPTE_BQ, HF_STRING(12))                \
  F(RIB_BQ, HF_STRING(2))                        \
  F(NUM_N_I_I, HF_STRING(20))                    \
  F(TYPE_CLIENT, HF_BYTE)                        \
  F(CODE_REGL, HF_LONG)                          \
  F(DESI_REGL, HF_STRING(30))                    \
  F(CODE_FRAIS_PORT, HF_LONG)                    \
  F(DESI_FRAIS_PORT, HF_STRING(40))              \
  F(ESCOMPTE, HF_DECIMAL(4, 2))                  \
  F(TARIF_QT, HF_BYTE)                           \
  F(TYPE_TARIFS_ART, HF_BYTE)                    \
  F(EN_COURS, HF_DECIMAL(5, 2))                  \
  F(EN_COURS_MAXI, HF_DECIMAL(5, 2))             \
  F(CREDIT, HF_DECIMAL(5, 2))                    \
  F(S_O_C, HF_DECIMAL(5, 2))                     \
  F(MT_DU, HF_DECIMAL(5, 2))                     \
  F(MT_RECU, HF_DECIMAL(5, 2))                   \
  F(ECART, HF_DECIMAL(5, 2))                     \
  F(NUM_COMPTE, HF_STRING(12))                   \
  F(NEW_CLIENT_CAISSE, HF_BYTE)                  \
  F(SELECT_CLIENT, HF_BYTE)                      \
  F(ACTIF, HF_BYTE)                              \
  F(MODE_FAC, HF_ULONG)                          \
  F(DESI_MODE_FAC, HF_STRING(20))                \
  F(REFACTION_TVA, HF_BYTE)                      \
  F(NUM_CHAMBRE, HF_STRING(10))                  \
  F(BADGE_MONTANT, HF_DECIMAL(5, 2))             \
  F(BADGE_ANCIEN_SOLDE, HF_DECIMAL(5, 2))        \
  F(BADGE_DATE_ANCIEN_SOLDE, HF_DATE)            \
  F(BADGE_NOUVEAU_SOLDE, HF_DECIMAL(5, 2))       \
  F(BADGE_DATE_NOUVEAU_SOLDE, HF_DATE)           \
  F(BADGE_MODE_REGL, HF_STRING(20))              \
  F(BADGE_DEPASSEMENT_AUTO, HF_BYTE)             \
  F(BADGE_NUMERO, HF_ULONG)                      \
  F(NUM_ENTREPRISE, HF_ULONG)                    \
  F(RS_ENTREPRISE, HF_STRING(30))                \
  F(BADGE_MONTANT_NEGATIF, HF_DECIMAL(5, 2))     \
  F(BADGE_REMISE_FIXE, HF_DECIMAL(5, 2))         \
  F(BADGE_PASSAGE, HF_ULONG)                     \
  F(MONTANT_DEDUCTIBLE_CAISSE, HF_DECIMAL(5, 2)) \
  F(CA_MT_HT, HF_DECIMAL(5, 2))                  \
  F(CA_MT_TTC, HF_DECIMAL(5, 2))                 \
  F(PCENT_CA, HF_DECIMAL(4, 2))                  \
  F(BL_NON_VALORISE, HF_BYTE)                    \
  F(TOT_ACOMPTE, HF_DECIMAL(5, 2))               \
  F(PROF, HF_BYTE)                               \
  F(EMAIL, HF_STRING(40))                        \
  F(TYPE_TARIF, HF_STRING(5))                    \
  F(TITRE, HF_STRING(5))                         \
  F(CA_PA, HF_DECIMAL(5, 2))                     \
  F(CA_MARGE, HF_DECIMAL(5, 2))                  \
  F(INTERDIT_CAISSE, HF_BYTE)                    \
  F(COMPTEAUX, HF_STRING(9))                     \
  F(MEMO, HF_MEMO(1000))

// ARTICLES (Art; fields ART:...): articles with their seasonal prices.
#define HOTEL_ARTICLES_FIELDS(F)               \
  F(CODE, HF_LONG)                             \
  F(NUM_ART, HF_STRING(20))                    \
  F(CODE_BAR, HF_STRING(255))                  \
  F(CODE_BAR2, HF_STRING(255))                 \
  F(CODE_SEITA_CARTOUCHE, HF_STRING(10))       \
  F(CODE_SEITA_CARTON, HF_STRING(10))          \
  F(CODE_SEITA_CORSE_CARTOUCHE, HF_STRING(10)) \
  F(CODE_SEITA_CORSE_CARTON, HF_STRING(10))    \
  F(NB_PAQUET_CARTOUCHE, HF_ULONG)             \
  F(NB_CARTOUCHE_CARTON, HF_ULONG)             \
  F(DESACTIVE, HF_BYTE)                        \
  F(A_COMPLETER, HF_BYTE)                      \
  F(DESI, HF_STRING(40))                       \
  F(CHOIX_COEFF, HF_BYTE)                      \
  F(QT_STOCK, HF_STRING(20))                   \
  F(QT_MEM_STOCK, HF_STRING(20))               \
  F(DATE_QT_MEM, HF_LONG)                      \
  F(DATE_PEREMPTION, HF_LONG)                  \
  F(DATE_CREATION, HF_LONG)                    \
  F(AUTO_MANUEL, HF_BYTE)                      \
  F(MODE_COMPOSE, HF_BYTE)                     \
  F(QT_CMD_CLIENT, HF_STRING(20))              \
  F(QT_CMD_FOUR, HF_STRING(20))                \
  F(QT_VENDUE, HF_STRING(20))                  \
  F(DESI_UNITE, HF_STRING(3))                  \
  F(UNITE_COLIS, HF_LONG)                      \
  F(POID_UNITE, HF_DECIMAL(4, 2))              \
  F(P_ACHAT, HF_STRING(20))                    \
  F(P_ACHAT1, HF_DECIMAL(7, 2))                \
  F(P_ACHAT2, HF_DECIMAL(7, 2))                \
  F(P_ACHAT3, HF_DECIMAL(7, 2))                \
  F(P_ACHAT4, HF_DECIMAL(7, 2))                \
  F(C_TVA, HF_DECIMAL(1, 0))                   \
  F(C_TPF, HF_DECIMAL(1, 0))                   \
  F(TAUX_TVA, HF_DECIMAL(5, 2))                \
  F(TAUX_TPF, HF_DECIMAL(5, 2))                \
  F(FOUR, HF_LONG)                             \
  F(FOUR2, HF_LONG)                            \
  F(FOUR3, HF_LONG)                            \
  F(FOUR4, HF_LONG)                            \
  F(REF_FOUR, HF_STRING(20))                   \
  F(REF_FOUR2, HF_STRING(20))                  \
  F(REF_FOUR3, HF_STRING(20))                  \
  F(REF_FOUR4, HF_STRING(20))                  \
  F(NOM_FOUR, HF_STRING(30))                   \
  F(NOM_FOUR2, HF_STRING(30))                  \
  F(NOM_FOUR3, HF_STRING(30))                  \
  F(NOM_FOUR4, HF_STRING(30))                  \
  F(DESI_FOUR, HF_STRING(40))                  \
  F(DESI_FOUR2, HF_STRING(40))                 \
  F(DESI_FOUR3, HF_STRING(40))                 \
  F(DESI_FOUR4, HF_STRING(40))                 \
  F(NUM_FAB, HF_ULONG)                         \
  F(FABRIQ, HF_STRING(25))                     \
  F(COLLECTION, HF_LONG)                       \
  F(CODE_EMPLACEMENT, HF_STRING(2))            \
  F(DESI_EMPLACEMENT, HF_STRING(20))           \
  F(NUM_SOUS_FAM, HF_LONG)                     \
  F(NOM_SOUS_FAM, HF_STRING(30))               \
  F(NUM_POPUP, HF_ULONG)                       \
  F(DESI_POPUP, HF_STRING(30))                 \
  F(P_VENTE, HF_DECIMAL(7, 2))                 \
  F(P_VENTE_EURO, HF_DECIMAL(7, 2))            \
  F(P_VENTE_TTC, HF_DECIMAL(7, 2))             \
  F(P_VENTE_TTC_EURO, HF_DECIMAL(7, 2))        \
  F(MARGEP, HF_DECIMAL(4, 2))                  \
  F(MARGEF, HF_DECIMAL(5, 2))                  \
  F(SUPP_NUIT, HF_DECIMAL(5, 2))               \
  F(SUPP_TERRASSE, HF_DECIMAL(5, 2))           \
  F(REMISE, HF_DECIMAL(4, 2))                  \
  F(COEFF, HF_DECIMAL(9, 8))                   \
  F(QT_EN_COURS, HF_STRING(20))                \
  F(DIFF_INVENTAIRE, HF_STRING(20))            \
  F(QT_MINI_APRES_REAPROV, HF_STRING(20))      \
  F(QT_RUPTURE, HF_STRING(20))                 \
  F(QT_MULT_REAPROV, HF_STRING(20))            \
  F(BAR, HF_BYTE)                              \
  F(AUTO, HF_BYTE)                             \
  F(NDV, HF_BYTE)                              \
  F(CDT, HF_BYTE)                              \
  F(SPEC, HF_BYTE)                             \
  F(GENERIQUE, HF_BYTE)                        \
  F(GEN_SIMPLE, HF_BYTE)                       \
  F(FORMULAIRE, HF_BYTE)                       \
  F(MENU, HF_BYTE)                             \
  F(MENU_RESTO, HF_BYTE)                       \
  F(SANS_STOCK, HF_BYTE)                       \
  F(CALCUL_PACHAT, HF_BYTE)                    \
  F(CALCUL_PVENTE, HF_BYTE)                    \
  F(TARIF1_POURCENT, HF_DECIMAL(3, 2))         \
  F(TARIF1_HT, HF_DECIMAL(5, 2))               \
  F(TARIF1_TTC, HF_DECIMAL(5, 2))              \
  F(QT_MIN1, HF_STRING(20))                    \
  F(QT_MAX1, HF_STRING(20))                    \
  F(TARIF2_POURCENT, HF_DECIMAL(3, 2))         \
  F(TARIF2_HT, HF_DECIMAL(5, 2))               \
  F(TARIF2_TTC, HF_DECIMAL(5, 2))              \
  F(QT_MIN2, HF_STRING(20))                    \
  F(QT_MAX2, HF_STRING(20))                    \
  F(TARIF3_POURCENT, HF_DECIMAL(3, 2))         \
  F(TARIF3_HT, HF_DECIMAL(5, 2))               \
  F(TARIF3_TTC, HF_DECIMAL(5, 2))              \
  F(QT_MIN3, HF_STRING(20))                    \
  F(QT_MAX3, HF_STRING(20))                    \
  F(TARIF4_POURCENT, HF_DECIMAL(3, 2))         \
  F(TARIF4_HT, HF_DECIMAL(5, 2))               \
  F(TARIF4_TTC, HF_DECIMAL(5, 2))              \
  F(QT_MIN4, HF_STRING(20))                    \
  F(QT_MAX4, HF_STRING(20))                    \
  F(TARIF5_POURCENT, HF_DECIMAL(3, 2))         \
  F(TARIF5_HT, HF_DECIMAL(5, 2))               \
  F(TARIF5_TTC, HF_DECIMAL(5, 2))              \
  F(QT_MIN5, HF_STRING(20))                    \
  F(QT_MAX5, HF_STRING(20))                    \
  F(VENTE_EN_FRANC, HF_BYTE)                   \
  F(SELECT, HF_BYTE)                           \
  F(ARTICLES_AFFECTES, HF_BYTE)                \
  F(IMAGE, HF_STRING(255))                     \
  F(TABLEAU_CAISSE, HF_BYTE)                   \
  F(SUIVI_PRIX, HF_BYTE)                       \
  F(IMAGE_DIM_G, HF_ULONG)                     \
  F(IMAGE_DIM_D, HF_ULONG)                     \
  F(ACTIF, HF_BYTE)                            \
  F(TAG, HF_BYTE)                              \
  F(CADENCIER, HF_BYTE)                        \
  F(HORS_CA, HF_BYTE)                          \
  F(TAILLES_GROUPE, HF_ULONG)                  \
  F(FLAG_REFACTION, HF_BYTE)                   \
  F(C_TVA_REFACTION, HF_DECIMAL(1, 0))         \
  F(TAUX_TVA_REFACTION, HF_DECIMAL(5, 2))      \
  F(DATE_MODIF, HF_LONG)                       \
  F(IMP_CUISINE1, HF_BYTE)                     \
  F(IMP_CUISINE2, HF_BYTE)                     \
  F(IMP_CUISINE3, HF_BYTE)                     \
  F(IMP_CUISINE4, HF_BYTE)                     \
  F(IMP_CUISINE5, HF_BYTE)                     \
  F(IMP_CUISINE6, HF_BYTE)                     \
  F(IMP_CUISINEP, HF_BYTE)                     \
  F(ORDRE_CUISINE, HF_BYTE)                    \
  F(PIZZA, HF_BYTE)                            \
  F(BOUT_AN, HF_ULONG)                         \
  F(BOUT_VTE, HF_ULONG)                        \
  F(SURFACE, HF_DECIMAL(6, 4))                 \
  F(HEURE_LABO_PHOTO, HF_LONG)                 \
  F(DESI_LABO, HF_STRING(10))                  \
  F(OR_ARGENT, HF_BYTE)                        \
  F(NAT_SYNTH, HF_BYTE)                        \
  F(TARIF_BAIN, HF_DECIMAL(5, 2))              \
  F(NUM_TOUCHE, HF_ULONG)                      \
  F(VENTE_POIDS_PIECE, HF_BYTE)                \
  F(NUM_TARE, HF_BYTE)                         \
  F(DECIMAL_HT, HF_DECIMAL(6, 3))              \
  F(DECIMAL_TTC, HF_DECIMAL(6, 3))

// Sous_fam (Sou; fields SOU:...): article families.
#define HOTEL_SOUS_FAM_FIELDS(F) \
  F(NUM_FAM, HF_LONG)            \
  F(NUM_SOUS_FAM, HF_LONG)       \
  F(REF_SOU, HF_STRING(20))      \
  F(NOM_SOUS_FAM, HF_STRING(30)) \
  F(COMPTE_ACHAT, HF_STRING(9))  \
  F(COMPTE_VENTE, HF_STRING(9))  \
  F(NUM_ORDRE, HF_USHORT)        \
  F(SELECT_SOUS_FAM, HF_BYTE)    \
  F(MONTANT, HF_DECIMAL(5, 2))   \
  F(MONTANT_C, HF_DECIMAL(5, 2)) \
  F(ACTIF, HF_BYTE)              \
  F(CADENCIER, HF_BYTE)          \
  F(TAXE, HF_DECIMAL(3, 2))      \
  F(IMPRIME_SELECT, HF_BYTE)     \
  F(COEF, HF_DECIMAL(5, 2))      \
  F(HT_TTC, HF_BYTE)             \
  F(AUTO_MAN, HF_BYTE)           \
  F(IMP_CUISINE1, HF_BYTE)       \
  F(IMP_CUISINE2, HF_BYTE)       \
  F(IMP_CUISINE3, HF_BYTE)       \
  F(IMP_CUISINE4, HF_BYTE)       \
  F(IMP_CUISINE5, HF_BYTE)       \
  F(IMP_CUISINE6, HF_BYTE)       \
  F(IMP_CUISINEP, HF_BYTE)       \
  F(ORDRE_CUISINE, HF_BYTE)      \
  F(TYPE_SEITA, HF_BYTE)         \
  F(TOT_QT, HF_STRING(10))       \
  F(COMPTE_VENTE1, HF_STRING(9)) \
  F(COMPTE_VENTE2, HF_STRING(9)) \
  F(COMPTE_VENTE3, HF_STRING(9)) \
  F(COMPTE_VENTE4, HF_STRING(9))

// MAGASIN (MAG): the establishment record. Its four passwords stay in clear, as the
// commercial-management program keeps them; the data tools mask them (data::isMaskedField).
#define HOTEL_MAGASIN_FIELDS(F)            \
  F(ENSEIGNE, HF_STRING(40))               \
  F(RAISON_SOC, HF_STRING(100))            \
  F(ACTIVITE, HF_STRING(40))               \
  F(ADRESSE, HF_STRING(40))                \
  F(ADRESSE2, HF_STRING(40))               \
  F(VILLE, HF_STRING(30))                  \
  F(RESPONSABLE, HF_STRING(30))            \
  F(TELEPHONE, HF_STRING(20))              \
  F(TELECOPIE, HF_STRING(20))              \
  F(ENSEIGNE_LIVR, HF_STRING(40))          \
  F(ADD_LIVR, HF_STRING(40))               \
  F(VILLE_LIVR, HF_STRING(30))             \
  F(NUM_DE_SERIE, HF_STRING(10))           \
  F(APE, HF_STRING(4))                     \
  F(RCS, HF_STRING(50))                    \
  F(SIRET, HF_STRING(20))                  \
  F(NUM_TVA, HF_STRING(30))                \
  F(PASSE, HF_STRING(10))                  \
  F(DATE_EN_COURS, HF_LONG)                \
  F(COMPTA_FR_EURO, HF_BYTE)               \
  F(VALIDE_FAC_AUTO, HF_BYTE)              \
  F(IMPRIM_SELECT, HF_STRING(255))         \
  F(IMPRIM_A4_SELECT, HF_STRING(255))      \
  F(IMPRIM_CODE_BARRE, HF_STRING(255))     \
  F(IMPRIM_FAX, HF_STRING(255))            \
  F(IMPRIM_TEXT, HF_STRING(255))           \
  F(FONDTICK1, HF_STRING(38))              \
  F(FONDTICK2, HF_STRING(38))              \
  F(FONDTICK3, HF_STRING(38))              \
  F(MODE_SEITA, HF_BYTE)                   \
  F(REP_TRAVAIL, HF_STRING(255))           \
  F(REP_COMPTA, HF_STRING(255))            \
  F(REP_SAUVEGARDE, HF_STRING(255))        \
  F(UTIL_EN_RESEAU, HF_BYTE)               \
  F(PRIORITE_DESI, HF_BYTE)                \
  F(PREF_HT_OR_TTC, HF_BYTE)               \
  F(SUIVI_STOCK, HF_BYTE)                  \
  F(PRIXACHAT_SUP_PRIXVENTE, HF_BYTE)      \
  F(DERNIERE_SAUV, HF_LONG)                \
  F(CODEBAR_TYPE, HF_BYTE)                 \
  F(NB_JOUR_TRAITE, HF_LONG)               \
  F(ACTIF_CODE_BAR2_AUTO, HF_BYTE)         \
  F(GESTION_ACTIVE, HF_BYTE)               \
  F(BL_ACTIF, HF_BYTE)                     \
  F(BR_ACTIF, HF_BYTE)                     \
  F(FACTURE_ACTIF, HF_BYTE)                \
  F(ACOMPTE_ACTIF, HF_BYTE)                \
  F(NUMERO_FACTURE, HF_ULONG)              \
  F(NUMERO_DEVIS_CLI, HF_ULONG)            \
  F(NUMERO_CMD_CLI, HF_ULONG)              \
  F(NUMERO_BL_CLI, HF_ULONG)               \
  F(NUMERO_CMD_FOUR, HF_ULONG)             \
  F(NUMERO_BR_FOUR, HF_ULONG)              \
  F(NUMERO_FAC_FOUR, HF_ULONG)             \
  F(AN_EN_COURS, HF_LONG)                  \
  F(C_ACHAT, HF_STRING(9))                 \
  F(C_VENTE, HF_STRING(9))                 \
  F(C_EXPORT, HF_STRING(9))                \
  F(C_CEE, HF_STRING(9))                   \
  F(C_BANQUE, HF_STRING(9))                \
  F(C_PORT_TTC, HF_STRING(9))              \
  F(C_CLIENT, HF_STRING(9))                \
  F(C_ESCOMPTE_CLIENT, HF_STRING(9))       \
  F(C_FOURNISSEUR, HF_STRING(9))           \
  F(C_ESCOMPTE_FOUR, HF_STRING(9))         \
  F(C_TVA_VENTE, HF_STRING(9))             \
  F(C_TVA_ACHAT, HF_STRING(9))             \
  F(C_TPF_VENTE, HF_STRING(9))             \
  F(C_TPF_ACHAT, HF_STRING(9))             \
  F(C_FRAIS_FIXES, HF_STRING(9))           \
  F(C_PROFITS, HF_STRING(9))               \
  F(C_PERTES, HF_STRING(9))                \
  F(JO_ACHAT, HF_STRING(2))                \
  F(JO_VENTES, HF_STRING(2))               \
  F(JO_VENTE_EXPORT, HF_STRING(2))         \
  F(JO_BANQUE, HF_STRING(2))               \
  F(ACTIF, HF_BYTE)                        \
  F(SUIVI_CHANTIER, HF_BYTE)               \
  F(TVA_SUIVI, HF_BYTE)                    \
  F(TVA_DEP, HF_BYTE)                      \
  F(COEF_HT_TTC, HF_BYTE)                  \
  F(REPERTOIRE_MAJ_CAISSE, HF_STRING(255)) \
  F(MOT_PASSE_OUVERTURE, HF_STRING(20))    \
  F(C_TVA_CAT, HF_BYTE)                    \
  F(OPTION_CUMUL, HF_BYTE)                 \
  F(VERIF_QT_STOCK, HF_BYTE)               \
  F(MODEL_EXPORT_COMPTA, HF_BYTE)          \
  F(IMPRIM_DEVIS, HF_STRING(255))          \
  F(IMPRIM_CCMD, HF_STRING(255))           \
  F(IMPRIM_CBL, HF_STRING(255))            \
  F(IMPRIM_CFACTURE, HF_STRING(255))       \
  F(IMPRIME_FCMD, HF_STRING(255))          \
  F(IMPRIM_FFACTURE, HF_STRING(255))       \
  F(VALID_PRIX_BR, HF_BYTE)                \
  F(BL_SANS_ZERO, HF_BYTE)                 \
  F(BR_SANS_ZERO, HF_BYTE)                 \
  F(IMPRIM_BL_CMD, HF_BYTE)                \
  F(GESTION_LOT, HF_BYTE)                  \
  F(MODE_FUSION, HF_BYTE)                  \
  F(IMPRIME_QT_ONLY, HF_BYTE)              \
  F(RECACUL_CMD_CLI, HF_BYTE)              \
  F(CALCUL_INV_TVA, HF_BYTE)               \
  F(AUGM_PVENTE_COEF, HF_BYTE)             \
  F(PASSE_STOCK, HF_STRING(20))            \
  F(GESTION_LOT_FAC_ONLY, HF_BYTE)         \
  F(TRANS_CAISSE, HF_BYTE)                 \
  F(RECEPT_CAISSE, HF_BYTE)                \
  F(PASSE_SUPPR, HF_STRING(20))            \
  F(CODE_B_TC, HF_BYTE)                    \
  F(VALIDE_TRANSFERT, HF_BYTE)             \
  F(DEL_AVANT_TRANS, HF_BYTE)              \
  F(TRANS_AUTO_ENVOI, HF_BYTE)             \
  F(TRANS_AUTO_RECEPT, HF_BYTE)            \
  F(PRIORITE_LISTE_CLIENT, HF_BYTE)        \
  F(REPERTOIRE_TRANS, HF_STRING(255))      \
  F(NUMERO_MAG, HF_ULONG)                  \
  F(MAJ_TC, HF_BYTE)                       \
  F(CODE_SOCIETE, HF_STRING(20))           \
  F(EXEC_COMPTABLE, HF_STRING(255))        \
  F(TRICOD_REP, HF_STRING(255))            \
  F(EURO, HF_BYTE)                         \
  F(SYNCRO, HF_BYTE)                       \
  F(NUM_RESA, HF_ULONG)                    \
  F(REP_HOTEL, HF_STRING(255))             \
  F(MEMO, HF_MEMO(2000))

// OCXCMD (OCD): the cash-register program's command table.
#define HOTEL_OCXCMD_FIELDS(F)         \
  F(FONCTION, HF_STRING(20))           \
  F(NUM_TIC, HF_ULONG)                 \
  F(COUR_EURO, HF_DECIMAL(9, 8))       \
  F(AC_NUM_FAC, HF_ULONG)              \
  F(NOM, HF_STRING(50))                \
  F(RECNUMCLI, HF_LONG)                \
  F(AFFICHE_L1, HF_STRING(20))         \
  F(AFFICHE_L2, HF_STRING(20))         \
  F(DIV_MT1, HF_DECIMAL(5, 2))         \
  F(DIV_MT2, HF_DECIMAL(5, 2))         \
  F(DIV_MT3, HF_DECIMAL(5, 2))         \
  F(DIV_MT4, HF_DECIMAL(5, 2))         \
  F(DIV_MT5, HF_DECIMAL(5, 2))         \
  F(DIV_MT6, HF_DECIMAL(5, 2))         \
  F(DIV_MT7, HF_DECIMAL(5, 2))         \
  F(DIV_MT8, HF_DECIMAL(5, 2))         \
  F(DIV_MT9, HF_DECIMAL(5, 2))         \
  F(DIV_MT10, HF_DECIMAL(5, 2))        \
  F(NUM_PTIC, HF_ULONG)                \
  F(RESEAU, HF_STRING(255))            \
  F(NOM_CLIENT, HF_STRING(35))         \
  F(NOM2_CLIENT, HF_STRING(35))        \
  F(ADRESSE_CLIENT, HF_STRING(120))    \
  F(ADRESSE2_CLIENT, HF_STRING(120))   \
  F(RAISON_SOC_CLIENT, HF_STRING(120)) \
  F(CP_CLIENT, HF_STRING(5))           \
  F(VILLE_CLIENT, HF_STRING(35))       \
  F(TEL_CLIENT, HF_STRING(35))         \
  F(NBR1, HF_BYTE)                     \
  F(NBR2, HF_BYTE)                     \
  F(NBR3, HF_BYTE)                     \
  F(NBR4, HF_BYTE)                     \
  F(NBR5, HF_BYTE)                     \
  F(NBR6, HF_BYTE)                     \
  F(NBR7, HF_BYTE)                     \
  F(NBR8, HF_BYTE)                     \
  F(NBR9, HF_BYTE)                     \
  F(NBR10, HF_BYTE)                    \
  F(REF_BL, HF_STRING(20))

// Keys of the tables: (key name, attributes, components; "-NAME" descending).
#define HOTEL_FACTURES_KEYS(K)                         \
  K(KeyNUM_FAC, kUniqueNoEmpty, "-NUM_FAC")            \
  K(KeyREF_FAC, kUniqueNoEmpty, "REF_FAC")             \
  K(KeyREF_CLI, kDupNoEmpty, "REF_CLI")                \
  K(KeyNUM_CAL, kDupNoEmpty, "NUM_CAL")                \
  K(KeyDATE, kDupNoEmpty, "DATE")                      \
  K(KeyDATE_AFF, kDupNoEmpty, "-DATE", "-NUM_FAC")     \
  K(KeyREF_SOURCE_AV, kUniqueNoEmpty, "REF_SOURCE_AV") \
  K(KeyNUM_COM, kDupNoEmpty, "NUM_COM")                \
  K(KeyDATE_AFF_ONLY, kDupNoEmpty, "-DATE")            \
  K(KeyCONTREMARQUE, kDupNoEmpty, "CONTREMARQUE")      \
  K(KeySELECT_IMPRIME, kDupNoEmpty, "SELECT_IMPRIME")  \
  K(KeyNUM_TRAITE, kDupNoEmpty, "NUM_TRAITE")

// Eight of the fourteen keys start with NUM_FAC and differ in what follows, so the choice of key
// sets the order of lines inside an invoice: lines stored with NUM_ORDRE 3, 1, 2 are read 1, 2, 3
// through KeyNUM_FAC, while KeyNUM_FAC_ONLY promises nothing beyond the invoice. KeyMODIFY is the
// one unique key and needs all four components to name a line; KeyMODIFY2 drops REF_ART and may
// find several. KeyCumulCaisse brings together lines equal in invoice, article, description and
// the five price fields, so a single pass can add them up; a line differing in REMISE alone falls
// into another group.
#define HOTEL_LG_FACT_KEYS(K)                                                                         \
  K(KeyNUM_FAC, kDupNoEmpty, "NUM_FAC", "NUM_ORDRE")                                                  \
  K(KeyTIC_FAC, kDupNoEmpty, "NUM_FAC", "NUM_TICKET")                                                 \
  K(KeyNUM_FAC_ONLY, kDupNoEmpty, "NUM_FAC")                                                          \
  K(KeyREF_ART, kDupNoEmpty, "REF_ART")                                                               \
  K(KeyEXIST, kDupNoEmpty, "NUM_FAC", "REF_ART")                                                      \
  K(KeyMODIFY, kUniqueNoEmpty, "NUM_FAC", "NUM_BL", "REF_ART", "NUM_ID")                              \
  K(KeyMODIFY2, kDupNoEmpty, "NUM_FAC", "NUM_BL", "NUM_ID")                                           \
  K(KeyAJOUT, kDupNoEmpty, "NUM_FAC", "NUM_BL", "REF_ART", "NOMENCLATURE")                            \
  K(KeyNUM_BL, kDupNoEmpty, "NUM_BL")                                                                 \
  K(KeyCumulCaisse, kDupNoEmpty, "NUM_FAC", "REF_ART", "DESI_ART", "PUACHAT", "PUB", "REMISE", "PUN", \
    "PUTTC")                                                                                          \
  K(KeyDATE, kDupNoEmpty, "DATE")                                                                     \
  K(KeyORDRE_TIC, kDupNoEmpty, "ORDRE_TIC")                                                           \
  K(KeyCLIENT_CAISSE, kDupNoEmpty, "CLIENT_CAISSE")                                                   \
  K(KeyNUM_TICKET, kDup, "NUM_TICKET")

// NUM_FAC is declared in this header, between the two shared payment lists; the other components
// come from those lists in payment_fields.h, so a rename there must be followed here. Descending
// parts put the newest first: for client 7 with payments on days 79000 and 79010, KeyNUM_CLI reads
// 79010 before 79000, and KeyNUM_REG starts at the highest payment number. KeyNUM_FAC runs from
// the highest invoice down, whereas KeyREG_INI and KeyTICKET run up from the lowest, so a loop
// moved from one to another meets the invoices in reverse. Four keys (invoice, order, bank
// remittance, ticket) use kDup instead of kDupNoEmpty.
#define HOTEL_REGLEMENTS_KEYS(K)                         \
  K(KeyNUM_REG, kUniqueNoEmpty, "-NUM_REG")              \
  K(KeyNUM_CLI, kDupNoEmpty, "NUM_CLI", "-DATE")         \
  K(KeyNUM_CLI_ONLY, kDupNoEmpty, "NUM_CLI")             \
  K(KeyDate, kDupNoEmpty, "-DATE")                       \
  K(KeyNUM_FAC, kDup, "-NUM_FAC")                        \
  K(KeyNUM_COM, kDup, "NUM_COM")                         \
  K(KeyMODE_REG, kDupNoEmpty, "MODE_REG")                \
  K(KeyREG_INI, kDupNoEmpty, "NUM_FAC", "REGLEMENT_INI") \
  K(KeyNUM_REMISE_BQ, kDup, "NUM_REMISE_BQ")             \
  K(KeyDESI_REG, kDupNoEmpty, "DESI_REG")                \
  K(KeyDEPOT, kDupNoEmpty, "-ECHEANCE")                  \
  K(KeyLABEL, kDupNoEmpty, "-LABEL_FAC")                 \
  K(KeyNUM_TICKET, kDup, "NUM_TICKET")                   \
  K(KeyTICKET, kDupNoEmpty, "NUM_FAC", "NUM_TICKET")

// A payment mode can be fetched by its number or by its reference text, and neither may occur
// twice. DESIGNATION has no key, so finding a mode by its wording means reading through the table.
// The key names become members of the record type and C++ tells case apart: here they begin with
// KEY, while the invoice and client tables use Key. ECHEANCE of this table is a plain HF_LONG with
// no day-number mark in gestion_tables.cpp, unlike the field of the same name in FACTURES and
// REGLEMENTS, so code must not treat the two as interchangeable.
#define HOTEL_MODEREGL_KEYS(K)               \
  K(KEYNUM_MODE, kUniqueNoEmpty, "NUM_MODE") \
  K(KEYREF_MODE, kUniqueNoEmpty, "REF_MODE")

// Code and rate are each unique on their own, so a rate belongs to one code: once 20.00 is stored,
// a second code with 20.00 collides on KEYTAUX even though its C_TVA differs. These are the two
// keys of this header marked kUnique; the other unique ones use kUniqueNoEmpty. The code is stored
// differently from table to table, as HF_DECIMAL(3, 0) here, HF_DECIMAL(1, 0) in ARTICLES and
// HF_BYTE in LG_FACT, so a value carried from one to another has to be converted by value, not
// copied as raw bytes.
#define HOTEL_TVA_KEYS(K)       \
  K(KEYC_TVA, kUnique, "C_TVA") \
  K(KEYTAUX, kUnique, "TAUX")

// KeyNUM_CLI is the key that catalogue.h names as kAutoNumberedKey, so renaming it breaks that
// constant. KeyDERNIER holds the same number in descending order: with clients 3, 8 and 15 its
// first entry is 15, which gives the highest number in use without reading the table. KeyBADGE
// needs its NoEmpty form, since under a plain unique key two clients with BADGE_NUMERO 0 would
// collide. NUM_CHAMBRE is text, so KeyCHAMBRE puts room "10" before room "9". KeyNUM_TEL covers
// TEL and not TEL2, so a number entered in the second field is not found through it. KeyCA lists
// the largest CA_MT_HT first.
#define HOTEL_CLIENTS_KEYS(K)                       \
  K(KeyNUM_CLI, kUniqueNoEmpty, "NUM_CLI")          \
  K(KeyREF_CLI, kUniqueNoEmpty, "REF_CLI")          \
  K(KeyNOM_CLI, kDupNoEmpty, "NOM_CLI")             \
  K(KeyDERNIER, kUniqueNoEmpty, "-NUM_CLI")         \
  K(KeyNUM_TEL, kDupNoEmpty, "TEL")                 \
  K(KeyCHAMBRE, kDupNoEmpty, "NUM_CHAMBRE")         \
  K(KeyBADGE, kUniqueNoEmpty, "BADGE_NUMERO")       \
  K(KeyEntreprise, kDupNoEmpty, "NUM_ENTREPRISE")   \
  K(KeyRS_Entreprise, kDupNoEmpty, "RS_ENTREPRISE") \
  K(KeyCA, kDupNoEmpty, "-CA_MT_HT")

// Uniqueness of bar codes holds per field: the same text in CODE_BAR of one article and CODE_BAR2
// of another collides on neither key, so a check across both must query both. KEYDERNIER_CB2
// orders text downwards, which puts "99" before "100". The four supplier slots have separate keys:
// reference "A7" of supplier 12 kept in slot 3 is found through KEYREC_FOUR3 and not KEYREC_FOUR,
// so a full search tries all four; KEYFOUR_ART knows slot 1 alone. KEYPOPUP puts three flags
// before NUM_POPUP, so the articles of popup 4 form one run only once DESACTIVE, NDV and
// FORMULAIRE are fixed.
#define HOTEL_ARTICLES_KEYS(K)                                      \
  K(KEYCODE, kUniqueNoEmpty, "CODE")                                \
  K(KEYNUM_ART, kUniqueNoEmpty, "NUM_ART")                          \
  K(KEYREF2, kDup, "REF_FOUR2")                                     \
  K(KEYREF3, kDup, "REF_FOUR3")                                     \
  K(KEYREF4, kDup, "REF_FOUR4")                                     \
  K(KEYCODE_BAR, kUniqueNoEmpty, "CODE_BAR")                        \
  K(KEYCODE_BAR2, kUniqueNoEmpty, "CODE_BAR2")                      \
  K(KEYDERNIER_CB2, kDup, "-CODE_BAR2")                             \
  K(KEYDESI_ART, kDup, "DESI")                                      \
  K(KEYCOL, kDup, "COLLECTION")                                     \
  K(KEYFOUR_ART, kDup, "FOUR")                                      \
  K(KEYNUM_SOUS_FAM, kDup, "NUM_SOUS_FAM")                          \
  K(KEYNUM_POPUP, kDup, "NUM_POPUP")                                \
  K(KEYC_TVA_ART, kDup, "C_TVA")                                    \
  K(KEYREF_FOUR, kDup, "REF_FOUR")                                  \
  K(KEYDESI_FOUR, kDup, "DESI_FOUR")                                \
  K(KEYEMPLACEMENT, kDup, "CODE_EMPLACEMENT")                       \
  K(KEYARTICLES_AFFECTES, kDup, "ARTICLES_AFFECTES")                \
  K(KEYDERNIER, kDup, "-CODE")                                      \
  K(KEYPOPUP, kDup, "DESACTIVE", "NDV", "FORMULAIRE", "NUM_POPUP")  \
  K(KEYDESACTIVE, kDup, "DESACTIVE")                                \
  K(KEYNDV, kDup, "NDV")                                            \
  K(KEYFORMULAIRE, kDup, "FORMULAIRE")                              \
  K(KEYMENU, kDupNoEmpty, "MENU")                                   \
  K(KEYC_SEITA_CARTOUCHE, kDup, "CODE_SEITA_CARTOUCHE")             \
  K(KEYC_SEITA_CARTON, kDup, "CODE_SEITA_CARTON")                   \
  K(KEYC_SEITA_CORSE_CARTOUCHE, kDup, "CODE_SEITA_CORSE_CARTOUCHE") \
  K(KEYC_SEITA_CORSE_CARTON, kDup, "CODE_SEITA_CORSE_CARTON")       \
  K(KEYMANUEL, kDupNoEmpty, "AUTO_MANUEL")                          \
  K(KEYREC_FOUR, kDupNoEmpty, "REF_FOUR", "FOUR")                   \
  K(KEYREC_FOUR2, kDupNoEmpty, "REF_FOUR2", "FOUR2")                \
  K(KEYREC_FOUR3, kDupNoEmpty, "REF_FOUR3", "FOUR3")                \
  K(KEYREC_FOUR4, kDupNoEmpty, "REF_FOUR4", "FOUR4")                \
  K(KEYNUM_TARE, kDupNoEmpty, "NUM_TARE")                           \
  K(KeyTOUCHE, kDupNoEmpty, "NUM_TOUCHE")

// NUM_SOUS_FAM is unique by itself through KEYNUM_SOUS_FAM, not merely inside its family: with 2/5
// stored, 3/5 is refused although the pair in KEYNUM_FAM is new. This is what lets an article,
// which keeps NUM_SOUS_FAM and no NUM_FAM, lead to one row. KEYNUM_FAM serves to read a family's
// rows together, in number order. Names may repeat, so KEYNOM_SOUS_FAM can return several rows,
// and KEYSEITA_MONACO sorts by name within each TYPE_SEITA value. ARTICLES has a NOM_SOUS_FAM
// field of its own with the same length, which a rename in this table does not change by itself.
#define HOTEL_SOUS_FAM_KEYS(K)                             \
  K(KEYNUM_FAM, kUniqueNoEmpty, "NUM_FAM", "NUM_SOUS_FAM") \
  K(KEYNOM_SOUS_FAM, kDup, "NOM_SOUS_FAM")                 \
  K(KEYREF_SOU, kUniqueNoEmpty, "REF_SOU")                 \
  K(KEYNUM_SOUS_FAM, kUniqueNoEmpty, "NUM_SOUS_FAM")       \
  K(KEYSEITA_MONACO, kDupNoEmpty, "TYPE_SEITA", "NOM_SOUS_FAM")

// The single key is the shop name itself, a text of 40 characters, so changing ENSEIGNE changes
// the value under which the record is found: code that keeps the old name to fetch it again will
// miss it. NUMERO_MAG is a field without a key and cannot be used for a direct lookup. The
// invoice, order and delivery counters (NUMERO_FACTURE, NUMERO_CMD_CLI and the like) live in this
// same record, so writing back a stale copy of it after changing some other field would also put
// back old counter values.
#define HOTEL_MAGASIN_KEYS(K) K(KeyENSEIGNE, kUniqueNoEmpty, "ENSEIGNE")

// Several rows may carry the same FONCTION, so a lookup by this key gives the first of a group,
// and the caller has to go on reading while FONCTION stays equal and compare NUM_TIC, AC_NUM_FAC
// or RECNUMCLI itself, none of them being keyed. FONCTION is a fixed text of 20 characters, so a
// longer command name does not fit and two names alike in their first 20 characters could not be
// told apart.
#define HOTEL_OCXCMD_KEYS(K) K(KeyFONCTION, kDupNoEmpty, "FONCTION")

namespace data {

// Each line must pair a record with the same two lists that gestion_tables.cpp uses for it,
// otherwise the declared members and the defined layout no longer agree. The lists are passed by
// name, without arguments, so that the macro can expand them with its own F and K. Key names come
// out as members of the type, as ClientsRecord::KeyNUM_CLI in catalogue.h shows. ReglementsRecord
// is declared like the others although its definition goes through DATA_DEFINE_RECORD_ACCENTED. A
// new table needs its two lists, a line here, a definition in gestion_tables.cpp and a declaration
// in the catalogue, whose count of 47 then changes.
HOTEL_DECLARE_RECORD(FacturesRecord, HOTEL_FACTURES_FIELDS, HOTEL_FACTURES_KEYS)
HOTEL_DECLARE_RECORD(LgFactRecord, HOTEL_LG_FACT_FIELDS, HOTEL_LG_FACT_KEYS)
HOTEL_DECLARE_RECORD(ReglementsRecord, HOTEL_REGLEMENTS_FIELDS, HOTEL_REGLEMENTS_KEYS)
HOTEL_DECLARE_RECORD(ModereglRecord, HOTEL_MODEREGL_FIELDS, HOTEL_MODEREGL_KEYS)
HOTEL_DECLARE_RECORD(TvaRecord, HOTEL_TVA_FIELDS, HOTEL_TVA_KEYS)
HOTEL_DECLARE_RECORD(ClientsRecord, HOTEL_CLIENTS_FIELDS, HOTEL_CLIENTS_KEYS)
HOTEL_DECLARE_RECORD(ArticlesRecord, HOTEL_ARTICLES_FIELDS, HOTEL_ARTICLES_KEYS)
HOTEL_DECLARE_RECORD(SousFamRecord, HOTEL_SOUS_FAM_FIELDS, HOTEL_SOUS_FAM_KEYS)
HOTEL_DECLARE_RECORD(MagasinRecord, HOTEL_MAGASIN_FIELDS, HOTEL_MAGASIN_KEYS)
HOTEL_DECLARE_RECORD(OcxcmdRecord, HOTEL_OCXCMD_FIELDS, HOTEL_OCXCMD_KEYS)

}  // namespace data
