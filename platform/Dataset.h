// A dataset over a statement or a table: the rows a statement returns, a
// current record, and editing written back to the base table through its key.
// States, events and field rules follow what the system's windows and shared
// routines expect: defaults when a row is created, checks before a save,
// follow-ups after it, cascades before a delete, field changes guarded
// against re-entry, master-detail and parameter links.
//
// A save or delete runs in one database transaction together with its
// before- and after-events, so follow-up writes in those events are saved
// with the row or not at all. A save that fails leaves the row in editing as
// the user left it, with the values it had before the edit; so does a save
// inside a longer transaction (an operation of several saves) that is rolled
// back after the save itself went through, unless code made the change
// (EditScope): code makes it again, and the row only shows what the database
// holds again.
#pragma once
#include <QDateTime>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>
#include <functional>
#include <memory>
#include <vector>

#include "platform/Database.h"

class Dataset;

class Field {
 public:
  enum class Kind { Data, Calculated, Lookup };

  const QString& fieldName() const { return name_; }
  FieldType dataType() const { return type_; }
  int size() const { return size_; }
  Kind kind() const { return kind_; }
  int index() const { return index_; }  // position in Dataset::fields(); -1 while closed
  Dataset& dataset() const { return *ds_; }

  QVariant value() const;
  bool isNull() const;
  QString asString() const;
  qint64 asInteger() const;
  double asFloat() const;
  bool asBoolean() const;
  QDateTime asDateTime() const;
  QByteArray asBytes() const;
  // The value with the field's display format ("#,##0.00", "dd.mm.yyyy").
  QString displayText() const;
  // The value the current record had when editing began (or as read). The
  // after-post events still see the values of the row before the save
  // (all empty for a new row), unless they reopened the dataset.
  QVariant oldValue() const;

  // Setting a value needs the dataset in edit or insert state. The value is
  // converted to the field's type; an empty text stores NULL in a number or
  // date field. A text longer than its column is kept as given and refused
  // when the row is saved (UserError naming the field and its width); so is
  // an odd value (oddValue(): an infinite number, NaN, a date outside the
  // years 1 to 9999, a text with NUL or half a surrogate pair).
  void setValue(const QVariant& value);
  void setAsString(const QString& text) { setValue(text); }
  void clear() { setValue(QVariant()); }

  // The name messages to the user give the field: its displayLabel; else
  // the caption a window shows it under (a shown grid's column header, a
  // shown box's label: setShownCaptionLookup); else its name as the code
  // spells it, each "_" read as a space ("Stok_Grubu": "Stok Grubu").
  QString caption() const;

  // Properties.
  bool required = false;
  bool readOnly = false;
  bool visible = true;
  QString displayLabel;
  QString displayFormat;
  int displayWidth = 0;

  // The edit mask as the settings store it ("!999.99;1;_": mask, whether
  // literals are saved, blank character). Text edits bound to the field
  // take it as their input mask; setting it refreshes them.
  const QString& editMask() const { return editMask_; }
  void setEditMask(const QString& mask);

  // While the field's onValidate or onChange runs: the value the field held
  // before the setValue that runs them (what a rule refusing the new value
  // puts back); else the field's value.
  QVariant previousValue() const;

  // Events. onValidate sees the new value through the field and may refuse it
  // by throwing; onChange runs after the value is stored and is not re-entered
  // when it sets its own field.
  std::function<void(Field&)> onValidate;
  std::function<void(Field&)> onChange;

  // A value of this field's column as a statement read it (a date-time as
  // its text, a NULL as none), made into the field's own type.
  QVariant fromDb(const QVariant& v) const;

  // Lookup fields: the value of lookupResultField in lookupDataset on the row
  // whose lookupKeyFields equal this dataset's keyFields (';' between names).
  Dataset* lookupDataset = nullptr;
  QString keyFields, lookupKeyFields, lookupResultField;

 private:
  friend class Dataset;
  Field(Dataset* ds, QString name, Kind kind) : ds_(ds), name_(std::move(name)), kind_(kind) {}
  QVariant convert(const QVariant& v) const;

