// Cheques and notes taken or given with an invoice, through the open
// invoice's payment rows, on both engines: which portfolio card a payment
// kind takes and the movement text it gets, a row's own card taken again,
// the portfolio list and the new card's dialog answered by script, the
// invoice's linked slip per payment kind with a line per row written and
// removed through the slip's own rules, and a card that moved on reported.
#include <gtest/gtest.h>

#include <QDate>
#include <QDialog>
#include <QSqlQuery>
#include <optional>

#include "data/Balmo_Language.h"
#include "data/DataModule1.h"
#include "data/DataModule2.h"
#include "data/Fields.h"
#include "invoices/InvoiceAccountFixture.h"
#include "invoices/Satis_Islem_Cek_Senet.h"
#include "platform/Database.h"
#include "platform/Dialogs.h"
#include "platform/WindowRegistry.h"

namespace {

// A portfolio list standing in for the cheque module's: the list's query,
// published under the name its openers fill it by.
class PortfoyListesi : public QDialog {
 public:
  PortfoyListesi() : liste(&DataModule1->ADOZNT) { windows::publishDataset(this, L("QueryPortfoy_Listesi"), &liste); }
  Dataset liste;
};

struct Kart {
  const char* no;
  const char* evrakTuru;
  const char* sahibi;
  const char* tur;  // nullptr: NULL
  const char* sonDurum = "";
  const char* sonBorclu = "";
  double tutar = 100;
  const char* doviz = "TL";
  double kayitNo = 0;
  double siraNo = 0;
};

class Satis_Islem_CekSenet : public InvoiceAccountTest {
 protected:
  void SetUp() override {
    CompanyTest::SetUp();
    if (HasFatalFailure()) return;
    documentCompany({{"TL", 1.0}, {"USD", 28.0}},
                    {"Cari", "GCari", "Taksitler", "Fis_Turu", "Kapali_Fatura", "Portfoy", "Cek_Senet", "Cek_Senet_Alt",
                     "Cek_Senet_Doviz", "Depo_Stoklari", "Fis_Ana", "Fis_Alt", "Hesap_Kapat_Tablo"});
    db->exec(L("INSERT INTO Stok (Mal_Kodu, Mal_Adi, Alis_Fiyat1, Alis_Kur1) VALUES ('K1', 'Kalem', 50, 'TL')"));
    db->exec(L("INSERT INTO Musteri (Musteri_No, Ad) VALUES ('M1', 'Ali')"));
    db->exec(L("INSERT INTO Fis_Turu (Fis_Adi, Cari_Entegre) VALUES ('Fatura', 'True'), ('Kapalı', 'False')"));
    start();
    // The portfolio list: it shows the rows its query gives and is answered
    // by the test's script.
    windows::registerWindow(L("TFormPortfoy_Listesi"), [this](const WindowRequest& r) -> QWidget* {
      listeIstegi = r;
      return new PortfoyListesi;
    });
    invoice(Islem_Faturali_Toptan_Satis);
    save();
    odeme().open();
  }

  void expectInvariants() {
    const QStringList faults = fixtures::companyInvariants(*db);
    EXPECT_TRUE(faults.isEmpty()) << faults.join(QLatin1Char('\n')).toStdString();
  }

  Dataset& odeme() { return fatura->TableKapali_Fatura; }
  QString text(const char* f) { return textOf(odeme(), L(f)); }
  double number(const char* f) { return numberOf(odeme(), L(f)); }

  void kart(const Kart& k) {
    db->exec(L("INSERT INTO Portfoy (Portfoy, Evrak_Turu, Evrak_Sahibi, Tur, Son_Durum, Son_Borclu, Tutar, Doviz, "
               "Vade, Banka_Adi, Sube, Hesap_no, Kayit_No, Onc_Kayit_no, Sira_No) VALUES (:p, :e, :s, :t, :d, :b, "
               ":tutar, :doviz, :v, 'Ziraat', 'Kızılay', :h, :k, 0, :sira)"),
             {{L("p"), L(k.no)},
              {L("e"), L(k.evrakTuru)},
              {L("s"), L(k.sahibi)},
              {L("t"), k.tur ? QVariant(L(k.tur)) : QVariant(QVariant::String)},
              {L("d"), L(k.sonDurum)},
              {L("b"), L(k.sonBorclu)},
              {L("tutar"), k.tutar},
              {L("doviz"), L(k.doviz)},
              {L("v"), QDate(2026, 6, 15)},
              {L("h"), QString(L("H-") + L(k.no))},
              {L("k"), k.kayitNo},
              {L("sira"), k.siraNo}});
  }

  // A new payment row of the kind, with what its new record gives it.
  void yeniOdeme(const QString& tur) {
    odeme().append();
    odeme().field(L("Islem_No")).setValue(header);
    odeme().field(L("Islem_Turu")).setValue(tur);
    odeme().field(L("Tarih")).setValue(QDate(2026, 3, 20));
    odeme().field(L("Vade")).setValue(QDate(2026, 3, 20));
    odeme().field(L("Doviz")).setValue(L("TL"));
  }

  // The card number typed into the row, taken as the field's change takes
  // it once the payment events are bound.
  void portfoyYaz(const QString& no) {
    Field& f = odeme().field(L("PortFoy"));
    f.setValue(no);
    if (!f.onChange) Portfoy_Bilgisi_Al(*fatura);
  }

