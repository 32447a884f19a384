#pragma once
#include <QWidget>

class TFormHesabim : public QWidget {
  Q_OBJECT

 public:
  explicit TFormHesabim(QWidget* parent);
  ~TFormHesabim() override;
};

extern TFormHesabim* FormHesabim;
