// The document type profiles driven from the keyboard on a whole company:
// a new profile's defaults, the Kaydet checks and the repeated name, the
// protection of the reserved profiles and of those documents name (and its
// release), the colours, the margin against the price level, the picker,
// closing with a pending profile, and the shared profile dataset after a save.
#include <gtest/gtest.h>

#include <QColor>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QPointer>
#include <QPushButton>
#include <QTableView>

#include "common/CommonWindows.h"
#include "common/Fis_Tur_Ara.h"
#include "data/Fields.h"
#include "fixtures/StokFixture.h"
#include "fixtures/WindowKeys.h"
#include "platform/DataControls.h"
#include "platform/DataGrid.h"
#include "platform/WindowRegistry.h"
#include "shell/Fis_Turu.h"
#include "shell/ShellWindows.h"

namespace {

class FisTuru : public StockTest {
 protected:
  FisTuru() { wholeCompany = true; }

  void SetUp() override {
    StockTest::SetUp();
    if (HasFatalFailure()) return;
    for (const char* name : {"PERAKENDE", "TOPTAN"})
      db->exec(L("INSERT INTO Fis_Turu (Fis_Adi, Fis_Turu, Kar_E, Kdv_Oran_E, Stok_Entegre, Cari_Entegre, Express, "
                 "Uyg_Sat_Fiyat, Kdv_Ekle, Kdv_Yansit) "
                 "VALUES (:a, 'Fatura', 'False', 'False', 'True', 'True', 'False', ' ', ' ', ' ')"),
               {{L("a"), L(name)}});
    windows::clearRegistry();
    registerShellWindows();
  }
  void TearDown() override {
    delete form.data();
    windows::clearRegistry();
    StockTest::TearDown();
  }

  TFormFis_Turu* open() {
    form = new TFormFis_Turu;
    showActive(form);
    return form;
  }
  Dataset& table() { return form->TableFis_Turu(); }
  void go(const char* name) { ASSERT_TRUE(table().locate(L("Fis_Adi"), L(name))); }
  QVariant stored(const char* column, const char* name) {
    return db->scalar(L("SELECT %1 FROM Fis_Turu WHERE Fis_Adi = :a").arg(L(column)), {{L("a"), L(name)}});
  }
  int profiles() { return db->scalar(L("SELECT COUNT(*) FROM Fis_Turu")).toInt(); }
  void document(const char* profile) {
    db->exec(L("INSERT INTO Satis_Islem (Faturalandi) VALUES (:f)"), {{L("f"), L(profile)}});
  }

  // The switches a reserved or used profile keeps, then those always open.
  QString decisive() const {
    return states({form->DBCheckBox1, form->DBEdit2, form->DBCheckBox2, form->DBEdit3, form->DBComboBox3,
                   form->DBComboBox2, form->DBComboBox1, form->DBCheckBox3, form->DBCheckBox4});
  }
  QString open_() const {
    return states({form->DBEdit4, form->SpeedButton2, form->DBEdit5, form->SpeedButton3, form->DBComboBox4,
                   form->DBComboBox5, form->DBCheckBox5, form->DBCheckBox6, form->DBCheckBox7});
  }
  // Yeni, Değiştir, the picker, Kapat | Kaydet, İptal, the two colours.
  QString buttons() const {
    return states({form->BitBtnYeni, form->BitBtnDegis, form->SpeedButton1, form->BitBtn1}) + L("|") +
           states({form->BitBtnKaydet, form->BitBtniptal, form->SpeedButton2, form->SpeedButton3});
  }
  static QString states(std::initializer_list<const QWidget*> widgets) {
    QString out;
    for (const QWidget* w : widgets) out += w->isEnabled() ? L("1") : L("0");
    return out;
  }

  // Whether the window was freed (a closed window is freed once control
  // returns to the event loop).
  bool freed() {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return form.isNull();
  }

  QPointer<TFormFis_Turu> form;
};
BALMO_ON_BOTH_ENGINES(FisTuru);

}  // namespace

