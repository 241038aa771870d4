/*
 * Sorts charge lines by their type code and fills the identity and date of a new one, leaving
 * quantity and amount at their cleared values for the caller.
 */
#include "reservation/pricing/charge_line.h"

#include "platform/core/clock.h"

namespace reservation {

bool isGeneratedLine(const data::PrestationsRecord& pre) {
  const std::string_view type = pre.TYPE_PRESTA;
  if (type == "N" || type == "F" || type == "C") return true;
  // Types 1 and 2 count as generated only with a package code; without one they are still room
  // lines.
  return (type == "1" || type == "2") && !pre.CODE_FORFAIT.empty();
}

bool isRoomLine(const data::PrestationsRecord& pre) {
  const std::string_view type = pre.TYPE_PRESTA;
  return type == "N" || type == "F" || type == "C" || type == "1" || type == "2";
}

void startChargeLine(data::PrestationsRecord& pre, const data::ResaRecord& res, const ChargeLine& line,
                     LineDate date) {
  // Clearing comes first, so an arrival line keeps an empty ticket date and time.
  platform::tables::access::clear(&pre, data::PrestationsRecord::layout());
  pre.NUM_RESA = res.NUM_RESA;
  pre.IGNORE = 0;
  if (date == LineDate::Arrival) {
    pre.DATE = res.DATE_DEBUT;
  } else {
    pre.DATE = platform::core::today();
    pre.DATE_TIC = 0;
    pre.HEURE_TIC = platform::core::clockNow();
  }
  pre.NUM_CLI = line.client;
  pre.NUM_CHAMBRE = line.room;
  pre.CODE_ARTICLE = line.article;
  pre.CODE_FORFAIT = line.package;
  pre.DESI_ARTICLE = line.label;
  pre.TYPE_PRESTA = line.type;
}

}  // namespace reservation
