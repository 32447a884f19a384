// The line pick dialogs opened by the windows that ask for them today: the
// unit list's F5 in its currency and label columns, the service fees' F5
// in the VAT state, the discount brackets' F5 in the currency and order
// type, and the stock search's other-currency prices; each dialog's keys
// choose and its choice reaches the opener's row.
#include <gtest/gtest.h>

#include <QHeaderView>
#include <QPushButton>
#include <QTableView>

#include "LinePickFixture.h"
#include "documents/Doviz_Satis_Fiyat.h"
#include "documents/Pesin_Ekran.h"
#include "documents/S_Turu.h"
#include "documents/Satis_Kur.h"
#include "platform/DataGrid.h"
#include "shell/Servis_Bedelleri.h"
#include "stock/CinsAra.h"
#include "stock/Indirim_Dilim.h"
#include "stock/Urun_Birim.h"

namespace {

class LinePickOpeners : public LinePickTest {
 protected:
  void SetUp() override {
    LinePickTest::SetUp();
    if (HasFatalFailure()) return;
    currencies();
  }
  // A grid's cell of its current row in a column, current and focused.
  static void toCell(DataGrid* grid, const char* field) {
    QTableView* view = grid->view();
    QApplication::setActiveWindow(view->window());  // back from a dialog closed
    view->setFocus();
    const int row = view->currentIndex().isValid() ? view->currentIndex().row() : 0;
    view->setCurrentIndex(grid->model()->index(row, grid->columnOf(L(field))));
    ASSERT_EQ(focused(), view);
  }
  // The currency picker's rows, chosen by going down `down` rows.
  std::function<int(QDialog&)> currencyPicker(int down, QStringList* listed = nullptr) {
    return [this, down, listed](QDialog& d) {
      auto* w = qobject_cast<TFormSatis_Kur*>(&d);
      EXPECT_NE(w, nullptr);
      if (!w) return int(QDialog::Rejected);
      showActive(w);
      EXPECT_EQ(w->windowTitle(), L("Döviz Bilgileri"));
      EXPECT_EQ(focused(), w->DBGrid1->view());
      if (listed) *listed << listedColumn(DataModule2->TablePara, L("Kisaltma"));
      press(Qt::Key_Delete, Qt::ControlModifier);  // swallowed
      EXPECT_EQ(db->scalar(L("SELECT COUNT(*) FROM Para")).toInt(), 3);
      screenshot(w, L("satis_kur"));
      for (int i = 0; i < down; ++i) press(Qt::Key_Down);
      press(Qt::Key_Return);
      return w->result();
    };
  }
  // The text chooser: its caption and texts, chosen by going down a row.
  std::function<int(QDialog&)> textChooser(const QString& caption, const QStringList& texts) {
    return [this, caption, texts](QDialog& d) {
      auto* w = qobject_cast<TFormPesin_Ekran*>(&d);
      EXPECT_NE(w, nullptr);
      if (!w) return int(QDialog::Rejected);
      showActive(w);
      EXPECT_EQ(w->windowTitle(), caption);
      QStringList shown;
      for (int r = 0; r < w->StringGrid1->rowCount(); ++r) shown << row(w->StringGrid1, r).join(L("|"));
      EXPECT_EQ(shown, texts);
      EXPECT_EQ(w->StringGrid1->columnWidth(0), 200);
      EXPECT_TRUE(w->StringGrid1->horizontalHeader()->isHidden());
      EXPECT_EQ(focused(), w->StringGrid1);
      screenshot(w, L("pesin_ekran"));
      press(Qt::Key_Down);
      press(Qt::Key_Return);
      return w->result();
    };
  }
};
BALMO_ON_BOTH_ENGINES(LinePickOpeners);

}  // namespace

