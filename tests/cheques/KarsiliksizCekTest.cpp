// The bounced and protested documents slip on a whole company of each
// engine. Customer documents are received through a receive slip first, so
// the company holds the whole chain; the window is opened from the main
// window's command and driven with the keys a user presses. After each step
// the card, its Cari row and voucher lines, and the company's invariants are
// checked.
#include <gtest/gtest.h>

#include <QAbstractItemModel>
#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QToolButton>
#include <memory>
#include <tuple>
#include <vector>
#include "platform/DataControls.h"

#include "accounts/AccountsWindows.h"
#include "cheques/Cek_Senet_Fisi.h"
#include "cheques/ChequesWindows.h"
#include "cheques/KarsiliksizCek.h"
#include "cheques/PortFoy.h"
#include "common/CommonWindows.h"
#include "data/DataModule1.h"
#include "data/DataModule2.h"
#include "data/Fields.h"
#include "data/Globals.h"
#include "data/Kontrol_Yerlesimi.h"
#include "documents/DocumentsWindows.h"
#include "fixtures/CompanyFixture.h"
#include "fixtures/Invariants.h"
#include "fixtures/WindowKeys.h"
#include "platform/DataGrid.h"
#include "platform/Dialogs.h"
#include "platform/Frame.h"
#include "platform/WindowRegistry.h"
#include "shell/AnaForm.h"
#include "shell/ShellWindows.h"

#include "SlipWindowFixture.h"

namespace {

using Sonuc = Cek_Senet_Fisi::Evrak_Sonucu;

class KarsiliksizCek : public SlipWindowTest {
 protected:
  void SetUp() override {
    SlipWindowTest::SetUp();
    if (HasFatalFailure()) return;
    ucBasamakliKodlar({"101.01.001", "101.02.009", "127.01.001", "128.01.001"});  // the codes the slips post to
    hesap("M1", "M1", "ALİ", "KAYA");
    hesap("M2", "M2", "AYŞE", "DEMİR");
  }

  // A card never moved, kept in a place of its own (Yer).
  void kart(const char* no, const char* evrak, const char* sahip, double tutar, const char* doviz = "TL") {
    Kart k = yeniKart(no, evrak, sahip, tutar, doviz);
    k.bankaAdi = L("ZİRAAT");
    k.sube = L("MERKEZ");
    k.yer = L("Portföy Dolabı");
    portfoyKarti(k);
  }
  static QDateTime vade() { return QDateTime(QDate::currentDate().addDays(30), QTime(0, 0)); }

  TFormKarsiliksizCek* open() {
    auto* w = openFromCommand<TFormKarsiliksizCek>("Karlkszekler2Click", "TFormKarsiliksizCek");
    EXPECT_NE(w, nullptr);
    return w;
  }

  // F8 and F2: a new slip, saved; the slip names no account, so nothing is
  // asked.
  static void newSlip(TFormKarsiliksizCek* w) {
    dialogs::Script script;
    w->DBGrid1->view()->setFocus();
    press(Qt::Key_F8);
    ASSERT_EQ(header(w).state(), DatasetState::Insert);
    press(Qt::Key_F2);
    EXPECT_EQ(messages(script), QStringList());
    EXPECT_TRUE(script.shown().isEmpty());
    ASSERT_EQ(header(w).state(), DatasetState::Browse);
    ASSERT_GT(w->fis.kayitNo(), 0);
  }

  // Insert, the number typed, Enter (the number's check runs), F2.
  static void newLine(TFormKarsiliksizCek* w, const char* no) {
    w->DBGrid1->view()->setFocus();
    press(Qt::Key_Insert);
    ASSERT_EQ(lines(w).state(), DatasetState::Insert);
    dialogs::Script script;
    for (const QChar c : L(no)) typeIntoFocus(QString(c));
    press(Qt::Key_Return);
    press(Qt::Key_F2);
    EXPECT_EQ(messages(script), QStringList());
    EXPECT_EQ(lines(w).state(), DatasetState::Browse);
    EXPECT_TRUE(script.unused().isEmpty());
  }

  // A column of the bounce row of document `no`.
  QVariant cariAlani(const char* no, const char* column) {
    return db->scalar(L("SELECT %1 FROM Cari WHERE Cek_No = :p AND Islem_Turu LIKE 'Karşılıksız%'").arg(L(column)),
                      {{L("p"), L(no)}});
  }
  int cariSayisi(const char* no) {
    return db
        ->scalar(L("SELECT Count(*) FROM Cari WHERE Cek_No = :p AND Islem_Turu LIKE 'Karşılıksız%'"), {{L("p"), L(no)}})
        .toInt();
  }
  // The bounce line of document `no`.
  QVariant satirAlani(const char* no, const char* column) {
    return db->scalar(L("SELECT %1 FROM Cek_Senet_Alt WHERE PortFoy = :p AND Islem_No IN "
                        "(SELECT Kayit_no FROM Cek_Senet WHERE Islem_Turu = 'Karşılıksız Çek-Senet')")
                          .arg(L(column)),
                      {{L("p"), L(no)}});
  }
  // The voucher lines of the bounce line of document `no`: code debit/credit.
  QStringList voucherLines(const char* no) { return SlipWindowTest::voucherLines(no, L("Karşılıksız Çek-Senet")); }
};
BALMO_ON_BOTH_ENGINES(KarsiliksizCek);

}  // namespace

