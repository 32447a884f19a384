// ODBC data sources through Qt's QODBC driver: an SQL Server catalogue
// through FreeTDS, or any catalogue a connection string names.
//
// The source only reads. The connection asks the driver for read-only
// access, and the one statement it runs is "SELECT * FROM <table>" for a
// table the catalogue lists, quoted as the driver quotes names: a table
// name a caller passes is looked up in that list and never pasted into SQL.
//
// The connection string, and with it the password, is handed to the driver
// to connect and then dropped; messages name the source by its shown name
// and never carry the password.
#include <QAtomicInt>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTextCodec>

#include "import/ImportSource.h"
#include "platform/Database.h"

namespace {

// A value of a connection string in braces, a closing brace doubled, so
// that a ";" or "}" typed in it cannot end it and add attributes.
QString odbcBraced(const QString& value) {
  QString v = value;
  v.replace(QLatin1Char('}'), QStringLiteral("}}"));
  return QLatin1Char('{') + v + QLatin1Char('}');
}

// The values of the password attributes ("PWD", "Password") of a
// connection string, braced or not, to be kept out of messages.
QStringList odbcPasswordsOf(const QString& connectionString) {
  QStringList out;
  int i = 0;
  const int n = connectionString.size();
  while (i < n) {
    const int eq = connectionString.indexOf(QLatin1Char('='), i);
    if (eq < 0) break;
    const QString key = connectionString.mid(i, eq - i).trimmed();
    QString value;
    int j = eq + 1;
    if (j < n && connectionString[j] == QLatin1Char('{')) {
      ++j;
      while (j < n) {
        if (connectionString[j] == QLatin1Char('}')) {
          if (j + 1 < n && connectionString[j + 1] == QLatin1Char('}')) {
            value += QLatin1Char('}');
            j += 2;
            continue;
          }
          ++j;
          break;
        }
        value += connectionString[j++];
      }
      while (j < n && connectionString[j] != QLatin1Char(';')) ++j;
    } else {
      const int semi = connectionString.indexOf(QLatin1Char(';'), j);
      value = connectionString.mid(j, semi < 0 ? n - j : semi - j);
      j = semi < 0 ? n : semi;
    }
    if ((key.compare(QStringLiteral("PWD"), Qt::CaseInsensitive) == 0 ||
         key.compare(QStringLiteral("Password"), Qt::CaseInsensitive) == 0) &&
        !value.isEmpty())
      out << value;
    i = j + 1;
  }
  return out;
}

QVariant odbcValue(const QVariant& v) {
  if (v.isNull()) return QVariant();
  switch (v.userType()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Float:
    case QMetaType::Double: return v.toDouble();
    case QMetaType::QDate: return QDateTime(v.toDate(), QTime(0, 0));
    case QMetaType::QDateTime:
    case QMetaType::Bool: return v;
    case QMetaType::QTime: return v.toTime();
    case QMetaType::QByteArray: return QVariant();  // binary columns (pictures, files): nothing a job reads
    default: return v.toString();
  }
}

// The bytes of a text for the clean-up of DOS texts (`raw`), or empty for
// the default (the text in Windows-1254).
//
// A former system's texts are code page 857 bytes kept in a Windows-1254
// column, and the driver hands them over converted to Unicode. The bytes
// 0x81, 0x8D, 0x8F, 0x90, 0x9D and 0x9E have no character in 1254; a
// converter that keeps them gives the control character of the same number
// (U+0081 ...), and those are turned back into their bytes here. A converter
// that does not keep them (FreeTDS's iconv gives "?") has lost them before
// the text gets here: those letters cannot be told apart any more.
//
// The client character set does not help: Qt's ODBC driver reads texts
// through the driver's wide (UTF-16) calls, which FreeTDS converts from the
// server's code page directly whatever ClientCharset says; "UTF-8" is kept
// for the names and messages the driver passes as 8-bit text.
QByteArray odbcRaw(const QString& text) {
  bool control = false;
  for (const QChar c : text)
    if (c.unicode() >= 0x80 && c.unicode() <= 0x9F) control = true;
  if (!control) return {};
  static QTextCodec* const turkish = QTextCodec::codecForName("Windows-1254");
  QByteArray out;
  for (const QChar c : text) {
    if (c.unicode() >= 0x80 && c.unicode() <= 0x9F)
      out += char(c.unicode());
    else
      out += turkish->fromUnicode(QString(c));
  }
  return out;
}

bool odbcNumericField(QVariant::Type type) {
  return type == QVariant::Double || type == QVariant::Int || type == QVariant::LongLong || type == QVariant::UInt ||
         type == QVariant::ULongLong;
}

class OdbcSource : public ImportSource {
 public:
  OdbcSource(const QString& connectionString, const QString& shownName) : shownName_(shownName) {
    static QAtomicInt counter;
    connection_ = QStringLiteral("balmo_import_odbc_%1").arg(counter.fetchAndAddRelaxed(1) + 1);
    QString why;
    {
      QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QODBC"), connection_);
      db.setDatabaseName(connectionString);
      // Read-only access, and a dead server given up after a few seconds.
      db.setConnectOptions(QStringLiteral("SQL_ATTR_ACCESS_MODE=SQL_MODE_READ_ONLY;SQL_ATTR_LOGIN_TIMEOUT=5"));
      const bool opened = db.open();
      db.setDatabaseName(QString());
      if (opened) {
        tables_ = db.tables();
        return;
      }
      why = db.lastError().text().trimmed();
      if (why.isEmpty()) why = QStringLiteral("ODBC sürücüsü yüklenemedi");
      for (const QString& password : odbcPasswordsOf(connectionString)) why.replace(password, QStringLiteral("***"));
    }
    QSqlDatabase::removeDatabase(connection_);
    throw UserError(QStringLiteral("%1 kaynağına bağlanılamadı: %2").arg(shownName_, why));
  }
  ~OdbcSource() override {
    QSqlDatabase::database(connection_, false).close();
    QSqlDatabase::removeDatabase(connection_);
  }
  OdbcSource(const OdbcSource&) = delete;
  OdbcSource& operator=(const OdbcSource&) = delete;

