// The occupancy forecast's rebuild and its sheet IMPRIME_STATISTIQUES_PREVISION.

#include "lists/forecast_window/forecast_window.h"

#include "data/opened_tables.h"
#include "data/tables.h"
#include "lists/ledger_window/memory_rows.h"
#include "platform/report/report.h"

namespace lists {

using namespace platform::ui;
namespace rp = platform::report;

namespace {

// Millimetres on a 297 by 210 page: the table is 20 + 12 × 21 = 272 wide, so from the left margin
// of 10 it ends at 282. Wider columns must still fit the page.
constexpr double kDayW = 20, kMonthW = 21, kLineH = 4.2;

// Left edge of month column k, counted from 0; monthX(12) is the table's right edge.
double monthX(int k) { return kDayW + k * kMonthW; }

// Lays out the sheet: the header carries the date and month titles, the detail one day's row, and
// the totals band four lines under the same columns. Fields refer to their values by name, and
// those names must match the ones bound in ImprimeStatistiquesPrevision's constructor.
rp::ReportLayout forecastLayout() {
  rp::ReportLayout l;
  l.pageWidth = 297;
  l.pageHeight = 210;
  l.left = 10;
  l.headerTop = 10;
  l.font = Font{"Arial", 8, 0, false, kDefaultColor};
  const Font title{"Arial", 12, 700, false, kDefaultColor};
  const Font bold{"Arial", 8, 700, false, kDefaultColor};
  const double width = monthX(12);
  l.header.height = 18;
  auto& h = l.header.fields;
  h.push_back(rp::label(0, 0, 110, "Prévision d'occupation des chambres du :").withFont(title));
  h.push_back(rp::value(112, 0, 40, "LOCAL_DATE", "d6").withFont(title));
  h.push_back(rp::frame(0, 11, width, 6, 0xE0E0E0));
  h.push_back(rp::label(1, 12, kDayW - 2, "Journée").withFont(bold));
  l.detail.height = kLineH;
  auto& d = l.detail.fields;
  d.push_back(rp::value(1, 0.5, kDayW - 2, "PRV:JOUR", "s2"));
  const char* labels[] = {"Total :", "To % :", "T n-1 :", "T% n-1 :"};
  const char* uses[] = {"TOTAL", "TO", "TN", "TON"};
  const char* pictures[] = {"n5", "n6.2", "n5", "n6.2"};
  l.totals.height = 4 * kLineH + 2;
  auto& t = l.totals.fields;
  t.push_back(rp::hline(0, 0.5, width, 0.4));
  for (int i = 0; i < 4; ++i)
    t.push_back(rp::label(1, 1.5 + i * kLineH, kDayW + 4, labels[i]).withFont(bold));
  // One loop gives header, detail and totals the same x, so the columns stay aligned. Names count
  // from 1: column 0 takes TITRE_M1, PRV:M1 and TOTAL1 to TON1.
  for (int k = 0; k < 12; ++k) {
    const double x = monthX(k);
    const std::string n = std::to_string(k + 1);
    h.push_back(rp::vline(x, 11, 6));
    h.push_back(rp::value(x + 0.5, 12, kMonthW - 1, "TITRE_M" + n, "s10").withFont(bold));
    d.push_back(rp::vline(x, 0, kLineH));
    d.push_back(rp::value(x + 0.5, 0.5, kMonthW - 1.5, "PRV:M" + n, "n3b").right());
    for (int i = 0; i < 4; ++i)
      t.push_back(rp::value(x + 0.5, 1.5 + i * kLineH, kMonthW - 1.5, uses[i] + n, pictures[i]).right());
  }
  // Closes the grid: the loop draws only the left edge of each month column.
  d.push_back(rp::vline(0, 0, kLineH));
  d.push_back(rp::vline(width, 0, kLineH));
  d.push_back(rp::hline(0, kLineH, width));
  h.push_back(rp::vline(0, 11, 6));
  h.push_back(rp::vline(width, 11, 6));
  l.footer.height = 8;
  l.footer.fields.push_back(rp::pageNumber(width - 30, 0, 30).right());
  // The body runs from 29 to 192, so it is 163 high; 31 rows of 4.2 take 130.2 and the totals
  // 18.8, which together fit on one page.
  l.bodyTop = l.headerTop + l.header.height + 1;
  l.footerTop = l.pageHeight - 10 - l.footer.height;
  l.bodyHeight = l.footerTop - l.bodyTop;
  return l;
}

// Prints the forecast held in the context's `last`, not the PREVISION rows, so it needs no open
// table. The constructor binds the names to members, and init() fills them before the base starts
// the report.
class ImprimeStatistiquesPrevision : public rp::Report {
 public:
  explicit ImprimeStatistiquesPrevision(ForecastContext& c)
      : Report(c.lists.app, "IMPRIME_STATISTIQUES_PREVISION", forecastLayout(), c.lists.app.viewer),
        c_(c),
        rows_(buf_, [this] { return rows(); }) {
    window().names().bindRecord("PRV", buf_);
    bindLocal("LOCAL_DATE", date_);
    for (size_t k = 0; k < 12; ++k) {
      const std::string n = std::to_string(k + 1);
      bindLocal("TITRE_M" + n, titles_[k]);
      bindLocal("TOTAL" + n, total_[k]);
      bindLocal("TO" + n, to_[k]);
      bindLocal("TN" + n, tn_[k]);
      bindLocal("TON" + n, ton_[k]);
    }
  }

