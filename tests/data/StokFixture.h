// A company with the stock tables and settings the stock rules read, on top
// of the company of CompanyFixture.h, and small helpers to post document
// lines and cards through the shared datasets.
#pragma once
#include <QDateTime>
#include <optional>
#include <utility>

#include "CompanyFixture.h"
#include "data/Hooks.h"
#include "data/QueryLists.h"
#include "platform/Dataset.h"
#include "platform/Dialogs.h"

// Gives stock tests a company database with the stock columns, tables and settings in place, and a
// short way to write items and read their totals back. The table text below is parsed by SetUp,
// which creates or extends the tables, fills in settings and currencies, and only then creates the
// modules whose shared datasets the helpers use. Cards and units go in by plain SQL, while
// document lines are posted through the shared line dataset and can be refused by an exception.
// Notices raised meanwhile are collected in a list, and the totals are read straight from the
// database.
inline const char* stockTables() {
  return R"(
alter Stok
  Mal_Grubu nvarchar(150)
  Marka nvarchar(75)
  Model nvarchar(75)
  Birim nvarchar(15)
  Uretim_Birimi nvarchar(15)
  Hizmet nvarchar(5)
  Seri_No nvarchar(50)
  Kritik float
  Azami float
  Gelen_Mal float
  Cikan_Mal float
  Gelen_Iade float
  Cikan_Iade float
  Devir float
  Alinan_Konsinye float
  Alinan_Iade_Kon float
  Verilen_Kons float
  Verilen_Iade_Kon float
  Verilen_Hediye float
  Alinan_Hediye float
  Kullanilan_Mal float
  Fire_Mal float
  Kalan_Mal float
  Satis_Fiyat1 float
  Satis_Fiyat2 float
  Satis_Fiyat3 float
  Satis_Fiyat4 float
  Satis_Kur1 nvarchar(15)
  Satis_Kur2 nvarchar(15)
  Satis_Kur3 nvarchar(15)
  Satis_Kur4 nvarchar(15)
  Kdv_Orani float
  Kdv_Orani2 float
  Kdv_Orani3 float
  Kdv_Orani4 float
  Kdv_Durum nvarchar(15)
  Kdv_Durum2 nvarchar(15)
  Kdv_Durum3 nvarchar(15)
  Kdv_Durum4 nvarchar(15)
  Alis_Fiyat1 float
  Alis_Fiyat2 float
  Alis_Kur1 nvarchar(15)
  Alis_Kur2 nvarchar(15)
  Alis_Kdv1 float
  Alis_Kdv2 float
  Alis_Kdv_Durum1 nvarchar(15)
  Alis_Kdv_Durum2 nvarchar(15)
  Kar float
  Kar1 float
  Kar2 float
  Kar3 float
  Otomatik_Uyg nvarchar(5)
  Alis_Fyt_Yns nvarchar(5)
  Son_Alis_Tar datetime

alter Sistem
  Islem_Kur nvarchar(15)
  Birim nvarchar(25)
  Kdv float
  Kdv_Durum nvarchar(15)
  Alis_Kdv_Durum nvarchar(15)
  Sifir_Alti nvarchar(15)
  Stok_Kritik nvarchar(15)
  Sifir_Kritik_Azami nvarchar(5)
  Stok_Uret int
  Stok_Kodu_Ata nvarchar(5)
  Barkod_Tek nvarchar(5)
  Fiyat_Duzenle nvarchar(25)
  Fiyatla_Oynama nvarchar(5)
  Sat_Alis_Uyg nvarchar(5)
  Sat1_Kar float
  Kritik_Default float

alter Baslangic
  Islem_Numarasi float
  Stok float
  Stok_Sira nvarchar(5)
  Barkod_Deger int

table Satis_Islem
  Kayit_No int identity
  Islem_Kayit_No float
  Taksit_Say smallint

table Islem_Kur
  Kayit_No int identity
  Islem_No int
  Doviz nvarchar(25)
  Kur float

table Satis_Alt
  Kayit_No int identity
  Islem_No int
  Mal_Kodu nvarchar(25)
  Miktar float
  Miktar_Birim nvarchar(25)
  Satir_Miktar float
  Stok nvarchar(15)
  Islem_Turu nvarchar(40)
  Genel_Islem nvarchar(5)
  Depo nvarchar(25)
  Tarih datetime
  Ay nvarchar(10)
  Grup nvarchar(150)

table Birim
  Kayit_No int identity
  Mal_Kodu nvarchar(25)
  Miktar float not null
  Birim nvarchar(25) not null
  Fiyat float
  Doviz nvarchar(15)
  Kat_sayi float
  Etiket nvarchar(5)
  Barkod nvarchar(25)

table Depo_Stoklari
  Kayit_no int identity
  Depo_Kodu nvarchar(25) not null
  Urun_Kodu nvarchar(25) not null
  Giren float
  Cikan float
  Kalan float
  Kritik_Stok float
  unique index Depo_Urun (Depo_Kodu, Urun_Kodu)

table Barkod_Stok
  Kayit_no int identity
  Barkod nvarchar(25)
  Stok_Kodu nvarchar(25)
  Durum nvarchar(5)

table Mal_Grup
  Mal_Grup nvarchar(150) not null primary key PK_Mal_Grup
  Stok_Kod nvarchar(25)
  Barkod nvarchar(25)
  Kdv_Orani float
  Doviz nvarchar(15)
  Kdv_Durum nvarchar(15)

table Marka
  Marka nvarchar(75) not null primary key PK_Marka
  Stok_Kod nvarchar(25)
  Barkod nvarchar(25)
  Stk_Kd_Frm nvarchar(25)

table Model
  Kayit_no int identity
  Marka nvarchar(75)
  Tipi nvarchar(75)
  Stok_Kod nvarchar(25)
  Barkod nvarchar(25)

table Urun_Isimleri
  Kayit_no int identity
  Urun_Kodu nvarchar(25)
  Urun_Ad nvarchar(50) not null
  Gercek_Ad nvarchar(5)
  unique index Isimler (Urun_Kodu, Urun_Ad)
)";
}