// A bounced cheque and a protested note, typed into a new slip with the
// keys: the card goes to "K" with its bounce text and keeps its place and
// last debtor; one Cari row takes the document out of the customer's cheque
// or note balance, with no cash, bank or account side; deleting the line
// (F10) gives the card back to "P", its place untouched, and the row goes.
TEST_P(KarsiliksizCek, BounceMovesTheCardAndCreditsTheDocumentBalance) {
  const struct {
    const char* what;
    const char *no, *evrak, *sahip, *doviz, *musteri;
    double tutar, tl;
    const char *hareket, *odeme, *belge, *bos, *alindi;
  } cases[] = {
      {"a cheque of 500 bounced", "K-1", "Çek", "MÇ", "TL", "M1", 500, 500, "Karşılıksız Çek", "Çek", "Cek_Alacak",
       "Senet_Alacak", "Çek Portföye Alındı"},
      {"a note protested", "S-1", "Senet", "MS", "TL", "M2", 300, 300, "Karşılıksız Senet", "Senet", "Senet_Alacak",
       "Cek_Alacak", "Senet Portföye Alındı"},
      {"a dollar cheque bounced", "K-2", "Çek", "MÇ", "USD", "M2", 10, 300, "Karşılıksız Çek", "Çek", "Cek_Alacak",
       "Senet_Alacak", "Çek Portföye Alındı"},
  };
  TFormKarsiliksizCek* w = nullptr;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    kart(c.no, c.evrak, c.sahip, c.tutar, c.doviz);
    ASSERT_NO_FATAL_FAILURE(al(c.no, c.musteri, L(c.evrak) == L("Çek")));
    if (!w) w = open();
    ASSERT_NE(w, nullptr);
    ASSERT_NO_FATAL_FAILURE(newSlip(w));
    ASSERT_NO_FATAL_FAILURE(newLine(w, c.no));

    // The line: the document's customer, kind word and bounce text.
    EXPECT_EQ(textOf(lines(w), L("Islem_Turu")), L(c.hareket));
    EXPECT_EQ(textOf(lines(w), L("Aciklama")), L(c.hareket));
    EXPECT_EQ(textOf(lines(w), L("Car_Kod")), L(c.musteri));
    EXPECT_EQ(textOf(lines(w), L("CekSenet")), L(c.evrak));
    EXPECT_DOUBLE_EQ(numberOf(lines(w), L("TLTutar")), c.tl);
    EXPECT_EQ(satirAlani(c.no, "Coalesce(Odeme_Tur, '')").toString(), QString());
    EXPECT_EQ(satirAlani(c.no, "Coalesce(Kasa_Kodu, '')").toString(), QString());
    EXPECT_EQ(satirAlani(c.no, "Mas_Ode_Sek").toString(), L("Kasa"));
    EXPECT_EQ(satirAlani(c.no, "Mus_Mas_Yuk").toString(), L("Hayır"));
    EXPECT_EQ(satirAlani(c.no, "Mas_Dov").toString(), L("TL"));
    const qint64 satir = qint64(numberOf(lines(w), L("Kayit_No")));

    // The card: "K", the bounce text, its place and last debtor as they were.
    EXPECT_EQ(kartAlani(c.no, "Tur").toString(), L("K"));
    EXPECT_EQ(kartAlani(c.no, "Son_Durum").toString(), L(c.hareket));
    EXPECT_EQ(kartAlani(c.no, "Yer").toString(), L("Portföy Dolabı"));
    EXPECT_EQ(kartAlani(c.no, "Son_Borclu").toString(), L(c.musteri));
    EXPECT_EQ(kartAlani(c.no, "Kayit_No").toLongLong(), satir);

    // One Cari row: the document side only.
    EXPECT_EQ(cariSayisi(c.no), 1);
    EXPECT_EQ(cariAlani(c.no, "B_A").toString(), L("A"));
    EXPECT_EQ(cariAlani(c.no, "Car_Kod").toString(), L(c.musteri));
    EXPECT_EQ(cariAlani(c.no, "Islem_Turu").toString(), L(c.hareket));
    EXPECT_EQ(cariAlani(c.no, "Odeme_Ces").toString(), L(c.odeme));
    EXPECT_DOUBLE_EQ(cariAlani(c.no, c.belge).toDouble(), c.tutar);
    EXPECT_DOUBLE_EQ(cariAlani(c.no, L("%1_TL").arg(L(c.belge)).toUtf8().constData()).toDouble(), c.tl);
    EXPECT_DOUBLE_EQ(cariAlani(c.no, c.bos).toDouble(), 0.0);
    EXPECT_EQ(cariAlani(c.no, "Cek_No").toString(), L(c.no));
    EXPECT_EQ(cariAlani(c.no, "K_Kart_No").toString(), L("77"));
    EXPECT_EQ(cariAlani(c.no, "Banka").toString(), L("ZİRAAT"));
    EXPECT_EQ(cariAlani(c.no, "Kesideci").toString(), L("KEŞİDECİ"));
    EXPECT_EQ(cariAlani(c.no, "Vade_Tar").toDateTime().date(), vade().date());
    EXPECT_EQ(cariAlani(c.no, "Ana_Table").toLongLong(), satir);
    EXPECT_EQ(cariAlani(c.no, "Coalesce(Alt_Table, 0)").toLongLong(), 0);
    // Not a payment: the row keeps a new movement's Odeme.
    EXPECT_NE(cariAlani(c.no, "Coalesce(Odeme, '')").toString(), L("True"));
    EXPECT_EQ(cariAlani(c.no, "Coalesce(Kasa_Kodu, '')").toString(), QString());
    for (const char* yan : {"Cari_Borc", "Cari_Alacak", "Kasa_Borc", "Kasa_Alacak", "Banka_Borc", "Banka_Alacak"})
      EXPECT_DOUBLE_EQ(cariAlani(c.no, L("Coalesce(%1, 0)").arg(L(yan)).toUtf8().constData()).toDouble(), 0.0) << yan;

    // The slip's total is the lines' local amount.
    EXPECT_DOUBLE_EQ(numberOf(header(w), L("Toplam_Tutar")), c.tl);
    EXPECT_DOUBLE_EQ(numberOf(header(w), L("Bordro_Yasi")), 30.0);
    expectSound(c.what);

    // F10, Yes: back to the portfolio, the place untouched, the row gone.
    {
      dialogs::Script script;
      script.answer(dialogs::Answer::Yes);
      press(Qt::Key_F10);
      EXPECT_EQ(messages(script), QStringList{L("Kayıt Sil: Aktif Kaydı Silmek İstediğinize Eminmisiniz...?")});
    }
    EXPECT_EQ(kartAlani(c.no, "Tur").toString(), L("P"));
    EXPECT_EQ(kartAlani(c.no, "Son_Durum").toString(), L(c.alindi));
    EXPECT_EQ(kartAlani(c.no, "Yer").toString(), L("Portföy Dolabı"));
    EXPECT_EQ(kartAlani(c.no, "Son_Borclu").toString(), L(c.musteri));
    EXPECT_EQ(cariSayisi(c.no), 0);
    EXPECT_DOUBLE_EQ(numberOf(header(w), L("Toplam_Tutar")), 0.0);
    expectSound(c.what);
  }
}

