#pragma once
// The drives of the folder picker on this system: each drive letter stands for a folder of
// the machine ("C" for "/", or a data folder), so that folders keep the names the settings
// file and the settings record hold ("C:\HOTEL\DATA\"). Folder names are matched without
// letter case, as the settings were written on a system that ignores it.

#include <map>
#include <string>

#include "dialogs/context.h"

namespace dialogs {

class MappedFolders : public hotel::Folders {
 public:
  // Drive `letter` (any case) is the folder `root` of this machine, of the given drive type.
  void map(char letter, std::string root, int driveType = 3);

  int driveType(char letter) const override;
  std::optional<std::string> enter(std::string_view folder) const override;
  std::vector<std::string> subfolders(std::string_view folder) const override;

  // The machine's path of a folder name ("C:\HOTEL\" -> "/srv/c/HOTEL"), matching each folder
  // without letter case; nullopt when a drive is not mapped or a folder is missing.
  std::optional<std::string> localPath(std::string_view folder) const;

 private:
  struct Drive {
    std::string root;
    int type;
  };
  std::map<char, Drive> drives_;
};

}  // namespace dialogs
