// The print of a commercial document: what the lines, the header and the
// print-extras row hand to a template, the totals that stand only after the
// last line, the template looked for in the company's report folder with the
// built-in one behind it, and a real PDF of a fixture document.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QBuffer>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QPrintDialog>
#include <QPrinter>
#include <QRegularExpression>
#include <QTemporaryDir>

#include "data/Fatura_Isl.h"
#include "data/Fields.h"
#include "fixtures/CompanyFixture.h"
#include "platform/Dialogs.h"
#include "platform/Report.h"

namespace {

int pdfPages(const QString& pdf) {
  for (const QString& line : programOutput(L("pdfinfo"), {pdf}).split(QLatin1Char('\n')))
    if (line.startsWith(QLatin1String("Pages:"))) return line.mid(6).trimmed().toInt();
  return -1;
}

class FaturaIsl : public CompanyTest {
 protected:
  void SetUp() override {
    CompanyTest::SetUp();
    if (HasFatalFailure()) return;
    fixtures::createTables(*db, {"Satis_Islem", "Satis_Alt", "Islem_Kur", "Fatura_Isl", "Seri_No", "Lot_Takibi",
                                 "Evrak_Aciklamalari", "Kapali_Fatura", "Satis_Alt_Devam", "Stok_Resim"});
    db->forgetCatalogue();
    folder = home.path() + L("/Raporlar");
    QDir().mkpath(folder);
    db->exec(L("UPDATE Sistem SET Fatura_Yol = :f"), {{L("f"), folder}});
    createModules();

    db->exec(L("INSERT INTO Musteri (Musteri_No, Ad, Yetkili_Adi) VALUES ('M1', 'ALFA', 'Ayşe Yetkili')"));
    db->exec(
        L("INSERT INTO Stok (Mal_Kodu, Mal_Adi, Model, Barkod, Satis_Fiyat1) "
          "VALUES ('S1', 'Kalem', 'MDL-1', '8690001', 150)"));
    db->exec(L("INSERT INTO Stok (Mal_Kodu, Mal_Adi) VALUES ('S2', 'Defter')"));
    document = header(L("M1"));
  }

  // A header with its totals; its number.
  int header(const QString& musteriNo) {
    db->exec(L("INSERT INTO Satis_Islem (Islem_Turu, Musteri_No, Ad, Soyad, Adres1, Semt, Ilce, Il, "
               "Vergi_Dairesi, Vergi_Numarasi, Toplam_Ind, Toplam_Mas, Kdv, Kdv_Matrah, Genel_Toplam) "
               "VALUES ('Toptan Satış', :m, 'ALFA TİCARET', 'LTD. ŞTİ.', 'Atatürk Cad. 5', 'Merkez', 'Çankaya', "
               "'Ankara', 'Kavaklıdere', '1234567890', 5, 2, 44, 600, 644)"),
             {{L("m"), musteriNo}});
    const int no = db->scalar(L("SELECT Max(Kayit_No) FROM Satis_Islem")).toInt();
    for (const auto& [code, rate] : {std::pair{"TL", 1.0}, std::pair{"USD", 30.0}})
      db->exec(L("INSERT INTO Islem_Kur (Islem_No, Doviz, Kisaltma, Kur) VALUES (:i, :k, :k, :r)"),
               {{L("i"), no}, {L("k"), L(code)}, {L("r"), rate}});
    return no;
  }

