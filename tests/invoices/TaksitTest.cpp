// The instalment plan of an open invoice, on both engines: the window opened
// as the invoice's "&Taksitlendir" opens it over the main window, driven by
// keys. The command refused with payment rows; F7 writing the plan (equal
// shares of the open rest, monthly due dates to the month's last day, keys
// <invoice>T<n>), a changed count writing it anew, the down payment counted
// in; "&Kopyala" from the current row onwards; the refusals of a cancelled
// or closed invoice; per-line instalments only read again; the closing
// refused below zero; the instalment card and the balances; the keys.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableView>
#include <functional>
#include <memory>

#include "data/Balmo_Language.h"
#include "data/Fields.h"
#include "data/Globals.h"
#include "data/Hooks.h"
#include "data/Ticari_Belge.h"
#include "documents/OpenDocumentFixture.h"
#include "fixtures/Notices.h"
#include "fixtures/WindowKeys.h"
#include "invoices/Fatura_Belgesi.h"
#include "invoices/InvoicesWindows.h"
#include "invoices/Satis_Islem_Taksit.h"
#include "invoices/Satis_Islem_Taksit_Formu.h"
#include "invoices/Taksit.h"
#include "platform/DataControls.h"
#include "platform/DataGrid.h"
#include "platform/Dialogs.h"
#include "platform/DisplayFormat.h"

namespace {

const QString kHesapPlani = L("Hesap Planı: Hesap Planı Çıkarılmış Bir Kayıtta Değişiklik Yapamazsınız...!");
const QString kIptal = L("İptal Fatura: İptal Edilmiş Faturada Değişiklik Yapamazsınız...!");

// A saved wholesale invoice of account C1 with one line of 100 TL without
// VAT, open in full (Kalan_Miktar 100 TL), one instalment due 31 January
// 2027; the document's rates TL 1 and USD 25.
class TaksitFormu : public OpenDocumentTest {
 protected:
  void SetUp() override {
    CompanyTest::SetUp();
    if (HasFatalFailure()) return;
    documentCompany({{"TL", 1.0}, {"USD", 25.0}}, {"Taksitler", "Kapali_Fatura", "Cari", "GCari", "Portfoy"});
    db->exec(L("INSERT INTO Stok (Mal_Kodu, Mal_Adi, Alis_Fiyat1, Alis_Kur1) VALUES ('K1', 'Kalem', 50, 'TL')"));
    db->exec(L("INSERT INTO Musteri (Musteri_No, Ad, Cari_Kod) VALUES ('M1', 'Ali', 'C1')"));
    start();
    registerInvoicesWindows();
    notices = std::make_unique<NoticeRecorder>();
    header = insert("Satis_Islem", {{L("Islem_Turu"), L("Faturalı Toptan Satış")},
                                    {L("Musteri_No"), L("M1")},
                                    {L("Ad"), L("Ali")},
                                    {L("Cari_Kod"), L("C1")},
                                    {L("Tarih"), QDate(2026, 12, 1)},
                                    {L("Kalan_Banka"), L("False")},
                                    {L("Kdv_Ayri"), L("B")},
                                    {L("Gen_Ind_Tur"), L("False")},
                                    {L("Gen_Ind_Kur"), L("%")},
                                    {L("Gen_Mas_Kur"), L("TL")},
                                    {L("Kalan_Kur"), L("TL")},
                                    {L("Kalan_Ode_Cesit"), L("Açık Hesap")},
                                    {L("Pesinat"), 0.0},
                                    {L("Pesinat_Kur"), L("TL")},
                                    {L("Pesin_Ode_Cesit"), L("Nakit")},
                                    {L("Pesin_Taksit"), L("False")},
                                    {L("Satir_Taksit"), L("False")},
                                    {L("Taksit_Say"), 1},
                                    {L("Kalan_Vade_Tar"), QDate(2027, 1, 31)},
                                    {L("Genel_Toplam"), 100.0},
                                    {L("Kalan_Miktar"), 100.0}});
    for (const auto& [k, kur] : {std::pair{"TL", 1.0}, std::pair{"USD", 25.0}})
      insert("Islem_Kur", {{L("Islem_No"), header}, {L("Kisaltma"), L(k)}, {L("Kur"), kur}});
    pricedLine(header, L("Faturalı Toptan Satış"), 100, 0);
  }
  void TearDown() override {
    fatura.reset();
    notices.reset();
    OpenDocumentTest::TearDown();
  }

