// Small helpers the tests share.
#pragma once
#include <QByteArray>
#include <QString>
#include <QTemporaryDir>
#include <QTest>

#include "platform/Workstation.h"

// Points BALMO_HOME at a folder of the test's own for its lifetime.
class HomeFolder {
 public:
  HomeFolder() : saved_(qgetenv("BALMO_HOME")) {
    qputenv("BALMO_HOME", dir_.path().toUtf8());
    workstation::reset();
  }
  ~HomeFolder() {
    workstation::reset();
    qputenv("BALMO_HOME", saved_);
  }
  QString path() const { return dir_.path(); }

 private:
  QByteArray saved_;
  QTemporaryDir dir_;
};

// Types text as the keyboard does, Turkish letters included (QTest's own
// key clicks take ASCII only).
inline void typeText(QWidget* w, const QString& text) {
  for (const QChar c : text) {
    QTest::sendKeyEvent(QTest::Press, w, Qt::Key_unknown, QString(c), Qt::NoModifier);
    QTest::sendKeyEvent(QTest::Release, w, Qt::Key_unknown, QString(c), Qt::NoModifier);
  }
}
