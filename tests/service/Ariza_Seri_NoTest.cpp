// The faulty-serial lookup on a whole company of each engine, opened over
// the repair window of "Gelen Arızalar" and driven with its keys: the sale
// found by a serial on both serial schemes with its purchase and the
// warranty counted in calendar months, the list limited to the line's
// product, a line of quantity 0 left out and told, the repeat repair's
// descriptors and warranty, the outgoing opener's units in stock and the
// browse of "Seri Nosuna Göre Arama".
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include "accounts/AccountsWindows.h"
#include "common/CommonWindows.h"
#include "data/DataModule1.h"
#include "data/DataModule2.h"
#include "data/Fields.h"
#include "data/Globals.h"
#include "documents/DocumentsWindows.h"
#include "fixtures/CompanyFixture.h"
#include "fixtures/Invariants.h"
#include "fixtures/WindowKeys.h"
#include "platform/DataGrid.h"
#include "platform/DateEdit.h"
#include "platform/Dialogs.h"
#include "platform/Frame.h"
#include "platform/WindowRegistry.h"
#include "service/ArizaTestFixture.h"
#include "service/Ariza_Formu.h"
#include "service/Ariza_Seri_No.h"
#include "service/ServiceWindows.h"
#include "shell/AnaForm.h"
#include "shell/ShellWindows.h"

namespace {

QDateTime asntDay(int d, int m, int y) { return QDateTime(QDate(y, m, d), QTime(0, 0)); }

class ArizaSeriNo : public ArizaTest {
 protected:
  void SetUp() override {
    ArizaTest::SetUp();
    if (HasFatalFailure()) return;
    db->exec(L("UPDATE Sistem SET Islem_Kur='TL', Tkn_Srv_Snr_Ftr='False', Seri_no_Yeni='False'"));
    currencies(false);
    db->exec(L("INSERT INTO Musteri (Musteri_No, Cari_Kod, Ad, Soyad) VALUES ('M1', 'C1', 'ABC MARKET', 'S')"));
    db->exec(L("INSERT INTO Stok (Mal_Kodu, Mal_Adi, Birim, Garanti_Suresi) VALUES ('YAZICI', 'LAZER YAZICI', 'ADET', 1)"));
    db->exec(L("INSERT INTO Stok (Mal_Kodu, Mal_Adi, Birim, Garanti_Suresi) VALUES ('MODEM', 'MODEM', 'ADET', 0)"));
    // Bought from TED on 10.01.2024: S1 and S2 (YAZICI), X2 (MODEM); from
    // TED2: S3. Sold to C1 on 31.01.2024: S1 (YAZICI) and X1 (MODEM, never
    // bought). In stock: S2, S3, X2.
    const qint64 alis = document("Faturalı Alış", "T1", "TED", 501, asntDay(10, 1, 2024));
    const qint64 alisY = line(alis, "Faturalı Alış", "YAZICI", 2, 2000);
    const qint64 alisM = line(alis, "Faturalı Alış", "MODEM", 1, 300);
    const qint64 alis2 = document("Faturalı Alış", "T2", "TED2", 502, asntDay(11, 1, 2024));
    const qint64 alis2Y = line(alis2, "Faturalı Alış", "YAZICI", 1, 900);
    const qint64 satis = document("Faturalı Toptan Satış", "M1", "C1", 1001, asntDay(31, 1, 2024));
    satisY = line(satis, "Faturalı Toptan Satış", "YAZICI", 1, 1500);
    const qint64 satisM = line(satis, "Faturalı Toptan Satış", "MODEM", 1, 400);
    serial("S1", "YAZICI", "Faturalı Alış", "TED", alisY, 1000, "+", "False");
    serial("S2", "YAZICI", "Faturalı Alış", "TED", alisY, 1000, "+", "True");
    serial("X2", "MODEM", "Faturalı Alış", "TED", alisM, 300, "+", "True");
    serial("S3", "YAZICI", "Faturalı Alış", "TED2", alis2Y, 900, "+", "True");
    serial("S1", "YAZICI", "Faturalı Toptan Satış", "C1", satisY, 1500, "-", nullptr);
    serial("X1", "MODEM", "Faturalı Toptan Satış", "C1", satisM, 400, "-", "False");
    db->exec(L("INSERT INTO Ariza_Form (Islem_Turu, Ariza_Form_No, Cari_Kod, Musteri_no, Car_Kod, Tarih, Tamamlandi) "
               "VALUES ('Gelen Ariza', 1, 'C1', 'M1', 'C1', :t, 'False')"),
             {{L("t"), QDateTime(QDate::currentDate(), QTime(0, 0))}});
    registerWindows();
  }

