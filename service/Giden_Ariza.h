// The outgoing repair form window "Giden Arıza Formu": the units sent to a
// supplier or an outside service, over the model Giden_Ariza_Formu
// (service/Giden_Ariza_Formu.h): the supplier, the dates, the fee and the
// advance with their currencies and rates, the remaining fee, the cash desk,
// the notes and the accessories sent with the units.
//
// Opened by the main menu's "Giden Arızalar" (a "once" command: asked again,
// the open window comes to the front). It publishes TableIslem_Turu
// ("Select * From Islem_Turu", on the company), which the command locates on
// "Giden Arıza Formu". A request with key = a form's Kayit_no stands on that
// form (the tracking window's dispatch opens it so).
//
// Keys: Enter moves to the next control, Up and Down always to the previous
// and next one (a note box keeps them), Ctrl+L the calculator on a number,
// Esc closes while browsing. No function keys.
//
// Windows it opens by name: TFormMusAra (the supplier, only while a new
// form is typed), TFormGiden_Ariza_Alt ("Arızalı Mallar"), TFormAriza_Rapor
// ("Ara", its filter run), TFormAriza_Emanet (an accessory, caption
// "Arızalı Ürünle Giden Parça").
#pragma once
#include <QVariantMap>
#include <QWidget>

#include "platform/Dataset.h"
#include "service/Ariza_Penceresi.h"
#include "service/Giden_Ariza_Formu.h"

class DataGrid;
class DBComboBox;
class DBDateEdit;
class DBEdit;
class DBMemo;
class DBNavigator;
class DBNumberEdit;
class EntryActions;
class QPushButton;
class QToolButton;

class TFormGiden_Ariza_Form : public QWidget, public Ariza_Penceresi {
  Q_OBJECT

 public:
  explicit TFormGiden_Ariza_Form(QWidget* parent = nullptr);
  ~TFormGiden_Ariza_Form() override;
  Ariza_Formu& arizaFormu() override { return form; }

  // The kinds of the company; the command positions it on "Giden Arıza Formu".
  Dataset TableIslem_Turu;
  // The outgoing forms, their lines and accessories.
  Giden_Ariza_Formu form;

  DBEdit* DBEditMusteri_no = nullptr;     // "Sağlayıcı Firma", shown only
  QToolButton* SpeedButtonMusteri = nullptr;  // the supplier pick, while a new form is typed
  DBEdit *DBEditAd = nullptr, *DBEditSoyad = nullptr, *DBEditTel = nullptr;  // shown only
  DBDateEdit *DBDateEditTarih = nullptr, *DBDateEditVad_Edilen = nullptr, *DBDateEditTeslim_Edilen = nullptr;
  DBNumberEdit *DBEditServis_Ucr = nullptr, *DBEditServis_Ucr_Kur = nullptr;
  DBComboBox* DBComboBoxServis_Ucr_Doviz = nullptr;
  DBNumberEdit *DBEditPesinat_Ucr = nullptr, *DBEditPesinat_Ucr_Kur = nullptr;
  DBComboBox* DBComboBoxPesinat_Ucr_Doviz = nullptr;
  DBNumberEdit* DBEditKalan_Ucr = nullptr;  // shown only
  DBDateEdit* DBDateEditKalan_Vade_Tar = nullptr;
  DBComboBox* DBComboBoxKasa_Kodu = nullptr;
  DBMemo *DBMemoOnce = nullptr, *DBMemoSonra = nullptr;
  DataGrid* DBGridEmanet = nullptr;  // "ARIZALI ÜRÜNLE GİDEN PARÇALAR"
  DBNavigator* DBNavigator1 = nullptr;

  QPushButton *BitBtnYeni = nullptr, *BitBtnKaydet = nullptr, *BitBtnDegistir = nullptr, *BitBtnSil = nullptr,
              *BitBtnIptal = nullptr, *BitBtnYazdir = nullptr, *BitBtnArizali = nullptr, *BitBtnAra = nullptr,
              *BitBtnKapat = nullptr, *BitBtnEmanetYeni = nullptr, *BitBtnEmanetSil = nullptr;

  // The command states: browsing, or a form typed. While the lines window
  // types a line the commands that move or change the header are off too.
  void Buton_Enabled(bool browse);
  // A line of the current form is being typed in the lines window.
  bool Satir_Yaziliyor() const;
  void Musteri_Sec();
  void Yeni();
  void Kaydet();
  void Degistir();
  void Sil();
  void Iptal();
  // "Arızalı Mallar": the lines window, brought to the front or made.
  void Arizali_Mallar();
  // "Ara": the repair report, its filter run.
  void Ara();
  void Emanet_Yeni();
  void Emanet_Sil();
  // Stands on the form kayitNo; false when there is none, or while a form
  // or a line is typed.
  bool Kayit_Git(qint64 kayitNo);

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void buildControls();
  void formats();
  void updateStates();
  void fillLists();
  QWidget* controlOf(const QString& field) const;

  EntryActions* actions_ = nullptr;
  int headerListener_ = -1;
  int linesListener_ = -1;
};

// The open window; empty once it closed.
extern TFormGiden_Ariza_Form* FormGiden_Ariza_Form;
