#pragma once
// The data tools: a table's records dumped as CSV (changing nothing on disk: a missing file is
// not created, an older one not converted), and rows of such a file added to a table.
// Tables are found exactly as the application finds them from the folder it starts in: through
// the folders of "HOTEL.ini" there, or that folder itself when it names none.

#include <iosfwd>
#include <string>

namespace hotel_tables {

struct ToolResult {
  int exitCode = 0;     // 0 done, 1 refused (nothing written), 2 usage
  std::string message;  // French text for the user (on error)
};

// `folder` is the folder the application would start in.
ToolResult dumpTable(const std::string& folder, const std::string& label, const std::string& key,
                     std::ostream& out);
// A load is one transaction: every row is written or none. `create` makes the table's file
// when it is missing even for the files the application never creates (the companion
// programs' files such as MAGASIN, so that an installation without them can be set up).
ToolResult loadTable(const std::string& folder, const std::string& label, const std::string& csvPath,
                     std::ostream& out, bool create = false);

}  // namespace hotel_tables