  qint64 document(const char* kind, const char* musteri, const char* cari, int no, const QDateTime& day) {
    db->exec(L("INSERT INTO Satis_Islem (Islem_Turu, Musteri_No, Cari_Kod, Fatura_No, Fatura_Tarih, Tarih) "
               "VALUES (:k, :m, :c, :n, :d, :d)"),
             {{L("k"), L(kind)}, {L("m"), L(musteri)}, {L("c"), L(cari)}, {L("n"), no}, {L("d"), day}});
    return db->scalar(L("SELECT Max(Kayit_No) FROM Satis_Islem")).toLongLong();
  }
  qint64 line(qint64 doc, const char* kind, const char* item, double qty, double amount) {
    db->exec(L("INSERT INTO Satis_Alt (Islem_No, Islem_Turu, Mal_Kodu, Miktar, Kalan_Kdvsiz_Kendi, TLTutar, Fiyat_Kur) "
               "VALUES (:n, :k, :m, :q, :a, :a, 'TL')"),
             {{L("n"), doc}, {L("k"), L(kind)}, {L("m"), L(item)}, {L("q"), qty}, {L("a"), amount}});
    return db->scalar(L("SELECT Max(Kayit_No) FROM Satis_Alt")).toLongLong();
  }
  // A serial on a line, on both schemes; the register's state when given.
  void serial(const char* seri, const char* item, const char* kind, const char* cari, qint64 lineKey, double price,
              const char* direction, const char* durum) {
    db->exec(L("INSERT INTO Seri_No (Mal_Kodu, Seri_no, Islem_No, Islem_Turu, Cari_Kod, Islem_Fiyat, Islem_Kur, TL_Tutar) "
               "VALUES (:m, :s, :n, :k, :c, :p, 'TL', :p)"),
             {{L("m"), L(item)}, {L("s"), L(seri)}, {L("n"), lineKey}, {L("k"), L(kind)}, {L("c"), L(cari)}, {L("p"), price}});
    db->exec(L("INSERT INTO Seri_No_Yeni (Urun_Kodu, Seri_No_Yeni, Islem_Tipi, Islem_No, Miktar) VALUES (:m, :s, :t, :n, 1)"),
             {{L("m"), L(item)}, {L("s"), L(seri)}, {L("t"), L(direction)}, {L("n"), lineKey}});
    if (durum) {
      db->exec(L("DELETE FROM Barkod WHERE Barkod=:s"), {{L("s"), L(seri)}});
      db->exec(L("INSERT INTO Barkod (Barkod, Stok_Kodu, Durum) VALUES (:s, :m, :d)"),
               {{L("s"), L(seri)}, {L("m"), L(item)}, {L("d"), L(durum)}});
    }
  }
  void scheme(bool yeni) {
    db->exec(L("UPDATE Sistem SET Seri_no_Yeni=:s"), {{L("s"), yeni ? L("True") : L("False")}});
    DataModule2->TableSistem.requery();
  }

