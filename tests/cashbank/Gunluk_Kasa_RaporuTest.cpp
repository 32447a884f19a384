// The payment report "Ödeme Raporu" opened by the main window's command
// "Ödeme Analizi", on a whole company of each engine: a month of two sales
// with open-account, card, mail-order and down-payment parts, receipts,
// wires and cheques merged into one row; the days apart; documents that do
// not count (cancelled, not posted to accounts, of another kind, without the
// rate of their down payment); payment rows of one kind adding up; a
// warehouse counting a document once; staff; the sections; the firm's
// account left out after a right click; the columns each run shows; two
// workstations apart; the print and the Excel file.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlQuery>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include "CashbankFixture.h"
#include "cashbank/reports/Gunluk_Kasa_Raporu.h"
#include "fixtures/Xlsx.h"
#include "platform/DataGrid.h"
#include "platform/Dataset.h"
#include "platform/DateEdit.h"
#include "platform/Report.h"

namespace {

QDateTime at(int y, int m, int d, int h = 10, int min = 0) { return QDateTime(QDate(y, m, d), QTime(h, min)); }

class GunlukKasaRaporu : public CashbankTest {
 protected:
  void SetUp() override {
    CashbankTest::SetUp();
    if (HasFatalFailure()) return;
    for (const char* t : {"Satis_Islem", "Satis_Alt", "Kapali_Fatura", "Islem_Kur", "Fis_Turu", "Taksilat_Alt",
                          "TahsilatMak", "Havale", "Havale_Kur", "Cek_Senet_Alt", "Cek_Senet", "Depo", "Eleman"})
      db->exec(L("DELETE FROM %1").arg(L(t)));
    // Profiles posted to the accounts and one that is not.
    for (const auto& [fis, entegre] : {std::pair{"FT", "True"}, {"FX", "False"}})
      db->exec(L("INSERT INTO Fis_Turu (Fis_Adi, Cari_Entegre) VALUES (:f, :e)"), {{L("f"), L(fis)}, {L("e"), L(entegre)}});
    for (const char* d : {"MERKEZ", "ŞUBE"}) db->exec(L("INSERT INTO Depo (Depo) VALUES (:d)"), {{L("d"), L(d)}});
  }

