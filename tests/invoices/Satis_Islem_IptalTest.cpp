// Cancelling an invoice ("İptal Et") through the open invoice, on both
// engines: a sale with a down payment, two instalments, a VAT row kept
// apart, its voucher and a stock line loses all of them while cancelled and
// gets them back when restored; an invoice that took two delivery notes in
// frees them (at once, or at the save of a header being edited) and then
// stays cancelled; the refusals of an invoice waiting for approval or with
// payment rows; and a cancel failing at its last step leaves the invoice as
// it was. The company's invariants hold after every step.
#include <gtest/gtest.h>

#include <QDate>
#include <functional>

#include "data/Balmo_Language.h"
#include "data/DataModule1.h"
#include "data/Globals.h"
#include "fixtures/ModelTables.h"
#include "fixtures/Notices.h"
#include "invoices/InvoiceAccountFixture.h"
#include "platform/Database.h"
#include "platform/Dialogs.h"

namespace {

class FaturaIptal : public InvoiceAccountTest {
 protected:
  void SetUp() override {
    CompanyTest::SetUp();
    if (HasFatalFailure()) return;
    documentCompany({{"TL", 1.0}, {"USD", 28.0}},
                    {"Cari", "GCari", "Taksitler", "Fis_Turu", "Kapali_Fatura", "Fis_Ana", "Fis_Alt", "Fis_Kodl",
                     "SistemMuh", "Depo_Stoklari", "Birim"});
    db->exec(L("INSERT INTO SistemMuh (ilk_Kod, Orta_Kod, Son_Kod, En_Skont) VALUES (3, 2, 0, '0')"));
    db->exec(L("INSERT INTO Stok (Mal_Kodu, Mal_Adi, Birim, Kalan_Mal, Alis_Fiyat1, Alis_Kur1) "
               "VALUES ('K1', 'Kalem', 'ADET', 0, 50, 'TL')"));
    db->exec(L("INSERT INTO Birim (Mal_Kodu, Birim, Miktar) VALUES ('K1', 'ADET', 1)"));
    db->exec(L("INSERT INTO Musteri (Musteri_No, Ad) VALUES ('M1', 'Ali')"));
    db->exec(L("INSERT INTO Fis_Turu (Fis_Adi, Fis_Turu, Cari_Entegre, Stok_Entegre, Muhasebe_Enteg) "
               "VALUES ('Fatura', 'Fatura', 'True', 'True', 'True')"));
    for (const char* kod : {"100", "100.01", "120", "120.01", "391", "391.01", "600", "600.01"})
      db->exec(L("INSERT INTO Fis_Kodl (Kod, Kod_Adi) VALUES (:k, :k)"), {{L("k"), L(kod)}});
    db->exec(L("UPDATE Sistem SET Sifir_Alti = 'İzin Ver', Depo_Kontrolu = 'False', Son_Alis_Uyg = 'False'"));
    savedLock = Aktif_Is_Bitimi_Kilitle;
    Aktif_Is_Bitimi_Kilitle = L("False");
    start();
  }
  void TearDown() override {
    Aktif_Is_Bitimi_Kilitle = savedLock;
    InvoiceAccountTest::TearDown();
  }

  // A wholesale sale of 1000 + 18 % VAT kept apart from the total, on paper
  // "Fatura" with its accounts, whose line took two pieces of K1 out of
  // warehouse D1; `more` adds to the header. Opened as the window opens it.
  void satis(const SqlParams& more = {}) {
    invoice(Islem_Faturali_Toptan_Satis, 1000, 18,
            over({{L("Fis_Turu"), L("Fatura")},
                  {L("Kdv_Ayri"), L("True")},
                  {L("Muh_Kod"), L("120.01")},
                  {L("Kasa_Muh_Kod"), L("100.01")},
                  {L("Depo"), L("D1")}},
                 more));
    db->exec(L("UPDATE Satis_Alt SET Kdv_Muh_Kod = '391.01', Krs_Muh_Kod = '600.01', Stok = 'EVET', Depo = 'D1', "
               "Genel_Islem = 'Çıkış', Miktar = 2, Satir_Miktar = -2, Kalan_Miktar = 1 WHERE Kayit_No = :s"),
            {{L("s"), line}});
    DataModule1->Stok_Toplam_Guncelle(L("K1"), L("K1"), L("D1"), L("D1"),
                                      TDataModule1::stockDirection(Islem_Faturali_Toptan_Satis));
    fatura.reset();
    fatura = std::make_unique<Fatura_Belgesi>(open(header));
  }
  // The sale saved with 200 in cash and the rest in two instalments.
  void postaya() {
    save([](Dataset& b) {
      b.field(L("Pesinat")).setValue(200.0);
      b.field(L("Taksit_Say")).setValue(2);
    });
  }

