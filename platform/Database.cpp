#include "platform/Database.h"

#include <sqlite3.h>

#include <algorithm>
#include <atomic>
#include <cmath>

#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QRegularExpression>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlRecord>
#include <QThread>
#include <QUrl>
#include <QUrlQuery>

#include "platform/DirectRead.h"
#include "platform/SqliteFunctions.h"

namespace {

// What a SQLite connection maps of its file and keeps in its page cache
// (see openSqlite).
constexpr qint64 kSqliteMapBytes = qint64(1) << 30;
constexpr int kSqliteCacheKiB = 64 * 1024;

int nextConnectionNumber() {
  // Connections of other threads (another workstation in tests) take
  // numbers too.
  static std::atomic<int> n = 0;
  return ++n;
}

bool isIdentStart(QChar c) { return c.isLetter() || c == QLatin1Char('_'); }
bool isIdentChar(QChar c) { return c.isLetterOrNumber() || c == QLatin1Char('_'); }

// Statements that change the schema: prepared statements and the remembered
// catalogue are dropped after them.
bool isSchemaStatement(const QString& sql) {
  const QString head = sql.trimmed().left(8).toUpper();
  return head.startsWith(QLatin1String("CREATE")) || head.startsWith(QLatin1String("ALTER")) ||
         head.startsWith(QLatin1String("DROP"));
}

sqlite3* sqliteHandle(const QSqlDatabase& db) {
  const QVariant v = db.driver()->handle();
  if (v.isValid() && qstrcmp(v.typeName(), "sqlite3*") == 0)
    return *static_cast<sqlite3* const*>(v.constData());
  return nullptr;
}

int sqliteProgress(void* context) {
  const auto* c = static_cast<const Connection*>(context);
  return c->deadlineMs_ > 0 && QDateTime::currentMSecsSinceEpoch() > c->deadlineMs_ ? 1 : 0;
}

QString dateTimeText(const QDateTime& dt) {
  return dt.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

// The columns an INSERT or UPDATE writes from named parameters: the table,
// and each column with the parameter bound to it.
struct WriteShape {
  QString table;
  QVector<QPair<QString, QString>> columns;  // column, parameter
};

// Finds the value bound to a parameter name, ignoring case; of a name given
// twice the first counts. A long list (a multi-row INSERT binds thousands)
// is looked up through a hash, so a statement costs what its values do.
class ParamLookup {
 public:
  explicit ParamLookup(const SqlParams& params) : params_(params) {
    if (params.size() <= kLinear) return;
    byName_.reserve(params.size());
    for (int i = params.size() - 1; i >= 0; --i) byName_.insert(params.at(i).first.toCaseFolded(), i);
  }
  const QVariant* find(const QString& name) const {
    if (params_.size() <= kLinear) {
      for (const auto& p : params_)
        if (p.first.compare(name, Qt::CaseInsensitive) == 0) return &p.second;
      return nullptr;
    }
    const auto it = byName_.constFind(name.toCaseFolded());
    return it == byName_.cend() ? nullptr : &params_.at(*it).second;
  }

 private:
  static constexpr int kLinear = 16;
  const SqlParams& params_;
  QHash<QString, int> byName_;
};

// The index of the bracket that closes the one at `open`, skipping quoted
// text; -1 when there is none.
int closingBracket(const QString& s, int open) {
  int depth = 0;
  for (int i = open; i < s.size(); ++i) {
    const QChar c = s.at(i);
    if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
      const int end = s.indexOf(c, i + 1);
      if (end < 0) return -1;
      i = end;
    } else if (c == QLatin1Char('(')) {
      ++depth;
    } else if (c == QLatin1Char(')') && --depth == 0) {
      return i;
    }
  }
  return -1;
}

// The items of a list, split at the commas outside brackets and quotes.
QStringList topLevelItems(const QString& s) {
  QStringList out;
  int depth = 0, from = 0;
  for (int i = 0; i < s.size(); ++i) {
    const QChar c = s.at(i);
    if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
      const int end = s.indexOf(c, i + 1);
      i = end < 0 ? s.size() : end;
    } else if (c == QLatin1Char('(')) {
      ++depth;
    } else if (c == QLatin1Char(')')) {
      --depth;
    } else if (c == QLatin1Char(',') && depth == 0) {
      out << s.mid(from, i - from);
      from = i + 1;
    }
  }
  out << s.mid(from);
  return out;
}

QString bareName(QString name) {
  name = name.trimmed();
  if (name.size() > 1 && name.startsWith(QLatin1Char('"')) && name.endsWith(QLatin1Char('"')))
    name = name.mid(1, name.size() - 2);
  return name;
}

// ":Name" alone, or empty.
QString parameterName(const QString& expression) {
  static const QRegularExpression re(QStringLiteral("^\\s*:([A-Za-z_]\\w*)\\s*$"));
  const auto m = re.match(expression);
  return m.hasMatch() ? m.captured(1) : QString();
}

WriteShape writeShapeOf(const QString& sql) {
  static const QRegularExpression insertRe(QStringLiteral("^\\s*insert\\s+into\\s+\"?(\\w+)\"?\\s*\\("),
                                           QRegularExpression::CaseInsensitiveOption);
  static const QRegularExpression valuesRe(QStringLiteral("^\\s*values\\s*\\("),
                                           QRegularExpression::CaseInsensitiveOption);
  static const QRegularExpression updateRe(QStringLiteral("^\\s*update\\s+\"?(\\w+)\"?\\s+set\\s"),
                                           QRegularExpression::CaseInsensitiveOption);
  static const QRegularExpression assignRe(QStringLiteral("^\\s*(\"?\\w+\"?)\\s*=\\s*(.*)$"),
                                           QRegularExpression::DotMatchesEverythingOption);
  static const QRegularExpression whereRe(QStringLiteral("\\swhere\\s"), QRegularExpression::CaseInsensitiveOption);
  WriteShape shape;
  if (const auto m = insertRe.match(sql); m.hasMatch()) {
    const int open = m.capturedEnd() - 1;
    const int close = closingBracket(sql, open);
    if (close < 0) return {};
    const auto v = valuesRe.match(sql.mid(close + 1));
    if (!v.hasMatch()) return {};
    const int valuesOpen = close + 1 + v.capturedEnd() - 1;
    const int valuesClose = closingBracket(sql, valuesOpen);
    if (valuesClose < 0) return {};
    const QStringList columns = topLevelItems(sql.mid(open + 1, close - open - 1));
    const QStringList values = topLevelItems(sql.mid(valuesOpen + 1, valuesClose - valuesOpen - 1));
    if (columns.size() != values.size()) return {};
    shape.table = m.captured(1);
    for (int i = 0; i < columns.size(); ++i)
      if (const QString p = parameterName(values.at(i)); !p.isEmpty())
        shape.columns.append({bareName(columns.at(i)), p});
    return shape;
  }
  if (const auto m = updateRe.match(sql); m.hasMatch()) {
    QString sets = sql.mid(m.capturedEnd());
    // The assignments end at a WHERE outside brackets and quotes.
    int depth = 0;
    for (int i = 0; i < sets.size(); ++i) {
      const QChar c = sets.at(i);
      if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
        const int end = sets.indexOf(c, i + 1);
        i = end < 0 ? sets.size() : end;
      } else if (c == QLatin1Char('(')) {
        ++depth;
      } else if (c == QLatin1Char(')')) {
        --depth;
      } else if (depth == 0 && c.isSpace() &&
                 whereRe.match(sets, i, QRegularExpression::NormalMatch, QRegularExpression::AnchoredMatchOption)
                     .hasMatch()) {
        sets.truncate(i);
        break;
      }
    }
    shape.table = m.captured(1);
    for (const QString& item : topLevelItems(sets)) {
      const auto a = assignRe.match(item);
      if (!a.hasMatch()) continue;
      if (const QString p = parameterName(a.captured(2)); !p.isEmpty())
        shape.columns.append({bareName(a.captured(1)), p});
    }
  }
  return shape;
}

// The write shape of a statement as written, remembered; one cache per
// thread, as connections are.
WriteShape cachedWriteShape(const QString& sql) {
  thread_local QHash<QString, WriteShape> shapes;
  auto it = shapes.constFind(sql);
  if (it == shapes.constEnd()) {
    if (shapes.size() >= 1024) shapes.clear();
    it = shapes.insert(sql, writeShapeOf(sql));
  }
  return *it;
}

bool writesRows(const QString& sql) {
  int i = 0;
  while (i < sql.size() && sql.at(i).isSpace()) ++i;
  const QStringRef head = sql.midRef(i, 6);
  return head.compare(QLatin1String("insert"), Qt::CaseInsensitive) == 0 ||
         head.compare(QLatin1String("update"), Qt::CaseInsensitive) == 0;
}

}  // namespace

int textLength(const QString& text) {
  int n = 0;
  for (int i = 0; i < text.size(); ++i, ++n)
    if (text.at(i).isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) ++i;
  return n;
}

UserError textTooLong(const QString& field, int width) {
  return UserError(QStringLiteral("%1 alanı en çok %2 karakter alabilir.").arg(field).arg(width),
                   QStringLiteral("Uzun Bilgi"));
}

namespace {

// Half of a surrogate pair, or a NUL: PostgreSQL refuses a NUL in a text and
// neither engine keeps a lone surrogate as it was.
bool hasOddCharacter(const QString& text) {
  const QChar* c = text.constData();
  const int n = text.size();
  for (int i = 0; i < n; ++i) {
    const ushort u = c[i].unicode();
    if (u < 0xD800) {
      if (u == 0) return true;
      continue;
    }
    if (u > 0xDFFF) continue;
    if (QChar::isLowSurrogate(u) || i + 1 == n || !c[i + 1].isLowSurrogate()) return true;
    ++i;
  }
  return false;
}

bool isKeptYear(int year) { return year >= 1 && year <= 9999; }

}  // namespace

