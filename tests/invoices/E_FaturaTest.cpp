// The electronic invoice from the invoice window's "&Kayıt" commands, on a
// whole company of each engine: the staged rows in the invoice's currency
// and its document rates, the kind and zero-VAT code, the units, the
// discount columns, the customer as a company or a person, the delivery
// notes; a second send replacing the waiting row; what is refused and stages
// nothing; the sender started as a program with its four arguments, a
// stand-in that fills UUID, the state shown and the e-archive cancel; a
// sender that does not start; and two workstations sending at once.
#include <gtest/gtest.h>

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPalette>
#include <QSettings>
#include <QThread>
#include <algorithm>
#include <chrono>

#include "accounts/AccountsWindows.h"
#include "data/Balmo_Language.h"
#include "data/DataModule1.h"
#include "data/DataModule2.h"
#include "data/SayiToYazi.h"
#include "data/Ticari_Belge.h"
#include "documents/LinePickFixture.h"
#include "fixtures/OtherWorkstation.h"
#include "invoices/E_Fatura.h"
#include "invoices/InvoicesWindows.h"
#include "invoices/Satis_Islem.h"
#include "platform/DataControls.h"
#include "platform/Workstation.h"

namespace {

const QString kBaslik = L("E-Fatura Gönderim İşlemi");

class E_Fatura : public LinePickTest {
 protected:
  void SetUp() override {
    LinePickTest::SetUp();
    if (HasFatalFailure()) return;
    registerAccountsWindows();
    registerInvoicesWindows();
    db->exec(
        L("UPDATE Sistem SET Arama_Karakter='0', F5_Kayit_Ekle='False', Bugun='False', "
          "Faturalandi='FATURALANDI', SKGLEEW_Alt_Say=2"));
    DataModule2->TableSistem.requery();
    db->exec(L("UPDATE Ana_Sistem2 SET E_FAtura_Dosya='a b;c''d \"e\"'"));
    db->exec(
        L("INSERT INTO Stok (Mal_Kodu, Mal_Adi, Birim, Hizmet, Barkod) VALUES ('K1', 'Elma', 'Adet', 'False', "
          "'8690001')"));
    db->exec(L("INSERT INTO Stok (Mal_Kodu, Mal_Adi, Birim, Hizmet) VALUES ('K2', 'Armut', 'Adet', 'False')"));
    db->exec(
        L("INSERT INTO Musteri (Musteri_No, Ad, Soyad, Cari_Kod, Sahis, Il, Ilce, Mus_Ulke, Adres1, Vergi_no, "
          "FirmaWeb, Title) VALUES ('M1', 'ALTIN', 'TİCARET', 'M1', 'False', 'ANKARA', 'ÇANKAYA', 'TÜRKİYE', "
          "'Atatürk Cad. 5', '1234567890', 'altin.example', 'Ltd.')"));
    db->exec(
        L("INSERT INTO Musteri (Musteri_No, Ad, Soyad, Cari_Kod, Sahis, Il, Ilce, Mus_Ulke, Adres1, Vergi_no, "
          "FirmaWeb, Title) VALUES ('M2', 'AYŞE', 'YILMAZ', 'M2', 'True', 'İZMİR', 'KONAK', 'TÜRKİYE', "
          "'Gazi Blv. 9', '11111111111', '', 'Dr.')"));
    db->exec(L("DELETE FROM Hizli_Satis"));
    db->exec(L("INSERT INTO Hizli_Satis (T_S) VALUES ('False')"));
    // A sender that starts and does nothing, unless a test names another.
    sender(L("/bin/true"));
  }
  void TearDown() override {
    workstation::settings().remove(L(kEFaturaGondericiAyari));
    LinePickTest::TearDown();
  }

  static void sender(const QString& program) { workstation::settings().setValue(L(kEFaturaGondericiAyari), program); }

