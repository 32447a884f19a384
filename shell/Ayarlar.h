// The program settings (TFormAyarlar, "Program Ayarları"): the company's
// settings rows (Sistem, Ana_Sistem2, SistemMuh, Baslangic, Doviz_Indir,
// Hizli_Satis) edited through the shared datasets of the data modules, on
// pages built from the table of shell/Ayarlar_Sayfalar.h, and the
// workstation's mail account row (MailOzellik of the workstation's store).
//
// OK saves every settings row the user changed in one transaction on the
// company's connection: a value the database refuses leaves nothing saved,
// the rows in editing as they were typed, and the window open with the
// reason. Then the workstation's row is saved and the run-time copies the
// main window keeps are refreshed. İptal gives up every change the window
// made. Created, shown modally and freed by its caller.
#pragma once
#include <QDialog>

class Dataset;
class QLabel;
class QPushButton;
class QTabWidget;
class QWidget;
class QLineEdit;

class TFormAyarlar : public QDialog {
  Q_OBJECT
 public:
  explicit TFormAyarlar(QWidget* parent = nullptr);
  ~TFormAyarlar() override;

  // The workstation's mail account row (TableMailAyar): opened at creation,
  // saved on OK; no control shows it.
  Dataset& TableMailAyar();

  // The control that edits table.field; the n-th one when two do.
  QWidget* controlOf(const QString& table, const QString& field, int n = 0) const;
  // The chooser button beside table.field, or nullptr.
  QPushButton* chooserOf(const QString& table, const QString& field) const;

  QTabWidget* PageControl1 = nullptr;
  QPushButton* BitBtn1 = nullptr;  // "OK": Ayarlari_Kaydet, then closes with OK
  QPushButton* BitBtn2 = nullptr;  // "İptal"
  QPushButton* BitBtn3 = nullptr;  // "Mail Ayarlarını Kaydet"
  QPushButton* Button1 = nullptr;  // "Hepsini İşaretle"
  QPushButton* Button2 = nullptr;  // "İşaretleri Kaldır"
  QPushButton* BitBtn4 = nullptr;  // "Bilgileri Sil", hidden until a numbering label is clicked
  // On a company the workstations share (PostgreSQL): that the others take
  // the saved settings when they start again. Hidden elsewhere.
  QLabel* LabelPaylasim = nullptr;

  // Saves the settings (see above); false when something was refused and
  // the window stays as it was.
  bool Ayarlari_Kaydet();
  void BitBtn1Click();
  void BitBtn2Click();
  void BitBtn3Click();
  // Every switch of "Hızlı Satış", and the carry-over switch S_DEVIR that no
  // box shows, to "True" (Button1) or "False" (Button2), saved at once.
  void Button1Click();
  void Button2Click();
  void BitBtn4Click();

  // Gives up every change of the window's datasets and closes with Cancel.
  void reject() override;

 protected:
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void build();
  void showColours(bool report);
  bool coloursValid(bool report);
  void markAll(bool on);
  void choose(int index);
  void chooseColour(int index);
  void chooseFolder(int index);
  void chooseAccount(int index);
  void chooseBankAccount();
  void chooseProfile();

  struct Private;
  Private* d;
};
