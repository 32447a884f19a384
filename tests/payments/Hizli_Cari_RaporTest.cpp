// The quick journal's macro report on a whole company of each engine: the
// rows the panel writes into the report connection's work table (one per
// side, the counter side unless single-side; desk, bank account and "Veya"
// on each side's own code), two connections each keeping their own rows, the
// sums per account and currency, and "Rapor Al" in the journal window the
// main window's command opens: the macro picker accepted and cancelled, the
// macro's presets on the panel, the macro's own template, the preview and
// the shipped template to PDF, the designer's fields.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <functional>

#include <KReportDesigner>

#include "PaymentsFixture.h"
#include "documents/DocumentsWindows.h"
#include "payments/Hizli_Cari.h"
#include "payments/Hizli_Cari_Filtre.h"
#include "payments/Hizli_Cari_Rapor.h"
#include "platform/Report.h"
#include "schema/FirstStart.h"

namespace {

class HizliCariRapor : public ReceiptWindowTest {
 protected:
  void SetUp() override {
    ReceiptWindowTest::SetUp();
    if (HasFatalFailure()) return;
    registerDocumentsWindows();
    registerPaymentsWindows();
    for (const char* kasa : {"KASA1", "KASA2"})
      db->exec(L("INSERT INTO Kasa_Turleri (Kasa_Kodu) VALUES (:k)"), {{L("k"), L(kasa)}});
    for (const char* hesap : {"B1", "B2"})
      db->exec(L("INSERT INTO Hesap_No (Hesap_no, Banka, Sube, Kur) VALUES (:h, 'ZİRAAT', 'MERKEZ', 'TL')"),
               {{L("h"), L(hesap)}});
    const QDateTime gun(kGun, QTime(0, 0));
    const Satir satirlar[] = {
        // A cash transfer: out of KASA1, into KASA2.
        {"virman", "Kasa", "H-Kasa Virman", gun.addSecs(9 * 3600), "KASA1", "MERKEZ", "", 0, 50, "KASA2", "ŞUBE", 50,
         0},
        {"tah", "Kasa", "H-Tahsilat", gun.addSecs(10 * 3600), "KASA1", "MERKEZ", "", 100, 0, "C1", "ALİ ÇELİK", 0, 100},
        // No counter side: its amounts are both 0.
        {"cari", "Cari", "H-Cari Borçlandır", gun.addSecs(11 * 3600), "C2", "AYŞE", "ÖZ", 30, 0, nullptr, nullptr, 0,
         0},
        // The first side's amounts both 0, the counter side's not.
        {"sifir", "Cari", "H-Cari Borçlandır", gun.addSecs(12 * 3600), "C5", "", "", 0, 0, "C4", "", 9, 0},
        // A time of day on the last day of the range, and the day before.
        {"aksam", "Kasa", "H-Tahsilat", gun.addSecs(18 * 3600 + 1800), "KASA2", "ŞUBE", "", 7, 0, "C3", "", 0, 7},
        {"dun", "Cari", "H-Cari Borçlandır", gun.addDays(-1), "C1", "", "", 5, 0, nullptr, nullptr, 0, 0},
    };
    for (const Satir& s : satirlar) ekle(s);
  }

  struct Satir {
    const char* etiket;  // Aciklama
    const char* grup;
    const char* tur;
    QDateTime tarih;
    const char *kod, *ack1, *ack2;
    double borc, alacak;
    const char *karsiKod, *karsiAck1;
    double karsiBorc, karsiAlacak;
    const char* doviz = "TL";
    const char* karsiDoviz = "USD";
  };

