// What the document windows share, driven on an open document without a
// window, on a whole company of each engine: the step from document to
// document in a window's order (the orders' text numbers, the proformas'
// whole numbers, ties, ends, the account and the user) and the barcode
// box's text rule.
#include <gtest/gtest.h>

#include <memory>

#include "LinePickFixture.h"
#include "data/Balmo_Language.h"
#include "data/Belge_Penceresi.h"
#include "data/DataModule1.h"
#include "data/DataModule2.h"
#include "data/Ticari_Belge.h"

namespace {

class BelgePenceresi : public LinePickTest {
 protected:
  void SetUp() override {
    LinePickTest::SetUp();
    if (HasFatalFailure()) return;
    savedSee_ = Aktif_Islemleri_Gor;
    savedCode_ = Aktif_Personel_Kodu;
    Aktif_Islemleri_Gor = L("True");
  }
  void TearDown() override {
    belge.reset();
    Aktif_Islemleri_Gor = savedSee_;
    Aktif_Personel_Kodu = savedCode_;
    LinePickTest::TearDown();
  }

  // A saved document of a kind written directly: its date and number in the
  // columns the order names (a null date: none), its account and user.
  struct Evrak {
    QString tur;
    QVariant tarih;
    QVariant no;
    const char* cari = "C1";
    const char* personel = "P1";
  };
  qint64 evrak(const Gezinti_Sirasi& sira, const Evrak& e) {
    db->exec(L("INSERT INTO Satis_Islem (Islem_Turu, Musteri_No, Ad, Cari_Kod, Tarih, %1, %2, Personel_No, "
               "Kalan_Banka, Kdv_Ayri) VALUES (:t, 'M1', 'Ali', :c, :d, :tarih, :no, :p, 'False', 'B')")
                 .arg(sira.tarihAlani, sira.noAlani),
             {{L("t"), e.tur},
              {L("c"), L(e.cari)},
              {L("d"), QDateTime(QDate::currentDate(), QTime())},
              {L("tarih"), e.tarih.isNull() ? QVariant(QVariant::DateTime) : e.tarih},
              {L("no"), e.no},
              {L("p"), L(e.personel)}});
    return db->scalar(L("SELECT MAX(Kayit_No) FROM Satis_Islem")).toLongLong();
  }
  static QDateTime gunOnce(int n, QTime saat = QTime(0, 0)) {
    return QDateTime(QDate::currentDate().addDays(-n), saat);
  }

  // The document a step reaches from the header kayit (0: none shown).
  qint64 adim(qint64 kayit, Gezinti yon, const QString& tur, const Gezinti_Sirasi& sira, bool cariyle = false) {
    belge = std::make_unique<Ticari_Belge>(DataModule1->ADOZNT);
    belge->Kayit_Ac(kayit);
    return Gezinti_Hedefi(*belge, tur, sira, yon, cariyle);
  }
  // The documents met stepping on from the first (forward) or back from the
  // last, each step from the one reached; the step past the end gives 0.
  QList<qint64> yuru(const QString& tur, const Gezinti_Sirasi& sira, bool ileri, bool cariyle = false,
                     qint64 baslangic = 0) {
    QList<qint64> out;
    qint64 k = adim(baslangic, ileri ? Gezinti::Ilk : Gezinti::Son, tur, sira, cariyle);
    while (k > 0 && out.size() < 20) {
      out << k;
      k = adim(k, ileri ? Gezinti::Sonraki : Gezinti::Onceki, tur, sira, cariyle);
    }
    return out;
  }
  static QList<qint64> ters(QList<qint64> l) {
    std::reverse(l.begin(), l.end());
    return l;
  }

  const Gezinti_Sirasi siparis{L("Sip_Tar"), L("Sip_No"), false};
  const Gezinti_Sirasi proforma{L("Prof_Tar"), L("Prof_No"), true};
  std::unique_ptr<Ticari_Belge> belge;

 private:
  QString savedSee_, savedCode_;
};
BALMO_ON_BOTH_ENGINES(BelgePenceresi);

}  // namespace

