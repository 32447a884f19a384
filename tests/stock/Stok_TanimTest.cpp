// The stock card window on a whole company of each engine, driven by its
// keys and buttons as a user would: new cards with fields missing, refused
// saves, changes of used and service cards, copies with a product tree,
// navigation in the database's Turkish order, price rights, the barcode
// check, printing (without the prices the user may not see), deleting and
// the administrator's unlock.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QLabel>
#include <QMdiArea>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QToolBar>

#include "common/BankaAra.h"
#include "common/CommonWindows.h"
#include "common/ParaDonustur.h"
#include "data/CurrentUser.h"
#include "data/Globals.h"
#include "data/Fields.h"
#include "data/Kontrol_Yerlesimi.h"
#include "fixtures/StokFixture.h"
#include "fixtures/WindowKeys.h"
#include "platform/DataControls.h"
#include "platform/DataGrid.h"
#include "platform/Dialogs.h"
#include "platform/Report.h"
#include "platform/WindowRegistry.h"
#include "schema/FirstStart.h"
#include "data/Hesap_Plani.h"
#include "data/Hooks.h"
#include "data/Kullanici.h"
#include "platform/Password.h"
#include "shell/AnaForm.h"
#include "shell/CommandBar.h"
#include "stock/Hareket.h"
#include "stock/Stok_Takip.h"
#include "stock/Mal_Grup.h"
#include "stock/MarkaModel.h"
#include "stock/StockWindows.h"
#include "stock/Stok_Tanim.h"

namespace {

class StokTanim : public StockTest {
 protected:
  StokTanim() { wholeCompany = true; }

  void SetUp() override {
    StockTest::SetUp();
    if (HasFatalFailure()) return;
    for (double kdv : {0.0, 10.0, 20.0}) db->exec(L("INSERT INTO Kdv (Kdv_Orani) VALUES (:k)"), {{L("k"), kdv}});
    ensureCaptionTables();  // as start-up does
    windows::clearRegistry();
    registerStockWindows();
  }
  void TearDown() override {
    delete FormParaDonustur;
    delete form;
    form = nullptr;
    currentuser::signOut();
    windows::clearRegistry();
    StockTest::TearDown();
  }

  // The card window, shown and active, on the card the database returns first.
  TFormStok* open() {
    form = new TFormStok;
    form->show();
    QApplication::setActiveWindow(form);
    EXPECT_TRUE(QTest::qWaitForWindowActive(form));
    return form;
  }
  Dataset& stok() { return DataModule2->TableStok; }
  QString shownCode() { return textOf(stok(), L("Mal_Kodu")); }
  // A key pressed in a field, which takes the focus first.
  void key(QWidget* w, Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier) {
    if (QApplication::focusWidget() != w) w->setFocus();
    QTest::keyClick(w, k, m);
  }
  void type(DBEdit* e, const QString& text) {
    e->setFocus();
    e->selectAll();
    if (text.isEmpty())
      QTest::keyClick(e, Qt::Key_Delete);
    else
      typeText(e, text);
  }
  int count(const QString& sql, const SqlParams& p = {}) { return db->scalar(sql, p).toInt(); }
  QStringList captionsShown(const dialogs::Script& s) {
    QStringList out;
    for (const dialogs::Shown& x : s.shown()) out << x.caption;
    return out;
  }

  TFormStok* form = nullptr;
};

TEST_P(StokTanim, ANewCardIsTypedAndSavedWithTheKeys) {
  card(L("A1"));
  open();
  EXPECT_EQ(shownCode(), L("A1"));
  key(form->DBEdit2, Qt::Key_F8);
  ASSERT_EQ(stok().state(), DatasetState::Insert);
  EXPECT_EQ(QApplication::focusWidget(), form->DBEdit1);
  EXPECT_TRUE(form->BtnKaydet->isEnabled());
  EXPECT_FALSE(form->btnDegis->isEnabled());
  EXPECT_TRUE(form->btnYeni->isEnabled());  // stays enabled: New saves first
  EXPECT_TRUE(form->DBLookupComboBox3->isVisibleTo(form));
  type(form->DBEdit1, L("yen'i1"));
  EXPECT_EQ(form->DBEdit1->text(), L("YENİ1"));  // capitals, without the apostrophe
  type(form->DBEdit2, L("yeni ürün"));
  type(form->DBEdit4, L("Kutu"));
  key(form->DBEdit4, Qt::Key_F2);
  EXPECT_EQ(stok().state(), DatasetState::Browse);
  EXPECT_EQ(db->scalar(L("Select Mal_Kodu || '/' || Mal_Adi || '/' || Birim From Stok Where Mal_Kodu<>'A1'")).toString(),
            L("YENİ1/YENİ ÜRÜN/Kutu"));
  EXPECT_FALSE(form->BtnKaydet->isEnabled());
  EXPECT_TRUE(form->btnDegis->isEnabled());
  EXPECT_FALSE(form->DBLookupComboBox3->isVisibleTo(form));
}

// A required field left empty only takes the focus there, without a word.
TEST_P(StokTanim, ASaveWithAFieldMissingFocusesIt) {
  struct Case {
    const char* kod;
    const char* ad;
    const char* birim;
    const char* kodAta;
    const char* focus;
  } cases[] = {
      {"", "AD", "Adet", "False", "DBEdit1"},
      {"K", "", "Adet", "False", "DBEdit2"},
      {"K", "AD", "", "False", "DBEdit4"},
      // Codes made from prefixes: an empty code goes on to the other checks.
      {"", "", "Adet", "True", "DBEdit2"},
  };
  open();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.focus);
    db->exec(L("UPDATE Sistem SET Stok_Kodu_Ata=:a"), {{L("a"), L(c.kodAta)}});
    DataModule2->TableSistem.requery();
    dialogs::Script script;
    form->btnYeniClick();
    type(form->DBEdit1, L(c.kod));
    type(form->DBEdit2, L(c.ad));
    type(form->DBEdit4, L(c.birim));
    form->BtnKaydetClick();
    EXPECT_EQ(QApplication::focusWidget()->objectName(), L(c.focus));
    EXPECT_EQ(stok().state(), DatasetState::Insert);
    EXPECT_TRUE(script.shown().isEmpty());
    form->BtniptalClick();
  }
  EXPECT_EQ(count(L("Select Count(*) From Stok")), 0);
}

