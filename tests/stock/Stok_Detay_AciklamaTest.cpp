// The detail texts of a stock card on a whole company of each engine: one
// caption row for every card, texts entered only after "Değiştir" (a card
// without a row gets one with its code), and the customer's number and name
// taken from the customer search.
#include <gtest/gtest.h>

#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QVariantMap>

#include "common/CommonWindows.h"
#include "data/Fields.h"
#include "fixtures/StokFixture.h"
#include "fixtures/WindowKeys.h"
#include "platform/DataControls.h"
#include "platform/WindowRegistry.h"
#include "stock/StockWindows.h"
#include "stock/Stok_Detay_Aciklama.h"

namespace {

class StokDetayAciklama : public StockTest {
 protected:
  StokDetayAciklama() { wholeCompany = true; }

  void SetUp() override {
    StockTest::SetUp();
    if (HasFatalFailure()) return;
    for (const char* kod : {"A1", "B1"}) card(L(kod));
    QStringList columns, marks;
    SqlParams values;
    for (int i = 1; i <= 25; ++i) {
      columns << L("Aciklama%1").arg(i);
      marks << L(":c%1").arg(i);
      values.push_back({L("c%1").arg(i), L("Başlık %1").arg(i)});
    }
    db->exec(L("INSERT INTO Stok_Detay_Caption (%1) VALUES (%2)").arg(columns.join(L(",")), marks.join(L(","))),
             values);
    db->exec(L("INSERT INTO Stok_Detay (Mal_Kodu, Aciklama1, Aciklama25) VALUES ('A1', 'Birinci', 'Son')"));
    windows::clearRegistry();
    registerCommonWindows();
    registerStockWindows();
    // The customer search is another subsystem's: a stand-in whose choice
    // the script sets.
    windows::registerWindow(L("TFormMusAra"), [](const WindowRequest& r) -> QWidget* {
      auto* d = new QDialog(r.owner);
      d->setObjectName(L("FormMusAra"));
      d->setWindowTitle(r.caption);
      return d;
    });
  }
  void TearDown() override {
    windows::clearRegistry();
    StockTest::TearDown();
  }

  std::unique_ptr<TFormStok_Detay_Aciklama> openOn(const QString& kod) {
    EXPECT_TRUE(DataModule2->Stok_Bul(kod, true, L("Mal_Kodu")));
    auto form = std::make_unique<TFormStok_Detay_Aciklama>();
    showActive(form.get());
    return form;
  }
  static QStringList captions(const TFormStok_Detay_Aciklama& f) {
    QStringList out;
    for (const QLabel* l : f.Labels) out << l->text();
    return out;
  }
  QVariant stored(const QString& kod, int text) {
    return db->scalar(L("SELECT Aciklama%1 FROM Stok_Detay WHERE Mal_Kodu=:k").arg(text), {{L("k"), kod}});
  }
  // Değiştir, Kaydet, İptal, Kapat.
  static QString states(const TFormStok_Detay_Aciklama& f) {
    QString out;
    for (const QPushButton* b : {f.BitBtnDegis, f.BitBtnKaydet, f.BitBtniptal, f.BitBtnKapat})
      out += b->isEnabled() ? L("1") : L("0");
    return out;
  }
  Dataset& details() { return DataModule2->ADOQueryStok_Detay; }
};
BALMO_ON_BOTH_ENGINES(StokDetayAciklama);

}  // namespace

TEST_P(StokDetayAciklama, EveryCardShowsTheCaptionsOfTheOneCaptionRow) {
  QStringList expected;
  for (int i = 1; i <= 25; ++i) expected << L("Başlık %1").arg(i);
  expected[12] = L("Cari Kart No");
  expected[13] = L("Cari Kart İsmi");
  dialogs::Script script;
  for (const char* kod : {"A1", "B1"}) {
    SCOPED_TRACE(kod);
    auto form = openOn(L(kod));
    EXPECT_EQ(form->windowTitle(), L("Stok Detay Açıklaması"));
    EXPECT_EQ(captions(*form), expected);
  }
  // A changed caption row changes the captions of every card.
  db->exec(L("UPDATE Stok_Detay_Caption SET Aciklama2='Renk Kodu', Aciklama13='görünmez'"));
  expected[1] = L("Renk Kodu");
  for (const char* kod : {"B1", "A1"}) {
    SCOPED_TRACE(kod);
    auto form = openOn(L(kod));
    EXPECT_EQ(captions(*form), expected);
    EXPECT_EQ(form->DBEdits[0]->text(), kod == std::string("A1") ? L("Birinci") : QString());
    EXPECT_EQ(form->DBEdits[24]->text(), kod == std::string("A1") ? L("Son") : QString());
  }
  EXPECT_TRUE(script.shown().isEmpty());
}

