/*
 * Shows the program's modal dialogs, or has a Script answer them. Most public functions describe
 * their call in a Shown and hand it to scripted(), which records it in the Script in force,
 * returns nullptr when a real window may open, or throws in a headless run. With a Script, take()
 * then removes the oldest answer queued for that kind; messages need none. The Script in force,
 * the count of refusals and the headless switch are plain statics without a lock. A FocusKeeper
 * must be made before its window opens, because it remembers where the focus was and puts it back
 * when it is destroyed.
 */
#include "platform/Dialogs.h"

#include "platform/Database.h"

#include <QApplication>
#include <QCheckBox>
#include <QColor>
#include <QColorDialog>
#include <QDialog>
#include <QFileDialog>
#include <QGridLayout>
#include <QInputDialog>
#include <QLibraryInfo>
#include <QLocale>
#include <QMessageBox>
#include <QPushButton>
#include <QTranslator>
#include <exception>

#include "platform/FocusKeeper.h"

namespace dialogs {

// Reaches the queues of the Script in force (the free functions below are
// not members of Script).
struct Access {
  // Returns a reference, so Script's constructor and destructor can replace the pointer itself.
  static Script*& current() {
    static Script* script = nullptr;
    return script;
  }
  static QVector<Shown>& shown(Script& s) { return s.shown_; }
  static QStringList& unanswered(Script& s) { return s.unanswered_; }
  static QVector<Answer>& answers(Script& s) { return s.answers_; }
  static QVector<std::optional<QString>>& inputs(Script& s) { return s.inputs_; }
  // Serves file and folder dialogs alike, so a test queues both in the order the program will ask
  // for them.
  static QVector<Script::FileAnswer>& fileNames(Script& s) { return s.fileNames_; }
  static QVector<std::optional<QRgb>>& colors(Script& s) { return s.colors_; }
  static QVector<std::function<int(QDialog&)>>& dialogs(Script& s) { return s.dialogs_; }
};

namespace {

// A count and not a flag, so refusals may nest: with two alive it is 2, and when the inner one
// ends it is 1, so shown() stays true until the outer one ends too.
int& refusals() {
  static int n = 0;
  return n;
}

}  // namespace

Refusal::Refusal() { ++refusals(); }
Refusal::~Refusal() { --refusals(); }
bool Refusal::shown() { return refusals() > 0; }

namespace {

// There is no default case, so a compiler that checks enum switches can point out a Kind added
// without a name. The return below serves values outside the enumerators.
const char* kindName(Kind k) {
  switch (k) {
    case Kind::Warning: return "warning";
    case Kind::Information: return "information";
    case Kind::Error: return "error";
    case Kind::Question: return "question";
    case Kind::Input: return "input";
    case Kind::SaveFile: return "save file name";
    case Kind::OpenFile: return "open file name";
    case Kind::Folder: return "folder";
    case Kind::Color: return "colour";
    case Kind::Dialog: return "modal window";
  }
  return "";
}

const char* answerName(Answer a) {
  switch (a) {
    case Answer::Ok: return "Ok";
    case Answer::Cancel: return "Cancel";
    case Answer::Yes: return "Yes";
    case Answer::No: return "No";
  }
  return "";
}

// One arg() call fills all three places in a single pass, so a "%1" inside a caption or text stays
// as it is. A question reads: question "Kayıt Sil": followed by its text.
QString describe(const Shown& s) {
  return QStringLiteral("%1 \"%2\": %3").arg(QString::fromLatin1(kindName(s.kind)), s.caption, s.text);
}

// Without an application object there is no platform name to ask for, so the environment variable
// decides until then.
bool headless() {
  if (qApp) return QGuiApplication::platformName() == QLatin1String("offscreen");
  return qgetenv("QT_QPA_PLATFORM") == "offscreen";
}

bool& shownWhenHeadless() {
  static bool on = false;
  return on;
}

// A dialog that would pick a file, a folder, a colour or a printer, in a
// headless run that shows its dialogs: cancelled, never shown.
bool cancelledUnshown() { return shownWhenHeadless() && headless(); }

// Can be nullptr when no window of the program is active; the dialogs are then made without a
// parent.
QWidget* parentWindow() { return QApplication::activeWindow(); }

// Records the call in the Script in force and returns it; nullptr when there
// is none and the call may be shown. Throws when it would block a headless run.
Script* scripted(const Shown& s) {
  // The user is asked: what an operation read before is read again after.
  Connection::forgetEveryOperationRead();
  // The Script is looked for before the platform is tested, so a scripted call under offscreen is
  // answered and does not reach the throw below.
  Script* script = Access::current();
  if (script) {
    Access::shown(*script).append(s);
    return script;
  }
  // Thrown before any window is made: under offscreen nobody would close it, and its exec() would
  // not return.
  if (headless() && !shownWhenHeadless()) throw Unanswered("no dialogs::Script for " + describe(s).toStdString());
  return nullptr;
}

// Answers leave in the order they were queued: after Yes and No, the first question gets Yes and
// the second No. Each kind of answer has its own queue, so the order between, say, a question and
// an input is not checked here.
template <class T>
T take(Script& script, QVector<T>& queue, const Shown& s) {
  if (queue.isEmpty()) {
    const QString what = describe(s);
    Access::unanswered(script).append(what);
    throw Unanswered("nothing queued for " + what.toStdString());
  }
  return queue.takeFirst();
}

// Being recorded is all a scripted message needs, so it takes nothing from a queue. The keeper is
// declared before the box and so is destroyed after it: the focus goes back once the box is gone.
void message(QMessageBox::Icon icon, Kind kind, const QString& text, const QString& caption) {
  if (scripted({kind, caption, text})) return;
  const FocusKeeper back;
  QMessageBox box(icon, caption, text, QMessageBox::NoButton, parentWindow());
  box.addButton(QStringLiteral("Tamam"), QMessageBox::AcceptRole);
  box.exec();
}

// "Desc (*.A)|*.A|Desc2|*.B;*.C" -> "Desc (*.A);;Desc2 (*.B *.C)"
QString qtFilter(const QString& filter) {
  if (!filter.contains(QLatin1Char('|'))) return filter;
  const QStringList parts = filter.split(QLatin1Char('|'));
  QStringList out;
  // Steps through whole pairs. A last description without a pattern is dropped: "A|*.A|B" gives "A
  // (*.A)".
  for (int i = 0; i + 1 < parts.size(); i += 2) {
    const QString desc = parts.at(i).trimmed();
    const QString patterns = parts.at(i + 1).trimmed().replace(QLatin1Char(';'), QLatin1Char(' '));
    // A description ending in ")" is taken to carry its patterns already, and those after the '|'
    // are then not used: "Excel Dosyaları (*.XLS)|*.XLS" gives "Excel Dosyaları (*.XLS)".
    out << (desc.endsWith(QLatin1Char(')')) ? desc : desc + QStringLiteral(" (") + patterns + QLatin1Char(')'));
  }
  return out.join(QStringLiteral(";;"));
}

// Qt's Turkish catalogue, once: the texts of its file dialogs that the
// dialogs below do not set themselves.
void loadQtTranslations() {
  static bool loaded = false;
  if (loaded || !qApp) return;
  // Set before the attempt, so a missing catalogue is not looked for again at each dialog. A call
  // without an application returns above and leaves the flag unset, so a later call still tries.
  loaded = true;
  // Installing a translator does not hand over its ownership, and it must live as long as it is in
  // use, so the application is its parent.
  auto* translator = new QTranslator(qApp);
  if (translator->load(QLocale(QLocale::Turkish, QLocale::Turkey), QStringLiteral("qtbase"), QStringLiteral("_"),
                       QLibraryInfo::location(QLibraryInfo::TranslationsPath)))
    QCoreApplication::installTranslator(translator);
  else
    delete translator;
}

// What every file and folder dialog shares: Qt's own dialog (the desktop's
// would speak the desktop's language) with Turkish labels.
void prepareDialog(QFileDialog& dlg) {
  // Comes first because Qt wants this option set before other properties. The widget layout that
  // fileName() adds its check box to also exists only in Qt's own dialog.
  dlg.setOption(QFileDialog::DontUseNativeDialog);
  dlg.setLabelText(QFileDialog::LookIn, QStringLiteral("Konum:"));
  dlg.setLabelText(QFileDialog::FileType, QStringLiteral("Dosya Türü:"));
  dlg.setLabelText(QFileDialog::Reject, QStringLiteral("İptal"));
}

std::optional<QString> fileName(Kind kind, const QString& caption, const QString& folder, const QString& filter,
                                Overwrite overwrite = Overwrite::Ask, bool* readOnly = nullptr) {
  // Cleared before anything can return, so a cancelled or scripted call leaves a definite false.
  if (readOnly) *readOnly = false;
  const Shown s{kind, caption, folder};
  std::function<std::optional<QString>(QFileDialog&)> answer;
  if (Script* script = scripted(s)) {
    auto queued = take(*script, Access::fileNames(*script), s);
    // A queued path, or a queued cancel, ends the call here without a dialog being made. Only a
    // handler needs the dialog, which is then built below just as for a user.
    if (!queued.handler) return queued.path;
    answer = std::move(queued.handler);
  } else if (cancelledUnshown()) {
    return std::nullopt;
  }
  loadQtTranslations();
  QFileDialog dlg(parentWindow(), caption, folder, qtFilter(filter));
  prepareDialog(dlg);
  const bool save = kind == Kind::SaveFile;
  dlg.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
  // Saving accepts a name that does not exist yet; opening insists on an existing file.
  dlg.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
  dlg.setLabelText(QFileDialog::FileName, QStringLiteral("Dosya Adı:"));
  dlg.setLabelText(QFileDialog::Accept, save ? QStringLiteral("Kaydet") : QStringLiteral("Aç"));
  if (overwrite == Overwrite::CallerAsks) dlg.setOption(QFileDialog::DontConfirmOverwrite);
  QCheckBox* readOnlyBox = nullptr;
  if (readOnly) {
    // The grid belongs to Qt's dialog, so its type is checked: with another layout there is no box
    // and *readOnly stays false. The box takes a new row below the others, and -1 stretches it
    // over all columns.
    if (auto* grid = qobject_cast<QGridLayout*>(dlg.layout())) {
      readOnlyBox = new QCheckBox(QStringLiteral("Salt Okunur Aç"), &dlg);
      grid->addWidget(readOnlyBox, grid->rowCount(), 0, 1, -1);
    }
  }
  if (answer) return answer(dlg);
  if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty()) return std::nullopt;
  if (readOnly && readOnlyBox) *readOnly = readOnlyBox->isChecked();
  return dlg.selectedFiles().constFirst();
}

// Tells whether a button for this answer would be on the box. Yes fits YesNo and YesNoCancel but
// not OkCancel; Ok fits only OkCancel.
bool fits(Answer a, Buttons b) {
  switch (b) {
    case Buttons::YesNo: return a == Answer::Yes || a == Answer::No;
    case Buttons::YesNoCancel: return a != Answer::Ok;
    case Buttons::OkCancel: return a == Answer::Ok || a == Answer::Cancel;
  }
  return false;
}

}  // namespace

