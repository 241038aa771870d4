#pragma once
// A hotel on disk for the invoicing tests, the station program of the two-process tests and
// the transfer benchmark: its folder with every table the invoice writer and the transfer
// use, the reference rows of the worked examples, builders for billed stays, and the invoices
// read back as text (every amount to 8 places).

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "data/tables.h"
#include "lists/invoicing/transfer.h"
#include "platform/core/calendar.h"
#include "platform/core/clock.h"
#include "platform/tables/file_registry.h"

namespace invoicing_test {

using platform::core::DayNumber;
using platform::core::Decimal;

inline DayNumber day(int y, int m, int d) { return platform::core::dayNumber(y, m, d); }
inline Decimal dec(const char* text) { return *Decimal::parse(text); }

class InvoicingHotel {
 public:
  // The hotel in `dir` (created when missing); `fresh` empties the folder first.
  InvoicingHotel(std::filesystem::path dir, bool fresh);
  ~InvoicingHotel();

  const std::filesystem::path& dir() const { return dir_; }
  data::Tables& t() { return *tables_; }
  platform::tables::FileRegistry& files() { return *files_; }

  // The reference rows: VAT codes 1 (5.50 %), 2 (19.60 %), 3 (10.00 %); articles 101 room
  // (code 3, bought 20), 201 breakfast (code 1, bought "2.5"), 301 bar (code 2), 900 deposit
  // (code 3); packages "DP" (one VAT code) and "PC" (split 0.75 on code 1, 0.25 on code 2);
  // clients 500 "MARTIN", 501 "DURAND" (individual), 700 "SOCIETE ALPHA", 710 "SOCIETE BETA"
  // (professional); rooms 12, 14, 15; payment modes 1 "ESPECES", 2 "CHEQUE"; settings with the
  // reference counter at 12.
  void reference();

  struct Charge {
    uint32_t article = 0;
    uint32_t qty = 1;
    const char* amount = "0";
    const char* package = "";
    uint8_t extra = 0;
    DayNumber ticketDay = 0;
    int32_t ticketTime = 0;
    uint8_t covers = 0;
    uint8_t ignore = 0;  // PRE:IGNORE: a copy of a line billed with a room change's first part
  };
  struct Payment {
    const char* amount = "0";
    int32_t mode = 1;
    const char* desi = "ESPECES";
    uint8_t extra = 0;
  };
  struct Stay {
    uint32_t number = 0;
    uint32_t room = 12;
    uint32_t client = 500;  // billing client
    uint32_t guest = 0;     // RES:NUM_CLIENT (0: the billing client)
    const char* name = "MARTIN";
    DayNumber end = 0;  // RES:DATE_FIN
    uint8_t state = 3;
    const char* due = "";           // RES:MT_DU; empty: the charges' total
    const char* reference = "";     // RES:REF_FACTURE
    const char* tourOperator = "";  // RES:CODE_SEJOUR_TO
    uint32_t principal = 0;
    std::vector<Charge> charges;
    std::vector<Payment> payments;
  };
  void addStay(const Stay& s);
  void setCounter(int32_t numBase);

  // Streams the writes of a large fill into one transaction per table.
  void beginBulk();
  void endBulk();

  // The invoices as text, in number order: the header's line, its lines, its payments.
  std::vector<std::string> invoices();
  // The stay as text: reference, VAT totals, transferred flag, state, its room's state.
  std::string stay(uint32_t number);
  int32_t counter();

  // `count` billed stays of client 500 without a room, numbered from 1, ending over June 2026
  // (stay n on the (n % 30 + 1)th), each with two charge lines and one payment.
  void billedMonth(int count);

  // The books checked after transfers: every transferred stay on exactly one invoice of its
  // reference, with its lines, its payments and its total; no other invoice, line or payment;
  // the invoice numbers 1..n without gap; the references unique; the reference counter moved
  // once per invoice made from it. `faults` lists what does not hold.
  struct Books {
    int stays = 0, transferred = 0, invoices = 0;
    std::vector<std::string> faults;
  };
  Books audit();

 private:
  std::filesystem::path dir_;
  std::unique_ptr<platform::tables::FileRegistry> files_;
  std::unique_ptr<data::Tables> tables_;
};

// A reservation list that answers the transfer's questions as told and records the rest.
class ScriptedList : public lists::invoicing::TransferHost {
 public:
  bool confirmAnswer = true;
  bool chooseAnswer = true;
  uint32_t chosenInvoice = 0;
  bool confirm() override {
    ++confirms;
    return confirmAnswer;
  }
  bool chooseInvoice(uint32_t client, uint32_t& invoice) override {
    askedClient = client;
    invoice = chosenInvoice;
    return chooseAnswer;
  }
  void refresh() override { ++refreshes; }
  void waitingForLock() override { ++waits; }
  void finished(std::string_view text) override { messages.emplace_back(text); }

  int confirms = 0, refreshes = 0, waits = 0;
  uint32_t askedClient = 0;
  std::vector<std::string> messages;
};

}  // namespace invoicing_test
