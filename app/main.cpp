// The program: opens the workstation and shows the main frame.
#include <QApplication>
#include <QMainWindow>
#include <QMdiArea>
#include <QMessageBox>

#include "platform/Database.h"
#include "platform/Workstation.h"

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Balmo"));
  try {
    workstation::ensureFolders();
    workstation::localStore();
  } catch (const DatabaseError& e) {
    QMessageBox::critical(nullptr, QStringLiteral("Hata Mesajı"), e.message());
    return 1;
  }
  QMainWindow frame;
  frame.setWindowTitle(QStringLiteral("BALMO FATURA Entegre Sistemi"));
  frame.setCentralWidget(new QMdiArea(&frame));
  frame.resize(1024, 700);
  frame.show();
  return app.exec();
}
