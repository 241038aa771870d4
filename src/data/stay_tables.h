#pragma once
// Record layouts of the stay tables: reservations and stays, rooming lists, charge lines, stay
// payments, the per-workstation work tables (invoice print lines, charge-line copies, package
// choice list, ticket lines) and the call records of the telephone call logger.

#include "data/payment_fields.h"
#include "platform/tables/declaration.h"

// RESA (RES; aliases RESA2 RES2, RESA3 RES3): one record per reservation, stay or counter sale.
// DATE_OPTION holds a day number (0 = no option). NUM_CARTE_BLEUE is secret.
#define HOTEL_RESA_FIELDS(F)          \
  F(NUM_RESA, HF_ULONG)               \
  F(NUM_CHAMBRE, HF_ULONG)            \
  F(DATE_RESA, HF_DATE)               \
  F(HEURE_RESA, HF_TIME)              \
  F(DATE_DEBUT, HF_DATE)              \
  F(NOMBRE_NUIT, HF_ULONG)            \
  F(DATE_FIN, HF_DATE)                \
  F(HEURE_AR, HF_TIME)                \
  F(NB_ADULTES, HF_BYTE)              \
  F(NB_ENFANTS, HF_BYTE)              \
  F(NB_SUPPL, HF_BYTE)                \
  F(NUM_CLIENT, HF_ULONG)             \
  F(NOM_CLIENT, HF_STRING(40))        \
  F(NUM_CLIENT_FACT, HF_ULONG)        \
  F(NOM_CLIENT_FACT, HF_STRING(40))   \
  F(MONTANT_ARRHES, HF_DECIMAL(5, 2)) \
  F(DATE_LIMITE_ARRHES, HF_DATE)      \
  F(ARRHES_RECU, HF_BYTE)             \
  F(ARRHES_CONSERVE, HF_BYTE)         \
  F(OLD_ARTICLE, HF_ULONG)            \
  F(OLD_NBJ, HF_ULONG)                \
  F(CODE_REGL, HF_BYTE)               \
  F(MODE_REGL, HF_STRING(20))         \
  F(ETAT, HF_BYTE)                    \
  F(NUM_RESA_PRINCIPALE, HF_ULONG)    \
  F(TYPE_CONFIRMATION, HF_BYTE)       \
  F(CODE_FORFAIT, HF_STRING(5))       \
  F(PREFACTURE, HF_BYTE)              \
  F(REF_FACTURE, HF_STRING(24))       \
  F(MT_DU, HF_DECIMAL(5, 2))          \
  F(MT_RECU, HF_DECIMAL(5, 2))        \
  F(MT_SOLDE, HF_DECIMAL(5, 2))       \
  F(SURBOOK, HF_ULONG)                \
  F(TOT_TVA1, HF_DECIMAL(5, 2))       \
  F(TOT_TVA2, HF_DECIMAL(5, 2))       \
  F(TOT_TVA3, HF_DECIMAL(5, 2))       \
  F(TOT_TVA4, HF_DECIMAL(5, 2))       \
  F(TOT_TVA5, HF_DECIMAL(5, 2))       \
  F(NUM_CARTE_BLEUE, HF_STRING(25))   \
  F(DATE_DEPART, HF_DATE)             \
  F(DEPART_LA_VEILLE, HF_BYTE)        \
  F(DATE_CONFIRM, HF_DATE)            \
  F(HEURE_CONFIRM, HF_TIME)           \
  F(TAUX1, HF_DECIMAL(3, 2))          \
  F(TAUX2, HF_DECIMAL(3, 2))          \
  F(TAUX3, HF_DECIMAL(3, 2))          \
  F(TAUX4, HF_DECIMAL(3, 2))          \
  F(TAUX5, HF_DECIMAL(3, 2))          \
  F(TRANSFERT, HF_BYTE)               \
  F(CODE_PAYS_GROUPE, HF_STRING(5))   \
  F(LIT_SEP_RAP, HF_BYTE)             \
  F(INITIALES, HF_STRING(3))          \
  F(TYPE_CHAMBRE, HF_STRING(5))       \
  F(NB_ENF_GRATUIT, HF_BYTE)          \
  F(NB_ENF_AGE1, HF_BYTE)             \
  F(NB_ENF_AGE2, HF_BYTE)             \
  F(SANS_TAXE, HF_BYTE)               \
  F(TITRE, HF_STRING(6))              \
  F(TARIF_SPECIAL, HF_DECIMAL(5, 2))  \
  F(CODE_SEJOUR_TO, HF_STRING(40))    \
  F(DATE_OPTION, HF_LONG)             \
  F(BLOC_NOTE, HF_MEMO(1000))

