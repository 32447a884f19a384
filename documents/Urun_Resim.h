// The pictures of one stock item ("Ürün Resimleri"): the rows of Stok_Resim
// of the current card of DataModule2->TableStok, through the shared
// DataModule2->ADOQueryUrun_Resim (its rules give a new row the card's code
// and "Ürün Resim", and every save the card's code again). Opened by name,
// modally, over the stock card or the document's other-values dialog, once
// the opener has put TableStok on the item:
//
//   WindowRequest r{QStringLiteral("TFormUrun_Resim")};
//   r.showing = Showing::Modal;
//   r.owner = this;
//   QVariant kayitNo;   // the chosen picture's Stok_Resim.Kayit_no
//   if (windows::exec(r, &kayitNo) == QDialog::Accepted) ...
//
// A picture file is stored as its bytes, a JPEG as the 32-bit bitmap of
// jpegAsBitmap (data/SharedRoutines.h), converted in memory. OK, Enter in the
// list and a double click choose the current row; OK with no picture row
// closes as cancelled. A description typed into the list is saved when the
// list is left and when the dialog closes, however it closes.
#pragma once
#include "common/PickerDialog.h"

class DBImage;
class Dataset;
class QLabel;

class TFormUrun_Resim : public PickerDialog {
  Q_OBJECT
 public:
  explicit TFormUrun_Resim(QWidget* parent = nullptr);
  ~TFormUrun_Resim() override;

  // DataModule2->ADOQueryUrun_Resim: "Select * From Stok_Resim Where
  // Stok_Kodu=:Mal_Kodu", the parameter from TableStok.
  Dataset& ADOQueryUrun_Resim;

  DataGrid* DBGrid1;     // Aciklama ("Açıklama")
  DBImage* DBImage1;     // REsim of the current row, scaled to fit
  QLabel* Label1;        // "Resmi Değiştirmek İsim Resmin Üzerine Çift Tıklayın"
  QPushButton* BitBtn3;  // "Resim Ekle"
  QPushButton* BitBtn4;  // "Sil"
  // BitBtn1 "OK" and BitBtn2 "İptal" are PickerDialog's.

  // "Resim Ekle": a picture file chosen in the file dialog becomes a new
  // row, its file name (without the folder) the description. The row is
  // saved in every case: a cancelled dialog leaves "Ürün Resim" without a
  // picture, and so does a file that cannot be read (its message follows).
  void BitBtn3Click();
  // "Sil": asks "Aktif Kaydı Silmek İstediğinize Eminisiniz...?" ("Kayıt
  // Silme"); Yes deletes the current row.
  void BitBtn4Click();
  // A double click on the picture: the current row's picture replaced by a
  // file chosen in the file dialog, the description kept; a file that
  // cannot be read is refused and the row keeps its picture.
  void DBImage1DblClick();

  // The file dialog's choice of files.
  static const QString kFilter;

  // Every result saves a description being typed first.
  void done(int result) override;

 protected:
  QVariant chosen() const override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  // A file name from the file dialog; empty when it was cancelled.
  QString pictureFile();
  bool shown_ = false;
};

// The dialog while it is open.
extern TFormUrun_Resim* FormUrun_Resim;
