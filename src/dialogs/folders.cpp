/*
 * Turns folder names that begin with a drive letter into paths of this machine, through a table
 * from letter to root folder. Both enter and subfolders go through localPath first, which walks
 * the name one component at a time and gives nothing as soon as one is missing. enter then walks
 * the same components again to rebuild the name in the letter case found on disk.
 */
#include "dialogs/folders.h"

#include <filesystem>

#include "platform/core/text.h"

namespace dialogs {

namespace fs = std::filesystem;

namespace {

char upperLetter(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c; }

// Splits on either slash and drops empty parts: "\HOTEL\\DATA\" gives HOTEL and DATA, while "\"
// alone gives nothing and so stands for the drive's root.
std::vector<std::string> components(std::string_view rest) {
  std::vector<std::string> parts;
  std::string cur;
  for (char c : rest) {
    if (c == '\\' || c == '/') {
      if (!cur.empty()) parts.push_back(std::move(cur));
      cur.clear();
    } else {
      cur += c;
    }
  }
  if (!cur.empty()) parts.push_back(std::move(cur));
  return parts;
}

// The entry of `dir` named `name` without letter case (the exact name first).
std::optional<std::string> findEntry(const fs::path& dir, const std::string& name) {
  std::error_code ec;
  if (fs::is_directory(dir / name, ec)) return name;
  std::string want = platform::core::upperFrench(name);
  // When several entries differ only by case and none is exact, the first one the directory yields
  // is taken; that order is not defined.
  for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
    std::string n = it->path().filename().string();
    if (platform::core::upperFrench(n) == want && it->is_directory(ec)) return n;
  }
  return std::nullopt;
}

}  // namespace

void MappedFolders::map(char letter, std::string root, int type) {
  drives_[upperLetter(letter)] = {std::move(root), type};
}

int MappedFolders::driveType(char letter) const {
  auto it = drives_.find(upperLetter(letter));
  return it == drives_.end() ? 1 : it->second.type;
}

std::optional<std::string> MappedFolders::localPath(std::string_view folder) const {
  folder = platform::core::trim(folder);
  if (folder.size() < 2 || folder[1] != ':') return std::nullopt;
  auto it = drives_.find(upperLetter(folder[0]));
  if (it == drives_.end()) return std::nullopt;
  fs::path p = it->second.root;
  std::error_code ec;
  // The root is checked here because a bare "C:" has no component for the loop to check.
  if (!fs::is_directory(p, ec)) return std::nullopt;
  for (const auto& part : components(folder.substr(2))) {
    auto found = findEntry(p, part);
    if (!found) return std::nullopt;
    p /= *found;
  }
  return p.string();
}

std::optional<std::string> MappedFolders::enter(std::string_view folder) const {
  auto local = localPath(folder);
  if (!local) return std::nullopt;
  // localPath trimmed only its own view, so the trim is repeated before the letter is read. Its
  // success also proves that the drive is mapped.
  folder = platform::core::trim(folder);
  auto it = drives_.find(upperLetter(folder[0]));
  std::string r(1, upperLetter(folder[0]));
  r += ":\\";
  fs::path p = it->second.root;
  for (const auto& part : components(folder.substr(2))) {
    auto found = findEntry(p, part);
    p /= *found;
    r += *found + "\\";
  }
  return r;
}

std::vector<std::string> MappedFolders::subfolders(std::string_view folder) const {
  std::vector<std::string> names;
  auto local = localPath(folder);
  if (!local) return names;
  std::error_code ec;
  for (fs::directory_iterator it(*local, ec), end; !ec && it != end; it.increment(ec)) {
    // A separate error code lets an entry that cannot be examined be passed over without ending
    // the listing.
    std::error_code dec;
    if (it->is_directory(dec)) names.push_back(it->path().filename().string());
  }
  return names;
}

}  // namespace dialogs