  // The invoice opened as its window opens it.
  void openInvoice() {
    fatura.reset();
    open(header);
    fatura = std::make_unique<Fatura_Belgesi>(*belge);
  }
  Dataset& h() { return belge->TableSatis_Isl_Irs; }
  Dataset& t() { return fatura->TableTaksitler; }

  // "&Taksitlendir" over the main window; run drives the plan window.
  // Whether the window was opened.
  bool taksitlendir(const std::function<void(TFormTaksit&)>& run) {
    bool opened = false;
    script.onDialog([&](QDialog& d) {
      opened = true;
      auto* f = qobject_cast<TFormTaksit*>(&d);
      EXPECT_NE(f, nullptr);
      if (!f) return int(QDialog::Rejected);
      EXPECT_EQ(f->windowTitle(), L("Taksit Formu"));
      showActive(f);
      EXPECT_EQ(focused(), f->SpinEdit1);  // the window starts on the count
      run(*f);
      return f->result();
    });
    Taksitlendir1Click(*fatura, frame.get());
    return opened;
  }

  // The instalment rows of the invoice by key: "key due amount currency".
  QStringList rows() {
    QStringList out;
    QSqlQuery& q = db->run(L("SELECT Taksit_Cari_Kod, Vade_Tarihi, Miktar, Kur FROM Taksitler "
                             "WHERE Islem_No = :n ORDER BY Taksit_Cari_Kod"),
                           {{L("n"), header}});
    while (q.next())
      out << L("%1 %2 %3 %4")
                 .arg(q.value(0).toString(), q.value(1).toDate().toString(L("dd.MM.yyyy")),
                      QString::number(q.value(2).toDouble(), 'f', 4), q.value(3).toString());
    db->release(q);
    return out;
  }
  qint64 rowKey(const QString& key) {
    return db->scalar(L("SELECT Kayit_No FROM Taksitler WHERE Taksit_Cari_Kod = :k"), {{L("k"), key}}).toLongLong();
  }
  QString k(int n) const { return QString::number(header) + L("T") + QString::number(n); }
  QString plan(std::initializer_list<const char*> tail) const {
    QStringList out;
    int n = 0;
    for (const char* r : tail) out << k(++n) + L(" ") + L(r);
    return out.join(L("|"));
  }

  // The count typed into the spin box, which keeps the focus.
  static void typeCount(TFormTaksit& f, int n) {
    f.SpinEdit1->setFocus();
    f.SpinEdit1->selectAll();
    typeIntoFocus(QString::number(n));
  }