// Orders step by date (an undated one as today's), number as text (1, 10,
// 2) and record number (two of one date and number in turn); other kinds
// are left out; past either end there is none, and without a shown order a
// step on starts from either end.
TEST_P(BelgePenceresi, OrdersStepByDateNumberAsTextAndRecord) {
  const QString tur = Islem_Toptan_Gelen_Siparis;
  const qint64 once = evrak(siparis, {tur, gunOnce(5), L("99")});
  const qint64 iki = evrak(siparis, {tur, gunOnce(1), L("2")});
  const qint64 bugunsuz = evrak(siparis, {tur, QVariant(), L("3")});
  const qint64 bir = evrak(siparis, {tur, gunOnce(1), L("1")});
  const qint64 on = evrak(siparis, {tur, gunOnce(1), L("10")});
  const qint64 bugun = evrak(siparis, {tur, gunOnce(0), L("4")});
  const qint64 onIkinci = evrak(siparis, {tur, gunOnce(1), L("10")});
  evrak(siparis, {Islem_Verilen_Siparis, gunOnce(1), L("5")});

  const QList<qint64> sira{once, bir, on, onIkinci, iki, bugunsuz, bugun};
  EXPECT_EQ(yuru(tur, siparis, true), sira);
  EXPECT_EQ(yuru(tur, siparis, false), ters(sira));
  // The ends: nothing beyond them; the ends' buttons reach them from anywhere.
  EXPECT_EQ(adim(once, Gezinti::Onceki, tur, siparis), 0);
  EXPECT_EQ(adim(bugun, Gezinti::Sonraki, tur, siparis), 0);
  EXPECT_EQ(adim(iki, Gezinti::Ilk, tur, siparis), once);
  EXPECT_EQ(adim(iki, Gezinti::Son, tur, siparis), bugun);
  // Nothing shown: on from the first, back from the last.
  EXPECT_EQ(adim(0, Gezinti::Sonraki, tur, siparis), once);
  EXPECT_EQ(adim(0, Gezinti::Onceki, tur, siparis), bugun);
  // A kind without documents.
  EXPECT_EQ(adim(0, Gezinti::Ilk, Islem_Perakende_Gelen_Siparis, siparis), 0);
}

// Proformas compare their numbers as whole numbers (2, 9, 10), after their
// date and time.
TEST_P(BelgePenceresi, ProformasStepByWholeNumbers) {
  const QString tur = Islem_Toptan_Gelen_Proforma_Fatura;
  const qint64 on = evrak(proforma, {tur, gunOnce(2, QTime(10, 0)), 10.0});
  const qint64 iki = evrak(proforma, {tur, gunOnce(2, QTime(10, 0)), 2.0});
  const qint64 sabah = evrak(proforma, {tur, gunOnce(2, QTime(9, 0)), 50.0});
  const qint64 dokuz = evrak(proforma, {tur, gunOnce(2, QTime(10, 0)), 9.0});
  const qint64 sonraki = evrak(proforma, {tur, gunOnce(1), 1.0});
  const qint64 numarasiz = evrak(proforma, {tur, gunOnce(1), QVariant(QVariant::Double)});
  // An empty number counts as 0, before the 1 of its day.
  const QList<qint64> sira{sabah, iki, dokuz, on, numarasiz, sonraki};
  EXPECT_EQ(yuru(tur, proforma, true), sira);
  EXPECT_EQ(yuru(tur, proforma, false), ters(sira));
}

