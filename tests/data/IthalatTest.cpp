// Import-expense files: an expense row's tax in or out, its money movement
// by payment kind (none for "Similasyon") with local twins at the row's own
// rate, the refusals, the expense rate on the covered invoices' lines (and
// taken off an invoice that leaves the file), the voucher lines of changed
// codes, the five totals of the import window, and a failing save or delete
// that leaves nothing behind.
#include <gtest/gtest.h>

#include <functional>

#include "data/Fields.h"
#include "data/Globals.h"
#include "fixtures/CariFixture.h"
#include "fixtures/Invariants.h"
#include "fixtures/Outcome.h"
#include "platform/Dialogs.h"

namespace {

QDateTime mart(int gun) { return QDateTime(QDate(2024, 3, gun), QTime(0, 0)); }

// Fixture that leaves each test with one saved import file as the current record and its expense
// rows and covered invoices open. Tests type into the data module's datasets as the window does,
// then read the results back through SQL on db. GetParam() names the engine, so a test body has to
// hold on both.
class Ithalat : public CariTest {
 protected:
  void SetUp() override {
    CariTest::SetUp();
    // A fatal failure in the base SetUp returns only from that function, so without this check the
    // setup would go on with a fixture that is not ready.
    if (HasFatalFailure()) return;
    fixtures::createTables(*db, {"Ithalat_Ana", "Ithalat_Param", "Ithalat_Skont", "Satis_Alt", "Genel_Gider", "Fis_Ana",
                                 "Fis_Alt", "Fis_Kodl"});
    // 102.01 and 770.02 serve as the codes a row is moved to when a test changes its voucher
    // codes.
    for (const char* kod : {"100.01", "102.01", "191.01", "320.01", "770.01", "770.02"})
      db->exec(L("INSERT INTO Fis_Kodl (Kod, Kod_Adi) VALUES (:k, :k)"), {{L("k"), L(kod)}});
    // The amounts expected below rest on these rates: 1200 USD must give 33600 TL and 1000 EUR
    // must give 30000 TL.
    for (const auto& [kod, kur] : {std::pair{"TL", 1.0}, std::pair{"EUR", 30.0}, std::pair{"USD", 28.0}})
      db->exec(L("INSERT INTO Para (Kisaltma, Kur) VALUES (:k, :r)"), {{L("k"), L(kod)}, {L("r"), kur}});
    // GÜMRÜK fills each default an account can bring, while NAVLUN below leaves tax state, payment
    // kind and tax code empty. The pair shows which empty defaults overwrite a row's value and
    // which leave it alone.
    db->exec(L("INSERT INTO Genel_Gider (Genel_Gider, Yatirilan_Sahip_Ad, Kdv_Oran, Kdv_Durum, Odeme_Sekli, "
               "Kdv_Muh_Kod) VALUES ('GÜMRÜK', 'Gümrük Vergisi', 18, 'Dahil', 'Banka', '191.01')"));
    db->exec(L("INSERT INTO Genel_Gider (Genel_Gider, Yatirilan_Sahip_Ad, Kdv_Oran, Kdv_Durum, Odeme_Sekli, "
               "Kdv_Muh_Kod) VALUES ('NAVLUN', 'Navlun', 0, '', '', '')"));
    // The tables were created just above, so both connections drop what they remember of the
    // schema before a dataset opens on them.
    db->forgetCatalogue();
    DataModule1->ADOZNT.forgetCatalogue();
    // A global that the movement's Personel column is checked against; TearDown clears it so that
    // it does not leak into other tests.
    Aktif_Personel_Kodu = L("P7");
    files().open();
    files().append();
    files().field(L("Belge_No")).setValue(L("IT-1"));
    files().post();
    // Read after the post, when the file has its key; new expense rows take it as their Islem_No.
    file = files().field(L("Kayit_no")).asInteger();
    if (!rows().active()) rows().open();
    if (!items().active()) items().open();
  }
  void TearDown() override {
    Aktif_Personel_Kodu.clear();
    CariTest::TearDown();
  }

  static Dataset& files() { return DataModule1->ADOQueryIthalat_Ana; }
  static Dataset& rows() { return DataModule1->ADOQueryIthalat_Param; }
  static Dataset& items() { return DataModule1->ADOQueryIthalat_Item; }

