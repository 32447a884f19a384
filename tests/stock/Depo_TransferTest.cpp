// The warehouse transfer slip opened as the program opens it (the main
// window's "Depo Fişi", a movement line's document) on a whole company of
// each engine: the header's checks, a line typed and saved through the
// window with its mirrored stock lines and totals, a header change moving
// them, the deletes, the scan panel, the navigation and a missing rate.
#include <gtest/gtest.h>

#include <QAction>
#include <QDialog>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QToolButton>

#include "data/Evrak_Ac.h"
#include "data/Globals.h"
#include "documents/LinePickFixture.h"
#include "fixtures/Notices.h"
#include "platform/DataControls.h"
#include "platform/DataGrid.h"
#include "stock/Depo_Transfer.h"
#include "stock/Depo_Transfer_Ara.h"
#include "stock/Depo_Transfer_Srn.h"
#include "stock/Hareket.h"

namespace {

class DepoTransfer : public LinePickTest {
 protected:
  void SetUp() override {
    LinePickTest::SetUp();
    if (HasFatalFailure()) return;
    currencies();
    card(L("K1"));
    db->exec(L("UPDATE Stok SET Mal_Adi='Kalem', Mal_Grubu='KIRTASIYE', Satis_Fiyat1=118, Satis_Kur1='TL', "
               "Kdv_Orani=18, Kdv_Durum='Dahil', Alis_Fiyat2=50, Alis_Kur2='TL', Barkod='869001' "
               "WHERE Mal_Kodu='K1'"));
    db->exec(L("INSERT INTO Birim (Mal_Kodu, Birim, Miktar) VALUES ('K1', 'Adet', 1)"));
    for (const char* depo : {"ANA", "SUBE", "DIS"})
      db->exec(L("INSERT INTO Depo (Depo) VALUES (:d)"), {{L("d"), L(depo)}});
    DataModule2->TableDepo.close();
    set(L("Depo_Fiyat='Satış Fiyatı', Islem_Kur='TL', Hizli_Satis='False', Stok_Benzeri_Bul='True'"));
  }

  void set(const QString& assignments) {
    db->exec(L("UPDATE Sistem SET ") + assignments);
    DataModule2->TableSistem.requery();
  }
  TFormDepo_Transfer* open() {
    if (!frame) mainWindow();
    EXPECT_TRUE(frame->runCommand(L("DepoFii1Click")));
    TFormDepo_Transfer* w = FormDepo_Transfer;
    if (w) showActive(w);
    return w;
  }
  double number(const QString& sql, const SqlParams& p = {}) { return db->scalar(sql, p).toDouble(); }
  int count(const QString& sql, const SqlParams& p = {}) { return db->scalar(sql, p).toInt(); }
  // Giren and Cikan of the item in the warehouse.
  QPair<double, double> depo(const char* d) {
    return {number(L("SELECT Giren FROM Depo_Stoklari WHERE Urun_Kodu='K1' AND Depo_Kodu=:d"), {{L("d"), L(d)}}),
            number(L("SELECT Cikan FROM Depo_Stoklari WHERE Urun_Kodu='K1' AND Depo_Kodu=:d"), {{L("d"), L(d)}})};
  }

