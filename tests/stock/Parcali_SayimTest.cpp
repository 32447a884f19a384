// The partial counts opened by the count sheet's "Parçalı Sayım İşlemi", on a
// whole company of each engine: rows entered through the stock search and
// saved to the chosen warehouse, the delete question, and the barcode file
// import with its quantity lines, unknown barcodes, a bad quantity refusing
// the whole file and a file in the Turkish Windows character set.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTextCodec>

#include "platform/DataGrid.h"
#include "platform/DisplayFormat.h"
#include "stock/Parcali_Sayim.h"
#include "stock/SayimFixture.h"

namespace {

// The tests reach the partial counts through the count sheet, so every run is a chain of nested
// dialogs. withPartial() queues the sheet's click and the partial window's handler, the test then
// queues the pickers, file names or answers that window will ask for, and runSheet() plays them
// all. Queue them in the order the dialogs open and before runSheet(); the test bodies run only
// inside it. rows() then reads the table apart from the window, so it shows what was really saved.
class Parcali_Sayim : public SayimTest {
 protected:
  void SetUp() override {
    SayimTest::SetUp();
    if (HasFatalFailure()) return;
    item("K1");
    item("K2");
    item("ŞİŞE");
    db->exec(L("INSERT INTO Barkod_Stok (Barkod, Stok_Kodu) VALUES ('111', 'K1')"));
    db->exec(L("INSERT INTO Barkod_Stok (Barkod, Stok_Kodu) VALUES ('222', 'K2')"));
    db->exec(L("INSERT INTO Barkod_Stok (Barkod, Stok_Kodu) VALUES ('ÇĞ3', 'ŞİŞE')"));
    // KARTSIZ gets no item() above, so 999 is a known barcode that leads to no card, and the
    // import has to skip it.
    db->exec(L("INSERT INTO Barkod_Stok (Barkod, Stok_Kodu) VALUES ('999', 'KARTSIZ')"));
  }

  // Opens the partial counts from the sheet and runs body in them.
  void withPartial(dialogs::Script& script, std::function<void(TFormParcali_Sayim&)> body) {
    onSheet(script, [](TFormStok_Sayim& w) { w.BitBtnParcali->click(); });
    // body is captured by value because this handler runs later, after withPartial() has returned.
    script.onDialog([body](QDialog& d) {
      auto* w = qobject_cast<TFormParcali_Sayim*>(&d);
      EXPECT_NE(w, nullptr) << d.objectName().toStdString();
      if (!w) return int(QDialog::Rejected);
      showActive(w);
      body(*w);
      // Kapat is disabled while a row is being edited, so a body must save or give up its row
      // before it ends.
      w->BitBtnKapat->click();
      return w->result();
    });
  }
  // The partial rows as "code|quantity|warehouse", in their order.
  QStringList rows() {
    // Rows of all users are read, in the order they were entered. Quantities print with a point
    // whatever the locale, and without trailing zeros: 3.0 gives 3 and 2.5 gives 2.5.
    Dataset d(db.get(), L("SELECT Stok_Kodu, Miktar, Depo FROM Parcali_Sayim ORDER BY Kayit_no"));
    d.open();
    QStringList out;
    for (d.first(); !d.eof(); d.next())
      out << QStringLiteral("%1|%2|%3")
                 .arg(d.field(L("Stok_Kodu")).asString())
                 .arg(d.field(L("Miktar")).asFloat())
                 .arg(d.field(L("Depo")).asString());
    return out;
  }
  QString file(const QByteArray& bytes) {
    // The counter gives every file of a test its own name, so the import cases do not overwrite
    // each other's input.
    const QString path = dir.filePath(QStringLiteral("okuyucu%1.txt").arg(++files));
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    return path;
  }
  // The directory and the files in it are removed together with the fixture.
  QTemporaryDir dir;
  int files = 0;
};
BALMO_ON_BOTH_ENGINES(Parcali_Sayim);

// One import case: the label for the trace, the file's text, and the rows expected from it in the
// format and order of rows().
struct Dosya {
  const char* name;
  QString text;
  QStringList rows;
};

}  // namespace

