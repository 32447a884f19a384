// The personal records of the employee current in the shared staff dataset
// (DataModule2->TablePersonel) and his salary history: twelve modal windows
// opened from the employee card (personnel/Personel.h), each on the
// record's shared detail dataset, whose parameter is the employee's code
// and whose new-record rule links a new row to him (data/Personel.cpp).
//
// - Eight lists share one design, TFormPersonelListe: a grid of the rows,
//   the row's boxes, and "&Yeni", "&Kaydet", "Değiştir", "&Sil", "&İptal",
//   "&Kapat" (F8, F2, F7, Ctrl+F10, Esc). The salary history
//   TFormArsiv_Maas is one more of them, with its own captions; its period
//   checks are the rules of its dataset.
// - Three keep one row per employee: the identity data with the photograph
//   (TFormNufus), the children and spouse (TFormCocuk) and the housing
//   (TFormKonut).
//
// Every window is registered by its class name (personnel/PersonnelWindows.cpp)
// and opened with windows::exec, shown modally and freed.
#pragma once
#include <QDialog>
#include <QGroupBox>
#include <QStringList>
#include <array>
#include <vector>

#include "platform/DataControls.h"
#include "platform/DataGrid.h"

class Dataset;
class EntryActions;
class QGridLayout;
class QLabel;
class QPushButton;
class QRadioButton;

// A radio group bound to a text field: the caption of the checked button is
// the field's value; a value none of them has checks none.
class PersonelRadioGroup : public QGroupBox, public DataControl {
  Q_OBJECT
 public:
  PersonelRadioGroup(const QString& title, const QStringList& items, QWidget* parent = nullptr);
  QList<QRadioButton*> buttons;

 protected:
  void showValue(Field* field) override;
};

// The education levels (Egitim.Ogrenim, Cocuk_Ayrinti.Ogrenim, and the
// employee card's Ogrenim_Durum).
QStringList personelOgrenimDurumlari();

// One list of an employee's records.
class TFormPersonelListe : public QDialog {
  Q_OBJECT
 public:
  // How a box edits its column.
  enum class Kutu { Metin, Tarih, Sayi, Liste, Arama, Uzun };
  struct Alan {
    const char* field;
    const char* caption;
    Kutu kutu = Kutu::Metin;
    QStringList items = {};         // Liste: the texts offered
    Dataset* lookup = nullptr;      // Arama: the one-column list
    const char* lookupField = "";  // Arama: its column
  };

  // The six captions of the buttons, in the order New, Save, Change,
  // Delete, Cancel, Close.
  using Captions = std::array<const char*, 6>;
  static constexpr Captions kListCaptions = {"&Yeni", "&Kaydet", "Değiştir", "&Sil", "&İptal", "&Kapat"};

  TFormPersonelListe(QWidget* parent, const char* name, const QString& caption, Dataset& records,
                     const std::vector<Alan>& alanlar, const Captions& captions = kListCaptions);
  ~TFormPersonelListe() override;

  Dataset& records;
  DataGrid* DBGrid1;
  QPushButton* BitBtnYeni;
  QPushButton* BitBtnKaydet;
  QPushButton* BitBtnDegis;
  QPushButton* BitBtnSil;
  QPushButton* BitBtniptal;
  QPushButton* BitBtnKapat;
  EntryActions* actions;

  // The box that edits a column; nullptr when the window has none.
  QWidget* control(const QString& field) const;
  // The button beside a column's box (a picker or the long-text dialog).
  QPushButton* button(const QString& field) const;

  void BitBtnYeniClick();
  void BitBtnKaydetClick();
  void BitBtnDegisClick();
  // "Aktif Kaydı Silmek İstediğinize Eminmisiniz...?"; the row on Yes.
  void BitBtnSilClick();
  void BitBtniptalClick();

  void done(int result) override;

 protected:
  void showEvent(QShowEvent* event) override;
  // A button beside the column's box opening it in the long-text dialog.
  void addLongTextButton(const char* field);
  // A button beside the column's box filling it with the staff code picked
  // in TFormPersonelAra; the label shows that employee's name.
  void addStaffPicker(const char* field);
  // A line above the boxes showing the employee the records belong to.
  QLabel* addEmployeeLine();
  // Where the first box gets the focus after New and Change.
  QWidget* firstControl = nullptr;

 private:
  void Buton_Durum();
  void showStaffNames();
  QGridLayout* boxes_;
  std::vector<std::pair<QString, QWidget*>> controls_;
  std::vector<std::pair<QString, QPushButton*>> buttons_;
  std::vector<std::pair<QString, QLabel*>> staffNames_;
  std::vector<Dataset*> lookups_;
  int listener_ = 0;
  bool shown_ = false;
};

