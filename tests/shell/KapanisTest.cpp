// Closing a document window with a value half typed, as a user does it:
// each window opened by its menu command in the real main window, a digit
// typed into its first date box (letters into a number box), then Ctrl+F4
// or the sub-window's close. The value is refused as on leaving the box,
// the window stays with the focus on it, and no exception ever reaches the
// event loop; mended, the window closes.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QPointer>

#include "cheques/ChequesWindows.h"
#include "documents/LinePickFixture.h"
#include "invoices/InvoicesWindows.h"
#include "payments/PaymentsWindows.h"
#include "platform/Application.h"
#include "platform/DataControls.h"
#include "platform/DateEdit.h"
#include "platform/Dialogs.h"
#include "platform/Frame.h"

namespace {

class Kapanis : public LinePickTest {
 protected:
  void SetUp() override {
    LinePickTest::SetUp();
    if (HasFatalFailure()) return;
    registerInvoicesWindows();
    registerPaymentsWindows();
    registerChequesWindows();
    db->exec(L("INSERT INTO Musteri (Musteri_No, Ad, Cari_Kod) VALUES ('M1', 'Ali', 'M1')"));
  }

  // The first enabled, shown, writable box of the window that the
  // predicate picks, in the order the window made them.
  template <class Pred>
  static QLineEdit* first(QWidget* w, Pred pred) {
    for (QLineEdit* e : w->findChildren<QLineEdit*>())
      if (e->isVisible() && e->isEnabled() && !e->isReadOnly() && pred(e)) return e;
    return nullptr;
  }
  static bool isDate(QLineEdit* e) { return e->inputMask() == dateinput::mask(); }
  static bool isNumber(QLineEdit* e) { return qobject_cast<DBNumberEdit*>(e) != nullptr; }
};
BALMO_ON_BOTH_ENGINES(Kapanis);

}  // namespace

TEST_P(Kapanis, AHalfTypedValueKeepsTheWindowAndNeverEscapes) {
  const char* const commands[] = {
      "ToptanSatFaturas1Click", "ToptanSatadeFaturas1Click", "PerakendeFa1Click", "PerakendeSatadeFaturas1Click",
      "MalAlFaturas1Click",     "MaladeAlFaturas1Click",     "dxBarButton6Click", "dxBarButton7Click",
      "ExpressKasa1Click",      "Expressade1Click",          "ToptanAlrsaliyesi1Click", "AlnanHediye1Click",
      "VerilenHediye1Click",    "SenetAlnmas1Click",         "ekdeme1Click",      "StokArtr1Click",
      "StokAzalt1Click",        "FireFii2Click",
  };
  mainWindow();
  int dated = 0, numbered = 0;
  for (const char* command : commands) {
    SCOPED_TRACE(command);
    for (QWidget* open : frame->childWindows()) {
      dialogs::Script quiet;
      quiet.answer(dialogs::Answer::No).answer(dialogs::Answer::No);
      closeWindow(open);
    }
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    {
      dialogs::Script script;
      script.onDialog([](QDialog&) { return int(QDialog::Rejected); });
      ASSERT_TRUE(frame->runCommand(L(command)));
    }
    ASSERT_FALSE(frame->childWindows().isEmpty());
    QPointer<QWidget> w = frame->childWindows().last();
    showActive(w);
    for (const bool number : {false, true}) {
      QLineEdit* box = first(w, number ? &isNumber : &isDate);
      if (!box) continue;
      (number ? numbered : dated)++;
      const QString before = box->text();
      for (const bool byKey : {true, false}) {
        SCOPED_TRACE(std::string(number ? "number" : "date") + (byKey ? ", Ctrl+F4" : ", the sub-window's close"));
        showActive(w, box);
        box->setCursorPosition(0);
        typeIntoFocus(number ? L("abc") : L("9"));
        dialogs::Script script;
        script.answer(dialogs::Answer::No).answer(dialogs::Answer::No);
        if (byKey)
          press(Qt::Key_F4, Qt::ControlModifier);
        else
          closeWindow(w);
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ASSERT_FALSE(w.isNull()) << "the window closed over the refused value";
        bool refused = false;
        for (const dialogs::Shown& m : script.shown()) {
          EXPECT_NE(m.kind, dialogs::Kind::Error) << m.text.toStdString();
          refused = refused || m.kind == dialogs::Kind::Warning;
        }
        EXPECT_TRUE(refused) << box->objectName().toStdString() << " '" << box->text().toStdString() << "'";
        if (number && box->text() == before) continue;  // the box took no letters
      }
      // Mended, the window closes.
      showActive(w, box);
      box->selectAll();
      typeIntoFocus(before.isEmpty() ? L("") : before);
      if (before.isEmpty()) press(Qt::Key_Delete);
    }
    dialogs::Script script;
    script.answer(dialogs::Answer::No).answer(dialogs::Answer::No).answer(dialogs::Answer::No);
    closeWindow(w);
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(w.isNull()) << "the mended window did not close";
  }
  EXPECT_GE(dated, 16);
  EXPECT_GE(numbered, 10);
}

// An exception that escapes every handler ends in the application's
// notify: shown once as an error, and the program goes on.
TEST(Application, AnExceptionThatEscapesAnEventIsShownAndTheProgramGoesOn) {
  class Thrower : public QObject {
   protected:
    bool event(QEvent* e) override {
      if (e->type() == QEvent::User) throw DatabaseError(QStringLiteral("Kaçan hata"));
      return QObject::event(e);
    }
  } thrower;
  ASSERT_NE(dynamic_cast<Application*>(QCoreApplication::instance()), nullptr);
  dialogs::Script script;
  QCoreApplication::postEvent(&thrower, new QEvent(QEvent::User));
  QCoreApplication::sendPostedEvents(&thrower, QEvent::User);
  ASSERT_EQ(script.shown().size(), 1);
  EXPECT_EQ(script.shown().at(0).kind, dialogs::Kind::Error);
  EXPECT_EQ(script.shown().at(0).text, L("Kaçan hata"));
  // And again: every escape is shown, the loop still runs.
  QCoreApplication::postEvent(&thrower, new QEvent(QEvent::User));
  QCoreApplication::sendPostedEvents(&thrower, QEvent::User);
  EXPECT_EQ(script.shown().size(), 2);
}
