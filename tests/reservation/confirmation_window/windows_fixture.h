#pragma once
// The confirmation tests' hotel with an application around it: the scripted window backend,
// the context with its globals, the print preview keeping every document, the settings file,
// and the card's confirmation host over the application.

#include <optional>
#include <string>
#include <vector>

#include "dialogs/mail_sender.h"
#include "platform/core/error_manager.h"
#include "platform/ini/ini_manager.h"
#include "platform/report/document.h"
#include "platform/ui/headless/headless.h"
#include "reservation/confirmation/confirmation_fixture.h"
#include "reservation/confirmation_window/confirmation_windows.h"

namespace confirmation_test {

// Keeps each document instead of showing it.
class KeepingViewer : public platform::report::Viewer {
 public:
  void show(platform::ui::Runtime&, const platform::report::Document& doc) override { shown.push_back(doc); }
  std::vector<platform::report::Document> shown;
};

// The card's host: the application's parts, the card's own controls noted.
class TestCard : public reservation::confirmation::CardConfirmation {
 public:
  using CardConfirmation::CardConfirmation;
  void typeRefused() override { calls.push_back("typeRefused"); }
  void stateConfirmed() override { calls.push_back("stateConfirmed"); }
  void onlyType(uint8_t t) override { calls.push_back("onlyType " + std::to_string(t)); }
  void enableArrival() override {}
  void warn(std::string_view text) override { calls.push_back("warn " + std::string(text)); }
  void refresh() override {}
  reservation::StayBalances balances() override { return {}; }
  void scrollChargesToEnd() override {}
  std::vector<std::string> calls;
};

class WindowsFixture : public ConfirmationFixture {
 public:
  WindowsFixture();
  ~WindowsFixture() override;

  // Letterhead and fonts in the stored settings record; client 500 with an address; a reserved
  // reservation 1024 for her in room 12.
  void letterHotel(const char* title = "Melle");
  // The only item of the page showing `text`, or none.
  std::optional<platform::report::Item> item(const platform::report::Document& doc, std::string_view text);
  // Every item of every page, one line each.
  static std::vector<std::string> items(const platform::report::Document& doc);

  platform::core::ErrorManager errors;
  platform::ui::headless::HeadlessBackend ui{&clock_};
  hotel::Context ctx{ui, errors, clock_};
  platform::ini::IniManager ini;
  KeepingViewer viewer;
  reservation::confirmation::WindowsContext wc{ctx, t, nullptr, ""};
  dialogs::MailWait wmail;
  dialogs::MailSender sender;
  TestCard card{wc, sender};
  reservation::confirmation::CardFields fields{"heloise.lefevre@example.fr", "Melle"};
};

}  // namespace confirmation_test
