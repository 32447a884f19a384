// The collection channels window opened from the main window's command on a
// whole company of each engine: a new channel's defaults, the account taken
// through the lookup (F5) with its bank, branch, currency and codes, the
// instalment count copied to the customer's, a mail-order channel saved
// without single payment, an incomplete channel refused and kept open, the
// calculator only on writable number boxes, the account group emptied with
// Delete, the list grouped by account number, and Enter and the arrows
// through the boxes in the order they stand.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QTableView>
#include <QToolButton>

#include "CashbankFixture.h"
#include "cashbank/accounts/HesapNoAra.h"
#include "cashbank/accounts/Hesap_Durum.h"
#include "platform/DataControls.h"
#include "platform/DataGrid.h"

namespace {

class Hesap_Durum : public CashbankTest {
 protected:
  void SetUp() override {
    CashbankTest::SetUp();
    if (HasFatalFailure()) return;
    for (const char* t : {"Hesap_No", "Banka_Hesap_Durum", "Bnk_Hesap_Grup"}) db->exec(L("DELETE FROM %1").arg(L(t)));
    db->exec(
        L("INSERT INTO Hesap_No (Hesap_no, Banka, Sube, Kur, Muhasebe_Kodu, Msr_Muhasebe_Kodu) "
          "VALUES ('USD-1', 'Garanti', 'Kadıköy', 'USD', '102.02', '770.02')"));
    for (const char* g : {"KARTLAR", "HAVALE"})
      db->exec(L("INSERT INTO Bnk_Hesap_Grup (Hesap_Grup_Adi) VALUES (:g)"), {{L("g"), L(g)}});
    // Two channels of another account, entered before.
    for (const char* ad : {"ANA HESAP", "TAKSİTLİ"})
      db->exec(L("INSERT INTO Banka_Hesap_Durum (Islem_Adi, Hesap_Kodu, Banka, Doviz, Taksit_Sayisi) "
                 "VALUES (:a, 'TL-1', 'Ziraat', 'TL', 1)"),
               {{L("a"), L(ad)}});
  }

  TFormHesap_Durum* open() {
    auto* w = openFromCommand<TFormHesap_Durum>("dxBarButton12Click", "TFormHesap_Durum");
    if (w) w->dxDBGrid1->view()->setFocus();
    return w;
  }
  static Dataset& kanallar() { return DataModule1->ADOQueryHesap_Durum; }

  // F5 in the account box with the lookup answered by Enter on USD-1.
  void pickAccount(TFormHesap_Durum* w) {
    w->DBEdit2->setFocus();
    dialogs::Script script;
    script.onDialog([](QDialog& d) {
      auto& l = dynamic_cast<TFormHesapNoAra&>(d);
      showActive(&l);
      EXPECT_TRUE(l.TableHesapNoAra.locate(L("Hesap_no"), L("USD-1")));
      press(Qt::Key_Return);
      return l.result();
    });
    press(Qt::Key_F5);
    EXPECT_TRUE(script.unused().isEmpty()) << "the lookup did not open";
  }

  // Arrow keys on the focused list until it shows text.
  static void choose(QComboBox* box, const QString& text) {
    box->setFocus();
    const int target = box->findText(text);
    ASSERT_GE(target, 0) << text.toStdString();
    while (box->currentIndex() != target) press(box->currentIndex() < target ? Qt::Key_Down : Qt::Key_Up);
  }

  // The stored channel of that name as "field=value" for the named fields.
  QString stored(const char* name, const QStringList& fields) {
    QSqlQuery& q = db->run(L("SELECT %1 FROM Banka_Hesap_Durum WHERE Islem_Adi = :a").arg(fields.join(L(", "))),
                           {{L("a"), L(name)}});
    QStringList out;
    if (q.next())
      for (int i = 0; i < fields.size(); ++i) out << fields[i] + L("=") + q.value(i).toString();
    db->release(q);
    return out.join(L(" "));
  }
};
BALMO_ON_BOTH_ENGINES(Hesap_Durum);

}  // namespace

