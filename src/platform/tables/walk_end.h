#pragma once
// How a walk over one key value's rows ended.

#include "platform/core/errors.h"

namespace platform::tables {

// After `if (t.set(key)) while (t.next() && <same value>) ...`: true when the walk ended well,
// on the value's last row or at the end of the file. Anything else (a file not open, one refused
// as damaged, a read that failed) is no "no more rows": the table error is left set for the
// caller's message.
inline bool walkEndedWell() {
  const platform::core::Err e = platform::core::errorCode();
  return e == platform::core::Err::None || e == platform::core::Err::RecordNotAvailable;
}

}  // namespace platform::tables
