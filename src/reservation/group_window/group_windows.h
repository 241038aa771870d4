#pragma once
// The two assignment windows of a group, over the tables the card holds open (CHAMBRES,
// CHAMBRES2, RESA3, ROOMING2, TYPE_CHAMBRE):
//
//   AFFECTATION          "Affectation": a free room of a chosen type given to one rooming line
//                        without room at a time, each with its member reservation
//   AFFECTATION_DIRECTE  "Affectation": the free rooms of every type ticked by a double click,
//                        then a line and a member for each
//
// Each marks the busy rooms when it opens and after every assignment, and keeps the marks and
// the ticks itself: the rooms file is not written, so two workstations never see each other's.

#include "dialogs/context.h"
#include "reservation/group/group.h"

namespace data {
struct Tables;
}

namespace reservation::group {

void AFFECTATION(hotel::Context& ctx, data::Tables& t, const HandOver& group);
void AFFECTATION_DIRECTE(hotel::Context& ctx, data::Tables& t, const HandOver& group);

}  // namespace reservation::group
