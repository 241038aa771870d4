#pragma once
// LISTE_DES_ARRHES: the deposits asked of reservations in four tabs (awaited, overdue,
// received since a date, retained), with the commands that receive a deposit or take the
// receipt back, invoice it, open the reservation and delete it with its dependants.

#include "lists/reservation_list_window/list_windows.h"

namespace lists {

void LISTE_DES_ARRHES(ListsContext& c);

// Defines "LISTE_DES_ARRHES" by name, for the planning's button.
void defineDepositsList(ListsContext& c);

}  // namespace lists
