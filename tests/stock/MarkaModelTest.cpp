// The brand and model window driven from the keyboard: brands and models
// that stock cards use are not deleted (and an open stock card keeps its card
// and its pending change), an unused brand goes with its models, the pages
// switch with F9 and F11, the buttons of both pages follow the state, a
// refused brand save says nothing, the brand finder keeps or restores the
// brand, and the keys act on the page shown wherever the focus is.
#include <gtest/gtest.h>

#include <QApplication>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTest>

#include "common/BankaAra.h"
#include "common/CommonWindows.h"
#include "common/Is_Nedeni.h"
#include "data/Fields.h"
#include "fixtures/StokFixture.h"
#include "fixtures/WindowKeys.h"
#include "platform/DataControls.h"
#include "platform/DataGrid.h"
#include "platform/Frame.h"
#include "platform/WindowRegistry.h"
#include "shell/AnaForm.h"
#include "stock/MarkaModel.h"
#include "stock/StockWindows.h"

namespace {

class MarkaModel : public StockTest {
 protected:
  void SetUp() override {
    StockTest::SetUp();
    if (HasFatalFailure()) return;
    windows::clearRegistry();
    registerCommonWindows();
    registerStockWindows();
    // ARÇELİK and BEKO both have a model ORTAK; a card of BEKO uses it.
    // VESTEL and its models are used by no card.
    for (const char* brand : {"ARÇELİK", "BEKO", "VESTEL"})
      db->exec(L("INSERT INTO Marka (Marka) VALUES (:m)"), {{L("m"), L(brand)}});
    for (const auto& [brand, model] :
         {std::pair{"ARÇELİK", "ORTAK"}, std::pair{"ARÇELİK", "A1"}, std::pair{"BEKO", "ORTAK"},
          std::pair{"VESTEL", "V1"}, std::pair{"VESTEL", "V2"}})
      db->exec(L("INSERT INTO Model (Marka, Tipi) VALUES (:m, :t)"), {{L("m"), L(brand)}, {L("t"), L(model)}});
    card(L("K1"));
    db->exec(L("UPDATE Stok SET Marka='BEKO', Model='ORTAK' WHERE Mal_Kodu='K1'"));
    card(L("K9"));
  }
  void TearDown() override {
    windows::clearRegistry();
    StockTest::TearDown();
  }

  int count(const QString& sql) { return db->scalar(sql).toInt(); }
  static Dataset& brands() { return DataModule2->TableMarka; }
  static Dataset& models() { return DataModule2->TableModel; }
  static void onBrand(const char* name) { ASSERT_TRUE(brands().locate(L("Marka"), L(name))); }
  static void onModel(const char* name) { ASSERT_TRUE(models().locate(L("Tipi"), L(name))); }

  static QString enabled(std::initializer_list<const QWidget*> widgets) {
    QString out;
    for (const QWidget* w : widgets) out += w->isEnabled() ? L("1") : L("0");
    return out;
  }
  // Brand page: Yeni, Değiştir, finder, model grid, navigator, Kapat | Kaydet, İptal.
  static QString brandStates(const TFormMarkaModel& f) {
    return enabled({f.BitBtnYeni, f.BitBtnDegis, f.SpeedButton1, f.DBGrid1, f.DBNavigator1, f.BitBtnKapat}) + L("|") +
           enabled({f.BitBtnKaydet, f.BitBtniptal});
  }
  // Model page: Yeni, Değiştir, model grid, navigator, name | Kaydet, İptal.
  static QString modelStates(const TFormMarkaModel& f) {
    return enabled({f.BitBtnYeni2, f.BitBtnDegis2, f.DBGrid2, f.DBNavigator2, f.DBEdit7}) + L("|") +
           enabled({f.BitBtnKaydet2, f.BitBtniptal2});
  }
};
BALMO_ON_BOTH_ENGINES(MarkaModel);

}  // namespace

