// The services of a repair form "Gelen Arıza Yapılan İşlem Takibi": the
// form's Teknik_Servis rows in a grid that edits in place, over the open
// repair window's model (Ariza_Formu), so its rules (the row's amounts, the
// header's totals, the closing of a completed form) run as the rows are
// written here.
//
// Opened by name, modally, by the repair window's "Hizmet Takip":
//   WindowRequest r{QStringLiteral("TFormGAYAp_Islem")};
//   r.owner = repairWindow;            // an Ariza_Penceresi (or a window under one)
//   r.showing = Showing::Modal;
//   windows::exec(r);
// Without a repair form above its owner the window does not open.
//
// Rows whose service is chosen (Durum "True") and not closed are drawn bold
// black on aqua, closed ones (Son_Durum "True" too) bold white on dark teal;
// the labels "Devam Eden İşlemler" and "Biten İşlemler" tell the colours.
//
// A double click on a cell, or F5 on the focused one (the cell editor opens
// by typing):
//   "Döviz"       the currency picker TFormSatis_Kur: Doviz = its Kisaltma
//   "Kdv Durum"   the chooser TFormPesin_Ekran "Kdv Dahil" ("Dahil", "Dahil Değil")
//   "Kdv"         the one-column picker TFormBankaAra "Kdv Oran Ara" over the VAT rates
//   "Personel No" the staff picker TFormPersonelAra: Personel_No = Eleman_Kodu,
//                 Personel_Bilgi = Eleman_Adi + " " + Eleman_Soyadi
//   any other     the long-text dialog TFormIs_Neden on the row's Aciklama
// A chosen value puts the row into editing; it is saved with "Kaydet", by
// leaving the grid or by closing the window.
//
// Esc while a row is typed gives it up as "İptal" does and the window
// stays; otherwise Esc closes. "Kapat" saves the typed row first and stays
// open when the form refuses it.
//
// Ctrl+Delete in the grid deletes the row as "Sil" does, and does nothing
// while the form is completed (Tamamlandi "True").
//
// Buttons: "Servis Bilgilerini Güncelle" (the model's Servis_Ekle, in one
// transaction), "Çalışma Zamanları" (the technician periods TFormeknik_Mesai
// of the current row, by name with this window as owner, when its Durum is
// not "False"), "Kapat". The grid's pop-up menu: "Yeni İşlem" (a service card
// from the stock search in service mode, appended as a chosen service and
// saved), "Kaydet", "İptal", "Sil".
#pragma once
#include <QDialog>

class Ariza_Formu;
class Dataset;
class DataGrid;
class DBMemo;
class QAction;
class QKeyEvent;
class QLabel;
class QMenu;
class QPushButton;

class TFormGAYAp_Islem : public QDialog {
  Q_OBJECT

 public:
  TFormGAYAp_Islem(Ariza_Formu& form, QWidget* parent);
  ~TFormGAYAp_Islem() override;

  Ariza_Formu& form;

  DataGrid* DBGrid1 = nullptr;         // the services (Teknik_Servis)
  DBMemo* DBMemo1 = nullptr;           // the current row's Aciklama, shown only
  QLabel* Label1 = nullptr;            // "Devam Eden İşlemler"
  QLabel* Label2 = nullptr;            // "Biten İşlemler"
  QPushButton* BitBtn1 = nullptr;      // "Servis Bilgilerini Güncelle"
  QPushButton* BitBtn2 = nullptr;      // "Çalışma Zamanları"
  QPushButton* BitBtn3 = nullptr;      // "Kapat"
  QMenu* PopupMenu1 = nullptr;         // the grid's pop-up menu
  QAction* YeniIslem1 = nullptr;       // "Yeni İşlem"
  QAction* Kaydet1 = nullptr;          // "Kaydet"
  QAction* Iptal1 = nullptr;           // "İptal"
  QAction* Sil1 = nullptr;             // "Sil"

  Dataset& services() const;

  void BitBtn1Click();     // "Servis Bilgilerini Güncelle"
  void BitBtn2Click();     // "Çalışma Zamanları"
  void YeniIslem1Click();  // "Yeni İşlem"
  void Kaydet1Click();
  void Iptal1Click();
  void Sil1Click();
  // The double click on the current cell.
  void DBGrid1DblClick();
  // Leaving the grid: a new row nothing was typed into is given up, another
  // row in editing is saved (a refusal is shown and the row stays).
  void DBGrid1Exit();

  void done(int result) override;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  // Esc and F5 (above).
  void keyPressEvent(QKeyEvent* event) override;

 private:
  bool inGrid(const QWidget* w) const;
  void writeChosen(const QString& field, const QVariant& value);
  bool completed() const;

  bool picking_ = false;
  bool saving_ = false;
};
