// The data modules: creation on the workstation's first company, the
// settings events, the company-list mirror, the operation log, currency
// conversion, the small lookups that stand on the modules, and a program
// that never closes them.
#include <gtest/gtest.h>

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSettings>
#include <limits>

#include "data/Donusum.h"
#include "data/Globals.h"
#include "data/Log_Yaz.h"
#include "fixtures/CompanyFixture.h"
#include "platform/Dataset.h"
#include "platform/Dialogs.h"
#include "shell/AnaForm.h"

namespace {

class DataModules : public CompanyTest {};

TEST_P(DataModules, OpenOnTheWorkstationsFirstCompany) {
  // A second company does not change which one the modules start on.
  addWorkstationCompany(QStringLiteral("İKİNCİ FİRMA"), QStringLiteral("sqlite:/yok/ikinci.db"),
                        QStringLiteral("sqlite:/yok/ikinci_rapor.db"));
  createModules();
  EXPECT_EQ(DataModule1->ADOZNT.connectionString(), companyString);
  EXPECT_EQ(DataModule1->ADOZNTRapor.connectionString(), reportString);
  EXPECT_EQ(DataModule1->ADOZNT.commandTimeout(), 3000);
  EXPECT_EQ(DataModule1->ADOZNTRapor.commandTimeout(), 3000);

  // Opened at creation: the company list, the settings and what they reopen.
  EXPECT_TRUE(DataModule1->ADOQuerySirket_Listesi.active());
  EXPECT_EQ(DataModule1->ADOQuerySirket_Listesi.field(QStringLiteral("Unvani")).asString(),
            QStringLiteral("TEST FİRMA"));
  for (Dataset* d : {&DataModule2->TableSistem, &DataModule1->TableBaslangic, &DataModule1->ADOQueryHizli_Satis,
                     &DataModule1->ADOQueryAna_Sistem2})
    EXPECT_TRUE(d->active()) << d->name.toStdString();
  // Nothing else.
  int open = 0;
  for (const auto& module : {DataModule1->datasets(), DataModule2->datasets(), DataModule4->datasets()})
    for (Dataset* d : module) open += d->active() ? 1 : 0;
  EXPECT_TRUE(DataModule1->TableSirket.active());
  EXPECT_EQ(open, 6);  // the four above, the company list and the workstation's companies

  EXPECT_EQ(DataModule1->TableAktifCari.name, QStringLiteral("TableAktifCari"));
  EXPECT_EQ(DataModule1->TableAktifCari.sql(), QStringLiteral("Select * From Cari LIMIT 1"));
  EXPECT_EQ(DataModule1->ADOQueryTaksitDokum.connection(), &DataModule1->ADOZNTRapor);
  EXPECT_EQ(DataModule2->ADOQuerySil.connection(), nullptr);
  EXPECT_EQ(DataModule4->ADOQueryOnay_Islem.connection(), &DataModule1->ADOZNT);
}

TEST_P(DataModules, ReopeningTheSettingsRereadsCountersSwitchesAndSecondSettings) {
  createModules();
  db->exec(QStringLiteral("UPDATE Hizli_Satis SET F_T_S = 'True'"));
  db->exec(QStringLiteral("UPDATE Baslangic SET Fatura_Baslangic = 42"));
  db->exec(QStringLiteral("UPDATE Ana_Sistem2 SET Siparislenen_Prof = 'P'"));
  DataModule2->TableSistem.close();
  DataModule2->TableSistem.open();
  EXPECT_EQ(DataModule1->ADOQueryHizli_Satis.field(QStringLiteral("F_T_S")).asString(), QStringLiteral("True"));
  EXPECT_EQ(DataModule1->TableBaslangic.field(QStringLiteral("Fatura_Baslangic")).asInteger(), 42);
  EXPECT_EQ(DataModule1->ADOQueryAna_Sistem2.field(QStringLiteral("Siparislenen_Prof")).asString(),
            QStringLiteral("P"));
}

TEST_P(DataModules, InstalmentsOnProductsIncludeTheDownPayment) {
  createModules();
  struct Case {
    const char* taksit;
    const char* pesinat;
    const char* stored;
  } cases[] = {{"True", "False", "True"}, {"False", "False", "False"}, {"False", "True", "True"}};
  Dataset& s = DataModule2->TableSistem;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.taksit);
    s.edit();
    s.field(QStringLiteral("Urunlere_Taksit")).setValue(QString::fromLatin1(c.taksit));
    s.field(QStringLiteral("Pesinat__Dahil")).setValue(QString::fromLatin1(c.pesinat));
    s.post();
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT Pesinat__Dahil FROM Sistem")).toString(),
              QString::fromLatin1(c.stored));
  }
}

