// Money movements saved through the shared movement dataset: the ledger rows
// each side gives, their classes, the due-date default, the log, what a
// delete takes with it, and a save whose ledger rows fail; the rate history
// of the currencies.
#include <gtest/gtest.h>

#include <QDate>
#include <QDateTime>

#include "data/DataModule1.h"
#include "data/DataModule2.h"
#include "fixtures/CariFixture.h"
#include "platform/Dialogs.h"

namespace {

// Saves money movements by key through the fixture's writeMovement, then reads the stored GCari
// rows back by the movement's record number and compares their keys, amounts and classes. Nearly
// every movement test works on one shared dataset, DataModule1->TableAktifCari, so an insert or
// edit left pending has to be cancelled before the next write. Ledger keys are the record number
// plus a letter, which lets a test state the expected rows as letters. The last test leaves
// movements aside and checks currency saves against their dated rate history.
class CariHareket : public CariTest {
 protected:
  struct LedgerRow {
    QString cariKod, tur, doviz, kayitTur, ay;
    double borc, alacak, borcTl, alacakTl, bakiye;
    QDateTime vade;
  };

  // Date-times come back as text from SQLite and as timestamps from PostgreSQL.
  static QDateTime dateTime(const QVariant& v) {
    // Keeping 19 characters leaves exactly "yyyy-MM-dd HH:mm:ss"; a fraction such as ".000" behind
    // it would not match the format and would give an invalid date-time.
    if (v.userType() == QMetaType::QString)
      return QDateTime::fromString(v.toString().left(19), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    return v.toDateTime();
  }

  // Gives the ledger rows of one movement, empty when it has none. All keys of a movement share
  // its number, so sorting by Cari_Kod puts them in letter order, and tests may rely on positions:
  // with A and D stored, A is row 0.
  QVector<LedgerRow> ledger(qint64 kayitNo) {
    QVector<LedgerRow> out;
    QSqlQuery& q = db->run(QStringLiteral("SELECT Cari_Kod, Tur, Doviz, Kayit_Tur, Ay, Borc, Alacak, Borc_TL, "
                                          "Alacak_TL, Satir_Bakiye, Vade FROM GCari WHERE Islem_No = :n "
                                          "ORDER BY Cari_Kod"),
                           {{QStringLiteral("n"), kayitNo}});
    // The value indexes follow the column order of the SELECT, and the braces follow the field
    // order of LedgerRow; a column added to one must be added to all three.
    while (q.next())
      out.push_back({q.value(0).toString(), q.value(1).toString(), q.value(2).toString(), q.value(3).toString(),
                     q.value(4).toString(), q.value(5).toDouble(), q.value(6).toDouble(), q.value(7).toDouble(),
                     q.value(8).toDouble(), q.value(9).toDouble(), dateTime(q.value(10))});
    db->release(q);
    return out;
  }

  // Reduces the ledger to its keys, in the same order, for tests that care which rows exist and
  // not what they hold.
  QStringList keys(qint64 kayitNo) {
    QStringList out;
    for (const LedgerRow& r : ledger(kayitNo)) out << r.cariKod;
    return out;
  }

  int logRows() { return count(QStringLiteral("SELECT COUNT(*) FROM Logfile")); }
};

TEST_P(CariHareket, LedgerRowsFollowTheSidesOfTheMovement) {
  const QString key = QStringLiteral("500N");
  // The steps run in order on one key, so each edits what the one before it saved. Letters A and B
  // stand for account debit and credit, C and D for cheque, E and F for note; cash has no letter
  // and leaves no ledger row.
  struct Step {
    const char* what;
    std::function<void(Dataset&)> set;
    QStringList letters;
  } steps[] = {
      {"account debit", amounts({{"Cari_Borc", 100}}), {"A"}},
      {"debit becomes credit", amounts({{"Cari_Alacak", 100}}), {"B"}},
      {"credit with cheque and note",
       amounts({{"Cari_Alacak", 50}, {"Cek_Alacak", 30}, {"Senet_Borc", 20}}),
       {"B", "D", "E"}},
      {"cheque debit and a negative note credit", amounts({{"Cek_Borc", 10}, {"Senet_Alacak", -5}}), {"C", "F"}},
      {"cash only", amounts({{"Kasa_Borc", 70}}), {}},
      {"debit again", amounts({{"Cari_Borc", 40}}), {"A"}},
  };
  // Declared outside the loop because the closer look after it reads the same movement by this
  // number.
  qint64 n = 0;
  int logs = logRows();
  for (const Step& s : steps) {
    SCOPED_TRACE(s.what);
    n = writeMovement(key, [&](Dataset& c) {
      s.set(c);
      c.field(QStringLiteral("Car_Kod")).setValue(QStringLiteral("M001"));
      c.field(QStringLiteral("Cek_Kur")).setValue(QStringLiteral("USD"));
    });
    QStringList expected;
    // For record number 12 and letters B, D, E this builds 12B, 12D, 12E. An equal list also
    // proves that rows of the previous step are gone.
    for (const QString& l : s.letters) expected << QString::number(n) + l;
    EXPECT_EQ(keys(n), expected);
    // One save adds one log row, however many ledger rows it writes, and also when it writes none,
    // as in the cash step.
    EXPECT_EQ(logRows(), ++logs);
  }
  // Six saves under one key have left a single movement, so they were edits and not new rows.
  EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Cari")), 1);

  // The rows of the third step, looked at closely.
  writeMovement(key, amounts({{"Cari_Alacak", 50}, {"Cek_Alacak", 30}, {"Senet_Alacak", -5}}));
  const QVector<LedgerRow> rows = ledger(n);
  // An assertion that stops the test here, since the lines below index three rows.
  ASSERT_EQ(rows.size(), 3);
  EXPECT_EQ(rows[0].tur, QStringLiteral("Cari"));
  EXPECT_EQ(rows[0].doviz, QStringLiteral("TL"));
  EXPECT_EQ(rows[0].alacak, 50);
  EXPECT_EQ(rows[0].alacakTl, 50);
  EXPECT_EQ(rows[0].borc, 0);
  // The balance is debit less credit: 0 - 50 = -50.
  EXPECT_EQ(rows[0].bakiye, -50);
  EXPECT_EQ(rows[0].kayitTur, QStringLiteral("G"));
  EXPECT_EQ(rows[0].ay, TDataModule1::Ay_Kodu(QDate::currentDate()));
  EXPECT_EQ(rows[1].tur, QStringLiteral("Çek"));
  // This last write does not name Cek_Kur; the USD was stored by the loop's saves and survives the
  // edit.
  EXPECT_EQ(rows[1].doviz, QStringLiteral("USD"));
  EXPECT_EQ(rows[1].alacak, 30);
  EXPECT_EQ(rows[2].tur, QStringLiteral("Senet"));
  EXPECT_EQ(rows[2].alacak, -5);
  // A negative credit keeps its sign in its own column, so the balance turns positive: 0 - (-5) =
  // 5.
  EXPECT_EQ(rows[2].bakiye, 5);
}

TEST_P(CariHareket, DeletingTheMovementDeletesEveryLedgerRowOfIt) {
  const qint64 n = writeMovement(QStringLiteral("7K"), amounts({{"Cari_Borc", 100}, {"Cek_Alacak", 20}}));
  const qint64 other = writeMovement(QStringLiteral("8K"), amounts({{"Cari_Borc", 5}}));
  // A detail row a window keeps under the movement.
  Dataset& muavin = DataModule1->TableMuavin;
  // No ledger key is "x", so this opens the detail dataset empty, ready for the append.
  TFormAnaForm::Sorgu_Ac(company(), QStringLiteral("GCari"), muavin, QStringLiteral("Cari_Kod"), QStringLiteral("x"));
  muavin.append();
  // The letter M lies outside A to F, so this key cannot collide with a row written for a side of
  // the movement.
  muavin.field(QStringLiteral("Cari_Kod")).setValue(QString(QString::number(n) + QStringLiteral("M")));
  // The record number is what ties the detail to its movement; ledger() selects by it.
  muavin.field(QStringLiteral("Islem_No")).setValue(n);
  muavin.field(QStringLiteral("Tarih")).setValue(QDateTime(QDate(2024, 3, 5), QTime(0, 0)));
  muavin.field(QStringLiteral("Borc")).setValue(12.5);
  muavin.post();
  EXPECT_EQ(keys(n), (QStringList{QString::number(n) + "A", QString::number(n) + "D", QString::number(n) + "M"}));
  // Position 2 is the detail row, because M sorts after A and D.
  const LedgerRow detail = ledger(n).at(2);
  // Class, month and balance were not set above; they are filled in by the save. The date 5 March
  // 2024 gives "03.2024", and 12.5 - 0 gives the balance.
  EXPECT_EQ(detail.kayitTur, QStringLiteral("M"));
  EXPECT_EQ(detail.ay, QStringLiteral("03.2024"));
  EXPECT_EQ(detail.bakiye, 12.5);

  // Saving the movement again leaves the detail row alone.
  writeMovement(QStringLiteral("7K"), amounts({{"Cari_Borc", 90}}));
  // The D row went because the second save has no cheque credit, while M stayed.
  EXPECT_EQ(keys(n), (QStringList{QString::number(n) + "A", QString::number(n) + "M"}));

  Dataset& c = DataModule1->TableAktifCari;
  // The delete acts on the current record, so the dataset must first stand on the movement with
  // key 7K.
  ASSERT_TRUE(TFormAnaForm::Sorgu_Ac(company(), QStringLiteral("Cari"), c, QStringLiteral("Cari_Kodu_A"),
                                     QStringLiteral("7K")));
  const int logs = logRows();
  c.deleteRecord();
  EXPECT_TRUE(keys(n).isEmpty());
  EXPECT_EQ(keys(other), QStringList{QString::number(other) + "A"});
  // The account row and the detail row went with the movement, yet the delete is logged once.
  EXPECT_EQ(logRows(), logs + 1);
  // The highest Kayit_no is the newest log row. The leading space belongs to the stored text and
  // is compared with it.
  EXPECT_EQ(db->scalar(QStringLiteral("SELECT Islem_T FROM Logfile ORDER BY Kayit_no DESC LIMIT 1")).toString(),
            QStringLiteral(" Sil"));
}

TEST_P(CariHareket, InvoiceAndExpressAccountRowsAreClassK) {
  // The kind alone does not decide the class. An invoiced sale gives K on a debit, but G when the
  // account is credited against cash; "Express Satış" gives K on the credit and G on the debit.
  struct Case {
    const char* islemTuru;
    std::function<void(Dataset&)> set;
    const char* expected;  // Kayit_Tur of the movement's only "Cari" row
  } cases[] = {
      {"Faturalı Toptan Satış", amounts({{"Cari_Borc", 100}}), "K"},
      {"Faturalı Toptan Satış", amounts({{"Kasa_Borc", 100}, {"Cari_Alacak", 100}}), "G"},
      {"Faturalı Toptan Satış", amounts({{"Kasa_Borc", 100}, {"Cari_Borc", 100}}), "K"},
      {"Faturalı Alış", amounts({{"Cari_Alacak", 80}}), "K"},
      {"Express Satış", amounts({{"Kasa_Alacak", 50}, {"Cari_Alacak", 50}}), "K"},
      {"Express Satış", amounts({{"Kasa_Alacak", 50}, {"Cari_Borc", 50}}), "G"},
      {"Tahsilat", amounts({{"Cari_Alacak", 100}}), "G"},
      {"Toptan Satış", amounts({{"Cari_Borc", 100}}), "G"},
  };
  int i = 0;
  for (const Case& k : cases) {
    SCOPED_TRACE(std::to_string(i) + " " + k.islemTuru);
    // Keys run from T1 to T8, one new movement per case, so no class can be carried over from an
    // earlier case.
    const qint64 n = writeMovement(QStringLiteral("T%1").arg(++i), [&](Dataset& c) {
      k.set(c);
      c.field(QStringLiteral("Islem_Turu")).setValue(QString::fromUtf8(k.islemTuru));
    });
    const QVector<LedgerRow> rows = ledger(n);
    // Cash sides leave no ledger row, so even the cases with two amounts have just the account
    // row.
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0].kayitTur, QString::fromLatin1(k.expected));
  }
  // An edited row keeps the class it had when the kind no longer gives one.
  const qint64 n = writeMovement(QStringLiteral("T1"), [](Dataset& c) {
    c.field(QStringLiteral("Islem_Turu")).setValue(QStringLiteral("Tahsilat"));
    c.field(QStringLiteral("Cari_Borc")).setValue(120.0);
  });
  EXPECT_EQ(ledger(n).at(0).kayitTur, QStringLiteral("K"));
  EXPECT_EQ(ledger(n).at(0).borc, 120);
}

