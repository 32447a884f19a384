/*
 * Repairs the company database and copies e-document layout tables between it and a central
 * database. Each job runs inside inOneTransaction, so it takes effect whole or not at all, and
 * failures leave as UserError or DatabaseError for the caller to show. Only the register rebuild
 * tolerates bad rows, by giving each row a savepoint. The copies need a connection from
 * openCentralDatabase, which reads the address kept by setCentralDatabase and makes sure that
 * source and target differ.
 */
#include "shell/CariKodCont_Isler.h"

#include <QDateTime>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSettings>
#include <QSqlQuery>
#include <QSqlRecord>
#include <vector>

#include "data/Balmo_Language.h"
#include "data/CariKodColumns.h"
#include "data/Fields.h"
#include "platform/Database.h"
#include "platform/Workstation.h"

namespace repairjobs {

namespace {

// convertCurrencyAndUnits looks for the old codes as whole values, not as parts of a text, and
// puts the new ones in their place.
const QString kOldCurrency = QStringLiteral("YTL");
const QString kNewCurrency = QStringLiteral("TL");
const QString kOldSubunit = QStringLiteral("YKr");
const QString kNewSubunit = QStringLiteral("Kr");

// Kept in the workstation's settings and not in the company database, so each workstation has its
// own address.
const char* const kSettingKey = "EFatura/Merkez_Veritabani";

// Runs one job as one transaction. A failure rolls the whole job back; the
// message says so in front of the database's own reason.
template <class Job>
void inOneTransaction(Connection& db, Job&& job) {
  const QString rolledBack = L("İşlem tamamlanamadı, yapılan değişiklikler geri alındı.\n");
  try {
    // Declared inside the try block, so an exception destroys it, and with it the uncommitted
    // work, before a handler below runs.
    Transaction t(db);
    job();
    t.commit();
  } catch (const UserError& e) {
    throw UserError(rolledBack + e.message(), e.caption());
  } catch (const DatabaseError& e) {
    // Type and cause survive the rewording, so a caller can still tell a repeated key from other
    // failures.
    throw DatabaseError(rolledBack + e.message(),
                        e.uniqueKeyViolated() ? DatabaseError::Cause::UniqueKey : DatabaseError::Cause::Other);
  }
}

bool hasColumn(Connection& db, const QString& table, const QString& column) {
  // Lets a job pass over a column this database does not have; the table is tested first, so a
  // missing table also gives false.
  return db.hasTable(table) && db.column(table, column).has_value();
}

// A name read from the catalogue, ready for a statement: plain names stay as
// they are (both engines fold them alike), any other is quoted.
QString sqlName(Connection& db, const QString& name) {
  static const QRegularExpression plain(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
  // Kayit_No is plain and stays as it is; a name with a blank or a Turkish letter does not match
  // and is quoted.
  return plain.match(name).hasMatch() ? name : db.dialect().quoteIdentifier(name);
}

// ---------------------------------------------------------------------------
// The account-code register

// One row written under a savepoint: a refusal of the row (a repeated unique
// key, a text too long for its column) takes back only that row and is
// counted; any other failure ends the job.
class RowWriter {
 public:
  RowWriter(Connection& db, RegisterResult& result) : db_(db), result_(result) {}

  template <class Write>
  void write(const QString& kod, Write&& write) {
    // PostgreSQL refuses every further statement in a transaction after an error until it is
    // rolled back to a savepoint, so without this one bad row would end the whole job.
    db_.exec(QStringLiteral("SAVEPOINT register_row"));
    try {
      write();
      db_.exec(QStringLiteral("RELEASE SAVEPOINT register_row"));
      // Counted after the release, so a row whose statement failed is never counted as written.
      ++result_.written;
    } catch (const UserError& e) {
      refuse(kod, e.message());
    } catch (const DatabaseError& e) {
      // Goes on to inOneTransaction, which rolls everything back, so the open savepoint needs no
      // handling here.
      if (!e.uniqueKeyViolated()) throw;
      // Only the first line of the database's message is kept, so that each reason takes one line
      // in the caller's list.
      refuse(kod, e.message().section(QLatin1Char('\n'), 0, 0));
    }
  }

 private:
  void refuse(const QString& kod, const QString& why) {
    // Rolling back to a savepoint leaves the savepoint itself in place; the release after it keeps
    // them from piling up row by row.
    db_.exec(QStringLiteral("ROLLBACK TO SAVEPOINT register_row"));
    db_.exec(QStringLiteral("RELEASE SAVEPOINT register_row"));
    ++result_.refused;
    // Both texts go in with one arg call, so a percent sign inside the code is not taken for a
    // place marker.
    result_.reasons << QStringLiteral("%1: %2").arg(kod, why);
  }
  Connection& db_;
  RegisterResult& result_;
};

// The register row of the code brought up to date, or added when the
// register has none.
void writeRegisterRow(Connection& db, const QStringList& columns, const SqlParams& values) {
  // The two lists run in parallel, with the key at index 0. Columns Cari_Kod, Ad, Cins with values
  // v0, v1, cins give "SET Ad = :v1, Cins = :cins WHERE Cari_Kod = :v0"; the loop starts at 1 so
  // that the key is not set.
  QStringList sets;
  for (int i = 1; i < columns.size(); ++i) sets << QStringLiteral("%1 = :%2").arg(columns.at(i), values.at(i).first);
  const int updated = db.exec(QStringLiteral("UPDATE Cari_Kod SET %1 WHERE Cari_Kod = :%2")
                                  .arg(sets.join(QStringLiteral(", ")), values.at(0).first),
                              values);
  // The count of updated rows tells whether the code is registered, which saves a separate lookup.
  if (updated > 0) return;
  QStringList names;
  for (const auto& v : values) names << QLatin1Char(':') + v.first;
  db.exec(QStringLiteral("INSERT INTO Cari_Kod (%1) VALUES (%2)")
              .arg(columns.join(QStringLiteral(", ")), names.join(QStringLiteral(", "))),
          values);
}

void rebuildFrom(Connection& db, RegisterSource source, RowWriter& writer) {
  const QString table = registerSourceTable(source);
  // Thrown outside RowWriter, so a missing table ends the job instead of counting as a refused
  // row.
  if (!db.hasTable(table)) throw DatabaseError(L("%1 tablosu bulunamadı.").arg(table));
  // The pairs whose columns both tables have; Cari_Kod <- Cari_Kod comes first.
  QStringList target, from;
  for (const RegisterColumn& c : registerColumns(source)) {
    // A column missing on either side drops the whole pair, so target and from stay in step.
    if (!db.column(QStringLiteral("Cari_Kod"), L(c.kayit)) || !db.column(table, L(c.kart))) continue;
    target << L(c.kayit);
    from << L(c.kart);
  }
  // writeRegisterRow takes the first column as the key; if that pair was dropped, rows would be
  // matched by some other column.
  if (target.isEmpty() || target.first() != QLatin1String("Cari_Kod"))
    throw DatabaseError(L("%1 veya Cari_Kod tablosunda Cari_Kod alanı yok.").arg(table));
  // Cins has no column on the card, so target is now one longer than from; its value is added to
  // each row's parameters last, in the same place.
  target << QStringLiteral("Cins");

  // All cards are read and the query released before the first write, so no result is open on this
  // connection while savepoints and updates run on it.
  std::vector<QVariantList> rows;
  QSqlQuery& q = db.run(QStringLiteral("SELECT %1 FROM %2").arg(from.join(QStringLiteral(", ")), table), {});
  while (q.next()) {
    QVariantList row;
    for (int i = 0; i < from.size(); ++i) row << q.value(i);
    rows.push_back(row);
  }
  db.release(q);

  const QString cins = registerKind(source);
  for (const QVariantList& row : rows) {
    const QString kod = row.at(0).toString();
    // A card without an account code has no register row.
    if (kod.trimmed().isEmpty()) continue;
    SqlParams values;
    // Parameters are named by position, v0 being the account code, which is the order
    // writeRegisterRow relies on.
    for (int i = 0; i < row.size(); ++i) values.append({QStringLiteral("v%1").arg(i), row.at(i)});
    values.append({QStringLiteral("cins"), cins});
    writer.write(kod, [&] { writeRegisterRow(db, target, values); });
  }
}

// ---------------------------------------------------------------------------
// The currency conversion

// Columns that hold a currency code.
const struct {
  // Each pair is tested with hasColumn before use, so one that this database lacks is passed over.
  const char *table, *column;
} kCurrencyColumns[] = {
    {"Stok", "Alis_Kur1"},        {"Stok", "Alis_Kur2"},  {"Stok", "Satis_Kur1"},   {"Stok", "Satis_Kur2"},
    {"Stok", "Satis_Kur3"},       {"Stok", "Satis_Kur4"}, {"Musteri", "Kredi_Kur"}, {"Musteri", "Doviz"},
    {"GCari", "Doviz"},           {"Portfoy", "Doviz"},   {"Hesap_No", "Kur"},      {"Cari", "Kur"},
    {"Satis_Islem", "Kalan_Kur"}, {"Cari", "Banka_Kur"},  {"Cari", "Kasa_Kur"},     {"Cari_Kod", "Kur"},
    {"Cari_Kod", "Doviz_X"},      {"Birim", "Doviz"},
};

// ---------------------------------------------------------------------------
// The e-document tables

const char* const kEInvoiceTables[] = {"EFatura_Ust",      "EFatura_Alt",      "EFatura_Vergi",
                                       "EFatura_Internet", "EFatura_Siparis",  "EFatura_Internet2",
                                       "EFatura_Doviz",    "EFatura_Irsaliye", "EFatura_Sifir_KDV"};
const char* const kELedgerTables[] = {"EDefter_Ust", "EDefterMuhasebe_Kaydi", "EDefterKayit_Detayi"};

// The text in where names the database in the message, since a copy deals with two of them.
void requireTable(Connection& db, const QString& table, const QString& where) {
  if (!db.hasTable(table)) throw DatabaseError(L("%1 içinde %2 tablosu yok.").arg(where, table));
}

// Empties the target's table and fills it with the source's rows, column by
// column name (the columns both have; an identity column of the target is
// left to the target's engine), in the source's record order.
void copyTable(Connection& from, Connection& to, const QString& table) {
  const QVector<ColumnInfo> targetColumns = to.columns(table);
  QStringList names;
  for (const ColumnInfo& c : from.columns(table)) {
    for (const ColumnInfo& t : targetColumns) {
      // Names are compared without case because the engines store them differently: PostgreSQL
      // folds unquoted names to lower case.
      if (t.name.compare(c.name, Qt::CaseInsensitive) != 0 || t.identity) continue;
      names << c.name;
      break;
    }
  }
  to.exec(QStringLiteral("DELETE FROM %1").arg(sqlName(to, table)));
  // Without a common column there is nothing to insert, and the statements below would have empty
  // column lists.
  if (names.isEmpty()) return;

  QStringList selected;
  for (const QString& n : names) selected << sqlName(from, n);
  QString select = QStringLiteral("SELECT %1 FROM %2").arg(selected.join(QStringLiteral(", ")), sqlName(from, table));
  // Where the target numbers its own rows, insertion order decides the new numbers, so the
  // source's order has to be kept.
  if (from.column(table, QStringLiteral("Kayit_No"))) select += QStringLiteral(" ORDER BY Kayit_No");
  std::vector<QVariantList> rows;
  QSqlQuery& q = from.run(select, {});
  while (q.next()) {
    QVariantList row;
    // Values are taken by position; the SELECT lists its columns in the order of names.
    for (int i = 0; i < names.size(); ++i) row << q.value(i);
    rows.push_back(row);
  }
  from.release(q);

  // The names are prepared anew for the target, whose engine may quote differently. Two columns A
  // and B give "(A, B) VALUES (:c0, :c1)".
  QStringList columns, marks;
  for (int i = 0; i < names.size(); ++i) {
    columns << sqlName(to, names.at(i));
    marks << QStringLiteral(":c%1").arg(i);
  }
  const QString insert =
      QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
          .arg(sqlName(to, table), columns.join(QStringLiteral(", ")), marks.join(QStringLiteral(", ")));
  for (const QVariantList& row : rows) {
    SqlParams values;
    for (int i = 0; i < row.size(); ++i) values.append({QStringLiteral("c%1").arg(i), row.at(i)});
    to.exec(insert, values);
  }
}

template <class Tables>
void copyTables(Connection& from, const QString& fromName, Connection& to, const QString& toName,
                const Tables& tables) {
  // Every table is looked for in both databases before the transaction starts, so a missing one is
  // reported while nothing has been touched.
  for (const char* t : tables) {
    requireTable(from, L(t), fromName);
    requireTable(to, L(t), toName);
  }
  // The transaction is on the target alone, as the source is only read. It spans all tables, so a
  // failure in the last one also restores the first.
  inOneTransaction(to, [&] {
    for (const char* t : tables) copyTable(from, to, L(t));
  });
}

const QString kCentralName = QStringLiteral("Merkezi e-belge veritabanı");
const QString kCompanyName = QStringLiteral("Şirket veritabanı");

// The place a connection string names, to tell whether two strings name the
// same database.
QString placeOf(const QString& text) {
  // Throws DatabaseError for text that is no connection string; openCentralDatabase turns that
  // into a UserError.
  const ConnectionString cs = ConnectionString::parse(text);
  if (cs.engine == Engine::SQLite) {
    const QFileInfo f(cs.file);
    // The canonical path resolves links, so two ways to one file compare equal. It is empty for a
    // file that does not exist, hence the absolute path in that case.
    return QStringLiteral("sqlite:") + (f.exists() ? f.canonicalFilePath() : f.absoluteFilePath());
  }
  // The host is compared without case and the user is left out, so the same database under another
  // user is still the same place. Another schema counts as another place.
  return QStringLiteral("postgresql:%1:%2/%3?%4").arg(cs.host.toLower()).arg(cs.port).arg(cs.database, cs.schema);
}

}  // namespace

// Brings the account-code register up to date from the customer, employee and expense-account
// cards and returns how many rows were written and refused. Rows are updated or added, never
// deleted.
RegisterResult rebuildAccountRegister(Connection& db, const QDate& today) {
  RegisterResult result;
  inOneTransaction(db, [&] {
    result = {};
    if (!db.hasTable(QStringLiteral("Cari_Kod"))) throw DatabaseError(L("Cari_Kod tablosu bulunamadı."));
    RowWriter writer(db, result);

    // The walk-in account of the quick sales.
    if (hasColumn(db, QStringLiteral("Sistem"), QStringLiteral("Express_Cari_Kod"))) {
      const QString express =
          db.scalar(QStringLiteral("SELECT Express_Cari_Kod FROM Sistem LIMIT 1")).toString().trimmed();
      // A lookup that finds no row is expected to give an invalid value, which is what isValid
      // tests.
      const bool present =
          !express.isEmpty() && db.scalar(QStringLiteral("SELECT 1 FROM Cari_Kod WHERE Cari_Kod = :k LIMIT 1"),
                                          {{QStringLiteral("k"), express}})
                                    .isValid();
      // Added only when absent, so a row that is already there keeps its contents. It comes before
      // the cards: a card with the same code then updates this row and sets its own kind.
      if (!express.isEmpty() && !present)
        writer.write(express, [&] {
          db.exec(QStringLiteral("INSERT INTO Cari_Kod (Cari_Kod, Personel_Kod, Ad, Soyad, Cins) "
                                 "VALUES (:k, :k, :k, :k, :c)"),
                  {{QStringLiteral("k"), express}, {QStringLiteral("c"), QStringLiteral("Express")}});
        });
    }

    // A code used by cards of two sources is written twice, and the later source in this order
    // gives it its kind.
    for (RegisterSource source : {RegisterSource::Customer, RegisterSource::Employee, RegisterSource::ExpenseAccount})
      rebuildFrom(db, source, writer);

    // The log entry belongs to the same transaction, so a rebuild that was rolled back leaves no
    // entry.
    db.exec(QStringLiteral("INSERT INTO Bakim_Bilgisi (Bakim_Turu, Tarih) VALUES (:t, :d)"),
            {{QStringLiteral("t"), L("Cari Kod Bakım İşlemi")}, {QStringLiteral("d"), QDateTime(today, QTime(0, 0))}});
  });
  return result;
}

// Adds the barcodes of stock cards that Barkod_Stok does not hold yet, then removes entries whose
// stock code has no card. A card with a null or blank barcode is passed over.
void registerBarcodes(Connection& db) {
  inOneTransaction(db, [&] {
    db.exec(
        QStringLiteral("INSERT INTO Barkod_Stok (Barkod, Stok_Kodu) SELECT Barkod, Mal_Kodu FROM Stok "
                       "WHERE length(trim(Barkod)) > 0 AND NOT EXISTS (SELECT 1 FROM Barkod_Stok WHERE "
                       "Barkod_Stok.Barkod = Stok.Barkod)"));
    // NOT EXISTS is not upset by nulls; with NOT IN a single null Mal_Kodu in Stok would keep
    // every row.
    db.exec(QStringLiteral(
        "DELETE FROM Barkod_Stok WHERE NOT EXISTS (SELECT 1 FROM Stok WHERE Stok.Mal_Kodu = Barkod_Stok.Stok_Kodu)"));
  });
}

void repairChequeSlips(Connection& db) {
  inOneTransaction(db, [&] {
    // Used twice, for cheques and for notes. A slip is found through its lines, whose Islem_No
    // holds the slip's Kayit_No, and gets the receiving kind if at least one line was taken into
    // the portfolio.
    const QString sql = QStringLiteral(
        "UPDATE Cek_Senet SET Islem_Turu = :kind "
        "WHERE Kayit_No IN (SELECT Islem_No FROM Cek_Senet_Alt WHERE Islem_Turu = :portfolio)");
    db.exec(sql,
            {{QStringLiteral("kind"), Islem_Cek_Alinmasi}, {QStringLiteral("portfolio"), Islem_Cek_Portfoye_Alindi}});
    db.exec(sql, {{QStringLiteral("kind"), Islem_Senet_Alinmasi},
                  {QStringLiteral("portfolio"), Islem_Senet_Portfoye_Alindi}});
    db.exec(QStringLiteral("DELETE FROM Cek_Senet_Alt WHERE Islem_No = 0"));
  });
}

// Fills empty fields, unifies the spelling of a kind and carries dates, account codes and invoice
// numbers from the sales records to the rows that depend on them.
void repairKindsAndKeys(Connection& db) {
  inOneTransaction(db, [&] {
    db.exec(QStringLiteral("UPDATE Satis_Islem SET Kalan_Banka = 'False' WHERE Kalan_Banka IS NULL"));
    // Both spellings of the incoming repair kind (LIKE folds Turkish case).
    for (const char* table : {"Ariza_Form", "Cari", "GCari", "Islem_Turu", "Evrak_Dokum", "Ariza_Alt"})
      db.exec(QStringLiteral("UPDATE %1 SET Islem_Turu = :kind WHERE Islem_Turu LIKE :pattern").arg(L(table)),
              {{QStringLiteral("kind"), Islem_Gelen_Ariza}, {QStringLiteral("pattern"), QStringLiteral("Gelen Ar%")}});
    db.exec(QStringLiteral("UPDATE Satis_Alt SET Son_Alis_Fiyat = 0 WHERE Son_Alis_Fiyat IS NULL"));
    // The first special-code row of each stock stays.
    db.exec(
        QStringLiteral("DELETE FROM Stok_Ozel_Kod WHERE Kayit_No NOT IN "
                       "(SELECT MIN(Kayit_No) FROM Stok_Ozel_Kod GROUP BY Mal_Kodu)"));
    // A comparison with null is never true, so lines without a date need the second condition;
    // lines that already agree are not written.
    db.exec(
        QStringLiteral("UPDATE Satis_Alt SET Tarih = Satis_Islem.Tarih FROM Satis_Islem "
                       "WHERE Satis_Alt.Islem_No = Satis_Islem.Kayit_No "
                       "AND (Satis_Alt.Tarih <> Satis_Islem.Tarih OR Satis_Alt.Tarih IS NULL)"));
    // Only an empty code is filled from the customer; one already on the sale stays.
    db.exec(
        QStringLiteral("UPDATE Satis_Islem SET Muh_Kod = Musteri.Muh_Kod FROM Musteri "
                       "WHERE Musteri.Musteri_No = Satis_Islem.Musteri_No "
                       "AND (Satis_Islem.Muh_Kod = '' OR Satis_Islem.Muh_Kod IS NULL)"));
    // Invoice numbers are whole numbers; the voucher keeps them as text.
    db.exec(
        QStringLiteral("UPDATE Fis_Ana SET Belge_No = CAST(Satis_Islem.Fatura_No AS BIGINT) FROM Satis_Islem "
                       "WHERE Satis_Islem.Kayit_No = Fis_Ana.Balmo_Kayit_No "
                       "AND Satis_Islem.Islem_Turu = Fis_Ana.Balmo_Islem_Turu "
                       "AND Satis_Islem.Fatura_No IS NOT NULL"));
    // Reserved invoice numbers that no invoice uses.
    db.exec(
        QStringLiteral("DELETE FROM Fat_Numarasi WHERE Numara IS NOT NULL AND NOT EXISTS "
                       "(SELECT 1 FROM Satis_Islem WHERE Satis_Islem.Fatura_No = Fat_Numarasi.Numara)"));
  });
}

// Replaces the old currency codes, then puts the units in order, then computes quantities and
// amounts. The order matters: later steps use the local currency and the unit rows that earlier
// ones have set right.
void convertCurrencyAndUnits(Connection& db) {
  inOneTransaction(db, [&] {
    const SqlParams old{{QStringLiteral("old"), kOldCurrency}, {QStringLiteral("new"), kNewCurrency}};
    // The settings: only what is still the old code changes (the expense
    // mode Masraf is no currency and stays).
    for (const char* c : {"Islem_Kur", "Uyari_Doviz", "Alis_Fiyat_Dov", "SKGLEEW"})
      if (hasColumn(db, QStringLiteral("Sistem"), L(c)))
        db.exec(QStringLiteral("UPDATE Sistem SET %1 = :new WHERE %1 = :old").arg(L(c)), old);
    // Runs after the loop above and fills the settings that hold no currency at all, so the read
    // further down finds one.
    if (hasColumn(db, QStringLiteral("Sistem"), QStringLiteral("SKGLEEW")))
      db.exec(QStringLiteral("UPDATE Sistem SET SKGLEEW = :new WHERE SKGLEEW IS NULL OR SKGLEEW = ''"), old);
    if (hasColumn(db, QStringLiteral("Sistem"), QStringLiteral("SKGLEEW_Alt")))
      db.exec(QStringLiteral("UPDATE Sistem SET SKGLEEW_Alt = :new "
                             "WHERE SKGLEEW_Alt = :old OR SKGLEEW_Alt IS NULL OR SKGLEEW_Alt = ''"),
              {{QStringLiteral("old"), kOldSubunit}, {QStringLiteral("new"), kNewSubunit}});
    // The local currency is read after the settings were converted, so a stored YTL already comes
    // back as TL. TL also stands in when the column or its value is missing.
    QString local = kNewCurrency;
    if (hasColumn(db, QStringLiteral("Sistem"), QStringLiteral("SKGLEEW"))) {
      const QString read = db.scalar(QStringLiteral("SELECT SKGLEEW FROM Sistem LIMIT 1")).toString().trimmed();
      if (!read.isEmpty()) local = read;
    }
    const SqlParams toLocal{{QStringLiteral("old"), kOldCurrency}, {QStringLiteral("local"), local}};

    // The currencies: the sub-unit renamed, the local currency at rate 1.
    db.exec(QStringLiteral("UPDATE Para SET Kisaltma = :new WHERE Kisaltma = :old"),
            {{QStringLiteral("old"), kOldSubunit}, {QStringLiteral("new"), kNewSubunit}});
    // Rates are expressed in the local currency, so its own must be 1; the next statement adds the
    // row if there is none.
    db.exec(QStringLiteral("UPDATE Para SET Kur = 1 WHERE Kisaltma = :local"), toLocal);
    if (!db.scalar(QStringLiteral("SELECT 1 FROM Para WHERE Kisaltma = :local LIMIT 1"), toLocal).isValid())
      db.exec(QStringLiteral("INSERT INTO Para (Kisaltma, Parabirimi, Ulke, Kur) VALUES (:local, :local, :ulke, 1)"),
              {{QStringLiteral("local"), local}, {QStringLiteral("ulke"), L("Türkiye")}});

    // Every value still in the old code; other currencies stay.
    for (const auto& c : kCurrencyColumns)
      if (hasColumn(db, L(c.table), L(c.column)))
        db.exec(QStringLiteral("UPDATE %1 SET %2 = :local WHERE %2 = :old").arg(L(c.table), L(c.column)), toLocal);
    db.exec(QStringLiteral("UPDATE Islem_Kur SET Kur = 1 WHERE Kisaltma = :local"), toLocal);

    // Units and warehouse totals of cards that are gone.
    db.exec(
        QStringLiteral("DELETE FROM Birim WHERE NOT EXISTS (SELECT 1 FROM Stok WHERE Stok.Mal_Kodu = Birim.Mal_Kodu)"));
    db.exec(
        QStringLiteral("DELETE FROM Depo_Stoklari WHERE NOT EXISTS "
                       "(SELECT 1 FROM Stok WHERE Stok.Mal_Kodu = Depo_Stoklari.Urun_Kodu)"));
    // Each card's base unit: one row (the first, with its price and
    // barcode), of factor 1, added where the card has none.
    const QString isBaseUnit =
        QStringLiteral("EXISTS (SELECT 1 FROM Stok WHERE Stok.Mal_Kodu = Birim.Mal_Kodu AND Stok.Birim = Birim.Birim)");
    // Of several rows for a card's base unit the one with the lowest Kayit_No stays: with 5, 9 and
    // 12, rows 9 and 12 go. This comes before the factor is set, so only the row that stays is
    // updated.
    db.exec(QStringLiteral("DELETE FROM Birim WHERE %1 AND EXISTS (SELECT 1 FROM Birim Onceki "
                           "WHERE Onceki.Mal_Kodu = Birim.Mal_Kodu AND Onceki.Birim = Birim.Birim "
                           "AND Onceki.Kayit_No < Birim.Kayit_No)")
                .arg(isBaseUnit));
    db.exec(QStringLiteral("UPDATE Birim SET Miktar = 1 WHERE Miktar <> 1 AND %1").arg(isBaseUnit));
    // Has to run before the line quantities below: they join on Birim, and a line whose unit has
    // no row there would not be updated.
    db.exec(QStringLiteral("INSERT INTO Birim (Mal_Kodu, Birim, Miktar, Doviz, Etiket) "
                           "SELECT Mal_Kodu, Birim, 1, :local, :etiket FROM Stok "
                           "WHERE Mal_Kodu <> '' AND Birim <> '' AND NOT EXISTS (SELECT 1 FROM Birim "
                           "WHERE Birim.Mal_Kodu = Stok.Mal_Kodu AND Birim.Birim = Stok.Birim)"),
            {{QStringLiteral("local"), local}, {QStringLiteral("etiket"), QStringLiteral("Evet")}});

    // Register rows of expense accounts and employees that are gone.
    db.exec(QStringLiteral("DELETE FROM Cari_Kod WHERE Cins = :cins AND NOT EXISTS "
                           "(SELECT 1 FROM Genel_Gider WHERE Genel_Gider.Cari_Kod = Cari_Kod.Cari_Kod)"),
            {{QStringLiteral("cins"), Islem_Genel_Giderler}});
    // Both deletes are limited by Cins, so register rows of other kinds stay even if no card has
    // their code.
    db.exec(QStringLiteral("DELETE FROM Cari_Kod WHERE Cins = :cins AND NOT EXISTS "
                           "(SELECT 1 FROM Eleman WHERE Eleman.Cari_Kod = Cari_Kod.Cari_Kod)"),
            {{QStringLiteral("cins"), Metin_Personel}});

    // Line quantities in the base unit: incoming positive, outgoing negative.
    const QString lineQuantity = QStringLiteral(
        "UPDATE Satis_Alt SET Satir_Miktar = %1 FROM Birim "
        "WHERE Birim.Mal_Kodu = Satis_Alt.Mal_Kodu AND Birim.Birim = Satis_Alt.Miktar_Birim "
        "AND Satis_Alt.Genel_Islem = :yon");
    // Three packs with a factor of 12 give 3 * 12 = 36 in the base unit.
    db.exec(lineQuantity.arg(QStringLiteral("Satis_Alt.Miktar * Birim.Miktar")),
            {{QStringLiteral("yon"), Metin_Giris}});
    // The same line going out gives -36, so adding up Satir_Miktar yields the stock movement.
    db.exec(lineQuantity.arg(QStringLiteral("(-1) * (Satis_Alt.Miktar * Birim.Miktar)")),
            {{QStringLiteral("yon"), Metin_Cikis}});

    // COALESCE counts a missing side as 0: Borc 100 with a null Alacak gives 100, where a plain
    // subtraction would give null.
    db.exec(QStringLiteral("UPDATE GCari SET Satir_Bakiye = COALESCE(Borc, 0) - COALESCE(Alacak, 0)"));
    db.exec(QStringLiteral("UPDATE GCari SET Car_Kod = trim(Car_Kod) WHERE Car_Kod IS NOT NULL"));
    db.exec(QStringLiteral("UPDATE GCari SET Vade = Tarih WHERE Vade IS NULL"));
    db.exec(QStringLiteral("UPDATE Cari SET Banka_Borc = 0 WHERE Banka_Borc IS NULL"));
    db.exec(QStringLiteral("UPDATE Cari SET Banka_Alacak = 0 WHERE Banka_Alacak IS NULL"));

    // Local-currency receipt lines: the amount without tax and the tax.
    const SqlParams dahil{
        {QStringLiteral("old"), kOldCurrency}, {QStringLiteral("local"), local}, {QStringLiteral("kdv"), Metin_Dahil}};
    // The tax is inside the amount: Miktar 120 at Kdv 20 gives 12000 / 120 = 100 without tax and
    // 2400 / 120 = 20 tax, together 120 again. Taksilat_Alt is not among kCurrencyColumns, so its
    // rows may still carry the old code and both are accepted.
    db.exec(QStringLiteral("UPDATE Taksilat_Alt SET TLTutar = (Miktar * 100.0) / (100.0 + Kdv), "
                           "Kdv_Tutar = (Kdv * Miktar) / (100.0 + Kdv) "
                           "WHERE Kdv_Dur = :kdv AND (Doviz = :local OR Doviz = :old)"),
            dahil);
    const SqlParams haric{{QStringLiteral("old"), kOldCurrency},
                          {QStringLiteral("local"), local},
                          {QStringLiteral("kdv"), Metin_Dahil_Degil}};
    // Here the tax comes on top: Miktar 100 at Kdv 20 keeps 100 and gives 20 tax. Writing 100.0
    // keeps the division from being done in whole numbers.
    db.exec(QStringLiteral("UPDATE Taksilat_Alt SET TLTutar = Miktar, Kdv_Tutar = (Kdv * Miktar) / 100.0 "
                           "WHERE Kdv_Dur = :kdv AND (Doviz = :local OR Doviz = :old)"),
            haric);
  });
}

// ---------------------------------------------------------------------------
// The central e-document database

QString centralDatabase() { return workstation::settings().value(QLatin1String(kSettingKey)).toString().trimmed(); }

void setCentralDatabase(const QString& connectionString) {
  const QString text = connectionString.trimmed();
  QSettings& s = workstation::settings();
  // A blank address removes the setting, after which openCentralDatabase reports that none is
  // defined.
  if (text.isEmpty()) {
    s.remove(QLatin1String(kSettingKey));
    s.sync();
    return;
  }
  // The text is compared with its own form without a password; any difference means that it
  // contains one, and it is not stored.
  if (connectionTextWithoutPassword(text) != text)
    throw UserError(L("Bağlantı adresinde şifre bulunamaz: PostgreSQL şifreyi kullanıcının şifre dosyasından "
                      "(~/.pgpass) alır."),
                    kCentralName);
  try {
    // The result is not needed: parsing only proves that the text can be read before it is stored.
    ConnectionString::parse(text);
  } catch (const DatabaseError& e) {
    throw UserError(e.message(), kCentralName);
  }
  s.setValue(QLatin1String(kSettingKey), text);
  // Written out at once instead of at some later moment of Qt's choosing.
  s.sync();
}

// Returns an open connection owned by the caller, or throws; it never returns null.
std::unique_ptr<Connection> openCentralDatabase(const Connection& company) {
  const QString text = centralDatabase();
  if (text.isEmpty())
    throw UserError(L("Merkezi e-belge veritabanı tanımlı değil; işlem yapılmadı. Bağlantı adresini bu "
                      "penceredeki \"Merkezi E-Belge Veritabanı\" alanına yazıp Kaydet'e basınız."),
                    kCentralName);
  try {
    // copyTable empties the target before it reads the source, so copying a database onto itself
    // would lose the rows.
    if (placeOf(text) == placeOf(company.connectionString()))
      throw UserError(L("Merkezi e-belge veritabanı şirket veritabanının kendisi olamaz; işlem yapılmadı."),
                      kCentralName);
  } catch (const DatabaseError& e) {
    // The setting can hold text that setCentralDatabase never checked, so a parse error is still
    // possible here.
    throw UserError(e.message(), kCentralName);
  }
  auto central = std::make_unique<Connection>(text);
  try {
    central->open();
  } catch (const DatabaseError& e) {
    // The address goes into the message without a password, whatever the setting holds.
    throw DatabaseError(L("Merkezi e-belge veritabanına bağlanılamadı (%1); hiçbir şey değiştirilmedi.\n%2")
                            .arg(connectionTextWithoutPassword(text), e.message()));
  }
  return central;
}

void copyEInvoiceFromCentral(Connection& central, Connection& company) {
  copyTables(central, kCentralName, company, kCompanyName, kEInvoiceTables);
}

void copyEInvoiceToCentral(Connection& company, Connection& central) {
  std::vector<const char*> tables;
  // EFatura_Siparis is left out on the way to the central database, so eight of the nine tables
  // are sent and the central copy of that one stays as it is. The names are compared as text,
  // since comparing the pointers would not be reliable.
  for (const char* t : kEInvoiceTables)
    if (QLatin1String(t) != QLatin1String("EFatura_Siparis")) tables.push_back(t);
  copyTables(company, kCompanyName, central, kCentralName, tables);
}

// The e-ledger tables are copied in this direction only; nothing here writes them to the central
// database.
void copyELedgerFromCentral(Connection& central, Connection& company) {
  copyTables(central, kCentralName, company, kCompanyName, kELedgerTables);
}

}  // namespace repairjobs
