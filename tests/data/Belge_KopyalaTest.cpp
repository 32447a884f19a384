// The copy routines of a document: a note's header, line and rate row into
// an invoice (the kind map, the invoice counter of each invoice kind, the
// invoice's marks, the back references of its lines), and an order into a
// note (the target's kind and totals kept, the line moving stock, its
// quantity left to the caller); the invoice's own conversions (a copy, an
// order into an invoice, a note's lines into an invoice, an invoice into its
// note with the note counter); the fallbacks of the VAT mode and the
// warehouse.
#include <gtest/gtest.h>

#include <QDate>
#include <algorithm>

#include "data/Belge_Kopyala.h"
#include "data/DataModule1.h"
#include "data/DataModule2.h"
#include "data/Fields.h"
#include "data/Globals.h"
#include "fixtures/CompanyFixture.h"
#include "platform/Dataset.h"

namespace {

const char* const kSayaclar[] = {"Fatura_Baslangic", "Fatura_Iade_Bas", "P_Fat_Bas",   "P_Fat_Iade_Bas",
                                 "A_Fat_Bas",        "A_I_Fat_Bas",     "Express_Bas", "Express_Iade_Bas"};

class BelgeKopyala : public CompanyTest {
 protected:
  void SetUp() override {
    CompanyTest::SetUp();
    if (HasFatalFailure()) return;
    fixtures::createTables(*db, {"Satis_Islem", "Satis_Alt", "Islem_Kur"});
    // Each counter at its own value, so a wrong one shows.
    int n = 10;
    for (const char* s : kSayaclar) {
      db->exec(L("UPDATE Baslangic SET %1 = :v").arg(L(s)), {{L("v"), n}});
      n += 10;
    }
    createModules();
    savedDepo_ = Varsayilan_Depo_Kodu;
    Varsayilan_Depo_Kodu = L("MERKEZ");
  }
  void TearDown() override {
    Varsayilan_Depo_Kodu = savedDepo_;
    CompanyTest::TearDown();
  }

  // A header written directly; returns its Kayit_No.
  qint64 header(const QString& kind, const SqlParams& more = {}) {
    SqlParams p{{L("Islem_Turu"), kind},
                {L("Musteri_No"), L("M1")},
                {L("Ad"), L("Ali")},
                {L("Tarih"), QDate(2026, 11, 1)},
                {L("Vade_Opsiyonu"), QDate(2026, 11, 31 - 20)},
                {L("Toplam_Fiyat"), 100.0},
                {L("Genel_Toplam"), 118.0},
                {L("Kdv_Ayri"), L("A")},
                {L("Irsaliye_No"), L("7")}};
    return insert("Satis_Islem", merged(p, more));
  }
  qint64 line(qint64 islemNo, const QString& kind, const SqlParams& more = {}) {
    SqlParams p{{L("Islem_No"), islemNo},  {L("Islem_Turu"), kind},        {L("Mal_Kodu"), L("K1")},
                {L("Miktar"), 3.0},        {L("Miktar_Birim"), L("Adet")}, {L("Fiyat"), 10.0},
                {L("G_Tutar"), 30.0},      {L("Depo"), L("D2")},           {L("Seri_No"), L("S-1")},
                {L("Sira_Numarasi"), 5.0}, {L("Stok"), L("EVET")},         {L("Tarih"), QDate(2026, 11, 1)}};
    return insert("Satis_Alt", merged(p, more));
  }
  // The defaults with the given values in their place.
  static SqlParams merged(SqlParams p, const SqlParams& more) {
    for (const auto& m : more) {
      auto it = std::find_if(p.begin(), p.end(), [&m](const auto& d) { return d.first == m.first; });
      if (it != p.end())
        it->second = m.second;
      else
        p << m;
    }
    return p;
  }
  qint64 insert(const char* table, const SqlParams& p) {
    QStringList names, marks;
    for (const auto& [n, v] : p) names << n, marks << L(":") + n;
    db->exec(L("INSERT INTO %1 (%2) VALUES (%3)").arg(L(table), names.join(L(", ")), marks.join(L(", "))), p);
    return db->scalar(L("SELECT MAX(Kayit_No) FROM %1").arg(L(table))).toLongLong();
  }

