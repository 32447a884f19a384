// The employee card and its records: a new card is active, every detail row
// takes the current employee's code (addresses and education start blank or
// zeroed), the details follow the employee, and the salary periods of an
// employee are kept apart (the employee saved first, an end before the
// start refused, no two periods sharing a day).
#include <gtest/gtest.h>

#include <QDate>
#include <QDateTime>

#include "data/Fields.h"
#include "fixtures/CompanyFixture.h"
#include "platform/Dataset.h"

namespace {

QDateTime day(int m, int d) { return QDateTime(QDate(2025, m, d), QTime(0, 0)); }
QDateTime today() { return QDateTime(QDate::currentDate(), QTime(0, 0)); }

struct Detail {
  Dataset TDataModule2::*dataset;
  const char* table;
  const char* key;
};

// The twelve records of an employee and the column holding his code.
const Detail kDetails[] = {
    {&TDataModule2::TableNufus, "Nufus", "Musteri_no"},
    {&TDataModule2::TableCocuk, "Cocuk", "Personel_No"},
    {&TDataModule2::TablePersonelSart, "Personel_Sart", "Personel_No"},
    {&TDataModule2::TablePersonelDil, "Dil", "Personel_No"},
    {&TDataModule2::TableReferans, "Referans", "Personel_No"},
    {&TDataModule2::TableKonut, "Konut", "Personel_No"},
    {&TDataModule2::TablePersonelAdres, "PersonelAdres", "Personel_No"},
    {&TDataModule2::TableEgitim, "Egitim", "Personel_No"},
    {&TDataModule2::TableGecDepartman, "Gec_Dep", "Personel_No"},
    {&TDataModule2::TableDeneyim, "Deneyim", "Personel_No"},
    {&TDataModule2::TableCocukAyrinti, "Cocuk_Ayrinti", "Personel_No"},
    {&TDataModule2::ADOQueryGecmis_Personel_Maas, "Gecmis_Personel_Maas", "Personel_Kodu"},
};

class Personel : public CompanyTest {
 protected:
  void SetUp() override {
    CompanyTest::SetUp();
    if (HasFatalFailure()) return;
    QStringList tables{"Eleman"};
    for (const Detail& d : kDetails) tables << QString::fromUtf8(d.table);
    fixtures::createTables(*db, tables);
    db->exec(L("UPDATE Sistem SET Islem_Kur = 'USD'"));
    createModules();
  }

  static Dataset& personel() { return DataModule2->TablePersonel; }
  static Dataset& maas() { return DataModule2->ADOQueryGecmis_Personel_Maas; }

  // A saved employee card, left current.
  static void addEmployee(const QString& kod) {
    Dataset& p = personel();
    if (!p.active()) p.open();
    p.append();
    p.field(L("Eleman_Kodu")).setValue(kod);
    p.field(L("Eleman_Adi")).setValue(QString(L("Ad ") + kod));
    p.post();
    ASSERT_TRUE(p.locate(L("Eleman_Kodu"), kod));
  }

  void storePeriod(const QString& kod, const QDateTime& bas, const QDateTime& bit) {
    db->exec(L("INSERT INTO Gecmis_Personel_Maas (Personel_Kodu, Bas_Tarih, Bit_Tarih, Maas, Maas_Kur) "
               "VALUES (:k, :b, :e, 1000, 'TL')"),
             {{L("k"), kod}, {L("b"), bas}, {L("e"), bit}});
  }

  // Saves a new period of the current employee: "ok" or the refusal's text.
  static QString savePeriod(const QDateTime& bas, const QDateTime& bit) {
    Dataset& m = maas();
    if (!m.active()) m.open();
    m.append();
    m.field(L("Bas_Tarih")).setValue(bas);
    m.field(L("Bit_Tarih")).setValue(bit);
    m.field(L("Maas")).setValue(2500);
    try {
      m.post();
      return L("ok");
    } catch (const UserError& e) {
      EXPECT_EQ(e.caption(), L("Arşiv Maaş"));
      EXPECT_EQ(m.state(), DatasetState::Insert) << "a refused period stays for correction";
      m.cancel();
      return e.message();
    }
  }

