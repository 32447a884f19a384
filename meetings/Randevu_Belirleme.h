// The meeting window "Görüşmeler": one meeting in its boxes over the model
// Gorusme (meetings/Gorusme.h), the day list of its planned date beside
// them, the attendees and the products discussed below.
//
// Opened by the main menu's "Görüşmeler" (once: asked again, the open
// window comes to the front).
//
// Keys (each while its command is enabled): F8 "Yeni", F2 "Kaydet",
// F7 "Değiştir", Ctrl+F10 "Sil"; Enter, Up and Down move between the boxes.
//
// Windows it opens by name: TFormAdres_Cari_Ara (the customer),
// TFormPersonelAra (the staff member), TFormCinsAra (a product), the pick
// list TFormDeReAra (another print template), and the meeting windows
// TFormGorusenler ("Görüşen Şahıslar"), TFormRandevu_Ara ("Randevular"),
// TFormGrs_Prt ("Periyodik") and TFormHarcamalar ("Harcamalar"), modal and
// owned by the window; one the program lacks is reported as the registry
// reports it. Afterwards the meeting's lists and its day are read again.
#pragma once
#include <QWidget>

#include "meetings/Gorusme.h"
#include "platform/Dataset.h"

class DataGrid;
class DBCheckBox;
class DBComboBox;
class DBDateEdit;
class DBEdit;
class DBMemo;
class QAction;
class QGroupBox;
class QLabel;
class QPushButton;
class QToolBar;
class QToolButton;

class TFormRandevu_Belirleme : public QWidget, public Gorusme_Penceresi {
  Q_OBJECT

 public:
  explicit TFormRandevu_Belirleme(QWidget* parent = nullptr);
  ~TFormRandevu_Belirleme() override;
  Gorusme& gorusme() override { return model; }

  Gorusme model;
  // The extra print templates (Evrak_Dokum rows of the kind "Randevu").
  Dataset ADOQueryEvrak_Dokum;

  // The meeting.
  DBEdit *DBEditPersonel_Ad = nullptr, *DBEditPersonel_Soyad = nullptr;
  QToolButton* SpeedButtonPersonel = nullptr;
  DBEdit *DBEditMusteri_Ad = nullptr, *DBEditMusteri_Soyad = nullptr, *DBEditTel = nullptr;
  QToolButton* SpeedButtonMusteri = nullptr;
  DBEdit *DBEditAdres1 = nullptr, *DBEditAdres2 = nullptr, *DBEditAdres3 = nullptr;
  DBEdit *DBEditGor_Kisi = nullptr, *DBEditGor_Pozis = nullptr, *DBEditGor_Kont1 = nullptr,
         *DBEditGor_Kont2 = nullptr;
  DBEdit* DBEditKonu_Baslik = nullptr;
  DBComboBox *DBComboBoxSebep = nullptr, *DBComboBoxOnemlilik = nullptr, *DBComboBoxNetice = nullptr;
  DBDateEdit *DBDateEditBas_Ger_Tar = nullptr, *DBDateEditBit_Bek_Tar = nullptr;
  DBEdit *DBEditBas_Ger_Saat = nullptr, *DBEditBit_Bek_Saat = nullptr;
  DBCheckBox* DBCheckBoxTamamlandi = nullptr;  // "Görüşme Sonrası"
  DBDateEdit *DBDateEditBas_Tar = nullptr, *DBDateEditBit_Tar = nullptr;
  DBEdit *DBEditBas_Saat = nullptr, *DBEditBit_Saat = nullptr, *DBEditPuan = nullptr;
  DBEdit *DBEditAlinma_Tarih = nullptr, *DBEditAlinma_Saat = nullptr;
  DBMemo* DBMemoAciklama = nullptr;
  // The lists.
  DataGrid* DBGridGun = nullptr;       // the day list
  QLabel* LabelGun = nullptr;          // its day
  DataGrid* DBGridGorusen = nullptr;   // attendees
  DataGrid* DBGridUrunler = nullptr;   // products
  QPushButton *ButtonUrunEkle = nullptr, *ButtonUrunKaydet = nullptr, *ButtonUrunSil = nullptr,
              *ButtonUrunIptal = nullptr;
  QPushButton *ButtonSonraki = nullptr, *ButtonOnceki = nullptr, *ButtonBugun = nullptr, *ButtonAktif = nullptr;

  // The commands.
  QToolBar* ToolBar1 = nullptr;
  QAction *Yeni1 = nullptr, *Kaydet1 = nullptr, *Degistir1 = nullptr, *Sil1 = nullptr, *Iptal1 = nullptr,
          *Gorusenler1 = nullptr, *Randevular1 = nullptr, *Periyodik1 = nullptr, *Yazdir1 = nullptr,
          *DigerEvraklar1 = nullptr, *EvrakDuzenle1 = nullptr, *Harcamalar1 = nullptr,
          *Kapat1 = nullptr;

  void Yeni1Click();
  void Kaydet1Click();
  void Degistir1Click();
  void Sil1Click();
  void Iptal1Click();
  void Personel_Sec();
  void Musteri_Sec();
  void Urun_Ekle();
  void Urun_Sil();
  void Yazdir1Click();
  void DigerEvraklar1Click();
  void EvrakDuzenle1Click();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  void buildControls();
  void buildCommands();
  void updateStates();
  void tamamlandiClicked();
  void openByName(const char* windowClass, const char* askedBy);
  void showDay();

  class CommandKeys* keys_ = nullptr;
  int listener_ = -1, dayListener_ = -1, productListener_ = -1;
};

// The open window; empty once it closed.
extern TFormRandevu_Belirleme* FormRandevu_Belirleme;
