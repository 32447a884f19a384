// The invoice's own steps around a line's save and delete, through the open
// invoice on both engines: the debt check of the sale kinds, the refusals
// of a line (personnel, account codes, discount limit, payment plan), the
// archive numbers drawn inside the save, the audit rows, the line delete
// with its question, its refusals and its instalments, and a failure after
// the save or delete leaving nothing behind. The company's invariants hold
// after every step.
#include <gtest/gtest.h>

#include <QDate>
#include <functional>

#include "data/Balmo_Language.h"
#include "data/Fields.h"
#include "data/Globals.h"
#include "data/Ticari_Belge.h"
#include "fixtures/Notices.h"
#include "invoices/InvoiceAccountFixture.h"
#include "invoices/Satis_Islem_Satir_Kayit.h"
#include "platform/Database.h"
#include "platform/Dialogs.h"

namespace {

const QString kHesapPlani = L("Hesap Planı: Hesap Planı Çıkarılmış Bir Kayıtta Değişiklik Yapamazsınız...!");

class SatirKayit : public InvoiceAccountTest {
 protected:
  void SetUp() override {
    CompanyTest::SetUp();
    if (HasFatalFailure()) return;
    documentCompany({{"TL", 1.0}, {"USD", 28.0}},
                    {"Cari", "GCari", "Taksitler", "Fis_Turu", "Kapali_Fatura", "Kalan_Borc_Uyarisi", "Birim",
                     "Depo_Stoklari", "Fis_Ana", "Fis_Alt", "SistemMuh", "Fis_Kodl"});
    // The chart of accounts the lines' account-code fields check.
    db->exec(L("INSERT INTO SistemMuh (ilk_Kod, Orta_Kod, Son_Kod, En_Skont) VALUES (3, 0, 0, '0')"));
    for (const char* kod : {"120", "391", "600"})
      db->exec(L("INSERT INTO Fis_Kodl (Kod, Kod_Adi) VALUES (:k, :k)"), {{L("k"), L(kod)}});
    db->exec(
        L("INSERT INTO Stok (Mal_Kodu, Mal_Adi, Birim, Alis_Fiyat1, Alis_Kur1) "
          "VALUES ('K1', 'Kalem', 'ADET', 50, 'TL')"));
    db->exec(L("INSERT INTO Birim (Mal_Kodu, Birim, Miktar) VALUES ('K1', 'ADET', 1)"));
    db->exec(L("INSERT INTO Musteri (Musteri_No, Ad) VALUES ('M1', 'Ali')"));
    db->exec(L("INSERT INTO Fis_Turu (Fis_Adi, Cari_Entegre) VALUES ('Fatura', 'True'), ('Kapalı', 'False')"));
    db->exec(L("UPDATE Baslangic SET Satir_Arsiv_No = 41"));
    start();
  }
  void TearDown() override {
    Aktif_Yuzde_Indirim = -1;
    Aktif_Is_Bitimi_Kilitle.clear();
    InvoiceAccountTest::TearDown();
  }

  // A line typed by the user into the open invoice and saved: one K1 at
  // `fiyat` TL and 18 % VAT, not moving stock, with `more` put over it.
  // Returns its Kayit_No.
  qint64 typeLine(double fiyat, const SqlParams& more = {}) {
    lines().append();
    fillLine(fiyat, more);
    lines().post();
    return valueOf(lines(), L("Kayit_No")).toLongLong();
  }
  void fillLine(double fiyat, const SqlParams& more = {}) {
    for (const auto& [k, v] : typedLine({{L("Mal_Kodu"), L("K1")}}, fiyat, 18, "HAYIR", more))
      lines().field(k).setValue(v);
  }
  void changeLine(qint64 satir, const SqlParams& values) {
    ASSERT_TRUE(lines().locate(L("Kayit_No"), satir));
    lines().edit();
    for (const auto& [k, v] : values) lines().field(k).setValue(v);
    lines().post();
  }
  bool goTo(qint64 satir) { return lines().locate(L("Kayit_No"), satir); }
  // Columns of saved lines set behind the open document, which then reads
  // its lines again.
  void setLine(qint64 satir, const QString& assignments) {
    db->exec(L("UPDATE Satis_Alt SET %1 WHERE Kayit_No = :k").arg(assignments), {{L("k"), satir}});
    lines().requery();
  }

