// The column upgrade of the company database (Ana_Alanlari_Guncelle) with
// its one-time fills and kept rows, and the rename of the batch number
// column (Lot_Numarasi_Duzelt).
#include <QRegularExpression>
#include <QSqlRecord>
#include <cmath>

#include "ModelCheck.h"
#include "TestDatabase.h"
#include "TestSupport.h"
#include "platform/Workstation.h"
#include "schema/FirstStart.h"
#include "schema/CodeColumns.h"
#include "schema/Upgrade.h"

using namespace schema;

namespace {

// The layout of a database as its catalogue gives it, one line per column,
// in table order and column order.
QStringList layout(Connection& c) {
  // The connection is told to forget what it knows of the catalogue, so that the lines describe
  // the tables as they are now, after the upgrade changed them.
  c.forgetCatalogue();
  QStringList out;
  for (const QString& table : c.tables()) {
    // This table holds the marks of the finished steps and is no part of the layout being
    // compared.
    if (table.compare(QLatin1String("Sema_Surumu"), Qt::CaseInsensitive) == 0) continue;
    // The columns are kept in the order of the table, so two databases with the same columns in
    // another order count as different.
    for (const ColumnInfo& col : c.columns(table))
      out << QStringList{table.toLower() + QLatin1Char('.') + col.name.toLower(),
                         col.typeName,
                         QString::number(col.width),
                         col.nullable ? QStringLiteral("null") : QStringLiteral("not-null"),
                         col.identity ? QStringLiteral("identity") : QString(),
                         col.primaryKey ? QStringLiteral("key") : QString(),
                         col.collation,
                         col.defaultValue}
                 .join(QLatin1Char(' '));
    QStringList indexes;
    // Primary key indexes are left out, as the key already shows in the lines of its columns.
    for (const IndexInfo& i : c.indexes(table))
      if (!i.primaryKey)
        indexes << QStringLiteral("%1%2(%3)")
                       .arg(i.unique ? QStringLiteral("unique ") : QString(), i.name.toLower(),
                            i.columns.join(QLatin1Char(',')).toLower());
    // Indexes have no order of their own, so they are sorted to keep the comparison from depending
    // on the order in which the engine lists them.
    indexes.sort();
    for (const QString& i : indexes) out << table.toLower() + QStringLiteral(" index ") + i;
  }
  return out;
}

// The tests build the company tables as they were before the column upgrade, put rows of the old
// layout into them with insert, run the two steps through columnUpgrade, and then read the values
// back. The same connection stands for the company and the report database.
class ColumnUpgradeTest : public DatabaseTest {
 protected:
  // The company database as it stands before the column upgrade: the core
  // tables and the tables of the creation steps.
  void createTablesBeforeColumnUpgrade() {
    Upgrade u(*db, *db);
    // By default the creation steps make tables that already have the columns of later steps.
    // Switched off, the columns are missing and the column upgrade has something to add and fill.
    u.createTablesWhole = false;
    u.Cekirdek_Tablolari_Olustur();
    u.Donem_Firma_Listesi_Guncelle();
    u.Sistem_Tablolari_Guncelle();
    u.Ana_Tablolari_Olustur();
    u.Ek_Tablolari_Olustur();
  }
  // Both steps run in one Upgrade, so the returned list covers the two together and is empty when
  // neither had anything to do.
  QStringList columnUpgrade() {
    Upgrade u(*db, *db);
    u.Ana_Alanlari_Guncelle();
    u.Lot_Numarasi_Duzelt();
    return u.executed();
  }

  // Inserts a row with the given values; required columns left out get a
  // value of their type (texts unique per row).
  void insert(const QString& table, const QVariantMap& given) {
    QStringList columns, marks;
    SqlParams params;
    QVariantMap values = given;
    for (const ColumnInfo& c : db->columns(table)) {
      bool named = false;
      // Column names are compared without regard to case, so Hesap_no given by a test counts for
      // the column however the table spells it. An exact comparison could put the same column into
      // the statement twice.
      for (auto it = given.cbegin(); it != given.cend(); ++it)
        named = named || it.key().compare(c.name, Qt::CaseInsensitive) == 0;
      // A nullable column left out stays NULL, which is how the rows of an older database look to
      // the fills, and an identity column gets its number from the engine.
      if (named || c.nullable || c.identity) continue;
      // The counter runs on through the whole test and across tables, giving r1, r2 and so on, so
      // required texts under a unique index do not collide. Other types get 1.
      values.insert(c.name, c.type == FieldType::String ? QVariant(QStringLiteral("r%1").arg(++rows_)) : QVariant(1));
    }
    for (auto it = values.cbegin(); it != values.cend(); ++it) {
      columns << it.key();
      // The mark and the parameter after it both take their number from the list before it grows,
      // so :p0 belongs to the first value, :p1 to the second.
      marks << QStringLiteral(":p%1").arg(params.size());
      params.append({QStringLiteral("p%1").arg(params.size()), it.value()});
    }
    // A row with no given value in a table without required columns leaves nothing to name, and an
    // empty column list is no valid INSERT, so the engine's form for default rows is used.
    if (columns.isEmpty()) {
      db->exec(QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(table));
      return;
    }
    db->exec(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                 .arg(table, columns.join(QStringLiteral(", ")), marks.join(QStringLiteral(", "))),
             params);
  }
  QVariant value(const QString& sql) { return db->scalar(sql); }
  int count(const QString& sql) { return db->scalar(sql).toInt(); }

  HomeFolder home;  // the workstation's own tables, fresh for each test
  int rows_ = 0;
};
BALMO_ON_BOTH_ENGINES(ColumnUpgradeTest);

}  // namespace

