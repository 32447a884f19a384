#include "platform/Dataset.h"

#include <optional>

#include <QRegularExpression>
#include <QScopedValueRollback>
#include <algorithm>
#include <cstring>
#include <utility>

#include "platform/DirectRead.h"
#include "platform/DisplayFormat.h"
#include "platform/RichText.h"
#include "platform/TurkishText.h"

// Values of rows read from the database wait in their stored form until a
// field is read: a text as where its UTF-8 bytes start in the dataset's
// texts_ and how many there are, a date-time as its parts. Either is packed
// into an unsigned 64-bit QVariant with the top bit set (no allocation); no
// other value of a row is one (Field::convert makes signed integers), so the
// mark cannot be mistaken. A stored NULL text (kNullText) is the one stored
// value that is null once made: look at cell() of a stored value, not at the
// value itself, to tell NULLs.
namespace storedcell {
constexpr quint64 kStored = quint64(1) << 63;
constexpr quint64 kDateTime = quint64(1) << 62;  // else a text
// A NULL read into a column that is not a date-time or a number: a null text
// once made. A date-time always has a month, so no date-time packs to this.
constexpr quint64 kNullText = kStored | kDateTime;
constexpr int kLengthBits = 24;
constexpr qint64 kMaxLength = (qint64(1) << kLengthBits) - 1;
constexpr qint64 kMaxOffset = (qint64(1) << 38) - 1;

// Cells are looked at in the variant's own storage: userType() and
// toULongLong() are calls into Qt, made for every cell a field reads.
inline bool isStored(const QVariant& v) {
  const QVariant::Private& d = v.data_ptr();
  return d.type == QMetaType::ULongLong && (d.data.ull & kStored) != 0;
}
inline quint64 packed(const QVariant& v) { return v.data_ptr().data.ull; }
inline bool isText(quint64 p) { return !(p & kDateTime); }  // of a stored cell other than kNullText
inline qint64 offsetOf(quint64 p) { return qint64(p >> kLengthBits) & kMaxOffset; }
inline int lengthOf(quint64 p) { return int(p & kMaxLength); }
}  // namespace storedcell

namespace {

bool isNullValue(const QVariant& v) { return !v.isValid() || v.isNull(); }

quint64 packDateTime(const StoredDateTime& t) {
  return storedcell::kStored | storedcell::kDateTime | quint64(t.year) << 40 | quint64(t.month) << 36 |
         quint64(t.day) << 31 | quint64(t.hour) << 26 | quint64(t.minute) << 20 | quint64(t.second) << 14 |
         quint64(t.msec);
}

QDate unpackDate(quint64 p) { return QDate(int(p >> 40 & 0x3FFF), int(p >> 36 & 0xF), int(p >> 31 & 0x1F)); }
QTime unpackTime(quint64 p) {
  return QTime(int(p >> 26 & 0x1F), int(p >> 20 & 0x3F), int(p >> 14 & 0x3F), int(p & 0x3FFF));
}
QDateTime unpackDateTime(quint64 p) { return QDateTime(unpackDate(p), unpackTime(p)); }

// A stored text: its UTF-8 bytes in texts.
QString storedText(const char* texts, quint64 p) {
  return QString::fromUtf8(texts + storedcell::offsetOf(p), storedcell::lengthOf(p));
}

// The date-time of a stored cell; the one made last is kept, so a column of
// equal date-times (a document's lines) makes one.
const QDateTime& storedDateTime(quint64 p, quint64& last, QDateTime& lastValue) {
  if (p != last) {
    lastValue = unpackDateTime(p);
    last = p;
  }
  return lastValue;
}

int digits(const QString& s, int from, int count, bool& ok) {
  int n = 0;
  for (int i = from; i < from + count; ++i) {
    const QChar c = s.at(i);
    if (c < QLatin1Char('0') || c > QLatin1Char('9')) {
      ok = false;
      return 0;
    }
    n = n * 10 + (c.unicode() - '0');
  }
  return n;
}

// "yyyy-MM-dd", "yyyy-MM-dd HH:mm", "yyyy-MM-dd HH:mm:ss(.zzz)", 'T' or ' '.
QDateTime parseStoredDateTime(const QString& s) {
  if (s.size() < 10 || s.at(4) != QLatin1Char('-') || s.at(7) != QLatin1Char('-')) return {};
  bool ok = true;
  const QDate d(digits(s, 0, 4, ok), digits(s, 5, 2, ok), digits(s, 8, 2, ok));
  if (!ok || !d.isValid()) return {};
  if (s.size() < 16) return QDateTime(d, QTime(0, 0));
  const int h = digits(s, 11, 2, ok), m = digits(s, 14, 2, ok);
  int sec = 0, ms = 0;
  if (s.size() >= 19) sec = digits(s, 17, 2, ok);
  if (s.size() >= 21 && s.at(19) == QLatin1Char('.')) {
    QString frac = s.mid(20, 3);
    while (frac.size() < 3) frac += QLatin1Char('0');
    ms = frac.toInt();
  }
  if (!ok) return {};
  return QDateTime(d, QTime(h, m, sec, ms));
}

bool sameValue(const QVariant& a, const QVariant& b) {
  const bool an = isNullValue(a), bn = isNullValue(b);
  if (an || bn) return an == bn;
  return a == b;
}

bool sameParams(const SqlParams& a, const SqlParams& b) {
  return a.size() == b.size() && std::equal(a.cbegin(), a.cend(), b.cbegin(), [](const auto& x, const auto& y) {
           return x.first == y.first && sameValue(x.second, y.second);
         });
}

FieldType typeOfValue(const QVariant& v) {
  switch (v.userType()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong: return FieldType::Integer;
    case QMetaType::Double: return FieldType::Float;
    case QMetaType::Bool: return FieldType::Boolean;
    case QMetaType::QDateTime:
    case QMetaType::QDate: return FieldType::DateTime;
    case QMetaType::QByteArray: return FieldType::Blob;
    default: return FieldType::String;
  }
}

QString baseTableOf(const QString& sql) {
  static const QRegularExpression re(
      QStringLiteral("^\\s*select\\s.*?\\sfrom\\s+\"?([A-Za-z_][A-Za-z0-9_]*)\"?"
                     "(?:\\s+(?:as\\s+)?(?!where\\b|order\\b|group\\b|limit\\b|having\\b)[A-Za-z_]\\w*)?"
                     "\\s*(?:$|;|where\\b|order\\b|group\\b|limit\\b|having\\b)"),
      QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
  const auto m = re.match(sql);
  return m.hasMatch() ? m.captured(1) : QString();
}

bool parseBool(const QVariant& v) {
  if (v.userType() == QMetaType::QString) {
    const QString s = v.toString().trimmed();
    return s.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0 || s == QLatin1String("1") ||
           s == QLatin1String("EVET");
  }
  return v.toBool();
}

// Where Dataset::recent_ keeps a name: by the address of its text.
inline int recentSlot(const QString& name) {
  return int((quint64(quintptr(name.constData())) * 0x9E3779B97F4A7C15ull) >> 58);
}

}  // namespace

// ---------------------------------------------------------------------------
// Field

QVariant Field::value() const {
  if (index_ < 0) return {};
  const QVector<QVariant>* row = ds_->currentValues();
  return row ? ds_->cell(row->at(index_)) : QVariant();
}

bool Field::isNull() const { return isNullValue(value()); }

// The typed getters read a cell as stored first: a text, a date-time or a
// number without a QVariant made, copied and asked what it holds.
QString Field::asString() const {
  if (const QVector<QVariant>* row = index_ >= 0 ? ds_->currentValues() : nullptr) {
    const QVariant& stored = row->at(index_);
    if (storedcell::isStored(stored)) {
      const quint64 p = storedcell::packed(stored);
      if (p == storedcell::kNullText) return {};
      if (storedcell::isText(p) && type_ != FieldType::DateTime && type_ != FieldType::Float &&
          type_ != FieldType::Boolean)
        return storedText(ds_->texts_.constData(), p);
    }
  }
  const QVariant v = value();
  if (isNullValue(v)) return {};
  switch (type_) {
    case FieldType::DateTime: {
      const QDateTime dt = v.userType() == QMetaType::QString ? parseStoredDateTime(v.toString()) : v.toDateTime();
      return displayformat::formatDateTime(QStringLiteral("c"), dt);
    }
    case FieldType::Float:
      return displayformat::formatNumber(QString(), v.toDouble());
    case FieldType::Boolean:
      return parseBool(v) ? QStringLiteral("True") : QStringLiteral("False");
    default:
      return v.toString();
  }
}

qint64 Field::asInteger() const {
  if (const QVector<QVariant>* row = index_ >= 0 ? ds_->currentValues() : nullptr) {
    const QVariant::Private& d = row->at(index_).data_ptr();
    if (d.type == QMetaType::LongLong && !d.is_null) return d.data.ll;
  }
  const QVariant v = value();
  if (isNullValue(v)) return 0;
  if (v.userType() == QMetaType::Double) return qRound64(v.toDouble());
  if (v.userType() == QMetaType::QString) {
    bool ok = false;
    const qint64 n = v.toString().trimmed().toLongLong(&ok);
    return ok ? n : qRound64(v.toString().toDouble());
  }
  return v.toLongLong();
}

double Field::asFloat() const {
  if (const QVector<QVariant>* row = index_ >= 0 ? ds_->currentValues() : nullptr) {
    const QVariant::Private& d = row->at(index_).data_ptr();
    if (d.type == QMetaType::Double && !d.is_null) return d.data.d;
  }
  const QVariant v = value();
  return isNullValue(v) ? 0.0 : v.toDouble();
}

bool Field::asBoolean() const {
  const QVariant v = value();
  return !isNullValue(v) && parseBool(v);
}

QDateTime Field::asDateTime() const {
  if (const QVector<QVariant>* row = index_ >= 0 ? ds_->currentValues() : nullptr) {
    const QVariant& stored = row->at(index_);
    if (storedcell::isStored(stored)) {
      const quint64 p = storedcell::packed(stored);
      if (p == storedcell::kNullText) return {};
      if (!storedcell::isText(p)) return storedDateTime(p, ds_->lastDateTime_, ds_->lastDateTimeValue_);
    }
  }
  const QVariant v = value();
  if (isNullValue(v)) return {};
  if (v.userType() == QMetaType::QString) return parseStoredDateTime(v.toString());
  if (v.userType() == QMetaType::QDate) return QDateTime(v.toDate(), QTime(0, 0));
  return v.toDateTime();
}

QByteArray Field::asBytes() const {
  const QVariant v = value();
  return isNullValue(v) ? QByteArray() : v.toByteArray();
}

QString Field::displayText() const {
  if (isNull()) return {};
  if (!displayFormat.isEmpty()) {
    if (type_ == FieldType::Float || type_ == FieldType::Integer)
      return displayformat::formatNumber(displayFormat, asFloat());
    if (type_ == FieldType::DateTime) return displayformat::formatDateTime(displayFormat, asDateTime());
  }
  if (type_ == FieldType::Integer) return QString::number(asInteger());
  if (type_ == FieldType::Memo) return richtext::plainText(asString());
  return asString();
}

QVariant Field::oldValue() const {
  if (index_ < 0) return {};
  if ((ds_->editing() || ds_->inAfterPost_) && index_ < ds_->old_.size()) return ds_->cell(ds_->old_.at(index_));
  const QVector<QVariant>* row = ds_->currentValues();
  return row ? ds_->cell(row->at(index_)) : QVariant();
}

QVariant Field::convert(const QVariant& v) const {
  if (isNullValue(v)) return {};
  const bool text = v.userType() == QMetaType::QString;
  const QString s = text ? v.toString().trimmed() : QString();
  auto invalid = [&](const char* what) {
    return DatabaseError(QStringLiteral("'%1' alanı için geçersiz %2: '%3'")
                             .arg(name_, QString::fromUtf8(what), v.toString()));
  };
  switch (type_) {
    case FieldType::String:
    case FieldType::Memo: {
      QString out = v.userType() == QMetaType::QDateTime
                        ? v.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))
                        : v.toString();
      // A text longer than its column stays as given: the save refuses it
      // (Dataset::writeRow), so the user sees it and can shorten it.
      return out;
    }
    case FieldType::Integer: {
      if (!text) {
        if (v.userType() == QMetaType::Double) return qRound64(v.toDouble());
        if (v.userType() == QMetaType::Bool) return qint64(v.toBool() ? 1 : 0);
        return v.toLongLong();
      }
      if (s.isEmpty()) return {};
      bool ok = false;
      const qint64 n = s.toLongLong(&ok);
      if (ok) return n;
      if (const auto d = displayformat::parseNumber(s); d && *d == double(qint64(*d))) return qint64(*d);
      throw invalid("tamsayı");
    }
    case FieldType::Float: {
      if (!text) return v.toDouble();
      if (s.isEmpty()) return {};
      if (const auto d = displayformat::parseNumber(s)) return *d;
      bool ok = false;
      const double d = s.toDouble(&ok);  // "12.5" as SQL writes it
      if (ok) return d;
      throw invalid("sayı");
    }
    case FieldType::Boolean:
      return parseBool(v);
    case FieldType::DateTime: {
      switch (v.userType()) {
        case QMetaType::QDateTime: return v.toDateTime();
        case QMetaType::QDate: return QDateTime(v.toDate(), QTime(0, 0));
        case QMetaType::QTime: return QDateTime(QDate(1899, 12, 30), v.toTime());
        default: break;
      }
      if (s.isEmpty()) return {};
      QDateTime dt = parseStoredDateTime(s);
      if (!dt.isValid()) {
        if (const auto parsed = displayformat::parseDateTime(s)) dt = *parsed;
      }
      if (!dt.isValid()) throw invalid("tarih");
      return dt;
    }
    case FieldType::Blob:
      return v.toByteArray();
    case FieldType::Unknown:
      // Row values never hold unsigned 64-bit integers (see storedcell).
      if (v.userType() == QMetaType::ULongLong) return v.toLongLong();
      break;
  }
  return v;
}

