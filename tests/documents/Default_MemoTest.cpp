// The standard texts on a whole company of each engine: a child window of
// the main window from the menu's "Ek Açıklamalar" (buttons and keys by the
// state, the delete question, the rich-text button that saves what the
// editor wrote even while the list was browsing) and the picker of the
// long-text dialog's "Açıklama Ekle" (a double click chooses, the memo takes
// the chosen text's plain text).
#include <gtest/gtest.h>

#include <QHeaderView>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QToolButton>

#include "StandardTextsFixture.h"
#include "common/Is_Nedeni.h"
#include "platform/DataControls.h"
#include "platform/DataGrid.h"
#include "platform/RichText.h"

namespace {

class DefaultMemo : public StandardTextsTest {
 protected:
  static Dataset& texts() { return DataModule2->ADOQueryDefault_Memo; }

  // The buttons enabled, in the order Yeni, Kaydet, Değiştir, Sil, İptal, Kapat.
  static QString enabledButtons(TFormEk_Aciklamalar& w) {
    QString out;
    for (QPushButton* b : {w.BitBtnYeni, w.BitBtnKaydet, w.BitBtnDegis, w.BitBtnSil, w.BitBtniptal, w.BitBtnKapat})
      out += b->isEnabled() ? QLatin1Char('1') : QLatin1Char('0');
    return out;
  }

  // Double-clicks the row of a title in the list.
  static void doubleClickRow(TFormEk_Aciklamalar& w, const char* title) {
    ASSERT_TRUE(w.texts().locate(L("Konu_Basligi"), L(title)));
    QTableView* view = w.DBGrid1->view();
    const QRect cell = view->visualRect(view->model()->index(w.texts().recNo() - 1, 0));
    ASSERT_TRUE(cell.isValid());
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, cell.center());  // the first click of the two
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, cell.center());
  }
};
BALMO_ON_BOTH_ENGINES(DefaultMemo);

}  // namespace

// From the menu: a child window over the standard texts; the buttons and
// their keys follow the state, Ctrl+F10 does nothing while a row is being
// edited, a double click does not close it, Kapat does.
TEST_P(DefaultMemo, TheMenuOpensTheListAsAChildWindowWhoseKeysFollowTheState) {
  TFormEk_Aciklamalar* w = openFromMenu();
  ASSERT_NE(w, nullptr);
  EXPECT_TRUE(w->childWindow());
  EXPECT_EQ(w->windowTitle(), L("Açıklamalar"));
  EXPECT_TRUE(texts().active());  // opened as the window showed
  EXPECT_EQ(&w->texts(), &texts());
  ASSERT_EQ(w->DBGrid1->columns().size(), 1);
  EXPECT_EQ(w->DBGrid1->columns().at(0).fieldName, L("Konu_Basligi"));
  EXPECT_EQ(w->DBGrid1->columns().at(0).caption, L("Başlık"));
  EXPECT_EQ(w->DBGrid1->view()->columnWidth(0), 200);
  EXPECT_EQ(enabledButtons(*w), L("101101"));
  EXPECT_TRUE(w->DBGrid1->isEnabled());
  ASSERT_TRUE(texts().locate(L("Konu_Basligi"), L("Teslim")));
  EXPECT_EQ(w->DBMemo1->toPlainText(), kPlain);
  screenshot(*frame, "Default_Memo_child");

  dialogs::Script script;  // nothing is asked unless a case queues an answer
  w->DBGrid1->view()->setFocus();
  press(Qt::Key_F8);
  EXPECT_EQ(texts().state(), DatasetState::Insert);
  EXPECT_EQ(focused(), w->DBEdit1);
  EXPECT_EQ(enabledButtons(*w), L("010010"));
  EXPECT_FALSE(w->DBGrid1->isEnabled());
  typeIntoFocus(L("Ödeme"));
  w->DBMemo1->setFocus();
  typeIntoFocus(L("Peşin ödenir."));
  press(Qt::Key_F10, Qt::ControlModifier);  // the delete button is disabled: nothing
  EXPECT_EQ(texts().state(), DatasetState::Insert);
  EXPECT_TRUE(script.shown().isEmpty());
  press(Qt::Key_F2);
  EXPECT_EQ(texts().state(), DatasetState::Browse);
  EXPECT_EQ(stored("Ödeme"), L("Peşin ödenir."));

  // Change, then Esc gives the change up; Esc while browsing closes.
  w->DBGrid1->view()->setFocus();
  press(Qt::Key_F7);
  EXPECT_EQ(texts().state(), DatasetState::Edit);
  press(Qt::Key_F10, Qt::ControlModifier);
  EXPECT_EQ(texts().state(), DatasetState::Edit);
  press(Qt::Key_Escape);
  EXPECT_EQ(texts().state(), DatasetState::Browse);
  EXPECT_TRUE(script.shown().isEmpty());

  // A double click in a child window chooses nothing: the window stays.
  doubleClickRow(*w, "Teslim");
  EXPECT_TRUE(frame->childWindows().contains(w));

  // Delete asks; No keeps the row, Yes deletes it.
  for (const dialogs::Answer answer : {dialogs::Answer::No, dialogs::Answer::Yes}) {
    ASSERT_TRUE(texts().locate(L("Konu_Basligi"), L("Ödeme")));
    w->DBGrid1->view()->setFocus();
    script.answer(answer);
    press(Qt::Key_F10, Qt::ControlModifier);
    EXPECT_EQ(script.shown().constLast().text, L("Aktif Kaydı Silmek İstediğinize Eminmisiniz...?"));
    EXPECT_EQ(script.shown().constLast().caption, L("Kayıt Sil"));
    EXPECT_EQ(db->scalar(L("SELECT COUNT(*) FROM Default_Aciklamalar WHERE Konu_Basligi='Ödeme'")).toInt(),
              answer == dialogs::Answer::Yes ? 0 : 1);
  }
  EXPECT_TRUE(script.unused().isEmpty());

  QPointer<TFormEk_Aciklamalar> open(w);
  w->BitBtnKapat->click();
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(open.isNull());
  EXPECT_TRUE(frame->childWindows().isEmpty());
}

