// The stock effect of document lines: every total of the item and of its
// warehouse rows is the sum of its stock lines after each save and delete,
// in the line's own transaction, and a unit without a conversion refuses the
// line.
#include <gtest/gtest.h>

#include "fixtures/StokFixture.h"
#include "shell/AnaForm.h"

namespace {

class StokEtkile : public StockTest {
 protected:
  void SetUp() override {
    StockTest::SetUp();
    if (HasFatalFailure()) return;
    card(QStringLiteral("K1"));
    unit(QStringLiteral("K1"), QStringLiteral("Koli"), 12);
  }
  Dataset& lineAt(qint64 kayitNo) {
    Dataset& alt = DataModule1->TableStok_Islem_Alt;
    EXPECT_TRUE(TFormAnaForm::Sorgu_Ac(DataModule1->ADOZNT, QStringLiteral("Satis_Alt"), alt,
                                       QStringLiteral("Kayit_No"), QString::number(kayitNo)));
    return alt;
  }
  QString totals(const QString& kod) {
    QStringList out;
    for (const char* c : {"Gelen_Mal", "Cikan_Mal", "Cikan_Iade", "Fire_Mal", "Devir", "Kalan_Mal"})
      out << QString::number(stok(kod, QString::fromLatin1(c)));
    return out.join(QLatin1Char(' '));
  }
};

TEST_P(StokEtkile, PostingsAcrossTwoWarehousesAndADelete) {
  const QString m = QStringLiteral("MERKEZ"), s = QStringLiteral("ŞUBE"), k = QStringLiteral("K1");
  struct Step {
    const char* tur;
    double miktar;
    const char* birim;
    QString depo;
    const char* totals;  // Gelen Cikan Cikan_Iade Fire Devir Kalan
    const char* merkez;  // Giren/Cikan/Kalan
    const char* sube;
  };
  const Step steps[] = {
      {"Faturalı Alış", 2, "Koli", m, "24 0 0 0 0 24", "24/0/24", "-"},
      {"Faturalı Toptan Satış", 5, "Adet", m, "24 5 0 0 0 19", "24/5/19", "-"},
      {"Toptan Satış İade", 1, "Adet", s, "24 5 1 0 0 20", "24/5/19", "1/0/1"},
      {"Fire", 2, "Adet", s, "24 5 1 2 0 18", "24/5/19", "1/2/-1"},
      {"Devir", 10, "Adet", s, "24 5 1 2 10 28", "24/5/19", "11/2/9"},
  };
  QVector<qint64> lines;
  for (const Step& st : steps) {
    SCOPED_TRACE(st.tur);
    lines << line(QString::fromUtf8(st.tur), k, st.miktar, QString::fromLatin1(st.birim), st.depo);
    EXPECT_EQ(totals(k), QString::fromLatin1(st.totals));
    EXPECT_EQ(depo(k, m), QString::fromLatin1(st.merkez));
    EXPECT_EQ(depo(k, s), QString::fromLatin1(st.sube));
  }
  // The lines carry the base quantity, negative when stock goes out, and
  // the month of their date.
  Dataset& alis = lineAt(lines[0]);
  EXPECT_EQ(alis.field(QStringLiteral("Satir_Miktar")).asFloat(), 24);
  EXPECT_EQ(alis.field(QStringLiteral("Ay")).asString(), QStringLiteral("03.2024"));
  EXPECT_EQ(lineAt(lines[1]).field(QStringLiteral("Satir_Miktar")).asFloat(), -5);

  // Deleting the sale takes it out of every total, down to 0.
  lineAt(lines[1]).deleteRecord();
  EXPECT_EQ(totals(k), QStringLiteral("24 0 1 2 10 33"));
  EXPECT_EQ(depo(k, m), QStringLiteral("24/0/24"));
}

TEST_P(StokEtkile, AChangedItemAndWarehouseBringBothUpToDate) {
  card(QStringLiteral("K2"));
  const qint64 n = line(QStringLiteral("Alış"), QStringLiteral("K1"), 4, QStringLiteral("Adet"), QStringLiteral("MERKEZ"));
  Dataset& alt = lineAt(n);
  alt.edit();
  alt.field(QStringLiteral("Mal_Kodu")).setValue(QStringLiteral("K2"));
  alt.field(QStringLiteral("Depo")).setValue(QStringLiteral("ŞUBE"));
  alt.post();
  EXPECT_EQ(stok(QStringLiteral("K1"), QStringLiteral("Gelen_Mal")), 0);
  EXPECT_EQ(stok(QStringLiteral("K2"), QStringLiteral("Gelen_Mal")), 4);
  EXPECT_EQ(depo(QStringLiteral("K1"), QStringLiteral("MERKEZ")), QStringLiteral("0/0/0"));
  EXPECT_EQ(depo(QStringLiteral("K2"), QStringLiteral("ŞUBE")), QStringLiteral("4/0/4"));

  // A line that changes its kind leaves the old total too.
  alt.edit();
  alt.field(QStringLiteral("Islem_Turu")).setValue(QStringLiteral("Devir"));
  alt.post();
  EXPECT_EQ(stok(QStringLiteral("K2"), QStringLiteral("Gelen_Mal")), 0);
  EXPECT_EQ(stok(QStringLiteral("K2"), QStringLiteral("Devir")), 4);
}

TEST_P(StokEtkile, ServiceItemsKeepTheirTotals) {
  card(QStringLiteral("H1"), QStringLiteral("Saat"), QStringLiteral("True"));
  line(QStringLiteral("Faturalı Toptan Satış"), QStringLiteral("H1"), 3, QStringLiteral("Saat"), QStringLiteral("MERKEZ"));
  EXPECT_EQ(stok(QStringLiteral("H1"), QStringLiteral("Cikan_Mal")), 0);
  EXPECT_EQ(depo(QStringLiteral("H1"), QStringLiteral("MERKEZ")), QStringLiteral("-"));
}

TEST_P(StokEtkile, WarningsOfAPostThatTakesStockBelowItsLimits) {
  line(QStringLiteral("Toptan Satış"), QStringLiteral("K1"), 2, QStringLiteral("Adet"), QStringLiteral("MERKEZ"));
  EXPECT_EQ(notices(), (QStringList{QStringLiteral("Kritik Stok: Kritik Stok Miktarının Altına Düştünüz...!"),
                                  QStringLiteral("Eksi Stok: K1 Kodlu Stok Miktarı Sıfırın Altına Düştü...!")}));
  notices().clear();
  db->exec(QStringLiteral("UPDATE Sistem SET Sifir_Alti='İzin Verme'"));
  DataModule2->TableSistem.requery();
  dialogs::Script script;
  line(QStringLiteral("Toptan Satış"), QStringLiteral("K1"), 1, QStringLiteral("Adet"), QStringLiteral("MERKEZ"));
  EXPECT_TRUE(notices().contains(QStringLiteral("Depo Eksi Durumu: Belirtilen Depoda Yeterli Miktarda Ürünüzün Yok...!")));
  ASSERT_EQ(script.shown().size(), 1);
  EXPECT_EQ(script.shown()[0].caption, QStringLiteral("Eksi Stok Uyarısı"));
  EXPECT_EQ(stok(QStringLiteral("K1"), QStringLiteral("Cikan_Mal")), 3);
}

TEST_P(StokEtkile, ALineThatCannotBeCountedIsNotSaved) {
  // A unit the item does not have: the save is refused with the reason and
  // nothing is saved.
  {
    dialogs::Script script;
    const auto e = refusal([&] {
      line(QStringLiteral("Alış"), QStringLiteral("K1"), 2, QStringLiteral("Paket"), QStringLiteral("MERKEZ"));
    });
    ASSERT_TRUE(e.has_value());
    EXPECT_EQ(e->message(),
              QStringLiteral("Lütfen K1 Stok Kodlu Ürün İçin Paket İçin Dönüşüm Değerini Belirtiniz...!"));
    EXPECT_EQ(e->caption(), QStringLiteral("Birim Dönüşümü"));
    EXPECT_TRUE(script.shown().isEmpty());
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT COUNT(*) FROM Satis_Alt")).toInt(), 0);
  }
  // A card that refuses its own save: the line goes back with its totals.
  db->exec(QStringLiteral("INSERT INTO Stok (Mal_Kodu, Birim, Hizmet) VALUES ('ADSIZ', 'Adet', 'False')"));
  EXPECT_THROW(line(QStringLiteral("Alış"), QStringLiteral("ADSIZ"), 2, QStringLiteral("Adet"), QStringLiteral("MERKEZ")),
               DatabaseError);
  EXPECT_EQ(db->scalar(QStringLiteral("SELECT COUNT(*) FROM Satis_Alt")).toInt(), 0);
  EXPECT_EQ(depo(QStringLiteral("ADSIZ"), QStringLiteral("MERKEZ")), QStringLiteral("-"));
}

TEST_P(StokEtkile, NewHeaderDrawsItsNumberAndRateRowsJoinIt) {
  Dataset& h = DataModule1->TableStok_Islem;
  h.open();
  h.append();
  EXPECT_EQ(h.field(QStringLiteral("Islem_Kayit_No")).asFloat(), 1);
  EXPECT_EQ(h.field(QStringLiteral("Taksit_Say")).asInteger(), 1);
  h.cancel();  // the number stays drawn
  h.append();
  EXPECT_EQ(h.field(QStringLiteral("Islem_Kayit_No")).asFloat(), 2);
  h.post();
  Dataset& kur = DataModule1->TableStok_Islem_Kur;
  kur.open();
  kur.append();
  EXPECT_EQ(kur.field(QStringLiteral("Islem_No")).asInteger(), h.field(QStringLiteral("Kayit_No")).asInteger());
  kur.cancel();
}

BALMO_ON_BOTH_ENGINES(StokEtkile);

}  // namespace
