// The confirmation letters: one report of the reservation's filled text on the hotel's
// letterhead, in five members.

#include <filesystem>
#include <memory>
#include <vector>

#include "data/opened_tables.h"
#include "data/settings_record.h"
#include "data/table_managers.h"
#include "data/tables.h"
#include "platform/core/text.h"
#include "platform/tables/managers.h"
#include "platform/ui/table_rows.h"
#include "reservation/confirmation_window/confirmation_windows.h"
#include "reservation/confirmation_window/opened_tables.h"

namespace reservation::confirmation {

using namespace platform::report;
using platform::ui::Level;

namespace {

Font settingsFont(std::string_view face, uint8_t size) {
  return Font{std::string(platform::core::trim(face)), size, 0, false, platform::ui::kDefaultColor};
}

// A field given no font here carries a default-constructed Font, not one of the settings fonts.
Field sized(Field f, double h, Font font = {}) {
  f.h = h;
  f.font = std::move(font);
  return f;
}

// The installation's logo, looked for by its name in the folder (any letter case).
std::string logoFile(const std::string& folder) {
  // With the error code, a folder that cannot be opened gives no entries instead of an exception;
  // the path is then empty and the layout leaves the picture out.
  std::error_code ec;
  for (const auto& e : std::filesystem::directory_iterator(folder.empty() ? "." : folder, ec)) {
    const std::string name = e.path().filename().string();
    // The length is compared first, so that only names of eight characters are converted to
    // capitals; "Logo.bmp" matches, a folder of that name does not.
    if (name.size() == 8 && platform::core::upperFrench(name) == "LOGO.BMP" && e.is_regular_file(ec))
      return e.path().string();
  }
  return {};
}

// Prints one reservation by running over RESA limited to the number in GLOBAL_RESA_CONFIRMATION.
// init() saves the table states, opens the tables, reads the records and only then builds the
// layout; kill() undoes this, so the caller finds its tables as they were.
class ConfirmationReport : public Report {
 public:
  // The base class gets an empty layout because the real one needs the fonts of the settings
  // record, which init() has yet to read.
  ConfirmationReport(WindowsContext& c, Letter which)
      : Report(c.app, std::string(letterName(which)), ReportLayout{}, c.app.viewer),
        c_(c),
        which_(which),
        rows_(c.tables.RESA) {
    auto& t = c.tables;
    auto& n = window().names();
    // The layout names its fields as text, such as "CLI:NOM_CLI"; these bindings tie the prefixes
    // to the record buffers that init() fills.
    n.bindRecord("RES", t.RESA.rec);
    n.bindRecord("CLI", t.CLIENTS.rec);
    n.bindRecord("HOT", t.HOTEL.rec);
    n.bindRecord("MAG", t.MAGASIN.rec);
    n.bindRecord("CHA", t.CHAMBRES.rec);
    bindLocal("TITRE", TITRE);
  }

  Level init() override {
    // The states must be taken before the tables are opened and read below, since each read
    // overwrites a buffer the card may still be using.
    auto& t = c_.tables;
    // The card's records stay as the card holds them: the letter reads into the same buffers.
    for (platform::tables::Table* table : used()) saved_.emplace_back(table, table->saveState());
    opened_ = std::make_unique<OpenedTables>(c_, needed());
    // The establishment's record is the companion program's and is read when it can be, as the
    // card reads it: a missing file is no fault and the letter prints without it.
    establishment_.open(nullptr, {&t.MAGASIN});
    // When no establishment record can be read the buffer is emptied, so that values left from an
    // earlier read are not taken for it.
    if (!(t.MAGASIN.isOpen() && t.MAGASIN.setStart(-1) && t.MAGASIN.next())) t.MAGASIN.clearBuffer();
    data::loadSettings(t.HOTEL);
    // The lookup takes its key from the buffer, so the client number is put there first; the room
    // below is read the same way.
    t.CLIENTS.rec.NUM_CLI = static_cast<int32_t>(c_.app.g.GLOBAL_NUM_CLI.v);
    t.CLIENTS.get(t.CLIENTS.KeyNUM_CLI);
    t.CHAMBRES.rec.NUM_CHAMBRE = c_.app.g.GLOBAL_CHAMBRE_CONFIRMATION;
    t.CHAMBRES.get(t.CHAMBRES.KeyNUM_CHAMBRE);
    TITRE = letterCivility(t.CLIENTS.rec.TITRE.view());
    // This must follow loadSettings, as the fonts are copied out of HOTEL's buffer into the
    // layout.
    layout_ = confirmationLayout(which_, t.HOTEL.rec, logoFile(c_.folder));
    setView(rows_, t.RESA.KeyNUM_RESA);
    auto& n = window().names();
    // The range ties the key field to the global, which must therefore hold the reservation's
    // number before the report runs.
    setRange(*n.find("RES:NUM_RESA"), *n.find("GLOBAL_RESA_CONFIRMATION"));
    return Report::init();
  }

