#include "data/Hooks.h"

#include <utility>

WindowHooksScope::WindowHooksScope(WindowHooks hooks) : saved_(std::exchange(windowHooks, std::move(hooks))) {}

WindowHooksScope::~WindowHooksScope() { windowHooks = std::move(saved_); }

void notice(const QString& text, const QString& title, double seconds) {
  if (windowHooks.notice) windowHooks.notice(text, title, seconds);
}
