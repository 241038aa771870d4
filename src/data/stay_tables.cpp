/*
 * Expands the header's field and key lists into the definitions of the stay records, so that
 * layout and keys have one source. The copy functions expand a field list too, turning each entry
 * into one assignment.
 */
#include "data/stay_tables.h"

#include "data/accented_names.h"
#include "data/key_attrs.h"

namespace data {

using namespace keyattrs;
using platform::tables::Holds;

// DATE_OPTION is declared as a plain HF_LONG, so its day-number meaning has to be given here.
HOTEL_DEFINE_RECORD(ResaRecord, HOTEL_RESA_FIELDS, HOTEL_KEY_SPECS(HOTEL_RESA_KEYS),
                    {{"DATE_OPTION", Holds::DayNumber}, {"NUM_CARTE_BLEUE", Holds::Value, true}})
HOTEL_DEFINE_RECORD(RoomingRecord, HOTEL_ROOMING_FIELDS, HOTEL_KEY_SPECS(HOTEL_ROOMING_KEYS))
HOTEL_DEFINE_RECORD(CopyPreRecord, HOTEL_COPY_PRE_FIELDS, HOTEL_KEY_SPECS(HOTEL_CHARGE_LINE_KEYS))
HOTEL_DEFINE_RECORD(PrestationsRecord, HOTEL_PRESTATIONS_FIELDS, HOTEL_KEY_SPECS(HOTEL_CHARGE_LINE_KEYS))
DATA_DEFINE_RECORD_ACCENTED(PreReglRecord, HOTEL_PRE_REGL_FIELDS, HOTEL_KEY_SPECS(HOTEL_PRE_REGL_KEYS),
                            {{"DATE", Holds::DayNumber}, {"ECHEANCE", Holds::DayNumber}})
HOTEL_DEFINE_RECORD(ImpFacRecord, HOTEL_IMP_FAC_FIELDS, HOTEL_KEY_SPECS(HOTEL_IMP_FAC_KEYS))
HOTEL_DEFINE_RECORD(ChForfaitRecord, HOTEL_CHFORFAIT_FIELDS, HOTEL_KEY_SPECS(HOTEL_CHFORFAIT_KEYS))
HOTEL_DEFINE_RECORD(CaissehRecord, HOTEL_CAISSEH_FIELDS, {})
HOTEL_DEFINE_RECORD(StandardRecord, HOTEL_STANDARD_FIELDS, HOTEL_KEY_SPECS(HOTEL_STANDARD_KEYS))

#define DATA_COPY_FIELD_(name, type) to.name = from.name;

void copyChargeLine(const PrestationsRecord& from, CopyPreRecord& to) {
  // Walks the fields of the smaller record, so a field added to that list is copied both ways
  // without a change here.
  HOTEL_COPY_PRE_FIELDS(DATA_COPY_FIELD_)
}

void copyChargeLine(const CopyPreRecord& from, PrestationsRecord& to) {
  HOTEL_COPY_PRE_FIELDS(DATA_COPY_FIELD_)
}

#undef DATA_COPY_FIELD_

}  // namespace data