  // A saved invoice of 1234.56 in all, its two lines (1 % and 18 % VAT) and
  // its local rate row.
  qint64 invoice(const QString& kind, const char* musteri = "M1") {
    db->exec(L("INSERT INTO Satis_Islem (Islem_Turu, Musteri_No, Ad, Soyad, Cari_Kod, Tarih, Fatura_Tarih, Fatura_No, "
               "Kalan_Banka, Kdv_Ayri, Kalan_Kur, Toplam_Fiyat, Toplam_Ind, Kdv, Kdv_Matrah, Genel_Toplam, "
               "Faturalandi, Telefon, Vergi_Dairesi, E_Fatura_Mail, Fatura_Sablon, URN_Mail, Gonderim_Sekli, "
               "Odeme_Turu, EFatura_Tipi, Aciklama, Sevk_Tarihi, Sevk_Saati, Kalan_Vade_Tar) "
               "VALUES (:t, :m, 'ALTIN', 'TİCARET', :m, :d, :d, 501, 'False', 'B', 'TL', 1100, 46.6, 181.16, 1053.4, "
               "1234.56, 'FATURALANDI', '0312 000', 'ÇANKAYA VD', 'a@altin.example', 'SABLON1', 'urn:mail:x', "
               "'Kargo', 'Havale', 'TEMELFATURA', 'Notlar', :s, :saat, :v)"),
             {{L("t"), kind},
              {L("m"), L(musteri)},
              {L("d"), QDateTime(QDate(2026, 12, 1), QTime())},
              {L("s"), QDateTime(QDate(2026, 12, 2), QTime())},
              {L("saat"), QDateTime(QDate(1899, 12, 30), QTime(14, 30))},
              {L("v"), QDateTime(QDate(2027, 1, 1), QTime())}});
    const qint64 h = db->scalar(L("SELECT MAX(Kayit_No) FROM Satis_Islem")).toLongLong();
    db->exec(L("INSERT INTO Islem_Kur (Islem_No, Kisaltma, Kur) VALUES (:h, 'TL', 1)"), {{L("h"), h}});
    line(h, kind, 1, "K1", "Adet", 2, 100, 1);
    line(h, kind, 2, "K2", "mt2", 4, 953.4, 18);
    return h;
  }
  qint64 line(qint64 h, const QString& kind, double sira, const char* kod, const char* birim, double miktar,
              double tlTutar, double kdvO, double tutar = -1, const char* fiyatKur = "TL") {
    db->exec(L("INSERT INTO Satis_Alt (Islem_No, Islem_Turu, Sira_Numarasi, Mal_Kodu, Mal_Adi, Miktar, Miktar_Birim, "
               "Fiyat, Fiyat_Kur, Tutar, TLTutar, KDV_O, Kdv, Stok) "
               "VALUES (:h, :t, :s, :kod, 'Ürün', :m, :b, :f, :fk, :tu, :tt, :o, :k, 'HAYIR')"),
             {{L("h"), h},
              {L("t"), kind},
              {L("s"), sira},
              {L("kod"), L(kod)},
              {L("m"), miktar},
              {L("b"), L(birim)},
              {L("f"), miktar ? tlTutar / miktar : 0},
              {L("fk"), L(fiyatKur)},
              {L("tu"), tutar < 0 ? tlTutar : tutar},
              {L("tt"), tlTutar},
              {L("o"), kdvO},
              {L("k"), tlTutar * kdvO / 100}});
    return db->scalar(L("SELECT MAX(Kayit_No) FROM Satis_Alt")).toLongLong();
  }

  // The invoice window the kind's command opens, on the kind's first
  // invoice, with the focus where it leaves it.
  TFormSatis_Islem* open(const char* command) {
    if (!frame) mainWindow();
    EXPECT_TRUE(frame->runCommand(L(command)));
    TFormSatis_Islem* w = FormSatis_Islem;
    if (w) showActive(w, w->Ad);
    return w;
  }
  // "E-Fatura/E-Arşiv Kes" from the record menu; what it showed.
  static QVector<dialogs::Shown> send(TFormSatis_Islem* w) {
    dialogs::Script script;
    w->EFaturaKes1->trigger();
    return script.shown();
  }
  static QVector<dialogs::Shown> cancel(TFormSatis_Islem* w) {
    dialogs::Script script;
    w->EArsivIptal1->trigger();
    return script.shown();
  }

  int rows(const char* table) { return db->scalar(L("SELECT COUNT(*) FROM %1").arg(L(table))).toInt(); }
  qint64 newest() { return db->scalar(L("SELECT MAX(Kayit_no) FROM GFatura_Ust")).toLongLong(); }
  QVariant staged(qint64 row, const char* column) {
    return db->scalar(L("SELECT %1 FROM GFatura_Ust WHERE Kayit_no=:k").arg(L(column)), {{L("k"), row}});
  }
  // The staged lines' column, in their order.
  QVariantList stagedLines(qint64 row, const char* column) {
    QVariantList out;
    QSqlQuery& q =
        db->run(L("SELECT %1 FROM GFatura_Alt WHERE Islem_No=:k ORDER BY Kayit_no").arg(L(column)), {{L("k"), row}});
    while (q.next()) out << q.value(0);
    db->release(q);
    return out;
  }

  static bool red(TFormSatis_Islem* w) { return w->Fatura_No->palette().color(QPalette::Base) == QColor(Qt::red); }

  // Polls until the condition holds, for at most a minute (the stand-in is
  // a process of its own).
  static bool eventually(const std::function<bool()>& condition) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    while (!condition()) {
      if (std::chrono::steady_clock::now() > end) return false;
      QThread::msleep(20);
    }
    return true;
  }
};
BALMO_ON_BOTH_ENGINES(E_Fatura);

void expectNear(const QVariant& v, double expected, const char* what) {
  EXPECT_FALSE(v.isNull()) << what;
  EXPECT_NEAR(v.toDouble(), expected, 1e-9) << what;
}

}  // namespace

