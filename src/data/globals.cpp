/*
 * Defines the globals record from the header's field list and adds what the field types can't say:
 * which plain numbers are dates.
 */
#include "data/globals.h"

namespace data {

using platform::tables::Holds;

// Each HF_LONG field of the list appears here; DATE_ARRHES_RECU doesn't, being declared HF_DATE.
HOTEL_DEFINE_RECORD(Globals, HOTEL_GLOBALS_FIELDS, {},
                    {{"GLOBAL_DATE", Holds::DayNumber},
                     {"GLOBAL_DATE_ARRIVEE", Holds::DayNumber},
                     {"GLOBAL_DATE_DEPART", Holds::DayNumber},
                     {"GLOBAL_DATE_PLANNING", Holds::DayNumber},
                     {"GLOBAL_SEJOUR_DEBUT", Holds::DayNumber},
                     {"GLOBAL_SEJOUR_FIN", Holds::DayNumber},
                     {"DATE_DU_JOUR", Holds::DayNumber},
                     {"DATE_DEBUT_RESA", Holds::DayNumber},
                     {"DATE_FIN_RESA", Holds::DayNumber}})

}  // namespace data