TEST_P(FisTuru, ANewProfileStartsWithItsDefaultsAndIsSavedInUpperCase) {
  dialogs::Script script;
  open();
  EXPECT_EQ(buttons(), L("1111|0000"));
  press(Qt::Key_F8);
  ASSERT_EQ(table().state(), DatasetState::Insert);
  EXPECT_EQ(focused(), form->DBEdit1);
  EXPECT_EQ(buttons(), L("0000|1111"));
  // Every switch is open for a new profile, the name and the kind of paper too.
  EXPECT_TRUE(form->DBEdit1->isEnabled());
  EXPECT_EQ(decisive(), L("111111111"));
  EXPECT_EQ(open_(), L("111111111"));
  const struct {
    const char* field;
    const char* value;
  } defaults[] = {
      {"Kar_E", "False"},
      {"Kdv_Oran_E", "False"},
      {"Express", "False"},
      {"Alis_Fiyat_Uyg", "False"},
      {"Stok_Entegre", "True"},
      {"Cari_Entegre", "True"},
      {"Uyg_Sat_Fiyat", " "},
      {"Kdv_Ekle", " "},
      {"Kdv_Yansit", " "},
      {"Fis_Turu", ""},
      {"Kdv_Goster", ""},
      {"Muhasebe_Enteg", ""},
      {"Renk", ""},
      {"Text_Renk", ""},
  };
  for (const auto& d : defaults) EXPECT_EQ(textOf(table(), L(d.field)), L(d.value)) << d.field;
  EXPECT_TRUE(table().field(L("Kar")).isNull());
  EXPECT_TRUE(table().field(L("Kdv_Oran")).isNull());

  typeIntoFocus(L("ıslak iş"));
  EXPECT_EQ(form->DBEdit1->text(), L("ISLAK İŞ"));
  form->DBComboBox3->setFocus();
  press(Qt::Key_Down);
  press(Qt::Key_F2);
  EXPECT_EQ(table().state(), DatasetState::Browse);
  EXPECT_TRUE(script.shown().isEmpty());
  EXPECT_EQ(stored("Fis_Turu", "ISLAK İŞ").toString(), L("İrsaliyeli Fatura"));
  EXPECT_EQ(stored("Stok_Entegre", "ISLAK İŞ").toString(), L("True"));
  EXPECT_EQ(stored("Uyg_Sat_Fiyat", "ISLAK İŞ").toString(), L(" "));
  EXPECT_TRUE(stored("Muhasebe_Enteg", "ISLAK İŞ").isNull());
  EXPECT_EQ(profiles(), 7);
  EXPECT_EQ(buttons(), L("1111|0000"));
}

TEST_P(FisTuru, KaydetAsksForTheNameAndTheKindAndRefusesARepeatedName) {
  dialogs::Script script;
  open();
  press(Qt::Key_F8);
  // No name: the name takes the focus.
  form->DBComboBox3->setFocus();
  press(Qt::Key_F2);
  EXPECT_EQ(focused(), form->DBEdit1);
  EXPECT_EQ(table().state(), DatasetState::Insert);
  // No kind of paper: the list takes the focus.
  typeIntoFocus(L("perakende"));
  press(Qt::Key_F2);
  EXPECT_EQ(focused(), form->DBComboBox3);
  EXPECT_EQ(table().state(), DatasetState::Insert);
  EXPECT_TRUE(script.shown().isEmpty());

  // A name already given, whatever its letter case.
  press(Qt::Key_Down);
  press(Qt::Key_F2);
  ASSERT_EQ(script.shown().size(), 1);
  EXPECT_EQ(script.shown()[0].kind, dialogs::Kind::Warning);
  EXPECT_EQ(script.shown()[0].caption, L("Tekarlanan Fiş Adı"));
  EXPECT_EQ(script.shown()[0].text, L("Verilen Fiş Adının Daha Önce Girilmediğine Emin Olunuz...!"));
  EXPECT_EQ(table().state(), DatasetState::Insert);
  EXPECT_EQ(focused(), form->DBEdit1);
  EXPECT_EQ(profiles(), 6);

  // The database refuses it too when the window is not asked first.
  table().field(L("Fis_Adi")).setValue(L("TOPTAN"));
  EXPECT_THROW(table().post(), DatabaseError);
  EXPECT_EQ(table().state(), DatasetState::Insert);

  // Another name is saved.
  form->DBEdit1->setFocus();
  form->DBEdit1->selectAll();
  typeIntoFocus(L("PERAKENDE 2"));
  press(Qt::Key_F2);
  EXPECT_EQ(table().state(), DatasetState::Browse);
  EXPECT_EQ(profiles(), 7);
  EXPECT_EQ(script.shown().size(), 1);
}

