// The calculator: its keypad computing into the edit, the window that shrinks
// to its strip while another window is active, its keys and its close
// button; and Ctrl+L in an entry window opening it on the focused number
// field, reusing the open calculator with the next field's value.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QFormLayout>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTableView>
#include <QToolButton>

#include "common/CommonWindows.h"
#include "common/ParaDonustur.h"
#include "data/DataModule1.h"
#include "data/Fields.h"
#include "data/Hesap_Makinesi_Ac.h"
#include "fixtures/WindowKeys.h"
#include "platform/DataControls.h"
#include "platform/DataGrid.h"
#include "platform/Dataset.h"
#include "platform/Dialogs.h"
#include "platform/EntryForm.h"
#include "platform/WindowRegistry.h"

namespace {

// Writes a picture of the window when BALMO_SCREENSHOTS names a folder.
void screenshot(QWidget* w, const char* name) {
  if (const QByteArray dir = qgetenv("BALMO_SCREENSHOTS"); !dir.isEmpty())
    w->grab().save(QString::fromLocal8Bit(dir) + QLatin1Char('/') + L(name));
}

// Makes the window the active one, as a click on it does.
void activate(QWidget* w) {
  w->show();
  w->activateWindow();
  QApplication::setActiveWindow(w);
  ASSERT_TRUE(QTest::qWaitForWindowActive(w));
}

class ParaDonustur : public ::testing::Test {
 protected:
  void SetUp() override {
    windows::clearRegistry();
    registerCommonWindows();
  }
  void TearDown() override {
    delete FormParaDonustur;
    windows::clearRegistry();
  }

