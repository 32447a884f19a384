// The sub-ledger "Muavin Defter" on a whole company of each engine: the
// period and its carry-forward rows by posting or due date, invoice
// movements broken into their lines once, converted at the document's own
// rates, the refusal of a currency without a rate, the work table private to
// its session, and the window opened by the main window's command, its
// account picker and its print. The account code carries an apostrophe, so
// a value pasted into a statement would break every run.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlQuery>
#include <QToolButton>

#include "accounts/AccountsWindows.h"
#include "accounts/Muavin_Defter.h"
#include "data/DataModule1.h"
#include "data/Fields.h"
#include "data/Globals.h"
#include "fixtures/CompanyFixture.h"
#include "fixtures/WindowKeys.h"
#include "platform/Dataset.h"
#include "platform/DateEdit.h"
#include "platform/Dialogs.h"
#include "platform/WindowRegistry.h"
#include "shell/AnaForm.h"
#include "shell/ShellWindows.h"

namespace {

const QString kCari = L("C'1");

class Muavin_Defter : public CompanyTest {
 protected:
  Muavin_Defter() { wholeCompany = true; }

  void SetUp() override {
    CompanyTest::SetUp();
    if (HasFatalFailure()) return;
    db->exec(L("UPDATE Sistem SET Islem_Kur='TL', Musteri_Yuzde='1', Fatura_Yol=:y"), {{L("y"), home.path()}});
    for (const auto& [kod, kur] :
         {std::pair{"TL", 1.0}, std::pair{"USD", 30.0}, std::pair{"EUR", 35.0}, std::pair{"GBP", 0.0}})
      db->exec(L("INSERT INTO Para (Kisaltma, Kur) VALUES (:k, :r)"), {{L("k"), L(kod)}, {L("r"), kur}});
    db->forgetCatalogue();
    createModules();
    windows::clearRegistry();
    registerShellWindows();
    registerAccountsWindows();
    Fiyat_Formati = L("#,##0.00");
  }
  void TearDown() override {
    delete form;
    form = nullptr;
    Fiyat_Formati.clear();
    windows::clearRegistry();
    CompanyTest::TearDown();
  }

  struct Hareket {
    const char* tarih;
    double borc, alacak;
    const char* islem = "Nakit Tahsilat";
    double anaTable = 0;
    const char* doviz = "TL";
    const char* vade = nullptr;  // the posting date when null
    const char* kayitTur = "B";
    int skont = 0;
    const char* cari = nullptr;  // kCari when null
    const char* fatura = "E1";
  };
  void gcari(const Hareket& h) {
    const QDateTime tarih = QDateTime::fromString(L(h.tarih), Qt::ISODate);
    db->exec(L("INSERT INTO GCari (Car_Kod, Tur, Kayit_Tur, Borc, Alacak, Doviz, Cesit, Islem_Turu, Fatura, "
               "Ana_Table, Ana_Skont, Tarih, Vade) VALUES (:c, 'Cari', :kt, :b, :a, :d, 'Nakit', :i, :f, :at, :s, "
               ":t, :v)"),
             {{L("c"), h.cari ? L(h.cari) : kCari},
              {L("kt"), L(h.kayitTur)},
              {L("b"), h.borc},
              {L("a"), h.alacak},
              {L("d"), L(h.doviz)},
              {L("i"), L(h.islem)},
              {L("f"), L(h.fatura)},
              {L("at"), h.anaTable},
              {L("s"), h.skont},
              {L("t"), tarih},
              {L("v"), h.vade ? QDateTime::fromString(L(h.vade), Qt::ISODate) : tarih}});
  }
  void line(int islemNo, const char* kod, double miktar, double tutar, const char* doviz) {
    db->exec(L("INSERT INTO Satis_Alt (Islem_No, Mal_Kodu, Mal_Adi, Miktar, Miktar_Birim, Kalan_Kendi, Fiyat_Kur) "
               "VALUES (:n, :k, :a, :m, 'Adet', :t, :d)"),
             {{L("n"), islemNo},
              {L("k"), L(kod)},
              {L("a"), QString(L(kod) + L(" ADI"))},
              {L("m"), miktar},
              {L("t"), tutar},
              {L("d"), L(doviz)}});
  }
  void rate(int islemNo, const char* kod, double kur) {
    db->exec(L("INSERT INTO Islem_Kur (Islem_No, Kisaltma, Kur) VALUES (:n, :k, :r)"),
             {{L("n"), islemNo}, {L("k"), L(kod)}, {L("r"), kur}});
  }

