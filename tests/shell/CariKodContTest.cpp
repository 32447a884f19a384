// The code-check window on a whole company of each engine: the register
// rebuild (run twice, the walk-in row, the maintenance log, a refused row
// counted and the others kept), the barcode register, the currency
// conversion with its unit and quantity repairs, the one-off corrections,
// the e-document copies with a central database of its own, and a statement
// failing in the middle of a job taking the whole job back.
#include <gtest/gtest.h>

#include <QDate>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSettings>
#include <QSqlQuery>
#include <QSqlRecord>

#include "data/Fields.h"
#include "fixtures/CompanyFixture.h"
#include "platform/Dialogs.h"
#include "platform/WindowRegistry.h"
#include "platform/Workstation.h"
#include "shell/CariKodCont.h"
#include "shell/CariKodCont_Isler.h"
#include "shell/ShellWindows.h"

namespace {

const QStringList kEDocumentTables{L("EFatura_Ust"),         L("EFatura_Alt"),          L("EFatura_Vergi"),
                                   L("EFatura_Doviz"),       L("EFatura_Internet"),     L("EFatura_Internet2"),
                                   L("EFatura_Irsaliye"),    L("EFatura_Siparis"),      L("EDefter_Ust"),
                                   L("EDefterKayit_Detayi"), L("EDefterMuhasebe_Kaydi")};

// Each row of a statement as "a|b|c": numbers without trailing zeros, NULL as "-".
QStringList rowsOf(Connection& c, const QString& sql) {
  QStringList out;
  QSqlQuery& q = c.run(sql, {});
  while (q.next()) {
    QStringList cells;
    for (int i = 0; i < q.record().count(); ++i) {
      const QVariant v = q.value(i);
      bool number = false;
      const double d = v.toString().toDouble(&number);
      cells << (v.isNull() ? QStringLiteral("-") : number ? QString::number(d, 'g', 15) : v.toString());
    }
    out << cells.join(QLatin1Char('|'));
  }
  c.release(q);
  return out;
}

class CariKodCont : public CompanyTest {
 protected:
  CariKodCont() { wholeCompany = true; }
  void SetUp() override {
    CompanyTest::SetUp();
    if (HasFatalFailure()) return;
    createModules();
  }
  void TearDown() override {
    form.reset();
    if (central) {
      const QString s = central->connectionString();
      central.reset();
      if (GetParam() == Engine::PostgreSQL) dropTestDatabase(s);
    }
    CompanyTest::TearDown();
  }

  TFormCariKodCont& window() {
    if (!form) form = std::make_unique<TFormCariKodCont>();
    return *form;
  }
  QStringList rows(const QString& sql) { return rowsOf(*db, sql); }
  void exec(const QString& sql, const SqlParams& params = {}) { db->exec(sql, params); }
  // A schema change made behind the modules' back.
  void changed() {
    db->forgetCatalogue();
    db->clearStatementCache();
    DataModule1->ADOZNT.forgetCatalogue();
    DataModule1->ADOZNT.clearStatementCache();
  }

  // The central e-document database: a second SQLite file or a second
  // PostgreSQL schema, with the e-document tables, named in the window's
  // field and saved.
  Connection& makeCentral() {
    const QString s = GetParam() == Engine::SQLite ? L("sqlite:") + home.path() + L("/Merkez.db")
                                                   : testDatabaseString(Engine::PostgreSQL);
    central = std::make_unique<Connection>(s);
    central->open(Connection::OpenMode::Create);
    fixtures::createTables(*central, kEDocumentTables);
    // EFatura_Sifir_KDV with its columns in another order than the company's,
    // and a wider code.
    central->exec(
        L("CREATE TABLE EFatura_Sifir_KDV (Aciklama varchar(500), Kod_ varchar(100), Kayit_No integer not null)"));
    dialogs::Script script;
    window().centralDatabaseEdit->setText(s);
    window().saveCentralDatabase->click();
    EXPECT_EQ(repairjobs::centralDatabase(), s);
    return *central;
  }

  // The texts of the messages shown, "kind: text".
  static QStringList messages(const dialogs::Script& script) {
    QStringList out;
    for (const dialogs::Shown& s : script.shown()) {
      const char* kind = s.kind == dialogs::Kind::Information ? "bilgi"
                         : s.kind == dialogs::Kind::Warning   ? "uyarı"
                         : s.kind == dialogs::Kind::Error     ? "hata"
                                                              : "soru";
      out << L(kind) + L(": ") + s.text;
    }
    return out;
  }

