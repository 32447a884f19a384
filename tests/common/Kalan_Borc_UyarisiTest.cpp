// The remaining-debt warning window as the debt check opens it: the four
// lines it is told, the account's limits row in its controls, and the row
// saved when the window closes (a refused value keeps it open); the changed
// limits then rule the next check.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "PickerFixture.h"
#include "common/Kalan_Borc_Uyarisi.h"
#include "data/Fields.h"
#include "data/Globals.h"
#include "platform/DataControls.h"
#include "platform/Dataset.h"

namespace {

// One account is 2,500 TL in debt and 45 days overdue, against company defaults of 1,000 TL and 10
// days, so a first check has to warn. Each test drives the window through check and then reads the
// saved row back with limit, by SQL and not through the window's controls.
class KalanBorcUyarisi : public PickerTest {
 protected:
  void SetUp() override {
    PickerTest::SetUp();
    if (HasFatalFailure()) return;
    fixtures::createTables(*db, {"GCari", "Kalan_Borc_Uyarisi"});
    db->forgetCatalogue();
    DataModule1->ADOZNT.forgetCatalogue();
    db->exec(L("UPDATE Sistem SET Borclulari_Uyar = 'True', Uyari_Tutar = 1000, Uyari_Doviz = 'TL', Uyari_Gun = 10"));
    // Closed so that the next opening reads the defaults just written by SQL and not a row already
    // held.
    DataModule2->TableSistem.close();
    db->exec(L("INSERT INTO Para (Kisaltma, Kur) VALUES ('TL', 1), ('USD', 30), ('EUR', 33)"));
    // 45 days lies beyond both the default 10 days of grace and the 30 typed later, so in these
    // tests only the amount or the refusal switch changes the outcome.
    db->exec(L("INSERT INTO GCari (Car_Kod, Doviz, Borc, Alacak, Borc_TL, Alacak_TL, Tur, Kayit_Tur, Vade) "
               "VALUES ('120.01.001', 'TL', 2500, 0, 2500, 0, 'Cari', 'C', :v)"),
             {{L("v"), QDateTime(QDate::currentDate().addDays(-45), QTime(0, 0))}});
    // The price format is a global, so it is kept here and put back in TearDown; otherwise later
    // tests would inherit it.
    savedFormat_ = Fiyat_Formati;
    Fiyat_Formati = L("#,##0.00");
  }
  void TearDown() override {
    Fiyat_Formati = savedFormat_;
    PickerTest::TearDown();
  }

  // Runs the check with work driving the window while it is shown.
  QString check(std::function<void(TFormKalan_Borc_Uyarisi&)> work, int* shown = nullptr) {
    dialogs::Script script;
    int windows = 0;
    // The handler shows the window itself and works it before handing back its result. If the
    // check opens no window it does not run and the count stays 0.
    script.onDialog([&](QDialog& d) {
      ++windows;
      auto& w = dynamic_cast<TFormKalan_Borc_Uyarisi&>(d);
      w.show();
      QApplication::setActiveWindow(&w);
      EXPECT_TRUE(QTest::qWaitForWindowActive(&w));
      work(w);
      return w.result();
    });
    // A marker the check would not write, so a result left alone can be told from "False".
    QString sonuc = L("unchanged");
    DataModule2->Kalan_Borc_Uyar(L("120.01.001"), sonuc, QDate::currentDate(), 0, QDate::currentDate());
    if (shown) *shown = windows;
    // Replaced by every check, so a test must look at the messages before it runs the next one.
    messages = script.shown();
    return sonuc;
  }
  QVariant limit(const char* column) {
    // The column name goes straight into the SQL text, so pass only literal column names.
    return db->scalar(L("SELECT %1 FROM Kalan_Borc_Uyarisi WHERE Cari_Kod='120.01.001'").arg(L(column)));
  }
  static void type(QLineEdit* edit, const QString& text) {
    edit->setFocus();
    // Selecting everything makes the typed keys replace the old text, as 3000 does for 1.000,00.
    edit->selectAll();
    QTest::keyClicks(edit, text);
  }

  QVector<dialogs::Shown> messages;

 private:
  QString savedFormat_;
};
BALMO_ON_BOTH_ENGINES(KalanBorcUyarisi);

}  // namespace

