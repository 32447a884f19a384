// Connections to the company and report databases (SQLite or PostgreSQL
// through Qt SQL), transactions, and the catalogue of tables, columns and
// indexes. Everything here runs on the user-interface thread.
#pragma once
#include <QHash>
#include <QSet>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <vector>

#include "platform/Dialect.h"

struct DirectStatements;
struct pg_conn;
struct pg_result;
class QDate;
class QTime;

// A failure the user is told about; the text is Turkish and names what failed.
class DatabaseError : public std::runtime_error {
 public:
  // What the engine refused, where a rule answers it with words of its own;
  // RowChanged: the row a save or delete was to write was no longer there as
  // it had been read (another user changed or deleted it).
  enum class Cause { Other, UniqueKey, RowChanged };

  explicit DatabaseError(const QString& message, Cause cause = Cause::Other)
      : std::runtime_error(message.toStdString()), message_(message), cause_(cause) {}
  const QString& message() const { return message_; }
  // A row the statement wrote would have repeated the value of a unique key.
  bool uniqueKeyViolated() const { return cause_ == Cause::UniqueKey; }
  Cause cause() const { return cause_; }

 private:
  QString message_;
  Cause cause_;
};

// A refusal of what the user typed or asked for: the Turkish text (under its
// caption) is shown once, as a warning, by guard() where the user's action
// began; nothing is written to the error log. Rules throw it instead of
// showing a box and returning halfway through a save, so the save's
// transaction is rolled back whole.
class UserError : public std::runtime_error {
 public:
  explicit UserError(const QString& message, const QString& caption = QStringLiteral("Uyarı"))
      : std::runtime_error(message.toStdString()), message_(message), caption_(caption) {}
  const QString& message() const { return message_; }
  const QString& caption() const { return caption_; }

 private:
  QString message_, caption_;
};

// Characters of a text as a text column counts them (a letter outside the
// basic plane is one).
int textLength(const QString& text);
// The refusal of a text longer than its column: "<field> alanı en çok <n>
// karakter alabilir."
UserError textTooLong(const QString& field, int width);

// A value no column keeps alike on both engines: SQLite would store an
// infinite number as it is and NaN as NULL, PostgreSQL keep both; a number
// of 10^15 or more (either sign) no longer holds an amount to the kuruş; a date
// outside the years 1 to 9999 is lost or refused in English; a text with a
// NUL character or half of a surrogate pair is cut, changed or refused.
enum class OddValue { None, Number, Date, Text };
OddValue oddValue(const QVariant& value);
// The refusal of such a value, naming the field: "<field> alanı için
// geçersiz sayı." (or "tarih", "karakter" with what is wrong).
UserError oddValueRefused(const QString& field, OddValue kind);

// A silent refusal: a check that already told the user (or needs not) stops
// the operation, and nothing further is shown.
struct Abort {};
[[noreturn]] inline void abortOperation() { throw Abort{}; }

// "sqlite:<file>", "sqlite::memory:" or "postgresql://user@host:port/db".
// A PostgreSQL host that starts with '/' (percent-encoded in the string) is a
// socket folder; "?schema=name" puts the connection's tables in that schema.
struct ConnectionString {
  Engine engine = Engine::SQLite;
  QString file;  // SQLite: the database file, ":memory:" for a private in-memory database
  QString user, host, database, schema;
  int port = 5432;

  static ConnectionString parse(const QString& text);  // throws DatabaseError
  QString describe() const;                            // for messages, never with a password
};

// A connection text with any password taken out: the password of an address
// ("postgresql://user:secret@host/db"), also of one that cannot be read, and
// "Password=" or "Pwd=" items of a key=value list. A SQLite file name is
// kept as it is. Messages and stored rows use this form.
QString connectionTextWithoutPassword(const QString& text);

struct ColumnInfo {
  QString name;
  QString typeName;  // as the engine reports it, lower case ("varchar(40)", "character varying")
  FieldType type = FieldType::Unknown;
  int width = 0;  // characters of a bounded text column, else 0
  int integerBytes = 0;  // of an integer column: the most bytes a value may take (2, 4, 8)
  bool nullable = true;
  bool primaryKey = false;
  bool identity = false;  // filled by the engine on insert
  QString defaultValue;
  QString collation;
};

