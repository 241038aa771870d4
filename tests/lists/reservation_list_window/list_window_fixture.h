#pragma once
// A reservation list's hotel driven headless: the invoicing hotel of 15 June 2026 with the
// list's thirteen reservations, the window runtime on the same clock, the manager password
// "Chef", and the cards and client chooser as stubs that record what they were handed.

#include <string>
#include <vector>

#include "dialogs/dialog_fixture.h"
#include "lists/reservation_list/list_hotel.h"
#include "lists/reservation_list_window/list_windows.h"

namespace list_test {

struct ListWindowFixture {
  explicit ListWindowFixture(bool listStays = true) {
    if (listStays) addListStays(c.hotel);
    errors.initialize();
    ctx.passwords = &passwords;
    passwords.manager = "Chef";
    for (const char* card : {"FICHE_RESA", "FICHE_CAISSE"})
      ctx.define(card, [this, card] {
        calls.push_back(std::string(card) + " " + std::to_string(ctx.g.GLOBAL_NUM_RESA.v));
      });
    ctx.define("LISTE_CLIENTS", [this] {
      calls.emplace_back("LISTE_CLIENTS");
      ctx.g.GLOBAL_NUM_CLI = chosenClient;
    });
  }
  // The first column of the list's rows (the reservation numbers), without blanks.
  std::vector<std::string> numbers(platform::ui::Window& w, int list = 20) {
    std::vector<std::string> out;
    for (const auto& r : w.at(list).list->rows) out.emplace_back(platform::core::trim(r.cells[0].text));
    return out;
  }
  uint8_t state(uint32_t n) {
    auto& r = c.hotel.t().RESA2;
    r.clearBuffer();
    r.rec.NUM_RESA = n;
    return r.get(r.KeyNUM_RESA) ? r.rec.ETAT : 255;
  }

  invoicing_test::CaseHotel c;
  platform::core::ErrorManager errors;
  platform::ui::headless::HeadlessBackend ui{&c.clock};
  hotel::Context ctx{ui, errors, c.clock};
  dialogtest::MemoryPasswords passwords;
  lists::ListsContext lists{ctx, c.hotel.t(), nullptr};
  std::vector<std::string> calls;
  uint32_t chosenClient = 710;
};

}  // namespace list_test
