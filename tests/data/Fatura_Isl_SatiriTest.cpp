// The print-extras row a document's print writes before its report: an
// invoice's VAT by rate, its dollar and euro rates and the delivery notes
// behind its lines (at a gas station with the invoice's own list first),
// and what a delivery note's row leaves alone.
#include <gtest/gtest.h>

#include "QtPrinters.h"
#include "data/DataModule1.h"
#include "data/DataModule2.h"
#include "data/Fatura_Isl_Satiri.h"
#include "data/SayiToYazi.h"
#include "data/Fields.h"
#include "data/Ticari_Belge.h"
#include "fixtures/CompanyFixture.h"

namespace {

class FaturaIslSatiri : public CompanyTest {
 protected:
  void SetUp() override {
    CompanyTest::SetUp();
    if (HasFatalFailure()) return;
    fixtures::createTables(*db, {"Satis_Islem", "Satis_Alt", "Islem_Kur", "Fatura_Isl", "Fat_Irsaliye_List",
                                 "Satis_Alt_Devam", "Seri_No", "Seri_No_Yeni", "Lot_Takibi", "Barkod",
                                 "Fiyat_Takip", "Renk_Beden"});
    db->forgetCatalogue();
    db->exec(L("UPDATE Sistem SET SKGLEEW_Alt='Kr', SKGLEEW_Alt_Say=2, Son_Bakiye_Fatura='False', "
               "Gaz_Istasyonu='False'"));
    createModules();
  }
  void TearDown() override {
    belge.reset();
    CompanyTest::TearDown();
  }

  void sistem(const char* assignments) {
    db->exec(L("UPDATE Sistem SET ") + L(assignments));
    DataModule2->TableSistem.requery();
  }
  qint64 header(const char* kind, const char* irsaliyeNo = "", const QDate& tarih = QDate(2026, 12, 1)) {
    db->exec(L("INSERT INTO Satis_Islem (Islem_Turu, Musteri_No, Kalan_Kur, Kdv_Ayri, Kdv, Kdv_Matrah, "
               "Genel_Toplam, Irsaliye_No, Irsaliye_Tarih) VALUES (:t, 'M1', 'TL', 'B', 19, 100, 119, :n, :d)"),
             {{L("t"), L(kind)}, {L("n"), L(irsaliyeNo)}, {L("d"), QDateTime(tarih, QTime())}});
    return db->scalar(L("SELECT MAX(Kayit_No) FROM Satis_Islem")).toLongLong();
  }
  void line(qint64 h, double kdvO, double kdv, qint64 irsaliye = 0) {
    db->exec(L("INSERT INTO Satis_Alt (Islem_No, Mal_Kodu, Miktar, KDV_O, Kdv, Irsaliye_no, Stok) "
               "VALUES (:h, 'K1', 1, :o, :k, :i, 'HAYIR')"),
             {{L("h"), h}, {L("o"), kdvO}, {L("k"), kdv}, {L("i"), irsaliye ? QVariant(double(irsaliye)) : QVariant()}});
  }
  void rate(qint64 h, const char* kod, double kur) {
    db->exec(L("INSERT INTO Islem_Kur (Islem_No, Kisaltma, Kur) VALUES (:h, :k, :r)"),
             {{L("h"), h}, {L("k"), L(kod)}, {L("r"), kur}});
  }
  // The document opened as its window holds it, its row written.
  QString write(qint64 h, bool invoice) {
    belge = std::make_unique<Ticari_Belge>(DataModule1->ADOZNT);
    belge->Kayit_Ac(h);
    return Fatura_Isl_Yaz(*belge, invoice);
  }
  QVariant extras(qint64 h, const char* field) {
    return db->scalar(L("SELECT %1 FROM Fatura_Isl WHERE Islem_no=:h").arg(L(field)), {{L("h"), h}});
  }

