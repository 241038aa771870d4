// hotel-play [--run PROCEDURE] [--data FOLDER] [--date dd/mm/yyyy] [--time hh:mm]
//            [--screen WIDTHxHEIGHT] [--set NAME=VALUE]... SCRIPT|-

#include <iostream>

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
  return hotelplay::play(o, std::cout, std::cerr);
}
