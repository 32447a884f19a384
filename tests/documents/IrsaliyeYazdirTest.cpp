// The delivery note's print opened as the program opens it: the print-extras
// row the templates read (amount in words, the remaining currency's rate, the
// account balance), the preview or the direct print, the built-in template of
// a missing file, the extra templates of the kind, the designer, and the
// document model: its choice, its check and a print it stops.
#include <gtest/gtest.h>

#include <QAction>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTableView>
#include <QToolButton>

#include "LinePickFixture.h"
#include "QtPrinters.h"
#include "TestSupport.h"
#include "accounts/AccountsWindows.h"
#include "data/DataModule1.h"
#include "data/DataModule2.h"
#include "data/Fatura_Isl.h"
#include "data/SayiToYazi.h"
#include "data/Ticari_Belge.h"
#include "documents/Irsaliye.h"
#include "platform/DataControls.h"
#include "platform/Report.h"
#include "schema/FirstStart.h"

namespace {

class IrsaliyeYazdir : public LinePickTest {
 protected:
  void SetUp() override {
    LinePickTest::SetUp();
    if (HasFatalFailure()) return;
    registerAccountsWindows();
    currencies();  // TL 1, USD 30, EUR 33
    folder = home.path() + L("/Raporlar");
    QDir().mkpath(folder);
    printed = home.path() + L("/yazici.pdf");
    TFormFatura_Isl::setDirectPrintFile(printed);
    sistem(
        "Fatura_Yol=:f, SKGLEEW_Alt='Kr', SKGLEEW_Alt_Say=2, Fatura_Text='True', Son_Bakiye_Fatura='False', "
        "Cek_Senet_Dahil='False', Tek_Sip_Denetle='False'",
        {{L("f"), folder}});
    card(L("K1"));
    db->exec(L("INSERT INTO Musteri (Musteri_No, Ad, Cari_Kod) VALUES ('M1', 'Ali Veli', 'C1')"));
  }
  void TearDown() override {
    TFormFatura_Isl::setDirectPrintFile({});
    LinePickTest::TearDown();
  }

  // Settings changed as the settings window saves them.
  void sistem(const char* assignments, const SqlParams& params = {}) {
    db->exec(L("UPDATE Sistem SET ") + L(assignments), params);
    if (DataModule2->TableSistem.active()) DataModule2->TableSistem.requery();
  }

  // A saved wholesale note with its totals, one line and its local rate row.
  qint64 note(const char* kalanKur = "USD", double genelToplam = 1234.5) {
    db->exec(L("INSERT INTO Satis_Islem (Islem_Turu, Musteri_No, Cari_Kod, Ad, Adres1, Tarih, Irsaliye_No, "
               "Irsaliye_Tarih, Kalan_Banka, Kdv_Ayri, Kalan_Kur, Kdv, Kdv_Matrah, Genel_Toplam) "
               "VALUES ('Toptan Satış', 'M1', 'C1', 'Ali Veli', 'Atatürk Cad. 5', :d, 'IRS-0042', :d, 'False', 'B', "
               ":k, 188.31, 1046.19, :g)"),
             {{L("d"), QDate(2026, 12, 1)}, {L("k"), L(kalanKur)}, {L("g"), genelToplam}});
    const qint64 h = db->scalar(L("SELECT MAX(Kayit_No) FROM Satis_Islem")).toLongLong();
    db->exec(L("INSERT INTO Islem_Kur (Islem_No, Kisaltma, Kur) VALUES (:h, 'TL', 1)"), {{L("h"), h}});
    db->exec(L("INSERT INTO Satis_Alt (Islem_No, Islem_Turu, Sira_Numarasi, Mal_Kodu, Mal_Adi, Grup, Miktar, "
               "Miktar_Birim, Fiyat, Fiyat_Kur, TLTutar, Stok) "
               "VALUES (:h, 'Toptan Satış', 1, 'K1', 'Tükenmez Kalem', 'KALEM', 3, 'Adet', 348.73, 'TL', 1046.19, "
               "'HAYIR')"),
             {{L("h"), h}});
    return h;
  }
  void rate(qint64 h, const char* kod, double kur) {
    db->exec(L("INSERT INTO Islem_Kur (Islem_No, Kisaltma, Kur) VALUES (:h, :k, :r)"),
             {{L("h"), h}, {L("k"), L(kod)}, {L("r"), kur}});
  }
  // A ledger row of account C1: kind, currency, remaining amount.
  void ledger(const char* tur, const char* doviz, double kalan, const char* portfoy = "") {
    db->exec(L("INSERT INTO GCari (Car_Kod, Tur, Doviz, Borc, Alacak, Borc_TL, Alacak_TL, Kayit_Tur, Portfoy) "
               "VALUES ('C1', :t, :d, :b, 0, :b, 0, 'A', :p)"),
             {{L("t"), L(tur)}, {L("d"), L(doviz)}, {L("b"), kalan}, {L("p"), L(portfoy)}});
  }

