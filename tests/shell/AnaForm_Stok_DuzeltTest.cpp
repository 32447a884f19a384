// Repairs of the stock cards' incoming, outgoing and carried-over totals
// against their document lines, and the start-up checks that run them by the
// settings' switches and the start counter.
#include <gtest/gtest.h>

#include "fixtures/StokFixture.h"
#include "shell/AnaForm.h"

namespace {

using Routine = void (*)();

// A list as one readable text for the failure messages.
std::string text(const QStringList& list) { return list.join(QStringLiteral(" / ")).toStdString(); }

// One document line as a test case writes it. The texts are UTF-8 literals that document()
// converts with fromUtf8(); a Latin-1 conversion would spoil kinds such as "Faturalı Alış", and a
// line then matches no kind that a routine counts.
struct Line {
  const char* tur;
  const char* kod;
  double miktar;
  const char* birim;
  const char* stok;  // "EVET": the line moves stock
};

// Writes cards, units and document lines by plain SQL, so that a stored total and its lines can
// disagree at will. The routines take no arguments and return nothing, so a test prepares the
// tables first and judges a run by the totals, the log rows and the messages.
class StokDuzelt : public StockTest {
 protected:
  void SetUp() override {
    StockTest::SetUp();
    // A fatal assertion in the base set-up only returns from that function, so without this check
    // the rest would run on a half-built company.
    if (HasFatalFailure()) return;
    reopenSistem();
  }

  // An open dataset does not follow an UPDATE sent past it, so a test that writes to Sistem by SQL
  // calls this before it runs the checks.
  void reopenSistem() {
    DataModule2->TableSistem.close();
    DataModule2->TableSistem.open();
  }

  // A card in pieces with its base unit row and a box of 12.
  void pieceCard(const QString& kod, const QString& hizmet = QStringLiteral("False")) {
    card(kod, QStringLiteral("Adet"), hizmet);
    unit(kod, QStringLiteral("Adet"), 1);
    // Two Koli therefore count as 24 pieces. A unit without a row here, such as Paket, has no
    // conversion for the card.
    unit(kod, QStringLiteral("Koli"), 12);
  }

  // A document of that kind with its lines, written as a document window
  // leaves them but without touching the totals (they are what drifts).
  void document(const Line& l) {
    db->exec(QStringLiteral("INSERT INTO Satis_Islem (Islem_Turu) VALUES (:t)"),
             {{QStringLiteral("t"), QString::fromUtf8(l.tur)}});
    // The new document is found as the highest number, which holds because nothing else writes to
    // this company during the test. The line below needs it as Islem_No.
    const qint64 no = db->scalar(QStringLiteral("SELECT MAX(Kayit_No) FROM Satis_Islem")).toLongLong();
    db->exec(QStringLiteral("INSERT INTO Satis_Alt (Islem_No, Islem_Turu, Mal_Kodu, Miktar, Miktar_Birim, Stok) "
                            "VALUES (:n, :t, :k, :m, :b, :s)"),
             {{QStringLiteral("n"), no},
              {QStringLiteral("t"), QString::fromUtf8(l.tur)},
              {QStringLiteral("k"), QString::fromUtf8(l.kod)},
              {QStringLiteral("m"), l.miktar},
              {QStringLiteral("b"), QString::fromUtf8(l.birim)},
              {QStringLiteral("s"), QString::fromUtf8(l.stok)}});
  }

  // A column name cannot be a bound parameter, so it is put into the SQL text and must come from
  // the tests' own literals. The value is bound, so an invalid QVariant can store an empty total.
  void setTotal(const QString& kod, const QString& column, const QVariant& value) {
    db->exec(QStringLiteral("UPDATE Stok SET %1=:v WHERE Mal_Kodu=:k").arg(column),
             {{QStringLiteral("v"), value}, {QStringLiteral("k"), kod}});
  }
  QVariant total(const QString& kod, const QString& column) {
    return db->scalar(QStringLiteral("SELECT %1 FROM Stok WHERE Mal_Kodu=:k").arg(column), {{QStringLiteral("k"), kod}});
  }