QVariant Field::fromDb(const QVariant& v) const {
  if (type_ == FieldType::DateTime) {
    if (v.userType() == QMetaType::QString) {
      const QDateTime dt = parseStoredDateTime(v.toString());
      return dt.isValid() ? QVariant(dt) : QVariant();
    }
    if (v.userType() == QMetaType::QDate) return QDateTime(v.toDate(), QTime(0, 0));
  } else if (type_ == FieldType::Float && v.userType() == QMetaType::QString && !v.isNull()) {
    return v.toString().toDouble();  // PostgreSQL numeric read as exact text
  }
  return isNullValue(v) ? QVariant() : v;
}

namespace {
std::function<QString(const Field&)>& shownCaptionLookup() {
  static std::function<QString(const Field&)> lookup;
  return lookup;
}
}  // namespace

void setShownCaptionLookup(std::function<QString(const Field&)> lookup) { shownCaptionLookup() = std::move(lookup); }

QString Field::caption() const {
  if (!displayLabel.isEmpty()) return displayLabel;
  if (const auto& lookup = shownCaptionLookup()) {
    const QString shown = lookup(*this).trimmed();
    if (!shown.isEmpty()) return shown;
  }
  return ds_->fieldLabel(*this).replace(QLatin1Char('_'), QLatin1Char(' ')).trimmed();
}

QVariant Field::previousValue() const { return settingValue_ ? ds_->cell(previous_) : value(); }

void Field::setEditMask(const QString& mask) {
  if (mask == editMask_) return;
  editMask_ = mask;
  ds_->notify(DataEvent::FieldChanged, this);
}

void Field::setValue(const QVariant& value) {
  Dataset& d = *ds_;
  if (kind_ != Kind::Data && d.calcRow_) {  // filling computed fields
    (*d.calcRow_)[index_] = convert(value);
    return;
  }
  if (d.state_ != DatasetState::Edit && d.state_ != DatasetState::Insert)
    d.error(QStringLiteral("'%1' alanı değiştirilemez: veri kümesi düzenleme durumunda değil").arg(caption()));
  if (index_ < 0) d.error(QStringLiteral("'%1' alanı sorgunun sonucunda yok").arg(name_));
  if (readOnly || kind_ != Kind::Data) d.error(QStringLiteral("'%1' alanı değiştirilemez").arg(caption()));

  // What the change sets off is one operation of the connection's reads.
  std::optional<Connection::ReadScope> scope;
  if (d.conn_) scope.emplace(*d.conn_);
  QVariant& slot = d.edit_[index_];
  const QVariant previous = slot;
  const QScopedValueRollback<bool> setting(settingValue_, true);
  const QScopedValueRollback<QVariant> before(previous_, previous);
  slot = convert(value);
  if (onValidate) {
    try {
      onValidate(*this);
    } catch (...) {
      d.edit_[index_] = previous;
      throw;
    }
  }
  d.modified_ = true;
  d.calculate(d.edit_);
  d.notify(DataEvent::FieldChanged, this);
  if (onChange && !changing_) {
    changing_ = true;
    try {
      onChange(*this);
    } catch (...) {
      changing_ = false;
      throw;
    }
    changing_ = false;
  }
}

// ---------------------------------------------------------------------------
// Dataset: set-up

Dataset::Dataset(Connection* connection, const QString& sql) : conn_(connection) {
  if (!sql.isEmpty()) setSql(sql);
}

Dataset::~Dataset() {
  clearMasterLink();
  const auto ids = listeners_.keys();
  for (int id : ids) {
    auto it = listeners_.find(id);
    if (it != listeners_.end()) {
      const Listener l = *it;
      l(DataEvent::Destroyed, nullptr);
    }
  }
}

DatabaseError Dataset::rowChanged(bool deleting) const {
  qWarning("%s: %s tablosunda %s kayıt okunduğu gibi bulunamadı", qPrintable(name), qPrintable(baseTable_),
           deleting ? "silinecek" : "değiştirilecek");
  return DatabaseError(deleting ? QStringLiteral("Silmek istediğiniz kayıt, siz okuduktan sonra başka bir kullanıcı "
                                                 "tarafından değiştirilmiş ya da silinmiş; kayıt silinmedi. Kayıtları "
                                                 "yeniden açıp tekrar deneyiniz.")
                                : QStringLiteral("Kaydetmek istediğiniz kayıt, siz okuduktan sonra başka bir kullanıcı "
                                                 "tarafından değiştirilmiş ya da silinmiş; değişiklikleriniz "
                                                 "kaydedilmedi. Kaydı yeniden açıp tekrar deneyiniz."),
                       DatabaseError::Cause::RowChanged);
}

void Dataset::error(const QString& text) const {
  if (!name.isEmpty()) qWarning("%s: %s", qPrintable(name), qPrintable(text));
  throw DatabaseError(text);
}

void Dataset::setConnection(Connection* connection) {
  if (active()) close();
  conn_ = connection;
  pendingPosts_.clear();
  pendingTransaction_ = 0;
}

void Dataset::setSql(const QString& sql) {
  if (active()) close();
  sql_ = sql;
  table_.clear();
  QVector<QPair<QString, QVariant>> next;
  for (const QString& n : parseParameters(sql).names) {
    bool seen = false;
    for (const auto& p : next) seen = seen || p.first.compare(n, Qt::CaseInsensitive) == 0;
    if (seen) continue;
    QVariant v;
    for (const auto& p : params_)
      if (p.first.compare(n, Qt::CaseInsensitive) == 0) v = p.second;
    next.append({n, v});
  }
  params_ = next;
}

void Dataset::setTableName(const QString& table) {
  setSql(QStringLiteral("SELECT * FROM ") + table);
  table_ = table;
}

QString Dataset::updateTable() const {
  if (!updateTable_.isEmpty()) return updateTable_;
  if (!table_.isEmpty()) return table_;
  return baseTableOf(sql_);
}

QStringList Dataset::paramNames() const {
  QStringList out;
  for (const auto& p : params_) out << p.first;
  return out;
}

void Dataset::setParam(const QString& name, const QVariant& value) {
  for (auto& p : params_) {
    if (p.first.compare(name, Qt::CaseInsensitive) == 0) {
      p.second = value;
      return;
    }
  }
  error(QStringLiteral("Komutta :%1 parametresi yok").arg(name));
}