TEST_P(KalanBorcUyarisi, ShowsTheDebtAndSavesTheChangedLimitsOnClose) {
  int shown = 0;
  const QString sonuc = check(
      [this](TFormKalan_Borc_Uyarisi& w) {
        EXPECT_EQ(w.windowTitle(), L("Kalan Borç Uyarısı"));
        EXPECT_EQ(w.lines(), (QStringList{L("120.01.001 Cari Kodlu Müşterinin"),
                                          QDate::currentDate().toString(L("dd.MM.yyyy")) + L(" Tarihi İtibariyle "),
                                          L("2.500,00 TL"), L(" Tutarında Borcunun Vadesi Geçmiştir...!")}));
        // The row made with the company defaults.
        EXPECT_EQ(w.amountEdit->text(), L("1.000,00")) << "shown with the price format";
        EXPECT_EQ(w.currencyBox->currentText(), L("TL"));
        EXPECT_EQ(w.graceDaysEdit->text(), L("10"));
        EXPECT_FALSE(w.refuseBox->isChecked());
        EXPECT_FALSE(w.neverWarnBox->isChecked());
        EXPECT_EQ(w.currencyBox->count(), 3) << "the currencies of Para";
        screenshot(w, "Kalan_Borc_Uyarisi");

        type(w.amountEdit, L("3000"));
        w.currencyBox->setFocus();
        w.currencyBox->setCurrentText(L("USD"));
        type(w.graceDaysEdit, L("30"));
        QTest::mouseClick(w.refuseBox, Qt::LeftButton);
        QTest::mouseClick(w.closeButton, Qt::LeftButton);
        EXPECT_FALSE(w.isVisible());
      },
      &shown);
  EXPECT_EQ(shown, 1);
  // The refusal was ticked in this very window, yet the running check is not turned down; the
  // switch counts from the next one.
  EXPECT_EQ(sonuc, L("unchanged")) << "the line goes on";
  EXPECT_TRUE(messages.size() == 1 && messages.at(0).kind == dialogs::Kind::Dialog);
  EXPECT_EQ(limit("Kalan_Miktar").toDouble(), 3000);
  EXPECT_EQ(limit("Kalan_Doviz").toString(), L("USD"));
  EXPECT_EQ(limit("Uyari_Gun").toInt(), 30);
  EXPECT_EQ(limit("Uyar").toString(), L("True"));
  EXPECT_EQ(limit("Miktar_Uyari_Durum").toString(), L("False"));
  // Closing changed the account's existing row and added no second one.
  EXPECT_EQ(db->scalar(L("SELECT COUNT(*) FROM Kalan_Borc_Uyarisi")).toInt(), 1);

  // 2500 TL is 83.33 USD, under the new limit: no window.
  check([](TFormKalan_Borc_Uyarisi&) { ADD_FAILURE() << "warned under the limit"; }, &shown);
  // The debt is still past the 30 days of grace, so it is the amount alone that keeps the window
  // away.
  EXPECT_EQ(shown, 0);
}

TEST_P(KalanBorcUyarisi, EscapeSavesTooAndARefusedValueKeepsTheWindowOpen) {
  const QString sonuc = check([this](TFormKalan_Borc_Uyarisi& w) {
    QTest::mouseClick(w.refuseBox, Qt::LeftButton);
    // A currency longer than its column is refused: the window stays.
    w.currencyBox->setFocus();
    // Para has no such currency; setCurrentText takes an unlisted text only in an editable box.
    w.currencyBox->setCurrentText(L("ÇOK UZUN PARA BİRİMİ"));
    QTest::mouseClick(w.closeButton, Qt::LeftButton);
    EXPECT_TRUE(w.isVisible());
    w.currencyBox->setFocus();
    w.currencyBox->setCurrentText(L("TL"));
    QTest::keyClick(&w, Qt::Key_Escape);
    EXPECT_FALSE(w.isVisible());
  });
  EXPECT_EQ(sonuc, L("unchanged"));
  bool refused = false;
  // Every message is searched because the window itself is recorded among them too.
  for (const dialogs::Shown& s : messages) refused = refused || s.kind == dialogs::Kind::Warning;
  EXPECT_TRUE(refused) << "the refusal was told";
  EXPECT_EQ(limit("Uyar").toString(), L("True"));
  EXPECT_EQ(limit("Kalan_Doviz").toString(), L("TL"));

  // The account is now refused instead of warned.
  int shown = 0;
  // The limit is still 1,000 TL and the debt 2,500 TL, so the amount is exceeded as before; the
  // saved switch turns the warning into "False" without a window.
  EXPECT_EQ(check([](TFormKalan_Borc_Uyarisi&) {}, &shown), L("False"));
  EXPECT_EQ(shown, 0);
}