  struct Belge {
    const char* tur = "Faturalı Toptan Satış";
    QDateTime tarih;
    double kalan = 0;    // open-account part
    double pesinat = 0;  // down payment, in Pesinat_Kur
    const char* pesinatKur = "TL";
    const char* fis = "FT";
    const char* iptal = "False";
    const char* personel = "";
  };
  // A sales document with its lira rate row; its number.
  qint64 belge(const Belge& b) {
    db->exec(L("INSERT INTO Satis_Islem (Islem_Turu, Tarih, Kalan_Miktar, Kalan_Doviz_Kur, Pesinat, Pesinat_Kur, "
               "Faturalandi, Kalan_Banka, Personel_No, Cari_Kod) VALUES (:t, :d, :k, 1, :p, :pk, :f, :i, :pn, 'C1')"),
             {{L("t"), L(b.tur)},
              {L("d"), b.tarih},
              {L("k"), b.kalan},
              {L("p"), b.pesinat},
              {L("pk"), L(b.pesinatKur)},
              {L("f"), L(b.fis)},
              {L("i"), L(b.iptal)},
              {L("pn"), L(b.personel)}});
    const qint64 no = db->scalar(L("SELECT MAX(Kayit_No) FROM Satis_Islem")).toLongLong();
    db->exec(L("INSERT INTO Islem_Kur (Islem_No, Kisaltma, Doviz, Kur) VALUES (:n, 'TL', 'TL', 1)"), {{L("n"), no}});
    return no;
  }
  // A payment row of a document: the kind, amount, drawn and deposited amounts, Cari_Kod.
  void odeme(qint64 no, const QDateTime& tarih, const char* tur, double tutar, QVariant cekilen = {},
             QVariant yatan = {}, const char* cari = "C1") {
    db->exec(L("INSERT INTO Kapali_Fatura (Islem_No, Tarih, Islem_Turu, TLTutar, Tutar, Cekilen_Tutar, Banka_Yatan, "
               "Cari_Kod, Doviz) VALUES (:n, :d, :t, :tl, :tl, :c, :b, :k, 'TL')"),
             {{L("n"), no},
              {L("d"), tarih},
              {L("t"), L(tur)},
              {L("tl"), tutar},
              {L("c"), cekilen},
              {L("b"), yatan},
              {L("k"), L(cari)}});
  }
  void satir(qint64 no, const char* depo) {
    db->exec(L("INSERT INTO Satis_Alt (Islem_No, Depo, Mal_Kodu, Miktar) VALUES (:n, :d, 'M1', 1)"),
             {{L("n"), no}, {L("d"), L(depo)}});
  }
  // A receipt of one line.
  void makbuz(const QDateTime& tarih, const char* tur, double tutar, const char* car = "C1",
              const char* personel = "") {
    db->exec(L("INSERT INTO TahsilatMak (Musteri_No, Tarih, Islem_Turu, Personel) VALUES (:c, :d, :t, :p)"),
             {{L("c"), L(car)}, {L("d"), tarih}, {L("t"), L(tur)}, {L("p"), L(personel)}});
    const qint64 no = db->scalar(L("SELECT MAX(Kayit_No) FROM TahsilatMak")).toLongLong();
    db->exec(L("INSERT INTO Taksilat_Alt (Makbuz_No, Tarih, Islem_Turu, TLTutar, Doviz, Car_Kod, Miktar) "
               "VALUES (:n, :d, :t, :tl, 'TL', :c, :tl)"),
             {{L("n"), no}, {L("d"), tarih}, {L("t"), L(tur)}, {L("tl"), tutar}, {L("c"), L(car)}});
  }
  // A wire of an amount in a currency at its rate; an empty account is none.
  void havale(const QDateTime& tarih, const char* tur, double tutar, const char* doviz = "TL", double kur = 1,
              const char* car = "C1", const char* personel = "") {
    db->exec(L("INSERT INTO Havale (Tarih, Islem_Turu, Tutar, K_Doviz, K_Hesap_No, Car_Kod, Personel) "
               "VALUES (:d, :t, :tu, :k, 'H-1', :c, :p)"),
             {{L("d"), tarih},
              {L("t"), L(tur)},
              {L("tu"), tutar},
              {L("k"), L(doviz)},
              {L("c"), *car ? QVariant(L(car)) : QVariant()},
              {L("p"), L(personel)}});
    const qint64 no = db->scalar(L("SELECT MAX(Kayit_no) FROM Havale")).toLongLong();
    db->exec(L("INSERT INTO Havale_Kur (Islem_No, Kisaltma, Doviz, Kur) VALUES (:n, :k, :k, :r)"),
             {{L("n"), no}, {L("k"), L(doviz)}, {L("r"), kur}});
  }
  // A cheque or note slip of one line.
  void cek(const QDateTime& tarih, const char* tur, double tutar, const char* car = "C1", const char* personel = "") {
    db->exec(L("INSERT INTO Cek_Senet (Tarih, Islem_Turu, Personel) VALUES (:d, :t, :p)"),
             {{L("d"), tarih}, {L("t"), L(tur)}, {L("p"), L(personel)}});
    const qint64 no = db->scalar(L("SELECT MAX(Kayit_no) FROM Cek_Senet")).toLongLong();
    db->exec(L("INSERT INTO Cek_Senet_Alt (Islem_No, Tarih, Islem_Turu, TLTutar, Car_Kod) VALUES (:n, :d, :t, :tl, :c)"),
             {{L("n"), no}, {L("d"), tarih}, {L("t"), L(tur)}, {L("tl"), tutar}, {L("c"), L(car)}});
  }

  // March 2024: two sales, the receipts, wires and cheques of the month,
  // documents that must not count, and movements on the days around it.
  void mart() {
    // The first sale: open account, card and mail order paid, a down
    // payment; its own open-account part does not count, it has payment rows.
    const qint64 s1 = belge({.tarih = at(2024, 3, 5), .kalan = 9999, .pesinat = 300});
    odeme(s1, at(2024, 3, 5), "Açık Hesap", 3000);
    odeme(s1, at(2024, 3, 5), "Visa", 1000, 1000, 960);
    odeme(s1, at(2024, 3, 5), "Mail Order", 500, {}, 490);
    // The second: nothing but its open account.
    belge({.tur = "Faturalı Perakende Satış", .tarih = at(2024, 3, 12), .kalan = 500});
    // Cancelled, not posted to accounts, a purchase, a down payment without its rate.
    const qint64 iptal = belge({.tarih = at(2024, 3, 5), .kalan = 7000, .pesinat = 7000, .iptal = "True"});
    odeme(iptal, at(2024, 3, 5), "Nakit", 7000);
    belge({.tarih = at(2024, 3, 12), .kalan = 7000, .pesinat = 7000, .fis = "FX"});
    const qint64 alis = belge({.tur = "Faturalı Alış", .tarih = at(2024, 3, 12), .kalan = 7000, .pesinat = 7000});
    odeme(alis, at(2024, 3, 12), "Nakit", 7000);
    belge({.tarih = at(2024, 3, 12), .kalan = 7000, .pesinat = 10, .pesinatKur = "USD"});
    // The cash receipts; a kind without a column counts nowhere.
    makbuz(at(2024, 3, 20), "Tahsilat", 600);
    makbuz(at(2024, 3, 20), "Tediye", 100);
    makbuz(at(2024, 3, 5), "Genel Giderler", 100);
    makbuz(at(2024, 3, 31, 23, 0), "Personel Maaş", 50);
    makbuz(at(2024, 3, 20), "Cari Borçlandır", 999);
    // Wires: dollars at their rate, the last one late on the last day.
    havale(at(2024, 3, 12), "Gelen Havale", 100, "USD", 30);
    havale(at(2024, 3, 31, 17, 30), "Giden Havale", 200);
    cek(at(2024, 3, 20), "Çek Portföye Alındı", 750);
    cek(at(2024, 3, 20), "Senet Verildi", 250);
    // Around the month.
    makbuz(at(2024, 2, 29, 18, 0), "Tahsilat", 5000);
    havale(at(2024, 4, 1, 0, 0), "Gelen Havale", 5000);
  }

