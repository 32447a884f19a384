// The current position report opened by the main window's "Durum Raporu" on
// a whole company of each engine: cash, bank and account movements written
// through the one writer of money movements (their ledger rows follow from
// its rules), cheque cards in the states the cheque slips leave them, stock
// cards; the work table, the printed template, the workbook read back, the
// conversion into a chosen currency, and the company database left as it
// was.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDesktopServices>
#include <QFile>
#include <QPushButton>
#include <QRegularExpression>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>
#include <QXmlStreamReader>
#include <functional>

#include "TestSupport.h"
#include "data/Cari_Hareket.h"
#include "documents/LinePickFixture.h"
#include "fixtures/Xlsx.h"
#include "platform/Dataset.h"
#include "platform/Report.h"
#include "reports/Durum_Raporu.h"
#include "reports/ReportsWindows.h"

// Stands in for the desktop's spreadsheet program: keeps the files it is
// given to open.
class DurumRaporuMasaustu : public QObject {
  Q_OBJECT
 public:
  DurumRaporuMasaustu() { QDesktopServices::setUrlHandler(QStringLiteral("file"), this, "open"); }
  ~DurumRaporuMasaustu() override { QDesktopServices::unsetUrlHandler(QStringLiteral("file")); }
  QList<QUrl> opened;

 public Q_SLOTS:
  void open(const QUrl& url) { opened << url; }
};

namespace {

// The rates of Para for the conversion cases.
const QHash<QString, double> kDrtKurlar{{L("TL"), 1.0}, {L("USD"), 30.0}, {L("EUR"), 33.0}, {L("GBP"), 0.0}};

}  // namespace

// Each case converts 100 (or the amount given) from the source into the
// target: same codes unchanged, an empty code or a source missing from
// Para 0 without a word, a rate of 0 (or a target missing from Para) 0 with
// the warning.
TEST(DurumKurCevir, ConvertsAtTodaysRatesOrGivesZero) {
  const struct {
    const char* hedef;
    const char* kaynak;
    double tutar;
    double beklenen;
    bool uyari;
  } cases[] = {
      {"EUR", "USD", 100, 90.9091, false}, {"TL", "EUR", 2, 66, false},     {"USD", "USD", 100, 100, false},
      {"usd", "USD", 100, 100, false},     {"", "USD", 100, 0, false},      {"USD", "", 100, 0, false},
      {"GBP", "USD", 100, 0, true},        {"USD", "GBP", 100, 0, true},    {"USD", "CHF", 100, 0, false},
      {"CHF", "USD", 100, 0, true},        {"", "", 100, 100, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.hedef << " <- " << c.kaynak);
    QString uyari;
    EXPECT_NEAR(Durum_Kur_Cevir(L(c.hedef), L(c.kaynak), c.tutar, kDrtKurlar, &uyari), c.beklenen, 1e-4);
    EXPECT_EQ(uyari, c.uyari ? L("Belirtilen Para Birimine Ait Bir Kur Bulunamadı...!") : QString());
  }
}

namespace {

class DurumRaporu : public LinePickTest {
 protected:
  void SetUp() override {
    LinePickTest::SetUp();
    if (HasFatalFailure()) return;
    registerReportsWindows();
    db->exec(L("UPDATE Sistem SET Fatura_Yol=:y"), {{L("y"), home.path()}});
    DataModule2->TableSistem.requery();
    currencies();
    for (const char* t : {"Cari", "GCari", "Portfoy", "Stok", "Hesap_No", "Cari_Kod"})
      db->exec(L("DELETE FROM %1").arg(L(t)));
    for (const auto& [kod, ad, soyad] :
         {std::tuple{"C1", "Ali", "Yılmaz"}, {"C2", "Ayşe", "Kaya"}, {"C3", "Can", "Ak"}, {"C4", "Ece \"Su\" \\ O'Neil", "Su"}})
      db->exec(L("INSERT INTO Cari_Kod (Cari_Kod, Ad, Soyad) VALUES (:k, :a, :s)"),
               {{L("k"), L(kod)}, {L("a"), L(ad)}, {L("s"), L(soyad)}});
    db->exec(L("INSERT INTO Hesap_No (Hesap_no, Banka, Sube, Kur) VALUES ('TR01', 'Ziraat', 'Merkez', 'USD')"));
  }