  // A journal line: the first side in `doviz`, the counter side in `karsiDoviz`.
  void ekle(const Satir& s) {
    const auto text = [](const char* t) { return t ? QVariant(L(t)) : QVariant(); };
    db->exec(L("INSERT INTO Hizli_Cari_Girisi (Cari_Turu, Islem_Turu, Tarih, Vade_Tar, Hesap_Kod1, Hesap_Kod_Ack1, "
               "Hesap_Kod_Ack2, Borc, Alacak, Doviz, K_Hesap_Kod1, K_Hesap_Kod_Ack1, K_Borc, K_Alacak, K_Doviz, "
               "Evrak_No, Aciklama) VALUES (:g, :t, :d, :v, :k, :a1, :a2, :b, :a, :dv, :kk, :ka1, :kb, :ka, "
               ":kdv, :e, :etiket)"),
             {{L("g"), L(s.grup)},
              {L("t"), L(s.tur)},
              {L("d"), QVariant(s.tarih)},
              {L("v"), QVariant(s.tarih.addDays(30))},
              {L("k"), L(s.kod)},
              {L("a1"), L(s.ack1)},
              {L("a2"), L(s.ack2)},
              {L("b"), QVariant(s.borc)},
              {L("a"), QVariant(s.alacak)},
              {L("dv"), L(s.doviz)},
              {L("kk"), text(s.karsiKod)},
              {L("ka1"), text(s.karsiAck1)},
              {L("kb"), QVariant(s.karsiBorc)},
              {L("ka"), QVariant(s.karsiAlacak)},
              {L("kdv"), L(s.karsiDoviz)},
              {L("e"), QString(L("E-") + L(s.etiket))},
              {L("etiket"), L(s.etiket)}});
  }

  // The journal the menu command opened in the main window, active.
  TFormHizli_Cari* ac() {
    if (!frame) mainWindow();
    EXPECT_TRUE(frame->runCommand(L("dxBarButton48Click")));
    TFormHizli_Cari* w = FormHizli_Cari;
    if (w) showActive(w, w->DBGrid1->view());
    return w;
  }

  // A macro row; groups lists the group boxes it checks ("Cari", "Kasa",
  // "Banka", "Cek_Senet"); no bank account unless `hesap` names one.
  void makro(const char* ad, const char* rapor, const char* kasa, const char* kod1, const char* kod2,
             const QStringList& gruplar, bool tekHesap, const char* hesap = nullptr) {
    const auto tf = [](bool b) { return b ? L("True") : L("False"); };
    db->exec(L("INSERT INTO Hizli_Kasa_Raporlari (Makro_Adi, Rapor_Adi, Kasa_Turu, Kasa_Veya, Hesap_Turu, "
               "Hesap_Veya, Cari_Kod1, Cari_Kod2, Cari, Kasa, Banka, Cek_Senet, Tek_Hesap) VALUES (:m, :r, :k, "
               "'False', :h, 'True', :c1, :c2, :cari, :kasa, :banka, :cek, :tek)"),
             {{L("m"), L(ad)},
              {L("r"), L(rapor)},
              {L("k"), L(kasa)},
              {L("h"), hesap ? L(hesap) : hizli_rapor::hesapYok()},
              {L("c1"), L(kod1)},
              {L("c2"), L(kod2)},
              {L("cari"), tf(gruplar.contains(L("Cari")))},
              {L("kasa"), tf(gruplar.contains(L("Kasa")))},
              {L("banka"), tf(gruplar.contains(L("Banka")))},
              {L("cek"), tf(gruplar.contains(L("Cek_Senet")))},
              {L("tek"), tf(tekHesap)}});
  }

  // The work table's rows as "H_Kod|Borc|Alacak|K_Hesap1|Aciklama", in the
  // report's order.
  static QStringList rows(Connection& rapor) {
    Dataset d(&rapor, hizliCariRaporListesi());
    d.open();
    QStringList out;
    for (d.first(); !d.eof(); d.next())
      out << QStringList{textOf(d, L("H_Kod")), QString::number(numberOf(d, L("Borc"))),
                         QString::number(numberOf(d, L("Alacak"))), textOf(d, L("K_Hesap1")), textOf(d, L("Aciklama"))}
                 .join(L("|"));
    return out;
  }

  // The names the designer behind `open` offers for its fields.
  static QStringList designerFields(const std::function<void()>& open) {
    QStringList offered;
    dialogs::Script script;
    script.onDialog([&](QDialog& d) {
      if (auto* designer = d.findChild<KReportDesigner*>()) offered = designer->fieldKeys();
      return int(QDialog::Rejected);
    });
    open();
    EXPECT_TRUE(script.unanswered().isEmpty());
    return offered;
  }

