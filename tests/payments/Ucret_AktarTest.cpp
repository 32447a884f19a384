// The fee receipts imported from an Access file into account vouchers, on a
// whole company of each engine: the file is written at test time
// (fixtures/JetFile.h) and read back through the file reader. The vouchers
// of 50 lines, the amount column of each kind, the firms the register lacks,
// and every refusal (kind, file, table, bad receipt, no "BILINMEZ" account)
// leaving nothing written; the user's stop between vouchers keeping what was
// written; the window command's file chooser and summary, also from the
// voucher window's hidden "Veri Al".
#include <gtest/gtest.h>

#include <QPushButton>
#include <QTemporaryDir>
#include <cmath>
#include <functional>
#include <memory>
#include <optional>

#include "PaymentsFixture.h"
#include "fixtures/Invariants.h"
#include "fixtures/JetFile.h"
#include "payments/Cari_Fisi.h"
#include "payments/TahsilatMak.h"
#include "payments/Ucret_Aktar.h"

namespace {

using fixtures::JetType;

const QString kAlacak = QStringLiteral("Cari Alacaklandır");
const QString kBorc = QStringLiteral("Cari Borçlandır");

// One receipt of the file; a NaN amount writes a null.
struct Makbuz {
  QString firma;
  double odenen;
  double netode;
  double no;
  QString aciklama;
  std::optional<QDateTime> tarih = QDateTime(QDate(2024, 5, 6), QTime(11, 30));
};

QVariant amount(double v) { return std::isnan(v) ? QVariant() : QVariant(v); }

class UcretAktar : public ReceiptWindowTest {
 protected:
  void SetUp() override {
    ReceiptWindowTest::SetUp();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(dir.isValid());
    account("C1", "M1", "ALİ", "VELİ", "555 00 01");
    account("C2", "M2", "AYŞE", "KARA", "555 00 02");
    account("BILINMEZ", "M9", "BİLİNMEYEN", "FİRMA", "");
    fis = std::make_unique<Cari_Fisi>(DataModule1->ADOZNT);
  }
  void TearDown() override {
    fis.reset();
    ReceiptWindowTest::TearDown();
  }

  // The file with its SMMUcret rows, in the columns and types the outside
  // program keeps (the ones not read among them).
  QString file(const QList<Makbuz>& makbuzlar, const QString& table = QStringLiteral("SMMUcret")) {
    QList<QVariantList> rows;
    int no = 0;
    for (const Makbuz& m : makbuzlar)
      rows.append({++no, m.firma, m.tarih ? QVariant(*m.tarih) : QVariant(), QStringLiteral("2024"), m.aciklama,
                   1000.0, amount(m.netode), amount(m.odenen), m.no});
    const QString path = dir.filePath(QStringLiteral("vt1.mdb"));
    EXPECT_TRUE(fixtures::writeJetFile(path, table,
                                       {{QStringLiteral("No"), JetType::Long},
                                        {QStringLiteral("FıRMANO"), JetType::Text},
                                        {QStringLiteral("TARIH"), JetType::DateTime},
                                        {QStringLiteral("HESAYYIL"), JetType::Text},
                                        {QStringLiteral("ACıKLAMA"), JetType::Text},
                                        {QStringLiteral("BRUTUCRET"), JetType::Double},
                                        {QStringLiteral("NETODE"), JetType::Double},
                                        {QStringLiteral("ODENEN"), JetType::Double},
                                        {QStringLiteral("MAKBUZNO"), JetType::Double}},
                                       rows));
    return path;
  }
  // `count` receipts of firm C1 paid and payable 10, 11, ...
  QString receipts(int count) {
    QList<Makbuz> m;
    for (int i = 0; i < count; ++i) m.append({L("C1"), 10.0 + i, 10.0 + i, 5000.0 + i, L("ÜCRET")});
    return file(m);
  }

  // The line counts of the kind's vouchers after voucher `after`, in the
  // order written.
  QList<int> vouchers(const QString& kind, qint64 after = 0) {
    QList<int> counts;
    QSqlQuery& q = db->run(L("SELECT (SELECT COUNT(*) FROM Taksilat_Alt a WHERE a.Makbuz_No = h.Kayit_No) FROM "
                             "TahsilatMak h WHERE h.Islem_Turu = :k AND h.Kayit_No > :n ORDER BY h.Kayit_No"),
                           {{L("k"), kind}, {L("n"), after}});
    while (q.next()) counts << q.value(0).toInt();
    db->release(q);
    return counts;
  }
  // "Car_Kod Miktar Aciklama" of the kind's lines in the order written.
  QStringList lines(const QString& kind) {
    QStringList out;
    QSqlQuery& q = db->run(L("SELECT Car_Kod, Miktar, Aciklama, Doviz FROM Taksilat_Alt WHERE Islem_Turu = :k ORDER "
                             "BY Kayit_No"),
                           {{L("k"), kind}});
    while (q.next())
      out << L("%1 %2 %3 %4").arg(q.value(0).toString()).arg(q.value(1).toDouble()).arg(q.value(2).toString(),
                                                                                          q.value(3).toString());
    db->release(q);
    return out;
  }
  // The rows an import writes: headers, lines and movements.
  int written() {
    int n = 0;
    for (const char* table : {"TahsilatMak", "Taksilat_Alt", "Cari"})
      n += db->scalar(L("SELECT COUNT(*) FROM %1").arg(L(table))).toInt();
    return n;
  }