// The rules refuse a code another card has: the card says so once more,
// stays in editing with what was typed and selects the code.
TEST_P(StokTanim, ARefusedSaveWarnsAndKeepsTheTypedCard) {
  card(L("VAR"));
  db->exec(L("UPDATE Sistem SET Stok_Uret=0"));
  DataModule2->TableSistem.requery();
  open();
  dialogs::Script script;
  form->btnYeniClick();
  type(form->DBEdit2, L("İKİNCİ"));
  type(form->DBEdit4, L("Adet"));
  // The code rule clears a code that exists when it is typed; the save's own
  // check refuses one that reaches it.
  stok().field(L("Mal_Kodu")).onChange = nullptr;
  stok().field(L("Mal_Kodu")).setValue(L("VAR"));
  key(form->DBEdit4, Qt::Key_F2);
  EXPECT_EQ(stok().state(), DatasetState::Insert);
  EXPECT_EQ(textOf(stok(), L("Mal_Adi")), L("İKİNCİ"));
  EXPECT_EQ(captionsShown(script), (QStringList{L("Tanımlı Stok Kodu"), L("Bilgi Doğrulaması")}));
  EXPECT_EQ(script.shown().last().text, L("Yazdığınız Bilgilerin Doğruluğunu Kontrol Ediniz...!"));
  EXPECT_EQ(QApplication::focusWidget(), form->DBEdit1);
  EXPECT_EQ(form->DBEdit1->selectedText(), L("VAR"));
  // New while the refused card is edited saves first, is refused again and
  // starts no other card.
  form->btnYeniClick();
  EXPECT_EQ(stok().state(), DatasetState::Insert);
  EXPECT_EQ(textOf(stok(), L("Mal_Adi")), L("İKİNCİ"));
  EXPECT_EQ(count(L("Select Count(*) From Stok")), 1);
}

TEST_P(StokTanim, AChangeLocksACodeThatDocumentsUse) {
  card(L("KULLANILAN"));
  card(L("SERBEST"));
  line(L("Toptan Satış"), L("KULLANILAN"), 1, L("Adet"), L("MERKEZ"));
  open();
  DataModule2->Stok_Bul(L("KULLANILAN"), false, L("Mal_Kodu"));
  key(form->DBEdit2, Qt::Key_F7);
  ASSERT_EQ(stok().state(), DatasetState::Edit);
  EXPECT_TRUE(form->DBEdit1->isReadOnly());
  key(form->DBEdit2, Qt::Key_Escape);
  EXPECT_EQ(stok().state(), DatasetState::Browse);

  DataModule2->Stok_Bul(L("SERBEST"), false, L("Mal_Kodu"));
  key(form->DBEdit2, Qt::Key_F7);
  ASSERT_EQ(stok().state(), DatasetState::Edit);
  EXPECT_FALSE(form->DBEdit1->isReadOnly());
  type(form->DBEdit1, L("YENİKOD"));
  key(form->DBEdit1, Qt::Key_F2);
  EXPECT_EQ(count(L("Select Count(*) From Stok Where Mal_Kodu='YENİKOD'")), 1);
  EXPECT_EQ(count(L("Select Count(*) From Stok Where Mal_Kodu='SERBEST'")), 0);
}

// The model lookup offers the models of the card's brand, also after the
// brand is changed on the card.
TEST_P(StokTanim, TheModelListFollowsTheCardsBrand) {
  card(L("A"));
  db->exec(L("UPDATE Stok SET Marka='ZETA' WHERE Mal_Kodu='A'"));
  db->exec(L("INSERT INTO Marka (Marka) VALUES ('ACME'), ('ZETA')"));
  db->exec(L("INSERT INTO Model (Marka, Tipi) VALUES ('ACME', 'A1'), ('ZETA', 'Z1'), ('ZETA', 'Z2')"));
  open();
  const auto models = [this] {
    QStringList out;
    for (int i = 0; i < form->DBLookupComboBox3->count(); ++i)
      if (!form->DBLookupComboBox3->itemText(i).isEmpty()) out << form->DBLookupComboBox3->itemText(i);
    return out;
  };
  form->btnDegisClick();
  EXPECT_EQ(models(), (QStringList{L("Z1"), L("Z2")}));
  stok().field(L("Marka")).setValue(L("ACME"));
  EXPECT_EQ(models(), QStringList{L("A1")});
  form->BtniptalClick();
}

// F5 on the model opens the "Model" picker on the models of the card's
// brand; the one typed and chosen goes into the card while it is being
// edited, and only then.
TEST_P(StokTanim, F5OnTheModelPicksOneOfTheBrandsModels) {
  card(L("A"));
  db->exec(L("UPDATE Stok SET Marka='ZETA', Model='Z1' WHERE Mal_Kodu='A'"));
  db->exec(L("INSERT INTO Marka (Marka) VALUES ('ACME'), ('ZETA')"));
  db->exec(L("INSERT INTO Model (Marka, Tipi) VALUES ('ACME', 'A1'), ('ZETA', 'Z1'), ('ZETA', 'Z2'), ('ZETA', 'ZX')"));
  registerCommonWindows();
  open();
  const auto pick = [](const char* typed, bool choose) {
    return [typed, choose](QDialog& dialog) {
      auto& d = dynamic_cast<TFormBankaAra&>(dialog);
      showActive(&d);
      EXPECT_EQ(d.windowTitle(), L("Model"));
      EXPECT_EQ(d.DBGrid1->model()->headerData(0, Qt::Horizontal).toString(), L("Model"));
      QStringList shown;
      for (int r = 0; r < d.DBGrid1->model()->rowCount(); ++r)
        shown << d.DBGrid1->model()->index(r, 0).data().toString();
      EXPECT_EQ(shown, (QStringList{L("Z1"), L("Z2"), L("ZX")}));  // the card's brand's
      typeIntoFocus(L(typed));
      press(Qt::Key_Return);  // on to the list
      press(choose ? Qt::Key_Return : Qt::Key_Escape);
      return d.result();
    };
  };
  // The card's window is active again once the picker is gone.
  const auto f5 = [this](QWidget* field) {
    showActive(form, field);
    key(field, Qt::Key_F5);
  };
  dialogs::Script script;
  // Browsing: chosen, but the card stays as it is.
  script.onDialog(pick("ZX", true));
  f5(form->DBEdit5);
  EXPECT_EQ(textOf(stok(), L("Model")), L("Z1"));
  EXPECT_EQ(stok().state(), DatasetState::Browse);

  form->btnDegisClick();
  script.onDialog(pick("Z2", false));  // given up
  f5(form->DBLookupComboBox3);
  EXPECT_EQ(textOf(stok(), L("Model")), L("Z1"));
  script.onDialog(pick("Z2", true));
  f5(form->DBLookupComboBox3);
  EXPECT_EQ(textOf(stok(), L("Model")), L("Z2"));
  form->BtnKaydetClick();
  EXPECT_EQ(db->scalar(L("Select Model From Stok Where Mal_Kodu='A'")).toString(), L("Z2"));
  EXPECT_EQ(script.shown().size(), 3);
  EXPECT_TRUE(script.unused().isEmpty());
  EXPECT_TRUE(script.unanswered().isEmpty());
}