  // A line; its number.
  int line(int doc, double sira, const QString& code, const QString& name, double fiyat, const QString& kur,
           const QString& dahil, double kdvO, double tlTutar, double kdv, const QString& goruntu = {}) {
    db->exec(L("INSERT INTO Satis_Alt (Islem_No, Sira_Numarasi, Mal_Kodu, Mal_Adi, Miktar, Miktar_Birim, Fiyat, "
               "Fiyat_Kur, Kdv_Dahil, KDV_O, TLTutar, Kdv, Goruntu, Aciklama) "
               "VALUES (:i, :s, :c, :n, 2, 'Adet', :f, :k, :d, :o, :t, :v, :g, :a)"),
             {{L("i"), doc},
              {L("s"), sira},
              {L("c"), code},
              {L("n"), name},
              {L("f"), fiyat},
              {L("k"), kur},
              {L("d"), dahil},
              {L("o"), kdvO},
              {L("t"), tlTutar},
              {L("v"), kdv},
              {L("g"), goruntu.isEmpty() ? QVariant() : QVariant(goruntu)},
              {L("a"), L("{\\rtf1\\ansi Kutulu gonderilir\\par}")}});
    return db->scalar(L("SELECT Max(Kayit_No) FROM Satis_Alt")).toInt();
  }

  // The fixture document: two VAT rates, one price including VAT, a hidden
  // line, an item without a card, a currency without a rate row, serials
  // and lots on the first line, an extra text and the print-extras row.
  void fixtureDocument() {
    const int first = line(document, 1, L("S1"), L("Kalem Dahil"), 118, L("TL"), L("Dahil"), 18, 200, 36);
    line(document, 2, L("S2"), L("Defter Dahil Değil"), 118, L("TL"), L("Dahil Değil"), 8, 100, 8);
    line(document, 3, L("S1"), L("Gizli Satır"), 50, L("TL"), L("Dahil Değil"), 8, 100, 8, L("-"));
    line(document, 4, L("KARTSIZ"), L("Kartsız Ürün"), 7, L("EUR"), L("Dahil Değil"), 18, 0, 0);
    line(document, 5, L("S2"), L("Dolar Satırı"), 10, L("USD"), L("Dahil Değil"), 18, 200, 0);
    for (const char* serial : {"SN-1", "SN-2"})
      db->exec(L("INSERT INTO Seri_No (Islem_No, Mal_Kodu, Seri_no) VALUES (:i, 'S1', :s)"),
               {{L("i"), first}, {L("s"), L(serial)}});
    db->exec(L("INSERT INTO Lot_Takibi (Islem_no, Stok_Kodu, Lot_Numarasi, Miktar) VALUES (:i, 'S1', 'LOT-A', 2)"),
             {{L("i"), first}});
    db->exec(L("INSERT INTO Evrak_Aciklamalari (Islem_No, Konu_Basligi, Aciklama) "
               "VALUES (:i, 'Teslimat', :a)"),
             {{L("i"), document}, {L("a"), L("{\\rtf1\\ansi Kapida teslim\\par}")}});
    db->exec(L("INSERT INTO Fatura_Isl (Islem_no, Yalniz, USD, Son_Bakiye, Kdv_Toplam, Genel_Toplam, Tutar) "
               "VALUES (:i, 'YALNIZ ALTIYÜZKIRKDÖRT TL', 30, 1500, 44, 644, 600)"),
             {{L("i"), document}});
  }

  int lineOf(const TFormFatura_Isl& p, const QString& name) {
    for (int i = 0; i < p.lines().size(); ++i)
      if (p.lineValue(i, L("Mal_Adi")).toString() == name) return i;
    return -1;
  }