  // The defaults describe a row that saves: 1000 TL in cash, no tax, no voucher codes. A test
  // overrides only what it is about. With codes given, cariMuh is debited with the net amount,
  // vergiMuh with the tax, and odemeMuh is credited with the gross.
  struct Expense {
    const char* gider = "NAVLUN";
    const char* doviz = "TL";
    double tutar = 1000;
    const char* odeme = "Nakit";
    double oran = 0;
    const char* drm = "Dahil Değil";
    const char* cariMuh = "";
    const char* vergiMuh = "";
    const char* odemeMuh = "";
    const char* cariKod = "";
    const char* hesapNo = "";
    double kur = 0;  // 0: the rate the currency brings
  };

  // A new expense row typed as the window types it, not yet saved.
  void type(const Expense& e) {
    rows().append();
    fill(e);
  }
  void fill(const Expense& e) {
    Dataset& r = rows();
    // Set first because the account brings its own tax rate, tax state, payment kind and tax code;
    // typed later, it would overwrite the values the test asked for.
    r.field(L("Gider_Kodu")).setValue(L(e.gider));
    r.field(L("Doviz")).setValue(L(e.doviz));
    // Has to follow Doviz, which resets the rate to the currency's own. A negative rate counts as
    // typed, so the refusal of -2 can be tested.
    if (e.kur != 0) r.field(L("Kur")).setValue(e.kur);
    r.field(L("Tutar")).setValue(e.tutar);
    r.field(L("Odeme_Sekli")).setValue(L(e.odeme));
    r.field(L("Vergi_Oran")).setValue(e.oran);
    r.field(L("Vergi_Drm")).setValue(L(e.drm));
    r.field(L("Cari_Muh")).setValue(L(e.cariMuh));
    r.field(L("Vergi_Muh")).setValue(L(e.vergiMuh));
    r.field(L("Odeme_Tipi_Muh")).setValue(L(e.odemeMuh));
    r.field(L("Cari_Kod")).setValue(L(e.cariKod));
    r.field(L("Hesap_No")).setValue(L(e.hesapNo));
    r.field(L("Tarih")).setValue(mart(5));
  }
  // Saves the row into whichever file is current and returns its key. The check on the outcome is
  // not fatal, so a refused post is reported here and the test runs on.
  qint64 add(const Expense& e) {
    type(e);
    EXPECT_EQ(fixtures::outcome([] { rows().post(); }), L("ok"));
    return rows().field(L("Kayit_no")).asInteger();
  }

  // The text the row's movement is found by in Cari_Kodu_A: file 3 and row 7 give "3ITHALAT7". It
  // uses the fixture's file, so it does not fit rows of a second file.
  QString key(qint64 row) const { return QString::number(file) + L("ITHALAT") + QString::number(row); }
  QVariant movement(qint64 row, const char* column) {
    return db->scalar(L("SELECT %1 FROM Cari WHERE Cari_Kodu_A=:k").arg(L(column)), {{L("k"), key(row)}});
  }
  int rowCount(const char* table) { return count(L("SELECT COUNT(*) FROM %1").arg(L(table))); }

  // "Kod/Tip_Kod=borc/alacak" of the file's voucher lines.
  QString voucher() {
    // The join through Fis_Ana limits the lines to this file's voucher, and the ordering makes the
    // text comparable as a whole. No lines give an empty string.
    Dataset alt(db.get(), L("SELECT Kod, Tip_Kod, Fis_Alt.Borc AS B, Fis_Alt.Alacak AS A FROM Fis_Alt JOIN Fis_Ana ON "
                            "Fis_Ana.Kayit_No=Fis_Alt.Islem_No WHERE Balmo_Islem_Turu='Ithalat Dosyasi' AND "
                            "Balmo_Kayit_No=:n ORDER BY Kod, Tip_Kod"));
    alt.setParam(L("n"), file);
    alt.open();
    QStringList out;
    for (; !alt.eof(); alt.next())
      out << L("%1/%2=%3/%4")
                 .arg(alt.field(L("Kod")).asString(), alt.field(L("Tip_Kod")).asString())
                 .arg(alt.field(L("B")).asFloat())
                 .arg(alt.field(L("A")).asFloat());
    return out.join(L(" "));
  }

