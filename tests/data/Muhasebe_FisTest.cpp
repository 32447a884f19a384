// Accounting vouchers of documents: journal numbers stay 1, 2, 3 ... in date
// order through new, re-dated and deleted vouchers, also when two
// workstations number at once; a voucher's header totals follow its lines;
// lines are written, updated, re-coded and deleted by code and line kind; a
// failed write leaves nothing behind.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

#include <QDateTime>
#include <QMutex>
#include <QThread>
#include <atomic>

#include "fixtures/CompanyFixture.h"
#include "fixtures/Notices.h"
#include "platform/Dialogs.h"
#include "shell/AnaForm.h"

namespace {

const QString kKasa = QStringLiteral("Kasa Virman");

QDateTime mart(int gun) { return QDateTime(QDate(2024, 3, gun), QTime(0, 0)); }

class MuhasebeFis : public CompanyTest {
 protected:
  void SetUp() override {
    CompanyTest::SetUp();
    if (HasFatalFailure()) return;
    fixtures::createTables(*db, {"Fis_Ana", "Fis_Alt", "Fis_Kodl", "Ithalat_Ana", "Ithalat_Param", "Ithalat_Skont"});
    for (const auto& [kod, ad] : {std::pair{"100", "KASA"}, std::pair{"100.01", "MERKEZ KASA"},
                                  std::pair{"102", "BANKALAR"}, std::pair{"102.01", "ZİRAAT"},
                                  std::pair{"191", "İNDİRİLECEK KDV"}, std::pair{"191.01", "İTHALAT KDV"},
                                  std::pair{"770", "GENEL YÖNETİM GİDERLERİ"}, std::pair{"770.01", "GÜMRÜK"},
                                  std::pair{"770.02", "NAVLUN"}})
      hesap(QString::fromUtf8(kod), QString::fromUtf8(ad));
    db->forgetCatalogue();
    createModules();
    recorder.emplace();
  }
  void TearDown() override {
    recorder.reset();
    CompanyTest::TearDown();
  }

  void hesap(const QString& kod, const QString& ad) {
    db->exec(QStringLiteral("INSERT INTO Fis_Kodl (Kod, Kod_Adi) VALUES (:k, :a)"),
             {{QStringLiteral("k"), kod}, {QStringLiteral("a"), ad}});
  }

  // One line of the cash-desk document no, dated the day of March.
  void yaz(int no, int gun, const QString& kod, double borc, double alacak,
           const QString& tip = QStringLiteral("MUH_KAY")) {
    DataModule2->Fis_Satir_Yaz(no, kKasa, mart(gun), QStringLiteral("Mahsup"), kod, borc, alacak, QStringLiteral("TL"),
                               tip, QStringLiteral("Virman"));
  }

  // "document:journal number" of every voucher, by document.
  QString numaralar() {
    Dataset d(db.get(), QStringLiteral("SELECT Balmo_Kayit_No, Islem_Kayit_No FROM Fis_Ana ORDER BY Balmo_Kayit_No"));
    d.open();
    QStringList out;
    for (; !d.eof(); d.next())
      out << QStringLiteral("%1:%2").arg(d.field(QStringLiteral("Balmo_Kayit_No")).asInteger())
                 .arg(d.field(QStringLiteral("Islem_Kayit_No")).asFloat());
    return out.join(QLatin1Char(' '));
  }

  // Whether the journal runs 1, 2, 3 ... without gaps and in date order.
  void journalIsSound() {
    Dataset d(db.get(), QStringLiteral("SELECT Tarih, Islem_Kayit_No FROM Fis_Ana ORDER BY Islem_Kayit_No"));
    d.open();
    int beklenen = 1;
    QDateTime onceki;
    for (; !d.eof(); d.next(), ++beklenen) {
      EXPECT_EQ(d.field(QStringLiteral("Islem_Kayit_No")).asFloat(), beklenen);
      const QDateTime tarih = d.field(QStringLiteral("Tarih")).asDateTime();
      EXPECT_TRUE(!onceki.isValid() || onceki <= tarih) << beklenen;
      onceki = tarih;
    }
  }

