// Account codes: their segment lengths and formatting, the check that takes
// only full codes of the chart (with the chart picker), the account card's
// rules and window, and the rule of the account-code fields.
#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <functional>
#include <optional>

#include "accounts/AccountsWindows.h"
#include "accounts/Fis_Tanim.h"
#include "accounts/Kart_Ara.h"
#include "fixtures/CompanyFixture.h"
#include "data/Fields.h"
#include "data/Globals.h"
#include "data/Hesap_Plani.h"
#include "data/Hooks.h"
#include "data/QueryLists.h"
#include "fixtures/CompanyFixture.h"
#include "platform/DataControls.h"
#include "platform/Dataset.h"
#include "platform/Dialogs.h"
#include "shell/AnaForm.h"

namespace {

class MuhKod : public CompanyTest {
 protected:
  void SetUp() override {
    CompanyTest::SetUp();
    if (HasFatalFailure()) return;
    fixtures::createTables(*db, {"Fis_Kodl", "Fis_Alt", "Fis_Ana", "Bilanco", "Genel_Gider", "SistemMuh"});
    db->exec(L("INSERT INTO SistemMuh (ilk_Kod, Orta_Kod, Son_Kod, En_Skont) VALUES (3, 2, 3, '0')"));
    db->forgetCatalogue();
    createModules();
    Muh_Kod_Maskesi = TFormAnaForm::accountCodeMask(3, 2, 3, 0);
    registerAccountsWindows();
    WindowHooks hooks;
    hooks.accountCode = &TFormAnaForm::Muh_Kod_Kont;  // as the main window does
    hooksScope_.emplace(hooks);
  }
  void TearDown() override {
    Muh_Kod_Maskesi.clear();
    hooksScope_.reset();
    CompanyTest::TearDown();
  }
  std::optional<WindowHooksScope> hooksScope_;

  void lengths(int ilk, int orta, int son, const QString& enSkont) {
    db->exec(L("UPDATE SistemMuh SET ilk_Kod=:a, Orta_Kod=:b, Son_Kod=:c, En_Skont=:d"),
             {{L("a"), ilk}, {L("b"), orta}, {L("c"), son}, {L("d"), enSkont}});
    DataModule1->ADOQuerySistemMuh.close();
  }
  void account(const QString& kod, const QString& ad = {}, const QString& bilanco = {}) {
    db->exec(L("INSERT INTO Fis_Kodl (Kod, Kod_Adi, Bilanco, Alt_Tbl) VALUES (:k, :a, :b, '-1')"),
             {{L("k"), kod}, {L("a"), ad}, {L("b"), bilanco}});
  }
  void voucherLine(const QString& kod, const QString& ad = {}) {
    db->exec(L("INSERT INTO Fis_Alt (Islem_No, Kod, Kod_Adi, Borc, Alacak) VALUES (1, :k, :a, 10, 0)"),
             {{L("k"), kod}, {L("a"), ad}});
  }
  // The standard chart: 100 with 100.01 (cash, on a voucher line), 120 with
  // 120.01 (on a voucher line) and 120.01.001, 130.
  void chart() {
    account(L("100"), L("Kasa"), L("Dönen Varlıklar"));
    account(L("100.01"), L("Merkez Kasa"));
    account(L("120"), L("Alıcılar"), L("Ticari Alacaklar"));
    account(L("120.01"), L("Yurt İçi Alıcılar"));
    account(L("120.01.001"), L("Ahmet"));
    account(L("130"), L("Diğer"));
    voucherLine(L("100.01"), L("Merkez Kasa"));
    voucherLine(L("120.01"), L("Yurt İçi Alıcılar"));
  }
  // Stands the card dataset on one card for editing.
  Dataset& card(const QString& kod) {
    Dataset& c = DataModule1->TableFis_Kodu;
    querylists::open(DataModule1->ADOZNT, L("Fis_Kodl"), c, L("Kod"), kod, true);
    EXPECT_FALSE(c.isEmpty()) << kod.toStdString();
    return c;
  }
  // A picker answer: moves the chart to the code (when given) and closes
  // with OK; records what the picker was searching for and listed.
  std::function<int(QDialog&)> pickCode(const QString& kod, QString* search = nullptr, QStringList* listed = nullptr) {
    return [kod, search, listed](QDialog& dialog) {
      auto& picker = dynamic_cast<TFormKart_Ara&>(dialog);
      if (search) *search = picker.Edit1->text();
      Dataset& c = DataModule1->TableFis_Kodu;
      if (listed)
        for (c.first(); !c.eof(); c.next()) *listed << c.field(L("Kod")).asString();
      if (kod.isEmpty()) return int(QDialog::Rejected);
      EXPECT_TRUE(c.locate(L("Kod"), kod)) << kod.toStdString();
      return int(QDialog::Accepted);
    };
  }
  QString stored(const char* sql, const QString& kod) {
    return db->scalar(QString::fromUtf8(sql), {{L("k"), kod}}).toString();
  }
};
BALMO_ON_BOTH_ENGINES(MuhKod);

}  // namespace

