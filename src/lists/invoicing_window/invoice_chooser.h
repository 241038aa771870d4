#pragma once
// SELECTION_CLI_PRO: the choice of a professional client's invoice, opened by the professional
// transfer after its confirmation. It lists the invoices of GLOBAL_NUM_CLI (newest first) and
// answers in GLOBAL_CONFIRME (1 go on, 0 give up) and GLOBAL_NUM_FAC (0 a new invoice, else the
// invoice to add the stays to): "NOUVELLE FACTURE" 1/0, "AJOUTER A CETTE FACTURE" 1/the
// highlighted invoice (disabled when the client has none), "ANNULER" and every other way out
// 0/0. It writes nothing.
//
// WindowTransferHost is what the reservation list gives the transfer rule: CONFIRMER, this
// chooser, its own refresh, and the final message after a beep.

#include <functional>

#include "dialogs/context.h"
#include "lists/invoicing/transfer.h"

namespace data {
struct Tables;
}

namespace lists::invoicing {

void SELECTION_CLI_PRO(hotel::Context& ctx, data::Tables& t);

class WindowTransferHost : public TransferHost {
 public:
  WindowTransferHost(hotel::Context& ctx, data::Tables& t, std::function<void()> refreshList)
      : ctx_(ctx), t_(t), refresh_(std::move(refreshList)) {}
  bool confirm() override;
  bool chooseInvoice(uint32_t client, uint32_t& invoice) override;
  void refresh() override {
    if (refresh_) refresh_();
  }
  void finished(std::string_view text) override;

 private:
  hotel::Context& ctx_;
  data::Tables& t_;
  std::function<void()> refresh_;
};

}  // namespace lists::invoicing
