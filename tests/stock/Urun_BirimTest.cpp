// The units window on a card, on a whole company of each engine, driven
// through its grid and keys: the main unit that "Sil" passes over, a
// currency the company lacks put back when its cell is left, a row saved
// when the grid is left or the window closes, a unit typed twice refused
// and given up, the pickers and calculator opened by name, and the
// documents' calculator on the quantity.
#include <gtest/gtest.h>

#include <QAbstractItemModel>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include "common/CalculatorPad.h"
#include "data/Fields.h"
#include "documents/DocumentsWindows.h"
#include "documents/Hesap_Makinasi.h"
#include "fixtures/StokFixture.h"
#include "fixtures/WindowKeys.h"
#include "platform/DataGrid.h"
#include "platform/WindowRegistry.h"
#include "stock/StockWindows.h"
#include "stock/Urun_Birim.h"

namespace {

class UrunBirim : public StockTest {
 protected:
  UrunBirim() { wholeCompany = true; }

  void SetUp() override {
    StockTest::SetUp();
    if (HasFatalFailure()) return;
    card(L("K1"));  // main unit "Adet"
    unit(L("K1"), L("Adet"), 1);
    unit(L("K1"), L("Koli"), 12);
    unit(L("K1"), L("Paket"), 6);
    ASSERT_TRUE(DataModule2->Stok_Bul(L("K1"), true, L("Mal_Kodu")));
    windows::clearRegistry();
    registerStockWindows();
  }
  void TearDown() override {
    windows::clearRegistry();
    StockTest::TearDown();
  }

  Dataset& units() { return DataModule2->TableUrunBirim; }
  QStringList stored() {
    Dataset d(db.get(), L("SELECT Birim, Miktar, Doviz FROM Birim WHERE Mal_Kodu='K1' ORDER BY Kayit_No"));
    d.open();
    QStringList out;
    for (; !d.eof(); d.next())
      out << L("%1/%2/%3")
                 .arg(d.field(L("Birim")).asString())
                 .arg(d.field(L("Miktar")).asFloat())
                 .arg(d.field(L("Doviz")).asString());
    return out;
  }
  // The grid's cell of a unit and field, made current with the focus.
  void goTo(TFormUrun_Birim& form, const QString& birim, const char* field) {
    ASSERT_TRUE(units().locate(L("Birim"), birim));
    QTableView* view = form.DBGrid1->view();
    view->setFocus();
    const int row = view->currentIndex().row();
    view->setCurrentIndex(form.DBGrid1->model()->index(row, form.DBGrid1->columnOf(L(field))));
    ASSERT_EQ(focused(), view);
  }
  // Text typed into the current cell, key by key as its editor opens.
  static void typeInCell(const QString& text) {
    for (const QChar c : text) typeIntoFocus(QString(c));
  }
  // A stand-in for a window of another subsystem: what it was asked, and
  // the choice it hands back.
  void standIn(const char* windowClass, WindowRequest* asked) {
    windows::registerWindow(L(windowClass), [asked](const WindowRequest& r) -> QWidget* {
      *asked = r;
      return new QDialog;
    });
  }
};
BALMO_ON_BOTH_ENGINES(UrunBirim);

}  // namespace

