// The premium computation window opened by the main menu's "Personel Prim
// Hesaplama" and the premium list of "Personel Primleri", on a whole company
// of each engine: saved documents' lines written with the columns the
// document rules write (and the cards' totals recomputed from them), a
// scheme with its rules, the period typed into the window, the employee and
// the scheme chosen, the computation run with its button.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QPushButton>
#include <QTest>

#include "TestSupport.h"
#include "documents/LinePickFixture.h"
#include "fixtures/Invariants.h"
#include "personnel/Personel_Prim.h"
#include "personnel/PersonnelWindows.h"
#include "platform/DataGrid.h"
#include "platform/DateEdit.h"

namespace {

// One rule of the scheme "P1".
struct PrimTestKural {
  const char* mal;
  const char* semt;
  const char* uygula;
  double altPrim, altOran, pesinOran, ekOran, pesinFiyat, vadeliFiyat, kota;
};

// One document line of the employee.
struct PrimTestSatir {
  const char* tur;    // Islem_Turu
  const char* mal;
  double miktar;
  const char* birim;  // Miktar_Birim
  double tutar;       // Kalan_Kdvsiz_Kendi
  const char* pesin;  // "Net Peşin" or a credit kind
  const char* semt = "Merkez";
  QDate gun = QDate(2026, 3, 5);
  const char* iptal = "False";  // the document's Kalan_Banka
};

class PersonelPrim : public LinePickTest {
 protected:
  void SetUp() override {
    LinePickTest::SetUp();
    if (HasFatalFailure()) return;
    registerPersonnelWindows();
    Miktar_Formati = L("#,##0.##");
    for (const char* t : {"Stok", "Birim", "Eleman", "Semt", "Satis_Alt", "Satis_Islem", "Depo_Stoklari"})
      db->exec(L("DELETE FROM %1").arg(L(t)));
    for (const char* kod : {"A1", "B1", "C1"}) card(L(kod));
    db->exec(L("INSERT INTO Birim (Mal_Kodu, Miktar, Birim) VALUES ('A1', 12, 'Koli')"));
    db->exec(L("INSERT INTO Eleman (Eleman_Kodu, Eleman_Adi, Eleman_Soyadi, Cari_Kod, Aktif) "
               "VALUES ('E1', 'AHMET', 'YILMAZ', 'PC1', 'True')"));
    db->exec(L("INSERT INTO Eleman (Eleman_Kodu, Eleman_Adi, Eleman_Soyadi, Cari_Kod, Aktif) "
               "VALUES ('E2', 'ZEKİ', 'KAYA', 'PC2', 'True')"));
    for (const char* s : {"Merkez", "Kuzey"}) db->exec(L("INSERT INTO Semt (Semt) VALUES (:s)"), {{L("s"), L(s)}});
    db->exec(L("INSERT INTO Prim_Grup (Prim_Adi, Tarih, Fiyat_Turu) VALUES ('P1', :t, 'Satış Fiyatı')"),
             {{L("t"), QDateTime(QDate(2026, 3, 1), QTime(0, 0))}});
  }
  void TearDown() override {
    Miktar_Formati.clear();
    LinePickTest::TearDown();
  }

  void kural(const PrimTestKural& k) {
    db->exec(L("INSERT INTO Mal_Bazi_Prim (Prim_Adi, Mal_Kodu, Semt, Satis_Fiy_Kull, Alt_Prim, Alt_Prim_Ver_Oran, "
               "Pesinat_Ver_Oran, Ek_Ver_Oran, Pesin_Fiyat, Vadeli_Fiyat, Kota_Fiyat, Fiyat) VALUES ('P1', :m, :s, "
               ":u, :a, :ao, :po, :eo, :pf, :vf, :k, 'Satış Fiyatı')"),
             {{L("m"), L(k.mal)},
              {L("s"), L(k.semt)},
              {L("u"), L(k.uygula)},
              {L("a"), k.altPrim},
              {L("ao"), k.altOran},
              {L("po"), k.pesinOran},
              {L("eo"), k.ekOran},
              {L("pf"), k.pesinFiyat},
              {L("vf"), k.vadeliFiyat},
              {L("k"), k.kota}});
  }