  // A dataset on one row of the table (an empty one for -1).
  std::unique_ptr<Dataset> row(const char* table, qint64 key) {
    auto d = std::make_unique<Dataset>(&DataModule1->ADOZNT, L("Select * From %1 Where Kayit_No = :k").arg(L(table)));
    d->setParam(L("k"), key);
    d->open();
    return d;
  }
  // Copies a header into a new row (prepared by the caller's setup) and
  // returns the new row's key.
  qint64 copyHeader(qint64 source, Kopya_Modu mode, const std::function<void(Dataset&)>& setup = {},
                    const QString& pencereTuru = {}) {
    auto k = row("Satis_Islem", source);
    auto h = row("Satis_Islem", -1);
    h->append();
    if (setup) setup(*h);
    Baslik_Kopyala(*k, *h, mode, pencereTuru);
    h->post();
    return valueOf(*h, L("Kayit_No")).toLongLong();
  }
  qint64 copyLine(qint64 source, qint64 baslikNo, Kopya_Modu mode, const std::function<void(Dataset&)>& setup = {},
                  const QString& pencereTuru = {}) {
    auto k = row("Satis_Alt", source);
    auto h = row("Satis_Alt", -1);
    h->append();
    if (setup) setup(*h);
    Satir_Kopyala(*k, *h, baslikNo, mode, pencereTuru);
    h->post();
    return valueOf(*h, L("Kayit_No")).toLongLong();
  }
  QVariant value(const char* table, qint64 key, const char* field) {
    return db->scalar(L("SELECT %1 FROM %2 WHERE Kayit_No = :k").arg(L(field), L(table)), {{L("k"), key}});
  }
  QMap<QString, double> counters() {
    QMap<QString, double> m;
    for (const char* s : kSayaclar) m[L(s)] = db->scalar(L("SELECT %1 FROM Baslangic").arg(L(s))).toDouble();
    return m;
  }

  double noteCounter() { return db->scalar(L("SELECT Irsaliye_Baslangic FROM Baslangic")).toDouble(); }
  // A text field of a row, NULL read as empty.
  QString text(const char* table, qint64 key, const char* field) {
    const QVariant v = value(table, key, field);
    return v.isNull() ? QString() : v.toString();
  }

  QDate today = QDate::currentDate();

