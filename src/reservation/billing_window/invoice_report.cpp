/*
 * Builds an invoice as pages of positioned text, lines and boxes, measured in millimetres, then
 * gives the finished document to a preview or a printer. The geometry picked from the form sets
 * margins, line height and font size, and each item goes to the last page, so what lands where
 * depends on the order of the calls. Header and column titles return the height at which drawing
 * goes on, and the invoice lines flow down from there until the footer space. The legal mentions
 * come last, once all pages exist.
 */
#include "reservation/billing_window/invoice_report.h"

#include <algorithm>

#include "platform/core/calendar.h"

namespace reservation::billing {
namespace {

using platform::report::Align;
using platform::report::Document;
using platform::report::Font;
using platform::report::Item;
using platform::report::Page;

// Where the parts of the invoice go (mm); the half page is the A4 layout at a smaller scale of
// its lines.
struct Geometry {
  // footerSpace is what the invoice lines leave free for the VAT table and totals: on A4 they stop
  // at 297 - 52 = 245 mm, on the half page at 148.5 - 30 = 118.5 mm.
  double width, height, left, right, lineHeight, footerSpace;
  int fontSize;
  bool half;
  bool halfPage() const { return half; }
};

Geometry geometryOf(const InvoiceForm& form) {
  if (form.halfPage) return {210, 148.5, 10, 200, 4.2, 30, 8, true};
  return {210, 297, 15, 195, 5.0, 52, 10, false};
}

// Keeps references to the document and the geometry, so both must outlive it. The constructor
// opens the first page, without which page() would have no last page to return.
class Layout {
 public:
  Layout(Document& doc, const Geometry& g) : doc_(doc), g_(g) { newPage(); }

  Page& page() { return doc_.pages.back(); }
  void newPage() { doc_.pages.emplace_back(); }

  // A size of 0 takes the geometry's font size. The item is one line high whatever the size, so a
  // caller using a larger font adds the extra spacing itself.
  void text(double x, double y, double w, std::string s, int size = 0, bool bold = false,
            Align align = Align::Left) {
    Item it;
    it.kind = Item::Kind::Text;
    it.x = x, it.y = y, it.w = w, it.h = g_.lineHeight;
    it.text = std::move(s);
    it.font =
        Font{"Arial", size != 0 ? size : g_.fontSize, bold ? 700 : 400, false, platform::ui::kDefaultColor};
    it.align = align;
    page().items.push_back(std::move(it));
  }
  void line(double x, double y, double w) {
    Item it;
    it.kind = Item::Kind::Line;
    it.x = x, it.y = y, it.w = w, it.h = 0;
    page().items.push_back(std::move(it));
  }
  void box(double x, double y, double w, double h) {
    Item it;
    it.kind = Item::Kind::Box;
    it.x = x, it.y = y, it.w = w, it.h = h;
    page().items.push_back(std::move(it));
  }