OddValue oddValue(const QVariant& value) {
  switch (value.userType()) {
    case QMetaType::Double:
    case QMetaType::Float: {
      // Past 10^15 a double no longer holds an amount to the kuruş.
      const double d = value.toDouble();
      return std::isfinite(d) && std::fabs(d) < 1e15 ? OddValue::None : OddValue::Number;
    }
    case QMetaType::QDateTime: {
      const QDateTime dt = value.toDateTime();
      return !dt.isValid() || isKeptYear(dt.date().year()) ? OddValue::None : OddValue::Date;
    }
    case QMetaType::QDate: {
      const QDate d = value.toDate();
      return !d.isValid() || isKeptYear(d.year()) ? OddValue::None : OddValue::Date;
    }
    case QMetaType::QString:
      return hasOddCharacter(*static_cast<const QString*>(value.constData())) ? OddValue::Text : OddValue::None;
    default: return OddValue::None;
  }
}

UserError oddValueRefused(const QString& field, OddValue kind) {
  const QString caption = QStringLiteral("Geçersiz Bilgi");
  switch (kind) {
    case OddValue::Number: return UserError(QStringLiteral("%1 alanı için geçersiz sayı.").arg(field), caption);
    case OddValue::Date:
      return UserError(QStringLiteral("%1 alanı için geçersiz tarih: yıl 1 ile 9999 arasında olmalıdır.").arg(field),
                       caption);
    case OddValue::Text:
      return UserError(
          QStringLiteral("%1 alanı için geçersiz karakter: metinde yazılamayan bir karakter var.").arg(field), caption);
    case OddValue::None: break;
  }
  return UserError(QString(), caption);
}

// ---------------------------------------------------------------------------
// Connection strings

QString connectionTextWithoutPassword(const QString& text) {
  const QString t = text.trimmed();
  const int colon = t.indexOf(QLatin1Char(':'));
  const QString scheme = colon < 0 ? QString() : t.left(colon).toLower();
  if (scheme == QLatin1String("sqlite")) return text;
  if (const int start = t.indexOf(QLatin1String("://")); start >= 0) {
    const QUrl url(t, QUrl::StrictMode);
    if (url.isValid()) return url.password().isEmpty() ? text : url.toString(QUrl::RemovePassword);
    // An address that cannot be read: everything between the user name and
    // the last '@' is taken for the password.
    const int at = t.lastIndexOf(QLatin1Char('@'));
    const int colon = t.indexOf(QLatin1Char(':'), start + 3);
    if (at < 0 || colon < 0 || colon > at) return t;
    return t.left(colon) + t.mid(at);
  }
  // A key=value list of another driver.
  QStringList kept;
  bool dropped = false;
  for (const QString& item : text.split(QLatin1Char(';'))) {
    const QString key = item.section(QLatin1Char('='), 0, 0).trimmed();
    if (item.contains(QLatin1Char('=')) && (key.compare(QLatin1String("Password"), Qt::CaseInsensitive) == 0 ||
                                            key.compare(QLatin1String("Pwd"), Qt::CaseInsensitive) == 0)) {
      dropped = true;
      continue;
    }
    kept << item;
  }
  return dropped ? kept.join(QLatin1Char(';')) : text;
}

ConnectionString ConnectionString::parse(const QString& text) {
  ConnectionString cs;
  const QString t = text.trimmed();
  // What messages may show of the text.
  const QString shown = connectionTextWithoutPassword(text);
  const int colon = t.indexOf(QLatin1Char(':'));
  const QString scheme = colon < 0 ? t : t.left(colon).toLower();
  if (scheme == QLatin1String("sqlite")) {
    cs.engine = Engine::SQLite;
    cs.file = t.mid(colon + 1);
    if (cs.file.isEmpty())
      throw DatabaseError(QStringLiteral("Bağlantı bilgisinde SQLite veritabanı dosyası yok: \"%1\"").arg(shown));
    return cs;
  }
  if (scheme == QLatin1String("postgresql") || scheme == QLatin1String("postgres")) {
    const QUrl url(t, QUrl::StrictMode);
    if (!url.isValid() || url.path().size() < 2)
      throw DatabaseError(QStringLiteral("PostgreSQL bağlantı bilgisi okunamadı: \"%1\" "
                                         "(beklenen: postgresql://kullanıcı@sunucu:port/veritabanı)")
                              .arg(shown));
    if (!url.password().isEmpty())
      throw DatabaseError(QStringLiteral("Bağlantı bilgisinde parola bulunamaz; parola kullanıcının "
                                         "PostgreSQL parola dosyasından alınır: %1")
                              .arg(shown));
    cs.engine = Engine::PostgreSQL;
    cs.user = url.userName();
    cs.host = url.host(QUrl::FullyDecoded);
    if (cs.host.isEmpty()) cs.host = QStringLiteral("localhost");
    cs.port = url.port(5432);
    cs.database = url.path(QUrl::FullyDecoded).mid(1);
    cs.schema = QUrlQuery(url).queryItemValue(QStringLiteral("schema"));
    return cs;
  }
  // A text without a scheme (a key=value list of another driver) shows
  // only its stripped form, never a part of it taken as the scheme.
  throw DatabaseError(
      QStringLiteral("Bilinmeyen veritabanı türü (bağlantı: \"%1\"). Geçerli türler: sqlite, postgresql").arg(shown));
}

QString ConnectionString::describe() const {
  if (engine == Engine::SQLite) return QStringLiteral("SQLite ") + file;
  return QStringLiteral("PostgreSQL %1@%2:%3/%4").arg(user, host).arg(port).arg(database);
}

// ---------------------------------------------------------------------------
// Parameters

ParsedSql parseParameters(const QString& sql) {
  ParsedSql out;
  QVector<int> marks;  // where each '?' stands in out.sql
  out.sql.reserve(sql.size());
  const int n = sql.size();
  for (int i = 0; i < n; ++i) {
    const QChar c = sql.at(i);
    if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {  // literal or quoted name
      int j = i + 1;
      while (j < n) {
        if (sql.at(j) == c) {
          if (j + 1 < n && sql.at(j + 1) == c) { j += 2; continue; }
          break;
        }
        ++j;
      }
      out.sql += sql.midRef(i, qMin(j, n - 1) - i + 1);
      i = j;
      continue;
    }
    if (c == QLatin1Char('-') && i + 1 < n && sql.at(i + 1) == QLatin1Char('-')) {
      int j = sql.indexOf(QLatin1Char('\n'), i);
      if (j < 0) j = n - 1;
      out.sql += sql.midRef(i, j - i + 1);
      i = j;
      continue;
    }
    if (c == QLatin1Char('/') && i + 1 < n && sql.at(i + 1) == QLatin1Char('*')) {
      int j = sql.indexOf(QLatin1String("*/"), i + 2);
      j = j < 0 ? n - 1 : j + 1;
      out.sql += sql.midRef(i, j - i + 1);
      i = j;
      continue;
    }
    if (c == QLatin1Char(':') && i + 1 < n) {
      if (sql.at(i + 1) == QLatin1Char(':')) {  // PostgreSQL cast "::"
        out.sql += QLatin1String("::");
        ++i;
        continue;
      }
      if (isIdentStart(sql.at(i + 1))) {
        int j = i + 1;
        while (j < n && isIdentChar(sql.at(j))) ++j;
        out.names << sql.mid(i + 1, j - i - 1);
        marks << out.sql.size();
        out.sql += QLatin1Char('?');
        i = j - 1;
        continue;
      }
    }
    out.sql += c;
  }
  QString numbered;
  int from = 0;
  for (int k = 0; k < marks.size(); ++k) {
    numbered += out.sql.midRef(from, marks.at(k) - from) + QLatin1Char('$') + QString::number(k + 1);
    from = marks.at(k) + 1;
  }
  numbered += out.sql.midRef(from);
  out.numbered = numbered.toUtf8();
  return out;
}

// ---------------------------------------------------------------------------
// Connection

namespace {

// The connections of the process, for forgetEveryOperationRead.
QMutex& connectionsMutex() {
  static QMutex m;
  return m;
}
QSet<Connection*>& liveConnections() {
  static QSet<Connection*> s;
  return s;
}

}  // namespace

Connection::Connection() : direct_(std::make_unique<DirectStatements>()) {
  thread_ = QThread::currentThread();
  QMutexLocker lock(&connectionsMutex());
  liveConnections().insert(this);
}

Connection::Connection(const QString& connectionString) : Connection() { setConnectionString(connectionString); }

Connection::~Connection() {
  {
    QMutexLocker lock(&connectionsMutex());
    liveConnections().remove(this);
  }
  close();
}

void Connection::forgetEveryOperationRead() {
  QMutexLocker lock(&connectionsMutex());
  const void* here = QThread::currentThread();
  for (Connection* c : liveConnections())
    if (c->thread_ == here) c->operationReads_.clear();
}

void Connection::setConnectionString(const QString& text) {
  close();
  cs_ = ConnectionString::parse(text);
  text_ = text;
  password_.clear();
  dialect_ = Dialect(cs_.engine);
}

bool Connection::isOpen() const { return db_.isValid() && db_.isOpen(); }

