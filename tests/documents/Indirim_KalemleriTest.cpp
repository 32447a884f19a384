// The discount items of products and the group discounts of customers, opened
// from their menu commands on a whole company of each engine: a new item at
// -1 until a bracket gives its rate, the product and bracket pickers, the
// refused items, the delete question; the group discounts' pickers, the
// 0 to 100 range refused on the panel, rows without a customer card, the
// delete and the button states.
#include <gtest/gtest.h>

#include <QMdiSubWindow>
#include <QPushButton>
#include <QTableView>

#include "LinePickFixture.h"
#include "accounts/AccountsWindows.h"
#include "accounts/MusAra.h"
#include "common/DeReAra.h"
#include "documents/Grup_Indirim.h"
#include "documents/Indirim_Kalemleri.h"
#include "fixtures/Notices.h"
#include "platform/DataControls.h"
#include "platform/DataGrid.h"
#include "stock/CinsAra.h"
#include "stock/Indirim_Dilim.h"

namespace {

class DiscountWindows : public LinePickTest {
 protected:
  void SetUp() override {
    LinePickTest::SetUp();
    if (HasFatalFailure()) return;
    registerAccountsWindows();
    card(L("K1"));
    db->exec(L("UPDATE Stok SET Mal_Adi='KALEM' WHERE Mal_Kodu='K1'"));
    card(L("K2"));
    db->exec(L("INSERT INTO Teklif_Cinsi (Teklif_Adi) VALUES ('SİPARİŞ')"));
    db->exec(
        L("INSERT INTO Indirim_Kalem (Kod, Tutar, Doviz, Indirirm, Siparis_Turu) "
          "VALUES ('A', 100, 'TL', 5, 'SİPARİŞ'), ('B', 1000, 'USD', 12.5, NULL)"));
  }

  // The stock search, choosing the card `code` by Enter in its list.
  std::function<int(QDialog&)> stockSearch(const char* code) {
    return [code](QDialog& d) {
      auto& search = dynamic_cast<TFormCinsAra&>(d);
      showActive(&search);
      EXPECT_TRUE(search.TableCinsAra.locate(L("Mal_Kodu"), L(code)));
      search.DBGrid1->view()->setFocus();
      press(Qt::Key_Return);
      return search.result();
    };
  }
  // The bracket window as a picker, choosing the bracket `kod` by Enter.
  std::function<int(QDialog&)> bracketPicker(const char* kod) {
    return [this, kod](QDialog& d) {
      auto* w = qobject_cast<TFormIndirim_Dilim*>(&d);
      EXPECT_NE(w, nullptr);
      if (!w) return int(QDialog::Rejected);
      showActive(w);
      EXPECT_TRUE(w->isPicker());
      EXPECT_EQ(w->height(), 380);
      EXPECT_TRUE(w->BitBtnOK->isVisible());
      EXPECT_TRUE(w->TableIndirim_Dilim->locate(L("Kod"), L(kod)));
      w->DBGrid1->view()->setFocus();
      press(Qt::Key_Return);
      return w->result();
    };
  }
  // The shown text of the items grid's current row in a column.
  static QString shown(const char* field) {
    DataGrid* g = FormIndirim_Kalemleri->dxDBGrid1;
    const int row = g->view()->currentIndex().isValid() ? g->view()->currentIndex().row() : 0;
    return g->model()->index(row, g->columnOf(L(field))).data().toString();
  }
  // Back in the window once a picker it opened has closed, as the window
  // system makes it active again.
  static void back(QWidget* w) { QApplication::setActiveWindow(w->window()); }
  static void toColumn(const char* field) {
    DataGrid* g = FormIndirim_Kalemleri->dxDBGrid1;
    QApplication::setActiveWindow(FormIndirim_Kalemleri);
    g->view()->setFocus();
    g->setCurrentColumn(L(field));
  }
  // The grid's current column, in lower case (PostgreSQL names the columns
  // of "Select *" so).
  static QString column(TFormIndirim_Kalemleri* w) { return w->dxDBGrid1->currentField()->fieldName().toLower(); }
  int count(const char* sql) { return db->scalar(L(sql)).toInt(); }
  void TearDown() override {
    // A window beside the frame that a failed test left open.
    delete FormIndirim_Kalemleri;
    LinePickTest::TearDown();
  }
};
BALMO_ON_BOTH_ENGINES(DiscountWindows);

}  // namespace

