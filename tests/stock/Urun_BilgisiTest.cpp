// The product information browser opened by the main window's command on a
// whole company of each engine: the filter strip, the price column and its
// factor, the barcode panel and the queries that follow the current product,
// the label query, the prints (shipped templates, the company's own, the
// direct barcode print), the exports and the window's keys.
#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFrame>
#include <QLineEdit>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>

#include "documents/LinePickFixture.h"
#include "fixtures/Xlsx.h"
#include "platform/Report.h"
#include "stock/Urun_Bilgisi.h"

namespace {

class UrunBilgisi : public LinePickTest {
 protected:
  void SetUp() override {
    LinePickTest::SetUp();
    if (HasFatalFailure()) return;
    folder = home.path() + L("/Raporlar");
    QDir().mkpath(folder);
    db->exec(L("UPDATE Sistem SET Fatura_Yol=:f, Satis_Fiyat='Satış Fiyatı1'"), {{L("f"), folder}});
    DataModule2->TableSistem.requery();
    // code, name, group, Kullanilmiyan, PLU, Alis_Fiyat2, Alis_Kur2, Barkod, Kalan_Mal
    const struct {
      const char *kod, *ad, *grup;
      std::optional<const char*> kullanilmiyan, plu;
      double alis2;
      const char *kur2, *barkod;
      double kalan;
    } cards[] = {
        {"A1", "ALTIN KALEM", "KIRTASIYE", "False", "True", 10, "USD", "8690000000011", 5},
        {"A2", "ALTIN DEFTER", "KIRTASIYE", "False", std::nullopt, 20, "TL", "123", 6},
        {"AB3", "BARDAK", "MUTFAK", "False", "False", 30, "TL", "", 8},
        {"B4", "BOŞ KART", "MUTFAK", std::nullopt, "True", 40, "TL", "", 1},
        {"C5", "ESKİ KART", "MUTFAK", "True", "True", 50, "TL", "", 2},
    };
    for (const auto& c : cards) {
      card(L(c.kod));
      db->exec(L("UPDATE Stok SET Mal_Adi=:a, Mal_Grubu=:g, Kullanilmiyan=:k, PLU=:p, Alis_Fiyat2=:f, Alis_Kur2=:c, "
                 "Satis_Fiyat1=:s, Satis_Kur1='TL', Barkod=:b, Kalan_Mal=:m, Kdv_Orani=18 WHERE Mal_Kodu=:kod"),
               {{L("a"), L(c.ad)},
                {L("g"), L(c.grup)},
                {L("k"), c.kullanilmiyan ? QVariant(L(*c.kullanilmiyan)) : QVariant(QVariant::String)},
                {L("p"), c.plu ? QVariant(L(*c.plu)) : QVariant(QVariant::String)},
                {L("f"), c.alis2},
                {L("c"), L(c.kur2)},
                {L("s"), c.alis2 * 2},
                {L("b"), *c.barkod ? QVariant(L(c.barkod)) : QVariant(QVariant::String)},
                {L("m"), c.kalan},
                {L("kod"), L(c.kod)}});
    }
    for (const char* g : {"KIRTASIYE", "MUTFAK"})
      db->exec(L("INSERT INTO Mal_Grup (Mal_Grup) VALUES (:g)"), {{L("g"), L(g)}});
    for (const char* d : {"ANA", "ŞUBE"}) db->exec(L("INSERT INTO Depo (Depo) VALUES (:d)"), {{L("d"), L(d)}});
    for (const auto& [depo, kod, kalan] : {std::tuple{"ANA", "A1", 3.0}, {"ANA", "AB3", 7.0}, {"ŞUBE", "A2", 4.0}})
      db->exec(L("INSERT INTO Depo_Stoklari (Depo_Kodu, Urun_Kodu, Giren, Cikan, Kalan) VALUES (:d, :k, :g, 0, :g)"),
               {{L("d"), L(depo)}, {L("k"), L(kod)}, {L("g"), kalan}});
    for (const auto& [barkod, kod] :
         {std::pair{"8690000000028", "A1"}, {"8690000000042", "A1"}, {"8690000000035", "AB3"}, {"12345", "A2"}})
      db->exec(L("INSERT INTO Barkod_Stok (Barkod, Stok_Kodu, Durum) VALUES (:b, :k, 'True')"),
               {{L("b"), L(barkod)}, {L("k"), L(kod)}});
    // Serial barcodes: in stock ("True") or gone.
    for (const auto& [barkod, kod, durum] : {std::tuple{"1111111111111", "A1", "True"},
                                             {"2222222222222", "AB3", "True"},
                                             {"3333333333333", "A1", "False"},
                                             {"44", "A1", "True"}})
      db->exec(L("INSERT INTO Barkod (Barkod, Stok_Kodu, Durum) VALUES (:b, :k, :d)"),
               {{L("b"), L(barkod)}, {L("k"), L(kod)}, {L("d"), L(durum)}});
    for (const auto& [kod, birim, fiyat, etiket] : {std::tuple{"A1", "Adet", 5.0, "Evet"},
                                                    {"A1", "Koli", 0.0, "Evet"},
                                                    {"A2", "Adet", 3.0, "Hayır"},
                                                    {"AB3", "Paket", 4.0, "Evet"},
                                                    {"C5", "Adet", 9.0, "Evet"}})
      db->exec(L("INSERT INTO Birim (Mal_Kodu, Birim, Miktar, Fiyat, Doviz, Etiket) VALUES (:k, :b, 1, :f, 'TL', :e)"),
               {{L("k"), L(kod)}, {L("b"), L(birim)}, {L("f"), fiyat}, {L("e"), L(etiket)}});
    for (Dataset* ds : {&DataModule2->TableMal_Grup, &DataModule2->TableDepo}) ds->close();
  }
  void TearDown() override {
    TFormUrunBilgisi::setPrintPdfFile({});
    LinePickTest::TearDown();
  }

