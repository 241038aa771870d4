#pragma once
// The card's two prints of a stay that do not bill it: the situation (control 185), what an
// in-house guest owes as of today, and the invoice reprint (control 191) of a billed stay.
//
// The situation is the stay as if it ended today: the nights up to today and the packages
// repriced for them, the season adjustment and the tourist tax. Those changes are made inside a
// change of the tables that is given up once the documents are computed, so the stay, its dates,
// persons and charge lines are never altered for a print, and nothing is held while the printer
// or the preview waits. What stays is what the card shows afterwards: the stay pre-billed, and
// the amounts, VAT totals, rates and title of the last part printed.

#include "reservation/departure/departure.h"

namespace reservation {

DepartureEnd IMPRIME_SITUATION(data::Tables& t, DepartureHost& host);
DepartureEnd REIMPRIME_FACTURE(data::Tables& t, DepartureHost& host);

}  // namespace reservation
