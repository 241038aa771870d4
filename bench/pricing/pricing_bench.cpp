// Generation and repricing of the charge lines of 10 000 stays in one run.
//
// A hotel of 100 rooms with a mix of stays (room only, packages per room and per person with
// their composition, a discount package, children of both bands, client tariffs, groups with
// rooming rows) is written to a temporary folder; then every stay gets its in-house lines
// (GENERE_PRESTATIONS_SEJOUR) and is repriced (RECALCUL_FORFAIT). The run reports the time per
// stay and per line and the table operations per line.
//
//   pricing_bench [stays] [folder]

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "data/tables.h"
#include "platform/core/clock.h"
#include "platform/tables/file_registry.h"
#include "reservation/pricing/charges.h"

namespace {

namespace fs = std::filesystem;
using platform::core::dayNumber;
using platform::core::Decimal;
using reservation::pricingCounters;

// Stands in for the card during both passes. One instance is shared by generation and repricing,
// so the warnings total printed by main covers the two together.
class QuietCard : public reservation::PricingHost {
 public:
  void warn(std::string_view) override { ++warnings; }
  void refresh() override {}
  reservation::StayBalances balances() override { return {}; }
  void scrollChargesToEnd() override {}
  int warnings = 0;
};

// The parse result is dereferenced without a test, so pass only literals that are known to parse
// as a decimal.
Decimal dec(const char* s) { return *Decimal::parse(s); }

// Writes the rows that the stays refer to by code or number. A room type, package or tariff client
// newly used in stays() needs its row here, and both must be written before the first timed pass.
void referenceData(data::Tables& t) {
  const char* types[] = {"DBL", "SGL", "SUI"};
  for (int i = 0; i < 3; ++i) {
    t.TYPE_CHAMBRE.clearBuffer();
    t.TYPE_CHAMBRE.rec.CODE = types[i];
    // DBL, SGL and SUI get articles 101, 102 and 103, the same codes written to ARTICLES and to
    // each package's lines below. Change them together.
    t.TYPE_CHAMBRE.rec.ARTICLE_FACTURATION = 101 + i;
    t.TYPE_CHAMBRE.stream();
    t.TYPE_CHAMBRE.add();
  }
  t.TYPE_CHAMBRE.flush();
  t.CHAMBRES.stream();
  for (uint32_t n = 1; n <= 100; ++n) {
    t.CHAMBRES.clearBuffer();
    t.CHAMBRES.rec.NUM_CHAMBRE = n;
    // Room 1 is SGL, room 2 SUI, room 3 DBL and so on. stays() derives the type from the room
    // number by the same modulo, so the two must stay in step.
    t.CHAMBRES.rec.TYPE_CHAMBRE = types[n % 3];
    t.CHAMBRES.add();
  }
  t.CHAMBRES.flush();
  t.ARTICLES.stream();
  for (int32_t code : {101, 102, 103, 201}) {
    t.ARTICLES.clearBuffer();
    auto& a = t.ARTICLES.rec;
    a.CODE = code;
    a.DESI = code == 201 ? "PETIT DEJEUNER" : "NUITEE";
    // Each price differs from the next, so the tariff applied shows in the amount: article 101
    // sells at 71, with tariffs 81, 91, 101 and 111.
    a.P_VENTE_TTC = Decimal(code == 201 ? 8 : code - 30);
    a.TARIF1_TTC = Decimal(code - 20);
    a.TARIF2_TTC = Decimal(code - 10);
    a.TARIF3_TTC = Decimal(code);
    a.TARIF4_TTC = Decimal(code + 10);
    t.ARTICLES.add();
  }
  t.ARTICLES.flush();
  struct Pack {
    const char* code;
    unsigned mode;
    const char* price;
  };
  // Each package has one price, written to all three season columns and for all three room
  // articles, so neither season nor room type changes a package amount.
  const Pack packs[] = {{"DP", 0, "90"}, {"PP", 1, "55"}, {"REM", 0, "-10"}};
  for (const Pack& p : packs) {
    t.FORFAIT.clearBuffer();
    t.FORFAIT.rec.CODE_FORFAIT = p.code;
    t.FORFAIT.rec.DESI_FORFAIT = p.code;
    t.FORFAIT.rec.FORFAIT_PERSO = static_cast<uint8_t>(p.mode);
    t.FORFAIT.add();
    for (uint32_t art : {101u, 102u, 103u}) {
      t.LG_FORFAIT.clearBuffer();
      t.LG_FORFAIT.rec.CODE_FORFAIT = p.code;
      t.LG_FORFAIT.rec.CODE_ART = art;
      t.LG_FORFAIT.rec.HORS_SAISON = dec(p.price);
      t.LG_FORFAIT.rec.SAISON1 = dec(p.price);
      t.LG_FORFAIT.rec.SAISON2 = dec(p.price);
      t.LG_FORFAIT.add();
    }
  }
  t.ARTCOMP.clearBuffer();
  t.ARTCOMP.rec.CODE_FORFAIT = "PP";
  t.ARTCOMP.rec.CODE_ART = 201;
  t.ARTCOMP.rec.DESIGNATION = "PETIT DEJEUNER";
  t.ARTCOMP.rec.PCENT = dec("8");
  t.ARTCOMP.add();
  for (int m : {1, 4, 7, 9}) {
    t.PERIODE.clearBuffer();
    t.PERIODE.rec.DATE_PERIODE = dayNumber(2026, m, 1);
    // The periods starting in January, April and July get tariff code 1 (1 % 3, 4 % 3, 7 % 3); the
    // one starting in September gets 0.
    t.PERIODE.rec.CODE_TARIF = static_cast<uint32_t>(m % 3);
    t.PERIODE.add();
  }
  // Client 2 is the one with a tariff of its own, 70 for article 101. Every fifth stay is put on
  // it; the others carry client 1, which gets no row here.
  t.CLIENTS.clearBuffer();
  t.CLIENTS.rec.NUM_CLI = 2;
  t.CLIENTS.rec.NOM_CLI = "AGENCE";
  t.CLIENTS.rec.TYPE_TARIF = "AGEN";
  t.CLIENTS.add();
  t.LG_TYPE_CLIENT.clearBuffer();
  t.LG_TYPE_CLIENT.rec.CODE_TYPE = "AGEN";
  t.LG_TYPE_CLIENT.rec.CODE_ART = 101;
  t.LG_TYPE_CLIENT.rec.MONTANT_ART = dec("70");
  t.LG_TYPE_CLIENT.add();
}

// Everything about a stay is derived from its number by modulo, with no random source, so the same
// count gives the same data on each run.
void stays(data::Tables& t, uint32_t count) {
  const char* packs[] = {"", "DP", "PP", "REM", "PP", ""};
  t.RESA.stream();
  t.ROOMING.stream();
  for (uint32_t n = 1; n <= count; ++n) {
    t.RESA.clearBuffer();
    auto& r = t.RESA.rec;
    r.NUM_RESA = n;
    r.NUM_CHAMBRE = 1 + n % 100;
    r.TYPE_CHAMBRE = (r.NUM_CHAMBRE % 3 == 0) ? "DBL" : (r.NUM_CHAMBRE % 3 == 1) ? "SGL" : "SUI";
    // Arrivals run from 1 January to 26 December 2026, then start over. Stay 10 arrives on 11
    // January for 2 nights and so ends on 13 January.
    r.DATE_DEBUT = dayNumber(2026, 1, 1) + static_cast<int32_t>(n % 360);
    r.NOMBRE_NUIT = 1 + n % 9;
    r.DATE_FIN = r.DATE_DEBUT + static_cast<int32_t>(r.NOMBRE_NUIT.v);
    r.NB_ADULTES = static_cast<uint8_t>(1 + n % 3);
    // Multiples of 12 have a child in both bands. Since children occur only on even numbers, they
    // meet the PP package or none, never DP or REM.
    r.NB_ENF_AGE1 = static_cast<uint8_t>(n % 4 == 0 ? 1 : 0);
    r.NB_ENF_AGE2 = static_cast<uint8_t>(n % 6 == 0 ? 1 : 0);
    r.NUM_CLIENT = n % 5 == 0 ? 2 : 1;
    r.CODE_FORFAIT = packs[n % 6];
    r.ETAT = 2;
    t.RESA.add();
    if (n % 10 == 0) {  // a group of two rooming rows
      for (uint32_t k = 1; k <= 2; ++k) {
        t.ROOMING.clearBuffer();
        t.ROOMING.rec.NUM_RESA = n;
        // The rows take the two rooms after the stay's own: stay 10 is in room 11 and its rows in
        // 12 and 13. The first row has package DP, the second none.
        t.ROOMING.rec.NUM_CHAMBRE = 1 + (n + k) % 100;
        t.ROOMING.rec.TYPE_CHAMBRE = "DBL";
        t.ROOMING.rec.NB_ADULTE = 2;
        t.ROOMING.rec.CODE_FORFAIT = k == 1 ? "DP" : "";
        t.ROOMING.add();
      }
    }
  }
  t.RESA.flush();
  t.ROOMING.flush();
}

struct Pass {
  double seconds = 0;
  reservation::PricingCounters ops;
};

// Runs the routine once per stay. The routine receives no stay number: it works on the record that
// get() has just left in t.RESA, so the fetch must come right before it and counts in the measured
// time. A number that is not found is skipped, though report() still divides by the full count.
template <class Routine>
Pass run(data::Tables& t, uint32_t count, Routine routine) {
  Pass p;
  pricingCounters() = {};
  // Set after the reset, because assigning an empty value also puts this switch back to its
  // default.
  pricingCounters().timed = true;
  const auto start = std::chrono::steady_clock::now();
  const int key = t.RESA.KeyNUM_RESA;
  for (uint32_t n = 1; n <= count; ++n) {
    t.RESA.rec.NUM_RESA = n;
    if (!t.RESA.get(key)) continue;
    routine();
  }
  p.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  p.ops = pricingCounters();
  return p;
}

// Both count and lines are divisors and must be above zero for the figures to mean anything. A
// pass of 2 s over 10000 stays and 40000 lines prints 200 us per stay and 50 us per line.
void report(const char* what, const Pass& p, uint32_t count, double lines) {
  const auto& o = p.ops;
  const double total = p.seconds * 1e9;
  std::printf("%-11s %7.3f s  %7.1f us/stay  %7.1f us/line\n", what, p.seconds, p.seconds * 1e6 / count,
              p.seconds * 1e6 / lines);
  std::printf(
      "            per line: %.2f fetches by key, %.2f walks, %.2f records read, %.2f writes,"
      " %.2f commits\n",
      static_cast<double>(o.gets) / lines, static_cast<double>(o.seeks) / lines,
      static_cast<double>(o.reads) / lines, static_cast<double>(o.writes) / lines,
      static_cast<double>(o.flushes) / lines);
  // The last share is what remains once the two measured times are taken off: of 2 s, with 0.5 s
  // in commits and 1.2 s in table operations, the shares are 25, 60 and 15 %.
  std::printf(
      "            time: %.1f %% in the commits, %.1f %% in the other table operations,"
      " %.1f %% in the rules and the fetch of the stay\n",
      100.0 * static_cast<double>(o.flushNanos) / total, 100.0 * static_cast<double>(o.tableNanos) / total,
      100.0 * (total - static_cast<double>(o.flushNanos + o.tableNanos)) / total);
}

}  // namespace

