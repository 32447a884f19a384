// The product quota window on a whole company of each engine: one row at
// first, the product and customer filters with their codes bound (a
// cancelled search empties its pair), "Kayıt Ekle" reusing an empty new row
// and filling a row from the searches, double clicks, Ctrl+Delete and the
// menu's command. The searches are stand-ins that hand back a choice.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include "data/Fields.h"
#include "fixtures/StokFixture.h"
#include "fixtures/WindowKeys.h"
#include "platform/DataGrid.h"
#include "platform/Frame.h"
#include "platform/WindowRegistry.h"
#include "shell/AnaForm.h"
#include "stock/StockWindows.h"
#include "stock/Stok_Kota.h"

namespace {

class StokKota : public StockTest {
 protected:
  StokKota() { wholeCompany = true; }

  void SetUp() override {
    StockTest::SetUp();
    if (HasFatalFailure()) return;
    for (const auto& [kod, ad] : {std::pair{"M1", "ALİ"}, std::pair{"M'2", "VELİ"}})
      db->exec(L("INSERT INTO Musteri (Musteri_No, Cari_Kod, Ad) VALUES (:k, :k, :a)"), {{L("k"), L(kod)}, {L("a"), L(ad)}});
    card(L("K1"));
    card(L("K2"), L("Koli"));
    quota(L("M1"), L("K1"), 5);
    quota(L("M1"), L("K2"), 6);
    quota(L("M'2"), L("K1"), 7);
    windows::clearRegistry();
    registerStockWindows();
    for (const char* cls : {"TFormCinsAra", "TFormMusAra"})
      windows::registerWindow(L(cls), [this, cls](const WindowRequest&) {
        searches << L(cls);
        auto* d = new QDialog;
        d->setObjectName(L(cls).mid(1));
        return d;
      });
  }
  void TearDown() override {
    delete form;
    form = nullptr;
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    windows::clearRegistry();
    StockTest::TearDown();
  }

  void quota(const QString& musteri, const QString& stok, double miktar) {
    db->exec(L("INSERT INTO Stok_Kota_Tablo (Musteri_Kodu, Musteri_Adi, Stok_Kodu, Stok_Adi, Birim, Miktar) "
               "VALUES (:m, 'AD', :s, 'MAL', 'Adet', :q)"),
             {{L("m"), musteri}, {L("s"), stok}, {L("q"), miktar}});
  }
  int stored() { return db->scalar(L("SELECT COUNT(*) FROM Stok_Kota_Tablo")).toInt(); }

  TFormStok_Kota* open() {
    form = new TFormStok_Kota;
    showActive(form);
    return form;
  }
  Dataset& rows() { return DataModule1->ADOQueryStok_Kota; }
  // The rows shown, as "customer/product" in code order.
  QStringList shown() {
    QStringList out;
    for (rows().first(); !rows().eof(); rows().next())
      out << textOf(rows(), L("Musteri_Kodu")) + L("/") + textOf(rows(), L("Stok_Kodu"));
    out.sort();
    return out;
  }
  // The next search answers with a choice, or is cancelled.
  void answer(dialogs::Script& script, const QVariant& choice) {
    script.onDialog([choice](QDialog& d) {
      if (!choice.isValid()) return int(QDialog::Rejected);
      d.setProperty("choice", choice);
      return int(QDialog::Accepted);
    });
  }

  TFormStok_Kota* form = nullptr;
  QStringList searches;
};
BALMO_ON_BOTH_ENGINES(StokKota);

const QVariant kCancel;
QVariantMap customer(const char* kod, const char* ad) { return {{L("Cari_Kod"), L(kod)}, {L("Ad"), L(ad)}}; }
QVariantMap product(const char* kod, const char* ad, const char* birim) {
  return {{L("Mal_Kodu"), L(kod)}, {L("Mal_Adi"), L(ad)}, {L("Birim"), L(birim)}};
}

}  // namespace

