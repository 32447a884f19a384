// Cheque and note slips written through a set of slip datasets (the first
// module's, or a window's own): what a line's save and delete do to its
// card, its money movement with the ledger rows, its voucher lines and the
// slip's totals, that a refusal anywhere leaves none of it, and that two
// slips open at once keep to their own rows; the portfolio card of the
// second module: its numbering, amount check and delete guard.
#include <gtest/gtest.h>

#include <QDate>
#include <QDateTime>

#include "data/Balmo_Language.h"
#include "data/Cek_Senet.h"
#include "data/Globals.h"
#include "data/DataModule1.h"
#include "data/DataModule2.h"
#include "data/Portfoy_Gecis.h"
#include "data/QueryLists.h"
#include "fixtures/CariFixture.h"
#include "fixtures/Invariants.h"
#include "fixtures/QueryPlans.h"
#include "fixtures/Notices.h"
#include "platform/Dialogs.h"

namespace {

QString L8(const char* s) { return QString::fromUtf8(s); }

const QDate slipDay(2026, 3, 2);

class CekSenet : public CariTest {
 protected:
  void SetUp() override {
    CariTest::SetUp();
    if (HasFatalFailure()) return;
    fixtures::createTables(*db, {"Cek_Senet", "Cek_Senet_Alt", "Cek_Senet_Doviz", "Hesap_Kapat_Tablo", "Fis_Ana",
                                 "Fis_Alt", "Fis_Kodl"});
    DataModule1->ADOZNT.forgetCatalogue();
    on = &DataModule1->cekSenetSeti();
  }

  // The set the helpers work on: the first module's unless a test moves
  // them to another.
  Cek_Senet_Seti* on = nullptr;
  Dataset& header() { return on->header; }
  Dataset& lines() { return on->lines; }
  Dataset& rates() { return on->rates; }

  static QDateTime at(const QDate& d) { return QDateTime(d, QTime(0, 0)); }

  // Date-times come back as text from SQLite and as timestamps from PostgreSQL.
  static QDate dateOf(const QVariant& v) {
    if (v.isNull()) return {};
    if (v.userType() == QMetaType::QString) return QDate::fromString(v.toString().left(10), Qt::ISODate);
    return v.toDateTime().date();
  }

  // A new slip, positioned with its lines and rates open.
  qint64 slip(const QString& kind, const QString& account, const QString& doviz = L8("TL"),
              const QDate& day = slipDay) {
    Dataset& h = header();
    if (!h.active()) h.open();
    h.append();
    h.field(L8("Islem_Turu")).setValue(kind);
    h.field(L8("Car_Kod")).setValue(account);
    h.field(L8("Doviz")).setValue(doviz);
    h.field(L8("Tarih")).setValue(at(day));
    h.field(L8("Kod")).setValue(QString(L8("B-") + account));
    h.post();
    const qint64 no = h.field(L8("Kayit_no")).asInteger();
    goToSlip(no);
    return no;
  }

  void goToSlip(qint64 no) {
    ASSERT_TRUE(header().locate(L8("Kayit_no"), no));
    if (!lines().active()) lines().open();
    if (!rates().active()) rates().open();
  }

  void rate(const QString& doviz, double kur) {
    rates().append();
    rates().field(L8("Kisaltma")).setValue(doviz);
    rates().field(L8("Doviz")).setValue(doviz);
    rates().field(L8("Kur")).setValue(kur);
    rates().post();
  }

  // A card, as its dialog saves it: amount, currency and due date (days
  // after the slip date), no movement yet.
  void card(const QString& no, double tutar = 500, const QString& doviz = L8("TL"), int days = 30) {
    db->exec(L8("INSERT INTO Portfoy (Portfoy, Tutar, Doviz, Vade, Kayit_No, Onc_Kayit_no, Sira_No) "
                "VALUES (:p, :t, :d, :v, 0, 0, 0)"),
             {{L8("p"), no}, {L8("t"), tutar}, {L8("d"), doviz}, {L8("v"), at(slipDay.addDays(days))}});
  }

  struct Line {
    QString portfoy;
    double numara = 0;  // the card's last movement when the line is made
    double sira = 0;    // the card's movement count
    QString islem = L8("Çek Portföye Alındı");
    QString muhasebe = {}, karsi = {};  // the line's account codes
  };

  // A line as the writer makes it: the card's amount in local currency and
  // in the slip's currency (here twice and three times the card's amount).
  qint64 line(const Line& l) {
    const double tutar =
        db->scalar(L8("SELECT Tutar FROM Portfoy WHERE Portfoy = :p"), {{L8("p"), l.portfoy}}).toDouble();
    Dataset& d = lines();
    d.append();
    d.field(L8("PortFoy")).setValue(l.portfoy);
    d.field(L8("TLTutar")).setValue(tutar * 2);
    d.field(L8("Donusen_Tutar")).setValue(tutar * 3);
    d.field(L8("Cek_Senet_Numara")).setValue(l.numara);
    d.field(L8("Sira_No")).setValue(l.sira);
    d.field(L8("Islem_Turu")).setValue(l.islem);
    d.field(L8("Aciklama")).setValue(L8("açıklama"));
    if (!l.muhasebe.isEmpty()) d.field(L8("Muhasebe_Kodu")).setValue(l.muhasebe);
    if (!l.karsi.isEmpty()) d.field(L8("Krs_Muhs_Kodu")).setValue(l.karsi);
    d.post();
    return d.field(L8("Kayit_No")).asInteger();
  }

  struct Card {
    QString tur, sonBorclu, sonDurum;
    double kayitNo = -1, oncKayitNo = -1, siraNo = -1;
    QDate ilkGiris, sonHareket;
  };

  Card cardRow(const QString& no) {
    Card c;
    QSqlQuery& q = db->run(L8("SELECT Tur, Son_Borclu, Son_Durum, Kayit_No, Onc_Kayit_no, Sira_No, Ilk_Giris, "
                              "Son_Hareket_Tar FROM Portfoy WHERE Portfoy = :p"),
                           {{L8("p"), no}});
    if (q.next())
      c = {q.value(0).toString(), q.value(1).toString(), q.value(2).toString(), q.value(3).toDouble(),
           q.value(4).toDouble(), q.value(5).toDouble(), dateOf(q.value(6)), dateOf(q.value(7))};
    db->release(q);
    return c;
  }

  // The movement rows of a line (Cari) and the letters of their ledger rows.
  int movements(qint64 lineNo) { return count(L8("SELECT COUNT(*) FROM Cari WHERE Alt_Table = :n"), {{L8("n"), lineNo}}); }
  QStringList ledgerLetters(qint64 lineNo) {
    QStringList out;
    QSqlQuery& q = db->run(L8("SELECT g.Cari_Kod, c.Cari_Kayit_No FROM GCari g JOIN Cari c ON g.Islem_No = "
                              "c.Cari_Kayit_No WHERE c.Alt_Table = :n ORDER BY g.Cari_Kod"),
                           {{L8("n"), lineNo}});
    while (q.next()) out << q.value(0).toString().mid(q.value(1).toString().size());
    db->release(q);
    return out;
  }

  double headerValue(qint64 no, const char* column) {
    return db->scalar(L8("SELECT %1 FROM Cek_Senet WHERE Kayit_no = :n").arg(QLatin1String(column)), {{L8("n"), no}})
        .toDouble();
  }

  void expectSound() {
    const QStringList faults = fixtures::ledgerFaults(*db);
    EXPECT_TRUE(faults.isEmpty()) << faults.join(QLatin1Char('\n')).toStdString();
  }
};

// Each kind of slip moves its card into its state and writes the movement on
// its own sides; deleting the line empties the card and takes the movement
// and its ledger rows away.
TEST_P(CekSenet, FirstLineOfACardAndItsDelete) {
  const struct {
    const char* kind;
    const char* tur;
    const char* accountSide;  // gets Donusen_Tutar
    const char* docSide;      // gets Tutar
    QStringList letters;
  } cases[] = {
      {"Çek Alınması", "P", "Cari_Alacak", "Cek_Borc", {"B", "C"}},
      {"Senet Alınması", "P", "Cari_Alacak", "Senet_Borc", {"B", "E"}},
      {"Çek Verilmesi", "C", "Cari_Borc", "Cek_Alacak", {"A", "D"}},
      {"Senet Verilmesi", "C", "Cari_Borc", "Senet_Alacak", {"A", "F"}},
  };
  int i = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.kind);
    const QString no = L8("K%1").arg(++i);
    card(no, 100);
    const qint64 s = slip(L8(c.kind), L8("M00%1").arg(i));
    const qint64 n = line({no});

    const Card k = cardRow(no);
    EXPECT_EQ(k.tur, L8(c.tur));
    EXPECT_EQ(k.kayitNo, n);
    EXPECT_EQ(k.oncKayitNo, 0);
    EXPECT_EQ(k.siraNo, 1);
    EXPECT_EQ(k.ilkGiris, slipDay);
    EXPECT_EQ(k.sonHareket, slipDay);
    EXPECT_EQ(k.sonBorclu, L8("M00%1").arg(i));
    EXPECT_EQ(k.sonDurum, L8("Çek Portföye Alındı"));