  // Two lines of the invoice, without a rate.
  void invoiceLines(int invoice) {
    // Two lines, so that a rate written to just the first one is noticed.
    for (int i = 0; i < 2; ++i)
      db->exec(L("INSERT INTO Satis_Alt (Islem_No, Son_Alis_Fiyat) VALUES (:n, 0)"), {{L("n"), invoice}});
  }
  // Adds the invoice to the current file with its goods value in TL. Posting it is what
  // recalculates the rates, so the invoice's lines should exist beforehand.
  void cover(int invoice, double tlTutar) {
    items().append();
    items().field(L("Fat_Kayit_no")).setValue(invoice);
    items().field(L("TLTutar")).setValue(tlTutar);
    items().post();
  }
  // "invoice:rate" of every line, by invoice.
  QString rates() {
    // Ordered by invoice and then by line key to keep the text stable. The rate is printed with
    // six significant digits, so 100/12 reads 8.33333.
    Dataset d(db.get(), L("SELECT Islem_No, Son_Alis_Fiyat FROM Satis_Alt ORDER BY Islem_No, Kayit_No"));
    d.open();
    QStringList out;
    for (; !d.eof(); d.next())
      out << L("%1:%2").arg(d.field(L("Islem_No")).asInteger()).arg(d.field(L("Son_Alis_Fiyat")).asFloat());
    return out.join(L(" "));
  }

  // Cross-checks the ledger and the vouchers as a whole, including that the vouchers balance; the
  // faults are joined so that one failure shows them all.
  void sound() {
    QStringList faults = fixtures::ledgerFaults(*db);
    faults << fixtures::voucherFaults(*db) << fixtures::unbalancedVoucherFaults(*db);
    EXPECT_TRUE(faults.isEmpty()) << faults.join(L("\n")).toStdString();
  }

  // The database refuses the statement on the table (a lock, another
  // program's rule).
  void refuse(const char* statement, const char* table) {
    // SQLite can raise the error inside the trigger itself, whereas PostgreSQL needs a trigger
    // function for it. Both use the fixed name red, so a refusal has to be lifted with allow()
    // before the next one is set.
    if (GetParam() == Engine::SQLite) {
      db->exec(L("CREATE TRIGGER red BEFORE %1 ON %2 BEGIN SELECT RAISE(ABORT, 'reddedildi'); END")
                   .arg(L(statement), L(table)));
    } else {
      db->exec(L("CREATE FUNCTION red() RETURNS trigger AS $$ BEGIN RAISE EXCEPTION 'reddedildi'; END $$ "
                 "LANGUAGE plpgsql"));
      // Fires per row, so a statement that touches no row still passes; a test must make sure the
      // save really inserts, updates or deletes a line.
      db->exec(L("CREATE TRIGGER red BEFORE %1 ON %2 FOR EACH ROW EXECUTE FUNCTION red()").arg(L(statement), L(table)));
    }
  }
  void allow(const char* table) {
    if (GetParam() == Engine::SQLite) {
      db->exec(L("DROP TRIGGER red"));
    } else {
      // The trigger goes first, since PostgreSQL does not drop a function that a trigger still
      // depends on.
      db->exec(L("DROP TRIGGER red ON %1").arg(L(table)));
      db->exec(L("DROP FUNCTION red()"));
    }
  }

  // Key of the file made in SetUp. key() and voucher() stay tied to it even after a test has moved
  // to another file.
  qint64 file = 0;
};
BALMO_ON_BOTH_ENGINES(Ithalat);

}  // namespace

