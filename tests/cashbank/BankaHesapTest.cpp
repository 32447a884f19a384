// The bank accounts opened from the main window's command on a whole
// company of each engine, and modally from the account picker's F8 in a
// bank slip: a new account picks its branch at once and needs a number and
// a branch, a number given twice is refused, an account that movements name
// keeps its number and branch and is not deleted (one without a number is
// named by none), and the balance boxes follow the account row.
#include <gtest/gtest.h>

#include <QPushButton>
#include <QSqlQuery>
#include <QTableView>
#include <QToolButton>

#include "CashbankFixture.h"
#include "cashbank/accounts/BankaHesap.h"
#include "cashbank/accounts/GatedEdit.h"
#include "cashbank/slips/BankaYatirma.h"
#include "common/BankaAra.h"
#include "common/BankaHesapAra.h"
#include "platform/DataControls.h"
#include "platform/DataGrid.h"

namespace {

class BankaHesap : public CashbankTest {
 protected:
  void SetUp() override {
    CashbankTest::SetUp();
    if (HasFatalFailure()) return;
    for (const char* t : {"Banka", "Sube", "Hesap_No", "Banka_Hesap_Durum", "Cari", "BankaHesap"})
      db->exec(L("DELETE FROM %1").arg(L(t)));
    for (const char* banka : {"AKBANK", "GARANTİ", "ZİRAAT"})
      db->exec(L("INSERT INTO Banka (Banka) VALUES (:b)"), {{L("b"), L(banka)}});
    for (const auto& [banka, sube] : {std::pair{"GARANTİ", "MERKEZ"}, {"GARANTİ", "KADIKÖY"}, {"ZİRAAT", "MERKEZ"}})
      db->exec(L("INSERT INTO Sube (Banka, Sube) VALUES (:b, :s)"), {{L("b"), L(banka)}, {L("s"), L(sube)}});
    // G-1 has movements, G-2 none; ZİRAAT's account of older data has no
    // number, and a movement without an account exists.
    for (const auto& [no, banka, sube, kur] : {std::tuple{"G-1", "GARANTİ", "MERKEZ", "USD"},
                                               {"G-2", "GARANTİ", "KADIKÖY", "TL"},
                                               {"", "ZİRAAT", "MERKEZ", "TL"}})
      db->exec(L("INSERT INTO Hesap_No (Hesap_no, Banka, Sube, Kur) VALUES (:n, :b, :s, :k)"),
               {{L("n"), QString(QLatin1String(no))}, {L("b"), L(banka)}, {L("s"), L(sube)}, {L("k"), L(kur)}});
    for (const auto& [key, hesap, borc, alacak] :
         {std::tuple{"M1", "G-1", 100.0, 0.0}, {"M2", "G-1", 50.0, 0.0}, {"M3", "G-1", 0.0, 30.0}})
      db->exec(L("INSERT INTO Cari (Cari_Kodu_A, Hesap_No, Banka_Borc, Banka_Borc_TL, Banka_Alacak, Banka_Alacak_TL) "
                 "VALUES (:a, :h, :b, :bt, :c, :ct)"),
               {{L("a"), L(key)},
                {L("h"), L(hesap)},
                {L("b"), borc},
                {L("bt"), borc * 30},
                {L("c"), alacak},
                {L("ct"), alacak * 30}});
    db->exec(L("INSERT INTO Cari (Cari_Kodu_A, Hesap_No, Kasa_Borc, Banka_Borc) VALUES ('M4', '', 10, 10)"));
    db->exec(L("UPDATE Sistem SET Islem_Kur = 'USD', Banka_Hesap_No = ''"));
    DataModule2->TableSistem.close();
    DataModule2->TableSistem.open();
    for (Dataset* d : {&banks(), &DataModule1->TableSube, &accounts()}) d->close();
  }

