// A whole company of each engine with the windows the program registers,
// for the line pick dialogs opened from their openers.
#pragma once
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QMenu>
#include <QTableView>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <functional>
#include <memory>

#include "common/CommonWindows.h"
#include "data/CurrentUser.h"
#include "data/DataModule1.h"
#include "data/Fields.h"
#include "data/Globals.h"
#include "data/Kontrol_Yerlesimi.h"
#include "documents/DocumentsWindows.h"
#include "fixtures/StokFixture.h"
#include "fixtures/WindowKeys.h"
#include "platform/DataGrid.h"
#include "platform/Dialogs.h"
#include "platform/Frame.h"
#include "platform/WindowRegistry.h"
#include "shell/AnaForm.h"
#include "shell/ShellWindows.h"
#include "stock/CinsAra.h"
#include "stock/StockWindows.h"

// A document's header (Satis_Islem) and its lines (Satis_Alt) opened on the
// company connection under the names a document window gives them.
inline void openDocument(Dataset& header, Dataset& lines, qint64 headerNo) {
  header.name = QStringLiteral("TableSatis_Isl_Irs");
  header.setConnection(&DataModule1->ADOZNT);
  header.setSql(QStringLiteral("Select * From Satis_Islem Where Kayit_No=:Kayit_No"));
  header.setParam(QStringLiteral("Kayit_No"), headerNo);
  header.open();
  lines.name = QStringLiteral("TableSatis_Alt_Irs");
  lines.setConnection(&DataModule1->ADOZNT);
  lines.setSql(QStringLiteral("Select * From Satis_Alt Where Islem_No=:Kayit_No Order By Sira_Numarasi, Kayit_No"));
  lines.setParam(QStringLiteral("Kayit_No"), headerNo);
  lines.open();
}

class LinePickTest : public StockTest {
 protected:
  LinePickTest() { wholeCompany = true; }

  void SetUp() override {
    StockTest::SetUp();
    if (HasFatalFailure()) return;
    Fiyat_Formati = QStringLiteral("#,##0.00");
    ensureCaptionTables();  // as start-up does
    windows::clearRegistry();
    registerCommonWindows();
    registerShellWindows();
    registerStockWindows();
    registerDocumentsWindows();
  }
  void TearDown() override {
    if (frame) {
      // The frame's windows closed as the user closes them, then the frame.
      dialogs::Script quiet;
      for (QWidget* w : frame->childWindows()) closeWindow(w);
      QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
      delete frame;
      frame = nullptr;
    }
    currentuser::signOut();
    Fiyat_Formati.clear();
    windows::clearRegistry();
    StockTest::TearDown();
  }

  // The main window, shown and active.
  TFormAnaForm& mainWindow() {
    frame = new TFormAnaForm;
    frame->setGeometry(0, 0, 1024, 700);
    showActive(frame);
    return *frame;
  }

  // The currencies, in their order.
  void currencies() {
    db->exec(QStringLiteral("DELETE FROM Para"));
    for (const auto& [code, name, rate] :
         {std::tuple{"TL", "Türk Lirası", 1.0}, {"USD", "Amerikan Doları", 30.0}, {"EUR", "Euro", 33.0}})
      db->exec(QStringLiteral("INSERT INTO Para (Kisaltma, Parabirimi, Kur) VALUES (:k, :p, :r)"),
               {{QStringLiteral("k"), L(code)}, {QStringLiteral("p"), L(name)}, {QStringLiteral("r"), rate}});
    DataModule2->TablePara.close();
  }

