#pragma once
// The settings file: sections of key=value lines, read and written by section and key.
//
// Section and key names match without letter case, as the system has always named them both
// ways ("HOTEL.ini" and "Hotel.ini", "REP_TRAVAIL" and "Rep_Travail"). Everything the file holds
// is kept in its order, comments and sections unknown to the system included, so a write-back
// changes only the keys that were set. A write goes to a temporary file renamed over the old
// one, so a crash never leaves half a settings file.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform::ini {

class IniFile {
 public:
  IniFile() = default;
  explicit IniFile(std::string path) : path_(std::move(path)) {}

  const std::string& path() const { return path_; }
  void setPath(std::string path) { path_ = std::move(path); }

  // Reads the file; a missing file is an empty settings file (not an error). False when the
  // file exists but cannot be read.
  bool load();
  // Writes the file back; false when it cannot be written.
  bool save() const;
  // Parses / prints the text of a settings file.
  void parse(std::string_view text);
  std::string text() const;

  // The value, or `def` when the section or key is missing.
  std::string get(std::string_view section, std::string_view key, std::string_view def = {}) const;
  std::optional<std::string> find(std::string_view section, std::string_view key) const;
  // A number: `def` when missing, empty or not a number.
  long long getInt(std::string_view section, std::string_view key, long long def = 0) const;
  void set(std::string_view section, std::string_view key, std::string_view value);
  void setInt(std::string_view section, std::string_view key, long long value);
  void remove(std::string_view section, std::string_view key);
  bool hasSection(std::string_view section) const;
  std::vector<std::string> sections() const;
  std::vector<std::string> keys(std::string_view section) const;

 private:
  struct Line {
    std::string key;    // empty for a comment or blank line
    std::string value;  // the value, or the raw text of a comment line
  };
  struct Section {
    std::string name;  // empty for lines before the first section
    std::vector<Line> lines;
  };
  Section* section(std::string_view name);
  const Section* section(std::string_view name) const;

  std::string path_;
  std::vector<Section> sections_;
};

}  // namespace platform::ini