// A card whose code names a service fee is changed and deleted only among
// the service fees.
TEST_P(StokTanim, AServiceCardIsNeitherChangedNorDeletedHere) {
  card(L("BAKIM"));
  db->exec(L("INSERT INTO Servis_Bedelleri (Servis_Adi) VALUES ('BAKIM')"));
  open();
  dialogs::Script script;
  key(form->DBEdit2, Qt::Key_F7);
  key(form->DBEdit2, Qt::Key_F10, Qt::ControlModifier);
  EXPECT_EQ(stok().state(), DatasetState::Browse);
  ASSERT_EQ(script.shown().size(), 2);
  EXPECT_EQ(script.shown()[0].text,
            L("Servis Kaydı Olduğu İçin Değişiklikleri Servis Tanımlamaları Kısmında Yapınız...!"));
  EXPECT_EQ(script.shown()[1].text, L("Servis Kaydı Olduğu İçin Silme İşlemini Servis Tanımlamaları Kısmında Yapınız...!"));
  EXPECT_EQ(count(L("Select Count(*) From Stok")), 1);
}

TEST_P(StokTanim, ACopyTakesTheCardAndItsProductTree) {
  card(L("MASA"));
  card(L("AYAK"));
  card(L("TABLA"));
  db->exec(L("UPDATE Stok SET Satis_Fiyat1=150, Marka='ACME' WHERE Mal_Kodu='MASA'"));
  db->exec(L("INSERT INTO Urun_Agaci (Stok_Kodu, Stok_Adi, Alt_Stok_Kodu, Miktar, Birim) VALUES "
             "('MASA', 'MASA adı', 'AYAK', 4, 'Adet'), ('MASA', 'MASA adı', 'TABLA', 1, 'Adet')"));
  open();
  DataModule2->Stok_Bul(L("MASA"), false, L("Mal_Kodu"));
  key(form->DBEdit2, Qt::Key_F12);
  EXPECT_EQ(stok().state(), DatasetState::Browse);
  // Stok_Uret 100: the copy's code is the first free code with a number.
  const QString kopya = shownCode();
  EXPECT_EQ(kopya, L("MASA001"));
  EXPECT_EQ(count(L("Select Count(*) From Stok Where Mal_Kodu=:k and Satis_Fiyat1=150 and Marka='ACME'"),
                  {{L("k"), kopya}}),
            1);
  EXPECT_EQ(count(L("Select Count(*) From Urun_Agaci Where Stok_Kodu=:k"), {{L("k"), kopya}}), 2);
  EXPECT_EQ(count(L("Select Sum(Miktar) From Urun_Agaci Where Stok_Kodu=:k and Alt_Stok_Kodu='AYAK'"),
                  {{L("k"), kopya}}),
            4);
}

// "Müşteri İndirimleri" opens the customers' discounts by name, in stock
// mode, on the card shown; not while the card is edited.
TEST_P(StokTanim, TheCustomersDiscountsOpenOnTheCardShown) {
  card(L("MASA"));
  card(L("TABLA"));
  QString mode, shown;
  windows::registerWindow(L("TFormStok_Mus_Ind"), [&](const WindowRequest& r) -> QWidget* {
    mode = r.mode;
    shown = shownCode();
    auto* d = new QDialog(r.owner);
    d->setObjectName(L("FormStok_Mus_Ind"));
    return d;
  });
  open();
  DataModule2->Stok_Bul(L("TABLA"), false, L("Mal_Kodu"));
  dialogs::Script script;
  script.onDialog([](QDialog& d) {
    d.reject();
    return d.result();
  });
  ASSERT_TRUE(form->BitBtnMus_Ind->isEnabled());
  QTest::mouseClick(form->BitBtnMus_Ind, Qt::LeftButton);
  EXPECT_EQ(mode, L("Stok"));
  EXPECT_EQ(shown, L("TABLA"));
  key(form->DBEdit2, Qt::Key_F7);
  ASSERT_TRUE(stok().editing());
  EXPECT_FALSE(form->BitBtnMus_Ind->isEnabled());
}

// Codes go in the database's Turkish order (C, Ç, I, İ, S, Ş); past either
// end the card shown stays.
TEST_P(StokTanim, NavigationFollowsTheTurkishOrderAndStopsAtBothEnds) {
  const QStringList order{L("CAM"), L("ÇAY"), L("IŞIK"), L("İP"), L("SU"), L("ŞEKER")};
  for (const QString& k : {order[4], order[1], order[5], order[0], order[3], order[2]}) card(k);
  open();
  form->SpeedButton10Click();
  QStringList seen{shownCode()};
  for (int i = 0; i < 6; ++i) {
    form->SpeedButton12Click();
    seen << shownCode();
  }
  EXPECT_EQ(seen, order + QStringList{order.last()});
  form->SpeedButton13Click();
  EXPECT_EQ(shownCode(), order.last());
  form->SpeedButton10Click();
  form->SpeedButton11Click();
  EXPECT_EQ(shownCode(), order.first());
  EXPECT_EQ(form->DBEdit1->text(), order.first());
}