// With the account, only the shown header's account is walked; a user who
// may not see every record walks his own documents only.
TEST_P(BelgePenceresi, TheAccountAndTheUserKeepToTheirDocuments) {
  const QString tur = Islem_Toptan_Gelen_Siparis;
  const qint64 a = evrak(siparis, {tur, gunOnce(4), L("1"), "C1", "P1"});
  const qint64 b = evrak(siparis, {tur, gunOnce(3), L("2"), "C2", "P2"});
  const qint64 c = evrak(siparis, {tur, gunOnce(2), L("3"), "C1", "P2"});
  const qint64 d = evrak(siparis, {tur, gunOnce(1), L("4"), "C2", "P1"});
  const qint64 e = evrak(siparis, {tur, gunOnce(0), L("5"), "C1", "P1"});

  EXPECT_EQ(yuru(tur, siparis, true, true, c), (QList<qint64>{a, c, e}));
  EXPECT_EQ(yuru(tur, siparis, false, true, b), (QList<qint64>{d, b}));
  EXPECT_EQ(adim(d, Gezinti::Onceki, tur, siparis, true), b);
  EXPECT_EQ(adim(b, Gezinti::Onceki, tur, siparis, true), 0);
  // Unchecked, the account is no limit.
  EXPECT_EQ(adim(b, Gezinti::Sonraki, tur, siparis, false), c);

  Aktif_Islemleri_Gor = L("False");
  Aktif_Personel_Kodu = L("P1");
  EXPECT_EQ(yuru(tur, siparis, true), (QList<qint64>{a, d, e}));
  EXPECT_EQ(yuru(tur, siparis, false), (QList<qint64>{e, d, a}));
  // Both at once: P1's documents of C1.
  EXPECT_EQ(yuru(tur, siparis, true, true, a), (QList<qint64>{a, e}));
}

// The order's columns go into the statement's text: anything but a plain
// column name is refused before the database sees it.
TEST_P(BelgePenceresi, OnlyPlainColumnNamesAreTaken) {
  const qint64 a = evrak(siparis, {Islem_Toptan_Gelen_Siparis, gunOnce(1), L("1")});
  for (const Gezinti_Sirasi& bozuk :
       {Gezinti_Sirasi{L("Sip_Tar) or (1=1"), L("Sip_No"), false}, Gezinti_Sirasi{L("Sip_Tar"), L("Sip_No;"), false},
        Gezinti_Sirasi{QString(), L("Sip_No"), false}})
    EXPECT_THROW(adim(a, Gezinti::Sonraki, Islem_Toptan_Gelen_Siparis, bozuk), DatabaseError)
        << bozuk.tarihAlani.toStdString() << " " << bozuk.noAlani.toStdString();
}