  int count(const QString& sql, const SqlParams& p = {}) { return db->scalar(sql, p).toInt(); }
  int fisSatirlari() {
    return count(L("SELECT COUNT(*) FROM Fis_Alt a, Fis_Ana f WHERE a.Islem_No = f.Kayit_No AND f.Balmo_Kayit_No = :h"),
                 {{L("h"), header}});
  }
  double kalan() { return db->scalar(L("SELECT Kalan_Mal FROM Stok WHERE Mal_Kodu = 'K1'")).toDouble(); }
  QString kalanBanka() {
    return db->scalar(L("SELECT Kalan_Banka FROM Satis_Islem WHERE Kayit_No = :h"), {{L("h"), header}}).toString();
  }
  void sound(const char* step) {
    SCOPED_TRACE(step);
    expectSound();
    const QStringList faults = fixtures::companyInvariants(*db);
    EXPECT_TRUE(faults.isEmpty()) << faults.join(QLatin1Char('\n')).toStdString();
  }

  // What the invoice has posted, in one line: its account rows, its
  // instalments, its voucher lines, the stock of K1, its switch.
  QString postings() {
    return QStringLiteral("cari %1 taksit %2 fis %3 stok %4 iptal %5")
        .arg(count(L("SELECT COUNT(*) FROM Cari WHERE Ana_Table = :h"), {{L("h"), header}}))
        .arg(rows().size())
        .arg(fisSatirlari())
        .arg(kalan())
        .arg(kalanBanka());
  }

