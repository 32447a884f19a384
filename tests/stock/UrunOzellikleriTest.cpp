// The product feature window on a whole company of each engine: the product
// and its group taken from the opener's rows, the lookup limited to the
// group's features, a new row belonging to that product, the refused second
// row of a feature, and the automatic loading of the group's and the general
// features, each once.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QPushButton>

#include "common/CommonWindows.h"
#include "data/Fields.h"
#include "fixtures/StokFixture.h"
#include "fixtures/WindowKeys.h"
#include "platform/DataControls.h"
#include "platform/DataGrid.h"
#include "platform/WindowRegistry.h"
#include "stock/StockWindows.h"
#include "stock/UrunOzellikleri.h"

namespace {

class UrunOzellikleri : public StockTest {
 protected:
  UrunOzellikleri() { wholeCompany = true; }

  void SetUp() override {
    StockTest::SetUp();
    if (HasFatalFailure()) return;
    // GIDA defines three features, TEKSTİL one, BOŞ none.
    for (const char* kod : {"A1", "B1", "C1"}) card(L(kod));
    group(L("A1"), L("GIDA"));
    group(L("B1"), L("TEKSTİL"));
    group(L("C1"), L("BOŞ"));
    for (const auto& [grup, ozellik] :
         {std::pair{"GIDA", "Renk"}, {"GIDA", "Ağırlık"}, {"GIDA", "Menşei"}, {"TEKSTİL", "Beden"}})
      db->exec(L("INSERT INTO GrupOzellik (Grup, Ozellik) VALUES (:g, :o)"), {{L("g"), L(grup)}, {L("o"), L(ozellik)}});
    // Renk is general and GIDA's own too; Beden is TEKSTİL's but not general.
    for (const auto& [ozellik, genel] :
         {std::pair{"Renk", "True"}, {"Garanti", "True"}, {"Ağırlık", "False"}, {"Beden", "False"}})
      db->exec(L("INSERT INTO Ozellik_Tek (Ozellik, Genel) VALUES (:o, :g)"),
               {{L("o"), L(ozellik)}, {L("g"), L(genel)}});
    // The opener's rows, as the stock search hands its result list.
    list = std::make_unique<Dataset>(&DataModule1->ADOZNT, L("Select Mal_Kodu, Mal_Grubu From Stok Order By Mal_Kodu"));
    list->open();
    // The stock card stands on another product than the list.
    ASSERT_TRUE(DataModule2->Stok_Bul(L("C1"), true, L("Mal_Kodu")));
    windows::clearRegistry();
    registerCommonWindows();
    registerStockWindows();
  }
  void TearDown() override {
    windows::clearRegistry();
    list.reset();
    StockTest::TearDown();
  }

  void group(const QString& kod, const QString& grup) {
    db->exec(L("UPDATE Stok SET Mal_Grubu=:g WHERE Mal_Kodu=:k"), {{L("g"), grup}, {L("k"), kod}});
  }
  void feature(const QString& kod, const QString& ozellik, const QString& aciklama = {}) {
    db->exec(L("INSERT INTO StokOzellik (Stok_Kodu, Ozellik, Aciklama) VALUES (:k, :o, :a)"),
             {{L("k"), kod}, {L("o"), ozellik}, {L("a"), aciklama}});
  }
  // The product's features in the order they were written.
  QStringList features(const QString& kod) {
    Dataset d(db.get(), L("SELECT Ozellik FROM StokOzellik WHERE Stok_Kodu=:k ORDER BY Kayit_No"));
    d.setParam(L("k"), kod);
    d.open();
    QStringList out;
    for (d.first(); !d.eof(); d.next()) out << textOf(d, L("Ozellik"));
    return out;
  }
  static QStringList items(const QComboBox* box) {
    QStringList out;
    for (int i = 0; i < box->count(); ++i) out << box->itemText(i);
    return out;
  }
  // The opened window's product: the list on kod.
  std::unique_ptr<TFormUrunOzellikleri> openOn(const QString& kod) {
    EXPECT_TRUE(list->locate(L("Mal_Kodu"), kod));
    auto form = std::make_unique<TFormUrunOzellikleri>(nullptr, list.get());
    showActive(form.get());
    return form;
  }
  // A feature name chosen in the lookup with the keyboard.
  void choose(QComboBox* box, const QString& name) {
    box->setFocus();
    const int target = box->findText(name);
    ASSERT_GE(target, 0) << name.toStdString();
    while (box->currentIndex() < target) press(Qt::Key_Down);
    while (box->currentIndex() > target) press(Qt::Key_Up);
  }
  // Yeni, Değiştir, Sil, Otomatik, Kapat | Kaydet, İptal.
  static QString states(const TFormUrunOzellikleri& f) {
    QString out;
    for (const QPushButton* b : {f.BitBtnYeni, f.BitBtnDegis, f.BitBtnSil, f.BitBtnOtomatik, f.BitBtnKapat})
      out += b->isEnabled() ? L("1") : L("0");
    out += L("|");
    for (const QPushButton* b : {f.BitBtnKaydet, f.BitBtniptal}) out += b->isEnabled() ? L("1") : L("0");
    return out;
  }