  // A saved document with its one line, sold by the employee E1 (the line
  // names him by his staff code, as the documents' staff pickers write it):
  // the line's base quantity signed by its direction, the card's and the
  // warehouse's totals recomputed from the lines as the save does.
  void satir(const PrimTestSatir& s, const char* personel = "E1") {
    const QDateTime tarih(s.gun, QTime(10, 0));
    db->exec(L("INSERT INTO Satis_Islem (Islem_Turu, Tarih, Cari_Kod, Musteri_No, Semt, Kalan_Banka, Faturalandi, "
               "Genel_Toplam) VALUES (:t, :d, 'M1', 'M1', :s, :i, 'Fatura', :g)"),
             {{L("t"), L(s.tur)}, {L("d"), tarih}, {L("s"), L(s.semt)}, {L("i"), L(s.iptal)}, {L("g"), s.tutar}});
    const qint64 no = db->scalar(L("SELECT MAX(Kayit_No) FROM Satis_Islem")).toLongLong();
    const bool iade = QString::fromUtf8(s.tur).endsWith(L("İade"));
    const double carpan = QString::fromUtf8(s.birim) == L("Koli") ? 12 : 1;
    db->exec(L("INSERT INTO Satis_Alt (Islem_No, Islem_Turu, Mal_Kodu, Mal_Adi, Miktar, Miktar_Birim, Satir_Miktar, "
               "Depo, Tarih, Stok, Genel_Islem, Fiyat, Fiyat_Kur, TLTutar, Kalan, Kalan_Kendi, Kalan_Kdvsiz_Kendi, "
               "Musteri_No, Personel, Pesin) VALUES (:n, :t, :k, :a, :m, :b, :sm, 'MERKEZ', :d, 'EVET', :g, :f, 'TL', "
               ":tl, :tl, :tl, :tl, 'M1', :p, :pe)"),
             {{L("n"), no},
              {L("t"), L(s.tur)},
              {L("k"), L(s.mal)},
              {L("a"), QString(L(s.mal) + L(" adı"))},
              {L("m"), s.miktar},
              {L("b"), L(s.birim)},
              {L("sm"), (iade ? 1 : -1) * s.miktar * carpan},
              {L("d"), tarih},
              {L("g"), iade ? L("Giriş") : L("Çıkış")},
              {L("f"), s.miktar ? s.tutar / s.miktar : 0},
              {L("tl"), s.tutar},
              {L("p"), L(personel)},
              {L("pe"), L(s.pesin)}});
    TDataModule1::recomputeStockTotals(*db, L(s.mal), L(s.mal), L("MERKEZ"), L("MERKEZ"),
                                       iade ? L("Çıkan İade") : L("Çıkan"));
  }

  TFormPersonel_Prim_Hesaplama* open() {
    if (!frame) mainWindow();
    dialogs::Script script;
    if (!frame->runCommand(L("PersonelPrimHesaplama1Click"))) return nullptr;
    auto* w = dynamic_cast<TFormPersonel_Prim_Hesaplama*>(windows::findOpen(L("TFormPersonel_Prim_Hesaplama")));
    EXPECT_NE(w, nullptr);
    if (w) showActive(w);
    return w;
  }

