// The rest row of an invoice's payment table, the rest shown on the window,
// the cash settlement "Peşin (F9)", the payment-table commands and the
// header's date and cash-desk rules, through the open invoice on both
// engines. Payment rows are saved through the invoice's payment dataset as
// the window saves them, its events running. The company's invariants hold
// after every step.
#include <gtest/gtest.h>

#include <QDate>
#include <QDialog>
#include <functional>
#include <optional>
#include <vector>

#include "data/Balmo_Language.h"
#include "data/DataModule1.h"
#include "data/Globals.h"
#include "fixtures/ModelTables.h"
#include "fixtures/Notices.h"
#include "invoices/InvoiceAccountFixture.h"
#include "invoices/Satis_Islem_Baslik.h"
#include "invoices/Satis_Islem_Kalan.h"
#include "platform/Database.h"
#include "platform/Dialogs.h"

namespace {

const QString kHesapPlani =
    QStringLiteral("Hesap Planı: Hesap Planı Çıkarılmış Bir Kayıtta Değişiklik Yapamazsınız...!");
const QString kIptal = QStringLiteral("İptal Fatura: İptal Edilmiş Faturada Değişiklik Yapamazsınız...!");
const QString kGecen = QStringLiteral("Geçen Vade Tutar: Aktif Kayıt Vade Toplamını Geçirdi Silinecektir...!");

class FaturaKalan : public InvoiceAccountTest {
 protected:
  void SetUp() override {
    CompanyTest::SetUp();
    if (HasFatalFailure()) return;
    documentCompany({{"TL", 1.0}, {"USD", 28.0}},
                    {"Cari", "GCari", "Taksitler", "Fis_Turu", "Kapali_Fatura", "Banka_Hesap_Durum", "Kasa_Turleri",
                     "Fis_Ana", "Fis_Alt", "Fis_Kodl", "SistemMuh", "Depo_Stoklari", "Birim"});
    db->exec(L("INSERT INTO SistemMuh (ilk_Kod, Orta_Kod, Son_Kod, En_Skont) VALUES (3, 2, 0, '0')"));
    for (const char* kod : {"100", "100.01", "100.99"})
      db->exec(L("INSERT INTO Fis_Kodl (Kod, Kod_Adi) VALUES (:k, :k)"), {{L("k"), L(kod)}});
    db->exec(L("INSERT INTO Stok (Mal_Kodu, Mal_Adi, Alis_Fiyat1, Alis_Kur1) VALUES ('K1', 'Kalem', 50, 'TL')"));
    db->exec(L("INSERT INTO Musteri (Musteri_No, Ad) VALUES ('M1', 'Ali')"));
    db->exec(L("INSERT INTO Fis_Turu (Fis_Adi, Fis_Turu, Cari_Entegre) VALUES ('Fatura', 'Fatura', 'True')"));
    savedLock = Aktif_Is_Bitimi_Kilitle;
    Aktif_Is_Bitimi_Kilitle = L("False");
    start();
  }
  void TearDown() override {
    Aktif_Is_Bitimi_Kilitle = savedLock;
    InvoiceAccountTest::TearDown();
  }

  // A wholesale sale of `tutar` with `kdv` % VAT in the total, saved once
  // (its totals made), its payment rows open.
  void satis(double tutar = 1000, double kdv = 0, const SqlParams& more = {}) {
    invoice(Islem_Faturali_Toptan_Satis, tutar, kdv, more);
    save();
    odemeler().open();
  }
  Dataset& odemeler() { return fatura->TableKapali_Fatura; }