  // The row saved with its amounts as its save makes them (TL 1, USD 28,
  // the invoice in TL), then posted as its after-save posts it.
  qint64 odemeKaydet() {
    Dataset& o = odeme();
    const double tutar = numberOf(o, L("Tutar"));
    const double tl = textOf(o, L("Doviz")) == L("USD") ? tutar * 28 : tutar;
    o.field(L("TLTutar")).setValue(tl);
    o.field(L("Donusen_Tutar")).setValue(tl);
    o.field(L("CekSenet")).setValue(textOf(o, L("Islem_Turu")).contains(Tur_Cek) ? Tur_Cek : Tur_Senet);
    o.field(L("Car_Kod")).setValue(L("C1"));
    o.post();
    const qint64 no = o.field(L("Kayit_No")).asInteger();
    EXPECT_TRUE(o.locate(L("Kayit_No"), no));
    Cek_Senet_Isle(*fatura);
    expectInvariants();
    return no;
  }

  qint64 odemeEkle(const QString& tur, const QString& no) {
    yeniOdeme(tur);
    portfoyYaz(no);
    EXPECT_EQ(text("PortFoy"), no);
    return odemeKaydet();
  }

  // The row's postings removed as its delete removes them, then the row.
  void odemeSil(qint64 no) {
    ASSERT_TRUE(odeme().locate(L("Kayit_No"), no));
    Cek_Senet_Kaydini_Geri_Al(*fatura, text("Islem_Turu"));
    odeme().deleteRecord();
    expectInvariants();
  }

  int count(const char* sql, const SqlParams& p = {}) { return db->scalar(L(sql), p).toInt(); }
  QVariant cardValue(const char* no, const char* column) {
    return db->scalar(L("SELECT %1 FROM Portfoy WHERE Portfoy = :p").arg(L(column)), {{L("p"), L(no)}});
  }
  // The invoice's slip of a payment kind; 0 when it has none.
  qint64 slip(const QString& tur) {
    return db
        ->scalar(L("SELECT Kayit_no FROM Cek_Senet WHERE Fatura_Islem_No = :f AND Islem_Turu = :t"),
                 {{L("f"), header}, {L("t"), tur}})
        .toLongLong();
  }
  // The slip line of a payment row: its Kayit_No, 0 when it has none.
  qint64 slipLine(qint64 odemeNo) {
    return db->scalar(L("SELECT Kayit_No FROM Cek_Senet_Alt WHERE Kapali_Fat_Islem = :k"), {{L("k"), odemeNo}})
        .toLongLong();
  }
  QVariant lineValue(qint64 odemeNo, const char* column) {
    return db->scalar(L("SELECT %1 FROM Cek_Senet_Alt WHERE Kapali_Fat_Islem = :k").arg(L(column)),
                      {{L("k"), odemeNo}});
  }
  // The movement rows of a slip line (the invoice's own rows share the
  // numbers of Alt_Table).
  int lineMovements(qint64 satir) {
    return count("SELECT COUNT(*) FROM Cari WHERE Alt_Table = :n AND Kap_Fat = '1' AND Odeme_Ces IN ('Çek', 'Senet')",
                 {{L("n"), satir}});
  }
  // What the slip lines' movements leave on the account: debits less
  // credits.
  double chequeBalance() {
    return db
        ->scalar(L("SELECT SUM(COALESCE(c.Cari_Borc, 0) - COALESCE(c.Cari_Alacak, 0)) FROM Cari c, Cek_Senet_Alt a "
                   "WHERE c.Alt_Table = a.Kayit_No AND c.Kap_Fat = '1' AND c.Odeme_Ces IN ('Çek', 'Senet') AND "
                   "c.Car_Kod = 'C1' AND a.Kapali_Fat_Islem > 0"))
        .toDouble();
  }

