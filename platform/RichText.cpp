#include "platform/RichText.h"

#include <QRegularExpression>
#include <QTextDocument>

namespace richtext {

bool isRtf(const QString& text) { return text.trimmed().startsWith(QLatin1String("{\\rtf")); }

// A first cut: RTF loses its formatting on the way in and out.
void read(const QString& stored, QTextDocument& doc) { doc.setPlainText(plainText(stored)); }

QString write(const QTextDocument& doc) {
  QString body = doc.toPlainText();
  body.replace(QLatin1Char('\\'), QLatin1String("\\\\"))
      .replace(QLatin1Char('{'), QLatin1String("\\{"))
      .replace(QLatin1Char('}'), QLatin1String("\\}"))
      .replace(QLatin1Char('\n'), QLatin1String("\\par\n"));
  return QStringLiteral("{\\rtf1\\ansi\\ansicpg1254\\deff0\n") + body + QStringLiteral("}");
}

QString plainText(const QString& stored) {
  if (!isRtf(stored)) return stored;
  QString s = stored;
  s.replace(QRegularExpression(QStringLiteral("\\\\par[d]?\\s?")), QStringLiteral("\n"));
  s.remove(QRegularExpression(QStringLiteral("\\\\[a-z]+-?\\d* ?")));
  s.remove(QLatin1Char('{')).remove(QLatin1Char('}'));
  return s.trimmed();
}

}  // namespace richtext
