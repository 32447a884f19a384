// The calculator "Hesap Makinası" as its openers open it, by name and
// modally: the rate keys chaining a rate over the running base and sum, the
// clear key starting both again, OK handing back what "=" shows and Cancel
// nothing; and the document windows' one call that opens it on the focused
// writable number field and writes the result back, on both engines.
#include <gtest/gtest.h>

#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <functional>

#include "TestDatabase.h"
#include "common/CalculatorPad.h"
#include "data/Fields.h"
#include "data/Hesap_Makinesi_Ac.h"
#include "documents/DocumentsWindows.h"
#include "documents/Hesap_Makinasi.h"
#include "fixtures/WindowKeys.h"
#include "platform/DataControls.h"
#include "platform/DataGrid.h"
#include "platform/Dataset.h"
#include "platform/Dialogs.h"
#include "platform/WindowRegistry.h"

namespace {

void screenshot(QWidget* w, const char* name) {
  if (const QByteArray dir = qgetenv("BALMO_SCREENSHOTS"); !dir.isEmpty())
    w->grab().save(QString::fromLocal8Bit(dir) + L("/") + L(name));
}

// Drives the calculator from the keyboard: a number with a decimal comma is
// typed into the rate edit; "F4", "F6", "F8" and "F10" are pressed wherever
// the focus is; "C" clicks the keypad's clear key; anything else is typed
// into the keypad ("×2", "=").
void drive(TFormHesapMakinasi& calc, const QString& steps) {
  for (const QString& step : steps.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
    if (step.startsWith(QLatin1Char('F'))) {
      press(Qt::Key(Qt::Key_F1 + step.mid(1).toInt() - 1));
    } else if (step == L("C")) {
      QTest::mouseClick(calc.dxCalculator1->button(L("C")), Qt::LeftButton);
    } else if (step.contains(QLatin1Char(',')) || step == L("0")) {
      retype(calc.dxCurrencyEdit1, step);
      QTest::keyClick(calc.dxCurrencyEdit1, Qt::Key_Return);  // on to the keypad
    } else {
      calc.dxCalculator1->setFocus();
      for (const QChar c : step) QTest::keyClick(calc.dxCalculator1, c.toLatin1());
    }
  }
}

// What one opening showed and handed back.
struct Opening {
  bool opened = false;
  QString startShown;  // the display as it opened
  int result = -1;     // the dialog's result
  QVariant choice;     // what windows::exec handed back
};

// Answers the next calculator with drive(steps), then check(calc) before
// it closes (if the steps did not close it, "F8" does).
void answerCalculator(dialogs::Script& script, Opening& seen, const QString& steps,
                      std::function<void(TFormHesapMakinasi&)> check = {}) {
  script.onDialog([&seen, steps, check](QDialog& d) {
    auto* calc = qobject_cast<TFormHesapMakinasi*>(&d);
    EXPECT_NE(calc, nullptr);
    if (!calc) return int(QDialog::Rejected);
    seen.opened = true;
    showActive(calc);
    seen.startShown = calc->Edit1->text();
    drive(*calc, steps);
    if (check) check(*calc);
    if (calc->isVisible()) press(Qt::Key_F8);
    seen.result = calc->result();
    return calc->result();
  });
}

class HesapMakinasi : public ::testing::Test {
 protected:
  void SetUp() override {
    windows::clearRegistry();
    registerDocumentsWindows();
  }
  void TearDown() override { windows::clearRegistry(); }

  // Opens the calculator by name, as the unit list does, answered by steps.
  Opening open(const QVariant& value, const QString& steps, std::function<void(TFormHesapMakinasi&)> check = {},
               const QString& format = {}) {
    Opening seen;
    dialogs::Script script;
    answerCalculator(script, seen, steps, std::move(check));
    WindowRequest r{L("TFormHesapMakinasi")};
    r.showing = Showing::Modal;
    if (value.isValid()) r.extra.insert(L("value"), value);
    if (!format.isEmpty()) r.extra.insert(L("displayFormat"), format);
    EXPECT_EQ(windows::exec(r, &seen.choice), seen.result);
    EXPECT_TRUE(script.unused().isEmpty());
    EXPECT_EQ(FormHesapMakinasi, nullptr);  // freed once closed
    return seen;
  }
};

}  // namespace

