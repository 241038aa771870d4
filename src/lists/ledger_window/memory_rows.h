#pragma once
// Rows a build computed, as the row source of a list or a report: each row copied into a record
// buffer as the walk reaches it, in the order given (positions 1..n).

#include <functional>
#include <utility>
#include <vector>

#include "platform/ui/computed_rows.h"

namespace lists {

template <class Rec>
class MemoryRows : public platform::ui::ComputedRows<Rec> {
 public:
  using Read = std::function<std::vector<Rec>()>;
  MemoryRows(Rec& buffer, Read read)
      : platform::ui::ComputedRows<Rec>(std::move(read), [&buffer](const Rec& r) { buffer = r; }) {}
};

}  // namespace lists