  // A template of one line per row (its name), each row `rowHeight` high,
  // and a page footer with the VAT total.
  void footerTemplate(const QString& name, double rowHeight, const QString& detailItems = {}) {
    const QString style =
        L("<report:text-style fo:font-family=\"DejaVu Sans\" fo:font-size=\"9\" fo:background-opacity=\"0%\"/>");
    auto field = [&](const QString& source, double x) {
      return L("<report:field report:item-data-source=\"%1\" report:horizontal-align=\"left\" svg:x=\"%2cm\" "
               "svg:y=\"0.1cm\" svg:width=\"6cm\" svg:height=\"0.5cm\" report:z-index=\"1\">%3</report:field>")
          .arg(source)
          .arg(x)
          .arg(style);
    };
    const QString xml =
        L("<?xml version=\"1.0\" encoding=\"UTF-8\"?><!DOCTYPE kexireport><kexireport>"
          "<report:content xmlns:report=\"http://kexi-project.org/report/2.0\" "
          "xmlns:fo=\"urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0\" "
          "xmlns:svg=\"urn:oasis:names:tc:opendocument:xmlns:svg-compatible:1.0\">"
          "<report:title>Sayfa</report:title><report:page-style report:print-orientation=\"portrait\" "
          "fo:margin-top=\"1cm\" fo:margin-bottom=\"1cm\" fo:margin-left=\"1cm\" fo:margin-right=\"1cm\" "
          "report:page-size=\"A4\">predefined</report:page-style><report:body>"
          "<report:section report:section-type=\"footer-page-any\" svg:height=\"1cm\">%1%2</report:section>"
          "<report:detail><report:section report:section-type=\"detail\" svg:height=\"%3cm\">%4</report:section>"
          "</report:detail></report:body></report:content></kexireport>")
            .arg(field(L("S_Kdv"), 0), field(L("S_Yalniz"), 7))
            .arg(rowHeight)
            .arg(field(L("Mal_Adi"), 0) + detailItems);
    QFile f(Report::templatePath(folder, name));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(xml.toUtf8());
  }

  // A picture of S1 chosen for the line; the picture's bytes.
  QByteArray pictureOn(int line) {
    QImage image(40, 20, QImage::Format_RGB32);
    image.fill(Qt::red);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    db->exec(L("INSERT INTO Stok_Resim (Stok_Kodu, Aciklama, REsim) VALUES ('S1', 'kalem.png', :r)"), {{L("r"), png}});
    db->exec(L("INSERT INTO Satis_Alt_Devam (Kayit_no, Resim_No) VALUES (:l, :r)"),
             {{L("l"), line}, {L("r"), db->scalar(L("SELECT Max(Kayit_no) FROM Stok_Resim"))}});
    return png;
  }