  // "Kod/Tip_Kod=borc/alacak" of the document's lines, by code and kind;
  // then the header's "Borc/Alacak", or "yok" without a voucher.
  QString fis(int no, const QString& tur = kKasa) {
    Dataset ana(db.get(), QStringLiteral("SELECT Kayit_No, Borc, Alacak FROM Fis_Ana WHERE Balmo_Islem_Turu=:t AND "
                                         "Balmo_Kayit_No=:n"));
    ana.setParam(QStringLiteral("t"), tur);
    ana.setParam(QStringLiteral("n"), no);
    ana.open();
    if (ana.isEmpty()) return QStringLiteral("yok");
    EXPECT_EQ(ana.recordCount(), 1);
    Dataset alt(db.get(), QStringLiteral("SELECT Kod, Tip_Kod, Borc, Alacak FROM Fis_Alt WHERE Islem_No=:n "
                                         "ORDER BY Kod, Tip_Kod"));
    alt.setParam(QStringLiteral("n"), ana.field(QStringLiteral("Kayit_No")).value());
    alt.open();
    QStringList out;
    for (; !alt.eof(); alt.next())
      out << QStringLiteral("%1/%2=%3/%4")
                 .arg(alt.field(QStringLiteral("Kod")).asString(), alt.field(QStringLiteral("Tip_Kod")).asString())
                 .arg(alt.field(QStringLiteral("Borc")).asFloat())
                 .arg(alt.field(QStringLiteral("Alacak")).asFloat());
    out << QStringLiteral("%1/%2").arg(ana.field(QStringLiteral("Borc")).asFloat()).arg(ana.field(QStringLiteral("Alacak")).asFloat());
    return out.join(QLatin1Char(' '));
  }

  QVariant satirAlani(const QString& kod, const char* alan) {
    return db->scalar(QStringLiteral("SELECT %1 FROM Fis_Alt WHERE Kod=:k").arg(QLatin1String(alan)),
                      {{QStringLiteral("k"), kod}});
  }

