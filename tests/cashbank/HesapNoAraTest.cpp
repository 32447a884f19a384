// The bank account lookup as its callers open it, on a whole company of each
// engine: from the settings window, whose default account and card terms it
// fills; from the collection channels window, where F8 defines a new account
// and the list shows it at once. The balance boxes follow the current
// account: its own bank movements only, empty without any.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

#include "CashbankFixture.h"
#include "cashbank/accounts/BankaHesap.h"
#include "cashbank/accounts/HesapNoAra.h"
#include "cashbank/accounts/Hesap_Durum.h"
#include "common/BankaAra.h"
#include "platform/DataControls.h"
#include "platform/DataGrid.h"
#include "shell/Ayarlar.h"

namespace {

class HesapNoAra : public CashbankTest {
 protected:
  void SetUp() override {
    CashbankTest::SetUp();
    if (HasFatalFailure()) return;
    for (const char* t : {"Hesap_No", "Cari", "Banka_Hesap_Durum"}) db->exec(L("DELETE FROM %1").arg(L(t)));
    struct Account {
      const char *no, *banka, *sube, *kur;
      double oran, gun;
      const char *muh, *msr;
    };
    for (const Account& a : {Account{"TL-1", "Ziraat", "Merkez", "TL", 2.5, 30, "102.01", "770.01"},
                             Account{"USD-1", "Garanti", "Kadıköy", "USD", 1.5, 45, "102.02", "770.02"},
                             Account{"", "Akbank", "Levent", "TL", 0, 0, "", ""}})
      db->exec(L("INSERT INTO Hesap_No (Hesap_no, Banka, Sube, Kur, Visa_Oran, Visa_Vade_Gun, Muhasebe_Kodu, "
                 "Msr_Muhasebe_Kodu) VALUES (:n, :b, :s, :k, :o, :g, :m, :r)"),
               {{L("n"), L(a.no)},
                {L("b"), L(a.banka)},
                {L("s"), L(a.sube)},
                {L("k"), L(a.kur)},
                {L("o"), a.oran},
                {L("g"), a.gun},
                {L("m"), L(a.muh)},
                {L("r"), L(a.msr)}});
    // TL-1 has three bank movements; one movement names no account (the
    // account without a number must not claim it); a customer movement of
    // TL-1 without a bank side does not count.
    for (const auto& [key, hesap, borc, alacak] : {std::tuple{"B1", "TL-1", 100.0, 0.0},
                                                   {"B2", "TL-1", 50.0, 0.0},
                                                   {"B3", "TL-1", 0.0, 30.0},
                                                   {"B4", "", 999.0, 0.0},
                                                   {"B5", "TL-1", 0.0, 0.0}})
      db->exec(L("INSERT INTO Cari (Cari_Kodu_A, Hesap_No, Banka_Borc, Banka_Alacak) VALUES (:a, :h, :b, :c)"),
               {{L("a"), L(key)}, {L("h"), L(hesap)}, {L("b"), borc}, {L("c"), alacak}});
  }

  // A picture of a dialog of its own, when BALMO_SCREENSHOTS names a folder.
  static void shot(QWidget& w, const char* name) {
    if (const QByteArray dir = qgetenv("BALMO_SCREENSHOTS"); !dir.isEmpty())
      w.grab().save(QString::fromLocal8Bit(dir) + QLatin1Char('/') + L(name) + L(".png"));
  }

  static QString balance(const TFormHesapNoAra& w) {
    return w.Borc->text() + L(" / ") + w.Alacak->text() + L(" / ") + w.Kalan->text();
  }
};
BALMO_ON_BOTH_ENGINES(HesapNoAra);

}  // namespace

// "Program Ayarları", the bank account's button: the lookup lists every
// account of every bank with the balance of the row it stands on; Enter on
// Ziraat's account fills the default account and its card terms, and OK
// stores them.
TEST_P(HesapNoAra, TheLookupFillsTheSettingsWindow) {
  dialogs::Script script;
  QString caption, listed;
  QWidget* owner = nullptr;
  QStringList balances;
  script.onDialog([&](QDialog& d) {
    auto& settings = dynamic_cast<TFormAyarlar&>(d);
    showActive(&settings);
    settings.chooserOf(L("Sistem"), L("Banka_Hesap_No"))->click();
    EXPECT_EQ(textOf(DataModule2->TableSistem, L("Banka_Hesap_No")), L("TL-1"));
    EXPECT_EQ(DataModule2->TableSistem.field(L("Visa_Gun")).asInteger(), 30);
    EXPECT_DOUBLE_EQ(DataModule2->TableSistem.field(L("Visa_Oran")).asFloat(), 2.5);
    settings.BitBtn1->click();
    return settings.result();
  });
  script.onDialog([&](QDialog& d) {
    auto& w = dynamic_cast<TFormHesapNoAra&>(d);
    showActive(&w);
    caption = w.windowTitle();
    owner = w.parentWidget();
    listed = listedColumn(w.TableHesapNoAra, L("Hesap_no"));
    EXPECT_EQ(focused(), w.DBGrid1->view());
    // Akbank's account without a number, Garanti's without movements, Ziraat's.
    for (int row = 0; row < 3; ++row) {
      balances << listedColumn(w.TableHesapNoAra, L("Banka")).split(L(",")).value(row) + L(": ") + balance(w);
      if (row < 2) press(Qt::Key_Down);
    }
    shot(w, "HesapNoAra");
    press(Qt::Key_Return);
    return w.result();
  });
  ASSERT_TRUE(anaForm()->runCommand(L("ProgramAyalar1Click")));
  EXPECT_TRUE(script.unused().isEmpty()) << script.unused().join(L("; ")).toStdString();
  EXPECT_EQ(caption, L("Hesap Numarasına Göre Ara"));
  EXPECT_NE(owner, nullptr);
  EXPECT_EQ(listed, L(",USD-1,TL-1"));
  EXPECT_EQ(balances, (QStringList{L("Akbank:  /  / "), L("Garanti:  /  / "), L("Ziraat: 150,00 / 30,00 / 120,00")}));
  EXPECT_EQ(db->scalar(L("SELECT Banka_Hesap_No FROM Sistem")).toString(), L("TL-1"));
  EXPECT_EQ(db->scalar(L("SELECT Visa_Gun FROM Sistem")).toInt(), 30);
  EXPECT_DOUBLE_EQ(db->scalar(L("SELECT Visa_Oran FROM Sistem")).toDouble(), 2.5);
}