  // A payment row of the kind saved as the user saves it; returns its key.
  qint64 odemeEkle(const QString& tur, double tutar, const SqlParams& more = {}) {
    Dataset& k = odemeler();
    k.append();
    k.field(L("Islem_Turu")).setValue(tur);
    k.field(L("Tutar")).setValue(tutar);
    for (const auto& [f, v] : more) k.field(f).setValue(v);
    k.post();
    return odemeKaydi(k);
  }
  static qint64 odemeKaydi(Dataset& k) { return valueOf(k, L("Kayit_No")).toLongLong(); }
  // The row of the key changed as the user changes it.
  void odemeDegistir(qint64 kayit, double tutar) {
    Dataset& k = odemeler();
    ASSERT_TRUE(k.locate(L("Kayit_No"), kayit));
    k.edit();
    k.field(L("Tutar")).setValue(tutar);
    k.post();
  }
  // A row another window wrote by statement; the dataset reads it and
  // stands on it.
  qint64 yazilmisOdeme(const SqlParams& p) {
    const qint64 kayit = insert("Kapali_Fatura", over({{L("Islem_No"), header}, {L("Doviz"), L("TL")}}, p));
    odemeler().requery();
    EXPECT_TRUE(odemeler().locate(L("Kayit_No"), kayit));
    return kayit;
  }

  // The rest rows as "amount due currency", oldest first.
  QStringList kalanSatirlari() {
    QStringList r;
    Dataset d(db.get(), L("SELECT Tutar, Vade, Doviz, Islem_Turu FROM Kapali_Fatura WHERE Islem_No = :h "
                          "AND Islem_Tipi = :y ORDER BY Kayit_No"));
    d.setParam(L("h"), header);
    d.setParam(L("y"), L("*"));
    d.open();
    for (d.first(); !d.eof(); d.next())
      r << L("%1 %2 %3 %4")
               .arg(d.field(L("Tutar")).asFloat(), 0, 'f', 4)
               .arg(d.field(L("Vade")).asDateTime().date().toString(Qt::ISODate), d.field(L("Doviz")).asString(),
                    d.field(L("Islem_Turu")).asString());
    return r;
  }
  int odemeSayisi() {
    return db->scalar(L("SELECT COUNT(*) FROM Kapali_Fatura WHERE Islem_No = :h"), {{L("h"), header}}).toInt();
  }
  QVariant odeme(qint64 kayit, const char* column) {
    return db->scalar(L("SELECT %1 FROM Kapali_Fatura WHERE Kayit_No = :k").arg(L(column)), {{L("k"), kayit}});
  }
  QVariant baslik(const char* column) {
    return db->scalar(L("SELECT %1 FROM Satis_Islem WHERE Kayit_No = :h").arg(L(column)), {{L("h"), header}});
  }
  static QString tl(const char* tarih) { return L("%1 TL Açık Hesap").arg(L(tarih)); }

  void sound(const QString& step) {
    SCOPED_TRACE(step.toStdString());
    expectSound();
    const QStringList faults = fixtures::companyInvariants(*db);
    EXPECT_TRUE(faults.isEmpty()) << faults.join(QLatin1Char('\n')).toStdString();
  }