// Only customer documents in the portfolio are taken: a number of a card
// already bounced, given out or an own cheque is emptied and the portfolio
// list opens; a document of the list is taken as if typed.
TEST_P(KarsiliksizCek, OnlyPortfolioDocumentsAreTaken) {
  kart("K-1", "Çek", "MÇ", 100);
  kart("K-2", "Çek", "MÇ", 200);
  kart("B-1", "Çek", "BÇ", 50);
  ASSERT_NO_FATAL_FAILURE(al("K-1", "M1"));
  ASSERT_NO_FATAL_FAILURE(al("K-2", "M2"));
  TFormKarsiliksizCek* w = open();
  ASSERT_NE(w, nullptr);
  ASSERT_NO_FATAL_FAILURE(newSlip(w));
  ASSERT_NO_FATAL_FAILURE(newLine(w, "K-1"));
  ASSERT_EQ(kartAlani("K-1", "Tur").toString(), L("K"));
  const qint64 ilkSatir = qint64(numberOf(lines(w), L("Kayit_No")));

  const struct {
    const char* what;
    const char* no;
  } refused[] = {{"a card already bounced", "K-1"}, {"an own cheque", "B-1"}};
  for (const auto& c : refused) {
    SCOPED_TRACE(c.what);
    w->DBGrid1->view()->setFocus();
    press(Qt::Key_Insert);
    ASSERT_EQ(lines(w).state(), DatasetState::Insert);
    dialogs::Script script;
    QString dialog;
    QStringList listed;
    script.onDialog([&](QDialog& d) {
      dialog = QString::fromLatin1(d.metaObject()->className());
      if (Dataset* liste = windows::publishedDataset(&d, L("QueryPortfoy_Listesi")))
        for (liste->first(); !liste->eof(); liste->next()) listed << textOf(*liste, L("Portfoy"));
      return int(QDialog::Rejected);
    });
    for (const QChar ch : L(c.no)) typeIntoFocus(QString(ch));
    press(Qt::Key_Return);
    EXPECT_EQ(dialog, L("TFormPortfoy_Listesi"));
    EXPECT_EQ(listed, QStringList{L("K-2")});
    EXPECT_EQ(textOf(lines(w), L("PortFoy")), QString());
    EXPECT_EQ(messages(script), QStringList());
    press(Qt::Key_Escape);
    EXPECT_EQ(lines(w).state(), DatasetState::Browse);
  }
  EXPECT_EQ(kartAlani("K-1", "Kayit_No").toLongLong(), ilkSatir);
  EXPECT_EQ(kartAlani("B-1", "Coalesce(Tur, '')").toString(), QString());

  // F5 on the number: the list, and its document taken.
  {
    w->DBGrid1->view()->setFocus();
    press(Qt::Key_Insert);
    w->DBGrid1->setCurrentColumn(L("PortFoy"));
    dialogs::Script script;
    script.onDialog([](QDialog& d) {
      Dataset* liste = windows::publishedDataset(&d, L("QueryPortfoy_Listesi"));
      if (liste && liste->locate(L("Portfoy"), L("K-2"))) d.setProperty("choice", rowAsChoice(*liste));
      return int(QDialog::Accepted);
    });
    press(Qt::Key_F5);
    press(Qt::Key_F2);
    EXPECT_EQ(messages(script), QStringList());
  }
  EXPECT_EQ(lines(w).state(), DatasetState::Browse);
  EXPECT_EQ(kartAlani("K-2", "Tur").toString(), L("K"));
  EXPECT_EQ(satirAlani("K-2", "Car_Kod").toString(), L("M2"));
  EXPECT_DOUBLE_EQ(numberOf(header(w), L("Toplam_Tutar")), 300.0);
  expectSound("picked");
}