TEST_P(DataModules, BarcodePartsTakeNineCharactersAtMost) {
  createModules();
  struct Case {
    const char* field;
    int value;
    int kept;
    bool warned;
  } cases[] = {
      // group, brand, model start at 0, 3, 2
      {"B_Stk_Grp", 5, 0, true},                              // 5 + 3 + 2 = 10: back to 0
      {"B_Stk_Grp", 4, 4, false},                             // 4 + 3 + 2 = 9
      {"B_Stk_Mrk", 4, 0, true},                              // 4 + 4 + 2
      {"B_Stk_Mrk", 3, 3, false}, {"B_Stk_Mdl", 3, 0, true},  // 4 + 3 + 3
      {"B_Stk_Mdl", 2, 2, false},
  };
  Dataset& s = DataModule2->TableSistem;
  s.edit();
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.field) + " " + std::to_string(c.value));
    dialogs::Script script;
    Field& f = s.field(QString::fromLatin1(c.field));
    f.setValue(c.value);
    EXPECT_EQ(f.asInteger(), c.kept);
    ASSERT_EQ(script.shown().size(), c.warned ? 1 : 0);
    if (c.warned) {
      EXPECT_EQ(script.shown().at(0).kind, dialogs::Kind::Warning);
      EXPECT_EQ(script.shown().at(0).text,
                QStringLiteral("Barkod Değerler Alanlarının Toplamı 9 Karakteri Geçemez...!"));
      EXPECT_EQ(script.shown().at(0).caption, QStringLiteral("Barkod Değerleri"));
    }
  }
  s.post();
  EXPECT_EQ(db->scalar(QStringLiteral("SELECT B_Stk_Grp + B_Stk_Mrk + B_Stk_Mdl FROM Sistem")).toInt(), 9);
}

TEST_P(DataModules, NegativeProfileOfSecondSettingsIsNeverNull) {
  createModules();
  Dataset& a = DataModule1->ADOQueryAna_Sistem2;
  a.edit();
  a.field(QStringLiteral("Olumsuz_Prof")).clear();
  a.post();
  EXPECT_EQ(db->scalar(QStringLiteral("SELECT Olumsuz_Prof FROM Ana_Sistem2")).toString(), QStringLiteral("0"));
  a.edit();
  a.field(QStringLiteral("Olumsuz_Prof")).setValue(QString(""));
  a.post();
  const QVariant stored = db->scalar(QStringLiteral("SELECT Olumsuz_Prof FROM Ana_Sistem2"));
  EXPECT_FALSE(stored.isNull());
  EXPECT_EQ(stored.toString(), QString());
}

TEST_P(DataModules, CompanyListRowsAreMirroredIntoTheWorkstation) {
  createModules();
  Connection& store = workstation::localStore();
  Dataset& list = DataModule1->ADOQuerySirket_Listesi;
  list.append();
  list.field(QStringLiteral("DataBaseX")).setValue(QStringLiteral("Yeni"));
  list.field(QStringLiteral("Unvani")).setValue(QStringLiteral("YENİ FİRMA"));
  list.field(QStringLiteral("Vergi_No")).setValue(QStringLiteral("1234567890"));
  list.field(QStringLiteral("Data_Yol")).setValue(companyString);
  list.post();
  const QString count = QStringLiteral("SELECT COUNT(*) FROM Sirket WHERE Unvani = 'YENİ FİRMA'");
  EXPECT_EQ(store.scalar(count).toInt(), 1);
  EXPECT_EQ(store.scalar(QStringLiteral("SELECT Database || '/' || Vergi_No FROM Sirket WHERE Unvani = 'YENİ FİRMA'"))
                .toString(),
            QStringLiteral("Yeni/1234567890"));
  EXPECT_EQ(
      store.scalar(QStringLiteral("SELECT COALESCE(Data_Yol, '') FROM Sirket WHERE Unvani = 'YENİ FİRMA'")).toString(),
      QString());

  list.edit();
  list.field(QStringLiteral("Vergi_No")).setValue(QStringLiteral("999"));
  list.post();
  EXPECT_EQ(store.scalar(count).toInt(), 1);
  EXPECT_EQ(store.scalar(QStringLiteral("SELECT Vergi_No FROM Sirket WHERE Unvani = 'YENİ FİRMA'")).toString(),
            QStringLiteral("999"));
  EXPECT_EQ(DataModule1->TableSirket.recordCount(), 2);
}