  TFormGunluk_Kasa_Raporu* open() {
    auto* w = openFromCommand<TFormGunluk_Kasa_Raporu>("dxBarButton57Click", "TFormGunluk_Kasa_Raporu");
    EXPECT_NE(w, nullptr);
    return w;
  }
  // A box toggled from the keyboard, as the user does.
  static void toggle(QCheckBox* box) {
    box->setFocus();
    QTest::keyClick(box, Qt::Key_Space);
  }
  static void run(TFormGunluk_Kasa_Raporu* w) {
    dialogs::Script script;
    QTest::mouseClick(w->BitBtn1, Qt::LeftButton);
    EXPECT_TRUE(messages(script).isEmpty()) << messages(script).join(L("; ")).toStdString();
  }
  static void dates(TFormGunluk_Kasa_Raporu* w, const QDate& ilk, const QDate& son) {
    w->dxDateEdit1->setDate(ilk);
    w->dxDateEdit2->setDate(son);
    if (!w->CheckBox1->isChecked()) toggle(w->CheckBox1);
    if (!w->CheckBox2->isChecked()) toggle(w->CheckBox2);
  }

  // The rows the window shows, each as "day.month.year" and its filled
  // columns of the list ("Nakit=300"; empty ones left out).
  static QStringList shown(TFormGunluk_Kasa_Raporu* w, std::initializer_list<const char*> cols) {
    Dataset& d = w->ADOQueryKasa_Durumu;
    QStringList out;
    for (int r = 0; r < d.recordCount(); ++r) {
      const auto value = [&](const char* c) { return d.valueAt(r, d.findField(L(c))->index()); };
      QStringList row{QStringLiteral("%1.%2.%3")
                          .arg(value("Gun").toInt())
                          .arg(value("Ay").toInt())
                          .arg(value("Yil").toInt())};
      for (const char* c : cols)
        if (!value(c).isNull() && value(c).isValid()) row << L(c) + L("=") + QString::number(value(c).toDouble());
      out << row.join(L(" "));
    }
    return out;
  }
  static QStringList visibleColumns(TFormGunluk_Kasa_Raporu* w) {
    QStringList out;
    for (const GridColumn& c : w->dxDBGrid1->columns())
      if (c.visible) out << c.fieldName;
    return out;
  }
};
BALMO_ON_BOTH_ENGINES(GunlukKasaRaporu);

const std::initializer_list<const char*> kAll = {
    "Acik_Hesap",     "Nakit",          "Kredi_Karti",      "Cekilen_Tutar",    "TekCekim_Tutar",
    "TekCekimCekilen_Tutar", "Mail_Order", "Bankaya_Yatan", "Satis_Cekler",     "Satis_Senetler",
    "Cek",            "Senet",          "Verilen_Cekler",   "Verilen_Senetler", "Cirolanan_Cekler",
    "Cirolanan_Senetler", "Gelen_Havale", "Giden_Havale",   "Tahsilat",         "Tediye",
    "Genel_Gider",    "Personel_Maas",  "Satis_Toplam",     "Komisyon_Bedeli",  "Kasa_Toplam"};

}  // namespace