  void expectSound() {
    const QStringList faults = fixtures::companyInvariants(*db) + fixtures::movementFaults(*db);
    EXPECT_TRUE(faults.isEmpty()) << faults.join(L("\n")).toStdString();
  }

  // The import's refusal, or an empty text when it did not refuse.
  template <class F>
  QString refusal(F&& run) {
    try {
      run();
    } catch (const UserError& e) {
      return e.message();
    }
    return QString();
  }

  QTemporaryDir dir;
  std::unique_ptr<Cari_Fisi> fis;
};
BALMO_ON_BOTH_ENGINES(UcretAktar);

}  // namespace

// Fifty lines to a voucher, the last one holding the rest; no empty voucher;
// every line posted; the window ends on the last voucher.
TEST_P(UcretAktar, VouchersOfFiftyLines) {
  const struct {
    int receipts;
    QList<int> vouchers;
  } cases[] = {{120, {50, 50, 20}}, {50, {50}}, {51, {50, 1}}};
  for (const auto& c : cases) {
    const qint64 before = db->scalar(L("SELECT COALESCE(MAX(Kayit_No), 0) FROM TahsilatMak")).toLongLong();
    const int movements = db->scalar(L("SELECT COUNT(*) FROM Cari")).toInt();
    ASSERT_TRUE(fis->Tur_Sec(kAlacak));
    QList<std::pair<int, int>> progress;
    const Ucret_Aktarim r = Ucret_Aktar(*fis, receipts(c.receipts), [&](int yazilan, int toplam) {
      progress.append({yazilan, toplam});
      return true;
    });
    EXPECT_EQ(vouchers(kAlacak, before), c.vouchers) << c.receipts;
    EXPECT_EQ(r.fisler, c.vouchers.size());
    EXPECT_EQ(r.satirlar, c.receipts);
    EXPECT_FALSE(r.durduruldu);
    EXPECT_EQ(progress.size(), c.vouchers.size() + 1);
    EXPECT_EQ(progress.last(), std::make_pair(c.receipts, c.receipts));
    EXPECT_EQ(fis->kayitNo(), r.sonFis);
    EXPECT_EQ(fis->kayitNo(), db->scalar(L("SELECT MAX(Kayit_No) FROM TahsilatMak")).toLongLong());
    EXPECT_EQ(db->scalar(L("SELECT COUNT(*) FROM Cari")).toInt() - movements, c.receipts);
    EXPECT_TRUE(r.mesaj.startsWith(L("Aktarım tamamlandı.\n%1 fiş, %2 satır yazıldı.").arg(c.vouchers.size()).arg(c.receipts)))
        << r.mesaj.toStdString();
    expectSound();
  }
}

// Each of the two kinds takes the receipts with its own amount above 0, for
// that amount; the others are counted as left out. Lines carry the receipt's
// date, "TL" and "<receipt number> <description>".
TEST_P(UcretAktar, EachKindTakesItsOwnAmount) {
  const double nan = std::nan("");
  const QList<Makbuz> file_{{L("C1"), 100, 0, 7001, L("OCAK")},
                            {L("C2"), 0, 250.5, 7002, L("ŞUBAT")},
                            {L("C1"), -5, nan, 7003, L("MART")},
                            {L("C2"), nan, 40, 7004, L("NİSAN")},
                            {L("C1"), 60, 70, 7005.5, L("MAYIS")}};
  const struct {
    QString kind;
    QStringList lines;
    int atlanan;
  } cases[] = {
      {kAlacak, {L("C1 100 7001 OCAK TL"), L("C1 60 7005.5 MAYIS TL")}, 3},
      {kBorc, {L("C2 250.5 7002 ŞUBAT TL"), L("C2 40 7004 NİSAN TL"), L("C1 70 7005.5 MAYIS TL")}, 2},
  };
  const QString path = file(file_);
  for (const auto& c : cases) {
    ASSERT_TRUE(fis->Tur_Sec(c.kind));
    const Ucret_Aktarim r = Ucret_Aktar(*fis, path);
    EXPECT_EQ(lines(c.kind), c.lines) << c.kind.toStdString();
    EXPECT_EQ(r.atlanan, c.atlanan);
    EXPECT_TRUE(r.mesaj.contains(L("%1 makbuzun").arg(c.atlanan))) << r.mesaj.toStdString();
    EXPECT_EQ(db->scalar(L("SELECT COUNT(*) FROM Taksilat_Alt WHERE Islem_Turu = :k AND Tarih = :t AND Vade_Tarihi = :t"),
                         {{L("k"), c.kind}, {L("t"), QDateTime(QDate(2024, 5, 6), QTime(11, 30))}})
                  .toInt(),
              c.lines.size());
  }
  expectSound();
}