  int count(const QString& sql, const SqlParams& p = {}) { return db->scalar(sql, p).toInt(); }
  bool lineExists(qint64 satir) {
    return count(L("SELECT COUNT(*) FROM Satis_Alt WHERE Kayit_No = :k"), {{L("k"), satir}}) == 1;
  }
  int invoiceLines() { return count(L("SELECT COUNT(*) FROM Satis_Alt WHERE Islem_No = :h"), {{L("h"), header}}); }
  double counter() { return db->scalar(L("SELECT Satir_Arsiv_No FROM Baslangic")).toDouble(); }
  int logRows(const char* odeme) {
    return count(L("SELECT COUNT(*) FROM Logfile WHERE Odeme = :o"), {{L("o"), L(odeme)}});
  }
  // The per-line instalments of a line.
  int lineInstalments(qint64 satir) {
    return count(L("SELECT COUNT(*) FROM Taksitler WHERE Satir_Katir_No = :k"), {{L("k"), satir}});
  }
  // The payments of the invoice: one posted row and the automatic rest row
  // "*" holding `kalan`.
  void payments(double kalan) {
    db->exec(L("DELETE FROM Kapali_Fatura"));
    insert("Kapali_Fatura", {{L("Islem_No"), header}, {L("Islem_Tipi"), L("Nakit")}, {L("TLTutar"), 100.0}});
    insert("Kapali_Fatura", {{L("Islem_No"), header}, {L("Islem_Tipi"), L("*")}, {L("TLTutar"), kalan}});
  }

