// The rich-text editor on a whole company of each engine, opened by name on
// a record's text as the document lines and the stock card open it: F2 and
// OK write the edited text back as RTF (the record left for its opener to
// save), Esc, the close button and "E&xit" write nothing; the file commands
// with their questions; the formatting bar, the status bar and the ruler's
// markers following the paragraph.
#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QFontDialog>
#include <QLabel>
#include <QMouseEvent>
#include <QPrintDialog>
#include <QPrinter>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextEdit>
#include <QTextList>
#include <QToolButton>

#include "StandardTextsFixture.h"
#include "platform/RichText.h"

namespace {

class RichBalmo : public StandardTextsTest {
 protected:
  void SetUp() override {
    StandardTextsTest::SetUp();
    if (HasFatalFailure()) return;
    db->exec(L("INSERT INTO Mal_Grup (Mal_Grup, Aciklama) VALUES ('GIDA', :a)"), {{L("a"), kPlain}});
    record().close();
    record().open();
    ASSERT_TRUE(record().locate(L("Mal_Grup"), L("GIDA")));
  }

  // The opener's record: a stock group and its description.
  static Dataset& record() { return DataModule2->TableMal_Grup; }
  QString storedRecord() { return db->scalar(L("SELECT Aciklama FROM Mal_Grup WHERE Mal_Grup='GIDA'")).toString(); }

  // Opens the editor by name on the record's description, as a document
  // line does (no posting); work drives it and returns its result.
  int openOnRecord(std::function<void(TFormRichEdit&)> work, QVariant* choice = nullptr) {
    dialogs::Script script;
    script.onDialog([&](QDialog& d) {
      auto* editor = qobject_cast<TFormRichEdit*>(&d);
      EXPECT_NE(editor, nullptr);
      if (!editor) return int(QDialog::Rejected);
      showActive(editor, editor->Editor);
      work(*editor);
      return editor->result();
    });
    WindowRequest r{L("TFormRichEdit")};
    r.dataSource = &record();
    r.dataField = L("Aciklama");
    r.showing = Showing::Modal;
    const int result = windows::exec(r, choice);
    EXPECT_TRUE(script.unanswered().isEmpty()) << script.unanswered().join(L("; ")).toStdString();
    return result;
  }

  // An editor made by name on a text of its own, shown and active.
  std::unique_ptr<TFormRichEdit> editorOn(const QString& text) {
    WindowRequest r{L("TFormRichEdit")};
    r.showing = Showing::Modal;
    r.extra.insert(L("text"), text);
    std::unique_ptr<TFormRichEdit> editor(qobject_cast<TFormRichEdit*>(windows::create(r)));
    EXPECT_NE(editor, nullptr);
    if (editor) showActive(editor.get(), editor->Editor);
    return editor;
  }

  static QByteArray contents(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(missing)");
  }
};
BALMO_ON_BOTH_ENGINES(RichBalmo);

}  // namespace

