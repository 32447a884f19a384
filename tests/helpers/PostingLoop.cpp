// Posts documents, money movements and vouchers through the shared datasets
// and their rules, one operation after another with random content, on the
// first company of the workstation (BALMO_HOME). Tests start it and kill it
// at random moments, then look at what it left behind.
//
//   balmo_posting_loop <seed> [operations]
//
// The seed decides every operation and its content; without a number of
// operations it posts until it is killed. It reads the cards (and their
// units) that the company has and posts lines of them into three
// warehouses. Its standard output says "ready" once the data modules stand,
// then "begin <n> <what>" before and "ok <n>" after each operation; a
// failure or a message box ends it with status 2 and says why on standard
// error.
//
// The operations:
// - a trade document (sale, purchase and their returns): header, lines, the
//   account's money movement and a balanced voucher, one transaction;
//   editing, deleting or re-dating one of its lines brings the header's
//   total, the movement and the voucher along in the same transaction;
// - a stock document (waste, carry-over, consumption, stock corrections):
//   header and lines each saved on its own, as an entry grid saves them;
//   its lines are edited (item, warehouse, kind, quantity) and deleted one
//   save at a time;
// - a collection: a money movement with random account, cheque and note
//   sides, saved, changed and deleted on its own.
#include <QApplication>
#include <QDateTime>
#include <QVector>
#include <cmath>
#include <cstdio>
#include <functional>
#include <random>

#include "data/Balmo_Language.h"
#include "data/DataModule1.h"
#include "data/DataModule2.h"
#include "data/DataModule4.h"
#include "data/DataModules.h"
#include "data/Globals.h"
#include "data/QueryLists.h"
#include "platform/Database.h"
#include "platform/Dataset.h"
#include "platform/Dialogs.h"
#include "platform/Workstation.h"

namespace {

void say(const QString& line) {
  std::fputs((line + QLatin1Char('\n')).toUtf8().constData(), stdout);
  std::fflush(stdout);
}

struct TradeKind {
  const QString* kind;
  bool inward;        // Genel_Islem "Giriş"
  const char* side;   // the account's side of the movement
  const char* debit;  // voucher accounts
  const char* credit;
};
const TradeKind kTradeKinds[] = {
    {&Islem_Faturali_Toptan_Satis, false, "Cari_Borc", "120.01", "600.01"},
    {&Islem_Toptan_Satis_Iade, true, "Cari_Alacak", "610.01", "120.01"},
    {&Islem_Faturali_Alis, true, "Cari_Alacak", "153.01", "320.01"},
    {&Islem_Alis_Iade, false, "Cari_Borc", "320.01", "153.01"},
};

struct StockKind {
  const QString* kind;
  bool inward;
};
const StockKind kStockKinds[] = {
    {&Islem_Fire, false},      {&Islem_Devir, true},       {&Islem_Sarf, false},
    {&Islem_Stok_Artir, true}, {&Islem_Stok_Azalt, false},
};

const char* const kWarehouses[] = {"MERKEZ", "ŞUBE", "İSKELE"};
const char* const kCustomerAccounts[] = {"120.001", "120.002", "120.003"};
const char* const kMovementSides[] = {"Cari_Borc",  "Cari_Alacak",  "Cek_Borc",  "Cek_Alacak",
                                      "Senet_Borc", "Senet_Alacak", "Kasa_Borc", "Kasa_Alacak"};

const TradeKind* tradeKind(const QString& kind) {
  for (const TradeKind& k : kTradeKinds)
    if (*k.kind == kind) return &k;
  return nullptr;
}

QString documentKey(qint64 no) { return QStringLiteral("BLG-%1").arg(no); }

class Poster {
 public:
  explicit Poster(quint64 seed) : seed_(seed), rng_(seed) {
    Dataset cards(&c(), QStringLiteral("SELECT Mal_Kodu FROM Stok WHERE COALESCE(Hizmet, '') <> 'True' ORDER BY "
                                       "Mal_Kodu"));
    for (cards.open(); !cards.eof(); cards.next()) {
      Card card{cards.field(QStringLiteral("Mal_Kodu")).asString(), {}};
      Dataset units(&c(), QStringLiteral("SELECT Birim FROM Birim WHERE Mal_Kodu = :k ORDER BY Birim"));
      units.setParam(QStringLiteral("k"), card.code);
      for (units.open(); !units.eof(); units.next()) card.units << units.field(QStringLiteral("Birim")).asString();
      if (!card.units.contains(QStringLiteral("Adet"))) card.units << QStringLiteral("Adet");
      cards_ << card;
    }
    if (cards_.isEmpty()) throw DatabaseError(QStringLiteral("the company has no stock card to post"));
  }

