// The serial register Barkod kept in step with the serials of invoice
// lines, through the open invoice on both engines: a serial command on a
// line of each kind group moves its pieces, and taking serials off the line
// (one serial removed, the line deleted, the line given another item) gives
// every piece the state it had before the line; a piece with an earlier
// return, one bought again, a purchase deleted; a new price reaches the
// serials; a line moving no stock keeps its serials priced; and a failing
// register statement takes the line's change back. The company's
// invariants hold after every step.
#include <gtest/gtest.h>

#include <QDate>
#include <QHash>
#include <QSqlQuery>
#include <memory>
#include <vector>

#include "data/Balmo_Language.h"
#include "data/Fields.h"
#include "data/Seri_Kayit.h"
#include "data/Ticari_Belge.h"
#include "documents/OpenDocumentFixture.h"
#include "fixtures/CompanyFixture.h"
#include "fixtures/Invariants.h"
#include "invoices/Fatura_Belgesi.h"
#include "platform/Dialogs.h"

namespace {

class FaturaSeri : public OpenDocumentTest {
 protected:
  void SetUp() override {
    CompanyTest::SetUp();
    if (HasFatalFailure()) return;
    documentCompany({{"TL", 1.0}, {"USD", 28.0}}, {"Cari", "GCari", "Taksitler", "Kapali_Fatura", "Fis_Turu", "Birim",
                                                   "Depo_Stoklari", "Barkod_Stok", "Fis_Ana", "Fis_Alt"});
    insert("Fis_Turu", {{L("Fis_Adi"), L("STOKLU")}, {L("Fis_Turu"), L("Fatura")}, {L("Stok_Entegre"), L("True")}});
    // The profile of an invoice made from delivery notes that moved the stock.
    insert("Fis_Turu",
           {{L("Fis_Adi"), L("FATURALANDI1")}, {L("Fis_Turu"), L("Fatura")}, {L("Stok_Entegre"), L("False")}});
    db->exec(L("INSERT INTO Musteri (Musteri_No, Ad) VALUES ('M1', 'Ali')"));
    start();
  }
  void TearDown() override {
    fatura.reset();
    OpenDocumentTest::TearDown();
  }

  // The items of one run of a case: its item and the one a line is changed
  // to, cards of their own so that runs do not meet.
  void items(int run) {
    prefix_ = QStringLiteral("R%1").arg(run);
    for (const QString& kod : QStringList{item(), item() + L("X")}) {
      insert("Stok", {{L("Mal_Kodu"), kod}, {L("Mal_Adi"), kod}, {L("Birim"), L("ADET")}});
      insert("Birim", {{L("Mal_Kodu"), kod}, {L("Birim"), L("ADET")}, {L("Miktar"), 1.0}});
    }
    names_.clear();
  }
  QString item() const { return prefix_ + L("K"); }
  // The serials carry a quote: they are bound, never written into a statement.
  QString serial(const QString& s) const { return prefix_ + L("'") + s; }

  // A new invoice of the kind on the given day of March 2026 with the
  // profile, opened as the invoice window opens it, with one line of the
  // run's item at the price typed and saved through it, moving stock or not
  // (stok; a line moving none is one whose stock a delivery note moved,
  // Kalan_Miktar -1, so that no save makes it a stock line). The line is
  // named "#n" in the order made.
  qint64 invoiceLine(const QString& kind, int day, double price, const char* profil = "STOKLU",
                     const char* stok = "EVET") {
    fatura.reset();
    const qint64 h = insert("Satis_Islem", {{L("Islem_Turu"), kind},
                                            {L("Musteri_No"), L("M1")},
                                            {L("Cari_Kod"), L("C1")},
                                            {L("Tarih"), QDate(2026, 3, day)},
                                            {L("Faturalandi"), L(profil)},
                                            {L("Kalan_Banka"), L("False")}});
    for (const auto& [k, kur] : {std::pair{"TL", 1.0}, std::pair{"USD", 28.0}})
      insert("Islem_Kur", {{L("Islem_No"), h}, {L("Kisaltma"), L(k)}, {L("Kur"), kur}});
    fatura = std::make_unique<Fatura_Belgesi>(open(h));
    lines().append();
    const SqlParams notTaken{{L("Kalan_Miktar"), L(stok) == L("HAYIR") ? -1.0 : 1.0}};
    for (const auto& [k, v] : typedLine({{L("Islem_Turu"), kind}, {L("Mal_Kodu"), item()}}, price, 0, stok, notTaken))
      lines().field(k).setValue(v);
    lines().post();
    const qint64 line = lines().value(L("Kayit_No")).toLongLong();
    names_.insert(line, QStringLiteral("#%1").arg(names_.size() + 1));
    return line;
  }

