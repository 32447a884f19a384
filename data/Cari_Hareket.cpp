// Money movements and the per-account ledger, and the rate history of the
// currencies.
//
// Every money movement is one Cari row saved through DataModule1's
// TableAktifCari: a writer locates the row by its own key Cari_Kodu_A, edits
// it or appends it, and posts. The events below keep the ledger GCari in step
// with the row (one GCari row per non-zero account, cheque and note amount)
// and write the operation log. They run inside the transaction of the post
// or delete, so a movement and its ledger rows are saved or refused together.
#include "data/Cari_Hareket.h"

#include <QDate>
#include <QDateTime>
#include <algorithm>

#include "data/Balmo_Language.h"
#include "data/DataModule1.h"
#include "data/DataModule2.h"
#include "data/Fields.h"
#include "data/Globals.h"
#include "data/Log_Yaz.h"
#include "data/QueryLists.h"
#include "data/Rules.h"
#include "platform/Database.h"
#include "platform/TurkishText.h"

namespace {

void forgetLedger(qint64 movement);

QDateTime today() { return QDateTime(QDate::currentDate(), QTime(0, 0)); }

// Time-only values sit on 30.12.1899, as the system has always stored them.
QDateTime timeOfDayNow() {
  const QTime now = QTime::currentTime();
  return QDateTime(QDate(1899, 12, 30), QTime(now.hour(), now.minute(), now.second()));
}

// A due date earlier than the same day a hundred years ago counts as empty.
bool usableDueDate(const QDateTime& due) { return due.isValid() && due.date() >= QDate::currentDate().addYears(-100); }

// A record number as decimal digits ("1170"; an empty value gives "0").
QString digits(double value) { return QString::number(value, 'f', 0); }

// The six sides of a movement that reach the ledger, in the order they are
// written.
struct Side {
  const char* amount;    // column of the Cari row
  const char* amountTl;  // its local-currency twin
  const char* currency;  // the side's currency column
  QChar letter;          // the ledger row's key is the record number plus this letter
  const QString* tur;    // GCari.Tur
  bool debit;            // Borc or Alacak in the ledger
};

const Side sides[] = {
    {"Cari_Borc", "Cari_Borc_TL", "Kur", QLatin1Char('A'), &Tur_Cari, true},
    {"Cari_Alacak", "Cari_Alacak_TL", "Kur", QLatin1Char('B'), &Tur_Cari, false},
    {"Cek_Alacak", "Cek_Alacak_TL", "Cek_Kur", QLatin1Char('D'), &Tur_Cek, false},
    {"Cek_Borc", "Cek_Borc_TL", "Cek_Kur", QLatin1Char('C'), &Tur_Cek, true},
    {"Senet_Alacak", "Senet_Alacak_TL", "Senet_Kur", QLatin1Char('F'), &Tur_Senet, false},
    {"Senet_Borc", "Senet_Borc_TL", "Senet_Kur", QLatin1Char('E'), &Tur_Senet, true},
};

// Defaults and the check shared by the ledger's own rows and the detail rows
// that windows add through TableMuavin.
void newLedgerRow(Dataset& d, const QString& kayitTur) {
  for (const char* name : {"Borc", "Alacak", "Borc_TL", "Alacak_TL"}) d.field(QLatin1String(name)).setValue(0.0);
  d.field(QStringLiteral("Kayit_Tur")).setValue(kayitTur);
}

void ledgerRowBeforePost(Dataset& d) {
  const QDateTime tarih = d.field(QStringLiteral("Tarih")).asDateTime();
  d.field(QStringLiteral("Ay")).setValue(tarih.isValid() ? TDataModule1::Ay_Kodu(tarih.date()) : QString());
  setIfPresent(d, L("Satir_Bakiye"), numberOf(d, L("Borc")) - numberOf(d, L("Alacak")));
}

// The log row of a movement: its payment kind, its transaction kind (with
// suffix) and the account with the movement's two record numbers.
void logMovement(Dataset& d, const QString& suffix) {
  Log_Yaz(textOf(d, L("Odeme_Ces")), textOf(d, L("Islem_Turu")) + suffix,
          textOf(d, L("Car_Kod")) + QLatin1Char(' ') + digits(numberOf(d, L("Ana_Table"))) + QLatin1Char(' ') +
              digits(numberOf(d, L("Alt_Table"))));
}

// ---------------------------------------------------------------------------
// The movement dataset

void TableAktifCariNewRecord(Dataset& dataSet) {
  dataSet.field(QStringLiteral("Odeme")).setValue(QStringLiteral("False"));
  dataSet.field(QStringLiteral("Tarih")).setValue(today());
  const QString kur = setting(L("Islem_Kur"));
  for (const char* name : {"Kur", "Kasa_Kur", "Banka_Kur"}) dataSet.field(QLatin1String(name)).setValue(kur);
  dataSet.field(QStringLiteral("Odeme_Ces")).setValue(Tur_Nakit);
  for (const char* name : {"AcikHesap_Kur", "Senet_Kur", "Cek_Kur", "Kredi_Kur"})
    dataSet.field(QLatin1String(name)).setValue(kur);
  // A provisional key until the writer sets its own: now as a day number
  // (days since 30.12.1899, the time of day as the fraction), written with
  // the workstation's decimal mark.
  const QDateTime now = QDateTime::currentDateTime();
  const double dayNumber =
      double(QDate(1899, 12, 30).daysTo(now.date())) + now.time().msecsSinceStartOfDay() / 86400000.0;
  dataSet.field(QStringLiteral("Cari_Kodu_A"))
      .setValue(QString::number(dayNumber, 'f', 8).replace(QLatin1Char('.'), Ondalik_Ayirac()));
  dataSet.field(QStringLiteral("Kasa_Borc")).setValue(0.0);
  dataSet.field(QStringLiteral("Kasa_Alacak")).setValue(0.0);
  setIfPresent(dataSet, L("Kap_Fat"), QString());
}

void TableAktifCariBeforePost(Dataset& dataSet) {
  dataSet.field(QStringLiteral("Kayit_Tar")).setValue(today());
  dataSet.field(QStringLiteral("Kayit_Saat")).setValue(timeOfDayNow());
  Field& vade = dataSet.field(QStringLiteral("Vade_Tar"));
  if (!usableDueDate(vade.asDateTime())) vade.setValue(dataSet.field(QStringLiteral("Tarih")).value());
  // Cash is always in some desk: a cash amount without one takes the
  // workstation's default desk, and with none the movement is refused.
  if (Field* kasa = fieldIfAny(dataSet, L("Kasa_Kodu"))) {
    const bool nakit = numberOf(dataSet, L("Kasa_Borc")) != 0 || numberOf(dataSet, L("Kasa_Alacak")) != 0;
    if (nakit && kasa->asString().trimmed().isEmpty()) {
      if (Varsayilan_Kasa_Kodu.trimmed().isEmpty())
        throw UserError(QStringLiteral("Kasa Kodunu Belirtiniz...!"), QStringLiteral("Kasa"));
      kasa->setValue(Varsayilan_Kasa_Kodu.trimmed());
    }
  }
}

// The saved row is still the current one, with the record number the
// database gave it: its ledger rows and log row are written from it, in the
// same transaction as the row itself.
void TableAktifCariAfterPost(TDataModule1& m, Dataset& dataSet) {
  const QVariant kayitNo = dataSet.field(QStringLiteral("Cari_Kayit_No")).value();
  if (kayitNo.isNull())
    throw DatabaseError(QStringLiteral("Kaydedilen cari hareketin kayıt numarası alınamadı; hareket kaydedilmedi."));
  try {
    m.GCari_Yaz(textOf(dataSet, L("Car_Kod")), QString::number(kayitNo.toLongLong()));
    // Closed once written: the ledger rows are read for a movement being
    // written, not again each time the movement dataset finds another row.
    m.TableGCari.close();
  } catch (...) {
    // The whole save is rolled back: the ledger query must not show rows
    // that are about to vanish.
    m.TableGCari.cancel();
    m.TableGCari.close();
    throw;
  }
  logMovement(dataSet, {});
}

void TableAktifCariBeforeDelete(TDataModule1& m, Dataset& dataSet) {
  // Every ledger row of the movement goes with it, whatever its letter.
  const QVariant kayitNo = dataSet.field(QStringLiteral("Cari_Kayit_No")).value();
  if (!kayitNo.isNull()) {
    forgetLedger(kayitNo.toLongLong());
    m.ADOZNT.exec(QStringLiteral("Delete From GCari Where Islem_No=:Islem_No"),
                  {{QStringLiteral("Islem_No"), kayitNo}});
  }
  m.TableGCari.close();
  logMovement(dataSet, QStringLiteral(" Sil"));
}

// ---------------------------------------------------------------------------
// Ledger rows of a movement (TableGCari) and detail rows (TableMuavin). A
// saved row stays the current one with the key the database gave it; the
// datasets are not reopened inside their own save, whose rollback puts back
// the rows they held.

void TableGCariNewRecord(TDataModule1& m, Dataset& dataSet) {
  newLedgerRow(dataSet, QStringLiteral("G"));
  dataSet.field(QStringLiteral("Islem_No")).setValue(m.TableAktifCari.field(QStringLiteral("Cari_Kayit_No")).value());
}

void TableGCariBeforePost(Dataset& dataSet) { ledgerRowBeforePost(dataSet); }

void TableMuavinNewRecord(Dataset& dataSet) { newLedgerRow(dataSet, QStringLiteral("M")); }

void TableMuavinBeforePost(Dataset& dataSet) { ledgerRowBeforePost(dataSet); }

// ---------------------------------------------------------------------------
// Currencies and their rate history

void TableParaNewRecord(Dataset& dataSet) { dataSet.field(QStringLiteral("Kur")).setValue(1.0); }

// A rate is local-currency units per unit of the currency: 0 or less would
// turn every amount converted with it into nothing or its opposite. Only a
// rate being written is refused: a row saved again with the rate it already
// had (start-up's history row of the day) goes through. The table has no
// key: a code already there would make every reader of the currency pick
// one of two rows at random, so a second row of a code is refused before it
// is written.
void TableParaBeforePost(Dataset& dataSet) {
  const bool inserting = dataSet.state() == DatasetState::Insert;
  const QVariant kur = dataSet.field(QStringLiteral("Kur")).value();
  const QVariant was = inserting ? QVariant() : oldValueOf(dataSet, QStringLiteral("Kur"));
  const bool rateWritten = inserting || was.isNull() != kur.isNull() || was.toDouble() != kur.toDouble();
  if (rateWritten && (kur.isNull() || kur.toDouble() <= 0))
    throw UserError(QStringLiteral("Kur Sıfırdan Büyük Olmalıdır...!"), QStringLiteral("Kur"));
  // Blanks round a new code would make a second code that reads the same;
  // codes are the letters of the currency's standard code, in capitals
  // (ASCII ones: "usd" is USD, never a dotted capital I).
  const QString kod = textOf(dataSet, QStringLiteral("Kisaltma")).trimmed().toUpper();
  if (inserting && kod != textOf(dataSet, QStringLiteral("Kisaltma")))
    dataSet.field(QStringLiteral("Kisaltma")).setValue(kod);
  if (kod.isEmpty() || (!inserting && kod == oldValueOf(dataSet, QStringLiteral("Kisaltma")).toString().trimmed()))
    return;
  // The column itself is compared so that its case-insensitive collation
  // holds on both engines; a code stored with blanks round it is found by
  // its trimmed text.
  Connection* c = dataSet.connection();
  if (c && c->scalar(QStringLiteral("SELECT COUNT(*) FROM Para WHERE Kisaltma = :Kisaltma OR TRIM(Kisaltma) = "
                                    ":Kisaltma OR UPPER(TRIM(Kisaltma)) = :Kisaltma"),
                     {{QStringLiteral("Kisaltma"), kod}})
                   .toInt() > 0)
    throw UserError(QStringLiteral("Belirtilen Kısatlamanın Daha Önce Kullanılmadığına Emin Olun...!"),
                    QStringLiteral("Kısaltma"));
}

// Every save appends the rate to the history, changed or not: rates at a
// past date are read from there. The history row is part of the currency's
// save: when it cannot be written, the currency is not saved either.
void TableParaAfterPost(TDataModule2& m, Dataset& dataSet) {
  Dataset& h = m.TableGecmisPara;
  if (!h.active()) h.open();
  EditScope row(h, EditScope::Append);
  for (const char* name : {"Kisaltma", "Parabirimi", "Ulke"})
    setIfPresent(h, QLatin1String(name), valueOf(dataSet, QLatin1String(name)));
  h.field(QStringLiteral("Tarih")).setValue(today());
  h.field(QStringLiteral("Saat")).setValue(timeOfDayNow());
  h.field(QStringLiteral("Kur")).setValue(dataSet.field(QStringLiteral("Kur")).value());
  row.post();
}

}  // namespace