// The barcode box's texts on a note in barcode mode: a barcode adds its
// item's line and one more of it the second time; "*n", "Fn" (a decimal
// comma too) and "-n" set the current line's quantity, price and discount;
// a barcode no card has gives its new line up; a text that is no number
// gives the line's edit up; an empty text gives a pending line up. Outside
// barcode mode only "-n" works.
TEST_P(BelgePenceresi, TheBarcodeBoxTextsEnterAndChangeLines) {
  card(L("K1"));
  card(L("K2"));
  db->exec(L("INSERT INTO Birim (Mal_Kodu, Birim, Miktar) VALUES ('K1', 'Adet', 1), ('K2', 'Adet', 1)"));
  db->exec(L("INSERT INTO Barkod_Stok (Barkod, Stok_Kodu) VALUES ('869001', 'K1'), ('869002', 'K2')"));
  db->exec(L("DELETE FROM Hizli_Satis"));
  db->exec(L("INSERT INTO Hizli_Satis (T_S) VALUES ('True')"));
  db->exec(L("INSERT INTO Satis_Islem (Islem_Turu, Musteri_No, Ad, Tarih, Kalan_Banka, Kdv_Ayri, Cari_Kod) "
             "VALUES ('Toptan Satış', 'M0', 'Eski', :d, 'False', 'B', 'M0')"),
           {{L("d"), QDate(2026, 12, 1)}});
  const qint64 h = db->scalar(L("SELECT MAX(Kayit_No) FROM Satis_Islem")).toLongLong();
  db->exec(L("INSERT INTO Islem_Kur (Islem_No, Kisaltma, Kur) VALUES (:h, 'TL', 1)"), {{L("h"), h}});
  belge = std::make_unique<Ticari_Belge>(DataModule1->ADOZNT);
  belge->Kayit_Ac(h);
  Dataset& s = belge->TableSatis_Alt_Irs;
  // A box a save or a barcode no card has might show is answered.
  dialogs::Script quiet;
  const auto stored = [this](const char* kod, const char* alan) {
    return db->scalar(L("SELECT %1 FROM Satis_Alt WHERE Mal_Kodu = :k").arg(L(alan)), {{L("k"), L(kod)}}).toDouble();
  };

  const struct {
    const char* text;
    int lines;
    const char* kod;                // the line looked at
    double miktar, fiyat, indirim;  // stored; -1: not looked at
  } steps[] = {
      {"869001", 1, "K1", 1, -1, -1}, {" 869001 ", 1, "K1", 2, -1, -1}, {"869002", 2, "K2", 1, -1, -1},
      {"*3", 2, "K2", 3, -1, -1},     {"F12,5", 2, "K2", 3, 12.5, -1},  {"f7.25", 2, "K2", 3, 7.25, -1},
      {"-10", 2, "K2", 3, 7.25, 10},  {"869001", 2, "K1", 3, -1, -1},   {"*x", 2, "K1", 3, -1, -1},
      {"F", 2, "K1", 3, -1, -1},      {"999", 2, "K1", 3, -1, -1},      {"", 2, "K1", 3, -1, -1},
  };
  for (const auto& st : steps) {
    SCOPED_TRACE(st.text);
    Barkod_Kutusu_Isle(*belge, L(st.text));
    EXPECT_FALSE(s.editing());
    EXPECT_EQ(db->scalar(L("SELECT COUNT(*) FROM Satis_Alt WHERE Islem_No = :h"), {{L("h"), h}}).toInt(), st.lines);
    EXPECT_EQ(s.recordCount(), st.lines);
    EXPECT_DOUBLE_EQ(stored(st.kod, "Miktar"), st.miktar);
    if (st.fiyat >= 0) EXPECT_DOUBLE_EQ(stored(st.kod, "Fiyat"), st.fiyat);
    if (st.indirim >= 0) EXPECT_DOUBLE_EQ(stored(st.kod, "Indirim"), st.indirim);
  }
  EXPECT_EQ(db->scalar(L("SELECT COUNT(*) FROM Satis_Alt WHERE Barkod = '999'")).toInt(), 0);

  // A line's typing given up by a text that is no number, and by an empty one.
  for (const char* text : {"*x", ""}) {
    SCOPED_TRACE(text);
    ASSERT_TRUE(s.locate(L("Mal_Kodu"), L("K1")));
    s.edit();
    s.field(L("Miktar")).setValue(8.0);
    Barkod_Kutusu_Isle(*belge, L(text));
    EXPECT_FALSE(s.editing());
    EXPECT_DOUBLE_EQ(numberOf(s, L("Miktar")), 3);
    EXPECT_DOUBLE_EQ(stored("K1", "Miktar"), 3);
  }

  // "-n" saves the header being typed first.
  belge->TableSatis_Isl_Irs.edit();
  belge->TableSatis_Isl_Irs.field(L("Aciklama")).setValue(L("önce başlık"));
  Barkod_Kutusu_Isle(*belge, L("-4"));
  EXPECT_FALSE(belge->TableSatis_Isl_Irs.editing());
  EXPECT_EQ(db->scalar(L("SELECT Aciklama FROM Satis_Islem WHERE Kayit_No = :h"), {{L("h"), h}}).toString(),
            L("önce başlık"));
  EXPECT_DOUBLE_EQ(stored("K1", "Indirim"), 4);

  // Barcode mode off: the discount still, the rest not.
  db->exec(L("UPDATE Hizli_Satis SET T_S = 'False'"));
  for (const char* text : {"-7", "*9", "F1", "869001", "869003"}) Barkod_Kutusu_Isle(*belge, L(text));
  EXPECT_FALSE(s.editing());
  EXPECT_DOUBLE_EQ(stored("K1", "Indirim"), 7);
  EXPECT_DOUBLE_EQ(stored("K1", "Miktar"), 3);
  EXPECT_EQ(db->scalar(L("SELECT COUNT(*) FROM Satis_Alt WHERE Islem_No = :h"), {{L("h"), h}}).toInt(), 2);
}
