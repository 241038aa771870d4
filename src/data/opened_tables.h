#pragma once
// The tables a procedure uses, open from its start to its end: through their file managers when
// the application has them initialised (so that the open counts are shared and a failure is
// reported by the manager), else opened directly, and then only those not open already are
// closed again. A direct open that fails is kept with its text for the procedure to show. A table
// named twice (by the procedure and by a rule it calls) is opened once.

#include <algorithm>
#include <string>
#include <vector>

#include "data/table_managers.h"
#include "platform/core/errors.h"
#include "platform/tables/managers.h"
#include "platform/tables/report_once.h"
#include "platform/tables/table.h"

namespace data {

class OpenedTables {
 public:
  struct Failure {
    std::string file;
    std::string error;
  };

  void open(TableManagers* managers, const std::vector<platform::tables::Table*>& tables) {
    managers_ = managers;
    const platform::tables::ReportOncePerFile once;  // a table and its aliases: one message
    for (platform::tables::Table* table : tables) {
      if (std::find(named_.begin(), named_.end(), table) != named_.end()) continue;
      named_.push_back(table);
      if (managers_ && managers_->initialized()) {
        if (auto* f = managers_->files(*table); f && f->open()) managed_.push_back(table);
        continue;
      }
      if (table->isOpen()) continue;
      if (table->open()) direct_.push_back(table);
      else if (std::none_of(failures.begin(), failures.end(), [&](const Failure& f) { return f.file == table->fileName(); }))
        failures.push_back({table->fileName(), platform::core::errorText()});
    }
  }
  void close() {
    for (platform::tables::Table* table : managed_)
      if (auto* f = managers_->files(*table)) f->close();
    for (platform::tables::Table* table : direct_) table->close();
    managed_.clear();
    direct_.clear();
    named_.clear();
  }
  ~OpenedTables() { close(); }

  std::vector<Failure> failures;

 private:
  TableManagers* managers_ = nullptr;
  std::vector<platform::tables::Table*> managed_, direct_, named_;
};

}  // namespace data