  std::unique_ptr<TFormCariKodCont> form;
  std::unique_ptr<Connection> central;
};
BALMO_ON_BOTH_ENGINES(CariKodCont);

}  // namespace

TEST_P(CariKodCont, ShowsItsJobsAndOpensByName) {
  TFormCariKodCont& w = window();
  EXPECT_EQ(w.windowTitle(), L("Cari Kod Kontrol"));
  EXPECT_EQ(w.Label1->text(), L("Cari Kod'a Sahip Kayıtları Kontrol Eder Eksiklikleri Tamamlar.\n"
                                "İşlemi Başlatabilmek İçin Kontrol et Butonuna Basınız."));
  EXPECT_EQ(w.Label2->text(), L("İşlem Yapılmadı"));
  QStringList captions;
  for (QPushButton* b : {w.BitBtn1, w.BitBtn3, w.BitBtn4, w.BitBtn5, w.BitBtn6, w.BitBtn7, w.BitBtn11, w.BitBtn12,
                         w.BitBtn13, w.BitBtn2})
    captions << b->objectName() + L("=") + b->text();
  EXPECT_EQ(captions,
            (QStringList{L("BitBtn1=&Kontrol Et"), L("BitBtn3=Barkodları Kontrol Et"), L("BitBtn4=Çek Senet Kontrolü"),
                         L("BitBtn5=Islem Türü Değişikliği"), L("BitBtn6=Muhasebe Dosyası Oluştur"),
                         L("BitBtn7=Birimleri ve Satır Miktar Alanını Kontrol Et"), L("BitBtn11=EFAtura Aktar"),
                         L("BitBtn12=BitBtn12"), L("BitBtn13=EDefter"), L("BitBtn2=&Kapat")}));
  // "Muhasebe Dosyası Oluştur" does nothing.
  dialogs::Script script;
  w.BitBtn6->click();
  EXPECT_TRUE(script.shown().isEmpty());

  w.show();
  const QByteArray dir = qgetenv("BALMO_SCREENSHOTS");
  if (!dir.isEmpty() && GetParam() == Engine::SQLite)
    w.grab().save(QString::fromLocal8Bit(dir) + L("/CariKodCont.png"));

  windows::clearRegistry();
  registerShellWindows();
  WindowRequest r{L("TFormCariKodCont")};
  r.showing = Showing::Separate;
  QWidget* opened = windows::create(r);
  ASSERT_NE(opened, nullptr);
  EXPECT_NE(qobject_cast<TFormCariKodCont*>(opened), nullptr);
  delete opened;
}

TEST_P(CariKodCont, RegisterRebuildTwiceGivesEachCodeOneRowWithTheWalkInAndLogRows) {
  exec(L("UPDATE Sistem SET Express_Cari_Kod = 'PERAKENDE'"));
  exec(
      L("INSERT INTO Musteri (Musteri_No, Cari_Kod, Ad, Soyad, Tel, Kredi_Kur, Doviz, Muh_Kod) VALUES "
        "('M1', 'C-M1', 'Ayşe', 'Yılmaz', '555', 'TL', 'TL', '120.01'), "
        "('M2', 'C-M2', 'Ömer', 'Şen', '556', 'USD', 'USD', NULL), "
        "('M3', '', 'Kodsuz', 'Müşteri', NULL, NULL, NULL, NULL)"));
  // A stale register row of M1: brought up to date, not repeated.
  exec(L("INSERT INTO Cari_Kod (Cari_Kod, Personel_Kod, Ad, Cins) VALUES ('C-M1', 'ESKİ', 'Eski Ad', 'Müşteri')"));
  exec(
      L("INSERT INTO Eleman (Eleman_Kodu, Cari_Kod, Eleman_Adi, Eleman_Soyadi, Vergi_no) "
        "VALUES ('E1', 'C-E1', 'Can', 'Er', 'VN1')"));
  exec(
      L("INSERT INTO Genel_Gider (Genel_Gider, Cari_Kod, Yatirilan_Sahip_Ad, Yatirilan_Sahip_Soyad, Telefon) "
        "VALUES ('KİRA', 'C-G1', 'Mal', 'Sahibi', '444')"));

  dialogs::Script script;
  window().BitBtn1->click();
  window().BitBtn1->click();
  EXPECT_TRUE(script.shown().isEmpty()) << messages(script).join(L("\n")).toStdString();
  EXPECT_EQ(window().Label2->text(), L("İşlem Gördü"));
  EXPECT_EQ(window().ProgressBar1->value(), 100);

  EXPECT_EQ(
      rows(L("SELECT Cari_Kod, Personel_Kod, Ad, Soyad, Cins, Telefon1, Kur, Doviz_X, Vergi_Dairesi, Muh_Kod "
             "FROM Cari_Kod ORDER BY Cari_Kod")),
      (QStringList{L("C-E1|E1|Can|Er|Personel|-|-|-|VN1|-"), L("C-G1|KİRA|Mal|Sahibi|Genel Giderler|444|-|-|-|-"),
                   L("C-M1|M1|Ayşe|Yılmaz|Müşteri|555|TL|TL|-|120.01"), L("C-M2|M2|Ömer|Şen|Müşteri|556|USD|USD|-|-"),
                   L("PERAKENDE|PERAKENDE|PERAKENDE|PERAKENDE|Express|-|-|-|-|-")}));
  const QStringList log = rows(L("SELECT Bakim_Turu, Tarih FROM Bakim_Bilgisi"));
  ASSERT_EQ(log.size(), 2);
  for (const QString& row : log) {
    EXPECT_TRUE(row.startsWith(L("Cari Kod Bakım İşlemi|"))) << row.toStdString();
    EXPECT_TRUE(row.contains(QDate::currentDate().toString(Qt::ISODate))) << row.toStdString();
  }
}

