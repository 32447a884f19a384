// The splash window of a first start: it paints every step of the demo
// company's creation on its progress line while the work runs.
#include <gtest/gtest.h>

#include <QEvent>
#include <QLabel>
#include <QProgressBar>

#include "TestSupport.h"
#include "schema/FirstStart.h"
#include "schema/Upgrade.h"
#include "shell/Acilis.h"

namespace {

// What the splash showed each time it painted.
class PaintLog : public QObject {
 public:
  explicit PaintLog(TFormAcilis& splash) : splash_(splash) { splash.installEventFilter(this); }
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched == &splash_ && event->type() == QEvent::Paint) {
      const QString line = QStringLiteral("%1 %2/%3")
                               .arg(splash_.progressLine->text())
                               .arg(splash_.progressBar->value())
                               .arg(splash_.progressBar->maximum());
      if (lines.isEmpty() || lines.last() != line) lines << line;
    }
    return false;
  }
  QStringList lines;

 private:
  TFormAcilis& splash_;
};

TEST(Splash, PaintsEveryStepOfTheDemoCompanyWhileItIsMade) {
  HomeFolder home;
  TFormAcilis splash;
  splash.show();
  PaintLog painted(splash);

  ASSERT_TRUE(splash.createDemoCompanyIfNone());
  const int total = schema::Upgrade::stepCount() + 1;
  ASSERT_EQ(painted.lines.size(), total + 1) << painted.lines.join(QLatin1Char('\n')).toStdString();
  EXPECT_EQ(painted.lines.first(), QStringLiteral("Örnek şirket kuruluyor: Temel tablolar 0/%1").arg(total));
  EXPECT_EQ(painted.lines.at(4), QStringLiteral("Örnek şirket kuruluyor: Ek tablolar 4/%1").arg(total));
  EXPECT_EQ(painted.lines.last(), QStringLiteral("Örnek şirket hazır %1/%1").arg(total));

  // A workstation with a company: nothing is made, nothing more is shown.
  EXPECT_FALSE(splash.createDemoCompanyIfNone());
  EXPECT_EQ(painted.lines.size(), total + 1);
}

}  // namespace