TEST_P(FisTuru, ReservedAndUsedProfilesKeepTheirDecisiveSwitchesUntilNoDocumentNamesThem) {
  document("toptan");  // documents name a profile in any letter case
  dialogs::Script script;
  open();
  const struct {
    const char* profile;
    bool kept;
  } cases[] = {
      {"FATURALANDI", true}, {"VARSAYILAN", true}, {"EXPRESS", true},
      {"IPTAL", true},       {"TOPTAN", true},     {"PERAKENDE", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.profile);
    go(c.profile);
    form->BitBtnDegis->setFocus();
    press(Qt::Key_F7);
    ASSERT_EQ(table().state(), DatasetState::Edit);
    EXPECT_EQ(decisive(), c.kept ? L("000000000") : L("111111111"));
    EXPECT_EQ(open_(), L("111111111"));
    // The name of a saved profile never changes.
    EXPECT_FALSE(form->DBEdit1->isEnabled());
    EXPECT_EQ(buttons(), L("0000|1111"));
    press(Qt::Key_Escape);
    EXPECT_EQ(table().state(), DatasetState::Browse);
  }

  // Typing into an open switch of a reserved profile starts editing it, with
  // the decisive ones kept.
  go("VARSAYILAN");
  form->DBCheckBox6->setFocus();
  press(Qt::Key_Space);
  EXPECT_EQ(table().state(), DatasetState::Edit);
  EXPECT_EQ(decisive(), L("000000000"));
  typeText(form->DBEdit1, L("X"));
  press(Qt::Key_F2);
  EXPECT_EQ(stored("Express", "VARSAYILAN").toString(), L("True"));
  EXPECT_EQ(db->scalar(L("SELECT COUNT(*) FROM Fis_Turu WHERE Fis_Adi LIKE 'VARSAYILAN%'")).toInt(), 1);

  // Once no document names it, the profile is free again: read when it
  // enters editing.
  db->exec(L("DELETE FROM Satis_Islem"));
  go("TOPTAN");
  form->BitBtnDegis->click();
  EXPECT_EQ(decisive(), L("111111111"));
  form->DBCheckBox3->click();
  form->BitBtnKaydet->click();
  EXPECT_EQ(stored("Stok_Entegre", "TOPTAN").toString(), L("False"));
  // A document named after it protects it again.
  document("TOPTAN");
  form->BitBtnDegis->click();
  EXPECT_EQ(decisive(), L("000000000"));
  form->BitBtniptal->click();
  // A new profile opens every switch again.
  form->BitBtnYeni->click();
  EXPECT_EQ(decisive(), L("111111111"));
  EXPECT_TRUE(script.shown().isEmpty());
}

TEST_P(FisTuru, ColoursAreChosenAsStoredTextsAndShownOnBothEdits) {
  dialogs::Script script;
  open();
  go("PERAKENDE");
  const auto base = [](const QWidget* w) { return w->palette().color(QPalette::Base); };
  const auto text = [](const QWidget* w) { return w->palette().color(QPalette::Text); };
  const QColor plainBase = base(form->DBEdit4), plainText = text(form->DBEdit4);
  // The colour buttons work only while editing.
  EXPECT_FALSE(form->SpeedButton2->isEnabled());

  press(Qt::Key_F7);
  script.color(QColor(255, 0, 0)).color(QColor(0, 0, 255)).color(std::nullopt);
  form->SpeedButton2->click();
  EXPECT_EQ(textOf(table(), L("Renk")), L("255"));
  // The background shows on both edits before the text colour is chosen.
  for (const QWidget* w : {form->DBEdit4, form->DBEdit5}) {
    EXPECT_EQ(base(w), QColor(255, 0, 0));
    EXPECT_EQ(text(w), plainText);
  }
  form->SpeedButton3->click();
  EXPECT_EQ(textOf(table(), L("Text_Renk")), L("16711680"));
  // A cancelled dialog leaves the colour.
  form->SpeedButton3->click();
  EXPECT_EQ(textOf(table(), L("Text_Renk")), L("16711680"));
  ASSERT_EQ(script.shown().size(), 3);
  EXPECT_EQ(script.shown()[0].kind, dialogs::Kind::Color);
  EXPECT_EQ(script.shown()[2].text, L("#0000ff"));  // starts from the stored colour
  for (const QWidget* w : {form->DBEdit4, form->DBEdit5}) {
    EXPECT_EQ(base(w), QColor(255, 0, 0));
    EXPECT_EQ(text(w), QColor(0, 0, 255));
  }
  press(Qt::Key_F2);
  EXPECT_EQ(stored("Renk", "PERAKENDE").toString(), L("255"));
  EXPECT_EQ(stored("Text_Renk", "PERAKENDE").toString(), L("16711680"));

  // A typed colour shows as soon as it is written; an emptied one goes.
  press(Qt::Key_F7);
  form->DBEdit4->setFocus();
  form->DBEdit4->selectAll();
  typeIntoFocus(L("65280"));
  press(Qt::Key_Return);
  EXPECT_EQ(base(form->DBEdit5), QColor(0, 255, 0));
  form->DBEdit5->setFocus();
  form->DBEdit5->selectAll();
  press(Qt::Key_Delete);
  press(Qt::Key_Return);
  EXPECT_EQ(text(form->DBEdit4), plainText);
  EXPECT_EQ(base(form->DBEdit4), QColor(0, 255, 0));
  press(Qt::Key_Escape);
  go("TOPTAN");
  EXPECT_EQ(base(form->DBEdit4), plainBase);
  EXPECT_TRUE(script.unused().isEmpty());
}

