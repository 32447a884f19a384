// The print of a warehouse transfer slip on a company of each engine: the
// rows and shared values a slip gives its report, the shipped template
// rendered through the preview into a PDF, the company's own template taking
// its place, and the designer saving into the company's report folder.
#include <gtest/gtest.h>

#include <QAction>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>

#include "data/Fields.h"
#include "fixtures/ModelTables.h"
#include "fixtures/StokFixture.h"
#include "platform/Dialogs.h"
#include "platform/Report.h"
#include "stock/Depo_Transfer_Yazdir.h"

namespace {

class DepoTransferYazdir : public StockTest {
 protected:
  void SetUp() override {
    StockTest::SetUp();
    if (HasFatalFailure()) return;
    fixtures::createTables(*db, {"Transfer_Depo", "Transfer_Depo_Alt", "Depo"});
    db->forgetCatalogue();
    folder = home.path() + L("/Raporlar");
    QDir().mkpath(folder);
    db->exec(L("UPDATE Sistem SET Fatura_Yol=:f"), {{L("f"), folder}});
    DataModule2->TableSistem.requery();

    depo(L("Merkez"), L("Sanayi Sitesi 12"), L("Bornova"), L("1111111111"));
    depo(L("Şube"), L("Atatürk Caddesi 5"), L("Konak"), L("2222222222"));
    fis = slip(L("DT-7"), L("Merkez"), L("Şube"), L("Raf yenileme"), 300, 54);
    line(fis, L("VIDA-10"), L("Vida onluk"), 3, 118, L("Dahil"), L("satır notu"));
    line(fis, L("SOMUN-8"), L("Somun sekizlik"), 2, 50, L("Dahil Değil"), {});
    // Another slip, to a warehouse without a card.
    other = slip(L("DT-8"), L("Şube"), L("Depo Yok"), L("başka fiş"), 10, 1.8);
    line(other, L("PUL-3"), L("Pul"), 1, 10, L("Dahil Değil"), {});
  }

  void depo(const QString& ad, const QString& adres, const QString& vd, const QString& vn) {
    db->exec(L("INSERT INTO Depo (Depo, Adres1, Semt, Il_Bilgisi, Vergi_Dairesi, Vergi_Numarasi) "
               "VALUES (:d, :a, 'Merkez Mah.', 'İzmir', :vd, :vn)"),
             {{L("d"), ad}, {L("a"), adres}, {L("vd"), vd}, {L("vn"), vn}});
  }
  qint64 slip(const QString& no, const QString& kaynak, const QString& hedef, const QString& aciklama, double matrah,
              double kdv) {
    db->exec(L("INSERT INTO Transfer_Depo (Tarih, Evrak_no, Kaynak_Depo, Hedef_Depo, Aciklama, Toplam_Matrah, "
               "Toplam_Kdv, Alis_Matrah, Alis_Kdv, Alis_Toplam) VALUES (:t, :n, :k, :h, :a, :m, :v, 200, 36, 236)"),
             {{L("t"), QDateTime(QDate(2024, 3, 5), QTime(0, 0))},
              {L("n"), no},
              {L("k"), kaynak},
              {L("h"), hedef},
              {L("a"), aciklama},
              {L("m"), matrah},
              {L("v"), kdv}});
    return db->scalar(L("SELECT Kayit_no FROM Transfer_Depo WHERE Evrak_no=:n"), {{L("n"), no}}).toLongLong();
  }
  void line(qint64 sira, const QString& kod, const QString& ad, double miktar, double fiyat, const QString& durum,
            const QString& aciklama) {
    db->exec(L("INSERT INTO Transfer_Depo_Alt (Sira_no, Stok_Kodu, Stok_Adi, Miktar, Birim, Fiyat, Doviz, Kdv_Oran, "
               "Kdv_Durum, Genel_Tutar, Aciklama) VALUES (:s, :k, :a, :m, 'Adet', :f, 'TL', 18, :d, :g, :n)"),
             {{L("s"), sira},
              {L("k"), kod},
              {L("a"), ad},
              {L("m"), miktar},
              {L("f"), fiyat},
              {L("d"), durum},
              {L("g"), miktar * fiyat},
              {L("n"), aciklama.isEmpty() ? QVariant() : QVariant(aciklama)}});
  }

  // The preview of a slip saved as a PDF through its "PDF Kaydet" button; the
  // PDF's text, or empty when no preview opened.
  QString previewPdf(qint64 fisNo) {
    const QString pdf = home.path() + L("/fis.pdf");
    QFile::remove(pdf);
    dialogs::Script script;
    script.fileName(pdf);
    script.onDialog([](QDialog& d) {
      EXPECT_EQ(d.objectName(), L("RaporOnizleme"));
      if (auto* b = d.findChild<QPushButton*>(L("pdfKaydet"))) b->click();
      return int(QDialog::Accepted);
    });
    QWidget owner;
    Depo_Transfer_Yazdir(&owner, fisNo);
    return QFile::exists(pdf) ? pdfText(pdf) : QString();
  }