struct IndexInfo {
  QString name;
  // In the index's order; a column the index holds an expression of
  // (Coalesce(...)) has an empty name.
  QStringList columns;
  bool unique = false;
  bool primaryKey = false;
};

// One column of a result read through Connection::read.
struct ResultColumn {
  QString name;
  FieldType type = FieldType::Unknown;  // as declared; Unknown for an expression SQLite cannot type
  int width = 0;                        // characters of a bounded text column, else 0
};

// Takes the rows Connection::read reads, value by value as the engine holds
// them, so that the reader decides what each becomes and when. columns()
// comes first, also for an empty result; then each row begins with row()
// and hands over its values in column order.
class RowReader {
 public:
  virtual ~RowReader() = default;
  virtual void columns(const QVector<ResultColumn>& columns) = 0;
  virtual void row() = 0;
  virtual void null(int column) = 0;
  virtual void integer(int column, qint64 value) = 0;
  virtual void real(int column, double value) = 0;
  // A text, date or date-time as the engine gives it, in UTF-8; valid until
  // the next value.
  virtual void text(int column, const char* utf8, int length) = 0;
  virtual void bytes(int column, const char* data, int length) = 0;
  // A value the engine's side made itself (a flag, a time of day, a date-time
  // with a zone).
  virtual void value(int column, const QVariant& value) = 0;
};

// A RowReader that keeps every row, each value as a QVariant (PostgreSQL
// numbers as doubles, SQLite's as they are stored; NULL and bytes as an
// invalid QVariant): for the small or grouped results a report walks.
class VariantRows : public RowReader {
 public:
  explicit VariantRows(int width) : width_(width) {}
  QVector<QVector<QVariant>> rows;
  void columns(const QVector<ResultColumn>&) override {}
  void row() override { rows.append(QVector<QVariant>(width_)); }
  void null(int) override {}
  void integer(int column, qint64 value) override { rows.last()[column] = value; }
  void real(int column, double value) override { rows.last()[column] = value; }
  void text(int column, const char* utf8, int length) override {
    rows.last()[column] = QString::fromUtf8(utf8, length);
  }
  void bytes(int, const char*, int) override {}
  void value(int column, const QVariant& value) override { rows.last()[column] = value; }

 private:
  int width_;
};

// A date-time as stored: "yyyy-MM-dd", optionally " HH:mm", then ":ss" and a
// fraction ('T' may stand for the space). Returns how many characters were
// read, 0 when the text does not start with a valid date-time.
int readStoredDateTime(const char* text, int length, QDate& date, QTime& time);

// Settings of the whole process that reading many rows depends on; called
// first thing in main(), before any thread starts.
// - TZ names /etc/localtime when unset: otherwise the C library looks at
//   that file again for every local date-time Qt makes. A time zone change
//   of the machine is then seen at the next start.
// - Freed memory stays with the process (up to 256 MB) and blocks up to
//   32 MB come from the heap, instead of being handed back to the system
//   and faulted in page by page again when the next list is read.
void settleProcess();

// Named values for a statement's ":Name" parameters (names match ignoring case).
using SqlParams = QVector<QPair<QString, QVariant>>;

// A statement with ":Name" parameters turned into positional '?' marks.
struct ParsedSql {
  QString sql;
  QStringList names;  // one entry per '?', in order; a name used twice appears twice
  QByteArray numbered;  // the statement with $1, $2 ... instead (libpq), UTF-8
};
ParsedSql parseParameters(const QString& sql);

class Connection {
 public:
  // ReadOnly: an existing database that this connection only reads. Opening
  // it writes nothing (a SQLite file is opened read-only, keeps its journal
  // mode and gets no files beside it; a PostgreSQL database gets none of the
  // functions, collations or schema a company connection sets up), and every
  // transaction of the connection is read-only.
  enum class OpenMode { Existing, Create, ReadOnly };

