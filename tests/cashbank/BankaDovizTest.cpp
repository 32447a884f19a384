// Transfers between bank accounts opened from the main window's command on a
// whole company of each engine: the amount received worked out from the two
// currencies' rates, the two movements and voucher lines each save writes
// (checked against the invariants of every transfer after each posting), a
// changed transfer rewriting its rows in place, the delete taking exactly its
// rows, the account picks by the focused field, the save's refusals and the
// steps through the transfers.
#include <gtest/gtest.h>

#include <QDate>
#include <QPushButton>
#include <QSqlQuery>
#include <QToolButton>

#include "CashbankFixture.h"
#include "cashbank/slips/BankaDoviz.h"
#include "cashbank/slips/Banka_Fisi_Ara.h"
#include "common/BankaHesapAra.h"
#include "fixtures/Invariants.h"
#include "platform/DataControls.h"
#include "platform/DateEdit.h"

namespace {

const QString kVirman = QStringLiteral("Banka Virman");
const char* const kCommand = "BankaDziAl1Click";

class BankaDoviz : public CashbankTest {
 protected:
  void SetUp() override {
    CashbankTest::SetUp();
    if (HasFatalFailure()) return;
    for (const char* t : {"BankaDoviz", "Cari", "GCari", "Fis_Alt", "Fis_Ana", "Hesap_No", "Fis_Kodl"})
      db->exec(L("DELETE FROM %1").arg(L(t)));
    for (const auto& [no, banka, sube, kur] : {std::tuple{"TL-1", "Ziraat", "Merkez", "TL"},
                                               {"USD-1", "Garanti", "Kadıköy", "USD"},
                                               {"EUR-1", "Akbank", "Levent", "EUR"},
                                               {"GBP-1", "Akbank", "Levent", "GBP"}})
      db->exec(L("INSERT INTO Hesap_No (Hesap_no, Banka, Sube, Kur) VALUES (:n, :b, :s, :k)"),
               {{L("n"), L(no)}, {L("b"), L(banka)}, {L("s"), L(sube)}, {L("k"), L(kur)}});
    db->exec(L("INSERT INTO Para (Kisaltma, Parabirimi, Ulke, Kur) VALUES ('EUR', 'Euro', 'AB', 35)"));
    for (const char* kod : {"102.01", "102.02", "102.03"})
      db->exec(L("INSERT INTO Fis_Kodl (Kod, Kod_Adi) VALUES (:k, :k)"), {{L("k"), L(kod)}});
    // Codes of 3 + 2 digits ("102.01") are full codes of the chart.
    if (count(L("SELECT COUNT(*) FROM SistemMuh")) == 0) db->exec(L("INSERT INTO SistemMuh (ilk_Kod) VALUES (3)"));
    db->exec(L("UPDATE SistemMuh SET ilk_Kod = 3, Orta_Kod = 2, Son_Kod = 0, En_Skont = 0"));
    DataModule1->ADOQuerySistemMuh.close();
  }

  TFormBankaDoviz* open() {
    auto* w = openFromCommand<TFormBankaDoviz>(kCommand, "TFormBankaDoviz");
    if (w) w->BitBtnYeni->setFocus();
    return w;
  }

  // The account picker answering with the account numbered hesapNo; every
  // picker shown is counted.
  std::function<int(QDialog&)> picks(const char* hesapNo) {
    return [this, hesapNo](QDialog& d) {
      ++pickers;
      auto* p = dynamic_cast<TFormBankaHesapAra*>(&d);
      if (!p || !p->TableBankaHesap.locate(L("Hesap_no"), L(hesapNo))) return int(QDialog::Rejected);
      d.setProperty("choice", rowAsChoice(p->TableBankaHesap));
      return int(QDialog::Accepted);
    };
  }

  // The account picker cancelled.
  static int cancelPick(QDialog&) { return int(QDialog::Rejected); }

