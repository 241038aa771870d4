/*
 * Defines both record types from the header's field lists and adds the keys the tests look them up
 * by.
 */
#include "test_records.h"

namespace uitest {
HOTEL_DEFINE_RECORD(Resa, UI_TEST_RESA_FIELDS,
                    {{"KeyNUM_RESA", {"NUM_RESA"}, 0},
                     {"KeyCHAMBRE", {"NUM_CHAMBRE", "DATE_DEBUT"}, 0x01},
                     {"KeyNOM", {"NOM_CLIENT"}, 0x01}})
HOTEL_DEFINE_RECORD(Client, UI_TEST_CLIENT_FIELDS, {{"KeyNUM_CLI", {"NUM_CLI"}, 0}})
}  // namespace uitest
