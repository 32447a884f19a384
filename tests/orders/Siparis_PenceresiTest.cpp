// The order and proforma windows as the program opens them from the main
// window, driven by the keys a user presses where the window leaves the
// focus, on both engines: each of the six kinds opened by its command, a
// new document with its customer and lines saved, the quick barcode box,
// a line put between two, moving from document to document, the cancel
// switch, the delete, and the question on closing with pending edits.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QScopedValueRollback>
#include <QTableView>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>

#include "accounts/AccountsWindows.h"
#include "accounts/MusAra.h"
#include "data/Fields.h"
#include "data/Globals.h"
#include "data/Ticari_Belge.h"
#include "documents/Doviz_Satis_Fiyat.h"
#include "documents/Irsaliye.h"
#include "documents/Musteri_Ekle.h"
#include "fixtures/Notices.h"
#include "fixtures/QueryPlans.h"
#include "fixtures/WindowKeys.h"
#include "invoices/InvoicesWindows.h"
#include "orders/OrderWindowFixture.h"
#include "orders/OrdersWindows.h"
#include "orders/Siparis_Belgesi.h"
#include "orders/Siparis_Penceresi.h"
#include "platform/DataControls.h"
#include "platform/DataGrid.h"
#include "platform/Dialogs.h"
#include "shell/AnaForm.h"

namespace {

class SiparisPenceresi : public OrderWindowTest {};
BALMO_ON_BOTH_ENGINES(SiparisPenceresi);

// An order's line grid has the staff code (Personel) among its hidden
// columns, as the proformas show it: brought back from the header menu, a
// code typed into it by keys is stored at F2, and F5 there chooses from
// the employees (E2, the only one).
TEST_P(SiparisPenceresi, AnOrderLineTakesTheStaffCodeInItsHiddenColumn) {
  db->exec(L("DELETE FROM Eleman"));
  db->exec(L("INSERT INTO Eleman (Eleman_Kodu, Eleman_Adi, Cari_Kod, Aktif) VALUES ('E2', 'ZEKİ', 'PC2', 'True')"));
  Siparis_Penceresi* w = open("ToptanVerilenSipari1Click");
  ASSERT_NE(w, nullptr);
  ASSERT_NO_FATAL_FAILURE(newDocument(w));
  ASSERT_NO_FATAL_FAILURE(newLine(w, "2"));
  DataGrid* g = w->DBGrid1;
  const int personel = g->columnOf(L("Personel"));
  ASSERT_GE(personel, 0);
  QHeaderView* header = g->view()->horizontalHeader();
  EXPECT_TRUE(header->isSectionHidden(personel));
  fromHiddenColumns(g, L("Personel"));
  EXPECT_FALSE(header->isSectionHidden(personel));
  const qint64 satir = valueOf(s(w), L("Kayit_No")).toLongLong();
  const auto stored = [&] {
    return db->scalar(L("SELECT Personel FROM Satis_Alt WHERE Kayit_No=:k"), {{L("k"), satir}}).toString();
  };
  ASSERT_NO_FATAL_FAILURE(toCell(w, g, "Personel"));
  for (const QChar c : L("E9")) typeIntoFocus(QString(c));
  press(Qt::Key_F2);
  EXPECT_FALSE(s(w).editing());
  EXPECT_EQ(stored(), L("E9"));

  ASSERT_NO_FATAL_FAILURE(toCell(w, g, "Personel"));
  QString caption;
  {
    dialogs::Script script;
    script.onDialog([&](QDialog& d) {
      caption = d.windowTitle();
      showActive(&d);
      press(Qt::Key_Return);
      if (d.isVisible()) press(Qt::Key_Return);
      return d.result();
    });
    press(Qt::Key_F5);
  }
  EXPECT_EQ(caption, L("Personel Ara"));
  EXPECT_EQ(textOf(s(w), L("Personel")), L("E2"));
  showActive(w, g->view());
  press(Qt::Key_F2);
  EXPECT_FALSE(s(w).editing());
  EXPECT_EQ(stored(), L("E2"));
}

// Each command opens a window of its own on its kind, captioned by its row;
// a new document of the kind is entered and saved from the keys; two
// commands make two windows.
TEST_P(SiparisPenceresi, EachCommandOpensItsKindAndSavesADocument) {
  const struct {
    const char* command;
    const char* kind;
    const char* caption;
    bool proforma;
  } commands[] = {
      {"ToptanVerilenSipari1Click", "Toptan Gelen Sipariş", "Müşteri den Gelen Toptan Sipariş", false},
      {"PerakendeVerilenSipari1Click", "Perakende Gelen Sipariş", "Müşteri den Gelen Perakende Sipariş", false},
      {"Al5Click", "Verilen Sipariş", "Tedarikçiye Verilen Sipariş", false},
      {"TGProformaClick", "Toptan Gelen Proforma Fatura", "Müşteriye Verilen Toptan Proforma", true},
      {"dxBarButton2Click", "Perakende Gelen Proforma Fatura", "Müşteriye Verilen Perakende Proforma", true},
      {"dxBarButton3Click", "Verilen Proforma Fatura", "Tedarikçiden Gelen Proforma", true},
  };
  for (const auto& c : commands) {
    SCOPED_TRACE(c.command);
    Siparis_Penceresi* w = open(c.command);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->kind(), L(c.kind));
    EXPECT_EQ(w->windowTitle(), L(c.caption));
    EXPECT_EQ(w->proforma(), c.proforma);
    EXPECT_EQ(qobject_cast<TFormProforma*>(w) != nullptr, c.proforma);
    ASSERT_NO_FATAL_FAILURE(newDocument(w));
    ASSERT_NO_FATAL_FAILURE(newLine(w, "3"));
    const qint64 no = w->belge->kayitNo();
    EXPECT_EQ(db->scalar(L("SELECT Islem_Turu FROM Satis_Islem WHERE Kayit_No = :k"), {{L("k"), no}}).toString(),
              L(c.kind));
    EXPECT_DOUBLE_EQ(db->scalar(L("SELECT Miktar FROM Satis_Alt WHERE Islem_No = :k"), {{L("k"), no}}).toDouble(), 3);
    EXPECT_EQ(db->scalar(L("SELECT Stok FROM Satis_Alt WHERE Islem_No = :k"), {{L("k"), no}}).toString(), L("HAYIR"));
    EXPECT_DOUBLE_EQ(db->scalar(L("SELECT Genel_Toplam FROM Satis_Islem WHERE Kayit_No = :k"), {{L("k"), no}})
                         .toDouble(),
                     35.4);
    if (c.command == std::string("ToptanVerilenSipari1Click")) screenshot(*w, "siparis");
    if (c.command == std::string("TGProformaClick")) screenshot(*w, "proforma");
  }
  // The order hides the commands that do not fit its direction.
  Siparis_Penceresi* toptan = open("ToptanVerilenSipari1Click");
  ASSERT_NE(toptan, nullptr);
  EXPECT_FALSE(toptan->dxBarButton6->isVisible());
  EXPECT_FALSE(toptan->dxBarButton16->isVisible());
  Siparis_Penceresi* verilen = open("Al5Click");
  ASSERT_NE(verilen, nullptr);
  EXPECT_FALSE(verilen->dxBarButton13->isVisible());
  EXPECT_TRUE(verilen->dxBarButton6->isVisible());
  EXPECT_NE(toptan, verilen);
}

