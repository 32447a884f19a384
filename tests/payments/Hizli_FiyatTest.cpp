// The grid layout editor "Grid Yapısı" opened as the program opens it: from
// the quick stock data window's "Tablo " button, on a whole company of each
// engine. Moves swap the positions of two layout rows and stand on the moved
// row; a field hidden there is hidden in the opener's rebuilt grid.
#include <gtest/gtest.h>

#include <QPushButton>
#include <QTableView>
#include <QToolButton>
#include <functional>

#include "documents/LinePickFixture.h"
#include "payments/Hizli_Fiyat.h"
#include "payments/PaymentsWindows.h"
#include "platform/DataGrid.h"
#include "stock/FiyatDuzenle.h"

namespace {

Dataset& layoutRows() { return DataModule2->ADOQueryHizli_Tablo; }

class HizliFiyat : public LinePickTest {
 protected:
  void SetUp() override {
    LinePickTest::SetUp();
    if (HasFatalFailure()) return;
    registerPaymentsWindows();
    // Three fields in this order, all shown.
    db->exec(L("DELETE FROM Hizli_Fiyat_Tablo"));
    int sira = 0;
    for (const auto& [alan, etiket] : {std::pair{"Mal_Kodu", "Kod"}, std::pair{"Mal_Adi", "Ad"},
                                       std::pair{"Satis_Fiyat1", "Fiyat"}})
      db->exec(L("INSERT INTO Hizli_Fiyat_Tablo (Alan_Adi, Alan_Etiket, Alan_Goster, Alan_Read_Only, Alan_Sira, "
                 "Alan_Boyut) VALUES (:a, :e, 'True', 'False', :s, 77)"),
               {{L("a"), L(alan)}, {L("e"), L(etiket)}, {L("s"), sira++}});
  }

  // The fields by position as stored, with their positions: "Mal_Kodu:0,...".
  QString stored() {
    QStringList out;
    Dataset q;
    q.setConnection(db.get());
    q.setSql(L("SELECT Alan_Adi, Alan_Sira FROM Hizli_Fiyat_Tablo ORDER BY Alan_Sira, Alan_Adi"));
    q.open();
    for (q.first(); !q.eof(); q.next())
      out << q.value(L("Alan_Adi")).toString() + L(":") + QString::number(q.value(L("Alan_Sira")).toInt());
    return out.join(L(","));
  }

  // The quick stock data window opened by its menu command, its "Tablo "
  // button pressed and the editor worked by `work`, then closed with
  // "&Kapat"; `after` looks at the stock window once the editor is gone.
  void runEditor(const std::function<void(TFormHizli_Fiyat*)>& work,
                 const std::function<void(TFormFiyatDuzenle*)>& after = {}) {
    if (!frame) mainWindow();
    dialogs::Script script;
    script.onDialog([&](QDialog& d) {
      auto* f = qobject_cast<TFormFiyatDuzenle*>(&d);
      EXPECT_NE(f, nullptr);
      if (!f) return int(QDialog::Rejected);
      showActive(f, f->EditBarkod);
      dialogs::Script inner;
      int result = -1;
      inner.onDialog([&](QDialog& e) {
        auto* h = qobject_cast<TFormHizli_Fiyat*>(&e);
        EXPECT_NE(h, nullptr);
        if (!h) return int(QDialog::Rejected);
        EXPECT_EQ(h->windowTitle(), L("Grid Yapısı"));
        showActive(h, h->dxDBGrid1->view());
        work(h);
        h->BitBtn1->click();
        result = h->result();
        return result;
      });
      f->BitBtnTablo->click();
      EXPECT_EQ(inner.shown().size(), 1);
      EXPECT_EQ(result, int(QDialog::Accepted));
      if (after) after(f);
      f->BitBtnKapat->click();
      return f->result();
    });
    ASSERT_TRUE(frame->runCommand(L("Hzl1Click")));
    EXPECT_EQ(script.shown().size(), 1);
  }
};
BALMO_ON_BOTH_ENGINES(HizliFiyat);

}  // namespace

