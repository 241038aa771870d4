/*
 * Draws documents with QPainter on a PDF file, a printer or the print preview. Each output first
 * gets its page layout from the document's size, then the same painting code goes through the
 * pages. That order matters, because the painter opens the first page with the settings in force
 * at that moment. Item positions are scaled from millimetres to device dots, so one document fits
 * any resolution.
 */
#include "platform/report/qt/qt_report.h"

#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QDir>
#include <QRegularExpression>

#include "platform/ui/qt/qt_pictures.h"

namespace platform::report::qt {

namespace {

QColor qcolor(Color c) { return QColor(ui::red(c), ui::green(c), ui::blue(c)); }

// QPageSize takes the portrait form and the orientation turns it: a page of 297 x 210 is passed as
// 210 x 297 with Landscape. Margins are zero because item positions count from the corner of the
// sheet.
QPageLayout layoutOf(const Document& doc) {
  QPageSize size(QSizeF(doc.width, doc.height), QPageSize::Millimeter);
  auto orientation = doc.width > doc.height ? QPageLayout::Landscape : QPageLayout::Portrait;
  if (orientation == QPageLayout::Landscape)
    size = QPageSize(QSizeF(doc.height, doc.width), QPageSize::Millimeter);
  return QPageLayout(size, orientation, QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
}

// Draws every page on a device already set up for the document's pages.
void paintAll(const Document& doc, QPagedPaintDevice& device) {
  QPainter p(&device);
  // At 600 dots per inch this is about 23.6 dots per millimetre. The horizontal value serves both
  // directions.
  double dotsPerMm = device.logicalDpiX() / 25.4;
  for (size_t i = 0; i < doc.pages.size(); ++i) {
    // The painter has already opened the first page; a call for it too would leave a blank sheet
    // in front.
    if (i > 0) device.newPage();
    paintPage(doc, static_cast<int>(i), p, dotsPerMm);
  }
}

}  // namespace

void paintPage(const Document& doc, int page, QPainter& p, double k) {
  static ui::qt::Pictures pictures;
  const Page& pg = doc.pages[static_cast<size_t>(page)];
  for (const Item& it : pg.items) {
    QRectF r(it.x * k, it.y * k, it.w * k, it.h * k);
    switch (it.kind) {
      case Item::Kind::Text: {
        QFont f(ui::qt::fontFamily(it.font.face.empty() ? doc.font.face : it.font.face));
        // The size falls back from the item to the document, then to 10. It is in points, which Qt
        // scales to the device itself, so k is not applied.
        f.setPointSizeF(it.font.size ? it.font.size : (doc.font.size ? doc.font.size : 10));
        f.setBold(it.font.bold());
        f.setItalic(it.font.italic);
        p.setFont(f);
        p.setPen(qcolor(it.font.color != ui::kDefaultColor ? it.font.color : it.color));
        // Text on a single line is centred in the item's height, while wrapped text starts at the
        // top and may run past the bottom, as clipping is off.
        int flags = Qt::TextDontClip | (it.wrap ? Qt::TextWordWrap | Qt::AlignTop : Qt::AlignVCenter);
        flags |= it.align == Align::Right    ? Qt::AlignRight
                 : it.align == Align::Center ? Qt::AlignHCenter
                                             : Qt::AlignLeft;
        // Without a width the text gets the rest of the page: x = 150 on a 210 mm page leaves 60
        // mm to align in.
        if (r.width() <= 0) r.setWidth((doc.width - it.x) * k);
        p.drawText(r, flags, QString::fromStdString(it.text));
        break;
      }
      case Item::Kind::Line:
        // The lower limit keeps a width of 0 from becoming Qt's cosmetic pen, one dot wide at any
        // resolution.
        p.setPen(QPen(qcolor(it.color), std::max(0.1, it.lineWidth) * k));
        p.drawLine(QPointF(it.x * k, it.y * k), QPointF((it.x + it.w) * k, (it.y + it.h) * k));
        break;
      case Item::Kind::Box:
        // The fill comes first so that it does not cover the inner half of the outline.
        if (it.fill != ui::kDefaultColor) p.fillRect(r, qcolor(it.fill));
        p.setPen(QPen(qcolor(it.color), std::max(0.1, it.lineWidth) * k));
        p.setBrush(Qt::NoBrush);
        p.drawRect(r);
        break;
      case Item::Kind::Image: {
        QPixmap pm = pictures.pixmap(it.text);  // a missing picture prints nothing
        if (!pm.isNull()) p.drawPixmap(r, pm, QRectF(pm.rect()));
        break;
      }
    }
  }
}

bool writePdf(const Document& doc, const std::string& path) {
  QPdfWriter pdf(QString::fromStdString(path));
  // Set before painting, since paintAll derives its scale from the device's resolution.
  pdf.setResolution(600);
  pdf.setTitle(QString::fromStdString(doc.title));
  pdf.setPageLayout(layoutOf(doc));
  if (doc.pages.empty()) return false;
  paintAll(doc, pdf);
  return true;
}

namespace {

// The document's name for the printer; without any printer installed, printing goes to a PDF
// file, proposed in the folder the program works in (the data folder), never the user's home.
void prepare(QPrinter& printer, const Document& doc) {
  printer.setPageLayout(layoutOf(doc));
  const QString name = QString::fromStdString(doc.title).simplified();
  printer.setDocName(name);
  if (QPrinterInfo::availablePrinters().isEmpty()) {
    QString file = name.isEmpty() ? QStringLiteral("document") : name;
    // Characters that Windows forbids in file names are replaced: "Stock 3/4" becomes "Stock
    // 3_4.pdf".
    file.replace(QRegularExpression(QStringLiteral("[/\\\\:*?\"<>|]")), QStringLiteral("_"));
    printer.setOutputFileName(QDir::current().filePath(file + ".pdf"));
  }
}

}  // namespace

bool QtPrinter::print(const Document& doc) {
  QPrinter printer(QPrinter::HighResolution);
  prepare(printer, doc);
  QPrintDialog dialog(&printer);
  // Counts as success, so that PreviewWindow does not report a failed print.
  if (dialog.exec() != QDialog::Accepted) return true;  // the user chose not to print
  paintAll(doc, printer);
  return printer.printerState() != QPrinter::Error;
}

void QtPreviewViewer::show(ui::Runtime&, const Document& doc) {
  QPrinter printer(QPrinter::HighResolution);
  prepare(printer, doc);
  QPrintPreviewDialog preview(&printer);
  preview.setWindowTitle(QString::fromStdString(doc.title));
  // The signal comes again whenever the preview needs its pages anew, for instance after a change
  // of paper. Capturing doc by reference works because exec() blocks until the dialog is closed.
  QObject::connect(&preview, &QPrintPreviewDialog::paintRequested, &preview,
                   [&doc](QPrinter* p) { paintAll(doc, *p); });
  preview.exec();
}

}  // namespace platform::report::qt