  static QStringList row(const QTableWidget* grid, int r) {
    QStringList out;
    for (int c = 0; c < grid->columnCount(); ++c) out << (grid->item(r, c) ? grid->item(r, c)->text() : QString());
    return out;
  }
  static QStringList titles(const QTableWidget* grid) {
    QStringList out;
    for (int c = 0; c < grid->columnCount(); ++c) out << grid->horizontalHeaderItem(c)->text();
    return out;
  }
  // A hidden column of a grid shown again as a user brings it back: the
  // entry of its caption under the header menu's hidden columns.
  static void fromHiddenColumns(DataGrid* grid, const QString& caption) {
    QHeaderView* header = grid->view()->horizontalHeader();
    // Shared: the timer may outlive the call when no menu opens.
    const auto listed = std::make_shared<bool>(false);
    QTimer::singleShot(0, [caption, listed] {
      auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
      if (!menu) return;
      if (auto* hidden = menu->findChild<QMenu*>(QStringLiteral("hiddenColumns")))
        for (QAction* a : hidden->actions())
          if (a->text() == caption) {
            *listed = true;
            a->trigger();
          }
      menu->close();
    });
    Q_EMIT header->customContextMenuRequested(QPoint(header->sectionViewportPosition(0) + 5, 5));
    EXPECT_TRUE(*listed) << caption.toStdString() << " is not among the hidden columns";
  }
  // The grid of window focused on a column of its current line.
  static void toCell(QWidget* window, DataGrid* grid, const char* field) {
    showActive(window, grid->view());
    grid->setCurrentColumn(QString::fromUtf8(field));
    ASSERT_EQ(focused(), grid->view());
    const Field* f = grid->currentField();
    ASSERT_NE(f, nullptr) << field;
    ASSERT_EQ(f->fieldName().toLower(), QString::fromUtf8(field).toLower());
  }
  // The stock search answered: the rows of `codes` marked (the last one
  // current), then OK; `listed` receives the grid's codes in its order.
  static void search(dialogs::Script& script, QStringList codes, QStringList* listed = nullptr) {
    script.onDialog([codes, listed](QDialog& d) {
      auto* f = qobject_cast<TFormCinsAra*>(&d);
      EXPECT_NE(f, nullptr) << d.objectName().toStdString();
      if (!f) return int(QDialog::Rejected);
      showActive(f);
      QTableView* v = f->DBGrid1->view();
      const int field = f->TableCinsAra.field(QStringLiteral("Mal_Kodu")).index();
      v->selectionModel()->clearSelection();
      // Marked from the last row up: the lines still follow the grid.
      for (int r = v->model()->rowCount() - 1; r >= 0; --r) {
        const QString kod = f->TableCinsAra.valueAt(f->DBGrid1->datasetRow(r), field).toString();
        if (listed) listed->prepend(kod);
        if (!codes.contains(kod)) continue;
        v->selectionModel()->setCurrentIndex(v->model()->index(r, 0), QItemSelectionModel::NoUpdate);
        v->selectionModel()->select(v->model()->index(r, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
      }
      f->BitBtn1Click();
      return f->result();
    });
  }
  // A picker answered from the keyboard: its class and caption noted,
  // `down` rows down in its list, Enter. The one-column search list is
  // answered by typing `typed` into its box: Enter goes to the list, the
  // next one chooses.
  static std::function<int(QDialog&)> chooser(QString* seen, int down, const char* typed = nullptr) {
    return [seen, down, typed](QDialog& d) {
      *seen = QString::fromLatin1(d.metaObject()->className()) + QLatin1Char(' ') + d.windowTitle();
      showActive(&d);
      if (typed) {
        typeIntoFocus(QString::fromUtf8(typed));
        press(Qt::Key_Return);
      }
      for (int i = 0; i < down; ++i) press(Qt::Key_Down);
      press(Qt::Key_Return);
      return d.result();
    };
  }
  void screenshot(QWidget* w, const QString& name) {
    if (const QByteArray dir = qgetenv("BALMO_SCREENSHOTS"); !dir.isEmpty() && GetParam() == Engine::SQLite)
      w->grab().save(QString::fromLocal8Bit(dir) + QLatin1Char('/') + name + QStringLiteral(".png"));
  }

  TFormAnaForm* frame = nullptr;
};