  // A transfer entered as the user does: F8 (the target's pick), F5 in the
  // source account field, the amount sent, F2; with codes when given.
  qint64 transfer(TFormBankaDoviz* w, const char* target, const char* source, const char* amount,
                  const char* kaynakMuh = nullptr, const char* hedefMuh = nullptr) {
    dialogs::Script script;
    script.onDialog(picks(target)).onDialog(picks(source));
    w->BitBtnYeni->setFocus();
    press(Qt::Key_F8);
    EXPECT_EQ(focused(), w->DBEdit7);
    w->DBEdit4->setFocus();
    press(Qt::Key_F5);
    EXPECT_EQ(focused(), w->DBEdit7);
    typeIntoFocus(L(amount));
    if (kaynakMuh) setCodes(w, kaynakMuh, hedefMuh);
    press(Qt::Key_F2);
    EXPECT_EQ(messages(script), QStringList());
    EXPECT_FALSE(w->TableBankaDoviz.editing());
    return shown(w);
  }
  static void setCodes(TFormBankaDoviz* w, const char* kaynak, const char* hedef) {
    Dataset& d = w->TableBankaDoviz;
    if (!d.editing()) d.edit();
    d.field(L("Kaynak_Muh")).setValue(L(kaynak));
    d.field(L("Hedef_Muh")).setValue(L(hedef));
  }
  static qint64 shown(TFormBankaDoviz* w) {
    Dataset& d = w->TableBankaDoviz;
    return d.active() && !d.isEmpty() ? d.value(L("Kayit_No")).toLongLong() : 0;
  }

  // The two movements of a transfer, the receiving one first: "in|out
  // amount/local currency account bank", and each row's id and key.
  QString movements(qint64 no, QStringList* ids = nullptr) {
    QStringList out;
    for (const char* side : {"Alinan_Cari_Kod", "Satilan_Cari_Kod"}) {
      QSqlQuery& q = db->run(L("SELECT c.Banka_Borc, c.Banka_Borc_TL, c.Banka_Alacak, c.Banka_Alacak_TL, "
                               "c.Banka_Kur, c.Hesap_No, c.Banka, c.Cari_Kayit_No, c.Cari_Kodu_A FROM Cari c JOIN "
                               "BankaDoviz b ON c.Cari_Kodu_A = CAST(b.Kayit_No AS TEXT) || b.%1 WHERE b.Kayit_No = :n")
                                 .arg(L(side)),
                             {{L("n"), no}});
      while (q.next()) {
        const bool in = q.value(0).toDouble() != 0 || q.value(1).toDouble() != 0;
        out << L("%1 %2/%3 %4 %5 %6")
                   .arg(in ? L("in") : L("out"))
                   .arg(q.value(in ? 0 : 2).toDouble())
                   .arg(q.value(in ? 1 : 3).toDouble())
                   .arg(q.value(4).toString(), q.value(5).toString(), q.value(6).toString());
        if (ids) *ids << q.value(7).toString() + L(":") + q.value(8).toString();
      }
      db->release(q);
    }
    return out.join(L(" | "));
  }

  // The company's books sound; each transfer with exactly its two movements
  // under two different keys, on its accounts with its amounts; no movement
  // without its transfer; voucher lines only on a transfer's current codes.
  void expectInvariants() {
    SCOPED_TRACE("invariants");
    const QStringList faults = fixtures::ledgerFaults(*db) + fixtures::voucherFaults(*db) +
                               fixtures::unbalancedVoucherFaults(*db) + fixtures::movementFaults(*db);
    EXPECT_TRUE(faults.isEmpty()) << faults.join(QLatin1Char('\n')).toStdString();
    const QString in = L("CAST(b.Kayit_No AS TEXT) || b.Alinan_Cari_Kod");
    const QString out = L("CAST(b.Kayit_No AS TEXT) || b.Satilan_Cari_Kod");
    EXPECT_EQ(count(L("SELECT COUNT(*) FROM BankaDoviz b WHERE b.Alinan_Cari_Kod = b.Satilan_Cari_Kod OR "
                      "(SELECT COUNT(*) FROM Cari c WHERE c.Cari_Kodu_A = %1) <> 1 OR "
                      "(SELECT COUNT(*) FROM Cari c WHERE c.Cari_Kodu_A = %2) <> 1")
                        .arg(in, out)),
              0);
    EXPECT_EQ(count(L("SELECT COUNT(*) FROM Cari c WHERE NOT EXISTS (SELECT 1 FROM BankaDoviz b WHERE "
                      "c.Cari_Kodu_A IN (%1, %2))")
                        .arg(in, out)),
              0);
    EXPECT_EQ(count(L("SELECT COUNT(*) FROM BankaDoviz b JOIN Cari c ON c.Cari_Kodu_A = %1 WHERE "
                      "ABS(c.Banka_Borc - b.Tutar) > 0.001 OR ABS(c.Banka_Borc_TL - b.Tutar * b.Alinan_Tutar) > "
                      "0.001 OR c.Banka_Alacak <> 0 OR c.Hesap_No <> b.Alim_Doviz_Hesap")
                        .arg(in)),
              0);
    EXPECT_EQ(count(L("SELECT COUNT(*) FROM BankaDoviz b JOIN Cari c ON c.Cari_Kodu_A = %1 WHERE "
                      "ABS(c.Banka_Alacak - b.Satilan_Miktar) > 0.001 OR ABS(c.Banka_Alacak_TL - b.Satilan_Miktar * "
                      "b.Satilan_Tutar) > 0.001 OR c.Banka_Borc <> 0 OR c.Hesap_No <> b.Satim_Doviz_Hesap")
                        .arg(out)),
              0);
    EXPECT_EQ(count(L("SELECT COUNT(*) FROM Fis_Alt a JOIN Fis_Ana f ON a.Islem_No = f.Kayit_No LEFT JOIN BankaDoviz b "
                      "ON b.Kayit_No = f.Balmo_Kayit_No WHERE f.Balmo_Islem_Turu = :t AND (b.Kayit_No IS NULL OR "
                      "(a.Kod <> b.Kaynak_Muh AND a.Kod <> b.Hedef_Muh))"),
                    {{L("t"), kVirman}}),
              0);
  }

