#include "platform/EntryForm.h"

#include <gtest/gtest.h>

#include "QtPrinters.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QVBoxLayout>
#include <functional>

#include "platform/DataControls.h"
#include "platform/Dataset.h"
#include "platform/Dialogs.h"
#include "platform/Frame.h"


namespace {

// A stock card window as the system's windows are written: it names its
// datasets, binds its controls and places the standard buttons.
class StokForm : public EntryForm {
 public:
  StokForm(Dataset* stok, Dataset* satir) {
    setMainDataset(stok);
    setLineDataset(satir);
    auto* fields = new QFormLayout;
    auto add = [&](const char* label, auto* control, const char* field) {
      control->bind(stok, QString::fromLatin1(field));
      fields->addRow(QString::fromUtf8(label), control);
      return control;
    };
    kod = add("Stok Kodu", new DBEdit, "Kod");
    ad = add("Stok Adı", new DBEdit, "Ad");
    fiyat = add("Fiyat", new DBNumberEdit, "Fiyat");
    birim = new DBComboBox;
    birim->addItems({QStringLiteral("Adet"), QStringLiteral("Kg"), QStringLiteral("Lt")});
    add("Birim", birim, "Birim");
    aciklama = add("Açıklama", new DBMemo, "Aciklama");
    grid = new QTableWidget(2, 3);
    fields->addRow(grid);
    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {newButton(), saveButton(), changeButton(), deleteButton(), cancelButton(), closeButton()})
      buttons->addWidget(b);
    auto* all = new QVBoxLayout(this);
    all->addLayout(fields);
    all->addLayout(buttons);
  }

  QString buttonStates() {
    QString out;
    for (QPushButton* b : {newButton(), changeButton(), deleteButton(), saveButton(), cancelButton(), closeButton()})
      out += b->isEnabled() ? QLatin1Char('1') : QLatin1Char('0');
    return out;
  }

  DBEdit *kod, *ad;
  DBNumberEdit* fiyat;
  DBComboBox* birim;
  DBMemo* aciklama;
  QTableWidget* grid;
  int searches = 0;
  QStringList calculated;
  bool closable = true;
  bool changeAllowed = true;

 protected:
  void search() override { ++searches; }
  void calculator(QWidget*, Field& field) override { calculated << field.fieldName(); }
  bool canClose() override { return closable; }
  void stateChanged() override {
    if (!changeAllowed) changeButton()->setEnabled(false);
  }
};

// Buttons in the order New, Change, Delete, Save, Cancel, Close.
const QString kBrowsing = QStringLiteral("111001");
const QString kEditing = QStringLiteral("000110");

class EntryFormTest : public ::testing::Test {
 protected:
  void SetUp() override {
    db.open();
    const Dialect& d = db.dialect();
    // Hand-made, not the model's Stok: the platform layer is tested without the schema.
    db.exec(QStringLiteral("CREATE TABLE Stok (%1, Kod %2, Ad %3, Fiyat %4, Birim %5, Aciklama %6)")
                .arg(d.identityColumn(QStringLiteral("Kayit_No")), d.columnType(FieldType::String, 10),
                     d.columnType(FieldType::String, 30), d.columnType(FieldType::Float),
                     d.columnType(FieldType::String, 10), d.columnType(FieldType::Memo)));
    db.exec(QStringLiteral("CREATE TABLE Satir (%1, Stok_Kod %2, Miktar %3)")
                .arg(d.identityColumn(QStringLiteral("Kayit_No")), d.columnType(FieldType::String, 10),
                     d.columnType(FieldType::Float)));
    db.exec(QStringLiteral("INSERT INTO Stok (Kod, Ad, Fiyat, Birim) VALUES ('A1', 'Çay', 10, 'Kg'), "
                           "('B2', 'Şeker', 20, 'Adet')"));
    db.exec(QStringLiteral("INSERT INTO Satir (Stok_Kod, Miktar) VALUES ('A1', 5)"));
    stok.setSql(QStringLiteral("SELECT * FROM Stok ORDER BY Kayit_No"));
    stok.open();
    satir.setTableName(QStringLiteral("Satir"));
    satir.setMasterLink(&stok, QStringLiteral("Stok_Kod"), QStringLiteral("Kod"));
    satir.open();
  }

