// A business week in a new company, on both engines, through the windows the
// main window's commands open and the keys a user presses in them: the
// program started on the company as it makes a new one, its posting profile
// and cash desk chosen in the settings, the cards typed, orders, a proforma,
// the purchase invoice made from the given order and cut in the invoice
// window, a delivery note made from the received order, the proforma made
// into an order, the note and the rest of the order invoiced with a down
// payment and two instalments, a collection by card and cheque, a repair
// invoiced, and the month-end reports. After each step the stock, the open
// order quantities, the balances of the accounts, the cash desk and the
// bank and the cheques in the portfolio are read from the raw rows and held
// against figures worked out by hand.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <functional>

#include "accounts/AccountsWindows.h"
#include "accounts/Cari_Ara.h"
#include "accounts/MusAra.h"
#include "accounts/Musteri.h"
#include "accounts/MusteriSayfalari.h"
#include "cashbank/CashbankWindows.h"
#include "cashbank/accounts/BankaHesap.h"
#include "cashbank/accounts/BankaSube.h"
#include "cashbank/accounts/GatedEdit.h"
#include "cashbank/desks/Kasa_Tanim.h"
#include "cashbank/rates/GunlukKur.h"
#include "cashbank/rates/Para.h"
#include "cheques/Cek.h"
#include "cheques/ChequesWindows.h"
#include "cheques/PortFoy.h"
#include "common/CommonWindows.h"
#include "common/Fis_Tur_Ara.h"
#include "data/CurrentUser.h"
#include "data/DataModule1.h"
#include "data/DataModule2.h"
#include "data/Fields.h"
#include "data/Globals.h"
#include "data/Ticari_Belge.h"
#include "documents/DocumentsWindows.h"
#include "documents/F_Siz_Irsaliye.h"
#include "documents/Irsaliye.h"
#include "fixtures/Invariants.h"
#include "fixtures/NewCompanyFixture.h"
#include "fixtures/Notices.h"
#include "fixtures/WindowKeys.h"
#include "import/ImportWindows.h"
#include "invoices/InvoicesWindows.h"
#include "invoices/Satis_Islem.h"
#include "invoices/Taksit.h"
#include "meetings/MeetingsWindows.h"
#include "orders/OrdersWindows.h"
#include "orders/Siparis_Penceresi.h"
#include "payments/Hesap_Durum_Ara.h"
#include "payments/PaymentsWindows.h"
#include "payments/Tahsilat.h"
#include "personnel/PersonnelWindows.h"
#include "platform/DataControls.h"
#include "platform/DataGrid.h"
#include "platform/Dialogs.h"
#include "platform/Frame.h"
#include "platform/GridExport.h"
#include "platform/NamedControls.h"
#include "platform/WindowRegistry.h"
#include "reports/Depo_Raporu.h"
#include "reports/Durum_Raporu.h"
#include "reports/Kdv_Rapor_Ekran.h"
#include "reports/Kdv_Raporlari.h"
#include "reports/ReportsWindows.h"
#include "service/Adres_Cari_Ara.h"
#include "service/Ariza_Form.h"
#include "service/GAYAp_Islem.h"
#include "service/Kll_Parcalar.h"
#include "service/ServiceWindows.h"
#include "shell/AnaForm.h"
#include "shell/Ayarlar.h"
#include "shell/FirmaSec.h"
#include "shell/Servis_Bedelleri.h"
#include "shell/ShellWindows.h"
#include "shell/Sifre.h"
#include "stock/CinsAra.h"
#include "stock/StockWindows.h"
#include "stock/Stok_Tanim.h"

namespace {

// The messages a script recorded, as "caption: text", modal windows left out.
QStringList said(const dialogs::Script& s) {
  QStringList out;
  for (const dialogs::Shown& m : s.shown())
    if (m.kind != dialogs::Kind::Dialog) out << m.caption + QStringLiteral(": ") + m.text;
  return out;
}

// Text typed key by key into the focused control, as a user types it.
void type(const QString& text) {
  for (const QChar c : text) typeIntoFocus(QString(c));
}

// A list's entry chosen from the keyboard: the box focused, Home to its
// first entry, Down until the entry shows, then Tab on to the next control.
void pick(QComboBox* box, const QString& text) {
  ASSERT_NE(box, nullptr);
  box->setFocus();
  press(Qt::Key_Home);
  for (int i = 0; i < box->count() && box->currentText() != text; ++i) press(Qt::Key_Down);
  EXPECT_EQ(box->currentText(), text) << box->objectName().toStdString();
  press(Qt::Key_Tab);
}

class BusinessWeek : public NewCompanyTest {
 protected:
  void SetUp() override {
    // A Turkish workstation: amounts are typed with its separators.
    savedLocale = QLocale();
    QLocale::setDefault(QLocale(QLocale::Turkish, QLocale::Turkey));
    for (QString* g : {&Veritabani_Guncellenecek, &Firma_Unvani, &Varsayilan_Kasa_Kodu, &Varsayilan_Depo_Kodu})
      g->clear();
    Giris_Onaylandi = false;
    NewCompanyTest::SetUp();
    if (HasFatalFailure()) return;
    createModules();
    // Every subsystem's windows, as app/main.cpp registers them.
    windows::clearRegistry();
    registerCommonWindows();
    registerStockWindows();
    registerAccountsWindows();
    registerDocumentsWindows();
    registerInvoicesWindows();
    registerOrdersWindows();
    registerPaymentsWindows();
    registerChequesWindows();
    registerCashbankWindows();
    registerReportsWindows();
    registerPersonnelWindows();
    registerServiceWindows();
    registerMeetingsWindows();
    registerImportWindows();
    registerShellWindows();
    startProgram();
  }
  void TearDown() override {
    closeProgram();
    currentuser::signOut();
    windows::clearRegistry();
    for (QString* g : {&Varsayilan_Kasa_Kodu, &Varsayilan_Depo_Kodu}) g->clear();
    Hata_Modu = QStringLiteral("NO");
    NewCompanyTest::TearDown();
    QLocale::setDefault(savedLocale);
  }

  QString title() const { return GetParam() == Engine::SQLite ? L("DEMO FİRMA") : L("PG FİRMA"); }

