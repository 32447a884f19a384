// The colour and size rows of a document line: the rules a document window
// puts on its dataset of the line's rows, the entry "Renk Beden" opened by
// name on that dataset over the main window, and the remaining variants
// "Renk Beden Kalan" from the main menu and as the entry's picker. Item K1
// is kept by the unit "Adet" and sold in boxes ("Koli") of 12; K2 is another item.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <functional>

#include "LinePickFixture.h"
#include "data/Balmo_Language.h"
#include "data/DataModule1.h"
#include "data/DataModule2.h"
#include "data/Renk_Beden.h"
#include "documents/Renk_Beden.h"
#include "documents/Renk_Beden_Kalan.h"
#include "platform/DataControls.h"
#include "platform/DataGrid.h"

namespace {

const QString kMiktarMesaj = L("Miktar Sıfır Değerinden Büyük Olmadan İşlemi Tamamlayamazsınız...!");
const QString kRenkMesaj = L("Renk Belirtmeden İşlemi Tamamlayamazsınız...!");
const QString kBedenMesaj = L("Beden Belirtmeden İşlemi Tamamlayamazsınız...!");
const QString kUzunlukMesaj = L("Barkod Uzunluğunun İlk 12 Hanesini Verme...!");

class ColourSize : public LinePickTest {
 protected:
  void SetUp() override {
    LinePickTest::SetUp();
    if (HasFatalFailure()) return;
    mainWindow();
    card(L("K1"));
    card(L("K2"));
    unit(L("K1"), L("Adet"), 1);
    unit(L("K1"), L("Koli"), 12);
    for (const char* renk : {"KIRMIZI", "MAVİ", "SİYAH"})
      db->exec(L("INSERT INTO Renk (Renk) VALUES (:r)"), {{L("r"), L(renk)}});
    DataModule2->TableRenk.close();
  }

  // A line of the kind written directly, and the window's datasets over
  // it: the line and its colour and size rows with the rules on them.
  void documentLine(const QString& kind, const char* genel, const char* birim,
                    ColourSizeQuantity quantity = ColourSizeQuantity::BaseUnit) {
    db->exec(L("INSERT INTO Satis_Alt (Mal_Kodu, Mal_Adi, Islem_Turu, Genel_Islem, Miktar, Miktar_Birim) "
               "VALUES ('K1', 'K1 adı', :k, :g, 2, :b)"),
             {{L("k"), kind}, {L("g"), L(genel)}, {L("b"), L(birim)}});
    lineNo = db->scalar(L("SELECT MAX(Kayit_No) FROM Satis_Alt")).toLongLong();
    line = std::make_unique<Dataset>(&DataModule1->ADOZNT, L("Select * From Satis_Alt Where Kayit_No=:n"));
    line->setParam(L("n"), lineNo);
    line->open();
    rows = std::make_unique<Dataset>(&DataModule1->ADOZNT, L("Select * From Renk_Beden Where Islem_no=:Kayit_No"));
    wireColourSizeRules(*rows, *line, quantity);
    rows->open();
  }

  // Opens the entry by name on the line's rows and runs body on it, shown.
  void withEntry(const std::function<void(TFormRenk_Beden&)>& body) {
    WindowRequest r{QStringLiteral("TFormRenk_Beden")};
    r.showing = Showing::Modal;
    r.owner = frame;
    r.dataSource = rows.get();
    r.extra[L("Mal_Kodu")] = L("K1");
    r.extra[L("Mal_Adi")] = L("K1 adı");
    bool ran = false;
    script.onDialog([&](QDialog& d) {
      auto* f = qobject_cast<TFormRenk_Beden*>(&d);
      EXPECT_NE(f, nullptr);
      if (!f) return int(QDialog::Rejected);
      ran = true;
      showActive(f);
      body(*f);
      return int(QDialog::Rejected);
    });
    windows::exec(r);
    EXPECT_TRUE(ran);
  }

  // A saved row of K1 on the line.
  void savedRow(const char* renk, const char* beden, int miktar, const char* barkod = "") {
    rows->append();
    rows->field(L("Renk")).setValue(L(renk));
    rows->field(L("Beden")).setValue(L(beden));
    rows->field(L("Miktar")).setValue(miktar);
    rows->field(L("Barkod")).setValue(L(barkod));
    rows->post();
  }

