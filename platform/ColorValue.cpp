/*
 * Unpacks and packs the three colour bytes of a stored decimal number; a colour's alpha is not
 * kept.
 */
#include "platform/ColorValue.h"

#include <QColor>
#include <QString>

namespace colorvalue {

std::optional<QColor> toColor(const QString& text) {
  bool ok = false;
  const qlonglong value = text.trimmed().toLongLong(&ok);
  if (!ok || value < 0 || value > 0xFFFFFF) return std::nullopt;
  // 65280 is 0xFF00: red 0, green 255, blue 0.
  return QColor(int(value & 0xFF), int((value >> 8) & 0xFF), int((value >> 16) & 0xFF));
}

QString toText(const QColor& color) {
  return QString::number(color.red() | (color.green() << 8) | (color.blue() << 16));
}

}  // namespace colorvalue