TEST_P(Parcali_Sayim, BarcodeFilesImportTheirCountsToTheChosenWarehouse) {
  // The decimal case is built with the separator in force, so it reads as 2.5 under either
  // setting.
  const QString ondalik(displayformat::settings().decimalSeparator);
  // A quantity line belongs to the barcode just before it, and a barcode without one counts 1. In
  // the stray case ,5 has no barcode yet, ,2 goes to 111, and ,7 finds 111 already served, leaving
  // K1 with 2. An unknown barcode takes its quantity line with it, so ,4 after XXX is not given to
  // another item.
  const Dosya cases[] = {
      {"quantity lines", L("111\n,3\n222\n"), {L("K1|3|D2"), L("K2|1|D2")}},
      {"last barcode counts 1", L("222\r\n111"), {L("K2|1|D2"), L("K1|1|D2")}},
      {"stray quantity lines ignored", L(",5\n111\n,2\n,7\n"), {L("K1|2|D2")}},
      {"unknown barcodes and cards skipped", L("XXX\n,4\n999\n222\n,6"), {L("K2|6|D2")}},
      {"barcode and quantity on one line", L("111,3"), {}},
      {"blanks trimmed, decimals", L("  111  \n , 2") + ondalik + L("5 "), {L("K1|2.5|D2")}},
      {"read twice, two rows", L("111\n111"), {L("K1|1|D2"), L("K1|1|D2")}},
  };
  for (const Dosya& c : cases) {
    SCOPED_TRACE(c.name);
    // The cases share one database, so each starts from an empty table.
    db->exec(L("DELETE FROM Parcali_Sayim"));
    const QString path = file(c.text.toUtf8());
    dialogs::Script script;
    withPartial(script, [&](TFormParcali_Sayim& w) {
      w.ComboBox1->setCurrentText(L("D2"));
      w.BitBtnDisardan->click();
      EXPECT_EQ(w.Disardan_Aktarim, L("HAYIR"));
      EXPECT_EQ(w.ADOQueryParcali_Sayim->recordCount(), c.rows.size());
    });
    // The file name comes after withPartial() because the file dialog opens from inside the
    // partial window.
    script.fileName(path);
    runSheet();
    EXPECT_TRUE(script.unanswered().isEmpty());
    EXPECT_EQ(rows(), c.rows);
  }
  // Only the two rows of the last case are left here; they show that the import also fills in the
  // user and the unit.
  EXPECT_EQ(count(L("SELECT COUNT(*) FROM Parcali_Sayim WHERE Kullanici='P1' AND Birim='Adet'")), 2);
}

TEST_P(Parcali_Sayim, ABadQuantityRefusesTheWholeFileNamingTheLine) {
  const QString path = file("111\n,3\n222\n,3x\n");
  dialogs::Script script;
  withPartial(script, [&](TFormParcali_Sayim& w) {
    w.BitBtnDisardan->click();
    EXPECT_EQ(w.Disardan_Aktarim, L("HAYIR"));
  });
  script.fileName(path);
  runSheet();
  // Even the good first pair, 111 with 3, must not be stored when a later line fails.
  EXPECT_EQ(rows(), QStringList());
  ASSERT_EQ(script.shown().size(), 4);  // sheet, partial counts, file, warning
  // The bad quantity stands on the fourth line, and the warning has to give both that number and
  // the text found there.
  EXPECT_TRUE(script.shown().last().text.contains(L("4.")));
  EXPECT_TRUE(script.shown().last().text.contains(L(",3x")));
}

TEST_P(Parcali_Sayim, AWindowsTurkishFileIsRead) {
  QTextCodec* cp1254 = QTextCodec::codecForName("Windows-1254");
  ASSERT_NE(cp1254, nullptr);
  // In this character set Ç and Ğ are single bytes that do not form valid UTF-8, so the barcode is
  // found only if the file is decoded as Turkish Windows text.
  const QString path = file(cp1254->fromUnicode(L("ÇĞ3\r\n,4\r\n")));
  dialogs::Script script;
  withPartial(script, [&](TFormParcali_Sayim& w) { w.BitBtnDisardan->click(); });
  script.fileName(path);
  runSheet();
  // No warehouse was chosen in the window, so the row goes to MERKEZ, the one preselected.
  EXPECT_EQ(rows(), QStringList{L("ŞİŞE|4|MERKEZ")});
}

TEST_P(Parcali_Sayim, RowsPickedAreSavedToTheWarehouseAndDeletedOnYes) {
  partial("K2", 5, "D2", "P2");  // another user's row: not listed
  dialogs::Script script;
  withPartial(script, [&](TFormParcali_Sayim& w) {
    screenshot(w, "Parcali_Sayim");
    EXPECT_EQ(w.ComboBox1->currentText(), L("MERKEZ"));
    EXPECT_TRUE(w.ADOQueryParcali_Sayim->isEmpty());
    EXPECT_TRUE(w.BitBtnKapat->isEnabled());
    w.BitBtnCagir->click();
    EXPECT_FALSE(w.BitBtnKapat->isEnabled());
    EXPECT_TRUE(w.BitBtnKaydet->isEnabled());
    Dataset& q = *w.ADOQueryParcali_Sayim;
    EXPECT_EQ(q.value(L("Stok_Kodu")).toString(), L("K1"));
    EXPECT_EQ(q.value(L("Birim")).toString(), L("Adet"));
    q.field(L("Miktar")).setValue(7.0);
    w.BitBtnKaydet->click();
    EXPECT_FALSE(q.editing());
    EXPECT_TRUE(w.BitBtnKapat->isEnabled());
    w.BitBtnSil->click();  // answered No
    EXPECT_EQ(q.recordCount(), 1);
    EXPECT_EQ(q.value(L("Depo")).toString(), L("MERKEZ"));
  });
  // The search serves BitBtnCagir and the No serves BitBtnSil, in the order the body clicks them.
  search(script, {L("K1")});
  script.answer(dialogs::Answer::No);
  runSheet();
  // The other user's row comes first because it was entered first; the window did not list it, but
  // rows() does.
  EXPECT_EQ(rows(), (QStringList{L("K2|5|D2"), L("K1|7|MERKEZ")}));
  EXPECT_EQ(db->scalar(L("SELECT Kullanici FROM Parcali_Sayim WHERE Stok_Kodu='K1'")).toString(), L("P1"));

  // A second run with its own script shows that the saved row is read again on opening, still
  // without the other user's.
  dialogs::Script again;
  withPartial(again, [&](TFormParcali_Sayim& w) {
    EXPECT_EQ(w.ADOQueryParcali_Sayim->recordCount(), 1);
    w.BitBtnSil->click();
    EXPECT_TRUE(w.ADOQueryParcali_Sayim->isEmpty());
  });
  again.answer(dialogs::Answer::Yes);
  runSheet();
  EXPECT_EQ(rows(), QStringList{L("K2|5|D2")});
}

