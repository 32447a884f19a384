// The serial register after serial commands and rollbacks: each kind class
// moves the serials a command added and no others, a serial out already is
// not sold twice, a rollback gives every serial the state it had before the
// line (by the kind of the line), and a failing statement leaves nothing
// changed.
#include <gtest/gtest.h>

#include <QDate>
#include <QHash>
#include <QSqlQuery>

#include "TestDatabase.h"
#include "data/Fields.h"
#include "data/Seri_Kayit.h"
#include "fixtures/ModelTables.h"
#include "platform/Dialogs.h"

namespace {


// The direction of a kind's lines.
QString directionOf(const QString& tur) {
  static const QStringList giris{L("Alış"),
                                 L("Toptan Satış İade"),
                                 L("Perakende Satış İade"),
                                 L("Alınan Konsinye"),
                                 L("Verilen İade Konsinye"),
                                 L("Alınan Hediye"),
                                 L("Stok Artır"),
                                 L("Devir")};
  return giris.contains(tur) ? L("Giriş") : L("Çıkış");
}

class SeriKayit : public DatabaseTest {
 protected:
  void SetUp() override {
    DatabaseTest::SetUp();
    if (HasFatalFailure()) return;
    fixtures::createTables(*db, {"Satis_Islem", "Satis_Alt", "Islem_Kur", "Seri_No", "Barkod", "Para"});
    db->exec(QStringLiteral("INSERT INTO Para (Kisaltma, Kur) VALUES ('TL', 1)"));
    db->exec(QStringLiteral("INSERT INTO Para (Kisaltma, Kur) VALUES ('USD', 28)"));
  }

  qint64 lastKey(const char* table) {
    return db->scalar(QStringLiteral("Select Max(Kayit_No) From %1").arg(QLatin1String(table))).toLongLong();
  }

  // A document of one line: the header of the kind and date, its TL and
  // USD rates (USD 30, not the day's 28), the line at the price, and one
  // Seri_no row per serial. Returns the line's Kayit_No and numbers it
  // "#n" for reg().
  qint64 document(const QString& tur, const QDate& tarih, double fiyat, const QString& kur,
                  const QStringList& seriler) {
    db->exec(QStringLiteral("Insert Into Satis_Islem (Islem_Turu, Tarih) Values (:t, :d)"),
             {{QStringLiteral("t"), tur}, {QStringLiteral("d"), tarih}});
    const qint64 h = lastKey("Satis_Islem");
    for (const auto& [k, v] : {std::pair{L("TL"), 1.0}, std::pair{L("USD"), 30.0}})
      db->exec(QStringLiteral("Insert Into Islem_Kur (Islem_No, Kisaltma, Kur) Values (:h, :k, :v)"),
               {{QStringLiteral("h"), h}, {QStringLiteral("k"), k}, {QStringLiteral("v"), v}});
    db->exec(QStringLiteral("Insert Into Satis_Alt (Islem_No, Islem_Turu, Tarih, Mal_Kodu, Miktar, Miktar_Birim, "
                            "Genel_Islem, Stok, Fiyat, Fiyat_Kur) Values (:h, :t, :d, 'S1', 1, 'Adet', :g, 'EVET', "
                            ":f, :k)"),
             {{QStringLiteral("h"), h},
              {QStringLiteral("t"), tur},
              {QStringLiteral("d"), tarih},
              {QStringLiteral("g"), directionOf(tur)},
              {QStringLiteral("f"), fiyat},
              {QStringLiteral("k"), kur}});
    const qint64 line = lastKey("Satis_Alt");
    names_.insert(line, QStringLiteral("#%1").arg(names_.size() + 1));
    for (const QString& s : seriler) serialRow(line, s, fiyat, kur);
    return line;
  }

  qint64 serialRow(qint64 line, const QString& seri, double fiyat = 0, const QString& kur = L("TL")) {
    db->exec(QStringLiteral("Insert Into Seri_no (Islem_No, Mal_Kodu, Islem_Fiyat, Islem_Kur, TL_Tutar, Seri_no) "
                            "Values (:l, 'S1', :f, :k, :tl, :s)"),
             {{QStringLiteral("l"), line},
              {QStringLiteral("f"), fiyat},
              {QStringLiteral("k"), kur},
              {QStringLiteral("tl"), fiyat * (kur == L("USD") ? 30 : 1)},
              {QStringLiteral("s"), seri}});
    return db->scalar(QStringLiteral("Select Max(Kayit_no) From Seri_no")).toLongLong();
  }

