// The posting of a document's lines through the open document: the checks
// that refuse a line and write nothing, the base quantity by direction, the
// negative-stock check by the change only, a changed item's barcode, the
// linked source line (through every change of a note's line, moving stock or
// not), the item's last purchase on save and delete, the
// stock totals after every change, a failure inside a save leaving nothing,
// the invoiced note and the engine's own posts.
#include <gtest/gtest.h>

#include <QDate>
#include <functional>
#include <memory>

#include "data/Fields.h"
#include "data/Ticari_Belge.h"
#include "documents/DocumentsWindows.h"
#include "OpenDocumentFixture.h"
#include "fixtures/CompanyFixture.h"
#include "fixtures/Invariants.h"
#include "fixtures/Notices.h"
#include "platform/Dialogs.h"
#include "platform/WindowRegistry.h"
#include "shell/AnaForm.h"

namespace {

class TicariBelgeSatir : public OpenDocumentTest {
 protected:
  void SetUp() override {
    CompanyTest::SetUp();
    if (HasFatalFailure()) return;
    fixtures::createTables(
        *db, {"Satis_Islem", "Satis_Alt", "Islem_Kur", "Satis_Alt_Devam", "Fatura_Isl", "Seri_No", "Seri_No_Yeni",
              "Barkod", "Barkod_Stok", "Birim", "Depo_Stoklari", "Fiyat_Takip", "Lot_Takibi",
              "Renk_Beden"});
    db->exec(L("INSERT INTO Para (Kisaltma, Parabirimi, Kur) VALUES ('TL', 'Türk Lirası', 1)"));
    db->exec(
        L("UPDATE Sistem SET Islem_Kur = 'TL', Masraf = '%', Kar_Hesapla = 'False', "
          "Indirim_T = 'Satış Fiyatı', Masraf_T = 'Satış Fiyatı'"));
    for (const char* kod : {"K1", "K2"}) {
      db->exec(L("INSERT INTO Stok (Mal_Kodu, Mal_Adi, Birim, Kalan_Mal) VALUES (:k, :k, 'ADET', 0)"),
               {{L("k"), L(kod)}});
      db->exec(L("INSERT INTO Birim (Mal_Kodu, Birim, Miktar) VALUES (:k, 'ADET', 1)"), {{L("k"), L(kod)}});
    }
    db->exec(L("INSERT INTO Birim (Mal_Kodu, Birim, Miktar) VALUES ('K1', 'KOLI', 12)"));
    start();
  }

  // A saved header of the kind with its local rate row.
  qint64 addHeader(const char* kind, QDate tarih = QDate(2026, 12, 1), SqlParams more = {}) {
    more << qMakePair(L("Islem_Turu"), QVariant(L(kind))) << qMakePair(L("Tarih"), QVariant(tarih))
         << qMakePair(L("Cari_Kod"), QVariant(L("C1"))) << qMakePair(L("Kalan_Banka"), QVariant(L("False")));
    const qint64 h = insert("Satis_Islem", more);
    insert("Islem_Kur", {{L("Islem_No"), h}, {L("Kisaltma"), L("TL")}, {L("Kur"), 1.0}});
    return h;
  }
  QString kind() { return textOf(belge->TableSatis_Isl_Irs, L("Islem_Turu")); }