  dialogs::Script script;
  std::unique_ptr<NoticeRecorder> notices;  // over the main window's panel
  std::unique_ptr<Fatura_Belgesi> fatura;
  qint64 header = 0;
};
BALMO_ON_BOTH_ENGINES(TaksitFormu);

// An invoice with a payment row: the command tells why and opens nothing.
TEST_P(TaksitFormu, PaymentRowsKeepTheWindowShut) {
  insert("Kapali_Fatura", {{L("Islem_No"), header}});
  openInvoice();
  EXPECT_FALSE(taksitlendir([](TFormTaksit&) {}));
  EXPECT_EQ(notices->notices, QStringList{kHesapPlani});
  EXPECT_TRUE(script.shown().isEmpty());
}

// The count typed and F7: three equal shares of the open 100 due on the
// 31st moved on by months, the shorter month's last day in between (a leap
// year's too); the count saved with the header as the spin box is left.
// Then 2: the three rows go and two are written; the same count with
// another start date re-dates the rows it has.
TEST_P(TaksitFormu, F7WritesThePlanAndACountChangedWritesItAnew) {
  const struct {
    QDate start;
    const char* subat;
  } cases[] = {{QDate(2027, 1, 31), "28.02.2027"}, {QDate(2028, 1, 31), "29.02.2028"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.subat);
    db->exec(L("DELETE FROM Taksitler"));
    db->exec(L("UPDATE Satis_Islem SET Taksit_Say = 1, Kalan_Vade_Tar = :d"), {{L("d"), c.start}});
    openInvoice();
    const QString y = QString::number(c.start.year());
    ASSERT_TRUE(taksitlendir([&](TFormTaksit& f) {
      typeCount(f, 3);
      press(Qt::Key_F7);
      EXPECT_EQ(focused(), f.BitBtn1);
      EXPECT_EQ(db->scalar(L("SELECT Taksit_Say FROM Satis_Islem")).toInt(), 3);
      EXPECT_FALSE(h().editing());
      const QString third = QString::number(100.0 / 3, 'f', 4);
      EXPECT_EQ(rows().join(L("|")), QStringList({k(1) + L(" 31.01.") + y + L(" ") + third + L(" TL"),
                                                  k(2) + L(" ") + L(c.subat) + L(" ") + third + L(" TL"),
                                                  k(3) + L(" 31.03.") + y + L(" ") + third + L(" TL")})
                                          .join(L("|")));
      // The shares are not rounded: they add up to the rest up to floating
      // precision.
      EXPECT_NEAR(db->scalar(L("SELECT SUM(Miktar) FROM Taksitler")).toDouble(), 100, 1e-9);
      EXPECT_EQ(f.Edit1->text(), L("33,33 "));
      EXPECT_EQ(f.DBEdit1->text(), L("100,00 "));
      EXPECT_EQ(f.DBEdit2->text(), L("TL"));
      EXPECT_EQ(t().recordCount(), 3);
      EXPECT_EQ(textOf(t(), L("Taksit_Cari_Kod")), k(1));

      const qint64 first = rowKey(k(1));
      typeCount(f, 2);
      press(Qt::Key_Tab);  // leaving the count saves the header
      EXPECT_EQ(db->scalar(L("SELECT Taksit_Say FROM Satis_Islem")).toInt(), 2);
      EXPECT_EQ(f.Edit1->text(), L("50,00 "));
      f.SpinEdit1->setFocus();
      press(Qt::Key_F7);
      EXPECT_EQ(rows().join(L("|")), QStringList({k(1) + L(" 31.01.") + y + L(" 50.0000 TL"),
                                                  k(2) + L(" ") + L(c.subat) + L(" 50.0000 TL")})
                                          .join(L("|")));
      EXPECT_NE(rowKey(k(1)), first);

      const qint64 kept = rowKey(k(1));
      f.DBDateEdit1->setFocus();
      f.DBDateEdit1->selectAll();
      typeIntoFocus(L("15.06.") + y);
      press(Qt::Key_F7);
      EXPECT_EQ(rows().join(L("|")), QStringList({k(1) + L(" 15.06.") + y + L(" 50.0000 TL"),
                                                  k(2) + L(" 15.07.") + y + L(" 50.0000 TL")})
                                          .join(L("|")));
      EXPECT_EQ(rowKey(k(1)), kept);
      press(Qt::Key_Escape);
      EXPECT_FALSE(f.isVisible());
    }));
    EXPECT_TRUE(notices->notices.isEmpty()) << notices->notices.join(L("\n")).toStdString();
    EXPECT_TRUE(script.unanswered().isEmpty());
  }
}

// What the plan splits: the open rest, or with the down payment counted in
// the whole invoice converted into the rest's currency, whatever the VAT
// mode; the instalments are in the rest's currency.
TEST_P(TaksitFormu, TheAmountToSplitAndItsCurrency) {
  const struct {
    const char *pesinTaksit, *kdvAyri, *kalanKur;
    double kalan, tutar;
  } cases[] = {
      {"False", "B", "TL", 70, 70},
      {"True", "B", "TL", 70, 100},
      {"True", "Y", "TL", 70, 100},
      {"True", "B", "USD", 2.8, 4},
      {"False", "B", "USD", 2.8, 2.8},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.pesinTaksit) + c.kdvAyri + c.kalanKur);
    db->exec(L("UPDATE Satis_Islem SET Pesin_Taksit = :p, Kdv_Ayri = :v, Kalan_Kur = :k, Kalan_Miktar = :m, "
               "Taksit_Say = 2"),
             {{L("p"), L(c.pesinTaksit)}, {L("v"), L(c.kdvAyri)}, {L("k"), L(c.kalanKur)}, {L("m"), c.kalan}});
    openInvoice();
    EXPECT_NEAR(Bolunecek_Tutar(fatura->belge), c.tutar, 1e-9);
    EXPECT_NEAR(Taksit_Tutari(*fatura), c.tutar / 2, 1e-9);
    db->exec(L("DELETE FROM Taksitler"));
    t().open();
    ASSERT_TRUE(Taksit_Plani_Yaz(*fatura));
    const QString share = QString::number(c.tutar / 2, 'f', 4) + L(" ") + L(c.kalanKur);
    EXPECT_EQ(rows().join(L("|")),
              (QStringList{k(1) + L(" 31.01.2027 ") + share, k(2) + L(" 28.02.2027 ") + share}.join(L("|"))));
  }
}

