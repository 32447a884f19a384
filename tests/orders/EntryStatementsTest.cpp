// What one user operation on an open document asks of the database, on both
// engines: a line typed and saved, and the header saved, of an invoice on
// the profile "Muhasebe" (voucher, account rows, two instalments, a cash
// down payment) and of an order. Each reference row the operation needs
// (the card, its units, the document's rates, the account plan's codes,
// the posting profile) is read once within the operation, however many
// steps of the save ask for it; the next operation reads it again, so a
// change made meanwhile on another workstation is seen.
#include <gtest/gtest.h>

#include <QDate>
#include <QRegularExpression>
#include <map>

#include "data/Balmo_Language.h"
#include "data/DataModule1.h"
#include "data/Fields.h"
#include "data/Globals.h"
#include "data/Ticari_Belge.h"
#include "documents/OpenDocumentFixture.h"
#include "invoices/Fatura_Belgesi.h"
#include "orders/Siparis_Belgesi.h"
#include "platform/Database.h"
#include "platform/Dialogs.h"

namespace {

// The reference tables a save looks up.
const QStringList kReference{QStringLiteral("birim"),    QStringLiteral("islem_kur"), QStringLiteral("stok"),
                             QStringLiteral("fis_kodl"), QStringLiteral("fis_turu"),  QStringLiteral("kdv"),
                             QStringLiteral("musteri"),  QStringLiteral("adres")};

// The statements a line's entry or a header's save ran, by kind and by
// reference table read, and the reads of a reference row (the same
// statement with the same values) repeated within one operation: one field
// typed, the new line's defaults, one transaction, with no write of the
// table in between.
struct Statements {
  std::map<QString, int> kinds;    // "select", "insert", "update", "delete", "begin", ...
  std::map<QString, int> reads;    // reads of each table
  std::map<QString, int> repeats;  // repeated reads, by statement
  int total = 0;
  int headerLocks = 0;  // locking reads of the header's row (PostgreSQL)