  // Shows a window, active, with the focus on a control.
  void showActive(QWidget* window, QWidget* focus) {
    window->show();
    QApplication::setActiveWindow(window->window());
    ASSERT_TRUE(QTest::qWaitForWindowActive(window->window()));
    focus->setFocus();
  }

  // A key as the user presses it: to the focused control.
  static void press(Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    QTest::keyClick(QApplication::focusWidget(), key, mods);
  }
  static void typeText(const QString& text) { QTest::keyClicks(QApplication::focusWidget(), text); }

  int count(const QString& table) { return db.scalar(QStringLiteral("SELECT COUNT(*) FROM ") + table).toInt(); }

  Connection db{QStringLiteral("sqlite::memory:")};
  Dataset stok{&db}, satir{&db};
};

TEST_F(EntryFormTest, NewSaveChangeAndCancelByKeysWithTheButtonsFollowing) {
  StokForm form(&stok, &satir);
  showActive(&form, form.grid);
  EXPECT_EQ(form.buttonStates(), kBrowsing);

  // F2 while browsing is not a save: its button is disabled.
  press(Qt::Key_F2);
  EXPECT_EQ(stok.state(), DatasetState::Browse);

  press(Qt::Key_F8);
  EXPECT_EQ(stok.state(), DatasetState::Insert);
  EXPECT_EQ(form.buttonStates(), kEditing);
  EXPECT_EQ(QApplication::focusWidget(), form.kod);  // the first field
  typeText(QStringLiteral("K9"));
  press(Qt::Key_Return);
  EXPECT_EQ(QApplication::focusWidget(), form.ad);
  typeText(QStringLiteral("Kahve"));
  press(Qt::Key_F2);
  EXPECT_EQ(stok.state(), DatasetState::Browse);
  EXPECT_EQ(form.buttonStates(), kBrowsing);
  EXPECT_EQ(db.scalar(QStringLiteral("SELECT Ad FROM Stok WHERE Kod = 'K9'")), QStringLiteral("Kahve"));

  // Change, type, Esc: cancelled, and the control shows the saved value again.
  press(Qt::Key_F7);
  EXPECT_EQ(stok.state(), DatasetState::Edit);
  EXPECT_EQ(QApplication::focusWidget(), form.ad);  // stays in a field of the record
  QTest::keyClick(form.ad, Qt::Key_End);
  typeText(QStringLiteral(" Cekirdek"));
  press(Qt::Key_Escape);
  EXPECT_EQ(stok.state(), DatasetState::Browse);
  EXPECT_EQ(form.ad->text(), QStringLiteral("Kahve"));
  EXPECT_EQ(db.scalar(QStringLiteral("SELECT Ad FROM Stok WHERE Kod = 'K9'")), QStringLiteral("Kahve"));
  EXPECT_TRUE(form.isVisible());

  // A window may disable a button beyond the state; its key follows it.
  form.changeAllowed = false;
  form.actions().updateButtons();
  press(Qt::Key_F7);
  EXPECT_EQ(stok.state(), DatasetState::Browse);

  // Esc while browsing closes the window.
  press(Qt::Key_Escape);
  EXPECT_FALSE(form.isVisible());
}

