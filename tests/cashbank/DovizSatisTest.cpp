// Currency exchanges at the cash desks opened from the main window's command
// on a whole company of each engine: the amounts and rates the window works
// out as fields are left, what a save posts (two cash movements, their
// ledger rows and the voucher lines of the picked codes) checked against the
// company's invariants, the rate check before the save, the serial number,
// the defaults and the locked desks, the printed slip and the delete.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QDate>
#include <QDialog>
#include <QFile>
#include <QPushButton>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include "CashbankFixture.h"
#include "cashbank/slips/DovizSatis.h"
#include "cashbank/slips/Banka_Fisi_Ara.h"
#include "data/Hooks.h"
#include "fixtures/Invariants.h"
#include "platform/DataControls.h"
#include "platform/DateEdit.h"
#include "platform/Report.h"
#include "schema/FirstStart.h"

namespace {

const QString kKurBilgisi =
    QStringLiteral("Kur Bilgisi: Lütfen İşlem Yapacağınız Para Birimlerinin Bu Güne Ait Kurlarını Kontrol Ediniz...!");

class DovizSatis : public CashbankTest {
 protected:
  void SetUp() override {
    CashbankTest::SetUp();
    if (HasFatalFailure()) return;
    for (const char* t : {"DovizAlimSatim", "Cari", "GCari", "Fis_Alt", "Fis_Ana", "Kasa_Turleri", "Fis_Kodl"})
      db->exec(L("DELETE FROM %1").arg(L(t)));
    // The sold dollar at 30 (the fixture's), the bought euro at 15.
    db->exec(L("INSERT INTO Para (Kisaltma, Parabirimi, Ulke, Kur) VALUES ('EUR', 'Euro', 'AB', 15)"));
    for (const char* kasa : {"MERKEZ", "DOVIZ"})
      db->exec(L("INSERT INTO Kasa_Turleri (Kasa_Kodu) VALUES (:k)"), {{L("k"), L(kasa)}});
    for (const char* kod : {"100.01", "100.02", "100.03"})
      db->exec(L("INSERT INTO Fis_Kodl (Kod, Kod_Adi) VALUES (:k, :k)"), {{L("k"), L(kod)}});
    // Codes of 3 + 2 digits ("100.01") are full codes of the chart.
    if (count(L("SELECT COUNT(*) FROM SistemMuh")) == 0) db->exec(L("INSERT INTO SistemMuh (ilk_Kod) VALUES (3)"));
    db->exec(L("UPDATE SistemMuh SET ilk_Kod = 3, Orta_Kod = 2, Son_Kod = 0, En_Skont = 0"));
    DataModule1->ADOQuerySistemMuh.close();
    db->exec(L("UPDATE Baslangic SET Banka_Doviz = 41"));
    Varsayilan_Kasa_Kodu = L("MERKEZ");
    Aktif_Kasa_Yetkisi = L("K");
    Aktif_Personel_Kodu = L("P1");
  }
  void TearDown() override {
    Varsayilan_Kasa_Kodu.clear();
    Aktif_Kasa_Yetkisi.clear();
    Aktif_Personel_Kodu.clear();
    CashbankTest::TearDown();
  }

  TFormDovizSatis* open() {
    auto* w = openFromCommand<TFormDovizSatis>("KasaDvizAl1Click", "TFormDovizSatis");
    if (w && !focused()) w->DBDateEdit1->setFocus();
    return w;
  }
  Dataset& trade() { return DataModule1->TableDovizAlimSatim; }
  double value(const char* field) { return trade().value(L(field)).toDouble(); }
  qint64 shown() { return trade().value(L("Kayit_no")).toLongLong(); }

  // A currency or desk chosen in a box from the keyboard: Home, then Down
  // to its row.
  static void choose(QComboBox* box, const char* text) {
    box->setFocus();
    const int row = box->findText(L(text));
    ASSERT_GE(row, 0) << text;
    press(Qt::Key_Home);
    for (int i = 0; i < row; ++i) press(Qt::Key_Down);
  }

