#pragma once
// The printed invoice of a billed stay, as one value: the establishment, the addressee, the
// reference and date, the stay, the print lines, the VAT of each code with its rate and base,
// and the totals of the part. It is read from the tables and never written back: the part, the
// addressee of the extras and the persons of the rooming lines exist only in the sheet, so that
// a print changes nothing the other workstations share.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "reservation/billing/invoice.h"

namespace data {
struct Tables;
struct HotelRecord;
}  // namespace data

namespace reservation::billing {

struct Address {
  std::string name, name2, line1, line2, postcode, town, country;
};

struct InvoiceSheet {
  // The establishment (MAGASIN).
  std::string hotel, company, hotelAddress, hotelAddress2, hotelTown, phone, fax, siret, ape, rcs, vatNumber;
  // The addressee: the billing client for the base part, the principal client for the extras.
  uint32_t client = 0;
  std::string title;
  Address addressee;
  std::string reference;
  DayNumber date = 0;  // the day of the print
  uint32_t reservation = 0;
  bool extras = false;
  bool situation = false;  // what the stay owes so far, not an invoice
  // The stay.
  uint32_t room = 0;
  DayNumber arrival = 0, departure = 0;
  uint32_t nights = 0;
  unsigned adults = 0, children = 0;
  std::vector<PrintLine> lines;
  struct Vat {
    unsigned code = 0;
    Decimal rate, base, vat;  // base: the amount without tax
  };
  std::vector<Vat> vat;  // the codes that carry an amount, in code order
  Decimal due, received, balance;
};

struct SheetOptions {
  InvoicePart part = InvoicePart::Base;
  PrintOptions print;
  bool withRoomingPersons = true;  // the departure and the situation count the rooming lines' guests
  bool situation = false;
};

// The sheet of the reservation in RESA's buffer (its VAT, lines and totals of the part, computed
// as PREPARE_FACTURE does). The buffers of CLIENTS, MAGASIN and ROOMING2 are put back as they were.
InvoiceSheet invoiceSheet(data::Tables& t, const SheetOptions& options);

// Which invoice report the settings choose, and whether its preview comes first.
struct InvoiceForm {
  bool halfPage = false;  // "facture12A4" (HOT:IMPRESSION_FACTURE not 0), else "factureA4"
  bool preview = false;   // HOT:PREVIEW_FACTURE = 1
  std::string_view reportName() const { return halfPage ? "facture12A4" : "factureA4"; }
};
InvoiceForm invoiceForm(const data::HotelRecord& settings);

// What became of a print: printed, shown in the preview (from which the user prints), or failed
// (the printer failed or the print was cancelled).
enum class PrintOutcome : uint8_t { Printed, Previewed, Failed };

// MAG:NUM_RESA := the reservation in RESA's buffer, written alone over the establishment record
// as stored (the record of the last reservation printed on any workstation). Nothing when the
// table has no record; false when it could not be written.
bool noteReservationPrinted(data::Tables& t);

// The cash drawer opened through the cash-register program's command table, when the settings
// ask for it (HOT:T_CAISSE = 1): one row "OUVRE TIROIR" added to OCXCMD. False when the row
// could not be added (nothing is reported to the user).
bool COMMANDE_TIROIR(data::Tables& t);

}  // namespace reservation::billing