  // The window as another window runs it: made, preset, never shown.
  TFormMuavin_Defter& hidden(const QString& doviz, const char* tarihTuru = "Önemsiz") {
    delete form;
    form = new TFormMuavin_Defter;
    form->Edit1->setText(kCari);
    form->ComboBox1->setCurrentText(doviz);
    form->ComboBoxTarih->setCurrentText(L(tarihTuru));
    form->DateTimePicker1->setDate(QDate(2024, 3, 5));
    form->dxDateEdit1->setDate(QDate(2024, 3, 10));
    return *form;
  }

  // The work rows in print order, "kind|document|item|debit|credit|signed|balance".
  static QStringList workRows(Dataset& t) {
    QStringList out;
    const auto num = [&](const char* c) {
      return t.field(L(c)).isNull() ? QString() : QString::number(t.field(L(c)).asFloat(), 'f', 2);
    };
    for (t.first(); !t.eof(); t.next())
      out << QStringList{t.field(L("Islem_Turu")).asString(),
                         t.field(L("Evrak_No")).asString(),
                         t.field(L("Stok_Kod")).asString(),
                         num("Borc"),
                         num("Alacak"),
                         num("Tutar_Ana_Para"),
                         num("Bakiye")}
                 .join(L("|"));
    return out;
  }

  TFormMuavin_Defter* form = nullptr;
};
BALMO_ON_BOTH_ENGINES(Muavin_Defter);

}  // namespace

// Period 05.03 to 10.03: the first day, whatever the hour, belongs to the
// carry-forward, the last day to the period. A carried balance with both
// sums gives two rows, the debit first; "Önemsiz" prints the whole history
// without them. Detail rows ("M"), other currencies and other accounts stay
// out.
TEST_P(Muavin_Defter, PeriodBoundariesAndCarryForwardRows) {
  gcari({"2024-03-01T00:00:00", 100, 0, "Nakit Tahsilat", 0, "TL", "2024-03-08T00:00:00"});
  gcari({"2024-03-05T00:00:00", 0, 40});
  gcari({"2024-03-05T17:30:00", 5, 0});
  gcari({"2024-03-06T00:00:00", 10, 0});
  gcari({"2024-03-10T23:00:00", 0, 3});
  gcari({"2024-03-11T00:00:00", 7, 0});
  gcari({"2024-03-06T00:00:00", 999, 0, "Nakit Tahsilat", 0, "TL", nullptr, "M"});
  gcari({"2024-03-06T00:00:00", 50, 0, "Nakit Tahsilat", 0, "USD"});
  gcari({"2024-03-06T00:00:00", 70, 0, "Nakit Tahsilat", 0, "TL", nullptr, "B", 0, "C1"});

  const QString devirB = L("Devir|Devir||%1|0.00|%1|%2");
  const QString devirA = L("Devir|Devir||0.00|%1|-%1|%2");
  const struct {
    const char* tarihTuru;
    bool vadeSirasi;
    QStringList rows;
  } cases[] = {
      {"Önemsiz",
       false,
       {L("Nakit Tahsilat|E1||100.00||100.00|100.00"), L("Nakit Tahsilat|E1|||40.00|-40.00|60.00"),
        L("Nakit Tahsilat|E1||5.00||5.00|65.00"), L("Nakit Tahsilat|E1||10.00||10.00|75.00"),
        L("Nakit Tahsilat|E1|||3.00|-3.00|72.00"), L("Nakit Tahsilat|E1||7.00||7.00|79.00")}},
      {"Tarih",
       false,
       {devirB.arg(L("105.00"), L("105.00")), devirA.arg(L("40.00"), L("65.00")),
        L("Nakit Tahsilat|E1||10.00||10.00|75.00"), L("Nakit Tahsilat|E1|||3.00|-3.00|72.00")}},
      // By due date the first row (due 08.03) falls into the period.
      {"Vade Tarihi",
       true,
       {devirB.arg(L("5.00"), L("5.00")), devirA.arg(L("40.00"), L("-35.00")),
        L("Nakit Tahsilat|E1||10.00||10.00|-25.00"), L("Nakit Tahsilat|E1||100.00||100.00|75.00"),
        L("Nakit Tahsilat|E1|||3.00|-3.00|72.00")}},
      {"Vade Tarihi",
       false,
       {devirB.arg(L("5.00"), L("5.00")), devirA.arg(L("40.00"), L("-35.00")),
        L("Nakit Tahsilat|E1||100.00||100.00|65.00"), L("Nakit Tahsilat|E1||10.00||10.00|75.00"),
        L("Nakit Tahsilat|E1|||3.00|-3.00|72.00")}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.tarihTuru) + (c.vadeSirasi ? " by due date" : ""));
    TFormMuavin_Defter& w = hidden(L("TL"), c.tarihTuru);
    (c.vadeSirasi ? w.RadioVade : w.RadioTarih)->setChecked(true);
    w.Hazirla();
    EXPECT_EQ(workRows(*w.TableMuavin_Defter), c.rows);
    EXPECT_EQ(w.ProgressBar1->value(), 100);
  }
}

