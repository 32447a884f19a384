// The banks and their branches opened from the main window's command on a
// whole company of each engine: a bank or branch name given twice refused
// (Turkish letter case compared), a bank deleted with its branches after one
// question unless an account names it, a renamed bank taking its branches
// and accounts, the two pages keeping each other out while one edits, and
// the searches leaving the window on the row found.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QTabWidget>
#include <QTableView>
#include <QToolButton>

#include "CashbankFixture.h"
#include "cashbank/accounts/BankaSube.h"
#include "common/BankaAra.h"
#include "platform/DataControls.h"
#include "platform/DataGrid.h"

namespace {

class BankaSube : public CashbankTest {
 protected:
  void SetUp() override {
    CashbankTest::SetUp();
    if (HasFatalFailure()) return;
    for (const char* t : {"Banka", "Sube", "Hesap_No", "Banka_Hesap_Durum", "Cari"})
      db->exec(L("DELETE FROM %1").arg(L(t)));
    for (const char* banka : {"AKBANK", "GARANTİ", "ZİRAAT"})
      db->exec(L("INSERT INTO Banka (Banka) VALUES (:b)"), {{L("b"), L(banka)}});
    for (const auto& [banka, sube] : {std::pair{"ZİRAAT", "MERKEZ"},
                                      {"ZİRAAT", "KADIKÖY"},
                                      {"ZİRAAT", "BEŞİKTAŞ"},
                                      {"GARANTİ", "MERKEZ"},
                                      {"GARANTİ", "IRMAK"}})
      db->exec(L("INSERT INTO Sube (Banka, Sube) VALUES (:b, :s)"), {{L("b"), L(banka)}, {L("s"), L(sube)}});
    // GARANTİ has an account; ZİRAAT and AKBANK have none.
    db->exec(L("INSERT INTO Hesap_No (Hesap_no, Banka, Sube, Kur) VALUES ('G-1', 'GARANTİ', 'MERKEZ', 'TL')"));
    DataModule1->TableBanka.close();
    DataModule1->TableSube.close();
    DataModule1->TableBankaHesap.close();
  }

  TFormBankaSube* open() {
    auto* w = openFromCommand<TFormBankaSube>("BankaTanmlamalar1Click", "TFormBankaSube");
    if (w) w->DBGrid1->view()->setFocus();
    return w;
  }
  static Dataset& banks() { return DataModule1->TableBanka; }
  static Dataset& branches() { return DataModule1->TableSube; }
  QString column(const QString& sql, const SqlParams& p = {}) {
    QStringList out;
    QSqlQuery& q = db->run(sql, p);
    while (q.next()) out << q.value(0).toString();
    db->release(q);
    return out.join(L(","));
  }
  QString bankNames() { return column(L("SELECT Banka FROM Banka ORDER BY Banka")); }
  QString branchesOf(const char* banka) {
    return column(L("SELECT Sube FROM Sube WHERE Banka = :b ORDER BY Kayit_No"), {{L("b"), L(banka)}});
  }
};
BALMO_ON_BOTH_ENGINES(BankaSube);

}  // namespace