// The command opens the child window as the user first sees it: the
// warehouses after a blank entry, both dates today and unticked, the month
// period, every section and kind ticked, the hidden box hidden, and only the
// period and currency shown in the grid.
TEST_P(GunlukKasaRaporu, OpensFromTheCommandWithItsDefaults) {
  TFormGunluk_Kasa_Raporu* w = open();
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(FormGunluk_Kasa_Raporu, w);
  EXPECT_NE(qobject_cast<QMdiSubWindow*>(w->parentWidget()), nullptr);
  EXPECT_EQ(w->windowTitle(), L("Ödeme Raporu"));
  QStringList depolar;
  for (int i = 0; i < w->ComboBox1->count(); ++i) depolar << w->ComboBox1->itemText(i);
  EXPECT_EQ(depolar, (QStringList{L(" "), L("MERKEZ"), L("ŞUBE")}));
  EXPECT_EQ(w->ComboBox1->currentIndex(), 0);
  EXPECT_EQ(w->dxDateEdit1->date(), QDate::currentDate());
  EXPECT_EQ(w->dxDateEdit2->date(), QDate::currentDate());
  EXPECT_FALSE(w->CheckBox1->isChecked());
  EXPECT_FALSE(w->CheckBox2->isChecked());
  EXPECT_TRUE(w->RadioAy->isChecked());
  for (QCheckBox* c : {w->CheckBox3, w->CheckBox4, w->CheckBox5, w->CheckBox7, w->CheckBox8, w->CheckBox9,
                       w->CheckBox10, w->CheckBox11, w->CheckBox12, w->CheckBox13})
    EXPECT_TRUE(c->isChecked()) << c->text().toStdString();
  EXPECT_FALSE(w->CheckBox14->isVisible());
  EXPECT_EQ(w->Notebook1->currentWidget()->objectName(), L("Satis"));
  EXPECT_EQ(visibleColumns(w), (QStringList{L("Gun"), L("Ay"), L("Yil"), L("Doviz")}));
  screenshot("Gunluk_Kasa_Raporu_acilis");
  // Esc closes it.
  w->BitBtn1->setFocus();
  QTest::keyClick(w->BitBtn1, Qt::Key_Escape);
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(FormGunluk_Kasa_Raporu, nullptr);
}

// A month of two sales: the open account of the first's payment rows and of
// the second document, card and mail order with what reached the bank, the
// down payment, the receipts, the dollar wire at its rate, the cheques; the
// cancelled, unposted, purchase and unrated documents and the days around
// the month (the last day counted whole) left out.
TEST_P(GunlukKasaRaporu, AMonthOfSalesReceiptsWiresAndCheques) {
  mart();
  TFormGunluk_Kasa_Raporu* w = open();
  ASSERT_NE(w, nullptr);
  dates(w, QDate(2024, 3, 1), QDate(2024, 3, 31));
  run(w);
  EXPECT_EQ(shown(w, kAll),
            QStringList{L("0.3.2024 Acik_Hesap=3500 Nakit=300 Kredi_Karti=1000 Cekilen_Tutar=1000 Mail_Order=500 "
                          "Bankaya_Yatan=1450 Cek=750 Verilen_Senetler=250 Gelen_Havale=3000 Giden_Havale=200 "
                          "Tahsilat=600 Tediye=100 Genel_Gider=100 Personel_Maas=50 Satis_Toplam=5300 "
                          "Komisyon_Bedeli=50 Kasa_Toplam=650")});
  Dataset& d = w->ADOQueryKasa_Durumu;
  EXPECT_EQ(d.field(L("Doviz")).asString(), L("TL"));
  EXPECT_EQ(d.field(L("Islem_Turu")).asString(), L("Satış"));
  EXPECT_EQ(w->dxDBGrid1->dataset(), &d);
  screenshot("Gunluk_Kasa_Raporu_ay");
}

// "Gün": one row a day that has movements, in date order; without the date
// boxes the days around the month come too. A receipt of a kind without a
// column still makes its day's row, with zero totals.
TEST_P(GunlukKasaRaporu, DaysApartWithoutTheDateBoxes) {
  mart();
  makbuz(at(2024, 3, 25), "Cari Alacaklandır", 10);
  TFormGunluk_Kasa_Raporu* w = open();
  ASSERT_NE(w, nullptr);
  w->RadioGun->setFocus();
  QTest::keyClick(w->RadioGun, Qt::Key_Space);
  ASSERT_TRUE(w->RadioGun->isChecked());
  run(w);
  EXPECT_EQ(shown(w, kAll),
            (QStringList{L("29.2.2024 Tahsilat=5000 Satis_Toplam=0 Komisyon_Bedeli=0 Kasa_Toplam=5000"),
                         L("5.3.2024 Acik_Hesap=3000 Nakit=300 Kredi_Karti=1000 Cekilen_Tutar=1000 Mail_Order=500 "
                           "Bankaya_Yatan=1450 Genel_Gider=100 Satis_Toplam=4800 Komisyon_Bedeli=50 Kasa_Toplam=200"),
                         L("12.3.2024 Acik_Hesap=500 Nakit=0 Gelen_Havale=3000 Satis_Toplam=500 Komisyon_Bedeli=0 "
                           "Kasa_Toplam=0"),
                         L("20.3.2024 Cek=750 Verilen_Senetler=250 Tahsilat=600 Tediye=100 Satis_Toplam=0 "
                           "Komisyon_Bedeli=0 Kasa_Toplam=500"),
                         L("25.3.2024 Satis_Toplam=0 Komisyon_Bedeli=0 Kasa_Toplam=0"),
                         L("31.3.2024 Giden_Havale=200 Personel_Maas=50 Satis_Toplam=0 Komisyon_Bedeli=0 "
                           "Kasa_Toplam=-50"),
                         L("1.4.2024 Gelen_Havale=5000 Satis_Toplam=0 Komisyon_Bedeli=0 Kasa_Toplam=0")}));
}

