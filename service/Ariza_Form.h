// The incoming repair form window "Gelen Arıza Formu": one repair form at a
// time over the model Ariza_Formu (service/Ariza_Formu.h), its header band
// above, the item lines and the services in grids, the charges and the
// service number below, the commands on the toolbar with their keys.
//
// Opened by the main menu's "Gelen Arızalar" (a "once" command). It
// publishes TableIslem_Turu ("Select * From Islem_Turu", on the company),
// which the command locates on "Gelen Ariza"; the forms listed are those
// of the kind it stands on (followed while no form is typed).
//
// Keys (each only while its command is enabled): F8 "Yeni", F2 "Kaydet",
// F7 "Değiştir", Ctrl+F10 "Sil", Esc "İptal", F6 the form's rates.
//
// Windows it opens by name: TFormAdres_Cari_Ara (the customer picker, at
// once after "Yeni"), TFormislem_Kuru ("Döviz Bilgileri", dataSource the
// form's Ariza_Kur rows), TFormTeknik_Servis_Ara ("Ara"), TFormMusteri_Modal_Ekle
// ("Müşteri Detay Bilgileri") and the sub-windows of the menu "Diğer
// İşlemler" (TFormAriza_Alt, TFormGAYAp_Islem, TFormGAEmanetleri,
// TFormKll_Parcalar, TFormArac_Kullanim, TFormAriza_Giderleri,
// TFormAriza_Rapor, TFormAriza_Seri_No, TFormAriza_Aktarim, TFormAriza_Odeme);
// one the program lacks is reported as the registry reports it.
#pragma once
#include <QVariantMap>
#include <QWidget>

#include "platform/Dataset.h"
#include "service/Ariza_Formu.h"
#include "service/Ariza_Penceresi.h"

class DataGrid;
class DBCheckBox;
class DBComboBox;
class DBDateEdit;
class DBEdit;
class DBMemo;
class DBNumberEdit;
class QAction;
class QMenu;
class QToolBar;
class QToolButton;

class TFormAriza_Form : public QWidget, public Ariza_Penceresi {
  Q_OBJECT

 public:
  explicit TFormAriza_Form(QWidget* parent = nullptr);
  ~TFormAriza_Form() override;
  Ariza_Formu& arizaFormu() override { return form; }

  // The kinds of the company; the command positions it on "Gelen Ariza".
  Dataset TableIslem_Turu;
  // The forms of the kind and their lists.
  Ariza_Formu form;

  // The header band.
  DBEdit* DBEditMusteri_no = nullptr;  // "Müşteri No", read-only and disabled
  QToolButton* SpeedButtonMusteri = nullptr;  // the customer picker, only while a new form is typed
  DBEdit *DBEditAd = nullptr, *DBEditSoyad = nullptr, *DBEditTel = nullptr;
  DBEdit *DBEditYetkili = nullptr, *DBEditGorevi = nullptr, *DBEditEMail = nullptr;
  DBEdit *DBEditAdres1 = nullptr, *DBEditAdres2 = nullptr, *DBEditSemt = nullptr, *DBEditIlce = nullptr,
         *DBEditIl = nullptr;
  DBDateEdit* DBDateEditTarih = nullptr;        // "Tarih"
  DBEdit* DBEditSaat = nullptr;                 // "Saat", Rnd_Aln_Saat
  DBNumberEdit* DBEditServis_No = nullptr;      // "Servis No", Ariza_Form_No
  DBComboBox* DBComboBoxServis_Grubu = nullptr;  // "Servis Grubu": the Servis_Grubu list
  DBDateEdit* DBDateEditTeslim = nullptr;       // "Teslim Tarihi"
  DBCheckBox *DBCheckBoxGarantili = nullptr, *DBCheckBoxSozlesmeli = nullptr, *DBCheckBoxYerinde = nullptr,
             *DBCheckBoxTamamlandi = nullptr;
  DBDateEdit* DBDateEditYrn_Srv_Tar = nullptr;  // "Yerinde Servis": date
  DBEdit* DBEditYrn_Srv_Saat = nullptr;          // and time
  DBEdit* DBEditPersonel = nullptr;              // "Randevuyu Alan Personel", shown only
  QToolButton* SpeedButtonPersonel = nullptr;    // its staff picker, while a form is typed
  DBEdit *DBEditPersonel_Ad = nullptr, *DBEditPersonel_Soyad = nullptr;  // its looked-up name, shown only
  DBEdit* DBEditOnaylayan = nullptr;             // "İşlem Onayları": code, shown only
  QToolButton* SpeedButtonOnaylayan = nullptr;   // its staff picker, while a form is typed
  DBEdit *DBEditOnaylayan_Ad = nullptr, *DBEditOnaylayan_Soyad = nullptr;  // shown only
  DBDateEdit* DBDateEditOnay_Tarihi = nullptr;   // "Onay Tarihi"
  DBMemo *DBMemoOnce = nullptr, *DBMemoSonra = nullptr;  // "Servis Öncesi Not", "Servis Sonrası Not"
  // The lists.
  DataGrid* DBGridAriza_Alt = nullptr;       // item lines
  DataGrid* DBGridTeknik_Servis = nullptr;   // services
  // The charges.
  DBNumberEdit *DBEditServis_Ucr = nullptr, *DBEditTeknik_Servis_Bedeli = nullptr, *DBEditSrv_Ucreti = nullptr,
               *DBEditYol_Ucreti = nullptr, *DBEditToplam_Bedel = nullptr, *DBEditPesinat_Ucr = nullptr,
               *DBEditKalan_Ucr = nullptr;