// A new item shows -1 in "Oran" and "Max Oran" until a bracket is picked,
// which copies its rate; the product comes from the stock search, and the
// bracket's amount, currency and order type show beside it. F2 saves it,
// and the menu's command brings the one window back.
TEST_P(DiscountWindows, ANewItemShowsMinusOneUntilABracketGivesItsRate) {
  TFormAnaForm& main = mainWindow();
  ASSERT_TRUE(main.runCommand(L("StokndirimKalemleri1Click")));
  ASSERT_NE(FormIndirim_Kalemleri, nullptr);
  TFormIndirim_Kalemleri* w = FormIndirim_Kalemleri;
  EXPECT_EQ(w->windowTitle(), L("Stok İndirim Kalemleri"));
  EXPECT_FALSE(frame->childWindows().contains(w));  // a window beside the frame
  showActive(w, w->dxDBGrid1->view());
  Dataset& t = *w->TableUrun_Indirim;
  EXPECT_TRUE(w->BitBtnSil->isEnabled());
  EXPECT_FALSE(w->BitBtnKaydet->isEnabled());

  press(Qt::Key_F8);
  ASSERT_EQ(t.state(), DatasetState::Insert);
  EXPECT_EQ(column(w), L("urun_kodu"));
  EXPECT_EQ(focused(), w->dxDBGrid1->view());
  EXPECT_EQ(shown("Indirim_Orani"), L("-1"));
  EXPECT_EQ(shown("Max_Oran"), L("-1"));
  EXPECT_FALSE(w->BitBtnSil->isEnabled());
  EXPECT_TRUE(w->BitBtnKaydet->isEnabled());

  dialogs::Script script;
  script.onDialog(stockSearch("K1"));
  press(Qt::Key_F5);
  back(w);
  EXPECT_EQ(textOf(t, L("Urun_Kodu")), L("K1"));
  EXPECT_EQ(shown("Urun_Adi"), L("KALEM"));
  EXPECT_EQ(shown("Indirim_Orani"), L("-1"));  // still not set

  script.onDialog(bracketPicker("B"));
  toColumn("Indirim_Kodu");
  press(Qt::Key_F5);
  back(w);
  EXPECT_TRUE(script.unused().isEmpty());
  EXPECT_EQ(textOf(t, L("Indirim_Kodu")), L("B"));
  EXPECT_DOUBLE_EQ(t.field(L("Indirim_Orani")).asFloat(), 12.5);
  EXPECT_EQ(shown("Max_Oran"), L("-1"));
  EXPECT_EQ(shown("Indirim_Doviz"), L("USD"));
  EXPECT_EQ(shown("Indirim_Tutar"), L("1.000,00"));
  screenshot(w, L("indirim_kalemleri"));

  press(Qt::Key_F2);
  EXPECT_EQ(t.state(), DatasetState::Browse);
  EXPECT_EQ(count("SELECT COUNT(*) FROM Urun_Indirim WHERE Urun_Kodu='K1' AND Indirim_Kodu='B' "
                  "AND Indirim_Orani=12.5 AND Max_Oran=-1"),
            1);
  EXPECT_TRUE(w->BitBtnSil->isEnabled());
  EXPECT_FALSE(w->BitBtnKaydet->isEnabled());

  ASSERT_TRUE(main.runCommand(L("StokndirimKalemleri1Click")));
  EXPECT_EQ(FormIndirim_Kalemleri, w);
  w->BitBtnKapat->click();
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(FormIndirim_Kalemleri, nullptr);
}

