// The quick customer dialog ("Müşteri Ekle"): the customer of a document
// typed straight into the document's header when the customer has no card
// yet. It has no dataset of its own: every edit is bound to the header the
// opener names, which the opener has put into editing and given the new
// Musteri_No and Cari_Kod (both shown read-only here). The card itself is
// written by the document's save.
//
// Opened by name, modally, over the document window:
//   WindowRequest r{QStringLiteral("TFormMusteriEkle")};
//   r.showing = Showing::Modal;
//   r.owner = documentWindow;
//   r.dataSource = &TableSatis_Isl_Irs;   // the header, in editing
//   QVariant typed;                        // Musteri_No, Cari_Kod, Ad, Soyad, ...
//   if (windows::exec(r, &typed) == QDialog::Accepted) ...
//
// OK checks "Müşteri No", "Ad" and "Cari Kod" in that order; the first one
// empty is refused and gets the focus, the dialog stays open. İptal (Esc,
// the close box) gives up the header's whole pending edit: the opener
// learns that no customer was made. A name and surname are kept in capitals.
#pragma once
#include "common/PickerDialog.h"

class DBEdit;
class Dataset;
class QLabel;
class QToolButton;

class TFormMusteriEkle : public PickerDialog {
  Q_OBJECT
 public:
  explicit TFormMusteriEkle(QWidget* parent = nullptr);
  ~TFormMusteriEkle() override;

  // Binds every data edit to the same-named columns of the header.
  void bindHeader(Dataset* header);
  Dataset* header() const { return header_; }

  QLabel* Label1;             // "Müşteri No"
  DBEdit* DBEdit1;            // Musteri_No, read-only
  QLabel* Label2;             // "Cari Kod"
  DBEdit* DBEdit2;            // Cari_Kod, read-only
  QLabel* Label3;             // "Ad"
  DBEdit* DBEdit3;            // Ad
  QLabel* Label4;             // "Soyad"
  DBEdit* DBEdit4;            // Soyad
  QLabel* Label5;             // "Telefon"
  DBEdit* DBEdit5;            // Telefon
  QLabel* Label6;             // "Adres"
  DBEdit* DBEdit6;            // Adres1
  DBEdit* DBEdit7;            // Adres2
  QLabel* Label7;             // "Semt"
  DBEdit* DBEdit8;            // Semt
  QToolButton* SpeedButton1;  // the district picker
  QLabel* Label8;             // "İlçe"
  DBEdit* DBEdit9;            // Ilce
  QLabel* Label9;             // "İl"
  DBEdit* DBEdit10;           // Il
  QLabel* Label10;            // "Vergi Dairesi"
  DBEdit* DBEdit11;           // Vergi_Dairesi
  QLabel* Label11;            // "Vergi No"
  DBEdit* DBEdit12;           // Vergi_Numarasi
  // BitBtn1 "OK" and BitBtn2 "İptal" are PickerDialog's.

  // OK: the three checks, then closes accepted with the typed customer as
  // the choice. A check that fails throws UserError after focusing its edit.
  void BitBtn1Click();
  // "Semt Ara" over the districts (DataModule2->TableSemt): the district
  // chosen becomes the header's Semt; a cancelled picker changes nothing.
  void SpeedButton1Click();
  // Leaving the name or surname: the field in capitals, the Turkish way,
  // written only when that changes it.
  void upperCaseName(DBEdit* edit);

  // Every result other than OK gives up the header's pending edit.
  void done(int result) override;

 protected:
  QVariant chosen() const override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  Dataset* header_ = nullptr;
  bool shown_ = false;
};

// The dialog while it is open.
extern TFormMusteriEkle* FormMusteriEkle;