TEST_P(MuhKod, CodesAreCutIntoTheSegmentsOfTheSettings) {
  const struct {
    int ilk, orta, son;
    const char* enSkont;
    int full;
    const char* typed;
    const char* formatted;
  } cases[] = {
      {3, 2, 3, "0", 10, "12001001", "120.01.001"},
      {3, 2, 3, "0", 10, " 120.01.001 ", "120.01.001"},
      {3, 2, 3, "0", 10, "1200", "120.0"},
      {3, 2, 3, "0", 10, "120010019999", "120.01.001"},
      {3, 2, 3, "0", 10, "12", "12"},
      {3, 2, 3, "0", 10, "", ""},
      {3, 2, 3, "", 10, "12001001", "120.01.001"},
      {3, 2, 3, "4", 15, "120010010001", "120.01.001.0001"},
      {3, 2, 3, "4", 15, "12001001000", "120.01.001.000"},
      // Behind a length of 0 no length counts.
      {3, 0, 3, "4", 3, "120001", "120"},
      {3, 2, 0, "4", 6, "120.01.001", "120.01"},
      {3, 2, 0, "x", 6, "12001", "120.01"},
      {0, 2, 3, "0", 0, "12001", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(QStringLiteral("%1-%2-%3-'%4' '%5'")
                     .arg(c.ilk)
                     .arg(c.orta)
                     .arg(c.son)
                     .arg(L(c.enSkont), L(c.typed))
                     .toStdString());
    lengths(c.ilk, c.orta, c.son, L(c.enSkont));
    EXPECT_EQ(accountCodeLength(), c.full);
    EXPECT_EQ(TFormAnaForm::Muh_Kod_Bicimle(L(c.typed)), L(c.formatted));
  }

  // A fourth length that is no number is reported, not read as something.
  lengths(3, 2, 3, L("x"));
  for (const auto& call : {std::function<void()>([] { accountCodeLength(); }),
                           std::function<void()>([] { TFormAnaForm::Muh_Kod_Bicimle(L("12001001")); })}) {
    try {
      call();
      ADD_FAILURE() << "no error";
    } catch (const DatabaseError& e) {
      EXPECT_TRUE(e.message().contains(L("En_Skont"))) << e.message().toStdString();
    }
  }
}

TEST_P(MuhKod, OnlyFullCodesOfTheChartPassTheCheck) {
  chart();
  {  // A full code of the chart passes without the picker.
    dialogs::Script script;
    EXPECT_EQ(TFormAnaForm::Muh_Kod_Kont(L("120.01.001")), L("120.01.001"));
    EXPECT_TRUE(script.shown().isEmpty());
    EXPECT_EQ(DataModule1->TableKart_Ara.field(L("Kod_Adi")).asString(), L("Ahmet"));
  }
  const struct {
    const char* typed;
    const char* picked;  // empty: the picker is cancelled
    const char* result;
    QStringList listed;
  } cases[] = {
      // A group account is no full code: the picker opens on it.
      {"120.01", "120.01.001", "120.01.001", {L("120.01"), L("120.01.001")}},
      {"120.01", "", "", {L("120.01"), L("120.01.001")}},
      {"12", "120.01", "", {L("120"), L("120.01"), L("120.01.001")}},
      {"999.99.999", "", "", {}},
      // "%" and "_" are plain characters of the search.
      {"1_0", "", "", {}},
      {"12%", "", "", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    QString search;
    QStringList listed;
    dialogs::Script script;
    script.onDialog(pickCode(L(c.picked), &search, &listed));
    EXPECT_EQ(TFormAnaForm::Muh_Kod_Kont(L(c.typed)), L(c.result));
    EXPECT_EQ(search, L(c.typed));
    EXPECT_EQ(listed, c.listed);
    EXPECT_TRUE(script.unused().isEmpty());
    EXPECT_TRUE(script.unanswered().isEmpty());
  }

  // Picking for a dataset: a full code puts it into edit state.
  Dataset& musteri = DataModule2->TableMusteri;
  db->exec(L("INSERT INTO Musteri (Musteri_No, Ad) VALUES ('M1', 'Ali')"));
  musteri.open();
  {
    dialogs::Script script;
    script.onDialog(pickCode(L("120")));
    EXPECT_FALSE(TFormAnaForm::Muh_Kod_Sec(musteri));
    EXPECT_EQ(musteri.state(), DatasetState::Browse);
    script.onDialog(pickCode(L("120.01.001")));
    EXPECT_TRUE(TFormAnaForm::Muh_Kod_Sec(musteri));
    EXPECT_EQ(musteri.state(), DatasetState::Edit);
  }
  musteri.cancel();

  // Without a first length no code is full: the picker's choice is refused too.
  lengths(0, 2, 3, L("0"));
  dialogs::Script script;
  script.onDialog(pickCode(L("120.01.001")));
  EXPECT_EQ(TFormAnaForm::Muh_Kod_Kont(L("120.01.001")), QString());
  EXPECT_EQ(script.shown().size(), 1);
}

TEST_P(MuhKod, ATypedCardCodeFollowsTheLevelsAndTheirAccounts) {
  chart();
  account(L("100.01.001"), L("Alt Kasa"));
  account(L("130.01"), L("Diğer Alt"));
  const struct {
    const char* kod;
    const char* cins;
    const char* kept;     // the code after the check
    const char* altTbl;   // nullptr: not set
    const char* bilanco;  // nullptr: not set
    const char* caption;  // the warning, nullptr for none
  } cases[] = {
      {"140", "", "140", "-1", nullptr, nullptr},
      {"120.02", "", "120.02", "120", "Ticari Alacaklar", nullptr},
      {"130.01.001", "", "130.01.001", "130.01", "", nullptr},
      {"12", "", "", nullptr, nullptr, "Kod Düzeni"},
      {"120.1", "", "", nullptr, "Ticari Alacaklar", "Kod Düzeni"},
      {"120.0100.1", "", "", nullptr, "Ticari Alacaklar", "Kod Düzeni"},
      {"120.01.0011", "", "", nullptr, "Ticari Alacaklar", "Kod Düzeni"},
      // Without a fourth level the first three decide.
      {"100.01.001.7", "", "100.01.001.7", "100.01.001", "Dönen Varlıklar", nullptr},
      // An account with voucher lines gets no sub-accounts.
      {"120.01.002", "", "", nullptr, "Ticari Alacaklar", "Hesap Seviyesi"},
      {"100.01.001", "", "", nullptr, "Dönen Varlıklar", "Hesap Seviyesi"},
      // The parent must be in the chart.
      {"100.02.001", "", "", nullptr, "Dönen Varlıklar", "Kod Düzeyi"},
      {"150.01", "", "", nullptr, nullptr, "Kod Düzeyi"},
      // A card of kind "*" is not checked.
      {"12", "*", "12", nullptr, nullptr, nullptr},
  };
  Dataset& c = DataModule1->TableFis_Kodu;
  c.open();
  for (const auto& k : cases) {
    SCOPED_TRACE(QStringLiteral("%1 '%2'").arg(L(k.kod), L(k.cins)).toStdString());
    dialogs::Script script;
    c.append();
    EXPECT_EQ(c.field(L("Doviz")).asString(), L("TL"));
    c.field(L("Cins")).setValue(L(k.cins));
    c.field(L("Kod")).setValue(L(k.kod));
    EXPECT_EQ(c.field(L("Kod")).asString(), L(k.kept));
    EXPECT_EQ(c.field(L("Alt_Tbl")).asString(), k.altTbl ? L(k.altTbl) : QString());
    EXPECT_EQ(c.field(L("Bilanco")).asString(), k.bilanco ? L(k.bilanco) : QString());
    ASSERT_EQ(script.shown().size(), k.caption ? 1 : 0);
    if (k.caption) {
      EXPECT_EQ(script.shown().at(0).caption, L(k.caption));
    }
    c.cancel();
  }
}

TEST_P(MuhKod, ARenamedAccountCarriesItsNameToItsVoucherLines) {
  chart();
  voucherLine(L("100.01"), L("Merkez Kasa"));
  voucherLine(L("100.011"), L("Başka"));
  const char* const countNamed = "SELECT COUNT(*) FROM Fis_Alt WHERE Kod='100.01' AND Kod_Adi=:k";

  Dataset& c = card(L("100.01"));
  c.edit();
  c.field(L("Kod_Adi")).setValue(L("Ali'nin Kasası"));
  c.post();
  EXPECT_EQ(stored(countNamed, L("Ali'nin Kasası")), L("2"));
  EXPECT_EQ(stored("SELECT Kod_Adi FROM Fis_Alt WHERE Kod=:k", L("100.011")), L("Başka"));
  EXPECT_EQ(c.field(L("Kod")).asString(), L("100.01"));

  // A save that leaves the name as it was writes no line.
  db->exec(L("UPDATE Fis_Alt SET Kod_Adi='Elle' WHERE Kod='100.01'"));
  c.edit();
  c.field(L("Ozel_Kod")).setValue(L("K1"));
  c.post();
  EXPECT_EQ(stored(countNamed, L("Elle")), L("2"));
}

// A rename whose save is refused and made again still carries the new name
// to the voucher lines: the card keeps the name it had before the edit until
// the save commits, whether its own save was refused (after its after-post
// rule had read the card again) or the operation around it.
TEST_P(MuhKod, ARenameSavedAgainAfterARefusalCarriesTheName) {
  chart();
  voucherLine(L("100.01"), L("Merkez Kasa"));
  const char* const countNamed = "SELECT COUNT(*) FROM Fis_Alt WHERE Kod='100.01' AND Kod_Adi=:k";
  const bool sqlite = GetParam() == Engine::SQLite;
  if (!sqlite)
    db->exec(
        L("CREATE FUNCTION satirlar_kilitli() RETURNS trigger LANGUAGE plpgsql AS "
          "$$BEGIN RAISE EXCEPTION 'Fiş satırları kilitli'; END$$"));
  const struct {
    const char* refusal;
    std::function<void(Dataset&)> refuse;
  } cases[] = {
      {"own save",
       [&](Dataset& c) {
         // The voucher lines refuse the new name, once.
         db->exec(sqlite ? L("CREATE TRIGGER kilit BEFORE UPDATE ON Fis_Alt BEGIN SELECT RAISE(ABORT, 'kilitli'); END")
                         : L("CREATE TRIGGER kilit BEFORE UPDATE ON Fis_Alt FOR EACH ROW EXECUTE FUNCTION "
                             "satirlar_kilitli()"));
         EXPECT_THROW(c.post(), DatabaseError);
         db->exec(sqlite ? L("DROP TRIGGER kilit") : L("DROP TRIGGER kilit ON Fis_Alt"));
       }},
      {"operation",
       [&](Dataset& c) {
         EXPECT_THROW(
             {
               Transaction operation(DataModule1->ADOZNT);
               c.post();
               throw UserError(L("İşlem reddedildi"));
             },
             UserError);
       }},
  };
  QString name = L("Merkez Kasa");
  for (const auto& k : cases) {
    SCOPED_TRACE(k.refusal);
    Dataset& c = card(L("100.01"));
    c.edit();
    const QString renamed = name + L(" ") + QString::fromLatin1(k.refusal);
    c.field(L("Kod_Adi")).setValue(renamed);
    k.refuse(c);
    EXPECT_EQ(stored(countNamed, name), L("2"));
    ASSERT_EQ(c.state(), DatasetState::Edit);
    EXPECT_EQ(c.field(L("Kod_Adi")).asString(), renamed);
    c.post();
    EXPECT_EQ(stored(countNamed, renamed), L("2"));
    EXPECT_EQ(stored("SELECT Kod_Adi FROM Fis_Kodl WHERE Kod=:k", L("100.01")), renamed);
    name = renamed;
  }
}

TEST_P(MuhKod, TheCardWindowLocksTheCodeOfAnAccountInUse) {
  chart();
  account(L("1_0"), L("Alt çizgili"));
  dialogs::Script script;
  TFormFis_Tanim form;
  Dataset& c = DataModule1->TableFis_Kodu;
  EXPECT_FALSE(form.BitBtnKaydet->isEnabled());
  EXPECT_TRUE(form.BitBtnSil->isEnabled());

  const struct {
    const char* kod;
    bool locked;
  } cases[] = {
      {"100.01", true},  // on voucher lines
      {"100", true},     // a sub-account is
      {"130", false},
      {"1_0", false},  // "_" is no wildcard
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.kod);
    card(L(k.kod)).edit();
    EXPECT_EQ(form.DBEdit1->isReadOnly(), k.locked);
    EXPECT_FALSE(form.DBEdit3->isReadOnly());
    EXPECT_TRUE(form.BitBtnKaydet->isEnabled());
    EXPECT_TRUE(form.BitBtniptal->isEnabled());
    EXPECT_FALSE(form.BitBtnSil->isEnabled());
    EXPECT_FALSE(form.DBNavigator1->isEnabled());
    c.cancel();
  }
  // A new card unlocks it; once saved, it is locked again.
  c.append();
  EXPECT_FALSE(form.DBEdit1->isReadOnly());
  c.field(L("Kod")).setValue(L("140"));
  c.post();
  EXPECT_TRUE(form.DBEdit1->isReadOnly());
  EXPECT_TRUE(form.BitBtnSil->isEnabled());
  EXPECT_TRUE(form.BitBtnKapat->isEnabled());
  EXPECT_FALSE(form.BitBtnKaydet->isEnabled());
  EXPECT_TRUE(script.shown().isEmpty());
}

TEST_P(MuhKod, TheAccountCardOpensForANewCard) {
  const auto saveCard = [](const QString& kod) {
    return [kod](QDialog& dialog) {
      auto& form = dynamic_cast<TFormFis_Tanim&>(dialog);
      Dataset& c = DataModule1->TableFis_Kodu;
      EXPECT_EQ(c.state(), DatasetState::Insert);
      if (c.field(L("Kod")).asString().isEmpty()) c.field(L("Kod")).setValue(kod);
      c.field(L("Kod_Adi")).setValue(QString(L("Yeni Hesap ") + c.field(L("Kod")).asString()));
      form.BitBtnKaydet->click();
      return form.result();
    };
  };
  dialogs::Script script;
  script.onDialog(saveCard(L("140")));
  EXPECT_TRUE(TFormAnaForm::Hesap_Karti_Ac(QString(), L("Yeni"), L("Modal")));
  EXPECT_EQ(stored("SELECT Kod_Adi FROM Fis_Kodl WHERE Kod=:k", L("140")), L("Yeni Hesap 140"));
  EXPECT_EQ(stored("SELECT Doviz FROM Fis_Kodl WHERE Kod=:k", L("140")), L("TL"));

  // With a code given; without "Modal" a save leaves the window open.
  script.onDialog(saveCard(QString()));
  EXPECT_FALSE(TFormAnaForm::Hesap_Karti_Ac(L("150"), L("Yeni"), QString()));
  EXPECT_EQ(stored("SELECT Kod_Adi FROM Fis_Kodl WHERE Kod=:k", L("150")), L("Yeni Hesap 150"));

  // A card left unsaved goes with the window.
  script.onDialog([](QDialog& dialog) {
    dialog.reject();
    return dialog.result();
  });
  EXPECT_FALSE(TFormAnaForm::Hesap_Karti_Ac(L("160"), L("Yeni"), L("Modal")));
  EXPECT_EQ(DataModule1->TableFis_Kodu.state(), DatasetState::Browse);
  EXPECT_FALSE(db->scalar(L("SELECT 1 FROM Fis_Kodl WHERE Kod='160'")).isValid());
  EXPECT_TRUE(script.unused().isEmpty());
  EXPECT_TRUE(script.unanswered().isEmpty());
  EXPECT_TRUE(script.shown().size() == 3);
}

// A code the chart gives no full code for (the picker given up, or a group
// account picked) is refused in words and the field keeps what it had: it is
// never cleared without a word.
TEST_P(MuhKod, AccountCodeFieldsTakeOnlyFullCodesOfTheChart) {
  chart();
  account(L("120.01.002"), L("Mehmet"));
  db->exec(L("INSERT INTO Musteri (Musteri_No, Ad, Muh_Kod) VALUES ('M1', 'Ali', '120.01.002')"));
  db->exec(L("INSERT INTO Genel_Gider (Genel_Gider, Muh_Kod) VALUES ('Kira', '120.01.002')"));
  struct Target {
    Dataset* dataset;
    const char* field;
  };
  const Target targets[] = {{&DataModule2->TableMusteri, "Muh_Kod"}, {&DataModule1->TableGenel_Gider, "Muh_Kod"}};
  const struct {
    const char* typed;
    const char* picked;  // nullptr: no picker; "": cancelled
    const char* result;  // nullptr: refused, the field keeps its code
  } cases[] = {
      {"   .  .   ", nullptr, ""},
      {"120.01.001", nullptr, "120.01.001"},
      {"120.01", "120.01.001", "120.01.001"},
      {"120.01", "", nullptr},
      {"120", "120.01", nullptr},
  };
  for (const Target& t : targets) {
    Dataset& d = *t.dataset;
    d.open();
    for (const auto& c : cases) {
      SCOPED_TRACE(QStringLiteral("%1.%2 '%3'").arg(d.name, L(t.field), L(c.typed)).toStdString());
      dialogs::Script script;
      if (c.picked) script.onDialog(pickCode(L(c.picked)));
      d.edit();
      if (c.result) {
        d.field(L(t.field)).setValue(L(c.typed));
        EXPECT_EQ(d.field(L(t.field)).asString(), L(c.result));
      } else {
        try {
          d.field(L(t.field)).setValue(L(c.typed));
          ADD_FAILURE() << "taken";
        } catch (const UserError& e) {
          EXPECT_EQ(e.caption(), L("Muhasebe Kodu"));
          EXPECT_EQ(e.message(), L("'%1' Hesap Planında Tam Uzunlukta Bir Hesap Kodu Değil...!").arg(L(c.typed)));
        }
        EXPECT_EQ(d.field(L(t.field)).asString(), L("120.01.002"));
      }
      EXPECT_EQ(script.shown().size(), c.picked ? 1 : 0);
      EXPECT_TRUE(script.unanswered().isEmpty());
      d.cancel();
    }
  }
}
