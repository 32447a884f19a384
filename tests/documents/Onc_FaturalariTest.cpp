// The earlier invoice lines as their openers show them: the customer
// search's "İşlem Yapılan Ürünler" lists every item's invoice lines of the
// customer, which the item pick and the date filter narrow; a request with
// customer and item (a document line's) lists that item alone. Lines of
// other documents and of other customers never show.
#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTableView>
#include <QToolButton>

#include "LinePickFixture.h"
#include "accounts/AccountsWindows.h"
#include "accounts/MusAra.h"
#include "documents/Onc_Faturalari.h"
#include "platform/DataControls.h"
#include "platform/DataGrid.h"
#include "platform/DateEdit.h"
#include "stock/CinsAra.h"

namespace {

class OncFatura : public LinePickTest {
 protected:
  void SetUp() override {
    LinePickTest::SetUp();
    if (HasFatalFailure()) return;
    registerAccountsWindows();
    Miktar_Formati = L("#,##0.##");
    db->exec(L("UPDATE Sistem SET Musteri_Yuzde='0', Arama_Karakter='False'"));
    DataModule2->TableSistem.requery();
    for (const auto& [no, ad, kod] : {std::tuple{"M001", "ABC MARKET", "C001"}, {"M002", "DEF LTD", "C002"}})
      db->exec(L("INSERT INTO Musteri (Musteri_No, Ad, Soyad, Cari_Kod) VALUES (:n, :a, 'YILMAZ', :k)"),
               {{L("n"), L(no)}, {L("a"), L(ad)}, {L("k"), L(kod)}});
    card(L("KLM"));
    card(L("DFT"));
    // The customer's invoices of every invoice kind (one kind written in
    // capitals), a delivery note of the customer and another customer's
    // invoice.
    const qint64 f1 = header(L("Faturalı Toptan Satış"), L("M001"), QDate(2024, 1, 10), 1);
    invoiceLine(f1, L("KLM"), 2, L("Dahil"), 236, 200);
    invoiceLine(f1, L("DFT"), 4, L("Dahil Değil"), 472, 400);
    invoiceLine(header(L("Faturalı Perakende Satış"), L("M001"), QDate(2024, 2, 15), 2), L("KLM"), 0, L("Dahil"), 50,
                40);
    invoiceLine(header(L("Faturalı Alış"), L("M001"), QDate(2024, 3, 20), 3), L("DFT"), 1, L("Dahil"), 59, 50);
    invoiceLine(header(L("FATURALI TOPTAN SATIŞ"), L("M001"), QDate(2024, 3, 25), 5), L("KLM"), 1, L("Dahil"), 118,
                100);
    invoiceLine(header(L("Toptan Satış"), L("M001"), QDate(2024, 2, 1), 9), L("KLM"), 7, L("Dahil"), 826, 700);
    invoiceLine(header(L("Faturalı Toptan Satış"), L("M002"), QDate(2024, 1, 12), 4), L("KLM"), 3, L("Dahil"), 354,
                300);
  }
  void TearDown() override {
    Miktar_Formati.clear();
    LinePickTest::TearDown();
  }

  qint64 header(const QString& tur, const QString& musteri, const QDate& tarih, int no) {
    db->exec(L("INSERT INTO Satis_Islem (Islem_Turu, Musteri_No, Ad, Soyad, Tarih, Fatura_Tarih, Fatura_No) "
               "VALUES (:t, :m, :a, 'YILMAZ', :d, :d, :n)"),
             {{L("t"), tur},
              {L("m"), musteri},
              {L("a"), musteri == L("M001") ? L("ABC MARKET") : L("DEF LTD")},
              {L("d"), QDateTime(tarih, QTime(14, 30))},
              {L("n"), no}});
    return db->scalar(L("SELECT MAX(Kayit_No) FROM Satis_Islem")).toLongLong();
  }
  // A line of the header: its amount with and without VAT in its currency.
  void invoiceLine(qint64 islemNo, const QString& kod, double miktar, const QString& kdvDahil, double kalanKendi,
                   double kalanKdvsiz) {
    db->exec(L("INSERT INTO Satis_Alt (Islem_No, Islem_Turu, Mal_Kodu, Mal_Adi, Miktar, Miktar_Birim, Fiyat, "
               "Fiyat_Kur, KDV_O, Kdv_Dahil, TLTutar, Kalan, Kalan_Kendi, Kalan_Kdvsiz_Kendi, Personel) "
               "VALUES (:i, 'SATIR', :k, :a, :m, 'Adet', :f, 'TL', 18, :d, :kk, :kl, :kl, :kk, 'P1')"),
             {{L("i"), islemNo},
              {L("k"), kod},
              {L("a"), QString(kod + L(" adı"))},
              {L("m"), miktar},
              {L("f"), miktar ? kalanKdvsiz / miktar : 0.0},
              {L("d"), kdvDahil},
              {L("kl"), kalanKendi},
              {L("kk"), kalanKdvsiz}});
  }

