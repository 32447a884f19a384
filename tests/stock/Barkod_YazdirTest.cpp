// Barcode labels of a stock card on a company of each engine: the dialog
// that gives a card a new EAN-13 barcode and prints its labels, a barcode
// the card's rules refuse, and the label PDF with its bars.
#include <gtest/gtest.h>

#include <QAction>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QPrinterInfo>
#include <QPushButton>
#include <QSpinBox>
#include <QStyle>
#include <QTableView>
#include <QTemporaryDir>

#include "data/CinsAraDizayn.h"
#include "data/Ean13.h"
#include "data/Fields.h"
#include "fixtures/StokFixture.h"
#include "fixtures/WindowKeys.h"
#include "platform/WindowRegistry.h"
#include "stock/Barkod_Yazdir.h"
#include "stock/CinsAra.h"
#include "stock/StockWindows.h"

namespace {

int pdfPages(const QString& pdf) {
  for (const QString& line : programOutput(L("pdfinfo"), {pdf}).split(QLatin1Char('\n')))
    if (line.startsWith(QLatin1String("Pages:"))) return line.mid(6).trimmed().toInt();
  return -1;
}

// The bars drawn on the first page: runs of neighbouring pixel columns
// that are dark along a centimetre or more (text is never that tall).
int barsOn(const QString& pdf) {
  QTemporaryDir dir;
  const QString prefix = dir.filePath(L("sayfa"));
  programOutput(L("pdftoppm"), {L("-r"), L("150"), L("-gray"), L("-singlefile"), L("-f"), L("1"), L("-l"), L("1"),
                                pdf, prefix});
  const QImage page(prefix + L(".pgm"));
  if (page.isNull()) return -1;
  const int tall = 150 * 10 / 25;  // 1 cm at 150 dpi
  int bars = 0;
  bool inBar = false;
  for (int x = 0; x < page.width(); ++x) {
    int run = 0, longest = 0;
    for (int y = 0; y < page.height(); ++y) {
      run = qGray(page.pixel(x, y)) < 128 ? run + 1 : 0;
      longest = qMax(longest, run);
    }
    const bool bar = longest >= tall;
    if (bar && !inBar) ++bars;
    inBar = bar;
  }
  return bars;
}

class Etiket : public StockTest {
 protected:
  Etiket() { wholeCompany = true; }

  void SetUp() override {
    StockTest::SetUp();
    if (HasFatalFailure()) return;
    card(L("E1"));
    card(L("E2"));
    pdf = out.filePath(L("etiket.pdf"));
    setLabelPdfFile(pdf);
  }
  void TearDown() override {
    setLabelPdfFile({});
    StockTest::TearDown();
  }
  QString barcodeOf(const QString& kod) {
    return db->scalar(L("SELECT Barkod FROM Stok WHERE Mal_Kodu = :k"), {{L("k"), kod}}).toString();
  }

  QTemporaryDir out;
  QString pdf;
};
BALMO_ON_BOTH_ENGINES(Etiket);

}  // namespace

// Twelve digits make the card's EAN-13 barcode and the labels are printed,
// one page a copy, with the bars and the digits; fewer digits leave the
// dialog as it was, twelve that are not all digits are told.
TEST_P(Etiket, TwelveDigitsGiveTheCardAnEan13AndItsLabels) {
  dialogs::Script script;
  TFormBarkod_Yazdir form(L("E1"));
  showActive(&form);
  if (const QByteArray dir = qgetenv("BALMO_SCREENSHOTS"); !dir.isEmpty() && GetParam() == Engine::SQLite)
    form.grab().save(QString::fromLocal8Bit(dir) + L("/etiket.png"));
  EXPECT_EQ(form.windowTitle(), L("Barkod Yazdır"));
  EXPECT_EQ(form.SpinEdit1->value(), 1);

  form.Edit1->setText(L("86900000000"));  // eleven
  form.BitBtn1->click();
  EXPECT_TRUE(form.isVisible());
  form.Edit1->setText(L("86900000000X"));
  form.BitBtn1->click();
  EXPECT_TRUE(form.isVisible());
  ASSERT_EQ(script.shown().size(), 1);
  EXPECT_EQ(script.shown()[0].text, L("Barkod 12 Rakamdan Oluşmalıdır...!"));
  EXPECT_TRUE(barcodeOf(L("E1")).isEmpty());
  EXPECT_FALSE(QFile::exists(pdf));

  form.Edit1->setText(L("869000000001"));
  form.SpinEdit1->setValue(3);
  form.BitBtn1->click();
  EXPECT_EQ(form.result(), QDialog::Accepted);
  EXPECT_EQ(barcodeOf(L("E1")), L("8690000000012"));
  EXPECT_TRUE(isValidEan13(barcodeOf(L("E1"))));
  EXPECT_EQ(form.property("choice").toString(), L("8690000000012"));
  ASSERT_TRUE(QFile::exists(pdf));
  EXPECT_EQ(pdfPages(pdf), 3);
  const QString text = pdfText(pdf);
  EXPECT_TRUE(text.contains(L("8690000000012"))) << text.toStdString();
  EXPECT_TRUE(text.contains(L("E1 adı"))) << text.toStdString();
  EXPECT_GE(barsOn(pdf), 15);
  EXPECT_EQ(script.shown().size(), 1);
}