// Each rate step from a new calculator: what the keypad and the rate edit
// show after the steps, the base and sum left, and the result of F4.
TEST_F(HesapMakinasi, TheRateKeysChainTheRateOverTheBaseAndTheSum) {
  const struct {
    const char* steps;
    const char* shown;
    const char* rate;
    double base, sum;
  } cases[] = {
      {"", "0", "0,000000", 100, 0},
      {"0,2 F6", "80", "80,000000", 100, 0},
      // The rate left at 80: (1 − 80) × 100.
      {"0,2 F6 F6", "-7900", "-7.900,000000", 100, 0},
      {"0,1 F10", "0", "0,000000", 190, 90},
      // 0,9 × 190 = 171 added to 90.
      {"0,1 F10 0,1 F6", "261", "261,000000", 100, 0},
      // Several F10 steps add up until F6: 90 + 171, then 261 + 361.
      {"0,1 F10 0,1 F10 F6", "622", "622,000000", 100, 0},
      // The clear key between the steps starts from 100 and 0 again.
      {"0,1 F10 C", "0", "0,000000", 100, 0},
      {"0,1 F10 C 0,1 F6", "90", "90,000000", 100, 0},
      // Typing into the keypad changes neither; F10 left the rate at 0:
      // 90 + 190.
      {"0,1 F10 5 F6", "280", "280,000000", 100, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.steps);
    const Opening seen = open({}, L(c.steps) + L(" F4"), [&](TFormHesapMakinasi& calc) {
      // Checked after F4 closed it: what it showed then.
      EXPECT_EQ(calc.Edit1->text(), L(c.shown));
      EXPECT_EQ(calc.dxCurrencyEdit1->text(), L(c.rate));
      EXPECT_DOUBLE_EQ(calc.base(), c.base);
      EXPECT_DOUBLE_EQ(calc.sum(), c.sum);
    });
    EXPECT_EQ(seen.result, QDialog::Accepted);
    EXPECT_DOUBLE_EQ(seen.choice.toDouble(), L(c.shown).toDouble());
  }

  // Esc in the keypad clears it and starts the steps again, as C does.
  open({}, L("0,1 F10"), [](TFormHesapMakinasi& calc) {
    EXPECT_DOUBLE_EQ(calc.sum(), 90);
    calc.dxCalculator1->setFocus();
    press(Qt::Key_Escape);
    EXPECT_TRUE(calc.isVisible());
    EXPECT_DOUBLE_EQ(calc.base(), 100);
    EXPECT_DOUBLE_EQ(calc.sum(), 0);
  });
}

// Opened with a value it shows it, the keypad has the focus, F4 hands back
// what "=" shows (a waiting operation done first) and F8 nothing; a
// division that failed is no result. The buttons do what their keys do.
TEST_F(HesapMakinasi, StartsFromTheValueAndHandsBackTheResult) {
  const Opening ok = open(12.5, L("*2 F4"), [](TFormHesapMakinasi& calc) {
    EXPECT_FALSE(calc.isVisible());
    EXPECT_EQ(calc.Edit1->text(), L("25"));
  });
  EXPECT_EQ(ok.startShown, L("12,5"));
  EXPECT_EQ(ok.result, QDialog::Accepted);
  EXPECT_EQ(ok.choice, QVariant(25.0));

  const Opening cancelled = open(12.5, L("*2= F8"));
  EXPECT_EQ(cancelled.result, QDialog::Rejected);
  EXPECT_FALSE(cancelled.choice.isValid());

  EXPECT_EQ(open(QVariant(), L("F4")).choice, QVariant(0.0));                  // no value: 0
  EXPECT_EQ(open(QVariant(QVariant::Double), L("F4")).choice, QVariant(0.0));  // an empty field's

  const Opening failed = open(7, L("/0= F4"), [](TFormHesapMakinasi& calc) {
    EXPECT_TRUE(calc.isVisible());  // nothing to hand back
    EXPECT_EQ(calc.Edit1->text(), L("Sıfıra bölünemez"));
  });
  EXPECT_EQ(failed.result, QDialog::Rejected);

  const Opening clicked = open(3, L(""), [](TFormHesapMakinasi& calc) {
    EXPECT_EQ(focused(), calc.dxCalculator1);
    EXPECT_EQ(calc.windowTitle(), L("Hesap Makinası"));
    EXPECT_EQ(calc.BitBtn1->text(), L("&Aktar (F4)"));
    EXPECT_EQ(calc.BitBtn2->text(), L("İp&tal (F8)"));
    EXPECT_EQ(calc.BitBtn3->text(), L("Banka Vade Oranı (F6)"));
    EXPECT_EQ(calc.BitBtn4->text(), L("Bileşik Faiz (F10)"));
    screenshot(&calc, "hesap_makinasi.png");
    retype(calc.dxCurrencyEdit1, L("0,5"));
    calc.BitBtn4->click();  // B 150, S 50
    retype(calc.dxCurrencyEdit1, L("0,5"));
    calc.BitBtn3->click();  // B 75, S 125
    EXPECT_EQ(calc.Edit1->text(), L("125"));
    calc.BitBtn1->click();
  });
  EXPECT_EQ(clicked.choice, QVariant(125.0));
}

