// The stock movement status dialog opened by its main-menu command on a
// company of each engine, purchases and returns written as the documents
// leave them: the matching of the stock on hand against the newest
// purchases (returns since a purchase lower its share, one date ordered by
// record number), the items without stock left out, the dead-stock list
// with and without movements, the item range and the printed returns.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <functional>

#include "TestSupport.h"
#include "accounts/AccountsWindows.h"
#include "documents/LinePickFixture.h"
#include "platform/Dataset.h"
#include "platform/Report.h"
#include "reports/Hareket_Durum.h"
#include "reports/ReportsWindows.h"
#include "platform/Workstation.h"
#include "schema/FirstStart.h"

namespace {

QDateTime hdAt(int d, int h = 0) { return QDateTime(QDate(2026, 3, d), QTime(h, 0)); }

class HareketDurum : public LinePickTest {
 protected:
  void SetUp() override {
    LinePickTest::SetUp();
    if (HasFatalFailure()) return;
    registerAccountsWindows();
    registerReportsWindows();
    Miktar_Formati = L("#,##0.##");
    db->exec(L("UPDATE Sistem SET Fatura_Yol=:y"), {{L("y"), home.path()}});
    DataModule2->TableSistem.requery();
    for (const char* t : {"Satis_Alt", "Satis_Islem", "Musteri", "Birim", "Depo_Stoklari", "Stok"})
      db->exec(L("DELETE FROM %1").arg(L(t)));
    for (const auto& [kod, ad] : {std::pair{"X", "Xavier"}, {"Y", "Yusuf"}})
      db->exec(L("INSERT INTO Musteri (Musteri_No, Cari_Kod, Ad, Soyad, Tel) VALUES (:k, :k, :a, 'Toptan', '555')"),
               {{L("k"), L(kod)}, {L("a"), L(ad)}});
  }
  void TearDown() override {
    Miktar_Formati.clear();
    LinePickTest::TearDown();
  }

  // A card with its base unit, a box of 6, its stock and its sales.
  void item(const char* kod, double kalan, double cikan = 0) {
    card(L(kod));
    unit(L(kod), L("Adet"), 1);
    unit(L(kod), L("Koli"), 6);
    db->exec(L("UPDATE Stok SET Kalan_Mal=:k, Cikan_Mal=:c WHERE Mal_Kodu=:m"),
             {{L("k"), kalan}, {L("c"), cikan}, {L("m"), L(kod)}});
  }
  // A document of one stock line; returns the header's record number.
  qint64 doc(const char* tur, const char* cari, const QDateTime& tarih, const char* kod, double miktar,
             const char* birim = "Adet", double tutar = 0, const char* depo = "MERKEZ") {
    db->exec(L("INSERT INTO Satis_Islem (Cari_Kod, Tarih, Fatura_Tarih, Fatura_No, Islem_Turu) "
               "VALUES (:c, :t, :t, :n, :i)"),
             {{L("c"), L(cari)}, {L("t"), tarih}, {L("n"), ++faturaNo}, {L("i"), L(tur)}});
    const qint64 no = db->scalar(L("SELECT MAX(Kayit_No) FROM Satis_Islem")).toLongLong();
    db->exec(L("INSERT INTO Satis_Alt (Islem_No, Mal_Kodu, Miktar, Miktar_Birim, Kalan_Kdvsiz_Kendi, Fiyat_Kur, "
               "Depo, Genel_Islem, Stok) VALUES (:b, :m, :q, :u, :f, 'TL', :d, 'Giriş', 'EVET')"),
             {{L("b"), no}, {L("m"), L(kod)}, {L("q"), miktar}, {L("u"), L(birim)}, {L("f"), tutar}, {L("d"), L(depo)}});
    return no;
  }
  double faturaNo = 100;

  static void screenshot(QWidget* w, const char* name) {
    const QByteArray dir = qgetenv("BALMO_SCREENSHOTS");
    if (!dir.isEmpty()) w->grab().save(QString::fromLocal8Bit(dir) + QLatin1Char('/') + L(name) + L(".png"));
  }