  QString savedLock;
};
BALMO_ON_BOTH_ENGINES(FaturaKalan);

// The rest row follows the ordinary rows of a sale of 1000 due 1 April:
// what they leave open, 0 when they pay it all, nothing for a rest within
// 0.001; a second run of the routine changes nothing, and the window's rest
// is the open amount less the ordinary rows.
TEST_P(FaturaKalan, TheRestRowHoldsWhatTheOrdinaryRowsLeaveOpen) {
  struct Adim {
    double tutar;
    int satir;  // the ordinary row it changes (by order of addition), -1: a new cash row
  };
  const struct {
    const char* ad;
    std::vector<Adim> adimlar;
    QStringList kalan;
    double gosterilen;
  } cases[] = {
      {"300 of 1000", {{300, -1}}, {L("700.0000 ") + tl("2026-04-01")}, 700},
      {"raised to 1000", {{300, -1}, {1000, 0}}, {L("0.0000 ") + tl("2026-04-01")}, 0},
      {"two rows", {{300, -1}, {250, -1}}, {L("450.0000 ") + tl("2026-04-01")}, 450},
      {"lowered again", {{300, -1}, {1000, 0}, {100, 0}}, {L("900.0000 ") + tl("2026-04-01")}, 900},
      {"over by 0.0005 stays", {{1000.0005, -1}}, {}, -0.0005},
      {"a rest of 0.0008 is not written", {{999.9992, -1}}, {}, 0.0008},
      {"0.0008 more leaves the rest row", {{300, -1}, {0.0008, -1}}, {L("700.0000 ") + tl("2026-04-01")}, 699.9992},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.ad);
    satis();
    std::vector<qint64> satirlar;
    for (const Adim& a : c.adimlar) {
      if (a.satir < 0)
        satirlar.push_back(odemeEkle(Tur_Nakit, a.tutar));
      else
        odemeDegistir(satirlar[size_t(a.satir)], a.tutar);
      sound(L("step"));
    }
    EXPECT_EQ(kalanSatirlari(), c.kalan);
    EXPECT_EQ(odemeSayisi(), int(satirlar.size() + c.kalan.size()));
    EXPECT_NEAR(fatura->Kalan_Tutar, c.gosterilen, 1e-6);
    // The user stays on the row he saved.
    EXPECT_EQ(odemeKaydi(odemeler()), satirlar.back());
    Kalan_Satiri_Guncelle(*fatura);
    EXPECT_EQ(kalanSatirlari(), c.kalan);
    EXPECT_EQ(odemeSayisi(), int(satirlar.size() + c.kalan.size()));
    sound(L("again"));
  }
}

// A row that makes the ordinary rows pay more than the invoice by 0.001 or
// more (one another window wrote) is deleted with the notice, after the
// commit; the rest row then holds the whole invoice again. At 0.0005 over
// the row stays.
TEST_P(FaturaKalan, ARowPayingMoreThanTheInvoiceIsDeleted) {
  const struct {
    double tutar;
    bool kalir;
  } cases[] = {{1000.002, false}, {1000.0005, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.tutar);
    satis();
    NoticeRecorder notices;
    const qint64 kayit = yazilmisOdeme(
        {{L("Islem_Turu"), Tur_Nakit}, {L("Tutar"), c.tutar}, {L("TLTutar"), c.tutar}, {L("Donusen_Tutar"), c.tutar}});
    Kalan_Satiri_Guncelle(*fatura);
    EXPECT_EQ(odeme(kayit, "Tutar").isValid(), c.kalir);
    EXPECT_EQ(notices.notices, c.kalir ? QStringList{} : QStringList{kGecen});
    EXPECT_EQ(kalanSatirlari(), c.kalir ? QStringList{} : QStringList{L("1000.0000 ") + tl("2026-04-01")});
    EXPECT_NEAR(fatura->Kalan_Tutar, c.kalir ? -0.0005 : 1000, 1e-6);
    sound(L("checked"));
  }
}

// The rest row is found by its mark, not by its due date and currency: a
// new due date or currency of the header moves it with the header's save,
// and rows an older due date left behind go, so the rest is held once.
TEST_P(FaturaKalan, ANewDueDateMovesTheRestRow) {
  satis();
  odemeEkle(Tur_Nakit, 300);
  ASSERT_EQ(kalanSatirlari(), QStringList{L("700.0000 ") + tl("2026-04-01")});
  save([](Dataset& b) { b.field(L("Kalan_Vade_Tar")).setValue(QDate(2026, 5, 1)); });
  EXPECT_EQ(kalanSatirlari(), QStringList{L("700.0000 ") + tl("2026-05-01")});
  sound(L("moved"));

  // A second rest row of an earlier due date, as older data may hold.
  insert("Kapali_Fatura", {{L("Islem_No"), header},
                           {L("Islem_Turu"), Tur_Acik_Hesap},
                           {L("Islem_Tipi"), L("*")},
                           {L("Tutar"), 200.0},
                           {L("Doviz"), L("TL")},
                           {L("Vade"), QDate(2026, 3, 1)}});
  odemeler().requery();
  save([](Dataset& b) { b.field(L("Kalan_Vade_Tar")).setValue(QDate(2026, 6, 1)); });
  EXPECT_EQ(kalanSatirlari(), QStringList{L("700.0000 ") + tl("2026-06-01")});
  EXPECT_EQ(odemeSayisi(), 2);
  EXPECT_NEAR(fatura->Kalan_Tutar, 700, 1e-6);
  sound(L("left behind"));

  // A new currency of the open amount: the rest row holds it in USD, the
  // cash row of 300 TL counted at the invoice's rate of 28.
  save([](Dataset& b) { b.field(L("Kalan_Kur")).setValue(L("USD")); });
  EXPECT_EQ(kalanSatirlari(), QStringList{L("25.0000 2026-06-01 USD Açık Hesap")});
  EXPECT_NEAR(fatura->Kalan_Tutar, 25, 1e-6);
  sound(L("new currency"));
}