QVariant Dataset::param(const QString& name) const {
  for (const auto& p : params_)
    if (p.first.compare(name, Qt::CaseInsensitive) == 0) return p.second;
  return {};
}

// ---------------------------------------------------------------------------
// Fields

QVector<Field*> Dataset::fields() const {
  QVector<Field*> out;
  out.reserve(int(fields_.size()));
  for (const auto& f : fields_) out << f.get();
  return out;
}

Field* Dataset::findField(const QString& name) const {
  // Names are looked up as callers spell them first: no lower-casing, and so
  // no allocation, on the second and later look-ups.
  RecentName& recent = recent_[recentSlot(name)];
  if (recent.field && recent.name.constData() == name.constData() && recent.name.size() == name.size())
    return recent.field;
  Field* f = exactName_.value(name, nullptr);
  if (!f) {
    f = byName_.value(name.toLower(), nullptr);
    if (f) exactName_.insert(name, f);
  }
  if (f) recent = {name, f};
  return f;
}

Field& Dataset::field(const QString& name) {
  // A loop over rows asks for the same names again and again: the one asked
  // for last at this address is answered without a call.
  const RecentName& recent = recent_[recentSlot(name)];
  if (recent.field && recent.name.constData() == name.constData() && recent.name.size() == name.size() &&
      (!active() || recent.field->index_ >= 0))
    return *recent.field;
  if (Field* f = findField(name)) {
    if (!active() || f->index_ >= 0) return *f;
  }
  if (active()) error(QStringLiteral("'%1' alanı bulunamadı").arg(name));
  fields_.push_back(std::unique_ptr<Field>(new Field(this, name, Field::Kind::Data)));
  fields_.back()->declared_ = true;
  byName_.insert(name.toLower(), fields_.back().get());
  return *fields_.back();
}

Field& Dataset::addCalculatedField(const QString& fieldName, FieldType type, int size) {
  if (active()) error(QStringLiteral("Hesaplanan alan ancak veri kümesi kapalıyken eklenebilir"));
  Field& f = field(fieldName);
  f.kind_ = Field::Kind::Calculated;
  f.type_ = type;
  f.size_ = size;
  return f;
}

Field& Dataset::addLookupField(const QString& fieldName, FieldType type, Dataset* lookup,
                               const QString& keyFields, const QString& lookupKeyFields,
                               const QString& resultField) {
  Field& f = addCalculatedField(fieldName, type);
  f.kind_ = Field::Kind::Lookup;
  f.lookupDataset = lookup;
  f.keyFields = keyFields;
  f.lookupKeyFields = lookupKeyFields;
  f.lookupResultField = resultField;
  return f;
}

Field& Dataset::addRunningTotal(const QString& fieldName, const QString& sourceField) {
  Field& f = addCalculatedField(fieldName, FieldType::Float);
  f.runningSource_ = sourceField;
  return f;
}

void Dataset::fillRunningTotals() {
  for (const auto& f : fields_) {
    if (f->runningSource_.isEmpty() || f->index_ < 0) continue;
    const Field* source = findField(f->runningSource_);
    if (!source || source->index_ < 0) error(QStringLiteral("'%1' alanı bulunamadı").arg(f->runningSource_));
    double total = 0;
    bool any = false;
    for (Row& r : rows_) {
      const QVariant v = cell(r.values.at(source->index_));
      if (!isNullValue(v)) {
        total += v.toDouble();
        any = true;
      }
      if (any) r.values[f->index_].setValue(total);
    }
  }
}

QVariant Dataset::value(const QString& fieldName) const {
  Field* f = findField(fieldName);
  if (!f || f->index_ < 0) error(QStringLiteral("'%1' alanı bulunamadı").arg(fieldName));
  return f->value();
}

const QVector<QVariant>* Dataset::currentValues() const {
  if (calcRow_) return calcRow_;
  if (state_ == DatasetState::Edit || state_ == DatasetState::Insert) return &edit_;
  if (cur_ >= 0 && cur_ < int(rows_.size())) return &rows_[size_t(cur_)].values;
  return nullptr;
}

QVector<QVariant>& Dataset::buffer() { return edit_; }

QVariant Dataset::valueAt(int row, int fieldIndex) const {
  if (row < 0 || row >= int(rows_.size()) || fieldIndex < 0 || fieldIndex >= int(fields_.size())) return {};
  return cell(rows_[size_t(row)].values.at(fieldIndex));
}

bool Dataset::sameValueAt(int row, int otherRow, int fieldIndex) const {
  const int n = int(rows_.size());
  if (row < 0 || row >= n || otherRow < 0 || otherRow >= n || fieldIndex < 0 || fieldIndex >= int(fields_.size()))
    return false;
  const QVariant& a = rows_[size_t(row)].values.at(fieldIndex);
  const QVariant& b = rows_[size_t(otherRow)].values.at(fieldIndex);
  if (!storedcell::isStored(a) || !storedcell::isStored(b)) {
    const QVariant va = cell(a), vb = cell(b);
    if (va.userType() == QMetaType::QString && vb.userType() == QMetaType::QString)
      return va.toString() == vb.toString();
    if (va.isNull() || vb.isNull()) return va.isNull() == vb.isNull();
    return va == vb;
  }
  const quint64 pa = storedcell::packed(a), pb = storedcell::packed(b);
  if (pa == pb) return true;
  // A null text is an empty one, as texts compare.
  const auto isText = [](quint64 p) { return p == storedcell::kNullText || !(p & storedcell::kDateTime); };
  if (!isText(pa) || !isText(pb)) return false;
  const auto length = [](quint64 p) { return p == storedcell::kNullText ? 0 : qint64(p & storedcell::kMaxLength); };
  const qint64 la = length(pa);
  if (la != length(pb)) return false;
  if (la == 0) return true;
  const char* texts = texts_.constData();
  return std::memcmp(texts + (qint64(pa >> storedcell::kLengthBits) & storedcell::kMaxOffset),
                     texts + (qint64(pb >> storedcell::kLengthBits) & storedcell::kMaxOffset), size_t(la)) == 0;
}

bool Dataset::dateTimeAt(int row, int fieldIndex, QDate& date, QTime& time) const {
  if (row < 0 || row >= int(rows_.size()) || fieldIndex < 0 || fieldIndex >= int(fields_.size())) return false;
  const QVariant& v = rows_[size_t(row)].values.at(fieldIndex);
  if (storedcell::isStored(v)) {
    const quint64 p = storedcell::packed(v);
    if (p == storedcell::kNullText || !(p & storedcell::kDateTime)) return false;
    date = unpackDate(p);
    time = unpackTime(p);
    return date.isValid();
  }
  const QDateTime dt = v.toDateTime();
  if (!dt.isValid()) return false;
  date = dt.date();
  time = dt.time();
  return true;
}

QVariant Dataset::cell(const QVariant& stored) const {
  if (!storedcell::isStored(stored)) return stored;
  const quint64 p = storedcell::packed(stored);
  if (p == storedcell::kNullText) return QVariant(QVariant::String);
  if (!storedcell::isText(p)) return storedDateTime(p, lastDateTime_, lastDateTimeValue_);
  return storedText(texts_.constData(), p);
}

const QVariant& Dataset::settled(int row, int fieldIndex) const {
  QVariant& v = rows_[size_t(row)].values[fieldIndex];
  if (storedcell::isStored(v)) v = cell(v);
  return v;
}

QVector<QVariant> Dataset::cells(const QVector<QVariant>& values) const {
  QVector<QVariant> out = values;
  for (QVariant& v : out)
    if (storedcell::isStored(v)) v = cell(v);
  return out;
}

bool Dataset::hasComputedFields() const {
  if (onCalcFields) return true;
  for (const auto& f : fields_)
    if (f->kind_ != Field::Kind::Data && f->runningSource_.isEmpty()) return true;
  return false;
}

void Dataset::calculate(QVector<QVariant>& values) {
  if (!hasComputedFields()) return;
  QVector<QVariant>* saved = calcRow_;
  calcRow_ = &values;
  try {
    for (const auto& f : fields_) {
      if (f->kind_ == Field::Kind::Calculated && f->runningSource_.isEmpty()) values[f->index_] = QVariant();
      if (f->kind_ != Field::Kind::Lookup || !f->lookupDataset) continue;
      QVariantList keys;
      for (const QString& k : f->keyFields.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        Field* kf = findField(k);
        keys << (kf && kf->index_ >= 0 ? cell(values.at(kf->index_)) : QVariant());
      }
      values[f->index_] = f->lookupDataset->active()
                              ? f->lookupDataset->lookup(f->lookupKeyFields, keys, f->lookupResultField)
                              : QVariant();
    }
    if (onCalcFields) onCalcFields(*this);
  } catch (...) {
    calcRow_ = saved;
    throw;
  }
  calcRow_ = saved;
}

// ---------------------------------------------------------------------------
// Open and close

QString Dataset::effectiveSql(SqlParams& params) const {
  QString sql = sql_;
  if (master_ && !paramLink_ && !detailFields_.isEmpty()) {
    QStringList conditions;
    for (int i = 0; i < detailFields_.size(); ++i) {
      const QString p = QStringLiteral("__master%1").arg(i);
      conditions << conn_->dialect().quoteIdentifier(detailFields_.at(i)) + QStringLiteral(" = :") + p;
      Field* mf = master_->active() ? master_->findField(masterFields_.value(i, detailFields_.at(i))) : nullptr;
      params.append({p, mf ? mf->value() : QVariant()});
    }
    if (table_.isEmpty())
      sql = QStringLiteral("SELECT * FROM (") + sql + QStringLiteral(") detail WHERE ") +
            conditions.join(QStringLiteral(" AND "));
    else
      sql += QStringLiteral(" WHERE ") + conditions.join(QStringLiteral(" AND "));
  }
  for (const auto& p : params_) {
    QVariant v = p.second;
    if (master_ && paramLink_) {
      Field* mf = master_->active() ? master_->findField(p.first) : nullptr;
      v = mf ? mf->value() : QVariant();
    }
    params.append({p.first, v});
  }
  return sql;
}