  // The calculator as the "Hesap Makinesi" command opens it: by name, without a value.
  static TFormParaDonustur* openByName() {
    WindowRequest r{L("TFormParaDonustur")};
    r.showing = Showing::Separate;
    windows::open(r);
    return FormParaDonustur;
  }
  // Presses keys by caption; a number is pressed digit by digit.
  static void keys(const QString& sequence) {
    for (const QString& key : sequence.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
      if (key.at(0).isDigit() && key.size() > 1)
        for (const QChar c : key) FormParaDonustur->dxCalculator1->press(QString(c));
      else
        FormParaDonustur->dxCalculator1->press(key);
    }
  }
  static QString shown() { return FormParaDonustur->dxCurrencyEdit1->text(); }
};

TEST_F(ParaDonustur, TheKeypadComputesIntoTheEdit) {
  ASSERT_NE(openByName(), nullptr);
  EXPECT_EQ(shown(), L("0"));
  const struct {
    const char* keys;
    const char* result;
  } cases[] = {
      {"12 , 5 × 3 =", "37,5"}, {"7 + 8 - 5 =", "10"},  // each operation on the result so far
      {"2 + 3 × 4 =", "20"},                            // from left to right, as on a pocket calculator
      {"1 ÷ 4 =", "0,25"},      {"0 , 1 + 0 , 2 =", "0,3"},
      {"9 ± + 4 =", "-5"},      {"5 + × 2 =", "10"},  // a second operation key replaces the first
      {"2 + 3 = 7", "7"},                             // a digit after a result starts a new number
      {"2 + 3 = × 4 =", "20"},                        // an operation after a result goes on with it
      {"0 0 7", "7"},           {"5 ÷ 0 =", "Sıfıra bölünemez"},
      {"5 ÷ 0 = + 1", "1"},  // a number after the failure starts again
      {"4 + 4 C", "0"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.keys);
    keys(L("C"));
    keys(L(c.keys));
    EXPECT_EQ(shown(), L(c.result));
  }

  // A number typed into the edit is the one being entered.
  keys(L("C"));
  FormParaDonustur->dxCurrencyEdit1->setFocus();
  QTest::keyClick(FormParaDonustur->dxCurrencyEdit1, Qt::Key_A, Qt::ControlModifier);
  QTest::keyClicks(FormParaDonustur->dxCurrencyEdit1, L("100a"));  // a letter is refused
  EXPECT_EQ(shown(), L("100"));
  keys(L("+ 5 ="));
  EXPECT_EQ(shown(), L("105"));

  // The keys clicked, and the keyboard while the keypad has the focus.
  activate(FormParaDonustur);
  for (const char* key : {"C", "6", "×", "7", "="})
    QTest::mouseClick(FormParaDonustur->dxCalculator1->button(L(key)), Qt::LeftButton);
  EXPECT_EQ(shown(), L("42"));
  EXPECT_EQ(focused(), FormParaDonustur->dxCalculator1);
  QTest::keyClicks(FormParaDonustur->dxCalculator1, L("1,5*4"));
  press(Qt::Key_Return);
  EXPECT_EQ(shown(), L("6"));
  press(Qt::Key_Escape);
  EXPECT_EQ(shown(), L("0"));
}

// Active it shows its keypad, inactive only its strip; Enter outside the
// keypad moves on as Tab does, Up and Down move between its controls.
TEST_F(ParaDonustur, ShrinksToItsStripWhileAnotherWindowIsActive) {
  TFormParaDonustur* calc = openByName();
  ASSERT_NE(calc, nullptr);
  EXPECT_TRUE(calc->windowFlags() & Qt::WindowStaysOnTopHint);
  EXPECT_EQ(calc->windowTitle(), L("Hesap Makinesi"));
  QWidget other;
  other.resize(300, 200);
  for (int round = 0; round < 2; ++round) {
    activate(calc);
    EXPECT_EQ(calc->size(), QSize(247, 187));
    EXPECT_TRUE(calc->dxCalculator1->isVisible());
    if (round == 0) screenshot(calc, "hesap_makinesi.png");
    activate(&other);
    EXPECT_EQ(calc->size(), QSize(247, 25));
    if (round == 0) screenshot(calc, "hesap_makinesi_pasif.png");
  }
  activate(calc);

  calc->dxCurrencyEdit1->setFocus();
  QTest::keyClicks(calc->dxCurrencyEdit1, L("2"));
  press(Qt::Key_Return);
  EXPECT_EQ(focused(), calc->dxCalculator1);
  QTest::keyClicks(calc->dxCalculator1, L("+3"));
  press(Qt::Key_Return);  // in the keypad: "="
  EXPECT_EQ(focused(), calc->dxCalculator1);
  EXPECT_EQ(shown(), L("5"));
  press(Qt::Key_Up);
  EXPECT_EQ(focused(), calc->dxCurrencyEdit1);
  press(Qt::Key_Down);
  EXPECT_EQ(focused(), calc->dxCalculator1);
}

// The close button frees the window; the command opens a new one, once.
TEST_F(ParaDonustur, TheCloseButtonFreesItAndTheCommandOpensItOnce) {
  QPointer<TFormParaDonustur> first = openByName();
  ASSERT_TRUE(first);
  EXPECT_EQ(openByName(), first.data());
  int calculators = 0;
  for (QWidget* w : QApplication::topLevelWidgets()) calculators += qobject_cast<TFormParaDonustur*>(w) != nullptr;
  EXPECT_EQ(calculators, 1);
  QTest::mouseClick(first->SpeedButton1, Qt::LeftButton);
  EXPECT_EQ(FormParaDonustur, nullptr);
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(first.isNull());
  EXPECT_EQ(windows::findOpen(L("TFormParaDonustur")), nullptr);
  TFormParaDonustur* second = openByName();
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(shown(), L("0"));
}

// An entry window with a price, a discount of 0, an empty VAT rate, a name
// and a grid of lines with their quantities.
class SatisForm : public EntryForm {
 public:
  SatisForm(Dataset* fatura, Dataset* satir) {
    setMainDataset(fatura);
    auto* fields = new QFormLayout(this);
    const auto edit = [&](DBEdit* e, const char* field) {
      e->bind(fatura, L(field));
      fields->addRow(L(field), e);
      return e;
    };
    ad = edit(new DBEdit, "Ad");
    fiyat = edit(new DBNumberEdit, "Fiyat");
    iskonto = edit(new DBNumberEdit, "Iskonto");
    kdv = edit(new DBNumberEdit, "Kdv");
    grid = new DataGrid;
    grid->setDataset(satir);
    fields->addRow(grid);
    fields->addRow(closeButton());
  }
  DBEdit *ad, *fiyat, *iskonto, *kdv;
  DataGrid* grid;
};

class CalculatorKey : public ParaDonustur {
 protected:
  void SetUp() override {
    ParaDonustur::SetUp();
    db.open();
    const Dialect& d = db.dialect();
    // Hand-made tables: what matters is the fields' types and values.
    db.exec(
        L("CREATE TABLE Fatura (%1, Ad %2, Fiyat %3, Iskonto %3, Kdv %3)")
            .arg(d.identityColumn(L("Kayit_No")), d.columnType(FieldType::String, 20), d.columnType(FieldType::Float)));
    db.exec(L("CREATE TABLE Satir (%1, Mal_Kodu %2, Miktar %3)")
                .arg(d.identityColumn(L("Kayit_No")), d.columnType(FieldType::String, 20),
                     d.columnType(FieldType::Integer)));
    db.exec(L("INSERT INTO Fatura (Ad, Fiyat, Iskonto, Kdv) VALUES ('Çay', 12.5, 0, NULL)"));
    db.exec(L("INSERT INTO Satir (Mal_Kodu, Miktar) VALUES ('A1', 3)"));
    fatura.setSql(L("SELECT * FROM Fatura"));
    fatura.open();
    satir.setSql(L("SELECT * FROM Satir"));
    satir.open();
    form = std::make_unique<SatisForm>(&fatura, &satir);
    form->resize(400, 400);
  }
  void TearDown() override {
    form.reset();
    ParaDonustur::TearDown();
  }