    const QString key = QString::number(n) + lines().field(L8("Cari_Kod")).asString();
    QSqlQuery& q = db->run(L8("SELECT %1, %2, Car_Kod, Cek_No, Fatura, Ana_Table, Kap_Fat FROM Cari "
                              "WHERE Cari_Kodu_A = :k")
                               .arg(QLatin1String(c.accountSide), QLatin1String(c.docSide)),
                           {{L8("k"), key}});
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toDouble(), 300);
    EXPECT_EQ(q.value(1).toDouble(), 100);
    EXPECT_EQ(q.value(2).toString(), L8("M00%1").arg(i));
    EXPECT_EQ(q.value(3).toString(), no);
    EXPECT_EQ(q.value(4).toString(), L8("B-M00%1").arg(i));
    EXPECT_EQ(q.value(5).toLongLong(), s);
    EXPECT_EQ(q.value(6).toString(), L8("1"));
    db->release(q);
    EXPECT_EQ(ledgerLetters(n), c.letters);
    EXPECT_EQ(headerValue(s, "Toplam_Tutar"), 100);
    expectSound();

    lines().deleteRecord();
    const Card e = cardRow(no);
    EXPECT_EQ(e.tur, QString());
    EXPECT_EQ(e.kayitNo, 0);
    EXPECT_EQ(e.siraNo, 0);
    EXPECT_FALSE(e.ilkGiris.isValid());
    EXPECT_FALSE(e.sonHareket.isValid());
    EXPECT_EQ(e.sonBorclu, QString());
    EXPECT_EQ(e.sonDurum, QString());
    EXPECT_EQ(movements(n), 0);
    EXPECT_EQ(count(L8("SELECT COUNT(*) FROM GCari")), 0);
    EXPECT_EQ(headerValue(s, "Toplam_Tutar"), 0);
    EXPECT_EQ(headerValue(s, "Bordro_Yasi"), 0);
    expectSound();
  }
}

// A card that moved on after a line keeps its state when that line is
// deleted (its movement still goes); deleting the later line hands the card
// back to the earlier one.
TEST_P(CekSenet, ACardThatMovedOnAndItsWayBack) {
  card(L8("C1"));
  const qint64 s1 = slip(L8("Çek Alınması"), L8("M001"));
  const qint64 first = line({L8("C1")});
  const qint64 s2 = slip(L8("Çek Verilmesi"), L8("M002"), L8("TL"), slipDay.addDays(5));
  const qint64 second = line({L8("C1"), double(first), 1, L8("Çek Verildi")});

  Card k = cardRow(L8("C1"));
  EXPECT_EQ(k.tur, L8("C"));
  EXPECT_EQ(k.kayitNo, second);
  EXPECT_EQ(k.oncKayitNo, first);
  EXPECT_EQ(k.siraNo, 2);
  EXPECT_EQ(k.ilkGiris, slipDay);  // set by the first movement only
  EXPECT_EQ(k.sonHareket, slipDay.addDays(5));

  // Saving the first line again does not move the card back.
  goToSlip(s1);
  ASSERT_TRUE(lines().locate(L8("Kayit_No"), first));
  lines().edit();
  lines().field(L8("Aciklama")).setValue(L8("yeniden"));
  lines().post();
  EXPECT_EQ(cardRow(L8("C1")).kayitNo, second);

  // Deleting the earlier line leaves the card where the later one put it.
  ASSERT_TRUE(lines().locate(L8("Kayit_No"), first));
  lines().deleteRecord();
  k = cardRow(L8("C1"));
  EXPECT_EQ(k.tur, L8("C"));
  EXPECT_EQ(k.kayitNo, second);
  EXPECT_EQ(movements(first), 0);
  EXPECT_EQ(movements(second), 1);
  expectSound();

  // Built again, the chain goes back one step on the later line's delete.
  const qint64 again = line({L8("C1"), double(second), 2});
  EXPECT_EQ(cardRow(L8("C1")).kayitNo, again);
  EXPECT_EQ(cardRow(L8("C1")).tur, L8("P"));
  ASSERT_TRUE(lines().locate(L8("Kayit_No"), again));
  lines().deleteRecord();
  k = cardRow(L8("C1"));
  EXPECT_EQ(k.tur, L8("C"));
  EXPECT_EQ(k.kayitNo, second);
  EXPECT_EQ(k.oncKayitNo, first);
  EXPECT_EQ(k.siraNo, 2);
  EXPECT_EQ(k.sonBorclu, L8("M002"));
  EXPECT_EQ(k.sonHareket, slipDay.addDays(5));
  EXPECT_EQ(k.sonDurum, L8("Çek Verildi"));
  (void)s2;
  expectSound();
}

// A saved line moved to another card gives its old card back and moves the
// new one; its movement names the new card.
TEST_P(CekSenet, ALineMovedToAnotherCard) {
  card(L8("C1"));
  card(L8("C2"));
  slip(L8("Çek Alınması"), L8("M001"));
  const qint64 n = line({L8("C1")});
  lines().edit();
  lines().field(L8("PortFoy")).setValue(L8("C2"));
  lines().post();

  EXPECT_EQ(cardRow(L8("C1")).kayitNo, 0);
  EXPECT_EQ(cardRow(L8("C1")).tur, QString());
  EXPECT_EQ(cardRow(L8("C2")).kayitNo, n);
  EXPECT_EQ(cardRow(L8("C2")).tur, L8("P"));
  EXPECT_EQ(count(L8("SELECT COUNT(*) FROM Cari WHERE Cek_No = 'C2' AND Alt_Table = :n"), {{L8("n"), n}}), 1);
  EXPECT_EQ(movements(n), 1);
  expectSound();
}

// A line without a card number moves no card, not even cards without a
// number; its movement is written all the same.
TEST_P(CekSenet, ALineWithoutACardNumberMovesNoCard) {
  card(L8(""));
  db->exec(L8("INSERT INTO Portfoy (Tutar, Kayit_No, Sira_No) VALUES (5, 0, 0)"));
  slip(L8("Çek Alınması"), L8("M001"));
  const qint64 n = line({L8("")});
  EXPECT_EQ(count(L8("SELECT COUNT(*) FROM Portfoy WHERE Kayit_No <> 0 OR Tur IS NOT NULL")), 0);
  EXPECT_EQ(movements(n), 1);
  lines().deleteRecord();
  EXPECT_EQ(count(L8("SELECT COUNT(*) FROM Portfoy WHERE Kayit_No <> 0 OR Tur IS NOT NULL")), 0);
  EXPECT_EQ(movements(n), 0);

  // Without any card such a line has no amount: it adds nothing to a slip
  // of another currency, and needs no rate for it.
  db->exec(L8("DELETE FROM Portfoy"));
  const qint64 s = slip(L8("Çek Alınması"), L8("M002"), L8("USD"));
  line({L8("")});
  EXPECT_EQ(headerValue(s, "Toplam_Tutar"), 0);
  EXPECT_EQ(count(L8("SELECT COUNT(*) FROM Cek_Senet_Alt WHERE Islem_No = :s"), {{L8("s"), s}}), 1);
}

// The slip's total in its currency with its own rates, and the age of its
// lines weighted by their amounts.
TEST_P(CekSenet, MixedCurrencySlipTotalAndAge) {
  card(L8("D1"), 100, L8("USD"), 10);
  card(L8("T1"), 1000, L8("TL"), 30);
  card(L8("T2"), 50, L8("TL"), 0);
  const qint64 s = slip(L8("Çek Alınması"), L8("M001"), L8("USD"));
  rate(L8("USD"), 40);
  rate(L8("TL"), 1);
  line({L8("D1")});
  line({L8("T1")});
  EXPECT_DOUBLE_EQ(headerValue(s, "Toplam_Tutar"), 125);
  // (10 days × 100 + 30 days × 25) / 125
  EXPECT_DOUBLE_EQ(headerValue(s, "Bordro_Yasi"), 14);
  EXPECT_DOUBLE_EQ(lines().field(L8("Cek_Yasi")).asFloat(), 30);

  // Lines all due on the slip's day: age 0.
  const qint64 z = slip(L8("Senet Alınması"), L8("M002"));
  line({L8("T2")});
  EXPECT_DOUBLE_EQ(headerValue(z, "Toplam_Tutar"), 50);
  EXPECT_DOUBLE_EQ(headerValue(z, "Bordro_Yasi"), 0);
}

// A currency the slip has no rate for takes the rate of the slip's date.
TEST_P(CekSenet, AMissingSlipRateTakesTheRateOfTheDay) {
  db->exec(L8("INSERT INTO Para (Kisaltma, Kur) VALUES ('USD', 40), ('EUR', 44)"));
  card(L8("E1"), 400, L8("EUR"));
  const qint64 s = slip(L8("Çek Alınması"), L8("M001"), L8("USD"), QDate::currentDate());
  rate(L8("USD"), 40);
  line({L8("E1")});
  EXPECT_DOUBLE_EQ(headerValue(s, "Toplam_Tutar"), 440);
}