  TFormUrunBilgisi* open() {
    if (!frame) mainWindow();
    EXPECT_TRUE(frame->runCommand(L("StokBilgisi1Click")));
    TFormUrunBilgisi* w = FormUrunBilgisi;
    if (w) showActive(w);
    return w;
  }
  static void filter(TFormUrunBilgisi* w) { w->BitBtn1->click(); }
  static QString codes(TFormUrunBilgisi* w) { return listedColumn(w->TableCinsAra, L("Mal_Kodu")); }
  // The preview a command opens: its title, and the page texts saved as a PDF.
  QString previewOf(QAction* command, QString* pdfText_ = nullptr) {
    const QString pdf = home.path() + L("/onizleme.pdf");
    QFile::remove(pdf);
    QString title;
    dialogs::Script script;
    script.fileName(pdf);
    script.onDialog([&](QDialog& d) {
      EXPECT_EQ(d.objectName(), L("RaporOnizleme"));
      title = d.windowTitle();
      auto* b = d.findChild<QAbstractButton*>(L("pdfKaydet"));
      if (pdfText_ && b) b->click();
      return int(QDialog::Accepted);
    });
    command->trigger();
    if (pdfText_) *pdfText_ = QFile::exists(pdf) ? pdfText(pdf) : QString();
    return title;
  }

  QString folder;
};
BALMO_ON_BOTH_ENGINES(UrunBilgisi);

}  // namespace

// The command opens the window once with nothing listed and the choices
// filled; a second command brings it back; "Kapat" frees it.
TEST_P(UrunBilgisi, TheCommandOpensTheWindowOnce) {
  dialogs::Script script;
  QPointer<TFormUrunBilgisi> w = open();
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->windowTitle(), L("Ürün Bilgisi"));
  EXPECT_FALSE(w->TableCinsAra.active());
  const auto items = [](QComboBox* c) {
    QStringList out;
    for (int i = 0; i < c->count(); ++i) out << c->itemText(i);
    return out.join(L("|"));
  };
  EXPECT_EQ(items(w->ComboBox4), L("Hepsi|KIRTASIYE|MUTFAK"));
  EXPECT_EQ(items(w->ComboBox5), L(" |ANA|ŞUBE"));
  EXPECT_EQ(w->ComboBox5->currentText(), L(" "));
  EXPECT_EQ(w->ComboBox3->currentText(), L("Kullanılan"));
  EXPECT_EQ(w->ComboBox2->currentText(), L("Stok Kodu"));
  EXPECT_EQ(w->ComboBox1->currentText(), L("Satış Fiyatı1"));  // Sistem.Satis_Fiyat
  EXPECT_EQ(w->dxCalcEdit1->text(), L("1"));
  EXPECT_EQ(w->CheckBox2->checkState(), Qt::Checked);
  EXPECT_EQ(w->CheckBox2->text(), L("Hepsi"));
  ASSERT_TRUE(frame->runCommand(L("StokBilgisi1Click")));
  EXPECT_EQ(FormUrunBilgisi, w.data());
  EXPECT_EQ(frame->childWindows().size(), 1);

  filter(w);
  w->CheckBox1->click();
  QApplication::processEvents();
  if (const QByteArray dir = qgetenv("BALMO_SCREENSHOTS"); !dir.isEmpty() && GetParam() == Engine::SQLite)
    w->grab().save(QString::fromLocal8Bit(dir) + L("/urun_bilgisi.png"));
  w->Kapat->trigger();
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(FormUrunBilgisi, nullptr);
  EXPECT_TRUE(w.isNull());
  EXPECT_TRUE(script.shown().isEmpty());
}

