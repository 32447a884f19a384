/*
 * Holds one replaceable callback for the whole program and forwards notices to it.
 */
#include "data/Bildirim.h"

#include <utility>

namespace bildirim {

namespace {
Gosterici& current() {
  static Gosterici g;
  return g;
}
}  // namespace

Gosterici setGosterici(Gosterici gosterici) { return std::exchange(current(), std::move(gosterici)); }

void goster(const QString& text, const QString& title, double seconds) {
  // An empty callback drops the notice; calling it would throw std::bad_function_call.
  if (const Gosterici& g = current()) g(text, title, seconds);
}

}  // namespace bildirim