  // Ctrl+L in a control of the window, which is active with the focus there.
  void ctrlL(QWidget* control) {
    activate(form.get());
    control->setFocus();
    QTest::keyClick(control, Qt::Key_L, Qt::ControlModifier);
  }

  Connection db{L("sqlite::memory:")};
  Dataset fatura{&db}, satir{&db};
  std::unique_ptr<SatisForm> form;
};

TEST_F(CalculatorKey, CtrlLOpensTheCalculatorOnTheNumberAndReusesIt) {
  dialogs::Script script;
  ctrlL(form->ad);  // a text field
  EXPECT_EQ(FormParaDonustur, nullptr);

  ctrlL(form->fiyat);
  QPointer<TFormParaDonustur> calc = FormParaDonustur;
  ASSERT_TRUE(calc);
  EXPECT_TRUE(calc->isVisible());
  EXPECT_TRUE(QTest::qWaitForWindowActive(calc));
  EXPECT_EQ(shown(), L("12,5"));

  // The open calculator comes back with the next field's value; an
  // operation waiting for its second number keeps waiting.
  keys(L("×"));
  const auto cellOf = [&](const char* field) {
    form->grid->view()->setCurrentIndex(form->grid->model()->index(0, form->grid->columnOf(L(field))));
    return form->grid->view();
  };
  ctrlL(cellOf("Miktar"));
  EXPECT_EQ(FormParaDonustur, calc.data());
  EXPECT_TRUE(QTest::qWaitForWindowActive(calc));
  EXPECT_EQ(shown(), L("3"));
  keys(L("="));
  EXPECT_EQ(shown(), L("37,5"));

  const struct {
    const char* name;
    QWidget* control;
    const char* shown;
  } cases[] = {
      {"text", form->ad, "37,5"},  // nothing happens
      {"text in the grid", cellOf("Mal_Kodu"), "37,5"},
      {"0", form->iskonto, "0"},
      {"NULL", form->kdv, "0"},
      {"price again", form->fiyat, "12,5"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ctrlL(c.control);
    EXPECT_EQ(FormParaDonustur, calc.data());
    EXPECT_EQ(shown(), L(c.shown));
  }

  // What is typed and not yet written counts; the field itself never
  // takes a value from the calculator.
  activate(form.get());
  form->fiyat->setFocus();
  QTest::keyClick(form->fiyat, Qt::Key_A, Qt::ControlModifier);
  QTest::keyClicks(form->fiyat, L("250"));
  QTest::keyClick(form->fiyat, Qt::Key_L, Qt::ControlModifier);
  EXPECT_EQ(shown(), L("250"));
  keys(L("+ 1 ="));
  EXPECT_EQ(form->fiyat->text(), L("250"));
  fatura.cancel();
  EXPECT_EQ(fatura.field(L("Fiyat")).asFloat(), 12.5);
  EXPECT_TRUE(script.shown().isEmpty());

  // The system's routines follow the same rule.
  EXPECT_TRUE(TDataModule1::Sayisal_Alan_Kont(form->fiyat));
  EXPECT_FALSE(TDataModule1::Sayisal_Alan_Kont(form->ad));
  Hesap_Makinesi_Ac(form.get(), form->iskonto);
  EXPECT_EQ(shown(), L("0"));
}

// A window that has a calculator of its own keeps it.
TEST_F(CalculatorKey, AWindowsOwnCalculatorComesFirst) {
  QStringList asked;
  form->actions().calculator = [&](QWidget*, Field& f) { asked << f.fieldName(); };
  ctrlL(form->fiyat);
  EXPECT_EQ(asked, QStringList{L("Fiyat")});
  EXPECT_EQ(FormParaDonustur, nullptr);
}

}  // namespace