// The quick barcode box of a kind in barcode mode: a barcode scanned twice
// raises the quantity of its one line; an unknown one adds nothing.
TEST_P(SiparisPenceresi, ABarcodeScannedTwiceIsOneLineOfTwo) {
  db->exec(L("UPDATE Hizli_Satis SET T_SIP = 'True'"));
  Siparis_Penceresi* w = open("ToptanVerilenSipari1Click");
  ASSERT_NE(w, nullptr);
  ASSERT_NO_FATAL_FAILURE(newDocument(w));
  ASSERT_TRUE(w->Panel3->isVisible());
  for (const char* barkod : {"8690001", "8690001", "0000000"}) {
    showActive(w, w->Edit2);
    typeIntoFocus(L(barkod));
    press(Qt::Key_Return);
    EXPECT_EQ(focused(), w->Edit2);
  }
  const qint64 no = w->belge->kayitNo();
  EXPECT_EQ(count(L("SELECT COUNT(*) FROM Satis_Alt WHERE Islem_No = :k"), {{L("k"), no}}), 1);
  EXPECT_DOUBLE_EQ(db->scalar(L("SELECT Miktar FROM Satis_Alt WHERE Islem_No = :k"), {{L("k"), no}}).toDouble(), 2);
}

// The profit over the purchase price of 3 TL: an item sold at 10 TL typed
// into an order gives 233,333 (rounded to three decimals), into a proforma
// 700/3 = 233,3333…; the price raised to 20 TL gives 566,667 and 1700/3.
TEST_P(SiparisPenceresi, TheProformaKeepsTheProfitUnrounded) {
  db->exec(L("UPDATE Sistem SET Kar_Hesapla = 'True'"));
  DataModule2->TableSistem.requery();
  db->exec(L("UPDATE Stok SET Alis_Fiyat1 = 3 WHERE Mal_Kodu = 'K1'"));
  const struct {
    const char* command;
    double kar10, kar20;
  } cases[] = {
      {"ToptanVerilenSipari1Click", 233.333, 566.667},
      {"TGProformaClick", 700.0 / 3, 1700.0 / 3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.command);
    Siparis_Penceresi* w = open(c.command);
    ASSERT_NE(w, nullptr);
    ASSERT_NO_FATAL_FAILURE(newDocument(w));
    ASSERT_NO_FATAL_FAILURE(newLine(w, "1"));
    const QVariant satir = valueOf(s(w), L("Kayit_No"));
    const auto kar = [&] {
      return db->scalar(L("SELECT Kar FROM Satis_Alt WHERE Kayit_No = :k"), {{L("k"), satir}}).toDouble();
    };
    EXPECT_NEAR(kar(), c.kar10, 1e-9);
    s(w).edit();
    s(w).field(L("Fiyat")).setValue(20.0);
    s(w).post();
    EXPECT_NEAR(kar(), c.kar20, 1e-9);
    closeWindow(w);
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
}

// "Araya Satır Ekle" between the lines 2 and 3 numbers the new one 2.5;
// above the first it is 0 and comes first.
TEST_P(SiparisPenceresi, ALinePutBetweenTwoTakesTheMiddlePosition) {
  Siparis_Penceresi* w = open("TGProformaClick");
  ASSERT_NE(w, nullptr);
  ASSERT_NO_FATAL_FAILURE(newDocument(w));
  for (const char* m : {"1", "2", "3"}) ASSERT_NO_FATAL_FAILURE(newLine(w, m));
  const auto between = [&](int row, const char* kod) {
    ASSERT_TRUE(s(w).locate(L("Miktar"), row));
    showActive(w, w->DBGrid1->view());
    dialogs::Script script;
    search(script, {L(kod)});
    press(Qt::Key_Insert, Qt::ControlModifier);
    ASSERT_TRUE(script.unused().isEmpty()) << "the stock search was not opened";
    press(Qt::Key_F2);
    ASSERT_FALSE(s(w).editing());
  };
  ASSERT_NO_FATAL_FAILURE(between(3, "K2"));
  EXPECT_DOUBLE_EQ(db->scalar(L("SELECT Sira_Numarasi FROM Satis_Alt WHERE Mal_Kodu = 'K2'")).toDouble(), 2.5);
  ASSERT_NO_FATAL_FAILURE(between(1, "K2"));
  const QString kodlar = listedColumn(s(w), L("Mal_Kodu"));
  EXPECT_EQ(kodlar, L("K2,K1,K1,K2,K1"));
}

// The navigation buttons step through the kind's orders by date and number
// as text (1, 10, 2), the ends stay, and with the account box only the
// header's account's orders are reached.
TEST_P(SiparisPenceresi, TheButtonsStepThroughTheOrdersByDateAndNumber) {
  const auto order = [&](const char* no, const char* cari) {
    db->exec(L("INSERT INTO Satis_Islem (Islem_Turu, Irsaliye, Musteri_No, Ad, Cari_Kod, Tarih, Sip_Tar, Sip_No, "
               "Kalan_Banka) VALUES ('Toptan Gelen Sipariş', 'Sipariş', :c, 'Ali', :c, :d, :d, :n, 'False')"),
             {{L("c"), L(cari)}, {L("d"), QDateTime(QDate(2026, 12, 1), QTime())}, {L("n"), L(no)}});
  };
  order("2", "M1");
  order("10", "M2");
  order("1", "M1");
  Siparis_Penceresi* w = open("ToptanVerilenSipari1Click");
  ASSERT_NE(w, nullptr);
  const auto no = [&] { return textOf(h(w), L("Sip_No")); };
  EXPECT_EQ(no(), L("1"));
  QStringList seen{no()};
  for (int i = 0; i < 3; ++i) {
    QTest::mouseClick(w->SpeedButton7, Qt::LeftButton);
    seen << no();
  }
  EXPECT_EQ(seen, (QStringList{L("1"), L("10"), L("2"), L("2")}));
  QTest::mouseClick(w->SpeedButton5, Qt::LeftButton);
  EXPECT_EQ(no(), L("1"));
  QTest::mouseClick(w->SpeedButton6, Qt::LeftButton);
  EXPECT_EQ(no(), L("1"));
  w->CheckBox1->setChecked(true);
  QTest::mouseClick(w->SpeedButton7, Qt::LeftButton);
  EXPECT_EQ(no(), L("2"));
  QTest::mouseClick(w->SpeedButton8, Qt::LeftButton);
  EXPECT_EQ(no(), L("2"));
}

// "İptal Et" twice turns the switch back; while cancelled the customer
// choice only tells so; the delete asks and takes the document with its
// lines and rates.
TEST_P(SiparisPenceresi, CancelTwiceAndDelete) {
  Siparis_Penceresi* w = open("ToptanVerilenSipari1Click");
  ASSERT_NE(w, nullptr);
  ASSERT_NO_FATAL_FAILURE(newDocument(w));
  ASSERT_NO_FATAL_FAILURE(newLine(w, "2"));
  const qint64 no = w->belge->kayitNo();
  w->ptallemi1->trigger();
  EXPECT_TRUE(w->belge->iptal());
  EXPECT_TRUE(w->windowTitle().endsWith(L(" {İptal}")));
  {
    NoticeRecorder notices;
    dialogs::Script script;
    w->SpeedButton1->click();
    EXPECT_EQ(notices.notices, QStringList{L("İptal Sipariş: İptal Edilmiş Siparişte Değişiklik Yapamazsınız...!")});
    EXPECT_TRUE(script.shown().isEmpty());
  }
  w->ptallemi1->trigger();
  EXPECT_FALSE(w->belge->iptal());
  EXPECT_EQ(count(L("SELECT COUNT(*) FROM Satis_Alt WHERE Islem_No = :k"), {{L("k"), no}}), 1);

  showActive(w, w->DBGrid1->view());
  {
    dialogs::Script script;
    script.answer(dialogs::Answer::Yes);
    press(Qt::Key_F10, Qt::ControlModifier);
    EXPECT_TRUE(script.unused().isEmpty());
  }
  EXPECT_EQ(count(L("SELECT COUNT(*) FROM Satis_Islem WHERE Kayit_No = :k"), {{L("k"), no}}), 0);
  EXPECT_EQ(count(L("SELECT COUNT(*) FROM Satis_Alt WHERE Islem_No = :k"), {{L("k"), no}}), 0);
  EXPECT_EQ(count(L("SELECT COUNT(*) FROM Islem_Kur WHERE Islem_No = :k"), {{L("k"), no}}), 0);
}

// Closing with a document being typed asks; No gives it up, Yes saves it.
TEST_P(SiparisPenceresi, ClosingWithPendingEditsAsks) {
  for (const bool yes : {false, true}) {
    SCOPED_TRACE(yes);
    Siparis_Penceresi* w = open("dxBarButton3Click");
    ASSERT_NE(w, nullptr);
    ASSERT_NO_FATAL_FAILURE(newDocument(w));
    const qint64 no = w->belge->kayitNo();
    h(w).edit();
    h(w).field(L("Belge_No")).setValue(L("B-9"));
    dialogs::Script script;
    script.answer(yes ? dialogs::Answer::Yes : dialogs::Answer::No);
    closeWindow(w);
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(script.unused().isEmpty());
    EXPECT_EQ(db->scalar(L("SELECT Belge_No FROM Satis_Islem WHERE Kayit_No = :k"), {{L("k"), no}}).toString(),
              yes ? L("B-9") : QString());
  }
}

// The customer search answered: the number typed, then OK.
void musteriAra(dialogs::Script& script, const char* typed) {
  script.onDialog([typed](QDialog& d) {
    auto* f = qobject_cast<TFormMusAra*>(&d);
    EXPECT_NE(f, nullptr) << d.objectName().toStdString();
    if (!f) return int(QDialog::Rejected);
    showActive(f);
    retype(f->EditMusNo, L(typed));
    f->accept();
    return f->result();
  });
}

// A number nobody has becomes a new customer after its question, on the
// first code the register leaves free (M100 and M1001 taken: M1002), and is
// written with the order; a customer that takes no business gives the new
// order up.
TEST_P(SiparisPenceresi, ATypedNumberBecomesANewCustomerWithTheOrder) {
  for (const char* kod : {"M100", "M1001"})
    db->exec(L("INSERT INTO Cari_Kod (Cari_Kod, Ad) VALUES (:k, 'Personel')"), {{L("k"), L(kod)}});
  db->exec(L("INSERT INTO Musteri (Musteri_No, Ad, Cari_Kod, Islem_Yapma) VALUES ('B1', 'Veli', 'B1', 'True')"));
  Siparis_Penceresi* w = open("ToptanVerilenSipari1Click");
  ASSERT_NE(w, nullptr);
  {
    dialogs::Script script;
    musteriAra(script, "B1");
    press(Qt::Key_F8);
    EXPECT_TRUE(script.unanswered().isEmpty());
    EXPECT_FALSE(h(w).editing());
  }
  QString code;
  {
    dialogs::Script script;
    musteriAra(script, "M100");
    script.answer(dialogs::Answer::Yes);
    script.onDialog([&code](QDialog& d) {
      auto* f = qobject_cast<TFormMusteriEkle*>(&d);
      EXPECT_NE(f, nullptr) << d.objectName().toStdString();
      if (!f) return int(QDialog::Rejected);
      showActive(f);
      code = f->findChild<QLineEdit*>(L("DBEdit2"))->text();
      retype(f->findChild<QLineEdit*>(L("DBEdit3")), L("Ayşe"));
      f->BitBtn1->click();
      return f->result();
    });
    press(Qt::Key_F8);
    ASSERT_TRUE(script.unanswered().isEmpty());
  }
  EXPECT_EQ(code, L("M1002"));
  EXPECT_EQ(textOf(h(w), L("Cari_Kod")), L("M1002"));
  showActive(w, w->Belge_No);
  press(Qt::Key_F2);
  ASSERT_FALSE(h(w).editing());
  EXPECT_EQ(count(L("SELECT COUNT(*) FROM Musteri WHERE Musteri_No = 'M1002' AND Cari_Kod = 'M1002'")), 1);
  EXPECT_EQ(count(L("SELECT COUNT(*) FROM Satis_Islem WHERE Cari_Kod = 'M1002' AND Islem_Turu = 'Toptan Gelen Sipariş'")),
            1);
}

// "Yeni (F8)" then Esc gives the new header up; its internal number stays
// used.
TEST_P(SiparisPenceresi, ANewDocumentGivenUpKeepsItsNumberUsed) {
  Siparis_Penceresi* w = open("Al5Click");
  ASSERT_NE(w, nullptr);
  const double sayac = db->scalar(L("SELECT COALESCE(Islem_Numarasi, 0) FROM Baslangic")).toDouble();
  {
    dialogs::Script script;
    script.onDialog([](QDialog&) { return int(QDialog::Rejected); });
    press(Qt::Key_F8);
  }
  ASSERT_EQ(h(w).state(), DatasetState::Insert);
  press(Qt::Key_Escape);
  EXPECT_FALSE(h(w).editing());
  EXPECT_EQ(count(L("SELECT COUNT(*) FROM Satis_Islem")), 0);
  EXPECT_DOUBLE_EQ(db->scalar(L("SELECT Islem_Numarasi FROM Baslangic")).toDouble(), sayac + 1);
}

// "Dövizli Fiyat" (Shift+F2) on a line of 10 at 30 TL: 30 a piece in TL, 1
// in dollars at the document's 30.
TEST_P(SiparisPenceresi, ThePriceOfALineInEveryCurrency) {
  currencies();
  Siparis_Penceresi* w = open("ToptanVerilenSipari1Click");
  ASSERT_NE(w, nullptr);
  ASSERT_NO_FATAL_FAILURE(newDocument(w));
  ASSERT_NO_FATAL_FAILURE(newLine(w, "10"));
  s(w).edit();
  s(w).field(L("Fiyat")).setValue(30.0);
  s(w).post();
  showActive(w, w->DBGrid1->view());
  dialogs::Script script;
  QStringList shown;
  script.onDialog([&shown](QDialog& d) {
    auto* f = qobject_cast<TFormDovizSatisFiyat*>(&d);
    EXPECT_NE(f, nullptr);
    if (!f) return int(QDialog::Rejected);
    for (int i = 0; i < f->StringGrid1->rowCount(); ++i)
      shown << f->StringGrid1->item(i, 0)->text() + L(" ") + f->StringGrid1->item(i, 1)->text();
    return int(QDialog::Rejected);
  });
  press(Qt::Key_F2, Qt::ShiftModifier);
  EXPECT_TRUE(shown.contains(L("TL 30,00"))) << shown.join(L("; ")).toStdString();
  EXPECT_TRUE(shown.contains(L("USD 1,00"))) << shown.join(L("; ")).toStdString();
}

}  // namespace