// A barcode another card holds is refused by the card's rules: the card
// keeps its barcode, nothing is printed and the dialog closes rejected. An
// empty box prints the barcode the card has.
TEST_P(Etiket, ARefusedBarcodePrintsNothing) {
  db->exec(L("UPDATE Stok SET Barkod = '8690000000012' WHERE Mal_Kodu = 'E1'"));
  db->exec(L("INSERT INTO Barkod_Stok (Stok_Kodu, Barkod) VALUES ('E1', '8690000000012')"));
  db->exec(L("UPDATE Stok SET Barkod = '1111' WHERE Mal_Kodu = 'E2'"));
  dialogs::Script script;
  {
    TFormBarkod_Yazdir form(L("E2"));
    showActive(&form);
    form.Edit1->setText(L("869000000001"));
    form.BitBtn1->click();
    EXPECT_EQ(form.result(), QDialog::Rejected);
  }
  EXPECT_EQ(barcodeOf(L("E2")), L("1111"));
  EXPECT_FALSE(QFile::exists(pdf));
  ASSERT_FALSE(script.shown().isEmpty());
  EXPECT_EQ(script.shown().last().caption, L("Barkod Bilgisi"));

  TFormBarkod_Yazdir form(L("E2"));
  showActive(&form);
  form.BitBtn1->click();
  EXPECT_EQ(form.result(), QDialog::Accepted);
  EXPECT_EQ(barcodeOf(L("E2")), L("1111"));
  ASSERT_TRUE(QFile::exists(pdf));
  EXPECT_TRUE(pdfText(pdf).contains(L("1111")));
  EXPECT_GE(barsOn(pdf), 10);
}

// "Barkod Çıkart" prints one label of a card with a barcode and asks for
// one when the card has none; the registry opens the dialog on the key.
TEST_P(Etiket, PrintCommandsAndTheRegistry) {
  db->exec(L("UPDATE Stok SET Barkod = '8690000000012' WHERE Mal_Kodu = 'E1'"));
  dialogs::Script script;
  Barkod_Cikart(L("E1"));
  ASSERT_TRUE(QFile::exists(pdf));
  EXPECT_EQ(pdfPages(pdf), 1);
  QFile::remove(pdf);

  QString asked;
  script.onDialog([&](QDialog& d) {
    asked = d.objectName();
    return int(QDialog::Rejected);
  });
  Barkod_Cikart(L("E2"));
  EXPECT_EQ(asked, L("FormBarkod_Yazdir"));
  EXPECT_FALSE(QFile::exists(pdf));

  windows::clearRegistry();
  registerStockWindows();
  script.onDialog([&](QDialog& d) {
    asked = d.objectName() + L(":") + static_cast<TFormBarkod_Yazdir&>(d).malKodu();
    return int(QDialog::Rejected);
  });
  WindowRequest r{L("TFormBarkod_Yazdir")};
  r.showing = Showing::Modal;
  r.key = L("E1");
  windows::exec(r);
  EXPECT_EQ(asked, L("FormBarkod_Yazdir:E1"));
  windows::clearRegistry();
}

