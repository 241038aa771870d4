#include "data/gestion_tables.h"

#include "data/accented_names.h"
#include "data/key_attrs.h"

#define FACTURES_KEYS \
  { \
    {"KeyNUM_FAC", {"-NUM_FAC"}, kUniqueNoEmpty}, \
    {"KeyREF_FAC", {"REF_FAC"}, kUniqueNoEmpty}, \
    {"KeyREF_CLI", {"REF_CLI"}, kDupNoEmpty}, \
    {"KeyNUM_CAL", {"NUM_CAL"}, kDupNoEmpty}, \
    {"KeyDATE", {"DATE"}, kDupNoEmpty}, \
    {"KeyDATE_AFF", {"-DATE", "-NUM_FAC"}, kDupNoEmpty}, \
    {"KeyREF_SOURCE_AV", {"REF_SOURCE_AV"}, kUniqueNoEmpty}, \
    {"KeyNUM_COM", {"NUM_COM"}, kDupNoEmpty}, \
    {"KeyDATE_AFF_ONLY", {"-DATE"}, kDupNoEmpty}, \
    {"KeyCONTREMARQUE", {"CONTREMARQUE"}, kDupNoEmpty}, \
    {"KeySELECT_IMPRIME", {"SELECT_IMPRIME"}, kDupNoEmpty}, \
    {"KeyNUM_TRAITE", {"NUM_TRAITE"}, kDupNoEmpty} \
  }

#define LG_FACT_KEYS \
  { \
    {"KeyNUM_FAC", {"NUM_FAC", "NUM_ORDRE"}, kDupNoEmpty}, \
    {"KeyTIC_FAC", {"NUM_FAC", "NUM_TICKET"}, kDupNoEmpty}, \
    {"KeyNUM_FAC_ONLY", {"NUM_FAC"}, kDupNoEmpty}, \
    {"KeyREF_ART", {"REF_ART"}, kDupNoEmpty}, \
    {"KeyEXIST", {"NUM_FAC", "REF_ART"}, kDupNoEmpty}, \
    {"KeyMODIFY", {"NUM_FAC", "NUM_BL", "REF_ART", "NUM_ID"}, kUniqueNoEmpty}, \
    {"KeyMODIFY2", {"NUM_FAC", "NUM_BL", "NUM_ID"}, kDupNoEmpty}, \
    {"KeyAJOUT", {"NUM_FAC", "NUM_BL", "REF_ART", "NOMENCLATURE"}, kDupNoEmpty}, \
    {"KeyNUM_BL", {"NUM_BL"}, kDupNoEmpty}, \
    {"KeyCumulCaisse", \
     {"NUM_FAC", "REF_ART", "DESI_ART", "PUACHAT", "PUB", "REMISE", "PUN", "PUTTC"}, \
     kDupNoEmpty}, \
    {"KeyDATE", {"DATE"}, kDupNoEmpty}, \
    {"KeyORDRE_TIC", {"ORDRE_TIC"}, kDupNoEmpty}, \
    {"KeyCLIENT_CAISSE", {"CLIENT_CAISSE"}, kDupNoEmpty}, \
    {"KeyNUM_TICKET", {"NUM_TICKET"}, kDup} \
  }

#define REGLEMENTS_KEYS \
  { \
    {"KeyNUM_REG", {"-NUM_REG"}, kUniqueNoEmpty}, \
    {"KeyNUM_CLI", {"NUM_CLI", "-DATE"}, kDupNoEmpty}, \
    {"KeyNUM_CLI_ONLY", {"NUM_CLI"}, kDupNoEmpty}, \
    {"KeyDate", {"-DATE"}, kDupNoEmpty}, \
    {"KeyNUM_FAC", {"-NUM_FAC"}, kDup}, \
    {"KeyNUM_COM", {"NUM_COM"}, kDup}, \
    {"KeyMODE_REG", {"MODE_REG"}, kDupNoEmpty}, \
    {"KeyREG_INI", {"NUM_FAC", "REGLEMENT_INI"}, kDupNoEmpty}, \
    {"KeyNUM_REMISE_BQ", {"NUM_REMISE_BQ"}, kDup}, \
    {"KeyDESI_REG", {"DESI_REG"}, kDupNoEmpty}, \
    {"KeyDEPOT", {"-ECHEANCE"}, kDupNoEmpty}, \
    {"KeyLABEL", {"-LABEL_FAC"}, kDupNoEmpty}, \
    {"KeyNUM_TICKET", {"NUM_TICKET"}, kDup}, \
    {"KeyTICKET", {"NUM_FAC", "NUM_TICKET"}, kDupNoEmpty} \
  }