// ---------------------------------------------------------------------------
// Movements of a document and their ledger rows read ahead

namespace {

// The rows of a read with each value as a dataset's own read of the table
// makes it, for Dataset::openWithRows: a column takes the type the table's
// catalogue gives it (else the result's), a stored date-time is a date-time,
// a number given as text a number, NULL no value.
class RowsAsRead : public RowReader {
 public:
  RowsAsRead(Connection& c, const QString& table) : base_(c.columns(table)) {}
  QVector<ResultColumn> shape;
  QVector<QVector<QVariant>> rows;

  void columns(const QVector<ResultColumn>& columns) override {
    shape = columns;
    types_.resize(columns.size());
    for (int i = 0; i < columns.size(); ++i) {
      const QString& name = columns.at(i).name;
      FieldType t = FieldType::Unknown;
      // "Select *" gives the catalogue's own order: the column at the same
      // place is looked at first.
      if (i < base_.size() && base_.at(i).name.compare(name, Qt::CaseInsensitive) == 0) {
        t = base_.at(i).type;
      } else {
        for (const ColumnInfo& b : base_) {
          if (b.name.compare(name, Qt::CaseInsensitive) == 0) {
            t = b.type;
            break;
          }
        }
      }
      types_[i] = t == FieldType::Unknown ? columns.at(i).type : t;
    }
  }
  void row() override { rows.append(QVector<QVariant>(shape.size())); }
  void null(int) override {}
  void integer(int column, qint64 value) override { rows.last()[column] = qlonglong(value); }
  void real(int column, double value) override { rows.last()[column] = value; }
  void text(int column, const char* utf8, int length) override {
    QVariant& v = rows.last()[column];
    switch (types_.at(column)) {
      case FieldType::DateTime: {
        QDate d;
        QTime t;
        if (readStoredDateTime(utf8, length, d, t) > 0) v = QDateTime(d, t.isValid() ? t : QTime(0, 0));
        return;
      }
      case FieldType::Float: {
        bool ok = false;
        const double d = QByteArray::fromRawData(utf8, length).toDouble(&ok);
        v = ok ? d : 0.0;
        return;
      }
      default: v = QString::fromUtf8(utf8, length);
    }
  }
  void bytes(int column, const char* data, int length) override { rows.last()[column] = QByteArray(data, length); }
  void value(int column, const QVariant& value) override {
    if (types_.at(column) == FieldType::DateTime && value.userType() == QMetaType::QDate)
      rows.last()[column] = QDateTime(value.toDate(), QTime(0, 0));
    else
      rows.last()[column] = value;
  }

