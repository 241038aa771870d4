#pragma once
// Invoices written into the commercial-management files (GENERE_FACTURE_GESTION): one FACTURES
// header, its LG_FACT lines and its REGLEMENTS payments, in the companion program's layout.
//
// Two steps. draftInvoice() computes the invoice from the stay's rows (its charge lines, its
// payments, the articles, packages and VAT rates, the settings): every amount of the header,
// the lines and the payment rows. GENERE_FACTURE_GESTION() numbers it and writes it, with the
// stay's reference, its VAT totals and the settings' reference counter, inside an InvoiceFrame:
// the invoice file's lock and one framed change over every file it touches, so that an invoice
// is stored whole or not at all and the lock is released only once the change is committed.
//
// Amounts are exact decimals; a value is rounded half away from zero to the places of the
// field it is stored into (8 for the amounts of the three files, 2 for FAC:MT_EURO,
// FAC:TOT_MARGE_PCENT and RES:TOT_TVA1..5); a division by zero gives 0.
//
// What the writer refuses (the invoice is then not written, and the answer says why): a
// charge line whose package is not in FORFAIT, a split package whose VAT code is not in TVA, a
// deposit article that is not in ARTICLES, an invoice to add to that no longer exists, a
// header that cannot be added for another reason than a taken number or reference, and any
// failed write. A charge line whose article is not in ARTICLES is left out, as it always was.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "data/gestion_tables.h"
#include "data/settings_record.h"
#include "data/stay_tables.h"
#include "platform/core/calendar.h"
#include "platform/core/decimal.h"
#include "platform/tables/table.h"
#include "platform/tables/transaction.h"

namespace data {
struct Tables;
}

namespace lists::invoicing {

using platform::core::DayNumber;
using platform::core::Decimal;
using platform::core::TimeValue;

enum class InvoiceKind : uint8_t {
  Individual,          // every charge line and payment of one billed stay
  ProfessionalBase,    // the lines and payments not marked extra, onto a new or given invoice
  ProfessionalExtras,  // the lines and payments marked extra, on an invoice of their own
  Deposit,             // one line of the deposit article and one payment of the amount
};

// The francs in one euro, for FAC:MT_EURO.
inline const Decimal kFrancsPerEuro = Decimal::fromScaled(655957, 5);

// What an invoice draft starts from.
struct DraftRequest {
  InvoiceKind kind = InvoiceKind::Individual;
  const data::ResaRecord* stay = nullptr;       // the stay as stored
  const data::HotelRecord* settings = nullptr;  // the settings record as stored
  const data::FacturesRecord* onto = nullptr;   // professional base: the invoice to extend
  uint32_t lastLine = 0;                        // its last line's LGF:NUM_ID
  Decimal deposit;                              // deposit kind: the amount invoiced
  // Professional base: the stay's payments marked extra go onto this invoice too (the stay
  // has no extra charge line, so no extras invoice takes them).
  bool extrasPaymentsHere = false;
  DayNumber today = 0;
  TimeValue now = 0;
};

// The invoice of one stay, computed and not yet numbered: the header holds every field but
// FAC:NUM_FAC and FAC:REF_FAC; the lines every field but LGF:NUM_FAC; the payment rows every
// field but REG:NUM_REG, REG:NUM_FAC and REG:LABEL_FAC.
struct InvoiceDraft {
  data::FacturesRecord header{};
  std::vector<data::LgFactRecord> lines;
  std::vector<data::ReglementsRecord> payments;
  std::string error;  // not empty: the invoice cannot be made, for this reason
  bool ok() const { return error.empty(); }
};

// Reads the stay's charge lines (PRESTATIONS), payments (PRE_REGL), their articles, packages
// and VAT rates through the tables' own buffers, and computes the invoice.
InvoiceDraft draftInvoice(data::Tables& t, const DraftRequest& request);

// The invoice file's lock and one framed change over the invoice files, the stay's file, the
// rooms and the settings. begin() asks for the lock of FACTURES with a wait of one second and
// asks again for as long as another station holds it (error 32; `waiting` is called each
// time); any other answer ends with the table error's text. commit() commits the change and
// only then releases the lock; the destructor rolls back what was not committed.
class InvoiceFrame {
 public:
  InvoiceFrame(data::Tables& t, platform::tables::Table& stayTable);
  ~InvoiceFrame();
  InvoiceFrame(const InvoiceFrame&) = delete;
  InvoiceFrame& operator=(const InvoiceFrame&) = delete;

  bool begin(const std::function<void()>& waiting, std::string& error);
  bool commit(std::string& error);
  void rollback();

 private:
  data::Tables& t_;
  platform::tables::Table& stay_;
  std::optional<platform::tables::Transaction> tx_;
  bool locked_ = false;
};

// What one written invoice answers.
struct InvoiceWritten {
  bool ok = false;
  int32_t number = 0;     // FAC:NUM_FAC
  std::string reference;  // FAC:REF_FAC
  std::string error;      // why nothing may be kept of it (the frame must then roll back)
};

// Writes one invoice for the stay current in `stay`'s buffer (read again inside the frame by
// the caller, with the caller's own changes already written), inside a begun InvoiceFrame.
// `invoice` is, for the professional base, the invoice to add the stay to (0: a new one).
// Keeps RES:REF_FACTURE, RES:TOT_TVA1..5 and HOT:NUM_BASE (read from the stored settings) in
// step with what it wrote. On failure the caller rolls the frame back.
InvoiceWritten GENERE_FACTURE_GESTION(data::Tables& t, platform::tables::TableOf<data::ResaRecord>& stay,
                                      InvoiceKind kind, int32_t invoice = 0, Decimal deposit = {},
                                      bool extrasPaymentsHere = false);

// "FAH" + the two last digits of the year + "-" + the counter.
std::string stayReference(DayNumber today, int32_t counter);

}  // namespace lists::invoicing
