// The VAT lists opened by their main-menu commands on a whole company of
// each engine: invoice headers and lines written as the invoice rules leave
// them (the posting profile named in Faturalandi, its Fis_Turu copied into
// the header, Kalan_Banka "False", "True" once cancelled, or missing on an
// older header); the kind choices, the lines and documents that are left
// out, the filters, the Kdv_Rapor row with its net VAT, the result window
// and the printed templates.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QToolButton>

#include "TestSupport.h"
#include "accounts/AccountsWindows.h"
#include "accounts/MusAra.h"
#include "documents/LinePickFixture.h"
#include "platform/DataGrid.h"
#include "platform/Dataset.h"
#include "platform/DateEdit.h"
#include "platform/GridExport.h"
#include "platform/NamedControls.h"
#include "platform/Report.h"
#include "reports/Kdv_Rapor_Ekran.h"
#include "reports/Kdv_Raporlari.h"
#include "reports/ReportsWindows.h"

namespace {

QDateTime kdvlAt(int y, int m, int d, int h = 10) { return QDateTime(QDate(y, m, d), QTime(h, 0)); }

// What a grid shows, one line per row: "G " before a group heading, "T "
// before the footer, the cells joined by "|".
QStringList kdvlGridLines(DataGrid* grid) {
  const gridexport::Table t = grid->exportTable();
  QStringList out;
  for (const gridexport::Row& r : t.rows) {
    QStringList cells;
    for (int c = 0; c < r.values.size(); ++c)
      cells << gridexport::displayText(r.values[c], t.columns[c].type, t.columns[c].displayFormat);
    const QString prefix = r.kind == gridexport::Row::Kind::Group ? L("G ")
                           : r.kind == gridexport::Row::Kind::Total ? L("T ")
                                                                    : QString();
    out << prefix + cells.join(L("|"));
  }
  return out;
}

class KdvRaporlari : public LinePickTest {
 protected:
  void SetUp() override {
    LinePickTest::SetUp();
    if (HasFatalFailure()) return;
    registerAccountsWindows();
    registerReportsWindows();
    db->exec(L("UPDATE Sistem SET Fatura_Yol=:y"), {{L("y"), home.path()}});
    DataModule2->TableSistem.requery();
    for (const char* t : {"Satis_Alt", "Satis_Islem", "Musteri", "Cari_Kod", "Fis_Turu", "Kdv"})
      db->exec(L("DELETE FROM %1").arg(L(t)));
    // The invoices' posting profile and a receipt-type one.
    db->exec(L("INSERT INTO Fis_Turu (Fis_Adi, Fis_Turu, Cari_Entegre, Stok_Entegre) VALUES ('Fatura', 'Fatura', "
               "'True', 'True')"));
    db->exec(L("INSERT INTO Fis_Turu (Fis_Adi, Fis_Turu, Cari_Entegre, Stok_Entegre) VALUES ('Perakende', 'Fiş', "
               "'True', 'True')"));
    for (const auto& [kod, ad, soyad] : {std::tuple{"C1", "Ali", "Veli"}, {"C2", "Ayşe", "Kaya"}}) {
      db->exec(L("INSERT INTO Cari_Kod (Cari_Kod, Ad, Soyad) VALUES (:k, :a, :s)"),
               {{L("k"), L(kod)}, {L("a"), L(ad)}, {L("s"), L(soyad)}});
      db->exec(L("INSERT INTO Musteri (Musteri_No, Cari_Kod, Ad, Soyad) VALUES (:k, :k, :a, :s)"),
               {{L("k"), L(kod)}, {L("a"), L(ad)}, {L("s"), L(soyad)}});
    }
    for (double oran : {1.0, 8.0, 18.0}) db->exec(L("INSERT INTO Kdv (Kdv_Orani) VALUES (:o)"), {{L("o"), oran}});
  }

