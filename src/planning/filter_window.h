#pragma once
// The planning's filter dialog FILTRE: the rooms of one room type, or the stays of one kind
// (planned arrivals, billed, cancelled), or everything. It answers through the four filter
// globals (planning_filter.h).

namespace data {
struct Tables;
}
namespace hotel {
class Context;
}

namespace planning {

void FILTRE(hotel::Context& ctx, data::Tables& t);

}  // namespace planning
