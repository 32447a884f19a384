// The discounts of customers per stock group (Grup_Indirim): two rates for
// each pair of group and customer, which the document lines apply when an
// item of the group is entered for the customer. The list joins the
// customer card for its name and type, so a row whose account has no card
// is kept but not listed.
//
// Boxes for the group, the account and the two rates above a read-only list;
// F5 picks the group ("Grup Ara") or the customer ("Cari Kart Arama") for
// the focused box. A rate must lie between 0 and 100; a save that fails
// (a rate out of range, a missing code, a pair already there) shows
// "Yazdığınız Bilgilerin Doğruluğunu Kontrol Ediniz...!" on the main
// window's panel and the row stays in editing.
//
// A child window of the frame, one at a time (FormGrup_Indirim).
#pragma once
#include <QDialog>

class DataGrid;
class DBEdit;
class Dataset;
class EntryActions;
class QPushButton;

class TFormGrup_Indirim : public QDialog {
  Q_OBJECT
 public:
  explicit TFormGrup_Indirim(QWidget* parent = nullptr);
  ~TFormGrup_Indirim() override;

  // Grup_Indirim joined with Musteri (Ad, Soyad), ordered by group and account.
  Dataset* ADOQueryGrup_Indirim;
  DBEdit* DBEdit1;  // Grup_Kodu
  DBEdit* DBEdit2;  // Cari_Kod
  DBEdit* DBEdit3;  // Ind1
  DBEdit* DBEdit4;  // Ind2
  DBEdit* DBEdit5;  // Ad, read-only
  DBEdit* DBEdit6;  // Soyad, read-only
  DataGrid* DBGrid1;
  QPushButton* BitBtnYeni;    // "&Yeni (F8)"
  QPushButton* BitBtnKaydet;  // "&Kaydet (F2)"
  QPushButton* BitBtnDegis;   // "Değiştir (F7)"
  QPushButton* BitBtnSil;     // "Sil (Ctrl+F10)"
  QPushButton* BitBtniptal;   // "&İptal (Esc)"
  QPushButton* BitBtnKapat;   // "&Kapat"
  EntryActions* actions;

  // Opens the list.
  void FormCreate();
  // Appends a row, focuses the group box and opens the group picker.
  void BitBtnYeniClick();
  // Edits the current row, focus on the group box.
  void BitBtnDegisClick();
  // Saves; a refused save is told on the panel and the row stays in editing.
  // A saved row is read again and stood on.
  void BitBtnKaydetClick();
  // Deletes the current row by its key after "Kayıt Sil" Yes and reads the
  // list again.
  void BitBtnSilClick();
  // The stock-group picker; on OK the row takes the group.
  void pickGroup();
  // The customer search; on OK the row takes the customer's account.
  void pickCustomer();

  void done(int result) override;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Buton_Durum();
  void reopen(const QVariant& kayitNo);
  void editRow();
};

extern TFormGrup_Indirim* FormGrup_Indirim;
