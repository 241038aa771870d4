/*
 * Supplies an in-memory password store and a fixture that joins it with a headless backend, a
 * fixed clock and an error manager through one hotel::Context, so that tests can preset the store
 * and count its calls.
 */
#pragma once
// A fresh application with the shared dialogs, driven by a script.

#include <string>

#include "dialogs/context.h"
#include "dialogs/dialogs.h"
#include "platform/core/calendar.h"
#include "platform/core/error_manager.h"
#include "platform/core/text.h"
#include "platform/ui/headless/headless.h"

namespace dialogtest {

// The settings record's passwords as the dialogs read them, kept in memory.
class MemoryPasswords : public hotel::PasswordStore {
 public:
  bool hasRecord = true;
  bool openFails = false;
  std::string general, manager;
  int opens = 0, closes = 0, reads = 0;

  bool open() override {
    ++opens;
    return !openFails;
  }
  void readFirst() override {
    ++reads;
    loaded = hasRecord;
  }
  // Until readFirst has found a record, the stored password counts as empty. Trailing spaces are
  // ignored on both sides; case is not.
  bool matches(hotel::Password which, std::string_view typed) const override {
    std::string_view stored =
        loaded ? (which == hotel::Password::General ? general : manager) : std::string_view();
    return platform::core::trimRight(stored) == platform::core::trimRight(typed);
  }
  void close() override { ++closes; }

 private:
  bool loaded = false;
};

// Members are built in declaration order: ctx takes ui, errors and clock, so it must stay below
// them.
struct DialogFixture {
  DialogFixture() {
    errors.initialize();
    ctx.passwords = &passwords;
  }
  platform::core::ErrorManager errors;
  platform::core::FixedClock clock{platform::core::dayNumber(2024, 5, 12), platform::core::timeValue(10, 0)};
  platform::ui::headless::HeadlessBackend ui{&clock};
  hotel::Context ctx{ui, errors, clock};
  MemoryPasswords passwords;
};

}  // namespace dialogtest