  // F8, the dollar sold for the euro: 100 sold, the boxes left in the
  // window's order, so the amount bought is worked out on the way.
  void enterDollarsForEuros(TFormDovizSatis* w) {
    press(Qt::Key_F8);
    retype(w->DBEdit3, L("100"));
    choose(w->DBLookupComboBox2, "USD");
    w->DBEdit4->setFocus();
    choose(w->DBLookupComboBox3, "DOVIZ");
    choose(w->DBLookupComboBox4, "EUR");
    w->DBEdit5->setFocus();
  }

  // The cash movements of an exchange, by key: "tag side amount/local
  // currency desk rate".
  QString movements(qint64 no) {
    QStringList out;
    for (const char* tag : {"ADOVIZ", "SDOVIZ"}) {
      QSqlQuery& q = db->run(L("SELECT Kasa_Borc, Kasa_Borc_TL, Kasa_Alacak, Kasa_Alacak_TL, Kasa_Kur, Kasa_Kodu, "
                               "TL_Deger, Islem_Turu, Odeme_Ces, Ana_Table, Personel FROM Cari WHERE Cari_Kodu_A = :a"),
                             {{L("a"), QString(QString::number(no) + L(tag))}});
      while (q.next()) {
        const bool borc = q.value(0).toDouble() != 0;
        out << L("%1 %2 %3/%4 %5 %6 %7 %8 %9 %10 %11")
                   .arg(L(tag), borc ? L("Kasa_Borc") : L("Kasa_Alacak"))
                   .arg(q.value(borc ? 0 : 2).toDouble())
                   .arg(q.value(borc ? 1 : 3).toDouble())
                   .arg(q.value(4).toString(), q.value(5).toString())
                   .arg(q.value(6).toDouble())
                   .arg(q.value(7).toString(), q.value(8).toString(), q.value(9).toString(), q.value(10).toString());
      }
      db->release(q);
    }
    return out.join(L(" | "));
  }

  // What holds for every exchange whatever was done: the company's books
  // sound, both movements of each exchange there once and none without its
  // exchange, voucher lines only on an exchange's current codes, balanced.
  void expectInvariants() {
    SCOPED_TRACE("invariants");
    const QStringList faults = fixtures::ledgerFaults(*db) + fixtures::voucherFaults(*db) +
                               fixtures::unbalancedVoucherFaults(*db) + fixtures::movementFaults(*db);
    EXPECT_TRUE(faults.isEmpty()) << faults.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(count(L("SELECT COUNT(*) FROM DovizAlimSatim d WHERE (SELECT COUNT(*) FROM Cari c WHERE c.Cari_Kodu_A "
                      "IN (CAST(d.Kayit_no AS TEXT) || 'ADOVIZ', CAST(d.Kayit_no AS TEXT) || 'SDOVIZ')) <> 2")),
              0);
    EXPECT_EQ(count(L("SELECT COUNT(*) FROM Cari c WHERE c.Islem_Turu = 'Döviz Alım Satım İşlemi' AND NOT EXISTS "
                      "(SELECT 1 FROM DovizAlimSatim d WHERE CAST(d.Kayit_no AS TEXT) || 'ADOVIZ' = c.Cari_Kodu_A "
                      "OR CAST(d.Kayit_no AS TEXT) || 'SDOVIZ' = c.Cari_Kodu_A)")),
              0);
    EXPECT_EQ(count(L("SELECT COUNT(*) FROM Fis_Ana f WHERE f.Balmo_Islem_Turu = 'Kasa Virman' AND "
                      "(SELECT COUNT(*) FROM Fis_Alt a JOIN DovizAlimSatim d ON d.Kayit_no = f.Balmo_Kayit_No WHERE "
                      "a.Islem_No = f.Kayit_No AND (a.Kod = d.Kaynak_Muh OR a.Kod = d.Hedef_Muh)) <> "
                      "(SELECT COUNT(*) FROM Fis_Alt a WHERE a.Islem_No = f.Kayit_No)")),
              0);
    EXPECT_EQ(count(L("SELECT COUNT(*) FROM Fis_Ana f WHERE f.Balmo_Islem_Turu = 'Kasa Virman' AND "
                      "ABS((SELECT COALESCE(SUM(Borc), 0) - COALESCE(SUM(Alacak), 0) FROM Fis_Alt a WHERE "
                      "a.Islem_No = f.Kayit_No)) > 0.001")),
              0);
  }
  int written() {
    return count(L("SELECT COUNT(*) FROM DovizAlimSatim")) + count(L("SELECT COUNT(*) FROM Cari")) +
           count(L("SELECT COUNT(*) FROM GCari")) + count(L("SELECT COUNT(*) FROM Fis_Alt"));
  }
};
BALMO_ON_BOTH_ENGINES(DovizSatis);

}  // namespace