// F8: the defaults of a new channel and "İlk Hesap Çek" closed; the name
// typed, the account through F5, "Viza Taksit" 3 carried into "Müşt. Taksit",
// which then changes on its own; F2 stores it under its account's group in
// the list.
TEST_P(Hesap_Durum, ANewChannelWithItsAccountFromTheLookup) {
  TFormHesap_Durum* w = open();
  ASSERT_NE(w, nullptr);
  EXPECT_FALSE(w->BitBtnKaydet->isEnabled());
  EXPECT_FALSE(w->BitBtniptal->isEnabled());
  dialogs::Script script;
  press(Qt::Key_F8);
  ASSERT_EQ(kanallar().state(), DatasetState::Insert);
  EXPECT_EQ(focused(), w->DBEdit1);
  EXPECT_FALSE(w->dxDBGrid1->isEnabled());
  EXPECT_FALSE(w->BitBtn1->isEnabled());
  EXPECT_EQ(w->DBComboBox1->currentText(), L("Gün"));
  EXPECT_EQ(w->DBComboBox2->currentText(), L("Aynı Gün"));
  EXPECT_EQ(w->DBEdit9->text(), L("1"));
  EXPECT_EQ(w->DBEdit11->text(), L("0"));
  EXPECT_EQ(w->DBEdit2->text(), QString());
  const struct {
    DBCheckBox* box;
    bool ticked;
  } ticks[] = {{w->DBCheckBox1, true},
               {w->DBCheckBox2, true},
               {w->DBCheckBox3, false},
               {w->DBCheckBox4, true},
               {w->DBCheckBox5, true}};
  for (const auto& t : ticks) EXPECT_EQ(t.box->isChecked(), t.ticked) << t.box->text().toStdString();
  EXPECT_FALSE(w->DBCheckBox4->isEnabled());
  EXPECT_EQ(w->DBComboBox1->count(), 4);
  EXPECT_EQ(w->DBComboBox2->itemText(2), L("Tatil Olmayan Sonraki Gün"));

  typeIntoFocus(L("POS 3 TAKSİT"));
  pickAccount(w);
  EXPECT_EQ(w->DBEdit3->text() + L("/") + w->DBEdit4->text() + L("/") + w->DBEdit5->text(), L("Garanti/Kadıköy/USD"));
  retype(w->DBEdit9, L("3"));
  press(Qt::Key_Return);
  EXPECT_EQ(w->DBEdit12->text(), L("3"));
  retype(w->DBEdit12, L("2"));
  press(Qt::Key_Return);
  EXPECT_EQ(w->DBEdit9->text(), L("3"));
  screenshot("Hesap_Durum");
  press(Qt::Key_F2);
  EXPECT_EQ(messages(script), QStringList());
  EXPECT_EQ(kanallar().state(), DatasetState::Browse);
  EXPECT_TRUE(w->dxDBGrid1->isEnabled());
  EXPECT_EQ(stored("POS 3 TAKSİT", {L("Hesap_Kodu"), L("Banka"), L("Sube"), L("Doviz"), L("Muhasebe_Kodu"),
                                    L("Msr_Muhasebe_Kodu"), L("Taksit_Sayisi"), L("Must_Taksitleri"), L("Vade_Frk_Yns"),
                                    L("Mail_Order"), L("Tam_Ay"), L("Odeme_Tar_Sekli")}),
            L("Hesap_Kodu=USD-1 Banka=Garanti Sube=Kadıköy Doviz=USD Muhasebe_Kodu=102.02 "
              "Msr_Muhasebe_Kodu=770.02 Taksit_Sayisi=3 Must_Taksitleri=2 Vade_Frk_Yns=True Mail_Order=False "
              "Tam_Ay=True Odeme_Tar_Sekli=Gün"));

  // The list: one heading per account number, in order, each followed by its channels.
  QStringList shown;
  for (int r = 0; r < w->dxDBGrid1->model()->rowCount(); ++r) {
    const int row = w->dxDBGrid1->datasetRow(r);
    shown << (row < 0 ? L("#") : kanallar().valueAt(row, kanallar().field(L("Islem_Adi")).index()).toString());
  }
  EXPECT_EQ(shown, (QStringList{L("#"), L("ANA HESAP"), L("TAKSİTLİ"), L("#"), L("POS 3 TAKSİT")}));
}

