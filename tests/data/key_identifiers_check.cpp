// Compiled by ctest, not linked: the keys of the tables are identifiers, so that a misspelt key
// or a key of another table stops the build. Without a definition it compiles.
#include "data/tables.h"

void useKeys(data::Tables& t) {
  t.RESA.get(t.RESA.KeyNUM_RESA);
  t.PRESTATIONS2.set(data::PrestationsRecord::KeyRESA);
#ifdef HOTEL_MISSPELT_KEY
  t.RESA.get(t.RESA.KeyNUM_RESAA);
#endif
#ifdef HOTEL_KEY_OF_ANOTHER_TABLE
  t.CHAMBRES.get(t.RESA.KeyNUM_RESA);
#endif
}
