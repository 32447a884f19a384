// The purchase-price history as its openers show it: the stock card's
// "Alis Bilgisi" and the stock search's "Alış Bilgileri" list the item's
// suppliers' prices cheapest first in local currency, the latest first
// among equal ones, with the supplier's name and telephone; a user who may
// see neither purchase price sees no row.
#include <gtest/gtest.h>

#include <QAction>
#include <QLineEdit>
#include <QTableView>

#include "LinePickFixture.h"
#include "documents/Fiyat_Bilgisi.h"
#include "platform/DataGrid.h"
#include "stock/CinsAra.h"
#include "stock/Stok_Tanim.h"

namespace {

class FiyatBilgisi : public LinePickTest {
 protected:
  void SetUp() override {
    LinePickTest::SetUp();
    if (HasFatalFailure()) return;
    currencies();  // TL 1, USD 30, EUR 33
    card(L("KLM"));
    card(L("DFT"));
    for (const auto& [kod, ad, tel] :
         {std::tuple{"C101", "ATLAS TEDARİK", "0212 111"}, {"C102", "BORA KIRTASİYE", "0312 222"}})
      db->exec(L("INSERT INTO Musteri (Musteri_No, Cari_Kod, Ad, Tel) VALUES (:k, :k, :a, :t)"),
               {{L("k"), L(kod)}, {L("a"), L(ad)}, {L("t"), L(tel)}});
    // item, supplier, price, currency, date
    const struct {
      const char *kod, *firma;
      double fiyat;
      const char* doviz;
      QDate tarih;
    } prices[] = {
        {"KLM", "C101", 10, "USD", {2024, 1, 5}},   // 300
        {"KLM", "C102", 250, "TL", {2024, 2, 1}},   // 250
        {"KLM", "C101", 9, "USD", {2024, 3, 1}},    // 270
        {"KLM", "C102", 250, "TL", {2024, 3, 10}},  // 250, later
        {"KLM", "C103", 12, "EUR", {2024, 3, 12}},  // 396, a supplier without a card
        {"KLM", "", 1, "TL", {2024, 3, 15}},        // no supplier: not listed
        {"DFT", "C101", 1, "TL", {2024, 3, 15}},    // another item
    };
    for (const auto& p : prices)
      db->exec(L("INSERT INTO Fiyat_Takip (Mal_Kodu, Firma_Kod, Fiyat, Doviz, Tarih, Kdv_Oran, Kdv_Durum) "
                 "VALUES (:k, :f, :p, :d, :t, 18, 'Dahil Değil')"),
               {{L("k"), L(p.kod)},
                {L("f"), L(p.firma)},
                {L("p"), p.fiyat},
                {L("d"), L(p.doviz)},
                {L("t"), QDateTime(p.tarih, QTime(0, 0))}});
  }

  // The rows shown: supplier/name/price in local currency, in order.
  static QString shown(TFormFiyat_Bilgisi& w) {
    QStringList out;
    QAbstractItemModel* m = w.dxDBGrid1->model();
    const auto text = [&](int row, const char* field) {
      return m->index(row, w.dxDBGrid1->columnOf(L(field))).data().toString();
    };
    for (int r = 0; r < m->rowCount(); ++r)
      out << text(r, "Firma_Kod") + L("/") + text(r, "Firma_Adi") + L("/") + text(r, "TLFiyat");
    return out.join(L(","));
  }
  static const char* kAll;

  // A dialog check for the price history of KLM.
  std::function<int(QDialog&)> history(const QString& expected, bool* seen, const char* picture = nullptr) {
    return [this, expected, seen, picture](QDialog& d) {
      auto* w = qobject_cast<TFormFiyat_Bilgisi*>(&d);
      EXPECT_NE(w, nullptr);
      if (!w) return int(QDialog::Rejected);
      *seen = true;
      showActive(w);
      EXPECT_EQ(w->windowTitle(), L("Fiyat Bilgisi"));
      EXPECT_EQ(w->DBEdit1->text(), L("KLM"));
      EXPECT_EQ(w->DBEdit2->text(), L("KLM adı"));
      EXPECT_TRUE(w->DBEdit1->isReadOnly());
      EXPECT_EQ(shown(*w), expected);
      if (picture) screenshot(w, L(picture));
      QTableView* v = w->dxDBGrid1->view();
      if (v->model()->rowCount() == 0) {
        press(Qt::Key_Escape);
        return w->result();
      }
      // A double click closes it as OK.
      v->setFocus();
      const QModelIndex i = v->model()->index(0, 0);
      Q_EMIT v->doubleClicked(i);
      EXPECT_FALSE(w->isVisible());
      return w->result();
    };
  }
};
BALMO_ON_BOTH_ENGINES(FiyatBilgisi);

const char* FiyatBilgisi::kAll =
    "C102/BORA KIRTASİYE/250,00,C102/BORA KIRTASİYE/250,00,C101/ATLAS TEDARİK/270,00,"
    "C101/ATLAS TEDARİK/300,00,C103//396,00";

}  // namespace

