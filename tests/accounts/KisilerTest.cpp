// The contacts window on a whole company of each engine: a hand-entered
// contact turned into a customer card under the first free code and linked
// itself (no second contact of the card), a card's refusal that leaves the
// contact as it was, the locks on contacts of customer cards, the plain
// add, save and delete of hand-entered ones, and the contact search.
#include <gtest/gtest.h>

#include <QDialog>
#include <QPushButton>
#include <QTabWidget>

#include "accounts/AccountsWindows.h"
#include "accounts/Kisiler.h"
#include "data/DataModule1.h"
#include "data/DataModule2.h"
#include "data/Fields.h"
#include "fixtures/CompanyFixture.h"
#include "fixtures/Notices.h"
#include "fixtures/WindowKeys.h"
#include "platform/DataControls.h"
#include "platform/Dataset.h"
#include "platform/Dialogs.h"
#include "platform/WindowRegistry.h"

namespace {

// Each test puts its rows in first and then calls open(), so the window starts on data that is
// already there. The data sets belong to the data modules and not to the window, which is why a
// test can read their state beside the form.
class Kisiler : public CompanyTest {
 protected:
  // Set in the constructor because CompanyTest::SetUp runs after it and must already find the
  // flag.
  Kisiler() { wholeCompany = true; }

  void SetUp() override {
    CompanyTest::SetUp();
    // A fatal failure in the base only ends the base's own SetUp, so without this check the
    // statements below would still run on a company that was not set up.
    if (HasFatalFailure()) return;
    db->exec(
        L("UPDATE Sistem SET Islem_Kur='TL', Satis_Tipi='False', Vade_Opsiyon=30, Opsiyon_Tur='Gün', "
          "Satis_Fiyat='Satış Fiyatı1', Musteri_Yuzde='1', Musteri_Uret=0, Cari_Sahis_Ayni='False', "
          "Express_Cari_Kod='PERAKENDE'"));
    db->exec(L("UPDATE Baslangic SET Musteri=0, Mus_Sira='False'"));
    db->exec(L("INSERT INTO Para (Kisaltma, Kur) VALUES ('TL', 1)"));
    db->forgetCatalogue();
    createModules();
    windows::clearRegistry();
    registerAccountsWindows();
  }
  void TearDown() override {
    // The window goes before the base takes the company down. Deleting a null form does nothing,
    // so a test that frees the window itself must set form back to null.
    delete form;
    // A test may register a window whose lambda captures its own locals by reference, as the
    // search test does, so no registration may outlive the test.
    windows::clearRegistry();
    CompanyTest::TearDown();
  }

  // A contact; linked ones carry the code of their card and Degis "*".
  qint64 contact(const QString& ad, const QString& soyad, const QString& kod = {}) {
    // One code fills both Cari_Kod and Musteri_No, and an empty code leaves Degis empty too. The
    // fixed Tel '555' and Il 'İZMİR' are the values the first test looks for on the new card.
    db->exec(L("INSERT INTO Kayit_Kisi (Ad, Soyad, Tel, Il, Cari_Kod, Musteri_No, Degis) VALUES (:a, :s, '555', "
               "'İZMİR', :k, :k, :d)"),
             {{L("a"), ad}, {L("s"), soyad}, {L("k"), kod}, {L("d"), kod.isEmpty() ? L("") : L("*")}});
    return db->scalar(L("SELECT MAX(Kayit_No) FROM Kayit_Kisi")).toLongLong();
  }
  // Takes a code in the register alone, without a customer row behind it.
  void registerRow(const QString& kod) {
    db->exec(L("INSERT INTO Cari_Kod (Cari_Kod, Personel_Kod, Cins) VALUES (:k, :k, 'Müşteri')"), {{L("k"), kod}});
  }
  int count(const char* table) { return db->scalar(L("SELECT COUNT(*) FROM %1").arg(L(table))).toInt(); }
  // Table and column names cannot be bound, so they are put into the text and only the value is a
  // parameter. NULL, an empty text and a missing row all come back as an empty string.
  QString column(const char* table, const char* col, const char* key, const QVariant& value) {
    return db->scalar(L("SELECT %2 FROM %1 WHERE %3=:v").arg(L(table), L(col), L(key)), {{L("v"), value}}).toString();
  }

  // Does not free an earlier window: a test that opens a second one has to delete the first
  // itself.
  TFormKisiler* open() {
    form = new TFormKisiler;
    showActive(form);
    return form;
  }
  Dataset& kisi() { return DataModule1->TableKisiler; }

  TFormKisiler* form = nullptr;
};
BALMO_ON_BOTH_ENGINES(Kisiler);

}  // namespace