// 100 dollars at 30 sold for euros at 15: 200 bought as the boxes are left;
// the codes picked with the two buttons; the save posts the bought row into
// the target desk and the sold row out of the source desk, each at its
// local value, and the voucher lines of the two codes. Saved again with the
// amount doubled, the same rows and lines carry the new amounts.
TEST_P(DovizSatis, AnExchangePostsBothCashMovementsAndItsVoucherLines) {
  TFormDovizSatis* w = open();
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->windowTitle(), L("Döviz Alım Satım İşlemi"));
  // The command again brings the open window to the front.
  ASSERT_TRUE(anaForm()->runCommand(L("KasaDvizAl1Click")));
  int open = 0;
  for (QWidget* c : anaForm()->childWindows()) open += qobject_cast<TFormDovizSatis*>(c) != nullptr;
  EXPECT_EQ(open, 1);
  EXPECT_EQ(FormDovizSatis, w);
  showActive(w, w->DBDateEdit1);
  dialogs::Script script;
  enterDollarsForEuros(w);
  EXPECT_DOUBLE_EQ(value("Satilan_Kur"), 30);
  EXPECT_DOUBLE_EQ(value("Alinan_Kur"), 15);
  EXPECT_DOUBLE_EQ(value("Alinan_Mik"), 200);
  EXPECT_EQ(w->DBEdit5->text(), L("200,00"));

  QString answer;
  WindowHooks hooks = windowHooks;
  hooks.accountCode = [&](const QString& text) { return text.isEmpty() ? answer : text; };
  const WindowHooksScope scope(hooks);
  answer = L("100.01");
  QTest::mouseClick(w->SpeedButton7, Qt::LeftButton);
  answer = L("100.02");
  QTest::mouseClick(w->SpeedButton1, Qt::LeftButton);
  EXPECT_EQ(w->DBEdit2->text(), L("100.01"));
  EXPECT_EQ(w->DBEdit7->text(), L("100.02"));
  w->DBEdit6->setFocus();
  press(Qt::Key_F2);
  EXPECT_EQ(messages(script), QStringList());
  ASSERT_FALSE(trade().editing());
  const qint64 no = shown();
  ASSERT_GT(no, 0);
  EXPECT_EQ(count(L("SELECT COUNT(*) FROM DovizAlimSatim")), 1);
  const QString n = QString::number(no);
  EXPECT_EQ(movements(no), L("ADOVIZ Kasa_Borc 200/3000 EUR DOVIZ 15 Döviz Alım Satım İşlemi Nakit %1 P1 | "
                             "SDOVIZ Kasa_Alacak 100/3000 USD MERKEZ 30 Döviz Alım Satım İşlemi Nakit %1 P1")
                               .arg(n));
  EXPECT_EQ(lines(L("Kasa Virman"), no), L("100.02 MUH_HED 3000/0, 100.01 MUH_KAY 0/3000"));
  expectInvariants();
  screenshot("DovizSatis");

  // F7 puts the focus on the amount sold; 200 sold is 400 bought.
  press(Qt::Key_F7);
  ASSERT_TRUE(trade().editing());
  EXPECT_EQ(focused(), w->DBEdit3);
  retype(w->DBEdit3, L("200"));
  press(Qt::Key_Return);
  EXPECT_DOUBLE_EQ(value("Alinan_Mik"), 400);
  press(Qt::Key_F2);
  EXPECT_EQ(messages(script), QStringList());
  EXPECT_EQ(shown(), no);
  EXPECT_EQ(movements(no), L("ADOVIZ Kasa_Borc 400/6000 EUR DOVIZ 15 Döviz Alım Satım İşlemi Nakit %1 P1 | "
                             "SDOVIZ Kasa_Alacak 200/6000 USD MERKEZ 30 Döviz Alım Satım İşlemi Nakit %1 P1")
                               .arg(n));
  EXPECT_EQ(lines(L("Kasa Virman"), no), L("100.02 MUH_HED 6000/0, 100.01 MUH_KAY 0/6000"));
  expectInvariants();
}

