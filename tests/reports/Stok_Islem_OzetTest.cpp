// The stock transaction summary without its window, on a whole company of
// each engine: the template names of the presets, the grouped statement in
// every combination of its choices, the work table filled from document
// lines (kinds merged per key, units converted, the grey and unticked item
// grouping, the critical stock by warehouse, an account with a quote), two
// workstations and a failed run, and the display statement with its sort
// entries checked.
#include <gtest/gtest.h>

#include <QSqlQuery>

#include "TestSupport.h"
#include "documents/LinePickFixture.h"
#include "platform/Dataset.h"
#include "reports/Stok_Islem_Ozet.h"

namespace {

StokIslemKriter ozetKriteri(std::initializer_list<StokIslemTuru> turler) {
  StokIslemKriter k;
  for (StokIslemTuru t : turler) k.turler[size_t(t)] = true;
  return k;
}

class StokIslemOzet : public LinePickTest {
 protected:
  void SetUp() override {
    LinePickTest::SetUp();
    if (HasFatalFailure()) return;
    db->exec(L("UPDATE Sistem SET Satis_Fiyat=:s"), {{L("s"), L("Satış Fiyatı2")}});
    item(L("A"), L("Kalem"), L("Kırtasiye"), {{L("Koli"), 12}});
    item(L("B"), L("Defter"), L("Kırtasiye"), {});
    item(L("C"), L("Kumaş"), L("Tekstil"), {});
  }

  void item(const QString& kod, const QString& ad, const QString& grup, QVector<QPair<QString, double>> units) {
    db->exec(L("INSERT INTO Stok (Mal_Kodu, Mal_Adi, Birim, Mal_Grubu, Marka, Kalan_Mal, Kritik, Cikan_Mal, "
               "Satis_Fiyat1, Satis_Kur1, Satis_Fiyat2, Satis_Kur2, Kdv_Durum2) "
               "VALUES (:k, :a, 'Adet', :g, 'Marka', 40, 5, 7, 10, 'TL', 12.5, 'USD', 'Dahil')"),
             {{L("k"), kod}, {L("a"), ad}, {L("g"), grup}});
    units.prepend({L("Adet"), 1});
    for (const auto& [birim, miktar] : units) unit(kod, birim, miktar);
  }

  // A document header as the invoice save leaves it; returns its number.
  qint64 doc(const QString& tur, const QDate& tarih, const QString& cari = L("C1"), const QString& belge = L("B-1")) {
    db->exec(L("INSERT INTO Satis_Islem (Islem_Turu, Tarih, Cari_Kod, Belge_No, Faturalandi, Personel_No, Kalan_Miktar) "
               "VALUES (:t, :d, :c, :b, 'Fatura', 'P1', 0)"),
             {{L("t"), tur}, {L("d"), QDateTime(tarih, QTime(14, 30))}, {L("c"), cari}, {L("b"), belge}});
    return db->scalar(L("SELECT MAX(Kayit_No) FROM Satis_Islem")).toLongLong();
  }
  // A stock line of a document with the amounts the invoice rules write
  // (Kalan with VAT, TLTutar without, the same in the line's currency).
  void line(qint64 no, const QString& kod, double miktar, const QString& birim, double tutar,
            const QString& depo = L("Merkez"), const QString& kur = L("TL")) {
    const QString tur = db->scalar(L("SELECT Islem_Turu FROM Satis_Islem WHERE Kayit_No=:n"), {{L("n"), no}}).toString();
    const QDateTime tarih = db->scalar(L("SELECT Tarih FROM Satis_Islem WHERE Kayit_No=:n"), {{L("n"), no}}).toDateTime();
    db->exec(L("INSERT INTO Satis_Alt (Islem_No, Islem_Turu, Mal_Kodu, Miktar, Miktar_Birim, Depo, Tarih, Stok, "
               "Genel_Islem, Fiyat_Kur, TLTutar, Kalan, Kalan_Kendi, Kalan_Kdvsiz_Kendi) "
               "VALUES (:n, :t, :k, :m, :b, :d, :tar, 'EVET', 'Çıkış', :kur, :tl, :kalan, :kendi, :kendiKdvsiz)"),
             {{L("n"), no},
              {L("t"), tur},
              {L("k"), kod},
              {L("m"), miktar},
              {L("b"), birim},
              {L("d"), depo},
              {L("tar"), tarih},
              {L("kur"), kur},
              {L("tl"), tutar},
              {L("kalan"), tutar * 1.2},
              {L("kendi"), tutar * 1.2 / (kur == L("TL") ? 1 : 30)},
              {L("kendiKdvsiz"), tutar / (kur == L("TL") ? 1 : 30)}});
  }