  // The pick window's answer: the serials it lists, and the row of the
  // serial named chosen with Enter in the list; no serial: Esc.
  static std::function<int(QDialog&)> picks(QString* listed, const char* seri,
                                            std::function<void(TFormAriza_Seri_No&)> before = {}) {
    return [listed, seri, before](QDialog& d) {
      auto* p = qobject_cast<TFormAriza_Seri_No*>(&d);
      EXPECT_NE(p, nullptr) << d.objectName().toStdString();
      if (!p) return int(QDialog::Rejected);
      showActive(p, p->dxDBGrid1->view());
      if (before) before(*p);
      if (listed) *listed = sorted(p->QuerySeri_Ara);
      if (!seri) {
        press(Qt::Key_Escape);
        return p->result();
      }
      EXPECT_TRUE(p->QuerySeri_Ara.locate(L("Seri_no"), L(seri)));
      p->dxDBGrid1->view()->setFocus();
      press(Qt::Key_Return);
      return p->result();
    };
  }
  static QString sorted(Dataset& d) {
    QStringList s = listedColumn(d, L("Seri_no")).split(QLatin1Char(','), Qt::SkipEmptyParts);
    s.sort();
    return s.join(QLatin1Char(','));
  }
  // A new line of the current form, with a product name when given.
  Dataset& newLine(TFormAriza_Form* w, const char* malKodu = nullptr, const char* malAdi = nullptr) {
    Dataset& a = w->form.TableAriza_Alt;
    if (a.editing()) a.cancel();
    a.append();
    if (malKodu) a.field(L("Mal_Kodu")).setValue(L(malKodu));
    if (malAdi) a.field(L("Mal_Adi")).setValue(L(malAdi));
    return a;
  }
  qint64 satisY = 0;
};
BALMO_ON_BOTH_ENGINES(ArizaSeriNo);

}  // namespace

// A line with no product name lists every serial sold to the form's
// account; the chosen one fills the product from its stock card, the sale
// and the purchase, on each scheme, and the line saves with them.
TEST_P(ArizaSeriNo, TheSaleAndPurchaseOfAChosenSerialFillTheLine) {
  TFormAriza_Form* w = open();
  ASSERT_NE(w, nullptr);
  for (bool yeni : {false, true}) {
    SCOPED_TRACE(yeni ? "Seri_No_Yeni" : "Seri_No");
    scheme(yeni);
    Dataset& a = newLine(w);
    dialogs::Script script;
    QString listed;
    script.onDialog(picks(&listed, "S1"));
    EXPECT_TRUE(Seri_Satis_Bul(w->form, w, QDate(2024, 2, 15)));
    EXPECT_TRUE(script.unanswered().isEmpty());
    EXPECT_EQ(listed, L("S1,X1"));
    EXPECT_EQ(messages(script), QStringList());  // within the month
    EXPECT_EQ(textOf(a, L("Mal_Kodu")), L("YAZICI"));
    EXPECT_EQ(textOf(a, L("Mal_Adi")), L("LAZER YAZICI"));
    EXPECT_EQ(numberOf(a, L("Garanti_Suresi")), 1.0);
    EXPECT_EQ(textOf(a, L("Seri_No")), L("S1"));
    EXPECT_EQ(valueOf(a, L("Fatura_Tar")).toDateTime().date(), QDate(2024, 1, 31));
    EXPECT_EQ(numberOf(a, L("Fatura_No")), 1001.0);
    EXPECT_EQ(numberOf(a, L("Sat_Fiyat")), 1500.0);
    EXPECT_EQ(numberOf(a, L("Sat_TL")), 1500.0);
    EXPECT_EQ(textOf(a, L("Sat_Dov")), L("TL"));
    EXPECT_EQ(valueOf(a, L("Satis_Islem_No")).toLongLong(), satisY);
    EXPECT_EQ(numberOf(a, L("Alis_Fiyat")), 1000.0);  // 2000 for two units on the new scheme
    EXPECT_EQ(numberOf(a, L("Alis_TL")), 1000.0);
    EXPECT_EQ(textOf(a, L("Alis_Dov")), L("TL"));
    EXPECT_EQ(textOf(a, L("Saglayici_Firma")), L("T1"));
    EXPECT_EQ(numberOf(a, L("A_Fatura_No")), 501.0);
    EXPECT_EQ(valueOf(a, L("A_Fatura_Tar")).toDateTime().date(), QDate(2024, 1, 10));
    a.post();
    EXPECT_EQ(db->scalar(L("SELECT Count(*) FROM Ariza_Alt WHERE Seri_No='S1' AND Saglayici_Firma='T1' AND "
                           "Sat_Fiyat=1500 AND Alis_Fiyat=1000")).toInt(),
              yeni ? 2 : 1);
    EXPECT_EQ(fixtures::companyInvariants(*db), QStringList());
  }
}