  // A row of a detail table for the employee, its other required columns
  // empty or 0.
  void insertRow(const QString& table, const QString& key, const QString& kod) {
    QStringList columns{key}, values{L(":k")};
    for (const ColumnInfo& c : db->columns(table)) {
      if (c.nullable || c.identity || c.name.compare(key, Qt::CaseInsensitive) == 0) continue;
      columns << c.name;
      values << (c.type == FieldType::String || c.type == FieldType::Memo ? L("''") : L("0"));
    }
    db->exec(L("INSERT INTO %1 (%2) VALUES (%3)").arg(table, columns.join(L(",")), values.join(L(","))),
             {{L("k"), kod}});
  }

  bool onePerEmployee(const Detail& d) { return db->primaryKey(L(d.table)).contains(L(d.key), Qt::CaseInsensitive); }

  int periods(const QString& kod) {
    return db->scalar(L("SELECT COUNT(*) FROM Gecmis_Personel_Maas WHERE Personel_Kodu=:k"), {{L("k"), kod}}).toInt();
  }
};
BALMO_ON_BOTH_ENGINES(Personel);

const QString kOverlap = L("Maaş Dönemlerinizi Kontrol Ediniz...!");
const QString kReversed = L("Başlangıç Tarihi Bitiş Tarihinden Daha Önce Olmalıdır...!");

}  // namespace

TEST_P(Personel, ANewCardIsActiveAndEveryDetailRowTakesItsCode) {
  personel().open();
  personel().append();
  EXPECT_EQ(textOf(personel(), L("Aktif")), L("True"));
  personel().cancel();
  addEmployee(L("P1"));

  for (const Detail& d : kDetails) {
    SCOPED_TRACE(d.table);
    Dataset& ds = DataModule2->*d.dataset;
    ds.open();
    ds.append();
    EXPECT_EQ(textOf(ds, L(d.key)), L("P1"));
    ds.cancel();
  }
  // The code is what the saved row holds.
  Dataset& deneyim = DataModule2->TableDeneyim;
  deneyim.append();
  deneyim.post();
  EXPECT_EQ(db->scalar(L("SELECT COUNT(*) FROM Deneyim WHERE Personel_No='P1'")).toInt(), 1);
}

TEST_P(Personel, AnAddressRowStartsBlankAndAnEducationRowTodayAndZero) {
  addEmployee(L("P1"));
  Dataset& adres = DataModule2->TablePersonelAdres;
  adres.open();
  adres.append();
  for (const char* column :
       {"Adres_Bilgisi", "Adres1", "Adres2", "Semt", "Posta_Kod", "Ilce", "Il", "Telefon1", "Telefon2", "EMail"}) {
    EXPECT_FALSE(adres.field(L(column)).isNull()) << column;
    EXPECT_EQ(textOf(adres, L(column)), QString()) << column;
  }
  EXPECT_TRUE(adres.field(L("Kayit_no")).isNull()) << "the counter is the engine's";
  // The blank texts satisfy the table's "not null" columns.
  adres.post();
  EXPECT_FALSE(adres.field(L("Kayit_no")).isNull());

  // Number columns a company added to its education table start at 0.
  db->exec(L("ALTER TABLE Egitim ADD COLUMN Ortalama float"));
  db->exec(L("ALTER TABLE Egitim ADD COLUMN Mezuniyet_Yili int"));
  DataModule1->ADOZNT.forgetCatalogue();
  Dataset& egitim = DataModule2->TableEgitim;
  egitim.open();
  egitim.append();
  EXPECT_FALSE(egitim.field(L("Ortalama")).isNull());
  EXPECT_EQ(egitim.field(L("Ortalama")).asFloat(), 0);
  EXPECT_FALSE(egitim.field(L("Mezuniyet_Yili")).isNull());
  EXPECT_EQ(egitim.field(L("Mezuniyet_Yili")).asInteger(), 0);
  EXPECT_EQ(egitim.field(L("Bas_Tar")).asDateTime(), today());
  EXPECT_EQ(egitim.field(L("Bit_Tar")).asDateTime(), today());
  for (const char* column : {"Okul_Adi", "Fakulte", "Bolum", "Tez", "Derecesi", "Yabanci_Dil", "Ozel_No"}) {
    EXPECT_FALSE(egitim.field(L(column)).isNull()) << column;
    EXPECT_EQ(textOf(egitim, L(column)), QString()) << column;
  }
  EXPECT_TRUE(egitim.field(L("Kayit_no")).isNull());
  EXPECT_EQ(textOf(egitim, L("Personel_No")), L("P1")) << "the code comes after the blanks";
  egitim.post();
}