  // The period typed, the employee and the scheme chosen, the button
  // pressed; `script` answers what the window asks.
  static void hesapla(TFormPersonel_Prim_Hesaplama* w, dialogs::Script& script, const QDate& bas, const QDate& son,
                      const char* personel = "E1", const char* prim = "P1") {
    showActive(w);
    for (const auto& [edit, date] : {std::pair{w->DateEditBas, bas}, {w->DateEditSon, son}}) {
      retype(edit, date.toString(L("dd.MM.yyyy")));
      press(Qt::Key_Return);
    }
    ASSERT_TRUE(w->ADOQueryEleman.locate(L("Eleman_Kodu"), QVariantList{L(personel)}));
    w->ComboBoxPrim->setFocus();
    w->ComboBoxPrim->setCurrentIndex(w->ComboBoxPrim->findText(L(prim)));
    w->BitBtnHesapla->click();
    (void)script;
  }

  // The rows of the computations, in their order: district, item and the
  // named columns ("" for an empty one).
  QString rows(const QStringList& columns) {
    QStringList out;
    VariantRows r(2 + columns.size());
    db->read(L("SELECT Semt, Mal_Kodu, ") + columns.join(L(", ")) + L(" FROM Personel_Prim_Hesapla ORDER BY Kayit_No"),
             {}, r);
    for (const QVector<QVariant>& row : r.rows) {
      QStringList cells{row[0].toString(), row[1].toString()};
      for (int i = 2; i < row.size(); ++i)
        cells << (row[i].isValid() && !row[i].isNull() ? QString::number(row[i].toDouble(), 'g', 10) : QString());
      out << cells.join(L("|"));
    }
    return out.join(L(";"));
  }
  int count(const char* table) { return db->scalar(L("SELECT COUNT(*) FROM %1").arg(L(table))).toInt(); }
  void expectSound() {
    const QStringList faults = fixtures::companyInvariants(*db);
    EXPECT_TRUE(faults.isEmpty()) << faults.join(L("\n")).toStdString();
  }
};
BALMO_ON_BOTH_ENGINES(PersonelPrim);

const QDate kMart1(2026, 3, 1), kMart31(2026, 3, 31);

}  // namespace