TEST_P(MarkaModel, UsedBrandsAndModelsStayAndAnOpenStockCardKeepsItsChange) {
  const struct {
    const char* name;
    int page;
    const char* brand;
    const char* model;  // nullptr: the brand is deleted
    const char* caption;
    const char* text;
  } cases[] = {
      {"brand on a card", 0, "BEKO", nullptr, "Kullanılan Marka", "Kullanılan Marka Bilgilerini Silemezsiniz...!"},
      // Only BEKO's card uses ORTAK: the name alone counts.
      {"model name on a card of another brand", 1, "ARÇELİK", "ORTAK", "Kullanılan Model",
       "Kullanılan Model Bilgilerini Silemezsiniz...!"},
  };
  // A stock card being edited in the shared card dataset.
  Dataset& stok = DataModule2->TableStok;
  ASSERT_TRUE(DataModule2->Stok_Bul(L("K9"), true, L("Mal_Kodu")));
  stok.edit();
  stok.field(L("Mal_Adi")).setValue(L("Değişen ad"));

  TFormMarkaModel form;
  showActive(&form);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    dialogs::Script script;
    form.PageControl1->setCurrentIndex(c.page);
    onBrand(c.brand);
    if (c.model) onModel(c.model);
    (c.page == 0 ? form.DBEdit1 : static_cast<QWidget*>(form.DBGrid2->view()))->setFocus();
    press(Qt::Key_F10, Qt::ControlModifier);
    ASSERT_EQ(script.shown().size(), 1);
    EXPECT_EQ(script.shown().at(0).kind, dialogs::Kind::Information);
    EXPECT_EQ(script.shown().at(0).caption, L(c.caption));
    EXPECT_EQ(script.shown().at(0).text, L(c.text));
    EXPECT_EQ(count(L("SELECT COUNT(*) FROM Marka")), 3);
    EXPECT_EQ(count(L("SELECT COUNT(*) FROM Model")), 5);

    EXPECT_EQ(stok.state(), DatasetState::Edit);
    EXPECT_EQ(stok.recordCount(), 1);
    EXPECT_EQ(textOf(stok, L("Mal_Kodu")), L("K9"));
    EXPECT_EQ(textOf(stok, L("Mal_Adi")), L("Değişen ad"));
  }
  stok.cancel();
}

TEST_P(MarkaModel, AnUnusedBrandGoesWithItsModelsAfterYesAndAnUnusedModelAlone) {
  dialogs::Script script;
  TFormMarkaModel form;
  showActive(&form);
  onBrand("VESTEL");
  EXPECT_EQ(models().recordCount(), 2);
  script.answer(dialogs::Answer::No).answer(dialogs::Answer::Yes);
  press(Qt::Key_F10, Qt::ControlModifier);
  EXPECT_EQ(count(L("SELECT COUNT(*) FROM Marka WHERE Marka='VESTEL'")), 1);
  press(Qt::Key_F10, Qt::ControlModifier);
  EXPECT_EQ(count(L("SELECT COUNT(*) FROM Marka WHERE Marka='VESTEL'")), 0);
  EXPECT_EQ(count(L("SELECT COUNT(*) FROM Model WHERE Marka='VESTEL'")), 0);
  EXPECT_EQ(count(L("SELECT COUNT(*) FROM Model")), 3);
  ASSERT_EQ(script.shown().size(), 2);
  EXPECT_EQ(script.shown().at(0).kind, dialogs::Kind::Question);
  EXPECT_EQ(script.shown().at(0).caption, L("Kayıt Silme"));
  EXPECT_EQ(script.shown().at(0).text, L("Aktif Marka Bilgisini Silmek İstediğinize Eminmisiniz...?"));

  // A model no card uses, on the model page.
  press(Qt::Key_F11);
  onBrand("ARÇELİK");
  onModel("A1");
  script.answer(dialogs::Answer::Yes);
  press(Qt::Key_F10, Qt::ControlModifier);
  EXPECT_EQ(count(L("SELECT COUNT(*) FROM Model WHERE Tipi='A1'")), 0);
  EXPECT_EQ(count(L("SELECT COUNT(*) FROM Model WHERE Tipi='ORTAK'")), 2);
  ASSERT_EQ(script.shown().size(), 3);
  EXPECT_EQ(script.shown().at(2).text, L("Aktif Model Bilgisini Silmek İstediğinize Eminmisiniz...?"));
  EXPECT_TRUE(script.unused().isEmpty());
}

TEST_P(MarkaModel, F9AndF11SwitchPagesNotBeyondTheEndsAndGiveUpAPendingEdit) {
  dialogs::Script script;
  TFormMarkaModel form;
  showActive(&form);
  EXPECT_EQ(form.PageControl1->currentIndex(), 0);
  press(Qt::Key_F9);
  EXPECT_EQ(form.PageControl1->currentIndex(), 0);

  // A brand being changed is given up with the page.
  onBrand("BEKO");
  press(Qt::Key_F7);
  form.DBEdit2->setFocus();
  typeIntoFocus(L("bk"));
  form.DBEdit1->setFocus();
  EXPECT_EQ(textOf(brands(), L("Stok_Kod")), L("BK"));
  press(Qt::Key_F11);
  EXPECT_EQ(form.PageControl1->currentIndex(), 1);
  EXPECT_EQ(brands().state(), DatasetState::Browse);
  EXPECT_EQ(textOf(brands(), L("Stok_Kod")), QString());
  EXPECT_EQ(count(L("SELECT COUNT(*) FROM Marka WHERE Stok_Kod IS NOT NULL")), 0);
  EXPECT_TRUE(form.TabSheet2->isAncestorOf(focused()));
  press(Qt::Key_F11);
  EXPECT_EQ(form.PageControl1->currentIndex(), 1);

  // So is a model being changed.
  press(Qt::Key_F7);
  EXPECT_EQ(models().state(), DatasetState::Edit);
  press(Qt::Key_F9);
  EXPECT_EQ(form.PageControl1->currentIndex(), 0);
  EXPECT_EQ(models().state(), DatasetState::Browse);

  // The page buttons do the same.
  form.BitBtn1->click();
  EXPECT_EQ(form.PageControl1->currentIndex(), 1);
  form.BitBtn2->click();
  EXPECT_EQ(form.PageControl1->currentIndex(), 0);
  EXPECT_TRUE(script.shown().isEmpty());
}