  int pickers = 0;
};
BALMO_ON_BOTH_ENGINES(BankaDoviz);

}  // namespace

// The amount received is the amount sent at the source currency's rate over
// the target's; each transfer posts its receiving and sending movements and,
// with both codes, the source code credited and the target code debited with
// the local value of the amount sent.
TEST_P(BankaDoviz, ATransferPostsBothSidesAtTheTwoRates) {
  struct Case {
    const char *target, *source, *amount;
    double tutar;
    const char *movements, *lines;
  } cases[] = {
      {"TL-1", "USD-1", "100", 3000, "in 3000/3000 TL TL-1 Ziraat | out 100/3000 USD USD-1 Garanti",
       "102.01 MUH_HED 3000/0, 102.02 MUH_KAY 0/3000"},
      {"EUR-1", "USD-1", "350", 300, "in 300/10500 EUR EUR-1 Akbank | out 350/10500 USD USD-1 Garanti",
       "102.01 MUH_HED 10500/0, 102.02 MUH_KAY 0/10500"},
  };
  TFormBankaDoviz* w = open();
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->windowTitle(), L("Banka Virman İşlemleri"));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.amount);
    const qint64 no = transfer(w, c.target, c.source, c.amount, "102.02", "102.01");
    ASSERT_GT(no, 0);
    Dataset& d = w->TableBankaDoviz;
    EXPECT_DOUBLE_EQ(d.value(L("Tutar")).toDouble(), c.tutar);
    EXPECT_EQ(d.value(L("Aciklama")).toString(), L(c.source) + L("==>") + L(c.target));
    EXPECT_EQ(d.value(L("Islem_Tarih")).toDate(), QDate::currentDate());
    EXPECT_EQ(movements(no), L(c.movements));
    EXPECT_EQ(lines(kVirman, no), L(c.lines));
    expectInvariants();
  }
  screenshot("BankaDoviz");
}

// F7 and a new amount: both movements rewritten in place (same rows, same
// keys) with the voucher following; a second save keeps the first sending
// stamp and still two rows.
TEST_P(BankaDoviz, AChangedTransferRewritesBothRowsInPlace) {
  TFormBankaDoviz* w = open();
  ASSERT_NE(w, nullptr);
  const qint64 no = transfer(w, "TL-1", "USD-1", "100", "102.02", "102.01");
  ASSERT_GT(no, 0);
  QStringList before;
  movements(no, &before);
  ASSERT_EQ(before.size(), 2);
  const QString stamp = w->TableBankaDoviz.value(L("Satilan_Cari_Kod")).toString();
  ASSERT_FALSE(stamp.isEmpty());

  w->BitBtnYeni->setFocus();
  press(Qt::Key_F7);
  ASSERT_TRUE(w->TableBankaDoviz.editing());
  EXPECT_EQ(focused(), w->DBEdit7);
  retype(w->DBEdit7, L("40"));
  press(Qt::Key_F2);
  ASSERT_FALSE(w->TableBankaDoviz.editing());
  QStringList after;
  EXPECT_EQ(movements(no, &after), L("in 1200/1200 TL TL-1 Ziraat | out 40/1200 USD USD-1 Garanti"));
  EXPECT_EQ(after, before);
  EXPECT_EQ(lines(kVirman, no), L("102.01 MUH_HED 1200/0, 102.02 MUH_KAY 0/1200"));
  expectInvariants();

  // Saved again unchanged: the same stamp, the same two rows.
  w->BitBtnYeni->setFocus();
  press(Qt::Key_F7);
  press(Qt::Key_F2);
  ASSERT_FALSE(w->TableBankaDoviz.editing());
  EXPECT_EQ(db->scalar(L("SELECT Satilan_Cari_Kod FROM BankaDoviz WHERE Kayit_No = :n"), {{L("n"), no}}).toString(),
            stamp);
  QStringList again;
  movements(no, &again);
  EXPECT_EQ(again, before);
  EXPECT_EQ(count(L("SELECT COUNT(*) FROM Cari")), 2);
  expectInvariants();
}