// Payment rows of one kind meeting on a row and column add up: two
// customers' cash, cheque kinds, and card payments, which with "Tek Çekimi
// Ayır" are split by their single-shot mark.
TEST_P(GunlukKasaRaporu, PaymentRowsOfOneKindAddUp) {
  const qint64 s = belge({.tarih = at(2024, 5, 10)});
  odeme(s, at(2024, 5, 10), "Nakit", 1000, {}, {}, "C1");
  odeme(s, at(2024, 5, 10), "Nakit", 500, {}, {}, "C2");
  odeme(s, at(2024, 5, 10), "Çek", 200, {}, {}, "C1");
  odeme(s, at(2024, 5, 10), "Müşteri Çeki", 300, {}, {}, "C2");
  odeme(s, at(2024, 5, 10), "Senet", 40, {}, {}, "C1");
  odeme(s, at(2024, 5, 11), "Visa", 400, 380, 370, "True");
  odeme(s, at(2024, 5, 11), "Visa", 100, 90, 80, "C1");
  odeme(s, at(2024, 5, 11), "Visa", 50, 45, 40, "C2");
  TFormGunluk_Kasa_Raporu* w = open();
  ASSERT_NE(w, nullptr);
  const auto cols = {"Nakit", "Satis_Cekler", "Satis_Senetler", "Kredi_Karti", "Cekilen_Tutar", "TekCekim_Tutar",
                     "TekCekimCekilen_Tutar", "Bankaya_Yatan", "Satis_Toplam", "Komisyon_Bedeli"};
  run(w);
  EXPECT_EQ(shown(w, cols), QStringList{L("0.5.2024 Nakit=1500 Satis_Cekler=500 Satis_Senetler=40 Kredi_Karti=150 "
                                          "Cekilen_Tutar=135 TekCekim_Tutar=400 TekCekimCekilen_Tutar=380 "
                                          "Bankaya_Yatan=490 Satis_Toplam=2590 Komisyon_Bedeli=60")});
  toggle(w->CheckBox13);
  run(w);
  EXPECT_EQ(shown(w, cols), QStringList{L("0.5.2024 Nakit=1500 Satis_Cekler=500 Satis_Senetler=40 Kredi_Karti=550 "
                                          "Cekilen_Tutar=515 Bankaya_Yatan=490 Satis_Toplam=2590 "
                                          "Komisyon_Bedeli=60")});
}

// A warehouse keeps the documents with a line there, each counted once
// however many of its lines are there; the blank entry keeps them all.
TEST_P(GunlukKasaRaporu, AWarehouseCountsADocumentOnce) {
  const qint64 a = belge({.tarih = at(2024, 6, 10), .pesinat = 40});
  odeme(a, at(2024, 6, 10), "Nakit", 100);
  satir(a, "MERKEZ");
  satir(a, "MERKEZ");
  satir(a, "ŞUBE");
  const qint64 b = belge({.tarih = at(2024, 6, 11), .kalan = 70, .pesinat = 10});
  for (int i = 0; i < 3; ++i) satir(b, "MERKEZ");
  satir(belge({.tarih = at(2024, 6, 12), .kalan = 900, .pesinat = 5}), "ŞUBE");
  TFormGunluk_Kasa_Raporu* w = open();
  ASSERT_NE(w, nullptr);
  w->ComboBox1->setFocus();
  QTest::keyClick(w->ComboBox1, Qt::Key_Down);
  ASSERT_EQ(w->ComboBox1->currentText(), L("MERKEZ"));
  run(w);
  EXPECT_EQ(shown(w, {"Acik_Hesap", "Nakit", "Satis_Toplam"}),
            QStringList{L("0.6.2024 Acik_Hesap=70 Nakit=150 Satis_Toplam=220")});
  QTest::keyClick(w->ComboBox1, Qt::Key_Up);
  ASSERT_EQ(w->ComboBox1->currentText(), L(" "));
  run(w);
  EXPECT_EQ(shown(w, {"Acik_Hesap", "Nakit", "Satis_Toplam"}),
            QStringList{L("0.6.2024 Acik_Hesap=970 Nakit=155 Satis_Toplam=1125")});
}

