#pragma once
// The stay's payment rows (PRE_REGL) as the card adds them, and the payment modes offered.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/decimal.h"

namespace data {
struct Tables;
}

namespace reservation::billing {

using platform::core::Decimal;

struct PaymentMode {
  int32_t number = 0;       // MOD:NUM_MODE
  std::string designation;  // MOD:DESIGNATION
};

// A payment mode the payment dialogs can answer: GLOBAL_MODE_REGL holds one byte, and 0 there
// is the debtor account.
inline bool answerableMode(long long number) { return number > 0 && number <= 255; }
inline constexpr std::string_view kModeOutOfRange =
    "Ce mode de règlement est numéroté au-delà de 255 : il ne peut pas être choisi.";

// The first `count` payment modes of MODEREGL in stored order (the dialogs' five buttons).
std::vector<PaymentMode> firstPaymentModes(data::Tables& t, int count = 5);

// The mode of that number (MOD:KEYNUM_MODE); nothing when it is no longer there.
std::optional<PaymentMode> findPaymentMode(data::Tables& t, int32_t number);

struct NewPayment {
  PaymentMode mode;
  Decimal amount;
  bool extra = false;    // a payment of the extras
  bool deposit = false;  // the deposit of the reservation
};

// AJOUTE_REGLEMENT: adds the payment row of the reservation in RESA's buffer, through PRE_REGL2
// so that the card's payments list keeps its row: the number of the newest row (the first of
// the descending number key; 1 in an empty table), the billing client, today, the mode and the
// amount due and received. False, with the table error set, when the row could not be added.
bool AJOUTE_REGLEMENT(data::Tables& t, const NewPayment& payment);

}  // namespace reservation::billing