TEST_P(StokTanim, AHiddenPriceLeavesOnlyItsPageBoxEmpty) {
  card(L("FIYATLI"));
  db->exec(L("UPDATE Stok SET Satis_Fiyat1=11, Satis_Fiyat2=22, Satis_Fiyat3=33 WHERE Mal_Kodu='FIYATLI'"));
  CurrentUser user;
  user.kayitNo = 7;
  user.hiddenPrices = {L("Satis_Fiyat3"), L("Satis_Fiyat1")};
  currentuser::signIn(user);
  open();
  EXPECT_TRUE(form->salePrice[2]->text().isEmpty());
  EXPECT_FALSE(form->salePrice[2]->isEnabled());
  EXPECT_TRUE(form->salePrice[0]->text().isEmpty());
  EXPECT_FALSE(form->salePrice[1]->text().isEmpty());
  EXPECT_FALSE(form->DBEdit6->text().isEmpty());  // the header's price stays
  form->btnDegisClick();
  EXPECT_TRUE(form->salePrice[2]->text().isEmpty());
  form->BtniptalClick();
}

// A user signed in from its row: the price columns not ticked in its row
// stay empty on the card.
TEST_P(StokTanim, TheSignedInUsersPriceRightsApply) {
  card(L("FIYATLI"));
  db->exec(L("UPDATE Stok SET Satis_Fiyat1=11, Satis_Fiyat2=22, Satis_Fiyat3=33 WHERE Mal_Kodu='FIYATLI'"));
  db->exec(L("INSERT INTO Kullanici (UserName, Password, Administrator, Satis_Fiyat1, Satis_Fiyat2, Satis_Fiyat3, "
             "Satis_Fiyat4, Alis_Fiyat1, Alis_Fiyat2) VALUES ('kasiyer', :p, 'False', 'True', 'False', 'True', "
             "'True', 'False', 'False')"),
           {{L("p"), password::hash(L("Kasa-1"))}});
  const auto user = users::findUser(*db, L("KASİYER"), L("Kasa-1"));
  ASSERT_TRUE(user);
  users::makeCurrent(*user);
  open();
  EXPECT_FALSE(form->salePrice[0]->text().isEmpty());
  EXPECT_TRUE(form->salePrice[1]->text().isEmpty());
  EXPECT_FALSE(form->salePrice[1]->isEnabled());
  EXPECT_FALSE(form->salePrice[2]->text().isEmpty());
  Aktif_Yuzde_Indirim = -1;
  Aktif_Kasa_Yetkisi = L("K");
}

TEST_P(StokTanim, NobodySignedInSeesEveryPrice) {
  card(L("FIYATLI"));
  db->exec(L("UPDATE Stok SET Satis_Fiyat3=33 WHERE Mal_Kodu='FIYATLI'"));
  open();
  EXPECT_FALSE(form->salePrice[2]->text().isEmpty());
  EXPECT_TRUE(form->salePrice[2]->isEnabled());
}

TEST_P(StokTanim, ABarcodeOfAnotherCardIsReportedOnLeavingTheField) {
  card(L("BIR"));
  card(L("IKI"));
  db->exec(L("INSERT INTO Barkod_Stok (Stok_Kodu, Barkod) VALUES ('IKI', '8690001')"));
  open();
  DataModule2->Stok_Bul(L("BIR"), false, L("Mal_Kodu"));
  dialogs::Script script;
  form->btnDegisClick();
  type(form->DBEdit3, L("8690001"));
  form->DBEdit2->setFocus();
  ASSERT_EQ(script.shown().size(), 1);
  EXPECT_EQ(script.shown()[0].text, L("IKI Stoğu İçin Belirtilen Barkod Kullanılmıştır...!"));
  EXPECT_EQ(script.shown()[0].caption, L("Kullanılan Barkod"));
  EXPECT_EQ(form->DBEdit3->text(), L("8690001"));  // the value stays
  form->BtniptalClick();
}

TEST_P(StokTanim, DeletingAsksAndRefusesACardDocumentsUse) {
  card(L("A"));
  card(L("B"));
  card(L("C"));
  line(L("Toptan Satış"), L("C"), 1, L("Adet"), L("MERKEZ"));
  open();
  DataModule2->Stok_Bul(L("B"), false, L("Mal_Kodu"));
  {
    dialogs::Script script;
    script.answer(dialogs::Answer::No);
    key(form->DBEdit2, Qt::Key_F10, Qt::ControlModifier);
    EXPECT_EQ(count(L("Select Count(*) From Stok")), 3);
  }
  {
    dialogs::Script script;
    script.answer(dialogs::Answer::Yes);
    key(form->DBEdit2, Qt::Key_F10, Qt::ControlModifier);
    EXPECT_EQ(count(L("Select Count(*) From Stok Where Mal_Kodu='B'")), 0);
    EXPECT_EQ(shownCode(), L("C"));  // the next card is shown
  }
  {
    dialogs::Script script;
    script.answer(dialogs::Answer::Yes);
    key(form->DBEdit2, Qt::Key_F10, Qt::ControlModifier);
    EXPECT_EQ(count(L("Select Count(*) From Stok Where Mal_Kodu='C'")), 1);
    ASSERT_EQ(script.shown().size(), 2);
    EXPECT_EQ(script.shown()[1].caption, L("Kullanılan Stok"));
  }
}

TEST_P(StokTanim, ClosingAsksAboutAPendingEdit) {
  card(L("A"));
  open();
  form->btnDegisClick();
  type(form->DBEdit2, L("DEĞİŞTİ"));
  dialogs::Script script;
  script.answer(dialogs::Answer::Yes);
  key(form->DBEdit2, Qt::Key_Tab);
  form->close();
  form = nullptr;  // it frees itself
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(FormStok, nullptr);
  EXPECT_EQ(script.shown().size(), 1);
  EXPECT_EQ(script.shown()[0].text, L("Stok Bilgilerini Kaydetmek İstiyormusunuz...?"));
  EXPECT_EQ(count(L("Select Count(*) From Stok Where Mal_Adi='DEĞİŞTİ'")), 1);
}