// "Peşin (F9)" on an invoice with payment rows: the current row takes what
// the rest row holds; a cash row as its amount, a card row as the amount
// charged gross of the customer's commission. The rest row ends at 0.
TEST_P(FaturaKalan, CashSettlementPaysTheRestIntoTheCurrentRow) {
  const struct {
    const char* ad;
    double fatura;
    QString tur;
    SqlParams satir;
    const char* alan;
    double beklenen;
  } cases[] = {
      {"cash 300 of 1000", 1000, Tur_Nakit, {{L("Tutar"), 300.0}}, "Tutar", 1000},
      {"open account 0 of 1000", 1000, Tur_Acik_Hesap, {{L("Tutar"), 0.0}}, "Tutar", 1000},
      {"card with 2 % on 98", 98, Tur_Visa, {{L("Cekilen_Tutar"), 0.0}, {L("Must_Kom"), 2.0}}, "Cekilen_Tutar", 100},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.ad);
    satis(c.fatura);
    const qint64 kayit = odemeEkle(c.tur, numberOf(odemeler(), L("Tutar")), c.satir);
    ASSERT_EQ(kalanSatirlari().size(), 1);
    NoticeRecorder notices;
    dialogs::Script script;
    HepsiPein1Click(*fatura);
    EXPECT_TRUE(script.shown().isEmpty());
    EXPECT_TRUE(notices.notices.isEmpty()) << notices.notices.join(L("; ")).toStdString();
    EXPECT_NEAR(odeme(kayit, c.alan).toDouble(), c.beklenen, 1e-9);
    EXPECT_NEAR(odeme(kayit, "TLTutar").toDouble(), c.fatura, 1e-9);
    EXPECT_EQ(kalanSatirlari(), QStringList{L("0.0000 ") + tl("2026-04-01")});
    EXPECT_NEAR(fatura->Kalan_Tutar, 0, 1e-9);
    sound(L("settled"));
  }
}

// "Peşin (F9)" on an invoice without payment rows: every line "Net Peşin"
// and the whole total the down payment, in cash, or for a card down payment
// gross of the customer's commission; the down payment's account row
// follows and nothing stays open.
TEST_P(FaturaKalan, CashSettlementWithoutRowsMakesItAllADownPayment) {
  const struct {
    const char* ad;
    double kdv;
    SqlParams baslik;
    const char* cesit;
    double pesinat;
  } cases[] = {
      {"cash", 18, {{L("Pesin_Ode_Cesit"), QVariant()}}, "Nakit", 1180},
      {"card 3 %", 0, {{L("Pesin_Ode_Cesit"), L("Visa")}, {L("Mus_Visa_Oran"), 3.0}}, "Visa", 1030.93},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.ad);
    satis(1000, c.kdv, c.baslik);
    addLine(Islem_Faturali_Toptan_Satis, 0, 0);  // a second line, which is marked too
    HepsiPein1Click(*fatura);
    EXPECT_EQ(baslik("Pesin_Ode_Cesit").toString(), L(c.cesit));
    EXPECT_NEAR(baslik("Pesinat").toDouble(), c.pesinat, 0.005);
    EXPECT_NEAR(baslik("Kalan_Miktar").toDouble(), 0, 1e-6);
    EXPECT_EQ(db->scalar(L("SELECT COUNT(*) FROM Satis_Alt WHERE Islem_No = :h AND Pesin = :p"),
                         {{L("h"), header}, {L("p"), Metin_Net_Pesin}})
                  .toInt(),
              2);
    EXPECT_EQ(textOf(lines(), L("Pesin")), Metin_Net_Pesin);
    EXPECT_EQ(cariRows(key("KB")), 1);
    EXPECT_EQ(odemeSayisi(), 0);
    sound(L("settled"));
  }
}