// The voucher pair, on the model alone: the credit code comes from the
// movement the document came from, the debit code is typed; a changed
// debit code removes the old code's line; without a debit code there is no
// voucher.
TEST_P(KarsiliksizCek, VoucherPairFollowsTheTypedCodes) {
  kart("V-1", "Çek", "MÇ", 10, "USD");
  kart("V-2", "Senet", "MS", 70);
  ASSERT_NO_FATAL_FAILURE(al("V-1", "M1", true, "101.01.001"));
  ASSERT_NO_FATAL_FAILURE(al("V-2", "M2", false, "101.02.009"));
  Cek_Senet_Fisi m(DataModule1->ADOZNT, karsiliksizTuru());
  Karsiliksiz_Kurallari(m);
  m.Ac();
  m.Yeni();
  m.Kaydet();
  ASSERT_GT(m.kayitNo(), 0);
  Dataset& l = m.TableCek_Senet_Alt;

  const struct {
    const char* what;
    const char* no;
    const char* kod;  // typed before the save; empty: none
    const char* karsi;
    QStringList fis;
  } cases[] = {
      {"cheque with a typed code", "V-1", "127.01.001", "101.01.001", {L("101.01.001 0/300"), L("127.01.001 300/0")}},
      {"note without a code", "V-2", "", "101.02.009", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    m.Satir_Ekle();
    ASSERT_EQ(m.Portfoy_Yaz(L(c.no)), Sonuc::Kabul);
    EXPECT_EQ(textOf(l, L("Krs_Muhs_Kodu")), L(c.karsi));
    if (*c.kod) l.field(L("Muhasebe_Kodu")).setValue(L(c.kod));
    m.Kaydet();
    ASSERT_FALSE(l.editing());
    EXPECT_EQ(satirAlani(c.no, "Krs_Muhs_Kodu").toString(), L(c.karsi));
    EXPECT_EQ(voucherLines(c.no), c.fis);
    expectSound(c.what);
  }

  // The cheque's debit code replaced: the old code's line goes.
  ASSERT_TRUE(l.locate(L("PortFoy"), L("V-1")));
  l.edit();
  l.field(L("Muhasebe_Kodu")).setValue(L("128.01.001"));
  m.Kaydet();
  ASSERT_FALSE(l.editing());
  EXPECT_EQ(voucherLines("V-1"), (QStringList{L("101.01.001 0/300"), L("128.01.001 300/0")}));
  expectSound("code changed");

  // The line deleted: the card back in the portfolio, no voucher line left.
  m.Satir_Sil();
  EXPECT_EQ(kartAlani("V-1", "Tur").toString(), L("P"));
  EXPECT_EQ(voucherLines("V-1"), QStringList());
  expectSound("deleted");
}

// F6, "Kur Bilgileri (F6)": the slip's rates; a new dollar rate posts every
// line again, its local amount, its Cari row's and voucher's amounts and the
// slip's total follow; the lira line stays.
TEST_P(KarsiliksizCek, RatesDialogPostsEveryLineAgain) {
  kart("D-1", "Çek", "MÇ", 10, "USD");
  kart("D-2", "Çek", "MÇ", 100);
  ASSERT_NO_FATAL_FAILURE(al("D-1", "M1"));
  ASSERT_NO_FATAL_FAILURE(al("D-2", "M2"));
  TFormKarsiliksizCek* w = open();
  ASSERT_NE(w, nullptr);
  ASSERT_NO_FATAL_FAILURE(newSlip(w));
  ASSERT_NO_FATAL_FAILURE(newLine(w, "D-1"));
  // F5 on the saved line's debit code: the chart picker, its code taken.
  {
    w->DBGrid1->view()->setFocus();
    w->DBGrid1->setCurrentColumn(L("Muhasebe_Kodu"));
    dialogs::Script script;
    QString dialog;
    script.onDialog([&](QDialog& d) {
      dialog = QString::fromLatin1(d.metaObject()->className());
      Dataset& hesaplar = DataModule1->TableFis_Kodu;
      if (!hesaplar.active()) hesaplar.open();
      EXPECT_TRUE(hesaplar.locate(L("Kod"), L("127.01.001")));
      return int(QDialog::Accepted);
    });
    press(Qt::Key_F5);
    EXPECT_EQ(dialog, L("TFormKart_Ara"));
    EXPECT_EQ(textOf(lines(w), L("Muhasebe_Kodu")), L("127.01.001"));
    press(Qt::Key_F2);
    EXPECT_EQ(messages(script), QStringList());
  }
  EXPECT_EQ(lines(w).state(), DatasetState::Browse);
  ASSERT_NO_FATAL_FAILURE(newLine(w, "D-2"));
  // A partial code typed: the chart picker on it gives the full code.
  {
    dialogs::Script script;
    QString key;
    script.onDialog([&](QDialog& d) {
      Dataset& hesaplar = DataModule1->TableFis_Kodu;
      if (!hesaplar.active()) hesaplar.open();
      EXPECT_TRUE(hesaplar.locate(L("Kod"), L("128.01.001")));
      return int(QDialog::Accepted);
    });
    lines(w).edit();
    lines(w).field(L("Muhasebe_Kodu")).setValue(L("128"));
    EXPECT_EQ(textOf(lines(w), L("Muhasebe_Kodu")), L("128.01.001"));
    press(Qt::Key_F2);
    EXPECT_TRUE(script.unused().isEmpty());
  }
  EXPECT_EQ(voucherLines("D-1"), (QStringList{L("101.01.001 0/300"), L("127.01.001 300/0")}));
  EXPECT_EQ(voucherLines("D-2"), (QStringList{L("101.01.001 0/100"), L("128.01.001 100/0")}));
  EXPECT_DOUBLE_EQ(numberOf(header(w), L("Toplam_Tutar")), 400.0);
  ASSERT_NE(w->BitBtnKur, nullptr);
  EXPECT_EQ(w->BitBtnKur->text(), L("Kur Bilgileri (F6)"));
  EXPECT_TRUE(w->BitBtnKur->isEnabled());
  w->DBGrid1->view()->setFocus();
  kurGir(w, "USD", 32.0);
  EXPECT_DOUBLE_EQ(satirAlani("D-1", "TLTutar").toDouble(), 320.0);
  EXPECT_DOUBLE_EQ(cariAlani("D-1", "Cek_Alacak").toDouble(), 10.0);
  EXPECT_DOUBLE_EQ(cariAlani("D-1", "Cek_Alacak_TL").toDouble(), 320.0);
  EXPECT_EQ(voucherLines("D-1"), (QStringList{L("101.01.001 0/320"), L("127.01.001 320/0")}));
  EXPECT_DOUBLE_EQ(satirAlani("D-2", "TLTutar").toDouble(), 100.0);
  EXPECT_DOUBLE_EQ(cariAlani("D-2", "Cek_Alacak_TL").toDouble(), 100.0);
  EXPECT_EQ(voucherLines("D-2"), (QStringList{L("101.01.001 0/100"), L("128.01.001 100/0")}));
  EXPECT_DOUBLE_EQ(numberOf(header(w), L("Toplam_Tutar")), 420.0);
  expectSound("new rate");

  // A new slip date posts every line again on it; the rows keep the
  // documents' maturity and the age grows by the days moved.
  const QDateTime gun(QDate::currentDate().addDays(-3), QTime(0, 0));
  header(w).edit();
  header(w).field(L("Tarih")).setValue(gun);
  header(w).post();
  ASSERT_FALSE(header(w).editing());
  for (const char* no : {"D-1", "D-2"}) {
    SCOPED_TRACE(no);
    EXPECT_EQ(cariAlani(no, "Tarih").toDateTime().date(), gun.date());
    EXPECT_EQ(cariAlani(no, "Vade_Tar").toDateTime().date(), vade().date());
    EXPECT_EQ(satirAlani(no, "Tarih").toDateTime().date(), gun.date());
  }
  EXPECT_DOUBLE_EQ(numberOf(header(w), L("Bordro_Yasi")), 33.0);
  EXPECT_DOUBLE_EQ(numberOf(header(w), L("Toplam_Tutar")), 420.0);
  expectSound("new date");

  // The slip deleted (Ctrl+F10, Yes): both cards back in the portfolio.
  {
    dialogs::Script script;
    script.answer(dialogs::Answer::Yes);
    press(Qt::Key_F10, Qt::ControlModifier);
  }
  EXPECT_EQ(kartAlani("D-1", "Tur").toString(), L("P"));
  EXPECT_EQ(kartAlani("D-2", "Tur").toString(), L("P"));
  EXPECT_EQ(db->scalar(L("SELECT Count(*) FROM Cari WHERE Islem_Turu LIKE 'Karşılıksız%'")).toInt(), 0);
  expectSound("slip deleted");
}

// The window as the main window's command opens it: its caption, its
// grid's columns, the total's label, the customer of the current line
// below the grid; a screenshot when asked for.
TEST_P(KarsiliksizCek, WindowFromTheMainWindowsCommand) {
  kart("W-1", "Çek", "MÇ", 250);
  ASSERT_NO_FATAL_FAILURE(al("W-1", "M1"));
  TFormKarsiliksizCek* w = open();
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->windowTitle(), L("Karşılıksız-Protesto"));
  EXPECT_EQ(w->objectName(), L("FormKarsiliksizCek"));
  EXPECT_EQ(w->kind(), L("Karşılıksız Çek-Senet"));
  QStringList captions;
  QAbstractItemModel* grid = w->DBGrid1->model();
  for (int i = 0; i < grid->columnCount(); ++i) captions << grid->headerData(i, Qt::Horizontal).toString();
  EXPECT_EQ(captions, (QStringList{L("Portföy"), L("Keşideci"), L("Keşide Yeri"), L("Banka"), L("Vade Tarihi"),
                                   L("Tutar"), L("Döviz"), L("Muhasebe Kodu"), L("Karşı Muh. Kodu"), L("İşlem Türü"),
                                   L("Açıklama"), L("Özel Kod")}));
  EXPECT_EQ(w->BitBtn7->text(), L("Yeni (Insert)"));
  EXPECT_EQ(w->BitBtn8->text(), L("Sil (F10)"));
  EXPECT_FALSE(w->BitBtn11->isVisible());
  // Without a slip a line is refused: it would post under slip number 0.
  {
    dialogs::Script script;
    w->DBGrid1->view()->setFocus();
    press(Qt::Key_Insert);
    EXPECT_EQ(messages(script), QStringList{L("Karşılıksız-Protesto: Önce Yeni (F8) ile bir fiş açınız...!")});
    EXPECT_FALSE(lines(w).editing());
  }
  auto* toplam = w->findChild<QLabel*>(L("Label9"));
  ASSERT_NE(toplam, nullptr);
  EXPECT_EQ(toplam->text(), L("T.Miktar"));
  ASSERT_NO_FATAL_FAILURE(newSlip(w));
  // The header's description: its button and F5 open the description
  // editor.
  for (const bool key : {false, true}) {
    SCOPED_TRACE(key ? "F5" : "button");
    dialogs::Script script;
    QString dialog;
    script.onDialog([&](QDialog& d) {
      dialog = QString::fromLatin1(d.metaObject()->className());
      return int(QDialog::Rejected);
    });
    if (key) {
      w->DBMemo1->setFocus();
      press(Qt::Key_F5);
    } else {
      ASSERT_NE(w->SpeedButtonAciklama, nullptr);
      w->SpeedButtonAciklama->click();
    }
    EXPECT_EQ(dialog, L("TFormIs_Neden"));
  }
  ASSERT_NO_FATAL_FAILURE(newLine(w, "W-1"));
  ASSERT_NE(w->DBEditCari, nullptr);
  EXPECT_EQ(w->DBEditCari->text(), L("M1"));
  EXPECT_EQ(w->DBEditAd->text(), L("ALİ"));
  EXPECT_EQ(w->DBEditSoyad->text(), L("KAYA"));
  EXPECT_EQ(grid->index(0, 5).data().toString() + L(" ") + grid->index(0, 6).data().toString(), L("250,00 TL"));
  const QByteArray dir = qgetenv("BALMO_SCREENSHOTS");
  if (!dir.isEmpty() && GetParam() == Engine::SQLite)
    w->window()->grab().save(QString::fromLocal8Bit(dir) + L("/KarsiliksizCek.png"));
  expectSound("window");
}