  // An invoice header as the invoice window saves it; returns its Kayit_No.
  qint64 fatura(const char* tur, const char* cari, const QDateTime& tarih, double no,
                const QVariant& iptal = L("False"), const char* profil = "Fatura") {
    const QString fisTuru = db->scalar(L("SELECT Fis_Turu FROM Fis_Turu WHERE Fis_Adi=:p"), {{L("p"), L(profil)}}).toString();
    db->exec(L("INSERT INTO Satis_Islem (Islem_Turu, Tarih, Fatura_No, Cari_Kod, Fis_Turu, Faturalandi, Kalan_Banka) "
               "VALUES (:t, :d, :n, :c, :f, :p, :i)"),
             {{L("t"), L(tur)}, {L("d"), tarih}, {L("n"), no}, {L("c"), L(cari)}, {L("f"), fisTuru},
              {L("p"), L(profil)}, {L("i"), iptal}});
    return db->scalar(L("SELECT MAX(Kayit_No) FROM Satis_Islem")).toLongLong();
  }
  // A line of the invoice with its rate, VAT and local-currency amount.
  void satir(qint64 belge, double oran, double kdv, double tutar, const char* ekle = "+") {
    db->exec(L("INSERT INTO Satis_Alt (Islem_No, Kdv_O, Kdv, TLTutar, Kdv_Ekle, Kdv_Dahil, Stok) "
               "VALUES (:b, :o, :k, :t, :e, 'Dahil Değil', 'EVET')"),
             {{L("b"), belge}, {L("o"), oran}, {L("k"), kdv}, {L("t"), tutar}, {L("e"), L(ekle)}});
  }

  // One invoice of each kind (VAT 1, 2, 4 ... so every sum tells its kinds
  // apart) and one of a further "Faturalı" kind.
  void herTurden() {
    const char* turler[] = {"Faturalı Toptan Satış",   "Faturalı Toptan Satış İade", "Faturalı Perakende Satış",
                            "Faturalı Perakende Satış İade", "Express Kasa",      "Express İade",
                            "Faturalı Alış",           "Faturalı Alış İade",         "Alınan Hizmet Faturası",
                            "Verilen Hizmet Faturası", "Faturalı Konsinye"};
    double kdv = 1;
    int no = 1;
    for (const char* tur : turler) {
      satir(fatura(tur, "C1", kdvlAt(2026, 3, 1), no++), 18, kdv, kdv * 10);
      kdv *= 2;
    }
  }

  TFormKdv_Raporlari* open(const char* command = "KdvRaporlar1Click") {
    if (!frame) mainWindow();
    TFormKdv_Raporlari* before = FormKdv_Raporlari;
    if (!frame->runCommand(L(command))) return nullptr;
    // The window the command made: the last one made.
    TFormKdv_Raporlari* w = FormKdv_Raporlari;
    EXPECT_NE(w, nullptr);
    EXPECT_NE(w, before) << "the command made no new window";
    if (w) showActive(w);
    return w;
  }

  static void choose(QComboBox* box, const char* text) {
    box->setCurrentIndex(box->findText(L(text)));
    ASSERT_EQ(box->currentText(), L(text));
  }
  static void output(TFormKdv_Raporlari* w, int item) {
    auto* b = w->RadioGroup1->findChild<QRadioButton*>(L("RadioGroup1_%1").arg(item));
    ASSERT_NE(b, nullptr);
    b->click();
  }

  // "İşlemi Uygula" pressed with output "Ekran": the result window's lines,
  // or the messages shown instead.
  static QStringList ekran(TFormKdv_Raporlari* w, QString* title = nullptr, QStringList* captions = nullptr) {
    output(w, 0);
    QStringList lines;
    dialogs::Script script;
    script.onDialog([&](QDialog& d) {
      auto* e = qobject_cast<TFormKdv_Oran_Ekran*>(&d);
      EXPECT_NE(e, nullptr) << d.objectName().toStdString();
      if (!e) return int(QDialog::Rejected);
      if (title) *title = e->windowTitle();
      if (captions)
        for (const GridColumn& c : e->dxDBGrid1->columns())
          if (c.visible) *captions << c.caption;
      lines = kdvlGridLines(e->dxDBGrid1);
      screenshot(e, ("Kdv_Oran_Ekran_" + w->Label6->text()).toUtf8().constData());
      e->BitBtn5->click();
      return e->result();
    });
    w->BitBtn1->setFocus();
    press(Qt::Key_Space);
    for (const auto& m : script.shown())
      if (m.kind != dialogs::Kind::Dialog) lines << L("! ") + m.text;
    return lines;
  }

