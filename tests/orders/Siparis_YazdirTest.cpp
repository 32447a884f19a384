// The print of an order or proforma through its open document, without a
// window, on both engines: the template of each kind, the print-extras row
// (amount in words, the proforma's words without VAT, the balance, the
// rate), the grouped lines of an order, the shipped templates on paper,
// the designer, and the extra templates, whose stored names never lead out
// of the report folder.
#include <gtest/gtest.h>

#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTableView>
#include <QTemporaryDir>

#include "QtPrinters.h"
#include "TestSupport.h"
#include "common/CommonWindows.h"
#include "data/Balmo_Language.h"
#include "data/DataModule2.h"
#include "data/Fatura_Isl.h"
#include "data/SayiToYazi.h"
#include "orders/OrderFixture.h"
#include "orders/Siparis_Yazdir.h"
#include "platform/Dialogs.h"
#include "platform/Report.h"
#include "schema/FirstStart.h"

namespace {

// The template by kind: the supplier's side prints the "Alinan_" one; a
// kind that is no order nor proforma prints the order's.
TEST(SiparisSablonu, TheTemplateFollowsTheKind) {
  const struct {
    QString kind;
    const char* sablon;
  } cases[] = {
      {Islem_Toptan_Gelen_Siparis, "Siparis"},
      {Islem_Perakende_Gelen_Siparis, "Siparis"},
      {Islem_Verilen_Siparis, "Alinan_Siparis"},
      {Islem_Toptan_Gelen_Proforma_Fatura, "Proforma"},
      {Islem_Perakende_Gelen_Proforma_Fatura, "Proforma"},
      {Islem_Verilen_Proforma_Fatura, "Alinan_Proforma"},
      {Islem_Alis, "Siparis"},
      {QString(), "Siparis"},
  };
  for (const auto& c : cases) EXPECT_EQ(Siparis_Sablonu(c.kind), L(c.sablon)) << c.kind.toStdString();
}

class SiparisYazdir : public OrderTest {
 protected:
  SiparisYazdir() { extraTables = QStringList{"Evrak_Dokum", "Portfoy"}; }

  void SetUp() override {
    OrderTest::SetUp();
    if (HasFatalFailure()) return;
    registerCommonWindows();
    ASSERT_TRUE(home.isValid());
    folder = home.filePath(L("Raporlar"));
    QDir().mkpath(folder);
    printed = home.filePath(L("yazici.pdf"));
    TFormFatura_Isl::setDirectPrintFile(printed);
    sistem(
        "Fatura_Yol=:f, SKGLEEW_Alt='Kr', SKGLEEW_Alt_Say=2, Fatura_Text='False', Son_Bakiye_Fatura='False', "
        "Cek_Senet_Dahil='False', Tek_Sip_Denetle='False'",
        {{L("f"), folder}});
  }
  void TearDown() override {
    TFormFatura_Isl::setDirectPrintFile({});
    OrderTest::TearDown();
  }

  // Settings changed as the settings window saves them.
  void sistem(const char* assignments, const SqlParams& params = {}) {
    db->exec(L("UPDATE Sistem SET ") + L(assignments), params);
    DataModule2->TableSistem.requery();
  }

  // A saved document of the kind with one line (Kalem, 100 TL at 18 %),
  // its totals then set as given, opened again as a window opens it.
  qint64 document(const QString& kind, double kdvMatrah, double kdv, double genelToplam, const SqlParams& more = {},
                  const char* kdvAyri = "B") {
    const qint64 h = newDocument(kind, QDate(2026, 12, 1), more);
    pricedLine(h, kind, 100, 18);
    db->exec(L("UPDATE Satis_Islem SET Kdv_Matrah=:m, Kdv=:k, Genel_Toplam=:g, Kdv_Ayri=:a WHERE Kayit_No=:h"),
             {{L("m"), kdvMatrah}, {L("k"), kdv}, {L("g"), genelToplam}, {L("a"), L(kdvAyri)}, {L("h"), h}});
    reopen(h);
    return h;
  }
  // "Yazdır" of the document on screen, the template of its kind.
  void print(const dialogs::Script& script) {
    QFile::remove(printed);
    Siparis_Yazdir(*belge, frame.get(), Siparis_Sablonu(textOf(h(), L("Islem_Turu"))));
    EXPECT_TRUE(script.unanswered().isEmpty()) << script.unanswered().join(L("; ")).toStdString();
  }
  void print() {
    dialogs::Script script;
    print(script);
  }