// The amounts go in the invoice's e-invoice currency: divided by the
// document's rate row of the code or of its sign, else Para's; a code
// without a rule (GBP) stays at 1 with the local amounts; the amount in
// words names the code, with "Kr" only for the Turkish lira.
TEST_P(E_Fatura, StagesTheInvoiceInItsCurrency) {
  const qint64 h = invoice(Islem_Faturali_Toptan_Satis);
  TFormSatis_Islem* w = open("ToptanSatFaturas1Click");
  ASSERT_NE(w, nullptr);
  ASSERT_EQ(w->belge->kayitNo(), h);
  const QString tl = Yaziya_Cevir(L("1234")) + L(" TRY ") + Yaziya_Cevir(L("56")) + L("Kr");
  const struct {
    const char* edoviz;
    std::vector<std::pair<const char*, double>> belge, para;
    const char* doviz;
    double kur;
    QString yalniz;
  } cases[] = {
      {"", {}, {{"USD", 31}}, "TRY", 1, tl},
      {"TRY", {{"USD", 30}}, {}, "TRY", 1, tl},
      {"USD", {{"$", 32}}, {{"USD", 31}}, "USD", 32, Yaziya_Cevir(L("38")) + L(" USD ") + Yaziya_Cevir(L("58"))},
      {"USD", {{"USD", 30.864}, {"$", 32}}, {}, "USD", 30.864, Yaziya_Cevir(L("40")) + L(" USD ")},
      {"USD", {}, {{"USD", 31}, {"$", 32}}, "USD", 32, {}},
      {"USD", {{"$", 0}}, {{"USD", 31}}, "USD", 31, {}},
      {"GBP", {{"GBP", 40}}, {{"GBP", 41}}, "GBP", 1, Yaziya_Cevir(L("1234")) + L(" GBP ") + Yaziya_Cevir(L("56"))},
      {"EURO", {{"€", 35}}, {}, "EURO", 35, {}},
      {"EUR", {}, {{"EURO", 36}}, "EUR", 36, {}},
      {"JPY", {}, {{"JPY", 0.25}}, "JPY", 0.25, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.edoviz) + " " + std::to_string(c.kur));
    db->exec(L("UPDATE Satis_Islem SET EDoviz=:e WHERE Kayit_No=:h"), {{L("e"), L(c.edoviz)}, {L("h"), h}});
    db->exec(L("DELETE FROM Islem_Kur WHERE Islem_No=:h AND Kisaltma<>'TL'"), {{L("h"), h}});
    db->exec(L("DELETE FROM Para WHERE Kisaltma<>'TL'"));
    for (const auto& [kod, kur] : c.belge)
      db->exec(L("INSERT INTO Islem_Kur (Islem_No, Kisaltma, Kur) VALUES (:h, :k, :r)"),
               {{L("h"), h}, {L("k"), L(kod)}, {L("r"), kur}});
    for (const auto& [kod, kur] : c.para)
      db->exec(L("INSERT INTO Para (Kisaltma, Parabirimi, Kur) VALUES (:k, :k, :r)"),
               {{L("k"), L(kod)}, {L("r"), kur}});
    const QVector<dialogs::Shown> shown = send(w);
    for (const dialogs::Shown& s : shown) ADD_FAILURE() << s.caption.toStdString() << ": " << s.text.toStdString();
    const qint64 row = newest();
    ASSERT_GT(row, 0);
    const double r = c.kur;
    EXPECT_EQ(staged(row, "Doviz").toString(), L(c.doviz));
    expectNear(staged(row, "Kur"), r, "Kur");
    expectNear(staged(row, "Tutar"), 1053.4 / r, "Tutar");
    expectNear(staged(row, "Kdv"), 181.16 / r, "Kdv");
    expectNear(staged(row, "Genel_Toplam"), 1234.56 / r, "Genel_Toplam");
    expectNear(staged(row, "Kdv_1"), 100 / r, "Kdv_1");
    expectNear(staged(row, "Kdv_18"), 953.4 / r, "Kdv_18");
    // Rates the invoice does not use stay empty.
    EXPECT_TRUE(staged(row, "Kdv_8").isNull());
    EXPECT_TRUE(staged(row, "KDV_0").isNull());
    // No field map row: no discount columns.
    EXPECT_TRUE(staged(row, "Toplam_Tutar").isNull());
    if (!c.yalniz.isEmpty()) EXPECT_EQ(staged(row, "Yalniz").toString(), c.yalniz);
    const QVariantList fiyat = stagedLines(row, "Fiyat"), tutar = stagedLines(row, "Tutar"),
                       kdv = stagedLines(row, "Kdv"), toplam = stagedLines(row, "Genel_Toplam"),
                       doviz = stagedLines(row, "Doviz");
    ASSERT_EQ(fiyat.size(), 2);
    expectNear(fiyat.at(0), 50 / r, "line 1 Fiyat");
    expectNear(fiyat.at(1), 238.35 / r, "line 2 Fiyat");
    expectNear(tutar.at(1), 953.4 / r, "line 2 Tutar");
    expectNear(kdv.at(1), 18 * 953.4 / r / 100, "line 2 Kdv");
    expectNear(toplam.at(1), 953.4 / r * 1.18, "line 2 Genel_Toplam");
    EXPECT_EQ(doviz.at(0).toString(), L(c.doviz));
  }
}

// Sending again before the sender has answered replaces the waiting row:
// it keeps its data and lines, its Invoice_ID becomes "-1" and its
// Fatura_No the invoice's record number alone; the new row answers to the
// invoice, numbered by record number and invoice number.
TEST_P(E_Fatura, ASecondSendReplacesTheWaitingRow) {
  const qint64 h = invoice(Islem_Faturali_Toptan_Satis);
  TFormSatis_Islem* w = open("ToptanSatFaturas1Click");
  ASSERT_NE(w, nullptr);
  EXPECT_TRUE(send(w).isEmpty());
  const qint64 first = newest();
  EXPECT_EQ(staged(first, "Invoice_ID").toString(), QString::number(h));
  EXPECT_EQ(staged(first, "Fatura_No").toString(), QString::number(h) + L("501"));
  EXPECT_TRUE(send(w).isEmpty());
  const qint64 second = newest();
  ASSERT_NE(second, first);
  EXPECT_EQ(rows("GFatura_Ust"), 2);
  EXPECT_EQ(staged(first, "Invoice_ID").toString(), L("-1"));
  EXPECT_EQ(staged(first, "Fatura_No").toString(), QString::number(h));
  EXPECT_EQ(staged(second, "Invoice_ID").toString(), QString::number(h));
  EXPECT_EQ(staged(second, "Fatura_No").toString(), QString::number(h) + L("501"));
  EXPECT_EQ(stagedLines(first, "Mal_Kodu").size(), 2);
  EXPECT_EQ(stagedLines(second, "Mal_Kodu").size(), 2);
  // Not sent: the number is white and no e-invoice number is shown.
  EXPECT_FALSE(red(w));
  EXPECT_TRUE(w->Edit3->text().isEmpty());
}

