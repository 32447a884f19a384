// A whole invoice copied into a new one through the open invoice, on both
// engines: the copy is numbered by its own save, keeps the posting profile,
// the lines with their positions, serials, stock flags and amounts, gets
// rate rows and postings of its own and leaves the company sound; a copy
// whose save is refused leaves nothing behind.
#include <gtest/gtest.h>

#include <QDate>
#include <QScopedValueRollback>

#include "data/Balmo_Language.h"
#include "data/Globals.h"
#include "invoices/InvoiceAccountFixture.h"
#include "invoices/Satis_Islem_Kopyala.h"
#include "platform/Database.h"
#include "platform/Dialogs.h"

namespace {

class Satis_Islem_Kopyala : public InvoiceAccountTest {
 protected:
  void SetUp() override {
    CompanyTest::SetUp();
    if (HasFatalFailure()) return;
    documentCompany({{"TL", 1.0}, {"USD", 28.0}},
                    {"Cari", "GCari", "Taksitler", "Fis_Turu", "Kapali_Fatura", "Fat_Numarasi", "Depo_Stoklari"});
    db->exec(L("INSERT INTO Stok (Mal_Kodu, Mal_Adi, Alis_Fiyat1, Alis_Kur1) VALUES ('K1', 'Kalem', 50, 'TL')"));
    db->exec(L("INSERT INTO Musteri (Musteri_No, Ad) VALUES ('M1', 'Ali')"));
    db->exec(L("INSERT INTO Fis_Turu (Fis_Adi, Cari_Entegre) VALUES ('Fatura', 'True'), ('Kapalı', 'False')"));
    // Its invoices move stock: a copied line keeps the stock flag it had.
    db->exec(L("UPDATE Fis_Turu SET Stok_Entegre = 'True' WHERE Fis_Adi = 'Fatura'"));
    start();
    // New invoices are numbered at their save from the counter.
    settings(L("Sira_Takip_Et = 'True'"));
    db->exec(L("UPDATE Baslangic SET Fatura_Baslangic = 900"));
  }

  // The source: 1000 + 18 % on its first line, a second line of 200 + 8 %
  // placed first; serials on both, one line moving no stock.
  qint64 source() {
    const qint64 h = invoice(Islem_Faturali_Toptan_Satis);
    db->exec(L("UPDATE Satis_Alt SET Seri_No = 'SN-1', Sira_Numarasi = 2, Stok = 'EVET' WHERE Kayit_No = :s"),
             {{L("s"), line}});
    addLine(Islem_Faturali_Toptan_Satis, 200, 8,
            {{L("Seri_No"), L("SN-2")}, {L("Sira_Numarasi"), 1.0}, {L("Stok"), L("HAYIR")}});
    // The header's save gives it its totals and postings, as a saved invoice has.
    belge->Toplamlari_Yeniden_Kur();
    save();
    return h;
  }