  // Opens the dialog through its command and runs `work` in it.
  void inDialog(const std::function<void(TFormHareket_Durum*)>& work, dialogs::Script& script) {
    if (!frame) mainWindow();
    script.onDialog([&](QDialog& d) {
      auto* w = dynamic_cast<TFormHareket_Durum*>(&d);
      EXPECT_NE(w, nullptr) << d.objectName().toStdString();
      if (w) {
        EXPECT_EQ(FormHareket_Durum, w);
        work(w);
      }
      return int(QDialog::Rejected);
    });
    ASSERT_TRUE(frame->runCommand(L("HareketGrmeyenStoklar1Click")));
    EXPECT_EQ(FormHareket_Durum, nullptr) << "the dialog outlived its command";
  }

  // The returns run shown on screen; the grid's rows as
  // "item:supplier:quantity", in the grid's order. Without `messages` the
  // run may show no message; with it, the messages shown are put there.
  QString fifo(const std::function<void(TFormHareket_Durum*)>& setup = {}, QVector<dialogs::Shown>* messages = nullptr) {
    QString shown;
    dialogs::Script script;
    inDialog(
        [&](TFormHareket_Durum* w) {
          if (setup) setup(w);
          w->RadioButton1->setChecked(true);
          script.onDialog([&](QDialog& g) {
            EXPECT_EQ(g.windowTitle(), L("İade Raporu"));
            Dataset& q = w->ADOQueryUrun_Iade;
            QStringList out;
            for (int r = 0; r < q.recordCount(); ++r)
              out << q.valueAt(r, q.field(L("Urun_Kodu")).index()).toString() + L(":") +
                         q.valueAt(r, q.field(L("Alinan_Firma")).index()).toString() + L(":") +
                         QString::number(q.valueAt(r, q.field(L("Iade_Miktar")).index()).toDouble());
            shown = out.join(L(","));
            g.show();
            screenshot(&g, "Hrsiz_Ekran");
            return int(QDialog::Rejected);
          });
          w->BitBtn4->click();
        },
        script);
    EXPECT_TRUE(script.unanswered().isEmpty()) << script.unanswered().join(L("; ")).toStdString();
    // The dialog and the grid only: no message.
    for (const auto& m : script.shown()) {
      if (messages && m.kind != dialogs::Kind::Dialog) *messages << m;
      else EXPECT_EQ(int(m.kind), int(dialogs::Kind::Dialog)) << m.text.toStdString();
    }
    return shown;
  }

  // The item query of the dead-stock run, its codes joined.
  QString hrksiz(const std::function<void(TFormHareket_Durum*)>& setup) {
    QString listed;
    dialogs::Script script;
    inDialog(
        [&](TFormHareket_Durum* w) {
          setup(w);
          w->stokAc(false);
          Dataset& q = w->QueryStok_Islem;
          QStringList out;
          for (int r = 0; r < q.recordCount(); ++r) out << q.valueAt(r, q.field(L("Mal_Kodu")).index()).toString();
          listed = out.join(L(","));
        },
        script);
    return listed;
  }
};
BALMO_ON_BOTH_ENGINES(HareketDurum);

}  // namespace