// "Mail Order" opens "İlk Hesap Çek" and closing it closes the box again;
// saved, the channel loses "Tek Çekim".
TEST_P(Hesap_Durum, AMailOrderChannelIsSavedWithoutSinglePayment) {
  TFormHesap_Durum* w = open();
  ASSERT_NE(w, nullptr);
  dialogs::Script script;
  press(Qt::Key_F8);
  typeIntoFocus(L("MAIL ORDER"));
  pickAccount(w);
  w->DBCheckBox3->click();
  EXPECT_TRUE(w->DBCheckBox4->isEnabled());
  w->DBCheckBox3->click();
  EXPECT_FALSE(w->DBCheckBox4->isEnabled());
  w->DBCheckBox3->click();
  w->DBCheckBox4->click();
  EXPECT_TRUE(w->DBCheckBox1->isChecked());
  press(Qt::Key_F2);
  EXPECT_EQ(messages(script), QStringList());
  EXPECT_EQ(stored("MAIL ORDER", {L("Mail_Order"), L("Vade_Frk_Yns"), L("Ilk_Hesap_Visa_Degil")}),
            L("Mail_Order=True Vade_Frk_Yns=False Ilk_Hesap_Visa_Degil=False"));
  EXPECT_FALSE(w->DBCheckBox1->isChecked());
  // Standing on another channel, the box follows that one.
  ASSERT_TRUE(kanallar().locate(L("Islem_Adi"), L("TAKSİTLİ")));
  EXPECT_FALSE(w->DBCheckBox4->isEnabled());
  ASSERT_TRUE(kanallar().locate(L("Islem_Adi"), L("MAIL ORDER")));
  EXPECT_TRUE(w->DBCheckBox4->isEnabled());
}

