// A report rendered to PDF and shown in the Qt print preview.

#include "platform/report/qt/qt_report.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QImage>
#include <QPrintPreviewDialog>
#include <QRegularExpression>
#include <QTimer>
#include <filesystem>

#include "platform/ui/qt_test_app.h"
#include "report_fixture.h"

namespace reporttest {
namespace {

using namespace platform;

// The constructor body calls qtApp() so that a QApplication exists before a test touches a
// QPainter, a timer or a dialog; Qt widgets cannot be made without one.
struct Fixture : ReportFixture {
  Fixture() { uitest::qtApp(); }
  // The null viewer keeps the report from opening a preview, so the document comes back for the
  // test to render itself. It is returned by value, as the report ends with this call.
  report::Document run() {
    LinesReport r(rt, nullptr, rows, buf);
    r.run();
    return r.document();
  }
};

TEST(QtReport, WritesAPdfOfEveryPage) {
  Fixture f;
  report::Document doc = f.run();
  // 45 lines at 20 a page give pages of 20, 20 and 5.
  ASSERT_EQ(doc.pages.size(), 3u);
  auto path = std::filesystem::path(HOTEL_BINARY_DIR) / "test-output" / "report.pdf";
  std::filesystem::create_directories(path.parent_path());
  // Removes the file of an earlier run, which could otherwise satisfy the checks below.
  std::filesystem::remove(path);
  ASSERT_TRUE(report::qt::writePdf(doc, path.string()));
  QFile file(QString::fromStdString(path.string()));
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  QByteArray bytes = file.readAll();
  EXPECT_TRUE(bytes.startsWith("%PDF-"));
  // The class [^s] keeps the page tree node, /Type /Pages, out of the count of page objects.
  QRegularExpression page(R"(/Type\s*/Page[^s])");
  EXPECT_EQ(QString::fromLatin1(bytes).count(page), 3);
}

TEST(QtReport, PaintsTheBandsOnThePage) {
  Fixture f;
  report::Document doc = f.run();
  const double k = 4;  // dots per millimetre
  QImage img(static_cast<int>(doc.width * k), static_cast<int>(doc.height * k), QImage::Format_RGB32);
  // A new QImage holds undefined pixels, and inked() takes whatever is not pure white for ink.
  img.fill(Qt::white);
  QPainter p(&img);
  report::qt::paintPage(doc, 0, p, k);
  p.end();
  auto out = std::filesystem::path(HOTEL_BINARY_DIR) / "test-output";
  std::filesystem::create_directories(out);
  img.save(QString::fromStdString((out / "report-page1.png").string()));
  // Takes a rectangle in millimetres and stops at its first pixel that is not white. The rule of
  // the heading lies 12 mm down its band, at 15 + 12 = 27 mm, so 26.5 to 27.5 mm scans rows 106 to
  // 109 at 4 dots a millimetre.
  auto inked = [&](double x0, double y0, double x1, double y1) {
    for (int y = static_cast<int>(y0 * k); y < y1 * k; ++y)
      for (int x = static_cast<int>(x0 * k); x < x1 * k; ++x)
        if (img.pixel(x, y) != qRgb(255, 255, 255)) return true;
    return false;
  };
  EXPECT_TRUE(inked(15, 15, 80, 20));       // the heading
  EXPECT_TRUE(inked(15, 26.5, 195, 27.5));  // its rule
  EXPECT_TRUE(inked(15, 29, 40, 34));       // the first line
  EXPECT_TRUE(inked(160, 277, 195, 283));   // the page number
  EXPECT_FALSE(inked(15, 140, 195, 270));   // the body ends after 20 lines (29 + 100 mm)
}

TEST(QtReport, PreviewDialogShowsTheDocument) {
  Fixture f;
  report::Document doc = f.run();
  report::qt::QtPreviewViewer viewer;
  bool seen = false;
  // show() blocks in the dialog's own event loop, so the check is queued beforehand and runs
  // inside that loop. reject() then ends the loop and lets the test go on to read seen.
  QTimer::singleShot(100, [&] {
    auto* dlg = qobject_cast<QPrintPreviewDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(dlg, nullptr);
    seen = dlg->windowTitle() == "IMPRIME_TEST";
    dlg->reject();
  });
  viewer.show(f.rt, doc);
  EXPECT_TRUE(seen);
}

}  // namespace
}  // namespace reporttest