  // The delivery-note window on note h.
  TFormIrsaliye* open(qint64 h) {
    if (!frame) mainWindow();
    EXPECT_TRUE(frame->runCommand(L("ToptanAlrsaliyesi1Click")));
    TFormIrsaliye* w = FormIrsaliye;
    if (!w) return nullptr;
    showActive(w);
    w->Kayit_Goster(h);
    EXPECT_EQ(w->belge->kayitNo(), h);
    return w;
  }

  QVariant extras(qint64 h, const char* field) {
    return db->scalar(L("SELECT %1 FROM Fatura_Isl WHERE Islem_no=:h").arg(L(field)), {{L("h"), h}});
  }
  int extrasRows(qint64 h) {
    return db->scalar(L("SELECT COUNT(*) FROM Fatura_Isl WHERE Islem_no=:h"), {{L("h"), h}}).toInt();
  }
  static int count(const dialogs::Script& script, dialogs::Kind kind) {
    return int(std::count_if(script.shown().begin(), script.shown().end(),
                             [kind](const dialogs::Shown& s) { return s.kind == kind; }));
  }
  static const dialogs::Shown* find(const dialogs::Script& script, dialogs::Kind kind) {
    for (const dialogs::Shown& s : script.shown())
      if (s.kind == kind) return &s;
    return nullptr;
  }
  // A template of the report folder under name: the shipped delivery note
  // with a title of its own.
  void companyTemplate(const QString& name, const QString& title) {
    QFile in(schema::shippedTemplate(L("Irsaliye.kreport")));
    ASSERT_TRUE(in.open(QIODevice::ReadOnly));
    QString xml = QString::fromUtf8(in.readAll());
    xml.replace(L("report:caption=\"İRSALİYE\""), L("report:caption=\"%1\"").arg(title));
    QFile out(Report::templatePath(folder, name));
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(xml.toUtf8());
  }

