// The other values of a document ("Diğer Bilgiler"): the header's reference
// contact, salesperson, maturity option date, VAT reduction and rounding,
// and the picture chosen for the current line. The dialog has no dataset of
// its own for them: its edits are bound to the opener's header, the picture
// number to the opener's line extension (the Satis_Alt_Devam row of the
// current line), and every change goes straight into them; the document's
// own save keeps the header's. Opened by name, modally:
//
//   WindowRequest r{QStringLiteral("TFormFat_Dig_Deg")};
//   r.showing = Showing::Modal;
//   r.owner = documentWindow;
//   r.dataSource = &header;                          // Satis_Islem row
//   r.extra.insert(QStringLiteral("Satis_Alt_Devam"),  // the line extension
//                  QVariant::fromValue(static_cast<void*>(&lineExtension)));
//   r.extra.insert(QStringLiteral("Mal_Kodu"), lineItem);  // optional
//   windows::exec(r);
//
// Without "Mal_Kodu" the line's item is read from Satis_Alt by the line
// extension's Kayit_no. Nothing is handed back.
#pragma once
#include <memory>

#include "common/PickerDialog.h"

class DBEdit;
class DBDateEdit;
class DBImage;
class DBNumberEdit;
class Dataset;
class QLabel;
class QLineEdit;
class QToolButton;

class TFormFat_Dig_Deg : public PickerDialog {
  Q_OBJECT
  std::unique_ptr<Dataset> pictures_;  // made before the reference to it below

 public:
  explicit TFormFat_Dig_Deg(QWidget* parent = nullptr);
  ~TFormFat_Dig_Deg() override;

  // Binds the header edits to header, the picture number to lineExtension
  // (either may be nullptr), fills the contact and salesperson texts from
  // the header and shows the line's picture. itemCode is the line's item;
  // empty: read from Satis_Alt by the line extension's Kayit_no.
  void bindDocument(Dataset* header, Dataset* lineExtension, const QString& itemCode = {});
  Dataset* header() const { return header_; }
  Dataset* lineExtension() const { return lineExtension_; }

  // "Select * From Stok_Resim Where Kayit_no=:Resim_No", the line
  // extension's Resim_No bound; empty when it names no picture.
  Dataset& ADOQueryUrun_Resimleri;

  QLabel* Label1;             // "Referansı"
  DBNumberEdit* DBEdit1;      // Referans_No of the header
  QToolButton* SpeedButton1;  // the contact search (F5 in DBEdit1)
  QLabel* Label2;             // "Referans Adı"
  QLineEdit* Edit1;           // the contact's Ad
  QLabel* Label3;             // "Referans Soyadı"
  QLineEdit* Edit2;           // the contact's Soyad
  QLabel* Label4;             // "Referans Tel"
  QLineEdit* Edit3;           // the contact's Tel
  QLabel* Label5;             // "Konumu"
  QLineEdit* Edit4;           // the contact's Konumu
  QLabel* Label6;             // "Satıcı Kodu"
  DBEdit* DBEdit2;            // Satici_Kodu of the header
  QToolButton* SpeedButton2;  // the staff picker (F5 in DBEdit2)
  QLabel* Label7;             // "Satıcı Adı"
  QLineEdit* Edit5;           // the employee's Eleman_Adi
  QLabel* Label8;             // "Satıcı Soyadı"
  QLineEdit* Edit6;           // the employee's Eleman_Soyadi
  QLabel* Label9;             // "Vade Opsiyonu"
  DBDateEdit* DBEdit3;        // Vade_Opsiyonu of the header
  QLabel* Label10;            // "Kdv İndirimi"
  DBNumberEdit* DBEdit4;      // Kdv_Indirimi of the header
  QLabel* Label11;            // "Yuvarlama"
  DBNumberEdit* DBEdit5;      // Yuvarlama of the header
  DBEdit* DBEdit6;            // Resim_No of the line extension, hidden
  DBImage* DBImage1;          // REsim of ADOQueryUrun_Resimleri
  // BitBtn1 (PickerDialog's) is "Kapat (F2)"; the dialog has no İptal.

  // The contact search (TFormKisiAra): the chosen contact's Kayit_No into
  // the header's Referans_No (the header put into editing), the contact
  // loaded (Kayit_Kisi_Ac) and its Ad, Soyad, Tel, Konumu shown.
  void SpeedButton1Click();
  // The staff picker (TFormPersonelAra): Eleman_Kodu into Satici_Kodu, the
  // name and surname shown.
  void SpeedButton2Click();
  // A double click on the picture: TableStok put on the line's item
  // (Stok_Bul), the item's pictures (TFormUrun_Resim); the chosen one's
  // Kayit_no into the line extension's Resim_No, saved, and shown.
  void DBImage1DblClick();
  // "Kapat (F2)": what is typed is written into the header, then closes.
  void BitBtn1Click();

  // The contact texts from DataModule1->TableKisiler (Kayit_Kisi_Ac) for
  // the header's Referans_No; empty without one above 0.
  void showContact();
  // The salesperson texts for the header's Satici_Kodu (a bound statement
  // over Eleman); empty when it is empty or names nobody.
  void showSalesperson();
  // ADOQueryUrun_Resimleri read again for the line extension's Resim_No.
  void showPicture();

 protected:
  QVariant chosen() const override { return {}; }
  bool keyOfDialog(QKeyEvent* event, QWidget* focus) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  QString lineItem() const;
  Dataset* header_ = nullptr;
  Dataset* lineExtension_ = nullptr;
  QString itemCode_;
  bool shown_ = false;
};

// The dialog while it is open.
extern TFormFat_Dig_Deg* FormFat_Dig_Deg;