TEST_F(EntryFormTest, DeleteAsksFirstAndARefusedSaveStaysInEditing) {
  StokForm form(&stok, &satir);
  showActive(&form, form.kod);
  {
    dialogs::Script script;
    script.answer(dialogs::Answer::No).answer(dialogs::Answer::Yes);
    press(Qt::Key_F10, Qt::ControlModifier);
    EXPECT_EQ(count(QStringLiteral("Stok")), 2);
    press(Qt::Key_F10, Qt::ControlModifier);
    EXPECT_EQ(count(QStringLiteral("Stok")), 1);
    ASSERT_EQ(script.shown().size(), 2);
    EXPECT_EQ(script.shown()[0].kind, dialogs::Kind::Question);
    EXPECT_EQ(script.shown()[0].caption, QStringLiteral("Kayıt Sil"));
    EXPECT_EQ(script.shown()[0].text, QStringLiteral("Aktif Kaydı Silmek İstediğinize Eminmisiniz...?"));
    EXPECT_EQ(form.kod->text(), QStringLiteral("B2"));
    EXPECT_TRUE(script.unanswered().isEmpty());
  }

  stok.beforePost = [](Dataset& d) {
    if (d.field(QStringLiteral("Kod")).isNull()) throw DatabaseError(QStringLiteral("Stok Kodu Boş Olamaz...!"));
    if (d.field(QStringLiteral("Ad")).isNull()) abortOperation();  // a check that said nothing
  };
  dialogs::Script script;
  press(Qt::Key_F8);
  press(Qt::Key_F2);
  ASSERT_EQ(script.shown().size(), 1);
  EXPECT_EQ(script.shown()[0].kind, dialogs::Kind::Warning);
  EXPECT_EQ(script.shown()[0].text, QStringLiteral("Stok Kodu Boş Olamaz...!"));
  EXPECT_EQ(stok.state(), DatasetState::Insert);
  EXPECT_EQ(form.buttonStates(), kEditing);

  typeText(QStringLiteral("C3"));  // the focus is still on Kod
  press(Qt::Key_F2);                // the typed code is written, the silent check refuses
  EXPECT_EQ(script.shown().size(), 1);
  EXPECT_EQ(stok.state(), DatasetState::Insert);
  EXPECT_EQ(stok.field(QStringLiteral("Kod")).asString(), QStringLiteral("C3"));
  EXPECT_EQ(count(QStringLiteral("Stok")), 1);
}

TEST_F(EntryFormTest, EnterAndArrowsMoveBetweenControlsButNotOutOfGridsCombosAndMemos) {
  StokForm form(&stok, &satir);
  showActive(&form, form.kod);
  form.grid->setCurrentCell(0, 0);
  const struct {
    const char* name;
    QWidget* from;
    Qt::Key key;
    QWidget* to;
  } cases[] = {
      {"Enter to the next field", form.kod, Qt::Key_Return, form.ad},
      {"keypad Enter as well", form.ad, Qt::Key_Enter, form.fiyat},
      {"Down to the next field", form.kod, Qt::Key_Down, form.ad},
      {"Up to the previous field", form.fiyat, Qt::Key_Up, form.ad},
      {"Enter leaves a combo", form.birim, Qt::Key_Return, form.aciklama},
      {"Down stays in a combo", form.birim, Qt::Key_Down, form.birim},
      {"Up stays in a combo", form.birim, Qt::Key_Up, form.birim},
      {"Enter stays in a memo", form.aciklama, Qt::Key_Return, form.aciklama},
      {"Down stays in a memo", form.aciklama, Qt::Key_Down, form.aciklama},
      {"Enter stays in a grid", form.grid, Qt::Key_Return, form.grid},
      {"Down stays in a grid", form.grid, Qt::Key_Down, form.grid},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    c.from->setFocus();
    press(c.key);
    EXPECT_EQ(QApplication::focusWidget(), c.to);
  }
  stok.cancel();

  // Inside the grid, Enter goes to the next cell, and on to the next row.
  form.grid->setFocus();
  form.grid->setCurrentCell(0, 1);
  press(Qt::Key_Return);
  EXPECT_EQ(form.grid->currentColumn(), 2);
  press(Qt::Key_Return);
  EXPECT_EQ(form.grid->currentRow(), 1);
  EXPECT_EQ(form.grid->currentColumn(), 0);

  // The combo's own keys choose (and, typed into, the record is edited).
  form.birim->setFocus();
  press(Qt::Key_Down);
  EXPECT_EQ(stok.field(QStringLiteral("Birim")).asString(), QStringLiteral("Lt"));
  // The memo keeps its Enter as a line break.
  form.aciklama->setFocus();
  typeText(QStringLiteral("bir"));
  press(Qt::Key_Return);
  typeText(QStringLiteral("iki"));
  form.kod->setFocus();
  EXPECT_EQ(stok.field(QStringLiteral("Aciklama")).asString(), QStringLiteral("bir\niki"));

  // F2 in a grid's open cell editor keeps what was typed in the cell.
  form.grid->setItem(0, 0, new QTableWidgetItem);
  form.grid->setFocus();
  form.grid->setCurrentCell(0, 0);
  form.grid->editItem(form.grid->item(0, 0));
  ASSERT_NE(QApplication::focusWidget(), form.grid);
  typeText(QStringLiteral("hucre"));
  press(Qt::Key_F2);
  EXPECT_EQ(form.grid->item(0, 0)->text(), QStringLiteral("hucre"));
  EXPECT_EQ(stok.state(), DatasetState::Browse);
}

