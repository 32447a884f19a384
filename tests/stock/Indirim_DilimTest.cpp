// The discount bracket window on a whole company of each engine: a new code
// or a deleted bracket carried into the product discount items within the
// bracket's own save, refused brackets that leave the items as they were,
// the picker's OK by Enter, F5 in the grid and the menu's command.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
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
#include "stock/Indirim_Dilim.h"
#include "stock/StockWindows.h"

namespace {

class IndirimDilim : public StockTest {
 protected:
  IndirimDilim() { wholeCompany = true; }

  void SetUp() override {
    StockTest::SetUp();
    if (HasFatalFailure()) return;
    db->exec(L("INSERT INTO Teklif_Cinsi (Teklif_Adi) VALUES ('SİPARİŞ')"));
    bracket(L("A"), 100, 5);
    bracket(L("B"), 1000, 10);
    for (const auto& [urun, kod] : {std::pair{"K1", "A"}, std::pair{"K2", "A"}, std::pair{"K3", "B"}}) {
      card(L(urun));
      db->exec(L("INSERT INTO Urun_Indirim (Urun_Kodu, Indirim_Kodu, Indirim_Orani, Max_Oran) VALUES (:u, :k, 1, 2)"),
               {{L("u"), L(urun)}, {L("k"), L(kod)}});
    }
    windows::clearRegistry();
    registerStockWindows();
  }
  void TearDown() override {
    delete form;
    form = nullptr;
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    windows::clearRegistry();
    StockTest::TearDown();
  }

  void bracket(const QString& kod, double tutar, double oran) {
    db->exec(L("INSERT INTO Indirim_Kalem (Kod, Tutar, Doviz, Indirirm) VALUES (:k, :t, 'TL', :o)"),
             {{L("k"), kod}, {L("t"), tutar}, {L("o"), oran}});
  }
  // The product items of each bracket code, as "A:K1,K2 B:K3".
  QString items() {
    QString out;
    Dataset q(db.get(), L("SELECT Indirim_Kodu, Urun_Kodu FROM Urun_Indirim ORDER BY Indirim_Kodu, Urun_Kodu"));
    q.open();
    QString last;
    for (q.first(); !q.eof(); q.next()) {
      const QString kod = textOf(q, L("Indirim_Kodu"));
      if (kod != last) out += (out.isEmpty() ? L("") : L(" ")) + kod + L(":");
      else out += L(",");
      out += textOf(q, L("Urun_Kodu"));
      last = kod;
    }
    return out;
  }
  QStringList codes() {
    QStringList out;
    Dataset q(db.get(), L("SELECT Kod FROM Indirim_Kalem ORDER BY Kod"));
    q.open();
    for (q.first(); !q.eof(); q.next()) out << textOf(q, L("Kod"));
    return out;
  }

  TFormIndirim_Dilim* open() {
    form = new TFormIndirim_Dilim;
    showActive(form);
    return form;
  }
  Dataset& brackets() { return *form->TableIndirim_Dilim; }
  // The grid's cell of the current bracket in a column, made current.
  void toCell(const char* field) {
    QTableView* view = form->DBGrid1->view();
    const int row = view->currentIndex().isValid() ? view->currentIndex().row() : 0;
    view->setCurrentIndex(view->model()->index(row, form->DBGrid1->columnOf(L(field))));
    view->setFocus();
  }
  // Typed into the grid's current cell, letter by letter as the keyboard
  // sends them (the first opens the cell's editor), then Enter.
  void typeCell(const QString& text) {
    for (const QChar c : text) typeIntoFocus(QString(c));
    press(Qt::Key_Return);
  }

  TFormIndirim_Dilim* form = nullptr;
};
BALMO_ON_BOTH_ENGINES(IndirimDilim);

const QString kWarning = QStringLiteral("Verilen Kodu veya Sipariş Türünü Kontrol Ediniz...!");

}  // namespace