// A row whose save fails while F7 writes the plan: the error is told, and
// the plan is as it was before, the rows it deleted included.
TEST_P(TaksitFormu, AFailedRowTakesThePlanBack) {
  db->exec(L("UPDATE Satis_Islem SET Taksit_Say = 2"));
  openInvoice();
  ASSERT_TRUE(taksitlendir([&](TFormTaksit& f) {
    press(Qt::Key_F7);
    const QStringList before = rows();
    ASSERT_EQ(before.size(), 2);
    const Dataset::Event previous = t().beforePost;
    t().beforePost = [&, previous](Dataset& d) {
      if (previous) previous(d);
      if (textOf(d, L("Taksit_Cari_Kod")) == k(2)) throw UserError(L("Kayıt Edilemedi"), L("Deneme"));
    };
    typeCount(f, 3);
    press(Qt::Key_F7);
    t().beforePost = previous;
    ASSERT_EQ(script.shown().size(), 2);
    EXPECT_EQ(script.shown().at(1).text, L("Kayıt Edilemedi"));
    EXPECT_EQ(rows(), before);
    EXPECT_EQ(listedColumn(t(), L("Taksit_Cari_Kod")), k(1) + L(",") + k(2));
    EXPECT_TRUE(fatura->Taksit_Dengele);
    press(Qt::Key_Escape);
  }));
}

// A down payment above the invoice's total: leaving it, the header's save
// refuses with its notice and the change is given up, the window showing
// the saved values again.
TEST_P(TaksitFormu, AHeaderChangeTheSaveRefusesIsGivenUp) {
  openInvoice();
  ASSERT_TRUE(taksitlendir([&](TFormTaksit& f) {
    f.DBEdit3->setFocus();
    f.DBEdit3->selectAll();
    typeIntoFocus(L("500"));
    press(Qt::Key_Tab);
    EXPECT_EQ(notices->notices, QStringList{L("Eksi Değer: Girilen Miktarla Kalan Sıfırın Altına Düşüyor...!")});
    EXPECT_FALSE(h().editing());
    EXPECT_EQ(f.DBEdit3->text(), L("0"));
    EXPECT_EQ(db->scalar(L("SELECT Pesinat FROM Satis_Islem")).toDouble(), 0);
    EXPECT_EQ(f.DBEdit1->text(), L("100,00 "));
    press(Qt::Key_Escape);
    EXPECT_FALSE(f.isVisible());
  }));
}

