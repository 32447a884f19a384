// A whole company of each engine with the windows the program registers,
// for the line pick dialogs opened from their openers.
#pragma once
#include <QApplication>
#include <QTableWidget>
#include <QTest>

#include "common/CommonWindows.h"
#include "data/CurrentUser.h"
#include "data/DataModule1.h"
#include "data/Fields.h"
#include "data/Globals.h"
#include "data/Kontrol_Yerlesimi.h"
#include "documents/DocumentsWindows.h"
#include "fixtures/StokFixture.h"
#include "fixtures/WindowKeys.h"
#include "platform/Dialogs.h"
#include "platform/Frame.h"
#include "platform/WindowRegistry.h"
#include "shell/AnaForm.h"
#include "shell/ShellWindows.h"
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
  void screenshot(QWidget* w, const QString& name) {
    if (const QByteArray dir = qgetenv("BALMO_SCREENSHOTS"); !dir.isEmpty() && GetParam() == Engine::SQLite)
      w->grab().save(QString::fromLocal8Bit(dir) + QLatin1Char('/') + name + QStringLiteral(".png"));
  }

  TFormAnaForm* frame = nullptr;
};
