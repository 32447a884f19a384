// The employee card opened by the main menu's "Personel Tanımlamaları" on a
// whole company of each engine, typed into its boxes: the account code
// derived from the employee code with the first free suffix, Turkish upper
// case, the register row the save writes, the refusals that keep the typed
// card in edit, the code boxes locked outside a new card, the delete that a
// posted salary refuses and that otherwise takes the register row, the
// records and the salary history with the card, and the picker.
#include <gtest/gtest.h>

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "TestSupport.h"
#include "accounts/AccountsWindows.h"
#include "common/PersonelAra.h"
#include "data/Balmo_Language.h"
#include "data/Hooks.h"
#include "documents/LinePickFixture.h"
#include "fixtures/Invariants.h"
#include "payments/Cari_Fisi.h"
#include "personnel/Personel.h"
#include "personnel/PersonnelWindows.h"
#include "platform/DataControls.h"
#include "platform/Dataset.h"

namespace {

// The records of an employee and the column that holds his code.
const struct {
  const char* table;
  const char* column;
} kPersonelKartKayitlari[] = {
    {"Nufus", "Musteri_no"},         {"Cocuk", "Personel_No"},          {"Cocuk_Ayrinti", "Personel_No"},
    {"Personel_Sart", "Personel_No"}, {"Dil", "Personel_No"},           {"Referans", "Personel_No"},
    {"Konut", "Personel_No"},         {"PersonelAdres", "Personel_No"}, {"Egitim", "Personel_No"},
    {"Gec_Dep", "Personel_No"},       {"Deneyim", "Personel_No"},       {"Gecmis_Personel_Maas", "Personel_Kodu"},
};

class PersonelKart : public LinePickTest {
 protected:
  void SetUp() override {
    LinePickTest::SetUp();
    if (HasFatalFailure()) return;
    registerAccountsWindows();
    registerPersonnelWindows();
    db->exec(L("UPDATE Sistem SET Musteri_Yuzde='1', Cari_Sahis_Ayni='True', Islem_Kur='TL'"));
    DataModule2->TableSistem.requery();
    for (const char* t : {"Eleman", "Cari_Kod", "Cari", "GCari", "Taksilat_Alt", "TahsilatMak", "Para"})
      db->exec(L("DELETE FROM %1").arg(L(t)));
    db->exec(L("INSERT INTO Para (Kisaltma, Parabirimi, Kur) VALUES ('TL', 'Türk Lirası', 1)"));
    DataModule2->TablePara.close();
    savedKasa = Varsayilan_Kasa_Kodu;
    Varsayilan_Kasa_Kodu = L("K1");
  }
  void TearDown() override {
    Varsayilan_Kasa_Kodu = savedKasa;
    LinePickTest::TearDown();
  }

  // The card as the menu opens it, active.
  TFormPersonel* open() {
    if (!frame) mainWindow();
    EXPECT_TRUE(frame->runCommand(L("PersonelTanmlar1Click")));
    TFormPersonel* w = FormPersonel;
    EXPECT_NE(w, nullptr);
    if (w) showActive(w, w->BitBtnYeni);
    return w;
  }
  static Dataset& staff() { return DataModule2->TablePersonel; }