// A new code reaches the items of the old one when the row is saved (leaving
// it in the grid), and the card's discount list shows them under it; a
// deleted bracket takes its items along, and only after Yes.
TEST_P(IndirimDilim, RenameAndDeleteAreCarriedToTheProductItems) {
  DataModule2->Stok_Bul(L("K1"), false, L("Mal_Kodu"));
  ASSERT_EQ(textOf(DataModule2->TableStok, L("Mal_Kodu")), L("K1"));
  Dataset& kartIndirim = DataModule2->TableStok_Indirim;
  kartIndirim.open();
  ASSERT_EQ(textOf(kartIndirim, L("Indirim_Kodu")), L("A"));

  dialogs::Script script;
  open();
  ASSERT_TRUE(brackets().locate(L("Kod"), L("A")));
  toCell("Kod");
  typeCell(L("C"));
  EXPECT_EQ(brackets().state(), DatasetState::Edit);
  EXPECT_EQ(items(), L("A:K1,K2 B:K3"));  // nothing moves before the save
  press(Qt::Key_Down);                    // leaving the row saves it
  EXPECT_EQ(brackets().state(), DatasetState::Browse);
  EXPECT_EQ(codes(), (QStringList{L("B"), L("C")}));
  EXPECT_EQ(items(), L("B:K3 C:K1,K2"));
  EXPECT_EQ(textOf(kartIndirim, L("Indirim_Kodu")), L("C"));

  ASSERT_TRUE(brackets().locate(L("Kod"), L("C")));
  script.answer(dialogs::Answer::No);
  form->BitBtnSil->click();
  EXPECT_EQ(items(), L("B:K3 C:K1,K2"));
  script.answer(dialogs::Answer::Yes);
  form->BitBtnSil->click();
  EXPECT_EQ(codes(), QStringList{L("B")});
  EXPECT_EQ(items(), L("B:K3"));
  EXPECT_TRUE(kartIndirim.isEmpty());
  ASSERT_EQ(script.shown().size(), 2);
  EXPECT_EQ(script.shown().at(1).text, L("Aktif Kaydı Silmek İstediğinize Eminmisiniz...?"));
  EXPECT_EQ(script.shown().at(1).caption, L("Kayıt Sil"));
  EXPECT_TRUE(script.unanswered().isEmpty());
}

// A bracket the save refuses (its code taken, an order type that does not
// exist, a code the product items cannot hold) is told, stays in editing as
// typed, and the items keep their code.
TEST_P(IndirimDilim, ARefusedBracketLeavesTheProductItems) {
  const struct {
    const char* kod;
    const char* siparisTuru;
  } cases[] = {
      {"B", nullptr},
      {"C", "YOK"},
      {"ÇOKUZUNKODLU", nullptr},  // Indirim_Kodu holds ten letters
  };
  open();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.kod);
    dialogs::Script script;
    ASSERT_TRUE(brackets().locate(L("Kod"), L("A")));
    toCell("Kod");
    typeCell(L(c.kod));
    if (c.siparisTuru) {
      toCell("Siparis_Turu");
      typeCell(L(c.siparisTuru));
    }
    EXPECT_FALSE(form->BitBtnYeni->isEnabled());
    press(Qt::Key_Down);  // leaving the row saves it: refused
    EXPECT_EQ(brackets().state(), DatasetState::Edit);
    EXPECT_EQ(textOf(brackets(), L("Kod")), L(c.kod));
    ASSERT_EQ(script.shown().size(), 1);
    EXPECT_EQ(script.shown().at(0).kind, dialogs::Kind::Warning);
    EXPECT_EQ(script.shown().at(0).text, kWarning);
    EXPECT_EQ(script.shown().at(0).caption, L("Hatalı Veri Girişi"));
    EXPECT_EQ(codes(), (QStringList{L("A"), L("B")}));
    EXPECT_EQ(items(), L("A:K1,K2 B:K3"));
    brackets().cancel();
  }
  // A known order type is taken.
  ASSERT_TRUE(brackets().locate(L("Kod"), L("B")));
  toCell("Siparis_Turu");
  typeCell(L("SİPARİŞ"));
  press(Qt::Key_Up);
  EXPECT_EQ(brackets().state(), DatasetState::Browse);
  EXPECT_EQ(db->scalar(L("SELECT Siparis_Turu FROM Indirim_Kalem WHERE Kod='B'")).toString(), L("SİPARİŞ"));
}