// Everything here happens on one row that is never posted: the rules act as soon as a field is
// set, and the row is cancelled at the end.
TEST_P(Ithalat, ANewRowStartsWithItsDefaultsAndTheFieldsKeepTheirValueSets) {
  rows().append();
  EXPECT_EQ(numberOf(rows(), L("Islem_No")), file);
  EXPECT_EQ(textOf(rows(), L("Doviz")), L("TL"));
  EXPECT_EQ(textOf(rows(), L("Odeme_Sekli")), L("Nakit"));
  EXPECT_EQ(textOf(rows(), L("Vergi_Drm")), L("Dahil Değil"));
  EXPECT_EQ(numberOf(rows(), L("Vergi_Oran")), 0);
  EXPECT_EQ(rows().field(L("Tarih")).asDateTime().date(), QDate::currentDate());

  struct Case {
    const char* field;
    const char* typed;
    const char* kept;
    double kur;  // -1: not looked at
  } cases[] = {
      {"Doviz", "EUR", "EUR", 30}, {"Doviz", "%", "%", 1},   {"Doviz", "XYZ", "TL", 1},
      {"Doviz", "", "TL", 1},      {"Doviz", "usd", "usd", 28},
      {"Odeme_Sekli", "Banka", "Banka", -1},           {"Odeme_Sekli", "Açık Hesap", "Açık Hesap", -1},
      {"Odeme_Sekli", "Similasyon", "Similasyon", -1}, {"Odeme_Sekli", "Kredi", "Nakit", -1},
      {"Vergi_Drm", "Dahil", "Dahil", -1},             {"Vergi_Drm", "dahil mi", "Dahil Değil", -1},
  };
  for (const Case& c : cases) {
    // An impossible rate is put in before each case, so a currency that fails to set its own rate
    // shows up as 99. "XYZ" falls back to TL and must bring 1; "usd" keeps its spelling and still
    // finds 28.
    rows().field(L("Kur")).setValue(99);
    rows().field(L(c.field)).setValue(L(c.typed));
    EXPECT_EQ(textOf(rows(), L(c.field)), L(c.kept)) << c.field << " " << c.typed;
    if (c.kur >= 0) EXPECT_EQ(numberOf(rows(), L("Kur")), c.kur) << c.typed;
  }

  // An expense account brings its defaults; a name it does not know goes.
  rows().field(L("Gider_Kodu")).setValue(L("gümrük"));
  // The code was typed in lower case, so the lookup has to match GÜMRÜK without regard to case,
  // the Turkish letters included.
  EXPECT_EQ(textOf(rows(), L("Masraf_Adi")), L("Gümrük Vergisi"));
  EXPECT_EQ(numberOf(rows(), L("Vergi_Oran")), 18);
  EXPECT_EQ(textOf(rows(), L("Vergi_Drm")), L("Dahil"));
  EXPECT_EQ(textOf(rows(), L("Odeme_Sekli")), L("Banka"));
  EXPECT_EQ(textOf(rows(), L("Vergi_Muh")), L("191.01"));
  // Empty state and payment of the account leave the row's; its empty tax
  // code is taken.
  rows().field(L("Gider_Kodu")).setValue(L("NAVLUN"));
  EXPECT_EQ(textOf(rows(), L("Vergi_Drm")), L("Dahil"));
  EXPECT_EQ(textOf(rows(), L("Odeme_Sekli")), L("Banka"));
  EXPECT_EQ(textOf(rows(), L("Vergi_Muh")), QString());
  rows().field(L("Gider_Kodu")).setValue(L("YOK"));
  EXPECT_EQ(textOf(rows(), L("Gider_Kodu")), QString());
  rows().cancel();
}

// Tax is worked out on the local amount. 1000 EUR at 30 is 30000 TL: with 20 % on top the tax is
// 6000 and the total 36000; with the tax included it is 30000 * 20 / 120 = 5000 and the total
// stays 30000. A "%" row counts at rate 1.
TEST_P(Ithalat, TaxInOrOutGivesTheRowsLocalAmounts) {
  struct Case {
    const char* doviz;
    double tutar, oran;
    const char* drm;
    double vergi, toplam;
  } cases[] = {
      {"EUR", 1000, 20, "Dahil Değil", 6000, 36000},
      {"EUR", 1000, 20, "Dahil", 5000, 30000},
      {"TL", 1180, 18, "Dahil", 180, 1180},
      {"USD", 100, 0, "Dahil Değil", 0, 2800},
      {"%", 250, 10, "Dahil Değil", 25, 275},
  };
  for (const Case& c : cases) {
    Expense e;
    e.doviz = c.doviz;
    e.tutar = c.tutar;
    e.oran = c.oran;
    e.drm = c.drm;
    const qint64 row = add(e);
    const QString k = QString::number(row);
    // Read from the table rather than the dataset, so the stored value is what is tested.
    EXPECT_NEAR(db->scalar(L("SELECT Vergi_Mikt FROM Ithalat_Param WHERE Kayit_no=:k"), {{L("k"), row}}).toDouble(),
                c.vergi, 1e-9)
        << c.doviz << " " << c.drm;
    EXPECT_NEAR(
        db->scalar(L("SELECT Toplam_TLTutar FROM Ithalat_Param WHERE Kayit_no=:k"), {{L("k"), row}}).toDouble(),
        c.toplam, 1e-9)
        << c.doviz << " " << c.drm;
  }
}