  QString name() const override { return shownName_; }
  QStringList tables() const override { return tables_; }
  QList<SourceRow> rows(const QString& table) const override {
    QString found;
    for (const QString& t : tables_)
      if (t.compare(table, Qt::CaseInsensitive) == 0) found = t;
    if (found.isEmpty()) throw UserError(QStringLiteral("%1 kaynağında %2 tablosu yok.").arg(shownName_, table));
    const QSqlDatabase db = QSqlDatabase::database(connection_, false);
    QSqlQuery query(db);
    query.setForwardOnly(true);
    query.setNumericalPrecisionPolicy(QSql::LowPrecisionDouble);
    const QString quoted = db.driver()->escapeIdentifier(found, QSqlDriver::TableName);
    if (!query.exec(QStringLiteral("SELECT * FROM ") + quoted))
      throw UserError(QStringLiteral("%1 kaynağında %2 tablosu okunamadı: %3")
                          .arg(shownName_, found, query.lastError().text().trimmed()));
    const QSqlRecord record = query.record();
    QList<SourceRow> out;
    while (query.next()) {
      SourceRow row;
      for (int c = 0; c < record.count(); ++c) {
        QVariant v = odbcValue(query.value(c));
        // Decimal columns some drivers hand over as their digits.
        if (v.userType() == QMetaType::QString && odbcNumericField(record.field(c).type())) {
          bool ok = false;
          const double d = v.toString().toDouble(&ok);
          if (ok) v = d;
        }
        row.add(record.fieldName(c), v, v.userType() == QMetaType::QString ? odbcRaw(v.toString()) : QByteArray());
      }
      out << row;
    }
    return out;
  }

 private:
  QString shownName_, connection_;
  QStringList tables_;
};

}  // namespace

QString sqlServerConnectionString(const QString& server, const QString& catalogue, const QString& user,
                                  const QString& password) {
  QString host = server.trimmed(), port;
  // "server,port" as SQL Server's own tools write it, or "server:port".
  static const QRegularExpression withPort(QStringLiteral("^(.+)[,:]\\s*(\\d{1,5})$"));
  const QRegularExpressionMatch m = withPort.match(host);
  if (m.hasMatch()) {
    const int number = m.captured(2).toInt();
    if (number < 1 || number > 65535) throw UserError(QStringLiteral("%1: kapı numarası geçersiz.").arg(server));
    host = m.captured(1).trimmed();
    port = QString::number(number);
  } else if (host.contains(QLatin1Char(',')) || host.contains(QLatin1Char(':'))) {
    throw UserError(QStringLiteral("%1: sunucu adresi geçersiz.").arg(server));
  }
  if (host.isEmpty()) throw UserError(QStringLiteral("Sunucu adı yazılmalı."));
  QString s = QStringLiteral("DRIVER={FreeTDS};SERVER=") + odbcBraced(host);
  if (!port.isEmpty()) s += QStringLiteral(";PORT=") + port;
  s += QStringLiteral(";DATABASE=") + odbcBraced(catalogue.trimmed()) + QStringLiteral(";UID=") + odbcBraced(user) +
       QStringLiteral(";PWD=") + odbcBraced(password) + QStringLiteral(";TDS_Version=7.4;ClientCharset=UTF-8");
  return s;
}

std::unique_ptr<ImportSource> openOdbcSource(const QString& connectionString, const QString& shownName) {
  return std::make_unique<OdbcSource>(connectionString, shownName);
}

std::unique_ptr<ImportSource> openSqlServerSource(const QString& server, const QString& catalogue, const QString& user,
                                                  const QString& password) {
  const QString shownName = server.trimmed() + QLatin1Char('/') + catalogue.trimmed();
  return openOdbcSource(sqlServerConnectionString(server, catalogue, user, password), shownName);
}
