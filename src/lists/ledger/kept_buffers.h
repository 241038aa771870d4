#pragma once
// The record buffers and walks of some tables, put back when the scope ends: a build reads
// through them without disturbing the record its caller stands on.

#include <initializer_list>
#include <memory>
#include <utility>
#include <vector>

#include "platform/tables/table.h"

namespace lists {

class KeptBuffers {
 public:
  KeptBuffers(std::initializer_list<platform::tables::Table*> tables) {
    for (auto* t : tables) kept_.emplace_back(t, t->saveState());
  }
  ~KeptBuffers() {
    for (auto it = kept_.rbegin(); it != kept_.rend(); ++it) it->first->restoreState(*it->second);
  }
  KeptBuffers(const KeptBuffers&) = delete;
  KeptBuffers& operator=(const KeptBuffers&) = delete;

 private:
  std::vector<std::pair<platform::tables::Table*, std::shared_ptr<platform::tables::TableState>>> kept_;
};

}  // namespace lists