 private:
  QVector<ColumnInfo> base_;
  QVector<FieldType> types_;
};

int columnOf(const QVector<ResultColumn>& shape, const char* name) {
  for (int i = 0; i < shape.size(); ++i)
    if (shape.at(i).name.compare(QLatin1String(name), Qt::CaseInsensitive) == 0) return i;
  return -1;
}

// The statement querylists::open makes for a movement by its key.
const QString kMovementByKey = QStringLiteral("Select * From Cari\n Where (Cari_Kodu_A =:Cari_Kodu_A)");

struct ReadAhead {
  bool active = false;
  quint64 transaction = 0;
  // TableAktifCari's generation after its last open here: any other open
  // may have written a movement since.
  quint64 generation = 0;
  // Movements.
  QStringList keys;  // asked for by key and not taken yet, found or not
  QVector<ResultColumn> shape;
  QVector<QVector<QVariant>> rows;  // not taken yet
  int keyColumn = -1;
  // Their ledger rows: the movements whose rows are still to be read, and
  // the rows read, by movement, not taken yet.
  QVector<qint64> ledgerToRead;
  QVector<ResultColumn> ledgerShape;
  QHash<qint64, QVector<QVector<QVariant>>> ledgerRows;
};

ReadAhead& readAhead() {
  static ReadAhead r;
  return r;
}

bool readAheadHolds(TDataModule1& m) {
  const ReadAhead& r = readAhead();
  Connection& c = m.ADOZNT;
  return r.active && c.transactionDepth() > 0 && !c.transactionAborted() && c.transactionNumber() == r.transaction;
}

}  // namespace