TEST_P(FisTuru, AMarginLeavesNoPriceLevelToChoose) {
  dialogs::Script script;
  open();
  go("PERAKENDE");
  EXPECT_TRUE(form->DBComboBox4->isEnabled());
  form->DBCheckBox1->setFocus();
  press(Qt::Key_Space);
  EXPECT_EQ(textOf(table(), L("Kar_E")), L("True"));
  EXPECT_FALSE(form->DBComboBox4->isEnabled());
  press(Qt::Key_Space);
  EXPECT_TRUE(form->DBComboBox4->isEnabled());
  press(Qt::Key_Space);
  press(Qt::Key_F2);
  EXPECT_EQ(stored("Kar_E", "PERAKENDE").toString(), L("True"));
  EXPECT_FALSE(form->DBComboBox4->isEnabled());
  go("TOPTAN");
  EXPECT_TRUE(form->DBComboBox4->isEnabled());
}

TEST_P(FisTuru, ASaveReopensTheSharedProfilesForTheDocuments) {
  Dataset& shared = DataModule1->TableFis_Turu;
  shared.open();
  ASSERT_TRUE(shared.locate(L("Fis_Adi"), L("VARSAYILAN")));
  EXPECT_EQ(textOf(shared, L("Uyg_Sat_Fiyat")), L(" "));
  dialogs::Script script;
  open();
  go("VARSAYILAN");
  form->DBComboBox4->setFocus();
  press(Qt::Key_Down);
  press(Qt::Key_Down);
  form->DBComboBox5->setFocus();
  press(Qt::Key_End);
  press(Qt::Key_F2);
  ASSERT_EQ(table().state(), DatasetState::Browse);
  ASSERT_TRUE(shared.active());
  ASSERT_TRUE(shared.locate(L("Fis_Adi"), L("VARSAYILAN")));
  EXPECT_EQ(textOf(shared, L("Uyg_Sat_Fiyat")), L("Satış Fiyatı2"));
  EXPECT_EQ(textOf(shared, L("Kdv_Yansit")), L("Dahil Değil"));
  EXPECT_TRUE(script.shown().isEmpty());
}

// The search button opens the profile picker "Fiş Türü Arama", which
// lists every profile, the four reserved ones among them; a profile found
// by typing its first letters and taken with OK becomes the window's, while
// İptal leaves the window where it was.
TEST_P(FisTuru, ThePickerListsEveryProfileAndMovesToTheChosenOne) {
  registerCommonWindows();
  dialogs::Script script;
  open();
  go("PERAKENDE");
  QString listed;
  script.onDialog([&listed](QDialog& d) {
    auto& picker = dynamic_cast<TFormFis_Tur_Ara&>(d);
    showActive(&picker);
    listed = listedColumn(picker.ADOQueryFis_Turu, L("Fis_Adi"));
    EXPECT_EQ(focused(), picker.dxDBGrid1->view());
    typeIntoFocus(L("E"));
    press(Qt::Key_Return);
    return picker.result();
  });
  script.onDialog([](QDialog& d) {
    auto& picker = dynamic_cast<TFormFis_Tur_Ara&>(d);
    showActive(&picker);
    typeIntoFocus(L("T"));
    EXPECT_EQ(textOf(picker.ADOQueryFis_Turu, L("Fis_Adi")), L("TOPTAN"));
    picker.BitBtn2->click();
    return picker.result();
  });
  form->SpeedButton1->click();
  EXPECT_EQ(listed, L("EXPRESS,FATURALANDI,IPTAL,PERAKENDE,TOPTAN,VARSAYILAN"));
  EXPECT_EQ(textOf(table(), L("Fis_Adi")), L("EXPRESS"));
  form->SpeedButton1->click();
  EXPECT_EQ(textOf(table(), L("Fis_Adi")), L("EXPRESS"));
  EXPECT_TRUE(script.unused().isEmpty());
  EXPECT_EQ(script.shown().size(), 2);
}

