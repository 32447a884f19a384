// The maturity report opened by the main window's commands, on a whole
// company of each engine: the presets of each command, which accounts each
// side, threshold and currency list, the due-date, portfolio, district and
// special-code filters, and the statement of the current account.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDoubleSpinBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>

#include "accounts/AccountsWindows.h"
#include "accounts/VadeRaporu.h"
#include "accounts/Vade_Detay.h"
#include "data/DataModule2.h"
#include "data/Fields.h"
#include "data/Globals.h"
#include "fixtures/CompanyFixture.h"
#include "fixtures/WindowKeys.h"
#include "platform/DataGrid.h"
#include "platform/Dataset.h"
#include "platform/DateEdit.h"
#include "platform/Dialogs.h"
#include "platform/WindowRegistry.h"
#include "shell/AnaForm.h"

namespace {

class VadeRaporu : public CompanyTest {
 protected:
  VadeRaporu() { wholeCompany = true; }

  void SetUp() override {
    CompanyTest::SetUp();
    if (HasFatalFailure()) return;
    Fiyat_Formati = L("#,##0.00");
    db->exec(L("UPDATE Sistem SET Islem_Kur='TL', Fatura_Yol=:f"), {{L("f"), templates.path()}});
    db->exec(L("DELETE FROM Para"));
    db->exec(L("INSERT INTO Para (Kisaltma, Kur) VALUES ('TL', 1)"));
    db->exec(L("INSERT INTO Para (Kisaltma, Kur) VALUES ('USD', 30)"));
    for (const char* kod : {"A1", "B'2", "C3", "D4"})
      db->exec(L("INSERT INTO Cari_Kod (Cari_Kod, Ad, Soyad) VALUES (:k, :a, 'SOYAD')"),
               {{L("k"), L(kod)}, {L("a"), QString(L("AD ") + L(kod))}});
    createModules();
    windows::clearRegistry();
    registerAccountsWindows();
  }
  void TearDown() override {
    if (frame) {
      dialogs::Script quiet;
      for (QWidget* w : frame->childWindows()) w->close();
      QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
      delete frame;
      frame = nullptr;
    }
    windows::clearRegistry();
    Fiyat_Formati.clear();
    CompanyTest::TearDown();
  }

  // A ledger row; a null due date when vade is invalid.
  void row(const char* kod, const char* doviz, double borc, double alacak, const char* aciklama = "",
           const QDate& vade = QDate(2024, 1, 10), const char* tur = "Cari", const char* portfoy = "",
           const char* kayitTur = "K") {
    db->exec(L("INSERT INTO GCari (Car_Kod, Doviz, Tarih, Vade, Borc, Alacak, Aciklama, Kayit_Tur, Tur, Portfoy) "
               "VALUES (:k, :d, :t, :v, :b, :a, :ac, :kt, :tur, :p)"),
             {{L("k"), L(kod)},
              {L("d"), L(doviz)},
              {L("t"), QDateTime(QDate(2024, 1, 5), QTime(10, 30))},
              {L("v"), vade.isValid() ? QVariant(QDateTime(vade, QTime(10, 30))) : QVariant(QVariant::DateTime)},
              {L("b"), borc},
              {L("a"), alacak},
              {L("ac"), L(aciklama)},
              {L("kt"), L(kayitTur)},
              {L("tur"), L(tur)},
              {L("p"), L(portfoy)}});
  }
  // Balances: A1 TL 200 and USD 10, B'2 TL -0.5, C3 TL -50, D4 TL 0; a
  // sub-ledger row of A1 that never counts.
  void ledger() {
    row("A1", "TL", 250, 0);
    row("A1", "TL", 0, 50);
    row("A1", "USD", 10, 0);
    row("A1", "TL", 1000, 0, "", QDate(2024, 1, 10), "Cari", "", "M");
    row("B'2", "TL", 0, 0.5);
    row("C3", "TL", 0, 50);
    row("D4", "TL", 30, 30);
  }