// The computation's examples: the threshold, the extra rate and amount
// above it, the rate part without "Uygula", a cash sale and a sale in boxes
// of 12 counted in the card's pieces. The totals row holds the premium.
TEST_P(PersonelPrim, TheExamplesArePricedByTheirRules) {
  const PrimTestSatir vadeliSatis{"Faturalı Toptan Satış", "A1", 10, "Adet", 500, "Açık Hesap"};
  const PrimTestSatir vadeliIade{"Faturalı Toptan Satış İade", "A1", 2, "Adet", 100, "Açık Hesap"};
  const QStringList kolonlar{"Net_Satilan",       "Toplam_Ciro",         "Vadeli_Brut_Satilan",  "Vadeli_Iade_Tutar",
                             "Vadeli_Satilan_Tutar", "Vade_Uyg_Prim",    "Sbt_Uyg_Vadeli_Fiyat", "Sbt_Uyg_Vadeli_Prim",
                             "Pesin_Satilan_Tutar",  "Sbt_Uyg_Pesin_Prim", "Vadeli_Satilan",     "Tutar"};
  const struct {
    const char* ad;
    PrimTestKural kural;
    std::vector<PrimTestSatir> satirlar;
    const char* beklenen;
  } cases[] = {
      {"above the threshold", {"A1", "Merkez", "True", 5, 0.01, 0, 0.005, 0, 1, 0.5}, {vadeliSatis, vadeliIade},
       "Merkez|A1|8|400|7.5|1.5|6|0.015|1.5|12|0|0|10|18"},
      {"at the threshold", {"A1", "Merkez", "True", 8, 0.01, 0, 0.005, 0, 1, 0.5}, {vadeliSatis, vadeliIade},
       "Merkez|A1|8|400|5|1|4|0.01|1|8|0|0|10|12"},
      // Above the threshold without "Uygula" the applied rates stay empty.
      {"without Uygula", {"A1", "Merkez", "False", 5, 0.01, 0, 0.005, 0, 1, 0.5}, {vadeliSatis, vadeliIade},
       "Merkez|A1|8|400|0|0|0||1.5|12|0|0|10|12"},
      {"cash sale", {"A1", "Merkez", "True", 20, 0, 0.02, 0, 1, 0, 0},
       {{"Perakende Satış", "A1", 10, "Adet", 500, "Net Peşin"}}, "Merkez|A1|10|500|0|0|0|0|0|0|10|10|0|20"},
      {"boxes of 12", {"A1", "Merkez", "False", 100, 0, 0, 0, 0, 1, 0},
       {{"Toptan Satış", "A1", 2, "Koli", 240, "Açık Hesap"}}, "Merkez|A1|24|240|0|0|0|0|1|24|0|0|24|24"},
  };
  TFormPersonel_Prim_Hesaplama* w = open();
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->windowTitle(), L("Personel Prim Hesaplama"));
  for (const auto& c : cases) {
    SCOPED_TRACE(c.ad);
    for (const char* t : {"Mal_Bazi_Prim", "Personel_Prim_Hesapla", "HesaplananPrim"}) db->exec(L("DELETE FROM %1").arg(L(t)));
    kural(c.kural);
    for (const PrimTestSatir& s : c.satirlar) satir(s);
    dialogs::Script script;
    hesapla(w, script, kMart1, kMart31);
    EXPECT_TRUE(script.unanswered().isEmpty()) << script.unanswered().join(L("; ")).toStdString();
    EXPECT_EQ(rows(kolonlar), L(c.beklenen));
    const QString beklenenToplam = QString::fromUtf8(c.beklenen).section(QLatin1Char('|'), -1);
    EXPECT_EQ(QString::number(db->scalar(L("SELECT Tutar FROM HesaplananPrim")).toDouble(), 'g', 10), beklenenToplam);
    EXPECT_EQ(db->scalar(L("SELECT Cari_Kod FROM HesaplananPrim")).toString(), L("PC1"));
    db->exec(L("DELETE FROM Satis_Alt"));
    db->exec(L("DELETE FROM Satis_Islem"));
    TDataModule1::recomputeStockTotals(*db, L("A1"), L("A1"), L("MERKEZ"), L("MERKEZ"), L("Çıkan"));
    TDataModule1::recomputeStockTotals(*db, L("A1"), L("A1"), L("MERKEZ"), L("MERKEZ"), L("Çıkan İade"));
  }
  // The list came to the front on the employee's last computation.
  ASSERT_NE(FormPersonelPrimleri, nullptr);
  EXPECT_EQ(FormPersonelPrimleri->EditCari_Kod->text(), L("PC1"));
  EXPECT_EQ(FormPersonelPrimleri->TableHesaplananPrim.recordCount(), 1);
  expectSound();
}