TEST_P(CariHareket, NewMovementDefaultsAndTheDueDate) {
  Dataset& c = DataModule1->TableAktifCari;
  // The key "yok" matches no movement, which leaves the dataset open and empty, so the defaults
  // seen below come from the append.
  TFormAnaForm::Sorgu_Ac(company(), QStringLiteral("Cari"), c, QStringLiteral("Cari_Kodu_A"), QStringLiteral("yok"));
  c.append();
  EXPECT_EQ(c.field(QStringLiteral("Odeme")).asString(), QStringLiteral("False"));
  EXPECT_EQ(c.field(QStringLiteral("Odeme_Ces")).asString(), QStringLiteral("Nakit"));
  EXPECT_EQ(c.field(QStringLiteral("Tarih")).asDateTime(), QDateTime(QDate::currentDate(), QTime(0, 0)));
  for (const char* kur : {"Kur", "Kasa_Kur", "Banka_Kur", "AcikHesap_Kur", "Senet_Kur", "Cek_Kur", "Kredi_Kur"})
    EXPECT_EQ(c.field(QLatin1String(kur)).asString(), QStringLiteral("TL")) << kur;
  // A provisional key: today's day number with the decimal comma.
  const QString provisional = c.field(QStringLiteral("Cari_Kodu_A")).asString();
  // Days are counted from 30 December 1899: 15 January 2024 is day 45306, so a key made that day
  // would start with "45306,".
  const int day = int(QDate(1899, 12, 30).daysTo(QDate::currentDate()));
  EXPECT_TRUE(provisional.startsWith(QString::number(day) + QLatin1Char(','))) << provisional.toStdString();
  // Drops the unsaved record. The writes below use the same dataset, and a pending insert would
  // make them fail with a UserError.
  c.cancel();

  // A fixed date in the past, so a due date taken from the movement's date cannot be mistaken for
  // one taken from today.
  const QDateTime tarih(QDate(2024, 2, 10), QTime(0, 0));
  struct Case {
    const char* what;
    QVariant vade;
    QDateTime expected;
  } cases[] = {
      {"empty", QVariant(), tarih},
      {"over a hundred years ago", QDateTime(QDate(1900, 1, 1), QTime(0, 0)), tarih},
      {"given", QDateTime(QDate(2024, 3, 31), QTime(0, 0)), QDateTime(QDate(2024, 3, 31), QTime(0, 0))},
  };
  int i = 0;
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    const qint64 n = writeMovement(QStringLiteral("V%1").arg(++i), [&](Dataset& d) {
      d.field(QStringLiteral("Tarih")).setValue(tarih);
      d.field(QStringLiteral("Vade_Tar")).setValue(k.vade);
      d.field(QStringLiteral("Cari_Borc")).setValue(10.0);
    });
    // The shared dataset still stands on the row just saved, so it shows the due date after the
    // default was applied; the next check finds the same value in the ledger.
    EXPECT_EQ(c.field(QStringLiteral("Vade_Tar")).asDateTime(), k.expected);
    EXPECT_EQ(ledger(n).at(0).vade, k.expected);
    // The entry date is today even though Tarih lies in 2024. Only the date part is compared, so a
    // time of day in the column does not matter.
    EXPECT_EQ(dateTime(db->scalar(QStringLiteral("SELECT Kayit_Tar FROM Cari WHERE Cari_Kayit_No = :n"),
                                  {{QStringLiteral("n"), n}}))
                  .date(),
              QDate::currentDate());
  }
}

