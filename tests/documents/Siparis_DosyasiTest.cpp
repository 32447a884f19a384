// The open order lines of an item, over the shared order query as the
// delivery note leaves it open. A whole company of each engine.
#include <gtest/gtest.h>

#include <QPushButton>

#include "LinePickFixture.h"
#include "data/DataModule2.h"
#include "documents/Siparis_Dosyasi.h"
#include "platform/DataControls.h"
#include "platform/DataGrid.h"

namespace {

class SiparisDosyasi : public LinePickTest {};

BALMO_ON_BOTH_ENGINES(SiparisDosyasi);

// The customer's open orders of the item: the item above, the order
// lines below with what is still open, every second column tinted; Esc
// closes it.
TEST_P(SiparisDosyasi, ShowsTheOpenOrderLinesOfTheItem) {
  card(L("K1"));
  unit(L("K1"), L("Adet"), 1);
  for (const auto& [no, miktar, iade] : {std::tuple{"S1", 5.0, 2.0}, {"S2", 3.0, 3.0}}) {
    db->exec(L("INSERT INTO Satis_Islem (Islem_Turu, Irsaliye, Musteri_No, Ad, Soyad, Sip_No, Sip_Tar) "
               "VALUES ('Toptan Gelen Sipariş', 'Sipariş', 'M1', 'ABC', 'YILMAZ', :n, :d)"),
             {{L("n"), L(no)}, {L("d"), QDateTime(QDate(2024, 5, 2), QTime(0, 0))}});
    db->exec(L("INSERT INTO Satis_Alt (Islem_No, Mal_Kodu, Miktar, Iade, Miktar_Birim, Kalan_Kendi, Fiyat_Kur) "
               "VALUES ((SELECT MAX(Kayit_No) FROM Satis_Islem), 'K1', :m, :r, 'Adet', :k, 'USD')"),
             {{L("m"), miktar}, {L("r"), iade}, {L("k"), miktar * 11.8}});
  }
  Dataset& orders = DataModule2->ADOQuerySiparisler;
  orders.close();
  orders.setParam(L("Musteri_No"), L("M1"));
  orders.open();

  WindowRequest r{L("TFormSiparis_Dosyasi")};
  r.showing = Showing::Modal;
  dialogs::Script script;
  script.onDialog([&](QDialog& d) {
    auto& w = dynamic_cast<TFormSiparis_Dosyasi&>(d);
    showActive(&w, w.dxDBGrid1->view());
    EXPECT_EQ(w.windowTitle(), L("Sipariş Listesi"));
    EXPECT_EQ(w.DBEdit1->text(), L("K1"));
    EXPECT_EQ(w.DBEdit2->text(), L("K1 adı"));
    EXPECT_EQ(w.DBEdit3->text(), L("Adet"));
    EXPECT_EQ(orders.recordCount(), 1);
    EXPECT_EQ(orders.field(L("K_Siparis")).asFloat(), 3.0);
    const QVector<GridColumn> columns = w.dxDBGrid1->columns();
    EXPECT_EQ(columns.size(), 11);
    if (columns.size() > 7) EXPECT_EQ(columns[7].caption, L("K. Sipariş"));
    for (int i = 0; i < columns.size(); ++i) EXPECT_EQ(columns[i].background != 0, i % 2 == 1) << i;
    screenshot(&w, L("siparis_dosyasi"));
    press(Qt::Key_Escape);
    return w.result();
  });
  EXPECT_EQ(windows::exec(r), int(QDialog::Rejected));
  EXPECT_TRUE(script.unused().isEmpty());
}

}  // namespace
