// The two pickers and the customer cards together, every window the real
// one through the registry, on a whole company of each engine: a card made
// through F8 of either picker is typed, saved and handed back as the
// picker's choice; a card shown through F5 and changed is listed changed;
// the full card finds a customer through the customer search.
#include <gtest/gtest.h>

#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "accounts/AccountsWindows.h"
#include "accounts/Cari_Ara.h"
#include "accounts/MusAra.h"
#include "accounts/Musteri.h"
#include "accounts/Musteri_Modal_Ekle.h"
#include "data/DataModule2.h"
#include "data/Fields.h"
#include "fixtures/CompanyFixture.h"
#include "fixtures/WindowKeys.h"
#include "platform/DataControls.h"
#include "platform/Dataset.h"
#include "platform/Dialogs.h"
#include "platform/WindowRegistry.h"

namespace {

class PickerCard : public CompanyTest {
 protected:
  PickerCard() { wholeCompany = true; }

  void SetUp() override {
    CompanyTest::SetUp();
    if (HasFatalFailure()) return;
    db->exec(
        L("UPDATE Sistem SET Islem_Kur='TL', Satis_Tipi='False', Vade_Opsiyon=30, Opsiyon_Tur='Gün', "
          "Satis_Fiyat='Satış Fiyatı1', Musteri_Yuzde='1', Musteri_Uret=0, Cari_Sahis_Ayni='False', "
          "Cari_Ara_Alan='Müşteri Adı', Extra_Goster='False'"));
    db->exec(L("UPDATE Baslangic SET Musteri=0, Mus_Sira='False'"));
    db->exec(L("INSERT INTO Para (Kisaltma, Kur) VALUES ('TL', 1)"));
    for (const auto& [no, kod, ad] : {std::tuple{"M1", "K1", "AHMET"}, std::tuple{"M2", "K2", "AYŞE"}}) {
      db->exec(L("INSERT INTO Musteri (Musteri_No, Cari_Kod, Ad, Doviz) VALUES (:n, :k, :a, 'TL')"),
               {{L("n"), L(no)}, {L("k"), L(kod)}, {L("a"), L(ad)}});
      db->exec(L("INSERT INTO Cari_Kod (Cari_Kod, Personel_Kod, Ad, Cins) VALUES (:k, :n, :a, 'Müşteri')"),
               {{L("n"), L(no)}, {L("k"), L(kod)}, {L("a"), L(ad)}});
    }
    db->forgetCatalogue();
    createModules();
    windows::clearRegistry();
    registerAccountsWindows();
  }
  void TearDown() override {
    windows::clearRegistry();
    CompanyTest::TearDown();
  }