  // A template of the company's folder: the shipped `shipped` with each
  // `was` text replaced by its `now`.
  static void ownTemplate(const QString& folder, const char* shipped, const char* name,
                          const QVector<QPair<QString, QString>>& replace) {
    QFile in(schema::shippedTemplate(L(shipped)));
    ASSERT_TRUE(in.open(QIODevice::ReadOnly));
    QString own = QString::fromUtf8(in.readAll());
    for (const auto& r : replace) {
      ASSERT_TRUE(own.contains(r.first)) << r.first.toStdString();
      own.replace(r.first, r.second);
    }
    QFile out(folder + L("/") + L(name));
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(own.toUtf8());
  }

  static Hizli_Cari_Filtre panel() {
    Hizli_Cari_Filtre f;
    f.tarih1 = f.tarih2 = kGun;
    return f;
  }

  static const QDate kGun;
};
const QDate HizliCariRapor::kGun = QDate::currentDate();
BALMO_ON_BOTH_ENGINES(HizliCariRapor);

}  // namespace

// One row per side of the lines the panel selects: the first side always,
// the counter side unless single-side; a side with both amounts 0 gives no
// row; the account bounds, the cash desk and the groups read each side's
// own code.
TEST_P(HizliCariRapor, RowsPerSideOfTheSelectedLines) {
  struct Case {
    const char* name;
    bool tekHesap;
    std::function<void(Hizli_Cari_Filtre&)> set;
    QStringList expected;
  };
  const QStringList ilkler{"C2|30|0||cari", "KASA1|0|50|KASA2|virman", "KASA1|100|0|C1|tah", "KASA2|7|0|C3|aksam"};
  const Case cases[] = {
      {"single side", true, [](Hizli_Cari_Filtre&) {}, ilkler},
      {"both sides",
       false,
       [](Hizli_Cari_Filtre&) {},
       {"C1|0|100|KASA1|tah", "C2|30|0||cari", "C3|0|7|KASA2|aksam", "C4|9|0|C5|sifir", "KASA1|0|50|KASA2|virman",
        "KASA1|100|0|C1|tah", "KASA2|50|0|KASA1|virman", "KASA2|7|0|C3|aksam"}},
      // C3 is a counter code past the upper bound, C4 one on it.
      {"both account bounds on the counter side",
       false,
       [](Hizli_Cari_Filtre& f) {
         f.cariKod1 = L("C1");
         f.cariKod2 = L("C2");
       },
       {"C1|0|100|KASA1|tah", "C2|30|0||cari"}},
      {"upper bound only, single side", true, [](Hizli_Cari_Filtre& f) { f.cariKod2 = L("C5"); }, {"C2|30|0||cari"}},
      {"cash desk on either side's own code",
       false,
       [](Hizli_Cari_Filtre& f) { f.kasaKodu = L("KASA2"); },
       {"KASA2|50|0|KASA1|virman", "KASA2|7|0|C3|aksam"}},
      {"group Cari", false, [](Hizli_Cari_Filtre& f) { f.grupCari = true; }, {"C2|30|0||cari", "C4|9|0|C5|sifir"}},
      {"the day before", false, [](Hizli_Cari_Filtre& f) { f.tarih1 = f.tarih2 = kGun.addDays(-1); }, {"C1|5|0||dun"}},
      {"no line", false, [](Hizli_Cari_Filtre& f) { f.evrakNo = L("YOK"); }, {}},
  };
  Connection& rapor = DataModule1->ADOZNTRapor;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Hizli_Cari_Filtre f = panel();
    c.set(f);
    EXPECT_EQ(Hizli_Cari_Rapor_Doldur(DataModule1->ADOZNT, rapor, f, c.tekHesap), c.expected.size());
    EXPECT_EQ(rows(rapor), c.expected);
  }
}