// A firm number the register lacks goes to "BILINMEZ" with the receipt's
// number and description; a registered one in small letters is found.
TEST_P(UcretAktar, UnregisteredFirmsGoToBilinmez) {
  ASSERT_TRUE(fis->Tur_Sec(kAlacak));
  const Ucret_Aktarim r =
      Ucret_Aktar(*fis, file({{L("X-404"), 75, 0, 123456, L("Eylül ücreti")}, {L("c2"), 10, 0, 9, L("EKİM")}}));
  EXPECT_EQ(lines(kAlacak), (QStringList{L("BILINMEZ 75 123456 Eylül ücreti TL"), L("C2 10 9 EKİM TL")}));
  EXPECT_EQ(r.bilinmeyen, 1);
  EXPECT_TRUE(r.mesaj.contains(L("\"BILINMEZ\" hesabına"))) << r.mesaj.toStdString();
  expectSound();
}

// Whatever refuses the import refuses it before the first voucher: nothing
// of it is written, and the message names the cause.
TEST_P(UcretAktar, RefusalsWriteNothing) {
  const QString eksik = dir.filePath(L("yok.mdb"));
  const struct {
    const char* name;
    std::function<void()> prepare;
    std::function<QString()> path;
    const char* says;
  } cases[] = {
      {"missing file", [] {}, [&] { return eksik; }, "dosyası açılamadı"},
      {"not an Access file", [&] {
         QFile f(dir.filePath(L("metin.mdb")));
         f.open(QIODevice::WriteOnly);
         f.write(QByteArray(9000, 'a'));
       },
       [&] { return dir.filePath(L("metin.mdb")); }, "dosyası açılamadı"},
      {"no table", [] {}, [&] { return file({{L("C1"), 5, 5, 1, L("A")}}, L("Ucretler")); }, "SMMUcret tablosu yok"},
      {"no date", [] {}, [&] {
         return file({{L("C1"), 5, 5, 1, L("A")}, {L("C1"), 5, 5, 2, L("B"), std::nullopt}});
       }, "2. kayıt (makbuz 2): tarih yok"},
      {"text too long", [] {}, [&] { return file({{L("C1"), 5, 5, 31, QString(120, QLatin1Char('x'))}}); },
       "1. kayıt (makbuz 31): açıklama 100 karakterden uzun"},
      {"no BILINMEZ account", [&] { db->exec(L("DELETE FROM Cari_Kod WHERE Cari_Kod = 'BILINMEZ'")); },
       [&] { return file({{L("C1"), 5, 5, 1, L("A")}, {L("Z9"), 5, 5, 2, L("B")}}); }, "(Z9)"},
  };
  for (const auto& c : cases) {
    ASSERT_TRUE(fis->Tur_Sec(kAlacak));
    c.prepare();
    const QString path = c.path();
    const QString said = refusal([&] { Ucret_Aktar(*fis, path); });
    EXPECT_TRUE(said.contains(L(c.says))) << c.name << ": " << said.toStdString();
    EXPECT_EQ(written(), 0) << c.name;
  }
  // A kind whose lines have no amount is refused before the file is read.
  if (fis->Tur_Sec(L("Genel Giderler"))) {
    const QString said = refusal([&] { Ucret_Aktar(*fis, eksik); });
    EXPECT_TRUE(said.contains(L("yalnız \"Cari Borçlandır\" ve \"Cari Alacaklandır\""))) << said.toStdString();
  }
  // No receipt with an amount: nothing written, and said so.
  ASSERT_TRUE(fis->Tur_Sec(kBorc));
  const Ucret_Aktarim r = Ucret_Aktar(*fis, file({{L("C1"), 5, 0, 1, L("A")}, {L("C1"), 5, std::nan(""), 2, L("B")}}));
  EXPECT_EQ(r.fisler, 0);
  EXPECT_EQ(r.atlanan, 2);
  EXPECT_TRUE(r.mesaj.startsWith(L("Dosyada aktarılacak makbuz yok"))) << r.mesaj.toStdString();
  EXPECT_EQ(written(), 0);
  expectSound();
}

