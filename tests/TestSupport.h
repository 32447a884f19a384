// Small helpers the tests share.
#pragma once
#include <QByteArray>
#include <QProcess>
#include <QStringList>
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

// The standard output of a program, or "<program başarısız>" when it fails.
inline QString programOutput(const QString& program, const QStringList& args) {
  QProcess p;
  p.start(program, args);
  if (!p.waitForFinished(30000) || p.exitCode() != 0) return QStringLiteral("<%1 başarısız>").arg(program);
  return QString::fromUtf8(p.readAllStandardOutput());
}

// The text of a PDF file, laid out as on its pages.
inline QString pdfText(const QString& pdf) {
  return programOutput(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
}