  // The serial command on the line: the rows before it remembered, the
  // serials added as rows of the line, the register moved for them.
  void addSerials(qint64 line, const QString& kind, const QStringList& serials) {
    const SerialSnapshot before = Seri_No_Onc(*db, line);
    const double fiyat = numberOf(lines(), L("Fiyat"));
    for (const QString& s : serials)
      insert("Seri_No", {{L("Islem_No"), line},
                         {L("Seri_no"), serial(s)},
                         {L("Mal_Kodu"), item()},
                         {L("Islem_Turu"), kind},
                         {L("Cari_Kod"), L("C1")},
                         {L("Islem_Fiyat"), fiyat},
                         {L("Islem_Kur"), L("TL")},
                         {L("TL_Tutar"), fiyat}});
    const QStringList refused = Seri_Kayit_Guncelle(*db, line, kind, before);
    EXPECT_TRUE(refused.isEmpty()) << refused.join(L("\n")).toStdString();
  }

  // A serial's register row: its state, then the purchase side (price,
  // currency, local amount, line) and the sale side; lines as "#n", an
  // empty column as "-"; "none" for a serial the register does not hold.
  QString reg(const QString& s) {
    QSqlQuery& q = db->run(L("SELECT Durum, Alis_Fiyat, Alis_Kur, Alis_TL, Alis_Numara, Satis_Fiyat, Satis_Kur, "
                             "Satis_TL, Satis_Numara FROM Barkod WHERE Barkod = :b"),
                           {{L("b"), serial(s)}});
    QString out = L("none");
    if (q.next()) {
      auto text = [&](int i) {
        const QVariant v = q.value(i);
        if (v.isNull() || v.toString().isEmpty()) return L("-");
        if (i == 4 || i == 8) return names_.value(v.toLongLong(), v.toString());
        if (i == 1 || i == 3 || i == 5 || i == 7) return QString::number(v.toDouble());
        return v.toString();
      };
      auto side = [&](int from) { return QStringList{text(from), text(from + 1), text(from + 2), text(from + 3)}; };
      out = text(0) + L(" A:") + side(1).join(L(" ")) + L(" S:") + side(5).join(L(" "));
    }
    db->release(q);
    return out;
  }

  QStringList lineSerials(qint64 line) {
    QStringList out;
    QSqlQuery& q = db->run(L("SELECT Seri_no FROM Seri_No WHERE Islem_No = :l ORDER BY Kayit_no"), {{L("l"), line}});
    while (q.next()) out << q.value(0).toString().mid(prefix_.size() + 1);
    db->release(q);
    return out;
  }

  QVector<double> serialPrices(qint64 line) {
    QVector<double> out;
    QSqlQuery& q =
        db->run(L("SELECT Islem_Fiyat FROM Seri_No WHERE Islem_No = :l ORDER BY Kayit_no"), {{L("l"), line}});
    while (q.next()) out << q.value(0).toDouble();
    db->release(q);
    return out;
  }

  void expectSound(const std::string& where) {
    const QStringList faults = fixtures::companyInvariants(*db);
    EXPECT_TRUE(faults.isEmpty()) << where << ": " << faults.join(L("\n")).toStdString();
  }