TEST_P(MarkaModel, ButtonsOfBothPagesFollowTheBrandAndTheModel) {
  dialogs::Script script;
  TFormMarkaModel form;
  showActive(&form);
  onBrand("ARÇELİK");
  EXPECT_EQ(brandStates(form), L("111111|00"));
  EXPECT_EQ(modelStates(form), L("11110|00"));

  press(Qt::Key_F7);
  EXPECT_EQ(brandStates(form), L("000000|11"));
  press(Qt::Key_Escape);
  EXPECT_EQ(brands().state(), DatasetState::Browse);
  EXPECT_EQ(brandStates(form), L("111111|00"));
  // Esc while browsing closes nothing.
  press(Qt::Key_Escape);
  EXPECT_TRUE(form.isVisible());

  // A new model: its name is open only while it is added; it takes the brand.
  press(Qt::Key_F11);
  press(Qt::Key_F8);
  EXPECT_EQ(focused(), form.DBEdit7);
  EXPECT_EQ(modelStates(form), L("00001|11"));
  // The brand's finder, its model grid and its Kapat wait for the model.
  EXPECT_EQ(brandStates(form), L("110010|00"));
  typeIntoFocus(L("yeni model"));
  press(Qt::Key_F2);
  EXPECT_EQ(models().state(), DatasetState::Browse);
  EXPECT_EQ(modelStates(form), L("11110|00"));
  EXPECT_EQ(brandStates(form), L("111111|00"));
  EXPECT_EQ(focused(), form.DBGrid2->view());  // the closed name gave it up
  EXPECT_EQ(db->scalar(L("SELECT Marka FROM Model WHERE Tipi=:t"), {{L("t"), L("YENİ MODEL")}}).toString(),
            L("ARÇELİK"));

  // Change opens the name again.
  onModel("A1");
  press(Qt::Key_F7);
  EXPECT_EQ(focused(), form.DBEdit7);
  EXPECT_TRUE(form.DBEdit7->isEnabled());
  press(Qt::Key_Escape);
  EXPECT_FALSE(form.DBEdit7->isEnabled());
  EXPECT_EQ(focused(), form.DBGrid2->view());
  EXPECT_TRUE(script.shown().isEmpty());
}

// Opened from the main window's menu, the window's keys act on the page
// shown with the focus on the window itself or on the page tabs, not only
// in a control of the page.
TEST_P(MarkaModel, TheKeysActOnThePageShownWhereverTheFocusIs) {
  TFormAnaForm frame;
  frame.setGeometry(0, 0, 1024, 700);
  frame.show();
  QApplication::setActiveWindow(&frame);
  ASSERT_TRUE(QTest::qWaitForWindowActive(&frame));
  ASSERT_TRUE(frame.runCommand(L("MarkaModel1Click")));
  TFormMarkaModel* form = FormMarkaModel;
  ASSERT_NE(form, nullptr);
  ASSERT_TRUE(frame.childWindows().contains(form));
  onBrand("ARÇELİK");
  const struct {
    int page;
    const char* focus;
  } cases[] = {{0, "tabs"}, {0, "window"}, {1, "tabs"}, {1, "window"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "page " << c.page << ", focus on the " << c.focus);
    form->PageControl1->setCurrentIndex(c.page);
    Dataset& shown = c.page == 0 ? brands() : models();
    Dataset& other = c.page == 0 ? models() : brands();
    const auto key = [&](Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier) {
      frame.activate(form);
      QWidget* target = L(c.focus) == L("tabs") ? static_cast<QWidget*>(form->PageControl1->tabBar()) : form;
      target->setFocus();
      ASSERT_EQ(focused(), target);
      QTest::keyClick(target, k, m);
    };
    key(Qt::Key_F8);
    EXPECT_EQ(shown.state(), DatasetState::Insert);
    key(Qt::Key_Escape);
    EXPECT_EQ(shown.state(), DatasetState::Browse);
    key(Qt::Key_F7);
    EXPECT_EQ(shown.state(), DatasetState::Edit);
    EXPECT_EQ(other.state(), DatasetState::Browse);
    key(Qt::Key_F2);
    EXPECT_EQ(shown.state(), DatasetState::Browse);
    dialogs::Script script;
    script.answer(dialogs::Answer::No);
    key(Qt::Key_F10, Qt::ControlModifier);
    ASSERT_EQ(script.shown().size(), 1);
    EXPECT_EQ(script.shown()[0].kind, dialogs::Kind::Question);
    EXPECT_TRUE(form->isVisible());
  }
  EXPECT_EQ(count(L("SELECT COUNT(*) FROM Marka")), 3);
  EXPECT_EQ(count(L("SELECT COUNT(*) FROM Model")), 5);
  for (QWidget* w : frame.childWindows()) closeWindow(w);
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(FormMarkaModel, nullptr);
}