// The staff picker fills the code (a cancel empties it); a code keeps the
// member's sales, receipts, wires and cheques.
TEST_P(GunlukKasaRaporu, StaffPickedAndCounted) {
  db->exec(L("INSERT INTO Eleman (Eleman_Kodu, Eleman_Adi, Eleman_Soyadi, Cari_Kod) VALUES ('P1', 'AYŞE', 'KAYA', "
             "'P1')"));
  const qint64 p1 = belge({.tarih = at(2024, 7, 1), .pesinat = 10, .personel = "P1"});
  odeme(p1, at(2024, 7, 1), "Nakit", 100);
  const qint64 p2 = belge({.tarih = at(2024, 7, 1), .pesinat = 20, .personel = "P2"});
  odeme(p2, at(2024, 7, 1), "Nakit", 200);
  makbuz(at(2024, 7, 2), "Tahsilat", 1, "C1", "P1");
  makbuz(at(2024, 7, 2), "Tahsilat", 2, "C1", "P2");
  havale(at(2024, 7, 3), "Gelen Havale", 3, "TL", 1, "C1", "P1");
  havale(at(2024, 7, 3), "Gelen Havale", 4, "TL", 1, "C1", "P2");
  cek(at(2024, 7, 4), "Çek Portföye Alındı", 5, "C1", "P1");
  cek(at(2024, 7, 4), "Çek Portföye Alındı", 6, "C1", "P2");
  TFormGunluk_Kasa_Raporu* w = open();
  ASSERT_NE(w, nullptr);
  {
    dialogs::Script script;
    script.onDialog([](QDialog& d) {
      EXPECT_EQ(d.objectName(), L("FormPersonelAra"));
      showActive(&d);
      d.findChild<QPushButton*>(L("BitBtn1"))->click();
      return d.result();
    });
    QTest::mouseClick(w->SpeedButton6, Qt::LeftButton);
    EXPECT_TRUE(script.unanswered().isEmpty());
  }
  EXPECT_EQ(w->DBLookupComboBox1->text(), L("P1"));
  const auto cols = {"Nakit", "Tahsilat", "Gelen_Havale", "Cek"};
  run(w);
  EXPECT_EQ(shown(w, cols), QStringList{L("0.7.2024 Nakit=110 Tahsilat=1 Gelen_Havale=3 Cek=5")});
  {
    dialogs::Script script;
    script.onDialog([](QDialog&) { return int(QDialog::Rejected); });
    QTest::mouseClick(w->SpeedButton6, Qt::LeftButton);
  }
  EXPECT_EQ(w->DBLookupComboBox1->text(), QString());
  run(w);
  EXPECT_EQ(shown(w, cols), QStringList{L("0.7.2024 Nakit=330 Tahsilat=3 Gelen_Havale=7 Cek=11")});
}

// The sections decide the passes: without any the run only empties the
// work table; the till alone still counts the down payments of the sales;
// the bank alone the wires.
TEST_P(GunlukKasaRaporu, SectionsDecideThePasses) {
  mart();
  TFormGunluk_Kasa_Raporu* w = open();
  ASSERT_NE(w, nullptr);
  dates(w, QDate(2024, 3, 1), QDate(2024, 3, 31));
  run(w);
  ASSERT_EQ(w->ADOQueryKasa_Durumu.recordCount(), 1);
  w->Notebook1->setCurrentIndex(1);
  for (QCheckBox* c : {w->CheckBox3, w->CheckBox4, w->CheckBox5}) toggle(c);
  EXPECT_EQ(w->Notebook1->currentWidget()->objectName(), L("Satis")) << "entering Satışlar shows its page";
  run(w);
  EXPECT_EQ(w->ADOQueryKasa_Durumu.recordCount(), 0);
  EXPECT_EQ(DataModule1->ADOZNTRapor.scalar(L("SELECT COUNT(*) FROM Gunluk_Kasa_Durumu")).toInt(), 0);
  toggle(w->CheckBox5);
  run(w);
  EXPECT_EQ(shown(w, kAll), QStringList{L("0.3.2024 Nakit=300 Tahsilat=600 Tediye=100 Genel_Gider=100 "
                                          "Personel_Maas=50 Satis_Toplam=300 Komisyon_Bedeli=0 Kasa_Toplam=650")});
  toggle(w->CheckBox5);
  toggle(w->CheckBox4);
  run(w);
  EXPECT_EQ(shown(w, kAll), QStringList{L("0.3.2024 Gelen_Havale=3000 Giden_Havale=200 Satis_Toplam=0 "
                                          "Komisyon_Bedeli=0 Kasa_Toplam=0")});
}