  // The toolbar.
  QToolBar* ToolBar1 = nullptr;
  QAction *Yeni1 = nullptr, *Kaydet1 = nullptr, *Degistir1 = nullptr, *Sil1 = nullptr, *Iptal1 = nullptr,
          *Ara1 = nullptr, *Yazdir1 = nullptr, *DigerIslemler1 = nullptr, *Kapat1 = nullptr;
  // The pop-up "Diğer İşlemler", in its order.
  QMenu* PopupMenu1 = nullptr;
  QAction *ArizaTakip1 = nullptr, *HizmetTakip1 = nullptr, *AksesuarTakip1 = nullptr, *ParcaTalep1 = nullptr,
          *AracTakip1 = nullptr, *DigerKayitlar1 = nullptr, *UrunIsTakibi1 = nullptr, *SeriNoArama1 = nullptr,
          *VeriAlma1 = nullptr, *CariOdeme1 = nullptr, *DovizBilgileri1 = nullptr, *Faturalandir1 = nullptr,
          *FaturayaGit1 = nullptr, *MusteriDetay1 = nullptr;

  // The command states: browse after a save, a cancel and at start; not
  // while a form is typed.
  void Buton_Enabled(bool browse);
  // The customer-with-address search; on OK the header takes the customer
  // (Ariza_Formu::Musteri_Doldur).
  void Musteri_Sec();
  // The staff pickers (TFormPersonelAra): the staff member who took the
  // job (Personel) and the one who approved it (code, name, surname).
  void Personel_Sec();
  void Onaylayan_Sec();

  void Yeni1Click();
  void Kaydet1Click();
  void Degistir1Click();
  void Sil1Click();
  void Iptal1Click();
  void Ara1Click();
  void DovizBilgileri1Click();
  void MusteriDetay1Click();
  void UrunIsTakibi1Click();
  void SeriNoArama1Click();

 protected:
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void buildControls();
  void buildCommands();
  void formats();
  void updateStates();
  void openByName(const char* windowClass, const char* askedBy, bool needsForm);
  bool formCurrent() const;
  // Puts the focus on the lines when the box that had it takes no typing now.
  void keepFocus();
  void fillServisGrubu();
  // The model on the kind TableIslem_Turu stands on, while no form is typed.
  void followKind();

  class CommandKeys* keys_ = nullptr;
  class EntryActions* actions_ = nullptr;
  int headerListener_ = -1;
  int settingsListener_ = -1;  // on the company's settings (Sistem)
};

// The open window; empty once it closed.
extern TFormAriza_Form* FormAriza_Form;
