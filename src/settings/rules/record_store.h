#pragma once
// The completion of a form's request on one record: add, change or delete it through the
// table's managers, and answer what came of it with the number of the standard message that
// reports a failure (the caller shows it). Nothing here waits for the user.

#include <string>

#include "platform/tables/managers.h"

namespace settings {

enum class Stored { Done, Unchanged, Failed };

struct StoreOutcome {
  Stored result = Stored::Done;
  int message = 0;  // the standard message of a failure (4, 6, 7, 13, 33, 34), 0 when none
  std::string key;  // the unique key a duplicate would break ("%Field" of message 13)
  bool ok() const { return result != Stored::Failed; }
};

// The buffer added as a new record (numbered first when the table numbers its records).
StoreOutcome insertRecord(platform::tables::TableFileManager& files);
// The current record rewritten from the buffer; Unchanged (nothing written) when no field
// differs from `original`, the record as it was read. A record changed by another station
// since it was read is not written.
StoreOutcome changeRecord(platform::tables::TableRelationManager& relations, const void* original);
// The current record deleted, with the records that depend on it.
StoreOutcome deleteRecord(platform::tables::TableRelationManager& relations);

// Whether two buffers of one layout hold the same values, field by field.
bool sameRecord(const platform::tables::RecordLayout& layout, const void* a, const void* b);
// The name of a unique key whose value in the buffer a record other than the one at `own`
// already holds (0: any record); empty when none. The buffer and the walk are left as they were.
std::string duplicatedKey(platform::tables::Table& t, long long own);

}  // namespace settings
