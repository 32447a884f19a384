// The invoice window opened as the program opens it, by the main window's
// ten invoice commands, by a record's document and by the delivery note's
// "&Faturalandır", on a whole company of each engine: the kind it opens on
// and switches to, the day's and the user's own invoices, the command
// states, the keys as a user presses them, the line delete of a line being
// added, the hidden re-post button and the closing question; the payment
// rows typed by keys: saved by F2, asked for on closing, a kind outside the
// eight refused at its cell, and a refused row leaving the typing position
// on the cell its refusal names.
#include <gtest/gtest.h>

#include <QAction>
#include <QDialog>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QSpinBox>
#include <QTableView>
#include <QToolBar>
#include <QToolButton>

#include "accounts/AccountsWindows.h"
#include "accounts/Musteri.h"
#include "cheques/ChequesWindows.h"
#include "data/Balmo_Language.h"
#include "data/DataModule2.h"
#include "data/Evrak_Ac.h"
#include "data/Globals.h"
#include "data/Hesap_Plani.h"
#include "data/Ticari_Belge.h"
#include "documents/Irsaliye.h"
#include "documents/LinePickFixture.h"
#include "documents/StringGridPicker.h"
#include "fixtures/Notices.h"
#include "invoices/Fatura_Belgesi.h"
#include "invoices/InvoicesWindows.h"
#include "invoices/Satis_Islem.h"
#include "invoices/VoucherLines.h"
#include "payments/Hesap_Durum_Ara.h"
#include "payments/PaymentsWindows.h"
#include "platform/DataControls.h"
#include "platform/DataGrid.h"
#include "platform/DisplayFormat.h"
#include "shell/AnaForm.h"
#include "stock/Stok_Tanim.h"

namespace {

class Satis_Islem : public LinePickTest {
 protected:
  void SetUp() override {
    LinePickTest::SetUp();
    if (HasFatalFailure()) return;
    registerAccountsWindows();
    registerInvoicesWindows();
    db->exec(
        L("UPDATE Sistem SET Arama_Karakter='0', F5_Kayit_Ekle='False', Bugun='False', Faturalandi='FATURALANDI'"));
    DataModule2->TableSistem.requery();
    db->exec(
        L("INSERT INTO Stok (Mal_Kodu, Mal_Adi, Birim, Hizmet, Satis_Fiyat1, Satis_Kur1, Kdv_Durum, Kalan_Mal) "
          "VALUES ('K1', 'Elma', 'Adet', 'False', 10, 'TL', 'Dahil Değil', 0)"));
    unit(L("K1"), L("Adet"), 1);
    db->exec(L("INSERT INTO Musteri (Musteri_No, Ad, Cari_Kod) VALUES ('M1', 'Ali', 'M1')"));
    db->exec(L("DELETE FROM Hizli_Satis"));
    db->exec(L("INSERT INTO Hizli_Satis (T_S) VALUES ('False')"));
  }

  // A saved invoice of the kind written directly, with its local rate row.
  qint64 invoice(const QString& kind, const QDate& tarih = QDate(2026, 12, 1), const char* personel = "") {
    db->exec(L("INSERT INTO Satis_Islem (Islem_Turu, Musteri_No, Ad, Cari_Kod, Tarih, Fatura_Tarih, Kalan_Banka, "
               "Kdv_Ayri, Personel_No, Faturalandi) VALUES (:t, 'M1', 'Ali', 'M1', :d, :d, 'False', 'B', :p, "
               "'FATURALANDI')"),
             {{L("t"), kind}, {L("d"), QDateTime(tarih, QTime())}, {L("p"), L(personel)}});
    const qint64 h = db->scalar(L("SELECT MAX(Kayit_No) FROM Satis_Islem")).toLongLong();
    db->exec(L("INSERT INTO Islem_Kur (Islem_No, Kisaltma, Kur) VALUES (:h, 'TL', 1)"), {{L("h"), h}});
    return h;
  }
  // A line of the invoice outside stock, written directly.
  qint64 line(qint64 h, const QString& kind) {
    db->exec(L("INSERT INTO Satis_Alt (Islem_No, Islem_Turu, Mal_Kodu, Mal_Adi, Miktar, Stok) "
               "VALUES (:h, :t, 'K1', 'Elma', 1, 'HAYIR')"),
             {{L("h"), h}, {L("t"), kind}});
    return db->scalar(L("SELECT MAX(Kayit_No) FROM Satis_Alt")).toLongLong();
  }
  // The invoice window the command opened, shown and active with the focus
  // where the window leaves it.
  TFormSatis_Islem* open(const char* command) {
    if (!frame) mainWindow();
    EXPECT_TRUE(frame->runCommand(L(command)));
    TFormSatis_Islem* w = FormSatis_Islem;
    if (w) showActive(w, w->Ad);
    return w;
  }
  int openInvoices() {
    int n = 0;
    for (QWidget* w : frame->childWindows()) n += qobject_cast<TFormSatis_Islem*>(w) != nullptr;
    return n;
  }
  void closeAll() {
    if (frame)
      for (QWidget* w : frame->childWindows()) closeWindow(w);
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
  int count(const char* sql) { return db->scalar(L(sql)).toInt(); }
  double stored(const char* sql) { return db->scalar(L(sql)).toDouble(); }
  static bool inWindow(QWidget* w) { return focused() && w->isAncestorOf(focused()); }

  // F8: a new header, whose customer search is closed.
  static void yeni(TFormSatis_Islem* w) {
    showActive(w, w->Ad);
    dialogs::Script script;
    script.onDialog([](QDialog&) { return int(QDialog::Rejected); });
    press(Qt::Key_F8);
    EXPECT_TRUE(script.unused().isEmpty())
        << "the customer search was not opened " << (focused() ? focused()->objectName().toStdString() : "none") << " "
        << w->BitBtnYeni->isEnabled() << " " << int(w->belge->TableSatis_Isl_Irs.state());
  }
  // A new invoice for M1: F8, the customer as its choice writes it, F2.
  static void newInvoice(TFormSatis_Islem* w) {
    yeni(w);
    Dataset& h = w->belge->TableSatis_Isl_Irs;
    ASSERT_EQ(h.state(), DatasetState::Insert);
    for (const auto& [f, v] : SqlParams{{L("Musteri_No"), L("M1")}, {L("Ad"), L("Ali")}, {L("Cari_Kod"), L("M1")}})
      h.field(f).setValue(v);
    showActive(w, w->Belge_No);
    dialogs::Script script;
    press(Qt::Key_F2);
    for (const dialogs::Shown& m : script.shown())
      ADD_FAILURE() << m.caption.toStdString() << ": " << m.text.toStdString();
    ASSERT_FALSE(h.editing());
  }
  // Ins where the focus is, K1 chosen in the stock search, the quantity
  // typed into the cell the search leaves, F2.
  static void newLine(TFormSatis_Islem* w, const char* miktar) {
    {
      dialogs::Script script;
      search(script, {L("K1")});
      press(Qt::Key_Insert);
      ASSERT_TRUE(script.unused().isEmpty()) << "the stock search was not opened";
    }
    ASSERT_TRUE(inWindow(w)) << "the focus left the invoice";
    type(miktar);
    press(Qt::Key_F2);
  }

  // Text typed key by key into the focused control.
  static void type(const char* text) {
    for (const QChar c : L(text)) typeIntoFocus(QString(c));
  }
  // A payment row being added: its kind typed, Enter over the due date to
  // the amount, the amount typed.
  static void typeRow(const char* kind, const char* amount) {
    type(kind);
    press(Qt::Key_Return);
    press(Qt::Key_Return);
    type(amount);
  }

  // The wholesale note window opened by its command, shown.
  TFormIrsaliye* noteWindow() {
    mainWindow();
    EXPECT_TRUE(frame->runCommand(L("ToptanAlrsaliyesi1Click")));
    if (FormIrsaliye) showActive(FormIrsaliye);
    return FormIrsaliye;
  }
  // A chart of accounts of lengths 3, 2 and 3 with the accounts a sale
  // posts to, its mask in the code fields, and the invoices' profile
  // keeping their postings and their voucher. Undone by the fixture's end.
  void accounting() {
    db->exec(L("DELETE FROM SistemMuh"));
    db->exec(L("INSERT INTO SistemMuh (ilk_Kod, Orta_Kod, Son_Kod, En_Skont) VALUES (3, 2, 3, '0')"));
    for (const char* kod : {"100", "100.01", "100.01.001", "120", "120.01", "120.01.001", "391", "391.01", "391.01.001",
                            "600", "600.01", "600.01.001"})
      db->exec(L("INSERT INTO Fis_Kodl (Kod, Kod_Adi) VALUES (:k, :k)"), {{L("k"), L(kod)}});
    DataModule1->ADOQuerySistemMuh.close();
    setAccountCodeMask(TFormAnaForm::accountCodeMask(3, 2, 3, 0));
    db->exec(L("UPDATE Fis_Turu SET Cari_Entegre = 'True', Muhasebe_Enteg = 'True' WHERE Fis_Adi = 'FATURALANDI'"));
    db->exec(L("UPDATE Stok SET Kdv_Orani = 18"));
    db->exec(L("INSERT INTO Kasa_Turleri (Kasa_Kodu, Muhasebe_Kodu) VALUES ('MERKEZ', '100.01.001')"));
    masked = true;
  }
  void TearDown() override {
    if (masked) setAccountCodeMask(QString());
    Varsayilan_Kasa_Kodu.clear();
    LinePickTest::TearDown();
  }
  // F8 with M1 chosen in the customer search, F2: the header as the
  // customer's choice fills it.
  static void newInvoiceForM1(TFormSatis_Islem* w) {
    showActive(w, w->Ad);
    {
      dialogs::Script script;
      script.onDialog([](QDialog& d) {
        showActive(&d);
        retype(d.findChild<QLineEdit*>(L("EditMusNo")), L("M1"));
        press(Qt::Key_Return);
        return d.result();
      });
      press(Qt::Key_F8);
      ASSERT_TRUE(script.unused().isEmpty()) << "the customer search was not opened";
    }
    Dataset& h = w->belge->TableSatis_Isl_Irs;
    ASSERT_EQ(textOf(h, L("Musteri_No")), L("M1"));
    showActive(w, w->Belge_No);
    dialogs::Script script;
    press(Qt::Key_F2);
    for (const dialogs::Shown& m : script.shown())
      ADD_FAILURE() << m.caption.toStdString() << ": " << m.text.toStdString();
    ASSERT_FALSE(h.editing());
  }
  bool masked = false;

  // What is enabled of the commands that follow the datasets' state.
  static void expectStates(TFormSatis_Islem* w, bool browsing, const char* where) {
    EXPECT_EQ(w->BitBtnKaydet->isEnabled(), !browsing) << where;
    EXPECT_EQ(w->ptal1->isEnabled(), !browsing) << where;
    for (QAction* a : {w->Sil1, w->Ara1, w->TabloDzenle1, w->SatirdaUrunAra1})
      EXPECT_EQ(a->isEnabled(), browsing) << where << " " << a->objectName().toStdString();
    EXPECT_EQ(w->BitBtn6->isEnabled(), browsing) << where;
  }
};
BALMO_ON_BOTH_ENGINES(Satis_Islem);

}  // namespace

// Each invoice command opens the window on its kind and the kind's first
// invoice, with the command's caption.
TEST_P(Satis_Islem, EachKindCommandOpensTheWindowOnItsKind) {
  const struct {
    const char* command;
    QString kind;
    const char* caption;
  } cases[] = {
      {"ToptanSatFaturas1Click", Islem_Faturali_Toptan_Satis, "Faturalı Toptan Satış"},
      {"ToptanSatadeFaturas1Click", Islem_Faturali_Toptan_Satis_Iade, "Faturalı Toptan Satış İade"},
      {"PerakendeFa1Click", Islem_Faturali_Perakende_Satis, "Faturalı Perakende Satış"},
      {"PerakendeSatadeFaturas1Click", Islem_Faturali_Perakende_Satis_Iade, "Faturalı Perakende Satış İade"},
      {"MalAlFaturas1Click", Islem_Faturali_Alis, "Faturalı Alış"},
      {"MaladeAlFaturas1Click", Islem_Faturali_Alis_Iade, "Faturalı Alış İade"},
      {"dxBarButton6Click", L("Alınan Hizmet Faturası"), "Alınan Hizmet Faturası"},
      {"dxBarButton7Click", L("Verilen Hizmet Faturası"), "Verilen Hizmet Faturası"},
      {"ExpressKasa1Click", Islem_Express_Kasa, "Express Satış"},
      {"Expressade1Click", Islem_Express_Iade, "Express İade"},
  };
  for (const auto& c : cases) {
    invoice(c.kind, QDate(2026, 11, 2));
    invoice(c.kind, QDate(2026, 11, 1));
  }
  mainWindow();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.command);
    closeAll();
    TFormSatis_Islem* w = open(c.command);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->kind(), c.kind);
    EXPECT_EQ(w->windowTitle(), L(c.caption));
    Dataset& h = w->belge->TableSatis_Isl_Irs;
    EXPECT_EQ(textOf(h, L("Islem_Turu")), c.kind);
    // The first by Fatura_Tarih.
    EXPECT_EQ(valueOf(h, L("Tarih")).toDate(), QDate(2026, 11, 1));
    expectStates(w, true, "opened");
    // A service invoice takes no delivery notes or orders.
    EXPECT_EQ(w->IrsaliyeSiparis1->isEnabled(), !c.kind.contains(L("Hizmet")));
  }
  screenshot(FormSatis_Islem, L("fatura_penceresi"));
}

// A kind command on the open window switches it (no second window); a
// header that cannot be saved asks first: Yes keeps kind and edit, No gives
// the edit up and switches. A kind the catalogue lacks is refused by name.
TEST_P(Satis_Islem, AKindCommandSwitchesTheOpenWindow) {
  invoice(Islem_Faturali_Toptan_Satis);
  const qint64 alis = invoice(Islem_Faturali_Alis);
  TFormSatis_Islem* w = open("ToptanSatFaturas1Click");
  ASSERT_NE(w, nullptr);
  yeni(w);  // no customer: the save cannot run
  for (const auto answer : {dialogs::Answer::Yes, dialogs::Answer::No}) {
    dialogs::Script script;
    script.answer(answer);
    EXPECT_EQ(open("MalAlFaturas1Click"), w);
    ASSERT_EQ(script.shown().size(), 1);
    EXPECT_EQ(script.shown().at(0).text, L("Aktif Kayıttaki Değişiklikleri Kaydetmek İstiyormusunuz...?"));
    EXPECT_EQ(script.shown().at(0).caption, L("Kayıt Değişikliği"));
    const bool kept = answer == dialogs::Answer::Yes;
    EXPECT_EQ(w->kind(), kept ? Islem_Faturali_Toptan_Satis : Islem_Faturali_Alis);
    EXPECT_EQ(w->belge->TableSatis_Isl_Irs.state(), kept ? DatasetState::Insert : DatasetState::Browse);
  }
  EXPECT_EQ(openInvoices(), 1);
  EXPECT_EQ(w->belge->kayitNo(), alis);
  EXPECT_EQ(count("SELECT COUNT(*) FROM Satis_Islem"), 2);

  db->exec(L("DELETE FROM Islem_Turu WHERE Islem_Turu = :t"), {{L("t"), Islem_Express_Iade}});
  dialogs::Script script;
  EXPECT_EQ(open("Expressade1Click"), w);
  ASSERT_EQ(script.shown().size(), 1);
  EXPECT_EQ(script.shown().at(0).text, L("'Express İade' İşlem Türü Tanımlı Değil...!"));
  EXPECT_EQ(w->kind(), Islem_Faturali_Alis);
  EXPECT_EQ(w->belge->kayitNo(), alis);
}

