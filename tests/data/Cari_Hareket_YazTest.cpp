// The one writer of money movements on both engines: an upsert by key that
// keeps one row per key with its record number and ledger rows, the delete
// by key, refused keys, a failure inside the caller's transaction; and the
// movement check of the invariants (shared keys, receipt rows without their
// line).
#include <gtest/gtest.h>

#include <QDateTime>
#include <algorithm>
#include <optional>

#include "data/Cari_Hareket.h"
#include "data/DataModule1.h"
#include "data/Fields.h"
#include "data/Globals.h"
#include "fixtures/CariFixture.h"
#include "fixtures/Invariants.h"

namespace {

class CariHareketYaz : public CariTest {
 protected:
  QStringList ledgerKeys(qint64 kayitNo) {
    QStringList out;
    QSqlQuery& q = db->run(L("SELECT Cari_Kod FROM GCari WHERE Islem_No = :n ORDER BY Cari_Kod"), {{L("n"), kayitNo}});
    while (q.next()) out << q.value(0).toString();
    db->release(q);
    return out;
  }

  QStringList letters(qint64 kayitNo, const QStringList& ls) {
    QStringList out;
    for (const QString& l : ls) out << QString::number(kayitNo) + l;
    return out;
  }

  int rows(const QString& key) { return count(L("SELECT COUNT(*) FROM Cari WHERE Cari_Kodu_A = :k"), {{L("k"), key}}); }