// The purchase return goes as "IADE" whatever its zero-VAT code; any other
// invoice as "ISTISNA" with a code other than "351", else as "SATIS".
TEST_P(E_Fatura, KindAndZeroVatCodeGiveTheTransactionKind) {
  const qint64 iade = invoice(Islem_Faturali_Alis_Iade);
  const qint64 satis = invoice(Islem_Faturali_Toptan_Satis);
  const struct {
    const char* command;
    qint64 h;
    const char* kod;
    const char* islem;
  } cases[] = {
      {"MaladeAlFaturas1Click", iade, "301", "IADE"},    {"MaladeAlFaturas1Click", iade, "", "IADE"},
      {"ToptanSatFaturas1Click", satis, "351", "SATIS"}, {"ToptanSatFaturas1Click", satis, "301", "ISTISNA"},
      {"ToptanSatFaturas1Click", satis, "", "SATIS"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.command) + " '" + c.kod + "'");
    db->exec(L("UPDATE Satis_Islem SET Kdv_Sifir_Kod=:k WHERE Kayit_No=:h"), {{L("k"), L(c.kod)}, {L("h"), c.h}});
    TFormSatis_Islem* w = open(c.command);
    ASSERT_NE(w, nullptr);
    ASSERT_EQ(w->belge->kayitNo(), c.h);
    EXPECT_TRUE(send(w).isEmpty());
    EXPECT_EQ(staged(newest(), "Islem_Turu").toString(), L(c.islem));
    EXPECT_EQ(staged(newest(), "Kdv_Sifir_Kod").toString(), L(c.kod));
  }
}

// Each line in the invoice's line order: its unit as the sender's code
// (any letter case), its record number, the item's barcode when the card
// has one.
TEST_P(E_Fatura, LinesCarryTheUnitCodesInLineOrder) {
  const qint64 h = invoice(Islem_Faturali_Toptan_Satis);
  db->exec(L("DELETE FROM Satis_Alt WHERE Islem_No=:h"), {{L("h"), h}});
  const struct {
    const char* birim;
    const char* kod;
  } units[] = {{"mt2", "MTK"},   {"MT2", "MTK"}, {"m2", "MTK"},   {"Kg", "KGM"}, {"paket", "PK"},
               {"Metre", "MTR"}, {"m3", "MTQ"},  {"Adet", "C62"}, {"", "C62"}};
  QVariantList kayitlar, kodlar;
  // Written in reverse: the order is the line order, not the writing order.
  for (int i = int(std::size(units)) - 1; i >= 0; --i)
    kayitlar.prepend(line(h, Islem_Faturali_Toptan_Satis, i + 1, i % 2 ? "K2" : "K1", units[i].birim, 1, 10, 18));
  for (const auto& u : units) kodlar << L(u.kod);
  TFormSatis_Islem* w = open("ToptanSatFaturas1Click");
  ASSERT_NE(w, nullptr);
  EXPECT_TRUE(send(w).isEmpty());
  const qint64 row = newest();
  EXPECT_EQ(staged(row, "Satir_Sayisi").toInt(), int(std::size(units)));
  const QVariantList birim = stagedLines(row, "Birim"), sira = stagedLines(row, "Sira_No"),
                     barkod = stagedLines(row, "Barkod");
  ASSERT_EQ(birim.size(), int(std::size(units)));
  for (int i = 0; i < birim.size(); ++i) {
    SCOPED_TRACE(units[i].birim);
    EXPECT_EQ(birim.at(i).toString(), kodlar.at(i).toString());
    EXPECT_EQ(sira.at(i).toLongLong(), kayitlar.at(i).toLongLong());
    EXPECT_EQ(barkod.at(i).toString(), i % 2 ? QString() : L("8690001"));
  }
}

