// The bulk currency change as the invoice and order windows open it, by
// name on the document's rate rows: the currencies offered, the profit rate
// only with "Değiştirme", the price lists, the three answers of OK, a
// profit rate that is no number, and the rate rows saved as it closes.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <functional>

#include "data/Fields.h"
#include "data/Globals.h"
#include "documents/DocumentsWindows.h"
#include "documents/Top_Dov_Deg.h"
#include "fixtures/CompanyFixture.h"
#include "fixtures/WindowKeys.h"
#include "platform/DataGrid.h"
#include "platform/Dialogs.h"
#include "platform/WindowRegistry.h"
#include "shell/AnaForm.h"

namespace {

class TopDovDeg : public CompanyTest {
 protected:
  void SetUp() override {
    CompanyTest::SetUp();
    if (HasFatalFailure()) return;
    fixtures::createTables(*db, {"Islem_Kur"});
    for (const auto& [code, name] : {std::pair{"TL", "TÜRK LİRASI"}, {"USD", "ABD DOLARI"}, {"EUR", "EURO"}})
      db->exec(L("INSERT INTO Islem_Kur (Islem_No, Kisaltma, Doviz, Kur) VALUES (3, :k, :d, 1234.5)"),
               {{L("k"), L(code)}, {L("d"), L(name)}});
    db->forgetCatalogue();
    createModules();
    frame = std::make_unique<TFormAnaForm>();
    frame->show();
    windows::clearRegistry();
    registerDocumentsWindows();
    savedFormat = Fiyat_Formati;
    Fiyat_Formati = L("#,##0.00");
    rates.setConnection(&DataModule1->ADOZNT);
    rates.setSql(L("Select * From Islem_Kur Where Islem_No=3 Order By Kayit_No"));
    rates.setUpdateTable(L("Islem_Kur"));
    rates.open();
  }
  void TearDown() override {
    rates.close();
    Fiyat_Formati = savedFormat;
    windows::clearRegistry();
    frame.reset();
    CompanyTest::TearDown();
  }

  int open(dialogs::Script& script, const std::function<void(TFormTop_Dov_Deg&)>& work, QVariant* choice) {
    script.onDialog([&work](QDialog& d) {
      auto* dialog = dynamic_cast<TFormTop_Dov_Deg*>(&d);
      EXPECT_NE(dialog, nullptr);
      if (!dialog) return int(QDialog::Rejected);
      showActive(dialog);
      work(*dialog);
      return dialog->result();
    });
    WindowRequest r{L("TFormTop_Dov_Deg")};
    r.dataSource = &rates;
    r.showing = Showing::Modal;
    return windows::exec(r, choice);
  }
  static QStringList offered(const QComboBox* box) {
    QStringList out;
    for (int i = 0; i < box->count(); ++i) out << box->itemText(i);
    return out;
  }

  std::unique_ptr<TFormAnaForm> frame;
  Dataset rates;
  QString savedFormat;
};
BALMO_ON_BOTH_ENGINES(TopDovDeg);

}  // namespace

TEST_P(TopDovDeg, TheDocumentsCurrenciesAndThePriceLists) {
  dialogs::Script script;
  open(
      script,
      [&](TFormTop_Dov_Deg& d) {
        EXPECT_EQ(FormTop_Dov_Deg, &d);
        EXPECT_EQ(d.windowTitle(), L("Toplu Döviz Değişikliği"));
        EXPECT_EQ(offered(d.ComboBox1), (QStringList{L("Değiştirme"), L("TL"), L("USD"), L("EUR")}));
        EXPECT_EQ(d.ComboBox1->currentIndex(), 0);
        EXPECT_EQ(offered(d.ComboBox2), (QStringList{L(" "), L("Satış Fiyatı1"), L("Satış Fiyatı2"), L("Satış Fiyatı3"),
                                                     L("Satış Fiyatı4"), L("Alış Fiyatı1"), L("Alış Fiyatı2")}));
        EXPECT_EQ(d.dxCalcEdit1->text(), L("0"));
        // The rates in the price format.
        EXPECT_EQ(d.DBGrid1->model()->index(1, d.DBGrid1->columnOf(L("Kur"))).data().toString(), L("1.234,50"));
        // The profit rate only while the currencies are kept.
        for (const int i : {2, 0, 3}) {
          d.ComboBox1->setCurrentIndex(i);
          EXPECT_EQ(d.dxCalcEdit1->isEnabled(), i == 0) << i;
        }
        if (const QByteArray dir = qgetenv("BALMO_SCREENSHOTS"); !dir.isEmpty() && GetParam() == Engine::SQLite) {
          d.ComboBox1->setCurrentIndex(0);
          d.grab().save(QString::fromLocal8Bit(dir) + L("/Top_Dov_Deg.png"));
        }
        d.BitBtn2->click();
      },
      nullptr);
  EXPECT_EQ(FormTop_Dov_Deg, nullptr);
}