  int fill(const StokIslemKriter& k, QStringList* uyarilar = nullptr, StokIslemToplamlari* toplam = nullptr) {
    return Stok_Islem_Ozet_Doldur(DataModule1->ADOZNT, DataModule1->ADOZNTRapor, k, L("TL"), toplam, uyarilar);
  }

  // The work rows as "code|group|warehouse|month|account|currency|" then
  // quantity/amount of each kind that has a value ("S 10/120").
  static QStringList rows(Connection& c = DataModule1->ADOZNTRapor) {
    static const char* const pairs[][3] = {
        {"S", "Satis_Mik", "Satis_Tutar"},        {"SI", "Satis_Iade_Mik", "Satis_Iade_Tutar"},
        {"A", "Alis_Mik", "Alis_Tutar"},          {"AI", "Alis_Iade_Mik", "Alis_Iade_Tutar"},
        {"VH", "Verilen_Hediye_Mik", "Verilen_Hediye_Tutar"}};
    QString sql = L("SELECT Stok_Kodu, Stok_Grubu, Depo, Ay_Yil, Cari_Kod, Doviz");
    for (const auto& p : pairs) sql += L(", %1, %2").arg(L(p[1]), L(p[2]));
    sql += L(" FROM Stok_Islem_Ozet ORDER BY Stok_Kodu, Stok_Grubu, Depo, Ay_Yil, Cari_Kod");
    QStringList out;
    QSqlQuery& q = c.run(sql, {});
    while (q.next()) {
      QStringList r;
      for (int i = 0; i < 6; ++i) r << q.value(i).toString();
      for (int p = 0; p < 5; ++p)
        if (!q.value(6 + 2 * p).isNull())
          r << L("%1 %2/%3").arg(L(pairs[p][0])).arg(q.value(6 + 2 * p).toDouble()).arg(q.value(7 + 2 * p).toDouble());
      out << r.join(QLatin1Char('|'));
    }
    c.release(q);
    return out;
  }
  QVariant work(const QString& column, const QString& where = L("1=1")) {
    return DataModule1->ADOZNTRapor.scalar(L("SELECT %1 FROM Stok_Islem_Ozet WHERE %2").arg(column, where));
  }
};
BALMO_ON_BOTH_ENGINES(StokIslemOzet);

}  // namespace

// The template name of each kind of preset, and the "Özet"/"Sonuç" keys.
TEST(StokIslemOzetAdi, PresetTemplateNames) {
  const struct {
    const char* kod;
    QStringList grup;
    std::initializer_list<StokIslemTuru> turler;
    bool kendiDoviz;
    int kritik, kayit;
    const char* ad;
  } cases[] = {
      {"S_O_R", {L("Stok_Kodu")}, {TurSatis, TurSIade}, false, 0, 0, "S_O_R_S_S_SI_T"},
      {"S_I_R", {L("Cari_Kod"), L("Stok_Kodu")}, {TurAlis, TurAIade}, false, 0, 0, "S_I_R_C_S_A_AI_T"},
      {"S_O_R", {L("Depo"), L("Stok_Kodu")}, {TurVHediye}, false, 0, 0, "S_O_R_D_S_VH_T"},
      {"S_O_R", {L("Depo"), L("Cari_Kod"), L("Stok_Kodu")}, {TurSatis, TurSIade}, true, 1, 5, "S_O_R_D_C_S_KS_S_SI_D_E"},
      // The gifts given before the gifts taken; the group and the critical
      // stock by warehouse.
      {"S_I_R", {L("Stok_Grubu")}, {TurAHediye, TurVHediye, TurVIKons}, false, 2, 0, "S_I_R_SG_DKS_VIK_VH_AH_T"},
      {"S_O_R", {}, {}, false, 0, 0, "S_O_R_T"},
  };
  for (const auto& c : cases) {
    StokIslemKriter k = ozetKriteri(c.turler);
    k.kendiDoviz = c.kendiDoviz;
    k.kritik = c.kritik;
    EXPECT_EQ(Stok_Izlem_Sablon_Adi(L(c.kod), c.grup, k, c.kayit), L(c.ad));
  }
}