  // The main window started as the program starts it: the company chosen,
  // its empty password given.
  void startProgram() {
    frame = new TFormAnaForm;
    FormAnaForm = frame;
    dialogs::Script script;
    const QString unvani = title();
    script.onDialog([unvani](QDialog& d) {
      auto& chooser = dynamic_cast<TFormFirmaSec&>(d);
      chooser.FormShow();
      EXPECT_TRUE(chooser.selectCompany(unvani));
      chooser.acceptIfChosen();
      return chooser.result();
    });
    script.onDialog([](QDialog& d) {
      auto& s = dynamic_cast<TFormSifre&>(d);
      s.Edit2->clear();
      QTest::mouseClick(s.BitBtn1, Qt::LeftButton);
      return s.result();
    });
    ASSERT_TRUE(frame->FormCreate());
    ASSERT_TRUE(frame->FormShow());
    EXPECT_TRUE(script.unanswered().isEmpty());
    frame->setGeometry(0, 0, 1280, 900);
    showActive(frame);
  }
  void closeProgram() {
    if (!frame) return;
    {
      dialogs::Script quiet;
      for (QWidget* w : frame->childWindows()) closeWindow(w);
      QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    delete frame;
    frame = nullptr;
    FormAnaForm = nullptr;
  }

  // The window the command opened (the newest of its class), shown and
  // active.
  template <class W>
  W* command(const char* name, const char* windowClass) {
    const QList<QWidget*> before = frame->childWindows();
    EXPECT_TRUE(frame->runCommand(L(name))) << name;
    W* w = nullptr;
    for (QWidget* c : frame->childWindows())
      if (!before.contains(c)) w = qobject_cast<W*>(c);
    if (!w) w = dynamic_cast<W*>(windows::findOpen(L(windowClass)));
    EXPECT_NE(w, nullptr) << name;
    if (w) showActive(w);
    return w;
  }
  void closeAll() {
    dialogs::Script quiet;
    for (QWidget* w : frame->childWindows()) closeWindow(w);
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }

  // ---- The raw rows, read without the program's totals.

  double number(const QString& sql, const SqlParams& p = {}) { return db->scalar(sql, p).toDouble(); }
  // The rows of a statement, their values joined by "/", the rows by " | ";
  // numbers as the shortest text that gives them back.
  QString row(const QString& sql, const SqlParams& p = {}) {
    Dataset d(db.get(), sql);
    for (const auto& [k, v] : p) d.setParam(k, v);
    d.open();
    QStringList rows;
    for (d.first(); !d.eof(); d.next()) {
      QStringList values;
      for (const Field* f : d.fields()) {
        const QVariant v = f->value();
        values << (v.type() == QVariant::Double ? QString::number(v.toDouble()) : v.toString());
      }
      rows << values.join(QLatin1Char('/'));
    }
    return rows.join(L(" | "));
  }
  // What the card says is left, and what its warehouse row says.
  double kalan(const char* kod) {
    return number(L("SELECT COALESCE(Kalan_Mal, 0) FROM Stok WHERE Mal_Kodu = :k"), {{L("k"), L(kod)}});
  }
  QString depo(const char* kod) {
    Dataset d(db.get(), L("SELECT Depo_Kodu, Giren, Cikan, Kalan FROM Depo_Stoklari WHERE Urun_Kodu = :k "
                          "ORDER BY Depo_Kodu"));
    d.setParam(L("k"), L(kod));
    d.open();
    QStringList out;
    for (d.first(); !d.eof(); d.next())
      out << L("%1 %2/%3/%4")
                 .arg(textOf(d, L("Depo_Kodu")))
                 .arg(numberOf(d, L("Giren")))
                 .arg(numberOf(d, L("Cikan")))
                 .arg(numberOf(d, L("Kalan")));
    return out.join(L("; "));
  }
  // An order's open quantities, Miktar − Iade of each line by item, in
  // the order of the lines.
  QString open(qint64 order) {
    Dataset d(db.get(), L("SELECT Mal_Kodu, Miktar, COALESCE(Iade, 0) AS Iade FROM Satis_Alt WHERE Islem_No = :k "
                          "ORDER BY Sira_Numarasi, Kayit_No"));
    d.setParam(L("k"), order);
    d.open();
    QStringList out;
    for (d.first(); !d.eof(); d.next())
      out << L("%1 %2").arg(textOf(d, L("Mal_Kodu"))).arg(numberOf(d, L("Miktar")) - numberOf(d, L("Iade")));
    return out.join(L(", "));
  }
  // The account's balance from its movements: what it was charged less what
  // it was credited, in the local currency.
  double balance(const char* kod) {
    return number(L("SELECT COALESCE(SUM(COALESCE(Cari_Borc_TL, 0) - COALESCE(Cari_Alacak_TL, 0)), 0) FROM Cari "
                    "WHERE Car_Kod = :k"),
                  {{L("k"), L(kod)}});
  }
  // The instalments of the account's invoices, as planned, in the order of
  // the invoices and their due dates.
  QString instalments(const char* kod) {
    Dataset d(db.get(), L("SELECT t.Miktar FROM Taksitler t JOIN Satis_Islem s ON s.Kayit_No = t.Islem_No "
                          "WHERE s.Cari_Kod = :k ORDER BY t.Islem_No, t.Vade_Tarihi, t.Kayit_No"));
    d.setParam(L("k"), L(kod));
    d.open();
    QStringList out;
    for (d.first(); !d.eof(); d.next()) out << QString::number(numberOf(d, L("Miktar")), 'f', 2);
    return out.join(L(" + "));
  }
  double desk(const char* kasa) {
    return number(L("SELECT COALESCE(SUM(COALESCE(Kasa_Borc_TL, 0) - COALESCE(Kasa_Alacak_TL, 0)), 0) FROM Cari "
                    "WHERE Kasa_Kodu = :k"),
                  {{L("k"), L(kasa)}});
  }
  double bank(const char* hesap) {
    return number(L("SELECT COALESCE(SUM(COALESCE(Banka_Borc_TL, 0) - COALESCE(Banka_Alacak_TL, 0)), 0) FROM Cari "
                    "WHERE Hesap_No = :h"),
                  {{L("h"), L(hesap)}});
  }
  // The cheques standing in the portfolio: "number amount".
  QString portfolio() {
    Dataset d(db.get(), L("SELECT Portfoy, Tutar FROM Portfoy WHERE Tur = 'P' ORDER BY Portfoy"));
    d.open();
    QStringList out;
    for (d.first(); !d.eof(); d.next()) out << L("%1 %2").arg(textOf(d, L("Portfoy"))).arg(numberOf(d, L("Tutar")));
    return out.join(L(", "));
  }
  void expectSound(const char* step) {
    const QStringList faults = fixtures::companyInvariants(*db);
    EXPECT_TRUE(faults.isEmpty()) << step << ":\n" << faults.join(L("\n")).toStdString();
  }

  // The books as a step should leave them.
  struct Books {
    double a1 = 0, a2 = 0, p1 = 0;                        // on hand
    QString alinan, proforma, verilen, proformaSiparisi;  // the open quantities of each order and the proforma
    double m1 = 0, t1 = 0;       // what the customer owes, what is owed to the supplier (negative)
    QString m1Taksit, t1Taksit;  // their instalments
    double ana = 0, merkez = 0;  // the cash desks
    double tr01 = 0;             // the bank account
    QString cekler;              // the cheques in the portfolio
  };
  // The raw rows against the books: each item's Stok.Kalan_Mal and its one
  // warehouse row in MERKEZ, each order line's Miktar − Iade, each
  // account's Cari rows and instalments, each desk's and the bank's
  // movements, the portfolio; then the company's invariants.
  void expectBooks(const char* step, const Books& b) {
    SCOPED_TRACE(step);
    for (const auto& [kod, miktar] : {std::pair{"A1", b.a1}, std::pair{"A2", b.a2}, std::pair{"P1", b.p1}}) {
      EXPECT_DOUBLE_EQ(kalan(kod), miktar) << kod;
      EXPECT_EQ(row(L("SELECT Depo_Kodu, Kalan FROM Depo_Stoklari WHERE Urun_Kodu = :k"), {{L("k"), L(kod)}}),
                miktar == 0 && depo(kod).isEmpty() ? QString() : L("MERKEZ/%1").arg(miktar))
          << kod;
    }
    for (const auto& [no, acik] : {std::pair{alinan, b.alinan}, std::pair{proforma, b.proforma},
                                   std::pair{verilen, b.verilen}, std::pair{proformaSiparisi, b.proformaSiparisi}})
      if (no > 0) EXPECT_EQ(open(no), acik);
    EXPECT_DOUBLE_EQ(balance("M1"), b.m1);
    EXPECT_DOUBLE_EQ(balance("T1"), b.t1);
    EXPECT_EQ(instalments("M1"), b.m1Taksit);
    EXPECT_EQ(instalments("T1"), b.t1Taksit);
    EXPECT_DOUBLE_EQ(desk("ANA"), b.ana);
    EXPECT_DOUBLE_EQ(desk("MERKEZ"), b.merkez);
    EXPECT_DOUBLE_EQ(bank("TR01"), b.tr01);
    EXPECT_EQ(portfolio(), b.cekler);
    expectSound(step);
  }

  // ---- Keys shared by the documents.

  // The customer search answered from the keyboard: the account's number
  // typed into its number box, Enter.
  static std::function<int(QDialog&)> customer(const char* no) {
    return [no](QDialog& d) {
      auto* f = qobject_cast<TFormMusAra*>(&d);
      EXPECT_NE(f, nullptr) << d.metaObject()->className();
      if (!f) return int(QDialog::Rejected);
      showActive(f);
      retype(f->EditMusNo, L(no));
      press(Qt::Key_Return);
      return f->result();
    };
  }
  // The account picker answered from the keyboard: the code typed into its
  // code box, Enter.
  static std::function<int(QDialog&)> account(const char* kod) {
    return [kod](QDialog& d) {
      auto* f = qobject_cast<TFormCari_Ara*>(&d);
      EXPECT_NE(f, nullptr) << d.metaObject()->className();
      if (!f) return int(QDialog::Rejected);
      showActive(f);
      retype(f->Edit1, L(kod));
      press(Qt::Key_Return);
      return f->result();
    };
  }
  // The stock search answered from the keyboard: the code typed into its
  // code box, Enter.
  static std::function<int(QDialog&)> item(const char* kod) {
    return [kod](QDialog& d) {
      auto* f = qobject_cast<TFormCinsAra*>(&d);
      EXPECT_NE(f, nullptr) << d.metaObject()->className();
      if (!f) return int(QDialog::Rejected);
      showActive(f);
      retype(f->EditBarkod, L(kod));
      press(Qt::Key_Return);
      return f->result();
    };
  }
  // The grid focused on a column of its current line, as a click on the
  // cell leaves it.
  static void toCell(DataGrid* grid, const char* field) {
    grid->view()->setFocus();
    grid->setCurrentColumn(L(field));
    ASSERT_EQ(focused(), grid->view());
    const Field* f = grid->currentField();
    ASSERT_NE(f, nullptr) << field;
    ASSERT_EQ(f->fieldName().toLower(), L(field).toLower());
  }

  // A new line as a new company enters it (its quick entry on for every
  // kind: Ins leaves the focus in the new line's code): Ins, the code typed
  // into its cell, Enter, Ctrl+S to the quantity, the quantity typed.
  static void typeLine(DataGrid* grid, const char* kod, const char* miktar) {
    press(Qt::Key_Insert);
    ASSERT_TRUE(focused() && grid->isAncestorOf(focused())) << "the focus left the lines";
    ASSERT_NE(grid->currentField(), nullptr);
    ASSERT_EQ(grid->currentField()->fieldName(), L("Mal_Kodu"));
    type(L(kod));
    press(Qt::Key_Return);
    press(Qt::Key_S, Qt::ControlModifier);
    ASSERT_NE(grid->currentField(), nullptr);
    ASSERT_EQ(grid->currentField()->fieldName(), L("Miktar"));
    type(L(miktar));
  }

  // An order or proforma window: F8 with the account chosen in the customer
  // search, F2; then each line as typeLine types it and, for a line in
  // another currency, its currency and price typed into their cells; F2.
  struct Line {
    const char* kod;
    const char* miktar;
    const char* kur = nullptr;  // the price's currency, when not the card's
    const char* fiyat = nullptr;
  };
  void order(Siparis_Penceresi* w, const char* no, std::initializer_list<Line> lines) {
    showActive(w, w->Belge_No);
    {
      dialogs::Script script;
      script.onDialog(customer(no));
      press(Qt::Key_F8);
      EXPECT_TRUE(script.unused().isEmpty()) << "the customer search was not opened";
      showActive(w, w->Belge_No);
      press(Qt::Key_F2);
      EXPECT_EQ(said(script), QStringList());
    }
    Dataset& h = w->belge->TableSatis_Isl_Irs;
    ASSERT_EQ(textOf(h, L("Cari_Kod")), L(no));
    ASSERT_FALSE(h.editing());
    for (const Line& l : lines) {
      SCOPED_TRACE(l.kod);
      dialogs::Script script;
      w->DBGrid1->view()->setFocus();
      ASSERT_NO_FATAL_FAILURE(typeLine(w->DBGrid1, l.kod, l.miktar));
      if (l.kur) {
        ASSERT_NO_FATAL_FAILURE(toCell(w->DBGrid1, "Fiyat_Kur"));
        type(L(l.kur));
        ASSERT_NO_FATAL_FAILURE(toCell(w->DBGrid1, "Fiyat"));
        type(L(l.fiyat));
      }
      press(Qt::Key_F2);
      EXPECT_EQ(said(script), QStringList());
      ASSERT_FALSE(w->belge->TableSatis_Alt_Irs.editing());
    }
  }
  // A window's command (its bar's or menu's action) run with its messages
  // answered OK; what it said.
  static QStringList run(QAction* a) {
    dialogs::Script script;
    for (int i = 0; i < 3; ++i) script.answer(dialogs::Answer::Ok);
    EXPECT_TRUE(a->isEnabled()) << a->text().toStdString();
    a->trigger();
    return said(script);
  }
  // The lines' grid on the line of the item: Ctrl+Home, then Down.
  static void toLine(DataGrid* grid, Dataset& lines, const char* kod) {
    grid->view()->setFocus();
    press(Qt::Key_Home, Qt::ControlModifier);
    for (int i = 0; i < lines.recordCount() && textOf(lines, L("Mal_Kodu")) != L(kod); ++i) press(Qt::Key_Down);
    ASSERT_EQ(textOf(lines, L("Mal_Kodu")), L(kod));
  }

  // The open notes' or orders' list answered: on its header grid the row
  // of the document (Ctrl+Home, Down), then "Tamam".
  static std::function<int(QDialog&)> listed(qint64 kayitNo, QString* seen) {
    return [kayitNo, seen](QDialog& d) {
      auto* f = qobject_cast<TFormF_Siz_Irsaliye*>(&d);
      EXPECT_NE(f, nullptr) << d.metaObject()->className();
      if (!f) return int(QDialog::Rejected);
      showActive(f, f->dxDBGrid1->view());
      Dataset& h = f->QuerySonuc;
      *seen = listedColumn(h, L("Islem_Turu"));
      press(Qt::Key_Home, Qt::ControlModifier);
      for (int i = 0; i < h.recordCount() && valueOf(h, L("Kayit_No")).toLongLong() != kayitNo; ++i)
        press(Qt::Key_Down);
      EXPECT_EQ(valueOf(h, L("Kayit_No")).toLongLong(), kayitNo);
      QTest::mouseClick(f->BitBtn2, Qt::LeftButton);
      return f->result();
    };
  }

  // What a grid shows, one line per row, its cells (of the columns of those
  // captions, else every one) joined by "|": "G " before a group heading,
  // "T " before the footer.
  static QStringList gridLines(const DataGrid* grid, const QStringList& captions = {}) {
    const gridexport::Table t = grid->exportTable();
    QStringList out;
    for (const gridexport::Row& r : t.rows) {
      QStringList cells;
      for (int c = 0; c < r.values.size(); ++c)
        if (captions.isEmpty() || captions.contains(t.columns[c].caption))
          cells << gridexport::displayText(r.values[c], t.columns[c].type, t.columns[c].displayFormat);
      const QString prefix = r.kind == gridexport::Row::Kind::Group   ? L("G ")
                             : r.kind == gridexport::Row::Kind::Total ? L("T ")
                                                                      : QString();
      out << prefix + cells.join(L("|"));
    }
    return out;
  }

  // The invoice window's "Kdv Matrahı", "Toplam Kdv", "Genel Toplam" and
  // "Kalan Bedel" as it shows them.
  static QString shownTotals(const TFormSatis_Islem* f) {
    return QStringList{f->Kdv_Matrah->text(), f->Kdv->text(), f->Genel_Toplam->text(), f->Kalan_Bedel->text()}.join(
        QLatin1Char('/'));
  }

  // The newest document of a kind.
  qint64 newest(const QString& kind) {
    return db->scalar(L("SELECT MAX(Kayit_No) FROM Satis_Islem WHERE Islem_Turu = :t"), {{L("t"), kind}}).toLongLong();
  }

  // ---- The week's steps.
  void typeCards();
  void chooseProfileAndDesk();
  void takeOrders();
  void invoiceTheGivenOrder();
  void deliverPartOfTheOrder();
  void orderTheProforma();
  void invoiceTheNoteAndTheRest();
  void collect();
  void repair();
  struct MonthEnd {
    QStringList stock;          // "Özet Envanter" on the screen: item|quantity|cost|value, then the total
    QStringList vat;            // "Fatura İcmal Listesi" on the screen: kind|base|VAT, then the total
    QString position;           // "Durum Raporu": its rows, "section sign key amount currency"
    QStringList statements[2];  // the customer card's statement of M1 and T1: debit|credit|rest, last balance
  };
  void monthEnd(MonthEnd& shown);
  void settingsWindow(const std::function<void(TFormAyarlar&)>& change);

  qint64 alinan = 0, proforma = 0, verilen = 0;  // the orders and the proforma
  qint64 alis = 0;                               // the purchase invoice
  qint64 irsaliye = 0;                           // the delivery note
  qint64 proformaSiparisi = 0;                   // the order the proforma became
  qint64 satis = 0;                              // the sales invoice
  qint64 ariza = 0, servisFaturasi = 0;          // the repair form and its invoice

  TFormAnaForm* frame = nullptr;
  QLocale savedLocale;
};
BALMO_ON_BOTH_ENGINES(BusinessWeek);

// ---------------------------------------------------------------------------
// Step 1: the cards, each in its window.

// The dollar ("Döviz Tanımlama") at 40 TL ("Günlük Kur Girişi"); the items
// ("Ürün Tanımlamaları"), sold and bought without VAT in the price:
//   A1 ÇAY     sold 100, bought 60, VAT 20 %
//   A2 KAHVE   sold 250, bought 150, VAT 10 %
//   P1 FİLTRE  sold 50, bought 30, VAT 20 % (the repair's part)
// the customer M1 and the supplier T1 ("Cari Kart Tanımlamaları"), the cash
// desk ANA ("Kasa Tanımlama"), the bank ZİRAAT with its branch MERKEZ
// ("Banka && Şube") and its account TR01 ("Banka Hesabı").
void BusinessWeek::typeCards() {
  {
    auto* w = command<TFormPara>("DvizTanmlama1Click", "TFormPara");
    ASSERT_NE(w, nullptr);
    dialogs::Script script;
    press(Qt::Key_F8);
    retype(w->DBEdit1, L("ABD"));
    retype(w->DBEdit2, L("Amerikan Doları"));
    retype(w->DBEdit3, L("USD"));
    press(Qt::Key_F2);
    EXPECT_EQ(said(script), QStringList());
    closeWindow(w);
  }
  {
    auto* w = command<TFormGunlukKur>("GnlkKurGirii1Click", "TFormGunlukKur");
    ASSERT_NE(w, nullptr);
    Dataset& para = DataModule2->TablePara;
    ASSERT_TRUE(para.locate(L("Kisaltma"), L("USD")));
    w->DBGrid1->setCurrentColumn(L("Kur"));
    w->DBGrid1->view()->setFocus();
    dialogs::Script script;
    type(L("40"));
    press(Qt::Key_Return);
    press(Qt::Key_Up);
    EXPECT_EQ(said(script), QStringList());
    closeWindow(w);
  }
  EXPECT_DOUBLE_EQ(number(L("SELECT Kur FROM Para WHERE Kisaltma = 'USD'")), 40);

  {
    ASSERT_TRUE(frame->runCommand(L("StokTanm1Click")));
    TFormStok* w = FormStok;
    ASSERT_NE(w, nullptr);
    showActive(w, w->DBEdit2);
    const struct {
      const char *kod, *ad, *satis, *alis, *kdv;
    } cards[] = {
        {"A1", "ÇAY", "100", "60", "20"}, {"A2", "KAHVE", "250", "150", "10"}, {"P1", "FİLTRE", "50", "30", "20"}};
    for (const auto& c : cards) {
      SCOPED_TRACE(c.kod);
      dialogs::Script script;
      w->DBEdit2->setFocus();
      press(Qt::Key_F8);
      ASSERT_EQ(DataModule2->TableStok.state(), DatasetState::Insert);
      retype(w->DBEdit1, L(c.kod));
      retype(w->DBEdit2, L(c.ad));
      retype(w->DBEdit4, L("ADET"));
      retype(w->salePrice[0], L(c.satis));
      // Both purchase prices: the second is the one purchases are priced at.
      for (int i = 0; i < 2; ++i) {
        retype(w->purchasePrice[i], L(c.alis));
        pick(w->purchaseVat[i], L(c.kdv));
        pick(w->purchaseVatState[i], L("Dahil Değil"));
      }
      pick(w->saleVat[0], L(c.kdv));
      pick(w->saleVatState[0], L("Dahil Değil"));
      w->DBEdit2->setFocus();
      press(Qt::Key_F2);
      EXPECT_EQ(said(script), QStringList());
      EXPECT_EQ(DataModule2->TableStok.state(), DatasetState::Browse);
    }
    closeWindow(w);
  }
  EXPECT_EQ(row(L("SELECT Mal_Adi, Birim, Satis_Fiyat1, Kdv_Orani, Kdv_Durum, Alis_Fiyat1, Alis_Kdv1, Alis_Kdv_Durum1 "
                  "FROM Stok ORDER BY Mal_Kodu")),
            L("ÇAY/ADET/100/20/Dahil Değil/60/20/Dahil Değil | KAHVE/ADET/250/10/Dahil Değil/150/10/Dahil Değil | "
              "FİLTRE/ADET/50/20/Dahil Değil/30/20/Dahil Değil"));

  {
    ASSERT_TRUE(frame->runCommand(L("MteriTanmlar1Click")));
    TFormMusteri* w = FormMusteri;
    ASSERT_NE(w, nullptr);
    const auto& p = w->pages;
    for (const auto& [no, ad] : {std::pair{"M1", "ALFA MARKET"}, std::pair{"T1", "BETA TOPTAN"}}) {
      showActive(w, p.DBEdit3);
      dialogs::Script script;
      press(Qt::Key_F8);
      ASSERT_EQ(DataModule2->TableMusteri.state(), DatasetState::Insert);
      retype(p.DBEdit1, L(no));
      retype(p.DBEdit2, L(no));
      retype(p.DBEdit3, L(ad));
      press(Qt::Key_F2);
      EXPECT_EQ(said(script), QStringList());
      EXPECT_EQ(DataModule2->TableMusteri.state(), DatasetState::Browse);
    }
    closeWindow(w);
  }
  EXPECT_EQ(row(L("SELECT Musteri_No, Cari_Kod, Ad FROM Musteri ORDER BY Musteri_No")),
            L("M1/M1/ALFA MARKET | T1/T1/BETA TOPTAN"));

  {
    auto* w = command<TFormKasa_Tanim>("dxBarButton4Click", "TFormKasa_Tanim");
    ASSERT_NE(w, nullptr);
    dialogs::Script script;
    press(Qt::Key_F8);
    ASSERT_EQ(focused(), w->DBEdit1);
    type(L("ana"));
    press(Qt::Key_F2);
    EXPECT_EQ(said(script), QStringList());
    closeWindow(w);
  }
  EXPECT_EQ(row(L("SELECT Kasa_Kodu FROM Kasa_Turleri ORDER BY Kasa_Kodu")), L("ANA | MERKEZ"));

  {
    auto* w = command<TFormBankaSube>("BankaTanmlamalar1Click", "TFormBankaSube");
    ASSERT_NE(w, nullptr);
    dialogs::Script script;
    w->DBEdit1->setFocus();
    press(Qt::Key_F8);
    retype(w->DBEdit1, L("ZİRAAT"));
    press(Qt::Key_F2);
    press(Qt::Key_F11);  // the branches' page
    press(Qt::Key_F8);
    ASSERT_EQ(focused(), w->DBEdit3);
    type(L("MERKEZ"));
    press(Qt::Key_F2);
    EXPECT_EQ(said(script), QStringList());
    closeWindow(w);
  }
  {
    auto* w = command<TFormBankaHesap>("BankaHesabTanm1Click", "TFormBankaHesap");
    ASSERT_NE(w, nullptr);
    dialogs::Script script;
    // New (F8) opens the bank's branches at once: MERKEZ typed, Enter.
    script.onDialog([](QDialog& d) {
      showActive(&d);
      type(L("MERKEZ"));
      press(Qt::Key_Return);
      press(Qt::Key_Return);
      return d.result();
    });
    w->DBGrid1->view()->setFocus();
    press(Qt::Key_F8);
    ASSERT_EQ(focused(), static_cast<QWidget*>(w->DBEdit2));
    type(L("TR01"));
    press(Qt::Key_F2);
    EXPECT_EQ(said(script), QStringList());
    EXPECT_TRUE(script.unused().isEmpty());
    closeWindow(w);
  }
  EXPECT_EQ(row(L("SELECT Hesap_no, Banka, Sube, Kur FROM Hesap_No")), L("TR01/ZİRAAT/MERKEZ/TL"));
  EXPECT_EQ(row(L("SELECT Hesap_Kodu, Islem_Adi, Banka FROM Banka_Hesap_Durum")), L("TR01/ANA HESAP/ZİRAAT"));
}

// "Program Ayarları" from the main window, changed by `change` and closed
// with its OK.
void BusinessWeek::settingsWindow(const std::function<void(TFormAyarlar&)>& change) {
  dialogs::Script script;
  bool shown = false;
  script.onDialog([&](QDialog& d) {
    auto* form = dynamic_cast<TFormAyarlar*>(&d);
    EXPECT_NE(form, nullptr);
    if (!form) return int(QDialog::Rejected);
    shown = true;
    showActive(form);
    change(*form);
    QTest::mouseClick(form->BitBtn1, Qt::LeftButton);
    return form->result();
  });
  ASSERT_TRUE(frame->runCommand(L("ProgramAyalar1Click")));
  ASSERT_TRUE(shown);
  EXPECT_EQ(said(script), QStringList());
  EXPECT_TRUE(script.unanswered().isEmpty());
}

// The settings window's page that holds a control shown, as a click on
// its tab shows it.
void toPageOf(TFormAyarlar& form, QWidget* control) {
  ASSERT_NE(control, nullptr);
  for (int i = 0; i < form.PageControl1->count(); ++i)
    if (form.PageControl1->widget(i)->isAncestorOf(control)) {
      QTabBar* bar = form.PageControl1->tabBar();
      QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(i).center());
    }
  EXPECT_TRUE(control->isVisible()) << control->objectName().toStdString();
}

// The company's default posting profile and cash desk, chosen in "Program
// Ayarları" as a user chooses them: on the page that holds it, "Fiş Türü"'s
// button opens the profiles, FATURALANDI (stock and account posted) is
// taken with Enter; "Kasa Kodu" is set to ANA; OK. The desk is the
// workstation's from the next start, so the program is started again.
void BusinessWeek::chooseProfileAndDesk() {
  ASSERT_NO_FATAL_FAILURE(settingsWindow([](TFormAyarlar& form) {
    QPushButton* profil = form.chooserOf(L("Sistem"), L("Faturalandi"));
    ASSERT_NO_FATAL_FAILURE(toPageOf(form, profil));
    QString listed;
    dialogs::Script script;
    script.onDialog([&listed](QDialog& p) {
      auto& picker = dynamic_cast<TFormFis_Tur_Ara&>(p);
      showActive(&picker, picker.dxDBGrid1->view());
      listed = listedColumn(picker.ADOQueryFis_Turu, L("Fis_Adi"));
      press(Qt::Key_Home, Qt::ControlModifier);
      for (int i = 0; i < 4 && textOf(picker.ADOQueryFis_Turu, L("Fis_Adi")) != L("FATURALANDI"); ++i)
        press(Qt::Key_Down);
      press(Qt::Key_Return);
      return picker.result();
    });
    QTest::mouseClick(profil, Qt::LeftButton);
    EXPECT_EQ(listed, L("EXPRESS,FATURALANDI,IPTAL,VARSAYILAN"));
    EXPECT_EQ(said(script), QStringList());
    auto* kasa = qobject_cast<QComboBox*>(form.controlOf(L("Sistem"), L("Kasa_Kodu")));
    ASSERT_NO_FATAL_FAILURE(toPageOf(form, kasa));
    pick(kasa, L("ANA"));
  }));
  EXPECT_EQ(row(L("SELECT Faturalandi, Kasa_Kodu FROM Sistem")), L("FATURALANDI/ANA"));
  // FATURALANDI, as a new company has it, posts stock and the account.
  EXPECT_EQ(row(L("SELECT Fis_Turu, Stok_Entegre, Cari_Entegre FROM Fis_Turu WHERE Fis_Adi = 'FATURALANDI'")),
            L("Fatura/True/True"));
  closeProgram();
  ASSERT_NO_FATAL_FAILURE(startProgram());
  EXPECT_EQ(Varsayilan_Kasa_Kodu, L("ANA"));
}

// ---------------------------------------------------------------------------
// Steps 2 and 3: the orders and the proforma.

// From the customer M1 ("Müşteri'den Gelen Toptan Sipariş"): A1 10 at its
// card's 100 TL, A2 4 at 10 USD (40 TL at the day's rate); the proforma
// for M1 ("Müşteriye Verilen Toptan Proforma"): A1 5. To the supplier T1
// ("Tedarikçiye Verilen Sipariş"): A1 30, A2 10 and P1 5 at their cards'
// purchase prices (60, 150 and 30 TL).
void BusinessWeek::takeOrders() {
  {
    auto* w = command<Siparis_Penceresi>("ToptanVerilenSipari1Click", "TFormSiparis");
    ASSERT_NE(w, nullptr);
    ASSERT_NO_FATAL_FAILURE(order(w, "M1", {{"A1", "10"}, {"A2", "4", "USD", "10"}}));
    alinan = w->belge->kayitNo();
    // The window's totals: 10 × 100 + 4 × 10 USD × 40 = 2,600 TL, VAT
    // 200 + 160 = 360, in all 2,960.
    EXPECT_EQ(w->Kdv_Matrah->text() + L("/") + w->Kdv->text() + L("/") + w->Genel_Toplam->text(),
              L("2.600,00/360,00/2.960,00"));
  }
  {
    auto* w = command<Siparis_Penceresi>("TGProformaClick", "TFormProforma");
    ASSERT_NE(w, nullptr);
    ASSERT_NO_FATAL_FAILURE(order(w, "M1", {{"A1", "5"}}));
    proforma = w->belge->kayitNo();
  }
  {
    auto* w = command<Siparis_Penceresi>("Al5Click", "TFormSiparis");
    ASSERT_NE(w, nullptr);
    ASSERT_NO_FATAL_FAILURE(order(w, "T1", {{"A1", "30"}, {"A2", "10"}, {"P1", "5"}}));
    verilen = w->belge->kayitNo();
  }
  closeAll();
  EXPECT_EQ(row(L("SELECT Islem_Turu, Cari_Kod FROM Satis_Islem WHERE Kayit_No IN (:a, :p, :v) ORDER BY Kayit_No"),
                {{L("a"), alinan}, {L("p"), proforma}, {L("v"), verilen}}),
            L("Toptan Gelen Sipariş/M1 | Toptan Gelen Proforma Fatura/M1 | Verilen Sipariş/T1"));
  // The USD line at the document's rate of 40: 4 × 10 USD = 40 USD, 1,600 TL
  // before its 10 % VAT. The order: 10 × 100 + 1,600 = 2,600 TL, VAT
  // 200 + 160 = 360, in all 2,960 TL.
  EXPECT_EQ(row(L("SELECT Fiyat, Fiyat_Kur, Tutar, TLTutar FROM Satis_Alt WHERE Islem_No = :a AND Mal_Kodu = 'A2'"),
                {{L("a"), alinan}}),
            L("10/USD/40/1600"));
  EXPECT_EQ(row(L("SELECT Kdv_Matrah, Kdv, Genel_Toplam, Kalan_Kur FROM Satis_Islem WHERE Kayit_No = :a"),
                {{L("a"), alinan}}),
            L("2600/360/2960/TL"));
  // The given order: 30 × 60 + 10 × 150 + 5 × 30 = 3,450 TL, VAT 360 + 150 +
  // 30 = 540.
  EXPECT_EQ(row(L("SELECT Kdv_Matrah, Kdv, Genel_Toplam FROM Satis_Islem WHERE Kayit_No = :v"), {{L("v"), verilen}}),
            L("3450/540/3990"));
}

// ---------------------------------------------------------------------------
// Step 4: the given order invoiced, one line cut in the invoice window.

// "&Faturalandır" on the given order writes its purchase invoice and opens
// it in the invoice window; there A2's line is cut from 10 to 8: its
// quantity cell typed over, F2.
void BusinessWeek::invoiceTheGivenOrder() {
  auto* w = command<Siparis_Penceresi>("Al5Click", "TFormSiparis");
  ASSERT_NE(w, nullptr);
  ASSERT_EQ(w->belge->kayitNo(), verilen);
  EXPECT_EQ(run(w->Faturalandr1), QStringList());
  alis = newest(L("Faturalı Alış"));
  ASSERT_GT(alis, 0);
  TFormSatis_Islem* f = FormSatis_Islem;
  ASSERT_NE(f, nullptr);
  ASSERT_EQ(f->belge->kayitNo(), alis);
  showActive(f, f->DBGrid1->view());
  Dataset& lines = f->belge->TableSatis_Alt_Irs;
  ASSERT_NO_FATAL_FAILURE(toLine(f->DBGrid1, lines, "A2"));
  ASSERT_NO_FATAL_FAILURE(toCell(f->DBGrid1, "Miktar"));
  dialogs::Script script;
  type(L("8"));
  press(Qt::Key_F2);
  EXPECT_EQ(said(script), QStringList());
  EXPECT_FALSE(lines.editing());
  EXPECT_FALSE(f->belge->TableSatis_Isl_Irs.editing());
  // The window shows the cut invoice's totals (worked out in the test).
  EXPECT_EQ(shownTotals(f), L("3.150,00/510,00/3.660,00/3.660,00"));
  closeAll();
}

// ---------------------------------------------------------------------------
// Step 5: part of the received order delivered.

// "İrsaliyelendir" on the received order writes its delivery note with
// every open line and opens it; there A1's line is cut from 10 to 6.
void BusinessWeek::deliverPartOfTheOrder() {
  auto* w = command<Siparis_Penceresi>("ToptanVerilenSipari1Click", "TFormSiparis");
  ASSERT_NE(w, nullptr);
  ASSERT_EQ(w->belge->kayitNo(), alinan);
  EXPECT_EQ(run(w->dxBarButton4), QStringList());
  irsaliye = newest(L("Toptan Satış"));
  ASSERT_GT(irsaliye, 0);
  TFormIrsaliye* n = FormIrsaliye;
  ASSERT_NE(n, nullptr);
  ASSERT_EQ(n->belge->kayitNo(), irsaliye);
  showActive(n, n->DBGrid1->view());
  Dataset& lines = n->belge->TableSatis_Alt_Irs;
  ASSERT_NO_FATAL_FAILURE(toLine(n->DBGrid1, lines, "A1"));
  ASSERT_NO_FATAL_FAILURE(toCell(n->DBGrid1, "Miktar"));
  dialogs::Script script;
  type(L("6"));
  press(Qt::Key_F2);
  EXPECT_EQ(said(script), QStringList());
  EXPECT_FALSE(lines.editing());
  closeAll();
}

// ---------------------------------------------------------------------------
// Step 6: the proforma made into an order.

// "Siparişlendir" on the proforma writes its order and opens it.
void BusinessWeek::orderTheProforma() {
  auto* w = command<Siparis_Penceresi>("TGProformaClick", "TFormProforma");
  ASSERT_NE(w, nullptr);
  ASSERT_EQ(w->belge->kayitNo(), proforma);
  EXPECT_EQ(run(w->dxBarButton7), QStringList());
  proformaSiparisi = newest(L("Toptan Gelen Sipariş"));
  ASSERT_GT(proformaSiparisi, alinan);
  closeAll();
}

// ---------------------------------------------------------------------------
// Step 7: the note and the rest of the order on one sales invoice.

// "Toptan Satış Faturası": F8 with M1 chosen in the customer search, its
// number 1001 typed, F2;
// "Faturalanmamış İrsaliyeler" takes the note, "Faturalanmamış Siparişler"
// the rest of the received order (the proforma's order stays); 960 TL typed
// as the down payment, F2; "&Taksitlendir" (Ctrl+V): two instalments, F7,
// Esc.
void BusinessWeek::invoiceTheNoteAndTheRest() {
  ASSERT_TRUE(frame->runCommand(L("ToptanSatFaturas1Click")));
  TFormSatis_Islem* f = FormSatis_Islem;
  ASSERT_NE(f, nullptr);
  showActive(f, f->Ad);
  Dataset& h = f->belge->TableSatis_Isl_Irs;
  {
    dialogs::Script script;
    script.onDialog(customer("M1"));
    press(Qt::Key_F8);
    EXPECT_TRUE(script.unused().isEmpty()) << "the customer search was not opened";
    ASSERT_EQ(textOf(h, L("Cari_Kod")), L("M1"));
    // A typed invoice takes the number the user gives it.
    retype(f->Fatura_No, L("1001"));
    press(Qt::Key_F2);
    EXPECT_EQ(said(script), QStringList());
    ASSERT_FALSE(h.editing());
  }
  satis = f->belge->kayitNo();
  ASSERT_GT(satis, 0);
  {
    dialogs::Script script;
    QString seen;
    script.onDialog(listed(irsaliye, &seen));
    f->FaturalanmamisIrsaliyeler1->trigger();
    EXPECT_TRUE(script.unused().isEmpty()) << "the notes' list was not opened";
    EXPECT_EQ(seen, L("Toptan Satış"));
    EXPECT_EQ(said(script), QStringList());
  }
  {
    dialogs::Script script;
    QString seen;
    script.onDialog(listed(alinan, &seen));
    f->FaturalanmamisSiparisler1->trigger();
    EXPECT_TRUE(script.unused().isEmpty()) << "the orders' list was not opened";
    EXPECT_EQ(seen, L("Toptan Gelen Sipariş,Toptan Gelen Sipariş"));
    EXPECT_EQ(said(script), QStringList());
  }
  {
    dialogs::Script script;
    NoticeRecorder panel;
    retype(f->Pesinat, L("960"));
    press(Qt::Key_F2);
    EXPECT_EQ(said(script) + panel.notices, QStringList());
    EXPECT_FALSE(h.editing());
  }
  {
    dialogs::Script script;
    bool planned = false;
    script.onDialog([&planned](QDialog& d) {
      auto* t = qobject_cast<TFormTaksit*>(&d);
      EXPECT_NE(t, nullptr) << d.metaObject()->className();
      if (!t) return int(QDialog::Rejected);
      showActive(t, t->SpinEdit1);
      t->SpinEdit1->selectAll();
      type(L("2"));
      press(Qt::Key_F7);
      press(Qt::Key_Escape);
      planned = true;
      return t->result();
    });
    showActive(f, f->DBGrid1->view());
    press(Qt::Key_V, Qt::ControlModifier);
    EXPECT_TRUE(planned) << "the instalment plan was not opened";
    EXPECT_EQ(said(script), QStringList());
  }
  EXPECT_EQ(shownTotals(f), L("2.600,00/360,00/2.960,00/2.000,00"));
  EXPECT_EQ(f->Pesinat->text(), L("960,00"));
  closeAll();
}

// ---------------------------------------------------------------------------
// Step 8: a collection from the customer by card and by cheque.

// "Tahsilat Makbuzu": F8 with M1 chosen in the account picker, F2; Ins, 500
// typed, Tab to "Banka Hesabı", F5: the channel chooser, whose first
// channel (TR01's "ANA HESAP") is taken with F4 and Enter. "Çek Alınması":
// F8 with M1, F2; Ins, the cheque number C100 typed, Enter: the new card,
// 700 TL due in 30 days, "Tamam (F2)".
void BusinessWeek::collect() {
  {
    ASSERT_TRUE(frame->runCommand(L("TahsilatMakbuzu1Click")));
    TFormTahsilatMak1* w = FormTahsilatMak1;
    ASSERT_NE(w, nullptr);
    showActive(w, w->DBGrid1->view());
    {
      dialogs::Script script;
      script.onDialog(account("M1"));
      press(Qt::Key_F8);
      EXPECT_TRUE(script.unused().isEmpty()) << "the account picker was not opened";
      press(Qt::Key_F2);
      EXPECT_EQ(said(script), QStringList());
    }
    Dataset& lines = w->makbuz.TableTahsilat_Alt;
    showActive(w, w->DBGrid1->view());
    press(Qt::Key_Insert);
    ASSERT_EQ(lines.state(), DatasetState::Insert);
    type(L("500"));
    for (int i = 0; i < 6 && !(w->DBGrid1->currentField() && w->DBGrid1->currentField()->fieldName().compare(
                                                                 L("Banka_Hesap"), Qt::CaseInsensitive) == 0);
         ++i)
      press(Qt::Key_Tab);
    ASSERT_NE(w->DBGrid1->currentField(), nullptr);
    ASSERT_EQ(w->DBGrid1->currentField()->fieldName().toLower(), L("banka_hesap"));
    dialogs::Script script;
    QString channels;
    script.onDialog([&channels](QDialog& d) {
      auto* chooser = dynamic_cast<TFormHesap_Durum_Ara*>(&d);
      EXPECT_NE(chooser, nullptr) << d.metaObject()->className();
      if (!chooser) return int(QDialog::Rejected);
      showActive(chooser);
      press(Qt::Key_F4);
      press(Qt::Key_Return);
      return chooser->result();
    });
    press(Qt::Key_F5);
    EXPECT_TRUE(script.unused().isEmpty()) << "the channel chooser was not opened";
    if (lines.editing()) press(Qt::Key_F2);
    EXPECT_EQ(said(script), QStringList());
    EXPECT_FALSE(lines.editing());
    closeWindow(w);
  }
  {
    auto* w = command<TFormCek>("ekAlnmas1Click", "TFormCek");
    ASSERT_NE(w, nullptr);
    {
      dialogs::Script script;
      script.onDialog(account("M1"));
      press(Qt::Key_F8);
      EXPECT_TRUE(script.unused().isEmpty()) << "the account picker was not opened";
      press(Qt::Key_F2);
      EXPECT_EQ(said(script), QStringList());
    }
    dialogs::Script script;
    QString card;
    const QDate vade = QDate::currentDate().addDays(30);
    script.onDialog([&card, vade](QDialog& d) {
      auto* f = qobject_cast<TFormPortFoy*>(&d);
      EXPECT_NE(f, nullptr) << d.metaObject()->className();
      if (!f) return int(QDialog::Rejected);
      showActive(f, f->DBEditTutar);
      card = d.windowTitle();
      retype(f->DBEditTutar, L("700"));
      retype(f->DBEditVade, vade.toString(L("dd.MM.yyyy")));
      press(Qt::Key_F2);
      return f->result();
    });
    Dataset& lines = w->fis.TableCek_Senet_Alt;
    press(Qt::Key_Insert);
    ASSERT_EQ(lines.state(), DatasetState::Insert);
    type(L("C100"));
    press(Qt::Key_Return);
    EXPECT_EQ(card, L("Müşteri Çeki"));
    if (lines.editing()) press(Qt::Key_F2);
    EXPECT_EQ(said(script), QStringList());
    EXPECT_FALSE(lines.editing());
    closeWindow(w);
  }
  closeAll();
}

// ---------------------------------------------------------------------------
// Step 9: a repair with a part, a service and an advance, invoiced.

// The fee BAKIM of 240 TL, VAT 20 % included, typed into "Servis Bedelleri"
// (its service card comes with it); "Teknik Servisi Faturalandırınca Cariye
// Yansıt" ticked in the settings. "Gelen Arızalar": F8 with ALFA MARKET
// chosen in the customer picker, 100 typed as "Peşinat", F2 (the form takes
// a service row of every fee); "Parça Talep/Değişim": F8 with P1 chosen,
// 1 asked for and 1 used; "Hizmet Takip": the BAKIM row chosen and billed
// at its price (Space in "Durum" and "Hesapla"), "Kaydet"; then "Servis
// İşlemlerini Faturalandır/Güncelle", its question answered Yes.
void BusinessWeek::repair() {
  {
    auto* w = command<TFormServis_Bedelleri>("ServisBedelleri1Click", "TFormServis_Bedelleri");
    ASSERT_NE(w, nullptr);
    dialogs::Script script;
    showActive(w, w->DBGrid1->view());
    type(L("bakım"));  // the first letter starts the fee in the empty list
    ASSERT_EQ(DataModule1->TableServis_Bedelleri.state(), DatasetState::Insert);
    press(Qt::Key_Return);
    type(L("periyodik bakım"));
    press(Qt::Key_Return);
    press(Qt::Key_Return);  // the group, a pick
    type(L("240"));
    press(Qt::Key_Return);
    closeWindow(w);  // leaving the window saves the row
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(said(script), QStringList());
  }
  EXPECT_EQ(row(L("SELECT Servis_Adi, Servis_Ucreti, Doviz, Kdv_Oran, Kdv_Durum FROM Servis_Bedelleri")),
            L("BAKIM/240/TL/20/Dahil"));
  EXPECT_EQ(row(L("SELECT Hizmet, Satis_Fiyat1, Kdv_Orani, Kdv_Durum FROM Stok WHERE Mal_Kodu = 'BAKIM'")),
            L("True/240/20/Dahil"));

  ASSERT_NO_FATAL_FAILURE(settingsWindow([](TFormAyarlar& form) {
    QWidget* box = form.controlOf(L("Sistem"), L("Tkn_Srv_Snr_Ftr"));
    ASSERT_NO_FATAL_FAILURE(toPageOf(form, box));
    box->setFocus();
    press(Qt::Key_Space);
  }));
  EXPECT_EQ(row(L("SELECT Tkn_Srv_Snr_Ftr FROM Sistem")), L("True"));

  auto* w = command<TFormAriza_Form>("GelenArzalar1Click", "TFormAriza_Form");
  ASSERT_NE(w, nullptr);
  Dataset& h = w->form.TableAriza_Form;
  {
    dialogs::Script script;
    script.onDialog([](QDialog& d) {
      auto* f = qobject_cast<TFormAdres_Cari_Ara*>(&d);
      EXPECT_NE(f, nullptr) << d.metaObject()->className();
      if (!f) return int(QDialog::Rejected);
      showActive(f);
      retype(f->EditAd, L("ALFA"));
      f->dxDBGrid1->view()->setFocus();
      press(Qt::Key_F2);
      return f->result();
    });
    press(Qt::Key_F8);
    EXPECT_TRUE(script.unused().isEmpty()) << "the customer picker was not opened";
    ASSERT_EQ(h.state(), DatasetState::Insert);
    EXPECT_EQ(textOf(h, L("Car_Kod")), L("M1"));
    retype(w->DBEditPesinat_Ucr, L("100"));
    press(Qt::Key_F2);
    EXPECT_EQ(said(script), QStringList());
    ASSERT_FALSE(h.editing());
  }
  ariza = w->form.kayitNo();
  ASSERT_GT(ariza, 0);
  {
    dialogs::Script script;
    bool opened = false;
    script.onDialog([&opened](QDialog& d) {
      auto* p = qobject_cast<TFormKll_Parcalar*>(&d);
      EXPECT_NE(p, nullptr) << d.metaObject()->className();
      if (!p) return int(QDialog::Rejected);
      opened = true;
      showActive(p, p->DBGrid1->view());
      {
        dialogs::Script search;
        search.onDialog(item("P1"));
        press(Qt::Key_F8);
        EXPECT_TRUE(search.unused().isEmpty()) << "the stock search was not opened";
      }
      EXPECT_EQ(textOf(p->Parcalar, L("Stok_Kodu")), L("P1"));
      for (const char* column : {"Talep", "Miktar"}) {
        toCell(p->DBGrid1, column);
        type(L("1"));
      }
      press(Qt::Key_F2);
      EXPECT_FALSE(p->Parcalar.editing());
      p->BitBtnKapat->click();
      return p->result();
    });
    showActive(w);
    w->ParcaTalep1->trigger();
    EXPECT_TRUE(opened) << "the parts' window was not opened";
    EXPECT_EQ(said(script), QStringList());
  }
  {
    dialogs::Script script;
    bool opened = false;
    script.onDialog([&opened](QDialog& d) {
      auto* f = qobject_cast<TFormGAYAp_Islem*>(&d);
      EXPECT_NE(f, nullptr) << d.metaObject()->className();
      if (!f) return int(QDialog::Rejected);
      opened = true;
      showActive(f, f->DBGrid1->view());
      Dataset& s = f->services();
      EXPECT_EQ(listedColumn(s, L("Hizmet_Kodu")), L("BAKIM"));
      for (const char* column : {"Durum", "Hesapla"}) {
        toCell(f->DBGrid1, column);
        press(Qt::Key_Space);
      }
      f->Kaydet1->trigger();
      EXPECT_FALSE(s.editing());
      f->BitBtn3->click();
      return f->result();
    });
    showActive(w);
    w->HizmetTakip1->trigger();
    EXPECT_TRUE(opened) << "the services' window was not opened";
    EXPECT_EQ(said(script), QStringList());
  }
  EXPECT_EQ(
      row(L("SELECT Hizmet_Kodu, Durum, Hesapla, Ucret FROM Teknik_Servis WHERE Islem_no = :n"), {{L("n"), ariza}}),
      L("BAKIM/True/True/240"));
  EXPECT_EQ(row(L("SELECT Stok_Kodu, Talep, Miktar FROM Ariza_Kll_Dgst WHERE Islem_No = :n"), {{L("n"), ariza}}),
            L("P1/1/1"));
  // The form's charges: the service's 240, the advance of 100, 140 left. Its
  // used part is not among them (the form computes no charge of its parts,
  // Kull_Urun_Bdeli); the invoice charges it.
  EXPECT_EQ(w->DBEditToplam_Bedel->text() + L("/") + w->DBEditPesinat_Ucr->text() + L("/") + w->DBEditKalan_Ucr->text(),
            L("240,00/100,00/140,00"));
  // Before the invoice the form charges nothing, its part has not left the
  // stock, and its advance of 100 is in the desk ANA (960 + 100) to the
  // customer's credit (800 − 100).
  EXPECT_EQ(kalan("P1"), 5);
  EXPECT_DOUBLE_EQ(desk("ANA"), 1060);
  EXPECT_DOUBLE_EQ(balance("M1"), 700);
  expectSound("repair form");
  {
    dialogs::Script script;
    script.answer(dialogs::Answer::Yes);
    showActive(w);
    ASSERT_TRUE(w->Faturalandir1->isEnabled());
    w->Faturalandir1->trigger();
    EXPECT_EQ(said(script),
              QStringList{L("Kullanılan Parça: Aktif Arıza Formu İçin Kullanılan Parçaları Girmek Üzeresiniz. Devam "
                            "Etmek İstiyomusunuz...?")});
    EXPECT_TRUE(script.unused().isEmpty());
  }
  servisFaturasi =
      db->scalar(L("SELECT MAX(Kayit_No) FROM Satis_Islem WHERE Ariza_Relation = :n"), {{L("n"), ariza}}).toLongLong();
  ASSERT_GT(servisFaturasi, 0);
  TFormSatis_Islem* f = FormSatis_Islem;
  ASSERT_NE(f, nullptr);
  ASSERT_EQ(f->belge->kayitNo(), servisFaturasi);
  EXPECT_EQ(shownTotals(f), L("250,00/50,00/300,00/200,00"));
  EXPECT_EQ(f->Pesinat->text(), L("100,00"));
  closeAll();
}

// ---------------------------------------------------------------------------
// Step 10: the month's end.

// "Özet Envanter" on the screen; "Fatura İcmal Listesi" on the screen;
// "Durum Raporu" with every grouping taken off, on the screen; the
// customer card ("Cari Kart Tanımlamaları") with its "Hesap Extrası" down,
// on M1 and then T1 (F11, the customer search).
void BusinessWeek::monthEnd(MonthEnd& shown) {
  {
    dialogs::Script script;
    bool seen = false;
    script.onDialog([&](QDialog& d) {
      auto* w = qobject_cast<TFormAlisMaliyet*>(&d);
      EXPECT_NE(w, nullptr) << d.metaObject()->className();
      if (!w) return int(QDialog::Rejected);
      showActive(w);
      QTest::mouseClick(w->RadioGroup2->findChild<QRadioButton*>(L("RadioGroup2_%1").arg(MaliyetPenceresi::CiktiEkran)),
                        Qt::LeftButton);
      script.onDialog([&](QDialog& r) {
        auto* e = qobject_cast<TFormAlis_Maliyet_Ekran*>(&r);
        EXPECT_NE(e, nullptr) << r.metaObject()->className();
        if (!e) return int(QDialog::Rejected);
        seen = true;
        shown.stock = gridLines(e->dxDBGrid1, {L("Ürün Kodu"), L("Ürün Adı"), L("Miktar"), L("Maliyet"), L("Tutar")});
        shown.stock << e->dxDBGrid1->footerText(L("A_Tutar"));
        return int(QDialog::Rejected);
      });
      QTest::mouseClick(w->BitBtn1, Qt::LeftButton);
      return int(QDialog::Rejected);
    });
    ASSERT_TRUE(frame->runCommand(L("dxBarButton21Click")));
    EXPECT_TRUE(seen) << "the stock cost was not shown";
    EXPECT_EQ(said(script), QStringList());
  }
  {
    ASSERT_TRUE(frame->runCommand(L("KdvRaporlar1Click")));
    TFormKdv_Raporlari* w = FormKdv_Raporlari;
    ASSERT_NE(w, nullptr);
    showActive(w, w->BitBtn1);
    EXPECT_EQ(radioIndex(w->RadioGroup1), 0);  // "Ekran"
    dialogs::Script script;
    script.onDialog([&](QDialog& d) {
      auto* e = qobject_cast<TFormKdv_Oran_Ekran*>(&d);
      EXPECT_NE(e, nullptr) << d.metaObject()->className();
      if (!e) return int(QDialog::Rejected);
      shown.vat = gridLines(e->dxDBGrid1);
      e->BitBtn5->click();
      return e->result();
    });
    press(Qt::Key_Space);
    EXPECT_EQ(said(script), QStringList());
    closeWindow(w);
  }
  {
    dialogs::Script script;
    script.onDialog([&](QDialog& d) {
      auto* w = qobject_cast<TFormDurum_Raporu*>(&d);
      EXPECT_NE(w, nullptr) << d.metaObject()->className();
      if (!w) return int(QDialog::Rejected);
      showActive(w);
      EXPECT_TRUE(w->RadioEkran->isChecked());
      for (QCheckBox* g : w->grup)
        if (g->isChecked()) {
          g->setFocus();
          press(Qt::Key_Space);
          EXPECT_FALSE(g->isChecked()) << g->text().toStdString();
        }
      script.onDialog([](QDialog& p) {
        EXPECT_EQ(p.objectName(), L("RaporOnizleme"));
        return int(QDialog::Rejected);
      });
      QTest::mouseClick(w->BitBtn1, Qt::LeftButton);
      QStringList rows;
      Dataset& t = w->ADOQueryDurum;
      for (t.first(); !t.eof(); t.next())
        rows << QStringList{textOf(t, L("Modul")), textOf(t, L("Durum")), textOf(t, L("Urun_Kodu")),
                            QString::number(numberOf(t, L("Fiyat"))), textOf(t, L("Doviz"))}
                    .join(L(" "));
      shown.position = rows.join(L("; "));
      return int(QDialog::Rejected);
    });
    ASSERT_TRUE(frame->runCommand(L("dxBarButton11Click")));
    EXPECT_EQ(said(script), QStringList());
    EXPECT_TRUE(script.unanswered().isEmpty()) << script.unanswered().join(L("; ")).toStdString();
  }
  {
    ASSERT_TRUE(frame->runCommand(L("MteriTanmlar1Click")));
    TFormMusteri* w = FormMusteri;
    ASSERT_NE(w, nullptr);
    customercard::Statement& extre = *w->statement;
    int i = 0;
    for (const char* no : {"M1", "T1"}) {
      showActive(w, w->pages.DBEdit3);
      dialogs::Script script;
      script.onDialog(customer(no));
      press(Qt::Key_F11);
      EXPECT_EQ(said(script), QStringList());
      EXPECT_EQ(textOf(DataModule2->TableMusteri, L("Musteri_No")), L(no));
      if (!extre.SpeedButton2->isChecked()) QTest::mouseClick(extre.SpeedButton2, Qt::LeftButton);
      ASSERT_TRUE(extre.ADOQueryExtra().active());
      const QStringList lines = gridLines(extre.dxDBGrid1);
      shown.statements[i++] =
          QStringList{extre.DBEdit31->text() + L("|") + extre.DBEdit32->text() + L("|") + extre.DBEdit33->text(),
                      lines.isEmpty() ? QString() : lines.last().section(QLatin1Char('|'), -1)};
    }
    closeWindow(w);
  }
  closeAll();
}

}  // namespace

