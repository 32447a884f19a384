// The staff picker: each search field narrows the list alone by the
// beginning of its column (letters typed become capitals, case does not
// matter to the search, "%" is a character like any other); emptying a
// field lists all staff again; the choice is the chosen row.
#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTableView>

#include "PickerFixture.h"
#include "common/PersonelAra.h"
#include "data/Fields.h"
#include "platform/DataGrid.h"
#include "platform/Dataset.h"

namespace {

class PersonelAra : public PickerTest {
 protected:
  void SetUp() override {
    PickerTest::SetUp();
    if (HasFatalFailure()) return;
    const struct {
      const char *kod, *cari, *ad, *soyad;
    } staff[] = {
        {"E1", "P001", "AYŞE", "YILMAZ"}, {"E2", "P002", "ALİ", "YILDIZ"}, {"E3", "P010", "İSMAİL", "AKSOY"},
        {"E4", "P%5", "MEHMET", "AK"},    {"E5", "R100", "ıŞIL", "DEMİR"},
    };
    for (const auto& s : staff)
      db->exec(L("INSERT INTO Eleman (Eleman_Kodu, Cari_Kod, Eleman_Adi, Eleman_Soyadi) VALUES (:k, :c, :a, :s)"),
               {{L("k"), L(s.kod)}, {L("c"), L(s.cari)}, {L("a"), L(s.ad)}, {L("s"), L(s.soyad)}});
  }
  static WindowRequest request() { return WindowRequest{L("TFormPersonelAra")}; }
  // The staff codes the list shows, in its order.
  static QStringList listed(TFormPersonelAra& d) {
    QStringList out;
    Dataset& t = d.TableMusAra;
    for (int r = 0; r < d.DBGrid1->model()->rowCount(); ++r)
      out << t.valueAt(d.DBGrid1->datasetRow(r), t.field(L("Eleman_Kodu")).index()).toString();
    out.sort();
    return out;
  }
  static void type(QLineEdit* field, const char* text) {
    field->setFocus();
    field->selectAll();
    if (*text)
      typeIntoFocus(L(text));
    else
      press(Qt::Key_Delete);
  }
};
BALMO_ON_BOTH_ENGINES(PersonelAra);

}  // namespace

// All staff, the dialog in the middle of the screen rather than over the
// window that opened it.
TEST_P(PersonelAra, ListsAllStaffWhenActivated) {
  QWidget caller;
  caller.setGeometry(0, 0, 160, 120);
  caller.show();
  WindowRequest r = request();
  r.owner = &caller;
  run<TFormPersonelAra>(r, [this](TFormPersonelAra& d) {
    EXPECT_EQ(FormPersonelAra, &d);
    EXPECT_EQ(d.windowTitle(), L("Personel Arama"));
    EXPECT_EQ(d.Label1->text(), L("Cari Kod"));
    EXPECT_EQ(d.Label2->text(), L("AD"));
    EXPECT_EQ(d.Label3->text(), L("SOYAD"));
    EXPECT_EQ(listed(d), (QStringList{L("E1"), L("E2"), L("E3"), L("E4"), L("E5")}));
    QAbstractItemModel* m = d.DBGrid1->model();
    EXPECT_EQ(m->headerData(0, Qt::Horizontal).toString(), L("PERSONEL NO"));
    EXPECT_FALSE(m->flags(m->index(0, 0)) & Qt::ItemIsEditable);
    const QPoint middle = d.screen()->availableGeometry().center();
    EXPECT_LE((d.frameGeometry().center() - middle).manhattanLength(), 8);
    screenshot(d, "personel_ara");
  });
}

// Only the field just changed narrows the list; emptying it lists every
// one again, whatever the other fields hold.
TEST_P(PersonelAra, EachFieldNarrowsTheListAlone) {
  const struct {
    const char* field;  // EditMusNo, EditAd or EditSoyad
    const char* typed;
    const char* shows;  // what the field then holds
    QStringList listed;
  } steps[] = {
      {"EditAd", "a", "A", {L("E1"), L("E2")}},
      {"EditSoyad", "yıl", "YIL", {L("E1"), L("E2")}},
      {"EditSoyad", "ak", "AK", {L("E3"), L("E4")}},                         // the name field is not combined
      {"EditSoyad", "", "", {L("E1"), L("E2"), L("E3"), L("E4"), L("E5")}},  // cleared: all again
      {"EditAd", "i", "İ", {L("E3")}},                                       // capitals the Turkish way
      {"EditAd", "ış", "IŞ", {L("E5")}},                                     // found whatever case it is stored in
      {"EditMusNo", "p0", "P0", {L("E1"), L("E2"), L("E3")}},
      {"EditMusNo", "p%", "P%", {L("E4")}},  // "%" is itself
      {"EditMusNo", "P_0", "P_0", {}},       // and so is "_"
      {"EditMusNo", "", "", {L("E1"), L("E2"), L("E3"), L("E4"), L("E5")}},
      {"EditAd", "Z", "Z", {}},
  };
  run<TFormPersonelAra>(request(), [&](TFormPersonelAra& d) {
    for (const auto& s : steps) {
      SCOPED_TRACE(std::string(s.field) + " " + s.typed);
      QLineEdit* field = d.findChild<QLineEdit*>(L(s.field));
      ASSERT_NE(field, nullptr);
      type(field, s.typed);
      EXPECT_EQ(field->text(), L(s.shows));
      EXPECT_EQ(listed(d), s.listed);
    }
  });
}

// OK gives the chosen row; Enter goes from field to field and on to the
// list, where it chooses; Up goes back; a list with nobody in it chooses
// nothing.
TEST_P(PersonelAra, ChoosesTheRowTheListIsOn) {
  const Outcome out = run<TFormPersonelAra>(request(), [](TFormPersonelAra& d) {
    type(d.EditSoyad, "yılm");
    d.EditMusNo->setFocus();
    press(Qt::Key_Return);
    EXPECT_EQ(focused(), d.EditAd);
    press(Qt::Key_Down);
    EXPECT_EQ(focused(), d.EditSoyad);
    press(Qt::Key_Up);
    EXPECT_EQ(focused(), d.EditAd);
    press(Qt::Key_Return);
    press(Qt::Key_Return);
    EXPECT_EQ(focused(), d.DBGrid1->view());
    press(Qt::Key_Return);
    EXPECT_FALSE(d.isVisible());
  });
  EXPECT_EQ(out.result, QDialog::Accepted);
  const QVariantMap row = out.choice.toMap();
  EXPECT_EQ(row.keys(), (QStringList{L("Cari_Kod"), L("Eleman_Adi"), L("Eleman_Kodu"), L("Eleman_Soyadi")}));
  EXPECT_EQ(row.value(L("Eleman_Kodu")).toString(), L("E1"));
  EXPECT_EQ(row.value(L("Cari_Kod")).toString(), L("P001"));
  EXPECT_EQ(row.value(L("Eleman_Adi")).toString(), L("AYŞE"));
  EXPECT_EQ(row.value(L("Eleman_Soyadi")).toString(), L("YILMAZ"));

  const Outcome none = run<TFormPersonelAra>(request(), [](TFormPersonelAra& d) {
    type(d.EditAd, "Q");
    d.BitBtn1->click();
  });
  EXPECT_EQ(none.result, QDialog::Rejected);
  EXPECT_FALSE(none.choice.isValid());
}