// Enter in a grid passes over the cells that take no typing (a read-only
// column), on to the next row when the rest of the row takes none; in a
// grid of which no cell takes typing it moves one cell, as Tab does.
TEST_F(EntryFormTest, EnterInAGridSkipsTheCellsThatTakeNoTyping) {
  StokForm form(&stok, &satir);
  showActive(&form, form.grid);
  const auto readOnly = [&](int row, int column) {
    auto* item = new QTableWidgetItem;
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    form.grid->setItem(row, column, item);
  };
  for (int row = 0; row < 2; ++row) readOnly(row, 1);
  readOnly(0, 2);
  const struct {
    int row, column;
    int toRow, toColumn;
  } cases[] = {
      {1, 0, 1, 2},  // over the read-only middle column
      {0, 0, 1, 0},  // the rest of the row takes nothing: the next row
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.row << "," << c.column);
    form.grid->setFocus();
    form.grid->setCurrentCell(c.row, c.column);
    press(Qt::Key_Return);
    EXPECT_EQ(form.grid->currentRow(), c.toRow);
    EXPECT_EQ(form.grid->currentColumn(), c.toColumn);
  }
  // A grid that takes typing nowhere: one cell on.
  for (int row = 0; row < 2; ++row)
    for (int column = 0; column < 3; ++column) readOnly(row, column);
  form.grid->setCurrentCell(0, 0);
  press(Qt::Key_Return);
  EXPECT_EQ(form.grid->currentRow(), 0);
  EXPECT_EQ(form.grid->currentColumn(), 1);
  EXPECT_EQ(QApplication::focusWidget(), form.grid);
}

TEST_F(EntryFormTest, SearchCalculatorAndThreeZerosKeys) {
  StokForm form(&stok, &satir);
  showActive(&form, form.kod);
  press(Qt::Key_F11);
  EXPECT_EQ(form.searches, 1);

  press(Qt::Key_L, Qt::ControlModifier);  // not a number field
  form.fiyat->setFocus();
  press(Qt::Key_L, Qt::ControlModifier);
  EXPECT_EQ(form.calculated, QStringList{QStringLiteral("Fiyat")});

  QTest::keyClick(form.fiyat, Qt::Key_A, Qt::ControlModifier);
  typeText(QStringLiteral("2"));
  press(Qt::Key_Space);
  press(Qt::Key_F2);
  EXPECT_EQ(db.scalar(QStringLiteral("SELECT Fiyat FROM Stok WHERE Kod = 'A1'")).toDouble(), 2000.0);
}

