// The address search ("Adres Ara"): the delivery addresses (Adres) of the
// current customer, or of every customer, beside the details of the shared
// address and customer datasets. Scrolling the list positions
// DataModule2->TableMusteri on the address's customer and
// DataModule2->TableAdres on the address, so the opener reads the chosen
// address there as well as from the choice.
//
// Opened by name, modally:
//   WindowRequest r{QStringLiteral("TFormAdres_Ara")};
//   r.showing = Showing::Modal;
//   r.extra["Label25"] = "Ara";   // every customer's addresses; without it
//                                 // those of TableMusteri's current customer
//   std::unique_ptr<QWidget> w(windows::create(r));
//   const int result = dialogs::exec(*qobject_cast<QDialog*>(w.get()));
// Results: 1 (OK, a double click): an address was chosen; its choice is the
// address row (every Adres column as the database model spells it) with
// "Musteri_No", its customer's number. 4 ("Fatura Adresini Al"): the
// customer card's own address is wanted; its choice is the customer row
// (every Musteri column). Anything else chooses nothing.
#pragma once
#include <memory>

#include "common/PickerDialog.h"

class DBCheckBox;
class DBEdit;
class DBNavigator;
class Dataset;
class QGroupBox;
class QLabel;
class QLineEdit;

// The captions of the address fields by the customer's Firma: address line
// 1, line 2, the related person and the district field.
struct AddressLabels {
  QString line1, line2, related, district;
};
AddressLabels addressLabelsFor(const QString& firma);

class TFormAdres_Ara : public PickerDialog {
  Q_OBJECT
  std::unique_ptr<Dataset> adres_;  // made before the reference to it below

 public:
  explicit TFormAdres_Ara(QWidget* parent = nullptr);
  ~TFormAdres_Ara() override;

  // The addresses listed: "Select Adres.* From Adres,Musteri" joined on the
  // customer's number, narrowed by the search edit last changed.
  Dataset& ADOQueryAdres;

  // The mode switch, never shown: "Label25" (as made) lists the current
  // customer's addresses, any other caption those of every customer.
  QLabel* Label25;
  bool allCustomers() const;

  QLabel* Label1;     // "Tip"
  QLineEdit* Edit1;   // the beginning of Adres_Tip
  QLabel* Label2;     // by Firma ("Adres1")
  QLineEdit* Edit2;   // the beginning of Adres1
  QLabel* Label3;     // by Firma ("Adres2")
  QLineEdit* Edit3;   // the beginning of Adres2
  QLabel* Label4;     // by Firma ("İlgili")
  QLineEdit* Edit4;   // the beginning of Adres3
  DataGrid* DBGrid1;  // "Tip" (Adres_Tip), Adres1, Adres2, "İlgili" (Adres3); read-only

  // "Adres Bilgisi": DataModule2->TableAdres, shown only.
  QGroupBox* GroupBox1;
  QLabel *Label5, *Label6, *Label7, *Label8, *Label9, *Label10, *Label11, *Label12, *Label13, *Label14, *Label15;
  DBEdit *DBEdit1, *DBEdit2, *DBEdit3, *DBEdit4, *DBEdit5, *DBEdit6, *DBEdit7, *DBEdit8, *DBEdit9, *DBEdit10,
      *DBEdit11;  // Adres_Tip, Adres1, Adres2, Adres3, Semt, Posta_Kod, Ilce, Il, Ulke, Tel, Fax
  DBCheckBox *DBCheckBox1, *DBCheckBox2, *DBCheckBox3;  // "Ev", "Posta", "İş"
  DBNavigator* DBNavigator1;

  // "Fatura Adresi": DataModule2->TableMusteri, shown only.
  QGroupBox* GroupBox2;
  DBEdit *DBEdit12, *DBEdit13, *DBEdit14, *DBEdit15, *DBEdit16, *DBEdit17, *DBEdit18, *DBEdit19, *DBEdit20, *DBEdit21,
      *DBEdit22, *DBEdit23;  // Ad, Soyad, Firma, Adres1, Adres2, Semt, Ilce, Il, Vergi_Daire,
                             // Vergi_no, Tel, Mus_Fax
  QPushButton* BitBtn3;      // "Fatura Adresini Al": closes with 4

  // Relabels the address fields, search edits and grid titles by the
  // current customer's Firma.
  void Etiketler();
  // Lists the addresses whose field begins with text (every one for an
  // empty text), ordered by field; the text is bound and taken literally.
  void Ara(const QString& field, const QString& text);
  // After the list moved: TableMusteri on the row's customer (relabelled
  // when it changed), TableAdres on the row's address.
  void ADOQueryAdresAfterScroll();

  void done(int result) override;

 protected:
  QVariant chosen() const override;
  void showEvent(QShowEvent* event) override;

 private:
  QString customerNumber() const;
  int listener_ = 0;
  bool shown_ = false;
  bool following_ = false;
};

// The dialog while it is open.
extern TFormAdres_Ara* FormAdres_Ara;