  // One money movement through the writer every slip and receipt uses.
  static void hareket(const char* key, const std::function<void(Dataset&)>& fill) {
    Transaction t(DataModule1->ADOZNT);
    Cari_Hareket_Yaz(L(key), fill);
    t.commit();
  }
  // A receipt line: the account pays cash into the desk.
  static void tahsilat(const char* key, const char* cari, const char* kasa, double tutar, const char* doviz) {
    hareket(key, [=](Dataset& c) {
      c.field(L("Car_Kod")).setValue(L(cari));
      c.field(L("Cari_Alacak")).setValue(tutar);
      c.field(L("Kur")).setValue(L(doviz));
      c.field(L("Kasa_Borc")).setValue(tutar);
      c.field(L("Kasa_Kur")).setValue(L(doviz));
      c.field(L("Kasa_Kodu")).setValue(L(kasa));
    });
  }
  // A payment line: cash out of the desk to the account.
  static void odeme(const char* key, const char* cari, const char* kasa, double tutar, const char* doviz) {
    hareket(key, [=](Dataset& c) {
      c.field(L("Car_Kod")).setValue(L(cari));
      c.field(L("Cari_Borc")).setValue(tutar);
      c.field(L("Kur")).setValue(L(doviz));
      c.field(L("Kasa_Alacak")).setValue(tutar);
      c.field(L("Kasa_Kur")).setValue(L(doviz));
      c.field(L("Kasa_Kodu")).setValue(L(kasa));
    });
  }
  // A bank slip line: the account's transfer into the bank account.
  static void havale(const char* key, const char* cari, const char* hesap, double tutar, const char* doviz) {
    hareket(key, [=](Dataset& c) {
      c.field(L("Car_Kod")).setValue(L(cari));
      c.field(L("Cari_Alacak")).setValue(tutar);
      c.field(L("Kur")).setValue(L(doviz));
      c.field(L("Banka_Borc")).setValue(tutar);
      c.field(L("Banka_Kur")).setValue(L(doviz));
      c.field(L("Hesap_No")).setValue(L(hesap));
    });
  }
  // An account movement alone (an invoice's rest, a voucher).
  static void cari(const char* key, const char* kod, double borc, double alacak) {
    hareket(key, [=](Dataset& c) {
      c.field(L("Car_Kod")).setValue(L(kod));
      c.field(L("Cari_Borc")).setValue(borc);
      c.field(L("Cari_Alacak")).setValue(alacak);
      c.field(L("Kur")).setValue(L("TL"));
    });
  }
  // A cheque or note card as the slips leave it: its state letter, owner
  // kind and last debtor.
  void portfoy(const char* no, const char* tur, const char* sahip, double tutar, const char* doviz,
               const char* borclu) {
    db->exec(L("INSERT INTO Portfoy (Portfoy, Tur, Evrak_Sahibi, Tutar, Doviz, Son_Borclu, Kayit_No, Sira_No) "
               "VALUES (:p, :t, :e, :u, :d, :b, 1, 1)"),
             {{L("p"), L(no)}, {L("t"), L(tur)}, {L("e"), L(sahip)}, {L("u"), tutar}, {L("d"), L(doviz)},
              {L("b"), L(borclu)}});
  }
  void stok(const char* kod, double satis2, double kalan, const char* kur = "TL") {
    db->exec(L("INSERT INTO Stok (Mal_Kodu, Mal_Adi, Birim, Kalan_Mal, Satis_Fiyat2, Satis_Kur2, Alis_Fiyat1, "
               "Alis_Kur1) VALUES (:k, :a, 'Adet', :q, :f, :d, 1, 'TL')"),
             {{L("k"), L(kod)}, {L("a"), QVariant(L(kod) + L(" adı"))}, {L("q"), kalan}, {L("f"), satis2},
              {L("d"), L(kur)}});
  }