// A saved line moved to another document: the first card goes back to the
// portfolio, the second is bounced, and the line's one Cari row names the
// second.
TEST_P(KarsiliksizCek, LineMovedToAnotherDocument) {
  kart("M-1", "Çek", "MÇ", 100);
  kart("M-2", "Senet", "MS", 40);
  ASSERT_NO_FATAL_FAILURE(al("M-1", "M1"));
  ASSERT_NO_FATAL_FAILURE(al("M-2", "M2", false));
  TFormKarsiliksizCek* w = open();
  ASSERT_NE(w, nullptr);
  ASSERT_NO_FATAL_FAILURE(newSlip(w));
  ASSERT_NO_FATAL_FAILURE(newLine(w, "M-1"));
  const qint64 satir = qint64(numberOf(lines(w), L("Kayit_No")));
  {
    dialogs::Script script;
    lines(w).edit();
    EXPECT_EQ(w->fis.Portfoy_Yaz(L("M-2")), Sonuc::Kabul);
    w->fis.Kaydet();
    EXPECT_EQ(messages(script), QStringList());
  }
  ASSERT_FALSE(lines(w).editing());
  EXPECT_EQ(kartAlani("M-1", "Tur").toString(), L("P"));
  EXPECT_EQ(kartAlani("M-1", "Son_Durum").toString(), L("Çek Portföye Alındı"));
  EXPECT_EQ(kartAlani("M-2", "Tur").toString(), L("K"));
  EXPECT_EQ(kartAlani("M-2", "Son_Durum").toString(), L("Karşılıksız Senet"));
  EXPECT_EQ(textOf(lines(w), L("Car_Kod")), L("M2"));
  EXPECT_EQ(cariSayisi("M-1"), 0);
  EXPECT_EQ(cariSayisi("M-2"), 1);
  EXPECT_EQ(cariAlani("M-2", "Ana_Table").toLongLong(), satir);
  EXPECT_EQ(cariAlani("M-2", "Car_Kod").toString(), L("M2"));
  EXPECT_DOUBLE_EQ(cariAlani("M-2", "Senet_Alacak").toDouble(), 40.0);
  EXPECT_DOUBLE_EQ(cariAlani("M-2", "Cek_Alacak").toDouble(), 0.0);
  EXPECT_DOUBLE_EQ(numberOf(header(w), L("Toplam_Tutar")), 40.0);
  expectSound("moved");
}