  // A serial command on a new document: the snapshot, the rows added, the
  // register update. Returns the line.
  qint64 command(const QString& tur, const QDate& tarih, double fiyat, const QString& kur, const QStringList& seriler,
                 QStringList* refused = nullptr) {
    const qint64 line = document(tur, tarih, fiyat, kur, {});
    const SerialSnapshot before = Seri_No_Onc(*db, line);
    for (const QString& s : seriler) serialRow(line, s, fiyat, kur);
    const QStringList r = Seri_Kayit_Guncelle(*db, line, tur, before);
    if (refused) *refused = r;
    return line;
  }

  void registerRow(const QString& seri, const QString& durum, qint64 alisNumara = 0, qint64 satisNumara = 0) {
    db->exec(QStringLiteral("Insert Into Barkod (Barkod, Stok_Kodu, Durum, Alis_Fiyat, Alis_Kur, Alis_TL, Alis_Numara, "
                            "Satis_Numara) Values (:b, 'S1', :d, 5, 'TL', 5, :a, :s)"),
             {{QStringLiteral("b"), seri},
              {QStringLiteral("d"), durum},
              {QStringLiteral("a"), alisNumara},
              {QStringLiteral("s"), satisNumara}});
  }

  // The register row of a serial: state, purchase price, currency, local
  // amount and line, then the same of the sale; lines as "#n"; "-" when the
  // serial is not registered.
  QString reg(const QString& seri) {
    QSqlQuery& q = db->run(QStringLiteral("Select Durum, Alis_Fiyat, Alis_Kur, Alis_TL, Alis_Numara, Satis_Fiyat, "
                                          "Satis_Kur, Satis_TL, Satis_Numara From Barkod Where Barkod=:b"),
                           {{QStringLiteral("b"), seri}});
    QStringList out;
    if (q.next()) {
      for (int i = 0; i < 9; ++i) {
        const QVariant v = q.value(i);
        if (v.isNull()) {
          out << QString();
        } else if (i == 4 || i == 8) {
          out << names_.value(v.toLongLong(), v.toString());
        } else if (i == 1 || i == 3 || i == 5 || i == 7) {
          out << QString::number(v.toDouble());
        } else {
          out << v.toString();
        }
      }
    }
    db->release(q);
    return out.isEmpty() ? QStringLiteral("-") : out.join(QLatin1Char(' '));
  }

  QStringList lineSerials(qint64 line) {
    QStringList out;
    QSqlQuery& q = db->run(QStringLiteral("Select Seri_no From Seri_no Where Islem_No=:l Order By Kayit_no"),
                           {{QStringLiteral("l"), line}});
    while (q.next()) out << q.value(0).toString();
    db->release(q);
    return out;
  }

  static QStringList warnings(const dialogs::Script& script) {
    QStringList out;
    for (const dialogs::Shown& s : script.shown()) out << s.caption + QStringLiteral(": ") + s.text;
    return out;
  }

