#pragma once
#include <QDialog>

class TFormKasa_Dagilim : public QDialog {
  Q_OBJECT

 public:
  explicit TFormKasa_Dagilim(QWidget* parent);
  ~TFormKasa_Dagilim() override;
};

extern TFormKasa_Dagilim* FormKasa_Dagilim;