// The rows of open() as the connection reads them: the fields are bound to
// the result's columns first, then each row gets room for every field.
// Texts and date-times stay as read (see storedcell) until a field is read.
// Each value goes straight into its cell of the new row (QVariant::setValue of
// a number in a cell that holds none yet is inline work, without a temporary
// QVariant): a list of 100,000 rows of forty columns makes four million.
class Dataset::RowsReader : public RowReader {
 public:
  explicit RowsReader(Dataset& ds) : ds_(ds) {}
  void columns(const QVector<ResultColumn>& columns) override {
    ds_.shape_ = columns;
    ds_.bindFields(columns);
    width_ = int(ds_.fields_.size());
    types_.resize(columns.size());
    for (int i = 0; i < columns.size(); ++i) types_[i] = ds_.fields_[size_t(i)]->type_;
  }
  void row() override {
    // Every cell starts without a value: a NULL date-time or number as it
    // stays. The row's cells are made at their size (resize() of an empty
    // vector goes through its reallocation).
    ds_.rows_.push_back(Row{QVector<QVariant>(width_), ds_.nextId_++});
    values_ = ds_.rows_.back().values.data();
  }
  void null(int column) override {
    // A NULL date-time or number is no value at all; other NULLs are null
    // texts, as the values of a field that were never set.
    const FieldType t = types_.at(column);
    if (t != FieldType::DateTime && t != FieldType::Float) values_[column].setValue(storedcell::kNullText);
  }
  void integer(int column, qint64 value) override { values_[column].setValue(qlonglong(value)); }
  void real(int column, double value) override { values_[column].setValue(value); }
  void text(int column, const char* utf8, int length) override {
    switch (types_.at(column)) {
      case FieldType::DateTime: {
        StoredDateTime t;
        if (readStoredDateTimeParts(utf8, length, t) > 0) values_[column].setValue(packDateTime(t));
        return;
      }
      case FieldType::Float: {
        bool ok = false;
        const double d = QByteArray::fromRawData(utf8, length).toDouble(&ok);
        values_[column].setValue(ok ? d : 0.0);  // as QString::toDouble reads it
        return;
      }
      default: break;
    }
    QByteArray& texts = ds_.texts_;
    if (length > storedcell::kMaxLength || texts.size() > storedcell::kMaxOffset - length) {
      values_[column] = QString::fromUtf8(utf8, length);
      return;
    }
    const quint64 packed = storedcell::kStored | quint64(texts.size()) << storedcell::kLengthBits | quint64(length);
    texts.append(utf8, length);
    values_[column].setValue(packed);
  }
  void bytes(int column, const char* data, int length) override { values_[column] = QByteArray(data, length); }
  void value(int column, const QVariant& value) override {
    const FieldType t = types_.at(column);
    if (t == FieldType::DateTime && value.userType() == QMetaType::QDate)
      values_[column] = QDateTime(value.toDate(), QTime(0, 0));
    else
      values_[column] = value;
  }

 private:
  Dataset& ds_;
  int width_ = 0;
  QVector<FieldType> types_;
  QVariant* values_ = nullptr;
};

bool Dataset::boundTo(const QVector<ResultColumn>& columns) const {
  if (!bound_ || boundFieldCount_ != fields_.size() || boundBase_.constData() != baseColumns_.constData() ||
      boundBase_.size() != baseColumns_.size() || boundKey_ != baseKey_ || boundColumns_.size() != columns.size())
    return false;
  for (int i = 0; i < columns.size(); ++i) {
    const ResultColumn& a = columns.at(i);
    const ResultColumn& b = boundColumns_.at(i);
    if (a.type != b.type || a.width != b.width || a.name != b.name) return false;
  }
  return true;
}

void Dataset::bindFields(const QVector<ResultColumn>& columns) {
  // Opened again on the same columns (a detail following its master, a
  // statement run again): the fields stay as they were bound, only their
  // places come back.
  if (boundTo(columns)) {
    for (int i = 0; i < int(fields_.size()); ++i) {
      Field& f = *fields_[size_t(i)];
      f.index_ = i;
      // An expression column is typed again by its new first value.
      if (i < columns.size() && f.baseColumn_ < 0) {
        f.type_ = columns.at(i).type;
        f.size_ = columns.at(i).width;
        if (f.type_ == FieldType::Unknown) f.type_ = expressionTypes_.value(f.name_.toLower(), FieldType::Unknown);
      }
    }
    return;
  }
  const int n = columns.size();
  const QVector<ColumnInfo>& base = baseColumns_;

  std::vector<std::unique_ptr<Field>> ordered;
  ordered.reserve(size_t(n) + fields_.size());
  auto take = [&](const QString& name) -> std::unique_ptr<Field> {
    for (auto it = fields_.begin(); it != fields_.end(); ++it) {
      if ((*it)->name_.compare(name, Qt::CaseInsensitive) == 0 && (*it)->kind_ == Field::Kind::Data) {
        std::unique_ptr<Field> f = std::move(*it);
        fields_.erase(it);
        return f;
      }
    }
    return std::unique_ptr<Field>(new Field(this, name, Field::Kind::Data));
  };
  for (int i = 0; i < n; ++i) {
    const ResultColumn& column = columns.at(i);
    std::unique_ptr<Field> f = take(column.name);
    f->fromResult_ = true;
    f->baseColumn_ = -1;
    f->identity_ = false;
    f->type_ = FieldType::Unknown;
    f->size_ = 0;
    for (int c = 0; c < base.size(); ++c) {
      if (base.at(c).name.compare(column.name, Qt::CaseInsensitive) == 0) {
        const ColumnInfo& col = base.at(c);
        f->baseColumn_ = c;
        f->type_ = col.type;
        f->size_ = col.width;
        f->identity_ = col.identity;
        if (!col.nullable && !col.identity && col.defaultValue.isEmpty()) f->required = true;
        break;
      }
    }
    if (f->type_ == FieldType::Unknown) {
      f->type_ = column.type;
      f->size_ = column.width;
    }
    if (f->type_ == FieldType::Unknown) f->type_ = expressionTypes_.value(column.name.toLower(), FieldType::Unknown);
    ordered.push_back(std::move(f));
  }
  // Fields a window declared must come back; those an earlier statement
  // brought are dropped with it.
  for (auto& f : fields_) {
    if (f->kind_ == Field::Kind::Data) {
      if (f->declared_) error(QStringLiteral("'%1' alanı sorgunun sonucunda yok").arg(f->name_));
      continue;
    }
    f->fromResult_ = false;
    ordered.push_back(std::move(f));
  }
  fields_ = std::move(ordered);
  byName_.clear();
  exactName_.clear();
  for (RecentName& r : recent_) r = {};
  statements_.clear();
  for (int i = 0; i < int(fields_.size()); ++i) {
    Field* f = fields_[size_t(i)].get();
    f->index_ = i;
    byName_.insert(f->name_.toLower(), f);
    if (const auto format = displayFormats_.constFind(f->name_.toLower()); format != displayFormats_.cend())
      f->displayFormat = *format;
  }

  keyIdx_.clear();
  if (!baseTable_.isEmpty()) {
    const QStringList& keys = baseKey_;
    for (const QString& k : keys) {
      Field* f = findField(k);
      if (f && f->baseColumn_ >= 0) keyIdx_ << f->index_;
    }
    if (keyIdx_.size() != keys.size()) keyIdx_.clear();
  }
  bound_ = true;
  boundColumns_ = columns;
  boundBase_ = baseColumns_;
  boundKey_ = baseKey_;
  boundFieldCount_ = fields_.size();
}

void Dataset::setDisplayFormat(const QStringList& fieldNames, const QString& format) {
  for (const QString& name : fieldNames) {
    displayFormats_.insert(name.toLower(), format);
    if (Field* f = findField(name)) f->displayFormat = format;
  }
}

// Expression columns the engine gives no type take the type of their first value.
void Dataset::typeExpressionColumns() {
  for (const auto& f : fields_) {
    if (!f->fromResult_ || f->type_ != FieldType::Unknown) continue;
    f->type_ = FieldType::String;
    for (const Row& r : rows_) {
      const QVariant v = cell(r.values.at(f->index_));
      if (!isNullValue(v)) {
        f->type_ = typeOfValue(v);
        break;
      }
    }
  }
}

void Dataset::readCatalogue() {
  baseTable_ = updateTable();
  // Let go of the catalogue's shared copy: clear() would copy it first.
  baseColumns_ = QVector<ColumnInfo>();
  baseKey_.clear();
  if (!baseTable_.isEmpty()) {
    if (conn_->hasTable(baseTable_)) {
      baseColumns_ = conn_->columns(baseTable_);
      baseKey_ = keyFields_.isEmpty() ? conn_->primaryKey(baseTable_) : keyFields_;
    } else {
      baseTable_.clear();
    }
  }
}

void Dataset::open() {
  if (active()) return;
  if (!conn_) error(QStringLiteral("Veri kümesinin veritabanı bağlantısı yok"));
  fire(beforeOpen);
  SqlParams params;
  const QString sql = effectiveSql(params);
  // What the catalogue says of the base table is read first: the rows are
  // read while no other statement runs on the connection.
  readCatalogue();
  // One row past the first ones tells whether there are more.
  restToRead_ = false;
  // A detail whose master has no key (a new master row, none at all) has no
  // rows: "= NULL" matches nothing. Its columns are those of its last read.
  if (masterKeyMissing(params) && !shapeSql_.isEmpty() &&
      shapeSql_ == (firstRows_ > 0 ? sql + QStringLiteral(" LIMIT %1").arg(firstRows_ + 1) : sql)) {
    rows_.clear();
    texts_.clear();
    bindFields(shape_);
    typeExpressionColumns();
    fillRunningTotals();
    openedWith_ = params;
    opened();
    return;
  }
  readRows(firstRows_ > 0 ? sql + QStringLiteral(" LIMIT %1").arg(firstRows_ + 1) : sql, params);
  openedWith_ = params;
  if (firstRows_ > 0 && int(rows_.size()) > firstRows_) {
    rows_.pop_back();
    restToRead_ = true;
  }
  opened();
}

