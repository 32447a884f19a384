#pragma once
#include <QWidget>

class TFormAylik_Rapor : public QWidget {
  Q_OBJECT

 public:
  explicit TFormAylik_Rapor(QWidget* parent);
  ~TFormAylik_Rapor() override;
};

extern TFormAylik_Rapor* FormAylik_Rapor;
