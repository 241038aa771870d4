#include "platform/ui/qt/qt_pictures.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QStyle>

namespace platform::ui::qt {

namespace {

// The style's icons for the common pictures of the dialogs, by upper-case name.
QStyle::StandardPixmap standardFor(const QString& upper, bool& found) {
  static const std::map<QString, QStyle::StandardPixmap> kStandard = {
      {"ATTENT~1.ICO", QStyle::SP_MessageBoxWarning},
      {"CAISSE2.ICO", QStyle::SP_DialogApplyButton},
      {"~SMDSKET.ICO", QStyle::SP_DriveFDIcon},
      {"~SMDISK.ICO", QStyle::SP_DriveHDIcon},
      {"~SMNETWRK.ICO", QStyle::SP_DriveNetIcon},
      {"~SMCD.ICO", QStyle::SP_DriveCDIcon},
      {"~SMRAM.ICO", QStyle::SP_DriveHDIcon},
      {"~SMOPEN.ICO", QStyle::SP_DirOpenIcon},
      {"~SMCLOSE.ICO", QStyle::SP_DirClosedIcon},
      {"DIRPREV.ICO", QStyle::SP_FileDialogToParent},
      {"CALENDAR.ICO", QStyle::SP_FileDialogDetailedView},
      {"MULT.ICO", QStyle::SP_FileDialogListView},
      {"LOCKFAC.ICO", QStyle::SP_BrowserStop},
      {"NEXT.ICO", QStyle::SP_ArrowRight},
      // The toolbar's buttons.
      {"~TBFIRST.ICO", QStyle::SP_MediaSkipBackward},
      {"~TBPGUP.ICO", QStyle::SP_MediaSeekBackward},
      {"~TBUP.ICO", QStyle::SP_ArrowUp},
      {"~TBDOWN.ICO", QStyle::SP_ArrowDown},
      {"~TBPGDN.ICO", QStyle::SP_MediaSeekForward},
      {"~TBLAST.ICO", QStyle::SP_MediaSkipForward},
      {"~TBINSERT.ICO", QStyle::SP_FileDialogNewFolder},
      {"~TBCHANGE.ICO", QStyle::SP_FileDialogContentsView},
      {"~TBDELETE.ICO", QStyle::SP_TrashIcon},
      {"~TBSELECT.ICO", QStyle::SP_DialogApplyButton},
      {"~OK.ICO", QStyle::SP_DialogOkButton},
      {"~CANCEL.ICO", QStyle::SP_DialogCancelButton},
      {"~SELYES.ICO", QStyle::SP_DialogApplyButton},
      // The buttons of the reference lists and of the settings window.
      {"INSERT.ICO", QStyle::SP_FileDialogNewFolder},
      {"EDIT.ICO", QStyle::SP_FileDialogContentsView},
      {"DELETE.ICO", QStyle::SP_TrashIcon},
      {"MOINS.ICO", QStyle::SP_DialogDiscardButton},
      {"ARTICLES.ICO", QStyle::SP_FileDialogListView},
      {"DIRPOP.ICO", QStyle::SP_DirOpenIcon},
      {"TVA.ICO", QStyle::SP_FileDialogDetailedView},
      {"FONT.ICO", QStyle::SP_FileDialogInfoView},
      {"BLOCK.ICO", QStyle::SP_FileIcon},
      {"DEPART.ICO", QStyle::SP_ArrowForward},
  };
  auto it = kStandard.find(upper);
  found = it != kStandard.end();
  return found ? it->second : QStyle::SP_CustomBase;
}

}  // namespace

void Pictures::addFolder(const std::string& folder) { folders_ << QString::fromStdString(folder); }

QString Pictures::find(const std::string& name) const {
  QString n = QString::fromStdString(name).trimmed();
  if (n.startsWith('~')) n.remove(0, 1);
  n.replace('\\', '/');
  QFileInfo direct(n);
  if (direct.isAbsolute() && direct.exists()) return direct.filePath();
  QString base = QFileInfo(n).fileName();
  for (const QString& f : folders_) {
    QDir d(f);
    if (d.exists(base)) return d.filePath(base);
    for (const QString& e : d.entryList(QDir::Files))
      if (e.compare(base, Qt::CaseInsensitive) == 0) return d.filePath(e);
  }
  return {};
}

QPixmap Pictures::pixmap(const std::string& name) {
  if (name.empty()) return {};
  if (!envRead_) {
    envRead_ = true;
    QString env = qEnvironmentVariable("HOTEL_PICTURES");
    if (!env.isEmpty()) folders_ = env.split(':', Qt::SkipEmptyParts) + folders_;
  }
  auto it = cache_.find(name);
  if (it != cache_.end()) return it->second;
  QPixmap p;
  QString file = find(name);
  if (!file.isEmpty()) p.load(file);
  if (p.isNull()) {
    bool found = false;
    QString upper = QString::fromStdString(name).trimmed().toUpper();
    QStyle::StandardPixmap sp = standardFor(upper, found);
    if (found) p = QApplication::style()->standardIcon(sp).pixmap(32, 32);
  }
  cache_[name] = p;
  return p;
}

QIcon Pictures::icon(const std::string& name) {
  if (name.empty()) return {};
  auto it = icons_.find(name);
  if (it != icons_.end()) return it->second;
  QPixmap p = pixmap(name);
  QIcon icon = p.isNull() ? QIcon() : QIcon(p);
  icons_[name] = icon;
  return icon;
}

QString fontFamily(const std::string& face) {
  QString f = QString::fromStdString(face).trimmed();
  if (f.isEmpty() || f.compare("MS Sans Serif", Qt::CaseInsensitive) == 0 ||
      f.compare("Arial", Qt::CaseInsensitive) == 0 || f.compare("Helvetica", Qt::CaseInsensitive) == 0)
    return "Liberation Sans";
  if (f.compare("Times New Roman", Qt::CaseInsensitive) == 0) return "Liberation Serif";
  if (f.compare("Courier New", Qt::CaseInsensitive) == 0) return "Liberation Mono";
  return f;
}

}  // namespace platform::ui::qt