// 210 typed as the amount bought sets the bought rate it implies
// (100 × 30 / 210), whether the field is left first or the exchange is
// saved from it at once; the save keeps 210 and posts 3000 on both sides.
TEST_P(DovizSatis, ATypedAmountBoughtSetsTheRateItImplies) {
  for (const bool leaveFirst : {true, false}) {
    SCOPED_TRACE(leaveFirst ? "left, then saved" : "saved from the field");
    TFormDovizSatis* w = open();
    ASSERT_NE(w, nullptr);
    dialogs::Script script;
    enterDollarsForEuros(w);
    retype(w->DBEdit5, L("210"));
    if (leaveFirst) {
      press(Qt::Key_Return);
      EXPECT_NEAR(value("Alinan_Kur"), 14.285714, 1e-6);
      EXPECT_DOUBLE_EQ(value("Alinan_Mik"), 210);
    }
    press(Qt::Key_F2);
    EXPECT_EQ(messages(script), QStringList());
    ASSERT_FALSE(trade().editing());
    const qint64 no = shown();
    EXPECT_NEAR(db->scalar(L("SELECT Alinan_Kur FROM DovizAlimSatim WHERE Kayit_no = :n"), {{L("n"), no}}).toDouble(),
                14.285714, 1e-6);
    EXPECT_NEAR(db->scalar(L("SELECT Alinan_Mik FROM DovizAlimSatim WHERE Kayit_no = :n"), {{L("n"), no}}).toDouble(),
                210, 1e-9);
    EXPECT_NEAR(db->scalar(L("SELECT Kasa_Borc_TL FROM Cari WHERE Cari_Kodu_A = :a"),
                           {{L("a"), QString(QString::number(no) + L("ADOVIZ"))}})
                    .toDouble(),
                3000, 1e-6);
    expectInvariants();
    closeWindow(w);
  }
}

// A rate of 0 on either side: the window's message, nothing written, the
// exchange still in editing. A negative rate passes the window's check and
// meets the record's own, which names the currency; nothing written either.
TEST_P(DovizSatis, ARateOfZeroOrLessIsRefusedAndNothingIsWritten) {
  struct Case {
    const char* field;
    const char* typed;
    QString message;
  } cases[] = {
      {"DBEdit4", "0", kKurBilgisi},
      {"DBEdit6", "0", kKurBilgisi},
      {"DBEdit6", "-15", L("Kur Kontrolü: EUR Kuru Sıfırdan Büyük Olmalıdır; Lütfen Kuru Kontrol Ediniz...!")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.field) + " " + c.typed);
    TFormDovizSatis* w = open();
    ASSERT_NE(w, nullptr);
    dialogs::Script script;
    enterDollarsForEuros(w);
    retype(w->findChild<DBNumberEdit*>(L(c.field)), L(c.typed));
    press(Qt::Key_F2);
    EXPECT_EQ(messages(script), QStringList{c.message});
    EXPECT_TRUE(trade().editing());
    EXPECT_TRUE(w->BitBtnKaydet->isEnabled());
    EXPECT_EQ(written(), 0);
    EXPECT_DOUBLE_EQ(db->scalar(L("SELECT Banka_Doviz FROM Baslangic")).toDouble(), 41);
    // F3 gives the exchange up.
    press(Qt::Key_F3);
    EXPECT_FALSE(trade().editing());
    EXPECT_TRUE(w->BitBtnYeni->isEnabled());
    EXPECT_EQ(written(), 0);
    closeWindow(w);
  }
}

