// dBASE tables through shapelib. A table is one .dbf file; a folder of them
// is a source whose tables are named by the files' base names.
//
// shapelib builds the name it opens from the base name and a ".dbf" or
// ".DBF" ending, so a file named "Stok.Dbf" would not be found; the file
// hook below opens the file the source was given whatever the name shapelib
// asks for, and the code-page side file (.cpg) is not read: the texts'
// bytes are kept as they are stored. The error hook keeps shapelib's
// message for the refusal instead of printing it.
//
// Memo fields (type M) live in a side file (.dbt/.fpt) that shapelib does
// not read: they come as nulls.
#include <shapefil.h>

#include <QFile>
#include <QFileInfo>
#include <QTextCodec>
#include <cstdio>

#include "import/ImportSource.h"
#include "platform/Database.h"

namespace {

thread_local QByteArray dbaseOpenedPath;
thread_local QByteArray dbaseLastError;

SAFile dbaseOpenHook(const char* filename, const char* access) {
  const QByteArray asked(filename);
  if (!asked.toLower().endsWith(".dbf")) return nullptr;  // the .cpg side file
  return reinterpret_cast<SAFile>(std::fopen(dbaseOpenedPath.constData(), access));
}

void dbaseErrorHook(const char* message) { dbaseLastError = QByteArray(message).trimmed(); }

// The first byte of a dBASE header: the file's version (dBASE III to 7,
// FoxBase, FoxPro, Visual FoxPro, each with or without memo files).
bool dbaseKnownVersion(unsigned char b) {
  switch (b) {
    case 0x02:
    case 0x03:
    case 0x04:
    case 0x05:
    case 0x30:
    case 0x31:
    case 0x32:
    case 0x43:
    case 0x63:
    case 0x83:
    case 0x8B:
    case 0x8E:
    case 0xCB:
    case 0xE5:
    case 0xF5:
    case 0xFB: return true;
    default: return false;
  }
}

// An open .dbf file, closed when it goes.
class DbaseFile {
 public:
  explicit DbaseFile(const QString& path) {
    const QFileInfo info(path);
    if (!info.exists()) throw UserError(QStringLiteral("%1 dosyası açılamadı: dosya bulunamadı.").arg(path));
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
      throw UserError(QStringLiteral("%1 dosyası açılamadı: dosya okunamıyor.").arg(path));
    const QByteArray head = file.read(32);
    file.close();
    if (head.size() < 32 || !dbaseKnownVersion(static_cast<unsigned char>(head[0])))
      throw UserError(QStringLiteral("%1 dosyası açılamadı: bir dBASE dosyası değil ya da bozuk.").arg(path));
    checkLength(path, head, info.size());
    SAHooks hooks;
    SASetupDefaultHooks(&hooks);
    hooks.FOpen = dbaseOpenHook;
    hooks.Error = dbaseErrorHook;
    dbaseOpenedPath = QFile::encodeName(path);
    dbaseLastError.clear();
    handle_ = DBFOpenLL(dbaseOpenedPath.constData(), "rb", &hooks);
    if (!handle_) {
      const QString why = dbaseLastError.isEmpty() ? QStringLiteral("bir dBASE dosyası değil ya da bozuk")
                                                   : QString::fromLocal8Bit(dbaseLastError);
      throw UserError(QStringLiteral("%1 dosyası açılamadı: %2.").arg(path, why));
    }
  }
  ~DbaseFile() { DBFClose(handle_); }
  DbaseFile(const DbaseFile&) = delete;
  DbaseFile& operator=(const DbaseFile&) = delete;
  DBFHandle handle() const { return handle_; }

