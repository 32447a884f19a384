/*
 * Reads a whole file at once, decodes it as UTF-8 or else a Turkish code page, and cuts it into
 * lines.
 */
#include "platform/TextFile.h"

#include <QFile>
#include <QRegularExpression>
#include <QTextCodec>

QString decodedText(const QByteArray& bytes) {
  QByteArray body = bytes;
  if (body.startsWith("\xEF\xBB\xBF")) body.remove(0, 3);
  QTextCodec::ConverterState state;
  const QString utf8 = QTextCodec::codecForName("UTF-8")->toUnicode(body.constData(), int(body.size()), &state);
  // One invalid sequence sends the whole text to 1254, where a lone 0xFE is ş.
  if (state.invalidChars == 0) return utf8;
  if (QTextCodec* turkish = QTextCodec::codecForName("Windows-1254")) return turkish->toUnicode(body);
  return utf8;
}

bool readTextLines(const QString& path, QStringList* lines, QString* error) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) {
    if (error) *error = file.errorString();
    return false;
  }
  QString text = decodedText(file.readAll());
  static const QRegularExpression ends(QStringLiteral("\r\n|\r|\n"));
  QStringList out = text.split(ends);
  // "a\nb\n" splits into "a", "b" and ""; an empty file gives no lines.
  if (!out.isEmpty() && out.last().isEmpty()) out.removeLast();
  *lines = out;
  return true;
}