// The window holds one invoice, the first of its kind by invoice date. With
// Sistem.Bugun it opens empty and a switch shows the day's first; a user who
// may not see every record sees only his own.
TEST_P(Satis_Islem, TheWindowOpensOnTheFirstOfTheDayAndTheUsersOwnInvoices) {
  const QDate today = QDate::currentDate(), earlier = today.addDays(-30);
  // In invoice-date order: 1 and 3 come before 2 and 4.
  const qint64 eskiP2 = invoice(Islem_Faturali_Toptan_Satis, earlier, "P2");
  const qint64 bugunP2 = invoice(Islem_Faturali_Toptan_Satis, today, "P2");
  const qint64 eskiP1 = invoice(Islem_Faturali_Toptan_Satis, earlier, "P1");
  const qint64 bugunP1 = invoice(Islem_Faturali_Toptan_Satis, today, "P1");
  const QString savedSee = Aktif_Islemleri_Gor, savedCode = Aktif_Personel_Kodu;
  Aktif_Personel_Kodu = L("P1");
  const struct {
    const char *bugun, *gor;
    qint64 opened, switched;  // 0: no invoice on screen
  } cases[] = {{"False", "True", eskiP2, eskiP2},
               {"True", "True", 0, bugunP2},
               {"True", "False", 0, bugunP1},
               {"False", "False", eskiP1, eskiP1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.bugun) + " " + c.gor);
    db->exec(L("UPDATE Sistem SET Bugun = :b"), {{L("b"), L(c.bugun)}});
    DataModule2->TableSistem.requery();
    Aktif_Islemleri_Gor = L(c.gor);
    closeAll();
    TFormSatis_Islem* w = open("ToptanSatFaturas1Click");
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->belge->kayitNo(), c.opened);
    EXPECT_LE(w->belge->TableSatis_Isl_Irs.recordCount(), 1);
    w->TOPTANSATIFATURASI1Click();
    EXPECT_EQ(w->belge->kayitNo(), c.switched);
    EXPECT_EQ(w->belge->TableSatis_Isl_Irs.recordCount(), 1);
  }
  Aktif_Islemleri_Gor = savedSee;
  Aktif_Personel_Kodu = savedCode;
}

// A record's document opens a window of its own on the invoice and its
// line, the kind following the invoice, beside the one already open.
TEST_P(Satis_Islem, ARecordsDocumentOpensItsInvoiceOnItsLine) {
  invoice(Islem_Faturali_Toptan_Satis);
  const qint64 h = invoice(Islem_Faturali_Alis_Iade);
  line(h, Islem_Faturali_Alis_Iade);
  const qint64 second = line(h, Islem_Faturali_Alis_Iade);
  TFormSatis_Islem* first = open("ToptanSatFaturas1Click");
  ASSERT_NE(first, nullptr);
  Evrak_Ac(Islem_Faturali_Alis_Iade, h, second);
  TFormSatis_Islem* w = FormSatis_Islem;
  ASSERT_NE(w, nullptr);
  EXPECT_NE(w, first);
  EXPECT_EQ(openInvoices(), 2);
  EXPECT_EQ(w->belge->kayitNo(), h);
  EXPECT_EQ(w->kind(), Islem_Faturali_Alis_Iade);
  EXPECT_EQ(w->windowTitle(), Islem_Faturali_Alis_Iade);
  EXPECT_EQ(w->belge->TableSatis_Alt_Irs.value(L("Kayit_No")).toLongLong(), second);
  EXPECT_EQ(first->kind(), Islem_Faturali_Toptan_Satis);
}

namespace {

// A saved wholesale note of M1 with its rate row and one line: 10 of K1 at
// 10 TL, 18 % VAT (118 in all).
qint64 saleNote(Connection& db) {
  const QDateTime gun(QDate(2026, 12, 1), QTime());
  db.exec(L("INSERT INTO Satis_Islem (Islem_Turu, Musteri_No, Ad, Cari_Kod, Tarih, Kalan_Banka, Irsaliye_No, "
            "Kdv_Ayri, Genel_Toplam, Kalan_Miktar, Kdv_Matrah, Kdv, Kalan_Kur) "
            "VALUES ('Toptan Satış', 'M1', 'Ali', 'M1', :d, 'False', '7', 'B', 118, 118, 100, 18, 'TL')"),
          {{L("d"), gun}});
  const qint64 note = db.scalar(L("SELECT MAX(Kayit_No) FROM Satis_Islem")).toLongLong();
  db.exec(L("INSERT INTO Islem_Kur (Islem_No, Kisaltma, Kur) VALUES (:h, 'TL', 1)"), {{L("h"), note}});
  db.exec(L("INSERT INTO Satis_Alt (Islem_No, Islem_Turu, Mal_Kodu, Mal_Adi, Miktar, Miktar_Birim, Fiyat, Fiyat_Kur, "
            "Stok, Genel_Islem, Kdv_Dahil, KDV_O, Kdv_Hes, Kdv, Tutar, TLTutar, Y_TLTutar, Kalan, Tarih) VALUES "
            "(:h, 'Toptan Satış', 'K1', 'Elma', 10, 'Adet', 10, 'TL', 'EVET', 'Çıkış', 'Dahil Değil', 18, 18, 18, "
            "100, 100, 100, 118, :d)"),
          {{L("h"), note}, {L("d"), gun}});
  return note;
}

}  // namespace

// The delivery note's "&Faturalandır" writes the invoice with its account
// rows and opens it in the invoice window: a second "&Faturalandır" opens
// it again and posts nothing twice.
TEST_P(Satis_Islem, TheNotesInvoiceOpensWithItsPostingsOnce) {
  db->exec(L("UPDATE Fis_Turu SET Cari_Entegre = 'True' WHERE Fis_Adi = 'FATURALANDI'"));
  const qint64 note = saleNote(*db);
  TFormIrsaliye* irsaliye = noteWindow();
  ASSERT_NE(irsaliye, nullptr);
  const auto accountRows = [this](qint64 fatura) {
    return db->scalar(L("SELECT COUNT(*) FROM Cari WHERE Ana_Table = :h"), {{L("h"), fatura}}).toInt();
  };
  int first = -1;
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    showActive(irsaliye);
    ASSERT_TRUE(irsaliye->Faturalandr1->isEnabled());
    dialogs::Script script;
    irsaliye->Faturalandr1->trigger();
    // The second time the note says its invoice is there, and opens it.
    ASSERT_EQ(script.shown().size(), round == 0 ? 0 : 1);
    if (round == 1) EXPECT_EQ(script.shown().at(0).text, L("Bu İrsaliyenin Faturalı Kaydı Mevcuttur...!"));
    const qint64 fatura =
        db->scalar(L("SELECT Irs_Kayit_No FROM Satis_Islem WHERE Kayit_No = :n"), {{L("n"), note}}).toLongLong();
    ASSERT_GT(fatura, 0);
    TFormSatis_Islem* w = FormSatis_Islem;
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->belge->kayitNo(), fatura);
    EXPECT_EQ(w->kind(), Islem_Faturali_Toptan_Satis);
    if (round == 0) {
      first = accountRows(fatura);
      EXPECT_GT(first, 0);
      // The customer owes the invoice's 118 in its instalment.
      EXPECT_DOUBLE_EQ(
          db->scalar(L("SELECT SUM(Miktar) FROM Taksitler WHERE Islem_No = :h"), {{L("h"), fatura}}).toDouble(), 118);
    } else {
      EXPECT_EQ(accountRows(fatura), first);
    }
    closeWindow(w);
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
  EXPECT_EQ(count("SELECT COUNT(*) FROM Satis_Islem WHERE Islem_Turu = 'Faturalı Toptan Satış'"), 1);
}

// Under a profile that posts the accounts, the note's invoice is whole as
// a typed one: the customer's account from its card, the line's sale and
// VAT accounts from the item's card, a balanced voucher of 100 + 18, and
// under "Tek Fatura Numarası" its number in the register.
TEST_P(Satis_Islem, TheNotesInvoiceUnderAccountingPostsItsVoucherAndRegistersItsNumber) {
  accounting();
  db->exec(L("UPDATE Sistem SET Tek_Fatura_Numarasi = 'True'"));
  DataModule2->TableSistem.requery();
  db->exec(L("UPDATE Musteri SET Muh_Kod = '120.01.001' WHERE Musteri_No = 'M1'"));
  db->exec(L("INSERT INTO Stok_Ozel_Kod (Mal_Kodu, Satis_Muh_Kod, Satis_Krs_Muh_Kod) "
             "VALUES ('K1', '391.01.001', '600.01.001')"));
  const qint64 note = saleNote(*db);
  TFormIrsaliye* irsaliye = noteWindow();
  ASSERT_NE(irsaliye, nullptr);
  {
    NoticeRecorder panel;
    dialogs::Script script;
    irsaliye->Faturalandr1->trigger();
    for (const dialogs::Shown& m : script.shown())
      ADD_FAILURE() << m.caption.toStdString() << ": " << m.text.toStdString();
    EXPECT_TRUE(panel.notices.isEmpty()) << panel.notices.join(L("; ")).toStdString();
  }
  const qint64 fatura =
      db->scalar(L("SELECT Irs_Kayit_No FROM Satis_Islem WHERE Kayit_No = :n"), {{L("n"), note}}).toLongLong();
  ASSERT_GT(fatura, 0);
  EXPECT_EQ(db->scalar(L("SELECT Muh_Kod FROM Satis_Islem WHERE Kayit_No = :f"), {{L("f"), fatura}}).toString(),
            L("120.01.001"));
  const auto line = [&](const char* kod, const char* column) {
    return db
        ->scalar(L("SELECT SUM(a.%1) FROM Fis_Alt a JOIN Fis_Ana v ON v.Kayit_No = a.Islem_No "
                   "WHERE v.Balmo_Kayit_No = :f AND a.Kod = :k")
                     .arg(L(column)),
                 {{L("f"), fatura}, {L("k"), L(kod)}})
        .toDouble();
  };
  EXPECT_NEAR(line("120.01.001", "Borc"), 118, 1e-9);
  EXPECT_NEAR(line("600.01.001", "Alacak"), 100, 1e-9);
  EXPECT_NEAR(line("391.01.001", "Alacak"), 18, 1e-9);
  const double numara =
      db->scalar(L("SELECT Fatura_No FROM Satis_Islem WHERE Kayit_No = :f"), {{L("f"), fatura}}).toDouble();
  EXPECT_GT(numara, 0);
  EXPECT_EQ(db->scalar(L("SELECT COUNT(*) FROM Fat_Numarasi WHERE Cins_No = :f AND Numara = :n"),
                       {{L("f"), fatura}, {L("n"), numara}})
                .toInt(),
            1);
}

// The commands follow the header's and the lines' state: while either is
// being typed, save and cancel; while both browse, the rest. The grid turns
// light yellow while a line is typed.
TEST_P(Satis_Islem, CommandsFollowTheHeaderAndTheLines) {
  invoice(Islem_Faturali_Toptan_Satis);
  TFormSatis_Islem* w = open("ToptanSatFaturas1Click");
  ASSERT_NE(w, nullptr);
  expectStates(w, true, "browsing");
  yeni(w);
  expectStates(w, false, "new header");
  press(Qt::Key_Escape);
  EXPECT_EQ(w->belge->TableSatis_Isl_Irs.state(), DatasetState::Browse);
  expectStates(w, true, "header given up");
  w->belge->TableSatis_Alt_Irs.append();
  expectStates(w, false, "new line");
  EXPECT_TRUE(w->DBGrid1->view()->styleSheet().contains(L("#FFFFC4")));
  showActive(w, w->Belge_No);
  press(Qt::Key_Escape);
  EXPECT_EQ(w->belge->TableSatis_Alt_Irs.state(), DatasetState::Browse);
  expectStates(w, true, "line given up");
  EXPECT_TRUE(w->DBGrid1->view()->styleSheet().contains(L("white")));
  EXPECT_EQ(FormSatis_Islem, w);  // Esc gave the line up, it did not close
}

// Keys as a user presses them: after F2 saved the header the focus is in
// the grid and Ins adds a line; after the stock search's OK the quantity
// typed goes into the line and F2 saves it, the stock following; F2 with a
// cell editor still open saves what it holds.
TEST_P(Satis_Islem, KeysAddTypeAndSaveLines) {
  TFormSatis_Islem* w = open("ToptanSatFaturas1Click");
  ASSERT_NE(w, nullptr);
  ASSERT_NO_FATAL_FAILURE(newInvoice(w));
  EXPECT_EQ(focused(), w->DBGrid1->view());
  ASSERT_NO_FATAL_FAILURE(newLine(w, "3"));
  Dataset& s = w->belge->TableSatis_Alt_Irs;
  EXPECT_FALSE(s.editing());
  EXPECT_DOUBLE_EQ(stored("SELECT Miktar FROM Satis_Alt WHERE Mal_Kodu='K1'"), 3);
  EXPECT_DOUBLE_EQ(stored("SELECT Kalan_Mal FROM Stok WHERE Mal_Kodu='K1'"), -3);

  ASSERT_NO_FATAL_FAILURE(toCell(w, w->DBGrid1, "Miktar"));
  typeIntoFocus(L("5"));
  ASSERT_NE(focused(), w->DBGrid1->view()) << "no cell editor";
  EXPECT_EQ(s.state(), DatasetState::Edit);
  EXPECT_TRUE(w->BitBtnKaydet->isEnabled());
  press(Qt::Key_F2);
  EXPECT_FALSE(s.editing());
  EXPECT_DOUBLE_EQ(stored("SELECT Miktar FROM Satis_Alt WHERE Mal_Kodu='K1'"), 5);
  EXPECT_DOUBLE_EQ(stored("SELECT Kalan_Mal FROM Stok WHERE Mal_Kodu='K1'"), -5);
  screenshot(w, L("fatura_satir"));
}

// The customer's name cleared in the header of a saved invoice, then a
// digit typed into its line's quantity: no line is changed under a header
// that cannot be saved, and the window says what is missing, once; nothing
// reaches the program's catch and the header stays in hand for its name.
TEST_P(Satis_Islem, ALineChangedAfterTheNameIsClearedSaysTheCustomerIsMissing) {
  TFormSatis_Islem* w = open("ToptanSatFaturas1Click");
  ASSERT_NE(w, nullptr);
  ASSERT_NO_FATAL_FAILURE(newInvoice(w));
  ASSERT_NO_FATAL_FAILURE(newLine(w, "3"));
  Dataset& h = w->belge->TableSatis_Isl_Irs;
  Dataset& s = w->belge->TableSatis_Alt_Irs;
  ASSERT_FALSE(s.editing());
  showActive(w, w->Ad);
  retype(w->Ad, QString());
  ASSERT_TRUE(h.editing());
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
  EXPECT_TRUE(h.editing());
  EXPECT_FALSE(s.editing());
  EXPECT_DOUBLE_EQ(stored("SELECT Miktar FROM Satis_Alt WHERE Mal_Kodu='K1'"), 3);
  EXPECT_EQ(db->scalar(L("SELECT Ad FROM Satis_Islem WHERE Kayit_No=:k"), {{L("k"), w->belge->kayitNo()}}).toString(),
            L("Ali"));
  h.cancel();
}

// After "Fatura Sil" the window holds no invoice and the focus stays on a
// control of it: Ctrl+F10 then deletes nothing, Ctrl+F10 on the invoice the
// search brings deletes it, and F8 starts a new one.
TEST_P(Satis_Islem, KeysAnswerAfterADelete) {
  invoice(Islem_Faturali_Toptan_Satis);
  const qint64 ikinci = invoice(Islem_Faturali_Toptan_Satis);
  TFormSatis_Islem* w = open("ToptanSatFaturas1Click");
  ASSERT_NE(w, nullptr);
  NoticeRecorder notes;
  auto sil = [&] {
    dialogs::Script script;
    script.answer(dialogs::Answer::Yes);
    press(Qt::Key_F10, Qt::ControlModifier);
    return script.shown().size();
  };
  ASSERT_TRUE(inWindow(w));
  EXPECT_EQ(sil(), 1);
  EXPECT_EQ(count("SELECT COUNT(*) FROM Satis_Islem"), 1);
  EXPECT_EQ(w->belge->kayitNo(), 0);
  EXPECT_TRUE(inWindow(w)) << "the focus left the invoice";
  EXPECT_EQ(sil(), 0) << "nothing on screen to delete";
  EXPECT_EQ(count("SELECT COUNT(*) FROM Satis_Islem"), 1);
  w->Kayit_Goster(ikinci);
  EXPECT_EQ(sil(), 1);
  EXPECT_EQ(count("SELECT COUNT(*) FROM Satis_Islem"), 0);
  EXPECT_TRUE(inWindow(w));
  dialogs::Script script;
  script.onDialog([](QDialog&) { return int(QDialog::Rejected); });
  press(Qt::Key_F8);
  EXPECT_EQ(w->belge->TableSatis_Isl_Irs.state(), DatasetState::Insert);
  press(Qt::Key_Escape);
  EXPECT_FALSE(w->belge->TableSatis_Isl_Irs.editing());
}

