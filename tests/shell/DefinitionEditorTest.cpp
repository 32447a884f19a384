// The definition-list editors on a whole company of each engine, table-driven
// over the members: a duplicate refused with the member's own message and
// the row kept in editing, Sil on an empty list, typing while browsing, the
// warehouse names in capitals, the colour box and the show switch, the keys
// of the windows with a key table, a pending row at closing, and the
// warehouses that documents still name.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <memory>

#include "common/CommonWindows.h"
#include "data/Fields.h"
#include "fixtures/CompanyFixture.h"
#include "fixtures/WindowKeys.h"
#include "platform/DataControls.h"
#include "platform/DataGrid.h"
#include "platform/Dialogs.h"
#include "platform/WindowRegistry.h"
#include "shell/DefinitionEditor.h"
#include "shell/ShellWindows.h"

namespace {

class DefinitionEditorTest : public CompanyTest {
 protected:
  DefinitionEditorTest() { wholeCompany = true; }
  void SetUp() override {
    CompanyTest::SetUp();
    if (HasFatalFailure()) return;
    db->forgetCatalogue();
    createModules();
    windows::clearRegistry();
    registerCommonWindows();
    registerShellWindows();
  }
  void TearDown() override {
    windows::clearRegistry();
    CompanyTest::TearDown();
  }