  std::optional<WindowRequest> listeIstegi;
};
BALMO_ON_BOTH_ENGINES(Satis_Islem_CekSenet);

// A card is taken only by the payment kind it fits: its document type, and
// given on ("C") for a received kind, in the portfolio ("P") for a given
// one, or not moved yet and of the kind's owner. The movement text follows
// the owner, the card's past and its last debtor; a card that does not fit
// is dropped and the list of fitting cards opens.
TEST_P(Satis_Islem_CekSenet, WhichCardAPaymentKindTakesAndItsMovementText) {
  const struct {
    const char* odeme;
    Kart kart;
    const char* metin;  // nullptr: not taken
  } durumlar[] = {
      {"Çek Alınması", {"", "Çek", "MÇ", ""}, "Çek Portföye Alındı"},
      {"Çek Alınması", {"", "Çek", "MÇ", nullptr}, "Çek Portföye Alındı"},
      // Given on and back: it has a past.
      {"Çek Alınması", {"", "Çek", "MÇ", "C", "Çek Ciro Edildi", "S9"}, "Çek Geri Alındı,Portföyde"},
      {"Çek Alınması", {"", "Çek", "MÇ", "P", "Çek Portföye Alındı", "M9"}, nullptr},
      // An own cheque is received only when it comes back.
      {"Çek Alınması", {"", "Çek", "BÇ", ""}, nullptr},
      {"Çek Alınması", {"", "Çek", "BÇ", "C", "Çek Verildi", "S9"}, "Çek İade Alındı,Portföyde"},
      {"Çek Alınması", {"", "Senet", "MS", ""}, nullptr},
      {"Senet Alınması", {"", "Senet", "MS", ""}, "Senet Portföye Alındı"},
      {"Senet Alınması", {"", "Senet", "MS", "C", "Senet Ciro Edildi", "S9"}, "Senet Geri Alındı,Portföyde"},
      {"Senet Alınması", {"", "Senet", "BS", "C", "Senet Verildi", "S9"}, "Senet İade Alındı,Portföyde"},
      {"Senet Alınması", {"", "Çek", "MÇ", ""}, nullptr},
      {"Çek Verilmesi", {"", "Çek", "BÇ", ""}, "Çek Verildi"},
      {"Çek Verilmesi", {"", "Çek", "BÇ", "P", "Çek İade Alındı,Portföyde", "S9"}, "Çek Verildi"},
      {"Çek Verilmesi", {"", "Çek", "MÇ", "P", "Çek Portföye Alındı", "M9"}, "Çek Ciro Edildi"},
      // Back to the customer it came from: the invoice's account.
      {"Çek Verilmesi", {"", "Çek", "MÇ", "P", "Çek Portföye Alındı", "C1"}, "Çek Geri Verme"},
      {"Çek Verilmesi", {"", "Çek", "MÇ", "C", "Çek Ciro Edildi", "S9"}, nullptr},
      {"Çek Verilmesi", {"", "Çek", "MÇ", ""}, nullptr},
      {"Senet Verilmesi", {"", "Senet", "BS", ""}, "Senet Verildi"},
      {"Senet Verilmesi", {"", "Senet", "MS", "P", "Senet Portföye Alındı", "M9"}, "Senet Ciro Edildi"},
      {"Senet Verilmesi", {"", "Senet", "MS", "P", "Senet Portföye Alındı", "C1"}, "Senet Geri Verme"},
  };
  int i = 0;
  for (const auto& d : durumlar) {
    ++i;
    const QString no = QStringLiteral("P%1").arg(i);
    const QByteArray kartNo = no.toUtf8();
    Kart k = d.kart;
    k.no = kartNo.constData();
    k.kayitNo = 40 + i;
    k.siraNo = 3;
    k.tutar = 10 * i;
    k.doviz = i % 2 ? "TL" : "USD";
    kart(k);
    SCOPED_TRACE(QStringLiteral("%1 %2 %3 %4").arg(L(d.odeme), L(k.evrakTuru), L(k.sahibi), L(k.tur)).toStdString());

    dialogs::Script script;
    script.onDialog([](QDialog&) { return int(QDialog::Rejected); });
    listeIstegi.reset();
    yeniOdeme(L(d.odeme));
    portfoyYaz(no);
    if (d.metin) {
      EXPECT_FALSE(listeIstegi.has_value());
      EXPECT_EQ(text("PortFoy"), no);
      EXPECT_EQ(text("Islem_Tipi"), L(d.metin));
      EXPECT_EQ(text("Aciklama"), L(d.metin));
      EXPECT_EQ(number("Cek_Senet_Numara"), 40 + i);
      EXPECT_EQ(number("Sira_No"), 3);
      EXPECT_EQ(number("Tutar"), 10 * i);
      EXPECT_EQ(text("Doviz"), L(k.doviz));
      EXPECT_EQ(text("Banka"), L("Ziraat"));
      EXPECT_EQ(text("Sube"), L("Kızılay"));
      EXPECT_EQ(text("Hesap_No_1"), QString(L("H-") + no));
      EXPECT_EQ(odeme().field(L("Vade")).asDateTime().date(), QDate(2026, 6, 15));
      EXPECT_TRUE(script.shown().isEmpty());
    } else {
      EXPECT_EQ(text("PortFoy"), QString());
      EXPECT_EQ(text("Islem_Tipi"), QString());
      EXPECT_EQ(number("Tutar"), 0);
      ASSERT_TRUE(listeIstegi.has_value());
      EXPECT_EQ(script.shown().size(), 1);
    }
    odeme().cancel();
  }
  EXPECT_EQ(count("SELECT COUNT(*) FROM Cek_Senet"), 0);
  // The cards' positions are made up (no line holds them): all but the
  // cards' checks.
  const QStringList faults = fixtures::companyInvariantsBesideCards(*db);
  EXPECT_TRUE(faults.isEmpty()) << faults.join(QLatin1Char('\n')).toStdString();
}

// A row whose card's last movement is its own slip line takes nothing
// again: the card now stands in the portfolio, which "Çek Alınması" would
// refuse, and the row keeps what it took. A new row is no such row, even
// when the card's last movement is a line of a slip of no invoice.
TEST_P(Satis_Islem_CekSenet, TheRowsOwnCardIsNotTakenAgain) {
  kart({"C1", "Çek", "MÇ", ""});
  const qint64 no = odemeEkle(Islem_Cek_Alinmasi, L("C1"));
  const qint64 satir = slipLine(no);
  ASSERT_GT(satir, 0);
  EXPECT_EQ(cardValue("C1", "Tur").toString(), L("P"));

  dialogs::Script script;
  odeme().edit();
  odeme().field(L("Aciklama")).setValue(L("elden alındı"));
  Portfoy_Bilgisi_Al(*fatura);
  EXPECT_TRUE(script.shown().isEmpty());
  EXPECT_TRUE(script.unanswered().isEmpty());
  EXPECT_FALSE(listeIstegi.has_value());
  EXPECT_EQ(text("PortFoy"), L("C1"));
  EXPECT_EQ(text("Aciklama"), L("elden alındı"));
  EXPECT_EQ(number("Cek_Senet_Numara"), 0);
  odemeKaydet();
  // Posted again: the same line and movement, the card where it was.
  EXPECT_EQ(slipLine(no), satir);
  EXPECT_EQ(count("SELECT COUNT(*) FROM Cek_Senet_Alt"), 1);
  EXPECT_EQ(lineMovements(satir), 1);
  EXPECT_EQ(lineValue(no, "Aciklama").toString(), L("elden alındı"));
  EXPECT_EQ(cardValue("C1", "Kayit_No").toLongLong(), satir);
  EXPECT_EQ(cardValue("C1", "Sira_No").toDouble(), 1);

  // A card given on by a slip of its own (its line belongs to no payment
  // row) is taken by a new row.
  db->exec(
      L("INSERT INTO Cek_Senet_Alt (Islem_No, PortFoy, Islem_Turu, Kapali_Fat_Islem) "
        "VALUES (0, 'C2', 'Çek Ciro Edildi', 0)"));
  const double ciro = db->scalar(L("SELECT MAX(Kayit_No) FROM Cek_Senet_Alt")).toDouble();
  kart({"C2", "Çek", "MÇ", "C", "Çek Ciro Edildi", "S9", 100, "TL", ciro, 2});
  yeniOdeme(Islem_Cek_Alinmasi);
  portfoyYaz(L("C2"));
  EXPECT_EQ(text("Islem_Tipi"), L("Çek Geri Alındı,Portföyde"));
  EXPECT_EQ(number("Cek_Senet_Numara"), ciro);
  odeme().cancel();
}

// Two cheques received with the invoice share its "Çek Alınması" slip; a
// note gets a "Senet Alınması" slip of its own. Each slip carries the
// invoice's customer and rates, each line its row, and posting a row again
// writes nothing twice.
TEST_P(Satis_Islem_CekSenet, OneSlipPerPaymentKindALinePerRow) {
  kart({"C1", "Çek", "MÇ", ""});
  kart({"C2", "Çek", "MÇ", "", "", "", 10, "USD"});
  kart({"S1", "Senet", "MS", "", "", "", 50});
  const qint64 c1 = odemeEkle(Islem_Cek_Alinmasi, L("C1"));
  const qint64 c2 = odemeEkle(Islem_Cek_Alinmasi, L("C2"));
  const qint64 s1 = odemeEkle(Islem_Senet_Alinmasi, L("S1"));

  EXPECT_EQ(count("SELECT COUNT(*) FROM Cek_Senet"), 2);
  const qint64 cekFisi = slip(Islem_Cek_Alinmasi);
  const qint64 senetFisi = slip(Islem_Senet_Alinmasi);
  ASSERT_GT(cekFisi, 0);
  ASSERT_GT(senetFisi, 0);
  {
    QSqlQuery& q = db->run(L("SELECT Musteri_No, Car_Kod, Ad, Doviz, Kur, Vade_Tarihi, Toplam_Tutar FROM Cek_Senet "
                             "WHERE Kayit_no = :n"),
                           {{L("n"), cekFisi}});
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toString(), L("M1"));
    EXPECT_EQ(q.value(1).toString(), L("C1"));
    EXPECT_EQ(q.value(2).toString(), L("Ali"));
    EXPECT_EQ(q.value(3).toString(), L("TL"));
    EXPECT_EQ(q.value(4).toDouble(), 1);
    EXPECT_TRUE(q.value(5).toString().startsWith(L("2026-04-01"))) << q.value(5).toString().toStdString();
    // 100 TL and 10 USD at the invoice's 28.
    EXPECT_DOUBLE_EQ(q.value(6).toDouble(), 380);
    db->release(q);
  }
  for (const qint64 fis : {cekFisi, senetFisi})
    EXPECT_EQ(count("SELECT COUNT(*) FROM Cek_Senet_Doviz WHERE Cek_Senet_No = :n AND "
                    "((Kisaltma = 'TL' AND Kur = 1) OR (Kisaltma = 'USD' AND Kur = 28))",
                    {{L("n"), fis}}),
              2);
  EXPECT_EQ(count("SELECT COUNT(*) FROM Cek_Senet_Alt WHERE Islem_No = :n", {{L("n"), cekFisi}}), 2);
  EXPECT_EQ(count("SELECT COUNT(*) FROM Cek_Senet_Alt WHERE Islem_No = :n", {{L("n"), senetFisi}}), 1);