// The payment kind picks one of three amount columns in Cari, each with a _TL twin. Bank account
// and current-account code are filled in for all cases, so only the payment kind can decide the
// side.
TEST_P(Ithalat, EachPaymentKindWritesItsSideAtTheRowsOwnRate) {
  struct Case {
    const char* odeme;
    const char* doviz;
    double kur;  // typed over the currency's rate; 0: the currency's
    const char* side;
    double amount, amountTl;
    const char* cur;
    int ledgerRows;
  } cases[] = {
      // 1000 EUR plus 20 % tax at 31 (the currency list says 30): 1200 EUR, 37200 TL.
      {"Nakit", "EUR", 31, "Kasa_Alacak", 1200, 37200, "EUR", 0},
      // In local currency the twin is the amount itself.
      {"Banka", "TL", 0, "Banka_Alacak", 1200, 1200, "TL", 0},
      {"Açık Hesap", "USD", 0, "Cari_Alacak", 1200, 33600, "USD", 1},
      // A percent row is kept in local currency.
      {"Nakit", "%", 0, "Kasa_Alacak", 1200, 1200, "TL", 0},
  };
  for (const Case& c : cases) {
    Expense e;
    e.odeme = c.odeme;
    e.doviz = c.doviz;
    e.kur = c.kur;
    e.oran = 20;
    e.hesapNo = "TR-1";
    e.cariKod = "C1";
    const qint64 row = add(e);
    const std::string at = std::string(c.odeme) + " " + c.doviz;
    for (const char* side : {"Kasa_Alacak", "Banka_Alacak", "Cari_Alacak"}) {
      // All three sides are checked for each row; an amount that also landed on a second side
      // would fail as not 0.
      const bool ours = QLatin1String(side) == QLatin1String(c.side);
      EXPECT_NEAR(movement(row, side).toDouble(), ours ? c.amount : 0, 1e-9) << at << " " << side;
      EXPECT_NEAR(movement(row, (std::string(side) + "_TL").c_str()).toDouble(), ours ? c.amountTl : 0, 1e-9)
          << at << " " << side;
    }
    // In Cari these columns hold the currency code, unlike Kur of the expense row, which holds the
    // rate. They are filled alike whatever the payment kind.
    for (const char* kurColumn : {"Kur", "Kasa_Kur", "Banka_Kur"})
      EXPECT_EQ(movement(row, kurColumn).toString(), L(c.cur)) << at;
    EXPECT_EQ(movement(row, "Islem_Turu").toString(), L("İthalat Harcamaları")) << at;
    EXPECT_EQ(movement(row, "B_A").toString(), L("A"));
    EXPECT_EQ(movement(row, "Car_Kod").toString(), L("C1"));
    EXPECT_EQ(movement(row, "Hesap_No").toString(), L("TR-1"));
    // The description is the expense account's name, not its code NAVLUN.
    EXPECT_EQ(movement(row, "Aciklama").toString(), L("Navlun"));
    EXPECT_EQ(movement(row, "Ana_Table").toLongLong(), file);
    EXPECT_EQ(movement(row, "Alt_Table").toLongLong(), row);
    EXPECT_EQ(movement(row, "Personel").toString(), L("P7"));
    // Only the open-account payment reaches the ledger table GCari; cash and bank leave a movement
    // without a ledger row.
    EXPECT_EQ(count(L("SELECT COUNT(*) FROM GCari WHERE Islem_No=(SELECT Cari_Kayit_No FROM Cari WHERE "
                      "Cari_Kodu_A=:k)"),
                    {{L("k"), key(row)}}),
              c.ledgerRows)
        << at;
  }
  EXPECT_EQ(rowCount("Cari"), 4);
  sound();
}

// Begins with an open-account row because that has both a movement and a ledger row, so the switch
// to "Similasyon" must remove both.
TEST_P(Ithalat, ASimulatedExpenseCountsButMovesNoMoney) {
  Expense e;
  e.odeme = "Açık Hesap";
  e.cariKod = "C1";
  e.cariMuh = "770.01";
  e.vergiMuh = "191.01";
  e.odemeMuh = "320.01";
  e.oran = 20;
  const qint64 row = add(e);
  EXPECT_EQ(rowCount("Cari"), 1);
  EXPECT_EQ(rowCount("GCari"), 1);

  rows().edit();
  rows().field(L("Odeme_Sekli")).setValue(L("Similasyon"));
  ASSERT_EQ(fixtures::outcome([] { rows().post(); }), L("ok"));
  EXPECT_EQ(rowCount("Cari"), 0);
  EXPECT_EQ(rowCount("GCari"), 0);
  // The totals and the voucher ignore the simulation: 1000 net and 200 tax are still debited
  // against 1200.
  EXPECT_EQ(DataModule1->Ithalat_Toplamlari().gross, 1200);
  EXPECT_EQ(voucher(), L("191.01/VERGI_MUH_KOD=200/0 320.01/ODEME_MUH_KOD=0/1200 770.01/MUH_KOD=1000/0"));

  // Paid again, the movement comes back under the same key.
  rows().edit();
  rows().field(L("Odeme_Sekli")).setValue(L("Nakit"));
  ASSERT_EQ(fixtures::outcome([] { rows().post(); }), L("ok"));
  EXPECT_EQ(movement(row, "Kasa_Alacak").toDouble(), 1200);
  sound();
}

