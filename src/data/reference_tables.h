#pragma once
// Record layouts of the reference tables (rooms, room and client types, packages, article
// groups, tariff periods, holidays, closed days, countries, titles) and of the ledger and
// statistics tables that the reservation list rebuilds.

#include "platform/tables/declaration.h"

// CHAMBRES (CHA; alias CHAMBRES2 CH2): one record per room. CHCOPY (CHC), the work copy
// the rooms list rebuilds the rooms through, has the same fields and keys.
#define HOTEL_CHAMBRES_FIELDS(F) \
  F(NUM_CHAMBRE, HF_ULONG)       \
  F(TYPE_CHAMBRE, HF_STRING(5))  \
  F(DISPO_CHAMBRE, HF_BYTE)      \
  F(AFFICHE, HF_BYTE)            \
  F(ICONE1, HF_STRING(255))      \
  F(ICONE2, HF_STRING(255))      \
  F(ETAGE, HF_BYTE)              \
  F(SELECT, HF_BYTE)             \
  F(POSTE, HF_STRING(5))         \
  F(AFF_CHAMBRE, HF_STRING(10))

// TYPE_CHAMBRE (TCH): room types.
#define HOTEL_TYPE_CHAMBRE_FIELDS(F) \
  F(CODE, HF_STRING(5))              \
  F(LIBELLE, HF_STRING(40))          \
  F(NB_LIT_1_PLACE, HF_BYTE)         \
  F(NB_LIT_2_PLACE, HF_BYTE)         \
  F(DIVERS, HF_STRING(255))          \
  F(ICONE, HF_STRING(255))           \
  F(ARTICLE_FACTURATION, HF_ULONG)   \
  F(NB_JOUR_LOC, HF_BYTE)

// TYPE_CLIENT (TCL): client types.
#define HOTEL_TYPE_CLIENT_FIELDS(F) \
  F(CODE, HF_STRING(5))             \
  F(LIBELLE, HF_STRING(20))         \
  F(NB_ARRIVEE, HF_ULONG)           \
  F(NB_NUIT, HF_ULONG)              \
  F(NB_JOUR, HF_ULONG)              \
  F(CODE_FORFAIT, HF_STRING(5))     \
  F(CA_TTC, HF_DECIMAL(5, 2))

// LG_TYPE_CLIENT (LGT): the articles and prices of a client type.
#define HOTEL_LG_TYPE_CLIENT_FIELDS(F) \
  F(CODE_TYPE, HF_STRING(5))           \
  F(CODE_ART, HF_ULONG)                \
  F(DESI_ART, HF_STRING(40))           \
  F(QTE_ART, HF_BYTE)                  \
  F(MONTANT_ART, HF_DECIMAL(5, 2))

// FORFAIT (FOR): packages.
#define HOTEL_FORFAIT_FIELDS(F)  \
  F(CODE_FORFAIT, HF_STRING(5))  \
  F(DESI_FORFAIT, HF_STRING(25)) \
  F(TVA_34_14, HF_BYTE)          \
  F(FORFAIT_PERSO, HF_BYTE)      \
  F(CLIENT_DEF, HF_ULONG)

// LG_FORFAIT (LG_): the articles of a package with their five seasonal prices.
#define HOTEL_LG_FORFAIT_FIELDS(F) \
  F(CODE_FORFAIT, HF_STRING(5))    \
  F(CODE_ART, HF_ULONG)            \
  F(DESI_ART, HF_STRING(40))       \
  F(HORS_SAISON, HF_DECIMAL(5, 2)) \
  F(SAISON1, HF_DECIMAL(5, 2))     \
  F(SAISON2, HF_DECIMAL(5, 2))     \
  F(SAISON3, HF_DECIMAL(5, 2))     \
  F(SAISON4, HF_DECIMAL(5, 2))

// ARTCOMP (ACP): the composition of a package.
#define HOTEL_ARTCOMP_FIELDS(F) \
  F(CODE_FORFAIT, HF_STRING(5)) \
  F(CODE_ART, HF_ULONG)         \
  F(DESIGNATION, HF_STRING(25)) \
  F(PCENT, HF_DECIMAL(4, 2))

// GRARTICLE (GRA): article groups.
#define HOTEL_GRARTICLE_FIELDS(F) \
  F(CODE_GROUPE, HF_STRING(5))    \
  F(DESI_GROUPE, HF_STRING(25))

// LG_GRART (LGG): the articles of a group.
#define HOTEL_LG_GRART_FIELDS(F) \
  F(CODE_GROUPE, HF_STRING(5))   \
  F(CODE_ART, HF_ULONG)          \
  F(DESI_ART, HF_STRING(40))

// PERIODE (PER): tariff periods, general or of a professional client.
#define HOTEL_PERIODE_FIELDS(F)  \
  F(CODE_TARIF, HF_ULONG)        \
  F(DESI_PERIODE, HF_STRING(20)) \
  F(DATE_PERIODE, HF_DATE)       \
  F(NOM_CLIENT, HF_STRING(60))