  const struct {
    qint64 odeme;
    const char* kart;
    const char* metin;
    double tlTutar;
  } satirlar[] = {{c1, "C1", "Çek Portföye Alındı", 100},
                  {c2, "C2", "Çek Portföye Alındı", 280},
                  {s1, "S1", "Senet Portföye Alındı", 50}};
  for (const auto& s : satirlar) {
    SCOPED_TRACE(s.kart);
    const qint64 satir = slipLine(s.odeme);
    ASSERT_GT(satir, 0);
    EXPECT_EQ(lineValue(s.odeme, "PortFoy").toString(), L(s.kart));
    EXPECT_EQ(lineValue(s.odeme, "Islem_Turu").toString(), L(s.metin));
    EXPECT_EQ(lineValue(s.odeme, "Car_Kod").toString(), L("C1"));
    EXPECT_EQ(lineValue(s.odeme, "Ana_Skont").toLongLong(), header);
    EXPECT_DOUBLE_EQ(lineValue(s.odeme, "TLTutar").toDouble(), s.tlTutar);
    EXPECT_EQ(cardValue(s.kart, "Tur").toString(), L("P"));
    EXPECT_EQ(cardValue(s.kart, "Kayit_No").toLongLong(), satir);
    EXPECT_EQ(cardValue(s.kart, "Son_Borclu").toString(), L("C1"));
    EXPECT_EQ(cardValue(s.kart, "Son_Durum").toString(), L(s.metin));
    EXPECT_EQ(lineMovements(satir), 1);
  }
  EXPECT_DOUBLE_EQ(chequeBalance(), -430);