// F5 in the unit list's currency column opens the currency picker, in its
// label column the text chooser; the choices go into the unit's row.
TEST_P(LinePickOpeners, TheUnitListsF5) {
  card(L("K1"));
  unit(L("K1"), L("Adet"), 1);
  unit(L("K1"), L("Koli"), 12);
  ASSERT_TRUE(DataModule2->Stok_Bul(L("K1"), true, L("Mal_Kodu")));
  TFormAnaForm& main = mainWindow();
  dialogs::Script script;
  QStringList listed;
  script.onDialog([&](QDialog& d) {
    auto& form = dynamic_cast<TFormUrun_Birim&>(d);
    showActive(&form);
    Dataset& u = DataModule2->TableUrunBirim;
    EXPECT_TRUE(u.locate(L("Birim"), L("Koli")));
    toCell(form.DBGrid1, "Doviz");
    press(Qt::Key_F5);
    EXPECT_EQ(textOf(u, L("Doviz")), L("USD"));
    toCell(form.DBGrid1, "Etiket");
    press(Qt::Key_F5);
    EXPECT_EQ(textOf(u, L("Etiket")), L("Hayır"));
    form.BitBtn3->click();
    return form.result();
  });
  script.onDialog(currencyPicker(1, &listed));
  script.onDialog(textChooser(L("Türü"), {L("Evet"), L("Hayır")}));
  WindowRequest r{L("TFormUrun_Birim")};
  r.showing = Showing::Modal;
  r.owner = &main;
  r.key = L("K1");
  r.dataSource = &DataModule2->TableStok;
  windows::exec(r);
  EXPECT_EQ(listed, QStringList{L("TL,USD,EUR")});
  EXPECT_TRUE(script.unused().isEmpty());
  EXPECT_EQ(db->scalar(L("SELECT Doviz || '/' || Etiket FROM Birim WHERE Birim='Koli'")).toString(), L("USD/Hayır"));
  EXPECT_EQ(FormSatis_Kur, nullptr);
  EXPECT_EQ(FormPesin_Ekran, nullptr);
}

// The service fees' F5 in the VAT state offers "Dahil" and "Dahil Değil".
TEST_P(LinePickOpeners, TheServiceFeesF5) {
  db->exec(
      L("INSERT INTO Servis_Bedelleri (Servis_Adi, Servis_Aciklama, Servis_Ucreti, Doviz, Kdv_Oran, Kdv_Durum) "
        "VALUES ('MONTAJ', 'KAPI', 250, 'TL', 20, 'Dahil')"));
  TFormAnaForm& main = mainWindow();
  ASSERT_TRUE(main.runCommand(L("ServisBedelleri1Click")));
  ASSERT_NE(FormServis_Bedelleri, nullptr);
  EXPECT_TRUE(main.childWindows().contains(FormServis_Bedelleri));
  dialogs::Script script;
  script.onDialog(textChooser(L("Kdv Dahil"), {L("Dahil"), L("Dahil Değil")}));
  toCell(FormServis_Bedelleri->DBGrid1, "Kdv_Durum");
  press(Qt::Key_F5);
  EXPECT_TRUE(script.unused().isEmpty());
  EXPECT_EQ(textOf(DataModule1->TableServis_Bedelleri, L("Kdv_Durum")), L("Dahil Değil"));
}