  // The Kdv_Rapor row of the report connection: "column=value" of the
  // columns that hold something, and Genel_Toplam as the window computes it.
  static QString kdvRapor(TFormKdv_Raporlari* w) {
    Connection& r = DataModule1->ADOZNTRapor;
    const int rows = r.scalar(L("SELECT COUNT(*) FROM Kdv_Rapor")).toInt();
    if (rows != 1) return L("%1 rows").arg(rows);
    QStringList out;
    Dataset& t = w->ADOQueryToplam;
    t.first();
    for (const Kdv_Rapor_Turu& k : Kdv_Rapor_Turleri)
      if (!t.field(QString::fromLatin1(k.kdv)).isNull())
        out << QString::fromLatin1(k.metin) + L("=") + t.field(QString::fromLatin1(k.metin)).asString() + L(":") +
                   QString::number(t.field(QString::fromLatin1(k.matrah)).asFloat()) + L("/") +
                   QString::number(t.field(QString::fromLatin1(k.kdv)).asFloat());
    out << L("Genel_Toplam=") + QString::number(t.field(L("Genel_Toplam")).asFloat());
    return out.join(L(","));
  }

  static void screenshot(QWidget* w, const char* name) {
    const QByteArray dir = qgetenv("BALMO_SCREENSHOTS");
    if (!dir.isEmpty()) w->grab().save(QString::fromLocal8Bit(dir) + QLatin1Char('/') + L(name) + L(".png"));
  }

  // "İşlemi Uygula" with output "Yazıcı", the preview saved as a PDF: its text.
  static QString printed(TFormKdv_Raporlari* w, const QString& pdf) {
    output(w, 1);
    dialogs::Script script;
    script.fileName(pdf);
    script.onDialog([](QDialog& p) {
      EXPECT_EQ(p.objectName(), L("RaporOnizleme"));
      if (auto* b = p.findChild<QPushButton*>(L("pdfKaydet"))) b->click();
      return int(QDialog::Accepted);
    });
    w->BitBtn1->click();
    EXPECT_TRUE(script.unanswered().isEmpty()) << script.unanswered().join(L("; ")).toStdString();
    if (!QFile::exists(pdf)) return L("no pdf");
    return pdfText(pdf);
  }
};
BALMO_ON_BOTH_ENGINES(KdvRaporlari);

}  // namespace

// The net VAT: sales, purchase returns and services sold count plus, sales
// returns, purchases and services bought minus; an empty column is zero.
TEST(KdvGenelToplam, SignsOfTheKinds) {
  const struct {
    QVariantMap satir;
    double toplam;
  } cases[] = {
      {{{L("FTSTLGenel_Toplam"), 180.0}, {L("FATLGenel_Toplam"), 80.0}, {L("FTSITLGenel_Toplam"), 18.0}}, 82},
      {{{L("FTSTLGenel_Toplam"), 180.0},
        {L("FAITLGenel_Toplam"), 10.0},
        {L("VHGToplam"), 36.0},
        {L("FTSITLGenel_Toplam"), 18.0},
        {L("FATLGenel_Toplam"), 80.0},
        {L("AHGToplam"), 9.0}},
       119},
      {{{L("FPSTLGenel_Toplam"), 50.0}, {L("ESTLGenel_Toplam"), 5.0}, {L("FPSITLGenel_Toplam"), 7.0},
        {L("ESITLGenel_Toplam"), QVariant()}, {L("ESITLMatrah"), 1000.0}},
       48},
      {{}, 0},
  };
  for (const auto& c : cases) EXPECT_DOUBLE_EQ(Kdv_Genel_Toplam(c.satir), c.toplam);
}