TEST_F(EntryFormTest, InsertAndF10WorkOnTheLines) {
  StokForm form(&stok, &satir);
  showActive(&form, form.grid);
  ASSERT_EQ(satir.recordCount(), 1);

  press(Qt::Key_Insert);
  EXPECT_EQ(satir.state(), DatasetState::Insert);
  EXPECT_EQ(form.buttonStates(), kEditing);  // a line being typed is an edit of the window
  press(Qt::Key_F10);                         // a line being typed goes without a question
  EXPECT_EQ(satir.state(), DatasetState::Browse);

  press(Qt::Key_Insert);
  satir.field(QStringLiteral("Stok_Kod")).setValue(QStringLiteral("A1"));
  satir.field(QStringLiteral("Miktar")).setValue(3);
  press(Qt::Key_F2);
  EXPECT_EQ(count(QStringLiteral("Satir")), 2);

  // Esc cancels the line, not the record around it.
  stok.edit();
  satir.edit();
  press(Qt::Key_Escape);
  EXPECT_EQ(satir.state(), DatasetState::Browse);
  EXPECT_EQ(stok.state(), DatasetState::Edit);
  press(Qt::Key_Escape);
  EXPECT_EQ(stok.state(), DatasetState::Browse);

  dialogs::Script script;
  script.answer(dialogs::Answer::Yes);
  press(Qt::Key_F10);
  EXPECT_EQ(count(QStringLiteral("Satir")), 1);
  ASSERT_EQ(script.shown().size(), 1);
  EXPECT_EQ(script.shown()[0].text, QStringLiteral("Aktif Satırı Silmek İstediğinize Eminmisiniz...?"));
}

TEST_F(EntryFormTest, InTheFrameTheWindowKeepsItsKeysAndEscFreesIt) {
  MainFrame frame;
  int frameSaves = 0;
  auto* kaydet = new QAction(QStringLiteral("Kaydet"), &frame);
  kaydet->setShortcut(Qt::Key_F2);
  frame.addAction(kaydet);
  QObject::connect(kaydet, &QAction::triggered, [&] { ++frameSaves; });

  QPointer<StokForm> form = frame.showChild<StokForm>(&stok, &satir);
  showActive(&frame, form->kod);
  ASSERT_EQ(QApplication::focusWidget(), form->kod);
  press(Qt::Key_F7);
  QTest::keyClick(form->kod, Qt::Key_End);
  typeText(QStringLiteral("X"));
  press(Qt::Key_F2);
  EXPECT_EQ(frameSaves, 0);
  EXPECT_EQ(db.scalar(QStringLiteral("SELECT Kod FROM Stok WHERE Kayit_No = 1")), QStringLiteral("A1X"));
  press(Qt::Key_F2);  // not the window's key while browsing: the frame's command runs
  EXPECT_EQ(frameSaves, 1);

  // A window that may not close stays.
  form->closable = false;
  press(Qt::Key_Escape);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  ASSERT_FALSE(form.isNull());
  EXPECT_EQ(frame.childWindows().size(), 1);

  // Closing while editing cancels the edit; the window is freed.
  form->closable = true;
  stok.edit();
  closeWindow(form);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(form.isNull());
  EXPECT_EQ(stok.state(), DatasetState::Browse);
  EXPECT_TRUE(frame.childWindows().isEmpty());
}