TEST_P(MarkaModel, ARefusedBrandSaveSaysNothingAndStaysOnTheName) {
  dialogs::Script script;
  TFormMarkaModel form;
  showActive(&form);
  form.DBEdit3->setFocus();
  press(Qt::Key_F8);
  EXPECT_EQ(focused(), form.DBEdit1);
  typeIntoFocus(L("beko"));
  EXPECT_EQ(form.DBEdit1->text(), L("BEKO"));
  form.DBEdit2->setFocus();
  press(Qt::Key_F2);
  EXPECT_TRUE(script.shown().isEmpty());
  EXPECT_EQ(brands().state(), DatasetState::Insert);
  EXPECT_EQ(focused(), form.DBEdit1);
  press(Qt::Key_End);
  typeIntoFocus(L(" 2"));
  press(Qt::Key_F2);
  EXPECT_EQ(brands().state(), DatasetState::Browse);
  EXPECT_EQ(count(L("SELECT COUNT(*) FROM Marka WHERE Marka='BEKO 2'")), 1);
}

// The brand finder is the one-column picker on the brands: typing moves the
// brands, and a cancel puts back the brand the window was on.
TEST_P(MarkaModel, TheBrandFinderKeepsTheChoiceOrRestoresTheBrand) {
  dialogs::Script script;
  TFormMarkaModel form;
  showActive(&form);
  onBrand("BEKO");

  const auto pick = [](const char* typed, const char* on, std::initializer_list<Qt::Key> keys) {
    return [=, keys = std::vector<Qt::Key>(keys)](QDialog& dialog) {
      auto& d = dynamic_cast<TFormBankaAra&>(dialog);
      showActive(&d);
      EXPECT_EQ(d.windowTitle(), L("Marka"));
      EXPECT_EQ(d.DBGrid1->dataset(), &brands());
      EXPECT_EQ(d.DBGrid1->model()->headerData(0, Qt::Horizontal).toString(), L("Marka"));
      EXPECT_EQ(d.DBGrid1->model()->rowCount(), 3);
      typeIntoFocus(L(typed));
      EXPECT_EQ(textOf(brands(), L("Marka")), L(on));  // the picker moved the brands
      for (Qt::Key k : keys) press(k);
      return d.result();
    };
  };
  script.onDialog(pick("VES", "VESTEL", {Qt::Key_Escape}));
  form.SpeedButton1->click();
  EXPECT_EQ(textOf(brands(), L("Marka")), L("BEKO"));

  script.onDialog(pick("ves", "BEKO", {Qt::Key_Escape}));  // in the other case: nothing
  form.SpeedButton1->click();
  EXPECT_EQ(textOf(brands(), L("Marka")), L("BEKO"));

  script.onDialog(pick("VES", "VESTEL", {Qt::Key_Return, Qt::Key_Return}));  // to the list, chosen
  form.SpeedButton1->click();
  EXPECT_EQ(textOf(brands(), L("Marka")), L("VESTEL"));
  EXPECT_EQ(models().recordCount(), 2);  // the models follow the brand
  EXPECT_EQ(script.shown().size(), 3);
  EXPECT_TRUE(script.unused().isEmpty());
  EXPECT_TRUE(script.unanswered().isEmpty());
}

TEST_P(MarkaModel, TheDescriptionOpensInTheLongTextDialogOnTheBrand) {
  dialogs::Script script;
  TFormMarkaModel form;
  showActive(&form);
  onBrand("BEKO");
  script.onDialog([](QDialog& d) {
    auto& dialog = dynamic_cast<TFormIs_Neden&>(d);
    EXPECT_EQ(dialog.DBMemo1->dataset(), &brands());
    EXPECT_EQ(dialog.DBMemo1->fieldName(), L("Aciklama"));
    return int(QDialog::Accepted);
  });
  form.SpeedButton2->click();
  EXPECT_TRUE(script.unused().isEmpty());
  EXPECT_TRUE(script.unanswered().isEmpty());
}