  Dataset* ds_;
  QString name_;
  QString editMask_;
  Kind kind_;
  FieldType type_ = FieldType::Unknown;
  int size_ = 0;
  int index_ = -1;        // slot in a row's values; -1 while the dataset is closed
  int baseColumn_ = -1;   // >= 0 when the field is a column of the base table
  bool fromResult_ = false;
  bool declared_ = false;  // declared by the window before opening: must be in every result
  bool changing_ = false;
  bool settingValue_ = false;  // onValidate or onChange runs
  QVariant previous_;          // the value before, while they run
  bool identity_ = false;
  QString runningSource_;  // a running total: the field it sums
};

// Where Field::caption finds the caption a window shows a field under
// (empty: none); the data-aware controls set it (platform/DataControls.h).
void setShownCaptionLookup(std::function<QString(const Field&)> lookup);

enum class DatasetState { Inactive, Browse, Edit, Insert };
enum class DataAction { Fail, Abort, Retry };
// What listeners hear. Posted follows a save that was committed (after the
// StateChanged and RecordChanged or DataSetChanged it brings).
enum class DataEvent { Opened, Closed, Scrolled, StateChanged, FieldChanged, RecordChanged, DataSetChanged, Posted, Destroyed };

struct LocateOptions {
  bool caseInsensitive = false;
  bool partialKey = false;
};

using Bookmark = quint64;

class Dataset {
 public:
  explicit Dataset(Connection* connection = nullptr, const QString& sql = {});
  ~Dataset();
  Dataset(const Dataset&) = delete;
  Dataset& operator=(const Dataset&) = delete;

  // Name used in messages ("TableAktifCari").
  QString name;

  void setConnection(Connection* connection);
  Connection* connection() const { return conn_; }

  // The statement. ":Name" marks parameters; one name may appear twice.
  void setSql(const QString& sql);
  const QString& sql() const { return sql_; }
  // A whole table: "SELECT * FROM <table>" (narrowed by a master link).
  void setTableName(const QString& table);
  // The table that edits are written to and the key that finds the row again;
  // by default the single table after FROM and its primary key.
  void setUpdateTable(const QString& table) { updateTable_ = table; }
  void setKeyFields(const QString& fields) { keyFields_ = fields.split(QLatin1Char(';'), Qt::SkipEmptyParts); }
  QString updateTable() const;

  QStringList paramNames() const;
  void setParam(const QString& name, const QVariant& value);
  QVariant param(const QString& name) const;

  void open();
  // Opens on rows the caller has just written, on this dataset's connection,
  // to the table its statement reads, instead of reading them back (a work
  // table filled and then shown): `columns` are the statement's columns in
  // its order, `rows` its rows in its order, each value as a read makes it
  // (a number, a text, a date-time as it was stored). A NULL goes as a read
  // makes it. An open dataset is closed first; a later open or requery reads
  // the table.
  void openWithRows(const QVector<ResultColumn>& columns, QVector<QVector<QVariant>>&& rows);
  void close();
  bool active() const { return state_ != DatasetState::Inactive; }
  // A row is being changed: edited or inserted.
  bool editing() const { return state_ == DatasetState::Edit || state_ == DatasetState::Insert; }
  void setActive(bool on) { on ? open() : close(); }
  // Closes and opens again, keeping nothing of the old rows.
  void requery();
  // A long list opens on its first `rows` rows only (0, the default: every
  // row); the statement must be a query that takes a LIMIT clause at its
  // end. The rest is read when a move, a locate or a lookup goes past the
  // rows read, or when readRest() asks for it (a grid sorted or filtered);
  // a grid scrolled to the last row read reads the next block (readMore);
  // recordCount() counts the rows read.
  void setFirstRows(int rows) { firstRows_ = rows; }
  // An open inside a transaction reads through Connection::readOnce: the
  // same statement with the same values opened again within the operation
  // takes the rows its first open read. For reference rows only.
  void setReadOnce(bool on) { readOnce_ = on; }
  // Whether opening the dataset again on this statement and these values
  // would give back the rows it holds: it is open on them, browsing, read
  // whole and once, and the connection still keeps that read for the running
  // operation (no write of its tables since).
  bool holdsKeptRead(const QString& sql, const SqlParams& params) const;
  // Opened on its first rows with more left to read.
  bool restToRead() const { return restToRead_; }
  // Reads every row of the statement, keeping the current one; only while
  // browsing (an edit keeps the rows as they are).
  void readRest();
  // The same up to `rows` rows in all (the statement read again with a
  // LIMIT): a grid scrolled to the last rows read reads the next block.
  // Nothing when that many are read already or nothing is left to read.
  void readMore(int rows);
  // Passes over every row of the statement as last opened, in its order,
  // handing `reader` the named result columns only and keeping nothing: what
  // a grid sums or counts over a list opened on its first rows. The names
  // are the result's own, read from the statement as a derived table.
  void readColumns(const QStringList& fieldNames, RowReader& reader) const;
  // Reads the current row again from the table edits go to, by its key,
  // keeping the other rows and the position: what the row's own save and
  // its after-save statements wrote shows without reading every row. False,
  // and the row left as shown, when the table no longer has it; nothing but
  // false while a row is being edited or without a key.
  bool refreshRecord();
  // Of the columns the row being edited changes, those whose stored value is
  // no longer the one read: another user saved them since. Read by the row's
  // key (on PostgreSQL the row stays locked to the end of the transaction);
  // empty without a key or while no read row is edited.
  QStringList changedElsewhere();
  // Counts opens and closes: a value kept with something made from the
  // rows tells whether they were read again since.
  quint64 generation() const { return generation_; }
  // Runs a statement that returns no rows; returns the rows it affected.
  int execSql();