  QHash<qint64, QString> names_;
};

const QDate d1(2024, 1, 10), d2(2024, 2, 10), d3(2024, 3, 10), d4(2024, 4, 10), d5(2024, 5, 10);

// Each kind class on a line that held serial OLD before the command and
// gets serial A from it. OLD's register row is in the state the class moves
// from, so any touch would show; A starts as the case says.
TEST_P(SeriKayit, TheUpdateMovesOnlyTheAddedSerialsByKindClass) {
  struct Case {
    const char* kind;
    const char* aBefore;  // "" not registered, else its Durum
    const char* oldState;
    const char* aAfter;
    const char* refusal;  // "" none; the serial's row then leaves the line
  };
  // Line "#1" is the command's line; A, when registered, was bought on
  // line 0 at 5 TL. The line sells at 20 USD (document rate 30).
  const Case cases[] = {
      {"Toptan Satış", "True", "True", "False 5 TL 5 0 20 USD 600 #1", ""},
      {"Perakende Satış", "True", "True", "False 5 TL 5 0 20 USD 600 #1", ""},
      {"Verilen Konsinye", "True", "True", "False 5 TL 5 0 20 USD 600 #1", ""},
      {"Verilen Hediye", "True", "True", "False 5 TL 5 0 20 USD 600 #1", ""},
      {"Toptan Satış", "False", "True", "False 5 TL 5 0    0", "A Seri Numaralı Mal Stokta Kalmadı...!"},
      {"Perakende Satış", "", "True", "-", "A Seri Numarasına Rastlanamadı...!"},
      {"Toptan Satış İade", "False", "False", "True 5 TL 5 0    #1", ""},
      {"Perakende Satış İade", "False", "False", "True 5 TL 5 0    #1", ""},
      {"Verilen İade Konsinye", "False", "False", "True 5 TL 5 0    #1", ""},
      {"Toptan Satış İade", "True", "False", "True 5 TL 5 0    0", "A Seri Numaralı Mal Zaten Stokta...!"},
      {"Alış İade", "True", "True", "False 5 TL 5 0    #1", ""},
      {"Alınan İade Konsinye", "True", "True", "False 5 TL 5 0    #1", ""},
      {"Alış İade", "False", "True", "False 5 TL 5 0    0", "A Seri Numaralı Mal Stokta Kalmadı...!"},
      {"Alış", "", "False", "True 20 USD 600 #1    0", ""},
      {"Alınan Hediye", "", "False", "True 20 USD 600 #1    0", ""},
      {"Alınan Konsinye", "False", "False", "True 20 USD 600 #1    0", ""},
      {"Stok Artır", "True", "True", "True 5 TL 5 0    0", ""},
      {"Fire", "True", "True", "False 5 TL 5 0 20 USD 600 #1", ""},
      {"Devir", "", "False", "True 20 USD 600 #1    0", ""},
  };
  for (const Case& c : cases) {
    const QString tur = L(c.kind);
    SCOPED_TRACE(c.kind + std::string(" from ") + c.aBefore);
    db->exec(QStringLiteral("Delete From Barkod"));
    db->exec(QStringLiteral("Delete From Seri_no"));
    db->exec(QStringLiteral("Delete From Satis_Alt"));
    names_.clear();
    if (*c.aBefore) registerRow(L("A"), L(c.aBefore));
    const qint64 line = document(tur, d1, 20, L("USD"), {L("OLD")});
    registerRow(L("OLD"), L(c.oldState), line - 1, line - 1);
    const QString oldBefore = reg(L("OLD"));

    dialogs::Script script;
    const SerialSnapshot before = Seri_No_Onc(*db, line);
    serialRow(line, L("A"), 20, L("USD"));
    const QStringList refused = Seri_Kayit_Guncelle(*db, line, tur, before);

    EXPECT_EQ(reg(L("A")), L(c.aAfter));
    EXPECT_EQ(reg(L("OLD")), oldBefore);
    if (*c.refusal) {
      EXPECT_EQ(refused, QStringList{L(c.refusal)});
      EXPECT_EQ(warnings(script), QStringList{L("Seri No: ") + L(c.refusal)});
      EXPECT_EQ(lineSerials(line), QStringList{L("OLD")});
    } else {
      EXPECT_TRUE(refused.isEmpty());
      EXPECT_TRUE(script.shown().isEmpty());
      EXPECT_EQ(lineSerials(line), (QStringList{L("OLD"), L("A")}));
    }
  }
}

// A serial sold is out: the next sale of it, on the same or another line,
// is refused and leaves the first sale's data; the same serial typed twice
// in one command is sold once.
TEST_P(SeriKayit, ASerialOutIsNotSoldTwice) {
  dialogs::Script script;
  const qint64 alis = command(L("Alış"), d1, 10, L("TL"), {L("A"), L("B")});
  QStringList refused;
  const qint64 satis = command(L("Toptan Satış"), d2, 20, L("TL"), {L("A"), L("a")}, &refused);
  EXPECT_EQ(refused, QStringList{L("a Seri Numaralı Mal Stokta Kalmadı...!")});
  EXPECT_EQ(lineSerials(satis), QStringList{L("A")});
  const qint64 ikinci = command(L("Perakende Satış"), d3, 99, L("TL"), {L("A"), L("B")}, &refused);
  EXPECT_EQ(refused, QStringList{L("A Seri Numaralı Mal Stokta Kalmadı...!")});
  EXPECT_EQ(lineSerials(ikinci), QStringList{L("B")});
  EXPECT_EQ(reg(L("A")), L("False 10 TL 10 #1 20 TL 20 #2"));
  EXPECT_EQ(reg(L("B")), L("False 10 TL 10 #1 99 TL 99 #3"));
  (void)alis;
}

// Each rollback of a line (or of one serial) on a short history of
// documents made through the register update, in date order.
TEST_P(SeriKayit, ARollbackGivesTheRegisterTheStateBeforeTheLine) {
  struct Doc {
    const char* kind;
    QDate date;
    double price;
    const char* currency;
    QStringList serials;
  };
  struct Case {
    const char* what;
    QVector<Doc> docs;
    int rolledBack;      // 1-based document whose line is rolled back
    const char* serial;  // "" all the line's serials
    QVector<std::pair<const char*, const char*>> after;
    QStringList lineKeeps;  // the rolled-back line's serial rows afterwards
  };
  const QStringList A{L("A")}, AB{L("A"), L("B'2")};
  const Case cases[] = {
      {"a sale of a serial that came back earlier: in stock, the return as its sale",
       {{"Alış", d1, 10, "TL", A},
        {"Toptan Satış", d2, 20, "TL", A},
        {"Toptan Satış İade", d3, 18, "USD", A},
        {"Toptan Satış", d4, 25, "USD", A}},
       4,
       "",
       {{"A", "True 10 TL 10 #1 18 USD 540 #3"}},
       {}},
      {"a sale of a serial that never came back: in stock, the sale data kept",
       {{"Alış", d1, 10, "TL", A}, {"Perakende Satış", d2, 20, "USD", A}},
       2,
       "",
       {{"A", "True 10 TL 10 #1 20 USD 600 #2"}},
       {}},
      {"a sale return: sold again by the latest other outgoing line",
       {{"Alış", d1, 10, "TL", A},
        {"Toptan Satış", d2, 20, "TL", A},
        {"Toptan Satış İade", d3, 20, "TL", A},
        {"Perakende Satış", d4, 30, "TL", A},
        {"Perakende Satış İade", d5, 30, "TL", A}},
       5,
       "",
       {{"A", "False 10 TL 10 #1 30 TL 30 #4"}},
       {}},
      {"a first purchase: its serials leave the register",
       {{"Alış", d1, 10, "TL", AB}},
       1,
       "",
       {{"A", "-"}, {"B'2", "-"}},
       {}},
      {"a purchase of a serial bought before: that purchase back, out",
       {{"Alış", d1, 10, "TL", A}, {"Toptan Satış", d2, 20, "TL", A}, {"Alış", d3, 12, "USD", A}},
       3,
       "",
       {{"A", "False 10 TL 10 #1 20 TL 20 #2"}},
       {}},
      {"one serial of a sale: only its row and register entry",
       {{"Alış", d1, 10, "TL", AB}, {"Toptan Satış", d2, 20, "TL", AB}},
       2,
       "B'2",
       {{"A", "False 10 TL 10 #1 20 TL 20 #2"}, {"B'2", "True 10 TL 10 #1 20 TL 20 #2"}},
       A},
      {"one serial of a purchase: only that serial leaves",
       {{"Alış", d1, 10, "TL", AB}},
       1,
       "A",
       {{"A", "-"}, {"B'2", "True 10 TL 10 #1    0"}},
       {L("B'2")}},
      {"a note's purchase return of a piece a customer returned: in stock, that return's price as its sale",
       {{"Alış", d1, 10, "TL", A},
        {"Toptan Satış", d2, 20, "TL", A},
        {"Toptan Satış İade", d3, 18, "USD", A},
        {"Alış İade", d4, 9, "TL", A}},
       4,
       "",
       {{"A", "True 10 TL 10 #1 18 USD 540 #3"}},
       {}},
      {"an invoice's purchase return of a piece a customer returned: in stock, its sale data as before it",
       {{"Alış", d1, 10, "TL", A},
        {"Toptan Satış", d2, 20, "TL", A},
        {"Toptan Satış İade", d3, 18, "USD", A},
        {"Faturalı Alış İade", d4, 9, "TL", A}},
       4,
       "",
       {{"A", "True 10 TL 10 #1 20 TL 20 #3"}},
       {}},
      {"one serial of an invoice's purchase return of pieces only bought: in stock, no sale line",
       {{"Alış", d1, 10, "TL", AB}, {"Faturalı Alış İade", d2, 9, "TL", AB}},
       2,
       "B'2",
       {{"A", "False 10 TL 10 #1    #2"}, {"B'2", "True 10 TL 10 #1    0"}},
       A},
      {"a slip kind: the register untouched",
       {{"Alış", d1, 10, "TL", A}, {"Stok Artır", d2, 15, "TL", A}},
       2,
       "",
       {{"A", "True 10 TL 10 #1    0"}},
       {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (const char* t : {"Barkod", "Seri_no", "Satis_Alt", "Satis_Islem", "Islem_Kur"})
      db->exec(QStringLiteral("Delete From %1").arg(QLatin1String(t)));
    names_.clear();
    QVector<qint64> lines;
    for (const Doc& d : c.docs) {
      QStringList refused;
      lines << command(L(d.kind), d.date, d.price, L(d.currency), d.serials, &refused);
      ASSERT_TRUE(refused.isEmpty()) << refused.join(QLatin1Char('\n')).toStdString();
    }
    rollBackSerials(*db, lines[c.rolledBack - 1], L(c.docs[c.rolledBack - 1].kind), L(c.serial));
    for (const auto& [seri, state] : c.after) EXPECT_EQ(reg(L(seri)), L(state)) << seri;
    EXPECT_EQ(lineSerials(lines[c.rolledBack - 1]), c.lineKeeps);
  }
}

// The public steps in the callers' order, the line's rows deleted by the
// caller between them; the rows of the line do not count as its serials'
// latest movement even before they are deleted.
TEST_P(SeriKayit, TheStepsFindTheSerialsAndTheirLatestOtherMovement) {
  const qint64 alis = command(L("Alış"), d1, 10, L("TL"), {L("A"), L("C")});
  const qint64 satis = command(L("Toptan Satış"), d2, 20, L("TL"), {L("A"), L("C")});
  const qint64 iade = command(L("Toptan Satış İade"), d3, 20, L("TL"), {L("A")});
  const qint64 tekrar = command(L("Perakende Satış"), d4, 25, L("TL"), {L("A")});
  // C, sold by line 2, is not on line 4: it keeps that sale.
  SerialRollback geri(*db, tekrar, L("Perakende Satış"));
  geri.Seri_Listesi_Al();
  EXPECT_EQ(geri.serials(), QStringList{L("A")});
  geri.Seri_Son_Hareket_Bul();
  ASSERT_EQ(geri.movements().size(), 1);
  EXPECT_EQ(geri.movements()[0].satir, iade);
  db->exec(QStringLiteral("Delete From Seri_no Where Islem_No=:l"), {{QStringLiteral("l"), tekrar}});
  geri.Seri_Kayit_Geri_Al();
  geri.commit();
  EXPECT_EQ(reg(L("A")), L("True 10 TL 10 #1 20 TL 20 #3"));
  EXPECT_EQ(reg(L("C")), L("False 10 TL 10 #1 20 TL 20 #2"));
  (void)alis;
  (void)satis;
}

// A statement of the rollback that fails (here the register refuses the
// delete) takes back what the steps before it wrote and the line's rows
// deleted with it; inside a caller's transaction, the caller's work too.
TEST_P(SeriKayit, AFailingStatementTakesTheWholeRollbackBack) {
  const qint64 ilk = command(L("Alış"), d1, 10, L("TL"), {L("A")});
  command(L("Toptan Satış"), d2, 20, L("TL"), {L("A")});
  const qint64 alis = command(L("Alış"), d3, 12, L("USD"), {L("A"), L("B")});
  const QString aBefore = reg(L("A")), bBefore = reg(L("B"));
  ASSERT_EQ(aBefore, L("True 12 USD 360 #3 20 TL 20 #2"));
  if (isSqlite()) {
    db->exec(
        QStringLiteral("CREATE TRIGGER Barkod_Silinmez BEFORE DELETE ON Barkod "
                       "BEGIN SELECT RAISE(ABORT, 'silinemez'); END"));
  } else {
    db->exec(
        QStringLiteral("CREATE FUNCTION Barkod_Silinmez() RETURNS trigger LANGUAGE plpgsql AS "
                       "$$ BEGIN RAISE EXCEPTION 'silinemez'; END $$"));
    db->exec(
        QStringLiteral("CREATE TRIGGER Barkod_Silinmez BEFORE DELETE ON Barkod FOR EACH ROW "
                       "EXECUTE FUNCTION Barkod_Silinmez()"));
  }

  EXPECT_THROW(rollBackSerials(*db, alis, L("Alış")), DatabaseError);
  EXPECT_EQ(reg(L("A")), aBefore);
  EXPECT_EQ(reg(L("B")), bBefore);
  EXPECT_EQ(lineSerials(alis), (QStringList{L("A"), L("B")}));

  {
    Transaction caller(*db);
    db->exec(QStringLiteral("Update Satis_Alt Set Miktar=7 Where Kayit_No=:l"), {{QStringLiteral("l"), ilk}});
    EXPECT_THROW(rollBackSerials(*db, alis, L("Alış")), DatabaseError);
  }
  EXPECT_EQ(db->scalar(QStringLiteral("Select Miktar From Satis_Alt Where Kayit_No=:l"), {{QStringLiteral("l"), ilk}})
                .toDouble(),
            1);
  EXPECT_EQ(reg(L("A")), aBefore);
  EXPECT_EQ(lineSerials(alis), (QStringList{L("A"), L("B")}));
}

BALMO_ON_BOTH_ENGINES(SeriKayit);

}  // namespace