// The bank account and the "Veya" boxes read each side's own code: without
// "Veya" a desk or account keeps the rows of that code in any group; with
// "Veya" it narrows only its own group, and only while that group is
// checked.
TEST_P(HizliCariRapor, BankAccountAndVeyaBoxes) {
  const QDateTime gun(kGun, QTime(0, 0));
  ekle({"banka1", "Banka", "H-Banka", gun.addSecs(13 * 3600), "B1", "ZİRAAT", "", 20, 0, "C1", "ALİ ÇELİK", 0, 20});
  ekle({"banka2", "Banka", "H-Banka", gun.addSecs(13 * 3600 + 600), "B2", "ZİRAAT", "", 40, 0, "KASA1", "MERKEZ", 0,
        40});
  // A cash line whose counter side is the bank account B1.
  ekle({"kasab", "Kasa", "H-Kasa", gun.addSecs(14 * 3600), "KASA2", "ŞUBE", "", 0, 15, "B1", "ZİRAAT", 15, 0});
  struct Case {
    const char* name;
    bool tekHesap;
    std::function<void(Hizli_Cari_Filtre&)> set;
    QStringList expected;
  };
  const Case cases[] = {
      {"bank account on either side's own code",
       false,
       [](Hizli_Cari_Filtre& f) { f.hesapNo = L("B1"); },
       {"B1|20|0|C1|banka1", "B1|15|0|KASA2|kasab"}},
      {"bank account, single side", true, [](Hizli_Cari_Filtre& f) { f.hesapNo = L("B1"); }, {"B1|20|0|C1|banka1"}},
      {"bank account with Veya narrows the bank group only",
       false,
       [](Hizli_Cari_Filtre& f) {
         f.hesapNo = L("B1");
         f.hesapVeya = f.grupBanka = f.grupCari = true;
       },
       {"B1|20|0|C1|banka1", "C2|30|0||cari", "C4|9|0|C5|sifir"}},
      {"bank account with Veya and its group unchecked",
       false,
       [](Hizli_Cari_Filtre& f) {
         f.hesapNo = L("B1");
         f.hesapVeya = f.grupCari = true;
       },
       {"C2|30|0||cari", "C4|9|0|C5|sifir"}},
      {"cash desk with Veya, groups Kasa and Cari",
       false,
       [](Hizli_Cari_Filtre& f) {
         f.kasaKodu = L("KASA2");
         f.kasaVeya = f.grupKasa = f.grupCari = true;
       },
       {"C2|30|0||cari", "C4|9|0|C5|sifir", "KASA2|50|0|KASA1|virman", "KASA2|0|15|B1|kasab", "KASA2|7|0|C3|aksam"}},
  };
  Connection& rapor = DataModule1->ADOZNTRapor;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Hizli_Cari_Filtre f = panel();
    c.set(f);
    EXPECT_EQ(Hizli_Cari_Rapor_Doldur(DataModule1->ADOZNT, rapor, f, c.tekHesap), c.expected.size());
    EXPECT_EQ(rows(rapor), c.expected);
  }
}

// An account with lines in two currencies: the shipped template prints one
// sum per currency, each over that currency's lines only (the TL lines on
// both sides of the USD one), and no sum of both.
TEST_P(HizliCariRapor, SumsPerAccountAndCurrency) {
  const QDateTime gun(kGun, QTime(0, 0));
  ekle({"dolar", "Cari", "H-Cari Borçlandır", gun.addSecs(11 * 3600 + 1800), "C2", "AYŞE", "ÖZ", 12, 0, nullptr,
        nullptr, 0, 0, "USD", "USD"});
  ekle({"lira", "Cari", "H-Cari Borçlandır", gun.addSecs(13 * 3600), "C2", "AYŞE", "ÖZ", 5, 0, nullptr, nullptr, 0, 0});
  Hizli_Cari_Filtre f = panel();
  f.cariKod1 = L("C1");
  f.cariKod2 = L("C2");
  ASSERT_EQ(Hizli_Cari_Rapor_Doldur(DataModule1->ADOZNT, DataModule1->ADOZNTRapor, f, false), 4);
  Dataset liste(&DataModule1->ADOZNTRapor, hizliCariRaporListesi());
  liste.open();
  std::optional<Report> report = Hizli_Cari_Rapor_Sablonu(liste, QString(), L("Döviz"));
  ASSERT_TRUE(report.has_value());
  const QString page = report->pageTexts(0).join(L("|"));
  // C1's counter row of "tah" is in USD; C2 has 30 and 5 TL and 12 USD.
  for (const char* s : {"Toplam|0,00|100,00|USD", "Toplam|35,00|0,00|TL", "Toplam|12,00|0,00|USD"})
    EXPECT_TRUE(page.contains(L(s))) << s << " in " << page.toStdString();
  for (const char* s : {"47,00", "Genel Toplam"})
    EXPECT_FALSE(page.contains(L(s))) << s << " in " << page.toStdString();
  // Within C2 the TL lines come first, in date order, then the USD one.
  const int cari = page.indexOf(L("|cari")), lira = page.indexOf(L("|lira")), dolar = page.indexOf(L("|dolar"));
  EXPECT_TRUE(cari >= 0 && cari < lira && lira < dolar) << page.toStdString();
}