  QVariant extras(const char* field) {
    return db->scalar(L("SELECT %1 FROM Fatura_Isl WHERE Islem_no=:h").arg(L(field)), {{L("h"), belge->kayitNo()}});
  }
  int extrasRows() {
    return count(L("SELECT COUNT(*) FROM Fatura_Isl WHERE Islem_no=:h"), {{L("h"), belge->kayitNo()}});
  }
  // A ledger row of account C1: kind, currency, remaining amount.
  void ledger(const char* tur, const char* doviz, double kalan, const char* portfoy = "") {
    db->exec(L("INSERT INTO GCari (Car_Kod, Tur, Doviz, Borc, Alacak, Borc_TL, Alacak_TL, Kayit_Tur, Portfoy) "
               "VALUES ('C1', :t, :d, :b, 0, :b, 0, 'A', :p)"),
             {{L("t"), L(tur)}, {L("d"), L(doviz)}, {L("b"), kalan}, {L("p"), L(portfoy)}});
  }
  static const dialogs::Shown* warning(const dialogs::Script& script) {
    for (const dialogs::Shown& s : script.shown())
      if (s.kind == dialogs::Kind::Warning) return &s;
    return nullptr;
  }
  static QString missing(const QString& path) {
    return L("Lütfen ") + path + L(" Dosyasının Varlığını Kontrol Ediniz...?");
  }

  // The shipped order template under another title (and items added to its
  // report footer) as the file `path`.
  static void writeTemplate(const QString& path, const QString& title, const QString& footerItems = {}) {
    QFile in(schema::shippedTemplate(L("Siparis.kreport")));
    ASSERT_TRUE(in.open(QIODevice::ReadOnly));
    QString xml = QString::fromUtf8(in.readAll());
    xml.replace(L("report:caption=\"SİPARİŞ\""), L("report:caption=\"%1\"").arg(title));
    const QString footer = L("<report:section report:section-type=\"footer-report\" svg:height=\"2.5cm\">");
    ASSERT_TRUE(xml.contains(footer));
    xml.replace(footer, L("<report:section report:section-type=\"footer-report\" svg:height=\"4.0cm\">") + footerItems);
    QFile out(path);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(xml.toUtf8());
  }
  // A field of a report footer at (x, y) in cm.
  static QString footerField(const QString& source, double x, double y, double width) {
    return L("<report:field report:item-data-source=\"%1\" report:horizontal-align=\"left\" svg:x=\"%2cm\" "
             "svg:y=\"%3cm\" svg:width=\"%4cm\" svg:height=\"0.45cm\" report:z-index=\"1\"><report:text-style "
             "fo:font-family=\"DejaVu Sans\" fo:font-size=\"9\" fo:background-opacity=\"0%\"/></report:field>")
        .arg(source)
        .arg(x)
        .arg(y)
        .arg(width);
  }

  static QString w(const char* digits) { return Yaziya_Cevir(L(digits)); }

