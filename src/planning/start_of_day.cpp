#include "planning/start_of_day.h"

#include <vector>

#include "data/tables.h"
#include "planning/grid_rules.h"
#include "platform/core/errors.h"

namespace planning {

int labelUnnamedRooms(data::Tables& t) {
  auto& cha = t.CHAMBRES;
  int labelled = 0;
  cha.setStart(-1);
  while (cha.next()) {
    if (!cha.rec.AFF_CHAMBRE.empty()) continue;
    cha.rec.AFF_CHAMBRE = std::to_string(cha.rec.NUM_CHAMBRE.v);
    cha.put();
    ++labelled;
  }
  return labelled;
}

int expireOptions(data::Tables& t, DayNumber today) {
  auto& res = t.RESA;
  static const int kKey = res.KeyDATE_OPTION;
  int cancelled = 0;
  res.stream();
  res.setStart(kKey);
  while (res.next()) {
    // The key holds the option dates in ascending order: the rest are today or later.
    if (res.rec.DATE_OPTION >= today) break;
    if (res.rec.ARRHES_RECU != 0) continue;
    res.rec.DATE_OPTION = 0;
    res.rec.ETAT = 4;
    res.put();
    ++cancelled;
  }
  res.flush();
  return cancelled;
}

namespace {

// One table's dated rows, read in stored order; `date` is the row's date field.
template <class Table, class Field>
void rollTable(Table& table, Field& date, int year,
               const std::function<void(const std::string&)>& onFailure) {
  // A failure is told once the stream is flushed: no write lock waits on the user.
  std::vector<std::string> failures;
  table.stream();
  table.setStart(-1);
  while (table.next()) {
    const DayNumber d = date;
    const DayNumber rolled = rollIntoYear(d, year);
    if (rolled == d || rolled == 0) continue;  // this year already, or no date
    date = rolled;
    if (!table.put() && onFailure) failures.push_back(platform::core::errorText());
  }
  table.flush();
  for (const std::string& failure : failures) onFailure(failure);
}

}  // namespace

void rollDatedRows(data::Tables& t, DayNumber today,
                   const std::function<void(const std::string&)>& periodFailure) {
  const int year = platform::core::civil(today).year;
  rollTable(t.FERIE, t.FERIE.rec.DATE, year, {});
  rollTable(t.FERME, t.FERME.rec.DATE, year, {});
  rollTable(t.PERIODE, t.PERIODE.rec.DATE_PERIODE, year, periodFailure);
}

int rowPictureCount(data::Tables& t, int rows) {
  auto& cha = t.CHAMBRES;
  static const int kKey = cha.KeyNUM_CHAMBRE;
  cha.setStart(kKey);
  if (!cha.next()) return 0;
  const long long lowest = cha.position();
  int count = 0;
  cha.setStart(-1);
  while (count < rows && cha.next())
    if (cha.position() >= lowest) ++count;
  return count;
}

}  // namespace planning