// Each filter narrows the list: the card whose Kullanilmiyan is NULL is never
// "Kullanılan", a warehouse joins its remaining stock, and a warehouse that
// names none (or an emptied box) lists nothing.
TEST_P(UrunBilgisi, TheFiltersNarrowTheList) {
  TFormUrunBilgisi* w = open();
  ASSERT_NE(w, nullptr);
  const struct {
    const char *kod, *ad, *grup, *kullanim, *siralama;
    Qt::CheckState tur;
    const char* depo;
    const char* listed;
    const char* depoKalan;  // nullptr: not checked
  } cases[] = {
      {"", "", "Hepsi", "Kullanılan", "Stok Kodu", Qt::Checked, " ", "A1,A2,AB3", "5,6,8"},
      {"A", "", "Hepsi", "Kullanılan", "Stok Kodu", Qt::Checked, " ", "A1,A2,AB3", nullptr},
      {"AB", "", "Hepsi", "Kullanılan", "Stok Kodu", Qt::Checked, " ", "AB3", nullptr},
      {"", "ALTIN", "Hepsi", "Kullanılan", "Stok Adı", Qt::Checked, " ", "A2,A1", nullptr},
      {"", "", "MUTFAK", "Kullanılan", "Stok Kodu", Qt::Checked, " ", "AB3", nullptr},
      {"", "", "Hepsi", "Kullanılmıyan", "Stok Kodu", Qt::Checked, " ", "C5", nullptr},
      {"", "", "Hepsi", "Kullanılan", "Stok Grubu", Qt::Checked, " ", "A2,A1,AB3", nullptr},
      {"", "", "Hepsi", "Kullanılan", "Stok Kodu", Qt::PartiallyChecked, " ", "A1", nullptr},
      {"", "", "Hepsi", "Kullanılan", "Stok Kodu", Qt::Unchecked, " ", "A2,AB3", nullptr},
      {"", "", "Hepsi", "Kullanılan", "Stok Kodu", Qt::Checked, "ANA", "A1,AB3", "3,7"},
      {"A", "", "Hepsi", "Kullanılan", "Stok Kodu", Qt::Checked, "ŞUBE", "A2", "4"},
      {"", "", "Hepsi", "Kullanılan", "Stok Kodu", Qt::Checked, "YOK", "", nullptr},
      {"", "", "Hepsi", "Kullanılan", "Stok Kodu", Qt::Checked, "", "", nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.kod) + "/" + c.ad + "/" + c.grup + "/" + c.depo);
    w->EditMal_Kodu->setText(L(c.kod));
    w->EditMal_Adi->setText(L(c.ad));
    w->ComboBox4->setCurrentText(L(c.grup));
    w->ComboBox3->setCurrentText(L(c.kullanim));
    w->ComboBox2->setCurrentText(L(c.siralama));
    w->CheckBox2->setCheckState(c.tur);
    w->ComboBox5->setEditText(L(c.depo));
    filter(w);
    EXPECT_EQ(codes(w), L(c.listed));
    if (c.depoKalan) {
      EXPECT_EQ(listedColumn(w->TableCinsAra, L("Depo_Kalan")), L(c.depoKalan));
    }
  }
}