TEST_P(DataModules, LogRowsCarryDateTimeAndStaffCode) {
  createModules();
  const QDateTime before = QDateTime::currentDateTime().addSecs(-1);
  Aktif_Personel_Kodu = QStringLiteral("P01");
  TFormAnaForm::Log_Yaz(QStringLiteral("Stok Etkile"), QStringLiteral("A1"), QStringLiteral("Fatura 12"), 5,
                        QStringLiteral("Adet"), 20);
  TFormAnaForm::Log_Yaz(QStringLiteral("Stok Etkile"), QStringLiteral("A1"), QStringLiteral("Fatura 12"), 5,
                        QStringLiteral("Adet"), 20);
  Aktif_Personel_Kodu.clear();
  TFormAnaForm::Log_Yaz(QStringLiteral("Sistem"), QStringLiteral("FormAnaForm"), QStringLiteral("Programa Giriş"));
  const QDateTime after = QDateTime::currentDateTime().addSecs(1);

  Dataset rows(db.get(), QStringLiteral("SELECT * FROM Logfile ORDER BY Kayit_no"));
  rows.open();
  ASSERT_EQ(rows.recordCount(), 3);
  QVector<qint64> keys;
  for (rows.first(); !rows.eof(); rows.next()) {
    SCOPED_TRACE(rows.recNo());
    keys << rows.field(QStringLiteral("Kayit_no")).asInteger();
    const QDateTime tarih = rows.field(QStringLiteral("Tarih")).asDateTime();
    const QDateTime saat = rows.field(QStringLiteral("Saat")).asDateTime();
    EXPECT_EQ(tarih.time(), QTime(0, 0));
    EXPECT_EQ(saat.date(), QDate(1899, 12, 30));
    const QDateTime written(tarih.date(), saat.time());
    EXPECT_GE(written, before);
    EXPECT_LE(written, after);
  }
  EXPECT_EQ(keys.size(), 3);
  EXPECT_NE(keys.at(0), keys.at(1));
  rows.first();
  EXPECT_EQ(rows.field(QStringLiteral("Personel")).asString(), QStringLiteral("P01"));
  EXPECT_EQ(rows.field(QStringLiteral("Odeme")).asString(), QStringLiteral("Stok Etkile"));
  EXPECT_EQ(rows.field(QStringLiteral("Islem_T")).asString(), QStringLiteral("A1"));
  EXPECT_EQ(rows.field(QStringLiteral("Islem")).asString(), QStringLiteral("Fatura 12"));
  EXPECT_EQ(rows.field(QStringLiteral("Miktar")).asFloat(), 5);
  EXPECT_EQ(rows.field(QStringLiteral("Birim_T")).asString(), QStringLiteral("Adet"));
  EXPECT_EQ(rows.field(QStringLiteral("Kalan_Miktar")).asFloat(), 20);
  rows.last();
  EXPECT_EQ(rows.field(QStringLiteral("Personel")).asString(), QString());
  EXPECT_EQ(rows.field(QStringLiteral("Islem")).asString(), QStringLiteral("Programa Giriş"));

  // A missing log table raises to the caller.
  db->exec(QStringLiteral("DROP TABLE Logfile"));
  DataModule1->ADOZNT.forgetCatalogue();
  EXPECT_THROW(TFormAnaForm::Log_Yaz(QStringLiteral("Sistem"), {}, QStringLiteral("x")), DatabaseError);
  EXPECT_EQ(DataModule1->TableLogFile.state(), DatasetState::Inactive);
}