  std::unique_ptr<DefinitionEditor> open(const char* windowClass) {
    std::unique_ptr<DefinitionEditor> w(DefinitionEditor::create(L(windowClass)));
    EXPECT_NE(w, nullptr) << windowClass;
    if (w) showActive(w.get());
    return w;
  }
  int rows(const char* table) { return db->scalar(L("SELECT COUNT(*) FROM %1").arg(L(table))).toInt(); }
};
BALMO_ON_BOTH_ENGINES(DefinitionEditorTest);

enum class OnEmpty { Asks, Silent, AsksThenError };

// Each member: its table and text column, a row it holds (the other required
// columns filled), what a second row of the same text meets, and Sil on an
// empty list.
struct MemberCase {
  const char* windowClass;
  const char* table;
  const char* column;    // DBEdit1's; nullptr: the group and feature boxes
  const char* existing;  // an INSERT's column list and values
  const char* message;   // the refusal under captionOfMessage
  const char* captionOfMessage;
  OnEmpty onEmpty;
};

// clang-format off
const MemberCase kMembers[] = {
    {"TFormCalismaSekli", "Calisma_Sekli", "Calisma_Sekli", "(Calisma_Sekli) VALUES ('TAM GÜN')",
     "Girilen Çalışma Şeklinin Daha Önce Girilmediğinden Emin Olunuz...!", "Kayıt Girişi", OnEmpty::Asks},
    {"TFormDepartman", "Departman", "Departman", "(Departman) VALUES ('TAM GÜN')",
     "Girilen Departman Daha Önce Girilmediğinden Emin Olunuz...!", "Kayıt Girişi", OnEmpty::Asks},
    {"TFormGorev", "Gorev", "Gorev", "(Gorev) VALUES ('TAM GÜN')",
     "Girilen Görevin Daha Önce Girilmediğinden Emin Olunuz...!", "Kayıt Girişi", OnEmpty::Asks},
    {"TFormMaasDonem", "MaasDonem", "MaasDonem", "(MaasDonem) VALUES ('TAM GÜN')",
     "Girilen Maaş Döneminin Daha Önce Girilmediğinden Emin Olunuz...!", "Kayıt Girişi", OnEmpty::Asks},
    {"TFormMaasDurum", "MaasDurum", "Maas_Durum", "(Maas_Durum, Pirim) VALUES ('TAM GÜN', 'True')",
     "Girilen Kayıtın Daha Önce Girilmediğinden Emin Olunuz...!", "Kayıt Girişi", OnEmpty::Silent},
    {"TFormMeslek", "Meslek", "Meslek", "(Meslek) VALUES ('TAM GÜN')",
     "Girilen Mesleğin Daha Önce Girilmediğinden Emin Olunuz...!", "Kayıt Girişi", OnEmpty::Asks},
    {"TFormSendika", "Sendika", "Sendika", "(Sendika) VALUES ('TAM GÜN')",
     "Girilen Sendikanın Daha Önce Girilmediğinden Emin Olunuz...!", "Kayıt Girişi", OnEmpty::Asks},
    {"TFormYDil", "YDil", "Yabanci_Dil", "(Yabanci_Dil) VALUES ('TAM GÜN')",
     "Girilen Değerin Daha Önce Girilmediğinden Emin Olunuz...!", "Kayıt Girişi", OnEmpty::Asks},
    {"TFormOzelSartlar", "Ozel_Sartlar", "Ozel_Sartlar", "(Ozel_Sartlar) VALUES ('TAM GÜN')",
     "Girilen Özel Şartın Daha Önce Girilmediğinden Emin Olunuz...!", "Kayıt Girişi", OnEmpty::Asks},
    {"TFormReyon", "Reyon", "Reyon", "(Reyon) VALUES ('TAM GÜN')",
     "Girilen Değerin Daha Önce Girilmediğinden Emin Olunuz...!", "Kayıt Girişi", OnEmpty::Asks},
    {"TFormDepo", "Depo", "Depo", "(Depo, Oncelik, Kullanma) VALUES ('TAM GÜN', 1, 'False')",
     "Girilen Değerin Daha Önce Girilmediğinden Emin Olunuz...!", "Kayıt Girişi", OnEmpty::Asks},
    {"TFormGrupOzellik", "GrupOzellik", nullptr, "(Grup, Ozellik) VALUES ('GIDA', 'RENK')",
     "Lütfen Seçtiğiniz Özelliğin Aynı Grupta Olmadığına Emin Olunuz...!", "Aynı Grup Özelliği",
     OnEmpty::AsksThenError},
    {"TFormPrim", "Prim_Turu", "Prim_Turu", "(Prim_Turu, Hesaplama_Kay, Aciklama) VALUES ('TAM GÜN', 'Kar', 'a')",
     "Girilen Prim Türünün Daha Önce Girilmediğinden Emin Olunuz...!", "Kayıt Girişi", OnEmpty::AsksThenError},
    {"TFormStatu", "Statu", "Status", "(Status) VALUES ('TAM GÜN')",
     "Girilen Değerin Daha Önce Girilmediğinden Emin Olunuz...!", "Kayıt Girişi", OnEmpty::Silent},
    // Lists without a key of their own refuse a repeat all the same.
    {"TFormOdeme_Ces", "Odeme_Ces", "Odeme_Cesit", "(Odeme_Cesit) VALUES ('TAM GÜN')",
     "Girilen Ödeme Çeşitini Daha Önce Girilmediğinden Emin Olunuz...!", "Kayıt Girişi", OnEmpty::Asks},
    {"TFormOzel_Kod", "Ozel_Kod", "Ozel_Kod", "(Ozel_Kod) VALUES ('TAM GÜN')",
     "Girilen Görevin Daha Önce Girilmediğinden Emin Olunuz...!", "Kayıt Girişi", OnEmpty::Asks},
    {"TFormRenk", "Renk", "Renk", "(Renk, RGB) VALUES ('TAM GÜN', '255')",
     "Girilen Rengin Daha Önce Girilmediğinden Emin Olunuz...!", "Kayıt Girişi", OnEmpty::Asks},
};
// clang-format on

QString states(const DefinitionEditor& w) {
  QString out;
  for (const QWidget* b :
       {static_cast<QWidget*>(w.BitBtnYeni), static_cast<QWidget*>(w.BitBtnDegis), static_cast<QWidget*>(w.BitBtnSil),
        static_cast<QWidget*>(w.BitBtn1), static_cast<QWidget*>(w.DBGrid1)})
    out += b->isEnabled() ? L("1") : L("0");
  out += L("|");
  for (const QWidget* b : {w.BitBtnKaydet, w.BitBtniptal}) out += b->isEnabled() ? L("1") : L("0");
  return out;
}
const QString kBrowsing = QStringLiteral("11111|00");
const QString kEditing = QStringLiteral("00000|11");

}  // namespace

// Every member is registered and opens with its designed caption and list.
TEST_P(DefinitionEditorTest, EveryMemberIsRegistered) {
  QStringList classes;
  for (const MemberCase& c : kMembers) classes << L(c.windowClass);
  classes.sort();
  QStringList registered = DefinitionEditor::windowClasses();
  registered.sort();
  EXPECT_EQ(registered, classes);
  for (const QString& cls : classes) EXPECT_TRUE(windows::isRegistered(cls)) << cls.toStdString();
}