void readMovementsAhead(double document, const QStringList& keys) {
  endMovementReadAhead();
  TDataModule1& m = *DataModule1;
  Connection& c = m.ADOZNT;
  if (c.transactionDepth() == 0 || c.transactionAborted()) return;
  QStringList asked;
  for (const QString& k : keys)
    if (!k.isEmpty() && !asked.contains(k)) asked << k;
  QString sql = QStringLiteral("Select * From Cari Where Ana_Table = :Ana_Table");
  SqlParams params{{QStringLiteral("Ana_Table"), document}};
  if (!asked.isEmpty()) {
    QStringList marks;
    for (int i = 0; i < asked.size(); ++i) {
      marks << QStringLiteral(":Key%1").arg(i);
      params.append({QStringLiteral("Key%1").arg(i), asked.at(i)});
    }
    sql += QStringLiteral(" Or Cari_Kodu_A In (") + marks.join(QStringLiteral(", ")) + QLatin1Char(')');
  }
  RowsAsRead read(c, QStringLiteral("Cari"));
  c.read(sql, params, read);
  const int key = columnOf(read.shape, "Cari_Kodu_A"), ana = columnOf(read.shape, "Ana_Table"),
            id = columnOf(read.shape, "Cari_Kayit_No");
  if (key < 0 || ana < 0 || id < 0) return;
  // A row of another document came by its key: it is one of the keys as
  // compared here too, or what the engine takes for the same key is not
  // what the look-ups below take, and nothing is taken from the read.
  for (const QVector<QVariant>& row : read.rows) {
    if (!row.at(ana).isNull() && row.at(ana).toDouble() == document) continue;
    const QString rowKey = row.at(key).toString();
    if (std::none_of(asked.cbegin(), asked.cend(), [&](const QString& k) { return turkish::compare(rowKey, k) == 0; }))
      return;
  }
  ReadAhead& r = readAhead();
  r.active = true;
  r.transaction = c.transactionNumber();
  r.generation = m.TableAktifCari.generation();
  r.keys = asked;
  r.shape = read.shape;
  r.rows = std::move(read.rows);
  r.keyColumn = key;
  for (const QVector<QVariant>& row : r.rows) r.ledgerToRead << row.at(id).toLongLong();
}

