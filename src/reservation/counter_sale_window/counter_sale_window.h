#pragma once
// The counter-sale card FICHE_CAISSE: the charges and payments of one counter sale, its totals
// and the buttons that add and change articles, take payments, bill, print and close, over the
// rules of reservation/counter_sale/. It is a reduced reservation card: one page, no stay, no
// group, no confirmation.
//
// Called without arguments: GLOBAL_NUM_RESA names the sale to open (0 creates one, with
// GLOBAL_NUM_CHAMBRE, GLOBAL_DATE_ARRIVEE and GLOBAL_DATE_DEPART as the reservation card reads
// them).

#include "dialogs/context.h"

namespace data {
struct Tables;
class TableManagers;
}  // namespace data

namespace platform::report {
class Printer;
}

namespace reservation::counter_sale_window {

// The printer of the invoices (the preview is the context's viewer); without it the card keeps
// the documents it prints and sends them nowhere.
void FICHE_CAISSE(hotel::Context& ctx, data::Tables& t, data::TableManagers* managers = nullptr,
                  platform::report::Printer* printer = nullptr);

// Defines FICHE_CAISSE under its name, for Runtime::call.
void defineCounterSaleWindow(hotel::Context& ctx, data::Tables& t, data::TableManagers* managers = nullptr,
                             platform::report::Printer* printer = nullptr);

}  // namespace reservation::counter_sale_window
