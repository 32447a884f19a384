// "Taksit Formu": the instalment plan of the open invoice, a modal dialog
// made for one use by its opener (Taksitlendir1Click,
// invoices/Satis_Islem_Taksit_Formu.h) and freed after it closes. It has no
// dataset of its own: its controls are bound to the invoice's header and to
// its instalments (Fatura_Belgesi::TableTaksitler), so every change lands in
// the open invoice. Opened by name:
//
//   WindowRequest r{QStringLiteral("TFormTaksit")};
//   r.showing = Showing::Modal;
//   r.owner = invoiceWindow;
//   r.dataSource = &fatura.belge.TableSatis_Isl_Irs;
//   r.extra.insert(QStringLiteral("Fatura_Belgesi"),
//                  QVariant::fromValue(static_cast<void*>(&fatura)));
//   windows::exec(r);
//
// A request without "Fatura_Belgesi" opens nothing ("Taksitlendirilecek
// Fatura Bulunamadı...!").
//
// Keys: F7, F4 and F12 press their buttons while enabled (the focus goes to
// the button first, so what is typed is written); Space types "000" into a
// writable number; Enter acts as Tab; Up and Down move to the previous and
// next control except in the grid and the currency list; Esc closes.
// Leaving the count, the down payment or its currency saves a header
// change (one the save refuses is given up). Leaving the grid or the
// copy value saves the instalment being typed. Closing saves both and is
// refused while the last instalment is below -0.1.
#pragma once
#include <QDialog>

class DataGrid;
class DBCheckBox;
class DBDateEdit;
class DBEdit;
class DBLookupCombo;
class DBNumberEdit;
class Fatura_Belgesi;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;

class TFormTaksit : public QDialog {
  Q_OBJECT
 public:
  // The window over the invoice; TableTaksitler is opened when closed.
  TFormTaksit(Fatura_Belgesi& fatura, QWidget* parent = nullptr);
  ~TFormTaksit() override;

  Fatura_Belgesi& fatura;

  QLabel* Label1;                       // "Toplam Borç Bilgisi"
  DBEdit* DBEdit1;                      // Kalan_Miktar, read-only, red
  DBEdit* DBEdit2;                      // Kalan_Kur, read-only, red
  DBCheckBox* DBCheckBox1;              // "P&eşinat Kalana Dahil": Pesin_Taksit
  DBCheckBox* DBCheckBox2;              // "&Satır Taksiti Yap": Satir_Taksit
  QLabel* Label2;                       // "&Taksit'in Başlangıç  Tarihi"
  DBDateEdit* DBDateEdit1;              // Kalan_Vade_Tar
  QLabel* Label3;                       // "Ta&ksit Sayısı"
  QSpinBox* SpinEdit1;                  // Taksit_Say, 1 to 100
  QLabel* Label4;                       // "Taksit Miktarı"
  QLineEdit* Edit1;                     // the amount of one instalment, read-only
  QPushButton* BitBtn1;                 // "Taksitlendir (F7)"
  QLabel* Label5;                       // "&Peşinat Bedeli"
  DBNumberEdit* DBEdit3;                // Pesinat
  DBLookupCombo* DBLookupComboBox1;     // Pesinat_Kur, from Para.Kisaltma
  QLabel* Label6;                       // "K&opyalanacak Değer"
  DBNumberEdit* DBEdit4;                // Miktar of the current instalment
  QPushButton* BitBtn3;                 // "&Kopyala"
  DataGrid* DBGrid1;                    // the instalments, grouped by Kur
  QPushButton* BitBtn4;                 // "Taksit Kart Çıkart (F4)"
  QPushButton* BitBtn5;                 // "Kalan Bakiye (F12)"
  QPushButton* BitBtn2;                 // "Ka&pat" (Esc)

  // "Taksitlendir (F7)": the plan written anew (Taksit_Plani_Yaz).
  void BitBtn1Click();
  // "&Kopyala": the current instalment's amount copied onwards
  // (Taksit_Kopyala).
  void BitBtn3Click();
  // "Taksit Kart Çıkart (F4)": the instalment card of the invoice's
  // account, on a work table emptied first, with nothing paid.
  void BitBtn4Click();
  // "Kalan Bakiye (F12)": the balances and due list of the invoice's account.
  void BitBtn5Click();
  // "Ka&pat".
  void BitBtn2Click();

  // "Taksit Miktarı" shown again: the amount of one instalment, empty while
  // it cannot be worked out (no header, a rate missing).
  void Taksit_Miktari_Goster();

  // Closes only when the closing rule lets it (see above).
  void done(int result) override;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  // The header's pending change saved on leaving its controls.
  void basligiKaydet();
  // The instalment being typed saved (a refusal shown and given up).
  void taksitiKaydet();
  bool kapanabilir();
  int headerListener_ = 0;
  bool closing_ = false;
};

// The window while it is open.
extern TFormTaksit* FormTaksit;