void Connection::open(OpenMode mode) {
  if (text_.isEmpty()) throw DatabaseError(QStringLiteral("Veritabanı bağlantı bilgisi boş."));
  close();
  qtName_ = QStringLiteral("balmo-%1").arg(nextConnectionNumber());
  readOnly_ = mode == OpenMode::ReadOnly;
  try {
    if (cs_.engine == Engine::SQLite)
      openSqlite(mode);
    else
      openPostgres(mode);
  } catch (...) {
    close();
    throw;
  }
}

void Connection::openSqlite(OpenMode mode) {
  const bool memory = cs_.file == QLatin1String(":memory:");
  if (!memory) {
    const QFileInfo fi(cs_.file);
    if (mode != OpenMode::Create && !fi.isFile())
      throw DatabaseError(QStringLiteral("Veritabanı dosyası bulunamadı: %1").arg(cs_.file));
    if (mode == OpenMode::Create && !fi.absoluteDir().exists())
      throw DatabaseError(
          QStringLiteral("Veritabanı dosyasının klasörü bulunamadı: %1").arg(fi.absolutePath()));
    // A new database file is readable by its owner only; SQLite gives its
    // journal files the same permissions.
    if (mode == OpenMode::Create && !fi.exists()) {
      QFile file(cs_.file);
      if (!file.open(QIODevice::WriteOnly) || !file.setPermissions(QFile::ReadOwner | QFile::WriteOwner))
        throw DatabaseError(QStringLiteral("Veritabanı dosyası oluşturulamadı: %1").arg(cs_.file));
    }
  }
  db_ = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), qtName_);
  db_.setDatabaseName(cs_.file);
  const bool readOnly = mode == OpenMode::ReadOnly;
  if (readOnly) db_.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
  if (!db_.open())
    throw DatabaseError(QStringLiteral("Veritabanı açılamadı (%1): %2")
                            .arg(cs_.describe(), db_.lastError().text()));
  sqlite3* h = sqliteHandle(db_);
  if (!h || !sqlitefunctions::registerAll(h))
    throw DatabaseError(QStringLiteral("SQLite bağlantısı hazırlanamadı: %1").arg(cs_.describe()));
  // A double-quoted name is always a name, as on PostgreSQL: a misspelt
  // column is an error instead of a text literal.
  sqlite3_db_config(h, SQLITE_DBCONFIG_DQS_DML, 0, nullptr);
  sqlite3_db_config(h, SQLITE_DBCONFIG_DQS_DDL, 0, nullptr);
  sqlite3_busy_timeout(h, 10000);
  sqlite3_progress_handler(h, 20000, &sqliteProgress, this);
  if (readOnly) {
    // The file keeps its journal mode; a file that is not a database fails
    // on its first read.
    exec(QStringLiteral("PRAGMA query_only = 1"));
    scalar(QStringLiteral("SELECT count(*) FROM sqlite_master"));
    exec(QStringLiteral("PRAGMA mmap_size=%1").arg(kSqliteMapBytes));
    exec(QStringLiteral("PRAGMA cache_size=%1").arg(-kSqliteCacheKiB));
    return;
  }
  // A file that is not a database fails here, before anything is written.
  exec(QStringLiteral("PRAGMA journal_mode=WAL"));
  // Every commit is on the disk before it returns, so a posting the user was
  // told is saved survives a power cut (with NORMAL, the last commits before
  // a checkpoint may be lost).
  exec(QStringLiteral("PRAGMA synchronous=FULL"));
  // A company file of a few hundred MB is read through a memory map of up to
  // 1 GiB (pages are read where the system keeps them, not copied into the
  // connection's cache), and the connection's page cache holds 64 MiB of
  // pages besides (written pages, the sorter of an unindexed ORDER BY). The
  // engine's defaults, no map and 2 MiB, make a list of 100,000 rows read
  // most of its pages from the system once for every row.
  exec(QStringLiteral("PRAGMA mmap_size=%1").arg(kSqliteMapBytes));
  exec(QStringLiteral("PRAGMA cache_size=%1").arg(-kSqliteCacheKiB));
}

void Connection::openPostgres(OpenMode mode) {
  db_ = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), qtName_);
  db_.setHostName(cs_.host);
  db_.setPort(cs_.port);
  db_.setUserName(cs_.user);
  if (!password_.isEmpty()) db_.setPassword(password_);
  db_.setDatabaseName(cs_.database);
  db_.setConnectOptions(QStringLiteral("connect_timeout=10;application_name=balmo"));
  if (!db_.open())
    throw DatabaseError(QStringLiteral("PostgreSQL sunucusuna bağlanılamadı (%1): %2")
                            .arg(cs_.describe(), db_.lastError().text().trimmed()));
  exec(QStringLiteral("SET extra_float_digits = 1"));
  exec(QStringLiteral("SET client_min_messages = warning"));
  // No just-in-time compilation of statements. The server compiles a
  // statement whose estimated cost passes jit_above_cost, which the reports
  // over every document line do (the period inventory, the stock by
  // warehouse): compiling took it a second and more, against the tenths it
  // saves on a million rows. A short statement of a save never reaches that
  // cost, so every connection, company or report, goes without.
  exec(QStringLiteral("SET jit = off"));
  if (mode == OpenMode::ReadOnly) {
    // Only read: nothing is set up, and no transaction may write.
    exec(QStringLiteral("SET default_transaction_read_only = on"));
    exec(!cs_.schema.isEmpty() ? QStringLiteral("SET search_path TO %1, public, pg_catalog")
                                     .arg(dialect_.quoteIdentifier(cs_.schema))
                               : QStringLiteral("SET search_path TO public, pg_catalog"));
    applyTimeout();
    return;
  }
  preparePostgresDatabase();
  if (!cs_.schema.isEmpty()) {
    exec(QStringLiteral("CREATE SCHEMA IF NOT EXISTS ") + dialect_.quoteIdentifier(cs_.schema));
    exec(QStringLiteral("SET search_path TO %1, public, pg_catalog")
             .arg(dialect_.quoteIdentifier(cs_.schema)));
  } else {
    exec(QStringLiteral("SET search_path TO public, pg_catalog"));
  }
  applyTimeout();
}

// The Turkish collations, the LIKE that folds Turkish case and round() for
// double precision live in the database's public schema; they are made once,
// by the first connection that finds them missing.
//
// The LIKE's functions compare Dialect::postgresLikeOperand of both sides
// with pg_catalog's LIKE operator: inlined into a statement, that is an
// operator over an expression of the column, which an index on that
// expression (a trigram index, for fragments) can answer. A database whose
// functions were made by an earlier version in another form has them made
// again, when this user may; otherwise LIKE keeps working as it did.
void Connection::preparePostgresDatabase() {
  const QString likeBody =
      QStringLiteral("SELECT %1 OPERATOR(pg_catalog.%3) %2")
          .arg(Dialect::postgresLikeOperand(QStringLiteral("$1")), Dialect::postgresLikeOperand(QStringLiteral("$2")));
  const QString likeFunctions[] = {
      QStringLiteral("CREATE OR REPLACE FUNCTION public.tr_like(text, text) RETURNS boolean "
                     "LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$%1$$")
          .arg(likeBody.arg(QStringLiteral("~~"))),
      QStringLiteral("CREATE OR REPLACE FUNCTION public.tr_not_like(text, text) RETURNS boolean "
                     "LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$%1$$")
          .arg(likeBody.arg(QStringLiteral("!~~"))),
  };
  const QString check = QStringLiteral(
      "SELECT (SELECT count(*) FROM pg_collation WHERE collnamespace = 'public'::regnamespace "
      "AND collname IN ('tr_ci', 'tr')) = 2 AND (SELECT count(*) FROM pg_operator WHERE "
      "oprnamespace = 'public'::regnamespace AND oprname IN ('~~', '!~~')) = 2 AND EXISTS (SELECT 1 FROM "
      "pg_proc WHERE pronamespace = 'public'::regnamespace AND proname = 'round')");
  const QString currentLike = QStringLiteral(
      "SELECT count(*) = 2 FROM pg_proc WHERE pronamespace = 'public'::regnamespace AND "
      "((proname = 'tr_like' AND prosrc = :like) OR (proname = 'tr_not_like' AND prosrc = :notLike))");
  const SqlParams bodies = {{QStringLiteral("like"), likeBody.arg(QStringLiteral("~~"))},
                            {QStringLiteral("notLike"), likeBody.arg(QStringLiteral("!~~"))}};
  if (scalar(check).toBool()) {
    if (scalar(currentLike, bodies).toBool()) return;
    try {
      Transaction t(*this);
      exec(QStringLiteral("SELECT pg_advisory_xact_lock(7406521)"));
      for (const QString& f : likeFunctions) exec(f);
      t.commit();
    } catch (const DatabaseError&) {
      // Functions another user owns: LIKE stays as it was, without indexes.
    }
    return;
  }
  Transaction t(*this);
  exec(QStringLiteral("SELECT pg_advisory_xact_lock(7406521)"));
  if (scalar(check).toBool()) {
    t.commit();
    return;
  }
  exec(
      QStringLiteral("CREATE COLLATION IF NOT EXISTS public.tr_ci (provider = icu, "
                     "locale = 'tr-TR-u-ks-level2', deterministic = false)"));
  exec(QStringLiteral("CREATE COLLATION IF NOT EXISTS public.tr (provider = icu, locale = 'tr-TR')"));
  for (const QString& f : likeFunctions) exec(f);
  for (const char* op : {"~~", "!~~"}) {
    const QString name = QString::fromLatin1(op);
    if (scalar(QStringLiteral("SELECT count(*) FROM pg_operator WHERE oprnamespace = 'public'::regnamespace AND "
                              "oprname = :op"),
               {{QStringLiteral("op"), name}})
            .toInt() > 0)
      continue;
    exec(QStringLiteral("CREATE OPERATOR public.%1 (LEFTARG = text, RIGHTARG = text, FUNCTION = public.%2)")
             .arg(name, name == QLatin1String("~~") ? QStringLiteral("tr_like") : QStringLiteral("tr_not_like")));
  }
  exec(
      QStringLiteral("CREATE OR REPLACE FUNCTION public.round(double precision, integer) RETURNS "
                     "double precision LANGUAGE sql IMMUTABLE PARALLEL SAFE AS "
                     "$$SELECT pg_catalog.round($1::numeric, $2)::double precision$$"));
  t.commit();
}