  // One operation, chosen and filled by the seed. Each operation tells
  // begin what it is about to do before it writes anything.
  void step(int n, const std::function<void(const QString&)>& begin) {
    n_ = n;
    begin_ = begin;
    const int roll = pick(0, 99);
    if (roll < 22) return newTradeDocument();
    if (roll < 34) return editTradeLine();
    if (roll < 40) return deleteTradeLine();
    if (roll < 45) return redateTradeDocument();
    if (roll < 57) return newStockDocument();
    if (roll < 67) return editStockLine();
    if (roll < 72) return deleteStockLine();
    if (roll < 86) return writeCollection(QString());
    if (roll < 95) return editCollection();
    return deleteCollection();
  }

 private:
  struct Card {
    QString code;
    QStringList units;
  };
  struct LineContent {
    QString item, unit, warehouse;
    double quantity, price;
  };

  static Connection& c() { return DataModule1->ADOZNT; }

  int pick(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng_); }
  double money() { return pick(100, 99999) / 100.0; }
  QDateTime date() { return QDateTime(QDate(2024, 1, 1).addDays(pick(0, 365)), QTime(0, 0)); }
  QString warehouse() { return QString::fromUtf8(kWarehouses[pick(0, 2)]); }
  LineContent lineContent() {
    const Card& card = cards_[pick(0, int(cards_.size()) - 1)];
    return {card.code, card.units[pick(0, int(card.units.size()) - 1)], warehouse(), double(pick(1, 20)), money()};
  }
  static double amount(double quantity, double price) { return std::round(quantity * price * 100) / 100; }

  // Record numbers of the rows a statement selects; one of them, or 0.
  qint64 any(const QString& sql) {
    QVector<qint64> keys;
    Dataset d(&c(), sql);
    for (d.open(); !d.eof(); d.next()) keys << d.fields().first()->asInteger();
    return keys.isEmpty() ? 0 : keys[pick(0, int(keys.size()) - 1)];
  }
  QString tradeKindList() {
    QStringList kinds;
    for (const TradeKind& k : kTradeKinds) kinds << QLatin1Char('\'') + *k.kind + QLatin1Char('\'');
    return kinds.join(QLatin1Char(','));
  }
  qint64 anyTradeLine() {
    return any(QStringLiteral("SELECT a.Kayit_No FROM Satis_Alt a JOIN Satis_Islem h ON h.Kayit_No = a.Islem_No "
                              "WHERE h.Islem_Turu IN (%1) ORDER BY a.Kayit_No")
                   .arg(tradeKindList()));
  }

  // ---- the shared datasets, as the windows use them

  Dataset& header(qint64 no) {
    Dataset& h = DataModule1->TableStok_Islem;
    if (!querylists::open(c(), QStringLiteral("Satis_Islem"), h, QStringLiteral("Kayit_No"), QString::number(no), true))
      throw DatabaseError(QStringLiteral("document %1 is gone").arg(no));
    return h;
  }
  Dataset& line(qint64 kayitNo) {
    Dataset& alt = DataModule1->TableStok_Islem_Alt;
    if (!querylists::open(c(), QStringLiteral("Satis_Alt"), alt, QStringLiteral("Kayit_No"), QString::number(kayitNo),
                          true))
      throw DatabaseError(QStringLiteral("line %1 is gone").arg(kayitNo));
    return alt;
  }

