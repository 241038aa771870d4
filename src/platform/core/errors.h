#pragma once
// The runtime's error code and error text, set by every table operation and read by the
// procedures right after it (per thread, like the runtime's own).

#include <string>
#include <string_view>

namespace platform::core {

// Codes the procedures test by number keep their historic values (2, 5, 32, 40); the others are
// the platform's own and distinct from those.
enum class Err : int {
  None = 0,
  FileNotFound = 2,
  PathNotFound = 3,
  AccessDenied = 5,
  FileLocked = 32,          // the file is locked by another station
  RecordNotAvailable = 33,  // no current record (put or delete after a failed read), or end of walk
  RecordNotFound = 35,      // get by key found nothing
  FileNotOpen = 37,
  DuplicateKey = 40,
  InvalidRecord = 41,  // a value does not fit its field
  BadFile = 46,        // not a table file, damaged, or of another table
  NewerLayout = 47,    // written by a newer layout than the one declared
  ConversionFailed = 48,
  WrongPassword = 49,      // encrypted table opened without its owner password
  Busy = 50,               // another station holds the file's write lock too long
  RecordChanged = 89,      // changed by another station since it was read
  TransactionFailed = 90,  // a framed change could not start or was rolled back
  BadArgument = 91,
};

// Last error of this thread.
Err errorCode();
int errorNumber();
// The runtime's error text: the standard French text of the code, with the detail of the last
// failure when there is one.
std::string errorText();
std::string_view standardText(Err e);
// File named in the last error (the "%File" of messages), empty when none.
const std::string& errorFile();
// The detail of the last failure alone (what errorText() adds in brackets), empty when none.
const std::string& errorDetail();

// `message` (a change that could not be written) followed, on a line of its own, by errorText():
// the user reads why.
std::string withErrorText(std::string_view message);

void setError(Err e, std::string_view detail = {}, std::string_view file = {});
inline void clearError() { setError(Err::None); }

// The reason of a failed system call (an errno value) in French, for the messages.
std::string systemErrorText(int errnum);

}  // namespace platform::core
