#include "import/Morva_Covert.h"

#include <QLabel>
#include <QTextCodec>

#include "import/ImportUnits.h"
#include "platform/TurkishText.h"

namespace {

// A byte of code page 1254 as a character and back. Bytes the code page
// leaves unassigned travel as private-use characters, which upper-casing
// leaves alone, so every byte comes back as it was.
constexpr ushort kMvcUnassigned = 0xF700;

QString mvcDecode(const QByteArray& bytes) {
  static QTextCodec* const codec = QTextCodec::codecForName("Windows-1254");
  QString out;
  out.reserve(bytes.size());
  for (const char b : bytes) {
    const QString c = codec->toUnicode(&b, 1);
    if (c.size() == 1 && c[0] != QChar::ReplacementCharacter)
      out += c;
    else
      out += QChar(ushort(kMvcUnassigned + uchar(b)));
  }
  return out;
}

QByteArray mvcEncode(const QString& text) {
  static QTextCodec* const codec = QTextCodec::codecForName("Windows-1254");
  QByteArray out;
  out.reserve(text.size());
  for (const QChar c : text) {
    if (c.unicode() >= kMvcUnassigned && c.unicode() <= kMvcUnassigned + 0xFF)
      out += char(c.unicode() - kMvcUnassigned);
    else
      out += codec->fromUnicode(QString(c));
  }
  return out;
}

}  // namespace

QString TFormMorva_Conv::Metin_Duzelt(const QByteArray& text) {
  QByteArray b = text;
  for (char& c : b) {
    if (uchar(c) == 0x8D) c = char(0x49);
    else if (c == 'i') c = char(0xDD);
    else if (uchar(c) == 0x9F) c = char(0xDE);
  }
  b = mvcEncode(turkish::toUpper(mvcDecode(b)).trimmed());
  for (char& c : b) {
    switch (uchar(c)) {
      case 0xFD: c = char(0x49); break;
      case 0x98: c = char(0xDD); break;
      case 0x9E: c = char(0xDE); break;
      case 0x9A: case 0x8A: case 0x81: c = char(0xDC); break;
      case 0xA7: case 0xA6: c = char(0xD0); break;
      case 0x99: c = char(0xD6); break;
      case 0x80: c = char(0xC7); break;
      default: break;
    }
  }
  return mvcDecode(b);
}

QString TFormMorva_Conv::Sifir_Doldur(const QString& text, int width) {
  return text.size() >= width ? text : QString(width - text.size(), QLatin1Char('0')) + text;
}

TFormMorva_Conv::TFormMorva_Conv(QWidget* parent) : QDialog(parent), Label1(new QLabel(this)) {
  setWindowTitle(QStringLiteral("FormMorva_Conv"));
}

TFormMorva_Conv::~TFormMorva_Conv() = default;

void registerMorva_CovertWindows() {}