  // The next modal card: number and code typed when given, then F2.
  static void saveNextCard(dialogs::Script& script, const QString& no, const QString& kod,
                           const QString& ad = {}) {
    script.onDialog([no, kod, ad](QDialog& d) {
      auto& card = dynamic_cast<TFormMusteri_Modal_Ekle&>(d);
      showActive(&card);
      if (!no.isEmpty()) retype(card.pages.DBEdit1, no);
      if (!kod.isEmpty()) retype(card.pages.DBEdit2, kod);
      if (!ad.isEmpty()) retype(card.pages.DBEdit3, ad);
      press(Qt::Key_F2);
      return card.result();
    });
  }
  int count(const QString& sql) { return db->scalar(sql).toInt(); }
};

BALMO_ON_BOTH_ENGINES(PickerCard);

// Either picker's F8: the name typed in the search is the card's name, the
// number and code typed in the card, and the saved card is the choice.
TEST_P(PickerCard, ANewCardSavedFromEitherPickerIsTheChoice) {
  {
    SCOPED_TRACE("customer search");
    dialogs::Script script;
    script.onDialog([&script](QDialog& d) {
      auto& f = dynamic_cast<TFormMusAra&>(d);
      showActive(&f);
      retype(f.EditAd, L("zeynep"));
      saveNextCard(script, L("M3"), L("K3"));
      press(Qt::Key_F8);
      return f.result();
    });
    WindowRequest r{L("TFormMusAra")};
    r.showing = Showing::Modal;
    QVariant choice;
    ASSERT_EQ(windows::exec(r, &choice), QDialog::Accepted);
    EXPECT_TRUE(script.unanswered().isEmpty());
    const QVariantMap row = choice.toMap();
    EXPECT_EQ(row.value(L("Musteri_No")).toString(), L("M3"));
    EXPECT_EQ(row.value(L("Cari_Kod")).toString(), L("K3"));
    EXPECT_EQ(row.value(L("Ad")).toString(), L("ZEYNEP"));
    EXPECT_EQ(count(L("SELECT COUNT(*) FROM Cari_Kod WHERE Cari_Kod='K3' AND Personel_Kod='M3'")), 1);
  }
  {
    SCOPED_TRACE("account-code picker");
    dialogs::Script script;
    script.onDialog([&script](QDialog& d) {
      auto& f = dynamic_cast<TFormCari_Ara&>(d);
      showActive(&f);
      saveNextCard(script, L("M4"), L("K4"), L("KEMAL"));
      press(Qt::Key_F8);
      return f.result();
    });
    WindowRequest r{L("TFormCari_Ara")};
    r.showing = Showing::Modal;
    r.kind = L("Müşteri");
    QVariant choice;
    ASSERT_EQ(windows::exec(r, &choice), QDialog::Accepted);
    EXPECT_TRUE(script.unanswered().isEmpty());
    const QVariantMap row = choice.toMap();
    EXPECT_EQ(row.value(L("Cari_Kod")).toString(), L("K4"));
    EXPECT_EQ(row.value(L("Personel_Kod")).toString(), L("M4"));
    EXPECT_EQ(row.value(L("Ad")).toString(), L("KEMAL"));
  }
  // A card given up leaves nothing behind and the search open.
  {
    SCOPED_TRACE("given up");
    dialogs::Script script;
    script.onDialog([&script](QDialog& d) {
      auto& f = dynamic_cast<TFormMusAra&>(d);
      showActive(&f);
      retype(f.EditAd, L("vazgeç"));
      script.onDialog([](QDialog& card) {
        showActive(&card);
        retype(dynamic_cast<TFormMusteri_Modal_Ekle&>(card).pages.DBEdit1, L("M5"));
        press(Qt::Key_Escape);
        return card.result();
      });
      press(Qt::Key_F8);
      EXPECT_TRUE(f.isVisible());
      showActive(&f);  // back from the card
      press(Qt::Key_Escape);
      return f.result();
    });
    WindowRequest r{L("TFormMusAra")};
    r.showing = Showing::Modal;
    EXPECT_EQ(windows::exec(r), QDialog::Rejected);
    EXPECT_EQ(count(L("SELECT COUNT(*) FROM Musteri WHERE Musteri_No='M5'")), 0);
    EXPECT_EQ(DataModule2->TableMusteri.state(), DatasetState::Browse);
  }
}

// F5 of the customer search shows the listed customer's card; a name
// changed there is what the list shows afterwards.
TEST_P(PickerCard, ACardChangedThroughF5IsListedChanged) {
  dialogs::Script script;
  script.onDialog([&script](QDialog& d) {
    auto& f = dynamic_cast<TFormMusAra&>(d);
    showActive(&f);
    retype(f.EditMusNo, L("m2"));
    script.onDialog([](QDialog& dialog) {
      auto& card = dynamic_cast<TFormMusteri_Modal_Ekle&>(dialog);
      showActive(&card);
      EXPECT_EQ(card.pages.DBEdit1->text(), L("M2"));
      press(Qt::Key_F7);
      retype(card.pages.DBEdit3, L("AYŞE NUR"));
      press(Qt::Key_F2);
      return card.result();
    });
    press(Qt::Key_F5);
    EXPECT_TRUE(f.isVisible());
    EXPECT_EQ(textOf(f.TableMusAra, L("Musteri_No")), L("M2"));
    EXPECT_EQ(textOf(f.TableMusAra, L("Ad")), L("AYŞE NUR"));
    showActive(&f);  // back from the card
    press(Qt::Key_Escape);
    return f.result();
  });
  WindowRequest r{L("TFormMusAra")};
  r.showing = Showing::Modal;
  windows::exec(r);
  EXPECT_TRUE(script.unanswered().isEmpty());
  EXPECT_EQ(db->scalar(L("SELECT Ad FROM Musteri WHERE Musteri_No='M2'")).toString(), L("AYŞE NUR"));
  EXPECT_EQ(db->scalar(L("SELECT Ad FROM Cari_Kod WHERE Cari_Kod='K2'")).toString(), L("AYŞE NUR"));
}

// The full card's F11: the customer chosen in the search is the card shown.
TEST_P(PickerCard, TheFullCardShowsTheCustomerChosenInTheSearch) {
  WindowRequest r{L("TFormMusteri")};
  r.showing = Showing::Separate;
  QWidget* w = windows::open(r);
  ASSERT_NE(w, nullptr);
  auto* card = dynamic_cast<TFormMusteri*>(w);
  ASSERT_NE(card, nullptr);
  showActive(card);
  dialogs::Script script;
  script.onDialog([](QDialog& d) {
    auto& f = dynamic_cast<TFormMusAra&>(d);
    showActive(&f);
    EXPECT_FALSE(f.BitBtn1->isEnabled());  // no new card from the card's own search
    EXPECT_FALSE(f.BitBtn3->isEnabled());
    retype(f.EditAd, L("ay"));
    press(Qt::Key_Return);
    return f.result();
  });
  card->SpeedButton1Click();
  EXPECT_TRUE(script.unanswered().isEmpty());
  EXPECT_EQ(textOf(DataModule2->TableMusteri, L("Musteri_No")), L("M2"));
  EXPECT_EQ(card->pages.DBEdit3->text(), L("AYŞE"));
  delete card;
}

// Asked for modally (as a document window asks for it), the full card is
// shown in a dialog of its own and its Kapat ends it.
TEST_P(PickerCard, TheFullCardOpensModallyToo) {
  dialogs::Script script;
  script.onDialog([](QDialog& d) {
    d.show();
    auto* card = d.findChild<TFormMusteri*>();
    EXPECT_NE(card, nullptr);
    if (!card) return int(QDialog::Rejected);
    EXPECT_EQ(FormMusteri, card);
    EXPECT_EQ(d.windowTitle(), card->windowTitle());
    card->BitBtn1Click();
    return d.result();
  });
  WindowRequest r{L("TFormMusteri")};
  r.showing = Showing::Modal;
  EXPECT_EQ(windows::exec(r), QDialog::Rejected);
  EXPECT_TRUE(script.unanswered().isEmpty());
  EXPECT_EQ(FormMusteri, nullptr);
}

}  // namespace