void warning(const QString& text, const QString& caption) {
  message(QMessageBox::Warning, Kind::Warning, text, caption);
}

void information(const QString& text, const QString& caption) {
  message(QMessageBox::Information, Kind::Information, text, caption);
}

void error(const QString& text, const QString& caption) {
  message(QMessageBox::Critical, Kind::Error, text, caption);
}

Answer question(const QString& text, const QString& caption, Buttons buttons, Icon icon) {
  const Shown s{Kind::Question, caption, text, icon};
  if (Script* script = scripted(s)) {
    const Answer a = take(*script, Access::answers(*script), s);
    if (!fits(a, buttons)) {
      // The answer has already left its queue, so unused() will not list it; recording it here
      // keeps the mismatch visible even if the exception is caught on the way.
      const QString what = QStringLiteral("answer %1 does not fit the buttons of ").arg(QLatin1String(answerName(a))) +
                           describe(s);
      Access::unanswered(*script).append(what);
      throw Unanswered(what.toStdString());
    }
    return a;
  }
  QMessageBox box(icon == Icon::Error ? QMessageBox::Critical : QMessageBox::Question, caption, text,
                  QMessageBox::NoButton, parentWindow());
  // The order of adding matters: the first button becomes the default and the last one the escape
  // button. With YesNo, Enter gives Yes and Escape gives No; with the other two sets Escape gives
  // Cancel.
  QVector<QPair<QAbstractButton*, Answer>> map;
  auto add = [&](const QString& label, QMessageBox::ButtonRole role, Answer a) {
    map.append({box.addButton(label, role), a});
  };
  if (buttons == Buttons::OkCancel) {
    add(QStringLiteral("Tamam"), QMessageBox::AcceptRole, Answer::Ok);
  } else {
    add(QStringLiteral("Evet"), QMessageBox::YesRole, Answer::Yes);
    add(QStringLiteral("Hayır"), QMessageBox::NoRole, Answer::No);
  }
  if (buttons != Buttons::YesNo) add(QStringLiteral("İptal"), QMessageBox::RejectRole, Answer::Cancel);
  box.setDefaultButton(qobject_cast<QPushButton*>(map.first().first));
  box.setEscapeButton(map.last().first);
  const FocusKeeper back;
  box.exec();
  for (const auto& [button, answer] : map)
    if (box.clickedButton() == button) return answer;
  // Reached when no button of the map was clicked; it counts as the escape answer.
  return map.last().second;
}