  QString lastLogSubject() {
    return db->scalar(L("SELECT Islem_T FROM Logfile ORDER BY Kayit_no DESC LIMIT 1")).toString();
  }
};

// Each step writes one key; the table says whether it found the row of an
// earlier step (and so kept its record number), and which ledger rows the
// row has afterwards.
TEST_P(CariHareketYaz, WritingAKeyAgainEditsItsRowAndItsLedgerRows) {
  const auto withText = [](std::initializer_list<std::pair<const char*, double>> a, const char* aciklama) {
    const auto set = amounts(a);
    return [set, aciklama](Dataset& c) {
      set(c);
      if (aciklama) c.field(L("Aciklama")).setValue(L(aciklama));
      c.field(L("Car_Kod")).setValue(L("M001"));
    };
  };
  const struct Step {
    const char* what;
    const char* key;
    std::function<void(Dataset&)> fill;
    int sameAs;  // the step whose row this one edits; -1 for a new row
    QStringList ledger;
    const char* aciklama;  // the row's text afterwards
  } steps[] = {
      {"a new key appends", "12K5,5", withText({{"Cari_Borc", 100}}, "ilk"), -1, {"A"}, "ilk"},
      {"the same key edits",
       "12K5,5",
       withText({{"Cari_Borc", 80}, {"Cari_Alacak", 20}}, nullptr),
       0,
       {"A", "B"},
       "ilk"},
      {"a side set to 0 loses its ledger row",
       "12K5,5",
       withText({{"Cari_Alacak", 20}, {"Cek_Borc", 5}}, nullptr),
       0,
       {"B", "C"},
       "ilk"},
      {"a key the first one begins with is its own",
       "12K5",
       withText({{"Senet_Alacak", 7}}, "kısa"),
       -1,
       {"F"},
       "kısa"},
      {"a key with quote and percent signs", "12'%_", withText({{"Kasa_Borc", 9}}, "işaret"), -1, {}, "işaret"},
      {"cash only leaves no ledger rows", "12K5,5", withText({{"Kasa_Alacak", 20}}, "son"), 0, {}, "son"},
  };
  std::vector<qint64> numbers;
  for (const Step& s : steps) {
    SCOPED_TRACE(s.what);
    const QString key = L(s.key);
    const qint64 n = Cari_Hareket_Yaz(key, s.fill);
    numbers.push_back(n);
    if (s.sameAs >= 0)
      EXPECT_EQ(n, numbers[size_t(s.sameAs)]);
    else
      EXPECT_EQ(std::count(numbers.begin(), numbers.end(), n), 1);
    EXPECT_EQ(rows(key), 1);
    EXPECT_EQ(ledgerKeys(n), letters(n, s.ledger));
    EXPECT_EQ(db->scalar(L("SELECT Aciklama FROM Cari WHERE Cari_Kayit_No = :n"), {{L("n"), n}}).toString(),
              L(s.aciklama));
    // The dataset stands on the saved row, still selecting by its key.
    Dataset& c = DataModule1->TableAktifCari;
    EXPECT_EQ(c.state(), DatasetState::Browse);
    EXPECT_EQ(c.field(L("Cari_Kayit_No")).asInteger(), n);
    EXPECT_TRUE(Cari_Hareket_Bul(key));
    EXPECT_EQ(c.recordCount(), 1);
    const QStringList faults = fixtures::ledgerFaults(*db) + fixtures::movementFaults(*db);
    EXPECT_TRUE(faults.isEmpty()) << faults.join(QLatin1Char('\n')).toStdString();
  }
  EXPECT_EQ(count(L("SELECT COUNT(*) FROM Cari")), 3);
}

TEST_P(CariHareketYaz, DeletingAKeyTakesItsRowAndLedgerRowsOnly) {
  const qint64 n = Cari_Hareket_Yaz(L("40X"), amounts({{"Cari_Borc", 100}, {"Cek_Alacak", 30}}));
  const qint64 other = Cari_Hareket_Yaz(L("40"), amounts({{"Cari_Borc", 5}}));
  ASSERT_EQ(ledgerKeys(n), letters(n, {"A", "D"}));
  const struct {
    const char* key;
    bool found;
  } cases[] = {{"4", false}, {"40X", true}, {"40X", false}, {"yok", false}, {"", false}};
  for (const auto& k : cases) {
    SCOPED_TRACE(k.key);
    const int logs = count(L("SELECT COUNT(*) FROM Logfile"));
    EXPECT_EQ(Cari_Hareket_Sil(L(k.key)), k.found);
    EXPECT_EQ(count(L("SELECT COUNT(*) FROM Logfile")), logs + (k.found ? 1 : 0));
  }
  EXPECT_EQ(rows(L("40X")), 0);
  EXPECT_TRUE(ledgerKeys(n).isEmpty());
  EXPECT_EQ(ledgerKeys(other), letters(other, {"A"}));
  EXPECT_EQ(rows(L("40")), 1);
  EXPECT_EQ(count(L("SELECT COUNT(*) FROM Logfile WHERE Islem_T = :t"), {{L("t"), L(" Sil")}}), 1);
}

// A key that is empty, or that the writer's columns change, would leave a
// row no later save or delete finds again: refused, nothing written, and
// the dataset free for the next writer.
TEST_P(CariHareketYaz, AKeyThatCannotFindTheRowAgainIsRefused) {
  const struct {
    const char* what;
    const char* key;
    std::function<void(Dataset&)> fill;
  } cases[] = {
      {"an empty key", "", amounts({{"Cari_Borc", 1}})},
      {"a key changed by the columns", "55A",
       [](Dataset& c) {
         c.field(L("Cari_Borc")).setValue(1.0);
         c.field(L("Cari_Kodu_A")).setValue(L("55B"));
       }},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.what);
    EXPECT_THROW(Cari_Hareket_Yaz(L(k.key), k.fill), DatabaseError);
    EXPECT_EQ(count(L("SELECT COUNT(*) FROM Cari")), 0);
    EXPECT_EQ(count(L("SELECT COUNT(*) FROM GCari")), 0);
    EXPECT_FALSE(DataModule1->TableAktifCari.editing());
  }
  EXPECT_FALSE(Cari_Hareket_Bul(QString()));
  EXPECT_GT(Cari_Hareket_Yaz(L("55A"), amounts({{"Cari_Borc", 1}})), 0);
}

