// The register view on a whole company of each engine: the register read
// whole or as one row by Sistem.Musteri_Yuzde, fields that only show
// (typing and the currency box change nothing), the navigator, the picker
// loading the chosen row in both modes, and the window existing once.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include "accounts/AccountsWindows.h"
#include "accounts/Cari_Ara.h"
#include "accounts/Cari_Kart.h"
#include "data/Fields.h"
#include "fixtures/CompanyFixture.h"
#include "fixtures/WindowKeys.h"
#include "platform/DataControls.h"
#include "platform/Dialogs.h"
#include "platform/WindowRegistry.h"

namespace {

class Cari_Kart : public CompanyTest {
 protected:
  Cari_Kart() { wholeCompany = true; }

  void SetUp() override {
    CompanyTest::SetUp();
    if (HasFatalFailure()) return;
    db->exec(L("UPDATE Sistem SET Musteri_Yuzde='0', Cari_Ara_Alan=''"));
    for (const char* kur : {"USD", "EUR", "TL"})
      db->exec(L("INSERT INTO Para (Kisaltma, Kur) VALUES (:k, 1)"), {{L("k"), L(kur)}});
    const struct {
      const char *kod, *no, *ad, *cins, *il, *kur;
      double risk;
    } rows[] = {
        {"M001", "1001", "AHMET", "Müşteri", "İZMİR", "USD", 1500},
        {"P001", "E1", "AYŞE", "Personel", "ANKARA", "TL", 0},
        {"G001", "G1", "AKARYAKIT", "Genel Giderler", "", "", 0},
    };
    for (const auto& r : rows)
      db->exec(L("INSERT INTO Cari_Kod (Cari_Kod, Personel_Kod, Ad, Soyad, Cins, Il, Kur, Risk, Vergi_Dairesi) "
                 "VALUES (:k, :n, :a, 'YILMAZ', :c, :i, :kur, :r, 'KONAK')"),
               {{L("k"), L(r.kod)},
                {L("n"), L(r.no)},
                {L("a"), L(r.ad)},
                {L("c"), L(r.cins)},
                {L("i"), L(r.il)},
                {L("kur"), L(r.kur)},
                {L("r"), r.risk}});
    db->forgetCatalogue();
    createModules();
    windows::clearRegistry();
    registerAccountsWindows();
  }
  void TearDown() override {
    if (FormCari_Kart) delete FormCari_Kart;
    windows::clearRegistry();
    CompanyTest::TearDown();
  }

  void settings(const QString& assignments) {
    db->exec(L("UPDATE Sistem SET ") + assignments);
    DataModule2->TableSistem.requery();
  }
  // The view as the menu command opens it.
  TFormCari_Kart* open() {
    WindowRequest r{L("TFormCari_Kart")};
    r.caption = L("Cari Kart Bilgileri");
    auto* view = qobject_cast<TFormCari_Kart*>(windows::open(r));
    if (view) showActive(view);
    return view;
  }
  static Dataset& reg() { return DataModule2->TableCariKod; }
  static QString current() { return reg().value(L("Cari_Kod")).toString(); }

  void screenshot(QWidget& w, const char* name) {
    const QByteArray dir = qgetenv("BALMO_SCREENSHOTS");
    if (dir.isEmpty() || GetParam() != Engine::SQLite) return;
    w.grab().save(QString::fromLocal8Bit(dir) + QLatin1Char('/') + QString::fromUtf8(name) + L(".png"));
  }
};
BALMO_ON_BOTH_ENGINES(Cari_Kart);

}  // namespace