  void expectInvariants(const char* step) {
    const QStringList faults = fixtures::companyInvariants(*db);
    EXPECT_TRUE(faults.isEmpty()) << step << ":\n" << faults.join(QLatin1Char('\n')).toStdString();
  }
};
BALMO_ON_BOTH_ENGINES(SatirKayit);

// The customer's overdue debt refuses a new line of the sale invoices as it
// does one of the sale notes; the other kinds are not checked.
TEST_P(SatirKayit, TheDebtCheckStopsTheSaleInvoicesLines) {
  settings(L("Borclulari_Uyar = 'True', Uyari_Tutar = 100, Uyari_Doviz = 'TL', Uyari_Gun = 0"));
  insert("Kalan_Borc_Uyarisi", {{L("Cari_Kod"), L("C1")},
                                {L("Kalan_Miktar"), 100.0},
                                {L("Kalan_Doviz"), L("TL")},
                                {L("Uyari_Gun"), 0},
                                {L("Uyar"), L("True")},
                                {L("Uyari_Durum"), L("False")},
                                {L("Miktar_Uyari_Durum"), L("False")}});
  // The account owes 1180, due on 1 April 2026.
  invoice(Islem_Faturali_Toptan_Satis);
  save();
  ASSERT_NEAR(balance(), 1180, 1e-9);

  const struct {
    const QString& kind;
    bool refused;
  } cases[] = {
      {Islem_Faturali_Toptan_Satis, true}, {Islem_Faturali_Perakende_Satis, true}, {Islem_Toptan_Satis, true},
      {Islem_Express_Kasa, false},         {Islem_Faturali_Alis, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.kind.toStdString());
    invoice(c.kind);
    const int before = invoiceLines();
    dialogs::Script script;
    if (c.refused) {
      EXPECT_THROW(typeLine(100), Abort);
      lines().cancel();
      EXPECT_EQ(invoiceLines(), before);
      ASSERT_EQ(script.shown().size(), 1);
      EXPECT_EQ(script.shown().at(0).caption, L("İşlem Yapma Engeli"));
    } else {
      typeLine(100);
      EXPECT_EQ(invoiceLines(), before + 1);
      EXPECT_TRUE(script.shown().isEmpty());
    }
    expectInvariants("line");
  }
}

// A sale invoice, like a sale note, warns of a price below the item's
// purchase price (50) once the line is saved; a purchase return does not.
TEST_P(SatirKayit, SaleInvoicesWarnOfAPriceBelowPurchase) {
  settings(L("Alis_Alt = 'True'"));
  const struct {
    const QString& kind;
    bool warned;
  } cases[] = {
      {Islem_Faturali_Toptan_Satis, true},
      {Islem_Faturali_Perakende_Satis, true},
      {Islem_Express_Kasa, true},
      {Islem_Faturali_Alis_Iade, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.kind.toStdString());
    invoice(c.kind);
    dialogs::Script script;
    const qint64 satir = typeLine(40, {{L("Stok"), L("EVET")}});
    EXPECT_TRUE(lineExists(satir));
    QStringList told;
    for (const dialogs::Shown& s : script.shown()) told << s.caption;
    EXPECT_EQ(told, c.warned ? QStringList{L("Satış Fiyatı<Alış Fiyatı")} : QStringList{});
  }
}

// Each of the invoice's checks refuses a line with its own notice and the
// refused save leaves nothing: no line, no audit row, no archive number.
TEST_P(SatirKayit, RefusalsOfALineWriteNothing) {
  const struct {
    const char* what;
    const char* settings;  // Sistem columns
    bool muhasebe;         // the profile posts to accounting
    double limit;          // Aktif_Yuzde_Indirim
    SqlParams line;
    const char* notice;  // empty: saved
  } cases[] = {
      // clang-format off
      {"personnel", "Personel_Sart = 'True'", false, -1, {}, "Personel Belirtimi Yapın: Personel Belirtmeden İşlem Yapamazsınız...!"},
      {"personnel given", "Personel_Sart = 'True'", false, -1, {{L("Personel"), L("P1")}}, ""},
      {"counter account", "", true, -1, {{L("Kdv_Muh_Kod"), L("391")}},
       "Muhasebe Kod Eksikliği: Satır İçin Muhasebe Kodunu Belirtmeden Kaydedemezsiniz...!"},
      {"VAT account", "", true, -1, {{L("Krs_Muh_Kod"), L("600")}},
       "Muhasebe Kod Eksikliği: Satır İçin KDV Muhasebe Kodunu Belirtmeden Kaydedemezsiniz...!"},
      {"no VAT, no VAT account", "", true, -1, {{L("Krs_Muh_Kod"), L("600")}, {L("KDV_O"), 0.0}}, ""},
      {"both accounts", "", true, -1, {{L("Krs_Muh_Kod"), L("600")}, {L("Kdv_Muh_Kod"), L("391")}}, ""},
      {"discounts 6 + 5 over 10", "", false, 10, {{L("Indirim"), 6.0}, {L("Ind_Mik2"), 5.0}},
       "İndirim Yüzdesi: Belirtilen Yüzde Oranı Limitinizden Yüksektir"},
      {"discounts 5 + 5 at 10", "", false, 10, {{L("Indirim"), 5.0}, {L("Ind_Mik2"), 5.0}}, ""},
      {"no limit", "", false, -1, {{L("Indirim"), 30.0}, {L("Ind_Mik2"), 30.0}}, ""},
      // clang-format on
  };
  settings(L("Arsiv_No_Sarti = 'ARSIV'"));
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    settings(L("Personel_Sart = 'False'"));
    if (*c.settings) settings(L(c.settings));
    db->exec(L("UPDATE Fis_Turu SET Muhasebe_Enteg = :m"), {{L("m"), c.muhasebe ? L("True") : L("False")}});
    Aktif_Yuzde_Indirim = c.limit;
    invoice(Islem_Faturali_Toptan_Satis, 1000, 18, {{L("Ozel_Kod"), L("ARSIV")}, {L("Muh_Kod"), L("120")}});
    // The line already there has its accounts: the voucher balances.
    db->exec(L("UPDATE Satis_Alt SET Kdv_Muh_Kod = '391', Krs_Muh_Kod = '600' WHERE Kayit_No = :k"),
             {{L("k"), line}});
    lines().requery();
    const int before = invoiceLines();
    const double numara = counter();
    const int logs = logRows("Stok Etkile Önce");
    NoticeRecorder notices;
    if (*c.notice) {
      EXPECT_THROW(typeLine(100, c.line), Abort);
      EXPECT_EQ(notices.notices, QStringList{L(c.notice)});
      lines().cancel();
      EXPECT_EQ(invoiceLines(), before);
      EXPECT_EQ(counter(), numara);
      EXPECT_EQ(logRows("Stok Etkile Önce"), logs);
    } else {
      typeLine(100, c.line);
      EXPECT_TRUE(notices.notices.isEmpty()) << notices.notices.join(L("; ")).toStdString();
      EXPECT_EQ(invoiceLines(), before + 1);
      EXPECT_EQ(counter(), numara + 1);
      EXPECT_EQ(logRows("Stok Etkile Önce"), logs + 1);
    }
    expectInvariants(c.what);
  }
}