  QStringList messages() const {
    QStringList out;
    for (const dialogs::Shown& s : script.shown())
      if (s.kind != dialogs::Kind::Dialog && s.kind != dialogs::Kind::SaveFile) out << s.caption + L(": ") + s.text;
    return out;
  }
  QString lastMessage() const { return messages().isEmpty() ? QString() : messages().constLast(); }

  QString storedRows() const {
    QStringList out;
    QSqlQuery& q = db->run(L("SELECT Renk, Beden, Miktar, Y_Miktar, Barkod, Urun_Kodu FROM Renk_Beden "
                             "WHERE Islem_no = :n ORDER BY Kayit_no"),
                           {{L("n"), lineNo}});
    while (q.next())
      out << QStringList{q.value(0).toString(), q.value(1).toString(), q.value(2).toString(),
                         q.value(3).toString(), q.value(4).toString(), q.value(5).toString()}
                 .join(L("/"));
    db->release(q);
    return out.join(L(";"));
  }
  QString registeredBarcodes() const {
    QStringList out;
    QSqlQuery& q = db->run(L("SELECT Stok_Kodu, Barkod, Durum FROM Barkod_Stok ORDER BY Stok_Kodu, Barkod"), {});
    while (q.next()) out << q.value(0).toString() + L(":") + q.value(1).toString() + L(":") + q.value(2).toString();
    db->release(q);
    return out.join(L(","));
  }

  dialogs::Script script;
  qint64 lineNo = 0;
  std::unique_ptr<Dataset> line, rows;
};
BALMO_ON_BOTH_ENGINES(ColourSize);

// The entry: a new row starts at 1 with an empty barcode; Kaydet refuses
// a quantity below 1, then an empty colour, then an empty size, each with
// its box, the focus on its box and the row kept in editing. Two boxes of
// 12 on a sales invoice line are saved as 2 and -24, and the total shows.
TEST_P(ColourSize, EntryChecksTheRowInOrderAndSavesBaseUnits) {
  documentLine(Islem_Faturali_Toptan_Satis, "Çıkış", "Koli");
  withEntry([&](TFormRenk_Beden& f) {
    EXPECT_EQ(f.windowTitle(), L("Renk Beden"));
    EXPECT_EQ(f.Edit2->text(), L("K1"));
    EXPECT_EQ(f.Edit3->text(), L("K1 adı"));
    EXPECT_TRUE(f.BitBtn1->isEnabled());
    EXPECT_FALSE(f.BitBtn2->isEnabled());
    f.BitBtn1->click();
    EXPECT_EQ(rows->state(), DatasetState::Insert);
    EXPECT_EQ(focused(), f.DBLookupComboBox1);
    EXPECT_EQ(rows->field(L("Miktar")).asInteger(), 1);
    EXPECT_EQ(rows->value(L("Barkod")), QVariant(L("")));
    EXPECT_FALSE(f.BitBtn1->isEnabled());
    EXPECT_TRUE(f.BitBtn2->isEnabled());
    EXPECT_TRUE(f.BitBtn3->isEnabled());
    EXPECT_FALSE(f.BitBtn4->isEnabled());

    const struct {
      int miktar;
      const char* renk;
      const char* beden;
      QString message, caption;
      QWidget* focus;
    } cases[] = {
        {0, "", "", kMiktarMesaj, L("Miktar Belirtimi"), f.DBEdit2},
        {0, "KIRMIZI", "M", kMiktarMesaj, L("Miktar Belirtimi"), f.DBEdit2},
        {2, "", "", kRenkMesaj, L("Renk Seçimi"), f.DBLookupComboBox1},
        {2, "", "M", kRenkMesaj, L("Renk Seçimi"), f.DBLookupComboBox1},
        {2, "KIRMIZI", "", kBedenMesaj, L("Beden Seçimi"), f.DBEdit1},
    };
    for (const auto& c : cases) {
      SCOPED_TRACE(c.message.toStdString() + " " + c.renk + "/" + c.beden);
      rows->field(L("Miktar")).setValue(c.miktar);
      rows->field(L("Renk")).setValue(L(c.renk));
      rows->field(L("Beden")).setValue(L(c.beden));
      f.BitBtn2->click();
      EXPECT_EQ(lastMessage(), c.caption + L(": ") + c.message);
      EXPECT_EQ(focused(), c.focus);
      EXPECT_EQ(rows->state(), DatasetState::Insert);
    }
    EXPECT_EQ(storedRows(), QString());

    rows->field(L("Beden")).setValue(L("M"));
    f.BitBtn2->click();
    EXPECT_EQ(rows->state(), DatasetState::Browse);
    EXPECT_EQ(storedRows(), L("KIRMIZI/M/2/-24//K1"));
    EXPECT_EQ(f.DBText1->text(), L("2"));
    screenshot(&f, L("Renk_Beden"));
  });
  EXPECT_EQ(messages().size(), 5);
}

// The rule itself refuses a save by any window in the same order, and makes
// the signed quantity by the line's direction and the window's unit rule.
TEST_P(ColourSize, RulesRefuseAndSignTheQuantity) {
  documentLine(Islem_Faturali_Toptan_Satis, "Çıkış", "Koli");
  rows->append();
  rows->field(L("Miktar")).setValue(0);
  auto refused = refusal([&] { rows->post(); });
  ASSERT_TRUE(refused);
  EXPECT_EQ(refused->message(), kMiktarMesaj);
  rows->field(L("Miktar")).setValue(1);
  refused = refusal([&] { rows->post(); });
  ASSERT_TRUE(refused);
  EXPECT_EQ(refused->caption(), L("Renk Seçimi"));
  rows->cancel();

  const struct {
    const char* genel;
    const char* birim;
    ColourSizeQuantity quantity;
    int miktar, y;
  } cases[] = {
      {"Çıkış", "Koli", ColourSizeQuantity::BaseUnit, 2, -24},  // a sales invoice in boxes
      {"Giriş", "Koli", ColourSizeQuantity::BaseUnit, 2, 24},   // a purchase invoice in boxes
      {"Giriş", "Adet", ColourSizeQuantity::BaseUnit, 3, 3},
      {"Çıkış", "Koli", ColourSizeQuantity::AsTyped, 2, -2},  // a stock slip takes it as typed
      {"Giriş", "Koli", ColourSizeQuantity::AsTyped, 5, 5},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.genel) + " " + c.birim + " " + std::to_string(c.miktar));
    EXPECT_EQ(Renk_Beden_Y_Miktar(c.miktar, L("K1"), L(c.birim), L(c.genel), c.quantity), c.y);
  }
  // A unit the item does not know refuses the save.
  EXPECT_TRUE(refusal([] { Renk_Beden_Y_Miktar(1, L("K1"), L("Paket"), L("Çıkış"), ColourSizeQuantity::BaseUnit); }));
}