// Each case spoils one thing in a row that would otherwise save. Voucher codes are all or nothing:
// one or two of the three are refused, and the tax code is required even though these rows carry
// no tax.
TEST_P(Ithalat, IncompleteRowsAreRefusedAndWriteNothing) {
  struct Case {
    const char* what;
    std::function<void(Expense&)> change;
    const char* outcome;
    const char* box;  // caption of the error box, or empty
  } cases[] = {
      {"no expense account", [](Expense& e) { e.gider = "YOK"; }, "abort", ""},
      {"bank without account", [](Expense& e) { e.odeme = "Banka"; }, "abort", "Hesap No Belirtim"},
      {"open account without code", [](Expense& e) { e.odeme = "Açık Hesap"; }, "abort", "Cari Kod Belirtim"},
      {"payment code alone", [](Expense& e) { e.odemeMuh = "100.01"; }, "abort", ""},
      {"no tax code", [](Expense& e) { e.odemeMuh = "100.01", e.cariMuh = "770.01"; }, "abort", ""},
      {"expense code alone", [](Expense& e) { e.cariMuh = "770.01"; }, "abort", ""},
      {"tax code alone", [](Expense& e) { e.vergiMuh = "191.01"; }, "abort", ""},
  };
  for (const Case& c : cases) {
    // A new script per case, so that shown() holds only the boxes of this row.
    dialogs::Script script;
    Expense e;
    c.change(e);
    type(e);
    EXPECT_EQ(fixtures::outcome([] { rows().post(); }), L(c.outcome)) << c.what;
    // A refused row stays in edit with its values and can be corrected, hence the cancel before
    // the next case.
    EXPECT_TRUE(rows().editing()) << c.what;
    QStringList boxes;
    for (const dialogs::Shown& s : script.shown()) boxes << s.caption;
    // An empty caption means that no box may appear at all, which also catches an unexpected
    // message.
    EXPECT_EQ(boxes, *c.box ? QStringList{L(c.box)} : QStringList{}) << c.what;
    rows().cancel();
  }
  // A rate of 0 or below, whether the currency brings it or it is typed.
  db->exec(L("INSERT INTO Para (Kisaltma, Kur) VALUES ('GBP', 0)"));
  // fill() does not type a rate of 0, so GBP is refused for the 0 from the currency list, while
  // EUR is refused for the typed -2.
  for (const auto& [doviz, kur] : {std::pair{"GBP", 0.0}, std::pair{"EUR", -2.0}}) {
    dialogs::Script script;
    Expense e;
    e.doviz = doviz;
    e.kur = kur;
    type(e);
    EXPECT_EQ(fixtures::outcome([] { rows().post(); }), L("abort")) << doviz;
    // Fatal on purpose, because the next line indexes the list.
    ASSERT_EQ(script.shown().size(), 1);
    EXPECT_EQ(script.shown()[0].caption, L("Kur Belirtim"));
    rows().cancel();
  }
  EXPECT_EQ(rowCount("Ithalat_Param"), 0);
  EXPECT_EQ(rowCount("Cari"), 0);

  // No codes at all is a row without voucher lines.
  add(Expense{});
  EXPECT_EQ(rowCount("Ithalat_Param"), 1);
  EXPECT_EQ(rowCount("Fis_Alt"), 0);
  sound();
}

