// The cash desks opened from the main window's command on a whole company of
// each engine: a new desk typed in capitals, a code changed through the
// desk's own save into every catalogued column (a code another desk holds
// refused), the accounting code picked, and a desk that a catalogued column
// still names kept on delete, the warning naming the table.
#include <gtest/gtest.h>

#include <QPushButton>
#include <QScopeGuard>
#include <QSqlQuery>
#include <QTableView>
#include <QTest>
#include <QToolButton>

#include "CashbankFixture.h"
#include "cashbank/desks/Kasa_Tanim.h"
#include "data/Hooks.h"
#include "platform/DataControls.h"
#include "platform/DataGrid.h"

namespace {

class Kasa_Tanim : public CashbankTest {
 protected:
  void SetUp() override {
    CashbankTest::SetUp();
    if (HasFatalFailure()) return;
    db->exec(L("DELETE FROM Kasa_Turleri"));
    for (const char* kod : {"MERKEZ", "ŞUBE", "VARSAYILAN", "BOŞ"})
      db->exec(L("INSERT INTO Kasa_Turleri (Kasa_Kodu, Kasa_Adi) VALUES (:k, :k)"), {{L("k"), L(kod)}});
    // MERKEZ holds two movements and a bank slip, VARSAYILAN is the
    // company's default desk; ŞUBE and BOŞ are named nowhere.
    for (const char* key : {"K1", "K2"})
      db->exec(L("INSERT INTO Cari (Cari_Kodu_A, Kasa_Kodu) VALUES (:a, 'MERKEZ')"), {{L("a"), L(key)}});
    db->exec(L("INSERT INTO BankaHesap (Kasa_Kodu) VALUES ('MERKEZ')"));
    db->exec(L("UPDATE Sistem SET Kasa_Kodu = 'VARSAYILAN'"));
  }

  TFormKasa_Tanim* open() {
    auto* w = openFromCommand<TFormKasa_Tanim>("dxBarButton4Click", "TFormKasa_Tanim");
    if (w) w->DBGrid1->view()->setFocus();
    return w;
  }
  static Dataset& kasalar() { return DataModule1->ADOQueryKasa_Turleri; }
  QString desks() {
    QStringList out;
    QSqlQuery& q = db->run(L("SELECT Kasa_Kodu FROM Kasa_Turleri ORDER BY Kayit_no"), {});
    while (q.next()) out << q.value(0).toString();
    db->release(q);
    return out.join(L(","));
  }
  int held(const char* table, const char* kod) {
    return count(L("SELECT COUNT(*) FROM %1 WHERE Kasa_Kodu = :k").arg(L(table)), {{L("k"), L(kod)}});
  }
};
BALMO_ON_BOTH_ENGINES(Kasa_Tanim);

}  // namespace

// F8 and the code typed in lower case: saved in capitals; F7 and a new code:
// the desk and every row naming it take it in the save; a code another desk
// holds is refused with nothing changed.
TEST_P(Kasa_Tanim, ANewDeskAndARenameThroughTheDesksSave) {
  TFormKasa_Tanim* w = open();
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(listedColumn(kasalar(), L("Kasa_Kodu")), L("MERKEZ,ŞUBE,VARSAYILAN,BOŞ"));
  dialogs::Script script;
  press(Qt::Key_F8);
  EXPECT_EQ(focused(), w->DBEdit1);
  EXPECT_FALSE(w->DBGrid1->isEnabled());
  typeIntoFocus(L("yeni kasa"));
  screenshot("Kasa_Tanim");
  press(Qt::Key_F2);
  EXPECT_EQ(messages(script), QStringList());
  EXPECT_EQ(desks(), L("MERKEZ,ŞUBE,VARSAYILAN,BOŞ,YENİ KASA"));

  ASSERT_TRUE(kasalar().locate(L("Kasa_Kodu"), L("MERKEZ")));
  press(Qt::Key_F7);
  retype(w->DBEdit1, L("ana"));
  press(Qt::Key_F2);
  EXPECT_EQ(messages(script), QStringList());
  EXPECT_EQ(desks(), L("ANA,ŞUBE,VARSAYILAN,BOŞ,YENİ KASA"));
  EXPECT_EQ(held("Cari", "ANA"), 2);
  EXPECT_EQ(held("BankaHesap", "ANA"), 1);
  EXPECT_EQ(held("Cari", "MERKEZ") + held("BankaHesap", "MERKEZ"), 0);

  ASSERT_TRUE(kasalar().locate(L("Kasa_Kodu"), L("ANA")));
  press(Qt::Key_F7);
  retype(w->DBEdit1, L("ŞUBE"));
  press(Qt::Key_F2);
  EXPECT_EQ(messages(script),
            QStringList{L("Kasa Kodu: ŞUBE Kodu Daha Önce Tanımlanmıştır, Başka Bir Kod Giriniz...!")});
  EXPECT_TRUE(kasalar().editing()) << "the refused save stays in editing";
  press(Qt::Key_Escape);
  EXPECT_EQ(desks(), L("ANA,ŞUBE,VARSAYILAN,BOŞ,YENİ KASA"));
  EXPECT_EQ(held("Cari", "ANA"), 2);
}