// The rich-text button edits the current text in the editor: on OK the text
// is stored as RTF and the row saved, although the list was browsing; on
// cancel the plain text stays exactly as it was.
TEST_P(DefaultMemo, TheRichTextButtonStoresTheEditedTextEvenWhileBrowsing) {
  TFormEk_Aciklamalar* w = openFromMenu();
  ASSERT_NE(w, nullptr);
  ASSERT_TRUE(texts().locate(L("Konu_Basligi"), L("Teslim")));
  const QString before = stored("Teslim");

  for (const bool ok : {false, true}) {
    SCOPED_TRACE(ok ? "F2" : "Esc");
    dialogs::Script script;
    bool seen = false;
    script.onDialog([&](QDialog& d) {
      auto* editor = qobject_cast<TFormRichEdit*>(&d);
      EXPECT_NE(editor, nullptr);
      if (!editor) return int(QDialog::Rejected);
      seen = true;
      EXPECT_EQ(editor->parentWidget(), w);
      showActive(editor, editor->Editor);
      EXPECT_EQ(editor->Editor->toPlainText(), kPlain);
      editor->Editor->selectAll();
      editor->BoldButton->click();  // the whole text bold
      QTest::keyClick(editor->Editor, Qt::Key_End, Qt::ControlModifier);
      typeIntoFocus(L(" Sigorta dahildir."));
      press(ok ? Qt::Key_F2 : Qt::Key_Escape);
      return editor->result();
    });
    ASSERT_TRUE(texts().locate(L("Konu_Basligi"), L("Teslim")));
    w->BitBtnEditor->click();
    EXPECT_TRUE(seen);
    EXPECT_TRUE(script.unanswered().isEmpty()) << script.unanswered().join(L("; ")).toStdString();
    EXPECT_EQ(texts().state(), DatasetState::Browse);
    if (!ok) {
      EXPECT_EQ(stored("Teslim"), before);  // byte for byte: still plain
      continue;
    }
    const QString now = stored("Teslim");
    EXPECT_TRUE(richtext::isRtf(now)) << now.toStdString();
    EXPECT_EQ(richtext::plainText(now), kPlain + L(" Sigorta dahildir."));
    EXPECT_EQ(textOf(texts(), L("Aciklama")), now);
    // Read back, the text keeps the bold it was given.
    QTextDocument readBack;
    richtext::read(now, readBack);
    EXPECT_EQ(readBack.toPlainText(), kPlain + L(" Sigorta dahildir."));
    QTextCursor first(&readBack);
    first.movePosition(QTextCursor::NextCharacter);
    EXPECT_TRUE(first.charFormat().font().bold());
  }
}