#define MODEREGL_KEYS \
  { \
    {"KEYNUM_MODE", {"NUM_MODE"}, kUniqueNoEmpty}, \
    {"KEYREF_MODE", {"REF_MODE"}, kUniqueNoEmpty} \
  }

#define TVA_KEYS \
  { \
    {"KEYC_TVA", {"C_TVA"}, kUnique}, \
    {"KEYTAUX", {"TAUX"}, kUnique} \
  }

#define CLIENTS_KEYS \
  { \
    {"KeyNUM_CLI", {"NUM_CLI"}, kUniqueNoEmpty}, \
    {"KeyREF_CLI", {"REF_CLI"}, kUniqueNoEmpty}, \
    {"KeyNOM_CLI", {"NOM_CLI"}, kDupNoEmpty}, \
    {"KeyDERNIER", {"-NUM_CLI"}, kUniqueNoEmpty}, \
    {"KeyNUM_TEL", {"TEL"}, kDupNoEmpty}, \
    {"KeyCHAMBRE", {"NUM_CHAMBRE"}, kDupNoEmpty}, \
    {"KeyBADGE", {"BADGE_NUMERO"}, kUniqueNoEmpty}, \
    {"KeyEntreprise", {"NUM_ENTREPRISE"}, kDupNoEmpty}, \
    {"KeyRS_Entreprise", {"RS_ENTREPRISE"}, kDupNoEmpty}, \
    {"KeyCA", {"-CA_MT_HT"}, kDupNoEmpty} \
  }

#define ARTICLES_KEYS \
  { \
    {"KEYCODE", {"CODE"}, kUniqueNoEmpty}, \
    {"KEYNUM_ART", {"NUM_ART"}, kUniqueNoEmpty}, \
    {"KEYREF2", {"REF_FOUR2"}, kDup}, \
    {"KEYREF3", {"REF_FOUR3"}, kDup}, \
    {"KEYREF4", {"REF_FOUR4"}, kDup}, \
    {"KEYCODE_BAR", {"CODE_BAR"}, kUniqueNoEmpty}, \
    {"KEYCODE_BAR2", {"CODE_BAR2"}, kUniqueNoEmpty}, \
    {"KEYDERNIER_CB2", {"-CODE_BAR2"}, kDup}, \
    {"KEYDESI_ART", {"DESI"}, kDup}, \
    {"KEYCOL", {"COLLECTION"}, kDup}, \
    {"KEYFOUR_ART", {"FOUR"}, kDup}, \
    {"KEYNUM_SOUS_FAM", {"NUM_SOUS_FAM"}, kDup}, \
    {"KEYNUM_POPUP", {"NUM_POPUP"}, kDup}, \
    {"KEYC_TVA_ART", {"C_TVA"}, kDup}, \
    {"KEYREF_FOUR", {"REF_FOUR"}, kDup}, \
    {"KEYDESI_FOUR", {"DESI_FOUR"}, kDup}, \
    {"KEYEMPLACEMENT", {"CODE_EMPLACEMENT"}, kDup}, \
    {"KEYARTICLES_AFFECTES", {"ARTICLES_AFFECTES"}, kDup}, \
    {"KEYDERNIER", {"-CODE"}, kDup}, \
    {"KEYPOPUP", {"DESACTIVE", "NDV", "FORMULAIRE", "NUM_POPUP"}, kDup}, \
    {"KEYDESACTIVE", {"DESACTIVE"}, kDup}, \
    {"KEYNDV", {"NDV"}, kDup}, \
    {"KEYFORMULAIRE", {"FORMULAIRE"}, kDup}, \
    {"KEYMENU", {"MENU"}, kDupNoEmpty}, \
    {"KEYC_SEITA_CARTOUCHE", {"CODE_SEITA_CARTOUCHE"}, kDup}, \
    {"KEYC_SEITA_CARTON", {"CODE_SEITA_CARTON"}, kDup}, \
    {"KEYC_SEITA_CORSE_CARTOUCHE", {"CODE_SEITA_CORSE_CARTOUCHE"}, kDup}, \
    {"KEYC_SEITA_CORSE_CARTON", {"CODE_SEITA_CORSE_CARTON"}, kDup}, \
    {"KEYMANUEL", {"AUTO_MANUEL"}, kDupNoEmpty}, \
    {"KEYREC_FOUR", {"REF_FOUR", "FOUR"}, kDupNoEmpty}, \
    {"KEYREC_FOUR2", {"REF_FOUR2", "FOUR2"}, kDupNoEmpty}, \
    {"KEYREC_FOUR3", {"REF_FOUR3", "FOUR3"}, kDupNoEmpty}, \
    {"KEYREC_FOUR4", {"REF_FOUR4", "FOUR4"}, kDupNoEmpty}, \
    {"KEYNUM_TARE", {"NUM_TARE"}, kDupNoEmpty}, \
    {"KeyTOUCHE", {"NUM_TOUCHE"}, kDupNoEmpty} \
  }