// "Satır Sil (F10)" on a line being added gives it up with the pending
// edits and deletes nothing saved; on a saved line it asks and deletes it.
TEST_P(Satis_Islem, LineDeleteOfALineBeingAddedGivesItUp) {
  TFormSatis_Islem* w = open("ToptanSatFaturas1Click");
  ASSERT_NE(w, nullptr);
  ASSERT_NO_FATAL_FAILURE(newInvoice(w));
  ASSERT_NO_FATAL_FAILURE(newLine(w, "2"));
  Dataset& s = w->belge->TableSatis_Alt_Irs;
  showActive(w, w->DBGrid1->view());
  s.append();
  ASSERT_EQ(s.state(), DatasetState::Insert);
  {
    dialogs::Script script;
    press(Qt::Key_F10);
    EXPECT_TRUE(script.shown().isEmpty());
  }
  EXPECT_FALSE(s.editing());
  EXPECT_EQ(count("SELECT COUNT(*) FROM Satis_Alt"), 1);
  {
    dialogs::Script script;
    script.answer(dialogs::Answer::Yes);
    press(Qt::Key_F10);
    ASSERT_EQ(script.shown().size(), 1);
    EXPECT_EQ(script.shown().at(0).caption, L("Kayıt Sil"));
  }
  EXPECT_EQ(count("SELECT COUNT(*) FROM Satis_Alt"), 0);
  EXPECT_DOUBLE_EQ(stored("SELECT Kalan_Mal FROM Stok WHERE Mal_Kodu='K1'"), 0);
}

// The window's own keys by the focused control: F5 on the address line
// shows the address panel and Esc there hides it; Ctrl+F12 shows the
// hidden re-post button; Space types "000" into an amount.
TEST_P(Satis_Islem, KeysOfTheFocusedControl) {
  invoice(Islem_Faturali_Toptan_Satis);
  TFormSatis_Islem* w = open("ToptanSatFaturas1Click");
  ASSERT_NE(w, nullptr);
  showActive(w, w->Edit1);
  ASSERT_FALSE(w->Panel4->isVisible());
  press(Qt::Key_F5);
  EXPECT_TRUE(w->Panel4->isVisible());
  ASSERT_TRUE(w->Panel4->isAncestorOf(focused()));
  press(Qt::Key_Escape);
  EXPECT_FALSE(w->Panel4->isVisible());
  EXPECT_EQ(focused(), w->Belge_No);

  EXPECT_FALSE(w->SpeedButton10->isVisible());
  press(Qt::Key_F12, Qt::ControlModifier);
  EXPECT_TRUE(w->SpeedButton10->isVisible());

  showActive(w, w->Gen_Ind_Mik);
  w->Gen_Ind_Mik->selectAll();
  typeIntoFocus(L("5"));
  press(Qt::Key_Space);
  EXPECT_EQ(w->Gen_Ind_Mik->text().remove(QLatin1Char('.')).left(4), L("5000"));
  press(Qt::Key_Escape);
  EXPECT_FALSE(w->belge->TableSatis_Isl_Irs.editing());
}

// Leaving the window keeps what is typed; closing it asks, and No gives
// the pending header up; Yes with too little typed tells so and gives it up
// too.
TEST_P(Satis_Islem, ClosingAsksAndDeactivatingKeepsTheEdit) {
  for (const auto answer : {dialogs::Answer::No, dialogs::Answer::Yes}) {
    SCOPED_TRACE(answer == dialogs::Answer::Yes ? "Yes" : "No");
    TFormSatis_Islem* w = open("ToptanSatFaturas1Click");
    ASSERT_NE(w, nullptr);
    yeni(w);
    QApplication::setActiveWindow(frame);
    showActive(w);
    EXPECT_EQ(w->belge->TableSatis_Isl_Irs.state(), DatasetState::Insert);
    NoticeRecorder notes;
    dialogs::Script script;
    script.answer(answer);
    closeWindow(w);
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_EQ(script.shown().size(), 1);
    EXPECT_EQ(script.shown().at(0).text, L("Aktif Değişiklikleri Kaydetmek İstiyormusunuz...?"));
    EXPECT_EQ(script.shown().at(0).caption, L("Değişiklik"));
    EXPECT_EQ(FormSatis_Islem, nullptr);
    EXPECT_EQ(notes.notices.size(), answer == dialogs::Answer::Yes ? 1 : 0);
  }
  EXPECT_EQ(count("SELECT COUNT(*) FROM Satis_Islem"), 0);
}

// A line without an item being added when a kind command comes stays
// pending and asks: Yes keeps it and the kind, No gives it up and switches.
TEST_P(Satis_Islem, ALineWithoutItemAsksBeforeTheSwitch) {
  invoice(Islem_Faturali_Toptan_Satis);
  TFormSatis_Islem* w = open("ToptanSatFaturas1Click");
  ASSERT_NE(w, nullptr);
  Dataset& s = w->belge->TableSatis_Alt_Irs;
  s.append();
  for (const auto answer : {dialogs::Answer::Yes, dialogs::Answer::No}) {
    dialogs::Script script;
    script.answer(answer);
    EXPECT_EQ(open("PerakendeFa1Click"), w);
    ASSERT_EQ(script.shown().size(), 1);
    EXPECT_EQ(script.shown().at(0).caption, L("Kayıt Değişikliği"));
    const bool kept = answer == dialogs::Answer::Yes;
    EXPECT_EQ(w->kind(), kept ? Islem_Faturali_Toptan_Satis : Islem_Faturali_Perakende_Satis);
    EXPECT_EQ(s.state(), kept ? DatasetState::Insert : DatasetState::Browse);
  }
  EXPECT_EQ(count("SELECT COUNT(*) FROM Satis_Alt"), 0);
}