// "Sıra No" left empty takes the counter's next value (and raises it); one
// typed is kept and the counter left as it was.
TEST_P(DovizSatis, TheSerialNumberComesFromTheCounterUnlessTyped) {
  struct Case {
    const char* typed;
    double saved, counter;
  } cases[] = {{"", 42, 42}, {"7", 7, 42}, {"", 43, 43}};
  TFormDovizSatis* w = open();
  ASSERT_NE(w, nullptr);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    dialogs::Script script;
    enterDollarsForEuros(w);
    retype(w->DBEdit1, L(c.typed));
    press(Qt::Key_F2);
    EXPECT_EQ(messages(script), QStringList());
    ASSERT_FALSE(trade().editing());
    EXPECT_DOUBLE_EQ(
        db->scalar(L("SELECT Sira_Numarasi FROM DovizAlimSatim WHERE Kayit_no = :n"), {{L("n"), shown()}}).toDouble(),
        c.saved);
    EXPECT_DOUBLE_EQ(db->scalar(L("SELECT Banka_Doviz FROM Baslangic")).toDouble(), c.counter);
    expectInvariants();
  }
}

// A new exchange starts on today, the local currency on both sides and the
// user's default desk on both; with the focus on "Sıra No". Without the
// cash-desk right the desk boxes stay disabled while the exchange is typed
// (the default desk is posted), with it they are usable.
TEST_P(DovizSatis, ANewExchangeStartsWithTheDefaultsAndTheDesksFollowTheRight) {
  for (const bool right : {false, true}) {
    SCOPED_TRACE(right ? "with the right" : "without the right");
    Aktif_Kasa_Yetkisi = right ? L("K") : QString();
    TFormDovizSatis* w = open();
    ASSERT_NE(w, nullptr);
    dialogs::Script script;
    press(Qt::Key_F8);
    ASSERT_TRUE(trade().editing());
    EXPECT_EQ(focused(), w->DBEdit1);
    EXPECT_EQ(trade().value(L("Tarih")).toDateTime().date(), QDate::currentDate());
    for (const char* f : {"Satilan_Doviz", "Alinan_Doviz"}) EXPECT_EQ(trade().value(L(f)).toString(), L("TL")) << f;
    for (const char* f : {"S_Kasa_Kodu", "A_Kasa_Kodu"}) EXPECT_EQ(trade().value(L(f)).toString(), L("MERKEZ")) << f;
    EXPECT_FALSE(trade().value(L("Alinan_No")).toString().isEmpty());
    EXPECT_EQ(w->DBLookupComboBox1->currentText(), L("MERKEZ"));
    EXPECT_EQ(w->DBLookupComboBox1->isEnabled(), right);
    EXPECT_EQ(w->DBLookupComboBox3->isEnabled(), right);
    EXPECT_TRUE(w->DBLookupComboBox2->isEnabled());
    for (QWidget* b : std::initializer_list<QWidget*>{w->BitBtnYeni, w->BitBtnDegis, w->BitBtnSil, w->BitBtn1,
                                                      w->SpeedButton3, w->BitBtn2})
      EXPECT_FALSE(b->isEnabled()) << b->objectName().toStdString();
    EXPECT_TRUE(w->BitBtnKaydet->isEnabled());
    EXPECT_TRUE(w->BitBtniptal->isEnabled());
    if (!right) {
      // The target desk is the default one whatever is tried.
      choose(w->DBLookupComboBox3, "DOVIZ");
      EXPECT_EQ(trade().value(L("A_Kasa_Kodu")).toString(), L("MERKEZ"));
    }
    press(Qt::Key_F3);
    EXPECT_FALSE(trade().editing());
    EXPECT_EQ(w->DBLookupComboBox1->isEnabled(), right);
    // Closed while an exchange is typed, the shared table is not left in
    // editing.
    press(Qt::Key_F8);
    ASSERT_TRUE(trade().editing());
    closeWindow(w);
    EXPECT_FALSE(trade().editing());
    EXPECT_EQ(count(L("SELECT COUNT(*) FROM DovizAlimSatim")), 0);
  }
}