  void registerRow(const QString& kod) {
    db->exec(L("INSERT INTO Cari_Kod (Cari_Kod, Personel_Kod, Cins) VALUES (:k, :k, 'Müşteri')"), {{L("k"), kod}});
  }
  // A saved employee with his register row and one row of every record.
  void employee(const char* kod) {
    db->exec(L("INSERT INTO Eleman (Eleman_Kodu, Eleman_Adi, Eleman_Soyadi, Cari_Kod, Aktif) "
               "VALUES (:k, 'ALİ', 'KAYA', :k, 'True')"),
             {{L("k"), L(kod)}});
    db->exec(L("INSERT INTO Cari_Kod (Cari_Kod, Personel_Kod, Ad, Soyad, Cins) VALUES (:k, :k, 'ALİ', 'KAYA', "
               "'Personel')"),
             {{L("k"), L(kod)}});
    for (const auto& r : kPersonelKartKayitlari) {
      QStringList columns{L(r.column)}, values{L(":k")};
      for (const ColumnInfo& c : db->columns(L(r.table))) {
        if (c.nullable || c.identity || c.name.compare(L(r.column), Qt::CaseInsensitive) == 0) continue;
        columns << c.name;
        values << (c.type == FieldType::String || c.type == FieldType::Memo ? L("''") : L("0"));
      }
      db->exec(L("INSERT INTO %1 (%2) VALUES (%3)").arg(L(r.table), columns.join(L(",")), values.join(L(","))),
               {{L("k"), L(kod)}});
    }
  }
  // How many rows of the employee each record table and the card, the
  // register hold: "Eleman Cari_Kod records".
  QString whatIsLeft(const char* kod) {
    int records = 0;
    for (const auto& r : kPersonelKartKayitlari)
      records += db->scalar(L("SELECT COUNT(*) FROM %1 WHERE %2=:k").arg(L(r.table), L(r.column)), {{L("k"), L(kod)}})
                     .toInt();
    return L("%1 %2 %3")
        .arg(db->scalar(L("SELECT COUNT(*) FROM Eleman WHERE Eleman_Kodu=:k"), {{L("k"), L(kod)}}).toInt())
        .arg(db->scalar(L("SELECT COUNT(*) FROM Cari_Kod WHERE Cari_Kod=:k"), {{L("k"), L(kod)}}).toInt())
        .arg(records);
  }
  void expectSound() {
    const QStringList faults = fixtures::companyInvariants(*db);
    EXPECT_TRUE(faults.isEmpty()) << faults.join(L("\n")).toStdString();
  }
  static QStringList messages(const dialogs::Script& s) {
    QStringList out;
    for (const dialogs::Shown& m : s.shown())
      if (m.kind != dialogs::Kind::Dialog) out << m.caption + L(": ") + m.text;
    return out;
  }
  static void screenshot(QWidget& w, const char* name) {
    const QByteArray dir = qgetenv("BALMO_SCREENSHOTS");
    if (!dir.isEmpty() && GetParam() == Engine::SQLite)
      w.grab().save(QString::fromLocal8Bit(dir) + QLatin1Char('/') + L(name) + L(".png"));
  }

  // A new card typed as a user types it: F8, the code left with Enter, the
  // name and surname typed into their boxes.
  static void typeNewCard(TFormPersonel* w, const QString& kod, const char* ad = "ali", const char* soyad = "kaya") {
    press(Qt::Key_F8);
    ASSERT_EQ(focused(), w->DBEditEleman_Kodu);
    typeIntoFocus(kod);
    press(Qt::Key_Return);
    retype(w->DBEditEleman_Adi, L(ad));
    press(Qt::Key_Return);
    retype(w->DBEditEleman_Soyadi, L(soyad));
    press(Qt::Key_Return);
  }

  QString savedKasa;
};
BALMO_ON_BOTH_ENGINES(PersonelKart);

}  // namespace