// The rate edit shows its number in the opener's display format, or in six
// decimals with thousands without one.
TEST_F(HesapMakinasi, TheRateEditTakesTheOpenersDisplayFormat) {
  open({}, L("1234,5"), [](TFormHesapMakinasi& calc) { EXPECT_EQ(calc.dxCurrencyEdit1->text(), L("1.234,500000")); });
  open(
      {}, L("0,25 F6"), [](TFormHesapMakinasi& calc) { EXPECT_EQ(calc.dxCurrencyEdit1->text(), L("75,00")); },
      L("#,##0.00"));
}

// ---------------------------------------------------------------------------
// The documents' F7: one call on the focused control.

namespace {

// A document window's fields: a name, a price, a discount that is read-only,
// an empty VAT rate and a computed total; and a grid of lines with a
// quantity and a read-only amount column.
class Belge : public QWidget {
 public:
  Belge(Dataset* fatura, Dataset* satir) {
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
    toplam = edit(new DBNumberEdit, "Toplam");
    grid = new DataGrid;
    grid->setDataset(satir);
    grid->setColumns({GridColumn{L("Mal_Kodu"), L("Kod"), 80}, GridColumn{L("Miktar"), L("Miktar"), 60},
                      GridColumn{L("Tutar"), L("Tutar"), 80, {}, true}});
    fields->addRow(grid);
  }
  DBEdit *ad, *fiyat, *iskonto, *kdv, *toplam;
  DataGrid* grid;
};

class BelgeF7 : public DatabaseTest {
 protected:
  void SetUp() override {
    DatabaseTest::SetUp();
    if (HasFatalFailure()) return;
    windows::clearRegistry();
    registerDocumentsWindows();
    const Dialect& d = db->dialect();
    db->exec(
        L("CREATE TABLE Fatura (%1, Ad %2, Fiyat %3, Iskonto %3, Kdv %3)")
            .arg(d.identityColumn(L("Kayit_No")), d.columnType(FieldType::String, 20), d.columnType(FieldType::Float)));
    db->exec(L("CREATE TABLE Satir (%1, Mal_Kodu %2, Miktar %3, Tutar %4)")
                 .arg(d.identityColumn(L("Kayit_No")), d.columnType(FieldType::String, 20),
                      d.columnType(FieldType::Integer), d.columnType(FieldType::Float)));
    db->exec(L("INSERT INTO Fatura (Ad, Fiyat, Iskonto, Kdv) VALUES ('Çay', 12.5, 2, NULL)"));
    db->exec(L("INSERT INTO Satir (Mal_Kodu, Miktar, Tutar) VALUES ('A1', 3, 37.5)"));
    fatura.setConnection(db.get());
    fatura.setSql(L("SELECT * FROM Fatura"));
    fatura.addCalculatedField(L("Toplam"), FieldType::Float);
    fatura.onCalcFields = [](Dataset& ds) {
      ds.field(L("Toplam")).setValue(ds.field(L("Fiyat")).asFloat() - ds.field(L("Iskonto")).asFloat());
    };
    fatura.open();
    fatura.field(L("Iskonto")).readOnly = true;
    satir.setConnection(db.get());
    satir.setSql(L("SELECT * FROM Satir"));
    satir.open();
    form = std::make_unique<Belge>(&fatura, &satir);
    form->resize(400, 400);
    showActive(form.get());
  }
  void TearDown() override {
    form.reset();
    if (fatura.editing()) fatura.cancel();
    if (satir.editing()) satir.cancel();
    fatura.close();
    satir.close();
    windows::clearRegistry();
    DatabaseTest::TearDown();
  }