// Under the archive condition (Sistem and the header's special code equal
// but for the case of ASCII letters) new lines without Seri_No take the
// counter's next numbers, drawn inside the save: a refused save gives its
// number back. A line that has a Seri_No keeps it; another code draws none.
TEST_P(SatirKayit, ArchiveNumbersAreDrawnInsideTheSave) {
  settings(L("Arsiv_No_Sarti = 'Arsiv'"));
  invoice(Islem_Faturali_Toptan_Satis, 1000, 18, {{L("Ozel_Kod"), L("aRSIV")}});
  const qint64 a = typeLine(100);
  const qint64 b = typeLine(200);
  EXPECT_EQ(textOf(lines(), L("Seri_No")), L("43"));
  EXPECT_EQ(db->scalar(L("SELECT Seri_No FROM Satis_Alt WHERE Kayit_No = :k"), {{L("k"), a}}).toString(), L("42"));
  EXPECT_EQ(db->scalar(L("SELECT Seri_No FROM Satis_Alt WHERE Kayit_No = :k"), {{L("k"), b}}).toString(), L("43"));
  EXPECT_EQ(counter(), 43);
  expectInvariants("two lines");

  // A refused save draws nothing, and the next line takes the next number.
  EXPECT_THROW(typeLine(100, {{L("Miktar"), 0.0}}), Abort);
  lines().cancel();
  EXPECT_EQ(counter(), 43);
  const qint64 c = typeLine(100);
  EXPECT_EQ(db->scalar(L("SELECT Seri_No FROM Satis_Alt WHERE Kayit_No = :k"), {{L("k"), c}}).toString(), L("44"));

  // A change keeps the number; a line with its own keeps its own.
  changeLine(a, {{L("Fiyat"), 150.0}});
  const qint64 d = typeLine(100, {{L("Seri_No"), L("X7")}});
  EXPECT_EQ(db->scalar(L("SELECT Seri_No FROM Satis_Alt WHERE Kayit_No = :k"), {{L("k"), a}}).toString(), L("42"));
  EXPECT_EQ(db->scalar(L("SELECT Seri_No FROM Satis_Alt WHERE Kayit_No = :k"), {{L("k"), d}}).toString(), L("X7"));
  EXPECT_EQ(counter(), 44);

  // "ı" is no ASCII letter: "Arsıv" is not "ARSIV".
  invoice(Islem_Faturali_Toptan_Satis, 1000, 18, {{L("Ozel_Kod"), L("Arsıv")}});
  const qint64 e = typeLine(100);
  EXPECT_TRUE(db->scalar(L("SELECT Seri_No FROM Satis_Alt WHERE Kayit_No = :k"), {{L("k"), e}}).toString().isEmpty());
  EXPECT_EQ(counter(), 44);
  expectInvariants("end");
}

// The audit row before a line is written: the header's kind, the code with
// the warehouse before and after the edit, the quantity, unit and the
// item's remaining stock before the save.
TEST_P(SatirKayit, TheAuditRowBeforeTheSave) {
  invoice(Islem_Faturali_Alis);
  const qint64 satir = typeLine(100, {{L("Depo"), L("D1")}, {L("Miktar"), 3.0}});
  changeLine(satir, {{L("Depo"), L("D2")}});
  Dataset log(db.get(), L("SELECT Islem_T, Islem, Miktar, Birim_T, Kalan_Miktar FROM Logfile "
                          "WHERE Odeme = :o ORDER BY Kayit_no"));
  log.setParam(L("o"), L("Stok Etkile Önce"));
  log.open();
  ASSERT_EQ(log.recordCount(), 2);
  const double kalan = db->scalar(L("SELECT Kalan_Mal FROM Stok WHERE Mal_Kodu = 'K1'")).toDouble();
  const char* texts[] = {"K1 Ö.D=D1 Ş.D=D1", "K1 Ö.D=D1 Ş.D=D2"};
  int i = 0;
  for (log.first(); !log.eof(); log.next(), ++i) {
    EXPECT_EQ(textOf(log, L("Islem_T")), Islem_Faturali_Alis);
    EXPECT_EQ(textOf(log, L("Islem")), L(texts[i]));
    EXPECT_DOUBLE_EQ(numberOf(log, L("Miktar")), 3);
    EXPECT_EQ(textOf(log, L("Birim_T")), L("ADET"));
    // This invoice moves no stock (its lines are "HAYIR").
    EXPECT_DOUBLE_EQ(numberOf(log, L("Kalan_Miktar")), kalan);
  }
}

