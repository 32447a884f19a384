// The extra-barcodes window on a card, on a whole company of each engine:
// the series of "Düzenle" from the card's main barcode, step and count
// (leading zeros dropped, a count of one, a barcode of another card ending
// the series), the guard of the serial-number register over "Düzenle",
// "Temizle" and "Sil", a row the register uses not typed into, and Down on
// the last row beginning a barcode that is saved when the grid is left.
#include <gtest/gtest.h>

#include <QDialog>
#include <QPushButton>
#include <QTableView>

#include "data/Fields.h"
#include "fixtures/StokFixture.h"
#include "fixtures/WindowKeys.h"
#include "platform/DataControls.h"
#include "platform/DataGrid.h"
#include "platform/WindowRegistry.h"
#include "stock/Barkod.h"
#include "stock/StockWindows.h"

namespace {

class Barkod : public StockTest {
 protected:
  Barkod() { wholeCompany = true; }

  void SetUp() override {
    StockTest::SetUp();
    if (HasFatalFailure()) return;
    card(L("K1"));
    card(L("K2"));
    extra(L("K1"), L("OLD1"));
    extra(L("K1"), L("OLD2"));
    onCard(L("1000"), 10, 3);
    windows::clearRegistry();
    registerStockWindows();
  }
  void TearDown() override {
    windows::clearRegistry();
    StockTest::TearDown();
  }

  void extra(const QString& kod, const QString& barkod, const QString& durum = QStringLiteral("True")) {
    db->exec(L("INSERT INTO Barkod_Stok (Barkod, Stok_Kodu, Durum) VALUES (:b, :k, :d)"),
             {{L("b"), barkod}, {L("k"), kod}, {L("d"), durum}});
  }
  // The card K1 with its main barcode, step and count, current in the
  // shared stock dataset.
  void onCard(const QString& barkod, int artim, int adet) {
    db->exec(L("UPDATE Stok SET Barkod=:b, Barkod_Artim=:a, Mal_Cesiti=:c WHERE Mal_Kodu='K1'"),
             {{L("b"), barkod}, {L("a"), artim}, {L("c"), adet}});
    ASSERT_TRUE(DataModule2->Stok_Bul(L("K1"), true, L("Mal_Kodu")));
  }
  QString barcodesOf(const QString& kod) {
    Dataset d(db.get(), L("SELECT Barkod FROM Barkod_Stok WHERE Stok_Kodu=:k ORDER BY Barkod"));
    d.setParam(L("k"), kod);
    d.open();
    QStringList out;
    for (; !d.eof(); d.next()) out << d.field(L("Barkod")).asString();
    return out.join(L(";"));
  }
  static QString texts(const dialogs::Script& s) {
    QStringList out;
    for (const dialogs::Shown& x : s.shown()) out << x.caption + L(": ") + x.text;
    return out.join(L("\n"));
  }
  Dataset& rows() { return DataModule2->TableBarkod; }
};
BALMO_ON_BOTH_ENGINES(Barkod);

}  // namespace

// "Düzenle" leaves the card the main barcode and count - 1 more, each one
// step above the last, written as plain numbers.
TEST_P(Barkod, TheSeriesStartsAtTheMainBarcodeInSteps) {
  const struct {
    const char* barkod;
    int artim, adet;
    const char* series;
  } cases[] = {
      {"1000", 10, 3, "1000;1010;1020"},
      {"0001000", 10, 3, "0001000;1010;1020"},  // the main barcode keeps its zeros, the rest lose them
      {"8690000000010", 1, 2, "8690000000010;8690000000011"},
      {"1000", 10, 1, "1000"},
      {"1000", 10, 0, "1000"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.barkod + std::to_string(c.adet));
    onCard(L(c.barkod), c.artim, c.adet);
    dialogs::Script script;
    TFormBarkod form;
    showActive(&form);
    EXPECT_EQ(form.DBEdit1->text(), L(c.barkod));
    form.BitBtnDuzenle->click();
    EXPECT_EQ(barcodesOf(L("K1")), L(c.series));
    EXPECT_EQ(rows().recordCount(), L(c.series).count(L(";")) + 1);
    EXPECT_EQ(db->scalar(L("SELECT COUNT(*) FROM Barkod_Stok WHERE Stok_Kodu='K1' AND Durum='True'")).toInt(),
              rows().recordCount());
    EXPECT_EQ(texts(script), QString());
  }
}