// FERIE (FER): public holidays.
#define HOTEL_FERIE_FIELDS(F) F(DATE, HF_DATE)

// FERME (FEM): closed days.
#define HOTEL_FERME_FIELDS(F) F(DATE, HF_DATE)

// PAYS (PAY): countries.
#define HOTEL_PAYS_FIELDS(F)  \
  F(CODE, HF_STRING(5))       \
  F(LIBELLE, HF_STRING(80))   \
  F(CONTINENT, HF_STRING(50)) \
  F(NB_ARRIVE, HF_ULONG)      \
  F(NB_NUITS, HF_ULONG)       \
  F(TEST, HF_BYTE)

// TITRE (TIT): titles; no key.
#define HOTEL_TITRE_FIELDS(F) F(TITRE, HF_STRING(5))

// MAINCOUR (MAI; aliases MAINCOUR2 MA2, MAINCOUR3 MA3): the monthly daily ledger.
#define HOTEL_MAINCOUR_FIELDS(F) \
  F(CHAMBRE, HF_ULONG)           \
  F(NOM, HF_STRING(30))          \
  F(LOCATION, HF_DECIMAL(5, 2))  \
  F(TX, HF_DECIMAL(5, 2))        \
  F(PDEJ, HF_DECIMAL(5, 2))      \
  F(BARRESTO, HF_DECIMAL(5, 2))  \
  F(TEL, HF_DECIMAL(5, 2))       \
  F(EXTRA, HF_DECIMAL(5, 2))     \
  F(TOTAL, HF_DECIMAL(5, 2))     \
  F(REPORT1, HF_DECIMAL(5, 2))   \
  F(SOLDE, HF_DECIMAL(5, 2))     \
  F(ARRHES, HF_DECIMAL(5, 2))    \
  F(REGL1, HF_DECIMAL(5, 2))     \
  F(REGL2, HF_DECIMAL(5, 2))     \
  F(REGL3, HF_DECIMAL(5, 2))     \
  F(REGL4, HF_DECIMAL(5, 2))     \
  F(REGL5, HF_DECIMAL(5, 2))     \
  F(REPORT2, HF_DECIMAL(5, 2))   \
  F(JOUR, HF_BYTE)               \
  F(NUM_RESA, HF_ULONG)

// PREVISION (PRV): forecast figures by month; no key.
#define HOTEL_PREVISION_FIELDS(F) \
  F(JOUR, HF_STRING(10))          \
  F(M1, HF_ULONG)                 \
  F(M2, HF_ULONG)                 \
  F(M3, HF_ULONG)                 \
  F(M4, HF_ULONG)                 \
  F(M5, HF_ULONG)                 \
  F(M6, HF_ULONG)                 \
  F(M7, HF_ULONG)                 \
  F(M8, HF_ULONG)                 \
  F(M9, HF_ULONG)                 \
  F(M10, HF_ULONG)                \
  F(M11, HF_ULONG)                \
  F(M12, HF_ULONG)

// STAT_DISPO (STD): weekly availability by room.
#define HOTEL_STAT_DISPO_FIELDS(F) \
  F(CHAMBRE, HF_STRING(20))        \
  F(J1, HF_BYTE)                   \
  F(J2, HF_BYTE)                   \
  F(J3, HF_BYTE)                   \
  F(J4, HF_BYTE)                   \
  F(J5, HF_BYTE)                   \
  F(J6, HF_BYTE)                   \
  F(J7, HF_BYTE)

// Keys of the tables: (key name, attributes, components; "-NAME" descending).
#define HOTEL_CHAMBRES_KEYS(K)                               \
  K(KeyNUM_CHAMBRE, kRoomNumber, "NUM_CHAMBRE")              \
  K(KeyNUM_TYPE, kDupNoEmpty, "TYPE_CHAMBRE", "NUM_CHAMBRE") \
  K(KeyTYPE, kDupNoEmpty, "TYPE_CHAMBRE")

#define HOTEL_TYPE_CHAMBRE_KEYS(K) K(KeyCODE_TCH, kUniqueNoEmpty, "CODE")

#define HOTEL_TYPE_CLIENT_KEYS(K) K(KeyCODE_TCL, kDupNoEmpty, "CODE")

#define HOTEL_LG_TYPE_CLIENT_KEYS(K)     \
  K(KeyCODE, kDupNoEmpty, "CODE_TYPE")   \
  K(KeyCODEART, kDupNoEmpty, "CODE_ART") \
  K(KeyTYPE_CODE, kDupNoEmpty, "CODE_TYPE", "CODE_ART")

#define HOTEL_FORFAIT_KEYS(K) K(KeyCODE, kUnique, "CODE_FORFAIT")

