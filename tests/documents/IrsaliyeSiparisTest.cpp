// "Toplu Siparişi İrsaliyelendirme" on the delivery note opened as the program
// opens it, the list of open orders answered as a user answers it: the open
// quantities taken into the note and the order lines marked delivered, lines
// not to deliver left out, the general discount and expense rebuilt from the
// lines' shares, the stock refusals under "İzin Verme", a line the note
// refuses leaving its order line open, and nothing done on a cancelled note
// or a cancelled list.
#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QDialog>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QToolButton>

#include "LinePickFixture.h"
#include "accounts/AccountsWindows.h"
#include "data/DataModule2.h"
#include "data/Ticari_Belge.h"
#include "documents/F_Siz_Irsaliye.h"
#include "documents/Irsaliye.h"
#include "fixtures/Notices.h"
#include "platform/DataGrid.h"

namespace {

class IrsaliyeSiparis : public LinePickTest {
 protected:
  void SetUp() override {
    LinePickTest::SetUp();
    if (HasFatalFailure()) return;
    registerAccountsWindows();
    for (const char* kod : {"K1", "K2"}) {
      card(L(kod));
      unit(L(kod), L("Adet"), 1);
    }
    // No critical-stock warning gets in the way.
    db->exec(L("UPDATE Stok SET Kalan_Mal = 0, Kritik = -1000"));
    db->exec(L("INSERT INTO Musteri (Musteri_No, Ad) VALUES ('M1', 'Ali')"));
    sistem("Islem_Kur = 'TL', Sifir_Alti = 'İzin Ver', Depo_Kontrolu = 'False'");
  }

  void sistem(const char* set) {
    db->exec(L("UPDATE Sistem SET ") + L(set));
    DataModule2->TableSistem.requery();
  }

  // A saved wholesale note of M1 with its TL and USD rate rows.
  qint64 note(const char* iptal = "False") {
    db->exec(L("INSERT INTO Satis_Islem (Islem_Turu, Musteri_No, Cari_Kod, Ad, Soyad, Tarih, Kalan_Banka, "
               "Irsaliye_No, Kdv_Ayri, Irsaliye) VALUES ('Toptan Satış', 'M1', 'M1', 'Ali', 'Veli', :d, :i, '1', "
               "'B', 'İrsaliye')"),
             {{L("d"), QDate(2026, 12, 1)}, {L("i"), L(iptal)}});
    const qint64 h = db->scalar(L("SELECT MAX(Kayit_No) FROM Satis_Islem")).toLongLong();
    db->exec(L("INSERT INTO Islem_Kur (Islem_No, Kisaltma, Kur) VALUES (:h, 'TL', 1), (:h, 'USD', 30)"), {{L("h"), h}});
    return h;
  }
  // An open wholesale order of M1.
  qint64 order(int day) {
    db->exec(L("INSERT INTO Satis_Islem (Islem_Turu, Musteri_No, Cari_Kod, Ad, Tarih, Sip_Tar, Kalan_Banka, "
               "Kdv_Ayri, Irsaliye) VALUES ('Toptan Gelen Sipariş', 'M1', 'M1', 'Ali', :d, :d, 'False', 'B', "
               "'Sipariş')"),
             {{L("d"), QDate(2026, 11, day)}});
    return db->scalar(L("SELECT MAX(Kayit_No) FROM Satis_Islem")).toLongLong();
  }
  // An order line of 10 TL a unit, outgoing, from D1; more overrides.
  qint64 orderLine(qint64 o, const char* kod, double miktar, double iade, const SqlParams& more = {}) {
    static double sira = 0;
    SqlParams p{{L("Islem_No"), o},
                {L("Islem_Turu"), L("Toptan Gelen Sipariş")},
                {L("Mal_Kodu"), L(kod)},
                {L("Mal_Adi"), L(kod)},
                {L("Miktar"), miktar},
                {L("Iade"), iade},
                {L("Miktar_Birim"), L("Adet")},
                {L("Fiyat"), 10.0},
                {L("Fiyat_Kur"), L("TL")},
                {L("Kdv_Dahil"), L("Dahil Değil")},
                {L("KDV_O"), 0.0},
                {L("Sira_Numarasi"), ++sira},
                {L("Depo"), L("D1")},
                {L("Stok"), L("EVET")},
                {L("Genel_Islem"), L("Çıkış")},
                {L("Hesapla"), L("+")},
                {L("Tarih"), QDateTime(QDate(2026, 11, 1), QTime(9, 0))}};
    for (const auto& m : more) {
      auto it = std::find_if(p.begin(), p.end(), [&m](const auto& d) { return d.first == m.first; });
      if (it != p.end())
        it->second = m.second;
      else
        p << m;
    }
    QStringList names, marks;
    for (const auto& [n, v] : p) names << n, marks << L(":") + n;
    db->exec(L("INSERT INTO Satis_Alt (%1) VALUES (%2)").arg(names.join(L(", ")), marks.join(L(", "))), p);
    return db->scalar(L("SELECT MAX(Kayit_No) FROM Satis_Alt")).toLongLong();
  }