  qint64 newHeader(const QString& kind, const QDateTime& tarih, const QString& account) {
    Dataset& h = DataModule1->TableStok_Islem;
    querylists::findAll(c(), h, QStringLiteral("Satis_Islem"), false, QStringLiteral("Top 1 *"));
    EditScope row(h, EditScope::Append);
    h.field(QStringLiteral("Islem_Turu")).setValue(kind);
    h.field(QStringLiteral("Tarih")).setValue(tarih);
    h.field(QStringLiteral("Cari_Kod")).setValue(account);
    h.field(QStringLiteral("Genel_Toplam")).setValue(0.0);
    row.post();
    return h.field(QStringLiteral("Kayit_No")).asInteger();
  }

  static void setLine(Dataset& alt, const LineContent& l) {
    alt.field(QStringLiteral("Mal_Kodu")).setValue(l.item);
    alt.field(QStringLiteral("Miktar")).setValue(l.quantity);
    alt.field(QStringLiteral("Miktar_Birim")).setValue(l.unit);
    alt.field(QStringLiteral("Depo")).setValue(l.warehouse);
    alt.field(QStringLiteral("Fiyat")).setValue(l.price);
    alt.field(QStringLiteral("TLTutar")).setValue(amount(l.quantity, l.price));
  }
  static void setKind(Dataset& alt, const QString& kind, bool inward) {
    alt.field(QStringLiteral("Islem_Turu")).setValue(kind);
    alt.field(QStringLiteral("Genel_Islem")).setValue(inward ? Metin_Giris : Metin_Cikis);
  }

  void newLine(qint64 document, const QString& kind, bool inward, const QDateTime& tarih, const LineContent& l) {
    Dataset& alt = DataModule1->TableStok_Islem_Alt;
    querylists::findAll(c(), alt, QStringLiteral("Satis_Alt"), false, QStringLiteral("Top 1 *"));
    EditScope row(alt, EditScope::Append);
    alt.field(QStringLiteral("Islem_No")).setValue(document);
    setKind(alt, kind, inward);
    alt.field(QStringLiteral("Stok")).setValue(QStringLiteral("EVET"));
    alt.field(QStringLiteral("Fiyat_Kur")).setValue(QStringLiteral("TL"));
    alt.field(QStringLiteral("Tarih")).setValue(tarih);
    setLine(alt, l);
    row.post();
  }

  // The money movement of key: found and edited, or appended; set, posted.
  static void writeMovement(const QString& key, const std::function<void(Dataset&)>& set) {
    Dataset& m = DataModule1->TableAktifCari;
    const bool found = querylists::open(c(), QStringLiteral("Cari"), m, QStringLiteral("Cari_Kodu_A"), key, true);
    EditScope row(m, found ? EditScope::Edit : EditScope::Append);
    m.field(QStringLiteral("Cari_Kodu_A")).setValue(key);
    for (const char* side : kMovementSides) {
      m.field(QLatin1String(side)).setValue(0.0);
      m.field(QLatin1String(side) + QStringLiteral("_TL")).setValue(0.0);
    }
    set(m);
    row.post();
  }
  static void setSide(Dataset& m, const char* side, double value) {
    m.field(QLatin1String(side)).setValue(value);
    m.field(QLatin1String(side) + QStringLiteral("_TL")).setValue(value);
  }
  static void deleteMovement(const QString& key) {
    Dataset& m = DataModule1->TableAktifCari;
    if (querylists::open(c(), QStringLiteral("Cari"), m, QStringLiteral("Cari_Kodu_A"), key, true)) m.deleteRecord();
  }