#define SOUS_FAM_KEYS \
  { \
    {"KEYNUM_FAM", {"NUM_FAM", "NUM_SOUS_FAM"}, kUniqueNoEmpty}, \
    {"KEYNOM_SOUS_FAM", {"NOM_SOUS_FAM"}, kDup}, \
    {"KEYREF_SOU", {"REF_SOU"}, kUniqueNoEmpty}, \
    {"KEYNUM_SOUS_FAM", {"NUM_SOUS_FAM"}, kUniqueNoEmpty}, \
    {"KEYSEITA_MONACO", {"TYPE_SEITA", "NOM_SOUS_FAM"}, kDupNoEmpty} \
  }

#define MAGASIN_KEYS \
  { \
    {"KeyENSEIGNE", {"ENSEIGNE"}, kUniqueNoEmpty} \
  }

#define OCXCMD_KEYS \
  { \
    {"KeyFONCTION", {"FONCTION"}, kDupNoEmpty} \
  }

namespace data {

using namespace keyattrs;
using platform::tables::Holds;

HOTEL_DEFINE_RECORD(FacturesRecord, HOTEL_FACTURES_FIELDS, FACTURES_KEYS,
                    {{"DATE", Holds::DayNumber},
                     {"HEURE", Holds::TimeValue},
                     {"ECHEANCE", Holds::DayNumber}})
HOTEL_DEFINE_RECORD(LgFactRecord, HOTEL_LG_FACT_FIELDS, LG_FACT_KEYS,
                    {{"HEURE", Holds::TimeValue}, {"DATE", Holds::DayNumber}})
DATA_DEFINE_RECORD_ACCENTED(ReglementsRecord, HOTEL_REGLEMENTS_FIELDS, REGLEMENTS_KEYS,
                            {{"ECHEANCE", Holds::DayNumber}, {"DATE", Holds::DayNumber}})
HOTEL_DEFINE_RECORD(ModereglRecord, HOTEL_MODEREGL_FIELDS, MODEREGL_KEYS)
HOTEL_DEFINE_RECORD(TvaRecord, HOTEL_TVA_FIELDS, TVA_KEYS)
HOTEL_DEFINE_RECORD(ClientsRecord, HOTEL_CLIENTS_FIELDS, CLIENTS_KEYS)
HOTEL_DEFINE_RECORD(ArticlesRecord, HOTEL_ARTICLES_FIELDS, ARTICLES_KEYS)
HOTEL_DEFINE_RECORD(SousFamRecord, HOTEL_SOUS_FAM_FIELDS, SOUS_FAM_KEYS)
HOTEL_DEFINE_RECORD(MagasinRecord, HOTEL_MAGASIN_FIELDS, MAGASIN_KEYS)
HOTEL_DEFINE_RECORD(OcxcmdRecord, HOTEL_OCXCMD_FIELDS, OCXCMD_KEYS)

}  // namespace data