 private:
  QString savedDepo_;
};
BALMO_ON_BOTH_ENGINES(BelgeKopyala);

// Every note kind: the invoice kind of the header and of the line, and the
// counter that numbers it (advanced by one, the only one that moves); a gift
// note has no invoice kind, keeps the target's and draws no number.
TEST_P(BelgeKopyala, EachNoteKindGivesItsInvoiceKindAndCounter) {
  const struct {
    const char* not_;
    const char* fatura;  // nullptr: the target keeps its kind
    const char* satir;
    const char* sayac;  // nullptr: no number
  } cases[] = {
      {"Toptan Satış", "Faturalı Toptan Satış", "Faturalı Toptan Satış", "Fatura_Baslangic"},
      {"Toptan Satış İade", "Faturalı Toptan Satış İade", "Faturalı Toptan Satış İade", "Fatura_Iade_Bas"},
      {"Perakende Satış", "Faturalı Perakende Satış", "Faturalı Perakende Satış", "P_Fat_Bas"},
      {"Perakende Satış İade", "Faturalı Perakende Satış İade", "Faturalı Perakende Satış İade", "P_Fat_Iade_Bas"},
      {"Alış", "Faturalı Alış", "Faturalı Alış", "A_Fat_Bas"},
      {"Alış İade", "Faturalı Alış İade", "Faturalı Alış İade", "A_I_Fat_Bas"},
      {"Alınan Konsinye", "Faturalı Alış", "Faturalı Alış", "A_Fat_Bas"},
      {"Alınan İade Konsinye", "Faturalı Alış İade", "Faturalı Alış İade", "A_I_Fat_Bas"},
      {"Verilen Konsinye", "Faturalı Toptan Satış", "Faturalı Toptan Satış", "Fatura_Baslangic"},
      {"Verilen İade Konsinye", "Faturalı Toptan Satış İade", "Faturalı Toptan Satış İade", "Fatura_Iade_Bas"},
      {"Alınan Hediye", nullptr, "Faturalı Alınan Hediye", nullptr},
      {"Verilen Hediye", nullptr, "Faturalı Verilen Hediye", nullptr},
  };
  for (const auto& c : cases) {
    const QString kind = L(c.not_);
    const qint64 not_ = header(kind);
    const qint64 notSatir = line(not_, kind);
    const auto before = counters();
    const qint64 f = copyHeader(not_, Kopya_Modu::Irsaliyeden_Fatura,
                                [](Dataset& h) { h.field(L("Islem_Turu")).setValue(L("Eski")); });
    EXPECT_EQ(value("Satis_Islem", f, "Islem_Turu").toString(), c.fatura ? L(c.fatura) : L("Eski")) << c.not_;
    auto after = before;
    if (c.sayac) after[L(c.sayac)] += 1;
    EXPECT_EQ(counters(), after) << c.not_;
    EXPECT_DOUBLE_EQ(value("Satis_Islem", f, "Fatura_No").toDouble(), c.sayac ? before[L(c.sayac)] + 1 : 0) << c.not_;
    EXPECT_EQ(value("Satis_Islem", f, "Fatura_Tarih").toDate(), today) << c.not_;

    const qint64 s = copyLine(notSatir, f, Kopya_Modu::Irsaliyeden_Fatura);
    EXPECT_EQ(value("Satis_Alt", s, "Islem_Turu").toString(), L(c.satir)) << c.not_;
  }
}

// With the one series (Tek_Fatura_Numarasi) a note's invoice draws the
// counter an invoice of its kind typed in its window draws: the company's
// own sale numbers (wholesale, retail, the purchase return) P_Fat_Bas, the
// purchase A_Fat_Bas, each sale return its own. Only that counter moves.
TEST_P(BelgeKopyala, UnderOneSeriesANotesInvoiceDrawsItsSidesCounter) {
  db->exec(L("UPDATE Sistem SET Tek_Fatura_Numarasi = 'True'"));
  DataModule2->TableSistem.requery();
  const struct {
    const char* not_;
    const char* sayac;
  } cases[] = {
      {"Toptan Satış", "P_Fat_Bas"},
      {"Perakende Satış", "P_Fat_Bas"},
      {"Alış İade", "P_Fat_Bas"},
      {"Verilen Konsinye", "P_Fat_Bas"},
      {"Alış", "A_Fat_Bas"},
      {"Toptan Satış İade", "Fatura_Iade_Bas"},
      {"Perakende Satış İade", "P_Fat_Iade_Bas"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.not_);
    const auto before = counters();
    const qint64 f = copyHeader(header(L(c.not_)), Kopya_Modu::Irsaliyeden_Fatura);
    auto after = before;
    after[L(c.sayac)] += 1;
    EXPECT_EQ(counters(), after);
    EXPECT_DOUBLE_EQ(value("Satis_Islem", f, "Fatura_No").toDouble(), after[L(c.sayac)]);
  }
}

// A note into an invoice: the party, totals and terms come along; the
// invoice is marked as such; a number the note has is kept with its date
// (today when it has none) and no counter moves. The line points back at
// the note and its line, keeps serial and position, moves no stock; the
// rate row goes to the new header.
TEST_P(BelgeKopyala, ANoteBecomesAnInvoiceWithItsMarksAndBackReferences) {
  for (const bool tarihli : {true, false}) {
    const qint64 not_ = header(L("Alış"), {{L("Fatura_No"), 555.0},
                                           {L("Fatura_Tarih"), tarihli ? QVariant(QDate(2026, 10, 5)) : QVariant()},
                                           {L("Sevk_Tarihi"), QDate(2026, 11, 2)},
                                           {L("Kalan_Banka"), L("True")}});
    const auto before = counters();
    const qint64 f = copyHeader(not_, Kopya_Modu::Irsaliyeden_Fatura);
    EXPECT_EQ(counters(), before);
    EXPECT_DOUBLE_EQ(value("Satis_Islem", f, "Fatura_No").toDouble(), 555);
    EXPECT_EQ(value("Satis_Islem", f, "Fatura_Tarih").toDate(), tarihli ? QDate(2026, 10, 5) : today);
    EXPECT_EQ(value("Satis_Islem", f, "Musteri_No").toString(), L("M1"));
    EXPECT_DOUBLE_EQ(value("Satis_Islem", f, "Toplam_Fiyat").toDouble(), 100);
    EXPECT_DOUBLE_EQ(value("Satis_Islem", f, "Genel_Toplam").toDouble(), 118);
    EXPECT_EQ(value("Satis_Islem", f, "Kdv_Ayri").toString(), L("A"));
    EXPECT_EQ(value("Satis_Islem", f, "Irsaliye").toString(), L("FATURALANDI"));
    EXPECT_EQ(value("Satis_Islem", f, "Faturalandi").toString(), L("FATURALANDI"));
    EXPECT_EQ(value("Satis_Islem", f, "Fis_Turu").toString(), L("Fatura"));
    EXPECT_EQ(value("Satis_Islem", f, "Sevk_Tarihi").toDate(), QDate(2026, 11, 2));
    EXPECT_EQ(value("Satis_Islem", f, "Kalan_Banka").toString(), L("False"));
    EXPECT_EQ(value("Satis_Islem", f, "Tarih").toDate(), today);
    // The term in days, from today.
    EXPECT_EQ(value("Satis_Islem", f, "Vade_Opsiyonu").toDate(), today.addDays(10));
  }

  const qint64 not_ = header(L("Toptan Satış"));
  const qint64 notSatir = line(not_, L("Toptan Satış"));
  const qint64 s = copyLine(notSatir, 99, Kopya_Modu::Irsaliyeden_Fatura);
  EXPECT_EQ(value("Satis_Alt", s, "Islem_No").toLongLong(), 99);
  EXPECT_EQ(value("Satis_Alt", s, "Irsaliyeli").toLongLong(), notSatir);
  EXPECT_EQ(value("Satis_Alt", s, "Irsaliye_No").toLongLong(), not_);
  EXPECT_EQ(value("Satis_Alt", s, "Stok").toString(), L("HAYIR"));
  EXPECT_DOUBLE_EQ(value("Satis_Alt", s, "Kalan_Miktar").toDouble(), -1);
  EXPECT_EQ(value("Satis_Alt", s, "Seri_No").toString(), L("S-1"));
  EXPECT_DOUBLE_EQ(value("Satis_Alt", s, "Sira_Numarasi").toDouble(), 5);
  EXPECT_DOUBLE_EQ(value("Satis_Alt", s, "Miktar").toDouble(), 3);
  EXPECT_DOUBLE_EQ(value("Satis_Alt", s, "G_Tutar").toDouble(), 30);
  EXPECT_EQ(value("Satis_Alt", s, "Depo").toString(), L("D2"));

  // Header 0: the line keeps its kind and loses its serial.
  const qint64 s0 = copyLine(notSatir, 0, Kopya_Modu::Irsaliyeden_Fatura);
  EXPECT_EQ(value("Satis_Alt", s0, "Islem_Turu").toString(), L("Toptan Satış"));
  EXPECT_TRUE(value("Satis_Alt", s0, "Seri_No").toString().isEmpty());

  const qint64 kur = insert(
      "Islem_Kur", {{L("Islem_No"), not_}, {L("Kisaltma"), L("USD")}, {L("Doviz"), L("Dolar")}, {L("Kur"), 30.5}});
  auto k = row("Islem_Kur", kur);
  auto h = row("Islem_Kur", -1);
  h->append();
  Kur_Kopyala(*k, *h, 77);
  h->post();
  const qint64 yeni = valueOf(*h, L("Kayit_No")).toLongLong();
  EXPECT_EQ(value("Islem_Kur", yeni, "Islem_No").toLongLong(), 77);
  EXPECT_EQ(value("Islem_Kur", yeni, "Kisaltma").toString(), L("USD"));
  EXPECT_EQ(value("Islem_Kur", yeni, "Doviz").toString(), L("Dolar"));
  EXPECT_DOUBLE_EQ(value("Islem_Kur", yeni, "Kur").toDouble(), 30.5);
}

// An order into a note: the note keeps the kind and the totals its own
// rules give it and is shipped; its line moves stock, and neither the
// quantity nor the amounts nor the kind come from the order.
TEST_P(BelgeKopyala, AnOrderIntoANoteKeepsTheTargetsKindAndTotals) {
  const qint64 siparis = header(L("Alınan Sipariş"), {{L("Faturalandi"), L("X")}});
  const qint64 f = copyHeader(siparis, Kopya_Modu::Siparisten_Irsaliye, [](Dataset& h) {
    h.field(L("Islem_Turu")).setValue(L("Toptan Satış"));
    h.field(L("Toplam_Fiyat")).setValue(0.0);
  });
  EXPECT_EQ(value("Satis_Islem", f, "Islem_Turu").toString(), L("Toptan Satış"));
  EXPECT_DOUBLE_EQ(value("Satis_Islem", f, "Toplam_Fiyat").toDouble(), 0);
  EXPECT_EQ(value("Satis_Islem", f, "Musteri_No").toString(), L("M1"));
  EXPECT_EQ(value("Satis_Islem", f, "Irsaliye").toString(), L("İrsaliye"));
  EXPECT_EQ(value("Satis_Islem", f, "Sevk").toString(), L("Sevk Edildi"));
  EXPECT_EQ(value("Satis_Islem", f, "Sevk_Tarihi").toDate(), today);
  EXPECT_TRUE(value("Satis_Islem", f, "Faturalandi").toString().isEmpty());

  const qint64 siparisSatir = line(siparis, L("Alınan Sipariş"));
  const qint64 s = copyLine(siparisSatir, f, Kopya_Modu::Siparisten_Irsaliye, [](Dataset& h) {
    h.field(L("Islem_Turu")).setValue(L("Toptan Satış"));
    h.field(L("Miktar")).setValue(1.0);
  });
  EXPECT_EQ(value("Satis_Alt", s, "Stok").toString(), L("EVET"));
  EXPECT_DOUBLE_EQ(value("Satis_Alt", s, "Kalan_Miktar").toDouble(), 1);
  EXPECT_DOUBLE_EQ(value("Satis_Alt", s, "Miktar").toDouble(), 1);
  EXPECT_TRUE(value("Satis_Alt", s, "G_Tutar").isNull() || value("Satis_Alt", s, "G_Tutar").toDouble() == 0);
  EXPECT_EQ(value("Satis_Alt", s, "Islem_Turu").toString(), L("Toptan Satış"));
  EXPECT_EQ(value("Satis_Alt", s, "Irsaliyeli").toLongLong(), siparisSatir);
  EXPECT_EQ(value("Satis_Alt", s, "Mal_Kodu").toString(), L("K1"));
}

// What an empty source field falls back to: the VAT mode "B", the
// company's default warehouse.
TEST_P(BelgeKopyala, EmptyVatModeAndWarehouseFallBack) {
  const struct {
    QVariant kdvAyri, depo;
    const char *kdvBeklenen, *depoBeklenen;
  } cases[] = {
      {L("T"), L("D2"), "T", "D2"},
      {L(""), L(""), "B", "MERKEZ"},
      {QVariant(), QVariant(), "B", "MERKEZ"},
  };
  for (const auto& c : cases) {
    const qint64 not_ = header(L("Toptan Satış"), {{L("Kdv_Ayri"), c.kdvAyri}});
    const qint64 f = copyHeader(not_, Kopya_Modu::Irsaliyeden_Fatura);
    EXPECT_EQ(value("Satis_Islem", f, "Kdv_Ayri").toString(), L(c.kdvBeklenen));
    const qint64 s = copyLine(line(not_, L("Toptan Satış"), {{L("Depo"), c.depo}}), f, Kopya_Modu::Irsaliyeden_Fatura);
    EXPECT_EQ(value("Satis_Alt", s, "Depo").toString(), L(c.depoBeklenen));
  }
}

// An invoice's line in each of the invoice's conversions: what is copied,
// what is fixed, what the target keeps. The target comes with a kind and a
// quantity of its own, as a caller's new line does.
TEST_P(BelgeKopyala, EachInvoiceConversionCopiesALineAsItNeeds) {
  const QString fatura = L("Faturalı Toptan Satış");
  const qint64 kaynakBaslik = header(fatura);
  const qint64 kaynak = line(kaynakBaslik, fatura, {{L("Kdv"), 5.4}});
  const struct {
    const char* ad;
    Kopya_Modu mod;
    qint64 baslik;
    const char* pencere;
    const char* seri;  // the serial the line ends with
    double sira;       // Sira_Numarasi (0: not written)
    double miktar;
    const char* stok;
    double kalan;     // Kalan_Miktar
    double tutar;     // G_Tutar (0: not written)
    const char* tur;  // "Hedef": the target's own kind stayed
    double irsaliye;  // Irsaliye_No (0: not written)
    bool irsaliyeli;  // Irsaliyeli names the source line
    bool bugun;       // Tarih is today
  } cases[] = {
      {"copy", Kopya_Modu::Fatura_Kopya, 0, "", "S-1", 5, 3, "EVET", -1, 30, "Faturalı Toptan Satış", 0, false, false},
      {"order", Kopya_Modu::Siparisten_Fatura, 0, "", "", 0, 1, "EVET", 1, 0, "Hedef", 0, false, false},
      {"note lines", Kopya_Modu::Irsaliyele, 0, "", "S-1", 0, 3, "HAYIR", -1, 30, "Hedef", double(kaynakBaslik), false,
       false},
      {"own note", Kopya_Modu::Faturadan_Irsaliye, 77, "", "S-1", 0, 3, "HAYIR", -1, 30, "Toptan Satış", 0, true, true},
      {"own note, window kind", Kopya_Modu::Faturadan_Irsaliye, 77, "Faturalı Alış İade", "S-1", 0, 3, "HAYIR", -1, 30,
       "Alış İade", 0, true, true},
      {"own note, express", Kopya_Modu::Faturadan_Irsaliye, 77, "Express Kasa", "S-1", 0, 3, "HAYIR", -1, 30, "Hedef",
       0, true, true},
      {"own note, no header", Kopya_Modu::Faturadan_Irsaliye, 0, "", "", 0, 3, "HAYIR", -1, 30, "Faturalı Toptan Satış",
       0, false, true},
  };
  for (const auto& c : cases) {
    const qint64 s = copyLine(
        kaynak, c.baslik, c.mod,
        [](Dataset& h) {
          h.field(L("Islem_Turu")).setValue(L("Hedef"));
          h.field(L("Miktar")).setValue(1.0);
        },
        L(c.pencere));
    EXPECT_EQ(text("Satis_Alt", s, "Seri_No"), L(c.seri)) << c.ad;
    EXPECT_DOUBLE_EQ(value("Satis_Alt", s, "Sira_Numarasi").toDouble(), c.sira) << c.ad;
    EXPECT_DOUBLE_EQ(value("Satis_Alt", s, "Miktar").toDouble(), c.miktar) << c.ad;
    EXPECT_EQ(text("Satis_Alt", s, "Stok"), L(c.stok)) << c.ad;
    EXPECT_DOUBLE_EQ(value("Satis_Alt", s, "Kalan_Miktar").toDouble(), c.kalan) << c.ad;
    EXPECT_DOUBLE_EQ(value("Satis_Alt", s, "G_Tutar").toDouble(), c.tutar) << c.ad;
    EXPECT_DOUBLE_EQ(value("Satis_Alt", s, "Kdv").toDouble(), c.tutar > 0 ? 5.4 : 0) << c.ad;
    EXPECT_EQ(text("Satis_Alt", s, "Islem_Turu"), L(c.tur)) << c.ad;
    EXPECT_DOUBLE_EQ(value("Satis_Alt", s, "Irsaliye_No").toDouble(), c.irsaliye) << c.ad;
    EXPECT_EQ(value("Satis_Alt", s, "Irsaliyeli").toLongLong(), c.irsaliyeli ? kaynak : 0) << c.ad;
    if (c.baslik > 0) EXPECT_EQ(value("Satis_Alt", s, "Islem_No").toLongLong(), c.baslik) << c.ad;
    if (c.bugun)
      EXPECT_EQ(value("Satis_Alt", s, "Tarih").toDate(), today) << c.ad;
    else
      EXPECT_TRUE(value("Satis_Alt", s, "Tarih").isNull()) << c.ad;
    // Copied in every conversion.
    EXPECT_EQ(text("Satis_Alt", s, "Mal_Kodu"), L("K1")) << c.ad;
    EXPECT_DOUBLE_EQ(value("Satis_Alt", s, "Fiyat").toDouble(), 10) << c.ad;
    EXPECT_EQ(text("Satis_Alt", s, "Depo"), L("D2")) << c.ad;
  }
}

// An invoice's header in each of the invoice's conversions. A copy keeps the
// posting profile, the kind and the totals but not the number; an order
// brings the party and the shipping marks, no totals, no kind; the
// invoice's own note takes the note kind, today's date, the next note
// number, the invoice's number and the marks pointing back at it. Only the
// note draws a number.
TEST_P(BelgeKopyala, EachInvoiceConversionCopiesAHeaderAsItNeeds) {
  db->exec(L("UPDATE Baslangic SET Irsaliye_Baslangic = 40"));
  const qint64 kaynak = header(L("Faturalı Toptan Satış"), {{L("Faturalandi"), L("PROFIL")},
                                                            {L("Fatura_No"), 321.0},
                                                            {L("Sevk"), L("Bekliyor")},
                                                            {L("Sevk_Tarihi"), QDate(2026, 11, 2)},
                                                            {L("Kalan_Vade_Tar"), QDate(2026, 12, 1)},
                                                            {L("Siparis_Kayit_No"), 44.0},
                                                            {L("Kdv_Ayri"), QVariant()}});
  const struct {
    const char* ad;
    Kopya_Modu mod;
    const char* profil;
    const char* tur;
    double toplam;  // Toplam_Fiyat (0: not written)
    const char* sevk;
    QDate sevkTarihi, tarih;
    double faturaNo;  // 0: not written
    const char* irsaliye;
    const char* irsaliyeNo;
    double irsKayitNo, siparisKayitNo;
  } cases[] = {
      {"copy",
       Kopya_Modu::Fatura_Kopya,
       "PROFIL",
       "Faturalı Toptan Satış",
       100,
       "Bekliyor",
       {},
       QDate(2020, 1, 1),
       0,
       "",
       "",
       0,
       0},
      {"order", Kopya_Modu::Siparisten_Fatura, "", "Hedef", 0, "Sevk Edildi", today, QDate(2020, 1, 1), 0, "", "", 0,
       0},
      {"own note", Kopya_Modu::Faturadan_Irsaliye, "", "Toptan Satış", 100, "Bekliyor", QDate(2026, 11, 2), today, 321,
       "İrsaliyelendi", "41", double(kaynak), 44},
  };
  for (const auto& c : cases) {
    const double sayac = noteCounter();
    const qint64 h = copyHeader(kaynak, c.mod, [](Dataset& d) {
      d.field(L("Islem_Turu")).setValue(L("Hedef"));
      d.field(L("Tarih")).setValue(QDate(2020, 1, 1));
    });
    EXPECT_EQ(text("Satis_Islem", h, "Faturalandi"), L(c.profil)) << c.ad;
    EXPECT_EQ(text("Satis_Islem", h, "Islem_Turu"), L(c.tur)) << c.ad;
    EXPECT_DOUBLE_EQ(value("Satis_Islem", h, "Toplam_Fiyat").toDouble(), c.toplam) << c.ad;
    EXPECT_DOUBLE_EQ(value("Satis_Islem", h, "Genel_Toplam").toDouble(), 118) << c.ad;
    EXPECT_EQ(text("Satis_Islem", h, "Sevk"), L(c.sevk)) << c.ad;
    EXPECT_EQ(value("Satis_Islem", h, "Sevk_Tarihi").toDate(), c.sevkTarihi) << c.ad;
    EXPECT_EQ(value("Satis_Islem", h, "Tarih").toDate(), c.tarih) << c.ad;
    EXPECT_DOUBLE_EQ(value("Satis_Islem", h, "Fatura_No").toDouble(), c.faturaNo) << c.ad;
    EXPECT_EQ(text("Satis_Islem", h, "Irsaliye"), L(c.irsaliye)) << c.ad;
    EXPECT_EQ(text("Satis_Islem", h, "Irsaliye_No"), L(c.irsaliyeNo)) << c.ad;
    EXPECT_EQ(value("Satis_Islem", h, "Irsaliye_Tarih").toDate(), *c.irsaliyeNo ? today : QDate()) << c.ad;
    EXPECT_DOUBLE_EQ(value("Satis_Islem", h, "Irs_Kayit_No").toDouble(), c.irsKayitNo) << c.ad;
    EXPECT_DOUBLE_EQ(value("Satis_Islem", h, "Siparis_Kayit_No").toDouble(), c.siparisKayitNo) << c.ad;
    EXPECT_DOUBLE_EQ(noteCounter(), sayac + (*c.irsaliyeNo ? 1 : 0)) << c.ad;
    // In every conversion: the party, and "B" for a source without a VAT mode.
    EXPECT_EQ(text("Satis_Islem", h, "Musteri_No"), L("M1")) << c.ad;
    EXPECT_EQ(text("Satis_Islem", h, "Kdv_Ayri"), L("B")) << c.ad;
  }
}

// The note of an invoice: the note kind of each invoice kind (a kind
// without one, an express sale, leaves the note the kind it was given), and
// a note date the target holds already stays unless it is the placeholder
// of a century ago.
TEST_P(BelgeKopyala, AnInvoicesNoteTakesItsKindAndKeepsASetDate) {
  const struct {
    const char* fatura;
    const char* not_;
  } turler[] = {
      {"Faturalı Toptan Satış", "Toptan Satış"},
      {"Faturalı Toptan Satış İade", "Toptan Satış İade"},
      {"Faturalı Perakende Satış", "Perakende Satış"},
      {"Faturalı Perakende Satış İade", "Perakende Satış İade"},
      {"Faturalı Alış", "Alış"},
      {"Faturalı Alış İade", "Alış İade"},
      {"Express Kasa", "Hedef"},
  };
  for (const auto& c : turler) {
    const qint64 h = copyHeader(header(L(c.fatura)), Kopya_Modu::Faturadan_Irsaliye,
                                [](Dataset& d) { d.field(L("Islem_Turu")).setValue(L("Hedef")); });
    EXPECT_EQ(text("Satis_Islem", h, "Islem_Turu"), L(c.not_)) << c.fatura;
  }

  const struct {
    QDate verilen, beklenen;
  } tarihler[] = {
      {QDate(2026, 3, 4), QDate(2026, 3, 4)},
      {today.addYears(-100), today},
      {QDate(1899, 12, 30), today},
  };
  const qint64 kaynak = header(L("Faturalı Toptan Satış"));
  for (const auto& c : tarihler) {
    const qint64 h = copyHeader(kaynak, Kopya_Modu::Faturadan_Irsaliye,
                                [&c](Dataset& d) { d.field(L("Irsaliye_Tarih")).setValue(c.verilen); });
    EXPECT_EQ(value("Satis_Islem", h, "Irsaliye_Tarih").toDate(), c.beklenen) << c.verilen.toString().toStdString();
  }
}

// The whole note of an invoice: header, rates and a line for each invoice
// line no note carries yet (one carried by an existing note is left, one
// naming a note that is gone is taken), each pointing back at its invoice
// line; the counter moves once. Written inside a transaction the caller
// then rolls back, nothing stays and the note number is given back.
TEST_P(BelgeKopyala, AnInvoiceWritesItsNoteOfTheLinesWithoutOne) {
  db->exec(L("UPDATE Baslangic SET Irsaliye_Baslangic = 7"));
  const QString tur = L("Faturalı Toptan Satış");
  const qint64 fatura = header(tur);
  const qint64 eskiNot = header(L("Toptan Satış"));
  const qint64 tasinan = line(fatura, tur, {{L("Irsaliye_no"), double(eskiNot)}, {L("Sira_Numarasi"), 1.0}});
  const qint64 yetim = line(fatura, tur, {{L("Irsaliye_no"), 999999.0}, {L("Sira_Numarasi"), 3.0}});
  const qint64 bos = line(fatura, tur, {{L("Sira_Numarasi"), 2.0}, {L("Mal_Kodu"), L("K2")}});
  insert("Islem_Kur", {{L("Islem_No"), fatura}, {L("Kisaltma"), L("USD")}, {L("Doviz"), L("Dolar")}, {L("Kur"), 30.5}});

  Connection& c = DataModule1->ADOZNT;
  {
    Transaction t(c);
    const Fatura_Irsaliyesi geri = Faturanin_Irsaliyesini_Yaz(c, fatura);
    EXPECT_GT(geri.irsaliyeKayitNo, 0);
    // Left without commit: rolled back.
  }
  EXPECT_DOUBLE_EQ(noteCounter(), 7);
  EXPECT_EQ(db->scalar(L("SELECT COUNT(*) FROM Satis_Islem WHERE Irs_Kayit_No = :f"), {{L("f"), fatura}}).toInt(), 0);

  const Fatura_Irsaliyesi n = Faturanin_Irsaliyesini_Yaz(c, fatura);
  ASSERT_GT(n.irsaliyeKayitNo, 0);
  EXPECT_EQ(n.faturaSatirlari, (QList<qint64>{bos, yetim}));
  EXPECT_DOUBLE_EQ(noteCounter(), 8);
  EXPECT_EQ(text("Satis_Islem", n.irsaliyeKayitNo, "Irsaliye_No"), L("8"));
  EXPECT_EQ(text("Satis_Islem", n.irsaliyeKayitNo, "Islem_Turu"), L("Toptan Satış"));
  EXPECT_EQ(value("Satis_Islem", n.irsaliyeKayitNo, "Irs_Kayit_No").toLongLong(), fatura);
  EXPECT_EQ(
      db->scalar(L("SELECT Kisaltma FROM Islem_Kur WHERE Islem_No = :n"), {{L("n"), n.irsaliyeKayitNo}}).toString(),
      L("USD"));
  EXPECT_EQ(db->scalar(L("SELECT COUNT(*) FROM Satis_Alt WHERE Islem_No = :n"), {{L("n"), n.irsaliyeKayitNo}}).toInt(),
            2);
  for (const qint64 faturaSatiri : n.faturaSatirlari) {
    const SqlParams p{{L("n"), n.irsaliyeKayitNo}, {L("s"), faturaSatiri}};
    EXPECT_EQ(db->scalar(L("SELECT Stok FROM Satis_Alt WHERE Islem_No = :n AND Irsaliyeli = :s"), p).toString(),
              L("HAYIR"));
  }
  (void)tasinan;

  // Nothing left without a note once the invoice's lines point at it.
  db->exec(L("UPDATE Satis_Alt SET Irsaliye_no = :n WHERE Islem_No = :f"),
           {{L("n"), n.irsaliyeKayitNo}, {L("f"), fatura}});
  EXPECT_EQ(Faturanin_Irsaliyesini_Yaz(c, fatura).irsaliyeKayitNo, 0);
  EXPECT_DOUBLE_EQ(noteCounter(), 8);
}

}  // namespace
