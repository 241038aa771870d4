/*
 * Runs the application's queued jobs and named procedures, tracks open windows, and passes
 * messages to the backend. thread_ points at the state of the running job or, outside jobs, at
 * main_, so opened() and closed() work on the stack of whoever is running. The constructor
 * installs the clock and this object as message presenter, and the destructor clears both, so a
 * second runtime should start only after the first is gone. Error manager messages arrive in
 * present(), which shares message() with direct callers.
 */
#include "platform/ui/runtime.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "platform/tables/file_registry.h"
#include "platform/ui/window.h"

namespace platform::ui {

Runtime::Runtime(Backend& backend, core::ErrorManager& errors, const core::Clock& clock)
    : backend_(&backend), errors_(errors), clock_(clock) {
  main_.name = "main";
  core::setClock(&clock_);
  errors_.setPresenter(this);
}

Runtime::~Runtime() {
  errors_.setPresenter(nullptr);
  core::setClock(nullptr);
}

void Runtime::start(std::string name, std::function<void()> job) {
  jobs_.emplace_back(std::move(name), std::move(job));
}

void Runtime::runJobs() {
  // A job that waits for the user can get here again. The inner call returns at once, and the
  // outer loop picks up jobs queued meanwhile.
  if (runningJobs_) return;
  runningJobs_ = true;
  while (!jobs_.empty()) {
    // The job leaves the queue before it runs, since it may call start() and grow the queue
    // itself.
    auto job = std::move(jobs_.front());
    jobs_.pop_front();
    ThreadState state;
    state.name = job.first;
    ThreadState* saved = thread_;
    thread_ = &state;
    job.second();
    thread_ = saved;
  }
  runningJobs_ = false;
}

void Runtime::define(std::string name, std::function<void()> procedure) {
  procedures_[std::move(name)] = std::move(procedure);
}

bool Runtime::defined(std::string_view name) const { return procedures_.find(name) != procedures_.end(); }

bool Runtime::call(std::string_view name) {
  auto it = procedures_.find(name);
  if (it == procedures_.end()) {
#if defined(HOTEL_STRICT_PROCEDURES) && !defined(NDEBUG)
    std::fprintf(stderr, "hotel: la procédure « %.*s » est appelée mais n'existe pas.\n",
                 static_cast<int>(name.size()), name.data());
    std::abort();
#endif
    message("Cette fonction n'est pas disponible : " + std::string(name), {}, MessageIcon::Exclamation);
    return false;
  }
  auto fn = it->second;  // a copy: the procedure may redefine itself
  fn();
  return true;
}

void Runtime::opened(Window& w) { thread_->windows.push_back(&w); }

// Removes the window wherever it stands in the stack, so windows need not close in reverse order.
void Runtime::closed(Window& w) { std::erase(thread_->windows, &w); }

void Runtime::checkNothingHeldForWindow([[maybe_unused]] std::string_view window) {
#ifndef NDEBUG
  if (int held = tables::writeHoldsInProcess(); held > 0) {
    std::fprintf(stderr,
                 "hotel: « %.*s » s'ouvre alors que %d écriture(s) en attente, transaction(s) ou verrou(s) "
                 "de fichier restent ouverts : les autres postes attendraient l'utilisateur.\n",
                 static_cast<int>(window.size()), window.data(), held);
    std::abort();
  }
#endif
}

int Runtime::message(std::string text, std::string title, MessageIcon icon, std::vector<std::string> buttons,
                     int defaultButton) {
  checkNothingHeldForWindow(title.empty() ? std::string_view("message") : std::string_view(title));
  Message m;
  m.text = std::move(text);
  m.title = std::move(title);
  m.icon = icon;
  m.buttons = std::move(buttons);
  if (m.buttons.empty()) m.buttons = {"OK"};
  // Needs at least one button, hence the default above. With two buttons, 5 becomes 2 and 0
  // becomes 1.
  m.defaultButton = std::clamp(defaultButton, 1, static_cast<int>(m.buttons.size()));
  return backend_->message(m);
}

int Runtime::present(core::MessageLevel level, const std::string& title, const std::string& text) {
  using core::MessageLevel;
  switch (level) {
    // A box closed without a button answers 0, which counts as "Non" here.
    case MessageLevel::YesNo: return message(text, title, MessageIcon::Question, {"Oui", "Non"}) == 1 ? 1 : 0;
    case MessageLevel::Program: message(text, title, MessageIcon::Exclamation); return 1;
    case MessageLevel::Fatal: message(text, title, MessageIcon::Error); return 1;
    default: message(text, title, MessageIcon::Information); return 1;
  }
}

}  // namespace platform::ui
