// The invoice's payment rows saved through the open invoice's payment
// dataset, on both engines: the account rows each kind posts ("Z" with "N",
// "K", "Vi" or "MAO"), a change of kind, a kind outside the eight, an
// amount of 0, the over-payment refusal before anything is written, the
// locks of card and mail-order rows, the delete, the header's save
// switching the posting off and on or cancelling, and a failure halfway
// that keeps everything as it was.
#include <gtest/gtest.h>

#include <QDate>
#include <QDateTime>
#include <QSet>
#include <vector>

#include "data/Balmo_Language.h"
#include "fixtures/Invariants.h"
#include "fixtures/Notices.h"
#include "invoices/InvoiceAccountFixture.h"
#include "invoices/Satis_Islem_Odeme.h"
#include "platform/Database.h"
#include "platform/Dialogs.h"

namespace {

// The Cari rows the payment rows of the posting, uncancelled invoices must
// have ("Z" and the kind's own row for a non-cheque row above 0 that is not
// the rest row "*") against those there are (Kap_Fat "1"), with the "Z"
// row's amount against the row's Donusen_Tutar.
QStringList paymentFaults(Connection& db) {
  QStringList faults;
  QSet<QString> wanted;
  QHash<QString, double> settles;
  Dataset k(&db,
            QStringLiteral("SELECT k.Kayit_No, k.Islem_Turu, k.Tutar, k.Islem_Tipi, k.Donusen_Tutar, f.Cari_Entegre, "
                           "h.Kalan_Banka FROM Kapali_Fatura k JOIN Satis_Islem h ON h.Kayit_No = k.Islem_No "
                           "LEFT JOIN Fis_Turu f ON f.Fis_Adi = h.Faturalandi"));
  k.open();
  const QHash<QString, QString> prefixes{
      {L("Nakit"), L("N")}, {L("Açık Hesap"), L("K")}, {L("Visa"), L("Vi")}, {L("Mail Order"), L("MAO")}};
  for (k.first(); !k.eof(); k.next()) {
    const QString prefix = prefixes.value(k.field(L("Islem_Turu")).asString());
    if (prefix.isEmpty() || k.field(L("Cari_Entegre")).asString() != L("True") ||
        k.field(L("Kalan_Banka")).asString() == L("True") || k.field(L("Tutar")).asFloat() <= 0 ||
        k.field(L("Islem_Tipi")).asString() == L("*"))
      continue;
    const QString n = QString::number(k.field(L("Kayit_No")).asInteger());
    wanted << L("Z") + n << prefix + n;
    settles.insert(L("Z") + n, k.field(L("Donusen_Tutar")).asFloat());
  }
  QSet<QString> found;
  Dataset c(&db, L("SELECT Cari_Kodu_A, Cari_Borc, Cari_Alacak FROM Cari WHERE Kap_Fat = '1'"));
  c.open();
  for (c.first(); !c.eof(); c.next()) {
    const QString key = c.field(L("Cari_Kodu_A")).asString();
    if (found.contains(key)) faults << L("payment movement %1 twice").arg(key);
    found << key;
    if (!wanted.contains(key)) faults << L("payment movement %1 without its payment").arg(key);
    const double z = c.field(L("Cari_Borc")).asFloat() + c.field(L("Cari_Alacak")).asFloat();
    if (settles.contains(key) && std::abs(z - settles.value(key)) > 1e-6)
      faults << L("%1 settles %2, its payment %3").arg(key).arg(z).arg(settles.value(key));
  }
  for (const QString& key : wanted)
    if (!found.contains(key)) faults << L("payment movement %1 missing").arg(key);
  return faults;
}

class Satis_Islem_Odeme : public InvoiceAccountTest {
 protected:
  void SetUp() override {
    CompanyTest::SetUp();
    if (HasFatalFailure()) return;
    documentCompany({{"TL", 1.0}, {"USD", 28.0}},
                    {"Cari", "GCari", "Taksitler", "Fis_Turu", "Kapali_Fatura", "Depo_Stoklari", "Fis_Ana", "Fis_Alt"});
    db->exec(L("INSERT INTO Stok (Mal_Kodu, Mal_Adi, Alis_Fiyat1, Alis_Kur1) VALUES ('K1', 'Kalem', 50, 'TL')"));
    db->exec(L("INSERT INTO Musteri (Musteri_No, Ad) VALUES ('M1', 'Ali')"));
    db->exec(L("INSERT INTO Fis_Turu (Fis_Adi, Cari_Entegre) VALUES ('Fatura', 'True'), ('Kapalı', 'False')"));
    start();
  }
  Dataset& k() { return fatura->TableKapali_Fatura; }

  // The company's invariants and the payment rows' movements.
  void sound(const char* after) {
    SCOPED_TRACE(after);
    expectSound();
    const QStringList faults = fixtures::companyInvariants(*db) + paymentFaults(*db);
    EXPECT_TRUE(faults.isEmpty()) << faults.join(QLatin1Char('\n')).toStdString();
  }

