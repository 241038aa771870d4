/*
 * Joins the header's field lists with the key lists written here to define the records. A key
 * entry gives its name, its components with the leading one first, then the attribute byte that
 * settles duplicates and empty values. The header lists the same keys in another form, so a change
 * to a key has to be made in both places.
 */
#include "data/reference_tables.h"

#include "data/key_attrs.h"

// Room 12 with a blank type is missing from KeyTYPE but present in KeyNUM_TYPE, since a record is
// left out only when all the components are empty.
#define CHAMBRES_KEYS \
  { \
    {"KeyNUM_CHAMBRE", {"NUM_CHAMBRE"}, kRoomNumber}, \
    {"KeyNUM_TYPE", {"TYPE_CHAMBRE", "NUM_CHAMBRE"}, kDupNoEmpty}, \
    {"KeyTYPE", {"TYPE_CHAMBRE"}, kDupNoEmpty} \
  }

#define TYPE_CHAMBRE_KEYS \
  { \
    {"KeyCODE_TCH", {"CODE"}, kUniqueNoEmpty} \
  }

#define TYPE_CLIENT_KEYS \
  { \
    {"KeyCODE_TCL", {"CODE"}, kDupNoEmpty} \
  }

#define LG_TYPE_CLIENT_KEYS \
  { \
    {"KeyCODE", {"CODE_TYPE"}, kDupNoEmpty}, \
    {"KeyCODEART", {"CODE_ART"}, kDupNoEmpty}, \
    {"KeyTYPE_CODE", {"CODE_TYPE", "CODE_ART"}, kDupNoEmpty} \
  }

// A blank code stays in this key, and as the key is unique, just one such record can exist.
#define FORFAIT_KEYS \
  { \
    {"KeyCODE", {"CODE_FORFAIT"}, kUnique} \
  }

#define LG_FORFAIT_KEYS \
  { \
    {"KeyCODE", {"CODE_FORFAIT"}, kDupNoEmpty}, \
    {"KeyCODEART", {"CODE_ART"}, kDupNoEmpty}, \
    {"KeyART_FOR", {"CODE_FORFAIT", "CODE_ART"}, kDupNoEmpty} \
  }

#define ARTCOMP_KEYS \
  { \
    {"KeyCODE_FORFAIT", {"CODE_FORFAIT"}, kDupNoEmpty} \
  }

#define GRARTICLE_KEYS \
  { \
    {"KeyCODE", {"CODE_GROUPE"}, kUnique} \
  }

#define LG_GRART_KEYS \
  { \
    {"KeyCODE", {"CODE_GROUPE"}, kDupNoEmpty}, \
    {"KeyCODEART", {"CODE_ART"}, kDupNoEmpty} \
  }

#define PERIODE_KEYS \
  { \
    {"KeyDatePeriode", {"DATE_PERIODE"}, kDupNoEmpty}, \
    {"KeyNOM_CLIENT", {"NOM_CLIENT"}, kDupNoEmpty} \
  }

#define FERIE_KEYS \
  { \
    {"KEY_DATE", {"DATE"}, kUniqueNoEmpty} \
  }

#define FERME_KEYS \
  { \
    {"KEY_DATE", {"DATE"}, kUniqueNoEmpty} \
  }

#define PAYS_KEYS \
  { \
    {"KeyCODE_PAYS", {"CODE"}, kDupNoEmpty}, \
    {"KeyContinent", {"CONTINENT"}, kDupNoEmpty} \
  }

// A line with CHAMBRE 0 and JOUR 5 is left out of KeyNUM_CHAMBRE but is still found through the
// other three keys.
#define MAINCOUR_KEYS \
  { \
    {"KeyNUM_CHAMBRE", {"CHAMBRE"}, kDupNoEmpty}, \
    {"KeyFILTRE", {"CHAMBRE", "JOUR"}, kDupNoEmpty}, \
    {"KeyJOUR", {"JOUR"}, kDupNoEmpty}, \
    {"KeyREPORT", {"JOUR", "NUM_RESA"}, kDupNoEmpty} \
  }

#define STAT_DISPO_KEYS \
  { \
    {"KeyCHAMBRE", {"CHAMBRE"}, kUniqueNoEmpty} \
  }

namespace data {

using namespace keyattrs;

// The key lists expand here, so their attribute names resolve through the using directive above,
// which must stay ahead of these lines. Tables without a key pass an empty list.
HOTEL_DEFINE_RECORD(ChambresRecord, HOTEL_CHAMBRES_FIELDS, CHAMBRES_KEYS)
HOTEL_DEFINE_RECORD(TypeChambreRecord, HOTEL_TYPE_CHAMBRE_FIELDS, TYPE_CHAMBRE_KEYS)
HOTEL_DEFINE_RECORD(TypeClientRecord, HOTEL_TYPE_CLIENT_FIELDS, TYPE_CLIENT_KEYS)
HOTEL_DEFINE_RECORD(LgTypeClientRecord, HOTEL_LG_TYPE_CLIENT_FIELDS, LG_TYPE_CLIENT_KEYS)
HOTEL_DEFINE_RECORD(ForfaitRecord, HOTEL_FORFAIT_FIELDS, FORFAIT_KEYS)
HOTEL_DEFINE_RECORD(LgForfaitRecord, HOTEL_LG_FORFAIT_FIELDS, LG_FORFAIT_KEYS)
HOTEL_DEFINE_RECORD(ArtcompRecord, HOTEL_ARTCOMP_FIELDS, ARTCOMP_KEYS)
HOTEL_DEFINE_RECORD(GrarticleRecord, HOTEL_GRARTICLE_FIELDS, GRARTICLE_KEYS)
HOTEL_DEFINE_RECORD(LgGrartRecord, HOTEL_LG_GRART_FIELDS, LG_GRART_KEYS)
HOTEL_DEFINE_RECORD(PeriodeRecord, HOTEL_PERIODE_FIELDS, PERIODE_KEYS)
HOTEL_DEFINE_RECORD(FerieRecord, HOTEL_FERIE_FIELDS, FERIE_KEYS)
HOTEL_DEFINE_RECORD(FermeRecord, HOTEL_FERME_FIELDS, FERME_KEYS)
HOTEL_DEFINE_RECORD(PaysRecord, HOTEL_PAYS_FIELDS, PAYS_KEYS)
HOTEL_DEFINE_RECORD(TitreRecord, HOTEL_TITRE_FIELDS, {})
HOTEL_DEFINE_RECORD(MaincourRecord, HOTEL_MAINCOUR_FIELDS, MAINCOUR_KEYS)
HOTEL_DEFINE_RECORD(PrevisionRecord, HOTEL_PREVISION_FIELDS, {})
HOTEL_DEFINE_RECORD(StatDispoRecord, HOTEL_STAT_DISPO_FIELDS, STAT_DISPO_KEYS)

}  // namespace data