TEST_P(CariKodCont, RegisterRebuildPassesOverARefusedRowKeepsTheOthersAndSaysHowMany) {
  // Two cards that would give the register one personal code twice.
  exec(L("CREATE UNIQUE INDEX UQ_Cari_Kod_Personel ON Cari_Kod (Personel_Kod)"));
  changed();
  exec(L("INSERT INTO Musteri (Musteri_No, Cari_Kod, Ad) VALUES ('X1', 'C-1', 'Bir'), ('X2', 'C-2', 'İki')"));
  exec(L("INSERT INTO Eleman (Eleman_Kodu, Cari_Kod, Eleman_Adi) VALUES ('X1', 'C-3', 'Üç')"));
  exec(L("INSERT INTO Genel_Gider (Genel_Gider, Cari_Kod, Yatirilan_Sahip_Ad) VALUES ('ELEKTRİK', 'C-4', 'Dört')"));

  dialogs::Script script;
  window().BitBtn1->click();
  EXPECT_EQ(rows(L("SELECT Cari_Kod, Personel_Kod FROM Cari_Kod ORDER BY Cari_Kod")),
            (QStringList{L("C-1|X1"), L("C-2|X2"), L("C-4|ELEKTRİK")}));
  EXPECT_EQ(rows(L("SELECT Bakim_Turu FROM Bakim_Bilgisi")), QStringList{L("Cari Kod Bakım İşlemi")});
  ASSERT_EQ(script.shown().size(), 1);
  EXPECT_EQ(script.shown().at(0).kind, dialogs::Kind::Warning);
  EXPECT_TRUE(script.shown().at(0).text.startsWith(L("Cari kodlar tamamlandı, 1 kayıt yazılamadı:\nC-3: ")))
      << script.shown().at(0).text.toStdString();
}

TEST_P(CariKodCont, BarcodeRegisterTwiceAddsNothingNewAndDropsOrphans) {
  exec(
      L("INSERT INTO Stok (Mal_Kodu, Mal_Adi, Birim, Barkod) VALUES ('S1', 'Bir', 'Adet', '8690001'), "
        "('S2', 'İki', 'Adet', ''), ('S3', 'Üç', 'Adet', NULL), ('S4', 'Dört', 'Adet', '8690004')"));
  exec(
      L("INSERT INTO Barkod_Stok (Barkod, Stok_Kodu) VALUES ('8690004', 'S4'), ('8690009', 'SİLİNDİ'), "
        "(NULL, 'S1')"));

  dialogs::Script script;
  window().BitBtn3->click();
  const QStringList once = rows(L("SELECT Barkod, Stok_Kodu FROM Barkod_Stok ORDER BY Barkod"));
  window().BitBtn3->click();
  EXPECT_EQ(rows(L("SELECT Barkod, Stok_Kodu FROM Barkod_Stok ORDER BY Barkod")), once);
  EXPECT_EQ(once.size(), 3);
  EXPECT_TRUE(once.contains(L("8690001|S1")));
  EXPECT_TRUE(once.contains(L("8690004|S4")));
  EXPECT_TRUE(once.contains(L("-|S1")));  // a stock's registration without a barcode is not the job's
  EXPECT_EQ(messages(script), (QStringList{L("bilgi: Bitti"), L("bilgi: Bitti")}));
}

