// The company chooser: its status line names the row the user stands on,
// however the list was moved, and long company titles are shown whole.
#include <gtest/gtest.h>

#include <QHeaderView>
#include <QLabel>
#include <QScrollBar>
#include <QTableView>
#include <QTest>

#include "TestSupport.h"
#include "data/DataModule1.h"
#include "data/DataModules.h"
#include "platform/DataGrid.h"
#include "platform/Database.h"
#include "platform/Dialogs.h"
#include "schema/FirstStart.h"
#include "shell/FirmaSec.h"

namespace {

const QString kDemo = QStringLiteral("DEMO FİRMA");
// Titles as long as the company list keeps them (40 characters), wide
// letters first.
const QStringList kOthers = {QStringLiteral("ŞİŞMANOĞLU MÜHENDİSLİK MİMARLIK İNŞAAT A"), QStringLiteral("KIŞ"),
                             QStringLiteral("WWW MEMMEDOV GIDA ÜRÜNLERİ VE TİCARET LŞ")};

class Chooser : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(schema::createDemoCompanyIfNone());
    {
      Connection demo(QStringLiteral("sqlite:") + schema::demoCompanyFile());
      demo.open();
      for (const QString& unvani : kOthers)
        demo.exec(QStringLiteral("INSERT INTO Donem_Firma_Listesi (Unvani, Data_Yol) VALUES (:u, '')"),
                  {{QStringLiteral("u"), unvani}});
    }
    dialogs::Script script;
    createDataModules();
    chooser = new TFormFirmaSec;
    chooser->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(chooser));
  }
  void TearDown() override {
    delete chooser;
    destroyDataModules();
  }
  std::string chosen() const {
    return chooser->Label2->text().mid(QStringLiteral("Seçili Firma:").size()).toStdString();
  }
  std::string current() const {
    return DataModule1->ADOQuerySirket_Listesi.field(QStringLiteral("Unvani")).asString().toStdString();
  }

  HomeFolder home;
  TFormFirmaSec* chooser = nullptr;
};

// The status line shows the row the keyboard moved to, not the one it left.
TEST_F(Chooser, StatusLineFollowsTheKeyboard) {
  QTableView* view = chooser->DBGrid1->view();
  EXPECT_EQ(view->currentIndex().row(), 0);
  EXPECT_EQ(chosen(), kDemo.toStdString());
  struct Step {
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    int row;
  };
  const Step steps[] = {{Qt::Key_Down, {}, 1},
                        {Qt::Key_Down, {}, 2},
                        {Qt::Key_Up, {}, 1},
                        {Qt::Key_End, Qt::ControlModifier, 3},
                        {Qt::Key_Home, Qt::ControlModifier, 0}};
  const QStringList titles = QStringList{kDemo} + kOthers;
  for (const Step& s : steps) {
    QTest::keyClick(view, s.key, s.modifiers);
    SCOPED_TRACE(s.row);
    EXPECT_EQ(view->currentIndex().row(), s.row);
    EXPECT_EQ(current(), titles.at(s.row).toStdString());
    EXPECT_EQ(chosen(), titles.at(s.row).toStdString());
  }
  // A click on a row says the same.
  const QRect third = view->visualRect(view->model()->index(2, 0));
  QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, third.center());
  EXPECT_EQ(chosen(), titles.at(2).toStdString());
}

// Every title fits its row: the column is as wide as the widest title and
// the list needs no sideways scrolling.
TEST_F(Chooser, ShowsLongTitlesWhole) {
  QTableView* view = chooser->DBGrid1->view();
  const int column = chooser->DBGrid1->columnOf(QStringLiteral("Unvani"));
  QFont font = view->font();
  const QFontMetrics metrics(font);
  for (int row = 0; row < view->model()->rowCount(); ++row) {
    const QModelIndex at = view->model()->index(row, column);
    const QString title = at.data().toString();
    SCOPED_TRACE(title.toStdString());
    const QRect cell = view->visualRect(at);
    EXPECT_GE(cell.width(),
              metrics.horizontalAdvance(title) + 2 * (view->style()->pixelMetric(QStyle::PM_FocusFrameHMargin) + 1));
    EXPECT_TRUE(view->viewport()->rect().contains(cell.topRight()))
        << cell.right() << " > " << view->viewport()->width();
  }
  EXPECT_FALSE(view->horizontalScrollBar()->isVisible());
  if (const QByteArray dir = qgetenv("BALMO_SCREENSHOTS"); !dir.isEmpty())
    chooser->grab().save(QString::fromLocal8Bit(dir) + QStringLiteral("/FirmaSec.png"));
}

}  // namespace