  // The money columns of every Cari row, as a run must leave them.
  QString cariSatirlari() {
    QStringList out;
    QSqlQuery& q = db->run(L("SELECT Cari_Kayit_No, Kasa_Borc, Kasa_Alacak, Banka_Borc, Banka_Alacak FROM Cari "
                             "ORDER BY Cari_Kayit_No"),
                           {});
    while (q.next()) {
      QStringList row;
      for (int i = 0; i < 5; ++i) row << (q.value(i).isNull() ? L("null") : QString::number(q.value(i).toDouble()));
      out << row.join(L(" "));
    }
    db->release(q);
    return out.join(L("; "));
  }

  // The work table's rows as "Modul Durum Urun_Kodu Fiyat Doviz" (an empty
  // key left out), in the report's order.
  static QString rows(TFormDurum_Raporu& w) {
    Dataset& t = w.ADOQueryDurum;
    QStringList out;
    for (t.first(); !t.eof(); t.next())
      out << QStringList{t.field(L("Modul")).asString(), t.field(L("Durum")).asString(),
                         t.field(L("Urun_Kodu")).asString(), QString::number(t.field(L("Fiyat")).asFloat(), 'g', 6),
                         t.field(L("Doviz")).asString()}
                 .filter(QRegularExpression(L(".")))
                 .join(L(" "));
    return out.join(L("; "));
  }

  // Opens the window through its command and lets `work` drive it while it
  // is shown; the window is closed afterwards.
  void open(const std::function<void(TFormDurum_Raporu&)>& work) {
    if (!frame) mainWindow();
    dialogs::Script script;
    bool seen = false;
    script.onDialog([&](QDialog& d) {
      auto* w = qobject_cast<TFormDurum_Raporu*>(&d);
      EXPECT_NE(w, nullptr) << d.metaObject()->className();
      if (!w) return int(QDialog::Rejected);
      seen = true;
      showActive(w);
      work(*w);
      return int(QDialog::Rejected);
    });
    ASSERT_TRUE(frame->runCommand(L("dxBarButton11Click")));
    EXPECT_TRUE(seen) << "the command opened no modal window";
    EXPECT_TRUE(script.unanswered().isEmpty()) << script.unanswered().join(L("; ")).toStdString();
  }

  static void choose(QComboBox* box, const char* text) {
    const int i = box->findText(L(text));
    ASSERT_GE(i, 0) << text;
    box->setFocus();
    box->setCurrentIndex(i);
  }

  // "Hesapla" to the screen: the preview saved as a PDF, its text; the
  // messages shown on the way go to `messages`.
  static QString printed(TFormDurum_Raporu& w, QStringList* messages = nullptr) {
    QTemporaryDir dir;
    const QString pdf = dir.filePath(L("durum.pdf"));
    dialogs::Script script;
    script.fileName(pdf);
    script.onDialog([](QDialog& p) {
      EXPECT_EQ(p.objectName(), L("RaporOnizleme"));
      if (auto* b = p.findChild<QPushButton*>(L("pdfKaydet"))) b->click();
      return int(QDialog::Accepted);
    });
    w.BitBtn1->click();
    for (const auto& m : script.shown())
      if (m.kind != dialogs::Kind::Dialog && m.kind != dialogs::Kind::SaveFile && messages)
        *messages << m.caption + L(": ") + m.text;
    EXPECT_TRUE(script.unanswered().isEmpty()) << script.unanswered().join(L("; ")).toStdString();
    if (!QFile::exists(pdf)) {
      ADD_FAILURE() << "the preview was not shown or saved nothing";
      return {};
    }
    if (const QByteArray shots = qgetenv("BALMO_SCREENSHOTS"); !shots.isEmpty()) {
      QFile::remove(QString::fromLocal8Bit(shots) + L("/Durum_Raporu.pdf"));
      QFile::copy(pdf, QString::fromLocal8Bit(shots) + L("/Durum_Raporu.pdf"));
    }
    return pdfText(pdf);
  }