  TFormVadeRaporu* open(const char* command = "BorAlacakRaporu1Click") {
    if (!frame) {
      frame = new TFormAnaForm;
      frame->setGeometry(0, 0, 1200, 760);
      showActive(frame);
    }
    EXPECT_TRUE(frame->runCommand(L(command)));
    TFormVadeRaporu* found = nullptr;
    for (QWidget* w : frame->childWindows())
      if (auto* r = qobject_cast<TFormVadeRaporu*>(w)) found = r;
    if (!found) ADD_FAILURE() << "no maturity report";
    return found;
  }
  // "code/currency=balance" of the rows the report lists, in its order.
  static QStringList listed(TFormVadeRaporu& w) {
    w.SpeedButton1Click();
    QStringList out;
    Dataset& q = w.QueryVade();
    for (q.first(); !q.eof(); q.next())
      out << textOf(q, L("Car_Kod")) + L("/") + textOf(q, L("Doviz")) + L("=") +
                 QString::number(numberOf(q, L("Kalan")));
    return out;
  }

  QTemporaryDir templates;
  TFormAnaForm* frame = nullptr;
};
BALMO_ON_BOTH_ENGINES(VadeRaporu);

}  // namespace

// Each command's presets: the side, whether it is locked, the due date
// ticked and locked on today, and the list filtered before it shows.
TEST_P(VadeRaporu, CommandsPresetTheReport) {
  ledger();
  const struct {
    const char* command;
    const char* kind;
    bool kindLocked;
    bool due;
    bool letter;
    QStringList rows;
  } cases[] = {
      {"BorAlacakRaporu1Click", "Alacak ve Borçlarım", false, false, false, {"A1/TL=200", "C3/TL=-50"}},
      {"Borlarm1Click", "Borçlarım", true, false, false, {"C3/TL=-50"}},
      {"Alacaklarm1Click", "Alacaklarım", true, false, true, {"A1/TL=200"}},
      {"VadesiGelenAlacaklarm1Click", "Alacaklarım", true, true, true, {"A1/TL=200"}},
      {"VadesiGelenBorlarm1Click", "Borçlarım", true, true, false, {"C3/TL=-50"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.command);
    TFormVadeRaporu* w = open(c.command);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(FormVadeRaporu, w);
    EXPECT_EQ(w->windowTitle(), L("Vade Raporu"));
    EXPECT_EQ(w->ComboBox2->currentText(), L(c.kind));
    EXPECT_EQ(w->ComboBox2->isEnabled(), !c.kindLocked);
    EXPECT_EQ(w->CheckBox1->isChecked(), c.due);
    EXPECT_EQ(w->CheckBox1->isEnabled(), !c.due);
    EXPECT_EQ(w->DateTimePicker1->isEnabled(), !c.due);
    EXPECT_EQ(w->DateTimePicker1->date(), QDate::currentDate());
    EXPECT_EQ(w->BitBtn7->isEnabled(), c.letter);
    EXPECT_EQ(w->ComboBox1->currentText(), L("TL"));
    EXPECT_EQ(w->dxCurrencyEdit1->value(), 1.0);
    EXPECT_TRUE(w->QueryVade().active());
    QStringList rows;
    Dataset& q = w->QueryVade();
    for (q.first(); !q.eof(); q.next())
      rows << textOf(q, L("Car_Kod")) + L("/") + textOf(q, L("Doviz")) + L("=") +
                  QString::number(numberOf(q, L("Kalan")));
    EXPECT_EQ(rows, c.rows);
    if (QLatin1String(c.command) == QLatin1String("BorAlacakRaporu1Click")) {
      EXPECT_EQ(w->dxDBGrid1->footerText(L("Kalan")), L("150,00"));
      if (const QByteArray dir = qgetenv("BALMO_SCREENSHOTS"); !dir.isEmpty() && GetParam() == Engine::SQLite) {
        w->ComboBox1->setCurrentText(L("Hepsi"));
        w->SpeedButton1Click();
        w->window()->grab().save(QString::fromLocal8Bit(dir) + L("/VadeRaporu.png"));
      }
    }
    w->close();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(FormVadeRaporu, nullptr);
  }
}

// The threshold applies to the absolute balance with one currency; with
// "Hepsi" only the side counts and zero balances are listed.
TEST_P(VadeRaporu, ThresholdBySideAndCurrency) {
  ledger();
  const struct {
    const char* kur;
    const char* kind;
    double threshold;
    QStringList rows;
  } cases[] = {
      {"TL", "Alacak ve Borçlarım", 1, {"A1/TL=200", "C3/TL=-50"}},
      {"TL", "Alacaklarım", 1, {"A1/TL=200"}},
      {"TL", "Borçlarım", 1, {"C3/TL=-50"}},
      {"TL", "Alacak ve Borçlarım", 100, {"A1/TL=200"}},
      {"TL", "Borçlarım", 0, {"B'2/TL=-0.5", "C3/TL=-50"}},
      {"USD", "Alacaklarım", 1, {"A1/USD=10"}},
      {"USD", "Alacaklarım", 50, {}},
      {"Hepsi", "Alacak ve Borçlarım", 100, {"A1/TL=200", "B'2/TL=-0.5", "C3/TL=-50", "D4/TL=0", "A1/USD=10"}},
      {"Hepsi", "Alacaklarım", 100, {"A1/TL=200", "A1/USD=10"}},
      {"Hepsi", "Borçlarım", 100, {"B'2/TL=-0.5", "C3/TL=-50"}},
  };
  TFormVadeRaporu* w = open();
  ASSERT_NE(w, nullptr);
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.kur) + " " + c.kind + " " + std::to_string(c.threshold));
    w->ComboBox1->setCurrentText(L(c.kur));
    w->ComboBox2->setCurrentText(L(c.kind));
    w->dxCurrencyEdit1->setValue(c.threshold);
    EXPECT_EQ(listed(*w), c.rows);
  }
}

