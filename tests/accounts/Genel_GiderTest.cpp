// The expense-account window and its picker on a whole company of each
// engine, driven by their keys: the code proposed from the name, the
// register row kept in step on add and change and left untouched by a
// refused save, name and code locked while the code has movements, the
// delete guard, and the picker's searches.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include "accounts/AccountsWindows.h"
#include "accounts/Genel_Gider.h"
#include "accounts/Genel_Gider_Ara.h"
#include "data/DataModule1.h"
#include "data/DataModule2.h"
#include "data/Fields.h"
#include "data/Hesap_Plani.h"
#include "data/Hooks.h"
#include "fixtures/CompanyFixture.h"
#include "fixtures/WindowKeys.h"
#include "platform/DataControls.h"
#include "platform/DataGrid.h"
#include "platform/Dataset.h"
#include "platform/Dialogs.h"
#include "platform/WindowRegistry.h"
#include "shell/AnaForm.h"

namespace {

// Shared fixture of the expense-account tests. A test seeds rows straight into the database, opens
// the window, drives it with keys or clicks, then reads the outcome back through the shared
// dataset or by SQL. The fixture owns the window, at most one at a time.
class GenelGider : public CompanyTest {
 protected:
  GenelGider() { wholeCompany = true; }

  void SetUp() override {
    CompanyTest::SetUp();
    if (HasFatalFailure()) return;
    // Cari_Sahis_Ayni='True' turns the code proposal on; the tests that need another value of
    // either setting overwrite it. The rows are written before the modules are created, so these
    // start from them.
    db->exec(L("UPDATE Sistem SET Musteri_Yuzde='1', Cari_Sahis_Ayni='True'"));
    db->exec(L("INSERT INTO Genel_Gider_Turu (Genel_Gider_Turu) VALUES ('SABİT')"));
    db->forgetCatalogue();
    createModules();
    windows::clearRegistry();
    registerAccountsWindows();
  }
  void TearDown() override {
    // The window goes before the base class takes the company down, since it works on the modules'
    // datasets. Deleting a null pointer does nothing, so tests that open no window need no care.
    delete form;
    windows::clearRegistry();
    CompanyTest::TearDown();
  }

  // Occupies a code in the register without an expense account behind it. Ad, Soyad and Telefon1
  // stay unset, so registerOf reads such a row back as "BANKA||||Müşteri".
  void registerRow(const QString& kod, const QString& cins = L("Müşteri")) {
    db->exec(L("INSERT INTO Cari_Kod (Cari_Kod, Personel_Kod, Cins) VALUES (:k, :k, :c)"),
             {{L("k"), kod}, {L("c"), cins}});
  }
  // An expense account with its register row, as the window writes them.
  void expense(const QString& name, const QString& kod, const QString& ad = {}) {
    // The two tables are tied by Cari_Kod. In the register, Personel_Kod holds the account's name
    // here, not its code, and Ad repeats the payee.
    db->exec(L("INSERT INTO Genel_Gider (Genel_Gider, Cari_Kod, Yatirilan_Sahip_Ad, Genel_Gider_Turu) "
               "VALUES (:g, :k, :a, 'SABİT')"),
             {{L("g"), name}, {L("k"), kod}, {L("a"), ad}});
    db->exec(L("INSERT INTO Cari_Kod (Cari_Kod, Personel_Kod, Ad, Cins) VALUES (:k, :g, :a, 'Genel Giderler')"),
             {{L("g"), name}, {L("k"), kod}, {L("a"), ad}});
  }
  // One Cari row carrying the code is all it takes to lock the account's name and code and to
  // refuse its delete.
  void movement(const QString& kod) { db->exec(L("INSERT INTO Cari (Car_Kod) VALUES (:k)"), {{L("k"), kod}}); }
  // A table name cannot be bound as a parameter, so it is put into the text; callers pass
  // literals.
  int count(const char* table) { return db->scalar(L("SELECT COUNT(*) FROM %1").arg(L(table))).toInt(); }
  // The register row of a code: "Personel_Kod|Ad|Soyad|Telefon1|Cins", or "-".
  QString registerOf(const QString& kod) {
    // The existence check tells a missing row, "-", from a row whose columns are null, which gives
    // empty parts between the bars.
    if (!db->scalar(L("SELECT 1 FROM Cari_Kod WHERE Cari_Kod=:k"), {{L("k"), kod}}).isValid()) return L("-");
    QStringList v;
    for (const char* c : {"Personel_Kod", "Ad", "Soyad", "Telefon1", "Cins"})
      v << db->scalar(L("SELECT %1 FROM Cari_Kod WHERE Cari_Kod=:k").arg(L(c)), {{L("k"), kod}}).toString();
    return v.join(L("|"));
  }