// A refusal anywhere in a line's save (a currency without any rate, a ledger
// row the database refuses) leaves nothing of it: no line, no card change,
// no movement, no ledger rows, the slip's total as it was.
TEST_P(CekSenet, ARefusedLineLeavesNothingWritten) {
  const struct {
    const char* what;
    Line l;
    std::function<void(Connection&)> prepare;
    bool userError;
  } cases[] = {
      {"a currency without any rate", {L8("G1")}, [](Connection&) {}, true},
      {"a ledger row refused",
       {L8("D1")},
       // The two ledger rows of a USD line on a USD slip collide here (those
       // of the TL line kept do not): the cheque row fails after the
       // account row was written.
       [](Connection& c) { c.exec(L8("CREATE UNIQUE INDEX GCari_Test ON GCari (Aktif_Cari_Kod, Doviz)")); },
       false},
  };
  card(L8("C1"), 100, L8("TL"));
  card(L8("G1"), 10, L8("GBP"));
  card(L8("D1"), 10, L8("USD"));
  const qint64 s = slip(L8("Çek Alınması"), L8("M001"), L8("USD"));
  rate(L8("USD"), 40);
  rate(L8("TL"), 1);
  const qint64 kept = line({L8("C1")});
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    c.prepare(*db);
    if (c.userError)
      EXPECT_THROW(line(c.l), UserError);
    else
      EXPECT_THROW(line(c.l), DatabaseError);
    lines().cancel();
    EXPECT_EQ(count(L8("SELECT COUNT(*) FROM Cek_Senet_Alt")), 1);
    EXPECT_EQ(cardRow(c.l.portfoy).kayitNo, 0);
    EXPECT_EQ(cardRow(c.l.portfoy).tur, QString());
    EXPECT_EQ(cardRow(L8("C1")).kayitNo, kept);
    EXPECT_EQ(count(L8("SELECT COUNT(*) FROM Cari")), 1);
    EXPECT_EQ(count(L8("SELECT COUNT(*) FROM GCari")), 2);
    EXPECT_DOUBLE_EQ(headerValue(s, "Toplam_Tutar"), 2.5);
    expectSound();
  }
}

// Deleting a slip deletes its lines (each giving its card back and taking
// its movement) and its rates.
TEST_P(CekSenet, DeletingASlip) {
  card(L8("C1"));
  card(L8("C2"));
  const qint64 s = slip(L8("Çek Alınması"), L8("M001"));
  rate(L8("USD"), 40);
  line({L8("C1")});
  line({L8("C2")});
  ASSERT_TRUE(header().locate(L8("Kayit_no"), s));
  header().deleteRecord();
  EXPECT_EQ(count(L8("SELECT COUNT(*) FROM Cek_Senet")), 0);
  EXPECT_EQ(count(L8("SELECT COUNT(*) FROM Cek_Senet_Alt")), 0);
  EXPECT_EQ(count(L8("SELECT COUNT(*) FROM Cek_Senet_Doviz")), 0);
  EXPECT_EQ(count(L8("SELECT COUNT(*) FROM Cari")), 0);
  EXPECT_EQ(count(L8("SELECT COUNT(*) FROM GCari")), 0);
  EXPECT_EQ(count(L8("SELECT COUNT(*) FROM Portfoy WHERE Kayit_No <> 0")), 0);
}

// ---------------------------------------------------------------------------
// Sets of their own, voucher lines, open-item links and the hooks

// A slip window's own datasets: the module's statements, linked to their
// own header and wired with the same rules.
struct OwnSet {
  explicit OwnSet(Connection& c)
      : header(&c, L8("Select * From Cek_Senet")),
        lines(&c, L8("Select * From Cek_Senet_Alt Where Islem_No=:Kayit_No")),
        rates(&c, L8("Select * From Cek_Senet_Doviz\nWhere Cek_Senet_no=:Kayit_no")),
        cards(&c, L8("Select * From Portfoy \nWhere Portfoy In (Select Portfoy From Cek_Senet_Alt\n"
                     "Where Islem_no=:Kayit_no)")) {
    lines.setParamsFrom(&header);
    rates.setParamsFrom(&header);
    cards.setParamsFrom(&header);
    wireCekSenetSeti(set);
  }
  Dataset header, lines, rates, cards;
  Cek_Senet_Seti set{header, lines, rates, cards};
};

// What a set shows: its slip and total, its current line with its card's
// columns, and its cards.
// The cards in number order: their statement gives them in no order.
QString shown(Cek_Senet_Seti& s) {
  QStringList cards;
  const int at = s.cards.field(L8("Portfoy")).index();
  for (int r = 0; r < s.cards.recordCount(); ++r) cards << s.cards.valueAt(r, at).toString();
  cards.sort();
  return L8("slip %1 total %2 line %3 of %4 card %5 amount %6 age %7 cards %8")
      .arg(s.header.field(L8("Kayit_no")).asString(), s.header.field(L8("Toplam_Tutar")).asString(),
           s.lines.field(L8("Kayit_No")).asString(), QString::number(s.lines.recordCount()),
           s.lines.field(L8("PortFoy")).asString(), s.lines.field(L8("Tutar")).asString(),
           s.lines.field(L8("Cek_Yasi")).asString(), cards.join(QLatin1Char(',')));
}

// The module's slip and a window's slip open at once: a save or delete in
// one moves, reads and totals only its own slip, lines and cards; the
// other still shows what it showed, and its cards in the database are
// untouched.
TEST_P(CekSenet, TwoSlipsOpenAtOnceKeepToTheirOwnRows) {
  card(L8("A1"), 100);
  card(L8("A2"), 200);
  card(L8("B1"), 400);
  card(L8("B2"), 800);
  Cek_Senet_Seti& module = *on;
  const qint64 a = slip(Islem_Cek_Alinmasi, L8("M001"));
  const qint64 a1 = line({L8("A1")});
  line({L8("A2")});
  ASSERT_TRUE(lines().locate(L8("Kayit_No"), a1));
  const QString moduleShows = shown(module);
  EXPECT_EQ(moduleShows, L8("slip %1 total 300 line %2 of 2 card A1 amount 100 age 30 cards A1,A2").arg(a).arg(a1));

  OwnSet window(DataModule1->ADOZNT);
  on = &window.set;
  const qint64 b = slip(Islem_Cek_Alinmasi, L8("M002"), L8("TL"), slipDay.addDays(5));
  const qint64 b1 = line({L8("B1")});
  const qint64 b2 = line({L8("B2")});
  // The window's line belongs to the window's slip and counts from its date.
  EXPECT_EQ(count(L8("SELECT COUNT(*) FROM Cek_Senet_Alt WHERE Islem_No = :b"), {{L8("b"), b}}), 2);
  EXPECT_EQ(shown(window.set), L8("slip %1 total 1200 line %2 of 2 card B2 amount 800 age 25 cards B1,B2").arg(b).arg(b2));
  EXPECT_DOUBLE_EQ(headerValue(b, "Toplam_Tutar"), 1200);
  EXPECT_EQ(cardRow(L8("B1")).kayitNo, b1);
  EXPECT_EQ(cardRow(L8("B1")).sonBorclu, L8("M002"));
  // The module's slip is as it was.
  EXPECT_EQ(shown(module), moduleShows);
  EXPECT_DOUBLE_EQ(headerValue(a, "Toplam_Tutar"), 300);
  EXPECT_EQ(cardRow(L8("A1")).kayitNo, a1);
  EXPECT_EQ(cardRow(L8("A1")).sonBorclu, L8("M001"));

  // A save in the module leaves the window where it stands.
  ASSERT_TRUE(window.lines.locate(L8("Kayit_No"), b1));
  const QString windowShows = shown(window.set);
  module.lines.edit();
  module.lines.field(L8("Aciklama")).setValue(L8("yeniden"));
  module.lines.post();
  EXPECT_EQ(shown(module), moduleShows);
  EXPECT_EQ(shown(window.set), windowShows);

  // A line delete in the window leaves the module's slip as it was.
  window.lines.deleteRecord();
  EXPECT_EQ(shown(window.set), L8("slip %1 total 800 line %2 of 1 card B2 amount 800 age 25 cards B2").arg(b).arg(b2));
  EXPECT_EQ(shown(module), moduleShows);
  EXPECT_DOUBLE_EQ(headerValue(a, "Toplam_Tutar"), 300);
  EXPECT_EQ(cardRow(L8("B1")).kayitNo, 0);
  EXPECT_EQ(cardRow(L8("A1")).kayitNo, a1);

  // The module's slip deleted whole: the window's slip keeps its lines.
  module.header.deleteRecord();
  EXPECT_EQ(shown(window.set), L8("slip %1 total 800 line %2 of 1 card B2 amount 800 age 25 cards B2").arg(b).arg(b2));
  EXPECT_EQ(count(L8("SELECT COUNT(*) FROM Cek_Senet_Alt")), 1);
  EXPECT_EQ(cardRow(L8("A1")).kayitNo, 0);
  EXPECT_EQ(cardRow(L8("B2")).kayitNo, b2);
  expectSound();
  EXPECT_TRUE(fixtures::cardFaults(*db).isEmpty()) << fixtures::cardFaults(*db).join(L8("\n")).toStdString();
  on = &module;
}

class CekSenetFis : public CekSenet {
 protected:
  void SetUp() override {
    CekSenet::SetUp();
    if (HasFatalFailure()) return;
    for (const char* kod : {"101.01", "102.01", "121.01", "121.02"})
      db->exec(L8("INSERT INTO Fis_Kodl (Kod, Kod_Adi) VALUES (:k, :k)"), {{L8("k"), L8(kod)}});
  }

