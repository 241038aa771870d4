#pragma once
// The deposit of a reservation at the card, and the guest's payment-card number:
//
//   montantArrhesAccepte   the deadline set when the deposit's amount is accepted
//   arrhesRecues           " Arrhes R.": the deposit received, a reserved booking confirmed and
//                          the deposit's payment row written, in one change
//   checkCardNumber        the colour of "N° C.B :": 16 characters passing the Luhn check
//   maskedCardNumber       the number as shown anywhere but its own entry field
//
// The card number is kept sealed in the reservation file (a secret field); outside its entry
// field only its last four digits are ever shown.

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/core/calendar.h"
#include "platform/core/decimal.h"
#include "reservation/card/card_state.h"

namespace data {
struct Tables;
}

namespace reservation {

using platform::core::DayNumber;
using platform::core::Decimal;

// What the deposit asks of the card's window.
class DepositHost : public CardHost {
 public:
  // SELECTION_REGLEMENT with the deposit preset: the mode (0: "Client Débiteur" or no choice)
  // and the amount confirmed.
  struct PaymentChoice {
    uint8_t mode = 0;
    Decimal amount;
  };
  virtual PaymentChoice selectPayment(const Decimal& preset) = 0;
  // The "Confirmation" choice enabled, the state "Réservée" disabled and "Confirmée" enabled.
  virtual void depositReceived() = 0;
  // The "Arrivée" button enabled.
  virtual void enableArrival() = 0;
};

inline constexpr std::string_view kDepositAlreadyReceived = "AHRRES DEJA RECU !";
// Followed by the table's reason.
inline constexpr std::string_view kDepositNotWritten = "Les arrhes n'ont pas pu être enregistrées : ";
// RES:MODE_REGL of a deposit taken without a known payment mode.
inline constexpr std::string_view kDebtorMode = "Client Débiteur";

// The deposit's deadline: the booking day + the days allowed, but not after the arrival (an
// arrival of 0, not yet set, does not cap it).
DayNumber depositDeadline(DayNumber booking, unsigned daysAllowed, DayNumber arrival);

// RES:MONTANT_ARRHES accepted: RES:DATE_LIMITE_ARRHES from RES:DATE_RESA and HOT:NB_JOUR_ARRHES.
void montantArrhesAccepte(data::Tables& t);

enum class DepositEnd : uint8_t {
  Refused,     // a beep, the message, nothing to receive or a refusal
  Received,    // received (with its payment row when the mode is known)
  NotWritten,  // nothing written, the host was told
  ChangedElsewhere,  // another station changed the reservation since the card read it: nothing
                     // written, the card shows it as stored (card/stored_record.h)
};

// " Arrhes R." on the reservation in RESA's buffer (the card's values taken).
DepositEnd arrhesRecues(data::Tables& t, DepositHost& host);

// The number passes: exactly 16 characters once clipped, whose Luhn sum (odd positions from the
// left doubled, 9 taken off a double above 9, a character that is no digit counting 0) ends in 0.
bool checkCardNumber(std::string_view number);

// The field's background: green (00FF00h) when the number passes, red (0000FFh) otherwise.
inline constexpr uint32_t kCardNumberGood = 0x00FF00;
inline constexpr uint32_t kCardNumberBad = 0x0000FF;
inline uint32_t cardNumberColour(std::string_view number) {
  return checkCardNumber(number) ? kCardNumberGood : kCardNumberBad;
}

// "•••• 1234": the last four digits of the number, blank for no number.
std::string maskedCardNumber(std::string_view number);

}  // namespace reservation