TEST_P(StokDetayAciklama, TextsAreEnteredAfterDegistirAndACardWithoutARowGetsOne) {
  dialogs::Script script;
  auto form = openOn(L("B1"));
  EXPECT_EQ(states(*form), L("1001"));
  // Browsing, nothing takes input; the customer's number never does.
  EXPECT_TRUE(form->DBEdits[0]->isReadOnly());
  form->BitBtnDegis->click();
  EXPECT_EQ(details().state(), DatasetState::Insert);
  EXPECT_EQ(focused(), form->DBEdits[0]);
  EXPECT_EQ(states(*form), L("0111"));
  EXPECT_FALSE(form->DBEdits[0]->isReadOnly());
  EXPECT_TRUE(form->DBEdits[12]->isReadOnly());
  EXPECT_FALSE(form->DBEdits[13]->isReadOnly());
  typeIntoFocus(L("Şeker oranı düşük"));
  form->DBEdits[19]->setFocus();
  typeIntoFocus(L("ithal"));
  form->BitBtnKaydet->click();
  EXPECT_EQ(details().state(), DatasetState::Browse);
  EXPECT_EQ(states(*form), L("1001"));
  EXPECT_EQ(stored(L("B1"), 1).toString(), L("Şeker oranı düşük"));
  EXPECT_EQ(stored(L("B1"), 20).toString(), L("ithal"));
  EXPECT_EQ(db->scalar(L("SELECT COUNT(*) FROM Stok_Detay")).toInt(), 2);

  // A card with its row: edited in place; İptal gives the change up.
  form.reset();
  form = openOn(L("A1"));
  form->BitBtnDegis->click();
  EXPECT_EQ(details().state(), DatasetState::Edit);
  form->DBEdits[0]->selectAll();
  typeIntoFocus(L("Değişti"));
  form->BitBtniptal->click();
  EXPECT_EQ(states(*form), L("1001"));
  EXPECT_EQ(form->DBEdits[0]->text(), L("Birinci"));
  EXPECT_EQ(stored(L("A1"), 1).toString(), L("Birinci"));

  // Kapat leaves a pending edit as it is.
  form->BitBtnDegis->click();
  form->DBEdits[1]->setFocus();
  typeIntoFocus(L("açık"));
  form->BitBtnKapat->click();
  EXPECT_EQ(form->result(), QDialog::Accepted);
  EXPECT_EQ(details().state(), DatasetState::Edit);
  EXPECT_TRUE(stored(L("A1"), 2).toString().isEmpty());
  details().cancel();
  EXPECT_TRUE(script.shown().isEmpty());
}

TEST_P(StokDetayAciklama, TheCustomerSearchFillsTextsThirteenAndFourteen) {
  dialogs::Script script;
  auto form = openOn(L("A1"));
  const auto chosen = [](const char* no, const char* ad) {
    return [no, ad](QDialog& d) {
      d.setProperty("choice", QVariantMap{{L("Musteri_No"), L(no)}, {L("Ad"), L(ad)}, {L("Soyad"), L("x")}});
      return int(QDialog::Accepted);
    };
  };
  // Cancelled: nothing changes, the row is not put into editing.
  script.onDialog([](QDialog&) { return int(QDialog::Rejected); });
  form->SpeedButton1->click();
  EXPECT_EQ(details().state(), DatasetState::Browse);

  // Browsing: the search puts the row into editing as "Değiştir" does.
  script.onDialog(chosen("120.01", "ÇAĞLAR GIDA"));
  form->SpeedButton1->click();
  EXPECT_EQ(details().state(), DatasetState::Edit);
  EXPECT_EQ(states(*form), L("0111"));
  EXPECT_EQ(form->DBEdits[12]->text(), L("120.01"));
  EXPECT_EQ(form->DBEdits[13]->text(), L("ÇAĞLAR GIDA"));
  // Already editing: what was typed stays beside the new customer.
  form->DBEdits[2]->setFocus();
  typeIntoFocus(L("not"));
  script.onDialog(chosen("120.02", "IŞIK TEKSTİL"));
  form->SpeedButton1->click();
  form->BitBtnKaydet->click();
  EXPECT_EQ(stored(L("A1"), 13).toString(), L("120.02"));
  EXPECT_EQ(stored(L("A1"), 14).toString(), L("IŞIK TEKSTİL"));
  EXPECT_EQ(stored(L("A1"), 3).toString(), L("not"));
  EXPECT_EQ(stored(L("A1"), 1).toString(), L("Birinci"));

  // A card without a row gets one from the search too.
  form.reset();
  form = openOn(L("B1"));
  script.onDialog(chosen("320.05", "DEMİR A.Ş."));
  form->SpeedButton1->click();
  EXPECT_EQ(details().state(), DatasetState::Insert);
  form->BitBtnKaydet->click();
  EXPECT_EQ(stored(L("B1"), 13).toString(), L("320.05"));
  EXPECT_EQ(stored(L("B1"), 14).toString(), L("DEMİR A.Ş."));

  QStringList searches;
  for (const dialogs::Shown& s : script.shown()) {
    EXPECT_EQ(s.kind, dialogs::Kind::Dialog);
    searches << s.caption;
  }
  EXPECT_EQ(searches,
            QStringList({L("Cari Kart Arama"), L("Cari Kart Arama"), L("Cari Kart Arama"), L("Cari Kart Arama")}));
  EXPECT_TRUE(script.unanswered().isEmpty());

  if (const QByteArray dir = qgetenv("BALMO_SCREENSHOTS"); !dir.isEmpty() && GetParam() == Engine::SQLite)
    form->grab().save(QString::fromLocal8Bit(dir) + L("/stok_detay_aciklama.png"));
}