  // The voucher lines of slip line `lineNo` of kind `kind`: code, line
  // kind, debit, credit and text, with the voucher's own kind and date.
  QStringList voucherLines(qint64 lineNo, const QString& kind = Islem_Cek_Alinmasi) {
    QStringList out;
    QSqlQuery& q = db->run(L8("SELECT a.Kod, a.Tip_Kod, a.Borc, a.Alacak, a.Aciklama, f.Islem_Turu, f.Tarih "
                              "FROM Fis_Alt a JOIN Fis_Ana f ON a.Islem_No = f.Kayit_No "
                              "WHERE f.Balmo_Islem_Turu = :t AND f.Balmo_Kayit_No = :n"),
                           {{L8("t"), kind}, {L8("n"), lineNo}});
    while (q.next())
      out << L8("%1 %2 %3/%4 %5 (%6 %7)")
                 .arg(q.value(0).toString(), q.value(1).toString())
                 .arg(q.value(2).toDouble())
                 .arg(q.value(3).toDouble())
                 .arg(q.value(4).toString(), q.value(5).toString(), dateOf(q.value(6)).toString(Qt::ISODate));
    db->release(q);
    out.sort();
    return out;
  }

  void expectSoundVouchers() {
    const QStringList faults = fixtures::voucherFaults(*db) + fixtures::unbalancedVoucherFaults(*db);
    EXPECT_TRUE(faults.isEmpty()) << faults.join(QLatin1Char('\n')).toStdString();
  }
};

// A line carrying both account codes has its own voucher: the card's amount
// in local currency debited to its code and credited to the counter code.
// A code changed moves its voucher line; a code taken away takes the whole
// voucher (one side alone would not balance); the line's delete takes it.
TEST_P(CekSenetFis, EachLineKeepsItsOwnVoucherLines) {
  card(L8("D1"), 100, L8("USD"));
  card(L8("T1"), 50, L8("TL"));
  slip(Islem_Cek_Alinmasi, L8("M001"));
  rate(L8("USD"), 40);
  rate(L8("TL"), 1);
  const qint64 other = line({L8("T1"), 0, 0, L8("Çek Portföye Alındı"), L8("121.02"), L8("102.01")});
  const qint64 n = line({L8("D1"), 0, 0, L8("Çek Portföye Alındı"), L8("121.01"), L8("101.01")});
  const QString day = slipDay.toString(Qt::ISODate);
  auto debit = [&](const char* kod, double amount) {
    return L8("%1 MUH_KOD %2/0 Çek Alınması Muhasebe Girişi (Mahsup %3)").arg(L8(kod)).arg(amount).arg(day);
  };
  auto credit = [&](const char* kod, double amount) {
    return L8("%1 MUH_KS_KOD 0/%2 Çek Alınması Muhasebe Karşı Kod Girişi (Mahsup %3)").arg(L8(kod)).arg(amount).arg(day);
  };
  // Both lines of a voucher, in the order voucherLines gives them.
  auto both = [](QStringList l) {
    l.sort();
    return l;
  };
  const QStringList otherLines = both({debit("121.02", 50), credit("102.01", 50)});
  EXPECT_EQ(voucherLines(n), both({debit("121.01", 4000), credit("101.01", 4000)}));
  EXPECT_EQ(voucherLines(other), otherLines);
  expectSoundVouchers();

  const struct {
    const char* what;
    const char* muhasebe;
    const char* karsi;
    QStringList expected;
  } steps[] = {
      {"code changed", "121.02", "101.01", both({debit("121.02", 4000), credit("101.01", 4000)})},
      {"counter code changed", "121.02", "102.01", both({debit("121.02", 4000), credit("102.01", 4000)})},
      {"counter code taken away", "121.02", "", {}},
      {"both codes again", "121.01", "101.01", both({debit("121.01", 4000), credit("101.01", 4000)})},
      {"code taken away", "", "101.01", {}},
      {"both codes once more", "121.01", "101.01", both({debit("121.01", 4000), credit("101.01", 4000)})},
  };
  for (const auto& st : steps) {
    SCOPED_TRACE(st.what);
    ASSERT_TRUE(lines().locate(L8("Kayit_No"), n));
    lines().edit();
    lines().field(L8("Muhasebe_Kodu")).setValue(L8(st.muhasebe));
    lines().field(L8("Krs_Muhs_Kodu")).setValue(L8(st.karsi));
    lines().post();
    EXPECT_EQ(voucherLines(n), st.expected);
    EXPECT_EQ(voucherLines(other), otherLines);
    expectSoundVouchers();
  }

  ASSERT_TRUE(lines().locate(L8("Kayit_No"), n));
  lines().deleteRecord();
  EXPECT_EQ(voucherLines(n), QStringList());
  EXPECT_EQ(voucherLines(other), otherLines);
  expectSoundVouchers();
  expectSound();
}

// What a slip's postings read is found by index: the slip, its lines with
// their cards, movements and voucher lines, a line changed and deleted,
// the slip deleted, on both engines.
TEST_P(CekSenetFis, ItsPostingsReadTheirRowsThroughIndexes) {
  card(L8("D1"), 100, L8("USD"));
  card(L8("T1"), 50, L8("TL"));
  fixtures::StatementLog log(DataModule1->ADOZNT);
  const qint64 s = slip(Islem_Cek_Alinmasi, L8("M001"));
  rate(L8("USD"), 40);
  rate(L8("TL"), 1);
  line({L8("T1"), 0, 0, L8("Çek Portföye Alındı"), L8("121.02"), L8("102.01")});
  const qint64 n = line({L8("D1"), 0, 0, L8("Çek Portföye Alındı"), L8("121.01"), L8("101.01")});
  ASSERT_TRUE(lines().locate(L8("Kayit_No"), n));
  lines().edit();
  lines().field(L8("Muhasebe_Kodu")).setValue(L8("121.02"));
  lines().post();
  ASSERT_TRUE(lines().locate(L8("Kayit_No"), n));
  lines().deleteRecord();
  ASSERT_TRUE(header().locate(L8("Kayit_no"), s));
  header().deleteRecord();
  ASSERT_GT(log.statements().size(), 20);
  const QStringList scans = fixtures::fullScans(*db, log.statements(), fixtures::postingTables());
  EXPECT_TRUE(scans.isEmpty()) << scans.size() << " statements read a growing table whole:\n"
                               << scans.join(QLatin1Char('\n')).toStdString();
}

// A slip's delete takes, in its transaction, its lines with their voucher
// lines and the slip's own open-item links (its number, no line, its kind);
// the links of other slips, lines or kinds stay.
TEST_P(CekSenetFis, DeletingASlipTakesItsVoucherLinesAndOpenItemLinks) {
  card(L8("C1"));
  card(L8("C2"));
  card(L8("C3"));
  const qint64 s = slip(Islem_Cek_Alinmasi, L8("M001"));
  const qint64 n1 = line({L8("C1"), 0, 0, L8("Çek Portföye Alındı"), L8("121.01"), L8("101.01")});
  const qint64 n2 = line({L8("C2"), 0, 0, L8("Çek Portföye Alındı"), L8("121.02"), L8("101.01")});
  const qint64 kept = slip(Islem_Cek_Alinmasi, L8("M002"));
  const qint64 n3 = line({L8("C3"), 0, 0, L8("Çek Portföye Alındı"), L8("121.01"), L8("102.01")});
  const struct {
    qint64 ana, alt;
    QString tur;
    bool goes;
  } links[] = {
      {s, 0, Islem_Cek_Alinmasi, true},
      {s, 4, Islem_Cek_Alinmasi, false},
      {s, 0, Islem_Tahsilat, false},
      {kept, 0, Islem_Cek_Alinmasi, false},
  };
  for (const auto& l : links)
    db->exec(L8("INSERT INTO Hesap_Kapat_Tablo (Ana_Islem_No, Alt_Islem_No, Islem_Turu) VALUES (:a, :b, :t)"),
             {{L8("a"), l.ana}, {L8("b"), l.alt}, {L8("t"), l.tur}});
  ASSERT_EQ(voucherLines(n1).size(), 2);
  ASSERT_EQ(voucherLines(n2).size(), 2);

  ASSERT_TRUE(header().locate(L8("Kayit_no"), s));
  header().deleteRecord();
  EXPECT_EQ(voucherLines(n1), QStringList());
  EXPECT_EQ(voucherLines(n2), QStringList());
  EXPECT_EQ(voucherLines(n3).size(), 2);
  for (const auto& l : links) {
    SCOPED_TRACE(QString(QString::number(l.ana) + L8(" ") + QString::number(l.alt) + L8(" ") + l.tur).toStdString());
    EXPECT_EQ(count(L8("SELECT COUNT(*) FROM Hesap_Kapat_Tablo WHERE Ana_Islem_No = :a AND Alt_Islem_No = :b "
                       "AND Islem_Turu = :t"),
                    {{L8("a"), l.ana}, {L8("b"), l.alt}, {L8("t"), l.tur}}),
              l.goes ? 0 : 1);
  }
  EXPECT_EQ(count(L8("SELECT COUNT(*) FROM Cek_Senet_Alt")), 1);
  expectSoundVouchers();
  expectSound();
}

