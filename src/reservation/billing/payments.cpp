/*
 * Reads the payment modes from MODEREGL and adds payment rows for the reservation in RESA's
 * buffer. A mode found here travels in a NewPayment, and its number and designation are both
 * copied into the row.
 */
#include "reservation/billing/payments.h"

#include "data/tables.h"
#include "platform/core/clock.h"

namespace reservation::billing {

std::vector<PaymentMode> firstPaymentModes(data::Tables& t, int count) {
  std::vector<PaymentMode> modes;
  auto& mod = t.MODEREGL;
  if (!mod.setStart(-1)) return modes;
  // The count is tested before next, so no row beyond the last one wanted is read; a count of 0 or
  // less gives an empty list.
  while (static_cast<int>(modes.size()) < count && mod.next())
    modes.push_back({mod.rec.NUM_MODE, mod.rec.DESIGNATION.str()});
  return modes;
}

std::optional<PaymentMode> findPaymentMode(data::Tables& t, int32_t number) {
  auto& mod = t.MODEREGL;
  mod.clearBuffer();
  mod.rec.NUM_MODE = number;
  // Number 0 is refused without a look-up, even if a row carried it.
  if (number == 0 || !mod.get(mod.KEYNUM_MODE)) return std::nullopt;
  return PaymentMode{mod.rec.NUM_MODE, mod.rec.DESIGNATION.str()};
}

bool AJOUTE_REGLEMENT(data::Tables& t, const NewPayment& p) {
  auto& prg = t.PRE_REGL2;
  int32_t number = 1;
  // Read before clearBuffer, which would wipe the number out of the buffer.
  if (prg.setStart(prg.KeyNUM_REG) && prg.next()) number = prg.rec.NUM_REG;
  const auto& res = t.RESA.rec;
  // Taken once, so that the due date and the payment date agree even around midnight.
  const int32_t today = platform::core::today();
  prg.clearBuffer();
  auto& r = prg.rec;
  r.NUM_REG = number;
  r.NUM_CLI = static_cast<int32_t>(res.NUM_CLIENT_FACT.v);
  r.NUM_RESA = res.NUM_RESA;
  r.LABEL_FAC = std::to_string(res.NUM_RESA.v);
  r.ECHEANCE = today;
  r.DATE = today;
  r.MODE_REG = p.mode.number;
  r.DESI_REG = p.mode.designation;
  // Due and received get the same amount: the row records a payment already made in full.
  r.MONTANT_DU = p.amount;
  r.MONTANT_RECU = p.amount;
  r.EXTRA = p.extra ? 1 : 0;
  r.ARRHES = p.deposit ? 1 : 0;
  return prg.add();
}

}  // namespace reservation::billing
