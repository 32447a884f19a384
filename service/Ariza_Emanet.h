// "Arızalı Ürünle Gelen Parça": one item left with a product under repair
// (a row of the repair form's Ariza_Emanet list), edited in place in the
// open form's TableAriza_Emanet so that the model's defaults and checks run.
//
// Opened by name ("TFormAriza_Emanet"), modal, by the accessories list with
// the list as owner; the form is that of the nearest repair window above
// the owner (arizaFormu), and without one the window does not open.
// Request: mode "Yeni" starts a new row; otherwise the window shows the
// current row of the list.
//
// Buttons and keys: "Yeni (F8)", "Kaydet (F2)", "Değiştir (F7)", "Sil
// (F10)", "İptal (Esc)", "Kapat (Esc)". While the row is typed only "Kaydet"
// and "İptal" are enabled, otherwise all but those two. "Kaydet" with an
// empty "Parça Adı" only puts the focus there; "Sil" asks "Aktif Kaydı
// Silmek İstediğinize Eminmisiniz...?" (caption "Kayıt Sil") and deletes on
// any answer but No. The boxes take typing only after "Yeni" or
// "Değiştir", which put the focus on "Parça Adı" (as does showing the
// window on a row being typed); Enter moves on, Up and Down move between
// the boxes. A row still typed when the window closes is given up.
#pragma once
#include <QDialog>

class Ariza_Formu;
class DBEdit;
class DBNavigator;
class DBNumberEdit;
class Dataset;
class EntryActions;
class QPushButton;

class TFormAriza_Emanet : public QDialog {
  Q_OBJECT
 public:
  TFormAriza_Emanet(Ariza_Formu& form, QWidget* parent = nullptr);
  ~TFormAriza_Emanet() override;

  // The open form's accessories (its TableAriza_Emanet).
  Dataset& emanet() const;

  // Starts a new row, as "Yeni" does (the opener's mode "Yeni").
  void Yeni();

  DBEdit* DBEditUrun = nullptr;        // "Parça Adı"
  DBNumberEdit* DBEditMiktar = nullptr;  // "Miktar"
  DBEdit* DBEditBirim = nullptr;       // "Birim"
  DBEdit* DBEditAciklama = nullptr;    // "Açıklama"
  DBNavigator* DBNavigator1 = nullptr;
  QPushButton *BitBtnYeni = nullptr, *BitBtnKaydet = nullptr, *BitBtnDegistir = nullptr, *BitBtnSil = nullptr,
              *BitBtnIptal = nullptr, *BitBtnKapat = nullptr;
  EntryActions* actions = nullptr;

 protected:
  void showEvent(QShowEvent* event) override;
  void done(int result) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Kaydet();
  void Sil();

  Ariza_Formu& form_;
};
