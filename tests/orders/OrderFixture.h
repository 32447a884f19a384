// An order or proforma made through its open document, without a window, on
// either engine: the tables the orders' rules write (movements, discount
// brackets, standard texts, price register), the rates TL 1 and USD 30, the
// items K1 (bought at 100 TL) and K2, the customer M1 on account C1, and a
// new document of a kind typed in as the user types it.
#pragma once
#include <gtest/gtest.h>

#include <QDate>
#include <memory>

#include "data/Fields.h"
#include "data/Ticari_Belge.h"
#include "documents/OpenDocumentFixture.h"
#include "fixtures/Invariants.h"
#include "orders/Siparis_Belgesi.h"

class OrderTest : public OpenDocumentTest {
 protected:
  void SetUp() override {
    CompanyTest::SetUp();
    if (HasFatalFailure()) return;
    documentCompany(
        {{"TL", 1.0}, {"USD", 30.0}},
        QStringList{"Cari", "GCari", "Indirim_Kalem", "Urun_Indirim", "Siparis_Karsilama", "Default_Aciklamalar",
                    "Evrak_Aciklamalari", "Stok_Resim", "Birim", "Taksitler", "Fis_Turu", "Kapali_Fatura"} +
            extraTables);
    for (const char* kod : {"K1", "K2"}) {
      db->exec(L("INSERT INTO Stok (Mal_Kodu, Mal_Adi, Birim, Alis_Fiyat1, Alis_Kur1, Iskonto, Kalan_Mal) "
                 "VALUES (:k, :ad, 'ADET', 100, 'TL', 0, 0)"),
               {{L("k"), L(kod)}, {L("ad"), kod == std::string("K1") ? L("Kalem") : L("Silgi")}});
      db->exec(L("INSERT INTO Birim (Mal_Kodu, Birim, Miktar) VALUES (:k, 'ADET', 1)"), {{L("k"), L(kod)}});
    }
    db->exec(L("INSERT INTO Birim (Mal_Kodu, Birim, Miktar) VALUES ('K1', 'KOLI', 12)"));
    db->exec(L("INSERT INTO Musteri (Musteri_No, Ad, Cari_Kod, Indirim_Orani) VALUES ('M1', 'Ali', 'C1', 0)"));
    start();
  }
  void TearDown() override {
    siparis.reset();
    OpenDocumentTest::TearDown();
  }

  // A new document of the kind for M1 on C1, dated `tarih`, in TL, saved
  // through the engine with `more` typed into its header; its rules bound.
  qint64 newDocument(const QString& kind, QDate tarih = QDate(2026, 12, 1), const SqlParams& more = {}) {
    siparis.reset();
    belge = std::make_unique<Ticari_Belge>(DataModule1->ADOZNT);
    siparis = std::make_unique<Siparis_Belgesi>(*belge);
    belge->Turu_Ac(kind, L("Order By Tarih NULLS FIRST"), {}, {}, true);
    Dataset& b = h();
    b.append();
    for (const auto& [k, v] : over({{L("Musteri_No"), L("M1")},
                                    {L("Ad"), L("Ali")},
                                    {L("Cari_Kod"), L("C1")},
                                    {L("Tarih"), tarih},
                                    {L("Kalan_Kur"), L("TL")},
                                    {L("Gen_Ind_Kur"), L("%")},
                                    {L("Gen_Ind_Mik"), 0.0},
                                    {L("Gen_Ind_Tur"), L("False")}},
                                   more))
      b.field(k).setValue(v);
    b.post();
    return belge->kayitNo();
  }
  // The saved document opened again, as a window opens it.
  void reopen(qint64 header) {
    siparis.reset();
    open(header);
    siparis = std::make_unique<Siparis_Belgesi>(*belge);
  }

  Dataset& h() { return belge->TableSatis_Isl_Irs; }

  // The current line's fields set in the given order.
  void fill(const SqlParams& values) {
    for (const auto& [k, v] : values) lines().field(k).setValue(v);
  }
  // A new line typed as the user types it: K1, one ADET at 100 TL without
  // VAT, percentage discounts and expenses of 0; `more` put over it.
  static SqlParams lineValues(const SqlParams& more = {}) {
    return over({{L("Mal_Kodu"), L("K1")},
                 {L("Miktar_Birim"), L("ADET")},
                 {L("Miktar"), 1.0},
                 {L("Fiyat_Kur"), L("TL")},
                 {L("Kdv_Dahil"), L("Dahil Değil")},
                 {L("KDV_O"), 0.0},
                 {L("Indirim_Turu"), L("%")},
                 {L("Indirim"), 0.0},
                 {L("Masraf_Turu"), L("%")},
                 {L("Ind_Tur2"), L("%")},
                 {L("Mas_Tur2"), L("%")},
                 {L("Fiyat"), 100.0}},
                more);
  }
  qint64 addLine(const SqlParams& more = {}) {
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
  void saveHeader(const SqlParams& values = {}) {
    h().edit();
    for (const auto& [k, v] : values) h().field(k).setValue(v);
    h().post();
  }

  QVariant col(const char* table, qint64 key, const char* column) {
    return db->scalar(L("SELECT %1 FROM %2 WHERE Kayit_No = :k").arg(L(column), L(table)), {{L("k"), key}});
  }
  QVariant head(const char* column) { return col("Satis_Islem", belge->kayitNo(), column); }
  int count(const QString& sql, const SqlParams& p = {}) { return db->scalar(sql, p).toInt(); }
  void expectSound() {
    const QStringList faults = fixtures::ledgerFaults(*db) + fixtures::movementFaults(*db) +
                               fixtures::stockTotalFaults(*db) + fixtures::postingTargetFaults(*db);
    EXPECT_TRUE(faults.isEmpty()) << faults.join(QLatin1Char('\n')).toStdString();
  }

  std::unique_ptr<Siparis_Belgesi> siparis;
  // Tables a derived fixture's constructor names besides.
  QStringList extraTables;
};