// With the field map's "Genel_Iskonto" row the header's gross total and
// discount go along, and each line its discount and its share of the gross
// amount (in local money through the document's rates), rounded halves to
// even; the unit price is then the gross one.
TEST_P(E_Fatura, TheFieldMapAddsTheDiscounts) {
  const qint64 h = invoice(Islem_Faturali_Toptan_Satis);
  db->exec(L("DELETE FROM Satis_Alt WHERE Islem_No=:h"), {{L("h"), h}});
  db->exec(L("INSERT INTO Islem_Kur (Islem_No, Kisaltma, Kur) VALUES (:h, 'USD', 32)"), {{L("h"), h}});
  line(h, Islem_Faturali_Toptan_Satis, 1, "K1", "Adet", 2, 100, 18, 110);
  line(h, Islem_Faturali_Toptan_Satis, 2, "K1", "Adet", 4, 300, 18, 10, "USD");
  line(h, Islem_Faturali_Toptan_Satis, 3, "K1", "Adet", 1, 100, 18, 100.125);
  TFormSatis_Islem* w = open("ToptanSatFaturas1Click");
  ASSERT_NE(w, nullptr);
  EXPECT_TRUE(send(w).isEmpty());
  qint64 row = newest();
  EXPECT_TRUE(staged(row, "Genel_Iskonto").isNull());
  for (const QVariant& v : stagedLines(row, "Indirim")) EXPECT_TRUE(v.isNull());
  expectNear(stagedLines(row, "Fiyat").at(0), 50, "net price without the map");

  db->exec(L("INSERT INTO EFatura_Ust (Kayit_No, FAtura_Alan) VALUES (1, 'Genel_Iskonto')"));
  EXPECT_TRUE(send(w).isEmpty());
  row = newest();
  expectNear(staged(row, "Toplam_Tutar"), 1100, "Toplam_Tutar");
  expectNear(staged(row, "Genel_Iskonto"), 46.6, "Genel_Iskonto");
  const QVariantList indirim = stagedLines(row, "Indirim"), oran = stagedLines(row, "Satir_Indirim_Oran"),
                     fiyat = stagedLines(row, "Fiyat");
  ASSERT_EQ(indirim.size(), 3);
  expectNear(indirim.at(0), 10, "Indirim 1");
  expectNear(oran.at(0), 0.0909, "Oran 1");
  expectNear(fiyat.at(0), 55, "Fiyat 1");
  expectNear(indirim.at(1), 20, "Indirim 2");
  expectNear(oran.at(1), 0.0625, "Oran 2");
  expectNear(fiyat.at(1), 80, "Fiyat 2");
  expectNear(indirim.at(2), 0.12, "Indirim 3: a half to the even cent");
}

// The header's texts and dates, the customer's address, and the company's
// or the person's names and numbers; a site left empty is "Degil"; one row
// per delivery note the lines came from.
TEST_P(E_Fatura, HeaderCustomerAndDeliveryNotes) {
  const qint64 sirket = invoice(Islem_Faturali_Toptan_Satis, "M1");
  db->exec(L("INSERT INTO Satis_Islem (Islem_Turu, Irsaliye_No, Irsaliye_Tarih) VALUES ('Toptan Satış', 'IRS-7', "
             ":d)"),
           {{L("d"), QDateTime(QDate(2026, 11, 28), QTime())}});
  const qint64 irsaliye = db->scalar(L("SELECT MAX(Kayit_No) FROM Satis_Islem")).toLongLong();
  db->exec(L("UPDATE Satis_Alt SET Irsaliye_no=:i WHERE Islem_No=:h"), {{L("i"), irsaliye}, {L("h"), sirket}});
  TFormSatis_Islem* w = open("ToptanSatFaturas1Click");
  ASSERT_NE(w, nullptr);
  ASSERT_EQ(w->belge->kayitNo(), sirket);
  EXPECT_TRUE(send(w).isEmpty());
  const qint64 row = newest();
  const struct {
    const char* column;
    QVariant value;
  } expected[] = {
      {"Fatura_Sablon", L("SABLON1")},
      {"URN_Mail", L("urn:mail:x")},
      {"Internet_Sitesi", L("Degil")},
      {"Gonderim_Sekli", L("Kargo")},
      {"Cari_Kod", L("M1")},
      {"Cari_Telefon", L("0312 000")},
      {"Aciklama", L("Notlar")},
      {"Cari_E_Mail", L("a@altin.example")},
      {"EFatura_Tipi", L("TEMELFATURA")},
      {"Odeme_Turu", L("Havale")},
      {"Vergi_Dairesi", L("ÇANKAYA VD")},
      {"Cari_Sehir", L("ANKARA")},
      {"Cari_Ilce", L("ÇANKAYA")},
      {"Cari_Ulke", L("TÜRKİYE")},
      {"Cari_Adres", L("Atatürk Cad. 5")},
      {"Cari_Web", L("altin.example")},
      {"Cari_Ad", L("ALTIN TİCARET")},
      {"Vergi_Numarasi", L("1234567890")},
      {"TC_Kimlik_No", QVariant()},
      {"Title", QVariant()},
      {"Tarih", QDateTime(QDate(2026, 12, 1), QTime())},
      {"Hizmet_Bas_Tar", QDateTime(QDate(2026, 12, 2), QTime())},
      {"Vade", QDateTime(QDate(2027, 1, 1), QTime())},
  };
  for (const auto& e : expected) {
    SCOPED_TRACE(e.column);
    const QVariant v = staged(row, e.column);
    if (e.value.isNull())
      EXPECT_TRUE(v.isNull() || v.toString().isEmpty());
    else if (e.value.type() == QVariant::DateTime)
      EXPECT_EQ(v.toDateTime(), e.value.toDateTime());
    else
      EXPECT_EQ(v.toString(), e.value.toString());
  }
  EXPECT_EQ(staged(row, "Saat").toDateTime().time(), QTime(14, 30));
  ASSERT_EQ(rows("GFatura_Irsaliye"), 1);
  EXPECT_EQ(db->scalar(L("SELECT Irsaliye_No FROM GFatura_Irsaliye WHERE Islem_No=:k"), {{L("k"), row}}).toString(),
            L("IRS-7"));
  EXPECT_EQ(db->scalar(L("SELECT Tarih FROM GFatura_Irsaliye WHERE Islem_No=:k"), {{L("k"), row}}).toDate(),
            QDate(2026, 11, 28));

  // A person: the card's names and identity number.
  db->exec(L("UPDATE Satis_Islem SET Musteri_No='M2', Cari_Kod='M2', Internet_Sitesi='www.x' WHERE Kayit_No=:h"),
           {{L("h"), sirket}});
  EXPECT_TRUE(send(w).isEmpty());
  const qint64 sahis = newest();
  EXPECT_EQ(staged(sahis, "Cari_Ad").toString(), L("AYŞE"));
  EXPECT_EQ(staged(sahis, "Cari_Devam").toString(), L("YILMAZ"));
  EXPECT_EQ(staged(sahis, "TC_Kimlik_No").toString(), L("11111111111"));
  EXPECT_EQ(staged(sahis, "Title").toString(), L("Dr."));
  EXPECT_TRUE(staged(sahis, "Vergi_Numarasi").toString().isEmpty());
  EXPECT_EQ(staged(sahis, "Cari_Sehir").toString(), L("İZMİR"));
  EXPECT_EQ(staged(sahis, "Internet_Sitesi").toString(), L("www.x"));
}