// A slip delete refused at its end (here by an after-delete of the slip's
// window) leaves the slip, its lines with their cards, movements and
// voucher lines, its rate rows and its open-item links all in place.
TEST_P(CekSenetFis, ARefusedSlipDeleteLeavesEverything) {
  card(L8("C1"));
  const qint64 s = slip(Islem_Cek_Alinmasi, L8("M001"));
  rate(L8("TL"), 1);
  const qint64 n = line({L8("C1"), 0, 0, L8("Çek Portföye Alındı"), L8("121.01"), L8("101.01")});
  db->exec(L8("INSERT INTO Hesap_Kapat_Tablo (Ana_Islem_No, Alt_Islem_No, Islem_Turu) VALUES (:a, 0, :t)"),
           {{L8("a"), s}, {L8("t"), Islem_Cek_Alinmasi}});
  const Dataset::Event was = header().afterDelete;
  header().afterDelete = [](Dataset&) { throw UserError(L8("Silinemez"), L8("Fiş")); };
  ASSERT_TRUE(header().locate(L8("Kayit_no"), s));
  EXPECT_THROW(header().deleteRecord(), UserError);
  header().afterDelete = was;
  EXPECT_EQ(count(L8("SELECT COUNT(*) FROM Cek_Senet")), 1);
  EXPECT_EQ(count(L8("SELECT COUNT(*) FROM Cek_Senet_Alt")), 1);
  EXPECT_EQ(count(L8("SELECT COUNT(*) FROM Cek_Senet_Doviz")), 1);
  EXPECT_EQ(count(L8("SELECT COUNT(*) FROM Hesap_Kapat_Tablo")), 1);
  EXPECT_EQ(voucherLines(n).size(), 2);
  EXPECT_EQ(cardRow(L8("C1")).kayitNo, n);
  EXPECT_EQ(movements(n), 1);
  expectSoundVouchers();
  expectSound();
}

// While a whole-slip operation runs (Toplu_Islem), a line's save and delete
// leave the slip's totals to the caller; the lines are still read again.
TEST_P(CekSenet, ABatchLeavesTheTotalsToItsCaller) {
  card(L8("C1"), 100);
  card(L8("C2"), 50);
  const qint64 s = slip(Islem_Cek_Alinmasi, L8("M001"));
  on->Toplu_Islem = true;
  line({L8("C1")});
  const qint64 n2 = line({L8("C2")});
  EXPECT_DOUBLE_EQ(headerValue(s, "Toplam_Tutar"), 0);
  EXPECT_EQ(lines().recordCount(), 2);
  EXPECT_EQ(lines().field(L8("Kayit_No")).asInteger(), n2);
  EXPECT_DOUBLE_EQ(lines().field(L8("Tutar")).asFloat(), 50);
  lines().deleteRecord();
  EXPECT_DOUBLE_EQ(headerValue(s, "Toplam_Tutar"), 0);
  EXPECT_EQ(lines().recordCount(), 1);
  on->Toplu_Islem = false;
  Bordro_Toplam_Hesapla(*on);
  EXPECT_DOUBLE_EQ(headerValue(s, "Toplam_Tutar"), 100);
  // Out of the batch the line's save totals the slip again.
  line({L8("C2")});
  EXPECT_DOUBLE_EQ(headerValue(s, "Toplam_Tutar"), 150);
}

// The slip's place hook writes the card's Yer when a line moves the card,
// with the card at hand; without a hook Yer is not touched.
TEST_P(CekSenet, ThePlaceHookWritesTheCardsPlace) {
  const struct {
    const char* what;
    bool hook;
    const char* yer;
  } cases[] = {{"no hook", false, "Eski Yer"}, {"hook", true, "Kasa Y2"}};
  int i = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const QString no = L8("Y%1").arg(++i);
    card(no);
    db->exec(L8("UPDATE Portfoy SET Yer = 'Eski Yer' WHERE Portfoy = :p"), {{L8("p"), no}});
    if (c.hook)
      on->Yer = [](Cek_Senet_Seti&) -> QString { return L8("Kasa ") + DataModule2->ADOQueryPortfoy.field(L8("Portfoy")).asString(); };
    else
      on->Yer = nullptr;
    slip(Islem_Cek_Alinmasi, L8("M001"));
    line({no});
    EXPECT_EQ(db->scalar(L8("SELECT Yer FROM Portfoy WHERE Portfoy = :p"), {{L8("p"), no}}).toString(), L8(c.yer));
  }
  on->Yer = nullptr;
}

// A slip's own movement writer replaces the receive and give row.
TEST_P(CekSenet, TheSlipsOwnMovementWriter) {
  card(L8("C1"));
  int calls = 0;
  Cek_Senet_Seti* seen = nullptr;
  on->Cari_Yaz = [&](Cek_Senet_Seti& s) {
    ++calls;
    seen = &s;
  };
  slip(Islem_Cek_Alinmasi, L8("M001"));
  const qint64 n = line({L8("C1")});
  on->Cari_Yaz = nullptr;
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(seen, on);
  EXPECT_EQ(movements(n), 0);
  EXPECT_EQ(cardRow(L8("C1")).kayitNo, n);
}

// A line shows its card's document columns, and its Cari row carries them:
// the document number, bank, branch, drawer (cut to the row's width) and
// place, the line's currency on the document side and the slip's as Kur.
TEST_P(CekSenet, TheCardsColumnsOnTheLineAndItsMovement) {
  const struct {
    const QString* kind;
    const char* currencyColumn;
    const char* paymentKind;
  } cases[] = {{&Islem_Cek_Alinmasi, "Cek_Kur", "Çek"}, {&Islem_Senet_Verilmesi, "Senet_Kur", "Senet"}};
  const QString kesideci = L8("AHMET YILMAZ İNŞAAT TİCARET LTD ŞTİ");  // 35 letters
  const QString savedPersonel = Aktif_Personel_Kodu;
  Aktif_Personel_Kodu = L8("P7");
  int i = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.kind->toStdString());
    const QString no = L8("K%1").arg(++i);
    db->exec(L8("INSERT INTO Portfoy (Portfoy, Tutar, Doviz, Vade, Ilk_Borclu, Ilk_Borclu_Bilgi, Odeme_ili, Cek_no, "
                "Banka_Adi, Sube, Kayit_No, Onc_Kayit_no, Sira_No) "
                "VALUES (:p, 100, 'USD', :v, 'M9', :k, 'İZMİR', 1234567, 'ZİRAAT', 'KONAK', 0, 0, 0)"),
             {{L8("p"), no}, {L8("v"), at(slipDay.addDays(45))}, {L8("k"), kesideci}});
    slip(*c.kind, L8("M001"));
    rate(L8("USD"), 40);
    rate(L8("TL"), 1);
    const qint64 n = line({no});

    Dataset& l = lines();
    EXPECT_EQ(l.field(L8("Kesideci")).asString(), kesideci);
    EXPECT_EQ(l.field(L8("Keside_Yeri")).asString(), L8("İZMİR"));
    EXPECT_EQ(l.field(L8("Odeme_ili")).asString(), L8("İZMİR"));
    EXPECT_EQ(l.field(L8("Ilk_Borclu")).asString(), L8("M9"));
    EXPECT_DOUBLE_EQ(l.field(L8("Belge_no")).asFloat(), 1234567);
    EXPECT_EQ(l.field(L8("Banka")).asString(), L8("ZİRAAT"));
    EXPECT_EQ(l.field(L8("Sube")).asString(), L8("KONAK"));
    EXPECT_EQ(l.field(L8("Islem_Kayit_No")).asInteger(), n);
    EXPECT_EQ(l.field(L8("Doviz")).asString(), L8("USD"));
    EXPECT_DOUBLE_EQ(l.field(L8("Tutar")).asFloat(), 100);
    EXPECT_EQ(dateOf(l.field(L8("Vade")).value()), slipDay.addDays(45));
    EXPECT_DOUBLE_EQ(l.field(L8("Cek_Yasi")).asFloat(), 45);

    QSqlQuery& q = db->run(L8("SELECT K_Kart_No, Banka, Sube, Kesideci, Keside_Yeri, Kur, %1, Vade_Tar, Alt_Hesap, "
                              "B_A, Odeme_Ces, Islem_Turu, Personel, Aciklama FROM Cari WHERE Alt_Table = :n")
                               .arg(QLatin1String(c.currencyColumn)),
                           {{L8("n"), n}});
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toString(), L8("1234567"));
    EXPECT_EQ(q.value(1).toString(), L8("ZİRAAT"));
    EXPECT_EQ(q.value(2).toString(), L8("KONAK"));
    EXPECT_EQ(q.value(3).toString(), kesideci.left(25));
    EXPECT_EQ(q.value(4).toString(), L8("İZMİR"));
    EXPECT_EQ(q.value(5).toString(), L8("TL"));
    EXPECT_EQ(q.value(6).toString(), L8("USD"));
    EXPECT_EQ(dateOf(q.value(7)), slipDay.addDays(45));
    EXPECT_EQ(q.value(8).toString(), l.field(L8("Cari_Kod")).asString());
    EXPECT_EQ(q.value(9).toString(), L8("A"));
    EXPECT_EQ(q.value(10).toString(), L8(c.paymentKind));
    EXPECT_EQ(q.value(11).toString(), L8("Çek Portföye Alındı"));
    EXPECT_EQ(q.value(12).toString(), L8("P7"));
    EXPECT_EQ(q.value(13).toString(), L8("açıklama"));
    db->release(q);
    expectSound();
  }
  Aktif_Personel_Kodu = savedPersonel;
  const QStringList faults = fixtures::movementFaults(*db);
  EXPECT_TRUE(faults.isEmpty()) << faults.join(QLatin1Char('\n')).toStdString();
}

// ---------------------------------------------------------------------------
// How each slip kind moves a card