  // F8, the two warehouses, F2.
  static void newSlip(TFormDepo_Transfer* w, const char* kaynak, const char* hedef) {
    w->Evrak_no->setFocus();
    press(Qt::Key_F8);
    Dataset& h = *w->TableTransfer;
    ASSERT_EQ(h.state(), DatasetState::Insert);
    h.field(L("Evrak_no")).setValue(L("T-1"));
    h.field(L("Kaynak_Depo")).setValue(L(kaynak));
    h.field(L("Hedef_Depo")).setValue(L(hedef));
    w->Evrak_no->setFocus();
    press(Qt::Key_F2);
  }
  // Ins with the stock search closed, the code typed, the quantity, F2.
  static void newLine(TFormDepo_Transfer* w, const char* kod, double miktar) {
    {
      dialogs::Script script;
      script.onDialog([](QDialog& d) {
        d.reject();
        return d.result();
      });
      w->Evrak_no->setFocus();
      press(Qt::Key_Insert);
    }
    Dataset& s = *w->TableTransfer_Alt;
    ASSERT_EQ(s.state(), DatasetState::Insert);
    s.field(L("Stok_Kodu")).setValue(L(kod));
    s.field(L("Miktar")).setValue(miktar);
    w->Evrak_no->setFocus();
    press(Qt::Key_F2);
  }
  qint64 line(TFormDepo_Transfer* w) { return valueOf(*w->TableTransfer_Alt, L("Kayit_no")).toLongLong(); }
  int mirrored(qint64 satir) {
    return count(L("SELECT COUNT(*) FROM Satis_Alt WHERE Islem_No=:n AND Islem_Turu='Depo Fişi'"),
                 {{L("n"), -satir}});
  }
};
BALMO_ON_BOTH_ENGINES(DepoTransfer);

}  // namespace

// The command opens the window once; a second command brings it back.
TEST_P(DepoTransfer, TheCommandOpensTheWindowOnce) {
  TFormDepo_Transfer* w = open();
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->windowTitle(), L("Depo Transfer"));
  EXPECT_FALSE(w->Barkod->isVisible());
  EXPECT_FALSE(w->Kontrol_Et->isVisible());
  EXPECT_TRUE(frame->runCommand(L("DepoFii1Click")));
  EXPECT_EQ(frame->childWindows().size(), 1);
  EXPECT_EQ(FormDepo_Transfer, w);
}

// A header needs two different warehouses: an empty one takes the focus,
// the same one twice is refused with its message; nothing is written.
TEST_P(DepoTransfer, TheHeaderNeedsTwoDifferentWarehouses) {
  TFormDepo_Transfer* w = open();
  ASSERT_NE(w, nullptr);
  {
    dialogs::Script script;
    newSlip(w, "ANA", "ANA");
    ASSERT_EQ(script.shown().size(), 1);
    EXPECT_EQ(script.shown()[0].caption, L("Kaynak Depo=Hedef Depo"));
    EXPECT_EQ(script.shown()[0].text, L("Kaynak ve Hedef Depoları Aynı Belirtmeyiniz...!"));
  }
  EXPECT_TRUE(w->TableTransfer->editing());
  w->TableTransfer->field(L("Hedef_Depo")).setValue(QString());
  w->Evrak_no->setFocus();
  press(Qt::Key_F2);
  EXPECT_TRUE(w->TableTransfer->editing());
  EXPECT_EQ(focused(), w->Hedef_Depo);
  EXPECT_EQ(count(L("SELECT COUNT(*) FROM Transfer_Depo")), 0);

  w->TableTransfer->field(L("Hedef_Depo")).setValue(L("SUBE"));
  w->Evrak_no->setFocus();
  press(Qt::Key_F2);
  EXPECT_FALSE(w->TableTransfer->editing());
  // The new slip has a rate per currency.
  EXPECT_EQ(count(L("SELECT COUNT(*) FROM Transfer_Kur WHERE Islem_No=:n"), {{L("n"), w->fisNo()}}), 3);
}