// A bracket made in the picker while a new item is being typed shows its
// amount and currency on the item as soon as it is picked, before the item
// is saved; so does one made for a saved item being changed.
TEST_P(DiscountWindows, ABracketMadeInThePickerShowsItsAmountAndCurrencyAtOnce) {
  TFormAnaForm& main = mainWindow();
  ASSERT_TRUE(main.runCommand(L("StokndirimKalemleri1Click")));
  TFormIndirim_Kalemleri* w = FormIndirim_Kalemleri;
  ASSERT_NE(w, nullptr);
  showActive(w, w->dxDBGrid1->view());
  Dataset& t = *w->TableUrun_Indirim;
  dialogs::Script script;
  script.onDialog(stockSearch("K1"));
  press(Qt::Key_F8);
  press(Qt::Key_F5);
  back(w);
  ASSERT_EQ(t.state(), DatasetState::Insert);

  // The picker: F8 starts a bracket, F2 saves and chooses it.
  const auto newBracket = [this](const char* kod, double tutar, const char* doviz, double oran) {
    return [=](QDialog& d) {
      auto* p = qobject_cast<TFormIndirim_Dilim*>(&d);
      EXPECT_NE(p, nullptr);
      if (!p) return int(QDialog::Rejected);
      showActive(p);
      p->DBGrid1->view()->setFocus();
      press(Qt::Key_F8);
      Dataset& b = *p->TableIndirim_Dilim;
      EXPECT_EQ(b.state(), DatasetState::Insert);
      b.field(L("Kod")).setValue(L(kod));
      b.field(L("Tutar")).setValue(tutar);
      b.field(L("Doviz")).setValue(L(doviz));
      b.field(L("Indirirm")).setValue(oran);
      press(Qt::Key_F2);
      return p->result();
    };
  };
  const struct {
    const char* kod;
    double tutar;
    const char* doviz;
    double oran;
    const char* shownTutar;
  } cases[] = {{"C", 250, "EUR", 7, "250,00"}, {"D", 1500.5, "USD", 9, "1.500,50"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.kod);
    script.onDialog(newBracket(c.kod, c.tutar, c.doviz, c.oran));
    toColumn("Indirim_Kodu");
    press(Qt::Key_F5);
    back(w);
    EXPECT_TRUE(script.unused().isEmpty());
    EXPECT_TRUE(t.editing());
    EXPECT_EQ(textOf(t, L("Indirim_Kodu")), L(c.kod));
    EXPECT_DOUBLE_EQ(t.field(L("Indirim_Orani")).asFloat(), c.oran);
    EXPECT_EQ(shown("Indirim_Tutar"), L(c.shownTutar));
    EXPECT_EQ(shown("Indirim_Doviz"), L(c.doviz));
    press(Qt::Key_F2);
    EXPECT_EQ(t.state(), DatasetState::Browse);
    EXPECT_EQ(shown("Indirim_Tutar"), L(c.shownTutar));
    EXPECT_EQ(shown("Indirim_Doviz"), L(c.doviz));
  }
  EXPECT_EQ(count("SELECT COUNT(*) FROM Urun_Indirim WHERE Urun_Kodu='K1' AND Indirim_Kodu='D'"), 1);
  EXPECT_EQ(count("SELECT COUNT(*) FROM Indirim_Kalem"), 4);
  w->BitBtnKapat->click();
}

// Enter walks the row's cells and adds a row on "Max Oran"; an item without
// a bracket is refused with its notice and stays in editing.
TEST_P(DiscountWindows, EnterOnMaxOranAddsARowAndAnItemWithoutABracketIsRefused) {
  db->exec(L("INSERT INTO Urun_Indirim (Urun_Kodu, Indirim_Kodu, Indirim_Orani, Max_Oran) VALUES ('K1', 'A', 5, 8)"));
  TFormAnaForm& main = mainWindow();
  ASSERT_TRUE(main.runCommand(L("StokndirimKalemleri1Click")));
  TFormIndirim_Kalemleri* w = FormIndirim_Kalemleri;
  ASSERT_NE(w, nullptr);
  showActive(w, w->dxDBGrid1->view());
  Dataset& t = *w->TableUrun_Indirim;
  EXPECT_EQ(shown("Urun_Adi"), L("KALEM"));
  EXPECT_EQ(shown("Siparis_Turu"), L("SİPARİŞ"));

  toColumn("Indirim_Orani");
  press(Qt::Key_Return);
  EXPECT_EQ(column(w), L("max_oran"));
  EXPECT_EQ(t.recordCount(), 1);
  press(Qt::Key_Return);
  EXPECT_EQ(t.state(), DatasetState::Insert);
  EXPECT_EQ(count("SELECT COUNT(*) FROM Urun_Indirim"), 1);
  EXPECT_EQ(column(w), L("urun_kodu"));

  dialogs::Script script;
  script.onDialog(stockSearch("K2"));
  press(Qt::Key_F5);
  back(w);
  ASSERT_EQ(textOf(t, L("Urun_Kodu")), L("K2"));
  press(Qt::Key_F2);
  EXPECT_EQ(t.state(), DatasetState::Insert);
  ASSERT_EQ(script.shown().size(), 2);  // the stock search, then the refusal
  EXPECT_EQ(script.shown().at(1).text, L("Girdiğiniz Ürün Koduna ve İndirim Koduna Lütfen Dikkat Ediniz...!"));
  EXPECT_EQ(script.shown().at(1).caption, L("Kod Giriş Hatası"));
  EXPECT_EQ(count("SELECT COUNT(*) FROM Urun_Indirim"), 1);
  press(Qt::Key_Escape);
  EXPECT_EQ(t.state(), DatasetState::Browse);
  EXPECT_EQ(t.recordCount(), 1);
  w->BitBtnKapat->click();
}