// The log rows of a transaction reach the table at its commit, in the order
// they were written and with the values a row written outside any
// transaction gets at once; a rollback, whole or to a savepoint, drops them;
// the transaction itself reads them back; a value the row cannot keep is
// refused at the call, as the row's save always refused it.
TEST_P(DataModules, LogRowsOfATransactionAreWrittenAtItsCommit) {
  createModules();
  Connection& company = DataModule1->ADOZNT;
  Aktif_Personel_Kodu = QStringLiteral("P01");
  struct Row {
    QString odeme, islemT, islem;
    double miktar;
    QString birimT;
    double kalan;
    const char* stored;  // Odeme|Islem_T|Islem|Miktar|Birim_T|Kalan_Miktar|Personel, "-" for NULL
  };
  const QString longIslem = QString(300, QLatin1Char('x'));
  const QString longOdeme = QString(60, QChar(0x00D6));  // Ö
  const Row rows[] = {
      {L("Stok Etkile"), L("A1"), L("Fatura 12"), 5, L("Adet"), 20, "Stok Etkile|A1|Fatura 12|5|Adet|20|P01"},
      {L(""), L(""), L("boş"), 1.25, {}, -2, "||boş|1.25|-|-2|P01"},  // an empty text, no unit
      {longOdeme, L("Ş"), longIslem, 0, L("Kg"), 0, nullptr},         // cut to 50 and 255 characters
  };
  const QString cut = QString(50, QChar(0x00D6)) + L("|Ş|") + QString(255, QLatin1Char('x')) + L("|0|Kg|0|P01");
  const auto expected = [&](const Row& r) { return r.stored ? L(r.stored) : cut; };
  const auto write = [](const Row& r) { Log_Yaz(r.odeme, r.islemT, r.islem, r.miktar, r.birimT, r.kalan); };
  // What another workstation sees, in the order of the row numbers.
  const auto logged = [&] {
    Dataset log(db.get(), L("SELECT Odeme, Islem_T, Islem, Miktar, Birim_T, Kalan_Miktar, Personel FROM Logfile "
                            "ORDER BY Kayit_no"));
    log.open();
    QStringList out;
    for (log.first(); !log.eof(); log.next()) {
      QStringList values;
      for (const char* c : {"Odeme", "Islem_T", "Islem", "Miktar", "Birim_T", "Kalan_Miktar", "Personel"}) {
        const Field& f = log.field(L(c));
        values << (f.isNull()                         ? L("-")
                   : f.dataType() == FieldType::Float ? QString::number(f.asFloat())
                                                      : f.asString());
      }
      out << values.join(QLatin1Char('|'));
    }
    return out;
  };

  // Outside a transaction each row is there at once.
  QStringList want;
  for (const Row& r : rows) {
    write(r);
    want << expected(r);
    EXPECT_EQ(logged(), want);
  }

  // Within one, at its commit: the same values, in order, also of rows
  // written after the transaction read the log (and so wrote what it held).
  {
    Transaction t(company);
    write(rows[0]);
    {
      Transaction inner(company);
      write(rows[1]);
      inner.commit();
    }
    EXPECT_EQ(logged(), want);
    EXPECT_EQ(company.scalar(L("SELECT COUNT(*) FROM Logfile")).toInt(), 5);
    EXPECT_EQ(logged(), want);
    write(rows[2]);
    write(rows[0]);
    EXPECT_EQ(logged(), want);
    t.commit();
  }
  for (int i : {0, 1, 2, 0}) want << expected(rows[i]);
  EXPECT_EQ(logged(), want);

  // A rollback leaves none; a savepoint taken back only its own.
  {
    Transaction t(company);
    write(rows[1]);
    write(rows[2]);
  }
  EXPECT_EQ(logged(), want);
  {
    Transaction t(company);
    write(rows[1]);
    {
      Savepoint sp(company);
      write(rows[2]);
      sp.rollback();
    }
    write(rows[0]);
    t.commit();
  }
  for (int i : {1, 0}) want << expected(rows[i]);
  EXPECT_EQ(logged(), want);

  // Refused at the call, and the operation with it.
  const struct {
    double miktar;
    QString staff;
    QString message;
  } refusals[] = {
      {std::numeric_limits<double>::quiet_NaN(), L("P01"), oddValueRefused(L("Miktar"), OddValue::Number).message()},
      {1, QString(26, QLatin1Char('P')), textTooLong(L("Personel"), 25).message()},
  };
  for (const auto& refusal : refusals) {
    Aktif_Personel_Kodu = refusal.staff;
    try {
      Transaction t(company);
      write(rows[0]);
      Log_Yaz(L("Stok Etkile"), L("A1"), L("Fatura 12"), refusal.miktar);
      t.commit();
      ADD_FAILURE() << "accepted";
    } catch (const UserError& e) {
      EXPECT_EQ(e.message(), refusal.message);
    }
    EXPECT_EQ(logged(), want);
  }
  Aktif_Personel_Kodu.clear();
}