TEST_P(Personel, TheDetailsFollowTheCurrentEmployee) {
  for (const Detail& d : kDetails) {
    insertRow(L(d.table), L(d.key), L("P1"));
    insertRow(L(d.table), L(d.key), L("P2"));
    // Identity, housing and children's summary hold one row per employee.
    if (!onePerEmployee(d)) insertRow(L(d.table), L(d.key), L("P2"));
  }
  addEmployee(L("P1"));
  addEmployee(L("P2"));
  for (const Detail& d : kDetails) (DataModule2->*d.dataset).open();

  for (const QString& kod : {L("P1"), L("P2"), L("P1")}) {
    ASSERT_TRUE(personel().locate(L("Eleman_Kodu"), kod));
    for (const Detail& d : kDetails) {
      SCOPED_TRACE(std::string(d.table) + " for " + kod.toStdString());
      Dataset& ds = DataModule2->*d.dataset;
      const int expected = kod == L("P1") || onePerEmployee(d) ? 1 : 2;
      EXPECT_EQ(ds.recordCount(), expected);
      for (ds.first(); !ds.eof(); ds.next()) EXPECT_EQ(textOf(ds, L(d.key)), kod);
    }
  }
}

TEST_P(Personel, ANewSalaryRowStartsWithTodayAndTheWorkingCurrency) {
  addEmployee(L("P1"));
  maas().open();
  maas().append();
  EXPECT_EQ(textOf(maas(), L("Personel_Kodu")), L("P1"));
  EXPECT_EQ(textOf(maas(), L("Maas_Kur")), L("USD"));
  EXPECT_EQ(maas().field(L("Bit_Tarih")).asDateTime(), today());
  EXPECT_TRUE(maas().field(L("Bas_Tarih")).isNull());
}

// A period runs from its start day to its end day, both included: any
// stored period of the employee sharing a day with the new one refuses it,
// whichever lies inside the other or reaches over which end; periods that
// only follow one another are accepted.
TEST_P(Personel, SalaryPeriodsAreKeptApart) {
  // Every case against the one stored period 1 January to 31 March.
  const struct {
    const char* name;
    QDateTime bas, bit;
    QString outcome;
  } cases[] = {
      {"before", QDateTime(QDate(2024, 10, 1), QTime(0, 0)), QDateTime(QDate(2024, 12, 31), QTime(0, 0)), L("ok")},
      {"after", day(4, 1), day(6, 30), L("ok")},
      {"inside", day(2, 1), day(2, 28), kOverlap},
      {"one day inside", day(2, 10), day(2, 10), kOverlap},
      {"containing", QDateTime(QDate(2024, 12, 1), QTime(0, 0)), day(5, 31), kOverlap},
      {"identical", day(1, 1), day(3, 31), kOverlap},
      {"over the start", QDateTime(QDate(2024, 12, 1), QTime(0, 0)), day(1, 15), kOverlap},
      {"over the end", day(3, 15), day(6, 30), kOverlap},
      {"touching the start", QDateTime(QDate(2024, 12, 1), QTime(0, 0)), day(1, 1), kOverlap},
      {"touching the end", day(3, 31), day(6, 30), kOverlap},
      {"its last day", day(3, 31), day(3, 31), kOverlap},
      {"reversed", day(6, 30), day(4, 1), kReversed},
  };
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const QString kod = QStringLiteral("E%1").arg(++n);
    storePeriod(kod, day(1, 1), day(3, 31));
    addEmployee(kod);
    EXPECT_EQ(savePeriod(c.bas, c.bit), c.outcome);
    EXPECT_EQ(periods(kod), c.outcome == L("ok") ? 2 : 1);
  }

  // Another employee's periods do not count.
  storePeriod(L("X1"), day(1, 1), day(3, 31));
  addEmployee(L("Y1"));
  EXPECT_EQ(savePeriod(day(2, 1), day(2, 28)), L("ok"));
}