  // The log rows in order, as "area|subject|text".
  QStringList logRows() {
    // Ordering by Kayit_no gives the rows in the order they were written, so comparing the joined
    // text checks the order of the corrections as well as their content.
    Dataset d(db.get(), QStringLiteral("SELECT Odeme, Islem_T, Islem FROM Logfile ORDER BY Kayit_no"));
    d.open();
    QStringList out;
    for (d.first(); !d.eof(); d.next())
      out << d.field(QStringLiteral("Odeme")).asString() + QLatin1Char('|') + d.field(QStringLiteral("Islem_T")).asString() +
                 QLatin1Char('|') + d.field(QStringLiteral("Islem")).asString();
    return out;
  }

  // Lines go before their documents and units before their cards. Sistem is not emptied, so a case
  // that depends on the settings has to write them itself.
  void clear() {
    for (const char* t : {"Satis_Alt", "Satis_Islem", "Logfile", "Birim", "Stok"})
      db->exec(QStringLiteral("DELETE FROM %1").arg(QString::fromLatin1(t)));
  }

  // Keeps messages of kind Error alone; one of another kind does not make the comparison with an
  // empty text fail.
  static QStringList errors(const dialogs::Script& script) {
    QStringList out;
    for (const dialogs::Shown& s : script.shown())
      if (s.kind == dialogs::Kind::Error) out << s.text;
    return out;
  }
};

// Each case stores a total, writes its lines, runs one routine and compares the total, the whole
// log and the remainder. Card K1 serves every case, so clear() has to come first or the lines and
// log rows of the case before would count too.
TEST_P(StokDuzelt, EachRepairSetsTheTotalToTheSumOfItsCountedLines) {
  struct Case {
    const char* what;
    Routine routine;
    const char* column;
    QVariant stored;
    bool hizmet;
    std::vector<Line> lines;
    QVariant expected;
    // The complete log expected after the run, not just an extract. An empty list says that the
    // card was left alone, and it also switches off the remainder check below.
    QStringList log;
  };
  const QString alis = QStringLiteral("Stok Sapması|Alış Düzetilmi|K1");
  const QString satis = QStringLiteral("Stok Sapması|Satış Düzetilmi|K1");
  // A carry-over correction writes two rows: one with empty area and subject and the text "Devir
  // K1", then the row in the form the other two routines use.
  const QStringList devir{QStringLiteral("||Devir K1"), QStringLiteral("Stok Sapması|Devir Düzetilmi|K1")};
  // The sums count pieces: 2 boxes and 1 piece give 2 x 12 + 1 = 25; the six sales kinds give 1 +
  // 2 + 3 + 12 + 5 + 6 = 29, the return of 4 left out; the carry-over gives 6 + 12 = 18.
  const Case cases[] = {
      {"two purchase lines of 5 and 3 correct 7 to 8, logged once",
       &TFormAnaForm::Gelen_Mal_Duzelt, "Gelen_Mal", 7.0, false,
       {{"Faturalı Alış", "K1", 5, "Adet", "EVET"}, {"Faturalı Alış", "K1", 3, "Adet", "EVET"}}, 8.0, {alis}},
      {"a line in boxes of 12 counts twelve times its quantity",
       &TFormAnaForm::Gelen_Mal_Duzelt, "Gelen_Mal", 0.0, false,
       {{"Alış", "K1", 2, "Koli", "EVET"}, {"Stok Artır", "K1", 1, "Adet", "EVET"}}, 25.0, {alis}},
      {"a total that is right is neither written nor logged",
       &TFormAnaForm::Gelen_Mal_Duzelt, "Gelen_Mal", 8.0, false,
       {{"Faturalı Alış", "K1", 8, "Adet", "EVET"}}, 8.0, {}},
      {"returns, gifts and lines that move no stock are not counted",
       &TFormAnaForm::Gelen_Mal_Duzelt, "Gelen_Mal", 0.0, false,
       {{"Faturalı Alış", "K1", 4, "Adet", "EVET"},
        {"Faturalı Alış İade", "K1", 1, "Adet", "EVET"},
        {"Alınan Hediye", "K1", 1, "Adet", "EVET"},
        {"Faturalı Alış", "K1", 9, "Adet", "HAYIR"}},
       4.0, {alis}},
      {"an empty total is corrected like any other",
       &TFormAnaForm::Gelen_Mal_Duzelt, "Gelen_Mal", QVariant(), false,
       {{"Faturalı Alış", "K1", 4, "Adet", "EVET"}}, 4.0, {alis}},
      {"a total whose lines were all deleted goes back to 0",
       &TFormAnaForm::Gelen_Mal_Duzelt, "Gelen_Mal", 9.0, false, {}, 0.0, {alis}},
      {"a line whose unit has no conversion leaves the card alone",
       &TFormAnaForm::Gelen_Mal_Duzelt, "Gelen_Mal", 9.0, false,
       {{"Faturalı Alış", "K1", 4, "Paket", "EVET"}}, 9.0, {}},
      {"a service item is never corrected",
       &TFormAnaForm::Gelen_Mal_Duzelt, "Gelen_Mal", 7.0, true,
       {{"Faturalı Alış", "K1", 5, "Adet", "EVET"}}, 7.0, {}},
      {"the outgoing total sums all six sales kinds and no returns",
       &TFormAnaForm::Cikan_Mal_Duzelt, "Cikan_Mal", 0.0, false,
       {{"Stok Azalt", "K1", 1, "Adet", "EVET"},
        {"Express Kasa", "K1", 2, "Adet", "EVET"},
        {"Faturalı Perakende Satış", "K1", 3, "Adet", "EVET"},
        {"Faturalı Toptan Satış", "K1", 1, "Koli", "EVET"},
        {"Perakende Satış", "K1", 5, "Adet", "EVET"},
        {"Toptan Satış", "K1", 6, "Adet", "EVET"},
        {"Toptan Satış İade", "K1", 4, "Adet", "EVET"}},
       29.0, {satis}},
      {"an outgoing total without lines goes back to 0",
       &TFormAnaForm::Cikan_Mal_Duzelt, "Cikan_Mal", 3.0, false, {}, 0.0, {satis}},
      {"after a carry-over run the carried total is corrected and logged twice",
       &TFormAnaForm::Devir_Duzelt, "Devir", 1.0, false,
       {{"Devir", "K1", 6, "Adet", "EVET"}, {"Devir", "K1", 1, "Koli", "EVET"}}, 18.0, devir},
      {"when the newest line is no carry-over nothing changes",
       &TFormAnaForm::Devir_Duzelt, "Devir", 1.0, false,
       {{"Devir", "K1", 6, "Adet", "EVET"}, {"Faturalı Alış", "K1", 1, "Adet", "EVET"}}, 1.0, {}},
      {"without any line there is no carry-over run to follow",
       &TFormAnaForm::Devir_Duzelt, "Devir", 1.0, false, {}, 1.0, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    clear();
    pieceCard(QStringLiteral("K1"), c.hizmet ? QStringLiteral("True") : QStringLiteral("False"));
    const QString column = QString::fromLatin1(c.column);
    setTotal(QStringLiteral("K1"), column, c.stored);
    for (const Line& l : c.lines) document(l);

    dialogs::Script script;
    c.routine();
    EXPECT_EQ(text(errors(script)), "");
    EXPECT_EQ(total(QStringLiteral("K1"), column).toDouble(), c.expected.toDouble());
    EXPECT_EQ(text(logRows()), text(c.log));
    // Only a repaired card is checked: setTotal() writes a single column, so on a card left alone
    // the remainder need not agree with it.
    if (!c.log.isEmpty()) {
      // The remainder follows the repaired total.
      const double kalan = total(QStringLiteral("K1"), QStringLiteral("Kalan_Mal")).toDouble();
      // The card's other two totals add nothing here, so the remainder is the repaired figure
      // itself, negative for outgoing goods: 29 out gives -29, 18 carried over gives 18.
      EXPECT_EQ(kalan, column == QLatin1String("Cikan_Mal") ? -c.expected.toDouble() : c.expected.toDouble());
    }
  }
}

// Cards are corrected one at a time in code order; a card the database
// refuses to write ends the run with the routine's message, keeps its own
// total and log clean, and leaves the corrections made before it in place.
// A card the card window would refuse (no name) is corrected all the same:
// a repair does not run the card's save rules.
TEST_P(StokDuzelt, TheFirstFailureEndsTheRunAndEarlierCorrectionsStay) {
  // The cards are created out of order on purpose. A run in order of creation would meet K3 first
  // and leave K1 uncorrected, which the checks below would show.
  for (const char* k : {"K3", "K1", "K2", "K4"}) pieceCard(QString::fromLatin1(k));
  db->exec(QStringLiteral("UPDATE Stok SET Mal_Adi='' WHERE Mal_Kodu IN ('K1', 'K3')"));
  for (const char* k : {"K1", "K2", "K3", "K4"}) document({"Toptan Satış", k, 2, "Adet", "EVET"});
  setTotal(QStringLiteral("K2"), QStringLiteral("Cikan_Mal"), 2.0);  // right already
  for (const char* k : {"K1", "K3", "K4"}) setTotal(QString::fromLatin1(k), QStringLiteral("Cikan_Mal"), 5.0);

  // K3's row cannot be written.
  if (GetParam() == Engine::SQLite) {
    // The trigger has to come after setTotal(), which updates K3's row as well. It refuses updates
    // of that one card and lets the others pass; PostgreSQL needs a separate function for the same
    // effect.
    db->exec(QStringLiteral("CREATE TRIGGER Stok_Kilitli BEFORE UPDATE ON Stok WHEN old.Mal_Kodu = 'K3' "
                            "BEGIN SELECT RAISE(ABORT, 'kilitli kart'); END"));
  } else {
    db->exec(QStringLiteral("CREATE FUNCTION stok_kilitli() RETURNS trigger AS $$ BEGIN "
                            "IF old.Mal_Kodu = 'K3' THEN RAISE EXCEPTION 'kilitli kart'; END IF; RETURN new; "
                            "END $$ LANGUAGE plpgsql"));
    db->exec(QStringLiteral("CREATE TRIGGER Stok_Kilitli BEFORE UPDATE ON Stok FOR EACH ROW "
                            "EXECUTE FUNCTION stok_kilitli()"));
  }
  dialogs::Script script;
  TFormAnaForm::Cikan_Mal_Duzelt();
  const QStringList shown = errors(script);
  ASSERT_EQ(shown.size(), 1);
  EXPECT_TRUE(shown.first().startsWith(QStringLiteral("Satış İşlem\n"))) << shown.first().toStdString();
  EXPECT_TRUE(shown.first().contains(QStringLiteral("K3"))) << shown.first().toStdString();
  EXPECT_EQ(total(QStringLiteral("K1"), QStringLiteral("Cikan_Mal")).toDouble(), 2.0);
  EXPECT_EQ(total(QStringLiteral("K3"), QStringLiteral("Cikan_Mal")).toDouble(), 5.0);
  EXPECT_EQ(total(QStringLiteral("K4"), QStringLiteral("Cikan_Mal")).toDouble(), 5.0);
  // K2 has no row because its total was right, K3 because its write failed, and K4 because the run
  // ended before reaching it.
  EXPECT_EQ(text(logRows()), "Stok Sapması|Satış Düzetilmi|K1");

  // Once the card can be written the next run finishes the work.
  db->exec(QStringLiteral("DROP TRIGGER Stok_Kilitli") +
           (GetParam() == Engine::SQLite ? QString() : QStringLiteral(" ON Stok")));
  dialogs::Script again;
  TFormAnaForm::Cikan_Mal_Duzelt();
  EXPECT_EQ(text(errors(again)), "");
  for (const char* k : {"K1", "K2", "K3", "K4"})
    EXPECT_EQ(total(QString::fromLatin1(k), QStringLiteral("Cikan_Mal")).toDouble(), 2.0) << k;
  // The log still holds K1's row from the first run. The second run adds K3 and K4 only, so a card
  // already corrected is not logged again.
  EXPECT_EQ(text(logRows()),
            "Stok Sapması|Satış Düzetilmi|K1 / Stok Sapması|Satış Düzetilmi|K3 / Stok Sapması|Satış Düzetilmi|K4");
}

// The three totals start at 0 while the lines give 4 in, 3 out and 2 carried over, so a check that
// runs must leave a log row. The log then tells which checks ran and in which order.
TEST_P(StokDuzelt, StartUpRunsEachCheckByItsSwitchAndTheStartCounter) {
  struct Case {
    const char* what;
    int stokSay;  // already counted for this start
    // The interval in starts for checks whose switch is on. Both an empty value and 0 lead to 15
    // in the cases below.
    QVariant nok;
    QVariant devir, satis, alis;  // the switches "... Sayışı Atla"
    QStringList ran;              // log subjects, in order
  };
  const QString d = QStringLiteral("Devir Düzetilmi"), s = QStringLiteral("Satış Düzetilmi"),
                a = QStringLiteral("Alış Düzetilmi");
  const QVariant none, t = QStringLiteral("True"), f = QStringLiteral("False");
  // With a switch on, a check runs when the counter divides evenly by the interval: 15 by 15 and 8
  // by 4 do, 16 by 15 leaves 1 and 6 by 4 leaves 2. With the switch off or empty the counter does
  // not matter, hence the runs at 7.
  const Case cases[] = {
      {"switches never saved: every check at every start", 7, none, none, none, none, {d, s, a}},
      {"switches off: every check at every start", 7, 0, f, f, f, {d, s, a}},
      {"switches on, no interval: every 15th start", 15, none, t, t, t, {d, s, a}},
      {"switches on, no interval: not the 16th start", 16, 0, t, t, t, {}},
      {"switches on, interval 4: the 8th start", 8, 4, t, t, t, {d, s, a}},
      {"switches on, interval 4: not the 6th start", 6, 4, t, t, t, {}},
      {"one switch on: only the others run", 7, 0, f, t, f, {d, a}},
      {"interval 1: every start", 7, 1, t, t, t, {d, s, a}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    clear();
    pieceCard(QStringLiteral("K1"));
    document({"Faturalı Alış", "K1", 4, "Adet", "EVET"});
    document({"Toptan Satış", "K1", 3, "Adet", "EVET"});
    // This line must be written last: the carry-over repair acts only while the newest line is a
    // carry-over, as the cases of the first test show.
    document({"Devir", "K1", 2, "Adet", "EVET"});
    for (const char* col : {"Gelen_Mal", "Cikan_Mal", "Devir"}) setTotal(QStringLiteral("K1"), QString::fromLatin1(col), 0.0);
    db->exec(QStringLiteral("UPDATE Sistem SET Stok_Say=:s, Stok_Say_Nok=:n, Devir_Say=:d, Satis_Say=:sa, Alis_Say=:a"),
             {{QStringLiteral("s"), c.stokSay},
              {QStringLiteral("n"), c.nok},
              {QStringLiteral("d"), c.devir},
              {QStringLiteral("sa"), c.satis},
              {QStringLiteral("a"), c.alis}});
    reopenSistem();

    dialogs::Script script;
    TFormAnaForm::checkStockTotals();
    EXPECT_EQ(text(errors(script)), "");
    QStringList ran;
    // The extra row of a carry-over correction begins with "||" and is passed over, otherwise that
    // check would appear twice. Section 1 is the subject, the part between the two bars.
    for (const QString& row : logRows())
      if (row.startsWith(QStringLiteral("Stok Sapması|"))) ran << row.section(QLatin1Char('|'), 1, 1);
    EXPECT_EQ(text(ran), text(c.ran));
  }
}

BALMO_ON_BOTH_ENGINES(StokDuzelt);

}  // namespace
