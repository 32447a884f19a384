// The splash window shown while the data modules and the main window are
// created, and the about box.
#pragma once
#include <QDialog>
#include <QWidget>

class TFormAcilis : public QWidget {
  Q_OBJECT
 public:
  explicit TFormAcilis(QWidget* parent = nullptr);
  ~TFormAcilis() override;
};

extern TFormAcilis* FormAcilis;

class TFormHakkinda : public QDialog {
  Q_OBJECT
 public:
  explicit TFormHakkinda(QWidget* parent = nullptr);
};
