// The due-accounts window "Vadesi Gelen Hesaplar": the balances of one
// account per currency and ledger kind (the shared balance query
// TDataModule1::QueryVadeSiz_Kont, filled by Cari_Bakiye_Ac before the
// window opens), the ledger rows of the current balance row in a panel
// below, and from that row the statement, the sub-ledger, the instalment
// card, the document lines and the reconciliation letter, printed or
// mailed as PDF.
//
// Modal, made by Cari_Bakiye_Ac (through windowHooks.dueAccounts) and freed
// when it closes.
#pragma once
#include <QDialog>
#include <memory>

class Dataset;
class DataGrid;
class DevirliCariDokum;
class QComboBox;
class DateEdit;
class QFrame;
class QLineEdit;
class QPushButton;
class QToolButton;

class TFormVadeHesapla : public QDialog {
  Q_OBJECT
 public:
  explicit TFormVadeHesapla(QWidget* parent = nullptr);
  ~TFormVadeHesapla() override;

  DataGrid* dxDBGrid1;         // the balances
  QFrame* Panel1;              // the ledger panel, hidden at first
  DataGrid* dxDBGrid2;         // the ledger rows of the balance row
  QLineEdit* Edit1;            // "İşlem Türü" of the ledger row
  QLineEdit* Edit2;            // "Açıklama"
  QLineEdit* Edit3;            // "Evr. No"
  QComboBox* ComboBox3;        // date kind: "Hepsi", "Tarih", "Vade Tarihi"
  DateEdit* DateTimePicker1;  // the panel's date
  QComboBox* ComboBox2;        // side: "Hepsi", "Borç", "Alacak"
  QToolButton* SpeedButton1;   // "Filitre Et", a toggle
  QComboBox* ComboBox1;        // what the mail carries: statement or letter
  QLineEdit* Edit8;            // the mail recipient
  QPushButton* BitBtn3;        // "&Detay Tablosunu Kapat (F4)"
  QPushButton* BitBtn4;        // "Hesap Extrası (F5)"
  QPushButton* BitBtn5;        // "Taksit Kart (F7)"
  QPushButton* BitBtn6;        // "Detay Göster (F3)"
  QPushButton* BitBtn7;        // "Muavin Al"
  QPushButton* BitBtn8;        // "Mutabakat"; right button: the letter's designer
  QPushButton* BitBtn12;       // "Mail Gönderimi Yap"
  QPushButton* BitBtn1;        // "OK"
  QPushButton* BitBtn2;        // "İptal"

  Dataset* QueryDetay;  // the ledger rows

  // Shows or hides the ledger panel (double click or Space on the balances).
  void Detay_Goster_Gizle();
  // Hides the panel, raises the filter toggle and focuses the balances.
  void Detay_Kapat();
  // Rebuilds the ledger query by the filter toggle and opens it.
  void Filitre();
  // The statement of the balance row, opened (the carry-forward is on for
  // the date kind "Tarih"); nullptr without a balance row.
  std::unique_ptr<DevirliCariDokum> Extre_Hazirla();
  void BitBtn4Click();
  void BitBtn5Click();
  void BitBtn6Click();
  void BitBtn7Click();
  // The letter after the question; false when none was printed.
  bool BitBtn8Click();
  void BitBtn8RightClick();
  // Mails the statement or the letter; false when refused or not sent.
  bool BitBtn12Click();
  // The file the last mail command wrote (kept only when the send failed).
  QString sonMailDosyasi() const { return lastMailFile_; }

 protected:
  void showEvent(QShowEvent* e) override;
  bool eventFilter(QObject* o, QEvent* e) override;

 private:
  void detayAc();
  void satirGoster();
  bool balanceRow(QString& kod, QString& doviz) const;
  std::unique_ptr<Dataset> detay_;
  int balanceListener_ = -1;
  int detailListener_ = -1;
  QString lastMailFile_;
};
extern TFormVadeHesapla* FormVadeHesapla;