// The result grid's captions; a field the table has none for keeps its name.
TEST(StokIslemOzetAdi, Captions) {
  EXPECT_EQ(Stok_Islem_Alan_Basligi(L("Ay_Yil")), L("Yıl/Ay"));
  EXPECT_EQ(Stok_Islem_Alan_Basligi(L("Satis_Iade_Mik")), L("S. İade Miktarı"));
  EXPECT_EQ(Stok_Islem_Alan_Basligi(L("Net_Kons_Satis_Tutar")), L("Net Kons. S. Tutarı."));
  EXPECT_EQ(Stok_Islem_Alan_Basligi(L("Marka")), L("Marka"));
}

// Every combination of the choices gives a statement both engines run
// (PostgreSQL wants every selected column that is no sum grouped), with
// every value bound: a range value with a quote is data, never SQL.
TEST_P(StokIslemOzet, StatementRunsInEveryCombination) {
  const StokGruplama stoklar[] = {StokGruplama::Kodlu, StokGruplama::Gri, StokGruplama::Yok};
  int run = 0;
  for (StokGruplama stok : stoklar)
    for (int bits = 0; bits < 64; ++bits) {
      StokIslemKriter k = ozetKriteri({TurSatis, TurVHediye});
      k.stok = stok;
      k.grup = bits & 1;
      k.depo = bits & 2;
      k.cariKod = bits & 4;
      k.ozet = bits & 8;
      k.kendiDoviz = bits & 16;
      k.kdvli = bits & 32;
      k.kritik = (bits + int(stok)) % 3;
      k.odeme = bits % 3;
      if (bits % 5 == 0) {
        k.tarih = true;
        k.ilk = QDate(2007, 1, 1);
        k.son = QDate(2007, 12, 31);
        k.stok1 = L("A'");
        k.depo2 = L("Z'");
        k.fisTurleri = QStringList{L("Fatura"), L("İrsaliye'li")};
        k.plasiyerler = QStringList{L("P1")};
        k.marka1 = L("M");
        k.kalanIsleci = L(">=");
        k.cikanIsleci = L("<>");
      }
      // As the text builds it, and as the fill runs it (keys by their bytes).
      for (const BoundSql& q : {Stok_Islem_Sorgu(k, L("TL")), Stok_Islem_Sorgu(k, L("TL"), DataModule1->ADOZNT.dialect())}) {
        EXPECT_FALSE(q.sql.contains(L("A'"))) << q.sql.toStdString();
        EXPECT_NO_THROW(DataModule1->ADOZNT.release(DataModule1->ADOZNT.run(q.sql, q.params))) << q.sql.toStdString();
        ++run;
      }
    }
  EXPECT_EQ(run, 384);
  // An operator outside the list is refused in words, before anything runs.
  StokIslemKriter k;
  k.kalanIsleci = L("=0 or 1=1 --");
  const auto e = refusal([&] { Stok_Islem_Sorgu(k, L("TL")); });
  ASSERT_TRUE(e);
  EXPECT_TRUE(e->message().contains(L("geçersiz karşılaştırma"))) << e->message().toStdString();
}