// "Satır Sil " deletes the current item only after Yes.
TEST_P(DiscountWindows, DeletingAnItemAsksFirst) {
  db->exec(L("INSERT INTO Urun_Indirim (Urun_Kodu, Indirim_Kodu, Indirim_Orani, Max_Oran) VALUES ('K1', 'A', 5, 8)"));
  TFormAnaForm& main = mainWindow();
  ASSERT_TRUE(main.runCommand(L("StokndirimKalemleri1Click")));
  TFormIndirim_Kalemleri* w = FormIndirim_Kalemleri;
  ASSERT_NE(w, nullptr);
  dialogs::Script script;
  script.answer(dialogs::Answer::No);
  w->BitBtnSil->click();
  EXPECT_EQ(count("SELECT COUNT(*) FROM Urun_Indirim"), 1);
  script.answer(dialogs::Answer::Yes);
  w->BitBtnSil->click();
  EXPECT_EQ(count("SELECT COUNT(*) FROM Urun_Indirim"), 0);
  ASSERT_EQ(script.shown().size(), 2);
  EXPECT_EQ(script.shown().at(0).text, L("Stok İndirim Kalemini Silmek İstediğinize Eminmisiniz...?"));
  EXPECT_EQ(script.shown().at(0).caption, L("Kayıt Sil"));
  w->BitBtnSil->click();  // nothing left: no question
  EXPECT_EQ(script.shown().size(), 2);
  w->BitBtnKapat->click();
}

// The entry windows' delete and change keys are not this window's: Ctrl+F10
// and F7 do nothing. "Kapat" saves the row being typed before it closes.
TEST_P(DiscountWindows, KapatKeepsTheTypedRowAndOnlySatirSilDeletes) {
  db->exec(L("INSERT INTO Urun_Indirim (Urun_Kodu, Indirim_Kodu, Indirim_Orani, Max_Oran) VALUES ('K1', 'A', 5, 8)"));
  TFormAnaForm& main = mainWindow();
  ASSERT_TRUE(main.runCommand(L("StokndirimKalemleri1Click")));
  TFormIndirim_Kalemleri* w = FormIndirim_Kalemleri;
  ASSERT_NE(w, nullptr);
  showActive(w, w->dxDBGrid1->view());
  dialogs::Script script;
  press(Qt::Key_F10, Qt::ControlModifier);
  press(Qt::Key_F7);
  EXPECT_TRUE(script.shown().isEmpty());
  EXPECT_EQ(w->TableUrun_Indirim->state(), DatasetState::Browse);
  EXPECT_EQ(count("SELECT COUNT(*) FROM Urun_Indirim"), 1);

  Dataset& t = *w->TableUrun_Indirim;
  press(Qt::Key_F8);
  t.field(L("Urun_Kodu")).setValue(L("K2"));
  t.field(L("Indirim_Kodu")).setValue(L("B"));
  t.field(L("Indirim_Orani")).setValue(12.5);
  w->BitBtnKapat->click();
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(FormIndirim_Kalemleri, nullptr);
  EXPECT_EQ(count("SELECT COUNT(*) FROM Urun_Indirim WHERE Urun_Kodu='K2' AND Indirim_Kodu='B'"), 1);
}