// A new database made by the whole chain and one whose core tables held rows
// before the chain ran end with the same tables, columns and indexes; every
// added column is there with its type, and a second run changes nothing.
TEST_P(ColumnUpgradeTest, WholeChainAndCoreTablesBroughtUpEndTheSame) {
  const QString otherString = testDatabaseString(engine());
  ASSERT_FALSE(otherString.isEmpty());
  Connection other(otherString);
  other.open(Connection::OpenMode::Create);
  {
    Upgrade(*db, *db).run();
    // The second database first gets its core tables in the old form. The full run further down
    // then finds them with rows and has to add their columns, while it creates the remaining
    // tables itself.
    Upgrade older(other, other);
    older.createTablesWhole = false;
    older.Cekirdek_Tablolari_Olustur();
    // Rows of the old layout in tables whose added columns are filled (the
    // profiles of an older company instead of the reserved ones a new table
    // is given).
    for (const char* sql : {
             "DELETE FROM Fis_Turu",
             "INSERT INTO Stok (Mal_Kodu, Birim) VALUES ('K1', 'ADET')",
             "INSERT INTO Satis_Alt (Mal_Kodu, Miktar, Miktar_Birim, Genel_Islem, Fiyat, KDV_O, Kdv_Dahil) "
             "VALUES ('K1', 2, 'ADET', 'Giriş', 118, 18, 'Dahil')",
             "INSERT INTO GCari (Borc, Alacak) VALUES (10, 4)",
             "INSERT INTO Teknik_Servis (Ucret) VALUES (118)",
             "INSERT INTO Fis_Turu (Fis_Adi) VALUES ('EXPRESS')",
         })
      other.exec(QString::fromUtf8(sql));
    // A new Upgrade is used here, so the switch set on the earlier one no longer applies and the
    // tables still missing are created whole.
    Upgrade(other, other).run();
  }
  const QStringList whole = layout(*db);
  const QStringList broughtUp = layout(other);
  // The lists are joined into one text so that a failure shows the lines that differ and not just
  // unequal sizes.
  EXPECT_EQ(whole.join(QLatin1Char('\n')).toStdString(), broughtUp.join(QLatin1Char('\n')).toStdString());
  // The line of 2 ADET is an incoming one in the card's own unit, so its base quantity is 2 × 1
  // with a positive sign. This shows that the fills ran on the old row as well.
  EXPECT_EQ(other.scalar(QStringLiteral("SELECT Satir_Miktar FROM Satis_Alt")).toDouble(), 2.0);

  // Every column of the upgrade is there (the type fixes after it widen some).
  for (const TableDef& t : tables(QStringLiteral("Ana_Alanlari_Guncelle")))
    for (const ColumnDef& c : t.columns) {
      const auto info = db->column(t.name, c.name);
      ASSERT_TRUE(info.has_value()) << t.name.toStdString() << '.' << c.name.toStdString();
      EXPECT_EQ(info->type, c.type) << t.name.toStdString() << '.' << c.name.toStdString();
    }
  // The obsolete column must not appear in a new database either; the fill test below covers its
  // removal from an old one.
  EXPECT_FALSE(db->column(QStringLiteral("Satis_Alt"), QStringLiteral("Aciklama3")).has_value());
  EXPECT_TRUE(db->column(QStringLiteral("Servis_Bedelleri"), QStringLiteral("Kayit_No"))->identity);

  // The repeat is made for both databases, because a table that was grown could trigger a
  // statement that a table created whole does not.
  for (Connection* c : {db.get(), &other}) {
    Upgrade again(*c, *c);
    again.run();
    EXPECT_TRUE(again.executed().isEmpty()) << again.executed().join(QLatin1Char('\n')).toStdString();
  }
  dropTestDatabase(otherString);
}

// A chain that creates its tables with the columns later steps add ends with
// the database of a chain whose every step adds its own columns: the same
// tables, columns in the same order, indexes and rows. Only the additions
// that reach beyond their table's rows are still made by their steps.
TEST_P(ColumnUpgradeTest, TablesCreatedWholeEndAsTablesGrownStepByStep) {
  const QString otherString = testDatabaseString(engine());
  ASSERT_FALSE(otherString.isEmpty());
  Connection other(otherString);
  other.open(Connection::OpenMode::Create);
  Upgrade whole(*db, *db);
  whole.run();
  Upgrade stepByStep(other, other);
  // This run creates the narrow tables and lets each later step add its own columns, while the
  // first one keeps the default. Apart from this switch the two chains are the same.
  stepByStep.createTablesWhole = false;
  stepByStep.run();

  EXPECT_EQ(layout(*db).join(QLatin1Char('\n')).toStdString(), layout(other).join(QLatin1Char('\n')).toStdString());
  // Each row becomes one text with its table's name in front, and the whole list is sorted,
  // because a SELECT without an order may return the rows differently in the two databases. A null
  // value reads as an empty text.
  const auto rows = [](Connection& c) {
    QStringList out;
    for (const QString& table : c.tables()) {
      if (table.compare(QLatin1String("Sema_Surumu"), Qt::CaseInsensitive) == 0) continue;
      QSqlQuery& q = c.run(QStringLiteral("SELECT * FROM %1").arg(table), {});
      while (q.next()) {
        QStringList values;
        for (int i = 0; i < q.record().count(); ++i) values << q.value(i).toString();
        out << table.toLower() + QLatin1Char(' ') + values.join(QLatin1Char('|'));
      }
      c.release(q);
    }
    out.sort();
    return out;
  };
  const QStringList wholeRows = rows(*db);
  // The lower limit makes sure that the comparison covers the rows the chain writes and not two
  // nearly empty databases.
  EXPECT_GT(wholeRows.size(), 500);
  EXPECT_EQ(wholeRows.join(QLatin1Char('\n')).toStdString(), rows(other).join(QLatin1Char('\n')).toStdString());

  // The two captured names are joined with a dot, so a statement adding Satir_Miktar to Satis_Alt
  // is collected as Satis_Alt.Satir_Miktar.
  static const QRegularExpression added(QStringLiteral("^ALTER TABLE (\\w+) ADD COLUMN (\\w+)"));
  QStringList addedByTheirSteps;
  for (const QString& sql : whole.executed())
    if (const auto m = added.match(sql); m.hasMatch())
      addedByTheirSteps << m.captured(1) + QLatin1Char('.') + m.captured(2);
  EXPECT_TRUE(addedByTheirSteps.contains(QStringLiteral("Satis_Alt.Satir_Miktar")));
  EXPECT_TRUE(addedByTheirSteps.contains(QStringLiteral("Gunluk_Kasa_Durumu.Stok_Kodu")));
  // Columns of these two tables may still be added by their steps. A column of another table
  // appearing here means that its creation did not take over what a later step adds.
  for (const QString& column : addedByTheirSteps)
    EXPECT_TRUE(column.startsWith(QLatin1String("Satis_Alt.")) ||
                column.startsWith(QLatin1String("Gunluk_Kasa_Durumu.")))
        << column.toStdString();
  // More than a thousand added columns prove that the second database really took the long way;
  // otherwise two equal paths would have been compared.
  EXPECT_GT(stepByStep.executed().filter(added).size(), 1000);
  dropTestDatabase(otherString);
}