  QString folder;
  int document = 0;
};
BALMO_ON_BOTH_ENGINES(FaturaIsl);

TEST_P(FaturaIsl, LinesCarryTheirPriceSerialsLotsAndTheDocumentsValues) {
  fixtureDocument();
  TFormFatura_Isl print;
  print.open(document);

  // The line price in local currency without VAT.
  const struct {
    const char* name;
    QVariant fiyat;
  } cases[] = {
      {"Kalem Dahil", 100.0},         // 118 including 18 % at rate 1
      {"Defter Dahil Değil", 118.0},  // 118 without VAT
      {"Dolar Satırı", 300.0},        // 10 USD at 30
      {"Kartsız Ürün", QVariant()},   // EUR has no rate row: empty
  };
  for (const auto& c : cases) {
    const int i = lineOf(print, L(c.name));
    ASSERT_GE(i, 0) << c.name;  // the item without a card prints too
    const QVariant v = print.lineValue(i, L("Fatura_Fiyat"));
    if (c.fiyat.isNull())
      EXPECT_TRUE(v.isNull()) << c.name;
    else
      EXPECT_NEAR(v.toDouble(), c.fiyat.toDouble(), 1e-9) << c.name;
  }
  // The hidden line is left out of the lines, in order of Sira_Numarasi...
  ASSERT_EQ(print.lines().size(), 4);
  EXPECT_EQ(lineOf(print, L("Gizli Satır")), -1);
  EXPECT_EQ(lineOf(print, L("Kalem Dahil")), 0);
  // ... but counted in the VAT rows: 8 % holds both lines of that rate.
  EXPECT_EQ(print.value(L("Kdv.Sayi")), QVariant(2));
  EXPECT_EQ(print.value(L("Kdv.Kdv_Orani1"))->toDouble(), 8.0);
  EXPECT_EQ(print.value(L("Kdv.Kdv_Toplam1"))->toDouble(), 16.0);
  EXPECT_EQ(print.value(L("Kdv.Toplam_Tutar1"))->toDouble(), 200.0);
  EXPECT_EQ(print.value(L("Kdv.Yuzde2")), QVariant(L("%18")));

  // Serials and lots of the first line, the card's fields, the plain text.
  EXPECT_EQ(print.lineValue(0, L("Seri.Seri_no")), QVariant(L("SN-1, SN-2")));
  EXPECT_EQ(print.lineValue(0, L("Lot_Takip.Lot_Numarasi")), QVariant(L("LOT-A")));
  EXPECT_EQ(print.lineValue(0, L("Model")), QVariant(L("MDL-1")));
  EXPECT_EQ(print.lineValue(0, L("Stk_Barkod")), QVariant(L("8690001")));
  EXPECT_EQ(print.lineValue(0, L("Aciklama")).toString().trimmed(), L("Kutulu gonderilir"));
  EXPECT_EQ(print.lineValue(1, L("Seri.Seri_no")), QVariant(QString()));

  // The header, the print-extras row and the rates, bare and prefixed.
  EXPECT_EQ(print.value(L("Yetkili_Adi")), QVariant(L("Ayşe Yetkili")));
  EXPECT_EQ(print.value(L("TableSatis_Isl.Ad")), QVariant(L("ALFA TİCARET")));
  EXPECT_EQ(print.value(L("Satis_Isl.Ad")), QVariant(L("ALFA TİCARET")));
  EXPECT_EQ(print.value(L("TableFat_Isl.Yalniz")), QVariant(L("YALNIZ ALTIYÜZKIRKDÖRT TL")));
  EXPECT_EQ(print.value(L("Islem_Kur.USD"))->toDouble(), 30.0);
  EXPECT_EQ(print.value(L("Ek_Ack.Konu_Basligi1")), QVariant(L("Teslimat")));
  EXPECT_EQ(print.value(L("Ek_Ack.Aciklama1"))->toString().trimmed(), L("Kapida teslim"));
  EXPECT_EQ(print.value(L("Semt_Ilce_Il")), QVariant(L("Merkez / Çankaya / Ankara")));

  // Read through the print-extras row, "Satis_Isl" is that row.
  TFormFatura_Isl delivery;
  delivery.open(document, TFormFatura_Isl::HeaderRow::PrintExtras);
  EXPECT_EQ(delivery.value(L("Satis_Isl.Yalniz")), QVariant(L("YALNIZ ALTIYÜZKIRKDÖRT TL")));
  EXPECT_FALSE(delivery.value(L("Satis_Isl.Ad")));
  EXPECT_EQ(delivery.value(L("TableSatis_Isl.Ad")), QVariant(L("ALFA TİCARET")));

  // The captured totals, the constant variables, and KALAN only from the opener.
  EXPECT_EQ(print.value(L("S_Kdv"))->toDouble(), 44.0);
  EXPECT_EQ(print.value(L("S_Indirim"))->toDouble(), 5.0);
  EXPECT_EQ(print.value(L("S_Kalan_Bakiye"))->toDouble(), 1500.0);
  EXPECT_EQ(print.value(L("S_Yalniz")), QVariant(L("YALNIZ ALTIYÜZKIRKDÖRT TL")));
  EXPECT_EQ(print.value(L("Nakli_Yekun"))->toDouble(), 0.0);
  EXPECT_EQ(print.value(L("Kapali_Fat_Kalan"))->toDouble(), 0.0);
  EXPECT_FALSE(print.value(L("KALAN")));
  print.setKALAN(321.5);
  EXPECT_EQ(print.value(L("KALAN"))->toDouble(), 321.5);
}

TEST_P(FaturaIsl, ADocumentWhoseCustomerHasNoCardStillPrints) {
  const int doc = header(L("KARTSIZ-MUSTERI"));
  line(doc, 1, L("YOK-STOK"), L("Tek Satır"), 10, L("TL"), L("Dahil Değil"), 18, 20, 3.6);
  TFormFatura_Isl print;
  print.open(doc);
  EXPECT_EQ(print.value(L("Ad")), QVariant(L("ALFA TİCARET")));
  EXPECT_EQ(print.value(L("S_Kdv"))->toDouble(), 44.0);
  EXPECT_TRUE(print.value(L("Yetkili_Adi"))->isNull());
  ASSERT_EQ(print.lines().size(), 1);
  EXPECT_EQ(print.lineValue(0, L("Fatura_Fiyat")).toDouble(), 10.0);
}

// KReport renders a page's footer before the next row's page: totals set
// after the lines must read 0 in every footer but the last page's, also when
// the last page holds one line only.
TEST_P(FaturaIsl, TotalsStandInTheLastPageFooterOnly) {
  footerTemplate(L("Sayfa"), 8.0);  // three rows a page
  const struct {
    int lines;
    int onLastPage;
  } cases[] = {{8, 2}, {7, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.lines);
    const int doc = header(L("M1"));
    db->exec(L("INSERT INTO Fatura_Isl (Islem_no, Yalniz) VALUES (:i, 'YALNIZ')"), {{L("i"), doc}});
    for (int i = 1; i <= c.lines; ++i)
      line(doc, i, L("S1"), L("Satır %1").arg(i), 10, L("TL"), L("Dahil Değil"), 18, 20, 3.6);
    TFormFatura_Isl print;
    print.open(doc);
    dialogs::Script script;
    ASSERT_TRUE(print.loadTemplate(L("Sayfa")));
    Report& r = print.report();
    ASSERT_EQ(r.pageCount(), 3);
    for (int page = 0; page < 3; ++page) {
      const QStringList texts = r.pageTexts(page);
      const bool last = page == 2;
      EXPECT_EQ(texts.filter(L("Satır ")).size(), last ? c.onLastPage : 3) << page;
      EXPECT_TRUE(texts.contains(last ? L("44,00") : L("0,00"))) << page << texts.join(L("|")).toStdString();
      EXPECT_EQ(texts.contains(L("YALNIZ")), last) << page;
    }
  }
}

// The remaining currency's rate and the amounts in it are there for a
// currency other than the lira only (no rate on a lira document), and the
// balance after the document only when the company prints it.
TEST_P(FaturaIsl, TheForeignRateAndTheBalanceShowOnlyWhenTheyApply) {
  db->exec(L("INSERT INTO Fatura_Isl (Islem_no, USD, Son_Bakiye, Kdv_Toplam, Genel_Toplam, Tutar) "
             "VALUES (:i, 40, 1500, 44, 644, 600)"),
           {{L("i"), document}});
  const struct {
    const char* kalanKur;
    const char* sonBakiyeFatura;
    QVariant kod, kur, tutar, genelToplam, baslik, bakiye, bakiyeKodu;
  } cases[] = {
      {"TL", "True", {}, {}, {}, {}, L("Son Bakiye:"), 1500.0, L("TL")},
      {"", "False", {}, {}, {}, {}, {}, {}, {}},
      {"EUR", "False", L("EUR"), 40.0, 15.0, 16.1, {}, {}, {}},
      {"EUR", "True", L("EUR"), 40.0, 15.0, 16.1, L("Son Bakiye:"), 1500.0, L("EUR")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.kalanKur) + " " + c.sonBakiyeFatura);
    db->exec(L("UPDATE Satis_Islem SET Kalan_Kur=:k WHERE Kayit_No=:i"), {{L("k"), L(c.kalanKur)}, {L("i"), document}});
    db->exec(L("UPDATE Sistem SET Son_Bakiye_Fatura=:s"), {{L("s"), L(c.sonBakiyeFatura)}});
    DataModule2->TableSistem.requery();
    TFormFatura_Isl print;
    print.open(document);
    const auto value = [&](const char* name) { return print.value(L(name)).value_or(L("<yok>")); };
    EXPECT_EQ(value("Doviz.Kodu"), c.kod);
    EXPECT_EQ(value("Doviz.Kur"), c.kur);
    EXPECT_EQ(value("Doviz.Tutar"), c.tutar);
    EXPECT_EQ(value("Doviz.Genel_Toplam"), c.genelToplam);
    EXPECT_EQ(value("Son_Bakiye.Baslik"), c.baslik);
    EXPECT_EQ(value("Son_Bakiye.Tutar"), c.bakiye);
    EXPECT_EQ(value("Son_Bakiye.Kodu"), c.bakiyeKodu);
    // The printed page: "EUR" and its rate only on the euro document.
    const QStringList texts = print.report().pageTexts(0);
    EXPECT_EQ(texts.contains(L("40,0000")), !c.kod.isNull()) << texts.join(L("|")).toStdString();
    EXPECT_EQ(texts.contains(L("1.500,00")), !c.bakiye.isNull()) << texts.join(L("|")).toStdString();
  }
}

