/*
 * Holds the program's one set of control texts, made at first use.
 */
#include "platform/ControlTexts.h"

ControlTexts& controlTexts() {
  static ControlTexts texts;
  return texts;
}
