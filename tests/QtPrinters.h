// Failure messages show Qt texts and values as text.
#pragma once
#include <QString>
#include <QVariant>
#include <ostream>

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
inline void PrintTo(const QVariant& v, std::ostream* os) {
  *os << v.typeName() << '(' << (v.isNull() ? std::string("NULL") : v.toString().toStdString()) << ')';
}