  TFormBankaHesap* open(const char* banka = "GARANTİ") {
    auto* w = openFromCommand<TFormBankaHesap>("BankaHesabTanm1Click", "TFormBankaHesap");
    if (!w) return nullptr;
    if (!banks().locate(L("Banka"), L(banka))) return nullptr;
    w->DBGrid1->view()->setFocus();
    return w;
  }
  static Dataset& banks() { return DataModule1->TableBanka; }
  static Dataset& accounts() { return DataModule1->TableBankaHesap; }
  QString row(const char* hesapNo) {
    QSqlQuery& q = db->run(L("SELECT Hesap_no, Banka, Sube, Kur, Odeme_Tar_Sekli FROM Hesap_No WHERE Hesap_no = :n"),
                           {{L("n"), L(hesapNo)}});
    QStringList out;
    while (q.next()) {
      QStringList r;
      for (int i = 0; i < 5; ++i) r << q.value(i).toString();
      out << r.join(L("|"));
    }
    db->release(q);
    return out.join(L(" / "));
  }
  // The branch picker answered: the branch of that name chosen, or cancelled
  // (nullptr). What it listed and its caption are kept in seen.
  std::function<int(QDialog&)> branchPick(const char* sube, QStringList* seen = nullptr) {
    return [sube, seen](QDialog& d) {
      auto* p = dynamic_cast<TFormBankaAra*>(&d);
      if (!p) return int(QDialog::Rejected);
      if (seen) *seen << d.windowTitle() + L(" ") + listedColumn(*p->listDataset(), p->listField());
      if (!sube || !p->listDataset()->locate(p->listField(), L(sube))) return int(QDialog::Rejected);
      return int(QDialog::Accepted);
    };
  }
};
BALMO_ON_BOTH_ENGINES(BankaHesap);

}  // namespace

// F8: the branch picker of the current bank at once; cancelled, the branch
// stays empty and the save only takes the focus to the branch box; F5 there
// picks it, and the save writes the account under the current bank in the
// settings' currency, with its main channel.
TEST_P(BankaHesap, ANewAccountPicksItsBranchAtOnce) {
  TFormBankaHesap* w = open();
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(listedColumn(accounts(), L("Hesap_no")), L("G-1,G-2"));
  QStringList seen;
  dialogs::Script script;
  script.onDialog(branchPick(nullptr, &seen));
  press(Qt::Key_F8);
  EXPECT_EQ(seen, QStringList{L("Banka & Şube MERKEZ,KADIKÖY")});
  EXPECT_EQ(accounts().state(), DatasetState::Insert);
  EXPECT_EQ(focused(), w->DBEdit2);
  EXPECT_EQ(w->DBEdit3->text(), QString());
  EXPECT_FALSE(w->BitBtnKapat->isEnabled());
  EXPECT_EQ(w->Kalan->text(), QString()) << "a new account has no balance";
  typeIntoFocus(L("G-3"));
  press(Qt::Key_F2);
  EXPECT_EQ(focused(), w->DBEdit3);
  EXPECT_EQ(accounts().state(), DatasetState::Insert);

  script.onDialog(branchPick("KADIKÖY"));
  press(Qt::Key_F5);
  EXPECT_EQ(w->DBEdit3->text(), L("KADIKÖY"));
  EXPECT_EQ(focused(), w->DBEdit2);
  screenshot("BankaHesap");
  press(Qt::Key_F2);
  EXPECT_EQ(messages(script), QStringList());
  EXPECT_FALSE(accounts().editing());
  EXPECT_EQ(row("G-3"), L("G-3|GARANTİ|KADIKÖY|USD|Gün"));
  EXPECT_EQ(count(L("SELECT COUNT(*) FROM Banka_Hesap_Durum WHERE Hesap_Kodu = 'G-3' AND Islem_Adi = 'ANA HESAP' "
                    "AND Banka = 'GARANTİ' AND Sube = 'KADIKÖY' AND Doviz = 'USD'")),
            1);
}