void Connection::close() {
  // Statements prepared on the SQLite handle go before it is closed.
  direct_->clear();
  cache_.clear();
  spare_.clear();
  forgetCatalogue();
  depth_ = 0;
  rollbackOnly_ = false;
  abortedBy_.reset();
  followUps_.clear();
  dropHeld();
  heldKeys_.clear();
  operationReads_.clear();
  savepoints_ = 0;
  twins_.clear();
  if (!qtName_.isEmpty()) {
    if (db_.isValid()) db_.close();
    db_ = QSqlDatabase();
    QSqlDatabase::removeDatabase(qtName_);
    qtName_.clear();
  }
}

void Connection::setCommandTimeout(int seconds) {
  timeoutSeconds_ = qMax(0, seconds);
  if (isOpen()) applyTimeout();
}

void Connection::applyTimeout() {
  if (cs_.engine == Engine::PostgreSQL)
    exec(QStringLiteral("SET statement_timeout = %1").arg(qint64(timeoutSeconds_) * 1000));
}

void Connection::beginStatement() {
  ensureOpen();
  deadlineMs_ = timeoutSeconds_ > 0 && cs_.engine == Engine::SQLite
                    ? QDateTime::currentMSecsSinceEpoch() + qint64(timeoutSeconds_) * 1000
                    : 0;
}

void Connection::fail(const QString& what, const QSqlError& error, const QString& sql) const {
  QString text = error.databaseText().trimmed();
  if (text.isEmpty()) text = error.text().trimmed();
  fail(what, text, error.nativeErrorCode(), sql);
}

void Connection::fail(const QString& what, QString text, const QString& code, const QString& sql) const {
  if (cs_.engine == Engine::SQLite && text.contains(QLatin1String("interrupted")))
    text = QStringLiteral("komut zaman aşımına uğradı (%1 saniye)").arg(timeoutSeconds_);
  // A unique key: SQLSTATE 23505 on PostgreSQL; on SQLite the constraint
  // code (19, or 2067 and 1555 as extended codes) with its fixed English text.
  const bool uniqueKey =
      cs_.engine == Engine::PostgreSQL
          ? code == QLatin1String("23505")
          : code == QLatin1String("2067") || code == QLatin1String("1555") ||
                (code == QLatin1String("19") && (text.contains(QLatin1String("UNIQUE constraint failed")) ||
                                                 text.contains(QLatin1String("PRIMARY KEY constraint failed"))));
  // Two workstations that waited for each other's rows (PostgreSQL's deadlock
  // or serialization failure): one of them is turned back, through no fault
  // of its user, and nothing of the operation is kept.
  // A lock not had in time (55P03) is the same for its user.
  const bool crossed = cs_.engine == Engine::PostgreSQL &&
                       (code == QLatin1String("40P01") || code == QLatin1String("40001") ||
                        code == QLatin1String("55P03"));
  const DatabaseError error =
      crossed ? DatabaseError(QStringLiteral("Aynı kayıtlar başka bir iş istasyonunda aynı anda kaydedildiği için "
                                             "işlem tamamlanamadı; bu işlemden hiçbir şey kaydedilmedi. Lütfen işlemi "
                                             "tekrar deneyiniz."))
              : DatabaseError(QStringLiteral("%1: %2\n%3").arg(what, text, sql.trimmed()),
                              uniqueKey ? DatabaseError::Cause::UniqueKey : DatabaseError::Cause::Other);
  // PostgreSQL refuses the rest of the transaction: its first failure is
  // what every later statement of it reports.
  if (cs_.engine == Engine::PostgreSQL && depth_ > 0 && !abortedBy_) abortedBy_ = error;
  throw error;
}

// ROLLBACK, and ROLLBACK TO SAVEPOINT, which gives a transaction whose
// failure came after the savepoint its statements back.
static bool rollsBack(const QString& sql) { return sql.trimmed().startsWith(QLatin1String("ROLLBACK"), Qt::CaseInsensitive); }

void Connection::refuseWhenAborted(const QString& positionalSql) const {
  if (abortedBy_ && depth_ > 0 && !rollsBack(positionalSql)) throw *abortedBy_;
}

QVariant Connection::toDb(const QVariant& value) const {
  switch (value.userType()) {
    case QMetaType::QDateTime: {
      const QDateTime dt = value.toDateTime();
      return dt.isValid() ? QVariant(dateTimeText(dt)) : QVariant(QVariant::String);
    }
    case QMetaType::QDate: {
      const QDate d = value.toDate();
      return d.isValid() ? QVariant(dateTimeText(QDateTime(d, QTime(0, 0)))) : QVariant(QVariant::String);
    }
    case QMetaType::QTime: {
      const QTime t = value.toTime();
      return t.isValid() ? QVariant(dateTimeText(QDateTime(QDate(1899, 12, 30), t)))
                         : QVariant(QVariant::String);
    }
    case QMetaType::Bool:
      return cs_.engine == Engine::SQLite ? QVariant(value.toBool() ? 1 : 0) : value;
    default:
      return value;
  }
}

const ParsedSql& Connection::parsed(const QString& sql) {
  auto pit = parsed_.constFind(sql);
  if (pit == parsed_.constEnd()) {
    if (parsed_.size() >= 1024) parsed_.clear();
    pit = parsed_.insert(sql, parseParameters(sql));
  }
  return *pit;
}

QVariantList Connection::positionalValues(const ParsedSql& parsed, const QString& sql,
                                          const SqlParams& params) const {
  QVariantList values;
  values.reserve(parsed.names.size());
  const ParamLookup lookup(params);
  for (const QString& name : parsed.names) {
    const QVariant* value = lookup.find(name);
    if (!value) throw DatabaseError(QStringLiteral("Komutun :%1 parametresine değer verilmedi.\n%2").arg(name, sql));
    values << *value;
  }
  return values;
}

QSqlQuery& Connection::run(const QString& sql, const SqlParams& params) {
  if (statementSeen) statementSeen(sql, params);
  const ParsedSql p = parsed(sql);  // a copy: the cache may be cleared before the statement runs
  const QVariantList values = positionalValues(p, sql, params);
  checkOddValues(sql, p, values);
  if (!params.isEmpty() && writesRows(sql)) checkTextWidths(sql, params);
  return runPositional(p.sql, values);
}

void Connection::read(const QString& sql, const SqlParams& params, RowReader& reader) {
  if (statementSeen) statementSeen(sql, params);
  const ParsedSql p = parsed(sql);
  const QVariantList values = positionalValues(p, sql, params);
  checkOddValues(sql, p, values);
  if (isSchemaStatement(p.sql)) {  // through run(), which keeps the catalogue in step
    release(runPositional(p.sql, values));
    reader.columns({});
    return;
  }
  refuseWhenAborted(p.sql);
  if (!held_.empty()) writeHeld(p.sql);
  noteStatement(p.sql);
  beginStatement();
  if (cs_.engine == Engine::SQLite)
    readSqlite(p.sql, values, reader);
  else
    readPostgres(p, values, reader);
}

// ---------------------------------------------------------------------------
// Reads of one operation

// The calls a read handed its reader, kept to hand them again.
struct Connection::OperationRead {
  enum class Kind : quint8 { Row, Null, Integer, Real, Text, Bytes, Value };
  struct Call {
    Kind kind;
    int column;
    qint64 integer;
    double real;
    QByteArray data;  // of a text or bytes
    QVariant value;
  };
  QVector<ResultColumn> columns;
  std::vector<Call> calls;
  QSet<QString> words;  // the statement's names, lower case
  bool whole = true;    // false: too long to keep
  bool locked = false;  // read under its rows' lock (readLocked): no other workstation can change them
};

namespace {
// A lock taken may have waited for another workstation's write: what the
// operation read goes, except the rows it holds locked itself.
void forgetUnlocked(QHash<QString, std::shared_ptr<const Connection::OperationRead>>& reads) {
  for (auto it = reads.begin(); it != reads.end();) it = (*it)->locked ? std::next(it) : reads.erase(it);
}
}  // namespace

namespace {

using OperationRead = Connection::OperationRead;

// The most calls one read may keep: a reference row is short; a long result
// is read again rather than held.
constexpr size_t kMostKeptCalls = 20000;
constexpr int kMostKeptReads = 512;

// Passes a read on to its reader and keeps what it handed over.
class KeepingReader : public RowReader {
 public:
  KeepingReader(RowReader& to, OperationRead& kept) : to_(to), kept_(kept) {}

