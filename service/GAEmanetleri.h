// "Gelen Arıza Emanetleri": the items a customer left with the products of
// an open repair form (its TableAriza_Emanet), in a grid under the band
// "ARIZALI ÜRÜNLE GELEN PARÇALAR": "Son Durum" (Servis_Son_Durum), "Gelen
// Parça" (Urun), "Miktar", "Birim", "Açıklama".
//
// Opened by name ("TFormGAEmanetleri"), modal, by the repair window's
// "Aksesuar Takip" with the repair window as owner; the form is that of the
// nearest repair window above the owner (arizaFormu), and without one the
// window does not open. The rows are the model's: its defaults, its check
// (an item needs its name) and the closing of a completed form apply.
//
// Buttons and keys: "&Yeni (F8)" opens the single-row window
// TFormAriza_Emanet (by name, this window its owner) on a new row; a double
// click opens it on the current row; "&Değiştir (F7)" puts the current row
// into editing in the grid, "&Kaydet (F2)" saves it, "&İptal (Esc)" gives it
// up; "&Sil (Ctrl+F10)" asks "Aktif Kaydı Silmek İstediğinize
// Eminmisiniz...?" (caption "Kayıt Sil") when the list is not empty and
// deletes on any answer but No; "&Kapat (Esc)" closes. Leaving the grid
// saves the row typed there; a row the rules refuse is given up.
#pragma once
#include <QDialog>

class Ariza_Formu;
class DataGrid;
class Dataset;
class EntryActions;
class QLabel;
class QPushButton;

class TFormGAEmanetleri : public QDialog {
  Q_OBJECT
 public:
  TFormGAEmanetleri(Ariza_Formu& form, QWidget* parent = nullptr);
  ~TFormGAEmanetleri() override;

  // The open form's accessories (its TableAriza_Emanet).
  Dataset& emanet() const;

  // The single-row window on a new row (yeni) or on the current one.
  void Emanet_Ac(bool yeni);

  QLabel* Label1 = nullptr;  // the band "ARIZALI ÜRÜNLE GELEN PARÇALAR"
  DataGrid* DBGrid1 = nullptr;
  QPushButton *BitBtnYeni = nullptr, *BitBtnKaydet = nullptr, *BitBtnDegistir = nullptr, *BitBtnSil = nullptr,
              *BitBtnIptal = nullptr, *BitBtnKapat = nullptr;
  EntryActions* actions = nullptr;

 protected:
  void showEvent(QShowEvent* event) override;
  void done(int result) override;

 private:
  void Sil();
  void DBGrid1Exit();
  bool inGrid(QWidget* w) const;

  Ariza_Formu& form_;
};
