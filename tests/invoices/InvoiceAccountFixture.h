// An invoice saved through the open document with its Fatura_Belgesi, on
// either engine: the tables its account rows and instalments need, the
// posting profiles "Fatura" (posts to the account) and "Kapalı" (does not),
// the rates TL 1 and USD 28, and the reading of the rows a save left in Cari
// and Taksitler, with the company's invariants after each save.
#pragma once
#include <gtest/gtest.h>

#include <QDate>
#include <functional>
#include <memory>
#include <vector>

#include "data/DataModule1.h"
#include "data/Fields.h"
#include "data/Ticari_Belge.h"
#include "documents/OpenDocumentFixture.h"
#include "fixtures/Invariants.h"
#include "invoices/Fatura_Belgesi.h"

class InvoiceAccountTest : public OpenDocumentTest {
 protected:
  void SetUp() override {
    CompanyTest::SetUp();
    if (HasFatalFailure()) return;
    documentCompany({{"TL", 1.0}, {"USD", 28.0}}, {"Cari", "GCari", "Taksitler", "Fis_Turu", "Kapali_Fatura"});
    db->exec(L("INSERT INTO Stok (Mal_Kodu, Mal_Adi, Alis_Fiyat1, Alis_Kur1) VALUES ('K1', 'Kalem', 50, 'TL')"));
    db->exec(L("INSERT INTO Musteri (Musteri_No, Ad) VALUES ('M1', 'Ali')"));
    db->exec(L("INSERT INTO Fis_Turu (Fis_Adi, Cari_Entegre) VALUES ('Fatura', 'True'), ('Kapalı', 'False')"));
    start();
  }
  void TearDown() override {
    fatura.reset();
    OpenDocumentTest::TearDown();
  }

  // An invoice of the kind dated 20 March 2026, number 501, account C1,
  // profile "Fatura", open amount due from 1 April 2026 in one instalment
  // "Açık Hesap", with one line of `tutar` at `kdv` percent VAT. Opened as
  // the invoice window opens it.
  qint64 invoice(const QString& kind, double tutar = 1000, double kdv = 18, const SqlParams& more = {}) {
    fatura.reset();
    header = insert("Satis_Islem", over({{L("Islem_Turu"), kind},
                                         {L("Musteri_No"), L("M1")},
                                         {L("Cari_Kod"), L("C1")},
                                         {L("Ad"), L("Ali")},
                                         {L("Tarih"), QDate(2026, 3, 20)},
                                         {L("Fatura_No"), 501.0},
                                         {L("Faturalandi"), L("Fatura")},
                                         {L("Kalan_Banka"), L("False")},
                                         {L("Kdv_Ayri"), L("B")},
                                         {L("Gen_Ind_Tur"), L("False")},
                                         {L("Gen_Ind_Kur"), L("%")},
                                         {L("Gen_Mas_Kur"), L("TL")},
                                         {L("Kalan_Kur"), L("TL")},
                                         {L("Pesinat_Kur"), L("TL")},
                                         {L("Pesin_Ode_Cesit"), L("Nakit")},
                                         {L("Kalan_Ode_Cesit"), L("Açık Hesap")},
                                         {L("Kalan_Vade_Tar"), QDate(2026, 4, 1)},
                                         {L("Taksit_Say"), 1},
                                         {L("Pesin_Taksit"), L("False")},
                                         {L("Satir_Taksit"), L("False")}},
                                        more));
    for (const auto& [k, kur] : {std::pair{"TL", 1.0}, std::pair{"USD", 28.0}})
      insert("Islem_Kur", {{L("Islem_No"), header}, {L("Kisaltma"), L(k)}, {L("Kur"), kur}});
    line = addLine(kind, tutar, kdv);
    fatura = std::make_unique<Fatura_Belgesi>(open(header));
    return header;
  }

  // A line of the invoice as the engine prices it: `tutar` without VAT.
  qint64 addLine(const QString& kind, double tutar, double kdv, const SqlParams& more = {}) {
    return pricedLine(header, kind, tutar, kdv, over({{L("Taksit_Say"), 1}}, more));
  }

  Dataset& h() { return belge->TableSatis_Isl_Irs; }
  Dataset& taksitler() { return fatura->TableTaksitler; }

  // The header edited by the user and saved; the invariants hold after it.
  void save(const std::function<void(Dataset&)>& typed = {}) {
    h().edit();
    if (typed) typed(h());
    h().post();
    expectSound();
  }
  void expectSound() {
    const QStringList faults = fixtures::ledgerFaults(*db) + fixtures::invoiceAccountFaults(*db);
    EXPECT_TRUE(faults.isEmpty()) << faults.join(QLatin1Char('\n')).toStdString();
  }

  QString key(const char* suffix) const { return QString::number(header) + L(suffix); }
  // A column of the Cari row of key; invalid when there is no such row.
  QVariant cari(const QString& k, const char* column) {
    return db->scalar(L("SELECT %1 FROM Cari WHERE Cari_Kodu_A = :k").arg(L(column)), {{L("k"), k}});
  }
  int cariRows(const QString& k) {
    return db->scalar(L("SELECT COUNT(*) FROM Cari WHERE Cari_Kodu_A = :k"), {{L("k"), k}}).toInt();
  }
  // What the invoice's movements leave on the account: debits less credits.
  double balance() {
    return db
        ->scalar(L("SELECT SUM(COALESCE(Cari_Borc, 0) - COALESCE(Cari_Alacak, 0)) FROM Cari "
                   "WHERE Car_Kod = 'C1' AND Ana_Table = :h"),
                 {{L("h"), header}})
        .toDouble();
  }

  struct Taksit {
    qint64 kayitNo;
    QString key;
    double miktar;
    QDate vade;
  };
  // The invoice's instalments by due date, then key.
  std::vector<Taksit> rows() {
    std::vector<Taksit> r;
    Dataset d(db.get(), L("SELECT Kayit_No, Taksit_Cari_Kod, Miktar, Vade_Tarihi FROM Taksitler WHERE Islem_No = :no "
                          "ORDER BY Taksit_Cari_Kod"));
    d.setParam(L("no"), header);
    d.open();
    for (d.first(); !d.eof(); d.next())
      r.push_back({d.field(L("Kayit_No")).asInteger(), d.field(L("Taksit_Cari_Kod")).asString(),
                   d.field(L("Miktar")).asFloat(), d.field(L("Vade_Tarihi")).asDateTime().date()});
    return r;
  }
  static QString fKey(qint64 kayitNo) { return QString::number(kayitNo) + QLatin1Char('F'); }

  std::unique_ptr<Fatura_Belgesi> fatura;
  qint64 header = 0, line = 0;
};