  struct Satir {
    double sira;
    QString seri, stok, kod;
    double miktar, kalan, kdv;
    bool operator==(const Satir& o) const {
      return sira == o.sira && seri == o.seri && stok == o.stok && kod == o.kod && miktar == o.miktar &&
             qAbs(kalan - o.kalan) < 1e-9 && qAbs(kdv - o.kdv) < 1e-9;
    }
  };
  std::vector<Satir> lines(qint64 no) {
    std::vector<Satir> r;
    Dataset d(db.get(), L("SELECT Sira_Numarasi, Seri_No, Stok, Mal_Kodu, Miktar, Kalan, Kdv FROM Satis_Alt "
                          "WHERE Islem_No = :no ORDER BY Sira_Numarasi"));
    d.setParam(L("no"), no);
    d.open();
    for (d.first(); !d.eof(); d.next())
      r.push_back({d.field(L("Sira_Numarasi")).asFloat(), d.field(L("Seri_No")).asString(),
                   d.field(L("Stok")).asString(), d.field(L("Mal_Kodu")).asString(), d.field(L("Miktar")).asFloat(),
                   d.field(L("Kalan")).asFloat(), d.field(L("Kdv")).asFloat()});
    return r;
  }
  static std::string text(const std::vector<Satir>& v) {
    QStringList r;
    for (const auto& s : v)
      r << QStringLiteral("%1 %2 %3 %4 %5 %6 %7")
               .arg(s.sira)
               .arg(s.seri, s.stok, s.kod)
               .arg(s.miktar)
               .arg(s.kalan)
               .arg(s.kdv);
    return r.join(L(" | ")).toStdString();
  }
  QVariant col(qint64 no, const char* column) {
    return db->scalar(L("SELECT %1 FROM Satis_Islem WHERE Kayit_No = :k").arg(L(column)), {{L("k"), no}});
  }
  int count(const QString& sql, const SqlParams& p = {}) { return db->scalar(sql, p).toInt(); }
};
BALMO_ON_BOTH_ENGINES(Satis_Islem_Kopyala);

TEST_P(Satis_Islem_Kopyala, TheCopyIsANewInvoiceWithTheSameLines) {
  const qint64 kaynak = source();
  const double kaynakBakiye = balance();

  const qint64 kopya = Fatura_Kopyala(*fatura, kaynak);
  ASSERT_GT(kopya, kaynak);
  // The document shows the copy.
  EXPECT_EQ(belge->kayitNo(), kopya);

  EXPECT_DOUBLE_EQ(col(kopya, "Fatura_No").toDouble(), 901);
  EXPECT_DOUBLE_EQ(col(kaynak, "Fatura_No").toDouble(), 501);
  EXPECT_EQ(col(kopya, "Islem_Turu").toString(), Islem_Faturali_Toptan_Satis);
  EXPECT_EQ(col(kopya, "Faturalandi").toString(), L("Fatura"));
  EXPECT_EQ(col(kopya, "Cari_Kod").toString(), L("C1"));
  EXPECT_NEAR(col(kopya, "Genel_Toplam").toDouble(), col(kaynak, "Genel_Toplam").toDouble(), 1e-9);
  EXPECT_NEAR(col(kopya, "Genel_Toplam").toDouble(), 1180 + 216, 1e-9);

  const auto kaynakSatirlari = lines(kaynak);
  ASSERT_EQ(kaynakSatirlari.size(), 2u);
  const auto kopyaSatirlari = lines(kopya);
  EXPECT_TRUE(kopyaSatirlari == kaynakSatirlari) << text(kopyaSatirlari) << "\n" << text(kaynakSatirlari);

  // Rate rows and account rows of its own; the source's stay as they were.
  EXPECT_EQ(count(L("SELECT COUNT(*) FROM Islem_Kur WHERE Islem_No = :k"), {{L("k"), kopya}}), 2);
  header = kopya;
  EXPECT_NEAR(balance(), kaynakBakiye, 1e-9);
  header = kaynak;
  EXPECT_NEAR(balance(), kaynakBakiye, 1e-9);
  expectSound();
}

// The copy's number is refused at its save (given before, in the register):
// the box says so and no header, line, rate row or counter step is left.
TEST_P(Satis_Islem_Kopyala, ARefusedCopyLeavesNothing) {
  const qint64 kaynak = source();
  // One series for the sale invoices, whose next number the register holds.
  QScopedValueRollback<QString> firma(Firma_Unvani, L("TEST FİRMA"));
  settings(L("Tek_Fatura_Numarasi = 'True'"));
  db->exec(L("UPDATE Baslangic SET P_Fat_Bas = 900"));
  insert("Fat_Numarasi", {{L("Cins_No"), 12345},
                          {L("Numara"), 901.0},
                          {L("Cins"), L("FATURA")},
                          {L("Islem_Turu"), L("Satış")},
                          {L("Firma_Adi"), Firma_Unvani}});
  const int basliklar = count(L("SELECT COUNT(*) FROM Satis_Islem"));
  const int satirlar = count(L("SELECT COUNT(*) FROM Satis_Alt"));
  const int kurlar = count(L("SELECT COUNT(*) FROM Islem_Kur"));

  dialogs::Script script;
  EXPECT_ANY_THROW(Fatura_Kopyala(*fatura, kaynak));
  ASSERT_FALSE(script.shown().isEmpty());
  EXPECT_EQ(script.shown().last().text, L("Belirtilen Fatura Numarasının Daha Önce Girilmediğine Emin Olunuz...!"));
  EXPECT_EQ(count(L("SELECT COUNT(*) FROM Satis_Islem")), basliklar);
  EXPECT_EQ(count(L("SELECT COUNT(*) FROM Satis_Alt")), satirlar);
  EXPECT_EQ(count(L("SELECT COUNT(*) FROM Islem_Kur")), kurlar);
  EXPECT_DOUBLE_EQ(db->scalar(L("SELECT P_Fat_Bas FROM Baslangic")).toDouble(), 900);
  // The document is back on the source.
  EXPECT_EQ(belge->kayitNo(), kaynak);
  expectSound();
}

}  // namespace