// Each command opens a new child window with its caption and mode; the
// criteria start as the window starts: both dates today, "Hepsi" and the
// rates of Kdv in their order, "HEPSİ" first of the kinds, "Ekran".
TEST_P(KdvRaporlari, TheCommandsOpenTheWindowInTheirMode) {
  const struct {
    const char* command;
    const char* caption;
    const char* mode;
  } cases[] = {{"KdvRaporlar1Click", "Fatura İcmal Listesi", "Fatura_Icmal"},
               {"MenuItem6Click", "Fatura İcmal Listesi", "Fatura_Icmal"},
               {"FaturaKdvListesi1Click", "Fatura Kdv Listesi", "Kdv_Listesi"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.command);
    TFormKdv_Raporlari* w = open(c.command);
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(frame->childWindows().contains(w));
    EXPECT_EQ(w->windowTitle(), L(c.caption));
    EXPECT_EQ(w->Label6->text(), L(c.mode));
    EXPECT_FALSE(w->Label6->isVisible());
    QStringList rates, kinds;
    for (int i = 0; i < w->ComboBox1->count(); ++i) rates << w->ComboBox1->itemText(i);
    for (int i = 0; i < w->ComboBox2->count(); ++i) kinds << w->ComboBox2->itemText(i);
    EXPECT_EQ(rates.join(L("|")), L("Hepsi|1|8|18"));
    EXPECT_EQ(kinds.join(L("|")), L("HEPSİ|SATIŞ|ALIŞ|SATIŞ İADE|ALIŞ İADE"));
    EXPECT_EQ(w->ComboBox1->currentIndex(), 0);
    EXPECT_EQ(w->ComboBox2->currentIndex(), 0);
    EXPECT_EQ(radioIndex(w->RadioGroup1), 0);
    EXPECT_FALSE(w->CheckBox1->isChecked());
    EXPECT_EQ(w->DateTimePicker1->date(), QDate::currentDate());
    EXPECT_EQ(w->DateTimePicker2->date(), QDate::currentDate());
    EXPECT_EQ(w->BitBtn1->text() + L("|") + w->BitBtn2->text(), L("İşlemi Uygula|&Kapat"));
    screenshot(w, "Kdv_Raporlari");
  }
  // Three windows; Esc closes the one active, the last made is forgotten.
  EXPECT_EQ(frame->childWindows().size(), 3);
  TFormKdv_Raporlari* last = FormKdv_Raporlari;
  showActive(last, last->Edit1);
  press(Qt::Key_Escape);
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(FormKdv_Raporlari, nullptr);
  EXPECT_EQ(frame->childWindows().size(), 2);
}

// "Tür" decides the kinds both lists count: "SATIŞ İADE" exactly the three
// returns, "ALIŞ İADE" only the purchase return; "HEPSİ" takes a further
// "Faturalı" kind too, which writes nothing into Kdv_Rapor. The result
// window shows the totals per kind with the footer's sums.
TEST_P(KdvRaporlari, TheKindChoiceDecidesTheKindsCounted) {
  herTurden();
  TFormKdv_Raporlari* w = open();
  ASSERT_NE(w, nullptr);
  QString title;
  QStringList captions;
  EXPECT_EQ(ekran(w, &title, &captions),
            (QStringList{L("Alınan Hizmet Faturası|2.560,00|256,00"), L("Express İade|320,00|32,00"),
                         L("Express Kasa|160,00|16,00"), L("Faturalı Alış|640,00|64,00"),
                         L("Faturalı Alış İade|1.280,00|128,00"), L("Faturalı Konsinye|10.240,00|1.024,00"),
                         L("Faturalı Perakende Satış|40,00|4,00"), L("Faturalı Perakende Satış İade|80,00|8,00"),
                         L("Faturalı Toptan Satış|10,00|1,00"), L("Faturalı Toptan Satış İade|20,00|2,00"),
                         L("Verilen Hizmet Faturası|5.120,00|512,00"), L("T Toplam|20.470,00|2.047,00")}));
  EXPECT_EQ(title, L("Kdv Raporu"));
  EXPECT_EQ(captions.join(L("|")), L("İşlem Türü|Matrah|Kdv Miktarı"));
  // + 1 + 4 + 16 + 128 + 512 - 2 - 8 - 32 - 64 - 256
  EXPECT_EQ(kdvRapor(w), L("FTS=Faturalı Toptan Satış:10/1,FTSI=Faturalı Toptan Satış İade:20/2,"
                           "AHIT=Alınan Hizmet Faturası:2560/256,VHIT=Verilen Hizmet Faturası:5120/512,"
                           "FPS=Faturalı Perakende Satış:40/4,FPSI=Faturalı Perakende Satış İade:80/8,"
                           "ES=Express Kasa:160/16,ESI=Express İade:320/32,FA=Faturalı Alış:640/64,"
                           "FAI=Faturalı Alış İade:1280/128,Genel_Toplam=299"));

  const struct {
    const char* tur;
    QStringList kinds;
  } cases[] = {
      {"SATIŞ",
       {L("Express Kasa"), L("Faturalı Perakende Satış"), L("Faturalı Toptan Satış"), L("Verilen Hizmet Faturası")}},
      {"ALIŞ", {L("Alınan Hizmet Faturası"), L("Faturalı Alış")}},
      {"SATIŞ İADE", {L("Express İade"), L("Faturalı Perakende Satış İade"), L("Faturalı Toptan Satış İade")}},
      {"ALIŞ İADE", {L("Faturalı Alış İade")}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.tur);
    choose(w->ComboBox2, c.tur);
    ekran(w);
    EXPECT_EQ(listedColumn(w->ADOQueryKdv_Rapor_Grup, L("Islem_Turu")), c.kinds.join(L(",")));
  }
  EXPECT_EQ(kdvRapor(w), L("FAI=Faturalı Alış İade:1280/128,Genel_Toplam=128"));
}

