// The program: opens the workstation, makes a demo company on the first
// start, brings the company's databases up to date and shows the main frame.
#include <QApplication>
#include <QMainWindow>
#include <QMdiArea>
#include <QMessageBox>

#include "platform/Database.h"
#include "platform/Workstation.h"
#include "schema/FirstStart.h"
#include "schema/Upgrade.h"

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Balmo"));
  Connection company, report;
  QString title;
  try {
    workstation::ensureFolders();
    schema::createDemoCompanyIfNone();
    Connection& store = workstation::localStore();
    QSqlQuery& q = store.run(QStringLiteral("SELECT Unvani, Data_Yol, Rapor_Yolu FROM Sirket ORDER BY Kayit_No LIMIT 1"), {});
    if (q.next()) {
      title = q.value(0).toString();
      company.setConnectionString(q.value(1).toString());
      report.setConnectionString(q.value(2).toString());
    }
    store.release(q);
    company.open();
    report.open();
    if (schema::Upgrade::needed(company)) schema::Upgrade(company, report).run();
  } catch (const DatabaseError& e) {
    QMessageBox::critical(nullptr, QStringLiteral("Hata Mesajı"), e.message());
    return 1;
  }
  QApplication::setApplicationDisplayName(title + QStringLiteral(" BALMO FATURA Entegre Sistemi"));
  QMainWindow frame;
  frame.setWindowTitle(title + QStringLiteral(" BALMO FATURA Entegre Sistemi"));
  frame.setCentralWidget(new QMdiArea(&frame));
  frame.resize(1024, 700);
  frame.show();
  return app.exec();
}
