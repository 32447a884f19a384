// The repair tracking window "Arıza Takip": one faulty item of the open
// incoming repair form at a time. It has no repair data of its own: its
// boxes are bound to the form's header, item lines and line staff
// (Ariza_Formu::TableAriza_Form, TableAriza_Alt, TableAriza_Alt_Pers), so
// the form's rules (defaults, totals, the warning of earlier repairs, the
// completed lock) run from what is typed here.
//
// Opened by name, modally: by the repair window's "Arıza Takip" (owner: the
// repair window) and by the shell after "Gelen Arızalar" when
// Ana_Sistem2.Servis_Parca_Basla is "True" (owner: the main window; the
// open repair window's form is taken then). Without an open repair form
// nothing opens.
//
// Keys (each only while its button is enabled): F8 "Yeni", F2 "Kaydet",
// F7 "Değiştir", Ctrl+F10 "Sil", F3 "İptal", Esc "Kapat"; Enter moves to
// the next control (not in a memo or a grid), Up and Down to the previous
// and next one (not in a grid, a list, a date or a memo); Ctrl+Delete on
// "Servis Grubu" empties it. "Diğer İşlemler" waits while a line or the
// header is typed.
//
// "Sağlayıcı Firma" sends the current item to its supplier: the outgoing
// repair form made for this incoming form (Gelis_Form = its Kayit_no) and
// its line for this item (Gelis_Form = the line's Kayit_no) are found or
// made, and the item's Suan_Islem notes the dispatch, all in one
// transaction; the outgoing window TFormGiden_Ariza_Form is then offered.
#pragma once
#include <QDialog>

#include "platform/Dataset.h"

class Ariza_Formu;
class CommandKeys;
class DataGrid;
class DBCheckBox;
class DBComboBox;
class DBDateEdit;
class DBEdit;
class DBMemo;
class DBNumberEdit;
class QAction;
class QLineEdit;
class QMenu;
class QPushButton;
class QToolButton;

class TFormAriza_Alt : public QDialog {
  Q_OBJECT

 public:
  TFormAriza_Alt(Ariza_Formu& form, QWidget* parent);
  ~TFormAriza_Alt() override;

  Ariza_Formu& form;

  // The outgoing forms made for the current incoming form and their lines
  // (Sira_No = the outgoing form's Kayit_no).
  Dataset TableGiden_Ariza;
  Dataset TableGiden_Ariza_Alt;

  // The header.
  DBDateEdit* DBDateEditTarih = nullptr;
  DBEdit* DBEditSaat = nullptr;
  DBNumberEdit* DBEditForm_No = nullptr;
  DBEdit *DBEditMusteri_no = nullptr, *DBEditMusteri_Ad = nullptr;
  QToolButton* SpeedButtonMusteri = nullptr;
  DBComboBox* DBComboBoxServis_Grubu = nullptr;
  // The item lines and the staff of the current one.
  DataGrid* DBGridAriza_Alt = nullptr;
  DataGrid* DBGridPersonel = nullptr;
  QPushButton *BtnPersEkle = nullptr, *BtnPersDegistir = nullptr, *BtnPersSil = nullptr;
  // The current line.
  DBEdit *DBEditPersonel_Ad = nullptr, *DBEditPersonel_Soyad = nullptr;
  QToolButton* SpeedButtonPersonel = nullptr;
  DBEdit *DBEditUrun_Grubu = nullptr, *DBEditUrun_Marka = nullptr, *DBEditUrun_Model = nullptr;
  QToolButton *SpeedButtonGrup = nullptr, *SpeedButtonMarka = nullptr, *SpeedButtonModel = nullptr;
  // The group and the brand definitions windows (TFormMal_Grup, TFormMarkaModel).
  QToolButton *SpeedButtonGrupTanim = nullptr, *SpeedButtonMarkaTanim = nullptr;
  DBDateEdit* DBDateEditFatura_Tar = nullptr;
  DBEdit* DBEditFatura_No = nullptr;
  QLineEdit* EditFirma_Adi = nullptr;  // "Sağ. Firma": the supplier's name, shown only
  QToolButton* SpeedButtonSaglayici = nullptr;
  DBDateEdit* DBDateEditA_Fatura_Tar = nullptr;
  DBEdit* DBEditA_Fatura_No = nullptr;
  DBEdit *DBEditSat_Fiyat = nullptr, *DBEditSat_Dov = nullptr, *DBEditSat_TL = nullptr;
  DBEdit *DBEditAlis_Fiyat = nullptr, *DBEditAlis_Dov = nullptr, *DBEditAlis_TL = nullptr;
  DBEdit *DBEditMal_Adi = nullptr, *DBEditAdet = nullptr, *DBEditSeri_No = nullptr;
  QToolButton* SpeedButtonSeri = nullptr;  // the sale of a serial (Seri_Satis_Bul)
  QToolButton* SpeedButtonUrun = nullptr;
  DBMemo* DBMemoAriza_Seb = nullptr;  // "Geliş Sebebi"
  DBEdit* DBEditGaranti_Suresi = nullptr;
  DBDateEdit* DBDateEditGaran_Bitim = nullptr;
  DBCheckBox* DBCheckBoxGaranti_Takibi = nullptr;
  DBMemo* DBMemoSuan_Islem = nullptr;  // "Yapılan İşlem"
  DBDateEdit *DBDateEditIslem_Tarihi = nullptr, *DBDateEditSonuc_Tar = nullptr;
  DBCheckBox *DBCheckBoxAriza_Sevk = nullptr, *DBCheckBoxYapilan_Islem = nullptr;
  DBMemo *DBMemoAciklama = nullptr, *DBMemoUyari = nullptr;

