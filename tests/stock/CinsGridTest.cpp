// The stock search's column layout on a workstation of its own: the twelve
// default rows made once, rows moved at both ends and in the middle, and
// visibility, caption, width and colours edited in the layout editor.
#include <gtest/gtest.h>

#include <QColor>
#include <QPushButton>
#include <QTableWidget>

#include "data/CinsAraDizayn.h"
#include "data/Fields.h"
#include "fixtures/WindowKeys.h"
#include "platform/ColorValue.h"
#include "platform/Database.h"
#include "platform/Dialogs.h"
#include "platform/Workstation.h"
#include "schema/FirstStart.h"
#include "stock/CinsGrid.h"

namespace {

class CinsAraDizayn : public ::testing::Test {
 protected:
  Connection& store() { return workstation::localStore(); }
  int rowCount() { return store().scalar(L("SELECT COUNT(*) FROM Cins_Ara_Dizayn")).toInt(); }
  // The fields in column order.
  static QStringList fields() {
    QStringList out;
    for (const CinsAraKolon& k : cinsAraDizayn()) out << k.field;
    return out;
  }
  QString stored(const QString& column, const QString& field) {
    return store()
        .scalar(L("SELECT %1 FROM Cins_Ara_Dizayn WHERE Field = :f").arg(column), {{L("f"), field}})
        .toString();
  }

  HomeFolder home;
};

const QStringList kDefaultFields = {L("Mal_Kodu"),    L("Mal_Adi"),         L("Mal_Grubu"), L("Kalan_Mal"),
                                    L("Alis_Fiyat1"), L("Alis_Kur1"),       L("Satis_Fiyati"), L("Satis_Fiyat_Dov"),
                                    L("Marka"),       L("Model"),           L("Barkod"),    L("Reyon")};

}  // namespace

// The first read makes the table with its twelve rows; reading again, the
// workstation's own start-up and a table emptied by hand never leave it
// with more or fewer than those twelve.
TEST_F(CinsAraDizayn, DefaultRowsAreMadeOnce) {
  const QVector<CinsAraKolon> rows = cinsAraDizayn();
  ASSERT_EQ(rows.size(), 12);
  EXPECT_EQ(fields(), kDefaultFields);
  for (int i = 0; i < rows.size(); ++i) {
    EXPECT_EQ(rows[i].order, i);
    EXPECT_EQ(rows[i].visible, i < 8) << rows[i].field.toStdString();  // the four spare columns start hidden
    EXPECT_GT(rows[i].width, 0);
  }
  EXPECT_EQ(rows[1].caption, L("Mal Adı"));
  // Colours are Windows values: 128 is a dark red (red in the low byte).
  EXPECT_EQ(rows[0].colour, -1);
  EXPECT_EQ(rows[0].textColour, 128);
  EXPECT_EQ(*colorvalue::toColor(QString::number(rows[0].textColour)), QColor(128, 0, 0));

  cinsAraDizayn();
  schema::ensureWorkstationTables();
  EXPECT_EQ(rowCount(), 12);
  store().exec(L("DELETE FROM Cins_Ara_Dizayn"));
  EXPECT_EQ(fields(), kDefaultFields);
  EXPECT_EQ(rowCount(), 12);
}