// The warranty ends its whole calendar months after the sale date and warns
// from that day on: one month from 31.01.2024 ends on 29.02.2024, a
// warranty of 0 months on the sale date itself, so every lookup warns.
TEST_P(ArizaSeriNo, TheWarrantyEndsInCalendarMonthsFromTheSale) {
  const struct {
    int months;
    QDate today;
    const char* warning;  // nullptr: none
  } cases[] = {
      {1, QDate(2024, 2, 28), nullptr},
      {1, QDate(2024, 2, 29), "Geçen Garanti Süresi: Garanti Süre 0 Gün Geçmiştir"},
      {1, QDate(2024, 3, 1), "Geçen Garanti Süresi: Garanti Süre 1 Gün Geçmiştir"},
      {0, QDate(2024, 1, 31), "Geçen Garanti Süresi: Garanti Süre 0 Gün Geçmiştir"},
      {0, QDate(2024, 2, 5), "Geçen Garanti Süresi: Garanti Süre 5 Gün Geçmiştir"},
      {-1, QDate(2026, 1, 1), nullptr},  // no warranty to follow
  };
  TFormAriza_Form* w = open();
  ASSERT_NE(w, nullptr);
  for (bool yeni : {false, true}) {
    scheme(yeni);
    for (const auto& c : cases) {
      SCOPED_TRACE(QStringLiteral("%1 %2 %3").arg(yeni).arg(c.months).arg(c.today.toString()).toStdString());
      db->exec(L("UPDATE Stok SET Garanti_Suresi=:g WHERE Mal_Kodu='YAZICI'"), {{L("g"), c.months}});
      newLine(w);
      dialogs::Script script;
      script.onDialog(picks(nullptr, "S1"));
      EXPECT_TRUE(Seri_Satis_Bul(w->form, w, c.today));
      EXPECT_EQ(messages(script), c.warning ? QStringList{L(c.warning)} : QStringList());
    }
  }
  w->form.TableAriza_Alt.cancel();
}

// A line with a product name lists that product's sold serials only; a
// serial without a purchase keeps the purchase columns and is not checked.
// Cancelled, the line is left as it was.
TEST_P(ArizaSeriNo, ALineWithAProductListsItsSerialsOnly) {
  TFormAriza_Form* w = open();
  ASSERT_NE(w, nullptr);
  for (bool yeni : {false, true}) {
    SCOPED_TRACE(yeni ? "Seri_No_Yeni" : "Seri_No");
    scheme(yeni);
    Dataset& a = newLine(w, "MODEM", "MODEM");
    {
      // "Filitre Et" keeps the product and the account the lookup gave.
      dialogs::Script script;
      QString listed, filtered;
      script.onDialog(picks(&listed, nullptr, [&filtered](TFormAriza_Seri_No& p) {
        EXPECT_EQ(p.LabelStok_Kodu->text(), L("MODEM"));
        p.BtnFiltre->setFocus();
        press(Qt::Key_Return);
        filtered = sorted(p.QuerySeri_Ara);
      }));
      EXPECT_FALSE(Seri_Satis_Bul(w->form, w));
      EXPECT_EQ(listed, L("X1"));
      EXPECT_EQ(filtered, L("X1"));
      EXPECT_TRUE(textOf(a, L("Seri_No")).isEmpty());
      EXPECT_EQ(messages(script), QStringList());
    }
    dialogs::Script script;
    script.onDialog(picks(nullptr, "X1"));
    EXPECT_TRUE(Seri_Satis_Bul(w->form, w));
    EXPECT_EQ(textOf(a, L("Seri_No")), L("X1"));
    EXPECT_EQ(numberOf(a, L("Sat_Fiyat")), 400.0);
    EXPECT_TRUE(valueOf(a, L("Alis_Fiyat")).isNull());
    EXPECT_TRUE(textOf(a, L("Saglayici_Firma")).isEmpty());
    EXPECT_EQ(messages(script), QStringList());  // 0 months, yet no purchase: no check
    a.cancel();
  }
}