// Ctrl+F10 asks its question; No keeps everything, Yes removes the transfer
// with exactly its two movements and both voucher lines,
// the other transfer keeping its own.
TEST_P(BankaDoviz, DeletingATransferTakesExactlyItsRows) {
  TFormBankaDoviz* w = open();
  ASSERT_NE(w, nullptr);
  const qint64 kept = transfer(w, "TL-1", "USD-1", "100", "102.02", "102.01");
  const qint64 gone = transfer(w, "EUR-1", "USD-1", "350", "102.03", "102.01");
  ASSERT_EQ(shown(w), gone);
  ASSERT_EQ(count(L("SELECT COUNT(*) FROM Cari")), 4);

  for (dialogs::Answer answer : {dialogs::Answer::No, dialogs::Answer::Yes}) {
    dialogs::Script script;
    script.answer(answer);
    w->BitBtnYeni->setFocus();
    press(Qt::Key_F10, Qt::ControlModifier);
    EXPECT_EQ(messages(script), QStringList{L("Kayıt Sil: Aktif Döviz-->Banka İlişkisini Silmek İstiyormusunuzu...?")});
  }
  EXPECT_EQ(count(L("SELECT COUNT(*) FROM BankaDoviz")), 1);
  EXPECT_EQ(count(L("SELECT COUNT(*) FROM BankaDoviz WHERE Kayit_No = :n"), {{L("n"), kept}}), 1);
  EXPECT_EQ(movements(gone), QString());
  EXPECT_EQ(count(L("SELECT COUNT(*) FROM Cari")), 2);
  EXPECT_EQ(movements(kept), L("in 3000/3000 TL TL-1 Ziraat | out 100/3000 USD USD-1 Garanti"));
  EXPECT_EQ(lines(kVirman, gone), QString());
  EXPECT_EQ(lines(kVirman, kept), L("102.01 MUH_HED 3000/0, 102.02 MUH_KAY 0/3000"));
  expectInvariants();
}

// F5 picks for the focused account field while a transfer is entered: the
// target's in the target field, the source's in the source field, none
// elsewhere or while browsing; each pick leaves the focus on the amount sent.
TEST_P(BankaDoviz, F5PicksTheAccountOfTheFocusedField) {
  TFormBankaDoviz* w = open();
  ASSERT_NE(w, nullptr);
  Dataset& d = w->TableBankaDoviz;
  {
    // Browsing: F5 opens nothing.
    dialogs::Script script;
    w->DBEdit1->setFocus();
    press(Qt::Key_F5);
    EXPECT_EQ(pickers, 0);
  }
  dialogs::Script script;
  script.onDialog(picks("TL-1")).onDialog(picks("EUR-1")).onDialog(picks("USD-1"));
  w->BitBtnYeni->setFocus();
  press(Qt::Key_F8);
  ASSERT_TRUE(d.editing());
  EXPECT_EQ(pickers, 1);
  struct Step {
    QWidget* field;
    int pickers;
    const char *target, *source, *bank, *currency;
  } steps[] = {
      {w->DBEdit1, 2, "EUR-1", "", "Akbank", "EUR"},
      {w->DBEdit4, 3, "EUR-1", "USD-1", "Garanti", "USD"},
      {w->DBEdit9, 3, "EUR-1", "USD-1", "Garanti", "USD"},
      {w->DBDateEdit1, 3, "EUR-1", "USD-1", "Garanti", "USD"},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.field->objectName().toStdString());
    s.field->setFocus();
    press(Qt::Key_F5);
    EXPECT_EQ(pickers, s.pickers);
    if (s.field == w->DBEdit1 || s.field == w->DBEdit4) EXPECT_EQ(focused(), w->DBEdit7);
    EXPECT_EQ(d.value(L("Alim_Doviz_Hesap")).toString(), L(s.target));
    EXPECT_EQ(d.value(L("Satim_Doviz_Hesap")).toString(), L(s.source));
  }
  // Each side took its account's bank, branch, currency and rate.
  EXPECT_EQ(w->DBEdit2->text(), L("Akbank"));
  EXPECT_EQ(w->DBEdit3->text(), L("Levent"));
  EXPECT_EQ(w->DBEdit5->text(), L("Garanti"));
  EXPECT_EQ(w->DBEdit6->text(), L("Kadıköy"));
  EXPECT_EQ(d.value(L("Alinan_Doviz")).toString(), L("EUR"));
  EXPECT_DOUBLE_EQ(d.value(L("Alinan_Tutar")).toDouble(), 35);
  EXPECT_EQ(d.value(L("Satilan_Doviz")).toString(), L("USD"));
  EXPECT_DOUBLE_EQ(d.value(L("Satilan_Tutar")).toDouble(), 30);
  EXPECT_EQ(d.value(L("Aciklama")).toString(), L("USD-1==>EUR-1"));

  // Closed while entering: the shared record is left with nothing half-typed.
  closeWindow(w);
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(FormBankaDoviz, nullptr);
  EXPECT_FALSE(DataModule1->TableBankaDoviz.editing());
  EXPECT_EQ(count(L("SELECT COUNT(*) FROM BankaDoviz")), 0);
}

