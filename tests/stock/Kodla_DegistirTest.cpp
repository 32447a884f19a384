// The price change by special code opened modally by the main window's
// "Özel Koda Bağlı Fiyat Değişikliği", on a whole company of each engine:
// the prices each label row names get the value and currency, a code
// labelling nothing changes nothing, and a refused card rolls back the run.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <functional>

#include "documents/LinePickFixture.h"
#include "stock/Kodla_Degistir.h"

namespace {

using W = TFormKodla_Degistir;

// Prices and their currencies, in the order changed() reports them. Stok and Stok_Ozel_Kod use the
// same column names: in Stok the column holds the price, in Stok_Ozel_Kod the code labelling it.
const char* const kKolonlar[] = {"Satis_Fiyat1", "Satis_Kur1", "Satis_Fiyat2", "Satis_Kur2",
                                 "Satis_Fiyat3", "Satis_Kur3", "Satis_Fiyat4", "Satis_Kur4",
                                 "Alis_Fiyat1",  "Alis_Kur1",  "Alis_Fiyat2",  "Alis_Kur2"};

// SetUp() labels the prices of two cards. A test queues the window handler with run(), then the
// answers, and opens the window with command(); changed() then lists whatever departs from the 1
// TL starting state.
class Kodla_Degistir : public LinePickTest {
 protected:
  void SetUp() override {
    LinePickTest::SetUp();
    if (HasFatalFailure()) return;
    currencies();
    db->exec(L("DELETE FROM Ozel_Kod"));
    for (const char* k : {"K1", "K2", "K3"})
      db->exec(L("INSERT INTO Ozel_Kod (Ozel_Kod) VALUES (:k)"), {{L("k"), L(k)}});
    // The dataset is closed so that it is read again when next opened and shows the three codes
    // just inserted.
    DataModule1->TableOzel_Kod.close();
    for (const char* k : {"A1", "A2", "A3"}) card(L(k));
    resetPrices();
    // A1: both first sales prices K1, the fourth sales price K2; A2: the
    // second purchase price K1; a row of no card; A3 unlabelled.
    label("A1", {{"Satis_Fiyat1", "K1"}, {"Satis_Fiyat2", "K1"}, {"Satis_Fiyat4", "K2"}});
    // This row names a card that does not exist. The run has to pass over it, neither failing nor
    // counting it.
    label("YOK", {{"Satis_Fiyat1", "K1"}});
    label("A2", {{"Alis_Fiyat2", "K1"}});
  }
  // Every price of every card 1 TL.
  void resetPrices() {
    QStringList set;
    for (const char* c : kKolonlar) set << L(c) + (L(c).contains(L("Kur")) ? L("='TL'") : L("=1"));
    db->exec(L("UPDATE Stok SET ") + set.join(L(",")));
  }
  // Only the columns given are named in the INSERT. Each column name also serves as its
  // placeholder, so names and values stay paired however many are passed.
  void label(const char* kod, std::initializer_list<std::pair<const char*, const char*>> cols) {
    QStringList names{L("Mal_Kodu")}, marks{L(":Mal_Kodu")};
    SqlParams p{{L("Mal_Kodu"), L(kod)}};
    for (const auto& [c, v] : cols) {
      names << L(c);
      marks << L(":") + L(c);
      p << qMakePair(L(c), QVariant(L(v)));
    }
    db->exec(L("INSERT INTO Stok_Ozel_Kod (") + names.join(L(",")) + L(") VALUES (") + marks.join(L(",")) + L(")"), p);
  }
  // The card's prices as "column=value" of those that are not 1 TL.
  QStringList changed(const char* kod) {
    QStringList out;
    for (const char* c : kKolonlar) {
      const QVariant v = db->scalar(L("SELECT ") + L(c) + L(" FROM Stok WHERE Mal_Kodu=:k"), {{L("k"), L(kod)}});
      const QString t = L(c).contains(L("Kur")) ? v.toString() : QString::number(v.toDouble());
      // Currency and price share one test, as "TL" and "1" are the starting values. A price set to
      // 0 is therefore listed as a change, while one set to 1 would not be.
      if (t != L("TL") && t != L("1")) out << L(c) + L("=") + t;
    }
    return out;
  }
  // Only queues the handler; nothing opens until command(). Values are captured by copy because
  // the handler runs after this function has returned, so the int behind progress must still exist
  // then.
  void run(dialogs::Script& script, const char* kod, const char* deger, const char* kur, int* progress = nullptr) {
    script.onDialog([=](QDialog& d) {
      auto* w = qobject_cast<W*>(&d);
      EXPECT_NE(w, nullptr) << d.objectName().toStdString();
      if (!w) return int(QDialog::Rejected);
      showActive(w);
      // Three entries, one for each code inserted in SetUp().
      EXPECT_EQ(w->ComboBox2->count(), 3);
      EXPECT_EQ(w->ComboBox1->currentText(), L("TL"));
      w->ComboBox2->setCurrentText(L(kod));
      w->ComboBox1->setCurrentText(L(kur));
      w->dxCurrencyEdit1->setText(L(deger));
      screenshot(w, L("Kodla_Degistir"));
      w->BitBtn1->click();
      // The bar is read after the run but before BitBtn2 closes the window.
      if (progress) *progress = w->ProgressBar1->value();
      w->BitBtn2->click();
      return w->result();
    });
  }
  void command() {
    if (!frame) mainWindow();
    ASSERT_TRUE(frame->runCommand(L("KodDeiiklii1Click")));
  }
  // The caption is put in front of the text, so the expected strings in this suite start with the
  // dialog's title.
  static QStringList texts(const dialogs::Script& s, dialogs::Kind kind) {
    QStringList out;
    for (const dialogs::Shown& x : s.shown())
      if (x.kind == kind) out << x.caption + L(": ") + x.text;
    return out;
  }
};
BALMO_ON_BOTH_ENGINES(Kodla_Degistir);

const QString kSoru = QStringLiteral("Toplu Değişim: İşleme Başlamak Üzeresiniz...! Devam Etmek İstiyormusunuz...?");

}  // namespace