  // Each row posted again: nothing new, nothing moved.
  for (const qint64 no : {c1, c2, s1}) {
    ASSERT_TRUE(odeme().locate(L("Kayit_No"), no));
    Cek_Senet_Isle(*fatura);
  }
  EXPECT_EQ(count("SELECT COUNT(*) FROM Cek_Senet"), 2);
  EXPECT_EQ(count("SELECT COUNT(*) FROM Cek_Senet_Alt"), 3);
  EXPECT_EQ(count("SELECT COUNT(*) FROM Cek_Senet_Doviz"), 4);
  EXPECT_EQ(count("SELECT COUNT(*) FROM Cari WHERE Kap_Fat = '1' AND Odeme_Ces IN ('Çek', 'Senet')"), 3);
  EXPECT_EQ(cardValue("C1", "Sira_No").toDouble(), 1);
  EXPECT_DOUBLE_EQ(chequeBalance(), -430);
  expectInvariants();
}

// The company check covers the cards a payment moved: a cheque's movement
// naming another card, or the card's state changed under it, is named under
// the cards' topic; the other checks do not look at it.
TEST_P(Satis_Islem_CekSenet, TheCompanyCheckNamesACardOutOfStep) {
  const struct {
    const char* what;
    const char* sql;
  } cases[] = {
      {"movement of another card", "UPDATE Cari SET Cek_No = 'C9' WHERE Cek_No = 'C1'"},
      {"state changed", "UPDATE Portfoy SET Tur = 'C' WHERE Portfoy = 'C1'"},
  };
  kart({"C1", "Çek", "MÇ", ""});
  odemeEkle(Islem_Cek_Alinmasi, L("C1"));
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Transaction t(*db);
    db->exec(L(c.sql));
    const QStringList faults = fixtures::companyInvariants(*db);
    EXPECT_TRUE(faults.contains(L("Cheque and note cards:"))) << faults.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(fixtures::companyInvariantsBesideCards(*db).isEmpty());
  }
}

// A saved row given another card keeps its one line: the line now names
// the new card, which moves, and the first card goes back to where it was.
TEST_P(Satis_Islem_CekSenet, AnotherCardOnASavedRowGivesTheFirstBack) {
  kart({"C1", "Çek", "MÇ", ""});
  kart({"C2", "Çek", "MÇ", "C", "Çek Ciro Edildi", "S9", 60});
  const qint64 no = odemeEkle(Islem_Cek_Alinmasi, L("C1"));
  const qint64 satir = slipLine(no);

  odeme().edit();
  portfoyYaz(L("C2"));
  EXPECT_EQ(text("Islem_Tipi"), L("Çek Geri Alındı,Portföyde"));
  odemeKaydet();
  EXPECT_EQ(slipLine(no), satir);
  EXPECT_EQ(count("SELECT COUNT(*) FROM Cek_Senet_Alt"), 1);
  EXPECT_EQ(lineValue(no, "PortFoy").toString(), L("C2"));
  EXPECT_EQ(cardValue("C1", "Tur").toString(), QString());
  EXPECT_EQ(cardValue("C1", "Kayit_No").toDouble(), 0);
  EXPECT_EQ(cardValue("C2", "Tur").toString(), L("P"));
  EXPECT_EQ(cardValue("C2", "Kayit_No").toLongLong(), satir);
  EXPECT_EQ(cardValue("C2", "Son_Durum").toString(), L("Çek Geri Alındı,Portföyde"));
  EXPECT_EQ(lineMovements(satir), 1);
  EXPECT_DOUBLE_EQ(chequeBalance(), -60);
}