  TFormIrsaliye* open() {
    if (!frame) mainWindow();
    EXPECT_TRUE(frame->runCommand(L("ToptanAlrsaliyesi1Click")));
    TFormIrsaliye* w = FormIrsaliye;
    if (w) showActive(w);
    return w;
  }

  // Runs the command; the list of open orders is answered with the orders
  // chosen selected and "Tamam", or, with none, closed with "İptal".
  // Returns whether the list was opened; the notices shown meanwhile are
  // kept in notices.
  bool transfer(TFormIrsaliye* w, const QVector<qint64>& chosen) {
    bool opened = false;
    NoticeRecorder shown;
    dialogs::Script script;
    script.onDialog([&](QDialog& d) {
      opened = true;
      auto& list = dynamic_cast<TFormF_Siz_Irsaliye&>(d);
      showActive(&list);
      // The note's account and kind, fixed.
      EXPECT_EQ(list.Edit1->text(), L("M1"));
      EXPECT_EQ(list.Edit2->text(), L("Ali Veli"));
      EXPECT_FALSE(list.SpeedButton1->isEnabled());
      EXPECT_EQ(list.ComboBox1->currentText(), L("Toptan Gelen Sipariş"));
      EXPECT_FALSE(list.ComboBox1->isEnabled());
      if (chosen.isEmpty()) {
        list.BitBtn3->click();
        return list.result();
      }
      QTableView* view = list.dxDBGrid1->view();
      view->clearSelection();
      const int key = list.QuerySonuc.findField(L("Kayit_No"))->index();
      for (int row = 0; row < list.QuerySonuc.recordCount(); ++row)
        if (chosen.contains(list.QuerySonuc.valueAt(row, key).toLongLong()))
          view->selectionModel()->select(view->model()->index(row, 0),
                                         QItemSelectionModel::Select | QItemSelectionModel::Rows);
      list.BitBtn2->click();
      return list.result();
    });
    w->dxBarButton6->trigger();
    notices = shown.notices;
    for (int i = opened ? 1 : 0; i < script.shown().size(); ++i)
      ADD_FAILURE() << script.shown().at(i).caption.toStdString() << ": " << script.shown().at(i).text.toStdString();
    return opened;
  }

  double iade(qint64 satir) {
    return db->scalar(L("SELECT Iade FROM Satis_Alt WHERE Kayit_No=:k"), {{L("k"), satir}}).toDouble();
  }
  // The note's lines as "code quantity", in their order.
  QStringList noteLines(qint64 h) {
    Dataset d(&DataModule1->ADOZNT,
              L("SELECT Mal_Kodu, Miktar FROM Satis_Alt WHERE Islem_No=:h ORDER BY Sira_Numarasi, Kayit_No"));
    d.setParam(L("h"), h);
    d.open();
    QStringList out;
    for (d.first(); !d.eof(); d.next())
      out << textOf(d, L("Mal_Kodu")) + L(" ") + QString::number(numberOf(d, L("Miktar")));
    return out;
  }
  QVariant header(qint64 h, const char* field) {
    return db->scalar(L("SELECT %1 FROM Satis_Islem WHERE Kayit_No=:h").arg(L(field)), {{L("h"), h}});
  }
  double stock(const char* kod) {
    return db->scalar(L("SELECT Kalan_Mal FROM Stok WHERE Mal_Kodu=:k"), {{L("k"), L(kod)}}).toDouble();
  }

