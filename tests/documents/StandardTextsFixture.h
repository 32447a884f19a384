// A whole company of each engine with the standard texts, the windows the
// program registers and its main window, for the rich-text editor and the
// standard texts opened as the program opens them.
#pragma once
#include <QApplication>
#include <QTest>

#include "common/CommonWindows.h"
#include "data/DataModule2.h"
#include "data/Fields.h"
#include "documents/Default_Memo.h"
#include "documents/DocumentsWindows.h"
#include "documents/RichBalmo.h"
#include "fixtures/CompanyFixture.h"
#include "fixtures/WindowKeys.h"
#include "platform/Dialogs.h"
#include "platform/Frame.h"
#include "platform/WindowRegistry.h"
#include "shell/AnaForm.h"
#include "shell/ShellWindows.h"

class StandardTextsTest : public CompanyTest {
 protected:
  StandardTextsTest() { wholeCompany = true; }

  void SetUp() override {
    CompanyTest::SetUp();
    if (HasFatalFailure()) return;
    windows::clearRegistry();
    registerCommonWindows();
    registerShellWindows();
    registerDocumentsWindows();
    for (const auto& [title, text] : {std::pair{"Teslim", kPlain}, {"Garanti", kFormatted}})
      db->exec(L("INSERT INTO Default_Aciklamalar (Konu_Basligi, Aciklama) VALUES (:k, :a)"),
               {{L("k"), L(title)}, {L("a"), text}});
    db->forgetCatalogue();
    createModules();
  }
  void TearDown() override {
    if (frame) {
      dialogs::Script quiet;
      for (QWidget* w : frame->childWindows()) w->close();
      QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
      delete frame;
      frame = nullptr;
    }
    windows::clearRegistry();
    CompanyTest::TearDown();
  }

  // The main window, shown and active.
  TFormAnaForm& mainWindow() {
    frame = new TFormAnaForm;
    frame->setGeometry(0, 0, 1024, 700);
    showActive(frame);
    return *frame;
  }

  // The standard texts as the menu's "Ek Açıklamalar" opens them.
  TFormEk_Aciklamalar* openFromMenu() {
    TFormAnaForm& main = frame ? *frame : mainWindow();
    EXPECT_TRUE(main.runCommand(L("dxBarButton47Click")));
    for (QWidget* w : main.childWindows())
      if (auto* list = qobject_cast<TFormEk_Aciklamalar*>(w)) {
        QApplication::setActiveWindow(main.window());
        list->activateWindow();
        return list;
      }
    ADD_FAILURE() << "the standard texts are not a child window";
    return nullptr;
  }

  QString stored(const char* title) {
    return db->scalar(L("SELECT Aciklama FROM Default_Aciklamalar WHERE Konu_Basligi=:k"), {{L("k"), L(title)}})
        .toString();
  }

  void screenshot(QWidget& w, const char* name) {
    const QByteArray dir = qgetenv("BALMO_SCREENSHOTS");
    if (dir.isEmpty() || GetParam() != Engine::SQLite) return;
    w.grab().save(QString::fromLocal8Bit(dir) + QLatin1Char('/') + QString::fromUtf8(name) + QStringLiteral(".png"));
  }

  // A plain text written before the editor (Turkish letters, two lines) and
  // a formatted one.
  const QString kPlain = L("Teslimat üç gün içinde yapılır.\nNakliye alıcıya aittir.");
  const QString kFormatted = L("{\\rtf1\\ansi\\ansicpg1254\\deff0 {\\b Iki yil} garanti}");
  TFormAnaForm* frame = nullptr;
};