TEST_P(FaturaIsl, AMissingTemplateWarnsAndTheBuiltInOnePrintsToPdf) {
  fixtureDocument();
  // A dollar balance: the dollar's rate and the amounts in dollars print.
  db->exec(L("UPDATE Satis_Islem SET Kalan_Kur='USD' WHERE Kayit_No=:i"), {{L("i"), document}});
  TFormFatura_Isl print;
  print.open(document);
  dialogs::Script script;
  EXPECT_FALSE(print.loadTemplate(L("Fatura")));
  const QString path = Report::templatePath(folder, L("Fatura"));
  ASSERT_EQ(script.shown().size(), 1);
  EXPECT_EQ(script.shown()[0].kind, dialogs::Kind::Warning);
  EXPECT_EQ(script.shown()[0].text, L("Lütfen ") + path + L(" Dosyasının Varlığını Kontrol Ediniz...?"));

  // The built-in template: one page with the customer, the lines and the totals.
  const QString pdf = home.path() + L("/belge.pdf");
  ASSERT_TRUE(print.exportPdf(pdf)) << print.report().errorString().toStdString();
  EXPECT_GT(QFileInfo(pdf).size(), 1000);
  EXPECT_EQ(pdfPages(pdf), 1);
  const QStringList texts = print.report().pageTexts(0);
  for (const char* shown : {"ALFA TİCARET", "Kalem Dahil", "Kartsız Ürün", "Kavaklıdere", "Mal Bedeli:", "600,00",
                            "20,00", "USD", "30,0000", "YALNIZ ALTIYÜZKIRKDÖRT TL", "%18", "Merkez / Çankaya / Ankara"})
    EXPECT_TRUE(texts.contains(L(shown))) << shown << " | " << texts.join(L("|")).toStdString();
  EXPECT_FALSE(texts.contains(L("Gizli Satır")));
  const QString text = pdfText(pdf);
  EXPECT_TRUE(text.contains(L("ALFA TİCARET"))) << text.toStdString();
  EXPECT_TRUE(text.contains(L("Defter Dahil Değil"))) << text.toStdString();

  // The rendered page as CSV, the texts of a line apart by ";".
  const QString csv = home.path() + L("/belge.csv");
  ASSERT_TRUE(print.report().exportCsv(csv));
  QFile f(csv);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  const QString content = QString::fromUtf8(f.readAll());
  EXPECT_TRUE(content.contains(L("Kalem Dahil;118,00;2;Adet;100,00;200,00"))) << content.toStdString();

  // A design of the built-in template is saved in the company's folder.
  script.onDialog([](QDialog& w) {
    if (auto* save = w.findChild<QAction*>(L("kaydet"))) save->trigger();
    return int(QDialog::Accepted);
  });
  EXPECT_TRUE(print.design());
  EXPECT_TRUE(QFileInfo(path).isFile());

  // The company's own template is used when it is there.
  TFormFatura_Isl again;
  again.open(document);
  dialogs::Script quiet;
  EXPECT_TRUE(again.loadTemplate(L("Fatura.frf")));
  EXPECT_TRUE(quiet.shown().isEmpty());
  EXPECT_EQ(again.report().fileName(), QFileInfo(path).absoluteFilePath());
}

