#pragma once
// The file manager and the relation manager of every table declaration, brought up by
// INIT_TABLE_MANAGERS and taken down by KILL_TABLE_MANAGERS.
//
// The manager objects exist for the whole run; their pointers, through which the procedures
// reach a table, are set only between the two calls (null before and after). No file is opened
// by either call.

#include <memory>
#include <string_view>
#include <vector>

#include "data/tables.h"
#include "platform/tables/managers.h"

namespace data {

class TableManagers {
 public:
  TableManagers(Tables& tables, platform::tables::ErrorSink* errors);
  ~TableManagers();
  TableManagers(const TableManagers&) = delete;
  TableManagers& operator=(const TableManagers&) = delete;

  // INIT_TABLE_MANAGERS: every relation-manager pointer is published first, then each table's
  // file manager and relation manager are initialised, in the managers' order, each declaring its
  // relations.
  void init();
  // KILL_TABLE_MANAGERS: in the same order, each file manager then its relation manager.
  void kill();
  bool initialized() const { return initialized_; }

  // The managers of a declaration; nullptr outside init()..kill().
  platform::tables::TableFileManager* files(std::string_view label) const;
  platform::tables::TableRelationManager* relations(std::string_view label) const;
  platform::tables::TableFileManager* files(const platform::tables::Table& t) const;
  platform::tables::TableRelationManager* relations(const platform::tables::Table& t) const;

  // The registration of every layout for the conversion of older files, in catalogue order,
  // made once per run: (prefix, label, layout number).
  struct Registration {
    const char* prefix;
    const char* label;
    int layoutNumber;
  };
  void registerLayouts();
  const std::vector<Registration>& registrations() const { return registrations_; }

 private:
  struct Pair {
    const platform::tables::TableDecl* decl;
    platform::tables::Table* table;
    std::unique_ptr<platform::tables::TableFileManager> fileManager;
    std::unique_ptr<platform::tables::TableRelationManager> relationManager;
    platform::tables::TableFileManager* filePtr = nullptr;  // published pointers
    platform::tables::TableRelationManager* relationPtr = nullptr;
  };
  Pair* pair(std::string_view label) const;

  Tables& tables_;
  platform::tables::ErrorSink* errors_;
  std::vector<std::unique_ptr<Pair>> pairs_;  // in catalogue order
  std::vector<Registration> registrations_;
  bool initialized_ = false;
};

}  // namespace data
