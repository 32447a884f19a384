// The parts of a repair form ("Kullanılan/Değişen Parçalar"): a modal window
// over the open form's parts list (Ariza_Formu::TableAriza_Kll_Dgst), edited
// in place so the model's rules (a new part's defaults, the returned
// quantity Iade = Talep − Miktar, never below 0) run from here.
//
// Opened by name ("TFormKll_Parcalar") from the repair window's "Parça
// Talep/Değişim", with that window as the request's owner; without an open
// repair form above the owner it does not open.
//
// Buttons and keys: "Yeni" F8 appends a part and opens the stock search at
// once (cancelled, the new row stays empty in insert); "Kaydet" F2;
// "Değiştir" F7; "Sil" Ctrl+F10 asks "Aktif Kaydı Silmek İstediğinize
// Eminmisiniz...?" ("Kayıt Silme") and deletes on any answer but No;
// "İptal" Esc; "Kapat" Esc. While a part is typed only "Kaydet" and
// "İptal" are enabled, otherwise all but those two. "Talep Formu Çıkart"
// prints the parts request of the form.
//
// A double click, or F5, acts on the focused column: the code or name opens the
// stock search again, "Eski Seri No" the returned-serial pick with its
// warranty check, "Yeni Seri No" the serial pick of what is in stock,
// "Depo" the warehouse pick (the column takes no typing), "Doviz" the
// currency picker. Leaving the grid,
// or the window, saves the part being typed (a new row nothing was typed
// into is given up).
#pragma once
#include <QDialog>
#include <functional>

class Ariza_Formu;
class DataGrid;
class Dataset;
class EntryActions;
class QKeyEvent;
class QPushButton;

class TFormKll_Parcalar : public QDialog {
  Q_OBJECT
 public:
  TFormKll_Parcalar(Ariza_Formu& form, QWidget* parent);
  ~TFormKll_Parcalar() override;

  Ariza_Formu& form;
  Dataset& Parcalar;  // form.TableAriza_Kll_Dgst

  DataGrid* DBGrid1 = nullptr;
  QPushButton *BitBtnYeni = nullptr, *BitBtnKaydet = nullptr, *BitBtnDegistir = nullptr, *BitBtnSil = nullptr,
              *BitBtnIptal = nullptr, *BitBtnKapat = nullptr;
  QPushButton* BitBtnTalep = nullptr;  // "Talep Formu Çıkart"

  // "Yeni": a new part, then the stock search into it.
  void YeniClick();
  // "Sil": the current part after the question.
  void SilClick();
  // The stock search; the chosen card's code, name, price and currency
  // into the part (put into editing first).
  void Stok_Sec();
  // "Eski Seri No": a serial that left for the form's customer; a sale of
  // it to the customer whose warranty has run out is told in days, one
  // still under warranty marks the part Garnti_Kps "True".
  void Eski_Seri_Sec();
  // "Yeni Seri No": a serial of the part in stock.
  void Yeni_Seri_Sec();
  // "Depo": every warehouse, or where stock may not go below zero
  // (Sistem.Sifir_Alti "İzin Verme") the part's warehouse rows.
  void Depo_Sec();
  // "Doviz": the currency picker.
  void Doviz_Sec();
  // The double click and F5: the pick of the current column.
  void Kolon_Sec();
  // "Talep Formu Çıkart".
  void TalepClick();
  // Leaving the grid saves the part being typed.
  void DBGrid1Exit();

  void done(int result) override;

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  bool inGrid(const QWidget* w) const;
  // Runs a modal pick with the grid's leave handling held off.
  int picking(const std::function<int()>& pick);
  // Puts the part into editing (a browsing one) and sets a field.
  void setPart(const char* field, const QVariant& value);

  EntryActions* actions_ = nullptr;
  bool picking_ = false;
  bool saving_ = false;
};
