/*
 * Turns a picture name into a pixmap or an icon by trying three sources in turn: a file in the
 * picture folders, the matching file of the icon theme, then a standard icon of the desktop style.
 * Pictures::pixmap runs that chain and caches the outcome under the name as given, a null pixmap
 * included, and icon() keeps a second cache on top of it. Folders therefore have to be added
 * before the first lookup of a name that needs them. Font faces of the layouts are mapped to Qt
 * families by a separate function at the end.
 */
#include "platform/ui/qt/qt_pictures.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QStyle>

namespace platform::ui::qt {

namespace {

// The style's icons for the common pictures of the dialogs, by upper-case name.
QStyle::StandardPixmap standardFor(const QString& upper, bool& found) {
  // These keys keep their leading "~", because pixmap() passes the name trimmed and upper-cased
  // but otherwise whole: "~ok.ico" finds an entry here and "ok.ico" does not. The theme table
  // below follows the opposite rule.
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
  // SP_CustomBase only fills the return value when nothing matched; the caller has to test found
  // before using it.
  return found ? it->second : QStyle::SP_CustomBase;
}

// The icons the windows name, drawn with the icon of the desktop's free icon theme (Tango,
// Debian's tango-icon-theme) that shows the same thing, by upper-case name. One table for every
// window: a name missing here and from the picture folders shows its control's tip as text.
const std::map<QString, const char*>& themeIcons() {
  // Keys are written without a leading "~", since upperName() strips it before the search; a key
  // that began with one could not be reached. A "~" inside a name, as in "ATTENT~1.ICO", stays.
  // The values are paths below the theme folder, without the ".png" that themeIconFile() appends.
  static const std::map<QString, const char*> kTheme = {
      {"72-GROUP.ICO", "apps/system-users"},
      {"ALTX.ICO", "apps/accessories-calculator"},
      {"ANTREGL.ICO", "actions/edit-undo"},
      {"ARTICLES.ICO", "mimetypes/x-office-spreadsheet"},
      {"ATTENT~1.ICO", "status/dialog-warning"},
      {"BLOCK.ICO", "actions/process-stop"},
      {"CAISSE2.ICO", "apps/accessories-calculator"},
      {"CALENDAR.ICO", "apps/office-calendar"},
      {"CALENDRIER.ICO", "apps/office-calendar"},
      {"C_CLIENTS.ICO", "apps/system-users"},
      {"CHEQU08D.ICO", "apps/accessories-calculator"},
      {"CLIPBOARD.ICO", "actions/edit-paste"},
      {"CREATE_RESA.ICO", "actions/appointment-new"},
      {"DELETE.ICO", "actions/edit-delete"},
      {"DEPART.ICO", "actions/system-log-out"},
      {"DIRPREV.ICO", "actions/go-up"},
      {"DOSSIER1.ICO", "actions/document-open"},
      {"DESCB.ICO", "actions/go-bottom"},
      {"DOVR.ICO", "categories/applications-office"},
      {"DOVR2.ICO", "actions/document-properties"},
      {"EDIT.ICO", "apps/accessories-text-editor"},
      {"EMAIL.ICO", "apps/internet-mail"},
      {"ENTREEST.ICO", "actions/mail-send-receive"},
      {"EURO.ICO", "apps/accessories-calculator"},
      {"FACLI.ICO", "mimetypes/x-office-document"},
      {"FACTURE.ICO", "mimetypes/x-office-document"},
      {"FAX1.ICO", "devices/printer"},
      {"FANTOME.ICO", "status/image-missing"},
      {"FLASH.ICO", "status/weather-storm"},
      {"FLASH_CLI.ICO", "actions/contact-new"},
      {"FLDROI.ICO", "actions/go-next"},
      {"FLECHEDR.ICO", "actions/go-next"},
      {"FLECHEHA.ICO", "actions/go-up"},
      {"FLECHEBA.ICO", "actions/go-down"},
      {"GRPM.ICO", "apps/system-users"},
      {"GRPM1.ICO", "actions/contact-new"},
      {"HOTEL1.ICO", "actions/go-home"},
      {"INSEE.ICO", "categories/applications-internet"},
      {"INSERT.ICO", "actions/list-add"},
      {"LETTRE.ICO", "actions/mail-message-new"},
      {"LOCKFAC.ICO", "actions/system-lock-screen"},
      {"LRESA.ICO", "mimetypes/x-office-calendar"},
      {"MAJG.ICO", "apps/system-users"},
      {"MOINS.ICO", "actions/list-remove"},
      {"MTDESC.ICO", "actions/go-jump"},
      {"MONTERH.ICO", "actions/go-top"},
      {"MULT.ICO", "apps/accessories-calculator"},
      {"NETOYAGE.ICO", "actions/edit-clear"},
      {"NEW TEXT DOC.ICO", "actions/document-new"},
      {"NEXT.ICO", "actions/go-next"},
      {"OUVRIR1.ICO", "actions/system-log-out"},
      {"PHONEYEL.ICO", "apps/preferences-desktop-remote-desktop"},
      {"PLUS.ICO", "actions/list-add"},
      {"PRINTER2.ICO", "actions/document-print"},
      {"QUEST.ICO", "actions/system-search"},
      {"QUILL.ICO", "apps/accessories-text-editor"},
      {"REFRESH.ICO", "actions/view-refresh"},
      {"RESA.ICO", "mimetypes/x-office-calendar"},
      {"SALE.ICO", "actions/edit-clear"},
      {"SELYES.ICO", "actions/edit-select-all"},
      {"STAT_CLIENT.ICO", "apps/utilities-system-monitor"},
      {"TAGALL.ICO", "actions/edit-select-all"},
      {"ZOOM.ICO", "actions/edit-find"},
      {"CONF_POPUP.ICO", "categories/preferences-system"},
      {"DDROITE.ICO", "actions/media-seek-forward"},
      {"DGAUCHE.ICO", "actions/media-seek-backward"},
      {"FINDROITE.ICO", "actions/go-last"},
      {"FINGAUCHE.ICO", "actions/go-first"},
      {"HDROITE.ICO", "actions/go-next"},
      {"HGAUCHE.ICO", "actions/go-previous"},
      {"CROSS.ICO", "actions/process-stop"},
      {"DIRPOP.ICO", "actions/go-up"},
      {"FONT.ICO", "apps/preferences-desktop-font"},
      {"IMPTIC.ICO", "actions/document-print"},
      {"MONEY1.ICO", "apps/accessories-calculator"},
      {"TMOD.ICO", "actions/document-properties"},
      {"TVA.ICO", "apps/accessories-calculator"},
      {"V.ICO", "actions/edit-select-all"},
      {"VCRDOWN.GIF", "actions/go-down"},
      {"VCRDOWN.ICO", "actions/go-down"},
      {"VCRFIRST.GIF", "actions/go-first"},
      {"VCRFIRST.ICO", "actions/go-first"},
      {"VCRLAST.GIF", "actions/go-last"},
      {"VCRLAST.ICO", "actions/go-last"},
      {"VCRNEXT.GIF", "actions/go-next"},
      {"VCRNEXT.ICO", "actions/go-next"},
      {"VCRPRIOR.GIF", "actions/go-previous"},
      {"VCRPRIOR.ICO", "actions/go-previous"},
      {"VCRUP.GIF", "actions/go-up"},
      {"VCRUP.ICO", "actions/go-up"},
      // Carried with the program ("~NAME").
      {"ANNUL.ICO", "actions/process-stop"},
      {"CANCEL.ICO", "actions/process-stop"},
      {"FAMILLE1.ICO", "places/folder"},
      {"NAME.ICO", "actions/contact-new"},
      {"OK.ICO", "actions/edit-select-all"},
      {"SMCD.ICO", "devices/drive-optical"},
      {"SMCLOSE.ICO", "places/folder"},
      {"SMDISK.ICO", "devices/drive-harddisk"},
      {"SMDSKET.ICO", "devices/media-floppy"},
      {"SMNETWRK.ICO", "places/network-server"},
      {"SMOPEN.ICO", "status/folder-open"},
      {"SMRAM.ICO", "devices/drive-removable-media"},
      {"TBCHANGE.ICO", "actions/document-properties"},
      {"TBDELETE.ICO", "actions/edit-delete"},
      {"TBDOWN.ICO", "actions/go-down"},
      {"TBFIRST.ICO", "actions/go-first"},
      {"TBINSERT.ICO", "actions/list-add"},
      {"TBLAST.ICO", "actions/go-last"},
      {"TBPGDN.ICO", "actions/media-seek-forward"},
      {"TBPGUP.ICO", "actions/media-seek-backward"},
      {"TBSELECT.ICO", "actions/edit-select-all"},
      {"TBUP.ICO", "actions/go-up"},
  };
  return kTheme;
}

QString upperName(const std::string& name) {
  // Trimming comes before the "~" test, so " ~smdisk.ico " becomes "SMDISK.ICO". One "~" is
  // removed at most.
  QString n = QString::fromStdString(name).trimmed().toUpper();
  if (n.startsWith('~')) n.remove(0, 1);
  return n;
}

}  // namespace

QString themeIconFile(const std::string& name) {
  const auto& theme = themeIcons();
  auto it = theme.find(upperName(name));
  if (it == theme.end()) return {};
  // The variable is read again on each call, but a change has no effect on names Pictures has
  // already cached.
  QString folder = qEnvironmentVariable("HOTEL_ICON_THEME");
  if (folder.isEmpty()) folder = QStringLiteral("/usr/share/icons/Tango/32x32");
  // "~Delete.ico" becomes "DELETE.ICO" and, with the default folder,
  // /usr/share/icons/Tango/32x32/actions/edit-delete.png.
  const QString file = folder + '/' + QString::fromLatin1(it->second) + ".png";
  // The table can name an icon on a machine where the theme is not installed. The empty result
  // lets pixmap() go on to the style's icon.
  return QFileInfo::exists(file) ? file : QString();
}

// Appended, so folders added earlier win. The caches are left alone: a name already looked up
// keeps its result, even if the new folder holds the picture.
void Pictures::addFolder(const std::string& folder) { folders_ << QString::fromStdString(folder); }

QString Pictures::find(const std::string& name) const {
  QString n = QString::fromStdString(name).trimmed();
  if (n.startsWith('~')) n.remove(0, 1);
  // Qt splits paths at "/", so without this "PICS\Fond5.gif" would count as one long file name;
  // with it the base name is "Fond5.gif".
  n.replace('\\', '/');
  QFileInfo direct(n);
  // An absolute path to an existing file is taken as it is. Any other path loses its directories
  // and is searched for by base name in the folders.
  if (direct.isAbsolute() && direct.exists()) return direct.filePath();
  QString base = QFileInfo(n).fileName();
  for (const QString& f : folders_) {
    QDir d(f);
    // The exact name is tried before the folder is listed, and the listing then ignores case, as a
    // case-sensitive file system does not. Folder order counts for more than spelling: "FOND5.GIF"
    // in the first folder beats an exact "Fond5.gif" in the second.
    if (d.exists(base)) return d.filePath(base);
    for (const QString& e : d.entryList(QDir::Files))
      if (e.compare(base, Qt::CaseInsensitive) == 0) return d.filePath(e);
  }
  return {};
}

QPixmap Pictures::pixmap(const std::string& name) {
  if (name.empty()) return {};
  // Read once, at the first non-empty name, and put in front of whatever folders are known by
  // then: HOTEL_PICTURES="/a:/b" with an added "/c" searches /a, /b, /c.
  if (!envRead_) {
    envRead_ = true;
    QString env = qEnvironmentVariable("HOTEL_PICTURES");
    if (!env.isEmpty()) folders_ = env.split(':', Qt::SkipEmptyParts) + folders_;
  }
  auto it = cache_.find(name);
  if (it != cache_.end()) return it->second;
  QPixmap p;
  QString file = find(name);
  // A file that exists but cannot be decoded leaves p null, so it falls through to the theme and
  // the style just as a missing one does.
  if (!file.isEmpty()) p.load(file);
  if (p.isNull()) {
    const QString theme = themeIconFile(name);
    if (!theme.isEmpty()) p.load(theme);
  }
  if (p.isNull()) {
    bool found = false;
    QString upper = QString::fromStdString(name).trimmed().toUpper();
    QStyle::StandardPixmap sp = standardFor(upper, found);
    // Style icons need a QApplication, and come out at up to 32 x 32 pixels, the size of the
    // default theme folder.
    if (found) p = QApplication::style()->standardIcon(sp).pixmap(32, 32);
  }
  // A null result is stored too. The canvas asks for its pictures each time it paints, and a
  // missing one would otherwise have the folders listed again on each repaint.
  cache_[name] = p;
  return p;
}

QIcon Pictures::icon(const std::string& name) {
  if (name.empty()) return {};
  auto it = icons_.find(name);
  if (it != icons_.end()) return it->second;
  QPixmap p = pixmap(name);
  // A missing picture gives a null icon, which is what the painting code tests before it falls
  // back to a tip or leaves the icon out.
  QIcon icon = p.isNull() ? QIcon() : QIcon(p);
  icons_[name] = icon;
  return icon;
}

QString fontFamily(const std::string& face) {
  QString f = QString::fromStdString(face).trimmed();
  // An empty face counts as the default sans face. Names are compared after trimming and without
  // case, so "arial " matches; a face not listed goes to Qt unchanged, which substitutes a font if
  // it has none of that name.
  if (f.isEmpty() || f.compare("MS Sans Serif", Qt::CaseInsensitive) == 0 ||
      f.compare("Arial", Qt::CaseInsensitive) == 0 || f.compare("Helvetica", Qt::CaseInsensitive) == 0)
    return "Liberation Sans";
  if (f.compare("Times New Roman", Qt::CaseInsensitive) == 0) return "Liberation Serif";
  if (f.compare("Courier New", Qt::CaseInsensitive) == 0) return "Liberation Mono";
  return f;
}

}  // namespace platform::ui::qt