TEST_P(Kodla_Degistir, EveryPriceTheCodeLabelsTakesTheValueAndCurrency) {
  struct Durum {
    const char* name;
    const char* kod;
    const char* deger;
    QStringList a1, a2;
    int adet;
  };
  // adet counts cards, not prices: K1 labels two prices of A1 and one of A2, which makes 2, and
  // the row without a card adds nothing. Zero is written after the single usual question.
  const Durum cases[] = {
      {"two prices of one card and one of another",
       "K1",
       "15",
       {L("Satis_Fiyat1=15"), L("Satis_Kur1=USD"), L("Satis_Fiyat2=15"), L("Satis_Kur2=USD")},
       {L("Alis_Fiyat2=15"), L("Alis_Kur2=USD")},
       2},
      {"zero is written too", "K2", "0", {L("Satis_Fiyat4=0"), L("Satis_Kur4=USD")}, {}, 1},
      {"a code labelling nothing", "K3", "15", {}, {}, 0},
  };
  for (const Durum& c : cases) {
    SCOPED_TRACE(c.name);
    resetPrices();
    dialogs::Script script;
    // Starts at a value the bar does not give, so a handler that did not get as far as reading it
    // is noticed.
    int progress = -1;
    run(script, c.kod, c.deger, "USD", &progress);
    script.answer(dialogs::Answer::Yes);
    command();
    EXPECT_TRUE(script.unanswered().isEmpty()) << script.unanswered().join(L("; ")).toStdString();
    EXPECT_EQ(texts(script, dialogs::Kind::Question), QStringList{kSoru});
    EXPECT_EQ(texts(script, dialogs::Kind::Information),
              QStringList{QStringLiteral("İşlem Tamamlandı: İşlem Bitti...!\n%1 Kart Değiştirildi").arg(c.adet)});
    // The bar has to end full even for K3, which finds no card at all.
    EXPECT_EQ(progress, 100);
    EXPECT_EQ(changed("A1"), c.a1);
    EXPECT_EQ(changed("A2"), c.a2);
    EXPECT_EQ(changed("A3"), QStringList{});
  }
}

TEST_P(Kodla_Degistir, NoAnswerOrAValueThatIsNoNumberChangesNothing) {
  struct Durum {
    const char* name;
    const char* deger;
    QVector<dialogs::Answer> answers;
    QStringList warnings;
  };
  // The value that is no number has no answer queued, so a question asked before the refusal would
  // show up as unanswered.
  const Durum cases[] = {
      {"no", "15", {dialogs::Answer::No}, {}},
      {"not a number", "15a", {}, {L("Toplu Değişim: Yeni Değer Alanına Geçerli Bir Sayı Giriniz...!")}},
  };
  for (const Durum& c : cases) {
    SCOPED_TRACE(c.name);
    dialogs::Script script;
    run(script, "K1", c.deger, "USD");
    for (dialogs::Answer a : c.answers) script.answer(a);
    command();
    EXPECT_TRUE(script.unanswered().isEmpty()) << script.unanswered().join(L("; ")).toStdString();
    EXPECT_EQ(texts(script, dialogs::Kind::Warning), c.warnings);
    EXPECT_TRUE(texts(script, dialogs::Kind::Information).isEmpty());
    for (const char* k : {"A1", "A2"}) EXPECT_EQ(changed(k), QStringList{}) << k;
  }
}

// A2 comes after A1 in the label rows; its posting rules refuse it (no
// unit), so A1's change is rolled back with it and the message names A2.
TEST_P(Kodla_Degistir, ARefusedCardRollsBackTheWholeRun) {
  // The unit is blanked by a direct UPDATE, so the card is refused only when the run tries to save
  // it.
  db->exec(L("UPDATE Stok SET Birim='' WHERE Mal_Kodu='A2'"));
  dialogs::Script script;
  int progress = -1;
  run(script, "K1", "15", "USD", &progress);
  script.answer(dialogs::Answer::Yes);
  command();
  const QStringList uyarilar = texts(script, dialogs::Kind::Warning);
  ASSERT_EQ(uyarilar.size(), 1);
  EXPECT_TRUE(uyarilar[0].startsWith(L("Toplu Değişim: A2 Kodlu Stok Kartı Kaydedilemedi...!")))
      << uyarilar[0].toStdString();
  EXPECT_TRUE(texts(script, dialogs::Kind::Information).isEmpty());
  // After a rollback the bar is back at 0, unlike the finished runs, which end at 100.
  EXPECT_EQ(progress, 0);
  EXPECT_EQ(changed("A1"), QStringList{});
  EXPECT_EQ(changed("A2"), QStringList{});
  // The refused record has to be out of edit mode too, as the dataset is shared through
  // DataModule2.
  EXPECT_FALSE(DataModule2->TableStok.editing());
}