// Left out of both lists: a line whose VAT is not added, a cancelled
// invoice, a receipt-type document. Counted in both: a header without the
// cancel switch, an invoice whose account has no card (its names empty).
// The VAT list shows one row per invoice and rate grouped by kind, and its
// sums agree with the totals per kind and Kdv_Rapor.
TEST_P(KdvRaporlari, TheVatListAndTheTotalsAgree) {
  const qint64 a = fatura("Faturalı Toptan Satış", "C1", kdvlAt(2026, 3, 2), 101);
  satir(a, 18, 18, 100);
  satir(a, 18, 36, 200);
  satir(a, 8, 8, 100);
  satir(a, 18, 500, 1000, "-");  // VAT not added: in neither list
  satir(fatura("Faturalı Toptan Satış", "C9", kdvlAt(2026, 3, 3), 102), 18, 9, 50);  // no card
  satir(fatura("Faturalı Toptan Satış", "C2", kdvlAt(2026, 3, 4), 103, QVariant(QVariant::String)), 18, 90, 500);
  satir(fatura("Faturalı Toptan Satış", "C2", kdvlAt(2026, 3, 5), 104, L("True")), 18, 1000, 5000);  // cancelled
  satir(fatura("Faturalı Toptan Satış", "C2", kdvlAt(2026, 3, 6), 105, L("False"), "Perakende"), 18, 2000, 9000);
  satir(fatura("Faturalı Alış", "C2", kdvlAt(2026, 3, 1), 7), 18, 27, 150);

  TFormKdv_Raporlari* w = open("FaturaKdvListesi1Click");
  ASSERT_NE(w, nullptr);
  QStringList captions;
  EXPECT_EQ(ekran(w, nullptr, &captions),
            (QStringList{L("G İşlem Türü: Faturalı Alış (1 kayıt)|||150,00|27,00|||"),
                         L("01.03.2026|18|7|150,00|27,00|C2|Ayşe|Kaya"),
                         L("G İşlem Türü: Faturalı Toptan Satış (4 kayıt)|||950,00|161,00|||"),
                         L("02.03.2026|8|101|100,00|8,00|C1|Ali|Veli"),
                         L("02.03.2026|18|101|300,00|54,00|C1|Ali|Veli"),
                         L("03.03.2026|18|102|50,00|9,00|C9||"),
                         L("04.03.2026|18|103|500,00|90,00|C2|Ayşe|Kaya"),
                         L("T Toplam|||1.100,00|188,00|||")}));
  EXPECT_EQ(captions.join(L("|")), L("Tarih|Kdv Oranı|Fatura No|Matrah|Kdv Miktarı|Cari Kod|Ad|Soyad"));
  EXPECT_EQ(listedColumn(w->ADOQueryKdv_Rapor_Grup, L("Toplam_Kdv")), L("27,161"));
  EXPECT_EQ(kdvRapor(w), L("FTS=Faturalı Toptan Satış:950/161,FA=Faturalı Alış:150/27,Genel_Toplam=134"));
}