// With payment rows posted, a line may take off the open amount only what
// the automatic rest row still holds, on its save and on its delete.
TEST_P(SatirKayit, PaymentRowsHoldTheLinesBack) {
  invoice(Islem_Faturali_Toptan_Satis, 1000, 0);
  save();
  const qint64 satir = typeLine(500, {{L("KDV_O"), 0.0}});
  payments(100);
  NoticeRecorder notices;
  // 500 → 300 takes 200 off: more than 100.
  EXPECT_THROW(changeLine(satir, {{L("Fiyat"), 300.0}}), Abort);
  lines().cancel();
  ASSERT_TRUE(goTo(satir));
  EXPECT_THROW(Fatura_Satir_Sil(*fatura), Abort);
  EXPECT_EQ(notices.notices, (QStringList{kHesapPlani, kHesapPlani}));
  EXPECT_DOUBLE_EQ(db->scalar(L("SELECT Fiyat FROM Satis_Alt WHERE Kayit_No = :k"), {{L("k"), satir}}).toDouble(), 500);
  EXPECT_TRUE(lineExists(satir));

  // Raising a line is free; lowering it within the rest row is allowed.
  changeLine(satir, {{L("Fiyat"), 600.0}});
  changeLine(satir, {{L("Fiyat"), 520.0}});
  payments(600);
  ASSERT_TRUE(goTo(satir));
  Fatura_Satir_Sil(*fatura);
  EXPECT_FALSE(lineExists(satir));
  EXPECT_EQ(notices.notices.size(), 3);
  EXPECT_EQ(notices.notices.last(), L("Satır Sil: K1 Kodlu Kayıt Silindi...!"));
  expectInvariants("deleted");
}

// A line's own instalments follow its save: 200 in two, then in four,
// each with its account row, also when the line totals are not summed and
// the header's after-save does not run.
TEST_P(SatirKayit, ALinesInstalmentsFollowItsSave) {
  for (const char* toplamsiz : {"False", "True"}) {
    SCOPED_TRACE(toplamsiz);
    settings(L("Alt_Toplam_Hesapma = 'False'"));
    invoice(Islem_Verilen_Hizmet_Faturasi, 300, 0);
    save([](Dataset& b) { b.field(L("Satir_Taksit")).setValue(L("True")); });
    settings(L("Alt_Toplam_Hesapma = '%1'").arg(L(toplamsiz)));
    const qint64 satir = typeLine(200, {{L("KDV_O"), 0.0}, {L("Taksit_Say"), 2}, {L("Stok"), L("EVET")}});
    for (const auto& [sayi, tutar] : {std::pair{2, 100.0}, std::pair{4, 50.0}}) {
      SCOPED_TRACE(sayi);
      if (sayi == 4) changeLine(satir, {{L("Taksit_Say"), 4}});
      int n = 0;
      for (const auto& t : rows())
        if (t.key.startsWith(QString::number(satir) + L("F"))) {
          ++n;
          EXPECT_DOUBLE_EQ(t.miktar, tutar);
          EXPECT_DOUBLE_EQ(cari(fKey(t.kayitNo), "Cari_Borc").toDouble(), tutar);
        }
      EXPECT_EQ(n, sayi);
      expectInvariants("saved");
    }
  }
}

