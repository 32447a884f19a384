// Message boxes, questions, input boxes, file-name prompts and modal windows.
// Every one of them goes through these functions, so that a test can answer
// them in advance with a dialogs::Script and nothing modal ever blocks it.
//
//   dialogs::warning("Stok Kodu Boş Olamaz...!", "Kontrol");
//   if (dialogs::question("Aktif Kaydı Silmek İstediğinize Eminmisiniz...?", "Kayıt Sil")
//       == dialogs::Answer::Yes) ...
//   MusteriAra picker;                  // a modal window: created, shown and
//   if (dialogs::exec(picker) == QDialog::Accepted) ...   // freed by its caller
#pragma once
#include <QRgb>
#include <QString>
#include <QStringList>
#include <QVector>
#include <functional>
#include <optional>
#include <stdexcept>

class QColor;
class QDialog;
class QFileDialog;

namespace dialogs {

enum class Answer { Ok, Cancel, Yes, No };
enum class Buttons { YesNo, YesNoCancel, OkCancel };  // "Evet"/"Hayır"/"İptal", "Tamam"/"İptal"

void warning(const QString& text, const QString& caption = QStringLiteral("Uyarı"));

// A control refusing what was typed into it: while its message shows and
// the focus goes back to it, the focus changes that brings make no other
// control refuse (two boxes holding refused texts never hand the focus to
// each other).
class Refusal {
 public:
  Refusal();
  ~Refusal();
  Refusal(const Refusal&) = delete;
  Refusal& operator=(const Refusal&) = delete;
  // Whether a refusal is being shown.
  static bool shown();
};
void information(const QString& text, const QString& caption = QStringLiteral("Bilgi"));
void error(const QString& text, const QString& caption = QStringLiteral("Hata Mesajı"));
// The symbol beside a question's text: most ask with the question mark, a
// few warn with the error symbol that what they ask cannot be undone.
enum class Icon { Question, Error };
Answer question(const QString& text, const QString& caption, Buttons buttons = Buttons::YesNo,
                Icon icon = Icon::Question);

// A line of text; nullopt when the user cancels.
std::optional<QString> input(const QString& caption, const QString& prompt, const QString& initial = {});

// File and folder dialogs are Qt's own (never the desktop's), in Turkish:
// their labels and buttons are set here, and Qt's Turkish catalogue
// (qtbase_tr, Debian's qttranslations5-l10n) gives the rest of their texts
// (tool tips, column titles, context menu, the questions they ask), loaded
// before the first of them opens.
//
// A file name; nullopt when the user cancels. The filter is written the
// Qt way ("Excel Dosyaları (*.XLS);;HTML Dosyaları (*.HTM)") or as pairs
// of description and pattern separated by '|' ("Excel Dosyaları (*.XLS)|*.XLS").
// Saving asks before an existing file is overwritten.
// An editor that asks in its own words before it writes over a file passes
// Overwrite::CallerAsks, so the file dialog does not ask as well.
enum class Overwrite { Ask, CallerAsks };
std::optional<QString> saveFileName(const QString& caption, const QString& folder, const QString& filter,
                                    Overwrite overwrite = Overwrite::Ask);
std::optional<QString> openFileName(const QString& caption, const QString& folder, const QString& filter);
// Opening with a "Salt Okunur Aç" box under the list: *readOnly tells whether
// it was ticked (a Script's answer leaves it unticked).
std::optional<QString> openFileName(const QString& caption, const QString& folder, const QString& filter,
                                    bool* readOnly);
// An existing folder, starting at folder; nullopt when the user cancels. A
// Script answers it from the file names queued.
std::optional<QString> chooseFolder(const QString& caption, const QString& folder = {});

// A colour, starting from initial; nullopt when the user cancels.
std::optional<QColor> chooseColor(const QColor& initial, const QString& caption = QStringLiteral("Renk"));

// Shows a modal window and returns its result (QDialog::Accepted, Rejected or
// the code the window chose).
int exec(QDialog& dialog);

// A headless run that answers the dialogs as a user would, from outside
// (the random-key test, tests/helpers/RandomKeys.cpp): messages, questions,
// inputs and modal windows are shown for real under offscreen too, with no
// Script, and run their own loops until something answers them. File,
// folder and colour dialogs and the printer's dialog are cancelled unshown,
// so that nothing outside the run's folder is picked or printed.
void showWhenHeadless(bool on);

// A call that found no answer: thrown when a Script has nothing queued for it,
// or when the program runs headless (QT_QPA_PLATFORM=offscreen) without a Script
// (unless showWhenHeadless).
class Unanswered : public std::logic_error {
 public:
  using std::logic_error::logic_error;
};

enum class Kind { Warning, Information, Error, Question, Input, SaveFile, OpenFile, Folder, Color, Dialog };

struct Shown {
  Kind kind;
  QString caption;  // a modal window's title
  QString text;     // a question's text, an input's prompt, a colour's start (#rrggbb); a modal window's objectName
  Icon icon = Icon::Question;  // a question's symbol
};

// Answers dialogs in tests. While a Script exists, nothing is shown: messages
// are only recorded, and questions, inputs, file names and modal windows take
// the next answer queued for their kind. A call with nothing queued throws
// Unanswered; it is also recorded, in case a guard swallowed the exception.
//
//   dialogs::Script script;
//   script.answer(dialogs::Answer::Yes);
//   QTest::keyClick(form, Qt::Key_F10, Qt::ControlModifier);
//   EXPECT_EQ(script.shown().size(), 1);
//   EXPECT_TRUE(script.unused().isEmpty());
//   EXPECT_TRUE(script.unanswered().isEmpty());
class Script {
 public:
  Script();
  ~Script();
  Script(const Script&) = delete;
  Script& operator=(const Script&) = delete;

  Script& answer(Answer a);
  Script& input(std::optional<QString> text);
  // A file name or a folder chosen (nullopt: the dialog cancelled).
  Script& fileName(std::optional<QString> path);
  // A file or folder dialog answered by a handler, queued with the file
  // names: the dialog the call would show, made as it would be, is handed
  // to the handler, which may show it and returns the choice (nullopt:
  // cancelled).
  Script& fileDialog(std::function<std::optional<QString>(QFileDialog&)> handler);
  // A colour chosen (nullopt: the colour dialog cancelled).
  Script& color(const std::optional<QColor>& chosen);
  // The handler gets the modal window (to set its choice) and returns its result.
  Script& onDialog(std::function<int(QDialog&)> handler);

  // Everything shown so far, in order (answered calls included).
  const QVector<Shown>& shown() const { return shown_; }
  // Answers queued but never asked for.
  QStringList unused() const;
  // Calls that found nothing queued.
  const QStringList& unanswered() const { return unanswered_; }

  // The Script in force, or nullptr.
  static Script* current();

 private:
  friend struct Access;
  QVector<Answer> answers_;
  QVector<std::optional<QString>> inputs_;
  struct FileAnswer {
    std::optional<QString> path;
    std::function<std::optional<QString>(QFileDialog&)> handler;  // set: it answers
  };
  QVector<FileAnswer> fileNames_;
  QVector<std::optional<QRgb>> colors_;
  QVector<std::function<int(QDialog&)>> dialogs_;
  QVector<Shown> shown_;
  QStringList unanswered_;
  Script* previous_ = nullptr;
};

}  // namespace dialogs
