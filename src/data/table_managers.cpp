/*
 * Pairs each catalogue entry with its table and two manager objects, then controls when callers
 * may reach them. The constructor builds the pairs, init() configures them and publishes their
 * pointers, and kill() withdraws the pointers again. Lookups go by label and return the published
 * pointer, so the same call gives null or a manager depending on the phase.
 */
#include "data/table_managers.h"

namespace data {
namespace tables = platform::tables;

TableManagers::TableManagers(Tables& t, tables::ErrorSink* errors) : tables_(t), errors_(errors) {
  for (const tables::TableDecl* d : catalogue()) {
    auto p = std::make_unique<Pair>();
    p->decl = d;
    // Each catalogue label must name a member of Tables: find() returns null for an unknown one,
    // and the next line dereferences the result.
    p->table = tables_.find(d->label);
    p->fileManager = std::make_unique<tables::TableFileManager>(*p->table, errors_);
    p->relationManager = std::make_unique<tables::TableRelationManager>(*p->fileManager);
    pairs_.push_back(std::move(p));
  }
}

TableManagers::~TableManagers() {
  if (initialized_) kill();
}

TableManagers::Pair* TableManagers::pair(std::string_view label) const {
  for (const auto& p : pairs_)
    if (label == p->decl->label) return p.get();
  return nullptr;
}

void TableManagers::init() {
  // A relation names the other table's relation manager: publish them all first.
  for (auto& p : pairs_) p->relationPtr = p->relationManager.get();
  for (const char* label : managerOrder()) {
    Pair* p = pair(label);
    // The file manager: name in messages, creation, lock recovery, keys, auto-numbering.
    auto& fm = *p->fileManager;
    fm.setErrors(errors_);
    fm.setMessageName(p->decl->messageName ? p->decl->messageName : "");
    fm.setCreate(p->decl->createWhenMissing);
    fm.setLockRecover(kLockRecovery);
    if (std::string_view(label) == kAutoNumberedTable) fm.setAutoNumberKey(kAutoNumberedKey);
    p->filePtr = &fm;
    // The relation manager: transactions on, the primary of an alias, the relations.
    auto& rm = *p->relationManager;
    rm.setUseTransactions(true);
    // An alias may come before its primary in managerOrder(); this works because the loop above
    // has already set every relationPtr.
    if (p->decl->aliasOf) rm.setAliasOf(pair(p->decl->aliasOf)->relationPtr);
    for (const tables::RelationDecl* r : relationsOf(label)) {
      // The parent side passes the full relation, the child side only a link back to the parent.
      if (std::string_view(r->parent) == label) rm.addRelation(*pair(r->child)->relationPtr, *r);
      else rm.addRelationBack(*pair(r->parent)->relationPtr);
    }
  }
  initialized_ = true;
}

void TableManagers::kill() {
  for (const char* label : managerOrder()) {
    Pair* p = pair(label);
    p->filePtr = nullptr;
    // A new relation manager object stands for the killed one: its relation list is gone.
    p->relationManager = std::make_unique<tables::TableRelationManager>(*p->fileManager);
    // Relation managers fetched before kill() are destroyed by the replacement above, so callers
    // must ask again after the next init().
    p->relationPtr = nullptr;
  }
  initialized_ = false;
}

tables::TableFileManager* TableManagers::files(std::string_view label) const {
  Pair* p = pair(label);
  return p ? p->filePtr : nullptr;
}

tables::TableRelationManager* TableManagers::relations(std::string_view label) const {
  Pair* p = pair(label);
  return p ? p->relationPtr : nullptr;
}

tables::TableFileManager* TableManagers::files(const tables::Table& t) const { return files(t.label()); }

tables::TableRelationManager* TableManagers::relations(const tables::Table& t) const {
  return relations(t.label());
}

void TableManagers::registerLayouts() {
  // Clearing first keeps a repeated call from doubling the list.
  registrations_.clear();
  for (const tables::TableDecl* d : catalogue())
    registrations_.push_back({d->prefix, d->label, d->layoutNumber});
}

}  // namespace data