// A second row of a text already there (the same text in other letter case
// for the warehouses, typed in small letters) is refused with the member's
// message, never the database's words, and the row stays in editing, the
// focus back on the text; lists without a key of their own refuse it too.
TEST_P(DefinitionEditorTest, ADuplicateIsRefusedWithTheMembersMessage) {
  for (const MemberCase& c : kMembers) {
    SCOPED_TRACE(c.windowClass);
    db->exec(L("INSERT INTO %1 %2").arg(L(c.table), L(c.existing)));
    dialogs::Script script;
    auto w = open(c.windowClass);
    ASSERT_TRUE(w);
    Dataset& list = w->list();
    EXPECT_EQ(states(*w), kBrowsing);
    w->BitBtnYeni->click();
    EXPECT_EQ(list.state(), DatasetState::Insert);
    EXPECT_EQ(states(*w), kEditing);
    if (c.column) {
      EXPECT_EQ(focused(), w->DBEdit1);
      typeIntoFocus(L(c.windowClass) == L("TFormDepo") ? L("tam gün") : L("TAM GÜN"));
    } else {
      list.field(L("Grup")).setValue(L("GIDA"));
      list.field(L("Ozellik")).setValue(L("RENK"));
    }
    if (L(c.windowClass) == L("TFormPrim")) {
      list.field(L("Hesaplama_Kay")).setValue(L("Kar"));
      list.field(L("Aciklama")).setValue(L("b"));
    }
    w->BitBtnKaydet->click();
    ASSERT_EQ(script.shown().size(), 1);
    const dialogs::Shown& shown = script.shown().first();
    EXPECT_EQ(shown.kind, dialogs::Kind::Warning);
    EXPECT_EQ(shown.caption, L(c.captionOfMessage));
    EXPECT_EQ(shown.text, L(c.message));
    for (const char* word : {"INSERT", "UNIQUE", "duplicate", "constraint"})
      EXPECT_FALSE(shown.text.contains(L(word), Qt::CaseInsensitive)) << word;
    const char* box = c.column ? "DBEdit1" : "DBLookupComboBox2";
    EXPECT_EQ(focused(), w->findChild<QWidget*>(L(box)));
    EXPECT_EQ(list.state(), DatasetState::Insert);
    EXPECT_EQ(states(*w), kEditing);
    EXPECT_EQ(rows(c.table), 1);
    w->BitBtniptal->click();
    EXPECT_EQ(list.state(), DatasetState::Browse);
    EXPECT_EQ(states(*w), kBrowsing);
  }
}

// Değiştir: a row that keeps its text (in other letter case too) is saved,
// one given another row's text is refused with the member's message. A
// special code is one per kind: the same code of another kind is no repeat.
TEST_P(DefinitionEditorTest, AChangedRowIsComparedWithTheOthersOnly) {
  const struct {
    const char* windowClass;
    const char* table;
    const char* column;
    const char* rows;   // two rows: "BİR" and "İKİ"
    const char* other;  // another column changed while the text is kept
  } cases[] = {
      {"TFormRenk", "Renk", "Renk", "(Renk, RGB) VALUES ('BİR', '1'), ('İKİ', '2')", "RGB"},
      {"TFormDepo", "Depo", "Depo", "(Depo, Oncelik) VALUES ('BİR', 1), ('İKİ', 2)", "Oncelik"},
      {"TFormOzel_Kod", "Ozel_Kod", "Ozel_Kod", "(Ozel_Kod) VALUES ('BİR'), ('İKİ')", nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.windowClass);
    db->exec(L("INSERT INTO %1 %2").arg(L(c.table), L(c.rows)));
    dialogs::Script script;
    auto w = open(c.windowClass);
    ASSERT_TRUE(w);
    Dataset& list = w->list();
    ASSERT_TRUE(list.locate(L(c.column), L("BİR")));
    w->BitBtnDegis->click();
    retype(w->DBEdit1, L("bir"));
    if (c.other) list.field(L(c.other)).setValue(L("7"));
    w->BitBtnKaydet->click();
    EXPECT_TRUE(script.shown().isEmpty());
    EXPECT_EQ(list.state(), DatasetState::Browse);
    if (c.other)
      EXPECT_EQ(db->scalar(L("SELECT %1 FROM %2 WHERE %3 = 'BİR'").arg(L(c.other), L(c.table), L(c.column))).toInt(),
                7);

    ASSERT_TRUE(list.locate(L(c.column), L("İKİ")));
    w->BitBtnDegis->click();
    retype(w->DBEdit1, L("BİR"));
    w->BitBtnKaydet->click();
    ASSERT_EQ(script.shown().size(), 1);
    EXPECT_EQ(script.shown()[0].caption, L("Kayıt Girişi"));
    EXPECT_EQ(list.state(), DatasetState::Edit);
    w->BitBtniptal->click();
    EXPECT_EQ(db->scalar(L("SELECT COUNT(*) FROM %1 WHERE %2 = 'İKİ'").arg(L(c.table), L(c.column))).toInt(), 1);
  }
  // A code of the stock cards' kind: the editor's own code of no kind is new.
  db->exec(L("INSERT INTO Ozel_Kod (Ozel_Kod, Tip) VALUES ('ÜÇ', 'Stok')"));
  dialogs::Script script;
  auto w = open("TFormOzel_Kod");
  ASSERT_TRUE(w);
  w->BitBtnYeni->click();
  typeIntoFocus(L("ÜÇ"));
  w->BitBtnKaydet->click();
  EXPECT_TRUE(script.shown().isEmpty());
  EXPECT_EQ(rows("Ozel_Kod"), 4);
}