  // The header's total, the account's movement and the voucher of a trade
  // document, after its lines: all follow the lines, or go with the last.
  void followLines(qint64 no, const QDateTime& tarih) {
    Dataset& h = header(no);
    const QString kind = h.field(QStringLiteral("Islem_Turu")).asString();
    const QString account = h.field(QStringLiteral("Cari_Kod")).asString();
    const TradeKind* k = tradeKind(kind);
    const int lines =
        c().scalar(QStringLiteral("SELECT COUNT(*) FROM Satis_Alt WHERE Islem_No = :n"), {{QStringLiteral("n"), no}})
            .toInt();
    const double total = c().scalar(QStringLiteral("SELECT SUM(TLTutar) FROM Satis_Alt WHERE Islem_No = :n"),
                                    {{QStringLiteral("n"), no}})
                             .toDouble();
    const QString aciklama = documentKey(no);
    if (lines == 0) {
      h.deleteRecord();
      deleteMovement(documentKey(no));
      DataModule2->Fis_Satir_Yaz(int(no), kind, tarih, QStringLiteral("Mahsup"), QLatin1String(k->debit), 0, 0,
                                 QStringLiteral("TL"), QStringLiteral("MUH_BORC"), aciklama);
      DataModule2->Fis_Satir_Yaz(int(no), kind, tarih, QStringLiteral("Mahsup"), QLatin1String(k->credit), 0, 0,
                                 QStringLiteral("TL"), QStringLiteral("MUH_ALACAK"), aciklama);
      return;
    }
    {
      EditScope row(h);
      h.field(QStringLiteral("Genel_Toplam")).setValue(total);
      h.field(QStringLiteral("Tarih")).setValue(tarih);
      row.post();
    }
    writeMovement(documentKey(no), [&](Dataset& m) {
      m.field(QStringLiteral("Car_Kod")).setValue(account);
      m.field(QStringLiteral("Islem_Turu")).setValue(kind);
      m.field(QStringLiteral("Tarih")).setValue(tarih);
      m.field(QStringLiteral("Ana_Table")).setValue(double(no));
      setSide(m, k->side, total);
    });
    DataModule2->Fis_Satir_Yaz(int(no), kind, tarih, QStringLiteral("Mahsup"), QLatin1String(k->debit), total, 0,
                               QStringLiteral("TL"), QStringLiteral("MUH_BORC"), aciklama);
    DataModule2->Fis_Satir_Yaz(int(no), kind, tarih, QStringLiteral("Mahsup"), QLatin1String(k->credit), 0, total,
                               QStringLiteral("TL"), QStringLiteral("MUH_ALACAK"), aciklama);
  }

  // ---- trade documents: one transaction each

  void newTradeDocument() {
    const TradeKind& k = kTradeKinds[pick(0, 3)];
    const QDateTime tarih = date();
    begin_(QStringLiteral("new trade document (%1)").arg(*k.kind));
    Transaction t(c());
    const qint64 no = newHeader(*k.kind, tarih, QString::fromLatin1(kCustomerAccounts[pick(0, 2)]));
    for (int i = pick(1, 4); i > 0; --i) newLine(no, *k.kind, k.inward, tarih, lineContent());
    followLines(no, tarih);
    t.commit();
  }

  void editTradeLine() {
    const qint64 n = anyTradeLine();
    if (n == 0) return newTradeDocument();
    begin_(QStringLiteral("edit trade line %1").arg(n));
    Transaction t(c());
    Dataset& alt = line(n);
    const qint64 no = alt.field(QStringLiteral("Islem_No")).asInteger();
    const QDateTime tarih = alt.field(QStringLiteral("Tarih")).asDateTime();
    LineContent l = lineContent();
    {
      EditScope row(alt);
      if (pick(0, 2) > 0) {  // mostly the quantity alone
        l.item = alt.field(QStringLiteral("Mal_Kodu")).asString();
        l.unit = alt.field(QStringLiteral("Miktar_Birim")).asString();
        l.warehouse = alt.field(QStringLiteral("Depo")).asString();
        l.price = alt.field(QStringLiteral("Fiyat")).asFloat();
      }
      setLine(alt, l);
      row.post();
    }
    followLines(no, tarih);
    t.commit();
  }

