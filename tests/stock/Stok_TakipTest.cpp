// Serial and movement tracking on a whole company of each engine: the item
// view lists a card's stock lines oldest first and the customer panel
// follows the current line; the customer view the other way round; the kind
// box narrows and "Hepsi", or another card or customer, widens again; the
// serial register and the line's serial numbers; a second opening reuses the
// window; "Harekete Konumlan" opens the line's document; the browser's
// command opens the tracking.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include "data/Fields.h"
#include "data/Globals.h"
#include "fixtures/StokFixture.h"
#include "fixtures/WindowKeys.h"
#include "platform/Dataset.h"
#include "platform/WindowRegistry.h"
#include "stock/Hareket.h"
#include "stock/StockWindows.h"
#include "stock/Stok_Takip.h"

namespace {

void screenshot(QWidget* w, const char* name) {
  if (const QByteArray dir = qgetenv("BALMO_SCREENSHOTS"); !dir.isEmpty())
    w->grab().save(QString::fromLocal8Bit(dir) + QLatin1Char('/') + L(name));
}

class StokTakip : public StockTest {
 protected:
  StokTakip() { wholeCompany = true; }

  void SetUp() override {
    StockTest::SetUp();
    if (HasFatalFailure()) return;
    card(L("K1"));
    card(L("K2"));
    for (const auto& [no, ad] : {std::pair{"M1", "ALİ"}, std::pair{"M'2", "VELİ"}})
      db->exec(L("INSERT INTO Musteri (Musteri_No, Cari_Kod, Ad) VALUES (:n, :n, :a)"), {{L("n"), L(no)}, {L("a"), L(ad)}});
    // K1: bought from M'2, sold twice to M1 (the later one with serials);
    // K2: sold to M1. A line outside stock never shows.
    line("2024-01-10", "Faturalı Alış", "K1", "M'2");
    line("2024-01-12", "Faturalı Toptan Satış", "K1", "M1");
    sold = line("2024-01-20", "Toptan Satış", "K1", "M1");
    line("2024-01-15", "Faturalı Toptan Satış", "K2", "M1");
    line("2024-01-25", "Toptan Satış", "K1", "M1", "HAYIR");
    for (const auto& [seri, durum] : {std::pair{"S1", "True"}, std::pair{"S2", "False"}})
      db->exec(L("INSERT INTO Barkod (Barkod, Stok_Kodu, Durum) VALUES (:b, 'K1', :d)"), {{L("b"), L(seri)}, {L("d"), L(durum)}});
    db->exec(L("INSERT INTO Seri_no (Mal_Kodu, Islem_Turu, Islem_No, Seri_no, TL_Tutar) "
               "VALUES ('K1', 'Toptan Satış', :i, 'S2', 15)"),
             {{L("i"), sold}});
    windows::clearRegistry();
    registerStockWindows();
  }
  void TearDown() override {
    delete FormStok_Takip;
    delete FormHareket;
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    windows::clearRegistry();
    StockTest::TearDown();
  }

  qint64 line(const char* date, const char* tur, const char* kod, const char* musteri, const char* stok = "EVET") {
    db->exec(L("INSERT INTO Satis_Alt (Tarih, Islem_Turu, Genel_Islem, Mal_Kodu, Musteri_No, Miktar, "
               "Miktar_Birim, Stok) VALUES (:t, :tur, 'Çıkış', :k, :m, 1, 'Adet', :s)"),
             {{L("t"), QDateTime(QDate::fromString(L(date), Qt::ISODate), QTime(0, 0))},
              {L("tur"), L(tur)},
              {L("k"), L(kod)},
              {L("m"), L(musteri)},
              {L("s"), L(stok)}});
    return db->scalar(L("SELECT MAX(Kayit_No) FROM Satis_Alt")).toLongLong();
  }

  TFormStok_Takip* open(const char* mode, const char* key) {
    WindowRequest r{L("TFormStok_Takip")};
    r.mode = L(mode);
    r.key = L(key);
    r.showing = Showing::Separate;
    if (QWidget* w = windows::open(r)) showActive(w);
    return FormStok_Takip;
  }
  static QStringList sorted(QStringList l) {
    l.sort();
    return l;
  }
  static QStringList column(Dataset& ds, const char* field) {
    QStringList out;
    for (int i = 0; i < ds.recordCount(); ++i) out << ds.valueAt(i, ds.findField(L(field))->index()).toString();
    return out;
  }

  qint64 sold = 0;
};
BALMO_ON_BOTH_ENGINES(StokTakip);

}  // namespace

// The item view: the card's stock lines oldest first; each line shows its
// customer; the kind box narrows the lines and "Hepsi" brings them back; the
// register lists the card's serials, the line grid the serials it moved.
TEST_P(StokTakip, ItemViewFollowsTheLines) {
  TFormStok_Takip* w = open("Stok Koduna Göre", "K1");
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->Label15->text(), L("Stok"));
  EXPECT_TRUE(w->BitBtn1->isEnabled());
  EXPECT_FALSE(w->SpeedButton1->isEnabled());
  Dataset& lines = w->TableIslem();
  EXPECT_EQ(column(lines, "Islem_Turu"),
            (QStringList{L("Faturalı Alış"), L("Faturalı Toptan Satış"), L("Toptan Satış")}));
  const struct {
    int row;
    const char* musteri;
    QStringList serials;
  } steps[] = {{1, "M'2", {}}, {2, "M1", {}}, {3, "M1", {L("S2")}}, {1, "M'2", {}}};
  for (const auto& s : steps) {
    SCOPED_TRACE(s.row);
    lines.setRecNo(s.row);
    EXPECT_EQ(textOf(w->TableMusteri(), L("Musteri_No")), L(s.musteri));
    EXPECT_EQ(column(w->TableSSeri_No(), "Seri_no"), s.serials);
  }
  EXPECT_EQ(sorted(column(w->TableSeri_no(), "Barkod")), (QStringList{L("S1"), L("S2")}));

  for (const auto& [kind, rows] : {std::pair{"Faturalı Toptan Satış", 1}, std::pair{"Hepsi", 3}}) {
    w->ComboBox1->setCurrentText(L(kind));
    w->ComboBox1Change();
    EXPECT_EQ(lines.recordCount(), rows) << kind;
    EXPECT_EQ(textOf(w->TableStok(), L("Mal_Kodu")), L("K1"));
  }
  screenshot(w, "Stok_Takip.png");
}