// Rows of the old layout get the documented values of their new columns; a
// column that was there already keeps its type and values and no fill runs
// for it.
TEST_P(ColumnUpgradeTest, OneTimeFillsTurnOldRowsIntoTheirValues) {
  createTablesBeforeColumnUpgrade();
  // The type is spelled by the engine's own dialect, so the same ALTER statements work on both
  // engines.
  const QString text10 = db->dialect().columnType(FieldType::String, 10);
  db->exec(QStringLiteral("ALTER TABLE Depo ADD COLUMN Alt_Depo ") + text10);        // there already, narrower
  db->exec(QStringLiteral("ALTER TABLE Stok ADD COLUMN Yonetici ") + text10);        // there already
  db->exec(QStringLiteral("ALTER TABLE Satis_Alt ADD COLUMN Aciklama3 ") + text10);  // obsolete
  // This value is expected later as Doviz of the unit row that the upgrade writes for K1. The
  // UPDATE touches nothing in an empty table, so the row is inserted in that case.
  db->exec(QStringLiteral("UPDATE Sistem SET SKGLEEW = 'TL'"));
  if (count(QStringLiteral("SELECT COUNT(*) FROM Sistem")) == 0)
    insert(QStringLiteral("Sistem"), {{QStringLiteral("SKGLEEW"), QStringLiteral("TL")}});

  // Document lines: prices with and without VAT; base quantities.
  const auto line = [&](int no, const char* islem, const char* kodu, const char* birim, double miktar,
                        const char* kdvDahil) {
    // The amounts are the same for each line, so the results differ just by direction, unit,
    // quantity and the VAT setting. Islem_No is the handle by which the expectations find a line.
    insert(QStringLiteral("Satis_Alt"),
           {{QStringLiteral("Islem_No"), no},
            {QStringLiteral("Genel_Islem"), islem ? QVariant(QString::fromUtf8(islem)) : QVariant()},
            {QStringLiteral("Mal_Kodu"), QString::fromUtf8(kodu)},
            {QStringLiteral("Miktar_Birim"), QString::fromUtf8(birim)},
            {QStringLiteral("Miktar"), miktar},
            {QStringLiteral("Fiyat"), 118.0},
            {QStringLiteral("KDV_O"), 18.0},
            {QStringLiteral("TLTutar"), 236.0},
            {QStringLiteral("Kalan_Kdvsiz_Kendi"), 200.0},
            {QStringLiteral("Kdv_Dahil"), QString::fromUtf8(kdvDahil)}});
  };
  // The amount contains 18 percent VAT, so Tutar becomes 236 / 1.18 = 200. One KOLİ holds 12
  // pieces, which makes the base quantity 2 × 12 = 24, positive for an incoming line.
  line(1, "Giriş", "K1", "KOLİ", 2, "Dahil");
  // Here the price is without VAT, so Tutar is 2 × 118 = 236. The unit is spelled in small letters
  // but must still find the KOLİ row, and the outgoing direction turns the base quantity into -24.
  line(2, "Çıkış", "K1", "koli", 2, "Dahil Değil");
  // The base unit counts as 1, giving 5. An empty VAT setting is neither of the two known ones, so
  // Tutar stays NULL here and in the lines after it.
  line(3, "Giriş", "K1", "ADET", 5, "");
  line(4, "Giriş", "K1", "PAKET", 5, "");  // no unit row
  line(5, nullptr, "K1", "KOLİ", 5, "");   // neither in nor out
  // This unit is found through the user's own kg row with quantity 1, so the outgoing line gives
  // -3.
  line(6, "Çıkış", "K2", "KG", 3, "");
  // The card has a unit but no unit row for it yet, so the upgrade writes one with quantity 1,
  // next to the KOLİ row. The card K2 already has its row, and K3 has no unit to write one for.
  insert(QStringLiteral("Stok"),
         {{QStringLiteral("Mal_Kodu"), QStringLiteral("K1")}, {QStringLiteral("Birim"), QStringLiteral("ADET")}});
  insert(QStringLiteral("Stok"),
         {{QStringLiteral("Mal_Kodu"), QStringLiteral("K2")}, {QStringLiteral("Birim"), QStringLiteral("KG")}});
  insert(QStringLiteral("Stok"), {{QStringLiteral("Mal_Kodu"), QStringLiteral("K3")}});  // no unit
  // With this row, the one kept for K2 and the one added for K1, the table must end with exactly
  // three rows.
  insert(QStringLiteral("Birim"), {{QStringLiteral("Mal_Kodu"), QStringLiteral("K1")},
                                   {QStringLiteral("Birim"), QStringLiteral("KOLİ")},
                                   {QStringLiteral("Miktar"), 12.0}});
  // The user's own row of a card's unit, with a barcode: kept as it is.
  insert(QStringLiteral("Birim"), {{QStringLiteral("Mal_Kodu"), QStringLiteral("K2")},
                                   {QStringLiteral("Birim"), QStringLiteral("kg")},
                                   {QStringLiteral("Miktar"), 1.0},
                                   {QStringLiteral("Barkod"), QStringLiteral("869")}});

  insert(QStringLiteral("Hesap_No"), {{QStringLiteral("Hesap_no"), QStringLiteral("H1")},
                                      {QStringLiteral("Banka"), QStringLiteral("Ziraat")},
                                      {QStringLiteral("Sube"), QStringLiteral("Merkez")},
                                      {QStringLiteral("Kur"), QStringLiteral("USD")}});
  insert(QStringLiteral("Hesap_No"), {{QStringLiteral("Hesap_no"), QStringLiteral("H2")},
                                      {QStringLiteral("Banka"), QStringLiteral("Vakıf")},
                                      {QStringLiteral("Sube"), QStringLiteral("Kadıköy")},
                                      {QStringLiteral("Kur"), QStringLiteral("EUR")}});
  // The second account is spelled h2 while its card says H2, so the currency, bank and branch must
  // be found without regard to case.
  insert(QStringLiteral("BankaDoviz"), {{QStringLiteral("Alim_Doviz_Hesap"), QStringLiteral("H1")},
                                        {QStringLiteral("Satim_Doviz_Hesap"), QStringLiteral("h2")}});
  // No account is called YOK, so the new columns of this row have nothing to take over and must
  // stay NULL.
  insert(QStringLiteral("BankaDoviz"),
         {{QStringLiteral("Alim_Doviz_Hesap"), QStringLiteral("YOK")}, {QStringLiteral("Tutar"), 1.0}});

  // The fee is read as including 18 percent VAT: 118 / 1.18 = 100 goes to Birim_Miktar, the
  // remaining 18 to Kdv_Miktar, and the total stays 118.
  insert(QStringLiteral("Teknik_Servis"), {{QStringLiteral("Ucret"), 118.0}});
  // The profiles of an older company instead of the reserved ones a new
  // table is given.
  db->exec(QStringLiteral("DELETE FROM Fis_Turu"));
  // The fill derives Express from the profile's name: this row must get True and the one named
  // Perakende False.
  insert(QStringLiteral("Fis_Turu"), {{QStringLiteral("Fis_Adi"), QStringLiteral("EXPRESS")}});
  // An empty Kdv_Ekle becomes a single blank, like the one left out in the row before. Toptan has
  // a value of its own and keeps it, which is why the blank is expected twice among three
  // profiles.
  insert(QStringLiteral("Fis_Turu"),
         {{QStringLiteral("Fis_Adi"), QStringLiteral("Perakende")}, {QStringLiteral("Kdv_Ekle"), QStringLiteral("")}});
  insert(QStringLiteral("Fis_Turu"),
         {{QStringLiteral("Fis_Adi"), QStringLiteral("Toptan")}, {QStringLiteral("Kdv_Ekle"), QStringLiteral("Ekle")}});
  // The line balance is debit minus credit, 100 - 30 = 70.
  insert(QStringLiteral("GCari"), {{QStringLiteral("Borc"), 100.0}, {QStringLiteral("Alacak"), 30.0}});
  insert(QStringLiteral("Satis_Islem"), {{QStringLiteral("Kdv"), 36.0}});
  insert(QStringLiteral("Depo"),
         {{QStringLiteral("Depo"), QStringLiteral("ANA")}, {QStringLiteral("Alt_Depo"), QStringLiteral("X")}});
  // The column was there before the upgrade, so K1 must keep True and the other two cards must
  // stay NULL; a fill run by mistake would give them a value.
  db->exec(QStringLiteral("UPDATE Stok SET Yonetici = 'True' WHERE Mal_Kodu = 'K1'"));
  // The text is longer than the 4000 characters its new column is expected to hold, so the copy
  // has to be cut and must not make the step fail.
  const QString longText = QString(4100, QLatin1Char('a'));
  insert(QStringLiteral("Mak_Yapilan_Islem"), {{QStringLiteral("Gidis_Sebebi"), longText},
                                               {QStringLiteral("Yapilan_Islem"), QStringLiteral("Bakım")},
                                               {QStringLiteral("Aciklamasi"), QStringLiteral("Yağ değişti")}});
  // These tables need just one row each, so that the starting values of their new columns have
  // something to be written to.
  for (const char* t : {"Servis_Grubu", "Stok_Islem_Macro", "Banka_Hesap_Durum", "SQLVirman_Alt", "Mobil_Depo_Transfer",
                        "Abone_Musteriler", "Makine_Tanim", "Musteri", "Cek_Senet_Alt"})
    insert(QString::fromLatin1(t), {});

  // The executed statements are kept because the check that no fill ran for an existing column
  // needs their texts, not just the resulting values.
  const QStringList done = columnUpgrade();

  // The type of the expected value chooses the comparison: 200.0 is compared as a number with a
  // tolerance, 4 as a whole number and the rest as text. A calculated amount should therefore be
  // written with a decimal point.
  const struct {
    const char* sql;
    QVariant expected;
  } cases[] = {
      {"SELECT Tutar FROM Satis_Alt WHERE Islem_No = 1", 200.0},
      {"SELECT Tutar FROM Satis_Alt WHERE Islem_No = 2", 236.0},
      {"SELECT COUNT(*) FROM Satis_Alt WHERE Islem_No > 2 AND Tutar IS NULL", 4},
      {"SELECT Kdv_Hes FROM Satis_Alt WHERE Islem_No = 1", 36.0 * 236.0 / 200.0},
      {"SELECT Hacim_Birim FROM Satis_Alt WHERE Islem_No = 4", 1.0},
      {"SELECT Satir_Miktar FROM Satis_Alt WHERE Islem_No = 1", 24.0},
      {"SELECT Satir_Miktar FROM Satis_Alt WHERE Islem_No = 2", -24.0},
      {"SELECT Satir_Miktar FROM Satis_Alt WHERE Islem_No = 3", 5.0},
      {"SELECT COUNT(*) FROM Satis_Alt WHERE Islem_No IN (4, 5) AND Satir_Miktar IS NULL", 2},
      {"SELECT Satir_Miktar FROM Satis_Alt WHERE Islem_No = 6", -3.0},
      {"SELECT COUNT(*) FROM Birim WHERE Mal_Kodu = 'K1' AND Birim = 'ADET' AND Miktar = 1 AND Doviz = 'TL' AND Etiket "
       "= 'Evet'",
       1},
      {"SELECT COUNT(*) FROM Birim WHERE Mal_Kodu = 'K2'", 1},
      {"SELECT Barkod FROM Birim WHERE Mal_Kodu = 'K2'", QStringLiteral("869")},
      {"SELECT COUNT(*) FROM Birim WHERE Mal_Kodu = 'K3' OR Birim IS NULL", 0},
      {"SELECT COUNT(*) FROM Birim", 3},
      {"SELECT Alinan_Doviz || Alinan_Banka || Alinan_Sube FROM BankaDoviz WHERE Alim_Doviz_Hesap = 'H1'",
       QStringLiteral("USDZiraatMerkez")},
      {"SELECT Satilan_Doviz || Verilen_Banka || Verilen_Sube FROM BankaDoviz WHERE Alim_Doviz_Hesap = 'H1'",
       QStringLiteral("EURVakıfKadıköy")},
      {"SELECT COUNT(*) FROM BankaDoviz WHERE Alim_Doviz_Hesap = 'YOK' AND Alinan_Doviz IS NULL AND Alinan_Banka IS "
       "NULL "
       "AND Satilan_Doviz IS NULL AND Verilen_Sube IS NULL",
       1},
      {"SELECT Kdv_O FROM Teknik_Servis", 18.0},
      {"SELECT Kdv_Durum FROM Teknik_Servis", QStringLiteral("Dahil")},
      {"SELECT Birim_Miktar FROM Teknik_Servis", 100.0},
      {"SELECT Toplam_Miktar FROM Teknik_Servis", 118.0},
      {"SELECT Kdv_Miktar FROM Teknik_Servis", 18.0},
      {"SELECT Express FROM Fis_Turu WHERE Fis_Adi = 'EXPRESS'", QStringLiteral("True")},
      {"SELECT Express FROM Fis_Turu WHERE Fis_Adi = 'Perakende'", QStringLiteral("False")},
      {"SELECT COUNT(*) FROM Fis_Turu WHERE Uyg_Sat_Fiyat = ' ' AND Kdv_Yansit = ' '", 3},
      {"SELECT COUNT(*) FROM Fis_Turu WHERE Kdv_Ekle = ' '", 2},
      {"SELECT Kdv_Ekle FROM Fis_Turu WHERE Fis_Adi = 'Toptan'", QStringLiteral("Ekle")},
      {"SELECT Satir_Bakiye FROM GCari", 70.0},
      {"SELECT Kdv_Eski FROM Satis_Islem", 36.0},
      {"SELECT Alt_Depo FROM Depo", QStringLiteral("X")},
      {"SELECT Yonetici FROM Stok WHERE Mal_Kodu = 'K1'", QStringLiteral("True")},
      {"SELECT COUNT(*) FROM Stok WHERE Yonetici IS NULL", 2},
      {"SELECT Uretim_Birimi FROM Stok WHERE Mal_Kodu = 'K2'", QStringLiteral("KG")},
      {"SELECT COUNT(*) FROM Stok WHERE Uretim_Katilim_Tipi = 'Sabit' AND Pos_Veri_Gonder = '0'", 3},
      {"SELECT length(Gidis_Sebebi_X) FROM Mak_Yapilan_Islem", 4000},
      {"SELECT Yapilan_Islem_X FROM Mak_Yapilan_Islem", QStringLiteral("Bakım")},
      {"SELECT Aciklamasi_X FROM Mak_Yapilan_Islem", QStringLiteral("Yağ değişti")},
      {"SELECT COUNT(*) FROM Mak_Yapilan_Islem WHERE Uyari_X IS NULL", 1},
      {"SELECT Agac_Kayit_No FROM Servis_Grubu", QStringLiteral("-1")},
      {"SELECT Ana_Kayit_No FROM Servis_Grubu", -1},
      {"SELECT Toplam_Satis_Miktar || Toplam_Satis_Tutar FROM Stok_Islem_Macro", QStringLiteral("HepsiHepsi")},
      {"SELECT Mail_Order || Fatura_Yansit FROM Banka_Hesap_Durum", QStringLiteral("FalseTrue")},
      {"SELECT Islem_Tipi FROM SQLVirman_Alt", QStringLiteral("Cari")},
      {"SELECT Islem_Turu FROM Mobil_Depo_Transfer", QStringLiteral("V")},
      {"SELECT Sayi_Adeti FROM Abone_Musteriler", 1},
      {"SELECT Aktif FROM Makine_Tanim", QStringLiteral("True")},
      {"SELECT Yonetici FROM Musteri", QStringLiteral("False")},
      {"SELECT Banka_Hesap_Gecis FROM Cek_Senet_Alt", QStringLiteral("Hesaba Geçti")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.sql);
    const QVariant v = value(QString::fromUtf8(c.sql));
    // The fills calculate with fractions such as 236 / 1.18, so an exact comparison could fail on
    // the last digit.
    if (c.expected.userType() == QMetaType::Double)
      EXPECT_NEAR(v.toDouble(), c.expected.toDouble(), 1e-9) << v.toString().toStdString();
    else if (c.expected.userType() == QMetaType::Int)
      EXPECT_EQ(v.toInt(), c.expected.toInt()) << v.toString().toStdString();
    else
      EXPECT_EQ(v.toString(), c.expected.toString());
  }
  // Every added column with its type and width; the first naming of
  // Transfer_Depo.Personel_No holds.
  for (const TableDef& t : tables(QStringLiteral("Ana_Alanlari_Guncelle"))) {
    for (const ColumnDef& c : t.columns) {
      SCOPED_TRACE(QString(t.name + QLatin1Char('.') + c.name).toStdString());
      // The test looks at the column name alone, so a column of either name is skipped in other
      // tables as well.
      if (c.name == QLatin1String("Alt_Depo") || c.name == QLatin1String("Yonetici")) continue;  // there before
      const auto info = db->column(t.name, c.name);
      ASSERT_TRUE(info.has_value());
      EXPECT_EQ(info->type, c.type) << info->typeName.toStdString();
      // A width is compared for text columns alone, since the definition's width has its meaning
      // for them.
      if (c.type == FieldType::String) {
        EXPECT_EQ(info->width, c.width);
      }
    }
  }
  EXPECT_EQ(db->column(QStringLiteral("Transfer_Depo"), QStringLiteral("Personel_No"))->width, 25);
  // The column was created with a width of 10 beforehand, and the upgrade leaves an existing
  // column as it is, without widening it.
  EXPECT_EQ(db->column(QStringLiteral("Depo"), QStringLiteral("Alt_Depo"))->width, 10);
  EXPECT_TRUE(
      done.filter(QRegularExpression(QStringLiteral("UPDATE (Depo SET Alt_Depo|Stok SET Yonetici)"))).isEmpty());
  EXPECT_FALSE(db->column(QStringLiteral("Satis_Alt"), QStringLiteral("Aciklama3")).has_value());
  // Index names may come back in other letters depending on the engine, so the name is compared
  // without regard to case.
  const QVector<IndexInfo> indexes = db->indexes(QStringLiteral("Satis_Alt"));
  EXPECT_TRUE(std::any_of(indexes.cbegin(), indexes.cend(), [](const IndexInfo& i) {
    return i.name.compare(QLatin1String("Miktar_Toplam_Inx"), Qt::CaseInsensitive) == 0;
  }));

  // Nothing is filled twice.
  const QStringList again = columnUpgrade();
  EXPECT_TRUE(again.isEmpty()) << again.join(QLatin1Char('\n')).toStdString();
}

