// What an invoice header's save posts after its lines, on both engines: the
// same rows on a save and on an unchanged save again, posting switched off
// and on, a failure midway that keeps the invoice as it was, the delivery
// note's conversion re-posting the account rows, and the follow-ups (open
// orders asked about, missing rate rows, the credit limit, the notes'
// invoice number).
#include <gtest/gtest.h>

#include <QDate>
#include <QLabel>
#include <QVariantMap>
#include <map>

#include "data/Balmo_Language.h"
#include "documents/Depo_Sayac.h"
#include "fixtures/Invariants.h"
#include "fixtures/Notices.h"
#include "invoices/InvoiceAccountFixture.h"
#include "invoices/Satis_Islem_Sonrasi.h"
#include "platform/Database.h"
#include "platform/Dialogs.h"

namespace {

class Satis_Islem_Sonrasi : public InvoiceAccountTest {
 protected:
  void SetUp() override {
    InvoiceAccountTest::SetUp();
    if (HasFatalFailure()) return;
    // The warehouse totals and vouchers the company's invariants compare.
    fixtures::createTables(*db, {"Depo_Stoklari", "Fis_Ana", "Fis_Alt"});
    db->forgetCatalogue();
    DataModule1->ADOZNT.forgetCatalogue();
  }
  // Every Cari row of the invoice, by key: its row number and amounts.
  struct Satir {
    qint64 kayitNo;
    double borc, alacak, kasa;
    bool operator==(const Satir& o) const {
      return kayitNo == o.kayitNo && borc == o.borc && alacak == o.alacak && kasa == o.kasa;
    }
  };
  std::map<QString, Satir> cariSatirlari() {
    std::map<QString, Satir> r;
    Dataset d(db.get(), L("SELECT Cari_Kodu_A, Cari_Kayit_No, Cari_Borc, Cari_Alacak, Kasa_Borc FROM Cari "
                          "WHERE Ana_Table = :h"));
    d.setParam(L("h"), header);
    d.open();
    for (d.first(); !d.eof(); d.next())
      r[d.field(L("Cari_Kodu_A")).asString()] = {d.field(L("Cari_Kayit_No")).asInteger(),
                                                 d.field(L("Cari_Borc")).asFloat(), d.field(L("Cari_Alacak")).asFloat(),
                                                 d.field(L("Kasa_Borc")).asFloat()};
    return r;
  }
  void invariants(const char* step) {
    const QStringList faults = fixtures::companyInvariants(*db) + fixtures::invoiceAccountFaults(*db);
    EXPECT_TRUE(faults.isEmpty()) << step << '\n' << faults.join(QLatin1Char('\n')).toStdString();
  }
  // 1000 + 18 % VAT in its own row, 200 in cash, the rest in two instalments.
  void satis() {
    invoice(Islem_Faturali_Toptan_Satis);
    save([](Dataset& b) {
      b.field(L("Kdv_Ayri")).setValue(L("True"));
      b.field(L("Pesinat")).setValue(200.0);
      b.field(L("Taksit_Say")).setValue(2);
    });
    invariants("saved");
  }
  double headerValue(const char* column) {
    return db->scalar(L("SELECT %1 FROM Satis_Islem WHERE Kayit_No = :h").arg(L(column)), {{L("h"), header}})
        .toDouble();
  }
};
BALMO_ON_BOTH_ENGINES(Satis_Islem_Sonrasi);

TEST_P(Satis_Islem_Sonrasi, AnUnchangedSaveRewritesTheSameRowsInPlace) {
  satis();
  const auto once = cariSatirlari();
  const auto taksitler = rows();
  // VAT, down payment and two instalments.
  ASSERT_EQ(once.size(), 4u);
  ASSERT_EQ(taksitler.size(), 2u);
  EXPECT_TRUE(once.count(key("BKDV")) && once.count(key("KB")));
  EXPECT_NEAR(balance(), 980, 1e-9);
  for (int i = 0; i < 2; ++i) {
    SCOPED_TRACE(i);
    save();
    invariants("saved again");
    EXPECT_TRUE(cariSatirlari() == once);
    const auto sonra = rows();
    ASSERT_EQ(sonra.size(), taksitler.size());
    for (size_t n = 0; n < sonra.size(); ++n) {
      EXPECT_EQ(sonra[n].kayitNo, taksitler[n].kayitNo);
      EXPECT_DOUBLE_EQ(sonra[n].miktar, taksitler[n].miktar);
    }
    EXPECT_EQ(db->scalar(L("SELECT COUNT(*) FROM Cari")).toInt(), 4);
  }
}

// Switched off the invoice posts nothing to the account, its VAT row
// included; switched on again it posts what it posted before.
TEST_P(Satis_Islem_Sonrasi, PostingSwitchedOffAndOn) {
  satis();
  const auto once = cariSatirlari();
  save([](Dataset& b) { b.field(L("Faturalandi")).setValue(L("Kapalı")); });
  invariants("off");
  EXPECT_TRUE(cariSatirlari().empty());
  EXPECT_TRUE(rows().empty());
  EXPECT_EQ(db->scalar(L("SELECT COUNT(*) FROM GCari")).toInt(), 0);
  // Saved again while off: still nothing.
  save();
  EXPECT_TRUE(cariSatirlari().empty());

  save([](Dataset& b) { b.field(L("Faturalandi")).setValue(L("Fatura")); });
  invariants("on");
  // The VAT and down-payment rows under their keys, the plan's rows anew.
  const auto sonra = cariSatirlari();
  ASSERT_EQ(sonra.size(), once.size());
  for (const QString& k : {key("BKDV"), key("KB")}) {
    ASSERT_TRUE(sonra.count(k)) << k.toStdString();
    EXPECT_DOUBLE_EQ(sonra.at(k).borc, once.at(k).borc) << k.toStdString();
    EXPECT_DOUBLE_EQ(sonra.at(k).alacak, once.at(k).alacak) << k.toStdString();
  }
  ASSERT_EQ(rows().size(), 2u);
  for (const auto& t : rows()) EXPECT_DOUBLE_EQ(sonra.at(fKey(t.kayitNo)).borc, 400);
  EXPECT_NEAR(balance(), 980, 1e-9);
}

// The database refuses the second instalment of a new plan (two rows of one
// amount under a unique index), after the VAT and down-payment rows and the
// first instalment were rewritten: nothing of the save stays.
TEST_P(Satis_Islem_Sonrasi, AFailureMidwayLeavesTheInvoiceAsItWas) {
  invoice(Islem_Faturali_Toptan_Satis);
  save([](Dataset& b) {
    b.field(L("Kdv_Ayri")).setValue(L("True"));
    b.field(L("Pesinat")).setValue(200.0);
  });
  const auto once = cariSatirlari();
  const auto taksitler = rows();
  ASSERT_EQ(once.size(), 3u);
  ASSERT_EQ(taksitler.size(), 1u);
  db->exec(L("CREATE UNIQUE INDEX Taksit_Tutari_Tek ON Taksitler (Islem_No, Miktar)"));
  h().edit();
  h().field(L("Pesinat")).setValue(300.0);
  h().field(L("Taksit_Say")).setValue(2);
  EXPECT_ANY_THROW(h().post());
  EXPECT_DOUBLE_EQ(headerValue("Pesinat"), 200);
  EXPECT_DOUBLE_EQ(headerValue("Taksit_Say"), 1);
  EXPECT_TRUE(cariSatirlari() == once);
  const auto sonra = rows();
  ASSERT_EQ(sonra.size(), 1u);
  EXPECT_EQ(sonra[0].kayitNo, taksitler[0].kayitNo);
  EXPECT_DOUBLE_EQ(sonra[0].miktar, taksitler[0].miktar);
  invariants("refused");
  // Given up, the invoice saves as before.
  h().cancel();
  save();
  EXPECT_TRUE(cariSatirlari() == once);
}

// An invoice a delivery note became is posted by its writer: its lines'
// after-save and its header's save with the account rows, once each
// however often it is posted; the note's stock stays as the note moved it.
TEST_P(Satis_Islem_Sonrasi, AConvertedNoteGetsItsAccountRowsOnce) {
  const qint64 not_ = insert("Satis_Islem", {{L("Islem_Turu"), L("Toptan Satış")}, {L("Cari_Kod"), L("C1")}});
  invoice(Islem_Faturali_Toptan_Satis, 1000, 18,
          {{L("Faturalandi"), L("FATURALANDI")},
           {L("Irsaliye"), L("FATURALANDI")},
           {L("Pesinat"), 200.0},
           {L("Kdv"), 180.0},
           {L("Kdv_Matrah"), 1000.0},
           {L("Genel_Toplam"), 1180.0},
           {L("Kalan_Miktar"), 980.0},
           {L("Taksit_Say"), 2}});
  db->exec(L("UPDATE Satis_Alt SET Stok = 'HAYIR', Irsaliye_No = :n WHERE Islem_No = :h"),
           {{L("n"), not_}, {L("h"), header}});
  db->exec(L("INSERT INTO Fis_Turu (Fis_Adi, Cari_Entegre) VALUES ('FATURALANDI', 'True')"));
  const auto stok = [&] { return db->scalar(L("SELECT Kalan_Mal FROM Stok WHERE Mal_Kodu = 'K1'")).toDouble(); };
  const double stokOnce = stok();
  fatura.reset();
  fatura = std::make_unique<Fatura_Belgesi>(open(header));
  lines().requery();
  fatura->Yazilani_Isle();
  invariants("converted");
  const auto once = cariSatirlari();
  ASSERT_EQ(once.size(), 3u);
  EXPECT_EQ(once.count(key("KB")), 1u);
  EXPECT_EQ(rows().size(), 2u);
  EXPECT_NEAR(balance(), 980, 1e-9);

  fatura->Yazilani_Isle();
  invariants("posted again");
  EXPECT_TRUE(cariSatirlari() == once);
  EXPECT_EQ(rows().size(), 2u);
  EXPECT_DOUBLE_EQ(stok(), stokOnce);
  EXPECT_EQ(db->scalar(L("SELECT COUNT(*) FROM Depo_Stoklari")).toInt(), 0);
}

// The account rows are re-posted only for an invoice that posts them and
// has no payment rows yet.
TEST_P(Satis_Islem_Sonrasi, RePostingLeavesAloneWhatItMustNotTouch) {
  const struct {
    const char* ad;
    const char* sql;  // run before the re-posting
  } durumlar[] = {
      {"a payment row", "INSERT INTO Kapali_Fatura (Islem_No) VALUES (:h)"},
      {"cancelled", "UPDATE Satis_Islem SET Kalan_Banka = 'True' WHERE Kayit_No = :h"},
      {"not posted to the account", "UPDATE Satis_Islem SET Faturalandi = 'Kapalı' WHERE Kayit_No = :h"},
  };
  for (const auto& d : durumlar) {
    SCOPED_TRACE(d.ad);
    invoice(Islem_Faturali_Toptan_Satis, 1000, 18, {{L("Pesinat"), 200.0}, {L("Kalan_Miktar"), 980.0}});
    db->exec(L(d.sql), {{L("h"), header}});
    fatura.reset();
    fatura = std::make_unique<Fatura_Belgesi>(open(header));
    Cari_Kaydi_Yenile(*fatura);
    EXPECT_TRUE(cariSatirlari().empty());
    EXPECT_TRUE(rows().empty());
  }
}

// The notes an invoice took carry its number, also when it is changed.
TEST_P(Satis_Islem_Sonrasi, TheNotesCarryTheInvoicesNumber) {
  const qint64 a = insert("Satis_Islem", {{L("Islem_Turu"), L("Toptan Satış")}, {L("Cari_Kod"), L("C1")}});
  const qint64 b = insert("Satis_Islem", {{L("Islem_Turu"), L("Toptan Satış")}, {L("Cari_Kod"), L("C1")}});
  const qint64 baska = insert("Satis_Islem", {{L("Islem_Turu"), L("Toptan Satış")}, {L("Cari_Kod"), L("C1")}});
  db->exec(L("INSERT INTO Fis_Turu (Fis_Adi, Cari_Entegre) VALUES ('FATURALANDI', 'True')"));
  invoice(Islem_Faturali_Toptan_Satis, 1000, 18, {{L("Faturalandi"), L("FATURALANDI")}});
  db->exec(L("UPDATE Satis_Alt SET Irsaliye_No = :n WHERE Islem_No = :h"), {{L("n"), a}, {L("h"), header}});
  addLine(Islem_Faturali_Toptan_Satis, 100, 18, {{L("Irsaliye_No"), b}});
  fatura.reset();
  fatura = std::make_unique<Fatura_Belgesi>(open(header));
  save([](Dataset& d) {
    d.field(L("Fatura_No")).setValue(502.0);
    d.field(L("Tarih")).setValue(QDate(2026, 3, 22));
  });
  for (qint64 n : {a, b}) {
    EXPECT_EQ(db->scalar(L("SELECT Fatura_No FROM Satis_Islem WHERE Kayit_No = :n"), {{L("n"), n}}).toLongLong(), 502);
    EXPECT_EQ(
        db->scalar(L("SELECT Fatura_Tarih FROM Satis_Islem WHERE Kayit_No = :n"), {{L("n"), n}}).toDateTime().date(),
        QDate(2026, 3, 22));
  }
  EXPECT_TRUE(db->scalar(L("SELECT Fatura_No FROM Satis_Islem WHERE Kayit_No = :n"), {{L("n"), baska}}).isNull());
}

// Currencies added to Para since the invoice was written get their rows at
// today's rate; the rows the invoice has keep its own rates.
TEST_P(Satis_Islem_Sonrasi, MissingRateRowsAreAdded) {
  invoice(Islem_Faturali_Toptan_Satis);
  db->exec(L("INSERT INTO Para (Kisaltma, Parabirimi, Kur) VALUES ('EUR', 'EUR', 31)"));
  db->exec(L("UPDATE Para SET Kur = 30 WHERE Kisaltma = 'USD'"));
  save();
  const auto kur = [&](const char* k) {
    return db
        ->scalar(L("SELECT Kur FROM Islem_Kur WHERE Islem_No = :h AND Kisaltma = :k"),
                 {{L("h"), header}, {L("k"), L(k)}})
        .toDouble();
  };
  EXPECT_DOUBLE_EQ(kur("EUR"), 31);
  EXPECT_DOUBLE_EQ(kur("USD"), 28);
  EXPECT_EQ(db->scalar(L("SELECT COUNT(*) FROM Islem_Kur WHERE Islem_No = :h"), {{L("h"), header}}).toInt(), 3);
}

// A new sale of a customer with an open order asks whether to see the
// orders, once its save is committed; other kinds, later saves and open
// orders of other customers do not ask.
TEST_P(Satis_Islem_Sonrasi, ANewSaleAsksAboutTheCustomersOpenOrders) {
  settings(L("Siparis_Kontrolu = 'True'"));
  const qint64 siparis =
      insert("Satis_Islem",
             {{L("Islem_Turu"), L("Alınan Sipariş")}, {L("Irsaliye"), L("Sipariş")}, {L("Musteri_No"), L("M1")}});
  insert("Satis_Alt", {{L("Islem_No"), siparis}, {L("Mal_Kodu"), L("K1")}, {L("Miktar"), 3.0}, {L("Iade"), 1.0}});
  const QString soru =
      L("Aktif Carinin Siparişi Olduğu Tespit Edildi! Cariye Ait Siparişleri Görmek İstiyormusunuz...?");
  const struct {
    const QString& tur;
    const char* musteri;
    bool sorulur;
  } durumlar[] = {
      {Islem_Faturali_Toptan_Satis, "M1", true},
      {Islem_Faturali_Perakende_Satis, "M1", true},
      {Islem_Faturali_Alis, "M1", false},
      {Islem_Faturali_Toptan_Satis, "M2", false},
  };
  for (const auto& d : durumlar) {
    SCOPED_TRACE(d.tur.toStdString() + ' ' + d.musteri);
    dialogs::Script script;
    if (d.sorulur) script.answer(dialogs::Answer::No);
    fatura.reset();
    belge = std::make_unique<Ticari_Belge>(DataModule1->ADOZNT);
    fatura = std::make_unique<Fatura_Belgesi>(*belge);
    belge->Turu_Ac(d.tur);
    h().append();
    h().field(L("Musteri_No")).setValue(L(d.musteri));
    h().field(L("Ad")).setValue(L("Ali"));
    h().field(L("Cari_Kod")).setValue(L("C1"));
    h().field(L("Faturalandi")).setValue(L("Fatura"));
    h().post();
    int sorular = 0;
    for (const auto& s : script.shown()) sorular += s.text == soru && s.caption == L("Sipariş Tespiti");
    EXPECT_EQ(sorular, d.sorulur ? 1 : 0);
    EXPECT_TRUE(script.unused().isEmpty());
    // A later save does not ask again.
    h().edit();
    h().post();
    sorular = 0;
    for (const auto& s : script.shown()) sorular += s.text == soru;
    EXPECT_EQ(sorular, d.sorulur ? 1 : 0);
    invariants("new sale");
  }
}

// A sale over the customer's credit limit is saved, and warned of once its
// rows are committed.
TEST_P(Satis_Islem_Sonrasi, TheCreditLimitIsCheckedOnTheCommittedBalance) {
  settings(L("Risk_Izin = 'True'"));
  db->exec(L("UPDATE Musteri SET Cari_Kod = 'C1', Kredi_Limit = 500, Kredi_Kur = 'TL' WHERE Musteri_No = 'M1'"));
  const struct {
    const QString& tur;
    bool uyarilir;
  } durumlar[] = {{Islem_Faturali_Toptan_Satis, true}, {Islem_Faturali_Alis, false}};
  for (const auto& d : durumlar) {
    SCOPED_TRACE(d.tur.toStdString());
    invoice(d.tur);
    dialogs::Script script;
    save([](Dataset& b) { b.field(L("Kdv_Ayri")).setValue(L("True")); });
    int uyarilar = 0;
    for (const auto& s : script.shown()) uyarilar += s.caption == L("Risk Limiti");
    EXPECT_EQ(uyarilar, d.uyarilir ? 1 : 0);
    EXPECT_EQ(cariRows(key(d.uyarilir ? "BKDV" : "AKDV")), 1) << "the save stands";
  }
}

}  // namespace

