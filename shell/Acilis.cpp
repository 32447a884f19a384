/*
 * Provides the start screen and the about box, both built in code from centred bold labels.
 * FormAcilis points to the living start screen: its constructor sets it and its destructor clears
 * it. While the demo company is being made, the schema code reports back through a callback to
 * showProgress(), which redraws the screen itself because the work holds up the normal event loop.
 */
#include "shell/Acilis.h"

#include <QCoreApplication>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include "schema/FirstStart.h"

TFormAcilis* FormAcilis = nullptr;

namespace {

QLabel* boldLabel(const QString& text, QWidget* parent, int pixelSize) {
  auto* l = new QLabel(text, parent);
  QFont f = l->font();
  f.setBold(true);
  f.setPixelSize(pixelSize);
  l->setFont(f);
  l->setAlignment(Qt::AlignCenter);
  return l;
}

}  // namespace

TFormAcilis::TFormAcilis(QWidget* parent) : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint) {
  setObjectName(QStringLiteral("FormAcilis"));
  setWindowTitle(QStringLiteral("FormAcilis"));
  setFixedSize(581, 340);
  setAutoFillBackground(true);
  QPalette p = palette();
  p.setColor(QPalette::Window, QColor(0x40, 0x80, 0x80));
  // Set before the labels are made; as children they inherit the white text.
  p.setColor(QPalette::WindowText, Qt::white);
  setPalette(p);
  auto* layout = new QVBoxLayout(this);
  layout->addStretch();
  layout->addWidget(boldLabel(QStringLiteral("BALMO FATURA Entegre Sistemi"), this, 28));
  layout->addWidget(boldLabel(QStringLiteral("Version"), this, 16));
  layout->addWidget(boldLabel(QStringLiteral("8.06.85411"), this, 16));
  layout->addStretch();
  progressLine = new QLabel(this);
  progressLine->setObjectName(QStringLiteral("progressLine"));
  progressLine->setAlignment(Qt::AlignCenter);
  layout->addWidget(progressLine);
  progressBar = new QProgressBar(this);
  progressBar->setObjectName(QStringLiteral("progressBar"));
  progressBar->setTextVisible(false);
  progressBar->setFixedHeight(8);
  // Hidden until the first report of progress.
  progressBar->hide();
  layout->addWidget(progressBar);
  FormAcilis = this;
}

void TFormAcilis::showProgress(const QString& text, int done, int total) {
  progressLine->setText(text);
  // The upper end is at least 1, because Qt shows a range of 0 to 0 as a busy bar. Done 7 of 5 is
  // shown as 5, and done 3 of 0 as 1.
  progressBar->setRange(0, qMax(total, 1));
  progressBar->setValue(qBound(0, done, qMax(total, 1)));
  progressBar->show();
  repaint();
  // Lets pending window events through but holds back clicks and keys, so the user cannot start
  // anything in the middle of the work.
  QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

bool TFormAcilis::createDemoCompanyIfNone() {
  return schema::createDemoCompanyIfNone(
      [this](const QString& text, int done, int total) { showProgress(text, done, total); });
}

TFormAcilis::~TFormAcilis() {
  // Cleared only if it still points here, so a start screen made later keeps its pointer.
  if (FormAcilis == this) FormAcilis = nullptr;
}

TFormHakkinda::TFormHakkinda(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("FormHakkinda"));
  setWindowTitle(QStringLiteral("Hakkında"));
  setFixedSize(562, 379);
  setAutoFillBackground(true);
  QPalette p = palette();
  p.setColor(QPalette::Window, Qt::white);
  setPalette(p);
  auto* layout = new QVBoxLayout(this);
  layout->addStretch();
  layout->addWidget(boldLabel(QStringLiteral("BALMO FATURA Entegre Sistemi"), this, 24));
  layout->addWidget(boldLabel(QStringLiteral("Version"), this, 14));
  layout->addWidget(boldLabel(QStringLiteral("5.07.75633"), this, 14));
  layout->addStretch();
  auto* ok = new QPushButton(QStringLiteral("OK"), this);
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
  layout->addWidget(ok);
}