// The refusal an action ended with: the UserError it threw, or none.
template <class Action>
std::optional<UserError> refusal(Action&& action) {
  // Only a UserError counts as a refusal. Any other exception, a database error for instance,
  // passes through and fails the test instead of being taken for a refusal.
  try {
    std::forward<Action>(action)();
  } catch (const UserError& e) {
    return e;
  }
  return std::nullopt;
}

// Derived fixtures that override SetUp call this one first and test HasFatalFailure again before
// they use the database.
class StockTest : public CompanyTest {
 protected:
  void SetUp() override {
    CompanyTest::SetUp();
    // A fatal assertion in the base SetUp only returns from that function, so without this check
    // the statements below would run on a company that was not set up.
    if (HasFatalFailure()) return;
    for (const schema::TableDef& t : schema::parseTables(QString::fromUtf8(stockTables()), QStringLiteral("stok"))) {
      if (!t.addOnly) {
        db->exec(schema::createTableSql(t, db->dialect()));
        // Indexes are created one by one after their table, since they need it to exist.
        for (const schema::IndexDef& i : t.indexes) db->exec(schema::createIndexSql(t, i, db->dialect()));
        continue;
      }
      // Tables marked addOnly belong to the base company. Columns they already have are skipped,
      // because adding an existing column is an error.
      for (const schema::ColumnDef& c : t.columns)
        if (!db->column(t.name, c.name)) db->exec(schema::addColumnSql(t.name, c, db->dialect()));
    }
    // An UPDATE adds no row, so these settings take hold only because the base company already has
    // its row in Sistem; the same goes for Baslangic below.
    db->exec(QStringLiteral("UPDATE Sistem SET Islem_Kur='TL', Birim='Adet', Kdv=18, Kdv_Durum='Dahil', "
                            "Alis_Kdv_Durum='Dahil Değil', Sifir_Alti='Uyar', Stok_Kritik='Uyar', "
                            "Sifir_Kritik_Azami='False', Stok_Uret=100, Stok_Kodu_Ata='False', Barkod_Tek='True', "
                            "Fiyat_Duzenle='Alış Fiyatı', Fiyatla_Oynama='False', Sat_Alis_Uyg='False', "
                            "Sat1_Kar=0, Kritik_Default=0"));
    db->exec(QStringLiteral("UPDATE Baslangic SET Islem_Numarasi=1, Stok=1, Stok_Sira='False', Barkod_Deger=0"));
    // Two currencies with easily told rates: at 30, an amount of 10 USD comes to 300 TL.
    db->exec(QStringLiteral("INSERT INTO Para (Kisaltma, Kur) VALUES ('TL', 1)"));
    db->exec(QStringLiteral("INSERT INTO Para (Kisaltma, Kur) VALUES ('USD', 30)"));
    db->forgetCatalogue();
    createModules();
    WindowHooks hooks;
    // The lambda keeps a pointer to this fixture, so the hooks must not outlive it. Each notice is
    // kept as "title: text" and its number is ignored.
    hooks.notice = [this](const QString& text, const QString& title, double) {
      notices << title + QStringLiteral(": ") + text;
    };
    hooksScope.emplace(hooks);
  }
  void TearDown() override {
    // The hooks go before the base company is taken down. Resetting an empty optional does
    // nothing, so this also holds when SetUp returned early.
    hooksScope.reset();
    CompanyTest::TearDown();
  }