// ROOMING (ROO; alias ROOMING2 RO2): the rooming-list lines of a group.
#define HOTEL_ROOMING_FIELDS(F) \
  F(NUM_RESA, HF_ULONG)         \
  F(NOM_CLIENT, HF_STRING(40))  \
  F(NB_ADULTE, HF_BYTE)         \
  F(NB_ENFANT, HF_BYTE)         \
  F(NUM_CHAMBRE, HF_ULONG)      \
  F(TYPE_CHAMBRE, HF_STRING(5)) \
  F(SUPPLEMENT, HF_BYTE)        \
  F(RESA_GROUPE, HF_ULONG)      \
  F(SANS_TAXE, HF_BYTE)         \
  F(GRATUITE, HF_BYTE)          \
  F(CODE_FORFAIT, HF_STRING(5)) \
  F(TARIF, HF_DECIMAL(5, 2))

// COPY_PRE (CPR): work copy of charge lines; its fields are the first fields of PRESTATIONS.
#define HOTEL_COPY_PRE_FIELDS(F)       \
  F(NUM_CLI, HF_ULONG)                 \
  F(NUM_CHAMBRE, HF_ULONG)             \
  F(NUM_RESA, HF_ULONG)                \
  F(DATE, HF_DATE)                     \
  F(CODE_ARTICLE, HF_ULONG)            \
  F(DESI_ARTICLE, HF_STRING(40))       \
  F(QT_ARTICLE, HF_ULONG)              \
  F(MONTANT_ARTICLE, HF_DECIMAL(5, 2)) \
  F(CODE_FORFAIT, HF_STRING(5))        \
  F(EXTRA, HF_BYTE)                    \
  F(TYPE_PRESTA, HF_STRING(1))         \
  F(IGNORE, HF_BYTE)                   \
  F(DATE_TIC, HF_DATE)                 \
  F(HEURE_TIC, HF_TIME)

// PRESTATIONS (PRE; alias PRESTATIONS2 PR2): the charge lines of a stay.
#define HOTEL_PRESTATIONS_FIELDS(F) \
  HOTEL_COPY_PRE_FIELDS(F)          \
  F(COUVERTS, HF_BYTE)

// PRE_REGL (PRG; alias PRE_REGL2 PRG2): payments and deposits of a stay, shaped like REGLEMENTS.
// DATE and ECHEANCE hold day numbers.
#define HOTEL_PRE_REGL_FIELDS(F) \
  HOTEL_PAYMENT_FIELDS_HEAD(F)   \
  F(NUM_RESA, HF_ULONG)          \
  HOTEL_PAYMENT_FIELDS_TAIL(F)   \
  F(EXTRA, HF_BYTE)              \
  F(ARRHES, HF_BYTE)

// IMP_FAC (IMP): print lines of the invoice or situation being printed.
#define HOTEL_IMP_FAC_FIELDS(F) \
  F(NUM_RESA, HF_ULONG)         \
  F(DATE, HF_DATE)              \
  F(PRESTATION, HF_STRING(40))  \
  F(QT, HF_BYTE)                \
  F(MONTANT, HF_DECIMAL(5, 2))  \
  F(HEURE_TIC, HF_TIME)

// CHFORFAIT (CHF): the packages the card offers for a reservation.
#define HOTEL_CHFORFAIT_FIELDS(F) \
  F(CODE_FORFAIT, HF_STRING(5))   \
  F(NUM_RESA, HF_ULONG)

// CAISSEH (CAH): work table of ticket lines; no key.
#define HOTEL_CAISSEH_FIELDS(F) \
  F(CODE_ART, HF_ULONG)         \
  F(DESI_ART, HF_STRING(40))    \
  F(PUTTC, HF_DECIMAL(5, 2))    \
  F(QT, HF_LONG)                \
  F(TOTAL_TTC, HF_DECIMAL(5, 2))

// STANDARD (STA): call records left by the telephone call logger.
#define HOTEL_STANDARD_FIELDS(F) \
  F(LIGNE, HF_STRING(100))       \
  F(DATE, HF_DATE)               \
  F(HEURE, HF_STRING(8))         \
  F(POSTE, HF_ULONG)             \
  F(TEMP, HF_STRING(7))          \
  F(TARIF, HF_DECIMAL(5, 2))

