// "Arızalı Mal Takibi": the window that types the item lines of the
// outgoing repair form window's current form, in place in its model's
// TableAriza_Alt (so the fee total, the line checks and the copy back to
// the incoming line run).
//
// Opened by name ("TFormGiden_Ariza_Alt") by the form window's "Arızalı
// Mallar", the form window its owner; one at most (asked again, the open one
// comes to the front); without an outgoing form window above the owner it
// does not open. A window beside the form window, closed with it.
//
// Buttons and keys: "&Yeni (F8)" (a new line, the product pick at once),
// "&Kaydet (F2)", "Değiştir (F7)", "&Sil (Ctrl+F10)" (asks first),
// "&İptal (F3)", "&Kapat (Esc)" (Esc gives up a line being typed, as in
// every entry window); Enter moves on; Up and Down move between the
// controls unless the grid has the focus. The picks: product
// (TFormCinsAra), staff (TFormPersonelAra) and serial (TFormAriza_Seri_No,
// the units bought from the supplier that are in stock), only while a line
// is typed. "&Yeni (F8)", "Değiştir (F7)" and "&Sil (Ctrl+F10)" first save
// a form being typed in the form window (its checks refuse with their
// warning), so the fee total of the lines is saved with the form. The staff
// names beside "Personel" are looked up from the staff table.
#pragma once
#include <QWidget>

class Ariza_Formu;
class DataGrid;
class DBComboBox;
class DBDateEdit;
class DBEdit;
class DBNavigator;
class DBNumberEdit;
class Dataset;
class EntryActions;
class QPushButton;
class QToolButton;

class TFormGiden_Ariza_Alt : public QWidget {
  Q_OBJECT

 public:
  explicit TFormGiden_Ariza_Alt(Ariza_Formu& form, QWidget* parent = nullptr);
  ~TFormGiden_Ariza_Alt() override;

  Dataset& lines() const;

  DBEdit* DBEditMal_Kodu = nullptr;  // shown only; the product pick gives it
  QToolButton* SpeedButtonUrun = nullptr;
  DBEdit* DBEditMal_Adi = nullptr;   // "Mal Adı"
  DBNumberEdit* DBEditAdet = nullptr;
  DBEdit* DBEditSeri_No = nullptr;
  QToolButton* SpeedButtonSeri = nullptr;
  DBEdit* DBEditAriza_Seb = nullptr;  // "Gidiş Sebebi"
  DBEdit* DBEditPersonel = nullptr;   // shown only; the staff pick gives it
  QToolButton* SpeedButtonPersonel = nullptr;
  DBEdit *DBEditPersonel_Ad = nullptr, *DBEditPersonel_Soyad = nullptr;
  DBDateEdit *DBDateEditFatura_Tar = nullptr, *DBDateEditIslem_Tarihi = nullptr, *DBDateEditSonuc_Tar = nullptr;
  DBNumberEdit* DBEditFatura_No = nullptr;
  DBEdit* DBEditYapilan_Islem = nullptr;  // "Yapılan İşlem"
  DBNumberEdit* DBEditUcret = nullptr;
  DBComboBox* DBComboBoxUcret_Kur = nullptr;
  DBEdit* DBEditAciklama = nullptr;
  DBNumberEdit *DBEditAlis_Fiyat = nullptr, *DBEditAlis_TL = nullptr;  // shown only
  DBEdit* DBEditAlis_Dov = nullptr;                                  // shown only
  DataGrid* DBGrid1 = nullptr;
  DBNavigator* DBNavigator1 = nullptr;
  QPushButton *BitBtnYeni = nullptr, *BitBtnKaydet = nullptr, *BitBtnDegistir = nullptr, *BitBtnSil = nullptr,
              *BitBtnIptal = nullptr, *BitBtnKapat = nullptr;
  EntryActions* actions = nullptr;

  void Buton_Enabled(bool browse);
  // A header being typed in the form window is saved before its lines
  // change; false, with the failed check's warning shown, when it may not
  // be saved.
  bool Baslik_Kaydet();
  void Yeni();
  void Kaydet();
  void Degistir();
  void Sil();
  void Iptal();
  void Urun_Sec();
  void Personel_Sec();
  void Seri_Sec();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  Ariza_Formu& form_;
};

// The open window; empty once it closed.
extern TFormGiden_Ariza_Alt* FormGiden_Ariza_Alt;