namespace {

class GroupDiscounts : public DiscountWindows {
 protected:
  void SetUp() override {
    DiscountWindows::SetUp();
    if (HasFatalFailure()) return;
    for (const char* g : {"GIDA", "KIRTASİYE"})
      db->exec(L("INSERT INTO Mal_Grup (Mal_Grup) VALUES (:g)"), {{L("g"), L(g)}});
    DataModule2->TableMal_Grup.close();
    db->exec(
        L("INSERT INTO Musteri (Musteri_No, Ad, Soyad) VALUES ('M1', 'ACAR TİCARET', 'LTD'), "
          "('M2', 'BORA GIDA', 'AŞ')"));
    db->exec(
        L("INSERT INTO Grup_Indirim (Grup_Kodu, Cari_Kod, Ind1, Ind2) VALUES ('GIDA', 'M2', 5, 2), "
          "('GIDA', 'YOK', 7, 0)"));
  }
  TFormGrup_Indirim* open() {
    TFormAnaForm& main = mainWindow();
    if (!main.runCommand(L("dxBarButton30Click")) || !FormGrup_Indirim) return nullptr;
    showActive(FormGrup_Indirim->window());
    return FormGrup_Indirim;
  }
  // The stock-group picker, choosing the group `grup` by typing it.
  static std::function<int(QDialog&)> groupPicker(const char* grup) {
    return [grup](QDialog& d) {
      auto& p = dynamic_cast<TFormDeReAra&>(d);
      showActive(&p);
      EXPECT_EQ(p.windowTitle(), L("Grup Ara"));
      EXPECT_EQ(p.DBGrid1->model()->headerData(0, Qt::Horizontal).toString(), L("Stok Grubu"));
      EXPECT_TRUE(DataModule2->TableMal_Grup.locate(L("Mal_Grup"), L(grup)));
      p.DBGrid1->view()->setFocus();
      press(Qt::Key_Return);
      return p.result();
    };
  }
  static std::function<int(QDialog&)> customerSearch(const char* no) {
    return [no](QDialog& d) {
      auto& search = dynamic_cast<TFormMusAra&>(d);
      showActive(&search);
      retype(search.EditMusNo, L(no));
      EXPECT_EQ(listedColumn(search.TableMusAra, L("Musteri_No")), L(no));
      search.BitBtnOk->click();
      return search.result();
    };
  }
  static QStringList listed(Dataset& q) {
    QStringList out;
    const int at = q.recNo();
    for (q.first(); !q.eof(); q.next())
      out << textOf(q, L("Grup_Kodu")) + L("/") + textOf(q, L("Cari_Kod")) + L("/") + textOf(q, L("Ad"));
    q.setRecNo(at);
    return out;
  }
};
BALMO_ON_BOTH_ENGINES(GroupDiscounts);

}  // namespace

// "Yeni (F8)" opens the group picker at once, F5 in the account box the
// customer search; rates outside 0 to 100 are refused on the panel with the
// row left in editing, and the saved row is listed and stood on. A row
// whose account has no card is stored but not listed.
TEST_P(GroupDiscounts, NewRowThroughThePickersAndTheRangeOfTheRates) {
  TFormGrup_Indirim* w = open();
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->windowTitle(), L("Grup İndirimi"));
  EXPECT_TRUE(frame->childWindows().contains(w));
  Dataset& q = *w->ADOQueryGrup_Indirim;
  EXPECT_EQ(listed(q), QStringList{L("GIDA/M2/BORA GIDA")});
  EXPECT_FALSE(w->BitBtnKaydet->isEnabled());
  EXPECT_FALSE(w->BitBtniptal->isEnabled());
  EXPECT_TRUE(w->DBGrid1->isEnabled());

  dialogs::Script script;
  script.onDialog(groupPicker("KIRTASİYE"));
  w->DBGrid1->view()->setFocus();
  press(Qt::Key_F8);
  back(w);
  ASSERT_EQ(q.state(), DatasetState::Insert);
  EXPECT_EQ(focused(), w->DBEdit1);
  EXPECT_EQ(w->DBEdit1->text(), L("KIRTASİYE"));
  for (QWidget* b : {static_cast<QWidget*>(w->BitBtnYeni), static_cast<QWidget*>(w->BitBtnSil),
                     static_cast<QWidget*>(w->BitBtnDegis), static_cast<QWidget*>(w->BitBtnKapat),
                     static_cast<QWidget*>(w->DBGrid1)})
    EXPECT_FALSE(b->isEnabled());
  EXPECT_TRUE(w->BitBtnKaydet->isEnabled());

  press(Qt::Key_Return);  // on to the account
  EXPECT_EQ(focused(), w->DBEdit2);
  script.onDialog(customerSearch("M1"));
  press(Qt::Key_F5);
  back(w);
  EXPECT_TRUE(script.unused().isEmpty());
  EXPECT_EQ(w->DBEdit2->text(), L("M1"));
  EXPECT_EQ(w->DBEdit5->text(), L("ACAR TİCARET"));

  NoticeRecorder notices;
  const QString refused = L("Bilgi Doğrulaması: Yazdığınız Bilgilerin Doğruluğunu Kontrol Ediniz...!");
  const struct {
    const char *ind1, *ind2;
    bool saved;
  } cases[] = {{"101", "0", false}, {"-1", "0", false}, {"10", "100,5", false}, {"100", "0", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.ind1 + std::string(" ") + c.ind2);
    retype(w->DBEdit3, L(c.ind1));
    retype(w->DBEdit4, L(c.ind2));
    notices.notices.clear();
    press(Qt::Key_F2);
    EXPECT_EQ(notices.notices, c.saved ? QStringList() : QStringList{refused});
    EXPECT_EQ(q.editing(), !c.saved);
    EXPECT_EQ(count("SELECT COUNT(*) FROM Grup_Indirim WHERE Cari_Kod='M1'"), c.saved ? 1 : 0);
  }
  screenshot(w, L("grup_indirim"));
  EXPECT_EQ(listed(q), (QStringList{L("GIDA/M2/BORA GIDA"), L("KIRTASİYE/M1/ACAR TİCARET")}));
  EXPECT_EQ(textOf(q, L("Cari_Kod")), L("M1"));  // stood on the saved row
  EXPECT_EQ(count("SELECT COUNT(*) FROM Grup_Indirim"), 3);
  EXPECT_TRUE(w->BitBtnYeni->isEnabled());
}

