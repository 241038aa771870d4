// A second workstation for the two-process tests: on the folder given, it loads the settings
// record as a card does when it opens, says "ready", waits for a line on its input, then
// prepares the confirmation of its reservation the number of times asked.
//
//   confirmation_station FOLDER RESERVATION COUNT

#include <cstdio>
#include <iostream>
#include <string>

#include "data/settings_record.h"
#include "data/tables.h"
#include "platform/tables/file_registry.h"
#include "reservation/confirmation/confirmation.h"

namespace {

using namespace reservation::confirmation;

class QuietCard : public ConfirmationHost {
 public:
  bool confirm() override { return true; }
  void message(std::string_view, std::string_view) override {}
  void setClipboard(std::string_view) override {}
  void print(Letter, const LetterInputs&) override {}
  MailOutcome sendMail(const MailParts&) override { return {}; }
  void typeRefused() override {}
  void stateConfirmed() override {}
  void onlyType(uint8_t) override {}
  void enableArrival() override {}
  void warn(std::string_view text) override { std::cerr << text << "\n"; }
  void refresh() override {}
  reservation::StayBalances balances() override { return {}; }
  void scrollChargesToEnd() override {}
};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) return 2;
  const std::string folder = argv[1];
  platform::tables::FileRegistryOptions o;
  o.baseFolder = folder;
  o.kdfCost = 0;
  platform::tables::FileRegistry files(o);
  files.setOwnerPassword("pricing-tests");
  data::Tables t(files);
  t.setFileNames(data::buildFileNames(data::TableFolders{folder + "/", folder + "/", folder + "/"}, folder));
  for (platform::tables::Table* table : t.all())
    if (table->label() != "HOTEL2" && !table->open()) return 3;
  if (!data::loadSettings(t.HOTEL)) return 4;
  t.RESA.rec.NUM_RESA = static_cast<uint32_t>(std::stoul(argv[2]));
  if (!t.RESA.get(t.RESA.key("KeyNUM_RESA"))) return 5;
  std::cout << "ready" << std::endl;
  std::string go;
  std::getline(std::cin, go);
  QuietCard card;
  const int count = std::stoi(argv[3]);
  for (int i = 0; i < count; ++i) {
    t.RESA.rec.TYPE_CONFIRMATION = kLetter;
    if (!PREPARE_CONFIRMATION(t, card, CardFields{"", "Mr"})) return 6;
    reservation::EFFACE_PRESTATIONS_RESA(t);
  }
  for (platform::tables::Table* table : t.all()) table->close();
  return 0;
}
