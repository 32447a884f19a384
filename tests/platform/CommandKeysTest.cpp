#include "platform/CommandKeys.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>
#include <map>
#include <string>

#include "platform/Database.h"
#include "platform/Frame.h"

namespace {

// A window that routes its commands' keys as the document windows do: its
// own rule first (Ctrl+S here), then the commands.
class KomutForm : public QWidget {
 public:
  KomutForm() : keys(new CommandKeys(this)) {
    edit = new QLineEdit(this);
    (new QVBoxLayout(this))->addWidget(edit);
    ekle = keys->add("Ekle1", "Satır Ekle (Ins)", "Ins", [this] { ++runs["Ekle1"]; });
    araya = keys->add("Araya1", "Araya Satır Ekle", "Ctrl+Ins", [this] { ++runs["Araya1"]; });
    sil = keys->add("Sil2", "Satır Sil (F10)", "F10", [this] { ++runs["Sil2"]; });
    ara = keys->add("Ara1", "Ara", nullptr, [this] { ++runs["Ara1"]; });
    hata = keys->add("Hata1", "Hata", "F9", [] { throw DatabaseError(QStringLiteral("Kayıt kilitli")); });
    qApp->installEventFilter(this);
  }
  ~KomutForm() override { qApp->removeEventFilter(this); }

  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::KeyPress && event->type() != QEvent::ShortcutOverride) return false;
    if (watched != edit) return false;
    auto* key = static_cast<QKeyEvent*>(event);
    if (CommandKeys::pressed(key) == QKeySequence(Qt::CTRL | Qt::Key_S))
      return CommandKeys::take(event, [this] { ++runs["Ctrl+S"]; });
    return CommandKeys::answer(event, keys->action(key));
  }

  CommandKeys* keys;
  QLineEdit* edit;
  QAction *ekle, *araya, *sil, *ara, *hata;
  std::map<std::string, int> runs;
};

class CommandKeysTest : public ::testing::Test {
 protected:
  void SetUp() override {
    setErrorHandler([this](const QString& message) { errors << message; });
    form.show();
    QApplication::setActiveWindow(&form);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    form.edit->setFocus();
  }
  void TearDown() override { setErrorHandler(nullptr); }

  void press(Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier) { QTest::keyClick(form.edit, key, mods); }

  KomutForm form;
  QStringList errors;
};

TEST_F(CommandKeysTest, CommandIsANamedActionOfTheWindow) {
  EXPECT_EQ(form.findChild<QAction*>(QStringLiteral("Ekle1")), form.ekle);
  EXPECT_EQ(form.ekle->text(), QStringLiteral("Satır Ekle (Ins)"));
  EXPECT_TRUE(form.actions().contains(form.ara));
  // Keys are routed by the window, not QAction shortcuts of their own.
  EXPECT_TRUE(form.ekle->shortcut().isEmpty());
  // Only commands with keys are routed.
  QVector<QAction*> routed;
  for (const auto& [sequence, a] : form.keys->keys()) routed << a;
  EXPECT_EQ(routed, (QVector<QAction*>{form.ekle, form.araya, form.sil, form.hata}));
}

// Each key press runs the one command of its keys, once; the keypad's flag
// does not make another key; other keys reach the control.
TEST_F(CommandKeysTest, KeyRunsItsCommandOnce) {
  struct Case {
    const char* name;
    Qt::Key key;
    Qt::KeyboardModifiers mods;
    std::map<std::string, int> runs;
  };
  const Case cases[] = {
      {"Ins", Qt::Key_Insert, Qt::NoModifier, {{"Ekle1", 1}}},
      {"keypad Ins", Qt::Key_Insert, Qt::KeypadModifier, {{"Ekle1", 1}}},
      {"Ctrl+Ins", Qt::Key_Insert, Qt::ControlModifier, {{"Araya1", 1}}},
      {"Shift+Ins", Qt::Key_Insert, Qt::ShiftModifier, {}},
      {"F10", Qt::Key_F10, Qt::NoModifier, {{"Sil2", 1}}},
      {"window's own Ctrl+S", Qt::Key_S, Qt::ControlModifier, {{"Ctrl+S", 1}}},
      {"a letter", Qt::Key_A, Qt::NoModifier, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    form.runs.clear();
    press(c.key, c.mods);
    EXPECT_EQ(form.runs, c.runs);
  }
  // The letter went to the line edit; the commands' keys did not.
  EXPECT_EQ(form.edit->text(), QStringLiteral("a"));
}

TEST_F(CommandKeysTest, DisabledCommandLeavesItsKeyAlone) {
  form.sil->setEnabled(false);
  QKeyEvent override(QEvent::ShortcutOverride, Qt::Key_F10, Qt::NoModifier);
  override.ignore();
  EXPECT_FALSE(CommandKeys::answer(&override, form.keys->action(&override)));
  EXPECT_FALSE(override.isAccepted());
  press(Qt::Key_F10);
  EXPECT_EQ(form.runs["Sil2"], 0);
  form.sil->setEnabled(true);
  press(Qt::Key_F10);
  EXPECT_EQ(form.runs["Sil2"], 1);
}

// The override is taken without running, so that the key comes back as a
// KeyPress; only the KeyPress runs the command.
TEST_F(CommandKeysTest, OverrideIsAcceptedKeyPressRuns) {
  QKeyEvent override(QEvent::ShortcutOverride, Qt::Key_Insert, Qt::NoModifier);
  override.ignore();
  EXPECT_TRUE(CommandKeys::answer(&override, form.ekle));
  EXPECT_TRUE(override.isAccepted());
  EXPECT_EQ(form.runs["Ekle1"], 0);
  QKeyEvent press(QEvent::KeyPress, Qt::Key_Insert, Qt::NoModifier);
  EXPECT_TRUE(CommandKeys::answer(&press, form.ekle));
  EXPECT_EQ(form.runs["Ekle1"], 1);
  EXPECT_FALSE(CommandKeys::answer(&press, nullptr));
}

TEST_F(CommandKeysTest, RefusalIsShownNotThrown) {
  press(Qt::Key_F9);
  EXPECT_EQ(errors, QStringList{QStringLiteral("Kayıt kilitli")});
  form.ara->trigger();
  EXPECT_EQ(form.runs["Ara1"], 1);
}

TEST_F(CommandKeysTest, LatestCommandOfAKeyWins) {
  QAction* yeni = form.keys->add("Yeni1", "Yeni", "Ins", [this] { ++form.runs["Yeni1"]; });
  QKeyEvent ins(QEvent::KeyPress, Qt::Key_Insert, Qt::NoModifier);
  EXPECT_EQ(form.keys->action(&ins), yeni);
  press(Qt::Key_Insert);
  EXPECT_EQ(form.runs, (std::map<std::string, int>{{"Yeni1", 1}}));
}

// Keys shown in the menus stay the window's: a press still runs once.
TEST_F(CommandKeysTest, KeysShownInMenusRunOnce) {
  form.keys->showInMenus();
  EXPECT_EQ(form.sil->shortcut(), QKeySequence(QStringLiteral("F10")));
  EXPECT_TRUE(form.ara->shortcut().isEmpty());
  press(Qt::Key_F10);
  EXPECT_EQ(form.runs["Sil2"], 1);
}

}  // namespace