// A sale line of quantity 0 would stop the new scheme's list on its
// division: it is left out of the list and the user is told; the other
// serials are listed as before.
TEST_P(ArizaSeriNo, ALineOfQuantityZeroIsLeftOutAndTold) {
  const qint64 satis = document("Faturalı Toptan Satış", "M1", "C1", 1002, asntDay(1, 2, 2024));
  serial("Z1", "YAZICI", "Faturalı Toptan Satış", "C1", line(satis, "Faturalı Toptan Satış", "YAZICI", 0, 100), 100, "-",
         "False");
  // Z2 bought on a line of quantity 0 and sold on a line of 1.
  const qint64 alis = document("Faturalı Alış", "T1", "TED", 503, asntDay(2, 1, 2024));
  serial("Z2", "YAZICI", "Faturalı Alış", "TED", line(alis, "Faturalı Alış", "YAZICI", 0, 700), 700, "+", "True");
  serial("Z2", "YAZICI", "Faturalı Toptan Satış", "C1", line(satis, "Faturalı Toptan Satış", "YAZICI", 1, 800), 800, "-",
         "False");
  scheme(true);
  TFormAriza_Form* w = open();
  ASSERT_NE(w, nullptr);
  Dataset& a = newLine(w);
  dialogs::Script script;
  QString listed;
  QString afterFilter;
  script.onDialog(picks(&listed, "S1", [&afterFilter](TFormAriza_Seri_No& p) {
    EXPECT_EQ(p.sifirMiktarli(), 1);
    p.BtnFiltre->click();  // the filter's list leaves it out too
    afterFilter = sorted(p.QuerySeri_Ara);
  }));
  EXPECT_TRUE(Satis_Seri_Bul_Yeni(w->form, w, QDate(2024, 2, 15)));
  EXPECT_EQ(listed, L("S1,X1,Z2"));
  EXPECT_EQ(afterFilter, L("S1,X1,Z2"));
  const QString told = L("Seri No: Miktarı 0 Olan 1 Satış Satırı Listeye Alınmadı...!");
  EXPECT_EQ(messages(script), (QStringList{told, told}));
  EXPECT_EQ(numberOf(a, L("Sat_Fiyat")), 1500.0);

  // A purchase line of quantity 0 gives no unit price: told, the prices
  // stay, the supplier is still taken.
  newLine(w);
  dialogs::Script bought;
  bought.onDialog(picks(nullptr, "Z2"));
  EXPECT_TRUE(Satis_Seri_Bul_Yeni(w->form, w, QDate(2024, 2, 15)));
  EXPECT_EQ(messages(bought), (QStringList{told, L("Seri No: Alış Satırının Miktarı 0 Olduğundan Alış Fiyatı Alınmadı...!")}));
  EXPECT_EQ(numberOf(a, L("Sat_Fiyat")), 800.0);
  EXPECT_TRUE(valueOf(a, L("Alis_Fiyat")).isNull());
  EXPECT_EQ(textOf(a, L("Saglayici_Firma")), L("T1"));
  EXPECT_EQ(numberOf(a, L("A_Fatura_No")), 503.0);
  a.cancel();
}