// Sil on an empty list: most members ask and do nothing; the salary states
// and TFormStatu ask nothing; the premiums and group features ask, then
// the list's refusal reaches the error handling.
TEST_P(DefinitionEditorTest, SilOnAnEmptyList) {
  for (const MemberCase& c : kMembers) {
    SCOPED_TRACE(c.windowClass);
    dialogs::Script script;
    if (c.onEmpty != OnEmpty::Silent) script.answer(dialogs::Answer::Yes);
    auto w = open(c.windowClass);
    ASSERT_TRUE(w);
    ASSERT_TRUE(w->list().isEmpty());
    w->BitBtnSil->click();
    QVector<dialogs::Kind> kinds;
    for (const dialogs::Shown& s : script.shown()) kinds << s.kind;
    switch (c.onEmpty) {
      case OnEmpty::Asks: EXPECT_EQ(kinds, QVector<dialogs::Kind>{dialogs::Kind::Question}); break;
      case OnEmpty::Silent: EXPECT_TRUE(kinds.isEmpty()); break;
      case OnEmpty::AsksThenError:
        EXPECT_EQ(kinds, (QVector<dialogs::Kind>{dialogs::Kind::Question, dialogs::Kind::Error}));
        break;
    }
    if (!kinds.isEmpty()) {
      EXPECT_EQ(script.shown().first().text, L("Aktif Kaydı Silmek İstediğinize Eminmisiniz...?"));
    }
    EXPECT_TRUE(script.unused().isEmpty());
    EXPECT_EQ(states(*w), kBrowsing);
  }
}

// Typing into the text while browsing changes neither the list nor the box.
TEST_P(DefinitionEditorTest, TypingWhileBrowsingChangesNothing) {
  for (const MemberCase& c : kMembers) {
    if (!c.column) continue;
    SCOPED_TRACE(c.windowClass);
    db->exec(L("INSERT INTO %1 %2").arg(L(c.table), L(c.existing)));
    dialogs::Script script;
    auto w = open(c.windowClass);
    ASSERT_TRUE(w);
    w->DBEdit1->setFocus();
    typeIntoFocus(L("XY"));
    press(Qt::Key_Tab);
    EXPECT_EQ(w->list().state(), DatasetState::Browse);
    EXPECT_EQ(w->DBEdit1->text(), L("TAM GÜN"));
    EXPECT_EQ(db->scalar(L("SELECT %1 FROM %2").arg(L(c.column), L(c.table))).toString(), L("TAM GÜN"));
    EXPECT_TRUE(script.shown().isEmpty());
  }
}