  // Fields.
  QVector<Field*> fields() const;
  int fieldCount() const { return int(fields_.size()); }
  Field* findField(const QString& name) const;
  // On a closed dataset this declares the field, so its properties and events
  // survive every open; on an open one a missing name throws DatabaseError.
  Field& field(const QString& name);
  Field& fieldByName(const QString& name) { return field(name); }
  Field& addCalculatedField(const QString& name, FieldType type, int size = 0);
  Field& addLookupField(const QString& name, FieldType type, Dataset* lookup, const QString& keyFields,
                        const QString& lookupKeyFields, const QString& resultField);
  // A computed number: on each row the sum of the source field over the rows
  // up to and with it, in the order the statement read them (a running
  // balance), made in one pass as the dataset opens. NULLs add nothing; the
  // total is NULL until a row has a value. A row edited or added later keeps
  // its total, or has none.
  Field& addRunningTotal(const QString& name, const QString& sourceField);
  QVariant value(const QString& fieldName) const;  // current record
  // The type an expression column of the result is read as where the engine
  // gives an expression none (SQLite): a computed date then reads as a date
  // on both engines. A column the engine types keeps its own type.
  void setExpressionType(const QString& fieldName, FieldType type) { expressionTypes_.insert(fieldName.toLower(), type); }
  // The display format of the fields of these names, whenever a statement
  // brings them: a field takes it as the dataset binds its columns, before a
  // control hears of the open, so a box or grid bound before the first open
  // draws its first value formatted; a field already there takes it now.
  // Names the statement lacks are passed over.
  void setDisplayFormat(const QStringList& fieldNames, const QString& format);

  // Navigation.
  void first();
  void last();
  void next();
  void prior();
  void moveBy(int distance);
  bool eof() const { return eof_; }
  bool bof() const { return bof_; }
  bool isEmpty() const { return rows_.empty(); }
  int recordCount() const { return int(rows_.size()); }
  int recNo() const;  // 1-based, 0 when empty
  void setRecNo(int recNo);

  bool locate(const QString& keyFields, const QVariantList& values, LocateOptions options = {});
  bool locate(const QString& keyField, const QVariant& value, LocateOptions options = {}) {
    return locate(keyField, QVariantList{value}, options);
  }
  QVariant lookup(const QString& keyFields, const QVariantList& values, const QString& resultField) const;

  Bookmark bookmark() const;
  bool bookmarkValid(Bookmark b) const;
  void gotoBookmark(Bookmark b);

  // Editing.
  DatasetState state() const { return state_; }
  bool modified() const { return modified_; }
  void append();
  void insert();
  void edit();
  void post();
  void cancel();
  void deleteRecord();
  // Posts pending edits; nothing in browse state.
  void checkBrowseMode();

  // Row access without moving (grids).
  QVariant valueAt(int row, int fieldIndex) const;
  // For passes over many rows, without making a value per cell: whether two
  // rows hold the same value in a field (texts compare exactly), and the date
  // and time of a date-time cell (false when it has none).
  bool sameValueAt(int row, int otherRow, int fieldIndex) const;
  bool dateTimeAt(int row, int fieldIndex, QDate& date, QTime& time) const;