TEST_P(FaturaIsl, ACompanyTemplateIsUsedWhenPresent) {
  fixtureDocument();
  footerTemplate(L("Irsaliye"), 1.0);
  TFormFatura_Isl print;
  print.open(document);
  dialogs::Script script;
  ASSERT_TRUE(print.loadTemplate(L("Irsaliye")));
  EXPECT_TRUE(script.shown().isEmpty());
  const QString pdf = home.path() + L("/irsaliye.pdf");
  ASSERT_TRUE(print.exportPdf(pdf));
  EXPECT_EQ(pdfPages(pdf), 1);
  const QStringList texts = print.report().pageTexts(0);
  EXPECT_TRUE(texts.contains(L("Dolar Satırı")));
  EXPECT_TRUE(texts.contains(L("44,00")));
  EXPECT_FALSE(texts.contains(L("Mal Bedeli:")));

  // Printed on the printer chosen in the print dialog.
  const QString printed = home.path() + L("/yazici.pdf");
  script.onDialog([&](QDialog& dialog) {
    QPrinter* printer = static_cast<QPrintDialog&>(dialog).printer();
    printer->setOutputFormat(QPrinter::PdfFormat);
    printer->setOutputFileName(printed);
    return int(QDialog::Accepted);
  });
  EXPECT_TRUE(print.print(nullptr, true));
  EXPECT_EQ(pdfText(printed), pdfText(pdf));
}

}  // namespace