// A typed code fills the line from its card; the saved line is mirrored by
// two rows, saved again they stay two; the totals follow.
TEST_P(DepoTransfer, ALineSavedTwiceKeepsItsTwoMirroredRows) {
  TFormDepo_Transfer* w = open();
  ASSERT_NE(w, nullptr);
  newSlip(w, "ANA", "SUBE");
  ASSERT_GT(w->fisNo(), 0);
  newLine(w, "k1", 3);
  Dataset& s = *w->TableTransfer_Alt;
  ASSERT_FALSE(s.editing());
  EXPECT_EQ(textOf(s, L("Stok_Kodu")), L("K1"));
  EXPECT_EQ(textOf(s, L("Stok_Adi")), L("Kalem"));
  EXPECT_EQ(textOf(s, L("Birim")), L("Adet"));
  EXPECT_EQ(textOf(s, L("Barkod")), L("869001"));
  EXPECT_DOUBLE_EQ(numberOf(s, L("Kdv_Miktari")), 54);
  EXPECT_DOUBLE_EQ(numberOf(s, L("Genel_Tutar")), 300);
  EXPECT_DOUBLE_EQ(numberOf(s, L("Genel_Kdv_Tutar")), 354);
  const qint64 satir = line(w);
  EXPECT_EQ(mirrored(satir), 2);
  EXPECT_EQ(depo("SUBE"), qMakePair(3.0, 0.0));
  EXPECT_EQ(depo("ANA"), qMakePair(0.0, 3.0));
  EXPECT_DOUBLE_EQ(numberOf(*w->TableToplam, L("Toplam_Matrah")), 300);
  EXPECT_DOUBLE_EQ(numberOf(*w->TableToplam, L("Toplam_Kdv")), 54);
  EXPECT_DOUBLE_EQ(numberOf(*w->TableToplam, L("Genel_Toplam")), 354);

  s.edit();
  s.field(L("Miktar")).setValue(5.0);
  w->Evrak_no->setFocus();
  press(Qt::Key_F2);
  ASSERT_FALSE(s.editing());
  EXPECT_EQ(mirrored(satir), 2);
  EXPECT_EQ(depo("SUBE"), qMakePair(5.0, 0.0));
  EXPECT_EQ(depo("ANA"), qMakePair(0.0, 5.0));
  EXPECT_DOUBLE_EQ(numberOf(*w->TableToplam, L("Toplam_Matrah")), 500);
}

// A new target moves the entering rows there: the old target gives the
// goods back; a delete of the line, then of the slip, leaves nothing.
TEST_P(DepoTransfer, AHeaderChangeAndTheDeletesMoveTheTotals) {
  TFormDepo_Transfer* w = open();
  ASSERT_NE(w, nullptr);
  newSlip(w, "ANA", "SUBE");
  newLine(w, "K1", 2);
  const qint64 satir = line(w);
  Dataset& h = *w->TableTransfer;
  h.edit();
  h.field(L("Hedef_Depo")).setValue(L("DIS"));
  w->Evrak_no->setFocus();
  press(Qt::Key_F2);
  ASSERT_FALSE(h.editing());
  EXPECT_EQ(depo("SUBE"), qMakePair(0.0, 0.0));
  EXPECT_EQ(depo("DIS"), qMakePair(2.0, 0.0));
  EXPECT_EQ(count(L("SELECT COUNT(*) FROM Satis_Alt WHERE Islem_No=:n AND Depo='DIS' AND Genel_Islem='Giriş'"),
                  {{L("n"), -satir}}),
            1);

  newLine(w, "K1", 1);
  const qint64 ikinci = line(w);
  {
    dialogs::Script script;
    script.answer(dialogs::Answer::Yes);
    w->DBGrid1->view()->setFocus();
    press(Qt::Key_F10);
    ASSERT_EQ(script.shown().size(), 1);
    EXPECT_EQ(script.shown()[0].text, L("Aktif Kaydı Silmek İstediğinize Eminmisiniz...?"));
  }
  EXPECT_EQ(mirrored(ikinci), 0);
  EXPECT_EQ(count(L("SELECT COUNT(*) FROM Transfer_Depo_Alt")), 1);
  EXPECT_EQ(depo("DIS"), qMakePair(2.0, 0.0));
  EXPECT_DOUBLE_EQ(numberOf(*w->TableToplam, L("Genel_Toplam")), 236);
  screenshot(w, L("Depo_Transfer"));

  {
    dialogs::Script script;
    script.answer(dialogs::Answer::Yes);
    w->Evrak_no->setFocus();
    press(Qt::Key_F10, Qt::ControlModifier);
    ASSERT_EQ(script.shown().size(), 1);
    EXPECT_EQ(script.shown()[0].text, L("Aktif Kaydı Tüm İlgili Kayıtlarıyla Birlikte Silmek İstiyormusunuz...?"));
  }
  for (const char* table : {"Transfer_Depo", "Transfer_Depo_Alt", "Transfer_Kur"})
    EXPECT_EQ(count(L("SELECT COUNT(*) FROM ") + L(table)), 0) << table;
  EXPECT_EQ(count(L("SELECT COUNT(*) FROM Satis_Alt WHERE Islem_Turu='Depo Fişi'")), 0);
  EXPECT_EQ(depo("DIS"), qMakePair(0.0, 0.0));
  EXPECT_EQ(depo("ANA"), qMakePair(0.0, 0.0));
}