// The step and count typed into the window's edits are those of the card's
// record, and the series follows them at once: "Düzenle" saves them with
// the series it writes.
TEST_P(Barkod, TheCardsFieldsAreEditedInPlace) {
  dialogs::Script script;
  TFormBarkod form;
  showActive(&form);
  if (const QByteArray dir = qgetenv("BALMO_SCREENSHOTS"); !dir.isEmpty() && GetParam() == Engine::SQLite)
    form.grab().save(QString::fromLocal8Bit(dir) + L("/barkod.png"));
  EXPECT_EQ(form.windowTitle(), L("Barkod Girişi"));
  EXPECT_EQ(form.DBEdit4->text(), L("K1 adı"));
  for (auto [edit, text] : {std::pair{form.DBEdit2, "5"}, std::pair{form.DBEdit3, "4"}}) {
    edit->setFocus();
    edit->selectAll();
    typeIntoFocus(L(text));
  }
  form.BitBtnDuzenle->click();
  EXPECT_EQ(DataModule2->TableStok.state(), DatasetState::Browse);
  EXPECT_EQ(numberOf(DataModule2->TableStok, L("Barkod_Artim")), 5);
  EXPECT_EQ(db->scalar(L("SELECT Barkod_Artim FROM Stok WHERE Mal_Kodu='K1'")).toInt(), 5);
  EXPECT_EQ(db->scalar(L("SELECT Mal_Cesiti FROM Stok WHERE Mal_Kodu='K1'")).toInt(), 4);
  EXPECT_EQ(barcodesOf(L("K1")), L("1000;1005;1010;1015"));
  EXPECT_EQ(texts(script), QString());
}

// A barcode another card holds ends the series where it would come, with
// the rule's warning and the window's; "Temizle" alone leaves the main
// barcode, refused in the same way when another card holds it.
TEST_P(Barkod, ABarcodeOfAnotherCardStopsTheSeries) {
  extra(L("K2"), L("1020"));
  onCard(L("1000"), 10, 5);
  dialogs::Script script;
  TFormBarkod form;
  showActive(&form);
  form.BitBtnDuzenle->click();
  EXPECT_EQ(barcodesOf(L("K1")), L("1000;1010"));
  EXPECT_EQ(texts(script), L("Barkod: Belirtilen Barkod Daha Önce Farklı Bir Mal İçin Kullanılmıştır...!\n"
                             "Kullanılan Barkod: Belirtilen Barkod Başka Bir Ürün İçin Kullanılmış Lütfen "
                             "Değiştiriniz...!"));
  EXPECT_EQ(rows().state(), DatasetState::Browse);
  EXPECT_EQ(barcodesOf(L("K2")), L("1020"));

  dialogs::Script again;
  extra(L("K2"), L("2000"));
  onCard(L("2000"), 10, 3);
  TFormBarkod second;
  showActive(&second);
  second.BitBtnTemizle->click();
  EXPECT_EQ(barcodesOf(L("K1")), QString());
  EXPECT_EQ(again.shown().size(), 2);
  EXPECT_EQ(again.shown().last().caption, L("Kullanılan Barkod"));
}