TEST_P(FaturaIsl, TheLinesChosenPicturePrints) {
  const int withPicture = line(document, 1, L("S1"), L("Resimli"), 10, L("TL"), L("Dahil Değil"), 18, 20, 3.6);
  line(document, 2, L("S2"), L("Resimsiz"), 10, L("TL"), L("Dahil Değil"), 18, 20, 3.6);
  const int stale = line(document, 3, L("S2"), L("Eski Resim No"), 10, L("TL"), L("Dahil Değil"), 18, 20, 3.6);
  const QByteArray png = pictureOn(withPicture);
  db->exec(L("INSERT INTO Satis_Alt_Devam (Kayit_no, Resim_No) VALUES (:l, 9999)"), {{L("l"), stale}});

  TFormFatura_Isl print;
  print.open(document);
  ASSERT_EQ(print.lines().size(), 3);
  EXPECT_EQ(print.lineValue(lineOf(print, L("Resimli")), L("Stok_Resim.REsim")).toByteArray(), png);
  EXPECT_EQ(print.lineValue(lineOf(print, L("Resimli")), L("Stok_Resim.Aciklama")).toString(), L("kalem.png"));
  for (const char* name : {"Resimsiz", "Eski Resim No"})
    EXPECT_TRUE(print.lineValue(lineOf(print, L(name)), L("Stok_Resim.REsim")).isNull()) << name;

  // An image item bound to the column draws the picture of that line only.
  footerTemplate(L("Resimli"), 2.5,
                 L("<report:image report:item-data-source=\"Stok_Resim.REsim\" report:resize-mode=\"stretch\" "
                   "svg:x=\"7cm\" svg:y=\"0.1cm\" svg:width=\"2cm\" svg:height=\"1cm\" report:z-index=\"1\"/>"));
  ASSERT_TRUE(print.loadTemplate(L("Resimli")));
  const QString pdf = home.path() + L("/resimli.pdf");
  ASSERT_TRUE(print.exportPdf(pdf)) << print.report().errorString().toStdString();
  QStringList images = programOutput(L("pdfimages"), {L("-list"), pdf}).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
  images = images.filter(QRegularExpression(L("^\\s*1\\s")));  // rows of page 1, after the two heading lines
  EXPECT_EQ(images.size(), 1) << images.join(L("\n")).toStdString();
}

