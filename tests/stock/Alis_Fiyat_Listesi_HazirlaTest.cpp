// Purchase price entry opened by the main window's command, on a whole
// company of each engine: a new row's defaults from the card, the required
// product and supplier, one price per product and supplier, the filter strip
// and deleting on Yes.
#include <gtest/gtest.h>

#include <QDate>
#include <QPushButton>
#include <QToolButton>

#include "documents/LinePickFixture.h"
#include "fixtures/Notices.h"
#include "platform/DataControls.h"
#include "platform/DataGrid.h"
#include "platform/Dataset.h"
#include "stock/Alis_Fiyat_Listesi_Hazirla.h"

namespace {

class Alis_Fiyat_Listesi_Hazirla : public LinePickTest {
 protected:
  void SetUp() override {
    LinePickTest::SetUp();
    if (HasFatalFailure()) return;
    for (const char* oran : {"8", "18"}) db->exec(L("INSERT INTO Kdv (Kdv_Orani) VALUES (:o)"), {{L("o"), L(oran)}});
    card(L("K1"));
    card(L("K2"));
    // K1 is bought in dollars with 8 % VAT included.
    db->exec(L("UPDATE Stok SET Alis_Kdv1=8, Alis_Kur1='USD', Alis_Kdv_Durum1='Dahil' WHERE Mal_Kodu='K1'"));
    for (const auto& [kod, ad, tel] : {std::tuple{"M1", "ALİ", "111"}, std::tuple{"M'2", "VELİ", "222"}})
      db->exec(L("INSERT INTO Musteri (Musteri_No, Cari_Kod, Ad, Tel) VALUES (:k, :k, :a, :t)"),
               {{L("k"), L(kod)}, {L("a"), L(ad)}, {L("t"), L(tel)}});
    price("K2", "M1", 5);
    price("K2", "M'2", 4);
    price("K1", "M1", 10);
    // The customer search is another subsystem's window: a stand-in the
    // script answers.
    windows::registerWindow(L("TFormMusAra"), [](const WindowRequest& r) -> QWidget* {
      auto* d = new QDialog(r.owner);
      d->setObjectName(L("FormMusAra"));
      return d;
    });
  }

  void price(const char* mal, const char* firma, double fiyat) {
    db->exec(L("INSERT INTO Fiyat_Takip (Mal_Kodu, Firma_Kod, Fiyat, Doviz, Islem_no) VALUES (:m, :f, :p, 'TL', 5)"),
             {{L("m"), L(mal)}, {L("f"), L(firma)}, {L("p"), fiyat}});
  }
  int count(const QString& sql) { return db->scalar(sql).toInt(); }

  TFormAlis_Fiyat_Listesi_Hazirla* open() {
    if (!frame) mainWindow();
    notes.emplace();  // after the main window, which sets its own panel
    EXPECT_TRUE(frame->runCommand(L("FiyatListesiTakibi1Click")));
    TFormAlis_Fiyat_Listesi_Hazirla* w = FormAlis_Fiyat_Listesi_Hazirla;
    if (w) showActive(w, w->DBGrid1->view());
    return w;
  }
  Dataset& rows() { return DataModule1->TableFiyat_Duzenle; }
  // The rows shown, as "product/supplier/price" in the list's order.
  QStringList shown() {
    QStringList out;
    for (rows().first(); !rows().eof(); rows().next())
      out << textOf(rows(), L("Mal_Kodu")) + L("/") + textOf(rows(), L("Firma_Kod")) + L("/") +
                 QString::number(valueOf(rows(), L("Fiyat")).toDouble());
    return out;
  }
  // The next customer search chooses a supplier, or is cancelled (nullptr).
  static void supplier(dialogs::Script& script, const char* kod) {
    script.onDialog([kod](QDialog& d) {
      if (!kod) return int(QDialog::Rejected);
      d.setProperty("choice", QVariantMap{{L("Cari_Kod"), L(kod)}});
      return int(QDialog::Accepted);
    });
  }
  static void cancelled(dialogs::Script& script) {
    script.onDialog([](QDialog&) { return int(QDialog::Rejected); });
  }
  // F8 with the stock search choosing `product` (nullptr: cancelled) and the
  // supplier search `firma`.
  void newRow(TFormAlis_Fiyat_Listesi_Hazirla* w, const char* product, const char* firma) {
    dialogs::Script script;
    if (product)
      search(script, {L(product)});
    else
      cancelled(script);
    supplier(script, firma);
    showActive(w, w->DBGrid1->view());
    press(Qt::Key_F8);
    EXPECT_TRUE(script.unanswered().isEmpty()) << script.unanswered().join(L("; ")).toStdString();
    showActive(w, w->DBEdit6);
  }

  std::optional<NoticeRecorder> notes;
};
BALMO_ON_BOTH_ENGINES(Alis_Fiyat_Listesi_Hazirla);

}  // namespace

