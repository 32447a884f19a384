// The modal customer card through the window registry, on a whole company
// of each engine: a new card with the opener's presets saved and handed
// back, every way of cancelling, a key that finds no card, a refused save
// that leaves no row behind (and never touches another account's register
// row), a card found by its code and changed, and the district and
// province pickers' copy rules.
#include <gtest/gtest.h>

#include <algorithm>

#include <QApplication>
#include <QDialog>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include "accounts/AccountsWindows.h"
#include "accounts/Musteri_Modal_Ekle.h"
#include "data/DataModule2.h"
#include "data/Fields.h"
#include "fixtures/CompanyFixture.h"
#include "fixtures/WindowKeys.h"
#include "platform/DataGrid.h"
#include "platform/Dataset.h"
#include "platform/Dialogs.h"
#include "platform/WindowRegistry.h"

namespace {

// Opens the modal customer card as its callers do, with a WindowRequest sent through the registry,
// and works it with real key presses. SetUp writes the company's settings, creates the data
// modules and registers the windows, in that order. A test then passes its request and a drive
// function to run, which queues a handler that works the card while windows::exec is waiting on
// it. Afterwards the result, the choice, the shared TableMusteri and the database tables are
// compared with what the keys should have caused.
class MusteriModal : public CompanyTest {
 protected:
  // Set in the constructor so that it already holds when CompanyTest::SetUp runs.
  MusteriModal() { wholeCompany = true; }

  void SetUp() override {
    CompanyTest::SetUp();
    // A fatal assertion in the base SetUp only returns from that function, so without this check
    // the lines below would go on with a fixture that is not ready.
    if (HasFatalFailure()) return;
    // Written before createModules, so the modules start from these values. A setting changed
    // later by SQL needs TableSistem.requery() before the windows can see it.
    db->exec(
        L("UPDATE Sistem SET Islem_Kur='TL', Satis_Tipi='False', Vade_Opsiyon=30, Opsiyon_Tur='Gün', "
          "Satis_Fiyat='Satış Fiyatı1', Musteri_Yuzde='1', Musteri_Uret=0, Cari_Sahis_Ayni='False', "
          "Express_Cari_Kod='PERAKENDE', Extra_Goster='True'"));
    db->exec(L("UPDATE Baslangic SET Musteri=0, Mus_Sira='False'"));
    db->exec(L("INSERT INTO Para (Kisaltma, Kur) VALUES ('TL', 1)"));
    db->forgetCatalogue();
    createModules();
    windows::clearRegistry();
    registerAccountsWindows();
  }
  void TearDown() override {
    // Drops windows a test registered itself, such as its own TFormBankaAra, so that they do not
    // reach the next test.
    windows::clearRegistry();
    CompanyTest::TearDown();
  }

  // A customer is two rows: the card in Musteri and its entry in the Cari_Kod register, tied by
  // the code and by Personel_Kod holding the customer number. customer("C1", "K1", "BİR") gives
  // card C1 and register row K1 pointing back to C1.
  void customer(const QString& no, const QString& kod, const QString& ad) {
    db->exec(L("INSERT INTO Musteri (Musteri_No, Cari_Kod, Ad, Doviz) VALUES (:n, :k, :a, 'TL')"),
             {{L("n"), no}, {L("k"), kod}, {L("a"), ad}});
    db->exec(L("INSERT INTO Cari_Kod (Cari_Kod, Personel_Kod, Ad, Cins) VALUES (:k, :n, :a, 'Müşteri')"),
             {{L("n"), no}, {L("k"), kod}, {L("a"), ad}});
  }