TEST_P(PersonelKart, TheAccountCodeFollowsTheCodeWithTheFirstFreeSuffix) {
  QStringList upToTwentyFour{L("AHMET")};
  for (int n = 1; n <= 24; ++n) upToTwentyFour << L("AHMET%1").arg(n);
  const struct {
    const char* typed;
    QStringList taken;
    const char* kod;
    const char* cariKod;
  } cases[] = {
      {"AHMET", {}, "AHMET", "AHMET"},
      {"AHMET", {L("AHMET"), L("AHMET1")}, "AHMET", "AHMET2"},
      {"AHMET", upToTwentyFour, "AHMET", "AHMET25"},
      // Three are taken, the second is free: the first free one is used.
      {"AHMET", {L("AHMET"), L("AHMET2")}, "AHMET", "AHMET1"},
      {"ahmet ışık", {}, "AHMET IŞIK", "AHMET IŞIK"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    db->exec(L("DELETE FROM Cari_Kod"));
    db->exec(L("DELETE FROM Eleman"));
    staff().close();
    for (const QString& kod : c.taken) registerRow(kod);
    TFormPersonel* w = open();
    ASSERT_NE(w, nullptr);
    dialogs::Script script;
    typeNewCard(w, L(c.typed));
    EXPECT_EQ(w->DBEditEleman_Kodu->text(), L(c.kod));
    EXPECT_EQ(w->DBEditCari_Kod->text(), L(c.cariKod));
    EXPECT_EQ(w->DBEditEleman_Adi->text(), L("ALİ"));
    press(Qt::Key_F2);
    EXPECT_TRUE(messages(script).isEmpty()) << messages(script).join(L("; ")).toStdString();
    ASSERT_FALSE(staff().editing());
    EXPECT_EQ(w->Personel_Islem, L("Kaydet"));
    EXPECT_EQ(db->scalar(L("SELECT Cari_Kod FROM Eleman WHERE Eleman_Kodu=:k"), {{L("k"), L(c.kod)}}).toString(),
              L(c.cariKod));
    EXPECT_EQ(db->scalar(L("SELECT Aktif FROM Eleman WHERE Eleman_Kodu=:k"), {{L("k"), L(c.kod)}}).toString(),
              L("True"));
    EXPECT_EQ(db->scalar(L("SELECT Personel_Kod || '|' || Ad || '|' || Soyad || '|' || Cins FROM Cari_Kod "
                           "WHERE Cari_Kod=:k"),
                         {{L("k"), L(c.cariKod)}})
                  .toString(),
              QString(L(c.kod) + L("|ALİ|KAYA|Personel")));
    expectSound();
    if (c.cariKod == std::string("AHMET25")) screenshot(*w, "Personel");
    closeWindow(w);
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(FormPersonel, nullptr);
  }
}

TEST_P(PersonelKart, ARefusedSaveTellsWhyAndKeepsTheTypedCard) {
  TFormPersonel* w = open();
  ASSERT_NE(w, nullptr);

  // Without the derivation the account code must be typed.
  db->exec(L("UPDATE Sistem SET Cari_Sahis_Ayni='False'"));
  DataModule2->TableSistem.requery();
  {
    dialogs::Script script;
    typeNewCard(w, L("veli"));
    EXPECT_EQ(w->DBEditCari_Kod->text(), QString());
    press(Qt::Key_F2);
    EXPECT_EQ(messages(script), QStringList{L("Eksik Bilgi: Lütfen Cari Kodu Belirtiniz...!")});
    EXPECT_EQ(focused(), w->DBEditCari_Kod);
    EXPECT_EQ(staff().state(), DatasetState::Insert);
    EXPECT_EQ(db->scalar(L("SELECT COUNT(*) FROM Eleman")).toInt(), 0);
    EXPECT_EQ(w->DBEditEleman_Adi->text(), L("ALİ"));
  }

  // An account code the register holds already is refused with the card's
  // one warning; nothing is written and the code is selected for retyping.
  registerRow(L("V1"));
  {
    dialogs::Script script;
    typeIntoFocus(L("v1"));
    press(Qt::Key_F2);
    EXPECT_EQ(messages(script),
              QStringList{L("Şahıs Kodu: Belirtilen Şahıs Kodunun Daha Önce Verilmediğine Dikkat Ediniz...!")});
    EXPECT_EQ(focused(), w->DBEditEleman_Kodu);
    EXPECT_EQ(w->DBEditEleman_Kodu->selectedText(), L("VELİ"));
    EXPECT_EQ(staff().state(), DatasetState::Insert);
    EXPECT_EQ(db->scalar(L("SELECT COUNT(*) FROM Eleman")).toInt(), 0);
    EXPECT_EQ(db->scalar(L("SELECT COUNT(*) FROM Cari_Kod")).toInt(), 1);
  }

  // A free account code saves.
  {
    dialogs::Script script;
    retype(w->DBEditCari_Kod, L("v2"));
    press(Qt::Key_F2);
    EXPECT_TRUE(messages(script).isEmpty()) << messages(script).join(L("; ")).toStdString();
    EXPECT_FALSE(staff().editing());
    EXPECT_EQ(db->scalar(L("SELECT Cari_Kod FROM Eleman WHERE Eleman_Kodu='VELİ'")).toString(), L("V2"));
    expectSound();
  }

  // A second card of a code already given is refused the same way.
  {
    dialogs::Script script;
    typeNewCard(w, L("veli"));
    retype(w->DBEditCari_Kod, L("V3"));
    press(Qt::Key_F2);
    EXPECT_EQ(messages(script),
              QStringList{L("Şahıs Kodu: Belirtilen Şahıs Kodunun Daha Önce Verilmediğine Dikkat Ediniz...!")});
    EXPECT_EQ(staff().state(), DatasetState::Insert);
    EXPECT_EQ(db->scalar(L("SELECT COUNT(*) FROM Eleman")).toInt(), 1);
    EXPECT_EQ(db->scalar(L("SELECT COUNT(*) FROM Cari_Kod WHERE Cari_Kod='V3'")).toInt(), 0);
    press(Qt::Key_Escape);
    EXPECT_EQ(w->Personel_Islem, L("Iptal"));
    EXPECT_FALSE(staff().editing());
  }
}

TEST_P(PersonelKart, ChangeKeepsCodeAndAccountCodeAndTheButtonsFollowTheMode) {
  employee("P1");
  TFormPersonel* w = open();
  ASSERT_NE(w, nullptr);
  ASSERT_TRUE(staff().locate(L("Eleman_Kodu"), L("P1")));
  const QList<QPushButton*> browsing{w->BitBtnYeni, w->BitBtnDegis, w->BitBtnKapat, w->SpeedButtonAra, w->BitBtnNufus,
                                     w->BitBtnMaas, w->BitBtnSil};
  for (QPushButton* b : browsing) EXPECT_TRUE(b->isEnabled()) << b->objectName().toStdString();
  EXPECT_FALSE(w->BitBtnKaydet->isEnabled());
  EXPECT_FALSE(w->BitBtniptal->isEnabled());

  press(Qt::Key_F7);
  EXPECT_EQ(w->Personel_Islem, L("Degis"));
  EXPECT_TRUE(w->BitBtnKaydet->isEnabled());
  EXPECT_TRUE(w->BitBtnSil->isEnabled());
  EXPECT_FALSE(w->BitBtnYeni->isEnabled());
  EXPECT_FALSE(w->BitBtnMaas->isEnabled());
  // The code boxes take no typing in change mode.
  EXPECT_TRUE(w->DBEditEleman_Kodu->isReadOnly());
  EXPECT_TRUE(w->DBEditCari_Kod->isReadOnly());
  retype(w->DBEditEleman_Soyadi, L("yıldız"));
  press(Qt::Key_F2);
  EXPECT_FALSE(staff().editing());
  EXPECT_EQ(db->scalar(L("SELECT Eleman_Soyadi FROM Eleman WHERE Eleman_Kodu='P1'")).toString(), L("YILDIZ"));
  EXPECT_EQ(db->scalar(L("SELECT Soyad FROM Cari_Kod WHERE Cari_Kod='P1'")).toString(), L("YILDIZ"));
  EXPECT_EQ(db->scalar(L("SELECT COUNT(*) FROM Cari_Kod")).toInt(), 1);
  expectSound();

  // The points total of the employee's scores reaches the card's label.
  windowHooks.personnelPoints(L("42"));
  EXPECT_EQ(w->Label11->text(), L("42"));
}

TEST_P(PersonelKart, ADeleteIsRefusedAfterAPostedSalaryElseTakesEverythingOfTheEmployee) {
  employee("P1");
  employee("P2");
  {
    // A salary paid to P1 through the salary voucher's rules.
    Cari_Fisi fis(DataModule1->ADOZNT);
    ASSERT_TRUE(fis.Tur_Sec(Islem_Personel_Maas));
    fis.Toplu_Yaz({QVariantMap{{L("Car_Kod"), L("P1")}, {L("Miktar"), 1000.0}, {L("Aciklama"), L("MAAŞ")}}});
  }
  ASSERT_GT(db->scalar(L("SELECT COUNT(*) FROM Cari WHERE Car_Kod='P1'")).toInt(), 0);
  expectSound();
  TFormPersonel* w = open();
  ASSERT_NE(w, nullptr);
  staff().requery();

  ASSERT_TRUE(staff().locate(L("Eleman_Kodu"), L("P1")));
  w->DBEditEleman_Adi->setFocus();
  {
    dialogs::Script script;
    press(Qt::Key_F10, Qt::ControlModifier);
    EXPECT_EQ(messages(script),
              QStringList{L("Kullanılan Personel: Silmek İstediğiniz Personel İşlemlerinizde Kullanılmıştır Bu "
                            "Nedenle Silemezsiniz...!")});
    EXPECT_EQ(whatIsLeft("P1"), L("1 1 12"));
  }

  ASSERT_TRUE(staff().locate(L("Eleman_Kodu"), L("P2")));
  w->DBEditEleman_Adi->setFocus();
  {
    // No: nothing goes.
    dialogs::Script script;
    script.answer(dialogs::Answer::No);
    press(Qt::Key_F10, Qt::ControlModifier);
    EXPECT_EQ(messages(script), QStringList{L("Kayıt Sil: Aktif Kaydı Silmek İstediğinize Eminmisiniz...?")});
    EXPECT_EQ(whatIsLeft("P2"), L("1 1 12"));
  }
  {
    dialogs::Script script;
    script.answer(dialogs::Answer::Yes);
    press(Qt::Key_F10, Qt::ControlModifier);
    EXPECT_EQ(whatIsLeft("P2"), L("0 0 0"));
    EXPECT_EQ(whatIsLeft("P1"), L("1 1 12"));
    expectSound();
  }

  // A new card given the deleted code starts without records.
  {
    dialogs::Script script;
    w->DBEditEleman_Adi->setFocus();
    typeNewCard(w, L("p2"));
    press(Qt::Key_F2);
    EXPECT_FALSE(staff().editing());
    EXPECT_EQ(whatIsLeft("P2"), L("1 1 0"));
  }
}

TEST_P(PersonelKart, ADeleteThatFailsHalfwayKeepsEverything) {
  employee("P3");
  // The housing rows cannot be deleted: the records before them in the
  // delete, the register row and the card come back with the rollback.
  if (GetParam() == Engine::SQLite) {
    db->exec(L("CREATE TRIGGER Konut_Kilit BEFORE DELETE ON Konut BEGIN SELECT RAISE(ABORT, 'kilitli'); END"));
  } else {
    db->exec(L("CREATE FUNCTION konut_kilit() RETURNS trigger AS $$ BEGIN RAISE EXCEPTION 'kilitli'; END $$ "
               "LANGUAGE plpgsql"));
    db->exec(L("CREATE TRIGGER Konut_Kilit BEFORE DELETE ON Konut FOR EACH ROW EXECUTE FUNCTION konut_kilit()"));
  }
  TFormPersonel* w = open();
  ASSERT_NE(w, nullptr);
  staff().requery();
  ASSERT_TRUE(staff().locate(L("Eleman_Kodu"), L("P3")));
  w->DBEditEleman_Adi->setFocus();
  dialogs::Script script;
  script.answer(dialogs::Answer::Yes);
  press(Qt::Key_F10, Qt::ControlModifier);
  EXPECT_EQ(messages(script).size(), 2) << messages(script).join(L("; ")).toStdString();
  EXPECT_EQ(whatIsLeft("P3"), L("1 1 12"));
  expectSound();
}

TEST_P(PersonelKart, ThePickerMovesTheCardToTheChosenEmployee) {
  employee("P1");
  employee("P2");
  TFormPersonel* w = open();
  ASSERT_NE(w, nullptr);
  staff().requery();
  ASSERT_TRUE(staff().locate(L("Eleman_Kodu"), L("P1")));
  dialogs::Script script;
  script.onDialog([](QDialog& d) {
    auto* f = qobject_cast<TFormPersonelAra*>(&d);
    EXPECT_NE(f, nullptr);
    if (!f) return int(QDialog::Rejected);
    showActive(f);
    retype(f->EditMusNo, L("P2"));
    f->accept();
    return f->result();
  });
  w->SpeedButtonAra->click();
  EXPECT_TRUE(script.unanswered().isEmpty());
  EXPECT_EQ(textOf(staff(), L("Eleman_Kodu")), L("P2"));
  EXPECT_EQ(w->DBEditEleman_Kodu->text(), L("P2"));
}