TEST_P(CariKodCont, CurrencyJobConvertsOnlyTheOldCodeAndRepairsUnitsAndLineQuantities) {
  exec(
      L("UPDATE Sistem SET Islem_Kur = 'YTL', Uyari_Doviz = 'USD', Alis_Fiyat_Dov = 'YTL', Masraf = 'Değer', "
        "SKGLEEW = 'YTL', SKGLEEW_Alt = 'YKr'"));
  exec(L("DELETE FROM Para"));
  exec(
      L("INSERT INTO Para (Kisaltma, Parabirimi, Kur) VALUES ('YTL', 'YTL', 1), ('YKr', 'YKr', 0.01), "
        "('USD', 'Dolar', 30)"));
  exec(
      L("INSERT INTO Musteri (Musteri_No, Cari_Kod, Kredi_Kur, Doviz) VALUES ('M1', 'C1', 'YTL', 'YTL'), "
        "('M2', 'C2', 'USD', 'USD')"));
  exec(
      L("INSERT INTO Cari_Kod (Cari_Kod, Kur, Doviz_X, Cins) VALUES ('C1', 'YTL', 'YTL', 'Müşteri'), "
        "('C2', 'USD', 'USD', 'Müşteri')"));
  exec(
      L("INSERT INTO Stok (Mal_Kodu, Mal_Adi, Birim, Alis_Kur1, Satis_Kur1, Satis_Kur2) VALUES "
        "('S1', 'Bir', 'Adet', 'YTL', 'YTL', 'USD'), ('S2', 'İki', 'Kg', 'USD', 'USD', 'USD'), "
        "('S3', 'Üç', 'Adet', 'YTL', 'YTL', 'YTL')"));
  // S1: its base unit priced with a barcode and a box; S2: its base unit
  // twice, the first priced with a wrong factor; S3: no unit row; a unit
  // of a card that is gone.
  exec(
      L("INSERT INTO Birim (Mal_Kodu, Birim, Miktar, Fiyat, Doviz, Barkod) VALUES "
        "('S1', 'Adet', 1, 5, 'YTL', 'B-ADET'), ('S1', 'Koli', 12, 55, 'USD', NULL), "
        "('S2', 'Kg', 2.5, 7, 'USD', 'B-KG'), ('S2', 'Kg', 1, NULL, NULL, NULL), ('YOK', 'Adet', 1, 1, NULL, NULL)"));
  exec(
      L("INSERT INTO Satis_Alt (Mal_Kodu, Miktar, Miktar_Birim, Genel_Islem, Satir_Miktar) VALUES "
        "('S1', 2, 'Koli', 'Giriş', 0), ('S1', 3, 'Adet', 'Çıkış', 3), ('S2', 4, 'Kg', 'Çıkış', 10)"));

  dialogs::Script script;
  window().BitBtn7->click();
  EXPECT_EQ(messages(script), QStringList{L("bilgi: İşlem Bitti")});

  EXPECT_EQ(rows(L("SELECT Islem_Kur, Uyari_Doviz, Alis_Fiyat_Dov, Masraf, SKGLEEW, SKGLEEW_Alt FROM Sistem")),
            QStringList{L("TL|USD|TL|Değer|TL|Kr")});
  EXPECT_EQ(rows(L("SELECT Kisaltma, Kur FROM Para ORDER BY Kur, Kisaltma")),
            (QStringList{L("Kr|0.01"), L("TL|1"), L("YTL|1"), L("USD|30")}));
  EXPECT_EQ(rows(L("SELECT Musteri_No, Kredi_Kur, Doviz FROM Musteri ORDER BY Musteri_No")),
            (QStringList{L("M1|TL|TL"), L("M2|USD|USD")}));
  EXPECT_EQ(rows(L("SELECT Cari_Kod, Kur, Doviz_X FROM Cari_Kod ORDER BY Cari_Kod")),
            (QStringList{L("C1|TL|TL"), L("C2|USD|USD")}));
  EXPECT_EQ(rows(L("SELECT Mal_Kodu, Alis_Kur1, Satis_Kur1, Satis_Kur2 FROM Stok ORDER BY Mal_Kodu")),
            (QStringList{L("S1|TL|TL|USD"), L("S2|USD|USD|USD"), L("S3|TL|TL|TL")}));
  EXPECT_EQ(
      rows(L("SELECT Mal_Kodu, Birim, Miktar, Fiyat, Doviz, Barkod, Etiket FROM Birim ORDER BY Mal_Kodu, Miktar")),
      (QStringList{L("S1|Adet|1|5|TL|B-ADET|-"), L("S1|Koli|12|55|USD|-|-"), L("S2|Kg|1|7|USD|B-KG|-"),
                   L("S3|Adet|1|-|TL|-|Evet")}));
  EXPECT_EQ(rows(L("SELECT Mal_Kodu, Genel_Islem, Satir_Miktar FROM Satis_Alt ORDER BY Kayit_No")),
            (QStringList{L("S1|Giriş|24"), L("S1|Çıkış|-3"), L("S2|Çıkış|-4")}));

  // Run again: nothing more changes.
  const QStringList units = rows(L("SELECT Mal_Kodu, Birim, Miktar FROM Birim ORDER BY Kayit_No"));
  window().BitBtn7->click();
  EXPECT_EQ(rows(L("SELECT Mal_Kodu, Birim, Miktar FROM Birim ORDER BY Kayit_No")), units);
}