// What the staging cannot carry is refused before anything is written: a
// VAT rate the staged header has no column for (named), zero-VAT lines
// with an amount and no reason, a line without quantity. The invoice's
// waiting row stays as it was (it is replaced only together with a new
// row), and no sender starts. A reason lets the zero-VAT lines go.
TEST_P(E_Fatura, WhatCannotBeStagedIsRefusedAndChangesNothing) {
  const qint64 h = invoice(Islem_Faturali_Toptan_Satis);
  TFormSatis_Islem* w = open("ToptanSatFaturas1Click");
  ASSERT_NE(w, nullptr);
  EXPECT_TRUE(send(w).isEmpty());
  const qint64 waiting = newest();
  // A sender that would fail the test if started.
  sender(home.path() + L("/yok/EFatura"));

  const struct {
    const char* what;
    double miktar, tutar, kdvO;
    const char* text;
    const char* caption;
  } cases[] = {
      {"5 %", 1, 50, 5, "%5 KDV Oranlı Satırlar E-Fatura Aktarımında Taşınamıyor", "KDV Uyarısı"},
      {"0.5 %", 1, 50, 0.5, "%0,5 KDV Oranlı Satırlar", "KDV Uyarısı"},
      {"0 % without a reason", 1, 50, 0,
       "Lütfen Sıfır Kdv Sebebini Belirtiniz...! ÖNEMLİ: Sıfır KDV olan bir faturada "
       "başka KDV bedelli Ürün Giremezsiniz",
       "KDV Uyarısı"},
      {"no quantity", 0, 50, 18, "'K2' Ürününün Satırında Miktar Yok", "E-Fatura Gönderim İşlemi"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const qint64 satir = line(h, Islem_Faturali_Toptan_Satis, 3, "K2", "Adet", c.miktar, c.tutar, c.kdvO);
    const QVector<dialogs::Shown> shown = send(w);
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(shown.at(0).text.startsWith(L(c.text))) << shown.at(0).text.toStdString();
    EXPECT_EQ(shown.at(0).caption, L(c.caption));
    EXPECT_EQ(rows("GFatura_Ust"), 1);
    EXPECT_EQ(rows("GFatura_Alt"), 2);
    EXPECT_EQ(staged(waiting, "Invoice_ID").toString(), QString::number(h));
    EXPECT_EQ(staged(waiting, "Fatura_No").toString(), QString::number(h) + L("501"));
    db->exec(L("DELETE FROM Satis_Alt WHERE Kayit_No=:k"), {{L("k"), satir}});
  }

  // A value the staged row cannot hold fails the whole staging: the waiting
  // row is replaced only together with its successor.
  db->exec(L("UPDATE Satis_Islem SET Odeme_Turu=:o WHERE Kayit_No=:h"),
           {{L("o"), QString(30, QLatin1Char('x'))}, {L("h"), h}});
  {
    const QVector<dialogs::Shown> shown = send(w);
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(shown.at(0).text.contains(L("Odeme_Turu"))) << shown.at(0).text.toStdString();
    EXPECT_EQ(rows("GFatura_Ust"), 1);
    EXPECT_EQ(staged(waiting, "Invoice_ID").toString(), QString::number(h));
  }
  db->exec(L("UPDATE Satis_Islem SET Odeme_Turu='Havale' WHERE Kayit_No=:h"), {{L("h"), h}});

  // A sent invoice is never staged again.
  db->exec(L("UPDATE GFatura_Ust SET UUID='U-1', E_Fatura_No='GIB2026' WHERE Kayit_no=:k"), {{L("k"), waiting}});
  QVector<dialogs::Shown> shown = send(w);
  ASSERT_EQ(shown.size(), 1);
  EXPECT_EQ(shown.at(0).text, L("Belirttiğiniz Faturanın Gönderim İşlemi Gerçekleşmiş...!"));
  EXPECT_EQ(shown.at(0).caption, kBaslik);
  EXPECT_EQ(rows("GFatura_Ust"), 1);
  db->exec(L("UPDATE GFatura_Ust SET UUID=NULL WHERE Kayit_no=:k"), {{L("k"), waiting}});

  // With a reason the zero-VAT lines go, their base in KDV_0.
  sender(L("/bin/true"));
  line(h, Islem_Faturali_Toptan_Satis, 3, "K2", "Adet", 1, 50, 0);
  db->exec(L("UPDATE Satis_Islem SET Sifir_Kdv_Sebebi='İhracat', Kdv_Sifir_Kod='301' WHERE Kayit_No=:h"),
           {{L("h"), h}});
  shown = send(w);
  EXPECT_TRUE(shown.isEmpty());
  expectNear(staged(newest(), "KDV_0"), 50, "KDV_0");
  EXPECT_EQ(staged(waiting, "Invoice_ID").toString(), L("-1"));
}

// Each rate in use has its column: today's 10 % and 20 % as the older
// rates, each column holding the base of its lines, the columns of rates
// not in use left empty.
TEST_P(E_Fatura, EveryRateInUseHasItsColumn) {
  const struct {
    const char* what;
    std::vector<std::pair<double, double>> lines;  // VAT rate, base
  } cases[] = {
      {"20 %", {{20, 300}, {20, 200}}},
      {"10 % and 20 %", {{10, 150}, {20, 400}}},
      {"1 %, 8 % and 10 %", {{1, 10}, {8, 20}, {10, 30}}},
  };
  const std::pair<double, const char*> columns[] = {{0, "KDV_0"},   {1, "Kdv_1"},   {8, "Kdv_8"},
                                                    {10, "Kdv_10"}, {18, "Kdv_18"}, {20, "Kdv_20"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const qint64 h = invoice(Islem_Faturali_Toptan_Satis);
    db->exec(L("DELETE FROM Satis_Alt WHERE Islem_No=:h"), {{L("h"), h}});
    double sira = 0;
    for (const auto& [oran, tutar] : c.lines) line(h, Islem_Faturali_Toptan_Satis, ++sira, "K1", "Adet", 1, tutar, oran);
    TFormSatis_Islem* w = open("ToptanSatFaturas1Click");
    ASSERT_NE(w, nullptr);
    w->Kayit_Goster(h);
    ASSERT_EQ(w->belge->kayitNo(), h);
    const QVector<dialogs::Shown> shown = send(w);
    for (const dialogs::Shown& m : shown) ADD_FAILURE() << m.caption.toStdString() << ": " << m.text.toStdString();
    const qint64 row = newest();
    ASSERT_EQ(staged(row, "Invoice_ID").toString(), QString::number(h));
    for (const auto& [oran, column] : columns) {
      double base = 0;
      bool used = false;
      for (const auto& [o, tutar] : c.lines)
        if (o == oran) base += tutar, used = true;
      if (used)
        expectNear(staged(row, column), base, column);
      else
        EXPECT_TRUE(staged(row, column).isNull()) << column;
    }
    EXPECT_EQ(stagedLines(row, "Kdv_Oran").size(), int(c.lines.size()));
    closeWindow(w);
  }
}

// A sender that cannot be started is told, naming the program; the staged
// row waits for the next send.
TEST_P(E_Fatura, ASenderThatDoesNotStartIsTold) {
  const qint64 h = invoice(Islem_Faturali_Toptan_Satis);
  const QString program = home.path() + L("/yok/EFatura");
  sender(program);
  TFormSatis_Islem* w = open("ToptanSatFaturas1Click");
  ASSERT_NE(w, nullptr);
  const QVector<dialogs::Shown> shown = send(w);
  ASSERT_EQ(shown.size(), 1);
  EXPECT_EQ(shown.at(0).kind, dialogs::Kind::Warning);
  EXPECT_EQ(shown.at(0).caption, kBaslik);
  EXPECT_TRUE(shown.at(0).text.startsWith(L("E-Fatura Gönderici Programı Başlatılamadı...!")));
  EXPECT_TRUE(shown.at(0).text.contains(QDir::toNativeSeparators(program)));
  EXPECT_EQ(staged(newest(), "Invoice_ID").toString(), QString::number(h));
}

// The sender is the program the workstation names, started with the mode,
// the staged row, "6" and the company's file name as four arguments, after
// the rows were committed. The stand-in fills UUID and its number as the
// sender does; the next send is refused, the invoice number turns red and
// the sender's number shows; "E-Arşiv İptal" starts the sender with mode
// "2". Moving to another invoice shows its own state.
TEST_P(E_Fatura, TheSenderFillsTheRowAndTheWindowShowsIt) {
  const qint64 h = invoice(Islem_Faturali_Toptan_Satis);
  const qint64 other = invoice(Islem_Faturali_Toptan_Satis);
  db->exec(L("UPDATE Satis_Islem SET Fatura_Tarih=:d WHERE Kayit_No=:h"),
           {{L("d"), QDateTime(QDate(2026, 12, 5), QTime())}, {L("h"), other}});
  const QString folder = home.path() + L("/EFAtura");
  QDir().mkpath(folder);
  const QString log = folder + L("/gonderim.log");
  const QString script = folder + L("/EFatura");
  {
    QFile f(script);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QStringLiteral("#!/bin/sh\nexec '%1' '%2' '%3' \"$@\"\n")
                .arg(QCoreApplication::applicationDirPath() + L("/balmo_efatura_stand_in"), companyString, log)
                .toUtf8());
    f.close();
    f.setPermissions(f.permissions() | QFileDevice::ExeOwner);
  }
  sender(script);
  const auto logged = [&log] {
    QFile f(log);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
  };
  // The sender's runs logged so far: each ends with its outcome.
  const auto entries = [&logged] {
    const QStringList lines = logged().split(L("\n"), Qt::SkipEmptyParts);
    return int(std::count_if(lines.begin(), lines.end(), [](const QString& l) { return !l.startsWith(L("[")); }));
  };

  TFormSatis_Islem* w = open("ToptanSatFaturas1Click");
  ASSERT_NE(w, nullptr);
  ASSERT_EQ(w->belge->kayitNo(), h);
  {
    // Not staged yet: the cancel does nothing.
    EXPECT_TRUE(cancel(w).isEmpty());
  }
  EXPECT_TRUE(send(w).isEmpty());
  const qint64 row = newest();
  ASSERT_TRUE(eventually([&] { return entries() >= 1; })) << logged().toStdString();
  EXPECT_EQ(logged(), L("[1]\n[%1]\n[6]\n[a b;c'd \"e\"]\nok\n").arg(row));
  EXPECT_EQ(staged(row, "UUID").toString(), L("UUID-%1").arg(row));

  // Sent: refused, and shown.
  QVector<dialogs::Shown> shown = send(w);
  ASSERT_EQ(shown.size(), 1);
  EXPECT_EQ(shown.at(0).text, L("Belirttiğiniz Faturanın Gönderim İşlemi Gerçekleşmiş...!"));
  EXPECT_EQ(rows("GFatura_Ust"), 1);
  EXPECT_TRUE(red(w));
  EXPECT_EQ(w->Edit3->text(), L("EFT%1").arg(row));
  screenshot(w, L("e_fatura_gonderildi"));

  // The e-archive cancel goes to the sender with mode 2.
  EXPECT_TRUE(cancel(w).isEmpty());
  ASSERT_TRUE(eventually([&] { return entries() >= 2; })) << logged().toStdString();
  EXPECT_TRUE(logged().endsWith(L("[2]\n[%1]\n[6]\n[a b;c'd \"e\"]\nok\n").arg(row))) << logged().toStdString();
  EXPECT_EQ(staged(row, "Iptal").toString(), L("True"));

  // The other invoice: not sent, white; staged but not sent, its cancel is
  // refused. The window holds one invoice: the other comes as the search
  // brings it.
  w->Kayit_Goster(other, 0);
  ASSERT_EQ(w->belge->kayitNo(), other);
  EXPECT_FALSE(red(w));
  EXPECT_TRUE(w->Edit3->text().isEmpty());
  sender(L("/bin/true"));
  EXPECT_TRUE(send(w).isEmpty());
  shown = cancel(w);
  ASSERT_EQ(shown.size(), 1);
  EXPECT_EQ(shown.at(0).text, L("Belirttiğiniz Faturanın Gönderim İşlemi Yapılmamış...!"));
  EXPECT_EQ(shown.at(0).caption, kBaslik);
  // Back on the sent one.
  w->Kayit_Goster(h, 0);
  EXPECT_TRUE(red(w));
  EXPECT_EQ(w->Edit3->text(), L("EFT%1").arg(row));
}

// Two workstations send the same invoice at once: the second waits for the
// first's staging, then replaces its waiting row; one row answers to the
// invoice.
class E_FaturaTwoWorkstations : public E_Fatura {};

TEST_P(E_FaturaTwoWorkstations, TheSecondSendWaitsAndReplacesTheFirst) {
  const qint64 h = invoice(Islem_Faturali_Toptan_Satis);
  TFormSatis_Islem* w = open("ToptanSatFaturas1Click");
  ASSERT_NE(w, nullptr);
  const QVariant pid = DataModule1->ADOZNT.scalar(L("SELECT pg_backend_pid()"));
  OtherWorkstation first(companyString, [&](Connection& c, OtherWorkstation& self) {
    Transaction t(c);
    c.exec(L("SELECT Kayit_No FROM Satis_Islem WHERE Kayit_No=:h") + c.dialect().forUpdate(), {{L("h"), h}});
    c.exec(L("INSERT INTO GFatura_Ust (Invoice_ID, Fatura_No) VALUES (:id, :no)"),
           {{L("id"), QString::number(h)}, {L("no"), QString(QString::number(h) + L("501"))}});
    self.step = 1;
    OtherWorkstation::waitUntil([&] { return OtherWorkstation::waitsForALock(c, pid); });
    t.commit();
  });
  ASSERT_TRUE(first.waitForStep(1));
  EXPECT_TRUE(send(w).isEmpty());
  EXPECT_EQ(first.join(), "");
  EXPECT_EQ(rows("GFatura_Ust"), 2);
  EXPECT_EQ(
      db->scalar(L("SELECT COUNT(*) FROM GFatura_Ust WHERE Invoice_ID=:id"), {{L("id"), QString::number(h)}}).toInt(),
      1);
  EXPECT_EQ(staged(newest(), "Invoice_ID").toString(), QString::number(h));
}

INSTANTIATE_TEST_SUITE_P(Engines, E_FaturaTwoWorkstations, ::testing::Values(Engine::PostgreSQL), engineName);