// The rule of a group: the scheme's rule of the item for the group's own
// district; an item ruled only elsewhere takes its rule of lowest number;
// an item without a rule earns nothing, and still has its row. Lines of a
// cancelled document and other employees' lines count nowhere; a line
// outside the period neither.
TEST_P(PersonelPrim, EachDistrictTakesItsOwnRuleAndCancelledDocumentsEarnNothing) {
  kural({"A1", "Kuzey", "False", 0, 0, 0, 0, 0, 2, 0});
  kural({"A1", "Merkez", "False", 0, 0, 0, 0, 0, 1, 0});
  kural({"B1", "Güney", "False", 0, 0, 0, 0, 0, 3, 0});
  kural({"B1", "Batı", "False", 0, 0, 0, 0, 0, 9, 0});
  satir({"Toptan Satış", "A1", 1, "Adet", 10, "Açık Hesap", "Merkez"});
  satir({"Toptan Satış", "A1", 1, "Adet", 10, "Açık Hesap", "Kuzey"});
  satir({"Toptan Satış", "B1", 1, "Adet", 10, "Açık Hesap", "Merkez"});
  satir({"Toptan Satış", "C1", 1, "Adet", 10, "Açık Hesap", "Merkez"});
  satir({"Toptan Satış", "A1", 5, "Adet", 50, "Açık Hesap", "Merkez", QDate(2026, 3, 6), "True"});
  satir({"Toptan Satış", "A1", 7, "Adet", 70, "Açık Hesap", "Merkez"}, "E2");
  satir({"Toptan Satış", "A1", 7, "Adet", 70, "Açık Hesap", "Merkez", QDate(2026, 4, 1)});
  TFormPersonel_Prim_Hesaplama* w = open();
  ASSERT_NE(w, nullptr);
  dialogs::Script script;
  hesapla(w, script, kMart1, kMart31);
  EXPECT_TRUE(script.unanswered().isEmpty()) << script.unanswered().join(L("; ")).toStdString();
  EXPECT_EQ(rows({"Vadeli_Satilan", "Tutar"}), L("Kuzey|A1|1|2;Merkez|A1|1|1;Merkez|B1|1|3;Merkez|C1|1|0"));
  EXPECT_EQ(db->scalar(L("SELECT Tutar FROM HesaplananPrim")).toDouble(), 6);
  expectSound();
}

// A stored period that ends on the new period's first day and one that the
// new period encloses both share days with it: the question comes, No
// leaves everything as it was, Yes computes. A period of other days is not
// asked about. Without lines the computation still stores its totals row,
// with an empty amount and no rows.
TEST_P(PersonelPrim, OverlappingPeriodsAreAskedAboutAndAnEmptyPeriodKeepsItsTotalsRow) {
  // Schemes dated inside each period, as the scheme list offers them.
  for (const auto& [ad, gun] : {std::pair{"S10", QDate(2026, 3, 10)}, {"S20", QDate(2026, 3, 20)},
                                {"S4", QDate(2026, 4, 10)}})
    db->exec(L("INSERT INTO Prim_Grup (Prim_Adi, Tarih, Fiyat_Turu) VALUES (:a, :t, 'Satış Fiyatı')"),
             {{L("a"), L(ad)}, {L("t"), QDateTime(gun, QTime(0, 0))}});
  TFormPersonel_Prim_Hesaplama* w = open();
  ASSERT_NE(w, nullptr);
  {
    dialogs::Script script;
    hesapla(w, script, QDate(2026, 3, 10), QDate(2026, 3, 20), "E1", "S10");
    EXPECT_TRUE(script.shown().isEmpty());
  }
  EXPECT_EQ(count("HesaplananPrim"), 1);
  EXPECT_TRUE(db->scalar(L("SELECT Tutar FROM HesaplananPrim")).isNull());
  EXPECT_EQ(count("Personel_Prim_Hesapla"), 0);
  const QString soru = L("Belirlediğiniz Zamanlar Aralığı Daha Önce Hesaplamaların Arasında \n"
                         "Görünmektedir Buna Rağmen Devam Etmek İstiyormusunuz...?");
  const struct {
    QDate bas, son;
    const char* prim;
    bool sorulur;
    dialogs::Answer cevap;
    int toplamSatir;
  } cases[] = {
      {QDate(2026, 3, 1), QDate(2026, 3, 10), "S10", true, dialogs::Answer::No, 1},   // ends on the stored start
      {QDate(2026, 3, 20), QDate(2026, 3, 25), "S20", true, dialogs::Answer::No, 1},  // starts on the stored end
      {QDate(2026, 3, 1), QDate(2026, 3, 31), "P1", true, dialogs::Answer::Yes, 2},   // encloses it
      {QDate(2026, 4, 1), QDate(2026, 4, 30), "S4", false, dialogs::Answer::Yes, 3},  // other days
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.bas.toString(Qt::ISODate).toStdString());
    dialogs::Script script;
    if (c.sorulur) script.answer(c.cevap);
    hesapla(w, script, c.bas, c.son, "E1", c.prim);
    EXPECT_TRUE(script.unused().isEmpty());
    EXPECT_TRUE(script.unanswered().isEmpty()) << script.unanswered().join(L("; ")).toStdString();
    const bool soruldu = !script.shown().isEmpty() && script.shown().first().text == soru &&
                         script.shown().first().caption == L("Hesaplanan Zaman Aralığı");
    EXPECT_EQ(soruldu, c.sorulur);
    EXPECT_EQ(count("HesaplananPrim"), c.toplamSatir);
  }
  // Another employee's computations are not his.
  dialogs::Script script;
  hesapla(w, script, QDate(2026, 3, 10), QDate(2026, 3, 20), "E2", "S10");
  EXPECT_TRUE(script.shown().isEmpty());
  EXPECT_EQ(count("HesaplananPrim"), 4);
  expectSound();
}