// The commands and keys of the bar reach their windows over the invoice:
// the rate dialog, the prices in every currency, the layout editor, the
// instalment plan, the document's other values and the invoice search.
TEST_P(Satis_Islem, CommandsReachTheirWindows) {
  const qint64 h = invoice(Islem_Faturali_Toptan_Satis);
  line(h, Islem_Faturali_Toptan_Satis);
  TFormSatis_Islem* w = open("ToptanSatFaturas1Click");
  ASSERT_NE(w, nullptr);
  const struct {
    const char* what;
    std::function<void()> run;
    dialogs::Kind kind;
    const char* shown;  // a modal window's objectName, or the start of a message
  } cases[] = {
      {"Ctrl+A", [] { press(Qt::Key_A, Qt::ControlModifier); }, dialogs::Kind::Dialog, "Formislem_Kuru"},
      {"Shift+F2", [] { press(Qt::Key_F2, Qt::ShiftModifier); }, dialogs::Kind::Dialog, "FormDovizSatisFiyat"},
      {"Ta&blo Düzenle", [w] { w->TabloDzenle1->trigger(); }, dialogs::Kind::Dialog, "FormIslem_Grid"},
      {"Ctrl+V", [] { press(Qt::Key_V, Qt::ControlModifier); }, dialogs::Kind::Dialog, "FormTaksit"},
      {"Ctrl+R", [] { press(Qt::Key_R, Qt::ControlModifier); }, dialogs::Kind::Dialog, "FormFat_Dig_Deg"},
      {"F11", [] { press(Qt::Key_F11); }, dialogs::Kind::Dialog, "FormFatura_Ara"},
      {"Ctrl+F6", [] { press(Qt::Key_F6, Qt::ControlModifier); }, dialogs::Kind::Dialog, "FormOnaylanmayan_Satislar"},
      {"Ctrl+P", [] { press(Qt::Key_P, Qt::ControlModifier); }, dialogs::Kind::Dialog, "FormTop_Dov_Deg"},
      {"Ctrl+Shift+F2", [] { press(Qt::Key_F2, Qt::ControlModifier | Qt::ShiftModifier); }, dialogs::Kind::Dialog,
       "FormDovizSatisFiyat"},
      {"Ctrl+E", [] { press(Qt::Key_E, Qt::ControlModifier); }, dialogs::Kind::Dialog, "FormSeri_No_Yeni"},
      // An invoice of no "Fatura" profile kind makes no delivery note.
      {"İrsa&liyele Kes", [w] { w->rsaliyekart2->trigger(); }, dialogs::Kind::Warning,
       "İrsaliyelendirilecek Olan Kaydın Bir Fatura Kaydı Olduğuna Emin Olunuz...!"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    dialogs::Script script;
    QString modal;
    script.onDialog([&modal](QDialog& d) {
      modal = d.objectName();
      return int(QDialog::Rejected);
    });
    // From the lines: a text box keeps its own Ctrl+A, Ctrl+V.
    showActive(w, w->DBGrid1->view());
    c.run();
    ASSERT_FALSE(script.shown().isEmpty());
    const dialogs::Shown& s = script.shown().at(0);
    EXPECT_EQ(s.kind, c.kind);
    if (c.kind == dialogs::Kind::Dialog)
      EXPECT_EQ(modal, L(c.shown));
    else
      EXPECT_TRUE(s.text.startsWith(L(c.shown))) << s.text.toStdString();
    EXPECT_TRUE(inWindow(w)) << "the keys left the invoice";
  }
  EXPECT_EQ(w->belge->TableSatis_Isl_Irs.state(), DatasetState::Browse);
}

// "Ödeme Tablo (F3)" shows the invoice's payment rows in a grid under the
// lines, and hides it again; the rest on the red display is what they leave
// open.
TEST_P(Satis_Islem, ThePaymentTableShowsThePaymentRows) {
  const qint64 h = invoice(Islem_Faturali_Toptan_Satis);
  db->exec(L("UPDATE Satis_Islem SET Genel_Toplam = 100, Kalan_Miktar = 100, Kalan_Kur = 'TL' WHERE Kayit_No = :h"),
           {{L("h"), h}});
  db->exec(L("INSERT INTO Kapali_Fatura (Islem_No, Islem_Turu, Tutar, Doviz, TLTutar, Vade) VALUES (:h, 'Nakit', 40, "
             "'TL', 40, :d)"),
           {{L("h"), h}, {L("d"), QDateTime(QDate(2026, 12, 1), QTime())}});
  TFormSatis_Islem* w = open("ToptanSatFaturas1Click");
  ASSERT_NE(w, nullptr);
  EXPECT_FALSE(w->OdemeTablosu->isVisible());
  press(Qt::Key_F3);
  ASSERT_TRUE(w->OdemeTablosu->isVisible());
  EXPECT_EQ(w->OdemeTablosu->model()->rowCount(), 1);
  EXPECT_EQ(focused(), w->OdemeTablosu->view());
  EXPECT_EQ(w->Kalan_Bedel->text(), L("60,00"));
  press(Qt::Key_F3);
  EXPECT_FALSE(w->OdemeTablosu->isVisible());
}

// F5 on a card payment row opens the channel chooser in mode "Visa"; the
// channel picked there fills the row's bank, branch, account, commissions
// and instalment count, and the row saves with them. On a cash row F5 opens
// no chooser.
TEST_P(Satis_Islem, F5OnACardPaymentPicksItsChannel) {
  registerPaymentsWindows();
  db->exec(
      L("INSERT INTO Banka_Hesap_Durum (Islem_Adi, Hesap_Kodu, Banka, Sube, Doviz, Mail_Order, Visa_Oran, "
        "Mus_Visa_Oran, Taksit_Sayisi) VALUES "
        "('POS 1', 'TR-1', 'ZİRAAT', 'MERKEZ', 'TL', 'False', 2, 1, 1), "
        "('POS 2', 'TR-2', 'VAKIF', 'ULUS', 'TL', 'False', 2.5, 3, 6)"));
  const qint64 h = invoice(Islem_Faturali_Toptan_Satis);
  db->exec(L("UPDATE Satis_Islem SET Genel_Toplam = 100, Kalan_Miktar = 100, Kalan_Kur = 'TL' WHERE Kayit_No = :h"),
           {{L("h"), h}});
  for (const char* tur : {"Nakit", "Visa"})
    db->exec(L("INSERT INTO Kapali_Fatura (Islem_No, Islem_Turu, Tutar, Doviz, TLTutar, Vade) "
               "VALUES (:h, :t, 40, 'TL', 40, :d)"),
             {{L("h"), h}, {L("t"), L(tur)}, {L("d"), QDateTime(QDate(2026, 12, 1), QTime())}});
  TFormSatis_Islem* w = open("ToptanSatFaturas1Click");
  ASSERT_NE(w, nullptr);
  press(Qt::Key_F3);
  ASSERT_EQ(focused(), w->OdemeTablosu->view());
  Dataset& odeme = w->fatura->TableKapali_Fatura;
  ASSERT_TRUE(odeme.locate(L("Islem_Turu"), L("Nakit")));
  // On the amount: F5 on "İşlem Türü" offers the kinds.
  w->OdemeTablosu->setCurrentColumn(L("Tutar"));
  {
    dialogs::Script none;
    press(Qt::Key_F5);
    EXPECT_TRUE(none.shown().isEmpty());
  }
  ASSERT_TRUE(odeme.locate(L("Islem_Turu"), L("Visa")));
  dialogs::Script script;
  QString mode;
  script.onDialog([&mode](QDialog& d) {
    auto& chooser = dynamic_cast<TFormHesap_Durum_Ara&>(d);
    chooser.show();
    QApplication::setActiveWindow(&chooser);
    EXPECT_TRUE(QTest::qWaitForWindowActive(&chooser));
    mode = chooser.Label9->text();
    retype(chooser.Edit2, L("vakıf"));
    press(Qt::Key_Return);
    return chooser.result();
  });
  press(Qt::Key_F5);
  EXPECT_TRUE(script.unused().isEmpty());
  EXPECT_EQ(mode, L("Visa"));
  ASSERT_TRUE(odeme.editing());
  odeme.post();
  const SqlParams p{{L("h"), h}};
  EXPECT_EQ(db->scalar(L("SELECT Banka || '/' || Sube || '/' || Hesap_No_1 FROM Kapali_Fatura "
                         "WHERE Islem_No = :h AND Islem_Turu = 'Visa'"),
                       p)
                .toString(),
            L("VAKIF/ULUS/TR-2"));
  EXPECT_DOUBLE_EQ(
      db->scalar(L("SELECT Visa_Kom FROM Kapali_Fatura WHERE Islem_No = :h AND Islem_Turu = 'Visa'"), p).toDouble(),
      2.5);
  EXPECT_DOUBLE_EQ(
      db->scalar(L("SELECT Must_Kom FROM Kapali_Fatura WHERE Islem_No = :h AND Islem_Turu = 'Visa'"), p).toDouble(), 3);
  EXPECT_EQ(
      db->scalar(L("SELECT Taksit_Sayisi FROM Kapali_Fatura WHERE Islem_No = :h AND Islem_Turu = 'Visa'"), p).toInt(),
      6);
}

// A purchase line whose code is typed into the grid of "Mal Alış Faturası"
// takes the card's last purchase price: Alis_Fiyat2 in Alis_Kur2, the VAT
// rate Alis_Kdv2 and the VAT mode Alis_Kdv_Durum2, whatever the first
// purchase price (the card's cost, Alis_Fiyat1 with Alis_Kdv1 and its mode)
// holds, under a profile that fixes neither price nor VAT; the line is saved
// so. A sale of the same card still takes its sale price level.
TEST_P(Satis_Islem, APurchaseLineTakesTheCardsLastPurchasePriceAndVat) {
  db->exec(
      L("UPDATE Fis_Turu SET Kdv_Ekle=' ', Kdv_Yansit=' ', Kdv_Oran_E='False', Kar_E='False', Uyg_Sat_Fiyat=' ' "
        "WHERE Fis_Adi='FATURALANDI'"));
  const struct {
    const char* kod;
    double fiyat1, kdv1;
    const char* durum1;
    double fiyat2;
    const char* kur2;
    double kdv2;
    const char* durum2;
    // The line: price, its currency, VAT rate, VAT mode; its VAT in TL
    // worked out by hand.
    double fiyat;
    const char* kur;
    double kdvO;
    const char* kdvDahil;
    double kdv;
  } cards[] = {
      // 25 TL without VAT at 10 %: 2,50 VAT.
      {"P1", 80, 1, "Dahil", 25, "TL", 10, "Dahil Değil", 25, "TL", 10, "Dahil Değil", 2.5},
      // 101 TL with VAT at 1 %: 100 and 1 VAT.
      {"P2", 50, 10, "Dahil Değil", 101, "TL", 1, "Dahil", 101, "TL", 1, "Dahil", 1},
      // 10 USD without VAT at 10 %, the invoice's dollar at 30: 30 TL VAT.
      {"P4", 200, 1, "Dahil", 10, "USD", 10, "Dahil Değil", 10, "USD", 10, "Dahil Değil", 30},
      // Only a cost and no purchase yet: no price, the card's last VAT rate.
      {"P3", 60, 10, "Dahil Değil", 0, "TL", 20, "Dahil Değil", 0, "TL", 20, "Dahil Değil", 0},
  };
  for (const auto& c : cards) {
    db->exec(L("INSERT INTO Stok (Mal_Kodu, Mal_Adi, Birim, Hizmet, Kalan_Mal, Satis_Fiyat1, Satis_Kur1, Kdv_Orani, "
               "Kdv_Durum, Alis_Fiyat1, Alis_Kur1, Alis_Kdv1, Alis_Kdv_Durum1, Alis_Fiyat2, Alis_Kur2, Alis_Kdv2, "
               "Alis_Kdv_Durum2, Onceki_Mal_Alis) VALUES (:k, :k, 'Adet', 'False', 0, 99, 'TL', 18, 'Dahil Değil', "
               ":f1, 'TL', :k1, :d1, :f2, :u2, :k2, :d2, 0)"),
             {{L("k"), L(c.kod)},
              {L("f1"), c.fiyat1},
              {L("k1"), c.kdv1},
              {L("d1"), L(c.durum1)},
              {L("f2"), c.fiyat2},
              {L("u2"), L(c.kur2)},
              {L("k2"), c.kdv2},
              {L("d2"), L(c.durum2)}});
    unit(L(c.kod), L("Adet"), 1);
  }
  const qint64 h = invoice(Islem_Faturali_Alis);
  db->exec(L("INSERT INTO Islem_Kur (Islem_No, Kisaltma, Kur) VALUES (:h, 'USD', 30)"), {{L("h"), h}});
  TFormSatis_Islem* w = open("MalAlFaturas1Click");
  ASSERT_NE(w, nullptr);
  ASSERT_EQ(w->belge->kayitNo(), h);
  Dataset& s = w->belge->TableSatis_Alt_Irs;
  for (const auto& c : cards) {
    SCOPED_TRACE(c.kod);
    // Ins with the stock search closed, the code typed into its cell.
    {
      dialogs::Script script;
      script.onDialog([](QDialog&) { return int(QDialog::Rejected); });
      showActive(w, w->DBGrid1->view());
      press(Qt::Key_Insert);
    }
    ASSERT_EQ(s.state(), DatasetState::Insert);
    toCell(w, w->DBGrid1, "Mal_Kodu");
    type(c.kod);
    press(Qt::Key_Return);
    EXPECT_EQ(textOf(s, L("Mal_Kodu")), L(c.kod));
    EXPECT_DOUBLE_EQ(numberOf(s, L("Fiyat")), c.fiyat);
    EXPECT_EQ(textOf(s, L("Fiyat_Kur")), L(c.kur));
    EXPECT_DOUBLE_EQ(numberOf(s, L("KDV_O")), c.kdvO);
    EXPECT_EQ(textOf(s, L("Kdv_Dahil")), L(c.kdvDahil));
    {
      dialogs::Script script;
      press(Qt::Key_F2);
      for (const dialogs::Shown& m : script.shown())
        ADD_FAILURE() << m.caption.toStdString() << ": " << m.text.toStdString();
    }
    ASSERT_FALSE(s.editing());
    const SqlParams p{{L("h"), h}, {L("k"), L(c.kod)}};
    const auto row = [&](const char* f) {
      return db->scalar(L("SELECT %1 FROM Satis_Alt WHERE Islem_No=:h AND Mal_Kodu=:k").arg(L(f)), p);
    };
    EXPECT_DOUBLE_EQ(row("Fiyat").toDouble(), c.fiyat);
    EXPECT_EQ(row("Fiyat_Kur").toString(), L(c.kur));
    EXPECT_DOUBLE_EQ(row("Kdv_O").toDouble(), c.kdvO);
    EXPECT_EQ(row("Kdv_Dahil").toString(), L(c.kdvDahil));
    EXPECT_NEAR(row("Kdv").toDouble(), c.kdv, 1e-9);
  }
  closeAll();

  // The sale of the card keeps its sale price level.
  invoice(Islem_Faturali_Toptan_Satis);
  TFormSatis_Islem* sale = open("ToptanSatFaturas1Click");
  ASSERT_NE(sale, nullptr);
  Dataset& t = sale->belge->TableSatis_Alt_Irs;
  {
    dialogs::Script script;
    script.onDialog([](QDialog&) { return int(QDialog::Rejected); });
    showActive(sale, sale->DBGrid1->view());
    press(Qt::Key_Insert);
  }
  ASSERT_EQ(t.state(), DatasetState::Insert);
  toCell(sale, sale->DBGrid1, "Mal_Kodu");
  type("P1");
  press(Qt::Key_Return);
  EXPECT_DOUBLE_EQ(numberOf(t, L("Fiyat")), 99);
  EXPECT_DOUBLE_EQ(numberOf(t, L("KDV_O")), 18);
  EXPECT_EQ(textOf(t, L("Kdv_Dahil")), L("Dahil Değil"));
  sale->ptal1Click();
}

// F5 by the focused control: the customer search on the customer's fields,
// the profile picker on the posting profile, the column picker in the grid
// (the stock search on the item code).
TEST_P(Satis_Islem, F5OpensThePickerOfTheFocusedControl) {
  const qint64 h = invoice(Islem_Faturali_Toptan_Satis);
  line(h, Islem_Faturali_Toptan_Satis);
  TFormSatis_Islem* w = open("ToptanSatFaturas1Click");
  ASSERT_NE(w, nullptr);
  const struct {
    const char* where;
    std::function<void()> focus;
    const char* opened;
  } cases[] = {
      {"Musteri_No", [w] { showActive(w, w->Musteri_No); }, "TFormMusAra"},
      {"Ad", [w] { showActive(w, w->Ad); }, "TFormMusAra"},
      {"Faturalandi", [w] { showActive(w, w->Faturalandi); }, "TFormFis_Tur_Ara"},
      {"the grid", [this, w] { toCell(w, w->DBGrid1, "Mal_Kodu"); }, "TFormCinsAra"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.where);
    c.focus();
    dialogs::Script script;
    script.answer(dialogs::Answer::Yes);  // a saved invoice's customer change is asked first
    QString opened;
    script.onDialog([&opened](QDialog& d) {
      opened = QString::fromLatin1(d.metaObject()->className());
      return int(QDialog::Rejected);
    });
    press(Qt::Key_F5);
    EXPECT_EQ(opened, L(c.opened));
    if (w->belge->TableSatis_Isl_Irs.editing()) w->ptal1Click();
    if (w->belge->TableSatis_Alt_Irs.editing()) w->ptal1Click();
  }
}

// "Vade &Zamanı": a changed count of days puts the header into edit with
// the due date that many days after the invoice's date.
TEST_P(Satis_Islem, TheTermInDaysSetsTheDueDate) {
  invoice(Islem_Faturali_Toptan_Satis);
  TFormSatis_Islem* w = open("ToptanSatFaturas1Click");
  ASSERT_NE(w, nullptr);
  showActive(w, w->SpinEdit1);
  w->SpinEdit1->selectAll();
  typeIntoFocus(L("30"));
  press(Qt::Key_Tab);
  Dataset& h = w->belge->TableSatis_Isl_Irs;
  EXPECT_TRUE(h.editing());
  EXPECT_EQ(valueOf(h, L("Kalan_Vade_Tar")).toDate(), QDate(2026, 12, 31));
  dialogs::Script script;
  press(Qt::Key_F2);
  for (const dialogs::Shown& m : script.shown())
    ADD_FAILURE() << m.caption.toStdString() << ": " << m.text.toStdString();
  EXPECT_FALSE(h.editing());
  EXPECT_EQ(db->scalar(L("SELECT Kalan_Vade_Tar FROM Satis_Islem")).toDate(), QDate(2026, 12, 31));
}

// "FTR KNT", shown by Ctrl+F12, posts every line of every invoice of the
// kind anew: the header's totals come from its lines again.
TEST_P(Satis_Islem, TheHiddenRepostButtonPostsEveryLineAgain) {
  TFormSatis_Islem* w = open("ToptanSatFaturas1Click");
  ASSERT_NE(w, nullptr);
  ASSERT_NO_FATAL_FAILURE(newInvoice(w));
  ASSERT_NO_FATAL_FAILURE(newLine(w, "3"));
  ASSERT_DOUBLE_EQ(stored("SELECT Toplam_Fiyat FROM Satis_Islem"), 30);
  db->exec(L("UPDATE Satis_Islem SET Toplam_Fiyat = 0"));
  press(Qt::Key_F12, Qt::ControlModifier);
  ASSERT_TRUE(w->SpeedButton10->isVisible());
  {
    dialogs::Script script;
    QTest::mouseClick(w->SpeedButton10, Qt::LeftButton);
  }
  EXPECT_DOUBLE_EQ(stored("SELECT Toplam_Fiyat FROM Satis_Islem"), 30);
  EXPECT_DOUBLE_EQ(stored("SELECT Kalan_Mal FROM Stok WHERE Mal_Kodu='K1'"), -3);
  EXPECT_FALSE(w->belge->TableSatis_Alt_Irs.editing());
}

// Enter moves on as Tab does: from the header's last field into the line
// grid. Space in a line's number cell types "000" after what was typed, and
// F2 saves it.
TEST_P(Satis_Islem, EnterLeadsIntoTheGridAndSpaceTypesThousands) {
  TFormSatis_Islem* w = open("ToptanSatFaturas1Click");
  ASSERT_NE(w, nullptr);
  ASSERT_NO_FATAL_FAILURE(newInvoice(w));
  ASSERT_NO_FATAL_FAILURE(newLine(w, "3"));
  showActive(w, w->Edit1);
  press(Qt::Key_Return);
  EXPECT_TRUE(w->DBGrid1->isAncestorOf(focused())) << (focused() ? focused()->objectName().toStdString() : "none");

  ASSERT_NO_FATAL_FAILURE(toCell(w, w->DBGrid1, "Miktar"));
  typeIntoFocus(L("5"));
  press(Qt::Key_Space);
  dialogs::Script script;
  press(Qt::Key_F2);
  for (const dialogs::Shown& m : script.shown())
    ADD_FAILURE() << m.caption.toStdString() << ": " << m.text.toStdString();
  EXPECT_FALSE(w->belge->TableSatis_Alt_Irs.editing());
  EXPECT_DOUBLE_EQ(stored("SELECT Miktar FROM Satis_Alt"), 5000);
}

// "İptal Et" cancels the shown invoice and stays pressed; the caption says
// so. A second press takes the cancel back.
TEST_P(Satis_Islem, CancellingShowsInTheCaptionAndTheCommand) {
  const qint64 h = invoice(Islem_Faturali_Toptan_Satis);
  TFormSatis_Islem* w = open("ToptanSatFaturas1Click");
  ASSERT_NE(w, nullptr);
  EXPECT_FALSE(w->ptallemi1->isChecked());
  for (const bool iptal : {true, false}) {
    SCOPED_TRACE(iptal);
    dialogs::Script script;
    w->ptallemi1->trigger();
    for (const dialogs::Shown& m : script.shown())
      ADD_FAILURE() << m.caption.toStdString() << ": " << m.text.toStdString();
    EXPECT_EQ(w->ptallemi1->isChecked(), iptal);
    EXPECT_EQ(w->windowTitle(), iptal ? L("Faturalı Toptan Satış {İptal}") : L("Faturalı Toptan Satış"));
    EXPECT_EQ(db->scalar(L("SELECT Kalan_Banka FROM Satis_Islem WHERE Kayit_No = :h"), {{L("h"), h}}).toString(),
              iptal ? L("True") : L("False"));
  }
}

// "Peşin (F9)" settles a saved invoice without payment rows in cash: the
// whole total becomes its down payment and nothing is left on the red
// display.
TEST_P(Satis_Islem, CashSettlesTheWholeInvoice) {
  TFormSatis_Islem* w = open("ToptanSatFaturas1Click");
  ASSERT_NE(w, nullptr);
  ASSERT_NO_FATAL_FAILURE(newInvoice(w));
  ASSERT_NO_FATAL_FAILURE(newLine(w, "3"));
  const double toplam = stored("SELECT Genel_Toplam FROM Satis_Islem");
  ASSERT_GT(toplam, 0);
  EXPECT_NE(w->Kalan_Bedel->text(), L("0,00"));
  dialogs::Script script;
  press(Qt::Key_F9);
  for (const dialogs::Shown& m : script.shown())
    ADD_FAILURE() << m.caption.toStdString() << ": " << m.text.toStdString();
  EXPECT_DOUBLE_EQ(stored("SELECT Pesinat FROM Satis_Islem"), toplam);
  EXPECT_EQ(w->Kalan_Bedel->text(), L("0,00"));
}

// "Yeni (F8)" on a quick cash sale takes the walk-in account and opens the
// first line at once (the header saved first), the focus on its item code.
TEST_P(Satis_Islem, AQuickCashSaleStartsWithItsFirstLine) {
  db->exec(L("UPDATE Sistem SET Express_Cari_Kod = 'M1'"));
  DataModule2->TableSistem.requery();
  TFormSatis_Islem* w = open("ExpressKasa1Click");
  ASSERT_NE(w, nullptr);
  showActive(w, w->Belge_No);
  press(Qt::Key_F8);
  // The line's start saved the header with the walk-in account.
  EXPECT_FALSE(w->belge->TableSatis_Isl_Irs.editing());
  EXPECT_EQ(textOf(w->belge->TableSatis_Isl_Irs, L("Cari_Kod")), L("M1"));
  EXPECT_EQ(count("SELECT COUNT(*) FROM Satis_Islem WHERE Cari_Kod = 'M1' AND Islem_Turu = 'Express Kasa'"), 1);
  EXPECT_EQ(w->belge->TableSatis_Alt_Irs.state(), DatasetState::Insert);
  EXPECT_EQ(focused(), w->DBGrid1->view());
  ASSERT_NE(w->DBGrid1->currentField(), nullptr);
  EXPECT_EQ(w->DBGrid1->currentField()->fieldName().toLower(), L("mal_kodu"));
  press(Qt::Key_Escape);
  press(Qt::Key_Escape);
}

// With Sistem.Uretim_Mod "True" a component line of a produced product
// (Per_Ozel_Kod) keeps its quantity and unit; moving to another line makes
// them editable again.
TEST_P(Satis_Islem, AProducedProductsLineKeepsItsQuantity) {
  db->exec(L("UPDATE Sistem SET Uretim_Mod = 'True'"));
  DataModule2->TableSistem.requery();
  const qint64 h = invoice(Islem_Faturali_Toptan_Satis);
  const qint64 parca = line(h, Islem_Faturali_Toptan_Satis);
  const qint64 serbest = line(h, Islem_Faturali_Toptan_Satis);
  db->exec(L("UPDATE Satis_Alt SET Per_Ozel_Kod = 'U1' WHERE Kayit_No = :k"), {{L("k"), parca}});
  TFormSatis_Islem* w = open("ToptanSatFaturas1Click");
  ASSERT_NE(w, nullptr);
  Dataset& s = w->belge->TableSatis_Alt_Irs;
  const auto miktarKilitli = [w] {
    for (const GridColumn& c : w->DBGrid1->columns())
      if (c.fieldName.compare(L("Miktar"), Qt::CaseInsensitive) == 0) return c.readOnly;
    return false;
  };
  for (const auto& [satir, kilitli] : {std::pair{parca, true}, {serbest, false}, {parca, true}}) {
    SCOPED_TRACE(satir);
    ASSERT_TRUE(s.locate(L("Kayit_No"), satir));
    EXPECT_EQ(miktarKilitli(), kilitli);
  }
}

// "Yeni (F8)" after a quick cash sale left open settles that sale in cash,
// the one on screen, not the first of the kind, then starts the next.
TEST_P(Satis_Islem, ANewQuickSaleSettlesTheOneOnScreen) {
  db->exec(L("UPDATE Sistem SET Express_Cari_Kod = 'M1'"));
  DataModule2->TableSistem.requery();
  const qint64 ilk = invoice(Islem_Express_Kasa, QDate(2026, 11, 1));
  const qint64 ekranda = invoice(Islem_Express_Kasa, QDate(2026, 11, 2));
  db->exec(
      L("UPDATE Satis_Islem SET Genel_Toplam = 100, Kalan_Miktar = 100, Kalan_Kur = 'TL', Pesinat = 0, "
        "Pesinat_Kur = 'TL', Pesin_Ode_Cesit = 'Nakit'"));
  for (const qint64 h : {ilk, ekranda}) line(h, Islem_Express_Kasa);
  db->exec(
      L("UPDATE Satis_Alt SET Fiyat = 100, Fiyat_Kur = 'TL', Tutar = 100, TLTutar = 100, Kalan = 100, "
        "G_Tutar = 100, Kdv_Dahil = 'Dahil Değil', KDV_O = 0, Indirim_Turu = '%', Masraf_Turu = '%'"));
  mainWindow();
  Evrak_Ac(Islem_Express_Kasa, ekranda, 0);
  TFormSatis_Islem* w = FormSatis_Islem;
  ASSERT_NE(w, nullptr);
  ASSERT_EQ(w->belge->kayitNo(), ekranda);
  showActive(w, w->Belge_No);
  dialogs::Script script;
  press(Qt::Key_F8);
  for (const dialogs::Shown& m : script.shown())
    ADD_FAILURE() << m.caption.toStdString() << ": " << m.text.toStdString();
  EXPECT_EQ(count("SELECT COUNT(*) FROM Satis_Islem"), 3);
  // The settled sale's lines are marked net cash.
  const auto pesin = [this](qint64 h) {
    return db->scalar(L("SELECT Pesin FROM Satis_Alt WHERE Islem_No = :h"), {{L("h"), h}}).toString();
  };
  EXPECT_EQ(pesin(ekranda), L("Net Peşin"));
  EXPECT_NE(pesin(ilk), L("Net Peşin"));
  press(Qt::Key_Escape);
  press(Qt::Key_Escape);
}

// The record on screen decides its commands: an invoice made from delivery
// notes keeps its customer (a new one takes any), a cancelled one shows
// "İptal Et" down and offers no payment table, F3 included.
TEST_P(Satis_Islem, TheRecordOnScreenDecidesItsCommands) {
  const qint64 notlu = invoice(Islem_Faturali_Toptan_Satis, QDate(2026, 12, 1));
  db->exec(L("UPDATE Satis_Islem SET Fis_Turu = 'Fatura', Irsaliye = 'FATURALANDI' WHERE Kayit_No = :h"),
           {{L("h"), notlu}});
  const qint64 iptal = invoice(Islem_Faturali_Toptan_Satis, QDate(2026, 12, 2));
  db->exec(L("UPDATE Satis_Islem SET Kalan_Banka = 'True' WHERE Kayit_No = :h"), {{L("h"), iptal}});
  const qint64 duz = invoice(Islem_Faturali_Toptan_Satis, QDate(2026, 12, 3));
  TFormSatis_Islem* w = open("ToptanSatFaturas1Click");
  ASSERT_NE(w, nullptr);
  Dataset& h = w->belge->TableSatis_Isl_Irs;
  const struct {
    qint64 kayit;
    bool musteri, iptal;
  } cases[] = {{notlu, false, false}, {iptal, true, true}, {duz, true, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.kayit);
    w->Kayit_Goster(c.kayit);
    ASSERT_EQ(w->belge->kayitNo(), c.kayit);
    EXPECT_EQ(w->SpeedButton1->isEnabled(), c.musteri);
    EXPECT_EQ(w->ptallemi1->isChecked(), c.iptal);
    EXPECT_EQ(w->KapalFatura1->isEnabled(), !c.iptal);
    EXPECT_EQ(w->KapalFaturakart1->isEnabled(), !c.iptal);
    showActive(w, w->Belge_No);
    dialogs::Script script;
    press(Qt::Key_F3);
    EXPECT_EQ(w->OdemeTablosu->isVisible(), !c.iptal);
    if (w->OdemeTablosu->isVisible()) press(Qt::Key_F3);
    EXPECT_TRUE(script.shown().isEmpty());
  }
  w->Kayit_Goster(notlu);
  yeni(w);
  EXPECT_TRUE(w->SpeedButton1->isEnabled()) << "a new invoice takes any customer";
  showActive(w, w->Belge_No);
  press(Qt::Key_Escape);
  EXPECT_FALSE(h.editing());
}

// The address panel's button takes the customer card's own address into a
// saved header ("Fatura Adresini Al"); "Seri Numarasını Göster" writes its
// switch, and a service invoice does not offer it.
TEST_P(Satis_Islem, TheAddressButtonAndTheSerialSwitch) {
  db->exec(L("UPDATE Musteri SET Adres1 = 'Çarşı Cad. 5', Il = 'İzmir' WHERE Musteri_No = 'M1'"));
  const qint64 h = invoice(Islem_Faturali_Toptan_Satis);
  TFormSatis_Islem* w = open("ToptanSatFaturas1Click");
  ASSERT_NE(w, nullptr);
  showActive(w, w->Edit1);
  press(Qt::Key_F5);
  ASSERT_TRUE(w->Panel4->isVisible());
  {
    dialogs::Script script;
    script.onDialog([](QDialog& d) {
      EXPECT_EQ(d.objectName(), L("FormAdres_Ara"));
      d.done(4);
      return d.result();
    });
    w->SpeedButton9->click();
    EXPECT_TRUE(script.unused().isEmpty());
  }
  EXPECT_EQ(db->scalar(L("SELECT Adres1 FROM Satis_Islem WHERE Kayit_No = :h"), {{L("h"), h}}).toString(),
            L("Çarşı Cad. 5"));
  EXPECT_EQ(db->scalar(L("SELECT Il FROM Satis_Islem WHERE Kayit_No = :h"), {{L("h"), h}}).toString(), L("İzmir"));
  EXPECT_FALSE(w->belge->TableSatis_Isl_Irs.editing());
  // A picture of the main window when BALMO_SCREENSHOTS names a folder.
  if (const QByteArray dir = qgetenv("BALMO_SCREENSHOTS"); !dir.isEmpty())
    frame->grab().save(QString::fromLocal8Bit(dir) + L("/Satis_Islem.png"));

  ASSERT_TRUE(w->SeriNumarasiniGoster1->isVisible());
  EXPECT_FALSE(w->SeriNumarasiniGoster1->isChecked());
  w->SeriNumarasiniGoster1->trigger();
  EXPECT_EQ(db->scalar(L("SELECT Seri_No_Goster FROM Satis_Islem WHERE Kayit_No = :h"), {{L("h"), h}}).toString(),
            L("True"));
  EXPECT_TRUE(w->SeriNumarasiniGoster1->isChecked());
  w->ALINANHZMETFATURASI1Click();
  EXPECT_FALSE(w->SeriNumarasiniGoster1->isVisible());
}

// "Yeni (F8)" on an invoice with lines and payment rows: the new header
// shows no line, no payment row and no rest; the invoice left keeps them.
TEST_P(Satis_Islem, ANewHeaderShowsNoLineOfTheOneBefore) {
  const qint64 h = invoice(Islem_Faturali_Toptan_Satis);
  line(h, Islem_Faturali_Toptan_Satis);
  line(h, Islem_Faturali_Toptan_Satis);
  db->exec(L("UPDATE Satis_Islem SET Genel_Toplam = 100, Kalan_Miktar = 100, Kalan_Kur = 'TL' WHERE Kayit_No = :h"),
           {{L("h"), h}});
  db->exec(L("INSERT INTO Kapali_Fatura (Islem_No, Islem_Turu, Tutar, Doviz, TLTutar, Vade) "
             "VALUES (:h, 'Nakit', 40, 'TL', 40, :d)"),
           {{L("h"), h}, {L("d"), QDateTime(QDate(2026, 12, 1), QTime())}});
  TFormSatis_Islem* w = open("ToptanSatFaturas1Click");
  ASSERT_NE(w, nullptr);
  press(Qt::Key_F3);
  ASSERT_EQ(w->DBGrid1->model()->rowCount(), 2);
  ASSERT_EQ(w->OdemeTablosu->model()->rowCount(), 1);
  ASSERT_EQ(w->Kalan_Bedel->text(), L("60,00"));
  yeni(w);
  ASSERT_EQ(w->belge->TableSatis_Isl_Irs.state(), DatasetState::Insert);
  EXPECT_EQ(w->DBGrid1->model()->rowCount(), 0);
  EXPECT_EQ(w->belge->TableSatis_Alt_Irs.recordCount(), 0);
  EXPECT_EQ(w->OdemeTablosu->model()->rowCount(), 0);
  EXPECT_EQ(w->Kalan_Bedel->text(), L("0,00"));
  // Given up, the invoice on screen is the one before, with its lines.
  showActive(w, w->Belge_No);
  press(Qt::Key_Escape);
  EXPECT_EQ(w->belge->kayitNo(), h);
  EXPECT_EQ(w->DBGrid1->model()->rowCount(), 2);
  EXPECT_EQ(w->OdemeTablosu->model()->rowCount(), 1);
  EXPECT_EQ(w->Kalan_Bedel->text(), L("60,00"));
}

// A new invoice whose number is taken is refused; the window stays usable:
// no line of the invoice before can be typed under it, and once the number
// is changed F2 saves the invoice with it.
TEST_P(Satis_Islem, ARefusedNumberLeavesTheNewInvoiceToBeSaved) {
  // The company's own numbers are unique under its title.
  const QScopedValueRollback<QString> unvan(Firma_Unvani, L("DENEME A.Ş."));
  db->exec(L("UPDATE Sistem SET Tek_Fatura_Numarasi = 'True'"));
  DataModule2->TableSistem.requery();
  TFormSatis_Islem* w = open("ToptanSatFaturas1Click");
  ASSERT_NE(w, nullptr);
  Dataset& hd = w->belge->TableSatis_Isl_Irs;
  // The first invoice, numbered 888, with a line.
  yeni(w);
  for (const auto& [f, v] : SqlParams{{L("Musteri_No"), L("M1")}, {L("Ad"), L("Ali")}, {L("Cari_Kod"), L("M1")}})
    hd.field(f).setValue(v);
  retype(w->Fatura_No, L("888"));
  {
    dialogs::Script script;
    press(Qt::Key_F2);
    ASSERT_TRUE(script.shown().isEmpty()) << script.shown().at(0).text.toStdString();
  }
  const qint64 h = w->belge->kayitNo();
  ASSERT_NO_FATAL_FAILURE(newLine(w, "1"));
  ASSERT_EQ(count("SELECT COUNT(*) FROM Satis_Alt"), 1);
  showActive(w, w->Belge_No);
  yeni(w);
  ASSERT_EQ(hd.state(), DatasetState::Insert);
  for (const auto& [f, v] : SqlParams{{L("Musteri_No"), L("M1")}, {L("Ad"), L("Ali")}, {L("Cari_Kod"), L("M1")}})
    hd.field(f).setValue(v);
  retype(w->Fatura_No, L("888"));
  {
    dialogs::Script script;
    press(Qt::Key_F2);
    ASSERT_EQ(script.shown().size(), 1);
    EXPECT_EQ(script.shown().at(0).caption, L("Fatura Numarası"));
  }
  EXPECT_EQ(hd.state(), DatasetState::Insert);
  EXPECT_EQ(w->DBGrid1->model()->rowCount(), 0);
  // Into the grid: the header is saved first, and refused again. Typing
  // there reaches no line of the other invoice.
  {
    dialogs::Script script;
    script.onDialog([](QDialog&) { return int(QDialog::Rejected); });
    showActive(w, w->DBGrid1->view());
    w->DBGrid1->setCurrentColumn(L("Miktar"));
    typeIntoFocus(L("5"));
    press(Qt::Key_Return);
    ASSERT_FALSE(script.shown().isEmpty());
    EXPECT_EQ(script.shown().at(0).caption, L("Fatura Numarası"));
  }
  EXPECT_DOUBLE_EQ(db->scalar(L("SELECT Miktar FROM Satis_Alt WHERE Islem_No = :h"), {{L("h"), h}}).toDouble(), 1);
  retype(w->Fatura_No, L("889"));
  {
    dialogs::Script script;
    script.onDialog([](QDialog&) { return int(QDialog::Rejected); });
    press(Qt::Key_F2);
    for (const dialogs::Shown& m : script.shown())
      ADD_FAILURE() << m.caption.toStdString() << ": " << m.text.toStdString();
  }
  EXPECT_FALSE(hd.editing());
  EXPECT_EQ(count("SELECT COUNT(*) FROM Satis_Islem WHERE Fatura_No = 889"), 1);
  EXPECT_EQ(count("SELECT COUNT(*) FROM Satis_Alt"), 1);
}

// Amounts read in the company's price format: 10 × 12,50 with 20 % VAT in
// the price gives a net total of 104,1666…, shown "104,17" in "Toplam
// Fiyat" and in the line's cells, also after the kind's list reopened the
// header; the quantity in the quantity format.
TEST_P(Satis_Islem, AmountsShowInTheCompanysFormats) {
  const QScopedValueRollback<QString> miktar(Miktar_Formati, L("#,##0.##"));
  db->exec(L("UPDATE Stok SET Satis_Fiyat1 = 12.5, Kdv_Orani = 20, Kdv_Durum = 'Dahil' WHERE Mal_Kodu = 'K1'"));
  TFormSatis_Islem* w = open("ToptanSatFaturas1Click");
  ASSERT_NE(w, nullptr);
  ASSERT_NO_FATAL_FAILURE(newInvoice(w));
  ASSERT_NO_FATAL_FAILURE(newLine(w, "10"));
  ASSERT_NEAR(numberOf(w->belge->TableSatis_Isl_Irs, L("Toplam_Fiyat")), 104.1667, 1e-3);
  const auto cell = [w](const char* field) -> QString {
    const QVector<GridColumn> cols = w->DBGrid1->columns();
    for (int c = 0; c < cols.size(); ++c)
      if (cols.at(c).fieldName.compare(L(field), Qt::CaseInsensitive) == 0)
        return w->DBGrid1->model()->index(0, c).data().toString();
    return L("(no column ") + L(field) + L(")");
  };
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    EXPECT_EQ(w->Toplam_Fiyat->text(), L("104,17"));
    EXPECT_EQ(w->Genel_Toplam->text(), L("125,00"));
    EXPECT_EQ(cell("Tutar"), L("104,17"));
    EXPECT_EQ(cell("Fiyat"), L("12,50"));  // the price with its VAT
    EXPECT_EQ(cell("Miktar"), L("10"));
    // The kind's list opened again (the kind command on the open window).
    w->TOPTANSATIFATURASI1Click();
    w->belge->TableSatis_Isl_Irs.last();
  }
}