TEST_P(CariKodCont, KindsAndKeysAskForABackupFirst) {
  exec(L("INSERT INTO Ariza_Form (Islem_Turu) VALUES ('Gelen Arıza'), ('GELEN ARIZA'), ('Giden Arıza')"));
  exec(L("INSERT INTO Satis_Islem (Islem_Turu, Fatura_No, Musteri_No, Tarih) VALUES "
         "('Toptan Satış Faturası', 123, 'M1', :t)"),
       {{L("t"), QDateTime(QDate(2024, 5, 2), QTime(0, 0))}});
  const QString islem = rows(L("SELECT Kayit_No FROM Satis_Islem")).value(0);
  exec(L("INSERT INTO Musteri (Musteri_No, Muh_Kod) VALUES ('M1', '120.05')"));
  exec(L("INSERT INTO Satis_Alt (Mal_Kodu, Islem_No, Tarih) VALUES ('S1', :n, :t)"),
       {{L("n"), islem}, {L("t"), QDateTime(QDate(2024, 1, 1), QTime(0, 0))}});
  exec(L("INSERT INTO Stok_Ozel_Kod (Mal_Kodu, Satis_Fiyat1) VALUES ('S1', 'ilk'), ('S1', 'ikinci'), ('S2', 'tek')"));
  exec(L("INSERT INTO Fis_Ana (Balmo_Kayit_No, Balmo_Islem_Turu, Belge_No) "
         "VALUES (:n, 'Toptan Satış Faturası', 'ESKİ')"),
       {{L("n"), islem}});
  exec(L("INSERT INTO Fat_Numarasi (Numara) VALUES (123), (124)"));

  dialogs::Script script;
  script.answer(dialogs::Answer::No).answer(dialogs::Answer::Yes);
  window().BitBtn5->click();
  EXPECT_EQ(rows(L("SELECT Kalan_Banka FROM Satis_Islem")), QStringList{L("-")});
  window().BitBtn5->click();
  EXPECT_EQ(
      messages(script),
      (QStringList{L("soru: İŞLEME BAŞLAMADAN ÖNCE MUTLAKA YEDEK ALINIZ...!, İŞLEME DEVAM ETMEK İSTİYORMUSUNUZ...?"),
                   L("soru: İŞLEME BAŞLAMADAN ÖNCE MUTLAKA YEDEK ALINIZ...!, İŞLEME DEVAM ETMEK İSTİYORMUSUNUZ...?"),
                   L("bilgi: Bitti")}));
  EXPECT_EQ(script.shown().at(0).caption, L("YEDEK ALMA UYARISI"));

  EXPECT_EQ(rows(L("SELECT Islem_Turu FROM Ariza_Form ORDER BY Kayit_No")),
            (QStringList{L("Gelen Ariza"), L("Gelen Ariza"), L("Giden Arıza")}));
  EXPECT_EQ(rows(L("SELECT Kalan_Banka, Muh_Kod FROM Satis_Islem")), QStringList{L("False|120.05")});
  EXPECT_EQ(rows(L("SELECT Tarih FROM Satis_Alt")).value(0).left(10), L("2024-05-02"));
  EXPECT_EQ(rows(L("SELECT Mal_Kodu, Satis_Fiyat1 FROM Stok_Ozel_Kod ORDER BY Kayit_No")),
            (QStringList{L("S1|ilk"), L("S2|tek")}));
  EXPECT_EQ(rows(L("SELECT Belge_No FROM Fis_Ana")), QStringList{L("123")});
  EXPECT_EQ(rows(L("SELECT Numara FROM Fat_Numarasi")), QStringList{L("123")});
}