// OK's answers: the currency (none for "Değiştirme"), the profit rate only
// with "Değiştirme", and the price list with its name.
TEST_P(TopDovDeg, TheThreeAnswers) {
  const struct {
    int currency;
    const char* profit;
    int priceList;
    const char* doviz;
    double karlilik;
    const char* fiyatTuruAdi;
  } cases[] = {
      {0, "12,5", 0, "", 12.5, ""},
      {2, "12,5", 0, "USD", 0, ""},  // typed before the currency was chosen
      {0, "0", 6, "", 0, "Alış Fiyatı2"},
      {3, "0", 2, "EUR", 0, "Satış Fiyatı2"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.currency * 100 + c.priceList);
    dialogs::Script script;
    QVariant choice;
    const int result = open(
        script,
        [&](TFormTop_Dov_Deg& d) {
          retype(d.dxCalcEdit1, L(c.profit));
          d.ComboBox1->setCurrentIndex(c.currency);
          d.ComboBox2->setCurrentIndex(c.priceList);
          d.BitBtn1->click();
        },
        &choice);
    ASSERT_EQ(result, QDialog::Accepted);
    const QVariantMap answers = choice.toMap();
    EXPECT_EQ(answers.value(L("Doviz")).toString(), L(c.doviz));
    EXPECT_DOUBLE_EQ(answers.value(L("Karlilik")).toDouble(), c.karlilik);
    EXPECT_EQ(answers.value(L("Fiyat_Turu")).toInt(), c.priceList);
    EXPECT_EQ(answers.value(L("Fiyat_Turu_Adi")).toString(), L(c.fiyatTuruAdi));
  }
}

// A profit rate that is no number keeps the dialog open; a rate typed in
// the grid is saved as it closes, even by İptal, and Down on the last row
// leaves no new row.
TEST_P(TopDovDeg, ABadProfitRateAndTheRatesTyped) {
  dialogs::Script script;
  const int result = open(
      script,
      [&](TFormTop_Dov_Deg& d) {
        retype(d.dxCalcEdit1, L("yüzde on"));
        d.BitBtn1->click();
        EXPECT_TRUE(d.isVisible());
        QStringList warnings;
        for (const dialogs::Shown& s : script.shown())
          if (s.kind == dialogs::Kind::Warning) warnings << s.caption + L(": ") + s.text;
        EXPECT_EQ(warnings, QStringList{L("Karlılık Oranı: Karlılık Oranı Geçerli Bir Sayı Değil...!")});

        rates.last();
        d.DBGrid1->setCurrentColumn(L("Kur"));
        d.DBGrid1->view()->setFocus();
        press(Qt::Key_Down);
        EXPECT_EQ(rates.recordCount(), 3);
        for (const QChar ch : QString(L("38,25"))) typeText(focused(), QString(ch));
        d.BitBtn2->click();
      },
      nullptr);
  EXPECT_EQ(result, QDialog::Rejected);
  EXPECT_DOUBLE_EQ(db->scalar(L("SELECT Kur FROM Islem_Kur WHERE Kisaltma = 'EUR'")).toDouble(), 38.25);
  EXPECT_EQ(db->scalar(L("SELECT COUNT(*) FROM Islem_Kur")).toInt(), 3);
  EXPECT_EQ(rates.state(), DatasetState::Browse);
}