// A stock slip's rows follow the slip's own rule: the quantity as typed.
TEST_P(ColourSize, SlipRowsKeepTheTypedQuantity) {
  documentLine(Islem_Stok_Azalt, "Çıkış", "Koli", ColourSizeQuantity::AsTyped);
  savedRow("MAVİ", "L", 3);
  EXPECT_EQ(storedRows(), L("MAVİ/L/3/-3//K1"));
}

// A barcode from Edit1: eleven digits are refused and kept in the box;
// twelve become an EAN-13 barcode registered for the item and saved on the
// row, and the box is emptied.
TEST_P(ColourSize, BarcodeFromTwelveDigits) {
  documentLine(Islem_Faturali_Toptan_Satis, "Çıkış", "Koli");
  savedRow("KIRMIZI", "M", 1);
  withEntry([&](TFormRenk_Beden& f) {
    EXPECT_EQ(f.SpeedButton1->toolTip(), L("Aktif Ürüne Barkod Vermek İçin Tıklayınız"));
    f.Edit1->setText(L("86900000001"));
    f.SpeedButton1->click();
    EXPECT_EQ(lastMessage(), L("Barkod Uzunluğu: ") + kUzunlukMesaj);
    EXPECT_EQ(f.Edit1->text(), L("86900000001"));
    EXPECT_EQ(storedRows(), L("KIRMIZI/M/1/-12//K1"));

    f.Edit1->setText(L("869000000001"));
    f.SpeedButton1->click();
    EXPECT_EQ(f.Edit1->text(), QString());
    EXPECT_EQ(rows->state(), DatasetState::Browse);
  });
  EXPECT_EQ(storedRows(), L("KIRMIZI/M/1/-12/8690000000012/K1"));
  EXPECT_EQ(registeredBarcodes(), L("K1:8690000000012:RB"));
  EXPECT_EQ(messages().size(), 1);
}