// A saved invoice with fractional amounts opened from the menu reads in the
// company's formats at once, before any edit redraws a box: 3,5 × 280,952381
// gives 983,333333 net (983,33), 20 % VAT 196,666667 (196,67), 1.180 in all
// (1.180,00); a cash payment of 10,555 reads 10,56.
TEST_P(Satis_Islem, AnInvoiceOpenedFromTheMenuShowsItsAmountsFormattedAtOnce) {
  const QScopedValueRollback<QString> fiyat(Fiyat_Formati, L("#,##0.00"));
  const QScopedValueRollback<QString> miktar(Miktar_Formati, L("#,##0.##"));
  const qint64 h = invoice(Islem_Faturali_Toptan_Satis);
  db->exec(L("UPDATE Satis_Islem SET Toplam_Fiyat = 983.333333333333, Kdv_Matrah = 983.333333333333, "
             "Kdv = 196.666666666667, Genel_Toplam = 1180, Toplam_Ind = 0, Pesinat = 0 WHERE Kayit_No = :h"),
           {{L("h"), h}});
  const qint64 l = line(h, Islem_Faturali_Toptan_Satis);
  db->exec(L("UPDATE Satis_Alt SET Miktar = 3.5, Fiyat = 280.952380952381, Tutar = 983.333333333333, "
             "Kdv_Hes = 196.666666666667 WHERE Kayit_No = :l"),
           {{L("l"), l}});
  db->exec(L("INSERT INTO Kapali_Fatura (Islem_No, Islem_Turu, Tutar, Doviz, TLTutar, Islem_Tipi) "
             "VALUES (:h, :t, 10.555, 'TL', 10.555, '')"),
           {{L("h"), h}, {L("t"), Tur_Nakit}});
  TFormSatis_Islem* w = open("ToptanSatFaturas1Click");
  ASSERT_NE(w, nullptr);
  ASSERT_EQ(numberOf(w->belge->TableSatis_Isl_Irs, L("Kayit_No")), double(h));
  EXPECT_EQ(w->Toplam_Fiyat->text(), L("983,33"));
  EXPECT_EQ(w->Kdv_Matrah->text(), L("983,33"));
  EXPECT_EQ(w->Kdv->text(), L("196,67"));
  EXPECT_EQ(w->Genel_Toplam->text(), L("1.180,00"));
  EXPECT_EQ(w->Toplam_Ind->text(), L("0,00"));
  const auto cell = [](DataGrid* g, const char* field) -> QString {
    const int c = g->columnOf(L(field));
    return c < 0 ? L("(no column ") + L(field) + L(")") : g->model()->index(0, c).data().toString();
  };
  EXPECT_EQ(cell(w->DBGrid1, "Miktar"), L("3,5"));
  EXPECT_EQ(cell(w->DBGrid1, "Fiyat"), L("280,95"));
  EXPECT_EQ(cell(w->DBGrid1, "Tutar"), L("983,33"));
  EXPECT_EQ(cell(w->OdemeTablosu, "Tutar"), L("10,56"));
  if (const QByteArray dir = qgetenv("BALMO_SCREENSHOTS"); !dir.isEmpty()) {
    frame->resize(1280, 800);
    QApplication::processEvents();
    frame->grab().save(QString::fromLocal8Bit(dir) + L("/fatura_menuden.png"));
  }
}