// A refused fill takes its column back with the whole step: the next run
// adds the column and fills it again.
TEST_P(ColumnUpgradeTest, RefusedFillLeavesTheColumnToTheNextRun) {
  createTablesBeforeColumnUpgrade();
  insert(QStringLiteral("GCari"), {{QStringLiteral("Borc"), 5.0}, {QStringLiteral("Alacak"), 2.0}});
  Upgrade refused(*db, *db);
  // The hook throws before the fill is sent, so the step fails after the column was added but
  // before it got its values.
  refused.beforeStatement = [](const QString& sql) {
    if (sql.startsWith(QLatin1String("UPDATE GCari SET Satir_Bakiye")))
      throw DatabaseError(QStringLiteral("sunucu reddetti"));
  };
  // The error has to reach the caller and must not be swallowed by the step.
  EXPECT_THROW(refused.Ana_Alanlari_Guncelle(), DatabaseError);
  // If the column stayed behind, the next run would take it for an existing one and leave its rows
  // unfilled for good.
  EXPECT_FALSE(db->column(QStringLiteral("GCari"), QStringLiteral("Satir_Bakiye")).has_value());
  columnUpgrade();
  // The balance 5 - 2 = 3 shows that the second attempt added the column and filled it as well.
  EXPECT_EQ(value(QStringLiteral("SELECT Satir_Bakiye FROM GCari")).toDouble(), 3.0);
}