// Which cards each slip kind takes, by state, owner and document kind.
TEST(PortfoyGecisi, EachSlipKindTakesItsCards) {
  const struct {
    const QString* kind;
    const char* tur;
    const char* sahip;
    const char* evrak;
    bool takes;
  } cases[] = {
      {&Islem_Cek_Alinmasi, "C", "MÇ", "Çek", true},
      {&Islem_Cek_Alinmasi, "C", "BÇ", "Çek", true},
      {&Islem_Cek_Alinmasi, "", "MÇ", "Çek", true},
      {&Islem_Cek_Alinmasi, "", "BÇ", "Çek", false},
      {&Islem_Cek_Alinmasi, "P", "MÇ", "Çek", false},
      {&Islem_Cek_Alinmasi, "T", "MÇ", "Çek", false},
      {&Islem_Cek_Alinmasi, "C", "MS", "Senet", false},
      {&Islem_Senet_Alinmasi, "", "MS", "Senet", true},
      {&Islem_Senet_Alinmasi, "C", "BS", "Senet", true},
      {&Islem_Senet_Alinmasi, "", "MÇ", "Çek", false},
      {&Islem_Senet_Alinmasi, "P", "MS", "Senet", false},
      {&Islem_Cek_Verilmesi, "P", "MÇ", "Çek", true},
      {&Islem_Cek_Verilmesi, "", "BÇ", "Çek", true},
      {&Islem_Cek_Verilmesi, "", "MÇ", "Çek", false},
      {&Islem_Cek_Verilmesi, "C", "BÇ", "Çek", false},
      {&Islem_Cek_Verilmesi, "P", "MS", "Senet", false},
      {&Islem_Senet_Verilmesi, "P", "MS", "Senet", true},
      {&Islem_Senet_Verilmesi, "", "BS", "Senet", true},
      {&Islem_Senet_Verilmesi, "K", "MS", "Senet", false},
      {&Islem_Cek_Senet_Tahsilati, "P", "MÇ", "Çek", true},
      {&Islem_Cek_Senet_Tahsilati, "P", "MS", "Senet", true},
      {&Islem_Cek_Senet_Tahsilati, "P", "BÇ", "Çek", false},
      {&Islem_Cek_Senet_Tahsilati, "", "MÇ", "Çek", false},
      {&Islem_Cek_Senet_Tahsilati, "C", "MÇ", "Çek", false},
      {&Islem_Karsiliksiz_Cek_Senet, "P", "MS", "Senet", true},
      {&Islem_Karsiliksiz_Cek_Senet, "T", "MÇ", "Çek", false},
      {&Islem_Karsiliksiz_Cek_Senet, "P", "BS", "Senet", false},
      {&Islem_Cek_Senet_Odeme, "C", "BÇ", "Çek", true},
      {&Islem_Cek_Senet_Odeme, "C", "BS", "Senet", true},
      {&Islem_Cek_Senet_Odeme, "C", "MÇ", "Çek", false},
      {&Islem_Cek_Senet_Odeme, "Ö", "BÇ", "Çek", false},
      {&Islem_Cek_Senet_Odeme, "", "BÇ", "Çek", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(QString(*c.kind + L8(" ") + L8(c.tur) + L8(" ") + L8(c.sahip)).toStdString());
    const PortfoyGecis* g = portfoyGecisi(*c.kind);
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(portfoyKabul(*g, L8(c.tur), L8(c.sahip), L8(c.evrak)), c.takes);
  }
  EXPECT_EQ(portfoyGecisi(Islem_Tahsilat), nullptr);
  EXPECT_EQ(portfoyGecisi(QString()), nullptr);
}

// Each slip kind moves a card on from the movement before and, when its
// line goes, hands it back to that movement with the letter the slip takes
// cards in; the settlement slips keep the card's party, the collection slip
// empties the card's place on the way back. A line saved again moves nothing.
TEST_P(CekSenet, EachSlipKindMovesAndGivesBackItsCard) {
  const struct {
    const QString* kind;
    const QString* before;
    const char* text;
    const char* tur;
    const char* geri;
    bool party;
    bool emptiesPlace;
  } cases[] = {
      {&Islem_Cek_Alinmasi, &Islem_Cek_Verilmesi, "Çek Geri Alındı,Portföyde", "P", "C", true, false},
      {&Islem_Senet_Alinmasi, &Islem_Senet_Verilmesi, "Senet Geri Alındı,Portföyde", "P", "C", true, false},
      {&Islem_Cek_Verilmesi, &Islem_Cek_Alinmasi, "Çek Ciro Edildi", "C", "P", true, false},
      {&Islem_Senet_Verilmesi, &Islem_Senet_Alinmasi, "Senet Ciro Edildi", "C", "P", true, false},
      {&Islem_Cek_Senet_Tahsilati, &Islem_Cek_Alinmasi, "Çek Bankadan Tahsil Edildi", "T", "P", false, true},
      {&Islem_Karsiliksiz_Cek_Senet, &Islem_Senet_Alinmasi, "Karşılıksız Senet", "K", "P", false, false},
      {&Islem_Cek_Senet_Odeme, &Islem_Cek_Verilmesi, "Çek Ödendi", "Ö", "C", false, false},
  };
  int i = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.kind->toStdString());
    const QString no = L8("Z%1").arg(++i);
    card(no);
    slip(*c.before, L8("M1"));
    const qint64 first = line({no, 0, 0, L8("ilk")});
    slip(*c.kind, L8("M2"), L8("TL"), slipDay.addDays(5));
    const qint64 second = line({no, double(first), 1, L8(c.text)});

    Card k = cardRow(no);
    EXPECT_EQ(k.tur, L8(c.tur));
    EXPECT_EQ(k.kayitNo, second);
    EXPECT_EQ(k.oncKayitNo, first);
    EXPECT_EQ(k.siraNo, 2);
    EXPECT_EQ(k.sonDurum, L8(c.text));
    EXPECT_EQ(k.sonBorclu, c.party ? L8("M2") : L8("M1"));
    EXPECT_EQ(k.sonHareket, slipDay.addDays(5));
    EXPECT_EQ(k.ilkGiris, slipDay);
    EXPECT_TRUE(fixtures::cardFaults(*db).isEmpty()) << fixtures::cardFaults(*db).join(L8("\n")).toStdString();

    // Saved again, the line is still the card's last movement.
    lines().edit();
    lines().field(L8("Aciklama")).setValue(L8("yeniden"));
    lines().post();
    k = cardRow(no);
    EXPECT_EQ(k.kayitNo, second);
    EXPECT_EQ(k.oncKayitNo, first);
    EXPECT_EQ(k.tur, L8(c.tur));

    db->exec(L8("UPDATE Portfoy SET Yer = 'Kasa' WHERE Portfoy = :p"), {{L8("p"), no}});
    ASSERT_TRUE(lines().locate(L8("Kayit_No"), second));
    lines().deleteRecord();
    k = cardRow(no);
    EXPECT_EQ(k.tur, L8(c.geri));
    EXPECT_EQ(k.kayitNo, first);
    EXPECT_EQ(k.oncKayitNo, 0);
    EXPECT_EQ(k.siraNo, 1);
    EXPECT_EQ(k.sonDurum, L8("ilk"));
    EXPECT_EQ(k.sonBorclu, L8("M1"));
    EXPECT_EQ(k.sonHareket, slipDay);
    EXPECT_EQ(db->scalar(L8("SELECT Yer FROM Portfoy WHERE Portfoy = :p"), {{L8("p"), no}}).toString(),
              c.emptiesPlace ? QString() : L8("Kasa"));
    // The card is the first slip's again; only the letter is the slip's own.
    EXPECT_EQ(k.tur, QString::fromUtf8(portfoyGecisi(*c.before)->yeniTur));
    EXPECT_TRUE(fixtures::cardFaults(*db).isEmpty()) << fixtures::cardFaults(*db).join(L8("\n")).toStdString();
    expectSound();
  }
}

// A settlement line that is a card's only movement leaves the card, when it
// goes, in the state the slip takes cards in, with its texts and without
// movement numbers; the first movement's date is set by the payment slip
// only, the party by none of them.
TEST_P(CekSenet, ASettlementLineAloneAndItsDelete) {
  const struct {
    const QString* kind;
    const char* from;
    const char* tur;
    bool firstDate;
    bool emptiesPlace;
  } cases[] = {
      {&Islem_Cek_Senet_Tahsilati, "P", "T", false, true},
      {&Islem_Karsiliksiz_Cek_Senet, "P", "K", false, false},
      {&Islem_Cek_Senet_Odeme, "C", "Ö", true, false},
  };
  int i = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.kind->toStdString());
    const QString no = L8("S%1").arg(++i);
    card(no);
    db->exec(L8("UPDATE Portfoy SET Tur = :t, Son_Borclu = 'M9', Son_Durum = 'eski', Yer = 'Kasa' "
                "WHERE Portfoy = :p"),
             {{L8("t"), L8(c.from)}, {L8("p"), no}});
    slip(*c.kind, L8("M2"));
    const qint64 n = line({no, 0, 0, L8("kapanış")});
    Card k = cardRow(no);
    EXPECT_EQ(k.tur, L8(c.tur));
    EXPECT_EQ(k.kayitNo, n);
    EXPECT_EQ(k.siraNo, 1);
    EXPECT_EQ(k.sonBorclu, L8("M9"));
    EXPECT_EQ(k.ilkGiris.isValid(), c.firstDate);
    EXPECT_TRUE(fixtures::cardFaults(*db).isEmpty()) << fixtures::cardFaults(*db).join(L8("\n")).toStdString();

    lines().deleteRecord();
    k = cardRow(no);
    EXPECT_EQ(k.tur, L8(c.from));
    EXPECT_EQ(k.kayitNo, 0);
    EXPECT_EQ(k.oncKayitNo, 0);
    EXPECT_EQ(k.siraNo, 0);
    EXPECT_EQ(k.sonDurum, L8("kapanış"));
    EXPECT_EQ(k.sonBorclu, L8("M9"));
    EXPECT_EQ(k.sonHareket, slipDay);
    EXPECT_EQ(db->scalar(L8("SELECT Yer FROM Portfoy WHERE Portfoy = :p"), {{L8("p"), no}}).toString(),
              c.emptiesPlace ? QString() : L8("Kasa"));
    EXPECT_TRUE(fixtures::cardFaults(*db).isEmpty()) << fixtures::cardFaults(*db).join(L8("\n")).toStdString();
  }
}

