#pragma once
// Key attribute bytes of the layouts. Every key carries the standard bit; a key is unique
// unless it allows duplicates, and most keys leave out the records whose key fields are all
// empty (zero or blank).

#include <cstdint>

#include "platform/tables/declaration.h"

namespace data::keyattrs {

using platform::tables::kKeyDuplicates;
using platform::tables::kKeyExcludeEmpty;
using platform::tables::kKeyRoomNumber;
using platform::tables::kKeyStandard;

inline constexpr uint8_t kUnique = kKeyStandard;  // keeps one empty record
inline constexpr uint8_t kUniqueNoEmpty = kKeyStandard | kKeyExcludeEmpty;
inline constexpr uint8_t kDup = kKeyStandard | kKeyDuplicates;  // keeps the empty records
inline constexpr uint8_t kDupNoEmpty = kKeyStandard | kKeyDuplicates | kKeyExcludeEmpty;
// The room-number key of the rooms layout: unique, room 0 kept.
inline constexpr uint8_t kRoomNumber = kKeyStandard | kKeyRoomNumber;

}  // namespace data::keyattrs
