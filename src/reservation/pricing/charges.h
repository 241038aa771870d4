#pragma once
// The stay's money routines of the reservation card, over the tables and their record buffers.
//
// Every routine works on the reservation held in `RESA`'s record buffer (and on the settings
// record in `HOTEL`'s buffer, loaded by the card), as the card's own routines do; the tables
// it reads and writes must be open. What a routine has to show or ask goes to the card through
// a `PricingHost`.
//
//   tariff season        SAISON_TARIF, pricingSeason
//   package offer        LISTE_FORFAITS_RESA (work table CHFORFAIT)
//   charge lines         GENERE_PRESTATIONS_FORFAIT (before arrival), GENERE_PRESTATIONS_SEJOUR
//                        (in house), REGENERE_PRESTATIONS_SEJOUR, EFFACE_PRESTATIONS_RESA
//   repricing            RECALCUL_FORFAIT
//   season adjustment    AJUSTE_CHANGEMENT_SAISON
//   tourist tax          TAXE_SEJOUR_PRO (professional billing client), TAXE_SEJOUR_DEPART
//   rental period        CONTROLE_DUREE_LOCATION
//
// Amounts are stored into the DECIMAL fields of the lines, which round half away from zero to
// their places; a division by zero gives 0 (platform/core/decimal.h).

#include <cstdint>
#include <string_view>

#include "platform/core/calendar.h"
#include "platform/core/decimal.h"

namespace data {
struct Tables;
}

namespace reservation {

using platform::core::DayNumber;
using platform::core::Decimal;

// The card's totals: TOTAL_DU, TOTAL_RECU and SOLDE.
struct StayBalances {
  Decimal due;
  Decimal received;
  Decimal balance;
};

// What the pricing routines need of the card that runs them.
class PricingHost {
 public:
  virtual ~PricingHost() = default;
  // A beep, then a message box without title and with a single OK button.
  virtual void warn(std::string_view text) = 0;
  // The card's forced refresh: its lists are read again and its totals recomputed.
  virtual void refresh() = 0;
  // The card's totals as its last refresh computed them.
  virtual StayBalances balances() = 0;
  // The charges list scrolled to its last line.
  virtual void scrollChargesToEnd() = 0;
};

// The message shown for a package without a line for the room type's billing article.
inline constexpr std::string_view kArticleNotInPackage = "ARTICLE NON DEFINI DANS LE FORFAIT !";

// Which card runs a routine: the counter-sale card keeps copies of the repricing and of the
// season adjustment that differ in a few points.
enum class Card : uint8_t { Reservation, CounterSale };

// Tariff season 0..4 of a date for the reservation in RESA's buffer: the general periods, or
// the periods of its professional billing client when it has some. Leaves the billing client in
// CLIENTS' buffer (when found) and moves PERIODE's buffer and position.
uint8_t SAISON_TARIF(data::Tables& t, DayNumber date);

// Season that prices the reservation's charges: the settings' season when PERIODE holds no row,
// else the season of the arrival day.
uint8_t pricingSeason(data::Tables& t);

// Rebuilds the reservation's package offer in CHFORFAIT (packages with a line for the room
// type's billing article priced other than 0 in the arrival's season), then refreshes the card.
void LISTE_FORFAITS_RESA(data::Tables& t, PricingHost& host);

// The charge lines of a reservation not yet in house (state below 2) that has none of the
// generated lines (an article added by hand does not count): room nights or package and
// children lines of its own room, and the lines of its rooming rows, dated on the arrival day.
// Writes nothing in any other case.
void GENERE_PRESTATIONS_FORFAIT(data::Tables& t, PricingHost& host);

// The charge lines of a stay in house (state 2), dated today with the current time as ticket
// time, with the package composition carved out of the package line. Runs only on a stay
// without lines, unless `evenWithLines` (the follow-up stay of a room change, which holds the
// copies of the lines already billed).
void GENERE_PRESTATIONS_SEJOUR(data::Tables& t, PricingHost& host, bool evenWithLines = false);

// Rebuilds the generated lines of a stay in house after its room type, package or group billing
// changed, keeping every other line; then the card's totals are copied into RES:MT_DU, MT_RECU
// and MT_SOLDE and the reservation written.
void REGENERE_PRESTATIONS_SEJOUR(data::Tables& t, PricingHost& host);

// The balance step of the arrival and of the regeneration: the card refreshed with force, its
// totals copied into RES:MT_DU, MT_RECU and MT_SOLDE, the reservation written.
void storeStayBalances(data::Tables& t, PricingHost& host);

// Deletes the generated lines of a reservation not yet in house (those shown before arrival);
// the articles added by hand stay.
void EFFACE_PRESTATIONS_RESA(data::Tables& t);

// Reprices the generated lines of the reservation in place; a package line whose package has no
// line for the billing article is reported once per line and left. A stay billed, cancelled or
// transferred (state 3 and above) keeps its lines as they are. Refreshes the card.
void RECALCUL_FORFAIT(data::Tables& t, PricingHost& host, Card card = Card::Reservation);

// Replaces the season-change adjustment line of a room-only stay whose nights up to today ran
// into another season. Refreshes the card.
void AJUSTE_CHANGEMENT_SAISON(data::Tables& t, PricingHost& host, Card card = Card::Reservation);

// The tourist-tax line of a pre-billed stay whose billing client is professional: paid by the
// guests as an extra. Runs the season adjustment first; refreshes the card and scrolls its
// charges list to the end.
void TAXE_SEJOUR_PRO(data::Tables& t, PricingHost& host);

// The tourist-tax line of the departure (blank type; the situation print and the room change
// use the same form) or of the billing of a stay to another stay (type "T").
enum class TaxLineForm : uint8_t { Departure, BillTo };
void TAXE_SEJOUR_DEPART(data::Tables& t, TaxLineForm form = TaxLineForm::Departure);

// Warns when the reservation's nights are not a whole, nonzero number of its room type's rental
// periods; answers whether it warned. Changes nothing.
bool CONTROLE_DUREE_LOCATION(data::Tables& t, PricingHost& host);

// Table operations made by the routines since the last reset, for measurements.
struct PricingCounters {
  uint64_t gets = 0;        // fetches by key
  uint64_t seeks = 0;       // walks started (set on a key value or on the start of a key)
  uint64_t reads = 0;       // records read by a walk (next)
  uint64_t writes = 0;      // adds, puts and deletes
  uint64_t flushes = 0;     // buffered writes committed
  uint64_t tableNanos = 0;  // time spent in gets, seeks, reads and writes (when timed)
  uint64_t flushNanos = 0;  // time spent committing (when timed)
  bool timed = false;       // measure the time of each operation
};
PricingCounters& pricingCounters();

}  // namespace reservation