  // The buttons.
  QPushButton *BtnYeni = nullptr, *BtnYeniServis = nullptr, *BtnKaydet = nullptr, *BtnDegistir = nullptr,
              *BtnSil = nullptr, *BtnIptal = nullptr, *BtnKapat = nullptr, *BtnSaglayici = nullptr,
              *BtnDegisim = nullptr, *BtnDiger = nullptr;
  // The pop-up "Diğer İşlemler".
  QMenu* PopupMenu1 = nullptr;
  QAction *HizmetTakip1 = nullptr, *AksesuarTakip1 = nullptr, *ParcaTalep1 = nullptr, *AracTakip1 = nullptr,
          *DigerKayitlar1 = nullptr, *UrunIsTakibi1 = nullptr, *SeriNoArama1 = nullptr, *CariOdeme1 = nullptr,
          *DovizBilgileri1 = nullptr, *MusteriDetay1 = nullptr, *ServisFormunaDon1 = nullptr;

  // The command states: browse while no line is typed.
  void Buton_Enabled(bool browse);

  void YeniClick();
  void YeniServisClick();
  void KaydetClick();
  void DegistirClick();
  void SilClick();
  void IptalClick();

  // The picks.
  void Urun_Sec();       // the customer's products (Stok_Detay.Aciklama13 = Musteri_no)
  void Personel_Sec();   // the line's staff member
  void Saglayici_Sec();  // the line's supplier (a customer card)
  bool Musteri_Sec();    // the header's customer; true when one was chosen
  void Grup_Sec();
  void Marka_Sec();
  void Model_Sec();
  void Seri_Sec();  // the sale of the unit by its serial, on the scheme in use
  // The staff of the line.
  void Pers_Ekle();
  void Pers_Degistir();
  void Pers_Sil();

  // "Sağlayıcı Firma": checks, questions, Sevk_Et and the outgoing window.
  void SaglayiciFirmaClick();
  // The dispatch's writes in one transaction; the outgoing form's Kayit_no.
  qint64 Sevk_Et();
  // "Ürün Değişim": the serial exchange window on the current line.
  void UrunDegisimClick();

  // The header's service group (empty: none); see the window's notes.
  void Servis_Grubu_Yaz(const QString& grup);
  // Brings the definitions window of the class to the front, or opens it.
  void Tanim_Ac(const QString& windowClass);

  // The supplier's name of the current line; empty without one.
  QString Firma_Adi() const;

 protected:
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void done(int result) override;

 private:
  void buildControls();
  void buildCommands();
  void updateStates();
  void showSupplier();
  void showWarning();
  bool locked() const;
  bool lineEditing() const;
  void openByName(const char* windowClass, const char* askedBy, bool needsForm);
  void pickInto(const char* field, const QString& value);

  CommandKeys* keys_ = nullptr;
  QAction *Yeni1 = nullptr, *Kaydet1 = nullptr, *Degistir1 = nullptr, *Sil1 = nullptr, *Iptal1 = nullptr,
          *Kapat1 = nullptr;
  int lineListener_ = -1, headerListener_ = -1;
  QString seriDenetlenen_;  // the serial last checked for earlier repairs on the typed line
};