// Without a start date the rows have no due date.
TEST_P(TaksitFormu, NoStartDateNoDueDates) {
  db->exec(L("UPDATE Satis_Islem SET Kalan_Vade_Tar = NULL, Taksit_Say = 2"));
  openInvoice();
  ASSERT_TRUE(taksitlendir([&](TFormTaksit& f) {
    // The rows are written without balancing the last one; it is back on
    // afterwards.
    QVector<bool> dengele;
    const int listener = t().addListener([&](DataEvent e, Field*) {
      if (e == DataEvent::Posted) dengele << fatura->Taksit_Dengele;
    });
    press(Qt::Key_F7);
    t().removeListener(listener);
    EXPECT_EQ(dengele, (QVector<bool>{false, false}));
    EXPECT_TRUE(fatura->Taksit_Dengele);
    EXPECT_EQ(rows().join(L("|")), (QStringList{k(1) + L("  50.0000 TL"), k(2) + L("  50.0000 TL")}.join(L("|"))));
    press(Qt::Key_Escape);
    EXPECT_FALSE(f.isVisible());
  }));
}

// "&Kopyala" on the second of four rows: the value typed as the copy value
// goes into the second and third rows, the first keeps its share and the
// last takes up the difference. A value that would leave the last one
// negative is refused with the plan as it was.
TEST_P(TaksitFormu, CopyGoesFromTheCurrentRowOnwards) {
  db->exec(L("UPDATE Satis_Islem SET Taksit_Say = 4"));
  openInvoice();
  ASSERT_TRUE(taksitlendir([&](TFormTaksit& f) {
    press(Qt::Key_F7);
    ASSERT_EQ(t().recordCount(), 4);
    const auto copy = [&](const char* value) {
      t().setRecNo(2);
      f.DBEdit4->setFocus();
      f.DBEdit4->selectAll();
      typeIntoFocus(L(value));
      press(Qt::Key_Tab);
      EXPECT_EQ(focused(), f.BitBtn3);
      press(Qt::Key_Space);
      EXPECT_FALSE(t().editing());
      EXPECT_EQ(textOf(t(), L("Taksit_Cari_Kod")), k(2));
    };
    copy("20");
    EXPECT_EQ(rows().join(L("|")), plan({"31.01.2027 25.0000 TL", "28.02.2027 20.0000 TL", "31.03.2027 20.0000 TL",
                                         "30.04.2027 35.0000 TL"}));
    EXPECT_TRUE(notices->notices.isEmpty()) << notices->notices.join(L("\n")).toStdString();
    f.grab().save(L("/tmp/taksit.png"));

    // Leaving the copy value saves 40 into the second row (the last takes
    // up 15); copied on, the last would fall to -5: the copy is refused.
    copy("40");
    EXPECT_EQ(notices->notices, QStringList{L("Negatif Değer: Negatif Değerde İşlem Yapıyorsunuz...!")});
    EXPECT_EQ(rows().join(L("|")), plan({"31.01.2027 25.0000 TL", "28.02.2027 40.0000 TL", "31.03.2027 20.0000 TL",
                                         "30.04.2027 15.0000 TL"}));
    press(Qt::Key_Escape);
  }));
}