// What "Peşin (F9)" and "Ödeme Tablo (F3)" refuse, and in which words:
// nothing changes.
TEST_P(FaturaKalan, TheSettlementsRefusals) {
  // The header changed by statement, as read again.
  const auto baslikta = [this](const char* set) {
    db->exec(L("UPDATE Satis_Islem SET ") + L(set) + L(" WHERE Kayit_No = :h"), {{L("h"), header}});
    h().requery();
  };
  const struct {
    const char* ad;
    std::function<void()> hazirla;
    std::function<void(Fatura_Belgesi&)> komut;
    QStringList notices;
  } cases[] = {
      {"cancelled without rows", [&] { belge->Iptal_Et(); }, HepsiPein1Click, {kIptal}},
      {"cancelled with rows",
       [&] {
         belge->Iptal_Et();
         yazilmisOdeme({{L("Islem_Turu"), Tur_Nakit}, {L("Tutar"), 300.0}, {L("TLTutar"), 300.0}});
       },
       HepsiPein1Click,
       {kHesapPlani}},
      {"rows paying it all, no rest row",
       [&] {
         yazilmisOdeme({{L("Islem_Turu"), Tur_Nakit}, {L("Tutar"), 1000.0}, {L("TLTutar"), 1000.0}});
       },
       HepsiPein1Click,
       {kHesapPlani}},
      {"a cheque row",
       [&] {
         yazilmisOdeme({{L("Islem_Turu"), Tur_Acik_Hesap},
                        {L("Islem_Tipi"), L("*")},
                        {L("Tutar"), 900.0},
                        {L("TLTutar"), 900.0}});
         yazilmisOdeme({{L("Islem_Turu"), Islem_Cek_Alinmasi},
                        {L("Tutar"), 100.0},
                        {L("TLTutar"), 100.0},
                        {L("PortFoy"), L("C-1")}});
       },
       HepsiPein1Click,
       {}},
      {"waiting for approval",
       [&] {
         Aktif_Is_Bitimi_Kilitle = L("True");
         baslikta("Kesideci = 'K'");
       },
       HepsiPein1Click,
       {}},
      {"payment table of a cancelled invoice", [&] { belge->Iptal_Et(); }, KapalFatura1Click, {kIptal}},
      {"payment table", [] {}, KapalFatura1Click, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.ad);
    satis();
    Aktif_Is_Bitimi_Kilitle = L("False");
    c.hazirla();
    const QString once =
        L("%1 %2 %3")
            .arg(baslik("Pesinat").toDouble())
            .arg(odemeSayisi())
            .arg(db->scalar(L("SELECT SUM(Tutar) FROM Kapali_Fatura WHERE Islem_No = :h"), {{L("h"), header}})
                     .toDouble());
    NoticeRecorder notices;
    dialogs::Script script;
    c.komut(*fatura);
    EXPECT_EQ(notices.notices, c.notices);
    EXPECT_TRUE(script.shown().isEmpty());
    EXPECT_EQ(L("%1 %2 %3")
                  .arg(baslik("Pesinat").toDouble())
                  .arg(odemeSayisi())
                  .arg(db->scalar(L("SELECT SUM(Tutar) FROM Kapali_Fatura WHERE Islem_No = :h"), {{L("h"), header}})
                           .toDouble()),
              once);
    EXPECT_TRUE(textOf(lines(), L("Pesin")).isEmpty());
    sound(L("refused"));
  }
  Aktif_Is_Bitimi_Kilitle = L("False");
}