// Invoice movements become their document's lines, each converted into the
// account's currency at the document's own rates (a rate of 0 there falls
// back to today's in Para); a document reached by a second movement prints
// nothing more, one without lines prints nothing, and an invoice movement
// tied to an open item (Ana_Skont) stays one row.
TEST_P(Muavin_Defter, InvoiceLinesOnceAtTheDocumentsOwnRates) {
  // Document 7: own USD rate 32 (Para says 30), EUR row at 0 -> Para's 35.
  rate(7, "TL", 1);
  rate(7, "USD", 32);
  rate(7, "EUR", 0);
  line(7, "A", 2, 640, "TL");  // 20 USD
  line(7, "B", 1, 32, "EUR");  // 35 USD
  line(7, "C", 0, 10, "USD");  // no quantity: unit amount 0
  // Document 8, a purchase: its line on the credit side.
  rate(8, "USD", 30);
  line(8, "D", 4, 60, "USD");
  gcari({"2024-03-01T00:00:00", 65, 0, "Faturalı Toptan Satış", 7, "USD"});
  gcari({"2024-03-02T00:00:00", 0, 65, "Faturalı Toptan Satış", 7, "USD"});  // the same invoice's payment
  gcari({"2024-03-03T00:00:00", 0, 60, "Faturalı Alış", 8, "USD"});
  gcari({"2024-03-04T00:00:00", 9, 0, "Faturalı Toptan Satış", 9, "USD"});  // no lines
  gcari({"2024-03-05T00:00:00", 12, 0, "Faturalı Toptan Satış", 7, "USD", nullptr, "B", 4});

  TFormMuavin_Defter& w = hidden(L("USD"));
  w.Hazirla();
  EXPECT_EQ(workRows(*w.TableMuavin_Defter),
            (QStringList{L("Faturalı Toptan Satış|E1|A|20.00||20.00|20.00"),
                         L("Faturalı Toptan Satış|E1|B|35.00||35.00|55.00"),
                         L("Faturalı Toptan Satış|E1|C|10.00||10.00|65.00"), L("Faturalı Alış|E1|D||60.00|-60.00|5.00"),
                         L("Faturalı Toptan Satış|E1||12.00||12.00|17.00")}));
  // The line's own values beside the converted ones.
  Dataset& t = *w.TableMuavin_Defter;
  QStringList lines;
  for (t.first(); !t.eof(); t.next())
    lines << QStringList{t.field(L("Islem_Kayit_No")).asInteger() > 0 ? L("line") : L("-1"),
                         t.field(L("Stok_Ad")).asString(),
                         QString::number(t.field(L("Miktar")).asFloat()),
                         t.field(L("Birim")).asString(),
                         QString::number(t.field(L("Maliyet")).asFloat()),
                         QString::number(t.field(L("Tutar")).asFloat()),
                         t.field(L("Doviz")).asString(),
                         t.field(L("Doviz_Ana")).asString()}
                 .join(L("|"));
  EXPECT_EQ(lines, (QStringList{L("line|A ADI|2|Adet|320|640|TL|USD"), L("line|B ADI|1|Adet|32|32|EUR|USD"),
                                L("line|C ADI|0|Adet|0|10|USD|USD"), L("line|D ADI|4|Adet|15|60|USD|USD"),
                                L("-1||0||0|0||USD")}));
}

