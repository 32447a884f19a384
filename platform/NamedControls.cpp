#include "platform/NamedControls.h"

#include <QLabel>
#include <QPushButton>
#include <QToolButton>

QPushButton* namedButton(QWidget* parent, const char* name, const QString& caption, ButtonFocus focus) {
  auto* b = new QPushButton(caption, parent);
  b->setObjectName(QString::fromLatin1(name));
  if (focus == ButtonFocus::None) b->setFocusPolicy(Qt::NoFocus);
  b->setAutoDefault(false);
  return b;
}

QToolButton* speedButton(QWidget* parent, const char* name, const QString& text, const QString& tip) {
  auto* b = new QToolButton(parent);
  b->setObjectName(QString::fromLatin1(name));
  b->setText(text);
  b->setToolTip(tip);
  b->setFocusPolicy(Qt::NoFocus);
  return b;
}

QLabel* namedLabel(QWidget* parent, const char* name, const QString& caption) {
  auto* l = new QLabel(caption, parent);
  l->setObjectName(QString::fromLatin1(name));
  return l;
}