void Dataset::openWithRows(const QVector<ResultColumn>& columns, QVector<QVector<QVariant>>&& rows) {
  close();
  if (!conn_) error(QStringLiteral("Veri kümesinin veritabanı bağlantısı yok"));
  fire(beforeOpen);
  SqlParams params;
  effectiveSql(params);
  readCatalogue();
  restToRead_ = false;
  rows_.clear();
  texts_.clear();
  try {
    bindFields(columns);
    const int width = int(fields_.size());
    rows_.reserve(size_t(rows.size()));
    for (QVector<QVariant>& r : rows) {
      if (r.size() != columns.size())
        error(QStringLiteral("Veri kümesine verilen satırın %1 sütunundan %2 tanesi dolu")
                  .arg(columns.size())
                  .arg(r.size()));
      // What a read makes of a NULL: no value for a date-time or a number,
      // a null text for anything else; a date is a date-time at midnight.
      for (int c = 0; c < columns.size(); ++c) {
        QVariant& v = r[c];
        const FieldType t = fields_[size_t(c)]->type_;
        if (v.isNull()) {
          if (t == FieldType::DateTime || t == FieldType::Float)
            v = QVariant();
          else
            v.setValue(storedcell::kNullText);
        } else if (t == FieldType::DateTime && v.userType() == QMetaType::QDate) {
          v = QDateTime(v.toDate(), QTime(0, 0));
        }
      }
      r.resize(width);
      rows_.push_back(Row{std::move(r), nextId_++});
    }
    typeExpressionColumns();
    fillRunningTotals();
  } catch (...) {
    rows_.clear();
    throw;
  }
  rows = {};
  if (hasComputedFields())
    for (Row& r : rows_) calculate(r.values);
  openedWith_ = params;
  opened();
}

void Dataset::opened() {
  ++generation_;
  state_ = DatasetState::Browse;
  modified_ = false;
  cur_ = rows_.empty() ? -1 : 0;
  bof_ = true;
  eof_ = rows_.empty();
  notify(DataEvent::Opened);
  fire(afterOpen);
  if (!rows_.empty()) fire(afterScroll);
}

void Dataset::readRows(const QString& sql, const SqlParams& params) {
  rows_.clear();
  texts_.clear();
  shapeSql_.clear();
  try {
    RowsReader reader(*this);
    if (readOnce_)
      conn_->readOnce(sql, params, reader);
    else
      conn_->read(sql, params, reader);
    typeExpressionColumns();
    fillRunningTotals();
  } catch (...) {
    rows_.clear();
    throw;
  }
  shapeSql_ = sql;
  if (hasComputedFields())
    for (Row& r : rows_) calculate(r.values);
}

bool Dataset::holdsKeptRead(const QString& sql, const SqlParams& params) const {
  if (!readOnce_ || state_ != DatasetState::Browse || restToRead_ || firstRows_ > 0 || !conn_ || sql != sql_ ||
      params.size() != params_.size())
    return false;
  for (const auto& [name, value] : params) {
    const auto it = std::find_if(params_.cbegin(), params_.cend(),
                                 [&](const auto& p) { return p.first.compare(name, Qt::CaseInsensitive) == 0; });
    if (it == params_.cend() || !sameValue(it->second, value) || it->second.userType() != value.userType())
      return false;
  }
  SqlParams now;
  const QString effective = effectiveSql(now);
  return sameParams(now, openedWith_) && conn_->readKept(effective, now);
}

void Dataset::readRest() { readUpTo(0); }

void Dataset::readMore(int rows) {
  if (rows > recordCount()) readUpTo(rows);
}

void Dataset::readColumns(const QStringList& fieldNames, RowReader& reader) const {
  if (!active()) error(QStringLiteral("Veri kümesi kapalı"));
  SqlParams unused;
  QStringList quoted;
  for (const QString& name : fieldNames) quoted << conn_->dialect().quoteIdentifier(name);
  const QString sql = QStringLiteral("SELECT ") + quoted.join(QStringLiteral(", ")) + QStringLiteral(" FROM (") +
                      effectiveSql(unused) + QStringLiteral(") whole_result");
  conn_->read(sql, openedWith_, reader);
}

void Dataset::readUpTo(int limit) {
  if (!restToRead_ || state_ != DatasetState::Browse) return;
  // The current row is found again by its values: rows that sort alike may
  // come back in another order.
  const int wasAt = cur_, width = int(fields_.size());
  QVector<QVariant> at;
  for (int f = 0; wasAt >= 0 && f < width; ++f) at << valueAt(wasAt, f);
  const auto isAt = [&](int row) {
    for (int f = 0; f < width; ++f)
      if (valueAt(row, f) != at.at(f)) return false;
    return true;
  };
  SqlParams unused;
  const QString sql = effectiveSql(unused);
  restToRead_ = false;
  try {
    readRows(limit > 0 ? sql + QStringLiteral(" LIMIT %1").arg(limit + 1) : sql, openedWith_);
    if (limit > 0 && int(rows_.size()) > limit) {
      rows_.pop_back();
      restToRead_ = true;
    }
  } catch (...) {
    // Nothing is shown that was not read: the dataset closes.
    close();
    throw;
  }
  ++generation_;
  cur_ = rows_.empty() ? -1 : qMin(wasAt, int(rows_.size()) - 1);
  if (cur_ >= 0 && !at.isEmpty() && !isAt(cur_))
    for (int r = 0; r < int(rows_.size()); ++r)
      if (isAt(r)) {
        cur_ = r;
        break;
      }
  eof_ = rows_.empty();
  bof_ = cur_ <= 0;
  notify(DataEvent::DataSetChanged);
}

void Dataset::close() {
  if (!active()) return;
  restToRead_ = false;
  fire(beforeClose);
  ++generation_;
  state_ = DatasetState::Inactive;
  rows_.clear();
  texts_.clear();
  edit_.clear();
  old_.clear();
  cur_ = -1;
  bof_ = eof_ = true;
  modified_ = false;
  for (auto& f : fields_) f->index_ = -1;
  notify(DataEvent::Closed);
  fire(afterClose);
}

// After a rolled-back save or delete whose events had reopened the dataset:
// the rows it read may hold what the rollback took away, so it reads them
// again. A failure here leaves the dataset closed rather than showing rows
// that are not in the database.
void Dataset::reopenAfterRollback() {
  try {
    if (state_ == DatasetState::Inactive) {
      open();
    } else {
      state_ = DatasetState::Browse;
      close();
      open();
    }
  } catch (...) {
    rows_.clear();
    cur_ = -1;
    state_ = DatasetState::Inactive;
  }
}

void Dataset::requery() {
  checkBrowseMode();
  close();
  open();
}

bool Dataset::refreshRecord() {
  if (state_ != DatasetState::Browse || !onRow() || keyIdx_.isEmpty() || baseTable_.isEmpty()) return false;
  const Dialect& d = conn_->dialect();
  QStringList cols, where;
  QVector<Field*> read;
  for (const auto& f : fields_)
    if (f->baseColumn_ >= 0 && f->fromResult_) {
      cols << d.quoteIdentifier(f->name_);
      read << f.get();
    }
  QVariantList key;
  const QVector<QVariant> row = cells(rows_[size_t(cur_)].values);
  for (int i : keyIdx_) {
    where << d.quoteIdentifier(fields_[size_t(i)]->name_) + QStringLiteral(" = ?");
    key << row.at(i);
  }
  if (cols.isEmpty()) return false;
  QSqlQuery& q = conn_->runPositional(QStringLiteral("SELECT %1 FROM %2 WHERE %3")
                                          .arg(cols.join(QLatin1Char(',')), d.quoteIdentifier(baseTable_),
                                               where.join(QStringLiteral(" AND "))),
                                      key);
  if (!q.next()) {
    conn_->release(q);
    return false;
  }
  QVector<QVariant> values = row;
  for (int j = 0; j < read.size(); ++j) values[read.at(j)->index_] = read.at(j)->fromDb(q.value(j));
  conn_->release(q);
  calculate(values);
  rows_[size_t(cur_)].values = std::move(values);
  notify(DataEvent::RecordChanged);
  return true;
}

int Dataset::execSql() {
  if (!conn_) error(QStringLiteral("Veri kümesinin veritabanı bağlantısı yok"));
  SqlParams params;
  const QString sql = effectiveSql(params);
  return conn_->exec(sql, params);
}

// ---------------------------------------------------------------------------
// Navigation

void Dataset::notify(DataEvent e, Field* f) {
  if (controlsDisabled_ > 0 && e != DataEvent::Destroyed) return;
  const auto ids = listeners_.keys();
  for (int id : ids) {
    auto it = listeners_.constFind(id);
    if (it == listeners_.constEnd()) continue;
    const Listener l = *it;
    l(e, f);
  }
}

int Dataset::addListener(Listener listener) {
  listeners_.insert(nextListener_, std::move(listener));
  return nextListener_++;
}

void Dataset::removeListener(int id) { listeners_.remove(id); }

void Dataset::enableControls() {
  if (controlsDisabled_ > 0 && --controlsDisabled_ == 0) notify(DataEvent::DataSetChanged);
}

void Dataset::scrollTo(int index, bool bof, bool eof) {
  const quint64 generation = generation_;
  const int rows = int(rows_.size());
  fire(beforeScroll);
  // The event saved or read the rows again: the place asked for is kept
  // within the rows there are now.
  if (generation_ != generation || rows != int(rows_.size()))
    index = rows_.empty() ? -1 : qBound(0, index, int(rows_.size()) - 1);
  cur_ = index;
  bof_ = bof || rows_.empty();
  eof_ = eof || rows_.empty();
  fire(afterScroll);
  notify(DataEvent::Scrolled);
}

void Dataset::first() {
  if (!active()) error(QStringLiteral("Veri kümesi kapalı"));
  checkBrowseMode();
  scrollTo(rows_.empty() ? -1 : 0, true, false);
}

void Dataset::last() {
  if (!active()) error(QStringLiteral("Veri kümesi kapalı"));
  checkBrowseMode();
  readRest();
  scrollTo(int(rows_.size()) - 1, false, true);
}