  // Opens the card by name with the request, lets drive work it as a user
  // would, and returns the result; the choice lands in choice.
  int run(WindowRequest r, const std::function<void(TFormMusteri_Modal_Ekle&)>& drive, QVariant* choice = nullptr,
          dialogs::Script* outer = nullptr) {
    // A script is made here only when the test brings none. A test passes its own as outer when it
    // has to queue further answers from inside drive or read the shown messages after the run.
    std::optional<dialogs::Script> own;
    dialogs::Script& script = outer ? *outer : own.emplace();
    script.onDialog([&](QDialog& dialog) {
      auto& form = dynamic_cast<TFormMusteri_Modal_Ekle&>(dialog);
      showActive(&form);
      EXPECT_EQ(FormMusteri_Modal_Ekle, &form);
      drive(form);
      // Read after drive, whose keys have normally closed the card by then, so the result is the
      // one the card set itself.
      return form.result();
    });
    r.showing = Showing::Modal;
    const int result = windows::exec(r, choice);
    EXPECT_EQ(FormMusteri_Modal_Ekle, nullptr);  // freed by its opener
    return result;
  }
  static WindowRequest request(const char* mode = "") {
    WindowRequest r{L("TFormMusteri_Modal_Ekle")};
    r.mode = L(mode);
    return r;
  }
  // The card's dataset belongs to the data module, not to the window, so its state and current row
  // can still be checked after run has returned.
  static Dataset& card() { return DataModule2->TableMusteri; }
  int count(const QString& sql) { return db->scalar(sql).toInt(); }
};

TEST_P(MusteriModal, ANewCardWithThePresetsIsSavedAndBecomesTheChoice) {
  WindowRequest r = request("Yeni");
  r.extra.insert(L("Musteri_No"), L("M9"));
  r.extra.insert(L("Ad"), L("YENİ MÜŞTERİ"));
  QVariant choice;
  const int result = run(
      r,
      [&](TFormMusteri_Modal_Ekle& f) {
        EXPECT_EQ(card().state(), DatasetState::Insert);
        EXPECT_EQ(focused(), f.pages.DBEdit1);
        EXPECT_EQ(f.pages.DBEdit1->text(), L("M9"));
        EXPECT_EQ(f.pages.DBEdit3->text(), L("YENİ MÜŞTERİ"));
        EXPECT_TRUE(f.BtnKaydet->isEnabled());
        EXPECT_FALSE(f.btnDegis->isEnabled());
        // Typed in lower case on purpose: the choice and the register row below must both hold K9.
        retype(f.pages.DBEdit2, L("k9"));
        if (const QByteArray dir = qgetenv("BALMO_SCREENSHOTS"); !dir.isEmpty() && GetParam() == Engine::SQLite)
          f.grab().save(QString::fromLocal8Bit(dir) + L("/musteri_modal_ekle.png"));
        press(Qt::Key_F2);
      },
      &choice);
  EXPECT_EQ(result, QDialog::Accepted);
  const QVariantMap row = choice.toMap();
  EXPECT_EQ(row.value(L("Musteri_No")).toString(), L("M9"));
  EXPECT_EQ(row.value(L("Cari_Kod")).toString(), L("K9"));
  EXPECT_EQ(row.value(L("Ad")).toString(), L("YENİ MÜŞTERİ"));
  // Soyad was neither preset nor typed, so its presence shows that the choice carries more of the
  // row than the filled-in columns.
  EXPECT_TRUE(row.contains(L("Soyad")));
  EXPECT_EQ(card().state(), DatasetState::Browse);
  EXPECT_EQ(textOf(card(), L("Musteri_No")), L("M9"));
  EXPECT_EQ(count(L("SELECT COUNT(*) FROM Cari_Kod WHERE Cari_Kod='K9' AND Personel_Kod='M9'")), 1);
}

TEST_P(MusteriModal, EveryWayOutButSaveGivesUpTheNewCard) {
  const struct {
    const char* how;
    std::function<void(TFormMusteri_Modal_Ekle&)> leave;
  } ways[] = {
      {"Esc", [](TFormMusteri_Modal_Ekle&) { press(Qt::Key_Escape); }},
      {"İptal", [](TFormMusteri_Modal_Ekle& f) { f.Btniptal->click(); }},
      {"close box", [](TFormMusteri_Modal_Ekle& f) { f.close(); }},
  };
  for (const auto& w : ways) {
    SCOPED_TRACE(w.how);
    WindowRequest r = request("Yeni");
    // The same number and code serve all three rounds, which works only because each way out
    // leaves both tables empty.
    r.extra.insert(L("Musteri_No"), L("M1"));
    QVariant choice;
    const int result = run(
        r,
        [&](TFormMusteri_Modal_Ekle& f) {
          retype(f.pages.DBEdit2, L("K1"));
          retype(f.pages.DBEdit3, L("AD"));
          w.leave(f);
        },
        &choice);
    EXPECT_EQ(result, QDialog::Rejected);
    EXPECT_FALSE(choice.isValid());
    EXPECT_FALSE(card().editing());
    EXPECT_EQ(count(L("SELECT COUNT(*) FROM Musteri")), 0);
    EXPECT_EQ(count(L("SELECT COUNT(*) FROM Cari_Kod")), 0);
  }
}

TEST_P(MusteriModal, AKeyThatFindsNoCardOpensNothing) {
  customer(L("C1"), L("K1"), L("BİR"));
  for (const char* whole : {"1", "0"}) {
    SCOPED_TRACE(whole);
    db->exec(L("UPDATE Sistem SET Musteri_Yuzde=:m"), {{L("m"), L(whole)}});
    // The setting was changed by SQL behind the dataset's back; without the requery both rounds
    // would run with the value loaded first.
    DataModule2->TableSistem.requery();
    for (const char* keyField : {"Musteri_No", "Cari_Kod"}) {
      SCOPED_TRACE(keyField);
      WindowRequest r = request();
      r.key = L("YOK");
      r.extra.insert(L("keyField"), L(keyField));
      r.showing = Showing::Modal;
      dialogs::Script script;
      // Called directly instead of through run, because no card opens and a queued drive would
      // never be reached. The script is new in each round, so exactly one message has to come from
      // this request.
      EXPECT_EQ(windows::create(r), nullptr);
      ASSERT_EQ(script.shown().size(), 1);
      EXPECT_EQ(script.shown()[0].text, L("Belirtilen Müşteri Bulunamadı"));
      EXPECT_EQ(script.shown()[0].caption, L("Kayıt Hatası"));
      EXPECT_EQ(FormMusteri_Modal_Ekle, nullptr);
    }
  }
}

// A card found by its code shows as it is; F7 changes it and OK follows the
// save.
TEST_P(MusteriModal, ACardFoundByItsCodeIsChangedAfterF7) {
  customer(L("C1"), L("K1"), L("BİR"));
  // With two customers on file, showing C2 proves that the code was looked up and not merely the
  // first card taken.
  customer(L("C2"), L("K2"), L("İKİ"));
  db->exec(L("INSERT INTO GCari (Car_Kod, Tarih, Borc, Alacak, Satir_Bakiye, Doviz, Kayit_Tur, Tur) "
             "VALUES ('K2', :t, 8, 0, 8, 'TL', 'A', 'Cari')"),
           {{L("t"), QDateTime(QDate(2026, 3, 1), QTime(0, 0))}});
  WindowRequest r = request();
  r.key = L("K2");
  r.extra.insert(L("keyField"), L("Cari_Kod"));
  QVariant choice;
  const int result = run(
      r,
      [&](TFormMusteri_Modal_Ekle& f) {
        EXPECT_EQ(card().state(), DatasetState::Browse);
        EXPECT_EQ(f.pages.DBEdit1->text(), L("C2"));
        EXPECT_FALSE(f.pages.DBEdit1->isEnabled());
        EXPECT_TRUE(f.statement->dxDBGrid1->isAncestorOf(focused()));
        EXPECT_EQ(f.statement->ADOQueryExtra().recordCount(), 1);  // the card's statement, shown at once
        press(Qt::Key_F7);
        EXPECT_EQ(card().state(), DatasetState::Edit);
        EXPECT_EQ(f.Kart_Modu, L("Degis"));
        retype(f.pages.DBEdit4, L("SOYADI"));
        press(Qt::Key_F2);
      },
      &choice);
  EXPECT_EQ(result, QDialog::Accepted);
  EXPECT_EQ(choice.toMap().value(L("Cari_Kod")).toString(), L("K2"));
  EXPECT_EQ(db->scalar(L("SELECT Soyad FROM Musteri WHERE Musteri_No='C2'")).toString(), L("SOYADI"));
  EXPECT_EQ(db->scalar(L("SELECT Soyad FROM Musteri WHERE Musteri_No='C1'")).toString(), QString());
}

// Esc on a card that is only shown closes the window as cancelled and
// leaves the card where it is.
TEST_P(MusteriModal, EscWhileBrowsingCloses) {
  customer(L("C1"), L("K1"), L("BİR"));
  WindowRequest r = request();
  // No keyField is given here, and the card is found by its customer number.
  r.key = L("C1");
  const int result = run(r, [](TFormMusteri_Modal_Ekle& f) {
    EXPECT_FALSE(f.Btniptal->isEnabled());
    press(Qt::Key_Escape);
  });
  EXPECT_EQ(result, QDialog::Rejected);
  EXPECT_EQ(card().state(), DatasetState::Browse);
  EXPECT_EQ(textOf(card(), L("Musteri_No")), L("C1"));
}

// A save refused by the register (the code was taken meanwhile, here by an
// employee) leaves neither card nor register row, and the other row keeps
// what it held; the card stays open in editing.
TEST_P(MusteriModal, ARefusedSaveLeavesNoRowAndTouchesNoOtherAccount) {
  customer(L("C1"), L("K1"), L("BİR"));
  QVariant choice;
  dialogs::Script script;
  const int result = run(
      request("Yeni"),
      [&](TFormMusteri_Modal_Ekle& f) {
        retype(f.pages.DBEdit1, L("N1"));
        retype(f.pages.DBEdit2, L("K5"));
        retype(f.pages.DBEdit3, L("YENİ"));
        // Inserted after K5 was typed and just before F2, so the code is still free during typing
        // and the clash first arises at the save.
        db->exec(L("INSERT INTO Cari_Kod (Cari_Kod, Personel_Kod, Ad, Cins) VALUES ('K5', 'P5', 'ELEMAN', 'Personel')"));
        press(Qt::Key_F2);
        EXPECT_TRUE(f.isVisible());
        EXPECT_EQ(card().state(), DatasetState::Insert);
        EXPECT_EQ(focused(), f.pages.DBEdit1);
        // The refused save left the card open, so the test has to close it; this Esc is what makes
        // the result Rejected.
        press(Qt::Key_Escape);
      },
      &choice, &script);
  EXPECT_EQ(result, QDialog::Rejected);
  const bool warned = std::any_of(script.shown().begin(), script.shown().end(),
                                  [](const dialogs::Shown& s) { return s.caption == L("Şahıs Kodu"); });
  EXPECT_TRUE(warned);
  EXPECT_EQ(count(L("SELECT COUNT(*) FROM Musteri WHERE Musteri_No='N1'")), 0);
  EXPECT_EQ(count(L("SELECT COUNT(*) FROM Cari_Kod WHERE Cari_Kod='K5'")), 1);
  // Joins the three columns so that one comparison shows the employee's row unchanged in all of
  // them.
  EXPECT_EQ(db->scalar(L("SELECT Personel_Kod || '/' || Ad || '/' || Cins FROM Cari_Kod WHERE Cari_Kod='K5'")).toString(),
            L("P5/ELEMAN/Personel"));
  EXPECT_EQ(count(L("SELECT COUNT(*) FROM Cari_Kod WHERE Cari_Kod='K1'")), 1);
}

// The district picker's row goes into the card even when it is cancelled;
// the province only on OK.
TEST_P(MusteriModal, DistrictAndProvinceCopyRules) {
  db->exec(L("INSERT INTO Semt (Semt) VALUES ('KADIKÖY')"));
  db->exec(L("INSERT INTO Semt (Semt) VALUES ('MODA')"));
  db->exec(L("INSERT INTO Il_Bilgileri (Il_Adi) VALUES ('ANKARA')"));
  db->exec(L("INSERT INTO Il_Bilgileri (Il_Adi) VALUES ('İZMİR')"));
  windows::registerWindow(L("TFormBankaAra"), [](const WindowRequest& r) -> QWidget* {
    Dataset& list = *r.dataSource;
    if (!list.active()) list.open();
    // Moves the cursor of the card's own list, not of a copy. That is why a cancelled picker can
    // still have an effect: the district is taken from the row the list stands on.
    list.last();  // the user moved to the last row
    auto* d = new QDialog(r.owner);
    d->setObjectName(L("FormBankaAra"));
    d->setProperty("choice", list.field(r.dataField).value());
    return d;
  });
  for (int answer : {int(QDialog::Rejected), int(QDialog::Accepted)}) {
    SCOPED_TRACE(answer);
    dialogs::Script script;
    run(request("Yeni"), [&](TFormMusteri_Modal_Ekle& f) {
      // Queued from inside the card's handler, one answer for each picker, and before the clicks
      // that open them.
      script.onDialog([&](QDialog&) { return answer; });
      script.onDialog([&](QDialog&) { return answer; });
      f.pages.BitBtn5->click();
      f.pages.BitBtn11->click();
      EXPECT_EQ(textOf(card(), L("Semt")), L("MODA"));
      // In the cancelled round Semt is MODA but Il stays empty; in the accepted round they are
      // MODA and İZMİR.
      EXPECT_EQ(textOf(card(), L("Il")), answer == QDialog::Accepted ? L("İZMİR") : QString());
      press(Qt::Key_Escape);
    }, nullptr, &script);
  }
}

BALMO_ON_BOTH_ENGINES(MusteriModal);

}  // namespace