TEST_P(Ithalat, TheExpenseRateReachesTheCoveredInvoicesAndLeavesThoseThatGo) {
  for (int invoice : {501, 502, 600}) invoiceLines(invoice);  // 600 is not covered
  cover(501, 100000);
  cover(502, 200000);
  Expense e;
  e.doviz = "EUR";
  e.oran = 20;  // 1000 EUR at 30: net 30000, tax 6000, gross 36000
  add(e);

  const TDataModule1::ImportTotals& t = DataModule1->Ithalat_Toplamlari();
  EXPECT_EQ(t.net, 30000);
  EXPECT_EQ(t.tax, 6000);
  EXPECT_EQ(t.gross, 36000);
  EXPECT_EQ(t.invoices, 300000);
  // The rate is the net expense as a percentage of the covered goods value: 30000 / 300000 gives
  // 10. Tax is left out; the gross amount would give 12.
  EXPECT_EQ(t.expenseRate, 10);
  EXPECT_EQ(rates(), L("501:10 501:10 502:10 502:10 600:0 600:0"));

  // The invoice that leaves loses the rate; the goods value drops, so the
  // other's rate grows.
  ASSERT_TRUE(items().locate(L("Fat_Kayit_no"), 502));
  items().deleteRecord();
  // With 502 gone the goods value is 100000, so 501 rises to 30, and 502 is set back to 0 rather
  // than keeping its old 10.
  EXPECT_EQ(rates(), L("501:30 501:30 502:0 502:0 600:0 600:0"));
  EXPECT_EQ(DataModule1->Ithalat_Toplamlari().invoices, 100000);

  // An invoice replaced by another hands its rate over.
  items().edit();
  items().field(L("Fat_Kayit_no")).setValue(502);
  items().post();
  EXPECT_EQ(rates(), L("501:0 501:0 502:30 502:30 600:0 600:0"));

  // A goods value of 0 gives the rate 0.
  items().edit();
  items().field(L("TLTutar")).setValue(0);
  items().post();
  // The rate has to be set to 0 explicitly here, as the expenses are still 30000 and the division
  // would have no result.
  EXPECT_EQ(DataModule1->Ithalat_Toplamlari().expenseRate, 0);
  EXPECT_EQ(rates(), L("501:0 501:0 502:0 502:0 600:0 600:0"));

  // Another file's totals are its own: a new file shows zeros.
  files().append();
  files().post();
  // The totals follow the current file, so moving between files must recalculate them even though
  // no expense has changed.
  EXPECT_EQ(DataModule1->Ithalat_Toplamlari().gross, 0);
  ASSERT_TRUE(files().locate(L("Kayit_no"), file));
  EXPECT_EQ(DataModule1->Ithalat_Toplamlari().gross, 36000);
}

TEST_P(Ithalat, ADeletedFileTakesItsRowsMovementsVoucherAndRatesAlong) {
  invoiceLines(501);
  cover(501, 100000);
  Expense e;
  e.oran = 20;
  e.cariMuh = "770.01";
  e.vergiMuh = "191.01";
  e.odemeMuh = "100.01";
  const qint64 row = add(e);
  ASSERT_TRUE(movement(row, "Islem_Turu").isValid());
  ASSERT_FALSE(voucher().isEmpty());
  // 1000 net of 100000 is 1 %, a non-zero rate whose removal can be seen later.
  ASSERT_EQ(rates(), L("501:1 501:1"));

  // Another file's rows stay.
  files().append();
  files().post();
  // Goes into the second file, which is current now. The cursor has to return to the first one
  // before the delete, or the wrong file would go.
  const qint64 other = add(Expense{});
  ASSERT_TRUE(files().locate(L("Kayit_no"), file));

  files().deleteRecord();
  EXPECT_EQ(count(L("SELECT COUNT(*) FROM Ithalat_Param WHERE Islem_No=%1").arg(file)), 0);
  EXPECT_EQ(count(L("SELECT COUNT(*) FROM Ithalat_Skont WHERE Islem_No=%1").arg(file)), 0);
  EXPECT_FALSE(movement(row, "Islem_Turu").isValid());
  EXPECT_EQ(voucher(), QString());
  EXPECT_EQ(rates(), L("501:0 501:0"));
  // The one row left is the second file's, as the next check confirms by its key.
  EXPECT_EQ(rowCount("Ithalat_Param"), 1);
  EXPECT_EQ(count(L("SELECT COUNT(*) FROM Ithalat_Param WHERE Kayit_no=%1").arg(other)), 1);
  sound();
}

TEST_P(Ithalat, AChangedCodeTakesItsVoucherLineAlong) {
  Expense e;
  e.oran = 20;
  e.cariMuh = "770.01";
  e.vergiMuh = "191.01";
  e.odemeMuh = "100.01";
  const qint64 first = add(e);
  e.tutar = 500;
  add(e);
  // Rows with the same code share one voucher line: gross 1200 + 600, tax 200 + 100, net 1000 +
  // 500.
  EXPECT_EQ(voucher(), L("100.01/ODEME_MUH_KOD=0/1800 191.01/VERGI_MUH_KOD=300/0 770.01/MUH_KOD=1500/0"));

  ASSERT_TRUE(rows().locate(L("Kayit_no"), first));
  rows().edit();
  rows().field(L("Cari_Muh")).setValue(L("770.02"));
  rows().field(L("Odeme_Tipi_Muh")).setValue(L("102.01"));
  ASSERT_EQ(fixtures::outcome([] { rows().post(); }), L("ok"));
  // Only the first row's share moves to the new codes. The tax line stays at 300 because its code
  // did not change, and both sides still come to 1800.
  EXPECT_EQ(voucher(), L("100.01/ODEME_MUH_KOD=0/600 102.01/ODEME_MUH_KOD=0/1200 191.01/VERGI_MUH_KOD=300/0 "
                         "770.01/MUH_KOD=500/0 770.02/MUH_KOD=1000/0"));

  // A deleted row takes its lines; the codes other rows use keep theirs.
  ASSERT_EQ(fixtures::outcome([] { rows().deleteRecord(); }), L("ok"));
  EXPECT_EQ(voucher(), L("100.01/ODEME_MUH_KOD=0/600 191.01/VERGI_MUH_KOD=100/0 770.01/MUH_KOD=500/0"));
  EXPECT_FALSE(movement(first, "Cari_Kayit_No").isValid());
  EXPECT_EQ(rowCount("Cari"), 1);

  // A code no other row uses keeps no line once its row moves away from it.
  rows().first();
  rows().edit();
  rows().field(L("Cari_Muh")).setValue(L("770.02"));
  ASSERT_EQ(fixtures::outcome([] { rows().post(); }), L("ok"));
  // The line of 770.01 is gone altogether, not left behind with 0.
  EXPECT_EQ(voucher(), L("100.01/ODEME_MUH_KOD=0/600 191.01/VERGI_MUH_KOD=100/0 770.02/MUH_KOD=500/0"));
  sound();
}

