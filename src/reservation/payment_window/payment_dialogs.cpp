/*
 * Asks how a payment is made, or which part of the bill it covers, and leaves the answer in global
 * fields that the caller reads once the window has closed. One dialog class serves both the base
 * and the extras payment, with different texts and control numbers. Opening it resets the mode and
 * loads the payment modes onto five buttons; pressing one takes the amount from the screen, stores
 * the mode and closes. The smaller dialog only records which of its two buttons was pressed.
 */
#include "reservation/payment_window/payment_dialogs.h"

#include <array>

#include "data/tables.h"
#include "reservation/billing/payments.h"

namespace reservation {

using namespace platform::ui;

namespace {

enum : int { kLabel = 1, kAmount = 2, kDebtor = 5, kIcon = 3, kText = 7, kBase = 4, kExtra = 6 };

// The controls of the five mode buttons ?R1..?R5.
constexpr std::array<int, 5> kModesBase{12, 13, 14, 15, 16};
// The same number stands for different buttons in the two windows: 13 is ?R2 in the base one and
// ?R1 here, while ?R5 is 10. A button must therefore be looked up through its own window's array.
constexpr std::array<int, 5> kModesExtra{13, 14, 15, 16, 10};

WindowDesc paymentWindow(bool extras) {
  WindowDesc d;
  d.caption = extras ? "Règlement EXTRA" : "Règlement";
  d.rect = {0, 0, 214, 98};
  d.background = "Fond5.gif";
  d.controls = {
      platform::ui::text(kLabel, {8, 10, 84, 10}, extras ? "Montant réglé EXTRA :" : "Montant réglé :"),
      entry(kAmount, {96, 8, 64, 12}, "GLOBAL_MONTANT_REGL", "n-13_.2"),
      button(kDebtor, {8, 28, 198, 16}, "Client Débiteur").withIcon("ANTREGL.ICO"),
  };
  const auto& numbers = extras ? kModesExtra : kModesBase;
  for (int i = 0; i < 5; ++i) {
    // Three buttons on the first row at x = 8, 75 and 142, then two on the second at 8 and 75.
    const Rect r = i < 3 ? Rect{8 + i * 67, 50, 64, 18} : Rect{8 + (i - 3) * 67, 72, 64, 18};
    d.controls.push_back(button(numbers[static_cast<size_t>(i)], r, "")
                             .withIcon("Fantome.ico")
                             .withName("?R" + std::to_string(i + 1)));
  }
  return d;
}

class PaymentDialog : public hotel::Procedure {
 public:
  PaymentDialog(hotel::Context& c, data::Tables& t, bool extras)
      : Procedure(c, extras ? "SELECTION_REGLEMENT_EXTRA" : "SELECTION_REGLEMENT", paymentWindow(extras)),
        t_(t),
        numbers_(extras ? kModesExtra : kModesBase) {}

  Level onWindowEvent(const Event& e) override {
    if (e.kind == EventKind::OpenWindow) {
      // Reset at opening, so a mode left from an earlier payment is not taken as the answer when
      // the window is closed without a choice.
      g.GLOBAL_MODE_REGL = 0;
      const auto modes = billing::firstPaymentModes(t_, 5);
      for (size_t i = 0; i < numbers_.size(); ++i) {
        Control* b = window().find(numbers_[i]);
        if (b == nullptr) continue;
        if (i < modes.size()) {
          b->text = modes[i].designation;
          // The button carries its mode number, which onAccepted() reads back; the position of a
          // button says nothing about the mode.
          b->userValue = modes[i].number;
          // The answer holds one byte: a mode numbered above 255 cannot be given, and must
          // never come back as the debtor account.
          b->disabled = !billing::answerableMode(modes[i].number);
          b->tooltip = b->disabled ? std::string(billing::kModeOutOfRange) : std::string();
        } else {
          // Fewer modes than buttons: with three modes, ?R4 and ?R5 stay blank and disabled.
          b->text.clear();
          b->disabled = true;
        }
      }
    }
    return Procedure::onWindowEvent(e);  // the standard open displays the fields
  }

  Level onAccepted(const Event& e) override {
    Level a = Procedure::onAccepted(e);
    if (a != Level::Continue) return a;
    if (e.control == kDebtor) {
      // When the fields cannot be taken, the window stays open and the mode is left as it was.
      if (!takeFields()) return Level::Continue;
      g.GLOBAL_MODE_REGL = 0;
      close();
      return Level::Continue;
    }
    for (int n : numbers_)
      if (e.control == n) {
        if (!takeFields()) return Level::Continue;
        const Control* b = window().find(n);
        // Checked again before the number is narrowed to one byte: 256 would become 0, which means
        // the debtor account, and 257 would become mode 1.
        if (b == nullptr || !billing::answerableMode(b->userValue)) {
          beep();
          return Level::Stop;
        }
        g.GLOBAL_MODE_REGL = static_cast<uint8_t>(b->userValue);
        close();
      }
    return Level::Continue;
  }

 private:
  data::Tables& t_;
  std::array<int, 5> numbers_;
};

WindowDesc partWindow() {
  WindowDesc d;
  d.rect = {0, 0, 170, 56};
  d.controls = {
      image(kIcon, {8, 8, 20, 20}, "C_clients.ico"),
      platform::ui::text(kText, {36, 12, 126, 10}, "Règler la facture..."),
      button(kBase, {20, 34, 62, 16}, "DE BASE").withIcon("FACLI.ICO"),
      button(kExtra, {88, 34, 62, 16}, "d'EXTRA").withIcon("Tagall.ico"),
  };
  return d;
}

class PartDialog : public hotel::Procedure {
 public:
  explicit PartDialog(hotel::Context& c) : Procedure(c, "CONFIRMER_REGLEMENT", partWindow()) {}

  Level onAccepted(const Event& e) override {
    Level a = Procedure::onAccepted(e);
    if (a != Level::Continue) return a;
    if (e.control == kBase || e.control == kExtra) {
      takeFields();
      // Written only on a press, so a caller that must recognise a closed window has to preset a
      // value other than 0 and 1.
      g.GLOBAL_CONFIRME = e.control == kBase ? 1 : 0;
      close();
    }
    return Level::Continue;
  }
};

}  // namespace

void SELECTION_REGLEMENT(hotel::Context& ctx, data::Tables& t) { PaymentDialog(ctx, t, false).run(); }
void SELECTION_REGLEMENT_EXTRA(hotel::Context& ctx, data::Tables& t) { PaymentDialog(ctx, t, true).run(); }
void CONFIRMER_REGLEMENT(hotel::Context& ctx) { PartDialog(ctx).run(); }

// The definitions keep references to `ctx` and `t`, so both must still exist whenever a dialog is
// started by name.
void definePaymentDialogs(hotel::Context& ctx, data::Tables& t) {
  ctx.define("SELECTION_REGLEMENT", [&ctx, &t] { SELECTION_REGLEMENT(ctx, t); });
  ctx.define("SELECTION_REGLEMENT_EXTRA", [&ctx, &t] { SELECTION_REGLEMENT_EXTRA(ctx, t); });
  ctx.define("CONFIRMER_REGLEMENT", [&ctx] { CONFIRMER_REGLEMENT(ctx); });
}

}  // namespace reservation