// "Ödeme Tablosunu İptal Et": after Yes every payment row goes, the rest row
// is not rebuilt on the way, and a card channel that reflects its commission
// on the invoice takes the header's term interest back to 0; No keeps all,
// and a delete refused half-way keeps every row and the header as they
// were.
TEST_P(FaturaKalan, ClearingThePaymentTable) {
  db->exec(
      L("INSERT INTO Banka_Hesap_Durum (Islem_Adi, Hesap_Kodu, Banka, Doviz, Fatura_Yansit) "
        "VALUES ('Pos', 'H1', 'Banka', 'TL', 'True'), ('Pos2', 'H2', 'Banka', 'TL', 'False')"));
  const struct {
    const char* ad;
    dialogs::Answer cevap;
    const char* kanal;  // the card row's channel
    bool reddet;        // the second delete is refused
    int kalanSatir;
    double vadeFarki;
  } cases[] = {
      {"yes, reflecting channel", dialogs::Answer::Yes, "H1", false, 0, 0},
      {"yes, other channel", dialogs::Answer::Yes, "H2", false, 0, 5},
      {"no", dialogs::Answer::No, "H1", false, 4, 5},
      {"refused half-way", dialogs::Answer::Yes, "H1", true, 4, 5},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.ad);
    satis(1000, 0, {{L("T_Vade_Mik"), 5.0}});
    ASSERT_NEAR(baslik("Kalan_Miktar").toDouble(), 1050, 1e-9);
    odemeEkle(Tur_Nakit, 300);
    odemeEkle(Tur_Acik_Hesap, 200, {{L("Vade"), QDate(2026, 5, 1)}});
    const qint64 kart = yazilmisOdeme({{L("Islem_Turu"), Tur_Visa},
                                       {L("Tutar"), 0.0},
                                       {L("TLTutar"), 0.0},
                                       {L("Donusen_Tutar"), 0.0},
                                       {L("Vade"), QDate(2026, 4, 15)},
                                       {L("Hesap_No_1"), L(c.kanal)}});
    ASSERT_EQ(kalanSatirlari(), QStringList{L("550.0000 ") + tl("2026-04-01")});
    sound(L("rows"));
    std::optional<Dataset::Event> onceki;
    if (c.reddet) {
      onceki = odemeler().beforeDelete;
      odemeler().beforeDelete = [this, kart, prev = *onceki](Dataset& d) {
        if (prev) prev(d);
        if (valueOf(d, L("Kayit_No")).toLongLong() == kart) throw UserError(L("Silinemez"));
      };
    }
    dialogs::Script script;
    script.answer(c.cevap);
    bool silindi = false;
    try {
      silindi = KapalFaturakart1Click(*fatura);
    } catch (const UserError&) {
    }
    EXPECT_EQ(silindi, c.kalanSatir == 0);
    EXPECT_TRUE(script.unused().isEmpty());
    ASSERT_EQ(script.shown().size(), 1);
    EXPECT_EQ(script.shown()[0].text, L("Ödeme Tablosunu Silmek İstediğinize Eminmisiniz...?"));
    EXPECT_EQ(script.shown()[0].caption, L("Ödeme Tablosu İptali"));
    EXPECT_EQ(odemeSayisi(), c.kalanSatir);
    EXPECT_EQ(odemeler().recordCount(), c.kalanSatir);
    EXPECT_EQ(baslik("T_Vade_Mik").toDouble(), c.vadeFarki);
    EXPECT_EQ(fatura->Odeme_Toplu_Islem, L("HAYIR"));
    if (c.kalanSatir == 0) {
      EXPECT_NEAR(fatura->Kalan_Tutar, baslik("Kalan_Miktar").toDouble(), 1e-9);
    }
    if (onceki) odemeler().beforeDelete = *onceki;
    sound(L("cleared"));
  }
}