// A row with a barcode saved three times (by the barcode button, then by
// Kaydet twice) leaves one registration of the barcode, under either
// setting of Barkod_Tek.
TEST_P(ColourSize, ARowSavedAgainRegistersItsBarcodeOnce) {
  for (const char* tek : {"True", "False"}) {
    SCOPED_TRACE(tek);
    db->exec(L("DELETE FROM Barkod_Stok"));
    db->exec(L("UPDATE Sistem SET Barkod_Tek=:t"), {{L("t"), L(tek)}});
    DataModule2->TableSistem.requery();
    documentLine(Islem_Faturali_Toptan_Satis, "Çıkış", "Adet");
    savedRow("KIRMIZI", "M", 1);
    withEntry([&](TFormRenk_Beden& f) {
      f.Edit1->setFocus();
      QTest::keyClicks(f.Edit1, L("869000000001"));
      f.SpeedButton1->click();
      for (int miktar : {2, 3}) {
        rows->edit();
        f.DBEdit2->setFocus();
        rows->field(L("Miktar")).setValue(miktar);
        f.BitBtn2->click();
        EXPECT_EQ(rows->state(), DatasetState::Browse);
      }
    });
    EXPECT_EQ(storedRows(), L("KIRMIZI/M/3/-3/8690000000012/K1"));
    EXPECT_EQ(registeredBarcodes(), L("K1:8690000000012:RB"));
    EXPECT_TRUE(messages().isEmpty()) << messages().join(L("; ")).toStdString();
  }
}

// The total under the grid follows a row the barcode button saves: a new
// row typed and given its barcode counts at once, and so does a changed
// quantity saved by the button.
TEST_P(ColourSize, TheTotalFollowsTheBarcodeButton) {
  documentLine(Islem_Faturali_Toptan_Satis, "Çıkış", "Adet");
  savedRow("KIRMIZI", "M", 2);
  withEntry([&](TFormRenk_Beden& f) {
    EXPECT_EQ(f.DBText1->text(), L("2"));
    f.BitBtn1->click();
    ASSERT_EQ(rows->state(), DatasetState::Insert);
    rows->field(L("Renk")).setValue(L("MAVİ"));
    f.DBEdit1->setFocus();
    QTest::keyClicks(f.DBEdit1, L("S"));
    f.DBEdit2->setFocus();
    f.DBEdit2->selectAll();
    QTest::keyClicks(f.DBEdit2, L("3"));
    f.Edit1->setFocus();
    QTest::keyClicks(f.Edit1, L("869000000001"));
    f.SpeedButton1->click();
    EXPECT_EQ(rows->state(), DatasetState::Browse);
    EXPECT_EQ(f.DBText1->text(), L("5"));

    rows->edit();
    f.DBEdit2->setFocus();
    f.DBEdit2->selectAll();
    QTest::keyClicks(f.DBEdit2, L("4"));
    f.Edit1->setFocus();
    QTest::keyClicks(f.Edit1, L("869000000002"));
    f.SpeedButton1->click();
    EXPECT_EQ(rows->state(), DatasetState::Browse);
    EXPECT_EQ(f.DBText1->text(), L("6"));
  });
  EXPECT_EQ(storedRows(), L("KIRMIZI/M/2/-2//K1;MAVİ/S/4/-4/8690000000029/K1"));
  EXPECT_TRUE(messages().isEmpty()) << messages().join(L("; ")).toStdString();
}

// Under Barkod_Tek a barcode of another item is refused with its box: the
// row keeps the barcode it had and nothing is registered.
TEST_P(ColourSize, AnotherItemsBarcodeLeavesTheRowAlone) {
  db->exec(L("INSERT INTO Barkod_Stok (Stok_Kodu, Barkod) VALUES ('K2', '8690000000012')"));
  documentLine(Islem_Faturali_Toptan_Satis, "Çıkış", "Koli");
  savedRow("KIRMIZI", "M", 1, "1111");
  withEntry([&](TFormRenk_Beden& f) {
    f.Edit1->setText(L("869000000001"));
    f.SpeedButton1->click();
    EXPECT_EQ(f.Edit1->text(), QString());
  });
  EXPECT_EQ(storedRows(), L("KIRMIZI/M/1/-12/1111/K1"));
  EXPECT_EQ(lastMessage(), L("Barkod Bilgisi: Belirtilen Barkod K2 Ürünü İçin Kullanılmıştır...!"));
  EXPECT_EQ(registeredBarcodes(), L("K1:1111:RB,K2:8690000000012:"));
}

