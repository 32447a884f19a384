// "Çek Senet Listesi": the list report of cheque and note movements, one row
// per slip line with its slip, its card and the card's last holder, chosen
// by ranges, ticked movement texts and slip kinds and the line's place in
// its document's history (CekSenetListesi_Sorgu.h), printed through the
// template "Cek_Senet_Listesi" (grouped by currency and movement) or
// "Cek_Senet_Listesi_Liste" (a plain list) to the screen, the printer or the
// designer. A non-modal child of the main window; each command opens a new
// one, which frees itself when closed.
#pragma once
#include <QWidget>
#include <memory>

class Dataset;
class DateEdit;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QToolButton;
struct CekSenetListeFiltre;
struct WindowRequest;

class TFormCekSenetListesi : public QWidget {
  Q_OBJECT
  std::unique_ptr<Dataset> query_;

 public:
  explicit TFormCekSenetListesi(QWidget* parent = nullptr);
  ~TFormCekSenetListesi() override;
  static QWidget* create(const WindowRequest& request);

  Dataset& QueryAlt;  // the report's rows, published under this name

  QLineEdit* Edit5;  // "Cari Kod" from
  QLineEdit* Edit6;  // "Cari Kod" to
  QToolButton* SpeedButton3;  // the picked account into both boxes
  QToolButton* SpeedButton4;  // the picked account into the upper box
  QLineEdit* Edit1;  // "Portföy No" from
  QLineEdit* Edit2;  // "Portföy No" to
  QToolButton* SpeedButton1;  // the picked document into the lower box
  QToolButton* SpeedButton2;  // the picked document into the upper box
  QCheckBox* CheckBox1;  // "Tarih"
  DateEdit* DateTimePicker3;
  DateEdit* DateTimePicker4;
  QCheckBox* CheckBox2;  // "Vade"
  DateEdit* DateTimePicker1;
  DateEdit* DateTimePicker2;
  QLineEdit* Edit3;  // "Kart Özel Kod" from
  QLineEdit* Edit4;  // "Kart Özel Kod" to
  QListWidget* CheckListBox1;  // "Kart Durum": the movement texts
  QListWidget* CheckListBox2;  // "Kart Türü": the slip kinds
  QListWidget* ListBox1;  // the sort fields in priority order
  QToolButton* SpeedButton5;  // up
  QToolButton* SpeedButton6;  // down
  QCheckBox* CheckBox5;  // three states: "Son Yapılan İşleme Göre", ...
  QCheckBox* CheckBox3;  // "Portföyde Olanlar"
  QCheckBox* CheckBox4;  // "Cirolu Olanlar"
  QCheckBox* CheckBox6;  // "Yapılan İşleme Göre Grupla"
  QGroupBox* RadioGroup1;  // "Çıktı Yeri"
  QRadioButton* RadioEkran;
  QRadioButton* RadioYazici;
  QRadioButton* RadioDuzenle;
  QPushButton* BitBtn1;  // "İşlemi Başlat"
  QPushButton* BitBtn2;  // "&Kapat"
  QLabel* Label7;  // the template's file name, hidden

  // The choices the controls hold.
  CekSenetListeFiltre filtre() const;
  // Opens QueryAlt on the choices (steps 1 to 3 of a run).
  void Sorgula();
  // "İşlemi Başlat": the query, then the output "Çıktı Yeri" names.
  void BitBtn1Click();
  void SpeedButton3Click();
  void SpeedButton4Click();
  void SpeedButton1Click();
  void SpeedButton2Click();
  void SpeedButton5Click();
  void SpeedButton6Click();
  // The caption and the two state boxes follow the three states.
  void CheckBox5Click();
  // The sort list starts again from its fields (the user's order is lost).
  void CheckBox6Click();

  // Where "Yazıcı" prints instead of the default printer: a PDF file
  // (empty: the printer). For runs without a printer, such as the tests.
  static void setPrintFile(const QString& pdfFile);

 private:
  void pickDocument(QLineEdit* box);
  void moveSort(int step);
};

extern TFormCekSenetListesi* FormCekSenetListesi;