  // The cells of a workbook's sheet, a row's texts and numbers joined by
  // "|" (empty cells as empty texts up to the row's last one).
  static QStringList sheetRows(const QString& file) {
    QStringList strings;
    QXmlStreamReader s(unzip(file, "xl/sharedStrings.xml"));
    while (!s.atEnd())
      if (s.readNext() == QXmlStreamReader::StartElement && s.name() == QLatin1String("t"))
        strings << s.readElementText();
    QStringList out;
    QXmlStreamReader x(unzip(file, "xl/worksheets/sheet1.xml"));
    QStringList row;
    QString cellType;
    int column = 0;
    while (!x.atEnd()) {
      const auto token = x.readNext();
      if (token == QXmlStreamReader::StartElement && x.name() == QLatin1String("row")) {
        row.clear();
      } else if (token == QXmlStreamReader::EndElement && x.name() == QLatin1String("row")) {
        out << row.join(L("|"));
      } else if (token == QXmlStreamReader::StartElement && x.name() == QLatin1String("c")) {
        cellType = x.attributes().value(L("t")).toString();
        const QString ref = x.attributes().value(L("r")).toString();
        column = ref.isEmpty() ? row.size() : ref.at(0).unicode() - 'A';
      } else if (token == QXmlStreamReader::StartElement && x.name() == QLatin1String("v")) {
        const QString v = x.readElementText();
        while (row.size() < column) row << QString();
        row << (cellType == QLatin1String("s") ? strings.value(v.toInt()) : v);
      }
    }
    return out;
  }

  // The movements of every section: two desks (one row of the second with
  // an empty credit, as an old database may hold it), a bank account in
  // dollars, four accounts (one at 0.0000005, one at -0.5), a cheque to
  // collect, a cheque to pay and a note to collect, two items on hand.
  void movements() {
    tahsilat("R1", "C1", "MERKEZ", 100, "TL");
    odeme("P1", "C2", "MERKEZ", 40, "TL");
    tahsilat("R2", "C3", "SUBE", 50, "TL");
    db->exec(L("UPDATE Cari SET Kasa_Alacak = NULL WHERE Cari_Kodu_A = 'R2'"));
    havale("B1", "C2", "TR01", 500, "USD");
    cari("V1", "C3", 50, 0);           // C3: 50 - 50 = 0
    cari("V2", "C3", 1.0000005, 1);    // and 0.0000005 more
    cari("V3", "C4", 0, 0.5);
    portfoy("P-1", "P", "MÇ", 250, "TL", "C1");
    portfoy("P-2", "C", "BÇ", 100, "TL", "C2");
    portfoy("P-3", "P", "MS", 70, "EUR", "C4");
    portfoy("P-4", "T", "MÇ", 999, "TL", "C1");  // collected: in no section
    stok("STK1", 10, 3);
    stok("STK2", 5, 2);
    stok("STK3", 8, 0);  // none on hand
  }
};
BALMO_ON_BOTH_ENGINES(DurumRaporu);

}  // namespace