TEST_P(Personel, AChangedPeriodPassesAgainstItsOwnStoredVersion) {
  addEmployee(L("P1"));
  storePeriod(L("P1"), day(1, 1), day(3, 31));
  storePeriod(L("P1"), day(4, 1), day(6, 30));
  maas().open();
  ASSERT_TRUE(maas().locate(L("Bas_Tarih"), day(1, 1)));
  // A later start lies inside its own stored version: one match, accepted.
  maas().edit();
  maas().field(L("Bas_Tarih")).setValue(day(1, 15));
  maas().post();
  // Moved on into the second period: its new start lies inside its own
  // stored version, its end inside the second period: refused.
  maas().edit();
  maas().field(L("Bas_Tarih")).setValue(day(2, 1));
  maas().field(L("Bit_Tarih")).setValue(day(4, 15));
  EXPECT_THROW(maas().post(), UserError);
  maas().cancel();
  // Stretched over the whole second period: refused, though neither of its
  // ends lies inside it.
  ASSERT_TRUE(maas().locate(L("Bas_Tarih"), day(1, 15)));
  maas().edit();
  maas().field(L("Bit_Tarih")).setValue(day(7, 31));
  EXPECT_THROW(maas().post(), UserError);
  maas().cancel();
  EXPECT_EQ(db->scalar(L("SELECT COUNT(*) FROM Gecmis_Personel_Maas WHERE Bas_Tarih = :b AND Bit_Tarih = :e"),
                       {{L("b"), day(1, 15)}, {L("e"), day(3, 31)}})
                .toInt(),
            1);
}

TEST_P(Personel, AfterASaveTheHistoryStandsOnTheSavedRow) {
  addEmployee(L("P1"));
  storePeriod(L("P1"), day(1, 1), day(1, 31));
  storePeriod(L("P1"), day(6, 1), day(6, 30));
  ASSERT_EQ(savePeriod(day(3, 1), day(3, 31)), L("ok"));
  EXPECT_EQ(maas().state(), DatasetState::Browse);
  EXPECT_EQ(maas().recordCount(), 3);
  EXPECT_EQ(maas().recNo(), 2) << "ordered by the start";
  EXPECT_EQ(maas().field(L("Bas_Tarih")).asDateTime(), day(3, 1));
  EXPECT_EQ(maas().field(L("Kayit_no")).asInteger(),
            db->scalar(L("SELECT Kayit_no FROM Gecmis_Personel_Maas WHERE Maas=2500")).toLongLong());
}

TEST_P(Personel, TheEmployeeIsSavedBeforeItsSalaryChanges) {
  addEmployee(L("P1"));
  storePeriod(L("P1"), day(1, 1), day(1, 31));
  maas().open();

  // A new row, and an edit, each save the employee's pending change first.
  personel().edit();
  personel().field(L("Eleman_Adi")).setValue(L("Yeni Ad"));
  maas().append();
  EXPECT_EQ(personel().state(), DatasetState::Browse);
  EXPECT_EQ(db->scalar(L("SELECT Eleman_Adi FROM Eleman WHERE Eleman_Kodu='P1'")).toString(), L("Yeni Ad"));
  maas().cancel();

  // The card's save reads the history again; the edit stays on its row.
  storePeriod(L("P1"), day(3, 1), day(3, 31));
  maas().close();
  maas().open();
  personel().edit();
  personel().field(L("Eleman_Soyadi")).setValue(L("Soyad"));
  maas().last();
  maas().edit();
  EXPECT_EQ(maas().field(L("Bas_Tarih")).asDateTime(), day(3, 1));
  EXPECT_EQ(personel().state(), DatasetState::Browse);
  EXPECT_EQ(db->scalar(L("SELECT Eleman_Soyadi FROM Eleman WHERE Eleman_Kodu='P1'")).toString(), L("Soyad"));
  maas().cancel();

  // A refused employee save stops the salary operation with its own reason.
  personel().beforePost = [](Dataset&) { throw UserError(L("Eleman reddedildi"), L("Eleman")); };
  personel().edit();
  personel().field(L("Eleman_Adi")).setValue(L("Başka"));
  try {
    maas().append();
    ADD_FAILURE() << "the salary row was begun";
  } catch (const UserError& e) {
    EXPECT_EQ(e.message(), L("Eleman reddedildi"));
  }
  EXPECT_EQ(maas().state(), DatasetState::Browse);
  EXPECT_EQ(personel().state(), DatasetState::Edit);
  personel().beforePost = nullptr;
  personel().cancel();
}