// A text box keeps its own Ctrl+A; the window's Ctrl+A ("Kur Bilgisi")
// answers where the focus is elsewhere, the line grid included.
TEST_P(Satis_Islem, ATextBoxKeepsItsOwnKeys) {
  invoice(Islem_Faturali_Toptan_Satis);
  TFormSatis_Islem* w = open("ToptanSatFaturas1Click");
  ASSERT_NE(w, nullptr);
  retype(w->Pesinat, L("25"));
  w->Pesinat->setCursorPosition(0);
  {
    dialogs::Script script;
    script.onDialog([](QDialog&) { return int(QDialog::Rejected); });
    press(Qt::Key_A, Qt::ControlModifier);
    EXPECT_TRUE(script.shown().isEmpty());
  }
  EXPECT_EQ(focused(), w->Pesinat);
  EXPECT_EQ(w->Pesinat->selectedText(), L("25"));
  press(Qt::Key_Escape);
  showActive(w, w->DBGrid1->view());
  QString opened;
  {
    dialogs::Script script;
    script.onDialog([&opened](QDialog& d) {
      opened = d.objectName();
      return int(QDialog::Rejected);
    });
    press(Qt::Key_A, Qt::ControlModifier);
  }
  EXPECT_EQ(opened, L("Formislem_Kuru"));
}

// Every command of the bar shows at the window's own width: none is
// behind the bar's extension button.
TEST_P(Satis_Islem, TheBarShowsEveryCommand) {
  TFormSatis_Islem* w = open("ToptanSatFaturas1Click");
  ASSERT_NE(w, nullptr);
  QApplication::processEvents();
  int shown = 0;
  for (const char* row : {"dxBarManager1Bar1", "dxBarManager1Bar2"}) {
    auto* bar = w->findChild<QToolBar*>(L(row));
    ASSERT_NE(bar, nullptr) << row;
    for (QAction* a : bar->actions()) {
      QWidget* b = bar->widgetForAction(a);
      if (!b || !a->isVisible()) continue;  // a command the kind hides
      EXPECT_TRUE(b->isVisible()) << a->text().toStdString() << " in " << bar->width() << " of " << w->width();
      ++shown;
    }
  }
  EXPECT_GE(shown, 12);
  screenshot(w, L("fatura_komutlari"));
}

// Ctrl+Delete in the lines runs the line delete with its question; an
// invoice with payment rows swallows it. A delete the rules refuse shows
// the line again, and after "Peşin (F9)" the notice names the down
// payment that stops it.
TEST_P(Satis_Islem, CtrlDeleteInTheLinesDeletesTheLineOrIsSwallowed) {
  TFormSatis_Islem* w = open("ToptanSatFaturas1Click");
  ASSERT_NE(w, nullptr);
  ASSERT_NO_FATAL_FAILURE(newInvoice(w));
  ASSERT_NO_FATAL_FAILURE(newLine(w, "2"));
  ASSERT_NO_FATAL_FAILURE(newLine(w, "3"));
  Dataset& s = w->belge->TableSatis_Alt_Irs;
  ASSERT_EQ(count("SELECT COUNT(*) FROM Satis_Alt"), 2);
  showActive(w, w->DBGrid1->view());
  {
    dialogs::Script script;
    script.answer(dialogs::Answer::Yes);
    press(Qt::Key_Delete, Qt::ControlModifier);
    ASSERT_EQ(script.shown().size(), 1);
    EXPECT_EQ(script.shown().at(0).caption, L("Kayıt Sil"));
  }
  EXPECT_EQ(count("SELECT COUNT(*) FROM Satis_Alt"), 1);
  EXPECT_EQ(w->DBGrid1->model()->rowCount(), 1);

  // The whole invoice paid down: the delete would leave the down payment
  // above the total.
  NoticeRecorder notes;
  showActive(w, w->DBGrid1->view());
  press(Qt::Key_F9);
  ASSERT_GT(numberOf(w->belge->TableSatis_Isl_Irs, L("Pesinat")), 0);
  showActive(w, w->DBGrid1->view());
  {
    dialogs::Script script;
    script.answer(dialogs::Answer::Yes);
    press(Qt::Key_F10);
  }
  EXPECT_EQ(count("SELECT COUNT(*) FROM Satis_Alt"), 1);
  EXPECT_EQ(w->DBGrid1->model()->rowCount(), 1);
  EXPECT_EQ(s.recordCount(), 1);
  ASSERT_FALSE(notes.notices.isEmpty());
  EXPECT_TRUE(notes.notices.last().contains(L("Peşinatı"))) << notes.notices.last().toStdString();
  const QString pesinat =
      displayformat::formatNumber(L("#,##0.00"), numberOf(w->belge->TableSatis_Isl_Irs, L("Pesinat")));
  EXPECT_TRUE(notes.notices.last().contains(pesinat)) << notes.notices.last().toStdString();

  // With a payment row Ctrl+Delete does nothing.
  db->exec(L("INSERT INTO Kapali_Fatura (Islem_No, Islem_Turu, Tutar, Doviz, TLTutar, Vade) "
             "VALUES (:h, 'Nakit', 1, 'TL', 1, :d)"),
           {{L("h"), w->belge->kayitNo()}, {L("d"), QDateTime(QDate(2026, 12, 1), QTime())}});
  showActive(w, w->DBGrid1->view());
  {
    dialogs::Script script;
    script.answer(dialogs::Answer::Yes);
    press(Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_TRUE(script.shown().isEmpty());
  }
  EXPECT_EQ(count("SELECT COUNT(*) FROM Satis_Alt"), 1);
}

// A cancelled invoice opened from the menu keeps "{İptal}" in the caption.
TEST_P(Satis_Islem, ACancelledInvoiceOpenedFromTheMenuSaysSo) {
  const qint64 h = invoice(Islem_Faturali_Toptan_Satis);
  db->exec(L("UPDATE Satis_Islem SET Kalan_Banka = 'True' WHERE Kayit_No = :h"), {{L("h"), h}});
  TFormSatis_Islem* w = open("ToptanSatFaturas1Click");
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->windowTitle(), L("Faturalı Toptan Satış {İptal}"));
}

// A save the down payment refuses ("Eksi Değer") leaves the totals on
// screen as they are stored. With the company's line totals off the lines
// leave the header's totals alone, and an invoice's save sums them: the
// sums of the refused save are not left showing.
TEST_P(Satis_Islem, ARefusedDownPaymentLeavesTheTotalsAsStored) {
  db->exec(L("UPDATE Sistem SET Alt_Toplam_Hesapma = 'True'"));
  DataModule2->TableSistem.requery();
  TFormSatis_Islem* w = open("ToptanSatFaturas1Click");
  ASSERT_NE(w, nullptr);
  ASSERT_NO_FATAL_FAILURE(newInvoice(w));
  ASSERT_NO_FATAL_FAILURE(newLine(w, "3"));
  Dataset& h = w->belge->TableSatis_Isl_Irs;
  const qint64 no = w->belge->kayitNo();
  const auto stored = [this, no](const char* f) {
    return db->scalar(L("SELECT ") + L(f) + L(" FROM Satis_Islem WHERE Kayit_No = :h"), {{L("h"), no}}).toDouble();
  };
  const double onceki = stored("Toplam_Fiyat");
  ASSERT_NE(onceki, 30);  // the line left the header's totals alone
  retype(w->Pesinat, L("100"));
  NoticeRecorder notes;
  {
    dialogs::Script script;
    press(Qt::Key_F2);
  }
  ASSERT_FALSE(notes.notices.isEmpty());
  EXPECT_TRUE(notes.notices.last().startsWith(L("Eksi Değer"))) << notes.notices.last().toStdString();
  EXPECT_TRUE(h.editing());
  for (const char* f : {"Toplam_Fiyat", "Kdv_Matrah", "Genel_Toplam"}) {
    EXPECT_DOUBLE_EQ(numberOf(h, L(f)), stored(f)) << f;
    auto* e = w->findChild<QLineEdit*>(L(f));
    ASSERT_NE(e, nullptr) << f;
    EXPECT_EQ(e->text(), displayformat::formatNumber(L("#,##0.00"), stored(f))) << f;
  }
  // Corrected, the save sums the lines.
  retype(w->Pesinat, L("10"));
  {
    dialogs::Script script;
    press(Qt::Key_F2);
  }
  EXPECT_FALSE(h.editing());
  EXPECT_DOUBLE_EQ(stored("Toplam_Fiyat"), 30);
  EXPECT_EQ(w->Toplam_Fiyat->text(), L("30,00"));
}

// Letters in "Fatura No" are refused in words, the focus kept; a currency
// defined while the window is open is offered once it is active again.
TEST_P(Satis_Islem, TheNumberTakesDigitsAndTheListsTakeNewCurrencies) {
  TFormSatis_Islem* w = open("ToptanSatFaturas1Click");
  ASSERT_NE(w, nullptr);
  yeni(w);
  {
    dialogs::Script script;
    retype(w->Fatura_No, L("abc"));
    press(Qt::Key_Tab);
    ASSERT_EQ(script.shown().size(), 1);
    EXPECT_EQ(script.shown().at(0).text, L("'abc' Geçerli Bir Sayı Değil...!"));
  }
  EXPECT_EQ(focused(), w->Fatura_No);
  press(Qt::Key_Escape);
  EXPECT_EQ(w->Kalan_Kur->findText(L("GBP")), -1);
  db->exec(L("INSERT INTO Para (Kisaltma, Kur) VALUES ('GBP', 40)"));
  showActive(w, w->Kalan_Kur);
  EXPECT_GE(w->Kalan_Kur->findText(L("GBP")), 0);
  EXPECT_GE(w->Gen_Ind_Kur->findText(L("GBP")), 0);
}