  void columns(const QVector<ResultColumn>& c) override {
    kept_.columns = c;
    to_.columns(c);
  }
  void row() override {
    keep({OperationRead::Kind::Row, -1, 0, 0, {}, {}});
    to_.row();
  }
  void null(int column) override {
    keep({OperationRead::Kind::Null, column, 0, 0, {}, {}});
    to_.null(column);
  }
  void integer(int column, qint64 value) override {
    keep({OperationRead::Kind::Integer, column, value, 0, {}, {}});
    to_.integer(column, value);
  }
  void real(int column, double value) override {
    keep({OperationRead::Kind::Real, column, 0, value, {}, {}});
    to_.real(column, value);
  }
  void text(int column, const char* utf8, int length) override {
    if (kept_.whole) keep({OperationRead::Kind::Text, column, 0, 0, QByteArray(utf8, length), {}});
    to_.text(column, utf8, length);
  }
  void bytes(int column, const char* data, int length) override {
    if (kept_.whole) keep({OperationRead::Kind::Bytes, column, 0, 0, QByteArray(data, length), {}});
    to_.bytes(column, data, length);
  }
  void value(int column, const QVariant& value) override {
    keep({OperationRead::Kind::Value, column, 0, 0, {}, value});
    to_.value(column, value);
  }

 private:
  void keep(OperationRead::Call&& call) {
    if (!kept_.whole) return;
    if (kept_.calls.size() >= kMostKeptCalls) {
      kept_.whole = false;
      kept_.calls.clear();
      return;
    }
    kept_.calls.push_back(std::move(call));
  }
  RowReader& to_;
  OperationRead& kept_;
};

void handOver(const OperationRead& kept, RowReader& reader) {
  reader.columns(kept.columns);
  for (const OperationRead::Call& c : kept.calls) {
    switch (c.kind) {
      case OperationRead::Kind::Row: reader.row(); break;
      case OperationRead::Kind::Null: reader.null(c.column); break;
      case OperationRead::Kind::Integer: reader.integer(c.column, c.integer); break;
      case OperationRead::Kind::Real: reader.real(c.column, c.real); break;
      case OperationRead::Kind::Text: reader.text(c.column, c.data.constData(), c.data.size()); break;
      case OperationRead::Kind::Bytes: reader.bytes(c.column, c.data.constData(), c.data.size()); break;
      case OperationRead::Kind::Value: reader.value(c.column, c.value); break;
    }
  }
}

// The rows as VariantRows keeps them, as wide as the result.
class GrowingRows : public RowReader {
 public:
  QVector<QVector<QVariant>> rows;
  void columns(const QVector<ResultColumn>& c) override { width_ = c.size(); }
  void row() override { rows.append(QVector<QVariant>(width_)); }
  void null(int) override {}
  void integer(int column, qint64 value) override { set(column, value); }
  void real(int column, double value) override { set(column, value); }
  void text(int column, const char* utf8, int length) override { set(column, QString::fromUtf8(utf8, length)); }
  void bytes(int, const char*, int) override {}
  void value(int column, const QVariant& value) override { set(column, value); }

 private:
  void set(int column, const QVariant& v) {
    if (column < rows.last().size()) rows.last()[column] = v;
  }
  int width_ = 0;
};

// The statement with its values, as the key of what a read kept.
QString operationKey(const QString& sql, const SqlParams& params) {
  QString key = sql;
  for (const auto& [name, value] : params) {
    key += QChar(0x1f) + name.toLower() + QChar(0x1e) + QString::number(value.userType()) + QChar(0x1e);
    switch (value.userType()) {
      case QMetaType::QDateTime: key += value.toDateTime().toString(Qt::ISODateWithMs); break;
      case QMetaType::QByteArray: key += QString::fromLatin1(value.toByteArray().toHex()); break;
      case QMetaType::Double: key += QString::number(value.toDouble(), 'g', 17); break;
      default: key += value.isNull() ? QStringLiteral("\\N") : value.toString(); break;
    }
  }
  return key;
}

// The names a statement uses (tables, columns, words), lower case.
QSet<QString> wordsOf(const QString& sql) {
  QSet<QString> words;
  int i = 0;
  const int n = sql.size();
  while (i < n) {
    const QChar c = sql.at(i);
    if (c.isLetter() || c == QLatin1Char('_')) {
      const int from = i;
      while (i < n && (sql.at(i).isLetterOrNumber() || sql.at(i) == QLatin1Char('_'))) ++i;
      words.insert(sql.mid(from, i - from).toLower());
    } else {
      ++i;
    }
  }
  return words;
}

// The first word of a statement, lower case, and where it ends.
QString firstWord(const QString& sql, int from, int* end = nullptr) {
  int i = from;
  while (i < sql.size() && (sql.at(i).isSpace() || sql.at(i) == QLatin1Char('('))) ++i;
  const bool quoted = i < sql.size() && sql.at(i) == QLatin1Char('"');
  if (quoted) ++i;
  const int start = i;
  while (i < sql.size() && (sql.at(i).isLetterOrNumber() || sql.at(i) == QLatin1Char('_'))) ++i;
  const QString word = sql.mid(start, i - start).toLower();
  if (quoted && i < sql.size() && sql.at(i) == QLatin1Char('"')) ++i;
  if (end) *end = i;
  return word;
}

// A read that locks rows or keys, and may so have waited for another
// workstation's write.
bool locks(const QString& sql) {
  return sql.contains(QLatin1String(" for update"), Qt::CaseInsensitive) ||
         sql.contains(QLatin1String(" for share"), Qt::CaseInsensitive) ||
         sql.contains(QLatin1String(" for no key update"), Qt::CaseInsensitive) ||
         sql.contains(QLatin1String("pg_advisory"), Qt::CaseInsensitive);
}

}  // namespace

const Connection::StatementNote& Connection::noteOf(const QString& sql) const {
  if (auto it = statementNotes_.constFind(sql); it != statementNotes_.constEnd()) return *it;
  if (statementNotes_.size() >= 2048) statementNotes_.clear();
  StatementNote n;
  n.locks = locks(sql);
  n.lower = sql.toLower();
  n.words = wordsOf(sql);
  int end = 0;
  const QString head = firstWord(sql, 0, &end);
  static const QSet<QString> kQuiet{QStringLiteral("begin"),     QStringLiteral("commit"),  QStringLiteral("end"),
                                    QStringLiteral("savepoint"), QStringLiteral("release"), QStringLiteral("set"),
                                    QStringLiteral("show"),      QStringLiteral("explain"), QStringLiteral("rollback")};
  n.select = head == QLatin1String("select");
  n.quiet = kQuiet.contains(head);
  if (head == QLatin1String("update")) {
    n.table = firstWord(sql, end);
  } else if (head == QLatin1String("insert") || head == QLatin1String("delete")) {
    int at = end;
    QString next = firstWord(sql, at, &at);
    if (head == QLatin1String("insert") && next == QLatin1String("or")) {  // INSERT OR REPLACE INTO
      firstWord(sql, at, &at);
      next = firstWord(sql, at, &at);
    }
    if (next == QLatin1String("into") || next == QLatin1String("from")) n.table = firstWord(sql, at);
  }
  if (n.table == QLatin1String("only")) n.table.clear();
  return *statementNotes_.insert(sql, std::move(n));
}

void Connection::noteStatement(const QString& sql) {
  if (operationReads_.isEmpty()) return;
  const StatementNote& n = noteOf(sql);
  if (n.select) {
    if (n.locks) forgetUnlocked(operationReads_);
    return;
  }
  if (n.quiet) return;
  if (n.table.isEmpty()) {
    operationReads_.clear();
    return;
  }
  const QString table = n.table;  // the note may go with the reads' words
  forgetOperationReads(table);
}

void Connection::forgetOperationReads(const QString& table) {
  if (table.isEmpty()) {
    operationReads_.clear();
    return;
  }
  const QString t = table.toLower();
  for (auto it = operationReads_.begin(); it != operationReads_.end();)
    it = (*it)->words.contains(t) ? operationReads_.erase(it) : std::next(it);
}

void Connection::readOnce(const QString& sql, const SqlParams& params, RowReader& reader) {
  if ((depth_ == 0 && readScopes_ == 0) || abortedBy_ || noteOf(sql).locks) {
    read(sql, params, reader);
    return;
  }
  const QString key = operationKey(sql, params);
  if (auto it = operationReads_.constFind(key); it != operationReads_.constEnd()) {
    const std::shared_ptr<const OperationRead> kept = *it;  // the reader may read again meanwhile
    handOver(*kept, reader);
    return;
  }
  auto kept = std::make_shared<OperationRead>();
  KeepingReader keeping(reader, *kept);
  read(sql, params, keeping);
  if (!kept->whole || (depth_ == 0 && readScopes_ == 0)) return;
  if (operationReads_.size() >= kMostKeptReads) operationReads_.clear();
  kept->words = noteOf(sql).words;
  operationReads_.insert(key, std::move(kept));
}

void Connection::readLocked(const QString& sql, const QString& lock, const SqlParams& params, RowReader& reader) {
  if (lock.isEmpty() || depth_ == 0 || abortedBy_) {
    read(sql + lock, params, reader);
    return;
  }
  // The lock may have waited for another workstation's write: what was read
  // before it goes (noteStatement), then the row read under it is kept.
  auto kept = std::make_shared<OperationRead>();
  KeepingReader keeping(reader, *kept);
  read(sql + lock, params, keeping);
  if (!kept->whole || depth_ == 0) return;
  if (operationReads_.size() >= kMostKeptReads) operationReads_.clear();
  kept->words = noteOf(sql).words;
  kept->locked = true;
  operationReads_.insert(operationKey(sql, params), std::move(kept));
}

bool Connection::readKept(const QString& sql, const SqlParams& params) const {
  if ((depth_ == 0 && readScopes_ == 0) || abortedBy_ || noteOf(sql).locks) return false;
  return operationReads_.contains(operationKey(sql, params));
}

QVector<QVector<QVariant>> Connection::rowsOnce(const QString& sql, const SqlParams& params) {
  GrowingRows rows;
  readOnce(sql, params, rows);
  return std::move(rows.rows);
}

