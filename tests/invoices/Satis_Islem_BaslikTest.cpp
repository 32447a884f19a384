// The invoice header through the open document, on both engines: the
// number a save draws from its kind's counter (and gives back when the save
// is refused), the register of invoice numbers and the database's refusal
// of a repeated one, the generated document number, the save's checks, the
// new header's defaults against a delivery note's, the approval and cancel
// locks of an edit, the profile button through the registered picker and
// the new-invoice command.
#include <gtest/gtest.h>

#include <QDate>
#include <QSqlQuery>
#include <map>
#include <optional>

#include "accounts/AccountsWindows.h"
#include "common/CommonWindows.h"
#include "common/Fis_Tur_Ara.h"
#include "data/DataModule1.h"
#include "data/DataModule2.h"
#include "data/Fields.h"
#include "data/Globals.h"
#include "data/Ticari_Belge.h"
#include "documents/OpenDocumentFixture.h"
#include "fixtures/Notices.h"
#include "fixtures/WindowKeys.h"
#include "invoices/Fatura_Belgesi.h"
#include "invoices/Satis_Islem_Baslik.h"
#include "platform/Database.h"
#include "platform/Dialogs.h"

namespace {

const char* const kSayaclar[] = {"Faturasiz_Num", "Fatura_Baslangic", "Fatura_Iade_Bas",
                                 "P_Fat_Bas",     "P_Fat_Iade_Bas",   "A_Fat_Bas",
                                 "A_I_Fat_Bas",   "Express_Bas",      "Express_Iade_Bas"};

const QString kHesapPlani =
    QStringLiteral("Hesap Planı: Hesap Planı Çıkarılmış Bir Kayıtta Değişiklik Yapamazsınız...!");
const QString kTekrar = QStringLiteral("Belirtilen Fatura Numarasının Daha Önce Girilmediğine Emin Olunuz...!");

// A company with the posting profiles an invoice chooses from, numbering
// on, every counter at its own hundred (so a number tells its counter) and
// the company's title for its own numbers.
class FaturaBaslik : public OpenDocumentTest {
 protected:
  void SetUp() override {
    CompanyTest::SetUp();
    if (HasFatalFailure()) return;
    documentCompany({{"TL", 1.0}, {"USD", 28.0}}, {"Fis_Turu", "Fat_Numarasi", "Kapali_Fatura", "Cari", "GCari", "Taksitler"});
    // The chart of accounts the account-code fields check and the vouchers
    // the profile "MUHASEBE" writes.
    fixtures::createTables(*db, {"SistemMuh", "Fis_Kodl", "Fis_Ana", "Fis_Alt"});
    db->exec(L("INSERT INTO SistemMuh (ilk_Kod, Orta_Kod, Son_Kod, En_Skont) VALUES (3, 2, 0, '0')"));
    for (const char* kod : {"120.01", "391.01", "600.01"})
      db->exec(L("INSERT INTO Fis_Kodl (Kod, Kod_Adi) VALUES (:k, :k)"), {{L("k"), L(kod)}});
    const struct {
      const char *ad, *tur, *cari, *muhasebe, *express;
    } profiller[] = {
        {"FATURALANDI", "Fatura", "True", "False", "False"}, {"FIS", "Fiş", "True", "False", "False"},
        {"KAPALI", "Fatura", "False", "False", "False"},     {"MUHASEBE", "Fatura", "True", "True", "False"},
        {"EXPRESS", "Fiş", "True", "False", "True"},         {"EXPFAT", "Fatura", "True", "False", "True"},
    };
    for (const auto& p : profiller)
      insert("Fis_Turu", {{L("Fis_Adi"), L(p.ad)},
                          {L("Fis_Turu"), L(p.tur)},
                          {L("Cari_Entegre"), L(p.cari)},
                          {L("Stok_Entegre"), L("True")},
                          {L("Muhasebe_Enteg"), L(p.muhasebe)},
                          {L("Express"), L(p.express)}});
    db->exec(
        L("UPDATE Sistem SET Faturalandi = 'FATURALANDI', Sira_Takip_Et = 'True', Tek_Fatura_Numarasi = 'False', "
          "Hemen_Irs = 'False', Express_Cari_Kod = 'PESIN', Seri_No_Goster = 'True', Visa_Oran = 2.5"));
    db->exec(L("INSERT INTO Musteri (Musteri_No, Ad) VALUES ('M1', 'Ali')"));
    sayaclariKur();
    start();
    Firma_Unvani = L("TEST FİRMA");
  }
  void TearDown() override {
    fatura.reset();
    Firma_Unvani.clear();
    Aktif_Yuzde_Indirim = -1;
    Aktif_Is_Bitimi_Kilitle.clear();
    OpenDocumentTest::TearDown();
  }

  void sayaclariKur() {
    QStringList set;
    int i = 1;
    for (const char* s : kSayaclar) set << L("%1 = %2").arg(L(s)).arg(100 * i++);
    db->exec(L("UPDATE Baslangic SET Evrak_No_X = 0, ") + set.join(L(", ")));
    db->exec(L("DELETE FROM Fat_Numarasi"));
  }
  std::map<QString, double> sayaclar() {
    std::map<QString, double> m;
    for (const char* s : kSayaclar) m[L(s)] = sayac(s);
    return m;
  }
  double sayac(const char* s) { return db->scalar(L("SELECT %1 FROM Baslangic").arg(L(s))).toDouble(); }