// The window in the frame keeps its keys when a modal window it opened ends
// (no window manager hands the focus back here): the focus goes back to the
// control that had it, or, when that control went meanwhile, to the first
// control of the window. After a delete that took the focus from its
// controls for a while, the focus is back on a control of the window.
TEST_F(EntryFormTest, TheKeysStayWithTheWindowAfterAModalWindowOrADelete) {
  MainFrame frame;
  frame.resize(900, 700);
  QPointer<StokForm> form = frame.showChild<StokForm>(&stok, &satir);
  auto* other = new QWidget;
  other->setObjectName(QStringLiteral("Other"));
  auto* otherEdit = new QLineEdit(other);
  (new QVBoxLayout(other))->addWidget(otherEdit);
  frame.addChild(other);
  showActive(&frame, form->ad);
  ASSERT_EQ(QApplication::focusWidget(), form->ad);

  struct Case {
    const char* what;
    std::function<void()> meanwhile;  // while the modal window is up
    QWidget* focus;                   // where the focus is afterwards; nullptr: a control of the window
  };
  const Case cases[] = {
      {"nothing went", [] {}, form->ad},
      {"the focused control went", [&] { form->ad->hide(); }, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    QDialog modal(&frame);
    auto* edit = new QLineEdit(&modal);
    dialogs::Script script;
    script.onDialog([&](QDialog& d) {
      d.show();
      QApplication::setActiveWindow(&d);
      edit->setFocus();
      c.meanwhile();
      d.accept();
      return d.result();
    });
    EXPECT_EQ(dialogs::exec(modal), int(QDialog::Accepted));
    EXPECT_EQ(QApplication::activeWindow(), &frame);
    if (c.focus) {
      EXPECT_EQ(QApplication::focusWidget(), c.focus);
    } else {
      ASSERT_NE(QApplication::focusWidget(), nullptr);
      EXPECT_TRUE(form->isAncestorOf(QApplication::focusWidget()));
    }
    press(Qt::Key_F7);
    EXPECT_EQ(stok.state(), DatasetState::Edit);
    press(Qt::Key_Escape);
    EXPECT_EQ(stok.state(), DatasetState::Browse);
  }
  form->ad->show();

  // A delete that reads the records again: the record's controls are
  // disabled while their dataset is closed, so the focus has nowhere to go
  // inside the window meanwhile.
  form->grid->hide();
  form->actions().setAction(EntryActions::Delete, [&] {
    stok.deleteRecord();
    stok.close();
    stok.open();
  });
  form->kod->setFocus();
  ASSERT_EQ(QApplication::focusWidget(), form->kod);
  press(Qt::Key_F10, Qt::ControlModifier);
  EXPECT_EQ(count(QStringLiteral("Stok")), 1);
  ASSERT_NE(QApplication::focusWidget(), nullptr);
  EXPECT_TRUE(form->isAncestorOf(QApplication::focusWidget()));
  press(Qt::Key_F8);
  EXPECT_EQ(stok.state(), DatasetState::Insert);
  press(Qt::Key_Escape);
  closeWindow(other);
  closeWindow(form);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

}  // namespace

namespace {

TEST(FocusedReceiver, OnlyTheFocusedControlOfTheWindowWithNoPopupOpen) {
  QWidget window;
  auto* edit = new QLineEdit(&window);
  auto* layout = new QVBoxLayout(&window);
  layout->addWidget(edit);
  QWidget other;
  auto* otherEdit = new QLineEdit(&other);
  window.show();
  QApplication::setActiveWindow(&window);
  ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
  edit->setFocus();
  ASSERT_EQ(QApplication::focusWidget(), edit);

  EXPECT_EQ(focusedReceiver(&window, edit), edit);
  // The same key travelling up to the window is not a second key.
  EXPECT_EQ(focusedReceiver(&window, &window), nullptr);
  // Another window's filter does not act on it.
  EXPECT_EQ(focusedReceiver(&other, edit), nullptr);
  EXPECT_EQ(focusedReceiver(&window, otherEdit), nullptr);

  // While a popup is open, its keys are its own.
  QMenu popup;
  popup.addAction(QStringLiteral("Kopyala"));
  popup.popup(window.mapToGlobal(QPoint(0, 0)));
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&popup));
  ASSERT_NE(QApplication::activePopupWidget(), nullptr);
  ASSERT_EQ(QApplication::focusWidget(), edit);  // a menu leaves the focus where it was
  EXPECT_EQ(focusedReceiver(&window, edit), nullptr);
  popup.close();
  edit->setFocus();
  EXPECT_EQ(focusedReceiver(&window, edit), edit);
}

}  // namespace
