// The profile picker "Fiş Türü Arama": every profile listed by name in its
// colours, the settings of the one under the cursor beside the list and
// never changed there, the express documents' narrower list, OK, a double
// click and Esc, and the shared profiles standing on the profile under the
// cursor however the picker closes.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

#include "PickerFixture.h"
#include "common/Fis_Tur_Ara.h"
#include "data/DataModule1.h"
#include "data/Fields.h"
#include "platform/DataGrid.h"
#include "platform/Dataset.h"

namespace {

class FisTurAra : public PickerTest {
 protected:
  void SetUp() override {
    PickerTest::SetUp();
    if (HasFatalFailure()) return;
    fixtures::createTables(*db, {"Fis_Turu"});
    db->forgetCatalogue();
    const struct {
      const char *name, *kind, *integrated, *express, *renk, *yazi;
    } profiles[] = {
        {"FATURALANDI", "Fatura", "True", "False", "", ""},
        {"VARSAYILAN", "Fatura", "True", "False", "255", "16777215"},
        {"EXPRESS", "Fiş", "True", "True", "", "16711680"},
        {"IPTAL", "Fatura", "False", "False", "kırmızı", ""},
        {"TOPTAN", "İrsaliyeli Fatura", "False", "True", "65280", ""},
    };
    for (const auto& p : profiles)
      db->exec(L("INSERT INTO Fis_Turu (Fis_Adi, Fis_Turu, Stok_Entegre, Cari_Entegre, Express, Renk, Text_Renk, "
                 "Kar, Kdv_Oran, Kdv_Ekle, Uyg_Sat_Fiyat) VALUES (:a, :t, :e, :e, :x, :r, :y, 12.5, 20, 'Dahil', "
                 "'Satış Fiyatı2')"),
               {{L("a"), L(p.name)},
                {L("t"), L(p.kind)},
                {L("e"), L(p.integrated)},
                {L("x"), L(p.express)},
                {L("r"), L(p.renk)},
                {L("y"), L(p.yazi)}});
    // The shared profiles, open before the picker (as a document window
    // leaves them), on the first profile.
    DataModule1->TableFis_Turu.open();
  }
  static WindowRequest request() { return WindowRequest{L("TFormFis_Tur_Ara")}; }
  static QString current(TFormFis_Tur_Ara& d) { return textOf(d.ADOQueryFis_Turu, L("Fis_Adi")); }
  // The list's row showing a profile.
  static int rowOf(TFormFis_Tur_Ara& d, const QString& name) {
    Dataset& t = d.ADOQueryFis_Turu;
    for (int r = 0; r < d.dxDBGrid1->model()->rowCount(); ++r)
      if (t.valueAt(d.dxDBGrid1->datasetRow(r), t.field(L("Fis_Adi")).index()).toString() == name) return r;
    return -1;
  }
  static QString shown(TFormFis_Tur_Ara& d, const char* field) {
    QWidget* w = d.inspectorValue(L(field));
    if (auto* box = qobject_cast<QCheckBox*>(w)) return box->isChecked() ? L("[x]") : L("[ ]");
    if (auto* edit = qobject_cast<QLineEdit*>(w)) return edit->text();
    return L("?");
  }
  static QString sharedProfile() { return textOf(DataModule1->TableFis_Turu, L("Fis_Adi")); }
};
BALMO_ON_BOTH_ENGINES(FisTurAra);

}  // namespace