// A right click on "Hesapla" shows the box for good; from then on the
// receipts, wires and cheques of the firm's account "A04.022" are left out
// (ticked or not), the sales and movements without an account are not.
TEST_P(GunlukKasaRaporu, RightClickLeavesOutTheFirmsAccount) {
  const qint64 s = belge({.tarih = at(2024, 8, 1)});
  odeme(s, at(2024, 8, 1), "Nakit", 70, {}, {}, "A04.022");
  makbuz(at(2024, 8, 2), "Tahsilat", 100, "A04.022");
  makbuz(at(2024, 8, 2), "Tahsilat", 10, "C1");
  havale(at(2024, 8, 3), "Gelen Havale", 1000, "TL", 1, "A04.022");
  havale(at(2024, 8, 3), "Gelen Havale", 1, "TL", 1, "C1");
  havale(at(2024, 8, 3), "Gelen Havale", 2, "TL", 1, "");
  cek(at(2024, 8, 4), "Çek Portföye Alındı", 500, "A04.022");
  cek(at(2024, 8, 4), "Çek Portföye Alındı", 5, "C1");
  TFormGunluk_Kasa_Raporu* w = open();
  ASSERT_NE(w, nullptr);
  const auto cols = {"Nakit", "Tahsilat", "Gelen_Havale", "Cek"};
  run(w);
  EXPECT_EQ(shown(w, cols), QStringList{L("0.8.2024 Nakit=70 Tahsilat=110 Gelen_Havale=1003 Cek=505")});
  QTest::mouseClick(w->BitBtn1, Qt::RightButton);
  EXPECT_TRUE(w->CheckBox14->isVisible());
  EXPECT_FALSE(w->CheckBox14->isChecked());
  run(w);
  EXPECT_EQ(shown(w, cols), QStringList{L("0.8.2024 Nakit=70 Tahsilat=10 Gelen_Havale=3 Cek=5")});
  toggle(w->CheckBox14);
  run(w);
  EXPECT_EQ(shown(w, cols), QStringList{L("0.8.2024 Nakit=70 Tahsilat=10 Gelen_Havale=3 Cek=5")});
  EXPECT_TRUE(w->CheckBox14->isVisible());
}