TEST_P(CariKodCont, ChequeSlipsTakenIntoThePortfolioBecomeReceivedOnes) {
  exec(L("INSERT INTO Cek_Senet (Islem_Turu) VALUES ('x'), ('y'), ('z')"));
  const QStringList keys = rows(L("SELECT Kayit_No FROM Cek_Senet ORDER BY Kayit_No"));
  exec(L("INSERT INTO Cek_Senet_Alt (Islem_No, Islem_Turu) VALUES (:a, 'Çek Portföye Alındı'), "
         "(:b, 'Senet Portföye Alındı'), (0, 'Çek Portföye Alındı')"),
       {{L("a"), keys.at(0)}, {L("b"), keys.at(1)}});
  dialogs::Script script;
  window().BitBtn4->click();
  EXPECT_EQ(rows(L("SELECT Islem_Turu FROM Cek_Senet ORDER BY Kayit_No")),
            (QStringList{L("Çek Alınması"), L("Senet Alınması"), L("z")}));
  EXPECT_EQ(rows(L("SELECT COUNT(*) FROM Cek_Senet_Alt WHERE Islem_No = 0")), QStringList{L("0")});
  EXPECT_EQ(messages(script), QStringList{L("bilgi: İşlem Bitti")});
}

// A statement that fails in the middle of a job takes the whole job back,
// and the user reads why instead of "Bitti".
TEST_P(CariKodCont, AStatementFailingInTheMiddleTakesTheWholeJobBack) {
  struct Case {
    const char* job;
    QPushButton* TFormCariKodCont::*button;
    const char* droppedTable;  // used by the job's last statements
    const char* unchanged;     // a value an earlier statement of the job would change
    const char* expected;
  };
  const Case cases[] = {
      {"register", &TFormCariKodCont::BitBtn1, "Bakim_Bilgisi", "SELECT COUNT(*) FROM Cari_Kod", "0"},
      {"currency", &TFormCariKodCont::BitBtn7, "Taksilat_Alt", "SELECT Islem_Kur FROM Sistem", "YTL"},
      {"kinds", &TFormCariKodCont::BitBtn5, "Fat_Numarasi", "SELECT Kalan_Banka FROM Satis_Islem", "-"},
  };
  exec(L("UPDATE Sistem SET Islem_Kur = 'YTL'"));
  exec(L("INSERT INTO Musteri (Musteri_No, Cari_Kod) VALUES ('M1', 'C1')"));
  exec(L("INSERT INTO Satis_Islem (Islem_Turu) VALUES ('Toptan Satış Faturası')"));
  window();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.job);
    exec(L("DROP TABLE %1").arg(L(c.droppedTable)));
    changed();
    dialogs::Script script;
    script.answer(dialogs::Answer::Yes);
    (window().*(c.button))->click();
    EXPECT_EQ(rows(L(c.unchanged)), QStringList{L(c.expected)});
    ASSERT_EQ(script.shown().size(), c.button == &TFormCariKodCont::BitBtn5 ? 2 : 1);
    const dialogs::Shown& shown = script.shown().last();
    EXPECT_EQ(shown.kind, dialogs::Kind::Error);
    EXPECT_TRUE(shown.text.startsWith(L("İşlem tamamlanamadı, yapılan değişiklikler geri alındı.\n")))
        << shown.text.toStdString();
    EXPECT_TRUE(shown.text.contains(L(c.droppedTable), Qt::CaseInsensitive)) << shown.text.toStdString();
  }
}