  Dataset& h() { return belge->TableSatis_Isl_Irs; }
  // The open invoice, made once as the window makes it.
  void belgeAc() {
    if (belge) return;
    belge = std::make_unique<Ticari_Belge>(DataModule1->ADOZNT);
    fatura = std::make_unique<Fatura_Belgesi>(*belge);
  }
  // A new header of the kind for the customer M1 with account cari, then
  // the values typed.
  Dataset& yeni(const char* tur, const SqlParams& yazilan = {}, const char* cari = "C1") {
    belgeAc();
    belge->Turu_Ac(L(tur));
    h().append();
    h().field(L("Musteri_No")).setValue(L("M1"));
    h().field(L("Ad")).setValue(L("Ali"));
    h().field(L("Cari_Kod")).setValue(L(cari));
    for (const auto& [k, v] : yazilan) h().field(k).setValue(v);
    return h();
  }
  // "Kaydet (F2)": whether the header was saved.
  bool kaydet() { return belge->Baslik_Kaydet_Kontrol(); }
  // The saved header's column.
  QVariant kayitli(const char* sutun) {
    return db->scalar(L("SELECT %1 FROM Satis_Islem WHERE Kayit_No = :k").arg(L(sutun)),
                      {{L("k"), h().value(L("Kayit_No"))}});
  }
  QStringList kayitlar() {
    QStringList r;
    QSqlQuery& q =
        db->run(L("SELECT Cins_No, Numara, Cins, Islem_Turu, Firma_Adi FROM Fat_Numarasi ORDER BY Cins_No"), {});
    while (q.next())
      r << L("%1|%2|%3|%4|%5")
               .arg(q.value(0).toLongLong())
               .arg(q.value(1).toDouble())
               .arg(q.value(2).toString(), q.value(3).toString(), q.value(4).toString());
    db->release(q);
    return r;
  }
  int satirSayisi(const char* tablo) { return db->scalar(L("SELECT COUNT(*) FROM %1").arg(L(tablo))).toInt(); }

  // A saved wholesale invoice with one line of 1000 at 18 % VAT, opened as
  // the window opens it; extra header values over the defaults.
  qint64 kayitliFatura(const SqlParams& ek = {}, const char* tur = "Faturalı Toptan Satış") {
    const qint64 baslik = insert("Satis_Islem", over({{L("Islem_Turu"), L(tur)},
                                                      {L("Musteri_No"), L("M1")},
                                                      {L("Ad"), L("Ali")},
                                                      {L("Cari_Kod"), L("C1")},
                                                      {L("Tarih"), QDate(2026, 12, 1)},
                                                      {L("Fatura_No"), 5.0},
                                                      {L("Faturalandi"), L("FATURALANDI")},
                                                      {L("Fis_Turu"), L("Fatura")},
                                                      {L("Kalan_Banka"), L("False")},
                                                      {L("Kdv_Ayri"), L("B")},
                                                      {L("Gen_Ind_Tur"), L("False")},
                                                      {L("Gen_Ind_Kur"), L("%")},
                                                      {L("Gen_Mas_Kur"), L("TL")},
                                                      {L("Kalan_Kur"), L("TL")},
                                                      {L("Pesinat_Kur"), L("TL")},
                                                      {L("Pesin_Ode_Cesit"), L("Nakit")}},
                                                     ek));
    insert("Islem_Kur", {{L("Islem_No"), baslik}, {L("Kisaltma"), L("TL")}, {L("Kur"), 1.0}});
    pricedLine(baslik, L(tur), 1000, 18, {{L("Kdv_Muh_Kod"), L("391.01")}, {L("Krs_Muh_Kod"), L("600.01")}});
    belgeAc();
    belge->Kayit_Ac(baslik);
    return baslik;
  }
  // The header edited as the user types, then "Kaydet (F2)".
  bool degistir(const SqlParams& yazilan) {
    try {
      h().edit();
    } catch (const Abort&) {
      return false;
    }
    for (const auto& [k, v] : yazilan) h().field(k).setValue(v);
    return kaydet();
  }