// A new desk with a code another desk holds, or none: refused with a
// message, nothing written, the row still being typed.
TEST_P(Kasa_Tanim, ANewDeskNeedsACodeOfItsOwn) {
  TFormKasa_Tanim* w = open();
  ASSERT_NE(w, nullptr);
  const struct {
    const char* typed;
    QStringList told;
  } cases[] = {
      {"şube", {L("Kasa Kodu: ŞUBE Kodu Daha Önce Tanımlanmıştır, Başka Bir Kod Giriniz...!")}},
      {"", {L("Kasa Kodu: Kasa Kodu Boş Bırakılamaz...!")}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    dialogs::Script script;
    w->DBGrid1->view()->setFocus();
    press(Qt::Key_F8);
    if (*c.typed) typeIntoFocus(L(c.typed));
    press(Qt::Key_F2);
    EXPECT_EQ(messages(script), c.told);
    EXPECT_EQ(kasalar().state(), DatasetState::Insert);
    EXPECT_EQ(desks(), L("MERKEZ,ŞUBE,VARSAYILAN,BOŞ"));
    press(Qt::Key_Escape);
    EXPECT_FALSE(kasalar().editing());
  }
}

// Ctrl+F10 asks first; a desk still named by movements, bank slips or the
// settings is kept and the warning names the table; one named nowhere goes.
TEST_P(Kasa_Tanim, ADeskStillNamedIsKeptOnDelete) {
  TFormKasa_Tanim* w = open();
  ASSERT_NE(w, nullptr);
  const QString question = L("Kayıt Sil: Aktif Kaydı Silmek İstediğinize Eminmisiniz...?");
  const struct {
    const char* kod;
    dialogs::Answer answer;
    QStringList told;
    const char* after;
  } cases[] = {
      {"MERKEZ", dialogs::Answer::Yes,
       {question, L("Kayıt Sil: \"MERKEZ\" Kasası Cari Tablosunda Kullanıldığı İçin Silinemez...!")},
       "MERKEZ,ŞUBE,VARSAYILAN,BOŞ"},
      {"VARSAYILAN", dialogs::Answer::Yes,
       {question, L("Kayıt Sil: \"VARSAYILAN\" Kasası Sistem Tablosunda Kullanıldığı İçin Silinemez...!")},
       "MERKEZ,ŞUBE,VARSAYILAN,BOŞ"},
      {"ŞUBE", dialogs::Answer::No, {question}, "MERKEZ,ŞUBE,VARSAYILAN,BOŞ"},
      {"ŞUBE", dialogs::Answer::Yes, {question}, "MERKEZ,VARSAYILAN,BOŞ"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.kod) + (c.answer == dialogs::Answer::Yes ? " yes" : " no"));
    ASSERT_TRUE(kasalar().locate(L("Kasa_Kodu"), L(c.kod)));
    dialogs::Script script;
    script.answer(c.answer);
    press(Qt::Key_F10, Qt::ControlModifier);
    EXPECT_EQ(messages(script), c.told);
    EXPECT_EQ(desks(), L(c.after));
    EXPECT_FALSE(kasalar().editing());
  }
  EXPECT_EQ(held("Cari", "MERKEZ"), 2);
  EXPECT_EQ(held("Sistem", "VARSAYILAN"), 1);
}

// The pick button asks the main window's picker with an empty text; a code
// picked puts the desk into editing with it, F2 saves it. A cancelled pick
// changes nothing. A code typed goes into the chart's mask and through the
// account-code check.
TEST_P(Kasa_Tanim, PicksOrTypesTheAccountingCode) {
  const QString savedMask = Muh_Kod_Maskesi;
  Muh_Kod_Maskesi = TFormAnaForm::accountCodeMask(3, 2, 3, 0);
  const auto restore = qScopeGuard([&] { Muh_Kod_Maskesi = savedMask; });
  TFormKasa_Tanim* w = open();
  ASSERT_NE(w, nullptr);
  EXPECT_FALSE(w->DBEdit2->inputMask().isEmpty());
  QStringList asked;
  QString answer;
  WindowHooks hooks = windowHooks;
  hooks.accountCode = [&](const QString& text) {
    asked << text;
    return text.isEmpty() ? answer : text;
  };
  const WindowHooksScope scope(hooks);
  ASSERT_TRUE(kasalar().locate(L("Kasa_Kodu"), L("BOŞ")));
  QTest::mouseClick(w->SpeedButton17, Qt::LeftButton);
  EXPECT_EQ(asked, QStringList{QString()});
  EXPECT_FALSE(kasalar().editing());

  answer = L("100.01.001");
  QTest::mouseClick(w->SpeedButton17, Qt::LeftButton);
  EXPECT_TRUE(kasalar().editing());
  w->DBGrid1->setFocus();
  w->BitBtnKaydet->click();
  EXPECT_EQ(db->scalar(L("SELECT Muhasebe_Kodu FROM Kasa_Turleri WHERE Kasa_Kodu = 'BOŞ'")).toString(),
            L("100.01.001"));

  ASSERT_TRUE(kasalar().locate(L("Kasa_Kodu"), L("ŞUBE")));
  asked.clear();
  w->DBGrid1->view()->setFocus();
  press(Qt::Key_F7);
  w->DBEdit2->setFocus();
  w->DBEdit2->home(false);
  typeIntoFocus(L("10001002"));
  press(Qt::Key_F2);
  EXPECT_EQ(asked, QStringList{L("100.01.002")});
  EXPECT_FALSE(kasalar().editing());
  EXPECT_EQ(db->scalar(L("SELECT Muhasebe_Kodu FROM Kasa_Turleri WHERE Kasa_Kodu = 'ŞUBE'")).toString(),
            L("100.01.002"));
}