// The hidden unlock of the totals: for a user who is no signed-in
// administrator only the data pull shows; for one, every edit takes input
// and the log says who.
TEST_P(StokTanim, OnlyASignedInAdministratorUnlocksTheTotals) {
  card(L("A"));
  open();
  key(form->DBEdit2, Qt::Key_F9, Qt::ControlModifier);
  EXPECT_TRUE(form->DBEdit21->isReadOnly());
  EXPECT_TRUE(form->dxBarButtonDisVeri->isVisible());

  CurrentUser admin;
  admin.kayitNo = 1;
  admin.userName = L("YÖNETİCİ");
  admin.administrator = true;
  currentuser::signIn(admin);
  key(form->DBEdit2, Qt::Key_F9, Qt::ControlModifier);
  form->btnDegisClick();
  EXPECT_FALSE(form->DBEdit21->isReadOnly());
  EXPECT_FALSE(form->totals[0]->isReadOnly());
  EXPECT_TRUE(form->dxBarButtonDisVeri->isVisible());
  EXPECT_EQ(count(L("Select Count(*) From Logfile Where Islem like '%YÖNETİCİ A%'")), 1);
  form->BtniptalClick();
}

// The data pull ("Dis. V. Al") is hidden until Ctrl+F9 and then opens for
// whoever may open the card: in a company without users (nobody signed in)
// and for a signed-in user who is no administrator, its bar button opens
// the pull window by name, modally; the totals stay locked.
TEST_P(StokTanim, TheDataPullOpensForEveryUserOfTheCard) {
  ASSERT_EQ(count(L("Select Count(*) From Kullanici")), 0);
  card(L("A"));
  QStringList opened;
  windows::registerWindow(L("TFormDisVeriAl"), [&opened](const WindowRequest& r) -> QWidget* {
    opened << r.askedBy;
    auto* d = new QDialog(r.owner);
    d->setObjectName(L("FormDisVeriAl"));
    return d;
  });
  for (int user = 0; user < 2; ++user) {
    SCOPED_TRACE(user);
    if (user == 1) {
      CurrentUser clerk;
      clerk.kayitNo = 2;
      clerk.userName = L("KASİYER");
      currentuser::signIn(clerk);
    }
    open();
    QWidget* button = form->dxBarManager1Bar1->widgetForAction(form->dxBarButtonDisVeri);
    ASSERT_NE(button, nullptr);
    EXPECT_FALSE(button->isVisible());
    key(form->DBEdit2, Qt::Key_F9, Qt::ControlModifier);
    QApplication::processEvents();  // the bar lays its buttons out again
    EXPECT_TRUE(button->isVisible());
    EXPECT_TRUE(form->DBEdit21->isReadOnly());
    dialogs::Script script;
    script.onDialog([](QDialog& d) {
      EXPECT_EQ(d.objectName(), L("FormDisVeriAl"));
      return int(QDialog::Rejected);
    });
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_TRUE(script.unused().isEmpty()) << script.unused().join(L("; ")).toStdString();
    EXPECT_TRUE(script.unanswered().isEmpty()) << script.unanswered().join(L("; ")).toStdString();
    delete form;
    form = nullptr;
  }
  EXPECT_EQ(opened, (QStringList{L("Dis. V. Al"), L("Dis. V. Al")}));
}

// Each of the eight account codes on the accounting page is typed into the
// chart's mask and checked against the chart as it is left: a full code of
// the chart stays, any other text takes what the check answers (the chart
// picker's pick; here it is cancelled, and the text is refused: the box
// keeps it, the record its code, until the box is emptied).
TEST_P(StokTanim, TheAccountCodesAreCheckedAgainstTheChart) {
  QStringList asked;
  WindowHooks hooks;
  hooks.accountCode = [&asked](const QString& code) {
    asked << code;
    return code == L("600.01.001") ? code : QString();
  };
  WindowHooksScope scope(hooks);
  setAccountCodeMask(L("###.##.###"));
  struct Unmask {
    ~Unmask() { setAccountCodeMask(QString()); }
  } unmask;
  card(L("A"));
  open();
  key(form->DBEdit2, Qt::Key_F7);
  ASSERT_TRUE(stok().editing());
  key(form->DBEdit2, Qt::Key_F11);
  for (DBEdit* e : form->accountCodes) {
    SCOPED_TRACE(e->fieldName().toStdString());
    for (const auto& [typed, checked, refused] :
         {std::tuple{"60001001", "600.01.001", false}, std::tuple{"6000", "600.0 .", true}}) {
      asked.clear();
      dialogs::Script script;
      type(e, L(typed));
      key(e, Qt::Key_Tab);
      EXPECT_EQ(asked, QStringList{L(checked)}) << typed;
      EXPECT_EQ(textOf(DataModule1->TableStok_Kod, e->fieldName()), L("600.01.001")) << typed;
      ASSERT_EQ(script.shown().size(), refused ? 1 : 0) << typed;
      if (!refused) continue;
      EXPECT_EQ(script.shown()[0].caption, L("Muhasebe Kodu"));
      EXPECT_EQ(QApplication::focusWidget(), e);
      EXPECT_EQ(e->displayText(), L("600.0 .   "));
      type(e, QString());
      key(e, Qt::Key_Tab);
      EXPECT_EQ(textOf(DataModule1->TableStok_Kod, e->fieldName()), QString());
    }
  }
  form->BtniptalClick();
}

TEST_P(StokTanim, PagesAndDetailsFollowTheirKeys) {
  card(L("A"));
  open();
  key(form->DBEdit2, Qt::Key_F11);
  key(form->DBEdit2, Qt::Key_F11);
  EXPECT_EQ(form->PageControl1->currentWidget(), form->TabSheet2);  // the last page stays
  key(form->DBEdit2, Qt::Key_F9);
  key(form->DBEdit2, Qt::Key_F9);
  EXPECT_EQ(form->PageControl1->currentIndex(), 0);
  form->BitBtn2Click();
  EXPECT_TRUE(form->PageControl1->isHidden());
  EXPECT_EQ(form->BitBtn2->text(), L("Detay Göster"));
  form->BitBtn2Click();
  EXPECT_FALSE(form->PageControl1->isHidden());
  EXPECT_EQ(form->BitBtn2->text(), L("Detay Gizle"));
}

