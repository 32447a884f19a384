// The accessories of a repair form on a whole company of each engine, opened
// from the incoming repair window's "Aksesuar Takip" as the user opens them:
// a new item through the single-row window by its keys (an empty name is
// only asked for again, the model's defaults filled in), the current row
// edited and deleted there, a delete from the list that asks first, and
// neither window without a repair window to work on.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include "accounts/AccountsWindows.h"
#include "common/CommonWindows.h"
#include "data/DataModule1.h"
#include "data/DataModule2.h"
#include "data/Fields.h"
#include "documents/DocumentsWindows.h"
#include "fixtures/CompanyFixture.h"
#include "fixtures/Invariants.h"
#include "fixtures/WindowKeys.h"
#include "platform/DataControls.h"
#include "platform/DataGrid.h"
#include "platform/Dialogs.h"
#include "platform/Frame.h"
#include "platform/WindowRegistry.h"
#include "service/ArizaTestFixture.h"
#include "service/Ariza_Emanet.h"
#include "service/Ariza_Form.h"
#include "service/GAEmanetleri.h"
#include "service/ServiceWindows.h"
#include "shell/AnaForm.h"
#include "shell/ShellWindows.h"

namespace {

class GAEmanetleri : public ArizaTest {
 protected:
  void SetUp() override {
    ArizaTest::SetUp();
    if (HasFatalFailure()) return;
    settings();
    db->exec(L("UPDATE Sistem SET Birim='ADET'"));
    currencies(false);
    db->exec(L("INSERT INTO Ariza_Form (Islem_Turu, Ariza_Form_No, Cari_Kod, Musteri_no, Car_Kod, Tamamlandi) "
               "VALUES ('Gelen Ariza', 1, 'E1', 'M1', 'C1', 'False')"));
    key = db->scalar(L("SELECT Kayit_no FROM Ariza_Form WHERE Cari_Kod='E1'")).toLongLong();
    registerWindows();
  }

  void TearDown() override {
    closeFrame();
    EXPECT_EQ(FormAriza_Form, nullptr);
    ArizaTest::TearDown();
  }

  // The form's accessories as stored: name, quantity, unit; by Kayit_no.
  QString stored() {
    QStringList out;
    QSqlQuery& q = db->run(L("SELECT Urun, Miktar, Birim, Servis_Son_Durum FROM Ariza_Emanet WHERE Sira_No=:k "
                             "ORDER BY Kayit_no"),
                           {{L("k"), key}});
    while (q.next())
      out << QStringLiteral("%1 %2 %3 %4").arg(q.value(0).toString(), QString::number(q.value(1).toDouble()),
                                               q.value(2).toString(), q.value(3).toString());
    db->release(q);
    return out.join(L("; "));
  }

  qint64 key = 0;
};
BALMO_ON_BOTH_ENGINES(GAEmanetleri);

}  // namespace

// F8 in the list opens the row window on a new row with the model's
// defaults and the focus on the name; F2 without a name only puts the focus
// back there; typed and saved with F2, the item is the form's. Ctrl+F10 in
// the list asks: No keeps it, Yes deletes it.
TEST_P(GAEmanetleri, ANewItemByKeysAndADeleteThatAsks) {
  TFormAriza_Form* w = open();
  ASSERT_NE(w, nullptr);
  ASSERT_EQ(w->form.kayitNo(), key);
  dialogs::Script script;
  script.answer(dialogs::Answer::No).answer(dialogs::Answer::Yes);
  QStringList seen;
  script.onDialog([&](QDialog& d) {
    seen << d.objectName() + L(" ") + d.windowTitle();
    auto* list = qobject_cast<TFormGAEmanetleri*>(&d);
    EXPECT_NE(list, nullptr);
    if (!list) return int(QDialog::Rejected);
    showActive(list, list->DBGrid1->view());
    EXPECT_FALSE(list->BitBtnKaydet->isEnabled());
    press(Qt::Key_F8);
    EXPECT_EQ(stored(), L("ŞARJ ALETİ 2 ADET True"));
    EXPECT_EQ(list->emanet().recordCount(), 1);
    EXPECT_FALSE(list->emanet().editing());
    screenshot(list, "GAEmanetleri");

    list->DBGrid1->view()->setFocus();
    press(Qt::Key_F10, Qt::ControlModifier);  // No
    EXPECT_EQ(stored(), L("ŞARJ ALETİ 2 ADET True"));
    press(Qt::Key_F10, Qt::ControlModifier);  // Yes
    EXPECT_EQ(stored(), QString());
    EXPECT_TRUE(list->emanet().isEmpty());
    press(Qt::Key_Escape);
    return d.result();
  });
  script.onDialog([&](QDialog& d) {
    seen << d.objectName() + L(" ") + d.windowTitle();
    auto* row = qobject_cast<TFormAriza_Emanet*>(&d);
    EXPECT_NE(row, nullptr);
    if (!row) return int(QDialog::Rejected);
    showActive(row);
    Dataset& e = row->emanet();
    EXPECT_EQ(e.state(), DatasetState::Insert);
    EXPECT_EQ(focused(), row->DBEditUrun);
    EXPECT_EQ(row->DBEditBirim->text(), L("ADET"));
    EXPECT_TRUE(row->BitBtnKaydet->isEnabled());
    EXPECT_FALSE(row->BitBtnYeni->isEnabled());
    EXPECT_FALSE(row->BitBtnKapat->isEnabled());
    row->DBEditMiktar->setFocus();
    press(Qt::Key_F2);  // no name yet
    EXPECT_EQ(e.state(), DatasetState::Insert);
    EXPECT_EQ(focused(), row->DBEditUrun);
    typeIntoFocus(L("ŞARJ ALETİ"));
    press(Qt::Key_Return);
    EXPECT_EQ(focused(), row->DBEditMiktar);
    retype(row->DBEditMiktar, L("2"));
    press(Qt::Key_F2);
    EXPECT_FALSE(e.editing());
    EXPECT_TRUE(row->BitBtnYeni->isEnabled());
    EXPECT_FALSE(row->BitBtnKaydet->isEnabled());
    screenshot(row, "Ariza_Emanet");
    press(Qt::Key_Escape);  // "Kapat"
    return d.result();
  });
  w->AksesuarTakip1->trigger();
  EXPECT_EQ(seen, (QStringList{L("FormGAEmanetleri Gelen Arıza Emanetleri"),
                               L("FormAriza_Emanet Arızalı Ürünle Gelen Parça")}));
  EXPECT_EQ(messages(script), (QStringList{L("Kayıt Sil: Aktif Kaydı Silmek İstediğinize Eminmisiniz...?"),
                                           L("Kayıt Sil: Aktif Kaydı Silmek İstediğinize Eminmisiniz...?")}));
  EXPECT_TRUE(script.unanswered().isEmpty());
  EXPECT_TRUE(script.unused().isEmpty());
  expectInvariants();
}