// The date range takes both days whole, the invoice numbers are typed, the
// accounts come from the customer search (Cancel empties the pair), the
// rate from its list; each narrows both lists. A number or rate that is no
// whole number is refused with a message and the last run's row stays.
TEST_P(KdvRaporlari, TheFiltersNarrowBothLists) {
  satir(fatura("Faturalı Toptan Satış", "C1", kdvlAt(2026, 2, 28, 23), 10), 18, 1, 10);
  satir(fatura("Faturalı Toptan Satış", "C1", kdvlAt(2026, 3, 1, 9), 11), 18, 2, 20);
  satir(fatura("Faturalı Toptan Satış", "C2", kdvlAt(2026, 3, 31, 18), 12), 8, 4, 40);
  satir(fatura("Faturalı Toptan Satış", "C2", kdvlAt(2026, 4, 1, 0), 13), 18, 8, 80);
  TFormKdv_Raporlari* w = open("FaturaKdvListesi1Click");
  ASSERT_NE(w, nullptr);
  const auto fatNo = [w] { return listedColumn(w->QueryKdvRapor, L("Fatura_No")); };

  w->CheckBox1->click();
  retype(w->DateTimePicker1, L("01.03.2026"));
  retype(w->DateTimePicker2, L("31.03.2026"));
  ekran(w);
  EXPECT_EQ(fatNo(), L("12,11"));  // by rate, then date
  EXPECT_EQ(kdvRapor(w), L("FTS=Faturalı Toptan Satış:60/6,Genel_Toplam=6"));
  w->CheckBox1->click();

  retype(w->Edit1, L("11"));
  retype(w->Edit2, L("12"));
  ekran(w);
  EXPECT_EQ(fatNo(), L("12,11"));
  retype(w->Edit1, QString());
  retype(w->Edit2, QString());

  // The second account from the search: the codes up to C1.
  dialogs::Script script;
  script.onDialog([](QDialog& d) {
    auto* f = qobject_cast<TFormMusAra*>(&d);
    EXPECT_NE(f, nullptr);
    if (!f) return int(QDialog::Rejected);
    showActive(f);
    retype(f->EditMusNo, L("C1"));
    f->accept();
    return f->result();
  });
  w->SpeedButton4->click();
  EXPECT_EQ(w->Edit4->text() + L("/") + w->Edit6->text(), L("C1/Ali Veli"));
  ekran(w);
  EXPECT_EQ(fatNo(), L("10,11"));
  script.onDialog([](QDialog& d) {
    auto* f = qobject_cast<TFormMusAra*>(&d);
    if (!f) return int(QDialog::Rejected);
    retype(f->EditMusNo, L("C2"));
    f->accept();
    return f->result();
  });
  w->SpeedButton2->click();
  EXPECT_EQ(w->Edit3->text() + L("/") + w->Edit5->text(), L("C2/Ayşe Kaya"));
  ekran(w);
  EXPECT_EQ(fatNo(), QString());
  for (QToolButton* b : {w->SpeedButton2, w->SpeedButton4}) {
    script.onDialog([](QDialog&) { return int(QDialog::Rejected); });
    b->click();
  }
  EXPECT_EQ(w->Edit3->text() + w->Edit4->text() + w->Edit5->text() + w->Edit6->text(), QString());

  choose(w->ComboBox1, "8");
  ekran(w);
  EXPECT_EQ(fatNo(), L("12"));
  EXPECT_EQ(kdvRapor(w), L("FTS=Faturalı Toptan Satış:40/4,Genel_Toplam=4"));
  choose(w->ComboBox1, "Hepsi");

  retype(w->Edit1, L("1a"));
  EXPECT_EQ(ekran(w), QStringList{L("! Fatura Numarası Tam Sayı Olmalıdır...!")});
  retype(w->Edit1, L("10"));
  retype(w->Edit2, L("12,5"));
  EXPECT_EQ(ekran(w), QStringList{L("! Fatura Numarası Tam Sayı Olmalıdır...!")});
  retype(w->Edit2, QString());
  EXPECT_EQ(kdvRapor(w), L("FTS=Faturalı Toptan Satış:40/4,Genel_Toplam=4"));

  // A fractional rate of the Kdv table is offered but refused.
  db->exec(L("INSERT INTO Kdv (Kdv_Orani) VALUES (0.5)"));
  TFormKdv_Raporlari* w2 = open("FaturaKdvListesi1Click");
  ASSERT_NE(w2, nullptr);
  choose(w2->ComboBox1, "0.5");
  EXPECT_EQ(ekran(w2), QStringList{L("! Kdv Oranı Tam Sayı Olmalıdır...!")});
  EXPECT_FALSE(w2->ADOQueryToplam.active()) << "the refused run read nothing";
  EXPECT_EQ(kdvRapor(w), L("FTS=Faturalı Toptan Satış:40/4,Genel_Toplam=4"));
}