// A cancelled invoice refuses F7 and "&Kopyala", an invoice whose payment
// rows came while the window was open refuses F7, one with a closing
// payment operation refuses "&Kopyala": each with its notice, the plan
// left as it was.
TEST_P(TaksitFormu, RefusalsLeaveThePlanAsItWas) {
  db->exec(L("UPDATE Satis_Islem SET Taksit_Say = 2"));
  const struct {
    const char* ad;
    const char* degisiklik;
    Qt::Key tus;
    QString notice;
  } cases[] = {
      {"cancelled, F7", "UPDATE Satis_Islem SET Kalan_Banka = 'True', Taksit_Say = 3", Qt::Key_F7, kIptal},
      {"cancelled, copy", "UPDATE Satis_Islem SET Kalan_Banka = 'True'", Qt::Key_Space, kIptal},
      {"payment row, F7", "INSERT INTO Kapali_Fatura (Islem_No) SELECT Kayit_No FROM Satis_Islem", Qt::Key_F7,
       kHesapPlani},
      {"closed, copy", "UPDATE Satis_Islem SET Kapali_Fatura = 'E'", Qt::Key_Space,
       L("Kapalı Fatura: Kapalı Fatura İşlemi Yapılmış Bir Kayıtta Değişiklik Yapamazsınız...!")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.ad);
    db->exec(L("DELETE FROM Kapali_Fatura"));
    db->exec(L("UPDATE Satis_Islem SET Kalan_Banka = 'False', Kapali_Fatura = NULL, Taksit_Say = 2"));
    db->exec(L("DELETE FROM Taksitler"));
    openInvoice();
    ASSERT_TRUE(taksitlendir([&](TFormTaksit& f) {
      press(Qt::Key_F7);
      t().setRecNo(1);
      const QStringList before = rows();
      ASSERT_EQ(before.size(), 2);
      db->exec(L(c.degisiklik));
      h().refreshRecord();
      notices->notices.clear();
      f.BitBtn3->setFocus();
      press(c.tus);
      EXPECT_EQ(notices->notices, QStringList{c.notice});
      EXPECT_EQ(rows(), before);
      EXPECT_EQ(t().recordCount(), 2);
      EXPECT_TRUE(fatura->Taksit_Dengele);
    }));
  }
}

// Per-line instalments: F7 writes no plan, it only reads the rows again.
TEST_P(TaksitFormu, LineInstalmentsAreOnlyReadAgain) {
  db->exec(L("UPDATE Satis_Islem SET Satir_Taksit = 'True', Taksit_Say = 3"));
  openInvoice();
  ASSERT_TRUE(taksitlendir([&](TFormTaksit& f) {
    EXPECT_EQ(t().recordCount(), 0);
    insert("Taksitler", {{L("Islem_No"), header},
                         {L("Taksit_Cari_Kod"), L("77F0")},
                         {L("Satir_Katir_No"), 77.0},
                         {L("Miktar"), 100.0},
                         {L("Kur"), L("TL")}});
    press(Qt::Key_F7);
    EXPECT_EQ(listedColumn(t(), L("Taksit_Cari_Kod")), L("77F0"));
    EXPECT_EQ(rows().size(), 1);
    press(Qt::Key_Escape);
    EXPECT_FALSE(f.isVisible());
  }));
  EXPECT_TRUE(notices->notices.isEmpty());
}

// Closing saves what is typed and is refused while the last instalment is
// below -0.1, with the notice; once it is not, the window closes.
TEST_P(TaksitFormu, ClosingIsRefusedWhileTheLastInstalmentIsBelowZero) {
  db->exec(L("UPDATE Satis_Islem SET Taksit_Say = 3"));
  openInvoice();
  ASSERT_TRUE(taksitlendir([&](TFormTaksit& f) {
    press(Qt::Key_F7);
    const auto last = [&](double miktar) {
      // A negative instalment is refused by its save: one left by an older
      // version or written by another program.
      db->exec(L("UPDATE Taksitler SET Miktar = :m WHERE Taksit_Cari_Kod = :k"), {{L("m"), miktar}, {L("k"), k(3)}});
      t().requery();
    };
    last(-5);
    typeCount(f, 4);
    press(Qt::Key_Escape);
    EXPECT_TRUE(f.isVisible());
    EXPECT_EQ(notices->notices, QStringList{L("Negatif Değer: Negatif Değerde İşlem Yapıyorsunuz...!")});
    // The count typed was saved on the way.
    EXPECT_EQ(db->scalar(L("SELECT Taksit_Say FROM Satis_Islem")).toInt(), 4);
    last(-0.05);
    press(Qt::Key_Escape);
    EXPECT_FALSE(f.isVisible());
  }));
}

