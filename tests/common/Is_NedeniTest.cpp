// The long-text dialog on a caller's record: the memo edits the caller's
// field in place (typing puts the record into editing, closing leaves it
// there and the caller's cancel gives it up), Enter breaks the line and
// moves on, and "Açıklama Ekle" puts a standard text in place of the field's
// text only while the caller's record is being edited.
#include <gtest/gtest.h>

#include <QPlainTextEdit>
#include <QPushButton>

#include "common/CommonWindows.h"
#include "common/Is_Nedeni.h"
#include "data/Fields.h"
#include "fixtures/CompanyFixture.h"
#include "fixtures/WindowKeys.h"
#include "platform/DataControls.h"
#include "platform/Dialogs.h"
#include "platform/WindowRegistry.h"

namespace {

class IsNedeni : public CompanyTest {
 protected:
  void SetUp() override {
    CompanyTest::SetUp();
    if (HasFatalFailure()) return;
    fixtures::createTables(*db, {"Mal_Grup", "Default_Aciklamalar"});
    db->exec(L("INSERT INTO Mal_Grup (Mal_Grup, Aciklama) VALUES ('GIDA', 'Eski açıklama')"));
    db->exec(L("INSERT INTO Default_Aciklamalar (Konu_Basligi, Aciklama) VALUES ('Teslim', :a)"),
             {{L("a"), kStandard}});
    db->exec(L("INSERT INTO Default_Aciklamalar (Konu_Basligi, Aciklama) VALUES ('Garanti', 'İki yıl')"));
    db->exec(L("INSERT INTO Default_Aciklamalar (Konu_Basligi, Aciklama) VALUES ('Biçimli', :a)"),
             {{L("a"), L("{\\rtf1\\ansi {\\b Kalin} yazi}")}});
    db->forgetCatalogue();
    createModules();
    windows::clearRegistry();
    registerCommonWindows();
    caller().open();
  }
  void TearDown() override {
    windows::clearRegistry();
    CompanyTest::TearDown();
  }

  // The caller's record: a stock group and its description.
  static Dataset& caller() { return DataModule2->TableMal_Grup; }
  static QString text() { return textOf(caller(), L("Aciklama")); }
  QString stored() { return db->scalar(L("SELECT Aciklama FROM Mal_Grup WHERE Mal_Grup='GIDA'")).toString(); }

  // Opens the dialog by name on the caller's description; the handler works
  // it while it is shown.
  static int openOnCaller(dialogs::Script& script, std::function<void(TFormIs_Neden&)> work) {
    script.onDialog([work](QDialog& d) {
      auto& dialog = dynamic_cast<TFormIs_Neden&>(d);
      EXPECT_EQ(dialog.windowTitle(), L("Açıklama"));
      dialog.show();
      QApplication::setActiveWindow(&dialog);
      EXPECT_TRUE(QTest::qWaitForWindowActive(&dialog));
      work(dialog);
      return dialog.result();
    });
    WindowRequest request;
    request.windowClass = L("TFormIs_Neden");
    request.dataSource = &caller();
    request.dataField = L("Aciklama");
    request.showing = Showing::Modal;
    return windows::exec(request);
  }

  // The standard texts' window: the handler chooses a topic (moving the
  // standard texts to it) and answers.
  static void registerStandardTexts() {
    windows::registerWindow(L("TFormEk_Aciklamalar"), [](const WindowRequest&) { return new QDialog; });
  }
  static std::function<int(QDialog&)> choose(const char* topic, int result) {
    return [topic, result](QDialog&) {
      Dataset& standard = DataModule2->ADOQueryDefault_Memo;
      standard.close();
      standard.open();
      EXPECT_TRUE(standard.locate(L("Konu_Basligi"), L(topic)));
      return result;
    };
  }

  const QString kStandard = L("Teslimat üç gün içinde yapılır.\nNakliye alıcıya aittir.");
};
BALMO_ON_BOTH_ENGINES(IsNedeni);

}  // namespace