int main(int argc, char** argv) {
  const uint32_t count = argc > 1 ? static_cast<uint32_t>(std::strtoul(argv[1], nullptr, 10)) : 10000;
  const fs::path dir = argc > 2 ? fs::path(argv[2]) : fs::temp_directory_path() / "hotel-pricing-bench";
  // The folder is emptied here and deleted at the end, so a folder given on the command line must
  // hold nothing worth keeping.
  fs::remove_all(dir);
  fs::create_directories(dir);
  {
    platform::tables::FileRegistryOptions options;
    options.baseFolder = dir.string();
    options.kdfCost = 0;
    platform::tables::FileRegistry files(options);
    files.setOwnerPassword("pricing-bench");
    data::Tables t(files);
    data::TableFolders folders{dir.string() + "/", dir.string() + "/", dir.string() + "/"};
    t.setFileNames(data::buildFileNames(folders, dir.string()));
    for (platform::tables::Table* table : t.all()) {
      std::string_view label = table->label();
      // These three stay unopened; the child reductions are set directly in the HOTEL record in
      // memory below.
      if (label == "MAGASIN" || label == "HOTEL" || label == "HOTEL2") continue;
      if (!table->open()) {
        std::fprintf(stderr, "cannot open %s\n", std::string(label).c_str());
        return 1;
      }
    }
    t.HOTEL.rec.AGE1_REMISE = dec("50");
    t.HOTEL.rec.AGE2_REMISE = dec("30");
    // A fixed date in the middle of the stays' year keeps the run independent of the day it is
    // started. The clock is a local, so it is unset before this block ends.
    platform::core::FixedClock clock(dayNumber(2026, 6, 1), platform::core::timeValue(12, 0));
    platform::core::setClock(&clock);

    referenceData(t);
    stays(t, count);
    QuietCard card;
    Pass gen = run(t, count, [&] { reservation::GENERE_PRESTATIONS_SEJOUR(t, card); });
    // Counted between the passes, since generation is what creates the lines. The same number
    // divides the repricing figures, which are thus per generated line.
    const double lines = static_cast<double>(t.PRESTATIONS.records());
    Pass rep = run(t, count, [&] { reservation::RECALCUL_FORFAIT(t, card); });
    std::printf("%u stays, %.0f charge lines (%.2f per stay), %d warnings\n", count, lines, lines / count,
                card.warnings);
    report("generation", gen, count, lines);
    report("repricing", rep, count, lines);
    platform::core::setClock(nullptr);
    for (platform::tables::Table* table : t.all()) table->close();
  }
  // By now the block has ended and the tables and their registry are destroyed, so nothing of
  // theirs still uses the folder.
  fs::remove_all(dir);
  return 0;
}