  QString folder, printed;
};
BALMO_ON_BOTH_ENGINES(IrsaliyeYazdir);

// F4 writes the print-extras row and previews it; a second print rewrites
// the same row. The remaining currency's rate comes from the note's own rate
// row, else from Para; the balance counts account rows, and cheques only
// when asked, each at its rate, in the remaining currency.
TEST_P(IrsaliyeYazdir, ThePrintWritesTheExtrasRowAndPreviews) {
  db->exec(L("INSERT INTO Portfoy (Portfoy, Tur) VALUES ('P1', 'P')"));
  ledger("Cari", "TL", 640);
  ledger("Cari", "USD", 10);
  ledger("Çek", "TL", 320, "P1");
  const struct {
    const char* kalanKur;
    bool ownRate;  // the note has its own USD row of 32
    const char* sonBakiye;
    const char* cekSenet;
    double usd;
    QVariant bakiye;
  } cases[] = {
      {"USD", true, "True", "False", 32, (640 + 10 * 32) / 32.0},
      {"USD", true, "True", "True", 32, (640 + 320 + 10 * 32) / 32.0},
      {"USD", false, "True", "False", 30, (640 + 10 * 30) / 30.0},
      {"EUR", false, "False", "True", 33, 0.0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.kalanKur) + " " + c.sonBakiye + " " + c.cekSenet + (c.ownRate ? " own" : ""));
    sistem("Son_Bakiye_Fatura=:s, Cek_Senet_Dahil=:c", {{L("s"), L(c.sonBakiye)}, {L("c"), L(c.cekSenet)}});
    const qint64 h = note(c.kalanKur);
    if (c.ownRate) rate(h, "USD", 32);
    TFormIrsaliye* w = open(h);
    ASSERT_NE(w, nullptr);
    for (int run = 0; run < 2; ++run) {
      dialogs::Script script;
      QString pageLabel;
      script.onDialog([&](QDialog& d) {
        if (auto* page = d.findChild<QLabel*>(L("sayfa"))) pageLabel = page->text();
        return int(QDialog::Accepted);
      });
      w->Musteri_No->setFocus();
      press(Qt::Key_F4);
      EXPECT_EQ(pageLabel, L("1 / 1"));  // the preview of the note
      EXPECT_TRUE(script.unanswered().isEmpty()) << script.unanswered().join(L("; ")).toStdString();
      EXPECT_EQ(count(script, dialogs::Kind::Warning), 1);  // no "Irsaliye" file: the built-in one
    }
    EXPECT_EQ(extrasRows(h), 1);
    EXPECT_EQ(extras(h, "Yalniz").toString(), Yaziya_Cevir(L("1234")) + L(" TL ") + Yaziya_Cevir(L("50")) + L(" Kr"));
    EXPECT_DOUBLE_EQ(extras(h, "USD").toDouble(), c.usd);
    EXPECT_NEAR(extras(h, "Son_Bakiye").toDouble(), c.bakiye.toDouble(), 1e-9);
    EXPECT_DOUBLE_EQ(extras(h, "Kdv_Toplam").toDouble(), 188.31);
    EXPECT_DOUBLE_EQ(extras(h, "Tutar").toDouble(), 1046.19);
    EXPECT_DOUBLE_EQ(extras(h, "Genel_Toplam").toDouble(), 1234.5);
    EXPECT_FALSE(QFileInfo::exists(printed));
  }
}

// A balance in a currency without any rate, or a remaining currency without
// one, leaves the balance empty and says which currency lacks it; the note
// still prints.
TEST_P(IrsaliyeYazdir, ABalanceWithoutARateIsLeftEmptyWithAWarning) {
  sistem("Son_Bakiye_Fatura='True', Fatura_Text='False'");
  const struct {
    const char* kalanKur;
    const char* doviz;  // the ledger row's currency
    const char* missing;
  } cases[] = {{"USD", "GBP", "GBP"}, {"XAU", "TL", "XAU"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.missing);
    db->exec(L("DELETE FROM GCari"));
    ledger("Cari", c.doviz, 100);
    const qint64 h = note(c.kalanKur);
    TFormIrsaliye* w = open(h);
    ASSERT_NE(w, nullptr);
    QFile::remove(printed);
    dialogs::Script script;
    w->Faturakart1->trigger();
    EXPECT_TRUE(script.unanswered().isEmpty()) << script.unanswered().join(L("; ")).toStdString();
    bool told = false;
    for (const dialogs::Shown& s : script.shown())
      told |= s.kind == dialogs::Kind::Warning && s.text == L(c.missing) + L(" İçin Döviz Kuru Bulunamadı...!");
    EXPECT_TRUE(told);
    EXPECT_EQ(extrasRows(h), 1);
    EXPECT_TRUE(extras(h, "Son_Bakiye").isNull());
    EXPECT_TRUE(QFileInfo::exists(printed));
  }
}