// "Sil" passes over the card's main unit without a word; another unit goes
// after the question, and only with Yes.
TEST_P(UrunBirim, TheMainUnitIsNotDeletedAndAnotherOnlyWithYes) {
  TFormUrun_Birim form;
  showActive(&form);
  if (const QByteArray dir = qgetenv("BALMO_SCREENSHOTS"); !dir.isEmpty() && GetParam() == Engine::SQLite)
    form.grab().save(QString::fromLocal8Bit(dir) + L("/urun_birim.png"));
  EXPECT_EQ(form.windowTitle(), L("Birim"));
  EXPECT_EQ(form.Label1->text(), L("F5 GENEL ARA"));
  EXPECT_EQ(form.DBGrid1->model()->headerData(form.DBGrid1->columnOf(L("Ana_Birim")), Qt::Horizontal).toString(),
            L("Temel Birim"));
  EXPECT_EQ(form.DBGrid1->model()->index(0, form.DBGrid1->columnOf(L("Ana_Birim"))).data().toString(), L("Adet"));
  const struct {
    const char* birim;
    std::optional<dialogs::Answer> answer;  // none: no question
    const char* left;
  } cases[] = {
      {"Adet", std::nullopt, "Adet/1/;Koli/12/;Paket/6/"},
      {"Koli", dialogs::Answer::No, "Adet/1/;Koli/12/;Paket/6/"},
      {"Koli", dialogs::Answer::Yes, "Adet/1/;Paket/6/"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.birim);
    goTo(form, L(c.birim), "Birim");
    dialogs::Script script;
    if (c.answer) script.answer(*c.answer);
    form.BitBtn1->click();
    EXPECT_EQ(stored().join(L(";")), L(c.left));
    ASSERT_EQ(script.shown().size(), c.answer ? 1 : 0);
    if (c.answer) {
      EXPECT_EQ(script.shown()[0].text, L("Aktif Kaydı Silmek İstediğinize Eminmisiniz...?"));
      EXPECT_EQ(script.shown()[0].caption, L("Kayıt Sil"));
    }
  }
}

// A currency the company has no row for becomes the company's currency as
// soon as its cell is left; one it has stays. The rows are saved when the
// grid is left and when the window closes.
TEST_P(UrunBirim, AnUnknownCurrencyFallsBackWhenItsCellIsLeft) {
  dialogs::Script script;
  {
    TFormUrun_Birim form;
    showActive(&form);
    goTo(form, L("Koli"), "Doviz");
    typeInCell(L("XYZ"));
    press(Qt::Key_Return);  // to the next cell
    EXPECT_EQ(units().state(), DatasetState::Edit);
    EXPECT_EQ(textOf(units(), L("Doviz")), L("TL"));
    EXPECT_TRUE(form.DBGrid1->isAncestorOf(focused()));
    form.BitBtn2->setFocus();  // the grid is left: the row is saved
    EXPECT_EQ(units().state(), DatasetState::Browse);
    EXPECT_EQ(stored().join(L(";")), L("Adet/1/;Koli/12/TL;Paket/6/"));

    goTo(form, L("Paket"), "Doviz");
    typeInCell(L("USD"));
    press(Qt::Key_Tab);
    EXPECT_EQ(textOf(units(), L("Doviz")), L("USD"));
    press(Qt::Key_F2);  // closes with OK, saving the row
    EXPECT_EQ(form.result(), QDialog::Accepted);
  }
  EXPECT_EQ(units().state(), DatasetState::Browse);
  EXPECT_EQ(stored().join(L(";")), L("Adet/1/;Koli/12/TL;Paket/6/USD"));
  EXPECT_TRUE(script.shown().isEmpty());
}

// Down on the last row begins a unit, which takes the card's defaults; a
// second unit of a name the card has is refused and given up.
TEST_P(UrunBirim, ANewUnitIsAppendedAndOneTypedTwiceIsGivenUp) {
  dialogs::Script script;
  TFormUrun_Birim form;
  showActive(&form);
  goTo(form, L("Paket"), "Birim");
  press(Qt::Key_Down);
  ASSERT_EQ(units().state(), DatasetState::Insert);
  EXPECT_EQ(textOf(units(), L("Mal_Kodu")), L("K1"));
  EXPECT_EQ(textOf(units(), L("Etiket")), L("Evet"));
  typeInCell(L("Kutu"));
  press(Qt::Key_Tab);
  typeInCell(L("24"));
  press(Qt::Key_Tab);
  press(Qt::Key_Down);  // saved, and the next new row begun
  EXPECT_EQ(stored().join(L(";")), L("Adet/1/;Koli/12/;Paket/6/;Kutu/24/TL"));
  ASSERT_EQ(units().state(), DatasetState::Insert);
  typeInCell(L("koli"));
  press(Qt::Key_Tab);
  typeInCell(L("10"));
  press(Qt::Key_Tab);
  form.BitBtn3->setFocus();
  EXPECT_EQ(units().state(), DatasetState::Browse);
  EXPECT_EQ(stored().join(L(";")), L("Adet/1/;Koli/12/;Paket/6/;Kutu/24/TL"));
  ASSERT_EQ(script.shown().size(), 1);
  EXPECT_EQ(script.shown()[0].text, L("Lütfen Tanımladığınız Birimin Daha Önce Tanımlanmadığına Emin Olunuz...?"));
  EXPECT_EQ(script.shown()[0].caption, L("Birim Tanımlama"));
}