  Level init() override {
    const auto& f = c_.last;
    const auto titles = forecast::monthTitles(f);
    date_ = f.today;  // the day the forecast was built from
    for (size_t k = 0; k < 12; ++k) {
      titles_[k] = titles[k];
      total_[k] = f.total[k];
      to_[k] = f.to[k];
      tn_[k] = f.tn[k];
      ton_[k] = f.ton[k];
    }
    setView(rows_, -1);
    return Report::init();
  }

 private:
  // Builds the same 31 rows that writeForecast stores: row j is day j + 1, and cols pairs the
  // separate fields M1 to M12 with the columns of cells.
  std::vector<data::PrevisionRecord> rows() const {
    std::vector<data::PrevisionRecord> r(31);
    for (size_t j = 0; j < 31; ++j) {
      r[j].JOUR = std::to_string(j + 1);
      platform::tables::ULong* cols[12] = {&r[j].M1, &r[j].M2, &r[j].M3, &r[j].M4,  &r[j].M5,  &r[j].M6,
                                           &r[j].M7, &r[j].M8, &r[j].M9, &r[j].M10, &r[j].M11, &r[j].M12};
      for (size_t k = 0; k < 12; ++k) *cols[k] = c_.last.cells[j][k];
    }
    return r;
  }

  ForecastContext& c_;
  data::PrevisionRecord buf_{};
  MemoryRows<data::PrevisionRecord> rows_;
  platform::tables::Date date_{};
  platform::tables::StringField<10> titles_[12]{};
  platform::tables::ULong total_[12]{}, tn_[12]{};
  platform::tables::DecimalField<3, 2> to_[12]{}, ton_[12]{};
};

}  // namespace

// Rebuilds the forecast and, once it is stored, calls the report. False means that a message was
// shown and no report was started.
bool CALCUL_PREVISION(ForecastContext& c) {
  hotel::Context& ctx = c.lists.app;
  auto& t = c.lists.tables;
  forecast::ForecastResult r;
  {
    data::OpenedTables opened;
    opened.open(c.lists.managers, {&t.CHAMBRES, &t.RESA2, &t.PREVISION});
    if (!opened.failures.empty()) {
      // Copied before close(), so that the message does not depend on the list of failures; only
      // the first one is shown.
      const auto f = opened.failures.front();
      opened.close();
      ctx.message("Le fichier " + f.file + " ne peut pas être ouvert.|" + f.error, "Erreur",
                  MessageIcon::Exclamation);
      return false;
    }
    r = forecast::CALCUL_PREVISION(t, ctx.today());
  }
  if (!r.ok) {
    ctx.message(r.message, "Prévisions", MessageIcon::Exclamation);
    return false;
  }
  // Set before the call, because the report reads it, and only after a successful write: a failed
  // rebuild leaves the earlier forecast there.
  c.last = r.forecast;
  ctx.call("IMPRIME_STATISTIQUES_PREVISION");
  return true;
}

rp::Document IMPRIME_STATISTIQUES_PREVISION(ForecastContext& c) {
  ImprimeStatistiquesPrevision r(c);
  r.run();
  return r.document();
}

// CALCUL_PREVISION starts the report by name, so the two definitions belong together. Both lambdas
// keep c by reference, so c must outlive them.
void defineForecastProcedures(ForecastContext& c) {
  c.lists.app.define("CALCUL_PREVISION", [&c] { CALCUL_PREVISION(c); });
  c.lists.app.define("IMPRIME_STATISTIQUES_PREVISION", [&c] { IMPRIME_STATISTIQUES_PREVISION(c); });
}

}  // namespace lists