// The fields of the current row, each only shown: typing into them, the
// currency box's keys and the wheel change neither the row nor the
// dataset's state; the navigator moves and offers nothing else.
TEST_P(Cari_Kart, ShowsTheRegisterRowWithoutChangingIt) {
  TFormCari_Kart* view = open();
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(FormCari_Kart, view);
  EXPECT_EQ(view->windowTitle(), L("Cari Kart"));
  EXPECT_EQ(reg().recordCount(), 3);
  ASSERT_TRUE(reg().locate(L("Cari_Kod"), QVariantList{L("M001")}));
  EXPECT_EQ(view->DBEdit1->text(), L("M001"));
  EXPECT_EQ(view->DBEdit2->text(), L("1001"));
  EXPECT_EQ(view->DBEdit11->text(), L("İZMİR"));
  EXPECT_EQ(view->DBEdit15->text(), L("KONAK"));
  EXPECT_EQ(view->DBComboBox1->currentText(), L("USD"));
  QStringList currencies;
  for (int i = 0; i < view->DBComboBox1->count(); ++i) currencies << view->DBComboBox1->itemText(i);
  EXPECT_EQ(currencies, (QStringList{L("EUR"), L("TL"), L("USD")}));
  EXPECT_EQ(view->findChild<QLabel*>(L("Label9"))->buddy(), view->DBEdit10);
  EXPECT_EQ(view->findChild<QLabel*>(L("Label9"))->text(), L("İlce"));
  screenshot(*view, "cari_kart");

  for (DBEdit* e : {view->DBEdit1, view->DBEdit3, view->DBEdit11, view->DBEdit17}) {
    SCOPED_TRACE(e->objectName().toStdString());
    e->setFocus();
    typeIntoFocus(L("X"));
    press(Qt::Key_Backspace);
    press(Qt::Key_Tab);
    EXPECT_EQ(reg().state(), DatasetState::Browse);
  }
  view->DBComboBox1->setFocus();
  press(Qt::Key_Down);
  press(Qt::Key_Up);
  typeIntoFocus(L("E"));
  press(Qt::Key_Tab);
  EXPECT_EQ(reg().state(), DatasetState::Browse);
  EXPECT_EQ(view->DBComboBox1->currentText(), L("USD"));
  EXPECT_EQ(db->scalar(L("SELECT Ad || Il || Kur || CAST(Risk AS INTEGER) FROM Cari_Kod WHERE Cari_Kod='M001'"))
                .toString(),
            L("AHMETİZMİRUSD1500"));

  DBNavigator* nav = view->DBNavigator1;
  for (int b = DBNavigator::Append; b < DBNavigator::ButtonCount; ++b)
    EXPECT_TRUE(nav->button(DBNavigator::Button(b))->isHidden()) << b;
  const int codeField = reg().field(L("Cari_Kod")).index();
  nav->button(DBNavigator::First)->click();
  EXPECT_EQ(view->DBEdit1->text(), reg().valueAt(0, codeField).toString());
  nav->button(DBNavigator::Next)->click();
  EXPECT_EQ(view->DBEdit1->text(), reg().valueAt(1, codeField).toString());
  nav->button(DBNavigator::Last)->click();
  EXPECT_EQ(view->DBEdit1->text(), reg().valueAt(2, codeField).toString());
  nav->button(DBNavigator::Prior)->click();
  EXPECT_EQ(view->DBEdit1->text(), reg().valueAt(1, codeField).toString());
}

// The search button: the picker's chosen account becomes the current row,
// moved to in the whole register ("0") or read alone by its code.
TEST_P(Cari_Kart, TheSearchLoadsTheChosenRow) {
  for (const char* yuzde : {"0", "1"}) {
    SCOPED_TRACE(yuzde);
    settings(L("Musteri_Yuzde='%1'").arg(L(yuzde)));
    TFormCari_Kart* view = open();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(reg().recordCount(), L(yuzde) == L("0") ? 3 : 1);
    dialogs::Script script;
    script.onDialog([](QDialog& d) {
      auto& picker = dynamic_cast<TFormCari_Ara&>(d);
      showActive(&picker);
      picker.Edit1->setFocus();
      typeIntoFocus(L("p0"));
      press(Qt::Key_Return);
      return picker.result();
    });
    view->SpeedButton1->click();
    EXPECT_TRUE(script.unused().isEmpty());
    EXPECT_EQ(current(), L("P001"));
    EXPECT_EQ(view->DBEdit3->text(), L("AYŞE"));
    EXPECT_EQ(view->DBComboBox1->currentText(), L("TL"));
    EXPECT_EQ(reg().recordCount(), L(yuzde) == L("0") ? 3 : 1);

    // A cancelled search leaves the row.
    dialogs::Script cancel;
    cancel.onDialog([](QDialog&) { return int(QDialog::Rejected); });
    view->SpeedButton1->click();
    EXPECT_EQ(current(), L("P001"));

    view->BitBtn1->click();  // "&Kapat (Esc)"
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(FormCari_Kart, nullptr);
  }
}

// One window: a second command brings it to the front instead of making
// another; Esc closes it and clears the instance.
TEST_P(Cari_Kart, ExistsOnce) {
  TFormCari_Kart* view = open();
  ASSERT_NE(view, nullptr);
  WindowRequest again{L("TFormCari_Kart")};
  EXPECT_EQ(windows::open(again), nullptr);
  EXPECT_EQ(windows::findOpen(L("TFormCari_Kart")), view);
  view->DBEdit3->setFocus();
  press(Qt::Key_Escape);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(FormCari_Kart, nullptr);
  EXPECT_EQ(windows::findOpen(L("TFormCari_Kart")), nullptr);
}