// The whole week; after each step the books as the raw rows give them
// against the figures worked out by hand.
TEST_P(BusinessWeek, AWeekInANewCompany) {
  Books b;  // a new company: nothing on hand, no order, no balance
  ASSERT_NO_FATAL_FAILURE(typeCards());
  expectBooks("cards", b);
  ASSERT_NO_FATAL_FAILURE(chooseProfileAndDesk());

  ASSERT_NO_FATAL_FAILURE(takeOrders());
  // Orders and proformas move no stock and post nothing to the accounts.
  b.alinan = L("A1 10, A2 4");
  b.proforma = L("A1 5");
  b.verilen = L("A1 30, A2 10, P1 5");
  expectBooks("orders", b);

  ASSERT_NO_FATAL_FAILURE(invoiceTheGivenOrder());
  // Bought A1 30, A2 10 cut to 8, P1 5; the cut order line is open for the
  // 10 − 8 = 2 not invoiced. Owed to the supplier: 30 × 60 + 8 × 150 +
  // 5 × 30 = 3,150 TL plus VAT 360 + 120 + 30 = 510, in all 3,660, in one
  // instalment.
  const double kAlisToplami = 3150 + 510;
  EXPECT_EQ(row(L("SELECT Kdv_Matrah, Kdv, Genel_Toplam FROM Satis_Islem WHERE Kayit_No = :f"), {{L("f"), alis}}),
            L("3150/510/3660"));
  b.a1 = 30, b.a2 = 8, b.p1 = 5;
  b.verilen = L("A1 0, A2 2, P1 0");
  b.t1 = -kAlisToplami;
  b.t1Taksit = L("3660.00");
  expectBooks("purchase invoice", b);

  ASSERT_NO_FATAL_FAILURE(deliverPartOfTheOrder());
  // Delivered A1 6 of 10 and A2 4 of 4: on hand 30 − 6 = 24 and 8 − 4 = 4,
  // the order open for A1 10 − 6 = 4. A note posts nothing to the account.
  EXPECT_EQ(row(L("SELECT Mal_Kodu, Miktar, Stok FROM Satis_Alt WHERE Islem_No = :n ORDER BY Sira_Numarasi"),
                {{L("n"), irsaliye}}),
            L("A1/6/EVET | A2/4/EVET"));
  b.a1 = 30 - 6, b.a2 = 8 - 4;
  b.alinan = L("A1 4, A2 0");
  expectBooks("delivery note", b);

  ASSERT_NO_FATAL_FAILURE(orderTheProforma());
  // The proforma's order is open for its A1 5; the proforma itself keeps
  // its line.
  EXPECT_EQ(
      db->scalar(L("SELECT Irs_Kayit_No FROM Satis_Islem WHERE Kayit_No = :p"), {{L("p"), proforma}}).toLongLong(),
      proformaSiparisi);
  b.proformaSiparisi = L("A1 5");
  expectBooks("proforma's order", b);

  ASSERT_NO_FATAL_FAILURE(invoiceTheNoteAndTheRest());
  // The invoice: the note's A1 6 and A2 4 (their stock moved with the
  // note) and the order's A1 4, which leaves the warehouse now: 24 − 4 =
  // 20. 10 × 100 + 4 × 10 USD × 40 = 2,600 TL, VAT 200 + 160 = 360, in all
  // 2,960; 960 paid down into the desk ANA, (2,960 − 960) / 2 = 1,000 in
  // each of the two instalments; the customer owes 2,960 − 960 = 2,000.
  EXPECT_EQ(row(L("SELECT Mal_Kodu, Miktar, Stok FROM Satis_Alt WHERE Islem_No = :f ORDER BY Sira_Numarasi, Kayit_No"),
                {{L("f"), satis}}),
            L("A1/6/HAYIR | A2/4/HAYIR | A1/4/EVET"));
  EXPECT_EQ(row(L("SELECT Kdv_Matrah, Kdv, Genel_Toplam, Pesinat, Kalan_Miktar FROM Satis_Islem WHERE Kayit_No = :f"),
                {{L("f"), satis}}),
            L("2600/360/2960/960/2000"));
  // The instalments fall due a month apart from the invoice's own term:
  // today (the customer's card gives no days), a month later.
  {
    Dataset t(db.get(), L("SELECT Vade_Tarihi FROM Taksitler WHERE Islem_No = :f ORDER BY Vade_Tarihi"));
    t.setParam(L("f"), satis);
    t.open();
    QList<QDate> vadeler;
    for (t.first(); !t.eof(); t.next()) vadeler << valueOf(t, L("Vade_Tarihi")).toDate();
    EXPECT_EQ(vadeler, (QList<QDate>{QDate::currentDate(), QDate::currentDate().addMonths(1)}));
  }
  // The note is the invoice's now.
  EXPECT_EQ(row(L("SELECT Fatura_No, Irs_Kayit_No FROM Satis_Islem WHERE Kayit_No = :n"), {{L("n"), irsaliye}}),
            L("1001/%1").arg(satis));
  const double kSatisToplami = 2600 + 360, kPesinat = 960;
  b.a1 = 24 - 4;
  b.alinan = L("A1 0, A2 0");
  b.m1 = kSatisToplami - kPesinat;
  b.m1Taksit = L("1000.00 + 1000.00");
  b.ana = kPesinat;
  expectBooks("sales invoice", b);

  ASSERT_NO_FATAL_FAILURE(collect());
  // 500 by card into the bank, 700 by a cheque into the portfolio: the
  // customer owes 2,000 − 500 − 700 = 800; the instalments stay as planned
  // (the receipts close no item).
  const double kKart = 500, kCek = 700;
  b.m1 -= kKart + kCek;
  b.tr01 = kKart;
  b.cekler = L("C100 700");
  expectBooks("collection", b);

  ASSERT_NO_FATAL_FAILURE(repair());
  // The repair invoice: P1 1 × 50 plus 20 % VAT, BAKIM 240 with its 20 %
  // inside (200 + 40): 250 TL, VAT 10 + 40 = 50, in all 300; the advance of
  // 100 its cash down payment into the form's desk ANA, 300 − 100 = 200
  // left in one instalment. P1 on hand 5 − 1 = 4; the customer owes
  // 800 + 300 − 100 = 1,000; the desk holds 960 + 100 = 1,060.
  EXPECT_EQ(row(L("SELECT Mal_Kodu, Miktar, Stok FROM Satis_Alt WHERE Islem_No = :f ORDER BY Sira_Numarasi, Kayit_No"),
                {{L("f"), servisFaturasi}}),
            L("P1/1/EVET | BAKIM/1/EVET"));
  EXPECT_EQ(row(L("SELECT Kdv_Matrah, Kdv, Genel_Toplam, Pesinat, Kalan_Miktar FROM Satis_Islem WHERE Kayit_No = :f"),
                {{L("f"), servisFaturasi}}),
            L("250/50/300/100/200"));
  const double kServisToplami = 250 + 50, kAvans = 100;
  b.p1 = 5 - 1;
  b.m1 += kServisToplami - kAvans;
  b.m1Taksit = L("1000.00 + 1000.00 + 200.00");
  b.ana += kAvans;
  expectBooks("repair", b);

  MonthEnd shown;
  ASSERT_NO_FATAL_FAILURE(monthEnd(shown));
  expectBooks("month's end", b);  // the reports change nothing
  // On hand at the end, at their purchase cost: A1 20 at 60, A2 4 at 150,
  // P1 4 at 30; 1,200 + 600 + 120 = 1,920 for 20 + 4 + 4 = 28 pieces. The
  // screen groups by warehouse, then item, each with its subtotal; this
  // summary leaves the warehouse out, so its one warehouse is the empty one.
  EXPECT_EQ(
      shown.stock,
      (QStringList{L("G Depo: (boş) (3 kayıt)||28,00||1.920,00"), L("G Ürün Kodu: A1 ÇAY (1 kayıt)||20,00||1.200,00"),
                   L("A1|ÇAY|20,00|60,00|1.200,00"), L("G Ürün Kodu: A2 KAHVE (1 kayıt)||4,00||600,00"),
                   L("A2|KAHVE|4,00|150,00|600,00"), L("G Ürün Kodu: P1 FİLTRE (1 kayıt)||4,00||120,00"),
                   L("P1|FİLTRE|4,00|30,00|120,00"), L("T Toplam||28,00||1.920,00"), L("1.920,00")}));
  // Sold: 2,600 + 250 = 2,850 TL, VAT 360 + 50 = 410; bought: 3,150, VAT
  // 510; 6,000 and 920 in all.
  EXPECT_EQ(shown.vat, (QStringList{L("Faturalı Alış|3.150,00|510,00"), L("Faturalı Toptan Satış|2.850,00|410,00"),
                                    L("T Toplam|6.000,00|920,00")}));
  // The bank 500, T1 owed 3,660, M1 owing 1,000, the cheque of 700 to be
  // collected from M1, the desk's 1,060, the stock at its purchase price as
  // above.
  EXPECT_EQ(shown.position, L("Banka + TR01 500 TL; Cari - T1 -3660 TL; Cari + M1 1000 TL; Çek + M1 700 TL; "
                              "Kasa + ANA 1060 TL; Stok + A1 1200 TL; Stok + A2 600 TL; Stok + P1 120 TL"));
  // M1 was charged 2,960 + 300 (each down payment's row charges and credits
  // it) and credited 960 + 500 + 700 + 100 = 2,260, which leaves 1,000;
  // T1 was credited 3,660.
  EXPECT_EQ(shown.statements[0], (QStringList{L("3.260,00|2.260,00|1.000,00"), L("1.000,00")}));
  EXPECT_EQ(shown.statements[1], (QStringList{L("0,00|3.660,00|-3.660,00"), L("-3.660,00")}));
}