// The preview shows the document, with the built-in template and with the
// company's own, and saves it as a PDF from its window.
TEST_P(FaturaIsl, TheDocumentPreviewsAndSavesFromThePreview) {
  fixtureDocument();
  footerTemplate(L("Irsaliye"), 1.0);
  for (const char* name : {"Fatura", "Irsaliye"}) {
    SCOPED_TRACE(name);
    TFormFatura_Isl print;
    print.open(document);
    dialogs::Script script;
    const bool own = print.loadTemplate(L(name));
    EXPECT_EQ(own, QLatin1String(name) == QLatin1String("Irsaliye"));
    const QString saved = home.path() + L("/onizleme-") + L(name) + L(".pdf");
    script.fileName(saved);
    QString pageLabel;
    script.onDialog([&](QDialog& w) {
      if (auto* page = w.findChild<QLabel*>(L("sayfa"))) pageLabel = page->text();
      if (auto* save = w.findChild<QAbstractButton*>(L("pdfKaydet"))) save->click();
      return int(QDialog::Accepted);
    });
    print.preview();
    EXPECT_EQ(pageLabel, L("1 / 1"));
    EXPECT_EQ(pdfPages(saved), 1);
    const QString text = pdfText(saved);
    EXPECT_TRUE(text.contains(L("Dolar Satırı"))) << text.toStdString();
    const auto warnings = std::count_if(script.shown().begin(), script.shown().end(),
                                        [](const dialogs::Shown& s) { return s.kind == dialogs::Kind::Warning; });
    EXPECT_EQ(warnings, own ? 0 : 1);  // the missing template's warning
    EXPECT_TRUE(script.unanswered().isEmpty()) << script.unanswered().join(L("; ")).toStdString();
  }
}

namespace {

// Asked for, the lines grouped by item come as numbered values, their
// quantities and amounts summed; unasked they are not there. An opener's own
// value stays over a later reading.
TEST_P(FaturaIsl, GroupedLinesAndTheOpenersValues) {
  fixtureDocument();
  line(document, 6, L("S1"), L("Kalem Dahil"), 118, L("TL"), L("Dahil"), 18, 100, 18);
  TFormFatura_Isl print;
  print.open(document);
  EXPECT_FALSE(print.value(L("Fat_Grup.Sayi")).has_value());
  print.setExtraValue(L("Kalan_Borc"), L("yüz"));
  print.setGroupedLines(true);
  ASSERT_TRUE(print.value(L("Fat_Grup.Sayi")).has_value());
  const int groups = print.value(L("Fat_Grup.Sayi"))->toInt();
  EXPECT_EQ(groups, 5);
  int kalem = 0;
  for (int n = 1; n <= groups; ++n)
    if (print.value(L("Fat_Grup.Mal_Adi%1").arg(n))->toString() == L("Kalem Dahil")) kalem = n;
  ASSERT_GT(kalem, 0);
  EXPECT_EQ(print.value(L("Fat_Grup.Mal_Kodu%1").arg(kalem))->toString(), L("S1"));
  EXPECT_DOUBLE_EQ(print.value(L("Fat_Grup.Miktar%1").arg(kalem))->toDouble(), 4);
  EXPECT_DOUBLE_EQ(print.value(L("Fat_Grup.TLTutar%1").arg(kalem))->toDouble(), 300);
  print.refresh();
  EXPECT_EQ(print.value(L("Kalan_Borc"))->toString(), L("yüz"));
}

}  // namespace
