// The list of pending invoices on both engines, opened by the invoice
// window's "Onaylanmayan İşlemler" over the main window and driven by keys
// to the focused control: the kind's pending invoices by number; F2
// approves with the invoice's whole save, F9 approves and settles in cash,
// Ctrl+F10 deletes after the question, F5 reads the list again, each
// leaving the list open and the approved ones approved; a locked user is
// refused without a word unless the total is 0; Enter approves and
// closes, a double click shows the row, Esc returns to the invoice shown.
#include <gtest/gtest.h>

#include <QByteArray>
#include <QDate>
#include <QDialog>
#include <QPixmap>
#include <QTableView>
#include <QTest>
#include <functional>

#include "data/Balmo_Language.h"
#include "data/Globals.h"
#include "fixtures/WindowKeys.h"
#include "invoices/OnayFixture.h"
#include "invoices/Onaylanmayan_Satislar.h"
#include "platform/DataGrid.h"

namespace {

class OnaylanmayanSatislar : public OnayTest {
 protected:
  // "Onaylanmayan İşlemler" over the main window; run drives the list.
  // Whether it was closed with OK.
  bool liste(const std::function<void(TFormOnaylanmayan_Satislar&)>& run) {
    bool acildi = false;
    script.onDialog([&](QDialog& d) {
      acildi = true;
      auto* f = qobject_cast<TFormOnaylanmayan_Satislar*>(&d);
      EXPECT_NE(f, nullptr);
      if (!f) return int(QDialog::Rejected);
      EXPECT_EQ(f->windowTitle(), L("Onaylanmayan İşlemler"));
      showActive(f);
      EXPECT_EQ(focused(), f->DBGrid1->view());
      run(*f);
      return f->result();
    });
    const bool tamam = Onaylanmayanlemler1Click(*fatura, frame.get());
    EXPECT_TRUE(acildi);
    return tamam;
  }
  static QString numaralar(TFormOnaylanmayan_Satislar& f) {
    return listedColumn(f.QueryOnaylanmayan_Satislar, L("Fatura_No"));
  }
  static double satirdaki(TFormOnaylanmayan_Satislar& f) {
    return f.QueryOnaylanmayan_Satislar.field(L("Fatura_No")).asFloat();
  }
  int cariSatirlari(qint64 kayitNo) {
    return db->scalar(L("SELECT COUNT(*) FROM Cari WHERE Ana_Table = :k"), {{L("k"), kayitNo}}).toInt();
  }
};
BALMO_ON_BOTH_ENGINES(OnaylanmayanSatislar);

// The window on a kind lists that kind's pending invoices by number, in
// the seven columns; invoices not finished and other kinds stay out. The
// invoice shown is left as the list opens, so it is listed too.
TEST_P(OnaylanmayanSatislar, ListsThePendingInvoicesOfTheWindowsKind) {
  bitmis(Islem_Faturali_Toptan_Satis, 503);
  bitmis(Islem_Faturali_Toptan_Satis, 501);
  yeni(Islem_Faturali_Toptan_Satis, 504);
  bitmis(Islem_Faturali_Alis, 601);
  const qint64 gosterilen = yeni(Islem_Faturali_Toptan_Satis, 502);
  const struct {
    QString tur;
    const char* liste;
  } cases[] = {{Islem_Faturali_Toptan_Satis, "501,502,503"}, {Islem_Faturali_Alis, "601"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.tur.toStdString());
    pencere(c.tur);
    if (c.tur == Islem_Faturali_Toptan_Satis) git(gosterilen);
    EXPECT_FALSE(liste([&](TFormOnaylanmayan_Satislar& f) {
      EXPECT_EQ(numaralar(f), L(c.liste));
      QStringList basliklar;
      for (const GridColumn& col : f.DBGrid1->columns()) basliklar << col.caption;
      EXPECT_EQ(basliklar.join(L(",")), L("Fatura No,Tarih,Müşteri No,Ad,Soyad,Kalan Miktar,Döviz"));
      // A picture of the list when BALMO_SCREENSHOTS names a folder.
      if (const QByteArray dir = qgetenv("BALMO_SCREENSHOTS"); !dir.isEmpty())
        f.grab().save(QString::fromLocal8Bit(dir) + L("/Onaylanmayan_Satislar.png"));
      press(Qt::Key_Escape);
    }));
  }
}

// F2, F9, Ctrl+F10 and F5 act on the current row and leave the list open,
// standing on the row that took its place: F2 clears the mark through the
// invoice's own save (its account rows are written), F9 besides marks the
// lines cash and makes the total the down payment, Ctrl+F10 deletes after
// the question, F5 shows an invoice finished meanwhile. The approvals stay
// approved while the list moves the window from one to the next, and Esc
// brings the window back to the invoice it showed.
TEST_P(OnaylanmayanSatislar, KeysActOnTheCurrentRowAndKeepTheListOpen) {
  const qint64 a = bitmis(Islem_Faturali_Toptan_Satis, 501);
  const qint64 b = bitmis(Islem_Faturali_Toptan_Satis, 502);
  const qint64 c = bitmis(Islem_Faturali_Toptan_Satis, 503);
  const qint64 d = yeni(Islem_Faturali_Toptan_Satis, 504);
  const qint64 x = yeni(Islem_Faturali_Toptan_Satis, 505, false);
  pencere(Islem_Faturali_Toptan_Satis);
  git(x);
  ASSERT_EQ(cariSatirlari(a), 0);
  script.answer(dialogs::Answer::Yes);
  EXPECT_FALSE(liste([&](TFormOnaylanmayan_Satislar& f) {
    ASSERT_EQ(numaralar(f), L("501,502,503"));
    press(Qt::Key_F2);
    EXPECT_EQ(isaret(a), L(""));
    EXPECT_GT(cariSatirlari(a), 0);
    EXPECT_EQ(numaralar(f), L("502,503"));
    EXPECT_EQ(satirdaki(f), 502);

    press(Qt::Key_F9);
    EXPECT_EQ(isaret(b), L(""));
    EXPECT_EQ(db->scalar(L("SELECT Pesin FROM Satis_Alt WHERE Islem_No = :k"), {{L("k"), b}}).toString(),
              L("Net Peşin"));
    EXPECT_NEAR(db->scalar(L("SELECT Pesinat FROM Satis_Islem WHERE Kayit_No = :k"), {{L("k"), b}}).toDouble(), 1180,
                1e-6);
    EXPECT_EQ(numaralar(f), L("503"));

    db->exec(L("UPDATE Satis_Islem SET Kesideci = 'K' WHERE Kayit_No = :k"), {{L("k"), d}});
    EXPECT_EQ(numaralar(f), L("503"));
    press(Qt::Key_F5);
    EXPECT_EQ(numaralar(f), L("503,504"));
    EXPECT_EQ(satirdaki(f), 503);

    press(Qt::Key_F10, Qt::ControlModifier);
    EXPECT_EQ(isaret(c), L("-"));
    EXPECT_EQ(numaralar(f), L("504"));
    EXPECT_TRUE(f.isVisible());
    EXPECT_EQ(focused(), f.DBGrid1->view());
    press(Qt::Key_Escape);
  }));
  EXPECT_TRUE(script.unused().isEmpty());
  EXPECT_EQ(isaret(a), L(""));
  EXPECT_EQ(isaret(b), L(""));
  EXPECT_EQ(gosterilen(), x);
}

// A locked user's approvals and delete of an invoice with a total do
// nothing and say nothing; one whose Islem_Toplam is 0 is approved.
TEST_P(OnaylanmayanSatislar, ALockedUserIsRefusedWithoutAWordUnlessTheTotalIsZero) {
  const qint64 a = bitmis(Islem_Faturali_Toptan_Satis, 501);
  const qint64 z = bitmis(Islem_Faturali_Toptan_Satis, 502, {{L("Toplam_Fiyat"), 0.0}});
  Aktif_Is_Bitimi_Kilitle = L("True");
  pencere(Islem_Faturali_Toptan_Satis);
  liste([&](TFormOnaylanmayan_Satislar& f) {
    for (const auto& [key, mods] : {std::pair{Qt::Key_F2, Qt::NoModifier}, std::pair{Qt::Key_F9, Qt::NoModifier},
                                    std::pair{Qt::Key_F10, Qt::ControlModifier}}) {
      SCOPED_TRACE(key);
      press(key, mods);
      EXPECT_EQ(isaret(a), L("K"));
      EXPECT_EQ(numaralar(f), L("501,502"));
      EXPECT_EQ(satirdaki(f), 501);
    }
    EXPECT_EQ(script.shown().size(), 1);  // the list alone
    EXPECT_TRUE(notices->notices.isEmpty());
    press(Qt::Key_Down);
    press(Qt::Key_F2);
    EXPECT_EQ(isaret(z), L(""));
    EXPECT_EQ(numaralar(f), L("501"));
    press(Qt::Key_Escape);
  });
  EXPECT_EQ(db->scalar(L("SELECT COUNT(*) FROM Satis_Islem")).toInt(), 2);
}

// A window that holds only the day's invoices does not hold a pending one
// of another day: the list's action opens it in the window and approves it.
// An invoice gone meanwhile (another workstation deleted it) is refused by
// name and changes nothing.
TEST_P(OnaylanmayanSatislar, AnInvoiceTheWindowDoesNotHoldIsOpenedInIt) {
  const qint64 a = bitmis(Islem_Faturali_Toptan_Satis, 501);
  const qint64 b = yeni(Islem_Faturali_Toptan_Satis, 502, true, {{L("Tarih"), QDate(2026, 3, 21)}});
  const qint64 c = bitmis(Islem_Faturali_Toptan_Satis, 503);
  const qint64 d = bitmis(Islem_Faturali_Toptan_Satis, 504, {{L("Personel_no"), L("P2")}});
  db->exec(L("UPDATE Satis_Islem SET Kesideci='K' WHERE Kayit_No=:k"), {{L("k"), b}});
  fatura.reset();
  belge = std::make_unique<Ticari_Belge>(DataModule1->ADOZNT);
  belge->Turu_Ac(Islem_Faturali_Toptan_Satis, L("Order By Kayit_No"), QDate(2026, 3, 21));
  fatura = std::make_unique<Fatura_Belgesi>(*belge);
  Bitmis_Isaretle_Bagla(*fatura);
  ASSERT_EQ(h().recordCount(), 1);
  liste([&](TFormOnaylanmayan_Satislar& f) {
    ASSERT_EQ(numaralar(f), L("501,502,503,504"));
    const int n = script.shown().size();
    press(Qt::Key_F2);  // 501, another day's
    EXPECT_EQ(script.shown().size(), n);
    EXPECT_EQ(isaret(a), L(""));
    EXPECT_EQ(valueOf(h(), L("Kayit_No")).toLongLong(), a);
    EXPECT_EQ(numaralar(f), L("502,503,504"));

    db->exec(L("DELETE FROM Satis_Alt WHERE Islem_No=:k"), {{L("k"), c}});
    db->exec(L("DELETE FROM Satis_Islem WHERE Kayit_No=:k"), {{L("k"), c}});
    press(Qt::Key_Down);
    for (const auto& [key, mods] : {std::pair{Qt::Key_F2, Qt::NoModifier}, std::pair{Qt::Key_F9, Qt::NoModifier},
                                    std::pair{Qt::Key_F10, Qt::ControlModifier}}) {
      SCOPED_TRACE(key);
      const int m = script.shown().size();
      press(key, mods);
      ASSERT_EQ(script.shown().size(), m + 1);
      EXPECT_EQ(script.shown().back().kind, dialogs::Kind::Warning);
      EXPECT_EQ(script.shown().back().caption, L("Onaylanmayan İşlemler"));
      EXPECT_EQ(script.shown().back().text, L("Seçilen Fatura Fatura Penceresinde Bulunamadı...!"));
      EXPECT_EQ(isaret(b), L("K"));
    }
    // A user who sees only his own invoices is not shown another's.
    Aktif_Islemleri_Gor = L("False");
    Aktif_Personel_Kodu = L("P1");
    press(Qt::Key_Down);
    const int m = script.shown().size();
    press(Qt::Key_F2);
    Aktif_Islemleri_Gor.clear();
    Aktif_Personel_Kodu.clear();
    ASSERT_EQ(script.shown().size(), m + 1);
    EXPECT_EQ(script.shown().back().text, L("Seçilen Fatura Fatura Penceresinde Bulunamadı...!"));
    EXPECT_EQ(isaret(d), L("K"));
    press(Qt::Key_Escape);
  });
}

// Enter presses "Onayla (F2)": the row approved and the list closed with
// OK, the window on the row the list then stood on; a double click closes
// with OK on its row, approving nothing; Esc leaves the window where it
// was.
TEST_P(OnaylanmayanSatislar, EnterApprovesAndClosesADoubleClickShowsTheRow) {
  const qint64 a = bitmis(Islem_Faturali_Toptan_Satis, 501);
  const qint64 b = bitmis(Islem_Faturali_Toptan_Satis, 502);
  const qint64 c = bitmis(Islem_Faturali_Toptan_Satis, 503);
  const qint64 x = yeni(Islem_Faturali_Toptan_Satis, 505, false);
  pencere(Islem_Faturali_Toptan_Satis);
  git(x);

  EXPECT_TRUE(liste([&](TFormOnaylanmayan_Satislar&) { press(Qt::Key_Return); }));
  EXPECT_EQ(isaret(a), L(""));
  EXPECT_EQ(gosterilen(), b);

  EXPECT_TRUE(liste([&](TFormOnaylanmayan_Satislar& f) {
    ASSERT_EQ(numaralar(f), L("502,503"));
    QTableView* v = f.DBGrid1->view();
    const QModelIndex row = v->model()->index(1, 0);
    QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, v->visualRect(row).center());
    QTest::mouseDClick(v->viewport(), Qt::LeftButton, {}, v->visualRect(row).center());
  }));
  EXPECT_EQ(gosterilen(), c);
  EXPECT_EQ(isaret(b), L("K"));
  EXPECT_EQ(isaret(c), L("K"));

  git(x);
  EXPECT_FALSE(liste([&](TFormOnaylanmayan_Satislar&) {
    press(Qt::Key_Down);
    press(Qt::Key_Escape);
  }));
  EXPECT_EQ(gosterilen(), x);
}

}  // namespace