// The window as the command opens it: every section ticked, cash, notes
// and stock grouped, the first price and "Dönüştürme" chosen, "Ekran".
// Every grouping unticked and "Satış Fiyatı2" chosen, a run lists one row
// per desk, bank account, account, debtor and item in its own currency,
// by currency, section, sign and key: the desk with an empty credit at its
// debit, the bank with its bank and branch, the account at 0.0000005 left
// out, the cheque to pay at -100 with "-", the item at 10 x 3 = 30. The
// print shows them; Cari keeps every value, empty ones too.
TEST_P(DurumRaporu, EachSectionListsThePostedMovementsAndCariStaysAsItWas) {
  movements();
  const QString cariOnce = cariSatirlari();
  ASSERT_TRUE(cariOnce.contains(L("null")));
  open([&](TFormDurum_Raporu& w) {
    EXPECT_EQ(w.windowTitle(), L("Durum Raporu"));
    const bool gruplu[] = {true, false, false, false, true, false, true, true};
    for (int b = 0; b < DurumBolumSayisi; ++b) {
      SCOPED_TRACE(durumBolumAdlari().at(b).toStdString());
      EXPECT_EQ(w.islem[b]->text(), durumBolumAdlari().at(b));
      EXPECT_TRUE(w.islem[b]->isChecked());
      EXPECT_EQ(w.grup[b]->isChecked(), gruplu[b]);
    }
    EXPECT_EQ(w.ComboBox1->currentText(), L("Alış Fiyatı1"));
    EXPECT_EQ(w.ComboBox2->currentText(), L("Dönüştürme"));
    EXPECT_EQ(w.ComboBox2->count(), 4);  // and TL, USD, EUR
    EXPECT_TRUE(w.RadioEkran->isChecked());
    screenshot(&w, L("Durum_Raporu"));

    for (QCheckBox* g : w.grup)
      if (g->isChecked()) g->click();
    choose(w.ComboBox1, "Satış Fiyatı2");
    QStringList messages;
    const QString pdf = printed(w, &messages);
    EXPECT_TRUE(messages.isEmpty()) << messages.join(L("; ")).toStdString();
    EXPECT_EQ(rows(w), L("Senet + C4 70 EUR; Cari - C1 -100 TL; Cari - C4 -0.5 TL; Cari + C2 40 TL; Çek - C2 -100 TL; "
                         "Çek + C1 250 TL; Kasa + MERKEZ 60 TL; Kasa + SUBE 50 TL; Stok + STK1 30 TL; "
                         "Stok + STK2 10 TL; Banka + TR01 500 USD; Cari - C2 -500 USD"));
    Dataset& t = w.ADOQueryDurum;
    ASSERT_TRUE(t.locate(L("Urun_Kodu"), L("TR01")));
    EXPECT_EQ(t.field(L("Deger1")).asString(), L("Ziraat"));
    EXPECT_EQ(t.field(L("Deger2")).asString(), L("Merkez"));
    // A name with quotes, a backslash and an apostrophe is written as it is.
    ASSERT_TRUE(t.locate(L("Urun_Kodu"), L("C4")));
    EXPECT_EQ(t.field(L("Deger1")).asString(), L("Ece \"Su\" \\ O'Neil"));
    ASSERT_TRUE(t.locate(L("Urun_Kodu"), L("STK1")));
    EXPECT_EQ(t.field(L("Kalan")).asFloat(), 3);
    EXPECT_EQ(t.field(L("Birim_Fiyat")).asFloat(), 10);
    EXPECT_EQ(t.field(L("Deger1")).asString(), L("STK1 adı"));
    for (const char* s : {"DURUM RAPORU", "Varlıklar (+)", "Borçlar (-)", "MERKEZ", "Ziraat", "STK1 adı", "30,00", "440,00",
                          "-100,00", "Ayşe"})
      EXPECT_TRUE(pdf.contains(L(s))) << s << " in " << pdf.toStdString();
    EXPECT_FALSE(pdf.contains(L("C3"))) << pdf.toStdString();
  });
  EXPECT_EQ(cariSatirlari(), cariOnce);
}