// A currency without a rate, neither among the document's rates nor in
// Para, refuses the run with a message naming it instead of dividing by
// zero; the work table keeps the rows of the run before.
TEST_P(Muavin_Defter, ACurrencyWithoutARateIsRefused) {
  gcari({"2024-03-01T00:00:00", 5, 0, "Nakit Tahsilat", 0, "GBP"});
  TFormMuavin_Defter& w = hidden(L("GBP"));
  w.Hazirla();
  ASSERT_EQ(workRows(*w.TableMuavin_Defter).size(), 1);

  line(7, "A", 1, 100, "TL");
  gcari({"2024-03-02T00:00:00", 100, 0, "Faturalı Toptan Satış", 7, "GBP"});
  dialogs::Script script;
  script.onDialog([](QDialog&) { return int(QDialog::Rejected); });  // no preview may open
  w.BitBtn1->click();
  ASSERT_EQ(script.shown().size(), 1);
  EXPECT_EQ(script.shown().at(0).caption, L("Döviz Kuru"));
  EXPECT_EQ(script.shown().at(0).text, L("GBP İçin Döviz Kuru Bulunamadı...!"));
  EXPECT_EQ(DataModule1->ADOZNTRapor.scalar(L("SELECT COUNT(*) FROM Muavin_Defter")).toInt(), 1);

  // The conversion itself: a code into itself needs no rate; the source
  // currency without a rate is refused as well.
  EXPECT_DOUBLE_EQ(w.Kur_Cevir(L("GBP"), L("GBP"), 7), 7);
  EXPECT_DOUBLE_EQ(w.Kur_Cevir(L("USD"), L("TL"), 2), 60);
  EXPECT_THROW(w.Kur_Cevir(L("GBP"), L("TL"), 2), UserError);
  EXPECT_THROW(w.Kur_Cevir(L("TL"), L("XYZ"), 2), UserError);
}

// Two workstations on one report database: each run empties and fills only
// its own rows; the permanent table holds no one's.
TEST_P(Muavin_Defter, EachSessionKeepsItsOwnRows) {
  gcari({"2024-03-01T00:00:00", 5, 0});
  Connection other(DataModule1->ADOZNTRapor.connectionString());
  other.open();
  other.makeTemporaryTwin(L("Muavin_Defter"));
  other.exec(L("INSERT INTO Muavin_Defter (Cari_Kod, Borc) VALUES ('BAŞKA', 1)"));
  TFormMuavin_Defter& w = hidden(L("TL"));
  w.Hazirla();
  EXPECT_EQ(workRows(*w.TableMuavin_Defter), QStringList{L("Nakit Tahsilat|E1||5.00||5.00|5.00")});
  EXPECT_EQ(other.scalar(L("SELECT Cari_Kod FROM Muavin_Defter")).toString(), L("BAŞKA"));
  Connection third(DataModule1->ADOZNTRapor.connectionString());
  third.open();
  EXPECT_EQ(third.scalar(L("SELECT COUNT(*) FROM Muavin_Defter")).toInt(), 0);
}