// The company's layout rows, then the workstation's caption rows, shape the
// card as it opens; without its key among the caption windows the card says
// so once and keeps its layout.
TEST_P(StokTanim, LayoutAndCaptionRowsShapeTheCard) {
  card(L("A"));
  db->exec(L("INSERT INTO Component_Control (Form_Adi, Control_Adi, Control_Tipi, Width_, Height_, Top_, Left_, Tab_, "
             "Visible, Caption) VALUES "
             "('FormStok', 'Label2', 'TLabel', 80, 20, 30, 5, 0, 'True', 'Ürün İsmi'), "
             "('FormStok', 'DBEdit6', 'TDBEdit', 80, 20, 30, 5, 0, 'False', NULL), "
             "('FormStok', 'dxBarButtonDepo', 'TdxBarButton', 0, 0, 0, 0, 0, 'True', 'Depolar'), "
             "('FormStok', 'Label1', 'TLabel', 80, 20, 5, 5, 0, 'True', 'Kod')"));
  workstation::localStore().exec(
      L("INSERT INTO Stok_Kont_Adi (Form, Control_Adi, Control_Tip, Caption) VALUES ('Stok', 'Label1', 'TLabel', "
        "'Stok Kodu')"));
  {
    dialogs::Script script;
    open();
    EXPECT_TRUE(script.shown().isEmpty());
    EXPECT_EQ(form->Label2->text(), L("Ürün İsmi"));
    EXPECT_FALSE(form->DBEdit6->isVisibleTo(form));
    EXPECT_EQ(form->dxBarButtonDepo->text(), L("Depolar"));
    EXPECT_EQ(form->Label1->text(), L("Stok Kodu"));
  }
  delete form;
  form = nullptr;
  workstation::localStore().exec(L("DELETE FROM Fromlar WHERE Formlar='Stok'"));
  DataModule2->TableForm.close();
  dialogs::Script script;
  open();
  ASSERT_EQ(script.shown().size(), 1);
  EXPECT_EQ(script.shown()[0].text, L("Stok Form Listesi Kayıtlı Değildir...!"));
  EXPECT_EQ(script.shown()[0].caption, L("Stok Form Listesi"));
  EXPECT_EQ(form->Label2->text(), L("Ürün İsmi"));
  EXPECT_EQ(form->Label1->text(), L("Kod"));
}

// Windows of later parts of the program say that they are missing (F6);
// F5 opens the stock search; the card's movements (Ctrl+F1) open the
// movement browser and its serial tracking (Ctrl+H) the tracking window,
// both on the card.
TEST_P(StokTanim, LinksToMissingWindowsSaySo) {
  card(L("A"));
  db->exec(L("UPDATE Stok SET Marka='ACME' WHERE Mal_Kodu='A'"));
  open();
  dialogs::Script script;
  key(form->DBEdit2, Qt::Key_F6);
  key(form->DBEdit2, Qt::Key_F5);
  ASSERT_EQ(script.shown().size(), 2);
  EXPECT_TRUE(script.shown()[0].text.contains(L("henüz yok"))) << script.shown()[0].text.toStdString();
  // F5 opens the stock search, which is part of the program.
  EXPECT_EQ(script.shown()[1].kind, dialogs::Kind::Dialog);
  EXPECT_EQ(script.shown()[1].text, L("FormCinsAra"));

  key(form->DBEdit2, Qt::Key_H, Qt::ControlModifier);
  ASSERT_NE(FormStok_Takip, nullptr);
  EXPECT_EQ(textOf(FormStok_Takip->TableStok(), L("Mal_Kodu")), L("A"));
  delete FormStok_Takip;
  key(form->DBEdit2, Qt::Key_F1, Qt::ControlModifier);
  ASSERT_NE(FormHareket, nullptr);
  EXPECT_EQ(FormHareket->windowTitle(), L("Stok Hareketi"));
  EXPECT_EQ(FormHareket->TableHareket().param(L("Anahtar")).toString(), L("A"));
  delete FormHareket;
}

// Ctrl+L on a price opens the calculator showing that price; on the name
// it does nothing.
TEST_P(StokTanim, CtrlLOnAPriceOpensTheCalculatorShowingIt) {
  registerCommonWindows();
  card(L("A"));
  db->exec(L("UPDATE Stok SET Satis_Fiyat1=125.5 WHERE Mal_Kodu='A'"));
  open();
  dialogs::Script script;
  key(form->DBEdit2, Qt::Key_L, Qt::ControlModifier);
  EXPECT_EQ(FormParaDonustur, nullptr);
  key(form->DBEdit6, Qt::Key_L, Qt::ControlModifier);
  ASSERT_NE(FormParaDonustur, nullptr);
  EXPECT_EQ(FormParaDonustur->dxCurrencyEdit1->text(), L("125,5"));
  EXPECT_EQ(stok().state(), DatasetState::Browse);
  EXPECT_TRUE(script.shown().isEmpty());
}

// The calculator takes the keyboard as it opens: digits typed next go into
// it, never into the price under it. Ctrl+L on a number the card only shows
// (the remaining stock) shows that number too, and the card's field stays
// as it was; Space types no "000" there.
TEST_P(StokTanim, TheCalculatorTakesTheKeyboardAndShowsReadOnlyNumbers) {
  registerCommonWindows();
  card(L("A"));
  db->exec(L("UPDATE Stok SET Satis_Fiyat1=125.5, Gelen_Mal=12, Cikan_Mal=4, Kalan_Mal=8 WHERE Mal_Kodu='A'"));
  open();
  dialogs::Script script;
  key(form->DBEdit6, Qt::Key_L, Qt::ControlModifier);
  ASSERT_NE(FormParaDonustur, nullptr);
  EXPECT_EQ(QApplication::activeWindow(), FormParaDonustur);
  ASSERT_EQ(QApplication::focusWidget(), FormParaDonustur->dxCurrencyEdit1);
  QTest::keyClicks(QApplication::focusWidget(), L("75"));
  EXPECT_EQ(FormParaDonustur->dxCurrencyEdit1->text(), L("75"));
  EXPECT_EQ(form->DBEdit6->text(), L("125,5"));
  EXPECT_EQ(stok().state(), DatasetState::Browse);

  // The remaining stock is only shown on the card.
  QApplication::setActiveWindow(form);
  ASSERT_TRUE(QTest::qWaitForWindowActive(form));
  ASSERT_TRUE(form->DBEdit21->isReadOnly());
  const QString remaining = form->DBEdit21->text();
  key(form->DBEdit21, Qt::Key_Space);
  EXPECT_EQ(form->DBEdit21->text(), remaining);
  key(form->DBEdit21, Qt::Key_L, Qt::ControlModifier);
  ASSERT_NE(FormParaDonustur, nullptr);
  EXPECT_EQ(FormParaDonustur->dxCurrencyEdit1->text(), L("8"));
  EXPECT_EQ(QApplication::focusWidget(), FormParaDonustur->dxCurrencyEdit1);
  QTest::keyClicks(QApplication::focusWidget(), L("5"));
  EXPECT_EQ(form->DBEdit21->text(), remaining);
  EXPECT_EQ(stok().state(), DatasetState::Browse);
  EXPECT_EQ(db->scalar(L("SELECT Kalan_Mal FROM Stok WHERE Mal_Kodu='A'")).toDouble(), 8.0);
  EXPECT_TRUE(script.shown().isEmpty());
}