// Enter walks the row as Tab does; on Birim it saves the row and calls the
// next item as F8 does, the picker's item landing on Miktar. A picker
// closed without a choice leaves the new row empty.
TEST_P(Parcali_Sayim, EnterOnBirimSavesTheRowAndCallsTheNextItem) {
  dialogs::Script script;
  withPartial(script, [&](TFormParcali_Sayim& w) {
    Dataset& q = *w.ADOQueryParcali_Sayim;
    // The name is lowered so that the comparison does not depend on the case of the field name; no
    // current column gives an empty string.
    const auto column = [&w] {
      const Field* f = w.dxDBGrid1->currentField();
      return f ? f->fieldName().toLower() : QString();
    };
    // The picker took the activation away; the window gets it back.
    const auto back = [&w] { QApplication::setActiveWindow(&w); };
    w.ComboBox1->setCurrentText(L("D2"));
    w.BitBtnCagir->click();
    back();
    ASSERT_EQ(q.value(L("Stok_Kodu")).toString(), L("K1"));
    ASSERT_EQ(column(), L("miktar"));
    ASSERT_EQ(focused(), w.dxDBGrid1->view());
    typeIntoFocus(L("7"));
    // Enter on Miktar only moves to Birim: the row stays in Insert and nothing is in the table
    // yet.
    press(Qt::Key_Return);
    EXPECT_EQ(column(), L("birim"));
    EXPECT_EQ(q.state(), DatasetState::Insert);
    EXPECT_TRUE(rows().isEmpty());

    // This one key saves K1 to D2, opens a new row and runs the second search, which brings K2.
    press(Qt::Key_Return);
    back();
    EXPECT_EQ(rows(), QStringList{L("K1|7|D2")});
    EXPECT_EQ(q.state(), DatasetState::Insert);
    EXPECT_EQ(q.value(L("Stok_Kodu")).toString(), L("K2"));
    EXPECT_EQ(q.value(L("Birim")).toString(), L("Adet"));
    EXPECT_EQ(q.value(L("Kullanici")).toString(), L("P1"));
    EXPECT_EQ(q.value(L("Tarih")).toDateTime().date(), QDate::currentDate());
    EXPECT_EQ(column(), L("miktar"));
    EXPECT_EQ(focused(), w.dxDBGrid1->view());

    typeIntoFocus(L("2"));
    press(Qt::Key_Return);
    press(Qt::Key_Return);  // the picker closed without a choice
    back();
    EXPECT_EQ(rows(), (QStringList{L("K1|7|D2"), L("K2|2|D2")}));
    EXPECT_EQ(q.state(), DatasetState::Insert);
    EXPECT_TRUE(q.value(L("Stok_Kodu")).toString().isEmpty());
    // No answer is scripted for this click, so a delete question for the unsaved row would show up
    // as unanswered below.
    w.BitBtnSil->click();  // gives the empty row up
    EXPECT_EQ(q.recordCount(), 2);
  });
  // Three pickers open in turn: the button's, the one after K1's Birim, and the one after K2's,
  // which is closed without a choice.
  search(script, {L("K1")});
  search(script, {L("K2")});
  script.onDialog([](QDialog& d) {
    d.reject();
    return d.result();
  });
  runSheet();
  EXPECT_TRUE(script.unanswered().isEmpty());
  EXPECT_TRUE(script.unused().isEmpty());
  EXPECT_EQ(rows(), (QStringList{L("K1|7|D2"), L("K2|2|D2")}));
  EXPECT_EQ(count(L("SELECT COUNT(*) FROM Parcali_Sayim WHERE Kullanici='P1'")), 2);
}