// The bounce slip's header and the boxes below its grid: "Özel Kod" and
// "Belge No" typed and saved with the slip, the age captioned "Bodro Yaşı",
// the line's account read-only on silver.
TEST_P(KarsiliksizCek, HeaderCodesAndTheLinesAccountBoxes) {
  TFormKarsiliksizCek* w = open();
  ASSERT_NE(w, nullptr);
  auto* yas = w->findChild<QLabel*>(L("Label11"));
  ASSERT_NE(yas, nullptr);
  EXPECT_EQ(yas->text(), L("Bodro Yaşı"));
  ASSERT_NE(w->DBEditKod, nullptr);
  ASSERT_NE(w->DBEditBelge_No, nullptr);
  EXPECT_TRUE(w->DBEditKod->isVisible() && w->DBEditBelge_No->isVisible());
  for (const char* label : {"LabelKod", "LabelBelge_No"}) {
    auto* l = w->findChild<QLabel*>(L(label));
    ASSERT_NE(l, nullptr) << label;
    EXPECT_TRUE(l->isVisible()) << label;
  }
  for (QLineEdit* e : {w->DBEditCari, w->DBEditAd, w->DBEditSoyad}) {
    ASSERT_NE(e, nullptr);
    EXPECT_TRUE(e->isReadOnly()) << e->objectName().toStdString();
    EXPECT_EQ(e->palette().color(QPalette::Base), QColor(192, 192, 192)) << e->objectName().toStdString();
  }
  {
    dialogs::Script script;
    press(Qt::Key_F8);
    ASSERT_EQ(header(w).state(), DatasetState::Insert);
    w->DBEditKod->setFocus();
    typeIntoFocus(L("ÖZ-1"));
    w->DBEditBelge_No->setFocus();
    typeIntoFocus(L("77"));
    press(Qt::Key_F2);
    EXPECT_EQ(messages(script), QStringList());
    ASSERT_EQ(header(w).state(), DatasetState::Browse);
  }
  EXPECT_EQ(db->scalar(L("SELECT Kod FROM Cek_Senet WHERE Kayit_no = :n"), {{L("n"), w->fis.kayitNo()}}).toString(),
            L("ÖZ-1"));
  EXPECT_EQ(db->scalar(L("SELECT Belge_No FROM Cek_Senet WHERE Kayit_no = :n"), {{L("n"), w->fis.kayitNo()}})
                .toString(),
            L("77"));
}