  std::unique_ptr<Fatura_Belgesi> fatura;
  QString prefix_;
  QHash<qint64, QString> names_;
};
BALMO_ON_BOTH_ENGINES(FaturaSeri);

enum class Step { DeleteSerial, DeleteLine, ChangeItem, ChangePrice };

const char* stepName(Step s) {
  switch (s) {
    case Step::DeleteSerial: return "serial B removed";
    case Step::DeleteLine: return "line deleted";
    case Step::ChangeItem: return "item changed";
    case Step::ChangePrice: return "price changed to 25";
  }
  return "";
}

// The register after a serial command on a line of each invoice kind
// group, and after each way of taking the serials off the line again. The
// purchases are at 10, the line under test at 20, earlier sales at 15 and
// earlier returns at 18, all TL.
TEST_P(FaturaSeri, TheRegisterFollowsTheSerialsOfEachKindGroup) {
  struct Doc {
    const QString& kind;
    double price;
    QStringList serials;
  };
  using States = std::vector<std::pair<const char*, const char*>>;
  struct Case {
    const char* what;
    std::vector<const QString*> kinds;  // the kinds of the line under test
    std::vector<Doc> before;            // earlier invoices, one line each
    QStringList serials;                // added to the line under test
    States added;                       // the register after the command
    Step step;
    States after;  // the register after the step
  };
  const std::vector<const QString*> sale{&Islem_Faturali_Toptan_Satis, &Islem_Faturali_Perakende_Satis,
                                         &Islem_Express_Kasa};
  const std::vector<const QString*> saleReturn{&Islem_Faturali_Toptan_Satis_Iade, &Islem_Faturali_Perakende_Satis_Iade,
                                               &Islem_Express_Iade};
  const std::vector<const QString*> purchaseReturn{&Islem_Faturali_Alis_Iade};
  const std::vector<const QString*> purchase{&Islem_Faturali_Alis};
  const std::vector<const QString*> service{&Islem_Verilen_Hizmet_Faturasi, &Islem_Alinan_Hizmet_Faturasi};
  const QStringList AB{L("A"), L("B")}, A{L("A")};
  const Doc bought{Islem_Faturali_Alis, 10, AB};
  const Doc boughtA{Islem_Faturali_Alis, 10, A};
  const Doc sold{Islem_Faturali_Toptan_Satis, 15, AB};
  const Doc soldA{Islem_Faturali_Toptan_Satis, 15, A};
  const Doc returnedA{Islem_Faturali_Perakende_Satis_Iade, 18, A};

  const char* const inStock = "True A:10 TL 10 #1 S:- - - 0";
  const char* const boughtHere = "True A:20 TL 20 #1 S:- - - 0";
  const Case cases[] = {
      // A sale takes the pieces out at its price; a piece taken off it is
      // in stock again, the sale still named.
      {"sale",
       sale,
       {bought},
       AB,
       {{"A", "False A:10 TL 10 #1 S:20 TL 20 #2"}, {"B", "False A:10 TL 10 #1 S:20 TL 20 #2"}},
       Step::DeleteSerial,
       {{"A", "False A:10 TL 10 #1 S:20 TL 20 #2"}, {"B", "True A:10 TL 10 #1 S:20 TL 20 #2"}}},
      {"sale",
       sale,
       {bought},
       AB,
       {},
       Step::DeleteLine,
       {{"A", "True A:10 TL 10 #1 S:20 TL 20 #2"}, {"B", "True A:10 TL 10 #1 S:20 TL 20 #2"}}},
      {"sale",
       sale,
       {bought},
       AB,
       {},
       Step::ChangeItem,
       {{"A", "True A:10 TL 10 #1 S:20 TL 20 #2"}, {"B", "True A:10 TL 10 #1 S:20 TL 20 #2"}}},
      {"sale of a piece returned before: the return is its sale again",
       sale,
       {boughtA, soldA, returnedA},
       A,
       {{"A", "False A:10 TL 10 #1 S:20 TL 20 #4"}},
       Step::DeleteLine,
       {{"A", "True A:10 TL 10 #1 S:18 TL 18 #3"}}},

      // A sale return brings the pieces back without pricing them; a piece
      // taken off it is sold again by the sale before.
      {"sale return",
       saleReturn,
       {bought, sold},
       AB,
       {{"A", "True A:10 TL 10 #1 S:15 TL 15 #3"}, {"B", "True A:10 TL 10 #1 S:15 TL 15 #3"}},
       Step::DeleteSerial,
       {{"A", "True A:10 TL 10 #1 S:15 TL 15 #3"}, {"B", "False A:10 TL 10 #1 S:15 TL 15 #2"}}},
      {"sale return",
       saleReturn,
       {bought, sold},
       AB,
       {},
       Step::DeleteLine,
       {{"A", "False A:10 TL 10 #1 S:15 TL 15 #2"}, {"B", "False A:10 TL 10 #1 S:15 TL 15 #2"}}},
      {"sale return",
       saleReturn,
       {bought, sold},
       AB,
       {},
       Step::ChangeItem,
       {{"A", "False A:10 TL 10 #1 S:15 TL 15 #2"}, {"B", "False A:10 TL 10 #1 S:15 TL 15 #2"}}},
      {"sale return of a piece returned before: sold by the latest sale",
       saleReturn,
       {boughtA, soldA, returnedA, {Islem_Faturali_Perakende_Satis, 25, A}},
       A,
       {{"A", "True A:10 TL 10 #1 S:25 TL 25 #5"}},
       Step::DeleteLine,
       {{"A", "False A:10 TL 10 #1 S:25 TL 25 #4"}}},

      // A purchase return takes the pieces out without pricing them; a
      // piece taken off it is back in stock as it was before the return.
      {"purchase return",
       purchaseReturn,
       {bought},
       AB,
       {{"A", "False A:10 TL 10 #1 S:- - - #2"}, {"B", "False A:10 TL 10 #1 S:- - - #2"}},
       Step::DeleteSerial,
       {{"A", "False A:10 TL 10 #1 S:- - - #2"}, {"B", inStock}}},
      {"purchase return", purchaseReturn, {bought}, AB, {}, Step::DeleteLine, {{"A", inStock}, {"B", inStock}}},
      {"purchase return", purchaseReturn, {bought}, AB, {}, Step::ChangeItem, {{"A", inStock}, {"B", inStock}}},
      {"purchase return of a piece a customer returned before: that return is its sale line again",
       purchaseReturn,
       {boughtA, soldA, returnedA},
       A,
       {{"A", "False A:10 TL 10 #1 S:15 TL 15 #4"}},
       Step::DeleteLine,
       {{"A", "True A:10 TL 10 #1 S:15 TL 15 #3"}}},

      // A purchase registers the pieces at its price; a piece no other
      // purchase explains leaves the register with it.
      {"the only purchase",
       purchase,
       {},
       AB,
       {{"A", boughtHere}, {"B", boughtHere}},
       Step::DeleteSerial,
       {{"A", boughtHere}, {"B", "none"}}},
      {"the only purchase", purchase, {}, AB, {}, Step::DeleteLine, {{"A", "none"}, {"B", "none"}}},
      {"the only purchase", purchase, {}, AB, {}, Step::ChangeItem, {{"A", "none"}, {"B", "none"}}},
      {"a piece bought again after it was returned to the supplier: the first purchase again, out",
       purchase,
       {boughtA, {Islem_Faturali_Alis_Iade, 10, A}},
       A,
       {{"A", "True A:20 TL 20 #3 S:- - - #2"}},
       Step::DeleteLine,
       {{"A", "False A:10 TL 10 #1 S:- - - #2"}}},

      // A new price reaches the serial rows of every kind, and the register
      // on the side a sale or a purchase priced.
      {"sale",
       sale,
       {bought},
       AB,
       {},
       Step::ChangePrice,
       {{"A", "False A:10 TL 10 #1 S:25 TL 25 #2"}, {"B", "False A:10 TL 10 #1 S:25 TL 25 #2"}}},
      {"sale return",
       saleReturn,
       {bought, sold},
       AB,
       {},
       Step::ChangePrice,
       {{"A", "True A:10 TL 10 #1 S:15 TL 15 #3"}}},
      {"purchase return",
       purchaseReturn,
       {bought},
       AB,
       {},
       Step::ChangePrice,
       {{"A", "False A:10 TL 10 #1 S:- - - #2"}}},
      {"purchase",
       purchase,
       {},
       AB,
       {},
       Step::ChangePrice,
       {{"A", "True A:25 TL 25 #1 S:- - - 0"}, {"B", "True A:25 TL 25 #1 S:- - - 0"}}},

      // A service invoice leaves the register alone.
      {"service",
       service,
       {bought},
       AB,
       {{"A", inStock}, {"B", inStock}},
       Step::DeleteSerial,
       {{"A", inStock}, {"B", inStock}}},
      {"service", service, {bought}, AB, {}, Step::ChangePrice, {{"A", inStock}, {"B", inStock}}},
  };

  int run = 0;
  for (const Case& c : cases)
    for (const QString* kind : c.kinds) {
      const std::string trace = std::string(c.what) + " (" + kind->toStdString() + "), " + stepName(c.step);
      SCOPED_TRACE(trace);
      items(++run);
      int day = 1;
      for (const Doc& d : c.before) {
        const qint64 l = invoiceLine(d.kind, day++, d.price);
        addSerials(l, d.kind, d.serials);
      }
      const qint64 line = invoiceLine(*kind, day, 20);
      addSerials(line, *kind, c.serials);
      for (const auto& [s, state] : c.added) EXPECT_EQ(reg(L(s)), L(state)) << s << " added";
      expectSound(trace + " added");

      switch (c.step) {
        case Step::DeleteSerial:
          // As the serial row's delete does it: the register first, then the row.
          rollBackSerials(*db, line, *kind, serial(L("B")));
          EXPECT_EQ(lineSerials(line), QStringList{L("A")});
          break;
        case Step::DeleteLine: {
          dialogs::Script script;
          script.answer(dialogs::Answer::Yes);
          ASSERT_TRUE(lines().locate(L("Kayit_No"), line));
          lines().deleteRecord();
          EXPECT_EQ(db->scalar(L("SELECT COUNT(*) FROM Satis_Alt WHERE Kayit_No = :k"), {{L("k"), line}}).toInt(), 0);
          break;
        }
        case Step::ChangeItem:
          ASSERT_TRUE(lines().locate(L("Kayit_No"), line));
          lines().edit();
          lines().field(L("Mal_Kodu")).setValue(QString(item() + L("X")));
          lines().post();
          EXPECT_EQ(textOf(lines(), L("Mal_Kodu")), item() + L("X"));
          break;
        case Step::ChangePrice:
          ASSERT_TRUE(lines().locate(L("Kayit_No"), line));
          lines().edit();
          lines().field(L("Fiyat")).setValue(25.0);
          lines().post();
          EXPECT_EQ(serialPrices(line), QVector<double>(c.serials.size(), 25.0));
          break;
      }
      if (c.step == Step::DeleteLine || c.step == Step::ChangeItem) EXPECT_TRUE(lineSerials(line).isEmpty());
      for (const auto& [s, state] : c.after) EXPECT_EQ(reg(L(s)), L(state)) << s;
      expectSound(trace);
    }
}

// A register statement that fails (here the register refuses to let a piece
// go) stops the line's delete or item change, and nothing of it is kept: the
// line, its serial rows and the register stay as they were.
TEST_P(FaturaSeri, AFailingRegisterStatementTakesTheLineChangeBack) {
  if (GetParam() == Engine::SQLite) {
    db->exec(L("CREATE TRIGGER Barkod_Silinmez BEFORE DELETE ON Barkod BEGIN SELECT RAISE(ABORT, 'silinemez'); END"));
  } else {
    db->exec(
        L("CREATE FUNCTION Barkod_Silinmez() RETURNS trigger LANGUAGE plpgsql AS "
          "$$ BEGIN RAISE EXCEPTION 'silinemez'; END $$"));
    db->exec(
        L("CREATE TRIGGER Barkod_Silinmez BEFORE DELETE ON Barkod FOR EACH ROW EXECUTE FUNCTION "
          "Barkod_Silinmez()"));
  }
  int run = 0;
  for (const Step step : {Step::DeleteLine, Step::ChangeItem}) {
    SCOPED_TRACE(stepName(step));
    items(++run);
    const qint64 line = invoiceLine(Islem_Faturali_Alis, 1, 10);
    addSerials(line, Islem_Faturali_Alis, {L("A")});
    const QString before = reg(L("A"));
    ASSERT_EQ(before, L("True A:10 TL 10 #1 S:- - - 0"));

    dialogs::Script script;
    script.answer(dialogs::Answer::Yes);
    ASSERT_TRUE(lines().locate(L("Kayit_No"), line));
    if (step == Step::DeleteLine) {
      EXPECT_ANY_THROW(lines().deleteRecord());
    } else {
      lines().edit();
      lines().field(L("Mal_Kodu")).setValue(QString(item() + L("X")));
      EXPECT_ANY_THROW(lines().post());
      lines().cancel();
    }
    EXPECT_EQ(db->scalar(L("SELECT Mal_Kodu FROM Satis_Alt WHERE Kayit_No = :k"), {{L("k"), line}}).toString(), item());
    EXPECT_EQ(lineSerials(line), QStringList{L("A")});
    EXPECT_EQ(reg(L("A")), before);
    expectSound(stepName(step));
  }
}

// A line that moves no stock (Stok "HAYIR") keeps its serials' register in
// step with its price, and gives its serials up with another item only on
// an invoice made from delivery notes ("FATURALANDI1"); its delete takes
// its serial rows and leaves the register as it is.
TEST_P(FaturaSeri, ALineMovingNoStockKeepsItsSerials) {
  const char* const sold = "False A:10 TL 10 #1 S:20 TL 20 #2";
  const struct {
    const char* profil;
    Step step;
    const char* after;
    bool rowsStay;
  } cases[] = {
      {"STOKLU", Step::ChangePrice, "False A:10 TL 10 #1 S:25 TL 25 #2", true},
      {"FATURALANDI1", Step::ChangePrice, "False A:10 TL 10 #1 S:25 TL 25 #2", true},
      {"STOKLU", Step::ChangeItem, sold, true},
      {"FATURALANDI1", Step::ChangeItem, "True A:10 TL 10 #1 S:20 TL 20 #2", false},
      {"STOKLU", Step::DeleteLine, sold, false},
  };
  int run = 0;
  for (const auto& c : cases) {
    const std::string trace = std::string(c.profil) + ", " + stepName(c.step);
    SCOPED_TRACE(trace);
    items(++run);
    addSerials(invoiceLine(Islem_Faturali_Alis, 1, 10), Islem_Faturali_Alis, {L("A")});
    const qint64 line = invoiceLine(Islem_Faturali_Toptan_Satis, 2, 20, c.profil, "HAYIR");
    addSerials(line, Islem_Faturali_Toptan_Satis, {L("A")});
    ASSERT_EQ(reg(L("A")), L(sold));

    dialogs::Script script;
    script.answer(dialogs::Answer::Yes);
    ASSERT_TRUE(lines().locate(L("Kayit_No"), line));
    ASSERT_EQ(textOf(lines(), L("Stok")), L("HAYIR"));
    if (c.step == Step::DeleteLine) {
      lines().deleteRecord();
    } else {
      lines().edit();
      if (c.step == Step::ChangePrice)
        lines().field(L("Fiyat")).setValue(25.0);
      else
        lines().field(L("Mal_Kodu")).setValue(QString(item() + L("X")));
      lines().post();
    }
    EXPECT_EQ(reg(L("A")), L(c.after));
    EXPECT_EQ(lineSerials(line), c.rowsStay ? QStringList{L("A")} : QStringList{});
    if (c.step == Step::ChangePrice) EXPECT_EQ(serialPrices(line), QVector<double>{25.0});
    expectSound(trace);
  }
}

}  // namespace