  // Sets the fields of the current line in the given order.
  void fill(const SqlParams& values) {
    for (const auto& [k, v] : values) lines().field(k).setValue(v);
  }
  // A new line of the open document, typed as the user types it: one K1
  // in ADET at 10 TL moving stock, with what is given put over it.
  SqlParams lineValues(SqlParams more = {}) {
    SqlParams p{{L("Islem_Turu"), kind()}, {L("Mal_Kodu"), L("K1")},    {L("Miktar_Birim"), L("ADET")},
                {L("Miktar"), 1.0},        {L("Fiyat_Kur"), L("TL")},   {L("Kdv_Dahil"), L("Dahil Değil")},
                {L("KDV_O"), 0.0},         {L("Indirim_Turu"), L("%")}, {L("Masraf_Turu"), L("%")},
                {L("Ind_Tur2"), L("%")},   {L("Mas_Tur2"), L("%")},     {L("Stok"), L("EVET")},
                {L("Fiyat"), 10.0}};
    for (const auto& m : more) {
      bool replaced = false;
      for (auto& d : p)
        if (d.first == m.first) d.second = m.second, replaced = true;
      if (!replaced) p << m;
    }
    return p;
  }
  qint64 addLine(SqlParams more = {}) {
    lines().append();
    fill(lineValues(more));
    lines().post();
    return lines().value(L("Kayit_No")).toLongLong();
  }
  void change(qint64 line, const SqlParams& values) {
    ASSERT_TRUE(lines().locate(L("Kayit_No"), line));
    lines().edit();
    fill(values);
    lines().post();
  }
  qint64 addLineDirectly(qint64 header) {
    return insert("Satis_Alt", {{L("Islem_No"), header},
                                {L("Islem_Turu"), L("Toptan Satış")},
                                {L("Mal_Kodu"), L("K1")},
                                {L("Miktar"), 1.0},
                                {L("Miktar_Birim"), L("ADET")},
                                {L("Stok"), L("HAYIR")}});
  }
  QVariant col(const char* table, qint64 key, const char* column) {
    return db->scalar(L("SELECT %1 FROM %2 WHERE Kayit_No = :k").arg(L(column), L(table)), {{L("k"), key}});
  }
  QVariant card(const char* kod, const char* column) {
    return db->scalar(L("SELECT %1 FROM Stok WHERE Mal_Kodu = :k").arg(L(column)), {{L("k"), L(kod)}});
  }
  int count(const QString& sql, const SqlParams& p = {}) { return db->scalar(sql, p).toInt(); }
  void expectSoundTotals(const char* where) {
    const QStringList faults = fixtures::stockTotalFaults(*db) + fixtures::warehouseTotalFaults(*db);
    EXPECT_TRUE(faults.isEmpty()) << where << ": " << faults.join('\n').toStdString();
  }

};
BALMO_ON_BOTH_ENGINES(TicariBelgeSatir);

// Each check refuses a new sale line with its own notice, and the refused
// save writes nothing: no line, no audit row, no stock change.
TEST_P(TicariBelgeSatir, RefusalsTellWhyAndWriteNothing) {
  struct Case {
    const char* settings;  // Sistem columns set for the case
    SqlParams line;
    const char* notice;
  };
  const Case cases[] = {
      {"", {{L("Mal_Kodu"), QString()}}, "Ürün Belirtim Hatası: Ürün Kodu Belirtmeden İşlem Yapamazsınız...!"},
      {"", {{L("Miktar_Birim"), QString()}}, "Birim Belirtim Hatası: Birim Belirtmeden İşlem Yapamazsınız...!"},
      {"", {{L("Miktar"), 0.0}}, "Miktar Belirtim Hatası: Miktarı Doğru Belirtmeden İşlem Yapamazsınız...!"},
      {"", {{L("Fiyat"), -1.0}}, "Fiyat Belirtim Hatası: Fiyatı Doğru Belirtmeden İşlem Yapamazsınız...!"},
      {"Depo_Kontrolu = 'True'", {}, "Depo Belirtim Hatası: Depo Belirtmeden İşlem Yapamazsınız...!"},
      {"Sifir_Alti = 'İzin Verme'", {}, "Eksi Stok: Stok Sıfırın Altına Düştüğü İçin İşlem Yapamazsınız...!"},
      {"Sifir_Alti = 'İzin Verme', Depo_Kontrolu = 'True'",
       {{L("Depo"), L("D1")}},
       "Depodaki Eksi Stok: Depodaki Stok Miktarı Sıfırın Altına Düştüğü İçin İşlem Yapamazsınız...!"},
  };
  open(addHeader("Toptan Satış"));
  for (const Case& c : cases) {
    settings(L("Depo_Kontrolu = 'False', Sifir_Alti = NULL"));
    if (*c.settings) settings(L(c.settings));
    NoticeRecorder notices;
    lines().append();
    fill(lineValues(c.line));
    EXPECT_THROW(lines().post(), Abort) << c.notice;
    EXPECT_EQ(notices.notices, QStringList{L(c.notice)});
    lines().cancel();
    EXPECT_EQ(count(L("SELECT COUNT(*) FROM Satis_Alt")), 0) << c.notice;
    EXPECT_EQ(count(L("SELECT COUNT(*) FROM Logfile")), 0) << c.notice;
    EXPECT_EQ(count(L("SELECT COUNT(*) FROM Depo_Stoklari")), 0) << c.notice;
  }
}

// Two boxes of twelve are 24 base units, out for a sale and in for a
// purchase; the card and the warehouse count them.
TEST_P(TicariBelgeSatir, BaseQuantityBySignOfTheDirection) {
  struct Case {
    const char* kind;
    double satirMiktar;
  };
  for (const Case& c : {Case{"Toptan Satış", -24}, Case{"Alış", 24}}) {
    open(addHeader(c.kind));
    const qint64 line = addLine({{L("Miktar_Birim"), L("KOLI")}, {L("Miktar"), 2.0}, {L("Depo"), L("D1")}});
    EXPECT_DOUBLE_EQ(col("Satis_Alt", line, "Satir_Miktar").toDouble(), c.satirMiktar) << c.kind;
    EXPECT_DOUBLE_EQ(card("K1", "Kalan_Mal").toDouble(), c.satirMiktar) << c.kind;
    expectSoundTotals(c.kind);
    lines().deleteRecord();
    EXPECT_DOUBLE_EQ(card("K1", "Kalan_Mal").toDouble(), 0) << c.kind;
    expectSoundTotals(c.kind);
  }
}

// With negative stock refused, a saved sale line of 5 raised to 8 needs 3
// more in stock, not 8; by warehouse, a line moved to another warehouse
// needs its whole quantity there; lowering a line is never refused; a
// purchase is never checked.
TEST_P(TicariBelgeSatir, NegativeStockCountsOnlyTheChange) {
  settings(L("Sifir_Alti = 'İzin Verme'"));
  open(addHeader("Alış"));
  addLine({{L("Miktar"), 8.0}, {L("Depo"), L("D1")}});
  addLine({{L("Miktar"), 3.0}, {L("Depo"), L("D2")}});
  open(addHeader("Toptan Satış"));
  const qint64 sale = addLine({{L("Miktar"), 5.0}, {L("Depo"), L("D1")}});
  ASSERT_DOUBLE_EQ(card("K1", "Kalan_Mal").toDouble(), 6);

  struct Case {
    const char* warehouseControl;
    double miktar;
    const char* depo;
    bool refused;
  };
  const Case cases[] = {
      {"False", 12, "D1", true},   // 7 more than saved, 6 left
      {"False", 11, "D1", false},  // 6 more
      {"False", 2, "D1", false},   // less than saved
      {"True", 5, "D2", true},     // the whole 5 out of D2, which has 3
      {"True", 3, "D2", false},
  };
  for (const Case& c : cases) {
    settings(L("Depo_Kontrolu = '%1'").arg(L(c.warehouseControl)));
    const double before = col("Satis_Alt", sale, "Miktar").toDouble();
    NoticeRecorder notices;
    ASSERT_TRUE(lines().locate(L("Kayit_No"), sale));
    lines().edit();
    fill({{L("Miktar"), c.miktar}, {L("Depo"), L(c.depo)}});
    if (c.refused) {
      EXPECT_THROW(lines().post(), Abort) << c.miktar << c.depo;
      lines().cancel();
      EXPECT_DOUBLE_EQ(col("Satis_Alt", sale, "Miktar").toDouble(), before);
    } else {
      EXPECT_NO_THROW(lines().post()) << c.miktar << c.depo;
    }
    expectSoundTotals(c.depo);
  }
  open(addHeader("Alış"));
  EXPECT_NO_THROW(addLine({{L("Miktar"), 100.0}, {L("Depo"), L("D1")}}));
}

// A line changed to another item keeps its barcode only when the barcode
// is the new item's.
TEST_P(TicariBelgeSatir, AChangedItemKeepsOnlyItsOwnBarcode) {
  db->exec(L("INSERT INTO Barkod_Stok (Barkod, Stok_Kodu) VALUES ('B2', 'K2'), ('B1', 'K1'), ('X9', 'K1')"));
  open(addHeader("Alış"));
  struct Case {
    const char* barkod;
    const char* kept;
  };
  for (const Case& c : {Case{"B2", "B2"}, Case{"B1", ""}, Case{"X9", ""}}) {
    const qint64 line = addLine({{L("Barkod"), L(c.barkod)}});
    change(line, {{L("Mal_Kodu"), L("K2")}});
    EXPECT_EQ(col("Satis_Alt", line, "Barkod").toString(), L(c.kept)) << c.barkod;
  }
  // The same item keeps any barcode.
  const qint64 same = addLine({{L("Barkod"), L("X9")}});
  change(same, {{L("Miktar"), 2.0}});
  EXPECT_EQ(col("Satis_Alt", same, "Barkod").toString(), L("X9"));
}

// An order line of 10 of which 6 are taken: this line carried 4 of them.
// Raised to 5 the order counts 7; raised to 9 the order is capped at 10 and
// this line counts the 4 it could take more. Another item lets the order go.
TEST_P(TicariBelgeSatir, ALinkedOrderLineFollowsTheQuantity) {
  const qint64 order = addHeader("Alınan Sipariş");
  struct Case {
    double miktar, orderIade, lineIade;
  };
  for (const Case& c : {Case{5, 7, 5}, Case{9, 10, 8}, Case{3, 5, 3}}) {
    const qint64 source = insert("Satis_Alt", {{L("Islem_No"), order},
                                               {L("Mal_Kodu"), L("K1")},
                                               {L("Miktar"), 10.0},
                                               {L("Miktar_Birim"), L("ADET")},
                                               {L("Iade"), 6.0}});
    open(addHeader("Toptan Satış"));
    const qint64 line = addLine({{L("Miktar"), 4.0}, {L("Iade"), 4.0}, {L("Iade_Kayit_No"), double(source)}});
    change(line, {{L("Miktar"), c.miktar}});
    EXPECT_DOUBLE_EQ(col("Satis_Alt", source, "Iade").toDouble(), c.orderIade) << c.miktar;
    EXPECT_DOUBLE_EQ(col("Satis_Alt", line, "Iade").toDouble(), c.lineIade) << c.miktar;
    EXPECT_DOUBLE_EQ(lines().value(L("Iade")).toDouble(), c.lineIade) << "the line shown again";

    change(line, {{L("Mal_Kodu"), L("K2")}});
    EXPECT_DOUBLE_EQ(col("Satis_Alt", source, "Iade").toDouble(), c.orderIade - c.lineIade);
    EXPECT_DOUBLE_EQ(col("Satis_Alt", line, "Iade").toDouble(), 0);
    EXPECT_DOUBLE_EQ(col("Satis_Alt", line, "Iade_Kayit_No").toDouble(), 0);
  }
}

// A delivery note's line carrying 4 of an order line of 10 (6 taken), moving
// stock or not: raised to 5 the order counts 7; the line deleted, the note
// cancelled or the note deleted, the order line has the 5 back (2 taken).
// The stock follows only the stock line.
TEST_P(TicariBelgeSatir, TheOrderLineFollowsItsNoteLineWhateverItsStock) {
  const qint64 order = addHeader("Toptan Gelen Sipariş");
  const struct {
    const char* what;
    std::function<void()> run;
  } ends[] = {
      {"line deleted", [this] { lines().deleteRecord(); }},
      {"note cancelled", [this] { belge->Iptal_Et(); }},
      {"note deleted",
       [this] {
         dialogs::Script script;
         script.answer(dialogs::Answer::Yes);
         EXPECT_TRUE(belge->Belge_Sil());
       }},
  };
  for (const char* stok : {"EVET", "HAYIR"}) {
    for (const auto& end : ends) {
      SCOPED_TRACE(testing::Message() << stok << ", " << end.what);
      const double out = L(stok) == L("EVET") ? -1 : 0;
      const qint64 source = insert("Satis_Alt", {{L("Islem_No"), order},
                                                 {L("Mal_Kodu"), L("K1")},
                                                 {L("Miktar"), 10.0},
                                                 {L("Miktar_Birim"), L("ADET")},
                                                 {L("Iade"), 6.0}});
      open(addHeader("Toptan Satış"));
      const qint64 line = addLine({{L("Miktar"), 4.0},
                                   {L("Iade"), 4.0},
                                   {L("Iade_Kayit_No"), double(source)},
                                   {L("Stok"), L(stok)},
                                   {L("Depo"), L("D1")}});
      EXPECT_DOUBLE_EQ(card("K1", "Kalan_Mal").toDouble(), 4 * out);
      change(line, {{L("Miktar"), 5.0}});
      EXPECT_DOUBLE_EQ(col("Satis_Alt", source, "Iade").toDouble(), 7);
      EXPECT_DOUBLE_EQ(col("Satis_Alt", line, "Iade").toDouble(), 5);
      EXPECT_DOUBLE_EQ(card("K1", "Kalan_Mal").toDouble(), 5 * out);
      expectSoundTotals("raised");
      ASSERT_TRUE(lines().locate(L("Kayit_No"), line));
      end.run();
      EXPECT_DOUBLE_EQ(col("Satis_Alt", source, "Iade").toDouble(), 2);
      EXPECT_DOUBLE_EQ(card("K1", "Kalan_Mal").toDouble(), 0);
      expectSoundTotals(end.what);
    }
  }
}

// A purchase line becomes the item's last purchase at its base-unit price
// and the supplier's price history, whose earlier price becomes the
// previous one; deleting it gives both back, and deleting the only purchase
// leaves the item without one.
TEST_P(TicariBelgeSatir, LastPurchaseFollowsPurchaseLines) {
  settings(L("Son_Alis_Uyg = 'True'"));
  const qint64 earlier = addHeader("Alış", QDate(2026, 11, 1));
  open(earlier);
  addLine({{L("Fiyat"), 40.0}});
  EXPECT_DOUBLE_EQ(card("K1", "Son_Alis_Kayit_No").toDouble(), double(earlier));

  const qint64 later = addHeader("Alış", QDate(2026, 12, 1));
  open(later);
  const qint64 line = addLine({{L("Miktar_Birim"), L("KOLI")}, {L("Miktar"), 2.0}, {L("Fiyat"), 120.0}});
  EXPECT_DOUBLE_EQ(card("K1", "Son_Alis_Kayit_No").toDouble(), double(later));
  EXPECT_EQ(card("K1", "Son_Alis_Tar").toDate(), QDate(2026, 12, 1));
  EXPECT_DOUBLE_EQ(card("K1", "Alis_Fiyat1").toDouble(), 10);
  EXPECT_DOUBLE_EQ(card("K1", "Alis_Fiyat2").toDouble(), 10);
  EXPECT_EQ(card("K1", "Alis_Kur1").toString(), L("TL"));
  const QString history = L("SELECT %1 FROM Fiyat_Takip WHERE Mal_Kodu = 'K1' AND Firma_Kod = 'C1'");
  EXPECT_EQ(count(L("SELECT COUNT(*) FROM Fiyat_Takip")), 1);
  EXPECT_DOUBLE_EQ(db->scalar(history.arg(L("Fiyat"))).toDouble(), 120);
  EXPECT_DOUBLE_EQ(db->scalar(history.arg(L("Onc_Fiyat"))).toDouble(), 40);
  EXPECT_EQ(db->scalar(history.arg(L("Islem_no"))).toLongLong(), later);

  ASSERT_TRUE(lines().locate(L("Kayit_No"), line));
  lines().deleteRecord();
  EXPECT_DOUBLE_EQ(card("K1", "Son_Alis_Kayit_No").toDouble(), double(earlier));
  EXPECT_EQ(card("K1", "Son_Alis_Tar").toDate(), QDate(2026, 11, 1));
  EXPECT_DOUBLE_EQ(card("K1", "Alis_Fiyat1").toDouble(), 40);
  EXPECT_DOUBLE_EQ(db->scalar(history.arg(L("Fiyat"))).toDouble(), 40);
  EXPECT_EQ(db->scalar(history.arg(L("Islem_no"))).toLongLong(), earlier);

  open(earlier);
  lines().first();
  lines().deleteRecord();
  EXPECT_TRUE(card("K1", "Son_Alis_Tar").isNull());
  EXPECT_DOUBLE_EQ(card("K1", "Son_Alis_Kayit_No").toDouble(), 0);
}

// The card and warehouse totals are right after each save and delete: a
// quantity change, a warehouse change, an item change, a delete.
TEST_P(TicariBelgeSatir, StockTotalsFollowEverySaveAndDelete) {
  open(addHeader("Alış"));
  const qint64 line = addLine({{L("Miktar_Birim"), L("KOLI")}, {L("Miktar"), 2.0}, {L("Depo"), L("D1")}});
  struct Step {
    const char* what;
    SqlParams values;
    double k1, k2;
  };
  const Step steps[] = {
      {"quantity", {{L("Miktar"), 3.0}}, 36, 0},
      {"warehouse", {{L("Depo"), L("D2")}}, 36, 0},
      {"item", {{L("Mal_Kodu"), L("K2")}, {L("Miktar_Birim"), L("ADET")}}, 0, 3},
  };
  for (const Step& s : steps) {
    change(line, s.values);
    EXPECT_DOUBLE_EQ(card("K1", "Kalan_Mal").toDouble(), s.k1) << s.what;
    EXPECT_DOUBLE_EQ(card("K2", "Kalan_Mal").toDouble(), s.k2) << s.what;
    expectSoundTotals(s.what);
  }
  ASSERT_TRUE(lines().locate(L("Kayit_No"), line));
  lines().deleteRecord();
  EXPECT_DOUBLE_EQ(card("K2", "Kalan_Mal").toDouble(), 0);
  expectSoundTotals("delete");
  EXPECT_EQ(count(L("SELECT COUNT(*) FROM Satis_Alt_Devam")), 0);
}

// A failure after the save has written its stock effect and audit row takes
// everything back: a purchase unit without a conversion met by the last
// purchase, or a line in a currency without a rate met by the totals.
TEST_P(TicariBelgeSatir, AFailureInsideTheSaveLeavesNothing) {
  struct Case {
    const char* what;
    std::function<void(qint64 header)> setUp;
  };
  const Case cases[] = {
      {"last purchase",
       [this](qint64 header) {
         settings(L("Son_Alis_Uyg = 'True', Alis_Alti_Yansitma = 'True'"));
         // The dearest purchase per unit is in a unit the item cannot convert.
         insert("Satis_Alt", {{L("Islem_No"), header},
                              {L("Islem_Turu"), L("Alış")},
                              {L("Mal_Kodu"), L("K1")},
                              {L("Miktar"), 1.0},
                              {L("Miktar_Birim"), L("PAKET")},
                              {L("TLTutar"), 1000.0},
                              {L("Stok"), L("EVET")}});
       }},
      {"totals",
       [this](qint64 header) {
         insert("Satis_Alt", {{L("Islem_No"), header},
                              {L("Mal_Kodu"), L("K2")},
                              {L("Fiyat_Kur"), L("XYZ")},
                              {L("Tutar"), 5.0},
                              {L("Stok"), L("HAYIR")}});
       }},
  };
  for (const Case& c : cases) {
    db->exec(L("DELETE FROM Satis_Alt"));
    settings(L("Son_Alis_Uyg = NULL, Alis_Alti_Yansitma = NULL"));
    const qint64 header = addHeader("Alış");
    open(header);
    const qint64 line = addLine({{L("Miktar"), 2.0}, {L("Depo"), L("D1")}});
    const int logRows = count(L("SELECT COUNT(*) FROM Logfile"));
    c.setUp(header);
    open(header);
    ASSERT_TRUE(lines().locate(L("Kayit_No"), line));
    lines().edit();
    lines().field(L("Miktar")).setValue(5.0);
    EXPECT_THROW(lines().post(), UserError) << c.what;
    lines().cancel();
    EXPECT_DOUBLE_EQ(col("Satis_Alt", line, "Miktar").toDouble(), 2) << c.what;
    EXPECT_DOUBLE_EQ(card("K1", "Kalan_Mal").toDouble(), 2) << c.what;
    EXPECT_TRUE(card("K1", "Son_Alis_Tar").isNull()) << c.what;
    EXPECT_EQ(count(L("SELECT COUNT(*) FROM Logfile")), logRows) << c.what;
    expectSoundTotals(c.what);
  }
}

// A note that became an invoice refuses changes and deletes of its lines;
// once the invoice is gone they are allowed again.
TEST_P(TicariBelgeSatir, AnInvoicedNoteKeepsItsLines) {
  const qint64 note = addHeader("Toptan Satış");
  open(note);
  const qint64 line = addLine();
  const qint64 invoice = addHeader("Faturalı Toptan Satış");
  db->exec(L("UPDATE Satis_Islem SET Irs_Kayit_No = :f WHERE Kayit_No = :n"), {{L("f"), invoice}, {L("n"), note}});
  open(note);
  const QString refused = L("Faturalı İrsaliye: Faturalandırılmış İrsaliyede Değişiklik Yapamazsınız...!");
  NoticeRecorder notices;
  ASSERT_TRUE(lines().locate(L("Kayit_No"), line));
  lines().edit();
  lines().field(L("Miktar")).setValue(3.0);
  EXPECT_THROW(lines().post(), Abort);
  lines().cancel();
  EXPECT_THROW(lines().deleteRecord(), Abort);
  EXPECT_EQ(notices.notices, (QStringList{refused, refused}));
  EXPECT_DOUBLE_EQ(col("Satis_Alt", line, "Miktar").toDouble(), 1);
  EXPECT_EQ(count(L("SELECT COUNT(*) FROM Satis_Alt WHERE Kayit_No = :k"), {{L("k"), line}}), 1);

  // The header's own steps still reach the lines: its shares, the delete.
  {
    Ticari_Belge::Islem shares(*belge, Belge_Islemi::Oran_Yazimi);
    change(line, {{L("Fat_Ind_Oran"), 5.0}});
  }
  const qint64 second = addLineDirectly(note);
  open(note);
  {
    Ticari_Belge::Islem iptal(*belge, Belge_Islemi::Iptal);
    ASSERT_TRUE(lines().locate(L("Kayit_No"), second));
    lines().deleteRecord();
  }
  EXPECT_EQ(count(L("SELECT COUNT(*) FROM Satis_Alt WHERE Kayit_No = :k"), {{L("k"), second}}), 0);
  EXPECT_EQ(notices.notices.size(), 2);

  db->exec(L("DELETE FROM Satis_Islem WHERE Kayit_No = :f"), {{L("f"), invoice}});
  change(line, {{L("Miktar"), 3.0}});
  EXPECT_DOUBLE_EQ(col("Satis_Alt", line, "Miktar").toDouble(), 3);
}

// The engine's own posts skip the checks; the shares walk compares each
// line with its own values, so a line of K1 posted after a change of a K2
// line keeps its barcode, serials and lots.
TEST_P(TicariBelgeSatir, EnginePostsSkipTheChecksAndKeepTheLinesOwnValues) {
  db->exec(L("INSERT INTO Barkod_Stok (Barkod, Stok_Kodu) VALUES ('X9', 'K1')"));
  open(addHeader("Alış"));
  const qint64 other = addLine({{L("Mal_Kodu"), L("K2")}});
  const qint64 line = addLine({{L("Barkod"), L("X9")}});
  insert("Seri_No", {{L("Islem_No"), line}, {L("Mal_Kodu"), L("K1")}, {L("Seri_no"), L("S1")}});
  insert("Lot_Takibi", {{L("Islem_no"), line}, {L("Stok_Kodu"), L("K1")}, {L("Miktar"), 1.0}});
  ASSERT_TRUE(lines().locate(L("Kayit_No"), other));
  lines().edit();  // the previous values are now K2's
  lines().cancel();
  {
    Ticari_Belge::Islem shares(*belge, Belge_Islemi::Oran_Yazimi);
    change(line, {{L("Fat_Ind_Oran"), 5.0}});
  }
  EXPECT_EQ(col("Satis_Alt", line, "Barkod").toString(), L("X9"));
  EXPECT_EQ(count(L("SELECT COUNT(*) FROM Seri_No WHERE Islem_No = :k"), {{L("k"), line}}), 1);
  EXPECT_EQ(count(L("SELECT COUNT(*) FROM Lot_Takibi WHERE Islem_no = :k"), {{L("k"), line}}), 1);

  for (Belge_Islemi op : {Belge_Islemi::Ic_Kayit, Belge_Islemi::Kur_Yenileme, Belge_Islemi::Iptal_Yurutme}) {
    NoticeRecorder notices;
    Ticari_Belge::Islem engine(*belge, op);
    EXPECT_NO_THROW(change(line, {{L("Depo"), QString()}, {L("Miktar_Birim"), QString()}})) << int(op);
    EXPECT_TRUE(notices.notices.isEmpty()) << int(op);
    change(line, {{L("Miktar_Birim"), L("ADET")}});
  }
}

// A new price of a line reaches its serial rows and the register's price
// columns of the kind's side, at the document's rate; another document's
// serial keeps its price.
TEST_P(TicariBelgeSatir, SerialRowsTakeTheLinesNewPrice) {
  db->exec(L("INSERT INTO Para (Kisaltma, Parabirimi, Kur) VALUES ('USD', 'Dolar', 28)"));
  struct Case {
    const char *kind, *numberColumn, *side, *otherSide;
  };
  for (const Case& c :
       {Case{"Alış", "Alis_Numara", "Alis", "Satis"}, Case{"Toptan Satış", "Satis_Numara", "Satis", "Alis"}}) {
    db->exec(L("DELETE FROM Seri_No"));
    db->exec(L("DELETE FROM Barkod"));
    const qint64 header = addHeader(c.kind);
    insert("Islem_Kur", {{L("Islem_No"), header}, {L("Kisaltma"), L("USD")}, {L("Kur"), 30.0}});
    open(header);
    const qint64 line = addLine();
    const qint64 foreign = addLine();
    insert("Seri_No", {{L("Islem_No"), line}, {L("Mal_Kodu"), L("K1")}, {L("Seri_no"), L("S1")}});
    insert(
        "Seri_No",
        {{L("Islem_No"), foreign + 1000}, {L("Mal_Kodu"), L("K1")}, {L("Seri_no"), L("S2")}, {L("Islem_Fiyat"), 7.0}});
    db->exec(L("INSERT INTO Barkod (Barkod, Stok_Kodu, %1) VALUES ('S1', 'K1', :k)").arg(L(c.numberColumn)),
             {{L("k"), line}});
    change(line, {{L("Fiyat_Kur"), L("USD")}, {L("Fiyat"), 20.0}});

    const QString serial = L("SELECT %1 FROM Seri_No WHERE Seri_no = 'S1'");
    EXPECT_DOUBLE_EQ(db->scalar(serial.arg(L("Islem_Fiyat"))).toDouble(), 20) << c.kind;
    EXPECT_EQ(db->scalar(serial.arg(L("Islem_Kur"))).toString(), L("USD")) << c.kind;
    EXPECT_DOUBLE_EQ(db->scalar(serial.arg(L("TL_Tutar"))).toDouble(), 600) << c.kind;
    EXPECT_EQ(db->scalar(serial.arg(L("Cari_Kod"))).toString(), L("C1")) << c.kind;
    EXPECT_DOUBLE_EQ(db->scalar(L("SELECT Islem_Fiyat FROM Seri_No WHERE Seri_no = 'S2'")).toDouble(), 7) << c.kind;
    const QString reg = L("SELECT %1 FROM Barkod WHERE Barkod = 'S1'");
    EXPECT_DOUBLE_EQ(db->scalar(reg.arg(L(c.side) + L("_Fiyat"))).toDouble(), 20) << c.kind;
    EXPECT_EQ(db->scalar(reg.arg(L(c.side) + L("_Kur"))).toString(), L("USD")) << c.kind;
    EXPECT_DOUBLE_EQ(db->scalar(reg.arg(L(c.side) + L("_TL"))).toDouble(), 600) << c.kind;
    EXPECT_TRUE(db->scalar(reg.arg(L(c.otherSide) + L("_Fiyat"))).isNull()) << c.kind;
  }
}

// A sale below the item's purchase price and a document remainder below
// zero are told once the save has committed; the line stays saved.
TEST_P(TicariBelgeSatir, WarningsOfASavedLine) {
  settings(L("Alis_Alt = 'True'"));
  db->exec(L("UPDATE Stok SET Alis_Fiyat1 = 50, Alis_Kur1 = 'TL' WHERE Mal_Kodu = 'K1'"));
  struct Case {
    double fiyat, genelIndirim;
    QStringList messages;
  };
  const Case cases[] = {
      {40, 0, {L("Satış Fiyatı<Alış Fiyatı: Belirtilen Satış Fiyatı Alış Fiyatının Altında...!")}},
      {60, 0, {}},
      {60, 1000, {L("Eksi Değer: Kalan Eksi Değerin Altına Düşüyor Lütfen Kontrol Ediniz...!")}},
  };
  for (const Case& c : cases) {
    const qint64 header = addHeader("Toptan Satış", QDate(2026, 12, 1),
                                    {{L("Gen_Ind_Kur"), L("TL")},
                                     {L("Gen_Ind_Mik"), c.genelIndirim},
                                     {L("Kalan_Kur"), L("TL")},
                                     {L("Gen_Ind_Tur"), L("False")}});
    open(header);
    dialogs::Script script;
    NoticeRecorder notices;
    const qint64 line = addLine({{L("Fiyat"), c.fiyat}});
    QStringList told = notices.notices;
    for (const dialogs::Shown& s : script.shown()) told << s.caption + L(": ") + s.text;
    EXPECT_EQ(told, c.messages) << c.fiyat << " " << c.genelIndirim;
    EXPECT_DOUBLE_EQ(col("Satis_Alt", line, "Fiyat").toDouble(), c.fiyat);
  }
}

// Deleting a line, or giving it another item, takes its lots, serial rows
// and register entries with it; a delete also its extension and newer
// serial rows. A serial first bought by the line leaves the register.
TEST_P(TicariBelgeSatir, ALineGoneTakesItsSerialsAndLots) {
  for (const bool deleted : {true, false}) {
    open(addHeader("Alış"));
    const qint64 line = addLine();
    insert("Seri_No", {{L("Islem_No"), line}, {L("Mal_Kodu"), L("K1")}, {L("Seri_no"), L("S1")}});
    db->exec(L("INSERT INTO Barkod (Barkod, Stok_Kodu, Durum, Alis_Numara) VALUES ('S1', 'K1', 'True', :k)"),
             {{L("k"), line}});
    insert("Lot_Takibi", {{L("Islem_no"), line}, {L("Stok_Kodu"), L("K1")}, {L("Miktar"), 1.0}});
    insert("Seri_No_Yeni",
           {{L("Islem_No"), line}, {L("Urun_Kodu"), L("K1")}, {L("Seri_No_Yeni"), L("Y1")}, {L("Islem_Tipi"), L("G")}});
    ASSERT_EQ(count(L("SELECT COUNT(*) FROM Satis_Alt_Devam WHERE Kayit_no = :k"), {{L("k"), line}}), 1);
    if (deleted) {
      ASSERT_TRUE(lines().locate(L("Kayit_No"), line));
      lines().deleteRecord();
    } else {
      change(line, {{L("Mal_Kodu"), L("K2")}});
    }
    const SqlParams k{{L("k"), line}};
    EXPECT_EQ(count(L("SELECT COUNT(*) FROM Seri_No WHERE Islem_No = :k"), k), 0) << deleted;
    EXPECT_EQ(count(L("SELECT COUNT(*) FROM Lot_Takibi WHERE Islem_no = :k"), k), 0) << deleted;
    EXPECT_EQ(count(L("SELECT COUNT(*) FROM Barkod WHERE Barkod = 'S1'")), 0) << deleted;
    EXPECT_EQ(count(L("SELECT COUNT(*) FROM Seri_No_Yeni WHERE Islem_No = :k"), k), deleted ? 0 : 1);
    EXPECT_EQ(count(L("SELECT COUNT(*) FROM Satis_Alt_Devam WHERE Kayit_no = :k"), k), deleted ? 0 : 1);
    expectSoundTotals(deleted ? "delete" : "item change");
  }
}

// A purchase through its whole life: two stock lines saved, cancelled (the
// stock and the last purchase leave, the line with a lot is named),
// reinstated (both come back), then deleted with its question; the stock
// totals are sound after every step.
TEST_P(TicariBelgeSatir, ANoteIsCancelledReinstatedAndDeleted) {
  settings(L("Son_Alis_Uyg = 'True'"));
  const qint64 header = addHeader("Alış");
  open(header);
  const qint64 k1 = addLine({{L("Miktar"), 5.0}, {L("Kalan_Miktar"), 1.0}});
  addLine({{L("Mal_Kodu"), L("K2")}, {L("Miktar"), 3.0}, {L("Kalan_Miktar"), 1.0}});
  insert("Lot_Takibi", {{L("Islem_no"), k1}, {L("Stok_Kodu"), L("K1")}, {L("Lot_Numarasi"), L("L1")},
                        {L("Miktar"), 5.0}, {L("Y_Miktar"), 5.0}});
  EXPECT_DOUBLE_EQ(card("K1", "Kalan_Mal").toDouble(), 5);
  EXPECT_DOUBLE_EQ(card("K2", "Kalan_Mal").toDouble(), 3);
  EXPECT_EQ(card("K1", "Son_Alis_Kayit_No").toLongLong(), header);
  expectSoundTotals("saved");

  {
    dialogs::Script script;
    script.answer(dialogs::Answer::Ok);
    belge->Iptal_Et();
    ASSERT_EQ(script.shown().size(), 1);
    EXPECT_TRUE(script.shown().at(0).text.endsWith(L("Girilmelidir:\nK1 K1"))) << script.shown().at(0).text.toStdString();
  }
  EXPECT_EQ(count(L("SELECT COUNT(*) FROM Satis_Alt WHERE Stok = 'HAYIR'")), 2);
  EXPECT_DOUBLE_EQ(card("K1", "Kalan_Mal").toDouble(), 0);
  EXPECT_DOUBLE_EQ(card("K2", "Kalan_Mal").toDouble(), 0);
  EXPECT_EQ(card("K1", "Son_Alis_Kayit_No").toLongLong(), 0);
  EXPECT_EQ(count(L("SELECT COUNT(*) FROM Lot_Takibi")), 0);
  expectSoundTotals("cancelled");

  belge->Iptal_Et();
  EXPECT_EQ(count(L("SELECT COUNT(*) FROM Satis_Alt WHERE Stok = 'EVET'")), 2);
  EXPECT_DOUBLE_EQ(card("K1", "Kalan_Mal").toDouble(), 5);
  EXPECT_DOUBLE_EQ(card("K2", "Kalan_Mal").toDouble(), 3);
  EXPECT_EQ(card("K1", "Son_Alis_Kayit_No").toLongLong(), header);
  expectSoundTotals("reinstated");

  {
    dialogs::Script script;
    script.answer(dialogs::Answer::Yes);
    EXPECT_TRUE(belge->Belge_Sil());
  }
  EXPECT_EQ(count(L("SELECT COUNT(*) FROM Satis_Islem")), 0);
  EXPECT_EQ(count(L("SELECT COUNT(*) FROM Satis_Alt")), 0);
  EXPECT_EQ(count(L("SELECT COUNT(*) FROM Islem_Kur")), 0);
  EXPECT_DOUBLE_EQ(card("K1", "Kalan_Mal").toDouble(), 0);
  EXPECT_EQ(card("K1", "Son_Alis_Kayit_No").toLongLong(), 0);
  expectSoundTotals("deleted");
}

// The header's totals after every kind of line edit are what a
// recomputation from all the lines gives, exactly: insert, quantity, price
// and currency, VAT, discount and expense kinds, the term, delete, cancel
// and reinstate. A line's save reads back its own row only: the lines are
// not read again, neither by the line's save nor by the header's save that
// follows it.
TEST_P(TicariBelgeSatir, HeaderTotalsFollowEveryLineEdit) {
  settings(L("Aciklama_Ekle = 'True'"));
  db->exec(L("INSERT INTO Para (Kisaltma, Parabirimi, Kur) VALUES ('USD', 'Amerikan Doları', 30)"));
  const qint64 header = addHeader("Alış");
  insert("Islem_Kur", {{L("Islem_No"), header}, {L("Kisaltma"), L("USD")}, {L("Kur"), 30.0}});
  open(header);
  qint64 a = 0, b = 0, c = 0;
  struct Step {
    const char* what;
    std::function<void()> run;
  };
  const Step steps[] = {
      {"insert", [&] { a = addLine({{L("Miktar"), 2.0}, {L("Fiyat"), 10.1}, {L("KDV_O"), 18.0}}); }},
      {"insert in dollars", [&] { b = addLine({{L("Mal_Kodu"), L("K2")}, {L("Miktar"), 3.0}, {L("Fiyat"), 7.3},
                                                {L("Fiyat_Kur"), L("USD")}, {L("KDV_O"), 8.0}}); }},
      {"quantity", [&] { change(a, {{L("Miktar"), 5.0}}); }},
      {"price and currency", [&] { change(a, {{L("Fiyat_Kur"), L("USD")}, {L("Fiyat"), 0.7}}); }},
      {"VAT", [&] { change(b, {{L("KDV_O"), 18.0}}); }},
      {"VAT included", [&] { change(b, {{L("Kdv_Dahil"), L("Dahil")}}); }},
      {"discount in percent", [&] { change(a, {{L("Indirim_Turu"), L("%")}, {L("Indirim"), 12.5}}); }},
      {"discount as an amount", [&] { change(b, {{L("Indirim_Turu"), L("TL")}, {L("Indirim"), 3.3}}); }},
      {"expense", [&] { change(a, {{L("Masraf_Turu"), L("%")}, {L("Masraf"), 4.0}}); }},
      {"term", [&] { change(b, {{L("Opsiyon_Turu"), L("Hafta")}, {L("Opsiyon"), 3.0}}); }},
      {"another insert", [&] { c = addLine({{L("Miktar"), 7.0}, {L("Fiyat"), 0.1}, {L("KDV_O"), 1.0}}); }},
      {"delete",
       [&] {
         ASSERT_TRUE(lines().locate(L("Kayit_No"), b));
         lines().deleteRecord();
       }},
      {"cancel", [&] { belge->Iptal_Et(); }},
      {"reinstate", [&] { belge->Iptal_Et(); }},
      {"quantity after reinstating", [&] { change(c, {{L("Miktar"), 1.0}}); }},
  };
  dialogs::Script script;
  for (const Step& step : steps) {
    const quint64 read = lines().generation();
    step.run();
    if (HasFatalFailure()) return;
    const QStringList faults = fixtures::documentTotalFaults(*db, header);
    EXPECT_TRUE(faults.isEmpty()) << step.what << ": " << faults.join('\n').toStdString();
    if (QLatin1String(step.what) != QLatin1String("cancel") && QLatin1String(step.what) != QLatin1String("reinstate"))
      EXPECT_EQ(lines().generation(), read) << step.what << ": the lines were read again";
  }
  EXPECT_GT(numberOf(belge->TableSatis_Isl_Irs, L("Toplam_Fiyat")), 0);
  EXPECT_TRUE(textOf(belge->TableSatis_Isl_Irs, L("Aciklama")).startsWith(L("-K1 5 ADET")));
}

// Lines written by code in statements of their own count once the document
// makes its totals anew; the header's VAT mode that strips the lines' VAT
// reads the lines again.
TEST_P(TicariBelgeSatir, TotalsMadeAnewFromAllLines) {
  const qint64 header = addHeader("Alış");
  open(header);
  const qint64 a = addLine({{L("Miktar"), 2.0}, {L("KDV_O"), 18.0}});
  db->exec(L("UPDATE Satis_Alt SET Tutar = 50, TLTutar = 50, Kdv_Hes = 9 WHERE Kayit_No = :k"), {{L("k"), a}});
  belge->Toplamlari_Yeniden_Kur();
  Dataset& h = belge->TableSatis_Isl_Irs;
  h.edit();
  h.post();
  EXPECT_TRUE(fixtures::documentTotalFaults(*db, header).isEmpty());
  EXPECT_DOUBLE_EQ(numberOf(h, L("Toplam_Fiyat")), 50);

  h.edit();
  h.field(L("Kdv_Ayri")).setValue(L("Y"));
  h.post();
  ASSERT_TRUE(lines().locate(L("Kayit_No"), a));
  EXPECT_DOUBLE_EQ(numberOf(lines(), L("Kdv_Hes")), 0) << "the stripped VAT shows on the line";
}

// A line another workstation saved into the same document meanwhile (here
// written straight into the table) counts in the totals of this
// workstation's next save, although its open document never read it.
TEST_P(TicariBelgeSatir, ALineSavedElsewhereCountsInTheNextSave) {
  const qint64 header = addHeader("Alış");
  open(header);
  const qint64 a = addLine({{L("Miktar"), 2.0}});
  insert("Satis_Alt", {{L("Islem_No"), header},
                       {L("Islem_Turu"), L("Alış")},
                       {L("Mal_Kodu"), L("K2")},
                       {L("Miktar"), 1.0},
                       {L("Miktar_Birim"), L("ADET")},
                       {L("Fiyat"), 30.0},
                       {L("Fiyat_Kur"), L("TL")},
                       {L("Tutar"), 30.0},
                       {L("TLTutar"), 30.0},
                       {L("Stok"), L("HAYIR")}});
  change(a, {{L("Miktar"), 3.0}});
  EXPECT_TRUE(fixtures::documentTotalFaults(*db, header).isEmpty());
  EXPECT_DOUBLE_EQ(numberOf(belge->TableSatis_Isl_Irs, L("Toplam_Fiyat")), 60);
}

}  // namespace