// The same serial on a second repair: the latest earlier line of the same
// product gives its descriptors, never its sale or purchase values, and the
// warranty followed on the earlier form (12 months from 15.03.2024) warns
// from 15.03.2025 on, not after 12 days.
TEST_P(ArizaSeriNo, ARepeatRepairCopiesTheDescriptorsAndWarnsAfterCalendarMonths) {
  db->exec(L("INSERT INTO Ariza_Form (Islem_Turu, Ariza_Form_No, Cari_Kod, Musteri_no, Car_Kod, Tarih, Tamamlandi) "
             "VALUES ('Gelen Ariza', 0, 'C1', 'M1', 'C1', :t, 'True')"),
           {{L("t"), asntDay(15, 3, 2024)}});
  const qint64 eski = db->scalar(L("SELECT Kayit_no FROM Ariza_Form WHERE Ariza_Form_No=0")).toLongLong();
  const char* insertLine =
      "INSERT INTO Ariza_Alt (Sira_No, Islem_Turu, Mal_Kodu, Mal_Adi, Seri_No, Urun_Grubu, Urun_Marka, Urun_Model, "
      "Sat_Fiyat, Alis_Fiyat, Saglayici_Firma, Garanti_TAkibi, Garanti_Suresi) "
      "VALUES (:f, 'Gelen Ariza', 'YAZICI', :ad, 'S1', 'YAZICILAR', :marka, 'P1102', 999, 555, 'T1', :takip, 12)";
  // An older line first, then the latest one, whose warranty is followed.
  db->exec(L(insertLine), {{L("f"), eski}, {L("ad"), L("ESKİ AD")}, {L("marka"), L("ESKİ")}, {L("takip"), L("False")}});
  db->exec(L(insertLine), {{L("f"), eski}, {L("ad"), L("YAZICI P1102")}, {L("marka"), L("HP")}, {L("takip"), L("True")}});
  // The new lines go on today's form.
  TFormAriza_Form* w = open();
  ASSERT_NE(w, nullptr);
  ASSERT_TRUE(w->form.Kayit_Ac(db->scalar(L("SELECT Kayit_no FROM Ariza_Form WHERE Ariza_Form_No=1")).toLongLong()));
  const struct {
    QDate today;
    const char* warning;
  } cases[] = {
      {QDate(2024, 3, 27), nullptr},  // 12 days
      {QDate(2025, 3, 14), nullptr},
      {QDate(2025, 3, 15), "Garanti Süresi Bitiş: Garanti Süresi 0 Gün Geçmiştir...!"},
      {QDate(2025, 3, 20), "Garanti Süresi Bitiş: Garanti Süresi 5 Gün Geçmiştir...!"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.today.toString().toStdString());
    Dataset& a = newLine(w, "YAZICI");
    a.field(L("Seri_No")).setValue(L("S1"));
    dialogs::Script script;
    Seri_Tekrar_Ariza(w->form, c.today);
    EXPECT_EQ(messages(script), c.warning ? QStringList{L(c.warning)} : QStringList());
    EXPECT_EQ(textOf(a, L("Mal_Adi")), L("YAZICI P1102"));
    EXPECT_EQ(textOf(a, L("Urun_Grubu")), L("YAZICILAR"));
    EXPECT_EQ(textOf(a, L("Urun_Marka")), L("HP"));
    EXPECT_EQ(textOf(a, L("Urun_Model")), L("P1102"));
    EXPECT_TRUE(valueOf(a, L("Sat_Fiyat")).isNull());
    EXPECT_TRUE(valueOf(a, L("Alis_Fiyat")).isNull());
    EXPECT_TRUE(textOf(a, L("Saglayici_Firma")).isEmpty());
  }
  // Another product with the serial keeps its own descriptors; the saved
  // line itself is no earlier repair.
  Dataset& a = newLine(w, "MODEM");
  a.field(L("Seri_No")).setValue(L("S1"));
  {
    dialogs::Script script;
    Seri_Tekrar_Ariza(w->form, QDate(2024, 3, 27));
    EXPECT_TRUE(textOf(a, L("Mal_Adi")).isEmpty());
  }
  a.field(L("Garanti_TAkibi")).setValue(L("True"));
  a.field(L("Garanti_Suresi")).setValue(0);
  a.post();
  db->exec(L("UPDATE Ariza_Alt SET Garanti_TAkibi='False' WHERE Sira_No=:f"), {{L("f"), eski}});
  a.edit();
  dialogs::Script script;
  Seri_Tekrar_Ariza(w->form, QDate(2030, 1, 1));
  EXPECT_EQ(messages(script), QStringList());
  a.cancel();
  EXPECT_EQ(fixtures::companyInvariants(*db), QStringList());
}

