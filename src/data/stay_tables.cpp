#include "data/stay_tables.h"

#include "data/accented_names.h"
#include "data/key_attrs.h"

#define RESA_KEYS \
  { \
    {"KeyRESA_AFFICHE", {"NUM_CHAMBRE", "DATE_DEBUT"}, kDup}, \
    {"keyDATE", {"DATE_DEBUT"}, kDupNoEmpty}, \
    {"KeyNUM_RESA", {"NUM_RESA"}, kUniqueNoEmpty}, \
    {"KeyDERNIER_NUM", {"-NUM_RESA"}, kDupNoEmpty}, \
    {"KeyNUM_RESA_PRINCIPALE", {"NUM_RESA_PRINCIPALE"}, kDup}, \
    {"KeyCHAMBRE_ETAT", {"NUM_CHAMBRE", "ETAT"}, kDupNoEmpty}, \
    {"KeyCHAMBRE", {"NUM_CHAMBRE"}, kDup}, \
    {"KeyCLIENT", {"NOM_CLIENT"}, kDupNoEmpty}, \
    {"KeyCLIENT_FACT", {"NUM_CLIENT_FACT"}, kDupNoEmpty}, \
    {"KeyGET_ROOMING", {"NUM_RESA_PRINCIPALE", "NUM_CHAMBRE"}, kDupNoEmpty}, \
    {"KeyDATE_DEPART", {"DATE_DEPART"}, kDupNoEmpty}, \
    {"KeyTRANSFERT", {"TRANSFERT"}, kDup}, \
    {"KeyDATE_FIN", {"DATE_FIN"}, kDupNoEmpty}, \
    {"KeyDATE_OPTION", {"DATE_OPTION"}, kDupNoEmpty} \
  }

#define ROOMING_KEYS \
  { \
    {"KeyNUM_RESA", {"NUM_RESA"}, kDupNoEmpty}, \
    {"KeyNUM_RESA_CHAMBRE", {"NUM_RESA", "NUM_CHAMBRE"}, kDupNoEmpty} \
  }

// PRESTATIONS and COPY_PRE carry the same keys.
#define CHARGE_LINE_KEYS \
  { \
    {"KeyRESA", {"NUM_RESA"}, kDupNoEmpty}, \
    {"KeyRESA_FORFAIT", {"CODE_FORFAIT"}, kDupNoEmpty}, \
    {"KeyTIC", {"DATE_TIC", "HEURE_TIC"}, kDupNoEmpty} \
  }

#define PRE_REGL_KEYS \
  { \
    {"KeyNUM_RESA", {"NUM_RESA"}, kDup}, \
    {"KeyNUM_REG", {"-NUM_REG"}, kDupNoEmpty}, \
    {"KeyDATE", {"DATE"}, kDupNoEmpty} \
  }

#define IMP_FAC_KEYS \
  { \
    {"KeyNUM_RESA", {"NUM_RESA"}, kDupNoEmpty}, \
    {"KeyGROUP_ART", {"DATE", "PRESTATION"}, kDupNoEmpty}, \
    {"KeyTIC", {"DATE", "HEURE_TIC"}, kDupNoEmpty} \
  }

#define CHFORFAIT_KEYS \
  { \
    {"KeyCodeForfait", {"NUM_RESA", "CODE_FORFAIT"}, kDupNoEmpty}, \
    {"KeyResa", {"NUM_RESA"}, kDupNoEmpty} \
  }

#define STANDARD_KEYS \
  { \
    {"KeyPOSTE", {"POSTE"}, kDupNoEmpty} \
  }

namespace data {

using namespace keyattrs;
using platform::tables::Holds;

HOTEL_DEFINE_RECORD(ResaRecord, HOTEL_RESA_FIELDS, RESA_KEYS,
                    {{"DATE_OPTION", Holds::DayNumber}, {"NUM_CARTE_BLEUE", Holds::Value, true}})
HOTEL_DEFINE_RECORD(RoomingRecord, HOTEL_ROOMING_FIELDS, ROOMING_KEYS)
HOTEL_DEFINE_RECORD(CopyPreRecord, HOTEL_COPY_PRE_FIELDS, CHARGE_LINE_KEYS)
HOTEL_DEFINE_RECORD(PrestationsRecord, HOTEL_PRESTATIONS_FIELDS, CHARGE_LINE_KEYS)
DATA_DEFINE_RECORD_ACCENTED(PreReglRecord, HOTEL_PRE_REGL_FIELDS, PRE_REGL_KEYS,
                            {{"DATE", Holds::DayNumber}, {"ECHEANCE", Holds::DayNumber}})
HOTEL_DEFINE_RECORD(ImpFacRecord, HOTEL_IMP_FAC_FIELDS, IMP_FAC_KEYS)
HOTEL_DEFINE_RECORD(ChForfaitRecord, HOTEL_CHFORFAIT_FIELDS, CHFORFAIT_KEYS)
HOTEL_DEFINE_RECORD(CaissehRecord, HOTEL_CAISSEH_FIELDS, {})
HOTEL_DEFINE_RECORD(StandardRecord, HOTEL_STANDARD_FIELDS, STANDARD_KEYS)

#define DATA_COPY_FIELD_(name, type) to.name = from.name;

void copyChargeLine(const PrestationsRecord& from, CopyPreRecord& to) {
  HOTEL_COPY_PRE_FIELDS(DATA_COPY_FIELD_)
}

void copyChargeLine(const CopyPreRecord& from, PrestationsRecord& to) {
  HOTEL_COPY_PRE_FIELDS(DATA_COPY_FIELD_)
}

#undef DATA_COPY_FIELD_

}  // namespace data