// A channel without a name, without an account or with a name of spaces:
// F2 tells "Bilgi Eksikliği", writes nothing and leaves the entry open; a
// rate out of range is told in the rule's own words, also kept open. Esc
// then gives it up and a second Esc closes the window.
TEST_P(Hesap_Durum, AnIncompleteChannelIsRefusedAndKeptOpen) {
  TFormHesap_Durum* w = open();
  ASSERT_NE(w, nullptr);
  const QString eksik = L("Bilgi Eksikliği: Bilgilerin Eksiksiz Doldurulduğuna Emin Olunuz...!");
  const struct {
    const char* name;
    const char* ad;
    bool account;
    const char* oran;
    QString told;
  } cases[] = {
      {"no name", nullptr, true, nullptr, eksik},
      {"no account", "POS", false, nullptr, eksik},
      {"a name of spaces", "   ", true, nullptr, eksik},
      {"a rate of 100", "POS", true, "100",
       L("Oran Hatası: POS Kanalının Banka Oranı (100) 0 İle 100 Arasında Olmalıdır...!")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    w->dxDBGrid1->view()->setFocus();
    dialogs::Script script;
    press(Qt::Key_F8);
    if (c.ad) typeIntoFocus(L(c.ad));
    if (c.account) pickAccount(w);
    w->DBEdit6->setFocus();
    if (c.oran) typeIntoFocus(L(c.oran));
    press(Qt::Key_F2);
    EXPECT_EQ(messages(script), QStringList{c.told});
    EXPECT_EQ(kanallar().state(), DatasetState::Insert);
    EXPECT_TRUE(w->BitBtnKaydet->isEnabled());
    EXPECT_EQ(count(L("SELECT COUNT(*) FROM Banka_Hesap_Durum")), 2);
    press(Qt::Key_Escape);
    EXPECT_EQ(kanallar().state(), DatasetState::Browse);
  }
  EXPECT_TRUE(w->isVisible());
  press(Qt::Key_Escape);
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(FormHesap_Durum, nullptr);
}

// F6 (and its button) opens the calculator only on a number box that takes
// input: the result goes into the channel. Text boxes, the read-only boxes
// and a browsing channel open nothing.
TEST_P(Hesap_Durum, TheCalculatorOnlyOnWritableNumbers) {
  QVariant offered;
  int opened = 0;
  // Stands in for the documents' calculator: hands back 6.
  windows::registerWindow(L("TFormHesapMakinasi"), [&](const WindowRequest& r) -> QWidget* {
    ++opened;
    offered = r.extra.value(L("value"));
    auto* d = new QDialog;
    d->setProperty("choice", 6.0);
    return d;
  });
  TFormHesap_Durum* w = open();
  ASSERT_NE(w, nullptr);
  dialogs::Script script;
  const auto acceptAll = [&script] {
    for (int i = 0; i < 2; ++i) script.onDialog([](QDialog&) { return int(QDialog::Accepted); });
  };
  acceptAll();

  // Browsing: the boxes take no input.
  w->DBEdit6->setFocus();
  press(Qt::Key_F6);
  EXPECT_EQ(opened, 0);

  ASSERT_TRUE(kanallar().locate(L("Islem_Adi"), L("TAKSİTLİ")));
  w->dxDBGrid1->view()->setFocus();
  press(Qt::Key_F7);
  ASSERT_EQ(kanallar().state(), DatasetState::Edit);
  const struct {
    QWidget* control;
    const char* field;  // written, or nullptr: nothing opens
    bool button;
  } cases[] = {
      {w->DBEdit6, "Visa_Oran", false}, {w->DBEdit9, "Taksit_Sayisi", true}, {w->DBEdit1, nullptr, false},
      {w->DBEdit3, nullptr, false},     {w->DBEdit5, nullptr, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.control->objectName().toStdString());
    const int before = opened;
    c.control->setFocus();
    if (c.button)
      w->BitBtn6->click();
    else
      press(Qt::Key_F6);
    EXPECT_EQ(opened, before + (c.field ? 1 : 0));
    if (c.field) EXPECT_DOUBLE_EQ(kanallar().field(L(c.field)).asFloat(), 6);
  }
  EXPECT_DOUBLE_EQ(offered.toDouble(), 1) << "the calculator starts from the instalments";
  EXPECT_EQ(textOf(kanallar(), L("Islem_Adi")), L("TAKSİTLİ"));
  w->DBEdit1->setFocus();
  press(Qt::Key_F2);
  EXPECT_EQ(messages(script), QStringList());
  EXPECT_EQ(stored("TAKSİTLİ", {L("Visa_Oran"), L("Taksit_Sayisi"), L("Must_Taksitleri")}),
            L("Visa_Oran=6 Taksit_Sayisi=6 Must_Taksitleri=6"));
}

// The account group: chosen from the list, emptied with Delete; Ctrl+F10
// asks and deletes the channel on Yes only.
TEST_P(Hesap_Durum, TheGroupIsEmptiedAndAChannelDeletedAfterTheQuestion) {
  TFormHesap_Durum* w = open();
  ASSERT_NE(w, nullptr);
  ASSERT_TRUE(kanallar().locate(L("Islem_Adi"), L("TAKSİTLİ")));
  dialogs::Script script;
  press(Qt::Key_F7);
  EXPECT_EQ(w->DBLookupComboBox1->count(), 2);
  choose(w->DBLookupComboBox1, L("KARTLAR"));
  EXPECT_EQ(textOf(kanallar(), L("Hesap_Grubu")), L("KARTLAR"));
  press(Qt::Key_Delete);
  EXPECT_EQ(textOf(kanallar(), L("Hesap_Grubu")), QString());
  EXPECT_EQ(w->DBLookupComboBox1->currentText(), QString());
  choose(w->DBLookupComboBox1, L("HAVALE"));
  press(Qt::Key_F2);
  EXPECT_EQ(stored("TAKSİTLİ", {L("Hesap_Grubu")}), L("Hesap_Grubu=HAVALE"));

  w->dxDBGrid1->view()->setFocus();
  script.answer(dialogs::Answer::No).answer(dialogs::Answer::Yes);
  for (int i = 0; i < 2; ++i) press(Qt::Key_F10, Qt::ControlModifier);
  EXPECT_EQ(messages(script).value(0), L("Hesap Bilgisini Silme: Aktif Kaydı Silmek İstediğinize Eminmisiniz...?"));
  EXPECT_EQ(count(L("SELECT COUNT(*) FROM Banka_Hesap_Durum WHERE Islem_Adi = 'TAKSİTLİ'")), 0);
  EXPECT_EQ(count(L("SELECT COUNT(*) FROM Banka_Hesap_Durum")), 1);
}

// Enter goes down the left column and on into the right one; Up goes back;
// in the list the arrows move between channels.
TEST_P(Hesap_Durum, EnterAndTheArrowsMoveThroughTheBoxes) {
  TFormHesap_Durum* w = open();
  ASSERT_NE(w, nullptr);
  dialogs::Script script;
  press(Qt::Key_F8);
  ASSERT_EQ(focused(), w->DBEdit1);
  const QWidget* down[] = {w->DBEdit2, w->DBLookupComboBox1, w->DBEdit6, w->DBEdit7, w->DBEdit8};
  for (const QWidget* next : down) {
    press(Qt::Key_Return);
    EXPECT_EQ(focused(), next) << next->objectName().toStdString();
  }
  press(Qt::Key_Up);
  EXPECT_EQ(focused(), w->DBEdit7);
  press(Qt::Key_Escape);
  w->dxDBGrid1->view()->setFocus();
  ASSERT_TRUE(kanallar().locate(L("Islem_Adi"), L("ANA HESAP")));
  press(Qt::Key_Down);
  EXPECT_EQ(focused(), w->dxDBGrid1->view());
  EXPECT_EQ(textOf(kanallar(), L("Islem_Adi")), L("TAKSİTLİ"));
}