// Every profile by name, with the settings of the one under the cursor;
// typing its first letters finds a profile and OK hands back its name. The
// shared profiles stand on it afterwards.
TEST_P(FisTurAra, ListsEveryProfileWithItsSettingsAndHandsBackTheChosenName) {
  const Outcome out = run<TFormFis_Tur_Ara>(request(), [this](TFormFis_Tur_Ara& d) {
    EXPECT_EQ(d.windowTitle(), L("Fiş Türü Arama"));
    EXPECT_EQ(listedColumn(d.ADOQueryFis_Turu, L("Fis_Adi")), L("EXPRESS,FATURALANDI,IPTAL,TOPTAN,VARSAYILAN"));
    EXPECT_EQ(focused(), d.dxDBGrid1->view());
    EXPECT_EQ(shown(d, "Fis_Adi"), L("EXPRESS"));
    EXPECT_EQ(shown(d, "Express"), L("[x]"));

    typeIntoFocus(L("T"));
    EXPECT_EQ(current(d), L("TOPTAN"));
    const struct {
      const char* field;
      const char* shows;
    } settings[] = {
        {"Fis_Adi", "TOPTAN"},   {"Fis_Turu", "İrsaliyeli Fatura"},
        {"Kdv_Ekle", "Dahil"},   {"Uyg_Sat_Fiyat", "Satış Fiyatı2"},
        {"Renk", "65280"},       {"Text_Renk", ""},
        {"Stok_Entegre", "[ ]"}, {"Cari_Entegre", "[ ]"},
        {"Express", "[x]"},
    };
    for (const auto& s : settings) EXPECT_EQ(shown(d, s.field), L(s.shows)) << s.field;
    EXPECT_NE(shown(d, "Kar"), QString());

    // Nothing is changed here: typing only searches, a click on a switch
    // does not tick it.
    QTest::mouseClick(d.inspectorValue(L("Stok_Entegre")), Qt::LeftButton);
    EXPECT_EQ(shown(d, "Stok_Entegre"), L("[ ]"));
    EXPECT_EQ(d.ADOQueryFis_Turu.state(), DatasetState::Browse);
    screenshot(d, "fis_tur_ara");
    press(Qt::Key_Return);
  });
  EXPECT_EQ(out.result, QDialog::Accepted);
  EXPECT_EQ(out.choice, QVariant(L("TOPTAN")));
  EXPECT_EQ(sharedProfile(), L("TOPTAN"));
  EXPECT_EQ(db->scalar(L("SELECT Stok_Entegre FROM Fis_Turu WHERE Fis_Adi='TOPTAN'")).toString(), L("False"));
}

// Each row in its profile's colours: Renk the background, Text_Renk the
// text; an empty value or one that is no colour number keeps the grid's.
TEST_P(FisTurAra, RowsArePaintedInTheirProfilesColours) {
  run<TFormFis_Tur_Ara>(request(), [this](TFormFis_Tur_Ara& d) {
    const struct {
      const char* name;
      QColor background, text;
    } rows[] = {
        {"VARSAYILAN", QColor(255, 0, 0), QColor(255, 255, 255)},
        {"EXPRESS", QColor(), QColor(0, 0, 255)},
        {"TOPTAN", QColor(0, 255, 0), QColor()},
        {"FATURALANDI", QColor(), QColor()},
        {"IPTAL", QColor(), QColor()},  // "kırmızı" is no colour number
    };
    for (const auto& r : rows) {
      SCOPED_TRACE(r.name);
      const int row = d.dxDBGrid1->datasetRow(rowOf(d, L(r.name)));
      ASSERT_GE(row, 0);
      EXPECT_EQ(d.rowBackground(row), r.background);
      EXPECT_EQ(d.rowText(row), r.text);
    }
    // What the grid paints: VARSAYILAN's cell, not the current row, on red.
    const QModelIndex cell = d.dxDBGrid1->model()->index(rowOf(d, L("VARSAYILAN")), 0);
    const QImage image = d.dxDBGrid1->view()->viewport()->grab(d.dxDBGrid1->view()->visualRect(cell)).toImage();
    EXPECT_EQ(image.pixelColor(image.width() - 4, image.height() / 2), QColor(255, 0, 0));
    d.reject();
  });
}

// A colour text that is no colour number (a word, a decimal, a system
// colour's negative number, one beyond the colours) paints the row as an
// empty one does, and its settings row shows no colour.
TEST_P(FisTurAra, AColourTextThatIsNoColourNumberPaintsPlainly) {
  run<TFormFis_Tur_Ara>(request(), [this](TFormFis_Tur_Ara& d) {
    Dataset& q = d.ADOQueryFis_Turu;
    const auto paint = [&](const char* renk, const char* yazi) {
      db->exec(L("UPDATE Fis_Turu SET Renk=:r, Text_Renk=:y WHERE Fis_Adi='IPTAL'"), {{L("r"), L(renk)}, {L("y"), L(yazi)}});
      q.close();
      q.open();
      EXPECT_TRUE(q.locate(L("Fis_Adi"), L("IPTAL")));
      const QModelIndex cell = d.dxDBGrid1->model()->index(rowOf(d, L("IPTAL")), 0);
      // The cell's colours away from the current row's.
      EXPECT_TRUE(q.locate(L("Fis_Adi"), L("EXPRESS")));
      const QImage image = d.dxDBGrid1->view()->viewport()->grab(d.dxDBGrid1->view()->visualRect(cell)).toImage();
      return image.pixelColor(image.width() - 4, image.height() / 2);
    };
    const QColor plain = paint("", "");
    for (const char* text : {"kırmızı", "12.5", "-16777201", "16777216", " "}) {
      SCOPED_TRACE(text);
      EXPECT_EQ(paint(text, text), plain);
      const int row = d.dxDBGrid1->datasetRow(rowOf(d, L("IPTAL")));
      EXPECT_FALSE(d.rowBackground(row).isValid());
      EXPECT_FALSE(d.rowText(row).isValid());
      EXPECT_TRUE(q.locate(L("Fis_Adi"), L("IPTAL")));
      EXPECT_TRUE(d.inspectorValue(L("Renk"))->styleSheet().isEmpty());
      EXPECT_TRUE(d.inspectorValue(L("Text_Renk"))->styleSheet().isEmpty());
    }
    EXPECT_NE(paint("255", ""), plain);  // the same cell does show a colour
    d.reject();
  });
}