  Connection();
  explicit Connection(const QString& connectionString);
  ~Connection();
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;

  void setConnectionString(const QString& text);  // closes an open connection
  const QString& connectionString() const { return text_; }
  // The PostgreSQL password the next open hands to the server (set after
  // the connection string, which forgets it); never part of the connection
  // string, so never in a message or a stored row. Empty: the client
  // library's own (~/.pgpass).
  void setPassword(const QString& password) { password_ = password; }

  // Opens the database. A SQLite file must exist unless mode is Create; a
  // failure throws DatabaseError naming the engine and place, and creates nothing.
  void open(OpenMode mode = OpenMode::Existing);
  void close();
  bool isOpen() const;
  void ensureOpen() { if (!isOpen()) open(readOnly_ ? OpenMode::ReadOnly : OpenMode::Existing); }
  // Whether the connection was last opened with OpenMode::ReadOnly.
  bool readOnly() const { return readOnly_; }

  Engine engine() const { return cs_.engine; }
  const Dialect& dialect() const { return dialect_; }
  QSqlDatabase database() const { return db_; }

  // Seconds a statement may run; 0 means no limit.
  void setCommandTimeout(int seconds);
  int commandTimeout() const { return timeoutSeconds_; }

  // Runs a statement with bound values; returns rows affected. A text bound
  // to a column of the table an INSERT or UPDATE writes (":Name" in its
  // VALUES or SET list) that is longer than the column is refused with
  // textTooLong() before the statement runs, on both engines. An odd value
  // (oddValue()) bound anywhere in a statement of exec, scalar, run or read
  // is refused with oddValueRefused(), naming the column it is written to,
  // or else its parameter.
  int exec(const QString& sql, const SqlParams& params = {});
  // First column of the first row, or an invalid QVariant when no row.
  QVariant scalar(const QString& sql, const SqlParams& params = {});

  // A prepared query from the connection's cache, executed with the values
  // in the order of the parsed parameter names. The caller reads all it needs
  // and calls release() before running any other statement on the connection:
  // PostgreSQL streams the rows, and another statement would cut them off.
  QSqlQuery& run(const QString& sql, const SqlParams& params);
  QSqlQuery& runPositional(const QString& positionalSql, const QVariantList& values);
  void release(QSqlQuery& query);
  void clearStatementCache();

  // Reads every row of a statement straight through the engine's own
  // interface: a prepared statement kept per connection on SQLite, one
  // round trip through libpq on PostgreSQL. Values are made once, as the
  // reader asks for them. Like run(), it must not be called while a query
  // run() handed out is still being read.
  void read(const QString& sql, const SqlParams& params, RowReader& reader);

  // Reads of one user operation. Within the running outermost transaction,
  // or a ReadScope (the handling of one field typed), a statement read with
  // the same values again is not run again: its rows come back as the first
  // read gave them (readOnce hands the reader the same calls). Outside both
  // these read as read() and scalar() do. What one operation keeps is
  // dropped when its transaction begins and ends (commit or rollback), when
  // its read scope ends, when a window waits for the user
  // (forgetEveryOperationRead), at a savepoint's rollback, when the operation writes a table
  // the statement names (an INSERT, UPDATE or DELETE through any statement
  // of the connection, a RowWriter), when it takes a lock (lockKeys, a
  // SELECT ... FOR UPDATE: another workstation may have written meanwhile)
  // and at any other statement that may write. So the next operation reads
  // what another workstation wrote in between. For the reference rows a save
  // asks for again and again (a card, its units, the document's rates, an
  // account of the plan, the posting profile); never for a read that locks.
  void readOnce(const QString& sql, const SqlParams& params, RowReader& reader);
  // Reads the statement with the lock (the dialect's forUpdate()) and keeps
  // what it read as the running operation's read of the statement without
  // it: held to the transaction's end, the rows stay as read until a write of
  // their table, and readOnce of the plain statement takes them.
  void readLocked(const QString& sql, const QString& lock, const SqlParams& params, RowReader& reader);
  // The rows as VariantRows keeps them.
  QVector<QVector<QVariant>> rowsOnce(const QString& sql, const SqlParams& params = {});
  // The first column of the first row (a number as an integer or a double,
  // whatever its column), or an invalid QVariant when no row.
  QVariant scalarOnce(const QString& sql, const SqlParams& params = {});
  // Whether readOnce of the statement with these values would hand back
  // what the running operation kept instead of reading.
  bool readKept(const QString& sql, const SqlParams& params) const;
  // Drops what readOnce kept of statements naming the table (every one when
  // empty).
  void forgetOperationReads(const QString& table = {});
  struct OperationRead;  // what one read kept (Database.cpp)
  // Drops what readOnce kept on every connection of the calling thread: a
  // modal window waits for the user, and another workstation may write
  // meanwhile.
  static void forgetEveryOperationRead();