// Two runs in a row leave one Kdv_Rapor row with the second run's figures
// only; "Tasarla" opens the designer and reads nothing.
TEST_P(KdvRaporlari, EachRunRewritesTheOneRow) {
  const struct {
    const char* tur;
    double kdv;
  } lines[] = {{"Faturalı Toptan Satış", 180}, {"Faturalı Alış İade", 10}, {"Verilen Hizmet Faturası", 36},
               {"Faturalı Toptan Satış İade", 18}, {"Faturalı Alış", 80}, {"Alınan Hizmet Faturası", 9}};
  int no = 1;
  for (const auto& l : lines) satir(fatura(l.tur, "C1", kdvlAt(2026, 3, 1), no++), 18, l.kdv, l.kdv * 5);
  TFormKdv_Raporlari* w = open();
  ASSERT_NE(w, nullptr);
  ekran(w);
  EXPECT_EQ(kdvRapor(w), L("FTS=Faturalı Toptan Satış:900/180,FTSI=Faturalı Toptan Satış İade:90/18,"
                           "AHIT=Alınan Hizmet Faturası:45/9,VHIT=Verilen Hizmet Faturası:180/36,"
                           "FA=Faturalı Alış:400/80,FAI=Faturalı Alış İade:50/10,Genel_Toplam=119"));
  choose(w->ComboBox2, "SATIŞ");
  ekran(w);
  EXPECT_EQ(kdvRapor(w), L("FTS=Faturalı Toptan Satış:900/180,VHIT=Verilen Hizmet Faturası:180/36,Genel_Toplam=216"));

  // Nothing qualifies: no row at all.
  choose(w->ComboBox2, "SATIŞ İADE");
  w->CheckBox1->click();
  ekran(w);
  EXPECT_EQ(kdvRapor(w), L("0 rows"));
  w->CheckBox1->click();
  ekran(w);

  // "Tasarla": the designer, no statement on the company's documents, the
  // row as the last run left it.
  output(w, 2);
  QStringList read;
  DataModule1->ADOZNT.statementSeen = [&read](const QString& sql, const SqlParams&) {
    if (sql.contains(L("Satis_Islem"), Qt::CaseInsensitive)) read << sql;
  };
  QString designer;
  {
    dialogs::Script script;
    script.onDialog([&](QDialog& d) {
      designer = d.objectName();
      return int(QDialog::Rejected);
    });
    w->BitBtn1->click();
  }
  DataModule1->ADOZNT.statementSeen = nullptr;
  EXPECT_EQ(designer, L("RaporTasarim"));
  EXPECT_TRUE(read.isEmpty()) << read.join(L("; ")).toStdString();
  EXPECT_EQ(kdvRapor(w), L("FTSI=Faturalı Toptan Satış İade:90/18,Genel_Toplam=-18"));
}

