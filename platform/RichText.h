// Rich text as the system stores it: RTF in a text column, so texts written
// before keep their formatting. read() turns a stored text into the
// QTextDocument the editor shows, write() turns the editor's document back
// into RTF, and plainText() gives what grids, memos and prints show.
// A text that is not RTF is plain text and stays so until an editor saves it.
#pragma once
#include <QString>

class QFont;
class QTextDocument;

namespace richtext {

// True when the text is RTF: it begins with "{\rtf" (leading blanks aside).
bool isRtf(const QString& text);

// Fills doc from a stored text: RTF is read with the formatting the editor
// offers (paragraphs, bold, italic, underline, font, size, alignment,
// bullets, indents, tabs); any other text goes in as plain text.
void read(const QString& stored, QTextDocument& doc);
// The same, with defaultFont as the document's font: a plain text shows in
// it, and RTF runs without a font or size of their own take its.
void read(const QString& stored, QTextDocument& doc, const QFont& defaultFont);

// The document as RTF: ANSI text in code page 1254, other characters as \uN.
QString write(const QTextDocument& doc);

// The characters of a stored text without its formatting, paragraphs on
// lines of their own; a text that is not RTF comes back unchanged.
QString plainText(const QString& stored);

}  // namespace richtext