 private:
  // A file shorter than its header says (a copy cut short): shapelib would
  // read the records past its end as rows of empty values. Refused, naming
  // the first record that is not whole.
  static void checkLength(const QString& path, const QByteArray& head, qint64 size) {
    const auto byteAt = [&head](int i) { return quint64(static_cast<unsigned char>(head[i])); };
    const quint64 records = byteAt(4) | byteAt(5) << 8 | byteAt(6) << 16 | byteAt(7) << 24;
    const quint64 headerLength = byteAt(8) | byteAt(9) << 8, recordLength = byteAt(10) | byteAt(11) << 8;
    if (headerLength < 32 || quint64(size) < headerLength || (records > 0 && recordLength == 0))
      throw UserError(QStringLiteral("%1 dosyası açılamadı: bir dBASE dosyası değil ya da bozuk.").arg(path));
    const quint64 whole = recordLength ? (quint64(size) - headerLength) / recordLength : 0;
    if (whole < records)
      throw UserError(QStringLiteral("%1 dosyası açılamadı: başlığında %2 kayıt yazıyor, dosya %3. kayıtta kesiliyor "
                                     "(dosya yarım kalmış olabilir).")
                          .arg(path)
                          .arg(records)
                          .arg(whole + 1));
  }

  DBFHandle handle_ = nullptr;
};

QVariant dbaseLogical(const char* text) {
  switch (text ? text[0] : '\0') {
    case 'T':
    case 't':
    case 'Y':
    case 'y': return true;
    case 'F':
    case 'f':
    case 'N':
    case 'n': return false;
    default: return QVariant();  // '?' or blank: not given
  }
}

QList<SourceRow> dbaseRows(const QString& path) {
  static QTextCodec* const turkish = QTextCodec::codecForName("Windows-1254");
  const DbaseFile file(path);
  const DBFHandle h = file.handle();
  const int fieldCount = DBFGetFieldCount(h), recordCount = DBFGetRecordCount(h);
  QStringList names;
  QByteArray kinds;
  for (int f = 0; f < fieldCount; ++f) {
    char name[XBASE_FLDNAME_LEN_READ + 1] = {};
    int width = 0, decimals = 0;
    DBFGetFieldInfo(h, f, name, &width, &decimals);
    names << QString::fromLatin1(name);
    kinds += DBFGetNativeFieldType(h, f);
  }
  QList<SourceRow> out;
  for (int r = 0; r < recordCount; ++r) {
    if (DBFIsRecordDeleted(h, r)) continue;
    SourceRow row;
    for (int f = 0; f < fieldCount; ++f) {
      const char kind = kinds[f];
      if (kind == 'M') {
        row.add(names[f], QVariant());
        continue;
      }
      const bool null = DBFIsAttributeNULL(h, r, f);
      switch (kind) {
        case 'N':
        case 'F': row.add(names[f], null ? QVariant() : QVariant(DBFReadDoubleAttribute(h, r, f))); break;
        case 'D': {
          const QDate d = null ? QDate()
                               : QDate::fromString(QString::fromLatin1(DBFReadStringAttribute(h, r, f)).trimmed(),
                                                   QStringLiteral("yyyyMMdd"));
          row.add(names[f], d.isValid() ? QVariant(QDateTime(d, QTime(0, 0))) : QVariant());
          break;
        }
        case 'L': row.add(names[f], null ? QVariant() : dbaseLogical(DBFReadLogicalAttribute(h, r, f))); break;
        default: {
          // A text (and any kind shapelib does not know, read as its text):
          // the stored bytes without the padding blanks; no null in dBASE.
          QByteArray bytes(DBFReadStringAttribute(h, r, f));
          while (bytes.endsWith(' ')) bytes.chop(1);
          row.add(names[f], turkish->toUnicode(bytes), bytes);
          break;
        }
      }
    }
    out << row;
  }
  return out;
}

class DbaseSource : public FileTablesSource {
 public:
  explicit DbaseSource(const QString& path)
      : FileTablesSource(path, QStringLiteral("dbf"), QStringLiteral("dBASE dosyası (.dbf)")) {
    // Every file is opened once now, so an unreadable one is refused when
    // the source is chosen and not halfway through a job.
    for (const QString& file : files()) DbaseFile check(file);
  }

 protected:
  QList<SourceRow> readFile(const QString& file) const override { return dbaseRows(file); }
};

}  // namespace

std::unique_ptr<ImportSource> openDbaseSource(const QString& path) { return std::make_unique<DbaseSource>(path); }