// The discount brackets' F5 takes a currency and an order type.
TEST_P(LinePickOpeners, TheDiscountBracketsF5) {
  db->exec(L("INSERT INTO Indirim_Kalem (Kod, Doviz, Tutar, Indirirm) VALUES ('A', 'TL', 100, 5)"));
  for (const char* tur : {"SİPARİŞ", "TEKLİF"})
    db->exec(L("INSERT INTO Teklif_Cinsi (Teklif_Adi) VALUES (:t)"), {{L("t"), L(tur)}});
  DataModule2->TableTeklif_Cinsi.close();
  TFormAnaForm& main = mainWindow();
  ASSERT_TRUE(main.runCommand(L("ndirimDilimleri1Click")));
  ASSERT_NE(FormIndirim_Dilim, nullptr);
  dialogs::Script script;
  script.onDialog(currencyPicker(2));
  script.onDialog([this](QDialog& d) {
    auto* w = qobject_cast<TFormS_Turu*>(&d);
    EXPECT_NE(w, nullptr);
    if (!w) return int(QDialog::Rejected);
    showActive(w);
    EXPECT_EQ(w->windowTitle(), L("Sipariş Türüleri"));
    EXPECT_EQ(w->DBGrid1->model()->headerData(0, Qt::Horizontal).toString(), L("Teklif Adı"));
    EXPECT_EQ(listedColumn(DataModule2->TableTeklif_Cinsi, L("Teklif_Adi")), L("SİPARİŞ,TEKLİF"));
    screenshot(w, L("s_turu"));
    press(Qt::Key_Down);
    w->BitBtn1->click();
    return w->result();
  });
  Dataset& t = *FormIndirim_Dilim->TableIndirim_Dilim;
  ASSERT_TRUE(t.locate(L("Kod"), L("A")));
  toCell(FormIndirim_Dilim->DBGrid1, "Doviz");
  press(Qt::Key_F5);
  toCell(FormIndirim_Dilim->DBGrid1, "Siparis_Turu");
  press(Qt::Key_F5);
  EXPECT_TRUE(script.unused().isEmpty());
  EXPECT_EQ(t.state(), DatasetState::Edit);
  EXPECT_EQ(textOf(t, L("Doviz")), L("EUR"));
  EXPECT_EQ(textOf(t, L("Siparis_Turu")), L("TEKLİF"));
  t.cancel();
  FormIndirim_Dilim->BitBtnKapat->click();
}

// The stock search's Shift+F2 shows the card's prices in every currency
// under the search's own titles.
TEST_P(LinePickOpeners, TheStockSearchsOtherCurrencyPrices) {
  card(L("K1"));
  db->exec(L("UPDATE Stok SET Satis_Fiyat1=100, Satis_Kur1='USD', Alis_Fiyat2=66, Alis_Kur2='TL' WHERE Mal_Kodu='K1'"));
  TFormAnaForm& main = mainWindow();
  dialogs::Script script;
  script.onDialog([&](QDialog& d) {
    auto& search = dynamic_cast<TFormCinsAra&>(d);
    showActive(&search);
    EXPECT_EQ(textOf(search.TableCinsAra, L("Mal_Kodu")), L("K1"));
    search.DBGrid1->view()->setFocus();
    press(Qt::Key_F2, Qt::ShiftModifier);
    showActive(&search, search.DBGrid1->view());
    press(Qt::Key_Escape);
    return search.result();
  });
  script.onDialog([this](QDialog& d) {
    auto* w = qobject_cast<TFormDovizSatisFiyat*>(&d);
    EXPECT_NE(w, nullptr);
    if (!w) return int(QDialog::Rejected);
    showActive(w);
    EXPECT_EQ(w->windowTitle(), L("K1 adı Stoğuna Ait Döviz Tutarları"));
    EXPECT_EQ(titles(w->StringGrid1), (QStringList{L("Döviz"), L("Satış Fiyat1"), L("Alış Fiyat2")}));
    EXPECT_EQ(w->StringGrid1->rowCount(), 3);
    EXPECT_EQ(row(w->StringGrid1, 0), (QStringList{L("TL"), L("3.000,00"), L("66,00")}));
    EXPECT_EQ(row(w->StringGrid1, 1), (QStringList{L("USD"), L("100,00"), L("2,20")}));
    EXPECT_EQ(w->StringGrid1->columnWidth(0), 63);
    screenshot(w, L("doviz_satis_fiyat"));
    press(Qt::Key_Down);
    press(Qt::Key_Return);
    return w->result();
  });
  WindowRequest r{L("TFormCinsAra")};
  r.showing = Showing::Modal;
  r.owner = &main;
  r.extra.insert(L("EditBarkod"), L("K1"));
  windows::exec(r);
  EXPECT_TRUE(script.unused().isEmpty());
  EXPECT_EQ(FormDovizSatisFiyat, nullptr);
}