  std::unique_ptr<Dataset> list;
};
BALMO_ON_BOTH_ENGINES(UrunOzellikleri);

}  // namespace

TEST_P(UrunOzellikleri, AutomaticLoadingAddsTheGroupsThenTheGeneralFeaturesOnce) {
  feature(L("A1"), L("menşei"), L("yerli"));  // already there, written in other letters
  feature(L("B1"), L("Garanti"));
  const struct {
    const char* kod;
    QStringList after;
  } cases[] = {
      // Renk is both the group's and general: once. Menşei is there already.
      {"A1", {L("menşei"), L("Renk"), L("Ağırlık"), L("Garanti")}},
      // A group without features: only the general ones.
      {"C1", {L("Renk"), L("Garanti")}},
      // Beden is the group's, Garanti there already; Renk general.
      {"B1", {L("Garanti"), L("Beden"), L("Renk")}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.kod);
    dialogs::Script script;
    auto form = openOn(L(c.kod));
    form->BitBtnOtomatik->click();
    EXPECT_EQ(features(L(c.kod)), c.after);
    EXPECT_EQ(form->TableUrunOzellikleri.recordCount(), c.after.size());
    EXPECT_EQ(form->TableUrunOzellikleri.state(), DatasetState::Browse);
    // A second time adds nothing.
    form->BitBtnOtomatik->click();
    EXPECT_EQ(features(L(c.kod)), c.after);
    EXPECT_TRUE(script.shown().isEmpty());
    EXPECT_TRUE(notices().isEmpty());
  }
  // What A1 had stays as it was.
  EXPECT_EQ(db->scalar(L("SELECT Aciklama FROM StokOzellik WHERE Stok_Kodu='A1' AND Ozellik='menşei'")).toString(),
            L("yerli"));
}

TEST_P(UrunOzellikleri, TheProductAndItsGroupComeFromTheOpenersRows) {
  feature(L("A1"), L("Renk"));
  feature(L("B1"), L("Beden"));
  feature(L("C1"), L("Garanti"));
  dialogs::Script script;
  auto form = openOn(L("A1"));
  // The lookup offers only the features of the product's own group.
  EXPECT_EQ(items(form->DBLookupComboBox1), (QStringList{L("Renk"), L("Ağırlık"), L("Menşei")}));
  EXPECT_EQ(form->TableUrunOzellikleri.recordCount(), 1);

  // A new feature belongs to the list's product, not to the stock card's.
  EXPECT_EQ(states(*form), L("11111|00"));
  form->BitBtnYeni->click();
  EXPECT_EQ(focused(), form->DBLookupComboBox1);
  EXPECT_EQ(states(*form), L("00000|11"));
  choose(form->DBLookupComboBox1, L("Ağırlık"));
  form->DBEdit1->setFocus();
  typeIntoFocus(L("500 gr"));
  press(Qt::Key_F2);
  EXPECT_EQ(form->TableUrunOzellikleri.state(), DatasetState::Browse);
  EXPECT_EQ(features(L("A1")), (QStringList{L("Renk"), L("Ağırlık")}));
  EXPECT_EQ(features(L("C1")), QStringList{L("Garanti")});
  EXPECT_EQ(
      db->scalar(L("SELECT Aciklama FROM StokOzellik WHERE Stok_Kodu='A1' AND Ozellik=:o"), {{L("o"), L("Ağırlık")}})
          .toString(),
      L("500 gr"));
  EXPECT_EQ(states(*form), L("11111|00"));

  // The list moves on: the window follows with the product and its group.
  list->next();
  ASSERT_EQ(textOf(*list, L("Mal_Kodu")), L("B1"));
  EXPECT_EQ(items(form->DBLookupComboBox1), QStringList{L("Beden")});
  ASSERT_EQ(form->TableUrunOzellikleri.recordCount(), 1);
  EXPECT_EQ(textOf(form->TableUrunOzellikleri, L("Ozellik")), L("Beden"));
  EXPECT_TRUE(script.shown().isEmpty());

  // Opened by name with the list as its data source.
  WindowRequest request{L("TFormUrunOzellikleri")};
  request.dataSource = list.get();
  request.showing = Showing::Modal;
  std::unique_ptr<QWidget> byName(windows::create(request));
  auto* opened = qobject_cast<TFormUrunOzellikleri*>(byName.get());
  ASSERT_NE(opened, nullptr);
  EXPECT_EQ(opened->windowTitle(), L("Ürün Özellikleri"));
  EXPECT_EQ(textOf(opened->TableUrunOzellikleri, L("Stok_Kodu")), L("B1"));
  EXPECT_EQ(items(opened->DBLookupComboBox1), QStringList{L("Beden")});
}

