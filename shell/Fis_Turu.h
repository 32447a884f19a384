// The document type profiles (Fis_Turu): named sets of switches a sales or
// purchase document carries (stock, current accounts, accounting, pricing,
// VAT) and the colours the profile is shown in. The window edits the table
// through a dataset of its own on the company database; after a save the
// shared profile dataset DataModule1->TableFis_Turu is opened again, so
// document windows read the change.
//
// The reserved profiles ("FATURALANDI", "VARSAYILAN", "EXPRESS", "IPTAL")
// and every profile a document names (Satis_Islem.Faturalandi) keep their
// decisive switches: only the colours, the price level, "Kdv Yansıt",
// "Alış Fiyatını Yansıtma", "Express" and "Muhasebe Entegre" can change.
// The name of a saved profile never changes, and no profile is deleted here.
//
// A child window of the frame, one at a time (FormFis_Turu).
#pragma once
#include <QWidget>

class DBCheckBox;
class DBComboBox;
class DBEdit;
class Dataset;
class EntryActions;
class QPushButton;

class TFormFis_Turu : public QWidget {
  Q_OBJECT
 public:
  explicit TFormFis_Turu(QWidget* parent = nullptr);
  ~TFormFis_Turu() override;

  // The window's own dataset on Fis_Turu.
  Dataset& TableFis_Turu();

  DBEdit* DBEdit1;            // Fis_Adi, upper case, only while new
  QPushButton* SpeedButton1;  // the profile picker TFormFis_Tur_Ara
  DBCheckBox* DBCheckBox1;    // Kar_E
  DBEdit* DBEdit2;            // Kar
  DBComboBox* DBComboBox1;    // Kdv_Ekle ("Kdv Durum"): " ", "Dahil", "Dahil Değil"
  DBComboBox* DBComboBox2;    // Kdv_Goster ("Kdv Hesap"): "", "-", "+"
  DBCheckBox* DBCheckBox2;    // Kdv_Oran_E
  DBEdit* DBEdit3;            // Kdv_Oran
  DBComboBox* DBComboBox3;    // Fis_Turu: "İrsaliyeli Fatura", "Fatura", "Fiş"
  DBEdit* DBEdit4;            // Renk
  QPushButton* SpeedButton2;  // colour of Renk
  DBEdit* DBEdit5;            // Text_Renk
  QPushButton* SpeedButton3;  // colour of Text_Renk
  DBComboBox* DBComboBox4;    // Uyg_Sat_Fiyat: " ", "Satış Fiyatı1" .. "Satış Fiyatı4"
  DBComboBox* DBComboBox5;    // Kdv_Yansit: " ", "Dahil", "Dahil Değil"
  DBCheckBox* DBCheckBox3;    // Stok_Entegre
  DBCheckBox* DBCheckBox4;    // Cari_Entegre
  DBCheckBox* DBCheckBox5;    // Alis_Fiyat_Uyg
  DBCheckBox* DBCheckBox6;    // Express
  DBCheckBox* DBCheckBox7;    // Muhasebe_Enteg
  QPushButton* BitBtnYeni;
  QPushButton* BitBtnKaydet;
  QPushButton* BitBtnDegis;
  QPushButton* BitBtniptal;
  QPushButton* BitBtn1;  // Kapat
  EntryActions* actions;

  // F8: a new profile with its defaults, every switch open.
  void BitBtnYeniClick();
  // F2: an empty name or "Fiş Türü" takes the focus; a name already given
  // is told ("Tekarlanan Fiş Adı") and the profile stays new.
  void BitBtnKaydetClick();
  // The picker of profiles; on OK the window moves to the chosen one.
  void SpeedButton1Click();
  // The colour dialogs of Renk and Text_Renk.
  void SpeedButton2Click();
  void SpeedButton3Click();
  // Whether the current profile is reserved or named by a document (read
  // from the database now).
  bool isProtected();

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  void build();
  void updateStates();
  void showColours();
  void chooseColour(const char* field, const char* caption);
  void reopenShared();

  struct Private;
  Private* d;
};

extern TFormFis_Turu* FormFis_Turu;