  std::unique_ptr<Fatura_Belgesi> fatura;
};
BALMO_ON_BOTH_ENGINES(FaturaBaslik);

// Which counter a new invoice's save draws: its kind's, the shared series'
// with Tek_Fatura_Numarasi, Faturasiz_Num for a "Fiş" profile; none for a
// typed number, for the other party's number with Hemen_Irs, for a service
// (number 0) or with numbering off. Only the drawn counter moves, by one,
// and the invoice takes its new value.
TEST_P(FaturaBaslik, TheSaveNumbersTheInvoiceFromItsKindsCounter) {
  const struct {
    const char* ad;
    const char* tur;
    const char* ayarlar;  // Tek_Fatura_Numarasi, Hemen_Irs, Sira_Takip_Et
    const char* profil;   // nullptr: the new header's own
    double yazilan;       // 0: none typed
    double numara;        // -1: none given
    const char* sayac;    // the counter drawn, nullptr: none
  } durumlar[] = {
      {"wholesale", "Faturalı Toptan Satış", "FFT", nullptr, 0, 201, "Fatura_Baslangic"},
      {"wholesale, one series", "Faturalı Toptan Satış", "TFT", nullptr, 0, 401, "P_Fat_Bas"},
      {"retail", "Faturalı Perakende Satış", "FFT", nullptr, 0, 401, "P_Fat_Bas"},
      {"retail return", "Faturalı Perakende Satış İade", "FFT", nullptr, 0, 501, "P_Fat_Iade_Bas"},
      {"wholesale return", "Faturalı Toptan Satış İade", "FFT", nullptr, 0, 301, "Fatura_Iade_Bas"},
      {"wholesale return, the customer's number", "Faturalı Toptan Satış İade", "FTT", nullptr, 0, -1, nullptr},
      {"purchase", "Faturalı Alış", "FFT", nullptr, 0, 601, "A_Fat_Bas"},
      {"purchase, the supplier's number", "Faturalı Alış", "FTT", nullptr, 4711, 4711, nullptr},
      {"purchase return", "Faturalı Alış İade", "FFT", nullptr, 0, 701, "A_I_Fat_Bas"},
      {"purchase return, one series", "Faturalı Alış İade", "TFT", nullptr, 0, 401, "P_Fat_Bas"},
      {"express, an invoice of its own series", "Express Kasa", "FFT", nullptr, 0, 801, "Express_Bas"},
      {"express return with an invoice profile", "Express İade", "FFT", "EXPFAT", 0, 901, "Express_Iade_Bas"},
      {"wholesale as a receipt", "Faturalı Toptan Satış", "TFT", "FIS", 0, 101, "Faturasiz_Num"},
      {"service bought", "Alınan Hizmet Faturası", "FFT", nullptr, 0, 0, nullptr},
      {"service sold, typed", "Verilen Hizmet Faturası", "FFT", nullptr, 55, 55, nullptr},
      {"typed number", "Faturalı Toptan Satış", "FFT", nullptr, 77, 77, nullptr},
      {"numbering off", "Faturalı Toptan Satış", "FFF", nullptr, 0, -1, nullptr},
  };
  for (const auto& d : durumlar) {
    SCOPED_TRACE(d.ad);
    const auto tf = [&](int i) { return d.ayarlar[i] == 'T' ? L("'True'") : L("'False'"); };
    settings(L("Tek_Fatura_Numarasi = %1, Hemen_Irs = %2, Sira_Takip_Et = %3").arg(tf(0), tf(1), tf(2)));
    sayaclariKur();
    const std::map<QString, double> once = sayaclar();
    SqlParams yazilan;
    if (d.profil) yazilan.push_back({L("Faturalandi"), L(d.profil)});
    if (d.yazilan > 0) yazilan.push_back({L("Fatura_No"), d.yazilan});
    yeni(d.tur, yazilan);
    ASSERT_TRUE(kaydet());
    const QVariant no = kayitli("Fatura_No");
    if (d.numara < 0)
      EXPECT_TRUE(no.isNull()) << no.toString().toStdString();
    else
      EXPECT_DOUBLE_EQ(no.toDouble(), d.numara);
    std::map<QString, double> beklenen = once;
    if (d.sayac) beklenen[L(d.sayac)] += 1;
    EXPECT_EQ(sayaclar(), beklenen);
  }

  // One series: a wholesale sale, a retail sale and a purchase return follow
  // each other.
  settings(L("Tek_Fatura_Numarasi = 'True', Hemen_Irs = 'False', Sira_Takip_Et = 'True'"));
  sayaclariKur();
  double no = 400;
  for (const char* tur : {"Faturalı Toptan Satış", "Faturalı Perakende Satış", "Faturalı Alış İade"}) {
    SCOPED_TRACE(tur);
    yeni(tur);
    ASSERT_TRUE(kaydet());
    EXPECT_DOUBLE_EQ(kayitli("Fatura_No").toDouble(), ++no);
  }
  EXPECT_DOUBLE_EQ(sayac("P_Fat_Bas"), 403);
}

// A save refused by a check after the number and the document number were
// drawn keeps nothing: no header, no register row, both counters as they
// were and the header in insert as the user left it. The next save draws
// the same numbers, so no number is lost.
TEST_P(FaturaBaslik, ARefusedSaveGivesItsNumbersBack) {
  settings(L("Tek_Fatura_Numarasi = 'True'"));
  db->exec(L("UPDATE Baslangic SET Evrak_No_X = 57"));
  NoticeRecorder notices;
  yeni("Faturalı Toptan Satış", {{L("Faturalandi"), L("MUHASEBE")}});
  EXPECT_FALSE(kaydet());
  EXPECT_EQ(notices.notices, QStringList{L("Muhasebe Kod Eksikliği: Fatura İçin Cari Hesap Koduna Ait Muhasebe Kodunu "
                                           "Belirtmeden Kaydedemezsiniz...!")});
  EXPECT_EQ(h().state(), DatasetState::Insert);
  EXPECT_TRUE(h().value(L("Fatura_No")).isNull());
  EXPECT_TRUE(textOf(h(), L("Belge_No")).isEmpty());
  EXPECT_EQ(satirSayisi("Satis_Islem"), 0);
  EXPECT_EQ(satirSayisi("Fat_Numarasi"), 0);
  EXPECT_DOUBLE_EQ(sayac("P_Fat_Bas"), 400);
  EXPECT_DOUBLE_EQ(sayac("Evrak_No_X"), 57);

  h().field(L("Muh_Kod")).setValue(L("120.01"));
  ASSERT_TRUE(kaydet());
  EXPECT_DOUBLE_EQ(kayitli("Fatura_No").toDouble(), 401);
  EXPECT_EQ(kayitli("Belge_No").toString(), L("2000000000572"));
  EXPECT_DOUBLE_EQ(sayac("P_Fat_Bas"), 401);
  EXPECT_DOUBLE_EQ(sayac("Evrak_No_X"), 58);
  EXPECT_EQ(kayitlar(), QStringList{L("%1|401|FATURA|Satış|TEST FİRMA").arg(h().value(L("Kayit_No")).toLongLong())});
}

// The document number: "2", the counter Evrak_No_X padded to twelve digits
// and the EAN-13 check digit; the counter then holds the next number. A
// number a stock card carries as its barcode is passed over, so a scanned
// document never finds an item. A typed number stays, and a counter at 0
// gives none.
TEST_P(FaturaBaslik, TheDocumentNumberIsABarcodeFromItsCounter) {
  const struct {
    double sayac;
    const char* yazilan;
    const char* kartBarkodu;  // a card's barcode, "" for none
    const char* belgeNo;
    double sonra;
  } durumlar[] = {
      {57, "", "", "2000000000572", 58},
      {12345678901, "", "", "2123456789010", 12345678902},
      {57, "", "2000000000572", "2000000000589", 59},
      {57, "B-9", "", "B-9", 57},
      {0, "", "", "", 0},
  };
  for (const auto& d : durumlar) {
    SCOPED_TRACE(d.belgeNo);
    db->exec(L("UPDATE Baslangic SET Evrak_No_X = :v"), {{L("v"), d.sayac}});
    db->exec(L("DELETE FROM Stok WHERE Mal_Kodu = 'BARKODLU'"));
    if (*d.kartBarkodu)
      db->exec(L("INSERT INTO Stok (Mal_Kodu, Mal_Adi, Barkod) VALUES ('BARKODLU', 'Barkodlu', :b)"),
               {{L("b"), L(d.kartBarkodu)}});
    yeni("Faturalı Toptan Satış", {{L("Belge_No"), L(d.yazilan)}});
    ASSERT_TRUE(kaydet());
    EXPECT_EQ(kayitli("Belge_No").toString(), L(d.belgeNo));
    EXPECT_DOUBLE_EQ(sayac("Evrak_No_X"), d.sonra);
  }
}

// With Tek_Fatura_Numarasi the register holds each numbered invoice under
// its own key: the company's own numbers under its title, the other
// party's under the account. The same purchase number from another
// supplier is fine; from the same supplier, or a drawn number the register
// already holds, the save is refused with the box, keeps nothing and gives
// the counter back. A changed number moves the invoice's row.
TEST_P(FaturaBaslik, TheRegisterRefusesARepeatedNumber) {
  settings(L("Tek_Fatura_Numarasi = 'True'"));
  dialogs::Script script;
  yeni("Faturalı Toptan Satış");
  ASSERT_TRUE(kaydet());
  const qint64 satis = h().value(L("Kayit_No")).toLongLong();
  yeni("Faturalı Alış", {{L("Fatura_No"), 4711.0}});
  ASSERT_TRUE(kaydet());
  const qint64 alis = h().value(L("Kayit_No")).toLongLong();
  yeni("Faturalı Alış", {{L("Fatura_No"), 4711.0}}, "C2");
  ASSERT_TRUE(kaydet());
  const qint64 alis2 = h().value(L("Kayit_No")).toLongLong();
  // Express profiles stay out of the register.
  yeni("Express Kasa", {{L("Faturalandi"), L("EXPFAT")}});
  ASSERT_TRUE(kaydet());
  const QStringList kayit{L("%1|401|FATURA|Satış|TEST FİRMA").arg(satis), L("%1|4711|FATURA|Alış|C1").arg(alis),
                          L("%1|4711|FATURA|Alış|C2").arg(alis2)};
  EXPECT_EQ(kayitlar(), kayit);
  EXPECT_TRUE(script.shown().isEmpty());

  const int basliklar = satirSayisi("Satis_Islem");
  const struct {
    const char* ad;
    const char* tur;
    double yazilan;
    const char* cari;
  } tekrarlar[] = {
      {"the supplier's number again", "Faturalı Alış", 4711, "C1"},
      {"a drawn number the register holds", "Faturalı Perakende Satış", 0, "C1"},
  };
  db->exec(
      L("INSERT INTO Fat_Numarasi (Cins_No, Numara, Cins, Islem_Turu, Firma_Adi) "
        "VALUES (9999, 402, 'FATURA', 'Satış', 'TEST FİRMA')"));
  for (const auto& t : tekrarlar) {
    SCOPED_TRACE(t.ad);
    dialogs::Script boxes;
    yeni(t.tur, t.yazilan > 0 ? SqlParams{{L("Fatura_No"), t.yazilan}} : SqlParams{}, t.cari);
    EXPECT_FALSE(kaydet());
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_EQ(boxes.shown()[0].kind, dialogs::Kind::Error);
    EXPECT_EQ(boxes.shown()[0].caption, L("Fatura Numarası"));
    EXPECT_EQ(boxes.shown()[0].text, kTekrar);
    EXPECT_TRUE(belge->faturaNumarasiTekrar());
    EXPECT_EQ(h().state(), DatasetState::Insert);
    EXPECT_EQ(satirSayisi("Satis_Islem"), basliklar);
    EXPECT_EQ(satirSayisi("Fat_Numarasi"), 4);
    EXPECT_DOUBLE_EQ(sayac("P_Fat_Bas"), 401);
    h().cancel();
  }

  // A saved invoice's number changed to one in use: refused, the header
  // still in edit; to a free one: its row follows.
  belge->Kayit_Ac(satis);
  {
    dialogs::Script boxes;
    EXPECT_FALSE(degistir({{L("Fatura_No"), 402.0}}));
    EXPECT_EQ(boxes.shown().size(), 1);
    EXPECT_EQ(h().state(), DatasetState::Edit);
    EXPECT_DOUBLE_EQ(kayitli("Fatura_No").toDouble(), 401);
    h().cancel();
  }
  ASSERT_TRUE(degistir({{L("Fatura_No"), 450.0}}));
  EXPECT_FALSE(belge->faturaNumarasiTekrar());
  EXPECT_EQ(kayitlar().first(), L("%1|450|FATURA|Satış|TEST FİRMA").arg(satis));
  EXPECT_EQ(satirSayisi("Fat_Numarasi"), 4);
}

// An invoice turned into a "Fiş" (its profile's kind of paper, brought in
// by the profile field) leaves the register; turned back, its number is
// registered again at that save. Without Tek_Fatura_Numarasi nothing is
// registered.
TEST_P(FaturaBaslik, AReceiptLeavesTheRegisterAndComesBack) {
  yeni("Faturalı Toptan Satış");
  ASSERT_TRUE(kaydet());
  EXPECT_EQ(satirSayisi("Fat_Numarasi"), 0);

  settings(L("Tek_Fatura_Numarasi = 'True'"));
  yeni("Faturalı Toptan Satış");
  ASSERT_TRUE(kaydet());
  const QString satir = L("%1|401|FATURA|Satış|TEST FİRMA").arg(h().value(L("Kayit_No")).toLongLong());
  EXPECT_EQ(kayitlar(), QStringList{satir});
  ASSERT_TRUE(degistir({{L("Faturalandi"), L("FIS")}}));
  EXPECT_EQ(kayitli("Fis_Turu").toString(), L("Fiş"));
  EXPECT_DOUBLE_EQ(kayitli("Fatura_No").toDouble(), 401);
  EXPECT_TRUE(kayitlar().isEmpty());
  // Another change of the receipt leaves the register alone.
  ASSERT_TRUE(degistir({{L("Aciklama"), L("not")}}));
  EXPECT_TRUE(kayitlar().isEmpty());
  ASSERT_TRUE(degistir({{L("Faturalandi"), L("FATURALANDI")}}));
  EXPECT_EQ(kayitli("Fis_Turu").toString(), L("Fatura"));
  EXPECT_EQ(kayitlar(), QStringList{satir});
}

// The company's own numbers are unique in the company whatever its title:
// with no title (a company added from the command line has none), an empty
// one or a changed one, a number the register holds is refused with the box
// and nothing is kept; the same purchase number from two suppliers is taken,
// from one supplier twice refused. A row the upgrade marked as repeating an
// earlier number comes under the rule again when its invoice takes a new
// number.
TEST_P(FaturaBaslik, TheRegisterKeepsTheCompanysNumbersWhateverItsTitle) {
  settings(L("Tek_Fatura_Numarasi = 'True'"));
  Firma_Unvani = QString();
  yeni("Faturalı Toptan Satış");
  ASSERT_TRUE(kaydet());
  const qint64 satis = h().value(L("Kayit_No")).toLongLong();
  EXPECT_DOUBLE_EQ(kayitli("Fatura_No").toDouble(), 401);
  yeni("Faturalı Alış", {{L("Fatura_No"), 4711.0}});
  ASSERT_TRUE(kaydet());
  yeni("Faturalı Alış", {{L("Fatura_No"), 4711.0}}, "C2");
  ASSERT_TRUE(kaydet());
  EXPECT_EQ(satirSayisi("Fat_Numarasi"), 3);

  const struct {
    const char* ad;
    QString unvan;
    const char* tur;
    double numara;
    const char* cari;
  } tekrarlar[] = {
      {"the number again, no title", QString(), "Faturalı Perakende Satış", 401, "C1"},
      {"the number again, an empty title", L(""), "Faturalı Toptan Satış", 401, "C3"},
      {"the number again, a new title", L("YENİ ÜNVAN"), "Faturalı Alış İade", 401, "C1"},
      {"the supplier's number again", L("YENİ ÜNVAN"), "Faturalı Alış", 4711, "C2"},
  };
  for (const auto& t : tekrarlar) {
    SCOPED_TRACE(t.ad);
    Firma_Unvani = t.unvan;
    dialogs::Script boxes;
    yeni(t.tur, {{L("Fatura_No"), t.numara}}, t.cari);
    EXPECT_FALSE(kaydet());
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_EQ(boxes.shown()[0].caption, L("Fatura Numarası"));
    EXPECT_EQ(boxes.shown()[0].text, kTekrar);
    EXPECT_EQ(h().state(), DatasetState::Insert);
    EXPECT_EQ(satirSayisi("Fat_Numarasi"), 3);
    EXPECT_DOUBLE_EQ(sayac("P_Fat_Bas"), 401);
    h().cancel();
  }

  // Two invoices of one number from before the rule: the later one's row
  // marked, as the upgrade leaves it. Its new number is held against the
  // others again.
  Firma_Unvani = L("YENİ ÜNVAN");
  yeni("Faturalı Toptan Satış");
  ASSERT_TRUE(kaydet());
  const qint64 eski = h().value(L("Kayit_No")).toLongLong();
  db->exec(L("UPDATE Satis_Islem SET Fatura_No = 401 WHERE Kayit_No = :k"), {{L("k"), eski}});
  db->exec(L("UPDATE Fat_Numarasi SET Numara = 401, Mukerrer = 'True' WHERE Cins_No = :k"), {{L("k"), eski}});
  belge->Kayit_Ac(eski);
  ASSERT_TRUE(degistir({{L("Fatura_No"), 450.0}}));
  EXPECT_TRUE(db->scalar(L("SELECT Mukerrer FROM Fat_Numarasi WHERE Cins_No = :k"), {{L("k"), eski}}).isNull());
  dialogs::Script boxes;
  yeni("Faturalı Toptan Satış", {{L("Fatura_No"), 450.0}});
  EXPECT_FALSE(kaydet());
  EXPECT_EQ(boxes.shown().size(), 1);
  h().cancel();
  EXPECT_EQ(satirSayisi("Fat_Numarasi"), 4);
  EXPECT_DOUBLE_EQ(db->scalar(L("SELECT Numara FROM Fat_Numarasi WHERE Cins_No = :k"), {{L("k"), satis}}).toDouble(),
                   401);
}

// The checks of an invoice's save on a saved invoice of 1000 + 18 % VAT:
// the discount against the user's limit (equal passes, -1 switches it
// off), the account code an accounting profile needs, and, once payments
// are posted (a paid row of 300 and the open-account row "*" of 880), the
// open amount against what they cover. A refusal keeps the stored header.
TEST_P(FaturaBaslik, TheSaveChecksGuardDiscountAccountCodeAndPayments) {
  const struct {
    const char* ad;
    double limit;
    bool odeme;
    SqlParams yazilan;
    const char* ret;  // the notice, nullptr: saved
  } durumlar[] = {
      {"no limit", -1, false, {{L("Gen_Ind_Mik"), 50.0}}, nullptr},
      {"discount at the limit", 10, false, {{L("Gen_Ind_Mik"), 10.0}}, nullptr},
      {"discount above the limit",
       9.5,
       false,
       {{L("Gen_Ind_Mik"), 10.0}},
       "İndirim Yüzdesi: Belirtilen Yüzde Oranı Limitinizden Yüksektir"},
      {"accounting profile without the code",
       -1,
       false,
       {{L("Faturalandi"), L("MUHASEBE")}},
       "Muhasebe Kod Eksikliği: Fatura İçin Cari Hesap Koduna Ait Muhasebe Kodunu Belirtmeden Kaydedemezsiniz...!"},
      {"accounting profile with the code",
       -1,
       false,
       {{L("Faturalandi"), L("MUHASEBE")}, {L("Muh_Kod"), L("120.01")}},
       nullptr},
      {"paid, the open amount still covers the rest", -1, true, {{L("Gen_Ind_Mik"), 50.0}}, nullptr},
      {"paid, the open amount below the rest", -1, true, {{L("Gen_Ind_Mik"), 80.0}}, "hesap"},
      {"paid, more term interest", -1, true, {{L("T_Vade_Mik"), 10.0}}, nullptr},
      {"paid, less term interest than the rest", -1, true, {{L("T_Vade_Mik"), -30.0}}, "hesap"},
  };
  for (const auto& d : durumlar) {
    SCOPED_TRACE(d.ad);
    const qint64 baslik = kayitliFatura();
    ASSERT_TRUE(degistir({}));  // the totals of the line: open 1180
    ASSERT_DOUBLE_EQ(kayitli("Kalan_Miktar").toDouble(), 1180);
    if (d.odeme) {
      insert("Kapali_Fatura", {{L("Islem_No"), baslik}, {L("Islem_Tipi"), L("Nakit")}, {L("TLTutar"), 300.0}});
      insert("Kapali_Fatura", {{L("Islem_No"), baslik}, {L("Islem_Tipi"), L("*")}, {L("TLTutar"), 880.0}});
    }
    Aktif_Yuzde_Indirim = d.limit;
    NoticeRecorder notices;
    const bool kaydedildi = degistir(d.yazilan);
    Aktif_Yuzde_Indirim = -1;
    if (!d.ret) {
      EXPECT_TRUE(kaydedildi);
      EXPECT_TRUE(notices.notices.isEmpty()) << notices.notices.join(L("\n")).toStdString();
      continue;
    }
    EXPECT_FALSE(kaydedildi);
    EXPECT_EQ(notices.notices, QStringList{qstrcmp(d.ret, "hesap") == 0 ? kHesapPlani : L(d.ret)});
    EXPECT_EQ(h().state(), DatasetState::Edit);
    EXPECT_DOUBLE_EQ(kayitli("Kalan_Miktar").toDouble(), 1180);
    EXPECT_EQ(kayitli("Faturalandi").toString(), L("FATURALANDI"));
    h().cancel();
  }
}

// A new invoice takes the invoice's defaults, by kind: its profile and the
// profile's kind of paper, the e-invoice settings (or their defaults), the
// dates, the instalment, cash and down-payment settings, no serials on a
// service. A new delivery note keeps its own and none of the invoice's.
TEST_P(FaturaBaslik, ANewInvoiceTakesTheInvoiceDefaults) {
  Varsayilan_Kasa_Kodu = L("KASA1");
  Ayar_Pesinat_Dahil = L("True");
  Ayar_Urunlere_Taksit = L("True");
  const QDate bugun = QDate::currentDate();
  const struct {
    const char* tur;
    const char* profil;
    const char* fisTuru;
    const char* seri;
  } turler[] = {
      {"Faturalı Toptan Satış", "FATURALANDI", "Fatura", "True"},
      {"Express Kasa", "EXPRESS", "Fatura", "True"},
      {"Verilen Hizmet Faturası", "FATURALANDI", "Fatura", "False"},
  };
  for (const auto& t : turler) {
    SCOPED_TRACE(t.tur);
    belgeAc();
    belge->Turu_Ac(L(t.tur));
    h().append();
    for (const auto& [alan, deger] : {std::pair{"Faturalandi", t.profil},
                                      {"Fis_Turu", t.fisTuru},
                                      {"Seri_No_Goster", t.seri},
                                      {"Islem_Turu", t.tur},
                                      {"EFatura_Tipi", "TICARIFATURA"},
                                      {"Gonderim_Sekli", "Mail"},
                                      {"EDoviz", "TRY"},
                                      {"Kalan_Kur", "TL"},
                                      {"Pesin_Ode_Cesit", "Nakit"},
                                      {"Kalan_Ode_Cesit", "Nakit"},
                                      {"Kdv_Ayri", "B"},
                                      {"Sevk", "Sevk Edildi"},
                                      {"Pesin_Taksit", "True"},
                                      {"Kasa_Kodu", "KASA1"},
                                      {"Satir_Taksit", "True"},
                                      {"Irsaliye", ""}})
      EXPECT_EQ(textOf(h(), L(alan)), L(deger)) << alan;
    for (const char* alan : {"Tarih", "Fatura_Tarih", "Kalan_Vade_Tar", "Vade_Opsiyonu", "Sevk_Tarihi"})
      EXPECT_EQ(h().value(L(alan)).toDate(), bugun) << alan;
    EXPECT_DOUBLE_EQ(numberOf(h(), L("Taksit_Say")), 1);
    EXPECT_DOUBLE_EQ(numberOf(h(), L("Visa_Oran")), 2.5);
    // What the save compares a new header with.
    EXPECT_EQ(belge->baslikOnceki().Satir_Taksit, L("True"));
    EXPECT_EQ(belge->baslikOnceki().Faturalandi, L("FATURALANDI"));
    EXPECT_DOUBLE_EQ(belge->baslikOnceki().Fatura_No, -1);
    h().cancel();
  }
  // The company's e-invoice settings.
  db->exec(L("UPDATE Ana_Sistem2 SET E_Fatura_Tipi = 'EARSIVFATURA', Gonderim_Sekli = 'Kargo'"));
  belge->Turu_Ac(L("Faturalı Alış"));
  h().append();
  EXPECT_EQ(textOf(h(), L("EFatura_Tipi")), L("EARSIVFATURA"));
  EXPECT_EQ(textOf(h(), L("Gonderim_Sekli")), L("Kargo"));
  h().cancel();
  // A delivery note.
  belge->Turu_Ac(L("Toptan Satış"));
  h().append();
  EXPECT_EQ(textOf(h(), L("Irsaliye")), L("İrsaliye"));
  EXPECT_EQ(h().value(L("Irsaliye_Tarih")).toDate(), bugun);
  for (const char* alan :
       {"Faturalandi", "Fis_Turu", "EFatura_Tipi", "EDoviz", "Kasa_Kodu", "Pesin_Taksit", "Taksit_Say"})
    EXPECT_TRUE(h().value(L(alan)).isNull()) << alan;
  h().cancel();
  Varsayilan_Kasa_Kodu.clear();
  Ayar_Pesinat_Dahil.clear();
  Ayar_Urunlere_Taksit.clear();
}

// "Kaydet (F2)" on an invoice without a profile: the warning, nothing
// written, the header still being typed.
TEST_P(FaturaBaslik, AnInvoiceIsNotSavedWithoutAProfile) {
  dialogs::Script script;
  yeni("Faturalı Toptan Satış", {{L("Faturalandi"), QString()}});
  EXPECT_FALSE(kaydet());
  ASSERT_EQ(script.shown().size(), 1);
  EXPECT_EQ(script.shown()[0].kind, dialogs::Kind::Warning);
  EXPECT_EQ(script.shown()[0].caption, L("Fiş Türü"));
  EXPECT_EQ(script.shown()[0].text, L("Lütfen Fiş Türünü Belirleyiniz...!"));
  EXPECT_EQ(h().state(), DatasetState::Insert);
  EXPECT_EQ(satirSayisi("Satis_Islem"), 0);
  EXPECT_DOUBLE_EQ(sayac("Fatura_Baslangic"), 200);
}

// A saved invoice goes into edit unless it waits for approval (refused
// without a word) or is cancelled (the notice); the window's own change
// (Iptal) passes both.
TEST_P(FaturaBaslik, AnInvoiceWaitingForApprovalOrCancelledTakesNoEdit) {
  const struct {
    const char* ad;
    const char* kilit;
    SqlParams ek;
    bool iptal;
    bool duzenlenir;
    const char* uyari;
  } durumlar[] = {
      {"finished, the user locked", "True", {{L("Kesideci"), L("K")}}, false, false, nullptr},
      {"finished, the user free", "False", {{L("Kesideci"), L("K")}}, false, true, nullptr},
      {"finished, changed by the window", "True", {{L("Kesideci"), L("K")}}, true, true, nullptr},
      {"cancelled",
       "False",
       {{L("Kalan_Banka"), L("True")}},
       false,
       false,
       "İptal Fatura: İptal Edilmiş Faturada Değişiklik Yapamazsınız...!"},
      {"cancelled, changed by the window", "False", {{L("Kalan_Banka"), L("True")}}, true, true, nullptr},
  };
  for (const auto& d : durumlar) {
    SCOPED_TRACE(d.ad);
    kayitliFatura(over({{L("Toplam_Fiyat"), 1000.0}, {L("Kdv"), 180.0}, {L("Kdv_Matrah"), 1000.0}}, d.ek));
    Aktif_Is_Bitimi_Kilitle = L(d.kilit);
    NoticeRecorder notices;
    std::optional<Ticari_Belge::Islem> izin;
    if (d.iptal) izin.emplace(*belge, Belge_Islemi::Iptal);
    bool duzenlendi = true;
    try {
      h().edit();
    } catch (const Abort&) {
      duzenlendi = false;
    }
    EXPECT_EQ(duzenlendi, d.duzenlenir);
    EXPECT_EQ(notices.notices, d.uyari ? QStringList{L(d.uyari)} : QStringList{});
    if (h().editing()) h().cancel();
  }
}

// The profile button opens the registered picker: every profile for a
// wholesale invoice, only the Express ones for a quick cash sale. The
// chosen profile and its kind of paper go into the header being edited.
TEST_P(FaturaBaslik, TheProfileButtonTakesThePickersChoice) {
  registerCommonWindows();
  const struct {
    const char* tur;
    const char* yazilan;
    const char* listelenen;
    const char* secilen;
    const char* fisTuru;
  } durumlar[] = {
      {"Faturalı Toptan Satış", "FI", "EXPFAT,EXPRESS,FATURALANDI,FIS,KAPALI,MUHASEBE", "FIS", "Fiş"},
      {"Express Kasa", "EXPF", "EXPFAT,EXPRESS", "EXPFAT", "Fatura"},
  };
  for (const auto& d : durumlar) {
    SCOPED_TRACE(d.tur);
    kayitliFatura({}, d.tur);
    dialogs::Script script;
    QString listelenen;
    script.onDialog([&](QDialog& dlg) {
      auto& picker = dynamic_cast<TFormFis_Tur_Ara&>(dlg);
      showActive(&picker);
      listelenen = listedColumn(picker.ADOQueryFis_Turu, L("Fis_Adi"));
      typeIntoFocus(L(d.yazilan));
      press(Qt::Key_Return);
      return picker.result();
    });
    SpeedButton2Click(*fatura, frame.get());
    EXPECT_EQ(listelenen, L(d.listelenen));
    EXPECT_EQ(h().state(), DatasetState::Edit);
    EXPECT_EQ(textOf(h(), L("Faturalandi")), L(d.secilen));
    EXPECT_EQ(textOf(h(), L("Fis_Turu")), L(d.fisTuru));
    // Saved with the header, not before.
    EXPECT_EQ(kayitli("Faturalandi").toString(), L("FATURALANDI"));
    h().cancel();
  }
}

// An invoice with payment rows takes only a profile that posts to the
// accounts, and is saved at once; an invoice waiting for approval opens no
// picker, a cancelled one says why.
TEST_P(FaturaBaslik, TheProfileButtonGuardsAnInvoiceWithPayments) {
  registerCommonWindows();
  const auto sec = [this](dialogs::Script& script, const char* yazilan) {
    script.onDialog([yazilan](QDialog& dlg) {
      auto& picker = dynamic_cast<TFormFis_Tur_Ara&>(dlg);
      showActive(&picker);
      typeIntoFocus(L(yazilan));
      press(Qt::Key_Return);
      return picker.result();
    });
    SpeedButton2Click(*fatura, frame.get());
  };
  const qint64 baslik = kayitliFatura();
  insert("Kapali_Fatura", {{L("Islem_No"), baslik}, {L("Islem_Tipi"), L("Nakit")}, {L("TLTutar"), 300.0}});
  {
    dialogs::Script script;
    NoticeRecorder notices;
    sec(script, "KAP");
    EXPECT_EQ(notices.notices, QStringList{L("Hesap Planı: Hesap Planı Çıkartılmış Bir İşlemde Cari Entegresi Kesilmiş "
                                             "Bir Fiş Türü Girilemez...!")});
    EXPECT_EQ(h().state(), DatasetState::Browse);
    EXPECT_EQ(kayitli("Faturalandi").toString(), L("FATURALANDI"));
  }
  {
    dialogs::Script script;
    NoticeRecorder notices;
    sec(script, "FI");
    EXPECT_TRUE(notices.notices.isEmpty());
    EXPECT_EQ(h().state(), DatasetState::Browse);
    EXPECT_EQ(kayitli("Faturalandi").toString(), L("FIS"));
    EXPECT_EQ(kayitli("Fis_Turu").toString(), L("Fiş"));
  }
  EXPECT_FALSE(Odeme_Satiri_Yok(*fatura));

  // No picker: a script without a window answer would be asked.
  Aktif_Is_Bitimi_Kilitle = L("True");
  kayitliFatura({{L("Kesideci"), L("K")}, {L("Toplam_Fiyat"), 1000.0}, {L("Kdv"), 180.0}, {L("Kdv_Matrah"), 1000.0}});
  EXPECT_TRUE(Odeme_Satiri_Yok(*fatura));
  dialogs::Script script;
  NoticeRecorder notices;
  SpeedButton2Click(*fatura, frame.get());
  kayitliFatura({{L("Kalan_Banka"), L("True")}});
  SpeedButton2Click(*fatura, frame.get());
  EXPECT_TRUE(script.shown().isEmpty());
  EXPECT_TRUE(script.unanswered().isEmpty());
  EXPECT_EQ(notices.notices, QStringList{L("İptal Fatura: İptal Edilmiş Faturada Değişiklik Yapamazsınız...!")});
}

// "Yeni (F8)": a quick cash sale gets the walk-in account and its first
// line at once (its header saved for it), another kind opens the customer
// pick; a header that cannot be saved, or a line still being typed, stops
// the command.
TEST_P(FaturaBaslik, TheNewCommandAppendsAHeaderOfTheKind) {
  registerAccountsWindows();
  // The customer search is answered by giving it up.
  int secimler = 0;
  dialogs::Script script;
  script.onDialog([&secimler](QDialog& d) {
    if (QLatin1String(d.metaObject()->className()) == QLatin1String("TFormMusAra")) ++secimler;
    return int(QDialog::Rejected);
  });
  belgeAc();
  belge->Turu_Ac(L("Express Kasa"));
  ASSERT_TRUE(BitBtnYeniClick(*fatura, frame.get()));
  EXPECT_EQ(secimler, 0);
  EXPECT_EQ(h().state(), DatasetState::Browse);
  for (const char* alan : {"Cari_Kod", "Musteri_No", "Ad", "Soyad"})
    EXPECT_EQ(kayitli(alan).toString(), L("PESIN")) << alan;
  EXPECT_EQ(lines().state(), DatasetState::Insert);
  // The line without an item stops the next one.
  EXPECT_FALSE(BitBtnYeniClick(*fatura, frame.get()));
  lines().cancel();

  belge->Turu_Ac(L("Faturalı Toptan Satış"));
  ASSERT_TRUE(BitBtnYeniClick(*fatura, frame.get()));
  EXPECT_EQ(secimler, 1);
  EXPECT_EQ(h().state(), DatasetState::Insert);
  EXPECT_TRUE(textOf(h(), L("Musteri_No")).isEmpty());
  // Without a customer the header cannot be saved: no second one.
  EXPECT_FALSE(BitBtnYeniClick(*fatura, frame.get()));
  EXPECT_EQ(secimler, 1);
  EXPECT_EQ(satirSayisi("Satis_Islem"), 1);
}

}  // namespace