TEST_P(IsNedeni, TypedTextStaysInTheCallersRecordWhichTheCallerSavesOrGivesUp) {
  for (const bool enter : {false, true}) {
    SCOPED_TRACE(enter ? "left with Enter" : "closed with Kapat");
    dialogs::Script script;
    ASSERT_EQ(caller().state(), DatasetState::Browse);
    openOnCaller(script, [enter](TFormIs_Neden& dialog) {
      EXPECT_EQ(dialog.DBMemo1->toPlainText(), L("Eski açıklama"));
      dialog.DBMemo1->setFocus();
      QTest::keyClick(dialog.DBMemo1, Qt::Key_End, Qt::ControlModifier);
      typeIntoFocus(L(" ve yenisi"));
      EXPECT_EQ(caller().state(), DatasetState::Edit);  // typing put the record into editing
      if (enter) {
        press(Qt::Key_Return);
        EXPECT_EQ(dialog.DBMemo1->toPlainText(), L("Eski açıklama ve yenisi\n"));
        EXPECT_EQ(focused(), dialog.BitBtn2);
        EXPECT_EQ(text(), L("Eski açıklama ve yenisi\n"));  // written as the memo was left
      }
      dialog.BitBtn1->click();
    });
    EXPECT_EQ(caller().state(), DatasetState::Edit);
    EXPECT_EQ(text(), enter ? L("Eski açıklama ve yenisi\n") : L("Eski açıklama ve yenisi"));
    EXPECT_EQ(stored(), L("Eski açıklama"));  // the dialog saves nothing
    caller().cancel();
    EXPECT_EQ(text(), L("Eski açıklama"));
    EXPECT_TRUE(script.unused().isEmpty());
  }

  // The caller's save keeps it.
  dialogs::Script script;
  openOnCaller(script, [](TFormIs_Neden& dialog) {
    dialog.DBMemo1->setFocus();
    typeIntoFocus(L("Yeni "));
    dialog.BitBtn1->click();
  });
  caller().post();
  EXPECT_EQ(stored(), L("Yeni Eski açıklama"));
}

TEST_P(IsNedeni, AStandardTextReplacesTheFieldOnlyWhileTheRecordIsEdited) {
  registerStandardTexts();
  const struct {
    const char* name;
    DatasetState state;
    const char* typed;  // typed into the memo first
    int answer;
    QString expected;
    const char* topic = "Teslim";
  } cases[] = {
      {"browsing", DatasetState::Browse, nullptr, QDialog::Accepted, L("Eski açıklama")},
      {"editing", DatasetState::Edit, nullptr, QDialog::Accepted, kStandard},
      {"typed first", DatasetState::Browse, "yazılan", QDialog::Accepted, kStandard},
      {"inserting", DatasetState::Insert, nullptr, QDialog::Accepted, kStandard},
      {"nothing chosen", DatasetState::Edit, nullptr, QDialog::Rejected, L("Eski açıklama")},
      // The memo is plain text: a formatted text comes without its formatting.
      {"formatted", DatasetState::Edit, nullptr, QDialog::Accepted, L("Kalin yazi"), "Biçimli"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Dataset& d = caller();
    ASSERT_TRUE(d.locate(L("Mal_Grup"), L("GIDA")));
    if (c.state == DatasetState::Edit) d.edit();
    if (c.state == DatasetState::Insert) {
      d.append();
      d.field(L("Aciklama")).setValue(L("Eski açıklama"));
    }
    dialogs::Script script;
    openOnCaller(script, [&](TFormIs_Neden& dialog) {
      if (c.typed) {
        dialog.DBMemo1->setFocus();
        typeIntoFocus(L(c.typed));
      }
      script.onDialog(choose(c.topic, c.answer));
      dialog.BitBtn2->click();
      EXPECT_EQ(dialog.DBMemo1->toPlainText(), c.expected);
      dialog.BitBtn1->click();
    });
    EXPECT_EQ(text(), c.expected);
    EXPECT_EQ(d.state(), c.typed ? DatasetState::Edit : c.state);
    EXPECT_EQ(script.shown().size(), 2);  // the dialog and the standard texts, no message
    EXPECT_TRUE(script.unused().isEmpty());
    EXPECT_TRUE(script.unanswered().isEmpty());
    if (d.editing()) d.cancel();
  }
  EXPECT_EQ(stored(), L("Eski açıklama"));
}

TEST_P(IsNedeni, AMissingStandardTextWindowIsToldAndChangesNothing) {
  caller().edit();
  dialogs::Script script;
  openOnCaller(script, [](TFormIs_Neden& dialog) {
    dialog.BitBtn2->click();
    dialog.BitBtn1->click();
  });
  ASSERT_EQ(script.shown().size(), 2);
  EXPECT_EQ(script.shown().at(1).kind, dialogs::Kind::Information);
  EXPECT_TRUE(script.shown().at(1).text.contains(L("Ek Açıklamalar"))) << script.shown().at(1).text.toStdString();
  EXPECT_EQ(text(), L("Eski açıklama"));
  caller().cancel();
}
