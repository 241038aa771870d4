// The counter-sale card drawn by the Qt backend (offscreen): a sale of two articles, one of them
// an extra, and a payment, kept as a picture in the test output (build/.../test-output/counter_sale/).

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QWidget>
#include <filesystem>

#include "data/globals.h"
#include "platform/core/error_manager.h"
#include "platform/ui/qt/qt_backend.h"
#include "reservation/billing/payments.h"
#include "reservation/counter_sale/counter_sale.h"
#include "reservation/counter_sale_window/counter_sale_window.h"
#include "reservation/pricing/stay_fixture.h"

namespace {

using pricing_test::day;
using pricing_test::dec;

// QApplication keeps references to argc and argv, so they are static and outlive the call. The
// application is created once and never deleted.
QApplication& application() {
  static int argc = 1;
  static char name[] = "reservation_counter_sale_qt_test";
  static char* argv[] = {name, nullptr};
  // Must come before the constructor, which picks the platform; a value already set in the
  // environment wins.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  static QApplication* app = new QApplication(argc, argv);
  return *app;
}

class CounterSaleQt : public pricing_test::StayFixture {};

TEST_F(CounterSaleQt, ASaleWithItsLinesAndItsPayment) {
  application();
  hotel();
  setToday(day(2026, 6, 13));
  data::Globals g{};
  ASSERT_TRUE(reservation::counter_sale::createSale(t, g).added);
  chargeLine(201, 2, "16.00");
  chargeLine(201, 1, "8.00");
  // The buffer still holds the line just charged, so the 8.00 line becomes the extra.
  t.PRESTATIONS2.rec.EXTRA = 1;
  ASSERT_TRUE(t.PRESTATIONS2.put());
  reservation::billing::NewPayment payment;
  payment.mode.number = 1;
  payment.mode.designation = "ESPECES";
  payment.amount = dec("10.00");
  ASSERT_TRUE(reservation::billing::AJOUTE_REGLEMENT(t, payment));

  platform::core::ErrorManager errors;
  errors.initialize();
  platform::ui::qt::QtBackend qt;
  hotel::Context ctx(qt, errors, clock_);
  reservation::counter_sale_window::defineCounterSaleWindow(ctx, t);
  // Tells the card which sale to show, so it is set before the call.
  ctx.g.GLOBAL_NUM_RESA = t.RESA.rec.NUM_RESA;
  QImage shot;
  std::string solde;
  // Runs while the card waits for input. The first window with a widget is pictured, its balance
  // read while it is still open, then closed so that ctx.call() can return.
  qt.setWaitHook([&](platform::ui::Window& w) {
    QWidget* widget = qt.widget(w);
    if (!widget || !shot.isNull()) return;
    // Handling one event can post others, such as layout and then paint, so several passes run
    // before the grab.
    for (int i = 0; i < 20; ++i) QCoreApplication::processEvents();
    shot = widget->grab().toImage();
    solde = w.at(w.number("SOLDE")).text;
    w.input().closeBox();
  });
  ctx.call("FICHE_CAISSE");
  ASSERT_FALSE(shot.isNull());
  // 16.00 and 8.00 charged, less 10.00 paid, leaves 14.00.
  EXPECT_NE(solde.find("14.00"), std::string::npos) << solde;
  const auto dir = std::filesystem::path(HOTEL_BINARY_DIR) / "test-output" / "counter_sale";
  std::filesystem::create_directories(dir);
  EXPECT_TRUE(shot.save(QString::fromStdString((dir / "fiche_caisse.png").string())));
}

}  // namespace
