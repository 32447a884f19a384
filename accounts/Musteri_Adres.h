// The further addresses of one customer ("Müşteri Adresleri"): the rows of
// Adres that DataModule2->TableAdres lists for the customer current in
// TableMusteri, edited on the first page and listed on the second. The
// captions of the first address lines follow the customer's type
// (Musteri.Firma): a university, an institution or a private company names
// them after its own parts.
//
// Opened by name, modally, once the customer is current in TableMusteri:
//   WindowRequest r{"TFormMusteri_Adres"};
//   r.showing = Showing::Modal;
//   windows::exec(r);
#pragma once
#include <QDialog>
#include <QStringList>

class DBCheckBox;
class DBEdit;
class DBLookupCombo;
class DataGrid;
class EntryActions;
class QLabel;
class QPushButton;
class QTabWidget;

class TFormMusteri_Adres : public QDialog {
  Q_OBJECT
 public:
  explicit TFormMusteri_Adres(QWidget* parent = nullptr);
  ~TFormMusteri_Adres() override;

  // The captions of Adres1, Adres2, Adres3 and Semt for a customer type.
  static QStringList captionsFor(const QString& firma);
  // Captions the address lines after the current customer's type.
  void applyCaptions();

  DBEdit *DBEditAd, *DBEditSoyad, *DBEditNo;  // TableMusteri: Ad, Soyad, Musteri_No (read-only)
  QTabWidget* PageControl1;
  DBLookupCombo* DBLookupComboBox1;                           // Adres_Tip
  DBEdit *DBEdit1, *DBEdit2, *DBEdit3;                        // Adres1, Adres2, Adres3
  DBEdit* DBEdit4;                                            // Yetkili_Konm
  DBEdit* DBEdit5;                                            // EMail
  DBEdit* DBEdit6;                                            // Semt
  DBEdit* DBEdit7;                                            // Posta_Kod
  DBEdit* DBEdit8;                                            // Ilce
  DBEdit* DBEdit9;                                            // Il
  DBEdit* DBEdit10;                                           // Ulke
  DBEdit* DBEdit11;                                           // Tel
  DBEdit* DBEdit12;                                           // Fax
  DBCheckBox *DBCheckBoxEv, *DBCheckBoxPosta, *DBCheckBoxIs;  // Ev, Posta, Is_Adres
  QLabel *Label1, *Label2, *Label3, *Label4;                  // captions of Adres1, Adres2, Adres3, Semt
  QPushButton* BitBtn5;                                       // district picker
  QPushButton* BitBtn11;                                      // province picker
  DataGrid* DBGrid1;                                          // "Adres Listesi"
  EntryActions* actions;

  void BitBtn5Click();
  void BitBtn11Click();

 protected:
  void showEvent(QShowEvent* event) override;
  void done(int result) override;

 private:
  void Buton_Durum();
  int listener_ = 0;
};
