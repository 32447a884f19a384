// The line finder: one criterion at a time, Enter looks for it, and the
// document windows' locate rule over their lines (barcode exact, code or
// name as a prefix with letter case significant); and the unit picker of a
// line's item.
#include <gtest/gtest.h>

#include <QLineEdit>

#include "LinePickFixture.h"
#include "data/LineFind.h"
#include "documents/Miktar_Birim.h"
#include "documents/Satir_Urun_Ara.h"
#include "platform/DataGrid.h"

namespace {

class SatirUrunAra : public LinePickTest {};
BALMO_ON_BOTH_ENGINES(SatirUrunAra);

}  // namespace

// Entering an edit empties the other two; Up and Down move between the
// edits; Enter in one hands the three texts back.
TEST_P(SatirUrunAra, OnlyOneCriterionIsHandedBack) {
  mainWindow();
  dialogs::Script script;
  script.onDialog([&](QDialog& d) {
    auto& w = dynamic_cast<TFormUrun_Satir_Ara&>(d);
    showActive(&w);
    EXPECT_EQ(w.windowTitle(), L("Ürün Satır Ara"));
    EXPECT_EQ(focused(), w.EditMal_Kodu);
    typeIntoFocus(L("AB"));
    press(Qt::Key_Down);
    EXPECT_EQ(focused(), w.EditMal_Adi);
    EXPECT_TRUE(w.EditMal_Kodu->text().isEmpty());
    typeIntoFocus(L("Çay"));
    press(Qt::Key_Up);
    press(Qt::Key_Up);
    EXPECT_EQ(focused(), w.EditBarkod);
    EXPECT_TRUE(w.EditMal_Adi->text().isEmpty());
    typeIntoFocus(L("869"));
    screenshot(&w, L("urun_satir_ara"));
    press(Qt::Key_Return);
    return w.result();
  });
  WindowRequest r{L("TFormUrun_Satir_Ara")};
  r.showing = Showing::Modal;
  QVariant choice;
  ASSERT_EQ(windows::exec(r, &choice), int(QDialog::Accepted));
  EXPECT_EQ(choice.toMap(),
            (QVariantMap{{L("Barkod"), L("869")}, {L("Mal_Kodu"), QString()}, {L("Mal_Adi"), QString()}}));
}

TEST_P(SatirUrunAra, TheLinesAreLocatedByTheFilledCriterion) {
  for (const auto& [kod, ad, barkod] :
       {std::tuple{"AB1", "Çay Bardağı", "8690001"}, {"AB2", "çay kaşığı", "86900011"}, {"XY", "Çaydanlık", "8690002"}})
    db->exec(L("INSERT INTO Stok (Mal_Kodu, Mal_Adi, Barkod) VALUES (:k, :a, :b)"),
             {{L("k"), L(kod)}, {L("a"), L(ad)}, {L("b"), L(barkod)}});
  Dataset lines(&DataModule1->ADOZNT, L("Select Mal_Kodu, Mal_Adi, Barkod From Stok Order By Mal_Kodu"));
  lines.open();
  const struct {
    const char *barkod, *kod, *ad;
    bool found;
    const char* at;  // the line's code afterwards
  } cases[] = {
      {"86900011", "", "", true, "AB2"},   // the barcode exactly
      {"869000", "XY", "", false, "AB2"},  // a barcode's beginning finds nothing; the code is not tried
      {"", "AB", "", true, "AB1"},         // a code's beginning
      {"", "ab", "", false, "AB1"},        // letter case counts
      {"", "", "çay", true, "AB2"},        // a name's beginning, as typed
      {"", "", "Çayd", true, "XY"},       {"", "", "", false, "XY"},  // nothing filled: nothing moves
      {"", "XY", "Çay", true, "XY"},                                  // the code before the name
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.barkod) + "/" + c.kod + "/" + c.ad);
    const QVariantMap choice{{L("Barkod"), L(c.barkod)}, {L("Mal_Kodu"), L(c.kod)}, {L("Mal_Adi"), L(c.ad)}};
    EXPECT_EQ(locateLine(lines, choice), c.found);
    EXPECT_EQ(textOf(lines, L("Mal_Kodu")), L(c.at));
  }
}

// The unit picker lists the item's units with their prices in the price
// format; Enter chooses the unit.
TEST_P(SatirUrunAra, TheUnitPickerListsTheItemsUnits) {
  card(L("O'K"));
  unit(L("O'K"), L("Adet"), 1);
  unit(L("O'K"), L("Koli"), 12);
  unit(L("B"), L("Paket"), 6);
  db->exec(L("UPDATE Birim SET Fiyat=1234.5, Doviz='USD' WHERE Birim='Koli'"));
  mainWindow();
  dialogs::Script script;
  script.onDialog([&](QDialog& d) {
    auto& w = dynamic_cast<TFormMiktar_Birim&>(d);
    showActive(&w);
    EXPECT_EQ(w.windowTitle(), L("Birim"));
    EXPECT_EQ(focused(), w.DBGrid1->view());
    EXPECT_EQ(listedColumn(w.QueryMiktar_Birim, L("Birim")), L("Adet,Koli"));
    EXPECT_EQ(w.DBGrid1->model()->index(1, 2).data().toString(), L("1.234,50"));
    EXPECT_EQ(w.DBGrid1->model()->headerData(3, Qt::Horizontal).toString(), L("Döviz"));
    screenshot(&w, L("miktar_birim"));
    press(Qt::Key_Down);
    press(Qt::Key_Return);
    return w.result();
  });
  WindowRequest r{L("TFormMiktar_Birim")};
  r.showing = Showing::Modal;
  r.key = L("O'K");
  QVariant choice;
  ASSERT_EQ(windows::exec(r, &choice), int(QDialog::Accepted));
  EXPECT_EQ(choice.toString(), L("Koli"));
}
