// The stock group window driven from the keyboard: names kept in upper case
// the Turkish way, a refused save that stays in editing, the pick lists and
// what they store, the buttons and keys, and the description opened in the
// long-text dialog on the group's own record.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QPushButton>
#include <QTableView>

#include "common/CommonWindows.h"
#include "common/Is_Nedeni.h"
#include "data/Fields.h"
#include "fixtures/StokFixture.h"
#include "fixtures/WindowKeys.h"
#include "platform/DataControls.h"
#include "platform/DataGrid.h"
#include "platform/WindowRegistry.h"
#include "stock/Mal_Grup.h"
#include "stock/StockWindows.h"

namespace {

// Each test opens the group window on the shared DataModule2->TableMal_Grup, drives it with keys
// or clicks, and then compares three views of the result: the dataset's state, the widgets, and
// the row read back from the database. Rows a test needs are inserted through group() before the
// window is built. A dialogs::Script, declared ahead of the window, supplies the answers to its
// dialogs and records what was shown, so an unexpected message also fails a test. The suite runs
// once for each engine.
class MalGrup : public StockTest {
 protected:
  void SetUp() override {
    StockTest::SetUp();
    // A fatal failure in the base SetUp only returns from that function, so without this check the
    // seeding would go on with a fixture that is not ready.
    if (HasFatalFailure()) return;
    fixtures::createTables(*db, {"Kdv", "GrupOzellik"});
    // The order matters: the pick list is expected to show these rates as inserted, and 0.5 is
    // both the last entry and the one that needs a decimal comma.
    for (double rate : {18.0, 8.0, 0.5}) db->exec(L("INSERT INTO Kdv (Kdv_Orani) VALUES (:o)"), {{L("o"), rate}});
    // Both catalogues are dropped after the tables above were created, so neither can answer from
    // what it knew before them.
    db->forgetCatalogue();
    DataModule1->ADOZNT.forgetCatalogue();
    // Registration starts from an empty registry, and TearDown empties it again so no window class
    // is left for the next test.
    windows::clearRegistry();
    registerCommonWindows();
    registerStockWindows();
  }
  void TearDown() override {
    windows::clearRegistry();
    StockTest::TearDown();
  }

  void group(const QString& name) {
    // The values -1 and a single blank mean that the group sets no rate, state or currency; they
    // match the first entry of each pick list.
    db->exec(L("INSERT INTO Mal_Grup (Mal_Grup, Kdv_Orani, Kdv_Durum, Doviz) VALUES (:g, -1, ' ', ' ')"),
             {{L("g"), name}});
  }
  int groups() { return db->scalar(L("SELECT COUNT(*) FROM Mal_Grup")).toInt(); }
  QVariant stored(const char* column, const QString& name) {
    // The column name is pasted into the SQL because a column cannot be bound, so pass only
    // literals; the group name is bound.
    return db->scalar(L("SELECT %1 FROM Mal_Grup WHERE Mal_Grup=:g").arg(L(column)), {{L("g"), name}});
  }

  // Yeni, Değiştir, Sil, the grid, Kapat | Kaydet, İptal.
  static QString states(const TFormMal_Grup& f) {
    QString out;
    // The casts give the braced list one element type, since buttons and grid are different
    // classes; the two save buttons below need none.
    for (const QWidget* w :
         {static_cast<QWidget*>(f.BitBtnYeni), static_cast<QWidget*>(f.BitBtnDegis), static_cast<QWidget*>(f.BitBtnSil),
          static_cast<QWidget*>(f.DBGrid1), static_cast<QWidget*>(f.BitBtnKapat)})
      out += w->isEnabled() ? L("1") : L("0");
    out += L("|");
    for (const QWidget* w : {f.BitBtnKaydet, f.BitBtniptal}) out += w->isEnabled() ? L("1") : L("0");
    return out;
  }
};
BALMO_ON_BOTH_ENGINES(MalGrup);

const QString kBrowsing = QStringLiteral("11111|00");
const QString kEditing = QStringLiteral("00000|11");

}  // namespace