TEST_P(DataModules, CurrencyConversionReportsAMissingRate) {
  createModules();
  const QDate today = QDate::currentDate();
  const QDate yesterday = today.addDays(-1);
  db->exec(QStringLiteral("INSERT INTO Para (Kisaltma, Kur) VALUES ('TL', 1), ('USD', 30), ('EUR', 0)"));
  const struct {
    const char* code;
    double rate;
    QDate day;
  } history[] = {{"USD", 27, yesterday}, {"USD", 28, yesterday}, {"EUR", 35, yesterday.addDays(-1)}};
  for (const auto& r : history)
    db->exec(QStringLiteral("INSERT INTO GecmisPara (Kisaltma, Kur, Tarih) VALUES (:k, :r, :t)"),
             {{QStringLiteral("k"), QString::fromLatin1(r.code)},
              {QStringLiteral("r"), r.rate},
              {QStringLiteral("t"), QDateTime(r.day, QTime(0, 0))}});
  struct Case {
    const char* c1;
    const char* c2;
    double amount;
    QDate date;
    double result;
    const char* missing;
  } cases[] = {
      {"GBP", "GBP", 10, {}, 10, ""},     // same code: no rate needed
      {"TL", "USD", 10, {}, 300, ""},     // current rates
      {"TL", "USD", 10, today, 300, ""},  // today: current rates
      {"USD", "TL", 300, {}, 10, ""},
      {"TL", "USD", 10, yesterday, 280, ""},  // that day's last rate; TL has none that day
      {"USD", "TL", 280, yesterday, 10, ""},
      {"TL", "GBP", 10, {}, 10, "GBP"},  // unknown: the amount stays as it was
      {"GBP", "TL", 10, yesterday, 10, "GBP"},
      {"TL", "EUR", 10, {}, 10, "EUR"},         // a zero rate
      {"TL", "EUR", 10, yesterday, 10, "EUR"},  // no row that day, zero today
      {"TL", "EUR", 10, yesterday.addDays(-1), 350, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.c1) + "/" + c.c2 + " " + c.date.toString().toStdString());
    const RateConversion r =
        DataModule2->Doviz_Cevir(QString::fromLatin1(c.c1), QString::fromLatin1(c.c2), c.amount, c.date);
    EXPECT_DOUBLE_EQ(r.amount, c.result);
    EXPECT_EQ(r.missingCurrency, QString::fromLatin1(c.missing));
    EXPECT_EQ(r.ok(), *c.missing == 0);
    if (!r.ok()) {
      EXPECT_EQ(r.date, c.date == today ? QDate() : c.date);
    }
  }
}

TEST_P(DataModules, GroupDiscountAndDatabaseName) {
  createModules();
  db->exec(QStringLiteral("INSERT INTO Grup_Indirim (Cari_Kod, Grup_Kodu) VALUES ('120.01', 'KIRTASİYE')"));
  EXPECT_EQ(Grup_Indirim_Var(QStringLiteral("120.01"), QStringLiteral("KIRTASİYE")), 1);
  EXPECT_EQ(Grup_Indirim_Var(QStringLiteral("120.01"), QStringLiteral("GIDA")), 0);
  EXPECT_EQ(Grup_Indirim_Var(QStringLiteral("120.01' or '1'='1"), QStringLiteral("GIDA")), 0);

  const ConnectionString cs = ConnectionString::parse(companyString);
  EXPECT_EQ(Veritabani_Adi(), GetParam() == Engine::SQLite ? QStringLiteral("Sirket") : cs.database);
}

