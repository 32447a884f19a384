// The transfer voucher's print on a whole company of each engine: the
// shipped template renders the voucher's header, its lines and its totals
// (and nothing of another voucher), a voucher without lines still prints its
// header, a template of the company's own comes first, and the designer
// saves into the company's folder, or nowhere without one.
#include <gtest/gtest.h>

#include <QDate>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "CashbankFixture.h"
#include "cashbank/vouchers/Virman_Yazdir.h"
#include "platform/Report.h"
#include "schema/FirstStart.h"

namespace {

class Virman_Yazdir : public CashbankTest {
 protected:
  void SetUp() override {
    CashbankTest::SetUp();
    if (HasFatalFailure()) return;
    db->exec(L("DELETE FROM SQLVirman_Alt"));
    db->exec(L("DELETE FROM SQLVirman"));
    Firma_Unvani = L("DENEME TİCARET");
    folder("");
  }
  void TearDown() override {
    Firma_Unvani.clear();
    CashbankTest::TearDown();
  }

  // Sistem.Fatura_Yol, read again by the settings.
  void folder(const QString& path) {
    db->exec(L("UPDATE Sistem SET Fatura_Yol = :y"), {{L("y"), path}});
    DataModule2->TableSistem.close();
    DataModule2->TableSistem.open();
  }
  qint64 voucher(int no, const char* belge, const char* aciklama, double borc, double alacak) {
    db->exec(L("INSERT INTO SQLVirman (Virman_no, Giris_Tar, Aciklama, Borc_Toplam, Alacak_Toplam, Borc_Toplam_TL, "
               "Alacak_Toplam_TL, Doviz, Belge_No, Personel) VALUES (:n, :g, :a, :b, :c, :bt, :ct, 'USD', :d, 'P1')"),
             {{L("n"), no},
              {L("g"), QDateTime(QDate(2026, 3, 14), QTime(9, 30))},
              {L("a"), L(aciklama)},
              {L("b"), borc},
              {L("c"), alacak},
              {L("bt"), borc * 30},
              {L("ct"), alacak * 30},
              {L("d"), L(belge)}});
    return db->scalar(L("SELECT MAX(Kayit_no) FROM SQLVirman")).toLongLong();
  }
  void line(qint64 islem, const char* tip, const char* kod, const char* ad, double borc, double alacak,
            const char* aciklama) {
    db->exec(L("INSERT INTO SQLVirman_Alt (Islem_No, Vade_Tar, Islem_Tipi, Cari_Kod, Cari_Ad, Cari_Soyad, Borc, "
               "Alacak, Borc_TL, Alacak_TL, Doviz, Aciklama) VALUES (:i, :v, :t, :k, :a, 'SOYAD', :b, :c, :bt, :ct, "
               "'USD', :x)"),
             {{L("i"), islem},
              {L("v"), QDateTime(QDate(2026, 4, 30), QTime(0, 0))},
              {L("t"), L(tip)},
              {L("k"), L(kod)},
              {L("a"), L(ad)},
              {L("b"), borc},
              {L("c"), alacak},
              {L("bt"), borc * 30},
              {L("ct"), alacak * 30},
              {L("x"), L(aciklama)}});
  }
  // Every text of the report's pages.
  static QStringList texts(Report& r) {
    QStringList out;
    for (int p = 0; p < r.pageCount(); ++p) out << r.pageTexts(p);
    return out;
  }
};
BALMO_ON_BOTH_ENGINES(Virman_Yazdir);

}  // namespace