// A saved order and a saved proforma with fractional amounts, opened by
// their commands, read in the company's formats at once, in the header and
// the lines alike: 1,5 × 55,555556 = 83,333333 net (83,33), 166,666667
// gross (166,67), a profit of 66,666667 % (66,67), 20 % VAT 16,666667
// (16,67), 100 in all (100,00).
TEST_P(SiparisPenceresi, ASavedDocumentShowsItsAmountsFormattedAtOnce) {
  const QScopedValueRollback<QString> fiyat(Fiyat_Formati, L("#,##0.00"));
  const QScopedValueRollback<QString> miktar(Miktar_Formati, L("#,##0.##"));
  const struct {
    const char *command, *kind, *no, *date;
  } cases[] = {{"ToptanVerilenSipari1Click", "Toptan Gelen Sipariş", "Sip_No", "Sip_Tar"},
               {"TGProformaClick", "Toptan Gelen Proforma Fatura", "Prof_No", "Prof_Tar"}};
  for (const auto& k : cases) {
    SCOPED_TRACE(k.command);
    const SqlParams p{{L("t"), L(k.kind)}, {L("d"), QDateTime(QDate(2026, 12, 1), QTime())}};
    db->exec(L("INSERT INTO Satis_Islem (Islem_Turu, Musteri_No, Ad, Cari_Kod, Tarih, %1, %2, Toplam_Fiyat, "
               "Kdv_Matrah, Kdv, Genel_Toplam, Toplam_Ind) VALUES (:t, 'M1', 'Ali', 'M1', :d, :d, '7', "
               "83.3333333333333, 83.3333333333333, 16.6666666666667, 100, 0)")
                 .arg(L(k.date), L(k.no)),
             p);
    const qint64 kayit = db->scalar(L("SELECT MAX(Kayit_No) FROM Satis_Islem")).toLongLong();
    db->exec(L("INSERT INTO Islem_Kur (Islem_No, Kisaltma, Kur) VALUES (:h, 'TL', 1)"), {{L("h"), kayit}});
    db->exec(L("INSERT INTO Satis_Alt (Islem_No, Islem_Turu, Mal_Kodu, Mal_Adi, Miktar, Fiyat, G_Tutar, Tutar, Kar, "
               "KDV_O, Kdv_Hes, Stok) VALUES (:h, :t, 'K1', 'Elma', 1.5, 55.5555555555556, 166.666666666667, "
               "83.3333333333333, 66.6666666666667, 20, 16.6666666666667, 'HAYIR')"),
             {{L("h"), kayit}, {L("t"), L(k.kind)}});
    Siparis_Penceresi* w = open(k.command);
    ASSERT_NE(w, nullptr);
    ASSERT_EQ(valueOf(h(w), L("Kayit_No")).toLongLong(), kayit);
    EXPECT_EQ(w->Toplam_Fiyat->text(), L("83,33"));
    EXPECT_EQ(w->Kdv_Matrah->text(), L("83,33"));
    EXPECT_EQ(w->Kdv->text(), L("16,67"));
    EXPECT_EQ(w->Genel_Toplam->text(), L("100,00"));
    const auto cell = [w](const char* field) -> QString {
      const int c = w->DBGrid1->columnOf(L(field));
      return c < 0 ? L("(no column ") + L(field) + L(")") : w->DBGrid1->model()->index(0, c).data().toString();
    };
    EXPECT_EQ(cell("Miktar"), L("1,5"));
    EXPECT_EQ(cell("Fiyat"), L("55,56"));
    EXPECT_EQ(cell("G_Tutar"), L("166,67"));
    EXPECT_EQ(cell("Tutar"), L("83,33"));
    EXPECT_EQ(cell("Kar"), L("66,67"));
    EXPECT_EQ(cell("Kdv_Hes"), L("16,67"));
    closeWindow(w);
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
}

namespace {

// Each document window opened by its command reads its kind's first
// document in its order from the index made for that order: the plan
// searches the index of the kind and sorts nothing (a growing table is
// neither read whole nor sorted), on both engines.
TEST_P(SiparisPenceresi, EachDocumentWindowReadsItsFirstDocumentFromItsIndex) {
  const struct {
    const char* command;
    const char* index;
  } cases[] = {
      {"ToptanVerilenSipari1Click", "IX_Satis_Islem_Islem_Turu_Sip_Tar"},
      {"Al5Click", "IX_Satis_Islem_Islem_Turu_Sip_Tar"},
      {"TGProformaClick", "IX_Satis_Islem_Islem_Turu_Prof_Tar"},
      {"ToptanAlrsaliyesi1Click", "IX_Satis_Islem_Islem_Turu_Irsaliye_Tarih"},
      {"StokArtr1Click", "IX_Satis_Islem_Islem_Turu_Tarih"},
  };
  // Documents of other kinds and of the windows' own, dated and undated.
  for (const char* kind : {"Toptan Verilen Sipariş", "Verilen Sipariş", "Toptan Proforma", "Alış İrsaliyesi",
                           "Stok Artır", "Faturalı Toptan Satış"})
    for (int i = 0; i < 3; ++i)
      db->exec(L("INSERT INTO Satis_Islem (Islem_Turu, Tarih, Sip_Tar, Sip_No, Irsaliye_Tarih, Irsaliye_No, Kalan_Banka) "
                 "VALUES (:t, :d, :d, :n, :d, :n, 'False')"),
               {{L("t"), QString::fromUtf8(kind)},
                {L("d"), i == 0 ? QVariant() : QVariant(QDateTime(QDate(2026, 12, i), QTime()))},
                {L("n"), QString::number(i)}});
  mainWindow();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.command);
    fixtures::StatementLog log(DataModule1->ADOZNT);
    ASSERT_TRUE(frame->runCommand(L(c.command)));
    QVector<fixtures::Statement> opening;
    for (const fixtures::Statement& st : log.statements())
      if (st.sql.startsWith(L("Select * From Satis_Islem Where Islem_Turu=:Islem_Turu"))) opening << st;
    ASSERT_FALSE(opening.isEmpty()) << "the window read no document of its kind";
    for (const fixtures::Statement& st : opening) {
      const QString plan = fixtures::queryPlan(*db, st).join(QLatin1Char('\n'));
      SCOPED_TRACE(st.sql.toStdString() + "\n" + plan.toStdString());
      EXPECT_TRUE(plan.contains(L(c.index), Qt::CaseInsensitive));
      EXPECT_FALSE(plan.contains(L("TEMP B-TREE"))) << "sorted by SQLite";
      EXPECT_FALSE(plan.contains(L("Sort"))) << "sorted by PostgreSQL";
      EXPECT_FALSE(plan.contains(L("Seq Scan")));
    }
  }
}

}  // namespace