// One row at first; each filter narrows the rows by its bound code (a code
// with a quote is only a value), and a cancelled search empties its pair and
// lists the rows of the other filter.
TEST_P(StokKota, FiltersBindTheirCodesAndACancelledSearchEmptiesItsPair) {
  dialogs::Script script;
  open();
  EXPECT_EQ(rows().recordCount(), 1);

  const struct {
    QPushButton* TFormStok_Kota::*button;
    QVariant choice;
    const char* urun;    // Edit1 | Edit2
    const char* musteri; // Edit3 | Edit4
    QStringList rows;
  } steps[] = {
      {&TFormStok_Kota::SpeedButton2, customer("M'2", "VELİ"), "|", "M'2|VELİ", {L("M'2/K1")}},
      {&TFormStok_Kota::SpeedButton2, customer("M1", "ALİ"), "|", "M1|ALİ", {L("M1/K1"), L("M1/K2")}},
      {&TFormStok_Kota::SpeedButton1, product("K2", "K2 adı", "Koli"), "K2|K2 adı", "M1|ALİ", {L("M1/K2")}},
      {&TFormStok_Kota::SpeedButton2, kCancel, "K2|K2 adı", "|", {L("M1/K2")}},
      {&TFormStok_Kota::SpeedButton1, L("K1"), "K1|K1 adı", "|", {L("M'2/K1"), L("M1/K1")}},  // a code alone
      {&TFormStok_Kota::SpeedButton1, kCancel, "|", "|", {L("M'2/K1"), L("M1/K1"), L("M1/K2")}},
  };
  for (const auto& s : steps) {
    SCOPED_TRACE(s.rows.join(L(" ")).toStdString());
    answer(script, s.choice);
    (form->*s.button)->click();
    EXPECT_EQ(form->Edit1->text() + L("|") + form->Edit2->text(), L(s.urun));
    EXPECT_EQ(form->Edit3->text() + L("|") + form->Edit4->text(), L(s.musteri));
    EXPECT_EQ(shown(), s.rows);
    EXPECT_FALSE(rows().sql().contains(L("'")));  // the codes are parameters, never text of the statement
  }
  EXPECT_EQ(searches, (QStringList{L("TFormMusAra"), L("TFormMusAra"), L("TFormCinsAra"), L("TFormMusAra"),
                                   L("TFormCinsAra"), L("TFormCinsAra")}));
  EXPECT_TRUE(script.unanswered().isEmpty());
}

// "Kayıt Ekle" (and Insert) whose searches are cancelled leaves an empty new
// row, which the next one takes again; a row whose searches choose is filled
// from them, the quantity is typed and the row saved when the window closes.
TEST_P(StokKota, ASecondKayitEkleReusesTheEmptyNewRow) {
  dialogs::Script script;
  open();
  const int before = rows().recordCount();
  answer(script, kCancel);
  answer(script, kCancel);
  form->BitBtn1->click();
  EXPECT_EQ(rows().state(), DatasetState::Insert);
  answer(script, kCancel);
  answer(script, kCancel);
  press(Qt::Key_Insert);
  EXPECT_EQ(rows().state(), DatasetState::Insert);
  EXPECT_EQ(rows().recordCount(), before);
  EXPECT_EQ(stored(), 3);
  EXPECT_EQ(searches.size(), 4);  // the customer, then the product, each time

  // Both chosen: the empty row is filled.
  answer(script, customer("M'2", "VELİ"));
  answer(script, product("K2", "K2 adı", "Koli"));
  press(Qt::Key_Insert);
  EXPECT_EQ(searches.mid(4), (QStringList{L("TFormMusAra"), L("TFormCinsAra")}));
  EXPECT_EQ(rows().state(), DatasetState::Insert);
  EXPECT_EQ(textOf(rows(), L("Musteri_Adi")), L("VELİ"));
  EXPECT_EQ(textOf(rows(), L("Birim")), L("Koli"));
  EXPECT_EQ(form->DBGrid1->view()->currentIndex().column(), form->DBGrid1->columnOf(L("Miktar")));
  EXPECT_EQ(focused(), form->DBGrid1->view());
  for (const QChar c : L("12")) typeIntoFocus(QString(c));
  press(Qt::Key_Return);
  form->BitBtn2->click();
  EXPECT_EQ(db->scalar(L("SELECT Miktar FROM Stok_Kota_Tablo WHERE Musteri_Kodu=:m AND Stok_Kodu='K2'"),
                       {{L("m"), L("M'2")}})
                .toDouble(),
            12.0);
  EXPECT_EQ(stored(), 4);
  EXPECT_TRUE(script.unanswered().isEmpty());
}