// F7 on a bounce line shows the document's card only: the cheque or the
// note dialog by the line's movement text, no mark, Kart_Acik not set, and
// an amount saved in the dialog is not posted to the line. Lines whose card
// moved on are drawn as the others.
TEST_P(KarsiliksizCek, CardDialogShowsTheDocumentOnly) {
  kart("W-1", "Çek", "MÇ", 250);
  kart("W-2", "Senet", "MS", 40);
  ASSERT_NO_FATAL_FAILURE(al("W-1", "M1"));
  ASSERT_NO_FATAL_FAILURE(al("W-2", "M2", false));
  TFormKarsiliksizCek* w = open();
  ASSERT_NE(w, nullptr);
  ASSERT_NO_FATAL_FAILURE(newSlip(w));
  ASSERT_NO_FATAL_FAILURE(newLine(w, "W-1"));
  ASSERT_NO_FATAL_FAILURE(newLine(w, "W-2"));
  const struct {
    const char *no, *dialog;
    double tutar;
  } cases[] = {{"W-1", "TFormPortFoy", 250}, {"W-2", "TFormSenetPortFoy", 40}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.no);
    ASSERT_TRUE(lines(w).locate(L("PortFoy"), L(c.no)));
    w->DBGrid1->view()->setFocus();
    dialogs::Script script;
    QString dialog, mark, open = L("-");
    script.onDialog([&](QDialog& d) {
      dialog = QString::fromLatin1(d.metaObject()->className());
      if (auto* kartPenceresi = qobject_cast<TFormPortFoy*>(&d)) mark = kartPenceresi->Label22->text();
      open = w->fis.Kart_Acik;
      Dataset& kart = DataModule2->ADOQueryPortfoy;
      EXPECT_EQ(textOf(kart, L("Portfoy")), L(c.no));
      kart.edit();
      kart.field(L("Tutar")).setValue(999.0);
      kart.post();
      return int(QDialog::Accepted);
    });
    press(Qt::Key_F7);
    EXPECT_EQ(dialog, L(c.dialog));
    // The dialog's own text stands where a caller's mark would.
    EXPECT_EQ(mark, L("Label22"));
    EXPECT_EQ(open, QString());
    EXPECT_EQ(messages(script), QStringList());
    EXPECT_EQ(lines(w).state(), DatasetState::Browse);
    EXPECT_DOUBLE_EQ(db->scalar(L("SELECT TLTutar FROM Cek_Senet_Alt WHERE PortFoy = :p AND Islem_No = :n"),
                                {{L("p"), L(c.no)}, {L("n"), w->fis.kayitNo()}})
                         .toDouble(),
                     c.tutar);
  }
  // Both cards moved on through a later slip: no line is drawn apart.
  db->exec(L("UPDATE Portfoy SET Kayit_No = 999999 WHERE Portfoy IN ('W-1', 'W-2')"));
  w->fis.Portfoy_Listesini_Yenile();
  QAbstractItemModel* grid = w->DBGrid1->model();
  for (int row = 0; row < grid->rowCount(); ++row) {
    const QVariant renk = grid->index(row, 0).data(Qt::ForegroundRole);
    EXPECT_FALSE(renk.isValid() && renk.value<QBrush>().color() == QColor(Qt::red)) << row;
  }
}