// A stop asked for while the second voucher is due keeps the first, whole,
// and says how much stayed written.
TEST_P(UcretAktar, AStopBetweenVouchersKeepsTheWrittenOnes) {
  ASSERT_TRUE(fis->Tur_Sec(kAlacak));
  const Ucret_Aktarim r = Ucret_Aktar(*fis, receipts(120), [](int yazilan, int) { return yazilan < 50; });
  EXPECT_TRUE(r.durduruldu);
  EXPECT_EQ(vouchers(kAlacak), QList<int>{50});
  EXPECT_EQ(r.mesaj, L("Aktarım durduruldu.\n1 fiş, 50 satır yazıldı ve kaldı; 70 makbuz aktarılmadı."));
  expectSound();
}

// A voucher refused on its way (its account left the register after the
// check) is written not at all: the vouchers before it stay whole, and the
// message says how far the import came.
TEST_P(UcretAktar, ARefusedVoucherLeavesNoPartOfIt) {
  ASSERT_TRUE(fis->Tur_Sec(kAlacak));
  const QString path = receipts(70);
  const QString said = refusal([&] {
    Ucret_Aktar(*fis, path, [&](int yazilan, int) {
      if (yazilan == 50) db->exec(L("DELETE FROM Cari_Kod WHERE Cari_Kod = 'C1'"));
      return true;
    });
  });
  EXPECT_TRUE(said.startsWith(L("2. fiş yazılamadı: 1. Satır:"))) << said.toStdString();
  EXPECT_TRUE(said.endsWith(L("önceki 1 fiş (50 satır) yazıldı ve kaldı."))) << said.toStdString();
  EXPECT_EQ(vouchers(kAlacak), QList<int>{50});
  EXPECT_EQ(db->scalar(L("SELECT COUNT(*) FROM Cari")).toInt(), 50);
  expectSound();
}

// The window's command: the file chosen in the file dialog (cancelled:
// nothing happens), the import run behind its progress dialog, and the
// summary shown.
TEST_P(UcretAktar, TheCommandAsksTheFileAndTellsTheOutcome) {
  ASSERT_TRUE(fis->Tur_Sec(kBorc));
  const QString path = receipts(2);
  {
    dialogs::Script script;
    script.fileName(std::nullopt);
    Ucret_Veri_Al(*fis, &owner);
    EXPECT_EQ(script.shown().size(), 1);
    EXPECT_EQ(written(), 0);
  }
  dialogs::Script script;
  script.fileName(path);
  Ucret_Veri_Al(*fis, &owner);
  ASSERT_EQ(script.shown().size(), 2);
  EXPECT_EQ(script.shown()[1].kind, dialogs::Kind::Information);
  EXPECT_EQ(script.shown()[1].text, L("Aktarım tamamlandı.\n1 fiş, 2 satır yazıldı."));
  EXPECT_EQ(vouchers(kBorc), QList<int>{2});
}

// The voucher window opened from the main menu: Ctrl+F7 shows "Veri Al",
// which imports into the window's kind and leaves the window on the last
// voucher written.
TEST_P(UcretAktar, TheVoucherWindowsVeriAl) {
  mainWindow();
  ASSERT_TRUE(frame->runCommand(L("CariAlacaklandr1Click")));
  TFormTahsilatMak* w = FormTahsilatMak;
  ASSERT_NE(w, nullptr);
  showActive(w, w->DBGrid1->view());
  EXPECT_FALSE(w->BitBtn12->isVisible());
  press(Qt::Key_F7, Qt::ControlModifier);
  ASSERT_TRUE(w->BitBtn12->isVisible());
  EXPECT_EQ(w->BitBtn12->text(), L("Veri Al"));
  const QString path = receipts(60);
  dialogs::Script script;
  script.fileName(path);
  w->BitBtn12->click();
  ASSERT_EQ(script.shown().size(), 2);
  EXPECT_EQ(script.shown()[1].text, L("Aktarım tamamlandı.\n2 fiş, 60 satır yazıldı."));
  EXPECT_EQ(vouchers(kAlacak), (QList<int>{50, 10}));
  EXPECT_EQ(w->fis.kayitNo(), db->scalar(L("SELECT MAX(Kayit_No) FROM TahsilatMak")).toLongLong());
  EXPECT_EQ(w->fis.TableTahsilat_Alt.recordCount(), 10);
  expectSound();
}