// A second row for a pair already there is refused; "Değiştir (F7)" edits
// in the boxes; Down in the list moves to the next row; a deleted row
// leaves the list at once, only after Yes.
TEST_P(GroupDiscounts, ChangeDuplicateDownAndDelete) {
  db->exec(L("INSERT INTO Grup_Indirim (Grup_Kodu, Cari_Kod, Ind1, Ind2) VALUES ('KIRTASİYE', 'M1', 1, 1)"));
  TFormGrup_Indirim* w = open();
  ASSERT_NE(w, nullptr);
  Dataset& q = *w->ADOQueryGrup_Indirim;
  ASSERT_EQ(listed(q), (QStringList{L("GIDA/M2/BORA GIDA"), L("KIRTASİYE/M1/ACAR TİCARET")}));

  w->DBGrid1->view()->setFocus();
  press(Qt::Key_Down);
  EXPECT_EQ(textOf(q, L("Cari_Kod")), L("M1"));
  press(Qt::Key_F7);
  EXPECT_EQ(q.state(), DatasetState::Edit);
  EXPECT_EQ(focused(), w->DBEdit1);
  NoticeRecorder notices;
  retype(w->DBEdit1, L("GIDA"));
  retype(w->DBEdit2, L("M2"));
  press(Qt::Key_F2);
  EXPECT_EQ(q.state(), DatasetState::Edit);
  EXPECT_EQ(notices.notices.size(), 1);
  press(Qt::Key_Escape);
  EXPECT_EQ(q.state(), DatasetState::Browse);

  dialogs::Script script;
  ASSERT_TRUE(q.locate(L("Cari_Kod"), L("M1")));
  script.answer(dialogs::Answer::No);
  w->BitBtnSil->click();
  EXPECT_EQ(q.recordCount(), 2);
  script.answer(dialogs::Answer::Yes);
  w->DBGrid1->view()->setFocus();
  press(Qt::Key_F10, Qt::ControlModifier);
  EXPECT_EQ(listed(q), QStringList{L("GIDA/M2/BORA GIDA")});
  EXPECT_EQ(count("SELECT COUNT(*) FROM Grup_Indirim WHERE Cari_Kod='M1'"), 0);
  ASSERT_EQ(script.shown().size(), 2);
  EXPECT_EQ(script.shown().at(1).text, L("Aktif Kaydı Silmek İstediğinize Eminmisiniz...?"));
  EXPECT_EQ(script.shown().at(1).caption, L("Kayıt Sil"));
}