// The kind box cycles Hepsi -> EAN -> PLU -> Hepsi, its caption following.
TEST_P(UrunBilgisi, TheBarcodeKindBoxCyclesItsCaption) {
  TFormUrunBilgisi* w = open();
  ASSERT_NE(w, nullptr);
  for (const auto& [state, caption] :
       {std::pair{Qt::Unchecked, "EAN"}, {Qt::PartiallyChecked, "PLU"}, {Qt::Checked, "Hepsi"}}) {
    w->CheckBox2->click();
    EXPECT_EQ(w->CheckBox2->checkState(), state);
    EXPECT_EQ(w->CheckBox2->text(), L(caption));
  }
}

// The price column is the chosen price times the factor, with that price's
// currency; without a chosen entry both stay empty. A factor that is not a
// number is refused at its box and the previous one comes back.
TEST_P(UrunBilgisi, ThePriceColumnIsTheChosenPriceTimesTheFactor) {
  TFormUrunBilgisi* w = open();
  ASSERT_NE(w, nullptr);
  w->ComboBox1->setCurrentText(L("Alış Fiyatı2"));
  {
    dialogs::Script script;
    retype(w->dxCalcEdit1, L("1,5"));
    press(Qt::Key_Return);
    EXPECT_TRUE(script.shown().isEmpty());
  }
  filter(w);
  EXPECT_EQ(listedColumn(w->TableCinsAra, L("Fiyati")), L("15,30,45"));
  EXPECT_EQ(listedColumn(w->TableCinsAra, L("Fiyati_Kur")), L("USD,TL,TL"));
  {
    dialogs::Script script;
    retype(w->dxCalcEdit1, L("iki"));
    press(Qt::Key_Return);
    ASSERT_EQ(script.shown().size(), 1);
    EXPECT_EQ(script.shown()[0].text, L("Çarpan Olarak Bir Sayı Giriniz...!"));
    EXPECT_EQ(w->dxCalcEdit1->text(), L("1,5"));
    EXPECT_EQ(focused(), w->dxCalcEdit1);
  }
  w->ComboBox1->setCurrentIndex(-1);
  filter(w);
  EXPECT_EQ(listedColumn(w->TableCinsAra, L("Fiyati")), L(",,"));
}

// Checked, the barcode panel grows and lists the extra barcodes of the
// current product, following every move; unchecked it shrinks. While it is
// off the serial query is open on the current product's serials in stock.
TEST_P(UrunBilgisi, TheBarcodePanelAndSerialsFollowTheCurrentProduct) {
  TFormUrunBilgisi* w = open();
  ASSERT_NE(w, nullptr);
  w->EditMal_Kodu->setText(L("A"));
  filter(w);
  ASSERT_EQ(codes(w), L("A1,A2,AB3"));
  ASSERT_TRUE(w->ADOQueryStokSeri.active());
  EXPECT_EQ(listedColumn(w->ADOQueryStokSeri, L("Barkod")), L("1111111111111"));
  w->TableCinsAra.last();
  EXPECT_EQ(listedColumn(w->ADOQueryStokSeri, L("Barkod")), L("2222222222222"));
  w->TableCinsAra.first();

  w->CheckBox1->click();
  EXPECT_EQ(w->Panel1->height(), 161);
  EXPECT_TRUE(w->DBGrid2->isVisible());
  const auto barcodes = [w] {
    QStringList out = listedColumn(w->QueryBarkod, L("Barkod")).split(L(","));
    out.sort();
    return out.join(L(","));
  };
  EXPECT_EQ(barcodes(), L("8690000000028,8690000000042"));
  EXPECT_EQ(listedColumn(w->QueryBarkod, L("Mal_Adi")), L("ALTIN KALEM,ALTIN KALEM"));
  w->TableCinsAra.next();
  EXPECT_EQ(barcodes(), L("12345"));
  w->TableCinsAra.next();
  EXPECT_EQ(barcodes(), L("8690000000035"));
  // Filtering with the panel on leaves the serial query closed.
  filter(w);
  EXPECT_FALSE(w->ADOQueryStokSeri.active());
  w->CheckBox1->click();
  EXPECT_EQ(w->Panel1->height(), 25);
  EXPECT_FALSE(w->DBGrid2->isVisible());
}