// With quick entry the scan panel shows; the same barcode twice is one line
// of two.
TEST_P(DepoTransfer, TheSameBarcodeScannedTwiceAddsToOneLine) {
  db->exec(L("UPDATE Hizli_Satis SET D_TRANS='True'"));
  if (count(L("SELECT COUNT(*) FROM Hizli_Satis")) == 0) db->exec(L("INSERT INTO Hizli_Satis (D_TRANS) VALUES ('True')"));
  set(L("Hizli_Satis='True'"));
  TFormDepo_Transfer* w = open();
  ASSERT_NE(w, nullptr);
  newSlip(w, "ANA", "SUBE");
  w->Evrak_no->setFocus();
  press(Qt::Key_Insert);
  ASSERT_TRUE(w->Barkod->isVisible());
  w->TableTransfer_Alt->cancel();
  for (int i = 0; i < 2; ++i) {
    w->Deger->setFocus();
    w->Deger->setText(L("869001"));
    press(Qt::Key_Return);
  }
  EXPECT_EQ(count(L("SELECT COUNT(*) FROM Transfer_Depo_Alt")), 1);
  EXPECT_DOUBLE_EQ(number(L("SELECT Miktar FROM Transfer_Depo_Alt")), 2);
  EXPECT_EQ(depo("SUBE"), qMakePair(2.0, 0.0));
  EXPECT_EQ(focused(), w->Deger);
}

// A currency the slip has no rate for goes back; a rate of 0 refuses the
// line and writes nothing.
TEST_P(DepoTransfer, RatesTheSlipDoesNotHaveRefuseTheLine) {
  TFormDepo_Transfer* w = open();
  ASSERT_NE(w, nullptr);
  newSlip(w, "ANA", "SUBE");
  newLine(w, "K1", 1);
  Dataset& s = *w->TableTransfer_Alt;
  s.edit();
  s.field(L("Doviz")).setValue(L("XYZ"));
  EXPECT_EQ(textOf(s, L("Doviz")), L("TL"));
  s.cancel();

  db->exec(L("UPDATE Transfer_Kur SET Kur=0 WHERE Kisaltma='USD'"));
  const double toplam = number(L("SELECT Toplam_Matrah FROM Transfer_Depo"));
  s.edit();
  s.field(L("Doviz")).setValue(L("USD"));
  s.field(L("Miktar")).setValue(4.0);
  {
    dialogs::Script script;
    w->Evrak_no->setFocus();
    press(Qt::Key_F2);
    ASSERT_FALSE(script.shown().isEmpty());
    EXPECT_EQ(script.shown().back().caption, L("Kur Giriş Hatası"));
  }
  EXPECT_TRUE(s.editing());
  EXPECT_DOUBLE_EQ(number(L("SELECT Miktar FROM Transfer_Depo_Alt")), 1);
  EXPECT_DOUBLE_EQ(number(L("SELECT Toplam_Matrah FROM Transfer_Depo")), toplam);
  EXPECT_EQ(depo("SUBE"), qMakePair(1.0, 0.0));
  s.cancel();
}

