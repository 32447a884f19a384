// "Teknik Servis Hizmetleri": the services done on one incoming repair form
// (its Teknik_Servis rows with Durum "True", joined with the form, ordered
// by Servis_Adi), a small window that stays on top of the others: "Tarih",
// "Servis Adı", "Ücret", "Döviz", "İşlem" (Son_Durum), "Personel"
// (Personel_Bilgi), "Teslim" (Teslim_Edilen), the row's Aciklama below the
// list. Only "Kapat".
//
// Opened by name ("TFormServis_Hizmetleri") by the repair search, shown
// beside it without waiting (Showing::Separate, the search its owner), a
// new window for each opening; request.key is the form's Kayit_no. Every
// value of its statement is bound. FormServis_Hizmetleri points to the
// last one opened and is cleared when that one closes; a window is freed
// when it closes.
#pragma once
#include <QWidget>

#include "platform/Dataset.h"

class DataGrid;
class QCloseEvent;
class QLabel;
class QPushButton;

class TFormServis_Hizmetleri : public QWidget {
  Q_OBJECT
 public:
  explicit TFormServis_Hizmetleri(QWidget* parent = nullptr);
  ~TFormServis_Hizmetleri() override;

  // The done services of the form kayitNo, read again.
  void Hizmetleri_Ac(qint64 kayitNo);

  // The services of the form.
  Dataset ADOQueryServiler;

  DataGrid* DBGrid1 = nullptr;
  QLabel* LabelAciklama = nullptr;  // the current row's Aciklama
  QPushButton* BitBtnKapat = nullptr;

 protected:
  // Clears FormServis_Hizmetleri at once when it points here: the window is
  // freed only later, after the close.
  void closeEvent(QCloseEvent* event) override;

 private:
  void showPreview();
  int listener_ = 0;
};

// The last services list opened; empty once it closed.
extern TFormServis_Hizmetleri* FormServis_Hizmetleri;