void Dataset::next() { moveBy(1); }
void Dataset::prior() { moveBy(-1); }

void Dataset::moveBy(int distance) {
  if (!active()) error(QStringLiteral("Veri kümesi kapalı"));
  checkBrowseMode();
  int target = cur_;
  bool eof = eof_, bof = bof_;
  if (distance > 0 && !eof_) {
    target = cur_ + distance;
    bof = false;
    if (target >= int(rows_.size()) && restToRead_) {
      readRest();
      target = cur_ + distance;
    }
    if (target >= int(rows_.size())) {
      target = int(rows_.size()) - 1;
      eof = true;
    }
  } else if (distance < 0 && !bof_) {
    target = cur_ + distance;
    eof = false;
    if (target < 0) {
      target = rows_.empty() ? -1 : 0;
      bof = true;
    }
  }
  scrollTo(target, bof, eof);
}

int Dataset::recNo() const {
  if (state_ == DatasetState::Insert) return 0;
  return cur_ + 1;
}

void Dataset::setRecNo(int recNo) {
  if (recNo < 1 || recNo > int(rows_.size()) || (recNo == cur_ + 1 && state_ == DatasetState::Browse)) return;
  checkBrowseMode();
  scrollTo(recNo - 1, false, false);
}

QVector<int> Dataset::fieldIndexes(const QString& names) const {
  QVector<int> out;
  for (const QString& n : names.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
    Field* f = findField(n.trimmed());
    if (!f || f->index_ < 0) error(QStringLiteral("'%1' alanı bulunamadı").arg(n.trimmed()));
    out << f->index_;
  }
  return out;
}

int Dataset::findRow(const QVector<int>& idx, const QVariantList& values, LocateOptions o) const {
  if (values.size() != idx.size())
    error(QStringLiteral("Arama için %1 alan, %2 değer verildi").arg(idx.size()).arg(values.size()));
  auto matches = [&](const QVariant& have, const QVariant& want, FieldType type) {
    if (isNullValue(want)) return isNullValue(have);
    if (isNullValue(have)) return false;
    if (type == FieldType::String || type == FieldType::Memo || type == FieldType::Unknown) {
      const QString a = have.toString(), b = want.toString();
      if (o.partialKey)
        return o.caseInsensitive ? turkish::startsWithIgnoreCase(a, b) : a.startsWith(b);
      return o.caseInsensitive ? turkish::equalsIgnoreCase(a, b) : a == b;
    }
    if (type == FieldType::Integer || type == FieldType::Float) {
      bool ok = true;
      const double w = want.userType() == QMetaType::QString
                           ? displayformat::parseNumber(want.toString()).value_or(want.toString().toDouble(&ok))
                           : want.toDouble();
      return ok && have.toDouble() == w;
    }
    if (type == FieldType::DateTime) {
      QDateTime w = want.toDateTime();
      if (want.userType() == QMetaType::QString) w = parseStoredDateTime(want.toString());
      if (want.userType() == QMetaType::QDate) w = QDateTime(want.toDate(), QTime(0, 0));
      return have.toDateTime() == w;
    }
    if (type == FieldType::Boolean) return parseBool(have) == parseBool(want);
    return have == want;
  };
  // The rows read first; a row not among them is looked for in the rest.
  for (int r = 0; r < int(rows_.size()); ++r) {
    bool all = true;
    for (int k = 0; k < idx.size() && all; ++k)
      all = matches(settled(r, idx.at(k)), values.at(k), fields_[size_t(idx.at(k))]->type_);
    if (all) return r;
    if (r == int(rows_.size()) - 1 && restToRead_ && state_ == DatasetState::Browse) {
      // Rows that sort alike may come back in another order: from the top.
      const_cast<Dataset*>(this)->readRest();
      r = -1;
    }
  }
  return -1;
}

bool Dataset::locate(const QString& keyFields, const QVariantList& values, LocateOptions options) {
  if (!active()) error(QStringLiteral("Veri kümesi kapalı"));
  checkBrowseMode();
  const int r = findRow(fieldIndexes(keyFields), values, options);
  if (r < 0) return false;
  scrollTo(r, false, false);
  return true;
}

QVariant Dataset::lookup(const QString& keyFields, const QVariantList& values,
                         const QString& resultField) const {
  if (!active()) return {};
  const int r = findRow(fieldIndexes(keyFields), values, {});
  if (r < 0) return {};
  const QVector<int> result = fieldIndexes(resultField);
  if (result.size() == 1) return settled(r, result.at(0));
  QVariantList out;
  for (int i : result) out << settled(r, i);
  return out;
}

Bookmark Dataset::bookmark() const {
  return cur_ >= 0 && cur_ < int(rows_.size()) ? rows_[size_t(cur_)].id : 0;
}

bool Dataset::bookmarkValid(Bookmark b) const {
  if (b == 0) return false;
  for (const Row& r : rows_)
    if (r.id == b) return true;
  return false;
}

void Dataset::gotoBookmark(Bookmark b) {
  checkBrowseMode();
  for (int i = 0; i < int(rows_.size()); ++i) {
    if (rows_[size_t(i)].id == b) {
      scrollTo(i, false, false);
      return;
    }
  }
  error(QStringLiteral("Kayıt artık veri kümesinde yok"));
}

// ---------------------------------------------------------------------------
// Editing

void Dataset::checkBrowseMode() {
  if (state_ == DatasetState::Edit || state_ == DatasetState::Insert) post();
}

void Dataset::startInsert(bool atEnd) {
  if (!active()) error(QStringLiteral("Veri kümesi kapalı"));
  checkBrowseMode();
  fire(beforeInsert);
  fire(beforeScroll);
  beforeInsertCur_ = cur_;
  insertAt_ = atEnd ? int(rows_.size()) : qMax(cur_, 0);
  edit_ = QVector<QVariant>(int(fields_.size()));
  old_ = edit_;
  state_ = DatasetState::Insert;
  std::optional<Connection::ReadScope> scope;  // the new row's defaults: one operation
  if (conn_) scope.emplace(*conn_);
  notify(DataEvent::StateChanged);
  try {
    fire(onNewRecord);
  } catch (...) {
    state_ = DatasetState::Browse;
    edit_.clear();
    notify(DataEvent::StateChanged);
    notify(DataEvent::RecordChanged);
    throw;
  }
  modified_ = false;
  calculate(edit_);
  fire(afterInsert);
  fire(afterScroll);
}

void Dataset::append() { startInsert(true); }
void Dataset::insert() { startInsert(false); }

void Dataset::edit() {
  if (state_ == DatasetState::Edit || state_ == DatasetState::Insert) return;
  if (!active()) error(QStringLiteral("Veri kümesi kapalı"));
  if (rows_.empty()) {
    append();
    return;
  }
  if (!onRow()) error(QStringLiteral("Düzenlenecek kayıt seçili değil"));
  fire(beforeEdit);
  if (!onRow()) error(QStringLiteral("Düzenlenecek kayıt artık listede yok"));
  edit_ = cells(rows_[size_t(cur_)].values);
  old_ = edit_;
  state_ = DatasetState::Edit;
  modified_ = false;
  notify(DataEvent::StateChanged);
  fire(afterEdit);
}

void Dataset::cancel() {
  if (state_ != DatasetState::Edit && state_ != DatasetState::Insert) return;
  fire(beforeCancel);
  if (state_ == DatasetState::Insert)
    cur_ = rows_.empty() ? -1 : qBound(0, beforeInsertCur_, int(rows_.size()) - 1);
  state_ = DatasetState::Browse;
  edit_.clear();
  old_.clear();
  modified_ = false;
  notify(DataEvent::StateChanged);
  notify(DataEvent::RecordChanged);
  fire(afterCancel);
}

