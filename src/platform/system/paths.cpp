/*
 * Turns a Windows-style name into a path of this machine in two stages. The first picks a starting
 * folder from the drive, the leading separator or the base folder, folds the components into a
 * list and joins it without touching the disk. The second reads the folders from the root down and
 * swaps in the letter case found there. The drive roots are the only state kept, so they have to
 * be set before names that use them are resolved.
 */
#include "platform/system/paths.h"

#include <dirent.h>

#include <cctype>
#include <filesystem>
#include <vector>

#include "platform/core/text.h"

namespace platform::system {
namespace {

bool isSeparator(char c) { return c == '/' || c == '\\'; }

// The views point into `s`, so its text must outlive them.
std::vector<std::string_view> components(std::string_view s) {
  std::vector<std::string_view> out;
  size_t i = 0;
  while (i < s.size()) {
    while (i < s.size() && isSeparator(s[i])) ++i;
    size_t j = i;
    while (j < s.size() && !isSeparator(s[j])) ++j;
    if (j > i) out.push_back(s.substr(i, j - i));
    i = j;
  }
  return out;
}

void appendFolded(std::vector<std::string>& parts, std::string_view s) {
  for (auto c : components(s)) {
    if (c == ".") continue;
    if (c == "..") {
      // ".." at the root has nothing to remove and is dropped: "/../A" gives "/A".
      if (!parts.empty()) parts.pop_back();
      continue;
    }
    parts.emplace_back(c);
  }
}

std::string join(const std::vector<std::string>& parts) {
  if (parts.empty()) return "/";
  std::string out;
  for (const auto& p : parts) {
    out += '/';
    out += p;
  }
  return out;
}

}  // namespace

void PathMap::setDriveRoot(std::string root) { driveRoots_.fill(root); }

void PathMap::setDriveRoot(char letter, std::string root) {
  // The cast matters: toupper is undefined for a negative char, which an accented byte can be.
  int c = std::toupper(static_cast<unsigned char>(letter));
  if (c >= 'A' && c <= 'Z') driveRoots_[static_cast<size_t>(c - 'A')] = std::move(root);
}

const std::string& PathMap::driveRoot(char letter) const {
  int c = std::toupper(static_cast<unsigned char>(letter));
  if (c < 'A' || c > 'Z') c = 'C';
  return driveRoots_[static_cast<size_t>(c - 'A')];
}

std::string PathMap::lexical(std::string_view name, std::string_view baseFolder) const {
  std::vector<std::string> parts;
  if (name.size() >= 2 && std::isalpha(static_cast<unsigned char>(name[0])) && name[1] == ':') {
    // "C:\HOTEL\RESA.tps" and "C:RESA.tps" both start at the drive's root folder.
    appendFolded(parts, driveRoot(name[0]));
    // Without this the "C:" would become a folder name of its own.
    name.remove_prefix(2);
  } else if (!name.empty() && name[0] == '\\') {
    // Root of the current drive (taken as C:); "\\server\share" lands there too.
    appendFolded(parts, driveRoot('C'));
  } else if (!name.empty() && name[0] == '/') {
    // Already a path of this machine.
  } else {
    appendFolded(parts, baseFolder);
  }
  appendFolded(parts, name);
  return join(parts);
}

std::string PathMap::resolve(std::string_view name, std::string_view baseFolder) const {
  return matchCase(lexical(name, baseFolder));
}

bool sameNameNoCase(std::string_view a, std::string_view b) {
  // Comparing sizes first works because a French accented letter takes as many UTF-8 bytes in
  // upper case as in lower case.
  if (a.size() != b.size()) return false;
  if (a == b) return true;
  return core::upperFrench(a) == core::upperFrench(b);
}

std::string matchCase(std::string_view absolutePath) {
  auto parts = components(absolutePath);
  std::string out;
  size_t i = 0;
  for (; i < parts.size(); ++i) {
    std::string folder = out.empty() ? std::string("/") : out;
    DIR* dir = opendir(folder.c_str());
    if (!dir) break;
    std::string best;
    bool found = false;
    while (dirent* e = readdir(dir)) {
      std::string_view entry = e->d_name;
      if (entry == "." || entry == "..") continue;
      if (!sameNameNoCase(entry, parts[i])) continue;
      // readdir gives no fixed order, so the smallest name is kept: "RESA.TPS" wins over
      // "resa.tps" on every run.
      if (!found || entry < best) best.assign(entry);
      found = true;
    }
    closedir(dir);
    if (!found) break;
    out += '/';
    out += best;
  }
  // From the first component not found or folder not readable, the rest is copied as written.
  for (; i < parts.size(); ++i) {
    out += '/';
    out += parts[i];
  }
  return out.empty() ? std::string("/") : out;
}

std::string absoluteFolder(std::string_view folder) {
  if (folder.empty()) return {};
  std::error_code ec;
  std::filesystem::path p = std::filesystem::absolute(std::filesystem::path(folder), ec);
  if (ec) return std::string(folder);
  // Normalising keeps a final separator ("/a/b/" stays so), hence the trimming, which spares the
  // root "/".
  std::string out = p.lexically_normal().string();
  while (out.size() > 1 && out.back() == '/') out.pop_back();
  return out;
}

}  // namespace platform::system
