// What the repair form's small row windows share ("Araç Kullanımı", "Teknik
// Mesai"): one of the form's own lists shown read-only in DBGrid1 above the
// boxes of its current row, which take typing only after "Yeni" or
// "Değiştir", and the bar of six buttons Yeni, Kaydet, Değiştir, Sil,
// İptal, Kapat with their keys (F8, F2, F7, Ctrl+F10, Esc).
//
// A window of this shape lays out its own columns and boxes and keeps what
// is its own: when "Yeni" may run, what "Yeni" does, the field a save needs
// and its message, the question before a delete. The rest is here: the
// buttons' states (Buton_Durum), the save that keeps the focus with the
// window and, when the form's rules refuse the row, puts it on the box to
// correct, the delete that asks first, and the row given up when the window
// closes.
//
// The accessory windows ("Gelen Arıza Emanetleri", "Arızalı Ürünle Gelen
// Parça") edit otherwise and keep their own class; they take only their bar
// of six buttons from bitBtnKomutlari().
#pragma once
#include <QDialog>
#include <array>
#include <initializer_list>

#include "platform/DataGrid.h"

class Ariza_Formu;
class DataControl;
class Dataset;
class EntryActions;
class QLabel;
class QPushButton;
class QVBoxLayout;

// The six buttons of the windows that name them BitBtnYeni … BitBtnKapat,
// captioned in the order Yeni, Kaydet, Değiştir, Sil, İptal, Kapat, in a
// row of their own at the foot of layout; and the window's EntryActions over
// rows, which adopts them.
EntryActions* bitBtnKomutlari(QDialog* window, QVBoxLayout* layout, Dataset* rows,
                              const std::array<const char*, 6>& captions, QPushButton*& yeni, QPushButton*& kaydet,
                              QPushButton*& degistir, QPushButton*& sil, QPushButton*& iptal, QPushButton*& kapat);

class Ariza_Alt_Pencere : public QDialog {
  Q_OBJECT
 public:
  ~Ariza_Alt_Pencere() override;

  Ariza_Formu& form;

  DataGrid* DBGrid1;  // the rows, read-only
  QPushButton* BtnYeni;
  QPushButton* BtnKaydet;
  QPushButton* BtnDegistir;
  QPushButton* BtnSil;
  QPushButton* BtnIptal;
  QPushButton* BtnKapat;
  EntryActions* actions = nullptr;

  // The buttons for the list's state: while a row is typed only "Kaydet"
  // and "İptal", the list disabled; otherwise "Yeni" where yeniOlur(),
  // "Değiştir" and "Sil" on a row, and "Kapat".
  virtual void Buton_Durum();

  // Closing gives up a row still typed.
  void done(int result) override;

 protected:
  // Opens rows when it is not open yet and makes the bar and DBGrid1.
  Ariza_Alt_Pencere(Ariza_Formu& form, Dataset& rows, QWidget* parent);

  // Whether a new row may be typed now.
  virtual bool yeniOlur() const = 0;
  // The actions of "Yeni", "Kaydet" and "Sil" (and their keys).
  virtual void BtnYeniClick() = 0;
  virtual void BtnKaydetClick() = 0;
  virtual void BtnSilClick() = 0;

  // DBGrid1 with these columns over the rows, under the bar.
  void listeKur(const QVector<GridColumn>& columns);
  // A box of the row: the control and its data side, its object name, its
  // field of the rows, its caption, and where a window that lays its boxes
  // out by a table puts it.
  struct Kutu {
    QWidget* control;
    DataControl* data;
    const char* name;
    const char* field;
    const char* caption;
    int row = 0, column = 0;
  };
  // The box named and bound; returns its caption, the label
  // "Label<number>" made its buddy.
  QLabel* kutu(const Kutu& box, int number);
  // A column of a time to the minute, as the boxes show it.
  GridColumn zamanKolonu(const QString& field, const QString& caption) const;
  // The buttons and keys joined to their actions, and the states set; last
  // in the window's constructor, once its boxes are made.
  void komutlariBagla();
  // The save: an empty `required` field is refused with message (caption)
  // and the focus on requiredBox; a row the form refuses stays typed, the
  // focus on refusedBox.
  void kaydet(const char* required, const char* message, const char* caption, QWidget* requiredBox,
              QWidget* refusedBox);
  // The delete of the current row after question ("Kayıt Silme").
  void sil(const char* question);
  // First in the window's destructor: the list no longer tells this window,
  // the grid and boxes no longer show it.
  void birak(std::initializer_list<DataControl*> boxes);

  QVBoxLayout* layout_;

 private:
  Dataset& rows_;
  int listener_ = 0;
};