  // The work one field typed sets off, outside a transaction, as one
  // operation of readOnce: what it kept goes when the outermost scope is left.
  class ReadScope {
   public:
    explicit ReadScope(Connection& connection) : c_(connection) { ++c_.readScopes_; }
    ~ReadScope() {
      if (--c_.readScopes_ == 0 && c_.depth_ == 0) c_.operationReads_.clear();
    }
    ReadScope(const ReadScope&) = delete;
    ReadScope& operator=(const ReadScope&) = delete;

   private:
    Connection& c_;
  };

  // Value as the engine stores it (date-times as text on SQLite, ...).
  QVariant toDb(const QVariant& value) const;

  // Catalogue. Views count as tables: a view of a table's name stands for it.
  QStringList tables();
  bool hasTable(const QString& table);
  QVector<ColumnInfo> columns(const QString& table);
  std::optional<ColumnInfo> column(const QString& table, const QString& column);
  QVector<IndexInfo> indexes(const QString& table);
  QStringList primaryKey(const QString& table);
  // A temporary table of the same name and columns as `table` (and, on
  // SQLite, its indexes), private to this connection and gone when it
  // closes: from then on the statements of this connection that name the
  // table reach the twin, and no other connection sees its rows. Nothing
  // when the twin exists already; false when there is no such table.
  bool makeTemporaryTwin(const QString& table);
  // Drops what the catalogue remembers; done after every schema statement.
  void forgetCatalogue();
  void noteSchemaChange(const QString& sql);
  void loadPostgresColumns(const QString& table);
  static void completeColumn(ColumnInfo& c);

  // Called with every statement run through exec, scalar, run or read, as
  // written and with its values, before it runs; empty by default. For
  // tests that look at what an operation asks of the database.
  std::function<void(const QString& sql, const SqlParams& params)> statementSeen;

  // Transactions: see Transaction below.
  int transactionDepth() const { return depth_; }
  // Counts the outermost transactions begun on the connection.
  quint64 transactionNumber() const { return transactionNumber_; }
  // Work that waits for the end of the outermost transaction: `committed`
  // runs once it has committed, `rolledBack` once it has been rolled back
  // (after its ROLLBACK); either may be empty. Outside a transaction
  // `committed` is simply called. Follow-ups run in the order they were given
  // (rolledBack ones in reverse), after the Transaction that committed is
  // left; one that throws does not stop the others, the transaction has
  // ended whatever it says.
  void whenTransactionEnds(std::function<void()> committed, std::function<void()> rolledBack = {});

  // Rows a writer holds back within the running outermost transaction, to
  // send them in one statement at its end (the operation log's). `flush`
  // writes them: just before the COMMIT (a flush that fails rolls the
  // transaction back, and the commit throws its failure), before a savepoint
  // is set, and before any other statement of the connection whose text
  // names `table`, so that whatever reads or writes the table within the
  // transaction finds them in place. `drop` forgets them when the
  // transaction is rolled back, or a savepoint set before them is taken
  // back. Either ends the hold; rows held after it start a new one. A key
  // that holds already keeps its first pair. Like a statement, refused with
  // the transaction's first failure once it has one (transactionAborted).
  // Needs an open transaction.
  void holdWrites(const void* key, const QString& table, std::function<void()> flush, std::function<void()> drop);
  // Writes at once what is held for a table that `text` names (a statement,
  // or the table's name; every hold when empty).
  void writeHeld(const QString& text = {});