// A row's line goes with the row and its card goes back to where it was;
// the slip goes with the last line of its kind, rates and all, and the
// other kind's slip stays. Removing again finds nothing to remove.
TEST_P(Satis_Islem_CekSenet, RemovingTheLastLineRemovesItsSlip) {
  kart({"C1", "Çek", "MÇ", ""});
  kart({"C2", "Çek", "MÇ", "", "", "", 40});
  kart({"S1", "Senet", "MS", "", "", "", 50});
  const qint64 c1 = odemeEkle(Islem_Cek_Alinmasi, L("C1"));
  const qint64 c2 = odemeEkle(Islem_Cek_Alinmasi, L("C2"));
  const qint64 s1 = odemeEkle(Islem_Senet_Alinmasi, L("S1"));
  const qint64 cekFisi = slip(Islem_Cek_Alinmasi);
  const qint64 senetFisi = slip(Islem_Senet_Alinmasi);
  const qint64 satir1 = slipLine(c1);

  odemeSil(c1);
  EXPECT_EQ(slipLine(c1), 0);
  EXPECT_EQ(slip(Islem_Cek_Alinmasi), cekFisi);
  EXPECT_EQ(count("SELECT COUNT(*) FROM Cek_Senet_Alt WHERE Islem_No = :n", {{L("n"), cekFisi}}), 1);
  EXPECT_EQ(lineMovements(satir1), 0);
  EXPECT_EQ(cardValue("C1", "Tur").toString(), QString());
  EXPECT_EQ(cardValue("C1", "Kayit_No").toDouble(), 0);
  EXPECT_EQ(cardValue("C1", "Son_Durum").toString(), QString());
  EXPECT_DOUBLE_EQ(
      db->scalar(L("SELECT Toplam_Tutar FROM Cek_Senet WHERE Kayit_no = :n"), {{L("n"), cekFisi}}).toDouble(), 40);

  odemeSil(c2);
  EXPECT_EQ(slip(Islem_Cek_Alinmasi), 0);
  EXPECT_EQ(count("SELECT COUNT(*) FROM Cek_Senet_Doviz WHERE Cek_Senet_No = :n", {{L("n"), cekFisi}}), 0);
  EXPECT_EQ(cardValue("C2", "Tur").toString(), QString());
  EXPECT_EQ(slip(Islem_Senet_Alinmasi), senetFisi);
  EXPECT_EQ(count("SELECT COUNT(*) FROM Cek_Senet_Doviz WHERE Cek_Senet_No = :n", {{L("n"), senetFisi}}), 2);
  EXPECT_DOUBLE_EQ(chequeBalance(), -50);

  // The note row's postings removed twice, and once under a kind it never
  // had: the second time and the other kind find nothing.
  ASSERT_TRUE(odeme().locate(L("Kayit_No"), s1));
  for (const QString& tur : {Islem_Senet_Alinmasi, Islem_Senet_Alinmasi, Islem_Cek_Alinmasi})
    Cek_Senet_Kaydini_Geri_Al(*fatura, tur);
  EXPECT_EQ(count("SELECT COUNT(*) FROM Cek_Senet"), 0);
  EXPECT_EQ(count("SELECT COUNT(*) FROM Cek_Senet_Alt"), 0);
  EXPECT_EQ(count("SELECT COUNT(*) FROM Cek_Senet_Doviz"), 0);
  EXPECT_EQ(count("SELECT COUNT(*) FROM Cari WHERE Kap_Fat = '1' AND Odeme_Ces IN ('Çek', 'Senet')"), 0);
  EXPECT_EQ(cardValue("S1", "Tur").toString(), QString());
  odemeSil(s1);
}

// A cheque taken with the invoice and then given on by a slip of its own
// has moved on: the row's guard says so, in its box unless asked silently.
// Before that, and for a row without an amount, it does not.
TEST_P(Satis_Islem_CekSenet, AChequeThatMovedOnIsReportedUsed) {
  kart({"C1", "Çek", "MÇ", ""});
  const qint64 no = odemeEkle(Islem_Cek_Alinmasi, L("C1"));
  {
    dialogs::Script script;
    EXPECT_FALSE(Cek_Senet_Kullanildi_Mi(*fatura, {}));
    EXPECT_TRUE(script.shown().isEmpty());
  }

  // Given on to S9 by a slip of the cheque module.
  Dataset& fis = DataModule1->TableCek_Senet_G;
  Dataset& satirlar = DataModule1->TableCek_Senet_Alt_G;
  fis.append();
  fis.field(L("Islem_Turu")).setValue(Islem_Cek_Verilmesi);
  fis.field(L("Car_Kod")).setValue(L("S9"));
  fis.field(L("Doviz")).setValue(L("TL"));
  fis.post();
  satirlar.append();
  satirlar.field(L("PortFoy")).setValue(L("C1"));
  satirlar.field(L("Cek_Senet_Numara")).setValue(double(slipLine(no)));
  satirlar.field(L("Sira_No")).setValue(1.0);
  satirlar.field(L("Islem_Turu")).setValue(Islem_Cek_Ciro_Edildi);
  satirlar.field(L("TLTutar")).setValue(100.0);
  satirlar.field(L("Donusen_Tutar")).setValue(100.0);
  satirlar.post();
  ASSERT_EQ(cardValue("C1", "Tur").toString(), L("C"));
  expectInvariants();

  ASSERT_TRUE(odeme().locate(L("Kayit_No"), no));
  const struct {
    const char* sessiz;
    bool kutu;
  } durumlar[] = {{"", true}, {"EVET", false}};
  for (const auto& d : durumlar) {
    SCOPED_TRACE(d.sessiz);
    dialogs::Script script;
    EXPECT_TRUE(Cek_Senet_Kullanildi_Mi(*fatura, L(d.sessiz)));
    ASSERT_EQ(script.shown().size(), d.kutu ? 1 : 0);
    if (d.kutu) {
      EXPECT_EQ(script.shown()[0].kind, dialogs::Kind::Warning);
      EXPECT_EQ(script.shown()[0].caption, L("Kullanılan Kayıt"));
      EXPECT_EQ(script.shown()[0].text, L("İşlem Yapmak İstediğiniz Kayıt Çek Portföye Alındı İşleminde "
                                          "Kullanılmıştır...!\nBu Yüzden İşlem Yapamazsınız...!"));
    }
  }
  // A row without an amount moved nothing.
  db->exec(L("UPDATE Kapali_Fatura SET Tutar = 0 WHERE Kayit_No = :k"), {{L("k"), no}});
  ASSERT_TRUE(odeme().refreshRecord());
  EXPECT_FALSE(Cek_Senet_Kullanildi_Mi(*fatura, {}));
}

