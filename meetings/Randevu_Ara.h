// The meeting search "Randevu Ara": meetings by date, customer, address,
// staff member, product, reason, outcome, importance, state and score, the
// day of the selected row in a day planner, the list printed or exported.
// Opened by the meeting window with the mode "FormRandevu_Belirleme" it
// hands the chosen meeting's Kayit_no back as its choice; opened without
// it, a double click shows the meeting in the detail view.
#pragma once
#include <QDate>
#include <QDialog>
#include <QString>
#include <memory>

#include "platform/Database.h"

class DataGrid;
class Dataset;
class DateEdit;
class DayPlanner;
class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QScrollArea;
class QToolButton;

// The search's criteria, as the window's controls hold them; the texts are
// the drop-downs' own items.
struct Randevu_Ara_Kosul {
  QString tarihTuru = QStringLiteral("Başlaması Gereken Tarih");
  QDate tarih1, tarih2;
  QString sahisNo;   // the customer's Cari_Kod
  QString adres1;    // the customer's address line chosen with it
  QString personel;  // Eleman_Kodu of an attendee
  QString stokKodu;  // a product discussed
  QString sebep = QStringLiteral("Hepsi");
  QString netice = QStringLiteral("Farketmez");
  QString onemlilik = QStringLiteral("Hepsi");
  QString durum = QStringLiteral("Hepsi");
  double puan1 = 0, puan2 = 0;  // 0: no bound
  QString siralama = QStringLiteral("Tarih-Firma-Sebep");
};

struct Randevu_Ara_Sorgu {
  QString sql;
  SqlParams params;
};

// The result statement: meetings joined to their customer card (a meeting
// whose customer code has no card is not listed), one bound condition per
// criterion in force, in the chosen order.
Randevu_Ara_Sorgu Randevu_Ara_Sorgusu(const Randevu_Ara_Kosul& k);

class TFormRandevu_Ara : public QDialog {
  Q_OBJECT

  // Made before the references to them below.
  std::unique_ptr<Dataset> sonuc_, plan_;

 public:
  explicit TFormRandevu_Ara(QWidget* parent = nullptr);
  ~TFormRandevu_Ara() override;

  Dataset& QueryGorusme;
  Dataset& ADOQueryPlan;

  QComboBox* ComboBoxTarih = nullptr;
  DateEdit* dxDateEditTarih1 = nullptr;
  DateEdit* dxDateEditTarih2 = nullptr;
  QLineEdit* EditGorusulen = nullptr;
  QLineEdit* EditSahis_No = nullptr;  // hidden
  QLineEdit* EditAdres = nullptr;
  QToolButton* SpeedButtonMusteri = nullptr;
  QLineEdit* EditPersonel_Kodu = nullptr;
  QLineEdit* EditPersonel_Adi = nullptr;
  QToolButton* SpeedButtonPersonel = nullptr;
  QLineEdit* EditUrun_Kodu = nullptr;
  QLineEdit* EditUrun_Adi = nullptr;
  QToolButton* SpeedButtonUrun = nullptr;
  QComboBox* ComboBoxSebep = nullptr;
  QComboBox* ComboBoxNetice = nullptr;
  QComboBox* ComboBoxOnemlilik = nullptr;
  QComboBox* ComboBoxDurum = nullptr;
  QDoubleSpinBox* SpinEditPuan1 = nullptr;
  QDoubleSpinBox* SpinEditPuan2 = nullptr;
  QComboBox* ComboBoxSiralama = nullptr;
  QPushButton* BitBtnFilitre = nullptr;
  QPushButton* BitBtnExcel = nullptr;
  QPushButton* BitBtnHtml = nullptr;
  QPushButton* BitBtnYazdir = nullptr;
  QPushButton* BitBtnIstatistik = nullptr;
  QPushButton* BitBtnKapat = nullptr;
  QLabel* LabelMod = nullptr;  // hidden: the caller's mode
  DataGrid* dxDBGrid1 = nullptr;
  QPlainTextEdit* MemoAciklama = nullptr;  // the current row's notes
  DayPlanner* Planlayici = nullptr;
  QScrollArea* PlanScroll = nullptr;

  Randevu_Ara_Kosul kosul() const;
  void BitBtnFilitreClick();
  void BitBtnExcelClick();
  void BitBtnHtmlClick();
  void BitBtnYazdirClick();
  void BitBtnYazdirRightClick();
  void BitBtnIstatistikClick();
  void SpeedButtonMusteriClick();
  void SpeedButtonPersonelClick();
  void SpeedButtonUrunClick();
  // A double click on a result row, and on a planner item.
  void dxDBGrid1DblClick();
  void PlanlayiciDblClick();

 protected:
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void fillLists();
  void followCurrent();
  void openPlan(const QDate& day);
  void showDetail(Dataset& q);
  QColor durumColor(int row) const;

  int listener_ = 0;
  QDate planDate_;
  bool shown_ = false;
};