  void companyTemplate(const QString& caption) {
    QFile f(folder + L("/Depo_Transfer.kreport"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(
        QStringLiteral(
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!DOCTYPE kexireport>\n<kexireport>\n"
            "<report:content xmlns:report=\"http://kexi-project.org/report/2.0\" "
            "xmlns:fo=\"urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0\" "
            "xmlns:svg=\"urn:oasis:names:tc:opendocument:xmlns:svg-compatible:1.0\">\n"
            "<report:title>%1</report:title>\n"
            "<report:page-style report:print-orientation=\"portrait\" report:page-size=\"A4\">predefined"
            "</report:page-style>\n<report:body>\n"
            "<report:section report:section-type=\"header-report\" svg:height=\"1cm\">"
            "<report:label report:caption=\"%1\" svg:x=\"0cm\" svg:y=\"0cm\" svg:width=\"8cm\" svg:height=\"0.6cm\"/>"
            "<report:field report:item-data-source=\"Depo_Detay.Vergi_Dairesi\" svg:x=\"9cm\" svg:y=\"0cm\" "
            "svg:width=\"8cm\" svg:height=\"0.6cm\"/></report:section>\n"
            "<report:detail><report:section report:section-type=\"detail\" svg:height=\"0.6cm\">"
            "<report:field report:item-data-source=\"Stok_Kodu\" svg:x=\"0cm\" svg:y=\"0cm\" svg:width=\"6cm\" "
            "svg:height=\"0.5cm\"/></report:section></report:detail>\n"
            "</report:body>\n</report:content>\n</kexireport>\n")
            .arg(caption)
            .toUtf8());
  }

  QString folder;
  qint64 fis = 0, other = 0;
};
BALMO_ON_BOTH_ENGINES(DepoTransferYazdir);

// A slip gives the report its own lines in record order under the model's
// column names, its header by prefix and bare name (a line column of the same
// name wins the bare name), the gross total, and its target warehouse's row;
// a target without a card leaves the warehouse values empty.
TEST_P(DepoTransferYazdir, ASlipGivesItsLinesHeaderAndTargetWarehouse) {
  const struct {
    const char* name;
    qint64 fisNo;
    QStringList codes;
    const char* evrak;
    double genel;
    const char* vergiNo;
  } cases[] = {
      {"to a warehouse with a card", fis, {L("VIDA-10"), L("SOMUN-8")}, "DT-7", 354, "2222222222"},
      {"to a warehouse without one", other, {L("PUL-3")}, "DT-8", 11.8, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const DepoTransferVerisi v = Depo_Transfer_Verileri(*db, c.fisNo);
    ASSERT_TRUE(v.found);
    EXPECT_TRUE(v.columns.contains(L("Stok_Kodu")) && v.columns.contains(L("Genel_Kdv_Tutar")))
        << v.columns.join(L(",")).toStdString();
    QStringList codes;
    for (int i = 0; i < v.rows.size(); ++i) codes << v.lineValue(i, L("Stok_Kodu")).toString();
    EXPECT_EQ(codes, c.codes);
    EXPECT_EQ(v.value(L("Transfer_Depo.Evrak_no")).value_or(QVariant()).toString(), L(c.evrak));
    EXPECT_EQ(v.value(L("Evrak_no")).value_or(QVariant()).toString(), L(c.evrak));
    EXPECT_NEAR(v.value(L("Transfer_Depo.Genel_Toplam")).value_or(QVariant()).toDouble(), c.genel, 1e-9);
    EXPECT_EQ(v.value(L("Transfer_Depo.Tarih")).value_or(QVariant()).toDateTime().date(), QDate(2024, 3, 5));
    // The header's note is reached by its prefix; the bare name is the line's.
    EXPECT_FALSE(v.value(L("Transfer_Depo.Aciklama")).value_or(QVariant()).toString().isEmpty());
    EXPECT_FALSE(v.value(L("Aciklama")).has_value());
    const std::optional<QVariant> vergiNo = v.value(L("Depo_Detay.Vergi_Numarasi"));
    ASSERT_TRUE(vergiNo.has_value());
    EXPECT_EQ(vergiNo->toString(), c.vergiNo ? L(c.vergiNo) : QString());
    EXPECT_EQ(v.value(L("Vergi_Numarasi")).value_or(QVariant()).toString(), vergiNo->toString());
  }
  EXPECT_EQ(Depo_Transfer_Verileri(*db, fis).value(L("Depo_Detay.Adres1")).value_or(QVariant()).toString(),
            L("Atatürk Caddesi 5"));

  // No slip: the names for the designer, without lines or values.
  const DepoTransferVerisi none = Depo_Transfer_Verileri(*db, 0);
  EXPECT_FALSE(none.found);
  EXPECT_TRUE(none.rows.isEmpty());
  EXPECT_TRUE(none.columns.contains(L("Stok_Kodu")));
  ASSERT_TRUE(none.value(L("Depo_Detay.Vergi_Dairesi")).has_value());
  EXPECT_TRUE(none.value(L("Transfer_Depo.Genel_Toplam"))->isNull());
}

// Without a company template the shipped one previews the slip: its title,
// header, target's address and tax data, its lines only and the totals; the
// PDF saved from the preview holds them. A slip that does not exist shows
// nothing.
TEST_P(DepoTransferYazdir, TheShippedTemplatePreviewsTheSlipIntoAPdf) {
  ASSERT_FALSE(QFile::exists(Report::templatePath(folder, L("Depo_Transfer.frf"))));
  const QString text = previewPdf(fis);
  ASSERT_FALSE(text.isEmpty());
  for (const char* s : {"Depo Transfer Fişi",
                        "05.03.2024",
                        "DT-7",
                        "Merkez",
                        "Şube",
                        "Atatürk Caddesi 5",
                        "İzmir",
                        "Konak",
                        "2222222222",
                        "Raf yenileme",
                        "VIDA-10",
                        "Vida onluk",
                        "SOMUN-8",
                        "Somun sekizlik",
                        "Kodu",
                        "Stok Adı",
                        "Miktar",
                        "Birim",
                        "Fiyat",
                        "Döviz",
                        "Tutar",
                        "S. Toplam Tutar:"}) {
    SCOPED_TRACE(s);
    EXPECT_TRUE(text.contains(L(s)));
  }
  EXPECT_FALSE(text.contains(L("PUL-3")));
  EXPECT_FALSE(text.contains(L("Sanayi Sitesi 12")));  // the source warehouse's address
  EXPECT_FALSE(text.contains(L("DT-8")));

  dialogs::Script script;
  Depo_Transfer_Yazdir(nullptr, 4711);
  EXPECT_TRUE(script.shown().isEmpty());
}

// The company's own template in the report folder takes the place of the
// shipped one, for the print and for the designer.
TEST_P(DepoTransferYazdir, TheCompanysTemplateWins) {
  companyTemplate(L("FİRMA ŞABLONU"));
  Report r = Depo_Transfer_Raporu(*db, fis);
  EXPECT_EQ(r.title(), L("FİRMA ŞABLONU"));
  const QStringList texts = r.pageTexts(0);
  EXPECT_TRUE(texts.contains(L("FİRMA ŞABLONU")));
  EXPECT_TRUE(texts.contains(L("Konak")));
  EXPECT_TRUE(texts.contains(L("VIDA-10")));
  EXPECT_FALSE(texts.contains(L("Depo Transfer Fişi")));

  const QString text = previewPdf(fis);
  EXPECT_TRUE(text.contains(L("FİRMA ŞABLONU")));
  EXPECT_FALSE(text.contains(L("Depo Transfer Fişi")));

  QString designed;
  dialogs::Script script;
  script.onDialog([&designed](QDialog& d) {
    designed = d.objectName();
    return int(QDialog::Accepted);
  });
  Depo_Transfer_Tasarla(nullptr);
  EXPECT_EQ(designed, L("RaporTasarim"));
  EXPECT_EQ(Report::load(folder, L("Depo_Transfer.frf"))->title(), L("FİRMA ŞABLONU"));
}

// Designing without a company template starts from the shipped one and saves
// it into the company's report folder, where the print then finds it.
TEST_P(DepoTransferYazdir, TheDesignerSavesTheShippedTemplateIntoTheCompanyFolder) {
  dialogs::Script script;
  script.onDialog([](QDialog& d) {
    for (QAction* a : d.findChildren<QAction*>())
      if (a->objectName() == L("kaydet")) a->trigger();
    return int(QDialog::Accepted);
  });
  Depo_Transfer_Tasarla(nullptr);
  EXPECT_TRUE(script.unanswered().isEmpty());
  std::optional<Report> saved = Report::load(folder, L("Depo_Transfer.frf"));
  ASSERT_TRUE(saved);
  EXPECT_EQ(saved->title(), L("Depo Transfer Fişi"));
  EXPECT_TRUE(Depo_Transfer_Raporu(*db, fis).fileName().startsWith(folder));
}

}  // namespace