void endMovementReadAhead() { readAhead() = ReadAhead(); }

bool openMovement(const QString& key) {
  TDataModule1& m = *DataModule1;
  Dataset& c = m.TableAktifCari;
  ReadAhead& r = readAhead();
  if (!key.isEmpty() && readAheadHolds(m)) {
    QVector<int> matches;
    for (int i = 0; i < r.rows.size(); ++i)
      if (turkish::compare(r.rows.at(i).at(r.keyColumn).toString(), key) == 0) matches << i;
    int asked = -1;
    for (int i = 0; i < r.keys.size() && asked < 0; ++i)
      if (turkish::compare(r.keys.at(i), key) == 0) asked = i;
    // A key asked for is whatever the read found of it; another one only
    // when the document's rows hold it once (keys are unique; where a key
    // repeats the table is asked).
    const bool taken = r.generation == c.generation() && (asked >= 0 ? matches.size() <= 1 : matches.size() == 1);
    QVector<QVector<QVariant>> found;
    for (int i = matches.size() - 1; i >= 0; --i) found.prepend(r.rows.takeAt(matches.at(i)));
    if (asked >= 0) r.keys.removeAt(asked);
    if (taken) {
      querylists::checkNoPendingChange(c);
      c.close();
      c.setConnection(&m.ADOZNT);
      c.setSql(kMovementByKey);
      c.setParam(QStringLiteral("Cari_Kodu_A"), key);
      c.openWithRows(r.shape, std::move(found));
      r.generation = c.generation();
      return !c.isEmpty();
    }
  }
  const bool found =
      querylists::open(m.ADOZNT, QStringLiteral("Cari"), c, {{QStringLiteral("Cari_Kodu_A"), key}}, true);
  if (r.active) r.generation = c.generation();
  return found;
}