  // Events.
  using Event = std::function<void(Dataset&)>;
  Event beforeOpen, afterOpen, beforeClose, afterClose;
  Event onNewRecord, beforeInsert, afterInsert;
  Event beforeEdit, afterEdit, beforePost, afterPost;
  Event beforeCancel, afterCancel, beforeDelete, afterDelete;
  Event beforeScroll, afterScroll, onCalcFields;
  std::function<DataAction(Dataset&, const DatabaseError&)> onPostError;

  // Observers (controls, data links): called after each change.
  using Listener = std::function<void(DataEvent, Field*)>;
  int addListener(Listener listener);
  void removeListener(int id);
  void disableControls() { ++controlsDisabled_; }
  void enableControls();

  // Links. Master-detail: the rows whose detailFields equal the master's
  // current masterFields (table datasets). Parameters: each parameter takes
  // the current value of the master's field of the same name. Either way the
  // detail is queried again whenever the master opens, moves or saves.
  void setMasterLink(Dataset* master, const QString& detailFields, const QString& masterFields);
  void setParamsFrom(Dataset* master);
  void clearMasterLink();
  // A detail has no rows while its master has no key: a master-detail link
  // whose master field is NULL opens empty without a statement ("= NULL"
  // matches nothing), and so does a parameter-linked detail marked
  // emptyWithoutKey (its statement matches each parameter with "=") when a
  // parameter it takes from the master is NULL. The columns are those of its
  // last read; until it has read once it reads.
  bool emptyWithoutKey = false;
  // A parameter-linked detail whose rows the master's saves do not change:
  // a save of the master that leaves the parameters' values as they were
  // read keeps the rows (the code that writes detail rows in the master's
  // after-save reads them again itself). A move, an open or a new key still
  // reads them again.
  bool keepOnMasterSave = false;

 private:
  friend class Field;
  friend class EditScope;
  struct Row {
    QVector<QVariant> values;
    Bookmark id = 0;
  };

  void fire(const Event& e) { if (e) e(*this); }
  void notify(DataEvent e, Field* f = nullptr);
  class RowsReader;
  void bindFields(const QVector<ResultColumn>& columns);
  bool boundTo(const QVector<ResultColumn>& columns) const;
  // A row value as callers see it: texts and date-times read from the
  // database are kept as read (in texts_) until a field is read.
  QVariant cell(const QVariant& stored) const;
  // The same, kept in the row for the next look: for scans that read a
  // column again and again.
  const QVariant& settled(int row, int fieldIndex) const;
  QVector<QVariant> cells(const QVector<QVariant>& values) const;
  void typeExpressionColumns();
  void fillRunningTotals();
  void calculate(QVector<QVariant>& values);
  bool hasComputedFields() const;
  void scrollTo(int index, bool bof, bool eof);
  void startInsert(bool atEnd);
  void writeRow();
  void checkWrittenValues(bool inserting) const;
  QString fieldLabel(const Field& f) const;
  void reopenAfterRollback();
  void readRows(const QString& sql, const SqlParams& params);
  // What the catalogue says of the base table and its key.
  void readCatalogue();
  // An open's end: the dataset browses its first row.
  void opened();
  void readUpTo(int rows);
  // A save that joined a longer transaction, kept until that transaction ends.
  struct PendingPost {
    DatasetState was;
    Bookmark row;                  // the row the save wrote
    QVector<QVariant> userValues;  // the values the user gave the row
    QVector<QVariant> oldValues;   // the row before the edit
    QVector<QVariant> replaced;    // the row as the dataset showed it before the save (an edit)
    quint64 generation;            // opens and closes when the save ended
    bool reopened;                 // the save's events read the rows again
    bool byCode;
  };
  void keepUntilCommitted(PendingPost post);
  void undoPendingPosts();
  int rowIndex(Bookmark id) const;
  int rowWithKey(const QVector<QVariant>& values) const;
  void masterChanged(DataEvent e);
  // Whether the master's key in `params` holds a NULL (see emptyWithoutKey).
  bool masterKeyMissing(const SqlParams& params) const;
  // Whether the cursor stands on one of the rows.
  bool onRow() const { return cur_ >= 0 && cur_ < int(rows_.size()); }
  QString effectiveSql(SqlParams& params) const;
  QVector<QVariant>& buffer();
  const QVector<QVariant>* currentValues() const;
  Field* fieldForSet(Field& f);
  int findRow(const QVector<int>& fieldIdx, const QVariantList& values, LocateOptions o) const;
  QVector<int> fieldIndexes(const QString& names) const;
  // Refuses with the text alone: the user reads no dataset's name. The
  // dataset's name goes with the text to the program's log, for developers.
  [[noreturn]] void error(const QString& text) const;
  // The refusal of a save or delete whose row is no longer as it was read.
  DatabaseError rowChanged(bool deleting) const;