// F12 shows the balances of the invoice's account; F4 previews its
// instalment card, made on the report connection's work table.
TEST_P(TaksitFormu, TheAccountsBalancesAndInstalmentCard) {
  {
    Connection report(reportString);
    report.open();
    fixtures::createTables(report, {"Borc_Alacak"});
  }
  db->exec(L("INSERT INTO GCari (Car_Kod, Tur, Kayit_Tur, Doviz, Borc, Alacak, Vade) "
             "VALUES ('C1', :t, '', 'TL', 100, 0, :v)"),
           {{L("t"), Tur_Cari}, {L("v"), QDate(2027, 1, 31)}});
  QStringList balances;
  WindowHooks hooks = windowHooks;
  hooks.dueAccounts = [&](Dataset& d) {
    balances << textOf(d, L("Car_Kod")) + L(" ") + QString::number(numberOf(d, L("Kalan")));
  };
  const WindowHooksScope scope(hooks);
  openInvoice();
  ASSERT_TRUE(taksitlendir([&](TFormTaksit& f) {
    press(Qt::Key_F12);
    EXPECT_EQ(balances, QStringList{L("C1 100")});
    EXPECT_EQ(focused(), f.BitBtn5);
    script.onDialog([](QDialog&) { return int(QDialog::Rejected); });
    press(Qt::Key_F4);
    EXPECT_EQ(DataModule1->ADOZNTRapor.scalar(L("SELECT Cari_Kod FROM Borc_Alacak")).toString(), L("C1"));
    press(Qt::Key_Escape);
  }));
  ASSERT_EQ(script.shown().size(), 2);  // the plan window and the card's preview
  EXPECT_TRUE(script.unanswered().isEmpty());
}

// Enter acts as Tab; Up and Down move between the controls, but not out of
// the grid; Space types "000" into the down payment and into an amount of
// the grid, on the table as in its cell editor; the row typed in the grid
// is saved as the focus leaves it.
TEST_P(TaksitFormu, KeysOfTheWindow) {
  openInvoice();
  ASSERT_TRUE(taksitlendir([&](TFormTaksit& f) {
    press(Qt::Key_Up);
    EXPECT_EQ(focused(), f.DBDateEdit1);
    press(Qt::Key_Return);
    EXPECT_EQ(focused(), f.SpinEdit1);
    press(Qt::Key_Down);
    EXPECT_EQ(focused(), f.BitBtn1);
    press(Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_EQ(focused(), f.DBEdit3);
    f.DBEdit3->selectAll();
    typeIntoFocus(L("5"));
    press(Qt::Key_Space);
    EXPECT_EQ(f.DBEdit3->text(), L("5000"));
    for (int i = 0; i < 3; ++i) press(Qt::Key_Backspace);
    press(Qt::Key_Down);  // leaving the down payment saves the header
    EXPECT_EQ(focused(), f.DBLookupComboBox1);
    EXPECT_FALSE(h().editing());
    EXPECT_EQ(db->scalar(L("SELECT Pesinat FROM Satis_Islem")).toDouble(), 5);
    EXPECT_NEAR(db->scalar(L("SELECT Kalan_Miktar FROM Satis_Islem")).toDouble(), 95, 1e-9);

    press(Qt::Key_F7);
    EXPECT_EQ(rows(), QStringList{k(1) + L(" 31.01.2027 95.0000 TL")});
    f.DBGrid1->view()->setFocus();
    f.DBGrid1->setCurrentColumn(L("Miktar"));
    press(Qt::Key_Down);
    EXPECT_TRUE(f.DBGrid1->view()->hasFocus());
    press(Qt::Key_Space);
    auto* cell = qobject_cast<QLineEdit*>(focused());
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->text(), L("000"));
    cell->selectAll();
    typeIntoFocus(L("7"));
    press(Qt::Key_Space);
    EXPECT_EQ(cell->text(), L("7000"));
    press(Qt::Key_Return);
    EXPECT_TRUE(t().editing());
    f.BitBtn4->setFocus();
    EXPECT_FALSE(t().editing());
    // The only instalment is the last one: the balancing gives it the whole
    // amount back.
    EXPECT_EQ(rows(), QStringList{k(1) + L(" 31.01.2027 95.0000 TL")});
    press(Qt::Key_Escape);
  }));
}

}  // namespace