// Labels: the units priced above 0 and marked "Evet" of the used cards the
// filter names, with the name, group and VAT of the listed product.
TEST_P(UrunBilgisi, TheLabelsTakeTheMarkedPricedUnits) {
  TFormUrunBilgisi* w = open();
  ASSERT_NE(w, nullptr);
  const struct {
    const char* kod;
    const char* units;
  } cases[] = {{"", "A1:Adet,AB3:Paket"}, {"AB", "AB3:Paket"}};
  for (const auto& c : cases) {
    w->EditMal_Kodu->setText(L(c.kod));
    filter(w);
    EXPECT_EQ(previewOf(w->EtiketCikart), L("Fiyat Etiketi"));
    Dataset& q = w->QueryStok_Birim_Fiyat;
    QStringList units;
    for (q.first(); !q.eof(); q.next()) units << textOf(q, L("Mal_Kodu")) + L(":") + textOf(q, L("Birim"));
    units.sort();
    EXPECT_EQ(units.join(L(",")), L(c.units));
  }
  Dataset& q = w->QueryStok_Birim_Fiyat;
  ASSERT_TRUE(q.locate(L("Mal_Kodu"), L("AB3")));
  EXPECT_EQ(textOf(q, L("Urun_Adi")), L("BARDAK"));
  EXPECT_EQ(textOf(q, L("Urun_grubu")), L("MUTFAK"));
  EXPECT_DOUBLE_EQ(q.field(L("Kdv")).asFloat(), 18);
}

// The barcode print's query names every listed product, but once open its
// code follows the current product: with the filter "A" it covers only the
// current card, and the next card when the list moves.
TEST_P(UrunBilgisi, TheBarcodeQueryCoversTheCurrentProductOnly) {
  TFormUrunBilgisi* w = open();
  ASSERT_NE(w, nullptr);
  w->EditMal_Kodu->setText(L("A"));
  filter(w);
  ASSERT_EQ(codes(w), L("A1,A2,AB3"));
  EXPECT_EQ(previewOf(w->BarkodCikart), L("Ürün Barkodu"));
  EXPECT_EQ(w->QueryBarkod.param(L("Mal_Kodu")).toString(), L("A1"));
  EXPECT_EQ(listedColumn(w->QueryBarkod, L("Mal_Kodu")), L("A1,A1"));
  w->TableCinsAra.last();
  EXPECT_EQ(listedColumn(w->QueryBarkod, L("Mal_Kodu")), L("AB3"));
  EXPECT_EQ(listedColumn(w->QueryBarkod, L("Barkod")), L("8690000000035"));
  // A2's barcodes are neither 13 characters long: nothing.
  w->TableCinsAra.prior();
  EXPECT_EQ(listedColumn(w->QueryBarkod, L("Mal_Kodu")), L(""));
}

// The prints show the shipped templates on the list; the company's own
// template wins over the shipped one.
TEST_P(UrunBilgisi, ThePrintsShowTheirTemplates) {
  TFormUrunBilgisi* w = open();
  ASSERT_NE(w, nullptr);
  w->ComboBox1->setCurrentText(L("Alış Fiyatı2"));
  QString text;
  // "Kalan Stokları Yazdır" filters first.
  EXPECT_EQ(previewOf(w->KalanStokYazdir, &text), L("Kalan Mal Listesi"));
  EXPECT_EQ(codes(w), L("A1,A2,AB3"));
  EXPECT_TRUE(text.contains(L("ALTIN KALEM"))) << text.toStdString();
  EXPECT_TRUE(text.contains(L("BARDAK")));
  EXPECT_EQ(previewOf(w->FiyatListesi, &text), L("Fiyat Listesi"));
  EXPECT_TRUE(text.contains(L("30,00"))) << text.toStdString();
  EXPECT_TRUE(text.contains(L("USD")));
  EXPECT_EQ(previewOf(w->SeriNoBarkod, &text), L("Seri Numarası Barkodu"));
  EXPECT_TRUE(text.contains(L("1111111111111"))) << text.toStdString();

  QFile own(folder + L("/Kalan_Mal_Listesi.kreport"));
  QFile shipped(schema::shippedTemplate(L("Kalan_Mal_Listesi.kreport")));
  ASSERT_TRUE(shipped.open(QIODevice::ReadOnly));
  ASSERT_TRUE(own.open(QIODevice::WriteOnly));
  own.write(
      QString::fromUtf8(shipped.readAll())
          .replace(L("<report:title>Kalan Mal Listesi</report:title>"), L("<report:title>Depo Sayımı</report:title>"))
          .toUtf8());
  own.close();
  EXPECT_EQ(previewOf(w->KalanStokYazdir), L("Depo Sayımı"));
}