// Print shows the company's template, or the shipped one when the company
// folder has none; the shipped template shows the card.
TEST_P(StokTanim, PrintShowsTheCardWithOrWithoutTheCompanyTemplate) {
  card(L("YAZ"));
  const QString folder = home.path() + L("/Raporlar");
  QDir().mkpath(folder);
  db->exec(L("UPDATE Sistem SET Fatura_Yol=:f"), {{L("f"), folder}});
  DataModule2->TableSistem.requery();
  open();
  {
    dialogs::Script script;
    script.onDialog([](QDialog&) { return int(QDialog::Accepted); });
    form->BitBtn5Click();
    ASSERT_EQ(script.shown().size(), 1);
    EXPECT_EQ(script.shown()[0].kind, dialogs::Kind::Dialog);
  }
  schema::copyReportTemplates(folder);
  ASSERT_TRUE(QFile::exists(folder + L("/Stok_Bilgi.kreport")));
  std::optional<Report> r = Report::load(folder, L("Stok_Bilgi.frf"));
  ASSERT_TRUE(r);
  QVariantMap row;
  for (Field* f : stok().fields()) row.insert(f->fieldName(), f->displayText());
  r->setRows(QVector<QVariantMap>{row});
  const QString pdf = home.path() + L("/stok.pdf");
  ASSERT_TRUE(r->exportPdf(pdf)) << r->errorString().toStdString();
  EXPECT_TRUE(pdfText(pdf).contains(L("YAZ adı")));
}

// The print leaves out the prices the signed-in user may not see: they are
// empty in the card's row and nowhere in what the shipped template renders;
// the prices the user sees are printed.
TEST_P(StokTanim, ThePrintLeavesOutThePricesTheUserMayNotSee) {
  card(L("YAZ"));
  db->exec(
      L("UPDATE Stok SET Satis_Fiyat1=8765.25, Satis_Fiyat2=6543.5, Alis_Fiyat1=4321.75, Alis_Fiyat2=2109.5 "
        "WHERE Mal_Kodu='YAZ'"));
  open();
  const QStringList prices{L("Satis_Fiyat1"), L("Satis_Fiyat2"), L("Alis_Fiyat1"), L("Alis_Fiyat2")};
  QHash<QString, QString> shownAs;
  for (const QString& p : prices) shownAs.insert(p, stok().field(p).displayText());
  const struct {
    const char* who;
    QSet<QString> hidden;
  } cases[] = {
      {"nobody signed in", {}},
      {"no purchase price 1", {L("Alis_Fiyat1")}},
      {"no purchase prices, no sale price 1", {L("Alis_Fiyat1"), L("Alis_Fiyat2"), L("Satis_Fiyat1")}},
  };
  std::optional<Report> r = Report::loadFile(schema::shippedTemplate(L("Stok_Bilgi.kreport")));
  ASSERT_TRUE(r);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.who);
    currentuser::signOut();
    if (!c.hidden.isEmpty()) {
      CurrentUser user;
      user.kayitNo = 7;
      user.hiddenPrices = c.hidden;
      currentuser::signIn(user);
    }
    const QVector<QVariantMap> rows = form->reportRows();
    ASSERT_EQ(rows.size(), 1);
    // The row's names as the dataset spells them (PostgreSQL: lower case).
    QVariantMap row;
    for (auto i = rows[0].cbegin(); i != rows[0].cend(); ++i) row.insert(i.key().toLower(), i.value());
    EXPECT_EQ(row.value(L("mal_kodu")).toString(), L("YAZ"));
    r->setRows(rows);
    const QString pdf = home.path() + L("/stok_fiyat.pdf");
    ASSERT_TRUE(r->exportPdf(pdf)) << r->errorString().toStdString();
    const QString text = pdfText(pdf);
    EXPECT_TRUE(text.contains(L("YAZ adı")));
    for (const QString& p : prices) {
      SCOPED_TRACE(p.toStdString());
      const bool hidden = c.hidden.contains(p);
      ASSERT_TRUE(row.contains(p.toLower()));
      EXPECT_EQ(row.value(p.toLower()).isNull(), hidden);
      EXPECT_EQ(text.contains(shownAs.value(p)), !hidden);
    }
  }
}

// The menu's command opens the card through the registry, once.
TEST_P(StokTanim, TheRegistryOpensTheCardOnce) {
  card(L("A"));
  WindowRequest r{L("TFormStok")};
  QWidget* w = windows::open(r);
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w, FormStok);
  EXPECT_EQ(windows::open(r), nullptr);  // brought to the front instead
  EXPECT_EQ(FormStok, w);
  form = FormStok;
  if (const QByteArray dir = qgetenv("BALMO_SCREENSHOTS"); !dir.isEmpty() && GetParam() == Engine::SQLite) {
    form->resize(780, 500);
    form->grab().save(QString::fromLocal8Bit(dir) + L("/stok_karti.png"));
  }
}