// A bank saved without a name only takes the focus back; a name another
// bank holds, in any Turkish letter case, is refused with the window's
// message and the row stays as typed; a new name is saved.
TEST_P(BankaSube, ABankNeedsANameOfItsOwn) {
  TFormBankaSube* w = open();
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(listedColumn(banks(), L("Banka")), L("AKBANK,GARANTİ,ZİRAAT"));
  const QString refused = L("Banka İsmi: Girilen Banka İsminin Daha Önceden Girilmediğine Emin Olun...!");
  const struct {
    const char* typed;
    QStringList told;
  } cases[] = {{"", {}}, {"ziraat", {refused}}, {"Garanti", {refused}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    dialogs::Script script;
    w->DBGrid1->view()->setFocus();
    press(Qt::Key_F8);
    ASSERT_EQ(focused(), w->DBEdit1);
    if (*c.typed) typeIntoFocus(L(c.typed));
    w->DBMemo1->setFocus();
    press(Qt::Key_F2);
    EXPECT_EQ(messages(script), c.told);
    EXPECT_EQ(focused(), w->DBEdit1);
    EXPECT_EQ(banks().state(), DatasetState::Insert);
    EXPECT_EQ(w->DBEdit1->text(), L(c.typed));
    EXPECT_EQ(bankNames(), L("AKBANK,GARANTİ,ZİRAAT"));
    press(Qt::Key_Escape);
    EXPECT_FALSE(banks().editing());
  }
  dialogs::Script script;
  press(Qt::Key_F8);
  typeIntoFocus(L("İŞ BANKASI"));
  press(Qt::Key_F2);
  EXPECT_EQ(messages(script), QStringList());
  EXPECT_FALSE(banks().editing());
  EXPECT_EQ(bankNames(), L("AKBANK,GARANTİ,İŞ BANKASI,ZİRAAT"));
}

// A branch name the bank already has is refused with the window's message
// and stays in editing; the same name under another bank is a branch of its
// own.
TEST_P(BankaSube, ABranchNeedsANameOfItsOwnWithinItsBank) {
  TFormBankaSube* w = open();
  ASSERT_NE(w, nullptr);
  ASSERT_TRUE(banks().locate(L("Banka"), L("ZİRAAT")));
  press(Qt::Key_F11);
  ASSERT_EQ(w->PageControl1->currentWidget(), w->TabSheet2);
  EXPECT_EQ(w->DBEdit2->text(), L("ZİRAAT"));
  dialogs::Script script;
  press(Qt::Key_F8);
  ASSERT_EQ(focused(), w->DBEdit3);
  typeIntoFocus(L("kadıköy"));
  press(Qt::Key_F2);
  EXPECT_EQ(messages(script),
            QStringList{L("Şube İsmi: Girilen Şube İsminin Daha Önceden Girilmediğine Emin Olun...!")});
  EXPECT_EQ(branches().state(), DatasetState::Insert);
  EXPECT_EQ(focused(), w->DBEdit3);
  retype(w->DBEdit3, L("IRMAK"));  // GARANTİ's branch, not ZİRAAT's
  press(Qt::Key_F2);
  EXPECT_EQ(messages(script).size(), 1);
  EXPECT_FALSE(branches().editing());
  EXPECT_EQ(branchesOf("ZİRAAT"), L("MERKEZ,KADIKÖY,BEŞİKTAŞ,IRMAK"));
  EXPECT_EQ(branchesOf("GARANTİ"), L("MERKEZ,IRMAK"));
}

// One question deletes a bank and its three branches; No keeps them; a bank
// that an account names is kept with its branches, told why, not asked.
TEST_P(BankaSube, ABankGoesWithItsBranchesUnlessAnAccountNamesIt) {
  TFormBankaSube* w = open();
  ASSERT_NE(w, nullptr);
  const QString question = L("Kayıt Sil: Aktif Bankayı Şubeleriyle Birlikte Silmek İstiyormusunuz....?");
  const struct {
    const char* banka;
    dialogs::Answer answer;
    QStringList told;
    const char* banks;
  } cases[] = {
      {"ZİRAAT", dialogs::Answer::No, {question}, "AKBANK,GARANTİ,ZİRAAT"},
      {"GARANTİ",
       dialogs::Answer::Yes,
       {L("Kayıt Sil: \"GARANTİ\" Bankasının Hesap Numaraları Tanımlı Olduğu İçin Silinemez...!")},
       "AKBANK,GARANTİ,ZİRAAT"},
      {"ZİRAAT", dialogs::Answer::Yes, {question}, "AKBANK,GARANTİ"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.banka);
    ASSERT_TRUE(banks().locate(L("Banka"), L(c.banka)));
    dialogs::Script script;
    script.answer(c.answer);
    press(Qt::Key_F10, Qt::ControlModifier);
    EXPECT_EQ(messages(script), c.told);
    EXPECT_EQ(bankNames(), L(c.banks));
  }
  EXPECT_EQ(branchesOf("ZİRAAT"), QString());
  EXPECT_EQ(branchesOf("GARANTİ"), L("MERKEZ,IRMAK"));
  EXPECT_EQ(count(L("SELECT COUNT(*) FROM Hesap_No WHERE Banka = 'GARANTİ'")), 1);
}

// A renamed bank keeps its branches, accounts and their channels: they take
// the new name in the bank's save.
TEST_P(BankaSube, ARenamedBankTakesItsBranchesAndAccounts) {
  db->exec(
      L("INSERT INTO Banka_Hesap_Durum (Banka, Hesap_Kodu, Islem_Adi, Doviz) VALUES ('GARANTİ', 'G-1', 'ANA HESAP', "
        "'TL')"));
  TFormBankaSube* w = open();
  ASSERT_NE(w, nullptr);
  ASSERT_TRUE(banks().locate(L("Banka"), L("GARANTİ")));
  dialogs::Script script;
  press(Qt::Key_F7);
  retype(w->DBEdit1, L("GARANTİ BBVA"));
  press(Qt::Key_F2);
  EXPECT_EQ(messages(script), QStringList());
  EXPECT_EQ(bankNames(), L("AKBANK,GARANTİ BBVA,ZİRAAT"));
  EXPECT_EQ(branchesOf("GARANTİ BBVA"), L("MERKEZ,IRMAK"));
  EXPECT_EQ(listedColumn(branches(), L("Sube")), L("MERKEZ,IRMAK"));
  EXPECT_EQ(column(L("SELECT Banka FROM Hesap_No")), L("GARANTİ BBVA"));
  EXPECT_EQ(column(L("SELECT Banka FROM Banka_Hesap_Durum")), L("GARANTİ BBVA"));
}

// While one page edits, the other page and Kapat are out of reach and Esc
// cancels; F9 and F11 move between the pages; Esc while both browse closes
// the window. Each command makes a new window.
TEST_P(BankaSube, EachPageKeepsTheOtherOutWhileItEdits) {
  TFormBankaSube* w = open();
  ASSERT_NE(w, nullptr);
  ASSERT_TRUE(banks().locate(L("Banka"), L("ZİRAAT")));
  EXPECT_FALSE(w->BitBtnKaydet->isEnabled());
  EXPECT_FALSE(w->BitBtnKaydet2->isEnabled());
  press(Qt::Key_F7);
  EXPECT_TRUE(banks().editing());
  EXPECT_FALSE(w->TabSheet2->isEnabled());
  EXPECT_FALSE(w->BitBtnKapat->isEnabled());
  EXPECT_FALSE(w->DBGrid1->isEnabled());
  EXPECT_FALSE(w->SpeedButton1->isEnabled());
  EXPECT_TRUE(w->BitBtnKaydet->isEnabled());
  screenshot("BankaSube");
  press(Qt::Key_Escape);
  EXPECT_FALSE(banks().editing());
  EXPECT_TRUE(w->TabSheet2->isEnabled());
  EXPECT_TRUE(w->BitBtnKapat->isEnabled());

  press(Qt::Key_F11);
  ASSERT_EQ(w->PageControl1->currentWidget(), w->TabSheet2);
  press(Qt::Key_F11);
  EXPECT_EQ(w->PageControl1->currentWidget(), w->TabSheet2) << "no page after the last";
  w->DBEdit4->setFocus();
  press(Qt::Key_F7);
  EXPECT_TRUE(branches().editing());
  EXPECT_FALSE(w->TabSheet1->isEnabled());
  EXPECT_FALSE(w->BitBtnKapat->isEnabled());
  EXPECT_FALSE(w->BitBtnYeni2->isEnabled());
  EXPECT_TRUE(w->BitBtnKaydet2->isEnabled());
  screenshot("BankaSube_Sube");
  press(Qt::Key_Escape);
  EXPECT_FALSE(branches().editing());
  EXPECT_TRUE(w->TabSheet1->isEnabled());
  EXPECT_TRUE(windows::findOpen(L("TFormBankaSube"))) << "Esc cancelled, the window stays";
  press(Qt::Key_F9);
  EXPECT_EQ(w->PageControl1->currentWidget(), w->TabSheet1);
  w->DBGrid1->view()->setFocus();
  press(Qt::Key_Escape);
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_FALSE(windows::findOpen(L("TFormBankaSube")));

  // Each command makes a window of its own.
  ASSERT_TRUE(anaForm()->runCommand(L("BankaTanmlamalar1Click")));
  ASSERT_TRUE(anaForm()->runCommand(L("TANIMLAMALARBANKATANIMLAMALARIBANKAUBETANIMLAMA1Click")));
  int open = 0;
  for (QWidget* child : frame->childWindows()) open += qobject_cast<TFormBankaSube*>(child) ? 1 : 0;
  EXPECT_EQ(open, 2);
}

// The bank search and the branch search: the picker moves the shared list
// itself, so the window stands on the bank or branch found.
TEST_P(BankaSube, TheSearchesLeaveTheWindowOnTheRowFound) {
  TFormBankaSube* w = open();
  ASSERT_NE(w, nullptr);
  ASSERT_TRUE(banks().locate(L("Banka"), L("ZİRAAT")));
  QStringList seen;
  dialogs::Script script;
  const auto find = [&seen](const char* text, int result) {
    return [&seen, text, result](QDialog& d) {
      auto* p = dynamic_cast<TFormBankaAra*>(&d);
      if (!p) return int(QDialog::Rejected);
      seen << d.windowTitle() + L(" ") + listedColumn(*p->listDataset(), p->listField());
      p->Edit1->setText(L(text));
      return result;
    };
  };
  script.onDialog(find("GAR", QDialog::Rejected));
  w->SpeedButton1->click();
  EXPECT_EQ(textOf(banks(), L("Banka")), L("GARANTİ"));
  EXPECT_EQ(listedColumn(branches(), L("Sube")), L("MERKEZ,IRMAK"));
  press(Qt::Key_F11);
  script.onDialog(find("IR", QDialog::Accepted));
  w->SpeedButton2->click();
  EXPECT_EQ(textOf(branches(), L("Sube")), L("IRMAK"));
  EXPECT_EQ(w->DBEdit3->text(), L("IRMAK"));
  EXPECT_EQ(seen, (QStringList{L("Banka & Şube AKBANK,GARANTİ,ZİRAAT"), L("Banka & Şube MERKEZ,IRMAK")}));
}