  // The list: invoice number/item of each line, in order.
  static QString listed(TFormOnc_Fatura& w) {
    Dataset& q = w.ADOQueryOnc_Fat;
    if (!q.active()) return L("-");
    QStringList out;
    const Bookmark here = q.bookmark();
    for (q.first(); !q.eof(); q.next())
      out << QString::number(q.field(L("Fatura_No")).asInteger()) + L("/") + q.field(L("Mal_Kodu")).asString();
    q.gotoBookmark(here);
    return out.join(L(","));
  }
  // A cell of the grid as shown.
  static QString cell(TFormOnc_Fatura& w, int row, const char* field) {
    return w.dxDBGrid1->model()->index(row, w.dxDBGrid1->columnOf(L(field))).data().toString();
  }
  static void dates(TFormOnc_Fatura& w, const QDate& from, const QDate& to) {
    w.CheckBox1->setChecked(true);
    w.DateTimePicker1->setDate(from);
    w.DateTimePicker2->setDate(to);
  }

  // The customer search from the main window's "Cari Kart Ara", on the
  // customer, asking for the earlier invoices; `inWindow` drives them.
  void fromCustomerSearch(const QString& musteriNo, const std::function<void(TFormOnc_Fatura&)>& inWindow) {
    TFormAnaForm& main = mainWindow();
    dialogs::Script script;
    bool seen = false;
    script.onDialog([&](QDialog& d) {
      auto& search = dynamic_cast<TFormMusAra&>(d);
      showActive(&search);
      retype(search.EditMusNo, musteriNo);
      EXPECT_EQ(listedColumn(search.TableMusAra, L("Musteri_No")), musteriNo);
      script.onDialog([&](QDialog& d) {
        auto* w = qobject_cast<TFormOnc_Fatura*>(&d);
        EXPECT_NE(w, nullptr);
        if (!w) return int(QDialog::Rejected);
        seen = true;
        EXPECT_EQ(w->parentWidget(), &search);
        showActive(w);
        inWindow(*w);
        press(Qt::Key_Escape);
        EXPECT_FALSE(w->isVisible());
        return w->result();
      });
      auto* action = search.PopupMenu1->findChild<QAction*>(L("IslemYapilanUrunler1"));
      EXPECT_NE(action, nullptr);
      if (action) action->trigger();
      return int(QDialog::Rejected);
    });
    EXPECT_TRUE(main.runCommand(L("dxBarButtonMusAraClick")));
    EXPECT_TRUE(seen);
    EXPECT_TRUE(script.unused().isEmpty());
    EXPECT_EQ(FormOnc_Fatura, nullptr);
  }
};
BALMO_ON_BOTH_ENGINES(OncFatura);

}  // namespace

// From the customer search: every invoice line of the customer, of every
// invoice kind, in invoice order; no delivery note, no other customer. A
// picked item and "Filitre Et" narrow the list to it; "Tarih" narrows it to
// the dates between the pickers, both days whole.
TEST_P(OncFatura, TheCustomerSearchListsTheCustomersInvoiceLines) {
  fromCustomerSearch(L("M001"), [this](TFormOnc_Fatura& w) {
    EXPECT_EQ(w.windowTitle(), L("Önceki Faturaları"));
    EXPECT_EQ(w.customerFilter(), L("M001"));
    EXPECT_EQ(listed(w), L("1/KLM,1/DFT,2/KLM,3/DFT,5/KLM"));
    EXPECT_TRUE(w.SpeedButton1->isVisible());
    EXPECT_TRUE(w.Edit1->text().isEmpty());
    EXPECT_EQ(w.Edit1->placeholderText(), L("Filitre Edeceğiniz Ürünü Belirtin"));
    EXPECT_TRUE(w.Edit1->isReadOnly());
    // The current line's item and the invoice's customer.
    EXPECT_EQ(w.DBEdit1->text(), L("KLM adı"));
    EXPECT_EQ(w.DBEdit2->text(), L("M001"));
    EXPECT_EQ(w.DBEdit3->text(), L("ABC MARKET"));
    EXPECT_EQ(w.DBEdit4->text(), L("YILMAZ"));
    // The header's columns where the two tables share a name.
    EXPECT_EQ(cell(w, 0, "Islem_Turu_1"), L("Faturalı Toptan Satış"));
    EXPECT_EQ(cell(w, 0, "Fatura_Tarih"), L("10.01.2024"));
    EXPECT_EQ(cell(w, 0, "Kdv_Dahil"), L("Dahil"));
    EXPECT_EQ(cell(w, 1, "Miktar"), L("4"));
    EXPECT_EQ(cell(w, 1, "Kalan_Kendi"), L("472,00"));
    screenshot(&w, L("onc_fatura"));

    // The stock search as a picker: the item into the filter edit.
    dialogs::Script script;
    script.onDialog([](QDialog& d) {
      auto& search = dynamic_cast<TFormCinsAra&>(d);
      showActive(&search);
      retype(search.EditBarkod, L("DFT"));
      search.DBGrid1->view()->setFocus();
      press(Qt::Key_Return);
      return search.result();
    });
    w.SpeedButton1->click();
    EXPECT_EQ(w.Edit1->text(), L("DFT"));
    EXPECT_EQ(listed(w), L("1/KLM,1/DFT,2/KLM,3/DFT,5/KLM"));  // nothing until "Filitre Et"
    w.BitBtn1->click();
    EXPECT_EQ(listed(w), L("1/DFT,3/DFT"));

    // Dates: 20.03 is listed whatever its time of day.
    dates(w, QDate(2024, 2, 1), QDate(2024, 3, 20));
    w.BitBtn1->click();
    EXPECT_EQ(listed(w), L("3/DFT"));
    dates(w, QDate(2024, 3, 21), QDate(2024, 12, 31));
    w.BitBtn1->click();
    EXPECT_EQ(listed(w), L(""));

    // Cancelling the pick empties the edit; the item filtered stays.
    script.onDialog([](QDialog& d) {
      showActive(&d);
      press(Qt::Key_Escape);
      return d.result();
    });
    w.SpeedButton1->click();
    EXPECT_TRUE(w.Edit1->text().isEmpty());
    w.CheckBox1->setChecked(false);
    w.BitBtn1->click();
    EXPECT_EQ(listed(w), L("1/DFT,3/DFT"));
    EXPECT_TRUE(script.unused().isEmpty());
  });
}