  // A sale (or the kind) of 1000 + 18 % VAT, saved with the down payment.
  void saved(const QString& kind, double pesinat = 0, const SqlParams& more = {}) {
    invoice(kind, 1000, 18, more);
    save([pesinat](Dataset& b) { b.field(L("Pesinat")).setValue(pesinat); });
    k().open();
  }

  // A payment row as the window saves one: appended, filled, posted (its
  // events post it). Returns its Kayit_No.
  qint64 odemeEkle(const QString& tur, double tutar, const SqlParams& more = {}) {
    k().append();
    fill(tur, tutar, more);
    k().post();
    return k().field(L("Kayit_No")).asInteger();
  }
  void fill(const QString& tur, double tutar, const SqlParams& more = {}) {
    k().field(L("Islem_Turu")).setValue(tur);
    k().field(L("Tutar")).setValue(tutar);
    k().field(L("Tarih")).setValue(QDateTime(QDate(2026, 3, 21), QTime(0, 0)));
    k().field(L("Vade")).setValue(QDateTime(QDate(2026, 5, 1), QTime(0, 0)));
    for (const auto& [name, value] : more) k().field(name).setValue(value);
  }

  static QString key(const char* prefix, qint64 kayit) { return L(prefix) + QString::number(kayit); }
  // The payment movements of the invoice, as their keys.
  QStringList paymentKeys() {
    QStringList keys;
    Dataset c(db.get(), L("SELECT Cari_Kodu_A FROM Cari WHERE Kap_Fat = '1' AND Ana_Table = :h ORDER BY Cari_Kodu_A"));
    c.setParam(L("h"), header);
    c.open();
    for (c.first(); !c.eof(); c.next()) keys << c.field(L("Cari_Kodu_A")).asString();
    return keys;
  }
  // The invoice's ordinary payment rows (the rest row "*" left out).
  int paymentRows() {
    return db
        ->scalar(L("SELECT COUNT(*) FROM Kapali_Fatura WHERE Islem_No = :h AND COALESCE(Islem_Tipi, '') <> '*'"),
                 {{L("h"), header}})
        .toInt();
  }
  // A trigger that refuses writing (when: "INSERT" or "DELETE") a Cari row
  // whose key begins with prefix.
  void trigger(const char* name, const char* when, const char* prefix) {
    const bool del = QByteArray(when) == "DELETE";
    const QString row = del ? L("OLD") : L("NEW");
    const QString condition = L("%1.Cari_Kodu_A LIKE '%2%'").arg(row, L(prefix));
    if (GetParam() == Engine::SQLite) {
      db->exec(L("CREATE TRIGGER %1 BEFORE %2 ON Cari WHEN %3 BEGIN SELECT RAISE(ABORT, 'dur'); END")
                   .arg(L(name), L(when), condition));
    } else {
      db->exec(L("CREATE FUNCTION %1() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN IF %2 THEN RAISE EXCEPTION 'dur'; "
                 "END IF; RETURN %3; END $$")
                   .arg(L(name), condition, row));
      db->exec(L("CREATE TRIGGER %1 BEFORE %2 ON Cari FOR EACH ROW EXECUTE FUNCTION %1()").arg(L(name), L(when)));
    }
  }
  void dropTrigger(const char* name) {
    db->exec(L("DROP TRIGGER %1").arg(L(name)) + (GetParam() == Engine::SQLite ? QString() : L(" ON Cari")));
  }
};
BALMO_ON_BOTH_ENGINES(Satis_Islem_Odeme);

// What each kind posts, on the sale and the purchase side: the settling row
// "Z" in the invoice's currency, due when the invoice's rest is due, and the
// kind's own row in the payment's currency.
TEST_P(Satis_Islem_Odeme, EachKindPostsItsMovements) {
  struct Payment {
    QString tur;
    double tutar;
    SqlParams more;
  };
  struct Expect {
    const char* prefix;
    int payment;  // index into the case's payments
    const char* column;
    QVariant value;
  };
  const QDateTime restDue(QDate(2026, 4, 1), QTime(0, 0)), rowDue(QDate(2026, 5, 1), QTime(0, 0)),
      invoiceDate(QDate(2026, 3, 20), QTime(0, 0));
  const struct {
    const char* name;
    QString kind;
    double pesinat;
    SqlParams header;
    std::vector<Payment> payments;
    QStringList prefixes;  // per payment: the movements it has
    std::vector<Expect> expect;
    double balance;  // what the account owes after all
  } cases[] = {
      {"cash 300 on a sale of 1180 with 200 down",
       Islem_Faturali_Toptan_Satis,
       200,
       {{L("Kasa_Kodu"), L("K01")}},
       {{Tur_Nakit, 300, {}}},
       {L("N"), L("Z")},
       {{"Z", 0, "Cari_Alacak", 300.0},    {"Z", 0, "Cari_Alacak_TL", 300.0},
        {"Z", 0, "Cari_Borc", 0.0},        {"Z", 0, "Kur", L("TL")},
        {"Z", 0, "Vade_Tar", restDue},     {"Z", 0, "B_A", L("A")},
        {"Z", 0, "Odeme_Ces", L("Nakit")}, {"Z", 0, "Islem_Turu", Islem_Faturali_Toptan_Satis},
        {"Z", 0, "Fatura", L("501")},      {"Z", 0, "Evrak_Turu", L("Fatura")},
        {"Z", 0, "Car_Kod", L("C1")},      {"Z", 0, "Tarih", QDateTime(QDate(2026, 3, 21), QTime(0, 0))},
        {"Z", 0, "TL_Deger", 1.0},         {"N", 0, "Kasa_Borc", 300.0},
        {"N", 0, "Kasa_Borc_TL", 300.0},   {"N", 0, "Kasa_Kur", L("TL")},
        {"N", 0, "Cari_Alacak", 0.0},      {"N", 0, "Vade_Tar", rowDue},
        {"N", 0, "Kasa_Kodu", L("K01")},   {"N", 0, "B_A", L("A")}},
       680},
      {"cash 300 on a purchase, due on the invoice's date",
       Islem_Faturali_Alis,
       0,
       {},
       {{Tur_Nakit, 300, {}}},
       {L("N"), L("Z")},
       {{"Z", 0, "Cari_Borc", 300.0},
        {"Z", 0, "Cari_Alacak", 0.0},
        {"Z", 0, "B_A", L("S")},
        {"N", 0, "Kasa_Alacak", 300.0},
        {"N", 0, "Kasa_Borc", 0.0},
        {"N", 0, "Vade_Tar", invoiceDate}},
       -880},
      {"a sale return pays out on the purchase side, marked as a sale",
       Islem_Faturali_Toptan_Satis_Iade,
       0,
       {},
       {{Tur_Nakit, 300, {}}},
       {L("N"), L("Z")},
       {{"Z", 0, "Cari_Borc", 300.0},
        {"Z", 0, "B_A", L("A")},
        {"N", 0, "Kasa_Alacak", 300.0},
        {"N", 0, "Vade_Tar", invoiceDate},
        {"N", 0, "B_A", L("A")}},
       -880},
      {"a purchase return is paid in on the sale side, marked as a purchase",
       Islem_Faturali_Alis_Iade,
       0,
       {},
       {{Tur_Nakit, 300, {}}},
       {L("N"), L("Z")},
       {{"Z", 0, "Cari_Alacak", 300.0},
        {"Z", 0, "B_A", L("S")},
        {"N", 0, "Kasa_Borc", 300.0},
        {"N", 0, "Vade_Tar", rowDue},
        {"N", 0, "B_A", L("S")}},
       880},
      {"open account in two parts with their own due dates",
       Islem_Faturali_Toptan_Satis,
       0,
       {},
       {{Tur_Acik_Hesap, 300, {{L("Vade"), QDateTime(QDate(2026, 6, 1), QTime(0, 0))}}},
        {Tur_Acik_Hesap, 400, {{L("Vade"), QDateTime(QDate(2026, 7, 1), QTime(0, 0))}}}},
       {L("K"), L("Z")},
       {{"Z", 0, "Cari_Alacak", 300.0},
        {"Z", 0, "Vade_Tar", restDue},
        {"K", 0, "Cari_Borc", 300.0},
        {"K", 0, "Kur", L("TL")},
        {"K", 0, "Vade_Tar", QDateTime(QDate(2026, 6, 1), QTime(0, 0))},
        {"Z", 1, "Cari_Alacak", 400.0},
        {"K", 1, "Cari_Borc", 400.0},
        {"K", 1, "Vade_Tar", QDateTime(QDate(2026, 7, 1), QTime(0, 0))}},
       1180},
      {"card of 1000 at 3 % bank and 1 % customer commission",
       Islem_Faturali_Toptan_Satis,
       0,
       {{L("Kasa_Kodu"), L("K01")}},
       {{Tur_Visa,
         0,
         {{L("Cekilen_Tutar"), 1000.0},
          {L("Visa_Kom"), 3.0},
          {L("Must_Kom"), 1.0},
          {L("Banka"), L("Ziraat")},
          {L("Sube"), L("Merkez")},
          {L("Hesap_No_1"), L("TR01")}}}},
       {L("Vi"), L("Z")},
       {{"Z", 0, "Cari_Alacak", 990.0},
        {"Z", 0, "Kasa_Kodu", L("K01")},
        {"Z", 0, "Banka", QString()},
        {"Vi", 0, "Banka_Borc", 970.0},
        {"Vi", 0, "Banka_Borc_TL", 970.0},
        {"Vi", 0, "Banka_Kur", L("TL")},
        {"Vi", 0, "Banka", L("Ziraat")},
        {"Vi", 0, "Sube", L("Merkez")},
        {"Vi", 0, "Hesap_No", L("TR01")},
        {"Vi", 0, "Kasa_Kodu", QString()},
        {"Vi", 0, "Kasa_Borc", 0.0},
        {"Vi", 0, "Vade_Tar", rowDue}},
       190},
      {"mail order of 500",
       Islem_Faturali_Toptan_Satis,
       0,
       {},
       {{Tur_Mail_Order, 0, {{L("Cekilen_Tutar"), 500.0}, {L("PortFoy"), L("MO1")}}}},
       {L("MAO"), L("Z")},
       {{"Z", 0, "Cari_Alacak", 500.0}, {"MAO", 0, "Cari_Borc", 500.0}, {"MAO", 0, "Vade_Tar", rowDue}},
       1180},
      {"10 dollars in cash on an invoice kept in liras",
       Islem_Faturali_Toptan_Satis,
       0,
       {},
       {{Tur_Nakit, 10, {{L("Doviz"), L("USD")}}}},
       {L("N"), L("Z")},
       {{"Z", 0, "Cari_Alacak", 280.0},
        {"Z", 0, "Kur", L("TL")},
        {"Z", 0, "TL_Deger", 28.0},
        {"N", 0, "Kasa_Borc", 10.0},
        {"N", 0, "Kasa_Borc_TL", 280.0},
        {"N", 0, "Kasa_Kur", L("USD")}},
       900},
      {"280 liras in cash on an invoice kept in dollars",
       Islem_Faturali_Toptan_Satis,
       0,
       {{L("Kalan_Kur"), L("USD")}},
       {{Tur_Nakit, 280, {{L("Doviz"), L("TL")}}}},
       {L("N"), L("Z")},
       {{"Z", 0, "Cari_Alacak", 10.0},
        {"Z", 0, "Cari_Alacak_TL", 280.0},
        {"Z", 0, "Kur", L("USD")},
        {"N", 0, "Kasa_Borc", 280.0},
        {"N", 0, "Kasa_Kur", L("TL")}},
       1180.0 / 28 - 10},
      {"an amount of 0 posts nothing", Islem_Faturali_Toptan_Satis, 0, {}, {{Tur_Nakit, 0, {}}}, {}, {}, 1180},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    saved(c.kind, c.pesinat, c.header);
    std::vector<qint64> rows;
    for (const Payment& p : c.payments) rows.push_back(odemeEkle(p.tur, p.tutar, p.more));
    QStringList keys;
    for (qint64 r : rows)
      for (const QString& prefix : c.prefixes) keys << prefix + QString::number(r);
    keys.sort();
    EXPECT_EQ(paymentKeys(), keys);
    for (const Expect& e : c.expect) {
      const QVariant got = cari(key(e.prefix, rows[size_t(e.payment)]), e.column);
      if (e.value.userType() == QMetaType::Double)
        EXPECT_NEAR(got.toDouble(), e.value.toDouble(), 1e-9) << e.prefix << ' ' << e.column;
      else if (e.value.userType() == QMetaType::QDateTime)
        EXPECT_EQ(got.toDateTime().date(), e.value.toDateTime().date()) << e.prefix << ' ' << e.column;
      else
        EXPECT_EQ(got.toString(), e.value.toString()) << e.prefix << ' ' << e.column;
    }
    EXPECT_EQ(cari(key("Z", rows[0]), "Alt_Table").toLongLong(), c.prefixes.isEmpty() ? 0 : rows[0]);
    EXPECT_NEAR(balance(), c.balance, 1e-9);
    sound("posted");
  }
}

// The card's amounts follow the charge and the two commissions; a card row
// typed without the amount charged is charged what it pays.
TEST_P(Satis_Islem_Odeme, CardRowAmountsFollowTheCommissions) {
  saved(Islem_Faturali_Toptan_Satis);
  odemeEkle(Tur_Visa, 0, {{L("Cekilen_Tutar"), 1000.0}, {L("Visa_Kom"), 3.0}, {L("Must_Kom"), 1.0}});
  EXPECT_DOUBLE_EQ(k().field(L("Tutar")).asFloat(), 990);
  EXPECT_DOUBLE_EQ(k().field(L("Banka_Yatan")).asFloat(), 970);
  EXPECT_DOUBLE_EQ(k().field(L("TLTutar")).asFloat(), 990);
  EXPECT_EQ(k().field(L("CekSenet")).asString(), L("Visa"));
  odemeEkle(Tur_Visa, 100, {{L("Visa_Kom"), 2.0}});
  EXPECT_DOUBLE_EQ(k().field(L("Cekilen_Tutar")).asFloat(), 100);
  EXPECT_DOUBLE_EQ(k().field(L("Tutar")).asFloat(), 100);
  EXPECT_DOUBLE_EQ(k().field(L("Banka_Yatan")).asFloat(), 98);
  sound("cards");
}

// A changed row rewrites its movements under the same keys; a new kind
// takes the old kind's movements away first; an amount of 0 takes all.
TEST_P(Satis_Islem_Odeme, ChangedRowRewritesItsMovements) {
  saved(Islem_Faturali_Toptan_Satis);
  const qint64 r = odemeEkle(Tur_Nakit, 300);
  ASSERT_EQ(paymentKeys(), (QStringList{key("N", r), key("Z", r)}));
  const struct {
    const char* name;
    const char* column;
    QVariant value;
    QStringList keys;
    double settled;
  } steps[] = {
      {"a new amount", "Tutar", 350.0, {key("N", r), key("Z", r)}, 350},
      {"cash becomes open account", "Islem_Turu", Tur_Acik_Hesap, {key("K", r), key("Z", r)}, 350},
      {"open account becomes a card", "Islem_Turu", Tur_Visa, {key("Vi", r), key("Z", r)}, 350},
      {"back to cash", "Islem_Turu", Tur_Nakit, {key("N", r), key("Z", r)}, 350},
      {"an amount of 0", "Tutar", 0.0, {}, 0},
      {"an amount again", "Tutar", 120.0, {key("N", r), key("Z", r)}, 120},
  };
  for (const auto& s : steps) {
    SCOPED_TRACE(s.name);
    ASSERT_TRUE(k().locate(L("Kayit_No"), r));
    k().edit();
    k().field(L(s.column)).setValue(s.value);
    k().post();
    EXPECT_EQ(paymentKeys(), s.keys);
    if (!s.keys.isEmpty()) {
      EXPECT_DOUBLE_EQ(cari(key("Z", r), "Cari_Alacak").toDouble(), s.settled);
      EXPECT_EQ(cari(key("Z", r), "Odeme_Ces").toString(), k().field(L("Islem_Turu")).asString());
    }
    sound("changed");
  }
  EXPECT_EQ(paymentRows(), 1);
}

// The payment may not exceed what the invoice leaves open (1180, in local
// money), counted with the other ordinary rows, not the rest row "*"; a
// refused row is written nowhere and stays as typed.
TEST_P(Satis_Islem_Odeme, OverPaymentIsRefusedBeforeTheSave) {
  const struct {
    const char* name;
    std::vector<double> before;  // cash rows saved first
    const char* other;           // a row written beside the window: "*" the rest row, "" one without Islem_Tipi
    double amount;
    const char* currency;
    bool refused;
  } cases[] = {
      {"the first row is checked too", {}, nullptr, 1180.002, "TL", true},
      {"the whole rest in one row", {}, nullptr, 1180.0008, "TL", false},
      {"a second row over the rest", {1000}, nullptr, 181, "TL", true},
      {"a second row up to the rest", {1000}, nullptr, 180, "TL", false},
      {"dollars over the rest", {}, nullptr, 42.2, "USD", true},
      {"dollars within the rest", {}, nullptr, 42.1, "USD", false},
      {"the rest row does not count", {}, "*", 1180, "TL", false},
      {"a row without Islem_Tipi counts", {}, "", 200, "TL", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    saved(Islem_Faturali_Toptan_Satis);
    for (double b : c.before) odemeEkle(Tur_Nakit, b);
    if (c.other) {
      // A cheque row posts through its slip, which these rows do not have.
      db->exec(L("INSERT INTO Kapali_Fatura (Islem_No, Islem_Turu, Tutar, Doviz, TLTutar, Islem_Tipi) "
                 "VALUES (:h, :t, 1000, 'TL', 1000, :tip)"),
               {{L("h"), header},
                {L("t"), *c.other ? Tur_Acik_Hesap : Islem_Cek_Alinmasi},
                {L("tip"), *c.other ? QVariant(L(c.other)) : QVariant()}});
      k().requery();
    }
    const QStringList keysBefore = paymentKeys();
    const int rowsBefore = paymentRows();
    NoticeRecorder notices;
    k().append();
    fill(Tur_Nakit, c.amount, {{L("Doviz"), L(c.currency)}});
    if (c.refused) {
      EXPECT_THROW(k().post(), Abort);
      EXPECT_EQ(notices.notices, QStringList{L("Yüksek Bedel: Girilen Tutar Evrak Kalan Bedelinden Daha Yüksek...!")});
      EXPECT_EQ(k().state(), DatasetState::Insert);
      EXPECT_DOUBLE_EQ(k().field(L("Tutar")).asFloat(), c.amount);
      EXPECT_EQ(paymentRows(), rowsBefore);
      EXPECT_EQ(paymentKeys(), keysBefore);
      k().cancel();
    } else {
      k().post();
      EXPECT_TRUE(notices.notices.isEmpty()) << notices.notices.join(L("; ")).toStdString();
      EXPECT_EQ(paymentRows(), rowsBefore + 1);
    }
    sound("checked");
  }
}

// An edited row is checked without its own old amount.
TEST_P(Satis_Islem_Odeme, EditedRowIsCheckedWithoutItsOldAmount) {
  saved(Islem_Faturali_Toptan_Satis);
  const qint64 r = odemeEkle(Tur_Nakit, 1000);
  odemeEkle(Tur_Acik_Hesap, 100);
  ASSERT_TRUE(k().locate(L("Kayit_No"), r));
  k().edit();
  k().field(L("Tutar")).setValue(1080.0);
  k().post();
  EXPECT_DOUBLE_EQ(cari(key("Z", r), "Cari_Alacak").toDouble(), 1080);
  NoticeRecorder notices;
  k().edit();
  k().field(L("Tutar")).setValue(1081.0);
  EXPECT_THROW(k().post(), Abort);
  EXPECT_EQ(notices.notices.size(), 1);
  k().cancel();
  EXPECT_DOUBLE_EQ(cari(key("Z", r), "Cari_Alacak").toDouble(), 1080);
  sound("edited");
}

// The kind rule: cash, open-account and card rows want an amount and a
// currency, the others a document number; a cheque without one is not
// saved, without a word.
TEST_P(Satis_Islem_Odeme, KindRuleWantsItsFields) {
  saved(Islem_Faturali_Toptan_Satis);
  const struct {
    const char* name;
    QString tur;
    const char* emptied;  // the field left empty
    const char* refusal;  // the column the save names; "" silent; nullptr saved
  } cases[] = {
      {"open account without amount", Tur_Acik_Hesap, "Tutar", "Tutar"},
      {"cash without currency", Tur_Nakit, "Doviz", "Döviz"},
      {"card without currency", Tur_Visa, "Doviz", "Döviz"},
      {"mail order without document", Tur_Mail_Order, "PortFoy", "Evrak No"},
      {"cheque without document", Islem_Cek_Alinmasi, "PortFoy", ""},
      {"note without document", Islem_Senet_Verilmesi, "PortFoy", ""},
      {"cash without document", Tur_Nakit, "PortFoy", nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    k().append();
    EXPECT_EQ(k().field(L("Islem_Turu")).asString(), Tur_Acik_Hesap);
    EXPECT_EQ(k().field(L("Doviz")).asString(), L("TL"));
    EXPECT_EQ(k().field(L("Islem_No")).asInteger(), header);
    // A document number typed on a cheque row looks its card up: the rows
    // left without one never name one.
    if (QByteArray(c.emptied) == "PortFoy")
      fill(c.tur, 10);
    else
      fill(c.tur, 10, {{L("PortFoy"), L("P1")}});
    k().field(L(c.emptied)).clear();
    if (!c.refusal) {
      k().post();
      continue;
    }
    NoticeRecorder notices;
    if (*c.refusal) {
      try {
        k().post();
        ADD_FAILURE() << "saved";
      } catch (const DatabaseError& e) {
        EXPECT_EQ(QString::fromUtf8(e.what()), L("'%1' alanına bir değer girilmelidir").arg(L(c.refusal)));
      }
    } else {
      EXPECT_THROW(k().post(), Abort);
      EXPECT_TRUE(notices.notices.isEmpty());
    }
    EXPECT_EQ(k().state(), DatasetState::Insert);
    k().cancel();
  }
  EXPECT_EQ(paymentRows(), 1);
  sound("kinds");
}

// A payment row's kind is one of the eight. Another text is refused in
// Turkish as it is set, the row keeping its kind; a kind typed in other
// letters the Turkish way ("NAKİT", "açık hesap") is stored as it is
// spelled, and "NAKIT" with a dotless I is none of them. A row stored with
// another kind (written outside the window) is refused at its save, before
// anything is written.
TEST_P(Satis_Islem_Odeme, AKindOutsideTheEightIsRefused) {
  saved(Islem_Faturali_Toptan_Satis);
  const struct {
    const char* typed;
    QString stored;  // empty: refused
  } cases[] = {
      {"XYZ", {}},
      {"Nakit ", Tur_Nakit},
      {"NAKİT", Tur_Nakit},
      {"açık hesap", Tur_Acik_Hesap},
      {"NAKIT", {}},
      {"Çek", {}},
      {"senet verilmesi", Islem_Senet_Verilmesi},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    k().append();
    k().field(L("Islem_Turu")).setValue(Tur_Visa);
    if (c.stored.isEmpty()) {
      try {
        k().field(L("Islem_Turu")).setValue(L(c.typed));
        ADD_FAILURE() << "taken";
      } catch (const UserError& e) {
        EXPECT_EQ(e.message(), L("'%1' Geçerli Bir Ödeme Türü Değil...!").arg(L(c.typed)));
        EXPECT_EQ(e.caption(), L("İşlem Türü"));
      }
      EXPECT_EQ(k().field(L("Islem_Turu")).asString(), Tur_Visa);
      EXPECT_EQ(fatura->Odeme_Reddedilen_Alan, L("Islem_Turu"));
    } else {
      k().field(L("Islem_Turu")).setValue(L(c.typed));
      EXPECT_EQ(k().field(L("Islem_Turu")).asString(), c.stored);
    }
    k().cancel();
  }
  db->exec(L("INSERT INTO Kapali_Fatura (Islem_No, Islem_Turu, Tutar, Doviz, TLTutar, Donusen_Tutar) "
             "VALUES (:h, 'XYZ', 10, 'TL', 10, 10)"),
           {{L("h"), header}});
  k().requery();
  ASSERT_TRUE(k().locate(L("Islem_Turu"), L("XYZ")));
  k().edit();
  k().field(L("Tutar")).setValue(20);
  try {
    k().post();
    ADD_FAILURE() << "saved";
  } catch (const UserError& e) {
    EXPECT_EQ(e.message(), L("'XYZ' Geçerli Bir Ödeme Türü Değil...!"));
  }
  EXPECT_EQ(k().state(), DatasetState::Edit);
  k().cancel();
  EXPECT_DOUBLE_EQ(db->scalar(L("SELECT Tutar FROM Kapali_Fatura WHERE Islem_Turu = 'XYZ'")).toDouble(), 10);
  EXPECT_TRUE(paymentKeys().isEmpty());
  sound("refused");
}

// A payment in a currency the invoice has no rate for is refused in words
// that name it; the row stays as typed and nothing is written.
TEST_P(Satis_Islem_Odeme, CurrencyWithoutRateIsRefused) {
  saved(Islem_Faturali_Toptan_Satis);
  k().append();
  fill(Tur_Nakit, 10, {{L("Doviz"), L("EUR")}});
  try {
    k().post();
    ADD_FAILURE() << "saved";
  } catch (const UserError& e) {
    EXPECT_EQ(e.message(), L("EUR İçin Döviz Kuru Bulunamadı...!"));
  }
  EXPECT_EQ(k().state(), DatasetState::Insert);
  EXPECT_EQ(k().field(L("Doviz")).asString(), L("EUR"));
  EXPECT_EQ(paymentRows(), 0);
  EXPECT_TRUE(paymentKeys().isEmpty());
  k().cancel();
  sound("refused");
}

// A card row paid by instalments and a processed mail-order row take no
// change and no delete; their movements stay.
TEST_P(Satis_Islem_Odeme, LockedRowsTakeNoChange) {
  const QString kartKilidi =
      L("Visa-Mail Order: Taksitli Visa ve Kullanılan Mail Order İşlemlerinde Değiştirme İşlemi Yapamazsınız...!");
  const QString kullanilmis = L("Kayıt Silinemez: İşlem Yapmak İstediğiniz Kayıt Kullanılmıştır...!");
  const struct {
    const char* name;
    QString tur;
    SqlParams fields;
    QString editRefusal;    // empty: the edit is taken
    QString deleteRefusal;  // empty: the row goes
    bool box;               // the used mail order's box before the delete's refusal
  } cases[] = {
      {"card in three instalments", Tur_Visa, {{L("Taksit_Sayisi"), 3}}, kartKilidi, kartKilidi, false},
      {"mail-order card in instalments",
       Tur_Visa,
       {{L("Taksit_Sayisi"), 3}, {L("Evrak_Turu"), Tur_Mail_Order}},
       {},
       kartKilidi,
       false},
      {"processed mail order",
       Tur_Mail_Order,
       {{L("Mail_Order"), L("2")}, {L("PortFoy"), L("MO1")}},
       kartKilidi,
       kullanilmis,
       true},
      {"card in one payment", Tur_Visa, {{L("Taksit_Sayisi"), 0}}, {}, {}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    saved(Islem_Faturali_Toptan_Satis);
    const qint64 r = odemeEkle(c.tur, 100, c.fields);
    const QStringList keys = paymentKeys();
    ASSERT_EQ(keys.size(), 2);
    dialogs::Script script;
    {
      NoticeRecorder notices;
      if (c.editRefusal.isEmpty()) {
        k().edit();
        EXPECT_EQ(k().state(), DatasetState::Edit);
        k().cancel();
      } else {
        EXPECT_THROW(k().edit(), Abort);
        EXPECT_EQ(k().state(), DatasetState::Browse);
        EXPECT_EQ(notices.notices, QStringList{c.editRefusal});
      }
    }
    {
      NoticeRecorder notices;
      if (c.deleteRefusal.isEmpty()) {
        k().deleteRecord();
        EXPECT_TRUE(paymentKeys().isEmpty());
        continue;
      }
      EXPECT_THROW(k().deleteRecord(), Abort);
      EXPECT_EQ(notices.notices, QStringList{c.deleteRefusal});
    }
    EXPECT_EQ(script.shown().size(), c.box ? 1 : 0);
    if (c.box) EXPECT_EQ(script.shown().at(0).caption, L("Kullanılan Mail Order"));
    EXPECT_EQ(paymentKeys(), keys);
    EXPECT_TRUE(k().locate(L("Kayit_No"), r));
    sound("locked");
    // The whole payment table going at once passes the instalment lock.
    if (c.tur == Tur_Visa) {
      fatura->Odeme_Toplu_Islem = L("EVET");
      k().deleteRecord();
      fatura->Odeme_Toplu_Islem = L("HAYIR");
      EXPECT_TRUE(paymentKeys().isEmpty());
      sound("deleted at once");
    }
  }
}

// A deleted row takes its movements along, also once the profile no longer
// posts to the account; the other rows keep theirs.
TEST_P(Satis_Islem_Odeme, DeleteTakesTheMovementsAlong) {
  saved(Islem_Faturali_Toptan_Satis);
  const qint64 a = odemeEkle(Tur_Nakit, 100);
  const qint64 b = odemeEkle(Tur_Acik_Hesap, 200);
  const qint64 c = odemeEkle(Tur_Visa, 300);
  ASSERT_TRUE(k().locate(L("Kayit_No"), a));
  k().deleteRecord();
  EXPECT_EQ(paymentKeys(), (QStringList{key("K", b), key("Vi", c), key("Z", b), key("Z", c)}));
  sound("deleted");
  // The profile stops posting behind the invoice's back.
  db->exec(L("UPDATE Fis_Turu SET Cari_Entegre = 'False' WHERE Fis_Adi = 'Fatura'"));
  ASSERT_TRUE(k().locate(L("Kayit_No"), b));
  k().deleteRecord();
  EXPECT_EQ(paymentKeys(), (QStringList{key("Vi", c), key("Z", c)}));
  db->exec(L("UPDATE Fis_Turu SET Cari_Entegre = 'True' WHERE Fis_Adi = 'Fatura'"));
  sound("deleted without posting");
}

// The header's save: a profile that does not post, or the cancel mark,
// takes every payment movement away and a payment saved meanwhile posts
// nothing; posting switched on again posts every row anew.
TEST_P(Satis_Islem_Odeme, HeaderSaveSwitchesThePaymentPostings) {
  saved(Islem_Faturali_Toptan_Satis);
  const qint64 a = odemeEkle(Tur_Nakit, 100);
  const qint64 b = odemeEkle(Tur_Acik_Hesap, 200);
  const QStringList all{key("K", b), key("N", a), key("Z", a), key("Z", b)};
  ASSERT_EQ(paymentKeys(), all);
  const struct {
    const char* name;
    const char* column;
    const char* value;
    bool posts;
  } steps[] = {
      {"profile without posting", "Faturalandi", "Kapalı", false},
      {"posting profile again", "Faturalandi", "Fatura", true},
      {"cancelled", "Kalan_Banka", "True", false},
      {"cancel taken off", "Kalan_Banka", "False", true},
  };
  for (const auto& s : steps) {
    SCOPED_TRACE(s.name);
    {
      // The cancel mark is the window's own change of the invoice.
      Ticari_Belge::Islem iptal(*belge, Belge_Islemi::Iptal);
      save([&](Dataset& h) { h.field(L(s.column)).setValue(L(s.value)); });
    }
    EXPECT_EQ(paymentKeys(), s.posts ? all : QStringList());
    EXPECT_EQ(paymentRows(), 2);
    sound("header saved");
    if (!s.posts) {
      // A row saved while the invoice does not post has no movements.
      ASSERT_TRUE(k().locate(L("Kayit_No"), a));
      k().edit();
      k().field(L("Tutar")).setValue(150.0);
      k().post();
      EXPECT_TRUE(paymentKeys().isEmpty());
      k().edit();
      k().field(L("Tutar")).setValue(100.0);
      k().post();
    }
  }
  EXPECT_DOUBLE_EQ(cari(key("Z", a), "Cari_Alacak").toDouble(), 100);
}

// A movement that cannot be written halfway refuses the whole save: the
// payment row, its "Z" row written before, nothing is kept; the row stays
// as typed and saves in full once the cause is gone. The same for a delete.
TEST_P(Satis_Islem_Odeme, FailureHalfwayKeepsEverything) {
  saved(Islem_Faturali_Toptan_Satis);
  const qint64 a = odemeEkle(Tur_Acik_Hesap, 200);
  const QStringList before = paymentKeys();
  trigger("Nakit_Yazilmaz", "INSERT", "N");
  k().append();
  fill(Tur_Nakit, 300, {});
  EXPECT_ANY_THROW(k().post());
  EXPECT_EQ(k().state(), DatasetState::Insert);
  EXPECT_EQ(paymentRows(), 1);
  EXPECT_EQ(paymentKeys(), before);
  sound("failed save");
  dropTrigger("Nakit_Yazilmaz");
  k().post();
  const qint64 r = k().field(L("Kayit_No")).asInteger();
  EXPECT_EQ(paymentKeys(), (QStringList{key("K", a), key("N", r), key("Z", a), key("Z", r)}));
  sound("saved again");

  trigger("Nakit_Silinmez", "DELETE", "N");
  ASSERT_TRUE(k().locate(L("Kayit_No"), r));
  EXPECT_ANY_THROW(k().deleteRecord());
  EXPECT_EQ(paymentRows(), 2);
  EXPECT_EQ(paymentKeys().size(), 4);
  sound("failed delete");
  dropTrigger("Nakit_Silinmez");
}

// A row's age: its due date less the invoice's date, in days.
TEST_P(Satis_Islem_Odeme, AgeIsTheDaysFromTheInvoiceToTheDueDate) {
  saved(Islem_Faturali_Toptan_Satis);
  odemeEkle(Tur_Nakit, 10, {{L("Vade"), QDateTime(QDate(2026, 3, 30), QTime(0, 0))}});
  EXPECT_DOUBLE_EQ(k().field(L("Yasi")).asFloat(), 10);
  EXPECT_EQ(k().field(L("Yasi")).displayText(), L("10 Gün"));
  k().requery();
  EXPECT_DOUBLE_EQ(k().field(L("Yasi")).asFloat(), 10);
  EXPECT_EQ(Yasi_Metni(1234), L("1.234 Gün"));
  EXPECT_EQ(Yasi_Metni(-3), L("-3 Gün"));
}

}  // namespace