// The portfolio list offers the cards a payment kind may take: of its type,
// in the state it takes, or not moved yet and of its owner. The chosen card
// is taken onto the row and the window's save runs; a cancelled list leaves
// the row as it was, and a missing one says so.
TEST_P(Satis_Islem_CekSenet, ThePortfolioListOffersTheCardsThatFit) {
  const Kart kartlar[] = {
      {"A1", "Çek", "MÇ", ""},
      {"A2", "Çek", "MÇ", "C", "Çek Ciro Edildi", "S9"},
      {"A3", "Çek", "MÇ", "P", "Çek Portföye Alındı", "M9"},
      {"A4", "Çek", "BÇ", ""},
      {"A5", "Çek", "BÇ", "C", "Çek Verildi", "S9"},
      {"A6", "Senet", "MS", ""},
      {"A7", "Senet", "BS", ""},
      {"A8", "Çek", "MÇ", nullptr},
      {"A9", "Çek", "BÇ", "P", "Çek İade Alındı,Portföyde", "S9"},
  };
  for (const Kart& k : kartlar) kart(k);
  int kaydet = 0;
  fatura->Kaydet_Komutu = [&kaydet] { ++kaydet; };

  const struct {
    const QString& odeme;
    QStringList liste;
    const char* metin;  // of the last card listed, which is chosen
  } durumlar[] = {
      {Islem_Cek_Alinmasi, {L("A1"), L("A2"), L("A5"), L("A8")}, "Çek Portföye Alındı"},
      {Islem_Cek_Verilmesi, {L("A3"), L("A4"), L("A9")}, "Çek Verildi"},
      {Islem_Senet_Alinmasi, {L("A6")}, "Senet Portföye Alındı"},
      {Islem_Senet_Verilmesi, {L("A7")}, "Senet Verildi"},
  };
  for (const auto& d : durumlar) {
    SCOPED_TRACE(d.odeme.toStdString());
    QStringList listelenen;
    dialogs::Script script;
    script.onDialog([&listelenen](QDialog& dialog) {
      auto* p = dynamic_cast<PortfoyListesi*>(&dialog);
      if (!p) return int(QDialog::Rejected);
      for (p->liste.first(); !p->liste.eof(); p->liste.next()) listelenen << textOf(p->liste, L("Portfoy"));
      p->liste.last();
      p->setProperty("choice", rowAsChoice(p->liste));
      return int(QDialog::Accepted);
    });
    kaydet = 0;
    listeIstegi.reset();
    yeniOdeme(d.odeme);
    Portfoy_Sec(*fatura);
    ASSERT_TRUE(listeIstegi.has_value());
    EXPECT_EQ(listeIstegi->caption, L("Evrak Listesi"));
    EXPECT_EQ(listelenen, d.liste);
    EXPECT_EQ(text("PortFoy"), d.liste.last());
    EXPECT_EQ(text("Islem_Tipi"), L(d.metin));
    EXPECT_EQ(kaydet, 1);
    odeme().cancel();
  }

  // Cancelled: the row keeps its card and nothing is saved.
  {
    dialogs::Script script;
    script.onDialog([](QDialog&) { return int(QDialog::Rejected); });
    kaydet = 0;
    yeniOdeme(Islem_Cek_Alinmasi);
    portfoyYaz(L("A1"));
    Portfoy_Sec(*fatura);
    EXPECT_EQ(text("PortFoy"), L("A1"));
    EXPECT_EQ(text("Islem_Tipi"), L("Çek Portföye Alındı"));
    EXPECT_EQ(kaydet, 0);
    odeme().cancel();
  }
  // Not part of the program yet: the registry's word, nothing else.
  windows::clearRegistry();
  {
    dialogs::Script script;
    yeniOdeme(Islem_Cek_Alinmasi);
    Portfoy_Sec(*fatura);
    ASSERT_EQ(script.shown().size(), 1);
    EXPECT_EQ(script.shown()[0].kind, dialogs::Kind::Information);
    EXPECT_EQ(script.shown()[0].text, L("\"Evrak Listesi\" penceresi programın bu sürümünde henüz yok."));
    EXPECT_EQ(text("PortFoy"), QString());
    EXPECT_EQ(kaydet, 0);
    odeme().cancel();
  }
  expectInvariants();
}

