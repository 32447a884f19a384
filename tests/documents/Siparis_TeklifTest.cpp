// The document-model window as the model check opens it: the titles, one
// row per missing model row in the order found, read-only, closed by
// "İptal" or Esc; and the same window listing other columns for another
// opener.
#include <gtest/gtest.h>

#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>

#include "data/Fields.h"
#include "data/Teklif_Modeli_Kont.h"
#include "documents/DocumentsWindows.h"
#include "documents/Siparis_Teklif.h"
#include "fixtures/CompanyFixture.h"
#include "fixtures/WindowKeys.h"
#include "platform/Dialogs.h"
#include "platform/WindowRegistry.h"

namespace {

// Runs the model check and a direct window request against a window that opens modally, so the
// assertions on it sit in a handler given to dialogs::Script before the call that opens it. SetUp
// stores a four-row model and one document line, then opens that line as the dataset the check
// reads. The handler inspects the grid and ends the dialog, and only then does the opening call
// return its answer to the test. The registry is shared by the whole process, so it is cleared on
// both sides of each test.
class SiparisTeklif : public CompanyTest {
 protected:
  void SetUp() override {
    CompanyTest::SetUp();
    // A fatal failure in the base SetUp returns only from that function, so without this test the
    // code below would go on without a usable company.
    if (HasFatalFailure()) return;
    fixtures::createTables(*db, {"Teklif_Siparis_Modeli_Alt", "Satis_Alt"});
    for (const auto& [group, required] :
         {std::pair{"Monitör", "True"}, {"Kasa", "True"}, {"Klavye", "False"}, {"Kasa", "True"}})
      db->exec(L("INSERT INTO Teklif_Siparis_Modeli_Alt (Teklif_Turu, Stok_Grubu, Gereklilik) "
                 "VALUES ('Bilgisayar', :g, :r)"),
               {{L("g"), L(group)}, {L("r"), L(required)}});
    // One line of Kasa covers just one of the model's two Kasa rows. Monitör, Klavye and the later
    // Kasa stay missing, which gives the three rows expected in the grid.
    db->exec(L("INSERT INTO Satis_Alt (Islem_No, Grup) VALUES (1, 'Kasa')"));
    db->forgetCatalogue();
    createModules();
    windows::clearRegistry();
    registerDocumentsWindows();
    // Needs createModules first, because the dataset borrows DataModule1's connection.
    lines.setConnection(&DataModule1->ADOZNT);
    lines.setSql(L("Select * From Satis_Alt Where Islem_No=1"));
    lines.open();
  }
  void TearDown() override {
    // The fixture's members are destroyed only after TearDown, so the dataset has to be closed
    // here, before the base takes the company down.
    lines.close();
    windows::clearRegistry();
    CompanyTest::TearDown();
  }

  static QStringList row(const QTableWidget* grid, int r) {
    QStringList out;
    // Every cell must hold an item and r must be an existing row: item() returns null for a cell
    // that was never set.
    for (int c = 0; c < grid->columnCount(); ++c) out << grid->item(r, c)->text();
    return out;
  }
  static QStringList titles(const QTableWidget* grid) {
    QStringList out;
    for (int c = 0; c < grid->columnCount(); ++c) out << grid->horizontalHeaderItem(c)->text();
    return out;
  }
  void screenshot(QWidget* w, const char* name) {
    if (const QByteArray dir = qgetenv("BALMO_SCREENSHOTS"); !dir.isEmpty() && GetParam() == Engine::SQLite)
      w->grab().save(QString::fromLocal8Bit(dir) + L("/") + L(name));
  }

  Dataset lines;
};
BALMO_ON_BOTH_ENGINES(SiparisTeklif);

}  // namespace

TEST_P(SiparisTeklif, TheModelCheckListsTheMissingRowsUntilClosed) {
  for (const bool byKey : {false, true}) {
    SCOPED_TRACE(byKey ? "closed with Esc" : "closed with İptal");
    dialogs::Script script;
    bool seen = false;
    script.onDialog([&](QDialog& d) {
      auto* window = qobject_cast<TFormSiparis_Teklif*>(&d);
      // An ASSERT cannot be used here, since it returns no value and this handler must return an
      // int; hence the explicit return on null.
      EXPECT_NE(window, nullptr);
      if (!window) return int(QDialog::Rejected);
      seen = true;
      showActive(window, window->StringGrid1);
      EXPECT_EQ(window->windowTitle(), L("Evrak Modeli"));
      QTableWidget* grid = window->StringGrid1;
      EXPECT_EQ(titles(grid), (QStringList{L("Ürün Grubu"), L("Gereklilik")}));
      EXPECT_EQ(grid->columnWidth(0), 501);
      EXPECT_EQ(grid->rowCount(), 3);
      EXPECT_EQ(row(grid, 0), (QStringList{L("Monitör"), L("Gerekli")}));
      EXPECT_EQ(row(grid, 1), (QStringList{L("Klavye"), L("Opsiyonel")}));
      EXPECT_EQ(row(grid, 2), (QStringList{L("Kasa"), L("Gerekli")}));
      EXPECT_EQ(grid->rowHeight(0), 18);
      EXPECT_EQ(grid->editTriggers(), QAbstractItemView::NoEditTriggers);
      EXPECT_EQ(window->BitBtn1->text(), L("İptal"));
      screenshot(window, "evrak_modeli.png");
      if (byKey)
        press(Qt::Key_Escape);
      else
        window->BitBtn1->click();
      EXPECT_FALSE(window->isVisible());
      return window->result();
    });
    // The monitor and the second case are required and missing, the
    // keyboard optional: no question, the list in the model's order, and no
    // printing.
    EXPECT_EQ(Teklif_Modeli_Kont(lines, L("Bilgisayar")), L("HAYIR"));
    // Without this flag the test could pass with the handler's expectations never run.
    EXPECT_TRUE(seen);
    EXPECT_TRUE(script.unanswered().isEmpty());
    EXPECT_EQ(FormSiparis_Teklif, nullptr);  // freed once closed
  }
}

TEST_P(SiparisTeklif, AnotherOpenerNamesItsOwnColumnsAndCaption) {
  WindowRequest r{L("TFormSiparis_Teklif")};
  r.caption = L("Seri Denetim");
  r.extra.insert(L("titles"), QStringList{L("Ürün Bilgisi"), L("Girilen Seri"), L("Girilen Miktar")});
  r.extra.insert(L("widths"), QVariantList{400, 125, 125});
  // Each element is one row, with its cells in the order of the titles.
  r.extra.insert(L("rows"), QVariantList{QStringList{L("A Ürün A"), L("1"), L("3")}});
  r.showing = Showing::Modal;
  dialogs::Script script;
  script.onDialog([&](QDialog& d) {
    auto& window = dynamic_cast<TFormSiparis_Teklif&>(d);
    EXPECT_EQ(window.windowTitle(), L("Seri Denetim"));
    EXPECT_EQ(titles(window.StringGrid1), (QStringList{L("Ürün Bilgisi"), L("Girilen Seri"), L("Girilen Miktar")}));
    EXPECT_EQ(window.StringGrid1->columnWidth(1), 125);
    EXPECT_EQ(window.StringGrid1->rowCount(), 1);
    EXPECT_EQ(row(window.StringGrid1, 0), (QStringList{L("A Ürün A"), L("1"), L("3")}));
    return int(QDialog::Rejected);
  });
  EXPECT_EQ(windows::exec(r), int(QDialog::Rejected));
}