// A unit typed in another letter case is the item's own; one the item does
// not have is refused with its name, and the line keeps its unit.
TEST_P(DepoTransfer, ALineUnitIsTheItemsWhateverItsCaseOrIsRefused) {
  db->exec(L("INSERT INTO Birim (Mal_Kodu, Birim, Miktar) VALUES ('K1', 'KOLI', 12)"));
  TFormDepo_Transfer* w = open();
  ASSERT_NE(w, nullptr);
  newSlip(w, "ANA", "SUBE");
  newLine(w, "K1", 1);
  Dataset& s = *w->TableTransfer_Alt;
  s.edit();
  s.field(L("Birim")).setValue(L("koli"));
  EXPECT_EQ(textOf(s, L("Birim")), L("KOLI"));
  try {
    s.field(L("Birim")).setValue(L("paket"));
    ADD_FAILURE() << "an unknown unit was taken";
  } catch (const UserError& e) {
    EXPECT_EQ(e.message(), L("K1 Stok Kodlu Ürün İçin paket Birimi Tanımlı Değil...!"));
  }
  EXPECT_EQ(textOf(s, L("Birim")), L("KOLI"));
  w->Evrak_no->setFocus();
  press(Qt::Key_F2);
  ASSERT_FALSE(s.editing());
  EXPECT_EQ(db->scalar(L("SELECT Birim FROM Transfer_Depo_Alt")).toString(), L("KOLI"));
}

// Three slips on two days: first, next, next, last, previous.
TEST_P(DepoTransfer, TheNavigationFollowsDateAndNumber) {
  for (const auto& [evrak, gun] : {std::pair{"B", 2}, {"A", 1}, {"C", 2}})
    db->exec(L("INSERT INTO Transfer_Depo (Tarih, Evrak_no, Kaynak_Depo, Hedef_Depo) VALUES (:t, :e, 'ANA', 'SUBE')"),
             {{L("t"), QDateTime(QDate(2026, 12, gun), QTime())}, {L("e"), L(evrak)}});
  TFormDepo_Transfer* w = open();
  ASSERT_NE(w, nullptr);
  const auto evrak = [w] { return textOf(*w->TableTransfer, L("Evrak_no")); };
  EXPECT_EQ(evrak(), L("C"));
  w->Ilk->click();
  EXPECT_EQ(evrak(), L("A"));
  w->Sonraki->click();
  EXPECT_EQ(evrak(), L("B"));
  w->Sonraki->click();
  EXPECT_EQ(evrak(), L("C"));
  w->Sonraki->click();
  EXPECT_EQ(evrak(), L("C"));
  w->Onceki->click();
  EXPECT_EQ(evrak(), L("B"));
  w->Son->click();
  EXPECT_EQ(evrak(), L("C"));
}

// F8 starts a new slip without lines, rates or totals, even when the slip
// shown or the newest one has them; cancelling it shows the newest slip.
TEST_P(DepoTransfer, ANewSlipStartsEmptyAndACancelShowsTheNewest) {
  TFormDepo_Transfer* w = open();
  ASSERT_NE(w, nullptr);
  newSlip(w, "ANA", "SUBE");
  newLine(w, "K1", 3);
  db->exec(L("INSERT INTO Transfer_Depo (Tarih, Evrak_no, Kaynak_Depo, Hedef_Depo) VALUES (:t, 'ESKI', 'ANA', 'SUBE')"),
           {{L("t"), QDateTime(QDate::currentDate().addDays(-1), QTime())}});
  const auto evrak = [w] { return textOf(*w->TableTransfer, L("Evrak_no")); };
  const auto empty = [w] {
    EXPECT_TRUE(w->TableTransfer_Alt->isEmpty());
    EXPECT_TRUE(w->TableTransfer_Kur->isEmpty());
    EXPECT_TRUE(w->TableToplam->isEmpty());
  };
  for (bool fromNewest : {true, false}) {
    SCOPED_TRACE(fromNewest ? "from the newest slip" : "from an older slip");
    if (!fromNewest) w->Ilk->click();
    ASSERT_EQ(evrak(), fromNewest ? L("T-1") : L("ESKI"));
    w->Evrak_no->setFocus();
    press(Qt::Key_F8);
    ASSERT_EQ(w->TableTransfer->state(), DatasetState::Insert);
    empty();
    EXPECT_EQ(focused(), w->Tarih);

    w->IptalClick();
    EXPECT_EQ(evrak(), L("T-1"));
    EXPECT_EQ(w->TableTransfer_Alt->recordCount(), 1);
    EXPECT_FALSE(w->TableTransfer_Kur->isEmpty());
    EXPECT_DOUBLE_EQ(numberOf(*w->TableToplam, L("Toplam_Matrah")), 300);
  }
  EXPECT_EQ(count(L("SELECT COUNT(*) FROM Transfer_Depo")), 2);
}