// F5 on the item cell of a new document whose customer is not given yet,
// then Enter in "Ürün Ara": no line can be put before the header is saved,
// and the window says what is missing, once; nothing reaches the program's
// outermost catch and the header stays in hand for its customer. The same
// in the order's and the proforma's windows.
TEST_P(SiparisPenceresi, APickedItemBeforeTheCustomerSaysTheCustomerIsMissing) {
  for (const char* command : {"ToptanVerilenSipari1Click", "TGProformaClick"}) {
    SCOPED_TRACE(command);
    Siparis_Penceresi* w = open(command);
    ASSERT_NE(w, nullptr);
    {
      dialogs::Script script;
      script.onDialog([](QDialog&) { return int(QDialog::Rejected); });
      press(Qt::Key_F8);
    }
    ASSERT_EQ(h(w).state(), DatasetState::Insert);
    // The grid has no line yet: its item cell is the only one it shows.
    showActive(w, w->DBGrid1->view());
    const int escaped = escapedCount();
    QStringList shown;
    {
      dialogs::Script script;
      search(script, {L("K1")});
      press(Qt::Key_F5);
      EXPECT_TRUE(script.unused().isEmpty()) << "the stock search was not opened";
      for (const dialogs::Shown& m : script.shown())
        if (m.kind != dialogs::Kind::Dialog) shown << m.caption + L(": ") + m.text;
    }
    EXPECT_EQ(shown, QStringList{L("Müşteri Bilgisi: Müşteri Bilgilerini Lütfen Giriniz...!")});
    EXPECT_EQ(escapedCount(), escaped);
    EXPECT_EQ(h(w).state(), DatasetState::Insert);
    EXPECT_FALSE(s(w).editing());
    EXPECT_EQ(count(L("SELECT COUNT(*) FROM Satis_Alt")), 0);
    w->ptal1->trigger();
  }
}

