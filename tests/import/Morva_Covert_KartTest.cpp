// The card jobs of the migration tool on a whole company of each engine:
// sources held in memory (and one Access file), the cards written through
// the shared datasets with their rules, once each, a refused card stopping
// the job with its source row named and nothing of it written.
#include <gtest/gtest.h>
#include <shapefil.h>

#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>

#include "data/DataModule1.h"
#include "data/DataModule2.h"
#include "data/Fields.h"
#include "fixtures/CompanyFixture.h"
#include "fixtures/Invariants.h"
#include "fixtures/JetFile.h"
#include "import/ImportSource.h"
#include "import/MemorySource.h"
#include "import/Morva_Isleri.h"
#include "platform/Dialogs.h"

namespace {

// Runs the card jobs of the migration namespace against a whole company database and reads the
// outcome back with plain SQL, so the checks do not pass through the datasets that wrote the rows.
// SetUp fixes the company's settings before the modules exist. A typical test builds a source,
// runs a job, checks the returned number of rows written, looks at the cards and side tables, runs
// the job again expecting 0, and calls expectSound() after the main steps. The repeats rely on
// keys kept in Migration_Keys, so the order of the jobs within a test matters.
class MorvaCovertKart : public CompanyTest {
 protected:
  // Set in the constructor because gtest builds the object before it calls SetUp, so the base
  // class finds the flag already in place.
  MorvaCovertKart() { wholeCompany = true; }

  void SetUp() override {
    CompanyTest::SetUp();
    // A fatal assertion in the base SetUp leaves only that function. Without this check the lines
    // below would go on with a database that may not have been opened.
    if (HasFatalFailure()) return;
    // Fixes the settings the expectations lean on, before createModules() runs. Birim='ADET' is
    // the unit a card without one of its own is later expected to carry.
    db->exec(L("UPDATE Sistem SET Islem_Kur='TL', Birim='ADET', Barkod_Tek='False', Stok_Kodu_Ata='False'"));
    // Cards brought over by name only take their number from the counter.
    db->exec(L("UPDATE Baslangic SET Stok_Sira='False', Mus_Sira='True', Musteri=100"));
    db->forgetCatalogue();
    createModules();
  }

  // A NULL value comes back as an empty string, and Qt holds a null QString equal to an empty one.
  // A comparison with QString() therefore passes for both, which is why some tests add a COUNT to
  // prove that the row is there.
  QString text(const QString& sql, const SqlParams& params = {}) { return db->scalar(sql, params).toString(); }
  int count(const QString& sql, const SqlParams& params = {}) { return db->scalar(sql, params).toInt(); }
  // A column name cannot be a bound parameter, so it is put into the statement as text, while the
  // code is bound. Pass fixed names from the test itself, not data.
  QString stock(const QString& code, const char* column) {
    return text(L("SELECT %1 FROM Stok WHERE Mal_Kodu=:k").arg(QLatin1String(column)), {{L("k"), code}});
  }
  QString specialCode(const QString& code) {
    return text(L("SELECT Ozel_Kod3 FROM Stok_Ozel_Kod WHERE Mal_Kodu=:k"), {{L("k"), code}});
  }
  // The column text goes into the SELECT as it stands, so an expression works as well as a name:
  // the address test at the end passes Coalesce(Adres2, '').
  QString customer(const QString& no, const char* column) {
    return text(L("SELECT %1 FROM Musteri WHERE Musteri_No=:k").arg(QLatin1String(column)), {{L("k"), no}});
  }
  // Collects the broken invariants into one message, one per line. The expectation is not fatal,
  // so a test goes on and reports its later differences too.
  void expectSound() {
    const QStringList faults = fixtures::companyInvariants(*db);
    EXPECT_TRUE(faults.isEmpty()) << faults.join(QLatin1Char('\n')).toStdString();
  }