// A line does not take a card out of a state its slip does not move cards
// from: the save is refused whole and the card stays as it was.
TEST_P(CekSenet, ACardInAStateTheSlipDoesNotTakeIsRefused) {
  const struct {
    const QString* kind;
    const char* tur;
  } cases[] = {
      {&Islem_Cek_Alinmasi, "P"},          {&Islem_Senet_Alinmasi, "T"},  {&Islem_Cek_Verilmesi, "C"},
      {&Islem_Senet_Verilmesi, "K"},       {&Islem_Cek_Senet_Tahsilati, "C"}, {&Islem_Karsiliksiz_Cek_Senet, "T"},
      {&Islem_Cek_Senet_Odeme, "P"},       {&Islem_Cek_Senet_Odeme, "Ö"},
  };
  int i = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(QString(*c.kind + L8(" ") + L8(c.tur)).toStdString());
    const QString no = L8("R%1").arg(++i);
    card(no);
    db->exec(L8("UPDATE Portfoy SET Tur = :t WHERE Portfoy = :p"), {{L8("t"), L8(c.tur)}, {L8("p"), no}});
    slip(*c.kind, L8("M2"));
    EXPECT_THROW(line({no}), UserError);
    lines().cancel();
    EXPECT_EQ(count(L8("SELECT COUNT(*) FROM Cek_Senet_Alt WHERE PortFoy = :p"), {{L8("p"), no}}), 0);
    const Card k = cardRow(no);
    EXPECT_EQ(k.tur, L8(c.tur));
    EXPECT_EQ(k.kayitNo, 0);
    EXPECT_EQ(k.siraNo, 0);
    EXPECT_EQ(count(L8("SELECT COUNT(*) FROM Cari")), 0);
  }
}

// The card check names each break of a card's chain.
TEST_P(CekSenet, CardFaultsNameABrokenChain) {
  const struct {
    const char* what;
    const char* update;
  } cases[] = {
      {"last line gone", "Kayit_No = 999"},
      {"earlier line gone", "Onc_Kayit_no = 999"},
      {"movement count", "Sira_No = 5"},
      {"state", "Tur = 'T'"},
      {"movement text", "Son_Durum = 'başka'"},
      {"no movement but a count", "Kayit_No = 0"},
  };
  int i = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const QString no = L8("F%1").arg(++i);
    card(no);
    slip(Islem_Cek_Alinmasi, L8("M1"));
    const qint64 first = line({no});
    slip(Islem_Cek_Verilmesi, L8("M2"));
    line({no, double(first), 1, L8("Çek Ciro Edildi")});
    ASSERT_TRUE(fixtures::cardFaults(*db).isEmpty()) << fixtures::cardFaults(*db).join(L8("\n")).toStdString();
    db->exec(L8("UPDATE Portfoy SET %1 WHERE Portfoy = :p").arg(L8(c.update)), {{L8("p"), no}});
    const QStringList faults = fixtures::cardFaults(*db);
    ASSERT_FALSE(faults.isEmpty());
    for (const QString& f : faults) EXPECT_TRUE(f.startsWith(L8("Portfoy ") + no + L8(":"))) << f.toStdString();
    // Mended, the card is sound again for the next case.
    db->exec(L8("DELETE FROM Portfoy WHERE Portfoy = :p"), {{L8("p"), no}});
    db->exec(L8("DELETE FROM Cek_Senet_Alt WHERE PortFoy = :p"), {{L8("p"), no}});
    db->exec(L8("DELETE FROM Cari WHERE Cek_No = :p"), {{L8("p"), no}});
  }
}

// The card check holds for cards moved as the slips move them: customer
// and own documents received and given in turn, cards without an owner
// (their first movement tells), and a card a settlement slip moved, whose
// rows are not written.
TEST_P(CekSenet, CardFaultsHoldForSoundMovements) {
  const struct {
    const char* what;
    const char* sahip;
    std::vector<const QString*> kinds;
  } cases[] = {
      {"customer cheque received", "MÇ", {&Islem_Cek_Alinmasi}},
      {"customer cheque endorsed", "MÇ", {&Islem_Cek_Alinmasi, &Islem_Cek_Verilmesi}},
      {"customer note back again", "MS", {&Islem_Senet_Alinmasi, &Islem_Senet_Verilmesi, &Islem_Senet_Alinmasi}},
      {"own cheque issued", "BÇ", {&Islem_Cek_Verilmesi}},
      {"own note returned", "BS", {&Islem_Senet_Verilmesi, &Islem_Senet_Alinmasi}},
      {"no owner, first given", "", {&Islem_Cek_Verilmesi, &Islem_Cek_Alinmasi}},
      {"no owner, first received", "", {&Islem_Cek_Alinmasi}},
      {"collected", "MÇ", {&Islem_Cek_Alinmasi, &Islem_Cek_Senet_Tahsilati}},
      {"own cheque paid", "BÇ", {&Islem_Cek_Verilmesi, &Islem_Cek_Senet_Odeme}},
  };
  int i = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const QString no = L8("H%1").arg(++i);
    card(no, 100 + i);
    db->exec(L8("UPDATE Portfoy SET Evrak_Sahibi = :s WHERE Portfoy = :p"), {{L8("s"), L8(c.sahip)}, {L8("p"), no}});
    double previous = 0;
    int sira = 0;
    for (const QString* kind : c.kinds) {
      slip(*kind, L8("M%1").arg(sira));
      previous = double(line({no, previous, double(sira++)}));
    }
    const QStringList faults = fixtures::cardFaults(*db);
    EXPECT_TRUE(faults.isEmpty()) << faults.join(L8("\n")).toStdString();
  }
  expectSound();
}

// The card check names each money movement that does not match its card:
// a line without its row, a row without a line, the amount on the wrong
// side or of the wrong document, a wrong amount, a row of another slip, a
// line with two rows, and a net the card's state does not give.
TEST_P(CekSenet, CardFaultsNameAMovementThatDoesNotMatch) {
  const struct {
    const char* what;
    const char* sql;    // :p the card, :n its second line
    const char* named;  // a fault names this
  } cases[] = {
      {"missing row", "DELETE FROM Cari WHERE Alt_Table = :n AND Cek_No = :p", "has 0 money movement rows"},
      {"stray row", "INSERT INTO Cari (Cari_Kodu_A, Cek_No, Alt_Table, Ana_Table, Cek_Borc) VALUES ('x', :p, 999999, 0, 7)",
       "no receive or give line of the card"},
      {"row naming another card", "UPDATE Cari SET Cek_No = 'N0' WHERE Alt_Table = :n AND Cek_No = :p",
       "no receive or give line of the card"},
      {"wrong side", "UPDATE Cari SET Cek_Borc = Cek_Alacak, Cek_Alacak = 0 WHERE Alt_Table = :n AND Cek_No = :p",
       "Cek_Borc: expected 0, found 100"},
      {"wrong document", "UPDATE Cari SET Senet_Alacak = Cek_Alacak, Cek_Alacak = 0 WHERE Alt_Table = :n AND Cek_No = :p",
       "Senet_Alacak: expected 0, found 100"},
      {"wrong amount", "UPDATE Cari SET Cek_Alacak = 90 WHERE Alt_Table = :n AND Cek_No = :p",
       "Cek_Alacak: expected 100, found 90"},
      {"row of another slip", "UPDATE Cari SET Ana_Table = Ana_Table + 50 WHERE Alt_Table = :n AND Cek_No = :p",
       "the row names slip"},
      {"two rows of a line",
       "INSERT INTO Cari (Cari_Kodu_A, Cek_No, Alt_Table, Ana_Table, Cek_Alacak) SELECT 'y', Cek_No, Alt_Table, "
       "Ana_Table, Cek_Alacak FROM Cari WHERE Alt_Table = :n AND Cek_No = :p",
       "has 2 money movement rows"},
      // Each row matches its line; an own cheque given back nets nothing,
      // not the customer's cheque's 0 after the receive it never had.
      {"net against the owner", "UPDATE Portfoy SET Evrak_Sahibi = 'BÇ' WHERE Portfoy = :p",
       "its movements net 0 on the document side, -100 in state \"C\""},
  };
  int i = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const QString no = L8("N%1").arg(++i);
    card(no, 100);
    db->exec(L8("UPDATE Portfoy SET Evrak_Sahibi = 'MÇ' WHERE Portfoy = :p"), {{L8("p"), no}});
    slip(Islem_Cek_Alinmasi, L8("M1"));
    const qint64 first = line({no});
    slip(Islem_Cek_Verilmesi, L8("M2"));
    const qint64 second = line({no, double(first), 1, L8("Çek Ciro Edildi")});
    ASSERT_TRUE(fixtures::cardFaults(*db).isEmpty()) << fixtures::cardFaults(*db).join(L8("\n")).toStdString();
    db->exec(L8(c.sql), {{L8("p"), no}, {L8("n"), double(second)}});
    const QStringList faults = fixtures::cardFaults(*db);
    ASSERT_FALSE(faults.isEmpty());
    for (const QString& f : faults) EXPECT_TRUE(f.startsWith(L8("Portfoy "))) << f.toStdString();
    EXPECT_TRUE(faults.join(L8("\n")).contains(L8(c.named))) << faults.join(L8("\n")).toStdString();
    // Mended, the cards are sound again for the next case.
    db->exec(L8("DELETE FROM Cek_Senet_Alt"));
    db->exec(L8("DELETE FROM Cari"));
    db->exec(L8("DELETE FROM GCari"));
    db->exec(L8("DELETE FROM Portfoy"));
  }
}

