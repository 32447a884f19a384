// The import files window ("İthalat Haracamaları"): one import file at a
// time (DataModule1->ADOQueryIthalat_Ana), its expense lines typed in a grid
// (ADOQueryIthalat_Param), the purchase invoices it covers
// (ADOQueryIthalat_Item, shown joined with their invoice) and its five
// totals. The rules of the three shared datasets (data/Ithalat.cpp) save a
// line with its money movement, voucher and expense rate, and cascade a
// file's delete; the window adds the layout, the pickers of the grid's
// columns, the button states, the invoice links and the print.
//
// Opened modally by the main menu's "İthalat Dosyası"; FormIthalat is the
// open one.
#pragma once
#include <QDialog>

#include "platform/Dataset.h"

class DataGrid;
class Report;
class DBDateEdit;
class DBEdit;
class DBLookupCombo;
class DBNumberEdit;
class EntryActions;
class QLineEdit;
class QPushButton;
class QToolButton;

class TFormIthalat : public QDialog {
  Q_OBJECT

 public:
  explicit TFormIthalat(QWidget* parent = nullptr);
  ~TFormIthalat() override;

  // The current file's invoice links joined with their invoice, following
  // the file (Islem_no = the file's Kayit_no).
  Dataset ADOQueryFatura;

  // The header band, bound to ADOQueryIthalat_Ana.
  DBDateEdit* DBDateEdit1 = nullptr;    // "Tarih", Tarih
  QPushButton* BitBtnListe = nullptr;   // shows or hides the file list
  DataGrid* DBGridDosya = nullptr;      // the files: Tarih, "Belge No"
  DBEdit* DBEdit1 = nullptr;            // "Dosya Numarası", Belge_No
  DBEdit* DBEdit2 = nullptr;            // "Gümrük Firması", G_Firma_Kodu, read-only
  DBEdit* DBEdit3 = nullptr;            // G_Firma_Adi, read-only
  QToolButton* SpeedButton1 = nullptr;  // the customs agent (TFormMusAra)
  DBEdit* DBEdit4 = nullptr;            // "Özel Kod", Ozel_Kod1
  DBLookupCombo* DBLookupComboBox1 = nullptr;  // Doviz1 over Para.Kisaltma
  DBNumberEdit* DBEdit5 = nullptr;             // Kur1
  DBLookupCombo* DBLookupComboBox2 = nullptr;  // Doviz2
  DBNumberEdit* DBEdit6 = nullptr;             // Kur2
  QPushButton* BitBtn1 = nullptr;  // "Yeni İşlem"
  QPushButton* BitBtn2 = nullptr;  // "Kaydet"
  QPushButton* BitBtn3 = nullptr;  // "Değiştir"
  QPushButton* BitBtn4 = nullptr;  // "Sil"
  QPushButton* BitBtn5 = nullptr;  // "İptal"

  // The expense lines and their buttons.
  DataGrid* dxDBGrid1 = nullptr;
  QPushButton* BitBtn6 = nullptr;   // "&Yeni (F8)"
  QPushButton* BitBtn7 = nullptr;   // "&Kaydet (F2)"
  QPushButton* BitBtn8 = nullptr;   // "Degistir (F7)"
  QPushButton* BitBtn9 = nullptr;   // "Sil (Ctrl+F10)"
  QPushButton* BitBtn10 = nullptr;  // "&Iptal (Esc)"
  QPushButton* BitBtn11 = nullptr;  // "Masrafları Faturalara Yansıt"

  // The invoices and their buttons.
  DataGrid* dxDBGrid2 = nullptr;
  QPushButton* BitBtn12 = nullptr;  // "Fatura Ekle"
  QPushButton* BitBtn13 = nullptr;  // "Faturayı Listeden Çıkart"
  QPushButton* BitBtn14 = nullptr;  // "Rapor Al" (a right click: the designer)
  QPushButton* BitBtn15 = nullptr;  // "Kapat"

  // The five totals, read-only, in Fiyat_Formati.
  QLineEdit* EditTutar = nullptr;    // "Tutar"
  QLineEdit* EditVergi = nullptr;    // "Vergi"
  QLineEdit* EditToplam = nullptr;   // "Toplam"
  QLineEdit* EditFatura = nullptr;   // "Fatura Toplam Tutarı"
  QLineEdit* EditMasraf = nullptr;   // "% Masraf"

  // The file.
  void BitBtn1Click();  // a new file
  void BitBtn2Click();  // saves the file
  void BitBtn3Click();  // edits the file
  void BitBtn4Click();  // deletes the file, after the question
  void BitBtn5Click();  // cancels the file's edit
  void BitBtnListeClick();
  void SpeedButton1Click();
  // The expense lines.
  void BitBtn6Click();
  void BitBtn7Click();
  void BitBtn8Click();
  void BitBtn9Click();
  void BitBtn10Click();
  void BitBtn11Click();
  // F5 and a double click in the expense grid: the picker of the column.
  void Kolon_Sec();
  // The invoices.
  void BitBtn12Click();
  void BitBtn13Click();
  void RaporAl();
  void RaporDuzenle();

  // The five totals from the rules' figures of the current file.
  void Toplamlari_Goster();
  // The button states for the file's and the line's state.
  void Buton_Durum();

 protected:
  void showEvent(QShowEvent* event) override;
  void done(int result) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void buildControls();
  void formats();
  void reopenInvoices(const QVariant& current = {});
  bool lineForChoice();
  void pickDate();
  Report Rapor();

  EntryActions* actions_ = nullptr;
  int anaListener_ = -1, paramListener_ = -1, itemListener_ = -1;
  bool shown_ = false;
};

extern TFormIthalat* FormIthalat;