// "Rapor Al" previews the shown exchange on the shipped template (the
// company has none), saved from the preview as a PDF; the right button
// released over it opens the designer instead. A template of the company's
// own comes first.
TEST_P(DovizSatis, TheSlipPrintsTheShownExchange) {
  QTemporaryDir home;
  ASSERT_TRUE(home.isValid());
  db->exec(L("UPDATE Sistem SET Fatura_Yol = :y"), {{L("y"), home.path()}});
  DataModule2->TableSistem.close();
  DataModule2->TableSistem.open();
  TFormDovizSatis* w = open();
  ASSERT_NE(w, nullptr);
  {
    dialogs::Script script;
    enterDollarsForEuros(w);
    press(Qt::Key_F2);
    ASSERT_FALSE(trade().editing());
    // A second exchange, the first shown again.
    enterDollarsForEuros(w);
    retype(w->DBEdit3, L("7"));
    press(Qt::Key_F2);
    expectInvariants();
    ASSERT_TRUE(trade().locate(L("Sira_Numarasi"), QVariant(42)));
  }
  const QString pdf = home.filePath(L("slip.pdf"));
  {
    dialogs::Script script;
    script.fileName(pdf);
    script.onDialog([](QDialog& p) {
      EXPECT_EQ(p.objectName(), L("RaporOnizleme"));
      if (auto* b = p.findChild<QPushButton*>(L("pdfKaydet"))) b->click();
      return int(QDialog::Accepted);
    });
    QTest::mouseClick(w->BitBtn2, Qt::LeftButton);
    EXPECT_TRUE(script.unanswered().isEmpty()) << script.unanswered().join(L("; ")).toStdString();
  }
  ASSERT_TRUE(QFile::exists(pdf)) << "the preview was not shown or saved nothing";
  const QString printed = pdfText(pdf);
  for (const char* s :
       {"DÖVİZ ALIM SATIM FİŞİ", "42", "100,00", "30,00", "200,00", "15,00", "USD", "EUR", "MERKEZ", "DOVIZ"})
    EXPECT_TRUE(printed.contains(L(s))) << s << " in " << printed.toStdString();
  EXPECT_FALSE(printed.contains(L("7,00"))) << "only the shown exchange";
  EXPECT_FALSE(QFile::exists(Report::templatePath(home.path(), L("DovizAlSat")))) << "the preview wrote a template";
  {
    QStringList opened;
    dialogs::Script script;
    script.onDialog([&](QDialog& d) {
      opened << d.objectName();
      return int(QDialog::Rejected);
    });
    QTest::mouseClick(w->BitBtn2, Qt::RightButton);
    EXPECT_EQ(opened, QStringList{L("RaporTasarim")});
  }
  // The company's own template.
  {
    QFile shipped(schema::shippedTemplate(L("DovizAlSat.kreport")));
    ASSERT_TRUE(shipped.open(QIODevice::ReadOnly));
    QString own = QString::fromUtf8(shipped.readAll());
    own.replace(L("report:caption=\"DÖVİZ ALIM SATIM FİŞİ\""), L("report:caption=\"FİRMA KAMBİYO FİŞİ\""));
    QFile company(Report::templatePath(home.path(), L("DovizAlSat")));
    ASSERT_TRUE(company.open(QIODevice::WriteOnly));
    company.write(own.toUtf8());
  }
  std::optional<Report> own = w->Rapor();
  ASSERT_TRUE(own.has_value());
  EXPECT_TRUE(own->pageTexts(0).contains(L("FİRMA KAMBİYO FİŞİ")));
}