namespace {

// Two workstations have the invoice open; the other one saves a new down
// payment first. This one's save, of its description only, derives the
// account rows from the header as the other one committed it, and keeps
// the other's down payment.
TEST_P(Satis_Islem_Sonrasi, TwoWorkstationsSavingOneHeader) {
  satis();
  {
    Ticari_Belge oburu(*db);
    oburu.Kayit_Ac(header);
    Dataset& b = oburu.TableSatis_Isl_Irs;
    b.edit();
    b.field(L("Pesinat")).setValue(300.0);
    b.post();
  }
  EXPECT_DOUBLE_EQ(headerValue("Pesinat"), 300);
  ASSERT_DOUBLE_EQ(h().field(L("Pesinat")).asFloat(), 200) << "this workstation still shows what it read";
  save([](Dataset& b) { b.field(L("Aciklama")).setValue(L("Bu İstasyon")); });
  EXPECT_DOUBLE_EQ(headerValue("Pesinat"), 300);
  EXPECT_EQ(db->scalar(L("SELECT Aciklama FROM Satis_Islem WHERE Kayit_No = :h"), {{L("h"), header}}).toString(),
            L("Bu İstasyon"));
  EXPECT_DOUBLE_EQ(cari(key("KB"), "Kasa_Borc").toDouble(), 300);
  double taksit = 0;
  for (const auto& t : rows()) taksit += t.miktar;
  EXPECT_NEAR(taksit, 700, 1e-9);
  EXPECT_NEAR(balance(), 880, 1e-9);
  invariants("both saved");
}

}  // namespace

namespace {

// "Dışardan Bilgi Al" opens the data-terminal import modal over the window,
// in the invoice's mode.
TEST_P(Satis_Islem_Sonrasi, TheTerminalImportOpensInTheInvoicesMode) {
  invoice(Islem_Faturali_Toptan_Satis);
  dialogs::Script script;
  QString etiket;
  QWidget* sahibi = nullptr;
  script.onDialog([&](QDialog& d) {
    auto* f = qobject_cast<TFormDepo_Sayac*>(&d);
    EXPECT_NE(f, nullptr);
    if (f) etiket = f->Label1->text(), sahibi = f->parentWidget();
    return int(QDialog::Rejected);
  });
  Disardan_Bilgi_Al(*fatura, frame.get());
  EXPECT_EQ(etiket, L("Satış"));
  EXPECT_EQ(sahibi, frame.get());
}

}  // namespace