// The stock card's purchase-price command shows the card's item, cheapest
// first in local currency and the later of two equal prices first; the
// columns show date, price, currency and VAT; a double click is OK.
TEST_P(FiyatBilgisi, TheStockCardShowsThePurchaseHistoryCheapestFirst) {
  Fiyat_Formati = L("#,##0.00");
  TFormAnaForm& main = mainWindow();
  ASSERT_TRUE(main.runCommand(L("StokTanm1Click")));
  ASSERT_NE(FormStok, nullptr);
  ASSERT_TRUE(DataModule2->Stok_Bul(L("KLM"), true, L("Mal_Kodu")));
  dialogs::Script script;
  bool seen = false;
  script.onDialog([&](QDialog& d) {
    const int result = history(L(kAll), &seen, "fiyat_bilgisi")(d);
    auto& w = dynamic_cast<TFormFiyat_Bilgisi&>(d);
    EXPECT_EQ(w.parentWidget(), FormStok);
    Dataset& q = w.QueryFiyat_Listesi;
    q.first();
    EXPECT_EQ(q.field(L("Tarih")).asDateTime().date(), QDate(2024, 3, 10));
    EXPECT_EQ(q.field(L("Telefonu")).asString(), L("0312 222"));
    q.setRecNo(3);
    EXPECT_EQ(q.field(L("Fiyat")).asFloat(), 9.0);
    EXPECT_EQ(q.field(L("Doviz")).asString(), L("USD"));
    EXPECT_EQ(q.field(L("Kdv_Oran")).asFloat(), 18.0);
    EXPECT_EQ(q.field(L("Kdv_Durum")).asString(), L("Dahil Değil"));
    EXPECT_EQ(result, int(QDialog::Accepted));
    return result;
  });
  FormStok->dxAlis_Bilgi->trigger();
  EXPECT_TRUE(seen);
  EXPECT_TRUE(script.unused().isEmpty());
  EXPECT_EQ(FormFiyat_Bilgisi, nullptr);
}

// The stock search's "Alış Bilgileri" (F6) on its current row; the rows
// need one purchase-price right of the two, and show none without both.
TEST_P(FiyatBilgisi, TheStockSearchsHistoryNeedsAPurchasePriceRight) {
  const struct {
    QSet<QString> hidden;
    bool rows;
  } cases[] = {
      {{}, true},
      {{L("Alis_Fiyat1")}, true},
      {{L("Alis_Fiyat2")}, true},
      {{L("Alis_Fiyat1"), L("Alis_Fiyat2")}, false},
      {{L("Alis_Fiyat1"), L("Alis_Fiyat2"), L("Satis_Fiyat1")}, false},
  };
  TFormAnaForm& main = mainWindow();
  for (const auto& c : cases) {
    SCOPED_TRACE(QStringList(c.hidden.values()).join(L(",")).toStdString());
    CurrentUser u;
    u.kayitNo = 1;
    u.userName = L("AYŞE");
    u.hiddenPrices = c.hidden;
    currentuser::signIn(u);
    dialogs::Script script;
    bool seen = false;
    script.onDialog([&](QDialog& d) {
      auto& search = dynamic_cast<TFormCinsAra&>(d);
      showActive(&search);
      EXPECT_EQ(listedColumn(search.TableCinsAra, L("Mal_Kodu")), L("KLM"));
      search.DBGrid1->view()->setFocus();
      press(Qt::Key_F6);
      showActive(&search, search.DBGrid1->view());
      press(Qt::Key_Escape);
      return search.result();
    });
    script.onDialog(history(c.rows ? L(kAll) : QString(), &seen, c.rows ? nullptr : "fiyat_bilgisi_bos"));
    WindowRequest r{L("TFormCinsAra")};
    r.showing = Showing::Modal;
    r.owner = &main;
    r.extra.insert(L("EditBarkod"), L("KLM"));
    windows::exec(r);
    EXPECT_TRUE(seen);
    EXPECT_TRUE(script.unused().isEmpty());
    currentuser::signOut();
  }
}