// The label commands of the search's pop-up, on the row the cursor was
// moved to by keys: on a card with a barcode "Barkodu Görüntüle" shows its
// label in the preview and "Barkod Çıkart" prints one copy at once; on one
// without, both open the dialog, as "Adetli/Yeni Barkod Yaz" always does.
// The dialog takes Enter as OK: twelve digits give the card its barcode,
// print the copies and narrow the search to the card.
TEST_P(Etiket, TheSearchsLabelCommandsDoWhatTheySay) {
  db->exec(L("UPDATE Stok SET Barkod = '8690000000012' WHERE Mal_Kodu = 'E1'"));
  windows::clearRegistry();
  registerStockWindows();
  const struct {
    const char* command;
    int down;  // 0: E1, 1: E2
    const char* shown;
    bool enterInDialog;
    int pages;
    const char* listed;
  } cases[] = {
      {"BarkoduGoruntule1", 0, "RaporOnizleme", false, 0, "E1,E2"},
      {"BarkodCikart1", 0, "", false, 1, "E1,E2"},
      {"AdetliYeniBarkodYaz1", 0, "FormBarkod_Yazdir", false, 0, "E1,E2"},
      {"BarkoduGoruntule1", 1, "FormBarkod_Yazdir", false, 0, "E1,E2"},
      {"BarkodCikart1", 1, "FormBarkod_Yazdir", false, 0, "E1,E2"},
      {"BarkodCikart1", 1, "FormBarkod_Yazdir", true, 2, "E2"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.command) + (c.down ? " E2" : " E1") + (c.enterInDialog ? " Enter" : ""));
    QFile::remove(pdf);
    dialogs::Script script;
    QStringList shown;
    QString listed;
    const auto answer = [&](QDialog& d) {
      if (auto* search = dynamic_cast<TFormCinsAra*>(&d)) {
        showActive(search);
        search->DBGrid1->view()->setFocus();
        press(Qt::Key_F11);
        // Down to the card's row, whatever order the engine lists in.
        const QString kod = c.down ? L("E2") : L("E1");
        for (int i = 0; i < 3 && search->TableCinsAra.value(L("Mal_Kodu")).toString() != kod; ++i) press(Qt::Key_Down);
        EXPECT_EQ(search->TableCinsAra.value(L("Mal_Kodu")).toString(), kod);
        // The layout's "Barkod" column holds a whole EAN-13, once shown.
        QTableView* view = search->DBGrid1->view();
        for (const CinsAraKolon& k : cinsAraDizayn())
          if (k.field == L("Barkod"))
            EXPECT_GE(k.width, view->fontMetrics().horizontalAdvance(L("8690000000012")) +
                                   2 * (view->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view) + 1));
        auto* command = search->DBGrid1->view()->findChild<QAction*>(L(c.command));
        EXPECT_NE(command, nullptr);
        if (command) command->trigger();
        QStringList codes;
        for (int r = 0; r < search->TableCinsAra.recordCount(); ++r)
          codes << search->TableCinsAra.valueAt(r, search->TableCinsAra.field(L("Mal_Kodu")).index()).toString();
        codes.sort();
        listed = codes.join(L(","));
        return int(QDialog::Rejected);
      }
      shown << d.objectName();
      if (auto* dialog = dynamic_cast<TFormBarkod_Yazdir*>(&d)) {
        EXPECT_EQ(dialog->malKodu(), c.down ? L("E2") : L("E1"));
        if (!c.enterInDialog) return int(QDialog::Rejected);
        showActive(dialog, dialog->Edit1);
        typeIntoFocus(L("869000000002"));
        dialog->SpinEdit1->setValue(2);
        dialog->Edit1->setFocus();
        press(Qt::Key_Return);
        EXPECT_FALSE(dialog->isVisible());
        return dialog->result();
      }
      return int(QDialog::Rejected);
    };
    script.onDialog(answer).onDialog(answer);  // the search, and what its command shows
    WindowRequest r{L("TFormCinsAra")};
    r.showing = Showing::Modal;
    r.caption = L("Ürün Tara");
    windows::exec(r);
    EXPECT_EQ(shown.join(L(",")), L(c.shown));
    EXPECT_EQ(listed, L(c.listed));
    EXPECT_EQ(QFile::exists(pdf), c.pages > 0);
    if (c.pages > 0) {
      EXPECT_EQ(pdfPages(pdf), c.pages);
      EXPECT_TRUE(pdfText(pdf).contains(c.down ? L("8690000000029") : L("8690000000012")));
    }
    for (const dialogs::Shown& m : script.shown())
      EXPECT_EQ(int(m.kind), int(dialogs::Kind::Dialog)) << m.text.toStdString();
  }
  windows::clearRegistry();
}

// Without a printer the label dialog says so in Turkish and stays open for
// another try or "Kapat"; the barcode it gave the card stays.
TEST_P(Etiket, APrintWithoutAPrinterKeepsTheDialogOpen) {
  if (!QPrinterInfo::availablePrinters().isEmpty()) GTEST_SKIP() << "this workstation has a printer";
  setLabelPdfFile({});
  dialogs::Script script;
  TFormBarkod_Yazdir form(L("E1"));
  showActive(&form, form.Edit1);
  typeIntoFocus(L("869000000001"));
  press(Qt::Key_Return);
  EXPECT_TRUE(form.isVisible());
  EXPECT_NE(form.result(), QDialog::Accepted);
  ASSERT_EQ(script.shown().size(), 1);
  EXPECT_EQ(script.shown()[0].text, L("Yazıcı bulunamadı"));
  EXPECT_EQ(script.shown()[0].caption, L("Barkod Yazdır"));
  EXPECT_EQ(barcodeOf(L("E1")), L("8690000000012"));
  form.BitBtn2->click();
  EXPECT_EQ(form.result(), QDialog::Rejected);
}
