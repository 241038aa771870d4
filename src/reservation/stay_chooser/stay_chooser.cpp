/*
 * Walks the reservations once through RESA2 and copies each row that passes the filter into plain
 * values, which stay valid when the buffer moves on.
 */
#include "reservation/stay_chooser/stay_chooser.h"

#include "data/tables.h"

namespace reservation::stay_chooser {

// An `excluded` of 0 switches the last test off: with stays 12 and 15 in house, 12 leaves only 15,
// while 0 leaves both.
bool offered(const data::ResaRecord& r, uint32_t excluded) {
  return r.NUM_RESA_PRINCIPALE == 0 && r.ETAT == 2 && (excluded == 0 || r.NUM_RESA != excluded);
}

std::vector<OfferedStay> offeredStays(data::Tables& t, uint32_t excluded) {
  std::vector<OfferedStay> rows;
  auto& resa = t.RESA2;
  const auto kept = resa.saveState();
  if (resa.setStart(resa.KeyDERNIER_NUM))
    while (resa.next()) {
      const auto& r = resa.rec;
      if (!offered(r, excluded)) continue;
      OfferedStay s;
      s.position = resa.position();
      s.number = r.NUM_RESA;
      s.room = r.NUM_CHAMBRE;
      s.client = r.NOM_CLIENT;
      s.booked = r.DATE_RESA;
      s.arrival = r.DATE_DEBUT;
      s.end = r.DATE_FIN;
      s.depositReceived = r.ARRHES_RECU == 1;
      rows.push_back(s);
    }
  // Reached on an empty file too, so RESA2 is put back on every return.
  resa.restoreState(*kept);
  return rows;
}

}  // namespace reservation::stay_chooser