// A "Depo Fişi" movement line opens a window on its transfer line.
TEST_P(DepoTransfer, AMovementLineOpensItsTransferLine) {
  TFormDepo_Transfer* w = open();
  ASSERT_NE(w, nullptr);
  newSlip(w, "ANA", "SUBE");
  newLine(w, "K1", 1);
  newLine(w, "K1", 2);
  const qint64 ilk = number(L("SELECT MIN(Kayit_no) FROM Transfer_Depo_Alt"));
  w->Son->click();
  newSlip(w, "SUBE", "ANA");
  ASSERT_NE(w->fisNo(), 0);
  Acilacak_Kayit_No = int(-ilk);
  Evrak_Ac(L("Depo Fişi"), -ilk, 0);
  Acilacak_Kayit_No = 0;
  ASSERT_EQ(frame->childWindows().size(), 2);
  TFormDepo_Transfer* opened = FormDepo_Transfer;
  ASSERT_NE(opened, w);
  EXPECT_EQ(textOf(*opened->TableTransfer, L("Kaynak_Depo")), L("ANA"));
  EXPECT_EQ(valueOf(*opened->TableTransfer_Alt, L("Kayit_no")).toLongLong(), ilk);
}

// "Ara(F11)": the chosen line's slip is shown on that line.
TEST_P(DepoTransfer, TheSearchShowsTheChosenLine) {
  TFormDepo_Transfer* w = open();
  ASSERT_NE(w, nullptr);
  newSlip(w, "ANA", "SUBE");
  newLine(w, "K1", 1);
  newLine(w, "K1", 2);
  const qint64 ikinci = line(w);
  const qint64 ilkFis = w->fisNo();
  newSlip(w, "SUBE", "DIS");
  ASSERT_NE(w->fisNo(), ilkFis);
  {
    dialogs::Script script;
    script.onDialog([&](QDialog& d) {
      EXPECT_EQ(d.windowTitle(), L("Depo Fişi Ara"));
      auto* ara = qobject_cast<TFormDepo_Transfer_Ara*>(&d);
      if (!ara) return int(QDialog::Rejected);
      showActive(ara);
      EXPECT_TRUE(ara->QueryTransfer_Ara->locate(L("Kayit_no_1"), ikinci));
      ara->BitBtnOKClick();
      return ara->result();
    });
    w->Evrak_no->setFocus();
    press(Qt::Key_F11);
    EXPECT_EQ(script.shown().size(), 1);
  }
  EXPECT_EQ(w->fisNo(), ilkFis);
  EXPECT_EQ(line(w), ikinci);
}