// Keys of the tables: (key name, attributes, components; "-NAME" descending).
#define HOTEL_RESA_KEYS(K)                                             \
  K(KeyRESA_AFFICHE, kDup, "NUM_CHAMBRE", "DATE_DEBUT")                \
  K(keyDATE, kDupNoEmpty, "DATE_DEBUT")                                \
  K(KeyNUM_RESA, kUniqueNoEmpty, "NUM_RESA")                           \
  K(KeyDERNIER_NUM, kDupNoEmpty, "-NUM_RESA")                          \
  K(KeyNUM_RESA_PRINCIPALE, kDup, "NUM_RESA_PRINCIPALE")               \
  K(KeyCHAMBRE_ETAT, kDupNoEmpty, "NUM_CHAMBRE", "ETAT")               \
  K(KeyCHAMBRE, kDup, "NUM_CHAMBRE")                                   \
  K(KeyCLIENT, kDupNoEmpty, "NOM_CLIENT")                              \
  K(KeyCLIENT_FACT, kDupNoEmpty, "NUM_CLIENT_FACT")                    \
  K(KeyGET_ROOMING, kDupNoEmpty, "NUM_RESA_PRINCIPALE", "NUM_CHAMBRE") \
  K(KeyDATE_DEPART, kDupNoEmpty, "DATE_DEPART")                        \
  K(KeyTRANSFERT, kDup, "TRANSFERT")                                   \
  K(KeyDATE_FIN, kDupNoEmpty, "DATE_FIN")                              \
  K(KeyDATE_OPTION, kDupNoEmpty, "DATE_OPTION")

#define HOTEL_ROOMING_KEYS(K)             \
  K(KeyNUM_RESA, kDupNoEmpty, "NUM_RESA") \
  K(KeyNUM_RESA_CHAMBRE, kDupNoEmpty, "NUM_RESA", "NUM_CHAMBRE")

// PRESTATIONS and COPY_PRE carry the same keys.
#define HOTEL_CHARGE_LINE_KEYS(K)                 \
  K(KeyRESA, kDupNoEmpty, "NUM_RESA")             \
  K(KeyRESA_FORFAIT, kDupNoEmpty, "CODE_FORFAIT") \
  K(KeyTIC, kDupNoEmpty, "DATE_TIC", "HEURE_TIC")

#define HOTEL_PRE_REGL_KEYS(K)           \
  K(KeyNUM_RESA, kDup, "NUM_RESA")       \
  K(KeyNUM_REG, kDupNoEmpty, "-NUM_REG") \
  K(KeyDATE, kDupNoEmpty, "DATE")

#define HOTEL_IMP_FAC_KEYS(K)                        \
  K(KeyNUM_RESA, kDupNoEmpty, "NUM_RESA")            \
  K(KeyGROUP_ART, kDupNoEmpty, "DATE", "PRESTATION") \
  K(KeyTIC, kDupNoEmpty, "DATE", "HEURE_TIC")

#define HOTEL_CHFORFAIT_KEYS(K)                              \
  K(KeyCodeForfait, kDupNoEmpty, "NUM_RESA", "CODE_FORFAIT") \
  K(KeyResa, kDupNoEmpty, "NUM_RESA")

#define HOTEL_STANDARD_KEYS(K) K(KeyPOSTE, kDupNoEmpty, "POSTE")

namespace data {

HOTEL_DECLARE_RECORD(ResaRecord, HOTEL_RESA_FIELDS, HOTEL_RESA_KEYS)
HOTEL_DECLARE_RECORD(RoomingRecord, HOTEL_ROOMING_FIELDS, HOTEL_ROOMING_KEYS)
HOTEL_DECLARE_RECORD(CopyPreRecord, HOTEL_COPY_PRE_FIELDS, HOTEL_CHARGE_LINE_KEYS)
HOTEL_DECLARE_RECORD(PrestationsRecord, HOTEL_PRESTATIONS_FIELDS, HOTEL_CHARGE_LINE_KEYS)
HOTEL_DECLARE_RECORD(PreReglRecord, HOTEL_PRE_REGL_FIELDS, HOTEL_PRE_REGL_KEYS)
HOTEL_DECLARE_RECORD(ImpFacRecord, HOTEL_IMP_FAC_FIELDS, HOTEL_IMP_FAC_KEYS)
HOTEL_DECLARE_RECORD(ChForfaitRecord, HOTEL_CHFORFAIT_FIELDS, HOTEL_CHFORFAIT_KEYS)
HOTEL_DECLARE_RECORD(CaissehRecord, HOTEL_CAISSEH_FIELDS)
HOTEL_DECLARE_RECORD(StandardRecord, HOTEL_STANDARD_FIELDS, HOTEL_STANDARD_KEYS)

// Whole charge lines travel between PRESTATIONS and COPY_PRE: every field the two share is
// copied; PRE:COUVERTS, which COPY_PRE lacks, is left as the target holds it.
void copyChargeLine(const PrestationsRecord& from, CopyPreRecord& to);
void copyChargeLine(const CopyPreRecord& from, PrestationsRecord& to);

}  // namespace data