// "H.No Ekle (F8)" opens the account window by name, modally over the
// lookup; the account defined there is listed when it closes, and Enter on
// it hands it to the channel being typed. İptal hands back nothing.
TEST_P(HesapNoAra, F8DefinesAnAccountThatIsListedAtOnce) {
  db->exec(L("DELETE FROM Banka"));
  db->exec(L("DELETE FROM Sube"));
  db->exec(L("INSERT INTO Banka (Banka) VALUES ('Garanti')"));
  db->exec(L("INSERT INTO Sube (Banka, Sube) VALUES ('Garanti', 'Kadıköy')"));
  db->exec(L("UPDATE Sistem SET Islem_Kur = 'EUR'"));
  DataModule2->TableSistem.close();
  DataModule2->TableSistem.open();
  for (Dataset* d : {&DataModule1->TableBanka, &DataModule1->TableSube, &DataModule1->TableBankaHesap}) d->close();
  auto* w = openFromCommand<TFormHesap_Durum>("dxBarButton12Click", "TFormHesap_Durum");
  ASSERT_NE(w, nullptr);
  w->dxDBGrid1->view()->setFocus();
  press(Qt::Key_F8);
  w->DBEdit2->setFocus();

  dialogs::Script script;
  TFormHesapNoAra* lookup = nullptr;
  QString before, after;
  script.onDialog([&](QDialog& d) {
    lookup = &dynamic_cast<TFormHesapNoAra&>(d);
    showActive(lookup);
    before = listedColumn(lookup->TableHesapNoAra, L("Hesap_no"));
    press(Qt::Key_F8);
    after = listedColumn(lookup->TableHesapNoAra, L("Hesap_no"));
    EXPECT_TRUE(lookup->TableHesapNoAra.locate(L("Hesap_no"), L("EUR-1")));
    EXPECT_EQ(balance(*lookup), L(" /  / "));
    lookup->DBGrid1->view()->setFocus();
    press(Qt::Key_Return);
    return lookup->result();
  });
  QString accountWindow;
  script.onDialog([&](QDialog& d) {
    auto* a = dynamic_cast<TFormBankaHesap*>(&d);
    if (!a) return int(QDialog::Rejected);
    accountWindow = d.windowTitle() + L(" over ") + (d.parentWidget() == lookup ? L("the lookup") : L("?"));
    showActive(a, a->DBGrid1->view());
    if (!DataModule1->TableBanka.locate(L("Banka"), L("Garanti"))) return int(QDialog::Rejected);
    press(Qt::Key_F8);  // the branch picker: Kadıköy
    typeIntoFocus(L("EUR-1"));
    press(Qt::Key_F2);
    a->BitBtnKapat->click();
    return a->result();
  });
  script.onDialog([](QDialog& d) {
    auto* p = dynamic_cast<TFormBankaAra*>(&d);
    if (!p || !p->listDataset()->locate(p->listField(), L("Kadıköy"))) return int(QDialog::Rejected);
    return int(QDialog::Accepted);
  });
  press(Qt::Key_F5);
  EXPECT_TRUE(script.unused().isEmpty()) << script.unused().join(L("; ")).toStdString();
  EXPECT_EQ(messages(script), QStringList());
  EXPECT_EQ(accountWindow, L("Banka Hesap Numarası over the lookup"));
  EXPECT_EQ(before, L(",USD-1,TL-1"));
  EXPECT_EQ(after, L(",EUR-1,USD-1,TL-1"));
  Dataset& k = DataModule1->ADOQueryHesap_Durum;
  EXPECT_EQ(k.state(), DatasetState::Insert);
  EXPECT_EQ(textOf(k, L("Hesap_Kodu")) + L(" ") + textOf(k, L("Doviz")) + L(" ") + textOf(k, L("Muhasebe_Kodu")),
            L("EUR-1 EUR "));

  // Cancelled, the lookup leaves the channel as it was.
  dialogs::Script cancelled;
  cancelled.onDialog([](QDialog& d) {
    auto& l = dynamic_cast<TFormHesapNoAra&>(d);
    showActive(&l);
    press(Qt::Key_Escape);
    return l.result();
  });
  press(Qt::Key_F5);
  EXPECT_EQ(textOf(k, L("Hesap_Kodu")), L("EUR-1"));
  press(Qt::Key_Escape);
}