// A number another account holds, in any letter case, new or changed to:
// refused with the window's message, the row still in editing, the number
// focused, nothing written.
TEST_P(BankaHesap, ANumberIsGivenOnce) {
  TFormBankaHesap* w = open();
  ASSERT_NE(w, nullptr);
  const QStringList refused{L("Hesap no: Belirtilen Hesap Numarasının Daha Önce Verilmediğinize Emin Olun...?")};
  {
    dialogs::Script script;
    script.onDialog(branchPick("MERKEZ"));
    press(Qt::Key_F8);
    typeIntoFocus(L("g-1"));
    press(Qt::Key_F2);
    EXPECT_EQ(messages(script), refused);
    EXPECT_EQ(accounts().state(), DatasetState::Insert);
    EXPECT_EQ(focused(), w->DBEdit2);
    press(Qt::Key_Escape);
  }
  ASSERT_TRUE(accounts().locate(L("Hesap_no"), L("G-2")));
  dialogs::Script script;
  w->DBGrid1->view()->setFocus();
  press(Qt::Key_F7);
  retype(w->DBEdit2, L("G-1"));
  press(Qt::Key_F2);
  EXPECT_EQ(messages(script), refused);
  EXPECT_EQ(accounts().state(), DatasetState::Edit);
  press(Qt::Key_Escape);
  EXPECT_EQ(count(L("SELECT COUNT(*) FROM Hesap_No")), 3);
  EXPECT_EQ(row("G-1"), L("G-1|GARANTİ|MERKEZ|USD|"));
  EXPECT_EQ(row("G-2"), L("G-2|GARANTİ|KADIKÖY|TL|"));
}

// An account that movements name keeps its number and branch through F7
// (the branch search is off too) and is kept on delete with the warning, not asked; one without movements,
// and one without a number (which the movement without an account does not
// name), may change both and is deleted after the question.
TEST_P(BankaHesap, AnAccountInUseKeepsItsNumberAndBranch) {
  TFormBankaHesap* w = open();
  ASSERT_NE(w, nullptr);
  const QString question = L("Hesap Numarası Silme: Aktif Hesap Numarasını Silmek İstediğinze Eminmisiniz...?");
  const struct {
    const char *banka, *hesap;
    bool free;
    QStringList told;
    int left;
  } cases[] = {
      {"GARANTİ",
       "G-1",
       false,
       {L("Kullanılan Hesap Numarası: Şuanki Hesap Numarası Kullanılmaktadır Bu Nedenle Silinemez")},
       3},
      {"GARANTİ", "G-2", true, {question}, 2},
      {"ZİRAAT", "", true, {question}, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.hesap);
    ASSERT_TRUE(banks().locate(L("Banka"), L(c.banka)));
    ASSERT_TRUE(accounts().locate(L("Hesap_no"), QString(QLatin1String(c.hesap))));
    w->DBGrid1->view()->setFocus();
    press(Qt::Key_F7);
    ASSERT_EQ(accounts().state(), DatasetState::Edit);
    EXPECT_EQ(w->DBEdit2->isEnabled() && !w->DBEdit2->isReadOnly(), c.free);
    EXPECT_EQ(w->DBEdit3->isEnabled(), c.free);
    EXPECT_EQ(w->SpeedButton2->isEnabled(), c.free) << "no branch search for a branch that stays";
    press(Qt::Key_Escape);
    ASSERT_FALSE(accounts().editing());
    dialogs::Script script;
    script.answer(dialogs::Answer::Yes);
    w->DBGrid1->view()->setFocus();
    press(Qt::Key_F10, Qt::ControlModifier);
    EXPECT_EQ(messages(script), c.told);
    EXPECT_EQ(count(L("SELECT COUNT(*) FROM Hesap_No")), c.left);
  }
  EXPECT_EQ(row("G-1"), L("G-1|GARANTİ|MERKEZ|USD|"));
  EXPECT_EQ(count(L("SELECT COUNT(*) FROM Cari")), 4);
}

