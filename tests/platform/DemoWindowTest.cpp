// A small document window put together from the window layer as the
// system's windows are: a bound header form, a grid of its lines with a
// footer total, the standard buttons and keys, and a printout.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFormLayout>
#include <QProcess>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

#include "TestSupport.h"
#include "platform/DataControls.h"
#include "platform/DataGrid.h"
#include "platform/Dataset.h"
#include "platform/Dialogs.h"
#include "platform/EntryForm.h"
#include "platform/Report.h"

namespace {

// A header form over a grid of lines, working on two datasets it is handed and keeps by pointer,
// so both must outlive it. Its controls are public because the test focuses them and reads them
// directly.
class BelgeForm : public EntryForm {
 public:
  BelgeForm(Dataset* belge, Dataset* satir) {
    setMainDataset(belge);
    setLineDataset(satir);
    auto* form = new QFormLayout;
    // The controls are made without a parent; they get the form as parent once their layouts are
    // added to the one installed on it below.
    belgeNo = new DBEdit;
    belgeNo->bind(belge, QStringLiteral("Belge_No"));
    musteri = new DBEdit;
    musteri->bind(belge, QStringLiteral("Musteri"));
    form->addRow(QStringLiteral("Belge No"), belgeNo);
    form->addRow(QStringLiteral("Müşteri"), musteri);
    grid = new DataGrid;
    grid->setDataset(satir);
    grid->setColumns({{QStringLiteral("Mal_Adi"), QStringLiteral("Ürün"), 200},
                      {QStringLiteral("Miktar"), QStringLiteral("Miktar"), 80},
                      {QStringLiteral("Fiyat"), QStringLiteral("Fiyat"), 100, QStringLiteral("#,##0.00")}});
    grid->setSummary(QStringLiteral("Fiyat"), GridColumn::Summary::Sum);
    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {newButton(), saveButton(), changeButton(), deleteButton(), cancelButton(), closeButton()})
      buttons->addWidget(b);
    auto* all = new QVBoxLayout(this);
    all->addLayout(form);
    all->addWidget(grid);
    all->addLayout(buttons);
    resize(640, 420);
  }
  DBEdit *belgeNo, *musteri;
  DataGrid* grid;
};

class DemoWindowTest : public ::testing::Test {
 protected:
  // The tables must exist before the datasets open, and belge opens before satir because satir's
  // :Kayit_No is filled from belge's current record.
  void SetUp() override {
    db.open();
    const Dialect& d = db.dialect();
    db.exec(QStringLiteral("CREATE TABLE Belge (%1, Belge_No %2, Musteri %3)")
                .arg(d.identityColumn(QStringLiteral("Kayit_No")), d.columnType(FieldType::String, 15),
                     d.columnType(FieldType::String, 40)));
    // %3 stands twice, so Miktar and Fiyat get the same Float column type.
    db.exec(QStringLiteral("CREATE TABLE Belge_Satir (%1, Islem_No INTEGER, Mal_Adi %2, Miktar %3, Fiyat %3)")
                .arg(d.identityColumn(QStringLiteral("Kayit_No")), d.columnType(FieldType::String, 40),
                     d.columnType(FieldType::Float)));
    belge.setSql(QStringLiteral("SELECT * FROM Belge ORDER BY Kayit_No"));
    satir.setSql(QStringLiteral("SELECT * FROM Belge_Satir WHERE Islem_No = :Kayit_No ORDER BY Kayit_No"));
    satir.setParamsFrom(&belge);
    // Gives a new line the key of the current document, without which it would not match satir's
    // WHERE Islem_No = :Kayit_No. The document must have been saved first, so that it has a key to
    // copy.
    satir.onNewRecord = [this](Dataset& d) {
      d.field(QStringLiteral("Islem_No")).setValue(belge.field(QStringLiteral("Kayit_No")).value());
    };
    belge.open();
    satir.open();
  }
  // Sends the key to whichever widget has the focus, as a real keyboard would, so a test must have
  // an active window and set the focus first.
  static void press(Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    QTest::keyClick(QApplication::focusWidget(), key, mods);
  }
  // Asks the database itself rather than a dataset, so a record still being typed is not counted.
  int count(const char* table) { return db.scalar(QStringLiteral("SELECT COUNT(*) FROM ") + QLatin1String(table)).toInt(); }

  // Declared before the datasets that point to it, so it is destroyed after them.
  Connection db{QStringLiteral("sqlite::memory:")};
  Dataset belge{&db}, satir{&db};
};

}  // namespace