TEST_P(MalGrup, NamesAndPrefixesAreKeptInUpperCaseTheTurkishWay) {
  // Turkish casing keeps two letters apart: i becomes İ and ı becomes I. So kırtasiye must give
  // KIRTASİYE, where ordinary casing would give KIRTASIYE.
  const struct {
    const char* typed;
    bool leave;  // Enter before F2: the name is left first
    const char* stored;
  } cases[] = {
      {"kırtasiye", true, "KIRTASİYE"},
      {"ılık içecek", false, "ILIK İÇECEK"},
      {"Işık ve İğne", true, "IŞIK VE İĞNE"},
  };
  dialogs::Script script;
  TFormMal_Grup form;
  showActive(&form);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    press(Qt::Key_F8);
    ASSERT_EQ(focused(), form.DBEdit1);
    typeIntoFocus(L(c.typed));
    if (c.leave) {
      press(Qt::Key_Return);
      EXPECT_EQ(focused(), form.DBEdit2);
      EXPECT_EQ(form.DBEdit1->text(), L(c.stored));  // at once, before the save
    }
    // In the case without Enter the focus is still in the name here, so the save itself has to
    // deliver the capitals.
    press(Qt::Key_F2);
    EXPECT_EQ(DataModule2->TableMal_Grup.state(), DatasetState::Browse);
    // The name is compared again after the lookup, because a collation that ignores case could
    // find a row in the wrong spelling.
    EXPECT_EQ(stored("Mal_Grup", L(c.stored)).toString(), L(c.stored));
  }
  EXPECT_EQ(groups(), 3);

  // The prefixes turn capital as they are typed.
  ASSERT_TRUE(DataModule2->TableMal_Grup.locate(L("Mal_Grup"), L("KIRTASİYE")));
  // The last group added is another one, so the locate above decides which record F7 opens.
  press(Qt::Key_F7);
  for (DBEdit* prefix : {form.DBEdit3, form.DBEdit4}) {
    prefix->setFocus();
    typeIntoFocus(L("kı1"));
    EXPECT_EQ(prefix->text(), L("KI1"));
  }
  // The focus is still in DBEdit4, so its text must reach the record without the field being left
  // first.
  press(Qt::Key_F2);
  EXPECT_EQ(stored("Stok_Kod", L("KIRTASİYE")).toString(), L("KI1"));
  EXPECT_EQ(stored("Barkod", L("KIRTASİYE")).toString(), L("KI1"));
  EXPECT_TRUE(script.shown().isEmpty());
}

TEST_P(MalGrup, ARefusedSaveIsToldAndTheGroupStaysInEditing) {
  group(L("GIDA"));
  dialogs::Script script;
  TFormMal_Grup form;
  showActive(&form);
  Dataset& g = DataModule2->TableMal_Grup;

  // An empty name only takes the focus.
  press(Qt::Key_F8);
  // The focus is moved off the name first; otherwise finding it there after F2 would prove
  // nothing.
  form.DBEdit2->setFocus();
  press(Qt::Key_F2);
  EXPECT_TRUE(script.shown().isEmpty());
  EXPECT_EQ(g.state(), DatasetState::Insert);
  EXPECT_EQ(focused(), form.DBEdit1);

  // A name already there: the database refuses it.
  typeIntoFocus(L("gıda"));
  // The typed gıda has become GIDA, the seeded name, which is why the database sees a duplicate.
  press(Qt::Key_F2);
  ASSERT_EQ(script.shown().size(), 1);
  EXPECT_EQ(script.shown().at(0).kind, dialogs::Kind::Warning);
  EXPECT_EQ(script.shown().at(0).caption, L("Kayıt Girişi"));
  EXPECT_EQ(script.shown().at(0).text, L("Girilen Değerin Daha Önce Girilmediğinden Emin Olunuz...!"));
  EXPECT_EQ(g.state(), DatasetState::Insert);
  EXPECT_EQ(form.DBEdit1->text(), L("GIDA"));
  EXPECT_EQ(states(form), kEditing);

  // Changed, it is saved.
  form.DBEdit1->setFocus();
  // End drops any selection and puts the cursor last, so the typing gives GIDA 2 and does not
  // replace the name.
  QTest::keyClick(form.DBEdit1, Qt::Key_End);
  typeIntoFocus(L(" 2"));
  press(Qt::Key_F2);
  EXPECT_EQ(g.state(), DatasetState::Browse);
  EXPECT_EQ(groups(), 2);
  // Nobody entered a rate, so -1 shows that a new group starts with the unset value.
  EXPECT_EQ(stored("Kdv_Orani", L("GIDA 2")).toDouble(), -1);
  EXPECT_EQ(script.shown().size(), 1);
}

