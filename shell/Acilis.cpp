#include "shell/Acilis.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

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
  p.setColor(QPalette::WindowText, Qt::white);
  setPalette(p);
  auto* layout = new QVBoxLayout(this);
  layout->addStretch();
  layout->addWidget(boldLabel(QStringLiteral("BALMO FATURA Entegre Sistemi"), this, 28));
  layout->addWidget(boldLabel(QStringLiteral("Version"), this, 16));
  layout->addWidget(boldLabel(QStringLiteral("8.06.85411"), this, 16));
  layout->addStretch();
  FormAcilis = this;
}

TFormAcilis::~TFormAcilis() {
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