// F8: the chosen card's purchase currency, VAT rate and status, coefficient
// 1, today, Islem_no -1; the supplier's name and telephone shown; the focus
// on the price; F2 saves and browses again.
TEST_P(Alis_Fiyat_Listesi_Hazirla, NewRowTakesTheCardsPurchaseValues) {
  TFormAlis_Fiyat_Listesi_Hazirla* w = open();
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->windowTitle(), L("Alış Fiyat Listesi Hazırla"));
  EXPECT_EQ(rows().recordCount(), 3);
  EXPECT_FALSE(w->BitBtnKaydet->isEnabled());
  EXPECT_FALSE(w->SpeedButton1->isEnabled());
  EXPECT_TRUE(w->BitBtnKapat->isEnabled());
  newRow(w, "K1", "M'2");
  ASSERT_EQ(rows().state(), DatasetState::Insert);
  EXPECT_EQ(textOf(rows(), L("Mal_Kodu")), L("K1"));
  EXPECT_EQ(textOf(rows(), L("Doviz")), L("USD"));
  EXPECT_EQ(valueOf(rows(), L("Kdv_Oran")).toDouble(), 8.0);
  EXPECT_EQ(textOf(rows(), L("Kdv_Durum")), L("Dahil"));
  EXPECT_EQ(valueOf(rows(), L("Kat_Sayi")).toDouble(), 1.0);
  EXPECT_EQ(valueOf(rows(), L("Tarih")).toDate(), QDate::currentDate());
  EXPECT_EQ(textOf(rows(), L("Firma_Kod")), L("M'2"));
  EXPECT_EQ(w->DBEdit4->text(), L("VELİ"));
  EXPECT_EQ(w->DBEdit5->text(), L("222"));
  EXPECT_TRUE(w->BitBtnKaydet->isEnabled());
  EXPECT_TRUE(w->SpeedButton2->isEnabled());
  EXPECT_FALSE(w->BitBtnYeni->isEnabled());
  EXPECT_FALSE(w->BitBtnKapat->isEnabled());
  screenshot(w, L("Alis_Fiyat_Listesi_Hazirla"));
  rows().field(L("Fiyat")).setValue(12.5);
  press(Qt::Key_F2);
  ASSERT_FALSE(rows().editing());
  EXPECT_TRUE(w->BitBtnYeni->isEnabled());
  EXPECT_EQ(count(L("SELECT COUNT(*) FROM Fiyat_Takip WHERE Mal_Kodu='K1' AND Firma_Kod='M''2' AND Islem_no=-1 "
                    "AND Doviz='USD' AND Kdv_Oran=8 AND Kat_Sayi=1 AND Fiyat=12.5")),
            1);
}

// Without a product or a supplier F2 shows the notice, writes nothing and
// the row stays in editing.
TEST_P(Alis_Fiyat_Listesi_Hazirla, MissingProductOrSupplierRefusesTheSave) {
  struct {
    const char* product;
    const char* firma;
    const char* notice;
  } cases[] = {{nullptr, "M1", "Ürün Adı Eksik: Ürün Adını Belirtmeden İşlem Yapamazsınız...!"},
               {"K2", nullptr, "Firma Adı Eksik: Firma Adını Belirtmeden İşlem Yapamazsınız...!"}};
  TFormAlis_Fiyat_Listesi_Hazirla* w = open();
  ASSERT_NE(w, nullptr);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.notice);
    newRow(w, c.product, c.firma);
    notes->notices.clear();
    press(Qt::Key_F2);
    EXPECT_EQ(notes->notices, QStringList{L(c.notice)});
    EXPECT_EQ(rows().state(), DatasetState::Insert);
    EXPECT_TRUE(w->BitBtnKaydet->isEnabled());
    press(Qt::Key_Escape);
    ASSERT_FALSE(rows().editing());
  }
  EXPECT_EQ(count(L("SELECT COUNT(*) FROM Fiyat_Takip")), 3);
}

