#pragma once
// The data tools: a table's records dumped as CSV, and rows of such a file added to a table.
// Tables are found exactly as the application finds them from the folder it starts in: through
// the folders of "HOTEL.ini" there, or that folder itself when it names none.

#include <iosfwd>
#include <string>

namespace hotel_tables {

struct ToolResult {
  int exitCode = 0;      // 0 done, 1 refused (nothing written), 2 usage
  std::string message;   // French text for the user (on error)
};

// `folder` is the folder the application would start in.
ToolResult dumpTable(const std::string& folder, const std::string& label, const std::string& key,
                     std::ostream& out);
ToolResult loadTable(const std::string& folder, const std::string& label, const std::string& csvPath,
                     std::ostream& out);

}  // namespace hotel_tables