// The save's checks in order, each failing one taking the focus with nothing
// written and the transfer still being entered: no target, no source, an
// amount sent not above 0, no date; an account number Hesap_No lacks is
// named, and so is a currency without a rate.
TEST_P(BankaDoviz, ARefusedSaveFocusesTheFieldAndWritesNothing) {
  struct Case {
    const char *target, *source, *amount;
    const char* focus;
    const char* message;
  } cases[] = {
      {"", "USD-1", "100", "DBEdit1", nullptr},
      {"", "", "100", "DBEdit1", nullptr},
      {"TL-1", "", "100", "DBEdit4", nullptr},
      {"TL-1", "USD-1", "0", "DBEdit7", nullptr},
      {"TL-1", "USD-1", "-5", "DBEdit7", nullptr},
      {"TL-9", "USD-1", "100", "DBEdit1",
       "Hesap Kontrolü: \"TL-9\" Numaralı Banka Hesabı Tanımlı Değil; Lütfen Hesabı Listeden Seçiniz (F5)...!"},
      {"TL-1", "YOK", "100", "DBEdit4",
       "Hesap Kontrolü: \"YOK\" Numaralı Banka Hesabı Tanımlı Değil; Lütfen Hesabı Listeden Seçiniz (F5)...!"},
      // An account in a currency without a rate.
      {"GBP-1", "USD-1", "100", "DBEdit7",
       "Kur Kontrolü: GBP Kuru Sıfırdan Büyük Olmalıdır; Lütfen Kuru Kontrol Ediniz...!"},
  };
  TFormBankaDoviz* w = open();
  ASSERT_NE(w, nullptr);
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.target) + "/" + c.source + "/" + c.amount);
    dialogs::Script script;
    script.onDialog(cancelPick);
    w->BitBtnYeni->setFocus();
    press(Qt::Key_F8);
    ASSERT_TRUE(w->TableBankaDoviz.editing());
    retype(w->DBEdit1, L(c.target));
    retype(w->DBEdit4, L(c.source));
    retype(w->DBEdit7, L(c.amount));
    press(Qt::Key_F2);
    EXPECT_EQ(focused()->objectName(), L(c.focus));
    EXPECT_EQ(messages(script), c.message ? QStringList{QString::fromUtf8(c.message)} : QStringList());
    EXPECT_TRUE(w->TableBankaDoviz.editing());
    EXPECT_TRUE(w->BitBtnKaydet->isEnabled());
    EXPECT_FALSE(w->BitBtnYeni->isEnabled());
    press(Qt::Key_Escape);  // cancels while a transfer is entered
    EXPECT_FALSE(w->TableBankaDoviz.editing());
    EXPECT_TRUE(w->BitBtnYeni->isEnabled());
  }
  {
    SCOPED_TRACE("no date");
    dialogs::Script script;
    script.onDialog(cancelPick);
    w->BitBtnYeni->setFocus();
    press(Qt::Key_F8);
    retype(w->DBEdit1, L("TL-1"));
    retype(w->DBEdit4, L("USD-1"));
    retype(w->DBEdit7, L("100"));
    w->TableBankaDoviz.field(L("Islem_Tarih")).setValue(QVariant());
    press(Qt::Key_F2);
    EXPECT_EQ(focused(), w->DBDateEdit1);
    EXPECT_TRUE(w->TableBankaDoviz.editing());
    w->BitBtniptal->click();
  }
  EXPECT_EQ(count(L("SELECT COUNT(*) FROM BankaDoviz")), 0);
  EXPECT_EQ(count(L("SELECT COUNT(*) FROM Cari")), 0);
  EXPECT_EQ(count(L("SELECT COUNT(*) FROM Fis_Alt")), 0);
}