// A movement never stands without its ledger rows: when one cannot be
// written, the movement is not saved (nor changed), and the window can put
// it right and save again.
TEST_P(CariHareket, AFailingLedgerRowLeavesNoMovement) {
  // Saved before the index exists; its one account row fits the index and is the single ledger row
  // the counts below expect.
  const qint64 kept = writeMovement(QStringLiteral("K1"), amounts({{"Cari_Borc", 100}}));
  // Two account rows of one movement collide on this index: the "B" row
  // fails after the "A" row was written.
  db->exec(QStringLiteral("CREATE UNIQUE INDEX GCari_Test ON GCari (Aktif_Cari_Kod, Tur)"));
  const int logs = logRows();

  EXPECT_THROW(writeMovement(QStringLiteral("Y1"), amounts({{"Cari_Borc", 100}, {"Cari_Alacak", 40}})), DatabaseError);
  EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Cari WHERE Cari_Kodu_A = 'Y1'")), 0);
  // The one row left belongs to K1; the A row written for Y1 before the failure was taken back.
  EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM GCari")), 1);
  EXPECT_EQ(logRows(), logs);
  Dataset& c = DataModule1->TableAktifCari;
  // The failed insert is still open with its values, which is what allows a correction and another
  // save.
  EXPECT_EQ(c.state(), DatasetState::Insert);
  EXPECT_EQ(c.field(QStringLiteral("Cari_Alacak")).asFloat(), 40);
  // While it waits there, no look-up takes the movement away from the window.
  EXPECT_THROW(writeMovement(QStringLiteral("K1"), amounts({{"Cari_Borc", 1}})), UserError);
  EXPECT_EQ(c.state(), DatasetState::Insert);
  EXPECT_EQ(c.field(QStringLiteral("Cari_Kodu_A")).asString(), QStringLiteral("Y1"));
  // Frees the dataset; otherwise the next write would be refused like the one above, and not reach
  // the index.
  c.cancel();

  // An edit that fails leaves the movement and its ledger row as they were.
  EXPECT_THROW(writeMovement(QStringLiteral("K1"), amounts({{"Cari_Borc", 100}, {"Cari_Alacak", 40}})), DatabaseError);
  c.cancel();
  // Read from the database and not from the dataset, to prove the credit of 40 was not stored.
  EXPECT_EQ(db->scalar(QStringLiteral("SELECT Cari_Alacak FROM Cari WHERE Cari_Kodu_A = 'K1'")).toDouble(), 0);
  EXPECT_EQ(keys(kept), QStringList{QString::number(kept) + "A"});

  db->exec(QStringLiteral("DROP INDEX GCari_Test"));
  const qint64 n = writeMovement(QStringLiteral("Y1"), amounts({{"Cari_Borc", 100}, {"Cari_Alacak", 40}}));
  EXPECT_EQ(keys(n), (QStringList{QString::number(n) + "A", QString::number(n) + "B"}));
  // Of all the writes tried since the count was taken, the successful one alone left a log row.
  EXPECT_EQ(logRows(), logs + 1);
}