namespace {

// A document window opened by its command with its navigation buttons.
struct StepWindow {
  QWidget* window = nullptr;
  Ticari_Belge* belge = nullptr;
  QString kind;
  QToolButton* button(const char* name) const { return window->findChild<QToolButton*>(L(name)); }
  // The documents met pressing the first (forward) or last button, then
  // the next (previous) one until the shown document stays.
  QList<qint64> walk(bool forward) const {
    QList<qint64> seen;
    QTest::mouseClick(button(forward ? "SpeedButton5" : "SpeedButton8"), Qt::LeftButton);
    while (belge->kayitNo() > 0 && !seen.contains(belge->kayitNo()) && seen.size() < 40) {
      seen << belge->kayitNo();
      QTest::mouseClick(button(forward ? "SpeedButton7" : "SpeedButton6"), Qt::LeftButton);
    }
    return seen;
  }
};

// The windows that step from document to document, each with the columns
// of its order.
const struct StepCase {
  const char* command;
  const char* date;
  const char* number;
  bool wholeNumber;
} kStepCases[] = {
    {"ToptanVerilenSipari1Click", "Sip_Tar", "Sip_No", false},
    {"Al5Click", "Sip_Tar", "Sip_No", false},
    {"TGProformaClick", "Prof_Tar", "Prof_No", true},
    {"ToptanAlrsaliyesi1Click", "Irsaliye_Tarih", "Irsaliye_No", false},
};

class SiparisPenceresiSteps : public SiparisPenceresi {
 protected:
  StepWindow openSteps(const StepCase& c) {
    if (!frame) mainWindow();
    const QList<QWidget*> before = frame->childWindows();
    EXPECT_TRUE(frame->runCommand(L(c.command)));
    StepWindow out;
    for (QWidget* w : frame->childWindows())
      if (!before.contains(w)) out.window = w;
    if (auto* s = qobject_cast<Siparis_Penceresi*>(out.window)) {
      out.belge = s->belge.get();
      out.kind = s->kind();
    } else if (auto* n = qobject_cast<TFormIrsaliye*>(out.window)) {
      out.belge = n->belge.get();
      out.kind = n->kind();
    }
    EXPECT_TRUE(out.belge) << c.command;
    if (out.window) showActive(out.window);
    return out;
  }
  // A saved document of the window's kind, dated (a null date: undated) and
  // numbered (a null number: none) in its order's columns.
  qint64 document(const StepCase& c, const QString& kind, const QVariant& date, const QVariant& number) {
    db->exec(L("INSERT INTO Satis_Islem (Islem_Turu, Musteri_No, Ad, Cari_Kod, Tarih, %1, %2, Kalan_Banka, Kdv_Ayri) "
               "VALUES (:t, 'M1', 'Ali', 'M1', :d, :tarih, :no, 'False', 'B')")
                 .arg(L(c.date), L(c.number)),
             {{L("t"), kind},
              {L("d"), QDateTime(QDate::currentDate(), QTime())},
              {L("tarih"), date.isNull() ? QVariant(QVariant::DateTime) : date},
              {L("no"), number.isNull() ? QVariant(c.wholeNumber ? QVariant::Double : QVariant::String) : number}});
    return db->scalar(L("SELECT MAX(Kayit_No) FROM Satis_Islem")).toLongLong();
  }
  static QDateTime day(int fromToday, QTime time = QTime(0, 0)) {
    return QDateTime(QDate::currentDate().addDays(fromToday), time);
  }
};
BALMO_ON_BOTH_ENGINES(SiparisPenceresiSteps);

}  // namespace