// As a picker, OK and İptal show and Enter returns the current bracket; in
// the menu's window they are hidden, Enter goes to the next cell and F2 does
// nothing.
TEST_P(IndirimDilim, EnterInThePickerReturnsTheCurrentBracket) {
  dialogs::Script script;
  script.onDialog([&](QDialog& d) {
    auto& picker = static_cast<TFormIndirim_Dilim&>(d);
    showActive(&picker);
    EXPECT_TRUE(picker.BitBtnOK->isVisible());
    EXPECT_TRUE(picker.BitBtnIptal->isVisible());
    EXPECT_EQ(picker.height(), 380);
    EXPECT_EQ(picker.DBGrid1->height(), 300);
    EXPECT_TRUE(picker.TableIndirim_Dilim->locate(L("Kod"), L("B")));
    picker.DBGrid1->view()->setFocus();
    if (const QByteArray dir = qgetenv("BALMO_SCREENSHOTS"); !dir.isEmpty() && GetParam() == Engine::SQLite)
      picker.grab().save(QString::fromLocal8Bit(dir) + L("/indirim_dilim_secim.png"));
    press(Qt::Key_Return);
    return d.result();
  });
  WindowRequest r{L("TFormIndirim_Dilim")};
  r.showing = Showing::Modal;
  QVariant chosen;
  ASSERT_EQ(windows::exec(r, &chosen), int(QDialog::Accepted));
  const QVariantMap picked = chosen.toMap();
  EXPECT_EQ(picked.value(L("Kod")).toString(), L("B"));
  EXPECT_DOUBLE_EQ(picked.value(L("Indirirm")).toDouble(), 10.0);
  EXPECT_EQ(FormIndirim_Dilim, nullptr);  // a picker is not the menu's window

  // With no bracket to choose, OK closes as cancelled.
  db->exec(L("DELETE FROM Indirim_Kalem"));
  script.onDialog([&](QDialog& d) {
    showActive(&d);
    static_cast<TFormIndirim_Dilim&>(d).DBGrid1->view()->setFocus();
    press(Qt::Key_F2);
    return d.result();
  });
  EXPECT_EQ(windows::exec(r, &chosen), int(QDialog::Rejected));
  EXPECT_FALSE(chosen.isValid());
  bracket(L("A"), 100, 5);
  bracket(L("B"), 1000, 10);

  open();
  EXPECT_FALSE(form->BitBtnOK->isVisible());
  EXPECT_FALSE(form->BitBtnIptal->isVisible());
  toCell("Kod");
  press(Qt::Key_Return);
  EXPECT_EQ(form->DBGrid1->view()->currentIndex().column(), form->DBGrid1->columnOf(L("Tutar")));
  press(Qt::Key_F2);
  EXPECT_TRUE(form->isVisible());
  EXPECT_EQ(script.shown().size(), 2);  // the two pickers
}