// The due date keeps rows without one and rows due by the end of that day;
// the posting-date range works the same on whole days.
TEST_P(VadeRaporu, DueDateKeepsRowsWithoutOne) {
  row("A1", "TL", 100, 0, "", QDate(2024, 1, 10));
  row("A1", "TL", 20, 0, "", QDate());
  row("A1", "TL", 5000, 0, "", QDate(2024, 1, 11));
  TFormVadeRaporu* w = open();
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(listed(*w), QStringList{L("A1/TL=5120")});
  w->CheckBox1->setChecked(true);
  w->DateTimePicker1->setDate(QDate(2024, 1, 10));
  EXPECT_EQ(listed(*w), QStringList{L("A1/TL=120")});
  w->DateTimePicker1->setDate(QDate(2024, 1, 9));
  EXPECT_EQ(listed(*w), QStringList{L("A1/TL=20")});

  w->CheckBox1->setChecked(false);
  w->CheckBox3->setChecked(true);
  w->dxDateEdit1->setDate(QDate(2024, 1, 5));
  w->dxDateEdit2->setDate(QDate(2024, 1, 5));
  EXPECT_EQ(listed(*w), QStringList{L("A1/TL=5120")});
  w->dxDateEdit1->setDate(QDate(2024, 1, 6));
  w->dxDateEdit2->setDate(QDate(2024, 1, 8));
  EXPECT_EQ(listed(*w), QStringList{});
}

// Cheques and notes count only with "Çek Senet Dahil" and only while their
// card is in the portfolio.
TEST_P(VadeRaporu, ChequesAndNotesInThePortfolio) {
  db->exec(L("INSERT INTO Portfoy (Portfoy, Tur) VALUES ('P-1', 'P')"));
  db->exec(L("INSERT INTO Portfoy (Portfoy, Tur) VALUES ('P-2', 'T')"));
  db->exec(L("INSERT INTO Portfoy (Portfoy, Tur) VALUES ('P-3', 'P')"));
  row("A1", "TL", 100, 0);
  row("A1", "TL", 0, 30, "", QDate(2024, 1, 10), "Çek", "P-1");      // in the portfolio
  row("A1", "TL", 0, 7, "", QDate(2024, 1, 10), "Çek", "P-2");       // endorsed away
  row("A1", "TL", 0, 2, "", QDate(2024, 1, 10), "Senet", "P-3");     // in the portfolio
  row("A1", "TL", 0, 1000, "", QDate(2024, 1, 10), "Banka", "P-1");  // never a balance row
  TFormVadeRaporu* w = open();
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(listed(*w), QStringList{L("A1/TL=100")});
  w->CheckBox2->setChecked(true);
  EXPECT_EQ(listed(*w), QStringList{L("A1/TL=68")});
}