// Each window opened by its command walks its kind's documents by date (an
// undated one in today's place: among those dated today at midnight by
// number and record number, before one of later today), then by number (as
// text, or as a whole number; an empty or missing number as '' or 0, a
// missing and an empty one by record number), then by record number; the
// same order back, and either end keeps its document.
TEST_P(SiparisPenceresiSteps, EachWindowWalksItsDocumentsInItsOrder) {
  for (const StepCase& c : kStepCases) {
    SCOPED_TRACE(c.command);
    const StepWindow w = openSteps(c);
    ASSERT_TRUE(w.belge);
    const auto no = [&](const char* text, double whole) {
      return text ? (c.wholeNumber ? QVariant(whole) : QVariant(L(text))) : QVariant();
    };
    // Written in this order, so that record numbers break the ties as noted.
    QHash<qint64, QString> names;
    const auto add = [&](const char* name, const QVariant& date, const char* text, double whole) {
      names.insert(document(c, w.kind, date, no(text, whole)), L(name));
    };
    add("e2", day(-1), "", 0);                 // yesterday, empty number
    add("u1", QVariant(), "1", 1);             // undated
    add("e1", day(-1), nullptr, 0);            // yesterday, no number
    add("t1", day(0), "1", 1);                 // today at midnight
    add("a", day(-3), "7", 7);                 // three days ago
    add("b10", day(-1), "10", 10);             // "10" before "2" as text
    add("b2x", day(-1), "2", 2);               // yesterday, one number twice
    add("u3", QVariant(), "3", 3);             // undated
    add("b2y", day(-1), "2", 2);               //
    add("t4", day(0), "4", 4);                 // today at midnight
    add("un", QVariant(), nullptr, 0);         // undated, no number
    add("tm", day(0, QTime(9, 30)), "0", 0);   // later today
    add("f", day(2), "5", 5);                  // the day after tomorrow
    add("bm", day(-1, QTime(12, 0)), "1", 1);  // yesterday noon
    if (c.wholeNumber) add("n", day(-1), "-1", -1);
    // By hand: the text numbers of yesterday '' (e2, e1 in record order),
    // "10", "2", "2"; the whole numbers -1, 0, 0, 2, 2, 10. Today's place:
    // the undated document without a number, then "1" (undated u1 written
    // before t1), "3", "4".
    const QStringList expected =
        c.wholeNumber ? QStringList{L("a"),  L("n"),  L("e2"), L("e1"), L("b2x"), L("b2y"), L("b10"), L("bm"),
                                    L("un"), L("u1"), L("t1"), L("u3"), L("t4"),  L("tm"),  L("f")}
                      : QStringList{L("a"),  L("e2"), L("e1"), L("b10"), L("b2x"), L("b2y"), L("bm"),
                                    L("un"), L("u1"), L("t1"), L("u3"),  L("t4"),  L("tm"),  L("f")};
    const auto named = [&](const QList<qint64>& keys) {
      QStringList out;
      for (qint64 k : keys) out << names.value(k, QString::number(k));
      return out;
    };
    EXPECT_EQ(named(w.walk(true)).join(L(" ")), expected.join(L(" ")));
    QStringList back = expected;
    std::reverse(back.begin(), back.end());
    EXPECT_EQ(named(w.walk(false)).join(L(" ")), back.join(L(" ")));
    w.window->close();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
}

// Each step of each window (the ends, and on and back from a document of an
// earlier day, of today, undated and of a later day) reads through the
// kind's step index and sorts nothing, and what the window reads of the
// document it reaches (its lines, rates, batches, serial numbers and print
// extras) reads no growing table whole, on both engines.
TEST_P(SiparisPenceresiSteps, EachWindowsStepsReadTheirStepIndex) {
  for (const StepCase& c : kStepCases) {
    SCOPED_TRACE(c.command);
    const StepWindow w = openSteps(c);
    ASSERT_TRUE(w.belge);
    for (const QVariant& date : {QVariant(day(-2)), QVariant(), QVariant(day(0)), QVariant(day(3))})
      for (int i = 0; i < 2; ++i)
        document(c, w.kind, date, c.wholeNumber ? QVariant(double(i)) : QVariant(QString::number(i)));
    // Documents of another kind with the same dates.
    for (const QVariant& date : {QVariant(day(-2)), QVariant()}) document(c, L("Toptan Satış Faturası"), date, {});
    fixtures::StatementLog log(DataModule1->ADOZNT);
    w.walk(true);
    w.walk(false);
    QVector<fixtures::Statement> steps;
    for (const fixtures::Statement& st : log.statements())
      if (st.sql.startsWith(L("Select Kayit_No From Satis_Islem Where Islem_Turu=")) && st.sql.contains(L("LIMIT 1")))
        steps << st;
    // The ends and each kind of step on and back.
    EXPECT_GE(steps.size(), 6);
    static const QRegularExpression sortNode(QStringLiteral("(^|->)\\s*(Incremental )?Sort\\s+\\("));
    const QString index = L("IX_Satis_Islem_Islem_Turu_%1_Steps").arg(L(c.date));
    for (const fixtures::Statement& st : steps) {
      const QStringList lines = fixtures::queryPlan(*db, st);
      const QString plan = lines.join(QLatin1Char('\n'));
      SCOPED_TRACE(st.sql.toStdString() + "\n" + plan.toStdString());
      EXPECT_TRUE(plan.contains(index, Qt::CaseInsensitive));
      EXPECT_FALSE(plan.contains(L("TEMP B-TREE"))) << "sorted by SQLite";
      for (const QString& line : lines) EXPECT_FALSE(sortNode.match(line).hasMatch()) << "sorted by PostgreSQL";
      EXPECT_FALSE(plan.contains(L("Seq Scan")));
      EXPECT_FALSE(plan.contains(L("SCAN Satis_Islem"), Qt::CaseInsensitive));
    }
    QStringList growing = fixtures::postingTables();
    growing << L("Lot_Takibi") << L("Fatura_Isl") << L("Satis_Alt_Devam") << L("Seri_No_Yeni");
    const QStringList scans = fixtures::fullScans(*db, log.statements(), growing);
    EXPECT_TRUE(scans.isEmpty()) << scans.join(QLatin1Char('\n')).toStdString();
    w.window->close();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
}

// The customer's name cleared in the header of a saved proforma, then a
// digit typed into its line's quantity: no line is changed under a header
// that cannot be saved, and the window says what is missing, once; nothing
// reaches the program's catch and the header stays in hand for its name.
// (An order shows its customer's name read-only: it goes with its choice.)
TEST_P(SiparisPenceresi, ALineChangedAfterTheNameIsClearedSaysTheCustomerIsMissing) {
  for (const char* command : {"TGProformaClick", "dxBarButton2Click"}) {
    SCOPED_TRACE(command);
    Siparis_Penceresi* w = open(command);
    ASSERT_NE(w, nullptr);
    ASSERT_NO_FATAL_FAILURE(newDocument(w));
    ASSERT_NO_FATAL_FAILURE(newLine(w, "3"));
    showActive(w, w->Ad);
    retype(w->Ad, QString());
    ASSERT_TRUE(h(w).editing());
    const int escaped = escapedCount();
    QStringList shown;
    {
      dialogs::Script script;
      ASSERT_NO_FATAL_FAILURE(toCell(w, w->DBGrid1, "Miktar"));
      typeIntoFocus(L("5"));
      for (const dialogs::Shown& m : script.shown()) shown << m.caption + L(": ") + m.text;
    }
    EXPECT_EQ(shown, QStringList{L("Müşteri Bilgisi: Müşteri Bilgilerini Lütfen Giriniz...!")});
    EXPECT_EQ(escapedCount(), escaped);
    EXPECT_TRUE(h(w).editing());
    EXPECT_FALSE(s(w).editing());
    const qint64 no = w->belge->kayitNo();
    EXPECT_DOUBLE_EQ(db->scalar(L("SELECT Miktar FROM Satis_Alt WHERE Islem_No=:k"), {{L("k"), no}}).toDouble(), 3);
    EXPECT_EQ(db->scalar(L("SELECT Ad FROM Satis_Islem WHERE Kayit_No=:k"), {{L("k"), no}}).toString(), L("Ali"));
    h(w).cancel();
  }
}