// Payment rows by keys on a 1180 sale: F3, Ins, "Nakit", Enter to the
// amount, 300, Enter to the end of the row: the cash row, its account rows
// "Z" and "N" and a rest row of 880 are stored. F5 on the kind picks from
// the eight kinds; F10 deletes a row after the question; "Ödeme Tablosunu
// İptal Et" (Alt+T) leaves none. The grid's columns carry their captions.
TEST_P(Satis_Islem, PaymentRowsAreTypedByKeys) {
  db->exec(L("UPDATE Fis_Turu SET Cari_Entegre = 'True' WHERE Fis_Adi = 'FATURALANDI'"));
  TFormSatis_Islem* w = open("ToptanSatFaturas1Click");
  ASSERT_NE(w, nullptr);
  ASSERT_NO_FATAL_FAILURE(newInvoice(w));
  ASSERT_NO_FATAL_FAILURE(newLine(w, "118"));
  const qint64 h = w->belge->kayitNo();
  ASSERT_DOUBLE_EQ(stored("SELECT Kalan_Miktar FROM Satis_Islem ORDER BY Kayit_No DESC LIMIT 1"), 1180);
  QStringList captions;
  for (const GridColumn& c : w->OdemeTablosu->columns()) captions << c.caption;
  EXPECT_EQ(captions, (QStringList{L("İşlem Türü"), L("Vade"), L("Tutar"), L("Döviz"), L("TL Tutar"), L("Açıklama"),
                                   L("Evrak No"), L("Muhasebe Kodu"), L("Karşı Muh. Kodu")}));
  showActive(w, w->Belge_No);
  press(Qt::Key_F3);
  ASSERT_TRUE(w->OdemeTablosu->isVisible());
  ASSERT_TRUE(w->OdemeTablosu->isAncestorOf(focused()));
  Dataset& k = w->fatura->TableKapali_Fatura;
  {
    dialogs::Script script;
    press(Qt::Key_Insert);
    EXPECT_TRUE(script.shown().isEmpty());
  }
  ASSERT_EQ(k.state(), DatasetState::Insert);
  EXPECT_EQ(count("SELECT COUNT(*) FROM Satis_Alt"), 1);  // no invoice line added
  typeRow("Nakit", "300");
  {
    dialogs::Script script;
    for (int i = 0; i < 4 && k.editing(); ++i) press(Qt::Key_Return);
    for (const dialogs::Shown& m : script.shown())
      ADD_FAILURE() << m.caption.toStdString() << ": " << m.text.toStdString();
  }
  EXPECT_FALSE(k.editing());
  const auto rows = [this, h] {
    return db->scalar(L("SELECT COUNT(*) FROM Kapali_Fatura WHERE Islem_No = :h"), {{L("h"), h}}).toInt();
  };
  // A column of the invoice's payment row that the condition picks.
  const auto odeme = [this, h](const char* column, const char* condition) {
    return db->scalar(L("SELECT %1 FROM Kapali_Fatura WHERE Islem_No = :h AND %2").arg(L(column), L(condition)),
                      {{L("h"), h}});
  };
  EXPECT_EQ(rows(), 2);
  EXPECT_DOUBLE_EQ(odeme("TLTutar", "Islem_Turu = 'Nakit'").toDouble(), 300);
  EXPECT_DOUBLE_EQ(odeme("Tutar", "Islem_Tipi = '*'").toDouble(), 880);
  const QString nakit =
      db->scalar(L("SELECT Kayit_No FROM Kapali_Fatura WHERE Islem_No = :h AND Islem_Turu = 'Nakit'"), {{L("h"), h}})
          .toString();
  for (const QString& key : QStringList{L("Z") + nakit, L("N") + nakit})
    EXPECT_EQ(db->scalar(L("SELECT COUNT(*) FROM Cari WHERE Cari_Kodu_A = :k"), {{L("k"), key}}).toInt(), 1)
        << key.toStdString();
  EXPECT_EQ(w->Kalan_Bedel->text(), L("880,00"));

  // "Peşin (F9)" on the cash row settles the rest into it, and the focus
  // leaves the grid for "Kaydet (F2)", or "Kapat" with nothing to save.
  showActive(w, w->OdemeTablosu->view());
  ASSERT_TRUE(k.locate(L("Islem_Turu"), L("Nakit")));
  {
    dialogs::Script script;
    press(Qt::Key_F9);
    for (const dialogs::Shown& m : script.shown())
      ADD_FAILURE() << m.caption.toStdString() << ": " << m.text.toStdString();
  }
  EXPECT_DOUBLE_EQ(odeme("Tutar", "Islem_Turu = 'Nakit'").toDouble(), 1180);
  EXPECT_DOUBLE_EQ(odeme("Tutar", "Islem_Tipi = '*'").toDouble(), 0);
  EXPECT_EQ(focused(), w->BitBtnKaydet->isEnabled() ? w->BitBtnKaydet : w->BitBtn6);

  // F5 on the kind of a new row: the eight kinds.
  showActive(w, w->OdemeTablosu->view());
  press(Qt::Key_Insert);
  ASSERT_EQ(k.state(), DatasetState::Insert);
  QStringList offered;
  {
    dialogs::Script script;
    script.onDialog([&offered](QDialog& d) {
      if (auto* p = dynamic_cast<StringGridPicker*>(&d))
        for (int r = 0; r < 8; ++r) offered << p->rowTexts(r).value(0);
      d.setProperty("choice", L("Açık Hesap"));
      return int(QDialog::Accepted);
    });
    press(Qt::Key_F5);
  }
  EXPECT_EQ(offered, (QStringList{L("Nakit"), L("Açık Hesap"), L("Visa"), L("Mail Order"), L("Çek Alınması"),
                                  L("Senet Alınması"), L("Çek Verilmesi"), L("Senet Verilmesi")}));
  EXPECT_EQ(textOf(k, L("Islem_Turu")), L("Açık Hesap"));
  press(Qt::Key_Escape);
  if (k.editing()) k.cancel();

  // F10 on the cash row asks and deletes it; its account rows go with it.
  showActive(w, w->OdemeTablosu->view());
  ASSERT_TRUE(k.locate(L("Islem_Turu"), L("Nakit")));
  {
    dialogs::Script script;
    script.answer(dialogs::Answer::Yes);
    press(Qt::Key_F10);
    ASSERT_EQ(script.shown().size(), 1);
    EXPECT_EQ(script.shown().at(0).caption, L("Kayıt Sil"));
  }
  EXPECT_EQ(
      db->scalar(L("SELECT COUNT(*) FROM Kapali_Fatura WHERE Islem_No = :h AND Islem_Turu = 'Nakit'"), {{L("h"), h}})
          .toInt(),
      0);
  const QString nakitSatiri = L("N") + nakit;
  EXPECT_EQ(db->scalar(L("SELECT COUNT(*) FROM Cari WHERE Cari_Kodu_A = :k"), {{L("k"), nakitSatiri}}).toInt(), 0);

  // A card row: the kind typed, the amount, F5 in the row opens the
  // channel chooser; the channel's bank, account and commissions come with
  // it, and the row posts to the bank's account.
  registerPaymentsWindows();
  db->exec(
      L("INSERT INTO Banka_Hesap_Durum (Islem_Adi, Hesap_Kodu, Banka, Sube, Doviz, Mail_Order, Visa_Oran, "
        "Mus_Visa_Oran, Taksit_Sayisi) VALUES ('POS 1', 'TR-1', 'ZİRAAT', 'MERKEZ', 'TL', 'False', 2, 0, 0)"));
  showActive(w, w->OdemeTablosu->view());
  press(Qt::Key_Insert);
  typeRow("Visa", "200");
  {
    dialogs::Script script;
    QString mode;
    script.onDialog([&mode](QDialog& d) {
      auto& chooser = dynamic_cast<TFormHesap_Durum_Ara&>(d);
      mode = chooser.Label9->text();
      chooser.Edit2->setText(L("ziraat"));  // the bank searched for
      chooser.accept();
      return chooser.result();
    });
    press(Qt::Key_F5);
    EXPECT_TRUE(script.unused().isEmpty()) << "F5 opened no channel chooser";
    EXPECT_EQ(mode, L("Visa"));
  }
  {
    dialogs::Script script;
    for (int i = 0; i < 8 && k.editing(); ++i) press(Qt::Key_Return);
    for (const dialogs::Shown& m : script.shown())
      ADD_FAILURE() << m.caption.toStdString() << ": " << m.text.toStdString();
  }
  EXPECT_FALSE(k.editing());
  EXPECT_EQ(odeme("Banka || '/' || Hesap_No_1", "Islem_Turu = 'Visa'").toString(), L("ZİRAAT/TR-1"));
  EXPECT_DOUBLE_EQ(odeme("Banka_Yatan", "Islem_Turu = 'Visa'").toDouble(), 196);
  const QString viSatiri = L("Vi") + odeme("Kayit_No", "Islem_Turu = 'Visa'").toString();
  EXPECT_EQ(db->scalar(L("SELECT Hesap_No FROM Cari WHERE Cari_Kodu_A = :k"), {{L("k"), viSatiri}}).toString(),
            L("TR-1"));
  EXPECT_DOUBLE_EQ(odeme("Tutar", "Islem_Tipi = '*'").toDouble(), 980);

  // A second cash row, then the whole table given up.
  showActive(w, w->OdemeTablosu->view());
  press(Qt::Key_Insert);
  typeRow("Nakit", "100");
  for (int i = 0; i < 4 && k.editing(); ++i) press(Qt::Key_Return);
  EXPECT_GE(rows(), 1);
  {
    dialogs::Script script;
    script.answer(dialogs::Answer::Yes);
    showActive(w, w->OdemeTablosu->view());
    press(Qt::Key_T, Qt::AltModifier);
  }
  EXPECT_EQ(rows(), 0);
  screenshot(w, L("fatura_odeme_tablosu"));
}

