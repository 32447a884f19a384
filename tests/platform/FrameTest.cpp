#include "platform/Frame.h"

#include <gtest/gtest.h>

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDialog>
#include <QEventLoop>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "platform/CommandKeys.h"
#include "platform/Database.h"
#include "platform/Dialogs.h"

namespace {

class Liste : public QLabel {
 public:
  explicit Liste(const QString& text = {}) : QLabel(text) {}
};
class Rapor : public QLabel {};

void processDeletes() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

TEST(Frame, GuardEndsEveryExceptionAndShowsWhatTheUserMustSee) {
  const struct {
    const char* name;
    std::function<void()> action;
    ShowAs showAs;
    bool completes;
    int shownCount;
    dialogs::Kind kind;
    const char* caption;
    const char* text;
  } cases[] = {
      {"no exception", [] {}, ShowAs::Error, true, 0, {}, "", ""},
      {"abort is silent", [] { abortOperation(); }, ShowAs::Error, false, 0, {}, "", ""},
      {"database error", [] { throw DatabaseError(QStringLiteral("Bağlantı koptu")); }, ShowAs::Error, false, 1,
       dialogs::Kind::Error, "Hata Mesajı", "Bağlantı koptu"},
      {"refusal as warning", [] { throw DatabaseError(QStringLiteral("Kod boş olamaz...!")); }, ShowAs::Warning,
       false, 1, dialogs::Kind::Warning, "Uyarı", "Kod boş olamaz...!"},
      {"user error under its caption", [] { throw UserError(QStringLiteral("Stok Kodu Boş Olamaz...!"), QStringLiteral("Kontrol")); },
       ShowAs::Error, false, 1, dialogs::Kind::Warning, "Kontrol", "Stok Kodu Boş Olamaz...!"},
      {"other exception", [] { throw std::runtime_error("beklenmedik"); }, ShowAs::Warning, false, 1,
       dialogs::Kind::Error, "Hata Mesajı", "beklenmedik"},
      {"unanswered dialog", [] { dialogs::question(QStringLiteral("Sil?"), QStringLiteral("Kayıt Sil")); },
       ShowAs::Error, false, 1, dialogs::Kind::Question, "Kayıt Sil", "Sil?"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    dialogs::Script script;
    EXPECT_EQ(guard(c.action, c.showAs), c.completes);
    ASSERT_EQ(script.shown().size(), c.shownCount);
    if (c.shownCount) {
      EXPECT_EQ(script.shown()[0].kind, c.kind);
      EXPECT_EQ(script.shown()[0].caption, QString::fromUtf8(c.caption));
      EXPECT_EQ(script.shown()[0].text, QString::fromUtf8(c.text));
    }
  }

  // Headless without a Script, showing the error fails too: still nothing escapes.
  EXPECT_FALSE(guard([] { throw DatabaseError(QStringLiteral("x")); }));

  // The program's error handler takes the errors (not the warnings).
  QStringList handled;
  setErrorHandler([&](const QString& m) { handled << m; });
  dialogs::Script script;
  guard([] { throw DatabaseError(QStringLiteral("günlüğe")); });
  guard([] { throw DatabaseError(QStringLiteral("uyarı")); }, ShowAs::Warning);
  guard([] { throw UserError(QStringLiteral("reddedildi")); });  // a refusal is no error to log
  setErrorHandler(nullptr);
  EXPECT_EQ(handled, QStringList{QStringLiteral("günlüğe")});
  ASSERT_EQ(script.shown().size(), 2);
  EXPECT_EQ(script.shown()[0].text, QStringLiteral("uyarı"));
  EXPECT_EQ(script.shown()[1].text, QStringLiteral("reddedildi"));

  // A guarded connection: the click's exception ends in the guard.
  QPushButton button;
  connectGuarded(&button, &QPushButton::clicked, &button,
                 [] { throw DatabaseError(QStringLiteral("Kayıt Kilitli")); });
  button.click();
  ASSERT_EQ(script.shown().size(), 3);
  EXPECT_EQ(script.shown()[2].text, QStringLiteral("Kayıt Kilitli"));
}

TEST(Frame, ChildWindowsAreReusedAndFreedWhenClosed) {
  MainFrame frame;
  EXPECT_EQ(MainFrame::instance(), &frame);
  frame.show();

  Liste* first = frame.showChild<Liste>(QStringLiteral("stok"));
  Rapor* rapor = frame.showChild<Rapor>();
  EXPECT_EQ(frame.activeChild(), rapor);
  // A second command for the same window brings the open one to the front.
  EXPECT_EQ(frame.showChild<Liste>(QStringLiteral("başka")), first);
  EXPECT_EQ(first->text(), QStringLiteral("stok"));
  EXPECT_EQ(frame.activeChild(), first);
  EXPECT_EQ(frame.childWindows().size(), 2);

  // Windows of one class told apart by name.
  Liste* a = frame.showNamedChild<Liste>(QStringLiteral("Satis"));
  Liste* b = frame.showNamedChild<Liste>(QStringLiteral("Alis"));
  EXPECT_NE(a, b);
  EXPECT_EQ(frame.showNamedChild<Liste>(QStringLiteral("Satis")), a);
  EXPECT_EQ(frame.child<Liste>(QStringLiteral("Alis")), b);

  // Closing frees the window; the next command makes a new one.
  QPointer<Liste> closed = first;
  closeWindow(first);
  EXPECT_EQ(frame.child<Liste>(), a);  // no longer the closed one, even before it is freed
  processDeletes();
  EXPECT_TRUE(closed.isNull());
  EXPECT_EQ(frame.childWindows().size(), 3);
}

// A window that may refuse to close (a question answered No).
class Kart : public QLabel {
 public:
  bool refuse = false;
  int asked = 0;

 protected:
  void closeEvent(QCloseEvent* event) override {
    ++asked;
    if (refuse) event->ignore();
  }
};

// However a child window ends (its own close, or its frame's), its frame
// goes with it: no empty sub-window stays behind. A window that refuses to
// close keeps its frame, and is asked once.
TEST(Frame, ClosingTheChildItselfClosesItsSubWindow) {
  MainFrame frame;
  frame.show();
  const struct {
    const char* how;
    bool refuse;
    std::function<void(Kart*)> close;
  } cases[] = {
      {"the window closes itself", false, [](Kart* k) { k->close(); }},
      {"its frame is closed", false, [](Kart* k) { closeWindow(k); }},
      {"the window refuses", true, [](Kart* k) { k->close(); }},
      {"the window refuses its frame", true, [](Kart* k) { closeWindow(k); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.how);
    QPointer<Kart> kart = frame.showChild<Kart>();
    kart->refuse = c.refuse;
    QPointer<QWidget> sub = kart->parentWidget();
    c.close(kart);
    EXPECT_EQ(frame.childWindows().isEmpty(), !c.refuse);  // at once, before anything is freed
    processDeletes();
    if (c.refuse) {
      ASSERT_FALSE(kart.isNull());
      EXPECT_EQ(kart->asked, 1);
      EXPECT_TRUE(sub && sub->isVisible());
      EXPECT_EQ(frame.childWindows(), QList<QWidget*>{kart.data()});
      kart->refuse = false;
      kart->close();
      processDeletes();
    }
    EXPECT_TRUE(kart.isNull());
    EXPECT_TRUE(sub.isNull());
    EXPECT_TRUE(frame.mdiArea()->subWindowList().isEmpty());
  }
}

TEST(Frame, AChildWindowKeepsItsOwnSize) {
  MainFrame frame;
  frame.resize(900, 700);
  frame.show();
  auto* sized = new Liste(QStringLiteral("sized"));
  sized->resize(500, 300);
  frame.addChild(sized);
  EXPECT_EQ(sized->size(), QSize(500, 300));
}

TEST(Frame, ADialogThatEndsTakesItsSubWindowWithIt) {
  MainFrame frame;
  frame.show();
  for (const int result : {int(QDialog::Accepted), int(QDialog::Rejected)}) {
    SCOPED_TRACE(result);
    QPointer<QDialog> dialog = frame.addChild(new QDialog);
    EXPECT_EQ(frame.mdiArea()->subWindowList().size(), 1);
    dialog->done(result);
    processDeletes();
    EXPECT_TRUE(dialog.isNull());
    EXPECT_TRUE(frame.mdiArea()->subWindowList().isEmpty());
  }
}

// A close asked for by a timer while a modal window runs (opened over the
// child window, or over the frame) waits for the modal to end: the child,
// its frame and the modal stay whole under the modal's loop, and the close
// then runs as asked, the window asked once. A window of its own freed on
// its close waits the same way.
TEST(Frame, ACloseWhileAModalRunsWaitsForItsEnd) {
  MainFrame frame;
  frame.show();
  const struct {
    const char* how;
    bool overTheChild;  // the modal's parent: the child window, else the frame
    bool own;           // a window of its own instead of a child window
    std::function<void(Kart*)> close;
  } cases[] = {
      {"the window closes itself", true, false, [](Kart* k) { k->close(); }},
      {"its frame is closed", true, false, [](Kart* k) { closeWindow(k); }},
      {"a modal over the frame", false, false, [](Kart* k) { closeWindow(k); }},
      {"a window of its own", true, true, [](Kart* k) { k->close(); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.how);
    QPointer<Kart> kart;
    if (c.own) {
      kart = new Kart;
      kart->setAttribute(Qt::WA_DeleteOnClose);
      holdCloseWhileModal(kart);
      kart->show();
    } else {
      kart = frame.showChild<Kart>();
    }
    QPointer<QDialog> modal = new QDialog(c.overTheChild ? static_cast<QWidget*>(kart.data()) : &frame);
    bool wholeUnderTheModal = false;
    QTimer::singleShot(20, kart, [&] { c.close(kart); });
    QTimer::singleShot(200, modal, [&] {
      processDeletes();
      wholeUnderTheModal = !kart.isNull() && kart->isVisible() && !modal.isNull();
      modal->accept();
    });
    EXPECT_EQ(modal->exec(), int(QDialog::Accepted));
    EXPECT_TRUE(wholeUnderTheModal);
    ASSERT_FALSE(modal.isNull());
    delete modal.data();
    QTRY_VERIFY_WITH_TIMEOUT(kart.isNull(), 2000);
    EXPECT_TRUE(frame.mdiArea()->subWindowList().isEmpty());
  }
}

// A loop the window's own code runs (a modal just hidden still runs its
// loop a moment; a wait on a bare event loop) holds the close back as a shown
// modal does: the window is whole until that code has returned, then closes.
TEST(Frame, ACloseWhileTheWindowsCodeRunsALoopWaitsForItsEnd) {
  MainFrame frame;
  frame.show();
  QPointer<Kart> kart = frame.showChild<Kart>();
  bool wholeInTheLoop = false;
  QEventLoop loop;
  QTimer::singleShot(20, kart, [&] { kart->close(); });
  QTimer::singleShot(200, &loop, [&] {
    processDeletes();
    wholeInTheLoop = !kart.isNull() && kart->isVisible();
    loop.quit();
  });
  loop.exec();
  EXPECT_TRUE(wholeInTheLoop);
  QTRY_VERIFY_WITH_TIMEOUT(kart.isNull(), 2000);
  EXPECT_TRUE(frame.mdiArea()->subWindowList().isEmpty());
}

// A dialog that ends (done, accept or reject: no close event) while a loop
// its opener's code runs still turns (a key typed ahead, landing as a
// picker hides) is freed only once that loop has ended, its sub-window with
// it; a dialog of its own freed on its close the same.
TEST(Frame, ADialogEndingUnderALoopIsFreedAfterIt) {
  MainFrame frame;
  frame.show();
  for (const bool own : {false, true}) {
    SCOPED_TRACE(own ? "a dialog of its own" : "a child dialog");
    QPointer<QDialog> dialog = new QDialog;
    if (own) {
      dialog->setAttribute(Qt::WA_DeleteOnClose);
      holdCloseWhileModal(dialog);
      dialog->show();
    } else {
      frame.addChild(dialog.data());
    }
    bool wholeInTheLoop = false;
    QEventLoop loop;
    QTimer::singleShot(20, dialog, [&] { dialog->reject(); });
    QTimer::singleShot(200, &loop, [&] {
      processDeletes();
      wholeInTheLoop = !dialog.isNull();
      loop.quit();
    });
    loop.exec();
    EXPECT_TRUE(wholeInTheLoop);
    QTRY_VERIFY_WITH_TIMEOUT(dialog.isNull(), 2000);
    EXPECT_TRUE(frame.mdiArea()->subWindowList().isEmpty());
  }
}

// What a user's action throws (a refusal, a silent Abort, a database
// failure) from the places a key, a click or a timer runs it: a key a
// window's event filter takes, a window's timer, and the return of a modal
// picker the key opened. A refusal is shown once under its own caption, an
// Abort ends the action without a word, a database failure is shown as an
// error; the window's later keys still work, and nothing reaches the
// program's outermost catch.
TEST(Frame, NothingAnActionThrowsReachesTheApplicationsCatch) {
  class Pencere : public QLineEdit {
   public:
    std::function<void()> onKey;
    int keys = 0;
    Pencere() { installEventFilter(this); }

   protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
      if (watched != this || (event->type() != QEvent::KeyPress && event->type() != QEvent::ShortcutOverride))
        return false;
      if (static_cast<QKeyEvent*>(event)->key() != Qt::Key_F5) return false;
      return CommandKeys::take(event, [this] {
        ++keys;
        onKey();
      });
    }
  };
  enum class Place { KeyFilter, Timer, PickerReturn };
  enum class Thrown { Refusal, Abort, DatabaseFailure };
  QStringList errors;
  setErrorHandler([&errors](const QString& message) { errors << message; });
  const auto raise = [](Thrown t) {
    switch (t) {
      case Thrown::Refusal:
        throw UserError(QStringLiteral("Müşteri Bilgilerini Lütfen Giriniz...!"), QStringLiteral("Müşteri Bilgisi"));
      case Thrown::Abort: abortOperation();
      case Thrown::DatabaseFailure: throw DatabaseError(QStringLiteral("Bağlantı koptu"));
    }
  };
  Pencere w;
  w.show();
  QApplication::setActiveWindow(&w);
  ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
  w.setFocus();
  for (const Place place : {Place::KeyFilter, Place::Timer, Place::PickerReturn})
    for (const Thrown thrown : {Thrown::Refusal, Thrown::Abort, Thrown::DatabaseFailure}) {
      SCOPED_TRACE(testing::Message() << int(place) << "/" << int(thrown));
      errors.clear();
      const int escaped = escapedCount();
      dialogs::Script script;
      bool ran = false;
      switch (place) {
        case Place::KeyFilter:
          w.onKey = [&] {
            ran = true;
            raise(thrown);
          };
          QTest::keyClick(&w, Qt::Key_F5);
          break;
        case Place::Timer:
          singleShotGuarded(0, &w, [&] {
            ran = true;
            raise(thrown);
          });
          QTRY_VERIFY(ran);
          break;
        case Place::PickerReturn:
          script.onDialog([](QDialog& d) {
            d.accept();
            return d.result();
          });
          w.onKey = [&] {
            QDialog picker(&w);
            if (dialogs::exec(picker) != QDialog::Accepted) return;
            ran = true;
            raise(thrown);
          };
          QTest::keyClick(&w, Qt::Key_F5);
          break;
      }
      EXPECT_TRUE(ran);
      int warnings = 0;
      for (const dialogs::Shown& m : script.shown())
        if (m.kind == dialogs::Kind::Warning) {
          ++warnings;
          EXPECT_EQ(m.caption, QStringLiteral("Müşteri Bilgisi"));
          EXPECT_EQ(m.text, QStringLiteral("Müşteri Bilgilerini Lütfen Giriniz...!"));
        }
      EXPECT_EQ(warnings, thrown == Thrown::Refusal ? 1 : 0);
      EXPECT_EQ(errors,
                thrown == Thrown::DatabaseFailure ? QStringList{QStringLiteral("Bağlantı koptu")} : QStringList());
      EXPECT_EQ(escapedCount(), escaped);
      // The window goes on taking its keys.
      const int keys = w.keys;
      w.onKey = [] {};
      QTest::keyClick(&w, Qt::Key_F5);
      EXPECT_EQ(w.keys, keys + 1);
    }
  setErrorHandler(nullptr);
}

}  // namespace