void Dataset::writeRow() {
  for (const auto& f : fields_) {
    if (f->required && f->kind_ == Field::Kind::Data && isNullValue(edit_.at(f->index_)) &&
        !(state_ == DatasetState::Insert && f->identity_))
      error(QStringLiteral("'%1' alanına bir değer girilmelidir").arg(f->caption()));
  }
  if (baseTable_.isEmpty())
    error(QStringLiteral("Bu sorgunun kayıtları değiştirilemez: yazılacak tek bir tablo yok"));
  const bool inserting = state_ == DatasetState::Insert;
  checkWrittenValues(inserting);
  const bool sqlite = conn_->engine() == Engine::SQLite;

  // The columns this statement writes; its text is made once per such set.
  QByteArray shape(int(fields_.size()) + 1, '0');
  shape[0] = inserting ? 'I' : 'U';
  QVariantList values;
  QVector<Field*> filled;  // columns the engine fills on insert: the counter, and defaults left empty
  for (const auto& f : fields_) {
    if (f->baseColumn_ < 0) continue;
    const QVariant& v = edit_.at(f->index_);
    if (inserting) {
      if (isNullValue(v)) {
        if (f->identity_ || !baseColumns_.at(f->baseColumn_).defaultValue.isEmpty()) filled << f.get();
        continue;
      }
    } else if (sameValue(v, old_.at(f->index_))) {
      continue;
    }
    shape[f->index_ + 1] = '1';
    values << v;
  }
  if (!inserting && values.isEmpty()) return;
  if (!inserting) {
    if (!keyIdx_.isEmpty()) {
      for (int i : keyIdx_) values << old_.at(i);
    } else {
      for (const auto& f : fields_)
        if (f->baseColumn_ >= 0 && f->type_ != FieldType::Blob) values << old_.at(f->index_);
    }
  }

  auto cached = statements_.constFind(shape);
  if (cached == statements_.constEnd()) {
    const Dialect& d = conn_->dialect();
    const QString table = d.quoteIdentifier(baseTable_);
    QStringList cols, marks, where, returning;
    for (const auto& f : fields_) {
      if (shape.at(f->index_ + 1) != '1') continue;
      cols << d.quoteIdentifier(f->name_) + (inserting ? QString() : QStringLiteral(" = ?"));
      marks << QStringLiteral("?");
    }
    QString sql;
    if (inserting) {
      for (Field* f : filled) returning << d.quoteIdentifier(f->name_);
      sql = cols.isEmpty() ? QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(table)
                           : QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                 .arg(table, cols.join(QLatin1Char(',')), marks.join(QLatin1Char(',')));
      // PostgreSQL hands back what it filled; SQLite is asked by row id below.
      if (!sqlite && !returning.isEmpty()) sql += QStringLiteral(" RETURNING ") + returning.join(QLatin1Char(','));
    } else {
      if (!keyIdx_.isEmpty()) {
        for (int i : keyIdx_) where << d.quoteIdentifier(fields_[size_t(i)]->name_) + QStringLiteral(" = ?");
      } else {  // no key: the row is the one whose every column still holds the old values
        for (const auto& f : fields_)
          if (f->baseColumn_ >= 0 && f->type_ != FieldType::Blob)
            where << d.nullSafeEquals(d.quoteIdentifier(f->name_), QStringLiteral("?"));
      }
      sql = QStringLiteral("UPDATE %1 SET %2 WHERE %3").arg(table, cols.join(QLatin1Char(',')), where.join(QStringLiteral(" AND ")));
    }
    cached = statements_.insert(shape, sql);
  }

  QSqlQuery& q = conn_->runPositional(*cached, values);
  if (!inserting) {
    const int affected = q.numRowsAffected();
    conn_->release(q);
    if (affected < 1) throw rowChanged(false);
    return;
  }
  if (filled.isEmpty()) {
    conn_->release(q);
    return;
  }
  if (!sqlite) {
    if (!q.next()) {
      conn_->release(q);
      error(QStringLiteral("%1 tablosuna kayıt eklenemedi").arg(baseTable_));
    }
    for (int j = 0; j < filled.size(); ++j) edit_[filled.at(j)->index_] = filled.at(j)->fromDb(q.value(j));
    conn_->release(q);
    return;
  }
  const QVariant rowId = q.lastInsertId();
  conn_->release(q);
  if (filled.size() == 1 && filled.at(0)->identity_) {
    edit_[filled.at(0)->index_] = rowId.toLongLong();
    return;
  }
  QStringList cols;
  for (Field* f : filled) cols << conn_->dialect().quoteIdentifier(f->name_);
  QSqlQuery& back = conn_->runPositional(
      QStringLiteral("SELECT %1 FROM %2 WHERE rowid = ?").arg(cols.join(QLatin1Char(',')), conn_->dialect().quoteIdentifier(baseTable_)),
      {rowId});
  if (back.next())
    for (int j = 0; j < filled.size(); ++j) edit_[filled.at(j)->index_] = filled.at(j)->fromDb(back.value(j));
  conn_->release(back);
}

// An odd value (an infinite number, a date outside the years 1 to 9999, a
// text with a NUL or half a surrogate pair) and a text longer than its
// column are refused before anything is written, the same way on both
// engines (either would otherwise keep, change or refuse it in its own
// words). Only the values this save writes are checked.
void Dataset::checkWrittenValues(bool inserting) const {
  for (const auto& f : fields_) {
    if (f->baseColumn_ < 0) continue;
    const QVariant& v = edit_.at(f->index_);
    if (isNullValue(v) || (!inserting && sameValue(v, old_.at(f->index_)))) continue;
    if (const OddValue odd = oddValue(v); odd != OddValue::None) throw oddValueRefused(fieldLabel(*f), odd);
    if (f->type_ != FieldType::String) continue;
    const ColumnInfo& col = baseColumns_.at(f->baseColumn_);
    if (col.width <= 0 || textLength(v.toString()) <= col.width) continue;
    throw textTooLong(fieldLabel(*f), col.width);
  }
}

// The name a message gives a field: its label, or its name as the code
// spells it (PostgreSQL reports every name in lower case).
QString Dataset::fieldLabel(const Field& f) const {
  if (!f.displayLabel.isEmpty()) return f.displayLabel;
  QString name = f.name_;
  for (auto it = exactName_.cbegin(); it != exactName_.cend(); ++it)
    if (it.value() == &f && it.key() != it.key().toLower()) name = it.key();
  return name;
}

namespace {
// Saves under way on this thread: a save that begins while another one runs
// its events belongs to that one.
thread_local int postsUnderWay = 0;
}  // namespace

void Dataset::post() {
  if (state_ != DatasetState::Edit && state_ != DatasetState::Insert) return;
  conn_->ensureOpen();
  const DatasetState was = state_;
  const QVector<QVariant> userValues = edit_;
  // The values from before the edit stay until the save has committed: a
  // save that is refused and made again still knows what the row was.
  const QVector<QVariant> oldValues = old_;
  // A save made by code (an EditScope, or the events of another dataset's
  // save) is made again by that code; only the user's own save goes back
  // into editing when a longer transaction is rolled back.
  const bool byCode = std::exchange(postingByCode_, false) || postsUnderWay > 0;
  const QScopedValueRollback<int> underWay(postsUnderWay, postsUnderWay + 1);
  for (;;) {
    std::optional<DatabaseError> writeError;
    int insertedAt = -1;
    QVector<QVariant> replaced;
    const int curBefore = cur_;
    const quint64 generation = generation_;
    try {
      const bool joined = conn_->transactionDepth() > 0;
      Transaction t(*conn_);
      fire(beforePost);
      try {
        writeRow();
      } catch (const DatabaseError& e) {
        writeError = e;
        throw;
      }
      calculate(edit_);
      Bookmark written = 0;
      if (was == DatasetState::Insert) {
        Row r;
        r.values = edit_;
        r.id = nextId_++;
        written = r.id;
        insertedAt = qBound(0, insertAt_, int(rows_.size()));
        rows_.insert(rows_.begin() + insertedAt, std::move(r));
        cur_ = insertedAt;
      } else {
        if (!onRow()) error(QStringLiteral("Kaydedilecek kayıt artık listede yok"));
        replaced = cells(rows_[size_t(cur_)].values);
        rows_[size_t(cur_)].values = edit_;
        written = rows_[size_t(cur_)].id;
      }
      state_ = DatasetState::Browse;
      modified_ = false;
      bof_ = eof_ = false;
      {
        // The old values stay readable while the after-post rules run.
        const QScopedValueRollback<bool> readingOldValues(inAfterPost_, true);
        fire(afterPost);
      }
      t.commit();
      if (joined)
        keepUntilCommitted(
            {was, written, userValues, oldValues, replaced, generation_, generation_ != generation, byCode});
      edit_.clear();
      old_.clear();
      notify(DataEvent::StateChanged);
      notify(was == DatasetState::Insert ? DataEvent::DataSetChanged : DataEvent::RecordChanged);
      notify(DataEvent::Posted);
      return;
    } catch (...) {
      // The transaction is rolled back; put the record back as the user left it.
      if (generation_ != generation) {
        // An event reopened the dataset: read the rows again as they are now,
        // and stand on the row being edited again.
        reopenAfterRollback();
        if (was == DatasetState::Edit) {
          const int at = rowWithKey(oldValues);
          if (at >= 0) cur_ = at;
        }
      } else {
        if (insertedAt >= 0) rows_.erase(rows_.begin() + insertedAt);
        if (!replaced.isEmpty() && curBefore >= 0 && curBefore < int(rows_.size()))
          rows_[size_t(curBefore)].values = replaced;
        cur_ = curBefore;
      }
      if (active() && int(fields_.size()) == userValues.size()) {
        const QVector<QVariant> refused = std::exchange(edit_, userValues);
        state_ = was;
        old_ = oldValues;
        modified_ = true;
        // What the save's rules wrote before the refusal is gone: the
        // controls show the values the user left again.
        // Nothing a listener throws here replaces the refusal.
        try {
          if (refused.size() == userValues.size())
            for (int i = 0; i < userValues.size(); ++i)
              if (!sameValue(refused.at(i), userValues.at(i)))
                notify(DataEvent::FieldChanged, fields_[size_t(i)].get());
        } catch (...) {
        }
      }
      if (writeError && onPostError) {
        const DataAction action = onPostError(*this, *writeError);
        if (action == DataAction::Retry) continue;
        if (action == DataAction::Abort) throw Abort{};
      }
      throw;
    }
  }
}

int Dataset::rowIndex(Bookmark id) const {
  for (int i = 0; i < int(rows_.size()); ++i)
    if (rows_[size_t(i)].id == id) return i;
  return -1;
}

QStringList Dataset::changedElsewhere() {
  if (state_ != DatasetState::Edit || keyIdx_.isEmpty() || baseTable_.isEmpty()) return {};
  const Dialect& d = conn_->dialect();
  QStringList cols, where;
  QVector<Field*> changed;
  for (const auto& f : fields_) {
    if (f->baseColumn_ < 0 || f->type_ == FieldType::Blob || sameValue(edit_.at(f->index_), old_.at(f->index_)))
      continue;
    cols << d.quoteIdentifier(f->name_);
    changed << f.get();
  }
  if (changed.isEmpty()) return {};
  QVariantList key;
  for (int i : keyIdx_) {
    where << d.quoteIdentifier(fields_[size_t(i)]->name_) + QStringLiteral(" = ?");
    key << old_.at(i);
  }
  QString sql = QStringLiteral("SELECT %1 FROM %2 WHERE %3")
                    .arg(cols.join(QLatin1Char(',')), d.quoteIdentifier(baseTable_), where.join(QStringLiteral(" AND ")));
  if (conn_->engine() == Engine::PostgreSQL) sql += QStringLiteral(" FOR UPDATE");
  QSqlQuery& q = conn_->runPositional(sql, key);
  QStringList out;
  if (q.next())
    for (int j = 0; j < changed.size(); ++j)
      if (!sameValue(changed.at(j)->fromDb(q.value(j)), old_.at(changed.at(j)->index_))) out << changed.at(j)->name_;
  conn_->release(q);
  return out;
}

// The row that values (a row as it was read) stand for, found as a save
// finds it: by the key, or without one by every column of the table; -1
// when there is none.
int Dataset::rowWithKey(const QVector<QVariant>& values) const {
  if (values.size() != int(fields_.size())) return -1;
  QVector<int> columns = keyIdx_;
  if (columns.isEmpty())
    for (const auto& f : fields_)
      if (f->baseColumn_ >= 0 && f->type_ != FieldType::Blob) columns << f->index_;
  if (columns.isEmpty()) return -1;
  for (int i = 0; i < int(rows_.size()); ++i) {
    bool same = true;
    for (int k : columns) same = same && sameValue(settled(i, k), values.at(k));
    if (same) return i;
  }
  return -1;
}