// The outgoing lines window's opener: the design text with its supplier and
// product lists the units bought from that supplier and still in stock;
// "Filitre Et" keeps the supplier but no longer the product, since that
// opener gives no stock code. The chosen row comes back whole.
TEST_P(ArizaSeriNo, TheOutgoingOpenerListsTheSuppliersUnitsInStock) {
  TFormAriza_Form* w = open();
  ASSERT_NE(w, nullptr);
  WindowRequest r{L("TFormAriza_Seri_No")};
  r.owner = w;
  r.showing = Showing::Modal;
  r.extra.insert(L("params"), QVariantMap{{L("Islem_Turu1"), L("Alış")},
                                          {L("Islem_Turu2"), L("Faturalı Alış")},
                                          {L("Car_Kod"), L("TED")},
                                          {L("Mal_Kodu1"), L("YAZICI")},
                                          {L("Mal_Kodu"), L("YAZICI")},
                                          {L("Durum"), L("True")}});
  dialogs::Script script;
  QString listed, filtered;
  script.onDialog(picks(&listed, "S2", [&filtered](TFormAriza_Seri_No& p) {
    EXPECT_EQ(sorted(p.QuerySeri_Ara), L("S2"));
    p.BtnFiltre->setFocus();
    press(Qt::Key_Return);
    filtered = sorted(p.QuerySeri_Ara);
    p.QuerySeri_Ara.locate(L("Seri_no"), L("X2"));
    p.EditSeri_No->setFocus();
    typeIntoFocus(L("S2"));
    press(Qt::Key_Tab);  // leaving "Seri No" filters for it
  }));
  QVariant row;
  EXPECT_EQ(windows::exec(r, &row), int(QDialog::Accepted));
  EXPECT_EQ(filtered, L("S2,X2"));
  EXPECT_EQ(listed, L("S2"));
  const QVariantMap m = row.toMap();
  EXPECT_EQ(m.value(L("Seri_no")).toString(), L("S2"));
  EXPECT_EQ(m.value(L("Mal_Kodu")).toString(), L("YAZICI"));
  EXPECT_EQ(m.value(L("Cari_Kod")).toString(), L("TED"));
  EXPECT_EQ(m.value(L("Fatura_No")).toDouble(), 501.0);
  EXPECT_EQ(m.value(L("Islem_Fiyat")).toDouble(), 1000.0);
  EXPECT_EQ(m.value(L("Fatura_Tarih")).toDateTime().date(), QDate(2024, 1, 10));
  EXPECT_EQ(messages(script), QStringList());

  // A value the text has no parameter for is refused before anything opens.
  r.extra.insert(L("params"), QVariantMap{{L("Islem_Turu1"), L("Alış")}, {L("Yok"), 1}});
  dialogs::Script refused;
  EXPECT_EQ(windows::exec(r), int(QDialog::Rejected));
  EXPECT_EQ(refused.shown().size(), 1);
  EXPECT_EQ(refused.shown().value(0).kind, dialogs::Kind::Error);
}