  std::unique_ptr<Ticari_Belge> belge;
};
BALMO_ON_BOTH_ENGINES(FaturaIslSatiri);

// Rates 1 and 18 are summed over their lines; a rate the invoice no longer
// has is 0 even when an earlier print wrote it; "$" and "EURO" come from
// the invoice's own rates. A delivery note's row gets none of them.
TEST_P(FaturaIslSatiri, AnInvoiceRowCarriesItsVatByRateAndItsRates) {
  const qint64 f = header("Faturalı Toptan Satış");
  line(f, 1, 0.5);
  line(f, 1, 0.25);
  line(f, 18, 9);
  line(f, 20, 4);
  rate(f, "$", 32.5);
  rate(f, "EURO", 35.25);
  db->exec(L("INSERT INTO Fatura_Isl (Islem_no, Kdv_8) VALUES (:h, 7)"), {{L("h"), f}});
  EXPECT_EQ(write(f, true), QString());
  EXPECT_DOUBLE_EQ(extras(f, "Kdv_1").toDouble(), 0.75);
  EXPECT_DOUBLE_EQ(extras(f, "Kdv_8").toDouble(), 0);
  EXPECT_DOUBLE_EQ(extras(f, "Kdv_18").toDouble(), 9);
  EXPECT_DOUBLE_EQ(extras(f, "USD_1").toDouble(), 32.5);
  EXPECT_DOUBLE_EQ(extras(f, "EURO_1").toDouble(), 35.25);
  EXPECT_DOUBLE_EQ(extras(f, "Kdv_Toplam").toDouble(), 19);
  EXPECT_EQ(db->scalar(L("SELECT COUNT(*) FROM Fatura_Isl WHERE Islem_no=:h"), {{L("h"), f}}).toInt(), 1);

  const qint64 n = header("Toptan Satış", "IRS-1");
  line(n, 18, 9);
  rate(n, "$", 32.5);
  EXPECT_EQ(write(n, false), QString());
  for (const char* field : {"Kdv_1", "Kdv_18", "USD_1", "Irslaiye_No"}) EXPECT_TRUE(extras(n, field).isNull()) << field;
  EXPECT_EQ(extras(n, "Yalniz").toString(), L("yüzondokuz TL "));
}

// Without a sub-unit name the invoice's words name the lira after them; a
// delivery note's stay without it. With one, both read the same.
TEST_P(FaturaIslSatiri, TheInvoicesWordsNameTheCurrency) {
  const struct {
    const char* alt;
    bool invoice;
    const char* yalniz;
  } cases[] = {
      {"", true, "yüzondokuz TL"},
      {"", false, "yüzondokuz"},
      {"Kr", true, "yüzondokuz TL "},
      {"Kr", false, "yüzondokuz TL "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.alt) + (c.invoice ? " fatura" : " irsaliye"));
    sistem((std::string("SKGLEEW_Alt = '") + c.alt + "'").c_str());
    const qint64 h = header(c.invoice ? "Faturalı Toptan Satış" : "Toptan Satış");
    line(h, 18, 19);
    write(h, c.invoice);
    EXPECT_EQ(extras(h, "Yalniz").toString(), L(c.yalniz));
  }
}

// The sub-unit digits the amounts in words read: a count never set is the
// lira's 2, a set one stays, 0 included.
TEST_P(FaturaIslSatiri, ASubUnitCountNeverSetReadsAsTwo) {
  for (const auto& [value, hane] : {std::pair{"NULL", 2}, std::pair{"1", 1}, std::pair{"0", 0}}) {
    sistem((std::string("SKGLEEW_Alt_Say = ") + value).c_str());
    EXPECT_EQ(Alt_Birim_Hanesi(), hane) << value;
  }
}

// The delivery notes behind the lines: numbers apart by ",", dates by "-";
// at a gas station the invoice's own list first, "<date>   <number>"
// entries apart by "  -  ", and the numbers once more in Irsaliye_List2. A
// list longer than its column is cut, not refused.
TEST_P(FaturaIslSatiri, TheDeliveryNotesBehindTheLinesAreListed) {
  const qint64 n1 = header("Toptan Satış", "IRS-1", QDate(2026, 12, 1));
  const qint64 n2 = header("Toptan Satış", "IRS-2", QDate(2026, 12, 2));
  const qint64 f = header("Faturalı Toptan Satış");
  line(f, 18, 9, n1);
  line(f, 18, 9, n1);
  line(f, 18, 9, n2);
  line(f, 18, 9);
  db->exec(L("INSERT INTO Fat_Irsaliye_List (Islem_no, Irsaliye_No, Tarih) VALUES (:h, 'L-7', :d)"),
           {{L("h"), f}, {L("d"), QDateTime(QDate(2026, 11, 30), QTime())}});

  write(f, true);
  EXPECT_EQ(extras(f, "Irslaiye_No").toString(), L("IRS-1,IRS-2"));
  EXPECT_EQ(extras(f, "Irsaliye_Tarih").toString(), L("01.12.2026-02.12.2026"));

  sistem("Gaz_Istasyonu='True'");
  write(f, true);
  EXPECT_EQ(extras(f, "Irslaiye_No").toString(),
            L("30.11.2026   L-7  -  01.12.2026   IRS-1  -  02.12.2026   IRS-2"));
  EXPECT_EQ(extras(f, "Irsaliye_List2").toString(), L("L-7-IRS-1-IRS-2"));
  EXPECT_EQ(extras(f, "Irsaliye_Tarih").toString(), L("30.11.2026-01.12.2026-02.12.2026"));

  for (int i = 0; i < 20; ++i)
    db->exec(L("INSERT INTO Fat_Irsaliye_List (Islem_no, Irsaliye_No, Tarih) VALUES (:h, :n, :d)"),
             {{L("h"), f}, {L("n"), L("LISTE-NUMARASI-%1").arg(i, 4, 10, QLatin1Char('0'))},
              {L("d"), QDateTime(QDate(2026, 11, 30), QTime())}});
  write(f, true);
  const QString list2 = extras(f, "Irsaliye_List2").toString();
  EXPECT_EQ(list2.size(), 250);
  EXPECT_TRUE(list2.startsWith(L("L-7-LISTE-NUMARASI-0000-"))) << list2.toStdString();
}

}  // namespace
