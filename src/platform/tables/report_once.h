#pragma once
// One report per file while one procedure opens its tables.

#include <set>
#include <string>
#include <utility>

namespace platform::tables {

// While one lives on a thread, the file managers of that thread report each failure once per
// file and message: the declarations of one file (a table and its aliases) opened together
// tell a damaged or missing file once, not once each. Scopes nest; the outermost one decides.
class ReportOncePerFile {
 public:
  ReportOncePerFile();
  ~ReportOncePerFile();
  ReportOncePerFile(const ReportOncePerFile&) = delete;
  ReportOncePerFile& operator=(const ReportOncePerFile&) = delete;

  // True the first time (message, file) is seen by the thread's outermost scope, or when the
  // thread has none.
  static bool firstTime(int msgNo, const std::string& file);

 private:
  ReportOncePerFile* outer_;
  std::set<std::pair<int, std::string>> told_;
};

}  // namespace platform::tables
