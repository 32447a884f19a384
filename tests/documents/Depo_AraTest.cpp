// The warehouse dialog as its openers show it: the stock card's "Depo
// Durumları" with the edit panel that adds and changes the card's
// warehouse rows, and a line's choice among the warehouses in use where
// the item has stock, in their order of use.
#include <gtest/gtest.h>

#include <QAction>
#include <QFrame>
#include <QPushButton>
#include <QTableView>

#include "LinePickFixture.h"
#include "documents/Depo_Ara.h"
#include "platform/DataControls.h"
#include "platform/DataGrid.h"
#include "stock/Stok_Tanim.h"

namespace {

class DepoAra : public LinePickTest {
 protected:
  void SetUp() override {
    LinePickTest::SetUp();
    if (HasFatalFailure()) return;
    db->exec(L("DELETE FROM Depo"));
    // warehouse, order of use, not in use
    for (const auto& [depo, oncelik, kullanma] :
         {std::tuple{"MERKEZ", 2, ""}, {"ŞUBE", 1, ""}, {"YEDEK", 0, "True"}, {"BOŞ", 3, "False"}, {"DIŞ", 4, ""}})
      db->exec(L("INSERT INTO Depo (Depo, Oncelik, Kullanma) VALUES (:d, :o, :k)"),
               {{L("d"), L(depo)}, {L("o"), oncelik}, {L("k"), *kullanma ? QVariant(L(kullanma)) : QVariant()}});
    DataModule2->TableDepo.close();
  }
  void stock(const QString& kod, const QString& depo, double giren, double cikan) {
    db->exec(L("INSERT INTO Depo_Stoklari (Depo_Kodu, Urun_Kodu, Giren, Cikan, Kalan, Kritik_Stok) "
               "VALUES (:d, :u, :g, :c, :k, 1)"),
             {{L("d"), depo}, {L("u"), kod}, {L("g"), giren}, {L("c"), cikan}, {L("k"), giren - cikan}});
  }
  // The item's warehouse rows as stored: warehouse/critical, by warehouse.
  QString stored(const QString& kod) {
    Dataset d(db.get(), L("Select Depo_Kodu, Kritik_Stok From Depo_Stoklari Where Urun_Kodu=:u Order By Depo_Kodu"));
    d.setParam(L("u"), kod);
    d.open();
    QStringList out;
    for (; !d.eof(); d.next())
      out << d.field(L("Depo_Kodu")).asString() + L("/") + QString::number(d.field(L("Kritik_Stok")).asFloat());
    return out.join(L(","));
  }
  static Dataset& rows() { return DataModule1->ADOQueryDepo_Stoklari; }
  static void choose(DBLookupCombo* box, const QString& depo) {
    const int i = box->findText(depo);
    ASSERT_GE(i, 0) << depo.toStdString();
    box->setCurrentIndex(i);
    Q_EMIT box->activated(i);
  }
};
BALMO_ON_BOTH_ENGINES(DepoAra);

}  // namespace

// The card's "Depo Durumları" lists its rows under the panel; "Yeni" adds a
// row for the card, "Kaydet" saves it, a warehouse the card has already is
// refused and stays typed, "Düzenle" changes the critical stock, and
// closing saves the row being typed.
TEST_P(DepoAra, TheStockCardAddsAndChangesItsWarehouseRows) {
  card(L("A"));
  stock(L("A"), L("MERKEZ"), 10, 4);
  stock(L("B"), L("ŞUBE"), 5, 0);
  TFormAnaForm& main = mainWindow();
  ASSERT_TRUE(main.runCommand(L("StokTanm1Click")));
  ASSERT_NE(FormStok, nullptr);
  dialogs::Script script;
  bool seen = false;
  script.onDialog([&](QDialog& d) {
    auto* w = qobject_cast<TFormDepo_Ara*>(&d);
    EXPECT_NE(w, nullptr);
    if (!w) return int(QDialog::Rejected);
    seen = true;
    showActive(w);
    EXPECT_EQ(w->windowTitle(), L("A/A adı"));
    EXPECT_EQ(w->parentWidget(), FormStok);
    EXPECT_TRUE(w->Panel1->isVisible());
    EXPECT_EQ(focused(), w->DBGrid1->view());
    EXPECT_EQ(listedColumn(rows(), L("Depo_Kodu")), L("MERKEZ"));
    EXPECT_EQ(w->DBGrid1->model()->index(0, 3).data().toString(), L("6"));
    EXPECT_EQ(w->DBLookupComboBox1->count(), 5);  // every warehouse

    w->BitBtn3->click();  // "Yeni"
    EXPECT_EQ(rows().state(), DatasetState::Insert);
    EXPECT_EQ(textOf(rows(), L("Urun_Kodu")), L("A"));
    EXPECT_EQ(w->BitBtn3->text(), L("Kaydet"));
    EXPECT_EQ(w->BitBtn4->text(), L("İptal"));
    EXPECT_FALSE(w->DBGrid1->isEnabled());
    EXPECT_EQ(focused(), w->DBLookupComboBox1);
    choose(w->DBLookupComboBox1, L("YEDEK"));
    retype(w->DBEdit1, L("5"));
    screenshot(w, L("depo_ara_stok"));
    w->BitBtn3->click();  // "Kaydet"
    EXPECT_EQ(rows().state(), DatasetState::Browse);
    EXPECT_EQ(w->BitBtn3->text(), L("Yeni"));
    EXPECT_TRUE(w->DBGrid1->isEnabled());
    EXPECT_EQ(stored(L("A")), L("MERKEZ/1,YEDEK/5"));

    // A warehouse the card has already: refused, and still typed.
    w->BitBtn3->click();
    choose(w->DBLookupComboBox1, L("MERKEZ"));
    w->BitBtn3->click();
    EXPECT_EQ(script.shown().size(), 2);
    EXPECT_EQ(script.shown().last().text, L("Bilgilerin Doğruluğunu Kontrol Ediniz...!"));
    EXPECT_EQ(script.shown().last().caption, L("Bilgi Doğruluğu"));
    EXPECT_EQ(rows().state(), DatasetState::Insert);
    EXPECT_EQ(w->BitBtn3->text(), L("Kaydet"));
    w->BitBtn4->click();  // "İptal"
    EXPECT_EQ(rows().state(), DatasetState::Browse);
    EXPECT_EQ(w->BitBtn4->text(), L("Düzenle"));

    // A change of the critical stock, saved as the dialog closes.
    EXPECT_TRUE(rows().locate(L("Depo_Kodu"), L("YEDEK")));
    w->BitBtn4->click();  // "Düzenle"
    EXPECT_EQ(rows().state(), DatasetState::Edit);
    EXPECT_EQ(focused(), w->DBEdit1);
    retype(w->DBEdit1, L("8"));
    press(Qt::Key_Escape);
    EXPECT_FALSE(w->isVisible());
    return w->result();
  });
  FormStok->dxBarButtonDepo->trigger();
  EXPECT_TRUE(seen);
  EXPECT_EQ(stored(L("A")), L("MERKEZ/1,YEDEK/8"));
  EXPECT_EQ(stored(L("B")), L("ŞUBE/1"));
  EXPECT_TRUE(script.unused().isEmpty());
  EXPECT_EQ(FormDepo_Ara, nullptr);
}

