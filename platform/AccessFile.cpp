// The reader works on mdbtools' libmdb: the catalogue gives the tables, each
// column is bound as text (libmdb turns texts into UTF-8), and the numbers
// and dates are taken from the row's own bytes, so no value goes through a
// formatted text and back.
#include "platform/AccessFile.h"

#include <mdbtools.h>

#include <QDateTime>
#include <QFileInfo>
#include <cmath>
#include <cstring>
#include <vector>

#include "platform/Database.h"

struct AccessFile::Handle {
  MdbHandle* mdb = nullptr;
  ~Handle() {
    if (mdb) mdb_close(mdb);
  }
};

namespace {

template <class T>
T littleEndian(const unsigned char* at) {
  T value;
  std::memcpy(&value, at, sizeof value);  // the files and this machine are little-endian
  return value;
}

// A date kept as days since 30 December 1899, the fraction the time of day
// (for days before it the fraction still counts forward from midnight).
QDateTime dateOf(double days) {
  static const QDateTime epoch(QDate(1899, 12, 30), QTime(0, 0));
  const double whole = std::trunc(days);
  const double fraction = std::fabs(days - whole);
  QDateTime value = epoch.addDays(qint64(whole));
  return value.addMSecs(qint64(std::llround(fraction * 86400000.0)));
}

// The value of column `col` in the row just fetched; `text` is its bound text.
QVariant valueOf(MdbHandle* mdb, const MdbColumn* col, const char* text) {
  const int len = col->cur_value_len;
  const unsigned char* at = mdb->pg_buf + col->cur_value_start;
  switch (col->col_type) {
    case MDB_BOOL:
      return len == 0;  // libmdb keeps a yes/no value as "is null" of its bit
    case MDB_TEXT:
    case MDB_MEMO:
      return QString::fromUtf8(text);
    default:
      break;
  }
  if (len == 0) return {};
  switch (col->col_type) {
    case MDB_BYTE:
      return double(*at);
    case MDB_INT:
      return double(littleEndian<qint16>(at));
    case MDB_LONGINT:
    case MDB_COMPLEX:
      return double(littleEndian<qint32>(at));
    case MDB_MONEY:
      return double(littleEndian<qint64>(at)) / 10000.0;
    case MDB_FLOAT:
      return double(littleEndian<float>(at));
    case MDB_DOUBLE:
      return littleEndian<double>(at);
    case MDB_DATETIME:
      return dateOf(littleEndian<double>(at));
    case MDB_NUMERIC: {
      bool ok = false;
      const double v = QString::fromLatin1(text).toDouble(&ok);
      return ok ? QVariant(v) : QVariant();
    }
    case MDB_REPID:
      return QString::fromUtf8(text);
    default:
      return {};
  }
}

}  // namespace

AccessFile::AccessFile(const QString& path) : path_(path), h_(std::make_unique<Handle>()) {
  const QFileInfo info(path);
  if (!info.exists())
    throw UserError(QStringLiteral("%1 dosyası açılamadı: dosya bulunamadı.").arg(path));
  if (!info.isFile() || !info.isReadable())
    throw UserError(QStringLiteral("%1 dosyası açılamadı: dosya okunamıyor.").arg(path));
  h_->mdb = mdb_open(QFile::encodeName(path).constData(), MDB_NOFLAGS);
  if (!h_->mdb || !mdb_read_catalog(h_->mdb, MDB_TABLE))
    throw UserError(QStringLiteral("%1 dosyası açılamadı: bir Access veritabanı değil ya da bozuk.").arg(path));
}

AccessFile::~AccessFile() = default;

QStringList AccessFile::tables() const {
  QStringList names;
  for (unsigned i = 0; i < h_->mdb->num_catalog; ++i) {
    auto* entry = static_cast<MdbCatalogEntry*>(g_ptr_array_index(h_->mdb->catalog, i));
    if (entry->object_type == MDB_TABLE && !mdb_is_system_table(entry))
      names.append(QString::fromUtf8(entry->object_name));
  }
  return names;
}

namespace {

struct Table {
  MdbTableDef* def = nullptr;
  ~Table() {
    if (def) mdb_free_tabledef(def);
  }
};

// Reads the definition and the columns of `name` (Access names are
// case-insensitive); false when the file has no such table.
bool openTable(MdbHandle* mdb, const QString& name, Table& table) {
  for (unsigned i = 0; i < mdb->num_catalog; ++i) {
    auto* entry = static_cast<MdbCatalogEntry*>(g_ptr_array_index(mdb->catalog, i));
    if (entry->object_type != MDB_TABLE || QString::fromUtf8(entry->object_name).compare(name, Qt::CaseInsensitive))
      continue;
    table.def = mdb_read_table(entry);
    return table.def && mdb_read_columns(table.def);
  }
  return false;
}

}  // namespace

QStringList AccessFile::columns(const QString& table) const {
  Table t;
  if (!openTable(h_->mdb, table, t))
    throw UserError(QStringLiteral("%1 dosyasında %2 tablosu yok.").arg(path_, table));
  QStringList names;
  for (unsigned i = 0; i < t.def->num_cols; ++i)
    names.append(QString::fromUtf8(static_cast<MdbColumn*>(g_ptr_array_index(t.def->columns, i))->name));
  return names;
}

QList<QVariantMap> AccessFile::rows(const QString& table) const {
  Table t;
  if (!openTable(h_->mdb, table, t))
    throw UserError(QStringLiteral("%1 dosyasında %2 tablosu yok.").arg(path_, table));
  MdbHandle* mdb = h_->mdb;
  const unsigned count = t.def->num_cols;
  std::vector<std::vector<char>> bound(count, std::vector<char>(mdb->bind_size + 1, '\0'));
  QStringList names;
  for (unsigned i = 0; i < count; ++i) {
    mdb_bind_column(t.def, int(i) + 1, bound[i].data(), nullptr);
    names.append(QString::fromUtf8(static_cast<MdbColumn*>(g_ptr_array_index(t.def->columns, i))->name));
  }
  QList<QVariantMap> result;
  mdb_rewind_table(t.def);
  while (mdb_fetch_row(t.def)) {
    QVariantMap row;
    for (unsigned i = 0; i < count; ++i)
      row.insert(names[int(i)],
                 valueOf(mdb, static_cast<MdbColumn*>(g_ptr_array_index(t.def->columns, i)), bound[i].data()));
    result.append(row);
  }
  return result;
}