// Sil asks first; Yes deletes the row and the total follows.
TEST_P(ColourSize, DeleteAsksAndUpdatesTheTotal) {
  documentLine(Islem_Faturali_Toptan_Satis, "Çıkış", "Adet");
  savedRow("KIRMIZI", "M", 2);
  savedRow("MAVİ", "S", 3);
  withEntry([&](TFormRenk_Beden& f) {
    EXPECT_EQ(f.DBText1->text(), L("5"));
    script.answer(dialogs::Answer::No);
    f.BitBtn4->click();
    EXPECT_EQ(rows->recordCount(), 2);
    script.answer(dialogs::Answer::Yes);
    f.BitBtn4->click();
    EXPECT_EQ(rows->recordCount(), 1);
    EXPECT_EQ(f.DBText1->text(), L("2"));
  });
  EXPECT_EQ(script.shown().at(1).text, L("Aktif Kaydı Silmek İstediğinize Eminmisiniz...?"));
  EXPECT_EQ(script.shown().at(1).caption, L("Kayıt Silme"));
  EXPECT_EQ(storedRows(), L("KIRMIZI/M/2/-2//K1"));
}

// The remaining variants, over rows of two lines: K1 red M bought 5 and
// sold 5 (none left), K1 blue S bought 4 sold 1, K2 black L bought 2; each
// variant but the last sold one has a barcode.
class ColourSizeRemaining : public ColourSize {
 protected:
  void SetUp() override {
    ColourSize::SetUp();
    if (HasFatalFailure()) return;
    for (const auto& [kod, renk, beden, y, barkod] : {std::tuple{"K1", "KIRMIZI", "M", 5, "8690000000012"},
                                                      {"K1", "KIRMIZI", "M", -5, "8690000000012"},
                                                      {"K1", "MAVİ", "S", 4, "8690000000029"},
                                                      {"K1", "MAVİ", "S", -1, ""},
                                                      {"K2", "SİYAH", "L", 2, "8690000000036"}})
      db->exec(L("INSERT INTO Renk_Beden (Islem_no, Miktar, Y_Miktar, Urun_Kodu, Barkod, Renk, Beden) "
                 "VALUES (900, 1, :y, :k, :b, :r, :s)"),
               {{L("y"), y}, {L("k"), L(kod)}, {L("b"), L(barkod)}, {L("r"), L(renk)}, {L("s"), L(beden)}});
  }
  static QString listed(TFormRenk_Beden_Kalan& f) {
    QStringList out;
    Dataset& q = f.remaining();
    const int at = q.recNo();
    for (int r = 0; r < q.recordCount(); ++r) {
      q.setRecNo(r + 1);
      out << QStringList{textOf(q, L("Mal_Kodu")), textOf(q, L("Renk")), textOf(q, L("Beden")),
                         QString::number(q.field(L("Kalan")).asInteger())}
                 .join(L("/"));
    }
    if (at > 0) q.setRecNo(at);
    return out.join(L(";"));
  }
};
BALMO_ON_BOTH_ENGINES(ColourSizeRemaining);