QVariant Connection::scalarOnce(const QString& sql, const SqlParams& params) {
  const QVector<QVector<QVariant>> rows = rowsOnce(sql, params);
  return rows.isEmpty() || rows.first().isEmpty() ? QVariant() : rows.first().first();
}

// Values are refused before any statement runs with them, the same way on
// both engines; a value written to a column is named by the column, any
// other (a condition's) by its parameter.
void Connection::checkOddValues(const QString& sql, const ParsedSql& parsed, const QVariantList& values) const {
  for (int i = 0; i < values.size(); ++i) {
    const OddValue odd = oddValue(values.at(i));
    if (odd == OddValue::None) continue;
    const QString& parameter = parsed.names.at(i);
    QString name = parameter;
    if (writesRows(sql)) {
      for (const auto& [column, p] : cachedWriteShape(sql).columns) {
        if (p.compare(parameter, Qt::CaseInsensitive) == 0) {
          name = column;
          break;
        }
      }
    }
    throw oddValueRefused(name, odd);
  }
}

void Connection::checkTextWidths(const QString& sql, const SqlParams& params) {
  const WriteShape shape = cachedWriteShape(sql);
  if (shape.columns.isEmpty()) return;
  const ParamLookup lookup(params);
  for (const auto& [column, parameter] : shape.columns) {
    const QVariant* value = lookup.find(parameter);
    if (!value || value->userType() != QMetaType::QString) continue;
    const std::optional<ColumnInfo> info = this->column(shape.table, column);
    if (info && info->type == FieldType::String && info->width > 0 && textLength(value->toString()) > info->width)
      throw textTooLong(column, info->width);
  }
}

QSqlQuery& Connection::runPositional(const QString& positionalSql, const QVariantList& values) {
  refuseWhenAborted(positionalSql);
  if (!held_.empty()) writeHeld(positionalSql);
  noteStatement(positionalSql);
  beginStatement();
  QSqlQuery* q = nullptr;
  if (values.isEmpty()) {
    // Statements without values run unprepared: PostgreSQL cannot prepare
    // BEGIN, SET or schema statements.
    spare_.push_back(std::make_shared<QSqlQuery>(db_));
    q = spare_.back().get();
    q->setForwardOnly(true);
    if (cs_.engine == Engine::PostgreSQL) q->setNumericalPrecisionPolicy(QSql::HighPrecision);
    if (!q->exec(positionalSql)) {
      const QSqlError e = q->lastError();
      spare_.pop_back();
      fail(QStringLiteral("Veritabanı komutu çalıştırılamadı"), e, positionalSql);
    }
    if (isSchemaStatement(positionalSql)) {
      clearStatementCache();
      noteSchemaChange(positionalSql);
    }
    if (abortedBy_ && depth_ > 0 && rollsBack(positionalSql)) abortedBy_.reset();
    return *q;
  }
  auto it = cache_.find(positionalSql);
  if (it != cache_.end() && !it->inUse) {
    q = it->query.get();
    it->inUse = true;
    it->lastUse = ++useCounter_;
  } else {
    auto fresh = std::make_shared<QSqlQuery>(db_);
    fresh->setForwardOnly(true);
    if (cs_.engine == Engine::PostgreSQL) fresh->setNumericalPrecisionPolicy(QSql::HighPrecision);
    if (!fresh->prepare(positionalSql))
      fail(QStringLiteral("Veritabanı komutu hazırlanamadı"), fresh->lastError(), positionalSql);
    q = fresh.get();
    if (it == cache_.end()) {
      if (cache_.size() >= 128) {  // forget the least recently used idle statement
        auto oldest = cache_.end();
        for (auto c = cache_.begin(); c != cache_.end(); ++c)
          if (!c->inUse && (oldest == cache_.end() || c->lastUse < oldest->lastUse)) oldest = c;
        if (oldest != cache_.end()) cache_.erase(oldest);
      }
      CachedQuery& cq = cache_[positionalSql];
      cq.query = std::move(fresh);
      cq.inUse = true;
      cq.lastUse = ++useCounter_;
    } else {
      spare_.push_back(std::move(fresh));
    }
  }
  for (int i = 0; i < values.size(); ++i) q->bindValue(i, toDb(values.at(i)));
  if (!q->exec()) {
    const QSqlError e = q->lastError();
    release(*q);
    fail(QStringLiteral("Veritabanı komutu çalıştırılamadı"), e, positionalSql);
  }
  return *q;
}

void Connection::release(QSqlQuery& query) {
  query.finish();
  for (auto it = cache_.begin(); it != cache_.end(); ++it) {
    if (it->query.get() == &query) {
      it->inUse = false;
      return;
    }
  }
  for (auto it = spare_.begin(); it != spare_.end(); ++it) {
    if (it->get() == &query) {
      spare_.erase(it);
      return;
    }
  }
}

void Connection::clearStatementCache() {
  direct_->clear();
  for (auto it = cache_.begin(); it != cache_.end();) {
    if (it->inUse) {
      spare_.push_back(std::move(it->query));  // freed when its user releases it
      it = cache_.erase(it);
    } else {
      it = cache_.erase(it);
    }
  }
}

int Connection::exec(const QString& sql, const SqlParams& params) {
  QSqlQuery& q = run(sql, params);
  const int affected = q.numRowsAffected();
  release(q);
  return affected;
}

QVariant Connection::scalar(const QString& sql, const SqlParams& params) {
  QSqlQuery& q = run(sql, params);
  QVariant v;
  if (q.next()) v = q.value(0);
  release(q);
  return v;
}

// ---------------------------------------------------------------------------
// Catalogue

// Keeps what the catalogue remembers in step with a schema statement: a
// created table joins the list, an altered one is read again; anything else
// makes the whole catalogue be read again.
void Connection::noteSchemaChange(const QString& sql) {
  static const QRegularExpression re(
      QStringLiteral("^\\s*(CREATE\\s+TABLE|ALTER\\s+TABLE|CREATE\\s+(?:UNIQUE\\s+)?INDEX\\s+\\w+\\s+ON)\\s+\"?(\\w+)\"?"),
      QRegularExpression::CaseInsensitiveOption);
  const auto m = re.match(sql);
  if (!m.hasMatch()) {
    if (sql.trimmed().startsWith(QLatin1String("DROP"), Qt::CaseInsensitive)) twins_.clear();
    forgetCatalogue();
    return;
  }
  const QString table = m.captured(2);
  columnCache_.remove(table.toLower());
  if (m.captured(1).startsWith(QLatin1String("CREATE"), Qt::CaseInsensitive) &&
      m.captured(1).contains(QLatin1String("TABLE"), Qt::CaseInsensitive) && tableCacheValid_ &&
      !tableCache_.contains(table, Qt::CaseInsensitive))
    tableCache_ << (cs_.engine == Engine::PostgreSQL ? table.toLower() : table);
}

bool Connection::makeTemporaryTwin(const QString& table) {
  if (twins_.contains(table.toLower())) return true;
  QString name;
  for (const QString& t : tables())
    if (t.compare(table, Qt::CaseInsensitive) == 0) name = t;
  if (name.isEmpty()) return false;
  if (cs_.engine == Engine::SQLite) {
    if (scalar(QStringLiteral("SELECT 1 FROM temp.sqlite_master WHERE type = 'table' AND name = :name COLLATE NOCASE"),
               {{QStringLiteral("name"), name}})
            .isValid()) {
      if (depth_ == 0) twins_.insert(table.toLower());
      return true;
    }
    // The table's own statement, made temporary, keeps every column, its
    // key counter and its collations.
    const QString create = scalar(QStringLiteral("SELECT sql FROM main.sqlite_master WHERE type = 'table' AND name = :name"),
                                  {{QStringLiteral("name"), name}})
                               .toString();
    static const QRegularExpression head(QStringLiteral("^\\s*CREATE\\s+TABLE\\s+"),
                                         QRegularExpression::CaseInsensitiveOption);
    exec(QString(create).replace(head, QStringLiteral("CREATE TEMP TABLE ")));
    QStringList indexes;
    QSqlQuery& q = run(QStringLiteral("SELECT sql FROM main.sqlite_master WHERE type = 'index' AND tbl_name = :name "
                                      "AND sql IS NOT NULL"),
                       {{QStringLiteral("name"), name}});
    while (q.next()) indexes << q.value(0).toString();
    release(q);
    static const QRegularExpression index(QStringLiteral("^\\s*CREATE\\s+(UNIQUE\\s+)?INDEX\\s+"),
                                          QRegularExpression::CaseInsensitiveOption);
    for (const QString& sql : indexes) {
      QString twin = sql;
      const auto m = index.match(twin);
      if (!m.hasMatch()) continue;
      exec(twin.replace(0, m.capturedLength(), m.captured(0) + QStringLiteral("temp.")));
    }
  } else {
    const QString schema = scalar(QStringLiteral("SELECT current_schema()")).toString();
    exec(QStringLiteral("CREATE TEMP TABLE IF NOT EXISTS %1 (LIKE %2.%1 INCLUDING ALL)")
             .arg(dialect_.quoteIdentifier(name), dialect_.quoteIdentifier(schema)));
  }
  forgetCatalogue();
  // A twin made inside a transaction goes with its rollback: it is looked
  // for again next time.
  if (depth_ == 0) twins_.insert(table.toLower());
  return true;
}

void Connection::forgetCatalogue() {
  allColumnsLoaded_ = false;
  columnCache_.clear();
  tableCache_.clear();
  tableCacheValid_ = false;
}