  Connection* conn_ = nullptr;
  QString sql_;
  QString table_;  // set by setTableName
  QString updateTable_;
  QStringList keyFields_;
  QVector<QPair<QString, QVariant>> params_;
  SqlParams openedWith_;  // the parameters' values of the last open
  int firstRows_ = 0;        // rows an open reads at first, 0: all
  QVector<ResultColumn> shape_;  // the columns of the last whole read
  QString shapeSql_;             // and its statement
  bool readOnce_ = false;    // setReadOnce
  QHash<QString, FieldType> expressionTypes_;  // setExpressionType, by lower-case name
  QHash<QString, QString> displayFormats_;     // setDisplayFormat, by lower-case name
  bool restToRead_ = false;  // the open read only the first rows

  std::vector<std::unique_ptr<Field>> fields_;
  mutable std::vector<Row> rows_;  // settled() keeps made values in them
  QByteArray texts_;  // the UTF-8 texts of the rows read, one after another
  mutable quint64 lastDateTime_ = 0;  // the stored date-time made last, and what it made
  mutable QDateTime lastDateTimeValue_;
  int cur_ = -1;
  bool eof_ = true, bof_ = true;
  DatasetState state_ = DatasetState::Inactive;
  bool modified_ = false;
  Bookmark nextId_ = 1;
  quint64 generation_ = 0;  // counts opens and closes, so a save can tell an event reopened the dataset

  QVector<QVariant> edit_;  // the record being edited or inserted
  QVector<QVariant> old_;   // its values when editing began
  bool inAfterPost_ = false;
  bool postingByCode_ = false;  // the next post comes from an EditScope
  // Saves kept until the connection's transaction pendingTransaction_ ends.
  std::vector<PendingPost> pendingPosts_;
  quint64 pendingTransaction_ = 0;
  // Follow-ups that outlive the dataset find it gone.
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
  int insertAt_ = 0;
  int beforeInsertCur_ = -1;

  QString baseTable_;  // the table edits go to, found at open
  QVector<ColumnInfo> baseColumns_;
  QStringList baseKey_;
  QVector<int> keyIdx_;
  QVector<QVariant>* calcRow_ = nullptr;  // the row whose computed fields are being filled
  QHash<QString, Field*> byName_;          // lower-case name -> field
  mutable QHash<QString, Field*> exactName_;  // name as callers spell it -> field
  // The names looked up last, by where their text lives: a caller's literal
  // is found again without hashing it. A kept copy holds the text, so the
  // same address is the same name.
  struct RecentName {
    QString name;
    Field* field = nullptr;
  };
  mutable RecentName recent_[64];
  QHash<QByteArray, QString> statements_;  // written columns -> INSERT or UPDATE text
  // What the fields were last bound to: a statement opened again with the
  // same result columns over the same catalogue keeps its fields as bound.
  // The catalogue's columns are held (shared), so a catalogue read again is
  // another list.
  bool bound_ = false;
  QVector<ResultColumn> boundColumns_;
  QVector<ColumnInfo> boundBase_;
  QStringList boundKey_;
  size_t boundFieldCount_ = 0;

  QHash<int, Listener> listeners_;
  int nextListener_ = 1;
  int controlsDisabled_ = 0;

  Dataset* master_ = nullptr;
  int masterListener_ = 0;
  QStringList detailFields_, masterFields_;
  bool paramLink_ = false;
};

// Puts a dataset into editing (edit, append or insert) for one change and
// gives the change up when the scope ends without post(): a rule that throws
// on the way leaves no half-filled row in editing behind.
class EditScope {
 public:
  enum Mode { Edit, Append, Insert };
  explicit EditScope(Dataset& dataset, Mode mode = Edit);
  ~EditScope();
  EditScope(const EditScope&) = delete;
  EditScope& operator=(const EditScope&) = delete;

  void post();

 private:
  Dataset& dataset_;
  bool done_ = false;
};