// Serials picked for a line: under the serial check the line counts them,
// and the mirrored rows carry them out of the source into the target.
TEST_P(DepoTransfer, PickedSerialsGoWithTheLine) {
  set(L("Onc_Seri_No_Kont='False'"));
  TFormDepo_Transfer* w = open();
  ASSERT_NE(w, nullptr);
  newSlip(w, "ANA", "SUBE");
  newLine(w, "K1", 1);
  const qint64 satir = line(w);
  const auto pick = [&](QStringList serials) {
    dialogs::Script script;
    script.onDialog([serials](QDialog& d) {
      auto* seri = qobject_cast<TFormDepo_Transfer_Seri*>(&d);
      EXPECT_NE(seri, nullptr);
      if (!seri) return int(QDialog::Rejected);
      showActive(seri);
      for (const QString& s : serials) {
        seri->Edit1->setText(s);
        seri->BitBtn1Click();
      }
      d.reject();
      return d.result();
    });
    w->DBGrid1->view()->setFocus();
    w->SeriNoSecimi1->trigger();
    EXPECT_EQ(script.shown().size(), 1);
  };
  pick({L("S1"), L("S2")});
  // Without the check the quantity stays; the serials reach the mirror.
  EXPECT_DOUBLE_EQ(number(L("SELECT Miktar FROM Transfer_Depo_Alt")), 1);
  const auto moved = [&](const char* sign) {
    return count(L("SELECT COUNT(*) FROM Seri_no_Yeni, Satis_Alt WHERE Satis_Alt.Kayit_No=Seri_no_Yeni.Islem_No "
                   "AND Satis_Alt.Islem_No=:n AND Seri_no_Yeni.Islem_Tipi=:s"),
                 {{L("n"), -satir}, {L("s"), L(sign)}});
  };
  EXPECT_EQ(moved("+"), 2);
  EXPECT_EQ(moved("-"), 2);

  set(L("Onc_Seri_No_Kont='True'"));
  pick({});
  EXPECT_DOUBLE_EQ(number(L("SELECT Miktar FROM Transfer_Depo_Alt")), 2);
  EXPECT_EQ(depo("SUBE"), qMakePair(2.0, 0.0));
  EXPECT_EQ(moved("+"), 2);
}

// Ctrl+F12 shows "Kontrol Et", which writes mirrored rows lost on the way
// and browses every slip.
TEST_P(DepoTransfer, KontrolEtRepairsLostMirroredRows) {
  TFormDepo_Transfer* w = open();
  ASSERT_NE(w, nullptr);
  newSlip(w, "ANA", "SUBE");
  newLine(w, "K1", 4);
  const qint64 satir = line(w);
  newSlip(w, "SUBE", "DIS");
  db->exec(L("DELETE FROM Satis_Alt WHERE Islem_No=:n"), {{L("n"), -satir}});
  w->Evrak_no->setFocus();
  press(Qt::Key_F12, Qt::ControlModifier);
  ASSERT_TRUE(w->Kontrol_Et->isVisible());
  w->Kontrol_Et->click();
  EXPECT_EQ(mirrored(satir), 2);
  EXPECT_EQ(depo("SUBE"), qMakePair(4.0, 0.0));
  EXPECT_EQ(w->TableTransfer->recordCount(), 2);
}

// "Stok Hareketleri" lists the transfer's two stock lines of the item; the
// browser's "Kayit Göster" on one of them opens a transfer window on it.
TEST_P(DepoTransfer, TheMovementBrowserShowsAndOpensTheTransfer) {
  TFormDepo_Transfer* w = open();
  ASSERT_NE(w, nullptr);
  newSlip(w, "ANA", "SUBE");
  newLine(w, "K1", 3);
  const qint64 satir = line(w);
  w->StokHareketleri1->trigger();
  ASSERT_NE(FormHareket, nullptr);
  Dataset& hareket = FormHareket->TableHareket();
  ASSERT_TRUE(hareket.active());
  int transfer = 0;
  for (hareket.first(); !hareket.eof(); hareket.next())
    if (textOf(hareket, L("Islem_Turu")) == L("Depo Fişi")) ++transfer;
  EXPECT_EQ(transfer, 2);
  ASSERT_TRUE(hareket.locate(L("Islem_No"), -satir));
  showActive(FormHareket);
  FormHareket->KayitGosterClick();
  ASSERT_NE(FormDepo_Transfer, w);
  ASSERT_NE(FormDepo_Transfer, nullptr);
  EXPECT_EQ(line(FormDepo_Transfer), satir);
}