// "Fatura_Text" "False": the built-in delivery note goes to the printer at
// once, without a preview, after the missing file's warning captioned
// "İrsaliye Yolu".
TEST_P(IrsaliyeYazdir, AMissingTemplatePrintsTheBuiltInNoteWithoutAPreview) {
  sistem("Fatura_Text='False'");
  const qint64 h = note();
  TFormIrsaliye* w = open(h);
  ASSERT_NE(w, nullptr);
  screenshot(w, L("IrsaliyeYazdir"));
  dialogs::Script script;
  w->Faturakart1->trigger();
  EXPECT_EQ(count(script, dialogs::Kind::Dialog), 0);
  const dialogs::Shown* warning = find(script, dialogs::Kind::Warning);
  ASSERT_NE(warning, nullptr);
  EXPECT_EQ(warning->caption, L("İrsaliye Yolu"));
  EXPECT_EQ(warning->text,
            L("Lütfen ") + Report::templatePath(folder, L("Irsaliye")) + L(" Dosyasının Varlığını Kontrol Ediniz...?"));
  ASSERT_TRUE(QFileInfo::exists(printed));
  const QString text = pdfText(printed);
  for (const char* shown : {"İRSALİYE", "Ali Veli", "Atatürk Cad. 5", "IRS-0042", "01.12.2026", "Tükenmez Kalem",
                            "1.046,19", "188,31", "1.234,50", "Yalnız:"})
    EXPECT_TRUE(text.contains(L(shown))) << shown << "\n" << text.toStdString();
  EXPECT_TRUE(text.contains(Yaziya_Cevir(L("1234")))) << text.toStdString();
  EXPECT_FALSE(text.contains(L("Mal Bedeli:")));  // not the invoice's template
  if (const QByteArray dir = qgetenv("BALMO_SCREENSHOTS"); !dir.isEmpty() && GetParam() == Engine::SQLite)
    QFile::copy(printed, QString::fromLocal8Bit(dir) + L("/IrsaliyeYazdir.pdf"));
}

