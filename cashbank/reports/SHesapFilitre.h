#pragma once
#include <QDialog>

class TFormSHesapFilitre : public QDialog {
  Q_OBJECT

 public:
  explicit TFormSHesapFilitre(QWidget* parent);
  ~TFormSHesapFilitre() override;
};

extern TFormSHesapFilitre* FormSHesapFilitre;