// A saved transfer with fractional amounts, opened by its command, reads in
// the company's formats at once, before any edit redraws a box: 1,5 ×
// 66,6666 = 99,9999 (quantity 1,5, price 66,67, amount 100,00), 20 % VAT
// 19,99998 (20,00), 119,99988 in all (120,00); a purchase price of 7,036667
// (7,04) and its totals 10,555, 2,111 and 12,666 (10,56, 2,11, 12,67).
TEST_P(DepoTransfer, ASavedTransferShowsItsAmountsFormattedAtOnce) {
  const QScopedValueRollback<QString> fiyat(Fiyat_Formati, L("#,##0.00"));
  const QScopedValueRollback<QString> miktar(Miktar_Formati, L("#,##0.##"));
  db->exec(L("INSERT INTO Transfer_Depo (Tarih, Evrak_no, Kaynak_Depo, Hedef_Depo, Toplam_Matrah, Toplam_Kdv, "
             "Alis_Matrah, Alis_Kdv, Alis_Toplam) VALUES (:t, 'T-9', 'ANA', 'SUBE', 99.9999, 19.99998, 10.555, 2.111, "
             "12.666)"),
           {{L("t"), QDateTime(QDate(2026, 12, 1), QTime())}});
  const qint64 fis = db->scalar(L("SELECT MAX(Kayit_no) FROM Transfer_Depo")).toLongLong();
  db->exec(L("INSERT INTO Transfer_Depo_Alt (Sira_no, Stok_Kodu, Stok_Adi, Miktar, Birim, Fiyat, Doviz, Kdv_Oran, "
             "Kdv_Durum, Kdv_Miktari, Genel_Tutar, Genel_Kdv_Tutar, Alis_Fiyat, Alis_Fiyat_Kur, Alis_Kdv_Miktari, "
             "Alis_Genel_Tutar, Alis_Genel_Kdv_Tutar) VALUES (:f, 'K1', 'Kalem', 1.5, 'Adet', 66.6666, 'TL', 20, "
             "'Dahil Değil', 19.99998, 99.9999, 119.99988, 7.03666666666667, 'TL', 2.111, 10.555, 12.666)"),
           {{L("f"), fis}});
  TFormDepo_Transfer* w = open();
  ASSERT_NE(w, nullptr);
  ASSERT_EQ(valueOf(*w->TableTransfer, L("Kayit_no")).toLongLong(), fis);
  EXPECT_EQ(w->Toplam_Matrah->text(), L("100,00"));
  EXPECT_EQ(w->Toplam_Kdv->text(), L("20,00"));
  EXPECT_EQ(w->Genel_Toplam->text(), L("120,00"));
  EXPECT_EQ(w->Alis_Matrah->text(), L("10,56"));
  EXPECT_EQ(w->Alis_Kdv->text(), L("2,11"));
  EXPECT_EQ(w->Alis_Toplam->text(), L("12,67"));
  const auto cell = [w](const char* field) -> QString {
    const int c = w->DBGrid1->columnOf(L(field));
    return c < 0 ? L("(no column ") + L(field) + L(")") : w->DBGrid1->model()->index(0, c).data().toString();
  };
  EXPECT_EQ(cell("Miktar"), L("1,5"));
  EXPECT_EQ(cell("Fiyat"), L("66,67"));
  EXPECT_EQ(cell("Alis_Fiyat"), L("7,04"));
  EXPECT_EQ(cell("Alis_Genel_Tutar"), L("10,56"));
  EXPECT_EQ(cell("Alis_Genel_Kdv_Tutar"), L("12,67"));
}
