// The customer card window on a whole company of each engine, driven by its
// keys as a user would: the save checks by mode and numbering, the guard
// that keeps a card with movements from being deleted or renumbered, the
// running balance and its colours, the document link by kind, the balance
// right, the links to the neighbouring windows and the layout rows.
#include <gtest/gtest.h>

#include <algorithm>

#include <QApplication>
#include <QDialog>
#include <QFileInfo>
#include <QImage>
#include <QPushButton>
#include <QSqlQuery>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QToolButton>

#include "accounts/AccountsWindows.h"
#include "accounts/Musteri.h"
#include "data/CurrentUser.h"
#include "data/DataModule1.h"
#include "data/DataModule2.h"
#include "data/Fields.h"
#include "data/Hesap_Plani.h"
#include "data/Hooks.h"
#include "fixtures/CompanyFixture.h"
#include "fixtures/NewCompanyFixture.h"
#include "fixtures/WindowKeys.h"
#include "platform/DataGrid.h"
#include "platform/Dataset.h"
#include "platform/Dialogs.h"
#include "platform/WindowRegistry.h"
#include "shell/AnaForm.h"

namespace {

// Runs the customer card window against a filled company database, once per engine, and checks it
// from three sides: the widgets, the shared dataset and the stored rows. A test first writes its
// rows with SQL through the helpers, then opens the window on one card, presses keys and reads the
// results back. The window edits a table that lives in DataModule2 and outlives it, so closing has
// to cancel a pending edit before the window goes. The form pointer is the one owner of the window
// between open and closeForm, and TearDown relies on it when an assertion ends a test early.
class MusteriKart : public CompanyTest {
 protected:
  // Set in the constructor because the base SetUp runs right after it and needs the flag by then.
  MusteriKart() { wholeCompany = true; }

  // The order matters: the settings rows are written before createModules, so the data modules
  // start on these values, and the registry is emptied before the accounts windows are put in, so
  // no recorder from another test remains. A fatal failure in the base SetUp only leaves that
  // function, hence the check before the database is used.
  void SetUp() override {
    CompanyTest::SetUp();
    if (HasFatalFailure()) return;
    // Fixes the settings the tests count on instead of taking the company's own. Extra_Goster
    // 'True', for one, makes the card open with its statement button down, which
    // TheStatementToggle checks first.
    db->exec(
        L("UPDATE Sistem SET Islem_Kur='TL', Satis_Tipi='False', Vade_Opsiyon=30, Opsiyon_Tur='Gün', "
          "Satis_Fiyat='Satış Fiyatı1', Musteri_Yuzde='1', Musteri_Uret=0, Cari_Sahis_Ayni='False', "
          "Express_Cari_Kod='PERAKENDE', Extra_Goster='True'"));
    // Mus_Sira 'False' means that the user types the number of a new card.
    // SaveChecksByModeAndNumbering switches it for each of its cases.
    db->exec(L("UPDATE Baslangic SET Musteri=0, Mus_Sira='False'"));
    db->exec(L("INSERT INTO Para (Kisaltma, Kur) VALUES ('TL', 1)"));
    db->forgetCatalogue();
    createModules();
    windows::clearRegistry();
    registerAccountsWindows();
  }
  // The window goes first, while the modules and the database it works on are still there. Signing
  // out keeps a user signed in by one test from deciding what the next one may see.
  void TearDown() override {
    closeForm();
    currentuser::signOut();
    windows::clearRegistry();
    CompanyTest::TearDown();
  }

  // A customer and its register row, written as the card writes them.
  void customer(const QString& no, const QString& kod, const QString& ad) {
    // Doviz is 'TL' to match the default currency of Ledger: the statement takes only rows in the
    // card's own currency.
    db->exec(L("INSERT INTO Musteri (Musteri_No, Cari_Kod, Ad, Doviz) VALUES (:n, :k, :a, 'TL')"),
             {{L("n"), no}, {L("k"), kod}, {L("a"), ad}});
    // The register row is tied to the card twice: Cari_Kod repeats the card's code and
    // Personel_Kod holds the card's number. The tests on renaming a code look at both columns.
    db->exec(L("INSERT INTO Cari_Kod (Cari_Kod, Personel_Kod, Ad, Cins) VALUES (:k, :n, :a, 'Müşteri')"),
             {{L("n"), no}, {L("k"), kod}, {L("a"), ad}});
  }
  // One row holding nothing but the account code is enough to make the card count as used.
  void movement(const QString& kod) { db->exec(L("INSERT INTO Cari (Car_Kod) VALUES (:k)"), {{L("k"), kod}}); }

  // One ledger row; an invalid due date is left empty.
  struct Ledger {
    // The defaults describe a row that the statement of customer K1 lists. A test therefore names
    // only what differs, and changing a single field, such as doviz to USD or kayitTur to M, gives
    // a row that must be left out.
    QString kod = L("K1");
    QDate tarih;
    QDate vade;
    double borc = 0, alacak = 0;
    QString islemTuru = L("Faturalı Toptan Satış");
    QString doviz = L("TL");
    QString kayitTur = L("A");
    QString tur = L("Cari");
    // The number of the document behind the row. DocumentDetailByKind expects the link to hand on
    // exactly this value.
    double anaTable = 0;
  };
  void ledger(const Ledger& r) {
    // Satir_Bakiye is worked out here as debit less credit, so the three amounts of a row agree:
    // alacak 30 alone gives -30. Dates are bound as midnight of the day.
    SqlParams params{{L("k"), r.kod},           {L("t"), QDateTime(r.tarih, QTime(0, 0))},
                     {L("b"), r.borc},          {L("a"), r.alacak},
                     {L("s"), r.borc - r.alacak}, {L("d"), r.doviz},
                     {L("kt"), r.kayitTur},     {L("tur"), r.tur},
                     {L("it"), r.islemTuru},    {L("ana"), r.anaTable}};
    // The parameter is added only when the statement below holds :v; for an invalid date the text
    // gets NULL in its place. The two conditions must stay the same, or a value is bound with no
    // placeholder or the other way round.
    if (r.vade.isValid()) params.push_back({L("v"), QDateTime(r.vade, QTime(0, 0))});
    db->exec(L("INSERT INTO GCari (Car_Kod, Tarih, Vade, Borc, Alacak, Satir_Bakiye, Doviz, Kayit_Tur, Tur, Islem_Turu, "
               "Ana_Table) VALUES (:k, :t, %1, :b, :a, :s, :d, :kt, :tur, :it, :ana)")
                 .arg(r.vade.isValid() ? L(":v") : L("NULL")),
             params);
  }
  // Days of one fixed month, so the order of rows never depends on the date of the run; d goes
  // from 1 to 31.
  static QDate day(int d) { return QDate(2026, 3, d); }

  // The card window, shown and active, on the card of the number.
  TFormMusteri* open(const QString& no = {}) {
    // The pointer is overwritten without a look at the old one, so a test that opens the card
    // several times calls closeForm in between. With no number given the window opens without
    // being moved to a card.
    form = new TFormMusteri;
    showActive(form, form->pages.DBEdit3);
    if (!no.isEmpty()) show(no);
    return form;
  }
  void show(const QString& no) {
    // Moves the shared table, not the window; the controls follow because they show that table.
    // The statement is then refreshed by an explicit call, which TheStatementToggle uses to see
    // what a refresh does while the button is up.
    EXPECT_TRUE(DataModule2->Musteri_Bul(no, true, L("Musteri_No")));
    form->statement->Extre_Ac(true);
  }
  void closeForm() {
    // Does nothing when no window is open, so a test may close the card itself and TearDown can
    // still call this.
    if (!form) return;
    // The table belongs to the data module and would otherwise stay in Edit or Insert after its
    // window is deleted, and the next window would open on a half-typed record.
    if (card().editing()) card().cancel();
    delete form;
    form = nullptr;
  }
  // The very dataset the window edits, so its state tells whether a key has started, saved or
  // refused an edit.
  static Dataset& card() { return DataModule2->TableMusteri; }
  // Belongs to the window's statement, so it may be asked for only while form is set.
  Dataset& extre() { return form->statement->ADOQueryExtra(); }
  int count(const QString& sql) { return db->scalar(sql).toInt(); }