// Moves swap the numbers of two neighbours; the first row up and the last
// row down change nothing, and the editor's cursor stays on the moved row.
TEST_F(CinsAraDizayn, RowsMoveWithinBothEnds) {
  const auto swapped = [](int a, int b) {
    QStringList f = kDefaultFields;
    f.swapItemsAt(a, b);
    return f;
  };
  const struct {
    const char* what;
    int row;
    bool up;
    QStringList after;
    int cursor;
  } cases[] = {
      {"first row up", 0, true, kDefaultFields, 0},
      {"last row down", 11, false, kDefaultFields, 11},
      {"row 3 up", 3, true, swapped(2, 3), 2},
      {"first row down", 0, false, swapped(0, 1), 1},
      {"last row up", 11, true, swapped(10, 11), 10},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    cinsAraDizayn();
    store().exec(L("DELETE FROM Cins_Ara_Dizayn"));  // the defaults again
    TFormCinsGrid form;
    showActive(&form);
    form.DBGrid1->setCurrentCell(c.row, TFormCinsGrid::Etiket);
    (c.up ? form.BitBtn1 : form.BitBtn2)->click();
    EXPECT_EQ(fields(), c.after);
    EXPECT_EQ(form.DBGrid1->currentRow(), c.cursor);
    EXPECT_EQ(form.DBGrid1->item(c.cursor, TFormCinsGrid::Etiket)->text(),
              cinsAraDizayn().at(c.cursor).caption);
    // The numbers stay 0..11 with none twice.
    EXPECT_EQ(store().scalar(L("SELECT COUNT(DISTINCT Kayit_no) FROM Cins_Ara_Dizayn")).toInt(), 12);
    EXPECT_EQ(store().scalar(L("SELECT MAX(Kayit_no) FROM Cins_Ara_Dizayn")).toInt(), 11);
  }
  // The data routine refuses both ends too.
  EXPECT_FALSE(moveCinsAraKolon(0, -1));
  EXPECT_FALSE(moveCinsAraKolon(11, +1));
  EXPECT_FALSE(moveCinsAraKolon(12, -1));
}

// What is typed or chosen in the editor is in the table at once; a width
// that is no number is not kept, and each row shows its own colours.
TEST_F(CinsAraDizayn, EditorSavesEachChange) {
  TFormCinsGrid form;
  showActive(&form);
  if (const QByteArray dir = qgetenv("BALMO_SCREENSHOTS"); !dir.isEmpty())
    form.grab().save(QString::fromLocal8Bit(dir) + L("/cins_ara_dizayn.png"));
  EXPECT_EQ(form.windowTitle(), L("Stok Ara Tablo Yapısı"));
  QTableWidget* g = form.DBGrid1;
  using C = TFormCinsGrid;

  g->item(8, C::Goruntu)->setCheckState(Qt::Checked);  // Marka shown
  g->item(0, C::Goruntu)->setCheckState(Qt::Unchecked);  // Mal_Kodu hidden
  g->item(1, C::Etiket)->setText(L("Ürünün Adı"));
  g->item(2, C::Genislik)->setText(L("140"));
  g->item(3, C::Genislik)->setText(L("geniş"));
  EXPECT_EQ(stored(L("Goruntu"), L("Marka")), L("True"));
  EXPECT_EQ(stored(L("Goruntu"), L("Mal_Kodu")), L("False"));
  EXPECT_EQ(stored(L("Caption"), L("Mal_Adi")), L("Ürünün Adı"));
  EXPECT_EQ(stored(L("Genisilik"), L("Mal_Grubu")).toInt(), 140);
  EXPECT_EQ(stored(L("Genisilik"), L("Kalan_Mal")).toInt(), 75);
  EXPECT_EQ(g->item(3, C::Genislik)->text(), L("75"));

  // Colours: red background (255, red in the low byte) and blue text
  // (16711680); a cancelled choice changes nothing.
  dialogs::Script script;
  script.color(QColor(255, 0, 0)).color(QColor(0, 0, 255)).color(std::nullopt);
  g->setCurrentCell(5, C::Etiket);
  form.BitBtnRenk->click();
  form.BitBtnYazi_Rengi->click();
  form.BitBtnRenk->click();
  EXPECT_EQ(stored(L("Renk"), L("Alis_Kur1")), L("255"));
  EXPECT_EQ(stored(L("Text_Renk"), L("Alis_Kur1")), L("16711680"));
  EXPECT_EQ(g->item(5, C::Renk)->text(), L("255"));
  EXPECT_EQ(g->item(5, C::Etiket)->background().color(), QColor(255, 0, 0));
  EXPECT_EQ(g->item(5, C::Goruntu)->foreground().color(), QColor(0, 0, 255));
  EXPECT_TRUE(script.unused().isEmpty());

  const QVector<CinsAraKolon> rows = cinsAraDizayn();
  EXPECT_FALSE(rows[0].visible);
  EXPECT_TRUE(rows[8].visible);
  EXPECT_EQ(rows[5].colour, 255);
  EXPECT_EQ(rows[5].textColour, 16711680);
  form.BitBtnCikis->click();
  EXPECT_EQ(form.result(), QDialog::Accepted);
}