// A second price for a product and supplier is refused with "Mükerrer
// Kayıt" and stays in editing: a new row, and a row changed in the grid
// that meets another row of the same pair.
TEST_P(Alis_Fiyat_Listesi_Hazirla, DuplicateProductAndSupplierIsRefused) {
  price("K2", "M1", 7);  // an older duplicate the documents left
  TFormAlis_Fiyat_Listesi_Hazirla* w = open();
  ASSERT_NE(w, nullptr);
  newRow(w, "K1", nullptr);  // supplier cancelled ...
  {
    dialogs::Script script;
    supplier(script, "M1");  // ... then chosen with the entry's button
    w->SpeedButton2->click();
    dialogs::Script warnings;
    press(Qt::Key_F2);
    ASSERT_EQ(warnings.shown().size(), 1);
    EXPECT_EQ(warnings.shown().at(0).kind, dialogs::Kind::Warning);
    EXPECT_EQ(warnings.shown().at(0).caption, L("Mükerrer Kayıt"));
    EXPECT_EQ(warnings.shown().at(0).text, L("Aynı Firmaya Ait Aynı Ürün İçin Fiyat Belirtilmediğine Emin Olunuz...!"));
  }
  EXPECT_EQ(rows().state(), DatasetState::Insert);
  EXPECT_EQ(count(L("SELECT COUNT(*) FROM Fiyat_Takip WHERE Mal_Kodu='K1'")), 1);
  press(Qt::Key_Escape);
  ASSERT_FALSE(rows().editing());

  // In the grid: the older duplicate's price changed, then the grid leaves the row.
  ASSERT_TRUE(rows().locate(L("Fiyat"), 7.0));
  const qint64 older = valueOf(rows(), L("Kayit_No")).toLongLong();
  dialogs::Script warnings;
  rows().edit();
  rows().field(L("Fiyat")).setValue(8.0);
  EXPECT_FALSE(guard([&] { rows().first(); }, ShowAs::Warning));
  ASSERT_EQ(warnings.shown().size(), 1);
  EXPECT_EQ(warnings.shown().at(0).caption, L("Mükerrer Kayıt"));
  EXPECT_EQ(rows().state(), DatasetState::Edit);
  EXPECT_EQ(valueOf(rows(), L("Kayit_No")).toLongLong(), older);
  EXPECT_EQ(count(L("SELECT COUNT(*) FROM Fiyat_Takip WHERE Fiyat=8")), 0);
  rows().cancel();
}

// The filter strip: the rows of the chosen product and supplier, codes
// bound (an apostrophe in one), ordered by product and price; a cancelled
// search clears its filter.
TEST_P(Alis_Fiyat_Listesi_Hazirla, FilterStripByProductAndSupplier) {
  TFormAlis_Fiyat_Listesi_Hazirla* w = open();
  ASSERT_NE(w, nullptr);
  struct {
    QToolButton* TFormAlis_Fiyat_Listesi_Hazirla::*button;
    const char* choice;  // nullptr: cancelled
    QStringList expected;
  } steps[] = {
      {&TFormAlis_Fiyat_Listesi_Hazirla::SpeedButton3, "K2", {L("K2/M'2/4"), L("K2/M1/5")}},
      {&TFormAlis_Fiyat_Listesi_Hazirla::SpeedButton4, "M'2", {L("K2/M'2/4")}},
      {&TFormAlis_Fiyat_Listesi_Hazirla::SpeedButton3, nullptr, {L("K2/M'2/4")}},
      {&TFormAlis_Fiyat_Listesi_Hazirla::SpeedButton4, "M1", {L("K1/M1/10"), L("K2/M1/5")}},
      {&TFormAlis_Fiyat_Listesi_Hazirla::SpeedButton4, nullptr, {L("K1/M1/10"), L("K2/M'2/4"), L("K2/M1/5")}},
  };
  for (const auto& s : steps) {
    SCOPED_TRACE(s.expected.join(L(" ")).toStdString());
    dialogs::Script script;
    const bool product = s.button == &TFormAlis_Fiyat_Listesi_Hazirla::SpeedButton3;
    if (!s.choice)
      cancelled(script);
    else if (product)
      search(script, {L(s.choice)});
    else
      supplier(script, s.choice);
    (w->*s.button)->click();
    EXPECT_TRUE(script.unanswered().isEmpty());
    EXPECT_EQ(shown(), s.expected);
  }
  EXPECT_TRUE(w->Edit1->text().isEmpty());
  EXPECT_TRUE(w->Edit2->text().isEmpty());
  // The command again brings the open window to the front.
  EXPECT_TRUE(frame->runCommand(L("FiyatListesiTakibi1Click")));
  EXPECT_EQ(FormAlis_Fiyat_Listesi_Hazirla, w);
  EXPECT_EQ(frame->childWindows().size(), 1);
}

// F10 asks first; No keeps the row, Yes deletes it.
TEST_P(Alis_Fiyat_Listesi_Hazirla, DeleteOnYes) {
  TFormAlis_Fiyat_Listesi_Hazirla* w = open();
  ASSERT_NE(w, nullptr);
  ASSERT_TRUE(rows().locate(L("Fiyat"), 10.0));
  for (const auto answer : {dialogs::Answer::No, dialogs::Answer::Yes}) {
    dialogs::Script script;
    script.answer(answer);
    showActive(w, w->DBGrid1->view());
    press(Qt::Key_F10);
    ASSERT_EQ(script.shown().size(), 1);
    EXPECT_EQ(script.shown().at(0).caption, L("Kayıt Sil"));
    EXPECT_EQ(script.shown().at(0).text, L("Aktif Kaydı Silmek İstediğinize Eminmisiniz...?"));
  }
  EXPECT_EQ(count(L("SELECT COUNT(*) FROM Fiyat_Takip WHERE Fiyat=10")), 0);
  EXPECT_EQ(count(L("SELECT COUNT(*) FROM Fiyat_Takip")), 2);
  EXPECT_EQ(rows().recordCount(), 2);
}