// ---------------------------------------------------------------------------
// Currencies

TEST_P(CariHareket, EverySaveOfACurrencyAppendsItsRateAndPastRatesComeFromTheHistory) {
  db->exec(QStringLiteral("INSERT INTO Para (Kisaltma, Kur) VALUES ('TL', 1)"));
  db->exec(QStringLiteral("INSERT INTO GecmisPara (Kisaltma, Kur, Tarih) VALUES ('USD', 29.5, :t)"),
           {{QStringLiteral("t"), QDateTime(QDate(2024, 1, 15), QTime(0, 0))}});
  Dataset& para = DataModule2->TablePara;
  // The TL row was inserted by SQL behind the dataset's back; reopening reads it in.
  para.close();
  para.open();
  para.append();
  EXPECT_EQ(para.field(QStringLiteral("Kur")).asFloat(), 1);
  para.field(QStringLiteral("Kisaltma")).setValue(QStringLiteral("USD"));
  para.field(QStringLiteral("Parabirimi")).setValue(QStringLiteral("Dolar"));
  para.post();
  para.edit();
  para.field(QStringLiteral("Kur")).setValue(32.0);
  para.post();
  para.edit();
  para.post();  // saved again without a change: the rate is recorded again

  // Today's date leaves out the USD rate seeded for January 2024, and Kayit_No gives the rates in
  // the order of the saves.
  QSqlQuery& q = db->run(QStringLiteral("SELECT Kur, Parabirimi, Tarih, Saat FROM GecmisPara WHERE Kisaltma = 'USD' "
                                        "AND Tarih = :t ORDER BY Kayit_No"),
                         {{QStringLiteral("t"), QDateTime(QDate::currentDate(), QTime(0, 0))}});
  QVector<double> rates;
  while (q.next()) {
    rates << q.value(0).toDouble();
    EXPECT_EQ(q.value(1).toString(), QStringLiteral("Dolar"));
    // The time of day is stored as a date-time on day zero, 30 December 1899, so its date part
    // carries no information.
    EXPECT_EQ(dateTime(q.value(3)).date(), QDate(1899, 12, 30));
  }
  db->release(q);
  // Three posts gave three rows: the default 1, the changed 32, and 32 again for the save without
  // a change.
  EXPECT_EQ(rates, (QVector<double>{1, 32, 32}));

  // With a date the rate comes from the history, 2 x 29.5 = 59; without one the current rate
  // applies, 2 x 32 = 64.
  EXPECT_DOUBLE_EQ(DataModule2->Doviz_Cevir(QStringLiteral("TL"), QStringLiteral("USD"), 2, QDate(2024, 1, 15)).amount,
                   59);
  EXPECT_DOUBLE_EQ(DataModule2->Doviz_Cevir(QStringLiteral("TL"), QStringLiteral("USD"), 2).amount, 64);

  // The history row is part of the save: when it fails, the rate stays.
  db->exec(QStringLiteral("ALTER TABLE GecmisPara RENAME TO GecmisPara_Eski"));
  para.edit();
  para.field(QStringLiteral("Kur")).setValue(29.5);
  // The history table has been renamed away, so the row that goes with this save cannot be written
  // and the post throws.
  EXPECT_THROW(para.post(), DatabaseError);
  para.cancel();
  // The stored rate is still 32, so the change to 29.5 was undone together with the failed history
  // row.
  EXPECT_EQ(db->scalar(QStringLiteral("SELECT Kur FROM Para WHERE Kisaltma = 'USD'")).toDouble(), 32);
}

// TEST_P bodies run only for parameters instantiated for their fixture; a new parameterised
// fixture needs such a line too.
BALMO_ON_BOTH_ENGINES(CariHareket);

}  // namespace