// Without a company folder: the shipped template, which the designer could
// not save anywhere (it stays the program's resource). It prints the title,
// the voucher's header, each line in its order and the voucher's totals in
// both currencies; the other voucher's line is not there. The PDF is written.
TEST_P(Virman_Yazdir, TheShippedTemplatePrintsTheVoucherWithItsLinesAndTotals) {
  const qint64 no = voucher(17, "BLG-9", "kasadan bankaya", 1250.5, 1250.5);
  line(no, "Kasa", "MERKEZ", "", 1250.5, 0, "kasa çıkışı");
  line(no, "Banka", "TR-100", "GARANTİ", 0, 1000, "banka girişi");
  line(no, "Cari", "C7", "VELİ", 0, 250.5, "cariye");
  const qint64 other = voucher(18, "BLG-10", "başka", 5, 5);
  line(other, "Cari", "BASKA-KOD", "KİMSE", 5, 5, "başka satır");

  std::optional<Report> r = Virman_Raporu(no);
  ASSERT_TRUE(r.has_value());
  EXPECT_TRUE(r->fileName().startsWith(L(":/"))) << r->fileName().toStdString();
  QTemporaryDir out;
  ASSERT_TRUE(out.isValid());
  const QString pdf = out.filePath(L("virman.pdf"));
  ASSERT_TRUE(r->exportPdf(pdf)) << r->errorString().toStdString();
  EXPECT_GT(QFileInfo(pdf).size(), 0);
  if (const QByteArray dir = qgetenv("BALMO_SCREENSHOTS"); !dir.isEmpty())
    r->exportPdf(QString::fromLocal8Bit(dir) + L("/Virman.pdf"));

  const QStringList printed = texts(*r);
  for (const char* s :
       {"DENEME TİCARET", "VİRMAN FİŞİ", "17", "14.03.2026", "BLG-9", "USD", "kasadan bankaya", "MERKEZ", "TR-100",
        "GARANTİ", "C7", "VELİ", "30.04.2026", "1.250,50", "1.000,00", "250,50", "37.515,00", "banka girişi"})
    EXPECT_TRUE(printed.contains(L(s))) << s << " in " << printed.join(L(" | ")).toStdString();
  for (const char* s : {"BASKA-KOD", "BLG-10", "18"})
    EXPECT_FALSE(printed.contains(L(s))) << s << " of the other voucher";
  // The lines in their order: cash, bank, account.
  const int kasa = printed.indexOf(L("MERKEZ")), banka = printed.indexOf(L("TR-100")), cari = printed.indexOf(L("C7"));
  EXPECT_LT(kasa, banka);
  EXPECT_LT(banka, cari);
  // The totals come once, after the lines.
  EXPECT_EQ(printed.count(L("37.515,00")), 2);
  EXPECT_GT(printed.lastIndexOf(L("37.515,00")), cari);
}

// A voucher without lines prints its header and its totals; a number no
// voucher has still gives the template, without rows.
TEST_P(Virman_Yazdir, AVoucherWithoutLinesPrintsItsHeader) {
  const qint64 no = voucher(21, "BOŞ-1", "satırsız fiş", 0, 0);
  std::optional<Report> r = Virman_Raporu(no);
  ASSERT_TRUE(r.has_value());
  const QStringList printed = texts(*r);
  for (const char* s : {"VİRMAN FİŞİ", "21", "BOŞ-1", "satırsız fiş", "14.03.2026", "0,00"})
    EXPECT_TRUE(printed.contains(L(s))) << s << " in " << printed.join(L(" | ")).toStdString();

  std::optional<Report> none = Virman_Raporu(no + 100);
  ASSERT_TRUE(none.has_value());
  EXPECT_FALSE(texts(*none).contains(L("BOŞ-1")));
}

// With a company folder the shipped template is given the company's file, so
// the designer saves there; once the company has its own Virman.kreport,
// that one prints.
TEST_P(Virman_Yazdir, TheCompanyTemplateComesFirst) {
  QTemporaryDir home;
  ASSERT_TRUE(home.isValid());
  folder(home.path());
  const qint64 no = voucher(5, "BLG-5", "şirket şablonu", 10, 10);
  line(no, "Cari", "C1", "ALİ", 10, 0, "");
  const QString own = Report::templatePath(home.path(), L("Virman"));
  EXPECT_EQ(QFileInfo(own).fileName(), L("Virman.kreport"));

  std::optional<Report> shipped = Virman_Raporu(no);
  ASSERT_TRUE(shipped.has_value());
  EXPECT_EQ(shipped->fileName(), own);
  EXPECT_FALSE(QFile::exists(own)) << "loading wrote the template";
  EXPECT_TRUE(texts(*shipped).contains(L("VİRMAN FİŞİ")));

  {
    QFile program(schema::shippedTemplate(L("Virman.kreport")));
    ASSERT_TRUE(program.open(QIODevice::ReadOnly));
    QString text = QString::fromUtf8(program.readAll());
    ASSERT_TRUE(text.contains(L("report:caption=\"VİRMAN FİŞİ\"")));
    text.replace(L("report:caption=\"VİRMAN FİŞİ\""), L("report:caption=\"FİRMA VİRMAN DEKONTU\""));
    QFile company(own);
    ASSERT_TRUE(company.open(QIODevice::WriteOnly));
    company.write(text.toUtf8());
  }
  std::optional<Report> companys = Virman_Raporu(no);
  ASSERT_TRUE(companys.has_value());
  EXPECT_EQ(QFileInfo(companys->fileName()).canonicalFilePath(), QFileInfo(own).canonicalFilePath());
  const QStringList printed = texts(*companys);
  EXPECT_TRUE(printed.contains(L("FİRMA VİRMAN DEKONTU")));
  EXPECT_FALSE(printed.contains(L("VİRMAN FİŞİ")));
  EXPECT_TRUE(printed.contains(L("C1")));
}