// "Barkod Çıkart" of the panel prints the current barcode at once, without a
// preview.
TEST_P(UrunBilgisi, BarkodCikartPrintsTheCurrentBarcodeWithoutPreview) {
  TFormUrunBilgisi* w = open();
  ASSERT_NE(w, nullptr);
  filter(w);
  w->CheckBox1->click();
  w->QueryBarkod.locate(L("Barkod"), L("8690000000042"));
  const QString pdf = home.path() + L("/barkod.pdf");
  TFormUrunBilgisi::setPrintPdfFile(pdf);
  dialogs::Script script;
  w->BarkodMCikart->trigger();
  EXPECT_TRUE(script.shown().isEmpty());
  ASSERT_TRUE(QFile::exists(pdf));
  const QString text = pdfText(pdf);
  EXPECT_TRUE(text.contains(L("8690000000042"))) << text.toStdString();
  EXPECT_FALSE(text.contains(L("8690000000028")));
  EXPECT_TRUE(text.contains(L("ALTIN KALEM")));
}

// Both exports write every listed row under the grid's captions.
TEST_P(UrunBilgisi, TheExportsWriteTheList) {
  TFormUrunBilgisi* w = open();
  ASSERT_NE(w, nullptr);
  filter(w);
  QTemporaryDir dir;
  dialogs::Script script;
  script.fileName(dir.filePath(L("urunler"))).fileName(dir.filePath(L("urunler")));
  w->ExcelKaydet->trigger();
  w->HtmlKaydet->trigger();
  ASSERT_EQ(script.shown().size(), 2);
  EXPECT_EQ(script.shown()[0].caption, L("Lütfen Bir Dosya İsmi Yazınız"));
  const QString workbook = unzip(dir.filePath(L("urunler.XLSX")), "xl/sharedStrings.xml") +
                           unzip(dir.filePath(L("urunler.XLSX")), "xl/worksheets/sheet1.xml");
  QFile page(dir.filePath(L("urunler.HTM")));
  ASSERT_TRUE(page.open(QIODevice::ReadOnly));
  const QString html = QString::fromUtf8(page.readAll());
  for (const QString& text : {workbook, html}) {
    EXPECT_TRUE(text.contains(L("Mal Kodu")));
    EXPECT_TRUE(text.contains(L("Depo Kalan")));
    for (const char* name : {"ALTIN KALEM", "ALTIN DEFTER", "BARDAK"}) EXPECT_TRUE(text.contains(L(name))) << name;
    EXPECT_FALSE(text.contains(L("ESKİ KART")));
  }
}

// F11 filters from any control, Enter and Down move to the next control,
// Up to the previous one, and F5 opens the current product's features.
TEST_P(UrunBilgisi, TheWindowsKeys) {
  TFormUrunBilgisi* w = open();
  ASSERT_NE(w, nullptr);
  w->EditMal_Kodu->setFocus();
  typeIntoFocus(L("ab"));
  EXPECT_EQ(w->EditMal_Kodu->text(), L("AB"));  // upper case
  press(Qt::Key_F11);
  EXPECT_EQ(codes(w), L("AB3"));
  press(Qt::Key_Return);
  EXPECT_EQ(focused(), w->EditMal_Adi);
  press(Qt::Key_Up);
  EXPECT_EQ(focused(), w->EditMal_Kodu);
  press(Qt::Key_Down);
  EXPECT_EQ(focused(), w->EditMal_Adi);
  QString opened;
  dialogs::Script script;
  script.onDialog([&](QDialog& d) {
    opened = d.objectName();
    return int(QDialog::Rejected);
  });
  press(Qt::Key_F5);
  EXPECT_EQ(opened, L("FormUrunOzellikleri"));
}