TEST_P(Kisiler, AContactBecomesACustomerCardUnderTheFirstFreeCodeAndIsLinkedItself) {
  // With an empty register the name gets the suffix 1; with AHMETYILMAZ1 taken it gets 2.
  const struct {
    QStringList taken;
    const char* code;
  } cases[] = {
      {{}, "AHMETYILMAZ1"},
      {{"AHMETYILMAZ1"}, "AHMETYILMAZ2"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.code);
    // Both rounds use one database, so the contact, card and register row of the first would
    // otherwise spoil the counts and codes of the second.
    db->exec(L("DELETE FROM Kayit_Kisi"));
    db->exec(L("DELETE FROM Musteri"));
    db->exec(L("DELETE FROM Cari_Kod"));
    for (const QString& kod : c.taken) registerRow(kod);
    const qint64 no = contact(L("AHMET"), L("YILMAZ"));
    // Counted after the taken codes are in, so the one row more expected below is the new card's
    // own: 0 becomes 1, then 1 becomes 2.
    const int registerRows = count("Cari_Kod");
    dialogs::Script script;
    // The answer has to be queued before the click, because click() returns only after the handler
    // has run.
    script.answer(dialogs::Answer::Yes);
    open();
    form->BitBtnCariKart->click();
    ASSERT_EQ(script.shown().size(), 1);
    EXPECT_EQ(script.shown()[0].text, L("Cari Kart Açmak İstediğinize Eminmisiniz...?"));
    EXPECT_EQ(script.shown()[0].caption, L("Cari Kart Aç"));

    const QString kod = L(c.code);
    EXPECT_EQ(count("Kayit_Kisi"), 1);  // no second, mirrored contact
    EXPECT_EQ(column("Kayit_Kisi", "Cari_Kod", "Kayit_No", no), kod);
    EXPECT_EQ(column("Kayit_Kisi", "Musteri_No", "Kayit_No", no), kod);
    EXPECT_EQ(column("Kayit_Kisi", "Degis", "Kayit_No", no), L("*"));
    EXPECT_EQ(column("Musteri", "Cari_Kod", "Musteri_No", kod), kod);
    EXPECT_EQ(column("Musteri", "Soyad", "Musteri_No", kod), L("YILMAZ"));
    EXPECT_EQ(column("Musteri", "Tel", "Musteri_No", kod), L("555"));
    EXPECT_EQ(column("Musteri", "Il", "Musteri_No", kod), L("İZMİR"));
    EXPECT_EQ(column("Cari_Kod", "Cins", "Cari_Kod", kod), L("Müşteri"));
    EXPECT_EQ(count("Cari_Kod"), registerRows + 1);
    // The window stays on the contact, now linked.
    EXPECT_EQ(valueOf(kisi(), L("Kayit_No")).toLongLong(), no);
    EXPECT_EQ(form->DBEdit3->text(), kod);
    delete form;
    form = nullptr;
  }
}

TEST_P(Kisiler, ARefusedCardOrANoLeavesTheContactAsItWas) {
  const qint64 no = contact(L("AHMET"), L("YILMAZ"));
  // The number the card would take belongs to another card already.
  db->exec(L("INSERT INTO Musteri (Musteri_No, Cari_Kod, Ad, Doviz) VALUES ('AHMETYILMAZ1', 'BASKA', 'X', 'TL')"));
  // Counted with the colliding card already in place. The register does not hold AHMETYILMAZ1, so
  // the code looks free there and only the row in Musteri stands against it.
  const int customers = count("Musteri"), registerRows = count("Cari_Kod");
  open();
  // Both answers go through the same open window, so the second round also shows that a "No"
  // leaves the button usable.
  for (dialogs::Answer answer : {dialogs::Answer::No, dialogs::Answer::Yes}) {
    dialogs::Script script;
    script.answer(answer);
    form->BitBtnCariKart->click();
    EXPECT_EQ(count("Musteri"), customers);
    EXPECT_EQ(count("Cari_Kod"), registerRows);
    EXPECT_EQ(count("Kayit_Kisi"), 1);
    EXPECT_EQ(column("Kayit_Kisi", "Cari_Kod", "Kayit_No", no), QString());
    EXPECT_EQ(column("Kayit_Kisi", "Degis", "Kayit_No", no), QString());
    // A refused card must not leave the customer data set in the middle of an insert.
    EXPECT_FALSE(DataModule2->TableMusteri.editing());
    if (answer == dialogs::Answer::Yes) {
      // The question comes first and the refusal second.
      ASSERT_EQ(script.shown().size(), 2);
      EXPECT_EQ(script.shown()[1].text, L("Belirtilen Müşteri Kodu Daha Önce Tanımlanmıştır...!"));
    }
  }
}