  std::optional<NoticeRecorder> recorder;
  QStringList& bildirimler() { return recorder->notices; }
};

// Each step writes a line of document `no` dated `gun` March, or with gun 0
// takes its only line away (which deletes the voucher).
struct Adim {
  int no;
  int gun;
};

TEST_P(MuhasebeFis, JournalNumbersFollowTheDates) {
  struct Durum {
    const char* ad;
    std::vector<Adim> adimlar;
    const char* sonuc;  // document:number after the last step
  };
  const Durum durumlar[] = {
      {"a new voucher in the middle pushes the later one on", {{1, 1}, {2, 5}, {3, 9}, {4, 6}}, "1:1 2:2 3:4 4:3"},
      {"a new voucher at the end renumbers nothing", {{1, 1}, {2, 5}, {3, 9}, {4, 6}, {5, 10}}, "1:1 2:2 3:4 4:3 5:5"},
      {"a new voucher of an existing date goes after it", {{1, 1}, {2, 5}, {3, 9}, {4, 5}}, "1:1 2:2 3:4 4:3"},
      {"moving the first voucher later", {{1, 1}, {2, 5}, {3, 9}, {1, 7}}, "1:2 2:1 3:3"},
      {"moving the last voucher earlier", {{1, 1}, {2, 5}, {3, 9}, {3, 2}}, "1:1 2:3 3:2"},
      {"moving the last voucher later still", {{1, 1}, {2, 5}, {3, 9}, {3, 12}}, "1:1 2:2 3:3"},
      {"moving the first voucher past every other", {{1, 1}, {2, 5}, {3, 9}, {1, 20}}, "1:3 2:1 3:2"},
      {"deleting number 2 of five", {{1, 1}, {2, 2}, {3, 3}, {4, 4}, {5, 5}, {2, 0}}, "1:1 3:2 4:3 5:4"},
      {"deleting the last voucher", {{1, 1}, {2, 2}, {2, 0}}, "1:1"},
  };
  for (const Durum& d : durumlar) {
    SCOPED_TRACE(d.ad);
    db->exec(QStringLiteral("DELETE FROM Fis_Alt"));
    db->exec(QStringLiteral("DELETE FROM Fis_Ana"));
    for (const Adim& a : d.adimlar) {
      if (a.gun == 0)
        yaz(a.no, 1, QStringLiteral("100.01"), 0, 0);
      else
        yaz(a.no, a.gun, QStringLiteral("100.01"), 10, 0);
      journalIsSound();
    }
    EXPECT_EQ(numaralar(), QString::fromLatin1(d.sonuc));
  }
}

TEST_P(MuhasebeFis, HeaderTotalsFollowTheLines) {
  const QString kasa = QStringLiteral("100.01"), banka = QStringLiteral("102.01");
  struct Satir {
    const char* kod;
    double borc, alacak;
    const char* tip;
    const char* fis;  // the voucher afterwards
  };
  const Satir satirlar[] = {
      {"100.01", 150, 0, "MUH_HED", "100.01/MUH_HED=150/0 150/0"},
      {"102.01", 0, 150, "MUH_KAY", "100.01/MUH_HED=150/0 102.01/MUH_KAY=0/150 150/150"},
      // The same code and kind again: the one line changes.
      {"100.01", 200, 0, "MUH_HED", "100.01/MUH_HED=200/0 102.01/MUH_KAY=0/150 200/150"},
      // The same code under another kind is a line of its own.
      {"100.01", 0, 50, "MUH_KAY", "100.01/MUH_HED=200/0 100.01/MUH_KAY=0/50 102.01/MUH_KAY=0/150 200/200"},
      // Zero amounts take the line away, the totals follow.
      {"100.01", 0, 0, "MUH_HED", "100.01/MUH_KAY=0/50 102.01/MUH_KAY=0/150 0/200"},
      {"100.01", 0, 0, "MUH_KAY", "102.01/MUH_KAY=0/150 0/150"},
      // A line that is not there: nothing happens.
      {"770.01", 0, 0, "MUH_KOD", "102.01/MUH_KAY=0/150 0/150"},
      // The last line takes the voucher with it.
      {"102.01", 0, 0, "MUH_KAY", "yok"},
  };
  yaz(1, 1, kasa, 5, 0, QStringLiteral("DIGER"));  // another document's voucher, numbered before
  for (const Satir& s : satirlar) {
    SCOPED_TRACE(std::string(s.kod) + " " + s.tip);
    yaz(7, 3, QString::fromLatin1(s.kod), s.borc, s.alacak, QString::fromLatin1(s.tip));
    EXPECT_EQ(fis(7), QString::fromLatin1(s.fis));
  }
  EXPECT_EQ(fis(1), QStringLiteral("100.01/DIGER=5/0 5/0"));
  // A new voucher after the deleted one takes the next free number.
  yaz(8, 4, banka, 1, 0);
  EXPECT_EQ(numaralar(), QStringLiteral("1:1 8:2"));
}

// Deleting lines one by one: the totals follow, and the last line takes its
// voucher and the voucher's journal number with it; the later vouchers
// close the gap.
TEST_P(MuhasebeFis, DeletingTheLastLineDeletesTheVoucher) {
  yaz(1, 2, QStringLiteral("770.01"), 80, 0, QStringLiteral("MUH_KOD"));
  yaz(1, 2, QStringLiteral("100.01"), 0, 80, QStringLiteral("MUH_KS_KOD"));
  yaz(2, 5, QStringLiteral("102.01"), 9, 0);
  EXPECT_EQ(numaralar(), QStringLiteral("1:1 2:2"));
  const struct {
    const char* kod;
    const char* tip;
    const char* fis;
  } adimlar[] = {
      {"100.01", "MUH_KS_KOD", "770.01/MUH_KOD=80/0 80/0"},
      // Another kind of the same code is not the line: nothing goes.
      {"770.01", "MUH_KS_KOD", "770.01/MUH_KOD=80/0 80/0"},
      {"770.01", "MUH_KOD", "yok"},
  };
  for (const auto& a : adimlar) {
    SCOPED_TRACE(std::string(a.kod) + " " + a.tip);
    DataModule2->Fis_Satir_Sil(1, kKasa, QString::fromLatin1(a.kod), QString::fromLatin1(a.tip));
    EXPECT_EQ(fis(1), QString::fromLatin1(a.fis));
  }
  EXPECT_EQ(db->scalar(QStringLiteral("SELECT COUNT(*) FROM Fis_Alt a WHERE NOT EXISTS (SELECT 1 FROM Fis_Ana f "
                                      "WHERE f.Kayit_No = a.Islem_No)"))
                .toInt(),
            0);
  EXPECT_EQ(numaralar(), QStringLiteral("2:1"));
  journalIsSound();
}

TEST_P(MuhasebeFis, RoutinesOnMissingVouchersChangeNothing) {
  dialogs::Script script;
  yaz(1, 1, QStringLiteral("100.01"), 10, 0);
  const QString once = fis(1);
  struct Cagri {
    const char* ad;
    std::function<void()> f;
  };
  const Cagri cagrilar[] = {
      {"delete on a missing voucher", [] { DataModule2->Fis_Satir_Sil(2, kKasa, QStringLiteral("100.01"), QStringLiteral("MUH_KAY")); }},
      {"delete of a missing line", [] { DataModule2->Fis_Satir_Sil(1, kKasa, QStringLiteral("100.01"), QStringLiteral("MUH_HED")); }},
      {"delete under another kind of document",
       [] { DataModule2->Fis_Satir_Sil(1, QStringLiteral("Banka Virman"), QStringLiteral("100.01"), QStringLiteral("MUH_KAY")); }},
      {"re-code on a missing voucher",
       [] { DataModule2->Fis_Satir_Kod_Degistir(2, kKasa, QStringLiteral("100.01"), QStringLiteral("MUH_KAY"), QStringLiteral("102.01")); }},
      {"re-code of a missing line",
       [] { DataModule2->Fis_Satir_Kod_Degistir(1, kKasa, QStringLiteral("102.01"), QStringLiteral("MUH_KAY"), QStringLiteral("100.01")); }},
      {"zero amounts on a missing voucher", [this] { yaz(2, 1, QStringLiteral("100.01"), 0, 0); }},
      {"an empty code", [this] { yaz(2, 1, QString(), 10, 0); }},
  };
  for (const Cagri& c : cagrilar) {
    SCOPED_TRACE(c.ad);
    EXPECT_NO_THROW(c.f());
    EXPECT_EQ(fis(1), once);
    EXPECT_EQ(fis(2), QStringLiteral("yok"));
  }
  EXPECT_TRUE(script.shown().isEmpty());
  EXPECT_TRUE(bildirimler().isEmpty());
}

TEST_P(MuhasebeFis, LinesTakeTheNameOfTheirOwnCode) {
  dialogs::Script script;  // any window or question would be recorded here
  yaz(1, 1, QStringLiteral("102.01"), 0, 40, QStringLiteral("MUH_KAY"));
  EXPECT_EQ(satirAlani(QStringLiteral("102.01"), "Kod_Adi").toString(), QStringLiteral("ZİRAAT"));
  EXPECT_EQ(satirAlani(QStringLiteral("102.01"), "Fis_Kok").toString(), QStringLiteral("102"));
  EXPECT_EQ(satirAlani(QStringLiteral("102.01"), "Islem_Turu").toString(), QStringLiteral("BANKALAR"));
  EXPECT_EQ(satirAlani(QStringLiteral("102.01"), "Doviz").toString(), QStringLiteral("TL"));
  EXPECT_TRUE(bildirimler().isEmpty());

  // A code the chart does not hold: written as given, without a name (not
  // the name of its root or of any other account), and reported.
  yaz(1, 1, QStringLiteral("100.99"), 40, 0, QStringLiteral("MUH_HED"));
  EXPECT_EQ(fis(1), QStringLiteral("100.99/MUH_HED=40/0 102.01/MUH_KAY=0/40 40/40"));
  EXPECT_TRUE(satirAlani(QStringLiteral("100.99"), "Kod_Adi").toString().isEmpty());
  EXPECT_EQ(satirAlani(QStringLiteral("100.99"), "Fis_Kok").toString(), QStringLiteral("100"));
  ASSERT_EQ(bildirimler().size(), 1);
  EXPECT_TRUE(bildirimler()[0].contains(QStringLiteral("100.99"))) << bildirimler()[0].toStdString();
  EXPECT_TRUE(script.shown().isEmpty());

  // Re-coding the line gives it the new code's name.
  DataModule2->Fis_Satir_Kod_Degistir(1, kKasa, QStringLiteral("100.99"), QStringLiteral("MUH_HED"),
                                      QStringLiteral("100.01"));
  EXPECT_EQ(fis(1), QStringLiteral("100.01/MUH_HED=40/0 102.01/MUH_KAY=0/40 40/40"));
  EXPECT_EQ(satirAlani(QStringLiteral("100.01"), "Kod_Adi").toString(), QStringLiteral("MERKEZ KASA"));
  // The line is found by its code in any case the database ignores.
  hesap(QStringLiteral("770.İ1"), QStringLiteral("DENEME"));
  yaz(2, 2, QStringLiteral("770.İ1"), 5, 0, QStringLiteral("MUH_KOD"));
  yaz(2, 2, QStringLiteral("770.i1"), 6, 0, QStringLiteral("MUH_KOD"));
  EXPECT_EQ(fis(2), QStringLiteral("770.İ1/MUH_KOD=6/0 6/0"));
}

// One write of a voucher's lines asks the chart for the names of all its
// codes and their roots with one statement, and none when no line changes;
// it takes the journal lock once. The header's totals are those of its lines
// as the database sums them: 10 = 7.5 + 2.5 need no read of the sums (any
// order of adding gives them), three credits of 0.1, 0.2 and 0.3 do.
TEST_P(MuhasebeFis, AWriteReadsTheChartOnceAndLocksTheJournalOnce) {
  Connection& c = DataModule1->ADOZNT;
  QStringList seen;
  c.statementSeen = [&seen](const QString& sql, const SqlParams&) { seen << sql; };
  const auto count = [&seen](const char* part) {
    return int(std::count_if(seen.begin(), seen.end(), [part](const QString& s) {
      return s.contains(QLatin1String(part), Qt::CaseInsensitive);
    }));
  };
  const auto write = [](const std::vector<Fis_Satiri>& satirlar) {
    DataModule2->Fis_Satirlarini_Yaz(3, kKasa, mart(2), QStringLiteral("Mahsup"), satirlar);
  };
  const std::vector<Fis_Satiri> ilk{{QStringLiteral("100.01"), QStringLiteral("MUH_HED"), 10, 0, QStringLiteral("a")},
                                    {QStringLiteral("102.01"), QStringLiteral("MUH_KAY"), 0, 7.5, QStringLiteral("b")},
                                    {QStringLiteral("770.01"), QStringLiteral("MUH_KOD"), 0, 2.5, QStringLiteral("c")}};
  write(ilk);
  const int locks = c.engine() == Engine::PostgreSQL ? 1 : 0;
  EXPECT_EQ(count("Fis_Kodl"), 1);
  EXPECT_EQ(count("pg_advisory_xact_lock"), locks);
  EXPECT_EQ(count("Sum(Borc)"), 0);
  EXPECT_EQ(fis(3), QStringLiteral("100.01/MUH_HED=10/0 102.01/MUH_KAY=0/7.5 770.01/MUH_KOD=0/2.5 10/10"));
  EXPECT_EQ(satirAlani(QStringLiteral("770.01"), "Kod_Adi").toString(), QStringLiteral("GÜMRÜK"));
  EXPECT_EQ(satirAlani(QStringLiteral("770.01"), "Fis_Kok").toString(), QStringLiteral("770"));
  EXPECT_EQ(satirAlani(QStringLiteral("770.01"), "Islem_Turu").toString(), QStringLiteral("GENEL YÖNETİM GİDERLERİ"));
  EXPECT_EQ(satirAlani(QStringLiteral("102.01"), "Kod_Adi").toString(), QStringLiteral("ZİRAAT"));
  EXPECT_EQ(satirAlani(QStringLiteral("102.01"), "Islem_Turu").toString(), QStringLiteral("BANKALAR"));

  seen.clear();
  write(ilk);
  EXPECT_EQ(count("Fis_Kodl"), 0);

  seen.clear();
  write({{QStringLiteral("100.01"), QStringLiteral("MUH_HED"), 0.6, 0, QStringLiteral("a")},
         {QStringLiteral("102.01"), QStringLiteral("MUH_KAY"), 0, 0.1, QStringLiteral("b")},
         {QStringLiteral("770.01"), QStringLiteral("MUH_KOD"), 0, 0.2, QStringLiteral("c")},
         {QStringLiteral("770.02"), QStringLiteral("MUH_KOD"), 0, 0.3, QStringLiteral("d")}});
  c.statementSeen = nullptr;
  EXPECT_EQ(count("Fis_Kodl"), 1);
  EXPECT_EQ(count("pg_advisory_xact_lock"), locks);
  EXPECT_EQ(count("Sum(Borc)"), 1);
  const SqlParams no{{QStringLiteral("t"), kKasa}, {QStringLiteral("n"), 3}};
  const QString ana = QStringLiteral(" FROM Fis_Ana WHERE Balmo_Islem_Turu=:t AND Balmo_Kayit_No=:n");
  EXPECT_EQ(db->scalar(QStringLiteral("SELECT Borc") + ana, no).toDouble(), 0.6);
  EXPECT_EQ(db->scalar(QStringLiteral("SELECT Alacak") + ana, no).toDouble(),
            db->scalar(QStringLiteral("SELECT SUM(a.Alacak) FROM Fis_Alt a, Fis_Ana f WHERE a.Islem_No=f.Kayit_No AND "
                                      "f.Balmo_Islem_Turu=:t AND f.Balmo_Kayit_No=:n"),
                       no)
                .toDouble());
  EXPECT_NEAR(db->scalar(QStringLiteral("SELECT Alacak") + ana, no).toDouble(), 0.6, 1e-12);
  EXPECT_TRUE(bildirimler().isEmpty());
}

TEST_P(MuhasebeFis, AFailedWriteLeavesNothingBehind) {
  yaz(1, 1, QStringLiteral("100.01"), 10, 0);
  yaz(2, 9, QStringLiteral("100.01"), 10, 0);
  // The chart cannot be read: the line fails after its voucher was numbered
  // and saved, and all of it goes back.
  db->exec(QStringLiteral("ALTER TABLE Fis_Kodl RENAME TO Fis_Kodl_Yedek"));
  EXPECT_THROW(yaz(3, 5, QStringLiteral("100.01"), 10, 0), DatabaseError);
  EXPECT_EQ(numaralar(), QStringLiteral("1:1 2:2"));
  EXPECT_EQ(db->scalar(QStringLiteral("SELECT COUNT(*) FROM Fis_Alt")).toInt(), 2);
  // Re-dating a voucher fails the same way and keeps its number and date.
  EXPECT_THROW(yaz(2, 1, QStringLiteral("100.01"), 20, 0), DatabaseError);
  EXPECT_EQ(fis(2), QStringLiteral("100.01/MUH_KAY=10/0 10/0"));
  EXPECT_EQ(numaralar(), QStringLiteral("1:1 2:2"));

  db->exec(QStringLiteral("ALTER TABLE Fis_Kodl_Yedek RENAME TO Fis_Kodl"));
  DataModule1->ADOZNT.forgetCatalogue();
  yaz(3, 5, QStringLiteral("100.01"), 10, 0);
  EXPECT_EQ(numaralar(), QStringLiteral("1:1 2:3 3:2"));
  journalIsSound();
}

TEST_P(MuhasebeFis, ALineEnteredOnTheDatasetsSavesItsHeaderFirst) {
  Dataset& ana = DataModule1->ADOQueryMuh_Ana;
  Dataset& alt = DataModule1->ADOQueryMuh_Alt;
  yaz(1, 9, QStringLiteral("100.01"), 10, 0);
  TFormAnaForm::openAllRows(DataModule1->ADOZNT, QStringLiteral("Fis_Ana"), ana, false, QStringLiteral("Top 1 *"));
  ana.append();
  ana.field(QStringLiteral("Tarih")).setValue(mart(3));
  ana.field(QStringLiteral("Balmo_Islem_Turu")).setValue(QStringLiteral("Elle"));
  ana.field(QStringLiteral("Balmo_Kayit_No")).setValue(5);
  if (!alt.active()) alt.open();
  alt.append();
  EXPECT_EQ(alt.state(), DatasetState::Insert);
  EXPECT_EQ(ana.state(), DatasetState::Browse);
  const qint64 baslik = ana.field(QStringLiteral("Kayit_No")).asInteger();
  EXPECT_GT(baslik, 0);
  EXPECT_EQ(alt.field(QStringLiteral("Islem_No")).asInteger(), baslik);
  EXPECT_EQ(ana.field(QStringLiteral("Islem_Kayit_No")).asFloat(), 1);
  alt.field(QStringLiteral("Kod")).setValue(QStringLiteral("770.02"));
  alt.field(QStringLiteral("Tip_Kod")).setValue(QStringLiteral("MUH_KOD"));
  alt.field(QStringLiteral("Borc")).setValue(12.5);
  alt.post();
  EXPECT_EQ(fis(5, QStringLiteral("Elle")), QStringLiteral("770.02/MUH_KOD=12.5/0 12.5/0"));
  EXPECT_EQ(numaralar(), QStringLiteral("1:2 5:1"));
}

TEST_P(MuhasebeFis, AnImportFileWritesItsBalancedVoucher) {
  db->exec(QStringLiteral("INSERT INTO Ithalat_Ana (Tarih, Belge_No) VALUES (:t, 'IT-1')"),
           {{QStringLiteral("t"), mart(12)}});
  const int dosya = db->scalar(QStringLiteral("SELECT MAX(Kayit_no) FROM Ithalat_Ana")).toInt();
  struct Gider {
    const char* ad;
    double brut, vergi;
    const char* odeme;
    const char* vergiMuh;
    const char* cariMuh;
  };
  const Gider giderler[] = {
      {"Gümrük", 1180, 180, "102.01", "191.01", "770.01"},
      {"Navlun", 500, 0, "100.01", "", "770.02"},
      {"Ardiye", 236, 36, "102.01", "191.01", "770.01"},
      {"Kodsuz", 100, 0, "", "", ""},  // no code: no line
  };
  for (const Gider& g : giderler)
    db->exec(QStringLiteral("INSERT INTO Ithalat_Param (Masraf_Adi, Islem_No, Toplam_TLTutar, Vergi_Mikt, "
                            "Odeme_Tipi_Muh, Vergi_Muh, Cari_Muh) VALUES (:a, :n, :b, :v, :o, :vm, :c)"),
             {{QStringLiteral("a"), QString::fromUtf8(g.ad)},
              {QStringLiteral("n"), dosya},
              {QStringLiteral("b"), g.brut},
              {QStringLiteral("v"), g.vergi},
              {QStringLiteral("o"), QString::fromLatin1(g.odeme)},
              {QStringLiteral("vm"), QString::fromLatin1(g.vergiMuh)},
              {QStringLiteral("c"), QString::fromLatin1(g.cariMuh)}});
  // Another file's rows stay out.
  db->exec(QStringLiteral("INSERT INTO Ithalat_Param (Masraf_Adi, Islem_No, Toplam_TLTutar, Vergi_Mikt, "
                          "Odeme_Tipi_Muh, Vergi_Muh, Cari_Muh) VALUES ('Başka', :n, 999, 9, '100.01', '191.01', '770.01')"),
           {{QStringLiteral("n"), dosya + 1}});

  DataModule1->ADOQueryIthalat_Ana.open();
  ASSERT_TRUE(DataModule1->ADOQueryIthalat_Ana.locate(QStringLiteral("Kayit_no"), dosya));
  DataModule1->Ithalat_Fis_Yaz();
  const QString beklenen = QStringLiteral(
      "100.01/ODEME_MUH_KOD=0/500 102.01/ODEME_MUH_KOD=0/1416 191.01/VERGI_MUH_KOD=216/0 "
      "770.01/MUH_KOD=1200/0 770.02/MUH_KOD=500/0 1916/1916");
  EXPECT_EQ(fis(dosya, QStringLiteral("Ithalat Dosyasi")), beklenen);
  // Written again, the lines are the same lines.
  DataModule1->Ithalat_Fis_Yaz();
  EXPECT_EQ(fis(dosya, QStringLiteral("Ithalat Dosyasi")), beklenen);
  Dataset ana(db.get(), QStringLiteral("SELECT Islem_Turu, Tarih FROM Fis_Ana"));
  ana.open();
  EXPECT_EQ(ana.field(QStringLiteral("Islem_Turu")).asString(), QStringLiteral("Mahsup"));
  EXPECT_EQ(ana.field(QStringLiteral("Tarih")).asDateTime(), mart(12));
}

// Two workstations number new vouchers at the same time, each on its own
// connection and thread, with dates that make every new voucher renumber
// others: the journal still runs 1..n in date order.
TEST_P(MuhasebeFis, TwoWorkstationsNumberingAtOnceGiveEveryNumberOnce) {
  constexpr int kAdet = 12;
  std::atomic<int> hazir{0};
  QStringList hatalar;
  QMutex hataKilidi;
  auto istasyon = [&](int ilkGun) {
    ++hazir;
    try {
      Connection c(companyString);
      c.open();
      while (hazir.load() < 2) QThread::yieldCurrentThread();
      for (int i = 0; i < kAdet; ++i) {
        // Days run backwards, interleaved between the two workstations, so
        // nearly every voucher goes in before the others.
        const QDateTime tarih = QDateTime(QDate(2024, 1, 1).addDays(2 * (kAdet - i) + ilkGun), QTime(0, 0));
        Transaction t(c);
        const int no = TDataModule1::Yevmiye_No_Ver(c, 0, QStringLiteral("Yeni"), 0, tarih);
        QThread::msleep(2);  // widen the window between reading and writing
        c.exec(QStringLiteral("INSERT INTO Fis_Ana (Tarih, Islem_Kayit_No, Balmo_Islem_Turu, Balmo_Kayit_No) "
                              "VALUES (:t, :n, 'Test', :k)"),
               {{QStringLiteral("t"), tarih}, {QStringLiteral("n"), no}, {QStringLiteral("k"), ilkGun * 100 + i}});
        t.commit();
      }
    } catch (const DatabaseError& e) {
      QMutexLocker l(&hataKilidi);
      hatalar << e.message();
    }
  };
  std::unique_ptr<QThread> a(QThread::create(istasyon, 0)), b(QThread::create(istasyon, 1));
  a->start();
  b->start();
  ASSERT_TRUE(a->wait(60000));
  ASSERT_TRUE(b->wait(60000));
  EXPECT_TRUE(hatalar.isEmpty()) << hatalar.join(QLatin1Char('\n')).toStdString();
  EXPECT_EQ(db->scalar(QStringLiteral("SELECT COUNT(*) FROM Fis_Ana")).toInt(), 2 * kAdet);
  journalIsSound();
}

BALMO_ON_BOTH_ENGINES(MuhasebeFis);

}  // namespace