#define HOTEL_LG_FORFAIT_KEYS(K)          \
  K(KeyCODE, kDupNoEmpty, "CODE_FORFAIT") \
  K(KeyCODEART, kDupNoEmpty, "CODE_ART")  \
  K(KeyART_FOR, kDupNoEmpty, "CODE_FORFAIT", "CODE_ART")

#define HOTEL_ARTCOMP_KEYS(K) K(KeyCODE_FORFAIT, kDupNoEmpty, "CODE_FORFAIT")

#define HOTEL_GRARTICLE_KEYS(K) K(KeyCODE, kUnique, "CODE_GROUPE")

#define HOTEL_LG_GRART_KEYS(K)           \
  K(KeyCODE, kDupNoEmpty, "CODE_GROUPE") \
  K(KeyCODEART, kDupNoEmpty, "CODE_ART")

#define HOTEL_PERIODE_KEYS(K)                    \
  K(KeyDatePeriode, kDupNoEmpty, "DATE_PERIODE") \
  K(KeyNOM_CLIENT, kDupNoEmpty, "NOM_CLIENT")

#define HOTEL_FERIE_KEYS(K) K(KEY_DATE, kUniqueNoEmpty, "DATE")

#define HOTEL_FERME_KEYS(K) K(KEY_DATE, kUniqueNoEmpty, "DATE")

#define HOTEL_PAYS_KEYS(K)             \
  K(KeyCODE_PAYS, kDupNoEmpty, "CODE") \
  K(KeyContinent, kDupNoEmpty, "CONTINENT")

#define HOTEL_MAINCOUR_KEYS(K)                 \
  K(KeyNUM_CHAMBRE, kDupNoEmpty, "CHAMBRE")    \
  K(KeyFILTRE, kDupNoEmpty, "CHAMBRE", "JOUR") \
  K(KeyJOUR, kDupNoEmpty, "JOUR")              \
  K(KeyREPORT, kDupNoEmpty, "JOUR", "NUM_RESA")

#define HOTEL_STAT_DISPO_KEYS(K) K(KeyCHAMBRE, kUniqueNoEmpty, "CHAMBRE")

namespace data {

HOTEL_DECLARE_RECORD(ChambresRecord, HOTEL_CHAMBRES_FIELDS, HOTEL_CHAMBRES_KEYS)
HOTEL_DECLARE_RECORD(TypeChambreRecord, HOTEL_TYPE_CHAMBRE_FIELDS, HOTEL_TYPE_CHAMBRE_KEYS)
HOTEL_DECLARE_RECORD(TypeClientRecord, HOTEL_TYPE_CLIENT_FIELDS, HOTEL_TYPE_CLIENT_KEYS)
HOTEL_DECLARE_RECORD(LgTypeClientRecord, HOTEL_LG_TYPE_CLIENT_FIELDS, HOTEL_LG_TYPE_CLIENT_KEYS)
HOTEL_DECLARE_RECORD(ForfaitRecord, HOTEL_FORFAIT_FIELDS, HOTEL_FORFAIT_KEYS)
HOTEL_DECLARE_RECORD(LgForfaitRecord, HOTEL_LG_FORFAIT_FIELDS, HOTEL_LG_FORFAIT_KEYS)
HOTEL_DECLARE_RECORD(ArtcompRecord, HOTEL_ARTCOMP_FIELDS, HOTEL_ARTCOMP_KEYS)
HOTEL_DECLARE_RECORD(GrarticleRecord, HOTEL_GRARTICLE_FIELDS, HOTEL_GRARTICLE_KEYS)
HOTEL_DECLARE_RECORD(LgGrartRecord, HOTEL_LG_GRART_FIELDS, HOTEL_LG_GRART_KEYS)
HOTEL_DECLARE_RECORD(PeriodeRecord, HOTEL_PERIODE_FIELDS, HOTEL_PERIODE_KEYS)
HOTEL_DECLARE_RECORD(FerieRecord, HOTEL_FERIE_FIELDS, HOTEL_FERIE_KEYS)
HOTEL_DECLARE_RECORD(FermeRecord, HOTEL_FERME_FIELDS, HOTEL_FERME_KEYS)
HOTEL_DECLARE_RECORD(PaysRecord, HOTEL_PAYS_FIELDS, HOTEL_PAYS_KEYS)
HOTEL_DECLARE_RECORD(TitreRecord, HOTEL_TITRE_FIELDS)
HOTEL_DECLARE_RECORD(MaincourRecord, HOTEL_MAINCOUR_FIELDS, HOTEL_MAINCOUR_KEYS)
HOTEL_DECLARE_RECORD(PrevisionRecord, HOTEL_PREVISION_FIELDS)
HOTEL_DECLARE_RECORD(StatDispoRecord, HOTEL_STAT_DISPO_FIELDS, HOTEL_STAT_DISPO_KEYS)

// CHCOPY holds whole rows of CHAMBRES.
using ChCopyRecord = ChambresRecord;

}  // namespace data