class TFormGec_Departman : public TFormPersonelListe {
  Q_OBJECT
 public:
  explicit TFormGec_Departman(QWidget* parent = nullptr);
};
class TFormReferans : public TFormPersonelListe {
  Q_OBJECT
 public:
  explicit TFormReferans(QWidget* parent = nullptr);
};
class TFormEgitim : public TFormPersonelListe {
  Q_OBJECT
 public:
  explicit TFormEgitim(QWidget* parent = nullptr);
};
class TFormPersonelAdres : public TFormPersonelListe {
  Q_OBJECT
 public:
  explicit TFormPersonelAdres(QWidget* parent = nullptr);
};
class TFormYabanciDil : public TFormPersonelListe {
  Q_OBJECT
 public:
  explicit TFormYabanciDil(QWidget* parent = nullptr);
};
class TFormDeneyim : public TFormPersonelListe {
  Q_OBJECT
 public:
  explicit TFormDeneyim(QWidget* parent = nullptr);
};
class TFormCocukAyrinti : public TFormPersonelListe {
  Q_OBJECT
 public:
  explicit TFormCocukAyrinti(QWidget* parent = nullptr);
};
class TFormPersonelSart : public TFormPersonelListe {
  Q_OBJECT
 public:
  explicit TFormPersonelSart(QWidget* parent = nullptr);
};

// The salary history: its periods with start, end and salary (shown in
// the price format Fiyat_Formati). New and Change put the focus on the
// start date; a refused period (an end before its start, a day shared with
// a stored period) is told and stays in edit.
class TFormArsiv_Maas : public TFormPersonelListe {
  Q_OBJECT
 public:
  explicit TFormArsiv_Maas(QWidget* parent = nullptr);
};

// The employee's identity data (Nufus, one row), with the photograph whose
// file path the row keeps in Resim: shown when the file exists, an empty
// picture otherwise (the path stays). "Değiştir" edits the row, starting
// it when the employee has none; a double click on the picture while the
// row is edited picks a picture file.
class TFormNufus : public QDialog {
  Q_OBJECT
 public:
  explicit TFormNufus(QWidget* parent = nullptr);
  ~TFormNufus() override;

  QLabel* Image1;
  QPushButton* BitBtnDegis;
  QPushButton* BitBtnKaydet;
  QPushButton* BitBtnSil;
  QPushButton* BitBtniptal;
  QPushButton* BitBtnKapat;
  EntryActions* actions;

  QWidget* control(const QString& field) const;
  // The photo's stored path; empty when none.
  QString photoPath() const;

  void BitBtnDegisClick();
  void BitBtnKaydetClick();
  void BitBtnSilClick();
  void BitBtniptalClick();
  // The picture-file dialog while the row is edited.
  void Image1DblClick();

  void done(int result) override;

 protected:
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void showPhoto();
  void Buton_Durum();
  std::vector<std::pair<QString, QWidget*>> controls_;
  int listener_ = 0;
  bool shown_ = false;
};

// The children's counts by school and the spouse (Cocuk, one row): the row
// is edited from the start (a new one when there is none), "Tamam" saves
// it, "&Vazgeç" and closing give it up; "Ayrıntı" opens the children's
// education list.
class TFormCocuk : public QDialog {
  Q_OBJECT
 public:
  explicit TFormCocuk(QWidget* parent = nullptr);
  QWidget* control(const QString& field) const;
  QPushButton* BitBtnTamam;
  QPushButton* BitBtnVazgec;
  QPushButton* BitBtnAyrinti;
  void done(int result) override;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  std::vector<std::pair<QString, QWidget*>> controls_;
  bool shown_ = false;
};

// The housing (Konut, one row): edited from the start, "Tamam" saves,
// "&Vazgeç" and closing give it up.
class TFormKonut : public QDialog {
  Q_OBJECT
 public:
  explicit TFormKonut(QWidget* parent = nullptr);
  PersonelRadioGroup* RadioGroupIs_Yeri;
  DBCheckBox* DBCheckBoxKendi_Konut;
  DBCheckBox* DBCheckBoxEs_Konut;
  QPushButton* BitBtnTamam;
  QPushButton* BitBtnVazgec;
  void done(int result) override;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  bool shown_ = false;
};

// Starts editing the one row of an employee's record dataset: the row he
// has, or a new one linked to him.
void editOnlyRow(Dataset& records);