// A number no card holds opens the kind's card dialog on a new card of the
// kind's type and owner; saved there, the row takes it and is saved. A
// dialog cancelled, or not part of the program yet, saves no card, and the
// row cannot be posted without one.
TEST_P(Satis_Islem_CekSenet, ANewCardThroughItsDialog) {
  std::optional<WindowRequest> istek;
  for (const char* pencere : {"TFormPortFoy", "TFormSenetPortFoy"})
    windows::registerWindow(L(pencere), [&istek](const WindowRequest& r) -> QWidget* {
      istek = r;
      return new QDialog;
    });
  Dataset& yeni = DataModule2->ADOQueryPortfoy;
  const struct {
    const QString& odeme;
    const char* pencere;
    const char* baslik;
    const char* evrakTuru;
    const char* sahibi;
    const char* metin;
  } durumlar[] = {
      {Islem_Cek_Alinmasi, "TFormPortFoy", "Müşteri Çeki", "Çek", "MÇ", "Çek Portföye Alındı"},
      {Islem_Senet_Alinmasi, "TFormSenetPortFoy", "Müşteri Senedi", "Senet", "MS", "Senet Portföye Alındı"},
      {Islem_Cek_Verilmesi, "TFormPortFoy", "Müşteri Çeki", "Çek", "BÇ", "Çek Verildi"},
      {Islem_Senet_Verilmesi, "TFormSenetPortFoy", "Müşteri Senedi", "Senet", "BS", "Senet Verildi"},
  };
  int i = 0;
  for (const auto& d : durumlar) {
    SCOPED_TRACE(d.odeme.toStdString());
    const QString no = QStringLiteral("Y%1").arg(++i);
    dialogs::Script script;
    QStringList verilen;
    script.onDialog([&](QDialog&) {
      verilen = QStringList{textOf(yeni, L("Portfoy")), textOf(yeni, L("Evrak_Turu")), textOf(yeni, L("Evrak_Sahibi"))};
      yeni.field(L("Tutar")).setValue(75.0);
      yeni.post();
      return int(QDialog::Accepted);
    });
    istek.reset();
    yeniOdeme(d.odeme);
    portfoyYaz(no);
    ASSERT_TRUE(istek.has_value());
    EXPECT_EQ(istek->windowClass, L(d.pencere));
    EXPECT_EQ(istek->caption, L(d.baslik));
    EXPECT_EQ(istek->showing, Showing::Modal);
    EXPECT_EQ(verilen, (QStringList{no, L(d.evrakTuru), L(d.sahibi)}));
    EXPECT_EQ(cardValue(no.toUtf8().constData(), "Tutar").toDouble(), 75);
    // Taken and saved.
    EXPECT_FALSE(odeme().editing());
    EXPECT_EQ(text("PortFoy"), no);
    EXPECT_EQ(text("Islem_Tipi"), L(d.metin));
    EXPECT_EQ(number("Tutar"), 75);
    Cek_Senet_Isle(*fatura);
    EXPECT_GT(slipLine(number("Kayit_No")), 0);
    expectInvariants();
  }

  const qint64 satirlar = count("SELECT COUNT(*) FROM Cek_Senet_Alt");
  for (const bool kayitli : {true, false}) {
    SCOPED_TRACE(kayitli ? "cancelled" : "missing");
    if (!kayitli) windows::clearRegistry();
    dialogs::Script script;
    script.onDialog([](QDialog&) { return int(QDialog::Rejected); });
    yeniOdeme(Islem_Cek_Alinmasi);
    portfoyYaz(L("YOK"));
    EXPECT_FALSE(yeni.editing());
    EXPECT_EQ(count("SELECT COUNT(*) FROM Portfoy WHERE Portfoy = 'YOK'"), 0);
    EXPECT_EQ(text("PortFoy"), L("YOK"));
    EXPECT_EQ(text("Islem_Tipi"), QString());
    if (!kayitli) {
      ASSERT_EQ(script.shown().size(), 1);
      EXPECT_EQ(script.shown()[0].text, L("\"Müşteri Çeki\" penceresi programın bu sürümünde henüz yok."));
    }
    odeme().field(L("Tutar")).setValue(75.0);
    bool kaydedildi = false;
    try {
      odeme().post();
      kaydedildi = true;
      Cek_Senet_Isle(*fatura);
      ADD_FAILURE() << "a row without its card was posted";
    } catch (const UserError& e) {
      EXPECT_EQ(e.message(), L("Ödeme Satırındaki Portföy Numarasına Ait Bir Evrak Bulunamadı...!\n"
                               "Evrakı Portföye Kaydediniz Ya Da Listeden Seçiniz...!"));
      EXPECT_EQ(e.caption(), L("Portföy Kontrolü"));
    }
    EXPECT_EQ(count("SELECT COUNT(*) FROM Cek_Senet_Alt"), satirlar);
    // The row given up: kept in editing by a refused save, else deleted.
    if (odeme().editing())
      odeme().cancel();
    else if (kaydedildi)
      odeme().deleteRecord();
    expectInvariants();
  }
}

}  // namespace