// The long-text dialog's "Açıklama Ekle" opens the standard texts as a
// picker: a double click chooses, and the memo takes the chosen text's
// plain text; Kapat chooses nothing.
TEST_P(DefaultMemo, AsThePickerOfTheLongTextDialogADoubleClickChoosesThePlainText) {
  mainWindow();
  Dataset& caller = DataModule2->TableMal_Grup;
  db->exec(L("INSERT INTO Mal_Grup (Mal_Grup, Aciklama) VALUES ('GIDA', 'Eski açıklama')"));
  caller.close();
  caller.open();
  ASSERT_TRUE(caller.locate(L("Mal_Grup"), L("GIDA")));

  const struct {
    const char* name;
    const char* title;  // double-clicked; nullptr: Kapat
    QString expected;
  } cases[] = {
      {"formatted", "Garanti", L("Iki yil garanti")},
      {"plain", "Teslim", kPlain},
      {"closed", nullptr, L("Eski açıklama")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    caller.edit();
    dialogs::Script script;
    script.onDialog([&](QDialog& d) {
      auto& dialog = dynamic_cast<TFormIs_Neden&>(d);
      showActive(&dialog);
      script.onDialog([&](QDialog& p) {
        auto* picker = qobject_cast<TFormEk_Aciklamalar*>(&p);
        EXPECT_NE(picker, nullptr);
        if (!picker) return int(QDialog::Rejected);
        EXPECT_FALSE(picker->childWindow());
        EXPECT_EQ(picker->parentWidget(), &dialog);
        showActive(picker);
        EXPECT_TRUE(picker->texts().active());
        if (c.title) {
          if (std::string(c.name) == "formatted") screenshot(*picker, "Default_Memo_picker");
          doubleClickRow(*picker, c.title);
        } else {
          picker->BitBtnKapat->click();
        }
        return picker->result();
      });
      dialog.BitBtn2->click();
      EXPECT_EQ(dialog.DBMemo1->toPlainText(), c.expected);
      dialog.BitBtn1->click();
      return dialog.result();
    });
    WindowRequest r{L("TFormIs_Neden")};
    r.dataSource = &caller;
    r.dataField = L("Aciklama");
    r.showing = Showing::Modal;
    windows::exec(r);
    EXPECT_EQ(textOf(caller, L("Aciklama")), c.expected);
    EXPECT_TRUE(script.unanswered().isEmpty()) << script.unanswered().join(L("; ")).toStdString();
    EXPECT_EQ(script.shown().size(), 2);  // the dialog and the picker, no message
    caller.cancel();
  }
}

// Another list of titled texts named by the request takes the standard
// texts' place.
TEST_P(DefaultMemo, TheRequestsDatasetReplacesTheStandardTexts) {
  Dataset other(db.get(), L("SELECT * FROM Default_Aciklamalar WHERE Konu_Basligi = 'Garanti'"));
  WindowRequest r{L("TFormEk_Aciklamalar")};
  r.showing = Showing::Modal;
  r.dataSource = &other;
  dialogs::Script script;
  QVariant choice;
  script.onDialog([&](QDialog& d) {
    auto* picker = qobject_cast<TFormEk_Aciklamalar*>(&d);
    EXPECT_NE(picker, nullptr);
    if (!picker) return int(QDialog::Rejected);
    EXPECT_EQ(&picker->texts(), &other);
    showActive(picker);
    EXPECT_EQ(other.recordCount(), 1);
    doubleClickRow(*picker, "Garanti");
    return picker->result();
  });
  EXPECT_EQ(windows::exec(r, &choice), int(QDialog::Accepted));
  EXPECT_EQ(choice.toString(), kFormatted);
}