// Each way of closing: OK ways write the edited text into the record as RTF
// and leave the record being edited for its opener to save; cancel ways
// leave the record browsing with its text exactly as it was.
TEST_P(RichBalmo, OkWritesTheEditedTextBackAndCancelWritesNothing) {
  const struct {
    const char* name;
    std::function<void(TFormRichEdit&)> close;
    bool ok;
  } cases[] = {
      {"Esc", [](TFormRichEdit&) { press(Qt::Key_Escape); }, false},
      {"close button", [](TFormRichEdit& e) { e.CloseButton->click(); }, false},
      {"E&xit", [](TFormRichEdit& e) { e.FileExitCmd->trigger(); }, false},
      {"F2", [](TFormRichEdit&) { press(Qt::Key_F2); }, true},
      {"OK button", [](TFormRichEdit& e) { e.OkButton->click(); }, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    QVariant choice;
    const int result = openOnRecord(
        [&](TFormRichEdit& e) {
          EXPECT_EQ(e.windowTitle(), L("Açıklama - Balmo Ticari Entegre Sistemi Metin Editörü"));
          EXPECT_EQ(e.Editor->toPlainText(), kPlain);
          EXPECT_EQ(e.StatusPanel1->text(), QString());
          QTest::keyClick(e.Editor, Qt::Key_End, Qt::ControlModifier);
          typeIntoFocus(L(" Ek"));
          EXPECT_EQ(e.StatusPanel1->text(), L("Değiştiriliyor"));
          c.close(e);
        },
        &choice);
    EXPECT_EQ(result, c.ok ? int(QDialog::Accepted) : int(QDialog::Rejected));
    EXPECT_EQ(storedRecord(), kPlain);  // the editor never saves a document line's record
    if (!c.ok) {
      EXPECT_EQ(record().state(), DatasetState::Browse);
      EXPECT_EQ(textOf(record(), L("Aciklama")), kPlain);
      EXPECT_FALSE(choice.isValid());
      continue;
    }
    EXPECT_EQ(record().state(), DatasetState::Edit);
    const QString written = textOf(record(), L("Aciklama"));
    EXPECT_TRUE(richtext::isRtf(written)) << written.toStdString();
    EXPECT_EQ(richtext::plainText(written), kPlain + L(" Ek"));
    EXPECT_EQ(choice.toString(), written);
    record().cancel();
  }
}

// Save with no file name asks for one; Save As over an existing file asks
// "OK Üzerine Yaz" and only Yes writes; a .TXT file takes plain text; what
// was written opens again as it was, read-only when asked.
TEST_P(RichBalmo, FileCommandsAskForANameAndBeforeWritingOverAFile) {
  QTemporaryDir dir;
  const QString existing = dir.filePath(L("VAR.RTF"));
  {
    QFile f(existing);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("{\\rtf1 eski}");
  }
  auto editor = editorOn(kFormatted);
  ASSERT_TRUE(editor);
  TFormRichEdit& e = *editor;
  typeIntoFocus(L("Yeni: "));
  QString saved;  // the text as last saved

  // Save without a name is Save As: the name is asked for.
  {
    dialogs::Script script;
    script.fileName(dir.filePath(L("YENI.RTF")));
    e.SaveButton->click();
    ASSERT_EQ(script.shown().size(), 1);
    EXPECT_EQ(script.shown().at(0).kind, dialogs::Kind::SaveFile);
    EXPECT_TRUE(script.unused().isEmpty());
    EXPECT_EQ(e.FileName, dir.filePath(L("YENI.RTF")));
    EXPECT_EQ(e.windowTitle(), L("YENI.RTF - Balmo Ticari Entegre Sistemi Metin Editörü"));
    EXPECT_EQ(e.StatusPanel1->text(), QString());
    EXPECT_TRUE(richtext::isRtf(QString::fromLatin1(contents(e.FileName))));
  }
  // Save with a name writes there without asking.
  {
    dialogs::Script script;
    typeIntoFocus(L("x"));
    saved = e.Editor->toPlainText();
    EXPECT_EQ(e.StatusPanel1->text(), L("Değiştiriliyor"));
    e.FileSaveCmd->trigger();
    EXPECT_TRUE(script.shown().isEmpty());
    EXPECT_EQ(e.StatusPanel1->text(), QString());
  }
  // Save As over an existing file: No and Cancel leave it untouched, Yes writes it.
  const struct {
    dialogs::Answer answer;
    bool written;
  } answers[] = {{dialogs::Answer::No, false}, {dialogs::Answer::Cancel, false}, {dialogs::Answer::Yes, true}};
  for (const auto& a : answers) {
    dialogs::Script script;
    script.fileName(existing).answer(a.answer);
    e.FileSaveAsCmd->trigger();
    EXPECT_TRUE(script.unused().isEmpty());
    ASSERT_EQ(script.shown().size(), 2);
    EXPECT_EQ(script.shown().at(1).text, L("OK Üzerine Yaz ") + existing);
    if (!a.written) {
      EXPECT_EQ(contents(existing), QByteArray("{\\rtf1 eski}"));
      EXPECT_EQ(e.FileName, dir.filePath(L("YENI.RTF")));
    } else {
      EXPECT_NE(contents(existing), QByteArray("{\\rtf1 eski}"));
      EXPECT_EQ(e.FileName, existing);
      EXPECT_EQ(e.windowTitle(), L("VAR.RTF - Balmo Ticari Entegre Sistemi Metin Editörü"));
    }
  }
  // A text file takes the plain text.
  {
    dialogs::Script script;
    script.fileName(dir.filePath(L("DUZ.TXT")));
    e.FileSaveAsCmd->trigger();
    EXPECT_EQ(QString::fromUtf8(contents(dir.filePath(L("DUZ.TXT")))), saved);
  }
  // New empties the editor; the files open again as written.
  e.FileNewCmd->trigger();
  EXPECT_EQ(e.Editor->toPlainText(), QString());
  EXPECT_EQ(e.FileName, TFormRichEdit::untitled());
  for (const char* name : {"VAR.RTF", "DUZ.TXT"}) {
    SCOPED_TRACE(name);
    dialogs::Script script;
    script.fileName(dir.filePath(L(name)));
    e.OpenButton->click();
    EXPECT_EQ(e.Editor->toPlainText(), saved);
    EXPECT_FALSE(e.Editor->isReadOnly());
    EXPECT_EQ(e.StatusPanel1->text(), QString());
    EXPECT_EQ(e.windowTitle(), L(name) + L(" - Balmo Ticari Entegre Sistemi Metin Editörü"));
  }
  e.openFile(existing, true);
  EXPECT_TRUE(e.Editor->isReadOnly());
}

// The bar shows the format where the caret stands and sets it on the
// selection; the status bar shows line and column.
TEST_P(RichBalmo, TheBarFollowsTheSelectionAndFormatsIt) {
  auto editor = editorOn(QString());
  ASSERT_TRUE(editor);
  TFormRichEdit& e = *editor;
  EXPECT_EQ(e.Editor->document()->defaultFont().family(), QApplication::font().family());
  EXPECT_EQ(e.StatusPanel0->text(), L("Satır:   1   Sütun:   1"));
  typeIntoFocus(L("Birinci satır"));
  press(Qt::Key_Return);
  typeIntoFocus(L("İkinci"));
  EXPECT_EQ(e.StatusPanel0->text(), L("Satır:   2   Sütun:   7"));

  // "İkinci" bold, centred, in a list, 14 points.
  QTextCursor c = e.Editor->textCursor();
  c.movePosition(QTextCursor::StartOfBlock, QTextCursor::KeepAnchor);
  e.Editor->setTextCursor(c);
  e.BoldButton->click();
  e.CenterAlign->click();
  e.BulletsButton->click();
  e.FontSize->setValue(14);
  EXPECT_TRUE(e.Editor->textCursor().charFormat().font().bold());
  EXPECT_EQ(e.Editor->textCursor().charFormat().fontPointSize(), 14);
  EXPECT_EQ(e.Editor->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
  EXPECT_NE(e.Editor->textCursor().currentList(), nullptr);

  // The first line: none of it; the bar says so.
  e.Editor->moveCursor(QTextCursor::Start);
  EXPECT_FALSE(e.BoldButton->isChecked());
  EXPECT_FALSE(e.BulletsButton->isChecked());
  EXPECT_TRUE(e.LeftAlign->isChecked());
  EXPECT_FALSE(e.CenterAlign->isChecked());
  // The second line again.
  e.Editor->moveCursor(QTextCursor::End);
  e.Editor->moveCursor(QTextCursor::Left);
  EXPECT_TRUE(e.BoldButton->isChecked());
  EXPECT_TRUE(e.BulletsButton->isChecked());
  EXPECT_TRUE(e.CenterAlign->isChecked());
  EXPECT_EQ(e.FontSize->value(), 14);
  // Bullets again: out of the list.
  e.BulletsButton->click();
  EXPECT_EQ(e.Editor->textCursor().currentList(), nullptr);
  EXPECT_EQ(e.Editor->textCursor().blockFormat().indent(), 0);
  e.BulletsButton->click();
  e.Editor->moveCursor(QTextCursor::Start);
  e.UnderlineButton->click();
  typeIntoFocus(L("Altı çizili "));
  screenshot(e, "RichBalmo");

  // What the editor writes keeps its words, paragraph by paragraph.
  const QString rtf = e.storedText();
  EXPECT_TRUE(richtext::isRtf(rtf));
  const QStringList lines = richtext::plainText(rtf).split(QLatin1Char('\n'));
  ASSERT_EQ(lines.size(), 2) << rtf.toStdString();
  EXPECT_EQ(lines.at(0), L("Altı çizili Birinci satır"));
  EXPECT_TRUE(lines.at(1).endsWith(L("İkinci"))) << lines.at(1).toStdString();  // after its bullet, if shown
}

// The markers stand where the paragraph's indents say (points × 4/3 in
// pixels) and, dragged, give the paragraph the indents their places say.
TEST_P(RichBalmo, TheRulerMarkersFollowAndSetTheParagraphIndents) {
  auto editor = editorOn(L("Bir paragraf"));
  ASSERT_TRUE(editor);
  TFormRichEdit& e = *editor;
  const int width = e.Ruler->width();
  EXPECT_EQ(e.FirstInd->x(), 2);
  EXPECT_EQ(e.LeftInd->x(), 2);
  EXPECT_EQ(e.RightInd->x(), width - 8 - 6);

  e.setIndents({24, 12, 18});
  e.SelectionChange();
  EXPECT_EQ(e.FirstInd->x(), 32 + 2);
  EXPECT_EQ(e.LeftInd->x(), 48 + 2);
  EXPECT_EQ(e.RightInd->x(), width - 32 - 6);
  const TFormRichEdit::Indents read = e.indents();
  EXPECT_EQ(read.first, 24);
  EXPECT_EQ(read.left, 12);
  EXPECT_EQ(read.right, 18);

  // A marker dragged: pressed, its middle jumps under the mouse; let go at
  // ruler pixel x, the indent follows.
  const auto drag = [&](QWidget* marker, int x) {
    const auto send = [&](QEvent::Type type, int at) {
      const QPoint local(at - marker->x(), 4);
      QMouseEvent event(type, local, marker->mapToGlobal(local), Qt::LeftButton,
                        type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
      QApplication::sendEvent(marker, &event);
    };
    send(QEvent::MouseButtonPress, marker->x() + 5);
    send(QEvent::MouseMove, x);
    send(QEvent::MouseButtonRelease, x);
  };
  const struct {
    const char* name;
    QWidget* marker;
    int x;  // where the mouse lets go, in ruler pixels
    TFormRichEdit::Indents expected;
  } cases[] = {
      // left marker at 95 (middle 100): trunc((95 + 5 - 6) × 3/4) = 70 − first 24
      {"left", e.LeftInd, 100, {24, 46, 18}},
      // first marker at 59: first trunc(58 × 3/4) = 43; left from its marker (95): 70 − 43
      {"first", e.FirstInd, 64, {43, 27, 18}},
      // right marker at width − 70: trunc((70 + 5 − 2) × 3/4) − 12
      {"right", e.RightInd, width - 65, {43, 27, 42}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    drag(c.marker, c.x);
    const TFormRichEdit::Indents i = e.indents();
    EXPECT_EQ(i.first, c.expected.first);
    EXPECT_EQ(i.left, c.expected.left);
    EXPECT_EQ(i.right, c.expected.right);
  }
  // The paragraph itself: its first line at first, the others at first + left.
  const QTextBlockFormat f = e.Editor->textCursor().blockFormat();
  EXPECT_NEAR(f.leftMargin(), (43 + 27) * 4.0 / 3.0, 0.01);
  EXPECT_NEAR(f.leftMargin() + f.textIndent(), 43 * 4.0 / 3.0, 0.01);
  EXPECT_NEAR(f.rightMargin(), 42 * 4.0 / 3.0, 0.01);
}

// Print goes through the print dialog (cancelled: nothing printed); the font
// dialog starts from the selection's font and gives the selection the one
// chosen.
TEST_P(RichBalmo, PrintAndFontGoThroughTheirDialogs) {
  auto editor = editorOn(L("Yazdırılacak metin"));
  ASSERT_TRUE(editor);
  TFormRichEdit& e = *editor;
  QTemporaryDir dir;
  const QString pdf = dir.filePath(L("metin.pdf"));
  for (const bool accepted : {false, true}) {
    dialogs::Script script;
    script.onDialog([&](QDialog& d) {
      auto* printer = static_cast<QPrintDialog&>(d).printer();
      printer->setOutputFormat(QPrinter::PdfFormat);
      printer->setOutputFileName(pdf);
      return accepted ? int(QDialog::Accepted) : int(QDialog::Rejected);
    });
    e.PrintButton->click();
    EXPECT_TRUE(script.unused().isEmpty());
    EXPECT_EQ(QFile::exists(pdf), accepted);
  }
  EXPECT_TRUE(contents(pdf).startsWith("%PDF"));

  e.Editor->selectAll();
  const QFont before = e.Editor->currentFont();
  dialogs::Script script;
  QString family;
  script.onDialog([&](QDialog& d) {
    auto& fonts = static_cast<QFontDialog&>(d);
    EXPECT_EQ(fonts.currentFont().pointSize(), before.pointSize());
    QFont chosen = fonts.currentFont();
    chosen.setPointSize(20);
    fonts.setCurrentFont(chosen);
    family = fonts.currentFont().family();
    return int(QDialog::Accepted);
  });
  e.FontButton->click();
  EXPECT_TRUE(script.unused().isEmpty());
  const QTextCharFormat f = e.Editor->textCursor().charFormat();
  EXPECT_EQ(f.fontPointSize(), 20);
  EXPECT_EQ(f.fontFamily(), family);
  EXPECT_EQ(e.FontSize->value(), 20);
}
