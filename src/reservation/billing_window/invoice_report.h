#pragma once
// The system's own invoice printer: the invoice sheet of a stay laid out as the A4 report
// "factureA4" or the half-page report "facture12A4", shown in the print preview first when the
// settings ask for it, else printed straight away.

#include <string>

#include "platform/report/document.h"
#include "platform/report/preview.h"
#include "reservation/billing/invoice_sheet.h"

namespace reservation::billing {

// "1 234,50": an amount as printed on the invoice.
std::string printedAmount(const Decimal& amount);

platform::report::Document invoiceDocument(const InvoiceSheet& sheet, const InvoiceForm& form);

// Prints the sheet: through the preview (from which the user prints) when the form asks for it,
// else on the printer. A printer that fails or is cancelled answers Failed.
PrintOutcome printInvoice(platform::ui::Runtime* rt, const InvoiceSheet& sheet, const InvoiceForm& form,
                          platform::report::Viewer* preview, platform::report::Printer* printer);

inline constexpr std::string_view kPrintFailed =
    "L'impression de la facture n'a pas pu se faire.|Vérifiez l'imprimante puis réimprimez la facture.";

}  // namespace reservation::billing