// A processed mail-order row is a used row: "Ödeme Tablosunu İptal Et" then
// asks nothing and deletes nothing. The guard is the payment events'; until
// they are bound there is no used row to find.
TEST_P(FaturaKalan, ClearingRefusesATableWithAUsedRow) {
  satis();
  odemeEkle(Tur_Nakit, 300);
  yazilmisOdeme({{L("Islem_Turu"), Tur_Mail_Order},
                 {L("Tutar"), 100.0},
                 {L("TLTutar"), 100.0},
                 {L("Donusen_Tutar"), 100.0},
                 {L("PortFoy"), L("MO-1")},
                 {L("Mail_Order"), L("2")}});
  const int once = odemeSayisi();
  dialogs::Script script;
  EXPECT_FALSE(KapalFaturakart1Click(*fatura));
  ASSERT_FALSE(script.shown().isEmpty());
  EXPECT_EQ(script.shown().back().text, L("Faturanın Ödeme Tablosundaki Evraklar İşleme Konmuştur...!"));
  EXPECT_EQ(script.shown().back().caption, L("İşleme Konana Evrak"));
  for (const dialogs::Shown& s : script.shown()) EXPECT_NE(s.kind, dialogs::Kind::Question);
  EXPECT_EQ(odemeSayisi(), once);
  sound(L("refused"));
}

// "Yeni (F8)" settles a quick sale left open on screen in cash before it
// appends the next; a sale of another kind is left as it is.
TEST_P(FaturaKalan, TheNewCommandSettlesAnOpenQuickSale) {
  settings(L("Express_Cari_Kod = 'PESIN'"));
  const struct {
    QString tur;
    double pesinat;
  } cases[] = {{Islem_Express_Kasa, 1180}, {Islem_Faturali_Toptan_Satis, 0}};
  dialogs::Script script;
  script.onDialog([](QDialog&) { return int(QDialog::Rejected); });
  for (const auto& c : cases) {
    SCOPED_TRACE(c.tur.toStdString());
    invoice(c.tur, 1000, 18);
    save();
    ASSERT_NEAR(baslik("Kalan_Miktar").toDouble(), 1180, 1e-9);
    ASSERT_TRUE(BitBtnYeniClick(*fatura, frame.get()));
    EXPECT_NEAR(baslik("Pesinat").toDouble(), c.pesinat, 1e-9);
    EXPECT_NEAR(baslik("Kalan_Miktar").toDouble(), 1180 - c.pesinat, 1e-9);
    EXPECT_NE(belge->kayitNo(), header);
    if (lines().editing()) lines().cancel();
    if (h().editing()) h().cancel();
    sound(L("new"));
  }
}

// The header's rules: a new date is the invoice's, shipping, term and due
// date; a known cash desk brings its account code, an unknown code leaves
// it.
TEST_P(FaturaKalan, TheHeadersDateAndCashDeskRules) {
  db->exec(
      L("INSERT INTO Kasa_Turleri (Kasa_Kodu, Kasa_Adi, Muhasebe_Kodu) VALUES ('KS1', 'Merkez', '100.01'), "
        "('KS2', 'Şube', NULL)"));
  satis(1000, 0, {{L("Kasa_Muh_Kod"), L("100.99")}});
  const struct {
    const char* kasa;
    const char* muhasebe;
  } cases[] = {{"KS1", "100.01"}, {"K9", "100.01"}, {"KS2", ""}, {"", ""}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.kasa);
    save([&c](Dataset& b) { b.field(L("Kasa_Kodu")).setValue(L(c.kasa)); });
    EXPECT_EQ(baslik("Kasa_Muh_Kod").toString(), L(c.muhasebe));
  }
  save([](Dataset& b) { b.field(L("Tarih")).setValue(QDate(2026, 3, 25)); });
  for (const char* f : {"Tarih", "Fatura_Tarih", "Sevk_Tarihi", "Vade_Opsiyonu", "Kalan_Vade_Tar"})
    EXPECT_EQ(baslik(f).toDateTime().date(), QDate(2026, 3, 25)) << f;
  sound(L("dated"));
}

}  // namespace
