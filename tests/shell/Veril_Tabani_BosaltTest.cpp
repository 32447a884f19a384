// Emptying data tables on a whole company of each engine: only data tables
// are emptied (settings, users, counters, catalogues and tables outside the
// model are refused by name before anything is deleted), a repeated list
// entry is harmless, the numbering restarts after the whole list, a delete
// the database refuses undoes the whole run, "Listeden Çıkart" changes only
// the screen; and both openers warn before the window.
#include <gtest/gtest.h>

#include <QApplication>
#include <QListWidget>
#include <QPushButton>

#include "FrameFixture.h"
#include "data/Fields.h"
#include "data/Kullanici.h"
#include "fixtures/StokFixture.h"
#include "fixtures/WindowKeys.h"
#include "platform/WindowRegistry.h"
#include "shell/CommandBar.h"
#include "shell/ShellWindows.h"
#include "shell/Veril_Tabani_Bosalt.h"

namespace {

const QString kNetworkWarning =
    QStringLiteral("Tüm Tabloları ve Network Kullanıcılarının Programdan Çıktığına Emin Olunuz...?");

class VerilTabaniBosalt : public StockTest {
 protected:
  VerilTabaniBosalt() { wholeCompany = true; }

  void SetUp() override {
    StockTest::SetUp();
    if (HasFatalFailure()) return;
    // The list as the upgrade leaves it, then two cards' tables.
    db->exec(L("INSERT INTO Tablo_Adi (Tablo_Adi) VALUES ('Musteri')"));
    db->exec(L("INSERT INTO Tablo_Adi (Tablo_Adi) VALUES ('Stok')"));
    db->exec(L("INSERT INTO Tatil_Gunleri (Aciklama) VALUES ('Bayram')"));
    db->exec(L("INSERT INTO Musteri (Musteri_No, Ad) VALUES ('M1', 'Ali'), ('M2', 'Ayşe')"));
    card(L("A1"));
    card(L("A2"));
    db->exec(L("INSERT INTO Kullanici (UserName) VALUES ('YÖNETİCİ')"));
    db->exec(L("UPDATE Baslangic SET Mus_Sira = 'False', Stok_Sira = 'False', Stok = 40, Musteri = 70"));
  }
  void TearDown() override {
    delete form;
    StockTest::TearDown();
  }

  TFormVeril_Tabani_Bosalt* open() {
    form = new TFormVeril_Tabani_Bosalt;
    showActive(form);
    return form;
  }
  int rows(const QString& table) { return db->scalar(L("SELECT COUNT(*) FROM %1").arg(table)).toInt(); }
  QStringList listed() const {
    QStringList out;
    for (int i = 0; i < form->ListBox1->count(); ++i) out << form->ListBox1->item(i)->text();
    return out;
  }
  void select(const QString& name) {
    const QList<QListWidgetItem*> found = form->ListBox1->findItems(name, Qt::MatchFixedString);
    ASSERT_FALSE(found.isEmpty()) << name.toStdString();
    form->ListBox1->setCurrentItem(found.first());
  }
  // A delete of Stok that the database refuses.
  void refuseDeletesOfStok() {
    if (GetParam() == Engine::SQLite) {
      db->exec(L("CREATE TRIGGER Stok_Korunur BEFORE DELETE ON Stok BEGIN SELECT RAISE(ABORT, 'kart silinemez'); END"));
    } else {
      db->exec(
          L("CREATE FUNCTION stok_korunur() RETURNS trigger LANGUAGE plpgsql AS "
            "$$ BEGIN RAISE EXCEPTION 'kart silinemez'; END $$"));
      db->exec(L("CREATE TRIGGER stok_korunur BEFORE DELETE ON Stok FOR EACH ROW EXECUTE FUNCTION stok_korunur()"));
    }
  }