// The delete command asks before a stock line goes: No keeps the line and
// its instalments; Yes deletes it with its own instalments (their account
// rows too) and writes the audit row "Sil". A line that moves no stock goes
// without a question. With the header's totals not summed
// (Alt_Toplam_Hesapma) the instalments still go with their line.
TEST_P(SatirKayit, DeletingALineAsksAndTakesItsInstalments) {
  for (const char* toplamsiz : {"False", "True"}) {
    SCOPED_TRACE(toplamsiz);
    settings(L("Alt_Toplam_Hesapma = 'False'"));
    invoice(Islem_Verilen_Hizmet_Faturasi, 300, 0);
    const qint64 ikinci =
        addLine(Islem_Verilen_Hizmet_Faturasi, 60, 0, {{L("Taksit_Say"), 2}, {L("Stok"), L("HAYIR")}});
    setLine(line, L("Taksit_Say = 3, Stok = 'EVET'"));
    save([](Dataset& b) { b.field(L("Satir_Taksit")).setValue(L("True")); });
    ASSERT_EQ(lineInstalments(line), 3);
    ASSERT_EQ(lineInstalments(ikinci), 2);
    std::vector<qint64> taksitler;
    for (const auto& t : rows())
      if (t.key.startsWith(QString::number(line) + L("F"))) taksitler.push_back(t.kayitNo);
    settings(L("Alt_Toplam_Hesapma = '%1'").arg(L(toplamsiz)));

    {
      dialogs::Script script;
      script.answer(dialogs::Answer::No);
      ASSERT_TRUE(goTo(line));
      EXPECT_THROW(Fatura_Satir_Sil(*fatura), Abort);
      ASSERT_EQ(script.shown().size(), 1);
      EXPECT_EQ(script.shown().at(0).caption, L("Kayıt Sil"));
      EXPECT_EQ(script.shown().at(0).text, L("Kalem Malını Silmek İstediğinize Eminmisiniz...?"));
      EXPECT_TRUE(lineExists(line));
      EXPECT_EQ(lineInstalments(line), 3);
      EXPECT_EQ(logRows("Sil"), 0);
      expectInvariants("answered No");
    }
    {
      dialogs::Script script;
      script.answer(dialogs::Answer::Yes);
      NoticeRecorder notices;
      ASSERT_TRUE(goTo(line));
      Fatura_Satir_Sil(*fatura);
      EXPECT_FALSE(lineExists(line));
      EXPECT_EQ(lineInstalments(line), 0);
      for (qint64 t : taksitler) EXPECT_EQ(cariRows(fKey(t)), 0);
      EXPECT_EQ(lineInstalments(ikinci), 2);
      EXPECT_EQ(notices.notices, QStringList{L("Satır Sil: K1 Kodlu Kayıt Silindi...!")});
      Dataset log(db.get(), L("SELECT Islem_T, Islem, Miktar FROM Logfile WHERE Odeme = 'Sil'"));
      log.open();
      ASSERT_EQ(log.recordCount(), 1);
      EXPECT_EQ(textOf(log, L("Islem_T")), Islem_Verilen_Hizmet_Faturasi + L(" Sil"));
      EXPECT_EQ(textOf(log, L("Islem")), L("K1"));
      EXPECT_DOUBLE_EQ(numberOf(log, L("Miktar")), double(line));
      expectInvariants("answered Yes");
    }
    {
      dialogs::Script script;  // nothing queued: a question would throw
      ASSERT_TRUE(goTo(ikinci));
      Fatura_Satir_Sil(*fatura);
      EXPECT_FALSE(lineExists(ikinci));
      EXPECT_EQ(lineInstalments(ikinci), 0);
      EXPECT_TRUE(script.shown().isEmpty());
      expectInvariants("no stock");
    }
    db->exec(L("DELETE FROM Logfile"));
  }
}

// A component of a produced product is not deleted on its own under
// Uretim_Mod, nor is any line of an invoice waiting for approval; the
// document's own delete takes them.
TEST_P(SatirKayit, LinesThatStay) {
  settings(L("Uretim_Mod = 'True'"));
  invoice(Islem_Faturali_Toptan_Satis, 100, 0);
  setLine(line, L("Per_Ozel_Kod = 'P1'"));
  NoticeRecorder notices;
  ASSERT_TRUE(goTo(line));
  EXPECT_THROW(Fatura_Satir_Sil(*fatura), Abort);
  EXPECT_EQ(notices.notices, QStringList{L("Üretilen Ürünü Sil: Üretilen Ürünleri Listeden Tek Tek Silemezsiniz...!")});
  EXPECT_TRUE(lineExists(line));

  {
    Ticari_Belge::Islem iptal(*belge, Belge_Islemi::Iptal);
    ASSERT_TRUE(goTo(line));
    lines().deleteRecord();
  }
  EXPECT_FALSE(lineExists(line));
  expectInvariants("produced");

  // Waiting for approval: refused without a word.
  settings(L("Uretim_Mod = 'False'"));
  invoice(Islem_Faturali_Toptan_Satis, 100, 0);
  save([](Dataset& b) { b.field(L("Kesideci")).setValue(L("K")); });
  Aktif_Is_Bitimi_Kilitle = L("True");
  notices.notices.clear();
  ASSERT_TRUE(goTo(line));
  EXPECT_THROW(lines().deleteRecord(), Abort);
  Aktif_Is_Bitimi_Kilitle.clear();
  EXPECT_TRUE(notices.notices.isEmpty());
  EXPECT_TRUE(lineExists(line));
}

