// Deleting an invoice through the open invoice, on both engines: its number
// back to the counter only while it is the latest, everything the invoice
// posted gone with it (instalments, account rows, voucher lines, the number's
// register row, the list of notes), an order's down-payment row kept, the
// delivery notes it took freed, and a failure midway leaving the invoice and
// all its rows as they were.
#include <gtest/gtest.h>

#include <QDate>
#include <QSqlQuery>
#include <QSqlRecord>

#include "data/Balmo_Language.h"
#include "data/DataModule2.h"
#include "data/Globals.h"
#include "fixtures/Notices.h"
#include "invoices/InvoiceAccountFixture.h"
#include "invoices/Satis_Islem_Sil.h"
#include "platform/Database.h"
#include "platform/Dialogs.h"

namespace {

class Satis_Islem_Sil : public InvoiceAccountTest {
 protected:
  void SetUp() override {
    CompanyTest::SetUp();
    if (HasFatalFailure()) return;
    documentCompany({{"TL", 1.0}, {"USD", 28.0}},
                    {"Cari", "GCari", "Taksitler", "Fis_Turu", "Kapali_Fatura", "Fis_Ana", "Fis_Alt", "Fis_Kodl",
                     "SistemMuh", "Depo_Stoklari", "Fat_Numarasi", "Fat_Irsaliye_List", "Gaz_Irsaliye"});
    db->exec(L("INSERT INTO SistemMuh (ilk_Kod, Orta_Kod, Son_Kod, En_Skont) VALUES (3, 2, 0, '0')"));
    db->exec(L("INSERT INTO Stok (Mal_Kodu, Mal_Adi, Alis_Fiyat1, Alis_Kur1) VALUES ('K1', 'Kalem', 50, 'TL')"));
    db->exec(L("INSERT INTO Musteri (Musteri_No, Ad) VALUES ('M1', 'Ali')"));
    db->exec(L("INSERT INTO Fis_Turu (Fis_Adi, Cari_Entegre, Muhasebe_Enteg) VALUES "
               "('Muhasebe', 'True', 'True'), ('Fatura', 'True', 'False')"));
    for (const char* kod : {"100", "100.01", "120", "120.01", "391", "391.01", "600", "600.01", "600.02"})
      db->exec(L("INSERT INTO Fis_Kodl (Kod, Kod_Adi) VALUES (:k, :k)"), {{L("k"), L(kod)}});
    start();
  }
  void TearDown() override {
    Aktif_Is_Bitimi_Kilitle.clear();
    InvoiceAccountTest::TearDown();
  }

  int count(const char* sql, const SqlParams& p = {}) { return db->scalar(L(sql), p).toInt(); }
  // Rows of the invoice `no` in a table, by the column naming it.
  int rowsOf(const char* table, const char* column, qint64 no) {
    return db->scalar(L("SELECT COUNT(*) FROM %1 WHERE %2 = :no").arg(L(table), L(column)), {{L("no"), no}}).toInt();
  }
  int voucherLines(qint64 no) {
    return count("SELECT COUNT(*) FROM Fis_Alt a, Fis_Ana f WHERE a.Islem_No = f.Kayit_No AND f.Balmo_Kayit_No = :no",
                 {{L("no"), no}});
  }
  double counter(const char* column) {
    return db->scalar(L("SELECT %1 FROM Baslangic").arg(L(column))).toDouble();
  }
  void expectInvariants() {
    const QStringList faults = fixtures::companyInvariants(*db);
    EXPECT_TRUE(faults.isEmpty()) << faults.join(QLatin1Char('\n')).toStdString();
  }

  // The open invoice `no`, as the window opens it.
  void reopen(qint64 no) {
    fatura.reset();
    header = no;
    fatura = std::make_unique<Fatura_Belgesi>(open(no));
  }

