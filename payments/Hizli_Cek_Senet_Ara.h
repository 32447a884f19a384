// The cheque and note document picker of the quick money-movement journal
// (TFormHizli_Cek_Senet_Ara, "Çek Senet Ara"): the journal lines of
// documents found by the journal's ADOQueryCek_Senet_Ara, with a filter
// strip of its own, the document's history and printing. It shows and
// rebuilds the query of the journal that opened it.
//
// Opened by name, modal, freed by its opener; the request's dataSource is
// the opener's search query (without one the picker lists through a query
// of its own):
//
//   WindowRequest r{QStringLiteral("TFormHizli_Cek_Senet_Ara")};
//   r.showing = Showing::Modal;
//   r.owner = this;
//   r.dataSource = &journal.ADOQueryCek_Senet_Ara;
//   QVariant evrakNo;   // the chosen line's Evrak_No
//   if (windows::exec(r, &evrakNo) == QDialog::Accepted) ...
#pragma once
#include <QDialog>
#include <QString>
#include <memory>
#include <optional>

class Dataset;
class DataGrid;
class DateEdit;
class Hizli_Cari_Islem;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QToolButton;
class QWidget;
struct Hizli_Cek_Senet_Filtre;

// F5 on the document-number column of a cheque or note line: searches the
// line's group by the mode of its kind, shows the picker (its filter button
// off) and returns the chosen document number, nullopt on cancel.
std::optional<QString> Hizli_Evrak_Sec(Hizli_Cari_Islem& journal, QWidget* owner);
// "Evrak Listesi": the history of the current line's document (every line
// when it has none), shown in the picker; the choice is not used.
void Hizli_Evrak_Listesi(Hizli_Cari_Islem& journal, QWidget* owner);

class TFormHizli_Cek_Senet_Ara : public QDialog {
  Q_OBJECT
  std::unique_ptr<Dataset> own_;  // the list when no journal lent its query

 public:
  // `ara`: the opener's search query, shown and rebuilt here; nullptr: a
  // query of the picker's own.
  TFormHizli_Cek_Senet_Ara(Dataset* ara, QWidget* parent);
  ~TFormHizli_Cek_Senet_Ara() override;

  Dataset& ADOQueryCek_Senet_Ara;

  QLineEdit* Edit1;           // "Cari Kod1": the lower code bound (read-only)
  QLineEdit* Edit2;           // its account's name
  QToolButton* SpeedButton1;  // sets both bounds
  QLineEdit* Edit3;           // "Cari Kod2": the upper code bound (read-only)
  QLineEdit* Edit4;           // its account's name
  QToolButton* SpeedButton2;  // sets the upper bound
  QComboBox* ComboBox8;       // "Hepsi", "Tarih", "Vade Tarihi": which date the bounds test
  DateEdit* dxDateEdit1;      // from
  DateEdit* dxDateEdit2;      // to
  QCheckBox* CheckBox1;       // each document's last line only
  QComboBox* ComboBox5;       // "Çek İşlem Türü Seçin" and the cheque kinds
  QComboBox* ComboBox6;       // "Senet İşlem Türü Seçin" and the note kinds
  DataGrid* DBGrid1;          // the lines; a double click or Enter chooses
  QPushButton* BitBtn1;       // OK
  QPushButton* BitBtn2;       // "İptal"
  QPushButton* BitBtn3;       // "Filitre Et"
  QPushButton* BitBtn4;       // "Yazdır"; the right button designs the template
  QPushButton* BitBtn5;       // "Tarihçe"

  // The strip's values.
  Hizli_Cek_Senet_Filtre Filtre() const;
  // Rebuilds the list from the strip; the amount columns are titled "Borç"
  // and "Alacak" from then on.
  void BitBtn3Click();
  // The list's template (Sistem.Fatura_Yol + "Hizli_Cek_Senet", else the one
  // the program ships) in the preview, or in the designer.
  void BitBtn4Click();
  void BitBtn4RightClick();
  // The whole history of the current row's document (every line when the
  // row has no number).
  void BitBtn5Click();
  // The account-range pickers: the first sets both bounds (a cancel empties
  // the lower one), the second the upper bound (a cancel empties it).
  void SpeedButton1Click();
  void SpeedButton2Click();
  // Hides the amount column of a field ("Borc": the first "Tutar",
  // "Alacak": the second).
  void Tutar_Gizle(const QString& alan);

  void done(int result) override;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  bool shown_ = false;
};