// The rows the step keeps: written once, only when missing; rows of the
// user stay as they are.
TEST_P(ColumnUpgradeTest, KeptRowsAreWrittenOnlyWhenMissing) {
  createTablesBeforeColumnUpgrade();
  insert(QStringLiteral("Tablo_Adi"), {{QStringLiteral("Tablo_Adi"), QStringLiteral("Eleman1")}});
  // The spelling in capitals has to count as the entry Eleman, so the upgrade must not write that
  // one beside it. The row Eleman1 is expected to be gone afterwards.
  insert(QStringLiteral("Tablo_Adi"), {{QStringLiteral("Tablo_Adi"), QStringLiteral("ELEMAN")}});
  // The catalogue spells this pair Satis_Alt and Personel. The user's row has other letters but
  // stands for the same column, so no second row may appear.
  insert(QStringLiteral("Relation_Yapisi"), {{QStringLiteral("Tablo_Adi"), QStringLiteral("satis_alt")},
                                             {QStringLiteral("Alan_Adi"), QStringLiteral("PERSONEL")},
                                             {QStringLiteral("Relation_Tip"), QStringLiteral("Personel_Kodu")}});
  insert(QStringLiteral("Relation_Yapisi"), {{QStringLiteral("Tablo_Adi"), QStringLiteral("Musteri")},
                                             {QStringLiteral("Alan_Adi"), QStringLiteral("Musteri_No")},
                                             {QStringLiteral("Relation_Tip"), QStringLiteral("Musteri_No")}});
  // The row has the name of a shipped one in capitals, with its own value in Iliski. That value
  // must survive, which shows that the existing row was kept and not replaced.
  insert(QStringLiteral("Islem_Turu"), {{QStringLiteral("Islem_Turu"), QStringLiteral("BANKADAN EVRAK TAHSİLİ")},
                                        {QStringLiteral("Iliski"), QStringLiteral("Eski")}});
  // The voucher layout: the cash desk shown twice for salaries (the first
  // by key is hidden), the expense surname column present.
  db->exec(
      QStringLiteral("UPDATE Cari_Tablo SET Alan_Gosterme = 'True' WHERE Alan_Adi = 'Kasa_Kodu' AND Islem_Turu IN "
                     "('Personel Maaş', 'Genel Giderler')"));
  // This second cash desk row is inserted later and so comes after the first by key. Its label
  // İkinci lets the checks tell which of the two was hidden.
  insert(QStringLiteral("Cari_Tablo"), {{QStringLiteral("Alan_Adi"), QStringLiteral("Kasa_Kodu")},
                                        {QStringLiteral("Islem_Turu"), QStringLiteral("Personel Maaş")},
                                        {QStringLiteral("Alan_Gosterme"), QStringLiteral("True")},
                                        {QStringLiteral("Alan_Etiket"), QStringLiteral("İkinci")}});
  insert(QStringLiteral("Cari_Tablo"), {{QStringLiteral("Alan_Adi"), QStringLiteral("Gider_Yap_Soyad")},
                                        {QStringLiteral("Islem_Turu"), QStringLiteral("Genel Giderler")},
                                        {QStringLiteral("Alan_Gosterme"), QStringLiteral("False")}});
  // Both counts are taken after the test's own rows went in and before the upgrade, so the
  // expectations below measure just what the upgrade itself changes.
  const int cariTablo = count(QStringLiteral("SELECT COUNT(*) FROM Cari_Tablo"));
  const int hizliFiyat = count(QStringLiteral("SELECT COUNT(*) FROM Hizli_Fiyat_Tablo"));
  // The workstation has rediscount positions of its own.
  Connection& store = workstation::localStore();
  // The tables of the store must be there before the user's row can go in.
  schema::ensureWorkstationTables();
  store.exec(QStringLiteral(
      "INSERT INTO ReeskontRel (Islem_Turu, Reeskont, Belge) VALUES ('Çek Tahsili', 'Tahsil Edilen', 'Çek')"));

  columnUpgrade();
  EXPECT_EQ(count(QStringLiteral(
                "SELECT COUNT(*) FROM Islem_Grid WHERE Islem_Turu = 'Depo Transfer' AND Goruntu = 'True' AND "
                "Genislik = 100 AND Atla = 'False' AND Gozukme = 'False'")),
            22);
  EXPECT_EQ(
      value(QStringLiteral("SELECT Label FROM Islem_Grid WHERE Islem_Turu = 'Depo Transfer' AND Sira = 11")).toString(),
      QStringLiteral("Çıkış İsk."));
  EXPECT_EQ(
      value(QStringLiteral("SELECT Alan FROM Islem_Grid WHERE Islem_Turu = 'Depo Transfer' AND Sira = 21")).toString(),
      QStringLiteral("Aciklama"));
  // This name was missing before, so the step wrote the row together with its relation.
  EXPECT_EQ(
      value(QStringLiteral("SELECT Iliski FROM Islem_Turu WHERE Islem_Turu = 'Bankadan Evrakı Geri Alma'")).toString(),
      QStringLiteral("Çek-Senet"));
  EXPECT_EQ(
      value(QStringLiteral("SELECT Iliski FROM Islem_Turu WHERE Islem_Turu = 'Bankadan Evrak Tahsili'")).toString(),
      QStringLiteral("Eski"));
  // The pattern covers both names, the one written by the step and the one the user had in
  // capitals. A third row would mean that the differently spelled one had been written again.
  EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Islem_Turu WHERE Islem_Turu LIKE 'Bankadan Evrak%'")), 2);
  EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Tablo_Adi")), 16);
  EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Tablo_Adi WHERE Tablo_Adi = 'Eleman1'")), 0);
  // Every row of the code-relation list once: the user's two rows (one
  // spelled in other letters) stand for theirs.
  const auto listed = [](const char* kind) {
    int n = 0;
    // Without a kind the first condition holds for each entry and the whole list is counted;
    // otherwise the result is the number of entries of that kind.
    for (const CodeRelation& r : codeRelations()) n += !kind || qstrcmp(r.kind, kind) == 0;
    return n;
  };
  ASSERT_GT(listed(nullptr), 150);
  // The total equals the list although two of its rows were there before, so those two were
  // recognised and just the missing ones added.
  EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Relation_Yapisi")), listed(nullptr));
  for (const char* kind : {"Cari_Kod", "Musteri_No", "Mal_Kodu", "Personel_Kodu", "Kasa_Kodu"})
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Relation_Yapisi WHERE Relation_Tip = '%1'").arg(QLatin1String(kind))),
              listed(kind))
        << kind;
  EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Relation_Yapisi WHERE Tablo_Adi = 'Satis_Alt' AND Alan_Adi = 'Personel'")), 1);
  // Two of the three quick price fields are new; the third was seeded.
  EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Hizli_Fiyat_Tablo")), hizliFiyat + 2);
  EXPECT_EQ(count(QStringLiteral(
                "SELECT COUNT(*) FROM Hizli_Fiyat_Tablo WHERE Alan_Adi = 'Alinan_Firma' AND Alan_Etiket = 'Tedarikçi' "
                "AND Alan_Goster = 'True' AND Alan_Read_Only = 'True' AND Alan_Boyut = 100 AND Alan_Sira = 41")),
            1);
  EXPECT_EQ(value(QStringLiteral("SELECT Alan_Sira FROM Hizli_Fiyat_Tablo WHERE Alan_Adi = 'Onceki_Mal_Alis'")).toInt(),
            38);
  // The total falls by one, so apart from that single row the step hides entries of the layout and
  // does not delete them.
  EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Cari_Tablo")), cariTablo - 1);
  EXPECT_EQ(
      value(QStringLiteral(
                "SELECT Alan_Gosterme FROM Cari_Tablo WHERE Alan_Adi = 'Kasa_Kodu' AND Islem_Turu = 'Genel Giderler'"))
          .toString(),
      QStringLiteral("False"));
  // Of the two desks shown for salaries, the later one is still visible after the first run,
  // because a run hides one of them and takes the lowest key.
  EXPECT_EQ(
      value(QStringLiteral(
                "SELECT Alan_Gosterme FROM Cari_Tablo WHERE Alan_Adi = 'Kasa_Kodu' AND Islem_Turu = 'Personel Maaş' "
                "AND Alan_Etiket = 'İkinci'"))
          .toString(),
      QStringLiteral("True"));
  EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Cari_Tablo WHERE Alan_Adi = 'Kasa_Kodu' AND Islem_Turu = "
                                 "'Personel Maaş' AND Alan_Gosterme = 'False'")),
            1);
  // The bank's four positions are shipped rows of the store as well: the
  // upgrade writes none of them twice, and keeps the user's row.
  int shipped = 0;
  // The expected number is read from the store's definition, so adding a shipped row there does
  // not break this test.
  for (const TableDef& t : tables(QStringLiteral("workstation")))
    if (t.name == QLatin1String("ReeskontRel")) shipped = t.seeds.size();
  ASSERT_GT(shipped, 4);
  // The one row above the shipped number is the user's. Writing the four bank positions again
  // would give four more.
  EXPECT_EQ(store.scalar(QStringLiteral("SELECT COUNT(*) FROM ReeskontRel")).toInt(), shipped + 1);
  EXPECT_EQ(store.scalar(QStringLiteral("SELECT COUNT(*) FROM ReeskontRel WHERE Reeskont LIKE 'Bankadan%'")).toInt(), 4);
  EXPECT_EQ(
      store
          .scalar(QStringLiteral(
              "SELECT Islem_Turu FROM ReeskontRel WHERE Reeskont = 'Bankadan Seneti Tahsil Etme' AND Belge = 'Senet'"))
          .toString(),
      QStringLiteral("Bankadan Evrak Tahsili"));

  // Rows the user deleted come back only where the rule says so: the grid
  // only when the kind has no layout row at all. Each run hides the first
  // cash desk column still shown.
  db->exec(QStringLiteral("DELETE FROM Islem_Grid WHERE Sira > 0"));
  db->exec(QStringLiteral("DELETE FROM Relation_Yapisi WHERE Tablo_Adi = 'Mail_Order_Num'"));
  const QStringList again = columnUpgrade();
  // One statement writes the deleted code relation again and the other hides the cash desk row
  // that was still shown for salaries.
  EXPECT_EQ(again.size(), 2) << again.join(QLatin1Char('\n')).toStdString();
  EXPECT_EQ(count(QStringLiteral(
                "SELECT COUNT(*) FROM Cari_Tablo WHERE Alan_Adi = 'Kasa_Kodu' AND Alan_Gosterme = 'True' AND "
                "Islem_Turu IN ('Personel Maaş', 'Genel Giderler')")),
            0);
  EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Islem_Grid")), 1);
  EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Relation_Yapisi")), listed(nullptr));
  // No desk is left to hide and no catalogue row is missing, so the third run has nothing to do.
  EXPECT_TRUE(columnUpgrade().isEmpty());
}