// A counter-side row carries the counter columns and the first side's code
// and description; the shared columns come from the line. A description
// longer than the work table's column is cut to it rather than failing the
// whole report.
TEST_P(HizliCariRapor, CounterRowTakesTheOtherSidesColumns) {
  const QString uzun = L("MERKEZ KASA ") + QString(60, QLatin1Char('X'));
  db->exec(L("UPDATE Hizli_Cari_Girisi SET Hesap_Kod_Ack1=:a WHERE Aciklama='tah'"), {{L("a"), uzun}});
  Hizli_Cari_Filtre f = panel();
  f.cariKod1 = f.cariKod2 = L("C1");
  ASSERT_EQ(Hizli_Cari_Rapor_Doldur(DataModule1->ADOZNT, DataModule1->ADOZNTRapor, f, false), 1);
  Dataset d(&DataModule1->ADOZNTRapor, hizliCariRaporListesi());
  d.open();
  ASSERT_EQ(d.recordCount(), 1);
  const QDateTime tarih(kGun, QTime(10, 0));
  EXPECT_EQ(textOf(d, L("H_Kod")), L("C1"));
  EXPECT_EQ(textOf(d, L("H_Acik1")), L("ALİ ÇELİK"));
  EXPECT_EQ(d.value(L("Tarih")).toDateTime(), tarih);
  EXPECT_EQ(d.value(L("Vade")).toDateTime(), tarih.addDays(30));
  EXPECT_EQ(textOf(d, L("Doviz")), L("USD"));
  EXPECT_EQ(textOf(d, L("Belge_No")), L("E-tah"));
  EXPECT_EQ(textOf(d, L("Cari_Tipi")), L("Kasa"));
  EXPECT_EQ(textOf(d, L("Islem_Turu")), L("H-Tahsilat"));
  EXPECT_EQ(textOf(d, L("K_Hesap1")), L("KASA1"));
  EXPECT_EQ(textOf(d, L("K_Hesap_Ack1")), uzun.left(50));
}

// Two workstations on one report database: each run empties and fills only
// its own connection's rows; the permanent table keeps none.
TEST_P(HizliCariRapor, EachConnectionKeepsItsOwnRows) {
  Connection other(DataModule1->ADOZNTRapor.connectionString());
  other.open();
  Hizli_Cari_Filtre yalniz = panel();
  yalniz.cariKod1 = yalniz.cariKod2 = L("C2");
  ASSERT_EQ(Hizli_Cari_Rapor_Doldur(DataModule1->ADOZNT, other, yalniz, false), 1);
  ASSERT_EQ(Hizli_Cari_Rapor_Doldur(DataModule1->ADOZNT, DataModule1->ADOZNTRapor, panel(), false), 8);
  EXPECT_EQ(rows(other), QStringList{L("C2|30|0||cari")});
  ASSERT_EQ(Hizli_Cari_Rapor_Doldur(DataModule1->ADOZNT, other, panel(), true), 4);
  EXPECT_EQ(rows(DataModule1->ADOZNTRapor).size(), 8);
  Connection third(DataModule1->ADOZNTRapor.connectionString());
  third.open();
  EXPECT_EQ(third.scalar(L("SELECT COUNT(*) FROM Hizli_Cari_Rapor")).toInt(), 0);
}