// District and special code select accounts by their customer card.
TEST_P(VadeRaporu, DistrictAndSpecialCode) {
  ledger();
  db->exec(L("INSERT INTO Musteri (Cari_Kod, Ad, Semt, Ozel_Kod) VALUES ('A1', 'A', 'KADIKÖY', 'X')"));
  db->exec(L("INSERT INTO Musteri (Cari_Kod, Ad, Semt, Ozel_Kod) VALUES ('C3', 'C', 'MODA''', 'Y')"));
  TFormVadeRaporu* w = open();
  ASSERT_NE(w, nullptr);
  const struct {
    const char* semt;
    const char* ozel;
    QStringList rows;
  } cases[] = {
      {"KADIKÖY", "", {"A1/TL=200"}}, {"MODA'", "", {"C3/TL=-50"}},         {"", "Y", {"C3/TL=-50"}},
      {"KADIKÖY", "Y", {}},           {"", "", {"A1/TL=200", "C3/TL=-50"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.semt) + "|" + c.ozel);
    w->Edit9->setText(L(c.semt));
    w->Edit1->setText(L(c.ozel));
    EXPECT_EQ(listed(*w), c.rows);
  }
}

// "Extra Al (F8)" previews the current account's statement through the
// statement printer in the currency of the box; "Toplam Extrasını Al"
// without codes has no account to show.
TEST_P(VadeRaporu, StatementOfTheCurrentAccountReachesThePrinter) {
  row("A1", "TL", 250, 0, "a1-tl");
  row("A1", "USD", 10, 0, "a1-usd");
  row("C3", "TL", 0, 50, "c3-tl");
  TFormVadeRaporu* w = open();
  ASSERT_NE(w, nullptr);
  ASSERT_TRUE(w->QueryVade().locate(L("Car_Kod"), L("A1")));

  const auto preview = [&](auto action) {
    const QString file = home.path() + L("/extre.txt");
    QFile::remove(file);
    dialogs::Script script;
    script.fileName(file);
    int previews = 0;
    script.onDialog([&](QDialog& d) {
      ++previews;
      EXPECT_EQ(d.objectName(), L("RaporOnizleme"));
      if (auto* b = d.findChild<QPushButton*>(L("disaAktar"))) b->click();
      return int(QDialog::Accepted);
    });
    action();
    EXPECT_EQ(previews, 1);
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly)) return QString();
    return QString::fromUtf8(f.readAll());
  };

  w->dxDBGrid1->view()->setFocus();
  QString text = preview([] { press(Qt::Key_F8); });
  EXPECT_TRUE(text.contains(L("a1-tl"))) << text.toStdString();
  EXPECT_FALSE(text.contains(L("a1-usd"))) << text.toStdString();
  EXPECT_FALSE(text.contains(L("c3-tl"))) << text.toStdString();

  w->ComboBox1->setCurrentText(L("Hepsi"));
  text = preview([w] { w->BitBtn6->click(); });
  EXPECT_TRUE(text.contains(L("a1-tl")) && text.contains(L("a1-usd"))) << text.toStdString();
  EXPECT_FALSE(text.contains(L("c3-tl"))) << text.toStdString();

  text = preview([w] { w->BitBtn9->click(); });
  for (const char* none : {"a1-tl", "a1-usd", "c3-tl"}) EXPECT_FALSE(text.contains(L(none))) << none;
}

// "Detay Göster" opens the due details of the current row, which follow the
// report's current row and close with it.
TEST_P(VadeRaporu, DueDetailsFollowTheCurrentRow) {
  row("A1", "TL", 250, 0, "a1-tl");
  row("A1", "USD", 10, 0, "a1-usd");
  row("C3", "TL", 0, 50, "c3-tl");
  TFormVadeRaporu* w = open();
  ASSERT_NE(w, nullptr);
  w->ComboBox1->setCurrentText(L("Hepsi"));
  w->SpeedButton1Click();
  ASSERT_TRUE(w->QueryVade().locate(L("Car_Kod"), L("C3")));
  w->dxDBGrid1->view()->setFocus();
  press(Qt::Key_Space);
  ASSERT_NE(FormVade_Detay, nullptr);
  EXPECT_EQ(textOf(FormVade_Detay->QueryDetay(), L("Aciklama")), L("c3-tl"));
  EXPECT_FALSE(FormVade_Detay->BitBtn1->isEnabled());
  ASSERT_TRUE(w->QueryVade().locate(L("Doviz"), L("USD")));
  EXPECT_EQ(textOf(FormVade_Detay->QueryDetay(), L("Aciklama")), L("a1-usd"));
  w->close();
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(FormVade_Detay, nullptr);
}

