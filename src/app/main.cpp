// The program's entry: the application on the Qt backend, in the folder it was started in.
#include <QApplication>
#include <QMessageBox>
#include <QScreen>
#include <filesystem>

#include "app/application.h"
#include "platform/ui/qt/qt_backend.h"

namespace {

// The screen of the desktop. This desktop has no setting that drags whole window contents:
// the program reads it as off and therefore never changes it.
class QtDesktop : public platform::system::Desktop {
 public:
  int screenWidth() const override {
    auto* s = QGuiApplication::primaryScreen();
    return s ? s->size().width() : 1280;
  }
  int screenHeight() const override {
    auto* s = QGuiApplication::primaryScreen();
    return s ? s->size().height() : 1024;
  }
  bool dragFullWindows() const override { return false; }
  void setDragFullWindows(bool) override {}
};

}  // namespace

int main(int argc, char** argv) {
  QApplication qapp(argc, argv);
  QApplication::setApplicationName("Hôtel");
  platform::ui::qt::QtBackend backend;
  QtDesktop desktop;
  app::StartOptions options;
  options.folder = std::filesystem::current_path().string();
  options.backend = &backend;
  options.desktop = &desktop;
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
