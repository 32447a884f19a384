// Windows opened by class name: what a missing window says, where a child,
// a separate and a modal window go, and a window of one subsystem opening a
// window of another without knowing its class.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QPushButton>
#include <QTest>

#include "platform/Dialogs.h"
#include "platform/Frame.h"
#include "platform/WindowRegistry.h"

namespace {

class WindowRegistryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    frame.setGeometry(0, 0, 1024, 700);
    frame.show();
    frame.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&frame));
  }
  void TearDown() override {
    for (QWidget* w : frame.childWindows()) closeWindow(w);
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    windows::clearRegistry();
  }
  MainFrame frame;
};

TEST_F(WindowRegistryTest, AMissingWindowSaysWhoAskedForIt) {
  const struct {
    const char* askedBy;
    const char* caption;
    const char* named;  // what the message names
  } cases[] = {
      {"Toptan Satış Faturası", "Faturalı Toptan Satış", "Toptan Satış Faturası"},
      {"", "Faturalı Toptan Satış", "Faturalı Toptan Satış"},
      {"", "", "TFormSatis_Islem"},
  };
  for (const auto& c : cases) {
    WindowRequest r;
    r.windowClass = QStringLiteral("TFormSatis_Islem");
    r.askedBy = QString::fromUtf8(c.askedBy);
    r.caption = QString::fromUtf8(c.caption);
    dialogs::Script script;
    EXPECT_EQ(windows::open(r), nullptr);
    r.showing = Showing::Modal;
    EXPECT_EQ(windows::exec(r), int(QDialog::Rejected));
    ASSERT_EQ(script.shown().size(), 2);
    const QString named = QString::fromUtf8(c.named);
    for (const auto& shown : script.shown()) {
      EXPECT_EQ(shown.kind, dialogs::Kind::Information);
      EXPECT_EQ(shown.text, QStringLiteral("\"%1\" penceresi programın bu sürümünde henüz yok.").arg(named));
      EXPECT_EQ(shown.caption, named);
    }
  }
}

TEST_F(WindowRegistryTest, WindowsOpenWhereTheRequestSays) {
  QVector<WindowRequest> seen;
  windows::registerWindow(QStringLiteral("TFormHesap"), [&seen](const WindowRequest& r) {
    seen << r;
    return new QWidget;
  });
  EXPECT_TRUE(windows::isRegistered(QStringLiteral("TFormHesap")));
  EXPECT_FALSE(windows::isRegistered(QStringLiteral("TFormBaska")));

  WindowRequest r;
  r.windowClass = QStringLiteral("TFormHesap");
  r.kind = QStringLiteral("Tahsilat");
  r.key = 42;
  QWidget* child = windows::open(r);
  ASSERT_NE(child, nullptr);
  EXPECT_EQ(child->objectName(), QStringLiteral("FormHesap"));  // the class without its "T"
  EXPECT_TRUE(frame.childWindows().contains(child));
  EXPECT_EQ(windows::findOpen(QStringLiteral("TFormHesap")), child);
  ASSERT_EQ(seen.size(), 1);
  EXPECT_EQ(seen[0].kind, QStringLiteral("Tahsilat"));
  EXPECT_EQ(seen[0].key, QVariant(42));

  // Another window becomes the active one; bringing the first to the front
  // activates it again.
  r.windowClass = QStringLiteral("TFormHesap");
  QWidget* second = windows::open(r);
  second->setObjectName(QStringLiteral("FormIkinci"));
  EXPECT_EQ(frame.activeChild(), second);
  EXPECT_TRUE(windows::bringToFront(QStringLiteral("TFormHesap")));
  EXPECT_EQ(frame.activeChild(), child);
  EXPECT_FALSE(windows::bringToFront(QStringLiteral("TFormBaska")));

  // A separate window stands beside the frame and frees itself when closed.
  r.showing = Showing::Separate;
  QPointer<QWidget> separate = windows::open(r);
  ASSERT_NE(separate, nullptr);
  EXPECT_FALSE(frame.childWindows().contains(separate));
  EXPECT_TRUE(separate->isVisible());
  separate->close();
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(separate.isNull());
}