TEST_P(MalGrup, PickListsOfferTheRatesStatesAndCurrencies) {
  group(L("GIDA"));
  dialogs::Script script;
  TFormMal_Grup form;
  showActive(&form);
  const auto items = [](const QComboBox* box) {
    QStringList out;
    for (int i = 0; i < box->count(); ++i) out << box->itemText(i);
    return out;
  };
  EXPECT_EQ(items(form.DBComboBox1), (QStringList{L("-1"), L("18"), L("8"), L("0,5")}));
  EXPECT_EQ(items(form.DBComboBox2), (QStringList{L(" "), L("Dahil"), L("Dahil Değil")}));
  EXPECT_EQ(items(form.DBComboBox3), (QStringList{L(" "), L("TL"), L("USD")}));
  // A group that sets nothing shows so.
  EXPECT_EQ(form.DBComboBox1->currentText(), L("-1"));
  EXPECT_EQ(form.DBComboBox2->currentText(), L(" "));
  EXPECT_EQ(form.DBComboBox3->currentText(), L(" "));

  // Chosen from the keyboard and saved.
  press(Qt::Key_F7);
  form.DBComboBox1->setFocus();
  // End picks the last rate, 0,5; below, Down goes one step from the blank to Dahil and End
  // reaches USD.
  press(Qt::Key_End);
  form.DBComboBox2->setFocus();
  press(Qt::Key_Down);
  form.DBComboBox3->setFocus();
  press(Qt::Key_End);
  press(Qt::Key_F2);
  EXPECT_EQ(DataModule2->TableMal_Grup.state(), DatasetState::Browse);
  // The list shows the rate with a comma, but the column must hold the number 0.5.
  EXPECT_DOUBLE_EQ(stored("Kdv_Orani", L("GIDA")).toDouble(), 0.5);
  EXPECT_EQ(stored("Kdv_Durum", L("GIDA")).toString(), L("Dahil"));
  EXPECT_EQ(stored("Doviz", L("GIDA")).toString(), L("USD"));
  EXPECT_TRUE(script.shown().isEmpty());
}

TEST_P(MalGrup, ButtonsAndKeysFollowTheState) {
  group(L("GIDA"));
  group(L("TEMİZLİK"));
  dialogs::Script script;
  TFormMal_Grup form;
  showActive(&form);
  Dataset& g = DataModule2->TableMal_Grup;
  EXPECT_EQ(focused(), form.DBGrid1->view());
  EXPECT_EQ(states(form), kBrowsing);

  // Change; new is off while editing; Esc gives the change up.
  press(Qt::Key_F7);
  EXPECT_EQ(g.state(), DatasetState::Edit);
  EXPECT_EQ(focused(), form.DBEdit1);
  EXPECT_EQ(states(form), kEditing);
  press(Qt::Key_F8);  // disabled while editing
  EXPECT_EQ(g.state(), DatasetState::Edit);
  typeIntoFocus(L("X"));
  // While editing, Esc only cancels the change; the window must stay open, unlike the Esc at the
  // end of this test.
  press(Qt::Key_Escape);
  EXPECT_EQ(g.state(), DatasetState::Browse);
  EXPECT_EQ(states(form), kBrowsing);
  EXPECT_TRUE(form.isVisible());

  // Delete asks; No keeps the group.
  script.answer(dialogs::Answer::No).answer(dialogs::Answer::Yes);
  // The first press takes the scripted No and the second the Yes, so the count goes from 2 to 2
  // and then to 1.
  press(Qt::Key_F10, Qt::ControlModifier);
  EXPECT_EQ(groups(), 2);
  press(Qt::Key_F10, Qt::ControlModifier);
  EXPECT_EQ(groups(), 1);
  ASSERT_EQ(script.shown().size(), 2);
  EXPECT_EQ(script.shown().at(0).caption, L("Kayıt Sil"));
  EXPECT_EQ(script.shown().at(0).text, L("Aktif Kaydı Silmek İstediğinize Eminmisiniz...?"));

  // Esc while browsing closes, with the current group chosen.
  press(Qt::Key_Escape);
  EXPECT_FALSE(form.isVisible());
  EXPECT_EQ(form.result(), int(QDialog::Accepted));
  EXPECT_TRUE(script.unused().isEmpty());
}

TEST_P(MalGrup, TheDescriptionOpensInTheLongTextDialogOnTheGroup) {
  group(L("GIDA"));
  dialogs::Script script;
  TFormMal_Grup form;
  showActive(&form);
  // The handler is queued before the click because the dialog opens during it. The reference cast
  // throws if any other dialog appears.
  script.onDialog([](QDialog& d) {
    auto& dialog = dynamic_cast<TFormIs_Neden&>(d);
    EXPECT_EQ(dialog.DBMemo1->dataset(), &DataModule2->TableMal_Grup);
    EXPECT_EQ(dialog.DBMemo1->fieldName(), L("Aciklama"));
    dialog.DBMemo1->setFocus();
    typeText(dialog.DBMemo1, L("Kuru gıda"));
    dialog.BitBtn1->click();
    return dialog.result();
  });
  form.SpeedButton1->click();
  EXPECT_TRUE(script.unused().isEmpty());
  // The text is in the group's record, which is the window's to save.
  Dataset& g = DataModule2->TableMal_Grup;
  // F7 was never pressed: typing in the dialog's memo is what put the group into editing.
  EXPECT_EQ(g.state(), DatasetState::Edit);
  EXPECT_EQ(form.DBEdit5->text(), L("Kuru gıda"));
  EXPECT_EQ(states(form), kEditing);
  form.DBEdit1->setFocus();
  press(Qt::Key_F2);
  EXPECT_EQ(stored("Aciklama", L("GIDA")).toString(), L("Kuru gıda"));
}