  TFormVeril_Tabani_Bosalt* form = nullptr;
};

TEST_P(VerilTabaniBosalt, ListsTheNamesOfTabloAdiAndTheDatabaseTables) {
  open();
  EXPECT_EQ(form->windowTitle(), L("Veri Tablolarının Boşaltımı"));
  EXPECT_EQ(form->size(), QSize(325, 279));
  const int names = rows(L("Tablo_Adi"));
  EXPECT_EQ(listed().size(), names);
  EXPECT_EQ(listed().first(), L("Tatil_Gunleri"));
  EXPECT_EQ(listed().last(), L("Stok"));
  EXPECT_FALSE(form->ListBox2->isVisibleTo(form));
  EXPECT_FALSE(form->ListBox2->findItems(L("Stok"), Qt::MatchFixedString).isEmpty());
  // "Varsayılan" adds to what the list holds.
  form->BitBtn1->click();
  EXPECT_EQ(listed().size(), 2 * names);
  if (const QByteArray dir = qgetenv("BALMO_SCREENSHOTS"); !dir.isEmpty() && GetParam() == Engine::SQLite)
    form->grab().save(QString::fromLocal8Bit(dir) + L("/Veril_Tabani_Bosalt.png"));
}

// Every name the upgrade puts into the list may be emptied; every kept
// table is a table of a new company (a misspelt name would keep nothing).
TEST_P(VerilTabaniBosalt, TheListOfTheUpgradeIsEmptiableAndTheKeptTablesExist) {
  const QStringList tables = db->tables();
  for (const QString& name : emptying::keptTables()) {
    EXPECT_TRUE(tables.contains(name, Qt::CaseInsensitive)) << name.toStdString();
    EXPECT_FALSE(emptying::mayEmpty(name)) << name.toStdString();
  }
  QSqlQuery& q = db->run(L("SELECT Tablo_Adi FROM Tablo_Adi"), {});
  QStringList names;
  while (q.next()) names << q.value(0).toString();
  db->release(q);
  EXPECT_GE(names.size(), 16);
  for (const QString& name : names) EXPECT_TRUE(emptying::mayEmpty(name)) << name.toStdString();
  // Every emptiable table is one of the company database or, for the report
  // work tables, of the report database.
  Connection report(reportString);
  report.open();
  const QStringList reportTables = report.tables();
  for (const QString& name : emptying::emptiableTables())
    EXPECT_TRUE(tables.contains(name, Qt::CaseInsensitive) || reportTables.contains(name, Qt::CaseInsensitive))
        << name.toStdString();
}

// A list entry outside the data tables is refused by name, whichever button
// runs it, and nothing is deleted or asked.
TEST_P(VerilTabaniBosalt, RefusesTablesOutsideTheDataTables) {
  const char* kept[] = {"Sistem",       "Baslangic",       "Ana_Sistem2", "Kullanici",    "Kullanici_Haklari",
                        "Fat_Numarasi", "Relation_Yapisi", "Tablo_Adi",   "Analiz_Tablo", "Donem_Firma_Listesi",
                        "Hizli_Satis",  "Islem_Turu",      "Sema_Surumu", "sistem"};
  for (const char* name : kept) {
    const QString table = L(name);
    delete form;
    db->exec(L("INSERT INTO Tablo_Adi (Tablo_Adi) VALUES (:t)"), {{L("t"), table}});
    const int before = rows(table);
    open();
    for (QPushButton* button : {form->BitBtn3, form->BitBtn4}) {
      dialogs::Script script;
      select(table);
      button->click();
      ASSERT_EQ(script.shown().size(), 1) << name;
      EXPECT_EQ(script.shown()[0].kind, dialogs::Kind::Warning) << name;
      EXPECT_EQ(script.shown()[0].caption, L("Tablo Boşalt")) << name;
      EXPECT_TRUE(script.shown()[0].text.contains(table)) << script.shown()[0].text.toStdString();
      EXPECT_EQ(rows(table), before) << name;
      EXPECT_EQ(rows(L("Stok")), 2) << name;
      EXPECT_EQ(rows(L("Tatil_Gunleri")), 1) << name;
    }
    db->exec(L("DELETE FROM Tablo_Adi WHERE Tablo_Adi = :t"), {{L("t"), table}});
  }
}

// The whole list, each name twice, after Yes: the data tables are empty,
// the rest untouched, and the numbering restarts; Stok_Uret and
// Musteri_Uret become 9999 only when they were 0 or empty.
TEST_P(VerilTabaniBosalt, EmptiesTheListAndRestartsTheNumbering) {
  struct Case {
    QVariant stokUret, musteriUret;
    int stokAfter, musteriAfter;
  } cases[] = {
      {QVariant(), 0, 9999, 9999},
      {0, 250, 9999, 250},
      {120, QVariant(), 120, 9999},
  };
  for (const Case& c : cases) {
    db->exec(L("UPDATE Sistem SET Stok_Uret = :s, Musteri_Uret = :m"), {{L("s"), c.stokUret}, {L("m"), c.musteriUret}});
    DataModule2->TableSistem.close();
    DataModule2->TableSistem.open();
    delete form;
    open();
    form->BitBtn1->click();  // every name twice

    dialogs::Script no;
    no.answer(dialogs::Answer::No);
    form->BitBtn4->click();
    ASSERT_EQ(no.shown().size(), 1);
    EXPECT_EQ(no.shown()[0].text, L("Database Boşaltmak Üzereseniz Devam Etmek İstiyormusunuz...?"));
    EXPECT_EQ(no.shown()[0].caption, L("Database Boşaltma"));
    EXPECT_EQ(rows(L("Stok")), 2);

    dialogs::Script yes;
    yes.answer(dialogs::Answer::Yes);
    form->BitBtn4->click();
    ASSERT_EQ(yes.shown().size(), 2);
    EXPECT_EQ(yes.shown()[1].kind, dialogs::Kind::Information);
    EXPECT_EQ(yes.shown()[1].text, L("İşlem Tamamlandı"));
    EXPECT_EQ(yes.shown()[1].caption, L("Boşaltma İşlemi"));
    for (const char* table : {"Stok", "Musteri", "Tatil_Gunleri"}) EXPECT_EQ(rows(L(table)), 0) << table;
    EXPECT_EQ(rows(L("Kullanici")), 1);
    EXPECT_GE(rows(L("Tablo_Adi")), 18);
    EXPECT_EQ(db->scalar(L("SELECT Mus_Sira || '/' || Stok_Sira FROM Baslangic")).toString(), L("True/True"));
    EXPECT_EQ(db->scalar(L("SELECT Stok FROM Baslangic")).toInt(), 1);
    EXPECT_EQ(db->scalar(L("SELECT Musteri FROM Baslangic")).toInt(), 1);
    EXPECT_EQ(db->scalar(L("SELECT Stok_Uret FROM Sistem")).toInt(), c.stokAfter);
    EXPECT_EQ(db->scalar(L("SELECT Musteri_Uret FROM Sistem")).toInt(), c.musteriAfter);
    // The shared settings show what was written.
    EXPECT_EQ(textOf(DataModule1->TableBaslangic, L("Stok_Sira")), L("True"));
    EXPECT_EQ(numberOf(DataModule2->TableSistem, L("Stok_Uret")), c.stokAfter);

    card(L("A1"));
    card(L("A2"));
    db->exec(L("INSERT INTO Musteri (Musteri_No) VALUES ('M1')"));
    db->exec(L("INSERT INTO Tatil_Gunleri (Aciklama) VALUES ('Bayram')"));
  }
}

// A delete the database refuses (here a trigger on Stok, listed after
// Tatil_Gunleri and Musteri) undoes the run: the tables emptied before it
// hold their rows again, the counters are unchanged, and the error names
// the table and the reason.
TEST_P(VerilTabaniBosalt, ARefusedDeleteUndoesTheWholeRun) {
  refuseDeletesOfStok();
  open();
  dialogs::Script script;
  script.answer(dialogs::Answer::Yes);
  form->BitBtn4->click();
  ASSERT_EQ(script.shown().size(), 2);
  EXPECT_EQ(script.shown()[1].kind, dialogs::Kind::Error);
  EXPECT_TRUE(script.shown()[1].text.contains(L("Stok tablosu boşaltılamadı"))) << script.shown()[1].text.toStdString();
  EXPECT_TRUE(script.shown()[1].text.contains(L("kart silinemez"))) << script.shown()[1].text.toStdString();
  EXPECT_EQ(rows(L("Stok")), 2);
  EXPECT_EQ(rows(L("Musteri")), 2);
  EXPECT_EQ(rows(L("Tatil_Gunleri")), 1);
  EXPECT_EQ(db->scalar(L("SELECT Stok_Sira FROM Baslangic")).toString(), L("False"));
  EXPECT_EQ(db->scalar(L("SELECT Stok FROM Baslangic")).toInt(), 40);
  EXPECT_EQ(DataModule1->ADOZNT.transactionDepth(), 0);

  // The selected table alone, refused the same way.
  dialogs::Script one;
  one.answer(dialogs::Answer::Yes);
  select(L("Stok"));
  form->BitBtn3->click();
  ASSERT_EQ(one.shown().size(), 2);
  EXPECT_EQ(one.shown()[1].kind, dialogs::Kind::Error);
  EXPECT_EQ(rows(L("Stok")), 2);
}

// "Seçili Tabloyu Boşalt" asks first and empties only the selected table;
// without a selection, or on a name that is no table, nothing happens.
// "Listeden Çıkart" changes only the list on screen.
TEST_P(VerilTabaniBosalt, TheSelectedTableAfterAQuestionAndTheScreenListOnly) {
  db->exec(L("INSERT INTO Tablo_Adi (Tablo_Adi) VALUES ('Yok_Boyle_Tablo')"));
  open();
  const int names = form->ListBox1->count();
  {
    dialogs::Script script;
    form->BitBtn3->click();  // no selection
    form->BitBtn2->click();
    select(L("Yok_Boyle_Tablo"));
    form->BitBtn3->click();  // no table of that name: skipped
    EXPECT_TRUE(script.shown().isEmpty());
    EXPECT_EQ(form->ListBox1->count(), names);
  }
  {
    dialogs::Script script;
    script.answer(dialogs::Answer::No).answer(dialogs::Answer::Yes);
    select(L("Stok"));
    form->BitBtn3->click();
    EXPECT_EQ(rows(L("Stok")), 2);
    form->BitBtn3->click();
    ASSERT_EQ(script.shown().size(), 2);
    EXPECT_EQ(script.shown()[0].kind, dialogs::Kind::Question);
    EXPECT_EQ(script.shown()[0].caption, L("Tablo Boşaltma"));
    EXPECT_TRUE(script.shown()[0].text.contains(L("Stok")));
    EXPECT_EQ(rows(L("Stok")), 0);
    EXPECT_EQ(rows(L("Musteri")), 2);
    EXPECT_EQ(rows(L("Tatil_Gunleri")), 1);
  }
  {
    dialogs::Script script;
    const int stored = rows(L("Tablo_Adi"));
    select(L("Musteri"));
    form->BitBtn2->click();
    EXPECT_EQ(form->ListBox1->count(), names - 1);
    EXPECT_TRUE(form->ListBox1->findItems(L("Musteri"), Qt::MatchFixedString).isEmpty());
    EXPECT_EQ(rows(L("Tablo_Adi")), stored);
    // The whole list now leaves Musteri alone.
    script.answer(dialogs::Answer::Yes);
    form->BitBtn4->click();
    EXPECT_EQ(rows(L("Musteri")), 2);
    EXPECT_EQ(rows(L("Tatil_Gunleri")), 0);
  }
}

// Both openers (the settings window's hidden "Bilgileri Sil" and the bar
// command) warn, then show this window with its list.
TEST_P(VerilTabaniBosalt, OpeningWarnsThenShowsTheWindow) {
  windows::clearRegistry();
  registerShellWindows();
  dialogs::Script script;
  int listedNames = -1;
  script.onDialog([&listedNames](QDialog& d) {
    EXPECT_EQ(d.objectName(), L("FormVeril_Tabani_Bosalt"));
    if (auto* w = qobject_cast<TFormVeril_Tabani_Bosalt*>(&d)) listedNames = w->ListBox1->count();
    return int(QDialog::Rejected);
  });
  openTableEmptying(nullptr);
  windows::clearRegistry();
  ASSERT_EQ(script.shown().size(), 2);
  EXPECT_EQ(script.shown()[0].kind, dialogs::Kind::Warning);
  EXPECT_EQ(script.shown()[0].text, kNetworkWarning);
  EXPECT_EQ(script.shown()[0].caption, L("Tablo Boşalt"));
  EXPECT_EQ(script.shown()[1].kind, dialogs::Kind::Dialog);
  EXPECT_EQ(listedNames, rows(L("Tablo_Adi")));
  EXPECT_EQ(rows(L("Stok")), 2);
}

BALMO_ON_BOTH_ENGINES(VerilTabaniBosalt);

// The bar command "Bilgileri Sil" under "Hesaplamalar ve Ayarlar" >
// "Bakım İşlemleri": the warning, then the window, modally, owned by the
// main window; it is a menu line of its own for the users' rights.
class BilgileriSilCommand : public FrameTest {};

TEST_F(BilgileriSilCommand, WarnsThenOpensTheWindow) {
  QVector<WindowRequest> requests;
  windows::registerWindow(L("TFormVeril_Tabani_Bosalt"), [&requests](const WindowRequest& r) -> QWidget* {
    requests << r;
    auto* d = new QDialog;
    d->setObjectName(L("FormVeril_Tabani_Bosalt"));
    return d;
  });
  dialogs::Script script;
  script.onDialog([](QDialog&) { return int(QDialog::Rejected); });
  EXPECT_TRUE(frame.runCommand(L("BilgileriSil1Click")));
  windows::clearRegistry();
  ASSERT_EQ(script.shown().size(), 2);
  EXPECT_EQ(script.shown()[0].kind, dialogs::Kind::Warning);
  EXPECT_EQ(script.shown()[0].text, kNetworkWarning);
  EXPECT_EQ(script.shown()[0].caption, L("Tablo Boşalt"));
  EXPECT_EQ(script.shown()[1].kind, dialogs::Kind::Dialog);
  EXPECT_EQ(script.shown()[1].text, L("FormVeril_Tabani_Bosalt"));
  ASSERT_EQ(requests.size(), 1);
  EXPECT_EQ(requests[0].showing, Showing::Modal);
  EXPECT_EQ(requests[0].owner, &frame);

  bool found = false;
  for (const MenuLine& l : frame.menuLines())
    if (l.compCins == L("B") && l.captions[2] == L("Bilgileri Sil")) {
      found = true;
      EXPECT_EQ(l.captions[0], L("Hesaplamalar ve Ayarlar"));
      EXPECT_EQ(l.captions[1], L("Bakım İşlemleri"));
      EXPECT_EQ(l.names[2], L("BilgileriSil1"));
    }
  EXPECT_TRUE(found);
}

}  // namespace