std::optional<QString> input(const QString& caption, const QString& prompt, const QString& initial) {
  const Shown s{Kind::Input, caption, prompt};
  if (Script* script = scripted(s)) return take(*script, Access::inputs(*script), s);
  const FocusKeeper back;
  QInputDialog dlg(parentWindow());
  dlg.setWindowTitle(caption);
  dlg.setLabelText(prompt);
  dlg.setTextValue(initial);
  dlg.setOkButtonText(QStringLiteral("Tamam"));
  dlg.setCancelButtonText(QStringLiteral("İptal"));
  // Cancelling gives nullopt, while accepting an empty line gives an empty string, so callers can
  // tell the two apart.
  if (dlg.exec() != QDialog::Accepted) return std::nullopt;
  return dlg.textValue();
}

std::optional<QString> saveFileName(const QString& caption, const QString& folder, const QString& filter,
                                    Overwrite overwrite) {
  return fileName(Kind::SaveFile, caption, folder, filter, overwrite);
}

std::optional<QString> openFileName(const QString& caption, const QString& folder, const QString& filter) {
  return fileName(Kind::OpenFile, caption, folder, filter);
}

std::optional<QString> openFileName(const QString& caption, const QString& folder, const QString& filter,
                                    bool* readOnly) {
  return fileName(Kind::OpenFile, caption, folder, filter, Overwrite::Ask, readOnly);
}