// A failure after a line's save or in its delete's last step takes
// everything of it back (the line, its archive number, its audit rows, the
// header's totals, the instalments); the document is left ready, and the
// next save and delete go through in full.
TEST_P(SatirKayit, AFailureAfterTheSaveOrDeleteLeavesNothing) {
  settings(L("Arsiv_No_Sarti = 'ARSIV'"));
  invoice(Islem_Verilen_Hizmet_Faturasi, 300, 0);
  setLine(line, L("Taksit_Say = 3"));
  save([](Dataset& b) {
    b.field(L("Satir_Taksit")).setValue(L("True"));
    b.field(L("Ozel_Kod")).setValue(L("ARSIV"));
  });
  ASSERT_EQ(lineInstalments(line), 3);
  const auto state = [this] {
    return QStringList{
        QString::number(invoiceLines()),
        QString::number(counter()),
        QString::number(count(L("SELECT COUNT(*) FROM Logfile"))),
        QString::number(count(L("SELECT COUNT(*) FROM Taksitler"))),
        QString::number(count(L("SELECT COUNT(*) FROM Cari"))),
        db->scalar(L("SELECT Genel_Toplam FROM Satis_Islem WHERE Kayit_No = :h"), {{L("h"), header}}).toString()};
  };
  const QStringList before = state();

  auto failing = [](std::function<void()>& hook) {
    std::function<void()> kept = hook;
    hook = [kept] {
      if (kept) kept();
      throw DatabaseError(L("Bağlantı koptu"));
    };
    return kept;
  };

  const std::function<void()> sonrasi = failing(belge->Satir_Kaydedildi);
  EXPECT_THROW(typeLine(200, {{L("KDV_O"), 0.0}, {L("Taksit_Say"), 2}, {L("Stok"), L("EVET")}}), DatabaseError);
  EXPECT_EQ(state(), before);
  EXPECT_EQ(h().state(), DatasetState::Browse);
  expectInvariants("failed save");
  belge->Satir_Kaydedildi = sonrasi;
  // The line is still being typed: saved again, it goes through in full.
  ASSERT_EQ(lines().state(), DatasetState::Insert);
  lines().post();
  const qint64 yeni = valueOf(lines(), L("Kayit_No")).toLongLong();
  EXPECT_EQ(textOf(lines(), L("Seri_No")), L("42"));
  EXPECT_EQ(counter(), 42);
  EXPECT_EQ(lineInstalments(yeni), 2);
  EXPECT_DOUBLE_EQ(
      db->scalar(L("SELECT Genel_Toplam FROM Satis_Islem WHERE Kayit_No = :h"), {{L("h"), header}}).toDouble(), 500);
  EXPECT_TRUE(fixtures::documentTotalFaults(*db, header).isEmpty());
  expectInvariants("saved again");

  const QStringList saved = state();
  const std::function<void()> silindi = failing(belge->Satir_Silindi);
  {
    NoticeRecorder notices;
    ASSERT_TRUE(goTo(line));
    EXPECT_THROW(Fatura_Satir_Sil(*fatura), DatabaseError);
    EXPECT_TRUE(notices.notices.isEmpty());
  }
  EXPECT_EQ(state(), saved);
  EXPECT_EQ(lineInstalments(line), 3);
  expectInvariants("failed delete");
  belge->Satir_Silindi = silindi;
  ASSERT_TRUE(goTo(line));
  Fatura_Satir_Sil(*fatura);
  EXPECT_FALSE(lineExists(line));
  EXPECT_EQ(lineInstalments(line), 0);
  EXPECT_EQ(lineInstalments(yeni), 2);
  EXPECT_TRUE(fixtures::documentTotalFaults(*db, header).isEmpty());
  expectInvariants("deleted");
}

}  // namespace