// The batch number column named with a dotless ı becomes Lot_Numarasi with
// its values; a table made with the new name is left alone.
TEST_P(ColumnUpgradeTest, BatchNumberColumnIsRenamedWithItsValues) {
  createTablesBeforeColumnUpgrade();
  {
    Upgrade u(*db, *db);
    // The table was created with the new name already, so the step must not touch it.
    u.Lot_Numarasi_Duzelt();
    EXPECT_TRUE(u.executed().isEmpty());
  }
  // The width of 50 is checked again after the rename, in both cases.
  const QString text = db->dialect().columnType(FieldType::String, 50);
  // In the first case the old column exists and holds a value. In the second the table has neither
  // name, and the step has to add the new column.
  const struct { bool oldColumn; } cases[] = {{true}, {false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.oldColumn);
    // The table is dropped in each round, because the first round leaves the renamed column behind
    // and the second has to start without it.
    db->exec(QStringLiteral("DROP TABLE Lot_Takibi"));
    // Hand-made: the batch table of an older database, with or without the old column.
    db->exec(QStringLiteral("CREATE TABLE Lot_Takibi (Stok_Kodu %1%2)")
                 .arg(text, c.oldColumn ? QStringLiteral(", Lot_Numarası ") + text : QString()));
    db->exec(QStringLiteral("INSERT INTO Lot_Takibi (Stok_Kodu) VALUES ('K1')"));
    // The value can be written only where the old column was created; in the other case the
    // statement would name an unknown column.
    if (c.oldColumn) db->exec(QStringLiteral("UPDATE Lot_Takibi SET Lot_Numarası = 'LOT-7'"));
    Upgrade u(*db, *db);
    u.Lot_Numarasi_Duzelt();
    const auto renamed = db->column(QStringLiteral("Lot_Takibi"), QStringLiteral("Lot_Numarasi"));
    ASSERT_TRUE(renamed.has_value());
    EXPECT_EQ(renamed->width, 50);
    EXPECT_FALSE(db->column(QStringLiteral("Lot_Takibi"), QStringLiteral("Lot_Numarası")).has_value());
    // The batch number has to move along with the column. Where the column was newly added its
    // value is null, which reads as an empty text.
    EXPECT_EQ(value(QStringLiteral("SELECT Lot_Numarasi FROM Lot_Takibi")).toString(),
              c.oldColumn ? QStringLiteral("LOT-7") : QString());
    Upgrade again(*db, *db);
    // With the new name in place the step has nothing more to do, whichever way the column came
    // about.
    again.Lot_Numarasi_Duzelt();
    EXPECT_TRUE(again.executed().isEmpty());
  }
}

