// An invoice on the profile "Muhasebe" (posts to the account and keeps a
// voucher) with its customer account 120.01 and its line on 391.01 and
// 600.01, on either engine, with its payment rows written through the open
// invoice's TableKapali_Fatura and the voucher read back by kind and code.
// The chart has codes of three and two digits.
#pragma once
#include <gtest/gtest.h>

#include <QDate>
#include <QStringList>
#include <map>
#include <utility>

#include "data/Balmo_Language.h"
#include "fixtures/Invariants.h"
#include "invoices/InvoiceAccountFixture.h"

class FaturaFisiTest : public InvoiceAccountTest {
 protected:
  // The currencies of Para as (code, rate).
  void company(const std::vector<std::pair<const char*, double>>& kurlar) {
    CompanyTest::SetUp();
    if (HasFatalFailure()) return;
    documentCompany(kurlar, {"Cari", "GCari", "Taksitler", "Fis_Turu", "Kapali_Fatura", "Fis_Ana", "Fis_Alt",
                             "Fis_Kodl", "SistemMuh", "Depo_Stoklari"});
    db->exec(L("INSERT INTO SistemMuh (ilk_Kod, Orta_Kod, Son_Kod, En_Skont) VALUES (3, 2, 0, '0')"));
    db->exec(L("INSERT INTO Stok (Mal_Kodu, Mal_Adi, Alis_Fiyat1, Alis_Kur1) VALUES ('K1', 'Kalem', 50, 'TL')"));
    db->exec(L("INSERT INTO Musteri (Musteri_No, Ad) VALUES ('M1', 'Ali')"));
    db->exec(L("INSERT INTO Fis_Turu (Fis_Adi, Cari_Entegre, Muhasebe_Enteg) VALUES "
               "('Muhasebe', 'True', 'True'), ('Fatura', 'True', 'False')"));
    for (const char* kod : {"100", "100.01", "100.02", "102", "102.01", "102.02", "120", "120.01", "391", "391.01",
                            "600", "600.01", "600.02", "653", "653.01"})
      db->exec(L("INSERT INTO Fis_Kodl (Kod, Kod_Adi) VALUES (:k, :k)"), {{L("k"), L(kod)}});
    start();
  }

  // An invoice of the kind on the profile "Muhasebe" at the rates of Para,
  // its line of `tutar` at `kdv` % on 391.01 and 600.01 (`satir` put over
  // it), saved once so that its totals, account rows and voucher stand; its
  // payment rows open.
  void faturaAc(const QString& kind, double tutar, double kdv, const SqlParams& more = {},
                const SqlParams& satir = {}) {
    invoice(kind, tutar, kdv, over({{L("Faturalandi"), L("Muhasebe")}, {L("Muh_Kod"), L("120.01")}}, more));
    // The invoice's rates are those of Para.
    db->exec(L("UPDATE Islem_Kur SET Kur = (SELECT MAX(p.Kur) FROM Para p WHERE p.Kisaltma = Islem_Kur.Kisaltma) "
               "WHERE Islem_No = :h"),
             {{L("h"), header}});
    // The line as the fixture priced it, with the codes and `satir` over it.
    db->exec(L("DELETE FROM Satis_Alt WHERE Islem_No = :h"), {{L("h"), header}});
    line = addLine(kind, tutar, kdv, over({{L("Kdv_Muh_Kod"), L("391.01")}, {L("Krs_Muh_Kod"), L("600.01")}}, satir));
    fatura.reset();
    fatura = std::make_unique<Fatura_Belgesi>(open(header));
    save();
    odemeler().open();
  }

  Dataset& odemeler() { return fatura->TableKapali_Fatura; }

  // The voucher's lines of the kinds as "kind code" → (debit, credit).
  using Fis = std::map<QString, std::pair<double, double>>;
  Fis fis(const QStringList& tipler = {}) {
    Fis r;
    Dataset d(db.get(), L("SELECT a.Tip_Kod, a.Kod, a.Borc, a.Alacak FROM Fis_Alt a, Fis_Ana f "
                          "WHERE a.Islem_No = f.Kayit_No AND f.Balmo_Kayit_No = :no"));
    d.setParam(L("no"), header);
    d.open();
    for (d.first(); !d.eof(); d.next()) {
      const QString tip = d.field(L("Tip_Kod")).asString();
      if (!tipler.isEmpty() && !tipler.contains(tip)) continue;
      r[tip + L(" ") + d.field(L("Kod")).asString()] = {d.field(L("Borc")).asFloat(), d.field(L("Alacak")).asFloat()};
    }
    return r;
  }
  QString aciklama(const char* tip, const char* kod) {
    return db
        ->scalar(L("SELECT Aciklama FROM Fis_Alt WHERE Tip_Kod = :t AND Kod = :k"), {{L("t"), L(tip)}, {L("k"), L(kod)}})
        .toString();
  }
  // Every invariant of the company after a step.
  void sound() {
    expectSound();
    const QStringList faults = fixtures::companyInvariants(*db);
    EXPECT_TRUE(faults.isEmpty()) << faults.join(QLatin1Char('\n')).toStdString();
  }
};

// An amount on the side a sale puts it (borcSatista: the debit) or its
// mirror on the purchase side.
inline std::pair<double, double> taraf(bool satis, double tutar, bool borcSatista) {
  return borcSatista == satis ? std::pair{tutar, 0.0} : std::pair{0.0, tutar};
}