// "Yazıcı" previews the mode's shipped template: the invoice summary with
// its totals per kind, the ten kinds of Kdv_Rapor, the net VAT and the kind
// choice; the VAT list with each invoice, its kind's sums and the total.
// "Yazdır" of the result window prints the same template.
TEST_P(KdvRaporlari, ThePrintsHoldTheFigures) {
  satir(fatura("Faturalı Toptan Satış", "C1", kdvlAt(2026, 3, 2), 4711), 18, 180, 1000);
  satir(fatura("Faturalı Alış", "C2", kdvlAt(2026, 3, 3), 815), 18, 80, 444.44);
  satir(fatura("Faturalı Toptan Satış İade", "C1", kdvlAt(2026, 3, 4), 12), 18, 18, 100);
  QTemporaryDir dir;
  {
    TFormKdv_Raporlari* w = open();
    ASSERT_NE(w, nullptr);
    const QString text = printed(w, dir.filePath(L("icmal.pdf")));
    for (const char* s : {"FATURA İCMAL LİSTESİ", "HEPSİ", "Faturalı Toptan Satış", "1.000,00", "444,44", "180,00",
                          "278,00", "1.544,44", "Ödenecek Kdv (Net)", "82,00"})
      EXPECT_TRUE(text.contains(L(s))) << s << " in " << text.toStdString();
    EXPECT_FALSE(text.contains(L("4711")));
  }
  {
    TFormKdv_Raporlari* w = open("FaturaKdvListesi1Click");
    ASSERT_NE(w, nullptr);
    const QString text = printed(w, dir.filePath(L("liste.pdf")));
    for (const char* s : {"FATURA KDV LİSTESİ", "4711", "815", "Ali", "Ayşe", "02.03.2026", "Tür Toplamı",
                          "444,44", "Genel Toplam", "1.544,44", "82,00"})
      EXPECT_TRUE(text.contains(L(s))) << s << " in " << text.toStdString();
    if (const QByteArray shots = qgetenv("BALMO_SCREENSHOTS"); !shots.isEmpty()) {
      QFile::remove(QString::fromLocal8Bit(shots) + L("/Kdv_Listesi.pdf"));
      QFile::copy(dir.filePath(L("liste.pdf")), QString::fromLocal8Bit(shots) + L("/Kdv_Listesi.pdf"));
    }

    // The result window's "Yazdır": the preview over the same rows.
    output(w, 0);
    const QString pdf = dir.filePath(L("ekran.pdf"));
    dialogs::Script script;
    script.fileName(pdf);
    script.onDialog([](QDialog& d) {
      auto* e = qobject_cast<TFormKdv_Oran_Ekran*>(&d);
      EXPECT_NE(e, nullptr);
      if (e) e->BitBtn3->click();
      return int(QDialog::Accepted);
    });
    script.onDialog([](QDialog& p) {
      if (auto* b = p.findChild<QPushButton*>(L("pdfKaydet"))) b->click();
      return int(QDialog::Accepted);
    });
    w->BitBtn1->click();
    ASSERT_TRUE(QFile::exists(pdf));
    EXPECT_TRUE(pdfText(pdf).contains(L("4711")));
  }
}

// "HTML Kaydet" of the result window writes every row of the grouped list
// with its group headings and the footer; a cancelled question writes
// nothing.
TEST_P(KdvRaporlari, TheResultWindowExportsEveryRow) {
  satir(fatura("Faturalı Toptan Satış", "C1", kdvlAt(2026, 3, 2), 4711), 18, 180, 1000);
  satir(fatura("Faturalı Alış", "C2", kdvlAt(2026, 3, 3), 815), 18, 80, 444.44);
  TFormKdv_Raporlari* w = open("FaturaKdvListesi1Click");
  ASSERT_NE(w, nullptr);
  QTemporaryDir dir;
  const QString html = dir.filePath(L("liste.htm"));
  for (const bool cancel : {true, false}) {
    dialogs::Script script;
    if (cancel) script.fileName(std::nullopt);
    else script.fileName(html);
    script.onDialog([](QDialog& d) {
      auto* e = qobject_cast<TFormKdv_Oran_Ekran*>(&d);
      EXPECT_NE(e, nullptr);
      if (e) e->BitBtn2->click();
      return int(QDialog::Accepted);
    });
    w->BitBtn1->click();
    EXPECT_EQ(QFile::exists(html), !cancel);
  }
  QFile f(html);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  const QString text = QString::fromUtf8(f.readAll());
  for (const char* s : {"Faturalı Alış", "Faturalı Toptan Satış", "4711", "815", "444,44", "1.444,44", "260,00"})
    EXPECT_TRUE(text.contains(L(s))) << s;
}
