// hotel-play [--run PROCEDURE] [--data FOLDER] [--date dd/mm/yyyy] [--time hh:mm]
//            [--screen WIDTHxHEIGHT] [--set NAME=VALUE]... SCRIPT|-

#include <iostream>

#include "app/application.h"
#include "platform/report/preview.h"
#include "play.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  hotelplay::Options o;
  std::string error;
  if (!hotelplay::parseArguments(args, o, error)) {
    std::cerr << "hotel-play: " << error << "\n"
              << "usage: hotel-play [--run PROCEDURE] [--data FOLDER] [--date dd/mm/yyyy] [--time hh:mm]\n"
              << "                  [--screen WIDTHxHEIGHT] [--set NAME=VALUE]... SCRIPT|-\n";
    return 2;
  }
  // The whole application, on the scripted backend, the fixed clock and a screen of the size
  // asked; the companion programs are only named, never started.
  hotelplay::setAppRunner([&](platform::ui::headless::HeadlessBackend& backend,
                              const platform::core::Clock& clock, const hotelplay::Options& opt) {
    platform::system::FixedDesktop desktop(opt.screenWidth, opt.screenHeight);
    app::StartOptions start;
    start.folder = opt.dataFolder;
    start.backend = &backend;
    start.desktop = &desktop;
    start.clock = &clock;
    // The invoices printed are written out as text with the rest of the run.
    platform::report::TextPrinter printer(&std::cout);
    start.printer = &printer;
    start.startProgram = [](const std::string& folder, const std::string& command) {
      std::cout << "programme lancé : " << command << " (dossier " << folder << ")\n";
    };
    app::Application application(start);
    if (!application.hasOwnerPassword()) {
      std::cerr << "hotel-play: le mot de passe propriétaire des tables n'est pas fourni "
                   "(HOTEL_OWNER_PASSWORD ou HOTEL_OWNER_PASSWORD_FILE)\n";
      return 2;
    }
    if (!opt.procedure.empty()) {
      // --run NAME for a procedure of the application: its program body around that procedure.
      if (!application.context().defined(opt.procedure)) {
        std::cerr << "hotel-play: no procedure " << opt.procedure << "\n";
        return 2;
      }
      int code = 0;
      application.runProcedure(
          [&](hotel::Context& ctx) { code = hotelplay::callProcedure(ctx, opt, std::cout, std::cerr); });
      return code;
    }
    return application.run();
  });
  return hotelplay::play(o, std::cout, std::cerr);
}