TEST_P(FisTuru, ClosingWithAPendingProfileAsksWhetherToSaveIt) {
  const struct {
    dialogs::Answer answer;
    const char* stored;
  } cases[] = {{dialogs::Answer::No, " "}, {dialogs::Answer::Yes, "Dahil"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stored);
    dialogs::Script script;
    script.answer(c.answer);
    open();
    go("PERAKENDE");
    form->DBComboBox5->setFocus();
    press(Qt::Key_Down);
    ASSERT_EQ(table().state(), DatasetState::Edit);
    form->close();
    EXPECT_TRUE(freed());
    ASSERT_EQ(script.shown().size(), 1);
    EXPECT_EQ(script.shown()[0].caption, L("Bilgi Kaydetme"));
    EXPECT_EQ(script.shown()[0].text, L("Fiş Türü Bilgilerini Kaydetmek İstiyormusunuz...?"));
    EXPECT_EQ(stored("Kdv_Yansit", "PERAKENDE").toString(), L(c.stored));
  }
  // A new profile without its kind of paper is not saved by the question
  // either: the reason is shown and no row is written.
  {
    dialogs::Script script;
    script.answer(dialogs::Answer::Yes);
    open();
    press(Qt::Key_F8);
    typeIntoFocus(L("yarim"));
    form->close();
    EXPECT_TRUE(freed());
    ASSERT_EQ(script.shown().size(), 2);
    EXPECT_EQ(script.shown()[1].text, L("Lütfen Fiş Türünü Seçiniz...!"));
    EXPECT_FALSE(stored("Fis_Turu", "YARIM").isValid());
  }
  // Nothing pending: nothing asked.
  dialogs::Script script;
  open();
  form->close();
  EXPECT_TRUE(freed());
  EXPECT_TRUE(script.shown().isEmpty());
}

TEST_P(FisTuru, OpensOnceKeepsEveryProfileAndClosesOnEsc) {
  dialogs::Script script;
  WindowRequest request;
  request.windowClass = L("TFormFis_Turu");
  request.showing = Showing::Separate;
  form = qobject_cast<TFormFis_Turu*>(windows::open(request));
  ASSERT_TRUE(form);
  EXPECT_EQ(FormFis_Turu, form.data());
  EXPECT_EQ(windows::open(request), nullptr);  // brought to the front instead
  EXPECT_EQ(form->windowTitle(), L("Fiş Türü"));
  EXPECT_EQ(form->size(), QSize(381, 403));
  showActive(form, form->DBComboBox4);

  // The lists come from the interface texts.
  const auto items = [](const QComboBox* box) {
    QStringList out;
    for (int i = 0; i < box->count(); ++i) out << box->itemText(i);
    return out;
  };
  EXPECT_EQ(items(form->DBComboBox1), (QStringList{L(" "), L("Dahil"), L("Dahil Değil")}));
  EXPECT_EQ(items(form->DBComboBox2), (QStringList{QString(), L("-"), L("+")}));
  EXPECT_EQ(items(form->DBComboBox3), (QStringList{L("İrsaliyeli Fatura"), L("Fatura"), L("Fiş")}));
  EXPECT_EQ(items(form->DBComboBox4),
            (QStringList{L(" "), L("Satış Fiyatı1"), L("Satış Fiyatı2"), L("Satış Fiyatı3"), L("Satış Fiyatı4")}));
  EXPECT_EQ(items(form->DBComboBox5), (QStringList{L(" "), L("Dahil"), L("Dahil Değil")}));

  // Enter moves on; Up and Down stay in a list.
  form->DBEdit4->setFocus();
  press(Qt::Key_Return);
  EXPECT_EQ(focused(), form->DBEdit5);
  press(Qt::Key_Up);
  EXPECT_EQ(focused(), form->DBEdit4);

  // No profile is deleted here.
  press(Qt::Key_F10, Qt::ControlModifier);
  EXPECT_EQ(profiles(), 6);
  if (const QByteArray dir = qgetenv("BALMO_SCREENSHOTS"); !dir.isEmpty()) {
    go("VARSAYILAN");
    press(Qt::Key_F7);
    form->grab().save(QDir(QString::fromLocal8Bit(dir)).filePath(L("Fis_Turu.png")));
    press(Qt::Key_Escape);
  }
  press(Qt::Key_Escape);
  EXPECT_TRUE(freed());
  EXPECT_EQ(FormFis_Turu, nullptr);
  EXPECT_TRUE(script.shown().isEmpty());
}