TEST_P(CariKodCont, EInvoiceCopyThereAndBackLeavesTheCentralOrdersAlone) {
  Connection& c = makeCentral();
  c.exec(
      L("INSERT INTO EFatura_Ust (Kayit_No, XML_Alan, FAtura_Alan, Siralama, E_Arsiv) VALUES "
        "(1, 'cbc:ID', 'Fatura_No', 1, 'E'), (2, 'cbc:UUID', 'Tarih', 2, 'H')"));
  c.exec(L("INSERT INTO EFatura_Siparis (Kayit_No, XML_Alan) VALUES (7, 'merkez sipariş')"));
  c.exec(L("INSERT INTO EFatura_Sifir_KDV (Kayit_No, Kod_, Aciklama) VALUES (1, '301', 'İhracat')"));
  exec(L("INSERT INTO EFatura_Ust (Kayit_No, XML_Alan) VALUES (99, 'eski satır')"));

  dialogs::Script script;
  script.answer(dialogs::Answer::No).answer(dialogs::Answer::Yes);
  window().BitBtn11->click();
  EXPECT_EQ(rows(L("SELECT Kayit_No, XML_Alan, FAtura_Alan, Siralama, E_Arsiv FROM EFatura_Ust ORDER BY Kayit_No")),
            (QStringList{L("1|cbc:ID|Fatura_No|1|E"), L("2|cbc:UUID|Tarih|2|H")}));
  EXPECT_EQ(rows(L("SELECT Kayit_No, XML_Alan FROM EFatura_Siparis")), QStringList{L("7|merkez sipariş")});
  EXPECT_EQ(rows(L("SELECT Kayit_No, Kod_, Aciklama FROM EFatura_Sifir_KDV")), QStringList{L("1|301|İhracat")});

  // Changed in the company, then sent back: No leaves the central alone.
  exec(L("INSERT INTO EFatura_Alt (Kayit_No, XML_Alan) VALUES (5, 'cac:InvoiceLine')"));
  exec(L("UPDATE EFatura_Siparis SET XML_Alan = 'şirket sipariş'"));
  exec(L("UPDATE EFatura_Sifir_KDV SET Aciklama = 'İhracat teslimi'"));
  window().BitBtn12->click();
  EXPECT_TRUE(rowsOf(c, L("SELECT Kayit_No FROM EFatura_Alt")).isEmpty());
  window().BitBtn12->click();
  EXPECT_EQ(rowsOf(c, L("SELECT Kayit_No, XML_Alan FROM EFatura_Alt")), QStringList{L("5|cac:InvoiceLine")});
  EXPECT_EQ(rowsOf(c, L("SELECT Kayit_No, XML_Alan FROM EFatura_Siparis")), QStringList{L("7|merkez sipariş")});
  EXPECT_EQ(rowsOf(c, L("SELECT Kayit_No, Kod_, Aciklama FROM EFatura_Sifir_KDV")),
            QStringList{L("1|301|İhracat teslimi")});
  EXPECT_EQ(rowsOf(c, L("SELECT COUNT(*) FROM EFatura_Ust")), QStringList{L("2")});
  EXPECT_EQ(messages(script).size(), 4);
  EXPECT_EQ(messages(script).first(), L("bilgi: İşlem Bitti"));
  EXPECT_EQ(script.shown().at(1).kind, dialogs::Kind::Question);
  EXPECT_EQ(messages(script).last(), L("bilgi: İşlem Bitti"));
}

TEST_P(CariKodCont, ELedgerTwiceCopiesTheLayoutAndLeavesTheInvoiceHeadersAlone) {
  Connection& c = makeCentral();
  c.exec(L("INSERT INTO EDefter_Ust (Kayit_No, XML_Alan, Pasif) VALUES (1, 'gl-cor:entityInformation', 'H')"));
  c.exec(L("INSERT INTO EDefterMuhasebe_Kaydi (Kayit_No, XML_Alan) VALUES (1, 'gl-cor:entryHeader')"));
  c.exec(
      L("INSERT INTO EDefterKayit_Detayi (Kayit_No, XML_Alan) VALUES (1, 'gl-cor:entryDetail'), "
        "(2, 'gl-cor:account')"));
  c.exec(L("INSERT INTO EFatura_Ust (Kayit_No, XML_Alan) VALUES (1, 'merkez')"));
  exec(L("INSERT INTO EFatura_Ust (Kayit_No, XML_Alan) VALUES (1, 'şirket')"));
  exec(L("INSERT INTO EDefter_Ust (Kayit_No, XML_Alan) VALUES (50, 'eski')"));

  dialogs::Script script;
  window().BitBtn13->click();
  window().BitBtn13->click();
  EXPECT_EQ(rows(L("SELECT Kayit_No, XML_Alan, Pasif FROM EDefter_Ust")),
            QStringList{L("1|gl-cor:entityInformation|H")});
  EXPECT_EQ(rows(L("SELECT Kayit_No FROM EDefterKayit_Detayi ORDER BY Kayit_No")), (QStringList{L("1"), L("2")}));
  EXPECT_EQ(rows(L("SELECT Kayit_No FROM EDefterMuhasebe_Kaydi")), QStringList{L("1")});
  EXPECT_EQ(rows(L("SELECT XML_Alan FROM EFatura_Ust")), QStringList{L("şirket")});
  EXPECT_EQ(messages(script), (QStringList{L("bilgi: İşlem Bitti"), L("bilgi: İşlem Bitti")}));
}