// Without a chosen scheme nothing is computed; a unit the item cannot be
// converted from leaves its line out and is told after the computation.
TEST_P(PersonelPrim, AMissingSchemeStopsAndAnUnknownUnitIsToldAfterwards) {
  TFormPersonel_Prim_Hesaplama* w = open();
  ASSERT_NE(w, nullptr);
  {
    dialogs::Script script;
    hesapla(w, script, kMart1, kMart31, "E1", "YOK");
    ASSERT_EQ(script.shown().size(), 1);
    EXPECT_EQ(script.shown().first().text, L("Öncelikle Uygulayacağınız Prim Düzenini Belirleyiniz...?"));
    EXPECT_EQ(count("HesaplananPrim"), 0);
  }
  kural({"B1", "Merkez", "False", 100, 0, 0, 0, 0, 1, 0});
  satir({"Toptan Satış", "B1", 3, "Adet", 30, "Açık Hesap"});
  satir({"Toptan Satış", "B1", 1, "Paket", 10, "Açık Hesap"});
  dialogs::Script script;
  hesapla(w, script, kMart1, kMart31);
  ASSERT_EQ(script.shown().size(), 1);
  EXPECT_EQ(script.shown().first().text, L("Lütfen B1 Stok Kodlu Ürün İçin Paket İçin Dönüşüm Değerini Belirtiniz...!"));
  EXPECT_EQ(rows({"Vadeli_Satilan", "Vadeli_Satilan_Ciro", "Tutar"}), L("Merkez|B1|3|30|3"));
}

// The premium list shows the employee's computations and their rows; its
// delete asks and takes the computation with its rows in one go.
TEST_P(PersonelPrim, TheListDeletesAComputationWithItsRows) {
  kural({"A1", "Merkez", "False", 100, 0, 0, 0, 0, 1, 0});
  satir({"Toptan Satış", "A1", 4, "Adet", 40, "Açık Hesap"});
  satir({"Toptan Satış", "B1", 2, "Adet", 20, "Açık Hesap"});
  TFormPersonel_Prim_Hesaplama* w = open();
  ASSERT_NE(w, nullptr);
  {
    dialogs::Script script;
    hesapla(w, script, kMart1, kMart31);
  }
  TFormPersonelPrimleri* l = FormPersonelPrimleri;
  ASSERT_NE(l, nullptr);
  showActive(l);
  EXPECT_EQ(l->windowTitle(), L("Personel Primleri"));
  EXPECT_EQ(l->EditAdi->text() + L(" ") + l->EditSoyadi->text() + L(" ") + l->EditKodu->text(), L("AHMET YILMAZ E1"));
  EXPECT_EQ(listedColumn(l->ADOQueryPrim, L("Mal_Adi")), L("A1 adı,B1 adı"));
  EXPECT_EQ(listedColumn(l->ADOQueryPrim, L("Tutar")), L("4,0"));
  {
    dialogs::Script script;
    script.answer(dialogs::Answer::No);
    l->BitBtnSil->click();
    EXPECT_EQ(count("Personel_Prim_Hesapla"), 2);
  }
  dialogs::Script script;
  script.answer(dialogs::Answer::Yes);
  l->BitBtnSil->click();
  ASSERT_EQ(script.shown().size(), 1);
  EXPECT_EQ(script.shown().first().caption, L("Prim Silme"));
  EXPECT_EQ(count("Personel_Prim_Hesapla"), 0);
  EXPECT_EQ(count("HesaplananPrim"), 0);
  EXPECT_TRUE(l->TableHesaplananPrim.isEmpty());
  // The command again brings the same list to the front.
  dialogs::Script quiet;
  frame->runCommand(L("PersonelPrimleri1Click"));
  EXPECT_EQ(windows::findOpen(L("TFormPersonelPrimleri")), l);
  screenshot(w, L("Personel_Prim_Hesaplama"));
  screenshot(l, L("PersonelPrimleri"));
  expectSound();
}

