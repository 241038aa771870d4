#pragma once
// The reservation list's browse (ReservationsBrowse): the rows of the current tab over the
// period, as the tabs' rule reads them, in the list control of a window, with the list's
// columns and its locator (the number, or the arrival date on "Client facturation").

#include <functional>
#include <vector>

#include "data/tables.h"
#include "lists/reservation_list/reservation_tabs.h"
#include "lists/reservation_list_window/listed_rows.h"
#include "platform/ui/browse.h"

namespace lists {

using ReservationTabRows = ListedRows<reservation_list::ListedResa>;

namespace detail {
struct TabRowsHolder {
  ReservationTabRows rows;
};
}  // namespace detail

class ReservationsBrowse : private detail::TabRowsHolder, public platform::ui::BrowseList {
 public:
  // `tab` answers the current tab (1..14), `values` the period, today and GLOBAL_NUM_CLI.
  ReservationsBrowse(platform::ui::ProcedureWindow& owner, int control, data::Tables& t,
                     std::function<int()> tab, std::function<reservation_list::TabValues()> values);
  int chooseSortOrder() override;

 private:
  std::function<int()> tab_;
};

}  // namespace lists
