#pragma once
// The financial summary (CALCUL_RECAP_FINANCIER) of the billed stays leaving in the period
// (DATE_FIN from S to E): the charges by client type of the billing client and by article
// family, their total and what no family takes (N/AF), the payments by mode and the deposits
// by mode.
//
// A charge whose article is missing goes to N/AF and still to its client type, so that the
// client types add up to the whole. Amounts are summed in decimals and each payment is kept to
// two places as it is added. The lines replace the workstation's IMP_FAC, and the accumulators
// (TCL:CA_TTC with the client-type counts at 0, SOU:MONTANT with SOU:MONTANT_C at 0, MOD:MONTANT
// holding the deposits) are written with them in one change.

#include <string>
#include <vector>

#include "lists/statistics/build_support.h"

namespace lists::statistics {

struct SummaryLine {
  std::string text;  // IMP:PRESTATION
  Decimal amount;    // IMP:MONTANT
};

struct SummaryAnswer : BuildAnswer {
  std::vector<SummaryLine> lines;
};

SummaryAnswer CALCUL_RECAP_FINANCIER(data::Tables& t, Period period, BuildProgress* progress = nullptr);

}  // namespace lists::statistics