TEST_F(DemoWindowTest, DocumentWithLinesThroughKeysAndButtonsThenPrinted) {
  BelgeForm form(&belge, &satir);
  form.show();
  QApplication::setActiveWindow(&form);
  ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
  form.belgeNo->setFocus();

  // A new document: F8, type the header, Enter to the next field, F2.
  press(Qt::Key_F8);
  ASSERT_EQ(belge.state(), DatasetState::Insert);
  QTest::keyClicks(form.belgeNo, QStringLiteral("A-001"));
  press(Qt::Key_Return);
  EXPECT_EQ(QApplication::focusWidget(), form.musteri);
  // F2 is pressed with the focus still in this field, so saving has to pick up text that has not
  // been left yet.
  typeText(form.musteri, QStringLiteral("Çağrı Işık"));
  press(Qt::Key_F2);
  ASSERT_EQ(belge.state(), DatasetState::Browse);
  EXPECT_EQ(count("Belge"), 1);
  // Nobody typed Kayit_No: the database gives it, and the record must show it after saving because
  // the lines below copy it.
  EXPECT_FALSE(belge.field(QStringLiteral("Kayit_No")).isNull());

  // Two lines: Insert adds a line to the grid's dataset, filled and saved.
  const struct {
    const char* ad;
    double miktar, fiyat;
  } lines[] = {{"Şişe Su", 12, 1250.5}, {"Ürün İğne", 3, 99.25}};
  for (const auto& l : lines) {
    // Insert goes to the focused widget, so the focus has to leave the header field for the grid
    // first.
    form.grid->view()->setFocus();
    press(Qt::Key_Insert);
    ASSERT_EQ(satir.state(), DatasetState::Insert);
    satir.field(QStringLiteral("Mal_Adi")).setValue(QString::fromUtf8(l.ad));
    satir.field(QStringLiteral("Miktar")).setValue(l.miktar);
    satir.field(QStringLiteral("Fiyat")).setValue(l.fiyat);
    satir.post();
  }
  EXPECT_EQ(count("Belge_Satir"), 2);
  // 1250.5 + 99.25 = 1349.75: the sum of Fiyat alone, not multiplied by Miktar, shown with a dot
  // for thousands and a comma for decimals.
  EXPECT_EQ(form.grid->footerText(QStringLiteral("Fiyat")), QStringLiteral("1.349,75"));

  // Change with the button, then Esc cancels and the control shows the saved value again.
  QTest::mouseClick(form.actions().button(EntryActions::Change), Qt::LeftButton);
  ASSERT_EQ(belge.state(), DatasetState::Edit);
  form.musteri->setFocus();
  form.musteri->selectAll();
  typeText(form.musteri, QStringLiteral("Başka"));
  press(Qt::Key_Escape);
  EXPECT_EQ(belge.state(), DatasetState::Browse);
  EXPECT_EQ(form.musteri->text(), QStringLiteral("Çağrı Işık"));

  // The printout of the lines, with the header as variables and the total from the layer.
  QTemporaryDir dir;
  auto report = Report::load(QStringLiteral(BALMO_TEST_DATA), QStringLiteral("Satirlar.frf"));
  ASSERT_TRUE(report.has_value());
  report->setDataset(&satir);
  // The report runs over satir, which has no Belge_No or Musteri, so the header's values are
  // handed over by name.
  report->setVariable(QStringLiteral("Belge_No"), belge.field(QStringLiteral("Belge_No")).value());
  report->setVariable(QStringLiteral("Musteri"), belge.field(QStringLiteral("Musteri")).value());
  report->setFormat(QStringLiteral("Fiyat"), QStringLiteral("#,##0.00"));
  report->setTotal(QStringLiteral("Toplam_Fiyat"), QStringLiteral("Fiyat"));
  const QString pdf = dir.filePath(QStringLiteral("belge.pdf"));
  ASSERT_TRUE(report->exportPdf(pdf)) << report->errorString().toStdString();
  QProcess text;
  // The final "-" sends the text to standard output, where it is read below. If pdftotext cannot
  // be started, the wait returns false and the test stops there.
  text.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
  ASSERT_TRUE(text.waitForFinished(30000));
  const QString printed = QString::fromUtf8(text.readAllStandardOutput());
  for (const char* expected : {"A-001", "Çağrı Işık", "Şişe Su", "1.250,50", "Ürün İğne", "99,25", "1.349,75"})
    EXPECT_TRUE(printed.contains(QString::fromUtf8(expected))) << expected << "\n" << printed.toStdString();

  // Ctrl+F10 asks, and Yes deletes the document.
  dialogs::Script script;
  // The answer is queued before the key is pressed, because the question comes up while the key is
  // being handled.
  script.answer(dialogs::Answer::Yes);
  form.belgeNo->setFocus();
  press(Qt::Key_F10, Qt::ControlModifier);
  EXPECT_EQ(count("Belge"), 0);
  ASSERT_EQ(script.shown().size(), 1);
  EXPECT_EQ(script.shown().at(0).caption, QStringLiteral("Kayıt Sil"));
}
