/*
 * Reaches the windows through windowHooks: an unset notice hook drops its text, and without
 * DataModule1 there is no company connection to wait on, so messages run at once.
 */
#include "data/Hooks.h"

#include <utility>

#include "data/DataModule1.h"

WindowHooksScope::WindowHooksScope(WindowHooks hooks) : saved_(std::exchange(windowHooks, std::move(hooks))) {}

WindowHooksScope::~WindowHooksScope() { windowHooks = std::move(saved_); }

void notice(const QString& text, const QString& title, double seconds) {
  if (windowHooks.notice) windowHooks.notice(text, title, seconds);
}

namespace {

Connection* companyConnection() { return DataModule1 ? &DataModule1->ADOZNT : nullptr; }

}  // namespace

void afterCommit(std::function<void()> message) {
  if (Connection* c = companyConnection()) {
    c->whenTransactionEnds(std::move(message));
  } else {
    message();
  }
}

void afterSave(std::function<void()> message) {
  Connection* c = companyConnection();
  if (!c) {
    message();
    return;
  }
  // Copied before the call: argument order is unspecified, so a copy made beside the move could
  // come out empty.
  std::function<void()> copy = message;
  c->whenTransactionEnds(std::move(message), std::move(copy));
}
