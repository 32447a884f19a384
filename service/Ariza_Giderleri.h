// "Diğer Açıklamalar": the other expenses and notes of the open repair form,
// typed straight into a grid over the form's own TableAriza_Masraf
// (service/Ariza_Formu.h), so the form's rule runs from here: a row needs a
// Gider_Kodu or an Aciklama.
//
// Opened modally by name from the repair window's "Diğer Kayıtlar" (a saved
// form); the owner is a window holding a repair form (arizaFormu), else
// nothing opens:
//
//   WindowRequest r{QStringLiteral("TFormAriza_Giderleri")};
//   r.owner = repairWindow;
//   r.showing = Showing::Modal;
//   windows::exec(r);
//
// Rows are added in the grid (Insert, Down on the last row, Enter or Tab out
// of the last cell, a character typed into an empty list); Enter moves to
// the next cell. The button in the "Açıklama" cell opens the long-text
// editor TFormIs_Neden on Aciklama. "Sil (F10)" and F10 delete the current
// row after asking; "Kapat" and Esc close, saving the row being typed (a
// refused one is given up).
#pragma once
#include <QDialog>

class Ariza_Formu;
class DataGrid;
class Dataset;
class QPushButton;

class TFormAriza_Giderleri : public QDialog {
  Q_OBJECT
 public:
  TFormAriza_Giderleri(Ariza_Formu& form, QWidget* parent = nullptr);
  ~TFormAriza_Giderleri() override;

  Ariza_Formu& form;
  Dataset& TableAriza_Masraf;  // the form's expenses

  // "Açıklama" (Aciklama, with its button), "Başlangıç" (Baslangic_Deger),
  // "Bitiş" (Bitis_Deger); hidden: "Gider Kodu", "Gider Adı", Ucret, Doviz,
  // M_Ucret, M_Doviz.
  DataGrid* DBGrid1;
  QPushButton* BitBtnSil;    // "Sil (F10)"
  QPushButton* BitBtnKapat;  // "Kapat"

  // The long-text editor ("Açıklama") on the current row's Aciklama; a
  // browsing row is put into editing first, the list empty: a new row.
  void Aciklama_Ac();
  // "Sil (F10)": when the list is not empty, after "Aktif Kaydı Silmek
  // İstediğinize Eminmisiniz...?" ("Kayıt Sil"); a row being added is only
  // given up.
  void BitBtnSilClick();

  void done(int result) override;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
};
