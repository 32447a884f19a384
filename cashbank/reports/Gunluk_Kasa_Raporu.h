#pragma once
#include <QWidget>

class TFormGunluk_Kasa_Raporu : public QWidget {
  Q_OBJECT

 public:
  explicit TFormGunluk_Kasa_Raporu(QWidget* parent);
  ~TFormGunluk_Kasa_Raporu() override;
};

extern TFormGunluk_Kasa_Raporu* FormGunluk_Kasa_Raporu;