// Without a central database, or with one that cannot be reached, the
// e-document jobs say so and change nothing.
TEST_P(CariKodCont, EDocumentJobsNeedAReachableCentralDatabase) {
  exec(L("INSERT INTO EFatura_Ust (Kayit_No, XML_Alan) VALUES (1, 'şirket')"));
  struct Case {
    const char* setting;
    dialogs::Kind kind;
    const char* start;
  };
  const QString missing = L("sqlite:") + home.path() + L("/yok/Merkez.db");
  const Case cases[] = {
      {"", dialogs::Kind::Warning, "Merkezi e-belge veritabanı tanımlı değil"},
      {nullptr, dialogs::Kind::Error, "Merkezi e-belge veritabanına bağlanılamadı"},
      {"company", dialogs::Kind::Warning, "Merkezi e-belge veritabanı şirket veritabanının kendisi olamaz"},
  };
  for (const Case& c : cases) {
    const QString setting = !c.setting ? missing : L(c.setting) == L("company") ? companyString : L(c.setting);
    SCOPED_TRACE(setting.toStdString());
    repairjobs::setCentralDatabase(setting);
    dialogs::Script script;
    script.answer(dialogs::Answer::Yes);
    for (QPushButton* b : {window().BitBtn11, window().BitBtn12, window().BitBtn13}) b->click();
    ASSERT_EQ(script.shown().size(), 3);
    for (const dialogs::Shown& s : script.shown()) {
      EXPECT_EQ(s.kind, c.kind);
      EXPECT_TRUE(s.text.startsWith(L(c.start))) << s.text.toStdString();
    }
    EXPECT_EQ(script.unused().size(), 1);  // nothing was asked
    EXPECT_EQ(rows(L("SELECT XML_Alan FROM EFatura_Ust")), QStringList{L("şirket")});
  }

  // A password is never kept in the setting.
  repairjobs::setCentralDatabase(missing);
  dialogs::Script script;
  window().centralDatabaseEdit->setText(L("postgresql://efatura:gizli@sunucu:5432/efatura"));
  window().saveCentralDatabase->click();
  ASSERT_EQ(script.shown().size(), 1);
  EXPECT_EQ(script.shown().at(0).kind, dialogs::Kind::Warning);
  EXPECT_EQ(repairjobs::centralDatabase(), missing);
  EXPECT_FALSE(workstation::settings().value(L("EFatura/Merkez_Veritabani")).toString().contains(L("gizli")));
}

// A central row the company's table cannot hold stops the copy at the last
// table: the tables emptied and filled before it are as they were.
TEST_P(CariKodCont, ACopyRefusedAtItsLastTableLeavesTheCompanyTablesAsTheyWere) {
  Connection& c = makeCentral();
  c.exec(L("INSERT INTO EFatura_Ust (Kayit_No, XML_Alan) VALUES (1, 'merkez')"));
  c.exec(L("INSERT INTO EFatura_Sifir_KDV (Kayit_No, Kod_, Aciklama) VALUES (1, :k, 'uzun')"),
         {{L("k"), QString(40, QLatin1Char('9'))}});
  exec(L("INSERT INTO EFatura_Ust (Kayit_No, XML_Alan) VALUES (1, 'şirket')"));

  dialogs::Script script;
  window().BitBtn11->click();
  EXPECT_EQ(rows(L("SELECT XML_Alan FROM EFatura_Ust")), QStringList{L("şirket")});
  EXPECT_TRUE(rows(L("SELECT Kayit_No FROM EFatura_Sifir_KDV")).isEmpty());
  ASSERT_EQ(script.shown().size(), 1);
  EXPECT_EQ(script.shown().at(0).kind, dialogs::Kind::Warning);
  // PostgreSQL's catalogue names the column in lower case.
  EXPECT_EQ(
      script.shown().at(0).text.toLower(),
      L("İşlem tamamlanamadı, yapılan değişiklikler geri alındı.\nKod_ alanı en çok 25 karakter alabilir.").toLower());
}