QStringList Connection::tables() {
  if (tableCacheValid_) return tableCache_;
  const QString sql =
      cs_.engine == Engine::SQLite
          ? QStringLiteral("SELECT name FROM sqlite_master WHERE type IN ('table', 'view') AND "
                           "substr(name, 1, 7) <> 'sqlite_' ORDER BY name")
          : QStringLiteral("SELECT relname FROM pg_class WHERE relnamespace = current_schema()::regnamespace "
                           "AND relkind IN ('r', 'v', 'p', 'm') ORDER BY relname");
  QSqlQuery& q = run(sql, {});
  QStringList out;
  while (q.next()) out << q.value(0).toString();
  release(q);
  tableCache_ = out;
  tableCacheValid_ = true;
  return out;
}

bool Connection::hasTable(const QString& table) {
  return tables().contains(table, Qt::CaseInsensitive);
}

QVector<ColumnInfo> Connection::columns(const QString& table) {
  const QString key = table.toLower();
  auto cached = columnCache_.constFind(key);
  if (cached != columnCache_.constEnd()) return *cached;

  if (cs_.engine == Engine::PostgreSQL) {
    loadPostgresColumns(allColumnsLoaded_ ? table : QString());
    allColumnsLoaded_ = true;
    auto found = columnCache_.constFind(key);
    return found == columnCache_.constEnd() ? QVector<ColumnInfo>() : *found;
  }
  QVector<ColumnInfo> out;
  QSqlQuery& q = run(QStringLiteral("SELECT name, type, \"notnull\", dflt_value, pk FROM "
                                    "pragma_table_info(:t) ORDER BY cid"),
                     {{QStringLiteral("t"), table}});
  int pkCount = 0;
  while (q.next()) {
    ColumnInfo c;
    c.name = q.value(0).toString();
    c.typeName = q.value(1).toString().toLower();
    c.nullable = q.value(2).toInt() == 0;
    c.defaultValue = q.value(3).toString();
    c.primaryKey = q.value(4).toInt() > 0;
    if (c.primaryKey) c.nullable = false;
    pkCount += c.primaryKey ? 1 : 0;
    out << c;
  }
  release(q);
  sqlite3* h = sqliteHandle(db_);
  for (ColumnInfo& c : out) {
    const char* type = nullptr;
    const char* coll = nullptr;
    int notNull = 0, pk = 0, autoinc = 0;
    if (h && sqlite3_table_column_metadata(h, nullptr, table.toUtf8().constData(), c.name.toUtf8().constData(), &type,
                                           &coll, &notNull, &pk, &autoinc) == SQLITE_OK) {
      c.collation = QString::fromUtf8(coll).toLower();
      if (c.collation == QLatin1String("binary")) c.collation.clear();
    }
    // An INTEGER PRIMARY KEY alone is the row id, which the engine fills.
    c.identity = c.primaryKey && pkCount == 1 && c.typeName == QLatin1String("integer");
  }
  for (ColumnInfo& c : out) {
    completeColumn(c);
    // Whatever the declared name, SQLite keeps an integer in up to 8 bytes.
    if (c.type == FieldType::Integer) c.integerBytes = 8;
  }
  columnCache_.insert(key, out);
  return out;
}

// Reads the columns of one table, or of every table of the schema when the
// name is empty, in one query of PostgreSQL's own catalogue.
void Connection::loadPostgresColumns(const QString& table) {
  QSqlQuery& q = run(
      QStringLiteral(
          "SELECT c.relname, a.attname, format_type(a.atttypid, a.atttypmod), a.attnotnull, "
          "COALESCE(pg_get_expr(d.adbin, d.adrelid), ''), a.attidentity <> '', COALESCE(coll.collname, ''), "
          "EXISTS (SELECT 1 FROM pg_index i WHERE i.indrelid = c.oid AND i.indisprimary AND a.attnum = ANY (i.indkey)) "
          "FROM pg_class c JOIN pg_attribute a ON a.attrelid = c.oid AND a.attnum > 0 AND NOT a.attisdropped "
          "LEFT JOIN pg_attrdef d ON d.adrelid = c.oid AND d.adnum = a.attnum "
          "LEFT JOIN pg_collation coll ON coll.oid = a.attcollation AND a.attcollation <> 100 "
          "WHERE c.relnamespace = current_schema()::regnamespace AND c.relkind IN ('r', 'v', 'p', 'm') "
          "AND (:t = '' OR c.relname = lower(:t)) ORDER BY c.relname, a.attnum"),
      {{QStringLiteral("t"), table.isEmpty() ? QStringLiteral("") : table}});  // a null text would bind as NULL
  QHash<QString, QVector<ColumnInfo>> read;
  while (q.next()) {
    ColumnInfo c;
    c.name = q.value(1).toString();
    c.typeName = q.value(2).toString().toLower().replace(QLatin1String("character varying"), QLatin1String("varchar"));
    c.nullable = !q.value(3).toBool();
    c.defaultValue = q.value(4).toString();
    c.identity = q.value(5).toBool() || c.defaultValue.startsWith(QLatin1String("nextval("));
    if (c.identity) c.defaultValue.clear();
    c.collation = q.value(6).toString().toLower();
    c.primaryKey = q.value(7).toBool();
    completeColumn(c);
    read[q.value(0).toString().toLower()] << c;
  }
  release(q);
  if (!table.isEmpty()) read.insert(table.toLower(), read.value(table.toLower()));  // remembered even when absent
  for (auto it = read.cbegin(); it != read.cend(); ++it) columnCache_.insert(it.key(), it.value());
}

void Connection::completeColumn(ColumnInfo& c) {
  c.type = fieldTypeFromName(c.typeName);
  if (c.type == FieldType::Integer && c.integerBytes == 0) {
    const QString& t = c.typeName;
    if (t.startsWith(QLatin1String("bigint")) || t == QLatin1String("int8") || t == QLatin1String("bigserial"))
      c.integerBytes = 8;
    else if (t.startsWith(QLatin1String("smallint")) || t == QLatin1String("int2"))
      c.integerBytes = 2;
    else
      c.integerBytes = 4;
  }
  if (c.width == 0 && c.type == FieldType::String) {
    const int open = c.typeName.indexOf(QLatin1Char('('));
    if (open > 0) c.width = c.typeName.mid(open + 1, c.typeName.indexOf(QLatin1Char(')')) - open - 1).toInt();
  }
}

std::optional<ColumnInfo> Connection::column(const QString& table, const QString& column) {
  // Read through a const copy: the cached columns are shared, never copied.
  const QVector<ColumnInfo> all = columns(table);
  for (const ColumnInfo& c : all)
    if (c.name.compare(column, Qt::CaseInsensitive) == 0) return c;
  return std::nullopt;
}

QVector<IndexInfo> Connection::indexes(const QString& table) {
  QVector<IndexInfo> out;
  if (cs_.engine == Engine::SQLite) {
    QSqlQuery& q = run(QStringLiteral("SELECT name, \"unique\", origin FROM pragma_index_list(:t) ORDER BY name"),
                       {{QStringLiteral("t"), table}});
    while (q.next()) {
      IndexInfo i;
      i.name = q.value(0).toString();
      i.unique = q.value(1).toInt() != 0;
      i.primaryKey = q.value(2).toString() == QLatin1String("pk");
      out << i;
    }
    release(q);
    for (IndexInfo& i : out) {
      QSqlQuery& c = run(QStringLiteral("SELECT name FROM pragma_index_info(:i) ORDER BY seqno"),
                         {{QStringLiteral("i"), i.name}});
      while (c.next()) i.columns << c.value(0).toString();
      release(c);
    }
    const QStringList pk = primaryKey(table);
    bool havePk = false;
    for (const IndexInfo& i : out) havePk = havePk || i.primaryKey;
    if (!havePk && !pk.isEmpty()) {  // the row id key has no index of its own
      IndexInfo i;
      i.name = table + QStringLiteral("_pkey");
      i.columns = pk;
      i.unique = i.primaryKey = true;
      out << i;
    }
  } else {
    QSqlQuery& q = run(
        QStringLiteral(
            "SELECT i.relname, ix.indisunique, ix.indisprimary, array_to_string(ARRAY(SELECT "
            "coalesce(a.attname, '') FROM unnest(ix.indkey) WITH ORDINALITY k(attnum, n) LEFT JOIN pg_attribute a ON "
            "a.attrelid = t.oid AND a.attnum = k.attnum ORDER BY k.n), ',') FROM pg_class t JOIN "
            "pg_index ix ON ix.indrelid = t.oid JOIN pg_class i ON i.oid = ix.indexrelid WHERE "
            "t.relname = lower(:t) AND t.relnamespace = current_schema()::regnamespace ORDER BY "
            "i.relname"),
        {{QStringLiteral("t"), table}});
    while (q.next()) {
      IndexInfo i;
      i.name = q.value(0).toString();
      i.unique = q.value(1).toBool();
      i.primaryKey = q.value(2).toBool();
      i.columns = q.value(3).toString().split(QLatin1Char(','));
      if (i.columns == QStringList{QString()}) i.columns.clear();
      out << i;
    }
    release(q);
  }
  return out;
}

QStringList Connection::primaryKey(const QString& table) {
  QStringList out;
  const QVector<ColumnInfo> all = columns(table);
  for (const ColumnInfo& c : all)
    if (c.primaryKey) out << c.name;
  return out;
}

// ---------------------------------------------------------------------------
// Transactions

namespace {

// A follow-up runs after its transaction has ended: what it throws cannot
// change that, and must not reach a destructor.
void runFollowUp(const std::function<void()>& f) {
  if (!f) return;
  try {
    f();
  } catch (const std::exception& e) {
    qWarning("İşlem sonrası adım yapılamadı: %s", e.what());
  } catch (...) {
    qWarning("İşlem sonrası adım yapılamadı");
  }
}

}  // namespace

