// The contact search on a whole company of each engine, opened by name over
// the main window: the search edit last changed lists the contacts whose
// column begins with its text (an apostrophe, "%" and "_" taken as typed),
// the choice is the contact's row, and the list goes to an Excel workbook.
#include <gtest/gtest.h>

#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>

#include "data/DataModule1.h"
#include "data/Fields.h"
#include "documents/DocumentsWindows.h"
#include "documents/KisiAra.h"
#include "fixtures/CompanyFixture.h"
#include "fixtures/WindowKeys.h"
#include "platform/DataGrid.h"
#include "platform/Dialogs.h"
#include "platform/WindowRegistry.h"
#include "shell/AnaForm.h"

namespace {

class KisiAra : public CompanyTest {
 protected:
  KisiAra() { wholeCompany = true; }

  void SetUp() override {
    CompanyTest::SetUp();
    if (HasFatalFailure()) return;
    windows::clearRegistry();
    registerDocumentsWindows();
    // name, surname, special code, position
    const char* const contacts[][4] = {{"O'NEIL", "SMITH", "K1", "MÜDÜR"},
                                       {"OYA", "O'HARA", "K2", "MUHASEBE"},
                                       {"%50 AHMET", "KAYA", "K%", "DEPO"},
                                       {"İPEK", "ÖZ", "K_2", "MÜDÜR YRD."}};
    for (const auto& c : contacts)
      db->exec(L("INSERT INTO Kayit_Kisi (Ad, Soyad, Ozel_Kod, Konumu, Tel) VALUES (:a, :s, :k, :p, '555')"),
               {{L("a"), L(c[0])}, {L("s"), L(c[1])}, {L("k"), L(c[2])}, {L("p"), L(c[3])}});
    db->forgetCatalogue();
    createModules();
  }
  void TearDown() override {
    windows::clearRegistry();
    CompanyTest::TearDown();
  }
  void screenshot(QWidget& w, const char* name) {
    const QByteArray dir = qgetenv("BALMO_SCREENSHOTS");
    if (dir.isEmpty() || GetParam() != Engine::SQLite) return;
    w.grab().save(QString::fromLocal8Bit(dir) + QLatin1Char('/') + QString::fromUtf8(name) + QStringLiteral(".png"));
  }
};

BALMO_ON_BOTH_ENGINES(KisiAra);

// Each edit searches its own column; only the one changed last counts.
// Texts with an apostrophe, "%" or "_" find what begins with them and
// nothing else; an emptied edit lists every contact.
TEST_P(KisiAra, TheEditChangedLastSearchesItsColumn) {
  TFormAnaForm frame;
  frame.show();
  const struct {
    int edit;  // 1 AD, 2 SOYAD, 3 ÖZEL KOD, 4 KONUM
    const char* typed;
    const char* names;  // Ad of the rows, in order
  } cases[] = {
      {1, "O'", "O'NEIL"},
      {1, "o", "O'NEIL,OYA"},
      {2, "O'", "OYA"},
      {1, "%", "%50 AHMET"},
      {3, "K_", "İPEK"},
      {3, "K%", "%50 AHMET"},
      {4, "müdür", "O'NEIL,İPEK"},
      {4, "MÜDÜR ", "İPEK"},
      {2, "x' or '1'='1", ""},
      {1, "", "%50 AHMET,İPEK,O'NEIL,OYA"},
  };
  WindowRequest r{L("TFormKisiAra")};
  r.showing = Showing::Modal;
  dialogs::Script script;
  bool seen = false;
  script.onDialog([&](QDialog& d) {
    auto* f = qobject_cast<TFormKisiAra*>(&d);
    EXPECT_NE(f, nullptr);
    if (!f) return int(QDialog::Rejected);
    seen = true;
    EXPECT_EQ(f->windowTitle(), L("Kişi Arama"));
    EXPECT_EQ(f->parentWidget(), &frame);
    showActive(f);
    EXPECT_EQ(focused(), f->Edit1);
    EXPECT_EQ(f->TableMusAra.recordCount(), 4);  // opened when it became active
    QLineEdit* edits[] = {f->Edit1, f->Edit2, f->Edit3, f->Edit4};
    for (const auto& c : cases) {
      SCOPED_TRACE(c.typed);
      QLineEdit* edit = edits[c.edit - 1];
      retype(edit, L("x"));
      retype(edit, L(c.typed));
      EXPECT_EQ(listedColumn(f->TableMusAra, L("Ad")), L(c.names));
    }
    screenshot(*f, "KisiAra");
    retype(f->Edit2, L("O'H"));
    f->dxDBGrid1->view()->setFocus();
    press(Qt::Key_Return);  // in the list: OK
    return f->result();
  });
  QVariant choice;
  EXPECT_EQ(windows::exec(r, &choice), int(QDialog::Accepted));
  EXPECT_TRUE(seen);
  const QVariantMap row = choice.toMap();
  EXPECT_EQ(row.value(L("Ad")).toString(), L("OYA"));
  EXPECT_EQ(row.value(L("Soyad")).toString(), L("O'HARA"));
  EXPECT_EQ(row.value(L("Kayit_No")).toLongLong(),
            db->scalar(L("SELECT Kayit_No FROM Kayit_Kisi WHERE Ad='OYA'")).toLongLong());
}

// The grid shows the name, surname, phone and position; the other columns
// are there hidden. "Excel'e Aktar" writes the list to the file named.
TEST_P(KisiAra, TheListShowsFourColumnsAndGoesToExcel) {
  WindowRequest r{L("TFormKisiAra")};
  std::unique_ptr<QWidget> w(windows::create(r));
  auto* f = qobject_cast<TFormKisiAra*>(w.get());
  ASSERT_NE(f, nullptr);
  showActive(f);
  QStringList shown;
  for (const GridColumn& c : f->dxDBGrid1->columns())
    if (c.visible) shown << c.fieldName;
  EXPECT_EQ(shown, (QStringList{L("Ad"), L("Soyad"), L("Tel"), L("Konumu")}));
  EXPECT_GE(f->dxDBGrid1->columnOf(L("Cari_Kod")), 0);
  EXPECT_EQ(f->Label3->text(), L("Ö&ZEL KOD"));

  QTemporaryDir dir;
  const QString file = dir.filePath(L("kisiler"));
  dialogs::Script script;
  script.fileName(file);
  f->BitBtn3->click();
  EXPECT_TRUE(script.unused().isEmpty());
  EXPECT_GT(QFileInfo(file + L(".xlsx")).size(), 0);
  // Cancelled: nothing is written.
  script.fileName(std::nullopt);
  f->BitBtn3->click();
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 1);
}

}  // namespace