// Another customer's earlier invoices are that customer's only.
TEST_P(OncFatura, AnotherCustomerSeesOnlyItsOwn) {
  fromCustomerSearch(L("M002"), [](TFormOnc_Fatura& w) { EXPECT_EQ(listed(w), L("4/KLM")); });
}

// Asked for with customer and item, as a document's line asks: that item's
// invoice lines only, the pick button hidden and the edit widened; the
// date filter narrows them.
TEST_P(OncFatura, CustomerAndItemListTheItemOnly) {
  TFormAnaForm& main = mainWindow();
  dialogs::Script script;
  script.onDialog([this](QDialog& d) {
    auto* w = qobject_cast<TFormOnc_Fatura*>(&d);
    EXPECT_NE(w, nullptr);
    if (!w) return int(QDialog::Rejected);
    showActive(w);
    EXPECT_EQ(listed(*w), L("1/KLM,2/KLM,5/KLM"));
    EXPECT_FALSE(w->SpeedButton1->isVisible());
    EXPECT_EQ(w->Edit1->text(), L("KLM"));
    EXPECT_GE(w->Edit1->width(), 292);
    dates(*w, QDate(2024, 1, 10), QDate(2024, 2, 15));
    w->BitBtn1->click();
    EXPECT_EQ(listed(*w), L("1/KLM,2/KLM"));
    screenshot(w, L("onc_fatura_urun"));
    w->BitBtn2->click();  // "&Kapat"
    return w->result();
  });
  WindowRequest r{L("TFormOnc_Fatura")};
  r.showing = Showing::Modal;
  r.owner = &main;
  r.extra.insert(L("Musteri_no"), L("M001"));
  r.extra.insert(L("Mal_Kodu"), L("KLM"));
  EXPECT_EQ(windows::exec(r), int(QDialog::Rejected));
  EXPECT_TRUE(script.unused().isEmpty());
}

// Gercek_Fiyat, the real unit price in the line's currency: the amount
// with VAT per unit for "Dahil", without it otherwise; nothing without a
// quantity. Shown in the price format.
TEST_P(OncFatura, TheRealPriceFollowsTheVatState) {
  const struct {
    const char* line;  // invoice number/item
    const char* shown;
  } cases[] = {
      {"1/KLM", "118,00"},  // Dahil: 236 / 2
      {"1/DFT", "100,00"},  // Dahil Değil: 400 / 4
      {"2/KLM", ""},        // Miktar 0
      {"3/DFT", "59,00"},
  };
  fromCustomerSearch(L("M001"), [&](TFormOnc_Fatura& w) {
    for (const auto& c : cases) {
      SCOPED_TRACE(c.line);
      const int row = listed(w).split(L(",")).indexOf(L(c.line));
      ASSERT_GE(row, 0);
      EXPECT_EQ(cell(w, row, "Gercek_Fiyat"), L(c.shown));
    }
    w.ADOQueryOnc_Fat.setRecNo(3);
    EXPECT_TRUE(w.ADOQueryOnc_Fat.field(L("Gercek_Fiyat")).isNull());
  });
}