namespace {

// Opens TableGCari on the ledger rows of a movement about to write them.
void openLedger(TDataModule1& m, qint64 movement) {
  Dataset& g = m.TableGCari;
  ReadAhead& r = readAhead();
  if (readAheadHolds(m) && (r.ledgerToRead.contains(movement) || r.ledgerRows.contains(movement))) {
    if (!r.ledgerToRead.isEmpty()) {
      Connection& c = m.ADOZNT;
      QStringList marks;
      SqlParams params;
      for (int i = 0; i < r.ledgerToRead.size(); ++i) {
        marks << QStringLiteral(":No%1").arg(i);
        params.append({QStringLiteral("No%1").arg(i), r.ledgerToRead.at(i)});
      }
      RowsAsRead read(c, QStringLiteral("GCari"));
      c.read(QStringLiteral("Select * From GCari Where Islem_No In (") + marks.join(QStringLiteral(", ")) +
                 QStringLiteral(") Order By Islem_No, Kayit_No"),
             params, read);
      const int no = columnOf(read.shape, "Islem_No");
      if (no >= 0) {
        r.ledgerShape = read.shape;
        for (qint64 n : r.ledgerToRead) r.ledgerRows.insert(n, {});
        for (QVector<QVariant>& row : read.rows) {
          const qint64 n = row.at(no).toLongLong();
          if (r.ledgerRows.contains(n)) r.ledgerRows[n].append(std::move(row));
        }
      }
      r.ledgerToRead.clear();
    }
    if (r.ledgerRows.contains(movement)) {
      QVector<QVector<QVariant>> rows = r.ledgerRows.take(movement);
      g.close();
      g.openWithRows(r.ledgerShape, std::move(rows));
      return;
    }
  }
  g.close();
  g.open();
}

// The movement's ledger rows go or change otherwise than through the read.
void forgetLedger(qint64 movement) {
  ReadAhead& r = readAhead();
  r.ledgerToRead.removeAll(movement);
  r.ledgerRows.remove(movement);
}

}  // namespace

// ---------------------------------------------------------------------------
// Writing movements by their keys

bool Cari_Hareket_Bul(const QString& key) {
  if (key.isEmpty()) return false;
  TDataModule1& m = *DataModule1;
  // The dataset keeps selecting by the key: the saved row is read back
  // through this statement. Duplicates (which no writer makes) are taken
  // oldest first.
  return querylists::open(m.ADOZNT, QStringLiteral("Cari"), m.TableAktifCari, {{QStringLiteral("Cari_Kodu_A"), key}},
                          true, QStringLiteral("*"), false, true, QStringLiteral("Cari_Kayit_No"));
}