// A line names its salesperson by the staff code, which is what the
// documents' staff pickers write: E1 (account code PC1) earns on his "E1"
// line only, a line naming his account code counts for nobody, and E3,
// whose account code happens to read "E1", earns on his own "E3" line, not
// on E1's. At 2 a unit on credit: E1 4 × 2 = 8, E3 5 × 2 = 10, each stored
// under the employee's account code; the preview lists the same lines.
TEST_P(PersonelPrim, TheLinesCountByTheStaffCodeTheyCarry) {
  db->exec(
      L("INSERT INTO Eleman (Eleman_Kodu, Eleman_Adi, Eleman_Soyadi, Cari_Kod, Aktif) "
        "VALUES ('E3', 'CAN', 'ÖZ', 'E1', 'True')"));
  kural({"A1", "Merkez", "False", 100, 0, 0, 0, 0, 2, 0});
  satir({"Toptan Satış", "A1", 4, "Adet", 40, "Açık Hesap"}, "E1");
  satir({"Toptan Satış", "A1", 3, "Adet", 30, "Açık Hesap"}, "PC1");
  satir({"Toptan Satış", "A1", 5, "Adet", 50, "Açık Hesap"}, "E3");
  TFormPersonel_Prim_Hesaplama* w = open();
  ASSERT_NE(w, nullptr);
  const struct {
    const char* personel;
    const char* onizleme;  // the quantities of the line preview
    const char* cariKod;   // the computation's account code
    double tutar;
  } cases[] = {{"E1", "4", "PC1", 8}, {"E3", "5", "E1", 10}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.personel);
    for (const char* t : {"Personel_Prim_Hesapla", "HesaplananPrim"}) db->exec(L("DELETE FROM %1").arg(L(t)));
    ASSERT_TRUE(w->ADOQueryEleman.locate(L("Eleman_Kodu"), QVariantList{L(c.personel)}));
    EXPECT_EQ(listedColumn(w->ADOQuerySatis, L("Miktar")), L(c.onizleme));
    dialogs::Script script;
    hesapla(w, script, kMart1, kMart31, c.personel);
    EXPECT_TRUE(script.shown().isEmpty()) << script.shown().first().text.toStdString();
    EXPECT_EQ(rows({"Vadeli_Satilan", "Tutar"}), L("Merkez|A1|%1|%2").arg(L(c.onizleme)).arg(c.tutar));
    EXPECT_EQ(db->scalar(L("SELECT Cari_Kod FROM HesaplananPrim")).toString(), L(c.cariKod));
    EXPECT_EQ(db->scalar(L("SELECT Personel_Cari_Kod FROM Personel_Prim_Hesapla")).toString(), L(c.cariKod));
    EXPECT_DOUBLE_EQ(db->scalar(L("SELECT Tutar FROM HesaplananPrim")).toDouble(), c.tutar);
  }
  expectSound();
}