// An instalment typed into the grid whose save is refused shows its stored
// value again, so the rows on screen add up to the plan.
TEST_P(TaksitFormu, ARefusedInstalmentShowsItsStoredValueAgain) {
  db->exec(L("UPDATE Satis_Islem SET Taksit_Say = 3"));
  openInvoice();
  ASSERT_TRUE(taksitlendir([&](TFormTaksit& f) {
    press(Qt::Key_F7);
    ASSERT_EQ(rows().size(), 3);
    db->exec(L("UPDATE Satis_Islem SET Kalan_Banka = 'True'"));
    h().refreshRecord();
    notices->notices.clear();
    t().first();
    showActive(&f, f.DBGrid1->view());
    f.DBGrid1->setCurrentColumn(L("Miktar"));
    ASSERT_EQ(focused(), f.DBGrid1->view());
    typeIntoFocus(L("50"));
    press(Qt::Key_Tab);
    ASSERT_FALSE(notices->notices.isEmpty());
    for (const QString& n : notices->notices) EXPECT_EQ(n, kIptal);
    EXPECT_FALSE(t().editing());
    EXPECT_EQ(db->scalar(L("SELECT SUM(Miktar) FROM Taksitler")).toDouble(), 100);
    // Every row of the grid shows its stored amount; none the refused 50.
    int miktar = -1;
    const QVector<GridColumn> cols = f.DBGrid1->columns();
    for (int c = 0; c < cols.size(); ++c)
      if (cols.at(c).fieldName.compare(L("Miktar"), Qt::CaseInsensitive) == 0) miktar = c;
    ASSERT_GE(miktar, 0);
    QStringList shown;
    QAbstractItemModel* m = f.DBGrid1->model();
    for (int r = 0; r < m->rowCount(); ++r) shown << m->index(r, miktar).data().toString().trimmed();
    EXPECT_EQ(shown.count(L("33,33")) + shown.count(L("33,34")), 3) << shown.join(L("|")).toStdString();
    for (const QString& v : shown) EXPECT_FALSE(v.startsWith(L("50"))) << v.toStdString();
    QWidget* editor = QApplication::focusWidget();
    if (auto* line = qobject_cast<QLineEdit*>(editor)) EXPECT_FALSE(line->text().startsWith(L("50")));

    // The same through "K&opyalanacak Değer", the current row's amount.
    notices->notices.clear();
    t().first();
    f.DBEdit4->setFocus();
    f.DBEdit4->selectAll();
    typeIntoFocus(L("50"));
    press(Qt::Key_Tab);
    ASSERT_FALSE(notices->notices.isEmpty());
    EXPECT_FALSE(t().editing());
    EXPECT_EQ(db->scalar(L("SELECT SUM(Miktar) FROM Taksitler")).toDouble(), 100);
    EXPECT_EQ(f.DBEdit4->text().trimmed(), displayformat::formatNumber(L("#,##0.00"), numberOf(t(), L("Miktar"))));
    EXPECT_FALSE(f.DBEdit4->text().startsWith(L("50")));
    if (focused() != f.DBGrid1->view()) showActive(&f, f.DBGrid1->view());
    press(Qt::Key_Escape);
  }));
}