qint64 Cari_Hareket_Yaz(const QString& key, const std::function<void(Dataset&)>& fill) {
  if (key.isEmpty()) throw DatabaseError(QStringLiteral("Cari hareketin anahtarı boş; hareket kaydedilmedi."));
  TDataModule1& m = *DataModule1;
  Dataset& c = m.TableAktifCari;
  // Finding the row and saving it are one step of the caller's operation.
  Transaction t(m.ADOZNT);
  const bool found = Cari_Hareket_Bul(key);
  EditScope row(c, found ? EditScope::Edit : EditScope::Append);
  if (!found) c.field(QStringLiteral("Cari_Kodu_A")).setValue(key);
  if (fill) fill(c);
  // The key is what finds the row again on the next save and on the delete.
  if (c.field(QStringLiteral("Cari_Kodu_A")).asString() != key)
    throw DatabaseError(QStringLiteral("Cari hareketin anahtarı yazılırken değişti (%1 → %2); hareket kaydedilmedi.")
                            .arg(key, c.field(QStringLiteral("Cari_Kodu_A")).asString()));
  row.post();
  const qint64 kayitNo = c.field(QStringLiteral("Cari_Kayit_No")).asInteger();
  t.commit();
  return kayitNo;
}

bool Cari_Hareket_Sil(const QString& key) {
  if (!Cari_Hareket_Bul(key)) return false;
  DataModule1->TableAktifCari.deleteRecord();
  return true;
}

// ---------------------------------------------------------------------------
// The ledger rows of a movement

void TDataModule1::GCari_Yaz(const QString& hesapKodu, const QString& kayitNo) {
  Dataset& m = TableAktifCari;
  Dataset& g = TableGCari;
  openLedger(*this, kayitNo.toLongLong());

  const QDateTime vadeTar = m.field(QStringLiteral("Vade_Tar")).asDateTime();
  const QString islemTuru = textOf(m, L("Islem_Turu"));
  // Account rows of invoices and express sales are told apart ("K") unless
  // the movement is a cash payment of the other direction.
  const bool invoiced = islemTuru.contains(QStringLiteral("Faturalı")) || islemTuru.contains(QStringLiteral("Express"));
  const double kasaBorc = numberOf(m, L("Kasa_Borc"));
  const double kasaAlacak = numberOf(m, L("Kasa_Alacak"));
  const bool noCash = kasaBorc == 0 && kasaAlacak == 0;

  for (const Side& side : sides) {
    const QString key = kayitNo + side.letter;
    const double amount = numberOf(m, QLatin1String(side.amount));
    if (amount == 0) {
      if (g.locate(QStringLiteral("Cari_Kod"), key)) g.deleteRecord();
      continue;
    }
    const bool found = g.locate(QStringLiteral("Cari_Kod"), key);
    EditScope row(g, found ? EditScope::Edit : EditScope::Append);
    if (!found) g.field(QStringLiteral("Cari_Kod")).setValue(key);
    g.field(QStringLiteral("Car_Kod")).setValue(hesapKodu);
    g.field(QStringLiteral("Aktif_Cari_Kod")).setValue(m.field(QStringLiteral("Cari_Kodu_A")).value());
    g.field(QStringLiteral("Tur")).setValue(*side.tur);
    g.field(QStringLiteral("B_A")).setValue(m.field(QStringLiteral("B_A")).value());
    g.field(QStringLiteral("Ana_Table")).setValue(m.field(QStringLiteral("Ana_Table")).value());
    g.field(QStringLiteral("Alt_Table")).setValue(m.field(QStringLiteral("Alt_Table")).value());
    g.field(side.debit ? QStringLiteral("Borc") : QStringLiteral("Alacak")).setValue(amount);
    g.field(side.debit ? QStringLiteral("Borc_TL") : QStringLiteral("Alacak_TL"))
        .setValue(m.field(QLatin1String(side.amountTl)).value());
    g.field(QStringLiteral("Doviz")).setValue(m.field(QLatin1String(side.currency)).value());
    g.field(QStringLiteral("Portfoy")).setValue(m.field(QStringLiteral("Cek_No")).value());
    g.field(QStringLiteral("Tarih")).setValue(m.field(QStringLiteral("Tarih")).value());
    g.field(QStringLiteral("Vade")).setValue(usableDueDate(vadeTar) ? QVariant(vadeTar) : QVariant());
    g.field(QStringLiteral("Aciklama")).setValue(m.field(QStringLiteral("Aciklama")).value());
    g.field(QStringLiteral("Islem_Turu")).setValue(islemTuru);
    g.field(QStringLiteral("Fatura")).setValue(m.field(QStringLiteral("Fatura")).value());
    g.field(QStringLiteral("Cesit")).setValue(m.field(QStringLiteral("Odeme_Ces")).value());
    g.field(QStringLiteral("Personel")).setValue(m.field(QStringLiteral("Personel")).value());
    if (invoiced && side.letter == QLatin1Char('A') && (kasaBorc > 0 || noCash))
      g.field(QStringLiteral("Kayit_Tur")).setValue(QStringLiteral("K"));
    if (invoiced && side.letter == QLatin1Char('B') && (kasaAlacak > 0 || noCash))
      g.field(QStringLiteral("Kayit_Tur")).setValue(QStringLiteral("K"));
    for (const char* name : {"Ana_Skont", "Alt_Skont", "Kap_Fat"})
      setIfPresent(g, QLatin1String(name), valueOf(m, QLatin1String(name)));
    setIfPresent(g, L("Stok_Kodu"), m.field(QStringLiteral("Evrak_Turu")).value());
    row.post();
  }
}