  // Handed to every job call of a test, repeats included. gtest makes a new fixture object for
  // each test, so nothing in it passes from one test to another.
  MigrationRun run;
};

// The production system's tables: items of several kinds, the semi-finished
// and finished items, and their trees (one component without a card).
MemorySource productionSource() {
  // Returned by value, so a test can add tables of its own to its copy. Texts are mostly raw bytes
  // in lower case, which makes cleaning and upper-casing visible in the results: group "vd" and
  // code "001" must end as the card VD001.
  MemorySource s(L("uretim"));
  // Turu is the kind that picks the special code: 1 gives MAMÜL, 2 gives EMTEA and 8 gives none.
  // The blank after "vida" must be trimmed away. The two "bosch" rows have different models, so
  // brand and model rows can be counted apart.
  s.table(L("Eleman"),
          {L("GrupKodu"), L("ElemanKodu"), L("ElemanAdi"), L("AsgariMiktar"), L("Durum"), L("OrjinalKodu"),
           L("Markasi"), L("Modeli"), L("DepoYeri"), L("Turu")},
          {{QByteArray("vd"), QByteArray("001"), QByteArray("vida ", 5), 5.0, L("Aktif Değil"), L("OR-1"),
            QByteArray("bosch"), QByteArray("m1"), QByteArray("raf 1"), 1.0},
           {QByteArray("vd"), QByteArray("002"), QByteArray("somun"), 0.0, L("Kullanımda"), QVariant(),
            QByteArray("bosch"), QByteArray("m2"), QVariant(), 2.0},
           {QByteArray("pl"), QByteArray("003"), QByteArray("pul"), 0.0, QVariant(), QVariant(), QVariant(), QVariant(),
            QVariant(), 8.0}});
  s.table(L("YARIMAMUL"), {L("YariMamulKodu"), L("YariMamulAdi"), L("Durum")},
          {{QByteArray("ym1"), QByteArray("govde"), L("A")}});
  s.table(L("MAMUL"), {L("MamulKodu"), L("MamulAdi"), L("Durum")}, {{QByteArray("M1"), QByteArray("motor"), L("")}});
  // The second component, xx 999, has no row in Eleman and so no card. Its place " r2" carries a
  // leading blank to show that this text is cleaned too.
  s.table(L("YMAMULICE"), {L("YariMamulKodu"), L("GrupKodu"), L("ElemanKodu"), L("Adedi"), L("DevreYeri")},
          {{QByteArray("ym1"), QByteArray("vd"), QByteArray("001"), 4.0, L("R1")},
           {QByteArray("ym1"), QByteArray("xx"), QByteArray("999"), 2.0, QByteArray(" r2")}});
  // The parts are written here in capitals, while YARIMAMUL has "ym1", so the tree row finds its
  // component only if both codes are brought to the same form.
  s.table(L("MAMULICE"), {L("MamulKodu"), L("YariMamulKodu"), L("Adedi")}, {{L("M1"), L("YM1"), 1.0}});
  return s;
}

TEST_P(MorvaCovertKart, ProductionItemsBringCardsCodesGroupsAndTrees) {
  dialogs::Script script;
  const MemorySource source = productionSource();
  // 3 items, one semi-finished, one finished, two and one tree rows.
  EXPECT_EQ(migration::productionItems(source, run), 8);
  expectSound();

  // Trimmed and put in capitals by Turkish rules: the i of "vida" becomes the dotted İ, not I.
  EXPECT_EQ(stock(L("VD001"), "Mal_Adi"), L("VİDA"));
  EXPECT_EQ(stock(L("VD001"), "Kullanilmiyan"), L("True"));  // "A..."
  // "Kullanımda" does not begin with A, so the card stays in use, while "Aktif Değil" on VD001
  // marks it as unused.
  EXPECT_EQ(stock(L("VD002"), "Kullanilmiyan"), L("False"));
  EXPECT_EQ(stock(L("VD001"), "Mal_Grubu"), L("VD"));
  EXPECT_EQ(stock(L("VD001"), "Marka"), L("BOSCH"));
  EXPECT_EQ(stock(L("VD001"), "Model"), L("M1"));
  EXPECT_EQ(stock(L("VD001"), "Reyon"), L("RAF 1"));
  EXPECT_EQ(stock(L("VD001"), "Seri_No"), L("OR-1"));
  EXPECT_EQ(stock(L("VD002"), "Seri_No"), L("False"));  // none read: the card's default
  EXPECT_EQ(db->scalar(L("SELECT Kritik FROM Stok WHERE Mal_Kodu='VD001'")).toDouble(), 5.0);
  EXPECT_EQ(stock(L("VD001"), "Birim"), L("ADET"));  // the card's default

  // The kind table; kind 8 leaves the code empty.
  EXPECT_EQ(specialCode(L("VD001")), L("MAMÜL"));
  EXPECT_EQ(specialCode(L("VD002")), L("EMTEA"));
  EXPECT_EQ(specialCode(L("PL003")), QString());
  // The empty special code checked above would also be read if the row were absent. The count
  // shows that a kind without a code still brings its Stok_Ozel_Kod row.
  EXPECT_EQ(count(L("SELECT COUNT(*) FROM Stok_Ozel_Kod WHERE Mal_Kodu='PL003'")), 1);
  // The semi-finished and finished items have no kind column. Their special code follows from the
  // table they come from.
  EXPECT_EQ(specialCode(L("YM1")), L("YARIMAMUL"));
  EXPECT_EQ(specialCode(L("M1")), L("MAMUL"));
  EXPECT_EQ(stock(L("YM1"), "Kullanilmiyan"), L("True"));
  for (const char* code : {"MAMÜL", "EMTEA", "YARIMAMUL", "MAMUL"})
    EXPECT_EQ(count(L("SELECT COUNT(*) FROM Ozel_Kod WHERE Ozel_Kod=:k"), {{L("k"), L(code)}}), 1) << code;

  // Groups, brands and models kept once each; PL has no brand.
  EXPECT_EQ(count(L("SELECT COUNT(*) FROM Mal_Grup WHERE Mal_Grup IN ('VD','PL')")), 2);
  // Two items name this brand and one row results, while their models m1 and m2 give two rows
  // under it.
  EXPECT_EQ(count(L("SELECT COUNT(*) FROM Marka WHERE Marka='BOSCH'")), 1);
  EXPECT_EQ(count(L("SELECT COUNT(*) FROM Model WHERE Marka='BOSCH' AND Tipi IN ('M1','M2')")), 2);

  // The trees: a component without a card keeps its row, without a name.
  EXPECT_EQ(text(L("SELECT Stok_Adi FROM Urun_Agaci WHERE Stok_Kodu='YM1' AND Alt_Stok_Kodu='VD001'")), L("VİDA"));
  EXPECT_EQ(count(L("SELECT COUNT(*) FROM Urun_Agaci WHERE Stok_Kodu='YM1' AND Alt_Stok_Kodu='XX999'")), 1);
  EXPECT_EQ(text(L("SELECT Coalesce(Stok_Adi, '') FROM Urun_Agaci WHERE Alt_Stok_Kodu='XX999'")), QString());
  EXPECT_EQ(text(L("SELECT Devre_Yeri FROM Urun_Agaci WHERE Alt_Stok_Kodu='XX999'")), L("R2"));  // cleaned
  EXPECT_EQ(text(L("SELECT Mamul_Durum FROM Urun_Agaci WHERE Stok_Kodu='M1'")), L("*"));
  // MAMULICE holds only codes and an amount, so this name has to come from the semi-finished item
  // YM1, whose "govde" was cleaned on the way. That item must be handled before the trees are.
  EXPECT_EQ(text(L("SELECT Stok_Adi FROM Urun_Agaci WHERE Stok_Kodu='M1'")), L("GOVDE"));
  EXPECT_EQ(stock(L("YM1"), "Uretilen_Mamul"), L("True"));
  EXPECT_EQ(stock(L("M1"), "Uretilen_Mamul"), L("True"));

  // Run again: nothing twice.
  const int cards = count(L("SELECT COUNT(*) FROM Stok")), trees = count(L("SELECT COUNT(*) FROM Urun_Agaci"));
  EXPECT_EQ(migration::productionItems(source, run), 0);
  EXPECT_EQ(count(L("SELECT COUNT(*) FROM Stok")), cards);
  EXPECT_EQ(count(L("SELECT COUNT(*) FROM Urun_Agaci")), trees);
  // One special code row for each card, the empty one of PL003 included, and still so after the
  // repeat.
  EXPECT_EQ(count(L("SELECT COUNT(*) FROM Stok_Ozel_Kod")), cards);
  expectSound();
}

TEST_P(MorvaCovertKart, ARefusedCardStopsTheJobNamingItsRow) {
  dialogs::Script script;
  // Eleman is the only table here, since the job ends inside it. The mended source further down
  // adds the other four, as that run gets past the items.
  MemorySource source(L("uretim"));
  const QStringList columns = {L("GrupKodu"), L("ElemanKodu"), L("ElemanAdi"), L("Markasi"), L("Turu")};
  // The second item has no name: the card's rules refuse it.
  source.table(L("Eleman"), columns,
               {{QByteArray("A"), QByteArray("1"), QByteArray("bir"), QByteArray("M"), 1.0},
                {QByteArray("YENI"), QByteArray("2"), QByteArray(""), QByteArray("YMARKA"), 2.0},
                {QByteArray("A"), QByteArray("3"), QByteArray("uc"), QByteArray("M"), 1.0}});
  try {
    migration::productionItems(source, run);
    // Reached only if the job returns normally. Without this line a job that let the nameless item
    // through would pass the try block unnoticed.
    ADD_FAILURE() << "no refusal";
  } catch (const UserError& e) {
    // The message names the table and the card's joined code, "YENI" and "2" as YENI2. The next
    // check looks for the name given to the source.
    EXPECT_TRUE(e.message().contains(L("Eleman YENI2"))) << e.message().toStdString();
    EXPECT_TRUE(e.message().contains(L("uretim"))) << e.message().toStdString();
  }
  // The card before the refused one stays: each card is settled on its own, and a refusal does not
  // take back the earlier ones.
  EXPECT_EQ(stock(L("A1"), "Mal_Adi"), L("BİR"));
  // Nothing of the refused card: no card, codes row, group or brand.
  EXPECT_EQ(count(L("SELECT COUNT(*) FROM Stok WHERE Mal_Kodu IN ('YENI2','A3')")), 0);
  EXPECT_EQ(count(L("SELECT COUNT(*) FROM Stok_Ozel_Kod WHERE Mal_Kodu='YENI2'")), 0);
  // YENI and YMARKA occur in the refused row alone, so a row found here or in the next check could
  // only be a leftover of that card's unfinished work.
  EXPECT_EQ(count(L("SELECT COUNT(*) FROM Mal_Grup WHERE Mal_Grup='YENI'")), 0);
  EXPECT_EQ(count(L("SELECT COUNT(*) FROM Marka WHERE Marka='YMARKA'")), 0);
  // The single key is that of A1. A key left for YENI2 would make the next run pass over a card
  // that was never written.
  EXPECT_EQ(count(L("SELECT COUNT(*) FROM Migration_Keys WHERE Job='production-items'")), 1);
  expectSound();

  // Mended in the source, the next run goes on where it stopped.
  MemorySource mended(L("uretim"));
  mended.table(L("Eleman"), columns,
               {{QByteArray("A"), QByteArray("1"), QByteArray("bir"), QByteArray("M"), 1.0},
                {QByteArray("YENI"), QByteArray("2"), QByteArray("iki"), QByteArray("YMARKA"), 2.0},
                {QByteArray("A"), QByteArray("3"), QByteArray("uc"), QByteArray("M"), 1.0}});
  // Empty tables with a placeholder column: the job finds them, but has no rows to read from them.
  for (const char* t : {"YARIMAMUL", "MAMUL", "YMAMULICE", "MAMULICE"}) mended.table(L(t), {L("X")}, {});
  // A1 is known by its key and left alone, so the two are YENI2 and A3, the latter not reached by
  // the first run.
  EXPECT_EQ(migration::productionItems(mended, run), 2);
  EXPECT_EQ(count(L("SELECT COUNT(*) FROM Stok WHERE Mal_Kodu IN ('A1','YENI2','A3')")), 3);
  EXPECT_EQ(count(L("SELECT COUNT(*) FROM Stok WHERE Mal_Kodu='A1'")), 1);
  expectSound();
}

TEST_P(MorvaCovertKart, ItemMarksAndFirmsOfTheProductionSystem) {
  dialogs::Script script;
  MemorySource source = productionSource();
  // One code that has a card after the item job and one, zz 404, that has none.
  source.table(L("EMTEA"), {L("GrupKodu"), L("ElemanKodu")},
               {{QByteArray("vd"), QByteArray("002")}, {QByteArray("zz"), QByteArray("404")}});
  // The address is 53 characters long: fifty a's fill the first address field and "bbb" is left
  // for the second.
  source.table(L("FIRMALAR"), {L("FirmaKodu"), L("FirmaAdi"), L("Adres"), L("VNo"), L("Il")},
               {{QByteArray("f01"), QByteArray(" acme ltd "), QByteArray(QByteArray(50, 'a') + "bbb"),
                 QByteArray("123"), QByteArray("izmir")}});
  // Has to run first, because the marks change cards that already exist. Without it VD002 would be
  // passed over like ZZ404.
  migration::productionItems(source, run);
  // The item without a card is passed over.
  EXPECT_EQ(migration::productionItemMarks(source, run), 1);
  // The mark takes the place of the EMTEA that the item job gave this card for its kind 2.
  EXPECT_EQ(specialCode(L("VD002")), L("EMTEA1"));
  EXPECT_EQ(count(L("SELECT COUNT(*) FROM Stok WHERE Mal_Kodu='ZZ404'")), 0);
  EXPECT_EQ(count(L("SELECT COUNT(*) FROM Ozel_Kod WHERE Ozel_Kod='EMTEA1'")), 1);
  expectSound();

  EXPECT_EQ(migration::productionFirms(source, run), 1);
  EXPECT_EQ(customer(L("F01"), "Ad"), L("ACME LTD"));
  // The firm's code serves twice, as customer number and as account code, and the account code is
  // entered in the Cari_Kod list as well, as checked below.
  EXPECT_EQ(customer(L("F01"), "Cari_Kod"), L("F01"));
  EXPECT_EQ(customer(L("F01"), "Adres1"), QString(50, QLatin1Char('A')));
  EXPECT_EQ(customer(L("F01"), "Adres2"), L("BBB"));
  EXPECT_EQ(customer(L("F01"), "Il"), L("İZMİR"));
  EXPECT_EQ(count(L("SELECT COUNT(*) FROM Cari_Kod WHERE Cari_Kod='F01'")), 1);
  EXPECT_EQ(migration::productionFirms(source, run), 0);
  EXPECT_EQ(migration::productionItemMarks(source, run), 0);
  expectSound();
}

TEST_P(MorvaCovertKart, DosFirmsAndItemsWithTheCodesTheMovementsUse) {
  dialogs::Script script;
  MemorySource source(L("dos"));
  // Code page 857 texts: 0x9F is Ş, 0x8D the dotless I, 0x81 Ü.
  source.table(L("FIRMA"), {L("FIRMA_KOD"), L("FIR_ADI"), L("FIR_ADI2"), L("ADR3"), L("SEHIR")},
               {{L("F100"),
                 QByteArray("\x9F"
                            "eker "
                            "\x81"
                            "r"
                            "\x81"
                            "n",
                            10),
                 QByteArray(),
                 QByteArray("kad"
                            "\x8D"
                            "k"
                            "\x99"
                            "y",
                            7),
                 QByteArray("istanbul")},
                {L("F101"), QByteArray("   "), QByteArray(), QByteArray(), QByteArray()},
                {L("F102"), QByteArray("eski"), QByteArray(), QByteArray(), QByteArray()}});
  // Brings in firms that FIRMA lacks. F100 is already there, F200 stands on two rows and must give
  // one card, and the row without a code gives none.
  source.table(L("CARI"), {L("FIRMA_KOD"), L("MTIP")},
               {{L("F100"), L("A")}, {L("F200"), L("B")}, {L("F200"), L("A")}, {L(""), L("B")}});
  // The apostrophe in K'2 is dropped from the card's code, so the card is looked up as K2.
  source.table(L("AMBKOD"), {L("MALKOD"), L("ACIKLA"), L("MARKA"), L("FIYAT1"), L("FIYAT4")},
               {{L("K'2"), QByteArray("tornavida"), QByteArray("st"), 12.5, 20.0},
                {L("K1"), QByteArray("pense"), QByteArray(), 3.0, 0.0}});
  // K1 has a card from the item table, S9 occurs twice and the last row has no code, so this table
  // adds one card.
  source.table(L("SPCARI"), {L("MALKOD")}, {{L("K1")}, {L("S9")}, {L("S9")}, {L("")}});
  // Z'7 becomes Z7 and is new. K'2 must be compared in its cleaned form: taken as it stands, it
  // would look like a code without a card.
  source.table(L("ZCARI"), {L("MALKOD")}, {{L("Z'7")}, {L("K'2")}});

  // A customer of that number exists: passed over.
  {
    Dataset& k = DataModule2->TableMusteri;
    DataModule2->findAllCustomers(false, L("Top 1 *"));
    k.append();
    // The same number as the source's third firm but a different name, so an overwritten card
    // would show up as a changed Ad.
    k.field(L("Musteri_No")).setValue(L("F102"));
    k.field(L("Cari_Kod")).setValue(L("F102"));
    k.field(L("Ad")).setValue(L("VAR OLAN"));
    k.post();
  }
  // F100 and F101 from FIRMA and F200 from CARI. F102 is not counted, as its number was taken.
  EXPECT_EQ(migration::dosFirms(source, run), 3);
  EXPECT_EQ(customer(L("F100"), "Ad"), L("ŞEKER ÜRÜN"));
  EXPECT_EQ(customer(L("F100"), "Semt"), L("KADIKÖY"));
  EXPECT_EQ(customer(L("F100"), "Il"), L("İSTANBUL"));
  // The source name is three blanks, which leaves nothing after trimming, and "X" stands in for
  // it.
  EXPECT_EQ(customer(L("F101"), "Ad"), L("X"));
  EXPECT_EQ(customer(L("F102"), "Ad"), L("VAR OLAN"));
  // A firm known from CARI alone has no name to read, so its code fills both name fields.
  EXPECT_EQ(customer(L("F200"), "Ad"), L("F200"));
  EXPECT_EQ(customer(L("F200"), "Soyad"), L("F200"));
  EXPECT_EQ(count(L("SELECT COUNT(*) FROM Musteri WHERE Musteri_No='F200'")), 1);
  expectSound();

  EXPECT_EQ(migration::dosItems(source, run), 2);
  EXPECT_EQ(stock(L("K2"), "Mal_Adi"), L("TORNAVİDA"));
  EXPECT_EQ(stock(L("K2"), "Marka"), L("ST"));
  EXPECT_EQ(db->scalar(L("SELECT Satis_Fiyat1 FROM Stok WHERE Mal_Kodu='K2'")).toDouble(), 12.5);
  EXPECT_EQ(db->scalar(L("SELECT Satis_Fiyat4 FROM Stok WHERE Mal_Kodu='K2'")).toDouble(), 20.0);
  // Codes of the movement lines the item table lacks get cards named "X".
  EXPECT_EQ(migration::dosMissingItems(source, run), 2);
  EXPECT_EQ(stock(L("S9"), "Mal_Adi"), L("X"));
  EXPECT_EQ(stock(L("Z7"), "Mal_Adi"), L("X"));
  EXPECT_EQ(count(L("SELECT COUNT(*) FROM Stok")), 4);

  // The three jobs have the same signature, so one loop can call them through function pointers.
  // Their keys are separate from each other's work, and a repeat writes nothing in any of them.
  for (auto job : {&migration::dosFirms, &migration::dosItems, &migration::dosMissingItems})
    EXPECT_EQ(job(source, run), 0);
  EXPECT_EQ(count(L("SELECT COUNT(*) FROM Stok")), 4);
  // F100, F101 and F200 from the job, and F102, which the test entered itself.
  EXPECT_EQ(count(L("SELECT COUNT(*) FROM Musteri")), 4);
  expectSound();
}

TEST_P(MorvaCovertKart, AccountsProgramCustomersLeaveItsZerosOut) {
  dialogs::Script script;
  MemorySource source(L("muhasebe"));
  QStringList columns;
  for (int n = 1; n <= 15; ++n) columns << L("K%1").arg(n);
  // The values are recognised by column position: K1 is the customer number, K2 the name, K3 the
  // address, K4 the telephone, K7 the contact, K11 the city, K12 the tax office and K15 the tax
  // number. K5, K6 and K14 together make the note.
  source.table(L("S1"), columns,
               {{L("C1"), L("Birinci"), L("Cadde 1"), L("0"), L("not"), L("lar"), L("Ali"), L("0 "), L(""), L("x"),
                 L("Ankara"), L("Çankaya"), L("x"), L("ek"), L("123456789")},
                {L("C2"), L("İkinci"), L("0"), L("555"), L("0"), L("0"), L("0"), L("0"), L("0"), L("0"), L("0"), L("0"),
                 L("0"), L("0"), L("1234567890")},
                // Fixed-width columns come padded: "0  " is nothing, a
                // padded nine-digit tax number still gets its zero.
                {L("C3  "), L("Üçüncü  "), L("0  "), L(" 0"), L(""), L(""), L(""), L(""), L(""), L(""), L("Bursa   "),
                 L(""), L(""), L(""), L("123456789 ")}});
  EXPECT_EQ(migration::accountsCustomers(source, run), 3);
  EXPECT_EQ(customer(L("C3"), "Ad"), L("Üçüncü"));
  // The blank has to be trimmed before the length is judged. "123456789 " is ten characters with
  // its padding and would otherwise pass for a full number; trimmed it has nine digits and gets
  // the leading zero.
  EXPECT_EQ(customer(L("C3"), "Vergi_no"), L("0123456789"));
  EXPECT_EQ(customer(L("C3"), "Il"), L("Bursa"));
  // Both fields are tested in one go: the slash alone remains when the address "0  " and the
  // telephone " 0" are both taken as nothing. Coalesce is needed because joining with NULL would
  // give NULL.
  EXPECT_EQ(text(L("SELECT Coalesce(Adres1, '') || '/' || Coalesce(Tel, '') FROM Musteri WHERE Musteri_No='C3'")),
            L("/"));
  // Unlike the texts of the production and DOS sources, these keep their upper and lower case.
  EXPECT_EQ(customer(L("C1"), "Ad"), L("Birinci"));
  EXPECT_EQ(customer(L("C1"), "Cari_Kod"), L("C1"));
  EXPECT_EQ(customer(L("C1"), "Vergi_no"), L("0123456789"));  // nine digits: ten
  EXPECT_EQ(customer(L("C2"), "Vergi_no"), L("1234567890"));
  // K5 and K6 are joined without a gap, "not" and "lar", and K14 follows after a blank.
  EXPECT_EQ(customer(L("C1"), "Aciklama"), L("notlar ek"));
  EXPECT_EQ(customer(L("C1"), "Yetkili_Adi"), L("Ali"));
  EXPECT_EQ(customer(L("C1"), "Vergi_Daire"), L("Çankaya"));
  // "0", "0 " and empty leave the field as a new card has it.
  const struct {
    const char* no;
    const char* column;
  } empties[] = {{"C1", "Tel"},    {"C1", "Mus_Fax"},  {"C1", "Yetkili_Soyad"},
                 {"C2", "Adres1"}, {"C2", "Aciklama"}, {"C2", "Il"}};
  for (const auto& e : empties)
    EXPECT_EQ(text(L("SELECT Coalesce(%1, '') FROM Musteri WHERE Musteri_No=:k").arg(L(e.column)), {{L("k"), L(e.no)}}),
              QString())
        << e.no << " " << e.column;
  // The counterpart to the empties: a real value among zeros is still taken.
  EXPECT_EQ(customer(L("C2"), "Tel"), L("555"));
  EXPECT_EQ(migration::accountsCustomers(source, run), 0);
  EXPECT_EQ(count(L("SELECT COUNT(*) FROM Musteri")), 3);
  expectSound();
}

TEST_P(MorvaCovertKart, TitlesMembersAndLedgerCustomersTakeNumbersFromTheCounter) {
  dialogs::Script script;
  MemorySource source(L("unv"));
  // A row with an empty Unv belongs to the title above it, so the order of the rows carries
  // meaning. Fk is carried down in the same way: row 2 has none and takes "Tıp" from row 1.
  source.table(L("Unv"), {L("No"), L("Unv"), L("Fk"), L("Blm")},
               {{1.0, L("Ege Üniversitesi"), L("Tıp"), L("")},
                {2.0, L(""), L(""), L("Kardiyoloji")},
                {3.0, L(""), L("Fen"), L("Fizik")},
                {4.0, L("Var Olan"), L(""), L("")},
                {5.0, L(""), L(""), L("Kimya")}});
  source.table(L("Unv1"), {L("No"), L("Unv"), L("Fl"), L("Blm")},
               {{1.0, L("Dokuz Eylül"), L("Hukuk"), L("")}, {2.0, L(""), L(""), L("Ceza")}});
  {
    Dataset& k = DataModule2->TableMusteri;
    DataModule2->findAllCustomers(false, L("Top 1 *"));
    k.append();
    // No number is set here. The card draws one from the counter that SetUp switched on.
    k.field(L("Ad")).setValue(L("Var Olan"));
    k.post();
  }
  // Ege Üniversitesi from the first table and Dokuz Eylül from the second. The count is of titles;
  // their address rows are not in it.
  EXPECT_EQ(migration::titleCustomers(source, run), 2);
  const QString ege = text(L("SELECT Musteri_No FROM Musteri WHERE Ad='Ege Üniversitesi'"));
  EXPECT_FALSE(ege.isEmpty());
  EXPECT_EQ(text(L("SELECT Adres1 || '/' || Adres2 FROM Adres WHERE Musteri_no=:n AND Adres2='Kardiyoloji'"),
                 {{L("n"), ege}}),
            L("Tıp/Kardiyoloji"));
  EXPECT_EQ(text(L("SELECT Adres1 FROM Adres WHERE Musteri_no=:n AND Adres2='Fizik'"), {{L("n"), ege}}), L("Fen"));
  // The existing title and its rows are left.
  EXPECT_EQ(count(L("SELECT COUNT(*) FROM Musteri WHERE Ad='Var Olan'")), 1);
  // Kimya stands under the title that already existed. Were only the title row skipped, it would
  // wrongly hang on another customer.
  EXPECT_EQ(count(L("SELECT COUNT(*) FROM Adres WHERE Adres2='Kimya'")), 0);
  const QString dokuz = text(L("SELECT Musteri_No FROM Musteri WHERE Ad='Dokuz Eylül'"));
  EXPECT_EQ(text(L("SELECT Adres1 FROM Adres WHERE Musteri_no=:n"), {{L("n"), dokuz}}), L("Hukuk"));
  EXPECT_EQ(migration::titleCustomers(source, run), 0);
  // Kardiyoloji and Fizik for the first title and Ceza for the second. The title rows themselves
  // have no Blm and bring no address row.
  EXPECT_EQ(count(L("SELECT COUNT(*) FROM Adres")), 3);
  expectSound();

  MemorySource uyeler(L("uyeler"));
  // An unrelated table placed before UYE, so the job cannot succeed by taking the first one it
  // meets.
  uyeler.table(L("Diger"), {L("A")}, {});
  // The two members differ in ISADRES1. Where it is filled it becomes the customer's name and the
  // person moves to the contact field; where it is empty the person is the customer. The bytes of
  // "ayşe" are split into two literals because the e would otherwise be read as part of the hex
  // escape.
  uyeler.table(L("UYE"),
               {L("ADI"), L("SOYADI"), L("ISADRES1"), L("ISADRES2"), L("ISTEL"), L("EVADRES1"), L("EVTEL"), L("BOLGE")},
               {{QByteArray("ay"
                            "\x9F"
                            "e",
                            4),
                 QByteArray("kaya"), QByteArray(), QByteArray("is sok"), QByteArray("212"), QByteArray("ev sok"),
                 QByteArray("216"), L("b1")},
                {QByteArray("veli"), QByteArray("can"), QByteArray("can ltd"), QByteArray(), QByteArray(), QByteArray(),
                 QByteArray(), L("")}});
  EXPECT_EQ(migration::members(uyeler, run), 2);
  const QString ayse = text(L("SELECT Musteri_No FROM Musteri WHERE Ad='AYŞE'"));
  EXPECT_EQ(customer(ayse, "Soyad"), L("KAYA"));
  EXPECT_EQ(customer(ayse, "Yetkili_Adi"), L("AYŞE KAYA"));
  // The table has no city column, so this value is supplied by the job.
  EXPECT_EQ(customer(ayse, "Il"), L("İSTANBUL"));
  EXPECT_EQ(customer(ayse, "Adres1"), L("İS SOK"));
  EXPECT_EQ(customer(ayse, "Ozel_Kod"), L("b1"));
  // The home address becomes a separate row of type EV, while the work address stays on the
  // customer's card.
  EXPECT_EQ(text(L("SELECT Adres_Tip || '/' || Adres1 || '/' || Tel FROM Adres WHERE Musteri_no=:n"), {{L("n"), ayse}}),
            L("EV/EV SOK/216"));
  EXPECT_EQ(count(L("SELECT COUNT(*) FROM Musteri WHERE Ad='CAN LTD' AND Yetkili_Adi='VELİ CAN'")), 1);
  EXPECT_EQ(migration::members(uyeler, run), 0);
  expectSound();

  MemorySource ledger(L("defter"));
  // The first two rows differ only in the blanks around the customer, which must not make two
  // customers. L2 comes with two item names, to see which one the card takes.
  ledger.table(L("Hareket"), {L("Stok_Kodu"), L("Stok_Adi"), L("Musteri_Adi")},
               {{L(" L'1 "), L(" Kalem "), L(" Ahmet ")},
                {L(" L'1 "), L(" Kalem "), L("Ahmet")},
                {L("L2"), L("Silgi"), L("")},
                {L("L2"), L("Silgi 2"), L("Mehmet")},
                // A movement without an item code brings no card.
                {L(" "), L("Adsız"), L("")}});
  EXPECT_EQ(migration::ledgerItems(ledger, L("Hareket"), run), 2);
  EXPECT_EQ(stock(L("L1"), "Mal_Adi"), L("Kalem"));
  // The first name met for a code is kept; "Silgi 2" further down does not replace it.
  EXPECT_EQ(stock(L("L2"), "Mal_Adi"), L("Silgi"));
  EXPECT_EQ(count(L("SELECT COUNT(*) FROM Stok WHERE Mal_Adi=:a"), {{L("a"), L("Adsız")}}), 0);
  EXPECT_EQ(migration::ledgerCustomers(ledger, L("Hareket"), run), 2);
  EXPECT_EQ(count(L("SELECT COUNT(*) FROM Musteri WHERE Ad IN ('Ahmet','Mehmet')")), 2);
  EXPECT_EQ(migration::ledgerItems(ledger, L("Hareket"), run) + migration::ledgerCustomers(ledger, L("Hareket"), run),
            0);
  expectSound();
}

// Without automatic customer numbers a customer known by its name alone is
// refused by the card's rules: the job stops there, naming the row.
TEST_P(MorvaCovertKart, ACustomerWithoutANumberIsRefusedWhenNumbersAreNotDrawn) {
  dialogs::Script script;
  // Overrides the fixture's setting after the modules have been created, so the refusal shows that
  // the setting is heeded when a card is saved.
  db->exec(L("UPDATE Baslangic SET Mus_Sira='False'"));
  MemorySource ledger(L("defter"));
  ledger.table(L("Hareket"), {L("Musteri_Adi")}, {{L("Ahmet")}});
  try {
    migration::ledgerCustomers(ledger, L("Hareket"), run);
    ADD_FAILURE() << "no refusal";
  } catch (const UserError& e) {
    // The order is the source's name, the table, the row's key, and then the refusal of the card
    // itself.
    EXPECT_TRUE(e.message().startsWith(L("defter, Hareket Ahmet: Müşteri kartı Ahmet kaydedilemedi")))
        << e.message().toStdString();
  }
  EXPECT_EQ(count(L("SELECT COUNT(*) FROM Musteri")), 0);
  // No key may remain either, or the customer would be passed over once numbers are drawn again.
  EXPECT_EQ(count(L("SELECT COUNT(*) FROM Migration_Keys")), 0);
  expectSound();
}

TEST_P(MorvaCovertKart, AccessCustomersFromAnAccessFile) {
  dialogs::Script script;
  // Declared before the source, so it is destroyed after it: the file is let go of before the
  // folder is deleted.
  QTemporaryDir dir;
  const QString path = dir.filePath(L("BalmoStok.mdb"));
  using fixtures::JetType;
  ASSERT_TRUE(fixtures::writeJetFile(path, L("CARI"),
                                     {{L("MUSKODU"), JetType::Text},
                                      {L("MUSADI"), JetType::Text},
                                      {L("SEHIR"), JetType::Text},
                                      {L("V_NO"), JetType::Text}},
                                     {{L("M1"), L("Birinci Ltd"), L("Bursa"), L("42")},
                                      {L(""), L("Numarasız"), L("Bursa"), QVariant()},
                                      {L("M2"), L("İkinci"), QVariant(), QVariant()}}));
  const auto source = openAccessSource(path);
  // M1 and M2. The row without a code is passed over, where the accounts job would write such a
  // row.
  EXPECT_EQ(migration::accessCustomers(*source, run), 2);
  EXPECT_EQ(customer(L("M1"), "Ad"), L("Birinci Ltd"));
  EXPECT_EQ(customer(L("M1"), "Il"), L("Bursa"));
  // Taken over as it stands: a number of two digits is not filled up with zeros.
  EXPECT_EQ(customer(L("M1"), "Vergi_no"), L("42"));
  EXPECT_EQ(customer(L("M2"), "Ad"), L("İkinci"));
  EXPECT_EQ(count(L("SELECT COUNT(*) FROM Musteri WHERE Ad='Numarasız'")), 0);
  EXPECT_EQ(migration::accessCustomers(*source, run), 0);
  EXPECT_EQ(count(L("SELECT COUNT(*) FROM Musteri")), 2);
  expectSound();
}

// Rows without a code of their own are each written once, keyed by their
// row in the source, not taken for the one before them: a run again writes
// none of them twice.
TEST_P(MorvaCovertKart, RowsWithoutACodeAreEachWrittenOnce) {
  dialogs::Script script;
  MemorySource source(L("muhasebe"));
  QStringList columns;
  for (int n = 1; n <= 15; ++n) columns << L("K%1").arg(n);
  // Only the first two of the fifteen columns have values, and the rest must read as nothing. The
  // third code is two blanks, which counts as no code after trimming.
  source.table(L("S1"), columns, {{L(""), L("Adsız Bir")}, {L("C1"), L("Kodlu")}, {L("  "), L("Adsız İki")}});
  EXPECT_EQ(migration::accountsCustomers(source, run), 3);
  for (const char* ad : {"Adsız Bir", "Adsız İki", "Kodlu"})
    EXPECT_EQ(count(L("SELECT COUNT(*) FROM Musteri WHERE Ad=:a"), {{L("a"), L(ad)}}), 1) << ad;
  // The row number counts every row from 1, those with a code included, which is why the second
  // unnamed row is 3 and not 2. Such keys hold as long as the source keeps its row order.
  EXPECT_EQ(count(L("SELECT COUNT(*) FROM Migration_Keys WHERE Job='accounts-customers' AND Source_Key IN "
                    "('satır 1','C1','satır 3')")),
            3);
  EXPECT_EQ(migration::accountsCustomers(source, run), 0);
  EXPECT_EQ(count(L("SELECT COUNT(*) FROM Musteri")), 3);
  expectSound();
}

// A key longer than Migration_Keys holds (a long title) is cut and ends in
// a hash of the whole: two titles alike in their first 200 characters stay
// two keys.
TEST_P(MorvaCovertKart, ALongTitleKeyFitsAndStaysApart) {
  dialogs::Script script;
  // Longer than the 200 characters of a key, and the two titles differ only behind it, so a plain
  // cut would make their keys equal and the second title would be passed over.
  const QString common = QString(210, QLatin1Char('U'));
  MemorySource source(L("unv"));
  source.table(L("Unv"), {L("No"), L("Unv"), L("Fk"), L("Blm")},
               {{1.0, QString(common + L(" Bir")), L("Tıp"), L("")}, {2.0, QString(common + L(" İki")), L(""), L("")}});
  source.table(L("Unv1"), {L("No"), L("Unv"), L("Fl"), L("Blm")}, {});
  EXPECT_EQ(migration::titleCustomers(source, run), 2);
  EXPECT_EQ(count(L("SELECT COUNT(DISTINCT Source_Key) FROM Migration_Keys WHERE Job='title-customers'")), 2);
  // The cut text and the hash fill the 200 characters together; the hash is not added on top.
  EXPECT_EQ(count(L("SELECT MAX(LENGTH(Source_Key)) FROM Migration_Keys")), 200);
  // Only the key is shortened. The card's name is found by its full 214 characters.
  EXPECT_EQ(count(L("SELECT COUNT(*) FROM Musteri WHERE Ad=:a"), {{L("a"), QString(common + L(" İki"))}}), 1);
  expectSound();
}

// Writes a SQLite file through Qt's own driver, to be read back through the
// ODBC driver manager.
void kartTestWriteSqlite(const QString& file, const QList<QPair<QString, QVariantList>>& statements) {
  // A connection name of its own keeps this file apart from any other connection Qt has
  // registered.
  const QString name = QStringLiteral("kart_test_sqlite");
  {
    // The inner block ends the lives of the connection object and the queries before
    // removeDatabase() is called, since Qt requires that nothing still uses a connection being
    // removed.
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
    db.setDatabaseName(file);
    ASSERT_TRUE(db.open()) << db.lastError().text().toStdString();
    for (const auto& st : statements) {
      QSqlQuery q(db);
      ASSERT_TRUE(q.prepare(st.first)) << st.first.toStdString();
      // Values are bound by position, one for each question mark. Statements that create a table
      // come with an empty list.
      for (const QVariant& v : st.second) q.addBindValue(v);
      ASSERT_TRUE(q.exec()) << st.first.toStdString() << ": " << q.lastError().text().toStdString();
    }
    db.close();
  }
  QSqlDatabase::removeDatabase(name);
}

// The production system's catalogue read through ODBC (a SQLite file through
// the "SQLite3" driver): kinds come as numbers, texts cleaned; a model name
// two brands share is a model of each; an address cut at its 50th character
// where a blank stands; firms without a code each written once.
TEST_P(MorvaCovertKart, ProductionCatalogueThroughOdbc) {
  dialogs::Script script;
  QTemporaryDir dir;
  const QString file = dir.filePath(L("uretim.db"));
  const QString adres = L(" ") + QString(49, QLatin1Char('a')) + L(" bbb");  // 50 characters, a blank, bbb
  // The last two firms lack a code in different ways, one an empty text and the other NULL. Both
  // must count as having none and still not be taken for one another.
  kartTestWriteSqlite(
      file,
      {{L("CREATE TABLE Eleman (GrupKodu VARCHAR(10), ElemanKodu VARCHAR(10), ElemanAdi VARCHAR(40), "
          "AsgariMiktar DOUBLE, Durum VARCHAR(10), OrjinalKodu VARCHAR(20), Markasi VARCHAR(20), Modeli VARCHAR(20), "
          "DepoYeri VARCHAR(20), Turu INTEGER)"),
        {}},
       {L("INSERT INTO Eleman VALUES (?,?,?,?,?,?,?,?,?,?)"),
        {L("vd"), L("001"), L("vida"), 2.0, L("Aktif"), L("or-1"), L("bosch"), L("x1"), L("raf"), 3}},
       {L("INSERT INTO Eleman VALUES (?,?,?,?,?,?,?,?,?,?)"),
        {L("vd"), L("002"), L("somun"), 0.0, L(""), QVariant(), L("makita"), L("x1"), QVariant(), 2}},
       {L("CREATE TABLE YARIMAMUL (YariMamulKodu VARCHAR(10), YariMamulAdi VARCHAR(40), Durum VARCHAR(10))"), {}},
       {L("CREATE TABLE MAMUL (MamulKodu VARCHAR(10), MamulAdi VARCHAR(40), Durum VARCHAR(10))"), {}},
       {L("CREATE TABLE YMAMULICE (YariMamulKodu VARCHAR(10), GrupKodu VARCHAR(10), ElemanKodu VARCHAR(10), "
          "Adedi DOUBLE, DevreYeri VARCHAR(10))"),
        {}},
       {L("CREATE TABLE MAMULICE (MamulKodu VARCHAR(10), YariMamulKodu VARCHAR(10), Adedi DOUBLE)"), {}},
       {L("CREATE TABLE FIRMALAR (FirmaKodu VARCHAR(10), FirmaAdi VARCHAR(40), Adres VARCHAR(100))"), {}},
       {L("INSERT INTO FIRMALAR VALUES (?,?,?)"), {L("f1"), L("acme"), adres}},
       {L("INSERT INTO FIRMALAR VALUES (?,?,?)"), {L(""), L("kodsuz bir"), QVariant()}},
       {L("INSERT INTO FIRMALAR VALUES (?,?,?)"), {QVariant(), L("kodsuz iki"), QVariant()}}});
  // Opened after the writer has closed the file. The second argument is the source's name, as the
  // memory sources have theirs.
  const auto source = openOdbcSource(L("DRIVER=SQLite3;Database=") + file, L("uretim"));

  EXPECT_EQ(migration::productionItems(*source, run), 2);
  EXPECT_EQ(stock(L("VD001"), "Mal_Adi"), L("VİDA"));
  EXPECT_EQ(stock(L("VD001"), "Seri_No"), L("or-1"));  // as read
  EXPECT_EQ(stock(L("VD001"), "Reyon"), L("RAF"));
  EXPECT_EQ(specialCode(L("VD001")), L("SAİR"));  // kind 3, read as a number
  EXPECT_EQ(specialCode(L("VD002")), L("EMTEA"));
  EXPECT_EQ(stock(L("VD002"), "Marka"), L("MAKİTA"));
  EXPECT_EQ(stock(L("VD002"), "Model"), L("X1"));
  // One model name, two brands: a model row for each.
  EXPECT_EQ(count(L("SELECT COUNT(*) FROM Model WHERE Tipi='X1'")), 2);
  EXPECT_EQ(count(L("SELECT COUNT(*) FROM Model WHERE Tipi='X1' AND Marka IN ('BOSCH','MAKİTA')")), 2);
  expectSound();

  EXPECT_EQ(migration::productionFirms(*source, run), 3);
  // The first fifty characters are the blank and 49 a's. The blank goes in the trimming, which
  // leaves 49, and what follows the cut is " bbb", trimmed to BBB.
  EXPECT_EQ(customer(L("F1"), "Adres1"), QString(49, QLatin1Char('A')));
  EXPECT_EQ(customer(L("F1"), "Adres2"), L("BBB"));
  for (const char* ad : {"KODSUZ BİR", "KODSUZ İKİ"})
    EXPECT_EQ(count(L("SELECT COUNT(*) FROM Musteri WHERE Ad=:a"), {{L("a"), L(ad)}}), 1) << ad;
  // Both jobs return a count of rows written, so a sum of 0 shows that neither wrote anything.
  EXPECT_EQ(migration::productionItems(*source, run) + migration::productionFirms(*source, run), 0);
  EXPECT_EQ(count(L("SELECT COUNT(*) FROM Musteri")), 3);
  expectSound();
}

// Writes a .dbf table with shapelib: text columns of the given names, rows of
// bytes as they stand in the file (code page 857).
void kartTestWriteDbf(const QString& path, const QList<QByteArray>& columns, const QList<QList<QByteArray>>& rows) {
  // Creates or replaces the table under its encoded file name. Every value must fit the width of
  // 30 bytes given to the columns below.
  DBFHandle h = DBFCreate(QFile::encodeName(path).constData());
  ASSERT_NE(h, nullptr);
  for (const QByteArray& c : columns) DBFAddField(h, c.constData(), FTString, 30, 0);
  // Rows are written in ascending order because shapelib adds a record only directly behind the
  // last one.
  for (int r = 0; r < rows.size(); ++r)
    for (int c = 0; c < rows[r].size(); ++c) DBFWriteStringAttribute(h, r, c, rows[r][c].constData());
  // Needed before anyone reads the table: shapelib holds the last record and the header back until
  // it closes.
  DBFClose(h);
}

// The DOS firms from a folder of .dbf tables: the code page 857 bytes as
// shapelib stores them, cleaned into Turkish letters; the codes as read.
TEST_P(MorvaCovertKart, DosFirmsFromAFolderOfDbaseTables) {
  dialogs::Script script;
  QTemporaryDir dir;
  // Some literals are split so that a following letter such as e is not swallowed by the hex
  // escape. Two firms have no code, and their names must keep them apart.
  kartTestWriteDbf(dir.filePath(L("FIRMA.DBF")), {"FIRMA_KOD", "FIR_ADI", "ADR1", "SEHIR"},
                   {{"f1", "\x9F" "eker \x81r\x81n", "kad\x8Dk\x99y", "istanbul"},
                    {"", "kodsuz", "", ""},
                    {"", "\x9E" "i\x9E" "li", "", ""}});
  kartTestWriteDbf(dir.filePath(L("CARI.DBF")), {"FIRMA_KOD"}, {{"f1"}, {"F9"}});
  const auto source = openDbaseSource(dir.path());
  // f1 and the two without a code from FIRMA, and F9, which only CARI knows.
  EXPECT_EQ(migration::dosFirms(*source, run), 4);
  // The customer is looked up as "f1": the DOS codes keep their case, while the production firms'
  // codes are put in capitals.
  EXPECT_EQ(customer(L("f1"), "Ad"), L("ŞEKER ÜRÜN"));
  EXPECT_EQ(customer(L("f1"), "Adres1"), L("KADIKÖY"));
  EXPECT_EQ(customer(L("f1"), "Il"), L("İSTANBUL"));
  EXPECT_EQ(customer(L("F9"), "Ad"), L("F9"));
  // The two firms without a code: each once, with a drawn number.
  EXPECT_EQ(count(L("SELECT COUNT(*) FROM Musteri WHERE Ad='KODSUZ'")), 1);
  EXPECT_EQ(count(L("SELECT COUNT(*) FROM Musteri WHERE Ad=:a"), {{L("a"), L("ŞİŞLİ")}}), 1);
  EXPECT_EQ(migration::dosFirms(*source, run), 0);
  EXPECT_EQ(count(L("SELECT COUNT(*) FROM Musteri")), 4);
  expectSound();
}

// Tests written below this line are run on both engines as well, since gtest expands parameterised
// tests at start-up and not where this stands.
BALMO_ON_BOTH_ENGINES(MorvaCovertKart);

// The semi-finished and finished items' special codes join the Ozel_Kod
// list at the start of their steps, when their tables are empty too, and
// once over runs.
TEST_P(MorvaCovertKart, ProductSpecialCodesAreListedWithEmptyTables) {
  dialogs::Script script;
  MemorySource source(L("uretim"));
  source.table(L("Eleman"), {L("GrupKodu"), L("ElemanKodu"), L("ElemanAdi"), L("Turu")}, {});
  for (const char* t : {"YARIMAMUL", "MAMUL", "YMAMULICE", "MAMULICE"}) source.table(L(t), {L("X")}, {});
  // The first pass enters the two codes and the second must find them there. A wrong second entry
  // would show as a count of 2, with the trace telling which pass failed.
  for (int pass = 0; pass < 2; ++pass) {
    SCOPED_TRACE(pass);
    // Entering the codes in the list is not counted as a row written, so the result is 0 even on
    // the first pass.
    EXPECT_EQ(migration::productionItems(source, run), 0);
    for (const char* code : {"YARIMAMUL", "MAMUL"})
      EXPECT_EQ(count(L("SELECT COUNT(*) FROM Ozel_Kod WHERE Ozel_Kod=:k"), {{L("k"), L(code)}}), 1) << code;
  }
  EXPECT_EQ(count(L("SELECT COUNT(*) FROM Stok")), 0);
  expectSound();
}

// A firm's address is split at 50 characters before it is cleaned: a blank
// on either side of the cut is trimmed off its half, and the second half
// is cut at its 50 characters.
TEST_P(MorvaCovertKart, FirmAddressSplitAtFiftyCharacters) {
  dialogs::Script script;
  // A firm's number and raw address, with the two halves expected on its card.
  struct Case {
    const char* no;
    QByteArray adres;
    QString adres1, adres2;
  };
  // A1 has the blank as its 50th character, at the end of the first half; A2 has it as the 51st,
  // at the start of the second. A3 has 48 letters and two blanks, so the second half starts with
  // sixty b's and keeps fifty. A4 is too short to be split.
  const Case cases[] = {
      {"A1", QByteArray(49, 'a') + " bbb", QString(49, QLatin1Char('A')), L("BBB")},
      {"A2", QByteArray(50, 'a') + " bbb", QString(50, QLatin1Char('A')), L("BBB")},
      {"A3", QByteArray(48, 'a') + "  " + QByteArray(60, 'b'), QString(48, QLatin1Char('A')),
       QString(50, QLatin1Char('B'))},
      {"A4", QByteArray("kisa"), L("KİSA"), QString()},
  };
  QList<QVariantList> rows;
  for (const Case& c : cases) rows << QVariantList{QByteArray(c.no), QByteArray("firma"), c.adres};
  MemorySource source(L("uretim"));
  source.table(L("FIRMALAR"), {L("FirmaKodu"), L("FirmaAdi"), L("Adres")}, rows);
  EXPECT_EQ(migration::productionFirms(source, run), 4);
  for (const Case& c : cases) {
    EXPECT_EQ(customer(L(c.no), "Adres1"), c.adres1) << c.no;
    // Coalesce lets A4 match whether its unused second half was stored as NULL or as empty text.
    EXPECT_EQ(customer(L(c.no), "Coalesce(Adres2, '')"), c.adres2) << c.no;
  }
  expectSound();
}

}  // namespace