  void seen(const QString& sql, const SqlParams& params) {
    static const QRegularExpression named(QStringLiteral("\\b(?:FROM|JOIN)\\s+([A-Za-z_][A-Za-z0-9_]*)"),
                                          QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression written(
        QStringLiteral("^\\s*(?:INSERT\\s+INTO|UPDATE|DELETE\\s+FROM)\\s+\"?([A-Za-z_][A-Za-z0-9_]*)"),
        QRegularExpression::CaseInsensitiveOption);
    const QString text = sql.simplified();
    const QString kind = text.section(QLatin1Char(' '), 0, 0).toLower();
    ++kinds[kind];
    ++total;
    // A transaction is an operation of its own; a lock taken (PostgreSQL)
    // may have waited for another workstation's write, and what is read
    // after it is read again.
    if (kind == QLatin1String("begin") || kind == QLatin1String("commit") || kind == QLatin1String("rollback") ||
        text.contains(QLatin1String("pg_advisory"), Qt::CaseInsensitive) ||
        text.contains(QLatin1String(" FOR UPDATE"), Qt::CaseInsensitive))
      operation.clear();
    if (text.contains(QLatin1String(" FOR UPDATE"), Qt::CaseInsensitive) &&
        text.contains(QLatin1String("Satis_Islem "), Qt::CaseInsensitive))
      ++headerLocks;
    if (const auto w = written.match(text); w.hasMatch()) {
      const QString t = w.captured(1).toLower();
      for (auto it = operation.begin(); it != operation.end();)
        it = it->second.contains(t) ? operation.erase(it) : std::next(it);
      return;
    }
    if (kind != QLatin1String("select")) return;
    QSet<QString> tables;
    for (auto m = named.globalMatch(text); m.hasNext();) {
      const QString t = m.next().captured(1).toLower();
      ++reads[t];
      if (kReference.contains(t)) tables.insert(t);
    }
    if (tables.isEmpty()) return;
    QString key = text;
    for (const auto& [name, value] : params) key += QLatin1Char(' ') + name + QLatin1Char('=') + value.toString();
    if (operation.count(key)) ++repeats[text.left(120)];
    operation[key] = tables;
  }
  // The next operation begins.
  void next() { operation.clear(); }
  int readsOf(const char* t) const {
    const auto it = reads.find(QLatin1String(t));
    return it == reads.end() ? 0 : it->second;
  }
  std::string describe() const {
    QStringList out{QStringLiteral("%1 statements:").arg(total)};
    for (const auto& [k, n] : kinds) out << QStringLiteral("%1 %2").arg(k).arg(n);
    out << QStringLiteral("reads:");
    for (const auto& [t, n] : reads) out << QStringLiteral("%1 %2").arg(t).arg(n);
    out << QStringLiteral("repeated within one operation:");
    for (const auto& [t, n] : repeats) out << QStringLiteral("%1x %2").arg(n).arg(t);
    return out.join(QLatin1Char('\n')).toStdString();
  }

 private:
  std::map<QString, QSet<QString>> operation;  // reads of the running operation, with their tables
};

// A company made by the upgrade chain with the posting profile "Fatura"
// (account, stock and voucher), a chart of three and two digits, the
// customer M1 and three cards counted in ADET; the invoice and the order are
// typed as their windows take them.
class EntryStatements : public OpenDocumentTest {
 protected:
  EntryStatements() { wholeCompany = true; }
  void SetUp() override {
    CompanyTest::SetUp();
    if (HasFatalFailure()) return;
    db->exec(
        L("UPDATE Sistem SET Islem_Kur = 'TL', Masraf = '%', Kar_Hesapla = 'False', Indirim_T = 'Satış Fiyatı', "
          "Masraf_T = 'Satış Fiyatı', Aciklama_Ekle = 'False', Alt_Toplam_Hesapma = 'False', "
          "Tek_Sip_Denetle = 'False', Sifir_Alti = 'İzin Ver', Faturalandi = 'Fatura'"));
    db->exec(L("DELETE FROM Para"));
    db->exec(L("INSERT INTO Para (Kisaltma, Parabirimi, Kur) VALUES ('TL', 'Türk Lirası', 1)"));
    db->exec(L("DELETE FROM SistemMuh"));
    db->exec(L("INSERT INTO SistemMuh (ilk_Kod, Orta_Kod, Son_Kod, En_Skont) VALUES (3, 2, 0, '0')"));
    for (const char* kod : {"100", "100.01", "120", "120.01", "391", "391.01", "600", "600.01"})
      db->exec(L("INSERT INTO Fis_Kodl (Kod, Kod_Adi) VALUES (:k, :k)"), {{L("k"), L(kod)}});
    db->exec(L("DELETE FROM Fis_Turu WHERE Fis_Adi = 'Fatura'"));
    db->exec(
        L("INSERT INTO Fis_Turu (Fis_Adi, Fis_Turu, Cari_Entegre, Stok_Entegre, Muhasebe_Enteg) "
          "VALUES ('Fatura', 'Fatura', 'True', 'True', 'True')"));
    db->exec(L("INSERT INTO Musteri (Musteri_No, Ad, Satis_Tipi) VALUES ('M1', 'Ali', 'False')"));
    for (int i = 1; i <= 3; ++i)
      db->exec(
          L("INSERT INTO Stok (Mal_Kodu, Mal_Adi, Birim, Alis_Fiyat1, Alis_Kur1) VALUES (:k, :k, 'ADET', 5, 'TL')"),
          {{L("k"), L("S%1").arg(i)}});
    start();
  }
  void TearDown() override {
    fatura.reset();
    siparis.reset();
    OpenDocumentTest::TearDown();
  }

