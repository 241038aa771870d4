#pragma once
// The reservation card's window FICHE_RESA: its tabs, its three lists and their cell editors,
// over the card's rules (reservation/card/). The window answers the rules' questions as their
// CardHost and shows the values of their CardState.

#include "dialogs/context.h"
#include "reservation/card/card_state.h"