// The default macro is written once, and only into a company without any;
// the designer's template is never saved beside the program while the
// company has no template folder.
TEST_P(HizliCariRapor, DefaultMacroAndDesignedTemplate) {
  EXPECT_TRUE(Hizli_Makro_Varsayilan(*db));
  EXPECT_FALSE(Hizli_Makro_Varsayilan(*db));
  EXPECT_EQ(db->scalar(L("SELECT COUNT(*) FROM Hizli_Kasa_Raporlari")).toInt(), 1);
  EXPECT_EQ(db->scalar(L("SELECT Rapor_Adi FROM Hizli_Kasa_Raporlari")).toString(), L("Hizli_Cari_Rapor"));

  db->exec(L("UPDATE Sistem SET Fatura_Yol=''"));
  DataModule2->TableSistem.requery();
  std::optional<Report> bos = Hizli_Cari_Rapor_Tasarim(nullptr, QString());
  ASSERT_TRUE(bos.has_value());
  EXPECT_TRUE(bos->fileName().startsWith(L(":/"))) << bos->fileName().toStdString();
  QTemporaryDir folder;
  db->exec(L("UPDATE Sistem SET Fatura_Yol=:y"), {{L("y"), folder.path()}});
  DataModule2->TableSistem.requery();
  std::optional<Report> firma = Hizli_Cari_Rapor_Tasarim(nullptr, QString());
  ASSERT_TRUE(firma.has_value());
  EXPECT_TRUE(firma->fileName().startsWith(folder.path())) << firma->fileName().toStdString();
}

