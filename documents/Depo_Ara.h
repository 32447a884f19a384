// The stock of one item in each warehouse ("Depo Ara"): the rows of
// Depo_Stoklari for the item through the shared
// DataModule1->ADOQueryDepo_Stoklari, whose rules (new rows, the balance
// before a save) apply. Opened by name, modally, with the item's code:
//
//   WindowRequest r{QStringLiteral("TFormDepo_Ara")};
//   r.showing = Showing::Modal;
//   r.key = malKodu;
//   r.mode = "Kalan";        // see below
//   r.caption = ...;         // optional
//   QVariant depo;           // the chosen Depo_Kodu, a QString
//   if (windows::exec(r, &depo) == QDialog::Accepted) ...
//
// Modes:
//   (none)   every warehouse row of the item ("Depo Durumları")
//   "Kalan"  the warehouses in use (Depo.Kullanma not "True") where the item
//            has stock left, in their order of use (Depo.Oncelik): a line's
//            warehouse when stock may not go below zero
//   "Depo"   the item's rows of the warehouses defined in Depo (a row whose
//            warehouse is no longer defined is left out)
//   "Stok"   the stock card's: every row, and the edit panel below the
//            caption, whose "Yeni" and "Düzenle" add a warehouse row for the
//            item or change the current one's warehouse and critical stock
#pragma once
#include "common/PickerDialog.h"

class DBLookupCombo;
class DBNumberEdit;
class QFrame;
class QLabel;
class QPushButton;

class TFormDepo_Ara : public PickerDialog {
  Q_OBJECT
 public:
  explicit TFormDepo_Ara(QWidget* parent = nullptr);
  ~TFormDepo_Ara() override;

  QFrame* Panel1;                    // the edit panel, shown only for the stock card
  QLabel* Label1;                    // "Depo"
  DBLookupCombo* DBLookupComboBox1;  // Depo_Kodu, from the warehouses (DataModule2->TableDepo)
  QLabel* Label2;                    // "Kritik"
  DBNumberEdit* DBEdit1;             // Kritik_Stok
  QPushButton* BitBtn3;              // "Yeni", "Kaydet" while a row is edited
  QPushButton* BitBtn4;              // "Düzenle", "İptal" while a row is edited
  DataGrid* DBGrid1;                 // Depo_Kodu, Giren, Cikan, Kalan, Kritik_Stok; read-only

  // Lists the item's warehouse rows as the mode says (see above).
  void showItem(const QString& malKodu, const QString& mode);

  // "Yeni"/"Kaydet" and "Düzenle"/"İptal".
  void BitBtn3Click();
  void BitBtn4Click();

  // Closing posts a row being edited that names a warehouse and gives up
  // one that does not; a refused save keeps the dialog open.
  void done(int result) override;

 protected:
  void showEvent(QShowEvent* event) override;
  QVariant chosen() const override;

 private:
  // The buttons and the grid as the dataset's state says.
  void panelState();
  // Saves the row being edited; false (after the warning) when refused.
  bool save();
  QString malKodu_;
  int listener_ = 0;
};

// The dialog while it runs.
extern TFormDepo_Ara* FormDepo_Ara;