// Follows the same path as fileName(): a queued path returns at once, and a handler gets the
// finished dialog.
std::optional<QString> chooseFolder(const QString& caption, const QString& folder) {
  const Shown s{Kind::Folder, caption, folder};
  std::function<std::optional<QString>(QFileDialog&)> answer;
  if (Script* script = scripted(s)) {
    auto queued = take(*script, Access::fileNames(*script), s);
    if (!queued.handler) return queued.path;
    answer = std::move(queued.handler);
  } else if (cancelledUnshown()) {
    return std::nullopt;
  }
  loadQtTranslations();
  QFileDialog dlg(parentWindow(), caption, folder);
  prepareDialog(dlg);
  dlg.setFileMode(QFileDialog::Directory);
  dlg.setOption(QFileDialog::ShowDirsOnly);
  dlg.setLabelText(QFileDialog::FileName, QStringLiteral("Klasör:"));
  dlg.setLabelText(QFileDialog::Accept, QStringLiteral("Tamam"));
  // Must come after prepareDialog(), which sets this same label to "İptal".
  dlg.setLabelText(QFileDialog::Reject, QStringLiteral("&Kapat"));
  if (answer) return answer(dlg);
  if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty()) return std::nullopt;
  return dlg.selectedFiles().constFirst();
}

