// A whole company of each engine for the meeting windows. A test's SetUp
// writes its rows, then calls readRows() and registers the windows it opens;
// its TearDown, when it has one, ends with GorusmeTest::TearDown().
#pragma once
#include <QDir>
#include <QStringList>
#include <QWidget>

#include "data/Fields.h"
#include "fixtures/CompanyFixture.h"
#include "fixtures/Invariants.h"
#include "meetings/Gorusme.h"
#include "platform/Dialogs.h"
#include "platform/WindowRegistry.h"

// The meeting window as the windows it opens see it: a window (a Window)
// holding one meeting.
template <class Window>
class GorusmeSahibi : public Window, public Gorusme_Penceresi {
 public:
  explicit GorusmeSahibi(Connection& c) : model(c) {}
  Gorusme& gorusme() override { return model; }
  Gorusme model;
};

class GorusmeTest : public CompanyTest {
 protected:
  GorusmeTest() { wholeCompany = true; }

  // The rows written read as the program reads them: the catalogue again,
  // the data modules made, no window registered yet.
  void readRows() {
    db->forgetCatalogue();
    createModules();
    windows::clearRegistry();
  }

  void TearDown() override {
    windows::clearRegistry();
    CompanyTest::TearDown();
  }

  // The messages a script answered, as "caption: text".
  static QStringList messages(const dialogs::Script& s) {
    QStringList out;
    for (const dialogs::Shown& m : s.shown())
      if (m.kind != dialogs::Kind::Dialog) out << m.caption + L(": ") + m.text;
    return out;
  }

  // The window of w into the folder BALMO_SCREENSHOTS names, when it names
  // one.
  static void screenshot(QWidget* w, const char* name) {
    const QByteArray dir = qgetenv("BALMO_SCREENSHOTS");
    if (dir.isEmpty()) return;
    QDir().mkpath(QString::fromLocal8Bit(dir));
    w->window()->grab().save(QString::fromLocal8Bit(dir) + QLatin1Char('/') + L(name) + L(".png"));
  }

  void expectInvariants() { EXPECT_EQ(fixtures::companyInvariants(*db), QStringList()); }
};
