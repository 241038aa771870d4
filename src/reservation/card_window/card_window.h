#pragma once
// The reservation card's window FICHE_RESA: its five tabs chosen through ?CHOIX, its three lists
// (charges, rooming edited in place, payments) with their totals, the stay's fields, the state
// option and the closing buttons, over the card's rules (reservation/card/). The window answers
// the rules' questions as their CardHost and shows the values of their CardState.
//
// Called without arguments: GLOBAL_NUM_RESA names the reservation to open (0 creates one in
// GLOBAL_NUM_CHAMBRE from GLOBAL_DATE_ARRIVEE to GLOBAL_DATE_DEPART).

#include "dialogs/context.h"

namespace data {
struct Tables;
class TableManagers;
}  // namespace data

namespace platform::report {
class Printer;
}

namespace reservation::card {
class OverbookingRule;
class GroupRules;
class ClientRules;
}  // namespace reservation::card

namespace reservation::confirmation {
struct WindowsContext;
}

namespace reservation::card_window {

// The rules the card calls that other parts of the system provide; the card's own defaults
// stand in for those not given (the availability rules' overbooking rule, and group and client
// rules that change nothing).
struct CardRules {
  card::OverbookingRule* overbooking = nullptr;
  card::GroupRules* group = nullptr;
  card::ClientRules* clients = nullptr;
  // The application's confirmation windows (letters, fax forms, e-mail); without it the card
  // builds one over its own context and tables.
  confirmation::WindowsContext* confirmation = nullptr;
  // The printer of the invoices (the preview is the context's viewer); without it the card keeps
  // the documents it prints and sends them nowhere.
  platform::report::Printer* printer = nullptr;
};

// The tables are opened through their managers when given (and initialised), else directly.
void FICHE_RESA(hotel::Context& ctx, data::Tables& t, data::TableManagers* managers = nullptr,
                CardRules rules = {});

// Defines FICHE_RESA under its name, for Runtime::call.
void defineCardWindow(hotel::Context& ctx, data::Tables& t, data::TableManagers* managers = nullptr,
                      CardRules rules = {});

}  // namespace reservation::card_window