// The warehouse names and TFormStatu's texts are kept in capitals, the
// Turkish way.
TEST_P(DefinitionEditorTest, WarehouseAndStatusTextsAreCapitals) {
  for (const auto& [cls, table, column] :
       {std::tuple{"TFormDepo", "Depo", "Depo"}, std::tuple{"TFormStatu", "Statu", "Status"}}) {
    SCOPED_TRACE(cls);
    dialogs::Script script;
    auto w = open(cls);
    ASSERT_TRUE(w);
    w->BitBtnYeni->click();
    typeIntoFocus(L("ılık içecek"));
    w->BitBtnKaydet->click();
    EXPECT_EQ(w->list().state(), DatasetState::Browse);
    EXPECT_EQ(db->scalar(L("SELECT %1 FROM %2").arg(L(column), L(table))).toString(), L("ILIK İÇECEK"));
    EXPECT_TRUE(script.shown().isEmpty());
  }
}

// The colour box takes the colour of the row it comes to, unless the row has
// none; the grid writes the rows in their colours only while the show switch
// is on; the colour button works only while editing and stores the colour
// the way the system does (blue in the high byte).
TEST_P(DefinitionEditorTest, TheColourBoxAndTheShowSwitch) {
  db->exec(L("INSERT INTO Renk (Renk, RGB) VALUES ('KIRMIZI', '255')"));
  db->exec(L("INSERT INTO Renk (Renk, RGB) VALUES ('YOK', '')"));
  db->exec(L("INSERT INTO Renk (Renk, RGB) VALUES ('MAVİ', '16711680')"));
  db->exec(L("UPDATE Sistem SET Renk_Goster='False'"));
  DataModule2->TableSistem.requery();
  dialogs::Script script;
  auto w = open("TFormRenk");
  ASSERT_TRUE(w);
  Dataset& colours = w->list();
  auto* box = w->findChild<DBEdit*>(L("DBEdit2"));
  auto* button = w->findChild<QPushButton*>(L("SpeedButton1"));
  auto* show = w->findChild<DBCheckBox*>(L("DBCheckBox1"));
  ASSERT_TRUE(box && button && show);
  const auto boxColour = [&] { return box->palette().color(QPalette::Base); };

  ASSERT_TRUE(colours.locate(L("Renk"), L("KIRMIZI")));
  EXPECT_EQ(boxColour(), QColor(255, 0, 0));
  ASSERT_TRUE(colours.locate(L("Renk"), L("YOK")));
  EXPECT_EQ(boxColour(), QColor(255, 0, 0));  // no colour: the box keeps the last one
  ASSERT_TRUE(colours.locate(L("Renk"), L("MAVİ")));
  EXPECT_EQ(boxColour(), QColor(0, 0, 255));

  // Switched off, no row has a colour of its own in the grid.
  for (int row = 0; row < 3; ++row) EXPECT_FALSE(w->rowTextColor(row).isValid()) << row;
  EXPECT_FALSE(show->isChecked());
  show->setFocus();
  QTest::keyClick(show, Qt::Key_Space);
  EXPECT_TRUE(show->isChecked());
  w->DBGrid1->view()->setFocus();  // leaving the switch saves the setting
  EXPECT_EQ(DataModule2->TableSistem.state(), DatasetState::Browse);
  EXPECT_EQ(db->scalar(L("SELECT Renk_Goster FROM Sistem")).toString(), L("True"));
  QStringList painted;
  for (int row = 0; row < 3; ++row) painted << w->rowTextColor(row).name();
  EXPECT_EQ(painted, (QStringList{L("#ff0000"), L("#000000"), L("#0000ff")}));
  EXPECT_FALSE(w->rowTextColor(1).isValid());

  // The button only while editing.
  EXPECT_FALSE(button->isEnabled());
  ASSERT_TRUE(colours.locate(L("Renk"), L("YOK")));
  w->BitBtnDegis->click();
  EXPECT_TRUE(button->isEnabled());
  script.color(QColor(0, 128, 255));
  button->click();
  EXPECT_EQ(boxColour(), QColor(0, 128, 255));
  EXPECT_EQ(box->text(), L("16744448"));
  script.color(std::nullopt);  // cancelled: nothing changes
  button->click();
  EXPECT_EQ(box->text(), L("16744448"));
  w->BitBtnKaydet->click();
  EXPECT_EQ(db->scalar(L("SELECT RGB FROM Renk WHERE Renk='YOK'")).toString(), L("16744448"));
  EXPECT_FALSE(button->isEnabled());
  EXPECT_TRUE(script.unused().isEmpty());
  if (const QByteArray dir = qgetenv("BALMO_SCREENSHOTS"); !dir.isEmpty() && GetParam() == Engine::SQLite)
    w->grab().save(QString::fromLocal8Bit(dir) + L("/renk.png"));
}

