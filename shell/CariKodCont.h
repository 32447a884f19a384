// The code-check window ("Cari Kod Kontrol"): one button per repair job of
// the company database (shell/CariKodCont_Isler.h) and the copy of the
// e-invoice and e-ledger layout tables to and from the workstation's central
// e-document database, whose address is edited at the foot of the window.
// Each job is one transaction: a failure is shown with its reason and leaves
// nothing of the job behind.
//
// Modal, made by its caller and freed by it (AYARLAR > "KOD KONTROLÜ", the
// bar's "Kod Kontrolü").
#pragma once
#include <QDialog>

class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;

class TFormCariKodCont : public QDialog {
  Q_OBJECT
 public:
  explicit TFormCariKodCont(QWidget* parent = nullptr);
  ~TFormCariKodCont() override;

  QLabel* Label1;  // the explanation, two lines
  QLabel* Label2;  // the status: "İşlem Yapılmadı", "İşlem Gördü" in red
  QProgressBar* ProgressBar1;
  QPushButton* BitBtn1;   // "&Kontrol Et": the account-code register rebuilt
  QPushButton* BitBtn3;   // "Barkodları Kontrol Et"
  QPushButton* BitBtn4;   // "Çek Senet Kontrolü"
  QPushButton* BitBtn5;   // "Islem Türü Değişikliği" (asks for a backup first)
  QPushButton* BitBtn6;   // "Muhasebe Dosyası Oluştur": does nothing
  QPushButton* BitBtn7;   // "Birimleri ve Satır Miktar Alanını Kontrol Et"
  QPushButton* BitBtn11;  // "EFAtura Aktar": central to company
  QPushButton* BitBtn12;  // "BitBtn12": company to central (asks first)
  QPushButton* BitBtn13;  // "EDefter": central e-ledger layout to company
  QPushButton* BitBtn2;   // "&Kapat"
  // The workstation's central e-document database (a connection string).
  QLabel* centralDatabaseLabel;
  QLineEdit* centralDatabaseEdit;
  QPushButton* saveCentralDatabase;  // "Kaydet"

  void BitBtn1Click();
  void BitBtn3Click();
  void BitBtn4Click();
  void BitBtn5Click();
  void BitBtn7Click();
  void BitBtn11Click();
  void BitBtn12Click();
  void BitBtn13Click();
  void saveCentralDatabaseClick();

 private:
  void showDone(const QString& message);
};