std::optional<QColor> chooseColor(const QColor& initial, const QString& caption) {
  // An invalid start colour is recorded as an empty text, and the dialog below then starts from
  // white.
  const Shown s{Kind::Color, caption, initial.isValid() ? initial.name() : QString()};
  if (Script* script = scripted(s)) {
    const std::optional<QRgb> chosen = take(*script, Access::colors(*script), s);
    if (!chosen) return std::nullopt;
    return QColor::fromRgb(*chosen);
  }
  if (cancelledUnshown()) return std::nullopt;
  QColorDialog dlg(initial.isValid() ? initial : QColor(Qt::white), parentWindow());
  dlg.setWindowTitle(caption);
  dlg.setOption(QColorDialog::DontUseNativeDialog);
  if (dlg.exec() != QDialog::Accepted) return std::nullopt;
  return dlg.selectedColor();
}

// The window that was active is active again afterwards, with the focus on
// a control of it, whether or not a window manager hands it back.
int exec(QDialog& dialog) {
  // Made before the Script is asked, so the focus is also put back after a handler has shown or
  // used the window.
  const FocusKeeper back;
  const Shown s{Kind::Dialog, dialog.windowTitle(), dialog.objectName()};
  if (Script* script = scripted(s)) {
    const auto handler = take(*script, Access::dialogs(*script), s);
    const int result = handler(dialog);
    dialog.hide();  // as a modal window ends
    return result;
  }
  // Only the dialogs that pick or print are refused here; other modal windows go on to exec().
  // Asking by class name spares this code the print dialog's header.
  if (cancelledUnshown() &&
      (dialog.inherits("QPrintDialog") || dialog.inherits("QFileDialog") || dialog.inherits("QColorDialog")))
    return QDialog::Rejected;
  return dialog.exec();
}

// ---------------------------------------------------------------------------
// FocusKeeper

namespace {

// A widget whose own policy is NoFocus still counts when it has a proxy, since the proxy receives
// the focus in its place.
bool takesFocus(const QWidget* w) {
  return w->isVisible() && w->isEnabled() && (w->focusPolicy() != Qt::NoFocus || w->focusProxy());
}

// The first control inside w, in the tab order, that takes the focus.
QWidget* firstControl(QWidget* w) {
  // The focus chain is a ring through the whole window, so widgets outside w are met and skipped.
  // The limit ends the walk should the ring not lead back to w.
  int left = 10000;
  for (QWidget* c = w->nextInFocusChain(); c && c != w && --left > 0; c = c->nextInFocusChain())
    if (w->isAncestorOf(c) && (c->focusPolicy() & Qt::TabFocus) && takesFocus(c)) return c;
  return nullptr;
}

}  // namespace

// Remembers the focused control and its parents up to within_, innermost first, for example edit,
// panel, form. The count of exceptions in flight is kept so that the destructor can tell whether a
// new one is ending its scope.
FocusKeeper::FocusKeeper(QWidget* within)
    : within_(within ? within : QApplication::activeWindow()), unwinding_(std::uncaught_exceptions()) {
  if (!within_) return;
  for (QWidget* w = QApplication::focusWidget(); w; w = w->parentWidget()) {
    if (w != within_ && !within_->isAncestorOf(w)) break;
    chain_.append(w);
    if (w == within_) break;
  }
  // The focus was nowhere inside within_. The destructor reads chain_.first(), so the list must
  // not stay empty.
  if (chain_.isEmpty()) chain_.append(within_);
}

