// The two-line voucher every money slip keeps through data/Cari_Hareket.h, on
// both engines: a record's codes changed step by step (moved lines keep the
// voucher's journal number), a kind that does not post taking its lines
// away, the delete, another record's voucher untouched; and the stamp a new
// record keys its movements by.
#include <gtest/gtest.h>

#include <QDateTime>

#include "data/Cari_Hareket.h"
#include "data/DataModule1.h"
#include "data/Fields.h"
#include "data/Globals.h"
#include "fixtures/CompanyFixture.h"
#include "fixtures/Invariants.h"
#include "platform/Dataset.h"

namespace {

const QString kTur = QStringLiteral("Para Yatır");

class HareketFisCifti : public CompanyTest {
 protected:
  void SetUp() override {
    CompanyTest::SetUp();
    if (HasFatalFailure()) return;
    fixtures::createTables(*db, {"Cari", "GCari", "Fis_Ana", "Fis_Alt", "Fis_Kodl"});
    for (const char* kod : {"100.01", "102.01", "102.02"})
      db->exec(L("INSERT INTO Fis_Kodl (Kod, Kod_Adi) VALUES (:k, :k)"), {{L("k"), L(kod)}});
    createModules();
  }

  // The record's lines as "code/kind=debit/credit", or "yok" without a voucher.
  QString fis(int no) {
    Dataset alt(db.get(), L("SELECT a.Kod, a.Tip_Kod, a.Borc, a.Alacak FROM Fis_Alt a JOIN Fis_Ana f ON a.Islem_No = "
                            "f.Kayit_No WHERE f.Balmo_Islem_Turu=:t AND f.Balmo_Kayit_No=:n ORDER BY a.Tip_Kod"));
    alt.setParam(L("t"), kTur);
    alt.setParam(L("n"), no);
    alt.open();
    if (alt.isEmpty()) return L("yok");
    QStringList out;
    for (; !alt.eof(); alt.next())
      out << L("%1/%2=%3/%4")
                 .arg(alt.field(L("Kod")).asString(), alt.field(L("Tip_Kod")).asString())
                 .arg(alt.field(L("Borc")).asFloat())
                 .arg(alt.field(L("Alacak")).asFloat());
    return out.join(L(" "));
  }
  QVariant journalNumber(int no) {
    return db->scalar(L("SELECT Islem_Kayit_No FROM Fis_Ana WHERE Balmo_Islem_Turu=:t AND Balmo_Kayit_No=:n"),
                      {{L("t"), kTur}, {L("n"), no}});
  }
  void write(int no, const char* was1, const char* now1, const char* was2, const char* now2, bool posts = true) {
    writeVoucherPair(no, kTur, QDateTime(QDate(2026, 3, 2), QTime(0, 0)), kTur, 100,
                     {L("MUH_BNK_KOD"), L(was1), L(now1), true}, {L("MUH_KS_KOD"), L(was2), L(now2), false}, posts);
  }
  void soundBooks() {
    const QStringList faults = fixtures::voucherFaults(*db) + fixtures::unbalancedVoucherFaults(*db);
    EXPECT_TRUE(faults.isEmpty()) << faults.join(QLatin1Char('\n')).toStdString();
  }
};
BALMO_ON_BOTH_ENGINES(HareketFisCifti);

}  // namespace

TEST_P(HareketFisCifti, ChangedCodesMoveTheirLinesAndAKindThatDoesNotPostLeavesNone) {
  write(1, "", "102.02", "", "100.01");
  const struct {
    const char *was1, *now1, *was2, *now2;
    bool posts;
    const char* fis;
    bool sameJournal;
  } steps[] = {
      {"", "102.01", "", "100.01", true, "102.01/MUH_BNK_KOD=100/0 100.01/MUH_KS_KOD=0/100", false},
      {"102.01", "102.02", "100.01", "100.01", true, "102.02/MUH_BNK_KOD=100/0 100.01/MUH_KS_KOD=0/100", true},
      {"102.02", "102.02", "100.01", "", true, "yok", false},
      {"", "102.01", "", "100.01", true, "102.01/MUH_BNK_KOD=100/0 100.01/MUH_KS_KOD=0/100", false},
      {"102.01", "102.01", "100.01", "100.01", false, "yok", false},
  };
  QVariant journal;
  for (const auto& s : steps) {
    SCOPED_TRACE(std::string(s.now1) + " " + s.now2 + (s.posts ? "" : " not posting"));
    write(2, s.was1, s.now1, s.was2, s.now2, s.posts);
    EXPECT_EQ(fis(2), L(s.fis));
    if (s.sameJournal) EXPECT_EQ(journalNumber(2), journal);
    journal = journalNumber(2);
    soundBooks();
  }
  write(2, "", "102.01", "", "100.01");
  deleteVoucherPair(2, kTur, {L("MUH_BNK_KOD"), {}, L("102.01"), true}, {L("MUH_KS_KOD"), {}, L("100.01"), false});
  EXPECT_EQ(fis(2), L("yok"));
  // The other record's voucher is untouched throughout.
  EXPECT_EQ(fis(1), L("102.02/MUH_BNK_KOD=100/0 100.01/MUH_KS_KOD=0/100"));
  soundBooks();
}

// Two stamps made one after the other differ, and carry the workstation's
// decimal mark.
TEST_P(HareketFisCifti, StampsAreUniqueAndUseTheDecimalMark) {
  const QString a = provisionalNumber(), b = provisionalNumber();
  EXPECT_NE(a, b);
  EXPECT_TRUE(a.contains(Ondalik_Ayirac())) << a.toStdString();
}
