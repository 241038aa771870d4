#pragma once
// Pictures and icons named by the windows ("ATTENT~1.ICO", "Fond5.gif", "~SMDISK.ICO", a file
// chosen by the user): looked up without letter case in the picture folders, a leading "~"
// naming one carried with the program. The common icons that are not found are drawn with the
// desktop style's own; any other missing picture draws nothing.

#include <QIcon>
#include <QPixmap>
#include <QString>
#include <QStringList>
#include <map>
#include <string>

namespace platform::ui::qt {

class Pictures {
 public:
  // Folders searched in order; HOTEL_PICTURES (a list separated by ":") is added first.
  void addFolder(const std::string& folder);
  QPixmap pixmap(const std::string& name);
  // The same icon object for a name, so that its sizes are scaled once and then reused.
  QIcon icon(const std::string& name);

 private:
  QString find(const std::string& name) const;
  QStringList folders_;
  bool envRead_ = false;
  std::map<std::string, QPixmap> cache_;
  std::map<std::string, QIcon> icons_;
};

// The theme icon's file that draws an icon of the windows (by its name, without letter case or
// the leading "~"), or empty when the table has none or the theme is not installed
// (HOTEL_ICON_THEME names another folder of the theme's size).
QString themeIconFile(const std::string& name);

// Qt's font for a face of the windows and reports: the faces of the layouts are drawn with
// metric-compatible fonts of this system.
QString fontFamily(const std::string& face);

}  // namespace platform::ui::qt