// "Özet": one row per item and month; a sale and a sales return of the same
// key meet in one row, whose net quantity the display computes; boxes of 12
// count as 24 pieces; the card's columns, the price level of the settings
// and the document numbers come along; the run's totals.
TEST_P(StokIslemOzet, MonthlyRowsMergeKindsInBaseUnits) {
  const qint64 satis = doc(L("Faturalı Toptan Satış"), QDate(2007, 3, 5), L("C1"), L("F-7"));
  line(satis, L("A"), 10, L("Adet"), 100);
  line(satis, L("A"), 2, L("Koli"), 240);
  line(doc(L("Toptan Satış İade"), QDate(2007, 3, 20), L("C1"), L("I-1")), L("A"), 2, L("Adet"), 20);
  line(doc(L("Perakende Satış"), QDate(2007, 4, 1)), L("A"), 1, L("Adet"), 10);
  line(doc(L("Faturalı Alış"), QDate(2007, 3, 2)), L("B"), 5, L("Adet"), 50);
  // A's last purchase, from the supplier M1.
  const qint64 alis = doc(L("Faturalı Alış"), QDate(2007, 2, 1));
  line(alis, L("A"), 1, L("Adet"), 5);
  db->exec(L("UPDATE Satis_Alt SET Musteri_No='M1' WHERE Islem_No=:n"), {{L("n"), alis}});
  db->exec(L("INSERT INTO Musteri (Musteri_No, Ad, Soyad, Tel) VALUES ('M1', 'Ali', 'Veli', '555 12 12')"));
  db->exec(L("UPDATE Stok SET Son_Alis_Kayit_No=:n, Son_Alis_Tar=:t WHERE Mal_Kodu='A'"),
           {{L("n"), alis}, {L("t"), QDateTime(QDate(2007, 2, 1), QTime(0, 0))}});
  StokIslemToplamlari toplam;
  QStringList uyarilar;
  EXPECT_EQ(fill(ozetKriteri({TurSatis, TurSIade}), &uyarilar, &toplam), 2);
  EXPECT_EQ(rows(), (QStringList{L("A|Kırtasiye||2007.3||TL|S 34/408|SI 2/24"), L("A|Kırtasiye||2007.4||TL|S 1/12")}));
  EXPECT_TRUE(uyarilar.isEmpty()) << uyarilar.join(L(", ")).toStdString();
  EXPECT_DOUBLE_EQ(toplam.satisMiktar, 35);
  EXPECT_DOUBLE_EQ(toplam.satisTutar, 420);
  EXPECT_DOUBLE_EQ(toplam.alisMiktar, 0);
  const QString mart = L("Ay_Yil='2007.3'");
  EXPECT_EQ(work(L("Stok_Adi || '|' || Birim || '|' || Marka"), mart).toString(), L("Kalem|Adet|Marka"));
  EXPECT_EQ(work(L("Satis_Fiyat"), mart).toDouble(), 12.5);  // "Satış Fiyatı2"
  EXPECT_EQ(work(L("Satis_Doviz || '|' || Satis_Kdv_Durum"), mart).toString(), L("USD|Dahil"));
  EXPECT_EQ(work(L("Kalan_Miktar + Kritik_Miktar * 100 + Toplam_Satis * 10000"), mart).toDouble(), 70540);
  // The document numbers of the key's first source row (the engines read
  // the groups in an order of their own).
  EXPECT_TRUE((QStringList{L("F-7"), L("I-1")}.contains(work(L("Min_Ozel_Kod"), mart).toString())));
  EXPECT_EQ(work(L("Min_Ozel_Kod"), mart), work(L("Max_Ozel_Kod"), mart));
  EXPECT_TRUE(work(L("Alis_Mik"), mart).isNull());
  EXPECT_EQ(work(L("Saglayici_Firma || '|' || Saglayici_Ad || '|' || Saglayici_Soyad || '|' || Saglayici_Telefon"), mart)
                .toString(),
            L("M1|Ali|Veli|555 12 12"));
  EXPECT_EQ(work(L("Son_Sat_Tar"), mart).toDateTime(), QDateTime(QDate(2007, 2, 1), QTime(0, 0)));

  // The display dataset: the net fields and the formats.
  Dataset d(&DataModule1->ADOZNTRapor, Stok_Islem_Ozet_Gorunum({L("Stok_Kodu")}, true, {L("Ay_Yil")}, 0));
  Stok_Islem_Ozet_Alanlari_Kur(d);
  d.open();
  ASSERT_EQ(d.recordCount(), 2);
  d.first();
  EXPECT_EQ(d.field(L("Ay_Yil")).asString(), L("2007.3"));
  EXPECT_DOUBLE_EQ(d.field(L("Net_Satis_Mik")).asFloat(), 32);
  EXPECT_DOUBLE_EQ(d.field(L("Net_Satis_Tutar")).asFloat(), 384);
  EXPECT_DOUBLE_EQ(d.field(L("Net_Alis_Mik")).asFloat(), 0);
  EXPECT_FALSE(d.field(L("Net_Satis_Mik")).displayFormat.isEmpty());
  EXPECT_EQ(d.field(L("Satis_Tutar")).displayFormat, Fiyat_Formati);
}