  QString savedLock;
};
BALMO_ON_BOTH_ENGINES(FaturaIptal);

// Cancelled, the sale leaves no VAT or down-payment row, instalment,
// voucher line or stock behind, and a save of the cancelled header posts
// none again; restored, all of it is back as it was.
TEST_P(FaturaIptal, CancelledAndRestored) {
  satis();
  postaya();
  ASSERT_EQ(cariRows(key("KB")), 1);
  ASSERT_EQ(cariRows(key("BKDV")), 1);
  const QString posted = postings();
  ASSERT_EQ(posted, L("cari 4 taksit 2 fis 5 stok -2 iptal False"));
  auto plan = [this] {
    QStringList r;
    for (const Taksit& t : rows()) r << QString::number(t.miktar) + L(" ") + t.vade.toString(Qt::ISODate);
    return r;
  };
  const QStringList planned = plan();

  belge->Iptal_Et();
  EXPECT_EQ(postings(), L("cari 0 taksit 0 fis 0 stok 0 iptal True"));
  EXPECT_EQ(textOf(lines(), L("Stok")), L("HAYIR"));
  sound("cancelled");

  // The document's own re-post of the cancelled header posts nothing.
  {
    Ticari_Belge::Islem kendi(*belge, Belge_Islemi::Iptal);
    save();
  }
  EXPECT_EQ(postings(), L("cari 0 taksit 0 fis 0 stok 0 iptal True"));
  sound("saved while cancelled");

  belge->Iptal_Et();
  EXPECT_EQ(postings(), posted);
  EXPECT_EQ(cariRows(key("KB")), 1);
  EXPECT_EQ(cariRows(key("BKDV")), 1);
  EXPECT_EQ(plan(), planned);
  sound("restored");
}

// A profile that stops posting stock takes the lines' stock back and keeps
// the lines; the profile that posts it again brings it back, the account
// rows and voucher untouched by either.
TEST_P(FaturaIptal, AProfileThatStopsPostingStockTakesItBack) {
  db->exec(L("INSERT INTO Fis_Turu (Fis_Adi, Fis_Turu, Cari_Entegre, Stok_Entegre, Muhasebe_Enteg) "
             "VALUES ('Stoksuz', 'Fatura', 'True', 'False', 'True')"));
  satis();
  postaya();
  const QString posted = postings();
  ASSERT_EQ(posted, L("cari 4 taksit 2 fis 5 stok -2 iptal False"));

  save([](Dataset& b) { b.field(L("Faturalandi")).setValue(L("Stoksuz")); });
  EXPECT_EQ(postings(), L("cari 4 taksit 2 fis 5 stok 0 iptal False"));
  EXPECT_EQ(db->scalar(L("SELECT Stok FROM Satis_Alt WHERE Kayit_No = :s"), {{L("s"), line}}).toString(), L("HAYIR"));
  sound("without stock");
  // Saved again under the same profile: nothing moves.
  save([](Dataset& b) { b.field(L("Aciklama")).setValue(L("yine")); });
  EXPECT_EQ(postings(), L("cari 4 taksit 2 fis 5 stok 0 iptal False"));

  save([](Dataset& b) { b.field(L("Faturalandi")).setValue(L("Fatura")); });
  EXPECT_EQ(postings(), posted);
  EXPECT_EQ(db->scalar(L("SELECT Stok FROM Satis_Alt WHERE Kayit_No = :s"), {{L("s"), line}}).toString(), L("EVET"));
  sound("with stock again");
}

// An invoice that took two delivery notes in frees both when cancelled and
// empties its lines' links; another invoice's note stays taken. Pressed
// again, the cancel stays: "İşlem Hatası". A header being edited turns only
// its switch; its save frees the notes.
TEST_P(FaturaIptal, AnInvoiceThatTookTwoNotesFreesThemAndStaysCancelled) {
  for (const bool duzenleniyor : {false, true}) {
    SCOPED_TRACE(duzenleniyor ? "while the header is edited" : "at once");
    db->exec(L("DELETE FROM Satis_Alt"));
    db->exec(L("DELETE FROM Satis_Islem"));
    satis({{L("Irsaliye"), L("FATURALANDI")}});
    auto irsaliye = [&](qint64 fatura) {
      return insert("Satis_Islem", {{L("Islem_Turu"), L("Toptan Satış")},
                                    {L("Cari_Kod"), L("C1")},
                                    {L("Irs_Kayit_No"), double(fatura)},
                                    {L("Fatura_No"), 501.0},
                                    {L("Fatura_Tarih"), QDate(2026, 3, 20)},
                                    {L("Irsaliye"), L("İrsaliyelendi")}});
    };
    const qint64 n1 = irsaliye(header), n2 = irsaliye(header);
    const qint64 baska = irsaliye(header + 1000);
    db->exec(L("UPDATE Satis_Alt SET Irsaliye_no = :n WHERE Kayit_No = :s"), {{L("n"), double(n1)}, {L("s"), line}});
    addLine(Islem_Faturali_Toptan_Satis, 500, 18, {{L("Irsaliye_no"), double(n2)}, {L("Stok"), L("HAYIR")}});
    fatura.reset();
    fatura = std::make_unique<Fatura_Belgesi>(open(header));
    postaya();

    auto not_ = [&](qint64 n) {
      Dataset d(db.get(), L("SELECT Irsaliye, Fatura_No, Fatura_Tarih, Irs_Kayit_No FROM Satis_Islem WHERE Kayit_No = :n"));
      d.setParam(L("n"), n);
      d.open();
      return QStringList{d.field(L("Irsaliye")).asString(), d.field(L("Fatura_No")).value().toString(),
                         d.field(L("Fatura_Tarih")).value().toDate().toString(Qt::ISODate),
                         d.field(L("Irs_Kayit_No")).value().toString()}
          .join(L("|"));
    };
    const QString alinan = L("İrsaliyelendi|501|2026-03-20|") + QString::number(header);
    const QString serbest = L("İrsaliye|||");
    auto bagli = [&] {
      return count(L("SELECT COUNT(*) FROM Satis_Alt WHERE Islem_No = :h AND Irsaliye_no IS NOT NULL"),
                   {{L("h"), header}});
    };
    ASSERT_EQ(not_(n1), alinan);
    ASSERT_EQ(bagli(), 2);

    if (duzenleniyor) {
      h().edit();
      belge->Iptal_Et();
      EXPECT_EQ(h().state(), DatasetState::Edit);
      EXPECT_EQ(textOf(h(), L("Kalan_Banka")), L("True"));
      EXPECT_EQ(not_(n1), alinan);
      EXPECT_EQ(kalanBanka(), L("False"));
      h().post();
    } else {
      belge->Iptal_Et();
    }
    EXPECT_EQ(kalanBanka(), L("True"));
    EXPECT_EQ(not_(n1), serbest);
    EXPECT_EQ(not_(n2), serbest);
    EXPECT_EQ(not_(baska), L("İrsaliyelendi|501|2026-03-20|") + QString::number(header + 1000));
    EXPECT_EQ(bagli(), 0);
    EXPECT_TRUE(lines().value(L("Irsaliye_no")).isNull());
    sound("cancelled");

    {
      dialogs::Script script;
      EXPECT_THROW(belge->Iptal_Et(), Abort);
      ASSERT_EQ(script.shown().size(), 1);
      EXPECT_EQ(script.shown().at(0).caption, L("İşlem Hatası"));
      EXPECT_EQ(script.shown().at(0).text, L("İptal Edilen Faturanın İçindeki Satırlar İrsaliyeden Geçirilmiş...!\n"
                                             "Bu Nedenle İptal İşlemini Kaldıramazsınız...!"));
    }
    EXPECT_EQ(kalanBanka(), L("True"));
    EXPECT_EQ(h().state(), DatasetState::Browse);
    EXPECT_EQ(postings(), L("cari 0 taksit 0 fis 0 stok 0 iptal True"));
    sound("restore refused");
  }
}

// An invoice waiting for approval is not cancelled, without a word; one with
// payment rows is refused with "Hesap Planı" until they are gone. Nothing
// changes on a refusal.
TEST_P(FaturaIptal, GuardsLeaveTheInvoiceAsItWas) {
  const struct {
    const char* what;
    std::function<void()> kur, kaldir;
    QStringList notices;
  } cases[] = {
      {"waiting for approval",
       [&] {
         Aktif_Is_Bitimi_Kilitle = L("True");
         db->exec(L("UPDATE Satis_Islem SET Kesideci = 'K' WHERE Kayit_No = :h"), {{L("h"), header}});
       },
       [&] { Aktif_Is_Bitimi_Kilitle = L("False"); },
       {}},
      {"payment rows",
       [&] { insert("Kapali_Fatura", {{L("Islem_No"), header}}); },
       [&] { db->exec(L("DELETE FROM Kapali_Fatura")); },
       {L("Hesap Planı: Hesap Planı Çıkarılmış Bir Kayıtta Değişiklik Yapamazsınız...!")}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    db->exec(L("DELETE FROM Satis_Alt"));
    db->exec(L("DELETE FROM Satis_Islem"));
    satis();
    postaya();
    const QString posted = postings();
    c.kur();
    belge->Kayit_Ac(header);
    {
      NoticeRecorder notices;
      dialogs::Script script;
      EXPECT_THROW(belge->Iptal_Et(), Abort);
      EXPECT_EQ(notices.notices, c.notices);
      EXPECT_TRUE(script.shown().isEmpty());
    }
    EXPECT_EQ(postings(), posted);
    EXPECT_EQ(h().state(), DatasetState::Browse);
    sound("refused");

    c.kaldir();
    belge->Kayit_Ac(header);
    belge->Iptal_Et();
    EXPECT_EQ(postings(), L("cari 0 taksit 0 fis 0 stok 0 iptal True"));
    sound("cancelled");
  }
}

// The voucher refuses to lose its lines, the last step of the cancel: the
// cancel fails whole. The switch, the stock, the account rows, the
// instalments, the voucher and the notes stay as they were, and the header
// is not left being edited; once the voucher gives way the cancel goes
// through.
TEST_P(FaturaIptal, AFailureMidwayLeavesTheInvoiceAsItWas) {
  satis({{L("Irsaliye"), L("FATURALANDI")}});
  const qint64 n1 = insert("Satis_Islem", {{L("Islem_Turu"), L("Toptan Satış")},
                                           {L("Irs_Kayit_No"), double(header)},
                                           {L("Irsaliye"), L("İrsaliyelendi")}});
  db->exec(L("UPDATE Satis_Alt SET Irsaliye_no = :n WHERE Kayit_No = :s"), {{L("n"), double(n1)}, {L("s"), line}});
  belge->Kayit_Ac(header);
  postaya();
  const QString posted = postings();
  auto notBagli = [&] {
    return count(L("SELECT COUNT(*) FROM Satis_Islem WHERE Kayit_No = :n AND Irs_Kayit_No = :h"),
                 {{L("n"), n1}, {L("h"), header}}) +
           count(L("SELECT COUNT(*) FROM Satis_Alt WHERE Irsaliye_no = :n"), {{L("n"), double(n1)}});
  };
  ASSERT_EQ(notBagli(), 2);

  if (GetParam() == Engine::SQLite) {
    db->exec(L("CREATE TRIGGER Fis_Silinmez BEFORE DELETE ON Fis_Alt BEGIN SELECT RAISE(ABORT, 'silinemez'); END"));
  } else {
    db->exec(L("CREATE FUNCTION Fis_Silinmez() RETURNS trigger LANGUAGE plpgsql AS "
               "$$ BEGIN RAISE EXCEPTION 'silinemez'; END $$"));
    db->exec(L("CREATE TRIGGER Fis_Silinmez BEFORE DELETE ON Fis_Alt FOR EACH ROW EXECUTE FUNCTION Fis_Silinmez()"));
  }
  EXPECT_ANY_THROW(belge->Iptal_Et());
  EXPECT_EQ(postings(), posted);
  EXPECT_EQ(notBagli(), 2);
  EXPECT_EQ(h().state(), DatasetState::Browse);
  EXPECT_EQ(textOf(h(), L("Kalan_Banka")), L("False"));
  sound("failed cancel");

  db->exec(L("DROP TRIGGER Fis_Silinmez") + (GetParam() == Engine::SQLite ? QString() : L(" ON Fis_Alt")));
  belge->Kayit_Ac(header);
  belge->Iptal_Et();
  EXPECT_EQ(postings(), L("cari 0 taksit 0 fis 0 stok 0 iptal True"));
  EXPECT_EQ(notBagli(), 0);
  sound("cancelled");
}

}  // namespace