TEST_P(Kisiler, AContactOfACustomerCardIsNeitherChangedNorDeletedNorMadeACardAgain) {
  // Only the contact carries the code AYSE and no such customer exists, so the locks must follow
  // from the contact's own row.
  contact(L("AYŞE"), L("KAYA"), L("AYSE"));
  NoticeRecorder notices;
  dialogs::Script script;
  open();
  form->BitBtnDegis->click();
  EXPECT_FALSE(kisi().editing());
  form->BitBtnSil->click();
  form->BitBtnCariKart->click();
  EXPECT_EQ(notices.notices,
            QStringList({L("Şahıs Tanımlamaları: Bu Kaydı Şahıs Tanımlamaları Kısmından Değiştirebiliriniz...!"),
                         L("Şahıs Tanımlamaları: Bu Kaydı Şahıs Tanımlamaları Kısmından Silebilirsiniz...!"),
                         L("Cari Kart: Bu Kaydın Zaten Cari Kartı Mevcuttur...!")}));
  EXPECT_TRUE(script.shown().isEmpty());  // nothing asked
  EXPECT_EQ(count("Kayit_Kisi"), 1);
  EXPECT_EQ(count("Musteri"), 0);
}

TEST_P(Kisiler, AHandEnteredContactIsAddedAndDeletedWithoutAQuestion) {
  dialogs::Script script;
  open();
  // One digit per button in the order of the list: 11111000 means the first five are enabled and
  // save, cancel and SpeedButton1 are not. During an insert it is the reverse.
  const auto states = [&] {
    QString out;
    for (QPushButton* b : {form->BitBtnYeni, form->BitBtnDegis, form->BitBtnSil, form->BitBtnKapat,
                           form->BitBtnCariKart, form->BitBtnKaydet, form->BitBtniptal, form->SpeedButton1})
      out += b->isEnabled() ? L("1") : L("0");
    return out;
  };
  EXPECT_EQ(states(), L("11111000"));
  // Leaves the first page, so that the new contact has to bring the window back to it.
  form->PageControl1->setCurrentIndex(2);
  form->BitBtnYeni->click();
  EXPECT_EQ(states(), L("00000111"));
  EXPECT_EQ(form->PageControl1->currentIndex(), 0);
  EXPECT_EQ(focused(), form->DBEdit4);

  // "Adı" is required: the save only takes the focus back to it.
  form->DBEdit5->setFocus();
  typeIntoFocus(L("demir"));
  form->BitBtnKaydet->click();
  // The insert stays open with the surname already typed, so the second save needs only the name.
  EXPECT_EQ(kisi().state(), DatasetState::Insert);
  EXPECT_EQ(focused(), form->DBEdit4);
  typeIntoFocus(L("ali"));
  form->BitBtnKaydet->click();
  ASSERT_EQ(kisi().state(), DatasetState::Browse);
  EXPECT_EQ(states(), L("11111000"));
  EXPECT_EQ(count("Kayit_Kisi"), 1);
  // Typed in small letters and stored in Turkish capitals: "ali" becomes "ALİ" with the dotted İ.
  EXPECT_EQ(column("Kayit_Kisi", "Soyad", "Ad", L("ALİ")), L("DEMİR"));
  if (const char* dir = getenv("BALMO_SCREENSHOTS")) form->grab().save(QString::fromLocal8Bit(dir) + L("/Kisiler.png"));

  form->BitBtnSil->click();
  EXPECT_EQ(count("Kayit_Kisi"), 0);
  EXPECT_TRUE(script.shown().isEmpty());
}

TEST_P(Kisiler, TheSearchMovesTheWindowToTheChosenContact) {
  contact(L("AHMET"), L("YILMAZ"));
  const qint64 second = contact(L("ZEYNEP"), L("ŞEN"));
  // The contact search is a window of the documents; here it answers with
  // the contact a user would choose.
  windows::registerWindow(L("TFormKisiAra"), [&](const WindowRequest& r) -> QWidget* {
    auto* d = new QDialog(r.owner);
    d->setObjectName(L("FormKisiAra"));
    // The chosen record travels back as a map in the "choice" property, keyed by the field name.
    d->setProperty("choice", QVariantMap{{L("Kayit_No"), second}});
    return d;
  });
  dialogs::Script script;
  script.onDialog([](QDialog&) { return int(QDialog::Accepted); });
  open();
  EXPECT_EQ(form->DBEdit4->text(), L("AHMET"));  // the first contact
  form->SpeedButtonAra->click();
  EXPECT_EQ(valueOf(kisi(), L("Kayit_No")).toLongLong(), second);
  EXPECT_EQ(form->DBEdit4->text(), L("ZEYNEP"));
}
