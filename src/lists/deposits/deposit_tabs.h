#pragma once
// The deposits list (LISTE_DES_ARRHES): its four tabs as data, the rows each shows, and the
// two commands that change only the reservation's deposit: "RECU" (the deposit received, with
// its payment row) and "NON RECU" (the receipt taken back). The deposit invoice and the delete
// of a reservation with its dependants are the invoicing rules' (lists/invoicing).

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "data/tables.h"
#include "platform/core/calendar.h"
#include "platform/core/decimal.h"

namespace lists::deposits {

using platform::core::DayNumber;

inline constexpr int kDepositTabCount = 4;

struct DepositTab {
  int number;  // 1..4
  std::string_view caption;
  std::string_view filter;  // the list's filter, as the prints name it
};

extern const std::array<DepositTab, kDepositTabCount> kDepositTabs;
// The tab of that number; tab 1 for any other value.
const DepositTab& depositTab(int number);

// Whether the reservation shows on the tab; `since` is DATE_ARRHES_RECU (tab 3).
bool showsOn(int tab, const data::ResaRecord& r, DayNumber today, DayNumber since);

// A row of the list: its columns and the flags it carries unseen.
struct ListedDeposit {
  long long position = 0;
  uint32_t number = 0, room = 0;
  DayNumber booked = 0, arrival = 0, end = 0, deadline = 0;
  uint8_t received = 0, retained = 0;
  platform::tables::StringField<40> billingName{};
  platform::tables::DecimalField<5, 2> amount{};
};

// The rows of the tab, the newest reservation first, read through RESA (open).
std::vector<ListedDeposit> readDepositTab(data::Tables& t, int tab, DayNumber today, DayNumber since);
void putListed(const ListedDeposit& row, data::ResaRecord& r);

// The opening date of tab 3: 31 days before today.
inline DayNumber openingSince(DayNumber today) { return today - 31; }

struct DepositAnswer {
  bool done = false;    // the change is stored
  std::string message;  // what the window shows (empty: nothing)
};

// "RECU" with the amount and payment mode chosen (GLOBAL_MONTANT_REGL, GLOBAL_MODE_REGL): the
// deposit received, a reserved stay confirmed, the amount and the mode stored and, when the
// mode exists, the deposit's payment row added; one framed change over RESA and PRE_REGL.
// Nothing is done when the reservation asks no deposit or it is already received. Tables RESA,
// MODEREGL, PRE_REGL and PRE_REGL2 open; the reservation stays in RESA's buffer.
DepositAnswer receiveDeposit(data::Tables& t, uint32_t resa, const platform::core::Decimal& amount,
                             uint8_t mode);

// Whether "RECU" acts on the reservation (a deposit asked, not yet received).
bool canReceive(const data::ResaRecord& r);

// "NON RECU": both deposit flags cleared, nothing else. Table RESA open.
DepositAnswer takeBackDeposit(data::Tables& t, uint32_t resa);

}  // namespace lists::deposits
