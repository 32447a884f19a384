// Turkish text rules shared by both database engines and the datasets:
// case mapping where i/İ and ı/I are pairs, case-insensitive comparison in
// Turkish alphabetical order (c < ç < d, ı < i, o < ö, s < ş, u < ü), and
// LIKE matching that folds case the same way.
#pragma once
#include <QString>

namespace turkish {

QString toUpper(const QString& text);
QString toLower(const QString& text);

// Case-insensitive, Turkish-ordered comparison: <0, 0 or >0.
int compare(const QString& a, const QString& b);
// The same on UTF-8 bytes, for the SQLite collation callback.
int compareUtf8(const char* a, int aLength, const char* b, int bLength);

bool equalsIgnoreCase(const QString& a, const QString& b);
bool startsWithIgnoreCase(const QString& text, const QString& prefix);

// SQL LIKE: '%' any run, '_' one character, case folded the Turkish way.
// With an escape character, the character after it is taken literally.
bool like(const QString& text, const QString& pattern, QChar escape = QChar());
// The same on UTF-8 bytes, for the SQLite like() function; escape is a code
// point, 0 for none.
bool likeUtf8(const char* text, int textLength, const char* pattern, int patternLength,
              char32_t escape = 0);

}  // namespace turkish
