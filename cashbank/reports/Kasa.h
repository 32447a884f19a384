#pragma once
#include <QWidget>

class TFormKasa : public QWidget {
  Q_OBJECT

 public:
  explicit TFormKasa(QWidget* parent);
  ~TFormKasa() override;
};

extern TFormKasa* FormKasa;