// Each move swaps the current row with the row at the neighbouring position
// (one transaction), reads the rows again and stands on the moved row; up on
// position 0 and down on the last row change nothing.
TEST_P(HizliFiyat, MovesSwapNeighbourPositions) {
  const struct {
    const char* on;
    bool up;
    const char* stored;
    const char* shown;
  } cases[] = {
      {"Mal_Adi", true, "Mal_Adi:0,Mal_Kodu:1,Satis_Fiyat1:2", "Mal_Adi,Mal_Kodu,Satis_Fiyat1"},
      {"Mal_Adi", true, "Mal_Adi:0,Mal_Kodu:1,Satis_Fiyat1:2", "Mal_Adi,Mal_Kodu,Satis_Fiyat1"},  // at 0 now
      {"Mal_Kodu", false, "Mal_Adi:0,Satis_Fiyat1:1,Mal_Kodu:2", "Mal_Adi,Satis_Fiyat1,Mal_Kodu"},
      {"Mal_Kodu", false, "Mal_Adi:0,Satis_Fiyat1:1,Mal_Kodu:2", "Mal_Adi,Satis_Fiyat1,Mal_Kodu"},  // the last
      {"Mal_Kodu", true, "Mal_Adi:0,Mal_Kodu:1,Satis_Fiyat1:2", "Mal_Adi,Mal_Kodu,Satis_Fiyat1"},
  };
  runEditor([&](TFormHizli_Fiyat* h) {
    EXPECT_EQ(h->dxDBGrid1->dataset(), &layoutRows());
    QStringList captions;
    for (const GridColumn& c : h->dxDBGrid1->columns())
      if (c.visible) captions << c.caption + L("/") + QString::number(c.width);
    EXPECT_EQ(captions.join(L(",")), L("Göster/77,Alan/229,Boyutu/70"));
    for (const auto& c : cases) {
      ASSERT_TRUE(layoutRows().locate(L("Alan_Adi"), L(c.on)));
      (c.up ? h->SpeedButton1 : h->SpeedButton2)->click();
      EXPECT_EQ(stored(), L(c.stored)) << c.on << (c.up ? " up" : " down");
      EXPECT_EQ(listedColumn(layoutRows(), L("Alan_Adi")), L(c.shown)) << c.on;
      EXPECT_EQ(layoutRows().value(L("Alan_Adi")).toString(), L(c.on)) << "the moved row stays current";
    }
  });
}

// A field unticked under "Göster" is saved as "False" as the dialog closes,
// and the stock window's grid, rebuilt from the rows, hides it; the others
// keep their places and stay shown.
TEST_P(HizliFiyat, AHiddenFieldLeavesTheOpenersGrid) {
  runEditor(
      [](TFormHizli_Fiyat* h) {
        ASSERT_TRUE(layoutRows().locate(L("Alan_Adi"), L("Mal_Adi")));
        h->dxDBGrid1->setCurrentColumn(L("Alan_Goster"));
        showActive(h, h->dxDBGrid1->view());
        press(Qt::Key_Space);
      },
      [](TFormFiyatDuzenle* f) {
        QStringList shown;
        for (const GridColumn& c : f->dxDBGrid1->columns())
          if (c.visible) shown << c.fieldName;
        EXPECT_FALSE(shown.contains(L("Mal_Adi"))) << shown.join(L(",")).toStdString();
        EXPECT_EQ(shown.mid(0, 2), (QStringList{L("Mal_Kodu"), L("Satis_Fiyat1")}));
      });
  EXPECT_EQ(db->scalar(L("SELECT Alan_Goster FROM Hizli_Fiyat_Tablo WHERE Alan_Adi = 'Mal_Adi'")).toString(),
            L("False"));
  EXPECT_FALSE(layoutRows().editing());
}