// A double click in the list opens the row window on that row: F7 and F2
// change it, Esc while typing gives a change up, F10 deletes after the
// question. An item typed and left in the window is given up as it closes.
TEST_P(GAEmanetleri, TheRowWindowChangesAndDeletesTheClickedRow) {
  for (const char* urun : {"KABLO", "KUMANDA"})
    db->exec(L("INSERT INTO Ariza_Emanet (Sira_No, Urun, Miktar, Birim, Servis_Son_Durum) VALUES (:k, :u, 1, 'ADET', "
               "'True')"),
             {{L("k"), key}, {L("u"), L(urun)}});
  TFormAriza_Form* w = open();
  ASSERT_NE(w, nullptr);
  const auto throughList = [&](const std::function<void(TFormAriza_Emanet&)>& drive) {
    dialogs::Script script;
    script.answer(dialogs::Answer::Yes);
    script.onDialog([&](QDialog& d) {
      auto* list = qobject_cast<TFormGAEmanetleri*>(&d);
      if (!list) return int(QDialog::Rejected);
      showActive(list, list->DBGrid1->view());
      QTableView* v = list->DBGrid1->view();
      const QPoint cell = v->visualRect(v->model()->index(v->model()->rowCount() - 1, 1)).center();
      QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, cell);
      QTest::mouseDClick(v->viewport(), Qt::LeftButton, {}, cell);
      press(Qt::Key_Escape);
      return d.result();
    });
    script.onDialog([&](QDialog& d) {
      auto* row = qobject_cast<TFormAriza_Emanet*>(&d);
      if (!row) return int(QDialog::Rejected);
      showActive(row, row->DBEditAciklama);
      drive(*row);
      return int(QDialog::Rejected);
    });
    w->AksesuarTakip1->trigger();
    EXPECT_TRUE(script.unanswered().isEmpty());
    return messages(script);
  };

  throughList([](TFormAriza_Emanet& row) {
    EXPECT_EQ(row.DBEditUrun->text(), L("KUMANDA"));
    press(Qt::Key_F7);
    ASSERT_EQ(row.emanet().state(), DatasetState::Edit);
    EXPECT_EQ(focused(), row.DBEditUrun);
    retype(row.DBEditUrun, L("KUMANDA PİLİ"));
    press(Qt::Key_F2);
    EXPECT_FALSE(row.emanet().editing());
    press(Qt::Key_F7);
    retype(row.DBEditUrun, L("YANLIŞ"));
    press(Qt::Key_Escape);  // "İptal"
    EXPECT_FALSE(row.emanet().editing());
    EXPECT_EQ(row.DBEditUrun->text(), L("KUMANDA PİLİ"));
  });
  EXPECT_EQ(stored(), L("KABLO 1 ADET True; KUMANDA PİLİ 1 ADET True"));

  const QStringList asked = throughList([](TFormAriza_Emanet& row) {
    EXPECT_EQ(row.DBEditUrun->text(), L("KUMANDA PİLİ"));
    press(Qt::Key_F10);
    EXPECT_EQ(row.emanet().recordCount(), 1);
    // A new item typed and never saved goes with the window.
    press(Qt::Key_F8);
    typeIntoFocus(L("ÇANTA"));
  });
  EXPECT_EQ(asked, QStringList{L("Kayıt Sil: Aktif Kaydı Silmek İstediğinize Eminmisiniz...?")});
  EXPECT_EQ(stored(), L("KABLO 1 ADET True"));
  EXPECT_FALSE(w->form.TableAriza_Emanet.editing());
  expectInvariants();
}

// Opened by name with no repair window above the opener, neither window
// opens and nothing is shown.
TEST_P(GAEmanetleri, NeitherWindowOpensWithoutARepairWindow) {
  for (const char* name : {"TFormGAEmanetleri", "TFormAriza_Emanet"}) {
    SCOPED_TRACE(name);
    dialogs::Script script;
    WindowRequest r{L(name)};
    r.showing = Showing::Modal;
    EXPECT_EQ(windows::exec(r), int(QDialog::Rejected));
    EXPECT_TRUE(script.shown().isEmpty());
  }
}