// The list a slip offers and what a typed number takes are one rule: the
// condition built from a slip kind's row lists exactly the cards
// portfoyKabul takes, for every kind, owner and state, NULL and empty
// state, document kind and owner included.
TEST_P(CekSenet, TheListConditionTakesWhatTheTableTakes) {
  const QVariant nothing(QVariant::String);
  const QVariant evraklar[] = {L8("Çek"), L8("Senet"), nothing};
  const QVariant sahipler[] = {L8("MÇ"), L8("MS"), L8("BÇ"), L8("BS"), nothing, L8("")};
  const QVariant turlar[] = {nothing, L8(""), L8("P"), L8("C"), L8("T"), L8("K"), L8("Ö")};
  int n = 0;
  for (const QVariant& e : evraklar)
    for (const QVariant& s : sahipler)
      for (const QVariant& t : turlar)
        db->exec(L8("INSERT INTO Portfoy (Portfoy, Evrak_Turu, Evrak_Sahibi, Tur, Tutar, Kayit_No, Sira_No) "
                    "VALUES (:p, :e, :s, :t, 1, 0, 0)"),
                 {{L8("p"), QStringLiteral("L%1").arg(++n, 3, 10, QLatin1Char('0'))}, {L8("e"), e}, {L8("s"), s}, {L8("t"), t}});
  for (const PortfoyGecis& g : portfoyGecisleri) {
    SCOPED_TRACE(g.islemTuru);
    QStringList expected;
    Dataset all(db.get(), L8("SELECT Portfoy, Evrak_Turu, Evrak_Sahibi, Tur FROM Portfoy ORDER BY Portfoy"));
    for (all.open(); !all.eof(); all.next())
      if (portfoyKabul(g, all.field(L8("Tur")).asString(), all.field(L8("Evrak_Sahibi")).asString(),
                       all.field(L8("Evrak_Turu")).asString()))
        expected << all.field(L8("Portfoy")).asString();
    EXPECT_FALSE(expected.isEmpty());

    Dataset list(db.get(), QString());
    portfoyListesiniKur(list, g);
    list.open();
    QStringList listed;
    for (; !list.eof(); list.next()) listed << list.field(L8("Portfoy")).asString();
    EXPECT_EQ(listed, expected);
    // Only bound values: no letter, owner or kind in the text.
    const PortfoyKosulu k = portfoyKabulKosulu(g);
    for (const char* word : {"'", "Çek", "MÇ", "\"P\""}) EXPECT_FALSE(k.kosul.contains(L8(word))) << k.kosul.toStdString();
    // The list adds cards of its kind and owner only where a never-moved
    // card of that kind and owner is taken.
    const QStringList names = list.paramNames();
    EXPECT_EQ(names.contains(L8("Evrak_Turu")) && names.contains(L8("Evrak_Sahibi")), g.evrakTuru && g.bosSahip);
  }
}

// ---------------------------------------------------------------------------
// The portfolio card

class PortfoyKart : public CekSenet {
 protected:
  Dataset& cardSet() {
    Dataset& c = DataModule2->ADOQueryPortfoy;
    if (!c.active()) c.open();
    return c;
  }
  void counter(double value, bool automatic = true) {
    db->exec(L8("UPDATE Baslangic SET Portfoy_No = :n, Port_No_Kll = :k"),
             {{L8("n"), value}, {L8("k"), automatic ? L8("True") : L8("False")}});
  }
  double counterNow() { return db->scalar(L8("SELECT Portfoy_No FROM Baslangic")).toDouble(); }
};

// The number a new card shows is a proposal; its save draws the number
// under the counter's lock (passing over taken numbers); a typed number
// leaves the counter alone.
TEST_P(PortfoyKart, Numbering) {
  const struct {
    const char* what;
    double counter;
    const char* proposed;
    const char* typed;          // empty: the proposal is kept
    const char* takenMeanwhile; // a card another workstation saved after the proposal
    const char* saved;
    double counterAfter;
  } cases[] = {
      {"proposal kept", 41, "00000042", "", "", "00000042", 42},
      {"typed number", 41, "00000042", "123", "", "123", 41},
      {"six digits", 999998, "00999999", "", "", "00999999", 999999},
      {"seven digits", 1234566, "1234567", "", "", "1234567", 1234567},
      {"proposal taken meanwhile", 41, "00000042", "", "00000042", "00000043", 43},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    db->exec(L8("DELETE FROM Portfoy"));
    counter(c.counter);
    Dataset& k = cardSet();
    k.append();
    EXPECT_EQ(k.field(L8("Portfoy")).asString(), L8(c.proposed));
    EXPECT_EQ(dateOf(k.field(L8("Vade")).value()), QDate::currentDate());
    EXPECT_EQ(k.field(L8("Doviz")).asString(), L8("TL"));
    if (*c.typed) k.field(L8("Portfoy")).setValue(L8(c.typed));
    if (*c.takenMeanwhile) {
      card(L8(c.takenMeanwhile));
      counter(c.counter + 1);
    }
    k.field(L8("Tutar")).setValue(10.0);
    k.post();
    EXPECT_EQ(count(L8("SELECT COUNT(*) FROM Portfoy WHERE Portfoy = :p"), {{L8("p"), L8(c.saved)}}), 1);
    EXPECT_EQ(k.field(L8("Portfoy")).asString(), L8(c.saved));
    EXPECT_EQ(counterNow(), c.counterAfter);
  }
}

TEST_P(PortfoyKart, RefusedCards) {
  counter(41, false);
  card(L8("C7"));
  const struct {
    const char* what;
    const char* portfoy;  // nullptr: never set
    double tutar;
    QStringList shown;
  } cases[] = {
      {"amount 0", "C1", 0, {L8("Tutar Kontrolü: Evrakınızın Tutarını Kontrol Ediniz...!")}},
      {"negative amount", "C1", -5, {L8("Tutar Kontrolü: Evrakınızın Tutarını Kontrol Ediniz...!")}},
      {"no number", nullptr, 10, {}},
      {"a number in use",
       "C7",
       10,
       {L8("Kullanılan Portföy Numarası: Belirtilen Portföy Numarasını Kullanmadığınıza Emin Olunuz...!")}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    dialogs::Script script;
    Dataset& k = cardSet();
    k.append();
    if (c.portfoy) k.field(L8("Portfoy")).setValue(L8(c.portfoy));
    k.field(L8("Tutar")).setValue(c.tutar);
    EXPECT_THROW(k.post(), Abort);
    k.cancel();
    QStringList shown;
    for (const dialogs::Shown& s : script.shown()) shown << s.caption + L8(": ") + s.text;
    EXPECT_EQ(shown, c.shown);
    EXPECT_EQ(count(L8("SELECT COUNT(*) FROM Portfoy")), 1);
  }
}

TEST_P(PortfoyKart, AUsedCardIsNotDeleted) {
  card(L8("C1"));
  card(L8("C2"));
  slip(L8("Çek Alınması"), L8("M001"));
  line({L8("C1")});
  NoticeRecorder notices;
  Dataset& k = cardSet();
  ASSERT_TRUE(querylists::open(DataModule1->ADOZNT, L8("Portfoy"), k, {{L8("Portfoy"), L8("C1")}}, true));
  EXPECT_THROW(k.deleteRecord(), Abort);
  EXPECT_EQ(notices.notices,
            QStringList{L8("Kullanılan Portföy Numarası: Belirtilen Portföy Numarasını Kullanmadığınıza Emin Olunuz...!")});
  ASSERT_TRUE(querylists::open(DataModule1->ADOZNT, L8("Portfoy"), k, {{L8("Portfoy"), L8("C2")}}, true));
  k.deleteRecord();
  EXPECT_EQ(count(L8("SELECT COUNT(*) FROM Portfoy")), 1);
}

TEST_P(PortfoyKart, CalculatedFields) {
  db->exec(L8("INSERT INTO Portfoy (Portfoy, Tutar, Vade) VALUES ('C1', 250, :v)"),
           {{L8("v"), at(QDate::currentDate().addDays(12))}});
  Dataset& k = cardSet();
  k.close();
  k.open();
  EXPECT_DOUBLE_EQ(k.field(L8("Cek_yas")).asFloat(), 12);
  EXPECT_DOUBLE_EQ(k.field(L8("Net_Tutar")).asFloat(), 250);
}

BALMO_ON_BOTH_ENGINES(CekSenet);
BALMO_ON_BOTH_ENGINES(CekSenetFis);
BALMO_ON_BOTH_ENGINES(PortfoyKart);

}  // namespace