// A new row without a warehouse is given up when the dialog closes.
TEST_P(DepoAra, ANewRowWithoutAWarehouseIsNotStored) {
  card(L("A"));
  stock(L("A"), L("MERKEZ"), 10, 4);
  TFormAnaForm& main = mainWindow();
  ASSERT_TRUE(main.runCommand(L("StokTanm1Click")));
  dialogs::Script script;
  script.onDialog([&](QDialog& d) {
    auto& w = dynamic_cast<TFormDepo_Ara&>(d);
    showActive(&w);
    w.BitBtn3->click();
    retype(w.DBEdit1, L("4"));
    w.BitBtn2->click();  // "İptal" of the dialog
    EXPECT_FALSE(w.isVisible());
    return w.result();
  });
  FormStok->dxBarButtonDepo->trigger();
  EXPECT_EQ(stored(L("A")), L("MERKEZ/1"));
  EXPECT_EQ(rows().state(), DatasetState::Browse);
  EXPECT_TRUE(script.shown().size() == 1);  // the dialog only
}

// A line's warehouse: the warehouses in use where the item has stock, in
// their order of use, without the panel; the item's code is bound.
TEST_P(DepoAra, ALineChoosesAmongTheWarehousesInUseWithStock) {
  const QString kod = L("O'NEIL");
  card(kod);
  stock(kod, L("MERKEZ"), 10, 5);
  stock(kod, L("ŞUBE"), 3, 0);
  stock(kod, L("YEDEK"), 9, 0);   // not in use
  stock(kod, L("BOŞ"), 4, 4);     // nothing left
  stock(kod, L("DIŞ"), 2, 3);     // below zero
  stock(L("A"), L("DIŞ"), 7, 0);  // another item
  mainWindow();
  for (const auto& [mode, listed, chosen] :
       {std::tuple{"Kalan", "ŞUBE,MERKEZ", "MERKEZ"}, {"", "BOŞ,DIŞ,MERKEZ,ŞUBE,YEDEK", "DIŞ"}}) {
    SCOPED_TRACE(mode);
    dialogs::Script script;
    script.onDialog([&](QDialog& d) {
      auto& w = dynamic_cast<TFormDepo_Ara&>(d);
      showActive(&w);
      EXPECT_EQ(w.windowTitle(), L("Depo Ara"));
      EXPECT_FALSE(w.Panel1->isVisible());
      EXPECT_EQ(listedColumn(rows(), L("Depo_Kodu")), L(listed));
      if (*mode) screenshot(&w, L("depo_ara_satir"));
      press(Qt::Key_Down);
      press(Qt::Key_Return);
      return w.result();
    });
    WindowRequest r{L("TFormDepo_Ara")};
    r.showing = Showing::Modal;
    r.key = kod;
    r.mode = L(mode);
    QVariant choice;
    ASSERT_EQ(windows::exec(r, &choice), int(QDialog::Accepted));
    EXPECT_EQ(choice.toString(), L(chosen));
  }
}