// A cash row of 300 typed on a 1180 sale (F3, Ins, "Nakit", Enter to the
// amount, 300, Enter) waits on "Kaydet (F2)": F2 stores it through its
// checks, the focus staying in the payment grid; Esc closes the window
// after the closing question, Yes storing the row and No giving it up; a
// kind command stores it before the window turns to the other kind.
// Stored, the invoice holds the cash row and a rest row of 1180 - 300 =
// 880, and the cash row posts its "Z" row (the account credited 300) and
// its "N" row (the cash desk debited 300).
TEST_P(Satis_Islem, APaymentRowBeingTypedIsSavedByF2AndAskedForOnClosing) {
  db->exec(L("UPDATE Fis_Turu SET Cari_Entegre = 'True' WHERE Fis_Adi = 'FATURALANDI'"));
  enum class Key { F2, Esc, KindCommand };
  const struct {
    const char* name;
    Key key;
    dialogs::Answer answer;
    bool stored;
  } cases[] = {
      {"F2", Key::F2, dialogs::Answer::No, true},
      {"Esc, Yes", Key::Esc, dialogs::Answer::Yes, true},
      {"Esc, No", Key::Esc, dialogs::Answer::No, false},
      {"a kind command", Key::KindCommand, dialogs::Answer::No, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TFormSatis_Islem* w = open("ToptanSatFaturas1Click");
    ASSERT_NE(w, nullptr);
    ASSERT_NO_FATAL_FAILURE(newInvoice(w));
    ASSERT_NO_FATAL_FAILURE(newLine(w, "118"));
    const qint64 h = w->belge->kayitNo();
    ASSERT_DOUBLE_EQ(stored("SELECT Kalan_Miktar FROM Satis_Islem ORDER BY Kayit_No DESC LIMIT 1"), 1180);
    showActive(w, w->Belge_No);
    press(Qt::Key_F3);
    press(Qt::Key_Insert);
    Dataset& k = w->fatura->TableKapali_Fatura;
    ASSERT_EQ(k.state(), DatasetState::Insert);
    typeRow("Nakit", "300");
    press(Qt::Key_Return);
    ASSERT_EQ(k.state(), DatasetState::Insert);
    ASSERT_EQ(focused(), w->OdemeTablosu->view());
    EXPECT_TRUE(w->BitBtnKaydet->isEnabled());
    {
      dialogs::Script script;
      if (c.key == Key::F2) {
        press(Qt::Key_F2);
        EXPECT_TRUE(script.shown().isEmpty()) << script.shown().value(0).text.toStdString();
        EXPECT_FALSE(k.editing());
        EXPECT_EQ(focused(), w->OdemeTablosu->view());
        EXPECT_FALSE(w->BitBtnKaydet->isEnabled());
        closeWindow(w);
      } else if (c.key == Key::KindCommand) {
        EXPECT_EQ(open("MalAlFaturas1Click"), w);
        EXPECT_TRUE(script.shown().isEmpty()) << script.shown().value(0).text.toStdString();
        EXPECT_EQ(w->kind(), Islem_Faturali_Alis);
        closeWindow(w);
        EXPECT_TRUE(script.shown().isEmpty()) << script.shown().value(0).text.toStdString();
      } else {
        script.answer(c.answer);
        press(Qt::Key_Escape);
        ASSERT_EQ(script.shown().size(), 1);
        EXPECT_EQ(script.shown().at(0).text, L("Aktif Değişiklikleri Kaydetmek İstiyormusunuz...?"));
        EXPECT_EQ(script.shown().at(0).caption, L("Değişiklik"));
      }
      QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
      EXPECT_EQ(FormSatis_Islem, nullptr);
    }
    QStringList rows, movements;
    Dataset r(db.get(), L("SELECT Islem_Turu, Tutar, TLTutar, Islem_Tipi FROM Kapali_Fatura WHERE Islem_No = :h "
                          "ORDER BY Islem_Turu DESC"));
    r.setParam(L("h"), h);
    r.open();
    for (r.first(); !r.eof(); r.next())
      rows << L("%1 %2 %3 %4")
                  .arg(textOf(r, L("Islem_Turu")))
                  .arg(numberOf(r, L("Tutar")))
                  .arg(numberOf(r, L("TLTutar")))
                  .arg(textOf(r, L("Islem_Tipi")));
    Dataset m(db.get(), L("SELECT Cari_Kodu_A, Cari_Borc, Cari_Alacak, Kasa_Borc, Kasa_Alacak FROM Cari "
                          "WHERE Kap_Fat = '1' AND Ana_Table = :h ORDER BY Cari_Kodu_A"));
    m.setParam(L("h"), h);
    m.open();
    for (m.first(); !m.eof(); m.next())
      movements << L("%1 %2/%3 %4/%5")
                       .arg(textOf(m, L("Cari_Kodu_A")))
                       .arg(numberOf(m, L("Cari_Borc")))
                       .arg(numberOf(m, L("Cari_Alacak")))
                       .arg(numberOf(m, L("Kasa_Borc")))
                       .arg(numberOf(m, L("Kasa_Alacak")));
    if (!c.stored) {
      EXPECT_EQ(rows, QStringList());
      EXPECT_EQ(movements, QStringList());
      continue;
    }
    EXPECT_EQ(rows, (QStringList{L("Nakit 300 300 "), L("Açık Hesap 880 880 *")}));
    const QString n =
        db->scalar(L("SELECT Kayit_No FROM Kapali_Fatura WHERE Islem_No = :h AND Islem_Turu = 'Nakit'"), {{L("h"), h}})
            .toString();
    EXPECT_EQ(movements, (QStringList{L("N%1 0/0 300/0").arg(n), L("Z%1 0/300 0/0").arg(n)}));
  }
}

// A payment kind is one of the eight: "XYZ" typed into "İşlem Türü" is
// refused in Turkish at the cell, by Enter as by F2, the row keeping its
// kind and nothing stored; "NAKİT" typed in capitals is the cash kind,
// stored as it is spelled.
TEST_P(Satis_Islem, APaymentKindOutsideTheEightIsRefusedAtItsCell) {
  TFormSatis_Islem* w = open("ToptanSatFaturas1Click");
  ASSERT_NE(w, nullptr);
  ASSERT_NO_FATAL_FAILURE(newInvoice(w));
  ASSERT_NO_FATAL_FAILURE(newLine(w, "118"));
  const qint64 h = w->belge->kayitNo();
  const auto rows = [this, h] {
    return db->scalar(L("SELECT COUNT(*) FROM Kapali_Fatura WHERE Islem_No = :h"), {{L("h"), h}}).toInt();
  };
  showActive(w, w->Belge_No);
  press(Qt::Key_F3);
  press(Qt::Key_Insert);
  Dataset& k = w->fatura->TableKapali_Fatura;
  ASSERT_EQ(k.state(), DatasetState::Insert);
  for (const Qt::Key key : {Qt::Key_Return, Qt::Key_F2}) {
    SCOPED_TRACE(key == Qt::Key_F2 ? "F2" : "Enter");
    type("XYZ");
    dialogs::Script script;
    press(key);
    ASSERT_EQ(script.shown().size(), 1);
    EXPECT_EQ(script.shown().at(0).text, L("'XYZ' Geçerli Bir Ödeme Türü Değil...!"));
    EXPECT_EQ(script.shown().at(0).caption, L("İşlem Türü"));
    ASSERT_NE(w->OdemeTablosu->currentField(), nullptr);
    EXPECT_EQ(w->OdemeTablosu->currentField()->fieldName(), L("Islem_Turu"));
    EXPECT_EQ(focused(), w->OdemeTablosu->view());
    EXPECT_EQ(k.state(), DatasetState::Insert);
    EXPECT_EQ(textOf(k, L("Islem_Turu")), L("Açık Hesap"));
    EXPECT_EQ(rows(), 0);
  }
  typeRow("NAKİT", "300");
  {
    dialogs::Script script;
    press(Qt::Key_F2);
    EXPECT_TRUE(script.shown().isEmpty()) << script.shown().value(0).text.toStdString();
  }
  EXPECT_FALSE(k.editing());
  EXPECT_EQ(db->scalar(L("SELECT Islem_Turu FROM Kapali_Fatura WHERE Islem_No = :h AND Tutar = 300"), {{L("h"), h}})
                .toString(),
            L("Nakit"));
}

// A payment row refused at its save (F2 pressed on "Döviz" or "Açıklama",
// or Enter past the row's last cell, "Karşı Muh. Kodu") leaves the typing
// position on the cell the refusal names, current and focused: the amount above the 1180 left open, a currency the
// invoice has no rate for, under the profile's voucher a cash row at a desk without an account ("Muhasebe Kodu") and a
// card row's bank part ("Karşı Muh. Kodu"), a mail-order row without its document ("Evrak No"). Nothing is stored; the
// code typed next goes into the named cell and the row saves.
TEST_P(Satis_Islem, ARefusedPaymentRowLeavesTheTypingPositionOnTheCellItNames) {
  accounting();
  db->exec(L("UPDATE Musteri SET Muh_Kod = '120.01.001' WHERE Musteri_No = 'M1'"));
  db->exec(
      L("INSERT INTO Stok_Ozel_Kod (Mal_Kodu, Satis_Muh_Kod, Satis_Krs_Muh_Kod) "
        "VALUES ('K1', '391.01.001', '600.01.001')"));
  db->exec(L("INSERT INTO Kasa_Turleri (Kasa_Kodu) VALUES ('KASA2')"));
  Varsayilan_Kasa_Kodu = L("KASA2");
  TFormSatis_Islem* w = open("ToptanSatFaturas1Click");
  ASSERT_NE(w, nullptr);
  ASSERT_NO_FATAL_FAILURE(newInvoiceForM1(w));
  ASSERT_NO_FATAL_FAILURE(newLine(w, "100"));
  const qint64 h = w->belge->kayitNo();
  ASSERT_DOUBLE_EQ(stored("SELECT Genel_Toplam FROM Satis_Islem ORDER BY Kayit_No DESC LIMIT 1"), 1180);
  const auto rows = [this, h] {
    return db->scalar(L("SELECT COUNT(*) FROM Kapali_Fatura WHERE Islem_No = :h"), {{L("h"), h}}).toInt();
  };
  showActive(w, w->Belge_No);
  press(Qt::Key_F3);
  Dataset& k = w->fatura->TableKapali_Fatura;
  const QString eksik = L("Muhasebe Kod Eksikliği: ");
  const struct {
    const char* kind;
    const char* amount;
    const char* currency;  // typed into "Döviz"; nullptr: left
    const char* code;      // typed into "Karşı Muh. Kodu"; nullptr: left
    const char* named;     // the field of the cell the refusal leaves current
    QString message;       // empty: any
    bool byEnter;          // Enter to the row's end rather than F2
  } cases[] = {
      {"Nakit", "5000", nullptr, nullptr, "Tutar",
       L("Yüksek Bedel: Girilen Tutar Evrak Kalan Bedelinden Daha Yüksek...!"), false},
      {"Nakit", "300", "EUR", nullptr, "Doviz", L("EUR İçin Döviz Kuru Bulunamadı...!"), false},
      {"Visa", "200", nullptr, nullptr, "Krs_Muhs_Kodu",
       eksik + L("Satır İçin Karşı Muhasebe Kodunu Belirtmeden Kaydedemezsiniz...!"), false},
      {"Mail Order", "100", nullptr, "10001001", "PortFoy", QString(), false},
      {"Nakit", "300", nullptr, nullptr, "Muhasebe_Kodu",
       eksik + L("Satır İçin Muhasebe Kodunu Belirtmeden Kaydedemezsiniz...!"), false},
      {"Nakit", "300", nullptr, nullptr, "Muhasebe_Kodu",
       eksik + L("Satır İçin Muhasebe Kodunu Belirtmeden Kaydedemezsiniz...!"), true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.named);
    showActive(w, w->OdemeTablosu->view());
    press(Qt::Key_Insert);
    ASSERT_EQ(k.state(), DatasetState::Insert);
    typeRow(c.kind, c.amount);
    press(Qt::Key_Return);
    if (c.currency) {
      type(c.currency);
      press(Qt::Key_Return);
    }
    if (c.code) {
      w->OdemeTablosu->setCurrentColumn(L("Krs_Muhs_Kodu"));
      type(c.code);
      w->OdemeTablosu->setCurrentColumn(L("Aciklama"));
    }
    NoticeRecorder notices;
    dialogs::Script script;
    if (c.byEnter)
      for (int i = 0; i < 8 && notices.notices.isEmpty(); ++i) press(Qt::Key_Return);
    else
      press(Qt::Key_F2);
    QStringList told = notices.notices;
    for (const dialogs::Shown& m : script.shown()) told << m.text;
    if (c.message.isEmpty())
      EXPECT_EQ(told.size(), 1) << told.join(L("\n")).toStdString();
    else
      EXPECT_EQ(told, QStringList{c.message});
    EXPECT_EQ(k.state(), DatasetState::Insert);
    ASSERT_NE(w->OdemeTablosu->currentField(), nullptr);
    EXPECT_EQ(w->OdemeTablosu->currentField()->fieldName(), L(c.named));
    EXPECT_TRUE(w->OdemeTablosu->view()->currentIndex().isValid());
    EXPECT_EQ(focused(), w->OdemeTablosu->view());
    EXPECT_EQ(rows(), 0);
    if (&c != &cases[std::size(cases) - 1]) press(Qt::Key_F10);  // the row being added given up
  }
  const QWidget* sub = w->parentWidget();
  w->parentWidget()->resize(1280 + sub->width() - w->width(), 800 + sub->height() - w->height());
  screenshot(w, L("fatura_odeme_reddi"));
  EXPECT_EQ(k.state(), DatasetState::Insert);
  type("10001001");
  {
    NoticeRecorder notices;
    dialogs::Script script;
    press(Qt::Key_F2);
    EXPECT_TRUE(script.shown().isEmpty()) << script.shown().value(0).text.toStdString();
    EXPECT_EQ(notices.notices, QStringList());
  }
  EXPECT_FALSE(k.editing());
  EXPECT_EQ(db->scalar(L("SELECT Muhasebe_Kodu FROM Kapali_Fatura WHERE Islem_No = :h AND Islem_Turu = 'Nakit'"),
                       {{L("h"), h}})
                .toString(),
            L("100.01.001"));
  screenshot(w, L("fatura_odeme_kaydi"));
}

// The codes a user gives in the cards reach the sale's voucher. The
// customer's account is typed into its card's "Muhasebe Kodu" box, the
// item's sale and VAT accounts into the stock card's accounting page (F5
// there picks from the chart); a 1000 + 180 VAT sale then writes the
// header's lines on them. A cash payment row without a code is refused as
// a line is, and saved once its code is typed: the payment lines balance
// against the invoice's account, and no difference is told.
TEST_P(Satis_Islem, CodesGivenInTheCardsReachTheVoucher) {
  accounting();
  mainWindow();

  // The customer card: F7, the finance page, the code typed, F2.
  ASSERT_TRUE(frame->runCommand(L("MteriTanmlar1Click")));
  TFormMusteri* kart = FormMusteri;
  ASSERT_NE(kart, nullptr);
  ASSERT_TRUE(DataModule2->Musteri_Bul(L("M1"), true, L("Musteri_No")));
  showActive(kart, kart->pages.DBEdit3);
  press(Qt::Key_F7);
  kart->pages.PageControl1->setCurrentWidget(kart->pages.TabSheet3);
  showActive(kart, kart->pages.DBEditMuh_Kod);
  type("12001001");
  EXPECT_EQ(kart->pages.DBEditMuh_Kod->text(), L("120.01.001"));
  {
    dialogs::Script script;
    press(Qt::Key_F2);
    for (const dialogs::Shown& m : script.shown())
      ADD_FAILURE() << m.caption.toStdString() << ": " << m.text.toStdString();
  }
  EXPECT_EQ(db->scalar(L("SELECT Muh_Kod FROM Musteri WHERE Musteri_No = 'M1'")).toString(), L("120.01.001"));
  screenshot(kart, L("musteri_muhasebe_kodu"));
  closeWindow(kart);

  // The stock card: F7, F11 to the accounting page, the sale's account
  // typed, its VAT account picked with F5, F2.
  ASSERT_TRUE(frame->runCommand(L("StokTanm1Click")));
  TFormStok* stok = FormStok;
  ASSERT_NE(stok, nullptr);
  DataModule2->Stok_Bul(L("K1"), false, L("Mal_Kodu"));
  showActive(stok, stok->DBEdit2);
  press(Qt::Key_F7);
  ASSERT_TRUE(DataModule2->TableStok.editing());
  press(Qt::Key_F11);
  EXPECT_EQ(stok->PageControl1->currentWidget(), stok->TabSheet2);
  QStringList captions;
  for (QLabel* l : stok->TabSheet2->findChildren<QLabel*>()) captions << l->text();
  EXPECT_EQ(captions.size(), 8);
  EXPECT_TRUE(captions.contains(L("Satış Muh. Kodu")) && captions.contains(L("Alış İade KDV Muh.")));
  showActive(stok, stok->accountCodes[0]);  // Satis_Krs_Muh_Kod
  type("60001001");
  showActive(stok, stok->accountCodes[1]);  // Satis_Muh_Kod
  {
    dialogs::Script script;
    script.onDialog([](QDialog& picker) {
      EXPECT_EQ(picker.objectName(), L("FormKart_Ara"));
      Dataset& chart = DataModule1->TableFis_Kodu;
      chart.close();
      chart.setSql(L("Select * From Fis_Kodl Where Kod=:k"));
      chart.setParam(L("k"), L("391.01.001"));
      chart.open();
      return int(QDialog::Accepted);
    });
    press(Qt::Key_F5);
    EXPECT_TRUE(script.unused().isEmpty()) << "F5 opened no chart picker";
  }
  EXPECT_EQ(focused(), stok->accountCodes[1]);
  {
    dialogs::Script script;
    press(Qt::Key_F2);
    for (const dialogs::Shown& m : script.shown())
      ADD_FAILURE() << m.caption.toStdString() << ": " << m.text.toStdString();
  }
  EXPECT_EQ(db->scalar(L("SELECT Satis_Krs_Muh_Kod || '/' || Satis_Muh_Kod FROM Stok_Ozel_Kod WHERE Mal_Kodu = 'K1'"))
                .toString(),
            L("600.01.001/391.01.001"));
  screenshot(stok, L("stok_muhasebe_kodlari"));
  closeWindow(stok);

  // The sale: 100 at 10 and 18% VAT, at a desk without an accounting code.
  db->exec(L("INSERT INTO Kasa_Turleri (Kasa_Kodu) VALUES ('KASA2')"));
  Varsayilan_Kasa_Kodu = L("KASA2");
  TFormSatis_Islem* w = open("ToptanSatFaturas1Click");
  ASSERT_NE(w, nullptr);
  ASSERT_NO_FATAL_FAILURE(newInvoiceForM1(w));
  const qint64 h = w->belge->kayitNo();
  NoticeRecorder notices;
  ASSERT_NO_FATAL_FAILURE(newLine(w, "100"));
  ASSERT_DOUBLE_EQ(stored("SELECT Genel_Toplam FROM Satis_Islem ORDER BY Kayit_No DESC LIMIT 1"), 1180);
  using Lines = std::map<QString, std::pair<double, double>>;
  EXPECT_EQ(voucherLines(*db, h), (Lines{{L("FATMUH 120.01.001"), {1180, 0}},
                                         {L("FATKDV 391.01.001"), {0, 180}},
                                         {L("FATKRS_KOD 600.01.001"), {0, 1000}}}));

  // A cash row of 300: refused without its code, saved with it typed.
  showActive(w, w->Belge_No);
  press(Qt::Key_F3);
  press(Qt::Key_Insert);
  Dataset& k = w->fatura->TableKapali_Fatura;
  ASSERT_EQ(k.state(), DatasetState::Insert);
  typeRow("Nakit", "300");
  for (int i = 0; i < 10 && k.editing(); ++i) press(Qt::Key_Return);
  EXPECT_TRUE(k.editing());
  EXPECT_TRUE(
      notices.notices.contains(L("Muhasebe Kod Eksikliği: Satır İçin Muhasebe Kodunu Belirtmeden Kaydedemezsiniz...!")))
      << notices.notices.join(L("\n")).toStdString();
  w->OdemeTablosu->setCurrentColumn(L("Muhasebe_Kodu"));
  type("10001001");
  notices.notices.clear();
  for (int i = 0; i < 3 && k.editing(); ++i) press(Qt::Key_Return);
  EXPECT_FALSE(k.editing());
  EXPECT_EQ(notices.notices, QStringList());
  EXPECT_EQ(voucherLines(*db, h), (Lines{{L("FATMUH 120.01.001"), {1180, 0}},
                                         {L("FATKDV 391.01.001"), {0, 180}},
                                         {L("FATKRS_KOD 600.01.001"), {0, 1000}},
                                         {L("FATODEME 100.01.001"), {300, 0}},
                                         {L("FATODEME 120.01.001"), {880, 0}},
                                         {L("FATANA 120.01.001"), {0, 1180}}}));
  screenshot(w, L("fatura_odeme_muhasebe"));
}

// Under a profile that keeps the voucher a down payment takes the cash
// desk's account: the default desk's code comes with a new invoice, and
// 300 typed into "Peşinat" writes the header's five lines. Without a cash
// account the down payment is refused.
TEST_P(Satis_Islem, ADownPaymentPostsToTheCashDesksAccount) {
  accounting();
  db->exec(L("UPDATE Musteri SET Muh_Kod = '120.01.001' WHERE Musteri_No = 'M1'"));
  db->exec(
      L("INSERT INTO Stok_Ozel_Kod (Mal_Kodu, Satis_Muh_Kod, Satis_Krs_Muh_Kod) "
        "VALUES ('K1', '391.01.001', '600.01.001')"));
  TFormSatis_Islem* w = open("ToptanSatFaturas1Click");
  ASSERT_NE(w, nullptr);
  const auto downPayment = [w](const char* tutar) {
    showActive(w, w->Pesinat);
    w->Pesinat->selectAll();
    for (const QChar c : L(tutar)) typeIntoFocus(QString(c));
    press(Qt::Key_F2);
  };
  using Lines = std::map<QString, std::pair<double, double>>;
  for (const bool desk : {false, true}) {
    SCOPED_TRACE(desk ? "with the desk" : "without a desk");
    Varsayilan_Kasa_Kodu = desk ? L("MERKEZ") : QString();
    ASSERT_NO_FATAL_FAILURE(newInvoiceForM1(w));
    const qint64 h = w->belge->kayitNo();
    ASSERT_NO_FATAL_FAILURE(newLine(w, "100"));
    NoticeRecorder notices;
    dialogs::Script script;
    downPayment("300");
    if (!desk) {
      QStringList shown = notices.notices;
      for (const dialogs::Shown& m : script.shown()) shown << m.caption + L(": ") + m.text;
      EXPECT_TRUE(shown.contains(
          L("Muhasebe Kod Eksikliği: Peşinat İçin Kasa Muhasebe Kodunu Belirtmeden Kaydedemezsiniz...!")))
          << shown.join(L("\n")).toStdString();
      EXPECT_DOUBLE_EQ(
          db->scalar(L("SELECT COALESCE(Pesinat, 0) FROM Satis_Islem WHERE Kayit_No = :h"), {{L("h"), h}}).toDouble(),
          0);
      w->ptal1Click();
      continue;
    }
    EXPECT_EQ(voucherLines(*db, h), (Lines{{L("FATMUH 120.01.001"), {1180, 0}},
                                           {L("FATKASAMUH 100.01.001"), {300, 0}},
                                           {L("FATKASAKRSMUH 120.01.001"), {0, 300}},
                                           {L("FATKDV 391.01.001"), {0, 180}},
                                           {L("FATKRS_KOD 600.01.001"), {0, 1000}}}));
    EXPECT_EQ(notices.notices, QStringList());
  }
}

// A cheque row by keys: its kind typed, its number typed into "Evrak No".
// A number not on file opens the new cheque card on it (an owner of the
// customer's cheques); the card saved there comes onto the row with its
// amount, and the row saves with its slip line and the rest row.
TEST_P(Satis_Islem, AChequeRowTakesANewCard) {
  registerChequesWindows();
  db->exec(L("UPDATE Fis_Turu SET Cari_Entegre = 'True' WHERE Fis_Adi = 'FATURALANDI'"));
  TFormSatis_Islem* w = open("ToptanSatFaturas1Click");
  ASSERT_NE(w, nullptr);
  ASSERT_NO_FATAL_FAILURE(newInvoice(w));
  ASSERT_NO_FATAL_FAILURE(newLine(w, "118"));
  const qint64 h = w->belge->kayitNo();
  showActive(w, w->Belge_No);
  press(Qt::Key_F3);
  press(Qt::Key_Insert);
  Dataset& k = w->fatura->TableKapali_Fatura;
  ASSERT_EQ(k.state(), DatasetState::Insert);
  type("Çek Alınması");
  const auto column = [w] {
    const Field* f = w->OdemeTablosu->currentField();
    return f ? f->fieldName() : QString();
  };
  for (int i = 0; i < 8 && column() != L("PortFoy"); ++i) press(Qt::Key_Return);
  ASSERT_EQ(column(), L("PortFoy"));
  type("C100");
  dialogs::Script script;
  QString opened;
  script.onDialog([&opened](QDialog& d) {
    Dataset& kart = DataModule2->ADOQueryPortfoy;
    opened = QString::fromLatin1(d.metaObject()->className()) + L(" ") + textOf(kart, L("Portfoy")) + L(" ") +
             textOf(kart, L("Evrak_Sahibi"));
    kart.field(L("Tutar")).setValue(150.0);
    kart.field(L("Doviz")).setValue(L("TL"));
    kart.field(L("Vade")).setValue(QDateTime(QDate::currentDate().addDays(30), QTime(0, 0)));
    kart.post();
    return int(QDialog::Accepted);
  });
  press(Qt::Key_Return);
  EXPECT_EQ(opened, L("TFormPortFoy C100 MÇ"));
  for (int i = 0; i < 6 && k.editing(); ++i) press(Qt::Key_Return);
  for (const dialogs::Shown& m : script.shown())
    if (m.kind != dialogs::Kind::Dialog) ADD_FAILURE() << m.caption.toStdString() << ": " << m.text.toStdString();
  EXPECT_FALSE(k.editing());
  const SqlParams p{{L("h"), h}};
  EXPECT_DOUBLE_EQ(
      db->scalar(L("SELECT Tutar FROM Kapali_Fatura WHERE Islem_No = :h AND PortFoy = 'C100'"), p).toDouble(), 150);
  EXPECT_DOUBLE_EQ(
      db->scalar(L("SELECT Tutar FROM Kapali_Fatura WHERE Islem_No = :h AND Islem_Tipi = '*'"), p).toDouble(), 1030);
  EXPECT_EQ(db->scalar(L("SELECT COUNT(*) FROM Cek_Senet_Alt WHERE PortFoy = 'C100'")).toInt(), 1);
  EXPECT_EQ(db->scalar(L("SELECT Evrak_Sahibi FROM Portfoy WHERE Portfoy = 'C100'")).toString(), L("MÇ"));
}