// Grouped, every amount in the chosen currency at today's rates: the cash
// of 110 TL at 30 is 3.66667 USD. A currency whose rate is 0 is told once
// ("Kur Giriş Hatası") and its figure counts as 0; a second run leaves
// only its own rows.
TEST_P(DurumRaporu, GroupedFiguresAreConvertedIntoTheChosenCurrency) {
  movements();
  db->exec(L("INSERT INTO Para (Kisaltma, Parabirimi, Kur) VALUES ('GBP', 'Sterlin', 0)"));
  portfoy("P-5", "C", "BS", 20, "GBP", "C2");
  open([&](TFormDurum_Raporu& w) {
    for (QCheckBox* g : w.grup)
      if (!g->isChecked()) g->click();
    choose(w.ComboBox2, "USD");
    QStringList messages;
    printed(w, &messages);
    EXPECT_EQ(messages, QStringList{L("Kur Giriş Hatası: Belirtilen Para Birimine Ait Bir Kur Bulunamadı...!")});
    EXPECT_EQ(rows(w), L("Banka + 500 USD; Cari - -2.01667 USD; Cari - -500 USD; Çek - -3.33333 USD; Çek + 8.33333 USD; "
                         "Kasa + 3.66667 USD; Senet - 0 USD; Senet + 77 USD; Stok + 0.166667 USD"));

    // Only the stock, in its own currency.
    for (int b = 0; b < DurumBolumSayisi; ++b)
      if (b != DurumStok && w.islem[b]->isChecked()) w.islem[b]->click();
    choose(w.ComboBox2, "Dönüştürme");
    printed(w);
    EXPECT_EQ(rows(w), L("Stok + 5 TL"));
  });
}

// "Excel" (a double click on the window chooses it) writes the rows to a
// new workbook and hands it to the desktop: each section a heading, its
// rows and its total per currency, the grand total per currency. The stock
// is the sum of every item as on the screen (10 x 3 + 5 x 2 = 40); with
// "Dönüştürme" each amount stays in its own currency; the account at -0.5
// is on the screen but not in the workbook.
TEST_P(DurumRaporu, TheWorkbookHoldsTheScreensRowsWithSectionTotals) {
  movements();
  DurumRaporuMasaustu desktop;
  open([&](TFormDurum_Raporu& w) {
    w.CheckBox12->click();  // the stock item by item
    choose(w.ComboBox1, "Satış Fiyatı2");
    QTest::mouseDClick(&w, Qt::LeftButton, Qt::NoModifier, QPoint(2, 2));
    ASSERT_TRUE(w.RadioExcel->isChecked());
    {
      dialogs::Script script;
      w.BitBtn1->click();
      EXPECT_TRUE(script.shown().isEmpty()) << script.shown().first().text.toStdString();
    }
    ASSERT_EQ(desktop.opened.size(), 1);
    const QString file = desktop.opened.first().toLocalFile();
    ASSERT_TRUE(QFile::exists(file)) << file.toStdString();
    const QStringList sheet = sheetRows(file);
    QFile::remove(file);
    EXPECT_EQ(sheet, (QStringList{
                         L("Kod|Açıklama|Açıklama 2|Durum|Kalan|Birim Fiyat|Tutar|Döviz"),
                         L("Kasalar"),
                         L("|||+|||110|TL"),
                         L("Toplam||||||110|TL"),
                         L("Bankalar"),
                         L("TR01|Ziraat|Merkez|+|||500|USD"),
                         L("Toplam||||||500|USD"),
                         L("Açık Hesaplar"),
                         L("C1|Ali|Yılmaz|-|||-100|TL"),
                         L("C2|Ayşe|Kaya|+|||40|TL"),
                         L("C2|Ayşe|Kaya|-|||-500|USD"),
                         L("Toplam||||||-60|TL"),
                         L("Toplam||||||-500|USD"),
                         L("Tahsil Edilecek Çekler"),
                         L("C1|Ali|Yılmaz|+|||250|TL"),
                         L("Toplam||||||250|TL"),
                         L("Tahsil Edilecek Senetler"),
                         L("|||+|||70|EUR"),
                         L("Toplam||||||70|EUR"),
                         L("Ödenecek Çekler"),
                         L("C2|Ayşe|Kaya|-|||-100|TL"),
                         L("Toplam||||||-100|TL"),
                         L("Stoklarım"),
                         L("STK1|STK1 adı|Adet|+|3|10|30|TL"),
                         L("STK2|STK2 adı|Adet|+|2|5|10|TL"),
                         L("Toplam||||||40|TL"),
                         L("Genel Toplam||||||70|EUR"),
                         L("Genel Toplam||||||240|TL"),
                         L("Genel Toplam||||||0|USD"),
                     }));
    // The screen holds the same rows, the account at -0.5 too.
    EXPECT_TRUE(rows(w).contains(L("Cari - C4 -0.5 TL")));
    EXPECT_TRUE(rows(w).contains(L("Stok + STK1 30 TL")));
  });
}

