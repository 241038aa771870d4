#include "platform/ini/ini_manager.h"

#include <limits>

namespace platform::ini {

void IniManager::initialize(const std::string& path) {
  file_.setPath(path);
  file_.load();
  sectors_ = file_.get(kOwnSection, kOwnKey);
  initialized_ = true;
}

bool IniManager::shutdown() {
  if (!initialized_) return true;
  // Others (the settings window, a second workstation's tools) may have written the file
  // since it was loaded: merge our list into what is on disk now.
  IniFile current(file_.path());
  current.load();
  current.set(kOwnSection, kOwnKey, sectors_);
  bool ok = current.save();
  file_ = current;
  initialized_ = false;
  return ok;
}

std::optional<WindowPlace> IniManager::fetchPlace(const std::string& procedure) {
  file_.load();
  if (!file_.find(procedure, "XPos")) return std::nullopt;
  WindowPlace p;
  p.maximized = file_.get(procedure, "Maximize") == "Yes";
  // A value that does not fit a coordinate (or a negative size) makes the place unusable: it
  // is refused whole, never wrapped into another place.
  bool fits = true;
  auto value = [&](const char* key, int& out, long long lowest) {
    const long long v = file_.getInt(procedure, key);
    if (v < lowest || v > std::numeric_limits<int>::max()) fits = false;
    else out = static_cast<int>(v);
  };
  value("XPos", p.x, std::numeric_limits<int>::min());
  value("YPos", p.y, std::numeric_limits<int>::min());
  value("Width", p.width, 0);
  value("Height", p.height, 0);
  if (!fits) return std::nullopt;
  return p;
}

void IniManager::updatePlace(const std::string& procedure, const WindowPlace& p, bool withSize) {
  file_.load();
  file_.set(procedure, "Maximize", p.maximized ? "Yes" : "No");
  file_.setInt(procedure, "XPos", p.x);
  file_.setInt(procedure, "YPos", p.y);
  if (withSize) {
    file_.setInt(procedure, "Width", p.width);
    file_.setInt(procedure, "Height", p.height);
  }
  file_.save();
}

}  // namespace platform::ini