// The scheme chosen in "Prim Düzeni" stays chosen, however it was chosen:
// a click in its drop-down list, the list opened by keys and Enter, or Down
// on the closed box; leaving the box and entering it again (which reads
// the schemes of the period again) keeps it, and the computation prices by
// it. P1 pays 1 a unit on credit, P2 3: two units earn 2 under P1, 6 under
// P2.
TEST_P(PersonelPrim, TheSchemeChosenStaysChosen) {
  db->exec(L("INSERT INTO Prim_Grup (Prim_Adi, Tarih, Fiyat_Turu) VALUES ('P2', :t, 'Satış Fiyatı')"),
           {{L("t"), QDateTime(QDate(2026, 3, 2), QTime(0, 0))}});
  kural({"A1", "Merkez", "False", 100, 0, 0, 0, 0, 1, 0});
  db->exec(
      L("INSERT INTO Mal_Bazi_Prim (Prim_Adi, Mal_Kodu, Semt, Satis_Fiy_Kull, Alt_Prim, Vadeli_Fiyat, Fiyat) "
        "VALUES ('P2', 'A1', 'Merkez', 'False', 100, 3, 'Satış Fiyatı')"));
  satir({"Toptan Satış", "A1", 2, "Adet", 20, "Açık Hesap"});
  TFormPersonel_Prim_Hesaplama* w = open();
  ASSERT_NE(w, nullptr);
  for (const auto& [edit, date] : {std::pair{w->DateEditBas, kMart1}, {w->DateEditSon, kMart31}}) {
    retype(edit, date.toString(L("dd.MM.yyyy")));
    press(Qt::Key_Return);
  }
  QComboBox* box = w->ComboBoxPrim;
  ASSERT_EQ(box->count(), 2);
  ASSERT_TRUE(w->ADOQueryEleman.locate(L("Eleman_Kodu"), QVariantList{L("E1")}));
  enum class Yol { Fare, Enter, Tus };
  for (const Yol yol : {Yol::Fare, Yol::Enter, Yol::Tus}) {
    SCOPED_TRACE(int(yol));
    for (const char* t : {"Personel_Prim_Hesapla", "HesaplananPrim"}) db->exec(L("DELETE FROM %1").arg(L(t)));
    showActive(w, w->DateEditSon);
    box->setCurrentIndex(box->findText(L("P1")));
    QAbstractItemView* liste = box->view();
    const QModelIndex p2 = box->model()->index(box->findText(L("P2")), 0);
    switch (yol) {
      case Yol::Fare:
        // A click opens the list (the box takes the focus), a click on P2
        // after a double click's time chooses it.
        QTest::mouseClick(box, Qt::LeftButton);
        ASSERT_TRUE(liste->isVisible());
        QTest::qWait(QApplication::doubleClickInterval() + 50);
        QTest::mouseClick(liste->viewport(), Qt::LeftButton, {}, liste->visualRect(p2).center());
        break;
      case Yol::Enter:
        box->setFocus(Qt::TabFocusReason);
        press(Qt::Key_F4);
        ASSERT_TRUE(liste->isVisible());
        press(Qt::Key_Down);
        press(Qt::Key_Return);
        break;
      case Yol::Tus:
        box->setFocus(Qt::TabFocusReason);
        press(Qt::Key_Down);
        break;
    }
    EXPECT_FALSE(liste->isVisible());
    EXPECT_EQ(box->currentText(), L("P2"));
    // Out of the box and into it again.
    w->DateEditSon->setFocus(Qt::TabFocusReason);
    box->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(focused(), box);
    EXPECT_EQ(box->currentText(), L("P2"));
    dialogs::Script script;
    w->BitBtnHesapla->click();
    EXPECT_TRUE(script.shown().isEmpty()) << script.shown().first().text.toStdString();
    EXPECT_DOUBLE_EQ(db->scalar(L("SELECT Tutar FROM HesaplananPrim")).toDouble(), 6);
  }
}