// A movement is linked to one payment at most. An older link table may hold
// a movement linked twice (two workstations at once): the later links go,
// reported, the first stays, and the unique index refuses new repeats. Links
// of movements that differ in any of their three columns are kept.
TEST_P(ColumnUpgradeTest, RepeatedLinksOfAMovementGoAndTheLinkBecomesUnique) {
  createTablesBeforeColumnUpgrade();
  // The rows below fill this column, so it is added by hand before the column upgrade runs. The
  // table then looks like that of an older database which already holds links.
  db->exec(addColumnSql(QStringLiteral("Hesap_Kapat_Tablo"),
                        columnFromType(QStringLiteral("Karsi_Islem_Turu"), QStringLiteral("nvarchar(50)")),
                        db->dialect()));
  // The payment is Ana_Islem_No. The linked movement is identified by the other three bound values
  // together: Ana_Skont_No, Alt_Skont_No and Karsi_Islem_Turu.
  const char* const link =
      "INSERT INTO Hesap_Kapat_Tablo (Ana_Islem_No, Alt_Islem_No, Islem_Turu, Ana_Skont_No, "
      "Alt_Skont_No, Karsi_Islem_Turu) VALUES (:p, 0, 'Tahsilat', :a, :b, :t)";
  // Payments 5, 6 and 7 all link the same movement. The last three rows differ from it in one
  // column each: 8 in the second number, 9 in the first and 10 in the kind.
  const struct {
    int payment, ana, alt;
    const char* tur;
  } rows[] = {{5, 10, 0, "Satış"}, {6, 10, 0, "Satış"}, {7, 10, 0, "Satış"},
              {8, 10, 1, "Satış"}, {9, 11, 0, "Satış"}, {10, 10, 0, "Alış"}};
  for (const auto& r : rows)
    db->exec(QString::fromLatin1(link), {{QStringLiteral("p"), r.payment},
                                         {QStringLiteral("a"), r.ana},
                                         {QStringLiteral("b"), r.alt},
                                         {QStringLiteral("t"), QString::fromUtf8(r.tur)}});
  Upgrade u(*db, *db);
  u.Ana_Alanlari_Guncelle();
  // Removing rows changes the user's data, so it must be reported. The expected text carries the
  // number of links removed, which is 2 here, those of payments 6 and 7.
  EXPECT_TRUE(u.warnings().contains(
      QStringLiteral("Hesap kapatma kayıtlarında başka bir ödemeye bağlı hareketi yeniden bağlayan 2 satır silindi.")))
      << u.warnings().join(QLatin1Char('\n')).toStdString();
  // The link written first, that of payment 5, is the one to stay.
  EXPECT_EQ(value(QStringLiteral("SELECT Ana_Islem_No FROM Hesap_Kapat_Tablo WHERE Ana_Skont_No = 10 AND "
                                 "Alt_Skont_No = 0 AND Karsi_Islem_Turu = 'Satış'"))
                .toInt(),
            5);
  // Six links minus the two repeats leaves four. Fewer would mean that the movements were compared
  // by less than their three columns.
  EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM Hesap_Kapat_Tablo")).toInt(), 4);
  // Payment 9 already holds this movement, so the same link for payment 12 must be refused by the
  // unique index the step created.
  try {
    db->exec(QString::fromLatin1(link), {{QStringLiteral("p"), 12},
                                         {QStringLiteral("a"), 11},
                                         {QStringLiteral("b"), 0},
                                         {QStringLiteral("t"), QStringLiteral("Satış")}});
    // This line is reached just when the database accepted the second link, so arriving here is
    // the failure.
    ADD_FAILURE() << "a movement was linked twice";
  } catch (const DatabaseError& e) {
    // The kind of error matters: a statement failing for another reason would also throw, but
    // would prove nothing about the index.
    EXPECT_TRUE(e.uniqueKeyViolated()) << e.message().toStdString();
  }
  Upgrade again(*db, *db);
  again.Ana_Alanlari_Guncelle();
  // The repeats are gone and the index exists, so no further statement may mention the link table.
  EXPECT_TRUE(again.executed().filter(QStringLiteral("Hesap_Kapat_Tablo")).isEmpty());
}
