// The choice of a professional client's invoice, driven headless: its answers for every way
// out, the list it shows, and the professional transfer walked once through it.

#include "lists/invoicing_window/invoice_chooser.h"

#include <gtest/gtest.h>

#include "dialogs/dialog_fixture.h"
#include "lists/invoicing/case_hotel.h"

namespace invoicing_test {
namespace {

using platform::ui::Window;

// Adds an invoice header alone, with no lines, payments or total, since the chooser's list shows
// nothing but the number, reference and date. A failed ASSERT_TRUE here leaves only this helper,
// so the calling test goes on and fails later on what it expects to find.
void invoice(data::Tables& t, int32_t number, const char* ref, int32_t client, DayNumber d) {
  t.FACTURES.clearBuffer();
  t.FACTURES.rec.NUM_FAC = number;
  t.FACTURES.rec.REF_FAC = ref;
  t.FACTURES.rec.REF_CLI = client;
  t.FACTURES.rec.DATE = d;
  ASSERT_TRUE(t.FACTURES.add());
}

// Flattens the list of control 2 into one string per row, in displayed order, so that a comparison
// checks content and sorting together. Cells are trimmed first, which keeps the column padding out
// of the expected texts.
std::vector<std::string> rows(Window& w) {
  std::vector<std::string> out;
  for (const auto& r : w.at(2).list->rows) {
    std::string s;
    for (const auto& c : r.cells) s += (s.empty() ? "" : " | ") + std::string(platform::core::trim(c.text));
    out.push_back(s);
  }
  return out;
}

TEST(InvoiceChooser, AnswersForEveryWayOut) {
  CaseHotel c;
  auto& t = c.hotel.t();
  invoice(t, 3, "FAH26-1", 700, day(2026, 6, 2));
  invoice(t, 5, "FAH26-2", 710, day(2026, 6, 3));
  invoice(t, 9, "FAH26-7", 700, day(2026, 6, 9));
  struct Way {
    const char* script;
    int confirmed;
    uint32_t invoice;
  };
  // The list opens on its first row: adding without choosing answers invoice 9, while "choose LIST
  // 2" moves to the second row, invoice 3. Every way that gives up must answer 0 and 0, even after
  // a row was chosen.
  const Way ways[] = {
      {"press \"NOUVELLE FACTURE\"", 1, 0},
      {"press \"AJOUTER A CETTE FACTURE\"", 1, 9},
      {"choose LIST 2\npress \"AJOUTER A CETTE FACTURE\"", 1, 3},
      {"choose LIST 2\npress ANNULER", 0, 0},
      {"choose LIST 2\nclose", 0, 0},
      {"key Esc", 0, 0},
  };
  for (const Way& way : ways) {
    SCOPED_TRACE(way.script);
    dialogtest::DialogFixture f;
    f.ctx.g.GLOBAL_NUM_CLI = 700;
    // The answers start from leftovers, 1 and 77, so a chooser that forgot to set them on one of
    // its ways out would fail the checks below.
    f.ctx.g.GLOBAL_CONFIRME = 1;
    f.ctx.g.GLOBAL_NUM_FAC = 77;
    f.ui.script("window SELECTION_CLI_PRO");
    // Runs while the window is open, before the way's own step. Invoice 5 belongs to client 710
    // and must not be listed for client 700, and the confirmation must already be back to 0 before
    // a button is pressed.
    f.ui.then([&](Window& w) {
      EXPECT_EQ(w.caption, "Sélection ");
      EXPECT_EQ(rows(w), (std::vector<std::string>{"9 | FAH26-7 | 09/06/2026", "3 | FAH26-1 | 02/06/2026"}));
      EXPECT_FALSE(w.at(6).disabled);
      EXPECT_EQ(w.at(6).icon, "PLUS.ICO");
      EXPECT_EQ(f.ctx.g.GLOBAL_CONFIRME, 0);
    });
    // All steps are queued before the call, because the window runs inside it; done() afterwards
    // tells whether each of them was used.
    f.ui.script(way.script);
    lists::invoicing::SELECTION_CLI_PRO(f.ctx, t);
    EXPECT_TRUE(f.ui.done());
    EXPECT_EQ(f.ctx.g.GLOBAL_CONFIRME, way.confirmed);
    EXPECT_EQ(f.ctx.g.GLOBAL_NUM_FAC, way.invoice);
    EXPECT_EQ(f.errors.currentProcedure(), "");
  }
}

TEST(InvoiceChooser, AClientWithoutInvoicesCanOnlyStartOne) {
  CaseHotel c;
  invoice(c.hotel.t(), 5, "FAH26-2", 710, day(2026, 6, 3));
  dialogtest::DialogFixture f;
  f.ctx.g.GLOBAL_NUM_CLI = 700;
  f.ui.then([&](Window& w) {
    EXPECT_TRUE(rows(w).empty());
    EXPECT_TRUE(w.at(6).disabled);
  });
  f.ui.script("press \"NOUVELLE FACTURE\"");
  lists::invoicing::SELECTION_CLI_PRO(f.ctx, c.hotel.t());
  EXPECT_EQ(f.ctx.g.GLOBAL_CONFIRME, 1);
  // A confirmation of 1 with invoice 0 is the answer for a new invoice; 0 alone would not tell it
  // from a cancelled choice.
  EXPECT_EQ(f.ctx.g.GLOBAL_NUM_FAC, 0u);
}

// The reservation list's professional transfer: its confirmation, the chooser adding the
// client's stays to invoice 9, and the final message after a beep.
TEST(InvoiceChooser, TheProfessionalTransferThroughTheWindows) {
  CaseHotel c;
  auto& h = c.hotel;
  auto& t = h.t();
  invoice(t, 3, "FAH26-1", 700, day(2026, 6, 2));
  invoice(t, 9, "FAH26-7", 700, day(2026, 6, 9));
  h.addStay({.number = 1,
             .client = 700,
             .name = "SOCIETE ALPHA",
             .end = day(2026, 6, 14),
             .charges = {{.article = 101, .qty = 1, .amount = "70"}}});
  h.addStay({.number = 2,
             .room = 14,
             .client = 700,
             .name = "SOCIETE ALPHA",
             .end = day(2026, 6, 14),
             .charges = {{.article = 101, .qty = 1, .amount = "80"}},
             .payments = {{.amount = "80"}}});
  dialogtest::DialogFixture f;
  int refreshes = 0;
  lists::invoicing::WindowTransferHost host(f.ctx, t, [&] { ++refreshes; });
  // The chooser is scripted once although two stays follow: its answer holds for the whole run.
  // The refresh count of 2 below comes from one refresh per transferred stay.
  f.ui.script(
      "window CONFIRMER\npress Continuer\n"
      "window SELECTION_CLI_PRO\npress \"AJOUTER A CETTE FACTURE\"\n"
      "message OK \"TRANSFERT EN GESTION TERMINE !\"");
  TransferRequest rq{.kind = TransferKind::Professional,
                     .first = day(2026, 6, 1),
                     .last = day(2026, 6, 30),
                     .listed = 2,
                     .client = 700};
  auto r = lists::invoicing::TRANSFERT_EN_GESTION(t, rq, host);
  EXPECT_TRUE(f.ui.done());
  EXPECT_EQ(r.transferred, 2);
  EXPECT_EQ(r.runInvoice, 9u);
  EXPECT_EQ(refreshes, 2);
  EXPECT_EQ(f.ctx.g.GLOBAL_NUM_CLI, 700u);
  auto books = h.invoices();
  ASSERT_EQ(books.size(), 5u);  // invoice 3; invoice 9 with two lines and one payment
  // The two stays bring 70 + 80 = 150.00 onto a header that was written without a total. The date
  // remains 9 June, not the stays' 14 June, and the gap after 700 is the client name the helper
  // left empty.
  EXPECT_EQ(books[1].substr(0, 50), "FAC 9 FAH26-7 cli 700  2026-06-09 ttc 150.00000000");
  EXPECT_EQ(h.stay(2).substr(0, 12), "ref FAH26-7 ");
}

}  // namespace
}  // namespace invoicing_test
