/*
 * Computes a deposit's deadline, records a deposit as received and checks a payment-card number.
 * Recording works on the reservation already in RESA's buffer: refusals come first, then the
 * guest's payment choice, then one change that writes the reservation and, for a known payment
 * mode, its payment row. When that change fails, the buffer is put back as it was before the host
 * is told. The card-number functions touch no table.
 */
#include "reservation/deposits/deposits.h"

#include <algorithm>

#include "data/tables.h"
#include "platform/core/errors.h"
#include "platform/core/text.h"
#include "platform/tables/transaction.h"
#include "reservation/billing/payments.h"
#include "reservation/card/stored_record.h"

namespace reservation {

using data::Tables;
using platform::tables::Transaction;

// Booked on day 100 with 10 days allowed, the deadline is 110; an arrival on day 105 brings it
// down to 105.
DayNumber depositDeadline(DayNumber booking, unsigned daysAllowed, DayNumber arrival) {
  const DayNumber deadline = booking + static_cast<DayNumber>(daysAllowed);
  return arrival != 0 ? std::min(deadline, arrival) : deadline;
}

// Sets the date in RESA's buffer and leaves the writing to the caller.
void montantArrhesAccepte(Tables& t) {
  auto& res = t.RESA.rec;
  res.DATE_LIMITE_ARRHES = depositDeadline(res.DATE_RESA, t.HOTEL.rec.NB_JOUR_ARRHES, res.DATE_DEBUT);
}

DepositEnd arrhesRecues(Tables& t, DepositHost& host) {
  auto& res = t.RESA.rec;
  if (res.ARRHES_RECU == 1) {
    host.beep();
    host.message(kDepositAlreadyReceived);
    return DepositEnd::Refused;
  }
  if (res.NUM_RESA_PRINCIPALE != 0) {
    host.beep();
    return DepositEnd::Refused;
  }
  if (res.MONTANT_ARRHES.isZero()) {
    host.refresh();
    return DepositEnd::Refused;
  }
  if (!host.confirm()) return DepositEnd::Refused;
  const DepositHost::PaymentChoice choice = host.selectPayment(res.MONTANT_ARRHES.value());
  // An unknown mode does not stop the deposit: it is recorded under kDebtorMode, with no payment
  // row, and the arrival button is not enabled.
  const std::optional<billing::PaymentMode> mode = billing::findPaymentMode(t, choice.mode);

  // The deposit received, the booking confirmed and the payment row: all of it or nothing, and
  // nothing over a reservation another station changed since the card read it.
  card::KeptReservation before(t);
  Transaction change({&t.RESA, &t.PRE_REGL});
  bool ok = change.started();
  // Compared once the change has started and before the buffer is modified, since the new values
  // would otherwise count as a difference.
  const bool changedElsewhere = ok && !card::storedUnchanged(t);
  if (changedElsewhere) {
    change.rollback();
    before.putBack();
    card::showStoredReservation(t, host);
    return DepositEnd::ChangedElsewhere;
  }
  if (ok) {
    res.ARRHES_CONSERVE = 0;
    res.ARRHES_RECU = 1;
    // A state already past 0 is kept, so a late deposit does not move a stay backwards.
    if (res.ETAT == 0) res.ETAT = 1;
    res.MONTANT_ARRHES = choice.amount;
    res.CODE_REGL = choice.mode;
    res.MODE_REGL =
        mode ? std::string(platform::core::trimRight(mode->designation)) : std::string(kDebtorMode);
    ok = t.RESA.put();
  }
  if (ok && mode)
    ok = billing::AJOUTE_REGLEMENT(t, {*mode, res.MONTANT_ARRHES.value(), /*extra=*/false, /*deposit=*/true});
  if (!ok || !change.commit()) {
    // The reason is taken before the rollback, which could replace the last error.
    const std::string reason = platform::core::errorText();
    change.rollback();
    before.putBack();
    host.message(std::string(kDepositNotWritten) + reason + ". La réservation est restée telle qu'elle était.");
    host.refresh();
    return DepositEnd::NotWritten;
  }
  host.depositReceived();
  if (mode) host.enableArrival();
  host.refresh();
  return DepositEnd::Received;
}

bool checkCardNumber(std::string_view number) {
  const std::string_view clipped = platform::core::trimRight(number);
  if (clipped.size() != 16) return false;
  int sum = 0;
  for (size_t i = 0; i < clipped.size(); ++i) {
    const char c = clipped[i];
    int d = c >= '0' && c <= '9' ? c - '0' : 0;
    if (i % 2 == 0) {  // the 1st, 3rd, ... 15th character
      d *= 2;
      // Taking 9 off equals adding the two digits: 7 doubled is 14, and 14 - 9 = 5 = 1 + 4.
      if (d > 9) d -= 9;
    }
    sum += d;
  }
  return sum % 10 == 0;
}

std::string maskedCardNumber(std::string_view number) { return platform::core::lastFourDigits(number); }

}  // namespace reservation
