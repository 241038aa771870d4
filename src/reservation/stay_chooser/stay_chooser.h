#pragma once
// The stays offered by the reservation choosers SELECTION_RESA and SELECTION_RESA_PERMUTATION:
// the principal reservations in house but the card's own, the newest first, each with what its
// row shows and whether its deposit was received (the row's colours).

#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/core/calendar.h"
#include "platform/tables/fields.h"

namespace data {
struct Tables;
struct ResaRecord;
}  // namespace data

namespace reservation::stay_chooser {

using platform::core::DayNumber;

// The chooser's filter as its list names it; `offered` is the same test over a record.
inline constexpr std::string_view kInHousePrincipals = "(RES:NUM_RESA_PRINCIPALE=0 AND RES:ETAT=2)";

inline constexpr std::string_view kPermutationPartners =
    "(RES:NUM_RESA_PRINCIPALE=0 AND RES:ETAT=2 AND RES:NUM_RESA <> GLOBAL_RESA_PERMUTATION )";

// A principal reservation (no group member) whose guest is in house, other than `excluded` (the
// card's own stay, 0 for none).
bool offered(const data::ResaRecord& r, uint32_t excluded = 0);

// A row of the chooser and the record it stands for.
struct OfferedStay {
  long long position = 0;  // the reservation's record in RESA
  uint32_t number = 0, room = 0;
  platform::tables::StringField<40> client{};
  DayNumber booked = 0, arrival = 0, end = 0;
  bool depositReceived = false;  // RES:ARRHES_RECU = 1
};

// The offered stays, the newest reservation first (RES:KeyDERNIER_NUM), read through RESA2,
// whose buffer and position are put back afterwards; RESA is not touched. RESA2 open.
std::vector<OfferedStay> offeredStays(data::Tables& t, uint32_t excluded = 0);

}  // namespace reservation::stay_chooser