  void kill() override {
    // The report ends first, while its tables are still open; the saved states come back last,
    // after the closing.
    Report::kill();
    opened_.reset();
    establishment_.close();
    for (auto& [table, state] : saved_) table->restoreState(*state);
    saved_.clear();
  }

 private:
  // The tables whose buffers the letter reads into, and among them those it cannot print without.
  std::vector<platform::tables::Table*> used() {
    std::vector<platform::tables::Table*> all = needed();
    all.push_back(&c_.tables.MAGASIN);
    return all;
  }
  // MAGASIN is left out here and added by used(): its buffer is saved like the others, but its
  // opening is tried separately.
  std::vector<platform::tables::Table*> needed() {
    auto& t = c_.tables;
    return {&t.CLIENTS, &t.HOTEL, &t.RESA, &t.CHAMBRES};
  }

  WindowsContext& c_;
  Letter which_;
  platform::ui::TableRows rows_;
  platform::tables::StringField<20> TITRE{};
  std::unique_ptr<OpenedTables> opened_;
  data::OpenedTables establishment_;
  std::vector<std::pair<platform::tables::Table*, std::shared_ptr<platform::tables::TableState>>> saved_;
};

}  // namespace

// Two layouts serve the five members: the simple letter has its own, and the other four share the
// one with the client block. Without a logo the other fields keep their places.
ReportLayout confirmationLayout(Letter which, const data::HotelRecord& hot, const std::string& logo) {
  ReportLayout l;
  // An A4 page, so positions and sizes are in millimetres.
  l.pageWidth = 210, l.pageHeight = 297;
  l.left = 15, l.headerTop = 15;
  l.font = Font{"Arial", 10, 0, false, platform::ui::kDefaultColor};
  const Font general = settingsFont(hot.CONFIRM_GLOBAL_POLICE.view(), hot.CONFIRM_GLOBAL_TAILLE);
  const Font etab = settingsFont(hot.CONFIRM_ETAB_POLICE.view(), hot.CONFIRM_ETAB_TAILLE);
  const Font telfax = settingsFont(hot.CONFIRM_TELFAX_POLICE.view(), hot.CONFIRM_TELFAX_TAILLE);
  const Font lieu = settingsFont(hot.CONFIRM_LIEU_POLICE.view(), hot.CONFIRM_LIEU_TAILLE);

  if (which == Letter::IMPRIME_CONFIRMATION_SIMPLE) {
    // The bands must meet: the header starts at 15 and is 30 high, so the body starts at 45, and
    // 45 + 202 gives the footer's 247. A change to one height has to be carried into the others.
    l.bodyTop = 45, l.bodyHeight = 202;
    l.footerTop = 247;
    l.header.height = 30;
    if (!logo.empty()) l.header.fields.push_back(picture(0, 0, 47, 29, logo));
    l.header.fields.push_back(sized(value(51, 2, 124, "HOT:CONFIRM_ETABLISSEMENT"), 8, etab));
    l.header.fields.push_back(sized(value(51, 8, 38, "HOT:CONFIRM_LIEU"), 8, lieu));
    l.header.fields.push_back(sized(value(51, 13, 54, "HOT:CONFIRM_TEL"), 8, telfax));
    l.header.fields.push_back(sized(value(51, 18, 54, "HOT:CONFIRM_FAX"), 8, telfax));
    l.header.fields.push_back(sized(value(51, 24, 85, "HOT:CONFIRM_EMAIL"), 6));
    l.detail.height = 9;
    l.detail.fields.push_back(sized(value(2, 2, 175, "HOT:MEMO_RESA_RESULT"), 7, general).wrapped());
    return l;
  }

  // The same sums with the taller header: 15 + 48 = 63 and 63 + 184 = 247; the footer of 28 then
  // ends at 275, within the page's 297.
  l.bodyTop = 63, l.bodyHeight = 184;
  l.footerTop = 247;
  l.header.height = 48;
  auto& h = l.header.fields;
  if (!logo.empty()) h.push_back(picture(0, 0, 55, 45, logo));
  h.push_back(sized(value(58, 10, 38, "TITRE"), 4, general));
  h.push_back(sized(value(100, 10, 75, "CLI:NOM_CLI"), 4, general));
  h.push_back(sized(value(100, 17, 75, "CLI:ADRESSE"), 4, general));
  h.push_back(sized(value(100, 21, 75, "CLI:ADRESSE2"), 4, general));
  h.push_back(sized(value(100, 25, 19, "CLI:CP"), 4, general));
  h.push_back(sized(value(121, 25, 54, "CLI:VILLE"), 4, general));
  h.push_back(sized(label(100, 31, 13, "Tel : "), 4, general));
  h.push_back(sized(value(113, 31, 38, "CLI:TEL"), 4, general));
  h.push_back(sized(label(100, 35, 13, "Fax : "), 4, general));
  h.push_back(sized(value(113, 35, 38, "CLI:FAX"), 4, general));
  h.push_back(sized(label(100, 40, 13, "Email : "), 4, general));
  h.push_back(sized(value(113, 40, 63, "CLI:EMAIL"), 4, general));
  // The text runs on down the page when it is taller than its box.
  l.detail.height = 19;
  l.detail.fields.push_back(sized(value(2, 2, 175, "HOT:MEMO_RESA_RESULT"), 17, general).wrapped());
  l.footer.height = 28;
  auto& f = l.footer.fields;
  f.push_back(sized(value(2, 2, 175, "HOT:CONFIRM_ETABLISSEMENT"), 8, etab).centred());
  f.push_back(sized(value(2, 10, 54, "HOT:CONFIRM_TEL"), 8, telfax));
  f.push_back(sized(value(58, 10, 63, "HOT:CONFIRM_LIEU"), 8, lieu).centred());
  // Right-aligned to the same edge as the full-width line above: 123 + 54 = 177, as 2 + 175.
  f.push_back(sized(value(123, 10, 54, "HOT:CONFIRM_FAX"), 8, telfax).right());
  f.push_back(sized(value(2, 17, 85, "HOT:CONFIRM_INTERNET"), 6));
  f.push_back(sized(value(92, 17, 85, "HOT:CONFIRM_EMAIL"), 6).right());
  f.push_back(sized(value(19, 23, 142, "HOT:CONFIRM_SIRET"), 4).centred());
  f.push_back(
      sized(pageNumber(165, 23, 17, "Page "), 4, Font{"Arial", 8, 0, false, platform::ui::kDefaultColor}));
  return l;
}

void printConfirmationLetter(WindowsContext& c, Letter which) { ConfirmationReport(c, which).run(); }

void startConfirmationLetter(WindowsContext& c, Letter which, const LetterInputs& in) {
  // The inputs are captured by value because the job may run after the caller's `in` is gone; the
  // context is captured by reference and must outlive the job.
  auto set = [&c, in] {
    c.app.g.GLOBAL_RESA_CONFIRMATION = in.resa;
    c.app.g.GLOBAL_CHAMBRE_CONFIRMATION = in.room;
    c.app.g.GLOBAL_NUM_CLI = in.client;
  };
  set();
  // A fax form needs the globals set only once, since it is finished before this function returns.
  if (!runsOnItsOwnThread(which)) {
    printConfirmationLetter(c, which);
    return;
  }
  // The job sets the globals again just before it prints, as they may name another reservation by
  // the time it starts.
  c.app.start(std::string(letterName(which)), [&c, which, set] {
    set();
    printConfirmationLetter(c, which);
  });
}

}  // namespace reservation::confirmation