void wireMovementRules(TDataModule1& m) {
  m.TableAktifCari.onNewRecord = TableAktifCariNewRecord;
  m.TableAktifCari.beforePost = TableAktifCariBeforePost;
  m.TableAktifCari.afterPost = [&m](Dataset& d) { TableAktifCariAfterPost(m, d); };
  m.TableAktifCari.beforeDelete = [&m](Dataset& d) { TableAktifCariBeforeDelete(m, d); };
  m.TableGCari.onNewRecord = [&m](Dataset& d) { TableGCariNewRecord(m, d); };
  m.TableGCari.beforePost = TableGCariBeforePost;
  m.TableMuavin.onNewRecord = TableMuavinNewRecord;
  m.TableMuavin.beforePost = TableMuavinBeforePost;
}

void wireCurrencyRules(TDataModule2& m) {
  m.TablePara.onNewRecord = TableParaNewRecord;
  m.TablePara.beforePost = TableParaBeforePost;
  m.TablePara.afterPost = [&m](Dataset& d) { TableParaAfterPost(m, d); };
}

// ---------------------------------------------------------------------------
// The stamp and the voucher pair of a money movement

QString provisionalNumber() {
  return QString::number(DataModule1->Benzersiz_Sayi(), 'f', 8).replace(QLatin1Char('.'), Ondalik_Ayirac());
}

void writeVoucherPair(int kayitNo, const QString& tur, const QDateTime& tarih, const QString& aciklama,
                      double amount, const VoucherLine& first, const VoucherLine& second, bool posts) {
  TDataModule2& m2 = *DataModule2;
  const bool both = posts && !first.now.isEmpty() && !second.now.isEmpty();
  for (const VoucherLine* l : {&first, &second}) {
    if (!l->was.isEmpty() && l->was != l->now) {
      // Moved rather than written anew, so the voucher keeps its journal number.
      if (both)
        m2.Fis_Satir_Kod_Degistir(kayitNo, tur, l->was, l->tipKod, l->now);
      else
        m2.Fis_Satir_Sil(kayitNo, tur, l->was, l->tipKod);
    }
    if (!both && !l->now.isEmpty()) m2.Fis_Satir_Sil(kayitNo, tur, l->now, l->tipKod);
  }
  if (!both) return;
  for (const VoucherLine* l : {&first, &second})
    m2.Fis_Satir_Yaz(kayitNo, tur, tarih, L("Mahsup"), l->now, l->debit ? amount : 0, l->debit ? 0 : amount, L("TL"),
                     l->tipKod, aciklama);
}

void deleteVoucherPair(int kayitNo, const QString& tur, const VoucherLine& first, const VoucherLine& second) {
  for (const VoucherLine* l : {&first, &second})
    if (!l->now.isEmpty()) DataModule2->Fis_Satir_Sil(kayitNo, tur, l->now, l->tipKod);
}