// While the serial-number register holds a used row of the card, none of
// the three buttons changes anything; a free register row does not stop
// them.
TEST_P(Barkod, TheSerialRegisterGuardsTheBarcodes) {
  db->exec(L("INSERT INTO Barkod (Barkod, Stok_Kodu, Durum) VALUES ('S1', 'K1', 'True')"));
  db->exec(L("INSERT INTO Barkod (Barkod, Stok_Kodu, Durum) VALUES ('S2', 'K2', 'False')"));
  {
    dialogs::Script script;
    script.answer(dialogs::Answer::Yes);
    TFormBarkod form;
    showActive(&form);
    form.BitBtnSil->click();
    EXPECT_EQ(barcodesOf(L("K1")), L("OLD2"));
    EXPECT_EQ(texts(script), L("Kayıt Sil: Aktif Kaydı Silmek İstediğinize Eminmisiniz...?"));
  }
  db->exec(L("INSERT INTO Barkod (Barkod, Stok_Kodu, Durum) VALUES ('S3', 'K1', 'False')"));
  TFormBarkod form;
  showActive(&form);
  for (QPushButton* b : {form.BitBtnDuzenle, form.BitBtnTemizle, form.BitBtnSil}) {
    SCOPED_TRACE(b->objectName().toStdString());
    dialogs::Script script;
    b->click();
    EXPECT_EQ(texts(script), L("Barkod: Bu Stoğun Barkod İşlem Yapılmıştır...!"));
    EXPECT_EQ(barcodesOf(L("K1")), L("OLD2"));
  }
}

// A row the register uses is not typed into; a free one is, and Down on
// the last row begins a barcode of the card, saved when the grid is left.
TEST_P(Barkod, ARowInUseIsNotTypedIntoAndDownAppends) {
  extra(L("K1"), L("USED"), L("False"));
  ASSERT_TRUE(DataModule2->Stok_Bul(L("K1"), true, L("Mal_Kodu")));
  dialogs::Script script;
  TFormBarkod form;
  showActive(&form);
  QTableView* view = form.DBGrid1->view();
  const auto goTo = [&](const QString& barkod) {
    ASSERT_TRUE(rows().locate(L("Barkod"), barkod));
    view->setFocus();
    view->setCurrentIndex(
        form.DBGrid1->model()->index(view->currentIndex().row(), form.DBGrid1->columnOf(L("Barkod"))));
  };
  goTo(L("USED"));
  typeIntoFocus(L("9"));
  EXPECT_EQ(texts(script), L("Sıra No: Değişiklik Yapmak İstediğiniz Kayıta Dikkat Ediniz...!"));
  EXPECT_EQ(script.shown()[0].kind, dialogs::Kind::Information);
  EXPECT_EQ(rows().state(), DatasetState::Browse);
  EXPECT_EQ(focused(), view);

  goTo(L("OLD2"));
  typeIntoFocus(L("X"));
  typeIntoFocus(L("Y"));
  press(Qt::Key_Return);  // to the next row, saving this one
  EXPECT_EQ(rows().state(), DatasetState::Browse);
  EXPECT_EQ(barcodesOf(L("K1")), L("OLD1;USED;XY"));
  rows().last();  // the rows come in the database's order
  goTo(textOf(rows(), L("Barkod")));
  press(Qt::Key_Down);
  ASSERT_EQ(rows().state(), DatasetState::Insert);
  EXPECT_EQ(textOf(rows(), L("Stok_Kodu")), L("K1"));
  press(Qt::Key_Down);  // an empty new row stays the one being added
  EXPECT_EQ(rows().state(), DatasetState::Insert);
  for (const char* c : {"7", "7", "1"}) typeIntoFocus(L(c));
  press(Qt::Key_Return);
  form.DBEdit3->setFocus();
  EXPECT_EQ(rows().state(), DatasetState::Browse);
  EXPECT_EQ(barcodesOf(L("K1")), L("771;OLD1;USED;XY"));
  EXPECT_EQ(script.shown().size(), 1);

  script.answer(dialogs::Answer::Yes);
  goTo(L("771"));
  form.BitBtnSil->click();
  EXPECT_EQ(barcodesOf(L("K1")), L("OLD1;USED;XY"));
  EXPECT_TRUE(script.unused().isEmpty());
}