  QStringList notices;
};
BALMO_ON_BOTH_ENGINES(IrsaliyeSiparis);

// The chosen orders' open quantities become note lines in the list's order,
// each pointing at its order line and moving stock; the order lines are
// delivered in full. A line not to deliver ("-"), a line delivered already
// and an order not chosen stay as they were.
TEST_P(IrsaliyeSiparis, OpenQuantitiesBecomeNoteLinesAndOrderLinesAreDelivered) {
  const qint64 h = note();
  const qint64 o1 = order(2);
  const qint64 kismi = orderLine(o1, "K1", 10, 3);
  const qint64 tire = orderLine(o1, "K2", 4, 0, {{L("Hesapla"), L("-")}});
  const qint64 bitmis = orderLine(o1, "K2", 2, 2);
  const qint64 o2 = order(1);
  const qint64 ikinci = orderLine(o2, "K2", 5, 0);
  const qint64 o3 = order(3);
  const qint64 secilmeyen = orderLine(o3, "K1", 1, 0);

  TFormIrsaliye* w = open();
  ASSERT_NE(w, nullptr);
  ASSERT_EQ(w->belge->kayitNo(), h);
  ASSERT_TRUE(transfer(w, {o1, o2}));
  EXPECT_TRUE(notices.isEmpty()) << notices.join(L("\n")).toStdString();

  // The list orders by order date: o2 before o1.
  EXPECT_EQ(noteLines(h), (QStringList{L("K2 5"), L("K1 7")}));
  Dataset yeni(&DataModule1->ADOZNT, L("SELECT * FROM Satis_Alt WHERE Islem_No=:h AND Iade_Kayit_No=:k"));
  yeni.setParam(L("h"), h);
  yeni.setParam(L("k"), kismi);
  yeni.open();
  ASSERT_EQ(yeni.recordCount(), 1);
  EXPECT_DOUBLE_EQ(numberOf(yeni, L("Iade")), 7);
  EXPECT_EQ(textOf(yeni, L("Stok")), L("EVET"));
  EXPECT_DOUBLE_EQ(numberOf(yeni, L("Kalan_Miktar")), 1);
  EXPECT_EQ(textOf(yeni, L("Islem_Turu")), L("Toptan Satış"));

  EXPECT_DOUBLE_EQ(iade(kismi), 10);
  EXPECT_DOUBLE_EQ(iade(ikinci), 5);
  EXPECT_DOUBLE_EQ(iade(tire), 0);
  EXPECT_DOUBLE_EQ(iade(bitmis), 2);
  EXPECT_DOUBLE_EQ(iade(secilmeyen), 0);
  EXPECT_DOUBLE_EQ(stock("K1"), -7);
  EXPECT_DOUBLE_EQ(stock("K2"), -5);
  EXPECT_EQ(header(h, "Siparis_K").toString(), L("S"));
  // The window shows the note with its new lines.
  EXPECT_EQ(w->belge->TableSatis_Alt_Irs.recordCount(), 2);
  EXPECT_FALSE(w->belge->TableSatis_Isl_Irs.editing());
  screenshot(w, L("IrsaliyeSiparis"));
}

// The general discount and expense are the lines' shares, net of VAT where
// the price includes it, in the settings currency (a USD line at 30); a
// general discount the note had keeps its part.
TEST_P(IrsaliyeSiparis, GeneralDiscountAndExpenseAreTheLinesShares) {
  const struct {
    const char* kdvDahil;
    double net;     // of the TL line: 6 × 10 at 20 % VAT
    double onceki;  // the note's general discount and expense before
  } cases[] = {
      {"Dahil Değil", 60, 0},
      {"Dahil", 50, 0},
      {"Dahil Değil", 60, 12},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.kdvDahil << " " << c.onceki);
    db->exec(L("DELETE FROM Satis_Alt"));
    db->exec(L("DELETE FROM Satis_Islem"));
    db->exec(L("DELETE FROM Islem_Kur"));
    const qint64 h = note();
    if (c.onceki > 0) {
      // A line of 40 TL carrying the whole of the note's general discount
      // and expense of 12 TL.
      db->exec(L("INSERT INTO Satis_Alt (Islem_No, Islem_Turu, Mal_Kodu, Mal_Adi, Miktar, Miktar_Birim, Fiyat, "
                 "Fiyat_Kur, G_Tutar, Kdv_Dahil, KDV_O, Fat_Ind_Oran, Fat_Mas_Oran, Depo, Stok, Genel_Islem, "
                 "Sira_Numarasi) VALUES (:h, 'Toptan Satış', 'K1', 'K1', 4, 'Adet', 10, 'TL', 40, 'Dahil Değil', 0, "
                 "30, 30, 'D1', 'HAYIR', 'Çıkış', 0)"),
               {{L("h"), h}});
      db->exec(L("UPDATE Satis_Islem SET Gen_Ind_Mik = :m, Gen_Mas_Mik = :m, Gen_Ind_Kur = 'TL', Gen_Mas_Kur = 'TL', "
                 "Toplam_Fiyat = 40, Toplam_Indirim = 0, Toplam_Masraf = 0, Toplam_Ind = :m, Toplam_Mas = :m "
                 "WHERE Kayit_No = :h"),
               {{L("m"), c.onceki}, {L("h"), h}});
    }
    const qint64 o = order(1);
    orderLine(
        o, "K1", 6, 0,
        {{L("Kdv_Dahil"), L(c.kdvDahil)}, {L("KDV_O"), 20.0}, {L("Fat_Ind_Oran"), 10.0}, {L("Fat_Mas_Oran"), 5.0}});
    orderLine(o, "K2", 2, 0, {{L("Fiyat_Kur"), L("USD")}, {L("Fat_Ind_Oran"), 50.0}, {L("Fat_Mas_Oran"), 25.0}});
    if (frame) {
      for (QWidget* win : frame->childWindows()) closeWindow(win);
      QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    TFormIrsaliye* w = open();
    ASSERT_NE(w, nullptr);
    ASSERT_EQ(w->belge->kayitNo(), h);
    ASSERT_TRUE(transfer(w, {o}));

    // The line the order brought, written after the note's own K1 line.
    const double gTutar = db->scalar(L("SELECT G_Tutar FROM Satis_Alt WHERE Islem_No=:h AND Mal_Kodu='K1' "
                                       "ORDER BY Kayit_No DESC LIMIT 1"),
                                     {{L("h"), h}})
                              .toDouble();
    ASSERT_DOUBLE_EQ(gTutar, 60);
    // The USD line: 2 × 10 USD, 30 TL each.
    EXPECT_NEAR(header(h, "Gen_Ind_Mik").toDouble(), c.onceki + 0.10 * c.net + 0.50 * 20 * 30, 1e-6);
    EXPECT_NEAR(header(h, "Gen_Mas_Mik").toDouble(), c.onceki + 0.05 * c.net + 0.25 * 20 * 30, 1e-6);
    EXPECT_EQ(header(h, "Gen_Ind_Kur").toString(), L("TL"));
    EXPECT_EQ(header(h, "Gen_Mas_Kur").toString(), L("TL"));
    EXPECT_EQ(header(h, "Siparis_K").toString(), L("S"));
  }
}

// Under "İzin Verme" an outgoing order line that would take the stock (or,
// with warehouse control, the warehouse's stock) below zero is skipped with
// the notice and stays open; the other line goes on.
TEST_P(IrsaliyeSiparis, AShortLineIsSkippedUnderIzinVerme) {
  const struct {
    const char* depoKontrolu;
    const char* notice;
  } cases[] = {
      {"False", "Eksi Stok: Stok Sıfırın Altına Düştüğü İçin İşlem Yapamazsınız...!"},
      {"True", "Depodaki Eksi Stok: Depodaki Stok Miktarı Sıfırın Altına Düştüğü İçin İşlem Yapamazsınız...!"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.depoKontrolu);
    db->exec(L("DELETE FROM Satis_Alt"));
    db->exec(L("DELETE FROM Satis_Islem"));
    db->exec(L("DELETE FROM Islem_Kur"));
    db->exec(L("DELETE FROM Depo_Stoklari"));
    // Purchases: K1 4 in all, only 1 of them in D1; K2 50 in D1.
    line(L("Alış"), L("K1"), 1, L("Adet"), L("D1"));
    line(L("Alış"), L("K1"), 3, L("Adet"), L("D2"));
    line(L("Alış"), L("K2"), 50, L("Adet"), L("D1"));
    ASSERT_DOUBLE_EQ(stock("K1"), 4);
    sistem(L(c.depoKontrolu) == L("True") ? "Sifir_Alti = 'İzin Verme', Depo_Kontrolu = 'True'"
                                          : "Sifir_Alti = 'İzin Verme', Depo_Kontrolu = 'False'");
    const qint64 h = note();
    const qint64 o = order(1);
    const qint64 kisa = orderLine(o, "K1", c.depoKontrolu == std::string("True") ? 3 : 5, 0);
    const qint64 yeterli = orderLine(o, "K2", 2, 0);
    if (frame) {
      for (QWidget* win : frame->childWindows()) closeWindow(win);
      QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    TFormIrsaliye* w = open();
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(transfer(w, {o}));

    EXPECT_EQ(notices, QStringList{L(c.notice)});
    EXPECT_DOUBLE_EQ(iade(kisa), 0);
    EXPECT_DOUBLE_EQ(iade(yeterli), 2);
    EXPECT_EQ(noteLines(h), QStringList{L("K2 2")});
  }
}

// A line the note's own rules refuse (a negative price) is not saved and its
// order line stays open; the next line is taken.
TEST_P(IrsaliyeSiparis, ALineTheNoteRefusesLeavesItsOrderLineOpen) {
  const qint64 h = note();
  const qint64 o = order(1);
  const qint64 ret = orderLine(o, "K1", 4, 1, {{L("Fiyat"), -5.0}});
  const qint64 kabul = orderLine(o, "K2", 3, 0);
  TFormIrsaliye* w = open();
  ASSERT_NE(w, nullptr);
  ASSERT_TRUE(transfer(w, {o}));

  EXPECT_EQ(notices, QStringList{L("Fiyat Belirtim Hatası: Fiyatı Doğru Belirtmeden İşlem Yapamazsınız...!")});
  EXPECT_DOUBLE_EQ(iade(ret), 1);
  EXPECT_DOUBLE_EQ(iade(kabul), 3);
  EXPECT_EQ(noteLines(h), QStringList{L("K2 3")});
  EXPECT_DOUBLE_EQ(stock("K1"), 0);
  EXPECT_DOUBLE_EQ(stock("K2"), -3);
  EXPECT_FALSE(w->belge->TableSatis_Alt_Irs.editing());
}

// On a cancelled note the command only tells so; a list closed with "İptal"
// changes nothing.
TEST_P(IrsaliyeSiparis, ACancelledNoteOrListDoesNothing) {
  const struct {
    const char* iptal;
    bool listOpened;
    const char* notice;
  } cases[] = {
      {"True", false, "İptal İrsaliye: İptal Edilmiş İrsaliye Değişiklik Yapamazsınız...!"},
      {"False", true, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.iptal);
    db->exec(L("DELETE FROM Satis_Alt"));
    db->exec(L("DELETE FROM Satis_Islem"));
    db->exec(L("DELETE FROM Islem_Kur"));
    const qint64 h = note(c.iptal);
    const qint64 o = order(1);
    const qint64 satir = orderLine(o, "K1", 4, 1);
    if (frame) {
      for (QWidget* win : frame->childWindows()) closeWindow(win);
      QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    TFormIrsaliye* w = open();
    ASSERT_NE(w, nullptr);
    ASSERT_EQ(w->belge->kayitNo(), h);
    // The cancelled note's answer would choose the order: it must not open.
    EXPECT_EQ(transfer(w, c.listOpened ? QVector<qint64>{} : QVector<qint64>{o}), c.listOpened);
    EXPECT_EQ(notices, c.notice ? QStringList{L(c.notice)} : QStringList{});
    EXPECT_TRUE(noteLines(h).isEmpty());
    EXPECT_DOUBLE_EQ(iade(satir), 1);
    EXPECT_TRUE(header(h, "Siparis_K").toString().isEmpty());
  }
}

}  // namespace