  // A card written directly, as an import would leave it.
  void card(const QString& kod, const QString& birim = QStringLiteral("Adet"), const QString& hizmet = QStringLiteral("False")) {
    db->exec(QStringLiteral("INSERT INTO Stok (Mal_Kodu, Mal_Adi, Birim, Hizmet, Kritik) VALUES (:k, :a, :b, :h, 3)"),
             {{QStringLiteral("k"), kod}, {QStringLiteral("a"), QString(kod + QStringLiteral(" adı"))},
              {QStringLiteral("b"), birim}, {QStringLiteral("h"), hizmet}});
  }
  void unit(const QString& kod, const QString& birim, double miktar) {
    db->exec(QStringLiteral("INSERT INTO Birim (Mal_Kodu, Birim, Miktar) VALUES (:k, :b, :m)"),
             {{QStringLiteral("k"), kod}, {QStringLiteral("b"), birim}, {QStringLiteral("m"), miktar}});
  }

  // A line posted through the shared line dataset; returns its record number.
  qint64 line(const QString& tur, const QString& kod, double miktar, const QString& birim, const QString& depo) {
    Dataset& alt = DataModule1->TableStok_Islem_Alt;
    // One row at most is fetched, as the dataset is opened here only to append to it.
    querylists::findAll(DataModule1->ADOZNT, alt, QStringLiteral("Satis_Alt"), false, QStringLiteral("Top 1 *"));
    alt.append();
    const QString yon = TDataModule1::stockDirection(tur);
    // Three directions bring goods in, and anything else is written as "Çıkış". "Çıkan İade" is
    // among the three although it speaks of going out: goods that had left are coming back, so the
    // line gets "Giriş".
    const bool giris = yon == QStringLiteral("Gelen") || yon == QStringLiteral("Çıkan İade") || yon == QStringLiteral("Devir");
    alt.field(QStringLiteral("Islem_Turu")).setValue(tur);
    alt.field(QStringLiteral("Genel_Islem")).setValue(giris ? QStringLiteral("Giriş") : QStringLiteral("Çıkış"));
    alt.field(QStringLiteral("Stok")).setValue(QStringLiteral("EVET"));
    alt.field(QStringLiteral("Mal_Kodu")).setValue(kod);
    alt.field(QStringLiteral("Miktar")).setValue(miktar);
    alt.field(QStringLiteral("Miktar_Birim")).setValue(birim);
    alt.field(QStringLiteral("Depo")).setValue(depo);
    // A fixed date keeps the results independent of the day the tests run.
    alt.field(QStringLiteral("Tarih")).setValue(QDateTime(QDate(2024, 3, 5), QTime(0, 0)));
    try {
      alt.post();
    } catch (...) {
      // The dataset is shared, so the refused row is dropped before the exception goes on;
      // otherwise it would still be pending for the next user. The rethrow lets refusal() see the
      // UserError.
      alt.cancel();
      throw;
    }
    // Read after the post, because the database assigns this identity number.
    return alt.field(QStringLiteral("Kayit_No")).asInteger();
  }

  double stok(const QString& kod, const QString& column) {
    // A column name cannot be a bound parameter, so it is put into the text and must come from the
    // test itself; the code is bound. A null total reads as 0.
    return db->scalar(QStringLiteral("SELECT %1 FROM Stok WHERE Mal_Kodu=:k").arg(column), {{QStringLiteral("k"), kod}})
        .toDouble();
  }
  // Giren/Cikan/Kalan of the item in the warehouse; NaN when it has no row.
  QString depo(const QString& kod, const QString& depoKodu) {
    Dataset d(db.get(), QStringLiteral("SELECT Giren, Cikan, Kalan FROM Depo_Stoklari WHERE Urun_Kodu=:k AND Depo_Kodu=:d"));
    d.setParam(QStringLiteral("k"), kod);
    d.setParam(QStringLiteral("d"), depoKodu);
    d.open();
    // An item without a row gives "-", which a test can tell from "0/0/0", a row with zero totals.
    if (d.isEmpty()) return QStringLiteral("-");
    // Kalan is the stored balance, not Giren less Cikan worked out here, so a balance out of step
    // shows up. With 12 in and none out a sound row reads "12/0/12".
    return QStringLiteral("%1/%2/%3")
        .arg(d.field(QStringLiteral("Giren")).asFloat())
        .arg(d.field(QStringLiteral("Cikan")).asFloat())
        .arg(d.field(QStringLiteral("Kalan")).asFloat());
  }

  QStringList notices;
  std::optional<WindowHooksScope> hooksScope;
};
