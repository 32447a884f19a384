// Colours as the company databases store them: the decimal text of a Windows
// colour value, red in the low byte and blue in the high one ("255" is red,
// "16711680" blue). Windows keep the stored text and convert only where a
// QColor is shown or chosen.
#pragma once
#include <optional>

class QColor;
class QString;

namespace colorvalue {

// The colour of a stored text; nullopt for an empty text, one that is no
// whole number, or one outside 0..16777215 (the system colours).
std::optional<QColor> toColor(const QString& text);
// The text to store for a colour.
QString toText(const QColor& color);

}  // namespace colorvalue