void Connection::whenTransactionEnds(std::function<void()> committed, std::function<void()> rolledBack) {
  if (depth_ == 0) {
    if (committed) committed();
    return;
  }
  followUps_.push_back({std::move(committed), std::move(rolledBack)});
}

void Connection::holdWrites(const void* key, const QString& table, std::function<void()> flush,
                            std::function<void()> drop) {
  if (depth_ == 0)
    throw DatabaseError(QStringLiteral("Kayıtlar yalnızca bir işlemin (transaction) içinde bekletilebilir."));
  if (abortedBy_) throw *abortedBy_;
  for (const HeldWrites& h : held_)
    if (h.key == key) return;
  // What the operation read of the table no longer holds all its rows.
  forgetOperationReads(table);
  held_.push_back({key, table.toLower(), std::move(flush), std::move(drop)});
}

void Connection::writeHeld(const QString& text) {
  // A hold leaves the list before its rows are written: the statements that
  // write them name the table too.
  const QString lower = text.isEmpty() ? QString() : noteOf(text).lower;
  for (size_t i = 0; i < held_.size();) {
    if (!text.isEmpty() && !lower.contains(held_[i].table)) {
      ++i;
      continue;
    }
    const std::function<void()> flush = std::move(held_[i].flush);
    held_.erase(held_.begin() + ptrdiff_t(i));
    flush();
  }
}

void Connection::dropHeld() {
  std::vector<HeldWrites> dropped;
  dropped.swap(held_);
  for (auto it = dropped.rbegin(); it != dropped.rend(); ++it) runFollowUp(it->drop);
}

void Connection::lockKeys(qint64 space, const QStringList& keys) {
  if (depth_ == 0) throw DatabaseError(QStringLiteral("Kilit yalnızca bir işlemin (transaction) içinde alınabilir."));
  if (cs_.engine != Engine::PostgreSQL) return;
  QStringList missing;
  for (const QString& key : keys)
    if (!heldKeys_.contains({space, key}) && !missing.contains(key)) missing << key;
  // A lock may have waited for another workstation's write: what the
  // operation read before it is read again.
  if (!missing.isEmpty()) forgetUnlocked(operationReads_);
  // Up to 50 locks a statement, one round trip: the server takes a row's
  // expressions from left to right, so they are still taken in the order
  // given. A statement that fails has taken none that counts: the
  // transaction is over.
  constexpr int kPerStatement = 50;
  for (int from = 0; from < missing.size(); from += kPerStatement) {
    const int n = std::min(kPerStatement, int(missing.size()) - from);
    QStringList takes;
    SqlParams params;
    for (int i = 0; i < n; ++i) {
      const QString name = QStringLiteral("Key%1").arg(i);
      takes << QStringLiteral("pg_advisory_xact_lock(hashtextextended(current_schema() || '/' || :%1, %2))")
                   .arg(name)
                   .arg(space);
      params << qMakePair(name, QVariant(missing.at(from + i)));
    }
    exec(QStringLiteral("SELECT ") + takes.join(QStringLiteral(", ")), params);
    for (int i = 0; i < n; ++i) heldKeys_.insert({space, missing.at(from + i)});
  }
}

bool Connection::holdsKey(qint64 space, const QString& key) const {
  if (depth_ == 0) return false;
  return cs_.engine != Engine::PostgreSQL || heldKeys_.contains({space, key});
}

void Connection::rolledBack() {
  abortedBy_.reset();
  operationReads_.clear();
  dropHeld();
  std::vector<FollowUp> ended;
  ended.swap(followUps_);
  for (auto it = ended.rbegin(); it != ended.rend(); ++it) runFollowUp(it->rolledBack);
}

Transaction::Transaction(Connection& connection) : c_(connection) {
  c_.ensureOpen();
  if (c_.depth_ == 0) {
    c_.exec(c_.dialect().beginTransaction());
    c_.rollbackOnly_ = false;
    c_.abortedBy_.reset();
    c_.followUps_.clear();
    c_.dropHeld();
    c_.heldKeys_.clear();
    c_.operationReads_.clear();
    c_.savepoints_ = 0;
    ++c_.transactionNumber_;
  }
  ++c_.depth_;
}

Transaction::~Transaction() {
  if (done_) {
    for (const auto& f : committed_) runFollowUp(f);
    return;
  }
  if (c_.depth_ == 1) {
    try {
      if (c_.isOpen()) c_.exec(QStringLiteral("ROLLBACK"));
    } catch (const DatabaseError&) {
      // The connection already ended the transaction.
    }
    c_.rollbackOnly_ = false;
    c_.depth_ = 0;
    c_.rolledBack();
    return;
  }
  c_.rollbackOnly_ = true;
  if (c_.depth_ > 0) --c_.depth_;
}

void Transaction::commit() {
  if (done_) return;
  done_ = true;
  if (c_.depth_ > 1) {
    --c_.depth_;
    return;
  }
  // The rows held for the end are written within the transaction: a failure
  // takes the whole of it back.
  if (!c_.held_.empty() && !c_.abortedBy_ && !c_.rollbackOnly_) {
    try {
      c_.writeHeld();
    } catch (...) {
      c_.depth_ = 0;
      c_.rollbackOnly_ = false;
      try {
        c_.exec(QStringLiteral("ROLLBACK"));
      } catch (const DatabaseError&) {
      }
      c_.rolledBack();
      throw;
    }
  }
  c_.depth_ = 0;
  // The operation ends: its reads are read again by the next one.
  c_.operationReads_.clear();
  if (c_.abortedBy_) {
    // The server would answer COMMIT with a silent rollback.
    const DatabaseError first = *c_.abortedBy_;
    try {
      c_.exec(QStringLiteral("ROLLBACK"));
    } catch (const DatabaseError&) {
    }
    c_.rolledBack();
    throw first;
  }
  if (c_.rollbackOnly_) {
    c_.rollbackOnly_ = false;
    try {
      c_.exec(QStringLiteral("ROLLBACK"));
    } catch (const DatabaseError&) {
    }
    c_.rolledBack();
    throw DatabaseError(QStringLiteral("İşlemin bir adımı tamamlanamadığı için yapılan değişiklikler geri alındı."));
  }
  try {
    c_.exec(QStringLiteral("COMMIT"));
  } catch (const DatabaseError&) {
    try {
      c_.exec(QStringLiteral("ROLLBACK"));
    } catch (const DatabaseError&) {
    }
    c_.rolledBack();
    throw;
  }
  for (auto& f : c_.followUps_)
    if (f.committed) committed_.push_back(std::move(f.committed));
  c_.followUps_.clear();
}

// ---------------------------------------------------------------------------
// Savepoints

Savepoint::Savepoint(Connection& connection) : c_(connection) {
  if (c_.depth_ == 0)
    throw DatabaseError(QStringLiteral("Kayıt noktası yalnızca bir işlemin (transaction) içinde açılabilir."));
  name_ = QStringLiteral("kayit_noktasi_%1").arg(c_.savepoints_ + 1);
  // Rows held so far belong to the transaction before the savepoint: a
  // rollback to it drops only those held after it.
  c_.writeHeld();
  c_.exec(QStringLiteral("SAVEPOINT ") + name_);
  ++c_.savepoints_;
  transaction_ = c_.transactionNumber_;
  depth_ = c_.depth_;
  rollbackOnly_ = c_.rollbackOnly_;
  followUps_ = c_.followUps_.size();
  heldKeys_ = c_.heldKeys_;
}

Savepoint::~Savepoint() {
  if (done_) return;
  // A scope left by a failure takes its part back; nothing leaves here.
  try {
    rollback();
  } catch (...) {
    c_.rollbackOnly_ = true;
  }
}

// Whether the transaction the savepoint was made in still runs.
static bool sameTransaction(const Connection& c, quint64 number) {
  return c.transactionDepth() > 0 && c.transactionNumber() == number;
}

void Savepoint::release() {
  if (done_) return;
  if (sameTransaction(c_, transaction_)) c_.exec(QStringLiteral("RELEASE SAVEPOINT ") + name_);
  done_ = true;
  if (c_.savepoints_ > 0) --c_.savepoints_;
}

void Savepoint::rollback() {
  if (done_) return;
  done_ = true;
  if (!sameTransaction(c_, transaction_)) return;
  if (c_.savepoints_ > 0) --c_.savepoints_;
  try {
    c_.exec(QStringLiteral("ROLLBACK TO SAVEPOINT ") + name_);
    c_.exec(QStringLiteral("RELEASE SAVEPOINT ") + name_);
  } catch (const DatabaseError& e) {
    // The part could not be taken back: the transaction keeps nothing.
    qWarning("Kayıt noktasına dönülemedi: %s", e.what());
    c_.rollbackOnly_ = true;
    return;
  }
  c_.abortedBy_.reset();
  c_.operationReads_.clear();
  c_.dropHeld();
  c_.rollbackOnly_ = rollbackOnly_;
  c_.depth_ = depth_;
  c_.heldKeys_ = heldKeys_;
  std::vector<Connection::FollowUp> ended;
  if (c_.followUps_.size() > followUps_) {
    ended.assign(std::make_move_iterator(c_.followUps_.begin() + ptrdiff_t(followUps_)),
                 std::make_move_iterator(c_.followUps_.end()));
    c_.followUps_.erase(c_.followUps_.begin() + ptrdiff_t(followUps_), c_.followUps_.end());
  }
  for (auto it = ended.rbegin(); it != ended.rend(); ++it) runFollowUp(it->rolledBack);
}