  TFormGenel_Gider* open() {
    // Kept in the member so that TearDown deletes it even when an assertion ends the test early. A
    // test that opens a second window must delete the first, or it leaks.
    form = new TFormGenel_Gider;
    showActive(form);
    return form;
  }
  // The dataset belongs to the data module, not to the window, so it can still be asked after the
  // window is deleted.
  Dataset& gider() { return DataModule1->TableGenel_Gider; }
  bool locate(const QString& name) { return gider().locate(L("Genel_Gider"), name); }

  // Null while no window is open; whoever deletes the window before TearDown must reset it, or it
  // would be deleted twice.
  TFormGenel_Gider* form = nullptr;
};
BALMO_ON_BOTH_ENGINES(GenelGider);

}  // namespace

// The lowest free number is taken, not the one after the highest: with YAKIT, YAKIT1 and YAKIT3 in
// the register the proposal is YAKIT2. Register rows pile up from case to case, so "kira" has to
// come before the case that registers KIRA. With Cari_Sahis_Ayni 'False' the code stays empty.
TEST_P(GenelGider, TheCodeIsProposedFromTheNameWithTheFirstFreeSuffix) {
  const struct {
    const char* typed;
    QStringList taken;
    const char* sahisAyni;
    const char* code;
  } cases[] = {
      {"kira", {}, "True", "KIRA"},
      {"kıra", {"KIRA", "KIRA1"}, "True", "KIRA2"},
      {"yakit", {"YAKIT", "YAKIT1", "YAKIT3"}, "True", "YAKIT2"},
      {"su", {}, "False", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    for (const QString& kod : c.taken) registerRow(kod);
    db->exec(L("UPDATE Sistem SET Cari_Sahis_Ayni=:s"), {{L("s"), L(c.sahisAyni)}});
    // Closed so that the next window reads the setting just written instead of the row already
    // loaded.
    DataModule2->TableSistem.close();
    dialogs::Script script;
    open();
    press(Qt::Key_F8);
    ASSERT_EQ(focused(), form->DBEdit1);
    typeIntoFocus(L(c.typed));
    press(Qt::Key_Return);
    EXPECT_EQ(form->DBEdit1->text(), textOf(gider(), L("Genel_Gider")));
    EXPECT_EQ(textOf(gider(), L("Genel_Gider")), QString(L(c.typed)).replace(QChar(0x131), L("I")).toUpper());
    EXPECT_EQ(textOf(gider(), L("Cari_Kod")), L(c.code));
    // Cancels the new record, which is why the account table is still empty after all the cases.
    press(Qt::Key_Escape);
    EXPECT_FALSE(gider().editing());
    delete form;
    form = nullptr;
    EXPECT_TRUE(script.shown().isEmpty());
  }
  EXPECT_EQ(count("Genel_Gider"), 0);
}

// With ISIK and ISIK1 to ISIK24 registered, the search must go on past 24. ISI is free although
// every registered code begins with it: a code counts as taken on an exact match only.
TEST_P(GenelGider, AllTwentyFourSuffixesTakenGiveTwentyFive) {
  registerRow(L("ISIK"));
  for (int n = 1; n <= 24; ++n) registerRow(L("ISIK%1").arg(n));
  EXPECT_EQ(TFormGenel_Gider::proposedCode(L("ISIK")), L("ISIK25"));
  EXPECT_EQ(TFormGenel_Gider::proposedCode(L("ISI")), L("ISI"));
}

TEST_P(GenelGider, TheRegisterRowFollowsTheAccountOnAddAndChange) {
  dialogs::Script script;
  open();
  press(Qt::Key_F8);
  typeIntoFocus(L("elektrik"));
  press(Qt::Key_Return);
  // Return on the name has filled in the proposed code and moved on to its box; the next Return
  // accepts ELEKTRIK and leads to the payee.
  ASSERT_EQ(focused(), form->DBEdit2);
  press(Qt::Key_Return);
  typeIntoFocus(L("TEDAŞ"));
  form->DBEdit5->setFocus();
  typeIntoFocus(L("4440186"));
  press(Qt::Key_F2);
  ASSERT_FALSE(gider().editing());
  // Mod names the last step: "Degis" during a change, "Kaydet" after a successful save, "Iptal"
  // after Escape. A refused save leaves it as it was.
  EXPECT_EQ(form->Mod, L("Kaydet"));
  EXPECT_EQ(registerOf(L("ELEKTRIK")), L("ELEKTRIK|TEDAŞ||4440186|Genel Giderler"));
  // Payment method, VAT status and VAT rate were never typed; they are the defaults a new account
  // gets.
  EXPECT_EQ(db->scalar(L("SELECT Odeme_Sekli FROM Genel_Gider")).toString(), L("Nakit"));
  EXPECT_EQ(db->scalar(L("SELECT Kdv_Durum FROM Genel_Gider")).toString(), L("Dahil Değil"));
  EXPECT_EQ(db->scalar(L("SELECT Kdv_Oran FROM Genel_Gider")).toDouble(), 18.0);

  // A change without movements may rename the account and move its code.
  press(Qt::Key_F7);
  EXPECT_EQ(focused(), form->DBEdit1);
  retype(form->DBEdit1, L("ELEKTRİK GİDERİ"));
  retype(form->DBEdit2, L("ELK"));
  form->DBEdit4->setFocus();
  typeIntoFocus(L("AYDEM"));
  press(Qt::Key_F2);
  ASSERT_FALSE(gider().editing());
  // The old code must be gone and the row count still one: the register row is moved to ELK, not
  // copied. The telephone typed before the change has to survive it.
  EXPECT_EQ(registerOf(L("ELEKTRIK")), L("-"));
  EXPECT_EQ(registerOf(L("ELK")), L("ELEKTRİK GİDERİ|TEDAŞ|AYDEM|4440186|Genel Giderler"));
  EXPECT_EQ(count("Cari_Kod"), 1);
  EXPECT_TRUE(script.shown().isEmpty());
}

TEST_P(GenelGider, ARefusedSaveLeavesNoRegisterChangeBehind) {
  expense(L("KIRA"), L("KIRA"), L("EV SAHİBİ"));
  registerRow(L("BANKA"));
  open();
  // Two rows at this point, KIRA and BANKA; each refused save must bring the count back to this.
  const int registerRows = count("Cari_Kod");

  const struct {
    const char* name;
    const char* code;
    const char* message;
    const char* caption;
    int focus;  // 1: the name, 2: the code
  } cases[] = {
      {"AIDAT", "BANKA", "Belirtilen Cari Kodun Daha Önce Var Olmadığından Emin Olunuz...!", "Cari Kod", 2},
      // The name is refused after the register row was written: that row goes too.
      {"KIRA", "KIRA9", "Belirtilen Genel Giderin Daha Önce Verilmediğine Dikkat Ediniz...!", "Genel Gider", 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    dialogs::Script script;
    press(Qt::Key_F8);
    typeIntoFocus(L(c.name));
    form->DBEdit2->setFocus();
    // Leaving the name box has already proposed a code, AIDAT in the first case and KIRA1 in the
    // second, as KIRA is taken. Selecting it lets the typed code replace it instead of being added
    // to it.
    form->DBEdit2->selectAll();
    typeIntoFocus(L(c.code));
    press(Qt::Key_F2);
    ASSERT_EQ(script.shown().size(), 1);
    EXPECT_EQ(script.shown()[0].text, L(c.message));
    EXPECT_EQ(script.shown()[0].caption, L(c.caption));
    EXPECT_EQ(focused(), c.focus == 1 ? form->DBEdit1 : form->DBEdit2);
    // The record stays open after the refusal, so the user can correct the box that has the focus
    // and save again.
    EXPECT_EQ(gider().state(), DatasetState::Insert);
    EXPECT_EQ(count("Genel_Gider"), 1);
    EXPECT_EQ(count("Cari_Kod"), registerRows);
    EXPECT_EQ(registerOf(L(c.code)), QString(c.focus == 2 ? L("BANKA||||Müşteri") : L("-")));
    press(Qt::Key_Escape);
    EXPECT_EQ(form->Mod, L("Iptal"));
  }

  // A change refused for its name keeps the register row as it was.
  expense(L("AIDAT"), L("AIDAT"));
  // The account was inserted by SQL behind the open dataset; reopening brings it into view for
  // locate.
  gider().close();
  gider().open();
  ASSERT_TRUE(locate(L("AIDAT")));
  dialogs::Script script;
  press(Qt::Key_F7);
  retype(form->DBEdit1, L("KIRA"));
  form->DBEdit3->setFocus();
  typeIntoFocus(L("YÖNETİM"));
  press(Qt::Key_F2);
  ASSERT_EQ(script.shown().size(), 1);
  EXPECT_EQ(script.shown()[0].caption, L("Genel Gider"));
  EXPECT_EQ(gider().state(), DatasetState::Edit);
  // The payee typed along with the refused name must not have reached the register: Ad is still
  // empty.
  EXPECT_EQ(registerOf(L("AIDAT")), L("AIDAT||||Genel Giderler"));
  press(Qt::Key_Escape);
}

// A changed account must find its own register row: without it the save is
// refused as for a code that is not the account's, and nothing is written.
TEST_P(GenelGider, AChangeWhoseRegisterRowIsMissingIsRefused) {
  expense(L("KIRA"), L("KIRA"), L("EV SAHİBİ"));
  // Leaves the account without its register row. SU is then registered as a customer, so that the
  // third case meets a row that exists but belongs to someone else.
  db->exec(L("DELETE FROM Cari_Kod"));
  registerRow(L("SU"));
  open();
  ASSERT_TRUE(locate(L("KIRA")));
  const struct {
    const char* what;
    const char* code;  // typed over the code; nullptr: the code is kept
  } cases[] = {{"the code kept", nullptr}, {"a free code", "KIRA7"}, {"another account's code", "SU"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    dialogs::Script script;
    press(Qt::Key_F7);
    if (c.code) retype(form->DBEdit2, L(c.code));
    form->DBEdit3->setFocus();
    // Changes the payee too, so that a save carried out halfway would show in the account row read
    // below.
    typeIntoFocus(L(" 2"));
    press(Qt::Key_F2);
    ASSERT_EQ(script.shown().size(), 1);
    EXPECT_EQ(script.shown()[0].text, L("Belirtilen Cari Kodun Daha Önce Var Olmadığından Emin Olunuz...!"));
    EXPECT_EQ(script.shown()[0].caption, L("Cari Kod"));
    EXPECT_EQ(focused(), form->DBEdit2);
    EXPECT_EQ(gider().state(), DatasetState::Edit);
    EXPECT_EQ(form->Mod, L("Degis"));
    press(Qt::Key_Escape);
    EXPECT_EQ(db->scalar(L("SELECT Yatirilan_Sahip_Ad || '/' || Cari_Kod FROM Genel_Gider")).toString(),
              L("EV SAHİBİ/KIRA"));
    // Still only SU: the save must not make up for the missing row by inserting a new one.
    EXPECT_EQ(count("Cari_Kod"), 1);
    EXPECT_EQ(registerOf(L("SU")), L("SU||||Müşteri"));
  }
}

// An accounting code typed by hand is checked against the chart as it is
// left: a full code of the chart stays, anything else opens the chart picker
// on it and takes the full code picked; without one it is refused in words,
// the box keeping the text and the record the code it had.
TEST_P(GenelGider, ATypedAccountingCodeIsCheckedAgainstTheChart) {
  db->exec(L("DELETE FROM SistemMuh"));
  // The parts of a code are 3, 2 and 3 characters long, so 770.01.001 is a full code, while 770
  // and 770.01 are only its upper levels.
  db->exec(L("INSERT INTO SistemMuh (ilk_Kod, Orta_Kod, Son_Kod, En_Skont) VALUES (3, 2, 3, '0')"));
  for (const char* kod : {"770", "770.01", "770.01.001", "770.01.002"})
    db->exec(L("INSERT INTO Fis_Kodl (Kod, Kod_Adi) VALUES (:k, 'X')"), {{L("k"), L(kod)}});
  DataModule1->ADOQuerySistemMuh.close();
  expense(L("KIRA"), L("KIRA"));
  WindowHooks hooks;
  hooks.accountCode = &TFormAnaForm::Muh_Kod_Kont;  // as the main window sets it
  WindowHooksScope scope(hooks);
  // The code is typed into the edit mask of the code lengths.
  setAccountCodeMask(TFormAnaForm::accountCodeMask(3, 2, 3, 0));
  // The mask outlives the window, so it is reset by a destructor, which also runs when a failed
  // ASSERT returns from the test early.
  struct Unmask {
    ~Unmask() { setAccountCodeMask(QString()); }
  } unmask;
  open();
  ASSERT_TRUE(locate(L("KIRA")));

  // The cases build on each other: the second stores 770.01.001, and the two refused ones after it
  // expect exactly that code to remain.
  const struct {
    const char* typed;
    const char* picked;  // nullptr: no picker; "": cancelled
    const char* stored;
    bool refused;  // the record keeps the code before
  } cases[] = {
      {"770.01.002", nullptr, "770.01.002", false},
      {"770.01", "770.01.001", "770.01.001", false},
      {"770.01", "770.01", "770.01.001", true},
      {"999", "", "770.01.001", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    dialogs::Script script;
    QString searched;
    if (c.picked)
      script.onDialog([&](QDialog& picker) {
        // Read while the picker is open, to prove that it starts on the text typed. Without a
        // picker the variable stays empty.
        searched = picker.findChild<QLineEdit*>(L("Edit1"))->text();
        if (!*c.picked) return int(QDialog::Rejected);
        Dataset& chart = DataModule1->TableFis_Kodu;
        // The choice is handed over as the chart's current row. Accepting on 770.01 is therefore a
        // pick, yet one that is too short to be taken.
        chart.locate(L("Kod"), L(c.picked));
        return int(QDialog::Accepted);
      });
    press(Qt::Key_F7);
    retype(form->DBEdit7, L(c.typed));
    // Taken before Return because the mask may add its own characters to the typed text; after a
    // refusal the box must show precisely this.
    const QString shown = form->DBEdit7->displayText();
    press(Qt::Key_Return);
    EXPECT_EQ(searched, c.picked ? L(c.typed) : QString());
    EXPECT_EQ(textOf(gider(), L("Muh_Kod")), L(c.stored));
    if (c.refused) {
      // The first dialog is the picker, the second the message. The message quotes the typed code,
      // not the one picked.
      ASSERT_EQ(script.shown().size(), 2);
      EXPECT_EQ(script.shown()[1].caption, L("Muhasebe Kodu"));
      EXPECT_EQ(script.shown()[1].text,
                L("'%1' Hesap Planında Tam Uzunlukta Bir Hesap Kodu Değil...!").arg(L(c.typed)));
      EXPECT_EQ(focused(), form->DBEdit7);
      EXPECT_EQ(form->DBEdit7->displayText(), shown);
      press(Qt::Key_Escape);
    } else {
      press(Qt::Key_F2);
    }
    ASSERT_FALSE(gider().editing());
    EXPECT_EQ(db->scalar(L("SELECT Muh_Kod FROM Genel_Gider")).toString(), L(c.stored));
    // Saving carries the accounting code into the register row as well; after a refusal both
    // tables keep the earlier one.
    EXPECT_EQ(db->scalar(L("SELECT Muh_Kod FROM Cari_Kod WHERE Cari_Kod='KIRA'")).toString(), L(c.stored));
    EXPECT_TRUE(script.unused().isEmpty());
  }
}

TEST_P(GenelGider, ACodeWithMovementsLocksNameAndCodeAndRefusesTheDelete) {
  expense(L("KIRA"), L("KIRA"));
  expense(L("SU"), L("SU"));
  movement(L("KIRA"));
  open();
  ASSERT_TRUE(locate(L("KIRA")));

  {
    dialogs::Script script;
    form->DBGrid1->view()->setFocus();
    press(Qt::Key_F10, Qt::ControlModifier);
    // Exactly one dialog: the refusal comes in place of the delete question, not after it.
    ASSERT_EQ(script.shown().size(), 1);
    EXPECT_EQ(script.shown()[0].text,
              L("Silmek İstediğiniz Genel Gider İşlemlerinizde Kullanılmıştır Bu Nedenle Silemezsiniz...!"));
    EXPECT_EQ(script.shown()[0].caption, L("Kullanılan Genel Gider"));
    EXPECT_EQ(count("Genel_Gider"), 2);
  }

  press(Qt::Key_F7);
  // The account can still be changed; only name and code are locked, so the focus skips them and
  // lands on the payee.
  EXPECT_EQ(gider().state(), DatasetState::Edit);
  EXPECT_TRUE(form->DBEdit1->isReadOnly());
  EXPECT_TRUE(form->DBEdit2->isReadOnly());
  EXPECT_FALSE(form->DBEdit3->isReadOnly());
  EXPECT_EQ(focused(), form->DBEdit3);
  press(Qt::Key_Escape);

  // Without movements the delete asks; No keeps the account, Yes takes it
  // with its register row.
  ASSERT_TRUE(locate(L("SU")));
  // Both passes act on the same row. The question can come up again in the second only if No kept
  // SU, since KIRA would bring the refusal with its other caption.
  for (dialogs::Answer answer : {dialogs::Answer::No, dialogs::Answer::Yes}) {
    dialogs::Script script;
    script.answer(answer);
    form->DBGrid1->view()->setFocus();
    press(Qt::Key_F10, Qt::ControlModifier);
    ASSERT_EQ(script.shown().size(), 1);
    EXPECT_EQ(script.shown()[0].caption, L("Kayıt Sil"));
  }
  EXPECT_EQ(count("Genel_Gider"), 1);
  EXPECT_EQ(registerOf(L("SU")), L("-"));
  EXPECT_EQ(registerOf(L("KIRA")), L("KIRA||||Genel Giderler"));
}

TEST_P(GenelGider, TheButtonsFollowTheEditing) {
  expense(L("KIRA"), L("KIRA"));
  dialogs::Script script;
  open();
  // One digit per control, in the order listed: new, change, grid, close and search, then save and
  // cancel. Browsing gives 1111100, editing the reverse, 0000011. The casts give the mixed widget
  // types the one type a braced list needs.
  const auto states = [&] {
    QString out;
    for (QWidget* w : {static_cast<QWidget*>(form->BitBtnYeni), static_cast<QWidget*>(form->BitBtnDegis),
                       static_cast<QWidget*>(form->DBGrid1), static_cast<QWidget*>(form->BitBtnKapat),
                       static_cast<QWidget*>(form->SpeedButtonAra), static_cast<QWidget*>(form->BitBtnKaydet),
                       static_cast<QWidget*>(form->BitBtniptal)})
      out += w->isEnabled() ? L("1") : L("0");
    return out;
  };
  EXPECT_EQ(states(), L("1111100"));
  EXPECT_TRUE(form->DBEdit1->isReadOnly());
  press(Qt::Key_F8);
  EXPECT_EQ(states(), L("0000011"));
  EXPECT_FALSE(form->DBEdit1->isReadOnly());
  // The quote is never taken into the name.
  typeIntoFocus(L("a'b"));
  EXPECT_EQ(form->DBEdit1->text(), L("ab"));
  press(Qt::Key_Escape);
  EXPECT_EQ(states(), L("1111100"));
  if (const char* dir = getenv("BALMO_SCREENSHOTS"))
    form->grab().save(QString::fromLocal8Bit(dir) + L("/Genel_Gider.png"));
}

TEST_P(GenelGider, ThePickerSearchesByPrefixAndTheWindowMovesToTheChoice) {
  // The codes hold "%" and "_" on purpose. Taken as wildcards, "k%" would list K_1 too and "K_"
  // would list K%2 too.
  expense(L("KIRA"), L("K_1"), L("ALİ"));
  expense(L("KIRTASİYE"), L("K%2"), L("VELİ"));
  expense(L("SU"), L("SU"), L("İSKİ"));
  open();
  // Starts on an account other than the one to be chosen, so that the move at the end can be seen.
  ASSERT_TRUE(locate(L("SU")));

  dialogs::Script script;
  // Runs inside the click further down, while the window waits for its picker. The reference cast
  // throws if some other dialog turns up.
  script.onDialog([&](QDialog& dialog) {
    auto& picker = dynamic_cast<TFormGenel_Gider_Ara&>(dialog);
    showActive(&picker);
    EXPECT_EQ(picker.windowTitle(), L("Genel Gider Ara"));
    Dataset& ara = *picker.TableAra;
    EXPECT_EQ(ara.recordCount(), 3);
    // Each search stands alone: "sab" lists all three accounts although "K_" had narrowed the list
    // to KIRA just before.
    const struct {
      QLineEdit* edit;
      const char* typed;
      const char* listed;
    } searches[] = {
        {picker.Edit1, "kır", "KIRA,KIRTASİYE"},
        {picker.Edit2, "k%", "KIRTASİYE"},  // "%" and "_" are plain characters
        {picker.Edit4, "VEL", "KIRTASİYE"},
        {picker.Edit2, "K_", "KIRA"},
        {picker.Edit3, "sab", "KIRA,KIRTASİYE,SU"},
        {picker.Edit1, "X", ""},
    };
    for (const auto& s : searches) {
      SCOPED_TRACE(s.typed);
      s.edit->setFocus();
      EXPECT_TRUE(s.edit->text().isEmpty());  // emptied on focus
      typeIntoFocus(L(s.typed));
      QStringList names = listedColumn(ara, L("Genel_Gider")).split(L(","));
      // Sorted because only the set of accounts matters here, not the order each search lists them
      // in.
      names.sort();
      EXPECT_EQ(names.join(L(",")), L(s.listed));
    }
    // An emptied box lists every account again.
    press(Qt::Key_Backspace);
    EXPECT_EQ(ara.recordCount(), 3);
    picker.Edit1->setFocus();
    // KIRT leaves KIRTASİYE as the only row, so Return in the grid can choose nothing else.
    typeIntoFocus(L("KIRT"));
    picker.DBGrid1->view()->setFocus();
    press(Qt::Key_Return);
    // Passes on the result that Return itself set; a fixed Accepted here would hide a grid that
    // does not close the picker.
    return picker.result();
  });
  form->SpeedButtonAra->click();
  EXPECT_EQ(textOf(gider(), L("Genel_Gider")), L("KIRTASİYE"));
  EXPECT_TRUE(script.unanswered().isEmpty());
}

TEST_P(GenelGider, WithWholeTablesTheRegisterRowIsFoundAsWell) {
  // The fixture runs with '1'; this repeats a change and a refused add under '0', where the
  // register row must be found all the same.
  db->exec(L("UPDATE Sistem SET Musteri_Yuzde='0'"));
  DataModule2->TableSistem.close();
  expense(L("KIRA"), L("KIRA"));
  registerRow(L("BANKA"));
  open();
  ASSERT_TRUE(locate(L("KIRA")));
  {
    dialogs::Script script;
    press(Qt::Key_F7);
    form->DBEdit3->setFocus();
    typeIntoFocus(L("ev sahibi"));
    press(Qt::Key_F2);
    EXPECT_FALSE(gider().editing());
    // In the payee a typed i becomes İ, unlike in the account name, where it becomes I.
    EXPECT_EQ(registerOf(L("KIRA")), L("KIRA|EV SAHİBİ|||Genel Giderler"));
    EXPECT_TRUE(script.shown().isEmpty());
  }
  dialogs::Script script;
  press(Qt::Key_F8);
  typeIntoFocus(L("aidat"));
  // Typed in small letters, the code must still be recognised as the registered BANKA.
  retype(form->DBEdit2, L("banka"));
  press(Qt::Key_F2);
  ASSERT_EQ(script.shown().size(), 1);
  EXPECT_EQ(script.shown()[0].caption, L("Cari Kod"));
  EXPECT_EQ(count("Genel_Gider"), 1);
  EXPECT_EQ(registerOf(L("BANKA")), L("BANKA||||Müşteri"));
  press(Qt::Key_Escape);
}

TEST_P(GenelGider, TheChartPickerFillsTheAccountingCodesWithFullCodesOnly) {
  db->exec(L("DELETE FROM SistemMuh"));
  db->exec(L("INSERT INTO SistemMuh (ilk_Kod, Orta_Kod, Son_Kod, En_Skont) VALUES (3, 2, 3, '0')"));
  for (const char* kod : {"770.01.001", "191"})
    db->exec(L("INSERT INTO Fis_Kodl (Kod, Kod_Adi) VALUES (:k, 'X')"), {{L("k"), L(kod)}});
  DataModule1->ADOQuerySistemMuh.close();
  expense(L("KIRA"), L("KIRA"));
  open();
  ASSERT_TRUE(locate(L("KIRA")));

  // The picker answers with the chart standing on the code a user picked.
  const auto picks = [](const char* kod) {
    return [kod](QDialog& picker) {
      EXPECT_EQ(picker.objectName(), L("FormKart_Ara"));
      Dataset& chart = DataModule1->TableFis_Kodu;
      // Narrows the chart to the one code, which makes it the current row the window reads after
      // the dialog is accepted.
      chart.close();
      chart.setSql(L("Select * From Fis_Kodl Where Kod=:k"));
      chart.setParam(L("k"), L(kod));
      chart.open();
      return int(QDialog::Accepted);
    };
  };
  dialogs::Script script;
  // The answers are used up in this order, one per button click below.
  script.onDialog(picks("191")).onDialog(picks("770.01.001")).onDialog(picks("770.01.001"));
  form->SpeedButton3->click();  // a code short of the full length is not taken
  EXPECT_FALSE(gider().editing());
  form->SpeedButton2->click();
  // A full code opens the record for editing by itself, without F7, and the name box stays
  // read-only. The second pick then joins the same edit, and one save writes both codes.
  EXPECT_EQ(gider().state(), DatasetState::Edit);
  EXPECT_TRUE(form->DBEdit1->isReadOnly());
  form->SpeedButton3->click();
  form->BitBtnKaydet->click();
  EXPECT_FALSE(gider().editing());
  EXPECT_EQ(db->scalar(L("SELECT Muh_Kod FROM Genel_Gider")).toString(), L("770.01.001"));
  EXPECT_EQ(db->scalar(L("SELECT Kdv_Muh_Kod FROM Genel_Gider")).toString(), L("770.01.001"));
  EXPECT_EQ(db->scalar(L("SELECT Muh_Kod FROM Cari_Kod WHERE Cari_Kod='KIRA'")).toString(), L("770.01.001"));
  EXPECT_TRUE(script.unused().isEmpty());
}