// The print of the workbook's run: per currency the assets and then the
// liabilities under their own headings, each section with its total, each
// side's total and the net position, which is the workbook's grand total
// (worked out by hand: TL 110 + 40 + 250 + 40 = 440 of assets, -100 - 100
// = -200 of liabilities, net 240; USD 500 - 500 = 0; EUR 70). The open
// accounts stand as "Alacaklarım" and "Borçlarım"; the account at -0.5 is
// left out as in the workbook.
TEST_P(DurumRaporu, ThePrintShowsAssetsLiabilitiesTheirTotalsAndTheNetAsTheWorkbook) {
  movements();
  open([&](TFormDurum_Raporu& w) {
    w.CheckBox12->click();  // the stock item by item
    choose(w.ComboBox1, "Satış Fiyatı2");
    const QString pdf = printed(w);
    // The lines of headings and totals, in print order, spaces squeezed.
    QStringList seen;
    const QRegularExpression heading(
        L("^(Varlıklar|Borçlar|Kasalar|Bankalar|Alacaklarım|Borçlarım|Tahsil|Ödenecek|Stoklarım|Toplam|Varlıklar Toplamı|"
          "Borçlar Toplamı|Net Durum)"));
    for (QString line : pdf.split(QLatin1Char('\n'))) {
      line = line.simplified();
      if (heading.match(line).hasMatch()) seen << line;
    }
    EXPECT_EQ(seen, (QStringList{
                        L("Varlıklar (+)"),
                        L("Tahsil Edilecek Senetler"),
                        L("Toplam 70,00 EUR"),
                        L("Varlıklar Toplamı 70,00 EUR"),
                        L("Net Durum 70,00 EUR"),
                        L("Varlıklar (+)"),
                        L("Kasalar"),
                        L("Toplam 110,00 TL"),
                        L("Alacaklarım"),
                        L("Toplam 40,00 TL"),
                        L("Tahsil Edilecek Çekler"),
                        L("Toplam 250,00 TL"),
                        L("Stoklarım"),
                        L("Toplam 40,00 TL"),
                        L("Varlıklar Toplamı 440,00 TL"),
                        L("Borçlar (-)"),
                        L("Borçlarım"),
                        L("Toplam -100,00 TL"),
                        L("Ödenecek Çekler"),
                        L("Toplam -100,00 TL"),
                        L("Borçlar Toplamı -200,00 TL"),
                        L("Net Durum 240,00 TL"),
                        L("Varlıklar (+)"),
                        L("Bankalar"),
                        L("Toplam 500,00 USD"),
                        L("Varlıklar Toplamı 500,00 USD"),
                        L("Borçlar (-)"),
                        L("Borçlarım"),
                        L("Toplam -500,00 USD"),
                        L("Borçlar Toplamı -500,00 USD"),
                        L("Net Durum 0,00 USD"),
                    }))
        << pdf.toStdString();
    EXPECT_FALSE(pdf.contains(L("-0,50"))) << pdf.toStdString();
  });
}

#include "Durum_RaporuTest.moc"
