/*
 * Expands the field and key lists of gestion_tables.h a second time, now to define the records
 * declared there. The lists name their key attributes unqualified, hence the using of keyattrs
 * before the first expansion.
 */
#include "data/gestion_tables.h"

#include "data/accented_names.h"
#include "data/key_attrs.h"

namespace data {

using namespace keyattrs;
using platform::tables::Holds;

// The pairs tell which integer fields hold a day or a time, as HF_LONG alone does not. They match
// fields by text, so a field renamed in its list must be renamed here too.
HOTEL_DEFINE_RECORD(FacturesRecord, HOTEL_FACTURES_FIELDS, HOTEL_KEY_SPECS(HOTEL_FACTURES_KEYS),
                    {{"DATE", Holds::DayNumber},
                     {"HEURE", Holds::TimeValue},
                     {"ECHEANCE", Holds::DayNumber}})
HOTEL_DEFINE_RECORD(LgFactRecord, HOTEL_LG_FACT_FIELDS, HOTEL_KEY_SPECS(HOTEL_LG_FACT_KEYS),
                    {{"HEURE", Holds::TimeValue}, {"DATE", Holds::DayNumber}})
DATA_DEFINE_RECORD_ACCENTED(ReglementsRecord, HOTEL_REGLEMENTS_FIELDS, HOTEL_KEY_SPECS(HOTEL_REGLEMENTS_KEYS),
                            {{"ECHEANCE", Holds::DayNumber}, {"DATE", Holds::DayNumber}})
HOTEL_DEFINE_RECORD(ModereglRecord, HOTEL_MODEREGL_FIELDS, HOTEL_KEY_SPECS(HOTEL_MODEREGL_KEYS))
HOTEL_DEFINE_RECORD(TvaRecord, HOTEL_TVA_FIELDS, HOTEL_KEY_SPECS(HOTEL_TVA_KEYS))
HOTEL_DEFINE_RECORD(ClientsRecord, HOTEL_CLIENTS_FIELDS, HOTEL_KEY_SPECS(HOTEL_CLIENTS_KEYS))
HOTEL_DEFINE_RECORD(ArticlesRecord, HOTEL_ARTICLES_FIELDS, HOTEL_KEY_SPECS(HOTEL_ARTICLES_KEYS))
HOTEL_DEFINE_RECORD(SousFamRecord, HOTEL_SOUS_FAM_FIELDS, HOTEL_KEY_SPECS(HOTEL_SOUS_FAM_KEYS))
HOTEL_DEFINE_RECORD(MagasinRecord, HOTEL_MAGASIN_FIELDS, HOTEL_KEY_SPECS(HOTEL_MAGASIN_KEYS))
HOTEL_DEFINE_RECORD(OcxcmdRecord, HOTEL_OCXCMD_FIELDS, HOTEL_KEY_SPECS(HOTEL_OCXCMD_KEYS))

}  // namespace data