// The main window's "Muavin Defter" opens the dialog on today's dates, the
// company's currency and no period; "Yazdır" without an account opens the
// picker, whose choice fills code and name and whose cancel clears them;
// with an account it previews the report with its carry-forward rows.
TEST_P(Muavin_Defter, TheCommandOpensThePrintingDialog) {
  gcari({"2024-03-01T00:00:00", 100, 0});
  gcari({"2024-03-06T00:00:00", 0, 30, "Nakit Ödeme", 0, "TL", nullptr, "B", 0, nullptr, "MAKBUZ-9"});
  std::optional<QVariantMap> picked;
  windows::registerWindow(L("TFormCari_Ara"), [&](const WindowRequest& r) -> QWidget* {
    auto* d = new QDialog(r.owner);
    d->setObjectName(L("FormCari_Ara"));
    if (picked) d->setProperty("choice", *picked);
    return d;
  });
  const QString pdf = home.path() + L("/muavin.pdf");

  TFormAnaForm frame;
  frame.show();
  dialogs::Script script;
  bool seen = false;
  script.onDialog([&](QDialog& d) {
    auto* w = qobject_cast<TFormMuavin_Defter*>(&d);
    EXPECT_NE(w, nullptr) << d.objectName().toStdString();
    if (!w) return int(QDialog::Rejected);
    seen = true;
    showActive(w);
    EXPECT_EQ(w->windowTitle(), L("Muavin Defter"));
    EXPECT_EQ(w->ComboBox1->currentText(), L("TL"));
    EXPECT_EQ(w->ComboBoxTarih->currentText(), L("Önemsiz"));
    EXPECT_EQ(w->DateTimePicker1->date(), QDate::currentDate());
    EXPECT_EQ(w->dxDateEdit1->date(), QDate::currentDate());
    EXPECT_TRUE(w->RadioTarih->isChecked());
    EXPECT_TRUE(w->Edit1->isReadOnly());

    // No account: "Yazdır" asks for one.
    dialogs::Script inner;
    inner.onDialog([&](QDialog& p) { return int(p.objectName() == L("FormCari_Ara") ? QDialog::Accepted : 0); });
    picked = QVariantMap{{L("Cari_Kod"), kCari}, {L("Ad"), L("ÇAĞLA")}, {L("Soyad"), L("ÖZ")}};
    w->BitBtn1->click();
    EXPECT_EQ(w->Edit1->text(), kCari);
    EXPECT_EQ(w->Edit2->text(), L("ÇAĞLA ÖZ"));
    inner.onDialog([](QDialog&) { return int(QDialog::Rejected); });
    w->SpeedButton1->click();
    EXPECT_TRUE(w->Edit1->text().isEmpty());
    EXPECT_TRUE(w->Edit2->text().isEmpty());
    inner.onDialog([](QDialog&) { return int(QDialog::Accepted); });
    w->SpeedButton1->click();
    EXPECT_EQ(inner.shown().size(), 3);

    w->ComboBoxTarih->setCurrentText(L("Tarih"));
    w->DateTimePicker1->setDate(QDate(2024, 3, 5));
    w->dxDateEdit1->setDate(QDate(2024, 3, 10));
    if (const QByteArray dir = qgetenv("BALMO_SCREENSHOTS"); !dir.isEmpty() && GetParam() == Engine::SQLite)
      w->grab().save(QString::fromLocal8Bit(dir) + L("/Muavin_Defter.png"));
    dialogs::Script print;
    print.fileName(pdf);
    print.onDialog([](QDialog& p) {
      EXPECT_EQ(p.objectName(), L("RaporOnizleme"));
      if (auto* b = p.findChild<QPushButton*>(L("pdfKaydet"))) b->click();
      return int(QDialog::Accepted);
    });
    w->BitBtn1->click();
    EXPECT_TRUE(print.unanswered().isEmpty()) << print.unanswered().join(L("; ")).toStdString();
    w->BitBtn2->click();
    return w->result();
  });
  ASSERT_TRUE(frame.runCommand(L("dxBarButton45Click")));
  EXPECT_TRUE(seen);
  EXPECT_EQ(FormMuavin_Defter, nullptr);  // freed when it closed
  ASSERT_TRUE(QFile::exists(pdf));
  const QString printed = pdfText(pdf);
  for (const char* text : {"Muavin Defter", "C'1 ÇAĞLA ÖZ", "Devir", "100,00", "MAKBUZ-9", "30,00", "70,00"})
    EXPECT_TRUE(printed.contains(L(text))) << text << "\n" << printed.toStdString();
}