  // "Fatura Sil (Ctrl+F10)" answered Yes: the invoice goes.
  void deleteInvoice() {
    dialogs::Script script;
    script.answer(dialogs::Answer::Yes);
    EXPECT_TRUE(Fatura_Sil(*fatura));
    EXPECT_EQ(rowsOf("Satis_Islem", "Kayit_No", header), 0);
    expectInvariants();
  }

  // An invoice posting everything it can: on the profile "Muhasebe" with its
  // customer and cash accounts, VAT in a row of its own, 200 down payment in
  // cash, the rest in two instalments (or per line), its number `numara`
  // typed at its save (so it is registered), and a list of notes.
  qint64 fullInvoice(double numara, const char* satirTaksit = "False") {
    invoice(Islem_Faturali_Toptan_Satis, 1000, 18,
            {{L("Faturalandi"), L("Muhasebe")},
             {L("Muh_Kod"), L("120.01")},
             {L("Kasa_Muh_Kod"), L("100.01")},
             {L("Kdv_Ayri"), L("True")},
             {L("Satir_Taksit"), L(satirTaksit)}});
    db->exec(L("UPDATE Satis_Alt SET Kdv_Muh_Kod = '391.01', Krs_Muh_Kod = '600.01', Taksit_Say = 2 "
               "WHERE Kayit_No = :s"),
             {{L("s"), line}});
    insert("Fat_Irsaliye_List", {{L("Islem_no"), header}, {L("Irsaliye_No"), L("IRS-1")}});
    reopen(header);
    save([numara](Dataset& b) {
      b.field(L("Fatura_No")).setValue(numara);
      b.field(L("Pesinat")).setValue(200.0);
      b.field(L("Taksit_Say")).setValue(2);
    });
    return header;
  }
};
BALMO_ON_BOTH_ENGINES(Satis_Islem_Sil);

// The counter holds the last number given: deleting invoice 57 while it
// holds 57 frees the number (56); deleting 55 afterwards leaves 56.
TEST_P(Satis_Islem_Sil, OnlyTheLatestNumberGoesBackToItsCounter) {
  db->exec(L("UPDATE Baslangic SET Fatura_Baslangic = 57"));
  const qint64 eski = invoice(Islem_Faturali_Toptan_Satis, 1000, 18, {{L("Fatura_No"), 55.0}});
  invoice(Islem_Faturali_Toptan_Satis, 1000, 18, {{L("Fatura_No"), 57.0}});
  deleteInvoice();
  EXPECT_EQ(counter("Fatura_Baslangic"), 56);
  reopen(eski);
  deleteInvoice();
  EXPECT_EQ(counter("Fatura_Baslangic"), 56);
}

// Each kind gives its number back to the counter its numbering drew it from,
// an invoice made from an order to its order's; the other counters stay.
TEST_P(Satis_Islem_Sil, TheNumberGoesBackToTheKindsOwnCounter) {
  const char* sayaclar[] = {"Fatura_Baslangic", "P_Fat_Bas", "A_Fat_Bas", "A_I_Fat_Bas", "Express_Bas",
                            "Faturasiz_Num"};
  const struct {
    const char* ad;
    QString kind;
    const char* ayar;    // settings of the case
    const char* fisTuru;
    const char* sayac;   // the counter lowered; nullptr: none
    const char* siparisK = "";  // "S": the invoice took orders
  } durumlar[] = {
      {"wholesale", Islem_Faturali_Toptan_Satis, "", "Fatura", "Fatura_Baslangic"},
      {"retail", Islem_Faturali_Perakende_Satis, "", "Fatura", "P_Fat_Bas"},
      {"wholesale on the one series", Islem_Faturali_Toptan_Satis, "Tek_Fatura_Numarasi = 'True'", "Fatura",
       "P_Fat_Bas"},
      {"purchase return", Islem_Faturali_Alis_Iade, "", "Fatura", "A_I_Fat_Bas"},
      {"purchase return on the one series", Islem_Faturali_Alis_Iade, "Tek_Fatura_Numarasi = 'True'", "Fatura",
       "P_Fat_Bas"},
      {"quick cash sale", Islem_Express_Kasa, "", "Fatura", "Express_Bas"},
      {"purchase", Islem_Faturali_Alis, "", "Fatura", "A_Fat_Bas"},
      // The supplier's number: no counter gave it.
      {"purchase numbered by the supplier", Islem_Faturali_Alis, "Hemen_Irs = 'True'", "Fatura", nullptr},
      {"a slip", Islem_Faturali_Toptan_Satis, "", "Fiş", nullptr},
      {"a service", L("Verilen Hizmet Faturası"), "", "Fatura", nullptr},
      // An order's invoice: its order's counter where that is its own
      // save's; where the two differ (the retail order numbered from the
      // wholesale series) the header cannot tell which gave the number, and
      // none is lowered.
      {"wholesale made from an order", Islem_Faturali_Toptan_Satis, "Sira_Takip_Et = 'True'", "Fatura",
       "Fatura_Baslangic", "S"},
      {"wholesale made from an order on the one series", Islem_Faturali_Toptan_Satis,
       "Tek_Fatura_Numarasi = 'True', Sira_Takip_Et = 'True'", "Fatura", "P_Fat_Bas", "S"},
      {"retail made from an order", Islem_Faturali_Perakende_Satis, "", "Fatura", "P_Fat_Bas", "S"},
      {"retail made from an order, from the wholesale series", Islem_Faturali_Perakende_Satis, "Sira_Takip_Et = 'True'",
       "Fatura", nullptr, "S"},
      {"retail made from an order on the one series", Islem_Faturali_Perakende_Satis,
       "Tek_Fatura_Numarasi = 'True', Sira_Takip_Et = 'True'", "Fatura", "P_Fat_Bas", "S"},
      {"purchase made from an order", Islem_Faturali_Alis, "Sira_Takip_Et = 'True'", "Fatura", "A_Fat_Bas", "S"},
  };
  for (const auto& d : durumlar) {
    SCOPED_TRACE(d.ad);
    settings(L("Tek_Fatura_Numarasi = 'False', Hemen_Irs = 'False', Sira_Takip_Et = 'False'"));
    if (*d.ayar) settings(L(d.ayar));
    db->exec(L("UPDATE Baslangic SET Fatura_Baslangic = 57, P_Fat_Bas = 57, A_Fat_Bas = 57, A_I_Fat_Bas = 57, "
               "Express_Bas = 57, Faturasiz_Num = 57"));
    invoice(d.kind, 1000, 18, {{L("Fatura_No"), 57.0}, {L("Fis_Turu"), L(d.fisTuru)}, {L("Siparis_K"), L(d.siparisK)}});
    deleteInvoice();
    for (const char* s : sayaclar)
      EXPECT_EQ(counter(s), d.sayac && QLatin1String(s) == QLatin1String(d.sayac) ? 56 : 57) << s;
  }
}

// Everything the invoice posted goes with it, and nothing of another
// invoice: the instalments of its plan or of its lines with their account
// rows, its VAT and down-payment rows, every line of its voucher (a rate
// line too), the register row of its number, its list of notes.
TEST_P(Satis_Islem_Sil, EverythingTheInvoicePostedGoesWithIt) {
  settings(L("Tek_Fatura_Numarasi = 'True'"));
  const qint64 baska = fullInvoice(50);
  expectInvariants();
  auto rowsOfOther = [&] {
    return QList<int>{rowsOf("Cari", "Ana_Table", baska), rowsOf("Taksitler", "Islem_No", baska), voucherLines(baska),
                      rowsOf("Fat_Numarasi", "Cins_No", baska), rowsOf("Fat_Irsaliye_List", "Islem_no", baska),
                      rowsOf("Satis_Alt", "Islem_No", baska)};
  };
  const QList<int> other = rowsOfOther();
  ASSERT_EQ(other, (QList<int>{4, 2, 5, 1, 1, 1}));

  for (const char* satirTaksit : {"False", "True"}) {
    SCOPED_TRACE(satirTaksit);
    db->exec(L("UPDATE Baslangic SET P_Fat_Bas = 57"));
    fullInvoice(57, satirTaksit);
    // A line of the voucher the re-rating writes.
    DataModule2->Fis_Satir_Yaz(int(header), Islem_Faturali_Toptan_Satis, QDateTime(QDate(2026, 3, 20), QTime()),
                               L("Mahsup"), L("600.02"), 0, 5, L("TL"), L("FATIND_KOD"), L("57 Kur Farkı"));
    ASSERT_EQ(rowsOf("Taksitler", "Islem_No", header), 2);
    ASSERT_GE(rowsOf("Cari", "Ana_Table", header), 4);
    ASSERT_EQ(voucherLines(header), 6);
    ASSERT_EQ(rowsOf("Fat_Numarasi", "Cins_No", header), 1);
    const qint64 faturaNo = header;
    {
      NoticeRecorder notices;
      deleteInvoice();
      EXPECT_EQ(notices.notices, QStringList{L("Fatura Sil: C1 Cari Kodlu Kayıt Silindi...!")});
    }
    EXPECT_EQ(rowsOf("Taksitler", "Islem_No", faturaNo), 0);
    EXPECT_EQ(rowsOf("Cari", "Ana_Table", faturaNo), 0);
    for (const char* ek : {"BKDV", "AKDV", "KB", "KA", "DKA", "DKB"})
      EXPECT_EQ(cariRows(QString::number(faturaNo) + L(ek)), 0) << ek;
    EXPECT_EQ(voucherLines(faturaNo), 0);
    EXPECT_EQ(rowsOf("Fis_Ana", "Balmo_Kayit_No", faturaNo), 0);
    EXPECT_EQ(rowsOf("Fat_Numarasi", "Cins_No", faturaNo), 0);
    EXPECT_EQ(rowsOf("Fat_Irsaliye_List", "Islem_no", faturaNo), 0);
    EXPECT_EQ(rowsOf("Satis_Alt", "Islem_No", faturaNo), 0);
    EXPECT_EQ(rowsOf("Islem_Kur", "Islem_No", faturaNo), 0);
    EXPECT_EQ(counter("P_Fat_Bas"), 56);
    EXPECT_EQ(rowsOfOther(), other);
  }
}

// An invoice made from an order took over the order's down-payment row: the
// row stays with the order, its own VAT row goes; its line outside stock
// gives the order line back what it took and loses its serial and lot rows.
TEST_P(Satis_Islem_Sil, AnOrderMadeInvoiceKeepsTheOrdersDownPaymentRow) {
  const qint64 siparis = insert("Satis_Islem", {{L("Islem_Turu"), L("Alınan Sipariş")}, {L("Cari_Kod"), L("C1")}});
  const qint64 siparisSatiri = insert("Satis_Alt", {{L("Islem_No"), siparis},
                                                    {L("Islem_Turu"), L("Alınan Sipariş")},
                                                    {L("Mal_Kodu"), L("K1")},
                                                    {L("Miktar"), 10.0},
                                                    {L("Iade"), 4.0}});
  const QString siparisKey = QString::number(siparis) + L("KB");
  invoice(Islem_Faturali_Toptan_Satis, 1000, 18, {{L("Siparis_Kayit_No"), double(siparis)}, {L("Kdv_Ayri"), L("True")}});
  db->exec(L("UPDATE Satis_Alt SET Stok = 'HAYIR', Iade_Kayit_No = :o, Iade = 4 WHERE Kayit_No = :s"),
           {{L("o"), siparisSatiri}, {L("s"), line}});
  insert("Seri_No", {{L("Islem_No"), line}, {L("Mal_Kodu"), L("K1")}, {L("Seri_no"), L("A")}});
  insert("Lot_Takibi", {{L("Islem_no"), line}, {L("Stok_Kodu"), L("K1")}, {L("Lot_Numarasi"), L("L1")}});
  insert("Barkod", {{L("Barkod"), L("A")}, {L("Stok_Kodu"), L("K1")}, {L("Durum"), L("False")}});
  reopen(header);
  save([](Dataset& b) { b.field(L("Pesinat")).setValue(200.0); });
  ASSERT_EQ(cariRows(key("BKDV")), 1);
  ASSERT_EQ(cari(siparisKey, "Ana_Table").toLongLong(), header);

  deleteInvoice();
  EXPECT_EQ(cariRows(key("BKDV")), 0);
  EXPECT_EQ(cariRows(key("KB")), 0);
  EXPECT_EQ(cariRows(siparisKey), 1);
  EXPECT_DOUBLE_EQ(cari(siparisKey, "Kasa_Borc").toDouble(), 200);
  EXPECT_EQ(cari(siparisKey, "Ana_Table").toLongLong(), siparis);
  EXPECT_EQ(cari(siparisKey, "Islem_Turu").toString(), L("Alınan Sipariş"));
  EXPECT_DOUBLE_EQ(db->scalar(L("SELECT Iade FROM Satis_Alt WHERE Kayit_No = :s"), {{L("s"), siparisSatiri}}).toDouble(),
                   0);
  EXPECT_EQ(rowsOf("Seri_No", "Islem_No", line), 0);
  EXPECT_EQ(rowsOf("Lot_Takibi", "Islem_no", line), 0);
  EXPECT_EQ(count("SELECT COUNT(*) FROM Barkod WHERE Barkod = 'A' AND Durum = 'False'"), 1);
}

// The delivery notes the invoice took are notes without an invoice again:
// those its lines name and those naming it; a note another invoice took
// stays with that invoice. The gas notes of the invoice lose their invoice.
TEST_P(Satis_Islem_Sil, TheNotesTheInvoiceTookAreFreed) {
  settings(L("Gaz_Istasyonu = 'True'"));
  const qint64 baska = insert("Satis_Islem", {{L("Islem_Turu"), Islem_Faturali_Toptan_Satis}, {L("Cari_Kod"), L("C1")}});
  auto note = [this](const char* no) {
    return insert("Satis_Islem", {{L("Islem_Turu"), L("Toptan Satış")},
                                  {L("Cari_Kod"), L("C1")},
                                  {L("Irsaliye_No"), L(no)},
                                  {L("Irsaliye"), L("Faturalı")},
                                  {L("Fatura_No"), 501.0},
                                  {L("Fatura_Tarih"), QDate(2026, 3, 20)}});
  };
  const qint64 satirda = note("1"), baglanan = note("2"), baskasinin = note("3");
  invoice(Islem_Faturali_Toptan_Satis, 1000, 18, {{L("Faturalandi"), L("FATURALANDI")}, {L("Fis_Turu"), L("Fatura")}});
  db->exec(L("UPDATE Satis_Islem SET Irs_Kayit_No = :f WHERE Kayit_No IN (:a, :b)"),
           {{L("f"), header}, {L("a"), satirda}, {L("b"), baglanan}});
  db->exec(L("UPDATE Satis_Islem SET Irs_Kayit_No = :f WHERE Kayit_No = :c"), {{L("f"), baska}, {L("c"), baskasinin}});
  db->exec(L("UPDATE Satis_Alt SET Stok = 'HAYIR', Irsaliye_no = :n WHERE Kayit_No = :s"),
           {{L("n"), satirda}, {L("s"), line}});
  addLine(Islem_Faturali_Toptan_Satis, 100, 18, {{L("Stok"), L("HAYIR")}, {L("Irsaliye_no"), double(baskasinin)}});
  for (const qint64 f : {header, baska})
    insert("Gaz_Irsaliye", {{L("Irsaliye_No"), L("G")}, {L("Fat_No"), 501}, {L("Fat_Tarih"), QDate(2026, 3, 20)},
                            {L("Fat_Kayit_No"), f}});
  reopen(header);
  const qint64 faturaNo = header;
  deleteInvoice();

  for (const qint64 n : {satirda, baglanan}) {
    SCOPED_TRACE(n);
    EXPECT_EQ(count("SELECT COUNT(*) FROM Satis_Islem WHERE Kayit_No = :n AND COALESCE(Irs_Kayit_No, 0) = 0 "
                    "AND COALESCE(Fatura_No, 0) = 0 AND Fatura_Tarih IS NULL AND Irsaliye = 'İrsaliye'",
                    {{L("n"), n}}),
              1);
  }
  EXPECT_EQ(count("SELECT COUNT(*) FROM Satis_Islem WHERE Kayit_No = :n AND Irs_Kayit_No = :f AND Fatura_No = 501 "
                  "AND Irsaliye = 'Faturalı'",
                  {{L("n"), baskasinin}, {L("f"), baska}}),
            1);
  EXPECT_EQ(count("SELECT COUNT(*) FROM Gaz_Irsaliye WHERE Fat_Kayit_No IS NULL AND Fat_No IS NULL "
                  "AND Fat_Tarih IS NULL"),
            1);
  EXPECT_EQ(rowsOf("Gaz_Irsaliye", "Fat_Kayit_No", baska), 1);
  EXPECT_EQ(rowsOf("Gaz_Irsaliye", "Fat_Kayit_No", faturaNo), 0);

  // The freed note counts as a note without an invoice again.
  fatura.reset();
  open(satirda);
  EXPECT_FALSE(belge->faturalandi());
}

// Every table the delete touches, row by row.
QString snapshot(Connection& db) {
  QString s;
  for (const char* t : {"Satis_Islem", "Satis_Alt", "Islem_Kur", "Cari", "GCari", "Taksitler", "Fis_Ana", "Fis_Alt",
                        "Fat_Numarasi", "Fat_Irsaliye_List", "Baslangic"}) {
    s += QLatin1String(t) + QLatin1Char('\n');
    QSqlQuery& q = db.run(QStringLiteral("SELECT * FROM %1 ORDER BY 1").arg(QLatin1String(t)), {});
    while (q.next()) {
      const QSqlRecord r = q.record();
      for (int i = 0; i < r.count(); ++i) s += r.value(i).toString() + QLatin1Char('|');
      s += QLatin1Char('\n');
    }
    db.release(q);
  }
  return s;
}

// A statement refused at the last step (the lines' own delete) takes back
// everything before it: the counter, the register row, the notes, the
// instalments, the account rows and the voucher stay as they were, and the
// invoice deletes in full once the database lets it.
TEST_P(Satis_Islem_Sil, AFailureMidwayLeavesTheInvoiceAsItWas) {
  settings(L("Tek_Fatura_Numarasi = 'True'"));
  db->exec(L("UPDATE Baslangic SET P_Fat_Bas = 57"));
  const qint64 not_ = insert("Satis_Islem", {{L("Islem_Turu"), L("Toptan Satış")}, {L("Cari_Kod"), L("C1")}});
  fullInvoice(57);
  db->exec(L("UPDATE Satis_Islem SET Irs_Kayit_No = :f, Fatura_No = 57 WHERE Kayit_No = :n"),
           {{L("f"), header}, {L("n"), not_}});
  db->exec(L("UPDATE Satis_Islem SET Fis_Turu = 'Fatura' WHERE Kayit_No = :f"), {{L("f"), header}});
  db->exec(L("UPDATE Satis_Alt SET Irsaliye_no = :n WHERE Kayit_No = :s"), {{L("n"), not_}, {L("s"), line}});
  reopen(header);
  const QString before = snapshot(*db);
  if (GetParam() == Engine::SQLite) {
    db->exec(L("CREATE TRIGGER Satir_Silinmez BEFORE DELETE ON Satis_Alt BEGIN SELECT RAISE(ABORT, 'silinemez'); END"));
  } else {
    db->exec(L("CREATE FUNCTION Satir_Silinmez() RETURNS trigger LANGUAGE plpgsql AS "
               "$$ BEGIN RAISE EXCEPTION 'silinemez'; END $$"));
    db->exec(L("CREATE TRIGGER Satir_Silinmez BEFORE DELETE ON Satis_Alt FOR EACH ROW EXECUTE FUNCTION "
               "Satir_Silinmez()"));
  }
  {
    dialogs::Script script;
    script.answer(dialogs::Answer::Yes);
    NoticeRecorder notices;
    EXPECT_THROW(Fatura_Sil(*fatura), DatabaseError);
    EXPECT_TRUE(notices.notices.isEmpty());
  }
  EXPECT_EQ(snapshot(*db), before);
  EXPECT_EQ(h().field(L("Kayit_No")).asInteger(), header);
  expectInvariants();

  db->exec(GetParam() == Engine::SQLite ? L("DROP TRIGGER Satir_Silinmez") : L("DROP TRIGGER Satir_Silinmez ON Satis_Alt"));
  const qint64 faturaNo = header;
  deleteInvoice();
  EXPECT_EQ(counter("P_Fat_Bas"), 56);
  EXPECT_EQ(rowsOf("Cari", "Ana_Table", faturaNo), 0);
  EXPECT_EQ(voucherLines(faturaNo), 0);
  EXPECT_EQ(count("SELECT COUNT(*) FROM Satis_Islem WHERE Kayit_No = :n AND Irs_Kayit_No IS NULL", {{L("n"), not_}}), 1);
}

// An invoice waiting for approval is kept without a word; one with payment
// rows is refused until they are removed, even when its delete is asked for
// past the command.
TEST_P(Satis_Islem_Sil, AnInvoiceWaitingForApprovalOrWithPaymentsStays) {
  invoice(Islem_Faturali_Toptan_Satis);
  save();
  db->exec(L("UPDATE Satis_Islem SET Kesideci = 'K' WHERE Kayit_No = :f"), {{L("f"), header}});
  Aktif_Is_Bitimi_Kilitle = L("True");
  reopen(header);
  {
    dialogs::Script script;
    NoticeRecorder notices;
    EXPECT_FALSE(Fatura_Sil(*fatura));
    EXPECT_TRUE(script.shown().isEmpty());
    EXPECT_TRUE(notices.notices.isEmpty());
  }
  EXPECT_EQ(rowsOf("Satis_Islem", "Kayit_No", header), 1);
  Aktif_Is_Bitimi_Kilitle.clear();

  insert("Kapali_Fatura", {{L("Islem_No"), header}, {L("Islem_Tipi"), L("Nakit")}, {L("TLTutar"), 100.0}});
  const QString hesapPlani = L("Hesap Planı: Hesap Planı Çıkarılmış Bir Kayıtta Değişiklik Yapamazsınız...!");
  {
    dialogs::Script script;
    NoticeRecorder notices;
    EXPECT_FALSE(Fatura_Sil(*fatura));
    EXPECT_TRUE(script.shown().isEmpty());
    EXPECT_EQ(notices.notices, QStringList{hesapPlani});
  }
  {
    dialogs::Script script;
    script.answer(dialogs::Answer::Yes);
    NoticeRecorder notices;
    EXPECT_THROW(belge->Belge_Sil(), Abort);
    EXPECT_EQ(notices.notices, QStringList{hesapPlani});
  }
  EXPECT_EQ(rowsOf("Satis_Islem", "Kayit_No", header), 1);
  EXPECT_EQ(rowsOf("Taksitler", "Islem_No", header), 1);
  expectInvariants();
}

}  // namespace