// A double click on a product column sets the row's product, on a customer
// column its customer, elsewhere nothing; Ctrl+Delete asks first.
TEST_P(StokKota, DoubleClicksChooseAndCtrlDeleteAsks) {
  dialogs::Script script;
  open();
  answer(script, customer("M1", "ALİ"));
  form->SpeedButton2->click();
  ASSERT_TRUE(rows().locate(L("Stok_Kodu"), L("K1")));
  QTableView* view = form->DBGrid1->view();
  const auto doubleClick = [&](const char* field) {
    const QModelIndex cell = view->model()->index(view->currentIndex().row(), form->DBGrid1->columnOf(L(field)));
    view->setCurrentIndex(cell);
    Q_EMIT view->doubleClicked(cell);
  };
  doubleClick("Miktar");
  EXPECT_EQ(rows().state(), DatasetState::Browse);
  answer(script, product("K3", "ÜÇ", "Kg"));
  doubleClick("Birim");
  answer(script, customer("M9", "DOKUZ"));
  doubleClick("Musteri_Adi");
  EXPECT_EQ(rows().state(), DatasetState::Edit);
  rows().post();
  EXPECT_EQ(db->scalar(L("SELECT Stok_Adi || '/' || Birim || '/' || Musteri_Adi FROM Stok_Kota_Tablo "
                         "WHERE Stok_Kodu='K3' AND Musteri_Kodu='M9'"))
                .toString(),
            L("ÜÇ/Kg/DOKUZ"));

  view->setFocus();
  script.answer(dialogs::Answer::No);
  press(Qt::Key_Delete, Qt::ControlModifier);
  EXPECT_EQ(stored(), 3);
  script.answer(dialogs::Answer::Yes);
  press(Qt::Key_Delete, Qt::ControlModifier);
  EXPECT_EQ(stored(), 2);
  if (const QByteArray dir = qgetenv("BALMO_SCREENSHOTS"); !dir.isEmpty() && GetParam() == Engine::SQLite)
    form->grab().save(QString::fromLocal8Bit(dir) + L("/stok_kota.png"));
  EXPECT_TRUE(script.unanswered().isEmpty());
}

// "Stok Kota" opens the window as a child of the frame, on one row; closing
// frees it.
TEST_P(StokKota, TheMenuCommandOpensTheWindow) {
  dialogs::Script script;
  TFormAnaForm frame;
  frame.setGeometry(0, 0, 1024, 700);
  frame.show();
  QApplication::setActiveWindow(&frame);
  ASSERT_TRUE(QTest::qWaitForWindowActive(&frame));
  ASSERT_TRUE(frame.runCommand(L("dxBarButton52Click")));
  ASSERT_NE(FormStok_Kota, nullptr);
  QPointer<TFormStok_Kota> opened = FormStok_Kota;
  EXPECT_TRUE(frame.childWindows().contains(opened.data()));
  EXPECT_EQ(rows().recordCount(), 1);
  if (const QByteArray dir = qgetenv("BALMO_SCREENSHOTS"); !dir.isEmpty() && GetParam() == Engine::SQLite)
    frame.grab().save(QString::fromLocal8Bit(dir) + L("/stok_kota_menu.png"));
  for (QWidget* w : frame.childWindows()) closeWindow(w);
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(opened.isNull());
  EXPECT_EQ(FormStok_Kota, nullptr);
  EXPECT_TRUE(script.shown().isEmpty());
}