  // What the operations ran; each call of next() begins another.
  Statements during(const std::function<void()>& operations) {
    Statements s;
    Connection& c = belge->connection();
    c.statementSeen = [&s](const QString& sql, const SqlParams& params) { s.seen(sql, params); };
    counting = &s;
    operations();
    counting = nullptr;
    c.statementSeen = nullptr;
    return s;
  }
  void next() {
    if (counting) counting->next();
  }
  Dataset& h() { return belge->TableSatis_Isl_Irs; }
  // A new document of the kind, its header typed and saved.
  void newDocument(const QString& kind) {
    fatura.reset();
    siparis.reset();
    belge = std::make_unique<Ticari_Belge>(DataModule1->ADOZNT);
    if (kind == Islem_Faturali_Toptan_Satis)
      fatura = std::make_unique<Fatura_Belgesi>(*belge);
    else
      siparis = std::make_unique<Siparis_Belgesi>(*belge);
    belge->Turu_Ac(kind);
    h().append();
    for (const auto& [k, v] : SqlParams{{L("Musteri_No"), L("M1")},
                                        {L("Cari_Kod"), L("C1")},
                                        {L("Ad"), L("Ali")},
                                        {L("Tarih"), QDateTime(QDate(2026, 12, 1), QTime())},
                                        {L("Muh_Kod"), L("120.01")},
                                        {L("Kasa_Muh_Kod"), L("100.01")},
                                        {L("Kalan_Ode_Cesit"), L("Açık Hesap")},
                                        {L("Kalan_Vade_Tar"), QDateTime(QDate(2027, 1, 1), QTime())},
                                        {L("Taksit_Say"), 2.0}})
      if (Field* f = fieldIfAny(h(), k)) f->setValue(v);
    h().post();
  }
  // A line of card S<card> typed field by field and saved.
  void typeLine(int card) {
    lines().append();
    for (const auto& [k, v] :
         typedLine({{L("Mal_Kodu"), L("S%1").arg(card)}}, 10.0 * card, 18, "EVET",
                   {{L("Miktar"), 2.0}, {L("Kdv_Muh_Kod"), L("391.01")}, {L("Krs_Muh_Kod"), L("600.01")}})) {
      next();
      lines().field(k).setValue(v);
    }
    next();
    lines().post();
  }
  // The header saved again with a down payment.
  void saveHeader(double pesinat) {
    h().edit();
    if (Field* f = fieldIfAny(h(), L("Pesinat"))) f->setValue(pesinat);
    next();
    h().post();
  }

  std::unique_ptr<Fatura_Belgesi> fatura;
  std::unique_ptr<Siparis_Belgesi> siparis;
  Statements* counting = nullptr;
};
BALMO_ON_BOTH_ENGINES(EntryStatements);

// A third line typed into a new invoice (voucher, account rows, two
// instalments) and into a new order, then the header saved with a down
// payment: no reference row is read twice within one operation, and the
// line's save reads the card's units, the document's rates and each
// account of the plan a bounded number of times.
TEST_P(EntryStatements, EachOperationReadsAReferenceRowOnce) {
  dialogs::Script script;
  const struct {
    QString kind;
    int lineStatements, headerStatements;  // at most
  } cases[] = {{Islem_Faturali_Toptan_Satis, 52, 32}, {Islem_Toptan_Gelen_Siparis, 26, 12}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.kind.toStdString());
    newDocument(c.kind);
    typeLine(1);
    typeLine(2);
    const Statements line = during([&] { typeLine(3); });
    const Statements header = during([&] { saveHeader(20); });
    std::printf("%s, line:\n%s\n%s, header:\n%s\n", qPrintable(c.kind), line.describe().c_str(), qPrintable(c.kind),
                header.describe().c_str());
    EXPECT_TRUE(line.repeats.empty()) << line.describe();
    EXPECT_TRUE(header.repeats.empty()) << header.describe();
    // An invoice line read the units 16 times, the rates 16 and the card
    // 12 when every step read them again.
    // A new line has no card yet: its units, addresses and extension row
    // are not read for it.
    EXPECT_LE(line.readsOf("birim"), 7) << line.describe();
    EXPECT_LE(line.readsOf("adres"), 1) << line.describe();
    EXPECT_LE(line.readsOf("islem_kur"), 9) << line.describe();
    // The voucher's lines were read 10 times when each was looked for and
    // the voucher summed after each; the instalments 3 times, read back
    // after each was rewritten; the log once for each line it took.
    EXPECT_LE(line.readsOf("fis_alt"), 3) << line.describe();
    EXPECT_LE(line.readsOf("taksitler"), 1) << line.describe();
    EXPECT_EQ(line.readsOf("logfile"), 0) << line.describe();
    // The line's save locked the header before its line and again when it
    // wrote the totals, and the header's save before its items and again
    // to read the row: once each, a lock held cannot change.
    EXPECT_LE(line.headerLocks, 1) << line.describe();
    EXPECT_LE(header.headerLocks, 1) << header.describe();
    EXPECT_LE(line.total, c.lineStatements) << line.describe();
    EXPECT_LE(header.total, c.headerStatements) << header.describe();
    // The line is saved whole: the invoice's two pieces of S3 left stock,
    // the order's none.
    EXPECT_DOUBLE_EQ(db->scalar(L("SELECT Cikan_Mal FROM Stok WHERE Mal_Kodu = 'S3'")).toDouble(), 2.0);
  }
  EXPECT_TRUE(script.shown().isEmpty());
}

}  // namespace
