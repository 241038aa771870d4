/*
 * Holds a settings file as an ordered list of sections, each an ordered list of lines, and
 * converts it from and to text. Lookups go through section(), which answers the first section of
 * that name, and then take the first matching key. Changes stay in memory until save() is called.
 * Comment and blank lines are stored with an empty key, which is why each search by key skips such
 * lines.
 */
#include "platform/ini/ini_file.h"

#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <fstream>
#include <sstream>

namespace platform::ini {
namespace {

// Folds ASCII letters only; accented letters must match byte for byte.
bool sameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    unsigned char x = static_cast<unsigned char>(a[i]), y = static_cast<unsigned char>(b[i]);
    if (x >= 'a' && x <= 'z') x = static_cast<unsigned char>(x - 32);
    if (y >= 'a' && y <= 'z') y = static_cast<unsigned char>(y - 32);
    if (x != y) return false;
  }
  return true;
}

// Removing the carriage return lets files with CR LF line ends be read; text() writes them back
// with LF alone.
std::string_view trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
  return s;
}

}  // namespace

bool IniFile::load() {
  // Cleared before the file is opened, so a failed load leaves no sections rather than the former
  // ones.
  sections_.clear();
  std::ifstream in(path_, std::ios::binary);
  if (!in) {
    if (access(path_.c_str(), F_OK) != 0) return true;  // no file yet: empty settings
    return false;
  }
  std::stringstream ss;
  ss << in.rdbuf();
  parse(ss.str());
  return true;
}

bool IniFile::save() const {
  // The temporary file sits beside the target, so the rename stays within one file system and
  // replaces the old file in one step.
  std::string tmp = path_ + ".tmp";
  {
    // The enclosing block closes the stream before the rename.
    std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
    if (!out) return false;
    out << text();
    // Flushing first makes a write error, such as a full disk, show in the stream state while the
    // old file is still in place.
    out.flush();
    if (!out) return false;
  }
  if (std::rename(tmp.c_str(), path_.c_str()) != 0) {
    std::remove(tmp.c_str());
    return false;
  }
  return true;
}

void IniFile::parse(std::string_view text) {
  sections_.clear();
  // This nameless section collects the lines found before the first header; it is dropped at the
  // end when it stayed empty.
  sections_.push_back({});
  // Left in place, the byte order mark would stick to the first line and a "[...]" header there
  // would not be recognized.
  if (text.size() >= 3 && text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
  while (!text.empty()) {
    size_t eol = text.find('\n');
    std::string_view raw = text.substr(0, eol);
    text = eol == std::string_view::npos ? std::string_view{} : text.substr(eol + 1);
    std::string_view line = trim(raw);
    if (line.size() >= 2 && line.front() == '[' && line.back() == ']') {
      sections_.push_back({std::string(trim(line.substr(1, line.size() - 2))), {}});
      continue;
    }
    // The first "=" separates, so "A=b=c" gives the key "A" and the value "b=c".
    size_t eq = line.find('=');
    if (line.empty() || line.front() == ';' || line.front() == '#' || eq == std::string_view::npos) {
      sections_.back().lines.push_back({{}, std::string(trim(raw))});
      continue;
    }
    std::string_view key = trim(line.substr(0, eq));
    // A line such as "=x" has no key to be found by, so it is kept as raw text and written back.
    if (key.empty()) {
      sections_.back().lines.push_back({{}, std::string(line)});
      continue;
    }
    sections_.back().lines.push_back({std::string(key), std::string(trim(line.substr(eq + 1)))});
  }
  if (sections_.front().lines.empty()) sections_.erase(sections_.begin());
}

// Blanks around "=" were trimmed by parse(), so "A = 1" comes back as "A=1".
std::string IniFile::text() const {
  std::string out;
  for (const auto& s : sections_) {
    if (!s.name.empty()) out += "[" + s.name + "]\n";
    for (const auto& l : s.lines) {
      if (l.key.empty()) out += l.value + "\n";
      else out += l.key + "=" + l.value + "\n";
    }
  }
  return out;
}

// The pointer leads into sections_ and is valid only until a section is added or the file is
// parsed again.
IniFile::Section* IniFile::section(std::string_view name) {
  for (auto& s : sections_)
    if (!s.name.empty() && sameName(s.name, name)) return &s;
  return nullptr;
}

const IniFile::Section* IniFile::section(std::string_view name) const {
  for (const auto& s : sections_)
    if (!s.name.empty() && sameName(s.name, name)) return &s;
  return nullptr;
}

std::optional<std::string> IniFile::find(std::string_view sec, std::string_view key) const {
  const Section* s = section(sec);
  if (!s) return std::nullopt;
  for (const auto& l : s->lines)
    if (!l.key.empty() && sameName(l.key, key)) return l.value;
  return std::nullopt;
}

// The default covers a missing key only: a line "K=" answers an empty text, not `def`.
std::string IniFile::get(std::string_view sec, std::string_view key, std::string_view def) const {
  auto v = find(sec, key);
  return v ? *v : std::string(def);
}

long long IniFile::getInt(std::string_view sec, std::string_view key, long long def) const {
  auto v = find(sec, key);
  if (!v) return def;
  std::string_view t = trim(*v);
  long long n = 0;
  auto [p, ec] = std::from_chars(t.data(), t.data() + t.size(), n);
  // The whole value must be a number that fits: "12px", "+5" and an overflowing value all answer
  // `def`, while "-5" is accepted.
  if (ec != std::errc() || p != t.data() + t.size() || t.empty()) return def;
  return n;
}

void IniFile::set(std::string_view sec, std::string_view key, std::string_view value) {
  Section* s = section(sec);
  if (!s) {
    sections_.push_back({std::string(sec), {}});
    // Taken after the push_back, which may move the sections in memory.
    s = &sections_.back();
  }
  for (auto& l : s->lines) {
    // An existing key keeps its place and its spelling; only the value changes.
    if (!l.key.empty() && sameName(l.key, key)) {
      l.value.assign(value);
      return;
    }
  }
  // New keys go after the section's last key, before any trailing blank lines.
  auto pos = s->lines.end();
  while (pos != s->lines.begin() && std::prev(pos)->key.empty() && std::prev(pos)->value.empty()) --pos;
  s->lines.insert(pos, {std::string(key), std::string(value)});
}

void IniFile::setInt(std::string_view sec, std::string_view key, long long value) {
  set(sec, key, std::to_string(value));
}

void IniFile::remove(std::string_view sec, std::string_view key) {
  Section* s = section(sec);
  if (!s) return;
  // Removes every line with that key, so a duplicate hidden behind the first one cannot surface in
  // find() afterwards.
  std::erase_if(s->lines, [&](const Line& l) { return !l.key.empty() && sameName(l.key, key); });
}

bool IniFile::hasSection(std::string_view sec) const { return section(sec) != nullptr; }

std::vector<std::string> IniFile::sections() const {
  std::vector<std::string> out;
  for (const auto& s : sections_)
    if (!s.name.empty()) out.push_back(s.name);
  return out;
}

// An unknown section gives an empty list; a key that stands twice is listed twice.
std::vector<std::string> IniFile::keys(std::string_view sec) const {
  std::vector<std::string> out;
  if (const Section* s = section(sec))
    for (const auto& l : s->lines)
      if (!l.key.empty()) out.push_back(l.key);
  return out;
}

}  // namespace platform::ini