  TFormMusteri* form = nullptr;
};

// ---------------------------------------------------------------------------
// Save checks

TEST_P(MusteriKart, SaveChecksByModeAndNumbering) {
  // Each case leaves at most one field empty and says where the focus must land. A missing number
  // or code is accepted only for a new card with drawn numbers; on a changed card the same gap is
  // stopped even when numbers are drawn. A missing name is stopped in each case that tries it.
  const struct {
    const char* what;
    bool changed;     // F7 on a saved card, else F8
    bool drawn;       // Baslangic.Mus_Sira "True"
    const char* empty;  // the field left empty
    const char* focus;  // where the check leaves the focus; nullptr: saved
  } cases[] = {
      {"new card, every field", false, false, "", nullptr},
      {"new card without a number", false, false, "Musteri_No", "DBEdit1"},
      {"new card without a number, numbers drawn", false, true, "Musteri_No", nullptr},
      {"new card without a name, numbers drawn", false, true, "Ad", "DBEdit3"},
      {"new card without a code", false, false, "Cari_Kod", "DBEdit2"},
      {"new card without a code, numbers drawn", false, true, "Cari_Kod", nullptr},
      {"changed card without a number, numbers drawn", true, true, "Musteri_No", "DBEdit1"},
      {"changed card without a code, numbers drawn", true, true, "Cari_Kod", "DBEdit2"},
      {"changed card without a name", true, false, "Ad", "DBEdit3"},
      {"changed card, every field, numbers drawn", true, true, "", nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case starts from the single card C1, which is what lets the counts below be exact: one
    // row when a save is refused, two when a new card is added.
    db->exec(L("DELETE FROM Musteri"));
    db->exec(L("DELETE FROM Cari_Kod"));
    db->exec(L("UPDATE Baslangic SET Mus_Sira=:s"), {{L("s"), c.drawn ? L("True") : L("False")}});
    customer(L("C1"), L("K1"), L("BİR"));
    open(L("C1"));
    dialogs::Script script;
    const auto& p = form->pages;
    // Gives the text to type into a field, or an empty string for the field this case leaves out,
    // so one sequence of typing serves all the new-card cases.
    const auto value = [&](const char* field, const char* text) { return QString::fromLatin1(c.empty) == L(field) ? QString() : L(text); };
    if (c.changed) {
      press(Qt::Key_F7);
      ASSERT_EQ(card().state(), DatasetState::Edit);
      ASSERT_TRUE(p.DBEdit1->isEnabled());  // no movements: number and code may change
      // A changed card starts with its fields filled, so the case blanks the one it is about. When
      // none is to be blanked the surname is changed instead, which gives F2 something to save and
      // the test something to find in the database.
      const QString empty = QString::fromLatin1(c.empty);
      if (empty.isEmpty())
        retype(p.DBEdit4, L("SOYAD"));
      else
        retype(empty == L("Musteri_No") ? p.DBEdit1 : empty == L("Cari_Kod") ? p.DBEdit2 : p.DBEdit3, QString());
    } else {
      press(Qt::Key_F8);
      ASSERT_EQ(card().state(), DatasetState::Insert);
      EXPECT_EQ(focused(), p.DBEdit1);
      retype(p.DBEdit1, value("Musteri_No", "N2"));
      retype(p.DBEdit2, value("Cari_Kod", "NK2"));
      retype(p.DBEdit3, value("Ad", "İKİ"));
    }
    press(Qt::Key_F2);
    EXPECT_TRUE(script.shown().isEmpty());  // checks say nothing
    // A refused save must leave three things as they were: the record still being edited, the
    // database with C1 alone under its old name, and Kart_Modu still telling whether the card is
    // new or changed.
    if (c.focus) {
      EXPECT_TRUE(card().editing());
      // Checked before the pointer is used on the next line; a window without focus would
      // otherwise crash the run instead of failing the case.
      ASSERT_NE(focused(), nullptr);
      EXPECT_EQ(focused()->objectName(), L(c.focus));
      EXPECT_EQ(count(L("SELECT COUNT(*) FROM Musteri")), 1);
      EXPECT_EQ(db->scalar(L("SELECT Ad FROM Musteri")).toString(), L("BİR"));
      EXPECT_EQ(form->Kart_Modu, c.changed ? L("Degis") : L("Yeni"));
    } else {
      EXPECT_EQ(card().state(), DatasetState::Browse);
      EXPECT_EQ(form->Kart_Modu, L("Kaydet"));
      EXPECT_EQ(count(L("SELECT COUNT(*) FROM Musteri")), c.changed ? 1 : 2);
      // For the cases with drawn numbers this shows that a number was really stored, not that the
      // check was merely passed over.
      EXPECT_EQ(count(L("SELECT COUNT(*) FROM Musteri WHERE Musteri_No IS NULL OR Musteri_No=''")), 0);
      EXPECT_TRUE(form->btnDegis->isEnabled());
      EXPECT_FALSE(form->BtnKaydet->isEnabled());
      if (c.changed) {
        EXPECT_EQ(db->scalar(L("SELECT Soyad FROM Musteri")).toString(), L("SOYAD"));
      }
    }
    // Cancels the card that a refused case left open and deletes the window, so the next case
    // opens on the new setting and fresh rows.
    closeForm();
  }
}

// F8 on a card being typed saves it first; one that a check stops stays.
TEST_P(MusteriKart, NewSavesThePendingCardFirst) {
  customer(L("C1"), L("K1"), L("BİR"));
  open(L("C1"));
  const auto& p = form->pages;
  press(Qt::Key_F8);
  retype(p.DBEdit1, L("N2"));
  retype(p.DBEdit2, L("NK2"));
  retype(p.DBEdit3, L("İKİ"));
  // One key does two things here: the typed card N2 is stored, then an empty one is started. The
  // count shows the first, the Insert state and the empty number box the second.
  press(Qt::Key_F8);
  EXPECT_EQ(count(L("SELECT COUNT(*) FROM Musteri WHERE Musteri_No='N2'")), 1);
  EXPECT_EQ(card().state(), DatasetState::Insert);
  EXPECT_EQ(form->Kart_Modu, L("Yeni"));
  EXPECT_TRUE(p.DBEdit1->text().isEmpty());
  retype(p.DBEdit3, L("ÜÇ"));
  press(Qt::Key_F8);  // no number: the check keeps this card
  EXPECT_EQ(card().state(), DatasetState::Insert);
  EXPECT_EQ(focused(), p.DBEdit1);
  EXPECT_EQ(p.DBEdit3->text(), L("ÜÇ"));
  // C1 and N2 only. The third card has a name but no number, so it stays on the screen and out of
  // the table.
  EXPECT_EQ(count(L("SELECT COUNT(*) FROM Musteri")), 2);
}

// ---------------------------------------------------------------------------
// Movements keep a card

TEST_P(MusteriKart, ACardWithMovementsIsNeitherDeletedNorRenumbered) {
  for (bool moved : {true, false}) {
    SCOPED_TRACE(moved ? "with movements" : "without movements");
    // Takes away the movement of the first round. The cards themselves are deleted at the end of
    // each round, so both can be written again under the same keys.
    db->exec(L("DELETE FROM Cari"));
    customer(L("C1"), L("K1"), L("BİR"));
    customer(L("C2"), L("K2"), L("İKİ"));
    if (moved) movement(L("K1"));
    open(L("C1"));
    press(Qt::Key_F7);
    // Number and code are what other rows refer to, so they are open to change only while no
    // movement uses the account. The name is not a key and stays open in both rounds.
    EXPECT_EQ(form->pages.DBEdit1->isEnabled(), !moved);
    EXPECT_EQ(form->pages.DBEdit2->isEnabled(), !moved);
    EXPECT_TRUE(form->pages.DBEdit3->isEnabled());
    press(Qt::Key_Escape);
    EXPECT_EQ(card().state(), DatasetState::Browse);
    // Even in the round without movements the number is locked again once the edit is cancelled;
    // it opens only through F7.
    EXPECT_FALSE(form->pages.DBEdit1->isEnabled());
    EXPECT_EQ(form->Kart_Modu, L("IPTAL"));

    dialogs::Script script;
    // An answer is queued only for the round that is asked a question. With movements there is a
    // warning and nothing to answer.
    if (!moved) script.answer(dialogs::Answer::Yes);
    press(Qt::Key_F10, Qt::ControlModifier);
    // A fatal check, because the lines below read the first entry; it also shows that a warning is
    // not followed by the question.
    ASSERT_EQ(script.shown().size(), 1);
    if (moved) {
      EXPECT_EQ(script.shown()[0].kind, dialogs::Kind::Warning);
      EXPECT_EQ(script.shown()[0].caption, L("Kullanılan Şahıs"));
      EXPECT_EQ(count(L("SELECT COUNT(*) FROM Musteri WHERE Musteri_No='C1'")), 1);
    } else {
      EXPECT_EQ(script.shown()[0].caption, L("Kayıt Sil"));
      EXPECT_EQ(count(L("SELECT COUNT(*) FROM Musteri WHERE Musteri_No='C1'")), 0);
      EXPECT_EQ(count(L("SELECT COUNT(*) FROM Cari_Kod WHERE Cari_Kod='K1'")), 0);
    }
    // The other customer is never touched.
    EXPECT_EQ(count(L("SELECT COUNT(*) FROM Cari_Kod WHERE Cari_Kod='K2'")), 1);
    // The window is closed before the rows under it are deleted.
    closeForm();
    db->exec(L("DELETE FROM Musteri"));
    db->exec(L("DELETE FROM Cari_Kod"));
  }
}

// The card as the main window's command opens it: a card whose account any
// movement, ledger row, document or invoice holds is refused before the
// question, so Ctrl+F10 shows the refusal alone and the card stays; a card
// nothing holds is asked for and deleted.
TEST_P(MusteriKart, ADeleteOfACardInUseShowsTheRefusalAndNoQuestion) {
  // One row per place that can hold the account, with the warning it must produce. Some tables
  // refer to the customer by code (K1) and some by number (C1); Satis_Islem is tried both ways,
  // since a row may match on either column alone.
  const struct {
    const char *table, *column, *value, *caption, *text;
  } uses[] = {
      {"Cari", "Car_Kod", "K1", "Kullanılan Şahıs",
       "Silmek İstediğiniz Şahıs İşlemlerinizde Kullanılmıştır Bu Nedenle Silemezsiniz...!"},
      {"GCari", "Car_Kod", "K1", "Kullanılan Müşteri",
       "Silmek İstediğiniz Müşterinin Cari Hesap Kayıtları Bulunduğu İçin Silemezsiniz...!"},
      {"Satis_Islem", "Cari_Kod", "K1", "Kullanılan Müşteri",
       "Silmek İstediğiniz Müşterinin Belgeleri Bulunduğu İçin Silemezsiniz...!"},
      {"Satis_Islem", "Musteri_No", "C1", "Kullanılan Müşteri",
       "Silmek İstediğiniz Müşterinin Belgeleri Bulunduğu İçin Silemezsiniz...!"},
      {"Fatura_Ust", "Musteri_no", "C1", "Kullanılan Müşteri",
       "Silmek İstediğiniz Müşterinin Faturaları Bulunduğu İçin Silemezsiniz...!"},
      {"GFatura_Ust", "Cari_Kod", "K1", "Kullanılan Müşteri",
       "Silmek İstediğiniz Müşterinin Faturaları Bulunduğu İçin Silemezsiniz...!"},
  };
  customer(L("C1"), L("K1"), L("BİR"));
  customer(L("C2"), L("K2"), L("İKİ"));
  TFormAnaForm frame;
  frame.setGeometry(0, 0, 1024, 700);
  showActive(&frame);
  ASSERT_TRUE(frame.runCommand(L("MteriTanmlar1Click")));
  ASSERT_NE(FormMusteri, nullptr);
  // This window is opened by the main window's command, so the fixture's form pointer stays empty
  // and closeForm has nothing to delete. The test closes it itself at the end.
  TFormMusteri* kart = FormMusteri;
  EXPECT_TRUE(frame.childWindows().contains(kart));
  // Finds the card and brings its window to the front again for each case, so the key reaches the
  // right card whatever the previous dialog left active. A failing ASSERT leaves only this lambda,
  // not the test.
  const auto deleteCard = [&] {
    ASSERT_TRUE(DataModule2->Musteri_Bul(L("C1"), true, L("Musteri_No")));
    frame.activate(kart);
    kart->pages.DBEdit3->setFocus();
    press(Qt::Key_F10, Qt::ControlModifier);
  };
  for (const auto& u : uses) {
    SCOPED_TRACE(std::string(u.table) + "." + u.column);
    // Table and column names cannot be bound as parameters, so they are put into the text, while
    // the value is bound. Only the one column is filled, which shows that this reference alone
    // causes the refusal.
    db->exec(L("INSERT INTO %1 (%2) VALUES (:v)").arg(L(u.table), L(u.column)), {{L("v"), L(u.value)}});
    dialogs::Script script;
    deleteCard();
    ASSERT_EQ(script.shown().size(), 1);
    EXPECT_EQ(script.shown()[0].kind, dialogs::Kind::Warning);
    EXPECT_EQ(script.shown()[0].caption, L(u.caption));
    EXPECT_EQ(script.shown()[0].text, L(u.text));
    EXPECT_EQ(count(L("SELECT COUNT(*) FROM Musteri WHERE Musteri_No='C1'")), 1);
    EXPECT_EQ(count(L("SELECT COUNT(*) FROM Cari_Kod WHERE Cari_Kod='K1'")), 1);
    EXPECT_EQ(card().state(), DatasetState::Browse);
    // Empties the table so that the next case has a single reason for refusal, and the last delete
    // below has none.
    db->exec(L("DELETE FROM %1").arg(L(u.table)));
  }

  dialogs::Script script;
  // With every reference gone the same key leads to the question; the Yes must be queued before
  // the key is pressed.
  script.answer(dialogs::Answer::Yes);
  deleteCard();
  ASSERT_EQ(script.shown().size(), 1);
  EXPECT_EQ(script.shown()[0].kind, dialogs::Kind::Question);
  EXPECT_EQ(script.shown()[0].caption, L("Kayıt Sil"));
  EXPECT_EQ(count(L("SELECT COUNT(*) FROM Musteri WHERE Musteri_No='C1'")), 0);
  EXPECT_EQ(count(L("SELECT COUNT(*) FROM Musteri WHERE Musteri_No='C2'")), 1);
  if (const QByteArray dir = qgetenv("BALMO_SCREENSHOTS"); !dir.isEmpty() && GetParam() == Engine::SQLite)
    frame.grab().save(QString::fromLocal8Bit(dir) + L("/musteri_sil.png"));
  for (QWidget* w : frame.childWindows()) w->close();
  // Qt carries out deleteLater only from an event loop, and none is running here, so the pending
  // deletions are delivered by hand. Only then can the global pointer be checked for null.
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(FormMusteri, nullptr);
}

// The typed "yeni" turns into "YENİ", with the Turkish dotted capital. On saving, the register row
// must follow the card: nothing is left under K1, and the row under the new code still carries the
// number C1.
TEST_P(MusteriKart, ACardWithoutMovementsTakesANewCodeWithItsRegisterRow) {
  customer(L("C1"), L("K1"), L("BİR"));
  open(L("C1"));
  press(Qt::Key_F7);
  retype(form->pages.DBEdit2, L("yeni"));
  EXPECT_EQ(form->pages.DBEdit2->text(), L("YENİ"));
  press(Qt::Key_F2);
  EXPECT_EQ(card().state(), DatasetState::Browse);
  EXPECT_EQ(db->scalar(L("SELECT Cari_Kod FROM Musteri WHERE Musteri_No='C1'")).toString(), L("YENİ"));
  EXPECT_EQ(count(L("SELECT COUNT(*) FROM Cari_Kod WHERE Cari_Kod='K1'")), 0);
  EXPECT_EQ(count(L("SELECT COUNT(*) FROM Cari_Kod WHERE Cari_Kod='YENİ' AND Personel_Kod='C1'")), 1);
}

// A code changed onto another account's code is refused with the one
// warning that says so (not followed by the card's general one), the card
// stays in editing and neither register row changes.
TEST_P(MusteriKart, ACodeChangedOntoAnotherAccountsCodeIsRefusedWithOneWarning) {
  customer(L("C1"), L("K1"), L("BİR"));
  customer(L("C2"), L("K2"), L("İKİ"));
  open(L("C1"));
  press(Qt::Key_F7);
  // K2 exists in the register as the code of C2, so this save would give one code to two
  // customers. The card is free of movements, so nothing but the duplicate can stop it.
  retype(form->pages.DBEdit2, L("K2"));
  dialogs::Script script;
  press(Qt::Key_F2);
  ASSERT_EQ(script.shown().size(), 1);
  EXPECT_EQ(script.shown()[0].caption, L("Tanımlı Cari Kod"));
  EXPECT_EQ(card().state(), DatasetState::Edit);
  EXPECT_EQ(db->scalar(L("SELECT Cari_Kod FROM Musteri WHERE Musteri_No='C1'")).toString(), L("K1"));
  EXPECT_EQ(count(L("SELECT COUNT(*) FROM Cari_Kod WHERE Cari_Kod='K1' AND Personel_Kod='C1'")), 1);
  EXPECT_EQ(count(L("SELECT COUNT(*) FROM Cari_Kod WHERE Cari_Kod='K2' AND Personel_Kod='C2'")), 1);
  // Gives up the edit that the refusal left open.
  press(Qt::Key_Escape);
}

// Ctrl+F10 turns the page while delete is switched off, as F10 does.
TEST_P(MusteriKart, PageKeys) {
  customer(L("C1"), L("K1"), L("BİR"));
  open(L("C1"));
  QTabWidget* pages = form->pages.PageControl1;
  // F9 on the first page must stay there rather than go below index 0 or round to the last page.
  press(Qt::Key_F9);
  EXPECT_EQ(pages->currentIndex(), 0);
  press(Qt::Key_F10);
  press(Qt::Key_F10);
  EXPECT_EQ(pages->currentIndex(), 2);
  // From page 2 two more steps would reach 4, but the pages end at index 3.
  press(Qt::Key_F10);
  press(Qt::Key_F10);
  EXPECT_EQ(pages->currentIndex(), 3);  // the last page stays
  press(Qt::Key_F9);
  EXPECT_EQ(pages->currentIndex(), 2);
  form->pages.DBEdit3->setFocus();
  press(Qt::Key_F7);
  // Makes sure that the delete button is off while editing; otherwise the next key would be tested
  // as a delete and not as a page key. The count at the end shows that no card was lost.
  ASSERT_FALSE(form->Btnsil->isEnabled());
  press(Qt::Key_F10, Qt::ControlModifier);
  EXPECT_EQ(pages->currentIndex(), 3);
  EXPECT_EQ(count(L("SELECT COUNT(*) FROM Musteri")), 1);
}

// ---------------------------------------------------------------------------
// The statement

TEST_P(MusteriKart, TheRunningBalanceFollowsDateDueDateAndNumber) {
  customer(L("C1"), L("K1"), L("BİR"));
  // Inserted out of order: the statement orders them.
  ledger({.tarih = day(5), .vade = day(20), .alacak = 30});
  // SQLite sorts NULL before other values and PostgreSQL after them in an ascending order, so this
  // row also shows that both engines give the same statement.
  ledger({.tarih = day(5), .vade = {}, .borc = 10});         // no due date: first of its day
  ledger({.tarih = day(5), .vade = day(10), .borc = 5});
  ledger({.tarih = day(5), .vade = day(10), .borc = 1});      // same due date: by number
  ledger({.tarih = day(1), .vade = day(30), .borc = 100});
  // Left out: another currency, a detail row, a cheque row, another account.
  ledger({.tarih = day(1), .borc = 1000, .doviz = L("USD")});
  ledger({.tarih = day(1), .borc = 500, .kayitTur = L("M")});
  // The cheque row is missing from the statement but belongs to the balances by kind, which is why
  // the last check adds its 7.
  ledger({.tarih = day(2), .borc = 7, .tur = L("Çek")});
  ledger({.kod = L("K2"), .tarih = day(1), .borc = 50});
  open(L("C1"));
  Dataset& q = extre();
  ASSERT_TRUE(q.active());
  // Each pair holds a row's own amount and the balance after it, so one comparison covers order,
  // selection and sum. By hand: 100, then 10 makes 110, 5 makes 115, 1 makes 116, and -30 leaves
  // 86. The amounts are small whole numbers, so comparing doubles exactly is sound.
  QVector<std::pair<double, double>> rows;
  for (q.first(); !q.eof(); q.next())
    rows.push_back({numberOf(q, L("Borc")) - numberOf(q, L("Alacak")), numberOf(q, L("Toplam_Bakiye"))});
  const QVector<std::pair<double, double>> expected{{100, 100}, {10, 110}, {5, 115}, {1, 116}, {-30, 86}};
  EXPECT_EQ(rows, expected);
  // The balances of every kind of the account in the card's currency.
  Dataset& b = DataModule1->QueryVadeSiz_Kont;
  ASSERT_TRUE(b.active());
  double kalan = 0;
  for (b.first(); !b.eof(); b.next()) kalan += numberOf(b, L("Kalan"));
  // 86 from the statement and 7 from the cheque row make 93. The dollar row, the detail row and
  // the other account's row stay out here too.
  EXPECT_DOUBLE_EQ(kalan, 86 + 7);
}

// The statement reads the account's rows in the order of the ledger's
// index, without sorting them, and sums the balance as they come.
TEST_P(MusteriKart, TheStatementIsReadInTheOrderOfTheLedgersIndex) {
  Dataset q(db.get());
  // The query is prepared without a window, so the plan can be asked for on its own. Only the
  // account and currency are set here; the values of Kayit_Tur and Tur are read back from the
  // prepared query.
  customercard::Statement::prepareQuery(q);
  q.setParam(L("Cari_Kod"), L("K1"));
  q.setParam(L("Doviz2"), L("TL"));
  QString sql = q.sql();
  QString plan;
  if (GetParam() == Engine::SQLite) {
    SqlParams params;
    for (const char* p : {"Cari_Kod", "Doviz2", "Kayit_Tur", "Tur"}) params.append({L(p), q.param(L(p))});
    // In SQLite's answer the fourth column holds the readable step. A step naming a temporary
    // B-tree would mean that the rows are sorted after being read.
    QSqlQuery& r = db->run(L("EXPLAIN QUERY PLAN ") + sql, params);
    while (r.next()) plan += r.value(3).toString() + L("\n");
    db->release(r);
    EXPECT_FALSE(plan.contains(L("TEMP B-TREE"))) << plan.toStdString();
  } else {
    // EXPLAIN takes no parameters: the values go in as literals.
    for (const char* p : {"Kayit_Tur", "Cari_Kod", "Doviz2", "Tur"})
      sql.replace(L(":") + L(p), L("'") + q.param(L(p)).toString() + L("'"));
    // On a table this small PostgreSQL would rather read everything and sort. Switching sequential
    // scans off makes the plan show whether the index can serve the order. The setting lasts for
    // the session, so it is switched back on below.
    db->exec(L("SET enable_seqscan = off"));
    QSqlQuery& r = db->run(L("EXPLAIN ") + sql, {});
    while (r.next()) plan += r.value(0).toString() + L("\n");
    db->release(r);
    db->exec(L("SET enable_seqscan = on"));
    EXPECT_FALSE(plan.contains(L("Sort"))) << plan.toStdString();
  }
  // PostgreSQL folds unquoted names to lower case while SQLite keeps them as written, so the plan
  // is lowered before the name is looked for.
  EXPECT_TRUE(plan.toLower().contains(L("ix_gcari_car_kod_doviz_tur_tarih"))) << plan.toStdString();
}

// The three rows run to balances of 10, 0 and -5, one for each sign: a positive balance has
// neither colour, zero is yellow and a negative one is lime.
TEST_P(MusteriKart, BalanceColours) {
  customer(L("C1"), L("K1"), L("BİR"));
  ledger({.tarih = day(1), .borc = 10});
  ledger({.tarih = day(2), .alacak = 10});
  ledger({.tarih = day(3), .alacak = 5});
  open(L("C1"));
  QTableView* view = form->statement->dxDBGrid1->view();
  const int column = form->statement->dxDBGrid1->columnOf(L("Toplam_Bakiye"));
  // Reads the colour as really painted. The point lies three pixels inside the cell's corner, to
  // miss the grid line and get the background.
  const auto colourAt = [&](int row) {
    const QRect cell = view->visualRect(view->model()->index(row, column));
    return view->viewport()->grab().toImage().pixelColor(cell.topLeft() + QPoint(3, 3));
  };
  const QColor lime(0, 255, 0), yellow(255, 255, 0);
  extre().first();  // the positive row is selected
  // Lets the view take over the new current row and repaint before the picture is taken.
  QApplication::processEvents();
  EXPECT_EQ(colourAt(1), yellow);
  EXPECT_EQ(colourAt(2), lime);
  EXPECT_NE(colourAt(0), lime);
  EXPECT_NE(colourAt(0), yellow);
  extre().last();  // a selected row keeps the selection's colour
  QApplication::processEvents();
  EXPECT_NE(colourAt(2), lime);
  EXPECT_EQ(colourAt(1), yellow);
}

TEST_P(MusteriKart, DocumentDetailByKind) {
  // Sales, purchases, express sales and their returns have document lines to show. A collection
  // and a delivery note do not, so for them both the button and the key must do nothing.
  const struct {
    const char* kind;
    bool lines;
  } kinds[] = {
      {"Faturalı Toptan Satış", true},      {"Faturalı Perakende Satış", true},
      {"Express Kasa", true},               {"Faturalı Toptan Satış İade", true},
      {"Faturalı Perakende Satış İade", true}, {"Express İade", true},
      {"Faturalı Alış", true},              {"Faturalı Alış İade", true},
      {"Tahsilat", false},                  {"Toptan Satış İrsaliyesi", false},
  };
  customer(L("C1"), L("K1"), L("BİR"));
  int n = 0;
  // Row n is dated day n, so the statement lists the kinds in table order, and it carries document
  // number 40 + n. The third kind, for example, must ask for document 43.
  for (const auto& k : kinds) ledger({.tarih = day(++n), .borc = 1, .islemTuru = L(k.kind), .anaTable = 40.0 + n});
  QVector<WindowRequest> asked;
  // Stands in for the detail window: it keeps the request and creates nothing, so the test sees
  // what would be opened without a real window.
  windows::registerWindow(L("TFormFat_Ara_Det"), [&](const WindowRequest& r) -> QWidget* {
    asked << r;
    return nullptr;
  });
  open(L("C1"));
  Dataset& q = extre();
  ASSERT_EQ(q.recordCount(), int(std::size(kinds)));
  n = 0;
  for (const auto& k : kinds) {
    SCOPED_TRACE(k.kind);
    // Record numbers start at 1, so n is raised before it is used.
    q.setRecNo(++n);
    EXPECT_EQ(form->statement->BitBtn15->isEnabled(), k.lines);
    form->statement->dxDBGrid1->view()->setFocus();
    asked.clear();
    press(Qt::Key_F3);
    // Exactly one request for a kind with lines and none for the others; the lines below read the
    // first entry, so this check is fatal.
    ASSERT_EQ(asked.size(), k.lines ? 1 : 0);
    if (!k.lines) continue;
    EXPECT_EQ(asked[0].key.toLongLong(), 40 + n);
    EXPECT_EQ(asked[0].extra.value(L("params")).toMap().value(L("Kayit_No")).toLongLong(), 40 + n);
  }
}

TEST_P(MusteriKart, TheBalanceRightOfTheSignedInUserClosesTheStatement) {
  customer(L("C1"), L("K1"), L("BİR"));
  ledger({.tarih = day(1), .borc = 10});
  for (bool right : {false, true}) {
    SCOPED_TRACE(right ? "may see balances" : "may not");
    CurrentUser user;
    user.kayitNo = 7;
    user.userName = L("KASA");
    user.cari = right;
    // The user signs in before the window opens, so the card is built under this right. Without it
    // the statement stays closed even though open asks for a refresh, and the balance box stays
    // empty.
    currentuser::signIn(user);
    open(L("C1"));
    EXPECT_EQ(extre().active(), right);
    EXPECT_EQ(form->statement->DBEdit33->text().isEmpty(), !right);
    closeForm();
    currentuser::signOut();
  }
}

// With "Hesap Extrası" up the statement of the last refresh stays.
TEST_P(MusteriKart, TheStatementToggle) {
  customer(L("C1"), L("K1"), L("BİR"));
  customer(L("C2"), L("K2"), L("İKİ"));
  // K1 has one row and K2 has two, so the row count alone tells whose statement is on the screen.
  ledger({.tarih = day(1), .borc = 10});
  ledger({.kod = L("K2"), .tarih = day(1), .borc = 3});
  ledger({.kod = L("K2"), .tarih = day(2), .borc = 4});
  open(L("C1"));
  EXPECT_TRUE(form->statement->SpeedButton2->isChecked());  // Sistem.Extra_Goster
  ASSERT_EQ(extre().recordCount(), 1);
  form->statement->SpeedButton2->click();
  // The card moves to C2 and a refresh is asked for, yet with the button up the one row of K1 must
  // remain.
  show(L("C2"));
  EXPECT_EQ(extre().recordCount(), 1);
  form->statement->SpeedButton2->click();  // down again: refreshed at once
  EXPECT_EQ(extre().recordCount(), 2);
}

// ---------------------------------------------------------------------------
// Links

TEST_P(MusteriKart, LinksToNeighbouringWindowsCarryBoundValues) {
  // The apostrophe is deliberate: a code pasted into an SQL text would break the statement, or
  // show up in it, while a bound one passes through unchanged.
  customer(L("C1"), L("K'1"), L("BİR"));
  db->exec(L("UPDATE Musteri SET Soyad='SOY'"));
  ledger({.kod = L("K'1"), .tarih = day(1), .borc = 10});
  QVector<WindowRequest> asked;
  for (const char* w : {"TFormDevirliCariDokum", "TFormFatura_Ara", "TFormStok_Takip", "TFormVadeHesapla"})
    windows::registerWindow(L(w), [&](const WindowRequest& r) -> QWidget* {
      asked << r;
      return nullptr;
    });
  open(L("C1"));
  const struct {
    Qt::Key key;
    Qt::KeyboardModifiers mods;
    const char* window;
  } links[] = {
      {Qt::Key_F6, Qt::NoModifier, "TFormDevirliCariDokum"},
      {Qt::Key_F4, Qt::NoModifier, "TFormFatura_Ara"},
      {Qt::Key_H, Qt::ControlModifier, "TFormStok_Takip"},
  };
  for (const auto& l : links) {
    SCOPED_TRACE(l.window);
    asked.clear();
    form->pages.DBEdit3->setFocus();
    press(l.key, l.mods);
    ASSERT_EQ(asked.size(), 1);
    EXPECT_EQ(asked[0].windowClass, L(l.window));
  }
  asked.clear();
  form->pages.DBEdit3->setFocus();
  press(Qt::Key_F6);
  ASSERT_EQ(asked.size(), 1);
  const WindowRequest& print = asked[0];
  EXPECT_EQ(print.extra.value(L("Car_Kod")).toString(), L("K'1"));
  EXPECT_EQ(print.extra.value(L("Doviz")).toString(), L("TL"));
  // The code and currency are parameters, never part of the statement.
  EXPECT_FALSE(print.extra.value(L("sql")).toString().contains(L("K'1")));
  // The code travels beside the SQL text as a parameter, whole and unescaped.
  EXPECT_EQ(print.extra.value(L("params")).toMap().value(L("Car_Kod")).toString(), L("K'1"));
  asked.clear();
  press(Qt::Key_F4);
  // value(0) gives a default request when the list is empty, so a key that asks for nothing fails
  // the comparison instead of reading past the end.
  EXPECT_EQ(asked.value(0).extra.value(L("Cari_Kod")).toString(), L("K'1"));
  EXPECT_EQ(asked.value(0).extra.value(L("Soyad")).toString(), L("SOY"));
  asked.clear();
  press(Qt::Key_H, Qt::ControlModifier);
  EXPECT_EQ(asked.value(0).mode, L("Müşteriye Göre"));
  EXPECT_EQ(asked.value(0).key.toString(), L("C1"));
}

TEST_P(MusteriKart, SearchPositionsTheCard) {
  customer(L("C1"), L("K1"), L("BİR"));
  customer(L("C2"), L("K2"), L("İKİ"));
  QString chosenNo;
  QStringList disabled;
  windows::registerWindow(L("TFormMusAra"), [&](const WindowRequest& r) -> QWidget* {
    disabled = r.extra.value(L("disabled")).toStringList();
    auto* d = new QDialog(r.owner);
    d->setObjectName(L("FormMusAra"));
    d->setProperty("choice", QVariantMap{{L("Musteri_No"), chosenNo}, {L("Label5"), QString()}});
    return d;
  });
  open(L("C1"));
  // The order counts: the first case moves the card from C1 to C2, and the second searches for a
  // number that does not exist and must leave it on C2 with a warning.
  const struct {
    const char* number;
    const char* shown;    // the card after the search
    bool missing;
  } cases[] = {{"C2", "C2", false}, {"YOK", "C2", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.number);
    chosenNo = L(c.number);
    dialogs::Script script;
    script.onDialog([](QDialog&) { return int(QDialog::Accepted); });
    form->pages.DBEdit3->setFocus();
    press(Qt::Key_F11);
    EXPECT_EQ(disabled, (QStringList{L("BitBtn1"), L("BitBtn3")}));
    EXPECT_EQ(textOf(card(), L("Musteri_No")), L(c.shown));
    // The script also lists the search dialog itself, so the warning is looked for by its caption
    // and not by the number of entries.
    const bool warned = std::any_of(script.shown().begin(), script.shown().end(),
                                    [](const dialogs::Shown& s) { return s.caption == L("Kayıt Hatası"); });
    EXPECT_EQ(warned, c.missing);
  }
}

// The check box chooses between two ways of pricing, so the controls of one are on exactly when
// those of the other are off. Clicking twice comes back to the start, and the field then reads
// "False" again.
TEST_P(MusteriKart, MarginSwitch) {
  customer(L("C1"), L("K1"), L("BİR"));
  open(L("C1"));
  press(Qt::Key_F7);
  const auto& p = form->pages;
  p.DBCheckBox4->click();
  EXPECT_FALSE(p.DBComboBox1->isEnabled());
  EXPECT_FALSE(p.DBEdit23->isEnabled());
  EXPECT_TRUE(p.dxDBSpinEdit1->isEnabled());
  p.DBCheckBox4->click();
  EXPECT_TRUE(p.DBComboBox1->isEnabled());
  EXPECT_TRUE(p.DBEdit23->isEnabled());
  EXPECT_FALSE(p.dxDBSpinEdit1->isEnabled());
  EXPECT_EQ(textOf(card(), L("Satis_Tipi")), L("False"));
}

TEST_P(MusteriKart, TheStatementGoesToAnExcelFile) {
  customer(L("C1"), L("K1"), L("BİR"));
  ledger({.tarih = day(1), .borc = 10});
  open(L("C1"));
  // The name is given without an extension; the export must add .xlsx itself, as the last check
  // shows. Only the file dialog may appear, so a successful export adds no message.
  const QString file = home.path() + L("/extre");
  dialogs::Script script;
  script.fileName(file);
  form->statement->BitBtn12->click();
  ASSERT_EQ(script.shown().size(), 1);
  EXPECT_EQ(script.shown()[0].kind, dialogs::Kind::SaveFile);
  EXPECT_EQ(script.shown()[0].caption, L("Lütfen Bir Dosya İsmi Yazınız"));
  EXPECT_GT(QFileInfo(file + L(".xlsx")).size(), 0);
}

// F12 reads the account's balances and hands them to the due-accounts
// window while the card is browsed; editing switches it off.
TEST_P(MusteriKart, AccountStructureKey) {
  customer(L("C1"), L("K1"), L("BİR"));
  ledger({.tarih = day(1), .borc = 10});
  QStringList seen;
  // The hook is shared by the whole program, and the replacement holds a reference to a local
  // list. It must be put back before the test ends, or a later call would write into a list that
  // is gone.
  const auto saved = windowHooks.dueAccounts;
  windowHooks.dueAccounts = [&](Dataset& balances) { seen << textOf(balances, L("Car_Kod")); };
  open(L("C1"));
  // Forgets whatever was handed over while the window opened, so only the key's own call is
  // counted.
  seen.clear();
  press(Qt::Key_F12);
  EXPECT_EQ(seen, QStringList{L("K1")});
  press(Qt::Key_F7);
  press(Qt::Key_F12);
  // Still the one call from before F7: the key is off while the card is edited.
  EXPECT_EQ(seen.size(), 1);
  windowHooks.dueAccounts = saved;
}

// ---------------------------------------------------------------------------
// Layout rows

TEST_P(MusteriKart, LayoutRows) {
  // Every row asks for the same place and size, 10, 10, 120 by 22, which is what the geometry
  // check of DBEdit16 expects.
  const auto row = [&](const char* control, const char* kind, const char* visible, const char* caption = "") {
    db->exec(L("INSERT INTO Component_Control (Form_Adi, Control_Adi, Control_Tipi, Left_, Top_, Width_, Height_, "
               "Visible, Caption, Tab_) VALUES ('FormMusteri', :c, :k, 10, 10, 120, 22, :v, :cap, 1)"),
             {{L("c"), L(control)}, {L("k"), L(kind)}, {L("v"), L(visible)}, {L("cap"), L(caption)}});
  };
  row("DBCheckBox2", "TDBCheckBox", "True", "Alıcı Firma");  // hidden by design, shown by its row
  row("DBEdit15", "TDBEdit", "true");                           // not exactly "True": hidden
  row("Yok_Boyle", "TDBEdit", "True");                          // no such control: nothing
  row("DBEdit14", "TLabel", "False", "X");                      // the wrong kind: named and skipped
  row("TabSheet3", "TTabSheet", "False", "Finans");             // the tab goes, the page keeps its place
  row("DBEdit16", "TDBEdit", "True");
  // The rows are applied while the window opens, so the script has to be ready before open to
  // catch the message about the wrong kind.
  dialogs::Script script;
  open();
  ASSERT_EQ(script.shown().size(), 1);
  EXPECT_EQ(script.shown()[0].text, L("DBEdit14"));
  const auto& p = form->pages;
  EXPECT_TRUE(p.DBCheckBox2->isVisibleTo(form));
  EXPECT_EQ(p.DBCheckBox2->text(), L("Alıcı Firma"));
  EXPECT_FALSE(p.DBEdit15->isVisibleTo(form));
  // Its row says "False" but names the wrong kind, so the whole row is skipped and the box stays
  // visible.
  EXPECT_TRUE(p.DBEdit14->isVisibleTo(form));
  EXPECT_TRUE(p.DBEdit16->isVisibleTo(form));
  EXPECT_EQ(p.DBEdit16->geometry(), QRect(10, 10, 120, 22));
  // The tab is hidden, not removed. The indexes checked next must not move, since anything that
  // picks a page by number would otherwise land on its neighbour.
  EXPECT_FALSE(p.PageControl1->isTabVisible(2));
  EXPECT_EQ(p.PageControl1->indexOf(p.TabSheet3), 2);
  EXPECT_EQ(p.PageControl1->indexOf(p.TabSheet4), 3);
}

// ---------------------------------------------------------------------------
// Opening

TEST_P(MusteriKart, OpensOnceThroughTheRegistry) {
  customer(L("C1"), L("K1"), L("BİR"));
  ledger({.tarih = day(1), .borc = 10});
  ledger({.tarih = day(2), .alacak = 25});
  WindowRequest r{L("TFormMusteri")};
  r.showing = Showing::Separate;
  QWidget* w = windows::open(r);
  ASSERT_NE(w, nullptr);
  // Hands the window to the fixture, so TearDown deletes this one as well although open was not
  // used.
  form = FormMusteri;
  EXPECT_EQ(w, form);
  // A second request makes no second window: it returns null and the global pointer still names
  // the first.
  EXPECT_EQ(windows::open(r), nullptr);
  EXPECT_EQ(FormMusteri, form);
  QApplication::setActiveWindow(form);
  // Pictures are written only when the variable names a folder, and for one engine only, so the
  // second run does not write over the first.
  if (const QByteArray dir = qgetenv("BALMO_SCREENSHOTS"); !dir.isEmpty() && GetParam() == Engine::SQLite) {
    form->statement->Extre_Ac(true);
    form->grab().save(QString::fromLocal8Bit(dir) + L("/musteri.png"));
    form->pages.PageControl1->setCurrentIndex(2);
    form->grab().save(QString::fromLocal8Bit(dir) + L("/musteri_finans.png"));
  }
}

// The card's lists open by name on the card shown, for the customer, and
// only while the card is not being edited.
TEST_P(MusteriKart, TheCardsListsOpenOnTheCardShown) {
  customer(L("C1"), L("K1"), L("BİR"));
  open(L("C1"));
  const struct {
    QPushButton* button;
    const char* window;
  } cases[] = {{form->BitBtnAdres, "FormMusteri_Adres"},
               {form->BitBtnStok_Ind, "FormStok_Mus_Ind"},
               {form->BitBtnMail_Order, "FormMail_Order_Bilgileri"}};
  for (const auto& c : cases) {
    dialogs::Script script;
    QString customerShown;
    // Runs while the list is up: it notes which card the shared table stands on, then rejects the
    // dialog so that the click can return.
    script.onDialog([&](QDialog& d) {
      customerShown = textOf(card(), L("Musteri_No"));
      d.reject();
      return d.result();
    });
    ASSERT_TRUE(c.button->isEnabled());
    QTest::mouseClick(c.button, Qt::LeftButton);
    ASSERT_EQ(script.shown().size(), 1) << c.window;
    EXPECT_EQ(script.shown().at(0).text, L(c.window));
    EXPECT_EQ(customerShown, L("C1"));
  }
  // The discount query is shared with other users of the module. After the list closes it must
  // again be bound to the customer number alone.
  EXPECT_EQ(DataModule2->ADOQueryStok_Mus_Ind.paramNames(), QStringList{L("Musteri_no")})
      << "the shared discounts follow the customer again";
  press(Qt::Key_F7);
  ASSERT_TRUE(card().editing());
  // These lists work on the stored card, so they are out of reach while it is being edited.
  for (const auto& c : cases) EXPECT_FALSE(c.button->isEnabled()) << c.window;
}

BALMO_ON_BOTH_ENGINES(MusteriKart);

// A new company, with nothing done in it yet: the customer card the program
// opens from "Cari Kart Tanımlamaları" in the main window.
class MusteriNewCompany : public NewCompanyTest {
 protected:
  // Unlike the fixture above, this one writes no settings and no customers: the tests see just
  // what a newly made company holds.
  void SetUp() override {
    NewCompanyTest::SetUp();
    if (HasFatalFailure()) return;
    createModules();
    windows::clearRegistry();
    registerAccountsWindows();
  }
  // There is no window to close here: the tests keep the main window as a local variable, so it is
  // gone before this runs.
  void TearDown() override {
    windows::clearRegistry();
    NewCompanyTest::TearDown();
  }
};
// The tests may follow this line, also in the second unnamed namespace below, because GoogleTest
// joins tests and engines only when the run starts.
BALMO_ON_BOTH_ENGINES(MusteriNewCompany);

// A card typed on a new company takes the local currency, and its statement
// lists the account's movements in it.
TEST_P(MusteriNewCompany, ANewCardsStatementListsItsMovementsInTheLocalCurrency) {
  // Declared before the windows so that it catches any message of the whole test; the loop at the
  // end turns each one into a failure showing its text.
  dialogs::Script script;
  TFormAnaForm frame;
  frame.resize(1024, 700);
  showActive(&frame);
  ASSERT_TRUE(frame.runCommand(L("MteriTanmlar1Click")));
  TFormMusteri* form = FormMusteri;
  ASSERT_NE(form, nullptr);
  showActive(form, form->pages.DBEdit3);
  press(Qt::Key_F8);
  ASSERT_EQ(DataModule2->TableMusteri.state(), DatasetState::Insert);
  retype(form->pages.DBEdit1, L("M1"));
  retype(form->pages.DBEdit2, L("120.01.001"));
  retype(form->pages.DBEdit3, L("YENİ MÜŞTERİ"));
  press(Qt::Key_F2);
  ASSERT_EQ(DataModule2->TableMusteri.state(), DatasetState::Browse);
  // The currency was never typed. The ledger row below is in the same currency, and without this
  // value on the card the statement would not list it.
  EXPECT_EQ(db->scalar(L("SELECT Doviz FROM Musteri WHERE Musteri_No = 'M1'")).toString(), L("TL"));

  // A sale in the local currency, as the documents write the account's rows.
  db->exec(L("INSERT INTO GCari (Car_Kod, Tarih, Borc, Alacak, Satir_Bakiye, Doviz, Kayit_Tur, Tur, Islem_Turu) "
             "VALUES ('120.01.001', :t, 250, 0, 250, 'TL', 'A', 'Cari', 'Faturalı Toptan Satış')"),
           {{L("t"), QDateTime(QDate::currentDate(), QTime(0, 0))}});
  // "Hesap Extrası" down shows the statement.
  if (form->statement->SpeedButton2->isChecked())
    form->statement->Extre_Ac(true);
  else
    form->statement->SpeedButton2->click();
  Dataset& q = form->statement->ADOQueryExtra();
  ASSERT_TRUE(q.active());
  // One row of 250 on an empty ledger: the running balance must equal the row's own amount.
  ASSERT_EQ(q.recordCount(), 1);
  EXPECT_EQ(numberOf(q, L("Borc")), 250);
  EXPECT_EQ(numberOf(q, L("Toplam_Bakiye")), 250);
  for (const dialogs::Shown& s : script.shown()) ADD_FAILURE() << s.text.toStdString();
}

}  // namespace

namespace {

// The card's "Muhasebe Kodu" box, typed into by keys on the card the main
// window's command opens, with the code lengths 3, 2, 3 as start-up sets
// them: a full code of the chart is written on Tab (or Enter) and saved
// with F2; a group account, or a code the chart does not hold, is refused
// in words (after the picker was given up), the box keeps the text and the
// focus, the record keeps what it had, and F2 saves no card without a word.
TEST_P(MusteriNewCompany, TheAccountingCodeBoxStoresWhatItShowsOrRefusesIt) {
  // With lengths 3, 2 and 3 a full code has eight digits, as in 120.01.001. The accounts 120 and
  // 120.01 are in the chart too, but are shorter and so count as groups.
  db->exec(L("UPDATE SistemMuh SET ilk_Kod = 3, Orta_Kod = 2, Son_Kod = 3, En_Skont = '0'"));
  for (const char* kod : {"120", "120.01", "120.01.001", "120.01.002"})
    db->exec(L("INSERT INTO Fis_Kodl (Kod, Kod_Adi, Alt_Tbl) VALUES (:k, 'Alıcılar', '-1')"), {{L("k"), L(kod)}});
  // Closed so that the next opening reads the lengths just written and not the row from before the
  // update.
  DataModule1->ADOQuerySistemMuh.close();
  // Set before the window is made, so the box formats its text with the new lengths from the
  // start.
  setAccountCodeMask(TFormAnaForm::accountCodeMask(3, 2, 3, 0));
  TFormAnaForm frame;
  frame.resize(1024, 700);
  showActive(&frame);
  ASSERT_TRUE(frame.runCommand(L("MteriTanmlar1Click")));
  TFormMusteri* form = FormMusteri;
  ASSERT_NE(form, nullptr);
  DBEdit* box = form->pages.DBEditMuh_Kod;
  // Tells two empty results apart: an invalid value means that no such card is stored, while a
  // valid but empty one means a card saved without a code.
  const auto stored = [&](const QString& no) {
    return db->scalar(L("SELECT Muh_Kod FROM Musteri WHERE Musteri_No = :n"), {{L("n"), no}});
  };
  // Two codes are accepted and two refused. Digits alone, 12001001, gain their dots from the mask;
  // 12001 fills only the first two parts and shows blanks for the third. 999.99.999 has the full
  // length but is not in the chart, so length by itself is not enough.
  const struct {
    const char* what;
    const char* typed;
    Qt::Key leaveBy;
    const char* kept;   // the code the record holds after the key; nullptr: refused
    const char* shown;  // what the box shows then
    int pickers;        // the chart pickers given up
  } cases[] = {
      {"a full code, digits only", "12001001", Qt::Key_Tab, "120.01.001", "120.01.001", 0},
      {"a full code with its dots", "120.01.002", Qt::Key_Return, "120.01.002", "120.01.002", 0},
      {"a group account", "12001", Qt::Key_Tab, nullptr, "120.01.   ", 1},
      {"a code the chart lacks", "999.99.999", Qt::Key_Return, nullptr, "999.99.999", 1},
  };
  int number = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    dialogs::Script script;
    // One handler per expected picker, each giving up without a choice; only after that does the
    // box refuse the code in words.
    for (int i = 0; i < c.pickers; ++i)
      script.onDialog([](QDialog& d) {
        d.reject();
        return d.result();
      });
    const QString no = L("M%1").arg(++number);
    showActive(form, form->pages.DBEdit3);
    press(Qt::Key_F8);
    ASSERT_EQ(DataModule2->TableMusteri.state(), DatasetState::Insert);
    retype(form->pages.DBEdit1, no);
    retype(form->pages.DBEdit2, L("K") + no);
    retype(form->pages.DBEdit3, L("MÜŞTERİ ") + no);
    // The box sits on the third page, which must be in front before the box can take the focus.
    form->pages.PageControl1->setCurrentWidget(form->pages.TabSheet3);
    box->setFocus(Qt::MouseFocusReason);
    typeIntoFocus(L(c.typed));
    press(c.leaveBy);
    EXPECT_EQ(box->displayText(), L(c.shown));
    // Read from the record being edited, before any save: leaving the box must already have
    // written the code there, or left the record alone when the code was refused.
    const QString inRecord = DataModule2->TableMusteri.field(L("Muh_Kod")).asString();
    if (c.kept) {
      EXPECT_EQ(inRecord, L(c.kept));
      EXPECT_NE(focused(), box);
      EXPECT_TRUE(script.shown().isEmpty());
      press(Qt::Key_F2);
      EXPECT_EQ(DataModule2->TableMusteri.state(), DatasetState::Browse);
      EXPECT_EQ(stored(no).toString(), L(c.kept));
      EXPECT_TRUE(script.shown().isEmpty());
      continue;
    }
    EXPECT_EQ(inRecord, QString());
    EXPECT_EQ(focused(), box);
    // Two entries in a fixed order, the picker and then the warning; the texts below are read by
    // position.
    ASSERT_EQ(script.shown().size(), 2);
    EXPECT_EQ(script.shown().at(0).text, L("FormKart_Ara"));
    EXPECT_EQ(script.shown().at(1).kind, dialogs::Kind::Warning);
    EXPECT_EQ(script.shown().at(1).caption, L("Muhasebe Kodu"));
    // The warning names the code without the mask's leftovers: "120.01.   " loses its blanks and
    // then the last dot and becomes 120.01.
    QString code = L(c.shown).trimmed();
    while (code.endsWith(QLatin1Char('.'))) code.chop(1);
    EXPECT_EQ(script.shown().at(1).text, L("'%1' Hesap Planında Tam Uzunlukta Bir Hesap Kodu Değil...!").arg(code));
    // F2 takes the box's text first: refused again, no card is saved.
    script.onDialog([](QDialog& d) {
      d.reject();
      return d.result();
    });
    press(Qt::Key_F2);
    // F2 runs the same refusal once more, so a second picker and a second warning bring the count
    // from 2 to 4. The script needs the extra handler above for that picker.
    EXPECT_EQ(script.shown().size(), 4);
    EXPECT_EQ(DataModule2->TableMusteri.state(), DatasetState::Insert);
    EXPECT_FALSE(stored(no).isValid());
    EXPECT_EQ(box->displayText(), L(c.shown));
    EXPECT_EQ(focused(), box);
    // Emptied, the box lets the card go without a code.
    box->selectAll();
    press(Qt::Key_Delete);
    press(Qt::Key_F2);
    EXPECT_EQ(DataModule2->TableMusteri.state(), DatasetState::Browse);
    EXPECT_EQ(stored(no).toString(), QString());
    // Still 4: an empty box is accepted without a picker or a warning. The card is saved, so the
    // next case starts from Browse.
    EXPECT_EQ(script.shown().size(), 4);
  }
}

}  // namespace