// A unit of a name the card has, then Up: the one message, the row given
// up, nothing pending, and "İptal" closes at the first press. Pressed while
// such a row is still being typed, "İptal" tells once and closes too.
TEST_P(UrunBirim, ARefusedUnitIsGivenUpOnceAndIptalClosesAtOnce) {
  for (const bool up : {true, false}) {
    SCOPED_TRACE(up ? "Up, then İptal" : "İptal at once");
    dialogs::Script script;
    TFormUrun_Birim form;
    showActive(&form);
    goTo(form, L("Paket"), "Birim");
    press(Qt::Key_Down);
    ASSERT_EQ(units().state(), DatasetState::Insert);
    typeInCell(L("koli"));
    press(Qt::Key_Tab);
    typeInCell(L("10"));
    if (up) {
      press(Qt::Key_Up);
      QApplication::processEvents();
      EXPECT_EQ(units().state(), DatasetState::Browse);
      EXPECT_EQ(script.shown().size(), 1);
    }
    QTest::mouseClick(form.BitBtn3, Qt::LeftButton);
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(form.result(), QDialog::Rejected);
    EXPECT_EQ(units().state(), DatasetState::Browse);
    EXPECT_EQ(stored().join(L(";")), L("Adet/1/;Koli/12/;Paket/6/"));
    ASSERT_EQ(script.shown().size(), 1);
    EXPECT_EQ(script.shown()[0].text, L("Lütfen Tanımladığınız Birimin Daha Önce Tanımlanmadığına Emin Olunuz...?"));
  }
}

// Enter passes over "Temel Birim", which takes no typing: the digits typed
// after the quantity go into the price.
TEST_P(UrunBirim, EnterSkipsTheMainUnitColumn) {
  dialogs::Script script;
  TFormUrun_Birim form;
  showActive(&form);
  goTo(form, L("Koli"), "Miktar");
  press(Qt::Key_Return);
  EXPECT_EQ(form.DBGrid1->view()->currentIndex().column(), form.DBGrid1->columnOf(L("Fiyat")));
  typeInCell(L("75"));
  press(Qt::Key_Return);
  EXPECT_EQ(form.DBGrid1->view()->currentIndex().column(), form.DBGrid1->columnOf(L("Doviz")));
  form.BitBtn3->setFocus();
  EXPECT_EQ(units().state(), DatasetState::Browse);
  EXPECT_EQ(db->scalar(L("SELECT Fiyat FROM Birim WHERE Mal_Kodu='K1' AND Birim='Koli'")).toDouble(), 75);
  EXPECT_TRUE(script.shown().isEmpty());
}