// Lists kept in another order than their key stay on the row just saved,
// read again from the database.
TEST_P(DataModules, SpecialCodesAndAddressKindsStayOnTheSavedRow) {
  fixtures::createTables(*db, {"Ozel_Kod", "Adres_Tip"});
  db->exec(QStringLiteral("INSERT INTO Ozel_Kod (Ozel_Kod, Tip) VALUES ('B', 'Cari'), ('D', 'Cari')"));
  db->exec(QStringLiteral("INSERT INTO Adres_Tip (Adres_Tip) VALUES ('İş')"));
  createModules();

  Dataset& kod = DataModule1->TableOzel_Kod;
  kod.open();
  kod.append();
  kod.field(QStringLiteral("Ozel_Kod")).setValue(QStringLiteral("C"));
  // Written meanwhile by another workstation: the saved list shows it too.
  db->exec(QStringLiteral("INSERT INTO Ozel_Kod (Ozel_Kod, Tip) VALUES ('A', 'Stok')"));
  kod.post();
  EXPECT_EQ(kod.recordCount(), 4);
  EXPECT_EQ(kod.field(QStringLiteral("Ozel_Kod")).asString(), QStringLiteral("C"));
  EXPECT_EQ(kod.recNo(), 3);  // A, B, C, D

  Dataset& tip = DataModule1->TableAdresTip;
  tip.open();
  tip.append();
  tip.field(QStringLiteral("Adres_Tip")).setValue(QStringLiteral("Ev"));
  tip.post();
  EXPECT_EQ(tip.recordCount(), 2);
  EXPECT_EQ(tip.field(QStringLiteral("Adres_Tip")).asString(), QStringLiteral("Ev"));
  EXPECT_EQ(tip.field(QStringLiteral("Kayit_no")).asInteger(),
            db->scalar(QStringLiteral("SELECT Kayit_no FROM Adres_Tip WHERE Adres_Tip = 'Ev'")).toInt());
}

TEST_P(DataModules, StolenGoodsTakeTheChosenBrand) {
  fixtures::createTables(*db, {"Calinti"});
  createModules();
  Calinti_Mal_Model = QStringLiteral("ARÇELİK");
  Dataset& c = DataModule1->TableCalinti_Mal;
  c.open();
  c.append();
  EXPECT_EQ(c.field(QStringLiteral("Model")).asString(), QStringLiteral("ARÇELİK"));
  c.field(QStringLiteral("Seri_no")).setValue(QStringLiteral("SN-1"));
  c.post();
  Calinti_Mal_Model.clear();
  EXPECT_EQ(db->scalar(QStringLiteral("SELECT Model FROM Calinti WHERE Seri_no = 'SN-1'")).toString(),
            QStringLiteral("ARÇELİK"));
}

TEST_P(DataModules, CountersAreReadAgainAfterASave) {
  createModules();
  Dataset& b = DataModule1->TableBaslangic;
  b.edit();
  b.field(QStringLiteral("Fatura_Baslangic")).setValue(5);
  // Drawn by another workstation while this one edits.
  db->exec(QStringLiteral("UPDATE Baslangic SET Stok = 77"));
  b.post();
  EXPECT_EQ(b.field(QStringLiteral("Stok")).asInteger(), 77);
  EXPECT_EQ(b.field(QStringLiteral("Fatura_Baslangic")).asInteger(), 5);
}

TEST_P(DataModules, ARateRuleThatCannotBeSavedSaysSo) {
  fixtures::createTables(*db, {"Doviz_Indir"});
  createModules();
  Dataset& d = DataModule1->TableDoviz_Indir;
  d.open();
  d.append();
  d.field(QStringLiteral("Doviz_Turu")).setValue(QStringLiteral("USD"));
  db->exec(QStringLiteral("ALTER TABLE Doviz_Indir RENAME TO Doviz_Indir_Yok"));
  dialogs::Script script;
  EXPECT_THROW(d.post(), DatabaseError);
  ASSERT_EQ(script.shown().size(), 1);
  EXPECT_EQ(script.shown().at(0).kind, dialogs::Kind::Error);
  EXPECT_EQ(script.shown().at(0).text, QStringLiteral("Lütfen Girilen Değerleri Kontrol Ediniz...!"));
  EXPECT_EQ(script.shown().at(0).caption, QStringLiteral("Hatalı Veri Girişi"));
  // The typed row is still there to be corrected.
  EXPECT_EQ(d.state(), DatasetState::Insert);
  EXPECT_EQ(d.field(QStringLiteral("Doviz_Turu")).asString(), QStringLiteral("USD"));
}

INSTANTIATE_TEST_SUITE_P(Engines, DataModules, ::testing::Values(Engine::SQLite, Engine::PostgreSQL), engineName);