  QTemporaryDir home;
  QString folder, printed;
};
BALMO_ON_BOTH_ENGINES(SiparisYazdir);

// An order's words are of its grand total alone by the sub-unit rule (the
// third decimal rounds the kuruş, at most 0.009 is none, from 0.995 a whole
// lira), whatever its VAT mode; without a sub-unit name the rounded whole
// number, halves to the even one, without a currency.
TEST_P(SiparisYazdir, TheOrdersWordsAreOfItsGrandTotal) {
  const struct {
    double genel;
    const char* alt;
    const char* kdvAyri;
    QString yalniz;
  } cases[] = {
      {12.345, "Kr", "B", w("12") + L(" TL ") + w("35") + L(" Kr")},
      {12.996, "Kr", "B", w("13") + L(" TL ")},
      {100.015, "Kr", "B", w("100") + L(" TL ") + w("2") + L(" Kr")},
      {100.005, "Kr", "B", w("100") + L(" TL ")},
      {118, "Kr", "A", w("118") + L(" TL ")},  // the VAT of 18 is in the total already
      {12.50, "", "B", w("12")},
      {13.50, "", "B", w("14")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(QString::number(c.genel, 'g', 17).toStdString() + " " + c.alt + " " + c.kdvAyri);
    sistem("SKGLEEW_Alt=:a", {{L("a"), L(c.alt)}});
    document(Islem_Toptan_Gelen_Siparis, 100, 18, c.genel, {}, c.kdvAyri);
    print();
    EXPECT_EQ(extras("Yalniz").toString(), c.yalniz);
    EXPECT_TRUE(extras("Kdv_Siz_Yalniz").isNull());  // an order has no words without VAT
  }
}

// The row is made at the first print and rewritten at the next: one row
// per document, the header's totals and its currency's rate in it; the
// proforma spells its amount without VAT besides.
TEST_P(SiparisYazdir, TheRowIsMadeAtTheFirstPrintAndRewrittenAtTheNext) {
  const qint64 p = document(Islem_Toptan_Gelen_Proforma_Fatura, 1000.25, 180.05, 1180.3);
  EXPECT_EQ(extrasRows(), 0);
  print();
  EXPECT_EQ(extrasRows(), 1);
  EXPECT_EQ(extras("Yalniz").toString(), w("1180") + L(" TL ") + w("30") + L(" Kr"));
  EXPECT_EQ(extras("Kdv_Siz_Yalniz").toString(), w("1000") + L(" TL ") + w("25") + L(" Kr"));
  EXPECT_DOUBLE_EQ(extras("Tutar").toDouble(), 1000.25);
  EXPECT_DOUBLE_EQ(extras("Kdv_Toplam").toDouble(), 180.05);
  EXPECT_DOUBLE_EQ(extras("Genel_Toplam").toDouble(), 1180.3);
  EXPECT_DOUBLE_EQ(extras("USD").toDouble(), 1);
  EXPECT_DOUBLE_EQ(extras("Son_Bakiye").toDouble(), 0);  // not asked for

  db->exec(L("UPDATE Satis_Islem SET Kdv_Matrah=2000, Kdv=360, Genel_Toplam=2360 WHERE Kayit_No=:h"), {{L("h"), p}});
  reopen(p);
  print();
  EXPECT_EQ(extrasRows(), 1);
  EXPECT_EQ(extras("Yalniz").toString(), w("2360") + L(" TL "));
  EXPECT_EQ(extras("Kdv_Siz_Yalniz").toString(), w("2000") + L(" TL "));
  EXPECT_DOUBLE_EQ(extras("Tutar").toDouble(), 2000);
  EXPECT_DOUBLE_EQ(extras("Genel_Toplam").toDouble(), 2360);
}

// The balance in the document's currency: account rows, cheques in the
// portfolio only when asked, each at its rate.
TEST_P(SiparisYazdir, TheBalanceCountsChequesOnlyWhenAsked) {
  db->exec(L("INSERT INTO Portfoy (Portfoy, Tur) VALUES ('P1', 'P')"));
  ledger("Cari", "TL", 640);
  ledger("Cari", "USD", 10);
  ledger("Çek", "TL", 320, "P1");
  const struct {
    const char* cekSenet;
    double bakiye;
  } cases[] = {{"False", (640 + 10 * 30) / 30.0}, {"True", (640 + 320 + 10 * 30) / 30.0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.cekSenet);
    sistem("Son_Bakiye_Fatura='True', Cek_Senet_Dahil=:c", {{L("c"), L(c.cekSenet)}});
    document(Islem_Verilen_Siparis, 100, 18, 118, {{L("Kalan_Kur"), L("USD")}});
    dialogs::Script script;
    print(script);
    ASSERT_EQ(script.shown().size(), 1);  // only the missing template's warning
    EXPECT_EQ(script.shown()[0].caption, L("Sipariş Yolu"));
    EXPECT_DOUBLE_EQ(extras("USD").toDouble(), 30);
    EXPECT_NEAR(extras("Son_Bakiye").toDouble(), c.bakiye, 1e-9);
  }
}

// A balance in a currency without any rate, or a document currency without
// one, leaves the balance empty and names the currency; the document still
// prints.
TEST_P(SiparisYazdir, ABalanceWithoutARateIsLeftEmptyWithAWarning) {
  sistem("Son_Bakiye_Fatura='True'");
  const struct {
    const char* kalanKur;
    const char* doviz;  // the ledger row's currency
    const char* missing;
  } cases[] = {{"USD", "GBP", "GBP"}, {"XAU", "TL", "XAU"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.missing);
    db->exec(L("DELETE FROM GCari"));
    ledger("Cari", c.doviz, 100);
    const qint64 h = document(Islem_Verilen_Siparis, 100, 18, 118, {{L("Kalan_Kur"), L("USD")}});
    db->exec(L("UPDATE Satis_Islem SET Kalan_Kur=:k WHERE Kayit_No=:h"), {{L("k"), L(c.kalanKur)}, {L("h"), h}});
    reopen(h);
    dialogs::Script script;
    print(script);
    bool told = false;
    for (const dialogs::Shown& s : script.shown())
      told |= s.kind == dialogs::Kind::Warning && s.caption == L("Döviz Kuru") &&
              s.text == L(c.missing) + L(" İçin Döviz Kuru Bulunamadı...!");
    EXPECT_TRUE(told);
    EXPECT_EQ(extrasRows(), 1);
    EXPECT_TRUE(extras("Son_Bakiye").isNull());
    EXPECT_TRUE(QFileInfo::exists(printed));
  }
}

// Each kind's template is missing from the report folder: the warning
// names it, captioned by the window's kind, and the template the program
// ships under that name prints the document's data at once.
TEST_P(SiparisYazdir, EachKindPrintsItsShippedTemplateWithItsData) {
  const struct {
    QString kind;
    const char* title;
    const char* sablon;
    const char* caption;
    SqlParams number;
    const char* shownNumber;
    bool proforma;
  } cases[] = {
      {Islem_Toptan_Gelen_Siparis,
       "SİPARİŞ",
       "Siparis",
       "Sipariş Yolu",
       {{L("Sip_No"), L("S-0042")}, {L("Sip_Tar"), QDate(2026, 11, 30)}},
       "S-0042",
       false},
      {Islem_Verilen_Siparis,
       "VERİLEN SİPARİŞ",
       "Alinan_Siparis",
       "Sipariş Yolu",
       {{L("Sip_No"), L("V-0043")}, {L("Sip_Tar"), QDate(2026, 11, 30)}},
       "V-0043",
       false},
      {Islem_Toptan_Gelen_Proforma_Fatura,
       "PROFORMA FATURA",
       "Proforma",
       "Proforma Yolu",
       {{L("Prof_No"), 44.0}, {L("Prof_Tar"), QDate(2026, 11, 30)}},
       "44",
       true},
      {Islem_Verilen_Proforma_Fatura,
       "ALINAN PROFORMA",
       "Alinan_Proforma",
       "Proforma Yolu",
       {{L("Prof_No"), 45.0}, {L("Prof_Tar"), QDate(2026, 11, 30)}},
       "45",
       true},
  };
  const QStringList titles{L("VERİLEN SİPARİŞ"), L("PROFORMA FATURA"), L("ALINAN PROFORMA")};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.sablon);
    document(c.kind, 1000.25, 180.05, 1180.3, c.number);
    dialogs::Script script;
    print(script);
    const dialogs::Shown* told = warning(script);
    ASSERT_NE(told, nullptr);
    EXPECT_EQ(told->caption, L(c.caption));
    EXPECT_EQ(told->text, missing(Report::templatePath(folder, L(c.sablon))));
    ASSERT_TRUE(QFileInfo::exists(printed));
    const QString text = pdfText(printed);
    QStringList shown{L(c.title),      L("Ali"),      L(c.shownNumber),
                      L("30.11.2026"), L("Kalem"),    L("1.000,25"),
                      L("180,05"),     L("1.180,30"), w("1180") + L(" TL ") + w("30") + L(" Kr")};
    if (c.proforma) shown << L("KDV Hariç Yalnız:") << w("1000") + L(" TL ") + w("25") + L(" Kr");
    for (const QString& s : shown) EXPECT_TRUE(text.contains(s)) << s.toStdString() << "\n" << text.toStdString();
    EXPECT_EQ(text.contains(L("KDV Hariç Yalnız:")), c.proforma);
    for (const QString& other : titles) {
      if (other != L(c.title)) EXPECT_FALSE(text.contains(other)) << other.toStdString();
    }
    if (const QByteArray dir = qgetenv("BALMO_SCREENSHOTS"); !dir.isEmpty() && GetParam() == Engine::SQLite)
      QFile::copy(printed, QString::fromLocal8Bit(dir) + L("/%1.pdf").arg(L(c.sablon)));
  }
}