void Dataset::keepUntilCommitted(PendingPost post) {
  if (pendingTransaction_ != conn_->transactionNumber()) {
    pendingPosts_.clear();
    pendingTransaction_ = conn_->transactionNumber();
    const std::weak_ptr<bool> alive = alive_;
    conn_->whenTransactionEnds(
        [this, alive] {
          if (alive.lock()) pendingPosts_.clear();
        },
        [this, alive] {
          if (!alive.lock()) return;
          // Taken back with a savepoint, the transaction goes on: its next
          // save of this dataset waits for the end again.
          pendingTransaction_ = 0;
          undoPendingPosts();
        });
  }
  pendingPosts_.push_back(std::move(post));
}

// The longer transaction was rolled back after saves of this dataset had
// gone through: the rows show again what the database holds, and the last
// save the user made is in editing again, with the values he gave it and
// those the row had before the transaction, ready to be saved again.
void Dataset::undoPendingPosts() {
  std::vector<PendingPost> posts;
  posts.swap(pendingPosts_);
  // A dataset closed since, or being edited again, is left as it is.
  if (posts.empty() || !active() || editing()) return;
  bool reread = generation_ != posts.back().generation;
  for (const PendingPost& p : posts) reread = reread || p.reopened;
  int insertAt = -1;
  if (!reread) {
    for (auto it = posts.rbegin(); it != posts.rend() && !reread; ++it) {
      const int at = rowIndex(it->row);
      if (at < 0) {
        reread = true;
      } else if (it->was == DatasetState::Insert) {
        rows_.erase(rows_.begin() + at);
        insertAt = at;
      } else if (it->replaced.size() == int(fields_.size())) {
        rows_[size_t(at)].values = it->replaced;
      }
    }
  }
  if (reread) {
    reopenAfterRollback();
    if (!active()) return;
    insertAt = -1;
  }
  cur_ = rows_.empty() ? -1 : qBound(0, cur_, int(rows_.size()) - 1);
  eof_ = bof_ = rows_.empty();
  notify(DataEvent::DataSetChanged);

  // The user's last save goes back into editing; the first save of its row
  // in the transaction holds what the row was before.
  auto user = std::find_if(posts.rbegin(), posts.rend(), [](const PendingPost& p) { return !p.byCode; });
  if (user == posts.rend() || int(fields_.size()) != user->userValues.size()) return;
  const PendingPost& last = *user;
  const PendingPost* first = &last;
  for (const PendingPost& p : posts)
    if (p.row == last.row) {
      first = &p;
      break;
    }
  if (first->was == DatasetState::Insert) {
    beforeInsertCur_ = cur_;
    insertAt_ = insertAt >= 0 ? insertAt : int(rows_.size());
    edit_ = last.userValues;
    // A key the engine gave the rolled-back row is given again.
    for (const auto& f : fields_)
      if (f->identity_ && f->index_ >= 0) edit_[f->index_] = QVariant();
    old_ = QVector<QVariant>(int(fields_.size()));
    state_ = DatasetState::Insert;
  } else {
    const int at = reread ? rowWithKey(first->oldValues) : rowIndex(last.row);
    if (at < 0 || first->oldValues.size() != int(fields_.size())) return;
    cur_ = at;
    edit_ = last.userValues;
    old_ = first->oldValues;
    state_ = DatasetState::Edit;
  }
  modified_ = true;
  notify(DataEvent::StateChanged);
}

void Dataset::deleteRecord() {
  if (state_ == DatasetState::Insert) {
    cancel();
    return;
  }
  if (!active()) error(QStringLiteral("Veri kümesi kapalı"));
  if (rows_.empty()) error(QStringLiteral("Silinecek kayıt yok: veri kümesi boş"));
  if (!onRow()) error(QStringLiteral("Silinecek kayıt seçili değil"));
  if (state_ == DatasetState::Edit) {
    state_ = DatasetState::Browse;
    edit_.clear();
  }
  const int at = cur_;
  const quint64 generation = generation_;
  std::optional<Row> removed;
  try {
    Transaction t(*conn_);
    fire(beforeDelete);
    fire(beforeScroll);
    if (baseTable_.isEmpty())
      error(QStringLiteral("Bu sorgunun kayıtları silinemez: yazılacak tek bir tablo yok"));
    const Dialect& d = conn_->dialect();
    QStringList where;
    QVariantList values;
    if (!onRow()) error(QStringLiteral("Silinecek kayıt artık listede yok"));
    const QVector<QVariant> row = cells(rows_[size_t(cur_)].values);
    if (!keyIdx_.isEmpty()) {
      for (int i : keyIdx_) {
        where << d.quoteIdentifier(fields_[size_t(i)]->name_) + QStringLiteral(" = ?");
        values << row.at(i);
      }
    } else {
      for (const auto& f : fields_) {
        if (f->baseColumn_ < 0 || f->type_ == FieldType::Blob) continue;
        where << d.nullSafeEquals(d.quoteIdentifier(f->name_), QStringLiteral("?"));
        values << row.at(f->index_);
      }
    }
    QSqlQuery& q = conn_->runPositional(QStringLiteral("DELETE FROM %1 WHERE %2")
                                            .arg(d.quoteIdentifier(baseTable_), where.join(QStringLiteral(" AND "))),
                                        values);
    const int affected = q.numRowsAffected();
    conn_->release(q);
    if (affected < 1) throw rowChanged(true);
    removed = std::move(rows_[size_t(at)]);
    rows_.erase(rows_.begin() + at);
    cur_ = rows_.empty() ? -1 : qMin(at, int(rows_.size()) - 1);
    eof_ = bof_ = rows_.empty();
    fire(afterDelete);
    fire(afterScroll);
    t.commit();
  } catch (...) {
    if (generation_ != generation) {
      reopenAfterRollback();
    } else {
      if (removed) rows_.insert(rows_.begin() + at, std::move(*removed));
      cur_ = at;
      eof_ = bof_ = false;
    }
    // The refused row is shown again where it was.
    try {
      notify(DataEvent::DataSetChanged);
    } catch (...) {
    }
    throw;
  }
  notify(DataEvent::DataSetChanged);
}

// ---------------------------------------------------------------------------
// Links

void Dataset::setMasterLink(Dataset* master, const QString& detailFields, const QString& masterFields) {
  clearMasterLink();
  master_ = master;
  detailFields_ = detailFields.split(QLatin1Char(';'), Qt::SkipEmptyParts);
  masterFields_ = masterFields.split(QLatin1Char(';'), Qt::SkipEmptyParts);
  paramLink_ = false;
  masterListener_ = master->addListener([this](DataEvent e, Field*) { masterChanged(e); });
}

void Dataset::setParamsFrom(Dataset* master) {
  clearMasterLink();
  master_ = master;
  paramLink_ = true;
  masterListener_ = master->addListener([this](DataEvent e, Field*) { masterChanged(e); });
}

void Dataset::clearMasterLink() {
  if (master_) master_->removeListener(masterListener_);
  master_ = nullptr;
  masterListener_ = 0;
  detailFields_.clear();
  masterFields_.clear();
  paramLink_ = false;
}

bool Dataset::masterKeyMissing(const SqlParams& params) const {
  if (!master_) return false;
  if (paramLink_) {
    if (!emptyWithoutKey) return false;
    for (const auto& p : params)
      if (isNullValue(p.second)) return true;
    return false;
  }
  for (int i = 0; i < detailFields_.size() && i < params.size(); ++i)
    if (isNullValue(params.at(i).second)) return true;
  return false;
}

void Dataset::masterChanged(DataEvent e) {
  // Whether the link's values (master fields or parameters) are still those
  // the rows were read with.
  const auto linkUnchanged = [this] {
    if (!active()) return false;
    SqlParams now;
    effectiveSql(now);
    return now.size() == openedWith_.size() &&
           std::equal(now.cbegin(), now.cend(), openedWith_.cbegin(), [](const auto& a, const auto& b) {
             return a.first == b.first && sameValue(a.second, b.second);
           });
  };
  // The rows again, as the master stands now.
  const auto follow = [this] {
    if (!active()) return;
    if (conn_ && conn_->transactionAborted()) {
      // A failed statement left the transaction refusing every read (a
      // master given up while the failure unwinds): the detail follows
      // once the transaction has ended, with the rows the rollback left.
      const std::weak_ptr<bool> alive = alive_;
      const auto later = [this, alive] {
        if (alive.lock() && active()) requery();
      };
      conn_->whenTransactionEnds(later, later);
      return;
    }
    requery();
  };
  switch (e) {
    case DataEvent::Destroyed:
      master_ = nullptr;
      masterListener_ = 0;
      return;
    case DataEvent::StateChanged:
      // A new master row has no detail rows yet: the rows of the row it
      // was on must not stay on screen under it (nor be edited there).
      if (master_ && master_->state() == DatasetState::Insert && !linkUnchanged()) follow();
      return;
    case DataEvent::Opened:
    case DataEvent::Closed:
    case DataEvent::Scrolled:
    case DataEvent::RecordChanged:
      if (keepOnMasterSave && paramLink_ && linkUnchanged()) return;
      follow();
      return;
    case DataEvent::DataSetChanged:
      follow();
      return;
    default:
      return;
  }
}

EditScope::EditScope(Dataset& dataset, Mode mode) : dataset_(dataset) {
  switch (mode) {
    case Edit: dataset_.edit(); break;
    case Append: dataset_.append(); break;
    case Insert: dataset_.insert(); break;
  }
}

EditScope::~EditScope() {
  if (done_ || !dataset_.editing()) return;
  try {
    dataset_.cancel();
  } catch (...) {
    // Giving up a row while another error unwinds: that error is the one to report.
  }
}

void EditScope::post() {
  dataset_.postingByCode_ = true;
  dataset_.post();
  done_ = true;
}