// The express documents list only the express profiles; a double click
// takes one.
TEST_P(FisTurAra, TheExpressDocumentsListOnlyExpressProfiles) {
  WindowRequest r = request();
  r.extra.insert(L("Express"), L("True"));
  const Outcome out = run<TFormFis_Tur_Ara>(r, [this](TFormFis_Tur_Ara& d) {
    EXPECT_EQ(listedColumn(d.ADOQueryFis_Turu, L("Fis_Adi")), L("EXPRESS,TOPTAN"));
    const QModelIndex cell = d.dxDBGrid1->model()->index(rowOf(d, L("TOPTAN")), 0);
    QTest::mouseClick(d.dxDBGrid1->view()->viewport(), Qt::LeftButton, {},
                      d.dxDBGrid1->view()->visualRect(cell).center());
    QTest::mouseDClick(d.dxDBGrid1->view()->viewport(), Qt::LeftButton, {},
                       d.dxDBGrid1->view()->visualRect(cell).center());
  });
  EXPECT_EQ(out.result, QDialog::Accepted);
  EXPECT_EQ(out.choice, QVariant(L("TOPTAN")));
}

// Cancelled (Esc, İptal, the close box) the picker hands back nothing, yet
// the shared profiles stand on the profile under the cursor. They are read
// afresh when the picker is made; an empty list closes OK as cancelled.
TEST_P(FisTurAra, CancelStillMovesTheSharedProfilesAndAnEmptyListChoosesNothing) {
  const struct {
    const char* how;
    std::function<void(TFormFis_Tur_Ara&)> close;
  } ways[] = {
      {"Esc", [](TFormFis_Tur_Ara&) { press(Qt::Key_Escape); }},
      {"İptal", [](TFormFis_Tur_Ara& d) { d.BitBtn2->click(); }},
      {"close box", [](TFormFis_Tur_Ara& d) { d.close(); }},
  };
  for (const auto& w : ways) {
    SCOPED_TRACE(w.how);
    DataModule1->TableFis_Turu.locate(L("Fis_Adi"), L("FATURALANDI"));
    const Outcome out = run<TFormFis_Tur_Ara>(request(), [&w](TFormFis_Tur_Ara& d) {
      typeIntoFocus(L("V"));
      EXPECT_EQ(current(d), L("VARSAYILAN"));
      w.close(d);
    });
    EXPECT_EQ(out.result, QDialog::Rejected);
    EXPECT_FALSE(out.choice.isValid());
    EXPECT_EQ(sharedProfile(), L("VARSAYILAN"));
  }

  // A profile added since the shared profiles were read is there too: the
  // picker reads them afresh.
  db->exec(L("INSERT INTO Fis_Turu (Fis_Adi) VALUES ('YENİ')"));
  const Outcome added = run<TFormFis_Tur_Ara>(request(), [](TFormFis_Tur_Ara& d) {
    typeIntoFocus(L("Y"));
    d.BitBtn1->click();
  });
  EXPECT_EQ(added.choice, QVariant(L("YENİ")));
  EXPECT_EQ(sharedProfile(), L("YENİ"));

  db->exec(L("DELETE FROM Fis_Turu"));
  const Outcome empty = run<TFormFis_Tur_Ara>(request(), [](TFormFis_Tur_Ara& d) {
    EXPECT_EQ(d.ADOQueryFis_Turu.recordCount(), 0);
    d.BitBtn1->click();
  });
  EXPECT_EQ(empty.result, QDialog::Rejected);
  EXPECT_FALSE(empty.choice.isValid());
  EXPECT_TRUE(DataModule1->TableFis_Turu.isEmpty());
}