  void deleteTradeLine() {
    const qint64 n = anyTradeLine();
    if (n == 0) return newTradeDocument();
    begin_(QStringLiteral("delete trade line %1").arg(n));
    Transaction t(c());
    Dataset& alt = line(n);
    const qint64 no = alt.field(QStringLiteral("Islem_No")).asInteger();
    const QDateTime tarih = alt.field(QStringLiteral("Tarih")).asDateTime();
    alt.deleteRecord();
    followLines(no, tarih);
    t.commit();
  }

  void redateTradeDocument() {
    const qint64 n = anyTradeLine();
    if (n == 0) return newTradeDocument();
    const qint64 no =
        c().scalar(QStringLiteral("SELECT Islem_No FROM Satis_Alt WHERE Kayit_No = :n"), {{QStringLiteral("n"), n}})
            .toLongLong();
    const QDateTime tarih = date();
    begin_(QStringLiteral("re-date trade document %1 to %2").arg(no).arg(tarih.date().toString(Qt::ISODate)));
    Transaction t(c());
    QVector<qint64> lines;
    Dataset d(&c(), QStringLiteral("SELECT Kayit_No FROM Satis_Alt WHERE Islem_No = :n ORDER BY Kayit_No"));
    d.setParam(QStringLiteral("n"), no);
    for (d.open(); !d.eof(); d.next()) lines << d.field(QStringLiteral("Kayit_No")).asInteger();
    for (qint64 kayitNo : lines) {
      Dataset& alt = line(kayitNo);
      EditScope row(alt);
      alt.field(QStringLiteral("Tarih")).setValue(tarih);
      row.post();
    }
    followLines(no, tarih);
    t.commit();
  }

  // ---- stock documents: every save on its own

  void newStockDocument() {
    const StockKind& k = kStockKinds[pick(0, 4)];
    const QDateTime tarih = date();
    begin_(QStringLiteral("new stock document (%1)").arg(*k.kind));
    const qint64 no = newHeader(*k.kind, tarih, QString());
    for (int i = pick(1, 4); i > 0; --i) newLine(no, *k.kind, k.inward, tarih, lineContent());
  }

  qint64 anyStockLine() {
    QStringList kinds;
    for (const StockKind& k : kStockKinds) kinds << QLatin1Char('\'') + *k.kind + QLatin1Char('\'');
    return any(QStringLiteral("SELECT Kayit_No FROM Satis_Alt WHERE Islem_Turu IN (%1) ORDER BY Kayit_No")
                   .arg(kinds.join(QLatin1Char(','))));
  }

  void editStockLine() {
    const qint64 n = anyStockLine();
    if (n == 0) return newStockDocument();
    begin_(QStringLiteral("edit stock line %1").arg(n));
    Dataset& alt = line(n);
    EditScope row(alt);
    LineContent l = lineContent();
    if (pick(0, 1) == 0) {
      l.item = alt.field(QStringLiteral("Mal_Kodu")).asString();
      l.unit = QStringLiteral("Adet");
    }
    if (pick(0, 1) == 0) l.warehouse = alt.field(QStringLiteral("Depo")).asString();
    setLine(alt, l);
    if (pick(0, 3) == 0) {
      const StockKind& k = kStockKinds[pick(0, 4)];
      setKind(alt, *k.kind, k.inward);
    }
    row.post();
  }

  void deleteStockLine() {
    const qint64 n = anyStockLine();
    if (n == 0) return newStockDocument();
    begin_(QStringLiteral("delete stock line %1").arg(n));
    line(n).deleteRecord();
  }

  // ---- collections: every save on its own