// An account number typed instead of picked brings its bank, branch,
// currency and rate, so the transfer posts what the accounts hold.
TEST_P(BankaDoviz, ATypedAccountBringsItsBankAndCurrency) {
  TFormBankaDoviz* w = open();
  ASSERT_NE(w, nullptr);
  {
    dialogs::Script script;
    script.onDialog(cancelPick);
    press(Qt::Key_F8);
  }
  retype(w->DBEdit1, L("EUR-1"));
  retype(w->DBEdit4, L("USD-1"));
  retype(w->DBEdit7, L("350"));
  EXPECT_EQ(w->DBEdit2->text(), L("Akbank"));
  EXPECT_EQ(w->DBEdit6->text(), L("Kadıköy"));
  dialogs::Script script;
  press(Qt::Key_F2);
  EXPECT_EQ(messages(script), QStringList());
  ASSERT_FALSE(w->TableBankaDoviz.editing());
  EXPECT_EQ(movements(shown(w)), L("in 300/10500 EUR EUR-1 Akbank | out 350/10500 USD USD-1 Garanti"));
  expectInvariants();
}

// The window opens on the earliest transfer by date and number; the steps go
// by date, then number, staying on the first or last at either end; F11 shows
// the transfer chosen in the search. The command brings the open window to the
// front instead of making a second; once closed, it makes a new one.
TEST_P(BankaDoviz, StepsSearchAndOneWindow) {
  const QDate today = QDate::currentDate();
  const auto row = [&](const QDate& day) {
    db->exec(L("INSERT INTO BankaDoviz (Islem_Tarih, Alim_Doviz_Hesap, Satim_Doviz_Hesap, Satilan_Miktar, Tutar) "
               "VALUES (:t, 'TL-1', 'USD-1', 1, 30)"),
             {{L("t"), QDateTime(day, QTime(0, 0))}});
    return db->scalar(L("SELECT MAX(Kayit_No) FROM BankaDoviz")).toLongLong();
  };
  const qint64 b = row(today), a = row(today.addDays(-2)), c = row(today);
  TFormBankaDoviz* w = open();
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(shown(w), a);
  struct Step {
    QToolButton* button;
    qint64 shown;
  } steps[] = {{w->SpeedButton4, b}, {w->SpeedButton4, c}, {w->SpeedButton4, c}, {w->SpeedButton2, b},
               {w->SpeedButton2, a}, {w->SpeedButton2, a}, {w->SpeedButton3, c}, {w->SpeedButton1, a}};
  for (const Step& s : steps) {
    s.button->click();
    EXPECT_EQ(shown(w), s.shown) << s.button->objectName().toStdString();
  }

  dialogs::Script script;
  script.onDialog([&](QDialog& d) {
    auto* s = dynamic_cast<TFormBanDovAlSatAra*>(&d);
    if (!s || !s->Query.locate(L("Kayit_No"), b)) return int(QDialog::Rejected);
    d.setProperty("choice", rowAsChoice(s->Query));
    return int(QDialog::Accepted);
  });
  w->BitBtnYeni->setFocus();
  press(Qt::Key_F11);
  EXPECT_EQ(shown(w), b);

  EXPECT_EQ(openFromCommand<TFormBankaDoviz>(kCommand, "TFormBankaDoviz"), w);
  int open = 0;
  for (QWidget* child : frame->childWindows()) open += dynamic_cast<TFormBankaDoviz*>(child) ? 1 : 0;
  EXPECT_EQ(open, 1);

  // Esc while browsing closes it; the command then makes a new one.
  w->BitBtnYeni->setFocus();
  press(Qt::Key_Escape);
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(FormBankaDoviz, nullptr);
  EXPECT_EQ(windows::findOpen(L("TFormBankaDoviz")), nullptr);
  TFormBankaDoviz* again = openFromCommand<TFormBankaDoviz>(kCommand, "TFormBankaDoviz");
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(shown(again), a);
}