// "&Yazdır" filters and previews the list with the shipped template, dated
// by the due date when it is ticked.
TEST_P(VadeRaporu, PrintShowsTheFilteredList) {
  ledger();
  TFormVadeRaporu* w = open();
  ASSERT_NE(w, nullptr);
  w->CheckBox1->setChecked(true);
  w->DateTimePicker1->setDate(QDate(2024, 2, 1));
  const QString file = home.path() + L("/liste.txt");
  dialogs::Script script;
  script.fileName(file);
  script.onDialog([](QDialog& d) {
    if (auto* b = d.findChild<QPushButton*>(L("disaAktar"))) b->click();
    return int(QDialog::Accepted);
  });
  w->BitBtn2->click();
  QFile f(file);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  const QString text = QString::fromUtf8(f.readAll());
  for (const char* shown : {"Genel Borç Alacak Listesi", "01.02.2024", "A1", "200,00", "C3", "-50,00"})
    EXPECT_TRUE(text.contains(L(shown))) << shown << "\n" << text.toStdString();
  EXPECT_FALSE(text.contains(L("D4"))) << text.toStdString();
}

// "Mutabakat" asks first; on Yes the reconciliation window gets the current
// account, currency and balance, and at a gas station the account's cylinder
// balance from its wholesale delivery notes (the amount in words left empty).
TEST_P(VadeRaporu, LetterHandsTheAccountToTheReconciliationWindow) {
  ledger();
  db->exec(L("UPDATE Sistem SET Gaz_Istasyonu='True'"));
  db->exec(L("INSERT INTO Stok (Mal_Kodu, Mal_Adi) VALUES ('TUP12', '12 KG TÜP')"));
  const auto gas = [&](const char* firma, const char* tur, int dolu, int bos) {
    db->exec(L("INSERT INTO Gaz_Irsaliye (Firma_Kodu, Islem_Turu, Stok_Kodu, Irs_Tarih, M_Dolu, F_Dolu, M_Bos, F_Bos) "
               "VALUES (:f, :t, 'TUP12', :d, :md, 0, :mb, 0)"),
             {{L("f"), L(firma)},
              {L("t"), L(tur)},
              {L("d"), QDateTime(QDate(2024, 1, 5), QTime(9, 0))},
              {L("md"), dolu},
              {L("mb"), bos}});
  };
  gas("A1", "Toptan Satış", 5, 2);
  gas("A1", "Toptan Alış", 40, 0);  // not a sale
  gas("C3", "Toptan Satış", 9, 0);  // another account
  DataModule2->TableSistem.close();
  QVector<WindowRequest> asked;
  windows::registerWindow(L("TFormMutabakat"), [&](const WindowRequest& r) -> QWidget* {
    asked << r;
    return nullptr;
  });
  TFormVadeRaporu* w = open("Alacaklarm1Click");
  ASSERT_NE(w, nullptr);
  {
    dialogs::Script script;
    script.answer(dialogs::Answer::No);
    w->BitBtn7->click();
    ASSERT_EQ(script.shown().size(), 1);
    EXPECT_EQ(script.shown().front().text, L("Mutabakat Mektubu Çıkartmak İstediğinize Eminisiniz...?"));
    EXPECT_TRUE(asked.isEmpty());
  }
  dialogs::Script script;
  script.answer(dialogs::Answer::Yes);
  w->BitBtn7->click();
  ASSERT_EQ(asked.size(), 1);
  EXPECT_EQ(asked.front().extra.value(L("Car_Kod")).toString(), L("A1"));
  EXPECT_EQ(asked.front().extra.value(L("Doviz")).toString(), L("TL"));
  EXPECT_DOUBLE_EQ(asked.front().extra.value(L("Kalan")).toDouble(), 200);
  const QVariantList cylinders = asked.front().extra.value(L("Tup_Bakiye")).toList();
  ASSERT_EQ(cylinders.size(), 1);
  const QVariantMap c = cylinders.front().toMap();
  EXPECT_EQ(c.value(L("Stok_Kodu")).toString(), L("TUP12"));
  EXPECT_EQ(c.value(L("Mal_Adi")).toString(), L("12 KG TÜP"));
  EXPECT_EQ(c.value(L("Bakiye")).toInt(), 3);
  EXPECT_EQ(c.value(L("Yazi_Yalniz")).toString(), QString());
}