TEST_F(WindowRegistryTest, AModalWindowGivesItsResultAndIsFreed) {
  QPointer<QDialog> made;
  windows::registerWindow(QStringLiteral("TFormSec"), [&made](const WindowRequest&) {
    made = new QDialog;
    return made.data();
  });
  for (int answer : {int(QDialog::Accepted), int(QDialog::Rejected)}) {
    dialogs::Script script;
    script.onDialog([answer](QDialog& d) {
      EXPECT_EQ(d.objectName(), QStringLiteral("FormSec"));
      return answer;
    });
    WindowRequest r;
    r.windowClass = QStringLiteral("TFormSec");
    r.showing = Showing::Modal;
    EXPECT_EQ(windows::exec(r), answer);
    EXPECT_TRUE(made.isNull());
  }
}

// A window that is no dialog (a card) asked for modally is shown inside a
// dialog named and captioned as the window; its own close ends the dialog,
// and both are freed.
TEST_F(WindowRegistryTest, AWindowThatIsNoDialogIsShownModallyAllTheSame) {
  QPointer<QWidget> made;
  windows::registerWindow(QStringLiteral("TFormKart"), [&made](const WindowRequest&) {
    made = new QWidget;
    made->setObjectName(QStringLiteral("FormKart"));
    made->setWindowTitle(QStringLiteral("Kart"));
    auto* kapat = new QPushButton(QStringLiteral("Kapat"), made);
    kapat->setObjectName(QStringLiteral("BitBtn1"));
    QObject::connect(kapat, &QPushButton::clicked, made.data(), &QWidget::close);
    return made.data();
  });
  dialogs::Script script;
  script.onDialog([&made](QDialog& d) {
    d.show();
    EXPECT_EQ(d.objectName(), QStringLiteral("FormKart"));
    EXPECT_EQ(d.windowTitle(), QStringLiteral("Kart"));
    EXPECT_TRUE(d.isAncestorOf(made));
    EXPECT_EQ(windows::findOpen(QStringLiteral("TFormKart")), &d);
    made->findChild<QPushButton*>(QStringLiteral("BitBtn1"))->click();
    return d.result();
  });
  WindowRequest r;
  r.windowClass = QStringLiteral("TFormKart");
  r.showing = Showing::Modal;
  QVariant choice = 1;
  EXPECT_EQ(windows::exec(r, &choice), int(QDialog::Rejected));
  EXPECT_FALSE(choice.isValid());
  EXPECT_TRUE(made.isNull());
  EXPECT_TRUE(script.unanswered().isEmpty());
}

// A window of one subsystem opens one of another by its class name: the
// opener links nothing of the other library and passes what it knows in
// the request.
TEST_F(WindowRegistryTest, ASubsystemOpensAnothersWindowByName) {
  WindowRequest received;
  windows::registerWindow(QStringLiteral("TFormFis_Tanim"), [&received](const WindowRequest& r) {
    received = r;
    return new QWidget;
  });
  windows::registerWindow(QStringLiteral("TFormStok"), [](const WindowRequest&) {
    auto* w = new QWidget;
    auto* button = new QPushButton(QStringLiteral("Hesap Kartı"), w);
    button->setObjectName(QStringLiteral("BitBtnHesap"));
    QObject::connect(button, &QPushButton::clicked, w, [] {
      WindowRequest card;
      card.windowClass = QStringLiteral("TFormFis_Tanim");
      card.key = QStringLiteral("153.01");
      card.mode = QStringLiteral("Yeni");
      windows::open(card);
    });
    return w;
  });
  WindowRequest stock;
  stock.windowClass = QStringLiteral("TFormStok");
  QWidget* stockWindow = windows::open(stock);
  ASSERT_NE(stockWindow, nullptr);
  stockWindow->findChild<QPushButton*>(QStringLiteral("BitBtnHesap"))->click();
  QWidget* card = windows::findOpen(QStringLiteral("TFormFis_Tanim"));
  ASSERT_NE(card, nullptr);
  EXPECT_EQ(frame.activeChild(), card);
  EXPECT_EQ(received.key.toString(), QStringLiteral("153.01"));
  EXPECT_EQ(received.mode, QStringLiteral("Yeni"));
}

}  // namespace