  void writeCollection(QString key) {
    if (key.isEmpty()) {
      key = QStringLiteral("TAH-%1-%2").arg(seed_).arg(n_);
      begin_(QStringLiteral("new collection ") + key);
    }
    const QString account = QString::fromLatin1(kCustomerAccounts[pick(0, 2)]);
    const QDateTime tarih = date();
    QVector<QPair<const char*, double>> sides;
    for (const char* side : kMovementSides)
      if (pick(0, 4) < 2) sides.append({side, money()});
    if (sides.isEmpty()) sides.append({"Cari_Alacak", money()});
    writeMovement(key, [&](Dataset& m) {
      m.field(QStringLiteral("Car_Kod")).setValue(account);
      m.field(QStringLiteral("Islem_Turu")).setValue(Islem_Tahsilat);
      m.field(QStringLiteral("Tarih")).setValue(tarih);
      m.field(QStringLiteral("Cek_Kur")).setValue(QStringLiteral("TL"));
      m.field(QStringLiteral("Senet_Kur")).setValue(QStringLiteral("TL"));
      for (const auto& [side, value] : sides) setSide(m, side, value);
    });
  }

  QString anyCollection() {
    const qint64 n = any(QStringLiteral("SELECT Cari_Kayit_No FROM Cari WHERE Islem_Turu = '%1' ORDER BY "
                                        "Cari_Kayit_No")
                             .arg(Islem_Tahsilat));
    if (n == 0) return {};
    return c()
        .scalar(QStringLiteral("SELECT Cari_Kodu_A FROM Cari WHERE Cari_Kayit_No = :n"), {{QStringLiteral("n"), n}})
        .toString();
  }

  void editCollection() {
    const QString key = anyCollection();
    if (!key.isEmpty()) begin_(QStringLiteral("change collection ") + key);
    writeCollection(key);
  }

  void deleteCollection() {
    const QString key = anyCollection();
    if (key.isEmpty()) return writeCollection(QString());
    begin_(QStringLiteral("delete collection ") + key);
    deleteMovement(key);
  }

  quint64 seed_;
  std::mt19937_64 rng_;
  QVector<Card> cards_;
  int n_ = 0;
  std::function<void(const QString&)> begin_;
};

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  if (argc < 2) {
    std::fputs("usage: balmo_posting_loop <seed> [operations]\n", stderr);
    return 1;
  }
  const quint64 seed = QByteArray(argv[1]).toULongLong();
  const int operations = argc > 2 ? QByteArray(argv[2]).toInt() : 0;

  dialogs::Script script;  // a box would wait for a user who is not there
  int n = 0;
  QString what;
  try {
    createDataModules();
    Varsayilan_Kasa_Kodu = QStringLiteral("MERKEZ");  // the workstation's desk
    if (!script.shown().isEmpty())
      throw DatabaseError(QStringLiteral("the data modules did not open: %1").arg(script.shown().first().text));
    Poster poster(seed);
    say(QStringLiteral("ready"));
    for (n = 1; operations == 0 || n <= operations; ++n) {
      poster.step(n, [&](const QString& w) {
        what = w;
        say(QStringLiteral("begin %1 %2").arg(n).arg(w));
      });
      if (!script.shown().isEmpty())
        throw DatabaseError(
            QStringLiteral("a box was shown: %1: %2").arg(script.shown().first().caption, script.shown().first().text));
      say(QStringLiteral("ok %1").arg(n));
    }
  } catch (const DatabaseError& e) {
    std::fprintf(stderr, "operation %d (%s) failed: %s\n", n, qUtf8Printable(what), qUtf8Printable(e.message()));
    return 2;
  } catch (const UserError& e) {
    std::fprintf(stderr, "operation %d (%s) refused: %s: %s\n", n, qUtf8Printable(what), qUtf8Printable(e.caption()),
                 qUtf8Printable(e.message()));
    return 2;
  } catch (const Abort&) {
    std::fprintf(stderr, "operation %d (%s) stopped silently\n", n, qUtf8Printable(what));
    return 2;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "operation %d (%s) failed: %s\n", n, qUtf8Printable(what), e.what());
    return 2;
  }
  destroyDataModules();
  workstation::reset();
  return 0;
}
