// The item's last purchases from the invoice's party, as F5 on a line's
// price opens them in the invoice window when prices are kept by supplier,
// on both engines: the party's code, name and telephone on top, its
// purchases of the line's item newest first (another party's, a sale and
// another item left out), an item never bought from it an empty list, and
// Enter closing the view.
#include <gtest/gtest.h>

#include <QAbstractItemModel>
#include <QDialog>
#include <QLineEdit>
#include <QTableView>

#include "accounts/AccountsWindows.h"
#include "data/Balmo_Language.h"
#include "data/DataModule2.h"
#include "documents/LinePickFixture.h"
#include "invoices/Firma_Alis_Bilgisi.h"
#include "invoices/InvoicesWindows.h"
#include "invoices/Satis_Islem.h"
#include "platform/DataGrid.h"

namespace {

class Firma_Alis_Bilgisi : public LinePickTest {
 protected:
  void SetUp() override {
    LinePickTest::SetUp();
    if (HasFatalFailure()) return;
    registerAccountsWindows();
    registerInvoicesWindows();
    db->exec(L("UPDATE Sistem SET Arama_Karakter='0', F5_Kayit_Ekle='False', Bugun='False', "
               "Faturalandi='FATURALANDI', Firma_Bazli_Fiyat_Ayari='True'"));
    DataModule2->TableSistem.requery();
    for (const char* kod : {"K1", "K2"}) {
      db->exec(L("INSERT INTO Stok (Mal_Kodu, Mal_Adi, Birim, Hizmet, Satis_Fiyat1, Satis_Kur1, Kdv_Durum, "
                 "Kalan_Mal) VALUES (:k, :k, 'Adet', 'False', 12, 'TL', 'Dahil Değil', 0)"),
               {{L("k"), L(kod)}});
      unit(L(kod), L("Adet"), 1);
    }
    db->exec(L("INSERT INTO Musteri (Musteri_No, Ad, Soyad, Cari_Kod) VALUES ('M1', 'Ali', 'Kaya', 'M1')"));
    db->exec(L("DELETE FROM Hizli_Satis"));
    db->exec(L("INSERT INTO Hizli_Satis (T_S) VALUES ('False')"));
    // K1 bought from M1 twice (the second at 9), once from M2; sold once
    // with M1 as its supplier.
    const struct {
      const char* kind;
      const char* firma;
      int day;
      double fiyat;
    } earlier[] = {{"Faturalı Alış", "M1", 3, 8},
                   {"Alış", "M1", 5, 9},
                   {"Faturalı Alış", "M2", 7, 7},
                   {"Faturalı Toptan Satış", "M1", 8, 20}};
    for (const auto& e : earlier)
      db->exec(L("INSERT INTO Satis_Alt (Islem_No, Islem_Turu, Mal_Kodu, Mal_Adi, Miktar, Fiyat, Fiyat_Kur, "
                 "Kdv_Dahil, Tarih, A_Firma_Kodu, Stok) VALUES (0, :t, 'K1', 'K1', 1, :f, 'TL', 'Dahil Değil', :d, "
                 ":a, 'HAYIR')"),
               {{L("t"), QString::fromUtf8(e.kind)},
                {L("f"), e.fiyat},
                {L("d"), QDateTime(QDate(2026, 11, e.day), QTime())},
                {L("a"), L(e.firma)}});
  }

  // A saved sale of M1 with one line of the item, opened by the main
  // window's command, the focus on the line's price.
  TFormSatis_Islem* open(const char* kod) {
    db->exec(L("INSERT INTO Satis_Islem (Islem_Turu, Musteri_No, Ad, Soyad, Cari_Kod, Telefon, Tarih, Fatura_Tarih, "
               "Kalan_Banka, Kdv_Ayri, Faturalandi) VALUES (:t, 'M1', 'Ali', 'Kaya', 'M1', '555', :d, :d, 'False', "
               "'B', 'FATURALANDI')"),
             {{L("t"), Islem_Faturali_Toptan_Satis}, {L("d"), QDateTime(QDate(2026, 12, 1), QTime())}});
    const qint64 h = db->scalar(L("SELECT MAX(Kayit_No) FROM Satis_Islem")).toLongLong();
    db->exec(L("INSERT INTO Islem_Kur (Islem_No, Kisaltma, Kur) VALUES (:h, 'TL', 1)"), {{L("h"), h}});
    db->exec(L("INSERT INTO Satis_Alt (Islem_No, Islem_Turu, Mal_Kodu, Mal_Adi, Miktar, Miktar_Birim, Stok, Fiyat, "
               "Fiyat_Kur, Genel_Islem, Sira_Numarasi) VALUES (:h, :t, :k, :k, 1, 'Adet', 'EVET', 12, 'TL', 'Çıkış', "
               "1)"),
             {{L("h"), h}, {L("t"), Islem_Faturali_Toptan_Satis}, {L("k"), L(kod)}});
    if (!frame) mainWindow();
    for (QWidget* w : frame->childWindows()) closeWindow(w);
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(frame->runCommand(L("ToptanSatFaturas1Click")));
    TFormSatis_Islem* w = FormSatis_Islem;
    if (!w) return nullptr;
    w->Kayit_Goster(h);
    showActive(w, w->DBGrid1->view());
    toCell(w, w->DBGrid1, "Fiyat");
    return w;
  }
};
BALMO_ON_BOTH_ENGINES(Firma_Alis_Bilgisi);

TEST_P(Firma_Alis_Bilgisi, F5OnThePriceListsThePartysPurchasesOfTheItem) {
  const struct {
    const char* kod;
    QStringList prices;  // the rows' Fiyat, top down
  } cases[] = {{"K1", {L("9,00"), L("8,00")}}, {"K2", {}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.kod);
    TFormSatis_Islem* w = open(c.kod);
    ASSERT_NE(w, nullptr);
    dialogs::Script script;
    QString shown;
    QStringList top, titles, prices;
    bool closedByEnter = false;
    script.onDialog([&](QDialog& d) {
      shown = d.objectName();
      auto* f = qobject_cast<TFormFirma_Alis_Bilgisi*>(&d);
      if (!f) return int(QDialog::Rejected);
      showActive(&d);
      top = QStringList{f->Edit1->text(), f->Edit2->text(), f->Edit3->text()};
      QAbstractItemModel* m = f->DBGrid1->view()->model();
      for (int i = 0; i < m->columnCount(); ++i) titles << m->headerData(i, Qt::Horizontal).toString();
      const int fiyat = int(titles.indexOf(L("Fiyat")));
      for (int r = 0; r < m->rowCount() && fiyat >= 0; ++r) prices << m->index(r, fiyat).data().toString();
      if (m->rowCount() == 2 && c.prices.size() == 2) screenshot(&d, L("firma_alis_bilgisi"));
      press(Qt::Key_Return);
      closedByEnter = !d.isVisible();
      return d.result();
    });
    press(Qt::Key_F5);
    EXPECT_EQ(shown, L("FormFirma_Alis_Bilgisi"));
    EXPECT_EQ(top, (QStringList{L("M1"), L("Ali Kaya"), L("555")}));
    EXPECT_EQ(titles, (QStringList{L("Tarih"), L("Ürün Kodu"), L("Ürün Adı"), L("Fiyat"), L("Döviz"), L("Miktar"),
                                   L("Kdv"), L("Kdv Durum"), L("YTL Tutar"), L("Döviz Tutar")}));
    EXPECT_EQ(prices, c.prices);
    EXPECT_TRUE(closedByEnter);
  }
}

}  // namespace
