/*
 * Runs one insert, update or delete through the table managers and turns the result into a
 * StoreOutcome. On failure, the message number is chosen from the error state the manager left
 * behind. A duplicate also probes the unique keys to find which one is taken, and the error state
 * is put back afterwards so the caller still reads the failed write's error.
 */
#include "settings/rules/record_store.h"

#include "platform/core/error_manager.h"
#include "platform/core/errors.h"

namespace settings {

namespace tables = platform::tables;
using platform::core::Err;
using platform::core::ErrorManager;

// Text and memo fields are compared as text and the rest as decimals, so both buffers must follow
// `layout`.
bool sameRecord(const tables::RecordLayout& layout, const void* a, const void* b) {
  for (const auto& f : layout.fields) {
    if (f.type == tables::FieldType::String || f.type == tables::FieldType::Memo) {
      if (tables::access::getText(a, f) != tables::access::getText(b, f)) return false;
    } else if (tables::access::getDecimal(a, f) != tables::access::getDecimal(b, f)) {
      return false;
    }
  }
  return true;
}

// Looks up the buffer's values on the unique keys in layout order and stops at the first one held
// elsewhere.
std::string duplicatedKey(tables::Table& t, long long own) {
  const auto& layout = t.layout();
  auto state = t.saveState();
  std::string found;
  for (size_t k = 0; k < layout.keys.size() && found.empty(); ++k) {
    const auto& key = layout.keys[k];
    if (!key.unique()) continue;
    // A key that excludes empty values cannot collide when all its parts are empty; one filled
    // part is enough for it to be probed.
    if (key.excludesEmpty()) {
      bool allEmpty = true;
      for (const auto& p : key.parts)
        allEmpty = allEmpty && tables::access::isEmpty(t.buffer(), layout.fields[p.field]);
      if (allEmpty) continue;
    }
    // A record being changed finds itself under its own key, hence the comparison with `own`.
    if (t.get(static_cast<int>(k)) && t.position() != own) found = key.name;
    // A lookup that hits loads the other record, so the pending values must return before the next
    // key is probed.
    t.restoreState(*state);
  }
  return found;
}

namespace {

StoreOutcome failed(int message, std::string key = {}) {
  StoreOutcome o;
  o.result = Stored::Failed;
  o.message = message;
  o.key = std::move(key);
  return o;
}

// A duplicate names its key; the error code and text stay those of the failed write.
StoreOutcome duplicate(tables::Table& t, long long own) {
  platform::core::Err code = platform::core::errorCode();
  std::string detail = platform::core::errorDetail(), file = platform::core::errorFile();
  std::string key = duplicatedKey(t, own);
  platform::core::setError(code, detail, file);
  return failed(ErrorManager::kDuplicateKey, key);
}

}  // namespace

StoreOutcome insertRecord(tables::TableFileManager& files) {
  if (files.insert()) return {};
  // A new record has no position of its own yet, so 0 makes whichever holder is found count.
  if (platform::core::errorCode() == Err::DuplicateKey) return duplicate(files.table(), 0);
  return failed(ErrorManager::kRecordInsertError);
}

StoreOutcome changeRecord(tables::TableRelationManager& relations, const void* original) {
  tables::Table& t = relations.table();
  // With a null `original` there is nothing to compare, and the record is written even if
  // unchanged.
  if (original && sameRecord(t.layout(), t.buffer(), original)) return {Stored::Unchanged, 0, {}};
  if (relations.update(true)) return {};
  switch (platform::core::errorCode()) {
    case Err::DuplicateKey: return duplicate(t, t.position());
    case Err::RecordChanged: return failed(ErrorManager::kRecordNotUpdated);
    case Err::RecordNotAvailable:
    case Err::RecordNotFound: return failed(ErrorManager::kRecordChangedElsewhere);
    default: return failed(ErrorManager::kRecordUpdateError);
  }
}

StoreOutcome deleteRecord(tables::TableRelationManager& relations) {
  if (relations.remove()) return {};
  return failed(ErrorManager::kRecordDeleteError);
}

}  // namespace settings