// F5 opens the currency picker in the currency column and the text chooser
// in the label column, F7 the calculator on the quantity; each choice goes
// into the row. Elsewhere F5 does nothing; a window not yet in the program
// says so and changes nothing.
TEST_P(UrunBirim, PickersAndTheCalculatorAreOpenedByName) {
  WindowRequest kur, pesin, hesap;
  standIn("TFormSatis_Kur", &kur);
  standIn("TFormPesin_Ekran", &pesin);
  standIn("TFormHesapMakinasi", &hesap);
  const auto choose = [](QVariant value) {
    return [value](QDialog& d) {
      d.setProperty("choice", value);
      return int(QDialog::Accepted);
    };
  };
  dialogs::Script script;
  script.onDialog(choose(L("USD"))).onDialog(choose(L("Hayır"))).onDialog(choose(48.5));
  TFormUrun_Birim form;
  showActive(&form);

  goTo(form, L("Koli"), "Birim");
  press(Qt::Key_F5);
  EXPECT_EQ(units().state(), DatasetState::Browse);
  goTo(form, L("Koli"), "Doviz");
  press(Qt::Key_F5);
  EXPECT_EQ(kur.showing, Showing::Modal);
  EXPECT_EQ(units().state(), DatasetState::Edit);
  EXPECT_EQ(textOf(units(), L("Doviz")), L("USD"));
  goTo(form, L("Koli"), "Etiket");
  press(Qt::Key_F5);
  EXPECT_EQ(pesin.caption, L("Türü"));
  EXPECT_EQ(pesin.extra.value(L("rows")).toStringList(), (QStringList{L("Evet"), L("Hayır")}));
  EXPECT_EQ(textOf(units(), L("Etiket")), L("Hayır"));
  press(Qt::Key_F7);
  EXPECT_EQ(hesap.extra.value(L("displayFormat")).toString(), L("#.0,000000"));
  EXPECT_EQ(hesap.extra.value(L("value")).toDouble(), 12.0);
  EXPECT_EQ(numberOf(units(), L("Miktar")), 48.5);
  form.BitBtn1->setFocus();
  EXPECT_EQ(db->scalar(L("SELECT Doviz || '/' || Etiket || '/' || CAST(Miktar AS INTEGER) FROM Birim "
                         "WHERE Birim='Koli'"))
                .toString(),
            L("USD/Hayır/48"));
  EXPECT_TRUE(script.unused().isEmpty());

  // Without the calculator the window says it is missing.
  windows::clearRegistry();
  goTo(form, L("Paket"), "Miktar");
  form.BitBtn2->click();
  ASSERT_EQ(script.shown().size(), 4);
  EXPECT_EQ(script.shown()[3].kind, dialogs::Kind::Information);
  EXPECT_EQ(units().state(), DatasetState::Browse);
  EXPECT_EQ(numberOf(units(), L("Miktar")), 6.0);
}

// F7 opens the calculator of the documents itself: it starts from the
// row's quantity with its rate edit in the list's format, and "Aktar" puts
// what "=" shows into the row, which is saved as the grid is left.
TEST_P(UrunBirim, F7OpensTheCalculatorOnTheQuantity) {
  registerDocumentsWindows();
  dialogs::Script script;
  bool opened = false;
  script.onDialog([&](QDialog& d) {
    auto* calc = qobject_cast<TFormHesapMakinasi*>(&d);
    EXPECT_NE(calc, nullptr);
    if (!calc) return int(QDialog::Rejected);
    opened = true;
    showActive(calc);
    EXPECT_EQ(focused(), calc->dxCalculator1);
    EXPECT_EQ(calc->Edit1->text(), L("12"));
    EXPECT_EQ(calc->dxCurrencyEdit1->text(), L(",0000000"));  // the list's "#.0,000000"
    QTest::keyClicks(calc->dxCalculator1, L("*2"));
    press(Qt::Key_F4);
    return calc->result();
  });
  TFormUrun_Birim form;
  showActive(&form);
  goTo(form, L("Koli"), "Miktar");
  press(Qt::Key_F7);
  EXPECT_TRUE(opened);
  EXPECT_EQ(numberOf(units(), L("Miktar")), 24.0);
  showActive(&form);
  form.BitBtn1->setFocus();
  EXPECT_EQ(stored().join(L(";")), L("Adet/1/;Koli/24/;Paket/6/"));
  EXPECT_TRUE(script.unused().isEmpty());
}