// A writer fails halfway through an operation of several writes: the
// caller's transaction takes back every write of it, an edit as well as a
// new row, with their ledger rows; the caller cannot commit the half; and
// the next operation writes as if nothing had happened.
TEST_P(CariHareketYaz, AFailureInsideTheColumnsRollsBackTheCallersOperation) {
  const qint64 kept = Cari_Hareket_Yaz(L("1E"), amounts({{"Cari_Borc", 100}}));
  const auto failing = [](Dataset& c) {
    c.field(L("Cari_Alacak")).setValue(5.0);
    throw UserError(L("Tutar hatalı"));
  };
  for (const bool callerCommits : {false, true}) {
    SCOPED_TRACE(callerCommits ? "the caller swallows the failure" : "the failure reaches the caller");
    {
      Transaction t(company());
      Cari_Hareket_Yaz(L("1E"), amounts({{"Cari_Alacak", 60}}));
      Cari_Hareket_Yaz(L("2N"), amounts({{"Cek_Borc", 10}}));
      EXPECT_THROW(Cari_Hareket_Yaz(L("3N"), failing), UserError);
      if (callerCommits) {
        EXPECT_THROW(t.commit(), DatabaseError);
      }
    }
    EXPECT_EQ(count(L("SELECT COUNT(*) FROM Cari")), 1);
    EXPECT_EQ(db->scalar(L("SELECT Cari_Borc FROM Cari WHERE Cari_Kodu_A = '1E'")).toDouble(), 100);
    EXPECT_EQ(db->scalar(L("SELECT Cari_Alacak FROM Cari WHERE Cari_Kodu_A = '1E'")).toDouble(), 0);
    EXPECT_EQ(ledgerKeys(kept), letters(kept, {"A"}));
    EXPECT_EQ(count(L("SELECT COUNT(*) FROM GCari")), 1);
    EXPECT_FALSE(DataModule1->TableAktifCari.editing());
  }
  const qint64 n = Cari_Hareket_Yaz(L("3N"), amounts({{"Cari_Alacak", 5}}));
  EXPECT_EQ(ledgerKeys(n), letters(n, {"B"}));
  EXPECT_EQ(Cari_Hareket_Yaz(L("1E"), amounts({{"Cari_Alacak", 60}})), kept);
  EXPECT_EQ(ledgerKeys(kept), letters(kept, {"B"}));
}

// The movement check: every row a fault of its own, named by its key.
TEST_P(CariHareketYaz, MovementFaultsNameSharedKeysAndReceiptRowsWithoutTheirLine) {
  fixtures::createTables(*db, {"Taksilat_Alt"});
  const auto addLine = [&](int makbuz, const QString& hesapNo) {
    db->exec(L("INSERT INTO Taksilat_Alt (Makbuz_No, Hesap_No, Doviz, Car_Kod, Miktar) VALUES (:m, :h, 'TL', "
               "'M001', 10)"),
             {{L("m"), makbuz}, {L("h"), hesapNo}});
    return db->scalar(L("SELECT MAX(Kayit_No) FROM Taksilat_Alt")).toLongLong();
  };
  const qint64 line = addLine(5, L("45123,5"));
  const qint64 other = addLine(5, L("45125,5"));
  const qint64 gone = addLine(5, L("45124,5"));
  db->exec(L("DELETE FROM Taksilat_Alt WHERE Kayit_No = :n"), {{L("n"), gone}});
  const QString lineKey = QString::number(line) + L("45123,5");

  const struct {
    const char* what;
    QString key, islemTuru;
    std::optional<double> ana, alt;
    int copies;
    bool fault;
  } cases[] = {
      {"a receipt row of its line", lineKey, L("Tahsilat"), 5, double(line), 1, false},
      {"a payment row whose line is gone", QString::number(gone) + L("45124,5"), L("Tediye"), 5, double(gone), 1, true},
      {"a receipt row naming another receipt", QString::number(other) + L("45125,5"), L("Tahsilat"), 6, double(other),
       1, true},
      {"a receipt row whose key is not its line's", L("999X"), L("Tahsilat"), 5, double(line), 1, true},
      {"a card instalment of a receipt", L("TVisa7Kart"), L("Tahsilat"), 5, 77, 1, false},
      {"a receipt row without a line number", L("HZC8"), L("Tahsilat"), std::nullopt, std::nullopt, 1, false},
      {"another kind without a line", L("9Vir"), L("Cari Borçlandır"), 5, 123, 1, false},
      {"a key two rows share", L("7SDOVIZ"), L("Döviz Alım Satım İşlemi"), 7, std::nullopt, 2, true},
  };
  for (const auto& k : cases)
    for (int i = 0; i < k.copies; ++i)
      db->exec(L("INSERT INTO Cari (Cari_Kodu_A, Islem_Turu, Ana_Table, Alt_Table) VALUES (:k, :t, :a, :b)"),
               {{L("k"), k.key},
                {L("t"), k.islemTuru},
                {L("a"), k.ana ? QVariant(*k.ana) : QVariant(QVariant::Double)},
                {L("b"), k.alt ? QVariant(*k.alt) : QVariant(QVariant::Double)}});

  const QStringList faults = fixtures::movementFaults(*db);
  for (const auto& k : cases) {
    SCOPED_TRACE(k.what);
    const QStringList naming = faults.filter(L("Cari key ") + k.key + L(" ("));
    EXPECT_EQ(naming.size(), k.fault ? 1 : 0) << faults.join(QLatin1Char('\n')).toStdString();
  }
  EXPECT_EQ(faults.size(), 4) << faults.join(QLatin1Char('\n')).toStdString();
}