// Creation errors name what failed; start-up shows them and goes on.
TEST(DataModuleCreation, ErrorsNameWhatFailed) {
  HomeFolder home;
  schema::ensureWorkstationTables();
  struct Case {
    const char* dataYol;  // nullptr: no company row at all
    const char* named;
  } cases[] = {
      {nullptr, "Sirket"},
      {"", "Data_Yol"},
      {"oracle://x", "Data_Yol"},
      // The message names the connection, never its password.
      {"postgresql://muh:gizli@sunucu/firma", "postgresql://muh@sunucu/firma"},
      {"postgresql://muh:gizli@sunucu:port/firma", "postgresql://muh@sunucu:port/firma"},
      {"Provider=SQLOLEDB.1;Password=gizli;Initial Catalog=ZNT", "Initial Catalog=ZNT"},
      {"sqlite:/yok/yok.db", "Donem_Firma_Listesi"},  // last: start-up below meets it
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.dataYol ? c.dataYol : "(none)");
    workstation::localStore().exec(QStringLiteral("DELETE FROM Sirket"));
    if (c.dataYol)
      workstation::localStore().exec(QStringLiteral("INSERT INTO Sirket (Unvani, Data_Yol) VALUES ('X', :d)"),
                                     {{QStringLiteral("d"), QString::fromLatin1(c.dataYol)}});
    TDataModule1 module;
    try {
      module.DataModuleCreate();
      ADD_FAILURE() << "no error";
    } catch (const DatabaseError& e) {
      EXPECT_TRUE(e.message().contains(QString::fromLatin1(c.named))) << e.message().toStdString();
      EXPECT_FALSE(e.message().contains(QLatin1String("gizli"))) << e.message().toStdString();
    }
  }

  // At start-up each failure is shown and the next module is still made.
  dialogs::Script script;
  createDataModules();
  EXPECT_TRUE(DataModule1 && DataModule2 && DataModule4);
  ASSERT_EQ(script.shown().size(), 2);
  EXPECT_EQ(script.shown().at(0).kind, dialogs::Kind::Error);
  EXPECT_TRUE(script.shown().at(0).text.contains(QStringLiteral("Donem_Firma_Listesi")));
  EXPECT_TRUE(script.shown().at(1).text.contains(QStringLiteral("Sistem")));
  destroyDataModules();
  EXPECT_EQ(DataModule1, nullptr);
}

// A program that opens the workstation's store and settings and the data
// modules and never closes them (tests/helpers/ForgottenReset.cpp) still ends
// with status 0. Returning from main, its application closes them as it goes:
// no write-ahead log is left beside the files. Ended by exit() while the
// application is there, what is open is left to the system instead of being
// closed through a database layer already destroyed. What it wrote is kept
// either way.
TEST(ForgottenReset, AProgramThatNeverClosesTheModulesEndsCleanly) {
  const struct {
    const char* how;
    bool closed;  // the databases closed before the process ended
  } cases[] = {
      {"return", true},
      {"exit", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.how);
    HomeFolder home;
    QProcess helper;
    helper.start(QCoreApplication::applicationDirPath() + QStringLiteral("/balmo_forgotten_reset"),
                 {QString::fromLatin1(c.how)});
    ASSERT_TRUE(helper.waitForFinished(90000)) << helper.errorString().toStdString();
    const QString said = QString::fromUtf8(helper.readAllStandardOutput() + helper.readAllStandardError());
    EXPECT_EQ(helper.exitStatus(), QProcess::NormalExit) << said.toStdString();
    EXPECT_EQ(helper.exitCode(), 0) << said.toStdString();
    ASSERT_TRUE(said.contains(QLatin1String("open"))) << said.toStdString();

    if (c.closed)
      for (const QString& file : {schema::demoCompanyFile(), workstation::localStorePath()})
        EXPECT_FALSE(QFileInfo::exists(file + QStringLiteral("-wal"))) << file.toStdString();
    Connection demo(QStringLiteral("sqlite:") + schema::demoCompanyFile());
    demo.open();
    EXPECT_EQ(demo.scalar(QStringLiteral("SELECT COUNT(*) FROM Logfile WHERE Odeme = 'Test' AND Islem = :i"),
                          {{QStringLiteral("i"), QString::fromLatin1(c.how)}})
                  .toInt(),
              1);
    EXPECT_EQ(workstation::localStore().scalar(QStringLiteral("SELECT COUNT(*) FROM Sirket")).toInt(), 1);
    EXPECT_EQ(QSettings(workstation::path(QStringLiteral("Ayarlar.ini")), QSettings::IniFormat)
                  .value(QStringLiteral("ForgottenReset/Run"))
                  .toString(),
              QString::fromLatin1(c.how));
  }
}

}  // namespace