// A number not on file on a bounce line: nothing opens and the number
// stays; the line's amounts go to 0, so a saved line moved there is refused
// rather than saved with the old card's amount. "Yeni (Insert)" while a
// line is typed saves it and goes on with a new one; a line that cannot be
// saved stays in edit and no line is added.
TEST_P(KarsiliksizCek, UnknownNumberAndInsertWhileTyping) {
  kart("W-1", "Çek", "MÇ", 250);
  kart("W-2", "Çek", "MÇ", 60);
  ASSERT_NO_FATAL_FAILURE(al("W-1", "M1"));
  ASSERT_NO_FATAL_FAILURE(al("W-2", "M2"));
  TFormKarsiliksizCek* w = open();
  ASSERT_NE(w, nullptr);
  ASSERT_NO_FATAL_FAILURE(newSlip(w));
  ASSERT_NO_FATAL_FAILURE(newLine(w, "W-1"));
  const QString refused = L("Karşılıksız-Protesto: Girilen Kaydı Lütfen Kontrol Ediniz...!");
  {
    dialogs::Script script;
    lines(w).edit();
    EXPECT_EQ(w->fis.Portfoy_Yaz(L("YOK-1")), Sonuc::Yok);
    EXPECT_EQ(textOf(lines(w), L("PortFoy")), L("YOK-1"));
    EXPECT_DOUBLE_EQ(numberOf(lines(w), L("TLTutar")), 0.0);
    EXPECT_DOUBLE_EQ(numberOf(lines(w), L("Donusen_Tutar")), 0.0);
    EXPECT_TRUE(script.shown().isEmpty());
    w->DBGrid1->view()->setFocus();
    press(Qt::Key_F2);
    EXPECT_EQ(messages(script), QStringList{refused});
    EXPECT_TRUE(lines(w).editing());
    press(Qt::Key_Escape);
  }
  EXPECT_FALSE(lines(w).editing());
  EXPECT_EQ(kartAlani("W-1", "Tur").toString(), L("K"));
  EXPECT_DOUBLE_EQ(
      db->scalar(L("SELECT TLTutar FROM Cek_Senet_Alt WHERE Islem_No = :n"), {{L("n"), w->fis.kayitNo()}}).toDouble(),
      250.0);
  // Typed with the keys on a new line: no picker, the number stays.
  {
    dialogs::Script script;
    w->DBGrid1->view()->setFocus();
    press(Qt::Key_Insert);
    ASSERT_EQ(lines(w).state(), DatasetState::Insert);
    for (const QChar c : L("YOK-2")) typeIntoFocus(QString(c));
    press(Qt::Key_Return);
    EXPECT_TRUE(script.shown().isEmpty());
    EXPECT_EQ(textOf(lines(w), L("PortFoy")), L("YOK-2"));
    // Insert: the line cannot be saved, so it stays and nothing is added.
    press(Qt::Key_Insert);
    EXPECT_EQ(messages(script), QStringList{refused});
    EXPECT_EQ(lines(w).state(), DatasetState::Insert);
    EXPECT_EQ(textOf(lines(w), L("PortFoy")), L("YOK-2"));
    press(Qt::Key_Escape);
  }
  // A document typed, then Insert: the line is saved and a new one begins.
  {
    dialogs::Script script;
    w->DBGrid1->view()->setFocus();
    press(Qt::Key_Insert);
    ASSERT_EQ(lines(w).state(), DatasetState::Insert);
    for (const QChar c : L("W-2")) typeIntoFocus(QString(c));
    press(Qt::Key_Return);
    press(Qt::Key_Insert);
    EXPECT_EQ(messages(script), QStringList());
    EXPECT_EQ(lines(w).state(), DatasetState::Insert);
    EXPECT_EQ(textOf(lines(w), L("PortFoy")), QString());
    press(Qt::Key_Escape);
  }
  EXPECT_EQ(kartAlani("W-2", "Tur").toString(), L("K"));
  EXPECT_EQ(db->scalar(L("SELECT COUNT(*) FROM Cek_Senet_Alt WHERE Islem_No = :n"), {{L("n"), w->fis.kayitNo()}})
                .toLongLong(),
            2);
  expectSound("unknown number and insert");
}