// Cash is always in a desk: cash without one takes the workstation's desk;
// with none it is refused and nothing is stored, the caller's other writes
// neither. A desk the writer gives stays; a row without cash needs none.
TEST_P(CariHareketYaz, CashWithoutADeskTakesTheWorkstationsOrIsRefused) {
  const auto withDesk = [](std::initializer_list<std::pair<const char*, double>> values, const char* kasa) {
    return [set = amounts(values), kasa](Dataset& c) {
      set(c);
      c.field(L("Car_Kod")).setValue(L("M001"));
      c.field(L("Kasa_Kodu")).setValue(L(kasa));
    };
  };
  const struct {
    const char* what;
    const char* workstation;
    std::function<void(Dataset&)> fill;
    const char* stored;  // the desk saved; nullptr: refused
  } cases[] = {
      {"cash without a desk", "MERKEZ", withDesk({{"Kasa_Borc", 50}, {"Cari_Alacak", 50}}, ""), "MERKEZ"},
      {"the writer's own desk", "MERKEZ", withDesk({{"Kasa_Alacak", 20}, {"Cari_Borc", 20}}, "ŞUBE"), "ŞUBE"},
      {"a blank desk and no workstation desk", "", withDesk({{"Kasa_Alacak", 5}}, "  "), nullptr},
      {"no cash and no desk", "", withDesk({{"Cari_Borc", 7}}, ""), ""},
  };
  int n = 0;
  for (const auto& k : cases) {
    SCOPED_TRACE(k.what);
    Varsayilan_Kasa_Kodu = L(k.workstation);
    const QString key = L("KASA%1").arg(++n);
    const int before = count(L("SELECT COUNT(*) FROM Cari"));
    if (!k.stored) {
      {
        Transaction t(company());
        Cari_Hareket_Yaz(L("ONCE%1").arg(n), amounts({{"Cari_Borc", 1}}));
        try {
          Cari_Hareket_Yaz(key, k.fill);
          ADD_FAILURE() << "saved";
        } catch (const UserError& e) {
          EXPECT_EQ(e.message(), L("Kasa Kodunu Belirtiniz...!"));
        }
      }
      EXPECT_EQ(count(L("SELECT COUNT(*) FROM Cari")), before);
      EXPECT_FALSE(DataModule1->TableAktifCari.editing());
      continue;
    }
    Cari_Hareket_Yaz(key, k.fill);
    EXPECT_EQ(db->scalar(L("SELECT Kasa_Kodu FROM Cari WHERE Cari_Kodu_A = :k"), {{L("k"), key}}).toString(),
              L(k.stored));
  }
  EXPECT_EQ(fixtures::postingTargetFaults(*db), QStringList());

  // The check names cash in no desk and an account side of no account.
  db->exec(L("INSERT INTO Cari (Cari_Kodu_A, Islem_Turu, Kasa_Borc, Car_Kod) VALUES ('X1', 'Tahsilat', 10, 'M001')"));
  db->exec(L("INSERT INTO Cari (Cari_Kodu_A, Islem_Turu, Senet_Alacak, Kasa_Kodu) VALUES ('X2', 'Tediye', 3, "
             "'MERKEZ')"));
  const QStringList faults = fixtures::postingTargetFaults(*db);
  ASSERT_EQ(faults.size(), 2) << faults.join(QLatin1Char('\n')).toStdString();
  EXPECT_TRUE(faults[0].startsWith(L("Cari key X1")) && faults[0].contains(L("no desk"))) << faults[0].toStdString();
  EXPECT_TRUE(faults[1].startsWith(L("Cari key X2")) && faults[1].contains(L("no account"))) << faults[1].toStdString();
}

BALMO_ON_BOTH_ENGINES(CariHareketYaz);

}  // namespace