  // The grid's cell of the line's column, current with the focus.
  QWidget* cell(const char* field) {
    showActive(form.get());  // again, after a calculator
    QTableView* view = form->grid->view();
    view->setFocus();
    view->setCurrentIndex(form->grid->model()->index(0, form->grid->columnOf(L(field))));
    return view;
  }
  // F7 on control (focused), the calculator answered by steps.
  Opening f7(QWidget* control, const QString& steps, bool* wrote) {
    Opening seen;
    dialogs::Script script;
    answerCalculator(script, seen, steps);
    showActive(form.get(), control);
    *wrote = calculateIntoField(form.get(), control);
    return seen;
  }

  Dataset fatura, satir;
  std::unique_ptr<Belge> form;
};
BALMO_ON_BOTH_ENGINES(BelgeF7);

}  // namespace

// Only a writable number opens the calculator: not a text, a read-only or
// a computed field, nor a read-only column.
TEST_P(BelgeF7, OnlyAWritableNumberOpensTheCalculator) {
  const struct {
    const char* name;
    std::function<QWidget*()> control;
  } cases[] = {
      {"text", [&] { return form->ad; }},
      {"read-only field", [&] { return form->iskonto; }},
      {"computed field", [&] { return form->toplam; }},
      {"text column", [&] { return cell("Mal_Kodu"); }},
      {"read-only column", [&] { return cell("Tutar"); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    bool wrote = true;
    const Opening seen = f7(c.control(), L("F4"), &wrote);
    EXPECT_FALSE(seen.opened);
    EXPECT_FALSE(wrote);
    EXPECT_EQ(fatura.state(), DatasetState::Browse);
    EXPECT_EQ(satir.state(), DatasetState::Browse);
  }
}

// The calculator starts from the field (0 when it is empty, the text typed
// when there is some) and OK writes its result into the field, putting a
// browsing dataset into editing; Cancel changes nothing.
TEST_P(BelgeF7, TheResultIsWrittenBackIntoTheField) {
  bool wrote = false;
  Opening seen = f7(form->fiyat, L("*2 F8"), &wrote);
  EXPECT_TRUE(seen.opened);
  EXPECT_FALSE(wrote);
  EXPECT_EQ(fatura.state(), DatasetState::Browse);

  seen = f7(form->fiyat, L("*2 F4"), &wrote);
  EXPECT_EQ(seen.startShown, L("12,5"));
  EXPECT_TRUE(wrote);
  EXPECT_EQ(fatura.state(), DatasetState::Edit);
  EXPECT_EQ(fatura.field(L("Fiyat")).asFloat(), 25.0);
  EXPECT_EQ(fatura.field(L("Toplam")).asFloat(), 23.0);

  seen = f7(form->kdv, L("18 F4"), &wrote);
  EXPECT_EQ(seen.startShown, L("0"));
  EXPECT_EQ(fatura.field(L("Kdv")).asFloat(), 18.0);
  fatura.post();
  EXPECT_EQ(db->scalar(L("SELECT Fiyat + Kdv FROM Fatura")).toDouble(), 43.0);

  // Typed and not yet written: the calculator starts from it, and the edit
  // shows the result, which stays when the focus leaves.
  showActive(form.get());
  retype(form->fiyat, L("250"));
  seen = f7(form->fiyat, L("+1 F4"), &wrote);
  EXPECT_EQ(seen.startShown, L("250"));
  EXPECT_EQ(fatura.field(L("Fiyat")).asFloat(), 251.0);
  form->kdv->setFocus();
  EXPECT_EQ(fatura.field(L("Fiyat")).asFloat(), 251.0);
  fatura.cancel();

  // A cell of the lines, and a cell being typed into.
  seen = f7(cell("Miktar"), L("+4 F4"), &wrote);
  EXPECT_EQ(seen.startShown, L("3"));
  EXPECT_EQ(satir.state(), DatasetState::Edit);
  EXPECT_EQ(satir.field(L("Miktar")).asInteger(), 7);
  satir.post();
  cell("Miktar");
  typeIntoFocus(L("9"));
  ASSERT_NE(focused(), form->grid->view());  // the cell's editor
  seen = f7(focused(), L("*2 F4"), &wrote);
  EXPECT_EQ(seen.startShown, L("9"));
  EXPECT_EQ(satir.field(L("Miktar")).asInteger(), 18);
  form->ad->setFocus();
  EXPECT_EQ(satir.field(L("Miktar")).asInteger(), 18);
  satir.post();
  EXPECT_EQ(db->scalar(L("SELECT Miktar FROM Satir")).toInt(), 18);
}