// A request for a card (its code as the key) shows that card, in a new
// window and in the open one: a card being typed is first saved or given up
// as the question's answer says; a code no card has is told and the card
// shown stays.
TEST_P(StokTanim, ARequestForACardShowsThatCard) {
  card(L("A"));
  card(L("B"));
  card(L("C"));
  ASSERT_TRUE(DataModule2->Stok_Bul(L("A"), true, L("Mal_Kodu")));
  WindowRequest r{L("TFormStok")};
  r.key = L("B");
  QWidget* w = windows::open(r);
  ASSERT_NE(w, nullptr);
  form = FormStok;
  Dataset& s = DataModule2->TableStok;
  EXPECT_EQ(textOf(s, L("Mal_Kodu")), L("B"));
  EXPECT_EQ(form->DBEdit1->text(), L("B"));

  const struct {
    const char* kod;
    bool typed;
    dialogs::Answer answer;
    const char* shown;
    const char* nameOfB;
    const char* told;
  } cases[] = {
      {"C", false, dialogs::Answer::No, "C", "B adı", ""},
      {"B", true, dialogs::Answer::No, "B", "B adı", "Stok Bilgilerini Kaydetmek İstiyormusunuz...?"},
      {"C", true, dialogs::Answer::Yes, "C", "YENİ AD", "Stok Bilgilerini Kaydetmek İstiyormusunuz...?"},
      {"YOK", false, dialogs::Answer::No, "C", "YENİ AD", "YOK Mal Koduna Rastlanamadı...!"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.kod);
    if (c.typed) {
      ASSERT_TRUE(DataModule2->Stok_Bul(L("B"), true, L("Mal_Kodu")));
      s.edit();
      s.field(L("Mal_Adi")).setValue(L("YENİ AD"));
    }
    dialogs::Script script;
    script.answer(c.answer);
    r.key = L(c.kod);
    EXPECT_EQ(windows::open(r), nullptr);  // the open card, brought to the front
    EXPECT_EQ(FormStok, form);
    EXPECT_EQ(s.state(), DatasetState::Browse);
    EXPECT_EQ(textOf(s, L("Mal_Kodu")), L(c.shown));
    EXPECT_EQ(db->scalar(L("SELECT Mal_Adi FROM Stok WHERE Mal_Kodu='B'")).toString(), L(c.nameOfB));
    QStringList told;
    for (const dialogs::Shown& m : script.shown()) told << m.text;
    EXPECT_EQ(told.join(L("; ")), L(c.told));
  }
}

// From the main window's menu: the card opens as a child window and keeps
// its menu item disabled while it is open; F5 in the group and brand fields
// opens their windows.
TEST_P(StokTanim, TheMenuOpensTheCardWhoseF5OpensTheGroupAndBrandWindows) {
  card(L("A"));
  db->exec(L("INSERT INTO Mal_Grup (Mal_Grup) VALUES ('GIDA')"));
  db->exec(L("INSERT INTO Marka (Marka) VALUES ('ACME')"));
  db->exec(L("UPDATE Stok SET Mal_Grubu='GIDA', Marka='ACME', Satis_Fiyat1=125.5, Kdv_Orani=20, Kdv_Durum='Dahil', "
             "Alis_Fiyat1=90, Alis_Kdv1=20, Alis_Kdv_Durum1='Dahil Değil', Gelen_Mal=12, Cikan_Mal=4, Kalan_Mal=8"));
  TFormAnaForm frame;
  frame.setGeometry(0, 0, 1024, 700);
  frame.show();
  QApplication::setActiveWindow(&frame);
  ASSERT_TRUE(QTest::qWaitForWindowActive(&frame));
  ASSERT_TRUE(frame.runCommand(L("StokTanm1Click")));
  ASSERT_NE(FormStok, nullptr);
  EXPECT_TRUE(frame.childWindows().contains(FormStok));
  if (const QByteArray dir = qgetenv("BALMO_SCREENSHOTS"); !dir.isEmpty() && GetParam() == Engine::SQLite)
    frame.grab().save(QString::fromLocal8Bit(dir) + L("/stok_karti_menu.png"));
  EXPECT_FALSE(frame.dxBarManager1->isEnabled(L("StokTanm1Click")));
  key(FormStok->DBLookupComboBox1, Qt::Key_F5);
  ASSERT_NE(FormMal_Grup, nullptr);
  EXPECT_TRUE(frame.childWindows().contains(FormMal_Grup));
  frame.activate(FormStok);
  key(FormStok->DBLookupComboBox2, Qt::Key_F5);
  ASSERT_NE(FormMarkaModel, nullptr);
  for (QWidget* w : frame.childWindows()) closeWindow(w);
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(FormStok, nullptr);
  EXPECT_TRUE(frame.dxBarManager1->isEnabled(L("StokTanm1Click")));
}

// The card closed from its own Kapat or Esc takes its frame with it: opened
// and closed through the menu again and again, no empty frame stays behind
// and the menu item is enabled again each time.
TEST_P(StokTanim, TheCardClosedByItselfLeavesNoFrameBehind) {
  card(L("A"));
  dialogs::Script script;
  TFormAnaForm frame;
  frame.setGeometry(0, 0, 1024, 700);
  frame.show();
  QApplication::setActiveWindow(&frame);
  ASSERT_TRUE(QTest::qWaitForWindowActive(&frame));
  const struct {
    const char* how;
    std::function<void()> close;
  } ways[] = {
      {"Kapat", [] { FormStok->BitBtn1->click(); }},
      {"Esc", [this] { key(FormStok->DBEdit2, Qt::Key_Escape); }},
      {"Kapat again", [] { FormStok->BitBtn1->click(); }},
  };
  for (const auto& w : ways) {
    SCOPED_TRACE(w.how);
    ASSERT_TRUE(frame.runCommand(L("StokTanm1Click")));
    ASSERT_NE(FormStok, nullptr);
    EXPECT_EQ(frame.mdiArea()->subWindowList().size(), 1);
    EXPECT_FALSE(frame.dxBarManager1->isEnabled(L("StokTanm1Click")));
    w.close();
    EXPECT_TRUE(frame.childWindows().isEmpty());
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(FormStok, nullptr);
    EXPECT_TRUE(frame.mdiArea()->subWindowList().isEmpty());
    EXPECT_TRUE(frame.dxBarManager1->isEnabled(L("StokTanm1Click")));
  }
  EXPECT_TRUE(script.shown().isEmpty());
}

BALMO_ON_BOTH_ENGINES(StokTanim);

}  // namespace