// Blocks the voucher lines for insert, update and delete in turn and compares a snapshot taken
// before with one taken after, so a partial write in any of the tables it covers shows up.
TEST_P(Ithalat, AFailingSaveOrDeleteLeavesNothingBehind) {
  for (int invoice : {501}) invoiceLines(invoice);
  cover(501, 12000);
  Expense e;
  e.odeme = "Açık Hesap";
  e.cariKod = "C1";
  e.cariMuh = "770.01";
  e.vergiMuh = "191.01";
  e.odemeMuh = "320.01";
  e.oran = 20;
  const qint64 first = add(e);
  EXPECT_EQ(rates(), L("501:8.33333 501:8.33333"));  // 1000 net of 12000 (printed rounded)

  const auto snapshot = [&] {
    return QStringList{QString::number(rowCount("Ithalat_Param")), QString::number(rowCount("Cari")),
                       QString::number(rowCount("GCari")), voucher(), rates(),
                       movement(first, "Cari_Alacak").toString()};
  };
  const QStringList before = snapshot();

  // The voucher is written last: its refusal takes back the row, its
  // movement, its ledger row and the rates.
  refuse("INSERT", "Fis_Alt");
  // A code without a line yet forces an INSERT into Fis_Alt. The codes already in use also have
  // lines that could simply be updated.
  e.cariMuh = "770.02";
  e.tutar = 2000;
  type(e);
  // "db" stands for an error raised by the database, as opposed to the "abort" of a row refused by
  // the rules.
  EXPECT_EQ(fixtures::outcome([] { rows().post(); }), L("db"));
  EXPECT_TRUE(rows().editing());
  rows().cancel();
  EXPECT_EQ(snapshot(), before);
  // The totals the window shows are those of what was kept.
  EXPECT_EQ(DataModule1->Ithalat_Toplamlari().gross, 1200);
  allow("Fis_Alt");

  refuse("UPDATE", "Fis_Alt");
  ASSERT_TRUE(rows().locate(L("Kayit_no"), first));
  rows().edit();
  // Same codes with a new amount, so the existing voucher lines are updated and the UPDATE trigger
  // is reached.
  rows().field(L("Tutar")).setValue(3000);
  EXPECT_EQ(fixtures::outcome([] { rows().post(); }), L("db"));
  rows().cancel();
  EXPECT_EQ(snapshot(), before);
  allow("Fis_Alt");

  refuse("DELETE", "Fis_Alt");
  ASSERT_TRUE(rows().locate(L("Kayit_no"), first));
  // This is the file's only row, so its voucher lines have to be deleted with it, which the
  // trigger prevents.
  EXPECT_EQ(fixtures::outcome([] { rows().deleteRecord(); }), L("db"));
  EXPECT_EQ(snapshot(), before);
  allow("Fis_Alt");

  // Once the database takes it again, the same row saves whole.
  ASSERT_TRUE(rows().locate(L("Kayit_no"), first));
  rows().edit();
  rows().field(L("Tutar")).setValue(3000);
  ASSERT_EQ(fixtures::outcome([] { rows().post(); }), L("ok"));
  // 3000 plus 20 % is 3600, and 3000 net of 12000 gives the rate 25; the failed attempts have left
  // nothing that distorts either.
  EXPECT_EQ(movement(first, "Cari_Alacak").toDouble(), 3600);
  EXPECT_EQ(rates(), L("501:25 501:25"));
  sound();
}