// "Seri Nosuna Göre Arama" of the repair window lists every sold serial;
// a serial typed and left filters for it, "Tarih" with both dates today
// shows only today's documents, and Esc closes with nothing changed.
TEST_P(ArizaSeriNo, TheRepairWindowsSerialSearchFiltersByKeys) {
  // Sold today in the afternoon: the second date counts to its day's end.
  const qint64 bugun = document("Express Kasa", "M1", "C1", 1003, QDateTime(QDate::currentDate(), QTime(14, 30)));
  serial("T9", "YAZICI", "Express Kasa", "C1", line(bugun, "Express Kasa", "YAZICI", 1, 100), 100, "-", "False");
  TFormAriza_Form* w = open();
  ASSERT_NE(w, nullptr);
  for (bool yeni : {false, true}) {
    SCOPED_TRACE(yeni ? "Seri_No_Yeni" : "Seri_No");
    scheme(yeni);
    dialogs::Script script;
    QString first, bySerial, byDate, shownTitle;
    bool opened = false;
    script.onDialog([&, yeni](QDialog& d) {
      auto* p = qobject_cast<TFormAriza_Seri_No*>(&d);
      EXPECT_NE(p, nullptr) << d.objectName().toStdString();
      if (!p) return int(QDialog::Rejected);
      opened = true;
      shownTitle = p->windowTitle();
      showActive(p, p->EditSeri_No);
      first = sorted(p->QuerySeri_Ara);
      typeIntoFocus(L("x1"));  // as the database compares: without regard to case
      press(Qt::Key_Tab);
      bySerial = sorted(p->QuerySeri_Ara);
      if (!yeni) screenshot(p, "Ariza_Seri_No");
      retype(p->EditSeri_No, QString());
      p->CheckBoxTarih->setFocus();
      press(Qt::Key_Space);
      EXPECT_TRUE(p->CheckBoxTarih->isChecked());
      EXPECT_EQ(p->DateEdit1->date(), QDate::currentDate());
      p->BtnFiltre->setFocus();
      press(Qt::Key_Return);
      byDate = sorted(p->QuerySeri_Ara);
      press(Qt::Key_Escape);
      return p->result();
    });
    w->SeriNoArama1->trigger();
    EXPECT_TRUE(opened);
    EXPECT_EQ(shownTitle, L("Arızalı Seri Numarası"));
    EXPECT_EQ(first, L("S1,T9,X1"));
    EXPECT_EQ(bySerial, L("X1"));
    EXPECT_EQ(byDate, L("T9"));
    EXPECT_EQ(messages(script), QStringList());
  }
}

// "Seri No" filters each time it is left with a serial in it, also when the
// serial is unchanged: the date ticked since then narrows the list.
TEST_P(ArizaSeriNo, LeavingTheSerialAgainFiltersAgain) {
  TFormAriza_Form* w = open();
  ASSERT_NE(w, nullptr);
  for (bool yeni : {false, true}) {
    SCOPED_TRACE(yeni ? "Seri_No_Yeni" : "Seri_No");
    scheme(yeni);
    dialogs::Script script;
    QString bySerial, again;
    script.onDialog([&](QDialog& d) {
      auto* p = qobject_cast<TFormAriza_Seri_No*>(&d);
      EXPECT_NE(p, nullptr) << d.objectName().toStdString();
      if (!p) return int(QDialog::Rejected);
      showActive(p, p->EditSeri_No);
      typeIntoFocus(L("X1"));
      press(Qt::Key_Tab);
      bySerial = sorted(p->QuerySeri_Ara);
      EXPECT_EQ(focused(), p->CheckBoxTarih);
      press(Qt::Key_Space);
      EXPECT_TRUE(p->CheckBoxTarih->isChecked());
      press(Qt::Key_Tab, Qt::ShiftModifier);
      EXPECT_EQ(focused(), p->EditSeri_No);
      press(Qt::Key_Tab);
      again = sorted(p->QuerySeri_Ara);
      press(Qt::Key_Escape);
      return p->result();
    });
    w->SeriNoArama1->trigger();
    EXPECT_EQ(bySerial, L("X1"));
    EXPECT_EQ(again, QString());  // X1 was not sold today
    EXPECT_EQ(messages(script), QStringList());
  }
}
