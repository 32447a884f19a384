// A whole company of each engine with the cash and bank windows reachable
// from the main window's commands as the program opens them: the modules and
// caption tables as start-up makes them, the lira and the dollar at 30 (no
// history yet), the main window shown on demand, and readers of what the
// windows wrote.
#pragma once
#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QSqlQuery>
#include <tuple>

#include "accounts/AccountsWindows.h"
#include "cashbank/CashbankWindows.h"
#include "common/CommonWindows.h"
#include "data/DataModule1.h"
#include "data/DataModule2.h"
#include "data/Fields.h"
#include "data/Globals.h"
#include "data/Kontrol_Yerlesimi.h"
#include "fixtures/CompanyFixture.h"
#include "fixtures/WindowKeys.h"
#include "platform/Dialogs.h"
#include "platform/Frame.h"
#include "platform/WindowRegistry.h"
#include "shell/AnaForm.h"
#include "shell/ShellWindows.h"

class CashbankTest : public CompanyTest {
 protected:
  CashbankTest() { wholeCompany = true; }

  void SetUp() override {
    CompanyTest::SetUp();
    if (HasFatalFailure()) return;
    createModules();
    ensureCaptionTables();
    windows::clearRegistry();
    registerAccountsWindows();
    registerCommonWindows();
    registerShellWindows();
    registerCashbankWindows();
    Fiyat_Formati = QStringLiteral("#,##0.00");
    db->exec(QStringLiteral("DELETE FROM Para"));
    db->exec(QStringLiteral("DELETE FROM GecmisPara"));
    for (const auto& [code, name, country, rate] :
         {std::tuple{"TL", "Türk Lirası", "Türkiye", 1.0}, {"USD", "Amerikan Doları", "ABD", 30.0}})
      db->exec(QStringLiteral("INSERT INTO Para (Kisaltma, Parabirimi, Ulke, Kur) VALUES (:k, :p, :u, :r)"),
               {{QStringLiteral("k"), QString::fromUtf8(code)},
                {QStringLiteral("p"), QString::fromUtf8(name)},
                {QStringLiteral("u"), QString::fromUtf8(country)},
                {QStringLiteral("r"), rate}});
    DataModule2->TablePara.close();
    DataModule2->TableGecmisPara.close();
  }

  void TearDown() override {
    if (frame) {
      dialogs::Script quiet;
      for (QWidget* w : frame->childWindows()) closeWindow(w);
      QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
      EXPECT_TRUE(frame->childWindows().isEmpty());
      delete frame;
      frame = nullptr;
    }
    Fiyat_Formati.clear();
    windows::clearRegistry();
    CompanyTest::TearDown();
  }

  // The main window, shown.
  TFormAnaForm* anaForm() {
    if (!frame) {
      frame = new TFormAnaForm;
      frame->setGeometry(QRect(QPoint(0, 0), QSize(1024, 760)));
      showActive(frame);
    }
    return frame;
  }

  // The window the main window's command opens (found open by its class
  // name), active; null when the command does not run or opens nothing of
  // the kind.
  template <class W>
  W* openFromCommand(const char* command, const char* windowClass) {
    if (!anaForm()->runCommand(QString::fromUtf8(command))) return nullptr;
    auto* w = dynamic_cast<W*>(windows::findOpen(QString::fromUtf8(windowClass)));
    if (w) showActive(w);
    return w;
  }

  // The messages shown under a script as "caption: text", modal windows left out.
  static QStringList messages(const dialogs::Script& s) {
    QStringList out;
    for (const dialogs::Shown& m : s.shown())
      if (m.kind != dialogs::Kind::Dialog) out << m.caption + QStringLiteral(": ") + m.text;
    return out;
  }

  int count(const QString& sql, const SqlParams& p = {}) { return db->scalar(sql, p).toInt(); }
  double rate(const char* code) {
    return db->scalar(QStringLiteral("SELECT Kur FROM Para WHERE Kisaltma = :k"), {{QStringLiteral("k"), L(code)}})
        .toDouble();
  }
  int history(const char* code = nullptr) {
    if (!code) return count(QStringLiteral("SELECT COUNT(*) FROM GecmisPara"));
    return count(QStringLiteral("SELECT COUNT(*) FROM GecmisPara WHERE Kisaltma = :k"), {{QStringLiteral("k"), L(code)}});
  }

  // The voucher lines of a slip of the kind as "code kind debit/credit", by kind.
  QString lines(const QString& tur, qint64 no) {
    QSqlQuery& q = db->run(QStringLiteral("SELECT a.Kod, a.Tip_Kod, a.Borc, a.Alacak FROM Fis_Alt a JOIN Fis_Ana f ON "
                                          "a.Islem_No = f.Kayit_No WHERE f.Balmo_Islem_Turu = :t AND "
                                          "f.Balmo_Kayit_No = :n ORDER BY a.Tip_Kod"),
                           {{QStringLiteral("t"), tur}, {QStringLiteral("n"), no}});
    QStringList out;
    while (q.next())
      out << QStringLiteral("%1 %2 %3/%4")
                 .arg(q.value(0).toString(), q.value(1).toString())
                 .arg(q.value(2).toDouble())
                 .arg(q.value(3).toDouble());
    db->release(q);
    return out.join(QStringLiteral(", "));
  }

  // A picture of the main window with its children, when BALMO_SCREENSHOTS names a folder.
  void screenshot(const char* name) {
    if (const QByteArray dir = qgetenv("BALMO_SCREENSHOTS"); !dir.isEmpty() && frame)
      frame->grab().save(QString::fromLocal8Bit(dir) + QLatin1Char('/') + QString::fromUtf8(name) + L(".png"));
  }

  TFormAnaForm* frame = nullptr;
};