TEST_P(UrunOzellikleri, ASecondRowOfAFeatureIsToldForASecondAndGivenUp) {
  feature(L("A1"), L("Renk"), L("kırmızı"));
  feature(L("A1"), L("Ağırlık"));
  feature(L("B1"), L("Menşei"));  // another product's feature does not count
  dialogs::Script script;
  auto form = openOn(L("A1"));
  Dataset& f = form->TableUrunOzellikleri;
  const QString told = L("Aynı Özellik: Belirlediğiniz Özelliği Aynı Ürün İçin Vermediğinize Emin Olunuz...!");

  press(Qt::Key_F8);
  choose(form->DBLookupComboBox1, L("Renk"));
  press(Qt::Key_F2);
  EXPECT_EQ(notices(), QStringList{told});
  EXPECT_EQ(f.state(), DatasetState::Browse);
  EXPECT_EQ(features(L("A1")), (QStringList{L("Renk"), L("Ağırlık")}));
  EXPECT_EQ(states(*form), L("11111|00"));

  // A changed row keeps its own name, and may not take another row's.
  ASSERT_TRUE(f.locate(L("Ozellik"), L("Renk")));
  form->BitBtnDegis->click();
  form->DBEdit1->setFocus();
  form->DBEdit1->selectAll();
  typeIntoFocus(L("mavi"));
  form->BitBtnKaydet->click();
  EXPECT_EQ(f.state(), DatasetState::Browse);
  EXPECT_EQ(db->scalar(L("SELECT Aciklama FROM StokOzellik WHERE Stok_Kodu='A1' AND Ozellik='Renk'")).toString(),
            L("mavi"));
  EXPECT_EQ(notices().size(), 1);
  ASSERT_TRUE(f.locate(L("Ozellik"), L("Ağırlık")));
  form->BitBtnDegis->click();
  choose(form->DBLookupComboBox1, L("Renk"));
  form->BitBtnKaydet->click();
  EXPECT_EQ(notices().size(), 2);
  EXPECT_EQ(features(L("A1")), (QStringList{L("Renk"), L("Ağırlık")}));

  // The other product's feature is free for this one.
  press(Qt::Key_F8);
  choose(form->DBLookupComboBox1, L("Menşei"));
  press(Qt::Key_F2);
  EXPECT_EQ(features(L("A1")), (QStringList{L("Renk"), L("Ağırlık"), L("Menşei")}));
  EXPECT_EQ(notices().size(), 2);
  EXPECT_TRUE(script.shown().isEmpty());
}

TEST_P(UrunOzellikleri, DeletingAsksFirstAndAnEmptyListAsksNothing) {
  feature(L("A1"), L("Renk"));
  dialogs::Script script;
  {
    auto form = openOn(L("C1"));
    form->BitBtnSil->click();  // nothing to delete
    EXPECT_TRUE(script.shown().isEmpty());
  }
  auto form = openOn(L("A1"));
  script.answer(dialogs::Answer::No).answer(dialogs::Answer::Yes);
  form->BitBtnSil->click();
  EXPECT_EQ(features(L("A1")), QStringList{L("Renk")});
  press(Qt::Key_F10, Qt::ControlModifier);
  EXPECT_TRUE(features(L("A1")).isEmpty());
  ASSERT_EQ(script.shown().size(), 2);
  for (const dialogs::Shown& s : script.shown()) {
    EXPECT_EQ(s.kind, dialogs::Kind::Question);
    EXPECT_EQ(s.caption, L("Özellik Silme"));
    EXPECT_EQ(s.text, L("Aktif Özelliği Silmek İstediğinize Eminmisiniz...?"));
  }

  if (const QByteArray dir = qgetenv("BALMO_SCREENSHOTS"); !dir.isEmpty() && GetParam() == Engine::SQLite) {
    feature(L("A1"), L("Renk"), L("kırmızı, mat"));
    feature(L("A1"), L("Menşei"), L("yerli üretim"));
    form->TableUrunOzellikleri.requery();
    form->BitBtnYeni->click();
    choose(form->DBLookupComboBox1, L("Ağırlık"));
    form->grab().save(QString::fromLocal8Bit(dir) + L("/urun_ozellikleri.png"));
    form->BitBtniptal->click();
  }
}