// F8, F2, F7, Ctrl+F10 and Esc answer only in the windows with a key table;
// there Esc cancels while editing and closes while browsing.
TEST_P(DefinitionEditorTest, KeysOnlyWhereTheWindowHasAKeyTable) {
  db->exec(L("INSERT INTO Calisma_Sekli (Calisma_Sekli) VALUES ('TAM GÜN')"));
  dialogs::Script script;
  {
    auto w = open("TFormCalismaSekli");
    ASSERT_TRUE(w);
    EXPECT_EQ(w->BitBtnYeni->text(), L("&Yeni"));
    press(Qt::Key_F8);
    press(Qt::Key_F7);
    EXPECT_EQ(w->list().state(), DatasetState::Browse);
    press(Qt::Key_Escape);
    EXPECT_TRUE(w->isVisible());
  }
  for (const char* cls : {"TFormMaasDurum", "TFormStatu"}) {
    SCOPED_TRACE(cls);
    auto w = open(cls);
    ASSERT_TRUE(w);
    EXPECT_EQ(w->BitBtnYeni->text(), L("&Yeni (F8)"));
    EXPECT_EQ(w->BitBtn1->text(), L("&Kapat (Esc)"));
    press(Qt::Key_F8);
    EXPECT_EQ(w->list().state(), DatasetState::Insert);
    EXPECT_EQ(focused(), w->DBEdit1);
    typeIntoFocus(L("YARIM"));
    press(Qt::Key_Escape);
    EXPECT_EQ(w->list().state(), DatasetState::Browse);
    EXPECT_TRUE(w->isVisible());
    press(Qt::Key_F8);
    typeIntoFocus(L("YARIM"));
    press(Qt::Key_F2);
    EXPECT_EQ(w->list().state(), DatasetState::Browse);
    EXPECT_EQ(w->list().recordCount(), 1);
    w->DBGrid1->view()->setFocus();
    press(Qt::Key_Escape);
    EXPECT_FALSE(w->isVisible());
  }
  EXPECT_TRUE(script.shown().isEmpty());
}

// Closing with a row begun in the window asks whether to save it: Yes saves,
// No gives it up; the shared list is never left pending. A row another
// window began is not this window's to ask about.
TEST_P(DefinitionEditorTest, ClosingWithAPendingRowAsks) {
  for (const auto& [answer, saved] : {std::pair{dialogs::Answer::Yes, 1}, std::pair{dialogs::Answer::No, 0}}) {
    db->exec(L("DELETE FROM Meslek"));
    dialogs::Script script;
    script.answer(answer);
    auto w = open("TFormMeslek");
    ASSERT_TRUE(w);
    w->BitBtnYeni->click();
    typeIntoFocus(L("AŞÇI"));
    w->close();
    ASSERT_EQ(script.shown().size(), 1);
    EXPECT_EQ(script.shown().first().text, L("Meslek Bilgilerini Kaydetmek İstiyormusunuz...?"));
    EXPECT_EQ(script.shown().first().caption, L("Bilgi Kaydetme"));
    EXPECT_EQ(w->list().state(), DatasetState::Browse);
    EXPECT_EQ(rows("Meslek"), saved);
  }
  dialogs::Script script;
  auto first = open("TFormStatu");
  auto second = open("TFormStatu");
  ASSERT_TRUE(first && second);
  EXPECT_EQ(&first->list(), &second->list());
  first->BitBtnYeni->click();
  second->close();
  EXPECT_TRUE(script.shown().isEmpty());
  EXPECT_EQ(first->list().state(), DatasetState::Insert);
  first->BitBtniptal->click();
}