// The balance boxes show the bank sides of the account the window stands on
// (in its own currency, not the local twins) and follow the row; an account
// without movements shows empty boxes.
TEST_P(BankaHesap, TheBalanceFollowsTheAccountRow) {
  TFormBankaHesap* w = open();
  ASSERT_NE(w, nullptr);
  const auto balance = [w] { return QStringList{w->Borc->text(), w->Alacak->text(), w->Kalan->text()}.join(L(" | ")); };
  ASSERT_EQ(textOf(accounts(), L("Hesap_no")), L("G-1"));
  const QString g1 = balance();
  EXPECT_DOUBLE_EQ(w->ADOQueryBankaKalan.value(L("Borc")).toDouble(), 150);
  EXPECT_DOUBLE_EQ(w->ADOQueryBankaKalan.value(L("Alacak")).toDouble(), 30);
  EXPECT_DOUBLE_EQ(w->ADOQueryBankaKalan.value(L("Kalan")).toDouble(), 120);
  EXPECT_TRUE(g1.startsWith(L("150"))) << g1.toStdString();
  press(Qt::Key_Down);
  ASSERT_EQ(textOf(accounts(), L("Hesap_no")), L("G-2"));
  EXPECT_EQ(balance(), L(" |  | "));
  press(Qt::Key_Up);
  EXPECT_EQ(balance(), g1);
  ASSERT_TRUE(banks().locate(L("Banka"), L("ZİRAAT")));
  EXPECT_EQ(textOf(accounts(), L("Hesap_no")), QString());
  EXPECT_EQ(balance(), L(" |  | ")) << "the movement without an account is no account's";
}

// The account picker of a bank slip, opened by the slip's real window: its
// F8 opens this window modally over it, an account added there with its
// branch is listed by the picker when the window closes.
TEST_P(BankaHesap, ThePickersF8AddsAnAccountThroughThisWindow) {
  auto* slip = openFromCommand<TFormBankaYatirma>("HesabaParaYatrma1Click", "TFormBankaYatirma");
  ASSERT_NE(slip, nullptr);
  QStringList seen;
  dialogs::Script script;
  script.onDialog([&](QDialog& d) {
    auto* picker = dynamic_cast<TFormBankaHesapAra*>(&d);
    if (!picker) return int(QDialog::Rejected);
    showActive(picker, picker->DBGrid1->view());
    seen << listedColumn(picker->TableBankaHesap, L("Hesap_no"));
    press(Qt::Key_F8);
    seen << listedColumn(picker->TableBankaHesap, L("Hesap_no"));
    return int(QDialog::Rejected);
  });
  script.onDialog([&](QDialog& d) {
    auto* w = dynamic_cast<TFormBankaHesap*>(&d);
    if (!w) return int(QDialog::Rejected);
    seen << d.windowTitle() + L(" over ") + (d.parentWidget() ? d.parentWidget()->objectName() : L("-"));
    showActive(w, w->DBGrid1->view());
    if (!banks().locate(L("Banka"), L("GARANTİ"))) return int(QDialog::Rejected);
    press(Qt::Key_F8);  // the branch picker: MERKEZ
    typeIntoFocus(L("G-9"));
    press(Qt::Key_F2);
    seen << row("G-9");
    w->BitBtnKapat->click();
    return w->result();
  });
  script.onDialog(branchPick("MERKEZ"));
  slip->SpeedButton1->click();
  EXPECT_EQ(messages(script), QStringList());
  EXPECT_EQ(seen, (QStringList{L("G-1,G-2,"), L("Banka Hesap Numarası over FormBankaHesapAra"),
                               L("G-9|GARANTİ|MERKEZ|USD|Gün"), L("G-1,G-2,,G-9")}));
}