  // Locks of the running outermost transaction, named by a key within a
  // space of keys (one space per kind of thing locked), held until it ends.
  // Each key the transaction does not hold yet is taken, in the order given;
  // one it holds already is passed over without a statement. On PostgreSQL a
  // transaction-scoped advisory lock on the key hashed with the space and the
  // connection's schema: it waits while another transaction holds the key,
  // and a wait that closes a circle of waits fails as a deadlock (see
  // fail()). On SQLite nothing is taken: BEGIN IMMEDIATE already holds the
  // only write lock of the file. Needs an open transaction. The order that
  // keeps two transactions from waiting for each other is the caller's.
  void lockKeys(qint64 space, const QStringList& keys);
  // Whether the running transaction holds the key (on SQLite: any key, as
  // long as a transaction runs).
  bool holdsKey(qint64 space, const QString& key) const;

  // Whether a statement of the running transaction failed on PostgreSQL,
  // which then refuses every further statement of the transaction until it
  // is rolled back. From the failure to the end of the outermost
  // transaction each statement of this connection (but the ROLLBACK) throws
  // that first failure again without reaching the server, so what the user
  // is told is its cause and not the server's "current transaction is
  // aborted"; committing rolls back and throws it too. Work that would read
  // in the meantime (a detail following its master, a dataset put back on
  // its query) waits for the end (whenTransactionEnds). SQLite goes on after
  // a failed statement and never counts as aborted.
  bool transactionAborted() const { return depth_ > 0 && abortedBy_.has_value(); }

 private:
  friend class Transaction;
  friend class Savepoint;
  void openSqlite(OpenMode mode);
  void openPostgres(OpenMode mode = OpenMode::Existing);
  void preparePostgresDatabase();
  void applyTimeout();
  void beginStatement();
  [[noreturn]] void fail(const QString& what, const QSqlError& error, const QString& sql) const;
  [[noreturn]] void fail(const QString& what, QString text, const QString& code, const QString& sql) const;
  // The statement with positional marks, and the values in their order.
  const ParsedSql& parsed(const QString& sql);
  QVariantList positionalValues(const ParsedSql& parsed, const QString& sql, const SqlParams& params) const;
  void readSqlite(const QString& positionalSql, const QVariantList& values, RowReader& reader);
  void readPostgres(const ParsedSql& parsed, const QVariantList& values, RowReader& reader);
  pg_result* postgresResult(pg_conn* pg, const QByteArray& numbered, int count, const char* const* values);
  void forgetPostgresStatement(const QByteArray& numbered);
  void checkTextWidths(const QString& sql, const SqlParams& params);
  void checkOddValues(const QString& sql, const ParsedSql& parsed, const QVariantList& values) const;
  void refuseWhenAborted(const QString& positionalSql) const;

  QString text_;
  bool readOnly_ = false;  // opened with OpenMode::ReadOnly
  QString password_;
  ConnectionString cs_;
  Dialect dialect_;
  QSqlDatabase db_;
  QString qtName_;
  int timeoutSeconds_ = 3000;
  int depth_ = 0;
  bool rollbackOnly_ = false;
  // The first failure of the running transaction on PostgreSQL.
  mutable std::optional<DatabaseError> abortedBy_;
  quint64 transactionNumber_ = 0;
  struct FollowUp {
    std::function<void()> committed, rolledBack;
  };
  std::vector<FollowUp> followUps_;
  struct HeldWrites {
    const void* key;
    QString table;  // lower case
    std::function<void()> flush, drop;
  };
  std::vector<HeldWrites> held_;  // of the running outermost transaction
  void dropHeld();
  QSet<QPair<qint64, QString>> heldKeys_;  // of the running outermost transaction
  int savepoints_ = 0;  // savepoints open in the running transaction
  void rolledBack();