// An order's lines reach its template grouped by price currency, note and
// warehouse (Grupla.*), in that order, their amounts summed.
TEST_P(SiparisYazdir, AnOrdersGroupedLinesReachItsTemplate) {
  const qint64 h = newDocument(Islem_Toptan_Gelen_Siparis);
  pricedLine(h, Islem_Toptan_Gelen_Siparis, 100, 18, {{L("Depo"), L("D1")}, {L("Aciklama2"), L("Acil")}});
  pricedLine(h, Islem_Toptan_Gelen_Siparis, 50, 0, {{L("Depo"), L("D1")}, {L("Aciklama2"), L("Acil")}});
  pricedLine(
      h, Islem_Toptan_Gelen_Siparis, 300, 0,
      {{L("Depo"), L("D2")}, {L("Fiyat_Kur"), L("USD")}, {L("Kalan_Kendi"), 10.0}, {L("Kalan_Kdvsiz_Kendi"), 10.0}});
  reopen(h);
  QString items = footerField(L("Grupla.Sayi"), 0, 2.5, 1);
  for (int n = 1; n <= 2; ++n) {
    const double y = 2.5 + 0.5 * n;
    double x = 1.5;
    for (const char* column : {"Fiyat_Kur", "Aciklama2", "Depo", "TLTutar", "Kalan", "Kdvsiz__Kendi", "Kalan_Kendi"}) {
      items += footerField(L("Grupla.%1%2").arg(L(column)).arg(n), x, y, 2.4);
      x += 2.5;
    }
  }
  writeTemplate(Report::templatePath(folder, L("Siparis")), L("GRUPLU SİPARİŞ"), items);
  dialogs::Script script;
  print(script);
  EXPECT_EQ(warning(script), nullptr);
  ASSERT_TRUE(QFileInfo::exists(printed));
  const QString text = pdfText(printed);
  for (const char* row : {"GRUPLU SİPARİŞ", "^ *2 *$", "TL +Acil +D1 +150,00 +168,00 +150,00 +168,00",
                          "USD +D2 +300,00 +300,00 +10,00 +10,00"})
    EXPECT_TRUE(text.contains(QRegularExpression(L(row), QRegularExpression::MultilineOption))) << row << "\n"
                                                                                                << text.toStdString();
}