// The item grouping's three states, the whole period, no kind ticked, the
// line's own currency and the warehouse columns, each against the rows it
// gives. Boxes of 12 stay boxes without the item grouping (the lines'
// quantities are summed as they stand).
TEST_P(StokIslemOzet, GroupingChoices) {
  const qint64 satis = doc(L("Faturalı Toptan Satış"), QDate(2007, 3, 5));
  line(satis, L("A"), 10, L("Adet"), 100);
  line(satis, L("A"), 2, L("Koli"), 240, L("Şube"));
  line(satis, L("C"), 3, L("Adet"), 30, L("Merkez"), L("USD"));
  line(doc(L("Alış"), QDate(2007, 4, 2)), L("B"), 5, L("Adet"), 50);
  line(doc(L("Verilen Hediye"), QDate(2007, 4, 3)), L("B"), 1, L("Adet"), 0);
  // A kind no column takes: read, but adding nothing.
  line(doc(L("Sayım Fazlası"), QDate(2007, 4, 4)), L("C"), 9, L("Adet"), 90);
  db->exec(L("INSERT INTO Depo_Stoklari (Urun_Kodu, Depo_Kodu, Kalan, Kritik_Stok, Giren, Cikan) "
             "VALUES ('A', 'Şube', 6, 2, 30, 24)"));

  const auto with = [](std::function<void(StokIslemKriter&)> set) {
    StokIslemKriter k;
    set(k);
    return k;
  };
  const struct {
    const char* name;
    StokIslemKriter k;
    QStringList rows;
  } cases[] = {
      {"no kind ticked: every stock line",
       with([](StokIslemKriter& k) { k.ozet = false; }),
       {L("A|Kırtasiye||||TL|S 34/408"), L("B|Kırtasiye||||TL|A 5/60|VH 1/0"),
        L("C|Tekstil||||TL|S 3/36")}},
      {"grey: no codes, quantities summed per group",
       with([](StokIslemKriter& k) {
         k.stok = StokGruplama::Gri;
         k.grup = true;
         k.turler[TurSatis] = k.turler[TurAlis] = true;
       }),
       {L("|Kırtasiye||2007.3||TL|S 12/408"), L("|Kırtasiye||2007.4||TL|A 5/60"), L("|Tekstil||2007.3||TL|S 3/36")}},
      {"grey without the group: one row a month",
       with([](StokIslemKriter& k) {
         k.stok = StokGruplama::Gri;
         k.turler[TurSatis] = true;
       }),
       {L("|||2007.3||TL|S 15/444")}},
      {"unticked: zero quantities",
       with([](StokIslemKriter& k) {
         k.stok = StokGruplama::Yok;
         k.ozet = false;
         k.turler[TurSatis] = true;
       }),
       {L("|||||TL|S 0/444")}},
      {"whole period per warehouse in the lines' currency",
       with([](StokIslemKriter& k) {
         k.ozet = false;
         k.depo = true;
         k.kendiDoviz = true;
         k.kdvli = false;
         k.turler[TurSatis] = true;
       }),
       {L("A|Kırtasiye|Merkez|||TL|S 10/100"), L("A|Kırtasiye|Şube|||TL|S 24/240"), L("C|Tekstil|Merkez|||USD|S 3/1")}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    fill(c.k);
    EXPECT_EQ(rows(), c.rows);
    // A row without an item keeps no item's columns.
    if (c.k.stok != StokGruplama::Kodlu)
      EXPECT_EQ(work(L("COUNT(*)"), L("Stok_Adi IS NOT NULL OR Birim IS NOT NULL OR Satis_Fiyat IS NOT NULL OR "
                                      "Kalan_Miktar IS NOT NULL"))
                    .toInt(),
                0);
  }
  // The last run kept the warehouse row of the item in its warehouse only.
  EXPECT_EQ(work(L("Depo_Kalan_Miktar + Depo_Kritik_Miktar * 10 + Depo_Giren_Miktar * 100 + Depo_Cikan_Miktar * 10000"),
                 L("Depo='Şube'"))
                .toDouble(),
            243026);
  EXPECT_TRUE(work(L("Depo_Kalan_Miktar"), L("Depo='Merkez' AND Stok_Kodu='A'")).isNull());
}

// A unit without a conversion row adds no quantity (its amount still
// counts) and is named once per code and unit, without a message box; a
// unit typed in another letter case is the card's; a code in another case
// is the card's row.
TEST_P(StokIslemOzet, UnitsWithoutConversionAreNamedOnce) {
  line(doc(L("Toptan Satış"), QDate(2007, 3, 5)), L("A"), 4, L("Paket"), 40);
  line(doc(L("Toptan Satış"), QDate(2007, 4, 5)), L("A"), 1, L("Paket"), 10);
  line(doc(L("Toptan Satış"), QDate(2007, 4, 6)), L("A"), 1, L("koli"), 120);
  line(doc(L("Toptan Satış"), QDate(2007, 4, 7)), L("B"), 2, L("Kasa"), 20);
  // A line that spells the code in lower case meets the card's row.
  line(doc(L("Toptan Satış"), QDate(2007, 4, 8)), L("b"), 1, L("Adet"), 10);
  dialogs::Script script;  // no box may open
  QStringList uyarilar;
  fill(ozetKriteri({TurSatis}), &uyarilar);
  EXPECT_EQ(rows(), (QStringList{L("A|Kırtasiye||2007.3||TL|S 0/48"), L("A|Kırtasiye||2007.4||TL|S 12/156"),
                                 L("B|Kırtasiye||2007.4||TL|S 1/36")}));
  EXPECT_EQ(uyarilar, (QStringList{L("A/Paket"), L("B/Kasa")}));
}

// The critical stock by warehouse keeps the items at or below their level
// in some warehouse of the range, and the lines of that range; the whole
// critical stock compares the card's totals.
TEST_P(StokIslemOzet, CriticalStock) {
  const qint64 no = doc(L("Toptan Satış"), QDate(2007, 3, 5));
  line(no, L("A"), 1, L("Adet"), 10, L("Merkez"));
  line(no, L("A"), 2, L("Adet"), 20, L("Şube"));
  line(no, L("B"), 3, L("Adet"), 30, L("Merkez"));
  line(no, L("B"), 4, L("Adet"), 40, L("Şube"));
  for (const auto& [kod, depo, kalan] : {std::tuple{"A", "Merkez", 1.0}, {"B", "Merkez", 9.0}, {"B", "Şube", 0.0}})
    db->exec(L("INSERT INTO Depo_Stoklari (Urun_Kodu, Depo_Kodu, Kalan, Kritik_Stok) VALUES (:k, :d, :kalan, 2)"),
             {{L("k"), L(kod)}, {L("d"), L(depo)}, {L("kalan"), kalan}});
  db->exec(L("UPDATE Stok SET Kalan_Mal=1 WHERE Mal_Kodu='B'"));
  StokIslemKriter k = ozetKriteri({TurSatis});
  k.ozet = false;
  k.depo = true;
  k.kritik = 2;
  k.depo1 = k.depo2 = L("Merkez");
  fill(k);
  EXPECT_EQ(rows(), QStringList{L("A|Kırtasiye|Merkez|||TL|S 1/12")});
  k.depo1 = k.depo2 = L("Şube");
  fill(k);
  EXPECT_EQ(rows(), QStringList{L("B|Kırtasiye|Şube|||TL|S 4/48")});
  k.depo1 = k.depo2 = QString();
  k.kritik = 1;  // Kalan_Mal <= Kritik: only B (1 <= 5)
  fill(k);
  EXPECT_EQ(rows(), (QStringList{L("B|Kırtasiye|Merkez|||TL|S 3/36"), L("B|Kırtasiye|Şube|||TL|S 4/48")}));
}

// An account code with a quote is data: the range finds it, its name comes
// from the account table; an item name with quotes, a backslash and braces
// is written as it is; the total row comes last by item code; the date
// range takes both days whole.
TEST_P(StokIslemOzet, AccountWithQuoteAndTotalRow) {
  db->exec(L("INSERT INTO Cari_Kod (Cari_Kod, Ad, Soyad) VALUES (:k, 'Ayşe', :s)"),
           {{L("k"), L("O'NEIL")}, {L("s"), L("O'Neil")}});
  db->exec(L("INSERT INTO Cari_Kod (Cari_Kod, Ad, Soyad) VALUES ('C1', 'Can', 'Er')"));
  line(doc(L("Faturalı Perakende Satış"), QDate(2007, 3, 31), L("O'NEIL")), L("B"), 2, L("Adet"), 20);
  line(doc(L("Faturalı Alış"), QDate(2007, 3, 1), L("O'NEIL")), L("A"), 1, L("Koli"), 100);
  line(doc(L("Faturalı Perakende Satış"), QDate(2007, 3, 5), L("C1")), L("B"), 7, L("Adet"), 70);
  line(doc(L("Faturalı Perakende Satış"), QDate(2007, 4, 1), L("O'NEIL")), L("B"), 9, L("Adet"), 90);
  // Quotes and a backslash in a name are text too, as written.
  const QString ad = L("Defter \"Kareli\" A\\4, {çift}");
  db->exec(L("UPDATE Stok SET Mal_Adi=:a WHERE Mal_Kodu='B'"), {{L("a"), ad}});
  StokIslemKriter k = ozetKriteri({TurSatis, TurAlis});
  k.cariKod = true;
  k.cari1 = k.cari2 = L("O'NEIL");
  k.tarih = true;
  k.ilk = QDate(2007, 3, 1);
  k.son = QDate(2007, 3, 31);  // the line at 14:30 of the last day is in
  k.toplamSatiri = true;
  StokIslemToplamlari toplam;
  EXPECT_EQ(fill(k, nullptr, &toplam), 3);
  EXPECT_EQ(rows(), (QStringList{L("A|Kırtasiye||2007.3|O'NEIL|TL|A 12/120"), L("B|Kırtasiye||2007.3|O'NEIL|TL|S 2/24"),
                                 L("ZZZ---TOPLAM:||||||S 2/24|A 12/120")}));
  EXPECT_EQ(work(L("Cari_Ad || ' ' || Cari_Soyad"), L("Stok_Kodu='B'")).toString(), L("Ayşe O'Neil"));
  EXPECT_DOUBLE_EQ(toplam.alisTutar, 120);
  EXPECT_EQ(work(L("Stok_Adi"), L("Stok_Kodu='B'")).toString(), ad);
}

// Two workstations on one report database keep their own rows; a run that
// fails while writing, or is refused, leaves the rows of the run before.
TEST_P(StokIslemOzet, SessionsAndFailedRuns) {
  line(doc(L("Toptan Satış"), QDate(2007, 3, 5)), L("A"), 1, L("Adet"), 10);
  line(doc(L("Alış"), QDate(2007, 3, 6)), L("B"), 2, L("Adet"), 20);
  Connection other(DataModule1->ADOZNTRapor.connectionString());
  other.open();
  EXPECT_EQ(Stok_Islem_Ozet_Doldur(DataModule1->ADOZNT, other, ozetKriteri({TurAlis}), L("TL")), 1);
  fill(ozetKriteri({TurSatis}));
  const QStringList mine{L("A|Kırtasiye||2007.3||TL|S 1/12")};
  EXPECT_EQ(rows(), mine);
  EXPECT_EQ(rows(other), QStringList{L("B|Kırtasiye||2007.3||TL|A 2/24")});

  // This workstation's twin refuses a purchase row: the run fails halfway
  // through its rows.
  Connection& rapor = DataModule1->ADOZNTRapor;
  if (GetParam() == Engine::SQLite)
    rapor.exec(L("CREATE TEMP TRIGGER Ozet_Yazilamaz BEFORE INSERT ON Stok_Islem_Ozet WHEN NEW.Alis_Mik IS NOT NULL "
                 "BEGIN SELECT RAISE(ABORT, 'yazılamaz'); END"));
  else
    rapor.exec(L("ALTER TABLE pg_temp.Stok_Islem_Ozet ADD CONSTRAINT Ozet_Yazilamaz CHECK (Alis_Mik IS NULL)"));
  EXPECT_THROW(fill(ozetKriteri({TurSatis, TurAlis})), DatabaseError);
  EXPECT_EQ(rows(), mine);
  StokIslemKriter k;
  k.cikanIsleci = L("LIKE");
  EXPECT_TRUE(refusal([&] { fill(k); }));
  EXPECT_EQ(rows(), mine);
  EXPECT_EQ(rows(other).size(), 1);
}

// The display statement: the grouping order first, the sort entries after
// it (descending with " Desc", a net field by its difference), a row limit;
// an entry that names no field is left out and named, never run.
TEST_P(StokIslemOzet, DisplaySortAndLimit) {
  const qint64 no = doc(L("Toptan Satış"), QDate(2007, 3, 5));
  for (const char* kod : {"A", "B", "C"}) line(no, L(kod), 1, L("Adet"), 10);
  for (int i = 0; i < 5; ++i) {
    const QString kod = L("D%1").arg(i);
    item(kod, kod, L("Diğer"), {});
    line(no, kod, 10 - i, L("Adet"), 10);
  }
  line(doc(L("Toptan Satış İade"), QDate(2007, 3, 6)), L("D0"), 9, L("Adet"), 10);
  fill(ozetKriteri({TurSatis, TurSIade}));

  const auto codes = [](const QString& sql) {
    Dataset d(&DataModule1->ADOZNTRapor, sql);
    Stok_Islem_Ozet_Alanlari_Kur(d);
    d.open();
    QStringList out;
    for (d.first(); !d.eof(); d.next()) out << d.field(L("Stok_Kodu")).asString();
    return out;
  };
  QStringList dropped;
  const QString sql = Stok_Islem_Ozet_Gorunum({L("Stok_Kodu")}, true, {L("Mal_Kodu; DROP TABLE Stok_Islem_Ozet"), L("Depo Desc")}, 5,
                                              &dropped);
  EXPECT_FALSE(sql.contains(L("DROP"))) << sql.toStdString();
  EXPECT_EQ(dropped, QStringList{L("Mal_Kodu; DROP TABLE Stok_Islem_Ozet")});
  EXPECT_EQ(codes(sql), (QStringList{L("A"), L("B"), L("C"), L("D0"), L("D1")}));
  // Without the grouping order: the net quantity descending, then the code.
  dropped.clear();
  EXPECT_EQ(codes(Stok_Islem_Ozet_Gorunum({L("Stok_Kodu")}, false, {L("net_satis_mik desc"), L("Stok_Kodu")}, 0, &dropped)),
            (QStringList{L("D1"), L("D2"), L("D3"), L("D4"), L("A"), L("B"), L("C"), L("D0")}));
  EXPECT_TRUE(dropped.isEmpty());
  EXPECT_EQ(Stok_Islem_Ozet_Gorunum({}, true, {}, 0), L("Select * From Stok_Islem_Ozet"));
}

// The field list is the work table's columns as the report database has
// them, and the eight net fields.
TEST_P(StokIslemOzet, FieldsAreTheWorkTablesColumns) {
  QStringList table;
  for (const ColumnInfo& c : DataModule1->ADOZNTRapor.columns(L("Stok_Islem_Ozet"))) table << c.name.toLower();
  QStringList fields, net;
  for (const QString& f : Stok_Islem_Ozet_Alanlari()) (f.startsWith(L("Net_")) ? net : fields) << f.toLower();
  table.sort();
  fields.sort();
  EXPECT_EQ(fields, table);
  EXPECT_EQ(net.size(), 8);
}

// Ay_Yil sorts by its date, not its text ("2025.12" after "2025.2"), and
// rows equal in every key run in date order, on both engines.
TEST_P(StokIslemOzet, MonthsSortByTheirDate) {
  const struct {
    const char* kod;
    QDate day;
  } moves[] = {{"A", {2027, 1, 10}}, {"B", {2026, 1, 4}},  {"A", {2025, 2, 3}}, {"A", {2025, 12, 8}},
               {"A", {2026, 1, 20}}, {"B", {2025, 12, 9}}, {"A", {2025, 1, 15}}};
  for (const auto& m : moves) line(doc(L("Toptan Satış"), m.day), L(m.kod), 1, L("Adet"), 10);
  fill(ozetKriteri({TurSatis}));
  const auto shown = [](const QString& sql) {
    Dataset d(&DataModule1->ADOZNTRapor, sql);
    d.open();
    QStringList out;
    for (d.first(); !d.eof(); d.next())
      out << d.field(L("Stok_Kodu")).asString() + L(" ") + d.field(L("Ay_Yil")).asString();
    return out;
  };
  const struct {
    QStringList grup;
    bool grupOnce;
    QStringList siralama;
    QStringList rows;
  } cases[] = {
      // By item, each item's months in date order.
      {{L("Stok_Kodu")},
       true,
       {},
       {L("A 2025.1"), L("A 2025.2"), L("A 2025.12"), L("A 2026.1"), L("A 2027.1"), L("B 2025.12"), L("B 2026.1")}},
      // By month, then item.
      {{L("Stok_Kodu")},
       false,
       {L("Ay_Yil"), L("Stok_Kodu")},
       {L("A 2025.1"), L("A 2025.2"), L("A 2025.12"), L("B 2025.12"), L("A 2026.1"), L("B 2026.1"), L("A 2027.1")}},
      // The latest month first.
      {{},
       true,
       {L("ay_yil Desc"), L("Stok_Kodu Desc")},
       {L("A 2027.1"), L("B 2026.1"), L("A 2026.1"), L("B 2025.12"), L("A 2025.12"), L("A 2025.2"), L("A 2025.1")}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.siralama.join(L(",")).toStdString());
    QStringList dropped;
    EXPECT_EQ(shown(Stok_Islem_Ozet_Gorunum(c.grup, c.grupOnce, c.siralama, 0, &dropped)), c.rows);
    EXPECT_TRUE(dropped.isEmpty());
  }
}