// Each run shows the columns its sections and kinds ask for, and hides the
// others; "Stok Kodu", the kind and "Kasa Toplamı" never show. The kinds of
// cheques and notes also decide whether they are counted.
TEST_P(GunlukKasaRaporu, EachRunDecidesTheColumns) {
  mart();
  TFormGunluk_Kasa_Raporu* w = open();
  ASSERT_NE(w, nullptr);
  const QStringList always{L("Gun"), L("Ay"), L("Yil"), L("Doviz")};
  const QStringList satis{L("Satis_Toplam"), L("Acik_Hesap"), L("Nakit"), L("Cekilen_Tutar"),
                          L("TekCekimCekilen_Tutar"), L("Mail_Order")};
  const QStringList cekler{L("Verilen_Cekler"), L("Cirolanan_Cekler"), L("Cek")};
  const QStringList senetler{L("Verilen_Senetler"), L("Cirolanan_Senetler"), L("Senet")};
  const QStringList havale{L("Gelen_Havale"), L("Giden_Havale")};
  const QStringList banka{L("Bankaya_Yatan"), L("Komisyon_Bedeli")};
  const QStringList kasa{L("Tahsilat"), L("Tediye"), L("Genel_Gider"), L("Personel_Maas")};
  const struct {
    const char* what;
    std::vector<QCheckBox*> toggled;  // since the case before
    QStringList shown;                // beside the period and currency
  } cases[] = {
      {"everything", {}, satis + banka + cekler + senetler + havale + kasa},
      {"no sales: the cheques, notes and wires hide too", {w->CheckBox3}, banka + kasa},
      {"no bank, no till", {w->CheckBox3, w->CheckBox4, w->CheckBox5}, satis + cekler + senetler},
      {"the kinds of the sales page",
       {w->CheckBox7, w->CheckBox8, w->CheckBox9, w->CheckBox10, w->CheckBox12, w->CheckBox13},
       QStringList{L("Satis_Toplam")} + cekler},
      {"no cheques either", {w->CheckBox11}, {L("Satis_Toplam")}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    for (QCheckBox* b : c.toggled) toggle(b);
    run(w);
    QStringList expected;
    for (const GridColumn& col : w->dxDBGrid1->columns())
      if (always.contains(col.fieldName) || c.shown.contains(col.fieldName)) expected << col.fieldName;
    EXPECT_EQ(visibleColumns(w), expected);
  }
  // The last run counted neither cheques nor notes.
  EXPECT_EQ(shown(w, {"Cek", "Verilen_Senetler"}).join(L(",")).contains(L("=")), false);
}

// Two workstations on one report database: each run fills and reads the
// connection's own rows, neither sees or empties the other's, and the
// permanent table keeps no one's.
TEST_P(GunlukKasaRaporu, EachWorkstationKeepsItsOwnRows) {
  mart();
  Connection other(DataModule1->ADOZNTRapor.connectionString());
  other.open();
  other.makeTemporaryTwin(L("Gunluk_Kasa_Durumu"));
  other.exec(L("INSERT INTO Gunluk_Kasa_Durumu (Gun, Ay, Yil, Doviz, Nakit) VALUES (0, 1, 1999, 'TL', 1)"));
  TFormGunluk_Kasa_Raporu* w = open();
  ASSERT_NE(w, nullptr);
  dates(w, QDate(2024, 3, 1), QDate(2024, 3, 31));
  run(w);
  EXPECT_EQ(shown(w, {"Acik_Hesap"}), QStringList{L("0.3.2024 Acik_Hesap=3500")});
  {
    Transaction t(other);
    other.exec(L("DELETE FROM Gunluk_Kasa_Durumu"));
    other.exec(L("INSERT INTO Gunluk_Kasa_Durumu (Gun, Ay, Yil, Doviz, Nakit) VALUES (0, 2, 1999, 'TL', 2)"));
    t.commit();
  }
  w->ADOQueryKasa_Durumu.requery();
  EXPECT_EQ(shown(w, {"Acik_Hesap"}), QStringList{L("0.3.2024 Acik_Hesap=3500")});
  EXPECT_EQ(other.scalar(L("SELECT COUNT(*) FROM Gunluk_Kasa_Durumu")).toInt(), 1);
  EXPECT_EQ(other.scalar(L("SELECT Ay FROM Gunluk_Kasa_Durumu")).toInt(), 2);
  Connection third(DataModule1->ADOZNTRapor.connectionString());
  third.open();
  EXPECT_EQ(third.scalar(L("SELECT COUNT(*) FROM Gunluk_Kasa_Durumu")).toInt(), 0);
}

// "Rapor Al" previews the shipped template over the rows (saved here as a
// PDF from the preview): the title, the month, the amounts and their totals;
// the right button opens the designer. "Excel" writes the grid's shown
// columns to the file asked for.
TEST_P(GunlukKasaRaporu, PrintsAndExportsTheRows) {
  mart();
  TFormGunluk_Kasa_Raporu* w = open();
  ASSERT_NE(w, nullptr);
  run(w);
  QTemporaryDir dir;
  const QString pdf = dir.filePath(L("odeme.pdf"));
  {
    dialogs::Script script;
    script.fileName(pdf);
    script.onDialog([](QDialog& p) {
      EXPECT_EQ(p.objectName(), L("RaporOnizleme"));
      if (auto* b = p.findChild<QPushButton*>(L("pdfKaydet"))) b->click();
      return int(QDialog::Accepted);
    });
    QTest::mouseClick(w->BitBtn3, Qt::LeftButton);
    EXPECT_TRUE(script.unanswered().isEmpty()) << script.unanswered().join(L("; ")).toStdString();
    EXPECT_EQ(messages(script), QStringList{L("PDF Kaydet: ")}) << "only the file asked for";
  }
  ASSERT_TRUE(QFile::exists(pdf));
  const QString printed = pdfText(pdf);
  for (const char* s : {"ÖDEME RAPORU", "Satış Toplam", "Personel Maaş", "02.2024", "03.2024", "04.2024",
                        "3.500,00", "1.450,00", "5.300,00", "5.600,00", "8.000,00", "Toplam"})
    EXPECT_TRUE(printed.contains(L(s))) << s << " in " << printed.toStdString();
  {
    QStringList opened;
    dialogs::Script script;
    script.onDialog([&](QDialog& d) {
      opened << d.objectName();
      return int(QDialog::Rejected);
    });
    QTest::mouseClick(w->BitBtn3, Qt::RightButton);
    EXPECT_EQ(opened, QStringList{L("RaporTasarim")});
  }
  {
    dialogs::Script script;
    script.fileName(dir.filePath(L("odeme")));
    QTest::mouseClick(w->BitBtn4, Qt::LeftButton);
    EXPECT_TRUE(script.unanswered().isEmpty());
  }
  const QString file = dir.filePath(L("odeme.xlsx"));
  ASSERT_TRUE(QFile::exists(file));
  const QString workbook = unzip(file, "xl/sharedStrings.xml") + unzip(file, "xl/worksheets/sheet1.xml");
  for (const char* s : {"Açık Hesap", "Personel Maaş", "Gelen Havale", "3500", "1450"})
    EXPECT_TRUE(workbook.contains(L(s))) << s;
  EXPECT_FALSE(workbook.contains(L("Kasa Toplamı")));
  EXPECT_FALSE(workbook.contains(L("Stok Kodu")));
}