 private:
  Document& doc_;
  const Geometry& g_;
};

std::string day(DayNumber d) { return d == 0 ? std::string() : platform::core::formatDay(d); }

}  // namespace

std::string printedAmount(const Decimal& amount) {
  std::string digits = amount.abs().toString(2);
  const size_t dot = digits.find('.');
  std::string whole = digits.substr(0, dot);
  std::string out;
  for (size_t i = 0; i < whole.size(); ++i) {
    if (i > 0 && (whole.size() - i) % 3 == 0) out += ' ';
    out += whole[i];
  }
  out += ',' + digits.substr(dot + 1);
  return amount.sign() < 0 ? "-" + out : out;
}

Document invoiceDocument(const InvoiceSheet& s, const InvoiceForm& form) {
  const Geometry g = geometryOf(form);
  Document doc;
  doc.width = g.width;
  doc.height = g.height;
  doc.title = (s.situation ? "Situation " : "Facture ") + s.reference;
  Layout out(doc, g);
  const double L = g.left, W = g.right - g.left, lh = g.lineHeight;

  // Draws the hotel on the left and the addressee on the right, then the title and the stay below
  // the longer of the two. Returns the height where the column titles may start.
  auto header = [&](bool first) {
    double y = g.halfPage() ? 8 : 15;
    out.text(L, y, W / 2, s.hotel.empty() ? s.company : s.hotel, g.fontSize + 4, true);
    y += lh + 1.5;
    for (const std::string& l :
         {s.company != s.hotel ? s.company : std::string(), s.hotelAddress, s.hotelAddress2, s.hotelTown})
      if (!l.empty()) out.text(L, y, W / 2, l), y += lh;
    if (!s.phone.empty() || !s.fax.empty())
      out.text(L, y, W / 2, "Tél. " + s.phone + (s.fax.empty() ? "" : "   Fax " + s.fax)), y += lh;
    // The addressee, in the window of an envelope.
    double ay = g.halfPage() ? 8 : 45;
    const double ax = L + W * 0.55;
    std::string name = s.title.empty() ? s.addressee.name : s.title + " " + s.addressee.name;
    for (const std::string& l : {name, s.addressee.name2, s.addressee.line1, s.addressee.line2,
                                 (s.addressee.postcode + " " + s.addressee.town), s.addressee.country}) {
      // Postcode and town are joined by a blank, so with both missing the text is " " and not
      // empty; hence the search for a character other than a blank.
      if (l.find_first_not_of(' ') == std::string::npos) continue;
      // ay keeps its starting value until a line is printed, so the first line that is not blank
      // is the bold one, even when the name is missing.
      out.text(ax, ay, W * 0.45, l, 0, ay == (g.halfPage() ? 8 : 45));
      ay += lh;
    }
    double ty = std::max(y, ay) + (first ? 3 : 1);
    const std::string what =
        s.situation ? "SITUATION AU " + day(s.date)
                    : std::string(s.extras ? "FACTURE (EXTRAS) N° " : "FACTURE N° ") + s.reference;
    out.text(L, ty, W * 0.6, what, g.fontSize + 2, true);
    out.text(L + W * 0.6, ty, W * 0.4, "Date : " + day(s.date), 0, false, Align::Right);
    ty += lh + 1;
    std::string stay = "Chambre " + std::to_string(s.room) + "   du " + day(s.arrival) + " au " +
                       day(s.departure) + "   " + std::to_string(s.nights) +
                       (s.nights > 1 ? " nuits" : " nuit") + "   " + std::to_string(s.adults) +
                       (s.adults > 1 ? " adultes" : " adulte");
    if (s.children > 0)
      stay += "   " + std::to_string(s.children) + (s.children > 1 ? " enfants" : " enfant");
    out.text(L, ty, W, stay + "   Réservation n° " + std::to_string(s.reservation));
    if (s.client != 0) out.text(L, ty + lh, W, "Client n° " + std::to_string(s.client));
    // Two lines are counted even without a client number, so the table starts at the same distance
    // either way.
    return ty + 2 * lh + 1;
  };

  // Columns of the lines.
  const double cDate = L, cText = L + 24, cQty = L + W - 56, cAmount = L + W - 30;
  // On A4 the columns start at 15, 39, 139 and 165 mm; the amount, 30 wide, ends exactly on the
  // right margin at 195.
  auto columns = [&](double y) {
    out.line(L, y, W);
    out.text(cDate, y + 0.8, 22, "Date", 0, true);
    out.text(cText, y + 0.8, cQty - cText, "Désignation", 0, true);
    out.text(cQty, y + 0.8, 20, "Qté", 0, true, Align::Right);
    out.text(cAmount, y + 0.8, 30, "Montant TTC", 0, true, Align::Right);
    out.line(L, y + lh + 1.5, W);
    return y + lh + 2.5;
  };

  double y = columns(header(true));
  const double bottom = g.height - g.footerSpace;
  int pageNo = 1;
  for (const PrintLine& l : s.lines) {
    // Tested before a line is drawn, so a new page is opened only when a line is there to fill it.
    // The page note goes below bottom, in the footer space, and only on pages that continue.
    if (y + lh > bottom) {
      out.text(L, bottom + 1, W, "Page " + std::to_string(pageNo) + " ...", 0, false, Align::Right);
      out.newPage();
      ++pageNo;
      y = columns(header(false));
    }
    out.text(cDate, y, 22, day(l.date));
    out.text(cText, y, cQty - cText - 2, l.text);
    if (!l.payment) out.text(cQty, y, 20, std::to_string(l.qty), 0, false, Align::Right);
    out.text(cAmount, y, 30, printedAmount(l.amount), 0, false, Align::Right);
    y += lh;
  }
  out.line(L, y + 0.5, W);

  // VAT per code, then the totals.
  double fy = std::max(y + 2, bottom - (static_cast<double>(s.vat.size()) + 1) * lh - 2);
  // fy puts the table just above bottom, or right under the last line when the lines reach
  // further. The four extra rows leave room for the totals even without VAT codes. Example: a half
  // page filled to y = 118 with two codes gives fy = 120, and 120 + 6 * 4.2 = 145.2 exceeds 144.5,
  // so both tables move to a new page.
  if (fy + (static_cast<double>(s.vat.size()) + 4) * lh > g.height - 4) {
    out.newPage();
    fy = columns(header(false));
  }
  const double vx = L, vw = 92;
  out.text(vx, fy, 18, "Code TVA", 0, true);
  out.text(vx + 16, fy, 18, "Taux", 0, true, Align::Right);
  out.text(vx + 36, fy, 26, "Base HT", 0, true, Align::Right);
  out.text(vx + 64, fy, 26, "TVA", 0, true, Align::Right);
  double vy = fy + lh;
  for (const auto& v : s.vat) {
    out.text(vx, vy, 16, std::to_string(v.code));
    out.text(vx + 16, vy, 18, printedAmount(v.rate) + " %", 0, false, Align::Right);
    out.text(vx + 36, vy, 26, printedAmount(v.base), 0, false, Align::Right);
    out.text(vx + 64, vy, 26, printedAmount(v.vat), 0, false, Align::Right);
    vy += lh;
  }
  // Drawn after the rows because its height comes from vy, which grows with the number of codes.
  out.box(vx - 1, fy - 0.8, vw, vy - fy + 1.2);
  const double tx = L + W - 72, tw = 72;
  // A negative balance changes the label and loses its sign: -20 prints as "Avoir" 20,00.
  const std::pair<const char*, Decimal> totals[] = {{"Total TTC", s.due},
                                                    {"Total reçu", s.received},
                                                    {s.balance.sign() < 0 ? "Avoir" : "Reste dû",
                                                     s.balance.abs()}};
  double ty = fy;
  for (const auto& [name, amount] : totals) {
    // Compares the addresses of the labels, not their text; this works because the three literals
    // differ.
    const bool last = name == totals[2].first;
    out.text(tx, ty, tw - 32, name, 0, last);
    out.text(tx + tw - 30, ty, 30, printedAmount(amount), 0, last, Align::Right);
    ty += lh;
  }
  out.box(tx - 1, fy - 0.8, tw + 1, ty - fy + 1.2);

  // The establishment's legal mentions at the foot of every page.
  std::string legal;
  if (!s.company.empty()) legal += s.company;
  if (!s.siret.empty()) legal += (legal.empty() ? "" : " - ") + std::string("SIRET ") + s.siret;
  if (!s.ape.empty()) legal += " - APE " + s.ape;
  if (!s.rcs.empty()) legal += " - RCS " + s.rcs;
  if (!s.vatNumber.empty()) legal += " - TVA intracom. " + s.vatNumber;
  // Added straight to the pages, since Layout reaches only the last one, and after the totals,
  // which may still have opened a page.
  if (!legal.empty())
    for (Page& p : doc.pages) {
      Item it;
      it.kind = Item::Kind::Text;
      it.x = L, it.y = g.height - 8, it.w = W, it.h = lh;
      it.text = legal;
      it.font = Font{"Arial", g.fontSize - 2, 400, false, platform::ui::kDefaultColor};
      it.align = Align::Center;
      p.items.push_back(std::move(it));
    }
  return doc;
}

PrintOutcome printInvoice(platform::ui::Runtime* rt, const InvoiceSheet& sheet, const InvoiceForm& form,
                          platform::report::Viewer* preview, platform::report::Printer* printer) {
  const Document doc = invoiceDocument(sheet, form);
  // When the form asks for a preview but the viewer or the runtime is null, the invoice goes on to
  // the printer instead. Previewed means shown, not printed.
  if (form.preview && preview != nullptr && rt != nullptr) {
    preview->show(*rt, doc);
    return PrintOutcome::Previewed;
  }
  if (printer == nullptr || !printer->print(doc)) return PrintOutcome::Failed;
  return PrintOutcome::Printed;
}

}  // namespace reservation::billing