// The customer view: the customer's lines over every card; each line shows
// its card. A customer code with a quote is only a value.
TEST_P(StokTakip, CustomerViewFollowsTheLines) {
  TFormStok_Takip* w = open("Müşteriye Göre", "M1");
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->Label15->text(), L("Cari"));
  Dataset& lines = w->TableIslem();
  EXPECT_EQ(column(lines, "Mal_Kodu"), (QStringList{L("K1"), L("K2"), L("K1")}));
  for (const auto& [row, kod] : {std::pair{2, "K2"}, std::pair{3, "K1"}}) {
    lines.setRecNo(row);
    EXPECT_EQ(textOf(w->TableStok(), L("Mal_Kodu")), L(kod));
  }
  EXPECT_TRUE(w->showCustomer(L("M'2")));
  EXPECT_EQ(column(lines, "Islem_Turu"), QStringList{L("Faturalı Alış")});
  EXPECT_EQ(textOf(w->TableStok(), L("Mal_Kodu")), L("K1"));
}

// A kind chosen narrows the lines of the card or customer shown; another
// card or customer lists all its lines again, the kind box on "Hepsi".
TEST_P(StokTakip, AnotherCardOrCustomerListsEveryKindAgain) {
  const struct {
    const char* mode;
    const char* key;
    const char* kind;
    QStringList narrowed;
    const char* other;
    QStringList all;
  } cases[] = {
      {"Stok Koduna Göre",
       "K2",
       "Faturalı Toptan Satış",
       {L("Faturalı Toptan Satış")},
       "K1",
       {L("Faturalı Alış"), L("Faturalı Toptan Satış"), L("Toptan Satış")}},
      {"Müşteriye Göre", "M1", "Toptan Satış", {L("Toptan Satış")}, "M'2", {L("Faturalı Alış")}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.mode);
    TFormStok_Takip* w = open(c.mode, c.key);
    ASSERT_NE(w, nullptr);
    w->ComboBox1->setCurrentText(L(c.kind));
    w->ComboBox1Change();
    EXPECT_EQ(column(w->TableIslem(), "Islem_Turu"), c.narrowed);
    const bool item = w->Label15->text() == L("Stok");
    ASSERT_TRUE(item ? w->showCard(L(c.other)) : w->showCustomer(L(c.other)));
    EXPECT_EQ(column(w->TableIslem(), "Islem_Turu"), c.all);
    EXPECT_EQ(w->ComboBox1->currentText(), L("Hepsi"));
  }
}

// A second opening with a card reuses the open window and switches it to
// the item view on that card; the menu's customer command makes a new
// window in the customer view.
TEST_P(StokTakip, SecondOpeningReusesTheWindow) {
  TFormStok_Takip* first = open("Müşteriye Göre", "M1");
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(open("Stok Koduna Göre", "K2"), first);
  EXPECT_EQ(first->Label15->text(), L("Stok"));
  EXPECT_EQ(column(first->TableIslem(), "Mal_Kodu"), QStringList{L("K2")});

  WindowRequest menu{L("TFormStok_Takip")};
  menu.askedBy = L("Müşteri Seri Numarasına Göre");
  menu.showing = Showing::Separate;
  QWidget* second = windows::open(menu);
  ASSERT_NE(second, nullptr);
  EXPECT_NE(second, first);
  EXPECT_EQ(static_cast<TFormStok_Takip*>(second)->Label15->text(), L("Cari"));
  delete first;
}

// "Harekete Konumlan" opens the current line's document by name; the
// movement browser's command of the same name opens the tracking on the
// line's card.
TEST_P(StokTakip, LinesOpenTheirDocumentAndTheBrowserOpensTheTracking) {
  QVector<WindowRequest> requests;
  windows::registerWindow(L("TFormIrsaliye"), [&](const WindowRequest& r) -> QWidget* {
    requests << r;
    return nullptr;
  });
  windows::registerWindow(L("TFormSatis_Islem"), [&](const WindowRequest& r) -> QWidget* {
    requests << r;
    return nullptr;
  });
  TFormStok_Takip* w = open("Stok Koduna Göre", "K1");
  ASSERT_NE(w, nullptr);
  w->TableIslem().setRecNo(2);
  dialogs::Script script;
  w->ToolButton3Click();
  ASSERT_EQ(requests.size(), 1);
  EXPECT_EQ(requests[0].kind, L("Faturalı Toptan Satış"));
  EXPECT_EQ(Acilacak_Kayit_No, 0);
  delete w;

  WindowRequest r{L("TFormHareket")};
  r.caption = L("Stok Hareketi");
  r.key = L("K2");
  r.showing = Showing::Separate;
  auto* browser = qobject_cast<TFormHareket*>(windows::open(r));
  ASSERT_NE(browser, nullptr);
  browser->HareketeKonumlanClick();
  ASSERT_NE(FormStok_Takip, nullptr);
  EXPECT_EQ(textOf(FormStok_Takip->TableStok(), L("Mal_Kodu")), L("K2"));
  EXPECT_EQ(FormStok_Takip->Label15->text(), L("Stok"));
}