// Newest purchase first until the stock on hand is used up; a return to a
// supplier since their purchase lowers that purchase's share; a quantity in
// boxes counts in base units; stock at or below zero gives no row.
TEST_P(HareketDurum, TheStockOnHandIsMatchedAgainstTheNewestPurchases) {
  const struct {
    const char* name;
    std::function<void()> fixture;
    const char* rows;
  } cases[] = {
      {"X newest, Y before: X takes 10, Y the last 2, the oldest none",
       [&] {
         item("K1", 12);
         doc("Alış", "Y", hdAt(1), "K1", 30);
         doc("Faturalı Alış", "Y", hdAt(2), "K1", 10);
         doc("Faturalı Alış", "X", hdAt(3), "K1", 10);
       },
       "K1:X:10,K1:Y:2"},
      {"a return of 4 to X after its purchase",
       [&] {
         item("K1", 12);
         doc("Faturalı Alış", "Y", hdAt(2), "K1", 10);
         doc("Faturalı Alış", "X", hdAt(3), "K1", 10);
         doc("Faturalı Alış İade", "X", hdAt(4), "K1", 4);
       },
       "K1:X:6,K1:Y:6"},
      {"X on day 1 and day 3, 3 sent back on day 3: day 3 gives 2, day 1 gives 5",
       [&] {
         item("K1", 7);
         doc("Alış", "X", hdAt(1), "K1", 5);
         doc("Alış", "X", hdAt(3, 9), "K1", 5);
         doc("Alış İade", "X", hdAt(3, 12), "K1", 3);
       },
       "K1:X:5,K1:X:2"},
      {"one date: the later record counts towards the earlier one",
       [&] {
         item("K1", 20);
         doc("Alış", "X", hdAt(5), "K1", 5);
         doc("Alış", "X", hdAt(5), "K1", 3);
         doc("Alış İade", "X", hdAt(5), "K1", 4);
       },
       "K1:X:4"},
      {"boxes in base units; no stock, negative stock: nothing",
       [&] {
         item("K1", 8);
         item("K2", 0);
         item("K3", -5);
         doc("Alış", "X", hdAt(1), "K1", 2, "Koli");
         doc("Alış", "X", hdAt(1), "K2", 10);
         doc("Alış", "X", hdAt(1), "K3", 10);
       },
       "K1:X:8"},
      {"a cancelled purchase (its lines no longer stock lines) is passed over",
       [&] {
         item("K1", 4);
         doc("Alış", "Y", hdAt(1), "K1", 10);
         const qint64 iptal = doc("Alış", "X", hdAt(2), "K1", 10);
         db->exec(L("UPDATE Satis_Alt SET Stok='HAYIR' WHERE Islem_No=:k"), {{L("k"), iptal}});
       },
       "K1:Y:4"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    for (const char* t : {"Satis_Alt", "Satis_Islem", "Birim", "Stok"}) db->exec(L("DELETE FROM %1").arg(L(t)));
    c.fixture();
    EXPECT_EQ(fifo(), L(c.rows));
  }
}

// A second run leaves only its own rows; the item range limits the cards
// matched; the supplier bound limits what is shown.
TEST_P(HareketDurum, RangesLimitTheItemsAndTheSuppliers) {
  item("K1", 5);
  item("K2", 5);
  doc("Alış", "X", hdAt(1), "K1", 10);
  doc("Alış", "Y", hdAt(1), "K2", 10);
  EXPECT_EQ(fifo(), L("K1:X:5,K2:Y:5"));
  EXPECT_EQ(fifo([](TFormHareket_Durum* w) {
              w->Edit1->setText(L("K2"));
              w->Edit2->setText(L("K2"));
            }),
            L("K2:Y:5"));
  EXPECT_EQ(fifo([](TFormHareket_Durum* w) { w->Edit9->setText(L("Y")); }), L("K2:Y:5"));
}

// The dead-stock list: items with a movement of the ticked kinds in the
// period, or, ticked "Satış Hareketi Görmeyenler İçin", those without one
// (never-sold items included); the item and warehouse ranges hold.
TEST_P(HareketDurum, TheDeadStockListFollowsTheKindsThePeriodAndTheRanges) {
  item("K1", 1);
  item("K2", 1);
  item("K3", 1);  // never moved
  doc("Faturalı Toptan Satış", "X", hdAt(10, 15), "K1", 1);
  doc("Alış", "X", hdAt(2), "K2", 1, "Adet", 0, "DEPO2");
  const auto onlySales = [](TFormHareket_Durum* w) {
    for (QCheckBox* c : {w->CheckBoxSIade, w->CheckBoxAlis, w->CheckBoxAIade}) c->setChecked(false);
    w->CheckBox2->setChecked(true);
    w->DateTimePicker1->setDate(QDate(2026, 3, 10));
    w->DateTimePicker2->setDate(QDate(2026, 3, 10));
  };
  const struct {
    const char* name;
    std::function<void(TFormHareket_Durum*)> setup;
    const char* listed;
  } cases[] = {
      {"every kind, moved", [](TFormHareket_Durum*) {}, "K1,K2"},
      {"every kind, not moved", [](TFormHareket_Durum* w) { w->CheckBox1->setChecked(true); }, "K3"},
      {"sales on the 10th, not sold",
       [&](TFormHareket_Durum* w) {
         onlySales(w);
         w->CheckBox1->setChecked(true);
       },
       "K2,K3"},
      {"sales on the 10th, sold", onlySales, "K1"},
      {"item range K2-K3, not moved",
       [](TFormHareket_Durum* w) {
         w->CheckBox1->setChecked(true);
         w->Edit1->setText(L("K2"));
         w->Edit2->setText(L("K3"));
       },
       "K3"},
      {"warehouse DEPO2, moved", [](TFormHareket_Durum* w) { w->Edit3->setText(L("DEPO2")); w->Edit4->setText(L("DEPO2")); },
       "K2"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(hrksiz([&](TFormHareket_Durum* w) {
                c.setup(w);
                w->SpeedButton16->click();  // sorted by item code
              }),
              L(c.listed));
  }
}

// "Yazıcı" previews "Iade_Raporu" over the matched rows.
TEST_P(HareketDurum, TheReturnsReportPrints) {
  item("K1", 12);
  doc("Faturalı Alış", "Y", hdAt(2), "K1", 10, "Adet", 250);
  doc("Faturalı Alış", "X", hdAt(3), "K1", 10, "Adet", 125);
  QTemporaryDir dir;
  const QString pdf = dir.filePath(L("iade.pdf"));
  dialogs::Script script;
  script.fileName(pdf);
  inDialog(
      [&](TFormHareket_Durum* w) {
        ASSERT_TRUE(w->RadioButton2->isChecked());
        w->show();
        screenshot(w, "Hareket_Durum");
        script.onDialog([](QDialog& p) {
          EXPECT_EQ(p.objectName(), L("RaporOnizleme"));
          if (auto* b = p.findChild<QPushButton*>(L("pdfKaydet"))) b->click();
          return int(QDialog::Accepted);
        });
        w->BitBtn4->click();
      },
      script);
  EXPECT_TRUE(script.unanswered().isEmpty()) << script.unanswered().join(L("; ")).toStdString();
  ASSERT_TRUE(QFile::exists(pdf));
  const QString printed = pdfText(pdf);
  for (const char* s : {"FIFO İADE RAPORU", "Xavier", "Yusuf", "K1 adı", "12,50", "25,00", "03.03.2026"})
    EXPECT_TRUE(printed.contains(L(s))) << s << " in " << printed.toStdString();
  if (const QByteArray shots = qgetenv("BALMO_SCREENSHOTS"); !shots.isEmpty()) {
    QFile::remove(QString::fromLocal8Bit(shots) + L("/Iade_Raporu.pdf"));
    QFile::copy(pdf, QString::fromLocal8Bit(shots) + L("/Iade_Raporu.pdf"));
  }
}

// A comparison number that is not one: a Turkish message, and the rows of
// the last run stay as they were.
TEST_P(HareketDurum, ANumberThatIsNotOneStopsTheRunAndKeepsTheLastRows) {
  item("K1", 5);
  doc("Alış", "X", hdAt(1), "K1", 10);
  ASSERT_EQ(fifo(), L("K1:X:5"));
  dialogs::Script script;
  inDialog(
      [&](TFormHareket_Durum* w) {
        w->RadioButton1->setChecked(true);
        w->ComboBox4->setCurrentIndex(w->ComboBox4->findText(L(">")));
        w->dxCalcEdit2->setText(L("beş"));
        w->BitBtn4->click();
        EXPECT_EQ(DataModule1->ADOZNTRapor.scalar(L("SELECT Count(*) FROM Urun_Iade")).toInt(), 1);
      },
      script);
  QStringList messages;
  for (const auto& m : script.shown())
    if (m.kind != dialogs::Kind::Dialog) messages << m.text;
  EXPECT_EQ(messages.join(L("|")), L("Kalan adet için geçerli bir sayı yazınız."));
}

// The sort captions are the workstation's Siralama_Alan rows whose column
// the card may be sorted by; the chosen ones sort in list order.
TEST_P(HareketDurum, TheSortChoicesComeFromTheWorkstationTable) {
  item("K1", 3);
  item("K2", 1);
  item("K3", 3);
  for (const char* k : {"K1", "K2", "K3"}) doc("Alış", "X", hdAt(1), k, 1);
  schema::ensureWorkstationTables();
  workstation::localStore().exec(L("INSERT INTO Siralama_Alan (Caption, Alan, Tablo) VALUES "
                                   "('Bozuk', 'Mal_Kodu Desc; Delete From Stok', 'Stok')"));
  QStringList offered;
  EXPECT_EQ(hrksiz([&](TFormHareket_Durum* w) {
              for (int i = 0; i < w->ComboBox1->count(); ++i) offered << w->ComboBox1->itemText(i);
              for (const char* c : {"Kalan Miktar", "Stok Adı", "Kalan Miktar"}) {
                w->ComboBox1->setCurrentText(L(c));
                w->SpeedButton16->click();  // a caption already listed is not added twice
              }
              EXPECT_EQ(w->ListBox1->count(), 2);
            }),
            L("K2,K1,K3"));
  EXPECT_EQ(offered.join(L("|")), L("Stok Kodu|Stok Adı|Stok Grubu|Marka|Kalan Miktar|Toplam Satış|Kritik Miktar"));
}

// A line in a unit the card cannot convert is never dropped unseen: the run
// matches the other lines, writes its rows and then names each item and
// unit once. A card whose base unit has no Birim row of its own still
// counts its lines in that unit.
TEST_P(HareketDurum, ALineWithoutAConversionIsNamedAndTheRunGoesOn) {
  item("K1", 10);
  doc("Alış", "Y", hdAt(1), "K1", 10);
  doc("Alış", "X", hdAt(3), "K1", 2, "Paket");  // newest, but not convertible
  doc("Alış İade", "Y", hdAt(4), "K1", 1, "Paket");
  card(L("K2"));  // "Adet" without a Birim row
  db->exec(L("UPDATE Stok SET Kalan_Mal=3 WHERE Mal_Kodu='K2'"));
  doc("Faturalı Alış", "X", hdAt(2), "K2", 5);
  QVector<dialogs::Shown> messages;
  EXPECT_EQ(fifo({}, &messages), L("K2:X:3,K1:Y:10"));  // by supplier first
  ASSERT_EQ(messages.size(), 1);
  EXPECT_EQ(int(messages[0].kind), int(dialogs::Kind::Warning));
  EXPECT_EQ(messages[0].caption, L("Birim Dönüşümü"));
  EXPECT_EQ(messages[0].text, L("Dönüşüm değeri olmayan birimlerdeki satırlar iade hesabına katılmadı.\n"
                                "Lütfen K1 Stok Kodlu Ürün İçin Paket İçin Dönüşüm Değerini Belirtiniz...!"));
  EXPECT_EQ(DataModule1->ADOZNTRapor.scalar(L("SELECT Count(*) FROM Urun_Iade")).toInt(), 2);

  // Given its conversion, the same line takes its share first.
  unit(L("K1"), L("Paket"), 2);
  EXPECT_EQ(fifo(), L("K1:X:4,K2:X:3,K1:Y:6"));
}