// A line priced in a foreign currency prints its currency beside its price;
// a line in the local currency prints its price alone, as before.
TEST_P(IrsaliyeYazdir, AForeignPricePrintsItsCurrencyBesideIt) {
  sistem("Fatura_Text='False'");
  const qint64 h = note();
  rate(h, "USD", 30);
  db->exec(L("INSERT INTO Satis_Alt (Islem_No, Islem_Turu, Sira_Numarasi, Mal_Kodu, Mal_Adi, Miktar, Miktar_Birim, "
             "Fiyat, Fiyat_Kur, TLTutar, Stok) "
             "VALUES (:h, 'Toptan Satış', 2, 'K1', 'Dolma Kalem', 4, 'Adet', 12.5, 'USD', 1500, 'HAYIR')"),
           {{L("h"), h}});
  TFormIrsaliye* w = open(h);
  ASSERT_NE(w, nullptr);
  dialogs::Script script;
  w->Faturakart1->trigger();
  ASSERT_TRUE(QFileInfo::exists(printed));
  const QString text = pdfText(printed);
  const struct {
    const char* pattern;
    bool shown;
  } cases[] = {
      {"Dolma Kalem.*12,50 +USD +1\\.500,00", true},
      {"Tükenmez Kalem.*348,73 +1\\.046,19", true},
      {"348,73 +(TL|USD)", false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(text.contains(QRegularExpression(L(c.pattern))), c.shown) << c.pattern << "\n" << text.toStdString();
  if (const QByteArray dir = qgetenv("BALMO_SCREENSHOTS"); !dir.isEmpty() && GetParam() == Engine::SQLite)
    QFile::copy(printed, QString::fromLocal8Bit(dir) + L("/IrsaliyeDovizliFiyat.pdf"));

  TFormFatura_Isl print(DataModule1->ADOZNT);
  print.open(int(h), TFormFatura_Isl::HeaderRow::PrintExtras);
  ASSERT_EQ(print.lines().size(), 2);
  EXPECT_EQ(print.lineValue(0, L("Fiyat_Doviz")).toString(), QString());
  EXPECT_EQ(print.lineValue(1, L("Fiyat_Doviz")).toString(), L("USD"));
}

// "Diğer Evraklar Döküm" lists the templates of the note's kind: cancelling
// an empty list prints nothing; OK prints with the chosen row's file.
TEST_P(IrsaliyeYazdir, ExtraTemplatesOfTheKindArePickedAndPrinted) {
  sistem("Fatura_Text='False'");
  const qint64 h = note();
  TFormIrsaliye* w = open(h);
  ASSERT_NE(w, nullptr);
  {
    dialogs::Script script;
    int rows = -1;
    QString caption;
    script.onDialog([&](QDialog& d) {
      caption = d.windowTitle();
      if (auto* view = d.findChild<QTableView*>()) rows = view->model()->rowCount();
      return int(QDialog::Rejected);
    });
    w->Musteri_No->setFocus();
    press(Qt::Key_F3, Qt::ControlModifier);
    EXPECT_EQ(caption, L("Evrak Döküm"));
    EXPECT_EQ(rows, 0);
    EXPECT_TRUE(script.unanswered().isEmpty());
    EXPECT_EQ(extrasRows(h), 0);
    EXPECT_FALSE(QFileInfo::exists(printed));
  }

  companyTemplate(L("Sevk_Fisi"), L("SEVK FİŞİ"));
  db->exec(
      L("INSERT INTO Evrak_Dokum (Evrak_Adi, Islem_Turu, Dosya_Adi) VALUES "
        "('Sevk Fişi', 'Toptan Satış', 'Sevk_Fisi'), ('Alış Fişi', 'Alış', 'Alis_Fisi')"));
  dialogs::Script script;
  QStringList listed;
  QString title;
  script.onDialog([&](QDialog& d) {
    auto* view = d.findChild<QTableView*>();
    for (int r = 0; r < view->model()->rowCount(); ++r) listed << view->model()->index(r, 0).data().toString();
    title = view->model()->headerData(0, Qt::Horizontal).toString();
    d.accept();
    return d.result();
  });
  w->dxBarButton2->trigger();
  EXPECT_EQ(listed, QStringList{L("Sevk Fişi")});
  EXPECT_EQ(title, L("Evrak Adı"));
  EXPECT_EQ(count(script, dialogs::Kind::Warning), 0);  // the chosen file was found
  EXPECT_EQ(extrasRows(h), 1);
  ASSERT_TRUE(QFileInfo::exists(printed));
  EXPECT_TRUE(pdfText(printed).contains(L("SEVK FİŞİ")));
}

// "Döküman Düzenle" opens the designer, on the built-in delivery note after
// the warning captioned "Döküman Yolu" when the file is missing; a save
// writes it into the report folder.
TEST_P(IrsaliyeYazdir, TheDesignerOpensOnTheBuiltInNote) {
  const qint64 h = note();
  TFormIrsaliye* w = open(h);
  ASSERT_NE(w, nullptr);
  dialogs::Script script;
  script.onDialog([](QDialog& d) {
    if (auto* save = d.findChild<QAction*>(L("kaydet"))) save->trigger();
    return int(QDialog::Accepted);
  });
  w->Musteri_No->setFocus();
  press(Qt::Key_M, Qt::ControlModifier | Qt::AltModifier);
  const dialogs::Shown* warning = find(script, dialogs::Kind::Warning);
  ASSERT_NE(warning, nullptr);
  EXPECT_EQ(warning->caption, L("Döküman Yolu"));
  EXPECT_EQ(count(script, dialogs::Kind::Dialog), 1);
  const QString saved = Report::templatePath(folder, L("Irsaliye"));
  ASSERT_TRUE(QFileInfo::exists(saved));
  QFile f(saved);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_TRUE(QString::fromUtf8(f.readAll()).contains(L("İRSALİYE")));
  EXPECT_EQ(extrasRows(h), 0);  // the designer does not write the print row
}

// The document model: chosen from the models beside "Evrak Modülü", checked
// by "Evrak Denetimi", and a print it refuses prints nothing.
TEST_P(IrsaliyeYazdir, TheDocumentModelIsChosenCheckedAndStopsThePrint) {
  db->exec(
      L("INSERT INTO Teklif_Siparis_Modeli_Alt (Teklif_Turu, Stok_Grubu, Gereklilik) VALUES "
        "('Kırtasiye', 'KALEM', 'True'), ('Ofis', 'KALEM', 'True'), ('Ofis', 'DEFTER', 'True')"));
  const qint64 h = note();
  TFormIrsaliye* w = open(h);
  ASSERT_NE(w, nullptr);
  ASSERT_NE(w->BitBtn5, nullptr);

  // The choice: the models once each, the chosen one in the header.
  {
    dialogs::Script script;
    QStringList listed;
    QString caption;
    script.onDialog([&](QDialog& d) {
      caption = d.windowTitle();
      auto* view = d.findChild<QTableView*>();
      for (int r = 0; r < view->model()->rowCount(); ++r) listed << view->model()->index(r, 0).data().toString();
      EXPECT_TRUE(DataModule2->ADOQueryTeklif_Gruplari.locate(L("Teklif_Turu"), L("Ofis")));
      d.accept();
      return d.result();
    });
    w->BitBtn5->click();
    EXPECT_EQ(caption, L("Teklif Türü"));
    listed.sort();
    EXPECT_EQ(listed, (QStringList{L("Kırtasiye"), L("Ofis")}));
    Dataset& hd = w->belge->TableSatis_Isl_Irs;
    EXPECT_TRUE(hd.editing());
    EXPECT_EQ(textOf(hd, L("Kalan_Kart_No")), L("Ofis"));
    press(Qt::Key_F2);
    EXPECT_EQ(db->scalar(L("SELECT Kalan_Kart_No FROM Satis_Islem WHERE Kayit_No=:h"), {{L("h"), h}}).toString(),
              L("Ofis"));
  }

  // "Ofis" lacks a required DEFTER line: the check lists it, the print stops.
  sistem("Tek_Sip_Denetle='True'");
  {
    dialogs::Script script;
    QString shownModel;
    script.onDialog([&](QDialog& d) {
      shownModel = d.windowTitle();
      return int(QDialog::Accepted);
    });
    w->Faturakart1->trigger();
    EXPECT_EQ(count(script, dialogs::Kind::Dialog), 1);  // the model's missing rows, not a preview
    EXPECT_EQ(shownModel, L("Evrak Modeli"));
    EXPECT_EQ(count(script, dialogs::Kind::Warning), 0);
    EXPECT_EQ(extrasRows(h), 0);
  }

  // A model the note satisfies: "Evrak Denetimi" says so.
  db->exec(L("UPDATE Satis_Islem SET Kalan_Kart_No='Kırtasiye' WHERE Kayit_No=:h"), {{L("h"), h}});
  w->Kayit_Goster(h);
  dialogs::Script script;
  w->dxBarButton10->trigger();
  const dialogs::Shown* info = find(script, dialogs::Kind::Information);
  ASSERT_NE(info, nullptr);
  EXPECT_EQ(info->text, L("Evrakınızda Herhangi Bir Eksikliğe Rastlanmamıştır...!"));
  EXPECT_EQ(info->caption, L("Opsiyonel Ürün"));
  EXPECT_TRUE(script.unanswered().isEmpty());
}

}  // namespace