FocusKeeper::~FocusKeeper() {
  // More exceptions in flight than at the start means this scope is being unwound, and the focus
  // is left alone. A keeper made while one was already in flight starts at 1, ends at 1 and still
  // does its work.
  if (!within_ || !within_->isVisible() || std::uncaught_exceptions() > unwinding_) return;
  QWidget* top = within_->window();
  if (QWidget* active = QApplication::activeWindow(); active != top) {
    // Another visible window has become active in the meantime and keeps the focus.
    if (active && active->isVisible()) return;
    QApplication::setActiveWindow(top);
  }
  const QWidget* focus = QApplication::focusWidget();
  // The focus is already inside, perhaps moved there on purpose while the window was open, so it
  // is not pulled back to the old control.
  if (focus && (focus == within_ || within_->isAncestorOf(focus))) return;
  // The control that had the focus, else the first control of the nearest
  // of its parents still shown.
  if (QWidget* had = chain_.first(); had && had != within_ && takesFocus(had)) {
    had->setFocus(Qt::OtherFocusReason);
    return;
  }
  // Goes outwards from the old control: if an edit in a panel was disabled, the panel's first
  // usable control is tried before the form's.
  for (const QPointer<QWidget>& w : chain_) {
    if (!w || !w->isVisible()) continue;
    if (QWidget* first = firstControl(w)) {
      first->setFocus(Qt::TabFocusReason);
      return;
    }
  }
  within_->setFocus(Qt::OtherFocusReason);  // no control takes it: the window's own keys still answer
}

// ---------------------------------------------------------------------------
// Script

void showWhenHeadless(bool on) { shownWhenHeadless() = on; }

// Scripts form a stack: a new one hides the one before it, whose queues rest until the destructor
// puts it back. They must therefore end in the reverse order of their making, as local variables
// do.
Script::Script() : previous_(Access::current()) { Access::current() = this; }

Script::~Script() { Access::current() = previous_; }

Script* Script::current() { return Access::current(); }

Script& Script::answer(Answer a) {
  answers_.append(a);
  return *this;
}

Script& Script::input(std::optional<QString> text) {
  inputs_.append(std::move(text));
  return *this;
}

Script& Script::fileName(std::optional<QString> path) {
  // The empty handler marks this entry as a plain path; fileName() and chooseFolder() test the
  // handler first.
  fileNames_.append({std::move(path), {}});
  return *this;
}

Script& Script::fileDialog(std::function<std::optional<QString>(QFileDialog&)> handler) {
  fileNames_.append({std::nullopt, std::move(handler)});
  return *this;
}

Script& Script::color(const std::optional<QColor>& chosen) {
  // Only red, green and blue are kept: a half-transparent colour queued here comes back opaque
  // from chooseColor(). No value means a cancelled dialog.
  colors_.append(chosen ? std::optional<QRgb>(chosen->rgb()) : std::nullopt);
  return *this;
}

Script& Script::onDialog(std::function<int(QDialog&)> handler) {
  dialogs_.append(std::move(handler));
  return *this;
}

// take() removes what it hands out, so whatever is still queued was not asked for. The list is
// grouped by kind, not in the order of queuing, and queued cancels show as "(cancel)".
QStringList Script::unused() const {
  QStringList out;
  for (Answer a : answers_) out << QStringLiteral("answer ") + QString::fromLatin1(answerName(a));
  for (const auto& t : inputs_) out << QStringLiteral("input ") + t.value_or(QStringLiteral("(cancel)"));
  for (const auto& f : fileNames_)
    out << (f.handler ? QStringLiteral("file dialog handler")
                      : QStringLiteral("file name ") + f.path.value_or(QStringLiteral("(cancel)")));
  for (const auto& c : colors_)
    out << QStringLiteral("colour ") + (c ? QColor::fromRgb(*c).name() : QStringLiteral("(cancel)"));
  // A handler has no text to show, so each one left adds the same line and only their number
  // tells.
  for (int i = 0; i < dialogs_.size(); ++i) out << QStringLiteral("modal window handler");
  return out;
}

}  // namespace dialogs
