// The program's entry: the application on the Qt backend, in the folder it was started in.
#include <QApplication>
#include <QMessageBox>
#include <QLibraryInfo>
#include <QLocale>
#include <QScreen>
#include <QTranslator>
#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "app/application.h"
#include "planning/planning_layout.h"
#include "planning/planning_pictures.h"
#include "platform/report/qt/qt_report.h"
#include "platform/ui/qt/qt_backend.h"

namespace {

// The pictures the windows name, made once for this user from the installed icon theme.
std::filesystem::path picturesFolder() {
  const char* cache = std::getenv("XDG_CACHE_HOME");
  const char* home = std::getenv("HOME");
  std::filesystem::path base =
      cache && *cache ? cache : std::filesystem::path(home ? home : "/tmp") / ".cache";
  std::filesystem::path folder = base / "hotel" / "pictures";
  if (!std::filesystem::exists(folder / "CHAMBRE.BMP")) planning::installPlanningPictures(folder);
  return folder;
}

}  // namespace

int main(int argc, char** argv) {
  QApplication qapp(argc, argv);
  QApplication::setApplicationName("Hôtel");
  // Qt's own dialogs (print, file, font, the preview) in French, from Debian's translations.
  QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
  QTranslator qtFrench;
  if (qtFrench.load(QLocale(QLocale::French), "qtbase", "_", QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
    QApplication::installTranslator(&qtFrench);
  platform::ui::qt::QtBackend backend;
  backend.pictures().addFolder(picturesFolder().string());
  // The pictures a user chose (room types, rooms) are named without a folder: they are looked
  // for in the data folder too, after the program's own.
  backend.pictures().addFolder(std::filesystem::current_path().string());
  // Layout units to pixels: the planning's layout, in the window manager's frame, fits the
  // screen's available area (the 800x600 and 1024x768 layouts at 1.5 x 1.625 at most); on any
  // other screen the Planning1280 layout fills it. Every window scales alike.
  platform::ui::qt::QtDesktop desktop;
  const auto layout = planning::choosePlanningLayout(desktop.screenWidth(), desktop.screenHeight());
  const planning::LayoutConstants& k = planning::layoutConstants(layout);
  backend.fitScale(k.windowWidth, k.windowHeight, layout == planning::PlanningLayout::Planning1280);
  app::StartOptions options;
  options.folder = std::filesystem::current_path().string();
  options.backend = &backend;
  options.desktop = &desktop;
  platform::report::qt::QtPrinter printer;
  platform::report::qt::QtPreviewViewer preview;
  options.printer = &printer;
  options.viewer = &preview;
  app::Application application(options);
  if (!application.hasOwnerPassword()) {
    QMessageBox::critical(nullptr, "Hôtel",
                          "Le mot de passe propriétaire des tables n'est pas fourni.\n"
                          "Donnez-le dans la variable HOTEL_OWNER_PASSWORD ou dans le fichier "
                          "nommé par HOTEL_OWNER_PASSWORD_FILE.");
    return 0;
  }
  return application.run();
}