// Ctrl+F10 asks, and Yes deletes the exchange with both movements, their
// ledger rows and both voucher lines; the other exchange keeps its own.
// F11 finds an exchange through the search and shows it.
TEST_P(DovizSatis, DeleteTakesTheMovementsAndLinesAndTheSearchShowsTheChosen) {
  TFormDovizSatis* w = open();
  ASSERT_NE(w, nullptr);
  WindowHooks hooks = windowHooks;
  hooks.accountCode = [](const QString& text) { return text.isEmpty() ? L("100.03") : text; };
  const WindowHooksScope scope(hooks);
  qint64 numbers[2] = {};
  for (qint64& no : numbers) {
    dialogs::Script script;
    enterDollarsForEuros(w);
    QTest::mouseClick(w->SpeedButton7, Qt::LeftButton);
    trade().field(L("Hedef_Muh")).setValue(L("100.01"));
    press(Qt::Key_F2);
    EXPECT_EQ(messages(script), QStringList());
    no = shown();
  }
  EXPECT_EQ(count(L("SELECT COUNT(*) FROM Cari")), 4);
  EXPECT_EQ(count(L("SELECT COUNT(*) FROM Fis_Alt")), 4);
  {
    dialogs::Script script;
    script.onDialog([&](QDialog& d) {
      auto* s = dynamic_cast<TFormDovizAltSatAra*>(&d);
      if (!s) return int(QDialog::Rejected);
      s->show();
      if (!s->Query.locate(L("Kayit_no"), numbers[0])) return int(QDialog::Rejected);
      d.setProperty("choice", rowAsChoice(s->Query));
      return int(QDialog::Accepted);
    });
    press(Qt::Key_F11);
    EXPECT_TRUE(script.unanswered().isEmpty());
  }
  ASSERT_EQ(shown(), numbers[0]);
  dialogs::Script script;
  script.answer(dialogs::Answer::Yes);
  press(Qt::Key_F10, Qt::ControlModifier);
  EXPECT_EQ(messages(script), QStringList{L("Kayıt Sil: Aktif Kaydı Silmek İstediğinize Eminmisiniz...?")});
  EXPECT_EQ(count(L("SELECT COUNT(*) FROM DovizAlimSatim")), 1);
  EXPECT_EQ(count(L("SELECT COUNT(*) FROM Cari WHERE Ana_Table = :n"), {{L("n"), numbers[0]}}), 0);
  EXPECT_EQ(count(L("SELECT COUNT(*) FROM Cari WHERE Ana_Table = :n"), {{L("n"), numbers[1]}}), 2);
  EXPECT_EQ(lines(L("Kasa Virman"), numbers[0]), QString());
  EXPECT_EQ(lines(L("Kasa Virman"), numbers[1]), L("100.01 MUH_HED 3000/0, 100.03 MUH_KAY 0/3000"));
  expectInvariants();
}

// An exchange the table does not hold once it is written (the database
// removes it) is refused with "Kontrol": no movement, ledger row, voucher
// line or number stays, and the exchange stays in editing, to be saved
// once the table keeps it.
TEST_P(DovizSatis, AnExchangeTheTableDoesNotKeepPostsNothing) {
  if (GetParam() == Engine::SQLite) {
    db->exec(
        L("CREATE TRIGGER Doviz_Sil AFTER INSERT ON DovizAlimSatim BEGIN DELETE FROM DovizAlimSatim WHERE "
          "Kayit_no = NEW.Kayit_no; END"));
  } else {
    db->exec(
        L("CREATE FUNCTION Doviz_Sil() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN DELETE FROM DovizAlimSatim "
          "WHERE Kayit_no = NEW.Kayit_no; RETURN NULL; END $$"));
    db->exec(L("CREATE TRIGGER Doviz_Sil AFTER INSERT ON DovizAlimSatim FOR EACH ROW EXECUTE FUNCTION Doviz_Sil()"));
  }
  TFormDovizSatis* w = open();
  ASSERT_NE(w, nullptr);
  WindowHooks hooks = windowHooks;
  hooks.accountCode = [](const QString& text) { return text.isEmpty() ? L("100.03") : text; };
  const WindowHooksScope scope(hooks);
  dialogs::Script script;
  enterDollarsForEuros(w);
  QTest::mouseClick(w->SpeedButton7, Qt::LeftButton);
  QTest::mouseClick(w->SpeedButton1, Qt::LeftButton);
  press(Qt::Key_F2);
  EXPECT_EQ(messages(script), QStringList{L("Kontrol: Döviz Alım Satım Tablosunu Lütfen Kontrol Ediniz...!")});
  EXPECT_TRUE(trade().editing());
  EXPECT_EQ(written() + count(L("SELECT COUNT(*) FROM Fis_Ana")), 0);
  EXPECT_DOUBLE_EQ(db->scalar(L("SELECT Banka_Doviz FROM Baslangic")).toDouble(), 41);

  db->exec(L("DROP TRIGGER Doviz_Sil") + (GetParam() == Engine::SQLite ? QString() : L(" ON DovizAlimSatim")));
  press(Qt::Key_F2);
  EXPECT_EQ(messages(script).size(), 1);
  ASSERT_FALSE(trade().editing());
  EXPECT_EQ(count(L("SELECT COUNT(*) FROM Cari")), 2);
  EXPECT_EQ(lines(L("Kasa Virman"), shown()), L("100.03 MUH_HED 3000/0, 100.03 MUH_KAY 0/3000"));
  expectInvariants();
}
