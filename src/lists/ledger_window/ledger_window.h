#pragma once
// The daily ledger's procedures, defined by name for the reservation list's "Main courante"
// button: CALCUL_MAIN_COURANTE (the rebuild, no window; PROCEDURE_RESPONSE Completed when the
// ledger was rebuilt), VOIR_MAIN_COURANTE (the ledger by day with its totals) and IMPRIME_MAIN
// (the sheet of one tab). The window and its print show the ledger this program built.

#include "lists/ledger/ledger.h"
#include "lists/reservation_list_window/list_windows.h"
#include "platform/report/document.h"

namespace lists {

struct LedgerContext {
  ListsContext& lists;
  ledger::Ledger last;  // the last ledger this program built (month 0 before the first)
};

bool CALCUL_MAIN_COURANTE(LedgerContext& c);
void VOIR_MAIN_COURANTE(LedgerContext& c);
platform::report::Document IMPRIME_MAIN(LedgerContext& c);

// Defines the three procedures by name.
void defineLedgerProcedures(LedgerContext& c);

}  // namespace lists
