// The stock costing without windows, on a whole company of each engine: the
// stock on hand valued FIFO, LIFO and at the average (detailed and summary
// rows, the added cost, rounding of the unit cost, own currencies, per
// warehouse), the profit of the outgoing lines matched to the incoming
// layers and at the running average, lines of no quantity and units without
// a conversion, two workstations and a failed write, the display statements.
#include <gtest/gtest.h>

#include <QSqlQuery>

#include "TestSupport.h"
#include "documents/LinePickFixture.h"
#include "reports/Maliyet.h"

namespace {

// What a line has besides its item, direction, quantity, amount and day.
struct Satir {
  double ek = 0;  // Son_Alis_Fiyat
  QString depo = L("Merkez");
  QString birim = L("Adet");
  QString kur = L("TL");
};

class MaliyetHesap : public LinePickTest {
 protected:
  void SetUp() override {
    LinePickTest::SetUp();
    if (HasFatalFailure()) return;
    item(L("A"), L("Kalem"), L("Kırtasiye"));
    item(L("B"), L("Defter"), L("Kırtasiye"));
    unit(L("A"), L("Koli"), 12);
  }

  void item(const QString& kod, const QString& ad, const QString& grup) {
    db->exec(L("INSERT INTO Stok (Mal_Kodu, Mal_Adi, Birim, Mal_Grubu, Marka, Model, Barkod) "
               "VALUES (:k, :a, 'Adet', :g, 'Marka', 'M1', :b)"),
             {{L("k"), kod}, {L("a"), ad}, {L("g"), grup}, {L("b"), QString(L("869") + kod)}});
    unit(kod, L("Adet"), 1);
  }

  // A stock line with the amounts the document rules write: TLTutar without
  // VAT, Kalan with 20 % VAT, the same in the line's currency (30 to the TL).
  qint64 line(const QString& kod, bool giris, double miktar, double tutar, int gun, const Satir& s = Satir{}) {
    const double oran = s.kur == L("TL") ? 1 : 30;
    db->exec(L("INSERT INTO Satis_Alt (Islem_No, Islem_Turu, Mal_Kodu, Miktar, Miktar_Birim, Depo, Tarih, Stok, "
               "Genel_Islem, Fiyat_Kur, TLTutar, Kalan, Kalan_Kendi, Kalan_Kdvsiz_Kendi, Son_Alis_Fiyat) "
               "VALUES (1, :t, :k, :m, :b, :d, :tar, 'EVET', :g, :kur, :tl, :kalan, :kendi, :kendiKdvsiz, :ek)"),
             {{L("t"), giris ? L("Alış") : L("Toptan Satış")},
              {L("k"), kod},
              {L("m"), miktar},
              {L("b"), s.birim},
              {L("d"), s.depo},
              {L("tar"), QDateTime(QDate(2024, 3, gun), QTime(10, 0))},
              {L("g"), giris ? L("Giriş") : L("Çıkış")},
              {L("kur"), s.kur},
              {L("tl"), tutar},
              {L("kalan"), tutar * 1.2},
              {L("kendi"), tutar * 1.2 / oran},
              {L("kendiKdvsiz"), tutar / oran},
              {L("ek"), s.ek}});
    return db->scalar(L("SELECT MAX(Kayit_No) FROM Satis_Alt")).toLongLong();
  }

  MaliyetSonucu eldeki(const MaliyetKriter& k) {
    return Eldeki_Maliyet_Hesapla(DataModule1->ADOZNT, DataModule1->ADOZNTRapor, k, L("TL"));
  }
  MaliyetSonucu kar(const MaliyetKriter& k) {
    return Kar_Analizi_Hesapla(DataModule1->ADOZNT, DataModule1->ADOZNTRapor, k, L("TL"));
  }

  // The rows in the order they were appended, as text of the given columns.
  static QStringList rows(const QString& columns, Connection& c = DataModule1->ADOZNTRapor) {
    QStringList out;
    QSqlQuery& q = c.run(L("SELECT ") + columns + L(" FROM Maliyet_Analiz ORDER BY Kayit_No"), {});
    const int n = columns.count(QLatin1Char(',')) + 1;
    while (q.next()) {
      QStringList r;
      for (int i = 0; i < n; ++i) {
        const QVariant v = q.value(i);
        bool sayi = false;
        const double d = v.toDouble(&sayi);
        r << (sayi && v.type() != QVariant::String ? QString::number(std::round(d * 10000) / 10000, 'g', 12)
                                                   : v.toString());
      }
      out << r.join(QLatin1Char('|'));
    }
    c.release(q);
    return out;
  }
  static QStringList costRows() { return rows(L("Urun_Kodu, Depo, Doviz, Maliyet, A_Miktar, A_Tutar")); }
  static QStringList profitRows() { return rows(L("Urun_Kodu, Depo, A_Miktar, A_Tutar, C_Tutar, Kar, Yuzde")); }
};
BALMO_ON_BOTH_ENGINES(MaliyetHesap);

MaliyetKriter kriterOf(MaliyetYontemi yontem, bool fiyatli = true) {
  MaliyetKriter k;
  k.yontem = yontem;
  k.fiyatli = fiyatli;
  return k;
}

}  // namespace