// "Yeni" gives the company's currency; while the row is typed "Yeni", "Satır
// Sil" and "Kapat" wait; F5 in the currency and order-type columns takes the
// pickers' choices, and not in another column.
TEST_P(IndirimDilim, NewRowsAndTheF5Pickers) {
  int pickers = 0;
  for (const char* cls : {"TFormSatis_Kur", "TFormS_Turu"})
    windows::registerWindow(L(cls), [&pickers, cls](const WindowRequest& r) {
      ++pickers;
      auto* d = new QDialog;
      d->setObjectName(L(cls).mid(1));
      d->setWindowTitle(r.caption);
      return d;
    });
  dialogs::Script script;
  open();
  press(Qt::Key_F8);
  EXPECT_EQ(brackets().state(), DatasetState::Insert);
  EXPECT_EQ(textOf(brackets(), L("Doviz")), L("TL"));
  EXPECT_EQ(form->DBGrid1->view()->currentIndex().column(), 0);
  for (QPushButton* b : {form->BitBtnYeni, form->BitBtnSil, form->BitBtnKapat}) EXPECT_FALSE(b->isEnabled());
  typeCell(L("D"));

  const auto choose = [&](const QVariant& choice) {
    script.onDialog([choice](QDialog& d) {
      d.setProperty("choice", choice);
      return int(QDialog::Accepted);
    });
  };
  toCell("Doviz");
  choose(L("USD"));
  press(Qt::Key_F5);
  toCell("Siparis_Turu");
  choose(QVariantMap{{L("Teklif_Adi"), L("SİPARİŞ")}});
  press(Qt::Key_F5);
  toCell("Tutar");
  press(Qt::Key_F5);  // nothing here
  EXPECT_EQ(pickers, 2);
  ASSERT_EQ(script.shown().size(), 2);
  EXPECT_EQ(script.shown().at(1).caption, L("Sipariş Türüleri"));
  EXPECT_EQ(textOf(brackets(), L("Doviz")), L("USD"));
  EXPECT_EQ(textOf(brackets(), L("Siparis_Turu")), L("SİPARİŞ"));
  brackets().post();
  for (QPushButton* b : {form->BitBtnYeni, form->BitBtnSil, form->BitBtnKapat}) EXPECT_TRUE(b->isEnabled());
  EXPECT_EQ(db->scalar(L("SELECT Doviz FROM Indirim_Kalem WHERE Kod='D'")).toString(), L("USD"));

  // F5 on a saved row puts it into editing.
  ASSERT_TRUE(brackets().locate(L("Kod"), L("A")));
  toCell("Doviz");
  choose(L("USD"));
  press(Qt::Key_F5);
  EXPECT_EQ(brackets().state(), DatasetState::Edit);
  EXPECT_EQ(textOf(brackets(), L("Doviz")), L("USD"));
  if (const QByteArray dir = qgetenv("BALMO_SCREENSHOTS"); !dir.isEmpty() && GetParam() == Engine::SQLite)
    form->grab().save(QString::fromLocal8Bit(dir) + L("/indirim_dilim.png"));
  brackets().cancel();
}

// The menu's command opens the window beside the frame, once.
TEST_P(IndirimDilim, TheMenuCommandOpensTheWindow) {
  dialogs::Script script;
  TFormAnaForm frame;
  frame.setGeometry(0, 0, 1024, 700);
  frame.show();
  QApplication::setActiveWindow(&frame);
  ASSERT_TRUE(QTest::qWaitForWindowActive(&frame));
  ASSERT_TRUE(frame.runCommand(L("ndirimDilimleri1Click")));
  ASSERT_NE(FormIndirim_Dilim, nullptr);
  QPointer<TFormIndirim_Dilim> opened = FormIndirim_Dilim;
  EXPECT_TRUE(opened->isWindow());
  EXPECT_TRUE(opened->isVisible());
  EXPECT_FALSE(frame.childWindows().contains(opened.data()));
  EXPECT_EQ(opened->TableIndirim_Dilim->recordCount(), 2);
  if (const QByteArray dir = qgetenv("BALMO_SCREENSHOTS"); !dir.isEmpty() && GetParam() == Engine::SQLite)
    opened->grab().save(QString::fromLocal8Bit(dir) + L("/indirim_dilim_menu.png"));
  ASSERT_TRUE(frame.runCommand(L("ndirimDilimleri1Click")));
  EXPECT_EQ(FormIndirim_Dilim, opened.data());  // brought to the front
  opened->BitBtnKapat->click();
  EXPECT_EQ(FormIndirim_Dilim, nullptr);
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(opened.isNull());
  EXPECT_TRUE(script.shown().isEmpty());
}