// "Döküman Düzenle" designs the order's or the proforma's template whatever
// the kind: a missing one is warned of ("Döküman Yolu"); nothing is written.
TEST_P(SiparisYazdir, TheDesignerOpensOnTheOrdersOrTheProformasTemplate) {
  const struct {
    QString kind;
    const char* sablon;
  } cases[] = {{Islem_Verilen_Siparis, "Siparis"}, {Islem_Verilen_Proforma_Fatura, "Proforma"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.sablon);
    document(c.kind, 100, 18, 118);
    dialogs::Script script;
    QString designed;
    script.onDialog([&](QDialog& d) {
      designed = d.windowTitle();
      return int(QDialog::Accepted);
    });
    Siparis_Dokuman_Duzenle(*belge, frame.get());
    EXPECT_TRUE(script.unanswered().isEmpty()) << script.unanswered().join(L("; ")).toStdString();
    EXPECT_FALSE(designed.isEmpty());
    const dialogs::Shown* told = warning(script);
    ASSERT_NE(told, nullptr);
    EXPECT_EQ(told->caption, L("Döküman Yolu"));
    EXPECT_EQ(told->text, missing(Report::templatePath(folder, L(c.sablon))));
    EXPECT_EQ(extrasRows(), 0);
  }
}

// "Diğer Evraklar Döküm" lists the kind's extra templates; a cancel prints
// nothing. A stored name with a folder in it prints the report folder's
// template of that name, not the one it points to outside the folder.
TEST_P(SiparisYazdir, ExtraTemplatesPrintFromTheReportFolderOnly) {
  db->exec(L("INSERT INTO Evrak_Dokum (Evrak_Adi, Islem_Turu, Dosya_Adi) VALUES "
             "('Sevk Listesi', :k, '../Sevk_Listesi'), ('Fatura Eki', 'Toptan Satış', 'Fatura_Eki')"),
           {{L("k"), Islem_Verilen_Siparis}});
  writeTemplate(Report::templatePath(folder, L("Sevk_Listesi")), L("İÇERİDEKİ ŞABLON"));
  writeTemplate(Report::templatePath(home.path(), L("Sevk_Listesi")), L("DIŞARIDAKİ ŞABLON"));
  document(Islem_Verilen_Siparis, 100, 18, 118);
  {
    dialogs::Script script;
    script.onDialog([](QDialog&) { return int(QDialog::Rejected); });
    QFile::remove(printed);
    Siparis_Diger_Evraklar(*belge, frame.get());
    EXPECT_TRUE(script.unanswered().isEmpty());
    EXPECT_EQ(extrasRows(), 0);
    EXPECT_FALSE(QFileInfo::exists(printed));
  }
  dialogs::Script script;
  QStringList listed;
  QString caption, title;
  script.onDialog([&](QDialog& d) {
    caption = d.windowTitle();
    auto* view = d.findChild<QTableView*>();
    for (int r = 0; r < view->model()->rowCount(); ++r) listed << view->model()->index(r, 0).data().toString();
    title = view->model()->headerData(0, Qt::Horizontal).toString();
    d.accept();
    return d.result();
  });
  QFile::remove(printed);
  Siparis_Diger_Evraklar(*belge, frame.get());
  EXPECT_TRUE(script.unanswered().isEmpty()) << script.unanswered().join(L("; ")).toStdString();
  EXPECT_EQ(caption, L("Evrak Döküm"));
  EXPECT_EQ(listed, QStringList{L("Sevk Listesi")});
  EXPECT_EQ(title, L("Evrak Adı"));
  EXPECT_EQ(warning(script), nullptr);  // found in the folder
  EXPECT_EQ(extrasRows(), 1);
  ASSERT_TRUE(QFileInfo::exists(printed));
  const QString text = pdfText(printed);
  EXPECT_TRUE(text.contains(L("İÇERİDEKİ ŞABLON"))) << text.toStdString();
  EXPECT_FALSE(text.contains(L("DIŞARIDAKİ ŞABLON")));
}

}  // namespace