// A warehouse that stock totals or document lines still name stays, and the
// user is told why; one nothing names goes.
TEST_P(DefinitionEditorTest, AWarehouseInUseIsNotDeleted) {
  db->exec(L("INSERT INTO Depo (Depo) VALUES ('MERKEZ')"));
  db->exec(L("INSERT INTO Depo (Depo) VALUES ('ŞUBE')"));
  db->exec(L("INSERT INTO Depo (Depo) VALUES ('BOŞ')"));
  db->exec(L("INSERT INTO Satis_Alt (Mal_Kodu, Depo) VALUES ('A', 'merkez')"));
  db->exec(L("INSERT INTO Depo_Stoklari (Depo_Kodu, Urun_Kodu, Giren, Cikan, Kalan) VALUES ('ŞUBE', 'A', 2, 0, 2)"));
  db->exec(L("INSERT INTO Depo_Stoklari (Depo_Kodu, Urun_Kodu, Giren, Cikan, Kalan) VALUES ('BOŞ', 'A', 0, 0, 0)"));
  dialogs::Script script;
  auto w = open("TFormDepo");
  ASSERT_TRUE(w);
  const struct {
    const char* depo;
    const char* refusal;  // nullptr: deleted
  } cases[] = {
      {"MERKEZ", "\"MERKEZ\" Deposu Evrak Satırlarında Kullanıldığı İçin Silinemez...!"},
      {"ŞUBE", "\"ŞUBE\" Deposu Stok Miktarlarında Kullanıldığı İçin Silinemez...!"},
      {"BOŞ", nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.depo);
    const int before = script.shown().size();
    ASSERT_TRUE(w->list().locate(L("Depo"), L(c.depo)));
    script.answer(dialogs::Answer::Yes);
    w->BitBtnSil->click();
    const int left = db->scalar(L("SELECT COUNT(*) FROM Depo WHERE Depo=:d"), {{L("d"), L(c.depo)}}).toInt();
    if (!c.refusal) {
      EXPECT_EQ(left, 0);
      EXPECT_EQ(script.shown().size(), before + 1);
      continue;
    }
    EXPECT_EQ(left, 1);
    ASSERT_EQ(script.shown().size(), before + 2);
    EXPECT_EQ(script.shown().last().kind, dialogs::Kind::Warning);
    EXPECT_EQ(script.shown().last().caption, L("Depo Sil"));
    EXPECT_EQ(script.shown().last().text, L(c.refusal));
    EXPECT_EQ(w->list().state(), DatasetState::Browse);
  }
  if (const QByteArray dir = qgetenv("BALMO_SCREENSHOTS"); !dir.isEmpty() && GetParam() == Engine::SQLite)
    w->grab().save(QString::fromLocal8Bit(dir) + L("/depo.png"));
}

// The premium's calculation source is a radio group on its text, and its
// description opens in the long-text dialog.
TEST_P(DefinitionEditorTest, ThePremiumsSourceIsARadioGroup) {
  dialogs::Script script;
  auto w = open("TFormPrim");
  ASSERT_TRUE(w);
  auto* source = w->findChild<QWidget*>(L("RadioGroup1"));
  ASSERT_NE(source, nullptr);
  const QList<QRadioButton*> items = source->findChildren<QRadioButton*>();
  ASSERT_EQ(items.size(), 2);
  EXPECT_EQ(items[1]->text(), L("Satış Fiyatı"));
  w->BitBtnYeni->click();
  typeIntoFocus(L("SATIŞ"));
  items[1]->click();
  w->findChild<QWidget*>(L("DBEdit2"))->setFocus();
  typeIntoFocus(L("ciro primi"));
  w->BitBtnKaydet->click();
  EXPECT_TRUE(script.shown().isEmpty());
  EXPECT_EQ(db->scalar(L("SELECT Hesaplama_Kay FROM Prim_Turu WHERE Prim_Turu='SATIŞ'")).toString(), L("Satış Fiyatı"));
  EXPECT_TRUE(items[1]->isChecked());
  EXPECT_FALSE(items[0]->isChecked());

  // The description opens in the long-text dialog, on the premium's own row.
  QString opened;
  script.onDialog([&](QDialog& dialog) {
    opened = dialog.objectName();
    return int(QDialog::Rejected);
  });
  w->findChild<QPushButton*>(L("SpeedButton1"))->click();
  EXPECT_EQ(opened, L("FormIs_Neden"));
  EXPECT_TRUE(script.unused().isEmpty());
  if (const QByteArray dir = qgetenv("BALMO_SCREENSHOTS"); !dir.isEmpty() && GetParam() == Engine::SQLite)
    w->grab().save(QString::fromLocal8Bit(dir) + L("/prim.png"));
}
