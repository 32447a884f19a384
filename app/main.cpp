// The program: opens the workstation, makes a demo company on the first
// start, brings the company's databases up to date, creates the data modules
// on it and shows the main window.
#include <QApplication>
#include <QMessageBox>

#include "data/DataModules.h"
#include "platform/Database.h"
#include "platform/Workstation.h"
#include "schema/FirstStart.h"
#include "schema/Upgrade.h"
#include "shell/AnaForm.h"

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Balmo"));
  QString title;
  try {
    workstation::ensureFolders();
    schema::createDemoCompanyIfNone();
    Connection& store = workstation::localStore();
    QSqlQuery& q = store.run(QStringLiteral("SELECT Unvani, Data_Yol, Rapor_Yolu FROM Sirket ORDER BY Kayit_No LIMIT 1"), {});
    Connection company, report;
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
  createDataModules();
  Firma_Unvani = title;
  QApplication::setApplicationDisplayName(title + QStringLiteral(" BALMO FATURA Entegre Sistemi"));
  FormAnaForm = new TFormAnaForm;
  FormAnaForm->setWindowTitle(title + QStringLiteral(" BALMO FATURA Entegre Sistemi"));
  FormAnaForm->resize(1024, 700);
  FormAnaForm->show();
  const int rc = app.exec();
  delete FormAnaForm;
  destroyDataModules();
  return rc;
}