// The remaining quantity valued on the incoming lines: FIFO the newest
// first, LIFO the oldest first, one row per rounded unit cost or one
// summary row; a quantity used up by whole lines books nothing more.
TEST_P(MaliyetHesap, OnHandFifoAndLifo) {
  line(L("A"), true, 8, 56, 1);  // 7.00
  line(L("A"), true, 4, 24, 2);  // 6.00
  line(L("A"), true, 4, 20, 3);  // 5.00
  const qint64 cikis = line(L("A"), false, 6, 90, 4);
  const struct {
    MaliyetYontemi yontem;
    bool fiyatli;
    double cikan;
    QStringList beklenen;
  } cases[] = {
      {MaliyetYontemi::Fifo, true, 6, {L("A||TL|5|4|20"), L("A||TL|6|4|24"), L("A||TL|7|2|14")}},
      {MaliyetYontemi::Fifo, false, 6, {L("A||TL|5.8|10|58")}},
      {MaliyetYontemi::Lifo, false, 6, {L("A||TL|6.8|10|68")}},
      {MaliyetYontemi::Lifo, true, 6, {L("A||TL|7|8|56"), L("A||TL|6|2|12")}},
      {MaliyetYontemi::Fifo, false, 8, {L("A||TL|5.5|8|44")}},
      // More out than in: nothing on hand, no row.
      {MaliyetYontemi::Fifo, true, 20, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(int(c.yontem) * 10 + c.fiyatli);
    db->exec(L("UPDATE Satis_Alt SET Miktar=:m WHERE Kayit_No=:n"), {{L("m"), c.cikan}, {L("n"), cikis}});
    const MaliyetSonucu s = eldeki(kriterOf(c.yontem, c.fiyatli));
    EXPECT_EQ(costRows(), c.beklenen);
    EXPECT_EQ(s.satirlar, c.beklenen.size());
    EXPECT_TRUE(s.sifirMiktarlilar.isEmpty());
  }
  // The remaining quantities, and the card's data on the valued rows.
  db->exec(L("UPDATE Satis_Alt SET Miktar=6 WHERE Kayit_No=:n"), {{L("n"), cikis}});
  eldeki(kriterOf(MaliyetYontemi::Fifo, false));
  Connection& r = DataModule1->ADOZNTRapor;
  EXPECT_EQ(r.scalar(L("SELECT Stok_Kodu || '|' || Stok_Adi || '|' || Birim || '|' || Depo FROM Stok_Kalan_Rapor"))
                .toString(),
            L("A|Kalem|Adet|"));
  EXPECT_DOUBLE_EQ(r.scalar(L("SELECT Giren FROM Stok_Kalan_Rapor")).toDouble(), 16);
  EXPECT_DOUBLE_EQ(r.scalar(L("SELECT Cikan FROM Stok_Kalan_Rapor")).toDouble(), 6);
  EXPECT_DOUBLE_EQ(r.scalar(L("SELECT Kalan FROM Stok_Kalan_Rapor")).toDouble(), 10);
  EXPECT_DOUBLE_EQ(r.scalar(L("SELECT Kalan_TL FROM Stok_Kalan_Rapor")).toDouble(), 0);
  EXPECT_EQ(rows(L("Kayit_No, Stok_adi, Birim, Grup, Marka, Model, Barkod, C_Tutar")),
            QStringList{L("1|Kalem|Adet|Kırtasiye|Marka|M1|869A|0")});
}

// The unit price by "Kdv" and "Kendi Dövizinden"; FIFO adds the line's
// added-cost percentage, LIFO takes the plain price; unit costs that round
// to the same four decimals share a row with their unrounded value.
TEST_P(MaliyetHesap, OnHandPricesAndRounding) {
  Satir ekli;
  ekli.ek = 2.05;
  line(L("A"), true, 10, 4000, 1, ekli);
  Satir usd;
  usd.kur = L("USD");
  line(L("B"), true, 2, 600, 1, usd);  // 10 USD, 12 with VAT
  line(L("B"), true, 1, 5.00004, 2);
  line(L("B"), true, 1, 4.99996, 3);
  const struct {
    MaliyetYontemi yontem;
    bool kdvli, kendi;
    QStringList beklenen;
  } cases[] = {
      {MaliyetYontemi::Fifo, false, false, {L("A||TL|408.2|10|4082"), L("B||TL|5|2|10"), L("B||TL|300|2|600")}},
      {MaliyetYontemi::Lifo, false, false, {L("A||TL|400|10|4000"), L("B||TL|300|2|600"), L("B||TL|5|2|10")}},
      {MaliyetYontemi::Fifo, true, false, {L("A||TL|489.84|10|4898.4"), L("B||TL|6|2|12"), L("B||TL|360|2|720")}},
      {MaliyetYontemi::Lifo, true, true, {L("A||TL|480|10|4800"), L("B||USD|12|2|24"), L("B||TL|6|2|12")}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(int(c.yontem) * 100 + c.kdvli * 10 + c.kendi);
    MaliyetKriter k = kriterOf(c.yontem);
    k.kdvli = c.kdvli;
    k.kendiDoviz = c.kendi;
    eldeki(k);
    EXPECT_EQ(costRows(), c.beklenen);
  }
  // The shared row's value is the sum of the unrounded prices.
  eldeki(kriterOf(MaliyetYontemi::Fifo));
  const double tutar = DataModule1->ADOZNTRapor.scalar(L("SELECT A_Tutar FROM Maliyet_Analiz WHERE Maliyet<10")).toDouble();
  EXPECT_DOUBLE_EQ(tutar, 5.00004 + 4.99996);
}

// "Ortalama": the remaining quantity at the average of all incoming lines
// in local currency whatever "Kendi Dövizinden" says; a date range limits
// both; per warehouse one row each.
TEST_P(MaliyetHesap, OnHandAverageDatesAndWarehouses) {
  line(L("A"), true, 10, 40, 1);
  line(L("A"), true, 10, 60, 2);
  line(L("A"), false, 5, 100, 3);
  Satir dis;
  dis.depo = L("Dış");
  line(L("A"), true, 1, 9, 4, dis);
  MaliyetKriter k = kriterOf(MaliyetYontemi::Ortalama);
  k.kendiDoviz = true;
  k.tarih = true;
  k.ilk = QDate(2024, 3, 1);
  k.son = QDate(2024, 3, 3);
  eldeki(k);
  EXPECT_EQ(costRows(), QStringList{L("A||TL|5|15|75")});
  k.tarih = false;
  k.depoyaGore = true;
  eldeki(k);
  EXPECT_EQ(costRows(), (QStringList{L("A|Dış|TL|9|1|9"), L("A|Merkez|TL|5|15|75")}));
  // FIFO by warehouse with the warehouse range.
  k.yontem = MaliyetYontemi::Fifo;
  k.depo1 = k.depo2 = L("Merkez");
  eldeki(k);
  EXPECT_EQ(costRows(), (QStringList{L("A|Merkez|TL|6|10|60"), L("A|Merkez|TL|4|5|20")}));
  // Without "Depo" the range limits the remaining quantity only, the
  // incoming lines of every warehouse value it.
  k.depoyaGore = false;
  k.depo1 = k.depo2 = L("Merkez");
  eldeki(k);
  EXPECT_EQ(costRows(), (QStringList{L("A||TL|9|1|9"), L("A||TL|6|10|60"), L("A||TL|4|4|16")}));
  EXPECT_TRUE(Eldeki_Maliyet_Gorunum(k).endsWith(L(" From Maliyet_Analiz Order By Doviz,Depo,Urun_Kodu")))
      << Eldeki_Maliyet_Gorunum(k).toStdString();
  k.urunSirasi = true;
  EXPECT_TRUE(Eldeki_Maliyet_Gorunum(k).endsWith(L(" From Maliyet_Analiz Order By Doviz,Urun_Kodu,Depo")))
      << Eldeki_Maliyet_Gorunum(k).toStdString();
  EXPECT_EQ(Kar_Analizi_Gorunum(), L("Select * From Maliyet_Analiz Order By Doviz,Urun_Kodu,Depo"));
}

// A line of no quantity is never divided by: it is left out and its item
// named; a unit without a conversion leaves the line out and is named once.
TEST_P(MaliyetHesap, ZeroQuantityAndMissingUnit) {
  line(L("A"), true, 10, 50, 1);
  line(L("A"), true, 0, 30, 2);
  Satir paket;
  paket.birim = L("Paket");
  line(L("B"), true, 3, 30, 1);
  line(L("B"), true, 5, 99, 2, paket);
  line(L("B"), false, 1, 99, 3, paket);
  for (MaliyetYontemi y : {MaliyetYontemi::Fifo, MaliyetYontemi::Lifo}) {
    const MaliyetSonucu s = eldeki(kriterOf(y));
    EXPECT_EQ(costRows(), (QStringList{L("A||TL|5|10|50"), L("B||TL|10|3|30")}));
    EXPECT_EQ(s.sifirMiktarlilar, QStringList{L("A")});
    EXPECT_EQ(s.birimUyarilari, QStringList{L("B/Paket")});
  }
  line(L("A"), false, 4, 40, 3);
  line(L("A"), false, 0, 10, 4);
  const MaliyetSonucu s = kar(kriterOf(MaliyetYontemi::Fifo));
  EXPECT_EQ(profitRows(), QStringList{L("A||4|20|40|20|100")});
  EXPECT_EQ(s.sifirMiktarlilar, QStringList{L("A")});
}

// The profit: outgoing lines of every date matched to the layers (FIFO
// the oldest first, LIFO the newest first), only those dated in the range
// added up; the row keeps the last layer drawn and its unused rest.
TEST_P(MaliyetHesap, ProfitFifoAndLifo) {
  const qint64 ilk = line(L("A"), true, 10, 40, 1);
  const qint64 ikinci = line(L("A"), true, 10, 50, 2);
  line(L("A"), false, 6, 42, 3);
  line(L("A"), false, 8, 56, 5);
  line(L("B"), true, 5, 10, 1);  // never sold: no row
  const struct {
    MaliyetYontemi yontem;
    int ilkGun;
    QString beklenen;
    qint64 fis;
  } cases[] = {
      {MaliyetYontemi::Fifo, 0, L("A||14|60|98|38|63.3333"), ikinci},
      {MaliyetYontemi::Lifo, 0, L("A||14|66|98|32|48.4848"), ilk},
      // The first sale lies before the range: it uses up its layer unseen.
      {MaliyetYontemi::Fifo, 4, L("A||8|36|56|20|55.5556"), ikinci},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(int(c.yontem) * 10 + c.ilkGun);
    MaliyetKriter k = kriterOf(c.yontem);
    if (c.ilkGun) {
      k.tarih = true;
      k.ilk = QDate(2024, 3, c.ilkGun);
      k.son = QDate(2024, 3, 31);
    }
    kar(k);
    EXPECT_EQ(profitRows(), QStringList{c.beklenen});
    EXPECT_EQ(rows(L("Fis_No, Maliyet")), QStringList{L("%1|6").arg(c.fis)});
  }
  // A sale larger than all layers books what they give and ends the item.
  line(L("A"), false, 20, 100, 6);
  line(L("A"), false, 1, 10, 7);
  kar(kriterOf(MaliyetYontemi::Fifo));
  EXPECT_EQ(profitRows(), QStringList{L("A||20|90|128|38|42.2222")});
}

// The average: each outgoing line at the average of the incoming lines
// before it, the analysed quantity re-valued; one the stock does not cover
// waits for the next incoming line, or ends the item on what there was.
TEST_P(MaliyetHesap, ProfitAverage) {
  line(L("A"), true, 10, 40, 1);
  line(L("A"), false, 4, 24, 2);
  line(L("A"), true, 10, 60, 3);
  line(L("A"), false, 4, 24, 4);
  // B sold before any purchase, covered by the later one; then a sale the
  // stock no longer covers: 2 of its 5 are counted, the last sale is not.
  line(L("B"), false, 3, 30, 1);
  line(L("B"), true, 5, 25, 2);
  line(L("B"), false, 5, 100, 3);
  line(L("B"), false, 1, 50, 4);
  MaliyetKriter k = kriterOf(MaliyetYontemi::Ortalama);
  kar(k);
  EXPECT_EQ(profitRows(), (QStringList{L("A||8|40|48|8|20"), L("B||5|25|70|45|180")}));
  EXPECT_EQ(rows(L("C_Miktar, A_B_Fiyat")), (QStringList{L("20|100"), L("5|25")}));
  // With VAT the costs include it, the outgoing amounts do not.
  k.kdvli = true;
  kar(k);
  EXPECT_EQ(profitRows().first(), L("A||8|48|48|0|0"));
}

// Per warehouse: one entry per warehouse row of the item, or one with an
// empty warehouse for an item that has none.
TEST_P(MaliyetHesap, ProfitPerWarehouse) {
  Satir dis;
  dis.depo = L("Dış");
  line(L("A"), true, 10, 40, 1);
  line(L("A"), true, 10, 70, 1, dis);
  line(L("A"), false, 2, 20, 2);
  line(L("A"), false, 1, 20, 2, dis);
  Satir bos;
  bos.depo = L("");
  line(L("B"), true, 1, 2, 1, bos);
  line(L("B"), false, 1, 3, 2, bos);
  db->exec(L("INSERT INTO Depo_Stoklari (Depo_Kodu, Urun_Kodu) VALUES ('Merkez', 'A')"));
  db->exec(L("INSERT INTO Depo_Stoklari (Depo_Kodu, Urun_Kodu) VALUES ('Dış', 'A')"));
  MaliyetKriter k = kriterOf(MaliyetYontemi::Lifo);
  k.depoyaGore = true;
  kar(k);
  EXPECT_EQ(profitRows(), (QStringList{L("A|Dış|1|7|20|13|185.7143"), L("A|Merkez|2|8|20|12|150"),
                                       L("B||1|2|3|1|50")}));
}

// Two workstations keep their own rows; a run that fails while writing
// leaves both work tables as the run before wrote them.
TEST_P(MaliyetHesap, SessionsAndFailedWrite) {
  line(L("A"), true, 10, 40, 1);
  line(L("B"), true, 2, 10, 1);
  line(L("B"), false, 1, 10, 2);
  Connection other(DataModule1->ADOZNTRapor.connectionString());
  other.open();
  Eldeki_Maliyet_Hesapla(DataModule1->ADOZNT, other, kriterOf(MaliyetYontemi::Fifo), L("TL"));
  kar(kriterOf(MaliyetYontemi::Fifo));
  EXPECT_EQ(profitRows(), QStringList{L("B||1|5|10|5|100")});
  EXPECT_EQ(rows(L("Urun_Kodu, A_Miktar"), other), (QStringList{L("A|10"), L("B|1")}));

  eldeki(kriterOf(MaliyetYontemi::Fifo));
  Connection& rapor = DataModule1->ADOZNTRapor;
  if (GetParam() == Engine::SQLite)
    rapor.exec(L("CREATE TEMP TRIGGER Maliyet_Yazilamaz BEFORE INSERT ON Maliyet_Analiz WHEN NEW.Urun_Kodu='B' "
                 "BEGIN SELECT RAISE(ABORT, 'yazılamaz'); END"));
  else
    rapor.exec(L("ALTER TABLE pg_temp.Maliyet_Analiz ADD CONSTRAINT Maliyet_Yazilamaz CHECK (Urun_Kodu<>'B') NOT VALID"));
  db->exec(L("DELETE FROM Satis_Alt WHERE Mal_Kodu='A'"));
  EXPECT_THROW(eldeki(kriterOf(MaliyetYontemi::Fifo)), DatabaseError);
  EXPECT_EQ(rows(L("Urun_Kodu, A_Miktar")), (QStringList{L("A|10"), L("B|1")}));
  EXPECT_EQ(rapor.scalar(L("SELECT Count(*) FROM Stok_Kalan_Rapor")).toInt(), 2);
  EXPECT_EQ(rows(L("Urun_Kodu, A_Miktar"), other).size(), 2);
}

// An item name longer than the work table's column is cut to it, on both
// tables, instead of failing the run.
TEST_P(MaliyetHesap, LongNameIsCut) {
  const QString ad = QString(60, QLatin1Char('Ş'));
  db->exec(L("UPDATE Stok SET Mal_Adi=:a WHERE Mal_Kodu='A'"), {{L("a"), ad}});
  line(L("A"), true, 2, 10, 1);
  eldeki(kriterOf(MaliyetYontemi::Fifo));
  Connection& r = DataModule1->ADOZNTRapor;
  const int genislik = r.column(L("Maliyet_Analiz"), L("Stok_adi"))->width;
  ASSERT_GT(genislik, 0);
  ASSERT_LT(genislik, ad.size());
  EXPECT_EQ(r.scalar(L("SELECT Stok_adi FROM Maliyet_Analiz")).toString(), ad.left(genislik));
  EXPECT_EQ(r.scalar(L("SELECT Stok_Adi FROM Stok_Kalan_Rapor")).toString(), ad);
}