// "Rapor Al" in the window: a company without macros gets the default one;
// each chosen macro sets its presets on the panel (an empty bound keeps the
// user's, single-side sets only its own box), fills the work table and
// previews its template with the macro's name; a cancel changes neither the
// panel nor the work table.
TEST_P(HizliCariRapor, RaporAlThroughTheWindow) {
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  db->exec(L("UPDATE Sistem SET Fatura_Yol=:y"), {{L("y"), folder.path()}});
  DataModule2->TableSistem.requery();
  TFormHizli_Cari* w = ac();
  ASSERT_NE(w, nullptr);
  ASSERT_TRUE(w->BitBtn4->isEnabled());

  struct Case {
    const char* name;
    const char* macro;      // nullptr: cancelled
    const char* userBound;  // Edit1 before; nullptr: as the last case left it
    // The panel after: Edit1, Edit3, the desk list, the group boxes Cari,
    // Kasa, Banka, Çek/Senet and the single-side box.
    const char *edit1, *edit3, *kasa;
    const char* boxes;
    QStringList rows;
  };
  const Case cases[] = {
      {"default macro",
       "Hızlı Cari Rapor",
       "",
       "",
       "",
       "Kasa Seçiniz",
       "11111",
       {"C2|30|0||cari", "KASA1|0|50|KASA2|virman", "KASA1|100|0|C1|tah", "KASA2|7|0|C3|aksam"}},
      {"empty bound keeps the user's", "Cari Tek", "C2", "C2", "", "Kasa Seçiniz", "10001", {"C2|30|0||cari"}},
      {"cancel", nullptr, "C3", "C3", "", "Kasa Seçiniz", "10001", {"C2|30|0||cari"}},
      {"desk and bounds, both sides",
       "Kasa2",
       "C1",
       "KASA",
       "KASA9",
       "KASA2",
       "01000",
       {"KASA2|50|0|KASA1|virman", "KASA2|7|0|C3|aksam"}},
      {"single side unchecks nothing else",
       "Gruplar Tek",
       nullptr,
       "KASA",
       "KASA9",
       "KASA2",
       "11111",
       {"KASA2|7|0|C3|aksam"}},
  };
  bool makrolar = false;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (!makrolar && QLatin1String(c.name) != QLatin1String("default macro")) {
      EXPECT_EQ(db->scalar(L("SELECT COUNT(*) FROM Hizli_Kasa_Raporlari")).toInt(), 1);
      makro("Cari Tek", "Yok_Boyle", "Kasa Seçiniz", "", "", {L("Cari")}, true);
      makro("Kasa2", "Hizli_Cari_Rapor", "KASA2", "KASA", "KASA9", {L("Kasa")}, false);
      makro("Gruplar Tek", "Hizli_Cari_Rapor", "Kasa Seçiniz", "", "",
            {L("Cari"), L("Kasa"), L("Banka"), L("Cek_Senet")}, true);
      makrolar = true;
    }
    if (c.userBound) w->Edit1->setText(L(c.userBound));
    dialogs::Script script;
    QStringList shown;
    const auto handler = [&](QDialog& d) {
      shown << d.windowTitle();
      if (d.windowTitle() != L("Evrak Döküm")) {
        if (c.userBound == nullptr) screenshot(d, "Hizli_Cari_Rapor");  // the last macro's preview
        return int(QDialog::Accepted);
      }
      if (!c.macro) return int(QDialog::Rejected);
      EXPECT_TRUE(w->ADOQueryEvrak_Dokum().locate(L("Makro_Adi"), L(c.macro)));
      return int(QDialog::Accepted);
    };
    script.onDialog(handler);  // the picker
    script.onDialog(handler);  // the preview
    w->BitBtn4->click();
    for (const dialogs::Shown& m : script.shown())
      if (m.kind != dialogs::Kind::Dialog) ADD_FAILURE() << m.text.toStdString();
    QStringList expectedShown{L("Evrak Döküm")};
    if (c.macro) expectedShown << L("Hızlı Cari Rapor");
    EXPECT_EQ(shown, expectedShown);
    EXPECT_EQ(w->Edit1->text(), L(c.edit1));
    EXPECT_EQ(w->Edit3->text(), L(c.edit3));
    EXPECT_EQ(w->ComboBox1->currentText(), L(c.kasa));
    QString boxes;
    for (QCheckBox* b : {w->CheckBox1, w->CheckBox3, w->CheckBox2, w->CheckBox4, w->CheckBox7})
      boxes += b->isChecked() ? QLatin1Char('1') : QLatin1Char('0');
    EXPECT_EQ(boxes, L(c.boxes));
    EXPECT_EQ(rows(DataModule1->ADOZNTRapor), c.rows);
  }

  // The last macro's report: the shipped template, its name as Rapor_Tip,
  // the account's group with its sums.
  std::optional<Report> report = w->Rapor();
  ASSERT_TRUE(report.has_value());
  const QString pdf = folder.filePath(L("hizli_cari_rapor.pdf"));
  ASSERT_TRUE(report->exportPdf(pdf)) << report->errorString().toStdString();
  EXPECT_GT(QFile(pdf).size(), 0);
  const QString page = report->pageTexts(0).join(L("|"));
  for (const char* s : {"Gruplar Tek", "KASA2", "ŞUBE", "H-Tahsilat", "7,00", "Toplam|7,00|0,00|TL", "C3"})
    EXPECT_TRUE(page.contains(L(s))) << s << " in " << page.toStdString();
  // No grand total: it would add up amounts of different currencies.
  EXPECT_FALSE(page.contains(L("Genel Toplam"))) << page.toStdString();
  // Dates without their time of day, in the line's column.
  EXPECT_TRUE(report->pageTexts(0).contains(kGun.toString(L("dd.MM.yyyy")))) << page.toStdString();

  // The right button designs Hizli_Cari_Rapor over the preview's data: the
  // work table's columns as the template spells them on either engine, the
  // sums and the values.
  const QStringList offered = designerFields([w] { Q_EMIT w->BitBtn4->customContextMenuRequested(QPoint(2, 2)); });
  for (const char* name : {"H_Kod", "K_Hesap_Ack1", "Doviz", "H_Borc_Toplam", "H_Alacak_Toplam", "Rapor_Tip"})
    EXPECT_TRUE(offered.contains(L(name))) << name << ": " << offered.join(L(",")).toStdString();
  if (const QByteArray shots = qgetenv("BALMO_SCREENSHOTS"); !shots.isEmpty() && GetParam() == Engine::SQLite)
    QFile::copy(pdf, QString::fromLocal8Bit(shots) + L("/Hizli_Cari_Rapor.pdf"));
}