  struct CachedQuery {
    std::shared_ptr<QSqlQuery> query;
    bool inUse = false;
    quint64 lastUse = 0;
  };
  QHash<QString, CachedQuery> cache_;  // by positional text
  QHash<QString, ParsedSql> parsed_;    // by the text as written
  std::vector<std::shared_ptr<QSqlQuery>> spare_;  // queries made while the cached one was busy
  std::unique_ptr<DirectStatements> direct_;
  quint64 useCounter_ = 0;
  QHash<QString, std::shared_ptr<const OperationRead>> operationReads_;  // by statement and values
  int readScopes_ = 0;                                                   // ReadScopes open
  const void* thread_ = nullptr;  // the thread that made the connection, which alone uses it
  // What a statement about to run means for the reads kept: a write of a
  // table drops the reads naming it, a lock or a statement that may write
  // anything drops them all.
  void noteStatement(const QString& sql);
  // What those notes and the held writes need of a statement's text, found
  // once per text: a save runs the same few hundred statements again and
  // again.
  struct StatementNote {
    bool locks = false;  // a read that locks rows or keys
    bool select = false;
    bool quiet = false;  // neither reads nor writes rows (BEGIN, SET, ...)
    QString table;       // the table an UPDATE, INSERT or DELETE writes, lower case; empty when unknown
    QString lower;       // the text in lower case
    QSet<QString> words;  // the names it uses, lower case
  };
  const StatementNote& noteOf(const QString& sql) const;
  mutable QHash<QString, StatementNote> statementNotes_;
  QHash<QString, QVector<ColumnInfo>> columnCache_;
  QStringList tableCache_;
  bool tableCacheValid_ = false;
  bool allColumnsLoaded_ = false;
  // The temporary twins known on this connection (lower case, found or made
  // outside a transaction), kept until it closes or a table is dropped: a
  // report that fills its twin on every run neither asks the server again
  // nor forgets the catalogue each time.
  QSet<QString> twins_;

 public:
  // Deadline for the statement now running on SQLite (progress handler).
  qint64 deadlineMs_ = 0;
};

// One scope per user operation. The outermost scope begins and commits the
// database transaction; inner scopes join it. A scope left without commit()
// rolls the whole transaction back (an inner one marks it for rollback).
class Transaction {
 public:
  explicit Transaction(Connection& connection);
  ~Transaction();
  Transaction(const Transaction&) = delete;
  Transaction& operator=(const Transaction&) = delete;
  void commit();

 private:
  Connection& c_;
  bool done_ = false;
  // The follow-ups of the transaction this outermost scope committed; they
  // run when the scope is left.
  std::vector<std::function<void()>> committed_;
};

// A part of the running transaction that can be taken back alone, while the
// rest of it goes on: one row of a batch that is refused without the batch.
// release() keeps what was done since the savepoint as part of the
// transaction; rollback(), or leaving the scope without release(), takes it
// back: the database's changes since the savepoint, the locks taken since
// (PostgreSQL gives them up), the failure of a statement since (the
// transaction takes statements again) and the mark an inner Transaction
// scope left without commit() put on the transaction. The follow-ups queued
// since (Connection::whenTransactionEnds) are over: their rolled-back part
// runs at once, in reverse, and their committed part never. Needs an open
// transaction; savepoints nest, and a Transaction scope opened inside one
// must be left before it.
//
//   Transaction t(db);
//   for (const Row& row : rows) {
//     Savepoint sp(db);
//     try {
//       write(row);
//       sp.release();
//     } catch (const UserError& e) {
//       sp.rollback();
//       refused << e.message();
//     }
//   }
//   t.commit();
class Savepoint {
 public:
  explicit Savepoint(Connection& connection);
  ~Savepoint();
  Savepoint(const Savepoint&) = delete;
  Savepoint& operator=(const Savepoint&) = delete;
  void release();
  void rollback();

 private:
  Connection& c_;
  QString name_;
  bool done_ = false;
  quint64 transaction_ = 0;
  int depth_ = 0;
  bool rollbackOnly_ = false;
  size_t followUps_ = 0;
  QSet<QPair<qint64, QString>> heldKeys_;
};