// The main menu's "Beden Renk Listesi" opens the list modally; "Filitre Et"
// with "Elimizde Olanlar" hides variants that sum to 0 or less, and the
// filters narrow it; the barcodes follow the current item. Excel writes the
// list, "Barkod Çıkart" prints the current barcode's label.
TEST_P(ColourSizeRemaining, TheMenuCommandListsWhatIsLeft) {
  QTemporaryDir dir;
  bool ran = false;
  script.onDialog([&](QDialog& d) {
    auto* f = qobject_cast<TFormRenk_Beden_Kalan*>(&d);
    EXPECT_NE(f, nullptr);
    if (!f) return int(QDialog::Rejected);
    ran = true;
    showActive(f);
    EXPECT_EQ(f->windowTitle(), L("Renk Beden Kalan"));
    EXPECT_EQ(focused(), f->Edit3);
    EXPECT_FALSE(f->Edit1->isReadOnly());
    EXPECT_EQ(f->ComboBox1->currentText(), L("Hepsi"));
    EXPECT_EQ(f->ComboBox1->count(), 4);
    EXPECT_TRUE(f->CheckBox1->isChecked());
    f->BitBtn1->click();
    EXPECT_EQ(listed(*f), L("K1/MAVİ/S/3;K2/SİYAH/L/2"));
    // Every barcode of the current row's item, whatever is left of it.
    EXPECT_EQ(listedColumn(f->barcodes(), L("Barkod")), L("8690000000012,8690000000029"));

    const struct {
      const char* kod;
      int renk;
      const char* beden;
      bool elde;
      const char* expected;
    } cases[] = {
        {"", 0, "", false, "K1/KIRMIZI/M/0;K1/MAVİ/S/3;K2/SİYAH/L/2"},
        {"K1", 0, "", false, "K1/KIRMIZI/M/0;K1/MAVİ/S/3"},
        {"", 1, "", false, "K1/KIRMIZI/M/0"},
        {"", 0, "L", true, "K2/SİYAH/L/2"},
        {"K2", 2, "", true, ""},
    };
    for (const auto& c : cases) {
      SCOPED_TRACE(c.expected);
      f->Edit1->setText(L(c.kod));
      f->ComboBox1->setCurrentIndex(c.renk);
      f->Edit2->setText(L(c.beden));
      f->CheckBox1->setChecked(c.elde);
      f->BitBtn1->click();
      EXPECT_EQ(listed(*f), L(c.expected));
    }
    f->Edit1->clear();
    f->Edit2->clear();
    f->ComboBox1->setCurrentIndex(0);
    f->CheckBox1->setChecked(false);
    f->BitBtn1->click();
    f->remaining().last();
    EXPECT_EQ(listedColumn(f->barcodes(), L("Barkod")), L("8690000000036"));
    f->remaining().first();
    screenshot(f, L("Renk_Beden_Kalan"));

    script.fileName(dir.filePath(L("kalan")));
    f->BitBtn3->click();
    EXPECT_TRUE(QFileInfo(dir.filePath(L("kalan.XLS"))).size() > 0);

    TFormRenk_Beden_Kalan::setLabelPdfFile(dir.filePath(L("etiket.pdf")));
    f->BitBtn2->click();
    TFormRenk_Beden_Kalan::setLabelPdfFile(QString());
    EXPECT_TRUE(QFileInfo(dir.filePath(L("etiket.pdf"))).size() > 0);
    return int(QDialog::Rejected);
  });
  ASSERT_TRUE(frame->runCommand(L("dxBarButton59Click")));
  EXPECT_TRUE(ran);
  EXPECT_EQ(script.shown().at(0).text, L("FormRenk_Beden_Kalan"));
  EXPECT_EQ(script.shown().at(1).caption, L("Lütfen Bir Dosya İsmi Yazınız"));
  EXPECT_EQ(messages(), QStringList{});
}

// As the entry's picker: the item is fixed and listed at once; typing a
// variant's barcode and leaving the box closes the picker with it, and the
// entry takes its colour and size into a new row, the focus on the
// quantity.
TEST_P(ColourSizeRemaining, TheBarcodeChoosesTheVariantForTheEntry) {
  documentLine(Islem_Faturali_Toptan_Satis, "Çıkış", "Adet");
  withEntry([&](TFormRenk_Beden& f) {
    script.onDialog([&](QDialog& d) {
      auto* p = qobject_cast<TFormRenk_Beden_Kalan*>(&d);
      EXPECT_NE(p, nullptr);
      if (!p) return int(QDialog::Rejected);
      showActive(p);
      EXPECT_TRUE(p->Edit1->isReadOnly());
      EXPECT_EQ(p->Edit1->text(), L("K1"));
      EXPECT_TRUE(p->SpeedButton1->isEnabled());
      EXPECT_EQ(listed(*p), L("K1/MAVİ/S/3"));
      // Another item's barcode chooses nothing.
      retype(p->Edit3, L("8690000000036"));
      p->BitBtn1->setFocus();
      EXPECT_FALSE(p->isHidden() || p->result() == QDialog::Accepted);
      retype(p->Edit3, L("8690000000029"));
      p->BitBtn1->setFocus();
      EXPECT_EQ(p->result(), int(QDialog::Accepted));
      return p->result();
    });
    f.SpeedButton2->click();
    EXPECT_EQ(rows->state(), DatasetState::Insert);
    EXPECT_EQ(textOf(*rows, L("Renk")), L("MAVİ"));
    EXPECT_EQ(textOf(*rows, L("Beden")), L("S"));
    EXPECT_EQ(f.focusWidget(), f.DBEdit2);
    f.BitBtn2->click();
  });
  EXPECT_EQ(storedRows(), L("MAVİ/S/1/-1//K1"));
}

}  // namespace