// A macro's cash desk and bank account: only "Kasa Seçiniz" and "Hesap
// Numarası Seçiniz" leave the user's choice; any other value, an empty one
// too, chooses its equal item or none, so the report is never narrowed by a
// desk or account the macro does not name. A macro whose template name
// holds a dot prints on that template of the company's folder, and "Yazdır"
// then answers the macro's name as Rapor_Tip. Before any report ran, the
// designer already offers the report's columns, sums and values.
TEST_P(HizliCariRapor, MacroListsAndOwnTemplate) {
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  db->exec(L("UPDATE Sistem SET Fatura_Yol=:y"), {{L("y"), folder.path()}});
  DataModule2->TableSistem.requery();
  ASSERT_NO_FATAL_FAILURE(ownTemplate(folder.path(), "Hizli_Cari_Rapor.kreport", "Kasa v1.2.kreport",
                                      {{L("report:caption=\"Açıklama\""), L("report:caption=\"Özel Kasa Şablonu\"")}}));
  ASSERT_NO_FATAL_FAILURE(ownTemplate(folder.path(), "Hizli_Cari.kreport", "Hizli_Cari.kreport",
                                      {{L("item-data-source=\"DATE\""), L("item-data-source=\"Rapor_Tip\"")}}));
  TFormHizli_Cari* w = ac();
  ASSERT_NE(w, nullptr);

  const QStringList offered = designerFields([w] { Q_EMIT w->BitBtn4->customContextMenuRequested(QPoint(2, 2)); });
  for (const char* name : {"H_Kod", "Tarih", "H_Borc_Toplam", "H_Alacak_Toplam", "Rapor_Tip"})
    EXPECT_TRUE(offered.contains(L(name))) << name << ": " << offered.join(L(",")).toStdString();

  struct Case {
    const char *macro, *template_;
    const char *kasa, *hesap;            // the macro's Kasa_Turu, Hesap_Turu
    const char *kasaAfter, *hesapAfter;  // the lists after; the user chose KASA1 and B1
    QStringList rows;
  };
  const QStringList ilkler{"C2|30|0||cari", "KASA1|0|50|KASA2|virman", "KASA1|100|0|C1|tah", "KASA2|7|0|C3|aksam"};
  const Case cases[] = {
      {"Eşit", "Hizli_Cari_Rapor", "KASA2", "B2", "KASA2", "B2", {"KASA2|7|0|C3|aksam"}},
      {"Bilinmez", "Hizli_Cari_Rapor", "KASA7", "B9", "", "", ilkler},
      {"Seçilmemiş",
       "Hizli_Cari_Rapor",
       "Kasa Seçiniz",
       "Hesap Numarası Seçiniz",
       "KASA1",
       "B1",
       {"KASA1|0|50|KASA2|virman", "KASA1|100|0|C1|tah"}},
      {"Kasa v1.2", "Kasa v1.2", "", "", "", "", ilkler},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.macro);
    makro(c.macro, c.template_, c.kasa, "", "", {}, true, c.hesap);
    w->ComboBox1->setCurrentIndex(w->ComboBox1->findText(L("KASA1")));
    w->ComboBox2->setCurrentIndex(w->ComboBox2->findText(L("B1")));
    ASSERT_EQ(w->ComboBox2->currentText(), L("B1"));
    dialogs::Script script;
    script.onDialog([&](QDialog& d) {
      EXPECT_TRUE(w->ADOQueryEvrak_Dokum().locate(L("Makro_Adi"), L(c.macro)));
      return int(QDialog::Accepted);
    });
    script.onDialog([](QDialog&) { return int(QDialog::Accepted); });  // the preview
    w->BitBtn4->click();
    EXPECT_TRUE(script.unanswered().isEmpty());
    EXPECT_EQ(w->ComboBox1->currentText(), L(c.kasaAfter));
    EXPECT_EQ(w->ComboBox2->currentText(), L(c.hesapAfter));
    EXPECT_EQ(rows(DataModule1->ADOZNTRapor), c.rows);
    std::optional<Report> report = w->Rapor();
    ASSERT_TRUE(report.has_value());
    const QString page = report->pageTexts(0).join(L("|"));
    EXPECT_TRUE(page.contains(L(c.macro))) << page.toStdString();
    // Only the macro naming its own template prints that template's caption.
    EXPECT_EQ(page.contains(L("Özel Kasa Şablonu")), QLatin1String(c.template_) == QLatin1String("Kasa v1.2"))
        << page.toStdString();
  }

  // "Yazdır" on the company's grid template that shows Rapor_Tip.
  const QString pdf = folder.filePath(L("yazdir.pdf"));
  {
    dialogs::Script script;
    script.fileName(pdf);
    script.onDialog([](QDialog& p) {
      if (auto* b = p.findChild<QPushButton*>(L("pdfKaydet"))) b->click();
      return int(QDialog::Accepted);
    });
    w->BitBtn5->click();
  }
  EXPECT_TRUE(pdfText(pdf).contains(L("Kasa v1.2"))) << pdfText(pdf).toStdString();
}
